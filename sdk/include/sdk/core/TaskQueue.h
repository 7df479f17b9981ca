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
// While a worker watches, the looking worker that finds a task keeps counting as looking
// through it: it carries the stream (m_carrier), so pushes meanwhile wake nobody, it hands no
// wake on, and the shared counts are not written per task. The watcher is a waiting worker
// that, every WatchTick, checks that the tasks queued at its last tick have all been taken.
// When they have not, the takers are stuck or slow: they count as behind (in place of the
// backlog rule) and the watcher wakes one more worker (beyond a second running one only while
// none takes any), or, with nobody left to wake, takes the task itself. That, a tick that saw
// nothing queued and nothing taken (the stream stopped), or a wake for a task ends the watch and
// the carrier's place with it, and the carrier then counts as any taker. A tick counts as
// answering a wake, as a timeout does. A worker watches when it is about to wait while others
// run or look, or when the taker of a task that leaves StreamBacklog behind asks for a watcher
// (one wake per stream). A task behind a carrier stuck in a long task thus reaches another
// worker within about two ticks.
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
#include <time.h>
#include <utility>

#include "sdk/core/RingQueue.h"
#include "sdk/core/SpinLock.h"

namespace Veko::Utility {

template <class Task, class Queue = RingQueue<Task>>
class TaskQueue {
public:
    // Takers wait at most this long, so worker loops re-check their pool's state often.
    static constexpr std::chrono::milliseconds PopWait { 50 };
    // How long a taker that has just run a task looks for the next one before it waits.
    static constexpr std::chrono::microseconds LookAhead { 20 };
    static constexpr std::size_t BacklogPerTaker = 64;
    // Read on a clock of 4 ms grain (CoarseNow): between 4 and 8 ms.
    static constexpr std::chrono::nanoseconds StallTime { 4'000'000 };
    // A backlog above this many tasks gives its memory back once the queue is empty again;
    // each side keeps a ring of up to this many slots.
    static constexpr std::size_t ShrinkAfter = 1024;
    // How often a watching worker checks that the carrier keeps up (see the note above).
    static constexpr std::chrono::microseconds WatchTick { 1000 };
    // Tasks left queued by a take that ask for a watcher.
    static constexpr std::size_t StreamBacklog = 8;

    // What the queue keeps of one worker between its takes (PopForWorker, TaskDone).
    struct Taker {
        bool carrying { false };  // it may still hold the carrier's place
        // Run without the queue's locks when the worker finds no task at once, so may wait.
        void (*beforeLook)() { nullptr };
    };

    TaskQueue() = default;
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;
    virtual ~TaskQueue() = default;

    void Push(Task task)
    {
        std::size_t before = 0;
        {
            std::unique_lock<SpinLock> lock(m_pushLock, std::defer_lock);
            LockQuickly(lock);
            m_incoming.push(std::move(task));
            before = m_pushed.fetch_add(1, std::memory_order_seq_cst);
        }
        // A looking or carrying taker is the common case: seen on a line the takers rarely write.
        if (!WakeMaybeWanted()) return;
        // The task found the queue empty: on the takers' side too.
        const bool first = before == 0 && m_held.load(std::memory_order_seq_cst) == 0;
        if (!MayNeedWake(first)) return;
        bool wake = false;
        {
            std::unique_lock<std::mutex> lock(m_lock, std::defer_lock);
            LockQuickly(lock);
            wake = NeedsWake(first);
        }
        if (wake) Wake();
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
    bool PopForWorker(Task& task, bool lookFirst, bool counted, BeforeWait&& beforeWait, Taker* taker = nullptr)
    {
        return Take(task, lookFirst, counted, true, beforeWait, taker);
    }

    // The task taken last by this taker has run. With `looking`, the taker goes on to look for
    // the next one (Pop with lookFirst and counted) and counts as looking from now on, so that
    // a push in between does not take it for busy and wake another taker. Returns whether it
    // counts as looking: one looking taker is enough, so while another looks this one does not,
    // and goes straight for the next task instead.
    bool TaskDone(bool looking = false, Taker* taker = nullptr)
    {
        if (taker && taker->carrying) {
            taker->carrying = false;
            Taker* expected = taker;
            if (m_carrier.compare_exchange_strong(expected, nullptr, std::memory_order_seq_cst)) {
                // Still counted: from here on it counts as looking.
                m_running.fetch_sub(1, std::memory_order_relaxed);
                if (!looking) m_searching.fetch_sub(1, std::memory_order_seq_cst);
                return looking;
            }
        }
        looking = looking && m_searching.load(std::memory_order_relaxed) == 0;
        if (looking) m_searching.fetch_add(1, std::memory_order_seq_cst);
        m_running.fetch_sub(1, std::memory_order_relaxed);
        return looking;
    }

    // A taker that TaskDone(true) counted as looking does not look after all.
    void StopLooking() { m_searching.fetch_sub(1, std::memory_order_seq_cst); }

    // The wakes sent to waiting takers so far.
    std::uint64_t WakesSent() const { return m_wakesSent.load(std::memory_order_relaxed); }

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
            std::lock_guard<SpinLock> pushLock(m_pushLock);
            std::swap(dropped, m_tasks);
            std::swap(droppedIncoming, m_incoming);
            m_held.store(0, std::memory_order_relaxed);
            m_pushed.store(0, std::memory_order_seq_cst);
        }
    }

private:
    // Pop, with the rules of PopForWorker when `worker` is set.
    template <class BeforeWait>
    bool Take(Task& task, bool lookFirst, bool counted, bool worker, BeforeWait&& beforeWait, Taker* taker = nullptr)
    {
        std::int64_t now = CoarseNow();  // read outside the lock: its grain is coarse anyway
        std::unique_lock<std::mutex> lock(m_lock, std::defer_lock);
        if (!lookFirst || !LookForTask(!counted, lock)) {
            if (taker && taker->beforeLook) taker->beforeLook();
            LockQuickly(lock);
        }
        bool carrying = false;
        if (lookFirst) {
            // While a worker watches, the looker that finds a task keeps its count through the
            // task: pushes meanwhile wake nobody, and the count is not written per task.
            if (taker && m_watching.load(std::memory_order_relaxed) && !Nothing() && m_carrier.load(std::memory_order_relaxed) == nullptr) {
                m_carrier.store(taker, std::memory_order_relaxed);  // the others read it under m_lock
                taker->carrying = carrying = true;
            } else {
                m_searching.fetch_sub(1, std::memory_order_seq_cst);
            }
        }
        // Tasks the other takers keep up with are left to them: each extra taker makes every
        // take dearer.
        bool leaveThem = worker && !lookFirst && !Nothing() && !TakerWanted(true);
        if (lookFirst && Nothing() && taker && taker->beforeLook) {
            // Another taker took the task it found: it may wait after all.
            lock.unlock();
            taker->beforeLook();
            LockQuickly(lock);
        }
        if (Nothing() || leaveThem) {
            beforeWait();
            m_sleepers.fetch_add(1, std::memory_order_seq_cst);
            auto deadline = std::chrono::steady_clock::now() + PopWait;
            bool timedOut = false;
            bool watching = false;
            auto tick = deadline;
            const auto watch = [&] {
                watching = true;
                m_watching.store(true, std::memory_order_seq_cst);
                m_watchQueued = QueuedUnderLock();
                m_watchTakes = m_takes;
                tick = std::chrono::steady_clock::now() + WatchTick;
            };
            // A watcher waits on while tasks are queued: it takes them only when woken for
            // them or when the takers fall behind with nobody else to wake.
            while (watching || Nothing() || leaveThem) {
                // Others carry a stream: watch that they keep up, so they need not be woken.
                if (taker && !watching && !m_watching.load(std::memory_order_relaxed) && StreamRuns()) watch();
                const std::cv_status status = m_taskAdded.wait_until(lock, watching ? tick : deadline);
                if (watching && status == std::cv_status::timeout) {
                    // A wake may have met the tick: counting it answered costs at most one
                    // wake too many, counting it unanswered would hold back the next ones.
                    if (m_wakes.load(std::memory_order_relaxed) > 0) m_wakes.fetch_sub(1, std::memory_order_seq_cst);
                    const std::size_t queued = QueuedUnderLock();
                    if (queued == 0 && m_takes == m_watchTakes) {
                        // The stream stopped: the carrier, should it come back, looks as any.
                        watching = false;
                        if (StopWatching()) break;
                        deadline = std::max(deadline, std::chrono::steady_clock::now() + WatchTick);
                        continue;
                    }
                    // A task waited a whole tick: the takers are stuck or slow. One more helps
                    // each tick while they stay behind, beyond a second one only while none
                    // takes any; with none left to wake, this one.
                    const bool behind = queued != 0 && m_takes - m_watchTakes < m_watchQueued;
                    m_behind.store(behind, std::memory_order_seq_cst);
                    if (behind && (m_takes == m_watchTakes || m_running.load(std::memory_order_relaxed) < 2)) {
                        if (m_sleepers.load(std::memory_order_seq_cst) <= m_wakes.load(std::memory_order_seq_cst) + 1) break;
                        m_wakes.fetch_add(1, std::memory_order_seq_cst);
                        Wake();
                    }
                    m_watchQueued = queued;
                    m_watchTakes = m_takes;
                    tick += WatchTick;
                    continue;
                }
                // Each return answers a wake as far as this taker can tell; should it answer
                // none, the next push merely wakes one taker more.
                if (m_wakes.load(std::memory_order_relaxed) > 0) m_wakes.fetch_sub(1, std::memory_order_seq_cst);
                if (status == std::cv_status::timeout) {
                    timedOut = true;
                    break;
                }
                leaveThem = false;
                if (watching) {
                    // Woken as any sleeper: for a task, when one is queued.
                    if (!Nothing()) break;
                    continue;
                }
                if (taker && m_watchWanted) {
                    // Woken to watch the stream that another taker carries, not to take.
                    m_watchWanted = false;
                    if (!m_watching.load(std::memory_order_relaxed)) watch();
                    continue;
                }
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
            // Tasks a push left to the carrier whose place the watch ends are this worker's.
            const bool mustTake = watching && StopWatching();
            m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
            if (Nothing()) return false;
            now = CoarseNow();
            // Its wait ran out: the caller checks its own state and comes back.
            if (worker && timedOut && !mustTake && !TakerWanted(false)) return false;
        }
        if (m_tasks.empty()) {
            std::unique_lock<SpinLock> pushLock(m_pushLock, std::defer_lock);
            LockQuickly(pushLock);
            std::swap(m_tasks, m_incoming);
            m_held.store(m_tasks.size(), std::memory_order_seq_cst);
            m_pushed.store(0, std::memory_order_seq_cst);
            m_peak = std::max(m_peak, m_tasks.size());
        }
        task = std::move(m_tasks.front());
        m_tasks.pop();
        ++m_takes;
        // Only the last take from this side meets a pusher's test for an empty queue.
        m_held.store(m_tasks.size(), m_tasks.empty() ? std::memory_order_seq_cst : std::memory_order_relaxed);
        if (m_tasks.empty() && m_peak > ShrinkAfter) {
            // A drained ring keeps the slots its peak grew; a burst would hold them for good.
            Queue().swap(m_tasks);
            m_peak = 0;
        }
        m_lastTake.store(now, std::memory_order_relaxed);
        const bool more = !Nothing();
        const bool drained = m_tasks.empty();
        lock.unlock();
        m_running.fetch_add(1, std::memory_order_relaxed);
        // Rarely needed, so looked at outside the lock first. Tasks only on the pushers' side
        // found the takers' side empty, as a push that finds the queue empty does. A carrier
        // hands on nothing: it takes those itself after its task, and the watcher wakes help.
        if (more && taker && !m_watching.load(std::memory_order_relaxed) &&
            m_sleepers.load(std::memory_order_seq_cst) > m_wakes.load(std::memory_order_seq_cst)) {
            // A stream begins (tasks pile up faster than a wake takes): one sleeper watches
            // it, so that the takers need no more wakes.
            LockQuickly(lock);
            const bool ask = !m_watching.load(std::memory_order_relaxed) && !m_watchWanted &&
                QueuedUnderLock() >= StreamBacklog &&
                m_sleepers.load(std::memory_order_seq_cst) > m_wakes.load(std::memory_order_seq_cst);
            if (ask) {
                m_watchWanted = true;
                m_wakes.fetch_add(1, std::memory_order_seq_cst);
            }
            lock.unlock();
            if (ask) {
                Wake();  // the watcher wakes help should the takers fall behind
                return true;
            }
        }
        if (more && !carrying && MayNeedWake(drained)) {
            LockQuickly(lock);
            const bool handOn = !Nothing() && NeedsWake(m_tasks.empty());
            lock.unlock();
            if (handOn) Wake();
        }
        return true;
    }

    void Wake()
    {
        m_wakesSent.fetch_add(1, std::memory_order_relaxed);
        m_taskAdded.notify_one();
    }

    // Under m_lock: the tasks queued on both sides.
    std::size_t QueuedUnderLock() const { return m_tasks.size() + m_pushed.load(std::memory_order_seq_cst); }

    // Under m_lock: another taker runs a task or looks for one.
    bool StreamRuns() const
    {
        return m_running.load(std::memory_order_relaxed) > 0 || m_searching.load(std::memory_order_relaxed) != 0;
    }

    // Under m_lock: ends the watch, and the carrier's place with it, so a push wakes a sleeper
    // again while the carrier runs its task. True when tasks are queued: a push may have
    // counted on the carrier before, so the watcher takes them instead.
    bool StopWatching()
    {
        m_watching.store(false, std::memory_order_seq_cst);
        m_behind.store(false, std::memory_order_seq_cst);
        if (m_carrier.exchange(nullptr, std::memory_order_seq_cst) == nullptr) return false;
        m_searching.fetch_sub(1, std::memory_order_seq_cst);
        return !Nothing();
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
        if (!WakeMaybeWanted()) return false;
        return first || TakersBehind();
    }

    // No taker looks or carries, and some sleep unwoken.
    bool WakeMaybeWanted() const
    {
        return m_searching.load(std::memory_order_seq_cst) == 0 &&
            m_sleepers.load(std::memory_order_seq_cst) > m_wakes.load(std::memory_order_seq_cst);
    }

    // No taker runs a task, or the running ones fall behind or are stuck.
    bool TakersBehind() const
    {
        const std::int32_t running = m_running.load(std::memory_order_relaxed);
        // While a worker watches, it says when they fall behind, in time rather than by count:
        // under a steady stream a backlog that each taker clears in time wakes nobody.
        const bool behind = m_watching.load(std::memory_order_relaxed)
            ? m_behind.load(std::memory_order_relaxed)
            : Size() > BacklogPerTaker * static_cast<std::size_t>(running);
        return running <= 0 || behind || CoarseNow() - m_lastTake.load(std::memory_order_relaxed) > StallTime.count();
    }

    // Under m_lock, with tasks queued: a taker that neither looked for them nor was woken for
    // them takes them only when the others fall behind, and, with `lookerEnough`, none looks.
    bool TakerWanted(bool lookerEnough) const
    {
        // The carrier's count says it will come back, not that it looks now.
        const int carrier = m_carrier.load(std::memory_order_seq_cst) != nullptr ? 1 : 0;
        if (lookerEnough && m_searching.load(std::memory_order_seq_cst) != carrier) return false;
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
    template <class Mutex>
    static void LockQuickly(std::unique_lock<Mutex>& lock)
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
    // The pushers' side, apart from the takers' and on one line: a push touches nothing else
    // of the queue's own, and a taker that moves the tasks over fetches it once. Its lock is
    // held for a push or a swap of the sides: one byte, where a mutex would fill the line.
    alignas(64) SpinLock m_pushLock;
    std::atomic<std::size_t> m_pushed { 0 };
    Queue m_incoming;
    // Apart from the locks and from each other: takers change them while pushers read them.
    alignas(64) std::atomic<std::size_t> m_held { 0 };
    alignas(64) std::atomic<std::int32_t> m_searching { 0 };
    std::atomic<std::int32_t> m_sleepers { 0 };
    std::atomic<std::int32_t> m_wakes { 0 };
    // Tasks taken and not yet done (TaskDone).
    alignas(64) std::atomic<std::int32_t> m_running { 0 };
    // The worker whose count in m_searching stands while it runs its task; set under m_lock,
    // given back by the carrier in TaskDone or taken away by the watcher.
    std::atomic<Taker*> m_carrier { nullptr };
    // Under m_lock: a waiting worker watches the carrier, with what was queued and taken at
    // its last tick; the takes so far.
    std::atomic<bool> m_watching { false };
    std::atomic<bool> m_behind { false };  // the watcher found a task that waited a whole tick
    bool m_watchWanted { false };  // under m_lock: a wake went out for a watcher
    std::size_t m_watchQueued { 0 };
    std::uint64_t m_watchTakes { 0 };
    std::uint64_t m_takes { 0 };
    std::atomic<std::uint64_t> m_wakesSent { 0 };  // written only with a wake
};

}  // namespace Veko::Utility
