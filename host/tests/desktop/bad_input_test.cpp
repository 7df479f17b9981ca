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

// Clicks that land on windows while they close: the About box's 确定 clicked again and again,
// the exit confirmation clicked where it stood just after Escape closed it, a title menu
// clicked inside just after its title closed it. Nothing breaks: no error box, the program
// runs and the frame answers.
TEST_P(BadInputOnTheDesktop, ClicksOnWindowsThatAreClosingAreHarmless)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());

    m_x->Click(MenuTitle(4));
    const auto shown = WaitTitleMenu(4);
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto help = Settled(shown->xid);
    ASSERT_TRUE(help) << DescribeWindows();
    auto before = Windows();
    m_x->Click(POINT { help->rect.left + 40, help->rect.bottom - 10 });
    const auto aboutShown = WaitNew(before);
    ASSERT_TRUE(aboutShown) << DescribeWindows();
    const auto about = Settled(aboutShown->xid);
    ASSERT_TRUE(about) << DescribeWindows();
    const POINT ok { Centre(about->rect).x, about->rect.bottom - 16 };
    for (int i = 0; i < 4; ++i) m_x->Click(ok);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == about->xid; })) << DescribeWindows();

    const auto confirmation = AskToExit();
    ASSERT_TRUE(confirmation) << DescribeWindows();
    m_x->Tap(XK_Escape);
    for (int i = 0; i < 3; ++i) m_x->Click(Centre(confirmation->rect));
    EXPECT_TRUE(WaitGone(Titled("退出确认"))) << DescribeWindows();

    m_x->Click(MenuTitle(0));
    const auto menu = WaitTitleMenu(0);
    ASSERT_TRUE(menu) << DescribeWindows();
    const auto system = Settled(menu->xid);
    ASSERT_TRUE(system) << DescribeWindows();
    m_x->Click(MenuTitle(0));
    m_x->Click(POINT { system->rect.left + 40, Centre(system->rect).y });
    m_x->Click(POINT { system->rect.left + 40, Centre(system->rect).y });
    // Whatever the last clicks reached, the program answers: a dialog one of them opened is
    // closed with Escape.
    desktoptest::WaitUntil([&] { return !TitleMenu(0).has_value(); }, 2s);
    for (int i = 0; i < 3 && Others().size() > 0; ++i) {
        m_x->Tap(XK_Escape);
        desktoptest::WaitUntil([&] { return Others().empty(); }, 2s);
    }
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    ASSERT_TRUE(ProgramRuns()) << ProgramOutput();
    ExpectFrameAnswers();
}

// Without a window manager nobody keeps the stacking the program asks for: another client puts
// the exit confirmation under the frame and moves it aside. A click on the frame brings the
// confirmation back above it, the frame takes no input meanwhile, and the confirmation still
// answers its keys.
TEST_P(BadInputOnTheDesktop, AConfirmationPutUnderItsFrameComesBackAboveItOnAClick)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const auto confirmation = AskToExit();
    ASSERT_TRUE(confirmation) << DescribeWindows();
    m_x->MoveWindow(confirmation->frame, 40, 120);
    m_x->Lower(confirmation->frame);
    // Under a window manager the requests are its to grant; without one they hold.
    if (!GetParam()) {
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return StackIndex(confirmation->xid) < StackIndex(m_frame.xid); }, ShowLimit))
            << DescribeWindows();
    }
    m_x->Click(POINT { m_frame.rect.left + 990, m_frame.rect.top + 440 });
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return StackIndex(confirmation->xid) > StackIndex(m_frame.xid); }, ShowLimit))
        << DescribeWindows();
    m_x->Click(MenuTitle(0));
    EXPECT_FALSE(desktoptest::WaitUntil([&] { return TitleMenu(0).has_value(); }, 1500ms)) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    const auto moved = Find(Titled("退出确认"));
    ASSERT_TRUE(moved) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->HasKeyboard(*moved); }, ShowLimit)) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("退出确认"))) << DescribeWindows();
    ExpectFrameAnswers();
}

INSTANTIATE_TEST_SUITE_P(Desktop, BadInputOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
