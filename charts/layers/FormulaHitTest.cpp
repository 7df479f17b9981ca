/*
 * Decides whether a point lies on a drawn output line, rebuilding the pixel geometry without
 * painting. HitTestOutputLine fills a drawing context and a FormulaDrawCall from the caller's
 * scale and range, then walks the positions from left to right and pairs each with one bar. Joined
 * kinds are tested against the segment between two neighbouring points, the others against a box
 * around their dot, stick or bar. The small helpers supply the row a stick starts from and the set
 * of kinds that can be hit. The boxes are a pixel or more larger than the shape, so thin shapes
 * can still be picked.
 */
#include "charts/layers/FormulaHitTest.h"

#include <algorithm>
#include <cmath>

#include "FormulaDraw.h"
#include "FormulaDrawBars.h"
#include "charts/element/ChartRoutines.h"

namespace {

bool FormulaHitBetween(long v, long a, long b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// The row sticks grow from, as the sticks are drawn: the range's end nearest 0, or 0 inside it.
bool FormulaHitStickBase(const FormulaDrawCall& call, int& y)
{
    // A range of 5 to 20 gives 5, -8 to -2 gives -2, and -3 to 7 gives 0.
    const double lo = call.context.minimum, hi = call.context.maximum;
    if (call.Logarithmic()) {
        // On a logarithmic scale the same choice is made on the exponents, so the neutral base is
        // the value 1: 10 to 1000 starts at exponent 1, 0.1 to 100 at exponent 0.
        const double llo = std::log10(lo), lhi = std::log10(hi);
        return call.RowOfScaled(llo > 0 ? llo : lhi < 0 ? lhi : 0.0, y);
    }
    return call.Row(lo > 0 ? lo : hi < 0 ? hi : 0.0, y);
}

// Volume sticks grow on their own scale from 0 to the maximum.
bool FormulaHitVolumeRow(const FormulaDrawCall& call, double v, int& y)
{
    if (call.Logarithmic()) return call.Row(v, y);
    // Pixels per unit: a plot 200 high with a maximum of 1000 gives 0.2, so a volume of 500 is 100
    // pixels long. A zero volume bypasses the product, because a maximum of 0 makes the factor
    // infinite and 0 times that is not a number.
    const double s = (call.plot.bottom - call.plot.top) / call.context.maximum;
    return call.RowOfDistance(v == 0 ? 0.0 : v * s, y);
}

// A kind added here also needs a branch in HitTestOutputLine; without one it reaches the default
// case and is never hit.
bool FormulaHitKnownKind(int kind)
{
    switch (kind) {
    case 0:
    case 24:
    case 30:
    case 2:
    case 4:
    case 5:
    case 3:
    case 6:
    case 7:
    case 12:
    case 17:
    case 25: return true;
    default: return false;
    }
}

}  // namespace

bool HitTestOutputLine(POINT point, const RECT& plot, int firstIndex, int count, int scaleKind,
                       const std::vector<Veko::Utility::VirDate>& axis, const Veko::KLineBar* bars, int barCount,
                       const _outputdata* line, int valueBound, bool reversed, double bodyWidth, double gap,
                       double minimum, double maximum)
{
    // Written as a negated comparison so that a body width that is not a number is refused too.
    if (count == 0 || !(bodyWidth > 0) || maximum < minimum + 0.00009999 || axis.empty() || !line ||
        plot.bottom - plot.top < 1)
        return false;
    const int kind = line->kind;
    if (!FormulaHitKnownKind(kind)) return false;
    FormulaDrawContext context;
    context.firstIndex = firstIndex;
    context.originIndex = firstIndex;
    context.scaleKind = scaleKind;
    context.gap = gap;
    context.bodyWidth = bodyWidth;
    context.minimum = minimum;
    context.maximum = maximum;
    context.reversed = reversed ? 1 : 0;
    static const Veko::BaseItemData noItem;
    // The call serves only for its geometry and value lookups here, hence the null device context
    // and the placeholder colour and width.
    const FormulaDrawCall call(HDC(), -1, 1, line, bars, barCount, axis, noItem, context, plot);
    if (!call.ScaleReady() || !bars || barCount < 1) return false;

    // The sum is made in 64 bits, so a large firstIndex plus count cannot overflow before it is
    // cut to the axis.
    const long long last = std::min<long long>(static_cast<long long>(axis.size()) - 1,
                                               static_cast<long long>(firstIndex) + count);
    const int begin = std::max(0, firstIndex);
    if (begin > last) return false;
    // The first position's bar by time, then one bar per position.
    const int firstJ = call.FindByTime(begin);
    if (firstJ < 0) return false;
    int body = 0;
    if (!FormulaToPixel(bodyWidth, body)) return false;

    bool joined = false;
    POINT previous {};
    for (long long i = begin; i <= last; ++i) {
        // With firstJ 40 and begin 10, position 12 reads bar 42.
        const long long jl = static_cast<long long>(firstJ) + (i - begin);
        if (jl >= barCount) break;
        const int j = static_cast<int>(jl);
        const int pos = static_cast<int>(i);
        int x = 0, x0 = 0;
        // x is the centre of the body and x0 its left edge. Both count from firstIndex, not from
        // begin, so a negative firstIndex still leaves its empty positions on the left.
        if (!FormulaToPixel(plot.left + ((i - firstIndex) * call.Pitch() + 3 + bodyWidth * 0.5), x) ||
            !FormulaToPixel(plot.left + ((i - firstIndex) * call.Pitch() + 3), x0))
            continue;
        double v = 0;
        int y = 0;
        if (kind == 0 || kind == 24 || kind == 30) {
            // A value that cannot be read or placed leaves the previous point as it is, so the
            // next segment spans the gap.
            if (!call.Number(0, j, v) || !call.Row(v, y)) continue;
            const POINT here { x, y };
            if (joined && IsPointNearSegment(point, previous, here)) return true;
            previous = here;
            joined = true;
            continue;
        }
        if (j >= valueBound) break;
        switch (kind) {
        case 2:
        case 4:
        case 5:
            if (call.Number(0, j, v) && call.Row(v, y) && std::labs(point.x - x) <= 3 && std::labs(point.y - y) < 4)
                return true;
            break;
        case 3:
        case 6:
        case 7: {
            int base = 0;
            const bool volume = kind == 7;
            if (!call.Number(0, j, v)) break;
            if (volume ? !(call.Logarithmic() ? FormulaHitStickBase(call, base) : FormulaHitVolumeRow(call, 0.0, base))
                       : !FormulaHitStickBase(call, base))
                break;
            if (volume ? !FormulaHitVolumeRow(call, v, y) : !call.Row(v, y)) break;
            // Volume sticks are as wide as the body; the other sticks are tested three pixels wide
            // around the centre.
            const long xl = volume ? x0 - 1L : x - 1L, xr = volume ? x0 + static_cast<long>(body) + 1 : x + 1L;
            if (point.x >= xl && point.x <= xr && point.y >= std::min(base, y) - 1L && point.y <= std::max(base, y) + 1L)
                return true;
            break;
        }
        case 12:
        case 17: {
            double high = 0, open = 0, low = 0, close = 0;
            int yHigh = 0, yLow = 0;
            if (!call.Number(0, j, high) || !call.Number(1, j, open) || !call.Number(2, j, low) ||
                !call.Number(3, j, close) || !call.Row(high, yHigh) || !call.Row(low, yLow))
                break;
            // An even body gets one more pixel: with x0 at 100, widths 6 and 7 both reach from 99
            // to 108.
            const long even = body % 2 == 0 ? 1 : 0;
            // On a reversed scale the high lies below the low, so the two rows swap roles.
            const long top = reversed ? yLow - 1L : yHigh - 1L, bottom = reversed ? yHigh + 1L : yLow + 1L;
            if (point.x >= x0 - 1L && point.x <= x0 + static_cast<long>(body) + even + 1 && point.y >= top &&
                point.y <= bottom)
                return true;
            break;
        }
        case 25: {
            int xl = 0, xr = 0, style = 0, y1 = 0, y2 = 0;
            double v2 = 0;
            if (!FormulaStickLineRect(call, pos, xl, xr, style) || !call.Number(0, j, v) || !call.Number(1, j, v2) ||
                !call.Row(v, y1) || !call.Row(v2, y2))
                break;
            // Either series may hold the larger value, so both directions are ordered before the
            // test.
            if (FormulaHitBetween(point.x, std::min(xl, xr) - 1L, std::max(xl, xr) + 1L) &&
                point.y >= std::min(y1, y2) - 1L && point.y <= std::max(y1, y2) + 2L)
                return true;
            break;
        }
        default: break;
        }
    }
    return false;
}
