// A broker account's books through its answer dispatch: the insertion and cancellation answers,
// the order push's filter, trade pushes and duplicates, the open-trade notice, the synthetic
// pushes made from queries, and the business-log lines with the trade engine's active account.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TradeStandIn.h"
#include "common/AccountMessages.h"
#include "online_account_support.h"
#include "sdk/codec/sha256.h"
#include "sdk/util/JsonConvert.h"

namespace accountbooks_test {

using accounttest::OnlineAccount;
using accounttest::LogLine;
using accounttest::OnlineStage;
using namespace Veko::Account;
using Veko::Utility::Handle;

// Answers and pushes go through a broker account, and the tests then read back its order and trade
// books, the messages posted to a recording centre and the business-log lines. An answer is an
// array of a header and records; most are built by Step and handed to the account through
// Dispatch, while tests that need the verdict or the edited push call OnOrderPush or OnTradePush
// themselves. State adds up within a test, so the order of the steps matters and message counts
// are often compared with an earlier reading.
Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

// Opens the account's books, buffers and timed tasks to the tests. Every accessor takes
// accountLock itself, so a test calls them without holding it. The two setters keep the lock over
// both the assignment and the rebuild, so no other thread that takes it can see a cache and a
// buffer that disagree.
class BooksAccount : public OnlineAccount {
public:
    // Counts the buffer's entries, not the rows of the cached answer. GetOrders also returns the
    // header, so one booked order gives 1 here and a size of 2 there.
    std::size_t OrderBookSize()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return orderBuffer.Count();
    }
    std::size_t TradeBookSize()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return tradeBuffer.Count();
    }
    // A task that was never started also reads as not due. SetUp starts the four tasks the tests
    // ask about, so a false there means that the task is waiting and has not been marked.
    bool Due(TaskRoutine task)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        for (const TimedTask& entry : timedTasks)
            if (entry.task == task) return entry.due;
        return false;
    }
    // As an order answer leaves the books.
    void SetOrders(const Json::Value& answer)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        orderCache = answer;
        // The buffer is rebuilt from the cache, so the assignment has to come first; the other way
        // round, lookups by order number would still answer from the previous orders.
        RebuildOrderBuffer();
    }
    void SetTrades(const Json::Value& answer)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        tradeDetailCache = answer;
        RebuildTradeBuffer();
    }
    // Gives the record held under an order number. The result of the lookup is not examined:
    // record starts as a null value, and the caller gets whatever FindOrderEntry left in it.
    Json::Value Order(const std::wstring& number)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        OrderEntry entry;
        Json::Value record;
        FindOrderEntry(number, entry, &record);
        return record;
    }
};

class AccountBooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage.Add(engine);
        // The business-log lines carry this active account as their record. It has to be in place
        // before the first dispatch of a test that compares those records.
        engine->SetActiveAccount(Json(LR"({"Account": "active"})"));
        account->AddAccountID(id);
        // The tasks are started by hand because no login answer is dispatched in these tests. No
        // timer tick is delivered either, so a task that an answer marks due stays due until the
        // end of the test.
        account->StartTimedTask(&BaseEntityAccount::QueryFundTask, 2000);
        account->StartTimedTask(&BaseEntityAccount::BackgroundRefreshTask, 5000);
        account->StartTimedTask(&BaseEntityAccount::CheckNewOrders, 500);
        account->StartTimedTask(&BaseEntityAccount::CheckNewTradeDetails, 500);
    }
    // A push or answer of `function` with the header members given and one record.
    static Json::Value Step(int function, const wchar_t* record, const wchar_t* header = L"{}")
    {
        Json::Value head = Json(header);
        // The function number is written last and as text, so it replaces a "3" in the given
        // header. Step(6021, {"65": "7"}, {"1": "0"}) gives [{"1": "0", "3": "6021"}, {"65":
        // "7"}]. The record may be any JSON, also a bare number or null, which the tests with
        // malformed input use.
        head[L"3"] = std::to_wstring(function);
        Json::Value answer(Json::arrayValue);
        answer.append(head);
        answer.append(Json(record));
        return answer;
    }
    std::size_t Posts(std::uint32_t msgId) { return stage.centre->Posts(msgId).size(); }
    // Keeps the order in which the lines were logged. Callers read the first with at(0), which
    // throws when there is none, so an absent line fails the test instead of reading past the end.
    std::vector<LogLine> LinesOf(std::int32_t code)
    {
        std::vector<LogLine> lines;
        for (const LogLine& line : stage.log->Lines())
            if (line.code == code) lines.push_back(line);
        return lines;
    }
    void Dispatch(const Json::Value& answer) { account->STEPRequestCallBack(answer); }

    // Declared first, so it is built before the engine and the account and destroyed after them.
    // Both can therefore rely on the stage's services during their whole life.
    OnlineStage stage;
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<BooksAccount> account { new BooksAccount };
    const Json::Value id { NewEAccountID() };
};

TEST_F(AccountBooksTest, AnInsertionAnswerFilesANewOrderOnceWithItsRequestNumber)
{
    Dispatch(Step(6021, LR"({"65": "7", "63": "rb", "130": "3", "156": "0"})", LR"({"1": "0", "5": "12"})"));
    const Json::Value orders = account->GetOrders(Json::Value(), Json(L"{}"));
    // The book was empty, so filing the order also creates the header, with its "6" and "7" at the
    // one record held. The request number "5" moves from the answer's header into the order's
    // record.
    EXPECT_EQ(orders, Json(LR"([{"3": "6019", "6": "1", "7": "1"},
                                {"65": "7", "63": "rb", "130": "3", "156": "0", "5": "12"}])"));
    EXPECT_EQ(account->OrderBookSize(), 1u);
    EXPECT_TRUE(account->Due(&BaseEntityAccount::QueryFundTask));
    // ServerHasNoPush is clear: no new-order check.
    EXPECT_FALSE(account->Due(&BaseEntityAccount::CheckNewOrders));

    // The same order again, and an answer without request number: nothing more is filed.
    Dispatch(Step(6021, LR"({"65": "7", "63": "rb"})", LR"({"1": "0", "5": "13"})"));
    Dispatch(Step(6021, LR"({"65": "8"})", LR"({"1": "0"})"));
    // Here the record is a bare number instead of an object. It has a valid request number, so the
    // record's shape alone is what keeps it out of the book.
    Dispatch(Step(6021, L"5", LR"({"1": "0", "5": "14"})"));
    EXPECT_EQ(account->GetOrders(Json::Value(), Json(L"{}")), orders);
    EXPECT_EQ(account->OrderBookSize(), 1u);
    const std::vector<std::array<int, 3>> pair { { 10, 0, 7 }, { 10, 0, 8 } };
    std::vector<std::array<int, 3>> expected;
    // Four insertion answers were dispatched, and each leaves the same two nodes, including the
    // three that file nothing. The expected list is the pair repeated four times, eight entries in
    // all.
    for (int i = 0; i < 4; ++i) expected.insert(expected.end(), pair.begin(), pair.end());
    EXPECT_EQ(stage.log->Nodes(), expected);
}

TEST_F(AccountBooksTest, WithoutServerPushesTheAnswersOfInsertionAndCancellationScheduleTheChecks)
{
    account->ApplyOptions(Json(LR"({"ServerHasNoPush": true})"));
    // The refused answers, with "-1" in the header, come before the accepted ones on purpose. A
    // due mark is not cleared here, so an accepted answer first would leave the tasks due and the
    // checks for false could not hold.
    Dispatch(Step(6021, LR"({"65": "7"})", LR"({"1": "-1", "5": "12"})"));
    Dispatch(Step(6022, LR"({"65": "7"})", LR"({"1": "-1", "5": "13"})"));
    // A refused request still files its order, but checks nothing.
    EXPECT_EQ(account->OrderBookSize(), 1u);
    EXPECT_FALSE(account->Due(&BaseEntityAccount::CheckNewOrders));
    EXPECT_FALSE(account->Due(&BaseEntityAccount::CheckNewTradeDetails));

    Dispatch(Step(6021, LR"({"65": "8"})", LR"({"1": "0", "5": "14"})"));
    Dispatch(Step(6022, LR"({"65": "8"})", LR"({"1": "0", "5": "15"})"));
    EXPECT_TRUE(account->Due(&BaseEntityAccount::CheckNewOrders));
    EXPECT_TRUE(account->Due(&BaseEntityAccount::CheckNewTradeDetails));
}

TEST_F(AccountBooksTest, AContractAnswerReplacesTheContractsOnlyWhenItHasRecords)
{
    Dispatch(Step(6018, LR"({"63": "rb"})", LR"({"1": "0"})"));
    EXPECT_EQ(account->GetContracts(Json::Value(), Json::Value()).size(), 2u);
    Json::Value bare(Json::arrayValue);
    // Built by hand because Step always appends a record. An answer with nothing after its header
    // leaves the cached contracts alone, so index 1 still holds the record of the first answer.
    bare.append(Json(LR"({"1": "0", "3": "6018"})"));
    Dispatch(bare);
    EXPECT_EQ(account->GetContracts(Json::Value(), Json::Value())[1u], Json(LR"({"63": "rb"})"));
}

TEST_F(AccountBooksTest, AnOrderThatWouldMoveBackIsRejectedAndBroadcastOnlyWithoutFiltering)
{
    Dispatch(Step(56005, LR"({"65": "7", "130": "3", "113": "3", "156": "3"})"));
    ASSERT_EQ(account->Order(L"7")[L"156"], Json::Value(L"3"));
    // The push that files the order has already posted messages, so the later checks compare with
    // these readings instead of with fixed numbers.
    const std::size_t updated = Posts(EAccountDataUpdatedMsg), broadcast = Posts(EAccountRawAnswerMsg);

    Dispatch(Step(56005, LR"({"65": "7", "130": "3", "113": "3", "156": "1"})"));
    EXPECT_EQ(Posts(EAccountDataUpdatedMsg), updated + 1);
    EXPECT_EQ(Posts(EAccountRawAnswerMsg), broadcast + 1);
    EXPECT_EQ(account->Order(L"7")[L"156"], Json::Value(L"3"));

    account->ApplyOptions(Json(LR"({"AllowFilterPush": true})"));
    // The same stale push as before, now with filtering allowed. Both counts stay at one above the
    // first reading, which is the post of the unfiltered round, so this push reached nobody. The
    // cached status is "3" in both rounds.
    Dispatch(Step(56005, LR"({"65": "7", "130": "3", "113": "3", "156": "1"})"));
    EXPECT_EQ(Posts(EAccountDataUpdatedMsg), updated + 1);
    EXPECT_EQ(Posts(EAccountRawAnswerMsg), broadcast + 1);
    EXPECT_EQ(account->Order(L"7")[L"156"], Json::Value(L"3"));
}

TEST_F(AccountBooksTest, KnownOrdersAreRejectedIgnoredOrAcceptedByTheirVolumesAndStatus)
{
    // The result is what OnOrderPush returns, and statusAfter is the "156" in the book afterwards.
    // True means the push goes on to the broadcast, which with filtering off includes a rejected
    // one: known "2" against pushed "1" at equal volume returns true but leaves "2". An identical
    // push returns false. With "113" going from 1 to 2 the push is accepted.
    struct Case {
        const wchar_t* known;
        const wchar_t* push;
        bool result;
        const wchar_t* statusAfter;
    } cases[] = {
        { LR"({"113": "2", "158": "0", "156": "2"})", LR"({"113": "1", "156": "2"})", true, L"2" },
        { LR"({"113": "0", "158": "1", "156": "1"})", LR"({"113": "0", "158": "0", "156": "1"})", true, L"1" },
        { LR"({"156": "1"})", LR"({"156": "0"})", true, L"1" },
        { LR"({"113": "1", "156": "2"})", LR"({"113": "1", "156": "1"})", true, L"2" },
        { LR"({"113": "1", "156": "5"})", LR"({"113": "1", "156": "6"})", true, L"5" },
        { LR"({"113": "1", "156": "2"})", LR"({"113": "1", "156": "2"})", false, L"2" },
        { LR"({"113": "1", "156": "2"})", LR"({"113": "2", "156": "2"})", true, L"2" },
        { LR"({"113": "1", "156": "2"})", LR"({"113": "1", "158": "2", "156": "5"})", true, L"5" },
        { LR"({"156": "0"})", LR"({"156": "1"})", true, L"1" },
    };
    for (const Case& c : cases) {
        Json::Value known = Json(c.known);
        known[L"65"] = L"7";
        // This field is in the known record but in none of the pushes. Finding it afterwards shows
        // that the book's record was merged or left alone, not replaced by the shorter push.
        known[L"54"] = L"SHFE";
        Json::Value orders(Json::arrayValue);
        orders.append(Json(LR"({"3": "6019", "6": "1", "7": "1"})"));
        orders.append(known);
        // Replaces the whole book on each round, so no case sees the outcome of the one before.
        account->SetOrders(orders);
        Json::Value push = Step(56005, c.push);
        // The table leaves out the order number, so the same one is written into both records
        // here. Without it the push would not meet the known order.
        push[1u][L"65"] = L"7";
        SCOPED_TRACE(std::wstring(c.known) + L" -> " + c.push);
        EXPECT_EQ(account->OnOrderPush(push), c.result);
        const Json::Value after = account->Order(L"7");
        EXPECT_EQ(after[L"156"], Json::Value(c.statusAfter));
        // An accepted push merges into the known record and broadcasts all of it.
        EXPECT_EQ(after[L"54"], Json::Value(L"SHFE"));
        EXPECT_EQ(account->OrderBookSize(), 1u);
    }
}

TEST_F(AccountBooksTest, TheSameOrderPushTwiceIsSwallowedTheSecondTime)
{
    Json::Value push = Step(56005, LR"({"65": "7", "130": "3", "113": "1", "156": "2"})");
    // The copy is taken before the first call because OnOrderPush edits the push it is given.
    // Sending the edited one again would not be the same push.
    Json::Value again = push;
    EXPECT_TRUE(account->OnOrderPush(push));
    // Filtering is off here, and the repeat is still swallowed. This differs from a push that
    // would move the order back, which is broadcast as long as filtering is off.
    EXPECT_FALSE(account->OnOrderPush(again));
    EXPECT_EQ(account->GetOrders(Json::Value(), Json(L"{}")).size(), 2u);
}

TEST_F(AccountBooksTest, UnknownOrdersEnterTheBooksUnlessPassedThrough)
{
    Json::Value through = Step(56005, LR"({"65": "9", "156": "0"})", LR"({"1": "0", "PassThrough": true})");
    EXPECT_TRUE(account->OnOrderPush(through));
    // The flag is taken out of the header in place, so the push that goes on to be broadcast no
    // longer carries it. The order stays out of the book, yet the fund query is marked due.
    EXPECT_FALSE(through[0u].isMember(L"PassThrough"));
    EXPECT_EQ(account->OrderBookSize(), 0u);
    EXPECT_TRUE(account->Due(&BaseEntityAccount::QueryFundTask));

    // A PassThrough that is no boolean is no pass-through.
    Json::Value odd = Step(56005, LR"({"65": "9", "156": "0"})", LR"({"1": "0", "PassThrough": "yes"})");
    // Order 9 is still unknown at this point because the passed-through push was not filed. This
    // push therefore enters it as a first order, which gives a book of one and an answer of two
    // rows.
    EXPECT_TRUE(account->OnOrderPush(odd));
    EXPECT_EQ(account->OrderBookSize(), 1u);
    EXPECT_EQ(account->GetOrders(Json::Value(), Json(L"{}")).size(), 2u);
}

TEST_F(AccountBooksTest, StepCompatibilityFillsOpenOrCloseFromTheDirection)
{
    account->ApplyOptions(Json(LR"({"StepCompatibility": true})"));
    // Four starting points for "117": absent, empty, already given, and absent with no direction
    // to derive it from. The first two take the value of "112", giving "0" and "1"; the given "2"
    // is kept although "112" is "1"; the last stays without the member.
    Dispatch(Step(56005, LR"({"65": "1", "112": "0"})"));
    Dispatch(Step(56005, LR"({"65": "2", "112": "1", "117": ""})"));
    Dispatch(Step(56005, LR"({"65": "3", "112": "1", "117": "2"})"));
    Dispatch(Step(56005, LR"({"65": "4"})"));
    EXPECT_EQ(account->Order(L"1")[L"117"], Json::Value(L"0"));
    EXPECT_EQ(account->Order(L"2")[L"117"], Json::Value(L"1"));
    EXPECT_EQ(account->Order(L"3")[L"117"], Json::Value(L"2"));
    EXPECT_FALSE(account->Order(L"4").isMember(L"117"));
}

TEST_F(AccountBooksTest, AKnownOrderCarriesItsRequestNumberIntoTheBroadcast)
{
    Dispatch(Step(6021, LR"({"65": "7", "130": "3", "156": "0"})", LR"({"1": "0", "5": "12"})"));
    Json::Value push = Step(56005, LR"({"65": "7", "113": "1", "156": "2"})");
    ASSERT_TRUE(account->OnOrderPush(push));
    EXPECT_EQ(push[0u][L"5"], Json::Value(L"12"));
    // The push held only "65", "113" and "156". "130" and the request number "5" come from the
    // booked order, while the pushed "156" replaces the booked "0". The header receives the
    // request number as well.
    EXPECT_EQ(push[1u], Json(LR"({"65": "7", "130": "3", "113": "1", "156": "2", "5": "12"})"));
    Json::Value trade = Step(56006, LR"({"65": "7", "66": "T1", "113": "1", "114": "10"})");
    ASSERT_TRUE(account->OnTradePush(trade));
    EXPECT_EQ(trade[0u][L"5"], Json::Value(L"12"));
}

TEST_F(AccountBooksTest, TradesAreBookedOnceAndTheOtherDirectionIsANewTrade)
{
    Dispatch(Step(56005, LR"({"65": "7", "63": "rb", "112": "0", "130": "5", "156": "0"})"));
    // The trade names neither contract nor direction, so both come from order 7. Its own volume of
    // 2 at a price of 10 gives the amount "20" in "133".
    Json::Value first = Step(56006, LR"({"65": "7", "66": "T1", "113": "2", "114": "10"})");
    ASSERT_TRUE(account->OnTradePush(first));
    // The trade is booked over the order's fields, with its amount.
    EXPECT_EQ(first[1u][L"63"], Json::Value(L"rb"));
    EXPECT_EQ(first[1u][L"133"], Json::Value(L"20"));
    EXPECT_EQ(first[1u][L"113"], Json::Value(L"2"));

    Json::Value repeated = Step(56006, LR"({"65": "7", "66": "T1", "113": "2", "114": "10"})");
    EXPECT_TRUE(account->OnTradePush(repeated));
    account->ApplyOptions(Json(LR"({"AllowFilterPush": true})"));
    // The same trade is passed on with filtering off and held back with it on. Neither changes the
    // book, which still has one trade.
    EXPECT_FALSE(account->OnTradePush(repeated));
    EXPECT_EQ(account->TradeBookSize(), 1u);

    // Order and trade number equal those of the first trade, but this one brings its own "112" of
    // "1" where the first took "0" from the order. Direction is part of what makes a trade the
    // same, so a second entry is booked and the header counts go to "2".
    Json::Value opposite = Step(56006, LR"({"65": "7", "66": "T1", "112": "1", "113": "2", "114": "10"})");
    EXPECT_TRUE(account->OnTradePush(opposite));
    EXPECT_EQ(account->TradeBookSize(), 2u);
    const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
    ASSERT_EQ(trades.size(), 3u);
    EXPECT_EQ(trades[0u], Json(LR"({"3": "6013", "6": "2", "7": "2"})"));
    // The order's record is not changed by its trades.
    EXPECT_EQ(account->Order(L"7")[L"113"], Json::Value());
}

TEST_F(AccountBooksTest, ATradeOfAnUnknownOrderIsBookedFromItsOwnFields)
{
    Dispatch(Step(56006, LR"({"65": "99", "66": "T5", "113": "3", "114": "4.5", "54": ""})"));
    const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
    ASSERT_EQ(trades.size(), 2u);
    // The amount is 3 times 4.5, so "13.5". The empty "54" of the push is not in the booked
    // record.
    EXPECT_EQ(trades[1u], Json(LR"({"65": "99", "66": "T5", "113": "3", "114": "4.5", "133": "13.5"})"));
    // A trade of an unknown order creates no order. The order cache stays null and does not even
    // get a header.
    EXPECT_EQ(account->GetOrders(Json::Value(), Json(L"{}")), Json::Value());
    EXPECT_EQ(Posts(EAccountDataUpdatedMsg), 1u);
}

TEST_F(AccountBooksTest, BadPushesAreRefusedWithoutBroadcast)
{
    Json::Value headerOnly(Json::arrayValue);
    headerOnly.append(Json(LR"({"3": "56005"})"));
    // In turn: no record at all, no trade number, a trade number that is not text, a record that
    // is text, an order number that is not text, and no order number. Going through Dispatch shows
    // that the whole path copes with them without throwing.
    const Json::Value bad[] = {
        headerOnly,
        Step(56006, LR"({"65": "7", "113": "1"})"),
        Step(56006, LR"({"65": "7", "66": 5})"),
        Step(56005, L"\"text\""),
        Step(56005, LR"({"65": 7})"),
        Step(56005, LR"({"156": "0"})"),
    };
    for (const Json::Value& push : bad) Dispatch(push);
    EXPECT_EQ(Posts(EAccountDataUpdatedMsg), 0u);
    EXPECT_EQ(account->OrderBookSize(), 0u);
    EXPECT_EQ(account->TradeBookSize(), 0u);
}

TEST_F(AccountBooksTest, ABookOfTenThousandOrdersSurvivesMalformedRecords)
{
    Json::Value orders(Json::arrayValue);
    orders.append(Json(LR"({"3": "6019", "6": "10000", "7": "10000"})"));
    for (int i = 0; i < 10000; ++i) {
        Json::Value record(Json::objectValue);
        record[L"65"] = std::to_wstring(i);
        record[L"156"] = L"3";
        record[L"113"] = L"1";
        orders.append(record);
    }
    account->SetOrders(orders);
    // Each shape is sent both as a push and as an insertion answer with a valid request number,
    // since both can file an order. The last one holds the number 12 while the book has an order
    // "12" as text; it must neither match that order nor add a new one.
    for (const wchar_t* record : { L"5", L"null", L"[1, 2]", LR"({"65": ["1"]})", LR"({"65": 12})" }) {
        Dispatch(Step(56005, record));
        Dispatch(Step(6021, record, LR"({"1": "0", "5": "1"})"));
    }
    Dispatch(Step(56005, LR"({"65": ""})"));
    EXPECT_EQ(account->OrderBookSize(), 10000u);
    // Compares all 10000 records and the header, so a malformed record that altered an existing
    // order would show here even with the count unchanged.
    EXPECT_EQ(account->GetOrders(Json::Value(), Json(L"{}")), orders);
    EXPECT_EQ(account->Order(L"9999")[L"156"], Json::Value(L"3"));
}

TEST_F(AccountBooksTest, OrderEmulationPushesNewAndChangedOrdersButNoneThatAreFinal)
{
    account->SetOrders(Json(LR"([{"3": "6019"},
        {"65": "1", "113": "1", "156": "2"}, {"65": "2", "113": "1", "156": "2"},
        {"65": "3", "156": "3"}, {"65": "4", "156": "e"}, {"65": "5", "158": "0", "156": "1"}])"));
    const Json::Value before = account->GetOrders(Json::Value(), Json(L"{}"));
    // Order 1 is unchanged, and orders 3 and 4 are already final in the book, so none of them is
    // pushed. Order 2 goes from 1 to 2 in "113", order 5 from 0 to 1 in "158", and order 6 is not
    // in the book, which leaves 2, 5 and 6.
    account->EmulateOrderPushes(Json(LR"([{"3": "6019"},
        {"65": "1", "113": "1", "156": "2"}, {"65": "2", "113": "2", "156": "2"},
        {"65": "3", "156": "1"}, {"65": "4", "156": "1"}, {"65": "5", "158": "1", "156": "1"},
        {"65": "6", "156": "0"}])"), true);
    const auto pushes = stage.centre->Posts(EAccountRawPushMsg);
    std::vector<std::wstring> numbers;
    for (const Json::Value& message : pushes) {
        EXPECT_EQ(message[L"EAccountID"], id);
        EXPECT_EQ(message[L"RawData"][0u], Json(LR"({"1": "0", "3": "56005", "6": "1", "7": "1", "PassThrough": true})"));
        numbers.push_back(message[L"RawData"][1u][L"65"].asString());
    }
    EXPECT_EQ(numbers, (std::vector<std::wstring> { L"2", L"5", L"6" }));

    // Fed back as the account receives them, they are broadcast but change no cache.
    for (const Json::Value& message : pushes) account->OnVekoNotify(EAccountRawPushMsg, message, Json::Value());
    EXPECT_EQ(account->GetOrders(Json::Value(), Json(L"{}")), before);
    EXPECT_EQ(Posts(EAccountRawAnswerMsg), 3u);
}

TEST_F(AccountBooksTest, TradeEmulationsPushUnknownTradesAndNewTradesFromTheCursor)
{
    account->SetTrades(Json(LR"([{"3": "6013"}, {"65": "1", "66": "T1"}])"));
    account->EmulateTradePushes(Json(LR"([{"3": "6013"}, {"65": "1", "66": "T1"}, {"65": "1", "66": "T2"}])"));
    // Here the choice rests on "7013" and not on the book: N1 with "0" and N3 without the member
    // are pushed, N2 with "1" is not. Their headers lack the pass-through flag, so the account
    // books them when they come back.
    account->EmulateNewTradePushes(Json(LR"([{"3": "6016"}, {"66": "N1", "7013": "0"}, {"66": "N2", "7013": "1"},
                                             {"66": "N3"}])"));
    const auto pushes = stage.centre->Posts(EAccountRawPushMsg);
    ASSERT_EQ(pushes.size(), 3u);
    EXPECT_EQ(pushes[0][L"RawData"], Json(LR"([{"1": "0", "3": "56006", "6": "1", "7": "1", "PassThrough": true},
                                               {"65": "1", "66": "T2"}])"));
    EXPECT_EQ(pushes[1][L"RawData"], Json(LR"([{"1": "0", "3": "56006", "6": "1", "7": "1"}, {"66": "N1", "7013": "0"}])"));
    EXPECT_EQ(pushes[2][L"RawData"][1u][L"66"], Json::Value(L"N3"));

    // A pass-through trade is broadcast without booking; a new trade is booked.
    for (const Json::Value& message : pushes) account->OnVekoNotify(EAccountRawPushMsg, message, Json::Value());
    // T1 was there from the start, and N1 and N3 are booked now. T2 carries the pass-through flag
    // and is not, which makes three.
    EXPECT_EQ(account->TradeBookSize(), 3u);
    account->PostRawAnswer(Json(LR"([{"3": "6018"}, {"63": "rb"}])"));
    // A raw answer travels by the second push message, not the one the emulations use. Handing it
    // back runs it through the dispatch, which fills the contracts with a header and one record.
    ASSERT_EQ(Posts(EAccountRawPushMsg2), 1u);
    account->OnVekoNotify(EAccountRawPushMsg2, stage.centre->Posts(EAccountRawPushMsg2)[0], Json::Value());
    EXPECT_EQ(account->GetContracts(Json::Value(), Json::Value()).size(), 2u);
}

TEST_F(AccountBooksTest, OpenTradeNoticesAndFilledNoticesReachTheirMessageAndTask)
{
    Dispatch(Step(56001, LR"({"84": "1", "54": "SHFE", "63": "rb"})"));
    Dispatch(Step(56001, LR"({"84": "0"})"));
    const auto notices = stage.centre->Posts(EAccountOpenTradeMsg);
    ASSERT_EQ(notices.size(), 2u);
    // Fields that the notice lacks become empty texts instead of being left out, as the second
    // notice shows for the contract. No login answer has given the account a trading date, so that
    // is empty too.
    Json::Value open = Json(LR"({"TradeDate": "", "IsOpenTrade": true, "ExchangeCode": "SHFE", "ContractCode": "rb"})");
    open[L"AccountID"] = id;
    EXPECT_EQ(notices[0], open);
    EXPECT_EQ(notices[1][L"IsOpenTrade"], Json::Value(false));
    EXPECT_EQ(notices[1][L"ContractCode"], Json::Value(L""));

    Dispatch(Step(56084, LR"({"156": "1"})"));
    EXPECT_FALSE(account->Due(&BaseEntityAccount::BackgroundRefreshTask));
    Dispatch(Step(56084, LR"({"156": "3"})"));
    EXPECT_TRUE(account->Due(&BaseEntityAccount::BackgroundRefreshTask));
}

TEST_F(AccountBooksTest, BusinessLinesCarryTheActiveAccountAndTheirCodes)
{
    Dispatch(Step(56005, LR"({"65": "7", "63": "rb", "113": "0"})"));
    Dispatch(Step(56006, LR"({"65": "7", "66": "T1", "113": "1", "114": "10"})"));
    account->LogOrderRecord(3030, Json(LR"({"65": "8"})"));
    account->TraceTradeText(3031, Json(LR"({"66": "T2"})"));
    account->TracePositionText(Json(LR"({"63": "rb", "112": "0"})"));

    // One push gives two lines under this code: the order's text, and a remark that another client
    // sent it, since no insertion answer had filed order 7 before.
    const auto orderLines = LinesOf(3012);
    ASSERT_EQ(orderLines.size(), 2u);
    EXPECT_EQ(orderLines[0].text, L"|rb||已成交:0|||委托号:7|价格:,|委托数量:||  |");
    EXPECT_EQ(orderLines[0].tag, L"ZRAccount2");
    // The detail is parsed before it is compared, so the order of its members and its spacing do
    // not matter.
    EXPECT_EQ(ParseJsonText(orderLines[0].detail.c_str()), Json(LR"({"65": "7", "63": "rb", "113": "0"})"));
    // The order came from another client.
    EXPECT_EQ(orderLines[1].text, L"通过其他客户端发出的委托|7");
    EXPECT_EQ(orderLines[1].record, Json(LR"({"Account": "active"})"));
    // The trade's own record, before the order's fields are merged in.
    EXPECT_EQ(LinesOf(3013).at(0).text, L"|||1手|10|  |||委托编号:7|成交编号:T1|");
    EXPECT_NE(LinesOf(3030).at(0).text.find(L"委托号:8|"), std::wstring::npos);
    EXPECT_EQ(LinesOf(3031).at(0).text, L"|||手||  |||委托编号:|成交编号:T2|");
    EXPECT_EQ(LinesOf(3032).at(0).text, L"|rb|买|保值|总手:|可用数量:|冻结数量:|保证金:|");
    for (const std::int32_t code : { 3013, 3030, 3031, 3032 }) {
        EXPECT_EQ(LinesOf(code).at(0).tag, L"ZRAccount2");
        EXPECT_EQ(LinesOf(code).at(0).record, Json(LR"({"Account": "active"})"));
    }

    // Without the trade engine the texts are skipped.
    stage.Remove(engine);
    // The earlier lines have to go first, or the final check for an empty log would find those
    // written while the engine was still there.
    stage.log->Clear();
    account->TraceTradeText(3031, Json(LR"({"66": "T2"})"));
    account->TracePositionText(Json(LR"({"63": "rb"})"));
    account->LogOrderRecord(3030, Json(LR"({"65": "8"})"));
    EXPECT_TRUE(stage.log->Lines().empty());
}

TEST_F(AccountBooksTest, EncryptionHandsTheTextToTheLibraryWrapper)
{
    // Without a library the wrapper answers an empty text, and the account adds nothing.
    EXPECT_EQ(account->EncryptValueString(Json::Value(L"pw"), L"ana"), Json::Value(L""));
    account->GetTradeApi().SetLibrary(accounttest::TradeApiAccount::StandIn, L"");
    stage.manager->AddEntityAccount(account, id);
    ASSERT_TRUE(account->Open());
    const std::string digest = Veko::Utility::Sha256Hex("demos3cret");
    EXPECT_EQ(account->EncryptValueString(Json::Value(L"s3cret"), L"demo"),
              Json::Value(L"E1:" + std::wstring(digest.begin(), digest.end())));
}

}  // namespace accountbooks_test
