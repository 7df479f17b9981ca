// Monitor: a recursive lock, a condition and deferred notifications.
//
// notify/notifyAll only record the wish (the caller holds the monitor); the wake-ups are
// delivered when the holder releases the monitor for the last time, or just before it waits,
// so notifications reach the other waiters before the holder itself sleeps.
//
// The condition wakes waiters in arrival order by ticket: a signal lets exactly one more
// waiter of those already waiting go, a broadcast all of them; a waiter that arrives later
// cannot take a wake-up meant for an earlier one, and spurious wake-ups are absorbed.
// m_nnotify belongs to the holder of m_mutex; the tickets are guarded by m_condLock, which is
// never held while m_mutex is being acquired.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <type_traits>

#include "sdk/core/Noncopyable.h"
#include "sdk/core/RecMutex.h"

namespace Veko::Utility {

template <class T>
class Monitor : Veko::noncopyable {
    static_assert(std::is_same_v<T, RecMutex>, "the monitor is built over the recursive lock");

public:
    Monitor() = default;

    void lock()
    {
        m_mutex.lock();
        if (m_mutex.m_count == 1) m_nnotify = 0;
    }

    void unlock()
    {
        if (m_mutex.IsOwner(pthread_self()) && m_mutex.m_count == 1) NotifyPending();
        m_mutex.unlock();
    }

    void notify()
    {
        if (m_nnotify != -1) ++m_nnotify;
    }
    void notifyAll() { m_nnotify = -1; }

    // The caller holds the monitor; it holds it again, at the same depth, when wait returns.
    void wait()
    {
        if (!m_mutex.IsOwner(pthread_self())) RecMutex::ThrowNotOwner();
        NotifyPending();
        std::unique_lock<std::mutex> condLock(m_condLock);
        const std::uint64_t ticket = m_nextTicket++;
        const std::int32_t depth = m_mutex.ReleaseAll();
        m_cond.wait(condLock, [&] { return ticket < m_wakeUpTo; });
        condLock.unlock();
        m_mutex.Reacquire(depth);
        m_nnotify = 0;
    }

private:
    void NotifyPending()
    {
        const std::int32_t pending = m_nnotify;
        if (pending == 0) return;
        std::lock_guard<std::mutex> condLock(m_condLock);
        if (pending == -1)
            m_wakeUpTo = m_nextTicket;
        else
            m_wakeUpTo = std::min(m_wakeUpTo + static_cast<std::uint64_t>(pending), m_nextTicket);
        m_cond.notify_all();
    }

    RecMutex m_mutex;
    std::int32_t m_nnotify { 0 };

    std::mutex m_condLock;
    std::condition_variable m_cond;
    std::uint64_t m_nextTicket { 0 };
    std::uint64_t m_wakeUpTo { 0 };
};

}  // namespace Veko::Utility
