/*
 * Holds the series of an overlaid contract and places it on the main contract's price axis. Load
 * fills the points and their extremes, ComputeScreenPoints turns them into pixels, and HitTest
 * searches those pixels, so the calls belong in that order. screenCount tells how many screen
 * points are valid.
 */
#include "charts/trend/TrendOverlaySeries.h"

#include <algorithm>
#include <cmath>

#include "charts/trend/TrendSeries.h"
#include "TrendPointSearch.h"
#include "TrendServices.h"

void TrendOverlaySeries::Load(const Veko::STKPTR& stock, const std::vector<Veko::Utility::VirDate>& displayTimes,
                              int dayPointCount)
{
    // With no points these inverted limits remain; GetPriceRange tests for empty points before it
    // uses them.
    highestClose = INT_MIN;
    lowestClose = INT_MAX;
    const trend_detail::TrendServices services;
    if (displayTimes.empty() || dayPointCount == 0 || !services.HasAll() ||
        !services.quotes->GetMarketData(stock.MarketID)) {
        // The screen points go too, so HitTest cannot find a point of the earlier series.
        screenPoints.clear();
        screenCount = 0;
        points.clear();
        return;
    }
    points = AlignTrendSeries(stock, displayTimes, refPrice);
    for (const Veko::TrendPoint& point : points) {
        highestClose = std::max(highestClose, point.Close);
        lowestClose = std::min(lowestClose, point.Close);
    }
}

void TrendOverlaySeries::ComputeScreenPoints(int left, int right, int refY, int mainRefPrice, bool relative,
                                             double xStep, double pixelsPerPrice)
{
    if (points.empty()) return;
    // The buffer grows but does not shrink here, so its size may exceed the valid count.
    if (screenPoints.size() < points.size()) screenPoints.assign(points.size(), TrendScreenPoint {});
    // Without its own reference price the series cannot be scaled: it is drawn as it is.
    const double ratio = relative && refPrice != 0 ? static_cast<double>(mainRefPrice) / refPrice : 1.0;
    const int count = static_cast<int>(points.size());
    for (int u = 0; u < count; ++u) {
        const Veko::TrendPoint& point = points[u];
        TrendScreenPoint& screen = screenPoints[u];
        // Main reference 4000, own reference 2000, close 2100: the ratio 2 gives 4200, and 200
        // units at 0.5 px each put the point 100 px above refY.
        screen.y = trend_detail::TruncateInt(refY - (ratio * point.Close - mainRefPrice) * pixelsPerPrice);
        screen.x = std::min(trend_detail::TruncateInt(xStep * u + left), right - 1);
        screen.time = point.DateTime;
        screen.value = static_cast<float>(point.Close);
        screen.close = point.Close;
        screen.volume = point.Volume;
        screen.openInterest = trend_detail::TruncateUnsigned(point.Amount);
        screen.turnover = point.TurnOver;
    }
    screenCount = count;
}

bool TrendOverlaySeries::GetPriceRange(int& highest, int& lowest, int mainRefPrice, bool relative) const
{
    // Both outputs stay untouched on false, which also covers the absolute mode without a
    // reference.
    if (refPrice == 0 || points.empty()) return false;
    if (relative) {
        const double ratio = static_cast<double>(mainRefPrice) / refPrice;
        // Rounding outward keeps the scaled extremes within the range.
        highest = trend_detail::TruncateInt(std::ceil(highestClose * ratio));
        lowest = trend_detail::TruncateInt(std::floor(lowestClose * ratio));
    } else {
        highest = highestClose;
        lowest = lowestClose;
    }
    return true;
}

int TrendOverlaySeries::HitTest(int x, const RECT& priceRect, const RECT& volumeRect, TrendScreenPoint* out) const
{
    if (!trend_detail::XInPanes(x, priceRect, volumeRect) || screenCount < 1 || screenPoints.empty()) return -1;
    return trend_detail::SearchByX(screenPoints.data(), std::min<int>(screenCount, screenPoints.size()), x, out);
}
