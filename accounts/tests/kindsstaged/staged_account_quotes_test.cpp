// A contract-list account in a process with the staged ZRSvc, ZRCom and ZRData, its quote session
// logged in to the quote simulator whose trade simulator the account trades with: quotes and fills
// come from one market model and one manual clock. The fund's floating profit is reckoned from the
// quotes the staged services hold; without pushes, polling on the time service's virtual clock and
// the working-order watch on real quote pushes bring the books to the simulator's record.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../support/HoldsWithin.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "../support/StagedQuoteSession.h"
#include "entity/kinds/ContractListEntityAccount.h"
#include "manager/EntityAccountMgr.h"
#include "manager/ExchangeMgr.h"
#include "platform/clock.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace stagedquotestest {
namespace {

using namespace std::chrono_literals;
using Veko::Account::ContractListEntityAccount;
using Veko::Utility::Handle;

// 2027-01-05 10:00 in exchange milliseconds: SHFE's day session.
constexpr long long QuotesMorning = 1799143200000;

using accounttest::HoldsWithin;

std::string ShownJson(const Json::Value& value) { return testing::PrintToString(JsonToFastText(value)); }

class BookedAccount : public ContractListEntityAccount {
public:
    ~BookedAccount() override { *gone = true; }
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
    std::size_t Watching()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return workingOrderWatch.size();
    }
    // Whether the account's quote subscriber takes the quotes of rb2701.
    bool WantsRebar()
    {
        const auto subscriber = GetQuoteSubscriber();
        return subscriber && subscriber->IsStockWanted(Veko::STKPTR(2000, L"rb2701"), false);
    }
    Json::Value Fund()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return fundCache;
    }
    std::shared_ptr<std::atomic<bool>> gone { std::make_shared<std::atomic<bool>>(false) };
};

class StagedAccountQuotesTest : public ::testing::Test {
protected:
    // The simulators at 10:00, the quote session logged in with every name table, the account
    // logged in as demo and holding the simulator's contracts.
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::StartTradingQuoteSession(installation, simulator, session, {}, { 2000 }));
        ASSERT_NO_FATAL_FAILURE(Control("time " + std::to_string(now)));
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::FileStagedAccount(installation, manager, account, createdId,
                                                                   LR"({"SHFE": [2000], "DCE": [2100], "CZCE": [2200]})"));
        ASSERT_NO_FATAL_FAILURE(stagedkindstest::LogInStagedAccount(installation, account));
    }
    void TearDown() override
    {
        if (platform::IsVirtualClock()) platform::UseVirtualClock(false);
        stagedkindstest::DropStagedAccount(manager, account, createdId);
    }

    void Control(const std::string& line) { ASSERT_TRUE(simulator->Tell(line)) << line; }
    void MoveMarket(long long ms)
    {
        now += ms;
        Control("time " + std::to_string(now));
    }
    Json::Value SimBook() { return stagedkindstest::StagedSimBook(*simulator, installation, "demo"); }
    void Insert(int volume, const wchar_t* price)
    {
        Json::Value request = ParseJsonText(LR"([{}, {"54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "40": "1"}])");
        request[1u][L"130"] = std::to_wstring(volume);
        if (price) {
            request[1u][L"40"] = L"2";
            request[1u][L"129"] = price;
        }
        account->InsertOrder(request, Json::Value());
    }
    int Held()
    {
        int held = 0;
        for (const Json::Value& p : account->GetPositions(ParseJsonText(LR"({"OnlyPosData": true})")))
            held += WStringToInt(p[L"135"].asString());
        return held;
    }
    // What differs between the account's books and the simulator's: each order's state and filled
    // volume, each trade booked once, the fills the position. Empty when they agree.
    std::string Disagreement(Json::ArrayIndex orderCount)
    {
        const Json::Value book = SimBook();
        if (book[L"orders"].size() != orderCount) return "the simulator's orders " + std::to_string(book[L"orders"].size());
        const Json::Value orders = account->Orders();
        const Json::Value trades = account->Trades();
        std::map<std::wstring, Json::Value> mine;
        for (Json::ArrayIndex i = 1; orders.isArray() && i < orders.size(); ++i) mine[orders[i][L"65"].asString()] = orders[i];
        if (mine.size() != book[L"orders"].size()) return "orders " + std::to_string(mine.size());
        for (const Json::Value& o : book[L"orders"]) {
            const Json::Value& m = mine[o[L"65"].asString()];
            if (m[L"156"] != o[L"156"] || m[L"113"] != o[L"113"]) return "order " + ShownJson(m);
        }
        std::map<std::wstring, int> booked;
        for (Json::ArrayIndex i = 1; trades.isArray() && i < trades.size(); ++i) ++booked[trades[i][L"66"].asString()];
        if (booked.size() != book[L"trades"].size()) return "trades " + std::to_string(booked.size());
        int filled = 0;
        for (const Json::Value& t : book[L"trades"]) {
            if (booked[t[L"66"].asString()] != 1) return "trade " + ShownJson(t);
            filled += WStringToInt(t[L"113"].asString());
        }
        if (Held() != filled) return "position " + std::to_string(Held());
        return {};
    }
    long long VirtualUntil(const std::function<bool()>& done, long long budgetMs, std::chrono::milliseconds tail = 10s)
    {
        return stagedkindstest::VirtualUntil(done, budgetMs, tail);
    }

    frametest::StagedInstallation installation { "accounts_quotes_staged", { "ZRCom", "ZRData" } };
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Account::EntityAccountMgr> manager { new Veko::Account::EntityAccountMgr };
    Handle<BookedAccount> account { new BookedAccount };
    const Json::Value createdId { Veko::Account::NewEAccountID() };
    long long now { QuotesMorning };
};

TEST_F(StagedAccountQuotesTest, TheFloatingProfitComesFromTheQuotesOfTheSimulatedMarket)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Insert(2, nullptr);
    ASSERT_NO_FATAL_FAILURE(MoveMarket(1000));
    std::string last;
    ASSERT_TRUE(HoldsWithin([&] { return (last = Disagreement(1)).empty(); }, 30s)) << last;
    Json::Value book = SimBook();
    ASSERT_EQ(book[L"trades"].size(), 1u) << ShownJson(book);
    const double cost = WStringToDouble(book[L"trades"][0u][L"114"].asString());

    // The position answer subscribes its instruments; the pushes then carry the fixed price.
    account->Request(Json::Value(6014), ParseJsonText(L"[{}]"), Json::Value());
    const long long fixed = std::llround(cost) + 17;
    ASSERT_NO_FATAL_FAILURE(Control("price rb2701 " + std::to_string(fixed)));
    const std::wstring expected = DoubleToWString(2, (double(fixed) - cost) * 2 * 10);
    ASSERT_TRUE(HoldsWithin(
        [&] {
            simulator->Tell("pump");
            account->Request(Json::Value(6012), ParseJsonText(L"[{}]"), Json::Value());
            return HoldsWithin([&] { return account->Fund()[1u][L"101"] == Json::Value(expected); }, 200ms);
        },
        30s))
        << ShownJson(account->Fund()) << " cost " << cost << " price " << fixed;
    EXPECT_EQ(Disagreement(1), "");
}

TEST_F(StagedAccountQuotesTest, WithoutPushesPollingOnTheVirtualClockAndTheWatchOfQuotesFindTheFills)
{
    account->ServerHasNoPush = true;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(account->ServerHasNoPush);
    ASSERT_NO_FATAL_FAILURE(Control("pushes off demo"));
    ASSERT_NO_FATAL_FAILURE(Control("price rb2701 3600"));
    // The first order answer makes the auto-check timer: it fires between `made` and `on`
    // and then every AutoCheckInterval of the virtual clock.
    const long long made = platform::NowMs();
    account->Request(Json::Value(6019), ParseJsonText(L"[{}]"), Json::Value());
    ASSERT_TRUE(HoldsWithin([&] { return account->Orders().isArray(); }, 30s));
    const long long on = platform::NowMs();
    platform::UseVirtualClock(true, on);
    const long long autoCheck = account->AutoCheckInterval, tradeDelay = account->CheckNewTradeDetailDelay;
    // A paced request leaves at the dispatcher's next tick.
    const long long pacing = 1000;

    // Moves the virtual clock just past the next auto-check; when the next but one comes.
    const auto pastAnAutoCheck = [&] {
        const long long k = ((long long)platform::NowMs() - on + autoCheck - 1) / autoCheck;
        const long long from = on + k * autoCheck + 2 * tradeDelay, until = made + (k + 1) * autoCheck;
        EXPECT_GT(until - from, 2 * (tradeDelay + pacing) + 1000) << "the first order answer took too long";
        EXPECT_GE(VirtualUntil([&] { return (long long)platform::NowMs() >= from; }, from - (long long)platform::NowMs() + 100), 0);
        return until;
    };

    // A buy at the market that the broker holds; the account learns of it by its order polling,
    // and its instrument's quotes come to the watch.
    ASSERT_NO_FATAL_FAILURE(Control("hold on"));
    Insert(1, L"3600");
    std::string last;
    ASSERT_GE(VirtualUntil([&] { return (last = Disagreement(1)).empty(); }, autoCheck + pacing), 0) << last;
    ASSERT_EQ(account->Orders().size(), 2u);
    EXPECT_EQ(account->Watching(), 1u);
    EXPECT_TRUE(account->WantsRebar());

    // Released, it fills while no quote is pushed: nothing asks before the auto-check, which
    // finds the fill.
    long long nextCheck = pastAnAutoCheck();
    ASSERT_NO_FATAL_FAILURE(Control("hold off"));
    ASSERT_NO_FATAL_FAILURE(MoveMarket(1000));
    ASSERT_EQ(SimBook()[L"trades"].size(), 1u);
    EXPECT_LT(VirtualUntil([&] { return Disagreement(1).empty(); }, tradeDelay + pacing, 300ms), 0) << "found before the auto-check";
    ASSERT_GE(VirtualUntil([&] { return (last = Disagreement(1)).empty(); }, autoCheck + tradeDelay + pacing), 0) << last;
    // Found by that auto-check, not before it nor by the one after it. (The virtual clock goes on
    // while a loaded machine carries the check's requests, so no closer bound holds.)
    EXPECT_GE((long long)platform::NowMs(), nextCheck);
    EXPECT_LT((long long)platform::NowMs(), nextCheck + autoCheck);
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(account->Watching(), 0u);

    // A buy below the market rests, watched; the market comes down to it and the quote push of
    // that price asks at once, long before the next auto-check.
    Insert(1, L"3580");
    ASSERT_GE(VirtualUntil([&] { return (last = Disagreement(2)).empty(); }, autoCheck + pacing), 0) << last;
    EXPECT_EQ(account->Watching(), 1u);
    EXPECT_TRUE(account->WantsRebar());
    nextCheck = pastAnAutoCheck();
    ASSERT_TRUE(Disagreement(2).empty());
    ASSERT_NO_FATAL_FAILURE(Control("price rb2701 3580"));
    ASSERT_NO_FATAL_FAILURE(MoveMarket(1000));
    ASSERT_EQ(SimBook()[L"trades"].size(), 2u);
    ASSERT_GE(VirtualUntil([&] { return (last = Disagreement(2)).empty(); }, tradeDelay + pacing), 0) << last;
    EXPECT_LT((long long)platform::NowMs(), nextCheck);
    EXPECT_EQ(account->Watching(), 0u);
    EXPECT_EQ(Held(), 2);
    EXPECT_EQ(account->Trades().size(), 3u);
}

}  // namespace
}  // namespace stagedquotestest
