// ParameterSet: a drawing's look as JSON items {"Id", "Caption", "Option", and one of "Pen",
// "Brush", "Font", "Image"}, in the order they were added. Each item added or changed is made
// into a pen, brush (and font) or image registered with the drawing manager under the owner's
// public id for it ("<identity>.<Id>"), which is where the canvas finds it.
//
// Pens: "Color" 0xAARRGGBB (alpha 0 is opaque), "LineWidth", "LineStyle" 0 solid, 1 dashes 5/4,
// 2 dots 1/4, 3 dash-dot 4/4/1/4, 4 dash-dot-dot 4/4/1/4/1/4 (in pen widths), optionally
// "ConstantStytle", a style no toolbar pen overrides. Brushes: "Color". Fonts: "Color" (of the
// text), "Name", "Size" in points (scaled to the screen), "Style" bits. Images: "Path"; a bare
// file name is one of the skin's LineKit pictures.
//
// A member of the wrong kind reads as missing (0 or empty); an item whose kind member is no
// object, whose width or size is out of range or whose picture does not load publishes nothing.
// User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "drawing/engine/ParameterSetI.h"

namespace Veko::LineKit {

class EntityImplBase;

// The widest pen and the largest font an item may ask for.
inline constexpr double MaxParameterPenWidth = 100;
inline constexpr int MaxParameterFontSize = 1638;

class ParameterSet : public ParameterSetI {
public:
    unsigned GetCount() override { return static_cast<unsigned>(m_items.size()); }
    Json::Value GetAt(unsigned index) override;
    Json::Value Find(const std::wstring& id) override;
    void Update(const Json::Value& item) override;
    // "Option" -1 when the item has none; an item of a held "Id" replaces it.
    void Add(const Json::Value& item) override;
    // Published resources stay registered.
    void Remove(const std::wstring& id) override;
    // Every pen takes the colour (keeping its alpha), the width and, unless it has a
    // "ConstantStytle", the style, and is published again.
    void SetAllPens(unsigned color, int width, int style) override;

    // Whose identity names what is published; without one nothing is.
    void SetOwner(EntityImplBase* owner) { m_owner = owner; }
    EntityImplBase* GetOwner() const { return m_owner; }
    const std::vector<Json::Value>& Items() const { return m_items; }

private:
    void Publish(const Json::Value& item) const;
    // The index of the item of that "Id"; -1 when none.
    int IndexOf(const std::wstring& id) const;

    std::vector<Json::Value> m_items;
    EntityImplBase* m_owner { nullptr };
};

// The "Id" of an item when it is a non-empty text; empty otherwise.
std::wstring ParameterItemId(const Json::Value& item);

}  // namespace Veko::LineKit
