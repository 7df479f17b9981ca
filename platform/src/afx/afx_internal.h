// What the module loader calls so that library application objects start and end with
// their libraries.
#pragma once

#include "platform/wintypes.h"

namespace platform::afx {

// After dlopen, before LoadLibraryW answers: runs InitInstance of the application objects
// that the load constructed. False fails the load.
bool AttachLibrary(void* library, HMODULE module);
// Before the last FreeLibrary closes the library: the application objects' exit work.
void DetachLibrary(void* library);
// After the close: forgets module states whose library is no longer mapped.
void ForgetUnmappedModules();

}  // namespace platform::afx
