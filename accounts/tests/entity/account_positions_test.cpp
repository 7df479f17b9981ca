// A broker account's positions between position queries: trades pushed through the answer
// dispatch open, add to, reduce and destroy positions with the costs of their contract's
// multiplier, the position-change message says which; working orders freeze volumes; keys;
// and the first-in-first-out costing of today's trades.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../../quotecom/tests/qsession/fake_base_quote_data.h"
#include "common/AccountMessages.h"
#include "entity/positions/PositionCosts.h"
#include "../support/JsonPrint.h"
#include "online_account_support.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace accountpositions_test {

using accounttest::OnlineStage;
using accounttest::TableKindAccount;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

// The contract table the account is built with. "244" is the multiplier that costs are scaled by:
// 10 for the two futures and 1 for the stock. The last two rows carry unusable text there, so a
// test can reach the fallback by trading "zero" or "text".
std::vector<TableKindAccount::Contract> Contracts()
{
    std::vector<TableKindAccount::Contract> table;
    // Keyed as the contract key forms them, in upper case.
    table.push_back({ L"DCE", L"M2405", 9002, Json(LR"({"54": "DCE", "63": "m2405", "244": "10"})") });
    table.push_back({ L"SHFE", L"RB2701", 9001, Json(LR"({"54": "SHFE", "63": "rb2701", "244": "10"})") });
    table.push_back({ L"SZSE-A", L"000001", 2, Json(LR"({"54": "SZSE-A", "63": "000001", "244": "1"})") });
    table.push_back({ L"DCE", L"ZERO", 9003, Json(LR"({"54": "DCE", "63": "zero", "244": "0"})") });
    table.push_back({ L"DCE", L"TEXT", 9004, Json(LR"({"54": "DCE", "63": "text", "244": "abc"})") });
    return table;
}

// Opens the account's protected books to the tests. The accessors take accountLock themselves, so
// a test must call them without relying on a lock of its own.
class PositionsAccount : public TableKindAccount {
public:
    PositionsAccount() : TableKindAccount(Contracts()) {}
    // Returns a copy made under the lock, so what a test holds does not change with later trades;
    // read it again after each step. Element 0 is the answer header and positions start at index
    // 1.
    Json::Value Positions()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return positionCache;
    }
    // Replacing the cached answer is not enough: FreezeFor looks orders up through FindOrderEntry,
    // so the order buffer is rebuilt from the new answer under the same lock.
    void SetOrders(const Json::Value& answer)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        orderCache = answer;
        RebuildOrderBuffer();
    }
    // Runs the freeze update for one order, apart from the full recount of RecalcFrozenVolumes. A
    // number that is not in the order buffer leaves the positions as they are.
    void FreezeFor(const std::wstring& orderNo)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        OrderEntry entry;
        if (FindOrderEntry(orderNo, entry)) UpdateFrozenForOrder(entry);
    }
};

class AccountPositionsTest : public ::testing::Test {
protected:
    void SetUp() override { account->AddAccountID(id); }
    // Wraps one record in the shape the dispatch takes: a header whose "3" names the function and
    // whose "1" is "0", then the record at index 1. Step(56006, r) is a trade push, Step(6016, r)
    // a new-trade answer.
    static Json::Value Step(int function, const Json::Value& record)
    {
        Json::Value answer(Json::arrayValue);
        answer.append(Json(LR"({"1": "0"})"));
        answer[0u][L"3"] = std::to_wstring(function);
        answer.append(record);
        return answer;
    }
    // A trade push: number, exchange, contract, direction, open/close, volume, price, time.
    void Trade(const wchar_t* number, const wchar_t* exchange, const wchar_t* contract, const wchar_t* direction,
               const wchar_t* openClose, const wchar_t* volume, const wchar_t* price, const wchar_t* time = L"09:00:00")
    {
        Json::Value record(Json::objectValue);
        // The order number is derived from the trade number, so T1 belongs to order OT1. The
        // literal answers further down use the same pairs, which makes their records the same
        // trades as the pushed ones.
        record[L"65"] = std::wstring(L"O") + number;
        record[L"66"] = number;
        record[L"54"] = exchange;
        record[L"63"] = contract;
        record[L"112"] = direction;
        record[L"117"] = openClose;
        record[L"113"] = volume;
        record[L"114"] = price;
        record[L"46"] = time;
        account->STEPRequestCallBack(Step(56006, record));
    }
    // Lists the position changes told so far, in the order posted. A message without
    // "VolumeChanged" becomes "-", so a trade that moved nothing still takes a place in the list.
    std::vector<std::wstring> Events()
    {
        std::vector<std::wstring> events;
        for (const Json::Value& post : stage.centre->Posts(EAccountPositionChangedMsg))
            events.push_back(post.isMember(L"VolumeChanged") ? post[L"VolumeChanged"].asString() : L"-");
        return events;
    }
    // The default of 1 skips the header and gives the first position. Each call reads the cache
    // afresh, so consecutive expectations see the state after the latest trade.
    Json::Value Position(Json::ArrayIndex index = 1) { return account->Positions()[index]; }

    // Declared before the account, so it is constructed first and destroyed last.
    OnlineStage stage;
    Handle<PositionsAccount> account { new PositionsAccount };
    const Json::Value id { NewEAccountID() };
    // Not on the stage by default; a test that feeds whole position answers has to add it itself.
    Handle<qsessiontest::FakeBaseQuoteData> quotes { new qsessiontest::FakeBaseQuoteData };
};

TEST_F(AccountPositionsTest, OpeningTradesCreateAPositionAndAddToItAtTheAveragePrice)
{
    Trade(L"T1", L"DCE", L"m2405", L"0", L"0", L"2", L"10");
    const Json::Value positions = account->Positions();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0u], Json(LR"({"3": "6014", "6": "1", "7": "1"})"));
    const Json::Value& p = positions[1u];
    EXPECT_EQ(p[L"54"], Json::Value(L"DCE"));
    EXPECT_EQ(p[L"63"], Json::Value(L"m2405"));
    EXPECT_EQ(p[L"112"], Json::Value(L"0"));
    EXPECT_EQ(p[L"742"], Json::Value(L"0"));
    EXPECT_EQ(p[L"135"], Json::Value(L"2"));
    EXPECT_EQ(p[L"145"], Json::Value(L"0"));
    // The usable volume "137" is the held volume "135" less the frozen "145": 2 - 0 = 2 here.
    EXPECT_EQ(p[L"137"], Json::Value(L"2"));
    EXPECT_EQ(p[L"136"], Json::Value(L"10.000000"));
    EXPECT_EQ(p[L"139"], Json::Value(L"10.000000"));
    // A new position costs the trade's amount, before any multiplier.
    EXPECT_EQ(p[L"714"], Json::Value(L"20.000000"));
    EXPECT_EQ(p[L"144"], Json::Value(L"20.000000"));

    Trade(L"T2", L"DCE", L"m2405", L"0", L"0", L"3", L"20");
    EXPECT_EQ(Position()[L"135"], Json::Value(L"5"));
    // (2 x 10 + 3 x 20) / 5 = 16. Adding to a position does apply the multiplier of 10, so the
    // cost below is 5 x 16 x 10 = 800, where the fresh position had the bare 2 x 10 = 20.
    EXPECT_EQ(Position()[L"136"], Json::Value(L"16.000000"));
    EXPECT_EQ(Position()[L"714"], Json::Value(L"800.000000"));
    EXPECT_EQ(Position()[L"137"], Json::Value(L"5"));
    EXPECT_EQ(Events(), (std::vector<std::wstring> { L"Created", L"Added" }));

    const Json::Value post = stage.centre->Posts(EAccountPositionChangedMsg).back();
    EXPECT_EQ(post[L"AccountID"], account->GetAccountID());
    // The key names exchange, contract and direction only. The "742" of the position is not part
    // of it, so a listener cannot tell from the key which part of a split position moved.
    EXPECT_EQ(post[L"PositionKey"], Json(LR"({"54": "DCE", "63": "m2405", "112": "0"})"));

    // The same trade pushed again is booked once.
    Trade(L"T2", L"DCE", L"m2405", L"0", L"0", L"3", L"20");
    EXPECT_EQ(Position()[L"135"], Json::Value(L"5"));
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(AccountPositionsTest, ATradeReportedByAPushAndByTheQueriesIsAppliedOnce)
{
    Trade(L"T1", L"DCE", L"m2405", L"0", L"0", L"2", L"10");
    // The new-trade answer reports T1 again and T2 besides; its synthetic pushes come back to
    // the account as raw pushes.
    account->STEPRequestCallBack(Json(LR"([{"1": "0", "3": "6016"},
        {"65": "OT1", "66": "T1", "54": "DCE", "63": "m2405", "112": "0", "117": "0", "113": "2", "114": "10"},
        {"65": "OT2", "66": "T2", "54": "DCE", "63": "m2405", "112": "0", "117": "0", "113": "1", "114": "40"}])"));
    const auto raw = stage.centre->Posts(EAccountRawPushMsg);
    // Both records of the answer give a push, T1 included, although T1 is already booked. The
    // duplicate is dropped only when its push comes back, which the next loop brings about.
    ASSERT_EQ(raw.size(), 2u);
    for (const Json::Value& push : raw) account->OnVekoNotify(EAccountRawPushMsg, push, Json::Value());
    // 2 from T1 and 1 from T2. Had T1 been applied again the volume would be 5; the average (2 x
    // 10 + 1 x 40) / 3 = 20 would shift as well.
    EXPECT_EQ(Position()[L"135"], Json::Value(L"3"));
    EXPECT_EQ(Position()[L"136"], Json::Value(L"20.000000"));
    // A full trade-detail answer of both changes no position.
    account->ApplyOptions(Json(LR"({"StrongConsistencyPush": true})"));
    account->STEPRequestCallBack(Json(LR"([{"1": "0", "3": "6013"},
        {"65": "OT1", "66": "T1", "54": "DCE", "63": "m2405", "112": "0", "117": "0", "113": "2", "114": "10"},
        {"65": "OT2", "66": "T2", "54": "DCE", "63": "m2405", "112": "0", "117": "0", "113": "1", "114": "40"}])"));
    // Still the two pushes of the earlier new-trade answer: the full answer added none, so nothing
    // is left on its way that could move the position later.
    EXPECT_EQ(stage.centre->Posts(EAccountRawPushMsg).size(), 2u);
    EXPECT_EQ(Position()[L"135"], Json::Value(L"3"));
    EXPECT_EQ(Events(), (std::vector<std::wstring> { L"Created", L"Added" }));
}

// The polling's synthetic trade pushes pass through the centre, so a full answer can come between
// a trade's new-trade answer and its push. The broker answered it after reporting the trade, so
// it holds the trade: booked once, counted as today's, and its push still told to the listeners.
TEST_F(AccountPositionsTest, AFullAnswerBetweenATradesReportAndItsPushHoldsTheTradeOnce)
{
    // The 6014 answers below would be dropped without quote data, and the expectations on them
    // would then test nothing.
    stage.Add(quotes);
    // Sums the held volume by the "742" value of each record, skipping the header. A volume put in
    // the wrong part shows up under another key, and an account with no position gives an empty
    // map.
    const auto held = [&] {
        std::map<std::wstring, int> parts;
        const Json::Value positions = account->Positions();
        for (Json::ArrayIndex i = 1; i < positions.size(); ++i)
            parts[positions[i][L"742"].asString()] += WStringToInt(positions[i][L"135"].asString());
        return parts;
    };
    // Counts the trade details that carry this trade number; each comparison adds 0 or 1, so a
    // trade booked twice gives 2.
    const auto booked = [&](const wchar_t* number) {
        int count = 0;
        const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
        for (Json::ArrayIndex i = 1; i < trades.size(); ++i) count += trades[i][L"66"] == Json::Value(number);
        return count;
    };
    // Lives outside the lambda so that a later deliver() goes on where the last one stopped and
    // hands no post back twice.
    std::size_t delivered = 0;
    const auto deliver = [&] {
        // A copy of the posts so far. Whatever the account posts while it handles these is left
        // for the next deliver().
        const auto posts = stage.centre->Sequence();
        for (; delivered < posts.size(); ++delivered)
            if (posts[delivered].msgId == EAccountRawPushMsg || posts[delivered].msgId == EAccountRawPushMsg2)
                account->OnVekoNotify(posts[delivered].msgId, posts[delivered].payload, Json::Value());
    };
    // Feeds only the new-trade answer. The push it causes stays in the centre until deliver() is
    // called, and that gap is where the test places the full answers.
    const auto newTrade = [&](const wchar_t* number, const wchar_t* direction, const wchar_t* openClose,
                              const wchar_t* volume) {
        Json::Value record = Json(LR"({"54": "SHFE", "63": "rb2701", "114": "3500"})");
        record[L"112"] = direction;
        record[L"65"] = std::wstring(L"O") + number;
        record[L"66"] = number;
        record[L"117"] = openClose;
        record[L"113"] = volume;
        account->STEPRequestCallBack(Step(6016, record));
    };
    // Holds 3, which is T1's 2 plus T2's 1, so the broker already counts T2. The record has no
    // "742"; the account has to work out from today's trades that the volume is today's.
    const Json::Value positionAnswer = Step(6014, Json(LR"({"54": "SHFE", "63": "rb2701", "112": "0",
        "135": "3", "136": "3500", "139": "3500"})"));
    using Parts = std::map<std::wstring, int>;

    Trade(L"T1", L"SHFE", L"rb2701", L"0", L"0", L"2", L"3500");
    newTrade(L"T2", L"0", L"0", L"1");
    account->STEPRequestCallBack(positionAnswer);
    deliver();
    // 3 and not 4: the answer already held T2, so its late push must not add its 1 again. The
    // whole volume sits under "2", as today's.
    EXPECT_EQ(held(), (Parts { { L"2", 3 } }));
    EXPECT_EQ(booked(L"T2"), 1);

    // The same answer again, with no push on its way.
    account->STEPRequestCallBack(positionAnswer);
    EXPECT_EQ(held(), (Parts { { L"2", 3 } }));

    // A full trade-detail answer that holds the trade before its push: the push moves the
    // position and books no second detail.
    newTrade(L"T3", L"0", L"0", L"2");
    account->STEPRequestCallBack(Json(LR"([{"1": "0", "3": "6013"},
        {"65": "OT1", "66": "T1", "54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "113": "2", "114": "3500"},
        {"65": "OT2", "66": "T2", "54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "113": "1", "114": "3500"},
        {"65": "OT3", "66": "T3", "54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "113": "2", "114": "3500"}])"));
    deliver();
    // 3 + 2 = 5. Unlike the position answer above, a trade-detail answer moves no position, so
    // here the push still has to add T3's volume.
    EXPECT_EQ(held(), (Parts { { L"2", 5 } }));
    EXPECT_EQ(booked(L"T3"), 1);

    // A close of all of today's volume leaves nothing.
    newTrade(L"T4", L"1", L"2", L"5");
    deliver();
    EXPECT_EQ(held(), Parts {});

    // Counts the trade messages passed on to listeners by trade number. T2 and T3 must appear
    // although a full answer had them before their pushes came, and none may appear twice.
    std::map<std::wstring, int> told;
    for (const Json::Value& message : stage.centre->Posts(EAccountRawAnswerMsg))
        if (message[L"RawContent"][0u][L"3"] == Json::Value(L"56006")) ++told[message[L"RawContent"][1u][L"66"].asString()];
    EXPECT_EQ(told, (std::map<std::wstring, int> { { L"T1", 1 }, { L"T2", 1 }, { L"T3", 1 }, { L"T4", 1 } }));
}

TEST_F(AccountPositionsTest, AnOpeningTradeOnACloseTodayExchangeMakesATodayPosition)
{
    Trade(L"T1", L"SHFE", L"rb2701", L"1", L"0", L"2", L"3500");
    // "2" marks today's part on SHFE, where the same kind of opening trade on DCE gives "0".
    // Closes with flag "2" look for this part.
    EXPECT_EQ(Position()[L"742"], Json::Value(L"2"));
    EXPECT_EQ(Position()[L"112"], Json::Value(L"1"));
}

// Closes, each after the opens of its case, on a fresh account.
TEST_F(AccountPositionsTest, ClosesReduceOrDestroyThePositionTheyClose)
{
    // One close and what it must leave. The average and cost are read only when total is set, so a
    // destroyed position leaves all three null. An event of "-" stands for a message that reports
    // no change.
    struct Case {
        const wchar_t* name;
        const wchar_t* exchange;
        const wchar_t* closeFlag;
        const wchar_t* closeVolume;
        const wchar_t* total;  // null: destroyed
        const wchar_t* avg;
        const wchar_t* cost;
        const wchar_t* event;
    };
    const Case cases[] = {
        // Opens 4 @ 10 and 4 @ 20; the close takes the first parcel: (8 x 15 - 2 x 10) / 6.
        { L"partial close", L"DCE", L"1", L"2", L"6", L"16.666667", L"1000.000000", L"Reduced" },
        { L"partial close of today", L"SHFE", L"2", L"2", L"6", L"16.666667", L"1000.000000", L"Reduced" },
        { L"whole close", L"DCE", L"1", L"8", nullptr, nullptr, nullptr, L"Destroyed" },
        { L"whole close of today", L"SHFE", L"2", L"8", nullptr, nullptr, nullptr, L"Destroyed" },
        // More than is held: destroyed once, nothing negative left.
        { L"close of more than held", L"DCE", L"1", L"9", nullptr, nullptr, nullptr, L"Destroyed" },
        // "1" on SHFE closes only yesterday's position, which this account does not hold.
        { L"close of earlier volume without any", L"SHFE", L"1", L"2", L"8", L"15.000000", L"1200.000000", L"-" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << WideToUtf8(c.name));
        // Hides the fixture's stage for this round, so the posts counted below belong to this case
        // alone. That is why the events are gathered here by hand: Events() would read the
        // fixture's stage.
        OnlineStage stage;
        Handle<PositionsAccount> fresh { new PositionsAccount };
        fresh->AddAccountID(NewEAccountID());
        // Trade() works on the fixture's account, so the fresh one has to take its place before
        // the first trade.
        account = fresh;
        // Comparing with a std::wstring compares the text; two plain wchar_t pointers would be
        // compared by address. The rising times fix the order in which the first-in-first-out
        // costing takes the trades.
        Trade(L"T1", c.exchange, c.exchange == std::wstring(L"DCE") ? L"m2405" : L"rb2701", L"0", L"0", L"4", L"10",
              L"09:00:01");
        Trade(L"T2", c.exchange, c.exchange == std::wstring(L"DCE") ? L"m2405" : L"rb2701", L"0", L"0", L"4", L"20",
              L"09:00:02");
        Trade(L"T3", c.exchange, c.exchange == std::wstring(L"DCE") ? L"m2405" : L"rb2701", L"1", c.closeFlag,
              c.closeVolume, L"30", L"09:00:03");
        const Json::Value positions = account->Positions();
        std::vector<std::wstring> events;
        for (const Json::Value& post : stage.centre->Posts(EAccountPositionChangedMsg))
            events.push_back(post.isMember(L"VolumeChanged") ? post[L"VolumeChanged"].asString() : L"-");
        // One message for each trade, also for a close that finds nothing to close, so index 2 is
        // the close.
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[2], c.event);
        // The header stays the same in every case, even when the last position has gone and the
        // array is down to the header alone.
        EXPECT_EQ(positions[0u], Json(LR"({"3": "6014", "6": "1", "7": "1"})"));
        if (!c.total) {
            EXPECT_EQ(positions.size(), 1u);
            // A further close of the gone position changes nothing and says so.
            Trade(L"T4", c.exchange, c.exchange == std::wstring(L"DCE") ? L"m2405" : L"rb2701", L"1", c.closeFlag,
                  L"1", L"30", L"09:00:04");
            EXPECT_EQ(account->Positions().size(), 1u);
            const auto posts = stage.centre->Posts(EAccountPositionChangedMsg);
            ASSERT_EQ(posts.size(), 4u);
            EXPECT_FALSE(posts[3].isMember(L"VolumeChanged"));
            // The trade was a sale, direction "1", but the key names the side of the position it
            // was meant to close, "0".
            EXPECT_EQ(posts[3][L"PositionKey"][L"112"], Json::Value(L"0"));
            continue;
        }
        ASSERT_EQ(positions.size(), 2u);
        EXPECT_EQ(positions[1u][L"135"], Json::Value(c.total));
        // No orders are working, so the whole remaining volume is usable.
        EXPECT_EQ(positions[1u][L"137"], Json::Value(c.total));
        EXPECT_EQ(positions[1u][L"136"], Json::Value(c.avg));
        EXPECT_EQ(positions[1u][L"139"], Json::Value(c.avg));
        EXPECT_EQ(positions[1u][L"714"], Json::Value(c.cost));
    }
}

TEST_F(AccountPositionsTest, ACloseOfYesterdaysPositionOnSHFEKeepsItsAverages)
{
    account->Fill(TableKindAccount::Cache::Position, Json(LR"([{"3": "6014", "6": "1", "7": "1"},
        {"54": "SHFE", "63": "rb2701", "112": "0", "742": "1", "135": "5", "145": "0", "137": "5",
         "136": "3500.000000", "139": "3490.000000", "714": "175000.000000", "144": "174500.000000"}])"));
    // Flag "1" takes from the "742" = "1" part. The averages stay and the costs follow the volume:
    // 3 x 3500 x 10 = 105000 and 3 x 3490 x 10 = 104700. The trade's price of 3600 enters neither.
    Trade(L"T1", L"SHFE", L"rb2701", L"1", L"1", L"2", L"3600");
    EXPECT_EQ(Events(), (std::vector<std::wstring> { L"Reduced" }));
    EXPECT_EQ(Position()[L"135"], Json::Value(L"3"));
    EXPECT_EQ(Position()[L"136"], Json::Value(L"3500.000000"));
    EXPECT_EQ(Position()[L"139"], Json::Value(L"3490.000000"));
    EXPECT_EQ(Position()[L"714"], Json::Value(L"105000.000000"));
    EXPECT_EQ(Position()[L"144"], Json::Value(L"104700.000000"));
}

TEST_F(AccountPositionsTest, ACloseThatTodaysTradesCannotExplainLeavesTheAveragesToTheRefresh)
{
    // Held 5 from earlier days at 100; no trade of today explains them.
    account->Fill(TableKindAccount::Cache::Position, Json(LR"([{"3": "6014", "6": "1", "7": "1"},
        {"54": "DCE", "63": "m2405", "112": "0", "135": "5", "136": "100.000000", "139": "100.000000"}])"));
    Trade(L"T1", L"DCE", L"m2405", L"1", L"1", L"2", L"130");
    EXPECT_EQ(Position()[L"135"], Json::Value(L"3"));
    EXPECT_EQ(Position()[L"136"], Json::Value(L"100.000000"));
    // The kept average gives 3 x 100 x 10 = 3000. The first-in-first-out cost of today's trades
    // cannot be used, as today holds a close and no open.
    EXPECT_EQ(Position()[L"714"], Json::Value(L"3000.000000"));
}

TEST_F(AccountPositionsTest, BadFiguresNeverGiveNegativeOrInfiniteCosts)
{
    // "135" that is no number reads as 0; a multiplier of "0" or "abc" counts as 1.
    account->Fill(TableKindAccount::Cache::Position, Json(LR"([{"3": "6014", "6": "1", "7": "1"},
        {"54": "DCE", "63": "zero", "112": "0", "135": "abc", "136": "x"},
        {"54": "DCE", "63": "text", "112": "0", "135": "2", "136": "10"}])"));
    Trade(L"T1", L"DCE", L"zero", L"0", L"0", L"2", L"10");
    Trade(L"T2", L"DCE", L"text", L"0", L"0", L"2", L"20");
    const Json::Value positions = account->Positions();
    EXPECT_EQ(positions[1u][L"135"], Json::Value(L"2"));
    // The held volume counts as 0, so the unreadable average has no weight and the price of 10
    // stands alone. The cost is 2 x 10 x 1 = 20; a multiplier taken as 0 would make it 0.
    EXPECT_EQ(positions[1u][L"136"], Json::Value(L"10.000000"));
    EXPECT_EQ(positions[1u][L"714"], Json::Value(L"20.000000"));
    // (2 x 10 + 2 x 20) / 4 = 15, and 4 x 15 x 1 = 60 for the cost.
    EXPECT_EQ(positions[2u][L"136"], Json::Value(L"15.000000"));
    EXPECT_EQ(positions[2u][L"714"], Json::Value(L"60.000000"));
}

TEST_F(AccountPositionsTest, CodesOverThirtyOneCharactersAreCutAndNeverMatch)
{
    const std::wstring longCode(40, L'x');
    Trade(L"T1", L"DCE", longCode.c_str(), L"0", L"0", L"1", L"10");
    Trade(L"T2", L"DCE", longCode.c_str(), L"0", L"0", L"1", L"10");
    const Json::Value positions = account->Positions();
    // The header and two positions. The stored code is cut to 31 characters while the trade's has
    // 40, so the second trade does not find the first one's position and creates its own.
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[1u][L"63"], Json::Value(std::wstring(31, L'x')));
    EXPECT_EQ(Events(), (std::vector<std::wstring> { L"Created", L"Created" }));
}

TEST_F(AccountPositionsTest, WorkingClosingOrdersFreezeTheirUnfilledVolume)
{
    account->Fill(TableKindAccount::Cache::Position, Json(LR"([{"3": "6014", "6": "2", "7": "2"},
        {"54": "DCE", "63": "m2405", "112": "0", "135": "10", "145": "0", "137": "10"},
        {"54": "SZSE-A", "63": "000001", "112": "0", "135": "300", "145": "0", "137": "300"}])"));
    // A live close of 5 with 2 traded and 1 cancelled, a finished close, and a stock opening
    // order with 100 traded.
    account->SetOrders(Json(LR"([{"3": "6019", "6": "3", "7": "3"},
        {"65": "1", "54": "DCE", "63": "m2405", "112": "1", "117": "1", "156": "1", "130": "5", "113": "2", "158": "1"},
        {"65": "2", "54": "DCE", "63": "m2405", "112": "1", "117": "1", "156": "3", "130": "4", "113": "0"},
        {"65": "3", "54": "SZSE-A", "63": "000001", "112": "0", "117": "0", "156": "3", "130": "100", "113": "100"}])"));
    // The order's direction is "1" but it closes, so it freezes the "0" position: 5 ordered - 2
    // traded - 1 cancelled = 2 frozen, and 10 - 2 = 8 stay usable.
    account->FreezeFor(L"1");
    EXPECT_EQ(Position(1)[L"145"], Json::Value(L"2"));
    EXPECT_EQ(Position(1)[L"137"], Json::Value(L"8"));
    account->FreezeFor(L"3");
    // On a stock exchange the traded volume of an opening order is frozen, even though the order
    // is finished: 100 of 300, leaving 200.
    EXPECT_EQ(Position(2)[L"145"], Json::Value(L"100"));
    EXPECT_EQ(Position(2)[L"137"], Json::Value(L"200"));

    // The whole recount does not subtract the cancelled volume.
    account->RecalcFrozenVolumes();
    // 5 - 2 = 3 here against 2 from the single-order update. The two ways differ as soon as an
    // order has cancelled volume, so do not take them as interchangeable.
    EXPECT_EQ(Position(1)[L"145"], Json::Value(L"3"));
    EXPECT_EQ(Position(1)[L"137"], Json::Value(L"7"));
    EXPECT_EQ(Position(2)[L"145"], Json::Value(L"100"));

    // The same opening order off the stock exchanges freezes nothing.
    account->Fill(TableKindAccount::Cache::Position, Json(LR"([{"3": "6014"},
        {"54": "DCE", "63": "m2405", "112": "0", "135": "10"}])"));
    account->SetOrders(Json(LR"([{"3": "6019"},
        {"65": "3", "54": "DCE", "63": "m2405", "112": "0", "117": "0", "156": "3", "130": "100", "113": "100"}])"));
    account->FreezeFor(L"3");
    // Both ways are run, since each has its own calculation and either could freeze the futures
    // position by mistake.
    account->RecalcFrozenVolumes();
    EXPECT_EQ(Position(1)[L"145"], Json::Value(L"0"));
    EXPECT_EQ(Position(1)[L"137"], Json::Value(L"10"));
}

TEST_F(AccountPositionsTest, AnInsertionAnswerFreezesThroughTheBooks)
{
    account->Fill(TableKindAccount::Cache::Position, Json(LR"([{"3": "6014"},
        {"54": "DCE", "63": "m2405", "112": "0", "135": "10"}])"));
    Json::Value answer = Step(6021, Json(LR"({"65": "9", "54": "DCE", "63": "m2405", "112": "1", "117": "1",
                                              "156": "0", "130": "4", "113": "0"})"));
    answer[0u][L"5"] = L"1";
    // No SetOrders or FreezeFor here: the answer itself must enter the order in the books and
    // freeze its untraded 4 - 0 = 4, leaving 10 - 4 = 6.
    account->STEPRequestCallBack(answer);
    EXPECT_EQ(Position()[L"145"], Json::Value(L"4"));
    EXPECT_EQ(Position()[L"137"], Json::Value(L"6"));
}

TEST(PositionKeys, KeysTurnClosingRecordsOverAndMatchByValue)
{
    // An open/close flag other than "0" turns the direction over, because a closing sale acts on a
    // bought position. A missing flag leaves the direction as it is. A missing contract or a
    // direction such as "7" becomes null in the key, and a record that is no object gives a null
    // key.
    const struct {
        const wchar_t* record;
        const wchar_t* key;
    } cases[] = {
        { LR"({"54": "DCE", "63": "m", "112": "1", "117": "1"})", LR"({"54": "DCE", "63": "m", "112": "0"})" },
        { LR"({"54": "DCE", "63": "m", "112": "0", "117": "2"})", LR"({"54": "DCE", "63": "m", "112": "1"})" },
        { LR"({"54": "DCE", "63": "m", "112": "1", "117": "0"})", LR"({"54": "DCE", "63": "m", "112": "1"})" },
        { LR"({"54": "DCE", "63": "m", "112": "1"})", LR"({"54": "DCE", "63": "m", "112": "1"})" },
        { LR"({"54": "DCE", "112": "7", "117": "1"})", LR"({"54": "DCE", "63": null, "112": null})" },
        { L"[1]", L"null" },
    };
    for (const auto& c : cases) EXPECT_EQ(MakePositionKey(Json(c.record)), Json(c.key)) << WideToUtf8(c.record);

    // The order of members does not matter, and a null member equals a missing one. A member with
    // a value does not match a missing one, so a key without direction is no wildcard.
    EXPECT_TRUE(PositionKeysMatch(Json(LR"({"54": "DCE", "63": "m"})"), Json(LR"({"63": "m", "54": "DCE"})")));
    EXPECT_TRUE(PositionKeysMatch(Json(LR"({"54": "DCE", "63": "m", "112": null})"), Json(LR"({"54": "DCE", "63": "m"})")));
    EXPECT_FALSE(PositionKeysMatch(Json(LR"({"54": "DCE", "63": "m", "112": "0"})"), Json(LR"({"54": "DCE", "63": "m"})")));
    EXPECT_FALSE(PositionKeysMatch(Json(LR"({"54": "DCE", "63": "m"})"), Json(L"null")));
}

TEST(PositionCosts, ParcelsAreConsumedFirstInFirstOut)
{
    OpenParcels parcels;
    // Each parcel is volume, price and amount, oldest first.
    parcels.items = { { 2, 10.0, 20.0 }, { 3, 20.0, 60.0 } };
    std::int32_t volume = 0;
    double amount = 0.0;
    // Takes the 2 @ 10 whole and 2 of the 3 @ 20: 20 + 40 = 60. The return value is the volume
    // that could not be met, 0 here.
    EXPECT_EQ(ConsumeOpenParcels(parcels, 4, volume, amount), 0);
    EXPECT_EQ(volume, 4);
    EXPECT_DOUBLE_EQ(amount, 60.0);
    ASSERT_FALSE(parcels.Empty());
    // The front of the queue is items[head], not items[0]. The split parcel keeps its rest, 1 @
    // 20, with the amount reduced to match.
    EXPECT_EQ(parcels.items[parcels.head].volume, 1);
    EXPECT_DOUBLE_EQ(parcels.items[parcels.head].amount, 20.0);
    // Only 1 is left, so 4 of the 5 stay unmet. The outputs are added to, not overwritten: volume
    // goes from 4 to 5, so a caller must set them to zero before the first call.
    EXPECT_EQ(ConsumeOpenParcels(parcels, 5, volume, amount), 4);
    EXPECT_EQ(volume, 5);
    EXPECT_TRUE(parcels.Empty());
}

TEST(PositionCosts, TodaysCostSkipsWhatEarlierDaysHeld)
{
    // 5 held from earlier days; today opens 2 @ 10, closes 6, opens 3 @ 20: the close takes the
    // 5 earlier ones and 1 of the first parcel.
    Json::Value trades = Json(LR"([{"3": "6013"},
        {"54": "DCE", "63": "m", "112": "0", "117": "0", "113": "3", "114": "20", "46": "3", "66": "c"},
        {"54": "DCE", "63": "m", "112": "0", "117": "0", "113": "2", "114": "10", "46": "1", "66": "a"},
        {"54": "DCE", "63": "m", "112": "1", "117": "1", "113": "6", "114": "15", "46": "2", "66": "b"},
        {"54": "DCE", "63": "n", "112": "0", "117": "0", "113": "9", "114": "10", "46": "1", "66": "d"},
        {"54": "DCE", "63": "m", "112": "1", "117": "0", "113": "9", "114": "10", "46": "1", "66": "e"}])");
    // The trades are given out of time order and must be taken by "46": a, b, c. What remains is 1
    // @ 10 and 3 @ 20, so 10 + 60 = 70, with no multiplier applied. Trade d is another contract
    // and e opens the other side, so neither may count.
    const auto [volume, amount] = TodayPositionCost(trades, L"DCE", L"m", '0', 0, 4);
    EXPECT_EQ(volume, 4);
    EXPECT_DOUBLE_EQ(amount, 70.0);
    // The call writes into the list it is given: trade c gets its amount, 3 x 20 = 60. It is still
    // at index 1, so the list itself was not reordered.
    EXPECT_EQ(trades[1u][L"133"], Json::Value(L"60"));
    // With no trade of the contract the result is zero volume and zero cost, although 4 were asked
    // for.
    EXPECT_EQ(TodayPositionCost(trades, L"DCE", L"x", '0', 0, 4), std::make_pair(0, 0.0));
}

}  // namespace accountpositions_test
