// The colour bar: a click on a colour chooses the highlighted colour and closes the bar; the
// text button runs OpenColorDialog, whose scripted answer comes back; a click outside closes
// the bar without a choice.
#include <gtest/gtest.h>

#include "platform/afx/afxcolorbar.h"
#include "platform/clock.h"
#include "platform/headless.h"

namespace hl = platform::headless;

namespace {

// Drives a live popup bar with synthetic mouse input and reads its state back once the message
// queue has drained. The probe subclass counts dialog runs and samples the highlight, then hands
// the call on to the base class, so the behaviour under test stays the framework's own. The
// fixture supplies a visible owner window and a helper that turns a button index into screen
// input.
class CProbeBar : public CMFCColorBar {
public:
    using CMFCColorBar::CMFCColorBar;
    BOOL OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes) override
    {
        ++dialogs;
        return CMFCColorBar::OpenColorDialog(colorDefault, colorRes);
    }
    void OnLButtonDown(UINT flags, CPoint point)
    {
        // The highlight is read before the base handler runs, because that handler can choose a
        // colour and destroy the window.
        highlightedAtClick = GetHighlightedColor();
        CMFCColorBar::OnLButtonDown(flags, point);
    }
    int dialogs { 0 };
    COLORREF highlightedAtClick { CLR_INVALID };

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeBar, CMFCColorBar)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class ColorBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, HWND(), HMENU()));
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        // Scripted answers are dropped here so that one left unused cannot answer a dialog in a
        // later test.
        platform::ClearDialogAnswers();
        m_owner.DestroyWindow();
        hl::PumpUntilIdle();
    }
    // Moves the pointer first and lets the move be handled, so the highlight is on the button
    // before the press arrives. Input is in screen coordinates, hence the conversion of the
    // rectangle's centre.
    static void ClickButton(CMFCColorBar& bar, int index)
    {
        CPoint p = bar.GetButtonRect(index).CenterPoint();
        bar.ClientToScreen(&p);
        hl::MouseMove(p.x, p.y);
        hl::PumpUntilIdle();
        hl::Click(p.x, p.y);
        hl::PumpUntilIdle();
    }
    CWnd m_owner;
};

TEST_F(ColorBarTest, ClickOnAColourReportsTheHighlightedColour)
{
    CProbeBar bar;
    bar.SetOtherColorText(L"更多颜色…");
    ASSERT_TRUE(bar.CreatePopup(&m_owner, POINT { 100, 100 }));
    hl::PumpUntilIdle();
    EXPECT_EQ(::GetCapture(), bar.GetSafeHwnd());
    // Indices 0 to 39 are colours and 40, the last, is the text button.
    ASSERT_EQ(bar.GetButtonCount(), 41);
    EXPECT_EQ(bar.GetButtonText(40), CString(L"更多颜色…"));
    EXPECT_EQ(bar.GetButtonColor(40), CLR_DEFAULT);
    EXPECT_TRUE(bar.GetButtonText(3).IsEmpty());
    const COLORREF wanted = bar.GetButtonColor(13);
    ClickButton(bar, 13);
    EXPECT_EQ(bar.highlightedAtClick, wanted);
    EXPECT_EQ(bar.GetColor(), wanted);
    EXPECT_FALSE(bar.GetSafeHwnd()) << "choosing closes the bar";
    EXPECT_EQ(bar.dialogs, 0);
}

TEST_F(ColorBarTest, MoreColoursButtonRunsTheDialogAndOutsideClickCloses)
{
    CProbeBar bar({ RGB(1, 1, 1), RGB(2, 2, 2) }, RGB(1, 1, 1), L"更多颜色…", 2);
    ASSERT_TRUE(bar.CreatePopup(&m_owner, POINT { 100, 100 }));
    hl::PumpUntilIdle();
    ASSERT_EQ(bar.GetButtonCount(), 3);
    EXPECT_EQ(bar.HitTest(POINT { -5, -5 }), -1);

    platform::ScriptDialogAnswers({ { IDCANCEL } });
    ClickButton(bar, 2);
    EXPECT_EQ(bar.dialogs, 1);
    ASSERT_TRUE(bar.GetSafeHwnd()) << "a cancelled dialog leaves the bar open";
    EXPECT_EQ(bar.GetColor(), RGB(1, 1, 1));

    bar.SetCapture();
    platform::ScriptDialogAnswers({ { IDOK, L"", RGB(10, 20, 30) } });
    ClickButton(bar, 2);
    EXPECT_EQ(bar.dialogs, 2);
    EXPECT_EQ(bar.GetColor(), RGB(10, 20, 30));
    EXPECT_FALSE(bar.GetSafeHwnd());

    CProbeBar other;
    ASSERT_TRUE(other.CreatePopup(&m_owner, POINT { 100, 100 }));
    hl::PumpUntilIdle();
    // The point is inside the owner, which spans 50,50 to 450,350, but well away from the popup
    // opened at 100,100.
    hl::Click(380, 280);
    hl::PumpUntilIdle();
    EXPECT_FALSE(other.GetSafeHwnd()) << "a click outside closes the bar";
    EXPECT_EQ(other.GetColor(), CLR_DEFAULT);
}

}  // namespace
