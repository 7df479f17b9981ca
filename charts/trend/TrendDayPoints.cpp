/*
 * Turns the data points of a stock's day into pixel positions for its price, average, volume, open
 * interest and leading lines, and finds the point at a given x. ComputeScreenPoints fills one
 * array per line from the pane rectangles and the price scale, then places the delivery line and
 * passes its geometry on to the overlay series. The hit tests read the arrays it left, so they
 * need an earlier successful call. Prices are measured from scaleCentre, which lies at the middle
 * of the price pane, with y growing downwards.
 */
#include <algorithm>

#include "charts/common/InstrumentTests.h"
#include "charts/trend/TrendDay.h"
#include "sdk/util/ItemData.h"
#include "TrendPointSearch.h"
#include "TrendServices.h"

namespace trend_detail {

// Spreads capacity slots from left to right and keeps the last one inside the pane. With left 10,
// right 110 and capacity 5, slot 2 lands on 60, while slot 4 would land on 110 and is held at 109.
// Fewer than two slots give left, which also avoids a division by zero.
int TrendSlotX(int i, int left, int right, int capacity)
{
    if (capacity < 2) return left;
    const float x = static_cast<float>(i) * static_cast<float>(right - left) / static_cast<float>(capacity - 1);
    return std::min(trend_detail::TruncateInt(x) + left, right - 1);
}

}  // namespace trend_detail

bool TrendDay::ComputeScreenPoints(double pixelsPerPrice, bool relative)
{
    const trend_detail::TrendServices services;
    if (!services.HasAll() || capacity < 1 || points.empty()) return false;
    const int left = priceRect.left, right = priceRect.right, top = priceRect.top, bottom = priceRect.bottom;
    const int half = (bottom - top) / 2;
    const int middleY = bottom - half;
    const std::size_t slots = static_cast<std::size_t>(capacity);
    // The arrays are sized to capacity only while empty and overwritten in place later, so a
    // larger capacity needs them emptied first.
    if (pricePoints.empty()) pricePoints.assign(slots, TrendScreenPoint {});

    const bool scaled = scaleMin != INT_MAX && scaleMax != INT_MIN;
    const double xStep = scaled && capacity > 1 ? static_cast<double>(right - left) / (capacity - 1) : 0.0;

    const int volumeTopY = volumeRect.top, volumeBottom = volumeRect.bottom;
    double volumePixels = 0;
    // volumeTop is the volume drawn at the pane's upper edge: a pane from 300 to 400 with
    // volumeTop 2000 gives 0.05 pixels a unit, so a volume of 500 ends at y 375.
    if (volumeTop != 0) {
        if (volumePoints.empty()) volumePoints.assign(slots, TrendScreenPoint {});
        volumePixels = static_cast<double>(volumeBottom - volumeTopY) / volumeTop;
    }

    const bool leading = services.quotes->IsLeadingIndexStock(stock);
    const bool average = HasAveragePriceLine(stock);
    // The leading line takes one entry more than there are slots: entry 0 starts it at mid-pane,
    // and data point i goes to entry i + 1.
    if (leading) {
        if (leadingPoints.empty()) leadingPoints.assign(slots + 1, TrendScreenPoint {});
        if (averagePoints.empty()) averagePoints.assign(slots + 1, TrendScreenPoint {});
    } else if (average && averagePoints.empty()) {
        averagePoints.assign(slots, TrendScreenPoint {});
    }

    Veko::DynItemData quote;
    trend_detail::CopyQuoteBlock(*services.quotes, stock, quote);
    const bool interest = quote.LastAmount > 0 || quote.Amount > 0;
    int interestBase = volumeBottom;
    double interestScale = 0;
    if (interest) {
        if (openInterestPoints.empty()) openInterestPoints.assign(slots, TrendScreenPoint {});
        if (raisedOpenInterest) interestBase -= (volumeBottom - volumeTopY) / 5 * 2;
        // Equal extremes would divide by zero. A fifth of the height per unit stands in, and a
        // point at the minimum still lies on the base line.
        interestScale = openInterestMax != openInterestMin
            ? static_cast<double>(interestBase - volumeTopY) / (static_cast<double>(openInterestMax) - openInterestMin)
            : (interestBase - volumeTopY) / 5.0;
    }

    const int n = std::min(count, capacity);
    // One unit of intensity difference is worth a 300th of the close range: closes from 3000 to
    // 3300 give 1.0, so a difference of 20 is drawn 20 price units above scaleCentre.
    const double highLowSpan = (static_cast<double>(highestClose) - lowestClose) / 300.0;
    for (int i = 0; i < n; ++i) {
        const Veko::TrendPoint& point = points[i];
        TrendScreenPoint& price = pricePoints[i];
        price.time = point.DateTime;
        price.value = static_cast<float>(point.Close);
        price.close = point.Close;
        price.volume = point.Volume;
        price.openInterest = trend_detail::TruncateUnsigned(point.Amount);
        price.turnover = point.TurnOver;
        price.x = std::min(trend_detail::TruncateInt(xStep * i + left), right - 1);
        // With middleY 200, scaleCentre 3000 and 0.5 pixels per price unit, a close of 3040 gives
        // y 180.
        price.y = trend_detail::TruncateInt(middleY - (static_cast<double>(point.Close) - scaleCentre) * pixelsPerPrice);

        const int slotX = trend_detail::TrendSlotX(i, left, right, capacity);
        if (!averagePoints.empty() && average) {
            TrendScreenPoint& entry = averagePoints[i];
            entry.x = slotX;
            entry.y = trend_detail::TruncateInt(middleY - (static_cast<double>(point.Average) - scaleCentre) * pixelsPerPrice);
            entry.value = point.Average;
        }
        const int volumeX = trend_detail::TrendSlotX(i, volumeRect.left, volumeRect.right, capacity);
        if (!volumePoints.empty()) {
            volumePoints[i].x = volumeX;
            volumePoints[i].y = trend_detail::TruncateInt(volumeBottom - point.Volume * volumePixels);
        }
        if (!openInterestPoints.empty()) {
            openInterestPoints[i].x = volumeX;
            openInterestPoints[i].y = trend_detail::TruncateInt(interestBase - (point.Amount - openInterestMin) * interestScale);
        }
        if (leading && !leadingPoints.empty() && !averagePoints.empty()) {
            const double value = (point.AvgUpIntens - point.AvgFallIntens) * highLowSpan + scaleCentre;
            TrendScreenPoint& entry = leadingPoints[i + 1];
            entry.x = slotX;
            entry.y = trend_detail::TruncateInt(middleY - (value - scaleCentre) * pixelsPerPrice);
            entry.value = value;
        }
    }
    if (leading && !leadingPoints.empty()) leadingPoints[0].y = top + half;

    RECT upperHalf = priceRect;
    upperHalf.bottom = middleY;
    BuildDeliveryLine(stock, scaleCentre, upperHalf, priceRect, pixelsPerPrice);

    const int refY = trend_detail::TruncateInt(middleY - pixelsPerPrice * (static_cast<double>(refPrice) - scaleCentre));
    for (auto& [overlay, series] : overlays)
        series->ComputeScreenPoints(left, right, refY, refPrice, relative, xStep, pixelsPerPrice);
    return true;
}

// Replaces deliveryLine with a horizontal line across the price pane when market, group flag and
// quote allow one. upperHalf.bottom must be the mid-pane y, as ComputeScreenPoints passes it,
// because the price is measured from scaleCentre there. The early returns leave an earlier line in
// place.
void TrendDay::BuildDeliveryLine(const Veko::STKPTR& stock, int scaleCentre, const RECT& upperHalf,
                                 const RECT& priceRect, double pixelsPerPrice)
{
    if (stock.MarketID != 2300 && stock.MarketID != 2390 && stock.MarketID != 21004) return;
    const trend_detail::TrendServices services;
    if (!services.quotes || !services.advance) return;
    const auto item = services.quotes->GetItemData(stock);
    if (!item || services.quotes->GetGroup(item->MarketID, item->GroupID).Flag != 101) return;
    Veko::DynItemData quote;
    trend_detail::CopyQuoteBlock(*services.quotes, stock, quote);
    const int price = services.advance->PickValidValue(quote.TodayClear, 0);
    // A whole hundred (0 too) is no estimate: an earlier line stays.
    if (price % 100 == 0) return;
    auto line = std::make_unique<TrendDeliveryLine>();
    line->y1 = line->y2 = trend_detail::TruncateInt(upperHalf.bottom - (static_cast<double>(price) - scaleCentre) * pixelsPerPrice);
    line->x1 = priceRect.left;
    line->x2 = priceRect.right;
    line->price = price;
    deliveryLine = std::move(line);
}

const std::vector<TrendScreenPoint>* TrendDay::ArrayOfKind(int kind) const
{
    switch (kind) {
    case PriceLine: return &pricePoints;
    case AverageLine: return &averagePoints;
    case VolumeBars: return &volumePoints;
    case OpenInterestLine: return &openInterestPoints;
    case LeadingLine: return &leadingPoints;
    default: return nullptr;
    }
}

// Gives -1 for an x that XInPanes rejects, a day without points, an unknown kind or an array not
// filled yet. The search stops at count because the arrays are allocated for the whole capacity.
int TrendDay::HitTest(int kind, int x, TrendScreenPoint* out) const
{
    if (!trend_detail::XInPanes(x, priceRect, volumeRect) || count < 1) return -1;
    const std::vector<TrendScreenPoint>* entries = ArrayOfKind(kind);
    if (!entries || entries->empty()) return -1;
    return trend_detail::SearchByX(entries->data(), std::min<int>(count, entries->size()), x, out);
}

int TrendDay::HitTestStock(const Veko::STKPTR& stock, int x, TrendScreenPoint* out) const
{
    if (trend_detail::SameStock(stock, this->stock)) return HitTest(PriceLine, x, out);
    const auto found = overlays.find(stock);
    if (found == overlays.end()) return 0;
    return found->second->HitTest(x, priceRect, volumeRect, out);
}
