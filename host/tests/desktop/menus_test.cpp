// The title bar's menus and the page cells' context menus under a user's mouse and keys.
#include <X11/keysym.h>

#include "terminal_desktop.h"

namespace desktopterminal {

class MenusOnTheDesktop : public Terminal {};

// A click on a title opens its menu; the pointer moved to the next title opens that one in its
// place, through all five; 帮助's last item, 关于, opens the About box over the frame, and its
// 确定 closes it. No error box shows at any step.
TEST_P(MenusOnTheDesktop, EachTitleMenuOpensInTurnAndAboutShowsAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    m_x->Click(MenuTitle(0));
    for (int title = 0; title < 5; ++title) {
        // Slid across as a hand does, a few pixels at a time.
        for (int step = 1; title > 0 && step <= 4; ++step)
            m_x->Move(MenuTitle(title - 1).x + 11 * step, MenuTitle(title).y);
        const auto menu = WaitTitleMenu(title);
        ASSERT_TRUE(menu) << "title " << title << "\n" << DescribeWindows();
        EXPECT_TRUE(ErrorBoxes().empty()) << "title " << title << "\n" << DescribeWindows();
        // The menu before it is gone: one menu shows.
        EXPECT_TRUE(WaitUntilOnlyMenu(title)) << "title " << title << "\n" << DescribeWindows();
    }
    const auto help = Settled(TitleMenu(4) ? TitleMenu(4)->xid : 0);
    ASSERT_TRUE(help) << DescribeWindows();
    const auto before = Windows();
    m_x->Click(POINT { help->rect.left + 40, help->rect.bottom - 10 });
    const auto about = WaitNew(before);
    ASSERT_TRUE(about) << DescribeWindows();
    EXPECT_FALSE(TitleMenu(4)) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    // Over the frame's middle, above it.
    const POINT middle = Centre(m_frame.rect), centre = Centre(about->rect);
    EXPECT_LE(std::abs(middle.x - centre.x), 20) << DescribeWindows();
    EXPECT_LE(std::abs(middle.y - centre.y), 20) << DescribeWindows();
    EXPECT_GT(StackIndex(about->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    // 确定 is at the bottom, in the middle.
    m_x->Click(POINT { centre.x, about->rect.bottom - 16 });
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == about->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// Opened, slid to the next title and closed with Escape: no menu and no error box remain, the
// titles look as before, and the next menu opens as the first did.
TEST_P(MenusOnTheDesktop, EscapeClosesASlidMenuAndLeavesNothingBehind)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const RECT titles { m_frame.rect.left, m_frame.rect.top, m_frame.rect.left + 220, m_frame.rect.top + 28 };
    const POINT away = Centre(m_frame.rect);
    m_x->Move(away.x, away.y);
    const auto looked = m_x->Pixels(titles);
    m_x->Click(MenuTitle(0));
    ASSERT_TRUE(WaitTitleMenu(0)) << DescribeWindows();
    for (int step = 1; step <= 4; ++step) m_x->Move(MenuTitle(0).x + 11 * step, MenuTitle(1).y);
    ASSERT_TRUE(WaitTitleMenu(1)) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel&) { return TitleMenu(1).has_value(); })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    m_x->Move(away.x, away.y);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(titles) == looked; }, ShowLimit))
        << "a title stays highlighted";

    m_x->Click(MenuTitle(2));
    EXPECT_TRUE(WaitTitleMenu(2)) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel&) { return TitleMenu(2).has_value(); })) << DescribeWindows();
}

// Slid from 系统 to 帮助 and closed, the menus open under their own titles again: 系统's, then
// 行情's, each with its left edge under its title, not where the last one was.
TEST_P(MenusOnTheDesktop, AfterASlideEachMenuOpensUnderItsOwnTitle)
{
    // A guide balloon at the pointer would take the slide.
    TurnTheGuideOff();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    for (const int clicked : { 0, 1 }) {
        SCOPED_TRACE(clicked);
        m_x->Click(MenuTitle(0));
        ASSERT_TRUE(WaitTitleMenu(0)) << DescribeWindows();
        for (int title = 1; title < 5; ++title) {
            for (int step = 1; step <= 4; ++step) m_x->Move(MenuTitle(title - 1).x + 11 * step, MenuTitle(title).y);
            ASSERT_TRUE(WaitTitleMenu(title)) << "title " << title << "\n" << DescribeWindows();
        }
        m_x->Tap(XK_Escape);
        ASSERT_TRUE(WaitGone([&](const XTopLevel&) { return TitleMenu(4).has_value(); })) << DescribeWindows();
        // Off the title's middle: no double click with the press that opened 系统's menu.
        m_x->Click(POINT { MenuTitle(clicked).x + 6, MenuTitle(clicked).y });
        const auto shown = WaitNew({ m_frame });
        ASSERT_TRUE(shown) << DescribeWindows();
        const auto menu = Settled(shown->xid);
        ASSERT_TRUE(menu) << DescribeWindows();
        EXPECT_TRUE(TitleMenu(clicked) && TitleMenu(clicked)->xid == menu->xid)
            << "the menu of title " << clicked << " opened elsewhere\n" << DescribeWindows();
        m_x->Tap(XK_Escape);
        ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    }
}

// A page cell's context menu and its sub-menu show their items the moment they are mapped, and
// the desktop is told they are menus (not tips, which close by themselves).
TEST_P(MenusOnTheDesktop, ContextMenusArePaintedWhenTheyShow)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const auto before = Windows();
    m_x->Click(POINT { m_frame.rect.left + 990, m_frame.rect.top + 440 }, 3);
    const auto shown = WaitNew(before);
    ASSERT_TRUE(shown) << DescribeWindows();
    EXPECT_LT(BlackShare(shown->rect), 0.5) << DescribeWindows();
    EXPECT_EQ(shown->type, "_NET_WM_WINDOW_TYPE_POPUP_MENU") << DescribeWindows();
    const auto menu = Settled(shown->xid);
    ASSERT_TRUE(menu) << DescribeWindows();
    // The first item opens its sub-menu.
    const auto withMenu = Windows();
    m_x->Move(menu->rect.left + 40, menu->rect.top + 12);
    const auto sub = WaitNew(withMenu);
    ASSERT_TRUE(sub) << DescribeWindows();
    EXPECT_LT(BlackShare(sub->rect), 0.5) << DescribeWindows();
    EXPECT_EQ(sub->type, "_NET_WM_WINDOW_TYPE_POPUP_MENU") << DescribeWindows();
    // Escape closes one level at a time.
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == sub->xid; })) << DescribeWindows();
    EXPECT_TRUE(Find([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, MenusOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
