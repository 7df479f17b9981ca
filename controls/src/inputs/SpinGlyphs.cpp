#include "inputs/SpinGlyphs.h"

#include "common/ControlWindow.h"
#include "inputs/SpinEditLayout.h"

namespace zrctrls {
namespace {

// The centre of a span: its middle, one less when the span is even.
int Centre(int from, int to)
{
    const int c = (from + to) / 2;
    return (to - from) % 2 == 0 ? c - 1 : c;
}

}  // namespace

SpinButtonLook SpinButtonColors(int state, bool hot, bool anyHot, COLORREF border, COLORREF disabledGlyph)
{
    switch (state) {
    case SpinNormal: return { border, border };
    case SpinPressed:
        if (anyHot && hot) return { SpinPressedFrame, SpinPressedGlyph };
        return { SpinRestFrame, SpinRestGlyph };
    case SpinHot:
        if (anyHot && hot) return { SpinHotColor, SpinHotColor };
        return { SpinRestFrame, SpinRestGlyph };
    case SpinDisabled: return { SpinDisabledFrame, disabledGlyph };
    default: return { border, border };
    }
}

void DrawSpinGlyphButton(HDC dc, const RECT& button, bool plus, COLORREF fill, const SpinButtonLook& look)
{
    const int w = button.right - button.left;
    const int h = button.bottom - button.top;
    if (w <= 0 || h <= 0) return;
    HBRUSH fillBrush = ::CreateSolidBrush(fill);
    ::FillRect(dc, &button, fillBrush);
    ::DeleteObject(fillBrush);
    HBRUSH frameBrush = ::CreateSolidBrush(look.frame);
    ::FrameRect(dc, &button, frameBrush);
    ::DeleteObject(frameBrush);

    const int x = Centre(button.left, button.right);
    const int y = Centre(button.top, button.bottom);
    int hArm = w / 4;
    int vArm = h / 4;
    if (plus) {
        if (vArm > hArm) ++hArm;
        else if (vArm < hArm) ++vArm;
    }
    for (int i = 0; i < hArm; ++i) {
        for (int row : { y, y + 1 }) {
            ::SetPixel(dc, x + 1 + i, row, look.glyph);
            ::SetPixel(dc, x - i, row, look.glyph);
        }
    }
    if (!plus) return;
    for (int i = 0; i < vArm; ++i) {
        for (int col : { x, x + 1 }) {
            ::SetPixel(dc, col, y + 1 + i, look.glyph);
            ::SetPixel(dc, col, y - i, look.glyph);
        }
    }
}

void GlyphStepButtons::LayOutRight(const RECT& client, int buttonWidth, int editLeft, RECT& edit)
{
    const int w = client.right;
    const int h = client.bottom;
    const int a = buttonWidth ? buttonWidth : h;
    down = { w - 2 * a, 0, w - a + 1, h };
    up = { w - a, 0, w, h };
    edit = { editLeft, 1, w - 2 * a - 1, h - 1 };
}

void GlyphStepButtons::LayOutStacked(const RECT& client, int buttonWidth, RECT& edit)
{
    const int w = client.right;
    const int h = client.bottom;
    const int a = buttonWidth ? buttonWidth : h;
    up = { w - a, 0, w, h / 2 + 1 };
    down = { w - a, h / 2, w, h };
    edit = { 1, 1, w - a - 1, h - 1 };
}

bool GlyphStepButtons::Press(POINT point)
{
    if (InWidened(up, point)) {
        upHot = true;
        downHot = false;
    } else if (InWidened(down, point)) {
        downHot = true;
        upHot = false;
    } else {
        return false;
    }
    state = SpinPressed;
    return true;
}

int GlyphStepButtons::Released(POINT point) const
{
    if (::PtInRect(&up, point)) return 1;
    if (::PtInRect(&down, point)) return -1;
    return 0;
}

void GlyphStepButtons::Move(HWND hwnd, POINT point)
{
    if (!tracked) tracked = TrackLeave(hwnd);
    if (state != SpinPressed) TrackHotButton(hwnd, point, up, down, upHot, downHot, state);
}

void GlyphStepButtons::Leave(HWND hwnd)
{
    upHot = downHot = tracked = false;
    state = SpinNormal;
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

void GlyphStepButtons::Paint(HWND hwnd, HBRUSH back, COLORREF fill, COLORREF border, COLORREF disabledGlyph)
{
    PAINTSTRUCT ps;
    HDC screen = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    OffscreenSurface surface(screen, client);
    if (back) ::FillRect(surface.dc, &client, back);
    HBRUSH frame = ::CreateSolidBrush(border);
    ::FrameRect(surface.dc, &client, frame);
    ::DeleteObject(frame);
    if (!::IsWindowEnabled(hwnd)) state = SpinDisabled;
    const bool anyHot = upHot || downHot;
    DrawSpinGlyphButton(surface.dc, down, false, fill, SpinButtonColors(state, downHot, anyHot, border, disabledGlyph));
    DrawSpinGlyphButton(surface.dc, up, true, fill, SpinButtonColors(state, upHot, anyHot, border, disabledGlyph));
    surface.CopyTo(screen);
    ::EndPaint(hwnd, &ps);
}

}  // namespace zrctrls
