// The trade stand-in's engine over the staged account component and the quote simulator with its
// trade simulator beside it (manual clock): the futures account logged in as the trade windows
// log it in, one smart order built and sent through "InsertSmartOrder", held against the
// simulator's request log and its record of the account, and the trade pushes it brings handed
// to an order-operation controller on the contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "../support/HoldsWithin.h"
#include "../support/KindBooks.h"
#include "../support/TradeSimAddress.h"
#include "StagedInstallation.h"
#include "StagedTradeAccounts.h"
#include "TradeSession.h"
#include "TradeStandIn.h"
#include "common/AccountMessages.h"
#include "TradeConfig.h"
#include "controls/OrderUniformControl.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkDlgOrderPanelBase.h"
#include "controls/ZRCtrlsApp.h"
#include "market/live.h"
#include "market/model.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "market/universe.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

// The controller's own operations, opened for the test; records what its contract filter said
// for each function number.
class COrderUniformControlProbe : public COrderUniformControl {
public:
    using COrderUniformControl::COrderUniformControl;
    using COrderUniformControl::OnStepDataReturn;
    using COrderUniformControl::StepFuncIdFilter;
    using COrderUniformControl::m_jsonContract;
    using COrderUniformControl::m_mapSmartOrders;
    void AddSmartOrderToMonitor(const Json::Value& answer) { COrderUniformControl::AddSmartOrderToMonitor(answer); }
    bool UpdateTradeItems(HWND window, const Json::Value& account, const Json::Value& header, const Json::Value& body,
                          bool flag) override
    {
        const bool concerns = COrderUniformControl::UpdateTradeItems(window, account, header, body, flag);
        if (concerns) concerned.push_back(header[L"3"].asString());
        return concerns;
    }
    std::vector<std::wstring> concerned;
};

// An order panel whose hook counts the quotes it was told of.
class StagedOrderPanel : public CVkDlgOrderPanelBase {
public:
    StagedOrderPanel() : CVkDlgOrderPanelBase(0, nullptr, Json::Value()) {}
    void OnDynData() override { ++hooks; }
    using CVkDlgOrderPanelBase::OnDynData;
    using CVkDlgOrderPanelBase::m_dMarginRate;
    using CVkDlgOrderPanelBase::m_mapPendingQueries;
    using CVkDlgOrderPanelBase::m_nMaxBuy;
    using CVkDlgOrderPanelBase::m_nMaxSell;
    int hooks { 0 };
};

namespace smartorderengine_test {

using accounttest::HoldsWithin;
using Veko::Utility::Handle;
namespace Interface = Veko::Interface;
namespace Stand = Veko::TradeStandIn;

// 2027-01-05 10:00 in exchange milliseconds.
constexpr long long TradeMorning = 1799143200000;

std::string Text(const Json::Value& v) { return platform::WideToUtf8(JsonToFastText(v)); }

// Keeps the trade answers and pushes that pass the controller's filter; the centre's workers
// deliver them, the test thread dispatches them.
class AnswerTap : public Veko::Kernel::MsgHandler {
public:
    explicit AnswerTap(COrderUniformControlProbe& control) : m_control(&control) { AddMsg(58007020); }
    void OnVekoNotify(std::uint32_t id, const Json::Value& payload, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        if (!m_control || !m_control->StepFuncIdFilter(static_cast<long>(id), payload)) return;
        m_kept.push_back(payload);
    }
    // A delivery already on a worker may still come after the messages were removed: once this
    // returns, none reaches the controller any more.
    void Detach()
    {
        RemoveAllMsgs();
        std::lock_guard guard(m_lock);
        m_control = nullptr;
    }
    std::vector<Json::Value> Take()
    {
        std::lock_guard guard(m_lock);
        return std::exchange(m_kept, {});
    }

private:
    COrderUniformControlProbe* m_control;
    std::mutex m_lock;
    std::vector<Json::Value> m_kept;
};

// Counts the account's messages that all its positions were replaced (a position answer was
// filed); a change booked from a trade names its position and is not counted.
class PositionAnswerTap : public Veko::Kernel::MsgHandler {
public:
    PositionAnswerTap() { AddMsg(Veko::Account::EAccountPositionChangedMsg); }
    void OnVekoNotify(std::uint32_t, const Json::Value& payload, const Json::Value&) override
    {
        if (payload.isObject() && !payload.isMember(L"PositionKey")) ++m_count;
    }
    int Count() const { return m_count; }

private:
    std::atomic<int> m_count { 0 };
};

class SmartOrderEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stagedtrade::LinkSimulatorTradeApi(installation.Root());
        log = installation.Root() / "requests.json";
        ASSERT_NO_FATAL_FAILURE(stagedtrade::StartQuoteTradeSimulator(installation.Root(), log, sim));
        accounttest::ControlTradeSim(*sim, "time " + std::to_string(TradeMorning));
        ASSERT_NO_FATAL_FAILURE(stagedtrade::LoadTradingAccounts(installation, entities, virtuals));
        ASSERT_TRUE(GetAPIMgr());
        GetAPIMgr()->RegisterAPI(engine);
        session = std::make_unique<Stand::TradeSession>(entities, virtuals, engine, (installation.Root() / "Cfg").wstring());
    }
    void TearDown() override
    {
        if (tap) tap->Detach();
        tap = {};
        positionAnswers->RemoveAllMsgs();
        control.reset();
        session.reset();
        if (const auto registry = GetAPIMgr()) registry->UnregisterAPI(engine);
        if (entities) installation.Container().UnloadComponent(L"ZRAccount");
        // The control library keeps the container it was given past this installation: the next
        // test's controls would look their services up in the one that ends here.
        SetControlsContainer({});
    }
    Json::Value Book() { return accounttest::TradeSimBook(*sim, "tester"); }
    // Moves the market clock until the condition holds.
    bool Settles(const std::function<bool()>& condition)
    {
        return HoldsWithin([&] {
            now += 500;
            accounttest::ControlTradeSim(*sim, "time " + std::to_string(now));
            return condition();
        });
    }
    // The simulator's logged trade requests of a function.
    int LoggedRequests(int function) { return stagedtrade::LoggedTradeRequests(log, function); }

    frametest::StagedInstallation installation { "accounts_smart_order_engine", { "ZRAccount", "ZRData" } };
    std::unique_ptr<simtest::SpawnedVksim> sim;
    std::filesystem::path log;
    Handle<Interface::EntityAccountMgrI> entities;
    Handle<Interface::VirtualAccountMgrI> virtuals;
    Handle<Stand::TradeEngine> engine { new Stand::TradeEngine() };
    std::unique_ptr<Stand::TradeSession> session;
    std::unique_ptr<COrderUniformControlProbe> control;
    Handle<AnswerTap> tap;
    Handle<PositionAnswerTap> positionAnswers { new PositionAnswerTap() };
    long long now { TradeMorning };
};

TEST_F(SmartOrderEngineTest, OneInsertSmartOrderSendsOneOrderThatTheControllerOnItsContractSeesPushed)
{
    const Stand::TradeLoginFile file = Stand::ReadTradeLoginFile((installation.Root() / "Cfg").wstring());
    ASSERT_TRUE(file.error.empty()) << platform::WideToUtf8(file.error);
    ASSERT_EQ(session->LogIn(file.user, L"739204"), L"");
    const Json::Value account = engine->GetActiveAccount();
    ASSERT_TRUE(engine->IsTradeConnected(account, 0)) << Text(account);
    ASSERT_TRUE(HoldsWithin([&] {
        Json::Value found;
        for (const Json::Value& record : session->Entity()->GetContracts(Json::Value(), Json::Value()))
            if (record[L"63"] == Json::Value(L"rb2705")) found = record;
        return found.isObject();
    })) << "the account's contracts";

    // A buy at the day's upper limit trades at once, at the ask.
    sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
    const auto contract = model.GetUniverse().FindContract("rb2705");
    ASSERT_TRUE(contract);
    const auto day = model.Day("rb2705", sim::market::MarketTradingDay(model, contract->market, TradeMorning));
    ASSERT_TRUE(day);
    ASSERT_EQ(contract->priceRate, 1);
    Json::Value order = ParseJsonText(LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "130": "1"})");
    order[L"129"] = std::to_wstring(day->upperLimit);

    control = std::make_unique<COrderUniformControlProbe>(account);
    control->m_jsonContract = ParseJsonText(LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2705"})");
    tap = Handle<AnswerTap>(new AnswerTap(*control));

    Json::Value built;
    ASSERT_TRUE(engine->BuildSmartOrder(built, account, order, 1));
    EXPECT_EQ(built[L"PriceType"], Json::Value(L"LimitPrice"));
    EXPECT_EQ(built[L"LimitPriceType"], Json::Value(L"CustomPrice"));
    EXPECT_EQ(built[L"LimitPrice"].asDouble(), double(day->upperLimit));
    EXPECT_EQ(built[L"ExtRawData"], ParseJsonText(LR"({"119": "1", "41": "3", "42": "1"})"));
    const int requestsBefore = LoggedRequests(6021);
    EXPECT_GT(LoggedRequests(6011), 0) << "the log holds the trade requests";
    Json::Value answer;
    ASSERT_TRUE(engine->CallAccountFunction(answer, account, built, L"InsertSmartOrder")) << Text(answer);
    ASSERT_EQ(answer[L"AccountIdList"].size(), 1u) << Text(answer);
    const std::wstring smartOrderId = answer[L"AccountIdList"][0u][L"SmartOrderId"].asString();
    EXPECT_EQ(answer[L"AccountIdList"][0u][L"AccountId"], account[L"EAccountID"]);
    control->AddSmartOrderToMonitor(answer);
    EXPECT_EQ(control->m_mapSmartOrders.count(smartOrderId), 1u);

    // Listed among the trade actions of its plan.
    const auto futures = session->Virtual();
    ASSERT_TRUE(futures);
    bool listed = false;
    for (const Json::Value& id : futures->GetTradeAction(engine->PlanOfSmartOrder(smartOrderId), Json::Value()))
        listed |= id[L"Identity"] == Json::Value(smartOrderId);
    EXPECT_TRUE(listed) << platform::WideToUtf8(smartOrderId);

    Json::Value book;
    ASSERT_TRUE(Settles([&] {
        for (const Json::Value& payload : tap->Take()) {
            const Json::Value& raw = payload[L"RawContent"];
            control->OnStepDataReturn(HWND(), raw[0u], raw.size() > 1 ? raw[1u] : Json::Value());
        }
        book = Book();
        const auto saw = [&](const wchar_t* function) {
            return std::find(control->concerned.begin(), control->concerned.end(), function) != control->concerned.end();
        };
        return book[L"orders"].size() == 1 && saw(L"56005") && saw(L"56006");
    })) << Text(book) << " concerned: " << control->concerned.size();
    EXPECT_EQ(LoggedRequests(6021) - requestsBefore, 1) << "exactly one order sent";
    EXPECT_EQ(book[L"orders"][0u][L"63"], Json::Value(L"rb2705"));
    EXPECT_EQ(book[L"orders"][0u][L"130"], Json::Value(L"1"));

    // The engine's queries and the contract service answer from the same account.
    Json::Value orders;
    ASSERT_TRUE(engine->QueryOrders(orders, account, ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})"), Json::Value()));
    ASSERT_EQ(orders.size(), 1u) << Text(orders);
    EXPECT_EQ(orders[0u][L"65"], book[L"orders"][0u][L"65"]);
    // The account holds the simulator's position, also once a position answer given after the
    // fill has replaced what the trade push booked.
    const auto heldLots = [&] { return accounttest::NetLots(session->Entity()->GetPositions(Json::Value()), 0, L"rb2705"); };
    long long simulated = 0;
    EXPECT_TRUE(HoldsWithin([&] {
        simulated = accounttest::NetLots(Book()[L"positions"], 0, L"rb2705");
        return simulated == 1 && heldLots() == simulated;
    })) << "simulator " << simulated << ", account " << Text(session->Entity()->GetPositions(Json::Value()));
    const int answered = positionAnswers->Count();
    session->Entity()->RefreshData(Json::Value(L"Position"), Json::Value(), Json::Value());
    EXPECT_TRUE(HoldsWithin([&] { return positionAnswers->Count() > answered; })) << "a position answer";
    EXPECT_EQ(heldLots(), simulated) << Text(session->Entity()->GetPositions(Json::Value()));
    // The engine answers with the account's own positions.
    Json::Value positions;
    EXPECT_TRUE(HoldsWithin([&] {
        engine->GetContractPositions(positions, account, Json::Value());
        return positions == session->Entity()->GetPositions(Json::Value());
    })) << Text(positions);
    const Handle<Stand::TradeContracts> contracts(new Stand::TradeContracts());
    Json::Value record;
    ASSERT_TRUE(contracts->FindContractOfCode(record, account, L"rb2705"));
    EXPECT_EQ(record[L"54"], Json::Value(L"SHFE"));
    EXPECT_FALSE(record[L"245"].asString().empty());
    // One member of the record FindContractOfCode answers, whatever the account (none: the
    // active one), the code and the member; none of a member it lacks or of a code not listed.
    EXPECT_EQ(Json::Value(L"SHFE"), record[L"54"]);
    for (const Json::Value& asked : { account, Json::Value() })
        for (const wchar_t* code : { L"rb2705", L"xx9999", L"" })
            for (const wchar_t* name : { L"245", L"54", L"no such member" }) {
                Json::Value whole;
                const bool listed = contracts->FindContractOfCode(whole, asked, code);
                Json::Value member(L"kept");
                EXPECT_EQ(contracts->FindContractMemberOfCode(member, asked, code, name), listed)
                    << platform::WideToUtf8(std::wstring(code) + L"/" + name);
                EXPECT_EQ(member, whole.isObject() && whole.isMember(name) ? whole[name] : Json::Value())
                    << platform::WideToUtf8(std::wstring(code) + L"/" + name);
                if (std::wstring(code) == L"rb2705" && std::wstring(name) == L"245") {
                    EXPECT_FALSE(member.asString().empty());
                }
            }
    EXPECT_TRUE(contracts->SeparatesTodayPositions(record));
    EXPECT_FALSE(contracts->GetContractInfo(record, account, ParseJsonText(LR"({"54": "SHFE", "63": "xx9999"})")));
    // An order panel asks by the stock its window shows.
    ASSERT_TRUE(contracts->GetContractInfo(record, account, Veko::STKPTR(3, L"rb2705").ToJson()));
    EXPECT_EQ(record[L"63"], Json::Value(L"rb2705"));
    EXPECT_FALSE(contracts->GetContractInfo(record, account, Veko::STKPTR(3, L"xx9999").ToJson()));
}

TEST_F(SmartOrderEngineTest, OrdersThatCannotBeSoundAreRefusedBeforeAnythingIsSent)
{
    const Stand::TradeLoginFile file = Stand::ReadTradeLoginFile((installation.Root() / "Cfg").wstring());
    ASSERT_EQ(session->LogIn(file.user, L"739204"), L"");
    const Json::Value account = engine->GetActiveAccount();
    ASSERT_TRUE(HoldsWithin([&] { return session->Entity()->GetContracts(Json::Value(), Json::Value()).size() > 0; }));
    const wchar_t* orders[] = {
        LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "129": "3500", "130": "0"})",
        LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "129": "3500", "130": "x"})",
        LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "129": "abc", "130": "1"})",
        LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "129": "-5", "130": "1"})",
        LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "129": "3500.5", "130": "1"})",
        LR"({"54": "SHFE", "63": "", "112": "0", "117": "0", "129": "3500", "130": "1"})",
        LR"({"54": "SHFE", "63": "rb2705", "112": "2", "117": "0", "129": "3500", "130": "1"})",
    };
    for (const wchar_t* text : orders) {
        Json::Value built;
        EXPECT_FALSE(engine->BuildSmartOrder(built, account, ParseJsonText(text), 1)) << platform::WideToUtf8(text);
        EXPECT_TRUE(built.isNull());
    }
    const Json::Value bad[] = {
        ParseJsonText(LR"({"Volume": 0, "PriceType": "LimitPrice", "LimitPrice": 3500})"),
        ParseJsonText(LR"({"Volume": 1, "PriceType": "LimitPrice", "LimitPrice": "3500"})"),
        ParseJsonText(LR"({"Volume": 1, "PriceType": "LimitPrice"})"),
        ParseJsonText(LR"({"Volume": 1})"),
    };
    for (const Json::Value& argument : bad) {
        Json::Value answer;
        EXPECT_FALSE(engine->CallAccountFunction(answer, account, argument, L"InsertSmartOrder")) << Text(argument);
        EXPECT_EQ(answer[L"AccountIdList"], Json::Value(Json::arrayValue));
    }
    Json::Value none;
    EXPECT_FALSE(engine->CallAccountFunction(none, account, bad[0], L"InsertComboOrder"));
    EXPECT_EQ(LoggedRequests(6021), 0);
    EXPECT_EQ(Book()[L"orders"].size(), 0u);
}

// Keeps the trade answers of the given request numbers.
class RequestAnswers : public Veko::Kernel::MsgHandler {
public:
    RequestAnswers() { AddMsg(58007020); }
    void OnVekoNotify(std::uint32_t, const Json::Value& payload, const Json::Value&) override
    {
        const Json::Value& raw = payload[L"RawContent"];
        if (!raw.isArray() || raw.size() < 2) return;
        std::lock_guard guard(m_lock);
        m_answers[raw[0u][L"5"].asString()] = raw[1u];
    }
    Json::Value Of(const std::wstring& number)
    {
        std::lock_guard guard(m_lock);
        const auto found = m_answers.find(number);
        return found == m_answers.end() ? Json::Value() : found->second;
    }

private:
    std::mutex m_lock;
    std::map<std::wstring, Json::Value> m_answers;
};

// The stand-in's contracts, with the item record the quote data would give (no quote session
// runs here, so the quote data holds no items).
class DetailedContracts : public Stand::TradeContracts {
public:
    bool GetContractDetail(std::shared_ptr<const Json::Value>& out, const Json::Value&) override
    {
        out = std::make_shared<const Json::Value>(ParseJsonText(LR"({"PriceRate": 1, "Deci": 0})"));
        return true;
    }
};

TEST_F(SmartOrderEngineTest, AnOrderPanelShowsTheLotsTheSimulatorSaysCanBeOpenedAndFewerAfterABuy)
{
    const Stand::TradeLoginFile file = Stand::ReadTradeLoginFile((installation.Root() / "Cfg").wstring());
    ASSERT_EQ(session->LogIn(file.user, L"739204"), L"");
    const Json::Value account = engine->GetActiveAccount();
    ASSERT_TRUE(HoldsWithin([&] {
        for (const Json::Value& record : session->Entity()->GetContracts(Json::Value(), Json::Value()))
            if (record[L"63"] == Json::Value(L"rb2705")) return true;
        return false;
    }));
    const Handle<Stand::TradeConfig> config(new Stand::TradeConfig(Json::Value(Json::objectValue)));
    const Handle<DetailedContracts> contracts(new DetailedContracts());
    GetAPIMgr()->RegisterAPI(config);
    GetAPIMgr()->RegisterAPI(contracts);
    const Handle<RequestAnswers> answers(new RequestAnswers());
    // The control library keeps its own container, as a component would give it at start. Only
    // the process's first VKUI_Init stores one (and loads the theme stores); a test that ran
    // before this one left the library detached, so it is given this installation's again.
    VKUI_Init(&installation.Container());
    SetControlsContainer(Handle<Interface::ContainerI>(&installation.Container()));

    sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
    const auto contract = model.GetUniverse().FindContract("rb2705");
    const auto day = model.Day("rb2705", sim::market::MarketTradingDay(model, contract->market, TradeMorning));
    ASSERT_TRUE(day);
    const std::wstring price = std::to_wstring(day->upperLimit);

    auto panel = std::make_unique<StagedOrderPanel>();
    platform::DialogTemplate tmpl(0, 120, 60, WS_POPUP);
    tmpl.Font(L"宋体", 9);
    ASSERT_TRUE(panel->CreateIndirect(&tmpl, nullptr));
    // The stock a chart of the contract shows.
    contracts->SetMarket(L"SHFE", static_cast<std::int32_t>(contract->market));
    const Veko::STKPTR stock = contracts->ContractToStock(account, ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})"));
    ASSERT_GE(stock.MarketID, 0);
    ASSERT_TRUE(panel->OnChangeStock(stock, Json::Value(), false)) << "found by its stock";
    const int before = LoggedRequests(6044);
    // The pair of figures once both answers came back to the panel.
    const auto figures = [&] {
        EXPECT_TRUE(Settles([&] {
            platform::headless::PumpUntilIdle();
            return panel->m_mapPendingQueries.empty();
        })) << "the panel's 6044 pair answered";
        return std::pair { panel->m_nMaxBuy, panel->m_nMaxSell };
    };
    panel->QueryMaxOpen(price, L"");
    const auto [firstBuy, firstSell] = figures();
    // The test's own 6044 at the same price and side.
    const auto asked = [&](const wchar_t* side) {
        Json::Value parameters = ParseJsonText(LR"({"54": "SHFE", "63": "rb2705", "117": "0", "119": "1", "40": "2"})");
        parameters[L"112"] = side;
        parameters[L"129"] = price;
        Json::Value sent;
        engine->Request(sent, account, 6044, parameters, Json::Value());
        Json::Value answer;
        EXPECT_TRUE(Settles([&] { return !(answer = answers->Of(sent[L"5"].asString())).isNull(); }));
        return static_cast<int>(std::wcstol(answer[L"250"].asString().c_str(), nullptr, 10));
    };
    EXPECT_GT(firstBuy, 0);
    EXPECT_GT(firstSell, 0);
    EXPECT_EQ(firstBuy, asked(L"0"));
    EXPECT_EQ(firstSell, asked(L"1"));

    // A filled buy of one lot leaves fewer lots to open.
    Json::Value order = ParseJsonText(LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "130": "1"})");
    order[L"129"] = price;
    Json::Value built, placed;
    ASSERT_TRUE(engine->BuildSmartOrder(built, account, order, 1));
    ASSERT_TRUE(engine->CallAccountFunction(placed, account, built, L"InsertSmartOrder"));
    ASSERT_TRUE(Settles([&] { return Book()[L"trades"].size() == 1; }));
    // Within a second of the last pair the query waits for timer 100; one pair goes out either way.
    panel->QueryMaxOpen(price, L"");
    ASSERT_TRUE(Settles([&] {
        platform::headless::PumpUntilIdle();
        return LoggedRequests(6044) - before == 6;
    })) << "one pair per query that went out, and the test's two";
    const auto [laterBuy, laterSell] = figures();
    EXPECT_EQ(laterSell, asked(L"1"));
    EXPECT_EQ(LoggedRequests(6044) - before, 7) << "and the test's third";
    EXPECT_LT(laterBuy, firstBuy);

    EXPECT_TRUE(panel->QueryMarginRate());
    EXPECT_TRUE(Settles([&] {
        platform::headless::PumpUntilIdle();
        return panel->m_mapPendingQueries.empty();
    }));
    EXPECT_NEAR(panel->m_dMarginRate, 0.10, 1e-9) << "the simulator's margin rate";

    panel->DestroyWindow();
    panel.reset();
    answers->RemoveAllMsgs();
    GetAPIMgr()->UnregisterAPI(contracts);
    GetAPIMgr()->UnregisterAPI(config);
}

}  // namespace smartorderengine_test
