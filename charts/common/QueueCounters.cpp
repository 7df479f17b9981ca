/*
 * Counts events and keeps a busy flag for each kind. Kinds that pass IsFast use atomic arrays
 * without a lock; the others share maps guarded by m_otherLock.
 */
#include "charts/common/QueueCounters.h"

void QueueCounters::Add(std::int32_t kind)
{
    // The kind becomes an array index, so IsFast must accept only values within the arrays.
    if (IsFast(kind)) {
        // Relaxed order is enough for a count that publishes no other data.
        m_counts[static_cast<size_t>(kind)].fetch_add(1, std::memory_order_relaxed);
        return;
    }
    std::lock_guard guard(m_otherLock);
    ++m_otherCounts[kind];
}

std::int32_t QueueCounters::Get(std::int32_t kind)
{
    if (IsFast(kind)) return m_counts[static_cast<size_t>(kind)].load(std::memory_order_relaxed);
    std::lock_guard guard(m_otherLock);
    // Uses find, so that asking about an unknown kind adds no entry.
    const auto it = m_otherCounts.find(kind);
    return it == m_otherCounts.end() ? 0 : it->second;
}

void QueueCounters::Reset(std::int32_t kind)
{
    if (IsFast(kind)) {
        m_counts[static_cast<size_t>(kind)].store(0, std::memory_order_relaxed);
        return;
    }
    std::lock_guard guard(m_otherLock);
    if (const auto it = m_otherCounts.find(kind); it != m_otherCounts.end()) it->second = 0;
}

// Leaves the busy flags alone. Counts added meanwhile may survive.
void QueueCounters::Clear()
{
    for (auto& count : m_counts) count.store(0, std::memory_order_relaxed);
    std::lock_guard guard(m_otherLock);
    m_otherCounts.clear();
}

bool QueueCounters::IsBusy(std::int32_t kind)
{
    if (IsFast(kind)) return m_busy[static_cast<size_t>(kind)].load();
    std::lock_guard guard(m_otherLock);
    const auto it = m_otherBusy.find(kind);
    return it != m_otherBusy.end() && it->second;
}

void QueueCounters::SetBusy(std::int32_t kind, bool busy)
{
    if (IsFast(kind)) {
        m_busy[static_cast<size_t>(kind)].store(busy);
        return;
    }
    std::lock_guard guard(m_otherLock);
    m_otherBusy[kind] = busy;
}
