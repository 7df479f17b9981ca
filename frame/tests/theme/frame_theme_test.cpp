// The frame theme: which entries are read, how missing ones fall back, the objects made from
// them, and what a reload changes.
#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "frame/theme/FrameTheme.h"
#include "platform/afx/afxgdi.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"
#include "ui/FakeTheme.h"

namespace {

using frametest::Handle;
using uitest::FakeThemeSvc;

// COLORREF keeps red in the lowest byte, so Frame is red 0x33, green 0x22, blue 0x11. Three
// different bytes per colour make a swap of red and blue visible.
constexpr COLORREF Frame = 0x112233;
constexpr COLORREF Back = 0x445566;
constexpr COLORREF Line = 0x778899;

// Writes the theme's text form with red first: Frame, 0x112233 as a COLORREF, becomes "0x332211".
std::wstring Hex(COLORREF color)
{
    return platform::FormatW(L"0x%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF PenColor(HPEN pen)
{
    // Zeroed first, so a null or deleted pen yields 0, which differs from the colours the tests
    // expect.
    LOGPEN info {};
    ::GetObjectW(pen, sizeof(info), &info);
    return info.lopnColor;
}

COLORREF BrushColor(HBRUSH brush)
{
    LOGBRUSH info {};
    ::GetObjectW(brush, sizeof(info), &info);
    return info.lbColor;
}

// The loaded theme is program-wide state, so it is reset on both sides of a test. The destructor's
// body runs before the members go, so the stage and fake theme still exist during the second
// reset.
class FrameThemeTest : public testing::Test {
protected:
    FrameThemeTest() { ResetFrameThemeForTesting(); }
    ~FrameThemeTest() override
    {
        ResetFrameThemeForTesting();
        // Back to 96 DPI, where the scale is 1, after the test that raises it.
        platform::headless::SetScreenDpi(96);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }

    // Takes raw text so that a test can also store a value that is no colour, such as "-1".
    // Setting a name again replaces its whole entry.
    void Color(const wchar_t* name, const std::wstring& value) { theme->items[L"Color"][name] = { { L"Color", value } }; }
    void Color(const wchar_t* name, COLORREF value) { Color(name, Hex(value)); }
    void Font(const wchar_t* name, const wchar_t* face, int size)
    {
        theme->items[L"Font"][name] = { { L"字体", face }, { L"大小", std::to_wstring(size) } };
    }

    // Must stay declared before theme, whose initializer adds the fake to this stage.
    frametest::ServiceStage stage;
    Handle<FakeThemeSvc> theme { stage.Add<FakeThemeSvc>() };
};

TEST_F(FrameThemeTest, WithoutAThemeEverythingIsZeroButTheObjectsAreMade)
{
    // The fixture still holds its handle to the fake; only the stage no longer offers it.
    stage.Remove(theme);
    LoadFrameTheme();
    EXPECT_TRUE(IsFrameThemeLoaded());
    // Running up to Count brings a newly added colour, and below a new pen, brush or font, under
    // the test without an edit.
    for (int i = 0; i < static_cast<int>(FrameColor::Count); ++i)
        EXPECT_EQ(GetFrameColor(static_cast<FrameColor>(i)), 0u) << i;
    EXPECT_EQ(GetFrameLogFont(FrameFont::Common).lfHeight, 0);
    for (int i = 0; i < static_cast<int>(FramePen::Count); ++i) EXPECT_TRUE(GetFramePen(static_cast<FramePen>(i))) << i;
    for (int i = 0; i < static_cast<int>(FrameBrush::Count); ++i)
        EXPECT_TRUE(GetFrameBrush(static_cast<FrameBrush>(i))) << i;
    for (int i = 0; i < static_cast<int>(FrameFont::Count); ++i) EXPECT_TRUE(GetFrameFont(static_cast<FrameFont>(i))) << i;
}

TEST_F(FrameThemeTest, MissingPanelBackgroundsTakeTheFrameBackgroundAlsoAfterAReload)
{
    Color(L"框架背景色", Frame);
    // A second, different background, to show that the panels fall back on the frame background
    // and not on this one.
    Color(L"背景色", Back);
    Color(L"导航栏背景色", 0x010203);
    LoadFrameTheme();
    EXPECT_EQ(GetFrameColor(FrameColor::ToolbarBackground), Frame);
    EXPECT_EQ(GetFrameColor(FrameColor::StatusBarBackground), Frame);
    EXPECT_EQ(GetFrameColor(FrameColor::FunctionTreeBackground), Frame);
    EXPECT_EQ(GetFrameColor(FrameColor::NavigationBarBackground), 0x010203u);
    EXPECT_EQ(BrushColor(GetFrameBrush(FrameBrush::ToolbarBackground)), Frame);

    // The next theme lacks the navigation colour as well, and has another frame background.
    theme->items[L"Color"].erase(L"导航栏背景色");
    Color(L"框架背景色", 0x0A0B0C);
    // The fallback has to be worked out again: a panel that kept its earlier filled-in colour
    // would still show 0x112233 instead of 0x0A0B0C.
    ReloadFrameTheme();
    for (const FrameColor panel : { FrameColor::ToolbarBackground, FrameColor::StatusBarBackground,
                                    FrameColor::NavigationBarBackground, FrameColor::FunctionTreeBackground })
        EXPECT_EQ(GetFrameColor(panel), 0x0A0B0Cu) << static_cast<int>(panel);
    EXPECT_EQ(BrushColor(GetFrameBrush(FrameBrush::StatusBarBackground)), 0x0A0B0Cu);
}

TEST_F(FrameThemeTest, AToolbarTopLineOfMinusOneIsDrawnInTheBackground)
{
    Color(L"背景色", Back);
    Color(L"工具栏顶部横线", L"-1");
    // Differs from Back, so a top line drawn in the separator's colour would be noticed.
    Color(L"分界线颜色", Line);
    LoadFrameTheme();
    EXPECT_EQ(GetFrameColor(FrameColor::ToolbarTopLine), Back);
    EXPECT_EQ(PenColor(GetFramePen(FramePen::ToolbarTopLine)), Back);
    EXPECT_EQ(PenColor(GetFramePen(FramePen::SeparatorLine)), Line);
}

TEST_F(FrameThemeTest, MissingNavigationFontsCopyTheTitleBarFontScaledOnce)
{
    // Set before the load, because heights are scaled as the theme is read: 144 / 96 is 1.5, so
    // 100 becomes 150 and 90 becomes 135.
    platform::headless::SetScreenDpi(144);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    Font(L"标题栏字体", L"Title", 100);
    Font(L"导航栏字体", L"Navigation", 90);
    LoadFrameTheme();
    const LOGFONTW& title = GetFrameLogFont(FrameFont::TitleBar);
    EXPECT_EQ(title.lfHeight, 150) << "scaled by the vertical factor";
    EXPECT_STREQ(title.lfFaceName, L"Title");
    EXPECT_EQ(GetFrameLogFont(FrameFont::NavigationBar).lfHeight, 135);
    const LOGFONTW& small = GetFrameLogFont(FrameFont::NavigationBarSmall);
    // The face and the height of 150 rule out a copy of the navigation font, which would be
    // "Navigation" at 135. A second scaling would give 225.
    EXPECT_STREQ(small.lfFaceName, L"Title");
    EXPECT_EQ(small.lfHeight, 150) << "a copy is not scaled again";
    LOGFONTW made {};
    ::GetObjectW(GetFrameFont(FrameFont::NavigationBarSmall)->m_hObject, sizeof(made), &made);
    EXPECT_EQ(made.lfHeight, 150);

    // Kept descriptions of a reload are not scaled again either.
    theme->items[L"Font"].erase(L"标题栏字体");
    // With its entry gone, the title font keeps its description from the first load: 150, neither
    // 0 nor 225.
    ReloadFrameTheme();
    EXPECT_EQ(GetFrameLogFont(FrameFont::TitleBar).lfHeight, 150);
}

TEST_F(FrameThemeTest, ASecondLoadChangesNothing)
{
    Color(L"文字颜色", Line);
    Font(L"通用汉字", L"Common", 90);
    LoadFrameTheme();
    const auto font = GetFrameFont(FrameFont::Common);
    const HBRUSH brush = GetFrameBrush(FrameBrush::Background);
    // Read after the first load, so any later lookup raises the count above it.
    const int asked = theme->calls;

    Color(L"文字颜色", Back);
    LoadFrameTheme();
    EXPECT_EQ(theme->calls, asked) << "nothing is looked up";
    EXPECT_EQ(GetFrameColor(FrameColor::Text), Line);
    EXPECT_EQ(GetFrameFont(FrameFont::Common), font);
    EXPECT_EQ(GetFrameBrush(FrameBrush::Background), brush);
}

TEST_F(FrameThemeTest, ReleaseDropsPensAndBrushesButKeepsFontsAndTheLoadedFlag)
{
    Color(L"框架背景色", Frame);
    Color(L"工具栏背景色", Back);
    LoadFrameTheme();
    const auto font = GetFrameFont(FrameFont::TitleBar);
    ReleaseFrameTheme();
    EXPECT_FALSE(GetFramePen(FramePen::SeparatorLine));
    EXPECT_FALSE(GetFrameBrush(FrameBrush::TitleBackground));
    // The theme did supply this colour as Back, yet it reads 0xFFFFFFFF after the release, while
    // the frame background below keeps its value.
    EXPECT_EQ(GetFrameColor(FrameColor::ToolbarBackground), 0xFFFFFFFFu);
    EXPECT_EQ(GetFrameColor(FrameColor::FrameBackground), Frame);
    EXPECT_EQ(GetFrameFont(FrameFont::TitleBar), font);
    EXPECT_TRUE(IsFrameThemeLoaded());
    LoadFrameTheme();
    EXPECT_FALSE(GetFramePen(FramePen::SeparatorLine)) << "still counts as loaded";
}

TEST_F(FrameThemeTest, AWindowKeepsItsFontOfThePreviousThemeUntilItLetsGo)
{
    Font(L"通用小汉字", L"Old", 80);
    LoadFrameTheme();
    std::shared_ptr<CFont> held = GetFrameFont(FrameFont::CommonSmall);
    const std::weak_ptr<CFont> watch = held;
    // Copied now, because the handle can't be reached through held once that is reset.
    const HGDIOBJ oldFont = held->m_hObject;

    // Same size as before, so the face name alone tells the old font from the new.
    Font(L"通用小汉字", L"New", 80);
    ReloadFrameTheme();
    // The old font is still held here, so its address can't have been reused and different
    // pointers do mean different fonts.
    EXPECT_NE(GetFrameFont(FrameFont::CommonSmall), held);
    LOGFONTW info {};
    ASSERT_GT(::GetObjectW(oldFont, sizeof(info), &info), 0) << "the held font is still a font";
    EXPECT_STREQ(info.lfFaceName, L"Old");
    held.reset();
    // Shows that the theme kept no share of the old font after the reload; held was the last.
    EXPECT_TRUE(watch.expired()) << "and goes once its last holder lets go";
    // GetObjectW returns 0 for a handle that is no longer an object. No font is made between the
    // reset and this call, so the handle value can't have been taken over by another.
    EXPECT_EQ(::GetObjectW(oldFont, sizeof(info), &info), 0);
}

}  // namespace
