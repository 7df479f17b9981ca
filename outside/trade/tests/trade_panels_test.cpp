// The order panels of pages and charts over a headless screen: the content-window provider, the
// traditional panel, the ladder panel's requests, and the chart lines' order instructions. The
// engine sends through a recording virtual side; the entity account holds the working orders
// and records the cancels. Unscripted questions decline, so nothing goes unattended.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "FakeTheme.h"
#include "TradeContentWindows.h"
#include "TradeStandIn.h"
#include "TradeWindows.h"
#include "account_fakes.h"
#include "base_data_service.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonConvert.h"

namespace {

namespace hl = platform::headless;
namespace Ids = Veko::TradeStandIn::AddinOrderControls;
using Veko::STKPTR;
using Veko::Utility::Handle;
using namespace Veko::TradeStandIn;

// The one instrument that PanelContracts and PanelQuotes both know; any other code gets null or 0
// from them.
const STKPTR PanelRebar { 2000, L"rb2705", 0, 1 };

// The same identity is used for the active account, the entity account and the messages of
// StepMessage. They have to agree for orders, cancels and notices to meet at one account.
Json::Value PanelAccountId()
{
    Json::Value id(Json::objectValue);
    id[L"Type"] = L"EAccountID";
    id[L"Identity"] = L"E1";
    return id;
}

// The nested "EAccountID" ties the active account to the entity account in the fixture, which is
// where the tests append orders and look for cancels.
Json::Value PanelAccount()
{
    Json::Value account(Json::objectValue);
    account[L"EAccountID"] = PanelAccountId();
    account[L"VAccountID"] = L"V1";
    return account;
}

// As the tests use them, "65" is the order's number, "112" its side ("0" buy, "1" sell), "129" its
// price and "130" its lots. The values are texts, prices included.
Json::Value WorkingOrder(const wchar_t* number, const wchar_t* side, const wchar_t* price)
{
    Json::Value order(Json::objectValue);
    order[L"54"] = L"SHFE";
    order[L"63"] = L"rb2705";
    order[L"65"] = number;
    order[L"112"] = side;
    order[L"117"] = L"0";
    order[L"129"] = price;
    order[L"130"] = L"1";
    order[L"113"] = L"0";
    // With "1" the order counts as working; CancelledPush puts "5" here for one that has been
    // cancelled.
    order[L"156"] = L"1";
    return order;
}

// Replaces the calls that would leave the process: it answers at once, and what was asked stays in
// two lists for the tests to read.
class PanelEngine : public TradeEngine {
public:
    // A null account is not connected, so setting a null active account is enough to log a test
    // out.
    bool IsTradeConnected(const Json::Value& account, std::uint32_t) override { return !account.isNull(); }
    bool QueryRate(Json::Value& out, const Json::Value&, const std::wstring& kind, const Json::Value&) override
    {
        out = Json::Value();
        // Assigning a member turns the null value into an object. Other kinds leave it null and so
        // answer false.
        if (kind == L"ContractInfo") out[L"63"] = L"rb2705";
        return !out.isNull();
    }
    bool CallAccountFunction(Json::Value& out, const Json::Value&, const Json::Value& argument,
                             const std::wstring& name) override
    {
        // Recorded before the answer, and the answer is a success each time. The same index in
        // sent and names belongs to one call.
        sent.push_back(argument);
        names.push_back(name);
        out = Json::Value(Json::objectValue);
        return true;
    }
    std::vector<Json::Value> sent;
    std::vector<std::wstring> names;
};

class PanelContracts : public TradeContracts {
public:
    PanelContracts()
    {
        record[L"54"] = L"SHFE";
        record[L"63"] = L"rb2705";
        record[L"245"] = L"1";
    }
    // Null and false while listed is off, even for the known code, which is how a contract list
    // still on its way looks to a panel.
    bool GetContractInfo(Json::Value& out, const Json::Value&, const Json::Value& stock) override
    {
        out = listed && stock[L"VKCode"].asString() == L"rb2705" ? record : Json::Value();
        return !out.isNull();
    }
    // Its records stand in for the account's: the tick is read from them too.
    bool FindContractMemberOfCode(Json::Value& out, const Json::Value& account, const std::wstring& code,
                                  const wchar_t* name) override
    {
        // The qualified name runs the interface's version, which leads back to the records here;
        // an unqualified call would call this override again without end.
        return Veko::Interface::VKTContractI::FindContractMemberOfCode(out, account, code, name);
    }
    bool FindContractOfCode(Json::Value& out, const Json::Value&, const std::wstring& code) override
    {
        out = listed && code == L"rb2705" ? record : Json::Value();
        return !out.isNull();
    }
    // Not bound to listed: the detail is there even when the account's contract list has not come.
    bool GetContractDetail(std::shared_ptr<const Json::Value>& out, const Json::Value&) override
    {
        auto detail = std::make_shared<Json::Value>(Json::objectValue);
        (*detail)[L"PriceRate"] = 1;
        (*detail)[L"Deci"] = 0;
        out = detail;
        return true;
    }
    Json::Value record { Json::objectValue };
    // False: the account's contract list has not come yet.
    bool listed { true };
};

// Last 3404, bid 3404, ask 3405.
class PanelQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    std::shared_ptr<Veko::BaseItemData> GetItemData(const STKPTR& key) override
    {
        if (key.VKCode != PanelRebar.VKCode) return nullptr;
        auto item = std::make_shared<Veko::BaseItemData>();
        item->VKCode = key.VKCode;
        item->Name = L"螺纹2705";
        item->PriceRate = 1;
        item->VolShowUnit = 1;
        return item;
    }
    // Answers only for the panel's instrument and a buffer that holds the whole record; otherwise
    // it returns 0 and leaves the buffer as it was.
    std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len) override
    {
        if (len < sizeof(Veko::DynItemData) || key.VKCode != PanelRebar.VKCode) return 0;
        Veko::DynItemData quote;
        // The last price is the mark the draw-line order is measured against: 3398 lies under it
        // and becomes a buy, 3404 equals it and is refused.
        quote.Now = 3404;
        quote.RiseLimit = 3600;
        quote.FallLimit = 3200;
        quote.Levels[0].BidPrice = 3404;
        quote.Levels[0].AskPrice = 3405;
        std::memcpy(dst, &quote, sizeof quote);
        return static_cast<std::int32_t>(sizeof quote);
    }
};

// Starts logged in with the contracts listed. Tests append working orders to the account first and
// then make a panel, so that the panel finds them when it starts.
class TradePanels : public testing::Test {
protected:
    TradePanels()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        hl::SetUnattended(true);
        platform::ClearDialogAnswers();
        stage.AddRegistry();
        stage.AddTheme();
        stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
        // The handles have different types; converting each to the common service handle lets one
        // loop register them all.
        for (const auto& service :
             { Handle<Veko::Kernel::ServiceInterface>(config), Handle<Veko::Kernel::ServiceInterface>(engine),
               Handle<Veko::Kernel::ServiceInterface>(contracts), Handle<Veko::Kernel::ServiceInterface>(quotes),
               Handle<Veko::Kernel::ServiceInterface>(entities) })
            stage.registry->RegisterAPI(service);
        entities->accounts.push_back(account);
        engine->SetActiveAccount(PanelAccount());
        // A parent for the panels, larger than the 660 by 560 they are given, so the host does not
        // cut them off.
        host.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 700, 600, HWND(),
                      HMENU());
    }
    ~TradePanels() override
    {
        // The panels are let go first, while their parent and the services still exist; then the
        // host goes, and the queue is emptied last.
        windows.clear();
        host.DestroyWindow();
        hl::PumpUntilIdle();
        platform::ClearDialogAnswers();
    }

    // Makes a panel the way a page does: create by type, build under the host, size, then name the
    // instrument. The pump lets it load, so the caller gets a settled panel.
    TradePanelWindow& Make(const wchar_t* type)
    {
        Veko::Interface::ContentWindowParams params;
        auto window = provider->CreateContentWindow(type, params);
        auto* panel = dynamic_cast<TradePanelWindow*>(window.get());
        EXPECT_NE(panel, nullptr) << platform::WideToUtf8(type);
        // The list keeps the window alive, so the reference returned here holds until the fixture
        // is torn down.
        windows.push_back(window);
        EXPECT_TRUE(panel->MakePanel(host.m_hWnd));
        panel->Move(0, 0, 660, 560);
        panel->SetActiveStock(PanelRebar, L"", Json::Value());
        hl::PumpUntilIdle();
        return *panel;
    }
    // Takes the dialog as an argument because the buttons belong to the panel's inner dialog, not
    // to the content window that Make returns.
    void Click(HWND dialog, int id)
    {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id).value));
        hl::PumpUntilIdle();
    }

    uitest::ContainerStage stage;
    Handle<TradeConfig> config { new TradeConfig(Json::Value(Json::objectValue)) };
    Handle<PanelEngine> engine { new PanelEngine };
    Handle<PanelContracts> contracts { new PanelContracts };
    Handle<PanelQuotes> quotes { new PanelQuotes };
    Handle<accounttest::FakeAccountMgr> entities { new accounttest::FakeAccountMgr };
    // Carries the identity of PanelAccountId. Its orders are what the panels list, and its cancels
    // record what they withdraw.
    Handle<accounttest::OrderingAccount> account { new accounttest::OrderingAccount(PanelAccountId(), Json::Value()) };
    Handle<TradeWindowProvider> provider { new TradeWindowProvider };
    // Declared after the services, so it is destroyed before them even if the destructor's own
    // clearing were taken out.
    std::vector<Handle<Veko::Interface::ContentWindowI>> windows;
    CWnd host;
};

TEST_F(TradePanels, TheProviderMakesTheTwoPanelsByTypeAndNothingElse)
{
    // Two names lead to the same kind of panel. The lower-case row shows that the type must match
    // in case, and an empty type gives no window either.
    const struct {
        const wchar_t* type;
        bool made;
        TradePanelWindow::Kind kind;
    } cases[] = {
        { L"CWDlgTradeEmbedded", true, TradePanelWindow::Kind::Normal },
        { L"CWDlgTradeNormal", true, TradePanelWindow::Kind::Normal },
        { L"CWFastMousePanel", true, TradePanelWindow::Kind::FastMouse },
        { L"cwfastmousepanel", false, {} },
        { L"", false, {} },
        { L"KLineChart", false, {} },
    };
    for (const auto& c : cases) {
        // The id goes in through the parameters and has to come back from GetPersistentDataID,
        // because it is how a panel finds its stored data.
        Veko::Interface::ContentWindowParams params { { L"PersistentDataID", L"P1" } };
        const auto window = provider->CreateContentWindow(c.type, params);
        EXPECT_EQ(bool(window), c.made) << platform::WideToUtf8(c.type);
        if (!window) continue;
        EXPECT_EQ(window->GetType(), c.type);
        EXPECT_EQ(window->GetPersistentDataID(0), L"P1");
        const auto* panel = dynamic_cast<TradePanelWindow*>(window.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->PanelKind(), c.kind);
    }
    const auto types = provider->GetContentWindowTypes();
    ASSERT_TRUE(types);
    ASSERT_EQ(types->size(), 4u) << "the three panels and the money bar";
    // Looked up by position, so the order of the list is part of what is checked.
    EXPECT_EQ((*types)[2].at(L"Name"), L"快鼠下单");
    EXPECT_EQ((*types)[2].at(L"Type"), L"CWFastMousePanel");
}

// A page's cell tells its panel the instrument only through its stored data ("ActiveStock" as
// a text or a record); a panel without one, or with an unknown code, shows no rows.
TEST_F(TradePanels, APagesPanelLoadsTheInstrumentOfItsStoredData)
{
    const Json::Value record = PanelRebar.ToJson();
    const struct {
        const char* name;
        Json::Value active;
        bool rows;
    } cases[] = {
        { "text", Json::Value(L"(" + std::to_wstring(PanelRebar.MarketID) + L"," + PanelRebar.VKCode + L")"), true },
        { "record", record, true },
        { "none", Json::Value(), false },
        { "unknown code", Json::Value(L"(2000,xx9999)"), false },
    };
    int id = 0;
    for (const auto& c : cases) {
        // A new id for each row, "page-1.1.p" and so on, so that no row can read the data
        // registered by the one before.
        const std::wstring unitId = L"page-1." + std::to_wstring(++id) + L".p";
        Json::Value data(Json::objectValue);
        // With no instrument the member is left out altogether, not stored as null.
        if (!c.active.isNull()) data[L"ActiveStock"] = c.active;
        // Registered before the window is made, because the panel looks its data up by the id it
        // is given.
        stage.container->RegisterService(unitId, Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(data)));
        Veko::Interface::ContentWindowParams params { { L"PersistentDataID", unitId } };
        // Does not go through Make, which would set the instrument itself and hide whether the
        // stored data was read.
        auto window = provider->CreateContentWindow(L"CWFastMousePanel", params);
        auto* panel = dynamic_cast<TradePanelWindow*>(window.get());
        ASSERT_NE(panel, nullptr);
        windows.push_back(window);
        ASSERT_TRUE(panel->MakePanel(host.m_hWnd)) << c.name;
        panel->Move(0, 0, 660, 560);
        hl::PumpUntilIdle();
        ASSERT_NE(panel->FastMouse()->Ladder(), nullptr);
        // Rows alone are not enough: the next check also wants one at 3404, the last price.
        // RowOfPrice is negative when there is none.
        EXPECT_EQ(!panel->FastMouse()->Ladder()->Prices().empty(), c.rows) << c.name;
        EXPECT_EQ(panel->FastMouse()->Ladder()->RowOfPrice(3404) >= 0, c.rows) << c.name;
    }
}

// The ladder lays its list out once, at its start: in a page's cell of any size the list fills
// the ladder, and as many rows show as fit.
TEST_F(TradePanels, TheLaddersListFillsTheLadderAtTheCellsSize)
{
    TradePanelWindow& window = Make(L"CWFastMousePanel");
    CFastMouseOrderList2* ladder = window.FastMouse()->Ladder();
    ASSERT_NE(ladder, nullptr);
    int rows = 0;
    // Each height differs from the one before it, which the comparison of row counts below relies
    // on.
    for (const SIZE cell : { SIZE { 660, 560 }, SIZE { 450, 320 }, SIZE { 600, 580 } }) {
        window.Move(0, 0, cell.cx, cell.cy);
        hl::PumpUntilIdle();
        RECT outer {}, list {};
        ::GetClientRect(ladder->m_hWnd, &outer);
        ::GetWindowRect(::GetDlgItem(ladder->m_hWnd, CFastMouseOrderList2::ListId), &list);
        // The ladder takes two thirds of the cell's width: 440 of 660, 300 of 450, 400 of 600. The
        // widths were picked to divide evenly.
        EXPECT_EQ(outer.right - outer.left, cell.cx * 2 / 3) << cell.cx;
        // The list is two pixels smaller each way than the ladder's client area.
        EXPECT_EQ(list.right - list.left, outer.right - outer.left - 2) << cell.cx;
        EXPECT_EQ(list.bottom - list.top, outer.bottom - outer.top - 2) << cell.cy;
        // Left out in the first round, where there is no earlier count to compare with.
        if (rows) { EXPECT_NE(ladder->VisibleRows(), rows) << "the rows that fit follow the height"; }
        rows = ladder->VisibleRows();
        // With 24 pixels a row, 560 gives at least 558 / 24 = 23 rows, 320 gives 13 and 580 gives
        // 24. It is a lower bound, so a partly visible row may count too.
        EXPECT_GE(rows, (cell.cy - 2) / 24) << cell.cy;
    }
}

// In the item panel's "委" sheet (240 by 180 pixels) every field and button of the traditional
// panel lies inside it, none over another; wide again, the panel has its table's places back.
TEST_F(TradePanels, TheTraditionalPanelFitsTheOrderSheetAndTakesItsTableBackWhenWide)
{
    TradePanelWindow& window = Make(L"CWDlgTradeNormal");
    const HWND panel = window.Normal()->m_hWnd;
    namespace Ids = AddinOrderControls;
    // Window rectangles come in screen coordinates; turned into the panel's own, they can be held
    // against its size wherever the host stands.
    const auto placed = [panel](int id) {
        RECT r {};
        ::GetWindowRect(::GetDlgItem(panel, id), &r);
        POINT corners[2] { { r.left, r.top }, { r.right, r.bottom } };
        ::ScreenToClient(panel, &corners[0]);
        ::ScreenToClient(panel, &corners[1]);
        return RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    };
    // The book is left out because it is hidden at this size, and its place then means nothing.
    const int controls[] = { Ids::Price, Ids::Amount, Ids::Open, Ids::Close, Ids::Buy, Ids::Sell, Ids::CloseAll, Ids::CancelAll,
                             Ids::Orders };
    // Reads the control's own style bit. IsWindowVisible would also ask the parents and so could
    // not tell a hidden control from a hidden host.
    const auto shown = [panel](int id) { return (::GetWindowLongW(::GetDlgItem(panel, id), GWL_STYLE) & WS_VISIBLE) != 0; };
    // Taken at the 660 by 560 that Make sets, the same size the panel gets back at the end.
    const RECT wideBuy = placed(Ids::Buy);
    EXPECT_TRUE(shown(Ids::Book));
    window.Move(0, 0, 240, 180);
    hl::PumpUntilIdle();
    EXPECT_FALSE(shown(Ids::Book)) << "the sheet shows the book above the panel";
    std::vector<RECT> seen;
    for (const int id : controls) {
        const RECT r = placed(id);
        // Also demands a width and a height above zero; a control squeezed to nothing would
        // otherwise pass as lying inside and overlapping none.
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 240 && r.bottom <= 180 && r.right > r.left && r.bottom > r.top)
            << id << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
        // Each control is held against those already seen, which covers all pairs. Rectangles that
        // merely share an edge do not intersect.
        for (const RECT& other : seen) {
            RECT overlap {};
            EXPECT_FALSE(::IntersectRect(&overlap, &r, &other)) << id;
        }
        seen.push_back(r);
    }
    window.Move(0, 0, 660, 560);
    hl::PumpUntilIdle();
    EXPECT_TRUE(shown(Ids::Book));
    const RECT wideAgain = placed(Ids::Buy);
    EXPECT_TRUE(::EqualRect(&wideBuy, &wideAgain));
}

TEST_F(TradePanels, TheTraditionalPanelBuysAtTheSyncedPriceOnlyWhenConfirmedAndListsTheWorkingOrders)
{
    // Appended before the panel is made, so that it is already in the list when the panel first
    // reads its orders.
    account->orders.append(WorkingOrder(L"O1", L"0", L"3400"));
    TradePanelWindow& window = Make(L"CWDlgTradeNormal");
    CDlgTradeNormal* panel = window.Normal();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(::GetParent(panel->m_hWnd), host.m_hWnd);
    // Code, side, price and lots of O1, taken from its "63", "112", "129" and "130".
    EXPECT_EQ(panel->OrderLines(), std::vector<std::wstring> { L"rb2705 买 3400 1手" });
    // The list's lines in the theme's text colour on its sunken ground.
    {
        // Changed after the panel was made and still found below, so the colour is read when the
        // list asks for it and not kept from the start.
        stage.theme->items[L"Color"][L"文字颜色"] = { { L"Color", L"0xD0D4DA" } };
        const HDC dc = ::CreateCompatibleDC(HDC());
        const HWND list = ::GetDlgItem(panel->m_hWnd, Ids::Orders);
        const LRESULT brush = SendMessageW(panel->m_hWnd, WM_CTLCOLORLISTBOX, WPARAM(dc.value), LPARAM(list.value));
        EXPECT_NE(brush, 0);
        // The theme's text is red, green, blue from the left, while a Windows colour holds red in
        // its lowest byte; the bytes must be turned round on the way.
        EXPECT_EQ(::GetTextColor(dc), RGB(0xD0, 0xD4, 0xDA));
        ::DeleteDC(dc);
    }

    // The item panel's level click: the price goes to the field.
    Json::Value activity(Json::objectValue);
    activity[L"Function"] = L"SyncPrice";
    activity[L"ActivityParam"][L"OrderPrice"] = L"3405";
    activity[L"ActivityParam"][L"ActiveStock"] = PanelRebar.ToText();
    window.Do(activity);
    EXPECT_EQ(panel->PriceText(), L"3405");
    // A number this time, not a text. It is ignored and the field keeps 3405, so the order below
    // goes out at the price of the first activity.
    activity[L"ActivityParam"][L"OrderPrice"] = 3300;
    window.Do(activity);
    EXPECT_EQ(panel->PriceText(), L"3405") << "only a price text";

    Click(panel->m_hWnd, Ids::Buy);
    EXPECT_TRUE(engine->sent.empty()) << "unattended, the confirmation declines";
    // One answer for one click: the same press that sent nothing before now sends the order.
    platform::ScriptDialogAnswers({ { IDYES } });
    Click(panel->m_hWnd, Ids::Buy);
    ASSERT_EQ(engine->sent.size(), 1u);
    EXPECT_EQ(engine->names[0], L"InsertSmartOrder");
    EXPECT_EQ(engine->sent[0][L"Direction"], Json::Value(L"0"));
    EXPECT_EQ(engine->sent[0][L"LimitPrice"].asDouble(), 3405.0);
    EXPECT_EQ(engine->sent[0][L"Volume"], Json::Value(1));

    // 撤单: the contract's working order after its question; declined, nothing goes.
    platform::ClearDialogAnswers();
    Click(panel->m_hWnd, Ids::CancelAll);
    EXPECT_TRUE(account->cancels.empty());
    platform::ScriptDialogAnswers({ { IDYES } });
    Click(panel->m_hWnd, Ids::CancelAll);
    ASSERT_EQ(account->cancels.size(), 1u);
    // Element 1 of a recorded cancel is the order it withdraws, and "65" is that order's number.
    EXPECT_EQ(account->cancels[0][1][L"65"], Json::Value(L"O1"));
}

TEST_F(TradePanels, TheLaddersRequestsPlaceCancelAndMoveThroughTheQuestions)
{
    account->orders.append(WorkingOrder(L"O1", L"0", L"3400"));
    account->orders.append(WorkingOrder(L"O2", L"1", L"3410"));
    TradePanelWindow& window = Make(L"CWFastMousePanel");
    CFastMousePanelDlg* panel = window.FastMouse();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->Ladder(), nullptr);
    // Tags are keyed by price, so the buy O1 stands at 3400 and the sell O2 at 3410, each on its
    // own side.
    EXPECT_EQ(panel->Ladder()->BuyTags().count(3400), 1u) << "the working buy's tag";
    EXPECT_EQ(panel->Ladder()->SellTags().count(3410), 1u);

    // Builds the object a click on the ladder would hand over, so each case can leave out or spoil
    // a single member.
    const auto request = [](std::initializer_list<std::pair<const wchar_t*, Json::Value>> members) {
        Json::Value value(Json::objectValue);
        for (const auto& member : members) value[member.first] = member.second;
        return value;
    };
    // A double-click on the bid volume five ticks under: unattended nothing, confirmed one buy.
    const Json::Value buy = request({ { L"PriceNow", 3399 }, { L"BS", L"0" } });
    // The answer tells whether something was sent, so a declined confirmation gives false just
    // like a refused price.
    EXPECT_FALSE(panel->HandleRequest(CFastMouseOrderList2::NewOrder, buy));
    EXPECT_TRUE(engine->sent.empty());
    platform::ScriptDialogAnswers({ { IDYES } });
    // As the ladder posts it: a heap array the panel frees.
    auto* posted = new Json::Value(Json::arrayValue);
    posted->append(buy);
    // Posted, so the request and its confirmation run inside the pump below; the answer has to be
    // scripted before that.
    PostMessageW(panel->m_hWnd, FastOrderRequestMsg, CFastMouseOrderList2::NewOrder, reinterpret_cast<LPARAM>(posted));
    hl::PumpUntilIdle();
    ASSERT_EQ(engine->sent.size(), 1u);
    EXPECT_EQ(engine->sent[0][L"Direction"], Json::Value(L"0"));
    EXPECT_EQ(engine->sent[0][L"OffsetFlag"], Json::Value(L"0"));
    EXPECT_EQ(engine->sent[0][L"LimitPrice"].asDouble(), 3399.0);
    platform::ClearDialogAnswers();

    // No price, or one that is not finite and positive: nothing, not even a question.
    const Json::Value badPrices[] = { Json::Value(), Json::Value(0), Json::Value(-3),
                                      Json::Value(std::numeric_limits<double>::quiet_NaN()), Json::Value(L"3400") };
    for (const Json::Value& price : badPrices) {
        // A yes is ready each time, so a false answer means the price was turned down and not that
        // the confirmation declined.
        platform::ScriptDialogAnswers({ { IDYES } });
        EXPECT_FALSE(panel->HandleRequest(CFastMouseOrderList2::NewOrder, request({ { L"PriceNow", price }, { L"BS", L"0" } })));
        platform::ClearDialogAnswers();
    }
    // The price is good here; a side other than "0" or "1" is what stops it.
    EXPECT_FALSE(panel->HandleRequest(CFastMouseOrderList2::NewOrder, request({ { L"PriceNow", 3399 }, { L"BS", L"B" } })));
    EXPECT_EQ(engine->sent.size(), 1u);

    // The tag's cancel icon at 3400: one cancel of that order; at a price with none, nothing.
    EXPECT_FALSE(panel->HandleRequest(CFastMouseOrderList2::CancelAtPrice, request({ { L"Price", 3401 }, { L"BS", L"0" } })));
    EXPECT_TRUE(account->cancels.empty());
    // No answer is scripted and the cancel still goes out, so the icon cancels without asking,
    // unlike the button for all orders.
    EXPECT_TRUE(panel->HandleRequest(CFastMouseOrderList2::CancelAtPrice, request({ { L"Price", 3400 }, { L"BS", L"0" } })));
    ASSERT_EQ(account->cancels.size(), 1u);
    EXPECT_EQ(account->cancels[0][1][L"65"], Json::Value(L"O1"));

    // The sell tag dragged two ticks up: one cancel after the question, the replacement waits.
    const Json::Value move = request({ { L"PriceOld", 3410 }, { L"PriceNow", 3412 }, { L"BS", L"1" } });
    EXPECT_FALSE(panel->HandleRequest(CFastMouseOrderList2::MoveOrders, move));
    EXPECT_EQ(account->cancels.size(), 1u) << "unattended, the modification declines";
    // The modification is accepted with IDOK, while a new order needs IDYES.
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_TRUE(panel->HandleRequest(CFastMouseOrderList2::MoveOrders, move));
    ASSERT_EQ(account->cancels.size(), 2u);
    EXPECT_EQ(account->cancels[1][1][L"65"], Json::Value(L"O2"));
    // Still the one buy from before. Placing the replacement now could leave both sells working if
    // the cancel failed.
    EXPECT_EQ(engine->sent.size(), 1u) << "the replacement waits for the cancel";
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, L"是否将 rb2705 的委托从 3410 改到 3412？");
}

// The trade answer and push of a cancel as the entity account broadcasts them (58007020).
Json::Value StepMessage(const wchar_t* header, const Json::Value& body)
{
    Json::Value message(Json::objectValue);
    message[L"AccountID"] = PanelAccountId();
    message[L"RawContent"].append(ParseJsonText(header));
    message[L"RawContent"].append(body);
    return message;
}

// Only the number and the status vary: the side stays buy and the price 3400, even for O2 and O3,
// which work at 3390 and 3380.
Json::Value CancelledPush(const wchar_t* number, const wchar_t* status)
{
    Json::Value push = WorkingOrder(number, L"0", L"3400");
    push[L"156"] = status;
    return push;
}

// The hidden entry of the order lines' drag hears the trade answers itself: a cancel answered
// and then pushed "5" places its replacement once; a refused cancel places nothing and its text
// shows in one box; a new login before the cancel's push drops the replacement and says so.
TEST_F(TradePanels, TheHiddenEntryPlacesAReplacementOnceItsCancelIsThroughAndNothingAfterARefusal)
{
    account->orders.append(WorkingOrder(L"O1", L"0", L"3400"));
    account->orders.append(WorkingOrder(L"O2", L"0", L"3390"));
    account->orders.append(WorkingOrder(L"O3", L"0", L"3380"));
    CHideOrderDlg hidden;
    ASSERT_TRUE(hidden.Make());
    EXPECT_FALSE(::IsWindowVisible(hidden.m_hWnd));
    // Pairs an order with a copy that differs only in price, and answers whether the cancel was
    // sent. Each call scripts its own IDOK, which stays queued if no question comes.
    const auto modify = [&](const Json::Value& old, const wchar_t* price) {
        Json::Value moved = old;
        moved[L"129"] = price;
        Json::Value withdraw(Json::arrayValue), replace(Json::arrayValue);
        withdraw.append(old);
        replace.append(moved);
        platform::ScriptDialogAnswers({ { IDOK } });
        const bool sent = hidden.Modify(withdraw, replace, HWND());
        hl::PumpUntilIdle();
        return sent;
    };
    // Hands the message straight to the entry, which has to sort out by the header whether it is
    // an answer, a push or a login.
    const auto hear = [&](const wchar_t* header, const Json::Value& body) {
        hidden.OnVekoNotify(58007020, StepMessage(header, body), Json::Value());
        hl::PumpUntilIdle();
    };

    // The index is written 0u because a plain 0 could also be taken for a null pointer to a member
    // name, which makes the call ambiguous.
    ASSERT_TRUE(modify(account->orders[0u], L"3402"));
    ASSERT_EQ(account->cancels.size(), 1u);
    // "3" names the kind of message, 6022 being the answer to a cancel, and "1" tells its outcome,
    // "0" for success.
    hear(LR"({"1": "0", "3": "6022", "5": "C1"})", Json::Value(Json::objectValue));
    EXPECT_TRUE(engine->sent.empty()) << "the answer is not yet the cancel's end";
    EXPECT_FALSE(modify(account->orders[0u], L"3404")) << "a second drag while the cancel is on its way";
    EXPECT_EQ(account->cancels.size(), 1u);
    // Unscripted from here: the placement asks nothing.
    platform::ClearDialogAnswers();
    // A push, 56005, with status "5" is what ends the cancel and releases the replacement; the
    // same push again must find nothing left to place.
    hear(LR"({"1": "0", "3": "56005"})", CancelledPush(L"O1", L"5"));
    hear(LR"({"1": "0", "3": "56005"})", CancelledPush(L"O1", L"5"));
    ASSERT_EQ(engine->sent.size(), 1u) << "placed once, however often the push comes";
    // The price of the drag that was accepted, 3402, and not the 3404 of the one refused
    // meanwhile.
    EXPECT_EQ(engine->sent[0][L"LimitPrice"].asDouble(), 3402.0);
    EXPECT_EQ(engine->sent[0][L"Direction"], Json::Value(L"0"));
    EXPECT_EQ(engine->sent[0][L"Volume"], Json::Value(1));
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());

    platform::ClearDialogAnswers();
    ASSERT_TRUE(modify(account->orders[1u], L"3392"));
    ASSERT_EQ(account->cancels.size(), 2u);
    // Clears the modification's own question from the record, so the single box counted below is
    // the one with the refusal.
    platform::ClearDialogAnswers();
    // "-1" marks a refusal and "2" holds its text, which the box shows unchanged.
    hear(LR"({"1": "-1", "2": "撤单失败：委托已成交", "3": "6022", "5": "C2"})", Json::Value(Json::objectValue));
    // A push that would have released the replacement, had the refusal not dropped it already.
    hear(LR"({"1": "0", "3": "56005"})", CancelledPush(L"O2", L"5"));
    EXPECT_EQ(engine->sent.size(), 1u) << "a refused cancel places nothing";
    auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"撤单失败：委托已成交");

    platform::ClearDialogAnswers();
    ASSERT_TRUE(modify(account->orders[2u], L"3382"));
    platform::ClearDialogAnswers();
    // The cancel is accepted first, so at the login only its push is still outstanding.
    hear(LR"({"1": "0", "3": "6022", "5": "C3"})", Json::Value(Json::objectValue));
    // 6011 is the answer to a login. It must empty the register, since the orders noted there
    // belong to the session before.
    hear(LR"({"1": "0", "3": "6011"})", Json::Value(Json::objectValue));
    // The late push of the old cancel arrives after all and finds no replacement to place.
    hear(LR"({"1": "0", "3": "56005"})", CancelledPush(L"O3", L"5"));
    EXPECT_EQ(engine->sent.size(), 1u) << "after a new login the refreshed book decides, not the old registry";
    boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(L"改单未完成"), std::wstring::npos) << platform::WideToUtf8(boxes[0].text);
    // The box names the order that was not placed, at its new price of 3382, so that the user can
    // enter it again.
    EXPECT_NE(boxes[0].text.find(L"rb2705 买 3382 1手"), std::wstring::npos) << platform::WideToUtf8(boxes[0].text);
}

// After a login the account notice and the answer of the account's contract list reach a panel
// made before it in either order: either way it shows its instrument, the ladder its rows round
// the last price and the traditional panel the working order (the list late: only once it came).
TEST_F(TradePanels, APanelMadeBeforeTheLoginShowsItsInstrumentWhicheverOfTheAccountAndItsContractsComesFirst)
{
    // Stays with the account for all rows; what keeps it off the panel at first is the missing
    // login.
    account->orders.append(WorkingOrder(L"O1", L"0", L"3400"));
    const struct {
        const wchar_t* type;
        bool listFirst;
    } cases[] = {
        { L"CWFastMousePanel", true },
        { L"CWFastMousePanel", false },
        { L"CWDlgTradeNormal", true },
        { L"CWDlgTradeNormal", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.type) + (c.listFirst ? ", the list first" : ", the account first"));
        // A row ends logged in with the list present, so both are taken back before the next panel
        // is made.
        engine->SetActiveAccount(Json::Value());
        contracts->listed = false;
        TradePanelWindow& window = Make(c.type);
        // Both panels share this base, so the notices below can be given to either through one
        // pointer. FastMouse() is null for the traditional panel.
        CVkDlgOrderPanelBase* panel = window.FastMouse();
        if (!panel) panel = window.Normal();
        ASSERT_NE(panel, nullptr);
        // Evaluated anew at each use. The ladder has to hold a row at 3404, the last price, and
        // the traditional panel exactly the line of O1.
        const auto shown = [&] {
            if (CFastMousePanelDlg* fast = window.FastMouse())
                return !fast->Ladder()->Prices().empty() && fast->Ladder()->RowOfPrice(3404) >= 0;
            return window.Normal()->OrderLines() == std::vector<std::wstring> { L"rb2705 买 3400 1手" };
        };
        EXPECT_FALSE(shown()) << "before the login";

        // The engine has the account before either notice goes out.
        engine->SetActiveAccount(PanelAccount());
        const auto account = [&] {
            // The account's notice. In the rows with the list first, the account comes to a panel
            // that has already heard of the contracts.
            panel->OnVekoNotify(58007001, PanelAccount(), Json::Value());
            hl::PumpUntilIdle();
        };
        const auto list = [&] {
            // Switched on before the notice goes out, because the panel asks for its contract
            // while handling it.
            contracts->listed = true;
            // 6018 marks the answer with the contract list. The body is null: the panel takes the
            // records from the contract service, not from the message.
            panel->OnVekoNotify(58007020, StepMessage(LR"({"1": "0", "3": "6018", "5": "4"})", Json::Value()),
                                Json::Value());
            hl::PumpUntilIdle();
        };
        if (c.listFirst) {
            list();
            account();
        } else {
            account();
            // Checked in this order alone. The panel has its account but cannot resolve the
            // instrument, and must try again when the list comes.
            EXPECT_FALSE(shown()) << "the account without its contracts";
            list();
        }
        EXPECT_TRUE(shown());
    }
}

class TradeInstructions : public TradePanels {
protected:
    // Each line the instructions would log lands in logged, so a test can tell a refusal that was
    // reported from a question that was declined.
    TradeInstructions() : instructions(new TradeOrderInstructions([this](const std::wstring& line) { logged.push_back(line); })) {}
    // The queue is run before LastSent is read, so the result covers work that the instruction
    // posted. True means something was sent.
    bool Run(const std::wstring& name, const Json::Value& params)
    {
        Json::Value extra;
        instructions->ExecuteJson(name, params, extra);
        hl::PumpUntilIdle();
        return instructions->LastSent();
    }
    Handle<TradeOrderInstructions> instructions;
    std::vector<std::wstring> logged;
};

TEST_F(TradeInstructions, ADraggedOrderLineModifiesThroughTheHiddenEntryOnlyWhenConfirmed)
{
    const Json::Value old = WorkingOrder(L"O1", L"0", L"3400");
    account->orders.append(old);
    // A copy that differs from the old order in its price alone and keeps the number O1.
    Json::Value moved = old;
    moved[L"129"] = L"3402";
    Json::Value params(Json::objectValue);
    params[L"STKPTR"] = PanelRebar.ToJson();
    params[L"OrdersToWithdraw"].append(old);
    params[L"NewOrders"].append(moved);
    // No answer is scripted, so the question declines. That is the user's choice and no error,
    // which is why logged is still empty further down.
    EXPECT_FALSE(Run(L"DragAndModifyOrder", params));
    EXPECT_TRUE(account->cancels.empty());
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_TRUE(Run(L"DragAndModifyOrder", params));
    ASSERT_EQ(account->cancels.size(), 1u);
    EXPECT_EQ(account->cancels[0][1][L"65"], Json::Value(L"O1"));
    EXPECT_TRUE(engine->sent.empty()) << "the replacement waits for the cancel";
    EXPECT_TRUE(logged.empty());

    // Without a pair to place, nothing is cancelled.
    params[L"NewOrders"] = Json::Value(Json::arrayValue);
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_FALSE(Run(L"DragAndModifyOrder", params));
    EXPECT_EQ(account->cancels.size(), 1u);
    // This time the instruction itself was unusable, so one line is logged, although the question
    // had an answer ready.
    EXPECT_EQ(logged.size(), 1u);
}

// A line hands its order as it was when the line was built: a push since (a part traded, a
// new status) must not leave the drag with no working order to cancel.
TEST_F(TradeInstructions, ALineDraggedAfterItsOrderChangedStillModifiesThatOrder)
{
    Json::Value asDrawn = WorkingOrder(L"O1", L"0", L"3400");
    Json::Value now = asDrawn;
    // The account's copy now differs from the one the line holds, so comparing whole records would
    // find no match.
    now[L"113"] = L"1";
    now[L"156"] = L"1";
    // Same side and price as O1 and earlier in the list, so a search by price or one that takes
    // the first order would cancel the wrong one.
    account->orders.append(WorkingOrder(L"O2", L"0", L"3400"));
    account->orders.append(now);
    Json::Value moved = asDrawn;
    moved[L"129"] = L"3402";
    Json::Value params(Json::objectValue);
    params[L"STKPTR"] = PanelRebar.ToJson();
    // The outdated copy is handed over on purpose; its number is what still agrees with the
    // account.
    params[L"OrdersToWithdraw"].append(asDrawn);
    params[L"NewOrders"].append(moved);
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_TRUE(Run(L"DragAndModifyOrder", params));
    ASSERT_EQ(account->cancels.size(), 1u) << "only the dragged order, found by its number";
    EXPECT_EQ(account->cancels[0][1][L"65"], Json::Value(L"O1"));
}

TEST_F(TradeInstructions, ADirectDrawLineOrderIsAConfirmedLimitOrderAndCloudOrdersSendNothing)
{
    Json::Value order(Json::objectValue);
    order[L"ActiveStock"] = PanelRebar.ToJson();
    order[L"Price"] = 3398.0;
    // False marks an order to be sent directly. Further down the member is removed, and the same
    // instruction then counts as a condition order.
    order[L"Condition"] = false;
    EXPECT_FALSE(Run(L"EndDrawLineOrder", order));
    EXPECT_TRUE(engine->sent.empty()) << "unattended, the confirmation declines";
    // The price is 3398 against a last price of 3404, so the side follows from the line's place
    // and the user only confirms it.
    platform::ScriptDialogAnswers({ { IDYES } });
    EXPECT_TRUE(Run(L"EndDrawLineOrder", order));
    ASSERT_EQ(engine->sent.size(), 1u);
    EXPECT_EQ(engine->sent[0][L"Direction"], Json::Value(L"0")) << "under the last price: a buy";
    EXPECT_EQ(engine->sent[0][L"LimitPrice"].asDouble(), 3398.0);
    EXPECT_EQ(engine->sent[0][L"OffsetFlag"], Json::Value(L"0"));
    platform::ClearDialogAnswers();

    // What cannot be an order sends nothing and says so once.
    Json::Value atLast = order, noPrice = order, unknown = order;
    // Exactly the last price: neither above nor below it, so no side can be derived.
    atLast[L"Price"] = 3404;
    // A text, not a number, and so no price, although 3398 as a number was accepted above.
    noPrice[L"Price"] = L"3398";
    unknown[L"ActiveStock"] = STKPTR(2000, L"rb9999").ToJson();
    for (const Json::Value& bad : { atLast, noPrice, unknown }) {
        // A yes is ready in each round, so nothing sent means the order was refused before or in
        // spite of it.
        platform::ScriptDialogAnswers({ { IDYES } });
        EXPECT_FALSE(Run(L"EndDrawLineOrder", bad));
        platform::ClearDialogAnswers();
    }
    // Three bad orders, three lines. The declined and the confirmed run before them logged
    // nothing, or the count would be higher.
    EXPECT_EQ(logged.size(), 3u);

    // The condition orders of the cloud: one line each, nothing sent, nothing asked.
    logged.clear();
    Json::Value condition = order;
    condition.removeMember(L"Condition");
    // Two of the four come with null parameters, so the refusal must not depend on reading
    // anything from them.
    for (const auto& [name, params] : std::vector<std::pair<std::wstring, Json::Value>> {
             { L"EndDrawLineOrder", condition }, { L"AddProfitLossConditionOrder", order },
             { L"DeleteConditionOrder", Json::Value() }, { L"ModifyConditionOrder", Json::Value() } })
        EXPECT_FALSE(Run(name, params));
    EXPECT_EQ(logged.size(), 4u);
    EXPECT_NE(logged[0].find(L"不可用"), std::wstring::npos);
    // The one order is the confirmed limit order from the start of the test.
    EXPECT_EQ(engine->sent.size(), 1u);
    // The record was last cleared in the loop over the bad orders, so this covers the four
    // condition instructions.
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

}  // namespace
