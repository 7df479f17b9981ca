// Curves, dots, sticks, volume sticks and arrows of the formula output renderer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "FormulaDraw.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/FormulaGdiCache.h"
#include "platform/gdiplus.h"

namespace {

// The smooth curve draws with GDI+, which does not take GDI pen styles, so the style is translated
// here. A style without a case of its own, PS_SOLID included, gives a solid line.
Gdiplus::DashStyle FormulaCurveDash(int penStyle)
{
    switch (penStyle) {
    case PS_DASH: return Gdiplus::DashStyleDash;
    case PS_DOT: return Gdiplus::DashStyleDot;
    case PS_DASHDOT: return Gdiplus::DashStyleDashDot;
    case PS_DASHDOTDOT: return Gdiplus::DashStyleDashDotDot;
    default: return Gdiplus::DashStyleSolid;
    }
}

// A run of one point is one pixel, a longer one a polyline.
void FormulaCurveFlush(FormulaDrawCall& call, std::vector<POINT>& run)
{
    if (run.size() == 1)
        SetPixel(call.dc, run[0].x, run[0].y, call.Colour());
    else if (run.size() > 1)
        Polyline(call.dc, run.data(), static_cast<int>(run.size()));
    // Emptying the run lets the caller start afresh after a gap, and an empty run passes through
    // here without drawing.
    run.clear();
}

// Gathers successive points in one run and draws it as a polyline when a missing value or the end
// of the range closes it. The pen has to be selected before the first flush, because Polyline uses
// the pen of the device context.
void FormulaCurvePlain(FormulaDrawCall& call, int penStyle)
{
    const FormulaDrawContext& ctx = call.context;
    HGDIOBJ oldPen = SelectObject(call.dc, GetFormulaPen(call.Colour(), call.width, penStyle));
    const int end = call.DrawEnd();
    std::vector<POINT> run;
    // The end may lie before the beginning. Without the max a negative count would turn into a
    // huge unsigned size and reserve would throw.
    run.reserve(static_cast<std::size_t>(std::max(0, end - call.DrawBegin())));
    FormulaDrawCall::Matcher match(call, ctx.firstIndex);
    for (int i = call.DrawBegin(); i < end; ++i) {
        const int j = match.At(i);
        int x = 0, y = 0;
        // A position skipped here does not close the run, so the curve joins its neighbours
        // straight across it.
        if (j < 0 || !call.XA(i, x) || call.ColumnDrawn(x)) continue;
        double v = 0;
        // A missing value is a real gap: what was gathered is drawn, and the next value begins a
        // new run.
        if (!call.Number(0, j, v)) {
            FormulaCurveFlush(call, run);
            continue;
        }
        // Unlike a missing value, a value that has no row leaves the run open.
        if (!call.Row(v, y)) continue;
        // The column is noted after the value has proved to have a row, so a position that fails
        // leaves its column open to the next one on the same x.
        call.NoteColumn(x);
        run.push_back(POINT { x, y });
        call.SelectionMark(x, y);
    }
    // A continued drawing links up with the position just before firstIndex. Requiring originIndex
    // to be smaller than firstIndex keeps that position from falling before the origin.
    if (ctx.continued == 1 && run.size() > 1 && ctx.originIndex < ctx.firstIndex) {
        const int before = ctx.firstIndex - 1;
        const int j = call.FindByTime(before);
        double v = 0;
        int x = 0, y = 0;
        // The matcher starts at firstIndex, so the earlier position is looked up by time, and the
        // bar found is checked against barCount before its value is read.
        if (j >= 0 && j < call.barCount && call.Number(0, j, v) && call.Row(v, y) && call.XA(before, x)) {
            MoveToEx(call.dc, x, y, nullptr);
            LineTo(call.dc, run.front().x, run.front().y);
        }
    }
    if (run.size() > 1) Polyline(call.dc, run.data(), static_cast<int>(run.size()));
    SelectObject(call.dc, oldPen);
}

// Draws segment by segment from the previous point instead of gathering a run; running tells
// whether there is a previous point to start from.
void FormulaCurveSmooth(FormulaDrawCall& call, int penStyle)
{
    const FormulaDrawContext& ctx = call.context;
    const COLORREF c = call.Colour();
    Gdiplus::Graphics graphics(call.dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // GDI+ takes alpha, red, green and blue separately, so the COLORREF is split; alpha 255 makes
    // the line opaque.
    Gdiplus::Pen pen(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)),
                     static_cast<Gdiplus::REAL>(call.width));
    pen.SetDashStyle(FormulaCurveDash(penStyle));
    const int end = call.DrawEnd();
    bool running = false;
    POINT previous {};
    FormulaDrawCall::Matcher match(call, ctx.firstIndex);
    for (int i = call.DrawBegin(); i < end; ++i) {
        const int j = match.At(i);
        int x = 0, y = 0;
        if (j < 0 || !call.XA(i, x) || call.ColumnDrawn(x)) continue;
        double v = 0;
        // After a gap the next value sets a pixel rather than a line, so nothing bridges the
        // missing value.
        if (!call.Number(0, j, v)) {
            running = false;
            continue;
        }
        if (!call.Row(v, y)) continue;
        call.NoteColumn(x);
        if (!running) {
            // The first point of a run is set as a pixel, so a value standing alone between two
            // gaps still shows.
            SetPixel(call.dc, x, y, c);
            previous = POINT { x, y };
            running = true;
            call.SelectionMark(x, y);
            continue;
        }
        // A repeated point has no length to draw, and a point above row 1 is passed over. Previous
        // stays as it was: with points (10,50), (11,0) and (12,40) a single line runs from (10,50)
        // to (12,40).
        if ((x == previous.x && y == previous.y) || y < 1) continue;
        graphics.DrawLine(&pen, static_cast<Gdiplus::REAL>(previous.x), static_cast<Gdiplus::REAL>(previous.y),
                          static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y));
        previous = POINT { x, y };
        call.SelectionMark(x, y);
    }
}

}  // namespace

// Confines drawing to the plot, then takes the GDI+ or the plain GDI path by the antialias
// setting. Both paths rely on the readiness checks made here.
void FormulaDrawCurve(FormulaDrawCall& call, int penStyle)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    const RECT& plot = call.plot;
    // A region leaves out its right and bottom edges, so the added 1 keeps the row plot.bottom
    // drawable.
    HRGN clip = CreateRectRgn(plot.left, plot.top, plot.right, plot.bottom + 1);
    // The device context takes a copy of the region, which is why the handle can be deleted
    // straight away. RGN_COPY replaces a clip set earlier instead of intersecting with it.
    ExtSelectClipRgn(call.dc, clip, RGN_COPY);
    DeleteObject(clip);
    if (call.ui->settings.antiAlias)
        FormulaCurveSmooth(call, penStyle);
    else
        FormulaCurvePlain(call, penStyle);
    // A null region removes clipping altogether, so a clip set before the call does not come back.
    SelectClipRgn(call.dc, HRGN());
}

// Marks each value that has a place with a small ring for kind 2, a diagonal cross for kind 4 and
// a dot for other kinds. Columns are not tracked here, so positions sharing an x all draw.
void FormulaDrawDots(FormulaDrawCall& call, int kind)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    HDC dc = call.dc;
    const auto line = [dc](int x1, int y1, int x2, int y2) {
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
    };
    HPEN pen = call.HasColour() ? GetFormulaPen(call.Colour(), call.width, PS_SOLID) : call.ui->pens.common;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int end = call.DrawEnd();
    FormulaDrawCall::Matcher match(call, call.context.firstIndex);
    for (int i = call.DrawBegin(); i < end; ++i) {
        const int j = match.At(i);
        double v = 0;
        int x = 0, y = 0;
        if (j < 0 || !call.Number(0, j, v) || !call.Row(v, y) || !call.XB(i, x)) continue;
        if (kind == 2) {
            // LineTo leaves out its end point, so the ends lie one pixel further on. At pen width
            // 1 the four strokes are three pixels long each and form a 5 x 5 ring with open
            // corners.
            line(x - 1, y - 2, x + 2, y - 2);
            line(x - 1, y + 2, x + 2, y + 2);
            line(x - 2, y - 1, x - 2, y + 2);
            line(x + 2, y - 1, x + 2, y + 2);
        } else if (kind == 4) {
            // Both diagonals cover five pixels, from x - 2 to x + 2, and cross at the value's own
            // pixel.
            line(x - 2, y - 2, x + 3, y + 3);
            line(x - 2, y + 2, x + 3, y - 3);
        } else {
            line(x, y, x + 1, y);
        }
        call.SelectionMark(x, y);
    }
    SelectObject(dc, oldPen);
}

namespace {

// The row sticks grow from: the range's end nearest 0, or 0 inside the range.
bool FormulaStickBaseRow(const FormulaDrawCall& call, int& y)
{
    const double lo = call.context.minimum, hi = call.context.maximum;
    // On the logarithmic scale 0 stands for the value 1. A range of 10 to 1000 has logarithms 1 to
    // 3 and grows from 10; a range of 0.1 to 100 has -1 to 2 and grows from 1.
    if (call.Logarithmic()) {
        const double llo = std::log10(lo), lhi = std::log10(hi);
        return call.RowOfScaled(llo > 0 ? llo : lhi < 0 ? lhi : 0.0, y);
    }
    // A range of 5 to 20 gives 5, one of -8 to -2 gives -2, and one of -3 to 4 gives 0.
    return call.Row(lo > 0 ? lo : hi < 0 ? hi : 0.0, y);
}

}  // namespace

// Draws a line from the common base row to the row of the value. Where several positions fall on
// one column, the first with a drawable value takes it.
void FormulaDrawSticks(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    int base = 0;
    if (!FormulaStickBaseRow(call, base)) return;
    HDC dc = call.dc;
    HGDIOBJ oldPen = SelectObject(dc, call.ui->pens.common);
    const int end = call.DrawEnd();
    FormulaDrawCall::Matcher match(call, call.context.firstIndex);
    for (int i = call.DrawBegin(); i < end; ++i) {
        const int j = match.At(i);
        double v = 0;
        int x = 0, y = 0;
        if (j < 0 || !call.XA(i, x) || call.ColumnDrawn(x)) continue;
        if (!call.Number(0, j, v) || !call.Row(v, y)) continue;
        call.NoteColumn(x);
        // A line from a row to itself would draw nothing, so a value on the base row is set as a
        // pixel.
        if (y == base) {
            SetPixel(dc, x, y, call.HasColour() ? call.Colour() : call.DefaultColour());
        } else {
            // The pen can change from stick to stick with the sign of the value. The one selected
            // before the loop is put back at the end, whichever was used last.
            SelectObject(dc, call.HasColour() ? GetFormulaPen(call.Colour(), call.width, PS_SOLID)
                             : v < 0          ? call.ui->pens.kLineDown
                                              : call.ui->pens.kLineUp);
            MoveToEx(dc, x, base, nullptr);
            LineTo(dc, x, y);
        }
        call.SelectionMark(x, y);
    }
    SelectObject(dc, oldPen);
}

namespace {

// Kind 7's own linear scale grows from 0 to the maximum; a volume of 0 stays on the base row
// even when the maximum is 0 and the scale infinite.
bool FormulaVolumeRow(const FormulaDrawCall& call, double v, int& y)
{
    if (call.Logarithmic()) return call.Row(v, y);
    // Pixels per unit of volume: a plot 200 high with a maximum of 5000 gives 0.04, so a volume of
    // 2500 reaches 100 pixels from the base.
    const double s = (call.plot.bottom - call.plot.top) / call.context.maximum;
    return call.RowOfDistance(v == 0 ? 0.0 : v * s, y);
}

}  // namespace

// Merges positions that share a left edge into one stick, then draws it as a body, a line or a
// single row, depending on its width and height. The merged value sets the height, while the
// group's last bar sets the direction.
void FormulaDrawVolumeSticks(FormulaDrawCall& call)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    const FormulaDrawContext& ctx = call.context;
    CUIPropertyMgr* ui = call.ui;
    HDC dc = call.dc;
    int base = 0;
    // The base comes from the same scale as the sticks; mixing the two would lift a volume of 0
    // off the base row.
    if (call.Logarithmic() ? !FormulaStickBaseRow(call, base) : !FormulaVolumeRow(call, 0.0, base)) return;
    int bodyWidth = 0;
    if (!FormulaToPixel(ctx.bodyWidth, bodyWidth)) return;
    HGDIOBJ oldPen = SelectObject(dc, ui->pens.common);
    const int end = call.DrawEnd();
    FormulaDrawCall::Matcher match(call, ctx.firstIndex);
    int i = call.DrawBegin();
    while (i < end) {
        const int j = match.At(i);
        int x = 0;
        if (!call.LeftA(i, x)) {
            ++i;
            continue;
        }
        if (j < 0) {
            ++i;
            continue;
        }
        double v = 0;
        bool present = call.Number(0, j, v);
        // The positions after it on the same x are one stick: the largest value, the last bar.
        int next = i + 1;
        for (int xn = 0; next < end && call.LeftA(next, xn) && xn == x; ++next) {
            // The matcher is asked at the start of a group, and the positions inside the group are
            // looked up by time.
            const int jn = call.FindByTime(next);
            double vn = 0;
            if (jn >= 0 && jn < call.barCount && call.Number(0, jn, vn)) {
                // If the first position has no value, the first one found replaces it instead of
                // being compared with the 0 that v started from.
                v = present ? std::max(v, vn) : vn;
                present = true;
            }
        }
        // Counts on from the group's first bar and stops at the last bar there is. With j = 40 and
        // three positions the result is 42, or 41 when barCount is 42. The sum is made in long
        // long so that it cannot overflow.
        const int finalJ = static_cast<int>(std::min<long long>(static_cast<long long>(j) + (next - i - 1), call.barCount - 1));
        // The index moves past the whole group before the next check can skip it; otherwise a
        // group without a value would repeat for ever.
        i = next;
        int y = 0;
        if (!present || !FormulaVolumeRow(call, v, y)) continue;
        const int right = x + bodyWidth;
        // The value's row may lie on either side of the base, so the two are sorted before being
        // held to the plot. The bottom may go one past plot.bottom because a rectangle leaves out
        // its lower edge.
        const int top = std::max(std::min(base, y), static_cast<int>(call.plot.top));
        const int bottom = std::min(std::max(base, y), static_cast<int>(call.plot.bottom) + 1);
        const Veko::KLineBar& bar = call.bars[finalJ];
        const bool falling = bar.Close < bar.Open;
        const bool rising = bar.Close > bar.Open;
        HPEN pen;
        HBRUSH brush;
        if (call.HasColour()) {
            pen = GetFormulaPen(call.Colour(), call.width, PS_SOLID);
            brush = GetFormulaBrush(call.Colour());
        } else {
            pen = falling ? ui->pens.kLineDown : rising ? ui->pens.kLineUp : ui->pens.kLineFlat;
            brush = falling ? ui->brushes.kLineDown : rising ? ui->brushes.kLineUp : ui->brushes.kLineFlat;
        }
        // Two rows or more make a body. Base 300 and value row 299 give top 299 and bottom 300,
        // which is drawn as one row at 299.
        if (top + 1 < bottom) {
            // A rectangle without width would fill nothing, so a vertical line stands in for the
            // body.
            if (bodyWidth == 0) {
                SelectObject(dc, pen);
                MoveToEx(dc, x, top, nullptr);
                LineTo(dc, x, bottom);
            } else {
                const RECT body { x, top, right, bottom };
                // A bar that closes where it opened follows the setting for rising bars. An output
                // colour of its own changes the pen and brush but not this choice.
                const bool hollow = falling ? ui->settings.hollowDown : ui->settings.hollowUp;
                if (hollow)
                    FrameRect(dc, &body, brush);
                else
                    FillRect(dc, &body, brush);
            }
        } else {
            const int row = std::max(bottom - 1, static_cast<int>(call.plot.top));
            if (bodyWidth == 0) {
                SetPixel(dc, x, row, falling ? RGB(0, 0xFF, 0) : static_cast<COLORREF>(0x29329D));
            } else {
                SelectObject(dc, pen);
                MoveToEx(dc, x, row, nullptr);
                LineTo(dc, right, row);
            }
        }
        call.SelectionMark((x + right) / 2, ctx.maximum > 0 ? top : bottom);
    }
    SelectObject(dc, oldPen);
}

void FormulaDrawArrows(FormulaDrawCall& call, int kind)
{
    if (!call.PerBarReady() || !call.ScaleReady()) return;
    // The glyphs span columns 0 to 8 and rows 0 to 12, with the tip first. The eighth point
    // repeats the first so that Polyline closes the outline; Polygon closes by itself and takes
    // seven.
    static const POINT upGlyph[8] = { { 4, 0 }, { 0, 4 }, { 2, 4 }, { 2, 12 }, { 6, 12 }, { 6, 4 }, { 8, 4 }, { 4, 0 } };
    static const POINT downGlyph[8] = { { 4, 12 }, { 0, 8 }, { 2, 8 }, { 2, 0 }, { 6, 0 }, { 6, 8 }, { 8, 8 }, { 4, 12 } };
    const bool up = kind == 8 || kind == 10;
    const bool filled = kind == 8 || kind == 9;
    const POINT* glyph = up ? upGlyph : downGlyph;
    HDC dc = call.dc;
    SetROP2(dc, R2_COPYPEN);
    SetPolyFillMode(dc, WINDING);
    SelectObject(dc, call.HasColour() ? GetFormulaPen(call.Colour(), call.width, PS_SOLID) : call.ui->pens.common);
    SelectObject(dc, call.HasColour() ? GetFormulaBrush(call.Colour()) : call.ui->brushes.common);
    const int end = call.DrawEnd();
    for (int i = call.DrawBegin(1); i < end; ++i) {
        const int j = call.FindByTime(i);
        if (j < 0 || j >= call.barCount) continue;
        // One value serves twice: its truth decides whether there is an arrow, and its size gives
        // the row.
        const CalcParam& p = call.Value(0, j);
        double v = 0;
        int x = 0, y = 0;
        if (!CalcParamIsTrue(p) || !call.Number(0, j, v) || !call.Row(v, y) || !call.XB(i, x)) continue;
        // Centred on the bar with the tip on the value's row.
        const int ox = x - 4;
        // For a value at (100,50) the up arrow has its tip there and reaches down to row 62, while
        // the down arrow starts at row 38 and ends with its tip on 50.
        const int oy = up ? y : y - 12;
        POINT points[8];
        for (int k = 0; k < 8; ++k) points[k] = POINT { glyph[k].x + ox, glyph[k].y + oy };
        if (filled) Polygon(dc, points, 7);
        Polyline(dc, points, 8);
    }
}
