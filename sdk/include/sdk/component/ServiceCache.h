// The cache behind one service getter: a handle that several threads may read and fill at
// once. The lock guards the handle and its generation only; a handle that leaves the cache is
// released after the lock, so a service's destructor may call getters again. As the lock is held
// for no more than a count change, it spins: getters run on every quote push.
//
// A handle kept under another of the library's container generations is not handed out: it came
// from an earlier container or an earlier load of the library, whose services are gone or stale.
#pragma once

#include <mutex>
#include <utility>

#include "sdk/core/Handle.h"
#include "sdk/core/SpinLock.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"

namespace Veko::Kernel {

template <class I>
class ServiceCache {
public:
    Utility::Handle<I> Get() const
    {
        std::lock_guard lock(m_lock);
        if (m_generation != g_containerGeneration.load(std::memory_order_acquire)) return {};
        return m_service;
    }

    // Stores `found` unless another call of this generation filled the cache first; answers what
    // the cache holds.
    Utility::Handle<I> Fill(const Utility::Handle<I>& found)
    {
        Utility::Handle<I> dropped;
        std::lock_guard lock(m_lock);
        const std::uint32_t generation = g_containerGeneration.load(std::memory_order_acquire);
        if (m_generation != generation) {
            dropped = std::exchange(m_service, Utility::Handle<I>());
            m_generation = generation;
        }
        if (!m_service) m_service = found;
        return m_service;
    }

    void Clear()
    {
        Utility::Handle<I> dropped;
        std::lock_guard lock(m_lock);
        dropped = std::exchange(m_service, Utility::Handle<I>());
    }

private:
    mutable Utility::SpinLock m_lock;
    Utility::Handle<I> m_service;
    std::uint32_t m_generation { 0 };
};

// Kept while the container runs; while it does not run, the cache is dropped and every call
// looks up afresh.
template <class I, class Lookup>
Utility::Handle<I> KeepWhileRunning(ServiceCache<I>& cache, Interface::ContainerI& container, Lookup&& lookup)
{
    if (!container.IsRunning()) {
        cache.Clear();
        return lookup();
    }
    if (Utility::Handle<I> kept = cache.Get()) return kept;
    return cache.Fill(lookup());
}

}  // namespace Veko::Kernel
