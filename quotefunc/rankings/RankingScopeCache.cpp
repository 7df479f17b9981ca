#include "rankings/RankingScopeCache.h"

namespace zrfunc {

RankingScopeCache& RankingScopeCache::Instance()
{
    static RankingScopeCache cache;
    return cache;
}

std::vector<HotRankEntry> RankingScopeCache::Get(int scope) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_lists.find(scope);
    return found == m_lists.end() ? std::vector<HotRankEntry>() : found->second;
}

void RankingScopeCache::Store(int scope, std::vector<HotRankEntry> entries)
{
    std::lock_guard guard(m_lock);
    m_lists[scope] = std::move(entries);
}

void RankingScopeCache::Clear()
{
    std::lock_guard guard(m_lock);
    m_lists.clear();
}

void ClearScopeCache()
{
    RankingScopeCache::Instance().Clear();
}

}  // namespace zrfunc
