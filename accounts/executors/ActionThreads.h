// ActionThreads: the kept threads that run thread executors' bodies. Starting a system thread
// for every smart order put the thread's creation and first scheduling before the order's
// send; a kept thread is woken instead. Each body still has a thread to itself while it runs:
// a job goes to an idle thread, or to a new one when none is idle. Threads beyond KeptIdle end
// after IdleLimit without work.
//
// Threads: Run from any thread; the kept threads serve the queue. m_lock guards everything.
// ShutDown (the component's stop) ends and joins the idle threads, so none waits in this
// library once it is unloaded; a thread busy with a body ends when the body returns.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>

#include "sdk/core/Handle.h"
#include "sdk/core/Thread.h"

namespace Veko::Account {

class ActionThreads {
public:
    using Job = std::function<void()>;

    static constexpr std::size_t KeptIdle = 4;
    static constexpr std::chrono::seconds IdleLimit { 30 };

    // The process's one set.
    static ActionThreads& Instance();

    // Runs the job on an idle kept thread, else on a new one. A thread that cannot be made
    // raises the thread class's system-call exception, and the job is dropped unrun.
    void Run(Job job);
    // Ends the idle threads and waits for them; busy ones end after their job. Run works
    // again afterwards.
    void ShutDown();

    // For tests: the threads alive and those idle now.
    std::size_t ThreadCount();
    std::size_t IdleCount();

private:
    class Worker;

    void Serve(Worker& worker);
    void JoinEnded(std::list<Utility::Handle<Worker>>& ended);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_left;
    std::deque<Job> m_jobs;
    std::list<Utility::Handle<Worker>> m_workers;
    std::list<Utility::Handle<Worker>> m_ended;
    std::size_t m_idle { 0 };
    std::uint64_t m_generation { 0 };
};

}  // namespace Veko::Account
