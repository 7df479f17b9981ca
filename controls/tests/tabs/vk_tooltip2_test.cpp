// The second-generation tool tip: a child tip without a timer, CR-LF lines and its text limit.
#include <string>

#include "controls/VkToolTip2.h"
#include "tabs_fixture.h"

namespace {

using tabstest::hl::PumpUntilIdle;

class ToolTip2 : public tabstest::Host {
protected:
    // The checks are EXPECT ones because the ASSERT macros cannot be used in a constructor.
    ToolTip2()
    {
        EXPECT_TRUE(CVkToolTip2::RegisterWindowClass());
        EXPECT_TRUE(tip.Create(RECT { 0, 0, 50, 50 }, &host, 77));
    }
    ~ToolTip2() override { tip.DestroyWindow(); }

    SIZE WindowSize() const
    {
        RECT r {};
        tip.GetWindowRect(&r);
        return SIZE { r.right - r.left, r.bottom - r.top };
    }

    CVkToolTip2 tip;
};

TEST_F(ToolTip2, IsAVisibleChildOfItsParentWithoutSize)
{
    EXPECT_EQ(::GetParent(tip.GetSafeHwnd()), host.GetSafeHwnd());
    EXPECT_EQ(tip.GetDlgCtrlID(), 77);
    EXPECT_TRUE(tip.GetStyle() & WS_CHILD);
    EXPECT_TRUE(tip.GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(tip.GetExStyle() & WS_EX_TOPMOST);
    // The 50 by 50 rectangle given to Create is not kept; the width is 0 while nothing is shown.
    EXPECT_EQ(WindowSize().cx, 0);
    EXPECT_FALSE(tip.IsShow());
    EXPECT_EQ(tip.GetMode(), 0);
}

TEST_F(ToolTip2, LinesEndInCrLfAndATrailingPartIsLeftOut)
{
    const SIZE one = tip.GetTextExtent(L"bb");
    const SIZE two = tip.CalcSize(L"a\r\nbb\r\n");
    // The widest line sets the width and each finished line adds a height, with a fixed 5 and 2 on
    // top. The lone "a" has no CR LF, so it counts as no line and only the 5 by 2 remains.
    EXPECT_EQ(two.cx, one.cx + 5);
    EXPECT_EQ(two.cy, 2 * one.cy + 2);
    const SIZE none = tip.CalcSize(L"a");
    EXPECT_EQ(none.cx, 5);
    EXPECT_EQ(none.cy, 2);
}

TEST_F(ToolTip2, TextsBeyondTheBufferAreCut)
{
    // The cut drops the line end at position 1100, so no finished line is left to measure.
    const std::wstring longLine = std::wstring(1100, L'x') + L"\r\n";
    const SIZE cut = tip.CalcSize(longLine.c_str());
    EXPECT_EQ(cut.cx, 5) << "the CR LF lies past 1023 characters";
    EXPECT_EQ(cut.cy, 2);
}

TEST_F(ToolTip2, StaysUntilHiddenWithNoTimer)
{
    POINT at { 20, 30 };
    tip.Show(L"a\r\nbb\r\n", &at, 0);
    PumpUntilIdle();
    EXPECT_TRUE(tip.IsShow());
    EXPECT_EQ(WindowSize().cx, tip.CalcSize(L"a\r\nbb\r\n").cx);
    tabstest::hl::AdvanceClock(5000);
    PumpUntilIdle();
    EXPECT_TRUE(tip.IsShow());
    EXPECT_TRUE(tip.IsWindowVisible());

    // An empty text hides a tip that is already up.
    tip.Show(L"", &at, 0);
    EXPECT_FALSE(tip.IsShow());
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(ToolTip2, ARightLimitMovesTheTipLeftAndShowExDropsIt)
{
    POINT at { 380, 30 };
    tip.Show(L"abc\r\n", &at, 390);
    const int width = tip.CalcSize(L"abc\r\n").cx;
    // Show writes the shifted position back through the pointer, so that the tip's right edge
    // meets the limit of 390.
    EXPECT_EQ(at.x, 390 - width);
    tip.Hide();
    POINT below { 100, 30 };
    tip.ShowEx(L"abc\r\n", &below, 2);
    // ShowEx puts the tip to the left of the point with a gap of 2, and also writes x back.
    EXPECT_EQ(below.x, 100 - width - 2);
    RECT r {};
    tip.GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, so the corner is converted to the host's before
    // the check: y goes from 30 to 50, a drop of 20.
    POINT origin { r.left, r.top };
    host.ScreenToClient(&origin);
    EXPECT_EQ(origin.y, 50);
    tabstest::hl::AdvanceClock(5000);
    PumpUntilIdle();
    EXPECT_TRUE(tip.IsShow()) << "no timer even after ShowEx";
}

TEST_F(ToolTip2, TheMouseOverTheTipHidesIt)
{
    POINT at { 20, 30 };
    tip.Show(L"hello\r\n", &at, 0);
    PumpUntilIdle();
    // The move is sent to the tip's own window, not to its parent.
    Move(tip, 3, 3);
    EXPECT_FALSE(tip.IsShow());
}

TEST_F(ToolTip2, TwoLinesOnLightYellow)
{
    POINT at { 20, 30 };
    tip.Show(L"a\r\nbb\r\n", &at, 0);
    // Draining the queue first lets the tip paint before its picture is compared.
    PumpUntilIdle();
    tabstest::ExpectGolden(tip.GetSafeHwnd(), "tooltip2_two_lines");
}

}  // namespace
