// Whether a point of a window lies under another visible window of the program.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "frame/util/PointCover.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

// Each test starts with one visible popup, `lower`, spanning screen x 100 to 400 and y 100 to 300,
// and adds other windows as it needs them. m_inside is in client coordinates of `lower`, so it
// goes to IsPointCovered together with that window's handle.
class PointCover : public testing::Test {
protected:
    PointCover()
    {
        Make(lower, 0, 100, 100, 300, 200);
        // A client point of `lower` at the screen point (200, 150).
        m_inside = ScreenToLower(200, 150);
    }
    ~PointCover() override
    {
        // Children go before `lower`, because destroying a parent destroys its child windows too.
        // The IsWindow test skips windows a test never made or has already destroyed.
        for (CWnd* window : { &child, &sibling, &upper, &lower }) {
            if (::IsWindow(window->GetSafeHwnd())) window->DestroyWindow();
        }
        platform::headless::PumpUntilIdle();
    }

    static void Make(CWnd& window, HWND parent, int x, int y, int width, int height)
    {
        // With a null parent x and y are screen coordinates; with a parent they count from its
        // client area.
        const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
        ASSERT_TRUE(window.CreateEx(0, AfxDefaultWndClass(), L"", style, x, y, width, height, parent, HMENU()));
        ::SetWindowPos(window.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    POINT ScreenToLower(int x, int y) const
    {
        POINT p { x, y };
        ::ScreenToClient(lower.GetSafeHwnd(), &p);
        return p;
    }

    CWnd lower, upper, child, sibling;
    POINT m_inside;
};

TEST_F(PointCover, AWindowNothingLiesOnIsNotCovered)
{
    EXPECT_FALSE(IsPointCovered(lower.GetSafeHwnd(), m_inside));
}

TEST_F(PointCover, AVisibleWindowAboveHoldingThePointCoversIt)
{
    Make(upper, HWND(), 180, 130, 50, 50);
    EXPECT_TRUE(IsPointCovered(lower.GetSafeHwnd(), m_inside));
    EXPECT_FALSE(IsPointCovered(lower.GetSafeHwnd(), ScreenToLower(110, 110))) << "outside the upper window";
    upper.ShowWindow(SW_HIDE);
    EXPECT_FALSE(IsPointCovered(lower.GetSafeHwnd(), m_inside)) << "hidden windows cover nothing";
    // Shown again, so that only the stacking order can account for the last result.
    upper.ShowWindow(SW_SHOWNOACTIVATE);
    ::SetWindowPos(lower.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(IsPointCovered(lower.GetSafeHwnd(), m_inside)) << "a window below covers nothing";
}

TEST_F(PointCover, AChildIsCoveredBySiblingsAboveAndByWindowsAboveItsParent)
{
    Make(child, lower.GetSafeHwnd(), 50, 20, 200, 100);  // screen 150,120 to 350,220
    POINT point { 50, 30 };                              // screen 200,150
    // `lower` holds the point as well, but a parent does not cover its own child.
    EXPECT_FALSE(IsPointCovered(child.GetSafeHwnd(), point));

    // In client coordinates of `lower` the point is (100, 50), inside the sibling's 90 to 110 by
    // 40 to 60.
    Make(sibling, lower.GetSafeHwnd(), 90, 40, 20, 20);
    EXPECT_TRUE(IsPointCovered(child.GetSafeHwnd(), point)) << "a sibling above";
    sibling.DestroyWindow();

    Make(upper, HWND(), 190, 140, 20, 20);
    EXPECT_TRUE(IsPointCovered(child.GetSafeHwnd(), point)) << "a top-level window above the parent";
}

TEST_F(PointCover, OnTheDesktopTheWalkStartsAboveTheBottomMostWindow)
{
    Make(upper, HWND(), 180, 130, 50, 50);
    // Below any top-level window an earlier test of the program left behind.
    ::SetWindowPos(lower.GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(::GetWindow(::GetWindow(::GetDesktopWindow(), GW_CHILD), GW_HWNDLAST), lower.GetSafeHwnd());
    // Both windows hold (200, 150), but the walk passes over `lower`, so `upper` gives the answer;
    // at (110, 110) only the skipped window is left.
    EXPECT_TRUE(IsPointCovered(::GetDesktopWindow(), POINT { 200, 150 }));
    EXPECT_FALSE(IsPointCovered(::GetDesktopWindow(), POINT { 110, 110 })) << "only the bottom-most window lies there";
    EXPECT_FALSE(IsPointCovered(::GetDesktopWindow(), POINT { 1000, 900 }));
}

}  // namespace
