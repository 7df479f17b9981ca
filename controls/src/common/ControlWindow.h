// Window classes and small window chores of the owner-drawn controls.
#pragma once

#include "platform/winuser.h"

namespace zrctrls {

// Registers `name` for this library (default procedure, arrow cursor, no icon or menu; by
// default a global class with double clicks and the window colour) unless it exists already;
// TRUE afterwards. A failed registration raises the framework's resource exception.
BOOL RegisterControlClass(const wchar_t* name, UINT style = CS_GLOBALCLASS | CS_DBLCLKS,
                          HBRUSH background = HBRUSH(COLOR_WINDOW + 1));

// Edges count as inside, unlike PtInRect.
inline bool InsideInclusive(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Deletes the brush, if any, and makes a solid one of the colour in its place.
void ReplaceSolidBrush(HBRUSH& brush, COLORREF color);

// Raises the window to the top of its siblings without moving, sizing or activating it.
void BringToTop(HWND hwnd);
// Asks for WM_MOUSELEAVE (and WM_MOUSEHOVER after `hoverMs` when given); true when asked.
bool TrackLeave(HWND hwnd, DWORD hoverMs = 0);
// Hides the window when the client point, on the screen, lies outside its window rectangle.
void HideIfOutside(HWND hwnd, POINT clientPoint);
// Hides the window when the cursor lies outside its window rectangle (edges count as inside).
void HideIfCursorOutside(HWND hwnd);

}  // namespace zrctrls
