// The drawing tools' named styles: pens, solid brushes, fonts and images, each table ordered by
// id. A look-up answers the entry of the id, else the entry "default", else nothing.
//
// User-interface thread only.
#pragma once

#include <map>
#include <string>

#include "drawing/engine/CanvasImplI.h"

namespace Veko::LineKit {

class StyleTables {
public:
    // Each replaces an entry of the same id.
    void AddPen(const std::wstring& id, PenHandle pen) { m_pens[id] = std::move(pen); }
    void AddBrush(const std::wstring& id, BrushHandle brush) { m_brushes[id] = std::move(brush); }
    void AddFont(const std::wstring& id, FontHandle font) { m_fonts[id] = std::move(font); }
    void AddImage(const std::wstring& id, ImageHandle image) { m_images[id] = std::move(image); }

    PenHandle GetPen(const std::wstring& id) const { return Find(m_pens, id); }
    BrushHandle GetBrush(const std::wstring& id) const { return Find(m_brushes, id); }
    FontHandle GetFont(const std::wstring& id) const { return Find(m_fonts, id); }
    ImageHandle GetImage(const std::wstring& id) const { return Find(m_images, id); }
    // The pen of that very id, without the fall-back.
    PenHandle FindPen(const std::wstring& id) const
    {
        const auto found = m_pens.find(id);
        return found == m_pens.end() ? PenHandle() : found->second;
    }

    bool HasPens() const { return !m_pens.empty(); }
    bool HasBrushes() const { return !m_brushes.empty(); }
    bool HasFonts() const { return !m_fonts.empty(); }

    // The pens, brushes and fonts; images stay.
    void ClearStyles()
    {
        m_pens.clear();
        m_brushes.clear();
        m_fonts.clear();
    }

private:
    template <class T>
    static T Find(const std::map<std::wstring, T>& table, const std::wstring& id)
    {
        auto found = table.find(id);
        if (found == table.end()) found = table.find(L"default");
        return found == table.end() ? T() : found->second;
    }

    std::map<std::wstring, PenHandle> m_pens;
    std::map<std::wstring, BrushHandle> m_brushes;
    std::map<std::wstring, FontHandle> m_fonts;
    std::map<std::wstring, ImageHandle> m_images;
};

}  // namespace Veko::LineKit
