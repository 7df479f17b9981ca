// TaskQueue: the first-in-first-out queue from which worker threads take their tasks.
//
// A push wakes a waiting taker only when the tasks need one: no taker is looking for a task (a
// taker that just ran one, or was woken for a task another took first, looks a few microseconds
// before it waits, see Pop; TaskDone(true) counts it from the task's end), no earlier wake is still
// unanswered, and either the task found the queue empty, or no taker is running a task, or the
// running ones fall behind (more than BacklogPerTaker tasks each wait) or have taken none for
// StallTime. A taker that takes a task while more wait hands a wake on by the last two rules. Under
// a steady stream a few takers thus keep up without a system call per task, while a task posted
// while the takers are busy still wakes a sleeping one at once.
//
// Any thread may call any operation; m_lock guards m_tasks, m_sleepers, m_wakes and m_lastTake.
// m_count is written under m_lock and read without it; m_searching and m_running are changed
// without it too and read under it, as hints.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <queue>
#include <time.h>
#include <utility>

namespace Veko::Utility {

template <class Task, class Queue = std::queue<Task>>
class TaskQueue {
public:
    // Takers wait at most this long, so worker loops re-check their pool's state often.
    static constexpr std::chrono::milliseconds PopWait { 50 };
    // How long a taker that has just run a task looks for the next one before it waits.
    static constexpr std::chrono::microseconds LookAhead { 20 };
    static constexpr std::size_t BacklogPerTaker = 64;
    // Read on a clock of 4 ms grain (CoarseNow): between 4 and 8 ms.
    static constexpr std::chrono::nanoseconds StallTime { 4'000'000 };
    // A backlog above this many tasks gives its memory back once the queue is empty again.
    static constexpr std::size_t ShrinkAfter = 4096;

    TaskQueue() = default;
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;
    virtual ~TaskQueue() = default;

    void Push(Task task)
    {
        bool wake = false;
        {
            std::unique_lock<std::mutex> lock(m_lock, std::defer_lock);
            LockQuickly(lock);
            m_tasks.push(std::move(task));
            m_count.store(m_tasks.size(), std::memory_order_relaxed);
            m_peak = std::max(m_peak, m_tasks.size());
            wake = NeedsWake(m_tasks.size() == 1);
        }
        if (wake) m_taskAdded.notify_one();
    }

    // False when no task came within PopWait. With `lookFirst`, as after a task, the taker
    // first looks for LookAhead without waiting, during which pushes wake nobody; `counted`
    // says the taker counts as looking already (TaskDone(true)).
    bool Pop(Task& task, bool lookFirst = false, bool counted = false)
    {
        if (lookFirst) LookForTask(!counted);
        std::unique_lock<std::mutex> lock(m_lock, std::defer_lock);
        LockQuickly(lock);
        if (lookFirst) m_searching.fetch_sub(1, std::memory_order_relaxed);
        if (m_tasks.empty()) {
            ++m_sleepers;
            const auto deadline = std::chrono::steady_clock::now() + PopWait;
            while (m_tasks.empty()) {
                const std::cv_status status = m_taskAdded.wait_until(lock, deadline);
                // Each return answers a wake as far as this taker can tell; should it answer
                // none, the next push merely wakes one taker more.
                if (m_wakes > 0) --m_wakes;
                if (status == std::cv_status::timeout) break;
                if (m_tasks.empty()) {
                    // Woken for a task another taker took first: tasks are coming, so look
                    // for the next one a moment, as after a task, before sleeping again.
                    --m_sleepers;
                    lock.unlock();
                    LookForTask(true);
                    LockQuickly(lock);
                    m_searching.fetch_sub(1, std::memory_order_relaxed);
                    ++m_sleepers;
                }
            }
            --m_sleepers;
            if (m_tasks.empty()) return false;
        }
        task = std::move(m_tasks.front());
        m_tasks.pop();
        m_count.store(m_tasks.size(), std::memory_order_relaxed);
        if (m_tasks.empty() && m_peak > ShrinkAfter) {
            // A drained deque keeps the block index its peak grew; a burst would hold it for good.
            Queue().swap(m_tasks);
            m_peak = 0;
        }
        m_running.fetch_add(1, std::memory_order_relaxed);
        m_lastTake = CoarseNow();
        const bool handOn = !m_tasks.empty() && NeedsWake(false);
        lock.unlock();
        if (handOn) m_taskAdded.notify_one();
        return true;
    }

    // The task taken last by this taker has run. With `looking`, the taker goes on to look for
    // the next one (Pop with lookFirst and counted) and counts as looking from now on, so that
    // a push in between does not take it for busy and wake another taker.
    void TaskDone(bool looking = false)
    {
        if (looking) m_searching.fetch_add(1, std::memory_order_relaxed);
        m_running.fetch_sub(1, std::memory_order_relaxed);
    }

    // A taker that TaskDone(true) counted as looking does not look after all.
    void StopLooking() { m_searching.fetch_sub(1, std::memory_order_relaxed); }

    std::size_t Size() const { return m_count.load(std::memory_order_acquire); }
    bool Empty() const { return Size() == 0; }

protected:
    // Drops every queued task without running it.
    void Clear()
    {
        Queue dropped;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            std::swap(dropped, m_tasks);
            m_count.store(0, std::memory_order_relaxed);
        }
    }

private:
    // Under m_lock: a waiting taker must be woken, and the wake is counted as on its way.
    bool NeedsWake(bool first)
    {
        if (m_searching.load(std::memory_order_relaxed) != 0 || m_sleepers <= m_wakes) return false;
        const std::int32_t running = m_running.load(std::memory_order_relaxed);
        const bool needed = first || running <= 0 || m_tasks.size() > BacklogPerTaker * static_cast<std::size_t>(running) ||
            CoarseNow() - m_lastTake > StallTime.count();
        if (needed) ++m_wakes;
        return needed;
    }

    // The lock is held only for a few instructions at a time: a taker or pusher that finds it
    // taken tries again for a moment before it sleeps on it, which would cost both sides a
    // system call.
    void LockQuickly(std::unique_lock<std::mutex>& lock)
    {
        for (int i = 0; i < 200; ++i) {
            if (lock.try_lock()) return;
            Relax();
        }
        lock.lock();
    }

    // The clock is read only once a short look has found nothing: under a steady stream the
    // next task mostly comes first.
    void LookForTask(bool count)
    {
        if (count) m_searching.fetch_add(1, std::memory_order_relaxed);
        std::chrono::steady_clock::time_point until {};
        for (;;) {
            for (int i = 0; i < 256; ++i) {
                if (m_count.load(std::memory_order_relaxed) != 0) return;
                Relax();
            }
            const auto now = std::chrono::steady_clock::now();
            if (until == std::chrono::steady_clock::time_point {}) until = now + LookAhead;
            else if (now >= until) return;
        }
    }

    // A clock of a few milliseconds' grain, read in a few nanoseconds.
    static std::int64_t CoarseNow()
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    static void Relax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::mutex m_lock;
    std::condition_variable m_taskAdded;
    Queue m_tasks;
    // Apart from the lock and from each other: takers change them while pushers read them.
    alignas(64) std::atomic<std::size_t> m_count { 0 };
    alignas(64) std::atomic<std::int32_t> m_searching { 0 };
    std::int32_t m_sleepers { 0 };
    std::int32_t m_wakes { 0 };
    // Tasks taken and not yet done (TaskDone).
    alignas(64) std::atomic<std::int32_t> m_running { 0 };
    std::int64_t m_lastTake { 0 };
    std::size_t m_peak { 0 };  // under m_lock: the most tasks queued since the last shrink
};

}  // namespace Veko::Utility
