// The halving searches over screen points by x and by time. Internal to charts/trend/.
#pragma once

#include "charts/trend/TrendRecords.h"
#include "platform/wintypes.h"

namespace trend_detail {

// Whether x lies in either rectangle, each tested at its vertical middle.
bool XInPanes(int x, const RECT& priceRect, const RECT& volumeRect);
// The entry at x, or the neighbour across x from the probe; -1 when the range empties.
int SearchByX(const TrendScreenPoint* points, int count, int x, TrendScreenPoint* out);
// The same by the entries' times.
int SearchByTime(const TrendScreenPoint* points, int count, const Veko::Utility::VirDate& time,
                 TrendScreenPoint* out);
// The entry with exactly that time; -1 without.
int FindExactTime(const TrendScreenPoint* points, int count, const Veko::Utility::VirDate& time);

}  // namespace trend_detail
