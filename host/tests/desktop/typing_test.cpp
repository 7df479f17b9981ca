// Letters typed on the frame with no keyboard-search service: the page stays as it was, and no
// error box or other window shows.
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
    // The page's cells, under the toolbar and above the status bar.
    const RECT page { frame->rect.left + 60, frame->rect.top + 64, frame->rect.right - 4, frame->rect.bottom - 40 };
    std::vector<std::uint32_t> cells;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        const auto now = m_x->Pixels(page);
        const bool settled = !now.empty() && now == cells;
        cells = now;
        if (!settled) std::this_thread::sleep_for(300ms);
        return settled;
    }, ShowLimit)) << "the page never settled";
    const auto before = Windows();
    m_x->Type("rb27");
    std::this_thread::sleep_for(2s);
    KeepScreen("after.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_EQ(Windows().size(), before.size()) << DescribeWindows();
    EXPECT_TRUE(m_x->Pixels(page) == cells) << "the page changed";
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, TypingOnTheFrame, testing::Values(false), ManagerName);

}  // namespace desktopterminal
