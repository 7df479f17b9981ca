// The chart windows under a user's mouse and keys: the futures report's row opens the combined
// window with its K-line chart, whose context menu and dialogs open above the frame, show drawn
// and close again.
#include <X11/keysym.h>

#include "terminal_desktop.h"

namespace desktopterminal {

class ChartsOnTheDesktop : public Terminal {};

TEST_P(ChartsOnTheDesktop, TheKLineChartsContextMenuShowsDrawnAndEscapeClosesIt)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    KeepScreen("combined.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();

    const auto before = Windows();
    m_x->Click(At(760, 330), 3);
    const auto shown = WaitNew(before);
    ASSERT_TRUE(shown) << DescribeWindows();
    EXPECT_EQ(shown->type, "_NET_WM_WINDOW_TYPE_POPUP_MENU") << DescribeWindows();
    const auto menu = Settled(shown->xid);
    ASSERT_TRUE(menu) << DescribeWindows();
    EXPECT_LT(BlackShare(menu->rect), 0.5) << DescribeWindows();
    KeepScreen("kline-menu.png");
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The same menu over an indicator line: its third item, 指标参数, opens the indicator's
// parameter dialog above the frame, drawn, and Escape closes it; the chart takes the mouse again.
TEST_P(ChartsOnTheDesktop, AnIndicatorsParameterDialogOpensFromTheMenuAboveTheFrameAndEscapeClosesIt)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();

    auto before = Windows();
    m_x->Click(At(760, 330), 3);
    const auto shown = WaitNew(before);
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto menu = Settled(shown->xid);
    ASSERT_TRUE(menu) << DescribeWindows();
    const int rows = 4;
    const int height = menu->rect.bottom - menu->rect.top;
    before = Windows();
    m_x->Click(POINT { Centre(menu->rect).x, menu->rect.top + height * 5 / (2 * rows) });
    const auto opened = WaitNew(before);
    ASSERT_TRUE(opened) << DescribeWindows();
    const auto dialog = Settled(opened->xid);
    ASSERT_TRUE(dialog) << DescribeWindows();
    KeepScreen("kline-parameters.png");
    EXPECT_FALSE(Find([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    EXPECT_NE(dialog->type, "_NET_WM_WINDOW_TYPE_POPUP_MENU") << DescribeWindows();
    EXPECT_GT(StackIndex(dialog->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    EXPECT_LT(BlackShare(dialog->rect), 0.5) << DescribeWindows();
    EXPECT_TRUE(Inside(m_frame.rect, dialog->rect)) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    desktoptest::WaitUntil([&] { return m_x->HasKeyboard(*dialog); }, 3s);
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; })) << DescribeWindows();

    // A right click opens the menu again: the chart was given back its input.
    before = Windows();
    m_x->Click(At(760, 330), 3);
    const auto again = WaitNew(before);
    ASSERT_TRUE(again) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == again->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The information panel's trade details take the combined window's menu: its 大单提取 opens the
// big-deal dialog above the frame, whose edit the keys fill; Enter applies the standard, the
// details drop the small trades, and the next menu shows the item ticked.
TEST_P(ChartsOnTheDesktop, TheBigDealDialogOpensFromThePanelsMenuAndEnterAppliesTheTypedStandard)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();

    const POINT details = At(1460, 700);
    const RECT list { details.x - 100, details.y - 250, details.x + 120, details.y + 80 };
    auto before = Windows();
    m_x->Click(details, 3);
    auto shown = WaitNew(before);
    ASSERT_TRUE(shown) << DescribeWindows();
    auto menu = Settled(shown->xid);
    ASSERT_TRUE(menu) << DescribeWindows();
    // 后退, 查看全部, 信息窗口, 大单提取 and 参数设置 between three separators: 大单提取 sits at
    // about seven tenths of the menu's height, its tick in the first 24 pixels.
    const auto bigDealRow = [](const RECT& r) { return r.top + (r.bottom - r.top) * 69 / 100; };
    const auto tickOf = [&](const RECT& r) { return RECT { r.left + 4, bigDealRow(r) - 7, r.left + 26, bigDealRow(r) + 7 }; };
    const auto unticked = m_x->Pixels(tickOf(menu->rect));
    const auto allTrades = m_x->Pixels(list);
    before = Windows();
    m_x->Click(POINT { Centre(menu->rect).x, bigDealRow(menu->rect) });
    const auto opened = WaitNew(before);
    ASSERT_TRUE(opened) << DescribeWindows();
    const auto dialog = Settled(opened->xid);
    ASSERT_TRUE(dialog) << DescribeWindows();
    KeepScreen("big-deal.png");
    EXPECT_NE(dialog->type, "_NET_WM_WINDOW_TYPE_POPUP_MENU") << DescribeWindows();
    EXPECT_GT(StackIndex(dialog->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    EXPECT_LT(BlackShare(dialog->rect), 0.5) << DescribeWindows();
    EXPECT_TRUE(Inside(m_frame.rect, dialog->rect)) << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->HasKeyboard(*dialog); }, 3s)) << DescribeWindows();

    // The edit holds the keyboard: whatever it shows goes, 20 comes.
    m_x->Tap(XK_End);
    for (int i = 0; i < 4; ++i) m_x->Tap(XK_BackSpace);
    m_x->Type("20");
    m_x->Tap(XK_Return);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; })) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(list) != allTrades; }, 3s))
        << "the details still show every trade";
    KeepScreen("big-deal-applied.png");

    before = Windows();
    m_x->Click(details, 3);
    shown = WaitNew(before);
    ASSERT_TRUE(shown) << DescribeWindows();
    menu = Settled(shown->xid);
    ASSERT_TRUE(menu) << DescribeWindows();
    KeepScreen("big-deal-menu.png");
    EXPECT_NE(m_x->Pixels(tickOf(menu->rect)), unticked) << "大单提取 is not ticked";
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, ChartsOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
