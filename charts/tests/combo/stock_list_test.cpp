// The multi-stock window's stock list and pages: how a page moves and wraps, what the cells are
// told, the block chosen from the saved state, the options and the service's blocks, the
// preferred blocks of "ALL_Market", the saved explicit list, stepping through the stocks, and
// saved state that does not fit.
#include <gtest/gtest.h>

#include <mutex>

#include "combo_blocks.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace stock_list_test {

using combo_blocks::BlocksTest;
using combo_world::Member;
using combo_world::Stage;

// One starting position and a run of moves from it. The three vectors run in parallel: entry i of
// firsts and lastPage is what must hold after move i. They need the same length, because the loop
// counts by deltas and would read past the end of a shorter one.
struct PagingCase {
    const char* name;
    int stocks;
    int first;
    std::vector<int> deltas;
    std::vector<int> firsts;    // the first index after each move
    std::vector<bool> lastPage; // m_atLastPage after each move
};

TEST_F(BlocksTest, PagesMoveWrapAndStayByTheStockCountAndTheLastPageFlag)
{
    // The window has four cells. A backward move from 0 lands on the last page: 8 for ten stocks,
    // 4 for eight. A forward move past the list depends on m_atLastPage: with eight stocks 4 + 4 =
    // 8 is past the end, so the first try stays at 4 and sets the flag, and the second goes to 0
    // and clears it. With ten, reaching the partial page at 8 sets the flag at once, so the next
    // move wraps.
    const PagingCase cases[] = {
        { "back from the first page of ten: the last, partial page", 10, 0, { -4 }, { 8 }, { true } },
        { "back from the first page of eight: the last full page", 8, 0, { -4 }, { 4 }, { true } },
        { "forward through ten wraps after the partial page", 10, 0, { 4, 4, 4 }, { 4, 8, 0 }, { false, true, false } },
        { "forward through eight stays once on the last page, then wraps", 8, 0, { 4, 4, 4 }, { 4, 4, 0 },
          { false, true, false } },
        { "three stocks in four cells never leave the first page", 3, 2, { 4, -4, 0, 8 }, { 0, 0, 0, 0 },
          { true, true, true, false } },
    };
    // The expected indices hold for pages of four, hence the check of the cell count before any
    // case runs.
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    ASSERT_EQ(made.m_cells.size(), 4u);
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list goes straight into the window with no block behind it, so the cases depend on
        // ShowPage and not on how a block is loaded.
        made.m_stocks = Stocks(c.stocks);
        made.m_firstIndex = c.first;
        // The same window serves every case, and this flag decides what a forward move past the
        // end does. One left on by the case before would turn a move that should stay into a wrap.
        made.m_atLastPage = false;
        made.m_atFirstPage = true;
        for (size_t i = 0; i < c.deltas.size(); ++i) {
            made.ShowPage(c.deltas[i], true);
            EXPECT_EQ(made.m_firstIndex, c.firsts[i]) << "move " << i;
            EXPECT_EQ(made.m_atLastPage, c.lastPage[i]) << "move " << i;
        }
    }
    // The wrap to the first page marks it.
    made.m_stocks = Stocks(10);
    // Index 8 of ten stocks with the flag on is where forward paging ends: 8 + 4 = 12 is past the
    // list, so the page returns to 0. m_atFirstPage starts false so that the true checked below
    // has to come from ShowPage.
    made.m_firstIndex = 8;
    made.m_atLastPage = true;
    made.m_atFirstPage = false;
    made.ShowPage(4, true);
    EXPECT_EQ(made.m_firstIndex, 0);
    EXPECT_TRUE(made.m_atFirstPage);
}

TEST_F(BlocksTest, ThePartialLastPageShowsItsStocksAndHidesTheCellsWithout)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    made.m_stocks = Stocks(10);
    made.m_firstIndex = 0;
    made.Show(true);
    // Cleared after Show, the recordings below hold only what ShowPage made the cells do.
    Kit().ClearCalls();
    made.ShowPage(-4, false);
    EXPECT_EQ(ChartStocks(made), (std::vector<std::wstring> { L"(1,S8)", L"(1,S9)", L"-", L"-" }));
    // m_shownStocks counts the stocks on the page, not the cells: from index 8 of ten there are
    // two, so entry 1 is S9.
    ASSERT_EQ(made.m_shownStocks.size(), 2u);
    EXPECT_EQ(made.m_shownStocks[1], Veko::STKPTR(1, L"S9"));
    for (size_t i = 0; i < 4; ++i) {
        const auto& cell = made.m_cells[i];
        const auto commands = CallsOf(cell.chart, L"Do");
        // Each cell gets exactly one command, the empty ones included. Cells 2 and 3 have to be
        // told that they have no stock, or they would keep the one from an earlier page.
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].json[L"Function"], L"ChangeStock");
        EXPECT_EQ(commands[0].json[L"WndType"], L"MultiStock");
        EXPECT_EQ(commands[0].json[L"SubscribeNow"], false);
        // The panel gets the same command.
        EXPECT_EQ(CallsOf(cell.info, L"Do").at(0).json, commands[0].json);
        EXPECT_EQ(CallsOf(cell.chart, L"Show").back().numbers, (std::vector<long> { i < 2 ? 1L : 0L })) << i;
    }
    // Without a list of stocks no cell is told and every cell is hidden.
    Kit().ClearCalls();
    // Stocks is a number here instead of an array. The two stocks left in m_shownStocks by the
    // page above must go as well, or cells 0 and 1 would still count as filled.
    made.ChangeCellStocks(Member(L"Stocks", 3));
    made.UpdateCellVisibility();
    EXPECT_TRUE(made.m_shownStocks.empty());
    for (const auto& cell : made.m_cells) {
        EXPECT_TRUE(CallsOf(cell.chart, L"Do").empty());
        EXPECT_EQ(CallsOf(cell.chart, L"Show").back().numbers, (std::vector<long> { 0 }));
    }
}

TEST_F(BlocksTest, AMultiCycleWindowShowsTheActiveStockInEveryCellAndPagesThroughItsCycles)
{
    Json::Value columns = Member(L"MultiCycle", 4);
    // The list is filed under the number of cells as text, here "4". Six cycles over four cells
    // make two pages: entries 0 to 3, then 4 and 5.
    for (const wchar_t* cycle : { L"Trend", L"KLine_Day", L"KLine_Week", L"KLine_Month", L"KLine_Min", L"KLine_Day" })
        columns[L"MultiCycleIndex"][L"4"].append(cycle);
    Unit(L"P", Json::Value(Json::objectValue));
    Options(columns);
    auto& made = Make({ { L"Type", L"MultiCycle" }, { L"PersistentDataID", L"P" } });
    made.m_activeStock = Veko::STKPTR(1, L"S3");
    // Ten stocks are set, yet the paging follows the six cycles. From index 4 two cycles remain,
    // so two cells show S3 and two get no stock; counted by stocks, all four cells would be
    // filled.
    made.m_stocks = Stocks(10);
    made.m_firstIndex = 0;
    Kit().ClearCalls();
    made.ShowPage(4, true);
    EXPECT_EQ(made.m_firstIndex, 4);
    EXPECT_EQ(ChartStocks(made), (std::vector<std::wstring> { L"(1,S3)", L"(1,S3)", L"-", L"-" }));
    const auto command = CallsOf(made.m_cells[2].chart, L"Do").at(0).json;
    EXPECT_EQ(command[L"WndType"], L"MultiCycle");
    EXPECT_EQ(command[L"SimpleCaption"], true);
    // Cell 1, a K-line chart, takes the list's sixth cycle after its stock; cell 0 is a
    // time-sharing chart and cells 2 and 3 are past the list.
    const auto cycles = CallsOf(made.m_cells[1].chart, L"Do");
    EXPECT_EQ(made.m_cells[0].chart->GetType(), L"TrendChart");
    ASSERT_EQ(cycles.size(), 2u);
    EXPECT_EQ(cycles[1].json[L"Function"], L"ChangeCycle");
    EXPECT_EQ(cycles[1].json[L"Cycle2"], L"KLine_Day");
    for (size_t i : { 0, 2, 3 }) EXPECT_EQ(CallsOf(made.m_cells[i].chart, L"Do").size(), 1u) << i;
    // Six cycles less the first index 4 leave two cells in use.
    EXPECT_EQ(made.GetPageCellCount(), 2);
}

// The installation ships no cycle lists: a multi-cycle window whose options list none for its
// page size (or an empty one) still shows the stock in every cell, from the time-sharing chart
// up through the K-line cycles.
TEST_F(BlocksTest, AMultiCycleWindowWithoutACycleListShowsTheStockInEveryCellInCyclesOfItsOwn)
{
    // An empty array under the right size has to count as no list at all. Taken literally it would
    // leave every cell without a cycle and so without the stock.
    Json::Value emptyList = Member(L"MultiCycle", 4);
    emptyList[L"MultiCycleIndex"][L"4"] = Json::Value(Json::arrayValue);
    const struct {
        const char* name;
        Json::Value columns;
    } cases[] = { { "no options", Json::Value() }, { "an empty list", emptyList } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the pass before is taken down before the options tree is replaced beneath
        // it.
        if (combo) combo->PreDestroy({});
        Stage().options->tree = Json::Value(Json::objectValue);
        if (!c.columns.isNull()) Options(c.columns);
        // Each case has a unit named after it, so what one window saves is not read by the next.
        const std::wstring unit = platform::Utf8ToWide(c.name);
        Unit(unit, Json::Value(Json::objectValue));
        auto& made = Make({ { L"Type", L"MultiCycle" }, { L"PersistentDataID", unit } });
        ASSERT_EQ(made.m_cells.size(), 4u);
        made.m_activeStock = Veko::STKPTR(1, L"S3");
        made.m_stocks = Stocks(10);
        made.m_firstIndex = 0;
        made.Show(true);
        Kit().ClearCalls();
        // A move by 0 shows the current page again, which is enough to send every cell its stock
        // and its cycle.
        made.ShowPage(0, true);
        EXPECT_EQ(ChartStocks(made), (std::vector<std::wstring>(4, L"(1,S3)")));
        EXPECT_EQ(made.m_cells[0].chart->GetType(), L"TrendChart");
        // Cell 0 is the time-sharing chart and takes no K-line cycle, so cell i is matched with
        // entry i - 1: cell 3 gets KLine_15Min.
        const wchar_t* cycles[] = { L"KLine_Min", L"KLine_5Min", L"KLine_15Min" };
        for (size_t i = 1; i < 4; ++i) {
            EXPECT_EQ(made.m_cells[i].chart->GetType(), L"KLineChart") << i;
            const auto commands = CallsOf(made.m_cells[i].chart, L"Do");
            // The stock comes first and the cycle second, which is why the cycle is read from
            // entry 1.
            ASSERT_EQ(commands.size(), 2u) << i;
            EXPECT_EQ(commands[1].json[L"Cycle2"], cycles[i - 1]) << i;
        }
        for (const auto& cell : made.m_cells)
            EXPECT_EQ(CallsOf(cell.chart, L"Show").back().numbers, (std::vector<long> { 1 }));
        EXPECT_EQ(made.GetPageCellCount(), 4);
    }
}

TEST_F(BlocksTest, WithNothingSavedTheFirstBlockThatHoldsStocksIsShownFromItsFirstPage)
{
    // The block without stocks is set up first, so B1 can only be chosen by passing over it.
    Block(L"EMPTY", {});
    Block(L"B1", Stocks(6));
    Block(L"B2", Stocks(3, L"T"));
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    made.DoCommand(L"NewParam", {});
    EXPECT_EQ(made.m_activeBlock, L"B1");
    EXPECT_EQ(made.m_stocks.size(), 6u);
    // The list for stepping holds the whole block, not just the four stocks on the page.
    EXPECT_EQ(made.m_navStocks.size(), 6u);
    EXPECT_EQ(made.m_firstIndex, 0);
    // With no stock saved, the first one on the page becomes active, and NewParam writes both it
    // and the block found back to the unit.
    EXPECT_EQ(made.m_activeStock, Veko::STKPTR(1, L"S0"));
    EXPECT_EQ(ChartStocks(made), (std::vector<std::wstring> { L"(1,S0)", L"(1,S1)", L"(1,S2)", L"(1,S3)" }));
    const Json::Value saved = UnitData(L"P");
    EXPECT_EQ(saved[L"ActiveStock"], L"(1,S0)");
    EXPECT_EQ(saved[L"ActiveBlock"], L"B1");

    // The default block of the options comes before the service's list; an empty saved block
    // counts as none.
    made.PreDestroy({});
    // B2 stands after B1 among the blocks, so its being shown proves that the option was asked
    // first. The saved EMPTY block has to be rejected before that. B2's three stocks leave the
    // fourth cell without one.
    Quote(L"内容窗口.K线/走势/闪电图.默认初始化品种版块", L"B2");
    auto& second = Window(L"MultiVekoTrend", Member(L"ActiveBlock", L"EMPTY"));
    second.DoCommand(L"NewParam", {});
    EXPECT_EQ(second.m_activeBlock, L"B2");
    EXPECT_EQ(ChartStocks(second), (std::vector<std::wstring> { L"(1,T0)", L"(1,T1)", L"(1,T2)", L"-" }));
}

TEST_F(BlocksTest, AllMarketShowsTheFirstPreferredBlockThatHoldsTheActiveStockOnItsPage)
{
    Block(L"P1", Stocks(3, L"X"));
    Block(L"P2", Stocks(6));
    // NONE has no block and P1 does not hold the stock, so the search has to go on to the third
    // name.
    GetUIPropertyMgr()->settings.preferredBlocks = { L"NONE", L"P1", L"P2" };
    Json::Value data = Member(L"ActiveBlock", L"ALL_Market");
    // The lower-case code has to match S5, so stocks compare without regard to case. S5 is at
    // index 5 of P2, and with four cells its page starts at 5 / 4 * 4 = 4.
    data[L"ActiveStock"] = L"(1,s5)";
    auto& made = Window(L"MultiVekoTrend", data);
    made.DoCommand(L"NewParam", {});
    EXPECT_EQ(made.m_activeBlock, L"P2");
    EXPECT_EQ(made.m_firstIndex, 4);
    EXPECT_EQ(ChartStocks(made), (std::vector<std::wstring> { L"(1,S4)", L"(1,S5)", L"-", L"-" }));

    // No preferred block holds it: the name stays, and no block of that name changes the list.
    made.DoCommand(L"NewParam", { { L"ActiveStock", L"(9,Z)" }, { L"ActiveBlock", L"ALL_Market" } });
    EXPECT_EQ(made.m_activeBlock, L"ALL_Market");
    // The six stocks are still those of P2 from the first NewParam.
    EXPECT_EQ(made.m_stocks.size(), 6u);
    // NewParam hands its block and stock to the saved state.
    EXPECT_EQ(UnitData(L"P")[L"ActiveStock"], L"(9,Z)");
}

TEST_F(BlocksTest, TheSavedListOfStocksReplacesTheBlocksAndItsBadMembersAreLeftOut)
{
    Block(L"B1", Stocks(6));
    struct Case {
        const char* name;
        Json::Value listed;
        std::vector<std::wstring> stocks;
    } cases[] = {
        { "an array with members that are no texts", Json::Value(Json::arrayValue), { L"(2,A)", L"(2,B)" } },
        { "an object's member values", Json::Value(Json::objectValue), { L"(2,A)", L"(2,B)" } },
        { "a value of another kind", Json::Value(5), {} },
    };
    // The number and the object are skipped without ending the walk, so (2,B) behind them is still
    // found and the order is kept.
    cases[0].listed.append(L"(2,A)");
    cases[0].listed.append(7);
    cases[0].listed.append(Json::Value(Json::objectValue));
    cases[0].listed.append(L"(2,B)");
    cases[1].listed[L"a"] = L"(2,A)";
    cases[1].listed[L"b"] = L"(2,B)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value data = Member(L"ActiveBlock", L"B1");
        // The unit names a block of six stocks as well, so a count of two shows that the list won.
        // The value 5 gives an empty list and not the block: the member's presence decides, not
        // whether it is usable.
        data[L"MultiStocks"] = c.listed;
        auto& made = Window(L"MultiVekoTrend", data);
        made.DoCommand(L"NewParam", {});
        std::vector<std::wstring> texts;
        for (const auto& stock : made.m_stocks) texts.push_back(stock.ToText());
        EXPECT_EQ(texts, c.stocks);
        EXPECT_EQ(made.m_shownStocks.size(), c.stocks.size());
        // An Active state reads the block again.
        made.DoCommand(L"UpdateState", { { L"State", L"Active" } });
        EXPECT_EQ(made.m_stocks.size(), 6u);
        made.PreDestroy({});
        // Every pass uses the unit name P, so the old one is removed before the next window brings
        // its own data.
        Stage().stage.container->UnregisterService(L"P");
    }
}

TEST_F(BlocksTest, SavedPagesAndStocksThatDoNotFitFallBackToTheListsStart)
{
    Block(L"B1", Stocks(10));
    // VIEW_PAGE is an index into the stocks, not a page number. A saved 5 with four cells starts
    // the page at 5 / 4 * 4 = 4 and makes the stock at index 5, S5, active. A saved 2 stays on the
    // page at 0 and makes S2 active. Negative values and texts count as 0, while 50 shows the
    // first page with no active stock.
    struct Case {
        const char* name;
        Json::Value page;
        const wchar_t* stock;
        int first;
        const wchar_t* active;
    } cases[] = {
        { "a saved page's stock is shown on its page", 5, L"", 4, L"(1,S5)" },
        { "a negative page", -3, L"", 0, L"(1,S0)" },
        { "a page past the list", 50, L"", 0, L""},
        { "a stock that does not parse is none", 2, L"(1", 0, L"(1,S2)" },
        { "a page of another kind", L"4", L"", 0, L"(1,S0)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value data = Member(L"ActiveBlock", L"B1");
        data[L"VIEW_PAGE"] = c.page;
        data[L"ActiveStock"] = c.stock;
        auto& made = Window(L"MultiVekoTrend", data);
        made.DoCommand(L"NewParam", {});
        EXPECT_EQ(made.m_firstIndex, c.first);
        // An empty text in the table stands for no active stock, which the window marks with a
        // negative market.
        if (*c.active) EXPECT_EQ(made.m_activeStock.ToText(), c.active);
        else EXPECT_LT(made.m_activeStock.MarketID, 0);
        EXPECT_FALSE(made.m_shownStocks.empty());
        made.PreDestroy({});
        Stage().stage.container->UnregisterService(L"P");
    }
}

TEST_F(BlocksTest, AnActiveStateRebuildsTheListButKeepsThePageTheCellsShow)
{
    Block(L"B1", Stocks(10));
    Json::Value data = Member(L"ActiveBlock", L"B1");
    data[L"VIEW_PAGE"] = 4;
    auto& made = Window(L"MultiVekoTrend", data);
    made.DoCommand(L"NewParam", {});
    ASSERT_EQ(made.m_firstIndex, 4);
    // The Active state reads the block again. If that also reset the page, the cells and
    // m_firstIndex would disagree and the next move would start from 0 and end at 4 instead of 8.
    made.DoCommand(L"UpdateState", { { L"State", L"Active" } });
    EXPECT_EQ(made.m_firstIndex, 4);
    made.ShowPage(made.m_cellCount, true);
    EXPECT_EQ(made.m_firstIndex, 8);
    EXPECT_EQ(made.m_shownStocks.size(), 2u);
}

TEST_F(BlocksTest, SteppingThroughTheStocksWrapsAtBothEndsAndAnUnknownStockStartsAtTheFirst)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    // Nothing to step through: nothing asked.
    made.StepStock(true);
    made.ToFirstStock();
    made.ToLastStock();
    EXPECT_TRUE(made.done.empty());

    // Stepping goes through m_navStocks; m_stocks, which the pages use, is left alone here. The
    // case "s2" again relies on codes matching without regard to case, and (2,S1) is unknown
    // because its market differs. An unknown stock leads to the first one in both directions, so
    // stepping backward from it does not go to the last.
    made.m_navStocks = Stocks(3);
    struct Case {
        const char* name;
        Veko::STKPTR active;
        bool forward;
        const wchar_t* asked;
    } cases[] = {
        { "forward on the last", Veko::STKPTR(1, L"s2"), true, L"(1,S0)" },
        { "backward on the first", Veko::STKPTR(1, L"S0"), false, L"(1,S2)" },
        { "forward in the middle", Veko::STKPTR(1, L"S1"), true, L"(1,S2)" },
        { "backward in the middle", Veko::STKPTR(1, L"S1"), false, L"(1,S0)" },
        { "forward on an unknown stock", Veko::STKPTR(2, L"S1"), true, L"(1,S0)" },
        { "backward on an unknown stock", Veko::STKPTR(), false, L"(1,S0)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the single request counted below belongs to this step.
        made.done.clear();
        made.m_activeStock = c.active;
        made.StepStock(c.forward);
        ASSERT_EQ(made.done.size(), 1u);
        EXPECT_EQ(made.done[0][L"Function"], L"ChangeStock");
        EXPECT_EQ(made.done[0][L"Stock"], c.asked);
    }
    made.done.clear();
    made.ToFirstStock();
    made.ToLastStock();
    ASSERT_EQ(made.done.size(), 2u);
    EXPECT_EQ(made.done[0][L"Stock"], L"(1,S0)");
    EXPECT_EQ(made.done[1][L"Stock"], L"(1,S2)");
}

TEST_F(BlocksTest, ChoosingABlockSavesItAndShowsItsFirstPage)
{
    Block(L"B1", Stocks(6));
    Block(L"B2", Stocks(9, L"T"));
    auto& made = Window(L"MultiVekoTrend", Member(L"ActiveBlock", L"B1"));
    made.DoCommand(L"NewParam", {});
    // Moving off the first page makes the 0 expected below a result of choosing the block.
    made.ShowPage(4, true);
    ASSERT_EQ(made.m_firstIndex, 4);
    {
        // A cell calling back into the window while the list is rebuilt holds the lock already.
        const std::lock_guard guard(made.m_lock);
        // The guard and this call are on the same thread, so m_lock has to allow a second lock by
        // its owner; with a plain mutex, a lock taken inside SetActiveBlock would never be
        // granted.
        made.SetActiveBlock(L"B2");
    }
    EXPECT_EQ(UnitData(L"P")[L"ActiveBlock"], L"B2");
    EXPECT_EQ(made.m_activeBlock, L"B2");
    EXPECT_EQ(made.m_stocks.size(), 9u);
    // The saved stock is not in it: the first page.
    EXPECT_EQ(made.m_firstIndex, 0);
    EXPECT_EQ(ChartStocks(made), (std::vector<std::wstring> { L"(1,T0)", L"(1,T1)", L"(1,T2)", L"(1,T3)" }));
}

}  // namespace stock_list_test
