// Filled shapes of the tab strips, each making and freeing its own pen, brush or region.
#pragma once

#include <utility>
#include <vector>

#include "platform/wingdi.h"

namespace zrctrls {

inline void FillPolygon(HDC dc, const POINT* corners, int count, COLORREF color, int fillMode)
{
    const HRGN region = ::CreatePolygonRgn(corners, count, fillMode);
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRgn(dc, region, brush);
    ::DeleteObject(brush);
    ::DeleteObject(region);
}

inline void FillBox(HDC dc, const RECT& box, COLORREF color)
{
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &box, brush);
    ::DeleteObject(brush);
}

// Filled and outlined in one colour.
inline void FillTriangle(HDC dc, POINT a, POINT b, POINT c, COLORREF color)
{
    const HPEN pen = ::CreatePen(PS_SOLID, 1, color);
    const HBRUSH brush = ::CreateSolidBrush(color);
    const auto oldPen = ::SelectObject(dc, pen);
    const auto oldBrush = ::SelectObject(dc, brush);
    const POINT corners[3] = { a, b, c };
    ::Polygon(dc, corners, 3);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
}

// Moves items[from] so that it lands before the item now at `to` (`to` may be the count, the
// end). The moved item's new index, or -1, moving nothing, when either index is outside or
// the move would leave the order as it is.
template <typename T>
int MoveItemBefore(std::vector<T>& items, int from, int to)
{
    const int count = static_cast<int>(items.size());
    if (count == 0 || from < 0 || to < 0 || from >= count || to > count || to == from || to == from + 1) return -1;
    T moved = std::move(items[from]);
    items.erase(items.begin() + from);
    const int at = to < from ? to : to - 1;
    items.insert(items.begin() + at, std::move(moved));
    return at;
}

}  // namespace zrctrls
