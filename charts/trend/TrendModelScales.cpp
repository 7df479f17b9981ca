/*
 * Turns the loaded days of a trend chart into a price scale, a volume scale and their grid lines,
 * and turns pixels back into prices and volumes. Layout runs the steps in a fixed order: day
 * rectangles, price scale, volume scale, then the screen points of the displayed days, which build
 * on the results before them. Prices are ints multiplied by the contract's PriceRate. A scaleMax
 * of INT_MIN or a scaleMin of INT_MAX means no scale has been computed yet; Layout and PriceAtY
 * test for it. The grid and pixel readers answer from the last computed scale.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "charts/common/InstrumentTests.h"
#include "charts/trend/TrendChartI.h"
#include "charts/trend/TrendChartModel.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"
#include "TrendServices.h"

namespace trend_detail {

// The grid step for a span: the tick, raised to whole ticks so that ten steps cover the span
// when the tick is small against it.
std::int64_t TrendScaleStep(std::int64_t tick, std::int64_t span)
{
    // The tick is a divisor here, so callers pass one above 0. Tick 10 and span 237: 10 is below
    // 47.4, 237 / 10 / 10 + 1 is 3, so the step is 30 and ten steps cover 300. The + 1 makes up
    // for what the two integer divisions drop.
    if (tick < static_cast<double>(span) / 5.0) return tick * ((span / tick) / 10 + 1);
    // From a fifth of the span upward, ten plain ticks already cover at least twice the span.
    return tick;
}

// Saturates a 64-bit result so that the narrowing cast after it cannot wrap to the other sign.
std::int64_t ClampToInt(std::int64_t value) { return std::clamp<std::int64_t>(value, INT_MIN, INT_MAX); }

}  // namespace trend_detail

// The bottom height goes to the days alone; the model keeps the other three. Layout later sets the
// top and bottom margins of the displayed days back to 0 and takes left and right from the model
// again.
void TrendChartModel::SetDrawingMargins(int titleHeight, int bottomHeight, int leftMargin, int rightMargin)
{
    this->titleHeight = titleHeight;
    this->leftMargin = leftMargin;
    this->rightMargin = rightMargin;
    for (auto& [date, day] : days) {
        day->marginTop = titleHeight;
        day->marginBottom = bottomHeight;
        day->marginLeft = leftMargin;
        day->marginRight = rightMargin;
    }
}

// Splits the price pane's width evenly by integer division: 1000 px for 3 days gives 333 each and
// leaves 1 px unused at the right. TrendPanes.cpp derives its column width from the same division,
// so the two must stay in step.
void TrendChartModel::LayOutColumns()
{
    // Before the first contract and after ClearDays there are no columns, only scales.
    if (displayedDates.empty()) return;
    // A pane whose right lies before its left counts as 0 wide instead of wrapping to a huge
    // unsigned width.
    const unsigned paneWidth = static_cast<unsigned>(std::max<long>(pricePane.right - pricePane.left, 0));
    const int width = static_cast<int>(paneWidth / displayedDates.size());
    for (const VirDate& date : displayedDates) {
        TrendDay* day = FindDay(date);
        // A date without a loaded day still counted in the division above, so its column stays
        // empty and the others keep their places.
        if (!day) continue;
        // Each day draws in its own coordinates: left and top 0.
        day->priceRect = RECT { 0, 0, width, pricePane.bottom - pricePane.top };
        day->volumeRect = RECT { 0, 0, width, volumePane.bottom - volumePane.top };
        day->marginTop = day->marginBottom = 0;
        day->marginLeft = leftMargin;
        day->marginRight = rightMargin;
    }
}

void TrendChartModel::Layout()
{
    LayOutColumns();
    ComputePriceScale();
    ComputeVolumeScale();
    const bool scaled = scaleMin != INT_MAX && scaleMax != INT_MIN;
    // The larger half decides, so both ends fit around the middle line: min 90, centre 110, max
    // 120 gives 20, and a pane 200 px high gets 100 / 20 = 5 px per unit. The 64-bit subtraction
    // cannot overflow at the int limits.
    const std::int64_t halfRange = scaled ? std::max<std::int64_t>(static_cast<std::int64_t>(scaleMax) - scaleCentre,
                                                                   static_cast<std::int64_t>(scaleCentre) - scaleMin)
                                          : 0;
    // A scale that spans nothing puts every point on the middle line.
    m_pixelsPerPrice = halfRange > 0 ? (pricePane.bottom - pricePane.top) * 0.5 / static_cast<double>(halfRange) : 0.0;
    for (const VirDate& date : displayedDates)
        if (TrendDay* day = FindDay(date)) day->ComputeScreenPoints(m_pixelsPerPrice, relativeOverlay != 0);
}

// Gathers the highest and lowest price, widens them to whole grid steps, picks a centre by where
// the reference price lies, then stores the result and passes it to the displayed days. An early
// return leaves the old scale in place, in the model and in the days.
void TrendChartModel::ComputePriceScale()
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || pricePane.right - pricePane.left < 1 || pricePane.bottom - pricePane.top < 1) return;
    const auto item = quotes->GetItemData(stock);
    if (!item) return;
    const std::int64_t rate = item->PriceRate;
    const int decimals = item->Deci < 1 ? 0 : item->Deci;
    const double movement = item->PriceMovement;
    const int oldCentre = scaleCentre, oldMin = scaleMin, oldMax = scaleMax;

    // Inverted limits let the first real price replace both. Still inverted after the loops, they
    // mean that there was no data.
    int high = INT_MIN, low = INT_MAX;
    const bool averages = HasAveragePriceLine(stock);
    // Runs over the loaded days, not just the displayed ones, so the days share one scale.
    for (const auto& [date, day] : days) {
        day->GetPriceRange(high, low, relativeOverlay != 0);
        if (averages) {
            high = std::max(high, day->highestAverage);
            low = std::min(low, day->lowestAverage);
        }
    }
    double overlayHigh = 0, overlayLow = 0;
    if (owner && owner->GetMainOverlayRange(overlayHigh, overlayLow)) {
        // The overlay range comes in real prices and needs the rate to match the stored ints.
        high = std::max(high, trend_detail::TruncateInt(overlayHigh * rate));
        low = std::min(low, trend_detail::TruncateInt(overlayLow * rate));
    }

    const int ref = GetTodayRefPrice();
    // 0 and the least int both mean the day has no reference price.
    const bool hasRef = ref != 0 && ref != INT_MIN;
    if ((high == INT_MIN || low == INT_MAX) && hasRef) {
        // Ten percent either side of the reference: 5000 gives 4500 to 5500.
        low = trend_detail::TruncateInt(ref * 0.9);
        high = trend_detail::TruncateInt(ref * 1.1);
    }
    // Without data and reference the old scale stays.
    if (high == INT_MIN || low == INT_MAX) return;

    std::int64_t hi = high, lo = low, centre = 0;
    const std::int64_t r = ref;
    if (hi == lo && ((hasRef && days.size() == 1) || hi == r)) {
        std::int64_t divisor = 1;
        for (int i = 0; i < decimals; ++i) divisor *= 10;
        const std::int64_t unit = rate / divisor;
        // Opens a flat range by five units of the last shown decimal. Rate 10000 with 2 decimals
        // makes the unit 100, so a flat 350000 equal to the reference becomes 349500 to 350500.
        // The min and max keep a price that lies further out inside the range.
        lo = std::min(lo, r - 5 * unit);
        hi = std::max(hi, r + 5 * unit);
    }
    const std::int64_t tick = trend_detail::TruncateInt(rate * movement);
    if (centredScale) {
        if (!hasRef) {
            centre = (lo + hi) / 2;
        } else {
            centre = r;
            // Data wholly on one side of the reference is mirrored to the other: reference 100
            // with 80 to 95 gives a high of 120.
            if (hi < r) hi = 2 * r - lo;
            if (lo > r) lo = 2 * r - hi;
        }
        // At least five ticks each way, so a quiet day is not stretched over the whole pane.
        const std::int64_t half = std::max({ centre - lo, hi - centre, static_cast<std::int64_t>(trend_detail::TruncateInt(rate * movement * 5)) });
        lo = centre - half;
        hi = centre + half;
    } else if (!hasRef || (lo < r && r < hi)) {
        // With no reference, or one strictly inside the range, the centre is the middle. Low 100,
        // high 340, tick 10: centre 220, step 30, and the scale becomes 70 to 370.
        centre = (lo + hi) / 2;
        if (tick > 0) {
            const std::int64_t step = trend_detail::TrendScaleStep(tick, hi - lo);
            hi = std::max(hi, centre + 5 * step);
            lo = std::min(centre - 5 * step, hi);
        }
    } else if (r >= hi) {
        // The reference is at or above the data and acts as the upper edge. Reference 500, low
        // 440, tick 10: the centre drops from 470 to 450, the step is 10, and the scale runs from
        // 400 to 500.
        centre = (r + lo) / 2;
        hi = r;
        if (tick > 0) {
            centre = std::min(centre, r - 5 * tick);
            const std::int64_t step = trend_detail::TrendScaleStep(tick, r - lo);
            hi = std::max(centre + 5 * step, r);
            lo = std::min(lo, hi - 10 * step);
        }
    } else {
        // The mirror case: the reference is at or below the data and acts as the lower edge.
        centre = (r + hi) / 2;
        lo = r;
        if (tick > 0) {
            centre = std::max(centre, r + 5 * tick);
            const std::int64_t step = trend_detail::TrendScaleStep(tick, hi - r);
            lo = std::min(centre - 5 * step, r);
            hi = std::max(hi, lo + 10 * step);
        }
    }

    // For a single day dated as the market's current one, a scale that reaches a price limit gets
    // its centre back in the middle. High and low stay as they are; a limit of 0 rules the check
    // out.
    if (overlays.empty() && displayedDates.size() == 1 && !centredScale) {
        const auto market = quotes->GetMarketData(stock.MarketID);
        Veko::DynItemData quote;
        if (market && displayedDates.front() == market->MarketTime &&
            trend_detail::CopyQuoteBlock(*quotes, stock, quote) && quote.RiseLimit != 0 && quote.FallLimit != 0 &&
            (hi >= quote.RiseLimit || (lo > 0 && lo <= quote.FallLimit)))
            centre = (lo + hi) / 2;
    }

    scaleCentre = static_cast<int>(trend_detail::ClampToInt(centre));
    scaleMin = static_cast<int>(trend_detail::ClampToInt(lo));
    scaleMax = static_cast<int>(trend_detail::ClampToInt(hi));
    if (scaleCentre != oldCentre || scaleMin != oldMin || scaleMax != oldMax) layoutChanged = 1;
    // Reads the stored scale members, so it has to follow their assignment.
    ComputePriceGrid(ref);
    for (const VirDate& date : displayedDates)
        if (TrendDay* day = FindDay(date)) {
            day->scaleCentre = scaleCentre;
            day->scaleMin = scaleMin;
            day->scaleMax = scaleMax;
        }
}

void TrendChartModel::ComputePriceGrid(int refPrice)
{
    const int lines = priceLineCount;
    const int half = lines / 2;
    // Fewer than two lines leave the grid untouched; below, half is a divisor.
    if (half < 1) return;
    if (priceGrid.size() != static_cast<std::size_t>(lines)) priceGrid.assign(static_cast<std::size_t>(lines), TrendGridLine {});
    const int height = pricePane.bottom - pricePane.top;
    const int middleY = pricePane.top + height / 2;
    const bool hasRef = refPrice != 0 && refPrice != INT_MIN;
    for (int i = 0; i < lines; ++i) {
        TrendGridLine& line = priceGrid[i];
        line.x1 = pricePane.left;
        line.x2 = pricePane.right;
        int price = scaleCentre;
        // Above and below the centre have their own slope, because the centre need not be midway
        // between the limits.
        if (i < half)
            price = trend_detail::TruncateInt(scaleCentre + static_cast<float>(static_cast<std::int64_t>(scaleMax) - scaleCentre) * (half - i) / half);
        else if (i > half)
            price = trend_detail::TruncateInt(scaleCentre - static_cast<float>(static_cast<std::int64_t>(scaleCentre) - scaleMin) * (i - half) / half);
        line.value = price;
        line.y1 = line.y2 = i == half ? middleY : trend_detail::TruncateInt((height * 0.5 / half) * (i - half) + middleY);
        line.colorCode = price > refPrice ? 1 : price == refPrice ? 2 : 3;
        // The absolute value in the divisor keeps the sign right for negative references: -40
        // against -50 is +20 percent.
        line.percent = scaleCentre != 0 && hasRef
            ? static_cast<float>((static_cast<double>(price) - refPrice) * 100.0 / std::fabs(static_cast<double>(refPrice)))
            : 0.0f;
        line.visible = 1;
    }
}

// Finds the top volume and the open interest range over the loaded days, rounds the range to whole
// steps, fills the grid and hands the limits to the displayed days.
void TrendChartModel::ComputeVolumeScale()
{
    const int height = volumePane.bottom - volumePane.top;
    if (height < 1 || volumePane.right - volumePane.left < 1) return;
    const int lines = volumeLineCount;
    if (lines < 1) return;

    // Starting from the line count gives an empty chart at least one unit per line.
    unsigned volume = static_cast<unsigned>(lines);
    std::int64_t interestMax = INT64_MIN, interestMin = INT64_MAX;
    for (const auto& [date, day] : days) {
        volume = std::max(volume, day->highestVolume);
        if (day->count > 0 && day->lowestOpenInterest != UINT_MAX && day->highestOpenInterest > 0) {
            interestMax = std::max<std::int64_t>(interestMax, day->highestOpenInterest);
            interestMin = std::min<std::int64_t>(interestMin, day->lowestOpenInterest);
        }
    }
    if (interestMax == INT64_MIN) {
        interestMax = lines;
        interestMin = 0;
    }

    // Raised open interest uses just the upper lines: 8 lines give 5 steps.
    const std::int64_t steps = raisedOpenInterest ? lines / 2 + 1 : lines;
    std::int64_t span = interestMax - interestMin;
    if (span != 0) {
        // Rounds the span up to a multiple of the steps: 23 over 5 steps becomes 25, so the labels
        // are whole numbers.
        if (span % steps != 0) span += steps - span % steps;
        interestMax = interestMin + span;
    } else if (raisedOpenInterest) {
        interestMax = interestMin + steps;
    } else if (interestMin != 0) {
        // A flat, non-zero interest starts one below its value, which lifts its line off the
        // pane's bottom: 1000 with 8 steps gives 999 to 1007.
        interestMin -= 1;
        interestMax = interestMin + steps;
    } else {
        interestMin = 0;
        interestMax = steps;
    }
    span = interestMax - interestMin;

    const int newMax = static_cast<int>(trend_detail::ClampToInt(interestMax));
    const int newMin = static_cast<int>(trend_detail::ClampToInt(interestMin));
    if (static_cast<double>(volume) != static_cast<double>(volumeMax) || newMax != openInterestMax ||
        newMin != openInterestMin)
        layoutChanged = 1;
    volumeMax = volume;
    openInterestMax = newMax;
    openInterestMin = newMin;

    // The bars use the pane below the title band; a pane no taller than the band has none.
    const int barHeight = height - titleHeight;
    // The value at the pane's upper edge, chosen so that the highest bar ends under the title
    // band. Volume 1000, height 120, title 20: 1000 + 1000 / 100 * 20 = 1200.
    const double top = barHeight > 0 ? volume + static_cast<double>(volume) / barHeight * titleHeight : volume;

    if (volumeGrid.size() != static_cast<std::size_t>(lines)) volumeGrid.assign(static_cast<std::size_t>(lines), TrendGridLine {});
    for (int i = 0; i < lines; ++i) {
        TrendGridLine& line = volumeGrid[i];
        line.x1 = volumePane.left;
        line.x2 = volumePane.right;
        line.y1 = line.y2 = trend_detail::TruncateInt(static_cast<double>(i) * height / lines + volumePane.top);
        line.value = trend_detail::TruncateInt(top - i * top / lines);
        line.percent = 100.0f - (100.0f / lines) * i;
        // With fewer steps than lines, the line at i == steps carries the lowest value and those
        // below it get -1. With equal counts the lowest value belongs to the pane's bottom edge,
        // which has no line.
        const bool labelled = steps < lines ? i <= steps : i < steps;
        line.openInterest = labelled
            ? static_cast<int>(trend_detail::ClampToInt(
                  trend_detail::TruncateUnsigned(static_cast<double>(span) / steps * (steps - i)) + interestMin))
            : -1;
        line.visible = 1;
    }

    for (const VirDate& date : displayedDates)
        if (TrendDay* day = FindDay(date)) {
            day->volumeTop = trend_detail::TruncateUnsigned(top);
            day->openInterestMax = openInterestMax;
            day->openInterestMin = openInterestMin;
            day->raisedOpenInterest = raisedOpenInterest;
        }
}

// Gives out a pointer into the model's own vector, which a later resize invalidates. While the
// grid is empty the count is still returned but the caller's pointer stays untouched.
int TrendChartModel::GetPriceGrid(const TrendGridLine*& lines, bool mirrored)
{
    const int count = static_cast<int>(priceGrid.empty() ? priceLineCount : priceGrid.size());
    if (priceGrid.empty()) return count - 1;
    if (!mirrored) {
        lines = priceGrid.data();
        return count - 1;
    }
    if (mirroredGrid.size() != priceGrid.size()) mirroredGrid.resize(priceGrid.size());
    const int middleY = priceGrid[(count - 1) / 2].y1;
    for (int i = 0; i < count; ++i) {
        mirroredGrid[i] = priceGrid[i];
        mirroredGrid[i].y1 = 2 * middleY - priceGrid[i].y1;
        mirroredGrid[i].y2 = 2 * middleY - priceGrid[i].y2;
    }
    lines = mirroredGrid.data() + 1;
    return count - 1;
}

// The inverse of the price grid's placement, in prices multiplied by the rate; -1 when there is no
// scale. Max 120, centre 100, height 200: y 50 gives 20 / 100 * 50 + 100 = 110.
int TrendChartModel::PriceAtY(int y, bool mirrored) const
{
    if (scaleMax == INT_MIN || scaleMin == INT_MAX || pricePane.top == pricePane.bottom) return -1;
    const int middle = pricePane.top + (pricePane.bottom - pricePane.top) / 2;
    if (mirrored) y = 2 * middle - y;
    const double halfHeight = (pricePane.bottom - pricePane.top) * 0.5;
    if (y <= middle)
        return trend_detail::TruncateInt((static_cast<double>(scaleMax) - scaleCentre) / halfHeight * (middle - y) + scaleCentre);
    return trend_detail::TruncateInt(scaleCentre - (static_cast<double>(scaleCentre) - scaleMin) / halfHeight * (y - middle));
}

// Reads the volume from the distance to the pane's bottom; 0xFFFFFFFF means no reading. With
// volumeMax 1000, height 118 and a margin of 18 the top is 1180, so 59 px above the bottom reads
// 590.
unsigned TrendChartModel::VolumeAtY(int y) const
{
    const int margin = trend_detail::TruncateInt(18 * GetDpiScaleX());
    const int height = volumePane.bottom - volumePane.top;
    double top = 5.0;
    if (volumeMax >= 20) {
        // A pane no taller than the margin has no axis to read.
        if (height - margin <= 0) return 0xFFFFFFFFu;
        top = volumeMax + static_cast<double>(volumeMax) / (height - margin) * margin;
    }
    if (top <= 0 || height <= 0) return 0xFFFFFFFFu;
    return trend_detail::TruncateUnsigned(top / height * std::abs(volumePane.bottom - y));
}
