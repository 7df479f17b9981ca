// One instrument's time-sharing series for a day, fetched from the base quote data service and
// cleaned, and the same laid onto another series' minutes (the overlays of the time-sharing
// chart). Services are looked up on each call; without them the results are 0 or empty.
// User-interface thread.
#pragma once

#include <vector>

#include "sdk/quote/SeriesRecords.h"

namespace Veko {
class STKPTR;
}

// The reference price of the instrument on that date: previous settlement or close from the
// day's series information; a date that is not valid stands for today (the live reference by
// the chart's change method, then the quote's open, previous close, previous settlement).
int GetTrendRefPrice(const Veko::STKPTR& stock, const Veko::Utility::VirDate& date);

// The series of the first day from `date` on that has data ("Trend" once today is reached);
// `date` becomes the day loaded. Times are in zone 8, closes carried over gaps.
std::vector<Veko::TrendPoint> LoadTrendDaySeries(const Veko::STKPTR& stock, Veko::Utility::VirDate& date,
                                                 bool& today, int& refPrice);

// The instrument's series laid onto the given minute times (zone 8): leading minutes take its
// first real minute, missing ones repeat the one before, and a day that ends early continues
// with its next workday. Shorter than the times where its data stop.
std::vector<Veko::TrendPoint> AlignTrendSeries(const Veko::STKPTR& stock,
                                               const std::vector<Veko::Utility::VirDate>& times, int& refPrice);
