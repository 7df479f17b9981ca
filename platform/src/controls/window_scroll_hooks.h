// What the window core's default procedure calls for the scroll bars of a window.
#pragma once

#include "platform/winuser.h"

namespace platform::controls {
// Draws arrows and thumbs over the non-client strips the window core leaves for them.
void PaintWindowScrollBars(HWND hwnd);
// A press on a window scroll bar (HTVSCROLL/HTHSCROLL at a screen point): the window gets
// its WM_VSCROLL/WM_HSCROLL as from a scroll bar control, with no control handle.
void ClickWindowScrollBar(HWND hwnd, LRESULT hit, LPARAM screenPoint);
}  // namespace platform::controls
