// The theme values of the component's windows against a theme service that answers from
// tables: colours with the main-contract fallbacks and their reset, font descriptions scaled
// for the screen with the report-tab copy, the shared fonts kept across a theme change, the
// selected-row font, the brushes, pens and page pictures, and a missing theme service.
#include <cstring>

#include "platform/format.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "support/ZRFuncStage.h"
#include "ui/FakeTheme.h"

namespace quotethemetest {

using zrfunctest::Handle;
namespace z = zrfunc;

// The theme values and the option cache are shared by the whole process, so both are reset around
// each test. The option cache matters here because the selected row's font depends on its
// enlargement, step and height limit.
class QuoteThemeStage : public zrfunctest::ZRFuncStage {
protected:
    explicit QuoteThemeStage(int dpi = 96) : ZRFuncStage(dpi)
    {
        // Measure the screen afresh at this stage's DPI.
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        z::ResetThemeValuesForTesting();
        z::ResetQuoteOptionsForTesting();
    }
    ~QuoteThemeStage() override
    {
        z::ResetThemeValuesForTesting();
        z::ResetQuoteOptionsForTesting();
        // Puts the screen back to 96 before the reader is cleared, so that a later stage does not
        // inherit the 144 of a scaled test.
        platform::headless::SetScreenDpi(96);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }

    // A COLORREF keeps red in its lowest byte while the theme's text puts red first. 0x010203 has
    // red 3, green 2 and blue 1 and is stored as "0x030201"; a test that reads back 0x010203 thus
    // also checks that the bytes are swapped.
    void Colour(const std::wstring& name, COLORREF colour)
    {
        theme->items[L"Color"][name] = { { L"Color", platform::FormatW(L"0x%02X%02X%02X", GetRValue(colour),
                                                                     GetGValue(colour), GetBValue(colour)) } };
    }
    void Font(const std::wstring& name, int size, const std::wstring& face)
    {
        theme->items[L"Font"][name] = { { L"大小", std::to_wstring(size) }, { L"字体", face } };
    }
    // The theme change as the notifier runs it.
    static void Reload()
    {
        // The release frees brushes and pens and sets the two main-contract colours back to
        // NoColour, so their fallbacks are worked out again. The flag then has to be cleared,
        // because a load returns at once while it is set.
        z::ReleaseThemeObjects();
        z::QuoteTheme.loaded = false;
        z::LoadThemeValues();
    }

    Handle<uitest::FakeThemeSvc> theme { stage.Add<uitest::FakeThemeSvc>() };
    z::QuoteThemeValues& t { z::QuoteTheme };
};

// A null or invalid font records a failure and returns a zeroed description. The function returns
// a value, so the check has to be an EXPECT: an ASSERT works only in void functions.
LOGFONTW FontOf(HFONT font)
{
    LOGFONTW described {};
    EXPECT_EQ(GetObjectW(font, sizeof described, &described), static_cast<int>(sizeof described));
    return described;
}

// Compares every byte, including the characters after the end of the face name. Equality therefore
// means that the whole structure was copied, not merely that the visible fields agree.
bool SameFont(const LOGFONTW& a, const LOGFONTW& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

using QuoteTheme = QuoteThemeStage;

TEST_F(QuoteTheme, ColoursAreReadByNameAndAMissingNameKeepsItsValue)
{
    Colour(L"表头背景色", 0x010203);
    Colour(L"T型报价表格单元格跌停背景颜色", 0x040506);
    Colour(L"背景色", 0x070809);
    Colour(L"十字光标颜色", 0x0A0B0C);
    Colour(L"桌面页签按钮边框色", 0x0D0E0F);
    z::LoadThemeValues();
    EXPECT_EQ(t.headerBackground, 0x010203u);
    EXPECT_EQ(t.tQuoteLimitDownBackground, 0x040506u);
    EXPECT_EQ(t.background, 0x070809u);
    EXPECT_EQ(t.crossHair, 0x0A0B0Cu);
    EXPECT_EQ(t.desktopTabButtonBorder, 0x0D0E0Fu);
    EXPECT_EQ(t.grid, 0u) << "black before any read";

    // A loaded set is not read again until the flag is cleared.
    Colour(L"背景色", 0x111111);
    z::LoadThemeValues();
    EXPECT_EQ(t.background, 0x070809u);

    // A missing name leaves the variable untouched, so the background keeps the colour of the
    // previous theme and does not turn black.
    theme->items[L"Color"].erase(L"背景色");
    Colour(L"表头背景色", 0x222222);
    Reload();
    EXPECT_EQ(t.background, 0x070809u) << "a name the theme lacks keeps what it held";
    EXPECT_EQ(t.headerBackground, 0x222222u);
}

TEST_F(QuoteTheme, MainContractColoursFallBackAgainAfterEveryRelease)
{
    // NoColour marks a colour as not set, which keeps it apart from black, a real colour with the
    // value 0.
    EXPECT_EQ(t.mainContractText, z::NoColour);
    EXPECT_EQ(t.secondMainContractText, z::NoColour);
    Colour(L"价格涨颜色", 0x0000FF);
    Colour(L"价格平颜色", 0x808080);
    z::LoadThemeValues();
    EXPECT_EQ(t.mainContractText, 0x0000FFu);
    EXPECT_EQ(t.secondMainContractText, 0x808080u);

    Colour(L"主力文字颜色", 0x00FFFF);
    Colour(L"次主力文字颜色", 0xFFFF00);
    Reload();
    EXPECT_EQ(t.mainContractText, 0x00FFFFu);
    EXPECT_EQ(t.secondMainContractText, 0xFFFF00u);

    // Without the reset in the release, the rule that a missing name keeps its value would hold on
    // to 0x00FFFF from the previous theme. With it, the fallbacks apply again: the rising-price
    // colour for the main contract and the flat-price colour for the second.
    theme->items[L"Color"].erase(L"主力文字颜色");
    theme->items[L"Color"].erase(L"次主力文字颜色");
    Reload();
    EXPECT_EQ(t.mainContractText, 0x0000FFu);
    EXPECT_EQ(t.secondMainContractText, 0x808080u);

    z::ReleaseThemeObjects();
    EXPECT_EQ(t.mainContractText, z::NoColour);
    EXPECT_EQ(t.secondMainContractText, z::NoColour);
}

TEST_F(QuoteTheme, BrushesAndPensComeFromTheirColoursAndGoOnRelease)
{
    Colour(L"背景色", 0x102030);
    Colour(L"期权分析图平衡色", 0x405060);
    Colour(L"分界线颜色", 0x708090);
    Colour(L"期权分析图轮廓线色", 0xA0B0C0);
    Colour(L"期权分析图虚线色", 0xD0E0F0);
    z::LoadThemeValues();

    auto brushColour = [](HBRUSH brush) {
        LOGBRUSH described {};
        EXPECT_EQ(GetObjectW(brush, sizeof described, &described), static_cast<int>(sizeof described));
        return described.lbColor;
    };
    // White and black are fixed and need no entry in the theme; the other brushes take their
    // colours from it.
    EXPECT_EQ(brushColour(t.whiteBrush), 0xFFFFFFu);
    EXPECT_EQ(brushColour(t.blackBrush), 0u);
    EXPECT_EQ(brushColour(t.backgroundBrush), 0x102030u);
    EXPECT_EQ(brushColour(t.optionGraphBalanceBrush), 0x405060u);
    EXPECT_EQ(brushColour(t.dividerBrush), 0x708090u);

    struct PenCase {
        HPEN pen;
        UINT style;
        LONG width;
        COLORREF colour;
    };
    // The outline pen is two wide. The dotted one is kept at one because GDI draws the PS_DOT
    // style only at that width.
    const PenCase pens[] = {
        { t.dividerPen, PS_SOLID, 1, 0x708090 },
        { t.optionGraphOutlinePen, PS_SOLID, 2, 0xA0B0C0 },
        { t.optionGraphDottedPen, PS_DOT, 1, 0xD0E0F0 },
    };
    for (const PenCase& c : pens) {
        LOGPEN described {};
        ASSERT_EQ(GetObjectW(c.pen, sizeof described, &described), static_cast<int>(sizeof described));
        EXPECT_EQ(described.lopnStyle, c.style);
        EXPECT_EQ(described.lopnWidth.x, c.width);
        EXPECT_EQ(described.lopnColor, c.colour);
    }

    const HFONT number = t.numberFont;
    // The release also sets the handles to null, so nothing is left pointing at a deleted object
    // and the next load can make new ones.
    z::ReleaseThemeObjects();
    for (const HBRUSH brush : { t.whiteBrush, t.backgroundBrush, t.selectedRowBrush, t.optionGraphBalanceBrush })
        EXPECT_EQ(brush, nullptr);
    for (const HPEN pen : { t.dividerPen, t.separatorPen, t.selectedRowFramePen, t.crossHairPen, t.optionGraphOutlinePen,
                            t.optionGraphSolidPen, t.optionGraphDottedPen })
        EXPECT_EQ(pen, nullptr);
    EXPECT_EQ(t.numberFont, number) << "fonts are not released";
}

TEST_F(QuoteTheme, PagePicturesAreTheThemesOrNull)
{
    // A picture is found in two steps: the page name gives a file name, and the file name gives
    // the bitmap. Last page and page back get no entry and stay null.
    theme->skins[L"框架图片资源"][L"首页"] = L"first.png";
    theme->skins[L"框架图片资源"][L"后翻"] = L"next.png";
    theme->bitmaps[L"first.png"] = std::make_unique<Gdiplus::Bitmap>(2, 2);
    theme->bitmaps[L"next.png"] = std::make_unique<Gdiplus::Bitmap>(2, 2);
    z::LoadThemeValues();
    // The pointer is the very one the theme service owns. It is borrowed, so the theme values must
    // not delete it.
    EXPECT_EQ(t.firstPageImage, theme->bitmaps[L"first.png"].get());
    EXPECT_EQ(t.pageForwardImage, theme->bitmaps[L"next.png"].get());
    EXPECT_EQ(t.lastPageImage, nullptr);
    EXPECT_EQ(t.pageBackImage, nullptr);

    // Pictures do not follow the rule for colours: a name that is gone clears the pointer, where a
    // colour would keep its old value.
    theme->skins.clear();
    Reload();
    EXPECT_EQ(t.firstPageImage, nullptr) << "a theme without the picture has none";
}

TEST_F(QuoteTheme, ASwitchKeepsTheSharedFontsButTheirDescriptionsCarryTheNewTheme)
{
    Font(L"通用汉字", -12, L"Old Face");
    Font(L"通用数字", -13, L"Old Digits");
    z::LoadThemeValues();
    const HFONT common = t.commonFont;
    const HFONT underlined = t.underlinedNumberFont;
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(FontOf(underlined).lfUnderline, 1);
    EXPECT_STREQ(FontOf(underlined).lfFaceName, L"Old Digits");

    Font(L"通用汉字", -14, L"New Face");
    Font(L"通用数字", -15, L"New Digits");
    Reload();
    // Whoever holds the shared handle can go on using it after a theme change, but it still draws
    // with the old face. The description beside it already says New Face at -14, so a font made
    // from it differs from the shared one.
    EXPECT_EQ(t.commonFont, common);
    EXPECT_EQ(t.underlinedNumberFont, underlined);
    EXPECT_STREQ(FontOf(t.commonFont).lfFaceName, L"Old Face");
    EXPECT_STREQ(t.commonFontDesc.lfFaceName, L"New Face");
    EXPECT_EQ(t.commonFontDesc.lfHeight, -14);
    // The selected row's font is made again on every load: without enlargement it is the number font.
    EXPECT_STREQ(FontOf(t.selectedRowFont).lfFaceName, L"New Digits");
}

TEST_F(QuoteTheme, TheSelectedRowFont)
{
    Font(L"通用数字", -13, L"Digits");
    Font(L"报表选中行字体", 12, L"Selected");
    // The reset leaves the enlargement at 0, so the theme's own selected-row font is passed over
    // and the number font is used.
    z::LoadThemeValues();
    EXPECT_TRUE(SameFont(t.selectedRowFontDesc, t.numberFontDesc)) << "not enlarged: the number font";
    EXPECT_STREQ(FontOf(t.selectedRowFont).lfFaceName, L"Digits");

    struct Case {
        int enlarge, step, maxHeight, size, expected;
    };
    // The height grows by enlargement times step, away from zero: 12 + 2 × 2 = 16, and -12 - 1 × 3
    // = -15. The limit caps the step and not the result, so a step of 60 becomes 50 and 12 + 2 ×
    // 50 = 112.
    const Case cases[] = {
        { 2, 2, 50, 12, 16 },
        { 2, 60, 50, 12, 112 },  // the step is held to the largest height
        { 1, 3, 50, -12, -15 },  // a pixel height grows in magnitude
        { 2, 60, 50, -12, -112 },
    };
    for (const Case& c : cases) {
        z::SelectedRowEnlarge = c.enlarge;
        z::FontZoomStep = c.step;
        z::FontMaxHeight = c.maxHeight;
        Font(L"报表选中行字体", c.size, L"Selected");
        const HFONT before = t.selectedRowFont;
        z::BuildSelectedRowFont();
        EXPECT_EQ(t.selectedRowFontDesc.lfHeight, c.expected) << c.size << " step " << c.step;
        EXPECT_STREQ(t.selectedRowFontDesc.lfFaceName, L"Selected");
        EXPECT_NE(t.selectedRowFont, before);
        EXPECT_EQ(FontOf(t.selectedRowFont).lfHeight, c.expected);
    }

    // Without the theme's item the description stays as it was.
    theme->items[L"Font"].erase(L"报表选中行字体");
    z::BuildSelectedRowFont();
    // The description stays at -112 from the last case. Enlarging the kept value once more would
    // have given -212.
    EXPECT_EQ(t.selectedRowFontDesc.lfHeight, -112);
    EXPECT_NE(t.selectedRowFont, nullptr);
}

// The default is returned in three cases: a name the theme lacks, an empty name, and no theme
// service.
TEST_F(QuoteTheme, ColourOrDefault)
{
    Colour(L"有", 0x123456);
    EXPECT_EQ(z::GetThemeColorOr(L"有", 7), 0x123456u);
    EXPECT_EQ(z::GetThemeColorOr(L"无", 7), 7u);
    EXPECT_EQ(z::GetThemeColorOr(L"", 8), 8u);
    stage.Remove(theme);
    EXPECT_EQ(z::GetThemeColorOr(L"有", 9), 9u);
}

TEST_F(QuoteTheme, WithoutTheThemeServiceTheObjectsAreStillMade)
{
    stage.Remove(theme);
    // The enlargement is switched on so that the path which asks the theme for the selected-row
    // font also runs without a service.
    z::SelectedRowEnlarge = 2;
    z::FontZoomStep = 2;
    z::FontMaxHeight = 50;
    z::LoadThemeValues();
    EXPECT_EQ(t.background, 0u);
    // The fallback to the price colours does not take place without a theme, so the mark stays and
    // is not replaced by black.
    EXPECT_EQ(t.mainContractText, z::NoColour);
    const LOGFONTW zero {};
    for (const LOGFONTW* font : { &t.headerFontDesc, &t.commonFontDesc, &t.numberFontDesc, &t.selectedRowFontDesc,
                                  &t.reportTabFontDesc })
        EXPECT_TRUE(SameFont(*font, zero));
    EXPECT_EQ(t.firstPageImage, nullptr);
    EXPECT_NE(t.backgroundBrush, nullptr);
    EXPECT_NE(t.whiteBrush, nullptr);
    EXPECT_NE(t.dividerPen, nullptr);
    EXPECT_NE(t.optionGraphDottedPen, nullptr);
    // Even an all-zero description gives a font, so drawing code finds usable handles without a
    // theme.
    EXPECT_NE(t.selectedRowFont, nullptr);
}

// Font heights at two screens.
class QuoteThemeAtDpi : public QuoteThemeStage, public testing::WithParamInterface<int> {
protected:
    // The DPI goes to the base constructor because the screen has to be set before any height is
    // scaled.
    QuoteThemeAtDpi() : QuoteThemeStage(GetParam()) {}
};

TEST_P(QuoteThemeAtDpi, HeightsAreScaledOnceAndTheReportTabsCopyTheSmallFont)
{
    // 144 is one and a half times 96, so -12 becomes -18. At 96 the height stays as the theme
    // gives it.
    const int expected = GetParam() == 144 ? -18 : -12;
    Font(L"通用小汉字", -12, L"Small");
    Font(L"表头字体", -12, L"Header");
    z::LoadThemeValues();
    EXPECT_EQ(t.headerFontDesc.lfHeight, expected);
    EXPECT_EQ(t.smallFontDesc.lfHeight, expected);
    EXPECT_TRUE(SameFont(t.reportTabFontDesc, t.smallFontDesc)) << "an exact copy, not scaled again";
    EXPECT_EQ(FontOf(t.reportTabFont).lfHeight, expected);

    // Loads that find the name missing do not scale the kept description again.
    theme->items[L"Font"].erase(L"表头字体");
    // Two reloads make repeated scaling visible: at 144 the kept -18 would grow to -27 on the
    // first and grow again on the second.
    Reload();
    Reload();
    EXPECT_EQ(t.headerFontDesc.lfHeight, expected);

    // Once the theme has its own report-tab font, it replaces the copy and is scaled by itself:
    // -10 becomes -15 at 144.
    Font(L"报表页签字体", -10, L"Tabs");
    Reload();
    EXPECT_STREQ(t.reportTabFontDesc.lfFaceName, L"Tabs");
    EXPECT_EQ(t.reportTabFontDesc.lfHeight, GetParam() == 144 ? -15 : -10);
}

INSTANTIATE_TEST_SUITE_P(Screens, QuoteThemeAtDpi, testing::Values(96, 144));

}  // namespace quotethemetest
