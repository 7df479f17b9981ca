// What the window core's default procedure and the framework's menu class call here.
#pragma once

#include "platform/winmenu.h"

namespace platform::menus {
// Opens the system menu of `hwnd` for SC_KEYMENU (lParam ' ') or SC_MOUSEMENU (lParam a screen
// point); the chosen entry is posted to it as WM_SYSCOMMAND. False when nothing opened.
bool TrackSystemMenu(HWND hwnd, WPARAM command, LPARAM lParam);
// The menu whose item is being measured or drawn by its owner on this thread, else null.
HMENU OwnerDrawMenu();
}  // namespace platform::menus
