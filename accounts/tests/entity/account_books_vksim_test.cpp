// A broker account's books against the trade simulator on 127.0.0.1, through the staged
// trade-API stand-in and the real manager: an order of 3 filled a lot at a time while pushes
// come twice or come back stale, checked against the simulator's own record of the account;
// and a trade of an order the account never heard of.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "../support/VksimAccountFixture.h"
#include "common/AccountMessages.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace accountbooksvksim_test {

using namespace std::chrono_literals;
using accounttest::OnlineAccount;
using accounttest::OnlineStage;
using accounttest::TradeApiAccount;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

class AccountBooksVksimTest : public accounttest::VksimAccountFixture {
protected:
    // The account's record of the order, once `done` holds for it or the deadline passed; the
    // simulator's clock moves a second on each round, so the market ticks and fills go on.
    template <class Done>
    Json::Value OrderWhen(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        long long now = Morning;
        while (std::chrono::steady_clock::now() < until) {
            for (const Json::Value& order : account->GetOrders(Json::Value(), Json(L"{}")))
                if (order.isMember(L"65") && done(order)) return order;
            now += 1000;
            Control("time " + std::to_string(now));
        }
        return {};
    }
};

TEST_F(AccountBooksVksimTest, AnOrderFilledInStepsMatchesTheSimulatorsRecord)
{
    Control("partial 1");
    Control("repeat-push");
    // Every status the account's cache shows for the order, in order.
    // The observer runs on the account's answer thread.
    std::mutex statusLock;
    std::vector<std::wstring> statuses;
    stage.centre->SetObserver([&](std::uint32_t msgId, const Json::Value&) {
        if (msgId != EAccountDataUpdatedMsg) return;
        for (const Json::Value& order : account->GetOrders(Json::Value(), Json(L"{}"))) {
            std::lock_guard guard(statusLock);
            if (order.isMember(L"156")) statuses.push_back(order[L"156"].asString());
        }
    });
    Json::Value request = Json(LR"([{}, {"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "130": "3", "40": "1"}])");
    account->GetTradeApi().SendRequest(request, 6021);
    // Pushes come while the clock moves on, so a look may find more than the first lot.
    ASSERT_FALSE(OrderWhen([](const Json::Value& o) { return WStringToInt(o[L"113"].asString()) >= 1; }).isNull());
    Control("stale-push");
    Control("repeat-push");
    const Json::Value filled = OrderWhen([](const Json::Value& o) { return o[L"156"] == Json::Value(L"3"); });
    ASSERT_FALSE(filled.isNull());
    // Late repeats of the last pushes come in before the simulator answers the next line, and
    // before the account's next answer.
    Control("time " + std::to_string(Morning + 60000));
    ASSERT_TRUE(Flush());
    stage.centre->SetObserver(nullptr);

    const Json::Value book = SimBook();
    ASSERT_EQ(book[L"orders"].size(), 1u);
    const Json::Value& simOrder = book[L"orders"][0u];
    EXPECT_EQ(simOrder[L"156"], Json::Value(L"3"));
    const std::wstring number = simOrder[L"65"].asString();

    const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
    std::map<std::wstring, int> seen;
    int volume = 0;
    double amount = 0;
    for (Json::ArrayIndex i = 1; i < trades.size(); ++i) {
        ++seen[trades[i][L"66"].asString()];
        EXPECT_EQ(trades[i][L"65"], Json::Value(number));
        volume += WStringToInt(trades[i][L"113"].asString());
        amount += WStringToInt(trades[i][L"113"].asString()) * WStringToDouble(trades[i][L"114"].asString());
    }
    ASSERT_EQ(seen.size(), book[L"trades"].size());
    for (const Json::Value& simTrade : book[L"trades"]) EXPECT_EQ(seen[simTrade[L"66"].asString()], 1);
    EXPECT_EQ(volume, 3);

    const Json::Value orders = account->GetOrders(Json::Value(), Json(L"{}"));
    ASSERT_EQ(orders.size(), 2u);
    const Json::Value& order = orders[1u];
    EXPECT_EQ(order[L"65"], Json::Value(number));
    EXPECT_EQ(order[L"113"], simOrder[L"113"]);
    EXPECT_EQ(WStringToInt(order[L"113"].asString()), volume);
    // The simulator writes its average to six significant digits.
    EXPECT_NEAR(WStringToDouble(order[L"114"].asString()), amount / volume, 0.01);
    // The insertion answer's request number stays on the order.
    EXPECT_TRUE(order.isMember(L"5"));
    // Once filled, the cache never showed the order working again.
    const auto first = std::find(statuses.begin(), statuses.end(), L"3");
    ASSERT_NE(first, statuses.end());
    EXPECT_TRUE(std::all_of(first, statuses.end(), [](const std::wstring& s) { return s == L"3"; }));
}

TEST_F(AccountBooksVksimTest, ATradeOfAnUnknownOrderIsBookedOnceAndLeavesTheOrdersAlone)
{
    for (const bool refresh : { false, true }) {
        account->ApplyOptions(refresh ? Json(LR"({"RefreshAfterUnknownTrade": true})") : Json(L"{}"));
        const std::string tradeNo = refresh ? "X2" : "X1";
        const std::string push = R"([{"1":"0","3":"56006"},{"65":"nobody","66":")" + tradeNo +
                                 R"(","63":"rb2705","112":"0","113":"2","114":"3500"}])";
        const std::size_t before = AnswersOf(56006);
        Control("inject " + push);
        Control("inject " + push);
        // Both are broadcast (the repeat too, AllowFilterPush being clear), the trade booked once.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (AnswersOf(56006) < before + 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        EXPECT_EQ(AnswersOf(56006), before + 2);
    }
    const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
    ASSERT_EQ(trades.size(), 3u);
    EXPECT_EQ(trades[1u][L"66"], Json::Value(L"X1"));
    EXPECT_EQ(trades[1u][L"133"], Json::Value(L"7000"));
    EXPECT_EQ(trades[2u][L"66"], Json::Value(L"X2"));
    EXPECT_TRUE(account->GetOrders(Json::Value(), Json(L"{}")).isNull());
}

}  // namespace accountbooksvksim_test
