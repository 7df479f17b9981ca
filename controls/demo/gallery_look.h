// What the gallery's panels share of their look: the colours of rising, falling and plain
// figures, the face they are painted on, their font, the paint of a plain panel and the
// colours of the scroll bars the grids and lists draw themselves.
#pragma once

#include <functional>

#include "gallery_market.h"

class CDialog;
class CFont;
class CWnd;
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace gallery {

constexpr COLORREF kUp = RGB(220, 0, 0);
constexpr COLORREF kDown = RGB(0, 140, 0);
constexpr COLORREF kText = RGB(30, 30, 30);
constexpr COLORREF kCaption = RGB(110, 110, 120);
constexpr COLORREF kCodeText = RGB(0, 70, 160);
constexpr COLORREF kVolume = RGB(150, 100, 0);
constexpr COLORREF kFrame = RGB(190, 194, 204);

COLORREF Face();
// Red above yesterday's settlement, green below it.
COLORREF Tone(int price, const Row& row);
LOGFONTW SongFont(int height, int weight);
// Makes `panel` a child dialog of `parent` at `rect` in the gallery's font.
bool MakePanel(CDialog& panel, CWnd* parent, const RECT& rect, CFont& font);
// Paints the window's client area in the face, then whatever `more` draws over it.
void PaintFace(HWND hwnd, const std::function<void(HDC dc, const RECT& client)>& more = {});

template <class Control>
void DressScrollBars(Control& control)
{
    control.SetScrollBarBKColor(RGB(236, 237, 241));
    control.SetScrollBarBlockLowColor(RGB(206, 208, 215));
    control.SetScrollBarBlockHighColor(RGB(140, 142, 152));
    control.SetScrollBarArrowLowColor(RGB(134, 137, 153));
    control.SetScrollBarArrowHighColor(RGB(28, 151, 234));
    control.SetScrollBarArrowUnableColor(RGB(202, 203, 211));
}

}  // namespace gallery
