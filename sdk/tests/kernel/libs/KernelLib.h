// What the two test libraries export: each reaches its own copy of the SDK's globals.
#pragma once

#include "sdk/kernel/ContainerI.h"

#define KERNEL_LIB_EXPORT extern "C" __attribute__((visibility("default")))

using SetLibContainerFn = void (*)(Veko::Interface::ContainerI*);
using LibHasContainerFn = bool (*)();
// Writes the library's version into a buffer of 32 characters.
using LibVersionFn = void (*)(wchar_t*);
