// The multi-stock window's Function commands, the cycle of its view with the any-cycle dialog,
// the view history, the queued notifications and the frame's type change.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "ModalScript.h"
#include "charts/trendindex/DlgIndexTree.h"
#include "combo_blocks.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace functions_test {

using combo_blocks::BlocksTest;
using combo_world::Member;
using combo_world::Stage;
using zrgraph::TextParams;
using frametest::WindowScript;
using WindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
namespace hl = platform::headless;

Json::Value Command(const wchar_t* function)
{
    Json::Value command(Json::objectValue);
    command[L"Function"] = function;
    return command;
}

class FunctionsTest : public BlocksTest {
protected:
    // Makes a window whose active-cell changes and commands are let through, then clears the
    // recorded calls. What a test finds afterwards therefore comes from its own commands and not
    // from the building of the cells.
    combo_world::TestedCombo& Through(const std::wstring& type, int code = 4)
    {
        auto& made = Window(type, Json::Value(Json::objectValue), code);
        made.activeCellThrough = true;
        made.commandsThrough = true;
        Kit().ClearCalls();
        return made;
    }
    // The Do inputs of one function a window got.
    std::vector<Json::Value> DoneOn(const WindowHandle& window, const std::wstring& function)
    {
        // The matches keep the order of the calls, so back() is the latest one and size() tells
        // how often the window was asked.
        std::vector<Json::Value> found;
        for (const auto& call : CallsOf(window, L"Do"))
            if (call.json[L"Function"] == function) found.push_back(call.json);
        return found;
    }
};

TEST_F(FunctionsTest, TheLayoutAndPagingCommandsFollowTheViewType)
{
    auto& made = Through(L"MultiVekoTrend", 0x0303);
    ASSERT_EQ(made.m_cells.size(), 9u);
    // Without a "ViewNumber" the command turns this grid of nine into two by two, and the cells
    // are rebuilt to match.
    EXPECT_TRUE(made.Do(Command(L"ChangeViewLayout")).isNull());
    EXPECT_EQ(made.m_layoutCode, 0x0202);
    EXPECT_EQ(made.m_cells.size(), 4u);

    made.m_stocks = Stocks(12);
    made.m_firstIndex = 0;
    // A page is as long as the grid has cells, so the first index moves from 0 to 4. In a
    // multi-stock view "PrevStock" also goes back by a whole page, not by one stock.
    made.Do(Command(L"ToNextPage"));
    EXPECT_EQ(made.m_firstIndex, 4);
    made.Do(Command(L"PrevStock"));
    EXPECT_EQ(made.m_firstIndex, 0);
    // A plain cell count is refused by the grid check; an empty view type changes nothing.
    Json::Value count = Command(L"ChangeViewLayout");
    count[L"ViewNumber"] = 9;
    // Nine cells are set first, so that 0x0202 afterwards shows the refused count falling back to
    // two by two instead of keeping the current grid. Read as a packed code, 9 is 0x0009, which
    // has no columns.
    made.ChangeViewLayout(0x0303);
    made.Do(count);
    EXPECT_EQ(made.m_layoutCode, 0x0202);
    made.Do(Command(L"ChangeView"));
    EXPECT_EQ(made.m_viewType, L"MultiVekoTrend");
    made.m_stocks = Stocks(12);
    made.m_firstIndex = 0;
    // Unknown commands are the cells' and still answer null.
    Kit().ClearCalls();
    EXPECT_TRUE(made.Do(Command(L"SomethingElse")).isNull());
    EXPECT_EQ(DoneOn(made.m_cells[3].chart, L"SomethingElse").size(), 1u);

    auto& cycles = Through(L"MultiCycle");
    cycles.m_navStocks = Stocks(3, L"N");
    cycles.m_activeStock = Veko::STKPTR(1, L"N0");
    // In a multi-cycle window the same command steps through the navigation list by one stock,
    // from N0 to N1, because all its cells show one stock and there is no page of stocks to turn.
    cycles.Do(Command(L"ToNextPage"));
    EXPECT_EQ(cycles.m_activeStock, Veko::STKPTR(1, L"N1"));
    // Every cell of a multi-cycle window shows the stock.
    for (const auto& cell : cycles.m_cells) {
        const auto changes = DoneOn(cell.chart, L"ChangeStock");
        // Stops here when a cell was told nothing, as back() on an empty vector is undefined.
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back()[L"Stock"], Veko::STKPTR(1, L"N1").ToJson());
    }
}

TEST_F(FunctionsTest, ALinkedStockIsIgnoredOutsideMultiCycleAndAMultiCycleWindowKeepsAnUnknownBlock)
{
    auto& made = Through(L"MultiVekoTrend");
    made.m_stocks = Stocks(4);
    made.m_firstIndex = 0;
    // With the page starting at 0, cell 1 stands for m_stocks[1], the entry that the rest of this
    // half watches.
    made.SelectCell(1);
    Json::Value linkage = Command(L"Linkage");
    linkage[L"ActivityParam"][L"Stock"] = L"(1,X9)";
    made.Do(linkage);
    EXPECT_EQ(made.m_stocks[1], Veko::STKPTR(1, L"S1"));
    // Without "ActivityParam" nothing either.
    made.Do(Command(L"Linkage"));
    // A plain ChangeStock replaces the active cell's stock.
    Json::Value change = Command(L"ChangeStock");
    change[L"Stock"] = L"(1,X9)";
    // The stock is replaced in the list as well as in the active stock, so the two must agree
    // afterwards.
    made.Do(change);
    EXPECT_EQ(made.m_stocks[1], Veko::STKPTR(1, L"X9"));
    EXPECT_EQ(made.m_activeStock, Veko::STKPTR(1, L"X9"));

    auto& cycles = Through(L"MultiCycle");
    cycles.m_stocks = Stocks(2);
    // The command still carries the stock (1,X9) from above. The unknown block leaves the list as
    // it was, but the stock is taken all the same and shown in every cell.
    change[L"Block"] = L"NO_SUCH_BLOCK";
    cycles.Do(change);
    EXPECT_EQ(cycles.m_stocks, Stocks(2));
    for (const auto& stock : cycles.m_shownStocks) EXPECT_EQ(stock, Veko::STKPTR(1, L"X9"));
}

// Runs a hook while an instruction executes.
class HookedInstructs : public frametest::RecordingInstructSvc {
public:
    // An empty function means no hook. Whatever it captures by reference must outlive it, or it
    // must be cleared first.
    std::function<void(const std::wstring&)> during;
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override
    {
        // Runs before the base class records the call, so the hook acts while the instruction is
        // still under way and does not yet find it among the recorded ones.
        if (during) during(name);
        return RecordingInstructSvc::Execute(name, params, extra);
    }
};

TEST_F(FunctionsTest, AMultiCycleWindowHandsAChosenBlockToTheReportThatReplacesIt)
{
    Veko::Utility::Handle<HookedInstructs> hooked(new HookedInstructs);
    // The hooked service takes the place of the usual one before the window is made, and the two
    // are swapped back at the end of the test.
    Stage().stage.registry->UnregisterAPI(instructs);
    Stage().stage.registry->RegisterAPI(hooked);
    auto& made = Through(L"MultiCycle");
    // A number the hook would not leave behind: the later 0 proves both that the hook ran and that
    // no refresh reached the cell.
    size_t toldDuring = 99;
    hooked->during = [&](const std::wstring& name) {
        // The block change may run other instructions too, and only the one that replaces the
        // window matters here.
        if (name != L"ChangeCurCW") return;
        // What the page tells the window meanwhile stays with it.
        const size_t before = CallsOf(made.m_cells[0].chart, L"DoCommand", L"Refresh").size();
        // While the window is being replaced it holds back commands from the page. The count
        // before and after shows whether this one got through to the first cell.
        made.DoCommand(L"Refresh", {});
        toldDuring = CallsOf(made.m_cells[0].chart, L"DoCommand", L"Refresh").size() - before;
    };
    Json::Value block = Command(L"ChangeBlock");
    block[L"BlockID"] = L"B7";
    made.Do(block);
    // The hook refers to locals of this test, so it is removed as soon as the command is done.
    hooked->during = nullptr;
    EXPECT_EQ(toldDuring, 0u);
    // Forwarding was off only during the instruction and must be back on afterwards, or the cells
    // would get no more commands.
    EXPECT_TRUE(made.m_forwardCommands);
    const auto changes = hooked->Named(L"ChangeCurCW");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].params.at(L"NewType"), L"VekoReport");
    // The block is handed over through the page's data, which the stock is cleared from, so the
    // report opens on the block without an old stock.
    EXPECT_EQ(UnitData(L"P")[L"ActiveBlock"], L"B7");
    EXPECT_EQ(UnitData(L"P")[L"ActiveStock"], L"");

    // Without a block nothing runs.
    block[L"BlockID"] = L"";
    made.Do(block);
    EXPECT_EQ(hooked->Named(L"ChangeCurCW").size(), 1u);
    Stage().stage.registry->UnregisterAPI(hooked);
    Stage().stage.registry->RegisterAPI(instructs);
}

TEST_F(FunctionsTest, AnAnyCycleWithoutIntervalAsksTheDialogAndACancelTellsNoCell)
{
    auto& made = Through(L"MultiVekoKLine");
    Json::Value change = Command(L"ChangeCycle");
    change[L"Cycle"] = L"KLine_AnyMin";
    // Modal dialogs have to run for real here. The setting is restored below, once the dialog has
    // closed.
    hl::SetUnattended(false);
    bool shown = false;
    const int spy = logintest::PlayModalScript([](HWND) { return true; },
                                               { [&] {
                                                   // Notes that the dialog did come up, since a command
                                                   // that skipped it would also tell no cell. The
                                                   // cancel is posted and not sent, which leaves it to
                                                   // the dialog's own message loop.
                                                   shown = true;
                                                   ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
                                                   return true;
                                               } });
    made.Do(change);
    hl::RemoveMessageSpy(spy);
    hl::SetUnattended(true);
    EXPECT_TRUE(shown);
    // The cancel does not take back the cycle itself: the window already holds the any-minute
    // cycle, and only the cells go without it.
    EXPECT_EQ(made.m_klineCycle, L"KLine_AnyMin");
    for (const auto& cell : made.m_cells) EXPECT_TRUE(DoneOn(cell.chart, L"ChangeCycle").empty());

    // With an interval the cells are told at once.
    change[L"Interval"] = L"7";
    made.Do(change);
    EXPECT_EQ(made.m_klineInterval, 7);
    for (const auto& cell : made.m_cells) {
        const auto told = DoneOn(cell.chart, L"ChangeCycle");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0][L"Interval"], L"7");
    }

    // A multi-cycle window with its first cell active tells no cell.
    auto& cycles = Through(L"MultiCycle");
    cycles.SelectCell(0);
    Kit().ClearCalls();
    Json::Value day = Command(L"ChangeCycle");
    day[L"Cycle"] = L"KLine_Day";
    cycles.Do(day);
    for (const auto& cell : cycles.m_cells) EXPECT_TRUE(DoneOn(cell.chart, L"ChangeCycle").empty());
    // With cell 2 active the same command reaches that cell alone, so the cells of a multi-cycle
    // window keep their different cycles.
    cycles.SelectCell(2);
    cycles.Do(day);
    EXPECT_EQ(DoneOn(cycles.m_cells[2].chart, L"ChangeCycle").size(), 1u);
    EXPECT_TRUE(DoneOn(cycles.m_cells[1].chart, L"ChangeCycle").empty());
}

TEST_F(FunctionsTest, ACycleOnAnActiveCellReplacesItsChartOnlyWhenTheKindChanges)
{
    auto& made = Through(L"MultiVekoTrend");
    made.SelectCell(1);
    // A handle of its own keeps the old chart alive after the cell has let go of it, so that its
    // calls can still be read at the end.
    const WindowHandle trend = made.m_cells[1].chart;
    Json::Value change = Command(L"ChangeCycle2");
    change[L"Cycle"] = L"Trend";
    made.Do(change);
    // The chart already is of the kind that "Trend" needs, so the cell keeps the very same object.
    EXPECT_EQ(made.m_cells[1].chart.get(), trend.get());

    change[L"Cycle"] = L"KLine_Week";
    made.Do(change);
    const WindowHandle kline = made.m_cells[1].chart;
    // A weekly cycle needs a K-line chart, which the trend chart cannot become. The cell gets a
    // new one, created with the cycle and then told its stock once, while the old one goes through
    // PreDestroy exactly once.
    ASSERT_NE(kline.get(), trend.get());
    EXPECT_EQ(kline->GetType(), L"KLineChart");
    const auto params = Recorded(kline)->GetCreationParams();
    EXPECT_EQ(params.at(L"Cycle"), L"KLine_Week");
    EXPECT_EQ(params.at(L"WndType"), L"MultiStock");
    EXPECT_EQ(CallsOf(trend, L"PreDestroy").size(), 1u);
    EXPECT_EQ(DoneOn(kline, L"ChangeStock").size(), 1u);
}

TEST_F(FunctionsTest, ATechIndexCarriesTheActiveSubGraphOnlyAboveZero)
{
    WindowScript answers;
    // Each chart answers a Do with sub-graph 0, the highest value that must not be passed on.
    answers.doAnswer = Member(L"SubGraphIdx", 0);
    Script(L"KLineChart", answers);
    auto& made = Through(L"MultiVekoKLine");
    made.SelectCell(0);
    Kit().ClearCalls();
    made.Do(Command(L"ChangeTechIndex"));
    auto told = DoneOn(made.m_cells[0].chart, L"ChangeTechIndex");
    ASSERT_EQ(told.size(), 1u);
    // The window leaves the field out instead of writing a 0, although GetActiveGraphIdx does
    // report that 0 below. A cell that does not exist, such as 7, gives -1.
    EXPECT_FALSE(told[0].isMember(L"SubGraphIdx"));
    EXPECT_EQ(made.GetActiveGraphIdx(0), 0);
    EXPECT_EQ(made.GetActiveGraphIdx(7), -1);
}

TEST_F(FunctionsTest, TwoTogglesAndAnUndoWalkTheViewHistory)
{
    auto& made = Through(L"MultiVekoTrend");
    made.Do(Command(L"CycleKLineTrend"));
    EXPECT_EQ(made.m_viewType, L"MultiVekoKLine");
    made.ToggleKLineTrend();
    EXPECT_EQ(made.m_viewType, L"MultiVekoTrend");
    // Each toggle puts the view it leaves on the undo list: first the trend, then the K-line. The
    // undo below takes the K-line off the end and puts the trend it leaves on the redo list, from
    // where RedoWindow fetches it.
    EXPECT_EQ(made.m_undoViews, (std::vector<std::wstring> { L"MultiVekoTrend", L"MultiVekoKLine" }));
    made.Do(Command(L"UndoCW"));
    EXPECT_EQ(made.m_viewType, L"MultiVekoKLine");
    EXPECT_EQ(made.m_redoViews, std::vector<std::wstring> { L"MultiVekoTrend" });
    TextParams none;
    EXPECT_TRUE(made.RedoWindow(none));
    EXPECT_EQ(made.m_viewType, L"MultiVekoTrend");
    made.m_undoViews.clear();
    // With nothing to undo the call fails and the view stays as it is.
    EXPECT_FALSE(made.UndoWindow(none));
    EXPECT_EQ(made.m_viewType, L"MultiVekoTrend");
}

TEST_F(FunctionsTest, TheFramesTypeChangeMapsThePageTypesAndRecordsTheUndo)
{
    auto& made = Through(L"MultiVekoTrend");
    // The page's own type name is refused when no parameters come with it, and a refused change
    // must leave no undo entry.
    EXPECT_FALSE(made.ChangeViewType(L"VekoKLine", {}));
    EXPECT_TRUE(made.m_undoViews.empty());
    TextParams source { { L"Source", L"VekoReport" } };
    // With a source given, the page type is mapped to its multi-stock counterpart, and the trend
    // view that it replaces goes on the undo list.
    EXPECT_TRUE(made.ChangeWindow(L"VekoKLine", &source));
    EXPECT_EQ(made.m_viewType, L"MultiVekoKLine");
    EXPECT_EQ(made.m_undoViews, std::vector<std::wstring> { L"MultiVekoTrend" });
    // Changing to the view already shown succeeds but adds no undo entry, which would otherwise
    // make an undo without effect.
    EXPECT_TRUE(made.ChangeViewType(L"MultiVekoKLine", {}));
    EXPECT_EQ(made.m_undoViews.size(), 1u);
    // The view is the K-line one by now, yet the window also answers to the trend type: the
    // multi-stock types count as one window, apart from the multi-cycle type.
    EXPECT_TRUE(made.IsType(L"MultiVekoTrend"));
    EXPECT_FALSE(made.IsType(L"MultiCycle"));
    Json::Value param;
    EXPECT_TRUE(made.GetParam(param));
    EXPECT_EQ(param[L"WindowType"], L"Graph");

    auto& cycles = Through(L"MultiCycle");
    EXPECT_TRUE(cycles.IsType(L"MultiCycle"));
    EXPECT_FALSE(cycles.IsType(L"MultiVekoKLine"));
    EXPECT_TRUE(cycles.ChangeViewType(L"MultiCycle", {}));
    EXPECT_FALSE(cycles.ChangeViewType(L"", {}));
}

TEST_F(FunctionsTest, TheActiveWindowNoticeSelectsTheCellOfTheActiveStock)
{
    auto& made = Through(L"MultiVekoTrend");
    made.m_stocks = Stocks(8);
    // The four cells now show S4 to S7, so S6 is found in cell 6 - 4 = 2.
    made.m_firstIndex = 4;
    made.m_activeCell = -1;
    made.m_activeStock = Veko::STKPTR(1, L"S6");
    windows->active = WindowHandle(&made);
    made.OnQueuedMsg(10000008, Json::Value());
    EXPECT_EQ(made.m_activeCell, 2);
    made.m_activeCell = -1;
    // A stock that is not on the page gives no cell to select, and the first one is taken instead.
    made.m_activeStock = Veko::STKPTR(1, L"ELSEWHERE");
    made.OnQueuedMsg(10000008, Json::Value());
    EXPECT_EQ(made.m_activeCell, 0);
    // Another window active: no cell.
    auto& other = Through(L"MultiVekoKLine");
    windows->active = WindowHandle(&other);
    made.OnQueuedMsg(10000008, Json::Value());
    EXPECT_EQ(made.m_activeCell, -1);
    EXPECT_EQ(made.activated.back(), -1);
    // Gives up the window service's handle, so that it does not hold on to a window of this test.
    windows->active = {};
}

TEST_F(FunctionsTest, HiddenWindowsIgnoreTheChosenBlockAndTheWheelOptionLaysOutNothing)
{
    auto& made = Through(L"MultiVekoTrend");
    Block(L"B1", Stocks(3, L"B"));
    // The same notice is sent twice with only this flag changed, so nothing else can explain why
    // the second one takes the block.
    made.m_pUI->m_shown = false;
    made.OnQueuedMsg(10000858, Json::Value(L"B1"));
    EXPECT_NE(made.m_activeBlock, L"B1");
    made.m_pUI->m_shown = true;
    made.OnQueuedMsg(10000858, Json::Value(L"B1"));
    EXPECT_EQ(made.m_activeBlock, L"B1");

    // Clears the calls so that a move of the cells by the option change would be noticed.
    Kit().ClearCalls();
    Quote(L"内容窗口.公共参数.鼠标滚动的操作", 0);
    made.OnQueuedMsg(10000704, Json::Value());
    EXPECT_EQ(made.m_wheelMode, 0);
    EXPECT_TRUE(CallsOf(made.m_cells[0].chart, L"Move").empty());
}

// The window's own delivery of an option change comes in no fixed order beside the property
// manager's: the panels take their side only once the manager has read the new settings.
TEST_F(FunctionsTest, ThePanelsTakeTheirSideOnceTheManagerReadTheSettings)
{
    auto& made = Through(L"MultiVekoTrend");
    Quote(L"内容窗口.信息窗口左侧显示", true);
    made.OnQueuedMsg(10000704, Json::Value());
    EXPECT_FALSE(made.m_infoLeft) << "the manager's delivery is held back";
    GetUIPropertyMgr()->ReloadSettings();
    EXPECT_TRUE(made.m_infoLeft);
    // No message is queued for this second change: the manager's reading alone brings the panels
    // back to the other side.
    Quote(L"内容窗口.信息窗口左侧显示", false);
    GetUIPropertyMgr()->ReloadSettings();
    EXPECT_FALSE(made.m_infoLeft);
}

TEST_F(FunctionsTest, ANoticeFromTheWorkerReachesTheWindowOnTheUserInterfaceThread)
{
    auto& made = Through(L"MultiVekoTrend");
    made.queued.clear();
    std::thread worker([&] { made.OnVekoNotify(10000804, Member(L"x", 1), Json::Value()); });
    // The worker has finished before the queue is checked, so an empty list means that the notice
    // waits for the message loop and not that the thread was slow.
    worker.join();
    EXPECT_TRUE(made.queued.empty());
    hl::PumpUntilIdle();
    ASSERT_EQ(made.queued.size(), 1u);
    EXPECT_EQ(made.queued[0].first, 10000804);
    // Both values passed by the worker were temporaries, gone before the loop ran. A match here
    // shows that the notice carries its own copy of the body.
    EXPECT_EQ(made.queued[0].second, Member(L"x", 1));
}

}  // namespace functions_test

namespace combo_functions_index_tree_test {

class IndexTreeMenuTest : public combo_blocks::BlocksTest {};

// "CallIndexMenu" on a K-line view shows the component's one indicator tree for the window's
// cells; once the window is gone the tree has no cells to switch.
TEST_F(IndexTreeMenuTest, TheIndicatorTreeShowsForTheKLineViewsCellsAndForgetsThemWithTheWindow)
{
    auto* made = &Window(L"MultiVekoKLine", Json::Value(Json::objectValue), 4);
    made->commandsThrough = true;
    ASSERT_EQ(made->m_cells.size(), 4u);
    Json::Value command(Json::objectValue);
    command[L"Function"] = L"CallIndexMenu";
    made->Do(command);
    // There is one dialog for the whole component, not one for each window, so this test hides it
    // again at the end.
    zrgraph::CDlgIndexTree& tree = zrgraph::GetIndexTreeDialog();
    ASSERT_TRUE(::IsWindow(tree.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(tree.GetSafeHwnd()));
    ASSERT_TRUE(tree.Target());
    const auto pairs = tree.Target()->IndexTreeWindowPairs();
    ASSERT_EQ(pairs.size(), 4u);
    // The pairs follow the order of the cells, with the chart as the first of each pair.
    for (std::size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(pairs[i].first, made->m_cells[i].chart) << i;
    // Clearing the target puts the tree in the state that it has once the window is gone. It still
    // has a Target() to ask, which then answers with no pairs and sub-graph 0.
    zrgraph::SetIndexTreeTarget(nullptr);
    EXPECT_TRUE(tree.Target()->IndexTreeWindowPairs().empty()) << "no window, nothing to switch";
    EXPECT_EQ(tree.Target()->IndexTreeSubGraph(), 0);
    tree.ShowWindow(SW_HIDE);
}

}  // namespace combo_functions_index_tree_test
