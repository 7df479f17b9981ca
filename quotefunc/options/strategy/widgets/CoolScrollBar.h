// The custom vertical scroll bar of a window, as the analysis text box asks of a cool-scrollbar
// kit: attach, detach, set the range, page and position, set the position. The bar is a
// CCustomScrollBar docked at the window's right edge, kept under the window property "coolsb";
// its user's scrolls reach the window as WM_VSCROLL with SB_THUMBTRACK. UI thread only.
#pragma once

#include "platform/winuser.h"
#include "platform/winuser_controls.h"

class CCustomScrollBar;

namespace zrfunc::stgy {

inline constexpr const wchar_t* CoolScrollBarProperty = L"coolsb";

bool CoolSB_InitializeApp(HWND window);
// The bar goes; false when none was attached.
bool CoolSB_UninitializeApp(HWND window);
bool CoolSB_IsAttached(HWND window);
// The vertical bar's range (SIF_RANGE), page (SIF_PAGE) and position (SIF_POS) as `info` says.
int CoolSB_SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
// The system's SetScrollPos for a window the bar is not attached to.
int CoolSB_SetScrollPos(HWND window, int bar, int position, BOOL redraw);
// The attached bar, null for none.
CCustomScrollBar* CoolSB_GetBar(HWND window);

}  // namespace zrfunc::stgy
