#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FakeTheme.h"
#include "controls/LimitDlg.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/headless.h"
#include "platform/windlg.h"

namespace {

// The library measures the screen once: 120 DPI for every test here.
class Screen120 : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetScreenDpi(120);
    }
};
const auto* const g_screen = testing::AddGlobalTestEnvironment(new Screen120);

LOGFONTW FontOf(HWND hwnd)
{
    LOGFONTW font {};
    const HFONT handle(static_cast<std::uint32_t>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    EXPECT_TRUE(handle);
    GetObjectW(handle, sizeof(font), &font);
    return font;
}

const platform::DialogTemplate& Template()
{
    static platform::DialogTemplate t = [] {
        platform::DialogTemplate made(0, 80, 40, WS_POPUP);
        made.Control(10, L"Static", L"label", WS_CHILD | WS_VISIBLE, 5, 5, 40, 10)
            .Control(11, L"Edit", L"", WS_CHILD | WS_VISIBLE, 5, 20, 40, 12);
        return made;
    }();
    return t;
}

}  // namespace

TEST(UnifyFontDlg2, TheThemesCommonFontScaledGoesOnTheDialogAndEveryControl)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    stage.theme->items[L"Font"][L"通用文字字体"] = { { L"大小", L"-12" }, { L"字体", L"微软雅黑" }, { L"加粗", L"true" },
                                                 { L"斜体", L"true" } };
    CUnifyFontDlg2 dlg(0, nullptr);
    ASSERT_TRUE(dlg.CreateIndirect(&Template(), nullptr));
    for (HWND hwnd : { dlg.m_hWnd, dlg.GetDlgItem(10)->m_hWnd, dlg.GetDlgItem(11)->m_hWnd }) {
        const LOGFONTW font = FontOf(hwnd);
        EXPECT_EQ(font.lfHeight, -15) << "-12 at 1.25";
        EXPECT_EQ(font.lfWeight, 700);
        EXPECT_EQ(font.lfItalic, 0) << "never italic";
        EXPECT_EQ(std::wstring(font.lfFaceName), L"微软雅黑");
    }

    // A theme change brings the new font.
    stage.theme->items[L"Font"][L"通用文字字体"] = { { L"大小", L"-16" }, { L"字体", L"Arial" } };
    EXPECT_EQ(dlg.SendMessage(ThemeChangedMsg), 1);
    EXPECT_EQ(FontOf(dlg.GetDlgItem(11)->m_hWnd).lfHeight, -20);

    // Statics are coloured from the second theme store.
    CVKTCtrlConfig2::m_sclrPopDlgText = RGB(9, 8, 7);
    HDC dc = GetDC(dlg.GetDlgItem(10)->m_hWnd);
    const LRESULT brush = dlg.SendMessage(WM_CTLCOLORSTATIC, static_cast<WPARAM>(dc.value),
                                          static_cast<LPARAM>(dlg.GetDlgItem(10)->m_hWnd.value));
    EXPECT_EQ(brush, static_cast<LRESULT>(CVKTCtrlConfig2::m_hBrushBackGround.value));
    EXPECT_EQ(GetTextColor(dc), RGB(9, 8, 7));
    EXPECT_EQ(GetBkColor(dc), CVKTCtrlConfig2::m_sclrBackGround);
    ReleaseDC(dlg.GetDlgItem(10)->m_hWnd, dc);
    dlg.DestroyWindow();
}

TEST(UnifyFontDlg2, WithoutAThemeTheControlsKeepTheirFont)
{
    CUnifyFontDlg2 dlg(0, nullptr);
    ASSERT_TRUE(dlg.CreateIndirect(&Template(), nullptr));
    const LRESULT before = dlg.GetDlgItem(11)->SendMessage(WM_GETFONT);
    EXPECT_EQ(dlg.SendMessage(ThemeChangedMsg), 1);
    EXPECT_EQ(dlg.GetDlgItem(11)->SendMessage(WM_GETFONT), before);
    dlg.DestroyWindow();
}
