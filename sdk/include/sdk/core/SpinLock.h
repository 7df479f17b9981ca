// SpinLock: a lock for sections no longer than a few reads and count changes, taken on paths
// run for every quote push, where a mutex costs more than the section it guards. A waiting
// thread yields, so a holder that was preempted is not starved. Not re-entrant.
#pragma once

#include <atomic>
#include <thread>

#include "sdk/core/Noncopyable.h"

namespace Veko::Utility {

class SpinLock : Veko::noncopyable {
public:
    void lock() noexcept
    {
        while (m_busy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    // Reads before it writes, so that threads trying a taken lock leave its line to the holder.
    bool try_lock() noexcept
    {
        return !m_busy.test(std::memory_order_relaxed) && !m_busy.test_and_set(std::memory_order_acquire);
    }
    void unlock() noexcept { m_busy.clear(std::memory_order_release); }

private:
    std::atomic_flag m_busy;
};

}  // namespace Veko::Utility
