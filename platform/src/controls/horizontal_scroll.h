// The sideways scroll of text whose lines do not wrap, shared by the edit and the rich edit:
// both scroll by pixels over their longest line and keep WS_HSCROLL's bar on it.
#pragma once

#include "platform/wintypes.h"

namespace platform::controls {

// A view `x` pixels in from the lines' left end, `page` pixels wide, over lines whose longest
// is `longest` pixels.
struct HorizontalView {
    int longest { 0 };
    int page { 1 };
    int x { 0 };
};

// The bar's range: the longest line, or further while the caret has taken the view past its end.
int HorizontalExtent(const HorizontalView& v);
// Where a WM_HSCROLL command takes the view, within the range; `column` is one line step.
// Commands that move nothing (SB_ENDSCROLL) leave it where it is.
int HorizontalScrollTarget(const HorizontalView& v, WORD code, int thumb, int column);
// Where the view goes to show a caret `caretX` pixels in: a quarter page past it.
int HorizontalScrollToCaret(const HorizontalView& v, int caretX);
// Puts the view on the window's horizontal bar, which leaves while every line fits.
void SetHorizontalBar(HWND hwnd, const HorizontalView& v);

}  // namespace platform::controls
