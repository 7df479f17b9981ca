// The chase engine against the trade simulator: the engine belongs to a test strategy that the real
// strategy platform runs, its requests, the account's answers and pushes and its timers reach it
// through the real centres and the strategy's message proxy, and it trades through a full virtual
// account over a futures account logged in to the quote simulator's trade simulator through the
// staged trade-API stand-in, its contracts mapped by the live quote data.
// After every step the simulator's own record of the account ("book demo") is held against the
// re-order, its result and both accounts.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FullVABinding.h"
#include "HoldsWithin.h"
#include "KindBooks.h"
#include "MessageLog.h"
#include "OneVAccount.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "StagedQuoteSession.h"
#include "entity/kinds/FuturesEntityAccount.h"
#include "virtual/account/FullVirtualAccount.h"
#include "manage/strategy/StrategyManager.h"
#include "market/live.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/StrategyI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "smartorder/JsonRead.h"
#include "smartorder/StgyQuoteProxy.h"
#include "smartorder/StrategyMsgProxy.h"
#include "smartorder/TimerSet.h"
#include "smartorder/reorder/ReorderAlgoImpl.h"
#include "smartorder/reorder/ReorderItemList.h"
#include "smartorder/reorder/ReorderNotices.h"

namespace chasevksimtest {

namespace {

using namespace Veko::AutoOrder;
using accounttest::HoldsWithin;
using managetest::MessageLog;
using Veko::Utility::Handle;
using smartordertest::OneVAccount;

constexpr long long Morning = 1799143200000;  // 2027-01-05 10:00 in exchange milliseconds
constexpr const wchar_t* Code = L"rb2705";

// The chase strategy as far as the engine needs one: its message proxy, quote proxy and timers,
// and each message routed to its engine slot.
class ChaseStrategy : public Veko::Strategy::StrategyI, public ReorderOwnerI {
public:
    void SetStrategyInst(Veko::Strategy::StrategyInstI* instance) override { m_instance = instance; }
    Veko::Strategy::StrategyInstI* GetStrategyInst() override { return m_instance; }
    std::int32_t OnInitialize(const Json::Value&) override
    {
        Json::Value user(Json::objectValue);
        user[L"StrategyID"] = m_instance->GetStgyInfo().StgyId;
        user[L"Comment"] = L"ChaseTest";
        m_proxy = std::make_unique<StrategyMsgProxy>(user);
        m_proxy->Init();
        m_quotes = std::make_unique<StgyQuoteProxy>(m_proxy.get());
        m_quotes->Init();
        m_timers = std::make_unique<TimerSet>(m_proxy.get());
        engine = std::make_unique<ReorderAlgoImpl>(this);
        if (const auto proxy = m_proxy->GetMsgProxy())
            for (const std::uint32_t id :
                 { EAccountResponseMsg, ReorderRequestMsg, ReorderCancelMsg, EAccountConnectErrorMsg, TradeActionCancelMsg })
                proxy->AddMsg(id, Json::Value());
        return 0;
    }
    std::int32_t OnDestroy(const Json::Value&) override
    {
        engine.reset();
        m_timers.reset();
        m_quotes.reset();
        m_proxy.reset();
        return 0;
    }
    std::int32_t OnStart(const Json::Value&) override { return 0; }
    std::int32_t OnStop(const Json::Value&) override { return 0; }
    std::int32_t OnMsg(const Veko::Strategy::TMsgParam& message) override
    {
        const auto type = static_cast<std::uint32_t>(message.type);
        if (type == Veko::Interface::MsgTimerFired) return engine->OnTimer(message.data);
        if (type == EAccountResponseMsg) return engine->OnAccountResponse(message.data);
        if (type == ReorderRequestMsg) return engine->OnReorderRequest(message.data);
        if (type == ReorderCancelMsg) return engine->OnReorderCancel(message.data);
        if (type == EAccountConnectErrorMsg) return engine->OnAccountConnectError(message.data);
        if (type == TradeActionCancelMsg) return engine->OnTradeActionCancel(message.data);
        return 0;
    }
    StgyQuoteProxy* GetQuoteProxy() override { return m_quotes.get(); }
    TimerSet* GetTimerSet() override { return m_timers.get(); }

    std::unique_ptr<ReorderAlgoImpl> engine;

private:
    Veko::Strategy::StrategyInstI* m_instance { nullptr };
    std::unique_ptr<StrategyMsgProxy> m_proxy;
    std::unique_ptr<StgyQuoteProxy> m_quotes;
    std::unique_ptr<TimerSet> m_timers;
};

class ChaseFactory : public Veko::Strategy::StrategyFactoryI {
public:
    std::shared_ptr<Veko::Strategy::StrategyI> Create(const Json::Value&) override
    {
        made = std::make_shared<ChaseStrategy>();
        return made;
    }
    std::shared_ptr<ChaseStrategy> made;
};

std::string Text(const Json::Value& value) { return platform::WideToUtf8(JsonToFastText(value)); }

int Lots(const Json::Value& order, const wchar_t* field) { return _wtoi(ReadText(order[field]).c_str()); }

class StagedFutures : public Veko::Account::FuturesEntityAccount {
public:
    ~StagedFutures() override { *gone = true; }
    std::shared_ptr<std::atomic<bool>> gone { std::make_shared<std::atomic<bool>>(false) };
};

class ChaseVksimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::StartTradingQuoteSession(installation, simulator, session, { "--panels" }, { 2000 }));
        ASSERT_NO_FATAL_FAILURE(Control("time " + std::to_string(now)));
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::FileStagedAccount(installation, manager, account, createdId,
                                                                   LR"({"SHFE": [2000]})"));
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::LogInStagedAccount(installation, account));
        eAccountId = accounttest::BindToFullVirtualAccount(*manager, account, *vaccount);
        ASSERT_FALSE(eAccountId.isNull());
        vaccount->SetAccountID(vAccountId);
        vaccount->Open(false);
        vaccounts = Handle<OneVAccount>(new OneVAccount(vAccountId, vaccount));
        GetAPIMgr()->RegisterAPI(vaccounts);
        ASSERT_GE(GetStockKey(eAccountId, ParseJsonText(LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2705"})")).MarketID, 0)
            << "the contract maps to the quote data";

        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        const auto contract = model.GetUniverse().FindContract("rb2705");
        ASSERT_TRUE(contract);
        const auto day = model.Day("rb2705", sim::market::MarketTradingDay(model, contract->market, Morning));
        ASSERT_TRUE(day);
        ASSERT_EQ(contract->priceRate, 1);
        // A buy at the day's upper limit crosses at once unless the broker holds it.
        upperLimit = std::to_wstring(day->upperLimit);

        std::ofstream(installation.Root() / "Cfg" / "Strategy" / "stgyCfg.json", std::ios::trunc)
            << R"({"StgyGroupList": [{"GroupName": "测试", "StgyItems": [
                  {"Name": "ChaseTest", "Index": 1, "Type": 0, "FileType": 0, "FileName": ""}]}]})";
        const auto strategies = Veko::Strategy::StrategyManager::Instance();
        strategies->RegisterStrategyFactory(L"ChaseTest", factory);
        ASSERT_TRUE(strategies->InitStrategyManager());
        instance = strategies->CreateInstance(L"ChaseTest", Json::Value());
        ASSERT_FALSE(instance.empty());
        strategies->StartInstance(instance, Json::Value());
        ASSERT_TRUE(factory->made && factory->made->engine);
    }
    void TearDown() override
    {
        messages->RemoveAllMsgs();
        Veko::Strategy::ReleaseStrategyManager();
        if (vaccounts) GetAPIMgr()->UnregisterAPI(vaccounts);
        vaccounts = {};
        vaccount->Close();
        vaccount->DetachEntityAccount(eAccountId);
        vaccount = {};
        stagedkindstest::DropStagedAccount(manager, account, createdId);
    }

    void Control(const std::string& line) { ASSERT_TRUE(simulator->Tell(line)) << line; }
    Json::Value Book() { return stagedkindstest::StagedSimBook(*simulator, installation, "demo"); }
    ReorderItemList& Records() { return factory->made->engine->Records(); }

    // A limit buy of `volume` lots of rb2705 at the day's upper limit, re-priced `repeats` times
    // after `timeout` ms, the final cancel after 2 s when asked.
    Json::Value Record(const std::wstring& id, int volume, int repeats, int timeout, bool finalCancel = false)
    {
        Json::Value record(Json::objectValue);
        record[L"ReorderId"] = id;
        record[L"SmartOrderId"] = L"S-" + id;
        record[L"VAccountInfo"][L"VAccountID"] = vAccountId;
        Json::Value& order = record[L"Order"];
        order[L"EAccountId"] = eAccountId;
        order[L"Contract"][L"ExchangeCode"] = L"SHFE";
        order[L"Contract"][L"ContractCode"] = Code;
        order[L"Direction"] = L"0";
        order[L"OffsetFlag"] = L"0";
        order[L"PriceType"] = L"2";
        order[L"LimitPriceType"] = L"CustomPrice";
        order[L"LimitPrice"] = upperLimit;
        order[L"MiniPriceTick"] = 1.0;
        order[L"Volume"] = volume;
        record[L"Reorder"][L"PriceType"] = L"2";
        record[L"Reorder"][L"LimitPriceType"] = L"CustomPrice";
        record[L"Reorder"][L"TimeOut"] = timeout;
        record[L"Reorder"][L"RepeatTotal"] = repeats;
        record[L"CancelOrder"][L"Enabled"] = finalCancel;
        record[L"CancelOrder"][L"TimeOut"] = 2000;
        return record;
    }
    void Send(const Json::Value& record) { PostJsonMsg(ReorderRequestMsg, record); }
    void Stop(const std::wstring& id, bool cancel)
    {
        Json::Value stop(Json::objectValue);
        stop[L"ReorderIdList"].append(id);
        stop[L"CancelOrder"] = cancel;
        PostJsonMsg(ReorderCancelMsg, stop);
    }

    // The order ids the re-order's accepted inserts were given, in order.
    std::vector<std::wstring> OrderIds(const std::wstring& id)
    {
        std::vector<std::wstring> ids;
        const Json::Value& attempts = At(Records().GetRecord(id), { L"Status", L"Records" });
        for (Json::ArrayIndex i = 0; attempts.isArray() && i < attempts.size(); ++i) {
            const std::wstring orderId = ReadText(At(attempts[i], { L"OrderId" }));
            if (!orderId.empty()) ids.push_back(orderId);
        }
        return ids;
    }
    // The book's orders of the re-order, in the order of its attempts (null for one it lacks).
    std::vector<Json::Value> BookOrders(const std::wstring& id, const Json::Value& book)
    {
        std::vector<Json::Value> orders;
        for (const std::wstring& orderId : OrderIds(id)) {
            Json::Value found;
            for (const Json::Value& order : book[L"orders"])
                if (order[L"65"] == Json::Value(orderId)) found = order;
            orders.push_back(found);
        }
        return orders;
    }
    static bool WorksAtTheBroker(const Json::Value& order)
    {
        const std::wstring status = ReadText(order[L"156"]);
        return status == L"1" || status == L"2";
    }
    // The ReorderStateMsg of the re-order with that State, in order.
    std::vector<Json::Value> States(const std::wstring& id, int state)
    {
        std::vector<Json::Value> found;
        for (const auto& message : messages->Settled())
            if (message.id == ReorderStateMsg && message.payload[L"ReorderId"] == Json::Value(id) &&
                message.payload[L"State"] == Json::Value(state))
                found.push_back(message.payload);
        return found;
    }
    std::vector<Json::Value> Results(const std::wstring& id) { return States(id, 5); }
    bool Posted(const std::wstring& id, int state) { return !States(id, state).empty(); }
    // Moves the market clock half a second a round, holding the book's invariants at every round,
    // until the condition holds.
    bool Settles(const std::function<bool()>& condition)
    {
        return HoldsWithin([&] {
            now += 500;
            simulator->Tell("time " + std::to_string(now));
            const Json::Value book = Book();
            int working = 0;
            for (const std::wstring& id : sent)
                for (const Json::Value& order : BookOrders(id, book)) working = WorksAtTheBroker(order) ? working + 1 : working;
            mostWorking = std::max(mostWorking, working);
            return condition();
        }, std::chrono::seconds(45));
    }
    bool Ended(const std::wstring& id, std::size_t results = 1)
    {
        return Settles([&] { return Results(id).size() >= results; });
    }

    // The re-order, its result, the book and both accounts tell one story: each accepted insert
    // is one order of the book, the book's fills of its orders are its traded volume and the
    // account's position, and nothing of it works unless `mayWork`.
    void HoldsAgainstTheBook(const std::wstring& id, bool mayWork = false)
    {
        Json::Value book;
        // The accounts book a push shortly after the broker sent it.
        const bool same = HoldsWithin([&] {
            book = Book();
            int traded = 0;
            for (const Json::Value& order : book[L"orders"]) traded += Lots(order, L"113");
            long long detail = 0;
            for (const Json::Value& d : vaccount->GetPositionDetails(Json::Value())) detail += JsonGetInt(d, L"Volume", 0);
            return vaccount->GetOrders(Json::Value()).size() == book[L"orders"].size() && detail == traded &&
                   accounttest::NetLots(account->GetPositions(Json::Value()), 0, Code) == traded;
        });
        EXPECT_TRUE(same) << "the accounts differ from the book " << Text(book) << " orders "
                          << vaccount->GetOrders(Json::Value()).size();
        const std::vector<std::wstring> ids = OrderIds(id);
        EXPECT_EQ(std::set<std::wstring>(ids.begin(), ids.end()).size(), ids.size()) << "an order id twice";
        int traded = 0, working = 0;
        for (const Json::Value& order : BookOrders(id, book)) {
            ASSERT_TRUE(order.isObject()) << "an accepted insert the book lacks " << Text(book);
            traded += Lots(order, L"113");
            working += WorksAtTheBroker(order);
        }
        EXPECT_LE(working, mayWork ? 1 : 0) << Text(book);
        EXPECT_EQ(mostWorking, std::min(mostWorking, 1)) << "two orders of a re-order worked at once";
        const Json::Value record = Records().GetRecord(id);
        EXPECT_LE(traded, ReadInt(At(record, { L"Order", L"Volume" })));
        const auto results = Results(id);
        if (!results.empty()) {
            EXPECT_EQ(results.back()[L"VolumeTraded"], Json::Value(traded));
            EXPECT_EQ(ReadInt(At(record, { L"Status", L"VolumeTraded" })), traded);
        }
        EXPECT_EQ(accounttest::NetLots(book[L"positions"], 0, Code), traded) << "the book's position moved by its fills";
    }

    frametest::StagedInstallation installation { "smartorder_chase_vksim", { "ZRCom", "ZRData" } };
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Account::EntityAccountMgr> manager { new Veko::Account::EntityAccountMgr };
    Handle<StagedFutures> account { new StagedFutures };
    const Json::Value createdId { Veko::Account::NewEAccountID() };
    Handle<Veko::Account::FullVirtualAccount> vaccount { new Veko::Account::FullVirtualAccount };
    const Json::Value vAccountId { ParseJsonText(LR"({"Type": "VAccountID", "Generator": "UUID", "Identity": "chase"})") };
    Handle<OneVAccount> vaccounts;
    std::shared_ptr<ChaseFactory> factory { std::make_shared<ChaseFactory>() };
    std::wstring instance;
    Handle<MessageLog> messages { new MessageLog({ ReorderStateMsg, StgyReorderNotifyMsg }) };
    Json::Value eAccountId;
    std::wstring upperLimit;
    long long now { Morning };
    std::vector<std::wstring> sent;
    int mostWorking { 0 };
};

TEST_F(ChaseVksimTest, HeldOrdersAreCancelledAndSentAgainUntilTheRepeatsRunOutThenTheLastOneFills)
{
    Control("hold on");
    sent = { L"A" };
    Send(Record(L"A", 2, 2, 3000));
    ASSERT_TRUE(Settles([&] { return Posted(L"A", 6); })) << Text(Book()) << " " << Text(Records().GetRecord(L"A"));
    const Json::Value book = Book();
    const auto orders = BookOrders(L"A", book);
    ASSERT_EQ(orders.size(), 3u) << Text(book);
    EXPECT_EQ(orders[0][L"156"], Json::Value(L"5"));
    EXPECT_EQ(orders[1][L"156"], Json::Value(L"5"));
    EXPECT_TRUE(WorksAtTheBroker(orders[2]));
    EXPECT_EQ(book[L"orders"].size(), 3u);
    EXPECT_TRUE(Results(L"A").empty());
    ASSERT_NO_FATAL_FAILURE(HoldsAgainstTheBook(L"A", true));

    Control("hold off");
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(17));
    EXPECT_EQ(Results(L"A")[0][L"VolumeTraded"], Json::Value(2));
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, WithTheFinalCancelTheLastHeldOrderIsCancelledAfterItsTimeout)
{
    Control("hold on");
    sent = { L"A" };
    Send(Record(L"A", 2, 1, 2000, true));
    ASSERT_TRUE(Ended(L"A")) << Text(Book());
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(19));
    EXPECT_EQ(Results(L"A")[0][L"VolumeTraded"], Json::Value(0));
    EXPECT_TRUE(Posted(L"A", 6));
    EXPECT_EQ(BookOrders(L"A", Book()).size(), 2u);
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, APushAheadOfItsInsertAnswerIsHandledOnceTheAnswerBindsTheOrder)
{
    Control("answers hold");
    sent = { L"A" };
    Send(Record(L"A", 1, 1, 60000));
    ASSERT_TRUE(Settles([&] {
        const Json::Value& orders = Book()[L"orders"];
        return orders.size() == 1 && orders[0u][L"156"] == Json::Value(L"3") && factory->made->engine->ParkedCount() > 0;
    })) << Text(Book());
    EXPECT_TRUE(Results(L"A").empty());
    Control("answers release");
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(17));
    std::vector<int> steps;
    for (const auto& message : messages->Settled())
        if (message.id == StgyReorderNotifyMsg && message.payload[L"ReorderId"] == Json::Value(L"A"))
            steps.push_back(message.payload[L"State"].asInt() * 10 + message.payload[L"SubState"].asInt());
    const auto bound = std::find(steps.begin(), steps.end(), 13);
    ASSERT_NE(bound, steps.end());
    EXPECT_NE(std::find(bound, steps.end(), 50), steps.end()) << "the push after the answer";
    EXPECT_EQ(factory->made->engine->ParkedCount(), 0u);
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, ARefusedOrderEndsWithTheBrokersText)
{
    Control("reject 1 资金不足");
    sent = { L"A" };
    Send(Record(L"A", 1, 1, 60000));
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(1100));
    EXPECT_EQ(Results(L"A")[0][L"ResultMsg"], Json::Value(L"资金不足"));
    EXPECT_EQ(Book()[L"orders"].size(), 0u);
    HoldsAgainstTheBook(L"A");

    // A volume no account can pay for goes out and is the broker's refusal.
    sent = { L"A", L"B" };
    Send(Record(L"B", 1000000000, 1, 60000));
    ASSERT_TRUE(Ended(L"B"));
    EXPECT_EQ(Results(L"B")[0][L"ResultCode"], Json::Value(1100));
    EXPECT_FALSE(Results(L"B")[0][L"ResultMsg"].asString().empty());
    EXPECT_EQ(Book()[L"orders"].size(), 0u);
    HoldsAgainstTheBook(L"B");
}

TEST_F(ChaseVksimTest, ARefusedCancelLeavesTheReorderOnItsWorkingOrderAndTheNextTimerCancelsIt)
{
    Control("hold on");
    Control("reject-cancel 1");
    sent = { L"A" };
    Send(Record(L"A", 2, 2, 2000));
    // The first cancel is refused: the order works on, the next timer cancels it and the chase
    // sends the second order.
    ASSERT_TRUE(Settles([&] { return OrderIds(L"A").size() == 2; })) << Text(Book()) << " " << Text(Records().GetRecord(L"A"));
    EXPECT_EQ(Records().GetRepeatDone(L"A"), 2);
    EXPECT_TRUE(Results(L"A").empty());
    const auto orders = BookOrders(L"A", Book());
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0][L"156"], Json::Value(L"5"));
    ASSERT_NO_FATAL_FAILURE(HoldsAgainstTheBook(L"A", true));
    Control("hold off");
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(17));
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, AStopWithoutCancelLeavesTheOrderWorkingAndItsLaterFillsAreCounted)
{
    Control("hold on");
    sent = { L"A" };
    Send(Record(L"A", 2, 2, 60000));
    ASSERT_TRUE(Settles([&] {
        const auto orders = BookOrders(L"A", Book());
        return orders.size() == 1 && WorksAtTheBroker(orders[0]);
    }));
    Stop(L"A", false);
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(3));
    ASSERT_NO_FATAL_FAILURE(HoldsAgainstTheBook(L"A", true));
    Control("hold off");
    ASSERT_TRUE(Settles([&] { return !Results(L"A").empty() && Results(L"A").back()[L"VolumeTraded"] == Json::Value(2); }));
    EXPECT_EQ(BookOrders(L"A", Book()).size(), 1u) << "no new order after the stop";
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, AStopWithCancelCancelsTheOrderAndEndsWithTheNormalCode)
{
    Control("hold on");
    sent = { L"A" };
    Send(Record(L"A", 2, 2, 60000));
    ASSERT_TRUE(Settles([&] { return OrderIds(L"A").size() == 1; }));
    Stop(L"A", true);
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(19));
    EXPECT_EQ(BookOrders(L"A", Book()).size(), 1u);
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, ALostConnectionStopsOnlyTheReorderWaitingForItsInsertAnswer)
{
    Control("hold on");
    sent = { L"A", L"B" };
    Send(Record(L"A", 1, 2, 60000));
    ASSERT_TRUE(Settles([&] { return OrderIds(L"A").size() == 1; }));
    Control("answers hold");
    Send(Record(L"B", 1, 2, 60000));
    ASSERT_TRUE(Settles([&] { return Book()[L"orders"].size() == 2; }));
    Json::Value lost(Json::objectValue);
    lost[L"AccountID"] = eAccountId;
    lost[L"ErrorCode"] = L"-3";
    PostJsonMsg(EAccountConnectErrorMsg, lost);
    ASSERT_TRUE(Ended(L"B"));
    EXPECT_EQ(Results(L"B")[0][L"ResultCode"], Json::Value(0));
    EXPECT_TRUE(Results(L"A").empty());
    Control("answers release");
    ASSERT_TRUE(Settles([&] { return Records().GetState(L"A") == 1; }));
    EXPECT_TRUE(OrderIds(L"B").empty()) << "the late answer binds nothing";
    EXPECT_TRUE(Results(L"A").empty());
}

TEST_F(ChaseVksimTest, AChaseCancelThatCannotBeSentEndsTheReorder)
{
    Control("hold on");
    sent = { L"A" };
    Send(Record(L"A", 1, 2, 3000));
    ASSERT_TRUE(Settles([&] { return OrderIds(L"A").size() == 1; }));
    Control("drop demo");
    ASSERT_TRUE(Ended(L"A")) << Text(Book());
    // The trade library refuses a send on a dropped link with -1.
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(1001));
    const auto orders = BookOrders(L"A", Book());
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_TRUE(WorksAtTheBroker(orders[0])) << "its cancel never went";
}

}  // namespace

}  // namespace chasevksimtest
