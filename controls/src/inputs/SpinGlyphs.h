// The plus and minus step buttons of the version-2 spin edits: their colours by draw state
// and the pixel glyphs. Internal.
#pragma once

#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace zrctrls {

// The step buttons' colours that no theme sets.
inline constexpr COLORREF SpinRestFrame = RGB(152, 162, 175);
inline constexpr COLORREF SpinRestGlyph = RGB(143, 143, 143);
inline constexpr COLORREF SpinPressedFrame = RGB(143, 143, 143);
inline constexpr COLORREF SpinPressedGlyph = RGB(67, 67, 67);
inline constexpr COLORREF SpinHotColor = RGB(73, 153, 228);
inline constexpr COLORREF SpinDisabledFrame = RGB(203, 208, 215);
inline constexpr COLORREF SpinDisabledGlyph = RGB(204, 204, 204);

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

// The two drawn step buttons of a version-2 spin edit, over the fields the control keeps:
// where they are, which is hot, the draw state, and how the mouse and painting treat them.
class GlyphStepButtons {
public:
    GlyphStepButtons(RECT& up, RECT& down, bool& upHot, bool& downHot, bool& tracked, int& state)
        : up(up), down(down), upHot(upHot), downHot(downHot), tracked(tracked), state(state)
    {
    }

    // Buttons at the right end, the minus left of the plus; the edit from `editLeft`.
    void LayOutRight(const RECT& client, int buttonWidth, int editLeft, RECT& edit);
    // The buttons stacked at the right, the plus above.
    void LayOutStacked(const RECT& client, int buttonWidth, RECT& edit);

    // A press on a button widened by one pixel left and right makes it hot and the state
    // pressed; false elsewhere.
    bool Press(POINT point);
    // +1 for a release inside the plus button, -1 inside the minus, else 0.
    int Released(POINT point) const;
    // Asks for the leave notice once; while not pressed, tracks the hot button.
    void Move(HWND hwnd, POINT point);
    void Leave(HWND hwnd);
    // Fills with `back` (when given), frames in the border colour and draws both buttons.
    void Paint(HWND hwnd, HBRUSH back, COLORREF fill, COLORREF border, COLORREF disabledGlyph);

private:
    RECT& up;
    RECT& down;
    bool& upHot;
    bool& downHot;
    bool& tracked;
    int& state;
};

}  // namespace zrctrls
