#include "sdk/core/Shared.h"

namespace Veko::Utility {

void Shared::IncRef() noexcept
{
    m_count.fetch_add(1, std::memory_order_relaxed);
}

bool Shared::TryIncRef() noexcept
{
    if (m_flags.load(std::memory_order_relaxed) & NoDeleteFlag) {
        IncRef();
        return true;
    }
    // A count that reached 0 never rises again: its releaser is already deleting the object.
    std::int32_t count = m_count.load(std::memory_order_relaxed);
    while (count > 0)
        if (m_count.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) return true;
    return false;
}

void Shared::DecRef() noexcept
{
    // Only the releaser whose decrement produced 0 may delete, so concurrent releases
    // delete exactly once.
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (m_flags.load(std::memory_order_relaxed) & NoDeleteFlag) return;
    delete this;
}

std::int32_t Shared::GetRef() const noexcept
{
    return m_count.load(std::memory_order_relaxed);
}

void Shared::SetNoDelete(bool noDelete) noexcept
{
    const std::uint8_t flags = m_flags.load(std::memory_order_relaxed);
    m_flags.store(noDelete ? (flags | NoDeleteFlag) : (flags & ~NoDeleteFlag), std::memory_order_relaxed);
}

}  // namespace Veko::Utility
