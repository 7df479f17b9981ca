// Drawing helpers the combo boxes share. Internal to the library.
#pragma once

#include <string>

#include "platform/windows.h"

namespace Gdiplus {
class Image;
}

namespace zrctrls {

// Draws frame `index` of a horizontal strip of `frames` equal frames, stretched into `dest`.
// A frame count below 1 counts as 1.
void DrawStripFrame(HDC dc, Gdiplus::Image* strip, int frames, int index, const RECT& dest);

// The combo box's item and button rectangles and children; false when it has none.
bool ComboInfo(HWND combo, COMBOBOXINFO& info);

// Draws `text` single line, vertically centred, transparent, in `font` and `color`.
void DrawItemText(HDC dc, const std::wstring& text, RECT box, HFONT font, COLORREF color, UINT extra = 0);

// Fills `box` and frames it one pixel wide.
void FillFramed(HDC dc, const RECT& box, COLORREF fill, COLORREF frame);

// The window's text.
std::wstring ComboText(HWND hwnd);

}  // namespace zrctrls
