// Ex-rights weight records (权息 data) and the adjustment of K-line bars by them.
//
// A weight answer is a JSON object whose "DataValue" array holds one entry per ex-date, oldest
// first, each with members named by field numbers: "1004" the ex-date (yyyymmdd), "1005" bonus
// shares, "1006" rights shares, "1009" shares from reserves (per 10 shares, times 10000), "1007"
// the rights price and "1008" the cash dividend per 10 shares (integer price units); "1010" and
// "1011" are carried along unused. Stateless; callable from any thread on the caller's bars.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/json/value.h"
#include "sdk/quote/VirDate.h"

namespace Veko {

struct KLineBar;

struct WeightRecord {
    Utility::VirDate Date;
    std::int32_t Bonus { 0 };        // "1005"
    std::int32_t Rights { 0 };       // "1006"
    std::int32_t RightsPrice { 0 };  // "1007"
    std::int32_t Dividend { 0 };     // "1008"
    std::int32_t Conversion { 0 };   // "1009"
    std::int32_t Extra1 { 0 };       // "1010"
    std::int32_t Extra2 { 0 };       // "1011"
};
static_assert(sizeof(WeightRecord) == 56);

// One record per entry of "DataValue"; none when it is not an array. Members that are missing
// or not 32-bit integers read 0.
std::vector<WeightRecord> ParseWeightRecords(const Json::Value& weights);

// Bars before each later ex-date are brought down to the current price level.
void AdjustForward(KLineBar* bars, std::int32_t count, const std::vector<WeightRecord>& records);
// Bars on and after each ex-date are brought up to the level of the first price. Bars and
// records must both be in ascending date order.
void AdjustBackward(KLineBar* bars, std::int32_t count, const std::vector<WeightRecord>& records);

}  // namespace Veko
