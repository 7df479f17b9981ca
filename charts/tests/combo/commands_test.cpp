// The multi-stock window's answers to the frame's commands: which cells they reach, the
// Active and Silent states, the saved view state and the multi-cycle list written back to the
// options, the maximise event, the active cell with its linkage activity, and the quote level.
#include <gtest/gtest.h>

#include "combo_blocks.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace commands_test {

using combo_blocks::BlocksTest;
using combo_world::Member;
using combo_world::Stage;
using frametest::WindowCall;
using frametest::WindowScript;
using zrgraph::TextParams;

// Covers three filters on forwarding: the active cell for SaveParam, m_showInfo for the panels,
// and m_forwardCommands for everything.
TEST_F(BlocksTest, SaveParamReachesOnlyTheActiveCellWhileOtherCommandsReachEveryCell)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    ASSERT_TRUE(made.m_showInfo);
    // Set on the frame directly instead of through SetActiveCell, so no UIEvent command is sent
    // and the cell is active for the filter alone.
    made.m_cellFrames[2]->m_active = true;
    Kit().ClearCalls();
    made.DoCommand(L"SaveParam", {});
    for (size_t i = 0; i < 4; ++i) {
        // Cell 2 is the active one, so its chart and panel get one SaveParam each, and cells 0, 1
        // and 3 get none.
        const size_t expected = i == 2 ? 1 : 0;
        EXPECT_EQ(CallsOf(made.m_cells[i].chart, L"DoCommand", L"SaveParam").size(), expected) << i;
        EXPECT_EQ(CallsOf(made.m_cells[i].info, L"DoCommand", L"SaveParam").size(), expected) << i;
    }
    // Without blocks the list is not rebuilt: NewParam reaches every chart and panel once.
    made.DoCommand(L"NewParam", {});
    made.DoCommand(L"UpdateParam", { { L"Group", L"3" } });
    for (const auto& cell : made.m_cells) {
        EXPECT_EQ(CallsOf(cell.chart, L"DoCommand", L"NewParam").size(), 1u);
        EXPECT_EQ(CallsOf(cell.info, L"DoCommand", L"NewParam").size(), 1u);
        // at(0) throws when the command did not arrive, which fails the test instead of reading
        // past an empty list.
        EXPECT_EQ(CallsOf(cell.chart, L"DoCommand", L"UpdateParam").at(0).params, (TextParams { { L"Group", L"3" } }));
    }

    // Panels not shown are not told; and while forwarding is off no cell is.
    made.m_showInfo = false;
    Kit().ClearCalls();
    made.DoCommand(L"UpdateParam", {});
    EXPECT_EQ(CallsOf(made.m_cells[0].chart, L"DoCommand", L"UpdateParam").size(), 1u);
    EXPECT_TRUE(CallsOf(made.m_cells[0].info, L"DoCommand", L"UpdateParam").empty());
    made.m_forwardCommands = false;
    made.DoCommand(L"UpdateParam", {});
    // The calls were not cleared after the previous UpdateParam, so the count staying at 1 shows
    // that the second command was held back.
    EXPECT_EQ(CallsOf(made.m_cells[0].chart, L"DoCommand", L"UpdateParam").size(), 1u);
    EXPECT_EQ(made.DoCommand(L"UpdateParam", {}), nullptr);
}

// Follows the order of calls per panel: first the window's own short Silent command, then the
// caller's command two times. The charts get only the caller's two.
TEST_F(BlocksTest, SilentHidesAndSilencesThePanelsSavesAndPassesTheCallersCommandTwice)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    // Shown first so that Silent has something to hide. Clearing the calls afterwards makes the
    // hiding call the first Show in the list, at(0).
    made.Show(true);
    Kit().ClearCalls();
    // The extra From key tells the caller's command apart from the one the window builds itself,
    // which carries State alone.
    const TextParams silent { { L"State", L"Silent" }, { L"From", L"page" } };
    made.DoCommand(L"UpdateState", silent);
    EXPECT_FALSE(::IsWindowVisible(made.GetHandle()));
    EXPECT_FALSE(made.m_pUI->m_shown);
    for (const auto& cell : made.m_cells) {
        EXPECT_EQ(CallsOf(cell.chart, L"Show").at(0).numbers, (std::vector<long> { 0 }));
        const auto chartStates = CallsOf(cell.chart, L"DoCommand", L"UpdateState");
        ASSERT_EQ(chartStates.size(), 2u);
        for (const WindowCall& call : chartStates) EXPECT_EQ(call.params, silent);
        const auto panelStates = CallsOf(cell.info, L"DoCommand", L"UpdateState");
        ASSERT_EQ(panelStates.size(), 3u);
        EXPECT_EQ(panelStates[0].params, (TextParams { { L"State", L"Silent" } }));
        EXPECT_EQ(panelStates[1].params, silent);
        EXPECT_EQ(panelStates[2].params, silent);
    }
    // The view state was saved.
    const Json::Value saved = UnitData(L"P");
    EXPECT_EQ(saved[L"CurrView"], L"MultiVekoTrend");
    EXPECT_EQ(saved[L"VIEW_COUNT"], 0x0202);
}

TEST_F(BlocksTest, ActiveShowsTheWindowClearsTheCellsWithoutAStockAndRebuildsTheList)
{
    // Three stocks for four cells: S0 to S2 fill cells 0 to 2, and cell 3 stays without a stock.
    Block(L"B1", Stocks(3));
    auto& made = Window(L"MultiVekoTrend", Member(L"ActiveBlock", L"B1"));
    // The list of stocks is filled from the active block by this command; the ASSERT below makes
    // sure the page is set up before the states change.
    made.DoCommand(L"NewParam", {});
    ASSERT_EQ(made.m_shownStocks.size(), 3u);
    made.DoCommand(L"UpdateState", { { L"State", L"Silent" } });
    // The block grows from three to five stocks while the window is silent, so the old and the new
    // list can be told apart by their size.
    Block(L"B1", Stocks(5));
    Kit().ClearCalls();
    made.DoCommand(L"UpdateState", { { L"State", L"Active" } });
    EXPECT_TRUE(::IsWindowVisible(made.GetHandle()));
    EXPECT_TRUE(made.m_pUI->m_shown);
    for (size_t i = 0; i < 4; ++i) {
        // Only cell 3 has no stock, so only its chart and panel are cleared; the others keep their
        // data.
        const size_t cleared = i == 3 ? 1 : 0;
        EXPECT_EQ(CallsOf(made.m_cells[i].chart, L"DoCommand", L"ClearData").size(), cleared) << i;
        EXPECT_EQ(CallsOf(made.m_cells[i].info, L"DoCommand", L"ClearData").size(), cleared) << i;
        EXPECT_EQ(CallsOf(made.m_cells[i].chart, L"Show").at(0).numbers, (std::vector<long> { 1 }));
        EXPECT_EQ(CallsOf(made.m_cells[i].info, L"DoCommand", L"UpdateState").at(0).params,
                  (TextParams { { L"State", L"Active" } }));
    }
    // The list is the block's again, the page as it was.
    EXPECT_EQ(made.m_stocks.size(), 5u);
    // Still three, although the block now has enough stocks for all four cells: Active renews
    // m_stocks but does not refill the page.
    EXPECT_EQ(made.m_shownStocks.size(), 3u);
}

TEST_F(BlocksTest, SaveParamWritesTheSevenKeysAndAMultiCycleWindowItsCellsCyclesForListedSizesOnly)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    made.m_firstIndex = 8;
    made.m_klineInterval = 15;
    made.m_currIndex = L"MACD";
    // Saved as text, market first: STKPTR(1, L"S3") is expected back as "(1,S3)".
    made.m_activeStock = Veko::STKPTR(1, L"S3");
    // The stage is shared and the fixture does not reset this counter, so the test compares with
    // its value before the command instead of with zero.
    const int saves = Stage().options->saves;
    made.DoCommand(L"SaveParam", {});
    Json::Value saved = UnitData(L"P");
    EXPECT_EQ(saved[L"CurrView"], L"MultiVekoTrend");
    EXPECT_EQ(saved[L"VIEW_PAGE"], 8);
    EXPECT_EQ(saved[L"VIEW_COUNT"], 0x0202);
    EXPECT_EQ(saved[L"KLineCycle"], L"Trend");
    EXPECT_EQ(saved[L"KLineInterval"], 15);
    EXPECT_EQ(saved[L"CurrIndex"], L"MACD");
    EXPECT_EQ(saved[L"ActiveStock"], L"(1,S3)");
    EXPECT_EQ(Stage().options->saves, saves) << "only a multi-cycle window writes the options";
    // Make below replaces the held window without PreDestroy, so it is called here by hand. The
    // fixture's destructor then does the same for the second window only.
    made.PreDestroy({});

    // The scripts decide which cycle each type of chart reports: Trend for the trend charts and
    // KLine_Min for the K-line charts. They are set before the window is made.
    WindowScript trend;
    trend.param = Member(L"CurrentCycle", L"Trend");
    Script(L"TrendChart", trend);
    WindowScript kline;
    kline.param = Member(L"CurrentCycle", L"KLine_Min");
    Script(L"KLineChart", kline);
    Json::Value columns = Member(L"MultiCycle", 4);
    columns[L"MultiCycleIndex"][L"4"].append(L"Trend");
    // Differs on purpose from the KLine_Min that the chart reports, so the saved list shows
    // whether it was taken from the cells: Trend, KLine_Day becomes Trend, KLine_Min.
    columns[L"MultiCycleIndex"][L"4"].append(L"KLine_Day");
    columns[L"MultiCycleIndex"][L"6"].append(L"KLine_Week");
    // A unit of its own, because "P" still holds the keys the first window saved and the check
    // that VIEW_PAGE is absent would fail on them.
    Unit(L"C", Json::Value(Json::objectValue));
    Options(columns);
    auto& cycles = Make({ { L"Type", L"MultiCycle" }, { L"PersistentDataID", L"C" } });
    cycles.m_firstIndex = 0;
    cycles.DoCommand(L"SaveParam", {});
    saved = UnitData(L"C");
    EXPECT_EQ(saved[L"MC_VIEW_PAGE"], 0);
    EXPECT_EQ(saved[L"MC_VIEW_COUNT"], 0x0202);
    EXPECT_FALSE(saved.isMember(L"VIEW_PAGE"));
    const Json::Value& table = Stage().options->tree[L"多窗口同列"][L"MultiCycleIndex"];
    ASSERT_EQ(table[L"4"].size(), 2u);
    EXPECT_EQ(table[L"4"][0], L"Trend");
    EXPECT_EQ(table[L"4"][1], L"KLine_Min");
    // The list for six cells does not belong to the current page size of four and must come
    // through the save unchanged.
    EXPECT_EQ(table[L"6"][0], L"KLine_Week");
    // The window's own copy has to follow the options, or the two would disagree after the save.
    EXPECT_EQ(cycles.m_multiCycleIndex.at(4), (std::vector<std::wstring> { L"Trend", L"KLine_Min" }));

    // A page size that is not listed is not added.
    cycles.m_cellCount = 9;
    cycles.DoCommand(L"SaveParam", {});
    EXPECT_FALSE(Stage().options->tree[L"多窗口同列"][L"MultiCycleIndex"].isMember(L"9"));
}

// One window goes through the cases in turn, and the counts of posts and instructions add up from
// step to step, so the order of the steps matters.
TEST_F(BlocksTest, TheMaximiseEventNeedsSpecialMaxAndUndoesOrSwitchesTheSimpleMode)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    ASSERT_FALSE(made.m_specialMax);
    Stage().stage.centre->calls.clear();
    Kit().ClearCalls();
    made.DoCommand(L"MaximizeEvent", { { L"State", L"MAX" } });
    // With m_specialMax off the event is dropped completely: no call to a cell and no
    // announcement.
    EXPECT_TRUE(Kit().GetCalls().empty());
    EXPECT_TRUE(Stage().Posts(10000008).empty());

    made.m_specialMax = true;
    // Without history: the view is built again (its announcement), and the cells are not told.
    made.DoCommand(L"MaximizeEvent", { { L"State", L"MAX" } });
    EXPECT_EQ(Stage().Posts(10000008).size(), 1u);
    for (const auto& cell : made.m_cells) EXPECT_TRUE(CallsOf(cell.chart, L"DoCommand", L"MaximizeEvent").empty());
    // A state other than MAX or Normal is ignored, so the number of announcements stays at 1.
    made.DoCommand(L"MaximizeEvent", { { L"State", L"Other" } });
    EXPECT_EQ(Stage().Posts(10000008).size(), 1u);

    // A window before it: restoring undoes through the instruction service.
    made.DoCommand(L"MaximizeEvent", { { L"State", L"MAX" }, { L"PreWindow", L"VekoKLine" } });
    // Maximising with a PreWindow only leaves the instruction service alone; the undo comes with
    // the Normal state that follows.
    EXPECT_TRUE(instructs->executed.empty());
    made.DoCommand(L"MaximizeEvent", { { L"State", L"Normal" }, { L"PreWindow", L"VekoKLine" } });
    ASSERT_EQ(instructs->executed.size(), 1u);
    EXPECT_EQ(instructs->executed[0].name, L"UndoCW");
    EXPECT_TRUE(instructs->executed[0].params.empty());
    // A view before it: the window's own undo.
    made.m_undoViews = { L"MultiVekoKLine" };
    made.DoCommand(L"MaximizeEvent", { { L"State", L"Normal" } });
    EXPECT_EQ(made.undos, 1);
    EXPECT_EQ(instructs->executed.size(), 1u);
    // Still the one announcement from the MAX without history: neither the steps with a PreWindow
    // nor the undo of a view build the view again.
    EXPECT_EQ(Stage().Posts(10000008).size(), 1u);
}

TEST_F(BlocksTest, TheActiveCellIsMarkedToldAndAnnouncesItsStockToTheLinkedWindows)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    // Without this the override would only record the index, and no frame would be marked.
    made.activeCellThrough = true;
    // One shown stock for four cells: cell 0 has S0 and cell 1 has none, which gives both cases
    // below.
    made.m_shownStocks = { Veko::STKPTR(1, L"S0") };
    Kit().ClearCalls();
    // A cell that shows no stock: marked and told, but no activity.
    made.SetActiveCell(1);
    EXPECT_TRUE(made.m_cellFrames[1]->m_active);
    EXPECT_EQ(made.m_activeCell, 1);
    EXPECT_EQ(CallsOf(made.m_cells[1].chart, L"DoCommand", L"UIEvent").at(0).params,
              (TextParams { { L"ActiveWnd", L"1" } }));
    EXPECT_TRUE(activities->calls.empty());
    // A negative market stands for no stock, so activating an empty cell leaves the active stock
    // unset.
    EXPECT_LT(made.m_activeStock.MarketID, 0);

    // The active cell again: nothing.
    Kit().ClearCalls();
    // Cell 1 is active already, so the call returns before it tells a chart anything.
    made.SetActiveCell(1);
    EXPECT_TRUE(Kit().GetCalls().empty());

    made.SetActiveCell(0);
    EXPECT_FALSE(made.m_cellFrames[1]->m_active);
    // Both sides of the change are told: the cell that loses the mark gets 0 and the one that
    // gains it gets 1.
    EXPECT_EQ(CallsOf(made.m_cells[1].chart, L"DoCommand", L"UIEvent").at(0).params,
              (TextParams { { L"ActiveWnd", L"0" } }));
    EXPECT_EQ(CallsOf(made.m_cells[0].chart, L"DoCommand", L"UIEvent").at(0).params,
              (TextParams { { L"ActiveWnd", L"1" } }));
    EXPECT_EQ(made.m_activeCell, 0);
    EXPECT_EQ(made.m_activeStock, Veko::STKPTR(1, L"S0"));
    // Written to the persistent unit as part of the activation; no SaveParam is needed.
    EXPECT_EQ(UnitData(L"P")[L"ActiveStock"], L"(1,S0)");
    ASSERT_EQ(activities->calls.size(), 1u);
    const auto& call = activities->calls[0];
    EXPECT_EQ(call.operation, "DoActivity");
    // The cast gives the address of the interface part of the window, which is what the recorded
    // handle points to and may differ from the address of the whole object.
    EXPECT_EQ(call.window.get(), static_cast<Veko::Interface::ContentWindowI*>(&made));
    EXPECT_EQ(call.record[L"Function"], L"Linkage");
    EXPECT_EQ(call.record[L"Type"], L"Stock");
    const Json::Value& param = call.record[L"ActivityParam"];
    EXPECT_EQ(param[L"Stock"], L"(1,S0)");
    // The window was made from empty data, so there is no active block to name.
    EXPECT_EQ(param[L"Block"], L"");
    EXPECT_EQ(param[L"SourceType"], L"MultiVekoTrend");
    // Made without InChildFrame: true.
    EXPECT_EQ(param[L"InChildFrame"], true);
}

TEST_F(BlocksTest, TheQuoteLevelIsAnnouncedAndStoredAndTheCustomBlocksAreReadFromTheService)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    // Drops what making the window posted, so that exactly one post can be expected from
    // SetQuoteLevel.
    Stage().stage.centre->calls.clear();
    made.SetQuoteLevel(2);
    EXPECT_EQ(made.m_quoteLevel, 2);
    const auto posts = Stage().Posts(10000866);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], Member(L"QuoteLevel", 2));
    EXPECT_EQ(Stage().options->tree[L"行情配置"][L"行情档位"], 2);

    // No active cell with a stock: no quote levels.
    EXPECT_FALSE(made.IsQuoteLevelApplicable());
    made.m_shownStocks = { Veko::STKPTR(1, L"S0") };
    made.m_cellFrames[0]->m_active = true;
    EXPECT_FALSE(made.IsQuoteLevelApplicable()) << "the service holds no such instrument";

    quotes->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3")->SetCustomTitle();
    made.RefreshCustomBlockIds();
    // Compared with the service's own answer, so the test does not depend on the order or form in
    // which the ids are listed.
    EXPECT_EQ(made.m_customBlockIds, quotes->GetCustomBlockIds());
}

}  // namespace commands_test
