// The option windows on a desktop, by X input only, over `vksim quote --options` on a manual
// clock pinned to Tuesday 2026-11-10 10:00: the navigation entry "期权" and its T-quote of the au
// chain, whose ladder rows show and whose prices follow a fixed price of the underlying, the
// calendar-spread report and the option strategy window, and with the trade simulator beside
// them, the ladder's menu and its point order and the strategy window's combination order.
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

    const bool strategy = OpenTheOptionStrategy();
    if (strategy) WaitStill(StrategyPayoff(), 10s);
    KeepScreen(strategy ? "option-strategy.png" : "option-strategy-unready.png");
    ASSERT_TRUE(strategy) << DescribeWindows();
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

// "期权策略": the bull call spread of the catalogue's first tab for the first month of 黄金 draws
// its payoff; "策略筛选" opens "期权策略筛选" and "加入自选" "期权策略名称", both cancelled with
// nothing changed, and the mouse resting on a template shows its tip.
TEST_P(OptionsOnTheDesktop, TheStrategyWindowDrawsTheBullCallSpreadAndOpensItsDialogs)
{
    ASSERT_TRUE(LoggedInOnThePinnedDay()) << DescribeWindows();
    ASSERT_TRUE(OpenTheOptionStrategy()) << DescribeWindows();
    const auto cancelled = [&](POINT button, const std::string& title) {
        const auto before = Windows();
        m_x->Click(button);
        const auto shown = WaitFor(Titled(title), 20s);
        if (!shown || !Settled(shown->xid)) return false;
        m_x->Tap(XK_Escape);
        return WaitGone([&](const XTopLevel& w) { return w.xid == shown->xid; }, 20s);
    };
    EXPECT_TRUE(cancelled(StrategyFilterButton(), "期权策略筛选")) << DescribeWindows();
    EXPECT_TRUE(cancelled(StrategyFavouriteButton(), "期权策略名称")) << DescribeWindows();
    EXPECT_TRUE(PayoffDrawn());

    // The tip of the second template once the mouse rests there.
    const auto before = Windows();
    const POINT second = StrategyTemplate(1);
    m_x->Move(second.x, second.y);
    const auto tip = WaitNew(before, 20s);
    EXPECT_TRUE(tip) << "no tip\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// With the trade simulator: the ladder's own menu on a right click, and a point order from a
// put's ask, which opens "交易登录" before the trade login, whose login then opens "期货下单".
class OptionTradingOnTheDesktop : public OptionLadder<desktoptrading::TradingDesktop> {
protected:
    // The puts' 卖价 (the third column right of the strikes in the shipped layout "期权行情").
    static constexpr int PutAskX = 1109;

    // Logged in for quotes and for trading, the strategy window's first strategy ordered twice
    // over, 是 answered: the book once it holds two orders and two positions; null when a step
    // failed (a failure added).
    Json::Value OrderTheFirstStrategyTwice()
    {
        if (!LoggedInOnThePinnedDay()) return ADD_FAILURE() << DescribeWindows(), Json::Value();
        if (!OpenTheOptionStrategy()) return ADD_FAILURE() << "no payoff drawn\n" << DescribeWindows(), Json::Value();
        LogInFromTheStrip();
        if (HasFatalFailure()) return Json::Value();
        if (!Book()[L"orders"].empty()) return ADD_FAILURE() << "the login sent an order", Json::Value();
        // "模拟交易" over the strategy list, clear of the order strip and the query window.
        const auto trade = Find(Titled("模拟交易"));
        if (!trade) return ADD_FAILURE() << DescribeWindows(), Json::Value();
        m_x->MoveWindow(trade->xid, 10, 80);
        if (!desktoptest::WaitUntil([&] {
                const auto moved = Find(Titled("模拟交易"));
                return moved && moved->rect.top < 200 && moved->rect.left < 100;
            }, ShowLimit))
            return ADD_FAILURE() << DescribeWindows(), Json::Value();

        m_x->Click(StrategyCopiesField());
        m_x->Tap(XK_End);
        for (int i = 0; i < 4; ++i) m_x->Tap(XK_BackSpace);
        m_x->Type("2");
        m_emptyQuery = m_x->Pixels(StrategyQuery());
        m_x->Click(StrategyOrderButton());
        const auto asked = WaitFor(Titled("组合下单"), 30s);
        const auto box = asked ? Settled(asked->xid) : std::nullopt;
        if (!box) return ADD_FAILURE() << "no 组合下单\n" << DescribeWindows(), Json::Value();
        // 是: the left one of the question's two buttons.
        m_x->Click(POINT { (box->rect.left + box->rect.right) / 2 - 30, box->rect.bottom - 33 });
        Json::Value book;
        if (!desktoptest::WaitUntil([&] {
                book = Book();
                return book[L"orders"].size() >= 2 && book[L"positions"].size() >= 2;
            }, 60s))
            ADD_FAILURE() << BookText(book);
        return book;
    }

    // The query window shows lines it did not show before the order.
    bool QueryListed()
    {
        const RECT query = StrategyQuery();
        return desktoptest::WaitUntil([&] { return m_x->Pixels(query) != m_emptyQuery; }, 30s) && WaitStill(query, 10s);
    }

    std::vector<std::uint32_t> m_emptyQuery;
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

// The strategy window's combination order after the trade login typed into "交易登录": 份数 2
// and "下单" ask "组合下单", and 是 sends the two legs, which the simulator's book holds as two
// orders of two lots, one bought and one sold, and which the trade query add-in's window in the
// strategy window lists as positions.
TEST_P(OptionTradingOnTheDesktop, TheStrategyWindowsOrderSendsBothLegsOnceAsked)
{
    const Json::Value book = OrderTheFirstStrategyTwice();
    ASSERT_EQ(book[L"orders"].size(), 2u) << BookText(book);
    std::map<std::wstring, int> sides;
    for (const Json::Value& order : book[L"orders"]) {
        EXPECT_EQ(order[L"130"].asString(), L"2") << BookText(order);
        ++sides[order[L"112"].asString()];
    }
    EXPECT_EQ(sides[L"0"], 1) << "one leg bought";
    EXPECT_EQ(sides[L"1"], 1) << "one leg sold";
    EXPECT_TRUE(QueryListed()) << DescribeWindows();
    EXPECT_EQ(Book()[L"orders"].size(), 2u) << "sent once";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// scripts/demo's picture: the query window listing the two legs' positions (option-combo.png),
// else option-combo-unready.png.
TEST_P(OptionTradingOnTheDesktop, Demo)
{
    const Json::Value book = OrderTheFirstStrategyTwice();
    const bool listed = book[L"orders"].size() == 2 && QueryListed();
    KeepScreen(listed ? "option-combo.png" : "option-combo-unready.png");
    ASSERT_TRUE(listed) << BookText(book) << "\n" << DescribeWindows();
    std::cout << "the strategy window's combination order sent " << book[L"orders"].size() << " orders" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Desktop, OptionsOnTheDesktop, testing::Bool(), ManagerName);
// With the window manager only.
INSTANTIATE_TEST_SUITE_P(Desktop, OptionTradingOnTheDesktop, testing::Values(true), ManagerName);

}  // namespace desktopoptions
