// Merging of the history series: a bar into the one before it, and sorted series into one
// another. Plain functions over values; nothing is locked.
#pragma once

#include <vector>

#include "sdk/quote/SeriesRecords.h"

namespace Veko {

// Folds the later bar into the earlier one.
void MergeBar(KLineBar& earlier, const KLineBar& later, bool mergesZeroVolume);
// Both sorted by DateTime; on equal DateTime one bar stays, the arriving one when arrivingWins.
// The forms with `room` use it as working space and leave its capacity for the next merge.
void MergeBarSeries(std::vector<KLineBar>& existing, const std::vector<KLineBar>& arriving, bool arrivingWins);
void MergeBarSeries(std::vector<KLineBar>& existing, const std::vector<KLineBar>& arriving, bool arrivingWins,
                    std::vector<KLineBar>& room);
void MergeTrendPoints(std::vector<TrendPoint>& points, const std::vector<TrendPoint>& newer, bool preferNewer);
void MergeTrendPoints(std::vector<TrendPoint>& points, const std::vector<TrendPoint>& newer, bool preferNewer,
                      std::vector<TrendPoint>& room);
// Both sorted by Serial.
void MergeTicks(std::vector<TickRecord>& ticks, const std::vector<TickRecord>& newer, bool preferNewer);
void MergeTicks(std::vector<TickRecord>& ticks, const std::vector<TickRecord>& newer, bool preferNewer,
                std::vector<TickRecord>& room);

}  // namespace Veko
