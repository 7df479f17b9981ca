// The series of one instrument overlaid on the time-sharing chart, for one day, with its
// screen points. Owned by its TrendDay. User-interface thread.
#pragma once

#include <climits>
#include <vector>

#include "charts/trend/TrendRecords.h"
#include "platform/wintypes.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko {
class STKPTR;
}

class TrendOverlaySeries {
public:
    // Aligns the instrument onto the day's display times; empties the series when the day has
    // none or a service or the market record is missing.
    void Load(const Veko::STKPTR& stock, const std::vector<Veko::Utility::VirDate>& displayTimes, int dayPointCount);
    // In relative mode the closes are scaled by main / own reference price (unscaled while the
    // own reference price is 0).
    void ComputeScreenPoints(int left, int right, int refY, int mainRefPrice, bool relative, double xStep,
                             double pixelsPerPrice);
    // Widens nothing and answers false without a reference price or points.
    bool GetPriceRange(int& highest, int& lowest, int mainRefPrice, bool relative) const;
    // The screen point at x (or a neighbour), -1 when none.
    int HitTest(int x, const RECT& priceRect, const RECT& volumeRect, TrendScreenPoint* out) const;

    std::vector<Veko::TrendPoint> points;
    // Allocated to at least the points; screenCount entries are in use.
    std::vector<TrendScreenPoint> screenPoints;
    int screenCount { 0 };
    int refPrice { 0 };
    int highestClose { INT_MIN };
    int lowestClose { INT_MAX };
};
