/*
 * Keeps order pushes that came before their order number was known, in lists by account and order
 * number, until Take hands them over or they reach the age KeptFor. No timer cleans up: Park and
 * Take drop expired pushes first. One lock guards the map and m_count, which must stay equal to
 * the summed list lengths.
 */
#include "smartorder/reorder/ParkedPushes.h"

#include <algorithm>

namespace Veko::AutoOrder {

bool ParkedPushes::Park(const Json::Value& account, const std::wstring& orderId, const Json::Value& push,
                        bool insertPending, Clock::time_point now)
{
    std::lock_guard lock(m_lock);
    DropExpired(now);
    // With no insert awaiting its answer nobody would come to take the push.
    if (!insertPending)
        return false;
    m_pushes[Key(account, orderId)].push_back({ now, push });
    ++m_count;
    return true;
}

std::vector<Json::Value> ParkedPushes::Take(const Json::Value& account, const std::wstring& orderId,
                                            Clock::time_point now)
{
    std::lock_guard lock(m_lock);
    DropExpired(now);
    std::vector<Json::Value> pushes;
    const auto found = m_pushes.find(Key(account, orderId));
    if (found == m_pushes.end())
        return pushes;
    pushes.reserve(found->second.size());
    for (auto& parked : found->second)
        pushes.push_back(std::move(parked.push));
    m_count -= found->second.size();
    m_pushes.erase(found);
    return pushes;
}

std::size_t ParkedPushes::Size() const
{
    std::lock_guard lock(m_lock);
    return m_count;
}

// Runs under the caller's lock and takes none itself. Keys whose list runs empty are erased as
// well.
void ParkedPushes::DropExpired(Clock::time_point now)
{
    for (auto it = m_pushes.begin(); it != m_pushes.end();) {
        auto& list = it->second;
        // Arrival order: the expired ones lead.
        const auto firstKept = std::find_if(list.begin(), list.end(),
                                            [&](const Parked& parked) { return now - parked.at < KeptFor; });
        m_count -= static_cast<std::size_t>(firstKept - list.begin());
        list.erase(list.begin(), firstKept);
        it = list.empty() ? m_pushes.erase(it) : std::next(it);
    }
}

}  // namespace Veko::AutoOrder
