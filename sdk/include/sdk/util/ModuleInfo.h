// GUID texts, window repainting and the library's own version.
#pragma once

#include <string>

#include "platform/wintypes.h"
#include "sdk/kernel/JPath.h"

// A new random GUID: lower-case hexadecimal with hyphens, no braces.
std::wstring CreateGuidString();
// Marks every descendant of the window for repainting with its background erased, depth-first.
void InvalidateChildWindows(HWND window);
// The calling library's own version "a.b.c.d" as its build set it (veko_module_version in
// CMake); empty when the library has none.
std::wstring GetModuleVersionString();
