// The multi-stock window's cells and layout: the cell windows made for a layout and what they
// are told, the saved grid, the multi-cycle chart types and cycles, in-place changes, the grid
// arithmetic with and without panels, the frames drawn there, and which cells are shown.
#include <gtest/gtest.h>

#include "combo_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace layout_test {

using combo_world::ComboTest;
using combo_world::Member;
using combo_world::Stage;
using combo_world::WindowHandle;
using frametest::WindowCall;
using frametest::WindowScript;
using zrgraph::TextParams;
namespace hl = platform::headless;

// Lists the four edges, right and bottom included. The numbers of a recorded Move are x, y, width
// and height instead, so the two kinds of list cannot be compared directly: the cell (0, 18, 400,
// 318) belongs to a chart moved to (1, 19, 398, 298).
std::vector<long> Rect(const RECT& r) { return { r.left, r.top, r.right, r.bottom }; }

TEST_F(ComboTest, CellsGetAChartAndAPanelWithTheWindowsDataIdsTheWindowMgrAndThePanelFlagsAddress)
{
    // The saved CurrIndex comes back under another name: every chart and panel is created with it
    // as SubIndex.
    Unit(L"P", Member(L"CurrIndex", L"MACD"));
    auto& made = Make({ { L"PersistentDataID", L"P" }, { L"TransientDataID", L"T" } });
    // Extra is a key the window has no use for; it must reach the creation parameters of both
    // windows of a cell unchanged.
    ASSERT_TRUE(made.CreateCells({ { L"Left", L"TrendChart" }, { L"Right", L"ItemInfo" }, { L"Extra", L"x" } }));
    ASSERT_EQ(made.m_cells.size(), 4u);
    ASSERT_EQ(made.m_cellFrames.size(), 4u);
    const std::wstring windowMgr = made.m_pUI->WindowMgrText();
    // The text is the address in decimal, taken after the cast to CMsgCustomer. A base class can
    // lie at another address than the whole object, so whoever turns the number back into a
    // pointer must use that same base type.
    EXPECT_EQ(windowMgr, std::to_wstring(reinterpret_cast<std::uintptr_t>(static_cast<CMsgCustomer*>(made.m_pUI))));
    for (const auto& cell : made.m_cells) {
        ASSERT_TRUE(cell.chart && cell.info);
        EXPECT_EQ(cell.chart->GetType(), L"TrendChart");
        EXPECT_EQ(cell.info->GetType(), L"ItemInfo");
        for (const WindowHandle& window : { cell.chart, cell.info }) {
            const TextParams params = Recorded(window)->GetCreationParams();
            EXPECT_EQ(params.at(L"PersistentDataID"), L"P");
            EXPECT_EQ(params.at(L"TransientDataID"), L"T");
            EXPECT_EQ(params.at(L"SubIndex"), L"MACD");
            EXPECT_EQ(params.at(L"Extra"), L"x");
            const auto agents = CallsOf(window, L"DoCommand", L"SetWindowMsgAgent");
            ASSERT_EQ(agents.size(), 1u);
            EXPECT_EQ(agents[0].params, (TextParams { { L"WindowMgr", windowMgr } }));
        }
        // Only the chart is sent this message, and once; the panel beside it gets no OnMsg at all.
        const auto flags = CallsOf(cell.chart, L"OnMsg");
        ASSERT_EQ(flags.size(), 1u);
        EXPECT_EQ(flags[0].numbers, (std::vector<long> { 10042, 1, 0 }));
        EXPECT_TRUE(CallsOf(cell.info, L"OnMsg").empty());
    }
    // Creating cells makes one frame for each but does not number them. The index stays -1 until a
    // layout places the cell.
    for (const auto* frame : made.m_cellFrames) EXPECT_EQ(frame->m_cellIndex, -1);
}

TEST_F(ComboTest, WithoutTheWindowServiceNoCellsAreMadeAndWindowsTheServiceDoesNotMakeStayEmpty)
{
    // The service is taken away before the window is made, so neither construction nor the call
    // below can make cells. It is registered again further down because the second half uses the
    // same window.
    Stage().stage.registry->UnregisterAPI(windows);
    auto& made = Make({});
    EXPECT_FALSE(made.CreateCells({ { L"Left", L"TrendChart" }, { L"Right", L"ItemInfo" } }));
    EXPECT_TRUE(made.m_cells.empty());
    Stage().stage.registry->RegisterAPI(windows);

    // Two ways to get no window: the service declines the panel and throws for the chart.
    // CreateCells still succeeds and keeps four cells with empty handles, so code that walks the
    // cells must check each handle before using it.
    WindowScript refuses;
    refuses.refuses = true;
    Script(L"ItemInfo", refuses);
    WindowScript throws;
    throws.throws = true;
    Script(L"TrendChart", throws);
    ASSERT_TRUE(made.CreateCells({ { L"Left", L"TrendChart" }, { L"Right", L"ItemInfo" } }));
    ASSERT_EQ(made.m_cells.size(), 4u);
    for (const auto& cell : made.m_cells) EXPECT_FALSE(cell.chart || cell.info);
    // Every operation skips them.
    made.SetParent(host.GetSafeHwnd());
    made.Move(0, 0, 800, 618);
    made.Show(true);
    made.Redraw();
    MSG click = HostMsg(WM_LBUTTONDOWN, 10, 30);
    EXPECT_FALSE(made.PreTranslateMessage(&click));
}

TEST_F(ComboTest, TheSavedGridDecidesTheCellsOfANewWindowAndBadSavedCountsAreIgnored)
{
    // A packed value has the columns in its high byte and the rows in its low byte: 0x0302 is 3
    // across and 2 down, 6 cells. A plain count is turned into such a code, 9 into 0x0303. A value
    // that cannot be used falls back to 0x0202, four cells; 70000 is above 65535, the most a
    // 16-bit code can hold.
    struct Case {
        const char* name;
        Json::Value saved;
        size_t cells;
        std::uint16_t code;
    } cases[] = {
        { "a packed 2 x 3", 0x0302, 6, 0x0302 },
        { "a count of nine", 9, 9, 0x0303 },
        { "a count that is text", "9", 4, 0x0202 },
        { "no cells", 0, 4, 0x0202 },
        { "out of a code's range", 70000, 4, 0x0202 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of units stored so far makes each id new. The first round gets saved-0, the 2
        // x 3 grid, which is opened again after the loop.
        const std::wstring id = L"saved-" + std::to_wstring(units.size());
        Json::Value data = Member(L"VIEW_COUNT", c.saved);
        // Panels are saved as visible, so that their absence in the six-cell window below can only
        // come from the number of cells.
        data[L"ItemInfoVisible"] = true;
        Unit(id, data);
        auto& made = Make({ { L"PersistentDataID", id } });
        ASSERT_TRUE(made.CreateCells({ { L"Left", L"TrendChart" } }));
        EXPECT_EQ(made.m_cells.size(), c.cells);
        EXPECT_EQ(made.m_layoutCode, c.code);
        made.PreDestroy({});
    }
    // Six cells keep no panels without the 4K screen; the multi-cycle view reads its own key.
    auto& made = Make({ { L"PersistentDataID", L"saved-0" } });
    EXPECT_TRUE(made.CreateCells({ { L"Left", L"TrendChart" } }));
    EXPECT_FALSE(made.m_showInfo);
    made.PreDestroy({});
    Unit(L"cycles", Member(L"MC_VIEW_COUNT", 0x0302));
    auto& cycles = Make({ { L"PersistentDataID", L"cycles" } });
    // The view type decides which key is read. This unit has no VIEW_COUNT, so reading the wrong
    // key would end in the default of four cells instead of six.
    cycles.m_viewType = L"MultiCycle";
    EXPECT_TRUE(cycles.CreateCells({ { L"Left", L"TrendChart" } }));
    EXPECT_EQ(cycles.m_cells.size(), 6u);
}

TEST_F(ComboTest, OnlyTheFirstFourCellsGetPanelsWithoutTheFourKScreen)
{
    Options(Member(L"MultiVekoTrend", 6));
    auto& made = MakeWithCells({ { L"Type", L"MultiVekoTrend" } });
    ASSERT_EQ(made.m_cells.size(), 6u);
    // The first four panels are made even though panels are not shown for six cells, so a panel
    // handle does not mean that the panel is on screen.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(static_cast<bool>(made.m_cells[i].info), i < 4) << i;
    EXPECT_FALSE(made.m_showInfo);
    made.Move(0, 0, 800, 618);
    // No panel is placed: the charts take their whole cells.
    const long widths[] = { 264, 265, 267, 264, 265, 267 };
    // A third of 800 is 266, and each later column starts one pixel early to share the border:
    // 0-266, 265-532 and 531-800. Less one pixel on either side, that leaves 264, 265 and 267; the
    // last column takes the remainder. The second row repeats the three widths.
    for (size_t i = 0; i < 6; ++i) {
        if (made.m_cells[i].info) {
            EXPECT_TRUE(CallsOf(made.m_cells[i].info, L"Move").empty());
        }
        EXPECT_EQ(LastMove(made.m_cells[i].chart).at(2), widths[i]) << i;
    }
    made.PreDestroy({});

    // The option still asks for six cells; the 4K setting, changed before the window is made, is
    // what gives the fifth and sixth cells a panel.
    GetUIPropertyMgr()->settings.screen4K = true;
    Make({ { L"Type", L"MultiVekoTrend" } });
    ASSERT_TRUE(combo->CreateCells({ { L"Left", L"TrendChart" }, { L"Right", L"ItemInfo" } }));
    for (const auto& cell : combo->m_cells) EXPECT_TRUE(cell.info);
}

TEST_F(ComboTest, AMultiCycleWindowMakesItsChartTypesByTheCycleListAndSetsTheCyclesOfKLineCells)
{
    // The cycle list is looked up by the cell count as text, here "4". It has two entries for four
    // cells: Trend gives a time-sharing chart, KLine_Day a K-line chart, and the cells beyond the
    // list get a time-sharing chart although KLineChart is asked for.
    Json::Value columns = Member(L"MultiCycle", 4);
    columns[L"MultiCycleIndex"][L"4"].append(L"Trend");
    columns[L"MultiCycleIndex"][L"4"].append(L"KLine_Day");
    Options(columns);
    auto& made = MakeWithCells({ { L"Type", L"MultiCycle" } }, L"KLineChart");
    ASSERT_EQ(made.m_cells.size(), 4u);
    const std::vector<std::wstring> types { L"TrendChart", L"KLineChart", L"TrendChart", L"TrendChart" };
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(made.m_cells[i].chart->GetType(), types[i]) << i;
    // The view builder of construction set the cycle of the K-line cell, and of it only.
    const auto built = CallsOf(made.m_cells[1].chart, L"Do");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].json[L"Cycle2"], L"KLine_Day");
    for (size_t i : { 0, 2, 3 }) EXPECT_TRUE(CallsOf(made.m_cells[i].chart, L"Do").empty()) << i;
    // Construction has already sent this chart one Do command; without clearing, the direct call
    // below would be counted together with it.
    Kit().ClearCalls();

    made.ChangeCellCycle(1, made.m_cells[1].chart);
    const auto commands = CallsOf(made.m_cells[1].chart, L"Do");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].json[L"Function"], L"ChangeCycle");
    EXPECT_EQ(commands[0].json[L"Cycle2"], L"KLine_Day");
    EXPECT_EQ(commands[0].json[L"Immediate"], true);
    // Nothing for a time-sharing chart, an index beyond the list or an empty window.
    made.ChangeCellCycle(0, made.m_cells[0].chart);
    // The list ends at index 1. The K-line chart is passed on purpose, so that the index and not
    // the chart type is the reason that nothing is sent.
    made.ChangeCellCycle(3, made.m_cells[1].chart);
    made.ChangeCellCycle(1, {});
    EXPECT_TRUE(CallsOf(made.m_cells[0].chart, L"Do").empty());
    EXPECT_EQ(CallsOf(made.m_cells[1].chart, L"Do").size(), 1u);
}

TEST_F(ComboTest, ALayoutChangeInPlaceReplacesOnlyChartsOfAnotherTypeAndKeepsThePanels)
{
    auto& made = MakeWithCells({});
    made.m_activeCell = 1;
    // Copies of the cells keep the old charts within reach, so that what they were told while
    // being replaced can still be looked up.
    const auto before = made.m_cells;
    ASSERT_TRUE(made.CreateCells({ { L"Left", L"KLineChart" }, { L"Right", L"ItemInfo" } }));
    ASSERT_EQ(made.m_cells.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(made.m_cells[i].chart->GetType(), L"KLineChart");
        EXPECT_EQ(made.m_cells[i].info, before[i].info);
        EXPECT_EQ(CallsOf(before[i].chart, L"PreDestroy").size(), 1u);
        // Each replaced chart is told PreDestroy, but only the one in the active cell is asked to
        // save its parameters first-hand; the other three are not asked.
        EXPECT_EQ(CallsOf(before[i].chart, L"DoCommand", L"SaveParam").size(), i == 1 ? 1u : 0u) << i;
        EXPECT_EQ(CallsOf(made.m_cells[i].chart, L"DoCommand", L"SetWindowMsgAgent").size(), 1u);
    }
    // The same type again replaces nothing.
    const auto kept = made.m_cells;
    ASSERT_TRUE(made.CreateCells({ { L"Left", L"KLineChart" }, { L"Right", L"ItemInfo" } }));
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(made.m_cells[i].chart, kept[i].chart);
}

TEST_F(ComboTest, ATwoByTwoGridSharesItsBordersBelowTheBarAndTheFramesAreDrawnThere)
{
    auto& made = MakeWithCells({});
    made.Move(0, 0, 800, 618);
    // The bar takes the top 18 pixels, which leaves 18 to 618 for two rows of 300. The second
    // column starts at 399 instead of 400 and the second row at 317 instead of 318, so that
    // neighbours draw their common border on the same pixels.
    const auto& rects = made.m_pUI->m_cellRects;
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(Rect(rects[0]), (std::vector<long> { 0, 18, 400, 318 }));
    EXPECT_EQ(Rect(rects[1]), (std::vector<long> { 399, 18, 800, 318 }));
    EXPECT_EQ(Rect(rects[2]), (std::vector<long> { 0, 317, 400, 618 }));
    EXPECT_EQ(Rect(rects[3]), (std::vector<long> { 399, 317, 800, 618 }));
    // A window lies one pixel inside its cell. Cell 1 is (399, 18)-(800, 318), so its chart starts
    // at (400, 19) and is 799 - 400 = 399 wide and 317 - 19 = 298 high.
    EXPECT_EQ(LastMove(made.m_cells[1].chart), (std::vector<long> { 400, 19, 399, 298 }));
    EXPECT_EQ(LastMove(made.m_cells[3].chart), (std::vector<long> { 400, 318, 399, 299 }));
    for (size_t i = 0; i < 4; ++i) {
        const auto* frame = made.m_cellFrames[i];
        EXPECT_EQ(frame->m_cellIndex, static_cast<int>(i));
        // Without panels there is nothing to divide inside a cell.
        EXPECT_TRUE(frame->m_dividers.empty());
        EXPECT_EQ(frame->m_ownerWindow, made.GetHandle());
        EXPECT_EQ(Rect(*const_cast<CDlgTemplate*>(frame)->GetRect()), Rect(rects[i]));
    }
    // The bar across the top, the bar height high.
    RECT bar {};
    ::GetWindowRect(made.GetHandle(), &bar);
    // These are screen coordinates. The host's client area starts at (100, 100), so a bar 800 wide
    // and 18 high ends at (900, 118).
    EXPECT_EQ(Rect(bar), (std::vector<long> { 100, 100, 900, 118 }));

    made.Show(true);
    made.Redraw();
    // Waiting messages are run and everything is drawn once more before the capture, so the
    // picture does not depend on paint messages still in the queue.
    hl::PumpUntilIdle();
    made.Redraw();
    const auto picture = hl::CaptureWindow(host.GetSafeHwnd());
    using combo_world::PixelAt;
    // Right and bottom edges are exclusive: column 399 is the last of cell 0 and the first of cell
    // 1, row 317 the last of the upper cells and the first of the lower ones. Column 799 and row
    // 18 are the outer border.
    EXPECT_EQ(PixelAt(picture, 399, 200), combo_world::Boundary);
    EXPECT_EQ(PixelAt(picture, 200, 317), combo_world::Boundary);
    EXPECT_EQ(PixelAt(picture, 799, 500), combo_world::Boundary);
    EXPECT_EQ(PixelAt(picture, 200, 18), combo_world::Boundary);
    // Cells that show no stock are blanked inside.
    EXPECT_EQ(PixelAt(picture, 200, 100), combo_world::Background);
}

TEST_F(ComboTest, APanelOnTheRightIsCutOutOfACellThatKeepsTheChartMinimumAndTheDividerIsRecorded)
{
    // The unit is empty, so no panel width is saved and the default of 240 applies.
    Unit(L"P", Json::Value(Json::objectValue));
    Options(Member(L"MultiVekoTrend", 0x0201));
    auto& made = MakeWithCells({ { L"Type", L"MultiVekoTrend" }, { L"PersistentDataID", L"P" } });
    ASSERT_TRUE(made.m_showInfo);
    made.Move(0, 0, 800, 618);
    // Cell 0 is 400 wide: split 159.
    EXPECT_EQ(LastMove(made.m_cells[0].chart), (std::vector<long> { 1, 19, 158, 598 }));
    // The split is 400 - 1 - 240 = 159. The chart takes the pixels from 1 up to the split, 158 of
    // them; the panel starts right after it at 160 and ends before the border of the cell at 399,
    // which makes 239.
    EXPECT_EQ(LastMove(made.m_cells[0].info), (std::vector<long> { 160, 19, 239, 598 }));
    ASSERT_EQ(made.m_cellFrames[0]->m_dividers.size(), 1u);
    // The divider is an upright line: left is its column, top and bottom its ends. Right stays 0,
    // so the entry must not be read as an ordinary rectangle.
    EXPECT_EQ(Rect(made.m_cellFrames[0]->m_dividers[0]), (std::vector<long> { 159, 18, 0, 618 }));

    // 300 wide: 110 + 240 > 298, the chart keeps the cell and the panel gets no width.
    made.Move(0, 0, 600, 618);
    // The 298 pixels are the cell's 300 less its two borders. The split then moves to the cell's
    // own right border, 300 - 1 = 299.
    EXPECT_EQ(LastMove(made.m_cells[0].chart), (std::vector<long> { 1, 19, 298, 598 }));
    EXPECT_EQ(LastMove(made.m_cells[0].info)[2], 0);
    EXPECT_EQ(Rect(made.m_cellFrames[0]->m_dividers[0]), (std::vector<long> { 299, 18, 0, 618 }));

    // A saved panel width, and the panel on the left.
    made.PreDestroy({});
    Unit(L"W", Member(L"ItemInfoWidth", 200));
    // The side is settled when the window is made, so the setting has to be changed before that.
    GetUIPropertyMgr()->settings.infoWindowLeft = true;
    auto& left = MakeWithCells({ { L"Type", L"MultiVekoTrend" }, { L"PersistentDataID", L"W" } });
    ASSERT_TRUE(left.m_infoLeft);
    left.Move(0, 0, 800, 618);
    // The panel gets the saved 200 in full, from 1 up to 201. Column 201 is the divider, and the
    // chart runs from 202 up to 399, 197 pixels.
    EXPECT_EQ(LastMove(left.m_cells[0].info), (std::vector<long> { 1, 19, 200, 598 }));
    EXPECT_EQ(LastMove(left.m_cells[0].chart), (std::vector<long> { 202, 19, 197, 598 }));
    // Too narrow a cell: the panel gets width 0 and the chart the cell.
    left.Move(0, 0, 600, 618);
    // 110 + 200 is still more than 298. The panel keeps its place at 1 with no width, the divider
    // falls on that column, and the chart starts at 2 and is 299 - 2 = 297 wide.
    EXPECT_EQ(LastMove(left.m_cells[0].info), (std::vector<long> { 1, 19, 0, 598 }));
    EXPECT_EQ(LastMove(left.m_cells[0].chart), (std::vector<long> { 2, 19, 297, 598 }));
}

TEST_F(ComboTest, AMoveWithoutWidthOrHeightOrToTheSameRectangleLaysOutNothing)
{
    auto& made = MakeWithCells({});
    made.Move(0, 0, 0, 618);
    made.Move(0, 0, 800, 0);
    // Both moves came with a zero size and must leave no trace: neither a call to a chart nor a
    // list of rectangles.
    EXPECT_TRUE(CallsOf(made.m_cells[0].chart, L"Move").empty());
    EXPECT_TRUE(made.m_pUI->m_cellRects.empty());
    made.Move(0, 0, 800, 618);
    made.Move(0, 0, 800, 618);
    // The second identical move was skipped, so the count stays at 1. A shift of one pixel, as
    // below, is enough for a new layout.
    EXPECT_EQ(CallsOf(made.m_cells[0].chart, L"Move").size(), 1u);
    made.Move(1, 0, 800, 618);
    EXPECT_EQ(CallsOf(made.m_cells[0].chart, L"Move").size(), 2u);
    made.PreDestroy({});

    // Seven cells have no row in the table: none gets a place.
    Options(Member(L"MultiVekoTrend", 7));
    auto& seven = MakeWithCells({ { L"Type", L"MultiVekoTrend" } });
    ASSERT_EQ(seven.m_cells.size(), 7u);
    seven.Move(0, 0, 800, 618);
    EXPECT_TRUE(seven.m_pUI->m_cellRects.empty());
    for (const auto& cell : seven.m_cells) EXPECT_TRUE(CallsOf(cell.chart, L"Move").empty());
}

TEST_F(ComboTest, CellsWithoutAStockAreHiddenAndTheirPanelsSilent)
{
    Options(Member(L"MultiVekoTrend", 4));
    auto& made = MakeWithCells({ { L"Type", L"MultiVekoTrend" } });
    ASSERT_TRUE(made.m_showInfo);
    // Two stocks for four cells: cells 0 and 1 have one, cells 2 and 3 do not. The list is set by
    // hand so that Show alone is being tested.
    made.m_shownStocks = { Veko::STKPTR(1, L"600000"), Veko::STKPTR(1, L"600001") };
    Kit().ClearCalls();
    made.Show(true);
    EXPECT_TRUE(::IsWindowVisible(made.GetHandle()));
    for (size_t i = 0; i < 4; ++i) {
        const bool shown = i < 2;
        EXPECT_EQ(CallsOf(made.m_cells[i].chart, L"Show").at(0).numbers, (std::vector<long> { shown ? 1L : 0L })) << i;
        EXPECT_EQ(CallsOf(made.m_cells[i].info, L"Show").at(0).numbers, (std::vector<long> { shown ? 1L : 0L })) << i;
        // A panel without a stock gets no new parameters, only its state, so it is told to be
        // quiet without first being pointed at anything.
        EXPECT_EQ(CallsOf(made.m_cells[i].info, L"DoCommand", L"NewParam").size(), shown ? 1u : 0u) << i;
        EXPECT_EQ(CallsOf(made.m_cells[i].info, L"DoCommand", L"UpdateState").at(0).params.at(L"State"),
                  shown ? L"Active" : L"Silent");
    }
    Kit().ClearCalls();
    // Hiding goes to every cell, also to those with a stock, and silences every panel; otherwise a
    // hidden window would keep active panels.
    made.Show(false);
    EXPECT_FALSE(::IsWindowVisible(made.GetHandle()));
    EXPECT_FALSE(made.m_pUI->m_shown);
    for (const auto& cell : made.m_cells) {
        EXPECT_EQ(CallsOf(cell.chart, L"Show").at(0).numbers, (std::vector<long> { 0 }));
        EXPECT_EQ(CallsOf(cell.info, L"DoCommand", L"UpdateState").at(0).params.at(L"State"), L"Silent");
    }
}

}  // namespace layout_test
