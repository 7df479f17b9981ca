// The exports of the file-cache test libraries.
#pragma once

#define CACHE_LIB_EXPORT extern "C" __attribute__((visibility("default")))

using CacheLibGetFileCacheFn = void* (*)();
using CacheLibWriteFn = int (*)(const wchar_t* path, int number);
using CacheLibReadFn = int (*)(const wchar_t* path, int* number);
using CacheLibHasEntryFn = int (*)(const wchar_t* path);
