// Drawing shared by the trade tab controls: the three-state skin pieces of one tab, the tiled
// background and the order in which tabs are painted. Internal to the library.
#pragma once

#include <functional>

#include "platform/wingdi.h"

class CWnd;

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

// ---- What both trade tab rows share besides painting ----

// The tab under (x, y), or -1: x from a tab's left (inclusive) to its right (exclusive), y
// strictly inside the row; *distance, when asked, is the tab's right edge minus x.
int TabAtPoint(int count, int tabHeight, int x, int y, int* distance, const std::function<RECT(int)>& rectOf);
// The page beside the row for a client size: below the row in the top style, above it otherwise.
RECT TabPageRect(int tabsOnTop, int cx, int cy, int tabHeight);
// The page inside its frame and the start margin.
RECT TabPageClient(const RECT& page, int margin);
// The current tab after `deleted` went: -1 when it was the current one, one less after it.
int CurrentAfterDelete(int current, int deleted);
// Invalidates the tab, widened by one pixel on the left (its neighbour's edge).
void InvalidateTab(HWND hwnd, RECT tab);
// Sends the dialog WM_NOTIFY (wParam the control id) with the header; nothing without a dialog.
void SendTabNotice(CWnd* dialog, int controlId, HWND from, UINT_PTR idFrom, UINT code);
// Between BeginPaint and EndPaint: `background` fills the client, then the window is sent
// WM_DRAWITEM with the paint DC and the client rectangle.
void PaintThroughDrawItem(HWND hwnd, int controlId, const std::function<void(HDC, const RECT&)>& background);
// `draw` on a DC of the window with its client rectangle, for repainting the tabs at once.
void DrawOnClientDc(HWND hwnd, const std::function<void(HDC, const RECT&)>& draw);

}  // namespace zrctrls
