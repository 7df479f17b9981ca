// The status bar's ticker under a user's mouse: its items hold the pointer while it is over
// them, and let it go the moment it leaves, so the next click elsewhere is the click it was.
#include <X11/keysym.h>

#include <thread>

#include "terminal_desktop.h"

namespace desktopstatusbar {

using namespace desktopterminal;

class TickerOnTheDesktop : public Terminal {
protected:
    // The ticker's first item, just after the logo at the status bar's left.
    POINT Ticker() const { return POINT { m_frame.rect.left + 200, m_frame.rect.bottom - 12 }; }
};

// A click on the ticker (or the pointer resting on it), then a click on a title: the title's
// menu opens at once, and Escape closes it. Through every title, a click and a rest in turn.
TEST_P(TickerOnTheDesktop, AClickOnATitleAfterTheTickerOpensItsMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    for (int round = 0; round < 10; ++round) {
        const int title = round % 5;
        const bool clicked = round < 5;
        if (clicked) m_x->Click(Ticker());
        else m_x->Move(Ticker().x, Ticker().y);
        std::this_thread::sleep_for(300ms);
        m_x->Click(MenuTitle(title));
        ASSERT_TRUE(WaitTitleMenu(title)) << "title " << title << (clicked ? " after a ticker click\n" : " after a rest on the ticker\n")
                                          << DescribeWindows();
        EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
        m_x->Tap(XK_Escape);
        ASSERT_TRUE(WaitGone([&](const XTopLevel&) { return TitleMenu(title).has_value(); })) << DescribeWindows();
    }
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, TickerOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopstatusbar
