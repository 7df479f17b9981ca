/*
 * Holds the JSON parameter items of a drawing and turns their styles into GDI+ objects that
 * LineKitMgr keeps under public ids. Add, Update and SetAllPens change the stored item first and
 * then hand it to Publish, which picks one style kind and passes it to a helper for pens, fonts or
 * images, or makes the brush itself. The helpers check ranges before they add a style, so a
 * refused item stays stored but publishes nothing. Items are matched by their text Id, and reads
 * give copies, so a changed copy has to come back through Update.
 */
#include "drawing/entity/ParameterSet.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "drawing/common/LineKitSkin.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/manager/DrawingSettings.h"
#include "drawing/manager/LineKitMgr.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"
#include "sdk/json/json_helpers.h"

namespace Veko::LineKit {

namespace {

const Json::Value& Member(const Json::Value& object, const wchar_t* name)
{
    return JsonGetMember(object, name);
}

// The colour as written; 0 for what is no number.
DWORD RawColor(const Json::Value& kind)
{
    const Json::Value& color = Member(kind, L"Color");
    // Tested first because a colour above 0x7FFFFFFF, such as 0xFF102030, does not fit a signed
    // int. A negative number keeps its bits through the cast: -1 becomes 0xFFFFFFFF.
    if (color.isUInt()) return color.asUInt();
    return color.isInt() ? static_cast<DWORD>(color.asInt()) : 0;
}

// 0xAARRGGBB, opaque when the alpha byte is 0.
DWORD ItemColor(const Json::Value& kind)
{
    const DWORD value = RawColor(kind);
    // 0x00FF0000 becomes 0xFFFF0000, while 0x80FF0000 keeps its half transparency. A missing
    // colour reads as 0 and so gives opaque black.
    return (value >> 24) == 0 ? value | 0xFF000000u : value;
}

// Text or a number with a fraction reads as 0, the same as a missing member, so callers cannot
// tell these apart.
int ItemInt(const Json::Value& kind, const wchar_t* name)
{
    const Json::Value& value = Member(kind, name);
    return value.isInt() ? value.asInt() : 0;
}

double ItemNumber(const Json::Value& kind, const wchar_t* name)
{
    const Json::Value& value = Member(kind, name);
    return value.isIntegral() || value.isDouble() ? value.asDouble() : 0;
}

void Refuse(const std::wstring& id, const char* why)
{
    std::fprintf(stderr, "LineKit: the parameter %s publishes nothing: %s\n", platform::WideToUtf8(id).c_str(), why);
}

// The dash patterns of the line styles 1 to 4, in pen widths.
void SetLineStyle(Gdiplus::Pen& pen, int style)
{
    // GDI+ multiplies dash entries by the pen width: at width 2 the entries 5 and 4 draw 10 units
    // and skip 8.
    static const Gdiplus::REAL dash[] = { 5, 4 };
    static const Gdiplus::REAL dot[] = { 1, 4 };
    static const Gdiplus::REAL dashDot[] = { 4, 4, 1, 4 };
    static const Gdiplus::REAL dashDotDot[] = { 4, 4, 1, 4, 1, 4 };
    switch (style) {
    case 1: pen.SetDashPattern(dash, 2); break;
    case 2: pen.SetDashPattern(dot, 2); break;
    case 3: pen.SetDashPattern(dashDot, 4); break;
    case 4: pen.SetDashPattern(dashDotDot, 6); break;
    // Any other style stays solid, as GDI+ refuses a style it does not know.
    default: break;
    }
}

void PublishPen(LineKitMgr& styles, const std::wstring& id, const Json::Value& kind)
{
    const double width = ItemNumber(kind, L"LineWidth");
    // The finite test comes first since a NaN compares false with both bounds and would pass them.
    if (!std::isfinite(width) || width < 0 || width > MaxParameterPenWidth) return Refuse(id, "LineWidth out of range");
    auto pen = std::make_shared<Gdiplus::Pen>(Gdiplus::Color(ItemColor(kind)), static_cast<Gdiplus::REAL>(width),
                                              Gdiplus::UnitWorld);
    SetLineStyle(*pen, ItemInt(kind, L"LineStyle"));
    styles.AddPen(id, std::move(pen));
}

void PublishFont(LineKitMgr& styles, const std::wstring& id, const Json::Value& kind)
{
    const int size = ItemInt(kind, L"Size");
    const int style = ItemInt(kind, L"Style");
    // Size and style are both checked before the brush is added, so a refused font leaves no brush
    // behind either.
    if (size < 0 || size > MaxParameterFontSize) return Refuse(id, "Size out of range");
    // The GDI+ style flags are bold 1, italic 2, underline 4 and strikeout 8, which together make
    // 15.
    if (style < 0 || style > 15) return Refuse(id, "Style out of range");
    const Json::Value& name = Member(kind, L"Name");
    const std::wstring family = name.isString() ? name.asString() : std::wstring();
    // A font item publishes two objects under one id: the brush carries the text colour, which a
    // GDI+ font does not hold.
    styles.AddBrush(id, std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(ItemColor(kind))));
    styles.AddFont(id, std::make_shared<Gdiplus::Font>(family.c_str(), static_cast<Gdiplus::REAL>(ScaleFontSize(size)),
                                                       style, Gdiplus::UnitPoint));
}

void PublishImage(LineKitMgr& styles, const std::wstring& id, const Json::Value& kind)
{
    const Json::Value& written = Member(kind, L"Path");
    if (!written.isString() || written.asString().empty()) return Refuse(id, "no Path");
    std::wstring path = written.asString();
    // A bare file name is looked up in the skin folder; a path with a slash of either kind is used
    // as written.
    if (path.find_first_of(L"\\/") == std::wstring::npos) path = LineKitSkinFolder() + path;
    auto image = std::make_shared<Gdiplus::Bitmap>(path.c_str());
    // GDI+ reports a failed load through the status and throws nothing, so this test keeps an
    // unusable bitmap out of the style tables.
    if (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0 || image->GetHeight() == 0)
        return Refuse(id, "the picture does not load");
    styles.AddImage(id, std::move(image));
}

}  // namespace

std::wstring ParameterItemId(const Json::Value& item)
{
    const Json::Value& id = Member(item, L"Id");
    return id.isString() ? id.asString() : std::wstring();
}

// Linear search for the first item with this id, or -1. Add sends a known id to Update, which
// keeps ids unique in m_items.
int ParameterSet::IndexOf(const std::wstring& id) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (ParameterItemId(m_items[i]) == id) return static_cast<int>(i);
    return -1;
}

Json::Value ParameterSet::GetAt(unsigned index)
{
    return index < m_items.size() ? m_items[index] : Json::Value();
}

Json::Value ParameterSet::Find(const std::wstring& id)
{
    const int index = IndexOf(id);
    return index < 0 ? Json::Value() : m_items[index];
}

// Replaces the whole item instead of merging members, so the caller passes a complete one. An item
// with an empty or unknown id changes nothing.
void ParameterSet::Update(const Json::Value& item)
{
    const std::wstring id = ParameterItemId(item);
    if (id.empty()) return;
    const int index = IndexOf(id);
    if (index < 0) return;
    m_items[index] = item;
    Publish(item);
}

void ParameterSet::Add(const Json::Value& item)
{
    if (ParameterItemId(item).empty()) return;
    Json::Value copy = item;
    // The default goes into the copy before the id is looked up, so an Add that ends as an Update
    // stores it too.
    if (!copy.isMember(L"Option")) copy[L"Option"] = -1;
    if (IndexOf(ParameterItemId(copy)) >= 0) return Update(copy);
    m_items.push_back(copy);
    Publish(copy);
}

void ParameterSet::Remove(const std::wstring& id)
{
    const int index = IndexOf(id);
    // Erases the stored item and makes no call to LineKitMgr, so a style published earlier is not
    // withdrawn here.
    if (index >= 0) m_items.erase(m_items.begin() + index);
}

// Gives each item with a Pen object the new colour, width and style. The work is done on a copy
// and passed through Update, so each changed pen is published again.
void ParameterSet::SetAllPens(unsigned color, int width, int style)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (!Member(m_items[i], L"Pen").isObject()) continue;
        Json::Value changed = m_items[i];
        Json::Value& pen = changed[L"Pen"];
        const DWORD old = RawColor(pen);
        // The old alpha byte is kept, and color is expected with its own alpha byte 0 because the
        // two are joined by OR: color 0x00FF0000 over old 0x80112233 gives 0x80FF0000.
        pen[L"Color"] = Json::Value(static_cast<Json::UInt>(color | (old & 0xFF000000u)));
        pen[L"LineWidth"] = width;
        const Json::Value& constant = Member(pen, L"ConstantStytle");
        // A pen with a ConstantStytle member takes that value as its line style whatever was
        // asked: with 2 there and style 1 passed, 2 is stored.
        pen[L"LineStyle"] = constant.isNull() ? Json::Value(style) : Json::Value(constant);
        Update(changed);
    }
}

void ParameterSet::Publish(const Json::Value& item) const
{
    // Peeks so that publishing does not create the manager; without a manager or an owner the item
    // is just stored.
    LineKitMgr* const styles = LineKitMgr::PeekInstance();
    if (!m_owner || !styles) return;
    const std::wstring id = m_owner->ToPublicId(ParameterItemId(item));
    // The order decides when an item has several kinds: the first one present is published and the
    // loop ends. A first kind that is no object ends it too, even if a later one is well formed.
    static const wchar_t* const kinds[] = { L"Pen", L"Brush", L"Font", L"Image" };
    for (const wchar_t* kind : kinds) {
        const Json::Value& member = Member(item, kind);
        if (member.isNull()) continue;
        if (!member.isObject()) return Refuse(id, "its kind is no object");
        const std::wstring which = kind;
        if (which == L"Pen") PublishPen(*styles, id, member);
        else if (which == L"Brush") styles->AddBrush(id, std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(ItemColor(member))));
        else if (which == L"Font") PublishFont(*styles, id, member);
        else PublishImage(*styles, id, member);
        return;
    }
}

}  // namespace Veko::LineKit
