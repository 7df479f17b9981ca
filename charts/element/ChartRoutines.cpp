/*
 * Small free functions that chart elements call for axis scaling, line hit tests, field filtering
 * and tab drawing. None of them keeps state between calls or calls another exported one. The first
 * three work from their arguments alone, while the tab shape also reads its sizes from the shared
 * UI property manager.
 */
#include "charts/element/ChartRoutines.h"

#include <cmath>

#include "charts/component/UIPropertyMgr.h"

AxisStep CalcAxisStep(double range)
{
    // The loops below would never end on these.
    if (!std::isfinite(range) || range < 0) range = 0;
    AxisStep out;
    int shifts = 0;
    // r becomes the leading digits of range, in [1, 10), while step takes the power of ten.
    // Starting from a step of 1, range 250 gives r = 2.5 and 100, then the 0.5 factor makes 50.
    // Zero skips the loops and takes the 0.2 factor.
    double r = range;
    if (r != 0) {
        while (r < 1) {
            out.step *= 0.1;
            r *= 10;
        }
        while (r >= 10) {
            out.step *= 10;
            r *= 0.1;
            ++shifts;
        }
    }
    if (r <= 1.4) out.step *= 0.2;
    else if (r <= 2.1) out.step *= 0.3;
    else if (r <= 4.9) out.step *= 0.5;

    if (out.step < 0.0001) {
        out.step = 0.0001;
        out.decimals = 5;
    } else if (out.step < 0.001) {
        out.decimals = 4;
    } else if (out.step < 0.01) {
        out.decimals = 3;
    } else if (out.step < 0.1) {
        out.decimals = 2;
    } else if (out.step < 1) {
        out.decimals = 1;
    }
    out.decimals -= std::min(out.decimals, shifts);
    return out;
}

namespace {

bool Between(long value, long a, long b) { return a <= b ? (a <= value && value <= b) : (b <= value && value <= a); }

}  // namespace

bool IsPointNearSegment(POINT point, POINT a, POINT b)
{
    constexpr long Tolerance = 3;
    if (a.x == b.x) return std::labs(point.x - a.x) < Tolerance && Between(point.y, a.y, b.y);
    if (a.y == b.y) return std::labs(point.y - a.y) < Tolerance && Between(point.x, a.x, b.x);
    if (!Between(point.x, a.x, b.x)) return false;
    // In doubles: the squares of screen coordinates overflow 32 bits and m * m 64 bits.
    const auto square = [](double dx, double dy) { return dx * dx + dy * dy; };
    const double d1 = square(double(point.x) - a.x, double(point.y) - a.y);
    const double d2 = square(double(point.x) - b.x, double(point.y) - b.y);
    const double length = square(double(a.x) - b.x, double(a.y) - b.y);
    // m is twice the dot product of a-to-point and a-to-b, so d1 - m * m / (4 * length) is the
    // squared distance to the line. For a (0,0), b (10,10) and point (5,7): 74 - 240 * 240 / 800 =
    // 2, below 9, a hit. length is a square, and non-zero because a.x != b.x here.
    const double m = d1 - d2 + length;
    return d1 - m * m / (4 * length) < double(Tolerance * Tolerance);
}

std::vector<int> FilterFieldIds(const int* known, int knownCount, const std::vector<int>& chosen)
{
    std::vector<int> out;
    if (!known || knownCount <= 0) return out;
    // An empty choice means every known field. Otherwise the result follows the order of chosen:
    // known {1, 2, 3} with chosen {3, 9, 1} gives {3, 1}.
    if (chosen.empty()) return std::vector<int>(known, known + knownCount);
    for (const int id : chosen) {
        for (int i = 0; i < knownCount; ++i) {
            if (known[i] == id) {
                out.push_back(id);
                break;
            }
        }
    }
    return out;
}

void DrawTabShape(HDC dc, HPEN pen, HBRUSH brush, int x, bool closed)
{
    const ChartMetrics& metrics = GetUIPropertyMgr()->metrics;
    const int top = metrics.tabTopWidth;
    const int bottom = metrics.tabBottomWidth;
    const int height = metrics.tabHeight;
    const int bottomLeft = x - (bottom - top) / 2;
    const POINT points[4] = { { x, 0 }, { bottomLeft, height }, { bottomLeft + bottom, height }, { x + top, 0 } };
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Polygon(dc, points, 4);
    SelectObject(dc, pen);
    if (closed) {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Polygon(dc, points, 4);
    } else {
        // Polyline leaves out the edge from the last point back to the first, which is the top
        // edge at y = 0.
        Polyline(dc, points, 4);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}
