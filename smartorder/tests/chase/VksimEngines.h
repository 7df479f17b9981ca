// Both engines of the plug-in against the trade simulator: they belong to a test strategy that the
// real strategy platform runs, their requests, the account's answers and pushes and their timers
// reach them through the real centres and the strategy's message proxy, and they trade through a
// full virtual account over a futures account logged in to the quote simulator's trade simulator
// through the staged trade-API stand-in, its contracts mapped by the live quote data.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FullVABinding.h"
#include "HoldsWithin.h"
#include "KindBooks.h"
#include "OneVAccount.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "StagedQuoteSession.h"
#include "entity/kinds/FuturesEntityAccount.h"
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
#include "smartorder/smartorder/SmartOrderAlgoImpl.h"
#include "virtual/account/FullVirtualAccount.h"

namespace chasevksimtest {

using namespace Veko::AutoOrder;
using Veko::Utility::Handle;

// The value is 20823 whole days and 36000 seconds after the epoch, so 10:00 is read straight from
// it with no time-zone shift.
inline constexpr long long Morning = 1799143200000;  // 2027-01-05 10:00 in exchange milliseconds
// SetUp spells the same contract out in its mapping check and its market model calls, so a change
// has to be made there as well.
inline constexpr const wchar_t* Code = L"rb2705";

// The plug-in's two strategies in one, as far as the engines need one: its message proxy, quote
// proxy and timers, and each message routed to its engine's slot.
class EnginesStrategy : public Veko::Strategy::StrategyI, public ReorderOwnerI, public SmartOrderOwnerI {
public:
    void SetStrategyInst(Veko::Strategy::StrategyInstI* instance) override { m_instance = instance; }
    Veko::Strategy::StrategyInstI* GetStrategyInst() override { return m_instance; }
    // Needs SetStrategyInst first, as the instance is used without a check. The message proxy is
    // made first because the quote proxy and the timer set are given a raw pointer to it.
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
        smart = std::make_unique<SmartOrderAlgoImpl>(this);
        // Registration comes last, so no message can reach OnMsg, which uses both engines
        // unchecked, before they exist.
        if (const auto proxy = m_proxy->GetMsgProxy())
            for (const std::uint32_t id :
                 { EAccountResponseMsg, ReorderRequestMsg, ReorderCancelMsg, EAccountConnectErrorMsg, TradeActionCancelMsg,
                   SmartOrderItemMsg, ComboOrderItemMsg, ReorderStateMsg, SmartOrderCancelMsg, SmartOrderQueryMsg,
                   SmartOrderContinueMsg })
                proxy->AddMsg(id, Json::Value());
        return 0;
    }
    std::int32_t OnDestroy(const Json::Value&) override
    {
        // The engines go first, while the quote proxy and timers they get from this owner are
        // still there, and the message proxy goes last because the others point to it.
        smart.reset();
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
        // Both engines set their timers through the one TimerSet, and a fired timer does not say
        // here whose it is. So each engine sees it, and the result returned is the smart-order
        // engine's.
        if (type == Veko::Interface::MsgTimerFired) {
            engine->OnTimer(message.data);
            return smart->OnTimer(message.data);
        }
        if (type == EAccountResponseMsg) return engine->OnAccountResponse(message.data);
        if (type == ReorderRequestMsg) return engine->OnReorderRequest(message.data);
        if (type == ReorderCancelMsg) return engine->OnReorderCancel(message.data);
        if (type == EAccountConnectErrorMsg) return engine->OnAccountConnectError(message.data);
        if (type == TradeActionCancelMsg) return engine->OnTradeActionCancel(message.data);
        if (type == SmartOrderItemMsg) return smart->OnSmartOrderItem(message.data);
        if (type == ComboOrderItemMsg) return smart->OnComboOrderItem(message.data);
        if (type == ReorderStateMsg) return smart->OnReorderState(message.data);
        if (type == SmartOrderCancelMsg) return smart->OnCancel(message.data);
        if (type == SmartOrderQueryMsg) return smart->OnQuery(message.data);
        if (type == SmartOrderContinueMsg) return smart->OnContinue(message.data);
        return 0;
    }
    // This and GetTimerSet lend out pointers the strategy owns; they are null before OnInitialize
    // and after OnDestroy.
    StgyQuoteProxy* GetQuoteProxy() override { return m_quotes.get(); }
    TimerSet* GetTimerSet() override { return m_timers.get(); }

    // Public so that the fixture can reach the engines directly. Members are destroyed in reverse
    // order of declaration, which would put these after the proxies below, so OnDestroy resets
    // them explicitly beforehand.
    std::unique_ptr<ReorderAlgoImpl> engine;
    std::unique_ptr<SmartOrderAlgoImpl> smart;

private:
    Veko::Strategy::StrategyInstI* m_instance { nullptr };
    std::unique_ptr<StrategyMsgProxy> m_proxy;
    std::unique_ptr<StgyQuoteProxy> m_quotes;
    std::unique_ptr<TimerSet> m_timers;
};

// Remembers the strategy it made last, which is how a test gets from the platform's instance id to
// the engines. The shared pointer also keeps that object alive after the platform lets go of it.
class EnginesFactory : public Veko::Strategy::StrategyFactoryI {
public:
    std::shared_ptr<Veko::Strategy::StrategyI> Create(const Json::Value&) override
    {
        made = std::make_shared<EnginesStrategy>();
        return made;
    }
    std::shared_ptr<EnginesStrategy> made;
};

inline std::string Text(const Json::Value& value) { return platform::WideToUtf8(JsonToFastText(value)); }

// Reads the field through its text form, so "3" gives 3 and text that is no number gives 0.
inline int Lots(const Json::Value& order, const wchar_t* field) { return _wtoi(ReadText(order[field]).c_str()); }

// Field 156 is compared as text; an order with any status other than the two listed, or with none,
// does not count as working.
inline bool WorksAtTheBroker(const Json::Value& order)
{
    const std::wstring status = ReadText(order[L"156"]);
    return status == L"1" || status == L"2";
}

// Tells a test when the account is really destroyed. The flag is held by a shared pointer, so a
// copy taken beforehand can still be read once the account is gone.
class StagedFutures : public Veko::Account::FuturesEntityAccount {
public:
    ~StagedFutures() override { *gone = true; }
    std::shared_ptr<std::atomic<bool>> gone { std::make_shared<std::atomic<bool>>(false) };
};

// Builds the stage from the bottom up: simulator and session, futures account, virtual account,
// then the strategy that trades through them. GoogleTest makes a new fixture for each test, so
// each starts with its own account ids and clock.
class VksimEnginesStage : public ::testing::Test {
protected:
    // A fatal assertion inside a helper only leaves that helper. The ASSERT_NO_FATAL_FAILURE
    // wrappers end SetUp too, so later steps do not run on a half-built stage.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::StartTradingQuoteSession(installation, simulator, session, { "--panels" }, { 2000 }));
        // The simulator's clock is set before the account logs in, and the day's limits are later
        // looked up for the same moment.
        ASSERT_NO_FATAL_FAILURE(Control("time " + std::to_string(now)));
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::FileStagedAccount(installation, manager, account, createdId,
                                                                   LR"({"SHFE": [2000]})"));
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::LogInStagedAccount(installation, account));
        // The id returned by the binding is what orders carry as EAccountId and what TearDown
        // needs to detach the account.
        eAccountId = accounttest::BindToFullVirtualAccount(*manager, account, *vaccount);
        ASSERT_FALSE(eAccountId.isNull());
        vaccount->SetAccountID(vAccountId);
        vaccount->Open(false);
        vaccounts = Handle<smartordertest::OneVAccount>(new smartordertest::OneVAccount(vAccountId, vaccount));
        // The virtual account is published before the strategy starts, so it is in place for the
        // engines' first request. TearDown withdraws it again.
        GetAPIMgr()->RegisterAPI(vaccounts);
        ASSERT_GE(GetStockKey(eAccountId, ParseJsonText(LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2705"})")).MarketID, 0)
            << "the contract maps to the quote data";

        // The limit price is worked out from a market model built in the test itself, not read
        // from the simulator's answers.
        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        const auto contract = model.GetUniverse().FindContract("rb2705");
        ASSERT_TRUE(contract);
        const auto day = model.Day("rb2705", sim::market::MarketTradingDay(model, contract->market, Morning));
        ASSERT_TRUE(day);
        // The limit is turned into order text without any scaling, which is right only for a price
        // rate of 1.
        ASSERT_EQ(contract->priceRate, 1);
        // A buy at the day's upper limit crosses at once unless the broker holds it.
        upperLimit = std::to_wstring(day->upperLimit);

        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before InitStrategyManager runs. The name inside must match the one used to
        // register the factory and create the instance.
        std::ofstream(installation.Root() / "Cfg" / "Strategy" / "stgyCfg.json", std::ios::trunc)
            << R"({"StgyGroupList": [{"GroupName": "测试", "StgyItems": [
                  {"Name": "ChaseTest", "Index": 1, "Type": 0, "FileType": 0, "FileName": ""}]}]})";
        const auto strategies = Veko::Strategy::StrategyManager::Instance();
        strategies->RegisterStrategyFactory(L"ChaseTest", factory);
        ASSERT_TRUE(strategies->InitStrategyManager());
        instance = strategies->CreateInstance(L"ChaseTest", Json::Value());
        ASSERT_FALSE(instance.empty());
        strategies->StartInstance(instance, Json::Value());
        // Shows that the platform really created the strategy through this factory and ran
        // OnInitialize, without which there would be no engines.
        ASSERT_TRUE(factory->made && factory->made->engine && factory->made->smart);
    }
    // Runs even when SetUp stopped early, hence the check on vaccounts. The order is the reverse
    // of SetUp.
    void TearDown() override
    {
        // The strategies go first, so no engine is left to use the accounts while they are being
        // taken apart.
        Veko::Strategy::ReleaseStrategyManager();
        if (vaccounts) GetAPIMgr()->UnregisterAPI(vaccounts);
        vaccounts = {};
        vaccount->Close();
        vaccount->DetachEntityAccount(eAccountId);
        // Lets go of the virtual account before the entity account beneath it is dropped.
        vaccount = {};
        stagedkindstest::DropStagedAccount(manager, account, createdId);
    }

    // Asserts inside a void function, so a caller that must stop on failure has to wrap the call.
    void Control(const std::string& line) { ASSERT_TRUE(simulator->Tell(line)) << line; }
    Json::Value Book() { return stagedkindstest::StagedSimBook(*simulator, installation, "demo"); }
    // Valid only after SetUp has succeeded, as neither the strategy nor its engine is checked.
    ReorderItemList& Records() { return factory->made->engine->Records(); }
    // A limit buy of `volume` lots of rb2705 to open at the day's upper limit.
    Json::Value UpperLimitBuy(int volume)
    {
        Json::Value order(Json::objectValue);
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
        return order;
    }
    // The market clock half a second on.
    void Tick()
    {
        // The clock only moves when a test calls this: two ticks after the start it stands at
        // 10:00:01.
        now += 500;
        simulator->Tell("time " + std::to_string(now));
    }
    // The book's orders of the re-order, in the order of its accepted inserts (null for one the
    // book lacks).
    std::vector<std::wstring> OrderIds(const std::wstring& id)
    {
        std::vector<std::wstring> ids;
        const Json::Value& attempts = At(Records().GetRecord(id), { L"Status", L"Records" });
        for (Json::ArrayIndex i = 0; attempts.isArray() && i < attempts.size(); ++i) {
            const std::wstring orderId = ReadText(At(attempts[i], { L"OrderId" }));
            // Attempts without an order id are skipped, so positions can differ from those in
            // Status.Records. If the second of three attempts has none, the third one's id is at
            // index 1.
            if (!orderId.empty()) ids.push_back(orderId);
        }
        return ids;
    }
    std::vector<Json::Value> BookOrders(const std::wstring& id, const Json::Value& book)
    {
        std::vector<Json::Value> orders;
        for (const std::wstring& orderId : OrderIds(id)) {
            Json::Value found;
            // Both sides are compared as JSON values, so an id stored as a number would not equal
            // this text. The loop runs to the end, and the last match counts.
            for (const Json::Value& order : book[L"orders"])
                if (order[L"65"] == Json::Value(orderId)) found = order;
            // Added even when nothing was found, which keeps the result in step with OrderIds:
            // entry i belongs to id i.
            orders.push_back(found);
        }
        return orders;
    }

    // Declared first and so destroyed last, after the simulator, session and accounts that were
    // set up with it.
    frametest::StagedInstallation installation { "smartorder_chase_vksim", { "ZRCom", "ZRData" } };
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Account::EntityAccountMgr> manager { new Veko::Account::EntityAccountMgr };
    Handle<StagedFutures> account { new StagedFutures };
    // The same id files the account in SetUp and drops it in TearDown, so it is fixed for the life
    // of the fixture.
    const Json::Value createdId { Veko::Account::NewEAccountID() };
    Handle<Veko::Account::FullVirtualAccount> vaccount { new Veko::Account::FullVirtualAccount };
    const Json::Value vAccountId { ParseJsonText(LR"({"Type": "VAccountID", "Generator": "UUID", "Identity": "chase"})") };
    Handle<smartordertest::OneVAccount> vaccounts;
    std::shared_ptr<EnginesFactory> factory { std::make_shared<EnginesFactory>() };
    std::wstring instance;
    Json::Value eAccountId;
    std::wstring upperLimit;
    // Test time in milliseconds, shared by SetUp and Tick; the simulator learns of a change only
    // through a time command.
    long long now { Morning };
};

}  // namespace chasevksimtest
