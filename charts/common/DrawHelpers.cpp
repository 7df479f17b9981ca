#include "charts/common/DrawHelpers.h"

#include <map>

#include "charts/component/UIPropertyMgr.h"
#include "platform/winuser.h"
#include "sdk/util/DpiScale.h"

namespace {

// Deletes its handles when the library unloads, while the platform's GDI tables still stand
// (the platform is loaded before this library and unloaded after it).
template <class Handle>
class HandleCache {
public:
    // The platform's object table must be made before the cache, so that it is destroyed after
    // it: statics end in the reverse order of their making, across libraries too.
    HandleCache() { ::DeleteObject(::CreatePen(PS_SOLID, 1, 0)); }
    ~HandleCache()
    {
        for (auto& [color, handle] : m_handles) ::DeleteObject(handle);
    }
    template <class Make>
    Handle Get(COLORREF color, Make make)
    {
        auto it = m_handles.find(color);
        if (it == m_handles.end()) it = m_handles.emplace(color, make(color)).first;
        return it->second;
    }
    int Count() const { return static_cast<int>(m_handles.size()); }

private:
    std::map<COLORREF, Handle> m_handles;
};

HandleCache<HPEN>& Pens()
{
    static HandleCache<HPEN> pens;
    return pens;
}

HandleCache<HBRUSH>& Brushes()
{
    static HandleCache<HBRUSH> brushes;
    return brushes;
}

}  // namespace

int ScaleByDpi(int pixels) { return ScaleX(pixels); }

RECT CoverOfLabel(const RECT& label, const std::vector<RECT>& boxes)
{
    RECT cover = label;
    for (const RECT& box : boxes) {
        RECT meet {};
        if (::IntersectRect(&meet, &box, &label)) ::UnionRect(&cover, &cover, &box);
    }
    return cover;
}

HPEN CachedPen(COLORREF color)
{
    return Pens().Get(color, [](COLORREF c) { return ::CreatePen(PS_SOLID, 1, c); });
}

HBRUSH CachedBrush(COLORREF color)
{
    return Brushes().Get(color, [](COLORREF c) { return ::CreateSolidBrush(c); });
}

int CachedPenCount() { return Pens().Count(); }
int CachedBrushCount() { return Brushes().Count(); }

void DrawSeparatorLine(HDC dc, int x1, int y1, int x2, int y2)
{
    if (!dc) return;
    const HGDIOBJ old = ::SelectObject(dc, CachedPen(GetUIPropertyMgr()->colors.boundary));
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SelectObject(dc, old);
}

void FillSolidRect(HDC dc, const RECT& rect, COLORREF color)
{
    if (!dc) return;
    const HGDIOBJ old = ::SelectObject(dc, CachedBrush(color));
    ::PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
    ::SelectObject(dc, old);
}
