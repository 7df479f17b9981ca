// The item information panel's embedded order area of "委" through the headless backend: the
// order window over the trade side's view (login dialog without an account, the view after the
// login notice), the instrument and the clicked price handed to the view, the product kinds that
// show it, the lock notice and its click, the add-ins' close requests and the wheel, the lock
// box, and what bad input and missing services leave.
#include <gtest/gtest.h>

#include <thread>

#include "InfoPanelKit.h"
#include "RecordingServices.h"
#include "TradeStandIn.h"
#include "charts/element/TextGraph.h"
#include "charts/infopanels/CWItemInfo.h"
#include "charts/infopanels/EmbeddedTradeLoginWnd.h"
#include "controls/NoTradeEngine.h"
#include "charts/infopanels/EmbeddedTradeWnd.h"
#include "controls/DlgVkMsgBox.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/LoginUIInterface.h"
#include "sdk/component/StockCommunicatorI.h"
#include "sdk/component/VKTI.h"
#include "ui/FakeTheme.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace embedded_order_test {

namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;

// The trade side's embedded order view: what the order window asked of it.
class OrderView : public Veko::Kernel::ContentWindow {
public:
    // Recorded but not passed on to ContentWindow, unlike Show and SetActiveStock. The view
    // therefore never becomes a real child window; tests read the requested parent from here.
    void SetParent(HWND parent) override { parents.push_back(parent); }
    void Show(bool show) override
    {
        shows.push_back(show);
        ContentWindow::Show(show);
    }
    // Stores corners instead of the size it is given, so a test can compare with a RECT: Move(10,
    // 20, 300, 100) is kept as {10, 20, 310, 120}. The base is not called.
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override
    {
        moves.push_back(RECT { x, y, x + width, y + height });
    }
    // The call is recorded before the base runs, so the entry is there whatever ContentWindow does
    // with the instrument.
    void SetActiveStock(const STKPTR& stock, const std::wstring& text, const Json::Value& value) override
    {
        handed.push_back({ stock, text, value });
        ContentWindow::SetActiveStock(stock, text, value);
    }
    // Also used by TalkingOrderView::OnStockChange, where text holds the block name.
    struct Handed {
        STKPTR stock;
        std::wstring text;
        Json::Value extra;
    };
    std::vector<HWND> parents;
    std::vector<bool> shows;
    std::vector<RECT> moves;
    std::vector<Handed> handed;
};

// The same view with the two optional faces.
class TalkingOrderView : public OrderView, public Veko::Interface::Do2I, public Veko::Interface::StockCommunicatorI {
public:
    // The input is copied, so a test can still read it after the caller's value is gone. The
    // answer is a null value.
    Json::Value Do(const Json::Value& input) override
    {
        done.push_back(input);
        return Json::Value();
    }
    void OnStockChange(const STKPTR& stock, const std::wstring& block, const Json::Value& extra) override
    {
        changes.push_back({ stock, block, extra });
    }
    std::vector<Json::Value> done;
    std::vector<Handed> changes;
};

// Builds the order view when the window asks for a content window, and keeps the latest one so
// that the tests can inspect it.
class OrderViewMaker : public Veko::Interface::ContentWindowProviderI {
public:
    Handle<Veko::Interface::ContentWindowI> CreateContentWindow(const std::wstring& type,
                                                                Veko::Interface::ContentWindowParams&) override
    {
        // Any other type gets an empty handle, so a wrong type name shows up as a missing view in
        // the tests.
        if (type != L"CWDlgTradeEmbedded") return {};
        // The flag is read at creation: a test that wants the plain view must clear it before the
        // order sheet is opened. Changing it later does not affect a view already made.
        made = talking ? Handle<OrderView>(new TalkingOrderView) : Handle<OrderView>(new OrderView);
        return made;
    }
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override { return nullptr; }
    bool talking { true };
    Handle<OrderView> made;
};

// Stands in for a trade add-in under whatever service name it is given, so one class serves the
// public, futures and foreign add-ins. It keeps what it was invoked with and answers messages as
// the test dictates.
class RecordingAddin : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTI {
public:
    explicit RecordingAddin(const std::wstring& name) : ServiceInterface(L"Veko.Platform.Service." + name, 1) {}
    int InvokeFunction(Veko::Interface::VKTFunctionRecord* record, const Json::Value& parameters, Json::Value&,
                       Json::Value&) override
    {
        // Both the record and the parameters are copied, as the caller's objects need not outlive
        // the call.
        records.push_back(*record);
        params.push_back(parameters);
        return 0;
    }
    int PreTranslateMessage(MSG* message) override
    {
        translated.push_back(message->message);
        // The test sets consume to choose the answer: 1 says the add-in took the message, 0 leaves
        // it to the panel.
        return consume;
    }
    std::vector<Veko::Interface::VKTFunctionRecord> records;
    std::vector<Json::Value> params;
    std::vector<UINT> translated;
    int consume { 0 };
};

// The trade login service, with a settable login state and a list of the dialogs asked for. Its
// loggedIn is separate from the engine's active account: this flag decides whether the lock notice
// replaces the order window, while the account decides between view and login dialog inside that
// window.
class TradeLogin : public Veko::Kernel::ServiceInterface, public Veko::Interface::LoginUIInterface {
public:
    TradeLogin() : ServiceInterface(L"Veko.Platform.Service.TradeLogin", 1) {}
    void ShowTradeLogin(int x, int y, const Json::Value& options) override { shown.push_back({ POINT { x, y }, options }); }
    void Reserved1() override {}
    void Reserved2() override {}
    // The instruments and both numbers are ignored; one flag answers for all of them.
    bool IsTradeLoggedIn(const std::vector<STKPTR>&, int, int) override { return loggedIn; }
    bool loggedIn { true };
    std::vector<std::pair<POINT, Json::Value>> shown;
};

// Reads four bytes at a byte offset of the raw record. memcpy avoids alignment and aliasing
// trouble; the caller must keep offset + 4 within the record, as there is no range check.
std::uint32_t RecordInt(const Veko::Interface::VKTFunctionRecord& record, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, 4);
    return value;
}

// Sets up one contract, the services the panel looks up and the data units it starts from. A test
// chooses its login state first, then opens the panel with Panel() or OrderSheet(), since both
// build the window from the state found at that moment.
class EmbeddedOrder : public testing::Test {
protected:
    EmbeddedOrder()
    {
        AddContract(110);
        // The handles are converted to their common base because a braced list needs one element
        // type. All are registered before a panel exists; tests for missing services unregister
        // them again.
        for (const auto& service :
             { Handle<Veko::Kernel::ServiceInterface>(publicAddin), Handle<Veko::Kernel::ServiceInterface>(future),
               Handle<Veko::Kernel::ServiceInterface>(foreign), Handle<Veko::Kernel::ServiceInterface>(login),
               Handle<Veko::Kernel::ServiceInterface>(activities), Handle<Veko::Kernel::ServiceInterface>(instructions),
               Handle<Veko::Kernel::ServiceInterface>(windows), Handle<Veko::Kernel::ServiceInterface>(engine) })
            stage.registry->RegisterAPI(service);
        // The provider belongs to the content-window service, not to the registry, so
        // unregistering that service also takes the order view away.
        windows->RegisterProvider(maker);
        Json::Value persistent(Json::objectValue);
        // The panel is never told its first instrument directly: it reaches it through this
        // persistent unit, whose name Panel() passes as PersistentDataID.
        persistent[L"ActiveStock"] = rb.ToText();
        persistentName = stage.AddUnit(persistent);
        transientName = stage.AddUnit();
    }
    ~EmbeddedOrder() override
    {
        // Restores unattended mode whatever the test body left behind, so teardown cannot wait for
        // someone to answer a box.
        hl::SetUnattended(true);
        // A test may have torn the window down itself and emptied the handle. The pump afterwards
        // delivers what is still queued while the stage and the services exist.
        if (itemWindow) itemWindow->PreDestroy({});
        hl::PumpUntilIdle();
    }
    // rb2701 of a group of that kind: 110 期货, 130 外盘, 20 证券, 111 个股期权.
    void AddContract(int groupKind)
    {
        // Can be called again for the same contract with another kind, as the product kind test
        // does; price data and levels are then simply rewritten.
        stage.quotes->Add(rb, groupKind, 0);
        Veko::BaseItemData& item = stage.quotes->items[rb];
        // Raw prices are ten times the shown ones: 35010 divided by 10 with one decimal gives
        // 3501.0.
        item.PriceRate = 10;
        item.Deci = 1;
        item.VolShowUnit = 1;
        Veko::DynItemData& quote = stage.quotes->quotes[rb];
        for (int i = 0; i < 5; ++i) {
            // Asks rise and bids fall away from the spread. Sell 1 to Sell 3 are 35010, 35020 and
            // 35030, Buy 1 is 35000, so a price in an assertion identifies its level.
            quote.Levels[i].AskPrice = 35010 + 10 * i;
            quote.Levels[i].BidPrice = 35000 - 10 * i;
            quote.Levels[i].AskVolume = 5 + i;
            quote.Levels[i].BidVolume = 7 + i;
        }
    }
    // Changes the engine's state without calling Notify. Called before the panel opens, it makes
    // the view show at once; an order window already open follows after a notice.
    void LogInAccount()
    {
        Json::Value account(Json::objectValue);
        account[L"EAccountID"] = L"A1";
        engine->SetActiveAccount(account);
    }
    // Opens a new item window and returns its panel. The reference belongs to itemWindow and must
    // not be used after that handle is emptied or Panel() is called again; an earlier window has
    // to be pre-destroyed by the caller first.
    CItemInfoGraph& Panel()
    {
        Veko::Interface::ContentWindowParams params {
            { L"PageHwnd", std::to_wstring(static_cast<std::uint32_t>(stage.host.hwnd.value)) },
            { L"PersistentDataID", persistentName },
            { L"TransientDataID", transientName }
        };
        itemWindow = Handle<CWItemInfo>(new CWItemInfo(params));
        itemWindow->SetParent(stage.host.hwnd);
        itemWindow->Show(true);
        itemWindow->Move(0, 0, 300, 480);
        itemWindow->DoCommand(L"NewParam", {});
        hl::PumpUntilIdle();
        CItemInfoGraph& panel = *itemWindow->ItemPanel();
        // Painting lays out the price levels. ClickLevel looks its cell up in hotAreas, so it
        // depends on this paint.
        panel.Paint(stage.host.record.dc, nullptr);
        return panel;
    }
    // The panel on "委", painted, with what was posted delivered.
    CItemInfoGraph& OrderSheet()
    {
        CItemInfoGraph& panel = Panel();
        panel.SelectBottomTab(1);
        EXPECT_EQ(panel.bottomTab, L"委");
        panel.Paint(stage.host.record.dc, nullptr);
        hl::PumpUntilIdle();
        return panel;
    }
    // Null before a view is made, and also when the maker built the plain view, because the cast
    // then fails. Tests of the plain view use maker->made instead.
    TalkingOrderView* View() const { return dynamic_cast<TalkingOrderView*>(maker->made.get()); }
    // A notice of the normal centre to everything registered for it, from a worker thread.
    void Notify(std::uint32_t msgId)
    {
        // A copy taken on the test thread, so the worker does not read the stage's map and a
        // handler that registers or unregisters cannot disturb the loop. For an id without
        // handlers it is empty and nothing happens.
        const auto handlers = stage.normal->registered[msgId];
        std::thread worker([&] {
            for (const auto& handler : handlers) handler->OnVekoNotify(msgId, Json::Value(), Json::Value());
        });
        // The worker is finished before the queue is pumped, so when Notify returns, whatever the
        // handlers posted has been handled on the test thread.
        worker.join();
        hl::PumpUntilIdle();
    }
    std::vector<Json::Value> Syncs() const
    {
        std::vector<Json::Value> syncs;
        // Keeps the stock activities of group 1003 in call order and skips the other calls
        // recorded by the activity service, so a count here is a count of price syncs to linked
        // windows.
        for (const auto& call : activities->calls)
            if (call.operation == "DoStockActivity" && call.group == 1003) syncs.push_back(call.record);
        return syncs;
    }
    static POINT Middle(const RECT& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }
    // Clicks the middle of a painted price level by calling the panel's mouse handler directly,
    // past HandleMessage. The key must have been painted, as at() throws for an unknown one.
    void ClickLevel(CItemInfoGraph& panel, const wchar_t* key)
    {
        const RECT cell = panel.hotAreas.at(key);
        const RECT element = *panel.GetRect();
        const POINT at = Middle(cell);
        // Hot areas are relative to the panel, while the handler takes host coordinates. A cell
        // {10, 20, 50, 40} in a panel at (5, 100) has its middle at (30, 30) and is clicked at
        // (35, 130).
        panel.OnLButtonDown(MK_LBUTTON, POINT { element.left + at.x, element.top + at.y });
    }
    // A left click on the lock notice as the host's hook hands it over, the cursor there.
    void ClickNotice(CItemInfoGraph& panel)
    {
        const MSG down = stage.host.Message(WM_LBUTTONDOWN, Middle(*panel.lockNotice->GetRect()), MK_LBUTTON);
        // The cursor is moved as well as the message built, because the login dialog is placed at
        // the cursor position, which a message alone would not change.
        hl::MouseMove(down.pt.x, down.pt.y);
        hl::PumpUntilIdle();
        EXPECT_EQ(panel.HandleMessage(&down), 1);
    }

    // Declared first, so it is constructed before the services and the item window and destroyed
    // after them.
    infopaneltest::PanelStage stage;
    const STKPTR rb { 2000, L"rb2701" };
    Handle<RecordingAddin> publicAddin { new RecordingAddin(L"VKTAddinPublic") };
    Handle<RecordingAddin> future { new RecordingAddin(L"VKTAddinFuture") };
    Handle<RecordingAddin> foreign { new RecordingAddin(L"VKTAddinForeign") };
    Handle<TradeLogin> login { new TradeLogin };
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    Handle<frametest::RecordingContentWindowSvc> windows { new frametest::RecordingContentWindowSvc };
    Handle<OrderViewMaker> maker { new OrderViewMaker };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    std::wstring persistentName, transientName;
    Handle<CWItemInfo> itemWindow;
};

TEST_F(EmbeddedOrder, WithoutAnAccountOnlyTheLoginDialogShowsUntilTheLoginNotice)
{
    // No account is set, but the login service still reports logged in. That combination opens the
    // order window with its dialog, rather than the lock notice.
    CItemInfoGraph& panel = OrderSheet();
    ASSERT_TRUE(panel.tradeWindow);
    CEmbeddedTradeWnd& window = *panel.tradeWindow;
    ASSERT_TRUE(window.GetSafeHwnd());
    EXPECT_EQ(::GetDlgCtrlID(window.GetSafeHwnd()), 3041);
    EXPECT_EQ(::GetParent(window.GetSafeHwnd()), stage.host.hwnd);
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(std::wstring(title.GetString()), L"Embedded Order Window");
    EXPECT_TRUE(window.IsWindowVisible());
    // GetWindowRect answers in screen coordinates, but orderArea is in the host's, so the
    // rectangle is mapped before the comparison.
    RECT placed {};
    window.GetWindowRect(&placed);
    ::MapWindowPoints(HWND(), stage.host.hwnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed, panel.orderArea);
    EXPECT_FALSE(panel.lockNotice->IsVisible());

    // One creation for the whole opening: neither the paints nor the tab change may ask for a
    // second view.
    ASSERT_EQ(windows->creations.size(), 1u);
    EXPECT_EQ(windows->creations[0].address, L"CWDlgTradeEmbedded");
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->parents, std::vector<HWND> { window.GetSafeHwnd() });
    ASSERT_FALSE(View()->shows.empty());
    EXPECT_FALSE(View()->shows.back()) << "no account is logged in";
    ASSERT_FALSE(View()->moves.empty());
    // The view is a child of the order window, so it is placed at that window's origin with the
    // area's size, not at the area's position in the host.
    EXPECT_EQ(View()->moves.back(), (RECT { 0, 0, panel.orderArea.right - panel.orderArea.left,
                                            panel.orderArea.bottom - panel.orderArea.top }));
    ASSERT_TRUE(window.Login().GetSafeHwnd());
    EXPECT_TRUE(window.Login().IsWindowVisible());
    EXPECT_EQ(::GetParent(window.Login().GetSafeHwnd()), window.GetSafeHwnd());

    // Registered by the window (the panel relays 58007056 too).
    EXPECT_EQ(stage.normal->registered[58007001].size(), 1u);
    EXPECT_EQ(stage.normal->registered[58007056].size(), 2u);
    // Another notice changes nothing while no account comes; 58007056 then finds one.
    Notify(58007001);
    // Checked before the login, so that the later change can be put down to the account and not to
    // the first notice.
    EXPECT_FALSE(View()->shows.back());
    EXPECT_TRUE(window.Login().IsWindowVisible());
    LogInAccount();
    Notify(58007056);
    EXPECT_TRUE(View()->shows.back());
    EXPECT_FALSE(window.Login().IsWindowVisible());
    // A notice for a window hidden meanwhile leaves it as it is.
    const std::size_t shows = View()->shows.size();
    window.ShowWindow(SW_HIDE);
    // Calls the window's own handler rather than Notify, which would also reach the panel's
    // registration for this id. Capturing by reference is fine as the thread is joined in this
    // scope.
    std::thread worker([&] { window.OnVekoNotify(58007056, Json::Value(), Json::Value()); });
    worker.join();
    hl::PumpUntilIdle();
    EXPECT_EQ(View()->shows.size(), shows);
}

TEST_F(EmbeddedOrder, ALevelClickHandsThePriceToTheViewAndTheLinkedWindowsOnly)
{
    LogInAccount();
    CItemInfoGraph& panel = OrderSheet();
    ASSERT_NE(View(), nullptr);
    // Switches off ordering by click, so what remains is the price sync: it must happen without
    // ordering.
    panel.clickOrderEnabled = false;
    ClickLevel(panel, L"Sell 3");
    ASSERT_EQ(View()->done.size(), 1u);
    const Json::Value& done = View()->done[0];
    EXPECT_EQ(done[L"Function"].asString(), L"SyncPrice");
    EXPECT_EQ(done[L"ActivityParam"][L"OrderPrice"].asString(), L"3503.0") << "Levels[2].AskPrice / PriceRate";
    EXPECT_EQ(done[L"ActivityParam"][L"ActiveStock"].asString(), L"(2000,rb2701)");
    const auto syncs = Syncs();
    ASSERT_EQ(syncs.size(), 1u);
    // Compared as text: the view and the linked windows must get the same parameters, down to the
    // last member.
    EXPECT_EQ(syncs[0][L"ActivityParam"].toStyledString(), done[L"ActivityParam"].toStyledString());
    EXPECT_TRUE(future->records.empty());
    EXPECT_TRUE(foreign->records.empty());

    // On "委" with ordering on, the view takes the order: still no add-in.
    panel.clickOrderEnabled = true;
    ClickLevel(panel, L"Buy 1");
    EXPECT_EQ(View()->done.size(), 2u);
    EXPECT_TRUE(future->records.empty());
}

TEST_F(EmbeddedOrder, TheInstrumentIsHandedToTheViewOnShowAndOnAChange)
{
    LogInAccount();
    CItemInfoGraph& panel = OrderSheet();
    ASSERT_NE(View(), nullptr);
    ASSERT_FALSE(View()->handed.empty());
    EXPECT_EQ(View()->handed.back().stock, rb);
    EXPECT_EQ(View()->handed.back().text, L"");
    EXPECT_TRUE(View()->handed.back().extra[L"ActivityFromMarket"].asBool());
    ASSERT_FALSE(View()->changes.empty()) << "40009 follows the hand-over";
    EXPECT_EQ(View()->changes.back().stock, rb);

    const STKPTR other { 2000, L"rb2705" };
    stage.quotes->Add(other, 110, 0);
    stage.quotes->items[other].PriceRate = 10;
    // Counted before the change, so the later check proves a new message and not one left from
    // opening the sheet.
    const std::size_t changes = View()->changes.size();
    panel.SetStockKey(other, true);
    hl::PumpUntilIdle();
    EXPECT_EQ(View()->handed.back().stock, other);
    ASSERT_GT(View()->changes.size(), changes);
    EXPECT_EQ(View()->changes.back().stock, other);
}

// The login service and the account both say yes here, which leaves the group kind as the one
// thing that varies.
TEST_F(EmbeddedOrder, OnlyForeignAndFuturesContractsShowTheWindow)
{
    LogInAccount();
    const struct {
        int groupKind;
        bool shown;
    } cases[] = { { 110, true }, { 130, true }, { 20, false }, { 111, false } };
    for (const auto& c : cases) {
        AddContract(c.groupKind);
        CItemInfoGraph& panel = Panel();
        // The tab is set by name instead of through SelectBottomTab, so the check rests on the
        // kind test in UpdateEmbeddedOrderArea and not on tab selection.
        panel.bottomTab = L"委";
        panel.UpdateEmbeddedOrderArea();
        // A kind without the area may have no window at all or a hidden one; both count as not
        // shown.
        EXPECT_EQ(panel.tradeWindow && panel.tradeWindow->IsWindowVisible(), c.shown) << c.groupKind;
        EXPECT_FALSE(panel.lockNotice->IsVisible()) << c.groupKind;
        // The next round opens another panel over the same host, so this one is taken down
        // completely first. The panel reference is dead from here on.
        itemWindow->PreDestroy({});
        itemWindow = {};
    }
}

TEST_F(EmbeddedOrder, TheNoticeShowsWhyAndItsClickLogsInOrShowsTheTrade)
{
    // Set before the sheet is opened, because the notice is decided when the order area is
    // updated.
    login->loggedIn = false;
    CItemInfoGraph& panel = OrderSheet();
    EXPECT_TRUE(panel.lockNotice->IsVisible());
    EXPECT_EQ(panel.lockNotice->m_text, L"交易未登录，请点此登录");
    EXPECT_FALSE(panel.tradeWindow && panel.tradeWindow->IsWindowVisible());
    ClickNotice(panel);
    ASSERT_EQ(login->shown.size(), 1u);
    POINT cursor {};
    ::GetCursorPos(&cursor);
    EXPECT_EQ(login->shown[0].first.x, cursor.x);
    EXPECT_EQ(login->shown[0].first.y, cursor.y);
    EXPECT_EQ(login->shown[0].second[L"Relogin"].asString(), L"false");
    EXPECT_EQ(login->shown[0].second[L"DisableMinimize"].asString(), L"true");
    EXPECT_TRUE(instructions->executed.empty());

    // Without the trade login (no trade engine installed) the click says so in one box.
    stage.registry->UnregisterAPI(login);
    std::vector<std::wstring> boxes;
    // Unattended mode is off while the box runs, so that it really opens; the spy below then has
    // to answer it or the click would never return.
    hl::SetUnattended(false);
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        // MFC's modal loop sends WM_KICKIDLE with its idle count in lParam. Zero is the first idle
        // pass, when the box is built and waiting; skipping later passes keeps one box from being
        // noted repeatedly.
        if (r.message != WM_KICKIDLE || r.lParam != 0) return;
        // FromHandlePermanent returns only an object already attached to the handle, so the cast
        // sees the real class. Other windows that go idle give null and are ignored.
        auto* box = dynamic_cast<CDlgVkMsgBox*>(CWnd::FromHandlePermanent(r.hwnd));
        if (!box) return;
        boxes.push_back(box->GetText().GetString());
        // Posted, not sent, so the OK click is handled by the box's own loop after the spy has
        // returned.
        box->PostMessage(WM_COMMAND, MAKEWPARAM(CDlgVkMsgBox::IdOk, BN_CLICKED), 0);
    });
    ClickNotice(panel);
    hl::RemoveMessageSpy(spy);
    hl::SetUnattended(true);
    EXPECT_EQ(boxes, (std::vector<std::wstring> { NoTradeEngineText }));
    stage.registry->RegisterAPI(login);

    // Logged in meanwhile: the stale prompt asks nothing.
    login->loggedIn = true;
    ClickNotice(panel);
    // Still the one dialog from the first click, although the notice text has not been updated:
    // the click asks for the login state afresh.
    EXPECT_EQ(login->shown.size(), 1u);

    // Setting the property does not redraw the notice by itself; the update that follows reads it.
    engine->SetProperty(L"Lock", 1);
    panel.UpdateEmbeddedOrderArea();
    EXPECT_EQ(panel.lockNotice->m_text, L"交易已锁定，请点此解锁");
    EXPECT_TRUE(panel.lockNotice->IsVisible());
    const struct {
        int show, size;
        // Of these pairs, show 1 or size 8 runs the instruction. {0, 8} runs on its size alone,
        // while {2, 7} shows that other non-zero values do not count.
        bool runs;
    } cases[] = { { 0, 0, false }, { 1, 0, true }, { 0, 8, true }, { 2, 7, false } };
    for (const auto& c : cases) {
        instructions->executed.clear();
        engine->SetProperty(L"TradeMainShow", c.show);
        engine->SetProperty(L"TradeMainSize", c.size);
        ClickNotice(panel);
        EXPECT_EQ(instructions->Named(L"ShowTrade").size(), c.runs ? 1u : 0u) << c.show << " " << c.size;
    }
    // The clicks on the locked notice led to no further login dialog.
    EXPECT_EQ(login->shown.size(), 1u);

    // Without the engine both count as 0.
    stage.registry->UnregisterAPI(engine);
    instructions->executed.clear();
    // The notice still carries the unlock text, so the click takes the same path as in the {0, 0}
    // case and runs nothing.
    ClickNotice(panel);
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(EmbeddedOrder, HidingThePanelSendsTheTwoCloseRequests)
{
    CItemInfoGraph& panel = Panel();
    // Zero hides the panel. No order sheet was opened before, so the requests do not depend on an
    // order window existing.
    panel.ShowPanel(0);
    ASSERT_EQ(publicAddin->records.size(), 1u);
    ASSERT_EQ(future->records.size(), 1u);
    const std::wstring id = L"id:" + std::to_wstring(panel.GetElementId());
    // Both requests are alike apart from the receiver and the caller text, which carries the
    // number of the add-in window to close.
    const struct {
        RecordingAddin* addin;
        const wchar_t* caller;
    } cases[] = { { publicAddin.get(), L"-827-@" }, { future.get(), L"-1535-@" } };
    for (const auto& c : cases) {
        const auto& record = c.addin->records[0];
        // Fields are read by byte offset and not by name, because the add-ins depend on the
        // record's layout: moving a field must fail here even if the code still compiles.
        EXPECT_EQ(RecordInt(record, 0), 0u);
        EXPECT_EQ(RecordInt(record, 4), 1003u);
        EXPECT_EQ(RecordInt(record, 8), 6u);
        EXPECT_EQ(Veko::Interface::ReadRecordText(record, 272, 128), c.caller);
        EXPECT_EQ(Veko::Interface::ReadRecordText(record, 528, 256), id);
        EXPECT_TRUE(c.addin->params[0].isNull());
    }
    EXPECT_TRUE(foreign->records.empty());

    // A cell of a multi-stock window has no order area and closes nothing.
    infopaneltest::OwnedPanel cell(stage, 0);
    // Neither hiding nor destroying the cell may add to the single request recorded above.
    cell.panel->ShowPanel(0);
    cell.panel->OnDestroyElement();
    EXPECT_EQ(publicAddin->records.size(), 1u);
    // Even with the tab name forced, asking for the order window directly creates none for a cell.
    cell.panel->bottomTab = L"委";
    cell.panel->ShowEmbeddedOrderWindow();
    EXPECT_FALSE(cell.panel->tradeWindow);
}

TEST_F(EmbeddedOrder, TheWheelOnTheOrderSheetGoesToThePublicAddinFirst)
{
    CItemInfoGraph& panel = OrderSheet();
    const MSG wheel = stage.host.Message(WM_MOUSEWHEEL, POINT { 50, 50 }, MAKEWPARAM(0, WHEEL_DELTA));
    publicAddin->consume = 1;
    // The result 1 tells the host's hook that the message is used up, so the wheel does not scroll
    // anything else.
    EXPECT_EQ(panel.HandleMessage(&wheel), 1);
    EXPECT_EQ(publicAddin->translated, std::vector<UINT> { WM_MOUSEWHEEL });
    // Despite the method's name, the public add-in is the one asked here; its answer becomes the
    // result.
    EXPECT_TRUE(panel.ForwardWheelToForeignAddin(&wheel));
    publicAddin->consume = 0;
    EXPECT_FALSE(panel.ForwardWheelToForeignAddin(&wheel));

    publicAddin->translated.clear();
    panel.SelectBottomTab(0);
    publicAddin->consume = 1;
    // The add-in would take the message if asked, so the empty list proves that the tab is checked
    // before the add-in is called.
    panel.HandleMessage(&wheel);
    EXPECT_TRUE(publicAddin->translated.empty()) << "not on \"笔\"";
    EXPECT_FALSE(panel.ForwardWheelToForeignAddin(nullptr));
}

// A service of an add-in's name that is no trade function.
class NotAnAddin : public Veko::Kernel::ServiceInterface {
public:
    // Found under the futures add-in's name but lacking VKTI, so a lookup by name succeeds while
    // the interface is missing.
    NotAnAddin() : ServiceInterface(L"Veko.Platform.Service.VKTAddinFuture", 1) {}
};

TEST_F(EmbeddedOrder, AStaleLevelKeyOrdersAtTheFreshQuotesPriceAndAMissingAddinOpensNothing)
{
    // Panel() leaves the sheet off "委", so a click orders through the futures add-in instead of
    // the embedded view.
    CItemInfoGraph& panel = Panel();
    // Drawn by an earlier paint, not by the last: no price to sync.
    panel.sellLevelPrices.erase(L"Sell 2");
    // The painted level showed 35020, or 3502.0. The raised quote gives 36020 / 10 = 3602.0, so
    // the order's price tells which of the two was used.
    stage.quotes->quotes[rb].Levels[1].AskPrice = 36020;
    ClickLevel(panel, L"Sell 2");
    EXPECT_TRUE(Syncs().empty());
    ASSERT_EQ(future->records.size(), 1u);
    EXPECT_EQ(future->params[0][L"InitPrice"].asString(), L"3602.0");

    stage.registry->UnregisterAPI(future);
    ClickLevel(panel, L"Sell 1");
    const Handle<NotAnAddin> other(new NotAnAddin);
    stage.registry->RegisterAPI(other);
    ClickLevel(panel, L"Sell 1");
    EXPECT_EQ(future->records.size(), 1u);
    // Both Sell 1 clicks still synced their price: the linked windows do not depend on the add-in
    // being there.
    EXPECT_EQ(Syncs().size(), 2u);
}

TEST_F(EmbeddedOrder, TheLockBoxTellsToUnlockAndNothingFollows)
{
    LogInAccount();
    CItemInfoGraph& panel = Panel();
    // Locked after the panel is open and without an update, so the click itself has to read the
    // lock.
    engine->SetProperty(L"Lock", 1);
    struct Seen {
        std::wstring text, caption;
        UINT type;
    };
    std::vector<Seen> seen;
    hl::SetUnattended(false);
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.message != WM_KICKIDLE || r.lParam != 0) return;
        auto* box = dynamic_cast<CDlgVkMsgBox*>(CWnd::FromHandlePermanent(r.hwnd));
        if (!box) return;
        CString caption;
        box->GetWindowText(caption);
        seen.push_back({ box->GetText().GetString(), caption.GetString(), box->GetType() });
        // ClickLevel is blocked in the box's modal loop until this posted OK arrives.
        box->PostMessage(WM_COMMAND, MAKEWPARAM(CDlgVkMsgBox::IdOk, BN_CLICKED), 0);
    });
    ClickLevel(panel, L"Sell 1");
    hl::RemoveMessageSpy(spy);
    hl::SetUnattended(true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"交易已锁定，请解锁后再下单！");
    EXPECT_EQ(seen[0].caption, L"提示");
    EXPECT_EQ(seen[0].type, static_cast<UINT>(MB_ICONINFORMATION));
    // The price still goes to the linked windows; what the lock stops is the order that would
    // follow.
    EXPECT_EQ(Syncs().size(), 1u);
    EXPECT_TRUE(future->records.empty());
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(EmbeddedOrder, BadInputAndMissingFacesAreDropped)
{
    LogInAccount();
    // Must come before OrderSheet(), which has the view made.
    maker->talking = false;
    CItemInfoGraph& panel = OrderSheet();
    ASSERT_TRUE(panel.tradeWindow && panel.tradeWindow->GetSafeHwnd());
    CEmbeddedTradeWnd& window = *panel.tradeWindow;
    ASSERT_TRUE(maker->made);
    EXPECT_EQ(View(), nullptr);
    // A view without Do2I or StockCommunicatorI: the hand-overs stop there.
    Json::Value price(Json::objectValue);
    price[L"OrderPrice"] = L"1.0";
    // SendMessage returns after handling, so passing the address of a local value is sound. The
    // answer is 1 although the view cannot take the price: the message counts as handled.
    EXPECT_EQ(window.SendMessage(CEmbeddedTradeWnd::SyncPriceMsg, reinterpret_cast<WPARAM>(&price), 0), 1);
    EXPECT_EQ(window.SendMessage(CEmbeddedTradeWnd::StockHandedMsg, 0, 0), 1);
    EXPECT_EQ(window.SendMessage(CEmbeddedTradeWnd::SyncPriceMsg, 0, 0), 1) << "a null value";
    // A foreign mailbox, and a ticket taken already: the mailbox drops it.
    EXPECT_EQ(window.SendMessage(CEmbeddedTradeWnd::NoticeMsg, reinterpret_cast<WPARAM>(&price), 1), 0);
    std::vector<hl::SpyRecord> posted;
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        // Only posted notices are collected, not sent ones, so the replay further down uses the
        // exact parameters that went through the queue.
        if (r.hwnd == window.GetSafeHwnd() && r.message == CEmbeddedTradeWnd::NoticeMsg && !r.sent) posted.push_back(r);
    });
    Notify(58007056);
    hl::RemoveMessageSpy(spy);
    ASSERT_EQ(posted.size(), 1u);
    const std::size_t shows = maker->made->shows.size();
    // The notice was already handled inside Notify. Sending its parameters again finds no ticket,
    // so the view is not shown or hidden a second time.
    EXPECT_EQ(window.SendMessage(CEmbeddedTradeWnd::NoticeMsg, posted[0].wParam, posted[0].lParam), 0);
    EXPECT_EQ(maker->made->shows.size(), shows);

    // Notices for a window that is gone post nothing.
    const auto handlers = stage.normal->registered[58007056];
    ASSERT_FALSE(handlers.empty());
    // Destroys the window but not the C++ object, which the panel still holds. Handlers can
    // therefore still be called on it and must cope without a window handle.
    window.DestroyWindow();
    hl::PumpUntilIdle();
    for (const auto& handler : handlers) handler->OnVekoNotify(58007056, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    // There is no result to check: handing over the instrument just has to get through with the
    // window gone.
    panel.SyncEmbeddedOrderStock();

    // No content-window service: the window follows the login state with its dialog alone.
    stage.registry->UnregisterAPI(windows);
    itemWindow->PreDestroy({});
    itemWindow = {};
    // A null account counts as logged out, so the next panel must open with its login dialog.
    engine->SetActiveAccount(Json::Value());
    CItemInfoGraph& bare = OrderSheet();
    ASSERT_TRUE(bare.tradeWindow && bare.tradeWindow->GetSafeHwnd());
    EXPECT_FALSE(bare.tradeWindow->View());
    EXPECT_TRUE(bare.tradeWindow->Login().IsWindowVisible());
    ClickLevel(bare, L"Sell 1");
    // The first level click in this test, so the entry comes from a panel that has no view to hand
    // the price to.
    EXPECT_FALSE(Syncs().empty());

    // No add-in services, or a service of that name that is no trade function.
    stage.registry->UnregisterAPI(publicAddin);
    stage.registry->UnregisterAPI(future);
    // Taking down the earlier window may have sent close requests; clearing makes the final checks
    // cover just the calls below.
    publicAddin->records.clear();
    future->records.clear();
    bare.CloseAddinWindow(827, L"ActivityMgrSvc");
    bare.CloseAddinWindow(1535, nullptr);
    bare.ShowPanel(0);
    const MSG wheel = stage.host.Message(WM_MOUSEWHEEL, POINT { 50, 50 });
    EXPECT_FALSE(bare.ForwardWheelToForeignAddin(&wheel));
    EXPECT_TRUE(publicAddin->records.empty());
    EXPECT_TRUE(future->records.empty());
}

// The login dialog alone, over a theme of a test's own.
class EmbeddedTradeLogin : public testing::Test {
protected:
    EmbeddedTradeLogin()
    {
        // Registered before a dialog is made, since the dialog reads font, colour and button
        // picture from the theme when it is created.
        stage.registry->RegisterAPI(instructions);
        stage.registry->RegisterAPI(theme);
        theme->items[L"Font"][L"登录界面交易登录字体"] = { { L"字体", L"微软雅黑" }, { L"大小", L"-14" } };
        theme->items[L"Color"][L"背景色"] = { { L"Color", L"0x102030" } };
        theme->skins[L"登录界面"][L"嵌入登录按钮"] = L"登录界面\\嵌入登录按钮.png";
        // One strip for three button states, 270 / 3 = 90 pixels wide and 26 high. The path must
        // match the skin entry above for the picture to be found.
        theme->bitmaps[L"登录界面\\嵌入登录按钮.png"] = std::make_unique<Gdiplus::Bitmap>(270, 26);
    }
    ~EmbeddedTradeLogin() override { hl::PumpUntilIdle(); }

    // Counts the theme's applications.
    class CountingLogin : public CEmbeddedTradeLoginWnd {
    public:
        // Counts and then runs the real work, so the tests see both how often the theme was
        // applied and its effect.
        void ApplyTheme() override
        {
            ++applied;
            CEmbeddedTradeLoginWnd::ApplyTheme();
        }
        int applied { 0 };
    };

    infopaneltest::PanelStage stage;
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    Handle<uitest::FakeThemeSvc> theme { new uitest::FakeThemeSvc };
};

TEST_F(EmbeddedTradeLogin, TheTemplatesButtonTakesTheThemeAndShowsTheTrade)
{
    CountingLogin login;
    ASSERT_TRUE(login.CreateLogin(CWnd::FromHandle(stage.host.hwnd)));
    EXPECT_FALSE(login.IsWindowVisible());
    EXPECT_EQ(::GetWindowLongW(login.GetSafeHwnd(), GWL_STYLE) & WS_CHILD, static_cast<LONG>(WS_CHILD));
    // Sizes are given in dialog units and converted by the dialog itself, so the comparison holds
    // for whatever font the dialog ends up with.
    RECT units { 0, 0, 309, 178 };
    login.MapDialogRect(&units);
    RECT client {};
    login.GetClientRect(&client);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);

    ASSERT_TRUE(login.ButtonBound());
    CSkinButton2& button = login.LoginButton();
    EXPECT_EQ(::GetDlgCtrlID(button.GetSafeHwnd()), 8026);
    CString text;
    button.GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"交易登录");
    RECT place { 153, 72, 153 + 50, 72 + 14 };
    login.MapDialogRect(&place);
    RECT at {};
    button.GetWindowRect(&at);
    ::MapWindowPoints(HWND(), login.GetSafeHwnd(), reinterpret_cast<POINT*>(&at), 2);
    EXPECT_EQ(at, place);

    EXPECT_EQ(login.applied, 1);
    EXPECT_EQ(std::wstring(button.GetFont().lfFaceName), L"微软雅黑");
    EXPECT_EQ(button.GetBtnSize().cx, 90) << "three states side by side";
    EXPECT_EQ(button.GetBtnSize().cy, 26);
    ASSERT_TRUE(login.BackgroundBrush());
    // The dialog must answer with its background brush, so that the area behind the button is
    // painted in the theme's colour.
    EXPECT_EQ(login.SendMessage(WM_CTLCOLORBTN, 0, static_cast<LPARAM>(button.GetSafeHwnd().value)),
              static_cast<LRESULT>(login.BackgroundBrush().value));

    // The same message a real click sends to the parent: control id in the low word, BN_CLICKED in
    // the high word, the button's handle in lParam.
    login.SendMessage(WM_COMMAND, MAKEWPARAM(8026, BN_CLICKED), static_cast<LPARAM>(button.GetSafeHwnd().value));
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"ShowTrade");
    EXPECT_TRUE(instructions->executed[0].params.empty());
    stage.registry->UnregisterAPI(instructions);
    // Without the instruction service the click has nothing to run; it must simply return.
    login.SendMessage(WM_COMMAND, MAKEWPARAM(8026, BN_CLICKED), static_cast<LPARAM>(button.GetSafeHwnd().value));
    login.DestroyWindow();
}

TEST_F(EmbeddedTradeLogin, ThemeAndOptionNoticesReapplyTheThemeTheCloudNoticeOnlyRepaints)
{
    CountingLogin login;
    // Registered from construction on.
    for (const std::uint32_t id : { 10000704u, 10000705u, 58007104u }) EXPECT_EQ(stage.normal->registered[id].size(), 1u) << id;
    // Before the window exists a notice is dropped.
    login.OnVekoNotify(10000705, Json::Value(), Json::Value());
    ASSERT_TRUE(login.CreateLogin(CWnd::FromHandle(stage.host.hwnd)));
    hl::PumpUntilIdle();
    // One application, from creation. The notice that came before the window existed was dropped
    // and not saved up.
    EXPECT_EQ(login.applied, 1);
    const struct {
        std::uint32_t id;
        // Running totals over one dialog: creation gives 1, the two theme and option notices raise
        // it to 2 and 3, and the last two ids leave it at 3.
        int applied;
    } cases[] = { { 10000705, 2 }, { 10000704, 3 }, { 58007104, 3 }, { 12345, 3 } };
    for (const auto& c : cases) {
        std::thread worker([&] { login.OnVekoNotify(c.id, Json::Value(), Json::Value()); });
        worker.join();
        hl::PumpUntilIdle();
        EXPECT_EQ(login.applied, c.applied) << c.id;
    }
    // Another mailbox's message, and a ticket taken already, are dropped.
    EXPECT_EQ(login.SendMessage(CEmbeddedTradeLoginWnd::NoticeMsg, 0, 1), 0);
    std::vector<hl::SpyRecord> posted;
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == login.GetSafeHwnd() && r.message == CEmbeddedTradeLoginWnd::NoticeMsg && !r.sent) posted.push_back(r);
    });
    // Called on the test thread this time; the notice is still posted and not handled inside the
    // call, which is what the spy records.
    login.OnVekoNotify(10000705, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    hl::RemoveMessageSpy(spy);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(login.applied, 4);
    // A replay of the handled notice: its ticket is used up, so the answer is 0 and the count
    // stays at 3 + 1 = 4.
    EXPECT_EQ(login.SendMessage(CEmbeddedTradeLoginWnd::NoticeMsg, posted[0].wParam, posted[0].lParam), 0);
    EXPECT_EQ(login.applied, 4);
    login.DestroyWindow();
    // The object outlives its window, so a late notice can still arrive and has nowhere to be
    // posted.
    login.OnVekoNotify(10000705, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(login.applied, 4) << "after the window is gone";
}

}  // namespace embedded_order_test
