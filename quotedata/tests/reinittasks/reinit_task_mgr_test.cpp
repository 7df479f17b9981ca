/*
 * Exercises a ReinitTaskMgr from queued market to finished thread, with a recording time service,
 * a recording log and a run environment that can be held at a gate. The fixture puts the two
 * services on a stage, and Maker gives the manager its threads while noting each in `made`. Tests
 * add markets, look at the timer and the log lines, then call RunNow or Reset themselves, so no
 * real delay passes. `made` is shared with runs started from other threads and is counted under
 * m_madeLock. Where a run is held, the gate has to open before the manager goes, since RunNow and
 * Reset wait for the running thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "../../../quotecom/tests/support/service_stage.h"
#include "reinit/ReinitTaskMgr.h"

namespace {

using namespace std::chrono_literals;
using Veko::MarketReinitThread;
using Veko::ReinitTaskMgr;
using Veko::Utility::Handle;
using MarketSet = ReinitTaskMgr::MarketSet;

// A run that waits at its first step until the gate opens, then ends: it finds no base quote
// data service.
class GatedEnv : public Veko::ReinitEnv {
public:
    // The flag is never cleared, so opening before the run arrives works and opening twice does no
    // harm. The run and a WaitEntered caller sleep on the same condition variable, so notify_one
    // could wake the wrong one.
    void Open()
    {
        std::lock_guard guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    // Gives false after ten seconds instead of hanging when the run never reaches its first step.
    // A call made after the entry returns true at once, because m_entered stays set.
    bool WaitEntered()
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, 10s, [this] { return m_entered; });
    }

    // The entry is announced under the lock before the wait. The wait then releases the lock,
    // which lets Open and WaitEntered in; with the gate already open it falls straight through.
    void LookUpServices() override
    {
        std::unique_lock guard(m_lock);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(guard, [this] { return m_open; });
    }
    bool HasBaseQuoteData() override { return false; }
    Veko::SessionHandle MarketSession(int) override { return {}; }
    void RebuildAllBlocks() override {}
    bool HasSubscriptions() override { return false; }
    void ReinitSubscriptions(int) override {}
    bool HasLog() override { return false; }
    void TraceNode(int, int) override {}
    void SystemLog(int, const std::wstring&) override {}
    bool ReadGlobalOptions(Json::Value&) override { return false; }
    bool HasCalculator(int) override { return false; }
    bool HasOptionUnderlyingIn(int) override { return false; }
    void RecreateDataCenter(int) override {}
    void ClearQuotes(int) override {}
    void ClearCachedSeries(int) override {}
    void ReinitAgents(int) override {}
    void RefreshUserMarket(const std::set<int>&) override {}
    bool IsBondMarket(int) override { return false; }
    bool IsOptionMarket(int) override { return false; }
    void Print(const std::wstring&) override {}

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    // Both flags are guarded by m_lock and only go from false to true.
    bool m_entered { false };
    bool m_open { false };
};

class ReinitTasks : public ::testing::Test {
protected:
    ReinitTasks()
    {
        stage.Add(timers);
        stage.Add(log);
    }

    // Threads made by the manager, each with a run of its own: the first `gatedRuns` wait at
    // their gate, the others end at once.
    ReinitTaskMgr::ThreadMaker Maker(std::size_t gatedRuns = 0)
    {
        // The lambda keeps a pointer to the fixture, so a manager using it must not outlive the
        // test object.
        return [this, gatedRuns](const MarketSet& markets) {
            auto env = std::make_shared<GatedEnv>();
            std::lock_guard guard(m_madeLock);
            // The size before the push is the index of this run. With gatedRuns 1 the first call
            // sees 0 and stays closed, the second sees 1 and is opened. The environment's lock is
            // taken inside m_madeLock, the same order GateOpener uses.
            if (made.size() >= gatedRuns) env->Open();
            made.push_back({ markets, env, Handle<MarketReinitThread>(new MarketReinitThread(markets, env)) });
            return made.back().thread;
        };
    }
    // Fixed answers for the two questions behind the delay: whether a tracer is attached, and the
    // random number.
    static ReinitTaskMgr::DelaySource Delays(bool traced, int random)
    {
        return { [traced] { return traced; }, [random] { return random; } };
    }
    // Made after the manager, so that a failed assertion cannot leave the manager's end
    // waiting for a closed gate.
    struct GateOpener {
        ReinitTasks& test;
        ~GateOpener()
        {
            std::lock_guard guard(test.m_madeLock);
            for (auto& run : test.made) run.env->Open();
        }
    };

    // The number passed to Lines separates the two streams: 5 selects the lines about queued
    // markets, 1 those about the timer.
    std::vector<std::wstring> QueueLines() { return log->Lines(L"ReinitTaskMgr", 5); }
    std::vector<std::wstring> TimerLines() { return log->Lines(L"ReinitTaskMgr", 1); }
    std::size_t Made()
    {
        std::lock_guard guard(m_madeLock);
        return made.size();
    }
    // What Maker noted for one thread: the markets it was handed, the environment whose gate the
    // test can open, and the thread itself for asking KeepRunning.
    struct Run {
        MarketSet markets;
        std::shared_ptr<GatedEnv> env;
        Handle<MarketReinitThread> thread;
    };
    quotetest::ServiceStage stage;
    Handle<quotetest::RecordingTimeService> timers { new quotetest::RecordingTimeService };
    Handle<quotetest::RecordingLog> log { new quotetest::RecordingLog };
    std::mutex m_madeLock;
    std::vector<Run> made;
};

TEST_F(ReinitTasks, MarketsQueuedWithinTheDelayShareOneTimerAndOneThread)
{
    // Untraced with random 7, the delay is 60 + 7 = 67 seconds, which appears below as 67s in the
    // log and 67000 in DueTime.
    ReinitTaskMgr tasks(Maker(), Delays(false, 7));
    tasks.AddMarket(2000);
    tasks.AddMarket(2001);
    tasks.AddMarket(2000);

    // Three adds give two lines: the repeated 2000 is already queued. Only the add that found the
    // queue empty ends in Start.
    EXPECT_EQ(QueueLines(), (std::vector<std::wstring> { L"市场加入待重新初始化列表|2000|Start", L"市场加入待重新初始化列表|2001|" }));
    EXPECT_EQ(TimerLines(), (std::vector<std::wstring> { L"重新初始化任务定时器启动|67s" }));
    ASSERT_EQ(timers->timers.size(), 1u);
    const auto& [id, timer] = *timers->timers.begin();
    EXPECT_TRUE(timer.started);
    EXPECT_EQ(timer.options[L"DueTime"], Json::Value(67000));
    EXPECT_FALSE(timer.options.isMember(L"Period")) << "fires once";
    EXPECT_EQ(tasks.TimerId(), Json::Value(id));
    EXPECT_EQ(tasks.QueuedMarkets(), (MarketSet { 2000, 2001 }));

    // Asked before RunNow, because RunNow deletes the timer and its identifier then no longer
    // matches.
    ASSERT_TRUE(tasks.IsMyTimer(Json::Value(id)));
    tasks.RunNow();
    ASSERT_EQ(Made(), 1u);
    EXPECT_EQ(made[0].markets, (MarketSet { 2000, 2001 }));
    EXPECT_TRUE(tasks.HasThread());
    EXPECT_TRUE(tasks.QueuedMarkets().empty());
    // The recording service keeps deleted timers in its map and marks them, so begin() is still
    // the first timer here.
    EXPECT_TRUE(timers->timers.begin()->second.deleted);
    EXPECT_EQ(TimerLines().back(), L"重新初始化任务定时器停止");
    EXPECT_FALSE(tasks.IsMyTimer(Json::Value(id))) << "the timer is gone";

    // A market reported while the thread runs starts a new wait with a new timer.
    tasks.AddMarket(2000);
    EXPECT_EQ(QueueLines().back(), L"市场加入待重新初始化列表|2000|Start");
    EXPECT_EQ(timers->LiveTimers(), 1);
}

TEST_F(ReinitTasks, TheDelayIsFiveSecondsUnderATracerElseSixtyToTwoHundredNinetyNine)
{
    struct Case {
        bool traced;
        int random;
        int seconds;
    };
    // Untraced, the delay is 60 + random % 240: 239 gives 299, 240 wraps to 60, and 1000 leaves 40
    // and gives 100. With a tracer the random number plays no part.
    const Case cases[] = {
        { true, 0, 5 },    { true, 239, 5 },     { false, 0, 60 },          { false, 239, 299 },
        { false, 240, 60 }, { false, 1000, 100 }, { false, INT_MAX, 60 + INT_MAX % 240 },
    };
    for (const Case& c : cases) {
        ReinitTaskMgr tasks(Maker(), Delays(c.traced, c.random));
        EXPECT_EQ(tasks.NextDelaySeconds(), c.seconds) << c.traced << " " << c.random;
        tasks.AddMarket(1);
        EXPECT_EQ(TimerLines().back(), L"重新初始化任务定时器启动|" + std::to_wstring(c.seconds) + L"s");
        tasks.Reset();
    }
    // A generator that answers a negative number still lands inside the span.
    const int negative = ReinitTaskMgr(Maker(), Delays(false, -1)).NextDelaySeconds();
    // In C++ -1 % 240 is -1, so the plain formula would give 59. Only the range is checked, not
    // which value is chosen.
    EXPECT_GE(negative, 60);
    EXPECT_LE(negative, 299);
}

TEST_F(ReinitTasks, TheTracerIsReadFromTheStatusText)
{
    struct Case {
        const char* status;
        long pid;
    };
    // A text without the TracerPid line, or with a value that is no number, gives the same 0 as a
    // process that is not traced.
    const Case cases[] = {
        { "Name:\tx\nTracerPid:\t0\nUid:\t0\n", 0 },
        { "Name:\tx\nTracerPid:\t4321\nUid:\t0\n", 4321 },
        { "Name:\tx\nUid:\t0\n", 0 },
        { "TracerPid:\tnone\n", 0 },
        { "", 0 },
    };
    for (const Case& c : cases) EXPECT_EQ(Veko::TracerPidOf(c.status), c.pid) << c.status;
}

TEST_F(ReinitTasks, RunNowWaitsForTheRunningThreadBeforeItStartsTheNext)
{
    ReinitTaskMgr tasks(Maker(1), Delays(false, 0));
    const GateOpener opener { *this };
    tasks.AddMarket(2000);
    tasks.RunNow();
    ASSERT_EQ(Made(), 1u);
    ASSERT_TRUE(made[0].env->WaitEntered());

    tasks.AddMarket(2001);
    // RunNow blocks here, so it gets a thread of its own. The checks before Open must stay
    // EXPECTs: the future's destructor waits for the task and runs before that of `opener`, so
    // returning early would hang on the closed gate.
    auto second = std::async(std::launch::async, [&] { tasks.RunNow(); });
    // A slow machine cannot make this check fail. The 100 ms also give the other thread time to
    // ask the first run to end, which is read below.
    EXPECT_EQ(second.wait_for(100ms), std::future_status::timeout) << "the first run has not ended";
    EXPECT_EQ(Made(), 1u);
    EXPECT_FALSE(made[0].thread->KeepRunning()) << "the first run was asked to end";

    made[0].env->Open();
    ASSERT_EQ(second.wait_for(10s), std::future_status::ready);
    ASSERT_EQ(Made(), 2u);
    EXPECT_EQ(made[1].markets, (MarketSet { 2001 }));
}

TEST_F(ReinitTasks, ResetStopsTheTimerAndTheThreadButKeepsTheQueue)
{
    ReinitTaskMgr tasks(Maker(1), Delays(false, 0));
    const GateOpener opener { *this };
    tasks.AddMarket(2000);
    // Copied now, since TimerId is null after the Reset.
    const Json::Value oldTimer = tasks.TimerId();
    tasks.Reset();
    EXPECT_FALSE(tasks.IsMyTimer(oldTimer)) << "a late tick of the old timer is ignored";
    EXPECT_TRUE(tasks.TimerId().isNull());
    EXPECT_EQ(timers->LiveTimers(), 0);
    EXPECT_EQ(tasks.QueuedMarkets(), (MarketSet { 2000 }));

    // The queue was not empty, so no new timer: the markets wait for the next RunNow.
    tasks.AddMarket(2001);
    // The map counts deleted timers too, so a size of 1 means the second add created none.
    EXPECT_EQ(timers->timers.size(), 1u);
    EXPECT_EQ(QueueLines().back(), L"市场加入待重新初始化列表|2001|");

    tasks.RunNow();
    ASSERT_EQ(Made(), 1u);
    EXPECT_EQ(made[0].markets, (MarketSet { 2000, 2001 }));
    ASSERT_TRUE(made[0].env->WaitEntered());
    // As with RunNow above, no check that returns early may stand between this and Open.
    auto reset = std::async(std::launch::async, [&] { tasks.Reset(); });
    EXPECT_EQ(reset.wait_for(100ms), std::future_status::timeout) << "Reset waits for the run";
    made[0].env->Open();
    ASSERT_EQ(reset.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(tasks.HasThread());
    EXPECT_EQ(Made(), 1u) << "Reset starts nothing";
}

TEST_F(ReinitTasks, WithoutTheTimeServiceMarketsWaitForAnExplicitRun)
{
    stage.registry->UnregisterAPI(timers);
    ReinitTaskMgr tasks(Maker(), Delays(false, 0));
    tasks.AddMarket(2000);
    EXPECT_EQ(QueueLines(), (std::vector<std::wstring> { L"市场加入待重新初始化列表|2000|Start" }));
    EXPECT_TRUE(TimerLines().empty());
    // A manager without a timer must not take a null tick for a match.
    EXPECT_FALSE(tasks.IsMyTimer(Json::Value())) << "a tick without an identifier is nobody's";

    tasks.RunNow();
    tasks.RunNow();
    ASSERT_EQ(Made(), 2u);
    EXPECT_EQ(made[0].markets, (MarketSet { 2000 }));
    EXPECT_TRUE(made[1].markets.empty()) << "an empty queue still starts a thread";
}

TEST_F(ReinitTasks, TicksOfAnyKindThatAreNotTheTimerAreNotMine)
{
    ReinitTaskMgr tasks(Maker(), Delays(false, 0));
    tasks.AddMarket(2000);
    // The list and the object both carry the true identifier inside, so the tick has to be
    // compared as a whole; other kinds of value must be answered with false, not with an
    // exception.
    Json::Value list(Json::arrayValue);
    list.append(tasks.TimerId());
    Json::Value object(Json::objectValue);
    object[L"TimerID"] = tasks.TimerId();
    for (const Json::Value& tick : { Json::Value(), Json::Value(1), Json::Value(L"T99"), Json::Value(true), list, object })
        EXPECT_FALSE(tasks.IsMyTimer(tick)) << tick.toFastString();
    EXPECT_TRUE(tasks.IsMyTimer(tasks.TimerId()));
}

TEST_F(ReinitTasks, TheProcessManagerOutlivesItsDestructionWhileShared)
{
    const std::shared_ptr<ReinitTaskMgr> kept = ReinitTaskMgr::SharedInstance();
    EXPECT_EQ(&ReinitTaskMgr::Instance(), kept.get());
    ReinitTaskMgr::DestroyInstance();
    // The comparison means something because `kept` holds the old manager alive, so its address
    // cannot be used again.
    EXPECT_NE(&ReinitTaskMgr::Instance(), kept.get()) << "a new one is made on next use";
    kept->AddMarket(3000);
    EXPECT_EQ(kept->QueuedMarkets(), (MarketSet { 3000 }));
    kept->Reset();
    // Instance() above made a second manager; this removes it so that it does not stay behind for
    // later tests.
    ReinitTaskMgr::DestroyInstance();
}

}  // namespace
