// A broker account whose platform pushes nothing (ServerHasNoPush, the simulator's pushes off)
// against the trade simulator on 127.0.0.1: its polling of new trades, new orders and known
// orders brings its books to the simulator's record through inserts, fills in lots, cancels and
// refusals, each trade booked once; and with pushes on as well, each trade still booked once.
// The account's timers are the test's manual ones, ticked a round at a time.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>

#include "../../../quotecom/tests/qsession/fake_base_quote_data.h"
#include "../support/JsonPrint.h"
#include "../support/VksimAccountFixture.h"
#include "common/AccountMessages.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace accountpollingvksim_test {

using namespace Veko::Account;
using accounttest::AccountTimeSvc;
using accounttest::TableKindAccount;

class PollingAccount : public TableKindAccount {
public:
    Json::Value Orders()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return orderCache;
    }
    Json::Value Trades()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return tradeDetailCache;
    }
};

class AccountPollingVksimTest : public accounttest::VksimAccountFixtureOf<PollingAccount> {
protected:
    void SetUp() override
    {
        // Position answers of the background refresh are dropped without the quote data.
        stage.Add(quotes);
        account->ServerHasNoPush = true;
        VksimAccountFixtureOf::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(account->ServerHasNoPush);
        Control("pushes off ana");
        // The first order answer makes the auto-check timer.
        account->Request(Json::Value(6019), Json::Value(), Json::Value());
        ASSERT_TRUE(Settle([&] { return AnswersOf(6019) >= 1; }));
    }
    // One round: the synthetic pushes the account posted are handed back to it, as its centre
    // would, and every timer of the account ticks once.
    void Round()
    {
        const auto posts = stage.centre->Sequence();
        for (; delivered < posts.size(); ++delivered) {
            const auto& post = posts[delivered];
            if (post.msgId == EAccountRawPushMsg || post.msgId == EAccountRawPushMsg2)
                account->OnVekoNotify(post.msgId, post.payload, Json::Value());
        }
        for (const Json::Value& id : stage.time->GetTimers())
            account->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(id.asString()), Json::Value());
    }
    // Rounds, the simulator's clock a second on each, until `done` holds or 20 s passed.
    template <class Done>
    bool Settle(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            Round();
            if (done()) return true;
            now += 1000;
            Control("time " + std::to_string(now));
        }
        return false;
    }
    // The account's orders and trades as the simulator records them: each order's state, filled
    // volume and average fill price, each trade once.
    std::string Disagreement()
    {
        const Json::Value book = SimBook();
        const Json::Value orders = account->Orders();
        const Json::Value trades = account->Trades();
        std::map<std::wstring, Json::Value> mine;
        for (Json::ArrayIndex i = 1; orders.isArray() && i < orders.size(); ++i)
            mine[orders[i][L"65"].asString()] = orders[i];
        if (mine.size() != book[L"orders"].size()) return "orders " + std::to_string(mine.size());
        std::map<std::wstring, std::pair<double, double>> fills;
        for (const Json::Value& t : book[L"trades"]) {
            auto& [volume, amount] = fills[t[L"65"].asString()];
            volume += WStringToDouble(t[L"113"].asString());
            amount += WStringToDouble(t[L"113"].asString()) * WStringToDouble(t[L"114"].asString());
        }
        for (const Json::Value& o : book[L"orders"]) {
            const std::wstring number = o[L"65"].asString();
            const Json::Value& m = mine[number];
            if (m[L"156"] != o[L"156"] || m[L"113"] != o[L"113"]) return "order " + testing::PrintToString(m);
            if (const auto f = fills.find(number); f != fills.end() && f->second.first > 0) {
                const double average = f->second.second / f->second.first;
                // The simulator's order records carry the average with four decimals.
                if (std::abs(WStringToDouble(m[L"114"].asString()) - average) > 1e-4)
                    return "price " + testing::PrintToString(m);
            }
        }
        std::map<std::wstring, int> booked;
        for (Json::ArrayIndex i = 1; trades.isArray() && i < trades.size(); ++i) ++booked[trades[i][L"66"].asString()];
        if (booked.size() != book[L"trades"].size()) return "trades " + std::to_string(booked.size());
        for (const Json::Value& t : book[L"trades"])
            if (booked[t[L"66"].asString()] != 1) return "trade " + testing::PrintToString(t);
        // The fills of each contract are its position.
        int filled = 0;
        for (const Json::Value& t : book[L"trades"])
            filled += (t[L"117"] == Json::Value(L"0") ? 1 : -1) * WStringToInt(t[L"113"].asString());
        int held = 0;
        for (const Json::Value& p : account->GetPositions(ParseJsonText(LR"({"OnlyPosData": true})")))
            held += WStringToInt(p[L"135"].asString());
        if (held != filled) return "position " + std::to_string(held);
        return {};
    }
    void Insert(const wchar_t* direction, const wchar_t* openClose, int volume)
    {
        Json::Value request = ParseJsonText(LR"([{}, {"54": "SHFE", "63": "rb2701", "40": "1"}])");
        request[1u][L"112"] = direction;
        request[1u][L"117"] = openClose;
        request[1u][L"130"] = std::to_wstring(volume);
        const std::size_t answered = AnswersOf(6021);
        account->InsertOrder(request, Json::Value());
        // Until the simulator has answered, its book cannot hold the order, and a book without it
        // would agree with an account that lacks it too.
        EXPECT_TRUE(Settle([&] { return AnswersOf(6021) > answered; })) << "no insertion answer";
    }
    // The books agree and the simulator holds `orders` orders, the last in state `state`.
    void ExpectAgreement(const char* step, Json::ArrayIndex orders, const wchar_t* state)
    {
        SCOPED_TRACE(step);
        std::string last;
        EXPECT_TRUE(Settle([&] {
            const Json::Value book = SimBook();
            if (book[L"orders"].size() != orders) return (last = "simulator orders " + std::to_string(book[L"orders"].size())), false;
            if (book[L"orders"][orders - 1][L"156"] != Json::Value(state)) return (last = "simulator state"), false;
            return (last = Disagreement()).empty();
        })) << last;
    }

    std::size_t delivered { 0 };
    Veko::Utility::Handle<qsessiontest::FakeBaseQuoteData> quotes { new qsessiontest::FakeBaseQuoteData };
};

TEST_F(AccountPollingVksimTest, WithoutPushesPollingBringsTheBooksToTheSimulatorsRecord)
{
    Insert(L"0", L"0", 3);
    ExpectAgreement("a filled buy", 1, L"3");

    Control("partial 1");
    Insert(L"0", L"0", 3);
    ExpectAgreement("a buy filled a lot a tick", 2, L"3");
    Control("partial off");

    // A resting order that is cancelled: no trade follows it, yet its end is read.
    Control("hold on");
    Insert(L"0", L"0", 2);
    ExpectAgreement("a resting buy", 3, L"1");
    const Json::Value orders = account->Orders();
    Json::Value cancel = ParseJsonText(LR"([{}, {}])");
    cancel[1u][L"65"] = orders[orders.size() - 1][L"65"];
    account->CancelOrder(cancel, Json::Value());
    ExpectAgreement("a cancelled buy", 3, L"5");
    Control("hold off");

    Control("reject 1");
    Insert(L"0", L"0", 1);
    ExpectAgreement("a refused buy", 3, L"5");

    Insert(L"1", L"2", 4);
    ExpectAgreement("a sale of today's volume", 4, L"3");
}

TEST_F(AccountPollingVksimTest, WithPushesAsWellEachTradeIsBookedOnce)
{
    Control("pushes on ana");
    Insert(L"0", L"0", 2);
    ExpectAgreement("a filled buy", 1, L"3");
    Control("partial 1");
    Insert(L"0", L"0", 3);
    ExpectAgreement("a buy filled a lot a tick", 2, L"3");
    // More rounds of polling book nothing twice.
    for (int i = 0; i < 5; ++i) Round();
    ExpectAgreement("more rounds", 2, L"3");
}

}  // namespace accountpollingvksim_test
