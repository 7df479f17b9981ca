// The page manager on the desktop, opened from the toolbar's page-manager button: its save
// button is drawn in the theme's colours, and it closes from its caption's close button and
// with Escape.
#include <X11/keysym.h>

#include <thread>

#include "terminal_desktop.h"

namespace desktopterminal {

class PageManagerOnTheDesktop : public Terminal {
protected:
    std::optional<XTopLevel> OpenManager()
    {
        // The sixth button of the main screen's toolbar row, under the title bar; pressed again
        // while the frame settles after the login.
        std::optional<XTopLevel> shown;
        desktoptest::WaitUntil([&] {
            m_x->Click(POINT { m_frame.rect.left + 128, m_frame.rect.top + 46 });
            return (shown = WaitFor(Titled("页面管理"), 2s)).has_value();
        }, ShowLimit);
        return shown ? Settled(shown->xid) : shown;
    }
};

TEST_P(PageManagerOnTheDesktop, TheSaveButtonIsDrawnAndBothCloseControlsCloseIt)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    auto manager = OpenManager();
    ASSERT_TRUE(manager) << DescribeWindows();
    KeepScreen("pages.png");
    // The save button at the bottom right: the buy colour, not a black box.
    const RECT& r = manager->rect;
    const RECT save { r.right - 110, r.bottom - 36, r.right - 20, r.bottom - 14 };
    std::size_t black = 0, all = 0;
    for (const std::uint32_t p : m_x->Pixels(save)) {
        ++all;
        black += (p & 0xFFFFFF) == 0;
    }
    EXPECT_LT(black * 4, all) << black << " of " << all << " black";
    // The caption's close button, its last square.
    m_x->Click(POINT { r.right - 12, r.top + 12 });
    EXPECT_TRUE(WaitGone(Titled("页面管理"))) << DescribeWindows();

    manager = OpenManager();
    ASSERT_TRUE(manager) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("页面管理"))) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, PageManagerOnTheDesktop, testing::Values(false), ManagerName);

}  // namespace desktopterminal
