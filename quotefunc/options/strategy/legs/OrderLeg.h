// One leg of a strategy as the order list, the payoff analysis and the custom store carry it,
// the turning of a strategy row into legs and the legs' order. Plain values; the user-interface
// thread (the lot size and option records are read from the quote and options data).
#pragma once

#include <cstdint>
#include <vector>

#include "options/strategy/engine/StrategyRecords.h"

namespace zrfunc::stgy {

struct OrderLeg {
    ContractKey Key;
    char BS { '0' };  // '0' buy, '1' sell
    std::int32_t Volume { 0 };
    std::int32_t BDFlag { 0 };  // 1 covered
    // One step of the quantity spinner; -1 steps by the instrument's lot size.
    std::int32_t VolumeStep { 1 };

    bool IsValid() const { return Key.MarketID >= 0; }
    bool Buys() const { return BS == '0'; }
};

inline constexpr std::int32_t StepByLot = -1;

// The record's legs in order, each quantity rounded to the instrument's lot (a remainder of at
// least half a lot rounds up) and taken as its step, so that stepping keeps the ratio.
std::vector<OrderLeg> StrategyToOrderLegs(const StrategyRecord& record);

// Options by ascending expiry date (the record's third date), every other leg after them.
bool LegExpiresBefore(const OrderLeg& a, const OrderLeg& b);

// Same market and a code equal ignoring case.
bool SameInstrument(const ContractKey& a, const ContractKey& b);

}  // namespace zrfunc::stgy
