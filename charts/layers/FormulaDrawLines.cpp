// Two-point lines, rays, segment-coloured lines, clipped connected lines and full-height
// vertical lines of the formula output renderer.
#include <algorithm>
#include <cmath>

#include "FormulaDraw.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/FormulaGdiCache.h"

namespace {

// All four edges count as inside, so a point exactly on plot.right or plot.bottom is accepted.
bool FormulaLinesInside(const RECT& plot, const POINT& p)
{
    return p.x >= plot.left && p.x <= plot.right && p.y >= plot.top && p.y <= plot.bottom;
}

// A filled 3 x 3 square in the background colour.
void FormulaLinesSquare(HDC dc, const POINT& p)
{
    const RECT square { p.x - 1, p.y - 1, p.x + 2, p.y + 2 };
    // With ETO_OPAQUE and no characters the call just fills the rectangle with the background
    // colour of the device context, so callers set that colour first.
    ExtTextOutW(dc, square.left, square.top, ETO_OPAQUE, &square, L"", 0, nullptr);
}

void FormulaLinesSegment(HDC dc, const POINT& a, const POINT& b)
{
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
}

// The point of the line through `through` with slope k at x = atX; a row outside the plot is
// held at the nearer edge and x moved along the line to it.
POINT FormulaLinesAlong(const RECT& plot, const POINT& through, double k, int atX)
{
    // Through (100,50) with slope 0.5, x = 0 gives t = 50 and row 0. If the plot begins at row 20,
    // the row is held there, u becomes 60 and the point returned is (40,20).
    int t = 0;
    FormulaToPixel((through.x - atX) * k, t);
    int row = through.y - t;
    if (row >= plot.top && row <= plot.bottom) return POINT { atX, row };
    row = row < plot.top ? plot.top : plot.bottom;
    // A level line never reaches the edge, and the division below would have a zero divisor.
    if (k == 0) return POINT { atX, row };
    int u = 0;
    FormulaToPixel((through.y - row) / k, u);
    return POINT { through.x - u, row };
}

// Draws one pair with its end squares. Mode 1 extends the line to the right, 2 to the left and 3
// both ways; other modes join the two points. The caller passes a p2 that lies inside the plot.
void FormulaLinesDrawPair(FormulaDrawCall& call, int mode, POINT p1, POINT p2)
{
    const RECT& plot = call.plot;
    const bool vertical = p1.x == p2.x;
    // The slope is in rows per column, with rows growing downwards. A vertical pair has none, and
    // its 0 stands in to avoid dividing by zero.
    const double k = vertical ? 0.0 : static_cast<double>(p2.y - p1.y) / (p2.x - p1.x);
    const bool right = mode == 1 || mode == 3;
    const bool left = mode == 2 || mode == 3;
    // Until an extension replaces them, the ends are the two points themselves.
    POINT start = p1, leftEnd = p1, rightEnd = p2;
    bool moved = false;
    // As p2 lies inside, a first point left of the plot cannot share its x, so the slope is valid
    // here. The line is followed back from p2 to the left edge, and p1 gets no square.
    if (p1.x < plot.left) {
        start = FormulaLinesAlong(plot, p2, k, plot.left);
        moved = true;
        if (right) rightEnd = FormulaLinesAlong(plot, p2, k, plot.right);
        if (left) leftEnd = start;
    } else {
        // A vertical pair extends on along its own direction: beyond the second point up when
        // it lies above the first, beyond the first point the other way.
        if (right) {
            // With p1 on row 80 and p2 on row 30 the right extension goes to plot.top and the left
            // one to plot.bottom. Two equal rows give no direction and stay where they are.
            if (vertical)
                rightEnd = POINT { p2.x, p2.y < p1.y ? plot.top : p1.y < p2.y ? plot.bottom : p2.y };
            else
                rightEnd = FormulaLinesAlong(plot, p2, k, plot.right);
        }
        if (left) {
            if (vertical)
                leftEnd = POINT { p2.x, p2.y < p1.y ? plot.bottom : p1.y < p2.y ? plot.top : p2.y };
            else
                leftEnd = FormulaLinesAlong(plot, p2, k, plot.left);
        }
    }
    FormulaLinesSquare(call.dc, p2);
    if (!moved) FormulaLinesSquare(call.dc, p1);
    switch (mode) {
    case 1: FormulaLinesSegment(call.dc, start, rightEnd); break;
    case 2: FormulaLinesSegment(call.dc, leftEnd, p2); break;
    case 3: FormulaLinesSegment(call.dc, leftEnd, rightEnd); break;
    default: FormulaLinesSegment(call.dc, p1, p2); break;
    }
}

COLORREF FormulaLinesPenColour(const FormulaDrawCall& call)
{
    return call.HasColour() ? call.Colour() : call.InvertedDefaultColour();
}

}  // namespace

// Takes the values that can be placed two at a time and draws a line for each pair. One mode, from
// column 1, holds for all of them.
void FormulaDrawTwoPointLines(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    const COLORREF colour = FormulaLinesPenColour(call);
    SelectObject(call.dc, GetFormulaPen(colour, call.width, PS_SOLID));
    // The squares are drawn in the background colour, which stays set.
    SetBkColor(call.dc, colour);
    const int mode = CalcParamAsInt(call.Value(1, 0));
    const int end = call.DrawEnd();
    bool pending = false;
    POINT first {};
    // Counting starts at the first axis position and not at the visible range. Which values belong
    // together depends on how many came before, so a later start could shift the pairing while
    // scrolling.
    for (int i = 0; i < end; ++i) {
        const int j = call.FindByTime(i);
        double v = 0;
        POINT p {};
        if (j < 0 || j >= call.barCount || !call.Number(0, j, v) || !call.Row(v, p.y) || !call.XB(i, p.x)) continue;
        if (!pending) {
            first = p;
            pending = true;
            continue;
        }
        // The pair is used up even when its second point lies outside and nothing is drawn. Values
        // at positions 5, 9, 14 and 20 therefore pair as 5 with 9 and 14 with 20.
        pending = false;
        if (FormulaLinesInside(call.plot, p)) FormulaLinesDrawPair(call, mode, first, p);
    }
}

namespace {

// The row of a ray's far end: v + k n on the linear scale, log10(v) + n log10(k) on the
// logarithmic one (sign -1 for the left ray). False where the logarithm has no value.
bool FormulaRayEndRow(const FormulaDrawCall& call, double v, double k, double n, double sign, int& y)
{
    if (call.Logarithmic()) {
        if (!(v > 0) || !(k > 0)) return false;
        // On this scale k is a factor per position. With v = 100, k = 10 and n = 2 the right end
        // is at logarithm 4, the value 10000, and the left end at 0, the value 1.
        return call.RowOfScaled(std::log10(v) + sign * n * std::log10(k), y);
    }
    return call.Row(v + sign * k * n, y);
}

}  // namespace

// Draws a square at each value inside the plot and, where a slope exists in column 1, rays from
// it. Mode 1 gives the left ray, 2 both, and other modes the right one.
void FormulaDrawRays(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    const FormulaDrawContext& ctx = call.context;
    if (ctx.continued == 1 && ctx.partialPass == 1) return;
    const COLORREF colour = FormulaLinesPenColour(call);
    HDC dc = call.dc;
    SelectObject(dc, GetFormulaPen(colour, call.width, PS_SOLID));
    SetBkColor(dc, colour);
    const int mode = CalcParamAsInt(call.Value(2, 1));
    // Caps the length of a ray in positions; 0 or less means no cap.
    const int limit = CalcParamAsInt(call.Value(2, 0));
    const long long spanEnd = static_cast<long long>(ctx.originIndex) + ctx.spanCount;
    // The loop runs to the end of the span, held between 0 and the axis size. The sum is made in
    // long long so that a large origin and count cannot overflow.
    const int end = static_cast<int>(std::clamp<long long>(spanEnd, 0, static_cast<long long>(call.axis.size())));
    const double hi = ctx.maximum, lo = ctx.minimum;
    FormulaDrawCall::Matcher match(call, ctx.firstIndex);
    for (int i = call.DrawBegin(); i < end; ++i) {
        const int j = match.At(i);
        double v = 0;
        POINT p {};
        if (j < 0 || !call.Number(0, j, v) || !call.Row(v, p.y) || !call.XA(i, p.x)) continue;
        if (!FormulaLinesInside(call.plot, p)) continue;
        // Drawn before the slope is read, so a value without a slope still gets its square.
        FormulaLinesSquare(dc, p);
        double k = 0;
        if (!call.Number(1, j, k)) continue;
        if (mode != 1) {
            // The number of steps to the span's last position: with spanEnd 200 and i = 150 it is
            // 49, which lands on 199.
            double n = static_cast<double>(spanEnd) - i - 1;
            if (limit > 0) n = std::min(n, static_cast<double>(limit));
            const double e = v + k * n;
            // A slope of 0 never leaves the range, so it is never divided by.
            bool drawn = true;
            if (e > hi || e < lo) {
                if (k == 0)
                    drawn = false;
                else
                    n = ((e > hi ? hi : lo) - v) / k;
            }
            POINT q {};
            if (drawn && FormulaRayEndRow(call, v, k, n, 1.0, q.y) && call.XA(i + n, q.x)) FormulaLinesSegment(dc, p, q);
        }
        if (mode == 1 || mode == 2) {
            // The left ray goes back as far as the origin of the span, so at the origin itself n
            // is 0.
            double n = static_cast<double>(i) - ctx.originIndex;
            if (limit > 0) n = std::min(n, static_cast<double>(limit));
            const double s = v - k * n;
            bool drawn = true;
            if (s > hi || s < lo) {
                if (k == 0)
                    drawn = false;
                else
                    n = (v - (s > hi ? hi : lo)) / k;
            }
            POINT q {};
            if (drawn && FormulaRayEndRow(call, v, k, n, -1.0, q.y) && call.XA(i - n, q.x)) FormulaLinesSegment(dc, p, q);
        }
    }
}

// Joins each bar to the one before it, in the colour that column 1 gives for the later bar.
void FormulaDrawSegmentColoured(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    HDC dc = call.dc;
    COLORREF current = call.Colour();
    const int end = call.DrawEnd();
    FormulaDrawCall::Matcher match(call, call.context.firstIndex);
    for (int i = call.DrawBegin(); i < end; ++i) {
        const int j = match.At(i);
        // The first position and the first bar have no predecessor to join to.
        if (i == 0 || j <= 0) continue;
        const CalcParam& segment = call.Value(1, j);
        // An empty entry leaves its segment out and does not touch the colour carried along.
        if (segment.type == CalcParam::Empty) continue;
        const int c = CalcParamToInt(segment);
        // A -1 keeps the colour of the segments before it. The colour is taken over before the
        // values are checked, so a segment that cannot be drawn still hands its colour on. The
        // mask keeps the three colour bytes.
        if (c != -1) current = static_cast<COLORREF>(c) & 0xFFFFFF;
        double v0 = 0, v1 = 0;
        POINT a {}, b {};
        if (!call.Number(0, j - 1, v0) || !call.Number(0, j, v1)) continue;
        if (!call.Row(v0, a.y) || !call.Row(v1, b.y) || !call.XB(i - 1, a.x) || !call.XB(i, b.x)) continue;
        SelectObject(dc, GetFormulaPen(current, call.width, PS_SOLID));
        FormulaLinesSegment(dc, a, b);
    }
}

// Connects successive values, drawing a segment when its later point lies inside the plot. Missing
// values do not reset the previous point, so the line bridges them.
void FormulaDrawClippedLine(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    HDC dc = call.dc;
    const RECT& plot = call.plot;
    HPEN pen = CreatePen(PS_SOLID, call.width, FormulaLinesPenColour(call));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    bool havePrevious = false;
    POINT previous {};
    const int end = call.DrawEnd();
    FormulaDrawCall::Matcher match(call, call.context.firstIndex);
    for (int i = call.DrawBegin(); i < end; ++i) {
        const int j = match.At(i);
        double v = 0;
        POINT p {};
        if (j < 0 || !call.Number(0, j, v) || !call.Row(v, p.y) || !call.XB(i, p.x)) continue;
        if (havePrevious && FormulaLinesInside(plot, p)) {
            POINT from = previous;
            if (previous.x < plot.left && p.x != previous.x) {
                // A segment coming in from the left is cut at the edge: from (-20,40) to (20,80)
                // the slope is 1, and with plot.left at 0 the line starts at (0,60).
                const double k = static_cast<double>(p.y - previous.y) / (p.x - previous.x);
                from = FormulaLinesAlong(plot, p, k, plot.left);
            }
            FormulaLinesSegment(dc, from, p);
        }
        call.SelectionMark(p.x, p.y);
        // Kept even when the point lies outside, so that the line can come back into the plot from
        // there.
        previous = p;
        havePrevious = true;
    }
    SelectObject(dc, oldPen);
    // This pen is created here rather than taken from GetFormulaPen, so it is deleted here, after
    // the old one is back in the device context.
    DeleteObject(pen);
}

// Draws a line over the height of the value range at each bar that has a value in column 0; how
// large the value is makes no difference.
void FormulaDrawVerticalLines(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    const FormulaDrawContext& ctx = call.context;
    HDC dc = call.dc;
    const RECT& plot = call.plot;
    int style = PS_SOLID;
    switch (CalcParamAsInt(call.Value(1, 0))) {
    case 1: style = PS_DASH; break;
    case 2: style = PS_DOT; break;
    case 3: style = PS_DASHDOT; break;
    case 4: style = PS_DASHDOTDOT; break;
    default: break;
    }
    const double range =
        call.Logarithmic() ? std::log10(ctx.maximum) - std::log10(ctx.minimum) : ctx.maximum - ctx.minimum;
    int t = 0;
    // t is the pixel height of the whole range, measured from the bottom of the plot, or from the
    // top when the axis is reversed.
    if (!FormulaToPixel(range * call.Scale(), t)) return;
    const bool reversed = ctx.reversed == 1;
    const int from = reversed ? plot.top + t : plot.bottom - t;
    const int to = reversed ? plot.top : plot.bottom;
    // Counted on from the first position's bar; without one no position has a bar.
    const int firstJ = call.FindByTime(ctx.firstIndex);
    if (firstJ < 0) return;
    // The width stays at 1 because CreatePen draws dashed and dotted styles as solid lines when
    // the pen is wider.
    HPEN pen = CreatePen(style, 1, FormulaLinesPenColour(call));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int end = call.DrawEnd();
    for (int i = call.DrawBegin(); i < end; ++i) {
        // With the first bar at 30 and firstIndex 100, position 105 takes bar 35. Bars are counted
        // here and not matched by time one by one.
        const long long j = static_cast<long long>(firstJ) + (i - ctx.firstIndex);
        double v = 0;
        int x = 0;
        if (j < 0 || j >= call.barCount || !call.Number(0, static_cast<int>(j), v) || !call.XB(i, x)) continue;
        // No clip region is set here, so a position beside the plot has to be skipped by hand.
        if (x < plot.left || x > plot.right) continue;
        MoveToEx(dc, x, from, nullptr);
        LineTo(dc, x, to);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}
