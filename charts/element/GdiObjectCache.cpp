#include "charts/element/GdiObjectCache.h"

#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace {

struct GdiCacheFontLess {
    bool operator()(const LOGFONTW& a, const LOGFONTW& b) const
    {
        const auto key = [](const LOGFONTW& f) {
            return std::make_tuple(f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight, f.lfItalic,
                                   f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                                   f.lfQuality, f.lfPitchAndFamily, std::wstring(f.lfFaceName));
        };
        return key(a) < key(b);
    }
};

// Emptied by its destructor, which runs when the library is unloaded or the program ends.
struct GdiCacheObjects {
    // The platform's object table must be made before the cache, so that it is destroyed after
    // it: statics end in the reverse order of their making, across libraries too.
    GdiCacheObjects() { ::DeleteObject(::CreatePen(PS_SOLID, 1, 0)); }
    ~GdiCacheObjects()
    {
        for (auto& [color, pen] : pens) DeleteObject(pen);
        for (auto& [color, brush] : brushes) DeleteObject(brush);
        for (auto& [desc, font] : fonts) DeleteObject(font);
    }
    std::map<COLORREF, HPEN> pens;
    std::map<COLORREF, HBRUSH> brushes;
    std::map<LOGFONTW, HFONT, GdiCacheFontLess> fonts;
};

GdiCacheObjects& GdiCacheStore()
{
    static GdiCacheObjects objects;
    return objects;
}

}  // namespace

namespace GdiObjectCache {

HPEN GetPen(COLORREF color)
{
    auto& pens = GdiCacheStore().pens;
    auto it = pens.find(color);
    if (it == pens.end()) it = pens.emplace(color, CreatePen(PS_SOLID, 1, color)).first;
    return it->second;
}

HBRUSH GetBrush(COLORREF color)
{
    auto& brushes = GdiCacheStore().brushes;
    auto it = brushes.find(color);
    if (it == brushes.end()) it = brushes.emplace(color, CreateSolidBrush(color)).first;
    return it->second;
}

HFONT GetFont(const LOGFONTW& font)
{
    auto& fonts = GdiCacheStore().fonts;
    auto it = fonts.find(font);
    if (it == fonts.end()) it = fonts.emplace(font, CreateFontIndirectW(&font)).first;
    return it->second;
}

std::size_t Count()
{
    const GdiCacheObjects& objects = GdiCacheStore();
    return objects.pens.size() + objects.brushes.size() + objects.fonts.size();
}

}  // namespace GdiObjectCache
