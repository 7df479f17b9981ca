// A hidden message-only window through which a component hands work to the interface thread.
#pragma once

#include "platform/wintypes.h"
#include "platform/winuser.h"

namespace Veko::Kernel {

// Registers the window class in the module on first use and makes the window; null when the
// window cannot be made.
HWND CreateHiddenMessageWindow(HINSTANCE instance, const wchar_t* className, WNDPROC procedure);

}  // namespace Veko::Kernel
