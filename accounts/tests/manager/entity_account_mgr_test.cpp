// The entity-account manager over accounts of the scripted trade-API stand-in: filing by id and
// by user handle, look-ups, renames and removals, rebinding, destroying and stopping, and
// answers that come through the process's trade-API callback.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/ManagerStage.h"
#include "common/AccountMessages.h"
#include "sdk/util/JsonConvert.h"

namespace entityaccountmgr_test {

using namespace std::chrono_literals;
using accounttest::DeliverScripted;
using accounttest::ManagerStage;
using accounttest::TradeApiAccount;
using Veko::Utility::Handle;
namespace Msg = Veko::Account;

const auto UuidId = TradeApiAccount::UuidId;

// A one-shot gate a hooked call waits at, with a deadline so a broken test never hangs.
class Gate {
public:
    void Arrive()
    {
        std::unique_lock guard(m_lock);
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait_for(guard, 10s, [&] { return m_open; });
    }
    bool WaitArrived()
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, 10s, [&] { return m_arrived; });
    }
    void Open()
    {
        std::lock_guard guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_arrived { false };
    bool m_open { false };
};

class EntityAccountMgrTest : public ::testing::Test {
protected:
    ManagerStage stage;
    Veko::Account::EntityAccountMgr& manager = *stage.manager;
};

TEST_F(EntityAccountMgrTest, StartListensToRenamesAndRemovalsAndStopLeavesThem)
{
    manager.OnStart();
    EXPECT_EQ(stage.centre->RegisteredIds(),
              (std::set<std::uint32_t> { Msg::EAccountRemovedMsg, Msg::EAccountRenamedMsg }));
    manager.OnStop();
    EXPECT_TRUE(stage.centre->RegisteredIds().empty());
}

TEST_F(EntityAccountMgrTest, ARenamedAccountIsFoundUnderItsNewIdOnlyAndItsAnswersStillReachIt)
{
    const Json::Value created = UuidId(L"c1");
    const auto account = stage.File(created);
    ASSERT_GT(account->GetUserHandle(), 0);
    EXPECT_EQ(account->Aliases(), std::vector<Json::Value> { created });

    const Json::Value renamed = TradeApiAccount::KeyId(L"8", L"0001", L"12345");
    account->Rename(renamed);
    const auto posts = stage.centre->Posts(Msg::EAccountRenamedMsg);
    ASSERT_EQ(posts.size(), 1u);
    manager.OnVekoNotify(Msg::EAccountRenamedMsg, posts[0], Json::Value());

    EXPECT_FALSE(manager.GetEntityAccount(created));
    EXPECT_EQ(manager.GetEntityAccount(renamed), account);
    EXPECT_EQ(manager.FindEntityAccount(L"8", L"0001", L"12345"), account);

    // The user map is not touched: an answer of the library still finds the account.
    account->api.SetAddress(L"TRADEIP", L"script:");
    ASSERT_EQ(DeliverScripted(account->GetUserHandle(), R"([{"1":"0","3":"6012","5":"1"},{"93":"100.00"}])"), 0);
    const auto answers = stage.centre->WaitFor(Msg::EAccountRawAnswerMsg, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], ParseJsonText(LR"({"AccountID": {"Type": "EAccountID", "Generator": "KeyElements",
        "67": "8", "249": "0001", "879": "12345"}, "RawContent": [{"1":"0","3":"6012","5":"1"},{"93":"100.00"}]})"));
}

TEST_F(EntityAccountMgrTest, AUserHandleThatNoAccountHoldsGetsMinusOne)
{
    const auto account = stage.File(UuidId(L"c1"));
    EXPECT_EQ(manager.DispatchStepResponse(account->GetUserHandle() + 1000, 1), -1);
    EXPECT_TRUE(stage.centre->Posts(Msg::EAccountRawAnswerMsg).empty());
}

TEST_F(EntityAccountMgrTest, MessagesWithoutAnEntityAccountIdChangeNothing)
{
    const Json::Value id = UuidId(L"c1");
    const auto account = stage.File(id, L"");
    const Json::Value notIds[] = { Json::Value(), Json::Value(L"c1"), ParseJsonText(L"[1]"),
                                   ParseJsonText(LR"({"Type": "VAccountID"})"), ParseJsonText(LR"({"Type": 1})") };
    for (const Json::Value& bad : notIds) {
        Json::Value rename(Json::objectValue);
        rename[L"AccountID"] = id;
        rename[L"NewAccountID"] = bad;
        manager.OnVekoNotify(Msg::EAccountRenamedMsg, rename, Json::Value());
        Json::Value removal(Json::objectValue);
        removal[L"AccountID"] = bad;
        manager.OnVekoNotify(Msg::EAccountRemovedMsg, removal, Json::Value());
        EXPECT_EQ(manager.GetEntityAccount(id), account) << JsonToFastText(bad);
        EXPECT_FALSE(manager.GetEntityAccount(bad));
    }
    for (const wchar_t* payload : { LR"({"NewAccountID": {"Type": "EAccountID", "Identity": "n"}})", L"null", L"[]" }) {
        manager.OnVekoNotify(Msg::EAccountRenamedMsg, ParseJsonText(payload), Json::Value());
        manager.OnVekoNotify(Msg::EAccountRemovedMsg, ParseJsonText(payload), Json::Value());
    }
    EXPECT_EQ(manager.GetEntityAccount(id), account);
    EXPECT_EQ(manager.GetEntityAccountIDs(), std::set<Json::Value> { id });
}

TEST_F(EntityAccountMgrTest, ARemovalForgetsTheIdButAnswersStillReachTheAccount)
{
    const Json::Value id = UuidId(L"c1");
    const auto account = stage.File(id);
    Json::Value removal(Json::objectValue);
    removal[L"AccountID"] = id;
    manager.OnVekoNotify(Msg::EAccountRemovedMsg, removal, Json::Value());
    EXPECT_FALSE(manager.GetEntityAccount(id));

    account->api.SetAddress(L"TRADEIP", L"script:");
    ASSERT_EQ(DeliverScripted(account->GetUserHandle(), R"([{"1":"0","3":"56005"}])"), 0);
    EXPECT_EQ(stage.centre->WaitFor(Msg::EAccountRawAnswerMsg, 1).size(), 1u);
}

TEST_F(EntityAccountMgrTest, FindAndHasMatchOnlyTheThreeKeyFieldsAsExactTexts)
{
    struct Filed {
        const wchar_t* name;
        const wchar_t* id;
    };
    const Filed filed[] = {
        { L"exact", LR"({"Type": "EAccountID", "67": "8", "249": "0001", "879": "12345"})" },
        { L"numeric kind", LR"({"Type": "EAccountID", "67": 8, "249": "0001", "879": "999"})" },
        { L"no 879", LR"({"Type": "EAccountID", "67": "8", "249": "0001", "Generator": "KeyElements"})" },
        { L"other 249", LR"({"Type": "EAccountID", "67": "8", "249": "1", "879": "12345"})" },
        { L"futures", LR"({"Type": "EAccountID", "67": "9", "249": "0001", "879": "12345", "x": 1})" },
    };
    std::map<std::wstring, Handle<TradeApiAccount>> accounts;
    for (const auto& f : filed) accounts[f.name] = stage.File(ParseJsonText(f.id), L"");

    struct Row {
        const wchar_t *field67, *field249, *field879;
        const wchar_t* found;  // nullptr: none
    };
    const Row rows[] = {
        { L"8", L"0001", L"12345", L"exact" },
        { L"8", L"0001", L"999", nullptr },  // "67" is the number 8 there
        { L"8", L"0001", L"", L"no 879" },
        { L"8", L"1", L"12345", L"other 249" },
        { L"9", L"0001", L"12345", L"futures" },
        { L"08", L"0001", L"12345", nullptr },
        { L"8", L"0001", L"12345 ", nullptr },
        { L"8", L"001", L"12345", nullptr },
        { L"8", L"0001", L"1234", nullptr },
    };
    for (const Row& row : rows) {
        const auto found = manager.FindEntityAccount(row.field67, row.field249, row.field879);
        const std::wstring what = std::wstring(row.field67) + L"," + row.field249 + L"," + row.field879;
        if (row.found)
            EXPECT_EQ(found, accounts[row.found]) << what;
        else
            EXPECT_FALSE(found) << what;
        EXPECT_EQ(manager.HasEntityAccount(row.field67, row.field249, row.field879), row.found != nullptr) << what;
    }
}

TEST_F(EntityAccountMgrTest, IdsOfTheWrongTypeAndForeignAccountsAreNeverFiled)
{
    const auto account = Handle<TradeApiAccount>(new TradeApiAccount(Json::Value(), L""));
    const Json::Value notIds[] = { Json::Value(), Json::Value(L"EAccountID"), ParseJsonText(LR"(["EAccountID"])"),
                                   ParseJsonText(LR"({"Type": "VAccountID"})"), ParseJsonText(LR"({"Type": 1})"),
                                   Json::Value(Json::objectValue) };
    for (const Json::Value& bad : notIds) {
        manager.AddEntityAccount(account, bad);
        EXPECT_FALSE(manager.GetEntityAccount(bad)) << JsonToFastText(bad);
        manager.DestroyEntityAccount(bad);
    }
    EXPECT_TRUE(manager.GetEntityAccountIDs().empty());
    EXPECT_TRUE(account->Aliases().empty());
    EXPECT_EQ(account->logouts, 0);
    EXPECT_EQ(manager.DispatchStepResponse(0, 1), -1);

    // An account of another library is no account of this component.
    const Json::Value id = UuidId(L"f1");
    Handle<accounttest::FakeAccount> foreign(new accounttest::FakeAccount(id, Json::Value()));
    manager.AddEntityAccount(foreign, id);
    EXPECT_FALSE(manager.GetEntityAccount(id));
    EXPECT_FALSE(manager.RebindEntityAccount(foreign));
    EXPECT_EQ(manager.DispatchStepResponse(0, 1), -1);
}

TEST_F(EntityAccountMgrTest, ARebindAfterAReopenFilesTheNewUserHandleAndDropsTheOld)
{
    const auto account = stage.File(UuidId(L"c1"));
    const int before = account->GetUserHandle();
    ASSERT_TRUE(account->Reopen());
    const int after = account->GetUserHandle();
    ASSERT_GT(after, 0);
    ASSERT_NE(after, before);

    EXPECT_EQ(manager.DispatchStepResponse(before, 1), -1);
    account->api.SetAddress(L"TRADEIP", L"script:");
    ASSERT_EQ(DeliverScripted(after, R"([{"1":"0","3":"6011","5":"1"}])"), 0);
    EXPECT_EQ(stage.centre->WaitFor(Msg::EAccountRawAnswerMsg, 1).size(), 1u);
}

TEST_F(EntityAccountMgrTest, ADestroyLogsOutOnceAndForgetsTheAccountUnderEveryIdAndItsUser)
{
    const Json::Value own = UuidId(L"c1"), alias = UuidId(L"c2");
    const auto account = stage.File(own);
    manager.AddEntityAccount(account, alias);
    const auto other = stage.File(UuidId(L"o1"));
    const int user = account->GetUserHandle();

    manager.DestroyEntityAccount(own);
    EXPECT_EQ(account->logouts, 1);
    EXPECT_FALSE(manager.GetEntityAccount(own));
    EXPECT_FALSE(manager.GetEntityAccount(alias));
    EXPECT_EQ(manager.GetEntityAccountIDs(), std::set<Json::Value> { UuidId(L"o1") });
    EXPECT_EQ(other->logouts, 0);
    EXPECT_EQ(manager.DispatchStepResponse(user, 1), -1);
    EXPECT_EQ(account->answered, 0);
    EXPECT_EQ(manager.GetEntityAccount(UuidId(L"o1")), other);
}

TEST_F(EntityAccountMgrTest, TheIdListAsksEveryEntryAndEqualIdsCollapse)
{
    const auto account = stage.File(UuidId(L"c1"));
    manager.AddEntityAccount(account, UuidId(L"c2"));
    stage.File(UuidId(L"o1"), L"");
    EXPECT_EQ(manager.GetEntityAccountIDs(), (std::set<Json::Value> { UuidId(L"c1"), UuidId(L"o1") }));
}

TEST_F(EntityAccountMgrTest, StopLogsOutOncePerIdEntryAndTheAccountsStayFiled)
{
    const auto twice = stage.File(UuidId(L"c1"));
    manager.AddEntityAccount(twice, UuidId(L"c2"));
    const auto once = stage.File(UuidId(L"o1"));
    manager.OnStart();
    manager.OnStop();
    EXPECT_EQ(twice->logouts, 2);
    EXPECT_EQ(once->logouts, 1);
    EXPECT_EQ(manager.GetEntityAccount(UuidId(L"c1")), twice);
    EXPECT_EQ(manager.GetEntityAccount(UuidId(L"c2")), twice);
    EXPECT_EQ(manager.GetEntityAccount(UuidId(L"o1")), once);
}

// The answer runs without the manager's lock; a destroy meanwhile must not free the account
// under it.
TEST_F(EntityAccountMgrTest, AnAnswerInFlightKeepsItsAccountAliveAcrossADestroy)
{
    const Json::Value id = UuidId(L"c1");
    Handle<TradeApiAccount> account = stage.File(id);
    const auto gone = account->gone;
    const int user = account->GetUserHandle();
    Gate gate;
    account->whileAnswering = [&] { gate.Arrive(); };
    int result = 0;
    std::thread answering([&] { result = manager.DispatchStepResponse(user, 1); });
    ASSERT_TRUE(gate.WaitArrived());

    manager.DestroyEntityAccount(id);
    account = {};
    EXPECT_FALSE(*gone);
    EXPECT_EQ(manager.DispatchStepResponse(user, 1), -1);
    gate.Open();
    answering.join();
    EXPECT_EQ(result, -1);  // logged out: nothing to read
    EXPECT_TRUE(*gone);
}

// The log-out runs before any lock; a second destroy meanwhile must not free the account under it.
TEST_F(EntityAccountMgrTest, ALogOutInProgressKeepsItsAccountAliveWhenAnotherDestroyDropsIt)
{
    const Json::Value id = UuidId(L"c1");
    Handle<TradeApiAccount> account = stage.File(id);
    const auto gone = account->gone;
    Gate gate;
    std::atomic<int> calls { 0 };
    account->whileLoggingOut = [&] {
        if (calls++ == 0) gate.Arrive();
    };
    std::thread destroying([&] { manager.DestroyEntityAccount(id); });
    ASSERT_TRUE(gate.WaitArrived());

    manager.DestroyEntityAccount(id);
    EXPECT_FALSE(manager.GetEntityAccount(id));
    account = {};
    EXPECT_FALSE(*gone);
    gate.Open();
    destroying.join();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(*gone);
}


// The look-up against a map of the same ids searched the way the manager's map is ordered: ids
// that differ in one text, a number or a member, ids built again member by member, non-ASCII
// texts, reals (a NaN is held as equal to every real by the map's order), after renames,
// removals and a destroy.
TEST_F(EntityAccountMgrTest, LookUpsAnswerAsASearchOfTheFiledIdsDoes)
{
    const auto id = [](const wchar_t* text) { return ParseJsonText(text); };
    const Json::Value filed[] = {
        UuidId(L"c1"),
        UuidId(L"c2"),
        UuidId(L"账户一"),
        id(LR"({"Type": "EAccountID", "Identity": "n", "Number": 7})"),
        id(LR"({"Type": "EAccountID", "Identity": "n", "Number": 7.5})"),
        id(LR"({"Type": "EAccountID", "Identity": "n", "Parts": ["a", {"b": 1}]})"),
    };
    std::map<Json::Value, Handle<Veko::Interface::EntityAccountI>> expected;
    for (const Json::Value& each : filed) expected[each] = stage.File(each);
    Json::Value nan = filed[4];
    nan[L"Number"] = std::nan("");
    const Json::Value asked[] = {
        id(LR"({"Identity": "c1", "Generator": "UUID", "Type": "EAccountID"})"),
        UuidId(L"c3"),
        UuidId(L"C1"),
        UuidId(L"账户一"),
        UuidId(L"账户二"),
        id(LR"({"Type": "EAccountID", "Identity": "n", "Number": 8})"),
        id(LR"({"Type": "EAccountID", "Identity": "n", "Number": 7.5})"),
        nan,
        id(LR"({"Type": "EAccountID", "Identity": "n", "Parts": ["a", {"b": 1}]})"),
        id(LR"({"Type": "EAccountID", "Identity": "n", "Parts": ["a", {"b": 2}]})"),
        id(LR"({"Type": "EAccountID", "Identity": "n"})"),
        id(LR"({"Type": "EAccountID", "Identity": "c1", "Generator": "UUID", "More": 1})"),
        Json::Value(L"c1"),
        Json::Value(),
    };
    const auto compare = [&](const char* when) {
        for (const Json::Value& each : asked) {
            const auto found = expected.find(each);
            EXPECT_EQ(manager.GetEntityAccount(each).get(), found == expected.end() ? nullptr : found->second.get())
                << when << ": " << JsonToFastText(each);
        }
    };
    compare("filed");

    Json::Value rename(Json::objectValue);
    rename[L"AccountID"] = filed[0];
    rename[L"NewAccountID"] = UuidId(L"c3");
    manager.OnVekoNotify(Msg::EAccountRenamedMsg, rename, Json::Value());
    expected[UuidId(L"c3")] = expected[filed[0]];
    expected.erase(filed[0]);
    compare("renamed");

    Json::Value removal(Json::objectValue);
    removal[L"AccountID"] = filed[2];
    manager.OnVekoNotify(Msg::EAccountRemovedMsg, removal, Json::Value());
    expected.erase(filed[2]);
    manager.DestroyEntityAccount(filed[4]);
    expected.erase(filed[4]);
    compare("removed and destroyed");
}

}  // namespace entityaccountmgr_test
