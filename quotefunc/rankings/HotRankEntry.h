// One instrument of a hot-ranking list: its key, copies of its quote block and item record
// taken when the list was built or refreshed, and the figures of the last ordering. A plain
// value, copied and moved freely while a list is ordered.
#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>

#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"

namespace zrfunc {

// The value of an instrument that has none in a category; never shown.
inline constexpr double NoRankingValue = DBL_MAX;

struct HotRankEntry {
    Veko::STKPTR Stock;
    Veko::DynItemData Quote;
    std::shared_ptr<Veko::BaseItemData> Item;
    // Volume plus open interest; used only while the main contracts of a variety are chosen.
    std::int32_t Weight { 0 };
    // The state of the instrument's market, -1 without a market record.
    std::int32_t MarketState { -1 };
    double Value { NoRankingValue };
};

}  // namespace zrfunc
