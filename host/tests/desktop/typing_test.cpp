// Letters typed on the frame open the keyboard wizard "智能键盘" over the page, with the keyboard
// on it so that further letters go to its line; Escape closes it and leaves the page as it was.
// No error box shows.
#include <X11/keysym.h>

#include <thread>

#include "terminal_desktop.h"

namespace desktopterminal {

class TypingOnTheFrame : public Terminal {};

TEST_P(TypingOnTheFrame, ALetterOpensTheKeyboardWizardAndEscapeClosesIt)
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

    m_x->Type("r");
    const auto shown = WaitFor(Titled("智能键盘"));
    ASSERT_TRUE(shown) << DescribeWindows();
    // Where a window manager puts it, once the program has followed.
    const auto wizard = Settled(shown->xid);
    ASSERT_TRUE(wizard) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->HasKeyboard(*wizard); }, ShowLimit))
        << "the keyboard stays off the popup; " << DescribeWindows();
    EXPECT_LE(wizard->rect.right, frame->rect.right + 1) << DescribeWindows();
    EXPECT_LE(wizard->rect.bottom, frame->rect.bottom + 1) << DescribeWindows();
    m_x->Type("b27");
    KeepScreen("wizard.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(Find(Titled("智能键盘"))) << "typing on in the popup keeps it; " << DescribeWindows();

    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("智能键盘"))) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] {
        if (m_x->Pixels(page) == cells) return true;
        std::this_thread::sleep_for(100ms);
        return false;
    }, ShowLimit)) << "the page changed";
    KeepScreen("after.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_EQ(Windows().size(), before.size()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, TypingOnTheFrame, testing::Bool(), ManagerName);

}  // namespace desktopterminal
