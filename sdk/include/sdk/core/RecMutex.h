// RecMutex: the recursive lock. It counts the owner's nesting itself over a plain mutex, so
// the owner takes the operating-system lock once however deep it nests, and an unlock by a
// thread that does not hold it raises ThreadSyscallException with EPERM.
//
// Fields: m_owner is written only by the thread that holds m_mutex (read by any thread, which
// can see its own id there only if it is the owner); m_count belongs to the owner.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "sdk/core/Noncopyable.h"

namespace Veko::Utility {

template <class T>
class Monitor;

class RecMutex : Veko::noncopyable {
public:
    RecMutex();
    ~RecMutex();

    void lock()
    {
        const pthread_t self = pthread_self();
        if (IsOwner(self)) {
            ++m_count;
            return;
        }
        LockFirst(self);
    }

    // False when another thread holds the lock.
    bool tryLock();

    void unlock()
    {
        if (!IsOwner(pthread_self())) ThrowNotOwner();
        if (--m_count == 0) UnlockLast();
    }

private:
    template <class T>
    friend class Monitor;

    bool IsOwner(pthread_t self) const noexcept
    {
        return pthread_equal(m_owner.load(std::memory_order_relaxed), self) != 0;
    }
    void LockFirst(pthread_t self);
    void UnlockLast();
    [[noreturn]] static void ThrowNotOwner();

    // For condition waits: leave the lock entirely, then come back with the saved depth.
    std::int32_t ReleaseAll();
    void Reacquire(std::int32_t count);

    pthread_mutex_t m_mutex;
    std::atomic<pthread_t> m_owner { 0 };
    std::int32_t m_count { 0 };
};

}  // namespace Veko::Utility
