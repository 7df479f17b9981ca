// The plus and minus step buttons of the version-2 spin edits: their colours by draw state
// and the pixel glyphs. Internal.
#pragma once

#include "platform/wingdi.h"

namespace zrctrls {

// Draw states of the spin edits.
enum SpinDrawState { SpinNormal = 1, SpinPressed = 2, SpinHot = 3, SpinDisabled = 4 };

struct SpinButtonLook {
    COLORREF frame;
    COLORREF glyph;
};

// The look of one button: `hot` is this button's hot flag, `anyHot` whether either is hot.
SpinButtonLook SpinButtonColors(int state, bool hot, bool anyHot, COLORREF border, COLORREF disabledGlyph);

// Fills the button with `fill`, frames it and sets the plus or minus glyph pixel by pixel.
void DrawSpinGlyphButton(HDC dc, const RECT& button, bool plus, COLORREF fill, const SpinButtonLook& look);

}  // namespace zrctrls
