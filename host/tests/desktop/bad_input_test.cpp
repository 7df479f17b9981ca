// What a desktop may do to the program: clicks on windows while they close, windows moved and
// restacked behind the program's back (a window manager that keeps no hints), and the display
// going away under it.
#include <X11/keysym.h>

#include "terminal_desktop.h"

namespace desktopterminal {

class BadInputOnTheDesktop : public Terminal {
protected:
    // Alt+F4 on the frame: its exit confirmation once it has settled.
    std::optional<XTopLevel> AskToExit()
    {
        m_x->Chord(XK_Alt_L, XK_F4);
        const auto shown = WaitFor(Titled("退出确认"));
        return shown ? Settled(shown->xid) : shown;
    }

    // The frame still answers: its first title menu opens and closes.
    void ExpectFrameAnswers()
    {
        m_x->Click(MenuTitle(0));
        EXPECT_TRUE(WaitTitleMenu(0)) << DescribeWindows();
        m_x->Tap(XK_Escape);
        EXPECT_TRUE(WaitGone([&](const XTopLevel&) { return TitleMenu(0).has_value(); })) << DescribeWindows();
        EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
        EXPECT_TRUE(ProgramRuns());
    }
};

// The display going away ends the program at once and cleanly, as a quit does: it leaves no
// crash report, and says why it ended.
TEST_P(BadInputOnTheDesktop, TheDisplayGoingAwayEndsTheProgramAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    m_x.reset();
    m_session->StopServer();
    const auto code = m_program->Wait(30s);
    ASSERT_TRUE(code.has_value()) << "the program outlived its display\n" << ProgramOutput();
    EXPECT_LT(*code, 128) << "ended by a signal\n" << ProgramOutput();
    EXPECT_TRUE(fs::is_empty(Root() / "Dump")) << ProgramOutput();
    EXPECT_NE(ProgramOutput().find("display"), std::string::npos) << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Desktop, BadInputOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
