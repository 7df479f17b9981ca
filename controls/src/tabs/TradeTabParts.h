// Drawing shared by the trade tab controls: the three-state skin pieces of one tab, the tiled
// background and the order in which tabs are painted. Internal to the library.
#pragma once

#include "platform/wingdi.h"

namespace zrctrls {

// The tab's left cap, middle strips and right cap, each taken from the third of its picture
// that holds `state` (0 normal, 1 hot, 2 active). Scaled stretches every piece from its
// picture's height to the tab's; otherwise the caps keep their height and the middle strips
// are copied at the tab's. A missing picture leaves its piece out.
void DrawTradeTabPieces(HDC dc, const RECT& tab, int state, HBITMAP left, HBITMAP middle, HBITMAP right, bool scaled);

// The picture repeated at its own size from the rectangle's top left across its width, the
// last copy clipped; nothing without a picture.
void TileBitmapAcross(HDC dc, const RECT& rect, HBITMAP bitmap);

// Calls `draw` for the plain tabs, then the current one, then the hot one unless it is current,
// so the tabs that stand out are drawn over their neighbours.
template <class Fn>
void ForEachTabInPaintOrder(int count, int current, int hot, Fn draw)
{
    for (int i = 0; i < count; ++i)
        if (i != current && i != hot) draw(i);
    if (current >= 0 && current < count) draw(current);
    if (hot >= 0 && hot < count && hot != current) draw(hot);
}

}  // namespace zrctrls
