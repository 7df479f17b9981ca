// TaskQueue: the first-in-first-out queue from which worker threads take their tasks.
//
// Pushers and takers meet on two locks: a push appends to m_incoming under m_pushLock only, and
// takers take from m_tasks under m_lock, moving the whole of m_incoming over (one swap) when
// m_tasks runs dry. Every task in m_tasks was pushed before every task in m_incoming, so the
// order stays first in, first out, while a pusher never waits for a taker's turn.
//
// A push wakes a waiting taker only when the tasks need one: no taker is looking for a task (a
// taker that just ran one, or was woken for a task another took first, looks a few microseconds
// before it waits, see Pop; TaskDone(true) counts it from the task's end, and one looking taker
// is enough), no earlier wake is still unanswered, and either the task found the queue empty, or
// no taker is running a task, or the running ones fall behind (more than BacklogPerTaker tasks
// each wait) or have taken none for StallTime. A taker that takes a task while more wait hands a
// wake on by the last two rules, or by the first when those left are all on the pushers' side
// (no taker holds them). A worker taking by PopForWorker that neither looked for the tasks
// there nor was woken for them (one going straight for the next after a task, or whose wait
// ran out) takes them only by the last three rules and, unless its wait ran out, only while no
// taker looks; otherwise it waits, or returns without a task. Under a steady stream a few takers thus keep up
// without a system call per task, while a task posted while the takers are busy still wakes
// a sleeping one at once.
//
// Any thread may call any operation. m_pushLock guards m_incoming, whose size m_pushed
// mirrors; m_lock guards m_tasks, whose size m_held mirrors, and m_peak; m_lastTake, m_sleepers
// and m_wakes are changed only under it. A pusher decides that no wake is needed without
// m_lock: it raises m_pushed and then reads m_searching, m_sleepers and m_wakes, while a taker
// lowers m_searching or m_wakes, or raises m_sleepers, before it reads m_pushed to decide to
// wait; all sequentially consistent, so one of the two sees the other. Likewise a pusher reads
// m_held after raising m_pushed and a taker m_pushed after lowering m_held, so a task that finds
// both sides empty is seen as such by one of them. m_running is changed without a lock and read
// as a hint.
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
        std::size_t before = 0;
        {
            std::unique_lock<std::mutex> lock(m_pushLock, std::defer_lock);
            LockQuickly(lock);
            m_incoming.push(std::move(task));
            before = m_pushed.fetch_add(1, std::memory_order_seq_cst);
        }
        // The task found the queue empty: on the takers' side too.
        const bool first = before == 0 && m_held.load(std::memory_order_seq_cst) == 0;
        if (!MayNeedWake(first)) return;
        bool wake = false;
        {
            std::unique_lock<std::mutex> lock(m_lock, std::defer_lock);
            LockQuickly(lock);
            wake = NeedsWake(first);
        }
        if (wake) m_taskAdded.notify_one();
    }

    // False when no task came within PopWait. With `lookFirst`, as after a task, the taker
    // first looks for LookAhead without waiting, during which pushes wake nobody; `counted`
    // says the taker counts as looking already (TaskDone(true)).
    bool Pop(Task& task, bool lookFirst = false, bool counted = false)
    {
        return Take(task, lookFirst, counted, false, [] {});
    }

    // Pop for one of several workers that take task after task: tasks that it neither looked
    // for nor was woken for it leaves to the others while they keep up (see the note above),
    // and `beforeWait` runs, under the queue's lock, when it is about to wait.
    template <class BeforeWait>
    bool PopForWorker(Task& task, bool lookFirst, bool counted, BeforeWait&& beforeWait)
    {
        return Take(task, lookFirst, counted, true, beforeWait);
    }

    // The task taken last by this taker has run. With `looking`, the taker goes on to look for
    // the next one (Pop with lookFirst and counted) and counts as looking from now on, so that
    // a push in between does not take it for busy and wake another taker. Returns whether it
    // counts as looking: one looking taker is enough, so while another looks this one does not,
    // and goes straight for the next task instead.
    bool TaskDone(bool looking = false)
    {
        looking = looking && m_searching.load(std::memory_order_relaxed) == 0;
        if (looking) m_searching.fetch_add(1, std::memory_order_seq_cst);
        m_running.fetch_sub(1, std::memory_order_relaxed);
        return looking;
    }

    // A taker that TaskDone(true) counted as looking does not look after all.
    void StopLooking() { m_searching.fetch_sub(1, std::memory_order_seq_cst); }

    std::size_t Size() const
    {
        return m_held.load(std::memory_order_acquire) + m_pushed.load(std::memory_order_acquire);
    }
    bool Empty() const { return Size() == 0; }

protected:
    // Drops every queued task without running it.
    void Clear()
    {
        Queue dropped, droppedIncoming;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            std::lock_guard<std::mutex> pushLock(m_pushLock);
            std::swap(dropped, m_tasks);
            std::swap(droppedIncoming, m_incoming);
            m_held.store(0, std::memory_order_relaxed);
            m_pushed.store(0, std::memory_order_seq_cst);
        }
    }

private:
    // Pop, with the rules of PopForWorker when `worker` is set.
    template <class BeforeWait>
    bool Take(Task& task, bool lookFirst, bool counted, bool worker, BeforeWait&& beforeWait)
    {
        std::int64_t now = CoarseNow();  // read outside the lock: its grain is coarse anyway
        std::unique_lock<std::mutex> lock(m_lock, std::defer_lock);
        if (!lookFirst || !LookForTask(!counted, lock)) LockQuickly(lock);
        if (lookFirst) m_searching.fetch_sub(1, std::memory_order_seq_cst);
        // Tasks the other takers keep up with are left to them: each extra taker makes every
        // take dearer.
        bool leaveThem = worker && !lookFirst && !Nothing() && !TakerWanted(true);
        if (Nothing() || leaveThem) {
            beforeWait();
            m_sleepers.fetch_add(1, std::memory_order_seq_cst);
            const auto deadline = std::chrono::steady_clock::now() + PopWait;
            bool timedOut = false;
            while (Nothing() || leaveThem) {
                const std::cv_status status = m_taskAdded.wait_until(lock, deadline);
                // Each return answers a wake as far as this taker can tell; should it answer
                // none, the next push merely wakes one taker more.
                if (m_wakes.load(std::memory_order_relaxed) > 0) m_wakes.fetch_sub(1, std::memory_order_seq_cst);
                if (status == std::cv_status::timeout) {
                    timedOut = true;
                    break;
                }
                leaveThem = false;
                if (Nothing() && m_searching.load(std::memory_order_relaxed) == 0) {
                    // Woken for a task another taker took first: tasks are coming, so look
                    // for the next one a moment, as after a task, before sleeping again
                    // (unless another taker looks already).
                    m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
                    lock.unlock();
                    if (!LookForTask(true, lock)) LockQuickly(lock);
                    m_searching.fetch_sub(1, std::memory_order_seq_cst);
                    m_sleepers.fetch_add(1, std::memory_order_seq_cst);
                }
            }
            m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
            if (Nothing()) return false;
            now = CoarseNow();
            // Its wait ran out: the caller checks its own state and comes back.
            if (worker && timedOut && !TakerWanted(false)) return false;
        }
        if (m_tasks.empty()) {
            std::unique_lock<std::mutex> pushLock(m_pushLock, std::defer_lock);
            LockQuickly(pushLock);
            std::swap(m_tasks, m_incoming);
            m_held.store(m_tasks.size(), std::memory_order_seq_cst);
            m_pushed.store(0, std::memory_order_seq_cst);
            m_peak = std::max(m_peak, m_tasks.size());
        }
        task = std::move(m_tasks.front());
        m_tasks.pop();
        m_held.store(m_tasks.size(), std::memory_order_seq_cst);
        if (m_tasks.empty() && m_peak > ShrinkAfter) {
            // A drained deque keeps the block index its peak grew; a burst would hold it for good.
            Queue().swap(m_tasks);
            m_peak = 0;
        }
        m_lastTake.store(now, std::memory_order_relaxed);
        const bool more = !Nothing();
        const bool drained = m_tasks.empty();
        lock.unlock();
        m_running.fetch_add(1, std::memory_order_relaxed);
        // Rarely needed, so looked at outside the lock first. Tasks only on the pushers' side
        // found the takers' side empty, as a push that finds the queue empty does.
        if (more && MayNeedWake(drained)) {
            LockQuickly(lock);
            const bool handOn = !Nothing() && NeedsWake(m_tasks.empty());
            lock.unlock();
            if (handOn) m_taskAdded.notify_one();
        }
        return true;
    }

    // Under m_lock: no task is queued on either side.
    bool Nothing() const
    {
        return m_tasks.empty() && m_pushed.load(std::memory_order_seq_cst) == 0;
    }

    // Without m_lock: the rules of NeedsWake on what is seen so far; m_lock is taken to
    // decide only when they call for a wake. A taker that makes the first test pass by looking
    // no more or by answering a wake reads m_pushed before it waits, so it sees the task.
    bool MayNeedWake(bool first) const
    {
        if (m_searching.load(std::memory_order_seq_cst) != 0 ||
            m_sleepers.load(std::memory_order_seq_cst) <= m_wakes.load(std::memory_order_seq_cst))
            return false;
        return first || TakersBehind();
    }

    // No taker runs a task, or the running ones fall behind or are stuck.
    bool TakersBehind() const
    {
        const std::int32_t running = m_running.load(std::memory_order_relaxed);
        return running <= 0 || Size() > BacklogPerTaker * static_cast<std::size_t>(running) ||
            CoarseNow() - m_lastTake.load(std::memory_order_relaxed) > StallTime.count();
    }

    // Under m_lock, with tasks queued: a taker that neither looked for them nor was woken for
    // them takes them only when the others fall behind, and, with `lookerEnough`, none looks.
    bool TakerWanted(bool lookerEnough) const
    {
        if (lookerEnough && m_searching.load(std::memory_order_seq_cst) != 0) return false;
        return TakersBehind();
    }

    // Under m_lock: a waiting taker must be woken, and the wake is counted as on its way.
    bool NeedsWake(bool first)
    {
        const bool needed = MayNeedWake(first);
        if (needed) m_wakes.fetch_add(1, std::memory_order_seq_cst);
        return needed;
    }

    // Locks are held only for a few instructions at a time: a taker or pusher that finds one
    // taken tries again for a moment before it sleeps on it, which would cost both sides a
    // system call. Each try writes the lock's line, so the tries back off to leave the holder
    // alone.
    static void LockQuickly(std::unique_lock<std::mutex>& lock)
    {
        int pause = 1;
        for (int i = 0; i < 16; ++i) {
            if (lock.try_lock()) return;
            for (int p = 0; p < pause; ++p) Relax();
            pause = std::min(pause * 2, 8);
        }
        lock.lock();
    }

    // True with m_lock held once a task is queued; false, without it, when LookAhead passed.
    // The lock is tried only while a task is there: a looker that another taker beat to the
    // task looks on instead of sleeping on the lock, which would cost the next unlock a wake.
    // The clock is read only once a short look has found nothing: under a steady stream the
    // next task mostly comes first.
    bool LookForTask(bool count, std::unique_lock<std::mutex>& lock)
    {
        if (count) m_searching.fetch_add(1, std::memory_order_seq_cst);
        std::chrono::steady_clock::time_point until {};
        for (;;) {
            for (int i = 0; i < 256; ++i) {
                if (m_held.load(std::memory_order_relaxed) != 0 || m_pushed.load(std::memory_order_relaxed) != 0) {
                    if (lock.try_lock()) return true;
                    for (int p = 0; p < 16; ++p) Relax();
                }
                Relax();
            }
            const auto now = std::chrono::steady_clock::now();
            if (until == std::chrono::steady_clock::time_point {}) until = now + LookAhead;
            else if (now >= until) return false;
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
    std::atomic<std::int64_t> m_lastTake { 0 };  // written under m_lock
    std::size_t m_peak { 0 };  // under m_lock: the most tasks held in m_tasks since the last shrink
    // The pushers' side, apart from the takers'.
    alignas(64) std::mutex m_pushLock;
    Queue m_incoming;
    // Apart from the locks and from each other: takers change them while pushers read them.
    alignas(64) std::atomic<std::size_t> m_pushed { 0 };
    alignas(64) std::atomic<std::size_t> m_held { 0 };
    alignas(64) std::atomic<std::int32_t> m_searching { 0 };
    std::atomic<std::int32_t> m_sleepers { 0 };
    std::atomic<std::int32_t> m_wakes { 0 };
    // Tasks taken and not yet done (TaskDone).
    alignas(64) std::atomic<std::int32_t> m_running { 0 };
};

}  // namespace Veko::Utility
