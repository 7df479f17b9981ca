// ActionThreads: the kept threads that run thread executors' bodies. Starting a system thread
// for every smart order put the thread's creation and first scheduling before the order's
// send; a kept thread is woken instead. Each body still has a thread to itself while it runs:
// a job goes to an idle thread, or to a new one when none is idle. Threads beyond KeptIdle end
// after IdleLimit without work.
//
// Waking a parked thread costs its waker a system call and the thread its way back onto a core
// (tens of microseconds on a virtual machine's idle core). WakeAhead, called as an action is
// being made, wakes an idle thread early: it waits for its job awake, at most AheadLimit, so that
// the Run that follows hands the job over with a store while the thread's wake-up overlaps the
// work before it. Without a Run in that time the thread parks again; no thread is awake waiting
// unless WakeAhead asked for it.
//
// Threads: Run and WakeAhead from any thread; the kept threads serve them. m_lock guards every
// member and each worker's state and job; a thread woken ahead watches only its own flag without
// the lock. Each worker is woken through its own condition variable, so a job or an early wake
// reaches the thread it was given to. ShutDown (the component's stop) ends and joins the idle
// threads, so none waits in this library once it is unloaded; a thread busy with a body ends
// when the body returns.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/core/Thread.h"

namespace Veko::Account {

class ActionThreads {
public:
    using Job = std::function<void()>;

    static constexpr std::size_t KeptIdle = 4;
    static constexpr std::chrono::seconds IdleLimit { 30 };
    static constexpr std::chrono::microseconds AheadLimit { 200 };

    // The process's one set; tests make sets of their own, ended with ShutDown once every job
    // has returned.
    static ActionThreads& Instance();
    ActionThreads();
    ~ActionThreads();

    // Runs the job on an idle kept thread (one woken ahead first), else on a new one. A thread
    // that cannot be made raises the thread class's system-call exception, and the job is
    // dropped unrun.
    void Run(Job job);
    // Wakes one idle parked thread to wait awake for the next Run; nothing when none is idle or
    // one is already awake waiting.
    void WakeAhead();
    // Ends the idle threads and waits for them; busy ones end after their job. Run works
    // again afterwards.
    void ShutDown();

    // For tests: the threads alive, those idle now (awake ones included), those awake waiting.
    std::size_t ThreadCount();
    std::size_t IdleCount();
    std::size_t AheadCount();

private:
    class Worker;

    void Serve(Worker& worker);
    // Under m_lock: takes the worker out of the idle or the awake list.
    void Unlist(Worker& worker);
    void JoinEnded(std::list<Utility::Handle<Worker>>& ended);

    std::mutex m_lock;
    std::condition_variable m_left;
    // Parked idle workers, the last parked at the back (its stack is still warm).
    std::vector<Worker*> m_parked;
    // Workers woken ahead, awake or on their way.
    std::vector<Worker*> m_ahead;
    std::list<Utility::Handle<Worker>> m_workers;
    std::list<Utility::Handle<Worker>> m_ended;
    std::uint64_t m_generation { 0 };
};

}  // namespace Veko::Account
