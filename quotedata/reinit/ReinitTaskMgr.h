// ReinitTaskMgr: collects the markets whose tables must be rebuilt during a randomised delay,
// then starts one MarketReinitThread for all of them.
//
//   AddMarket   queues a market; the first one of an empty queue starts a one-shot timer of
//               the time service (5 s under a tracer, else 60 to 299 s)
//   RunNow      the timer's tick: stops the timer, replaces a running thread by one for the
//               queued markets, empties the queue
//   Reset       stops the timer and the running thread; the queue stays
//
// Threads: AddMarket on the decoders' and the instruction threads, RunNow and IsMyTimer on the
// normal centre's workers, Reset on the thread that stops the component. Three recursive locks:
// the queue lock, the timer lock and the thread lock. RunNow takes the queue lock inside the
// thread lock; the timer lock is never held while another of them is taken. Waiting for the old
// thread happens under the thread lock, so a second RunNow waits until the first is done.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "instruct/ReinitTasks.h"
#include "reinit/MarketReinitThread.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Thread.h"
#include "sdk/json/value.h"

namespace Veko {

// True when /proc/self/status names a tracer (a non-zero "TracerPid").
bool IsTracerAttached();
// The "TracerPid" value of a /proc/<pid>/status text; 0 when the line is absent or unreadable.
long TracerPidOf(const std::string& statusText);

class ReinitTaskMgr : public ReinitTaskSink {
public:
    using MarketSet = MarketReinitThread::MarketSet;
    using ThreadMaker = std::function<Utility::Handle<MarketReinitThread>(const MarketSet&)>;

    // What the delay is made of; replaced by tests.
    struct DelaySource {
        std::function<bool()> tracerAttached;
        // The C library's pseudo-random number (seeded by the component with the tick count).
        std::function<int()> random;
    };
    static DelaySource DefaultDelaySource();

    ReinitTaskMgr();
    ReinitTaskMgr(ThreadMaker maker, DelaySource delays);
    // Stops the timer and waits for a running thread.
    ~ReinitTaskMgr() override;
    ReinitTaskMgr(const ReinitTaskMgr&) = delete;
    ReinitTaskMgr& operator=(const ReinitTaskMgr&) = delete;

    // The process's manager, made on first use; the component's uninitialisation destroys it.
    // A holder of the shared form keeps a destroyed manager alive until it lets go.
    static ReinitTaskMgr& Instance();
    static std::shared_ptr<ReinitTaskMgr> SharedInstance();
    static void DestroyInstance();

    void AddMarket(int marketId) override;
    void RunNow() override;
    bool IsMyTimer(const Json::Value& timerId);
    void Reset();

    // Seconds: 5 under a tracer, else 60 + random % 240.
    int NextDelaySeconds() const;

    // Copies for tests and diagnostics.
    MarketSet QueuedMarkets() const;
    Json::Value TimerId() const;
    // A thread was started and not yet dropped (it may have ended its run).
    bool HasThread() const;

private:
    void StartTimer();
    void StopTimer();
    // Under the thread lock: asks the thread to end, waits for it and drops it.
    void EndThread();

    ThreadMaker m_maker;
    DelaySource m_delays;

    mutable Utility::RecMutex m_queueLock;
    MarketSet m_queue;

    mutable Utility::RecMutex m_timerLock;
    Json::Value m_timerId;
    bool m_timerRunning { false };

    mutable Utility::RecMutex m_threadLock;
    Utility::Handle<MarketReinitThread> m_thread;
    Utility::ThreadControl m_threadControl;
};

}  // namespace Veko
