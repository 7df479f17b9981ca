// The vertical scale of a K-line layer: the ticks of the five axis kinds (or the indicator's
// reference lines), the grid dots, the tick marks and labels, the minor ticks, the unit box,
// the frame of the active sub-graph's axis and the day separator of the main graph.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BarSearch.h"
#include "charts/element/ChartRoutines.h"
#include "charts/kline/KGraphIndex.h"
#include "charts/kline/KLineWindowBaseGraph.h"
#include "charts/layers/ChartDrawUtils.h"
#include "charts/layers/DataLib.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"

namespace {

// Every tick series stops after this many ticks.
constexpr int KScaleMaxTicks = 1000;

// Pixels of a span, truncated toward zero and held to a million either way (NaN gives the
// lower end), so that rows computed from them stay within int.
int KScalePixels(double span)
{
    // The tests are negated because every comparison with NaN is false: NaN fails "greater than"
    // and leaves here instead of reaching the cast, where its conversion to int would be
    // undefined.
    if (!(span > -1e6)) return -1000000;
    if (!(span < 1e6)) return 1000000;
    return static_cast<int>(span);
}

}  // namespace

// Works on its input alone and touches no window state. Each tick holds a fraction of the drawing
// height, 0 at the bottom value and 1 at the top, next to the value to print; the drawing code
// turns fractions into rows and handles a reversed axis.
KLineScale ComputeKLineScale(const KLineScaleInput& in)
{
    KLineScale scale;
    scale.axisKind = in.axisKind;
    const double top = in.top;
    const double bottom = in.bottom;
    const int h = in.height;
    const double range = top - bottom;
    int decimals = in.itemDecimals;
    // An empty, inverted or non-finite range, or an area without height, gives a scale with a
    // format but no ticks. This also guards the divisions by range below.
    if (!std::isfinite(top) || !std::isfinite(bottom) || h <= 0 || !(range > 0)) {
        ApplyKLineScaleFormat(scale, in.axisKind, in.axisKind == 1 ? 0 : decimals);
        return scale;
    }
    // A logarithmic scale needs a positive bottom; otherwise the type is ignored and the positions
    // are linear.
    const bool log = in.scaleType == 2 && bottom > 0;
    const double ppu = h / range;
    // Fraction of the height for a value. With bottom 10 and top 1000 the value 100 lies at (2 -
    // 1) / (3 - 1) = 0.5 on a logarithmic scale, but at 90 / 990 = 0.09 on a linear one.
    const auto position = [&](double v) {
        if (log) return (std::log10(v) - std::log10(bottom)) / (std::log10(top) - std::log10(bottom));
        return (v - bottom) / range;
    };
    const auto linear = [&](double v) { return (v - bottom) / range; };
    // Widens a step by whole multiples of itself until it spans at least 40 pixels, or until one
    // more multiple would fill the height. At 4 pixels per unit and a height of 400, a step of 5
    // takes 20 pixels and grows to 10, which takes 40.
    const auto grow = [&](double s0) {
        double s = s0;
        for (int n = 0; n < KScaleMaxTicks && KScalePixels(s * ppu) <= 39 && KScalePixels((s + s0) * ppu) < h; ++n)
            s += s0;
        return s;
    };
    auto& ticks = scale.ticks;
    switch (in.axisKind) {
    case 1: {
        double s = 0;
        // The whole range lies at or below zero. Truncation goes towards zero, so the first tick
        // is at or above the bottom: bottom -95 with step 10 starts at -90, and the ticks climb to
        // the top.
        if (top <= 0.00001) {
            const AxisStep nice = CalcAxisStep(range);
            decimals = nice.decimals;
            s = grow(nice.step);
            double v = std::trunc(bottom / s) * s;
            for (int n = 0; v <= top && n < KScaleMaxTicks; ++n, v += s) ticks.push_back({ linear(v), v });
        } else if (bottom < 0) {
            // The range spans zero, so one step must serve both sides: each side proposes its own
            // and the larger one wins, together with its decimals. The floor of 0.0001 keeps a
            // very thin side from asking for a tiny step.
            const AxisStep negative = CalcAxisStep(std::max(-bottom, 0.0001));
            const AxisStep positive = CalcAxisStep(std::max(top, 0.0001));
            s = positive.step;
            decimals = positive.decimals;
            if (negative.step > positive.step) {
                s = negative.step;
                decimals = negative.decimals;
            }
            // Ten steps or more are thinned by doubling. With step 10, bottom -40 and top 70 there
            // are 4 + 7 = 11 steps, so the step becomes 20. The next loop keeps doubling until a
            // step spans 40 pixels.
            if (-bottom / s + top / s >= 10 && -bottom / (2 * s) + top / (2 * s) >= 5) s *= 2;
            for (int n = 0; KScalePixels(s * ppu) < 40 && n < 64; ++n) s *= 2;
            // The ticks are multiples of the step counted from zero, so zero itself is on the
            // axis. The order is upwards from the first step, then zero, then downwards; drawing
            // follows this order, and an earlier label wins over one that would overlap it.
            for (int k = 1; k * s <= top && k <= KScaleMaxTicks; ++k) ticks.push_back({ linear(k * s), k * s });
            ticks.push_back({ linear(0), 0 });
            for (int k = 1; -k * s >= bottom && k <= KScaleMaxTicks; ++k) ticks.push_back({ linear(-k * s), -k * s });
        } else {
            const AxisStep nice = CalcAxisStep(range);
            decimals = nice.decimals;
            s = grow(nice.step);
            // For a range that starts at zero or above, ticks run down from the highest multiple
            // within it: top 103 with step 5 starts at 100. The list is therefore in descending
            // order.
            double v = std::trunc(top / s) * s;
            for (int n = 0; v >= bottom && n < KScaleMaxTicks; ++n, v -= s) ticks.push_back({ position(v), v });
        }
        // The spacing is measured on the linear scale, even when the ticks are placed
        // logarithmically. DrawScaleTicks reads it to decide whether there is room for minor
        // ticks.
        scale.stepPixels = s * ppu;
        break;
    }
    case 2: {
        const double w = in.percentBase;
        // A base of 0 or less has no percent steps.
        if (!(w > 0) || !std::isfinite(w)) break;
        // Here the step is a fraction of the base, while the tick value is in percent. With base
        // 50 and step 0.02 the first tick above lies at 51 and carries the value 2.
        const double up = (top - w) / w;
        const double down = (w - bottom) / w;
        // The base need not lie inside the range, so either distance can be zero or negative; the
        // floor gives CalcAxisStep a positive span in each case.
        const AxisStep su = CalcAxisStep(std::max(up, 0.0001));
        const AxisStep sd = CalcAxisStep(std::max(down, 0.0001));
        double s = su.step >= sd.step ? su.step : sd.step;
        const double u = std::max(up, 0.0001);
        const double l = std::max(down, 0.0001);
        if ((u + l) / s >= 10 && (u + l) / (2 * s) >= 5) s *= 2;
        // A step is worth w * s in price units, so that product is what gets measured in pixels.
        // The cap of 64 rounds ends the loop whatever the numbers are.
        for (int n = 0; KScalePixels(std::fabs(w * s * ppu)) < 40 && n < 64; ++n) s *= 2;
        for (int k = 1; w + k * s * w <= top && k <= KScaleMaxTicks; ++k)
            ticks.push_back({ position(w + k * s * w), k * s * 100 });
        ticks.push_back({ position(w), 0 });
        for (int k = 1; w - k * s * w >= bottom && k <= KScaleMaxTicks; ++k)
            ticks.push_back({ position(w - k * s * w), -k * s * 100 });
        break;
    }
    case 3:
        // Four ticks at the quarters, with none at the top edge: bottom 10 and range 8 give 10,
        // 12, 14 and 16. On a linear scale the fraction is used as it stands and not recomputed
        // from the value.
        for (const double f : { 0.0, 0.25, 0.5, 0.75 }) {
            const double v = bottom + f * range;
            ticks.push_back({ log ? position(v) : f, v });
        }
        break;
    case 4: {
        const double b = in.tenBase;
        // A base of zero would stay zero however often it is multiplied, and the steps would never
        // reach the top.
        if (!(b > 0) || !std::isfinite(b)) break;
        double v = b;
        // Each tick is ten percent above the one before, so the steps compound: from base 10 they
        // are 10, 11, 12.1 and so on. The way down divides by 1.1 in the same manner.
        for (int k = 0; v < top && k < KScaleMaxTicks; ++k, v *= 1.1) ticks.push_back({ position(v), v });
        // Down towards a bottom of 0 or less the steps never end: they stop where they no
        // longer move on the drawing area.
        std::vector<ScaleLabel> below;
        v = b;
        int lastRow = 0;
        for (int k = 0; v >= bottom && k < KScaleMaxTicks; ++k, v /= 1.1) {
            const double p = position(v);
            const int row = KScalePixels(p * h);
            // The first pass is exempt because lastRow does not yet hold the row of a tick.
            if (k > 0 && row == lastRow) break;
            lastRow = row;
            below.push_back({ p, v });
        }
        // The downward run was collected from the base outwards; inserting it reversed in front of
        // the upward run makes the whole list ascend.
        ticks.insert(ticks.begin(), below.rbegin(), below.rend());
        break;
    }
    case 5:
        // Percentages of the range, measured from the bottom. With bottom 20 and range 10 the
        // entry 61.8 gives the value 26.18 at fraction 0.618.
        for (const double p : { 0.0, 19.1, 38.2, 50.0, 61.8, 80.9, 100.0 }) {
            const double v = bottom + p * 0.01 * range;
            ticks.push_back({ log ? position(v) : p * 0.01, v });
        }
        break;
    default:
        break;
    }
    ApplyKLineScaleFormat(scale, in.axisKind, decimals);
    return scale;
}

// Has to run after the ticks are in place, because it reads their values and then divides them in
// place. Run it once per set of ticks: a second call would choose a unit from values that are
// already divided.
void ApplyKLineScaleFormat(KLineScale& scale, int axisKind, int decimals)
{
    scale.axisKind = axisKind;
    scale.decimals = decimals;
    scale.unit.clear();
    scale.divisor = 1;
    // Percent labels drop their decimal as soon as one tick is above 10, so a scale with a tick of
    // 12 prints "12%" and a smaller one prints "2.5%". Leaving here keeps the percent values
    // undivided and without a unit.
    if (axisKind == 2) {
        bool whole = false;
        for (const ScaleLabel& tick : scale.ticks) whole = whole || tick.value > 10;
        scale.format = whole ? L"%.0f%%" : L"%.1f%%";
        return;
    }
    // Builds a format such as "%.2f". Only the format uses the clamped count; scale.decimals keeps
    // the number that was passed in.
    scale.format = platform::FormatW(L"%%.%df", std::clamp(decimals, 0, 20));
    if (axisKind < 1 || axisKind > 5) return;
    scale.unit = ScaleUnitOf(scale.ticks, scale.divisor);
    // From here on the ticks hold printed values, not prices: with a divisor of 10000 a tick of
    // 25000 becomes 2.5. Multiply by scale.divisor to get the price back.
    for (ScaleLabel& tick : scale.ticks) tick.value /= scale.divisor;
}

// The value must already be divided by the scale's divisor, as ApplyKLineScaleFormat leaves it.
// The layer counts only for axis kind 1; the other kinds are formatted as layer 0.
std::wstring KLineScaleLabelText(const KLineScale& scale, int axisKind, double value, int layer)
{
    if (axisKind == 2) return platform::FormatW(scale.format.c_str(), value);
    return ScaleLabelText(scale.format, value, axisKind == 1 ? layer : 0);
}

// False means there is nothing to draw. Besides filling the scale it refreshes m_entries,
// m_itemRef and m_item, at times m_axis, and it may switch the owner from logarithmic to linear
// coordinates, so it is more than a query.
bool CKGraphIndex::BuildScale(KLineScale& scale)
{
    scale = KLineScale {};
    if (!m_owner || m_owner->IsInactive()) return false;
    // Only layer 0 follows the owner's axis settings; other layers keep kind 1 on a linear scale.
    int axisKind = 1;
    int scaleType = 1;
    if (m_layer == 0) {
        axisKind = m_owner->GetCoordType();
        scaleType = m_owner->GetCoordSystem();
    }
    scale.axisKind = axisKind;
    if (!HasRange()) return false;
    // A logarithm needs positive values. The owner is switched to coordinate system 1 and this
    // pass ends without a scale.
    if (m_minimum <= 0 && scaleType == 2) {
        m_owner->SetCoordSystem(1);
        return false;
    }
    m_entries.clear();
    m_owner->GetPaneIndexRequests(m_layer, m_entries);
    if (m_entries.empty()) return false;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return false;
    m_itemRef = quotes->GetItemData(m_owner->GetDataKey().Stock);
    if (!m_itemRef) return false;
    m_item = *m_itemRef;
    const int h = m_drawArea.bottom - m_drawArea.top;

    // The first entry that has reference lines decides the whole axis: its lines become the ticks
    // and the step calculation further down is not reached.
    for (const SubStockItem& entry : m_entries) {
        double lines[IndexMaxRefLines];
        const int count = KLineReferenceLines(entry.indexId, lines);
        if (count == 0) continue;
        // The stretch has to come before m_scaleTop and m_scaleBottom are read. The logarithm test
        // is then made on the bottom edge in use, since the earlier test looked only at m_minimum.
        StretchRange();
        bool log = scaleType == 2;
        if (log && !(m_scaleBottom > 0)) {
            m_owner->SetCoordSystem(1);
            log = false;
        }
        const double top = m_scaleTop;
        const double bottom = m_scaleBottom;
        for (int i = 0; i < count; ++i) {
            const double v = lines[i];
            const double p = log ? (std::log10(v) - std::log10(bottom)) / (std::log10(top) - std::log10(bottom))
                                 : (v - bottom) / (top - bottom);
            // Drops a line without a finite position, such as a line at zero on a logarithmic
            // scale. On a linear range from 0 to 100, lines at 20 and 80 land at 0.2 and 0.8.
            if (std::isfinite(p)) scale.ticks.push_back({ p, v });
        }
        ApplyKLineScaleFormat(scale, axisKind, 0);
        return true;
    }

    StretchRange();
    KLineScaleInput input;
    input.axisKind = axisKind;
    input.scaleType = scaleType;
    // Both the owner and this pass's input change to linear, so the ticks are still built now,
    // unlike after the m_minimum test above.
    if (scaleType == 2 && !(m_scaleBottom > 0)) {
        m_owner->SetCoordSystem(1);
        input.scaleType = 1;
    }
    input.top = m_scaleTop;
    input.bottom = m_scaleBottom;
    input.height = h;
    input.itemDecimals = m_item.Deci;
    // Bar prices are stored multiplied by the instrument's rate: 12345 with rate 100 stands for
    // 123.45. A rate of zero or less counts as 1 and avoids a division by zero.
    const double rate = m_item.PriceRate > 0 ? m_item.PriceRate : 1;
    if (axisKind == 2 || axisKind == 4) {
        CDataLib* lib = m_owner->GetDataLib();
        const Veko::KLineBar* bars = nullptr;
        const int barCount = lib ? lib->GetSeries(m_owner->GetDataKey().Stock, bars) : 0;
        if (axisKind == 2) {
            // The middle of the range is the fallback, 15 for a range from 10 to 20. It gives way
            // to the open of the first bar with a non-zero open, searched from the first visible
            // bar on. Positions go through the time axis because a bar's index in the series can
            // differ from its index on the axis.
            input.percentBase = (m_scaleTop - m_scaleBottom) * 0.5 + m_scaleBottom;
            if (lib && bars) {
                lib->GetTimeAxis(m_axis);
                for (int i = std::max(m_firstBar, 0); i < static_cast<int>(m_axis.size()); ++i) {
                    const int found = FindBarByTime(m_axis[i], bars, barCount);
                    if (found >= 0 && found < barCount && bars[found].Open != 0) {
                        input.percentBase = bars[found].Open / rate;
                        break;
                    }
                }
            }
        } else if (bars && barCount > 0) {
            // Starts from the first close of the series and prefers the first non-zero close among
            // the shown bars. If the base is still zero, ComputeKLineScale gives no ticks for this
            // kind.
            input.tenBase = bars[0].Close / rate;
            const int end = std::min(m_firstBar + m_shownBars, barCount);
            for (int i = std::max(m_firstBar, 0); i < end; ++i)
                if (bars[i].Close != 0) {
                    input.tenBase = bars[i].Close / rate;
                    break;
                }
        }
    }
    scale = ComputeKLineScale(input);
    return true;
}

void CKGraphIndex::DrawScale(HDC dc)
{
    if (!dc || !m_owner) return;
    // Emptied before the scale is built, so that no boxes from an earlier paint remain when there
    // is no scale this time.
    m_axisLabelBoxes.clear();
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    // Drawn before BuildScale, so the active sub-graph keeps its frame even when it has no scale.
    if (m_layer != 0 && IsFullChart() && m_owner->GetActiveSubGraph() == m_layer) {
        const RECT frame = AxisOnRight() ? RECT { m_drawArea.right + 1, m_rect.top + 1, m_rect.right, m_rect.bottom }
                                         : RECT { m_rect.left + 1, m_rect.top + 1, m_drawArea.left, m_rect.bottom };
        FrameRect(dc, &frame, ui->brushes.separator);
    }
    KLineScale scale;
    if (!BuildScale(scale)) return;
    HGDIOBJ oldFont = ui->fonts.axisNumber.font ? SelectObject(dc, ui->fonts.axisNumber.font) : nullptr;
    const COLORREF oldColour = SetTextColor(dc, ui->colors.axisText);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawScaleTicks(dc, scale, scale.axisKind);
    DrawDaySeparator(dc);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    if (oldFont) SelectObject(dc, oldFont);
}

// Relies on the caller for the font, text colour and transparent background. The order matters:
// the grid dots come first and the unit box last, so that its filled background covers labels in
// the corner.
void CKGraphIndex::DrawScaleTicks(HDC dc, const KLineScale& scale, int axisKind)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const int h = m_drawArea.bottom - m_drawArea.top;
    const bool reversed = m_layer == 0 ? m_owner->IsReverseCoord() : m_owner->IsReverseSub();
    // Offsets count up from the bottom edge, or down from the top edge when the axis is reversed.
    // In an area from 20 to 420, fraction 0.25 is an offset of 100: row 320 normally, row 120
    // reversed.
    const auto rowOf = [&](int offset) { return reversed ? m_drawArea.top + offset : m_drawArea.bottom - offset; };
    const auto yOf = [&](double position) { return rowOf(KScalePixels(position * h)); };
    const bool right = AxisOnRight();

    for (const ScaleLabel& tick : scale.ticks) {
        if (tick.value * h == 0 && m_mainName == L"VOL") continue;
        const int y = yOf(tick.fraction);
        for (int x = m_drawArea.left; x < m_drawArea.right; x += 4) SetPixel(dc, x, y, ui->colors.axisLine);
    }

    if (m_leftAxis || m_rightAxis) {
        bool haveLast = false;
        RECT last {};
        for (const ScaleLabel& tick : scale.ticks) {
            const int y = yOf(tick.fraction);
            // A tick at zero gets its label but no mark.
            if (tick.value * h != 0) {
                if (right) DrawGridLine(dc, m_drawArea.right, y, m_drawArea.right + 6, y);
                else DrawGridLine(dc, m_drawArea.left - 6, y, m_drawArea.left, y);
            }
            const std::wstring text = KLineScaleLabelText(scale, axisKind, tick.value, m_layer);
            SIZE size {};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            int top = y - size.cy / 2;
            // A label is centred on its row and then moved up if it would reach the bottom edge:
            // height 12 on row 418 with the bottom at 420 starts at 407 instead of 412.
            if (top + size.cy >= m_drawArea.bottom) top = m_drawArea.bottom - size.cy - 1;
            RECT box = m_leftAxis ? RECT { m_rect.left, top, m_drawArea.left - 7, top + size.cy }
                                  : RECT { m_drawArea.right + 7, top, m_rect.right, top + size.cy };
            // A label is skipped when its top or bottom edge falls inside the last label drawn.
            // After a box from 100 to 112, one from 108 to 120 is left out and one from 112 to 124
            // is drawn. Comparing with the last drawn box, not the last tick, lets labels resume
            // as soon as there is room.
            const bool clear = !haveLast || last.top == 0 ||
                               (!(box.top >= last.top && box.top < last.bottom) &&
                                !(box.bottom > last.top && box.bottom <= last.bottom));
            if (!clear) continue;
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                      DT_SINGLELINE | DT_NOPREFIX | (m_leftAxis ? DT_RIGHT : DT_LEFT));
            m_axisLabelBoxes.push_back(box);
            last = box;
            haveLast = true;
        }
    }

    if (axisKind == 1 && scale.stepPixels >= 40 && GetUIPropertyMgr()->settings.priceAxisSmallTicks &&
        scale.ticks.size() >= 2) {
        for (std::size_t i = 1; i < scale.ticks.size(); ++i) {
            // Divides the distance between two successive list entries into four. From offset 100
            // with dy 40 the marks are at 100, 110, 120 and 130, the middle one longer. With
            // descending ticks dy is negative and the same formula works downwards.
            const int y0 = KScalePixels(scale.ticks[i - 1].fraction * h);
            const int dy = KScalePixels(scale.ticks[i].fraction * h) - y0;
            for (int j = 0; j < 4; ++j) {
                const int y = rowOf(y0 + dy * j / 4);
                const int length = j == 2 ? 4 : 2;
                if (right) DrawGridLine(dc, m_drawArea.right, y, m_drawArea.right + length, y);
                else DrawGridLine(dc, m_drawArea.left - length, y, m_drawArea.left, y);
            }
        }
    }

    if (!scale.unit.empty() && (m_leftAxis || m_rightAxis)) {
        SIZE size {};
        GetTextExtentPoint32W(dc, scale.unit.c_str(), static_cast<int>(scale.unit.size()), &size);
        RECT box = right ? RECT { m_drawArea.right + 2, m_drawArea.bottom - size.cy - 2, m_drawArea.right + size.cx + 4,
                                  m_drawArea.bottom - 2 }
                         : RECT { m_drawArea.left - size.cx - 4, m_drawArea.bottom - size.cy - 2, m_drawArea.left - 2,
                                  m_drawArea.bottom - 2 };
        FillRect(dc, &box, m_owner->IsViewMoved() ? ui->brushes.historyBack : ui->brushes.background);
        DrawTextW(dc, scale.unit.c_str(), static_cast<int>(scale.unit.size()), &box,
                  DT_SINGLELINE | DT_NOPREFIX | (right ? DT_LEFT : DT_RIGHT));
        // The frame goes one pixel outside the filled box, so it does not cut into the text.
        InflateRect(&box, 1, 1);
        FrameRect(dc, &box, ui->brushes.axisText);
    }
}

void CKGraphIndex::DrawDaySeparator(HDC dc)
{
    if (m_layer != 0 || m_owner->IsDayCycle()) return;
    const QuoteSettings& settings = GetUIPropertyMgr()->settings;
    if (!settings.showDayDivider) return;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    CDataLib* lib = m_owner->GetDataLib();
    if (!quotes || !time || !lib) return;
    const Veko::STKPTR stock = m_owner->GetDataKey().Stock;
    const Veko::Utility::VirDate day = time->GetTimeOfMinuteIndex(0, stock).ToCalendarDay(time->GetFridayExtension(stock));
    Veko::Utility::VirDate target;
    const auto market = quotes->GetMarketData(stock.MarketID);
    if (market && settings.timeZone != 0) target = time->ConvertMarketTime(stock, day, market->TimeZone, 8, false);
    lib->GetTimeAxis(m_axis);
    const int end = std::min(m_firstBar + m_shownBars, static_cast<int>(m_axis.size()));
    int found = -1;
    for (int i = std::max(m_firstBar, 0); i < end; ++i)
        if (m_axis[i] >= target) {
            found = i;
            break;
        }
    // A separator needs at least one visible bar to its left, so a day that starts at the first
    // visible bar gets no line.
    if (found <= m_firstBar) return;
    const int x = m_drawArea.left + static_cast<int>((m_barWidth + m_barGap) * (found - m_firstBar) + 3.0);
    if (x <= m_drawArea.left + static_cast<int>(m_barGap)) return;
    HGDIOBJ old = SelectObject(dc, GetUIPropertyMgr()->themePens.dayDivider.pen);
    MoveToEx(dc, x, m_drawArea.top, nullptr);
    LineTo(dc, x, m_drawArea.bottom);
    SelectObject(dc, old);
}
