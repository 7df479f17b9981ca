// What a user does with ranking rows: the linkage of a selection, the chart of a double click
// (from a compact pane too), point-price orders through trade add-in doubles in the API
// registry (option, lock, login, the windows of other add-ins), the own-stock, block and alert
// additions, and the list's own pop-up menu.
#include <gtest/gtest.h>

#include "TradeStandIn.h"
#include "controls/DlgVkMsgBox.h"
#include "platform/winmenu.h"
#include "rankings/HotSortPane.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/QuoteOptions.h"
#include "support/OkAnsweredBoxes.h"
#include "support/RankingStage.h"

namespace hotlistactionstest {

using rankingstage::Quote;
using Veko::STKPTR;
using Veko::Interface::VKTFunctionRecord;
using zrfunctest::Handle;
namespace hl = platform::headless;

// Double for a trade add-in. It copies every request into `calls`, so a test can read afterwards
// which command went to which window and with what parameters.
class ActionsAddin : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTI {
public:
    ActionsAddin(const std::wstring& name, int first) : ServiceInterface(L"Veko.Platform.Service." + name, 1), answer(first) {}
    struct Call {
        std::int32_t window;
        std::int32_t command;
        Json::Value parameters;
    };
    int InvokeFunction(VKTFunctionRecord* record, const Json::Value& parameters, Json::Value&, Json::Value&) override
    {
        calls.push_back({ static_cast<std::int32_t>(record->window), record->command, parameters });
        // Command 1001 hands out the current number and then raises it, so the add-in built with
        // 70 answers 70 first and 71 next. Every other command answers 1.
        return record->command == 1001 ? answer++ : 1;
    }
    std::vector<Call> calls;
    int answer;
};

// Double for the login check. `loggedIn` alone decides the answer, and a login request is only
// recorded: it does not log anyone in, so a refused order stays refused until the test flips the
// flag.
class ActionsLoginTool : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTLoginToolI {
public:
    ActionsLoginTool() : ServiceInterface(Veko::Interface::VKTLoginToolName, 1) {}
    void Reserved0() override {}
    bool CheckLogin(const std::vector<STKPTR>&, int, int) override { return loggedIn; }
    void Reserved2() override {}
    void Reserved3() override {}
    void RequestLogin(const std::vector<STKPTR>& instruments, int) override { prompts.push_back(instruments); }
    std::vector<std::vector<STKPTR>> prompts;
    bool loggedIn { true };
};

// The display's side of the actions, recorded.
class ActionsHost : public zrfunc::HotSortHost {
public:
    // Raw pointers into the fixture's panes, which own the lists. They are valid only as long as
    // those panes exist.
    std::vector<zrfunc::CHotSortList*> HotLists() override { return lists; }
    void SetCurrentStock(const STKPTR& stock) override { current = stock; }
    Handle<Veko::Interface::ContentWindowI> ActionWindow() override { return window; }
    Handle<Veko::Utility::JsonDataUnit> ActionPersistentUnit() override { return persistent; }
    Handle<Veko::Utility::JsonDataUnit> ActionTransientUnit() override { return transient; }
    void RefreshAllRankings() override { ++refreshes; }

    std::vector<zrfunc::CHotSortList*> lists;
    STKPTR current;
    Handle<Veko::Interface::ContentWindowI> window;
    // The two units let a test see where an opened row is stored: the active stock is read back
    // from the persistent one, the list of stocks from the transient one.
    Handle<Veko::Utility::JsonDataUnit> persistent { new Veko::Utility::JsonDataUnit(Json::Value(Json::objectValue)) };
    Handle<Veko::Utility::JsonDataUnit> transient { new Veko::Utility::JsonDataUnit(Json::Value(Json::objectValue)) };
    int refreshes { 0 };
};


// Two ranking panes share one host. The first holds three rows, and the second stays empty, so it
// can serve as the rival owner of the selection and as the list without a selected row.
class HotListActions : public rankingstage::RankingStage {
protected:
    HotListActions()
    {
        // The option is a global, so its value is kept here and put back in the destructor.
        // Otherwise a test that switches it off would change the tests that run after it.
        savedPointOrder = zrfunc::EnablePointOrder;
        zrfunc::EnablePointOrder = true;
        AddMarket(2000, 2);
        AddMarket(2100, 2);
        AddMarket(1000, 2);
        // In the tests below, an order for the 2000 row reaches the VKTAddinFuture double, one for
        // the 2100 row the VKTAddinForeign double, and one for the 1000 row opens a window in
        // neither.
        AssignFlag(2000, 1, 100);  // 期货
        AssignFlag(2100, 1, 130);  // 外盘
        AssignFlag(1000, 1, 20);   // 证券
        rb = Add(2000, L"rb2705", L"螺纹2705");
        cl = Add(2100, L"CL2702", L"原油2702");
        sh = Add(1000, L"600000", L"浦发银行");
        // The list's actions find these doubles through the registry, so they are registered
        // before any row can be acted on.
        for (const auto& service : Services()) stage.registry->RegisterAPI(service);
        host.window = Handle<Veko::Interface::ContentWindowI>(window.get());
        for (auto& pane : panes) {
            pane = std::make_unique<zrfunc::HotSortPane>();
            // `host.lists` grows by one at the end of each pass and so doubles as the pane index:
            // the control ids become 100 and 101, and the tops 0 and 200. The push has to stay
            // last in the loop.
            EXPECT_TRUE(pane->Create(desktop.get(), 100 + static_cast<UINT>(host.lists.size()), true));
            pane->list.host = &host;
            const int top = 200 * static_cast<int>(host.lists.size());
            pane->Move(CRect(0, top, 300, top + 200), 0);
            host.lists.push_back(&pane->list);
        }
        std::vector<zrfunc::HotRankEntry> ranked;
        // This order is the row order. Later checks depend on it when they expect rb as the first
        // stock sent.
        for (const STKPTR& stock : { rb, cl, sh }) ranked.push_back(EntryOf(stock));
        panes[0]->Fill(ranked, 1);
        // Works off the messages left by creating and filling the panes, so a test starts from a
        // settled list.
        hl::PumpUntilIdle();
    }
    ~HotListActions() override
    {
        // The panes go first, while the host, the window and the registered doubles still exist.
        // Left to member destruction they would go after the doubles, because they are declared
        // before them.
        for (auto& pane : panes) pane.reset();
        for (const auto& service : Services()) stage.registry->UnregisterAPI(service);
        zrfunc::EnablePointOrder = savedPointOrder;
        // Scripted menu choices live outside the fixture, so one left unused would otherwise
        // answer a menu in a later test.
        platform::ClearMenuChoices();
    }
    // Builds new handles on each call, but to the same six objects, so what the constructor
    // registers is exactly what the destructor unregisters.
    std::vector<Handle<Veko::Kernel::ServiceInterface>> Services()
    {
        return { Handle<Veko::Kernel::ServiceInterface>(engine.get()), Handle<Veko::Kernel::ServiceInterface>(future.get()),
                 Handle<Veko::Kernel::ServiceInterface>(foreign.get()), Handle<Veko::Kernel::ServiceInterface>(login.get()),
                 Handle<Veko::Kernel::ServiceInterface>(instructions.get()),
                 Handle<Veko::Kernel::ServiceInterface>(activities.get()) };
    }
    void AssignFlag(int market, int group, int flag)
    {
        Veko::MarketGroup kind;
        kind.Flag = flag;
        EXPECT_TRUE(quotes.service->AssignGroup(market, group, kind));
    }
    STKPTR Add(int market, const std::wstring& code, const std::wstring& name)
    {
        Veko::DynItemData quote = Quote(3500);
        // Both reference prices are 3400 against a quote of 3500, so the row shows a rise of 100.
        // The 3500 comes back as the InitPrice when the price cell is clicked.
        quote.LastClose = quote.LastClear = 3400;
        Veko::BaseItemData item;
        item.MarketID = market;
        item.VKCode = item.BRCode = code;
        item.Name = name;
        item.PriceRate = 1;
        // The same group number that the constructor passes to AssignFlag for each market.
        item.GroupID = 1;
        quotes.AddItem(item, quote);
        return STKPTR(market, code);
    }
    zrfunc::CHotSortList& List() { return panes[0]->list; }
    // Selects the row whose code is `code` as a click would.
    void Select(const std::wstring& code)
    {
        for (int row = 0; row < List().GetItemCount(); ++row) {
            if (List().EntryOfRow(row)->Stock.VKCode != code) continue;
            // Sets the bits on this row only and does not clear the selected bit of others. After
            // a second Select, the focus and the selection mark are what single out the newest
            // row.
            List().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            List().SetSelectionMark(row);
            return;
        }
        // Marks the test as failed but does not stop it, so the steps that follow run with the
        // previous selection.
        ADD_FAILURE() << "no row of this code";
    }
    // Gives -1 for a code that is not listed. Rows are looked up by code so that tests need not
    // assume a position.
    int RowOf(const std::wstring& code)
    {
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().EntryOfRow(row)->Stock.VKCode == code) return row;
        return -1;
    }
    // The point is in the list's client coordinates, which is what the mouse messages carry in
    // their LPARAM.
    CPoint RowPoint(int row, int column)
    {
        CRect cell;
        List().GetSubItemRect(row, column, LVIR_LABEL, cell);
        return cell.CenterPoint();
    }
    static std::wstring Param(const frametest::ExecutedInstruction& call, const wchar_t* name)
    {
        const auto found = call.params.find(name);
        return found == call.params.end() ? L"<none>" : found->second;
    }

    STKPTR rb, cl, sh;
    bool savedPointOrder { true };
    ActionsHost host;
    std::unique_ptr<zrfunc::HotSortPane> panes[2];
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    // The starting numbers differ so that a window number tells which add-in gave it: 40 is the
    // first future window, 70 the first foreign one.
    Handle<ActionsAddin> future { new ActionsAddin(L"VKTAddinFuture", 40) };
    Handle<ActionsAddin> foreign { new ActionsAddin(L"VKTAddinForeign", 70) };
    Handle<ActionsLoginTool> login { new ActionsLoginTool };
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
};

TEST_F(HotListActions, SelectingARowLinksTheGroupAndMovesTheSelectionOwner)
{
    // The other list owns the selection beforehand, so the test sees the flag both set on one list
    // and cleared on the other.
    panes[1]->list.selectionOwner = true;
    Select(L"CL2702");
    List().SelectHotRow();
    EXPECT_TRUE(List().selectionOwner);
    EXPECT_FALSE(panes[1]->list.selectionOwner);
    EXPECT_EQ(host.current, cl);
    ASSERT_EQ(activities->calls.size(), 1u);
    const Json::Value& activity = activities->calls[0].record;
    EXPECT_EQ(activity[L"Function"].asString(), L"Linkage");
    EXPECT_EQ(activity[L"Type"].asString(), L"Stock");
    EXPECT_EQ(activity[L"ActivityParam"][L"Stock"].asString(), cl.ToText());
    EXPECT_EQ(activity[L"ActivityParam"][L"Block"].asString(), L"");
    EXPECT_FALSE(activity[L"ActivityParam"][L"InChildFrame"].asBool());
    EXPECT_EQ(activities->calls[0].window.get(), window.get());

    // Without a selected row the list still becomes the owner, and nothing is linked.
    panes[1]->list.SelectHotRow();
    EXPECT_TRUE(panes[1]->list.selectionOwner);
    EXPECT_FALSE(List().selectionOwner);
    EXPECT_EQ(activities->calls.size(), 1u);
}

TEST_F(HotListActions, PointOrdersFollowTheOptionTheLockAndTheLogin)
{
    // Has to exist before the locked order below, which brings up a message box. It also collects
    // the captions.
    zrfunctest::OkAnsweredBoxes boxes;
    Select(L"rb2705");
    zrfunc::EnablePointOrder = false;
    List().PointPriceOrder(L"3500");
    EXPECT_TRUE(future->calls.empty());

    zrfunc::EnablePointOrder = true;
    engine->SetProperty(L"Lock", 1);
    List().PointPriceOrder(L"3500");
    hl::PumpUntilIdle();
    EXPECT_TRUE(future->calls.empty());
    EXPECT_TRUE(foreign->calls.empty());
    // Exactly one box over the first two attempts: the locked order explains itself, while the one
    // with the option off ends silently.
    EXPECT_EQ(boxes.captions, std::vector<std::wstring> { L"提示" });

    // The lock is lifted before the login is refused, so only the login can be what stops this
    // order.
    engine->SetProperty(L"Lock", 0);
    login->loggedIn = false;
    List().PointPriceOrder(L"3500");
    EXPECT_TRUE(future->calls.empty());
    ASSERT_EQ(login->prompts.size(), 1u);
    EXPECT_EQ(login->prompts[0], std::vector<STKPTR> { rb });
}

TEST_F(HotListActions, AFuturesOrderAfterAForeignOneHidesTheForeignWindowFirst)
{
    Select(L"CL2702");
    List().PointPriceOrder(L"3500");
    ASSERT_EQ(foreign->calls.size(), 1u);
    EXPECT_EQ(foreign->calls[0].command, 1001);
    // 70 is what the double answered to command 1001. The list keeps it in order to address the
    // window later.
    EXPECT_EQ(List().lastAddinWindow, 70);

    Select(L"rb2705");
    List().PointPriceOrder(L"3498");
    ASSERT_EQ(foreign->calls.size(), 2u);
    // Changing add-in costs two requests: 1002 to foreign window 70, which hides it, and 1001 to
    // the future add-in, which answers 40.
    EXPECT_EQ(foreign->calls[1].command, 1002);
    EXPECT_EQ(foreign->calls[1].window, 70);
    ASSERT_EQ(future->calls.size(), 1u);
    EXPECT_EQ(future->calls[0].command, 1001);
    EXPECT_EQ(future->calls[0].parameters[L"InitPrice"].asString(), L"3498");
    EXPECT_EQ(future->calls[0].parameters[L"stk"], rb.ToJson());
    // Hiding does not remove an entry: window 70 stays in the map next to 40, and only
    // `lastAddinWindow` moves on.
    EXPECT_EQ(List().addinWindows, (std::map<std::int32_t, std::wstring> { { 70, L"VKTAddinForeign" },
                                                                           { 40, L"VKTAddinFuture" } }));
    EXPECT_EQ(List().lastAddinWindow, 40);
}

TEST_F(HotListActions, AStockThatPassesTheLoginSendsOnlyTheHideRequests)
{
    Select(L"CL2702");
    List().PointPriceOrder(L"3500");
    Select(L"rb2705");
    List().PointPriceOrder(L"3500");
    // Makes sure there is a current window, so that the zero expected below is a real change.
    ASSERT_NE(List().lastAddinWindow, 0);
    const std::size_t foreignBefore = foreign->calls.size(), futureBefore = future->calls.size();

    Select(L"600000");
    List().PointPriceOrder(L"10.5");
    EXPECT_EQ(List().lastAddinWindow, 0);
    // Each add-in gets one more request although window 70 was already hidden by the rb order:
    // foreign goes from 2 calls to 3, future from 1 to 2. The hide goes to the known windows, not
    // just to the last one.
    ASSERT_EQ(foreign->calls.size(), foreignBefore + 1);
    EXPECT_EQ(foreign->calls.back().command, 1002);
    ASSERT_EQ(future->calls.size(), futureBefore + 1);
    EXPECT_EQ(future->calls.back().command, 1002);
}

TEST_F(HotListActions, SelectedRowsGoToTheOwnStocksABlockAndTheAlerts)
{
    for (const wchar_t* code : { L"rb2705", L"CL2702", L"600000" })
        List().SetItemState(RowOf(code), LVIS_SELECTED, LVIS_SELECTED);
    // Three rows are selected but the mark is on the middle one. That separates the actions that
    // take the whole selection from the alert, which takes a single row.
    List().SetSelectionMark(RowOf(L"CL2702"));
    List().AddRowsToOwnStocks();
    const auto inserted = instructions->Named(L"InsertCustomStock");
    // Own stocks are sent as one instruction per row, in row order. The block addition below sends
    // one instruction with all the stocks in an array.
    ASSERT_EQ(inserted.size(), 3u);
    for (const auto& call : inserted) EXPECT_EQ(Param(call, L"BlockID"), L"CUSTOM_BLOCK_ID_3");
    EXPECT_EQ(Param(inserted[0], L"Stock"), rb.ToJson().toFastString());
    const auto block = quotes.service->FindBlock(L"CUSTOM_BLOCK_ID_3");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetProperty(L"Name"), L"我的自选");
    EXPECT_EQ(block->GetProperty(L"板块分类"), L"自定义板块");
    EXPECT_EQ(block->GetProperty(L"Title"), L"自定义板块");

    List().AddRowsToBlock();
    const auto added = instructions->Named(L"AddToSelfBlock");
    ASSERT_EQ(added.size(), 1u);
    Json::Value stocks(Json::arrayValue);
    for (const STKPTR& stock : { rb, cl, sh }) stocks.append(stock.ToJson());
    // The comparison is on the serialized text, so the order of the stocks counts as well as their
    // presence.
    EXPECT_EQ(Param(added[0], L"Stocks"), stocks.toFastString());

    List().AddRowToAlerts();
    const auto alerts = instructions->Named(L"AddAlert");
    ASSERT_EQ(alerts.size(), 1u);
    Json::Value data(Json::objectValue);
    // The alert is for CL2702, the marked row, and not for rb2705, which is the first selected
    // one.
    data[L"Stock"] = cl.ToJson();
    EXPECT_EQ(Param(alerts[0], L"Data"), data.toFastString());
}

TEST_F(HotListActions, ADoubleClickOpensTheTrendAndACompactPaneMaximizesFirst)
{
    List().OpenHotRowInstrument(RowOf(L"CL2702"), 0);
    auto changes = instructions->Named(L"ChangeCurCW");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(Param(changes[0], L"NewType"), L"VekoTrend");
    // A normal pane leaves this parameter out altogether. Only the compact case below sends it, as
    // "false".
    EXPECT_EQ(Param(changes[0], L"EnableSimple"), L"<none>");
    // From the frame's queue: the change ends the page whose list runs this.
    EXPECT_EQ(changes[0].extra, (Veko::Interface::InstructParams { { L"CallLater", L"true" } }));
    EXPECT_EQ(host.persistent->GetData()[L"ActiveStock"].asString(), cl.ToText());
    EXPECT_EQ(host.transient->GetData()[L"StockList"].size(), 3u);

    std::vector<std::wstring> maximized;
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.message == zrfunc::HotListMaximizeMsg && r.hwnd == desktop->GetSafeHwnd())
            maximized.push_back(reinterpret_cast<const wchar_t*>(r.wParam));
    });
    List().compact = true;
    List().OpenHotRowInstrument(RowOf(L"rb2705"), 1);
    // The spy writes to a local vector by reference, so it is removed before that vector goes out
    // of scope.
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(maximized, std::vector<std::wstring> { L"MAX" });
    changes = instructions->Named(L"ChangeCurCW");
    // The recorder keeps the first change too, so the compact pane's change is the entry at index
    // 1.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(Param(changes[1], L"EnableSimple"), L"false");
    // Replaced, not grown.
    EXPECT_EQ(host.transient->GetData()[L"StockList"].size(), 3u);
    EXPECT_EQ(host.transient->GetData()[L"StockList"][0u], rb.ToJson());

    // A row outside the list opens nothing.
    List().compact = false;
    // The list has rows 0 to 2, so these two calls cover an index below the range and one above
    // it. The count of changes has to stay at 2.
    List().OpenHotRowInstrument(-1, 0);
    List().OpenHotRowInstrument(99, 0);
    EXPECT_EQ(instructions->Named(L"ChangeCurCW").size(), 2u);
}

TEST_F(HotListActions, ARightClickShowsTheListMenuAndItsCommandsAct)
{
    struct Case {
        UINT choice;
        const wchar_t* instruction;
        int refreshes;
    };
    // The first three commands go out as instructions. Refresh sends none that is checked here and
    // is seen as a call on the host instead, hence the null name.
    for (const Case& c : { Case { 201, L"InsertCustomStock", 0 }, { 202, L"AddToSelfBlock", 0 }, { 203, L"AddAlert", 0 },
                           { 204, nullptr, 1 } }) {
        // All four cases run on one fixture, so the records are emptied on each pass to keep the
        // counts per command.
        instructions->executed.clear();
        host.refreshes = 0;
        platform::ClearMenuChoices();
        // The choice is queued before the click, because the menu takes its answer while the mouse
        // messages are being handled.
        platform::ScriptMenuChoices({ c.choice });
        const CPoint point = RowPoint(RowOf(L"CL2702"), 0);
        List().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
        List().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        hl::PumpUntilIdle();
        const auto shown = platform::ShownMenus();
        ASSERT_EQ(shown.size(), 1u) << c.choice;
        std::vector<std::wstring> texts;
        for (const auto& item : shown[0].items) texts.push_back(item.text);
        EXPECT_EQ(texts, (std::vector<std::wstring> { L"加入自选", L"加入板块", L"加入预警", L"刷新" }));
        // Nothing was selected before the first right click, so the click itself has to make the
        // row under the pointer current.
        EXPECT_EQ(host.current, cl) << c.choice;
        EXPECT_EQ(host.refreshes, c.refreshes) << c.choice;
        if (c.instruction) { EXPECT_EQ(instructions->Named(c.instruction).size(), 1u) << c.choice; }
    }
}

TEST_F(HotListActions, OnlyAClickOnAHotPriceOrders)
{
    const int row = RowOf(L"rb2705");
    struct Case {
        int column;
        bool hot;
        std::size_t orders;
    };
    // Column 1 holds the price. Of the four cases only the last one, a hot price, may order; a hot
    // flag on another column or a price that is not hot only selects.
    for (const Case& c : { Case { 0, true, 0 }, { 2, true, 0 }, { 1, false, 0 }, { 1, true, 1 } }) {
        future->calls.clear();
        List().priceHotRows[row] = c.hot;
        const CPoint point = RowPoint(row, c.column);
        List().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        // Set again because handling the button press may have changed the flag, and the release
        // has to meet the state this case asks for.
        List().priceHotRows[row] = c.hot;
        List().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        EXPECT_EQ(host.current, rb) << "a click selects: column " << c.column;
        ASSERT_EQ(future->calls.size(), c.orders) << "column " << c.column << " hot " << c.hot;
        if (c.orders) { EXPECT_EQ(future->calls[0].parameters[L"InitPrice"].asString(), L"3500"); }
        hl::PumpUntilIdle();
    }
}

TEST_F(HotListActions, RestingOnAPriceShowsTheTradeGuide)
{
    const int row = RowOf(L"CL2702");
    // The hover message is sent directly, so the test does not depend on the pointer resting for
    // the system's hover time.
    List().SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(RowPoint(row, 0).x, RowPoint(row, 0).y));
    EXPECT_TRUE(instructions->Named(L"ShowUserGuid").empty()) << "not over a price";
    CRect cell;
    List().GetSubItemRect(row, 1, LVIR_LABEL, cell);
    // Three pixels inside the right edge of the price cell, and not the centre that RowPoint would
    // give.
    List().SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(cell.right - 3, cell.CenterPoint().y));
    const auto guides = instructions->Named(L"ShowUserGuid");
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0].params, (Veko::Interface::InstructParams { { L"Name", L"Hot_Trade" }, { L"Type", L"Anchor" } }));
}

TEST_F(HotListActions, ADoubleClickOnARowReachesTheAction)
{
    const CPoint point = RowPoint(RowOf(L"600000"), 0);
    // The four messages Windows sends for a double click: press, release, double click, release.
    // The whole path from the mouse is covered here, where the earlier test calls
    // OpenHotRowInstrument itself.
    List().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    List().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    List().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    List().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    hl::PumpUntilIdle();
    EXPECT_EQ(host.current, sh);
    const auto changes = instructions->Named(L"ChangeCurCW");
    // One change only: the first press and release select the row but do not open a chart of their
    // own.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(host.persistent->GetData()[L"ActiveStock"].asString(), sh.ToText());
}

}  // namespace hotlistactionstest
