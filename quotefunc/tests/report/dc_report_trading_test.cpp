// Point orders from the report's bid and ask cells (lock, login, spread, the add-in windows),
// the chart actions, and the hover hints: the tool tip of a truncated cell and the user-guide
// entry of the place.
#include <atomic>
#include <thread>

#include "controls/DlgVkMsgBox.h"
#include "dialogs/DlgToolTip.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "shell/QuoteOptions.h"
#include "support/DCReportStage.h"
#include "support/OkAnsweredBoxes.h"
#include "support/TradeAddinFakes.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreporttradingtest {

using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Interface::VKTFunctionRecord;
namespace hl = platform::headless;

using zrfunctest::TradingAddin;
using zrfunctest::TradingLoginTool;
using zrfunctest::TradingSpreads;

// The linkage group holds `members` windows.
class GroupActivities : public frametest::RecordingActivityMgr {
public:
    // Fills the caller's list with the same window `members` times, so the size of the group is
    // the only thing a test controls.
    WindowList& GetGroupAcceptors(WindowList& peers, std::int32_t, Window window) override
    {
        // assign replaces what the list held before; `members` set to 2 gives a group of two
        // entries, both of them the asking window.
        peers.assign(members, window);
        return peers;
    }
    std::size_t members { 1 };
};


// Stage for the trading tests. Row 0 is the header, row 1 is F1 and row 2 is SP1; column 0 is the
// name, column 1 the bid and column 2 the ask.
class DCReportTrading : public zrfunctest::DCReportStage {
protected:
    DCReportTrading()
    {
        // The option is a global that outlives the test. It is saved here and put back in the
        // destructor, so a test may leave it changed.
        savedPointOrder = zrfunc::EnablePointOrder;
        zrfunc::EnablePointOrder = true;
        const auto& quotes = columns.quotes.service;
        columns.quotes.AddMarket(2, L"m2");
        Veko::MarketGroup futures;
        futures.Flag = 100;
        // Each instrument below carries GroupID 7, which must exist in market 2. The chart test
        // reads the same 7 back through MarketGroupType.
        EXPECT_TRUE(quotes->AssignGroup(2, 7, futures));
        for (const wchar_t* code : { L"F1", L"F2", L"SP1" }) {
            Veko::DynItemData quote {};
            // Prices are whole numbers scaled by the item's PriceRate. With a rate of 10 and one
            // decimal, the bid 35205 shows as 3520.5 and the ask 35210 as 3521.0.
            quote.Now = 35200;
            quote.Levels[0].BidPrice = 35205;
            quote.Levels[0].AskPrice = 35210;
            columns.quotes.AddInstrument(2, code, quote);
            Veko::BaseItemData item;
            item.MarketID = 2;
            item.VKCode = code;
            item.Name = code;
            item.GroupID = 7;
            item.PriceRate = 10;
            item.Deci = 1;
            STKPTR key(2, code);
            quotes->SetItemData(key, item);
        }
        // F2 has a quote but no row. It turns up only as the second leg of SP1, in the login check
        // of the spread test.
        quotes->GetOrCreateBlock(L"FUT")->SetStocks({ STKPTR(2, L"F1"), STKPTR(2, L"SP1") });
        for (const Handle<Veko::Kernel::ServiceInterface>& service : Services())
            columns.stage.registry->RegisterAPI(service);
        report->ShowBlockRows(L"FUT");
        // After the block, whose title chose its own layout.
        UseColumns({ { 1, 6 }, { 5, 30 }, { 6, 10 } });
        // The bid cell is 300 pixels wide so that a click can land inside the cell and still miss
        // the price text at its right.
        for (const auto& [col, width] : { std::pair { 0, 60 }, { 1, 300 }, { 2, 100 } }) report->grid->SetColWidth(col, width);
        // Lets messages that are still queued run now, so that they cannot mix with what a test
        // does first.
        hl::PumpUntilIdle();
    }
    ~DCReportTrading() override
    {
        // Runs before the members are destroyed, so the handles are still valid. A test that swaps
        // one of these services has to register it again before it ends.
        for (const Handle<Veko::Kernel::ServiceInterface>& service : Services())
            columns.stage.registry->UnregisterAPI(service);
        zrfunc::EnablePointOrder = savedPointOrder;
    }
    // Builds base-class handles from the typed members on each call, so the constructor and the
    // destructor register and unregister the same five services. The members are initialised
    // before the constructor body, which makes the call there valid.
    std::vector<Handle<Veko::Kernel::ServiceInterface>> Services()
    {
        return { Handle<Veko::Kernel::ServiceInterface>(engine.get()), Handle<Veko::Kernel::ServiceInterface>(future.get()),
                 Handle<Veko::Kernel::ServiceInterface>(login.get()), Handle<Veko::Kernel::ServiceInterface>(spreads.get()),
                 Handle<Veko::Kernel::ServiceInterface>(instructions.get()) };
    }
    // The rectangle is in the grid's client coordinates; ClickBid converts it to screen
    // coordinates.
    RECT Cell(int row, int col) const
    {
        const CRect cell = report->grid->GetCellRect(row, col);
        return { cell.left, cell.top, cell.right, cell.bottom };
    }
    // A left click on the bid cell of `row`, the cursor `fromRight` pixels left of its right edge.
    // The grid's click names the cell in screen coordinates.
    void ClickBid(int row, int fromRight = 3)
    {
        const RECT cell = Cell(row, 1);
        POINT corners[2] { { cell.left, cell.top }, { cell.right, cell.bottom } };
        // Both corners are converted because the cursor and the cell rectangle must be in the same
        // coordinates. With the grid's origin at (240, 160), a client x of 360 becomes 600.
        for (POINT& corner : corners) ::ClientToScreen(report->grid->GetSafeHwnd(), &corner);
        const RECT screen { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
        ::SetCursorPos(screen.right - fromRight, (screen.top + screen.bottom) / 2);
        // The cursor set above counts as much as the arguments: clicks on the same cell order or
        // do nothing depending on where it stands. The two leading zeros are a single left click;
        // a double click passes 1 as the second argument.
        report->OnCellMouseDown(0, 0, row, 1, screen);
        hl::PumpUntilIdle();
    }

    bool savedPointOrder { true };
    // Holds the Lock property that stops an order before the login is checked.
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    // Records each command it is given. Its answer to an opening command is the window id that the
    // report keeps.
    Handle<TradingAddin> future { new TradingAddin(L"VKTAddinFuture") };
    // `checks` collects the instruments asked about and `prompts` those a login was requested for,
    // which shows how far a click got.
    Handle<TradingLoginTool> login { new TradingLoginTool };
    Handle<TradingSpreads> spreads { new TradingSpreads };
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
};

// Command 1001 opens an order window and 1002 closes one. The report keeps the id of the last
// window so that the next order can close it first.
TEST_F(DCReportTrading, APointOrderOpensTheAddinWindowAndClosesTheEarlierOne)
{
    // Away from the screen's corner, where the grid's client and screen coordinates differ.
    const HWND top = ::GetAncestor(report->grid->GetSafeHwnd(), GA_ROOT);
    ::SetWindowPos(top, HWND(), 240, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    hl::PumpUntilIdle();
    POINT origin {};
    ::ClientToScreen(report->grid->GetSafeHwnd(), &origin);
    // Makes sure that the window really moved. At the origin, client and screen coordinates would
    // agree and a mix-up between them would go unnoticed.
    ASSERT_GE(origin.x, 240);
    zrfunc::CDCReport::CellLook look;
    ASSERT_TRUE(report->ComputeCellLook(1, 1, look));
    ASSERT_EQ(look.text, L"3520.5");

    // The left part of the wide cell is outside the price text.
    ClickBid(1, Cell(1, 1).right - Cell(1, 1).left - 2);
    // The click is dropped before the login is asked about, so the place of the cursor is tested
    // ahead of the login.
    EXPECT_TRUE(future->calls.empty());
    EXPECT_TRUE(login->checks.empty());

    ClickBid(1);
    ASSERT_EQ(future->calls.size(), 1u);
    EXPECT_EQ(future->calls[0].command, 1001);
    // The price travels as the text shown in the cell, not as the scaled number 35205.
    EXPECT_EQ(future->calls[0].parameters[L"InitPrice"].asString(), L"3520.5");
    EXPECT_EQ(future->calls[0].parameters[L"stk"][L"VKCode"].asString(), L"F1");
    EXPECT_EQ(report->addinWindowId, 77);

    ClickBid(1);
    // One call from the first order and two from the second: closing window 77, then opening the
    // next.
    ASSERT_EQ(future->calls.size(), 3u);
    EXPECT_EQ(future->calls[1].command, 1002);
    EXPECT_EQ(future->calls[1].window, 77);
    EXPECT_EQ(future->calls[2].command, 1001);
    // The map goes from window id to add-in name. 77 was taken out when it was closed, and only
    // the new id 78 is left.
    EXPECT_EQ(report->addinWindows, (std::map<int, std::wstring> { { 78, L"VKTAddinFuture" } }));

    // An add-in answering 0 leaves nothing recorded.
    future->answer = 0;
    ClickBid(1);
    // Window 78 is forgotten as the order starts, and the answer 0 puts nothing in its place.
    EXPECT_EQ(report->addinWindowId, 0);
    EXPECT_TRUE(report->addinWindows.empty());
    // F1 is not a spread, so none of these clicks may ask for the arbitrage dialog.
    EXPECT_TRUE(instructions->Named(L"ShowArbitrageOrderDlg").empty());
}

// An add-in that the report's worker and its UI thread may call at once.
class ConcurrentAddin : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTI {
public:
    // Carries the name of the add-in that the report calls for these orders, so it can stand in
    // for `future` in the registry.
    ConcurrentAddin() : ServiceInterface(L"Veko.Platform.Service.VKTAddinFuture", 1) {}
    int InvokeFunction(VKTFunctionRecord* record, const Json::Value&, Json::Value&, Json::Value&) override
    {
        // Each opening gets an id of its own: 101, 102 and so on. The increment and the value
        // returned are one atomic step, so two callers can't get the same id.
        if (record->command == 1001) return 100 + ++opened;
        // Any other command counts as a hide.
        ++hidden;
        return 1;
    }
    std::atomic<int> opened { 0 };
    std::atomic<int> hidden { 0 };
};

// 58007008 hides and 58007057 clears the recorded windows on a worker while the UI thread
// erases and records them for its point orders.
TEST_F(DCReportTrading, PointOrdersShareTheWindowMapWithTheWorkersHideAndClear)
{
    const Handle<Veko::Kernel::ServiceInterface> fake(future.get());
    Handle<ConcurrentAddin> addin(new ConcurrentAddin);
    // The fixture's fake goes out first, so that the orders can reach only the add-in that counts
    // atomically.
    columns.stage.registry->UnregisterAPI(fake);
    columns.stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(addin.get()));
    constexpr int Orders = 500;
    std::atomic<bool> started { false };
    std::thread worker([&] {
        // Even passes hide and odd passes clear, which makes 500 of each against the 500 clicks.
        for (int i = 0; i < 2 * Orders; ++i) {
            report->OnVekoNotify(i % 2 ? 58007057 : 58007008, Json::Value(), Json::Value());
            // Set after the first notification has returned, so the clicks start only once the
            // worker is really running.
            started = true;
            std::this_thread::yield();
        }
    });
    while (!started) std::this_thread::yield();
    // The clicks stay on the test's own thread, which owns the grid and the cursor.
    for (int i = 0; i < Orders; ++i) ClickBid(1);
    // The worker uses locals of this test by reference, so it must end before they go and before
    // the results are read.
    worker.join();
    hl::PumpUntilIdle();
    columns.stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(addin.get()));
    columns.stage.registry->RegisterAPI(fake);

    // A hide or clear in between must not swallow an order: each click opens exactly one window.
    EXPECT_EQ(addin->opened.load(), Orders);
    // Each order took the earlier window out first: at most the newest is still recorded.
    const auto left = report->TradeAddinWindows();
    // The map is empty if a clear came after the last order. Otherwise it holds the last window,
    // 100 + 500 = 600.
    EXPECT_LE(left.size(), 1u);
    if (!left.empty()) { EXPECT_EQ(left.begin()->first, 100 + Orders); }
}

// Takes the conditions of a point order away one at a time. Each is put back before the next, so
// that a single cause explains each result.
TEST_F(DCReportTrading, LockLoginAndOptionStopTheOrder)
{
    engine->SetProperty(L"Lock", 1);
    {
        // The box is modal and would hold up the test, so it is answered here. The scope limits
        // that to this one click.
        zrfunctest::OkAnsweredBoxes boxes;
        ClickBid(1);
        EXPECT_EQ(boxes.captions, (std::vector<std::wstring> { L"提示" }));
    }
    EXPECT_TRUE(future->calls.empty());
    // The lock is looked at before the login, so a locked engine causes no login check.
    EXPECT_TRUE(login->checks.empty());
    engine->SetProperty(L"Lock", 0);

    login->loggedIn = false;
    ClickBid(1);
    // Exactly one prompt, for the clicked instrument: the locked click before it asked for none.
    EXPECT_EQ(login->prompts, (std::vector<std::vector<STKPTR>> { { STKPTR(2, L"F1") } }));
    EXPECT_EQ(login->promptFlags, (std::vector<int> { 0 }));
    EXPECT_TRUE(future->calls.empty());
    login->loggedIn = true;

    zrfunc::EnablePointOrder = false;
    ClickBid(1);
    EXPECT_TRUE(future->calls.empty());
    zrfunc::EnablePointOrder = true;

    columns.stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(future.get()));
    // Without the add-in the click passes quietly and leaves no window recorded.
    ClickBid(1);
    EXPECT_EQ(report->addinWindowId, 0);
    EXPECT_TRUE(report->addinWindows.empty());
    columns.stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(future.get()));

    // No login tool counts as not logged in, and the click says that no trade engine is
    // installed; no engine counts as not locked.
    columns.stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(login.get()));
    {
        zrfunctest::OkAnsweredBoxes boxes;
        ClickBid(1);
        EXPECT_EQ(boxes.captions, (std::vector<std::wstring> { L"提示" }));
    }
    EXPECT_TRUE(future->calls.empty());
    columns.stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(login.get()));
    columns.stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(engine.get()));
    ClickBid(1);
    // This is the first click of the test to reach the add-in, hence a count of one.
    EXPECT_EQ(future->calls.size(), 1u);
    columns.stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(engine.get()));

    report->tabMenuPending = 1;
    // A press with 1 as the first argument, unlike the 0 of ClickBid, resets the pending tab menu.
    report->OnCellMouseDown(1, 0, 1, 1, Cell(1, 1));
    EXPECT_EQ(report->tabMenuPending, 0);
}

// SP1 is a spread of F1 and F2. One login check covers both legs, while the dialog and the add-in
// are given the spread itself.
TEST_F(DCReportTrading, ASpreadOpensTheArbitrageOrderThenItsMarketsAddin)
{
    ClickBid(2);
    EXPECT_EQ(login->checks, (std::vector<std::vector<STKPTR>> { { STKPTR(2, L"F1"), STKPTR(2, L"F2") } }));
    const auto arbitrage = instructions->Named(L"ShowArbitrageOrderDlg");
    ASSERT_EQ(arbitrage.size(), 1u);
    // The instrument is passed as text, market before code. The whole parameter list is compared,
    // so an extra entry would fail as well.
    EXPECT_EQ(arbitrage[0].params, (Veko::Interface::InstructParams {
                                        { L"STKPTR", L"(2,SP1)" }, { L"Direct", L"0" }, { L"OC", L"0" } }));
    ASSERT_EQ(future->calls.size(), 1u);
    EXPECT_EQ(future->calls[0].parameters[L"stk"][L"VKCode"].asString(), L"SP1");
}

TEST_F(DCReportTrading, HoverHintsNameTheGuideEntryAndShowTruncatedText)
{
    UseColumns({ { 1, 1 }, { 5, 1 }, { 6, 30 } });
    // At 8 pixels the name and the bid are cut off, while the ask has plenty of room at 300. The
    // two price columns thus cover both outcomes of the tip.
    for (const auto& [col, width] : { std::pair { 0, 8 }, { 1, 8 }, { 2, 300 } }) report->grid->SetColWidth(col, width);
    const auto hover = [&](int row, int col) {
        const RECT cell = Cell(row, col);
        // OnGridHover takes the left and top edge with a width and a height, not the four edges of
        // a RECT.
        report->OnGridHover(row, col, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
    };
    // Gives empty parameters when no guide entry was sent yet, so a comparison fails normally
    // instead of reading the back of an empty list.
    const auto lastGuide = [&] {
        const auto guides = instructions->Named(L"ShowUserGuid");
        return guides.empty() ? Veko::Interface::InstructParams() : guides.back().params;
    };
    using Params = Veko::Interface::InstructParams;

    hover(1, 0);  // a name wider than its cell
    // Being cut off is not enough for a tip: the name cell gets the guide entry only.
    EXPECT_FALSE(report->toolTip->m_bShown);
    EXPECT_EQ(lastGuide(), (Params { { L"Name", L"Param_set" }, { L"Type", L"NoAnchor" } }));

    report->OnCellMouseMove(1, 1, 0, 0, Cell(1, 1));  // the mouse comes before the hover
    hover(1, 1);
    EXPECT_TRUE(report->toolTip->m_bShown);
    // The tip's text is the cell text followed by a line break.
    EXPECT_EQ(report->toolTip->m_strText, L"3520.5\r\n");
    EXPECT_EQ(lastGuide(), (Params { { L"Name", L"Report_Trade" }, { L"Type", L"Anchor" } }));

    report->OnCellMouseMove(1, 1, 0, 0, Cell(1, 1));
    EXPECT_TRUE(report->toolTip->m_bShown) << "the same cell keeps the tip";
    EXPECT_EQ(std::pair(report->hoverPriceRow, report->hoverPriceCol), std::pair(1, 1));
    report->OnCellMouseMove(1, 2, 0, 0, Cell(1, 2));
    // Moving to another price cell takes the tip down at once, without waiting for the next hover.
    EXPECT_FALSE(report->toolTip->m_bShown);
    EXPECT_EQ(std::pair(report->hoverPriceRow, report->hoverPriceCol), std::pair(1, 2));
    // The hand over the price text at the cell's right, the arrow left of it.
    const RECT ask = Cell(1, 2);
    // The cell is 300 pixels wide and the price sits at its right, so 2 pixels from the right edge
    // is on the text and 2 pixels from the left edge is not.
    report->OnCellMouseMove(1, 2, ask.right - 2, ask.top + 2, ask);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
    report->OnCellMouseMove(1, 2, ask.left + 2, ask.top + 2, ask);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
    report->OnCellMouseMove(1, 0, 0, 0, Cell(1, 0));
    EXPECT_EQ(std::pair(report->hoverPriceRow, report->hoverPriceCol), std::pair(1, 2)) << "not a price cell";
    // The window is hidden and its text emptied, not just the flag reset.
    EXPECT_FALSE(report->toolTip->IsWindowVisible());
    EXPECT_TRUE(report->toolTip->m_strText.empty());

    hover(1, 2);  // wide enough: no tip
    EXPECT_FALSE(report->toolTip->m_bShown);
    // With point orders off, the bid cell falls back to the general guide entry. The fixture's
    // destructor restores the option.
    zrfunc::EnablePointOrder = false;
    hover(1, 1);
    EXPECT_EQ(lastGuide(), (Params { { L"Name", L"Param_set" }, { L"Type", L"NoAnchor" } }));

    // The number of calls is compared because lastGuide would still return the earlier entry if
    // the header sent nothing.
    const std::size_t before = instructions->Named(L"ShowUserGuid").size();
    hover(0, 1);  // the header
    EXPECT_EQ(instructions->Named(L"ShowUserGuid").size(), before);
    // Row and column -9 name a place outside the cells. It gets an entry of its own, whereas the
    // header gets none.
    report->OnGridHover(-9, -9, 0, 0, 0, 0);
    EXPECT_EQ(lastGuide(), (Params { { L"Name", L"Report_Tab" }, { L"Type", L"NoAnchor" } }));
}

// CycleCW is the instruction that opens the chart, so its count tells which actions went through.
TEST_F(DCReportTrading, ChartActionsFollowTheMonitorFlagAndTheLinkageGroup)
{
    Handle<GroupActivities> group { new GroupActivities };
    // The stage's own activity service gives way to the group fake and is registered again at the
    // end of the test.
    columns.stage.registry->UnregisterAPI(activities);
    columns.stage.registry->RegisterAPI(group);

    report->OnCellMouseDown(0, 1, 0, 1, Cell(0, 1));  // a double click on the header
    EXPECT_TRUE(instructions->Named(L"CycleCW").empty());
    report->OnCellMouseDown(0, 1, 1, 1, Cell(1, 1));
    ASSERT_EQ(instructions->Named(L"CycleCW").size(), 1u);
    EXPECT_EQ(instructions->Named(L"CycleCW")[0].extra, (Veko::Interface::InstructParams { { L"CallLater", L"true" } }));

    // Hands the key message straight to PreTranslateMessage, so the result depends on the active
    // row and not on keyboard focus.
    const auto pressEnter = [&] {
        MSG enter {};
        enter.hwnd = report->grid->GetSafeHwnd();
        enter.message = WM_KEYDOWN;
        enter.wParam = VK_RETURN;
        report->PreTranslateMessage(&enter);
        hl::PumpUntilIdle();
    };
    report->grid->SetActiveCell(1, 0);
    pressEnter();
    EXPECT_EQ(instructions->Named(L"CycleCW").size(), 2u) << "Enter on a data row";
    report->grid->CancelActiveRow();
    pressEnter();
    EXPECT_EQ(instructions->Named(L"CycleCW").size(), 2u) << "Enter without a data row";

    group->members = 2;
    report->OpenChartOfActiveRow();
    EXPECT_EQ(instructions->Named(L"CycleCW").size(), 2u);
    // Back to one window, so that the monitor flag is the only difference from the double click
    // that opened a chart above.
    group->members = 1;
    columns.stage.kit.container->SetJPathValue(L"jpath://KRLT/Veko/Global/ZRAmsMonitor", Json::Value(true));
    report->OpenChartOfActiveRow();
    report->OnCellMouseDown(0, 1, 1, 1, Cell(1, 1));
    EXPECT_EQ(instructions->Named(L"CycleCW").size(), 2u);
    columns.stage.kit.container->SetJPathValue(L"jpath://KRLT/Veko/Global/ZRAmsMonitor", Json::Value(false));

    report->SwitchToKLineWithIndicators();
    std::vector<std::wstring> names;
    // Guide entries are left out, as hints are not chart actions. The rest must match in order:
    // the double click, Enter, then the two instructions of the switch to the K-line.
    for (const auto& call : instructions->executed)
        if (call.name != L"ShowUserGuid") names.push_back(call.name);
    EXPECT_EQ(names, (std::vector<std::wstring> { L"CycleCW", L"CycleCW", L"ChangeCurCW", L"PopIndexMngDlg" }));
    EXPECT_EQ(instructions->Named(L"PopIndexMngDlg")[0].params,
              (Veko::Interface::InstructParams { { L"NewType", L"VekoKLine" } }));

    // The group comes from the item data set by the fixture; an instrument without any gives -1.
    EXPECT_EQ(zrfunc::CDCReport::MarketGroupType(STKPTR(2, L"F1")), 7);
    EXPECT_EQ(zrfunc::CDCReport::MarketGroupType(STKPTR(2, L"NONE")), -1);

    columns.stage.registry->UnregisterAPI(group);
    columns.stage.registry->RegisterAPI(activities);
}

}  // namespace dcreporttradingtest
