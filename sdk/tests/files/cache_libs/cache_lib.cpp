/*
 * Wraps the file cache in C exports, so that a test can load the library at run time, find them by
 * name and compare or use the cache it sees.
 */
#include "CacheLib.h"

#include "sdk/files/FileCache.h"

using namespace Veko::Utility;

CACHE_LIB_EXPORT void* CacheLibGetFileCache()
{
    return GetFileCache();
}

CACHE_LIB_EXPORT int CacheLibWrite(const wchar_t* path, int number)
{
    Json::Value value;
    value[L"n"] = number;
    return WriteFileCache(value, path) ? 1 : 0;
}

CACHE_LIB_EXPORT int CacheLibRead(const wchar_t* path, int* number)
{
    Json::Value value;
    // On failure `number` keeps its old content.
    if (!ReadFileCache(path, value))
        return 0;
    *number = value[L"n"].asInt();
    return 1;
}

CACHE_LIB_EXPORT int CacheLibHasEntry(const wchar_t* path)
{
    return FileCacheHasEntry(path) ? 1 : 0;
}
