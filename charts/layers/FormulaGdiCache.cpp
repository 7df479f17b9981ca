#include "charts/layers/FormulaGdiCache.h"

#include <cstdint>
#include <cwchar>
#include <list>
#include <unordered_map>

#include "sdk/util/DpiScale.h"

namespace {

// One map of keys to GDI objects with a recency list; objects used in the running call are
// marked with the call's number and skipped by eviction.
template <class Handle>
class FormulaGdiCacheMap {
public:
    template <class Make>
    Handle Get(std::uint64_t key, std::uint64_t call, Make make)
    {
        const auto found = m_index.find(key);
        if (found != m_index.end()) {
            m_recency.splice(m_recency.end(), m_recency, found->second);
            found->second->call = call;
            return found->second->handle;
        }
        m_recency.push_back(Entry { key, make(), call });
        m_index.emplace(key, std::prev(m_recency.end()));
        Trim(call);
        return m_recency.back().handle;
    }
    void Clear()
    {
        for (const Entry& e : m_recency)
            if (e.handle) DeleteObject(e.handle);
        m_recency.clear();
        m_index.clear();
    }
    std::size_t Size() const { return m_recency.size(); }
    // Outside a call nothing handed out is still selected.
    void TrimOutsideCall() { Trim(0); }

private:
    struct Entry {
        std::uint64_t key;
        Handle handle;
        std::uint64_t call;
    };

    void Trim(std::uint64_t call)
    {
        auto it = m_recency.begin();
        while (m_recency.size() > FormulaGdiCacheLimit && it != m_recency.end()) {
            // A call number of 0 means no call was running when it was handed out.
            if (call != 0 && it->call == call) {
                ++it;
                continue;
            }
            if (it->handle) DeleteObject(it->handle);
            m_index.erase(it->key);
            it = m_recency.erase(it);
        }
    }

    std::list<Entry> m_recency;
    std::unordered_map<std::uint64_t, typename std::list<Entry>::iterator> m_index;
};

struct FormulaGdiCacheState {
    FormulaGdiCacheMap<HPEN> pens;
    FormulaGdiCacheMap<HBRUSH> brushes;
    HFONT textFont;
    int depth { 0 };
    std::uint64_t callNumber { 0 };
    std::uint64_t nextCall { 0 };
};

FormulaGdiCacheState& FormulaGdiCacheGlobal()
{
    // Lives with the process; the chart windows free its objects.
    static auto* state = new FormulaGdiCacheState;
    return *state;
}

}  // namespace

HPEN GetFormulaPen(COLORREF colour, int width, int style)
{
    FormulaGdiCacheState& s = FormulaGdiCacheGlobal();
    const COLORREF c = colour & 0xFFFFFF;
    const std::uint64_t key = (static_cast<std::uint64_t>(c) << 32) | (static_cast<std::uint64_t>(width & 0xFFFFFF) << 8) |
        static_cast<std::uint64_t>(style & 0xFF);
    return s.pens.Get(key, s.depth > 0 ? s.callNumber : 0, [&] { return CreatePen(style, width, c); });
}

HBRUSH GetFormulaBrush(COLORREF colour)
{
    FormulaGdiCacheState& s = FormulaGdiCacheGlobal();
    const COLORREF c = colour & 0xFFFFFF;
    return s.brushes.Get(c, s.depth > 0 ? s.callNumber : 0, [&] { return CreateSolidBrush(c); });
}

void FreeFormulaGdiCache()
{
    FormulaGdiCacheState& s = FormulaGdiCacheGlobal();
    if (s.textFont) DeleteObject(s.textFont);
    s.textFont = HFONT();
    s.pens.Clear();
    s.brushes.Clear();
}

HFONT GetFormulaTextFont() { return FormulaGdiCacheGlobal().textFont; }

HFONT CreateFormulaTextFont()
{
    FormulaGdiCacheState& s = FormulaGdiCacheGlobal();
    if (!s.textFont) {
        LOGFONTW font {};
        font.lfHeight = -ScaleY(12);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
        s.textFont = CreateFontIndirectW(&font);
    }
    return s.textFont;
}

std::size_t FormulaPenCount() { return FormulaGdiCacheGlobal().pens.Size(); }
std::size_t FormulaBrushCount() { return FormulaGdiCacheGlobal().brushes.Size(); }

FormulaGdiCallScope::FormulaGdiCallScope()
{
    FormulaGdiCacheState& s = FormulaGdiCacheGlobal();
    if (s.depth++ == 0) s.callNumber = ++s.nextCall;
}

FormulaGdiCallScope::~FormulaGdiCallScope()
{
    // A call may have used more colours than are kept; what it used is free again now.
    FormulaGdiCacheState& s = FormulaGdiCacheGlobal();
    if (--s.depth > 0) return;
    s.pens.TrimOutsideCall();
    s.brushes.TrimOutsideCall();
}
