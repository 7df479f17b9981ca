/*
 * Rebuilds a TradeLineMgr's lines against service doubles and checks which cloud condition orders,
 * stop settings and alarms become lines. Typically a test fills a double's list, switches on one
 * display setting, calls RebuildLines and reads back which ids FindLine knows. The cloud, broker,
 * contract and alarm doubles live once for the program in a world of their own, so what one test
 * leaves in them is still there for the next, while the trade engine is registered and
 * unregistered around each test. The click test swaps in the library's line factory and follows a
 * new stop from the press through a refused drop to its removal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "../../../sdk/tests/component/ContractServiceStubs.h"
#include "../kline/kline_world.h"
#include "charts/tradelines/PositionLine.h"
#include "charts/tradelines/PositionStopTemp.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "platform/windlg.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/json/reader.h"
#include "trade_line_doubles.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trade_line_condition_test {

using namespace tradelinetest;
using Veko::Utility::Handle;
namespace Interface = Veko::Interface;

class BoundCloud : public cloudtest::CloudServiceDouble {
public:
    // Only account 8001 has a binding, B1. The object check stands before the key is read, so a
    // null or plain-text account gets the empty id as well.
    std::wstring GetBindingIDOfAccount(const Json::Value& account) override
    {
        return account.isObject() && account[L"249"].asString() == L"8001" ? L"B1" : L"";
    }
};

// Not registered as a service itself: Brokers hands it out for account 8001, and the tests fill
// its two lists through brokers->broker.
class BrokerAccount : public Veko::Kernel::ServiceInterface, public Interface::EntityAccountI {
public:
    BrokerAccount() : ServiceInterface(L"BrokerAccount", 1) {}
    Json::Value GetAccountID() override { return ParseRecord(LR"({"249": "8001"})"); }
    Json::Value GetLoginInfo() override { return {}; }
    Json::Value GetStatus() override { return {}; }
    Json::Value GetOption(const std::wstring&) override { return {}; }
    Json::Value GetConditionOrders(const Json::Value& filter, bool, bool) override
    {
        // Kept before the answer is chosen, so back() is the latest query of either type. The
        // double outlives the single test and the vector keeps growing, which is why tests read
        // back() and not a fixed index.
        filters.push_back(filter);
        // Type "1" gets the conditions and any other text gets the stops, so a query must carry
        // exactly "1" to see condition orders.
        return filter[L"Type"].asString() == L"1" ? conditions : stops;
    }
    Json::Value conditions;
    Json::Value stops;
    std::vector<Json::Value> filters;
};

class Brokers : public Veko::Kernel::ServiceInterface, public Interface::EntityAccountMgrI {
public:
    Brokers() : ServiceInterface(L"Veko.Platform.Service.EntityAccountMgr", 1) {}
    bool RebindEntityAccount(Handle<Interface::EntityAccountI>) override { return false; }
    void DestroyEntityAccount(const Json::Value&) override {}
    Handle<Interface::EntityAccountI> FindEntityAccount(const std::wstring&, const std::wstring&, const std::wstring&) override
    {
        return {};
    }
    // An empty handle for any account but 8001 plays the account nobody has logged in to; a
    // non-object id takes the same way out.
    Handle<Interface::EntityAccountI> GetEntityAccount(const Json::Value& id) override
    {
        return id.isObject() && id[L"249"].asString() == L"8001" ? Handle<Interface::EntityAccountI>(broker) : Handle<Interface::EntityAccountI>();
    }
    std::set<Json::Value> GetEntityAccountIDs() override { return {}; }
    std::set<std::wstring> GetExchangeList(std::int32_t) override { return {}; }
    Handle<Interface::EntityAccountI> CreateEntityAccount(const Json::Value&, const Json::Value&) override { return {}; }
    bool HasEntityAccount(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }
    Handle<BrokerAccount> broker { new BrokerAccount };
};

class Contracts : public Veko::Kernel::ServiceInterface, public contracttest::UnreachedContractOps {
public:
    Contracts() : ServiceInterface(L"Veko.Platform.Service.VKTContract", 1) {}
    Veko::STKPTR ContractToStock(const Json::Value&, const Json::Value&) override { return {}; }
    // Both inputs are ignored: whatever contract is asked for, the answer is rb2705 on SHFE and
    // success.
    bool GetContractInfo(Json::Value& out, const Json::Value&, const Json::Value&) override
    {
        out = ParseRecord(LR"({"54": "SHFE", "63": "rb2705"})");
        return true;
    }
};

class Alarms : public Veko::Kernel::ServiceInterface, public Interface::AlarmSvcI {
public:
    Alarms() : ServiceInterface(L"Veko.Platform.Service.AlarmSvc", 1) {}
    void DeleteConditionOrdersOfStock(const Json::Value&) override {}
    void DeleteConditionOrder(const std::wstring&, int) override {}
    // The list goes back unfiltered, so picking out the stock and the enabled limits is left to
    // the code that asked.
    Json::Value GetConditionOrders(const Json::Value&, bool) override { return list; }
    Json::Value list;
};

// A line of any record kind whose id is its "ConditionID" unless the manager gives one.
class RecordLine : public CTradeLine {
public:
    using CTradeLine::CTradeLine;
    // The base goes first so that an id it sets is seen by the check below and wins. Only an empty
    // id is filled from the number, 42 becoming "42"; a record without an integral ConditionID
    // gets no id here.
    void SetData(const Json::Value& data) override
    {
        CTradeLine::SetData(data);
        if (GetId().empty() && data[L"ConditionID"].isIntegral()) SetId(std::to_wstring(data[L"ConditionID"].asInt()));
    }
    void Draw(HDC, POINT, double, double, int, const RECT&) override {}
};

// The factory the fixture installs. Kinds other than condition, stop and alarm get nullptr. The
// kind is set after construction because the constructor is given only the manager.
CTradeLine* MakeRecordLine(TradeLineMgr* mgr, int kind)
{
    if (kind != TradeLineCondition && kind != TradeLineStop && kind != TradeLineAlarm) return nullptr;
    auto* line = new RecordLine(mgr);
    line->SetKind(kind);
    return line;
}

// The services are kept once found by the library: one set for the program, in a world of
// this file's own, which no other test of the program finds them in.
kline_world::WorldSlot& ConditionWorld()
{
    // Built on the first call and kept to the end of the program, so each Enter is given the same
    // slot.
    static kline_world::WorldSlot slot;
    return slot;
}

struct ConditionServices {
    ConditionServices()
    {
        // The world is entered before its registry is taken from the stage. The handles declared
        // below are already filled here, since default member initializers run before the
        // constructor body.
        kline_world::Enter(ConditionWorld());
        auto& registry = ConditionWorld().stage->stage.registry;
        registry->RegisterAPI(cloud);
        registry->RegisterAPI(brokers);
        registry->RegisterAPI(contracts);
        registry->RegisterAPI(alarms);
    }
    Handle<BoundCloud> cloud { new BoundCloud };
    Handle<Brokers> brokers { new Brokers };
    Handle<Contracts> contracts { new Contracts };
    Handle<Alarms> alarms { new Alarms };
};

// The set is made on the first call and never deleted, so it cannot go before something that still
// holds one of its services. The world is entered on every call, because tests of another world
// may have run in between.
ConditionServices& Services()
{
    static ConditionServices* services = new ConditionServices;
    kline_world::Enter(ConditionWorld());
    return *services;
}

class TradeLineConditionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Comes first so that the settings are fetched and the engine is registered with this
        // file's world current.
        services = &Services();
        // Set again for each test because the cloud double is shared and the alarm test leaves it
        // logged out.
        services->cloud->loggedIn = true;
        ui = GetUIPropertyMgr();
        saved = ui->settings;
        // Every kind of line starts switched off; a test turns on just the one it looks at, so an
        // id it finds can only come from that list.
        ui->settings.showOrderLines = ui->settings.showPositionLines = false;
        ui->settings.alarmLines = ui->settings.conditionOrderLines = ui->settings.stopLines = false;
        engine->account = ParseRecord(LR"({"EAccountID": {"249": "8001"}})");
        engine->contractInfo = ParseRecord(LR"({"54": "SHFE", "63": "rb2705", "245": "1"})");
        // An empty array, not null: EngineDouble::QueryOrders reports failure for null, but
        // success without rows for this.
        engine->orders = Json::Value(Json::arrayValue);
        // The engine is new for each test, unlike the other services, so TearDown must take it out
        // again or the registry would keep it beside the next one.
        ConditionWorld().stage->stage.registry->RegisterAPI(engine);
        SetTradeLineFactory(&MakeRecordLine);
        // Keeps the last-price line from being counted among the manager's lines.
        lines.SetShowNowPriceLine(false);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the engine handle is still
        // good here. The factory and the settings are shared with other tests and are put back for
        // them.
        ConditionWorld().stage->stage.registry->UnregisterAPI(engine);
        SetTradeLineFactory(nullptr);
        ui->settings = saved;
    }
    // Probes a fixed list, so the result follows the order written here and not the manager's:
    // "42" comes before "-1" whichever was filed first. A line under an id that is not listed goes
    // unnoticed; extend the list when a test adds one.
    std::vector<std::wstring> Ids()
    {
        std::vector<std::wstring> ids;
        for (const wchar_t* id : { L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"42", L"-1" })
            if (lines.FindLine(id)) ids.push_back(id);
        return ids;
    }

    ConditionServices* services { nullptr };
    CUIPropertyMgr* ui { nullptr };
    QuoteSettings saved;
    Handle<EngineDouble> engine { new EngineDouble };
    RelateDouble relate;
    // Takes the address of relate and so must stay declared after it: members are built in order
    // and destroyed in reverse, which keeps the window double alive for as long as the manager.
    TradeLineMgr lines { &relate, true };
};

// One good order after the other, each breaking one rule; ids 1 and 10 are the good ones.
const wchar_t* const ConditionList = LR"([
  {"ConditionID": 1, "Source": "pc", "Status": "22", "ConditionChoiced": 1,
   "Contracts": [{"ContractCode": "rb2705", "ExchangeCode": "SHFE"}], "ConditionList": [{"Price": {"Operator": ">="}}]},
  {"ConditionID": 2, "Source": "PC", "Status": "22", "ConditionChoiced": 1, "CustomFlag": "103",
   "Contracts": [{"ContractCode": "rb2705", "ExchangeCode": "SHFE"}], "ConditionList": [{"Price": {"Operator": ">="}}]},
  {"ConditionID": 3, "Source": "PC", "Status": "22", "ConditionChoiced": 1, "CustomFlag": 203,
   "Contracts": [{"ContractCode": "rb2705", "ExchangeCode": "SHFE"}], "ConditionList": [{"Price": {"Operator": ">="}}]},
  {"ConditionID": 4, "Source": "PC", "Status": "22", "ConditionChoiced": 2,
   "Contracts": [{"ContractCode": "rb2705", "ExchangeCode": "SHFE"}], "ConditionList": [{"Price": {"Operator": ">="}}]},
  {"ConditionID": 5, "Source": "PC", "Status": "22", "ConditionChoiced": 1, "ConditionList": [{"Price": {"Operator": ">="}}]},
  {"ConditionID": 6, "Source": "PC", "Status": "22", "ConditionChoiced": 1, "Contracts": [],
   "ConditionList": [{"Price": {"Operator": ">="}}]},
  {"ConditionID": 7, "Source": "PC", "Status": "22", "ConditionChoiced": 1,
   "Contracts": {"ContractCode": "rb2705", "ExchangeCode": "SHFE"}, "ConditionList": [{"Price": {"Operator": ">="}}]},
  {"ConditionID": 8, "Source": "PC", "Status": "22", "ConditionChoiced": 1,
   "Contracts": [{"ContractCode": "rb2705", "ExchangeCode": "SHFE"}], "ConditionList": {"Price": {"Operator": ">="}}},
  "not a record",
  {"ConditionID": 9, "Source": "PC", "Status": "22", "ConditionChoiced": 6,
   "Contracts": [{"ContractCode": "rb2705", "ExchangeCode": "SHFE"}], "ConditionList": [{"Price": {"Operator": ""}}]},
  {"ConditionID": 10, "Source": "PC", "Status": "22", "ConditionChoiced": 6,
   "Contracts": [{"ContractCode": "rb2705", "ExchangeCode": "SHFE"}], "ConditionList": [{"Volume": 1}, {"Price": {"Operator": "<="}}]}
])";

// Id 1 passes with "pc" in small letters, so case does not count in the source. Ids 2 and 3 fall
// by their CustomFlag, given once as text and once as a number, 4 by ConditionChoiced 2, 5 to 7 by
// Contracts that are absent, empty or no array, 8 by a ConditionList that is no array and 9 by an
// empty operator. Id 10 has its price in the second entry, so the search goes past the first.
TEST_F(TradeLineConditionTest, ConditionOrdersMakeLinesOnlyWhenEveryRuleHoldsAndBadRecordsAreSkipped)
{
    ui->settings.conditionOrderLines = true;
    services->brokers->broker->conditions = ParseRecord(ConditionList);
    EXPECT_TRUE(lines.RebuildLines(relate.stock));
    EXPECT_EQ(Ids(), (std::vector<std::wstring> { L"1", L"10" }));
    // A reference into the vector of filters: it has to be used before the next RebuildLines,
    // whose query appends to that vector and may move its elements.
    const Json::Value& filter = services->brokers->broker->filters.back();
    EXPECT_EQ(filter[L"OrderAction"][L"SmartOrder"][L"Order"][L"Contract"][L"ContractCode"].asString(), L"rb2705");
    // The list as an object of members gives the same lines.
    Json::Value members(Json::objectValue);
    const Json::Value list = ParseRecord(ConditionList);
    // The eleven entries get the keys 100 to 110, all three digits long, so sorting the members by
    // key text keeps the order of the list.
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) members[std::to_wstring(100 + i)] = list[i];
    services->brokers->broker->conditions = members;
    EXPECT_TRUE(lines.RebuildLines(relate.stock));
    EXPECT_EQ(Ids(), (std::vector<std::wstring> { L"1", L"10" }));
    // Without the binding there is no condition line.
    engine->account = ParseRecord(LR"({"EAccountID": {"249": "9999"}})");
    // The cloud's binding and the broker lookup both know only 8001, so 9999 gets neither. The
    // lines of the rebuild before must be gone too, not merely left without additions.
    EXPECT_FALSE(lines.RebuildLines(relate.stock));
    EXPECT_TRUE(Ids().empty());
}

// Of the four records 42 is the plain good one, and the second, without a number, is expected
// under "-1". The third names account 8002 and the fourth has Contracts as an object instead of an
// array, so neither 7 nor 8 appears.
TEST_F(TradeLineConditionTest, StopSettingsOfTheAccountAreFiledByTheirConditionNumber)
{
    ui->settings.stopLines = true;
    services->brokers->broker->stops = ParseRecord(LR"([
      {"ConditionID": 42, "Source": "PC", "Status": "22", "Contracts": [{"ContractCode": "rb2705", "ExchangeCode": "SHFE"}],
       "OrderAction": {"SmartOrder": {"Order": {"EAccountId": {"249": "8001"}}}}},
      {"Source": "PC", "Status": "22", "Contracts": [{"ContractCode": "rb2705", "ExchangeCode": "SHFE"}],
       "OrderAction": {"SmartOrder": {"Order": {"EAccountId": {"249": "8001"}}}}},
      {"ConditionID": 7, "Source": "PC", "Status": "22", "Contracts": [{"ContractCode": "rb2705", "ExchangeCode": "SHFE"}],
       "OrderAction": {"SmartOrder": {"Order": {"EAccountId": {"249": "8002"}}}}},
      {"ConditionID": 8, "Source": "PC", "Status": "22", "Contracts": {"ContractCode": "rb2705"},
       "OrderAction": {"SmartOrder": {"Order": {"EAccountId": {"249": "8001"}}}}}
    ])");
    EXPECT_TRUE(lines.RebuildLines(relate.stock));
    EXPECT_EQ(Ids(), (std::vector<std::wstring> { L"42", L"-1" }));
    const Json::Value& filter = services->brokers->broker->filters.back();
    // Type "2" is what makes BrokerAccount answer with the stops rather than the conditions.
    EXPECT_EQ(filter[L"Type"].asString(), L"2");
    EXPECT_EQ(filter[L"Contracts"][0][L"ExchangeCode"].asString(), L"SHFE");
}

TEST_F(TradeLineConditionTest, AlarmsOfTheContractWithAnEnabledLimitMakeLines)
{
    ui->settings.alarmLines = true;
    // Alarm 1 matches although its code is in capitals. Alarm 2 has one limit null and the other
    // disabled, 3 is of market 2 while the window's stock is of market 1, and 4 has a text where
    // the stock record belongs.
    services->alarms->list = ParseRecord(LR"([
      {"ConditionID": 1, "Source": "PC", "Status": "22", "Stock": {"MarketID": 1, "VKCode": "RB2705"},
       "ConditionList": [{"PriceUpLimit": {"Enabled": true}}]},
      {"ConditionID": 2, "Source": "PC", "Status": "22", "Stock": {"MarketID": 1, "VKCode": "rb2705"},
       "ConditionList": [{"PriceUpLimit": null, "PriceDownLimit": {"Enabled": false}}]},
      {"ConditionID": 3, "Source": "PC", "Status": "22", "Stock": {"MarketID": 2, "VKCode": "rb2705"},
       "ConditionList": [{"PriceDownLimit": {"Enabled": true}}]},
      {"ConditionID": 4, "Source": "PC", "Status": "22", "Stock": "rb2705", "ConditionList": [{"PriceDownLimit": {"Enabled": true}}]}
    ])");
    EXPECT_TRUE(lines.RebuildLines(relate.stock));
    EXPECT_EQ(Ids(), (std::vector<std::wstring> { L"1" }));
    // The alarm list stays as it was, so the login flag alone accounts for the lines disappearing.
    services->cloud->loggedIn = false;
    EXPECT_FALSE(lines.RebuildLines(relate.stock)) << "the cloud account logged out";
    EXPECT_TRUE(Ids().empty());
}

TEST_F(TradeLineConditionTest, AContractRecordWithoutItsKeysFiltersTheOrdersByEmptyTexts)
{
    ui->settings.showOrderLines = true;
    engine->contractInfo = ParseRecord(LR"({"245": "1"})");
    EXPECT_TRUE(lines.RebuildLines(relate.stock));
    // The type is asserted before the content, so that a key the filter never received is told
    // apart from one set to an empty text.
    ASSERT_TRUE(engine->lastOrderFilter[L"63"].isString());
    ASSERT_TRUE(engine->lastOrderFilter[L"54"].isString());
    EXPECT_TRUE(engine->lastOrderFilter[L"63"].asString().empty());
    EXPECT_TRUE(engine->lastOrderFilter[L"54"].asString().empty());
}

// The cloud service of this program is the one the new stop line meets.
TEST_F(TradeLineConditionTest, AClickOnAPositionStartsANewStopUnlessLockedOrLoggedOutAndALockedPlacingIsRefused)
{
    // Replaces the factory from SetUp, whose RecordLine could never pass the cast to
    // CPositionStopTemp further down.
    SetTradeLineFactory(&MakeLibraryTradeLine);
    CPositionLine* position = new CPositionLine(&lines);
    // The stop's PositionId is checked against these values: rb2410, SHFE, 0, 1, 2 and 0, joined
    // by underscores in the order written, make "rb2410_SHFE_0_1_2_0".
    position->SetData(ParseRecord(LR"({"63": "rb2410", "54": "SHFE", "112": "0", "119": "1", "135": "2", "742": "0",
                                       "125": "k", "136": "3500"})"));
    lines.AddLine(position);
    const RECT main { 0, 0, 400, 300 };
    HDC dc = CreateCompatibleDC(HDC());
    // Drawn once on a memory DC before LabelRect is read, because the click point below is the
    // middle of the label's height.
    position->Draw(dc, POINT {}, 4000, 3000, 0, main);
    DeleteDC(dc);
    const POINT on { 100, (position->LabelRect().top + position->LabelRect().bottom) / 2 };
    struct Case {
        int lock;
        bool loggedIn;
        int result;
    } cases[] = { { 1, true, 0 }, { 0, false, 0 }, { 0, true, 2 } };
    // The refused presses come first and the accepted one last, so the current line looked up
    // after the loop is the stop of the third case.
    for (const Case& c : cases) {
        engine->lock = c.lock;
        services->cloud->loggedIn = c.loggedIn;
        EXPECT_EQ(position->OnLButtonDown(0, on), c.result) << c.lock << c.loggedIn;
    }
    EXPECT_EQ(position->OnLButtonDown(0, POINT { 100, on.y + 50 }), 0) << "off the line";
    // A cast of a null pointer gives null, so a line that is not found and a line of another type
    // both end at the assertion.
    auto* temp = dynamic_cast<CPositionStopTemp*>(lines.FindLine(lines.m_currentId));
    ASSERT_NE(temp, nullptr) << "the new stop is the current line";
    EXPECT_EQ(temp->PositionId(), L"rb2410_SHFE_0_1_2_0");
    EXPECT_EQ(temp->GetState(), TradeLinePressed);

    // Locked only now: the stop could not have been started under the lock, and it is the placing
    // that has to be refused here.
    engine->lock = 1;
    platform::ClearDialogAnswers();
    // The answer must be waiting before the drop, since OnDropAtPrice itself raises the message
    // box.
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    EXPECT_FALSE(temp->OnDropAtPrice(3480));
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, L"交易已经锁定，不能新建云条件单！");
    // The reset removes the new stop.
    const std::size_t count = lines.LineCount();
    // The count is taken right before, so exactly one line goes and the position line stays.
    lines.ResetCurrentLine();
    EXPECT_EQ(lines.LineCount(), count - 1);
    platform::ClearDialogAnswers();
}

}  // namespace trade_line_condition_test
