// Hovering on the desktop: the toolbar's buttons show their tips.
#include "terminal_desktop.h"

namespace desktopterminal {

class HoverOnTheDesktop : public Terminal {};

// The pointer resting on a toolbar button shows its tip near it, over the frame; moved away,
// the tip goes.
// Left off: the tip shows black when it is first mapped, and under a window manager below the
// frame; the backend does not yet send a tool tip's pixels with its map nor stack it over its owner.
TEST_P(HoverOnTheDesktop, DISABLED_AToolbarButtonShowsItsTip)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const auto before = Windows();
    // The first button of the toolbar under the title bar (the shipped layout's "back").
    const POINT button { m_frame.rect.left + 19, m_frame.rect.top + 46 };
    m_x->Move(button.x - 4, button.y);
    m_x->Move(button.x, button.y);
    const auto tip = WaitNew(before);
    ASSERT_TRUE(tip) << DescribeWindows();
    EXPECT_LE(std::abs(tip->rect.top - button.y), 60) << DescribeWindows();
    EXPECT_LE(std::abs(tip->rect.left - button.x), 200) << DescribeWindows();
    EXPECT_GT(StackIndex(tip->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    EXPECT_LT(BlackShare(tip->rect), 0.5) << DescribeWindows();
    const POINT away = Centre(m_frame.rect);
    m_x->Move(away.x, away.y);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == tip->xid; })) << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, HoverOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
