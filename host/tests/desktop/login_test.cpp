// The login dialog on the desktop: typed into and confirmed from the keyboard.
#include <X11/keysym.h>

#include "terminal_desktop.h"

namespace desktopterminal {

class LoginOnTheDesktop : public Terminal {};

// Return moves on from the account to the password and to the login button, where it logs in
// as a click on the button does: the main frame shows and the dialog goes.
TEST_P(LoginOnTheDesktop, ReturnLogsInAndTheMainFrameShows)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const auto frame = LogIn(XK_Return);
    ASSERT_TRUE(frame) << DescribeWindows();
    EXPECT_TRUE(WaitGone([](const XTopLevel& w) { return w.title.ends_with("行情登录"); })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, LoginOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
