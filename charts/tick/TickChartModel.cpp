/*
 * Holds a series of ticks and turns them into pixel coordinates for a price chart with a volume
 * chart below it. SetTicks copies the records and derives averages, per-tick volumes and the price
 * step. Recalculate then lays out the areas, picks the visible window, finds the ranges and builds
 * both axes with their points. The coordinate, hit-test and selection methods read what it left
 * behind, so it has to run again after new ticks or a changed layout. Point arrays are indexed
 * like the ticks, but only the entries of the visible window are filled.
 */
#include "charts/tick/TickChartModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "charts/common/DrawHelpers.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/UnitConversion.h"
#include "sdk/util/DpiScale.h"

namespace {

// When set, the hook is given the byte size before a buffer is allocated and can refuse it by
// returning false.
TickBufferAllocationHook tickBufferAllocationHook = nullptr;

// Amounts at or below this are taken as missing.
constexpr double TickAmountEpsilon = 2.2e-16;
// Two grid lines closer than this leave no room for their labels.
constexpr int TickLabelSpacing = 18;
// 10^9 is the largest step an int holds.
constexpr int TickMaxStepExponent = 9;

// Saturates instead of casting blindly, which would be undefined outside the 32-bit range: NaN,
// zero and negative amounts give 0, too large ones the highest value.
std::uint32_t TickAmountAsUnsigned(double amount)
{
    if (!(amount > 0)) return 0;
    if (amount >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(amount);
}

int TickClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Toward zero, held within int; 0 for NaN.
inline int TickTruncateToInt(double value)
{
    // NaN fails all the comparisons and so reaches the final 0.
    if (value > -2147483648.0 && value < 2147483648.0) return static_cast<int>(value);
    if (value > 0) return std::numeric_limits<int>::max();
    return value < 0 ? std::numeric_limits<int>::min() : 0;
}

bool IsTickOpenInterestKind(int kind)
{
    switch (kind) {
    case 100: case 101: case 102: case 110: case 111: case 112: return true;
    default: return false;
    }
}

}  // namespace

void SetTickBufferAllocationHookForTesting(TickBufferAllocationHook hook) { tickBufferAllocationHook = hook; }

// Makes room for count records without keeping the old ones. A larger request replaces the array,
// so pointers into it must be taken again; on failure the old array and capacity stay.
template <class Record>
bool TickChartModel::Buffer<Record>::Reserve(std::size_t count)
{
    if (count <= capacity && array) return true;
    // Tested by division, because the product of count, 4 and the record size could wrap around.
    if (count > std::numeric_limits<std::size_t>::max() / 4 / sizeof(Record)) return false;
    // Reserving four times the request saves later allocations: after 1000 ticks, counts up to
    // 4000 fit without a new array.
    const std::size_t grown = count * 4;
    if (tickBufferAllocationHook && !tickBufferAllocationHook(grown * sizeof(Record))) return false;
    std::unique_ptr<Record[]> fresh(new (std::nothrow) Record[grown]);
    if (!fresh) return false;
    array = std::move(fresh);
    capacity = grown;
    return true;
}

template <class Record>
void TickChartModel::Buffer<Record>::Free()
{
    array.reset();
    capacity = 0;
}

TickChartModel::TickChartModel() = default;
TickChartModel::~TickChartModel() = default;

bool TickChartModel::HasOpenInterestKind() const { return IsTickOpenInterestKind(marketKind); }

// Loads the records of one instrument and prepares the point buffers. Empty input is a success
// that leaves no ticks; false means that the instrument was not found or memory ran out.
// firstAverage is the average price at records[0], from which the later averages are carried on.
bool TickChartModel::SetTicks(const Veko::TickRecord* records, int count, const Veko::STKPTR& stock,
                              double firstAverage)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    item = quotes ? quotes->GetItemData(stock) : nullptr;
    if (!item) return false;

    marketKind = quotes->GetGroup(item->MarketID, item->GroupID).Flag;
    priceDecimals = item->Deci;
    priceMagnification = item->PriceRate;
    int whole = 0;
    // The step is one unit of the last decimal, in raw prices. A PriceRate of 1000 with 2 decimals
    // gives whole = 3, exponent 1 and a step of 10; with 3 or more decimals the loop below does
    // not run and the step stays 1.
    for (int rate = priceMagnification; rate >= 10; rate /= 10) ++whole;
    const int exponent = std::min(whole - priceDecimals, TickMaxStepExponent);
    priceStep = 1;
    for (int i = 0; i < exponent; ++i) priceStep *= 10;

    // Setting tickCount to 0 also makes the next load with ticks prepare the point buffers anew.
    const auto reset = [this] {
        firstIndex = lastIndex = visibleCount = tickCount = 0;
        m_tickBuffer.Free();
        ticks = nullptr;
        selectedIndex = 0;
        return true;
    };
    if (!records || count < 1) return reset();

    const auto size = static_cast<std::size_t>(count);
    if (!m_tickBuffer.Reserve(size)) return false;
    ticks = m_tickBuffer.array.get();
    // One pass: the copy, the running average and the tick's own volume. The average's
    // numerator (average times cumulative volume) is carried along, so that no division
    // waits for the one before.
    static_cast<Veko::TickRecord&>(ticks[0]) = records[0];
    ticks[0].AveragePrice = firstAverage;
    // An average of 10 at volume 100 carries 1000. A next record at volume 150 and price 13 adds
    // 50 * 13, and 1650 / 150 gives an average of 11.
    double weighted = firstAverage * records[0].Volume;
    for (std::size_t i = 1; i < size; ++i) {
        TickPoint& tick = ticks[i];
        static_cast<Veko::TickRecord&>(tick) = records[i];
        const double volume = records[i].Volume;
        // Volume is cumulative in the records. The previous value must come from records, since
        // the one in ticks has already been replaced by the tick's own volume.
        const double own = volume - records[i - 1].Volume;
        weighted += own * records[i].Now;
        if (volume > 0) {
            tick.AveragePrice = weighted / volume;
        } else {
            // Before the first trade the cumulative volume is 0: the average stays where it was
            // instead of turning NaN for the rest of the day.
            tick.AveragePrice = ticks[i - 1].AveragePrice;
            weighted = tick.AveragePrice * volume;
        }
        tick.Volume = own > 0 ? std::trunc(own) : 0.0;
    }

    std::size_t kept = size;
    // A first record with a Serial of 0 or less stays as a tick, with its cumulative volume as its
    // own.
    if (ticks[0].Serial > 0) {
        // The first record only served as the base of the differences.
        std::memmove(static_cast<void*>(ticks), ticks + 1, (size - 1) * sizeof(TickPoint));
        --kept;
    }
    if (kept == 0) return reset();

    const int newCount = static_cast<int>(kept);
    // With an unchanged count the point buffers still fit, and the written range still names the
    // entries that Recalculate has to clear.
    if (newCount != tickCount) {
        bool allocated = true;
        for (Buffer<ChartPoint>* buffer : { &m_priceBuffer, &m_averageBuffer, &m_volumeBuffer, &m_openInterestBuffer }) {
            if (!buffer->Reserve(kept)) {
                allocated = false;
                break;
            }
            std::fill_n(buffer->array.get(), kept, ChartPoint {});
        }
        m_writtenBegin = m_writtenEnd = 0;
        // A buffer that did grow before another failed has moved: the pointers follow it.
        pricePoints = m_priceBuffer.array.get();
        averagePoints = m_averageBuffer.array.get();
        volumePoints = m_volumeBuffer.array.get();
        openInterestPoints = m_openInterestBuffer.array.get();
        if (!allocated) {
            ::MessageBoxW(HWND(), L"内存不足，图形无法显示。", L"错误", MB_ICONERROR | MB_TOPMOST);
            return false;
        }
    }
    tickCount = newCount;
    return true;
}

// Stores the time of the first visible tick, by which ChooseWindow finds the place again even if
// the indices have shifted. An index outside the ticks leaves the stored time alone.
bool TickChartModel::RememberFirstVisible(bool clear)
{
    if (clear)
        rememberedTime = Veko::Utility::VirDate();
    else if (ticks && firstIndex >= 0 && firstIndex < tickCount)
        rememberedTime = ticks[firstIndex].DateTime;
    return true;
}

// The visible window is the half-open range from VisibleBegin to VisibleEnd. Without ticks the end
// is 0, so loops over the window do nothing.
int TickChartModel::VisibleBegin() const { return std::max(firstIndex, 0); }

int TickChartModel::VisibleEnd() const { return ticks ? std::min(lastIndex + 1, tickCount) : 0; }

// A spacing below 1 puts several ticks on one pixel: at 0.5 the offsets 0 and 1 both truncate to
// 0. This is why SelectNext and SelectPrevious compare x and not just the index.
int TickChartModel::PointX(int index) const
{
    return TickTruncateToInt((index - firstIndex) * static_cast<double>(tickSpacing)) + leftMargin + priceArea.left + 1;
}

// Rebuilds what is derived from the ticks. The order matters: Layout gives the width that sets
// capacity, capacity bounds the window, the window sets the ranges, and the volume axis needs the
// line count of the price axis. An area no higher than topMargin + 1 gets no axis.
bool TickChartModel::Recalculate(const Veko::STKPTR& stock, bool allowUnitConversion, bool followLatest, UINT key,
                                 double share)
{
    std::fill(std::begin(priceGrid), std::end(priceGrid), TickGridLine {});
    // BuildPriceAxis sets this pointer to null when nothing was traded, so it is taken from the
    // buffer again.
    averagePoints = m_averageBuffer.array.get();
    // Only the points of the last calculation can be other than zero.
    const int dirtyEnd = std::min(m_writtenEnd, tickCount);
    if (ticks && m_writtenBegin < dirtyEnd) {
        for (ChartPoint* points : { pricePoints, averagePoints, volumePoints, openInterestPoints })
            if (points) std::fill(points + m_writtenBegin, points + dirtyEnd, ChartPoint {});
    }
    m_writtenBegin = m_writtenEnd = 0;
    priceMax = priceMin = 0;
    maxVolume = 0;
    openInterestMax = openInterestMin = 0;
    priceLineCount = visibleCount = volumeLineCount = 0;
    referenceLine = {};
    layoutShare = share;

    Layout();
    const double spacing = tickSpacing;
    const int width = priceArea.right - rightMargin - leftMargin - priceArea.left;
    // A negative room would put the window past the last tick.
    capacity = spacing == 0 || !std::isfinite(spacing) ? 50 : std::max(0, TickTruncateToInt(width / spacing));
    ChooseWindow(followLatest, key);
    // BuildPriceAxis divides by priceStep. A step below 1 therefore ends the calculation with
    // areas and window set, but without axes.
    if (priceStep < 1) return false;

    TakePriceRange();
    const int begin = VisibleBegin();
    const int end = VisibleEnd();
    // A missing amount (or a NaN one) takes the next tick's: the open interest did not change.
    for (int i = tickCount - 2; i >= begin && ticks; --i)
        if (!(ticks[i].Amount > TickAmountEpsilon)) ticks[i].Amount = ticks[i + 1].Amount;
    // The fill above runs backwards, so a run of gaps takes the first real amount after it: 0, 0,
    // 500 becomes 500, 500, 500. It starts at the end of the ticks and so also uses those right of
    // the window. A gap in the last tick stays.
    if (begin < end) {
        std::uint32_t low = std::numeric_limits<std::uint32_t>::max(), high = 0;
        for (int i = begin; i < end; ++i) {
            const std::uint32_t amount = TickAmountAsUnsigned(ticks[i].Amount);
            low = std::min(low, amount);
            high = std::max(high, amount);
            if (ticks[i].Volume > maxVolume) maxVolume = ticks[i].Volume;
        }
        openInterestMin = TickClampToInt(low);
        openInterestMax = TickClampToInt(high);
    }

    // The next call clears just this range, so it must cover whatever the axis builders write;
    // both loop over this same window.
    m_writtenBegin = begin;
    m_writtenEnd = end;
    if (topMargin + 1 < priceArea.bottom - priceArea.top) BuildPriceAxis(stock, allowUnitConversion);
    if (topMargin + 1 < volumeArea.bottom - volumeArea.top) BuildVolumeAxis();
    return true;
}

void TickChartModel::Layout()
{
    const RECT& r = chartRect;
    const int bottom = TickTruncateToInt((r.bottom - r.top - bottomMargin) * layoutShare + (r.top + 1));
    priceArea = { r.left, r.top + 1, r.right, bottom };
    volumeArea = { r.left, priceArea.bottom, r.right, r.bottom - bottomMargin };
    titlePos = { r.left + 2, r.top };
    priceTitlePos = { ScaleByDpi(18) + leftMargin + priceArea.left + 3, priceArea.top };
    if (volumeArea.bottom - volumeArea.top < topMargin)
        volumeTitlePos = { -1, -1 };
    else
        volumeTitlePos = { leftMargin + 3 + volumeArea.left, volumeArea.top };
    priceBottomMark = priceArea.bottom;
    if (priceShare > 0.9f) {
        priceArea.bottom = r.bottom - bottomMargin;
        priceBottomMark = -10;
    }
    topLine = { priceArea.left, priceArea.top, priceArea.right, priceArea.top };
}

// Sets firstIndex and lastIndex, either at the newest ticks or at the time kept by
// RememberFirstVisible. If no tick has that time, the old firstIndex stays, clamped to the ticks.
void TickChartModel::ChooseWindow(bool followLatest, UINT key)
{
    const int n = tickCount;
    if (n <= 0 || !ticks) return;
    if (followLatest) {
        lastIndex = n - 1;
        // A tenth of the width stays free on the right: capacity 100 and 500 ticks give a window
        // from 409 to 499.
        const double shown = 0.9 * capacity;
        firstIndex = n <= shown ? 0 : TickTruncateToInt((n - 1) - shown);
        return;
    }
    const Veko::Utility::VirDate& at = rememberedTime;
    for (int i = 0; i < n; ++i) {
        const Veko::Utility::VirDate& time = ticks[i].DateTime;
        // The date is not compared. Several ticks can share a second: the last of them wins, or
        // the first when the left key was pressed.
        if (time.Hour != at.Hour || time.Minute != at.Minute || time.Second != at.Second) continue;
        firstIndex = i;
        if (key == static_cast<UINT>(VK_LEFT)) break;
    }
    // A window kept from a longer day would start past the last tick and show nothing.
    firstIndex = std::clamp(firstIndex, 0, n - 1);
    // Summed in 64 bits, since a tiny spacing can drive capacity up to the largest int.
    const std::int64_t last = static_cast<std::int64_t>(firstIndex) + capacity;
    lastIndex = n <= capacity || last >= n ? n - 1 : static_cast<int>(last);
}

// Takes the range of the visible prices in raw units. If the average line is shown, the range is
// widened to hold it, with about one price step to spare.
void TickChartModel::TakePriceRange()
{
    const int begin = VisibleBegin();
    const int end = VisibleEnd();
    if (begin >= end) return;
    priceMin = priceMax = ticks[begin].Now;
    for (int i = begin; i < end; ++i) {
        priceMin = std::min(priceMin, ticks[i].Now);
        priceMax = std::max(priceMax, ticks[i].Now);
    }
    if (!settings.showAverageLine) return;
    // With a single tick the opposite limit moves too, or the price would lie on the edge: price
    // 1000, average 990.5 and step 10 give 980 to 1010.
    const bool single = end - begin == 1;
    for (int i = begin; i < end; ++i) {
        const double average = ticks[i].AveragePrice;
        if (average < priceMin) {
            priceMin = TickTruncateToInt(average - priceStep);
            if (single && ticks[i].Now == priceMax) priceMax += priceStep;
        } else if (average > priceMax) {
            priceMax = TickTruncateToInt(average + priceStep);
            if (single && ticks[i].Now == priceMin) priceMin -= priceStep;
        }
    }
}

// Falls back to method 1 when the chosen change method yields 0. A final 0 means that there is no
// reference, and BuildPriceAxis then picks one itself.
int TickChartModel::ReferencePrice(const Veko::STKPTR& stock) const
{
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!advance) return 0;
    int ref = advance->GetRefPriceByKind(stock, settings.changeMethod);
    if (ref == 0 && settings.changeMethod != 1) ref = advance->GetRefPriceByKind(stock, 1);
    return ref;
}

// Gives the factor applied to raw prices for display. It is 1, which changes nothing, when
// conversion is off, does not apply to the market or yields no usable rate.
double TickChartModel::ConversionFactor(const Veko::STKPTR& stock, bool allowUnitConversion) const
{
    if (!allowUnitConversion || !item || (marketKind != 130 && marketKind != 131)) return 1.0;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return 1.0;
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = L"ProductInfo";
    const std::wstring product = GetField2004Text(quotes->GetExtData(key, true));
    // Of the four results only rate is used; the call needs the others as well.
    double rate = 1.0;
    int decimals = 1;
    std::wstring localUnit, foreignUnit;
    ConvertQuoteUnit(product.c_str(), rate, decimals, localUnit, foreignUnit);
    // The tables come from outside: a factor that is no positive number would divide the
    // percent labels by zero.
    return std::isfinite(rate) && rate > 0 ? rate : 1.0;
}

// Chooses limits around the visible prices, fills priceGrid from top to bottom, places the
// reference line and computes the price and average points. The limits hi and lo are counted in
// whole price steps, with k intervals between them.
void TickChartModel::BuildPriceAxis(const Veko::STKPTR& stock, bool allowUnitConversion)
{
    std::int64_t ref = ReferencePrice(stock);
    // Without a reference the middle of the range serves as one. If a limit is 0 the range is
    // replaced as well: it runs from 1 to twice priceMagnification, which becomes the reference.
    if (ref <= 0) {
        if (priceMax == 0 || priceMin == 0) {
            ref = priceMagnification;
            priceMax = TickClampToInt(2 * ref);
            priceMin = 1;
        } else {
            ref = (static_cast<std::int64_t>(priceMax) + priceMin) / 2;
        }
    }

    visibleCount = std::min(lastIndex - firstIndex + 1, tickCount);
    const int h = std::max(0, priceArea.bottom - priceArea.top - topMargin);
    // Two lines per full 60 pixels plus one: a height of 300 gives 11, anything below 120 gives 3.
    int lines = std::max(2, (h / 60) * 2) + 1;

    const std::int64_t s = priceStep;
    if (priceMax == 0 && priceMin == 0) priceMax = priceMin = TickClampToInt(ref);
    const std::int64_t firstHi = priceMax / s;
    std::int64_t hi = firstHi;
    std::int64_t lo = priceMin / s;
    if (hi <= lo) hi = lo + 1;
    const std::int64_t range = hi - lo;
    // Thins the lines until there are fewer than 1.2 per step: 11 lines over 5 steps shrink to 9,
    // 7 and then 5.
    for (int i = 0; i < 21 && lines >= 1.2 * range; ++i) lines = static_cast<int>(lines / 1.2f);
    // A range a little short of the line count is widened on both sides. The second statement
    // already uses the raised hi: limits 110 and 100 with 11 lines become 116 and 97.
    if (range < lines) {
        hi = hi + lines - range / 2;
        lo = lo + (hi - lo) / 2 - lines;
    }

    // From here on lines counts intervals. A range that is too small but has at least 4 steps gets
    // one interval per step. A smaller one is widened, with the odd step going below: 1 step and 8
    // intervals add 3 above and 4 below.
    lines = std::clamp(lines, 8, 10);
    std::int64_t k = lines;
    if (hi - lo < lines) {
        if (hi - lo >= 4) {
            k = hi - lo;
        } else {
            const std::int64_t d = lines - (hi - lo);
            hi += d / 2;
            lo -= d % 2 == 0 ? d / 2 : 1 + d / 2;
        }
    }
    // The range must be a multiple of k so that the lines fall on whole steps. For 116 and 97 with
    // k = 10 the remainder is 9: hi drops to 107, below the highest price at 110, and is raised to
    // 117. That makes 10 intervals of 2 steps.
    std::int64_t rem = (hi - lo) % k;
    if (rem < k / 2 && k > 8) {
        k = 8;
        rem = (hi - lo) % 8;
    }
    if (rem != 0) {
        hi -= rem;
        if (hi < firstHi) hi += k;
    }
    priceMax = TickClampToInt(s * hi);
    priceMin = TickClampToInt(s * lo);
    priceLineCount = static_cast<int>(k) + 1;

    const double m = m_factor = ConversionFactor(stock, allowUnitConversion);
    // Grid values and points are in display units, raw price times m over s. The reference is
    // converted likewise so that they can be compared: 1000 with m = 1 and s = 10 becomes 100.
    const float refv = static_cast<float>(ref * m / s);
    for (int i = 0; i <= k; ++i) {
        TickGridLine& line = priceGrid[i];
        line.x1 = priceArea.left + leftMargin;
        line.x2 = priceArea.right - rightMargin;
        line.y1 = line.y2 = static_cast<int>(static_cast<std::int64_t>(i) * h / k) + priceArea.top + topMargin;
        line.value = static_cast<float>((priceMax - (static_cast<double>(priceMax) - priceMin) * i / k) * m / s);
        line.kind = line.value < refv ? 3 : 1;
        // Factor and step cancel out, which leaves the distance from the reference in percent: a
        // line at 117 against 100 gives 17.
        line.percent = ref == 0 ? 0.0f : static_cast<float>((line.value - refv) * 100.0 * s / (ref * m));
        line.showLabels = 1;
    }
    // The lines are equally spaced up to rounding, so the first gap decides for the whole grid.
    if (priceGrid[1].y1 - priceGrid[0].y1 < TickLabelSpacing)
        for (int i = 0; i <= k; ++i) priceGrid[i].showLabels = 0;

    // Interpolates the row of the reference within its interval, measured upwards from the lower
    // line. A reference outside the grid leaves referenceLine empty, as Recalculate set it.
    for (int i = 0; i < k; ++i) {
        const TickGridLine& upper = priceGrid[i];
        const TickGridLine& lower = priceGrid[i + 1];
        if (!(upper.value >= refv && refv >= lower.value)) continue;
        const int off = upper.value == lower.value
                            ? 0
                            : TickTruncateToInt((lower.y1 - upper.y1) * static_cast<double>(refv - lower.value) /
                                                (upper.value - lower.value));
        referenceLine = { upper.x1, lower.y1 - off, upper.x2, lower.y1 - off };
        break;
    }

    // Looks at all ticks, not just the visible ones, so scrolling does not switch the average line
    // on or off.
    bool traded = false;
    for (int i = 0; i < tickCount && !traded; ++i) traded = ticks[i].Volume >= 0.001;
    const int step = priceStep;
    for (int i = VisibleBegin(); i < VisibleEnd(); ++i) {
        const int x = PointX(i);
        const float price = static_cast<float>(ticks[i].Now * m / s);
        pricePoints[i] = { x, PriceToY(price, m, step), price, 0 };
        const float average = static_cast<float>(ticks[i].AveragePrice * m / s);
        averagePoints[i] = { x, PriceToY(average, m, step), average, 0 };
    }
    if (!traded) averagePoints = nullptr;
}

// Builds the volume grid with about the line spacing of the price grid, then the volume points
// and, for the open interest kinds, those points too. It takes priceLineCount from BuildPriceAxis
// and does nothing while that is 0.
void TickChartModel::BuildVolumeAxis()
{
    const int H = volumeArea.bottom - volumeArea.top;
    if (H <= 0 || priceLineCount == 0) return;

    const int interval = (priceArea.bottom - priceArea.top) / priceLineCount;
    // A price area lower than its line count has no interval to match: the smallest grid.
    const int n = interval == 0 ? 2 : std::clamp(H / interval, 2, 60);
    volumeLineCount = n + 1;

    // Room for the title above the highest bar, gained by raising the maximum: 900 in an area of
    // 200 pixels with t = 20 grows by 100.
    const int t = ScaleY(18);
    if (maxVolume < 1e-8) maxVolume = 1.0;
    // An area no higher than the title has no room above it: one more volume unit.
    const double g = H > t ? maxVolume * t / (H - t) : 0.0;
    maxVolume += g >= 1 ? g : 1.0;

    // Open interest gets the same room, within the upper half if it is raised. Its minimum need
    // not be 0, so the new maximum is solved for: 100 to 400 with b = 0.25 gives 500, which puts
    // 400 at three quarters of the height.
    const double v = settings.raiseOpenInterest ? H / 2.0 : H;
    const double b = t / v;
    if (b < 1) {
        const int raised = TickTruncateToInt((openInterestMax - b * openInterestMin) / (1 - b));
        openInterestMax = raised == 0 ? 1 : raised;
    }

    if (maxVolume < n) maxVolume = n;
    // 9e15 lies below 2^53, so the double still holds whole numbers exactly and the cast stays in
    // range.
    const double whole = std::trunc(std::min(maxVolume, 9e15));
    const auto wholeVolume = static_cast<std::int64_t>(whole);
    // Rounded up to a multiple of n for whole steps: 1005 with n = 4 becomes 1008, in steps of
    // 252.
    maxVolume = static_cast<double>(wholeVolume % n == 0 ? wholeVolume : wholeVolume + n - wholeVolume % n);
    const double step = maxVolume / n;

    const std::int64_t half = n / 2;
    std::int64_t oiMax = openInterestMax;
    const std::int64_t oiMin = openInterestMin;
    if (oiMax - oiMin < half) oiMax = half < oiMax ? 2 * oiMax - half + 1 : half - 1;
    // n is at least 2, so half is not 0. A range of 100 to 500 with half = 3 has 1 to spare, and
    // the maximum becomes 502.
    const std::int64_t spare = (oiMax - oiMin) % half;
    if (spare != 0) oiMax += half - spare;
    openInterestMax = TickClampToInt(oiMax);

    const bool withOpenInterest = HasOpenInterestKind();
    // Line j carries the minimum of the open interest: the middle line if the curve is raised,
    // else the bottom one. Lines below j keep the secondValue they start with.
    const int j = settings.raiseOpenInterest ? (n + 1) / 2 : n;
    for (int i = 0; i <= n; ++i) {
        TickGridLine line;
        line.x1 = i == n ? volumeArea.left : leftMargin + volumeArea.left;
        line.x2 = i == n ? volumeArea.right : volumeArea.right - rightMargin;
        line.y1 = line.y2 = static_cast<int>(static_cast<std::int64_t>(i) * H / n) + volumeArea.top;
        line.percent = 100.0f - (100.0f / n) * i;
        line.value = maxVolume == 0 ? line.percent : static_cast<float>(maxVolume - i * step);
        if (withOpenInterest && i <= j)
            line.secondValue = TickClampToInt((static_cast<std::int64_t>(openInterestMax) - openInterestMin) * (j - i) / j +
                                              openInterestMin);
        line.showLabels = 1;
        volumeGrid[i] = line;
    }
    if (volumeGrid[1].y1 - volumeGrid[0].y1 < TickLabelSpacing)
        for (int i = 0; i <= n; ++i) volumeGrid[i].showLabels = 0;

    // Two pixels stay free above a bar of full height.
    const double scale = H - 2 > 0 ? (H - 2) / maxVolume : 0.0;
    for (int i = VisibleBegin(); i < VisibleEnd(); ++i) {
        const int x = PointX(i);
        volumePoints[i] = { x, volumeArea.bottom - TickTruncateToInt(scale * ticks[i].Volume),
                            static_cast<float>(ticks[i].Now), ticks[i].TradeDirect };
        if (!withOpenInterest) continue;
        const int y = openInterestMax == openInterestMin ? volumeArea.bottom
                                                         : OpenInterestToY(TickAmountAsUnsigned(ticks[i].Amount));
        openInterestPoints[i] = { x, y, static_cast<float>(ticks[i].Amount), 0 };
    }
}

// Maps a price in display units to its row by interpolating between grid lines. Prices at or
// beyond the limits are held just inside the outer lines; -2 means that there is no grid. factor
// and step must be those the grid was built with.
int TickChartModel::PriceToY(float value, double factor, int step) const
{
    if (priceLineCount < 1) return -2;
    const int last = priceLineCount - 2;
    const int lastY = priceGrid[priceLineCount - 1].y1 - 2;
    if (last < 0) return lastY;
    const double s = step == 0 ? 1 : step;
    if (value >= priceMax * factor / s - TickAmountEpsilon) return priceGrid[0].y1 + 1;
    if (value <= priceMin * factor / s + TickAmountEpsilon) return lastY;
    // The lines are equally spaced: the search starts an interval before the one the spacing
    // points at, and finds the same first interval a walk from the top would.
    int start = 0;
    const double spacing = static_cast<double>(priceGrid[0].value) - priceGrid[1].value;
    if (spacing > 1e-3) start = std::clamp(TickTruncateToInt((priceGrid[0].value - value) / spacing) - 1, 0, last);
    for (int i = start; i <= last; ++i) {
        const TickGridLine& upper = priceGrid[i];
        const TickGridLine& lower = priceGrid[i + 1];
        if (!(value >= lower.value - 1.2e-7 && value <= upper.value + 1.2e-7)) continue;
        const int whole = lower.y1 - upper.y1;
        // With lines at rows 100 and 120 and values 12 and 10, a price of 11 gives off = 10 and
        // row 109.
        int off = upper.value == lower.value
                      ? 0
                      : TickTruncateToInt((value - lower.value) * static_cast<double>(whole) / (upper.value - lower.value));
        if (off == 0 && i == last) off = 2;
        // A price on the top line thus ends one row below it, just as the early return for the
        // maximum does.
        if (off == whole && i == 0) off -= 2;
        return lower.y1 - off - 1;
    }
    return lastY;
}

// Maps open interest to its row through the secondValue of the volume lines. A value that fits no
// interval goes to the bottom line.
int TickChartModel::OpenInterestToY(std::uint32_t value) const
{
    if (volumeLineCount < 1) return 0;
    for (int i = 0; i + 1 < volumeLineCount; ++i) {
        const auto upper = static_cast<std::uint32_t>(volumeGrid[i].secondValue);
        const auto lower = static_cast<std::uint32_t>(volumeGrid[i + 1].secondValue);
        if (!(upper >= value && value >= lower)) continue;
        const std::uint64_t whole = static_cast<std::uint32_t>(volumeGrid[i + 1].y1 - volumeGrid[i].y1);
        // The product can exceed 32 bits, so it is formed in 64.
        std::uint64_t off = upper == lower ? 0 : std::uint64_t(value - lower) * whole / (upper - lower);
        if (off == whole && i == 0) off -= 1;
        return volumeGrid[i + 1].y1 - static_cast<int>(off);
    }
    return volumeGrid[volumeLineCount - 1].y1;
}

// Gives the display price at a row, or -1 outside the grid. With useSelection the row is ignored
// and the selected tick decides, with 0 if there is none.
float TickChartModel::YToValue(int y, bool useSelection) const
{
    if (useSelection)
        return ticks && selectedIndex >= 0 && selectedIndex < tickCount ? static_cast<float>(ticks[selectedIndex].Now)
                                                                         : 0.0f;
    for (int i = 0; i + 1 < priceLineCount; ++i) {
        const TickGridLine& upper = priceGrid[i];
        const TickGridLine& lower = priceGrid[i + 1];
        // An interval owns its lower row and only the first one its upper row too, so no row
        // belongs to two intervals.
        if (!((upper.y1 < y && y <= lower.y1) || (i == 0 && y == upper.y1))) continue;
        const int height = lower.y1 - upper.y1;
        if (height == 0) return lower.value;
        const double span = std::trunc(static_cast<double>(upper.value) - lower.value);
        // Rounds to whole units above the lower line: with values 117 and 115 over 40 pixels, a
        // row 10 above the lower line gives c = 1 and a result of 116.
        const double c = std::trunc(span * (lower.y1 - y) / height + 0.5);
        return static_cast<float>(lower.value + c);
    }
    return -1.0f;
}

// Gives the volume at a row, rounded down between the lines, or -1 outside the grid. A row shared
// by two intervals is answered by the upper one.
std::int64_t TickChartModel::VolumeYToValue(int y) const
{
    for (int i = 0; i + 1 < volumeLineCount; ++i) {
        const TickGridLine& upper = volumeGrid[i];
        const TickGridLine& lower = volumeGrid[i + 1];
        if (!(upper.y1 <= y && y <= lower.y1)) continue;
        const std::int64_t height = lower.y1 - upper.y1;
        const auto span = static_cast<std::int64_t>(TickAmountAsUnsigned(std::trunc(upper.value - lower.value)));
        const std::int64_t added = height == 0 ? 0 : (lower.y1 - y) * span / height;
        return static_cast<std::int64_t>(TickAmountAsUnsigned(lower.value)) + added;
    }
    return -1;
}

// Selects the tick at x, or the next one to the right if x lies between two points. Of several
// ticks on one pixel the first is taken. Left or right of the points the result is null and the
// old selection stays.
const TickPoint* TickChartModel::HitTestX(int x)
{
    if (!ticks || !pricePoints) return nullptr;
    const int begin = VisibleBegin();
    const int end = VisibleEnd();
    for (int i = begin; i < end; ++i) {
        int hit = -1;
        if (pricePoints[i].x == x)
            hit = i;
        else if (i + 1 < end && pricePoints[i].x < x && x < pricePoints[i + 1].x)
            hit = i + 1;
        if (hit < 0) continue;
        selectedIndex = hit;
        cursorX = pricePoints[hit].x;
        return &ticks[hit];
    }
    return nullptr;
}

const TickPoint* TickChartModel::SelectLast(int& x, int& y)
{
    // Recalculate zeroes visibleCount and BuildPriceAxis sets it along with the points, so this
    // test also keeps points from being read before they are built.
    if (!ticks || visibleCount <= 0 || lastIndex < 0 || lastIndex >= tickCount) {
        x = cursorX;
        y = cursorY;
        return nullptr;
    }
    selectedIndex = lastIndex;
    x = cursorX = pricePoints[lastIndex].x;
    y = cursorY = pricePoints[lastIndex].y;
    return &ticks[lastIndex];
}

const TickPoint* TickChartModel::SelectNext(int& x, int& y)
{
    const int begin = VisibleBegin();
    const int last = VisibleEnd() - 1;
    if (!ticks || last < begin) {
        x = cursorX;
        y = cursorY;
        return nullptr;
    }
    // A selection outside the window is first brought to the nearest edge and then moved from
    // there.
    const int from = std::clamp(selectedIndex, begin, last);
    int to = from;
    // Skips ticks drawn on the same pixel, so that the cursor really moves. If all the remaining
    // ones share it, the walk ends at the last visible tick.
    while (to < last) {
        ++to;
        if (pricePoints[to].x != pricePoints[from].x) break;
    }
    selectedIndex = to;
    x = cursorX = pricePoints[to].x;
    y = cursorY = pricePoints[to].y;
    return &ticks[to];
}

// Goes to the nearest earlier tick with a smaller x, which is the last one on its pixel. A
// selection at or before the start of the window ends up at the first visible tick.
const TickPoint* TickChartModel::SelectPrevious(int& x, int& y)
{
    const int begin = VisibleBegin();
    const int last = VisibleEnd() - 1;
    if (!ticks || last < begin) {
        x = cursorX;
        y = cursorY;
        return nullptr;
    }
    int to = begin;
    if (selectedIndex > begin) {
        const int from = std::min(selectedIndex, last);
        to = from;
        // Ticks left of the window have no points: the walk stops at the first visible one.
        while (to > begin && pricePoints[to].x >= pricePoints[from].x) --to;
    }
    selectedIndex = to;
    x = cursorX = pricePoints[to].x;
    y = cursorY = pricePoints[to].y;
    return &ticks[to];
}

// Reads chartRect directly, whereas the price and volume rectangles below rest on Layout and are
// current only after Recalculate.
RECT TickChartModel::GetChartRect() const
{
    return { chartRect.left + leftMargin, chartRect.top + topMargin, chartRect.right - rightMargin,
             chartRect.bottom - bottomMargin };
}

RECT TickChartModel::GetPriceRect() const
{
    return { priceArea.left + leftMargin, priceArea.top + topMargin, priceArea.right - rightMargin, priceArea.bottom };
}

// The bottom needs no margin here, because Layout has already taken off bottomMargin.
RECT TickChartModel::GetVolumeRect() const
{
    return { volumeArea.left + leftMargin, volumeArea.top + topMargin, volumeArea.right - rightMargin,
             volumeArea.bottom };
}
