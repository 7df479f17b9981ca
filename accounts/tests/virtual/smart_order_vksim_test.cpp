// The smart order executor over a full virtual account and a broker account logged in to the
// trade simulator: every order it sends, cancels and chases is held against the simulator's own
// book, across held and partial fills and a refusal; the broker's answers and the account's
// order messages are handed on as the normal centre would, the executor's time-outs run on the
// layer's virtual clock and the simulator's clock moves with it.
#include <set>
#include <string>

#include "../support/ExecutorKinds.h"
#include "../support/TableKindAccount.h"
#include "../support/VksimAccountFixture.h"
#include "common/TradePlanID.h"
#include "executors/SmartOrderExecutor.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/util/JsonGetters.h"
#include "virtual/account/FullVirtualAccount.h"

namespace smartordervksimtest {
namespace {

using Veko::Account::SmartOrderExecutor;
using Veko::Utility::Handle;

class ReachableAccount : public Veko::Account::FullVirtualAccount {
public:
    using BaseVirtualAccount::TradeActions;
};

Json::Value VAccount()
{
    return ParseJsonText(LR"({"Type": "VAccountID", "Generator": "UUID", "Identity": "V1"})");
}


class SmartOrderVksimTest : public accounttest::VksimAccountFixtureOf<accounttest::TableKindAccount> {
protected:
    void SetUp() override
    {
        platform::UseVirtualClock(true, 1000);
        VksimAccountFixtureOf::SetUp();
        if (HasFatalFailure()) return;
        ea = account->GetAccountID();
        stage.manager->AddEntityAccount(account, ea);
        Json::Value options(Json::objectValue);
        options[L"EnablePersistent"] = false;
        vaccount->SetAccountID(VAccount());
        vaccount->SetOptions(options);
        vaccount->AttachEntityAccount(account);
        accounts->account = vaccount;
        stage.Add(accounts);
    }
    void TearDown() override
    {
        if (executor) executor->Cancel(Json::Value());
        stage.Remove(accounts);
        platform::UseVirtualClock(false);
    }

    // A market buy opening `volume` lots of SHFE rb2701 with the strategy given; a chase goes at
    // the limit 3650.
    Json::Value Action(int volume, const Json::Value& strategy)
    {
        Json::Value data = ParseJsonText(LR"({"Contract": {"ExchangeCode": "SHFE", "ContractCode": "rb2701"},
            "Direction": "0", "OffsetFlag": "0", "PriceType": "市价", "AnyPriceType": "1", "LimitPrice": 3650.0})");
        data[L"EntityAccountID"] = ea;
        data[L"Volume"] = volume;
        data[L"OrderStrategy"] = strategy;
        return data;
    }
    void Run(const Json::Value& data)
    {
        const Json::Value id = vaccount->ExecuteTradeAction(Veko::Account::NewTradePlanID(),
                                                           Json::Value(L"InsertSmartOrder"), data, Json::Value());
        ASSERT_TRUE(id.isObject());
        executor = Handle<SmartOrderExecutor>(
            dynamic_cast<SmartOrderExecutor*>(vaccount->TradeActions().FindTradeAction(id).get()));
        ASSERT_TRUE(executor);
    }

    // Hands what was posted since the last call on: the broker's answers to the account, the
    // account's order messages to the executor while it is registered for them.
    void Deliver()
    {
        const auto posts = stage.centre->Sequence();
        for (; delivered < posts.size(); ++delivered) {
            const auto& post = posts[delivered];
            if (post.msgId == Veko::Account::EAccountRawAnswerMsg) {
                vaccount->OnVekoNotify(post.msgId, post.payload, Json::Value());
                continue;
            }
            if (post.msgId == Veko::Account::TradeActionStatusMsg) Observe(post.payload[L"ActionStatus"].asString());
            if (post.msgId >= 58007130 && post.msgId <= 58007136 && stage.centre->RegisteredIds().count(post.msgId))
                executor->OnOrderMessage(post.msgId, post.payload);
        }
    }
    // Each new order of the action is sent only when nothing else of it works at the broker.
    void Observe(const std::wstring& status)
    {
        statuses.push_back(status);
        if (status != L"OrderInserting") return;
        // The orders placed before this one (the new one may already stand in the book).
        const Json::Value book = SimBook();
        const Json::ArrayIndex earlier = Json::ArrayIndex(Count(L"OrderInserting") - 1);
        for (Json::ArrayIndex i = 0; i < earlier && i < book[L"orders"].size(); ++i) {
            const std::wstring s = book[L"orders"][i][L"156"].asString();
            if (s != L"3" && s != L"4" && s != L"5" && s != L"E") ++overlaps;
        }
    }
    std::size_t Count(const wchar_t* status)
    {
        std::size_t count = 0;
        for (const std::wstring& seen : statuses) count += seen == status;
        return count;
    }
    // Delivers, moving both clocks a second a round when `expire`, until `ready`.
    bool Until(const std::function<bool()>& ready, bool expire)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            Deliver();
            if (ready()) return true;
            if (expire) {
                platform::AdvanceVirtualClock(1000);
                now += 1000;
                Control("time " + std::to_string(now));
            }
            stage.centre->WaitFor(0xFFFFFFFFu, 1, nullptr, std::chrono::milliseconds(5));
        }
        return false;
    }
    bool Reach(const wchar_t* status, std::size_t occurrence, bool expire = false)
    {
        return Until([&] { return Count(status) >= occurrence; }, expire);
    }
    Json::Value Exited(bool expire)
    {
        const auto ended = [&] {
            const auto exits = stage.centre->Posts(Veko::Account::TradeActionExitMsg);
            return !exits.empty() && !statuses.empty() && Json::Value(statuses.back()) == exits[0][L"Status"];
        };
        if (!Until(ended, expire)) return {};
        return stage.centre->Posts(Veko::Account::TradeActionExitMsg)[0];
    }

    // The action, the account and the simulator's book tell one story of its orders.
    void CheckAgainstTheSimulator(std::size_t orders, int traded)
    {
        Deliver();
        const Json::Value book = SimBook();
        ASSERT_EQ(book[L"orders"].size(), orders);
        int simTraded = 0;
        for (const Json::Value& order : book[L"orders"]) {
            const std::wstring status = order[L"156"].asString();
            EXPECT_TRUE(status == L"3" || status == L"4" || status == L"5") << "order still working";
            const Json::Value mine = vaccount->GetOrder(ea, order[L"65"], Json::Value());
            ASSERT_TRUE(mine.isObject()) << "an order the account does not follow";
            EXPECT_EQ(JsonGetInt(mine, L"VolumeTraded", -1), _wtoi(order[L"113"].asCString()));
            EXPECT_EQ(mine[L"PositionDetailID"], executor->GetActionRecordData()[L"PositionDetailID"]);
            simTraded += _wtoi(order[L"113"].asCString());
        }
        EXPECT_EQ(simTraded, traded);
        EXPECT_EQ(JsonGetInt(executor->GetActionRecordData(), L"VolumeTraded", 0), traded);
        EXPECT_EQ(vaccount->GetOrders(Json::Value()).size(), orders) << "no order lost or doubled";
        int held = 0;
        for (const Json::Value& detail : vaccount->GetPositionDetails(Json::Value())) held += JsonGetInt(detail, L"Volume", 0);
        EXPECT_EQ(held, traded);
        EXPECT_EQ(vaccount->GetPositionDetails(Json::Value()).size(), 1u);
        EXPECT_EQ(overlaps, 0);
    }

    static Json::Value Chase(int counterLimit)
    {
        Json::Value strategy = ParseJsonText(LR"({"StrategyType": "OrderStrategy", "EnableReorder": true,
            "MinTradedVolume": -1, "AutoCancelBeforeExit": true, "Timeout": 1000, "ReorderPriceType": "CustomPrice"})");
        strategy[L"CounterLimit"] = counterLimit;
        return strategy;
    }

    Json::Value ea;
    std::size_t delivered { 0 };
    std::vector<std::wstring> statuses;
    int overlaps { 0 };
    Handle<ReachableAccount> vaccount { new ReachableAccount };
    Handle<executortest::OneVAccountMgr> accounts { new executortest::OneVAccountMgr(VAccount()) };
    Handle<SmartOrderExecutor> executor;
};

TEST_F(SmartOrderVksimTest, ChaseAcrossPartialFillsIsWhatTheSimulatorBooked)
{
    Control("hold on");
    Control("partial 1");
    Run(Action(4, Chase(3)));
    ASSERT_TRUE(Reach(L"OrderInserted", 1));
    // One lot trades on each order while the broker matches; the rest waits for the time-out.
    Control("hold off");
    Control("hold on");
    ASSERT_TRUE(Reach(L"OrderCanceling", 1, true));
    ASSERT_TRUE(Reach(L"OrderInserted", 2));
    Control("hold off");
    Control("hold on");
    const Json::Value exit = Exited(true);
    EXPECT_EQ(exit[L"Status"], Json::Value(L"Stop"));
    EXPECT_EQ(exit[L"ExitCode"], Json::Value(0));
    EXPECT_EQ(Count(L"OrderCanceled"), 3u);

    const Json::Value book = SimBook();
    ASSERT_EQ(book[L"orders"].size(), 3u);
    // Each chase asked for what was left after the broker confirmed the cancel.
    const int asked[] = { 4, 3, 2 };
    for (Json::ArrayIndex i = 0; i < 3; ++i) EXPECT_EQ(_wtoi(book[L"orders"][i][L"130"].asCString()), asked[i]) << i;
    EXPECT_EQ(stage.centre->Posts(Veko::Account::SmartOrderReorderedMsg).size(), 2u);
    CheckAgainstTheSimulator(3, 2);
}

TEST_F(SmartOrderVksimTest, FullFillBeforeTheTimeoutAndARefusalBookWhatTheSimulatorDid)
{
    Run(Action(2, Chase(3)));
    Json::Value exit = Exited(false);
    EXPECT_EQ(exit[L"Status"], Json::Value(L"OK"));
    EXPECT_EQ(exit[L"ExitCode"], Json::Value(-5));
    CheckAgainstTheSimulator(1, 2);

    // A refused order never enters the simulator's book, nor the account's.
    Control("reject 1 资金不足");
    statuses.clear();
    const auto firstExit = executor;
    Run(Action(1, Chase(3)));
    ASSERT_TRUE(Until([&] { return stage.centre->Posts(Veko::Account::TradeActionExitMsg).size() == 2 &&
                                   !statuses.empty() && statuses.back() == L"Rejected"; },
                      false));
    EXPECT_EQ(stage.centre->Posts(Veko::Account::TradeActionExitMsg)[1][L"ExitCode"], Json::Value(-4));
    // The order panels hear of each action: placed, then ended (the fill) or failed with the
    // broker's reason, under the identity its insertion answered with.
    const auto notices = stage.centre->Posts(Veko::Account::SmartOrderNoticeMsg);
    ASSERT_EQ(notices.size(), 4u);
    const std::wstring refused = executor->GetActionID()[L"Identity"].asString();
    const int expected[][2] = { { 1, 2 }, { 4, 3 }, { 1, 2 }, { 4, 4 } };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notices[i][L"State"], Json::Value(expected[i][0]));
        EXPECT_EQ(notices[i][L"SubState"], Json::Value(expected[i][1]));
        EXPECT_EQ(notices[i][L"SmartOrderId"] == Json::Value(refused), i >= 2);
        EXPECT_EQ(notices[i][L"ReorderId"], notices[i][L"SmartOrderId"]);
    }
    EXPECT_EQ(notices[3][L"ErrorMsg"], Json::Value(L"资金不足"));
    EXPECT_EQ(SimBook()[L"orders"].size(), 1u);
    EXPECT_EQ(vaccount->GetOrders(Json::Value()).size(), 1u);
    EXPECT_NE(firstExit.get(), executor.get());
}

}  // namespace
}  // namespace smartordervksimtest
