// The virtual account base: binding broker accounts with its lines and messages, trade actions,
// the Invoke table, the options record and the data lock handed to callers.
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>

#include "../support/ExecutorKinds.h"
#include "common/TradePlanID.h"
#include "vaccount_fixture.h"
#include "virtual/localdata/VAccountMessages.h"

namespace vaccounttest {
namespace {

using accounttest::LocalDataStage;
using Veko::Account::VAccountEntityAccountsChangedMsg;

// Drives a virtual account through binding, trade actions, Invoke, options and locking, and checks
// what each call leaves behind: its answer, the log lines, the posted messages and the calls that
// broker and executor doubles record. The doubles live in the fixture's stage, so a test that runs
// several operations clears the log and the posts in between, and some tests take a service away
// to see the account work without it. Expected binding lines are built here, with both ids written
// as compact JSON, and expected message bodies are built with Record.
std::wstring BindLine(const Json::Value& id, const wchar_t* verb, const Json::Value& eid)
{
    return L"虚拟账号[" + id.toFastString() + L"] " + verb + L"[" + eid.toFastString() + L"]";
}

// The bound accounts form a set, so the second attach changes nothing in it, yet it is announced
// like the first. Skipping the log line or the message for a repeated attach would break this
// test.
TEST_F(VAccountTest, AttachingTwiceKeepsOneBindingButLogsAndPostsEachTime)
{
    account->AttachEntityAccount(stage.account);
    account->AttachEntityAccount(stage.account);

    const Json::Value ea1 = LocalDataStage::EntityID(L"EA1");
    EXPECT_EQ(account->GetEntityAccounts(Json::Value()), BaseVirtualAccount::IdSet({ ea1 }));
    ASSERT_EQ(stage.log->lines.size(), 2u);
    for (const auto& line : stage.log->lines) {
        EXPECT_EQ(line.logger, 1000);
        EXPECT_EQ(line.level, 40);
        EXPECT_EQ(line.tag, 1000);
        EXPECT_EQ(line.module, L"VAccountMgr");
        EXPECT_EQ(line.text, BindLine(id, L"绑定实体账号", ea1));
    }
    const auto posted = stage.Posted(VAccountEntityAccountsChangedMsg);
    ASSERT_EQ(posted.size(), 2u);
    // The second post is the one compared, to show that a repeated attach carries the full body
    // too.
    EXPECT_EQ(posted[1], Record({ { L"AccountID", id }, { L"Comment", L"AttachEntityAccount" }, { L"EntityAccountID", ea1 } }));
}

TEST_F(VAccountTest, BindingOperationsLogAndPostAsTheyShould)
{
    const Json::Value ea1 = LocalDataStage::EntityID(L"EA1");
    const Json::Value unknown = LocalDataStage::EntityID(L"nobody");
    // `lines` holds the log texts and `bodies` the messages one operation must produce, in order;
    // both empty means the operation has to stay silent.
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::wstring> lines;
        std::vector<Json::Value> bodies;
    };
    // The cases share one account and run in order, so state carries over. The first binds EA1 and
    // the second unbinds it, so the detach by id meets an account that is no longer bound and
    // still logs and posts. Ids the manager does not know and an empty handle do neither, whereas
    // setting the whole list posts without a log line, even when no id in it could be resolved.
    const std::vector<Case> cases = {
        { "attach by id", [&] { account->AttachEntityAccount(ea1); }, { BindLine(id, L"绑定实体账号", ea1) },
          { Record({ { L"AccountID", id }, { L"Comment", L"AttachEntityAccount" }, { L"EntityAccountID", ea1 } }) } },
        { "detach unbound by handle", [&] { account->DetachEntityAccount(stage.account); },
          { BindLine(id, L"解绑实体账号", ea1) },
          { Record({ { L"AccountID", id }, { L"Comment", L"DetachEntityAccount" }, { L"EntityAccountID", ea1 } }) } },
        { "detach by id", [&] { account->DetachEntityAccount(ea1); }, { BindLine(id, L"解绑实体账号", ea1) },
          { Record({ { L"AccountID", id }, { L"Comment", L"DetachEntityAccount" }, { L"EntityAccountID", ea1 } }) } },
        { "attach unknown id", [&] { account->AttachEntityAccount(unknown); }, {}, {} },
        { "detach unknown id", [&] { account->DetachEntityAccount(unknown); }, {}, {} },
        { "test unknown id", [&] { EXPECT_FALSE(account->IsEntityAccountAttached(unknown)); }, {}, {} },
        { "attach empty handle", [&] { account->AttachEntityAccount(Handle<Veko::Interface::EntityAccountI>()); }, {}, {} },
        { "detach all of nothing", [&] { account->DetachAllEntityAccounts(); },
          { L"虚拟账号[" + id.toFastString() + L"] 解绑所有实体账号" },
          { Record({ { L"AccountID", id }, { L"Comment", L"DetachAllEntityAccounts" } }) } },
        { "set no ids", [&] { account->SetEntityAccounts({}); }, {},
          { Record({ { L"AccountID", id }, { L"Comment", L"SetEntityAccounts" } }) } },
        { "set unknown ids", [&] { account->SetEntityAccounts({ unknown }); }, {},
          { Record({ { L"AccountID", id }, { L"Comment", L"SetEntityAccounts" } }) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before each run keeps the expected lists to that one operation.
        stage.log->lines.clear();
        stage.ClearPosted();
        c.run();
        EXPECT_EQ(Texts(), c.lines);
        EXPECT_EQ(stage.Posted(VAccountEntityAccountsChangedMsg), c.bodies);
    }
    // Checks the state left by the last case: setting only unknown ids binds nothing.
    EXPECT_TRUE(account->GetEntityAccounts(Json::Value()).empty());
}

TEST_F(VAccountTest, AnAccountTheManagerDroppedStaysBoundUntilDetachedByHandle)
{
    // The id is resolved through the manager at this moment, so this has to come before the
    // manager's list is emptied.
    account->SetEntityAccounts({ LocalDataStage::EntityID(L"EA1") });
    ASSERT_TRUE(account->IsEntityAccountAttached(stage.account));
    stage.manager->accounts.clear();

    // An id must first be looked up in the manager, which no longer has EA1, so the answer is
    // false although the binding still exists. A handle needs no lookup and still finds it.
    EXPECT_FALSE(account->IsEntityAccountAttached(LocalDataStage::EntityID(L"EA1")));
    EXPECT_TRUE(account->IsEntityAccountAttached(stage.account));
    stage.ClearPosted();
    // Detaching by id fails at the same lookup: the binding stays and nothing is posted.
    account->DetachEntityAccount(LocalDataStage::EntityID(L"EA1"));
    EXPECT_TRUE(account->IsEntityAccountAttached(stage.account));
    EXPECT_TRUE(stage.Posted(VAccountEntityAccountsChangedMsg).empty());

    // The handle is the way left to remove the binding, and this detach is announced once.
    account->DetachEntityAccount(stage.account);
    EXPECT_FALSE(account->IsEntityAccountAttached(stage.account));
    EXPECT_EQ(stage.Posted(VAccountEntityAccountsChangedMsg).size(), 1u);
}

TEST_F(VAccountTest, IdsOfEveryJsonTypeBindNothing)
{
    // The values cover null, numbers, text, a boolean, an array and an empty object. The last one
    // names the identity EA1 but spells its type in lower case, so it shows that the type has to
    // match exactly.
    Json::Value array(Json::arrayValue);
    array.append(L"EA1");
    for (const Json::Value& bad : { Json::Value(), Json::Value(7), Json::Value(1.5), Json::Value(L"EA1"),
                                    Json::Value(true), array, Json::Value(Json::objectValue),
                                    Record({ { L"Type", L"eaccountid" }, { L"Identity", L"EA1" } }) }) {
        SCOPED_TRACE(platform::WideToUtf8(bad.toFastString()));
        account->AttachEntityAccount(bad);
        account->DetachEntityAccount(bad);
        EXPECT_FALSE(account->IsEntityAccountAttached(bad));
        account->SetEntityAccounts({ bad });
    }
    EXPECT_TRUE(account->GetEntityAccounts(Json::Value()).empty());
    // Only the log is checked here: SetEntityAccounts posts its message even when it binds
    // nothing, so the message list would not be empty.
    EXPECT_TRUE(stage.log->lines.empty());
}

TEST_F(VAccountTest, AnAccountWithoutIdPostsAndLogsNull)
{
    Handle<BaseVirtualAccount> bare(new BaseVirtualAccount);
    EXPECT_TRUE(bare->GetAccountID().isNull());
    // A type in the wrong case, or one that is not text, does not make an id, so the account still
    // answers null. Only the exact "VAccountID" below is taken.
    bare->SetAccountID(Record({ { L"Type", L"vaccountid" } }));
    EXPECT_TRUE(bare->GetAccountID().isNull());
    bare->SetAccountID(Record({ { L"Type", 1 } }));
    EXPECT_TRUE(bare->GetAccountID().isNull());
    bare->SetAccountID(Record({ { L"Type", L"VAccountID" }, { L"Identity", L"v" } }));
    EXPECT_EQ(bare->GetAccountID(), Record({ { L"Type", L"VAccountID" }, { L"Identity", L"v" } }));
    // A bad id given after a good one does not leave the good one in place: the line and the
    // message below both carry null.
    bare->SetAccountID(Record({ { L"Type", L"vaccountid" } }));

    bare->AttachEntityAccount(stage.account);
    ASSERT_EQ(stage.log->lines.size(), 1u);
    // rfind with position 0 tests for a prefix, so the rest of the line is left open here.
    EXPECT_EQ(stage.log->lines[0].text.rfind(L"虚拟账号[null", 0), 0u);
    const auto posted = stage.Posted(VAccountEntityAccountsChangedMsg);
    ASSERT_EQ(posted.size(), 1u);
    // Membership is checked apart from the value, because reading a missing member of a const JSON
    // object gives null as well.
    EXPECT_TRUE(posted[0].isMember(L"AccountID"));
    EXPECT_TRUE(posted[0][L"AccountID"].isNull());
}

TEST_F(VAccountTest, WithoutTheLogServiceMessagesAreStillPosted)
{
    // Logging and posting do not depend on each other: with the log gone, the attach and the
    // detach-all still post one message each.
    stage.Remove(stage.log);
    account->AttachEntityAccount(stage.account);
    account->DetachAllEntityAccounts();
    EXPECT_TRUE(stage.log->lines.empty());
    EXPECT_EQ(stage.Posted(VAccountEntityAccountsChangedMsg).size(), 2u);
}

// ---- trade actions

TEST_F(VAccountTest, CancelOrder2PostsThePlanAndItsOrdersAndAnswersFalse)
{
    const Json::Value plan = Veko::Account::NewTradePlanID();
    Json::Value orders(Json::arrayValue);
    orders.append(L"O1");
    // The answer is false even though the request was posted, so a caller cannot read false as
    // "nothing happened" for this action.
    EXPECT_EQ(account->ExecuteTradeAction(plan, Json::Value(L"CancelOrder2"), Record({ { L"OrderIdList", orders } }),
                                          Json::Value()),
              Json::Value(false));
    // Parameters that are not an object still lead to a post, with "OrderIdList" present and null.
    EXPECT_EQ(account->ExecuteTradeAction(plan, Json::Value(L"CancelOrder2"), Json::Value(7), Json::Value()),
              Json::Value(false));
    const auto posted = stage.Posted(Veko::Account::TradeActionCancelMsg);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], Record({ { L"PlanId", plan }, { L"OrderIdList", orders } }));
    EXPECT_TRUE(posted[1].isMember(L"OrderIdList"));
    EXPECT_TRUE(posted[1][L"OrderIdList"].isNull());
}

TEST_F(VAccountTest, CancelActionCancelsOnlyARegisteredExecutor)
{
    Handle<RecordingExecutor> executor(new RecordingExecutor(Json::Value(L"P1"), L"a1"));
    account->TradeActions().Register(executor);

    // The id matches no registered executor, so the answer is false and a1 is left alone.
    EXPECT_EQ(account->ExecuteTradeAction({}, Json::Value(L"CancelAction"), ActionID(L"other"), Json::Value()),
              Json::Value(false));
    EXPECT_TRUE(executor->cancels.empty());
    // The fourth argument reaches the executor as the reason for the cancel, unchanged.
    EXPECT_EQ(account->ExecuteTradeAction({}, Json::Value(L"CancelAction"), ActionID(L"a1"), Json::Value(L"why")),
              Json::Value(true));
    ASSERT_EQ(executor->cancels.size(), 1u);
    EXPECT_EQ(executor->cancels[0], Json::Value(L"why"));
    // Unlike CancelOrder2, this action works on the executor directly and posts nothing.
    EXPECT_TRUE(stage.centre->calls.empty());
}

TEST_F(VAccountTest, ActionTypesMatchExactlyAndUnknownTypesAnswerFalse)
{
    Handle<RecordingExecutor> executor(new RecordingExecutor(Json::Value(L"P1"), L"a1"));
    account->TradeActions().Register(executor);
    // A row without a maker answers false as an unknown type does.
    executortest::FilledKind unfilled(L"InsertSmartOrder", nullptr);
    // Each call names the registered action a1, so a comparison that ignored case would show
    // itself: "CANCELACTION" would cancel the executor and "cancelorder2" would post a message.
    for (const Json::Value& type : { Json::Value(L"cancelorder2"), Json::Value(L"CANCELACTION"), Json::Value(L"InsertSmartOrder"),
                                     Json::Value(L"NoSuchAction"), Json::Value(), Json::Value(3) }) {
        SCOPED_TRACE(platform::WideToUtf8(type.toFastString()));
        EXPECT_EQ(account->ExecuteTradeAction(Json::Value(L"P1"), type, ActionID(L"a1"), Json::Value()), Json::Value(false));
    }
    EXPECT_TRUE(executor->cancels.empty());
    EXPECT_TRUE(stage.centre->calls.empty());
    // Still the one executor registered above: a type that could not be carried out adds none.
    EXPECT_EQ(account->TradeActions().ListTradeActions().size(), 1u);
}

TEST_F(VAccountTest, TradeActionsOfAPlanAreListedByActionId)
{
    // A plan without actions answers null rather than an empty array, both before anything is
    // registered and, at the end, for P3 while other plans have actions.
    EXPECT_TRUE(account->GetTradeAction(Json::Value(L"P1"), Json::Value()).isNull());
    account->TradeActions().Register(Handle<RecordingExecutor>(new RecordingExecutor(Json::Value(L"P1"), L"a1")));
    account->TradeActions().Register(Handle<RecordingExecutor>(new RecordingExecutor(Json::Value(L"P2"), L"a2")));
    account->TradeActions().Register(Handle<RecordingExecutor>(new RecordingExecutor(Json::Value(L"P1"), L"a3")));

    const Json::Value ids = account->GetTradeAction(Json::Value(L"P1"), Json::Value());
    ASSERT_TRUE(ids.isArray());
    // Collected into a set so that the test does not depend on the order of the list.
    std::set<Json::Value> found(ids.begin(), ids.end());
    EXPECT_EQ(found, std::set<Json::Value>({ ActionID(L"a1"), ActionID(L"a3") }));
    EXPECT_TRUE(account->GetTradeAction(Json::Value(L"P3"), Json::Value()).isNull());
}

TEST_F(VAccountTest, StrategyDetailComesOnlyWhenAskedWithTrueOfAStrategyExecutor)
{
    account->TradeActions().Register(Handle<StrategyExecutor>(new StrategyExecutor(Json::Value(L"P1"), L"s1")));
    account->TradeActions().Register(Handle<RecordingExecutor>(new RecordingExecutor(Json::Value(L"P1"), L"r1")));
    struct Case {
        const wchar_t* action;
        Json::Value options;
        bool detail;
    };
    // The detail is added only when the option is the boolean true inside an object; 1, "true" and
    // a bare true do not count. The last row asks correctly but of an executor of another kind. In
    // all five rows the record itself still comes, with its "ActionID".
    for (const Case& c : { Case { L"s1", Record({ { L"StrategyOrderDetail", true } }), true },
                           Case { L"s1", Record({ { L"StrategyOrderDetail", 1 } }), false },
                           Case { L"s1", Record({ { L"StrategyOrderDetail", L"true" } }), false },
                           Case { L"s1", Json::Value(true), false },
                           Case { L"r1", Record({ { L"StrategyOrderDetail", true } }), false } }) {
        SCOPED_TRACE(platform::WideToUtf8(c.options.toFastString()));
        const Json::Value record = account->GetStrategyOrderDetail(ActionID(c.action), c.options);
        EXPECT_EQ(record[L"ActionID"], ActionID(c.action));
        EXPECT_EQ(record.isMember(L"StrategyOrderDetail"), c.detail);
        if (c.detail) {
            EXPECT_EQ(record[L"StrategyOrderDetail"], Record({ { L"Legs", 2 } }));
        }
    }
    // An unknown action gives null instead of a record, which tells it apart from an action
    // without detail.
    EXPECT_TRUE(account->GetStrategyOrderDetail(ActionID(L"none"), Json::Value()).isNull());
}

// ---- Invoke

TEST_F(VAccountTest, InvokeAnswersItsFixedNamesAndNullForOthers)
{
    struct Case {
        const wchar_t* function;
        Json::Value result;
    };
    // Names match with their exact case, so "beginfolloworder" gets null where "BeginFollowOrder"
    // gets true. CreatePositionDetail and CreateConditionOrder also answer null, the same as an
    // unknown name, so null does not tell the two apart.
    for (const Case& c : { Case { L"BeginFollowOrder", Json::Value(true) }, Case { L"PreEstablishPosition", Json::Value(true) },
                           Case { L"AskValidPosition", Json::Value(-1) }, Case { L"FreezePosition", Json::Value(-1) },
                           Case { L"UnfreezePosition", Json::Value(-1) }, Case { L"CreateStopPosition", Json::Value(0) },
                           Case { L"CreatePositionDetail", Json::Value() }, Case { L"CreateConditionOrder", Json::Value() },
                           Case { L"beginfolloworder", Json::Value() }, Case { L"CREATESTOPPOSITION", Json::Value() },
                           Case { L"", Json::Value() } }) {
        SCOPED_TRACE(platform::WideToUtf8(c.function));
        // The parameters are deliberately a plain string: these answers must not depend on an
        // object being passed.
        EXPECT_EQ(account->Invoke(c.function, Json::Value(L"not an object"), Json::Value()), c.result);
    }
}

// Keeps the three arguments of each Request and gives a recognisable answer, so a test can see
// both what arrived and that the answer travels back through Invoke.
class OrderTakingAccount : public accounttest::LocalDataAccount {
public:
    using LocalDataAccount::LocalDataAccount;
    Json::Value Request(const Json::Value& function, const Json::Value& parameters, const Json::Value& options) override
    {
        requests.push_back({ function, parameters, options });
        return Record({ { L"Result", 0 } });
    }
    std::vector<std::vector<Json::Value>> requests;
};

TEST_F(VAccountTest, InsertOrderGoesToTheNamedBrokerAccountAsFunction6021)
{
    // A second broker account beside the stage's own, so that the order arriving here shows it was
    // chosen by "EntityAccountID".
    Handle<OrderTakingAccount> broker(new OrderTakingAccount(LocalDataStage::EntityID(L"EB")));
    stage.manager->accounts.push_back(broker);
    const Json::Value order = Record({ { L"48", L"rb2705" }, { L"130", L"1" } });

    const Json::Value result = account->Invoke(
        L"InsertOrder", Record({ { L"EntityAccountID", LocalDataStage::EntityID(L"EB") }, { L"RawOrder", order } }),
        Json::Value());
    EXPECT_EQ(result, Record({ { L"Result", 0 } }));
    ASSERT_EQ(broker->requests.size(), 1u);
    // The raw order is sent as the second element of an array whose first element is null, i.e.
    // [null, order].
    Json::Value expected(Json::arrayValue);
    expected.append(Json::Value());
    expected.append(order);
    EXPECT_EQ(broker->requests[0][0], Json::Value(6021));
    EXPECT_EQ(broker->requests[0][1], expected);
    EXPECT_TRUE(broker->requests[0][2].isNull());

    // An unknown broker account, parameters that are not an object and a missing manager each give
    // null, and none of them reaches the broker.
    EXPECT_TRUE(account->Invoke(L"InsertOrder", Record({ { L"EntityAccountID", LocalDataStage::EntityID(L"nobody") } }),
                                Json::Value())
                    .isNull());
    EXPECT_TRUE(account->Invoke(L"InsertOrder", Json::Value(5), Json::Value()).isNull());
    // `broker` itself is still alive, but without the manager its id cannot be resolved.
    stage.Remove(stage.manager);
    EXPECT_TRUE(account->Invoke(L"InsertOrder", Record({ { L"EntityAccountID", LocalDataStage::EntityID(L"EB") } }),
                                Json::Value())
                    .isNull());
    // The count is still that of the one good order above.
    EXPECT_EQ(broker->requests.size(), 1u);
}

// ---- options, status, refresh

TEST_F(VAccountTest, OptionsAreKeptAndAnnounced)
{
    const Json::Value options = Record({ { L"Name", L"套利" } });
    account->SetOptions(options);
    EXPECT_EQ(account->GetAccountInfo(), options);
    const auto posted = stage.Posted(Veko::Account::VAccountOptionsChangedMsg);
    ASSERT_EQ(posted.size(), 1u);
    // The message names only the account; a listener that wants the new options has to read them
    // from it.
    EXPECT_EQ(posted[0], Record({ { L"AccountID", id } }));
    {
        // The guard gives access to the same record that GetAccountInfo returned, and the inner
        // scope releases the lock at its end.
        Veko::Interface::LockedAccountData data(*account);
        ASSERT_NE(data.get(), nullptr);
        EXPECT_EQ(*data.get(), options);
    }
}

TEST_F(VAccountTest, TheBaseStoresNothingAndReportsAFixedStatus)
{
    EXPECT_EQ(account->GetStorageStatus(Json::Value()),
              Record({ { L"ReconcileStatus", false }, { L"DataTradeDate", 0 } }));
    // The trade date has to be a whole number, not merely something that reads as zero.
    EXPECT_TRUE(account->GetStorageStatus(Json::Value())[L"DataTradeDate"].isIntegral());
    EXPECT_TRUE(Veko::Account::IsValidTradePlanID(account->CreateTradePlanID()));
    // Each call makes a fresh id, so two calls in a row must differ.
    EXPECT_NE(account->CreateTradePlanID(), account->CreateTradePlanID());
}

TEST_F(VAccountTest, RefreshAnnouncesItselfWithAnEmptyComment)
{
    account->Refresh(Json::Value());
    // Asserted before the loop, which would otherwise pass without checking anything if no such
    // message had been posted.
    ASSERT_EQ(stage.Count(Veko::Account::VAccountRefreshedMsg), 1u);
    for (const auto& call : stage.centre->calls) {
        if (call.msgId != Veko::Account::VAccountRefreshedMsg) continue;
        EXPECT_EQ(call.payload, Record({ { L"AccountID", id }, { L"Comment", L"" } }));
        EXPECT_EQ(call.handler, nullptr);  // the base handles no messages
    }
}

// ---- the data lock handed to callers

// Whether another thread can take the data lock now (it asks for the options record).
bool OtherThreadGetsIn(BaseVirtualAccount& account)
{
    // The question has to come from another thread, because the thread that holds the data lock
    // may take it again, as the nested guards below do. GetAccountInfo needs the lock, so an
    // answer within five seconds means it was free.
    auto other = std::async(std::launch::async, [&account] { return account.GetAccountInfo(); });
    return other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

TEST_F(VAccountTest, LockedTradePlanEditsInPlaceAndReleasesOnEveryWayOut)
{
    const Json::Value plan = Veko::Account::NewTradePlanID();
    {
        // A plan id without a record can be locked too; its record starts as null.
        Veko::Interface::LockedTradePlan locked(*account, plan);
        EXPECT_TRUE(locked.record().isNull());
        // record() refers to the stored value, so the assignment is the edit and no separate save
        // follows.
        locked.record() = Record({ { L"Name", L"p" } });
        EXPECT_TRUE(account->HoldsDataLock());
    }
    // Checked from both sides: this thread no longer holds the lock, and another one can take it.
    EXPECT_FALSE(account->HoldsDataLock());
    EXPECT_TRUE(OtherThreadGetsIn(*account));
    {
        Veko::Interface::LockedTradePlan again(*account, plan);
        EXPECT_EQ(again.record(), Record({ { L"Name", L"p" } }));
    }

    // Two guards are nested on one thread, so the lock is taken twice. The exception unwinds both,
    // and if either failed to release its hold the lock would stay taken and the two checks below
    // would fail.
    EXPECT_THROW(
        {
            Veko::Interface::LockedAccountData data(*account);
            Veko::Interface::LockedTradePlan nested(*account, plan);
            throw std::runtime_error("caller gives up");
        },
        std::runtime_error);
    EXPECT_FALSE(account->HoldsDataLock());
    EXPECT_TRUE(OtherThreadGetsIn(*account));
}

TEST_F(VAccountTest, UnlockingAPositionDetailAnnouncesItAsChanged)
{
    const Json::Value detail(L"{6b1e0c4e-0000-4000-8000-000000000001}");
    {
        Veko::Interface::LockedPositionDetail locked(*account, detail);
        // Nothing is written to the record in this scope, yet the unlock announces a change: the
        // message follows from the unlocking, not from a comparison of contents.
        EXPECT_TRUE(locked.record().isNull());
        // No message may go out while the lock is held; it comes when the guard leaves its scope.
        EXPECT_EQ(stage.Count(Veko::Account::VAccountPositionDetailChangedMsg), 0u);
    }
    const auto changed = stage.Posted(Veko::Account::VAccountPositionDetailChangedMsg);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0][L"PositionDetailID"], detail);
    EXPECT_EQ(changed[0][L"AccountID"], id);
    EXPECT_TRUE(OtherThreadGetsIn(*account));
}

TEST_F(VAccountTest, AnUnlockWithoutTheLockNeitherFreesNorAnnounces)
{
    // This thread holds nothing, so both unlocks must be ignored; in particular the position
    // detail is not announced as changed.
    account->UnlockData();
    account->UnlockPositionDetail(Json::Value(L"d"), Json::Value());
    EXPECT_EQ(stage.Count(Veko::Account::VAccountPositionDetailChangedMsg), 0u);

    account->LockData();
    auto other = std::async(std::launch::async, [this] {
        account->UnlockData();  // not the holder: must leave the lock alone
        // Asked on the other thread, so it tells whether that thread holds the lock, which it does
        // not even while this one does.
        return account->HoldsDataLock();
    });
    // get() waits for the other thread to end, so the next check is sure to come after its stray
    // unlock.
    EXPECT_FALSE(other.get());
    EXPECT_TRUE(account->HoldsDataLock());
    // The holder's own single unlock is enough to free the lock, which shows that the ignored
    // calls before it left no wrong count behind.
    account->UnlockData();
    EXPECT_TRUE(OtherThreadGetsIn(*account));
}

}  // namespace
}  // namespace vaccounttest

namespace vaccounttest {
namespace {

TEST_F(VAccountTest, BindingFromManyThreadsKeepsOneEntryPerAccountAndOneLinePerCall)
{
    const auto second = stage.AddAccount(L"EA2");
    // The recording centre is for one thread; the lines count the announcements here.
    stage.container->UnregisterService(NormalMsgCenterName);
    constexpr int Threads = 4;
    constexpr int Rounds = 50;
    std::vector<std::future<void>> runs;
    for (int t = 0; t < Threads; ++t) {
        // `t` is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference and outlives them, as every run is waited for below.
        runs.push_back(std::async(std::launch::async, [&, t] {
            for (int i = 0; i < Rounds; ++i) {
                // Odd threads attach EA1 and even ones EA2, so two threads compete for each
                // account while the other two change the same set with a different one.
                account->AttachEntityAccount(t % 2 ? Handle<Veko::Interface::EntityAccountI>(stage.account)
                                                   : Handle<Veko::Interface::EntityAccountI>(second));
                // Nothing is detached in this test, so once a thread has attached its account it
                // must stay visible, whatever the others do.
                EXPECT_TRUE(account->IsEntityAccountAttached(LocalDataStage::EntityID(t % 2 ? L"EA1" : L"EA2")));
                // The result is dropped: the call is there to read the set while other threads
                // write to it.
                account->GetEntityAccounts(Json::Value());
            }
        }));
    }
    // The time limit makes a thread that is stuck show as a failed assertion.
    for (auto& run : runs) ASSERT_EQ(run.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(account->GetEntityAccounts(Json::Value()),
              BaseVirtualAccount::IdSet({ LocalDataStage::EntityID(L"EA1"), LocalDataStage::EntityID(L"EA2") }));
    // 4 threads with 50 rounds give 200 lines, one for each call, although only two bindings
    // remain: no line may be lost or merged when calls overlap.
    EXPECT_EQ(stage.log->lines.size(), std::size_t(Threads * Rounds));
}

}  // namespace
}  // namespace vaccounttest
