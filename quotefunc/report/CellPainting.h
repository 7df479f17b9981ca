// What the quote grids' cell painters share: a font or pen selected for a scope, a fill that skips
// empty boxes and the price that a price column shows.
#pragma once

#include <cstdint>

#include "platform/afx/afxwin.h"
#include "sdk/util/ItemData.h"

namespace zrfunc {

// Selects `object` (a font, a pen, a brush) into `dc` for the scope when there is one.
class ScopedGdiSelect {
public:
    ScopedGdiSelect(HDC dc, platform::AnyGdiObject object)
        : m_dc(dc), m_old(object ? ::SelectObject(dc, object) : platform::AnyGdiObject()), m_set(static_cast<bool>(object))
    {
    }
    ~ScopedGdiSelect()
    {
        if (m_set) ::SelectObject(m_dc, m_old);
    }
    ScopedGdiSelect(const ScopedGdiSelect&) = delete;
    ScopedGdiSelect& operator=(const ScopedGdiSelect&) = delete;

private:
    HDC m_dc;
    platform::AnyGdiObject m_old;
    bool m_set;
};
using ScopedCellFont = ScopedGdiSelect;

inline void FillCellBox(HDC dc, const RECT& box, HBRUSH brush)
{
    if (brush && box.right > box.left && box.bottom > box.top) ::FillRect(dc, &box, brush);
}

// The price of price column `id` in the quote: open, bid, ask, high, low, the limits and the
// average for 3 and 5 to 11, else the last price (4, and 21 and 22 by it).
inline std::int32_t PriceColumnValue(int id, const Veko::DynItemData& q)
{
    switch (id) {
    case 3: return q.Open;
    case 5: return q.Levels[0].BidPrice;
    case 6: return q.Levels[0].AskPrice;
    case 7: return q.High;
    case 8: return q.Low;
    case 9: return q.RiseLimit;
    case 10: return q.FallLimit;
    case 11: return q.Average;
    default: return q.Now;
    }
}

}  // namespace zrfunc
