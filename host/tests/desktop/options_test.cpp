// The option windows on a desktop, by X input only, over `vksim quote --options` on a manual
// clock pinned to Tuesday 2026-11-10 10:00: the navigation entry "期权" and its T-quote of the au
// chain, whose ladder rows show and whose prices follow a fixed price of the underlying, and
// with the trade simulator beside it, the ladder's menu and its point order.
#include <X11/keysym.h>

#include <iostream>
#include <map>
#include <optional>

#include "option_ladder.h"
#include "trading_desktop.h"

namespace desktopoptions {

using namespace desktopterminal;

class OptionsOnTheDesktop : public OptionLadder<Terminal> {};

TEST_P(OptionsOnTheDesktop, TheOptionTQuoteShowsTheChainAndFollowsTheUnderlying)
{
    const bool shown = OpenTheOptionTQuote();
    ASSERT_TRUE(shown) << ShownStrikes() << " strikes shown\n" << DescribeWindows();
    std::cout << "the option T-quote shows " << ShownStrikes() << " strikes" << std::endl;
    const auto before = SettledPixels(CallGrid());
    ASSERT_TRUE(Tell("price au2704 " + StrikeInsideTheLimits()));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(CallGrid()) != before; }, 20s))
        << "a fixed price of au2704 changed no call's cell";
    EXPECT_EQ(ShownStrikes(), 7);
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// scripts/demo's picture: the T-quote after a fixed price of its underlying (option-tquote.png),
// else option-tquote-unready.png.
TEST_P(OptionsOnTheDesktop, Demo)
{
    const bool shown = OpenTheOptionTQuote();
    if (shown) {
        const auto before = SettledPixels(CallGrid());
        Tell("price au2704 " + StrikeInsideTheLimits());
        desktoptest::WaitUntil([&] { return m_x->Pixels(CallGrid()) != before; }, 20s);
        WaitStill(CallGrid(), 10s);
    }
    KeepScreen(shown ? "option-tquote.png" : "option-tquote-unready.png");
    ASSERT_TRUE(shown) << ShownStrikes() << " strikes shown\n" << DescribeWindows();
    std::cout << "the option T-quote shows " << ShownStrikes() << " strikes" << std::endl;

    const bool spread = OpenTheCalendarSpreadReport();
    // The first quotes' marks gone.
    if (spread) WaitStill(SpreadBody(), 10s);
    KeepScreen(spread ? "spread.png" : "spread-unready.png");
    ASSERT_TRUE(spread) << TextBands(SpreadRowHeaders()) << " months shown\n" << DescribeWindows();
    std::cout << "the calendar-spread report shows " << TextBands(SpreadRowHeaders()) << " months" << std::endl;
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// "套利": the calendar-spread report of the first market, IF by month, its spreads drawn.
TEST_P(OptionsOnTheDesktop, TheCalendarSpreadReportShowsTheFirstMarketsMonths)
{
    ASSERT_TRUE(OpenTheOptionTQuote()) << DescribeWindows();
    const bool spread = OpenTheCalendarSpreadReport();
    ASSERT_TRUE(spread) << TextBands(SpreadRowHeaders()) << " months shown\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The report's cell menu on a right click of a spread cell: the page's items and the report's
// four rows (加入自选, 加入板块, 加入预警, 品种管理, after a separator), which a header cell does
// not have; "加入自选" without a virtual-contract service changes nothing.
TEST_P(OptionsOnTheDesktop, ASpreadCellsMenuAddsItsFourRowsAndOwnStocksWithoutAManagerChangeNothing)
{
    // The spread report's balloon would stand over the menu's lower rows.
    TurnTheGuideOff();
    ASSERT_TRUE(OpenTheOptionTQuote()) << DescribeWindows();
    ASSERT_TRUE(OpenTheCalendarSpreadReport()) << DescribeWindows();
    // The matrix's cells of the shipped layout: 100 by 28 pixels from (64, 99), the headers first.
    const POINT header = At(213, 113), cell = At(213, 197);
    const auto menuAt = [&](POINT at) -> std::optional<XTopLevel> {
        auto before = Windows();
        m_x->Click(at, 3);
        const auto popped = WaitNew(before);
        return popped ? Settled(popped->xid) : std::nullopt;
    };
    const auto closed = [&](const XTopLevel& menu) {
        return desktoptest::WaitUntil([&] { return !Find([&](const XTopLevel& w) { return w.xid == menu.xid; }); }, ShowLimit);
    };
    const auto plain = menuAt(header);
    ASSERT_TRUE(plain) << DescribeWindows();
    const LONG plainHeight = plain->rect.bottom - plain->rect.top;
    m_x->Tap(XK_Escape);
    ASSERT_TRUE(closed(*plain)) << DescribeWindows();

    const auto menu = menuAt(cell);
    ASSERT_TRUE(menu) << DescribeWindows();
    KeepScreen("spread-menu.png");
    const LONG height = menu->rect.bottom - menu->rect.top;
    // Four rows and a separator more; a row is between 18 and 30 pixels high.
    const LONG more = height - plainHeight;
    EXPECT_GE(more, 4 * 18) << plainHeight << " then " << height;
    EXPECT_LE(more, 4 * 30 + 12) << plainHeight << " then " << height;
    // 加入自选, the first of the four last rows.
    const LONG row = (more - 6) / 4;
    const POINT own { Centre(menu->rect).x, menu->rect.bottom - LONG(3.5 * double(row)) - 4 };
    m_x->Click(own);
    EXPECT_TRUE(closed(*menu)) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
    EXPECT_EQ(TextBands(SpreadRowHeaders()), 4);
}

// With the trade simulator: the ladder's own menu on a right click, and a point order from a
// put's ask, which opens "交易登录" before the trade login, whose login then opens "期货下单".
class OptionTradingOnTheDesktop : public OptionLadder<desktoptrading::TradingDesktop> {
protected:
    // The puts' 卖价 (the third column right of the strikes in the shipped layout "期权行情").
    static constexpr int PutAskX = 1109;
};

TEST_P(OptionTradingOnTheDesktop, TheLaddersMenuShowsAndAPutsAskOpensTheFuturesOrderWindowOnceLoggedIn)
{
    const bool shown = OpenTheOptionTQuote();
    ASSERT_TRUE(shown) << ShownStrikes() << " strikes shown\n" << DescribeWindows();
    const std::vector<int> bands = StrikeBands();
    ASSERT_EQ(bands.size(), 8u);
    // The title, then the strikes 540, 560, 580 and 600.
    const int row600 = bands[4];

    // A right click on the row: the page's menu with the ladder's own items.
    auto before = Windows();
    m_x->Click(POINT { At(PutAskX, 0).x, row600 }, 3);
    const auto popped = WaitNew(before);
    ASSERT_TRUE(popped) << DescribeWindows();
    const auto menu = Settled(popped->xid);
    ASSERT_TRUE(menu) << DescribeWindows();
    EXPECT_GT(menu->rect.bottom - menu->rect.top, 200) << "the cell menu's items\n" << DescribeWindows();
    KeepScreen("option-menu.png");
    m_x->Tap(XK_Escape);
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return !Find([&](const XTopLevel& w) { return w.xid == menu->xid; }); }, ShowLimit))
        << DescribeWindows();

    const POINT ask { At(PutAskX, 0).x, row600 };
    const auto login = ClickUntilShown(ask, "交易登录");
    ASSERT_TRUE(login) << DescribeWindows();
    EXPECT_FALSE(Find(Titled("期货下单"))) << DescribeWindows();
    // The login goes on to the order window by itself: no second click, no "模拟交易".
    ASSERT_TRUE(LogInThere(*login, false)) << DescribeWindows() << ProgramOutput();
    const auto window = WaitFor(Titled("期货下单"), std::chrono::seconds(30));
    ASSERT_TRUE(window) << DescribeWindows();
    EXPECT_FALSE(Find(Titled("模拟交易"))) << DescribeWindows();
    KeepScreen("option-order-window.png");
    EXPECT_TRUE(Book()[L"orders"].empty());
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, OptionsOnTheDesktop, testing::Bool(), ManagerName);
// With the window manager only.
INSTANTIATE_TEST_SUITE_P(Desktop, OptionTradingOnTheDesktop, testing::Values(true), ManagerName);

}  // namespace desktopoptions
