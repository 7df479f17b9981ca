// The first-generation caption dialog at 96 DPI: the title strip and close button, the drawn
// frame, the caption drag through the platform's move loop, the control colours, the
// generation query, the child style and a theme without entries.
#include "caption_fixture.h"
#include "controls/CustomCaptionDlg.h"
#include "controls/VKTCtrlConfig2.h"
#include "dialog_fixture.h"
#include "platform/winuser_controls.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace caption_dlg_test {

using namespace captiontest;

namespace {

using CaptionProbe = Probe<CCustomCaptionDlg>;

class CaptionDlgTest : public testing::Test {
protected:
    void Open(CaptionProbe& dlg, DWORD style = WS_POPUP, CWnd* parent = nullptr)
    {
        ASSERT_TRUE(dlg.CreateIndirect(&CaptionTemplate(style), parent));
        dlg.SetWindowText(L"标题文字");
        if (!(style & WS_CHILD)) dlg.SetWindowPos(nullptr, 100, 100, 300, 200, SWP_NOZORDER | SWP_SHOWWINDOW);
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        if (::GetCapture()) ::ReleaseCapture();
        hl::PumpUntilIdle();
    }
    ThemeStage theme;
};

}  // namespace

TEST_F(CaptionDlgTest, TheStripTheCloseButtonAndTheFrameAreDrawnFromTheTheme)
{
    CaptionProbe dlg(0, nullptr);
    Open(dlg);
    EXPECT_EQ(dlg.GetTitleRect(), (RECT { 1, 1, 299, 25 }));
    EXPECT_EQ(WindowRectIn(dlg, dlg.m_btnClose), (RECT { 275, 1, 299, 25 }));
    EXPECT_EQ(dlg.m_btnClose.GetDlgCtrlID(), 8);

    EXPECT_EQ(At(dlg, 0, 100), Border);
    EXPECT_EQ(At(dlg, 299, 0), Border);
    EXPECT_EQ(At(dlg, 150, 199), Border);
    EXPECT_EQ(At(dlg, 150, 3), TitleBack);
    EXPECT_EQ(At(dlg, 150, 26), Back);
    EXPECT_EQ(At(dlg, 287, 13), RGB(200, 60, 60)) << "the close button's normal frame";

    // The text starts round(6 f) in from the strip's left edge, in the fixed grey.
    const platform::PixelBuffer shot = hl::CaptureWindow(dlg);
    int first = -1;
    bool grey = false;
    for (int x = 1; x < 150 && first < 0; ++x)
        for (int y = 1; y < 25; ++y) {
            const COLORREF c = Rgb(shot.at(x, y));
            if (c == TitleBack) continue;
            first = x;
            break;
        }
    for (int x = 1; x < 150; ++x)
        for (int y = 1; y < 25; ++y) grey |= Rgb(shot.at(x, y)) == RGB(67, 67, 67);
    EXPECT_GE(first, 7);
    EXPECT_LE(first, 8);
    EXPECT_TRUE(grey);
    dlg.DestroyWindow();
}

TEST_F(CaptionDlgTest, ControlsInsideAskTheGenerationAndGetOne)
{
    CaptionProbe dlg(0, nullptr);
    Open(dlg);
    EXPECT_EQ(dlg.SendMessage(UiVersionQueryMsg), 1);
    EXPECT_EQ(CVKTCtrlConfig2::GetUIVersion(::GetDlgItem(dlg, 101)), 1u);
    EXPECT_EQ(CVKTCtrlConfig2::GetUIVersion(dlg.m_btnClose), 1u);
    dlg.DestroyWindow();
}

TEST_F(CaptionDlgTest, ControlColoursComeFromTheThemeBrushes)
{
    CaptionProbe dlg(0, nullptr);
    Open(dlg);
    const HDC dc = ::GetDC(dlg);
    const struct {
        UINT message;
        COLORREF brush;
    } cases[] = {
        { WM_CTLCOLORDLG, Back },    { WM_CTLCOLORBTN, Back },       { WM_CTLCOLOREDIT, Sunken },
        { WM_CTLCOLORLISTBOX, Sunken }, { WM_CTLCOLORSCROLLBAR, Back }, { WM_CTLCOLORMSGBOX, Back },
        { WM_CTLCOLORSTATIC, Back },
    };
    for (const auto& c : cases) {
        const LRESULT brush = dlg.SendMessage(c.message, static_cast<WPARAM>(dc.value), 0);
        EXPECT_EQ(BrushColor(HBRUSH(static_cast<std::uint32_t>(brush))), c.brush) << c.message;
    }
    ::SetBkColor(dc, RGB(1, 2, 3));
    dlg.SendMessage(WM_CTLCOLORSTATIC, static_cast<WPARAM>(dc.value), static_cast<LPARAM>(::GetDlgItem(dlg, 100).value));
    EXPECT_EQ(::GetBkColor(dc), Back) << "static texts stand on the background colour";
    ::ReleaseDC(dlg, dc);
    dlg.DestroyWindow();
}

TEST_F(CaptionDlgTest, APressOnTheStripMovesTheDialogThroughThePlatformsLoop)
{
    CaptionProbe dlg(0, nullptr);
    Open(dlg);
    hl::MouseDown(150, 110);
    hl::MouseMove(190, 150);
    hl::MouseUp(190, 150);
    hl::PumpUntilIdle();
    EXPECT_EQ(dlg.ncPresses, (std::vector<WPARAM> { static_cast<WPARAM>(HTCAPTION) }));
    EXPECT_EQ(dlgtest::WindowRect(dlg), (RECT { 140, 140, 440, 340 }));

    // Below the strip nothing drags.
    hl::Click(150, 200);
    hl::PumpUntilIdle();
    EXPECT_EQ(dlg.ncPresses.size(), 1u);
    EXPECT_EQ(dlgtest::WindowRect(dlg), (RECT { 140, 140, 440, 340 }));
    dlg.DestroyWindow();
}

TEST_F(CaptionDlgTest, TheCloseButtonCancelsAModalRun)
{
    CaptionProbe dlg(0, nullptr);
    dlg.m_lpDialogTemplate = &CaptionTemplate(WS_POPUP);
    dlg.steps.push_back([](CaptionProbe& d) {
        d.SetWindowPos(nullptr, 100, 100, 300, 200, SWP_NOZORDER);
        hl::PumpUntilIdle();
        ClickMiddle(d.m_btnClose);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CaptionDlgTest, AChildDialogHasNoStripBorderOrDrag)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 50, 50, 500, 400, HWND(), HMENU()));
    CaptionProbe dlg(0, nullptr);
    Open(dlg, WS_CHILD | WS_VISIBLE, &parent);
    dlg.SetWindowPos(nullptr, 10, 10, 300, 200, SWP_NOZORDER);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsRectEmpty(&dlg.GetTitleRect()));
    EXPECT_EQ(WindowRectIn(dlg, dlg.m_btnClose), (RECT { 0, 0, 0, 0 })) << "never placed";
    EXPECT_EQ(At(parent, 10, 10), Back) << "no border";
    EXPECT_EQ(At(parent, 150, 15), Back) << "no strip";
    hl::Click(210, 65);
    hl::PumpUntilIdle();
    EXPECT_TRUE(dlg.ncPresses.empty());
    dlg.DestroyWindow();
    parent.DestroyWindow();
}

TEST(CaptionDlgNoTheme, WithoutThemeEntriesThePlatformsDialogColoursStand)
{
    CaptionProbe dlg(0, nullptr);
    ASSERT_TRUE(dlg.CreateIndirect(&CaptionTemplate(WS_POPUP), nullptr));
    dlg.SetWindowPos(nullptr, 100, 100, 300, 200, SWP_NOZORDER | SWP_SHOWWINDOW);
    hl::PumpUntilIdle();
    EXPECT_EQ(At(dlg, 150, 100), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(At(dlg, 0, 100), ::GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(dlg.OnThemeChanged(0, 0), 1);
    // An empty client keeps its layout and surface.
    dlg.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE);
    hl::PumpUntilIdle();
    EXPECT_EQ(dlg.GetTitleRect(), (RECT { 1, 1, 299, 25 }));
    dlg.DestroyWindow();
}

}  // namespace caption_dlg_test
