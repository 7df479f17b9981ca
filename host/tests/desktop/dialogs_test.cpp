// The frame's modal dialogs on the desktop: where they open, what stays above what, and the
// keys that answer them.
#include <X11/keysym.h>

#include "terminal_desktop.h"

namespace desktopterminal {

class DialogsOnTheDesktop : public Terminal {
protected:
    std::optional<XTopLevel> WaitExitConfirmation() { return WaitFor(Titled("退出确认")); }

    // 系统 ▸ 退出, the last item of the first title menu.
    void ChooseExit()
    {
        // Off the title's middle: no double click with the last click there.
        m_x->Click(POINT { MenuTitle(0).x - 6, MenuTitle(0).y });
        const auto shown = WaitTitleMenu(0);
        ASSERT_TRUE(shown) << DescribeWindows();
        const auto menu = Settled(shown->xid);
        ASSERT_TRUE(menu) << DescribeWindows();
        m_x->Click(POINT { menu->rect.left + 40, menu->rect.bottom - 10 });
    }
};

// Alt+F4 on the frame asks for its exit confirmation, centred over the frame. While it is up
// the frame takes no input and a click on it leaves the confirmation above it; Escape cancels
// it, and keypad Enter answers its default button, 退出, which ends the program.
TEST_P(DialogsOnTheDesktop, TheExitConfirmationStaysAboveItsFrameAndAnswersTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(AltF4OnTheFrame()) << DescribeWindows();
    auto confirmation = WaitExitConfirmation();
    ASSERT_TRUE(confirmation) << DescribeWindows();
    const POINT middle = Centre(m_frame.rect), centre = Centre(confirmation->rect);
    EXPECT_LE(std::abs(middle.x - centre.x), 20) << DescribeWindows();
    EXPECT_LE(std::abs(middle.y - centre.y), 20) << DescribeWindows();
    EXPECT_GT(StackIndex(confirmation->xid), StackIndex(m_frame.xid)) << DescribeWindows();

    // A click on the frame, and one on a menu title: the confirmation stays on top, no menu opens.
    m_x->Click(POINT { m_frame.rect.left + 990, m_frame.rect.top + 440 });
    m_x->Click(MenuTitle(0));
    EXPECT_FALSE(desktoptest::WaitUntil([&] {
        return StackIndex(confirmation->xid) < StackIndex(m_frame.xid) || TitleMenu(0).has_value();
    }, 1500ms)) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();

    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("退出确认"))) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());

    // The frame takes the keys again: Alt+F4 asks once more, keypad Enter exits.
    ASSERT_TRUE(AltF4OnTheFrame()) << DescribeWindows();
    confirmation = WaitExitConfirmation();
    ASSERT_TRUE(confirmation) << DescribeWindows();
    m_x->Tap(XK_KP_Enter);
    const auto code = m_program->Wait(30s);
    ASSERT_TRUE(code.has_value()) << DescribeWindows();
    EXPECT_EQ(*code, 1) << ProgramOutput();
}

// Whichever way the exit confirmation was asked for, the window manager's Alt+F4 (which may
// keep the Alt release) or 系统 ▸ 退出, and whichever way it is cancelled, Escape or a click on
// 取消: it takes the keys while it is up, and the frame has them back after it.
TEST_P(DialogsOnTheDesktop, EveryRoadThroughTheExitConfirmationLeavesTheFrameTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    struct Road {
        const char* name;
        bool altF4;
        bool escape;
    };
    const Road roads[] = {
        { "Alt+F4, Escape", true, true },
        { "Alt+F4, 取消", true, false },
        { "系统 ▸ 退出, Escape", false, true },
        { "系统 ▸ 退出, 取消", false, false },
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        if (road.altF4) {
            ASSERT_TRUE(TypeAltF4()) << DescribeWindows();
        } else {
            ASSERT_NO_FATAL_FAILURE(ChooseExit());
        }
        const auto shown = WaitExitConfirmation();
        ASSERT_TRUE(shown) << DescribeWindows();
        const auto confirmation = Settled(shown->xid);
        ASSERT_TRUE(confirmation) << DescribeWindows();
        if (road.escape) {
            ASSERT_TRUE(WaitKeyboard(*confirmation)) << DescribeWindows();
            m_x->Tap(XK_Escape);
        } else {
            ClickExitCancel(*confirmation);
        }
        ASSERT_TRUE(WaitGone(Titled("退出确认"))) << "the confirmation stays\n" << DescribeWindows();
        ASSERT_NO_FATAL_FAILURE(ExpectFrameTakesTheKeys());
        ASSERT_TRUE(ProgramRuns());
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, DialogsOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
