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
        if (!AltF4OnTheFrame()) return std::nullopt;
        const auto shown = WaitFor(Titled("退出确认"));
        return shown ? Settled(shown->xid) : shown;
    }

    int Confirmations() const
    {
        int n = 0;
        for (const XTopLevel& w : Windows()) n += w.title == "退出确认";
        return n;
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

// The desktop asks the frame to close twice over (a task bar clicked twice, a window manager
// that repeats itself), and once more while the confirmation is up: one confirmation shows.
// Escape closes it, none follows, and the frame takes the keys.
TEST_P(BadInputOnTheDesktop, ClosesAskedTwiceShowOneConfirmation)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    m_x->AskToClose(m_frame.xid);
    m_x->AskToClose(m_frame.xid);
    const auto shown = WaitFor(Titled("退出确认"));
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto confirmation = Settled(shown->xid);
    ASSERT_TRUE(confirmation) << DescribeWindows();
    m_x->AskToClose(m_frame.xid);
    EXPECT_FALSE(desktoptest::WaitUntil([&] { return Confirmations() > 1; }, 1500ms)) << DescribeWindows();
    ASSERT_TRUE(WaitKeyboard(*confirmation)) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("退出确认"))) << DescribeWindows();
    EXPECT_FALSE(desktoptest::WaitUntil([&] { return Confirmations() > 0; }, 1500ms))
        << "another confirmation followed\n" << DescribeWindows();
    ASSERT_TRUE(ProgramRuns()) << ProgramOutput();
    ExpectFrameTakesTheKeys();
}

// Keys typed while the confirmation closes (Alt+F4 as a quick hand types it, then Escape and at
// once Tab and letters; again with a click on 取消) reach whatever has the keyboard by then:
// no confirmation comes back and the frame takes the keys.
TEST_P(BadInputOnTheDesktop, KeysTypedWhileTheConfirmationClosesLeaveTheFrameTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    for (const bool escape : { true, false }) {
        SCOPED_TRACE(escape ? "Escape" : "取消");
        ASSERT_TRUE(TypeAltF4()) << DescribeWindows();
        const auto shown = WaitFor(Titled("退出确认"));
        ASSERT_TRUE(shown) << DescribeWindows();
        const auto confirmation = Settled(shown->xid);
        ASSERT_TRUE(confirmation) << DescribeWindows();
        if (escape) {
            ASSERT_TRUE(WaitKeyboard(*confirmation)) << DescribeWindows();
            m_x->Tap(XK_Escape);
        } else {
            ClickExitCancel(*confirmation);
        }
        m_x->Tap(XK_Tab);
        m_x->Type("ab");
        EXPECT_TRUE(WaitGone(Titled("退出确认"))) << DescribeWindows();
        EXPECT_FALSE(desktoptest::WaitUntil([&] { return Confirmations() > 0; }, 1000ms)) << DescribeWindows();
        ASSERT_TRUE(ProgramRuns()) << ProgramOutput();
        ASSERT_NO_FATAL_FAILURE(ExpectFrameTakesTheKeys());
    }
}

// The window manager restarted while the confirmation is up: the program keeps one
// confirmation over its frame, the confirmation takes the keys once the new manager gives it
// the keyboard (or a click does), and after Escape the frame takes them.
TEST_P(BadInputOnTheDesktop, TheWindowManagerRestartedUnderTheConfirmationLosesNoKeyboard)
{
    if (!GetParam()) GTEST_SKIP() << "without a window manager there is none to restart";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(AskToExit()) << DescribeWindows();
    ASSERT_TRUE(m_session->RestartManager()) << ReadText(m_base / "openbox.txt");
    // The new manager frames the windows anew: they are looked up again each time.
    const auto confirmationHasKeyboard = [&] {
        const auto now = Find(Titled("退出确认"));
        return now && m_x->HasKeyboard(*now);
    };
    const auto confirmation = WaitFor(Titled("退出确认"));
    ASSERT_TRUE(confirmation) << DescribeWindows();
    const auto settled = Settled(confirmation->xid);
    ASSERT_TRUE(settled) << DescribeWindows();
    EXPECT_EQ(Confirmations(), 1) << DescribeWindows();
    if (!desktoptest::WaitUntil(confirmationHasKeyboard, 3s)) m_x->Click(Centre(settled->rect));
    ASSERT_TRUE(desktoptest::WaitUntil(confirmationHasKeyboard, ShowLimit)) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("退出确认"))) << DescribeWindows();
    ASSERT_TRUE(ProgramRuns()) << ProgramOutput();
    ExpectFrameTakesTheKeys();
}

INSTANTIATE_TEST_SUITE_P(Desktop, BadInputOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
