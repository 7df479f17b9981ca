#include "tools/capture/CaptureShape.h"

#include <algorithm>
#include <cmath>

namespace zrtools {

namespace {

constexpr double BarbLength = 15.0;
constexpr double BarbAngle = 3.14159265358979323846 / 6;

POINT Truncated(double x, double y) { return POINT { static_cast<LONG>(x), static_cast<LONG>(y) }; }

}  // namespace

POINT ClampInto(POINT point, const RECT& rect)
{
    return POINT { std::clamp(point.x, rect.left, std::max(rect.left, rect.right)),
                   std::clamp(point.y, rect.top, std::max(rect.top, rect.bottom)) };
}

std::array<POINT, 6> ArrowPolygon(POINT start, POINT tip)
{
    const double dx = tip.x - start.x, dy = tip.y - start.y;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    const double c = std::cos(BarbAngle), s = std::sin(BarbAngle);
    // The shaft's direction turned both ways by the barb angle.
    const double b1x = tip.x - BarbLength * (ux * c - uy * s), b1y = tip.y - BarbLength * (ux * s + uy * c);
    const double b2x = tip.x - BarbLength * (ux * c + uy * s), b2y = tip.y - BarbLength * (-ux * s + uy * c);
    const double qx = tip.x - BarbLength * c * ux, qy = tip.y - BarbLength * c * uy;
    return { POINT { start.x, start.y }, Truncated((b1x + qx) / 2, (b1y + qy) / 2), Truncated(b1x, b1y),
             POINT { tip.x, tip.y },      Truncated(b2x, b2y),                     Truncated((b2x + qx) / 2, (b2y + qy) / 2) };
}

}  // namespace zrtools
