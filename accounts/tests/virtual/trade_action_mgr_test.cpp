// The registry of a virtual account's trade actions: filing, finding, listing, the factory and
// its rows, the release of every executor with the account, and thread executors run and
// cancelled through the account.
#include <cwctype>
#include <thread>

#include "../support/ExecutorKinds.h"
#include "vaccount_fixture.h"
#include "executors/ComboOrderExecutors.h"
#include "executors/SmartOrder2Executor.h"
#include "executors/SmartOrderExecutor.h"

namespace vaccounttest {
namespace {

using executortest::FilledKind;
using executortest::WaitingCentre;
using Veko::Account::TradeActionCancelDoneMsg;
using Veko::Account::TradeActionExitMsg;
using Veko::Account::TradeActionMgr;
using Veko::Account::TradeActionStatusMsg;

// A kind of no thread: counts its starts, and CanStart answers `startable`.
class CountedKind : public Veko::Account::TradeActionExecutor {
public:
    // The record goes to the base unchanged, so the id and data that the tests read back through
    // GetActionID and GetActionData are the ones the registry gave it.
    CountedKind(const Json::Value& accountId, const Json::Value& record) : TradeActionExecutor(accountId, record) {}
    void Start() override { ++starts; }
    bool CanStart() override { return startable; }

    // These are static because the registry builds the executors and a test has no instance to set
    // up beforehand. They outlive a test, so the TradeActionAccountTest constructor sets both
    // back; a test on the bare registry must not rely on their values.
    static inline std::atomic<int> starts { 0 };
    static inline std::atomic<bool> startable { true };
};

// Notes the record of each action made, in order.
class NotedKind : public Veko::Account::TradeActionExecutor {
public:
    // The record is noted at construction, before any Start, so `made` shows what the factory was
    // handed even though Start does nothing.
    NotedKind(const Json::Value& accountId, const Json::Value& record) : TradeActionExecutor(accountId, record)
    {
        std::lock_guard guard(lock);
        made.push_back(record);
    }
    void Start() override {}

    // Guards `made`, since an executor may be built on another executor's thread while the test
    // thread reads the list.
    static inline std::mutex lock;
    static inline std::vector<Json::Value> made;
};

// Takes only the 36-character form of 32 lower-case hex digits and four hyphens; an upper-case
// digit or enclosing braces make it false.
bool IsGuidText(const std::wstring& text)
{
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // One comparison covers both mistakes: a hyphen missing at 8, 13, 18 or 23, and a hyphen
        // anywhere else. At i = 8 a digit gives true != false and fails; at i = 9 a hyphen gives
        // false != true and fails.
        if (hyphen != (text[i] == L'-')) return false;
        if (!hyphen && !(std::iswdigit(text[i]) || (text[i] >= L'a' && text[i] <= L'f'))) return false;
    }
    return true;
}

// The account over the local-data stage, with a centre that the executors' threads may post to.
class TradeActionAccountTest : public VAccountTest {
protected:
    // `centre` has a default initializer, so it already exists when this body registers it. The
    // counters are reset here because they are static and would otherwise carry over from the test
    // before.
    TradeActionAccountTest()
    {
        stage.container->RegisterService(NormalMsgCenterName, centre);
        CountedKind::starts = 0;
        CountedKind::startable = true;
    }

    // Gives the new action's id as an object, or a JSON false when the action was not made or not
    // started; callers tell the two apart with isObject or by comparing with Json::Value(false).
    Json::Value Execute(const wchar_t* type, const Json::Value& data = Record({ { L"Volume", 1 } }))
    {
        return account->ExecuteTradeAction(plan, Json::Value(type), data, Json::Value());
    }

    // A plain record with no checksum; the tests only need it to come back unchanged in records,
    // messages and listings.
    Json::Value plan { Record({ { L"Type", L"PlanID" }, { L"Identity", L"P1" } }) };
    Handle<WaitingCentre> centre { new WaitingCentre };
};

TEST(TradeActionRegistry, FiledExecutorsAreFoundByIdAndListedUntilTheEnd)
{
    TradeActionMgr registry;
    Handle<RecordingExecutor> a(new RecordingExecutor(Json::Value(L"P"), L"a"));
    Handle<RecordingExecutor> b(new RecordingExecutor(Json::Value(L"P"), L"b"));
    registry.Register(a);
    registry.Register(b);
    // An empty handle must be ignored: the listing below has to equal exactly { a, b }, with no
    // null entry.
    registry.Register({});

    EXPECT_EQ(registry.FindTradeAction(ActionID(L"a")).get(), a.get());
    EXPECT_EQ(registry.FindTradeAction(ActionID(L"b")).get(), b.get());
    EXPECT_FALSE(registry.FindTradeAction(ActionID(L"c")));
    // The bare text is not the id object that carries it, so the lookup must compare the whole
    // value and not just the identity text.
    EXPECT_FALSE(registry.FindTradeAction(Json::Value(L"a")));
    EXPECT_EQ(registry.ListTradeActions(), std::set<TradeActionMgr::ExecutorHandle>({ a, b }));

    // Another executor under an equal id replaces the first.
    Handle<RecordingExecutor> again(new RecordingExecutor(Json::Value(L"Q"), L"a"));
    // The owner differs (Q instead of P) but the id is equal, so the entry is overwritten. The
    // size stays 2: the new executor and `b`.
    registry.Register(again);
    EXPECT_EQ(registry.FindTradeAction(ActionID(L"a")).get(), again.get());
    EXPECT_EQ(registry.ListTradeActions().size(), 2u);
}

// An executor filed under any id at all.
class IdExecutor : public Veko::Account::TradeActionExecutor {
public:
    // The id is put into the record as it stands, which lets the test file executors under
    // numbers, texts, null and empty objects that a normal action would not carry.
    explicit IdExecutor(const Json::Value& actionId)
        : TradeActionExecutor(Json::Value(L"V1"), Record({ { L"ActionID", actionId } }))
    {
    }
    void Start() override {}
};

TEST(TradeActionRegistry, IdsAreFiledApartExactlyWhenTheyDifferAsJson)
{
    // Ids sharing an identity text, identities that are no text, ids that are no object: each
    // is its own key, and only an equal id finds it.
    const std::vector<Json::Value> ids {
        ActionID(L"a"),
        Record({ { L"Type", L"PlanID" }, { L"Generator", L"UUID" }, { L"Identity", L"a" } }),
        Record({ { L"Identity", L"a" } }),
        Record({ { L"Identity", L"" } }),
        Record({ { L"Identity", 7 } }),
        Record({ { L"Identity", 8 } }),
        Record({ { L"Type", L"ActionID" } }),
        Json::Value(Json::objectValue),
        Json::Value(L"a"),
        Json::Value(7),
        Json::Value(),
    };
    TradeActionMgr registry;
    // Keeps a handle to each executor in the order of `ids`, so that filed[i] is the one expected
    // for ids[i].
    std::vector<Handle<IdExecutor>> filed;
    for (const Json::Value& id : ids) {
        filed.emplace_back(new IdExecutor(id));
        registry.Register(filed.back());
    }
    // Many GUID-like identities between them, as a day of orders files them.
    std::vector<Handle<IdExecutor>> day;
    for (int i = 0; i < 300; ++i) {
        // The multiplier scatters the numbers without repeating one: i = 1, 2, 3 give 919, 838,
        // 757. As 7919 shares no factor with 1000, the first 1000 values of i give different
        // results, so these 300 ids are distinct and none replaces another.
        day.emplace_back(new IdExecutor(ActionID((std::to_wstring(i * 7919 % 1000) + L"-x").c_str())));
        registry.Register(day.back());
    }
    // 11 odd ids and 300 generated ones make 311. A smaller size would mean that two different ids
    // were taken for one key.
    EXPECT_EQ(registry.ListTradeActions().size(), ids.size() + day.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(registry.FindTradeAction(ids[i]).get(), filed[i].get()) << ids[i].toFastString();
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(registry.FindTradeAction(ActionID((std::to_wstring(i * 7919 % 1000) + L"-x").c_str())).get(),
                  day[static_cast<std::size_t>(i)].get());
    // Near misses: an identity never filed, a filed identity with an extra member, and a number
    // next to the filed 7 and 8. A lookup that matched on part of the id would find something
    // here.
    EXPECT_FALSE(registry.FindTradeAction(ActionID(L"b")));
    EXPECT_FALSE(registry.FindTradeAction(Record({ { L"Identity", L"a" }, { L"Extra", 1 } })));
    EXPECT_FALSE(registry.FindTradeAction(Record({ { L"Identity", 9 } })));

    // An equal id built anew (its members in another order) replaces the one filed.
    Handle<IdExecutor> again(new IdExecutor(
        Record({ { L"Identity", L"a" }, { L"Generator", L"UUID" }, { L"Type", L"PlanID" } })));
    // ids[1] is the PlanID record with the same three members. Member order plays no part in
    // equality, so the entry is replaced and the size stays 311, while ids[0], which has the same
    // identity text but another type, keeps its own executor.
    registry.Register(again);
    EXPECT_EQ(registry.FindTradeAction(ids[1]).get(), again.get());
    EXPECT_EQ(registry.FindTradeAction(ids[0]).get(), filed[0].get());
    EXPECT_EQ(registry.ListTradeActions().size(), ids.size() + day.size());
}

// Actions made through the registry are filed under the id each carries, more of them than the
// table first has room for; each is found by its id (and by the same id rebuilt in another
// member order), none by another, and all are let go with the registry.
TEST(TradeActionRegistry, MadeActionsAreFoundByTheirOwnIdsAndLetGoWithTheRegistry)
{
    // Fills the row with a kind that has no thread, so that 600 actions can be made cheaply and
    // nothing but the test and the registry holds them.
    FilledKind kind(L"InsertSmartOrder", &executortest::Make<CountedKind>);
    // Both vectors are declared outside the inner block because the reference counts are compared
    // after the registry has been destroyed; the handles in `made` keep the executors alive until
    // then.
    std::vector<TradeActionMgr::ExecutorHandle> made;
    std::vector<int> held;
    {
        TradeActionMgr registry;
        for (int i = 0; i < 600; ++i) {
            // The record has no ActionID of its own. CreateTradeAction supplies one and files the
            // executor, so no Register call follows; N marks which action is which.
            made.push_back(registry.CreateTradeAction(Json::Value(L"InsertSmartOrder"),
                                                      Record({ { L"ActionStatus", L"Init" }, { L"N", i } })));
            ASSERT_TRUE(made.back());
        }
        EXPECT_EQ(registry.ListTradeActions().size(), made.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            const Json::Value id = made[i]->GetActionID();
            ASSERT_EQ(registry.FindTradeAction(id).get(), made[i].get()) << i;
            // Confirms that the executor found is the i-th one made, with its own record, and not
            // only that the handles agree.
            EXPECT_EQ(made[i]->GetActionData()[L"N"], Json::Value(static_cast<int>(i)));
            // Builds the id again from its three members in another order. An id with a further
            // member would not equal this copy, and the lookup would fail.
            Json::Value rebuilt(Json::objectValue);
            for (const wchar_t* name : { L"Identity", L"Generator", L"Type" }) rebuilt[name] = id[name];
            EXPECT_EQ(registry.FindTradeAction(rebuilt).get(), made[i].get()) << i;
            Json::Value other = id;
            // Only the type changes and the GUID stays, so a table keyed on the identity alone
            // would wrongly find the executor.
            other[L"Type"] = L"PlanID";
            EXPECT_FALSE(registry.FindTradeAction(other)) << i;
        }
        // Counts are taken while the registry still holds its references. The loop variable must
        // stay a reference: a copied handle would add one to each count and break the comparison
        // below.
        for (const auto& executor : made) held.push_back(executor->GetRef());
    }
    // Exactly one less: the registry held a single reference to each executor and gave it up on
    // destruction.
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->GetRef(), held[i] - 1) << i;
}

TEST(TradeActionRegistry, ARowWithoutAKindMakesNoExecutor)
{
    TradeActionMgr registry;
    for (const wchar_t* type : { L"x", L"" })
        EXPECT_FALSE(registry.CreateTradeAction(Json::Value(type), Record({ { L"ActionStatus", L"Init" } })));
    // A failed creation must leave nothing filed, not even an empty entry.
    EXPECT_TRUE(registry.ListTradeActions().empty());
}

TEST(TradeActionRegistry, TheSmartOrderRowMakesTheSmartOrderExecutor)
{
    // No row is filled by the test here, so the factory's own rows are what is checked.
    TradeActionMgr registry;
    const auto made = registry.CreateTradeAction(Json::Value(L"InsertSmartOrder"), Record({ { L"ActionStatus", L"Init" } }));
    ASSERT_TRUE(made);
    // The registry returns a handle to the base type, so only a dynamic_cast shows which class the
    // row built.
    EXPECT_NE(dynamic_cast<Veko::Account::SmartOrderExecutor*>(made.get()), nullptr);
    EXPECT_TRUE(made->CanStart());
    EXPECT_EQ(registry.ListTradeActions().size(), 1u);

    const auto second = registry.CreateTradeAction(Json::Value(L"InsertSmartOrder2"), Record({ { L"ActionStatus", L"Init" } }));
    ASSERT_TRUE(second);
    EXPECT_NE(dynamic_cast<Veko::Account::SmartOrder2Executor*>(second.get()), nullptr);
    const auto combo = registry.CreateTradeAction(Json::Value(L"InsertComboOrder"), Record({ { L"ActionStatus", L"Init" } }));
    // Needs no check for an empty handle first: dynamic_cast of a null pointer gives null, which
    // fails the expectation without a crash.
    EXPECT_NE(dynamic_cast<Veko::Account::ComboOrderExecutor*>(combo.get()), nullptr);
    const auto combo2 = registry.CreateTradeAction(Json::Value(L"InsertComboOrder2"), Record({ { L"ActionStatus", L"Init" } }));
    EXPECT_NE(dynamic_cast<Veko::Account::ComboOrder2Executor*>(combo2.get()), nullptr);
    // Each of the four creations filed its executor under a new id, so none replaced another.
    EXPECT_EQ(registry.ListTradeActions().size(), 4u);
}

TEST_F(VAccountTest, TheAccountReleasesItsExecutorsWhenItEnds)
{
    // This handle stays for the whole test, which keeps the executor alive and makes `counted`
    // valid to read after the account has gone.
    Handle<RecordingExecutor> executor(new RecordingExecutor(Json::Value(L"P"), L"a"));
    Veko::Utility::Shared* const counted = executor.get();
    account->TradeActions().Register(executor);
    // Read after Register, so the count includes the registry's reference.
    const int held = counted->GetRef();
    // Drops the fixture's handle. The count can only fall if this was the last one, so that the
    // account ends here and takes its registry with it.
    account = {};
    EXPECT_EQ(counted->GetRef(), held - 1);
}

TEST_F(TradeActionAccountTest, EachActionGetsANewIdAndTheAccountsIdBeforeItStarts)
{
    FilledKind kind(L"InsertSmartOrder", &executortest::Make<CountedKind>);
    // The same data is used twice, so the two ids can differ only because each action gets a new
    // one.
    const Json::Value data = Record({ { L"Volume", 1 } });
    const Json::Value first = Execute(L"InsertSmartOrder", data);
    const Json::Value second = Execute(L"InsertSmartOrder", data);

    for (const Json::Value& id : { first, second }) {
        ASSERT_TRUE(id.isObject());
        EXPECT_EQ(id.size(), 3u);
        EXPECT_EQ(id[L"Type"], Json::Value(L"ActionID"));
        EXPECT_EQ(id[L"Generator"], Json::Value(L"UUID"));
        EXPECT_TRUE(IsGuidText(id[L"Identity"].asString())) << id[L"Identity"].asString();
        const auto executor = account->TradeActions().FindTradeAction(id);
        ASSERT_TRUE(executor);
        // The loop variable `id` hides the fixture's member of that name, so the account's id has
        // to be reached through `this`.
        EXPECT_EQ(executor->GetAccountID(), this->id);
        // Compares the whole record, so a missing or additional member fails too. The status is
        // still Init because CountedKind::Start only counts.
        EXPECT_EQ(executor->GetActionData(), Record({ { L"TradePlanID", plan }, { L"ActionData", data },
                                                       { L"ActionStatus", L"Init" }, { L"ActionID", id } }));
    }
    EXPECT_NE(first[L"Identity"], second[L"Identity"]);
    EXPECT_EQ(CountedKind::starts, 2);
    EXPECT_EQ(account->GetTradeAction(plan, Json::Value()).size(), 2u);
}

TEST_F(TradeActionAccountTest, TypeNamesMatchTheirRowExactly)
{
    FilledKind kind(L"InsertComboOrder2", &executortest::Make<CountedKind>);
    // A null factory empties a row. With the other three rows empty, an object can come only from
    // the InsertComboOrder2 row, so a match on a prefix such as InsertComboOrder would show up as
    // a wrong answer.
    FilledKind none(L"InsertSmartOrder", nullptr);
    FilledKind none2(L"InsertSmartOrder2", nullptr);
    FilledKind none3(L"InsertComboOrder", nullptr);
    struct Case {
        Json::Value type;
        bool made;
    };
    // The misses cover letter case, a trailing space, the emptied rows and types that are no text
    // at all; a number or null must be refused and not converted into a name.
    const Case cases[] = {
        { Json::Value(L"InsertComboOrder2"), true },   { Json::Value(L"insertcomboorder2"), false },
        { Json::Value(L"InsertComboOrder2 "), false }, { Json::Value(L"InsertSmartOrder"), false },
        { Json::Value(L"InsertComboOrder"), false },   { Json::Value(L"InsertSmartOrder2"), false },
        { Json::Value(2), false },                      { Json::Value(), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(account->ExecuteTradeAction(plan, c.type, Json::Value(), Json::Value()).isObject(), c.made)
            << c.type.toStyledString();
    // Only the one exact name filed an executor; the seven failed cases left nothing behind.
    EXPECT_EQ(account->TradeActions().ListTradeActions().size(), 1u);

    // Fills the row that `none` emptied above, so the lower-case spelling is now refused for its
    // letters and not for want of a factory.
    FilledKind smart(L"InsertSmartOrder", &executortest::Make<CountedKind>);
    EXPECT_EQ(Execute(L"insertsmartorder"), Json::Value(false));
    EXPECT_TRUE(Execute(L"InsertSmartOrder").isObject());
}

TEST_F(TradeActionAccountTest, ARefusedActionStaysListedAsInitAndPostsNothing)
{
    FilledKind kind(L"InsertComboOrder", &executortest::Make<CountedKind>);
    // Set after the fixture's constructor, which has just put it back to true.
    CountedKind::startable = false;
    // The caller gets false and no id, although the executor has been made and filed before
    // CanStart is asked.
    EXPECT_EQ(Execute(L"InsertComboOrder"), Json::Value(false));
    EXPECT_EQ(CountedKind::starts, 0);

    const Json::Value listed = account->GetTradeAction(plan, Json::Value());
    ASSERT_EQ(listed.size(), 1u);
    // The listing holds ids, not executors, and is the only way to this action's id after the
    // refusal.
    const auto executor = account->TradeActions().FindTradeAction(listed[0]);
    ASSERT_TRUE(executor);
    EXPECT_EQ(executor->GetActionData()[L"ActionStatus"], Json::Value(L"Init"));
    // Not even a Starting status may be posted, since the refusal comes before the start.
    EXPECT_TRUE(centre->All().empty());
}

TEST_F(TradeActionAccountTest, ARefusedSecondGenerationSmartOrderStaysInitAndReachesNoPlugin)
{
    const Json::Value item = Record({ { L"Id", L"S1" }, { L"ReorderEnable", true },
                                      { L"Order", Record({ { L"PriceType", L"1" }, { L"MiniPriceTick", 0.2 } }) } });
    // No row is filled here, so the real second-generation executor refuses this item itself
    // through the account.
    EXPECT_EQ(Execute(L"InsertSmartOrder2", Record({ { L"SmartOrderItem", item } })), Json::Value(false));
    const Json::Value listed = account->GetTradeAction(plan, Json::Value());
    ASSERT_EQ(listed.size(), 1u);
    const auto executor = account->TradeActions().FindTradeAction(listed[0]);
    ASSERT_TRUE(executor);
    EXPECT_EQ(executor->GetActionData()[L"ActionStatus"], Json::Value(L"Init"));
    // Looks for the item message by name, so that a failure says which message leaked; the check
    // after it covers every other kind.
    EXPECT_TRUE(centre->Bodies(Veko::Account::SmartOrderItemMsg).empty());
    EXPECT_TRUE(centre->All().empty());
}

// Runs with the virtual clock for the life of the test.
class ThreadActionAccountTest : public TradeActionAccountTest {
protected:
    ThreadActionAccountTest() { platform::UseVirtualClock(true, 1000); }
    // This body runs before the base fixtures' members are destroyed, so the clock is real again
    // by the time the account and its executors are released.
    ~ThreadActionAccountTest() override { platform::UseVirtualClock(false); }
};

TEST_F(ThreadActionAccountTest, AThreadKindThatExitsAtOnceReportsItsExitBeforeItsFinalStatus)
{
    FilledKind kind(L"InsertSmartOrder", &executortest::Make<executortest::ExitingExecutor>);
    const Json::Value id = Execute(L"InsertSmartOrder");
    ASSERT_TRUE(id.isObject());
    // Waits for two statuses, Starting and the final one. The exit message lies between them, so
    // all three have arrived once this returns.
    ASSERT_TRUE(centre->WaitFor(TradeActionStatusMsg, 2));
    // The temporary handle ends with this statement; the raw pointer stays valid because the
    // account's registry still holds the executor.
    auto* executor = dynamic_cast<executortest::ExitingExecutor*>(account->TradeActions().FindTradeAction(id).get());
    ASSERT_NE(executor, nullptr);

    const auto posted = centre->All();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].body[L"ActionStatus"], Json::Value(L"Starting"));
    EXPECT_EQ(posted[1].msgId, TradeActionExitMsg);
    EXPECT_EQ(posted[1].body, Record({ { L"Status", L"OK" }, { L"TradePlanID", plan }, { L"ExitCode", 7 },
                                       { L"Option", Record({ { L"Why", L"done" } }) } }));
    EXPECT_EQ(posted[2].msgId, TradeActionStatusMsg);
    EXPECT_EQ(posted[2].body, Record({ { L"AccountID", this->id }, { L"TradePlanID", plan }, { L"TradeActionID", id },
                                       { L"ActionStatus", L"OK" } }));
    // Read right after the final message was seen, so the record must have its new status by the
    // time the message is posted.
    EXPECT_EQ(executor->GetActionData()[L"ActionStatus"], Json::Value(L"OK"));

    // The body unwound inside Exit and went no further; the code is recorded after the final status.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (executor->IsRunning() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // The loop above also ends at its deadline, so the end of the thread still has to be checked.
    // The deadline uses the steady clock because the virtual one does not measure real time.
    EXPECT_FALSE(executor->IsRunning());
    EXPECT_EQ(executor->GetExitCode(), 7);
    EXPECT_TRUE(executor->unwound);
    EXPECT_FALSE(executor->ranOn);
}

TEST_F(ThreadActionAccountTest, CancelActionEndsAWaitingThreadBeforeItSaysItIsDone)
{
    FilledKind kind(L"InsertSmartOrder", &executortest::Make<executortest::WaitingExecutor>);
    const Json::Value id = Execute(L"InsertSmartOrder");
    ASSERT_TRUE(id.isObject());
    ASSERT_TRUE(executortest::StepUntil(*centre, TradeActionStatusMsg, 2));
    auto* executor = dynamic_cast<executortest::WaitingExecutor*>(account->TradeActions().FindTradeAction(id).get());
    ASSERT_NE(executor, nullptr);

    // For CancelAction the data argument is the id of the action to end, and the answer is true,
    // not a new id.
    EXPECT_EQ(account->ExecuteTradeAction(plan, Json::Value(L"CancelAction"), id, Json::Value()), Json::Value(true));
    // Checked at once without polling: the cancel call may return only after the thread has ended.
    EXPECT_FALSE(executor->IsRunning());
    EXPECT_TRUE(executor->unwound);
    EXPECT_FALSE(executor->ranOn);
    const auto posted = centre->All();
    ASSERT_GE(posted.size(), 4u);
    // The three closing messages are counted from the end, because the number posted before the
    // cancel is not fixed. The order must be exit, then the Abort status, then the cancel-done
    // message; whoever receives the last one can rely on the action being over.
    const std::size_t n = posted.size();
    EXPECT_EQ(posted[n - 3].msgId, TradeActionExitMsg);
    EXPECT_EQ(posted[n - 3].body[L"Status"], Json::Value(L"Abort"));
    EXPECT_EQ(posted[n - 3].body[L"ExitCode"], Json::Value(-3));
    EXPECT_EQ(posted[n - 2].msgId, TradeActionStatusMsg);
    EXPECT_EQ(posted[n - 2].body[L"ActionStatus"], Json::Value(L"Abort"));
    EXPECT_EQ(posted[n - 1].msgId, TradeActionCancelDoneMsg);
    EXPECT_EQ(posted[n - 1].body, Record({ { L"AccountID", this->id }, { L"TradePlanID", plan }, { L"TradeActionID", id } }));

    // Cancelled again, the ended executor waits for nothing and says so once more.
    EXPECT_EQ(account->ExecuteTradeAction(plan, Json::Value(L"CancelAction"), id, Json::Value()), Json::Value(true));
    // The second cancel adds another cancel-done message, while the exit count stays at 1 because
    // the thread ended only once.
    EXPECT_EQ(centre->Bodies(TradeActionCancelDoneMsg).size(), 2u);
    EXPECT_EQ(centre->Bodies(TradeActionExitMsg).size(), 1u);
}


TEST_F(ThreadActionAccountTest, ACombinationStartsOneSmartOrderPerOrderInIndexOrderAndStops)
{
    // Only the smart-order row is replaced. The combination runs as the real executor, and each
    // order it requests is noted without being carried out.
    FilledKind smart(L"InsertSmartOrder", &executortest::Make<NotedKind>);
    // Puts the account under test within the combination's reach through the stage, since the
    // smart orders are to be made on that same account.
    Handle<executortest::OneVAccountMgr> accounts(new executortest::OneVAccountMgr(id));
    accounts->account = account;
    stage.Add(accounts);
    struct Case {
        const char* name;
        Json::Value data;
        // The number of smart orders expected, not the number of combinations, which is one per
        // case.
        int made;
    };
    Json::Value orders(Json::arrayValue);
    for (int n : { 1, 2, 3 }) orders.append(Record({ { L"N", n } }));
    const Case cases[] = {
        { "three orders", Record({ { L"Orders", orders } }), 3 },
        { "no orders", Record({ { L"Volume", 1 } }), 0 },
        { "orders that are no array", Record({ { L"Orders", L"x" } }), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are emptied for each case, so the waits and counts below see only that
        // case's messages and orders.
        NotedKind::made.clear();
        centre->Clear();
        const Json::Value actionId = Execute(L"InsertComboOrder", c.data);
        ASSERT_TRUE(actionId.isObject());
        ASSERT_TRUE(centre->WaitFor(TradeActionStatusMsg, 2));
        // Having no usable orders is no error: the missing and the non-array case end with Stop
        // just as the full one does.
        EXPECT_EQ(executortest::Statuses(*centre), (std::vector<std::wstring> { L"Starting", L"Stop" }));
        const auto executor = account->TradeActions().FindTradeAction(actionId);
        ASSERT_TRUE(executor);
        EXPECT_EQ(executor->GetExitCode(), 0);
        std::lock_guard guard(NotedKind::lock);
        // Must stop the test on a mismatch, because the loop below indexes `made` up to this
        // count.
        ASSERT_EQ(NotedKind::made.size(), std::size_t(c.made));
        for (int i = 0; i < c.made; ++i) {
            // `made` is in order of construction, so this checks the sequence as well: the first
            // record must carry N = 1, then 2, then 3.
            EXPECT_EQ(NotedKind::made[i][L"ActionData"], orders[i]);
            EXPECT_EQ(NotedKind::made[i][L"TradePlanID"], plan);
        }
    }

    // Without the broker-account manager nothing is requested.
    NotedKind::made.clear();
    centre->Clear();
    // Takes out the stage's own manager while `accounts` stays, so the failure that follows comes
    // from that one alone.
    stage.Remove(stage.manager);
    const Json::Value actionId = Execute(L"InsertComboOrder", Record({ { L"Orders", orders } }));
    ASSERT_TRUE(centre->WaitFor(TradeActionStatusMsg, 2));
    // The action still starts and then ends with Error and exit code -1, unlike the empty order
    // lists above; the check after that shows it stopped before the first order.
    EXPECT_EQ(executortest::Statuses(*centre), (std::vector<std::wstring> { L"Starting", L"Error" }));
    EXPECT_EQ(account->TradeActions().FindTradeAction(actionId)->GetExitCode(), -1);
    EXPECT_TRUE(NotedKind::made.empty());
    // Puts the stage back as the fixture set it up, with its own manager in and this test's
    // manager out.
    stage.Add(stage.manager);
    stage.Remove(accounts);
}

}  // namespace
}  // namespace vaccounttest
