// Small painting chores that the labels share. Internal to the library; UI thread only.
#pragma once

#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace zrctrls {

// The brush the parent answers to WM_CTLCOLORSTATIC for `control` drawing on `dc`; null when
// there is no parent or it gives none.
HBRUSH ParentStaticBrush(HWND control, HDC dc);

// The font the window reports for WM_GETFONT; null when it has none.
HFONT WindowFont(HWND hwnd);

void FillSolid(HDC dc, const RECT& rect, COLORREF color);

// The text's width and height in the font selected into `dc`.
SIZE TextExtent(HDC dc, const wchar_t* text, int length);

}  // namespace zrctrls
