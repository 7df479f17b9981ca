// Letters typed on the frame with no keyboard-search service: the page stays as it was.
#include <X11/keysym.h>

#include <thread>

#include "terminal_desktop.h"

namespace desktopterminal {

class TypingOnTheFrame : public Terminal {};

TEST_P(TypingOnTheFrame, LettersChangeNothingOnThePage)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const auto frame = LoggedIn();
    ASSERT_TRUE(frame) << DescribeWindows();
    std::this_thread::sleep_for(2s);
    KeepScreen("before.png");
    const auto before = Windows();
    m_x->Type("rb27");
    std::this_thread::sleep_for(2s);
    KeepScreen("after.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_EQ(Windows().size(), before.size()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, TypingOnTheFrame, testing::Values(false), ManagerName);

}  // namespace desktopterminal
