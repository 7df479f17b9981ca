// The drawing settings file: colour texts, the three lists, the built-ins that fill what the file
// left empty, the DPI scaling of font sizes and the "default" fallback of the look-ups, and the
// files and elements that are refused without harm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FreshTempPath.h"
#include "drawing/manager/DrawingSettings.h"
#include "drawing/manager/StyleTables.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"

namespace {

using namespace Veko::LineKit;
namespace fs = std::filesystem;

// A settings file of its own per test: the file cache serves a path read before.
class SettingsFile : public testing::Test {
protected:
    // Runs after a failed assertion as well. The error code overload keeps remove_all from
    // throwing, for instance when a test wrote no file and the folder was never made.
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        // The reader is set outside the fixture, so without this reset Dpi144 would still scale
        // the fonts of the tests that run later.
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }
    std::wstring Write(const std::string& text, const std::string& file = "dtcfg.json")
    {
        fs::create_directories(m_folder);
        const fs::path path = m_folder / file;
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of this
        // statement, so the file is complete before its path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return path.wstring();
    }
    // As the manager's start reads it.
    void Read(const std::string& text)
    {
        ReadDrawingSettings(Write(text), tables);
        // Has to follow the read: the built-ins go only into lists that are still empty, so adding
        // them first would mix them with the file's own entries.
        AddBuiltInStyles(tables);
    }

    fs::path m_folder { frametest::FreshTempPath("linekit_settings") };
    StyleTables tables;
};

// GDI+ returns the colour through an out parameter; GetValue packs it as 0xAARRGGBB, the form the
// tables below use. The handle must not be null.
DWORD PenColor(const PenHandle& pen)
{
    Gdiplus::Color color;
    pen->GetColor(&color);
    return color.GetValue();
}

DWORD BrushColor(const BrushHandle& brush)
{
    Gdiplus::Color color;
    brush->GetColor(&color);
    return color.GetValue();
}

// Stands in for the screen: 144 dots per inch is 1.5 times the usual 96. Returning true tells the
// caller that both values were read.
bool Dpi144(int& x, int& y)
{
    x = y = 144;
    return true;
}

TEST(StyleColor, ReadsPrefixedPairsAndIsNeverTransparent)
{
    // Eight digits are alpha, red, green, blue; six leave alpha at 255. In "0x8G00ff" the pairs
    // 8G, 00 and ff read as 08, 00 and FF, giving 0xFF0800FF. Ten digits use the first eight.
    const struct {
        const wchar_t* text;
        DWORD argb;
    } cases[] = {
        { L"0x80FF0000", 0x80FF0000 },  // half-transparent red
        { L"0xFF0000", 0xFFFF0000 },    // opaque red
        { L"FF0000", 0xFF000000 },      // no prefix: 0, made opaque black
        { L"0X11223344", 0x11223344 },
        { L"0x00FF0000", 0xFFFF0000 },  // alpha 00 made opaque
        { L"0x12345", 0xFF000000 },     // too short
        { L"", 0xFF000000 },
        { L"0x8G00ff", 0xFF0800FF },    // a pair reads the digits it starts with
        { L"0xZZ00FF00", 0xFF00FF00 },  // a pair that starts with none reads 0, then alpha 255
        { L"0xA0B0C0D0E0", 0xA0B0C0D0 },
    };
    for (const auto& c : cases) EXPECT_EQ(ParseStyleColor(c.text), c.argb) << platform::WideToUtf8(c.text);
}

TEST_F(SettingsFile, PensOnlyGetTheBuiltInBrushesAndFont)
{
    // BrushList and FontList are absent here, so these two lists alone are left for the built-ins.
    // LineStyle carries the GDI+ dash number, where 2 is a dotted line.
    Read(R"({"PenList": [{"Id": "a", "Color": "0xFF102030", "LineWidth": 3, "LineStyle": 2}]})");
    const PenHandle pen = tables.GetPen(L"a");
    ASSERT_TRUE(pen);
    EXPECT_EQ(PenColor(pen), 0xFF102030u);
    EXPECT_FLOAT_EQ(pen->GetWidth(), 3.0f);
    EXPECT_EQ(pen->GetDashStyle(), Gdiplus::DashStyleDot);
    // The file's pens only: "default" is not one of them.
    EXPECT_EQ(tables.GetPen(L"default"), nullptr);
    // "1" is the id of a built-in pen, so null here shows that one pen in the file keeps the whole
    // built-in pen set out.
    EXPECT_EQ(tables.GetPen(L"1"), nullptr);

    // Brush "2" keeps its alpha of 0xA0, so the built-in brushes are not forced to be opaque.
    const struct {
        const wchar_t* id;
        DWORD argb;
    } brushes[] = { { L"default", 0xFF000000 }, { L"1", 0xFF000000 }, { L"3", 0xFFF0F0F0 }, { L"2", 0xA000F5FF } };
    for (const auto& b : brushes) {
        const BrushHandle brush = tables.GetBrush(b.id);
        ASSERT_TRUE(brush) << platform::WideToUtf8(b.id);
        EXPECT_EQ(BrushColor(brush), b.argb) << platform::WideToUtf8(b.id);
    }
    const FontHandle font = tables.GetFont(L"1");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Family(), L"宋体");
    EXPECT_FLOAT_EQ(font->GetSize(), 10.0f);
    EXPECT_EQ(font->GetUnit(), Gdiplus::UnitPoint);
}

TEST_F(SettingsFile, AnEmptyPenListGetsTheFourBuiltInPens)
{
    // An empty list counts like an absent one, and each list is judged alone: the pens are filled
    // in while the single brush keeps the built-in brushes out.
    Read(R"({"PenList": [], "BrushList": [{"Id": "b", "Color": "0xFF0000FF"}]})");
    const struct {
        const wchar_t* id;
        DWORD argb;
        float width;
        Gdiplus::DashStyle dash;
    } pens[] = {
        { L"default", 0xFFFAFFF8, 1.0f, Gdiplus::DashStyleSolid },
        { L"1", 0xFFA8AAA8, 1.0f, Gdiplus::DashStyleSolid },
        { L"2", 0xFFF0F0F0, 2.0f, Gdiplus::DashStyleSolid },
        { L"3", 0xFFA8AAA8, 1.0f, Gdiplus::DashStyleDash },
    };
    for (const auto& p : pens) {
        const PenHandle pen = tables.GetPen(p.id);
        ASSERT_TRUE(pen) << platform::WideToUtf8(p.id);
        EXPECT_EQ(PenColor(pen), p.argb);
        EXPECT_FLOAT_EQ(pen->GetWidth(), p.width);
        EXPECT_EQ(pen->GetDashStyle(), p.dash);
    }
    // The file's brush only.
    EXPECT_EQ(BrushColor(tables.GetBrush(L"b")), 0xFF0000FFu);
    // "2" would be a built-in brush. With no "default" brush to fall back on either, the look-up
    // gives null.
    EXPECT_EQ(tables.GetBrush(L"2"), nullptr);
}

TEST_F(SettingsFile, OfTwoEqualIdsTheLaterWins)
{
    Read(R"({"PenList": [{"Id": "x", "Color": "0xFF000001"}, {"Id": "x", "Color": "0xFF000002"}]})");
    EXPECT_EQ(PenColor(tables.GetPen(L"x")), 0xFF000002u);
}

TEST_F(SettingsFile, FontSizesAreScaledByTheHorizontalDpiAndTruncated)
{
    // Set before the file is read, so that the size in it meets 144 dots per inch.
    Veko::Utility::SetScreenDpiReaderForTesting(&Dpi144);
    Read(R"({"FontList": [{"Id": "f", "Name": "Arial", "Size": 9, "Style": 1}]})");
    const FontHandle font = tables.GetFont(L"f");
    ASSERT_TRUE(font);
    // 9 * 144 / 96 = 13.5, which is cut to 13; rounding would give 14.
    EXPECT_FLOAT_EQ(font->GetSize(), 13.0f);
    EXPECT_EQ(font->GetStyle(), Gdiplus::FontStyleBold);
    EXPECT_EQ(font->Family(), L"Arial");
}

TEST_F(SettingsFile, LookUpsFallBackToDefaultAndWithoutFontsDefaultIsMissing)
{
    Read(R"({"PenList": [{"Id": "default", "Color": "0xFF0A0B0C"}]})");
    EXPECT_EQ(tables.GetPen(L"7"), tables.GetPen(L"default"));
    EXPECT_EQ(PenColor(tables.GetPen(L"7")), 0xFF0A0B0Cu);
    // The built-in font is "1" only.
    EXPECT_EQ(tables.GetFont(L"default"), nullptr);
    ASSERT_TRUE(tables.GetFont(L"1"));
    EXPECT_EQ(tables.GetFont(L"1")->Family(), L"宋体");
    // Neither the file nor the built-ins supply an image, and the look-up answers null.
    EXPECT_EQ(tables.GetImage(L"default"), nullptr);
}

TEST_F(SettingsFile, MissingMembersReadAsEmptyTextAndZero)
{
    Read(R"({"PenList": [{}], "FontList": [{"Id": "f"}]})");
    // Stored under the empty id, opaque black, width 0, solid.
    const PenHandle pen = tables.GetPen(L"");
    ASSERT_TRUE(pen);
    EXPECT_EQ(PenColor(pen), 0xFF000000u);
    EXPECT_FLOAT_EQ(pen->GetWidth(), 0.0f);
    // An entry under the empty id is no fallback: only the id "default" serves for unknown ids.
    EXPECT_EQ(tables.GetPen(L"nothing"), nullptr);
    ASSERT_TRUE(tables.GetFont(L"f"));
    // A font with nothing but an id still makes the list non-empty, so the built-in "1" is not
    // added.
    EXPECT_EQ(tables.GetFont(L"1"), nullptr);
}

// Each file or element is refused with a line on stderr; the good element beside it still
// counts and the built-ins fill what stays empty.
TEST_F(SettingsFile, BadFilesAndElementsAreSkippedAndTheBuiltInsFillTheRest)
{
    const std::string good = R"({"Id": "ok", "Color": "0xFF010203"})";
    // goodPenRead is true where the root and PenList are well formed, so only single elements are
    // refused and the good pen beside them must survive.
    const struct {
        const char* name;
        std::string text;
        bool goodPenRead;
    } cases[] = {
        { "empty file", "", false },
        { "not JSON", "{ PenList: [", false },
        { "array root", "[" + good + "]", false },
        { "list is an object", R"({"PenList": {"Id": "x"}})", false },
        { "element is a number", R"({"PenList": [5, )" + good + "]}", true },
        { "Id is a number", R"({"PenList": [{"Id": 5}, )" + good + "]}", true },
        { "Color is a number", R"({"PenList": [{"Id": "c", "Color": 255}, )" + good + "]}", true },
        { "LineWidth -1", R"({"PenList": [{"Id": "w", "LineWidth": -1}, )" + good + "]}", true },
        { "LineWidth 1e9", R"({"PenList": [{"Id": "w", "LineWidth": 1e9}, )" + good + "]}", true },
        { "LineWidth a text", R"({"PenList": [{"Id": "w", "LineWidth": "2"}, )" + good + "]}", true },
        { "LineStyle 9", R"({"PenList": [{"Id": "s", "LineStyle": 9}, )" + good + "]}", true },
        { "Size 10^6", R"({"PenList": [)" + good + R"(], "FontList": [{"Id": "big", "Size": 1000000}]})", true },
        { "font Name a number", R"({"PenList": [)" + good + R"(], "FontList": [{"Id": "n", "Name": 7}]})", true },
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StyleTables fresh;
        // gtest allows one stderr capture at a time, so nothing between this line and
        // GetCapturedStderr may leave the loop early.
        testing::internal::CaptureStderr();
        // The counter gives each case its own path, case1.json, case2.json and so on. With a
        // shared name the file cache could answer with an earlier case's text.
        ReadDrawingSettings(Write(c.text, "case" + std::to_string(++file) + ".json"), fresh);
        const std::string said = testing::internal::GetCapturedStderr();
        AddBuiltInStyles(fresh);
        // The ids of all cases are tried in each one. With the good pen read there is no
        // "default", so both sides are null; with the built-in pens both are the "default" pen.
        for (const wchar_t* refused : { L"x", L"c", L"w", L"s", L"big", L"n" }) {
            // Found only as the "default" fallback.
            EXPECT_EQ(fresh.GetPen(refused), fresh.GetPen(L"default")) << platform::WideToUtf8(refused);
            EXPECT_EQ(fresh.GetFont(refused), fresh.GetFont(L"default")) << platform::WideToUtf8(refused);
        }
        if (c.goodPenRead) {
            ASSERT_TRUE(fresh.GetPen(L"ok"));
            EXPECT_EQ(PenColor(fresh.GetPen(L"ok")), 0xFF010203u);
            EXPECT_NE(said.find("skipped"), std::string::npos) << said;
        } else {
            // Nothing of the file: the four built-in pens.
            ASSERT_TRUE(fresh.GetPen(L"3"));
            // The dash proves that this is pen "3" itself, since the "default" fallback would be
            // solid.
            EXPECT_EQ(fresh.GetPen(L"3")->GetDashStyle(), Gdiplus::DashStyleDash);
        }
        // No case holds a usable brush or font, so these two built-ins must be there each time.
        ASSERT_TRUE(fresh.GetBrush(L"default"));
        ASSERT_TRUE(fresh.GetFont(L"1"));
    }
}

TEST_F(SettingsFile, AMissingFileAddsNothingAndAFiveMegabyteFileIsRead)
{
    // Nothing was written, so even the folder is missing. The built-ins are not added here, which
    // leaves HasPens to show the bare result of the read.
    EXPECT_FALSE(ReadDrawingSettings((m_folder / "missing.json").wstring(), tables));
    EXPECT_FALSE(tables.HasPens());

    std::string big = R"({"PenList": [)";
    // The loop runs until the text reaches 5 * 1024 * 1024 = 5242880 bytes. Each element ends in a
    // comma, so the "last" one after the loop is needed to close the list as valid JSON.
    for (int i = 0; big.size() < 5 * 1024 * 1024; ++i)
        big += R"({"Id": "p)" + std::to_string(i) + R"(", "Color": "0xFF000001", "LineWidth": 1, "LineStyle": 0},)";
    big += R"({"Id": "last", "Color": "0xFF0000FE"}]})";
    StyleTables many;
    EXPECT_TRUE(ReadDrawingSettings(Write(big), many));
    ASSERT_TRUE(many.GetPen(L"last"));
    EXPECT_EQ(PenColor(many.GetPen(L"last")), 0xFF0000FEu);
    // There is no "default" pen in this file, so a non-null answer means "p0" itself was stored:
    // both the start and the end of the list were read.
    EXPECT_TRUE(many.GetPen(L"p0"));
}

}  // namespace
