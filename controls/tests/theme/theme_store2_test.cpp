/*
 * Walks the second theme store, CVKTCtrlConfig2, through its life on a 144 DPI screen: defaults,
 * Load, ReloadColor and Free. The store's values are static, so the steps build on each other and
 * their order matters. A fake theme held by the stage supplies the entries and must be filled
 * before Load reads them. A separate test builds a chain of three windows and checks which of them
 * GetUIVersion asks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FakeTheme.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

// The library measures the screen once: 144 DPI for every test here.
class HighDpiScreen : public testing::Environment {
public:
    // Google Test runs this before the first test body, so the DPI is set before a test makes the
    // library measure the screen.
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetScreenDpi(144);
    }
};
// The initialiser registers the environment before main starts the tests. Google Test takes
// ownership of the object, so it is not deleted here.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HighDpiScreen);

LOGFONTW FontOf(HFONT font)
{
    LOGFONTW description {};
    // GetObjectW answers 0 for a handle it cannot describe; the check then fails and the
    // zero-filled description is returned.
    EXPECT_NE(GetObjectW(font, sizeof(description), &description), 0);
    return description;
}

COLORREF BrushColor(HBRUSH brush)
{
    LOGBRUSH description {};
    EXPECT_NE(GetObjectW(brush, sizeof(description), &description), 0);
    return description.lbColor;
}

}  // namespace

// Load runs once per process (a second one would scale the sizes again): one test walks it.
TEST(ThemeStore2, LoadsColoursBrushesFontsImagesAndScaledSizesFromTheTheme)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    auto& theme = *stage.theme;
    // The text is read as red, green, blue: 0x102030 becomes RGB(0x10, 0x20, 0x30), although a
    // COLORREF keeps red in its lowest byte.
    theme.items[L"Color"][L"交易区域背景颜色"] = { { L"Color", L"0x102030" } };
    theme.items[L"Color"][L"树型控件边框颜色"] = { { L"Color", L"0x0000FF" } };
    theme.items[L"Color"][L"策略交易报表行字体颜色"] = { { L"Color", L"0x00FF00" } };
    theme.items[L"Font"][L"交易缺省粗体"] = { { L"大小", L"-12" }, { L"字体", L"宋体" }, { L"加粗", L"true" } };
    theme.items[L"Font"][L"交易报表内容文字字体"] = { { L"大小", L"-14" }, { L"字体", L"Arial" } };
    theme.skins[L"控件公共"][L"小复选按钮"] = L"common\\check.png";
    theme.bitmaps[L"common\\check.png"] = std::make_unique<Gdiplus::Bitmap>(96, 12);

    using C = CVKTCtrlConfig2;
    // The defaults have to be checked before Load, which overwrites the first of them.
    EXPECT_EQ(C::m_sclrBackGround, RGB(255, 255, 255));
    EXPECT_EQ(C::m_sclrStaticBkColor, RGB(255, 255, 255));
    EXPECT_EQ(C::m_rgbBorderColor, RGB(184, 197, 205));
    C::Load();

    EXPECT_EQ(C::m_sclrBackGround, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(C::m_sclrBorder2, RGB(0, 0, 255));
    EXPECT_EQ(C::m_sclrText, RGB(0, 0, 0)) << "a colour the theme lacks keeps its value";
    EXPECT_EQ(C::m_sclrStaticBkColor, RGB(255, 255, 255));
    EXPECT_EQ(BrushColor(C::m_hBrushBackGround), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(BrushColor(C::m_hBrushBorder), RGB(0, 0, 255));
    EXPECT_EQ(BrushColor(C::m_hBrushEditBack), RGB(0, 0, 0));

    // No description read before the first font: it starts from a zero-filled one.
    ASSERT_TRUE(C::m_hFontDefault);
    EXPECT_EQ(FontOf(C::m_hFontDefault).lfHeight, 0);
    const LOGFONTW bold = FontOf(C::m_hFontDefaultBold);
    EXPECT_EQ(bold.lfHeight, -18) << "-12 at 1.5 times the vertical factor";
    EXPECT_EQ(bold.lfWeight, 700);
    EXPECT_EQ(std::wstring(bold.lfFaceName), L"宋体");
    // Fonts the theme lacks are made from the description read last, scaled once.
    for (HFONT reused : { C::m_hFontPopupDlg, C::m_hFontTradeBtnText, C::m_hFontFiveRangeNumberZoom }) {
        const LOGFONTW description = FontOf(reused);
        // A second scaling would have made this -27.
        EXPECT_EQ(description.lfHeight, -18);
        EXPECT_EQ(std::wstring(description.lfFaceName), L"宋体");
    }
    // -14 * 1.5 = -21.
    EXPECT_EQ(FontOf(C::m_hFontTradeReportContentText).lfHeight, -21);
    EXPECT_EQ(std::wstring(FontOf(C::m_hFontTradeReportContentText).lfFaceName), L"Arial");

    // The store holds a plain pointer to the bitmap that the fake theme owns, so the stage must
    // outlive its use. Skins without an entry stay null.
    EXPECT_EQ(C::m_simgCheck, theme.bitmaps[L"common\\check.png"].get());
    EXPECT_EQ(C::m_simgRadio, nullptr);
    EXPECT_EQ(C::m_simgCheckEx, nullptr);

    // At the factor 144 / 96 = 1.5 these come from 14, 12 and 16.
    EXPECT_EQ(C::m_sizeRadio, CSize(21, 21));
    EXPECT_EQ(C::m_sizeCheck, CSize(18, 18));
    EXPECT_EQ(C::m_sizeCheckEx, CSize(24, 24));

    // ReloadColor refreshes the two strategy-report colours and nothing else.
    theme.items[L"Color"][L"交易区域背景颜色"] = { { L"Color", L"0xFFFFFF" } };
    theme.items[L"Color"][L"策略交易报表行横向分割线颜色"] = { { L"Color", L"0x0000FF" } };
    C::ReloadColor();
    EXPECT_EQ(C::m_sclrListRowText_s, RGB(0, 255, 0));
    EXPECT_EQ(C::m_sclrListRowSplit_s, RGB(0, 0, 255));
    // The theme now says white, but the background keeps the value from Load.
    EXPECT_EQ(C::m_sclrBackGround, RGB(0x10, 0x20, 0x30));

    // Free clears the font and brush handles, which is why a second call finds nothing to do.
    C::Free();
    EXPECT_FALSE(C::m_hFontDefault);
    EXPECT_FALSE(C::m_hFontTradeReportContentText);
    EXPECT_FALSE(C::m_hBrushBackGround);
    EXPECT_EQ(C::m_sclrBackGround, RGB(0x10, 0x20, 0x30)) << "colours stay";
    EXPECT_EQ(C::m_sizeCheck, CSize(18, 18)) << "sizes stay";
    C::Free();  // nothing left to free
}

TEST(ThemeStore2, TheInterfaceGenerationComesFromTheAncestorsNeverTheWindowItself)
{
    struct Answering : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // The answer is set by the test; 0 counts as no answer, and other messages take the
            // normal path.
            if (message == UiVersionQueryMsg) return answer;
            return CWnd::WindowProc(message, wParam, lParam);
        }
        LRESULT answer { 0 };
    };
    Answering top, middle;
    ASSERT_TRUE(top.CreateEx(0, AfxDefaultWndClass(), L"top", WS_POPUP, 0, 0, 200, 200, HWND(), HMENU()));
    ASSERT_TRUE(middle.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD, 0, 0, 100, 100, top.m_hWnd, HMENU()));
    CWnd leaf;
    ASSERT_TRUE(leaf.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD, 0, 0, 10, 10, middle.m_hWnd, HMENU()));

    // Both ancestors answer 0, so the walk runs past the top and ends with 0.
    EXPECT_EQ(CVKTCtrlConfig2::GetUIVersion(leaf), 0u);
    top.answer = 1;
    EXPECT_EQ(CVKTCtrlConfig2::GetUIVersion(leaf), 1u) << "the grandparent answers";
    EXPECT_EQ(CVKTCtrlConfig2::GetUIVersion(top), 0u) << "a top-level window is never asked";
    middle.answer = 7;
    top.answer = 0;
    // The parent's 7 comes back as 1: a nonzero answer only says yes, and its value is not passed
    // on.
    EXPECT_EQ(CVKTCtrlConfig2::GetUIVersion(leaf), 1u);
    // The middle window would answer 7 itself, but only its parent is asked, and that one now
    // answers 0.
    EXPECT_EQ(CVKTCtrlConfig2::GetUIVersion(middle), 0u);
    EXPECT_EQ(CVKTCtrlConfig2::GetUIVersion(HWND()), 0u);
    // Destroying the top window takes its child windows with it.
    top.DestroyWindow();
}
