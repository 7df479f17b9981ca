// The average traded price of orders from the trade details.
//
// Threads: none of its own; the caller holds the account's accountLock over both caches.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "entity/books/BookRecords.h"
#include "sdk/json/value.h"

namespace Veko::Account {

// The rows of a trade-detail cache by the order number its records name, as UpdateAveragePrices
// matches them: an order answer then reads the trades of its own orders, not the whole day's.
// Kept in step with the cache as TradeDetailIndex is (records are appended, or the cache is
// replaced and its generation moves): Sync before each use.
//
// Threads: none of its own; the account's accountLock guards it with the cache.
class TradeRowsByOrder {
public:
    using Rows = std::vector<Json::ArrayIndex>;

    // Files the records appended since the last call; starts again when `generation` moved or
    // the cache has fewer records than were filed.
    void Sync(const Json::Value& details, std::uint64_t generation);
    // The rows of that order number's key, ascending; null for none.
    const Rows* Find(const std::u16string& key) const;

private:
    std::unordered_map<std::u16string, Rows> m_rows;
    Json::ArrayIndex m_covered { 0 };
    std::uint64_t m_generation { 0 };
};

// For every order of `orderCache` whose "114" is 0 or absent: the amount over the volume of its
// trades in `tradeDetailCache` (matched by order number; the volume counts trades of the order's
// direction, the amount trades of its contract), or "-" when either sums to nothing. The text
// goes into the cache and, when given, into the same position of `answer`. `rows`, when given,
// is in step with `tradeDetailCache`.
void UpdateAveragePrices(Json::Value& orderCache, const Json::Value& tradeDetailCache, Json::Value* answer,
                         const TradeRowsByOrder* rows = nullptr);

// One order's traded volume, average price and status from the trade details: the entry's
// tradedVolume and avgPrice, the record's "113", "114" and "156".
void SumOrderFills(const Json::Value& tradeDetailCache, OrderEntry& entry, Json::Value& record);
// The same over the records of `tradeDetailCache` at `rows` only (the order's own contract's,
// from the trade-detail index), so that a push reads a few trades rather than the whole day's.
void SumOrderFills(const Json::Value& tradeDetailCache, const std::vector<Json::ArrayIndex>& rows, OrderEntry& entry,
                   Json::Value& record);

}  // namespace Veko::Account
