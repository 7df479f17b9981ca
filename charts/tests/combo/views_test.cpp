// The multi-stock window's views: the view a type builds and the types it needs listed, the
// K-line cycle of the view, the switch between the two multi-stock types, another grid of
// cells with its panels, page and active cell, grid codes that give no cells, and the page
// queries and saved-key names.
#include <gtest/gtest.h>

#include "combo_blocks.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace views_test {

using combo_blocks::BlocksTest;
using combo_world::Member;
using combo_world::Stage;
using combo_world::WindowHandle;
using zrgraph::TextParams;

TEST_F(BlocksTest, ConstructionBuildsTheViewOfItsTypeWithTheWindowsIdsAndAnnouncesIt)
{
    // Emptied before the window is made, so the one post counted below comes from its
    // construction.
    Stage().stage.centre->calls.clear();
    auto& made = Window(L"MultiVekoKLine", Json::Value(Json::objectValue));
    EXPECT_EQ(made.GetType(), L"MultiVekoKLine");
    EXPECT_EQ(made.m_viewType, L"MultiVekoKLine");
    ASSERT_EQ(made.m_cells.size(), 4u);
    for (const auto& cell : made.m_cells) {
        EXPECT_EQ(cell.chart->GetType(), L"KLineChart");
        EXPECT_EQ(cell.info->GetType(), L"ItemInfo");
        const TextParams params = Recorded(cell.chart)->GetCreationParams();
        EXPECT_EQ(params.at(L"PersistentDataID"), L"P");
        EXPECT_EQ(params.at(L"WndType"), L"MultiStock");
    }
    EXPECT_EQ(Stage().Posts(10000008).size(), 1u);
    // An empty K-line cycle is the day's; the cells get it (the test window's seam sees it once
    // construction is over).
    EXPECT_EQ(made.m_klineCycle, L"KLine_Day");
    ASSERT_TRUE(made.BuildLayout({}, L"MultiVekoKLine"));
    ASSERT_EQ(made.cycleChanges.size(), 1u);
    Json::Value expected(Json::objectValue);
    expected[L"Function"] = L"ChangeCycle";
    expected[L"Cycle"] = L"KLine_Day";
    expected[L"Cycle2"] = L"KLine_Day";
    // The interval is sent twice, as a number here and as text in the next member, and both have
    // to agree.
    expected[L"KLineInterval"] = 0;
    expected[L"Interval"] = L"0";
    expected[L"Immediate"] = true;
    EXPECT_EQ(made.cycleChanges[0], expected);
    made.PreDestroy({});

    // The multi-cycle view passes its own window type and has no panels.
    auto& cycles = Window(L"MultiCycle", Json::Value(Json::objectValue));
    EXPECT_EQ(cycles.GetType(), L"MultiCycle");
    for (const auto& cell : cycles.m_cells) {
        EXPECT_FALSE(cell.info);
        EXPECT_EQ(Recorded(cell.chart)->GetCreationParams().at(L"WndType"), L"MultiCycle");
    }
    EXPECT_TRUE(cycles.cycleChanges.empty());
}

TEST_F(BlocksTest, TheKLineViewTakesTheCycleOfItsParametersOrOfTheSavedState)
{
    // The first window gets no cycle in its parameters, so the cycle and the interval come from
    // the unit. The later BuildLayout calls pass their own, which take precedence over the saved
    // ones.
    Json::Value data = Member(L"KLineCycle", L"KLine_Week");
    data[L"KLineInterval"] = 3;
    auto& made = Window(L"MultiVekoKLine", data);
    EXPECT_EQ(made.m_klineCycle, L"KLine_Week");
    EXPECT_EQ(made.m_klineInterval, 3);

    ASSERT_TRUE(made.BuildLayout({ { L"Cycle", L"KLine_AnyMin" }, { L"Interval", L"15" } }, L"MultiVekoKLine"));
    // This refers into the vector itself, so it is good only until the next BuildLayout adds a
    // change and may move the elements.
    const Json::Value& change = made.cycleChanges.back();
    EXPECT_EQ(change[L"Cycle"], L"KLine_AnyMin");
    EXPECT_EQ(change[L"Cycle2"], L"KLine_AnyMin");
    EXPECT_EQ(change[L"Interval"], L"15");
    // The text "15" is passed on unchanged in Interval and parsed to 15 for KLineInterval.
    EXPECT_EQ(change[L"KLineInterval"], 15);
    EXPECT_EQ(change[L"Immediate"], true);
    // An interval that is no number counts as none.
    ASSERT_TRUE(made.BuildLayout({ { L"Cycle", L"KLine_AnyDay" }, { L"Interval", L"x" } }, L"MultiVekoKLine"));
    // The 15 of the call before must not survive: text that does not parse sets the interval to 0.
    EXPECT_EQ(made.m_klineInterval, 0);
}

TEST_F(BlocksTest, AViewWhoseWindowTypesAreNotListedIsNotBuiltAndTheOldCellsStay)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    // A copy of the handles, so that the charts can be compared one by one after the refused
    // build.
    const auto before = made.m_cells;
    const auto providers = windows->providers;
    // With no providers no window type is listed, and BuildLayout has to find that out before it
    // touches the old cells or m_viewType.
    windows->providers.clear();
    EXPECT_FALSE(made.BuildLayout({}, L"MultiVekoKLine"));
    windows->providers = providers;
    EXPECT_EQ(made.m_viewType, L"MultiVekoTrend");
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(made.m_cells[i].chart, before[i].chart);
    // An empty type is refused even with the providers back in place.
    EXPECT_FALSE(made.BuildLayout({}, L""));
}

TEST_F(BlocksTest, SwitchingTypesRebuildsTheChartsOnlyBetweenTheTwoMultiStockTypes)
{
    Block(L"B1", Stocks(6));
    auto& made = Window(L"MultiVekoTrend", Member(L"ActiveBlock", L"B1"));
    made.DoCommand(L"NewParam", {});
    // Set directly, without telling the cells, so the activation seen after the switch comes from
    // SwitchViewType.
    made.m_activeCell = 1;
    const size_t creations = windows->creations.size();
    // Types outside the pair are answered with true although nothing is built, so the result does
    // not tell whether the view changed; m_viewType and the count of creations do.
    EXPECT_TRUE(made.SwitchViewType({}, L"MultiCycle"));
    EXPECT_TRUE(made.SwitchViewType({}, L"VekoKLine"));
    EXPECT_EQ(windows->creations.size(), creations);
    EXPECT_EQ(made.m_viewType, L"MultiVekoTrend");

    Kit().ClearCalls();
    EXPECT_TRUE(made.SwitchViewType({}, L"MultiVekoKLine"));
    EXPECT_EQ(made.GetType(), L"MultiVekoKLine");
    for (const auto& cell : made.m_cells) EXPECT_EQ(cell.chart->GetType(), L"KLineChart");
    // The time-sharing cycle of the old view is no K-line cycle.
    EXPECT_EQ(made.m_klineCycle, L"KLine_Day");
    // The new charts get their stocks and the active one is told so.
    EXPECT_EQ(ChartStocks(made), (std::vector<std::wstring> { L"(1,S0)", L"(1,S1)", L"(1,S2)", L"(1,S3)" }));
    EXPECT_EQ(CallsOf(made.m_cells[1].chart, L"DoCommand", L"UIEvent").at(0).params,
              (TextParams { { L"ActiveWnd", L"1" } }));
    EXPECT_TRUE(made.m_cellFrames[1]->m_active);
    // NewParam had made S0 active. The switch takes the stock of the active cell, first index 0
    // plus cell 1, and saves it.
    EXPECT_EQ(made.m_activeStock, Veko::STKPTR(1, L"S1"));
    EXPECT_EQ(UnitData(L"P")[L"ActiveStock"], L"(1,S1)");
}

TEST_F(BlocksTest, AnotherGridMakesNewCellsWithPanelsForTheFirstFourAndStoresTheCode)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    ASSERT_TRUE(made.m_showInfo);
    // The copied handles keep the old windows alive, so that their recorded calls can still be
    // read after the change.
    const auto old = made.m_cells;
    // The code holds the two sides of the grid in its two bytes: 0x0302 gives 3 * 2 = 6 cells.
    made.ChangeViewLayout(0x0302);
    ASSERT_EQ(made.m_cells.size(), 6u);
    EXPECT_EQ(made.m_cellFrames.size(), 6u);
    EXPECT_EQ(made.m_cellCount, 6);
    EXPECT_EQ(made.m_layoutCode, 0x0302);
    EXPECT_FALSE(made.m_showInfo) << "six cells and no 4K screen";
    for (size_t i = 0; i < 6; ++i) {
        // The first four cells get panels even while m_showInfo is off. They are then hidden and
        // put in the Silent state, as checked below.
        EXPECT_EQ(static_cast<bool>(made.m_cells[i].info), i < 4) << i;
        ASSERT_TRUE(made.m_cells[i].chart);
        EXPECT_EQ(made.m_cells[i].chart->GetType(), L"TrendChart");
        EXPECT_EQ(CallsOf(made.m_cells[i].chart, L"DoCommand", L"SetWindowMsgAgent").size(), 1u);
        EXPECT_EQ(CallsOf(made.m_cells[i].chart, L"OnMsg").size(), 1u);
        if (made.m_cells[i].info) {
            EXPECT_EQ(CallsOf(made.m_cells[i].info, L"Show").at(0).numbers, (std::vector<long> { 0 }));
            EXPECT_EQ(CallsOf(made.m_cells[i].info, L"DoCommand", L"UpdateState").at(0).params.at(L"State"), L"Silent");
        }
    }
    for (const auto& cell : old) {
        for (const WindowHandle& window : { cell.chart, cell.info }) {
            // Each old window is asked to save exactly once and taken down exactly once; without
            // the first its parameters would be lost with it.
            EXPECT_EQ(CallsOf(window, L"DoCommand", L"SaveParam").size(), 1u);
            EXPECT_EQ(CallsOf(window, L"PreDestroy").size(), 1u);
        }
    }
    EXPECT_EQ(Stage().options->tree[L"多窗口同列"][L"MultiVekoTrend"], 0x0302);
    // The old grid was saved first; the new one is laid out.
    EXPECT_EQ(UnitData(L"P")[L"VIEW_COUNT"], 0x0202);
    EXPECT_EQ(made.m_pUI->m_cellRects.size(), 6u);
}

TEST_F(BlocksTest, AnotherGridShowsThePageOfTheActiveStockAndKeepsTheActiveCellWithinIt)
{
    Block(L"B1", Stocks(12));
    auto& made = Window(L"MultiVekoTrend", Member(L"ActiveBlock", L"B1"), 0x0302);
    made.activeCellThrough = true;
    made.DoCommand(L"NewParam", {});
    made.ShowPage(6, true);
    ASSERT_EQ(made.m_firstIndex, 6);
    // Cell 5 of the page at 6 is stock 6 + 5 = 11. With four cells its page starts at 11 / 4 * 4 =
    // 8. Cell 5 does not exist in the new grid, so the active cell falls back to 0 and not to cell
    // 3, where S11 now is.
    made.m_activeCell = 5;
    made.ChangeViewLayout(0x0202);
    EXPECT_EQ(made.m_firstIndex, 8);
    EXPECT_EQ(made.m_activeCell, 0);
    EXPECT_TRUE(made.m_cellFrames[0]->m_active);
    EXPECT_EQ(ChartStocks(made), (std::vector<std::wstring> { L"(1,S8)", L"(1,S9)", L"(1,S10)", L"(1,S11)" }));
}

TEST_F(BlocksTest, GridCodesThatGiveNoCellsOrTooManyBecomeTheDefaultGrid)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    // A zero in either byte gives no cells, and 0x0909 would give 81. All of them end as 0x0202,
    // while the 9 cells of 0x0303 further down are accepted.
    for (const std::uint16_t code : { 0x0000, 0x0300, 0x0003, 0x0909, 0x0009 }) {
        SCOPED_TRACE(code);
        // Going to six cells first makes sure that the four found afterwards were built by the
        // fallback and not left from the pass before.
        made.ChangeViewLayout(0x0302);
        made.ChangeViewLayout(code);
        EXPECT_EQ(made.m_layoutCode, 0x0202);
        EXPECT_EQ(made.m_cellCount, 4);
        EXPECT_EQ(made.m_cells.size(), 4u);
    }
    // Without the window service the code and the count are still taken.
    Stage().stage.registry->UnregisterAPI(windows);
    made.ChangeViewLayout(0x0303);
    Stage().stage.registry->RegisterAPI(windows);
    // From here m_cellCount is 9 while four cells exist, so a loop over the cells has to go by the
    // size of m_cells.
    EXPECT_EQ(made.m_cellCount, 9);
    EXPECT_EQ(made.m_layoutCode, 0x0303);
    EXPECT_EQ(made.m_cells.size(), 4u) << "no cells are made, none destroyed";
}

TEST_F(BlocksTest, AMultiCycleGridTakesItsChartTypesFromTheCycleListOfTheSizeItLeaves)
{
    // The charts answer their cycles, which the saving of the old grid keeps.
    frametest::WindowScript trend;
    // Every K-line chart will answer KLine_Week, whatever cycle it was given, so a saved list that
    // came from the charts can be told from the configured one.
    trend.param = Member(L"CurrentCycle", L"Trend");
    Script(L"TrendChart", trend);
    frametest::WindowScript kline;
    kline.param = Member(L"CurrentCycle", L"KLine_Week");
    Script(L"KLineChart", kline);
    Json::Value columns = Member(L"MultiCycle", 4);
    // Three cycles for four cells: the list is shorter than even the old grid.
    for (const wchar_t* cycle : { L"Trend", L"KLine_Day", L"KLine_Week" }) columns[L"MultiCycleIndex"][L"4"].append(cycle);
    Unit(L"P", Json::Value(Json::objectValue));
    Options(columns);
    auto& made = Make({ { L"Type", L"MultiCycle" }, { L"PersistentDataID", L"P" } });
    made.SetParent(host.GetSafeHwnd());
    made.ChangeViewLayout(0x0302);
    ASSERT_EQ(made.m_cells.size(), 6u);
    // Cells 0 to 2 follow the old list of Trend, day and week. Cells 3 to 5 have no entry and
    // become K-line charts.
    const std::vector<std::wstring> types { L"TrendChart", L"KLineChart", L"KLineChart",
                                            L"KLineChart", L"KLineChart", L"KLineChart" };
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(made.m_cells[i].chart->GetType(), types[i]) << i;
    // Cells past the list get no cycle of their own while the grid is made; the page shown
    // afterwards gives them the cycles of the new size, the built-in ones as the options list
    // none for 6.
    const wchar_t* shown[] = { L"KLine_15Min", L"KLine_30Min", L"KLine_Hour" };
    // The built-in cycles start at cell 1 with KLine_Min and KLine_5Min, so cell 3 is at
    // KLine_15Min; entry i - 3 belongs to cell i.
    for (size_t i = 3; i < 6; ++i) {
        for (const auto& call : CallsOf(made.m_cells[i].chart, L"Do"))
            if (call.json[L"Function"] == L"ChangeCycle") {
                EXPECT_EQ(call.json[L"Cycle2"], shown[i - 3]) << i;
            }
    }
    EXPECT_EQ(Stage().options->tree[L"多窗口同列"][L"MultiCycle"], 0x0302);
    EXPECT_EQ(UnitData(L"P")[L"MC_VIEW_COUNT"], 0x0202);
    // The day cycle of the second entry is replaced by the week its chart answered. The list keeps
    // its three entries; the fourth cell adds none.
    EXPECT_EQ(made.m_multiCycleIndex.at(4), (std::vector<std::wstring> { L"Trend", L"KLine_Week", L"KLine_Week" }));
}

TEST_F(BlocksTest, PageInformationAndThePageCellsOfTheCycleList)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    int page = -1, pages = -1;
    // Without stocks there are no pages, and the false result tells the caller not to use the two
    // numbers.
    EXPECT_FALSE(made.GetPageInfo(page, pages));
    made.m_stocks = Stocks(9);
    made.m_firstIndex = 8;
    ASSERT_TRUE(made.GetPageInfo(page, pages));
    // Nine stocks in pages of four need three pages, the last with one stock. The page number
    // counts from 0: 8 / 4 = 2.
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(page, 2);
    // A multi-stock view has no cycle list to count, so the answer is 0 even with a stock on the
    // page.
    EXPECT_EQ(made.GetPageCellCount(), 0);
    EXPECT_EQ(made.GetViewCountKey(), L"VIEW_COUNT");
    EXPECT_EQ(made.GetViewPageKey(), L"VIEW_PAGE");
    made.PreDestroy({});

    Json::Value columns = Member(L"MultiCycle", 4);
    for (int i = 0; i < 6; ++i) columns[L"MultiCycleIndex"][L"4"].append(L"KLine_Day");
    Options(columns);
    auto& cycles = Make({ { L"Type", L"MultiCycle" } });
    // The multi-cycle view has keys of its own, so its grid and page do not overwrite those of the
    // multi-stock views in the same unit.
    EXPECT_EQ(cycles.GetViewCountKey(), L"MC_VIEW_COUNT");
    EXPECT_EQ(cycles.GetViewPageKey(), L"MC_VIEW_PAGE");
    // With six cycles the page at 0 is full and the one at 4 has 6 - 4 = 2. An index past the
    // list, 8, gives the full four and not zero or a negative count.
    for (const auto& [first, count] : std::vector<std::pair<int, int>> { { 0, 4 }, { 4, 2 }, { 8, 4 } }) {
        cycles.m_firstIndex = first;
        EXPECT_EQ(cycles.GetPageCellCount(), count) << first;
    }
    // One stock alone would make a single page; the six cycles make two, and index 4 is on page 4
    // / 4 = 1.
    cycles.m_stocks = Stocks(1);
    cycles.m_firstIndex = 4;
    ASSERT_TRUE(cycles.GetPageInfo(page, pages));
    EXPECT_EQ(pages, 2) << "the cycles are paged";
    EXPECT_EQ(page, 1);
}

}  // namespace views_test
