/*
 * Converts points between bar positions with prices, canvas coordinates, screen coordinates and
 * user points that hold a date and a price. SetRange stores the range of bars and values, and
 * RecalcScale derives from it the pixels per value unit that CanvasOf and PlainValue use in
 * opposite directions. The canvas is the middle step: Bar2Scs and Scs2Bar each chain a bar
 * conversion with the flip between canvas and screen. Conversions that need dates fetch the time
 * axis from m_lib on each call and leave part or all of the output point unchanged when it is
 * missing. The JSON readers at the end serve the Python getters.
 */
#include "charts/common/CoordTrans.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BarSearch.h"
#include "charts/layers/DataLib.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

using Veko::LineKit::gePoint;
using Veko::Utility::VirDate;

namespace {

auto CoordTransQuotes() { return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }

// An index from a double that may lie far outside any int: the value is clamped first.
int CoordTransIndex(double x)
{
    // NaN is the one value unequal to itself. The clamp would let it through and its cast to int
    // is undefined, so it becomes -1, which callers treat as no bar.
    if (!(x == x)) return -1;
    const double t = std::trunc(std::clamp(x, -2.0e9, 2.0e9));
    return static_cast<int>(t);
}

// The divisor that turns stored prices into displayed ones. It falls back to 1, so callers can
// divide without a test.
double CoordTransRate(const Veko::DataKey& key)
{
    if (const auto quotes = CoordTransQuotes())
        if (const auto item = quotes->GetItemData(key.Stock))
            if (item->PriceRate > 0) return item->PriceRate;
    return 1;
}

}  // namespace

void CoordTransBase::SetRange(int first, int count, double minimum, double maximum)
{
    // Done before the comparison, so a repeated call with a count of 0 also takes the early
    // return.
    if (count == 0) count = 1;
    if (first == m_firstBar && count == m_barCount && minimum == m_minimum && maximum == m_maximum) return;
    m_firstBar = first;
    m_barCount = count;
    m_minimum = minimum;
    m_maximum = maximum;
    RecalcScale();
}

void CoordTransBase::RecalcScale()
{
    // The log scale measures the span in decades: with a height of 200 and a range of 1 to 100 the
    // span is 2 and the scale 100, so the value 10 lies at canvas 100. The floor of 1e-7 below
    // keeps a flat range from dividing by zero.
    const double span = IsLog() ? std::fabs(std::log10(m_maximum) - std::log10(m_minimum)) : std::fabs(m_maximum - m_minimum);
    // A range that is not finite (a log scale over values of 0 or less) would give no scale.
    m_valueScale = std::isfinite(span) ? m_height / std::max(span, 1e-7) : 0;
}

void CCoordTrans::GetDimension(unsigned& width, unsigned& height)
{
    width = m_width;
    height = m_height;
}

// The canvas counts y upwards and the screen downwards, unless m_inverted is set. With a height of
// 200, canvas 40 is screen 160. The flip undoes itself, which is why Scs2Cvs can call this method.
void CCoordTrans::Cvs2Scs(const gePoint& in, gePoint& out)
{
    out.x = in.x;
    out.y = m_inverted ? in.y : m_height - in.y;
}

void CCoordTrans::Scs2Cvs(const gePoint& in, gePoint& out) { Cvs2Scs(in, out); }

// For a linear range of 10 to 20 on a height of 200 the scale is 20, so the value 12 gives 40.
// Values outside the range give results outside the canvas; nothing is clamped.
double CCoordTrans::CanvasOf(double value) const
{
    if (IsLog()) return (std::log10(value) - std::log10(m_minimum)) * m_valueScale;
    return (value - m_minimum) * m_valueScale;
}

double CCoordTrans::PlainValue(double canvasY) const
{
    // RecalcScale stores 0 when the range gives no finite span, and the divisions below need a
    // nonzero scale.
    if (m_valueScale == 0 || !std::isfinite(m_valueScale)) return m_minimum;
    if (IsLog()) return std::pow(10.0, std::log10(m_minimum) + canvasY / m_valueScale);
    return m_minimum + canvasY / m_valueScale;
}

void CCoordTrans::Bar2Cvs(const gePoint& in, gePoint& out)
{
    // The middle of the bar, cut to a whole pixel and moved by 3. With spacing 2, width 6 and
    // first bar 100, bar 102 gives 2 * 8 + 3 + 3 = 22.
    out.x = std::trunc((in.x - m_firstBar) * (m_spacing + m_barWidth) + m_barWidth / 2) + 3;
    out.y = CanvasOf(in.y);
}

int CCoordTrans::LastIndex(const std::vector<VirDate>& axis) const
{
    // The sum is made in 64 bits so that it can't overflow, and the size is cast to signed so that
    // an empty axis gives -1 or less. The result is inclusive and may be one past the counted
    // bars: first 100 and count 50 give 150 on a long axis, but 119 when the axis has 120 entries.
    const long long last = std::min<long long>(static_cast<long long>(m_firstBar) + m_barCount,
                                               static_cast<long long>(axis.size()) - 1);
    return static_cast<int>(last);
}

bool CCoordTrans::IsDayCycle() const
{
    const std::wstring& t = m_dataKey.DataType;
    return t == L"KLine_Day" || t == L"KLine_AnyDay" || t == L"KLine_Week" || t == L"KLine_Month" ||
           t == L"KLine_Season" || t == L"KLine_Year";
}

// In day cycles and longer ones only the date counts, so points whose times of day differ still
// meet the same bar. Other cycles compare the full bar time.
int CCoordTrans::Compare(const VirDate& a, const VirDate& b) const
{
    if (!IsDayCycle()) return CompareBarTime(a, b);
    if (a.Year != b.Year) return a.Year < b.Year ? -1 : 1;
    if (a.Month != b.Month) return a.Month < b.Month ? -1 : 1;
    if (a.Day != b.Day) return a.Day < b.Day ? -1 : 1;
    return 0;
}

// Gives the price at a canvas height. With anchorSnap on, it prefers the high, low, open or close
// of the bar when one is drawn within 15 pixels; otherwise it is the plain inverse of CanvasOf.
double CCoordTrans::ValueAt(int bar, double canvasY, const std::vector<VirDate>& axis)
{
    if (GetUIPropertyMgr()->settings.anchorSnap) {
        if (axis.empty() || bar < 0 || bar >= static_cast<int>(axis.size())) return 0;
        double candidates[4] = { 0, 0, 0, 0 };
        const auto quotes = CoordTransQuotes();
        for (const SubStockItem& item : m_items) {
            if (item.kind != 0 || !quotes || !m_lib) continue;
            const auto record = quotes->GetItemData(item.key.Stock);
            if (!record) continue;
            const Veko::KLineBar* bars = nullptr;
            const int count = m_lib->GetSeries(item.key.Stock, bars);
            // The bar is found by its time, because a position on the shared axis need not be the
            // same position in this instrument's series.
            const int at = count > 0 && bars ? FindBarByTime(axis[bar], bars, count) : -1;
            if (at < 0) continue;
            const double rate = record->PriceRate > 0 ? record->PriceRate : 1;
            // Each matching item overwrites the four candidates, so the last one in m_items
            // decides.
            candidates[0] = bars[at].High / rate;
            candidates[1] = bars[at].Low / rate;
            candidates[2] = bars[at].Open / rate;
            candidates[3] = bars[at].Close / rate;
        }
        double best = 0;
        // One more than the largest distance accepted, so a value of 15 or less after the loop
        // means that a candidate was taken. At distances 8 and 3 the second wins; on a tie the
        // earlier candidate stays.
        double nearest = 16;
        for (const double v : candidates) {
            // Passes over the unfilled zeros, and NaN too, since the test is negated.
            if (!(v > 1e-5)) continue;
            const double distance = std::fabs(std::trunc(CanvasOf(v)) - canvasY);
            if (distance <= 15 && distance < nearest) {
                nearest = distance;
                best = v;
            }
        }
        if (nearest <= 15) return best;
    }
    return PlainValue(canvasY);
}

// Finds the bar whose slot holds x, then the price at y. Without m_lib, or with an empty axis and
// x beyond the first slot, out is left as it was.
void CCoordTrans::Cvs2Bar(const gePoint& in, gePoint& out)
{
    if (!m_lib) return;
    std::vector<VirDate> axis;
    m_lib->GetTimeAxis(axis);
    const double x = std::trunc(in.x);
    // The left edge up to this width belongs to the first bar and needs no axis.
    if (m_spacing + m_barWidth / 2 >= x) {
        out.x = m_firstBar;
    } else {
        if (axis.empty()) return;
        const int last = LastIndex(axis);
        const int bars = last - m_firstBar - 1;
        if (bars < 0) {
            out.x = m_firstBar;
        } else {
            // The default for an x that no slot holds; the loop covers only the bars before last.
            out.x = last;
            const double step = m_spacing + m_barWidth;
            for (int i = 0; i <= bars; ++i) {
                // Slots are half open, so neighbours never share a pixel. With spacing 2 and width
                // 6, x = 22 falls in slot 2, from 18 up to but not including 26, which is bar 102
                // when the first is 100.
                if (std::trunc(i * step + m_spacing) <= x && x < std::trunc((i + 1) * step + m_spacing)) {
                    out.x = m_firstBar + i;
                    break;
                }
            }
        }
    }
    // Must come after out.x is settled, because snapping looks up the prices of that bar.
    out.y = ValueAt(CoordTransIndex(out.x), in.y, axis);
}

void CCoordTrans::Scs2Bar(const gePoint& in, gePoint& out)
{
    gePoint canvas;
    Scs2Cvs(in, canvas);
    Cvs2Bar(canvas, out);
}

void CCoordTrans::Bar2Scs(const gePoint& in, gePoint& out)
{
    gePoint canvas;
    Bar2Cvs(in, canvas);
    Cvs2Scs(canvas, out);
}

void CCoordTrans::Bar2Ucs(const gePoint& in, Veko::Interface::UsrPoint& out)
{
    out.Price = in.y;
    if (!m_lib) return;
    std::vector<VirDate> axis;
    m_lib->GetTimeAxis(axis);
    // Bars to the right of the range take the date of the last reachable one. A negative index
    // leaves only the price set.
    const int index = std::min(CoordTransIndex(in.x), LastIndex(axis));
    if (axis.empty() || index < 0) return;
    out.DateTime = axis[index];
    // Keeps Bar2Ucs in line with Compare, which ignores the time of day in these cycles.
    if (IsDayCycle()) out.DateTime.ClearTime();
}

void CCoordTrans::Ucs2Bar(const Veko::Interface::UsrPoint& in, gePoint& out)
{
    out.y = in.Price;
    if (!m_lib) return;
    std::vector<VirDate> axis;
    m_lib->GetTimeAxis(axis);
    // A binary search, so the axis must be in ascending order. It covers only the current range,
    // and out.x keeps its old value when no entry matches exactly.
    int low = std::max(m_firstBar, 0);
    int high = LastIndex(axis);
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int c = Compare(axis[middle], in.DateTime);
        if (c == 0) {
            out.x = middle;
            return;
        }
        if (c < 0) low = middle + 1;
        else high = middle - 1;
    }
}

gePoint CCoordTrans::Bar2CvsEx(const gePoint& in)
{
    gePoint out;
    Bar2Cvs(in, out);
    return out;
}

// Returns the exact entry, else the latest earlier one, else the first of the axis. It scans the
// whole axis, not just the range, and does not depend on its order. Without an axis the input
// comes back unchanged.
VirDate CCoordTrans::GetNearDateTime(const VirDate& in)
{
    if (!m_lib) return in;
    std::vector<VirDate> axis;
    m_lib->GetTimeAxis(axis);
    if (axis.empty()) return in;
    const VirDate* before = nullptr;
    for (const VirDate& entry : axis) {
        const int c = CompareBarTime(entry, in);
        if (c == 0) return entry;
        if (c < 0 && (!before || CompareBarTime(*before, entry) < 0)) before = &entry;
    }
    return before ? *before : axis.front();
}

// Unlike Ucs2Bar, this takes the first entry that is not before the given time, starting from
// index 0. A time later than all of them gives last + 1, one position past the last one searched.
void CCoordTrans::Ucs2NearBar(const Veko::Interface::UsrPoint& in, gePoint& out)
{
    out.y = in.Price;
    if (!m_lib) return;
    std::vector<VirDate> axis;
    m_lib->GetTimeAxis(axis);
    if (axis.empty()) return;
    const int last = LastIndex(axis);
    for (int i = 0; i <= last; ++i)
        if (Compare(axis[i], in.DateTime) >= 0) {
            out.x = i;
            return;
        }
    out.x = last + 1;
}

Json::Value CCoordTrans::HisDataJson(int index)
{
    // An empty return is a JSON null, which reaches Python as None.
    if (!CoordTransQuotes() || !m_lib || index < 0) return {};
    const Veko::KLineBar* bars = nullptr;
    const int count = m_lib->GetSeries(m_dataKey.Stock, bars);
    if (!bars || index >= count) return {};
    // Only prices are divided by the rate; volumes, amounts and counts go out as stored. A stored
    // price of 123450 with a rate of 100 becomes 1234.5.
    const double rate = CoordTransRate(m_dataKey);
    const Veko::KLineBar& bar = bars[index];
    Json::Value out(Json::objectValue);
    Json::Value& time = out[L"DateTime"];
    time[L"Year"] = bar.DateTime.Year;
    time[L"Month"] = bar.DateTime.Month;
    time[L"Day"] = bar.DateTime.Day;
    time[L"Hour"] = bar.DateTime.Hour;
    time[L"Minute"] = bar.DateTime.Minute;
    time[L"Second"] = bar.DateTime.Second;
    time[L"Millisecond"] = bar.DateTime.Millisecond;
    out[L"Open"] = bar.Open / rate;
    out[L"High"] = bar.High / rate;
    out[L"Low"] = bar.Low / rate;
    out[L"Close"] = bar.Close / rate;
    out[L"Volume"] = bar.Volume;
    out[L"Amount"] = bar.Amount;
    out[L"TurnOver"] = bar.TurnOver;
    out[L"VolSell"] = bar.VolSell;
    out[L"Clear"] = bar.Clear / rate;
    out[L"RaiseNum"] = bar.RaiseNum;
    out[L"FallNum"] = bar.FallNum;
    return out;
}

Json::Value CCoordTrans::MiniMaxaJson(int first, int last)
{
    if (!CoordTransQuotes() || !m_lib) return {};
    // The bounds start crossed, minimum above maximum, so that real values can narrow them from
    // either side.
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    m_lib->GetValueRange(m_items, first, last, minimum, maximum, false, false);
    Json::Value out(Json::objectValue);
    out[L"Min"] = minimum;
    out[L"Max"] = maximum;
    return out;
}

// The caller owns the returned Python reference.
PyObject* CCoordTrans::GetHisData(int index) { return JsonToPython(HisDataJson(index)); }

PyObject* CCoordTrans::GetMiniMaxa(int first, int last) { return JsonToPython(MiniMaxaJson(first, last)); }
