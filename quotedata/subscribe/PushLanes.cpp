#include "subscribe/PushLanes.h"

#include <mutex>

namespace Veko {

std::size_t PushLanes::LaneOf(const STKPTR& stock)
{
    return StockKeyHash()(stock) % LaneCount;
}

bool PushLanes::Enter(std::size_t lane, QuotePush* push)
{
    Lane& at = m_lanes[lane];
    std::lock_guard guard(at.lock);
    if (!at.out) {
        at.out = true;
        return true;
    }
    at.waiting.push_back(push);
    return false;
}

QuotePush* PushLanes::Next(std::size_t lane)
{
    Lane& at = m_lanes[lane];
    std::lock_guard guard(at.lock);
    if (at.head == at.waiting.size()) {
        at.out = false;
        return nullptr;
    }
    QuotePush* const next = at.waiting[at.head++];
    if (at.head == at.waiting.size()) {
        at.waiting.clear();
        at.head = 0;
    }
    return next;
}

std::vector<QuotePush*> PushLanes::TakeWaiting()
{
    std::vector<QuotePush*> taken;
    for (Lane& at : m_lanes) {
        std::lock_guard guard(at.lock);
        taken.insert(taken.end(), at.waiting.begin() + static_cast<std::ptrdiff_t>(at.head), at.waiting.end());
        at.waiting.clear();
        at.head = 0;
        at.out = false;
    }
    return taken;
}

}  // namespace Veko
