// ThreadPool: the worker pool on which a message centre (or the strategy platform) runs its
// queued tasks.
//
// With the centres' settings it starts 5 workers, grows (Grow, before each task is queued)
// while fewer than 2 workers are idle and tasks wait, never has more than 30, lets idle workers
// beyond 10 end once a turn found no task, and Stop drains the queue within a bounded time. A
// task is a default-constructible value whose call operator runs it.
//
// The queue, the worker lists and the counters live in a State that the pool and every worker
// own together, so a worker still running a task when Stop gives up finishes it, finds stopping
// set and ends without touching freed memory. Once the pool is gone nobody reaps such a late
// worker, so its thread detaches itself.
//
// Any thread may call Push, Grow and ReapFinished; Stop and the destructor belong to the owner.
// A worker yields between idle turns; after a task it goes for the next one at once (looking
// for it a moment unless another worker looks already, see TaskQueue). It counts as idle
// from the moment it waits for a task until it takes one: one that takes task after task
// stays busy in between.
// Locks: workersLock guards workers; finishedLock guards finished and orphaned; the queue's
// locks are taken on their own or after workersLock, never before it. Joining happens only in
// ReapFinished, never on a worker.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "sdk/core/Lock.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/TaskQueue.h"

namespace Veko::Utility {

// How a pool grows and shrinks; the defaults are the message centres'.
struct ThreadPoolSettings {
    // The most workers the constructor tries to add; it stops once highIdleMark are idle.
    std::int32_t startLimit { 5 };
    // The most workers at any time.
    std::int32_t threadLimit { 30 };
    // The pool grows only while fewer workers than this are idle.
    std::int32_t lowIdleMark { 2 };
    // The most idle workers the pool keeps.
    std::int32_t highIdleMark { 10 };
};

template <class Task, class Queue = RingQueue<Task>>
class ThreadPool {
public:
    static constexpr int StopSleepLimit = 99;
    static constexpr std::chrono::milliseconds StopSleepLength { 500 };

    // Stop sleeps through this; tests pass a shorter one.
    using StopSleep = std::function<void()>;

    explicit ThreadPool(StopSleep stopSleep = {}, ThreadPoolSettings settings = {})
        : m_state(std::make_shared<State>(settings))
        , m_stopSleep(stopSleep ? std::move(stopSleep) : [] { std::this_thread::sleep_for(StopSleepLength); })
    {
        for (int added = 0; added < settings.startLimit && m_state->idle.load() < settings.highIdleMark; ++added)
            AddWorker();
    }

    // Queued tasks are dropped without being run.
    ~ThreadPool()
    {
        m_state->stopping = true;
        m_state->Clear();
        {
            LockT<RecMutex> lock(m_state->finishedLock);
            m_state->orphaned = true;
        }
        ReapFinished();
    }

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void AddWorker()
    {
        LockT<RecMutex> lock(m_state->workersLock);
        if (static_cast<std::int32_t>(m_state->workers.size()) >= m_state->settings.threadLimit) return;
        ++m_state->idle;
        m_state->workers.push_back(new WorkerThread(m_state));
    }

    // Adds workers for the tasks already waiting when fewer than the low idle mark are idle;
    // the task about to be queued does not count.
    void Grow()
    {
        // Every post comes here: with enough idle workers, as most of the time, it takes no lock.
        const ThreadPoolSettings& settings = m_state->settings;
        std::int32_t idle = m_state->idle.load();
        if (idle >= settings.lowIdleMark) return;
        LockT<RecMutex> lock(m_state->workersLock);
        const auto live = static_cast<std::int32_t>(m_state->workers.size());
        if (live >= settings.threadLimit) return;
        const auto queued =
            static_cast<std::int32_t>(std::min<std::size_t>(m_state->Size(), static_cast<std::size_t>(settings.threadLimit)));
        const std::int32_t count = std::min({ queued, settings.threadLimit - live, settings.highIdleMark - idle - 1 });
        for (std::int32_t i = 0; i < count; ++i)
            AddWorker();
    }

    // A task offered while stopping is dropped.
    void Push(Task task)
    {
        if (m_state->stopping) return;
        m_state->Push(std::move(task));
    }

    // Joins and deletes the workers whose loop has ended.
    void ReapFinished()
    {
        // Queuing threads call this for every task: most find nothing to join.
        if (!m_state->anyFinished.load(std::memory_order_acquire)) return;
        LockT<RecMutex> lock(m_state->finishedLock);
        m_state->anyFinished.store(false, std::memory_order_relaxed);
        for (WorkerThread* worker : m_state->finished) {
            worker->m_thread.join();
            delete worker;
        }
        m_state->finished.clear();
    }

    // Waits, a bounded number of sleeps each, for the queue to drain and for the workers to end.
    void Stop()
    {
        m_state->stopping = true;
        for (int sleeps = 0; sleeps < StopSleepLimit && !m_state->Empty(); ++sleeps)
            m_stopSleep();
        for (int sleeps = 0; sleeps < StopSleepLimit && WorkerCount() > 0; ++sleeps)
            m_stopSleep();
        ReapFinished();
    }

    std::size_t Size() { return m_state->Size(); }
    bool Empty() { return m_state->Empty(); }
    std::int32_t WorkerCount()
    {
        LockT<RecMutex> lock(m_state->workersLock);
        return static_cast<std::int32_t>(m_state->workers.size());
    }
    std::int32_t IdleCount() const { return m_state->idle.load(); }
    // Wakes sent to waiting workers so far.
    std::uint64_t WakesSent() const { return m_state->WakesSent(); }

private:
    class WorkerThread;

    // A task type may keep on its worker thread what its runs leave behind, to let it go in
    // one go: Task::LetGo() runs before the worker may wait for a task, and before it ends.
    static constexpr bool HoldsRunTasks = requires { Task::LetGo(); };

    struct State : TaskQueue<Task, Queue> {
        using TaskQueue<Task, Queue>::Clear;

        explicit State(const ThreadPoolSettings& poolSettings) : settings(poolSettings) {}

        const ThreadPoolSettings settings;
        RecMutex workersLock;
        std::vector<WorkerThread*> workers;
        RecMutex finishedLock;
        std::vector<WorkerThread*> finished;
        bool orphaned { false };  // the pool is gone: nobody reaps any more
        std::atomic<bool> anyFinished { false };  // finished may hold workers; set under finishedLock
        std::atomic<bool> stopping { false };
        // On a line of its own: workers change it around every task, queuing threads read it.
        alignas(64) std::atomic<std::int32_t> idle { 0 };
    };

    class WorkerThread {
    public:
        explicit WorkerThread(std::shared_ptr<State> state)
            : m_state(std::move(state))
            , m_thread(&WorkerThread::run, this)
        {
        }

        void run()
        {
            const std::shared_ptr<State> state = m_state;  // outlives this object
            Turn turn = Turn::Idle;
            bool busy = false;
            bool uncounted = false;  // its end already took it off the idle count
            typename State::Taker taker;
            if constexpr (HoldsRunTasks) taker.beforeLook = &Task::LetGo;
            for (;;) {
                turn = RunOne(*state, turn == Turn::Looking, busy, taker);
                if (ShouldEnd(*state, turn == Turn::Idle, uncounted)) {
                    if (turn == Turn::Looking) state->StopLooking();
                    break;
                }
                // Between idle turns only: after a task the worker goes for the next at once.
                if (turn == Turn::Idle) std::this_thread::yield();
            }
            if constexpr (HoldsRunTasks) Task::LetGo();
            Leave(*state, busy || uncounted);
        }

        std::shared_ptr<State> m_state;
        std::thread m_thread;

    private:
        // What a turn did: no task, a task after which another worker looks for the next one,
        // or a task after which this worker looks.
        enum class Turn { Idle, Ran, Looking };

        // A worker that takes its next task straight after one stays counted as busy: it
        // turns idle when it waits for a task or ends, so the count, which every post reads,
        // changes only when a worker really starts or stops working.
        static Turn RunOne(State& state, bool looking, bool& busy, typename State::Taker& taker)
        {
            Task task;
            const auto becomeIdle = [&] {
                if (!busy) return;
                busy = false;
                ++state.idle;
            };
            if (!state.PopForWorker(task, looking, looking, becomeIdle, &taker)) {
                becomeIdle();
                return Turn::Idle;
            }
            if (!busy) {
                busy = true;
                --state.idle;
            }
            task();
            return state.TaskDone(true, &taker) ? Turn::Looking : Turn::Ran;
        }

        // A worker beyond the idle cap ends only after a turn that found no task: a queue that
        // runs dry for a moment within a burst would otherwise end workers the burst makes the
        // pool start again at once.
        // Workers whose waits run out together each take one place above the cap off the idle
        // count before they end (`uncounted`), so that together they end no more than the
        // surplus; reading the count alone, all of them could end and leave the pool empty.
        static bool ShouldEnd(State& state, bool idleTurn, bool& uncounted)
        {
            // The size last: the posters write it all the time, the rest hardly ever.
            if (state.stopping) return state.Size() == 0;
            const std::int32_t cap = state.settings.highIdleMark;
            std::int32_t idle = state.idle.load();
            if (!idleTurn || idle <= cap || state.Size() != 0) return false;
            while (idle > cap) {
                if (state.idle.compare_exchange_weak(idle, idle - 1)) return uncounted = true;
            }
            return false;
        }

        // `uncounted`: the worker is not on the idle count (busy, or taken off as it ended).
        void Leave(State& state, bool uncounted)
        {
            {
                LockT<RecMutex> lock(state.workersLock);
                std::erase(state.workers, this);
            }
            if (!uncounted) --state.idle;
            LockT<RecMutex> lock(state.finishedLock);
            if (!state.orphaned) {
                state.finished.push_back(this);
                state.anyFinished.store(true, std::memory_order_release);
                return;
            }
            m_thread.detach();
            delete this;
        }
    };

    std::shared_ptr<State> m_state;
    StopSleep m_stopSleep;
};

}  // namespace Veko::Utility
