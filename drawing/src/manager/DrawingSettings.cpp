/*
 * Reads pens, brushes, fonts and a script time limit from a JSON settings file and supplies
 * built-in styles where the file gave none. ReadDrawingSettings passes each list to ReadList,
 * which hands its objects to ReadPen, ReadBrush or ReadFont; these check the members and put the
 * finished object into the StyleTables. A bad element is reported on stderr and skipped, and its
 * neighbours still load. AddBuiltInStyles has to run after the file was read, because it fills
 * just the tables that are still empty.
 */
#include "drawing/manager/DrawingSettings.h"

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <memory>

#include "drawing/manager/StyleTables.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/DpiScale.h"

namespace Veko::LineKit {

namespace {

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Up to two hexadecimal digits at `at`; 0 when the first is not one.
DWORD ReadPair(const std::wstring& text, std::size_t at)
{
    const int high = at < text.size() ? HexDigit(text[at]) : -1;
    if (high < 0) return 0;
    const int low = at + 1 < text.size() ? HexDigit(text[at + 1]) : -1;
    // A single digit counts as the low one: "F" followed by another character gives 15, and "1F"
    // gives 31.
    return low < 0 ? DWORD(high) : DWORD(high * 16 + low);
}

void Skip(const char* list, unsigned index, const char* why)
{
    std::fprintf(stderr, "LineKit dtcfg.json: %s[%u] skipped: %s\n", list, index, why);
}

// A text member, empty when missing; false for another kind.
bool ReadText(const Json::Value& element, const wchar_t* name, std::wstring& text)
{
    const Json::Value& member = JsonGetMember(element, name);
    if (member.isNull()) {
        // Clears the text so that a value from an earlier call does not survive a missing member.
        text.clear();
        return true;
    }
    if (!member.isString()) return false;
    text = member.asString();
    return true;
}

// An integer member within [low, high], 0 when missing; false otherwise.
bool ReadInt(const Json::Value& element, const wchar_t* name, int low, int high, int& value)
{
    const Json::Value& member = JsonGetMember(element, name);
    if (member.isNull()) {
        value = 0;
        // Missing counts as 0 and must still fit the range, so a range that starts at 1 would make
        // the member mandatory.
        return low <= 0 && 0 <= high;
    }
    // Checked before asInt, which throws in JsonCpp for a value that does not convert.
    if (!member.isInt()) return false;
    value = member.asInt();
    return low <= value && value <= high;
}

// The list's elements that are objects, each handed to `read`, which answers why it refused one
// (null when it took it).
template <class Read>
void ReadList(const Json::Value& root, const wchar_t* name, const char* label, Read read)
{
    const Json::Value& list = JsonGetMember(root, name);
    // A list left out is normal and passes silently; one of another kind is reported.
    if (list.isNull()) return;
    if (!list.isArray()) {
        std::fprintf(stderr, "LineKit dtcfg.json: %s skipped: not an array\n", label);
        return;
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& element = list[i];
        if (!element.isObject()) {
            Skip(label, i, "not an object");
            continue;
        }
        // The callback returns a literal naming the reason, which is printed together with the
        // index so that the element can be found in the file.
        if (const char* why = read(element)) Skip(label, i, why);
    }
}

// The checks come before the pen is made, so a refused element leaves the tables as they were. The
// colour is text here, unlike the numeric Color in a drawing's parameters.
const char* ReadPen(const Json::Value& element, StyleTables& tables)
{
    std::wstring id, color;
    int width = 0, style = 0;
    if (!ReadText(element, L"Id", id)) return "Id is not a text";
    if (!ReadText(element, L"Color", color)) return "Color is not a text";
    if (!ReadInt(element, L"LineWidth", 0, MaxSettingsPenWidth, width)) return "LineWidth out of range";
    // The accepted numbers are GDI+ dash styles, 0 for solid up to 4 for dash-dot-dot, which makes
    // the cast below valid.
    if (!ReadInt(element, L"LineStyle", Gdiplus::DashStyleSolid, Gdiplus::DashStyleDashDotDot, style))
        return "LineStyle out of range";
    auto pen = std::make_shared<Gdiplus::Pen>(Gdiplus::Color(ParseStyleColor(color)), static_cast<Gdiplus::REAL>(width));
    pen->SetDashStyle(static_cast<Gdiplus::DashStyle>(style));
    tables.AddPen(id, std::move(pen));
    return nullptr;
}

const char* ReadBrush(const Json::Value& element, StyleTables& tables)
{
    std::wstring id, color;
    if (!ReadText(element, L"Id", id)) return "Id is not a text";
    if (!ReadText(element, L"Color", color)) return "Color is not a text";
    tables.AddBrush(id, std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(ParseStyleColor(color))));
    return nullptr;
}

const char* ReadFont(const Json::Value& element, StyleTables& tables)
{
    std::wstring id, name;
    int size = 0, style = 0;
    if (!ReadText(element, L"Id", id)) return "Id is not a text";
    if (!ReadText(element, L"Name", name)) return "Name is not a text";
    if (!ReadInt(element, L"Size", 0, MaxSettingsFontSize, size)) return "Size out of range";
    // 15 is the sum of the GDI+ flags for bold, italic, underline and strikeout, so each
    // combination fits.
    if (!ReadInt(element, L"Style", 0, 15, style)) return "Style out of range";
    // A family the system lacks is drawn in the text layer's sans-serif.
    tables.AddFont(id, std::make_shared<Gdiplus::Font>(name.c_str(), static_cast<Gdiplus::REAL>(ScaleFontSize(size)),
                                                       style, Gdiplus::UnitPoint));
    return nullptr;
}

PenHandle MakePen(DWORD argb, float width, Gdiplus::DashStyle dash)
{
    auto pen = std::make_shared<Gdiplus::Pen>(Gdiplus::Color(argb), width);
    pen->SetDashStyle(dash);
    return pen;
}

}  // namespace

std::wstring DrawingSettingsPath()
{
    return GetCfgFolder() + L"/LineKit/dtcfg.json";
}

// Turns "0xAARRGGBB" or "0xRRGGBB" into an ARGB number. "0x80FF0000" gives 0x80FF0000 and
// "0x102030" gives 0xFF102030. Text without the prefix, or too short, gives opaque black.
DWORD ParseStyleColor(const std::wstring& text)
{
    DWORD a = 0, r = 0, g = 0, b = 0;
    const bool prefixed = text.size() >= 8 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X');
    // Ten characters are the prefix and four pairs. With eight or nine the text is read as three
    // pairs, and a ninth character is ignored.
    if (prefixed && text.size() >= 10) {
        a = ReadPair(text, 2);
        r = ReadPair(text, 4);
        g = ReadPair(text, 6);
        b = ReadPair(text, 8);
    } else if (prefixed) {
        a = 255;
        r = ReadPair(text, 2);
        g = ReadPair(text, 4);
        b = ReadPair(text, 6);
    }
    // Never fully transparent.
    if (a == 0) a = 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Rounds towards zero: size 10 at a scale of 1.25 is 12.5 and becomes 12.
int ScaleFontSize(int size)
{
    return static_cast<int>(std::trunc(size * GetDpiScaleX()));
}

// False means that the file gave no object to read. True does not promise a style, since single
// elements or whole lists may have been skipped.
bool ReadDrawingSettings(const std::wstring& path, StyleTables& tables)
{
    const Json::Value root = Utility::ReadJsonFile(path, {});
    if (root.isNull()) return false;
    if (!root.isObject()) {
        std::fprintf(stderr, "LineKit %s: skipped: not an object\n", platform::WideToUtf8(path).c_str());
        return false;
    }
    ReadList(root, L"PenList", "PenList", [&](const Json::Value& e) { return ReadPen(e, tables); });
    ReadList(root, L"BrushList", "BrushList", [&](const Json::Value& e) { return ReadBrush(e, tables); });
    ReadList(root, L"FontList", "FontList", [&](const Json::Value& e) { return ReadFont(e, tables); });
    return true;
}

// Opens the file on its own, apart from the styles. A limit of 0 is accepted as written; a
// fraction, a negative number or one above INT32_MAX gives the default.
std::uint32_t ReadScriptTimeLimit(const std::wstring& path)
{
    const Json::Value root = Utility::ReadJsonFile(path, {});
    const Json::Value& limit = JsonGetMember(root, L"ScriptTimeLimitMs");
    if (!limit.isIntegral() || limit.asInt64() < 0 || limit.asInt64() > INT32_MAX) return DefaultScriptTimeLimitMs;
    return static_cast<std::uint32_t>(limit.asInt64());
}

// Each table is judged for itself: a file with one pen and no fonts keeps just its own pen but
// receives the built-in font. The ids "default", "1", "2" and "3" are then missing unless the file
// names them.
void AddBuiltInStyles(StyleTables& tables)
{
    if (!tables.HasPens()) {
        tables.AddPen(L"default", MakePen(0xFFFAFFF8, 1.0f, Gdiplus::DashStyleSolid));
        tables.AddPen(L"1", MakePen(0xFFA8AAA8, 1.0f, Gdiplus::DashStyleSolid));
        tables.AddPen(L"2", MakePen(0xFFF0F0F0, 2.0f, Gdiplus::DashStyleSolid));
        tables.AddPen(L"3", MakePen(0xFFA8AAA8, 1.0f, Gdiplus::DashStyleDash));
    }
    if (!tables.HasBrushes()) {
        tables.AddBrush(L"default", std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(0xFF000000)));
        tables.AddBrush(L"1", std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(0xFF000000)));
        tables.AddBrush(L"3", std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(0xFFF0F0F0)));
        tables.AddBrush(L"2", std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(0xA000F5FF)));
    }
    if (!tables.HasFonts())
        tables.AddFont(L"1", std::make_shared<Gdiplus::Font>(L"宋体", static_cast<Gdiplus::REAL>(ScaleFontSize(10)),
                                                             Gdiplus::FontStyleRegular, Gdiplus::UnitPoint));
}

}  // namespace Veko::LineKit
