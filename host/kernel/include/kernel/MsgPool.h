// The worker pool of a message centre, with its start and stop.
//
// Posters read m_pool without a lock; a pool that Stop retires stays allocated until the
// owner goes, so a poster racing with Stop reaches a valid, stopping pool that refuses its
// tasks. m_poolLock serialises Start and Stop and guards m_pools.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "sdk/core/ThreadPool.h"

namespace Veko::Kernel {

template <class Task>
class MsgPool {
public:
    using Pool = Utility::ThreadPool<Task>;

    explicit MsgPool(typename Pool::StopSleep stopSleep) : m_stopSleep(std::move(stopSleep)) {}

    void Start()
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        m_running = true;
        if (m_pool.load()) return;
        m_pools.push_back(std::make_unique<Pool>(m_stopSleep));
        m_pool = m_pools.back().get();
    }

    void Stop()
    {
        m_running = false;
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (Pool* pool = m_pool.exchange(nullptr)) pool->Stop();
    }

    bool Running() const { return m_running; }
    // The running pool, or null after Stop.
    Pool* Current() const { return m_pool.load(std::memory_order_acquire); }

    static void Queue(Pool& pool, Task task)
    {
        pool.Grow();
        pool.Push(std::move(task));
        pool.ReapFinished();
    }

private:
    std::mutex m_poolLock;
    std::atomic<Pool*> m_pool { nullptr };
    std::vector<std::unique_ptr<Pool>> m_pools;
    std::atomic<bool> m_running { false };
    typename Pool::StopSleep m_stopSleep;
};

}  // namespace Veko::Kernel
