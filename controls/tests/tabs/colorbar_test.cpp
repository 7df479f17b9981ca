// The colour bar tells its parent the outcome with one posted message.
#include <algorithm>

#include "controls/CustomColorBar.h"
#include "platform/windlg.h"
#include "tabs_fixture.h"

namespace {

using tabstest::hl::PumpUntilIdle;

// All bits set is a value no RGB() result can have, because RGB() leaves the top byte zero. A
// dismissal and a colour can therefore share wParam.
constexpr WPARAM None = static_cast<WPARAM>(-1);

// Keeps the results in arrival order, so a test that compares the whole vector checks the values
// and also that no extra message came.
class ResultSink : public CWnd {
public:
    std::vector<WPARAM> results;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COLORBAR_RESULT) {
            results.push_back(wParam);
            EXPECT_EQ(lParam, 0);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ColorBar : public testing::Test {
protected:
    ColorBar()
    {
        // Scripted answers belong to the platform layer, not to this object. They are cleared here
        // and again in the destructor so that one test's script cannot answer another test's
        // dialog.
        platform::ClearDialogAnswers();
        owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, HWND(), HMENU());
        other.CreateEx(0, AfxDefaultWndClass(), L"other", WS_POPUP | WS_VISIBLE, 600, 100, 100, 100, HWND(), HMENU());
        bar.SetOtherColorText(L"更多颜色…");
        EXPECT_TRUE(bar.CreatePopup(&owner, POINT { 150, 150 }));
        PumpUntilIdle();
    }
    ~ColorBar() override
    {
        // A test that made a choice or a dismissal has already closed the bar, so its window may
        // be gone by now.
        if (::IsWindow(bar.GetSafeHwnd())) bar.DestroyWindow();
        other.DestroyWindow();
        owner.DestroyWindow();
        PumpUntilIdle();
        platform::ClearDialogAnswers();
    }

    // Moves onto the button's middle and presses there.
    void ClickButton(int index)
    {
        // GetButtonRect works in the bar's client coordinates while the simulated mouse takes
        // screen coordinates, hence the conversion.
        CPoint p = bar.GetButtonRect(index).CenterPoint();
        bar.ClientToScreen(&p);
        tabstest::hl::MouseMove(p.x, p.y);
        tabstest::hl::Click(p.x, p.y);
        PumpUntilIdle();
    }
    int MoreColoursButton() const { return bar.GetButtonCount() - 1; }

    ResultSink owner;
    CWnd other;
    CCustomColorBar bar;
};

TEST_F(ColorBar, AColourIsPostedOnce)
{
    const COLORREF wanted = bar.GetButtonColor(13);
    ClickButton(13);
    EXPECT_EQ(owner.results, (std::vector<WPARAM> { wanted }));
    EXPECT_FALSE(::IsWindow(bar.GetSafeHwnd()));
}

TEST_F(ColorBar, AClickOutsidePostsOneDismissal)
{
    // Screen point (20, 20) lies outside both the owner, which starts at (100, 100), and the bar
    // opened at (150, 150).
    tabstest::hl::Click(20, 20);
    PumpUntilIdle();
    EXPECT_EQ(owner.results, (std::vector<WPARAM> { None }));
}

TEST_F(ColorBar, FocusLostPostsADismissal)
{
    other.SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(owner.results, (std::vector<WPARAM> { None }));
}

TEST_F(ColorBar, AConfirmedDialogPostsItsColour)
{
    platform::DialogAnswer ok;
    ok.result = IDOK;
    ok.color = RGB(10, 20, 30);
    // The script has to be in place before the click, because the dialog opens and is answered
    // inside ClickButton.
    platform::ScriptDialogAnswers({ ok });
    ClickButton(MoreColoursButton());
    EXPECT_EQ(owner.results, (std::vector<WPARAM> { RGB(10, 20, 30) }));
}

TEST_F(ColorBar, ACancelledDialogLeavesThePaletteOpenAndSilent)
{
    platform::DialogAnswer cancel;
    cancel.result = IDCANCEL;
    platform::ScriptDialogAnswers({ cancel });
    tabstest::hl::MessageRecorder recorder;
    ClickButton(MoreColoursButton());
    const auto seen = recorder.MessagesFor({ bar.GetSafeHwnd() });
    // Without this check an empty result list would prove little: it shows that the focus really
    // left the bar and that the bar did not treat this as a dismissal.
    EXPECT_NE(std::find(seen.begin(), seen.end(), WM_KILLFOCUS), seen.end());  // the dialog took the focus
    EXPECT_TRUE(owner.results.empty());
    ASSERT_TRUE(::IsWindow(bar.GetSafeHwnd()));
    EXPECT_EQ(::GetFocus(), bar.GetSafeHwnd());
    EXPECT_EQ(::GetCapture(), bar.GetSafeHwnd());
}

TEST_F(ColorBar, EachOpeningReportsOnce)
{
    ClickButton(0);
    // The same object is opened a second time, so whatever limits it to one report must start
    // afresh with each CreatePopup. Expected are button 0's colour from the first opening, then
    // None from the second.
    ASSERT_TRUE(bar.CreatePopup(&owner, POINT { 150, 150 }));
    PumpUntilIdle();
    other.SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(owner.results, (std::vector<WPARAM> { bar.GetButtonColor(0), None }));
}

TEST(ColorBarAlone, WithoutAParentTheBarStillCloses)
{
    CCustomColorBar bar;
    ASSERT_TRUE(bar.CreatePopup(nullptr, POINT { 10, 10 }));
    tabstest::hl::Click(900, 900);
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(bar.GetSafeHwnd()));
}

}  // namespace
