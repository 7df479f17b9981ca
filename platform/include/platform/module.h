// Modules: Windows' library calls over dlopen, dlsym and dladdr.
//
// A library named "X.dll" is the file "libX.so" in the same folder; a bare name is looked
// for in the program folder first, then by the dynamic loader's search. The Windows system
// libraries that callers load by name (user32, kernel32, ntdll, dbghelp, psapi, iphlpapi;
// any case, with or without ".dll") are this layer's own library, so GetProcAddress on them
// finds the layer's exported C functions. Libraries load with RTLD_NOW | RTLD_LOCAL.
// All calls may be made from any thread.
#pragma once

#include <string>

#include "platform/wintypes.h"

// Callers cast it to the function type they expect (no cast warning from this type).
using FARPROC = void (*)();

HMODULE LoadLibraryW(LPCWSTR fileName);
BOOL FreeLibrary(HMODULE module);
// Only names the module itself exports are found, not those of the libraries it uses.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// A null name is the program. No load count is taken, as on Windows.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// Windows' truncation: a short buffer gets a cut, terminated path, the result is `size`
// and the last error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

namespace platform {

// The file a module name stands for on this system ("a/X.dll" -> "a/libX.so"), before the search.
std::string ModuleFileFor(const std::wstring& name);

}  // namespace platform
