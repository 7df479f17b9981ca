// The trade details of each contract: the positions in the trade-detail cache of the records
// of one exchange and contract, so that costing a position reads its own records only.
//
// Kept in step with the cache it was built over: Rebuild after the cache is replaced, Sync
// before every look-up (it indexes records appended since, and rebuilds when the cache shrank).
// Each position of the cache is filed once, so a record is never read twice.
//
// Threads: none of its own; the account's accountLock guards it with the cache.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Account {

class TradeDetailIndex {
public:
    using Rows = std::vector<Json::ArrayIndex>;

    // Forgets everything and files every record of `details` after its header.
    void Rebuild(const Json::Value& details);
    // Files the records appended since the last call; rebuilds when `details` has fewer
    // records than were filed.
    void Sync(const Json::Value& details);
    // The positions of the records of that exchange and contract, ascending; empty when none.
    const Rows& Find(const std::wstring& exchange, const std::wstring& contract) const;
    // Records filed so far, the header counted (0 before the first Rebuild or Sync).
    Json::ArrayIndex Covered() const { return m_covered; }

private:
    void File(const Json::Value& details, Json::ArrayIndex from);

    std::unordered_map<std::wstring, Rows> m_rows;
    Json::ArrayIndex m_covered { 0 };
};

// The index's key of an exchange and contract.
std::wstring TradeDetailKey(const std::wstring& exchange, const std::wstring& contract);

}  // namespace Veko::Account
