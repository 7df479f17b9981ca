// The request wait table (counted events, the synchronous request on the platform's clock) and
// the code-rule set (whole-text matches, a bad pattern keeps the old rule).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "manager/CodeRuleSet.h"
#include "manager/RequestWaitTable.h"
#include "platform/clock.h"
#include "sdk/util/JsonConvert.h"

namespace waittable_test {

using namespace std::chrono_literals;
using Veko::Account::CodeRuleSet;
using Veko::Account::RequestWaitTable;

// Until `done` holds, or ten seconds.
template <class Done>
bool Eventually(Done done)
{
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(RequestWaitTableTest, ASecondCreateKeepsOneEntryAndTheOlderEventStaysUsableForItsHolder)
{
    RequestWaitTable table;
    const Json::Value key(L"5");
    table.Create(key);
    const auto older = table.Get(key);
    table.Create(key);
    const auto newer = table.Get(key);
    ASSERT_TRUE(older);
    ASSERT_TRUE(newer);
    EXPECT_NE(older, newer);
    EXPECT_TRUE(table.Has(key));

    EXPECT_TRUE(table.Signal(key));
    EXPECT_TRUE(newer->Wait(0));
    EXPECT_FALSE(older->Wait(0));
    // Replaced, not closed: a thread that still waits on it can be woken.
    older->Signal();
    EXPECT_TRUE(older->Wait(0));

    table.Remove(key);
    EXPECT_FALSE(table.Has(key));
    EXPECT_FALSE(table.Get(key));
    EXPECT_FALSE(table.Signal(key));
    EXPECT_TRUE(newer->Wait(0));
}

TEST(RequestWaitTableTest, AWaiterIsWokenByTheAnswerAndItsEntryLeaves)
{
    RequestWaitTable table;
    bool answered = false;
    Json::Value result;
    std::thread sender([&] {
        result = table.SendAndWait([] { return ParseJsonText(LR"({"3": "6012", "5": "7", "1": "0"})"); }, answered);
    });
    ASSERT_TRUE(Eventually([&] { return table.Has(Json::Value(L"7")); }));
    EXPECT_TRUE(table.Signal(Json::Value(L"7")));
    sender.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(result[L"5"], Json::Value(L"7"));
    EXPECT_FALSE(table.Has(Json::Value(L"7")));
}

TEST(RequestWaitTableTest, AnAnswerAfterTheTimeOutSignalsNothing)
{
    struct VirtualClock {
        VirtualClock() { platform::UseVirtualClock(true, 1'000'000); }
        ~VirtualClock() { platform::UseVirtualClock(false); }
    } clock;
    RequestWaitTable table;
    bool answered = true;
    std::atomic<bool> done { false };
    std::thread sender([&] {
        table.SendAndWait([] { return ParseJsonText(LR"({"3": "6019", "5": "8", "1": "0"})"); }, answered);
        done = true;
    });
    ASSERT_TRUE(Eventually([&] { return table.Has(Json::Value(L"8")); }));
    // The wait follows the platform's clock from the filing: it ends once 5000 ms have passed
    // there since the entry could be seen, however late the sender began to wait.
    platform::AdvanceVirtualClock(RequestWaitTable::AnswerWaitMs - 1);
    EXPECT_FALSE(done.load());
    platform::AdvanceVirtualClock(1);
    EXPECT_TRUE(Eventually([&] { return done.load(); }));
    // A wait still going would end on the real clock.
    platform::UseVirtualClock(false);
    sender.join();
    EXPECT_FALSE(answered);
    EXPECT_FALSE(table.Has(Json::Value(L"8")));
    EXPECT_FALSE(table.Signal(Json::Value(L"8")));
}

// A logout releases the waits on the virtual clock standing still: they end at once, unanswered,
// where they would otherwise sit out the answer time of a link that is gone.
TEST(RequestWaitTableTest, ReleasingAllEndsEveryWaitUnansweredWithoutTheTimeOut)
{
    struct VirtualClock {
        VirtualClock() { platform::UseVirtualClock(true, 1'000'000); }
        ~VirtualClock() { platform::UseVirtualClock(false); }
    } clock;
    RequestWaitTable table;
    bool answered[2] { true, true };
    std::thread senders[2];
    for (int i = 0; i < 2; ++i)
        senders[i] = std::thread([&, i] {
            const std::wstring sent = L"{\"3\": \"6013\", \"5\": \"" + std::to_wstring(20 + i) + L"\", \"1\": \"0\"}";
            table.SendAndWait([&] { return ParseJsonText(sent); }, answered[i]);
        });
    ASSERT_TRUE(Eventually([&] { return table.Size() == 2; }));
    table.ReleaseAll();
    for (auto& sender : senders) sender.join();
    EXPECT_FALSE(answered[0]);
    EXPECT_FALSE(answered[1]);
    EXPECT_EQ(table.Size(), 0u);
    // The next request waits for its own answer again.
    bool next = false;
    std::thread sender([&] {
        table.SendAndWait([] { return ParseJsonText(LR"({"3": "6012", "5": "22", "1": "0"})"); }, next);
    });
    ASSERT_TRUE(Eventually([&] { return table.Has(Json::Value(L"22")); }));
    EXPECT_TRUE(table.Signal(Json::Value(L"22")));
    sender.join();
    EXPECT_TRUE(next);
}

TEST(RequestWaitTableTest, ASendWithoutARequestNumberReturnsAtOnce)
{
    RequestWaitTable table;
    for (const wchar_t* sent : { LR"({"3": "6012", "1": "-8"})", LR"({"5": null})", L"null", L"[1]" }) {
        bool answered = true;
        EXPECT_EQ(table.SendAndWait([&] { return ParseJsonText(sent); }, answered), ParseJsonText(sent));
        EXPECT_FALSE(answered);
        EXPECT_FALSE(table.Has(Json::Value()));
    }
}

TEST(CodeRuleSetTest, ARuleMatchesOnlyTheWholeText)
{
    CodeRuleSet rules;
    rules.SetRule(L"ExchangeCodeRule_SH", L"\\d{6}");
    rules.SetRule(L"ExchangeCodeRule_HK", L"0\\d{4}|港.+");
    struct Row {
        const wchar_t* code;
        const wchar_t* rule;
        bool match;
    };
    const Row rows[] = {
        { L"600000", L"ExchangeCodeRule_SH", true },   { L"6000001", L"ExchangeCodeRule_SH", false },
        { L"A00000", L"ExchangeCodeRule_SH", false },  { L"60000", L"ExchangeCodeRule_SH", false },
        { L"", L"ExchangeCodeRule_SH", false },        { L"600000", L"ExchangeCodeRule_SZ", false },
        { L"600000", L"", false },                     { L"00700", L"ExchangeCodeRule_HK", true },
        { L"港股A", L"ExchangeCodeRule_HK", true },    { L"x港股", L"ExchangeCodeRule_HK", false },
    };
    for (const Row& row : rows) EXPECT_EQ(rules.Match(row.code, row.rule), row.match) << row.match;
}

TEST(CodeRuleSetTest, AnInvalidPatternRaisesAndKeepsTheOldRule)
{
    CodeRuleSet rules;
    rules.SetRule(L"ExchangeCodeRule_SH", L"\\d{6}");
    EXPECT_THROW(rules.SetRule(L"ExchangeCodeRule_SH", L"(\\d{6}"), std::regex_error);
    EXPECT_TRUE(rules.Match(L"600000", L"ExchangeCodeRule_SH"));
    EXPECT_THROW(rules.SetRule(L"ExchangeCodeRule_SZ", L"[0-"), std::regex_error);
    EXPECT_FALSE(rules.Match(L"0", L"ExchangeCodeRule_SZ"));
    rules.SetRule(L"ExchangeCodeRule_SH", L"6\\d{5}");
    EXPECT_FALSE(rules.Match(L"000001", L"ExchangeCodeRule_SH"));
}

}  // namespace waittable_test
