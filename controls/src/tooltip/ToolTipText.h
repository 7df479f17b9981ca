// What both generations of tool tip share: their font, the CR-LF line rules and the light
// yellow picture. Internal to the library.
#pragma once

#include <cstddef>

#include "platform/wingdi.h"

namespace zrctrls::tooltip {

// "Tahoma", normal weight, FF_SWISS, `height` pixels high.
HFONT CreateTipFont(int height);

// Copies at most `limit` characters and terminates.
void CopyText(wchar_t* to, const wchar_t* from, std::size_t limit);

// The size of the CR-LF-terminated lines of `text` in `font` on the window's DC, plus 5 × 2 for
// the frame; a part after the last CR LF is left out and an empty line measures as a space.
// `lineHeight` becomes the last line's height.
SIZE MeasureLines(HWND hwnd, HFONT font, const wchar_t* text, int& lineHeight);

// The extent of one line in `font` on the window's DC; empty for a null text.
SIZE TextExtent(HWND hwnd, HFONT font, const wchar_t* text);

// Shows the window at `at` with `size` on top without activating it and invalidates it; false
// without a window.
bool PlaceTip(HWND hwnd, POINT at, SIZE size);

// Paints the tip (fill, black frame, the lines from (3, 1) `lineHeight` apart) between
// BeginPaint and EndPaint, through a memory bitmap.
void PaintTip(HWND hwnd, HFONT font, const wchar_t* text, int lineHeight);

}  // namespace zrctrls::tooltip
