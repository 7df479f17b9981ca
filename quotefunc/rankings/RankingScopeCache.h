// The ranking lists kept for the whole process, by ranking scope: the foreign-futures main
// contracts are chosen once a day and every hot-rankings page reads them from here.
//
// Threads: any; one mutex guards the map. Lists go in and out as copies.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "rankings/HotRankEntry.h"

namespace zrfunc {

class RankingScopeCache {
public:
    static RankingScopeCache& Instance();

    // A copy of the scope's list; empty when none is stored.
    std::vector<HotRankEntry> Get(int scope) const;
    void Store(int scope, std::vector<HotRankEntry> entries);
    void Clear();

private:
    mutable std::mutex m_lock;
    std::map<int, std::vector<HotRankEntry>> m_lists;
};

// Empties the cache; the pages call it when the local date changes.
void ClearScopeCache();

}  // namespace zrfunc
