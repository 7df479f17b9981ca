// First-in-first-out costing of today's trades: the opening trades of a position are parcels,
// its closes take from them in time order, and what the trade details cannot explain was held
// before today (the history volume).
//
// Threads: none of its own; the caller holds the account's accountLock over the trade details.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "entity/books/BookRecords.h"
#include "entity/positions/PositionRecord.h"
#include "entity/positions/TradeDetailIndex.h"
#include "sdk/json/value.h"

namespace Veko::Account {

struct OpenParcel {
    std::int32_t volume { 0 };
    double price { 0.0 };
    double amount { 0.0 };
};

// Parcels in time order; taking from the front moves the head instead of the rest.
struct OpenParcels {
    std::vector<OpenParcel> items;
    std::size_t head { 0 };
    bool Empty() const { return head >= items.size(); }
};

// Takes `volume` from the front parcels, cutting the last one taken; the uncovered rest (0 when
// the parcels sufficed). The consumed volume and amount are added to the out values.
std::int32_t ConsumeOpenParcels(OpenParcels& parcels, std::int32_t volume, std::int32_t& consumedVolume,
                                double& consumedAmount);

struct ClosingCostResult {
    std::int32_t consumedVolume { 0 };
    double consumedAmount { 0.0 };
    std::int32_t historyVolume { 0 };
};

// What the closing trade took from today's opening parcels of the position (whose total is
// already reduced by it), read from the trade details ("133" is written into each record when
// the index first reads it).
// The index is brought in step with the details first; the forms without one index them anew.
ClosingCostResult ClosingCost(Json::Value& tradeDetails, TradeDetailIndex& index, const PositionRecord& position,
                              const TradeEntry& trade);
ClosingCostResult ClosingCost(Json::Value& tradeDetails, const PositionRecord& position, const TradeEntry& trade);

// The volume and amount of today's opening trades that are still held of a position of
// `totalVolume`; (0, 0) without opening trades.
std::pair<std::int32_t, double> TodayPositionCost(Json::Value& tradeDetails, const std::wstring& exchange,
                                                  const std::wstring& contract, char direction, char class119,
                                                  std::int32_t totalVolume);
std::pair<std::int32_t, double> TodayPositionCost(Json::Value& tradeDetails, TradeDetailIndex& index,
                                                  const std::wstring& exchange, const std::wstring& contract,
                                                  char direction, char class119, std::int32_t totalVolume);

}  // namespace Veko::Account
