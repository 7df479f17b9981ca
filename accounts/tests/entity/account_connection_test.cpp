// A broker account without a library: Connect's identity, login record, address, billing switch
// and messages; refused login records; Logout; the login answer's states and trading date; the
// timed tasks and their timers; the answer dispatch, the filter and the raw pushes; the
// connection-error hook and the position volumes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../../../quotecom/tests/qsession/fake_base_quote_data.h"
#include "common/AccountMessages.h"
#include "online_account_support.h"
#include "sdk/json/reader.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace accountconnection_test {

using accounttest::AccountTimeSvc;
using accounttest::OnlineAccount;
using accounttest::OnlineStage;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

// The quote login record is stored under this path, and Connect reads it to decide about billing.
const wchar_t* const RbPath = L"jpath://KRLT/Veko/System/Quote/RB";

class AccountConnectionTest : public ::testing::Test {
protected:
    // The account has a generated identity before it connects, so a successful Connect is seen as
    // a rename from this one to the identity made of the login's fields.
    void SetUp() override { account->AddAccountID(created); }

    // [base, {"67": "8", "53": "b1", "249": user, "58": secret}] and the extra members.
    static Json::Value LoginOf(const wchar_t* user, const wchar_t* extra = L"")
    {
        // Both arguments are pasted into the JSON text as they are. The user name must not hold a
        // quote or a backslash, and extra members have to begin with a comma because they follow
        // the closed user name.
        const std::wstring text = std::wstring(LR"([{"9": "base"}, {"67": "8", "53": "b1", "58": "s3cret-pw", "249": ")") +
                                  user + L"\"" + extra + L"}]";
        return Json(text.c_str());
    }
    std::vector<Json::Value> Posts(std::uint32_t id) { return stage.centre->Posts(id); }
    // Hands a login answer to the dispatch: header members and the first data record.
    void Answer(const wchar_t* header, const wchar_t* record = nullptr)
    {
        Json::Value answer(Json::arrayValue);
        answer.append(Json(header));
        // Without a record the answer is the header alone, a form the dispatch has to accept.
        if (record) answer.append(Json(record));
        account->STEPRequestCallBack(answer);
    }
    void LogIn() { Answer(LR"({"3": "6011", "1": "0"})", LR"({"358": "0", "75": "2027-01-05"})"); }

    // Being declared before the account, the stage is destroyed after it, so an account that gives
    // up its timers at its end still finds the time service.
    OnlineStage stage;
    Handle<OnlineAccount> account { new OnlineAccount };
    const Json::Value created { NewEAccountID() };
};

TEST_F(AccountConnectionTest, ConnectTakesTheKeyElementsIdentityAndSaysConnecting)
{
    ASSERT_TRUE(account->Connect(LoginOf(L"ana"), Json::Value(L"127.0.0.1:7001")).asBool());

    // The identity holds "67", "53" and "249" of the login record, and "879" as null because the
    // record has none. The login information read back below has no "879" member and leaves the
    // password out.
    const Json::Value keyed = Json(LR"({"Type": "EAccountID", "Generator": "KeyElements", "879": null,
        "67": "8", "53": "b1", "249": "ana"})");
    EXPECT_EQ(account->GetAccountID(), keyed);
    const auto renamed = Posts(EAccountRenamedMsg);
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0][L"AccountID"], created);
    EXPECT_EQ(renamed[0][L"NewAccountID"], keyed);
    // The payload of a status message is the identity itself, not an object around it. It is
    // already the new one, which is why the rename has to be sent first: a listener that knows the
    // old identity could not place the status otherwise.
    EXPECT_EQ(Posts(EAccountStatusMsg), std::vector<Json::Value> { keyed });
    // The rename comes before the status.
    const auto sequence = stage.centre->Sequence();
    ASSERT_EQ(sequence.size(), 2u);
    EXPECT_EQ(sequence[0].msgId, EAccountRenamedMsg);

    const Json::Value login = account->GetLoginInfo();
    EXPECT_FALSE(login.isMember(L"879"));
    EXPECT_FALSE(login.isMember(L"58"));
    EXPECT_EQ(login[L"249"], Json::Value(L"ana"));
    EXPECT_EQ(login[L"SvrAddr"], Json::Value(L"127.0.0.1:7001"));
    // The name under which billing is kept is derived from the new identity, not from the
    // generated one.
    EXPECT_EQ(login[L"Name"], Json::Value(IdentityDigest(keyed)));
    const Json::Value status = account->GetStatus();
    EXPECT_EQ(status[L"ConnectStatus"], Json::Value(L"Connecting"));
    EXPECT_EQ(status[L"TradeServerAddr"], Json::Value(L"127.0.0.1"));
    EXPECT_EQ(status[L"TradeServerPort"], Json::Value(7001));
    EXPECT_EQ(status[L"Username"], Json::Value(L"ana"));
    EXPECT_EQ(stage.centre->RegisteredIds(),
              (std::set<std::uint32_t> { 58007042, 58007103, 58007039, 58007228, 10000003, 58007118, 58007126,
                                         58007128 }));

    // Again with the same record: an equal rename, one alias for it.
    ASSERT_TRUE(account->Connect(LoginOf(L"ana"), Json::Value()).asBool());
    const auto again = Posts(EAccountRenamedMsg);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1][L"AccountID"], again[1][L"NewAccountID"]);
    // The former identity stays as an alias. The second Connect renames the account to the
    // identity it already has, and the set does not grow.
    EXPECT_EQ(account->Aliases(), (std::set<Json::Value> { created, keyed }));
}

TEST_F(AccountConnectionTest, TheBillingNameDigestsTheWholeIdentityText)
{
    const Json::Value a = Json(LR"({"Type": "EAccountID", "Generator": "KeyElements", "249": "trader-000001"})");
    const Json::Value b = Json(LR"({"Type": "EAccountID", "Generator": "KeyElements", "249": "trader-000002"})");
    // Only the last character differs, well past half of the text.
    EXPECT_NE(IdentityDigest(a), IdentityDigest(b));
    const std::wstring name = IdentityDigest(a);
    // An MD5 has 16 bytes, written as two upper-case hex digits each, which makes 32 characters.
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos);
    // MD5 of the UTF-16LE bytes of the compact text {"a":"中"} with its closing line end, as a
    // stored billing unit is named.
    EXPECT_EQ(IdentityDigest(Json(LR"({"a": "中"})")), L"A344B9D4F780CCFE4A3C9140A6D63DD5");
}

TEST_F(AccountConnectionTest, UnusableLoginRecordsChangeNothingAndSendNothing)
{
    // In turn: null, a text, an empty array, a header without a login record, a record that is no
    // object, one without "67" and one without "249". The last two show that the rest of a record
    // does not make up for either member.
    for (const wchar_t* login : { L"null", L"\"ana\"", L"[]", L"[{}]", LR"([{}, "x"])",
                                  LR"([{}, {"53": "b1", "249": "ana"}])", LR"([{}, {"67": "8", "53": "b1"}])" }) {
        stage.log->Clear();
        EXPECT_FALSE(account->Connect(Json(login), Json::Value(L"h:1")).asBool()) << WideToUtf8(login);
        for (const auto& line : stage.log->Lines())
            EXPECT_EQ(line.text.find(L"SendRequest"), std::wstring::npos) << WideToUtf8(line.text);
    }
    EXPECT_TRUE(stage.centre->Sequence().empty());
    EXPECT_EQ(account->GetAccountID(), created);
    EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"Unknown"));
    // An address was given with every refused login, but it is not stored: the record is checked
    // before anything is written.
    EXPECT_FALSE(account->GetLoginInfo().isMember(L"SvrAddr"));
}

TEST_F(AccountConnectionTest, OnlyAHostAndPortTextSetsTheServerMembers)
{
    struct Row {
        const wchar_t* address;
        const wchar_t* user;
        const wchar_t* expected;  // the three members, or null for none
    };
    // The host is the text before the first colon, and a port that is not a number becomes 0, so
    // "h:x:y" gives "h" and 0, and ":" gives an empty host and 0. Without a colon, or with a value
    // that is not text, none of the three members is set, not even the user name. An empty user
    // name just leaves that member out.
    const Row rows[] = {
        { LR"("10.0.0.5:7001")", L"ana", LR"({"TradeServerAddr": "10.0.0.5", "TradeServerPort": 7001, "Username": "ana"})" },
        { LR"("10.0.0.5:7001")", L"", LR"({"TradeServerAddr": "10.0.0.5", "TradeServerPort": 7001})" },
        { LR"("h")", L"ana", L"{}" },
        { LR"(":")", L"ana", LR"({"TradeServerAddr": "", "TradeServerPort": 0, "Username": "ana"})" },
        { LR"("h:x:y")", L"ana", LR"({"TradeServerAddr": "h", "TradeServerPort": 0, "Username": "ana"})" },
        { LR"([1, "a"])", L"ana", L"{}" },
        { L"[]", L"ana", L"{}" },
        { L"null", L"ana", L"{}" },
    };
    for (const Row& row : rows) {
        // A new account for each row, because members set by an earlier address would still be in
        // the status of a reused one.
        Handle<OnlineAccount> fresh(new OnlineAccount);
        ASSERT_TRUE(fresh->Connect(LoginOf(row.user), Json(row.address)).asBool()) << WideToUtf8(row.address);
        Json::Value members(Json::objectValue);
        const Json::Value status = fresh->GetStatus();
        // Copies the members that exist, so that one left out is told apart from one present with
        // an empty or zero value.
        for (const wchar_t* key : { L"TradeServerAddr", L"TradeServerPort", L"Username" })
            if (status.isMember(key)) members[key] = status[key];
        EXPECT_EQ(members, Json(row.expected)) << WideToUtf8(row.address);
        // The login information keeps the address as it was given, even where it is an array or
        // null and sets no server members.
        EXPECT_EQ(fresh->GetLoginInfo()[L"SvrAddr"], Json(row.address));
    }
}

TEST_F(AccountConnectionTest, TheQuoteLoginRecordSwitchesBillingOnlyWhenItIsWhole)
{
    // Builds a record of the given size filled with zeros, with the flags at index 6.
    const auto rb = [](Json::ArrayIndex size, const Json::Value& flags) {
        Json::Value record(Json::arrayValue);
        for (Json::ArrayIndex i = 0; i < size; ++i) record.append(i == 6 ? flags : Json::Value(0));
        return record;
    };
    struct Row {
        Json::Value record;
        bool before, after;
    };
    // The value 8 is one bit: 15 contains it and switches billing on, 7 does not and switches it
    // off. The text "8" and the fraction 8.5 count as not set. A record of 99 elements is not
    // whole, so the switch keeps its former value whichever that was, and so does a text.
    const Row rows[] = {
        { rb(100, Json::Value(8)), false, true },     { rb(100, Json::Value(15)), false, true },
        { rb(100, Json::Value(7)), true, false },     { rb(100, Json::Value(L"8")), true, false },
        { rb(100, Json::Value(8.5)), true, false },   { rb(99, Json::Value(8)), false, false },
        { rb(99, Json::Value(0)), true, true },       { Json::Value(L"text"), true, true },
    };
    for (const Row& row : rows) {
        stage.container->SetStoredJPath(RbPath, row.record);
        // The account is reused, so the switch is set by hand each round. Where a change is
        // expected it starts at the opposite value, or a Connect that did nothing would pass.
        account->billingEnabled = row.before;
        account->Connect(LoginOf(L"ana"), Json::Value());
        EXPECT_EQ(account->billingEnabled.load(), row.after) << WideToUtf8(row.record.toFastString());
    }
}

// One member read alone answers as the whole record's copy does, through every state; a copy
// taken before keeps what it had.
TEST_F(AccountConnectionTest, AStatusMemberReadsAsTheStatusRecordHoldsIt)
{
    // Compares the single-member read with a full copy of the status, also for a name that does
    // not exist, where both have to give null.
    const auto same = [&](const char* when) {
        const Json::Value status = account->GetStatus();
        for (const wchar_t* name : { L"ConnectStatus", L"Connect", L"75", L"NoSuchMember" })
            EXPECT_EQ(account->GetStatusMember(name), status[name]) << when << " " << WideToUtf8(name);
    };
    same("created");
    const Json::Value before = account->GetStatus();
    ASSERT_TRUE(account->Connect(LoginOf(L"ana"), Json::Value()).asBool());
    same("connected");
    account->MarkDead();
    EXPECT_EQ(account->GetStatusMember(L"ConnectStatus"), Json::Value(L"Dead"));
    same("dead");
    EXPECT_TRUE(account->Logout(Json::Value()).asBool());
    same("logged out");
    // The copy was taken before the first Connect. It must not follow the later changes to the
    // account's own record.
    EXPECT_EQ(before[L"ConnectStatus"], Json::Value(L"Unknown"));
}

TEST_F(AccountConnectionTest, LogoutStopsEverythingAndSaysFailedEachTime)
{
    // Logging out without ever having connected is allowed: it returns true, sends a status
    // message and leaves the state at Failed.
    EXPECT_TRUE(account->Logout(Json::Value()).asBool());
    EXPECT_EQ(Posts(EAccountStatusMsg), std::vector<Json::Value> { created });
    EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"Failed"));
    const auto lines = stage.log->Lines();
    const auto logout = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.text == L"登出"; });
    ASSERT_NE(logout, lines.end());
    EXPECT_EQ(logout->code, 8);
    Json::Value record(Json::objectValue);
    record[L"EAccountID"] = created;
    EXPECT_EQ(logout->record, record);
    EXPECT_EQ(logout->tag, L"ZRAccount2");

    ASSERT_TRUE(account->Connect(LoginOf(L"ana"), Json::Value()).asBool());
    // Leaves a request open and a quote subscriber in use, so that the log-outs have something to
    // clear. The second log-out in a row finds nothing left and must still succeed.
    account->AddPending(L"12", 6078, Json(LR"([{"3": "6078"}])"));
    EXPECT_TRUE(account->GetQuoteSubscriber());
    EXPECT_TRUE(account->Logout(Json::Value()).asBool());
    EXPECT_TRUE(account->Logout(Json::Value()).asBool());
    EXPECT_FALSE(account->GetQuoteSubscriber());
    EXPECT_EQ(account->PendingCount(), 0u);
    EXPECT_TRUE(stage.centre->RegisteredIds().empty());
    // After a log-out the account connects again with its handler back.
    ASSERT_TRUE(account->Connect(LoginOf(L"ana"), Json::Value()).asBool());
    EXPECT_EQ(stage.centre->RegisteredIds().size(), 8u);

    const std::size_t said = Posts(EAccountStatusMsg).size();
    account->MarkDead();
    EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"Dead"));
    EXPECT_EQ(Posts(EAccountStatusMsg).size(), said + 1);
}

TEST_F(AccountConnectionTest, LoginSendsThePlatformInformationFirstWhenThereIsOne)
{
    account->Login(LoginOf(L"ana"), Json::Value());
    // With no platform information set and no library loaded, Login records no request. Once the
    // option is there, exactly one request is recorded, function 10100.
    EXPECT_TRUE(account->Requests().empty());
    account->SetOption(L"PlatformInfo", Json(LR"([null, {"992": "1"}])"));
    account->Login(LoginOf(L"ana"), Json::Value());
    EXPECT_EQ(account->Requests(), std::vector<Json::Value> { Json::Value(10100) });
}

TEST_F(AccountConnectionTest, TheLoginAnswerCodeDecidesTheState)
{
    struct Row {
        const wchar_t* header;
        const wchar_t* status;
        const wchar_t* changed;  // the 58007127 payload without "AccountID"
        bool loggedIn;
    };
    // A refusal with -2, -3, -5, -7, -8 or -9 is final: the state is Failed and the message gives
    // the code as a number. With -4 and -1 the state goes back to Unknown and no reason is sent. A
    // header without "1", or with a text that is no number, counts as a success.
    const Row rows[] = {
        { LR"({"3": "6011", "1": "-2"})", L"Failed", LR"({"NewStatus": "Failed", "Reason": -2})", false },
        { LR"({"3": "6011", "1": "-3"})", L"Failed", LR"({"NewStatus": "Failed", "Reason": -3})", false },
        { LR"({"3": "6011", "1": "-5"})", L"Failed", LR"({"NewStatus": "Failed", "Reason": -5})", false },
        { LR"({"3": "6011", "1": "-7"})", L"Failed", LR"({"NewStatus": "Failed", "Reason": -7})", false },
        { LR"({"3": "6011", "1": "-8"})", L"Failed", LR"({"NewStatus": "Failed", "Reason": -8})", false },
        { LR"({"3": "6095", "1": "-9"})", L"Failed", LR"({"NewStatus": "Failed", "Reason": -9})", false },
        { LR"({"3": "6011", "1": "-4"})", L"Unknown", LR"({"NewStatus": "Unknown"})", false },
        { LR"({"3": "6011", "1": "-1"})", L"Unknown", LR"({"NewStatus": "Unknown"})", false },
        { LR"({"3": "6011"})", L"OK", LR"({"NewStatus": "OK"})", true },
        { LR"({"3": "6011", "1": "abc"})", L"OK", LR"({"NewStatus": "OK"})", true },
    };
    for (const Row& row : rows) {
        Handle<OnlineAccount> fresh(new OnlineAccount);
        fresh->AddAccountID(created);
        // Set to something other than 0, so the check below can tell a counter that was reset from
        // one left alone. A success sets it to 0, and any other outcome keeps the 4.
        fresh->SetOption(L"RetryConnectCounter", Json::Value(4));
        const std::size_t before = Posts(EAccountStatusChangedMsg).size();
        Json::Value answer(Json::arrayValue);
        answer.append(Json(row.header));
        fresh->STEPRequestCallBack(answer);
        const Json::Value status = fresh->GetStatus();
        EXPECT_EQ(status[L"ConnectStatus"], Json::Value(row.status)) << WideToUtf8(row.header);
        EXPECT_EQ(status[L"Connect"], Json::Value(row.loggedIn));
        EXPECT_EQ(fresh->LoggedIn(), row.loggedIn);
        const auto changed = Posts(EAccountStatusChangedMsg);
        ASSERT_EQ(changed.size(), before + 1) << WideToUtf8(row.header);
        Json::Value expected = Json(row.changed);
        expected[L"AccountID"] = created;
        // The fresh accounts share one stage and one identity, so the messages pile up over the
        // rows and the last one is the row's own.
        EXPECT_EQ(changed.back(), expected) << WideToUtf8(row.header);
        EXPECT_EQ(fresh->GetOption(L"RetryConnectCounter"), Json::Value(row.loggedIn ? 0 : 4));
        // Only the header: the trading date stays as it was.
        EXPECT_FALSE(status.isMember(L"75"));
    }
}

TEST_F(AccountConnectionTest, ALoginFlagOfSixtyElevenIgnoresTheAnswerAndTheDateIsKept)
{
    // With "358" at "1" the whole 6011 answer is passed over, although its code is a success: no
    // message, no state and no date.
    Answer(LR"({"3": "6011", "1": "0"})", LR"({"358": "1", "75": "2027-01-05"})");
    EXPECT_TRUE(Posts(EAccountStatusMsg).empty());
    EXPECT_TRUE(Posts(EAccountStatusChangedMsg).empty());
    EXPECT_FALSE(account->GetStatus().isMember(L"75"));
    EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"Unknown"));
    EXPECT_FALSE(account->LoggedIn());

    // 6095 knows no such flag.
    Answer(LR"({"3": "6095", "1": "0"})", LR"({"358": "1", "75": "2027-01-04"})");
    EXPECT_TRUE(account->LoggedIn());
    LogIn();
    const Json::Value status = account->GetStatus();
    EXPECT_EQ(status[L"75"], Json::Value(L"2027-01-05"));
    // The same date is kept twice, as the text from the answer and as a number made of its digits
    // without the hyphens.
    EXPECT_EQ(status[L"TradeDate"], Json::Value(20270105));
    EXPECT_EQ(status[L"ConnectErrCode"], Json::Value(0));
    EXPECT_EQ(account->GetTradingDate(), L"2027-01-05");
}

TEST_F(AccountConnectionTest, ASuccessfulLoginStartsTheTasksOnTimersOfTheirIntervals)
{
    account->ApplyOptions(Json(LR"({"AutoQueryMoneyDelay": 2500})"));
    LogIn();
    EXPECT_EQ(stage.time->GetTimers(), Json(LR"(["T1", "T2"])"));
    EXPECT_EQ(stage.time->OptionsOf(L"T1"), Json(LR"({"DueTime": 2500, "Period": 2500})"));
    EXPECT_EQ(stage.time->OptionsOf(L"T2"), Json(LR"({"DueTime": 5000, "Period": 5000})"));
    EXPECT_TRUE(stage.time->Armed(L"T1"));

    // A second login replaces each timer.
    LogIn();
    // New names show that the old timers were removed and new ones made. The task count stays at
    // two, so a repeated login does not run a task twice.
    EXPECT_EQ(stage.time->GetTimers(), Json(LR"(["T3", "T4"])"));
    EXPECT_EQ(account->TimedTaskCount(), 2u);

    Handle<OnlineAccount> polling(new OnlineAccount);
    polling->ApplyOptions(Json(LR"({"ServerHasNoPush": true})"));
    Json::Value answer = Json(LR"([{"3": "6011"}])");
    polling->STEPRequestCallBack(answer);
    // Without pushes from the server the account has to poll, so three more tasks are started
    // beside the usual two.
    EXPECT_EQ(polling->TimedTaskCount(), 5u);
}

TEST_F(AccountConnectionTest, ADueTaskRunsOnceAtTheNextTickOfItsOwnTimer)
{
    account->Connect(LoginOf(L"ana"), Json::Value());
    LogIn();
    // T1 the fund task, T2 the background refresh.
    for (int i = 0; i < 3; ++i) account->MarkTaskDue(&BaseEntityAccount::QueryFundTask);
    account->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(L"T2"), Json::Value());
    EXPECT_TRUE(account->Refreshed().empty());
    account->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(L"T1"), Json::Value());
    account->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(L"T1"), Json::Value());
    EXPECT_EQ(account->Refreshed(), std::vector<Json::Value> { Json::Value(6012) });
    EXPECT_EQ(account->FullRefreshes(), 0);

    account->MarkTaskDue(&BaseEntityAccount::BackgroundRefreshTask);
    // A tick that names no timer runs nothing and does not use up the due mark, so the next T2
    // tick still does the refresh.
    account->OnVekoNotify(Veko::Interface::MsgTimerFired, Json(L"{}"), Json::Value());
    EXPECT_EQ(account->FullRefreshes(), 0);
    account->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(L"T2"), Json::Value());
    EXPECT_EQ(account->FullRefreshes(), 1);
}

TEST_F(AccountConnectionTest, NoTimerOfTheAccountOutlivesItsLogoutOrItsEnd)
{
    account->Connect(LoginOf(L"ana"), Json::Value());
    LogIn();
    ASSERT_EQ(stage.time->GetTimers().size(), 2u);
    account->Logout(Json::Value());
    EXPECT_EQ(stage.time->GetTimers(), Json(L"[]"));
    // A tick that was already on its way runs nothing.
    account->MarkTaskDue(&BaseEntityAccount::QueryFundTask);
    account->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(L"T1"), Json::Value());
    EXPECT_TRUE(account->Refreshed().empty());

    account->Connect(LoginOf(L"ana"), Json::Value());
    LogIn();
    EXPECT_EQ(stage.time->GetTimers().size(), 2u);
    // Drops the last handle without a log-out, so the timers have to be removed by the account's
    // own end.
    account = {};
    EXPECT_EQ(stage.time->GetTimers(), Json(L"[]"));
}

TEST_F(AccountConnectionTest, TheDispatchBroadcastsWhatTheHooksMadeOfTheAnswer)
{
    account->CacheResult(Json::Value(6044), Json::Value());
    account->CacheResult(Json::Value(6019), Json::Value());
    // The broadcast shows each answer after the account's hooks have worked on it: the fund record
    // is recomputed and the two contract records give way to a single null. An answer whose
    // function is not a number is still broadcast, unchanged.
    for (const wchar_t* text : { LR"([{"3": "6012"}, {"101": "1"}])", LR"([{"3": "6018"}, {"63": "AG2406"}, {"63": "M2405"}])",
                                 LR"([{"3": "6044"}, {"x": "1"}])", LR"([{"3": "6019"}, {"65": "9"}])",
                                 LR"([{"3": "abc"}, {"x": "2"}])" }) {
        Json::Value answer = Json(text);
        account->STEPRequestCallBack(answer);
    }
    const auto broadcast = Posts(EAccountRawAnswerMsg);
    ASSERT_EQ(broadcast.size(), 5u);
    EXPECT_EQ(broadcast[0][L"RawContent"], Json(LR"([{"3": "6012"}, {"101": "recomputed"}])"));
    EXPECT_EQ(broadcast[1][L"RawContent"], Json(LR"([{"3": "6018"}, null])"));
    EXPECT_EQ(broadcast[4][L"RawContent"], Json(LR"([{"3": "abc"}, {"x": "2"}])"));
    for (const auto& post : broadcast) {
        EXPECT_EQ(post[L"AccountID"], created);
        EXPECT_FALSE(post.isMember(L"BlockRequest"));
    }
    EXPECT_EQ(account->GetData(Json::Value(6044), Json::Value()), Json(LR"([{"3": "6044"}, {"x": "1"}])"));
    // Both functions were set up for caching in the same way, but an order answer is not kept in
    // this cache, while the 6044 answer is.
    EXPECT_TRUE(account->GetData(Json::Value(6019), Json::Value()).isNull());
    std::vector<std::wstring> updated;
    for (const auto& post : Posts(EAccountDataUpdatedMsg)) updated.push_back(post[L"DataType"].asString());
    // Of the five answers, the fund and the order answer announce updated data, in the order they
    // came. The contract answer, 6044 and the unreadable function do not.
    EXPECT_EQ(updated, (std::vector<std::wstring> { L"Fund", L"Order" }));
}

TEST_F(AccountConnectionTest, AnAnswerClosesItsPendingRequestAndWakesOnlyItsBlockedSender)
{
    account->AddPending(L"7", 6078, Json(LR"([{"3": "6078"}, {"a": "1"}])"));
    account->AddPending(L"8", 6078, Json(LR"([{"3": "6078"}, {"a": "2"}])"));
    account->Blocks().Create(Json::Value(L"7"));
    // The event is fetched and held before the answer comes, so the wait below works on this very
    // object whatever the answer does to the entry of request 7.
    const auto event = account->Blocks().Get(Json::Value(L"7"));
    Json::Value answer = Json(LR"([{"3": "6078", "5": "7"}])");
    account->STEPRequestCallBack(answer);
    Json::Value unnumbered = Json(LR"([{"3": "6078"}])");
    account->STEPRequestCallBack(unnumbered);

    // A wait of 0 does not block, so it succeeds only if the answer has already signalled the
    // event.
    EXPECT_TRUE(event->Wait(0));
    // Request 8 stays: one entry in each of the three maps.
    EXPECT_EQ(account->PendingCount(), 3u);
    const auto broadcast = Posts(EAccountRawAnswerMsg);
    ASSERT_EQ(broadcast.size(), 2u);
    // The mark tells listeners that a blocked sender was waiting for this answer. The answer
    // without a request number matches no sender and carries no mark.
    EXPECT_EQ(broadcast[0][L"BlockRequest"], Json::Value(true));
    EXPECT_FALSE(broadcast[1].isMember(L"BlockRequest"));
}

TEST_F(AccountConnectionTest, TheFilterDeliversAccountMessagesOnlyForEqualIds)
{
    Handle<OnlineAccount> other(new OnlineAccount);
    other->AddAccountID(NewEAccountID());
    Json::Value fromA(Json::objectValue);
    fromA[L"AccountID"] = created;
    fromA[L"DataType"] = L"Fund";
    // Three verdicts: 1 delivers a message that carries the account's own identity, -1 holds back
    // one with a foreign identity or none, and 0 means that the filter has no say over this
    // message, even though the payload names the account.
    EXPECT_EQ(account->FilterMsg(EAccountDataUpdatedMsg, fromA, Json::Value()), 1);
    EXPECT_EQ(other->FilterMsg(EAccountDataUpdatedMsg, fromA, Json::Value()), -1);
    EXPECT_EQ(account->FilterMsg(EAccountDataUpdatedMsg, Json(L"{}"), Json::Value()), -1);
    EXPECT_EQ(account->FilterMsg(EAccountStatusMsg, fromA, Json::Value()), 0);
    EXPECT_EQ(account->GetFilteredMsgIds(),
              (std::vector<std::uint32_t> { 58007122, 58007121, 58007123, 58007124, 58007020 }));
}

TEST_F(AccountConnectionTest, ARawPushIsDispatchedOnlyForThisAccount)
{
    Json::Value foreign(Json::objectValue);
    foreign[L"EAccountID"] = NewEAccountID();
    foreign[L"RawData"] = Json(LR"([{"3": "6040"}])");
    // A foreign identity, no identity, and two payloads that are not objects. All are dropped
    // before the dispatch, so no broadcast follows.
    for (const Json::Value& payload : { foreign, Json(LR"({"RawData": [{"3": "6040"}]})"), Json(L"null"),
                                        Json(L"[1]") })
        account->OnVekoNotify(EAccountRawPushMsg, payload, Json::Value());
    EXPECT_TRUE(Posts(EAccountRawAnswerMsg).empty());

    Json::Value own = foreign;
    own[L"EAccountID"] = created;
    account->OnVekoNotify(EAccountRawPushMsg2, own, Json::Value());
    // The identity now fits, but the content is no array. It is dropped as well, so the broadcast
    // of the push before it remains the only one.
    own[L"RawData"] = Json(L"\"no answer\"");
    account->OnVekoNotify(EAccountRawPushMsg, own, Json::Value());
    ASSERT_EQ(Posts(EAccountRawAnswerMsg).size(), 1u);
    EXPECT_EQ(Posts(EAccountRawAnswerMsg)[0][L"RawContent"], Json(LR"([{"3": "6040"}])"));
}

TEST_F(AccountConnectionTest, ALostLinkSaysFailedAndReportsTheLibrarysError)
{
    LogIn();
    const std::size_t before = stage.centre->Sequence().size();
    Json::Value answer = Json(LR"([{"3": "57003", "1": "-9", "2": "x"}])");
    account->STEPRequestCallBack(answer);
    const auto sequence = stage.centre->Sequence();
    ASSERT_GE(sequence.size(), before + 3);
    // The status goes out before the error, so a listener that handles the error message already
    // finds the account marked as failed.
    EXPECT_EQ(sequence[before].msgId, EAccountStatusMsg);
    EXPECT_EQ(sequence[before + 1].msgId, EAccountConnectErrorMsg);
    Json::Value expected = Json(LR"({"ErrorCode": "-9", "ErrorMsg": "x"})");
    expected[L"AccountID"] = created;
    EXPECT_EQ(sequence[before + 1].payload, expected);
    EXPECT_EQ(account->GetStatus()[L"Connect"], Json::Value(false));
    EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"Failed"));
    // The link is gone, so the next Connect logs in again.
    EXPECT_FALSE(account->LoggedIn());

    Json::Value bare = Json(LR"([{"3": "57003"}])");
    account->STEPRequestCallBack(bare);
    // An error answer without code and text still sends the message, with both members as empty
    // texts.
    EXPECT_EQ(Posts(EAccountConnectErrorMsg).back(), [&] {
        Json::Value e = Json(LR"({"ErrorCode": "", "ErrorMsg": ""})");
        e[L"AccountID"] = created;
        return e;
    }());
    const std::size_t count = stage.centre->Sequence().size();
    Json::Value empty(Json::arrayValue);
    // Called directly with an array that lacks even the header. Nothing is sent.
    account->OnConnectError(empty);
    EXPECT_EQ(stage.centre->Sequence().size(), count);
}

TEST_F(AccountConnectionTest, PositionVolumesCountPositionsAndNeverTheHeader)
{
    // The header carries a volume of its own, so a sum that started at index 0 would find a
    // position where there is none.
    account->Fill(OnlineAccount::Cache::Position, Json(LR"([{"1": "0", "137": "99"}])"));
    EXPECT_FALSE(account->HasPositions());
    account->Fill(OnlineAccount::Cache::Position,
                  Json(LR"([{"1": "0", "137": "99"}, {"63": "AG2406", "137": "3"}, {"63": "M2405", "137": "5"}])"));
    EXPECT_TRUE(account->HasPositions());
    struct Row {
        const wchar_t* filter;
        std::int64_t total, count;
    };
    // Without a filter the sum is 3 + 5 = 8 over two positions. A contract that fits none gives
    // zeros, and the call still returns true.
    for (const Row& row : { Row { L"null", 8, 2 }, Row { LR"({"63": "M2405"})", 5, 1 }, Row { LR"({"63": "X"})", 0, 0 } }) {
        // Starting at -1 shows that the call writes all four results, also those that come out as
        // zero.
        std::int64_t today = -1, total = -1, todayCount = -1, totalCount = -1;
        EXPECT_TRUE(account->GroupPositionVolumeByToday(Json(row.filter), today, total, todayCount, totalCount));
        EXPECT_EQ(total, row.total) << WideToUtf8(row.filter);
        EXPECT_EQ(totalCount, row.count) << WideToUtf8(row.filter);
        EXPECT_EQ(today, 0);
        EXPECT_EQ(todayCount, 0);
    }
}

// Instruments of market 9001 quote in hundredths; others have no record.
class HundredthsQuoteData : public qsessiontest::FakeBaseQuoteData {
public:
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        if (key.MarketID != 9001) return {};
        auto item = std::make_shared<Veko::BaseItemData>();
        item->MarketID = key.MarketID;
        item->VKCode = key.VKCode;
        // A price is multiplied by this rate, so 10.5 becomes 1050 in quote units.
        item->PriceRate = 100;
        return item;
    }
};

TEST_F(AccountConnectionTest, TheWatchKeepsWorkingOrdersOnceWithTheirLimitInQuoteUnits)
{
    const Json::Value orders = Json(LR"([
        {"65": "1", "156": "0", "54": "SHFE", "63": "ag2406", "40": "2", "129": "10.5", "112": "0"},
        {"65": "2", "156": "e", "54": "SHFE", "63": "AG2406", "40": "2", "129": "10.5", "112": "0"},
        {"65": "3", "156": "1", "54": "SHFE", "63": "AG2406", "127": "1", "129": "10.5", "112": "1"},
        {"65": "4", "156": "0", "54": "SHFE", "63": "AG2406", "127": "0", "129": "3.3", "112": "1"},
        {"65": "5", "156": "2", "54": "DCE", "63": "M2405", "127": "", "129": "3000", "112": "0"},
        {"65": "1", "156": "0", "54": "SHFE", "63": "AG2406", "40": "2", "129": "99", "112": "1"}])");
    Handle<HundredthsQuoteData> quoteData(new HundredthsQuoteData);
    stage.Add(quoteData);
    // While the server sends pushes there is no need to watch prices, so the same order that is
    // kept below is passed over here.
    account->WatchWorkingOrder(orders[0u]);
    EXPECT_TRUE(account->Watched().empty());

    account->ApplyOptions(Json(LR"({"ServerHasNoPush": true})"));
    for (const Json::Value& order : orders) account->WatchWorkingOrder(order);
    // Each entry reads market, contract, limit, direction. Order 1 has its code put in upper case
    // and its limit at 10.5 times 100; its later double with a price of 99 does not replace it.
    // Order 2 is final and not kept. Order 3, with "127" at "1", has no limit, while order 4 with
    // "0" gets 330. Order 5 lies in market 9002, where no price rate is to be had, and ends with
    // 0.
    EXPECT_EQ(account->Watched(), (std::map<std::wstring, std::wstring> { { L"1", L"9001 AG2406 1050 0" },
                                                                          { L"3", L"9001 AG2406 0 1" },
                                                                          { L"4", L"9001 AG2406 330 1" },
                                                                          { L"5", L"9002 M2405 0 0" } }));
}

TEST_F(AccountConnectionTest, ThePasswordOfTheLoginNeverReachesALogOrAMessage)
{
    account->Connect(LoginOf(L"ana"), Json::Value(L"h:1"));
    // A full cycle of connecting, logging in and logging out, so that the messages and log lines
    // of each stage are among those searched below.
    LogIn();
    account->Logout(Json::Value());
    for (const auto& line : stage.log->Lines()) {
        EXPECT_EQ(line.detail.find(L"s3cret-pw"), std::wstring::npos) << WideToUtf8(line.text);
        EXPECT_EQ(line.record.toFastString().find(L"s3cret-pw"), std::wstring::npos);
    }
    for (const auto& post : stage.centre->Sequence())
        EXPECT_EQ(post.payload.toFastString().find(L"s3cret-pw"), std::wstring::npos) << post.msgId;
    EXPECT_EQ(account->GetLoginInfo().toFastString().find(L"s3cret-pw"), std::wstring::npos);
}

TEST_F(AccountConnectionTest, AnswersDuringALogoutFromAnotherThreadAreHandledOrDropped)
{
    account->Connect(LoginOf(L"ana"), Json::Value());
    std::atomic<bool> stop { false };
    // The thread holds a handle of its own, so the account lives as long as the thread uses it. A
    // new answer is built on every round because the dispatch may change the one it is given.
    std::thread answers([&, keep = account] {
        while (!stop) {
            Json::Value answer = Json(LR"([{"3": "6011", "1": "0"}, {"75": "2027-01-05"}])");
            keep->STEPRequestCallBack(answer);
            keep->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(L"T1"), Json::Value());
        }
    });
    // Each round tears down and sets up again the handlers, timers and state that the other thread
    // is using at that moment. The loop makes no check: a crash or a deadlock is what it would
    // bring out.
    for (int i = 0; i < 50; ++i) {
        account->Logout(Json::Value());
        account->Connect(LoginOf(L"ana"), Json::Value());
    }
    account->Logout(Json::Value());
    stop = true;
    answers.join();
    // After the log-out before it, an answer still under way could log the account in again. Once
    // the thread has been joined nothing more can come, so this last log-out makes the final state
    // certain.
    account->Logout(Json::Value());
    EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"Failed"));
}

}  // namespace accountconnection_test
