// Net positions of the foreign-futures kind: one position per exchange code, contract code and
// classification, which a trade in its own direction adds to and a trade in the other direction
// reduces, closes or reverses. Costs are volume x average x contract multiplier.
//
// Threads: none of its own; the account's accountLock guards the position cache it works on.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "entity/positions/PositionRecord.h"
#include "sdk/json/value.h"

namespace Veko::Account {

struct NetPositionChange {
    // "Added", "Reduced", "Destroyed" or "Created".
    const wchar_t* event { nullptr };
    // The position record the event is about, as it was left (a destroyed one as it was removed).
    Json::Value record;
};

struct NetTradeResult {
    // One change, or two for a reversal (the destruction, then the opposite position).
    std::vector<NetPositionChange> changes;
    // Only a reduction leaves averages the broker may see otherwise.
    bool reduced { false };
};

// The contract multiplier of the position's contract (1 when unknown).
using NetMultiplierFn = std::function<std::int32_t(const PositionRecord& position)>;

// Applies the trade record (which gains its "133" amount) to the position cache (a 6014 answer:
// header, then positions). A trade below one lot changes nothing and reports no change.
NetTradeResult ApplyNetTrade(Json::Value& positionCache, Json::Value& tradeRecord, const NetMultiplierFn& multiplier);

}  // namespace Veko::Account
