// The trade details of each order: the positions in the trade-detail cache of the records of
// one exchange, contract and order number ("65", a text), so that summing an order's fills
// reads its own trades rather than every trade of its contract.
//
// Kept in step with the cache it was built over: Sync before every look-up files the records
// appended since, and builds everything again when the cache's write generation moved (the
// cache was replaced) or the cache shrank.
//
// Threads: none of its own; the account's accountLock guards it with the cache.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Account {

class OrderTradeRows {
public:
    using Rows = std::vector<Json::ArrayIndex>;

    void Sync(const Json::Value& details, std::uint64_t generation);
    // The positions of the order's records of that exchange and contract, ascending; empty
    // when none.
    const Rows& Find(const std::wstring& exchange, const std::wstring& contract, const std::wstring& orderNo) const;

private:
    void File(const Json::Value& details, Json::ArrayIndex from);

    std::unordered_map<std::wstring, Rows> m_rows;
    Json::ArrayIndex m_covered { 0 };
    std::uint64_t m_generation { 0 };
    bool m_built { false };
};

}  // namespace Veko::Account
