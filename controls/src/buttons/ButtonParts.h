// Pieces shared by the push, check and radio buttons of both generations. Internal to the library.
#pragma once

#include <string>

#include "platform/afx/afxwin.h"

namespace zrctrls {

enum class ButtonKind { Push, Check, Radio };

// The kind a button's type bits (the low four style bits) ask for: radio when bit 2 is set or
// bits 0 and 3 both are, check box when bit 1 is set, push button otherwise.
ButtonKind ButtonKindOf(DWORD style);

// Sends the owner-draw record of the button to `parent`, which reflects it back to the
// button's DrawItem.
void SendButtonDrawItem(HWND parent, HWND button, int id, HDC dc, UINT itemState, const RECT& item, ULONG_PTR data);

// Draws `text` one character under the other, centred in `item`, each character as high as
// "字" plus 2.
void DrawUprightText(HDC dc, const RECT& item, const std::wstring& text);

// The window text, at most `limit` - 1 characters.
std::wstring ButtonText(HWND button, int limit);

// Fills (0, 0, width, height) with `brush` when there is one.
void FillButton(HDC dc, int width, int height, HBRUSH brush);

// The font made from `font`; the all-zero description makes the platform's default font.
HFONT MakeFont(const LOGFONTW& font);

// The theme's "通用文字字体" with its height display-scaled; all zero when the theme lacks it.
LOGFONTW ThemeTextFont();

// Width and height of a bitmap; 0, 0 when there is none.
SIZE BitmapSize(HBITMAP bitmap);

// Copies the part (sx, sy, sw, sh) of `bitmap` stretched into (dx, dy, dw, dh).
void StretchBitmapPart(HDC dc, HBITMAP bitmap, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh);

// A tip `tipHeight` high just above `button`: its top-left, and the right edge it keeps to, 2
// pixels inside the thread's main window; false without a main window.
bool TipAboveButton(HWND button, int tipHeight, POINT& at, int& rightLimit);

}  // namespace zrctrls
