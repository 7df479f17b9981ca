#include "tabs/TradeTabParts.h"

#include <algorithm>

#include "platform/afx/afxwin.h"
#include "statics/DrawHelpers.h"

namespace {

// One skin picture cut in three states side by side: normal, hot, active.
struct StatePicture {
    HBITMAP bitmap;
    SIZE size {};
    explicit StatePicture(HBITMAP b) : bitmap(b)
    {
        if (!GetBitmapSize(bitmap, &size) || size.cx < 3) bitmap = HBITMAP();
    }
    int Third() const { return size.cx / 3; }
};

// The part from `sourceX`, `width` wide, onto (x, y): stretched from the picture's height to
// `height`, or copied unscaled `height` rows high.
void DrawPart(HDC dc, HDC mem, const StatePicture& picture, int sourceX, int x, int y, int width, int height,
              bool scaled)
{
    if (width <= 0 || height <= 0) return;
    if (scaled)
        ::StretchBlt(dc, x, y, width, height, mem, sourceX, 0, width, picture.size.cy, SRCCOPY);
    else
        ::BitBlt(dc, x, y, width, height, mem, sourceX, 0, SRCCOPY);
}

}  // namespace

namespace zrctrls {

void DrawTradeTabPieces(HDC dc, const RECT& tab, int state, HBITMAP left, HBITMAP middle, HBITMAP right, bool scaled)
{
    const HDC mem = ::CreateCompatibleDC(dc);
    const int height = tab.bottom - tab.top;
    const StatePicture caps[2] { StatePicture(left), StatePicture(right) };
    const StatePicture mid(middle);
    int from = tab.left;
    int to = tab.right;
    for (int side = 0; side < 2; ++side) {
        const StatePicture& cap = caps[side];
        if (!cap.bitmap) continue;
        const int third = cap.Third();
        const HGDIOBJ old = ::SelectObject(mem, cap.bitmap);
        const int x = side == 0 ? tab.left : tab.right - third;
        DrawPart(dc, mem, cap, third * state, x, tab.top, third, scaled ? height : cap.size.cy, scaled);
        ::SelectObject(mem, old);
        if (side == 0)
            from = tab.left + third;
        else
            to = tab.right - third;
    }
    if (mid.bitmap) {
        const int third = mid.Third();
        const HGDIOBJ old = ::SelectObject(mem, mid.bitmap);
        for (int x = from; x < to; x += third)
            DrawPart(dc, mem, mid, third * state, x, tab.top, std::min(third, to - x), height, scaled);
        ::SelectObject(mem, old);
    }
    ::DeleteDC(mem);
}

void TileBitmapAcross(HDC dc, const RECT& rect, HBITMAP bitmap)
{
    SIZE size {};
    if (!GetBitmapSize(bitmap, &size) || size.cx <= 0) return;
    const HDC mem = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(mem, bitmap);
    const int height = std::min<int>(size.cy, rect.bottom - rect.top);
    for (int x = rect.left; x < rect.right; x += size.cx)
        ::BitBlt(dc, x, rect.top, std::min<int>(size.cx, rect.right - x), height, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

int TabAtPoint(int count, int tabHeight, int x, int y, int* distance, const std::function<RECT(int)>& rectOf)
{
    if (y <= 0 || y >= tabHeight) return -1;
    for (int i = 0; i < count; ++i) {
        const RECT r = rectOf(i);
        if (x >= r.left && x < r.right) {
            if (distance) *distance = r.right - x;
            return i;
        }
    }
    return -1;
}

RECT TabPageRect(int tabsOnTop, int cx, int cy, int tabHeight)
{
    if (tabsOnTop) return RECT { 0, tabHeight, cx, cy - 2 };
    return RECT { 0, 0, cx, cy - tabHeight };
}

RECT TabPageClient(const RECT& page, int margin)
{
    return RECT { page.left + margin + 1, page.top + 1, page.right - 1, page.bottom - 1 };
}

int CurrentAfterDelete(int current, int deleted)
{
    if (current == deleted) return -1;
    return current > deleted ? current - 1 : current;
}

void InvalidateTab(HWND hwnd, RECT tab)
{
    if (!hwnd) return;
    tab.left -= 1;
    ::InvalidateRect(hwnd, &tab, TRUE);
}

void SendTabNotice(CWnd* dialog, int controlId, HWND from, UINT_PTR idFrom, UINT code)
{
    if (!dialog || !dialog->GetSafeHwnd()) return;
    NMHDR header;
    header.hwndFrom = from;
    header.idFrom = idFrom;
    header.code = code;
    dialog->SendMessage(WM_NOTIFY, WPARAM(controlId), LPARAM(&header));
}

void PaintThroughDrawItem(HWND hwnd, int controlId, const std::function<void(HDC, const RECT&)>& background)
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    background(dc, client);
    DRAWITEMSTRUCT item {};
    item.hDC = dc;
    item.rcItem = client;
    ::SendMessageW(hwnd, WM_DRAWITEM, WPARAM(controlId), LPARAM(&item));
    ::EndPaint(hwnd, &ps);
}

void DrawOnClientDc(HWND hwnd, const std::function<void(HDC, const RECT&)>& draw)
{
    RECT client;
    ::GetClientRect(hwnd, &client);
    const HDC dc = ::GetDC(hwnd);
    draw(dc, client);
    ::ReleaseDC(hwnd, dc);
}

}  // namespace zrctrls
