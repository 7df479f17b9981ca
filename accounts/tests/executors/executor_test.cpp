// What every trade-action executor shares: the status and exit messages, the exit hooks, the
// wake-up event, cancelling a thread executor before it ran, twice and from its own thread,
// and the way to the owning virtual account.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "../support/ExecutorKinds.h"
#include "../support/LocalDataStage.h"
#include "executors/ActionThreads.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "virtual/account/BaseVirtualAccount.h"
#include "virtual/account/FullVirtualAccount.h"

namespace executortest {
namespace {

using Veko::Account::TradeActionCancelDoneMsg;
using Veko::Account::TradeActionExitMsg;
using Veko::Account::TradeActionStatusMsg;

Json::Value Object(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    Json::Value object(Json::objectValue);
    for (const auto& [name, value] : members) object[name] = value;
    return object;
}

Json::Value AccountID() { return Object({ { L"Type", L"VAccountID" }, { L"Generator", L"UUID" }, { L"Identity", L"V1" } }); }
Json::Value ActionID() { return Object({ { L"Type", L"ActionID" }, { L"Generator", L"UUID" }, { L"Identity", L"a1" } }); }
Json::Value Record()
{
    return Object({ { L"TradePlanID", L"P1" }, { L"ActionData", Object({ { L"k", 1 } }) },
                    { L"ActionStatus", L"Init" }, { L"ActionID", ActionID() } });
}

// An executor of no thread; its exit hooks note how many messages had gone out and the exit
// code they saw.
class PlainExecutor : public Veko::Account::TradeActionExecutor {
public:
    PlainExecutor(Json::Value record, WaitingCentre& centre) : TradeActionExecutor(AccountID(), std::move(record)), m_centre(centre) {}
    void Start() override {}
    void OnBeforeExit(const std::wstring&, std::int32_t, const Json::Value&) override
    {
        postedBefore = m_centre.All().size();
        codeBefore = GetExitCode();
    }
    void OnAfterExit(const std::wstring&, std::int32_t, const Json::Value&) override
    {
        postedAfter = m_centre.All().size();
        codeAfter = GetExitCode();
    }

    std::size_t postedBefore { 99 };
    std::size_t postedAfter { 99 };
    std::int32_t codeBefore { 99 };
    std::int32_t codeAfter { 99 };

private:
    WaitingCentre& m_centre;
};

class DerivedFullAccount : public Veko::Account::FullVirtualAccount {};

class ExecutorTest : public ::testing::Test {
protected:
    ExecutorTest()
    {
        stage.container->RegisterService(NormalMsgCenterName, centre);
        platform::UseVirtualClock(true, 1000);
    }
    ~ExecutorTest() override { platform::UseVirtualClock(false); }

    componenttest::ServiceRegistryStage stage;
    Handle<WaitingCentre> centre { new WaitingCentre };
};

TEST_F(ExecutorTest, StatusMessagesCarryTheRecordsIdsAndATradeInfoOnlyWhenOneIsGiven)
{
    struct Case {
        const char* name;
        Json::Value record;
        Json::Value planId;
        Json::Value actionId;
    };
    const Case cases[] = {
        { "full record", Record(), Json::Value(L"P1"), ActionID() },
        { "no ids", Object({ { L"ActionStatus", L"Init" } }), Json::Value(), Json::Value() },
        { "null record", Json::Value(), Json::Value(), Json::Value() },
        { "record that is no object", Json::Value(Json::arrayValue), Json::Value(), Json::Value() },
    };
    for (const Case& c : cases) {
        centre->Clear();
        Handle<PlainExecutor> executor(new PlainExecutor(c.record, *centre));
        executor->SetActionStatus(L"OrderInserting", Object({ { L"1", L"x" } }));
        executor->SetActionStatus(L"OrderCanceled", Json::Value());

        const auto bodies = centre->Bodies(TradeActionStatusMsg);
        ASSERT_EQ(bodies.size(), 2u) << c.name;
        EXPECT_EQ(bodies[0], Object({ { L"AccountID", AccountID() }, { L"TradePlanID", c.planId },
                                      { L"TradeActionID", c.actionId }, { L"ActionStatus", L"OrderInserting" },
                                      { L"TradeInfo", Object({ { L"1", L"x" } }) } }))
            << c.name;
        EXPECT_EQ(bodies[1], Object({ { L"AccountID", AccountID() }, { L"TradePlanID", c.planId },
                                      { L"TradeActionID", c.actionId }, { L"ActionStatus", L"OrderCanceled" } }))
            << c.name;
        if (c.record.isArray()) EXPECT_EQ(executor->GetActionData(), c.record) << c.name;
        else EXPECT_EQ(executor->GetActionData()[L"ActionStatus"], Json::Value(L"OrderCanceled")) << c.name;
    }
}

// With nobody following the statuses, no status message is made, yet the record takes every
// status (or keeps a shape that is no object), and the exit message still goes out.
TEST_F(ExecutorTest, UnlistenedStatusesStillReachTheRecord)
{
    class DeafToStatuses : public WaitingCentre {
    public:
        bool IsListened(std::uint32_t msgId) override { return msgId != TradeActionStatusMsg; }
    };
    const Handle<DeafToStatuses> deaf(new DeafToStatuses);
    stage.container->RegisterService(NormalMsgCenterName, deaf);
    struct Case {
        const char* name;
        Json::Value record;
    };
    const Case cases[] = {
        { "full record", Record() },
        { "null record", Json::Value() },
        { "record that is no object", Json::Value(Json::arrayValue) },
    };
    for (const Case& c : cases) {
        deaf->Clear();
        Handle<PlainExecutor> executor(new PlainExecutor(c.record, *deaf));
        executor->SetActionStatus(L"OrderInserting", Object({ { L"1", L"x" } }));
        const Json::Value inserting = executor->GetActionData();
        executor->Exit(L"Rejected", -5, Json::Value());

        const auto posted = deaf->All();
        ASSERT_EQ(posted.size(), 1u) << c.name;
        EXPECT_EQ(posted[0].msgId, TradeActionExitMsg) << c.name;
        if (c.record.isArray()) {
            EXPECT_EQ(executor->GetActionData(), c.record) << c.name;
            continue;
        }
        Json::Value expected = c.record;
        expected[L"ActionStatus"] = L"OrderInserting";
        EXPECT_EQ(inserting, expected) << c.name;
        expected[L"ActionStatus"] = L"Rejected";
        EXPECT_EQ(executor->GetActionData(), expected) << c.name;
    }
}

TEST_F(ExecutorTest, ExitPostsTheExitThenTheFinalStatusBetweenItsHooks)
{
    Handle<PlainExecutor> executor(new PlainExecutor(Record(), *centre));
    EXPECT_EQ(executor->GetActionRecordData(), Object({ { L"k", 1 } }));
    executor->Exit(L"Rejected", -5, Object({ { L"R", 1 } }));

    EXPECT_EQ(executor->postedBefore, 0u);
    EXPECT_EQ(executor->codeBefore, 0);
    EXPECT_EQ(executor->postedAfter, 2u);
    EXPECT_EQ(executor->codeAfter, -5);
    const auto posted = centre->All();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].msgId, TradeActionExitMsg);
    EXPECT_EQ(posted[0].body, Object({ { L"Status", L"Rejected" }, { L"TradePlanID", L"P1" }, { L"ExitCode", -5 },
                                       { L"Option", Object({ { L"R", 1 } }) } }));
    EXPECT_EQ(posted[1].msgId, TradeActionStatusMsg);
    EXPECT_EQ(posted[1].body[L"ActionStatus"], Json::Value(L"Rejected"));
    EXPECT_FALSE(posted[1].body.isMember(L"TradeInfo"));

    // The base Cancel reads the record, not the option.
    executor->Cancel(Json::Value(L"ignored"));
    EXPECT_EQ(centre->Bodies(TradeActionCancelDoneMsg),
              std::vector<Json::Value>({ Object({ { L"AccountID", AccountID() }, { L"TradePlanID", L"P1" },
                                                  { L"TradeActionID", ActionID() } }) }));
}

TEST_F(ExecutorTest, WaitZeroAnswersAtOnceAndResetsTheEvent)
{
    Handle<WaitingExecutor> executor(new WaitingExecutor(AccountID(), Record()));
    EXPECT_FALSE(executor->Wait(0));
    // A Cancel before Start waits for no thread; it sets the event and says it is done, each time.
    executor->Cancel(Json::Value());
    EXPECT_TRUE(executor->Wait(0));
    EXPECT_FALSE(executor->Wait(0));
    executor->Cancel(Json::Value());
    EXPECT_EQ(centre->Bodies(TradeActionCancelDoneMsg).size(), 2u);
    EXPECT_FALSE(executor->IsActionRunning());
    EXPECT_FALSE(executor->IsRunning());
}

TEST_F(ExecutorTest, ACancelOnTheExecutorsOwnThreadDoesNotWaitForItself)
{
    Handle<WaitingExecutor> executor(new WaitingExecutor(AccountID(), Record()));
    WaitingExecutor* const raw = executor.get();
    // As a handler the centre calls on the posting thread: the executor cancels itself.
    centre->onPost = [raw](std::uint32_t msgId, const Json::Value& body) {
        if (msgId == TradeActionStatusMsg && body[L"ActionStatus"] == Json::Value(L"Starting"))
            raw->Cancel(Json::Value(L"own"));
    };
    executor->Start();
    ASSERT_TRUE(centre->WaitFor(TradeActionStatusMsg, 2));
    centre->onPost = nullptr;
    // Done at once on its own thread, so the cancel-done comes before the exit there.
    const auto posted = centre->All();
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[0].body[L"ActionStatus"], Json::Value(L"Starting"));
    EXPECT_EQ(posted[1].msgId, TradeActionCancelDoneMsg);
    EXPECT_EQ(posted[2].body, Object({ { L"Status", L"Abort" }, { L"TradePlanID", L"P1" }, { L"ExitCode", -3 },
                                       { L"Option", Json::Value() } }));
    EXPECT_EQ(posted[3].body[L"ActionStatus"], Json::Value(L"Abort"));

    // Another thread's Cancel joins the ended thread once; a second joins nothing.
    executor->Cancel(Json::Value());
    EXPECT_FALSE(executor->IsRunning());
    EXPECT_TRUE(executor->unwound);
    EXPECT_FALSE(executor->ranOn);
    executor->Cancel(Json::Value());
    EXPECT_EQ(centre->Bodies(TradeActionCancelDoneMsg).size(), 3u);
    EXPECT_EQ(executor->GetExitCode(), -3);
}

TEST_F(ExecutorTest, WaitFollowsTheLayersClockAndCancelWakesIt)
{
    Handle<WaitingExecutor> executor(new WaitingExecutor(AccountID(), Record()));
    executor->Start();
    ASSERT_TRUE(centre->WaitFor(TradeActionStatusMsg, 1));
    // Steps of the virtual clock end its waits by time-out, one status each.
    ASSERT_TRUE(StepUntil(*centre, TradeActionStatusMsg, 3));
    const auto waiting = centre->Bodies(TradeActionStatusMsg);
    EXPECT_EQ(waiting[1], Object({ { L"AccountID", AccountID() }, { L"TradePlanID", L"P1" }, { L"TradeActionID", ActionID() },
                                   { L"ActionStatus", L"Waiting" }, { L"TradeInfo", Object({ { L"Woken", false } }) } }));
    EXPECT_TRUE(executor->IsActionRunning());

    executor->Cancel(Json::Value());
    // Cancel came back only after the thread ended, its exit and final status before the cancel-done.
    EXPECT_FALSE(executor->IsRunning());
    EXPECT_TRUE(executor->unwound);
    const auto posted = centre->All();
    ASSERT_GE(posted.size(), 3u);
    EXPECT_EQ(posted[posted.size() - 3].msgId, TradeActionExitMsg);
    EXPECT_EQ(posted[posted.size() - 3].body[L"Status"], Json::Value(L"Abort"));
    EXPECT_EQ(posted[posted.size() - 2].body[L"ActionStatus"], Json::Value(L"Abort"));
    EXPECT_EQ(posted.back().msgId, TradeActionCancelDoneMsg);
}

// Runs `body` as its action and ends.
class ProbeExecutor : public Veko::Account::ThreadActionExecutor {
public:
    ProbeExecutor(std::function<void(ProbeExecutor&)> body)
        : TradeActionExecutor(AccountID(), Record()), ThreadActionExecutor(AccountID(), Record()), m_body(std::move(body))
    {
    }

protected:
    void RunAction() override { m_body(*this); }

private:
    std::function<void(ProbeExecutor&)> m_body;
};

template <class Ready>
bool WaitUntil(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

// Wakes a body from outside, as the order messages' handlers do.
class WakeableExecutor : public Veko::Account::ThreadActionExecutor {
public:
    WakeableExecutor() : TradeActionExecutor(AccountID(), Record()), ThreadActionExecutor(AccountID(), Record()) {}
    using ThreadActionExecutor::WakeUp;

protected:
    void RunAction() override {}
};

// The wake-up event is made by the first to set it or wait on it: a wake before any wait is
// kept, and a first wake and a first wait racing each other meet on one event (on the real
// clock: a wait that missed its wake would run to its end and fail).
TEST(ExecutorWakeUp, TheFirstWakeAndTheFirstWaitMeetOnOneEvent)
{
    {
        Handle<WakeableExecutor> executor(new WakeableExecutor);
        executor->WakeUp();
        EXPECT_TRUE(executor->Wait(0));
        EXPECT_FALSE(executor->Wait(0));
    }
    for (int round = 0; round < 200; ++round) {
        Handle<WakeableExecutor> executor(new WakeableExecutor);
        std::atomic<int> ready { 0 };
        std::atomic<bool> woken { false };
        std::thread waiter([&] {
            ++ready;
            while (ready.load() < 2) {}
            woken = executor->Wait(20000);
        });
        ++ready;
        while (ready.load() < 2) {}
        executor->WakeUp();
        waiter.join();
        ASSERT_TRUE(woken.load()) << "round " << round;
    }
}

TEST_F(ExecutorTest, AnEndedBodysThreadRunsTheNextBodyOnceAndIsNoLongerTheEndedExecutorsOwn)
{
    auto& threads = Veko::Account::ActionThreads::Instance();
    Handle<ExitingExecutor> first(new ExitingExecutor(AccountID(), Record()));
    first->Start();
    ASSERT_TRUE(centre->WaitFor(TradeActionStatusMsg, 2));
    first->Cancel(Json::Value());  // waits for the body
    EXPECT_FALSE(first->IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return threads.IdleCount() >= 1; }));
    const std::size_t before = threads.ThreadCount();

    std::atomic<int> runs { 0 };
    std::atomic<bool> ownThere { false }, firstOwnThere { true };
    Handle<ProbeExecutor> second(new ProbeExecutor([&](ProbeExecutor& self) {
        ++runs;
        ownThere = self.OnOwnThread();
        firstOwnThere = first->OnOwnThread();
    }));
    second->Start();
    second->Start();  // a second Start does nothing
    second->Cancel(Json::Value());
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(ownThere.load());
    EXPECT_FALSE(firstOwnThere.load()) << "the kept thread still counted as the ended executor's";
    EXPECT_FALSE(second->OnOwnThread());
    EXPECT_EQ(threads.ThreadCount(), before) << "an idle thread was there, yet a new one was made";
    EXPECT_EQ(first->GetExitCode(), 7);
}

TEST_F(ExecutorTest, BodiesRunningAtOnceEachHaveAThreadAndShutDownLeavesThemRunning)
{
    auto& threads = Veko::Account::ActionThreads::Instance();
    Handle<WaitingExecutor> one(new WaitingExecutor(AccountID(), Record()));
    Handle<WaitingExecutor> two(new WaitingExecutor(AccountID(), Record()));
    one->Start();
    two->Start();
    // Both wait at once: neither body is queued behind the other.
    ASSERT_TRUE(centre->WaitFor(TradeActionStatusMsg, 2));
    EXPECT_TRUE(one->IsRunning());
    EXPECT_TRUE(two->IsRunning());
    // The idle threads end; the busy ones go on until their bodies return.
    threads.ShutDown();
    EXPECT_EQ(threads.IdleCount(), 0u);
    const std::size_t busy = threads.ThreadCount();
    EXPECT_GE(busy, 2u);
    EXPECT_TRUE(one->IsActionRunning());
    one->Cancel(Json::Value());
    two->Cancel(Json::Value());
    EXPECT_TRUE(one->unwound);
    EXPECT_TRUE(two->unwound);
    EXPECT_EQ(centre->Bodies(TradeActionExitMsg).size(), 2u);
    // Those threads leave once their bodies are done; a body started now still runs.
    ASSERT_TRUE(WaitUntil([&] { return threads.ThreadCount() <= busy - 2; }));
    std::atomic<int> runs { 0 };
    Handle<ProbeExecutor> later(new ProbeExecutor([&](ProbeExecutor&) { ++runs; }));
    later->Start();
    later->Cancel(Json::Value());
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(ExecutorTest, TheVirtualAccountIsTheManagersBaseAccountUnderTheId)
{
    Handle<PlainExecutor> executor(new PlainExecutor(Record(), *centre));
    EXPECT_FALSE(executor->GetVirtualAccount()) << "no manager";

    Handle<OneVAccountMgr> manager(new OneVAccountMgr(AccountID()));
    stage.Add(manager);
    EXPECT_FALSE(executor->GetVirtualAccount()) << "no account";
    manager->account = new accounttest::LocalDataOwner(AccountID());
    EXPECT_FALSE(executor->GetVirtualAccount()) << "an account of another kind";
    Handle<Veko::Account::BaseVirtualAccount> base(new Veko::Account::BaseVirtualAccount);
    manager->account = base;
    EXPECT_EQ(executor->GetVirtualAccount().get(), base.get());
    // The manager's own kind, and a class made from it: each found as its base, which answers.
    const Handle<Veko::Account::FullVirtualAccount> accounts[] = { new Veko::Account::FullVirtualAccount,
                                                                   new DerivedFullAccount };
    for (const auto& account : accounts) {
        account->SetAccountID(AccountID());
        manager->account = account;
        const auto found = executor->GetVirtualAccount();
        EXPECT_EQ(found.get(), static_cast<Veko::Account::BaseVirtualAccount*>(account.get()));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->GetAccountID(), AccountID());
    }
    stage.Remove(manager);
}

}  // namespace
}  // namespace executortest
