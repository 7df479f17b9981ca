// TradeRequestDispatcher on the virtual clock: refreshes sent at once, queued, covered by a
// waiting one or refused; the drain in batches; the merge rules as one table; the settings.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gateway/ScriptTradeAPI.h"
#include "gateway/TradeRequestDispatcher.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "recording_library.h"
#include "sdk/util/JsonConvert.h"

namespace dispatcher_test {

using accounttest::RecordingLibrary;
using Veko::Account::ScriptTradeAPI;
using Veko::Account::TradeApiOwnerI;
using Veko::Account::TradeRequestDispatcher;
using Lines = std::vector<std::string>;

// The account's side: its trade-API user, and the drain step it performs on each timer tick.
class Owner : public TradeApiOwnerI {
public:
    ScriptTradeAPI& GetTradeApi() override { return api; }

    // Sends each request of a batch by the function number of its element 0.
    void Drain(const Json::Value& batch)
    {
        // TakeBatch answers with a bool or null when it has nothing to send, so anything that is
        // not an array ends the tick here.
        if (!batch.isArray()) return;
        for (Json::ArrayIndex i = 0; i < batch.size(); ++i) {
            // Each entry of a batch is [header, record], and the header carries the function
            // number as text under "3".
            const int function = _wtoi(batch[i][0u][L"3"].asCString());
            // _wtoi gives 0 for text that does not start with a number, so an entry without a
            // usable function number is skipped rather than sent.
            if (function >= 1) api.SendRequest(batch[i], function);
        }
    }

    // Without Init it has no library user, and a send still returns an answer, with its own code
    // in "1". The queue tests rely on that; the test that looks at the library calls runs Init
    // itself.
    ScriptTradeAPI api;
};

// The dispatcher's verdict: 0 means sent at once, a positive number is the queue's length once the
// refresh has joined it, -1 means a waiting request covers it and -2 means its form was refused.
int ResultOf(const Json::Value& answer) { return answer[L"Result"].asInt(); }

Json::Value Record(const wchar_t* json) { return ParseJsonText(json); }

// [null, record]: a refresh as the account's callers give one.
Json::Value Refresh(const wchar_t* record)
{
    Json::Value data(Json::arrayValue);
    // Element 0 stays null because the dispatcher puts its own header there when the refresh
    // waits; an object in that place is refused.
    data.append(Json::Value());
    data.append(ParseJsonText(record));
    return data;
}

// Each test gets its own owner and dispatcher on a clock that moves only when the test advances
// it, so two calls in a row are 0 ms apart.
class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { platform::UseVirtualClock(true, 5'000'000); }
    // The clock switch is not a member of the fixture, so it has to be turned back here or the
    // virtual time would leak into later tests.
    void TearDown() override { platform::UseVirtualClock(false); }

    void Configure(const wchar_t* settings) { dispatcher.SetOptions(ParseJsonText(settings)); }

    // Declared before the dispatcher, which is built from it: members are constructed in this
    // order and destroyed in reverse, so the owner outlives its user.
    Owner owner;
    TradeRequestDispatcher dispatcher { owner };
};

// Walks one queue through the verdicts. rb2705 goes at once and starts the 50 ms; cu2705 and 6019
// wait as 1 and 2; the second cu2705 equals the waiting one and gives -1, leaving the length at 2,
// which is why m2705 later becomes 3.
TEST_F(DispatcherTest, AnIdleAccountSendsAtOnceAndABusyOneQueuesOrIsCovered)
{
    Configure(LR"({"MinQueryInterval": 50})");
    const Json::Value sent = dispatcher.Request(6014, Refresh(LR"({"54":"SHFE","63":"rb2705"})"));
    EXPECT_EQ(ResultOf(sent), 0);
    // The trade-API user's own answer: here it has no library user.
    EXPECT_EQ(sent[L"3"], Json::Value(L"6014"));
    // The code of the send itself stands in "1" and is apart from Result: the request counts as
    // dispatched with 0 even though the send answered -8.
    EXPECT_EQ(sent[L"1"], Json::Value(L"-8"));
    EXPECT_EQ(ResultOf(dispatcher.Request(6014, Refresh(LR"({"54":"SHFE","63":"cu2705"})"))), 1);
    EXPECT_EQ(ResultOf(dispatcher.Request(6019, Json::Value())), 2);
    EXPECT_EQ(ResultOf(dispatcher.Request(6014, Refresh(LR"({"54":"SHFE","63":"cu2705"})"))), -1);
    // Once the interval passed the queue still goes first.
    platform::AdvanceVirtualClock(50);
    // Sending at once needs both a passed interval and an empty queue; otherwise a new refresh
    // would overtake the two that wait.
    EXPECT_FALSE(dispatcher.CanSendNow());
    EXPECT_EQ(ResultOf(dispatcher.Request(6014, Refresh(LR"({"54":"DCE","63":"m2705"})"))), 3);
}

TEST_F(DispatcherTest, TheDrainTakesAtMostSendSizeOncePerInterval)
{
    Configure(LR"({"MinQueryInterval": 50, "SendSize": 3})");
    EXPECT_EQ(ResultOf(dispatcher.Request(6021, Json::Value())), 0);
    // 6021 requests are not merged with each other, so each call lengthens the queue by one and
    // the result equals i.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(ResultOf(dispatcher.Request(6021, Refresh((L"{\"65\":\"" + std::to_wstring(i) + L"\"}").c_str()))), i);
    // The send at once started the interval, so the drain is not due yet and answers false
    // although five requests wait.
    EXPECT_EQ(dispatcher.TakeBatch(), Json::Value(false));
    platform::AdvanceVirtualClock(50);
    const Json::Value first = dispatcher.TakeBatch();
    ASSERT_TRUE(first.isArray());
    ASSERT_EQ(first.size(), 3u);
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        // The null of element 0 has been replaced by the header, with the function number as text,
        // which is the form Drain reads.
        EXPECT_EQ(first[i][0u], Record(LR"({"3":"6021"})"));
        EXPECT_EQ(first[i][1u][L"65"], Json::Value(std::to_wstring(i + 1)));
    }
    // Taking a batch restarts the interval, so the two left over must wait another full 50 ms.
    EXPECT_EQ(dispatcher.TakeBatch(), Json::Value(false));
    // Checks the edge of the interval: 49 ms is too early, and one more makes exactly 50, which is
    // enough.
    platform::AdvanceVirtualClock(49);
    EXPECT_EQ(dispatcher.TakeBatch(), Json::Value(false));
    platform::AdvanceVirtualClock(1);
    const Json::Value second = dispatcher.TakeBatch();
    // Five queued less the three already taken leaves ids 4 and 5, so a batch may be shorter than
    // SendSize.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1u][1u][L"65"], Json::Value(L"5"));
    platform::AdvanceVirtualClock(50);
    // With the queue empty the drain answers true, which differs from the false of a tick that
    // comes too early.
    EXPECT_EQ(dispatcher.TakeBatch(), Json::Value(true));
    EXPECT_TRUE(dispatcher.CanSendNow());
}

TEST_F(DispatcherTest, SendSizeZeroAnswersNullOnEveryDueTickAndTheQueueStays)
{
    Configure(LR"({"MinQueryInterval": 50, "SendSize": 0})");
    dispatcher.Request(6021, Json::Value());
    EXPECT_EQ(ResultOf(dispatcher.Request(6021, Json::Value())), 1);
    EXPECT_EQ(ResultOf(dispatcher.Request(6021, Json::Value())), 2);
    for (int tick = 0; tick < 3; ++tick) {
        platform::AdvanceVirtualClock(50);
        // Null tells a due tick that may take nothing from both bool answers. The two waiting
        // requests are kept, as the 3 of the next request shows.
        EXPECT_EQ(dispatcher.TakeBatch(), Json::Value());
    }
    EXPECT_EQ(ResultOf(dispatcher.Request(6021, Json::Value())), 3);
}

TEST_F(DispatcherTest, ElapsedWrapsAt32BitsAndANegativeReadingAlwaysLetsASendGo)
{
    // Starts 16 ms before the 32-bit limit, so the next advance of 32 ms carries the clock past
    // 2^32.
    platform::UseVirtualClock(true, 0xFFFFFFF0ull);
    Configure(LR"({"MinQueryInterval": 50})");
    dispatcher.Request(6021, Json::Value());
    EXPECT_EQ(ResultOf(dispatcher.Request(6021, Json::Value())), 1);
    platform::AdvanceVirtualClock(0x20);
    // The low 32 bits went from 0xFFFFFFF0 to 0x10, and their difference modulo 2^32 is still 32.
    // That is below 50, so the drain is not due.
    EXPECT_EQ(dispatcher.Elapsed(), 0x20);
    EXPECT_EQ(dispatcher.TakeBatch(), Json::Value(false));
    // More than 2^31 ms later the difference reads negative: the send is allowed.
    platform::AdvanceVirtualClock(0x80000000ull);
    // The difference is now 0x80000020, which reads as -2147483616 in a signed 32-bit value. A
    // plain comparison with 50 would hold the queue back, so a negative reading has to count as
    // due.
    EXPECT_LT(dispatcher.Elapsed(), 0);
    EXPECT_EQ(dispatcher.TakeBatch().size(), 1u);
}

TEST_F(DispatcherTest, BeforeItsSettingsEveryRefreshOfAnIdleAccountGoesAtOnce)
{
    // The interval is 0 until SetOptions runs, so 0 ms elapsed is already enough. Once SetOptions
    // has run, even with an empty object, the default is 50.
    EXPECT_EQ(dispatcher.GetMinQueryInterval(), 0);
    EXPECT_EQ(ResultOf(dispatcher.Request(6014, Json::Value())), 0);
    EXPECT_EQ(ResultOf(dispatcher.Request(6014, Json::Value())), 0);
}

TEST_F(DispatcherTest, ReloadDropsWhatWaits)
{
    Configure(LR"({"MinQueryInterval": 50})");
    dispatcher.Request(6021, Json::Value());
    dispatcher.Request(6021, Json::Value());
    dispatcher.Request(6013, Json::Value());
    dispatcher.Reload();
    // The two requests that waited are gone, so the drain reports an empty queue instead of false
    // or a batch.
    EXPECT_EQ(dispatcher.TakeBatch(), Json::Value(true));
    // The clock has not moved since the first send, so the 0 also shows that the old 50 ms no
    // longer hold a refresh back after Reload.
    EXPECT_EQ(ResultOf(dispatcher.Request(6021, Json::Value())), 0);
}

// One row of the merge table: a request already waiting, a second one of the same function, the
// verdict on the second and the record the first must hold afterwards.
struct MergeCase {
    const char* name;
    bool smartMerge;
    int function;
    const wchar_t* waiting;
    const wchar_t* incoming;
    // Either -1 when the waiting request covers the new one, or 2 when both wait.
    int result;
    // Checked in the refused rows too, since a failed merge must leave the waiting record as it
    // was.
    const wchar_t* waitingAfter;
};

TEST_F(DispatcherTest, AWaitingRequestCoversANewOneByItsFunctionsRule)
{
    // A covered request may still change the waiting one. In the second row the incoming record
    // has no "63", which counts as all contracts, so the waiting "rb" becomes "". In smart 6012,
    // "347" of "0" meeting "2" becomes "1", a value neither record held. Plain 6014 compares whole
    // records, while plain 6012 looks at "56" and "347" and ignores "x".
    const std::vector<MergeCase> cases {
        { "smart 6014: all contracts cover one", true, 6014, LR"({"54":"SHFE","63":""})", LR"({"54":"SHFE","63":"rb"})",
          -1, LR"({"54":"SHFE","63":""})" },
        { "smart 6014: no contract widens", true, 6014, LR"({"54":"SHFE","63":"rb"})", LR"({"54":"SHFE"})", -1,
          LR"({"54":"SHFE","63":""})" },
        { "smart 6014: two contracts both wait", true, 6014, LR"({"54":"SHFE","63":"rb"})", LR"({"54":"SHFE","63":"cu"})",
          2, LR"({"54":"SHFE","63":"rb"})" },
        { "smart 6014: only key fields count", true, 6014, LR"({"54":"SHFE","63":"rb","x":"1"})",
          LR"({"54":"SHFE","63":"rb","x":"2"})", -1, LR"({"54":"SHFE","63":"rb","x":"1"})" },
        { "plain 6014: equal records merge", false, 6014, LR"({"54":"SHFE","63":"rb"})", LR"({"54":"SHFE","63":"rb"})",
          -1, LR"({"54":"SHFE","63":"rb"})" },
        { "plain 6014: a wider one does not", false, 6014, LR"({"54":"SHFE","63":""})", LR"({"54":"SHFE","63":"rb"})", 2,
          LR"({"54":"SHFE","63":""})" },
        { "plain 6014: any other member differs", false, 6014, LR"({"54":"SHFE","63":"rb"})",
          LR"({"54":"SHFE","63":"rb","x":"1"})", 2, LR"({"54":"SHFE","63":"rb"})" },
        { "6054: 1 covers 0", true, 6054, LR"({"171":"a","172":"b","174":"1"})", LR"({"171":"a","172":"b","174":"0"})", -1,
          LR"({"171":"a","172":"b","174":"1"})" },
        { "6054: 1 widens 0", true, 6054, LR"({"171":"a","172":"b","174":"0"})", LR"({"171":"a","172":"b","174":"1"})", -1,
          LR"({"171":"a","172":"b","174":"1"})" },
        { "6054: another 171 is another request", true, 6054, LR"({"171":"a","172":"b","174":"1"})",
          LR"({"171":"z","172":"b","174":"1"})", 2, LR"({"171":"a","172":"b","174":"1"})" },
        { "6040 is dropped whatever its fields", false, 6040, LR"({"56":"A"})", LR"({"56":"B","x":"1"})", -1,
          LR"({"56":"A"})" },
        { "6021 always waits", true, 6021, LR"({"65":"1"})", LR"({"65":"1"})", 2, LR"({"65":"1"})" },
        { "6016: other key fields must agree", true, 6016, LR"({"7011":"5"})", LR"({"7011":"6"})", 2,
          LR"({"7011":"5"})" },
        { "6016: and then cover", true, 6016, LR"({"7011":"5","x":"1"})", LR"({"7011":"5"})", -1,
          LR"({"7011":"5","x":"1"})" },
        { "plain 6012: same 56 and 347", false, 6012, LR"({"56":"A","347":"0","x":"1"})", LR"({"56":"A","347":"0"})",
          -1, LR"({"56":"A","347":"0","x":"1"})" },
        { "plain 6012: another account", false, 6012, LR"({"56":"A"})", LR"({"56":"B"})", 2, LR"({"56":"A"})" },
        { "smart 6012: same account widens 347", true, 6012, LR"({"56":"A","347":"0"})", LR"({"56":"A","347":"2"})", -1,
          LR"({"56":"A","347":"1"})" },
        { "smart 6012: an empty account widens 56", true, 6012, LR"({"56":null,"347":"0"})", LR"({"56":"B","347":"0"})",
          -1, LR"({"56":"","347":"0"})" },
        { "smart 6012: a missing account is no empty one", true, 6012, LR"({"347":"0"})", LR"({"56":"B","347":"0"})", 2,
          LR"({"347":"0"})" },
        { "smart 6012: other accounts", true, 6012, LR"({"56":"A"})", LR"({"56":"B"})", 2, LR"({"56":"A"})" },
        { "smart 6013: the order's trades inside all trades", true, 6013, LR"({"54":"","65":"","66":""})",
          LR"({"54":"SHFE","65":"12","66":""})", -1, LR"({"54":"","65":"","66":""})" },
    };
    for (const auto& c : cases) {
        // A fresh dispatcher per row keeps the queue of one row out of the next and makes the
        // expected lengths 1 and 2 hold.
        TradeRequestDispatcher d(owner);
        d.SetOptions(ParseJsonText(c.smartMerge ? LR"({"MinQueryInterval":1000,"SmartMerge":true,"SendSize":5})"
                                                : LR"({"MinQueryInterval":1000,"SendSize":5})"));
        // Uses up the send at once, so that the request under test has to wait. An ASSERT, because
        // the later checks mean nothing if this one fails.
        ASSERT_EQ(ResultOf(d.Request(9999, Json::Value())), 0) << c.name;
        ASSERT_EQ(ResultOf(d.Request(c.function, Refresh(c.waiting))), 1) << c.name;
        EXPECT_EQ(ResultOf(d.Request(c.function, Refresh(c.incoming))), c.result) << c.name;
        platform::AdvanceVirtualClock(1000);
        const Json::Value batch = d.TakeBatch();
        ASSERT_TRUE(batch.isArray()) << c.name;
        EXPECT_EQ(batch[0u][1u], Record(c.waitingAfter)) << c.name;
        // SendSize 5 exceeds the two requests that can wait, so the batch is the whole queue and
        // its size shows whether the second request was added.
        EXPECT_EQ(batch.size(), c.result == -1 ? 1u : 2u) << c.name;
    }
}

TEST_F(DispatcherTest, ANewRequestIsMatchedOnlyAgainstWaitingOnesOfItsFunction)
{
    Configure(LR"({"MinQueryInterval": 50, "SmartMerge": true})");
    dispatcher.Request(6021, Json::Value());
    EXPECT_EQ(ResultOf(dispatcher.Request(6014, Refresh(LR"({"54":"SHFE","63":""})"))), 1);
    // The waiting 6014 for all SHFE contracts would cover this record if functions were mixed; as
    // a 6078 it joins the queue instead.
    EXPECT_EQ(ResultOf(dispatcher.Request(6078, Refresh(LR"({"54":"SHFE","63":"rb"})"))), 2);
    EXPECT_EQ(ResultOf(dispatcher.Request(6040, Json::Value())), 3);
    EXPECT_EQ(ResultOf(dispatcher.Request(6014, Refresh(LR"({"54":"SHFE","63":"rb"})"))), -1);
    // The waiting 6078 has no "436", so the two records do not agree and both wait, even with
    // SmartMerge on.
    EXPECT_EQ(ResultOf(dispatcher.Request(6078, Refresh(LR"({"54":"SHFE","63":"rb","436":"1"})"))), 4);
    EXPECT_EQ(ResultOf(dispatcher.Request(6040, Refresh(LR"({"x":"y"})"))), -1);
}

TEST_F(DispatcherTest, DataOfTheDispatchersOwnFormIsRefusedAndOtherOddFormsCannotWait)
{
    dispatcher.SetOptions(ParseJsonText(LR"({"MinQueryInterval": 50})"));
    // Element 0 an object: refused, also on an idle account.
    EXPECT_EQ(ResultOf(dispatcher.Request(6014, ParseJsonText(LR"([{"3":"6019"},{"54":"SHFE"}])"))), -2);
    // A refused request must not start the interval, or the next valid refresh would be held back
    // for nothing.
    EXPECT_TRUE(dispatcher.CanSendNow());
    // Another form goes at once while idle; it cannot wait.
    EXPECT_EQ(ResultOf(dispatcher.Request(6014, ParseJsonText(LR"("text")"))), 0);
    // The send just made keeps the account busy, so these would have to wait. None is an array
    // whose element 0 can take the header: a text, an object, an array starting with "x", a
    // number.
    for (const wchar_t* odd : { LR"("text")", LR"({"54":"SHFE"})", LR"(["x",{"54":"SHFE"}])", LR"(7)" })
        EXPECT_EQ(ResultOf(dispatcher.Request(6014, ParseJsonText(odd))), -2) << std::wstring(odd).size();
    // An empty array can still be given a header and a record, so it waits. The length of 1 also
    // shows that the four refused forms left nothing in the queue.
    EXPECT_EQ(ResultOf(dispatcher.Request(6014, ParseJsonText(LR"([])"))), 1);
    // Enqueue, called directly, takes no function number of its own, so the data must already
    // carry the header as element 0 of an array; null there, or a bare object, is refused.
    EXPECT_EQ(ResultOf(dispatcher.Enqueue(ParseJsonText(LR"([null])"))), -2);
    EXPECT_EQ(ResultOf(dispatcher.Enqueue(ParseJsonText(LR"({"3":"6014"})"))), -2);
}

TEST_F(DispatcherTest, ARefreshWithoutDataGoesWithoutRecordsAtOnceAndWithOneEmptyRecordAfterWaiting)
{
    owner.api.Init(L"VKTradeAPI_Rec.dll", L"");
    RecordingLibrary rec;
    rec.SetRequestCode(0);
    Configure(LR"({"MinQueryInterval": 50})");
    // Drops what was recorded so far, so that the logs below hold the calls of this one send.
    rec.Clear();
    const Json::Value sent = dispatcher.Request(6014, Json::Value());
    EXPECT_EQ(ResultOf(sent), 0);
    EXPECT_EQ(sent[L"1"], Json::Value(L"0"));
    // Sent at once, the missing data stays missing: 6 and 7 are set to 0 and no record is
    // appended.
    EXPECT_EQ(rec.Log("SetBase"), (Lines { "SetBaseRecFieldValueINT(req,6,0)", "SetBaseRecFieldValueINT(req,7,0)",
                                           "SetBaseRecFieldValueINT(req,3,6014)" }));
    EXPECT_EQ(rec.Log("AppendRecord").size(), 0u);

    EXPECT_EQ(ResultOf(dispatcher.Request(6019, Json::Value())), 1);
    platform::AdvanceVirtualClock(50);
    rec.Clear();
    owner.Drain(dispatcher.TakeBatch());
    // After waiting, the request has the form [header, record]. The header's "3" goes out first as
    // text, and 6 and 7 are set to 2, where the send at once had 0.
    EXPECT_EQ(rec.Log("SetBase"), (Lines { "SetBaseRecFieldValueString(req,3,6019)", "SetBaseRecFieldValueINT(req,6,2)",
                                           "SetBaseRecFieldValueINT(req,7,2)", "SetBaseRecFieldValueINT(req,3,6019)" }));
    EXPECT_EQ(rec.Log("AppendRecord"), (Lines { "AppendRecord(req)" }));
    // The one record appended is empty: waiting added a record but no fields.
    EXPECT_EQ(rec.Log("SetFieldValueString_StringID").size(), 0u);
}

TEST_F(DispatcherTest, SettingsOfAnotherTypeOrRangeTakeTheDefaults)
{
    struct Case {
        const wchar_t* settings;
        int minQueryInterval;
        // The size of the batch seen, not the setting itself: the last row allows 4294967295 but
        // only six requests wait.
        std::size_t sendSize;
        bool smartMerge;
    };
    // A value of the wrong type or out of range falls back alone, without spoiling its neighbours:
    // with SendSize -1 the interval of 20 still holds. Numbers in quotes are refused, 20.0 and 2.0
    // pass as whole numbers, 4294967296 is too large for the interval, and SmartMerge must be a
    // real bool, so 1 reads as false.
    const std::vector<Case> cases {
        { LR"({})", 50, 1, false },
        { LR"(null)", 50, 1, false },
        { LR"([20, 3, true])", 50, 1, false },
        { LR"({"MinQueryInterval": "50", "SendSize": "3", "SmartMerge": "true"})", 50, 1, false },
        { LR"({"MinQueryInterval": 20, "SendSize": -1, "SmartMerge": 1})", 20, 1, false },
        { LR"({"MinQueryInterval": 20.0, "SendSize": 1099511627776, "SmartMerge": true})", 20, 1, true },
        { LR"({"MinQueryInterval": 4294967296, "SendSize": 2.0})", 50, 2, false },
        { LR"({"SendSize": 4294967295})", 50, 6, false },
    };
    for (const auto& c : cases) {
        // Narrows the text character by character for the failure message, which is enough because
        // the settings here are plain ASCII.
        const std::string name(c.settings, c.settings + std::wcslen(c.settings));
        TradeRequestDispatcher d(owner);
        d.SetOptions(ParseJsonText(c.settings));
        EXPECT_EQ(d.GetMinQueryInterval(), c.minQueryInterval) << name;
        d.Request(9999, Json::Value());
        for (int i = 0; i < 4; ++i) d.Request(6021, Json::Value());
        // SmartMerge shows in a contract-less 6014 widening a waiting one.
        d.Request(6014, Refresh(LR"({"54":"SHFE","63":"rb"})"));
        // Four 6021 and one 6014 already wait, so an unmerged request is the sixth.
        EXPECT_EQ(ResultOf(d.Request(6014, Refresh(LR"({"54":"SHFE"})"))), c.smartMerge ? -1 : 6) << name;
        // Advances by exactly the expected interval, so a dispatcher that kept a longer one would
        // give no batch here.
        platform::AdvanceVirtualClock(std::uint64_t(c.minQueryInterval));
        EXPECT_EQ(d.TakeBatch().size(), c.sendSize) << name;
    }
}

// The rule by key fields called with lists of its own: a key without a flag is not mergeable,
// one without a wildcard has the empty text; only a true answer widens the waiting record.
TEST_F(DispatcherTest, MergeByKeysTakesMissingFlagsAsNotMergeableAndMissingWildcardsAsTheEmptyText)
{
    struct Case {
        const char* name;
        // Matched to the keys by position, as are the wildcards; either list may be shorter than
        // the keys.
        std::vector<bool> mergeable;
        std::vector<std::wstring> wildcards;
        const wchar_t* waiting;
        const wchar_t* incoming;
        bool covers;
        const wchar_t* waitingAfter;
    };
    // In the third row "54" has the wildcard "*" and "63" falls back to the empty text, so A and x
    // widen to "*" and "". In the fourth row "54" alone could widen, but "63" differs and may not
    // merge, so "54" must stay A: the record changes only once all keys have passed.
    const std::vector<Case> cases {
        { "a waiting wildcard covers", { true }, {}, LR"({"54":"","63":"a"})", LR"({"54":"SHFE","63":"a"})", true,
          LR"({"54":"","63":"a"})" },
        { "a key without a flag must agree", { true }, {}, LR"({"54":"","63":"a"})", LR"({"54":"SHFE","63":"b"})", false,
          LR"({"54":"","63":"a"})" },
        { "both widen, to the given and to the empty text", { true, true }, { L"*" }, LR"({"54":"A","63":"x"})",
          LR"({"54":"*"})", true, LR"({"54":"*","63":""})" },
        { "nothing widens when a later key refuses", { true, false }, { L"*" }, LR"({"54":"A","63":"x"})",
          LR"({"54":"*","63":"y"})", false, LR"({"54":"A","63":"x"})" },
    };
    const std::vector<std::wstring> keys { L"54", L"63" };
    Configure(LR"({"SmartMerge": true})");
    for (const auto& c : cases) {
        // A new copy for each row, because MergeByKeys widens its first argument in place.
        Json::Value waiting = Record(c.waiting);
        EXPECT_EQ(dispatcher.MergeByKeys(waiting, Record(c.incoming), keys, c.mergeable, c.wildcards), c.covers) << c.name;
        EXPECT_EQ(waiting, Record(c.waitingAfter)) << c.name;
    }
    // Without SmartMerge only equal records cover, whatever the lists say.
    Configure(LR"({})");
    Json::Value waiting = Record(LR"({"54":"","63":"a"})");
    EXPECT_FALSE(dispatcher.MergeByKeys(waiting, Record(LR"({"54":"SHFE","63":"a"})"), keys, { true, true }, {}));
    EXPECT_TRUE(dispatcher.MergeByKeys(waiting, Record(LR"({"54":"","63":"a"})"), keys, {}, {}));
}

// Callers on four threads and the drain on a fifth: every refresh goes out once, at once or
// from the queue, and none twice.
TEST_F(DispatcherTest, ConcurrentCallersAndTheDrainSendEveryRefreshOnce)
{
    // Real time is needed here, since no thread would advance the virtual clock.
    platform::UseVirtualClock(false);
    // With an interval of 0 the queue alone decides: a refresh goes at once when nothing waits and
    // is queued otherwise, so both paths get used.
    Configure(LR"({"MinQueryInterval": 0, "SendSize": 7})");
    constexpr int Threads = 4, PerThread = 250;
    std::atomic<int> atOnce { 0 }, covered { 0 };
    std::atomic<bool> done { false };
    // A multiset keeps an id taken twice, which a set would hide. It needs no lock, because the
    // main thread reads it only after joining the drain.
    std::multiset<std::wstring> taken;
    std::thread drain([&] {
        // The loop ends only in a pass that began after done was seen. An empty queue found in the
        // same pass in which done is set proves little, as a caller may have queued its last
        // refresh just after that look.
        for (bool last = false;; last = done) {
            const Json::Value batch = dispatcher.TakeBatch();
            for (Json::ArrayIndex i = 0; batch.isArray() && i < batch.size(); ++i)
                taken.insert(batch[i][1u][L"65"].asString());
            if (last && batch == Json::Value(true)) break;
        }
    });
    std::vector<std::thread> callers;
    for (int t = 0; t < Threads; ++t)
        callers.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                // Ids run from 0 to 999 without repeats, so two equal ids in taken mean one
                // refresh handed out twice.
                const std::wstring id = std::to_wstring(t * PerThread + i);
                const int result = ResultOf(dispatcher.Request(6021, Refresh((L"{\"65\":\"" + id + L"\"}").c_str())));
                // A positive result is counted in neither total: that refresh is queued and must
                // turn up in taken.
                atOnce += result == 0;
                covered += result < 0;
            }
        });
    for (auto& c : callers) c.join();
    // Set only after every caller has been joined, so the drain's last passes see a queue that can
    // no longer grow.
    done = true;
    drain.join();
    EXPECT_EQ(covered.load(), 0);
    // Sent at once plus taken from the queue must make all 1000; a lost refresh would lower the
    // sum.
    EXPECT_EQ(atOnce.load() + int(taken.size()), Threads * PerThread);
    EXPECT_EQ(std::set<std::wstring>(taken.begin(), taken.end()).size(), taken.size());
}

}  // namespace dispatcher_test
