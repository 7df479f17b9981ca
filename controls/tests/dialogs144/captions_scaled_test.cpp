// The caption dialogs at 144 DPI (f = 1.5): the strip heights, the title text's inset, and
// their pictures.
#include "caption_fixture.h"
#include "controls/CustomCaption2Dlg.h"
#include "controls/DlgVkMsgBox2.h"
#include "dialog_fixture.h"

using namespace captiontest;

namespace {

// These tests fix the size and look of two caption dialog classes on a headless screen. The
// environment sets the screen's DPI before any test body runs, so each dialog is created at that
// scale already. The tests then create a dialog, give it a size, pump its messages and compare
// rectangles or pixels with literal numbers.
class Screen144 : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        hl::SetScreenDpi(144);
    }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new Screen144);

class Sized2 : public CCustomCaption2Dlg {
public:
    using CCustomCaption2Dlg::CCustomCaption2Dlg;
    using CCustomCaption2Dlg::m_btnClose;
    // The map entry below routes WM_SIZE here, and the override only forwards to the base.
    void OnSize(UINT type, int cx, int cy) override { CCustomCaption2Dlg::OnSize(type, cx, cy); }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Sized2, CCustomCaption2Dlg)
ON_WM_SIZE()
END_MESSAGE_MAP()

// The first column of the strip that is not the strip's colour.
int FirstTextColumn(HWND dlg, const RECT& strip)
{
    const platform::PixelBuffer shot = hl::CaptureWindow(dlg);
    // Columns form the outer loop, so the first hit is the leftmost one at any height.
    for (int x = strip.left; x < strip.right; ++x)
        for (int y = strip.top; y < strip.bottom; ++y)
            if (Rgb(shot.at(x, y)) != TitleBack) return x;
    // A strip without a title gives -1, which fails the caller's lower bound.
    return -1;
}

}  // namespace

TEST(Captions144, StripsAreThirtySixAndFortySevenHighAndTheTitleStartsNineIn)
{
    ThemeStage theme;
    Probe<CCustomCaptionDlg> first(0, nullptr);
    ASSERT_TRUE(first.CreateIndirect(&CaptionTemplate(WS_POPUP), nullptr));
    first.SetWindowText(L"标题");
    first.SetWindowPos(nullptr, 100, 100, 390, 225, SWP_NOZORDER | SWP_SHOWWINDOW);
    hl::PumpUntilIdle();
    EXPECT_DOUBLE_EQ(first.GetScale(), 1.5);
    EXPECT_EQ(first.GetTitleRect(), (RECT { 1, 1, 389, 37 }));
    // The button is as wide as the strip is high: 389 - 36 = 353.
    EXPECT_EQ(WindowRectIn(first, first.m_btnClose), (RECT { 353, 1, 389, 37 }));
    const int column = FirstTextColumn(first, first.GetTitleRect());
    EXPECT_GE(column, 1 + 9);
    EXPECT_LE(column, 1 + 9 + 1) << "the glyph's own bearing at most";
    first.DestroyWindow();

    Sized2 second(0, nullptr);
    ASSERT_TRUE(second.CreateIndirect(&CaptionTemplate(WS_POPUP), nullptr));
    second.SetWindowPos(nullptr, 100, 100, 390, 225, SWP_NOZORDER | SWP_SHOWWINDOW);
    hl::PumpUntilIdle();
    EXPECT_EQ(second.GetTitleRect(), (RECT { 1, 1, 389, 48 })) << "round(46.5)";
    // Again a square at the right edge: 389 - 47 = 342.
    EXPECT_EQ(WindowRectIn(second, second.m_btnClose), (RECT { 342, 1, 389, 48 }));
    second.DestroyWindow();
}

TEST(Captions144, AShortMessageBoxScalesItsLeastWidth)
{
    ThemeStage theme;
    Probe<CDlgVkMsgBox2> box(nullptr, CString(L"短"), CString(L"提示"), 0, MB_OK);
    // DoModal blocks, so the checks are queued beforehand and run while the box is open.
    box.steps.push_back([](Probe<CDlgVkMsgBox2>& b) {
        const RECT r = dlgtest::WindowRect(b);
        EXPECT_EQ(r.right - r.left, 140 + 75 + 785);
        RECT client {};
        b.GetClientRect(&client);
        const RECT ok = WindowRectIn(b, ::GetDlgItem(b, CDlgVkMsgBox2::IdOk));
        EXPECT_EQ(ok.right, client.right - 30);
        EXPECT_EQ(ok.bottom, client.bottom - 30);
        // Escape closes the box; without it DoModal below would not return.
        hl::PressKey(VK_ESCAPE);
    });
    box.DoModal();
}

TEST(Captions144, BothGenerationsPictured)
{
    ThemeStage theme;
    ExpectCaptionGolden<CCustomCaptionDlg>(DIALOGS144_GOLDEN_DIR, "caption_dlg_144", 390, 225);
    ExpectCaptionGolden<Sized2>(DIALOGS144_GOLDEN_DIR, "caption2_dlg_144", 390, 225);
}
