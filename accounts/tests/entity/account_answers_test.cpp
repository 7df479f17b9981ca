// A broker account's position and order answers and its polling without pushes: the split of
// positions on the close-today exchanges, the order answer's watch, timer and subscription, the
// requests of the polling tasks and the market watch's triggers.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../../../quotecom/tests/qsession/fake_base_quote_data.h"
#include "../../../quotecom/tests/support/subscribe_service.h"
#include "../support/JsonPrint.h"
#include "common/AccountMessages.h"
#include "online_account_support.h"
#include "platform/crt.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonConvert.h"

namespace accountanswers_test {

using accounttest::OnlineStage;
using accounttest::TableKindAccount;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

// The market numbers tie three tables together: the contracts handed to the account, the
// instrument records in AnswerQuotes and the expected quote subscriptions. Changing one here
// changes them together, but AU2701 has its own literal number, for which SetUp registers no
// instrument record.
constexpr std::int32_t Shfe = 9001;
constexpr std::int32_t Dce = 9002;

// Instrument records and quote blocks by market.
class AnswerQuotes : public qsessiontest::FakeBaseQuoteData {
public:
    struct Item {
        std::int32_t priceRate { 1 };
        std::int32_t deci { 0 };
        double multiple { 10 };
    };
    // Keyed by market alone, so one entry serves every code of that market. A test that changes
    // the multiple for Shfe changes it for RB2701 and for any other contract asked for there.
    std::map<std::int32_t, Item> items;
    std::map<std::int32_t, Veko::DynItemData> blocks;

    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        std::lock_guard guard(m_lock);
        const auto found = items.find(key.MarketID);
        // A market without an entry gives an empty pointer, not a default record, so callers see
        // an unknown instrument. Market 9005 is such a case after SetUp.
        if (found == items.end()) return {};
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = found->second.priceRate;
        item->Deci = found->second.deci;
        item->ContractMultiple = found->second.multiple;
        return item;
    }
    std::int32_t CopyItemDataByKind(std::int32_t kind, const Veko::STKPTR& key, void* destination,
                                    std::uint32_t length) override
    {
        std::lock_guard guard(m_lock);
        Veko::DynItemData block;
        // Prices are handed out for kind 0 and a market that has a block. Any other request still
        // succeeds, but with a default-constructed block, so a test that forgets to fill blocks
        // gets default prices and no failure.
        if (const auto found = blocks.find(key.MarketID); kind == 0 && found != blocks.end()) block = found->second;
        // The smaller of the two sizes bounds the copy, so a caller with a short buffer gets the
        // front of the block and one with a long buffer keeps its own bytes after it.
        std::memcpy(destination, &block, std::min<std::size_t>(length, sizeof block));
        return 1;
    }

private:
    std::mutex m_lock;
};

class CountingSubscribeSvc : public quotetest::RecordingSubscribeSvc {
public:
    void RefreshSubscriptions(const Json::Value& options) override
    {
        // The guard is the base class's lock. Tests read the list by its length: one entry stands
        // for one refresh of the subscriptions, with the options it was asked with.
        std::lock_guard guard(lock);
        refreshes.push_back(options);
    }
    std::vector<Json::Value> refreshes;
};

std::vector<TableKindAccount::Contract> AnswerContracts()
{
    // Member "244" is the contract multiplier the position costs use: 4 lots at 3500 with "244" of
    // 5 give 70000. It is separate from the multiple in AnswerQuotes, which is 10 by default and
    // enters the average price of a tick. The third contract has a multiplier of 0 on purpose, for
    // the bad-figure cases.
    return { { L"SHFE", L"RB2701", Shfe, Json(LR"({"54": "SHFE", "63": "rb2701", "244": "5"})") },
             { L"DCE", L"M2701", Dce, Json(LR"({"54": "DCE", "63": "m2701", "244": "5"})") },
             { L"SHFE", L"AU2701", 9005, Json(LR"({"54": "SHFE", "63": "au2701", "244": "0"})") } };
}

class AnswersAccount : public TableKindAccount {
public:
    AnswersAccount() : TableKindAccount(AnswerContracts()) {}
    // The subscriber was given this account as its owner, so it is let go while the derived
    // account still exists.
    ~AnswersAccount() override { ReleaseQuoteSubscriber(); }

    // A subscriber that is the account's own, not registered anywhere.
    void AttachSubscriber()
    {
        Handle<MyQuoteSubscriber> subscriber(new MyQuoteSubscriber);
        // The owner is set before the subscriber is stored under subscriberLock, so whoever takes
        // that lock to read quoteSubscriber finds one that already has its owner.
        subscriber->SetOwner(this);
        Veko::Matrix::CAutoLock guard(subscriberLock);
        quoteSubscriber = subscriber;
    }
    // Requests end here: they are noted and a null value is returned. Nothing is answered by
    // itself, so a test plays the server by passing its own answers to STEPRequestCallBack.
    Json::Value RefreshData(const Json::Value& type, const Json::Value& parameters, const Json::Value&) override
    {
        std::lock_guard guard(m_sentLock);
        sent.push_back({ type, parameters });
        return {};
    }
    struct Sent {
        Json::Value function;
        Json::Value request;
    };
    // Filters the noted requests down to function 6020, the order changes, and returns copies in
    // sending order. Later requests do not alter a list a test already holds.
    std::vector<Sent> Sent6020()
    {
        std::lock_guard guard(m_sentLock);
        std::vector<Sent> found;
        for (const Sent& s : sent)
            if (s.function == Json::Value(6020)) found.push_back(s);
        return found;
    }
    // Tests clear this list directly before the step they examine, so that requests caused by
    // their preparation are not counted.
    std::vector<Sent> sent;

    // Takes a pointer to the member so that one function can read different caches under
    // accountLock. The value is returned as a copy, which lets a test compare it with a later
    // state of the account.
    Json::Value Cache(Json::Value BaseEntityAccount::*cache)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return this->*cache;
    }
    // The member is named through AnswersAccount because C++ lets a derived class form a pointer
    // to a protected base member only in that way.
    Json::Value Positions() { return Cache(&AnswersAccount::positionCache); }
    Json::Value Orders() { return Cache(&AnswersAccount::orderCache); }
    // Copies just the order numbers out of the watch. A set makes comparisons independent of the
    // order in which the orders were added.
    std::set<std::wstring> Watched()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        std::set<std::wstring> numbers;
        for (const auto& [number, entry] : workingOrderWatch) numbers.insert(number);
        return numbers;
    }
    Json::Value AutoCheckTimer()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return autoCheckTimerId;
    }
    std::wstring Cursor()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return queryCursor;
    }
    void SetCursor(const std::wstring& cursor)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        queryCursor = cursor;
    }
    void SetOrders(const Json::Value& orders)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        orderCache = orders;
        // The buffer is derived from orderCache and must be rebuilt after the cache is replaced,
        // under the same lock. This path does not go through an answer, so it starts no watch,
        // timer or subscription, and tests use it to fill the books without those effects.
        RebuildOrderBuffer();
    }
    void StartTradeDetailTask() { StartTimedTask(&BaseEntityAccount::CheckNewTradeDetails, 500); }
    // Reports whether the trade-detail check has been asked for. It is false as well when the task
    // was never started, so a test must call StartTradeDetailTask first or its negative
    // expectations prove nothing.
    bool TradeDetailCheckDue()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        for (const TimedTask& task : timedTasks)
            if (task.task == &BaseEntityAccount::CheckNewTradeDetails) return task.due;
        return false;
    }
    void ClearDue()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        // Clears the mark on every timed task, not just the trade-detail check, so that a mark
        // seen afterwards comes from the step under test.
        for (TimedTask& task : timedTasks) task.due = false;
    }
    std::size_t RecheckCount()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return recheckSet.size();
    }

private:
    std::mutex m_sentLock;
};

class AccountAnswersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        account->AddAccountID(id);
        // The empty braces give the defaults of Item: price rate 1, no decimals and a multiple of
        // 10. Both the quote data and the subscription service are on the stage before any answer
        // arrives.
        quotes->items[Shfe] = {};
        quotes->items[Dce] = {};
        stage.Add(quotes);
        stage.Add(subscriptions);
        account->AttachSubscriber();
    }
    // Builds an answer as an array whose element 0 is the header with the function number in "3";
    // the records start at index 1. An answer without records still has size 1, which is why the
    // tests expect one more element than records.
    static Json::Value Answer(int function, const std::vector<Json::Value>& records)
    {
        Json::Value answer(Json::arrayValue);
        answer.append(Json(LR"({"1": "0"})"));
        answer[0u][L"3"] = std::to_wstring(function);
        for (const Json::Value& record : records) answer.append(record);
        return answer;
    }
    // An opening trade of today on SHFE rb2701.
    static Json::Value TodayOpen(int number, const wchar_t* direction, int volume, int price)
    {
        Json::Value trade(Json::objectValue);
        trade[L"66"] = L"T" + std::to_wstring(number);
        trade[L"65"] = L"O" + std::to_wstring(number);
        trade[L"54"] = L"SHFE";
        trade[L"63"] = L"rb2701";
        trade[L"112"] = direction;
        trade[L"117"] = L"0";
        trade[L"113"] = std::to_wstring(volume);
        trade[L"114"] = std::to_wstring(price);
        // The number is appended as a single digit of the minutes, so it should stay between 1 and
        // 9: 2 gives 09:02, while 10 would give 09:010.
        trade[L"46"] = L"09:0" + std::to_wstring(number);
        return trade;
    }
    void TradeDetails(const std::vector<Json::Value>& trades)
    {
        // Function 6013 is the full trade-detail answer: it replaces the details booked before.
        // Passing an empty list therefore wipes them, which the tests use to return to no trades
        // of today.
        Json::Value answer = Answer(6013, trades);
        account->STEPRequestCallBack(answer);
    }
    std::vector<Json::Value> PositionPosts() { return stage.centre->Posts(EAccountPositionChangedMsg); }

    // C++ destroys members in reverse order, so the account handle goes first and the stage last.
    // Keep the stage on top, or the account could outlive the services it was using.
    OnlineStage stage;
    Handle<AnswerQuotes> quotes { new AnswerQuotes };
    Handle<CountingSubscribeSvc> subscriptions { new CountingSubscribeSvc };
    Handle<AnswersAccount> account { new AnswersAccount };
    const Json::Value id { NewEAccountID() };
};

// No member of any record reads as a number that is not finite.
void ExpectNoBadDecimals(const Json::Value& cache)
{
    for (const Json::Value& record : cache) {
        if (!record.isObject()) continue;
        for (const std::wstring& name : record.getMemberNames()) {
            // Numbers reach the records as text, so a bad division shows as the letters nan or inf
            // inside a string. The search covers any string member, so test data must not contain
            // these letters in names or codes.
            if (!record[name].isString()) continue;
            const std::wstring text = record[name].asString();
            EXPECT_EQ(text.find(L"nan"), std::wstring::npos) << name;
            EXPECT_EQ(text.find(L"inf"), std::wstring::npos) << name;
        }
    }
}

std::int64_t VolumeSum(const Json::Value& positions)
{
    std::int64_t sum = 0;
    // Starts at 1 to pass over the header. An empty array and a header alone both give 0, and text
    // that is no number counts as 0.
    for (Json::ArrayIndex i = 1; i < positions.size(); ++i) sum += _wtoi(positions[i][L"135"].asString().c_str());
    return sum;
}

TEST_F(AccountAnswersTest, PositionsOfCloseTodayExchangesSplitIntoEarlierAndTodaysParts)
{
    // In the split case the broker holds 10 at 3490, together 34900. Today's 4 at 3500 take 14000,
    // which leaves 20900 for 6 earlier lots: 3483.3 each, and 20900 by the multiplier 5 is 104500.
    // With all 4 lots of today, (3500 + 3 * 3520) / 4 is 3515. With 6 traded but 4 held, today's
    // part is cut to 4, so its cost is 4 * 3500 * 5, or 70000.
    const struct {
        const char* name;
        const wchar_t* exchange;
        const wchar_t* contract;
        const wchar_t* volume;
        std::vector<Json::Value> trades;
        // "742", "135", "136", "714" of each record, in order.
        std::vector<std::vector<std::wstring>> records;
    } cases[] = {
        { "split", L"SHFE", L"rb2701", L"10", { TodayOpen(1, L"0", 4, 3500) },
          { { L"1", L"6", L"3483.3", L"104500.0" }, { L"2", L"4", L"3500.0", L"70000.0" } } },
        { "another exchange", L"DCE", L"m2701", L"10", { TodayOpen(1, L"0", 4, 3500) },
          { { L"0", L"10", L"3490", L"" } } },
        { "all today", L"SHFE", L"rb2701", L"4", { TodayOpen(1, L"0", 1, 3500), TodayOpen(2, L"0", 3, 3520) },
          { { L"2", L"4", L"3515.0", L"70300.0" } } },
        { "all earlier", L"SHFE", L"rb2701", L"10", {}, { { L"1", L"10", L"3490.0", L"174500.0" } } },
        { "short trades stay apart", L"SHFE", L"rb2701", L"10", { TodayOpen(1, L"1", 4, 3500) },
          { { L"1", L"10", L"3490.0", L"174500.0" } } },
        // Details ahead of the broker: the parts still add up to what it holds.
        { "more today than held", L"SHFE", L"rb2701", L"4", { TodayOpen(1, L"0", 6, 3500) },
          { { L"2", L"4", L"3500.0", L"70000.0" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The details go in first because a position answer is split against the trades booked by
        // then. The call also removes the trades of the previous case, since the account is shared
        // by the whole loop.
        TradeDetails(c.trades);
        Json::Value position(Json::objectValue);
        position[L"54"] = c.exchange;
        position[L"63"] = c.contract;
        position[L"112"] = L"0";
        position[L"135"] = c.volume;
        position[L"136"] = L"3490";
        position[L"139"] = L"3490";
        position[L"152"] = L"1000";
        account->STEPRequestCallBack(Answer(6014, { position }));

        const Json::Value positions = account->Positions();
        // An assertion that ends the test, as the loop below indexes one record for each expected
        // one. The extra element is the header, whose "6" must carry the new record count after a
        // split, not the broker's.
        ASSERT_EQ(positions.size(), c.records.size() + 1);
        EXPECT_EQ(positions[0u][L"6"], Json::Value(std::to_wstring(c.records.size())));
        EXPECT_EQ(VolumeSum(positions), _wtoi(c.volume));
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            const Json::Value& r = positions[Json::ArrayIndex(i + 1)];
            EXPECT_EQ(r[L"742"].asString(), c.records[i][0]);
            EXPECT_EQ(r[L"135"].asString(), c.records[i][1]);
            // The broker's record does not send "137"; the account has to supply it for each part,
            // equal to that part's own volume.
            EXPECT_EQ(r[L"137"].asString(), c.records[i][1]);
            EXPECT_EQ(r[L"136"].asString(), c.records[i][2]);
            // An empty figure in the table means that the amount is not checked for that record.
            if (!c.records[i][3].empty()) {
                EXPECT_EQ(r[L"714"].asString(), c.records[i][3]);
            }
        }
        ExpectNoBadDecimals(positions);
    }
    // The history record of the split: 20900 / 6 with the margin's share and the position cost.
    TradeDetails({ TodayOpen(1, L"0", 4, 3500) });
    account->STEPRequestCallBack(Answer(6014, { Json(LR"({"54": "SHFE", "63": "rb2701", "112": "0", "135": "10",
        "136": "3490", "139": "3490", "152": "1000"})") }));
    const Json::Value split = account->Positions();
    // The margin of 1000 is shared by volume: 6 of 10 lots get 600 and 4 of 10 get 400. The parts
    // must add up to the broker's figure.
    EXPECT_EQ(split[1u][L"152"], Json::Value(L"600.0"));
    EXPECT_EQ(split[2u][L"152"], Json::Value(L"400.0"));
    EXPECT_EQ(split[1u][L"144"], Json::Value(L"104500.0"));
    // Today's part takes its cost price from today's trades, not the 3490 the broker reported for
    // the whole position.
    EXPECT_EQ(split[2u][L"139"], Json::Value(L"3500.0"));
}

TEST_F(AccountAnswersTest, TodaysPartFollowsTheTradeDetailsAcrossRefreshesAndPushes)
{
    // Sends the same position of 10 lots again and returns how much of it is counted as today's,
    // or 0 if no record has "742" of 2. Because the broker's figures never change here, any
    // difference in the result comes from the trade details alone. The sum is checked on each
    // call.
    const auto todayVolume = [&] {
        account->STEPRequestCallBack(Answer(6014, { Json(LR"({"54": "SHFE", "63": "rb2701", "112": "0", "135": "10",
            "136": "3490", "139": "3490"})") }));
        const Json::Value positions = account->Positions();
        EXPECT_EQ(VolumeSum(positions), 10);
        for (Json::ArrayIndex i = 1; i < positions.size(); ++i)
            if (positions[i][L"742"] == Json::Value(L"2")) return _wtoi(positions[i][L"135"].asString().c_str());
        return 0;
    };
    TradeDetails({ TodayOpen(1, L"0", 4, 3500) });
    EXPECT_EQ(todayVolume(), 4);
    // A refresh of as many records, of another contract: the old record is read no more.
    Json::Value other = TodayOpen(1, L"0", 4, 3500);
    // The copy keeps trade number T1 and order number O1, so just the exchange and the contract
    // tell it from the rb2701 trade. A lookup that trusted the number or the place in the list
    // would still find 4 lots here.
    other[L"54"] = L"DCE";
    other[L"63"] = L"m2701";
    TradeDetails({ other });
    EXPECT_EQ(todayVolume(), 0);
    // The same records in another order: each is found where it now stands.
    TradeDetails({ TodayOpen(1, L"0", 4, 3500), other });
    EXPECT_EQ(todayVolume(), 4);
    TradeDetails({ other, TodayOpen(1, L"0", 4, 3500) });
    EXPECT_EQ(todayVolume(), 4);
    // Leaves just the m2701 trade in the books, so the 3 lots expected next can come from nothing
    // but the pushed trade.
    TradeDetails({ other });
    // A pushed trade counts once, however often it comes, and once more after a refresh that
    // reports it again.
    Json::Value push = Answer(56006, { TodayOpen(2, L"0", 3, 3500) });
    account->STEPRequestCallBack(push);
    EXPECT_EQ(todayVolume(), 3);
    account->STEPRequestCallBack(Answer(56006, { TodayOpen(2, L"0", 3, 3500) }));
    EXPECT_EQ(todayVolume(), 3);
    // The refresh now contains the trade that had been pushed. Counting both sources would give 6
    // instead of 3.
    TradeDetails({ other, TodayOpen(2, L"0", 3, 3500) });
    EXPECT_EQ(todayVolume(), 3);
    TradeDetails({});
    EXPECT_EQ(todayVolume(), 0);
}

// The costing keeps what it read of each trade detail until the details are replaced: every
// step changes a record the previous answer read, and the next answer must cost the new one.
TEST_F(AccountAnswersTest, TodaysCostFollowsTradeDetailsChangedOrReplacedWhereTheOldOnesStood)
{
    // A sell with "117" of 2 closes lots opened today. It lowers today's volume and leaves the
    // average open price: 2 lots at 3550 less 1 closed at 3560 are 1 lot at 3550.
    const auto close = [](int number, int volume, int price) {
        Json::Value trade = TodayOpen(number, L"1", volume, price);
        trade[L"117"] = L"2";
        return trade;
    };
    enum class Step { Refresh, Push, Steal };
    // The steps build on one another and cannot be reordered. Two lots at 3550 and one at 3520
    // average 10620 / 3, or 3540. The push adds 3 at 3510, so 21150 / 6 is 3525, and the same push
    // again changes nothing. The refresh then reports that trade at 3530, and 21210 / 6 is 3535.
    const struct {
        const char* name;
        Step step;
        std::vector<Json::Value> trades;
        int todayVolume;
        const wchar_t* todayPrice;
    } steps[] = {
        { "first refresh", Step::Refresh, { TodayOpen(1, L"0", 4, 3500) }, 4, L"3500.0" },
        { "the same trade at another price", Step::Refresh, { TodayOpen(1, L"0", 4, 3600) }, 4, L"3600.0" },
        { "another trade in its place", Step::Refresh, { TodayOpen(2, L"0", 2, 3550) }, 2, L"3550.0" },
        { "a close after it", Step::Refresh, { TodayOpen(2, L"0", 2, 3550), close(3, 1, 3560) }, 1, L"3550.0" },
        { "an open where the close stood", Step::Refresh, { TodayOpen(2, L"0", 2, 3550), TodayOpen(3, L"0", 1, 3520) },
          3, L"3540.0" },
        { "a push after the answer", Step::Push, { TodayOpen(4, L"0", 3, 3510) }, 6, L"3525.0" },
        { "the push again", Step::Push, { TodayOpen(4, L"0", 3, 3510) }, 6, L"3525.0" },
        { "the pushed trade refreshed at another price", Step::Refresh,
          { TodayOpen(2, L"0", 2, 3550), TodayOpen(3, L"0", 1, 3520), TodayOpen(4, L"0", 3, 3530) }, 6, L"3535.0" },
        { "the books taken away", Step::Steal, {}, 0, L"" },
        { "a refresh after it", Step::Refresh, { TodayOpen(1, L"0", 4, 3500) }, 4, L"3500.0" },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.step == Step::Refresh) TradeDetails(s.trades);
        if (s.step == Step::Push) account->STEPRequestCallBack(Answer(56006, s.trades));
        // This takes the booked details out of the account. The next position answer must then put
        // all 10 lots in the earlier part, without using figures kept from the details that are
        // gone.
        if (s.step == Step::Steal) account->Invoke(Json::Value(L"StealData"), Json::Value(), Json::Value());
        account->STEPRequestCallBack(Answer(6014, { Json(LR"({"54": "SHFE", "63": "rb2701", "112": "0", "135": "10",
            "136": "3490", "139": "3490"})") }));
        const Json::Value positions = account->Positions();
        EXPECT_EQ(VolumeSum(positions), 10);
        Json::Value today;
        for (Json::ArrayIndex i = 1; i < positions.size(); ++i)
            if (positions[i][L"742"] == Json::Value(L"2")) today = positions[i];
        // If there is no record of today, the value is still null and get returns its default, so
        // the volume reads as 0. The price is compared just when such a part is expected.
        EXPECT_EQ(_wtoi(today.get(L"135", Json::Value(L"0")).asString().c_str()), s.todayVolume);
        if (s.todayVolume > 0) { EXPECT_EQ(today[L"136"], Json::Value(s.todayPrice)); }
        // Each record the answer read carries its own amount.
        const Json::Value details = account->GetTradeDetails(Json::Value(), Json::Value());
        // The amount in "133" is volume by price without the contract multiplier: 4 lots at 3500
        // give 14000. Index 0 is the header, so an account without details runs no comparison.
        for (Json::ArrayIndex i = 1; i < details.size(); ++i)
            EXPECT_EQ(details[i][L"133"], Json::Value(std::to_wstring(_wtoi(details[i][L"113"].asString().c_str()) *
                                                                        _wtoi(details[i][L"114"].asString().c_str()))))
                << details[i][L"66"].asString();
    }
}

TEST_F(AccountAnswersTest, APositionAnswerEndsWithOneMessageAndSubscribesThePositionsInstruments)
{
    account->STEPRequestCallBack(Answer(6014, { Json(LR"({"54": "SHFE", "63": "rb2701", "112": "0", "135": "2"})"),
                                                Json(LR"({"54": "DCE", "63": "m2701", "112": "1", "135": "3"})") }));
    const std::vector<Json::Value> posts = PositionPosts();
    // Two records arrive but one message is posted, and it carries the account number alone.
    // Listeners have to fetch the positions themselves.
    ASSERT_EQ(posts.size(), 1u);
    Json::Value expected(Json::objectValue);
    expected[L"AccountID"] = account->GetAccountID();
    EXPECT_EQ(posts[0], expected);
    const std::set<Veko::STKPTR> stocks = account->GetQuoteSubscriber()->GetStocks();
    // The records spell the contracts in lower case, while the subscription holds the codes of the
    // contract table. This shows that the instrument is looked up and not built from the record's
    // text.
    EXPECT_EQ(stocks, (std::set<Veko::STKPTR> { Veko::STKPTR(Shfe, L"RB2701"), Veko::STKPTR(Dce, L"M2701") }));
    EXPECT_EQ(subscriptions->refreshes.size(), 1u);
    EXPECT_TRUE(subscriptions->refreshes[0].isNull());

    // The answer replaces the positions whole.
    account->STEPRequestCallBack(Answer(6014, {}));
    // With the quote data present, an answer without records leaves the header in the cache and
    // still posts a message, so listeners learn that the positions are gone.
    EXPECT_EQ(account->Positions().size(), 1u);
    EXPECT_EQ(PositionPosts().size(), 2u);
    EXPECT_TRUE(account->GetQuoteSubscriber()->GetStocks().empty());
}

TEST_F(AccountAnswersTest, BadPositionFiguresNeverGiveRecordsOfNoNumber)
{
    // Volumes that are zero, negative or not numeric drop the record. A record with a missing
    // exchange or contract, or one that is no object at all, is kept and must merely hold no bad
    // number.
    const struct {
        const char* name;
        const wchar_t* record;
        std::size_t records;
    } cases[] = {
        { "volume 0", LR"({"54": "SHFE", "63": "rb2701", "112": "0", "135": "0", "152": "10"})", 0 },
        { "volume text", LR"({"54": "SHFE", "63": "rb2701", "112": "0", "135": "abc", "152": "10"})", 0 },
        { "negative volume", LR"({"54": "SHFE", "63": "rb2701", "112": "0", "135": "-3", "152": "10"})", 0 },
        { "no exchange", LR"({"63": "rb2701", "112": "0", "135": "3"})", 1 },
        { "no contract", LR"({"54": "SHFE", "112": "0", "135": "3"})", 1 },
        { "multiplier 0", LR"({"54": "SHFE", "63": "au2701", "112": "0", "135": "3", "136": "400"})", 1 },
        { "no object", LR"("text")", 1 },
    };
    // Gives rb2701 trades of today, so the bad volumes are tested with a today's part to split off
    // and not just with an empty book.
    TradeDetails({ TodayOpen(1, L"0", 2, 3500) });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account->STEPRequestCallBack(Answer(6014, { Json(c.record) }));
        const Json::Value positions = account->Positions();
        ASSERT_EQ(positions.size(), c.records + 1);
        ExpectNoBadDecimals(positions);
    }
    // A multiplier of 0 counts as 1: costs are the prices by the volume.
    account->STEPRequestCallBack(Answer(6014, { Json(LR"({"54": "SHFE", "63": "au2701", "112": "0", "135": "3",
        "136": "400"})") }));
    // 3 lots at 400 with the multiplier taken as 1 give 1200.00. Multiplying by the 0 from the
    // contract table would give no cost at all.
    EXPECT_EQ(account->Positions()[1u][L"714"], Json::Value(L"1200.00"));
}

TEST_F(AccountAnswersTest, APositionAnswerWithoutTheQuoteDataLeavesNoPositions)
{
    stage.Remove(quotes);
    account->STEPRequestCallBack(Answer(6014, { Json(LR"({"54": "DCE", "63": "m2701", "112": "0", "135": "2"})") }));
    // The cache is an empty array without even a header, unlike the result of an answer without
    // records. No message is posted either.
    EXPECT_EQ(account->Positions(), Json::Value(Json::arrayValue));
    EXPECT_TRUE(PositionPosts().empty());
}

Json::Value WorkingOrder(int number, const wchar_t* status, const wchar_t* cursor = nullptr)
{
    Json::Value order(Json::objectValue);
    order[L"65"] = std::to_wstring(number);
    order[L"54"] = L"SHFE";
    order[L"63"] = L"rb2701";
    order[L"112"] = L"0";
    order[L"40"] = L"2";
    order[L"129"] = L"3500";
    order[L"130"] = L"1";
    order[L"156"] = status;
    // Without a cursor the member is absent, not blank. The polling tests rely on this to have
    // orders that cannot serve as a starting point.
    if (cursor) order[L"7011"] = cursor;
    return order;
}

TEST_F(AccountAnswersTest, OrderAnswersKeepTheWatchTheTimerAndTheSubscriptionOnlyWithoutPushes)
{
    // The server still pushes at this stage, so the orders are booked, header included, but
    // nothing is watched, timed or subscribed.
    account->STEPRequestCallBack(Answer(6019, { WorkingOrder(1, L"3"), WorkingOrder(2, L"1") }));
    EXPECT_EQ(account->Orders().size(), 3u);
    EXPECT_TRUE(account->Watched().empty());
    EXPECT_TRUE(account->AutoCheckTimer().isNull());
    EXPECT_TRUE(subscriptions->refreshes.empty());

    account->ServerHasNoPush = true;
    // The interval is set before the answer because the answer creates the timer with it, both as
    // first delay and as period. Of the two orders, status 1 is still working and is watched;
    // status 3 is not.
    account->AutoCheckInterval = 7000;
    account->STEPRequestCallBack(Answer(6019, { WorkingOrder(1, L"3"), WorkingOrder(2, L"1") }));
    EXPECT_EQ(account->Watched(), (std::set<std::wstring> { L"2" }));
    const Json::Value timer = account->AutoCheckTimer();
    ASSERT_TRUE(timer.isString());
    EXPECT_EQ(stage.time->OptionsOf(timer.asString()), Json(LR"({"DueTime": 7000, "Period": 7000})"));
    EXPECT_TRUE(stage.time->Armed(timer.asString()));
    EXPECT_EQ(account->GetQuoteSubscriber()->GetStocks(), (std::set<Veko::STKPTR> { Veko::STKPTR(Shfe, L"RB2701") }));
    EXPECT_EQ(subscriptions->refreshes.size(), 1u);

    // One timer for the account's life; the order that ended leaves the watch.
    account->STEPRequestCallBack(Answer(6019, { WorkingOrder(1, L"3"), WorkingOrder(2, L"5") }));
    // The second answer must find the timer made by the first and keep it; a new one for each
    // answer would multiply the checks. With the last working order ended, its instrument leaves
    // the subscription too.
    EXPECT_EQ(account->AutoCheckTimer(), timer);
    EXPECT_TRUE(account->Watched().empty());
    EXPECT_TRUE(account->GetQuoteSubscriber()->GetStocks().empty());
}

// Without pushes an order is offered to the watch when a push or a polled change brings it into the
// books or changes it there, and its instrument joins the quote subscription then: else the watch
// of an order placed after the last full order answer never saw a quote.
TEST_F(AccountAnswersTest, OrdersEnteringOrChangingInTheBooksAreWatchedWithTheirQuotes)
{
    account->ServerHasNoPush = true;
    // The orders are put in the books directly, so the watch is still empty and what appears in it
    // afterwards is the work of the pushes.
    account->SetOrders(Answer(6019, { WorkingOrder(1, L"0"), WorkingOrder(2, L"0") }));
    EXPECT_TRUE(account->Watched().empty());
    account->STEPRequestCallBack(Answer(56005, { WorkingOrder(1, L"1") }));
    EXPECT_EQ(account->Watched(), (std::set<std::wstring> { L"1" }));
    EXPECT_EQ(account->GetQuoteSubscriber()->GetStocks(), (std::set<Veko::STKPTR> { Veko::STKPTR(Shfe, L"RB2701") }));
    EXPECT_EQ(subscriptions->refreshes.size(), 1u);
    // More orders of a watched instrument leave the subscription as it is; ended ones are not watched.
    account->STEPRequestCallBack(Answer(56005, { WorkingOrder(2, L"1") }));
    account->STEPRequestCallBack(Answer(56005, { WorkingOrder(3, L"0") }));
    account->STEPRequestCallBack(Answer(56005, { WorkingOrder(4, L"5") }));
    EXPECT_EQ(account->Watched(), (std::set<std::wstring> { L"1", L"2", L"3" }));
    // The orders share one instrument, so the count stays at 1. A refresh for each order would
    // repeat the subscription without changing it.
    EXPECT_EQ(subscriptions->refreshes.size(), 1u);

    // With pushes nothing is watched or subscribed.
    account->ServerHasNoPush = false;
    account->STEPRequestCallBack(Answer(56005, { WorkingOrder(7, L"0") }));
    EXPECT_EQ(account->Watched().count(L"7"), 0u);
    EXPECT_EQ(subscriptions->refreshes.size(), 1u);
}

TEST_F(AccountAnswersTest, OrderAnswersFillOpenCloseUnderCompatibilityAndEmptyTheRecheckSet)
{
    account->StepCompatibility = true;
    account->SetOrders(Answer(6019, { WorkingOrder(1, L"1"), WorkingOrder(2, L"1") }));
    // The marked order shows that a full answer empties the recheck set: once the whole book is
    // new, there is nothing left to read again.
    account->MarkOrderForRecheck(L"2");
    EXPECT_EQ(account->RecheckCount(), 1u);
    Json::Value sell = WorkingOrder(2, L"1");
    sell[L"112"] = L"1";
    account->STEPRequestCallBack(Answer(6019, { WorkingOrder(1, L"1"), sell }));
    const Json::Value orders = account->Orders();
    // The records carry no "117", so it is filled from the direction: the buy with "112" of 0
    // becomes 0 and the sell with 1 becomes 1.
    EXPECT_EQ(orders[1u][L"117"], Json::Value(L"0"));
    EXPECT_EQ(orders[2u][L"117"], Json::Value(L"1"));
    EXPECT_EQ(account->RecheckCount(), 0u);

    // Records without the cursor member, and a change answer with the header alone.
    account->STEPRequestCallBack(Answer(6020, {}));
    EXPECT_EQ(account->Orders(), orders);
    std::size_t pushes = 0;
    for (const auto& post : stage.centre->Sequence())
        if (post.msgId == EAccountRawPushMsg || post.msgId == EAccountRawPushMsg2) ++pushes;
    EXPECT_EQ(pushes, 0u);
    // A change answer of one changed order comes back as its push.
    Json::Value changed = WorkingOrder(1, L"5");
    // The booked record had this member filled in by the account. Sending the same value leaves
    // the status as the one member of the record that was changed.
    changed[L"117"] = L"0";
    account->STEPRequestCallBack(Answer(6020, { changed }));
    pushes = 0;
    for (const auto& post : stage.centre->Sequence())
        if (post.msgId == EAccountRawPushMsg || post.msgId == EAccountRawPushMsg2) ++pushes;
    // Sequence is read from the beginning again, so the count covers the whole test. It was 0
    // before the change answer, so the single push belongs to that answer.
    EXPECT_EQ(pushes, 1u);
}

TEST_F(AccountAnswersTest, ExistingOrdersAreReadAgainInRangesOfTheRecheckSet)
{
    const struct {
        const char* name;
        // A range starts from the cursor of the order before its first one. Orders 3 and 5 are
        // read as one range of 3 after C2, order 4 included, while 30 and 31 are too far away and
        // get their own after C29. A run of 250 is cut into 200 and 50, the second part starting
        // after C200.
        std::vector<int> positions;
        // "7011" and "7014" of each request.
        std::vector<std::pair<std::wstring, std::wstring>> requests;
    } cases[] = {
        { "gap", { 3, 5, 30, 31 }, { { L"C2", L"3" }, { L"C29", L"2" } } },
        { "long run", [] {
              std::vector<int> run;
              for (int i = 1; i <= 250; ++i) run.push_back(i);
              return run;
          }(),
          { { L"", L"200" }, { L"C200", L"50" } } },
        { "nothing", {}, {} },
    };
    std::vector<Json::Value> orders;
    // Order number, place in the book and cursor carry the same number i, so the expected cursors
    // can be read straight from the marked numbers.
    for (int i = 1; i <= 260; ++i) orders.push_back(WorkingOrder(i, L"1", (L"C" + std::to_wstring(i)).c_str()));
    account->SetOrders(Answer(6019, orders));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account->sent.clear();
        for (const int position : c.positions) account->MarkOrderForRecheck(std::to_wstring(position));
        account->CheckExistingOrders();
        const auto sent = account->Sent6020();
        ASSERT_EQ(sent.size(), c.requests.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            ASSERT_EQ(sent[i].request.size(), 2u);
            EXPECT_TRUE(sent[i].request[0u].isNull());
            EXPECT_EQ(sent[i].request[1u][L"7011"].asString(), c.requests[i].first);
            EXPECT_EQ(sent[i].request[1u][L"7014"].asString(), c.requests[i].second);
        }
        // The check takes the marks with it. If they stayed, the next case would send the ranges
        // of this one again.
        EXPECT_EQ(account->RecheckCount(), 0u);
    }
    // An order the book does not know, and the header, are never marked.
    account->MarkOrderForRecheck(L"999");
    account->MarkOrderForRecheck(L"");
    EXPECT_EQ(account->RecheckCount(), 0u);
}

// The polling goes on after a full trade-detail answer and never reports its trades: the orders
// of the trades it brings first are read again, so an order answer older than them does not stay.
TEST_F(AccountAnswersTest, AFullTradeAnswerHasTheOrdersOfItsNewTradesReadAgain)
{
    const auto trade = [](int number, const wchar_t* order) {
        Json::Value record = TodayOpen(number, L"0", 1, 3500);
        // The order number is replaced so that it matches an order in the books. The default of
        // TodayOpen has a leading letter and would match none of them.
        record[L"65"] = order;
        return record;
    };
    account->SetOrders(Answer(6019, { WorkingOrder(1, L"1", L"C1"), WorkingOrder(2, L"1", L"C2"), WorkingOrder(3, L"1", L"C3") }));
    account->ServerHasNoPush = true;
    // This answer makes trade 1 known. Requests it may cause are dropped by the clear that
    // follows, so the next answer is judged by trade 2 alone.
    account->STEPRequestCallBack(Answer(6013, { trade(1, L"1") }));
    account->sent.clear();
    // Trade 1 was known; trade 2 of order 3 is new.
    account->STEPRequestCallBack(Answer(6013, { trade(1, L"1"), trade(2, L"3") }));
    auto sent = account->Sent6020();
    ASSERT_EQ(sent.size(), 1u);
    // Order 3 stands third, so reading it alone starts after C2 with a count of 1. Order 1 is left
    // out because its trade was already booked.
    EXPECT_EQ(sent[0].request[1u], Json(LR"({"7011": "C2", "7014": "1"})"));
    // Nothing new, nothing read; nor with pushes.
    account->sent.clear();
    account->STEPRequestCallBack(Answer(6013, { trade(1, L"1"), trade(2, L"3") }));
    account->ServerHasNoPush = false;
    // Trade 3 is new and its order is in the books, so it is the mode with pushes, not the lack of
    // news, that keeps the request from being sent.
    account->STEPRequestCallBack(Answer(6013, { trade(1, L"1"), trade(2, L"3"), trade(3, L"2") }));
    EXPECT_TRUE(account->Sent6020().empty());
}

TEST_F(AccountAnswersTest, PollingAsksFromTheCursorsItHas)
{
    account->BatchQueryCountT = 50;
    account->BatchQueryCountO = 60;
    account->CheckNewTradeDetails();
    account->SetCursor(L"K7");
    account->CheckNewTradeDetails();
    account->CheckNewOrders();
    // The third order has no cursor, so the next request must go back to A2, the last one that
    // exists, and not start again from the beginning.
    account->SetOrders(Answer(6019, { WorkingOrder(1, L"1", L"A1"), WorkingOrder(2, L"1", L"A2"), WorkingOrder(3, L"1") }));
    account->CheckNewOrders();
    ASSERT_EQ(account->sent.size(), 4u);
    EXPECT_EQ(account->sent[0].function, Json::Value(6016));
    // The whole parameter object is compared, so an account without a cursor must leave "7011" out
    // and not send it blank.
    EXPECT_EQ(account->sent[0].request[1u], Json(LR"({"7012": "1", "7014": "50"})"));
    EXPECT_EQ(account->sent[1].request[1u], Json(LR"({"7011": "K7", "7012": "1", "7014": "50"})"));
    EXPECT_EQ(account->sent[2].function, Json::Value(6020));
    EXPECT_EQ(account->sent[2].request[1u], Json(LR"({"7014": "60"})"));
    EXPECT_EQ(account->sent[3].request[1u], Json(LR"({"7011": "A2", "7014": "60"})"));
}

TEST_F(AccountAnswersTest, QuotesOfAWatchedOrderTriggerTheTradeDetailCheck)
{
    // A watched buy fires at or below its limit, a sell at or above it. The latest price is tried,
    // then the average of the tick's trades, and with emulated pushes also the best ask or bid,
    // provided the tick brought no trades. A turnover of 70020 over 2 lots is 3501, just above a
    // buy limit of 3500.
    struct Case {
        const char* name;
        bool emulated;
        const wchar_t* direction;
        const wchar_t* limit;
        std::int32_t market;
        std::int32_t now;
        double tickVolume;
        double tickTurnover;
        std::int32_t bid;
        std::int32_t ask;
        double multiple;
        bool fires;
    };
    // Multiplier 10 and price rate 1: a turnover of 70000 over 2 lots averages 3500.
    const Case cases[] = {
        { "latest at the limit", true, L"0", L"3500", Shfe, 3500, 0, 0, 0, 9999, 10, true },
        { "latest above", true, L"0", L"3500", Shfe, 3501, 0, 0, 0, 9999, 10, false },
        { "average at the limit", true, L"0", L"3500", Shfe, 3501, 2, 70000, 0, 0, 10, true },
        { "average above", true, L"0", L"3500", Shfe, 3501, 2, 70020, 0, 0, 10, false },
        { "ask at the limit", true, L"0", L"3500", Shfe, 3501, 0, 0, 0, 3500, 10, true },
        { "ask not read with trades", true, L"0", L"3500", Shfe, 3501, 2, 70020, 0, 3500, 10, false },
        { "ask not read for ticks", false, L"0", L"3500", Shfe, 3501, 0, 0, 0, 3500, 10, false },
        { "sell bid at the limit", true, L"1", L"3500", Shfe, 3499, 0, 0, 3500, 0, 10, true },
        { "sell latest below", true, L"1", L"3500", Shfe, 3499, 0, 0, 3499, 0, 10, false },
        { "limit 0", true, L"1", L"0", Shfe, 1, 0, 0, 1, 1, 10, true },
        { "no multiplier", true, L"0", L"3500", Shfe, 3501, 2, 70000, 0, 0, 0, false },
        { "another market", true, L"0", L"0", Dce, 3500, 0, 0, 0, 0, 10, false },
    };
    account->ServerHasNoPush = true;
    // The task must exist before any quote arrives, as the result is read from its due mark.
    account->StartTradeDetailTask();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account->EmuPushOnTestAcount = c.emulated;
        // Set before the order answer and the quote, so whichever of them reads the instrument
        // sees this case's value. With 0 there is no usable average, and the latest price of 3501
        // has to decide.
        quotes->items[Shfe].multiple = c.multiple;
        Json::Value order = WorkingOrder(1, L"1");
        order[L"112"] = c.direction;
        order[L"129"] = c.limit;
        account->STEPRequestCallBack(Answer(6019, { order }));
        ASSERT_EQ(account->Watched().size(), 1u);
        // The other market's code is the same; the subscriber wants it too.
        account->GetQuoteSubscriber()->AddStock(Veko::STKPTR(Dce, L"RB2701"));
        Veko::DynItemData block;
        block.Now = c.now;
        block.TickAmountChange = c.tickVolume;
        block.TickTurnover = c.tickTurnover;
        block.Levels[0].BidPrice = c.bid;
        block.Levels[0].AskPrice = c.ask;
        // The push names the instrument and carries flags, but no prices. The account reads those
        // from the quote data, so the block must be in place before OnQuoteData is called.
        quotes->blocks[c.market] = block;
        // Cleared after the order answer and directly before the quote, so a mark left by the
        // previous case or the answer cannot pass for a trigger.
        account->ClearDue();
        Veko::QuotePush push;
        // The code is in lower case although RB2701 is subscribed, so the cases that fire also
        // show that the spelling does not matter.
        push.Stock = Veko::STKPTR(c.market, L"rb2701");
        push.IsNewQuote = c.emulated;
        push.IsNewTick = !c.emulated;
        account->OnQuoteData(push);
        EXPECT_EQ(account->TradeDetailCheckDue(), c.fires);

        // The other flag never counts.
        account->ClearDue();
        push.IsNewQuote = !c.emulated;
        push.IsNewTick = c.emulated;
        // The same prices are sent again with the flags exchanged. Emulated accounts react to new
        // quotes and the others to new ticks, so this one must have no effect.
        account->OnQuoteData(push);
        EXPECT_FALSE(account->TradeDetailCheckDue());
    }
    // An order that ends by a push leaves the watch and triggers no more.
    account->EmuPushOnTestAcount = true;
    account->STEPRequestCallBack(Answer(6019, { WorkingOrder(7, L"1") }));
    Veko::QuotePush watched;
    watched.Stock = Veko::STKPTR(Shfe, L"RB2701");
    watched.IsNewQuote = true;
    quotes->blocks[Shfe].Now = 3500;
    account->ClearDue();
    account->OnQuoteData(watched);
    EXPECT_TRUE(account->TradeDetailCheckDue());
    account->STEPRequestCallBack(Answer(56005, { WorkingOrder(7, L"5") }));
    EXPECT_TRUE(account->Watched().empty());
    // The instrument is put back by hand, so the subscriber still wants the quote. What stops the
    // trigger is then the missing watch entry and not the missing subscription.
    account->GetQuoteSubscriber()->AddStock(watched.Stock);
    account->ClearDue();
    account->OnQuoteData(watched);
    EXPECT_FALSE(account->TradeDetailCheckDue());

    // An instrument the subscriber does not want, and an unknown one.
    account->ClearDue();
    Veko::QuotePush unknown;
    unknown.Stock = Veko::STKPTR(4242, L"XX");
    unknown.IsNewQuote = true;
    account->EmuPushOnTestAcount = true;
    account->OnQuoteData(unknown);
    EXPECT_FALSE(account->TradeDetailCheckDue());
}

TEST_F(AccountAnswersTest, NewTradeAnswersMoveTheCursorOnlyForwardAndBookATradeOnce)
{
    // Plays both halves of the round trip: the answer makes the account post pushes, and the loop
    // hands them back. It replays the whole sequence, including pushes of earlier calls, so each
    // call also repeats old trades that must not be booked again.
    const auto newTrades = [&](int number, const wchar_t* cursor) {
        Json::Value trade = TodayOpen(number, L"0", 1, 3500);
        if (cursor) trade[L"7011"] = cursor;
        account->STEPRequestCallBack(Answer(6016, { trade }));
        // Its trades come back as pushes, as the centre would hand them over.
        for (const auto& post : stage.centre->Sequence())
            if (post.msgId == EAccountRawPushMsg || post.msgId == EAccountRawPushMsg2)
                account->OnVekoNotify(post.msgId, post.payload, Json::Value());
    };
    // The cursors are padded to the same width, so they sort alike as text and as numbers.
    // Unpadded, 12 would come before 5 as text.
    newTrades(1, L"0000000005");
    EXPECT_EQ(account->Cursor(), L"0000000005");
    // Late, twice, and without a cursor: the cursor stays and the trades count once.
    newTrades(1, L"0000000003");
    EXPECT_EQ(account->Cursor(), L"0000000005");
    newTrades(1, L"0000000005");
    newTrades(1, nullptr);
    EXPECT_EQ(account->Cursor(), L"0000000005");
    newTrades(2, L"0000000012");
    EXPECT_EQ(account->Cursor(), L"0000000012");
    const Json::Value trades = account->Cached(TableKindAccount::Cache::TradeDetail);
    // The header and trades 1 and 2. Trade 1 was answered four times and its pushes replayed more
    // often still, yet it is in the books once.
    EXPECT_EQ(trades.size(), 3u) << testing::PrintToString(trades);
    // The next poll asks from where the answers left it.
    account->sent.clear();
    account->CheckNewTradeDetails();
    ASSERT_EQ(account->sent.size(), 1u);
    EXPECT_EQ(account->sent[0].request[1u][L"7011"], Json::Value(L"0000000012"));
}

}  // namespace accountanswers_test
