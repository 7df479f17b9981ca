// LockT: the scoped guard over a Mutex, a RecMutex or a monitor.
#pragma once

#include "sdk/core/Exception.h"

namespace Veko::Utility {

// The line that a second release reports.
inline constexpr int ThreadLockedLine = 74;

template <class T>
class LockT {
public:
    explicit LockT(T& lock) : m_lock(lock)
    {
        m_lock.lock();
        m_acquired = true;
    }
    ~LockT()
    {
        if (m_acquired) m_lock.unlock();
    }
    LockT(const LockT&) = delete;
    LockT& operator=(const LockT&) = delete;

    // Unlocks early; raises ThreadLockedException when the guard no longer holds the lock.
    void release()
    {
        if (!m_acquired) throw ThreadLockedException(VEKO_WFILE, ThreadLockedLine);
        m_lock.unlock();
        m_acquired = false;
    }

private:
    T& m_lock;
    bool m_acquired { false };
};

}  // namespace Veko::Utility
