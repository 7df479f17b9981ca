// What a top-level window is to the desktop is decided when it first comes on the screen with
// a size: a window made visible at no size has shown nothing yet.
#include "desktop_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace desktopfirstshow {

using namespace desktoptest;

using DesktopFirstShowTest = DesktopTest;

// A bare pop-up created visible at no size (which activates it), that gives the activation
// back and is then placed without activation, is a tip: override-redirect, above the active
// window, which keeps the keyboard.
TEST_F(DesktopFirstShowTest, APopUpShownAtNoSizeThenPlacedWithoutActivationIsATip)
{
    HWND frame = MakeTop(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    ASSERT_TRUE(WaitShownAtItsRectangle(frame));
    SetForegroundWindow(frame);
    ASSERT_TRUE(PumpUntil([&] { return m_x.Focus() == platform::desktop::NativeWindowOf(frame); })) << m_x.Focus();

    HWND tip = MakeTop(WS_POPUP | WS_VISIBLE, 0, 0, 0, 0);
    ASSERT_TRUE(tip);
    EXPECT_EQ(GetActiveWindow(), tip);
    SetActiveWindow(frame);
    SetWindowPos(tip, HWND_TOP, 150, 150, 60, 20, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitShownAtItsRectangle(tip));
    const unsigned long tipXid = platform::desktop::NativeWindowOf(tip);
    EXPECT_TRUE(m_x.OverrideRedirect(tipXid));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_TRUE(PumpUntil([&] { return m_x.Focus() == platform::desktop::NativeWindowOf(frame); })) << m_x.Focus();
    const auto stack = m_x.TopLevels();
    int frameAt = -1, tipAt = -1;
    for (size_t i = 0; i < stack.size(); ++i) {
        if (stack[i].xid == tipXid) tipAt = static_cast<int>(i);
        if (stack[i].xid == platform::desktop::NativeWindowOf(frame)) frameAt = static_cast<int>(i);
    }
    EXPECT_GT(tipAt, frameAt);
}

// The same window still active when it gets its size is one the user works in: managed, with
// the keyboard.
TEST_F(DesktopFirstShowTest, APopUpStillActiveWhenItGetsItsSizeIsManaged)
{
    HWND frame = MakeTop(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    ASSERT_TRUE(WaitShownAtItsRectangle(frame));
    HWND box = MakeTop(WS_POPUP | WS_VISIBLE, 0, 0, 0, 0);
    ASSERT_TRUE(box);
    ASSERT_EQ(GetActiveWindow(), box);
    SetWindowPos(box, HWND(), 200, 200, 160, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitShownAtItsRectangle(box));
    EXPECT_FALSE(m_x.OverrideRedirect(platform::desktop::NativeWindowOf(box)));
    EXPECT_TRUE(PumpUntil([&] { return m_x.Focus() == platform::desktop::NativeWindowOf(box); })) << m_x.Focus();
}

}  // namespace desktopfirstshow
