// The average traded price of orders from the trade details.
//
// Threads: none of its own; the caller holds the account's accountLock over both caches.
#pragma once

#include <vector>

#include "entity/books/BookRecords.h"
#include "sdk/json/value.h"

namespace Veko::Account {

// For every order of `orderCache` whose "114" is 0 or absent: the amount over the volume of its
// trades in `tradeDetailCache` (matched by order number; the volume counts trades of the order's
// direction, the amount trades of its contract), or "-" when either sums to nothing. The text
// goes into the cache and, when given, into the same position of `answer`.
void UpdateAveragePrices(Json::Value& orderCache, const Json::Value& tradeDetailCache, Json::Value* answer);

// One order's traded volume, average price and status from the trade details: the entry's
// tradedVolume and avgPrice, the record's "113", "114" and "156".
void SumOrderFills(const Json::Value& tradeDetailCache, OrderEntry& entry, Json::Value& record);
// The same over the records of `tradeDetailCache` at `rows` only (the order's own contract's,
// from the trade-detail index), so that a push reads a few trades rather than the whole day's.
void SumOrderFills(const Json::Value& tradeDetailCache, const std::vector<Json::ArrayIndex>& rows, OrderEntry& entry,
                   Json::Value& record);

}  // namespace Veko::Account
