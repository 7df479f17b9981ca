/*
 * Does the plane geometry behind drawing and hit testing: distances, angles, line crossings, and
 * whether a point lies near a line, polygon, ellipse or arc. The line tests build on each other:
 * ClassifyOnSegment places a point along a segment, IntersectLines packs two such classes into its
 * result, LineRectCrossings filters on that, and IsNearLine uses the crossings to extend a line to
 * the edge of a rectangle. The functions keep no state, and near-zero lengths and determinants are
 * compared with Eps before a division. Angles are in radians.
 */
#include "drawing/geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Veko::LineKit {

// The corners run around the rectangle, so k and (k + 1) % 4 always share an edge;
// LineRectCrossings relies on that order. Another k gives a default point.
gePoint geRect::Corner(int k) const
{
    switch (k) {
    case 0: return origin;
    case 1: return { origin.x, origin.y + height };
    case 2: return { origin.x + width, origin.y + height };
    case 3: return { origin.x + width, origin.y };
    default: return {};
    }
}

double Distance(const gePoint& a, const gePoint& b)
{
    return std::sqrt((b.y - a.y) * (b.y - a.y) + (b.x - a.x) * (b.x - a.x));
}

// Measures to the endless line through a and b, not to the segment. For a (0,0), b (4,0) and p
// (2,3) the numerator is 12 and the length 4, which gives 3.
double DistancePL(const gePoint& a, const gePoint& b, const gePoint& p)
{
    const double length = std::sqrt((a.x - b.x) * (a.x - b.x) + (b.y - a.y) * (b.y - a.y));
    // Two coinciding points define no line, so the distance to a is used instead of dividing by
    // almost zero.
    if (length < Eps) return Distance(a, p);
    return std::fabs(p.y * (a.x - b.x) + p.x * (b.y - a.y) + (b.x * a.y - a.x * b.y)) / length;
}

// Direction from a to b, from 0 up to TwoPi, and 0 when the points coincide. acos covers just half
// the circle, so a negative dy takes the mirrored angle: (0,-1) seen from (0,0) gives TwoPi -
// pi/2.
double Angle(const gePoint& a, const gePoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (std::fabs(dx) < Eps && std::fabs(dy) < Eps) return 0;
    const double length = std::max(std::sqrt(dx * dx + dy * dy), Eps);
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    const double angle = std::acos(std::clamp(dx / length, -1.0, 1.0));
    return dy / length >= 0 ? angle : TwoPi - angle;
}

gePoint GetPointByPal(const gePoint& origin, double angle, double length)
{
    return { origin.x + length * std::cos(angle), origin.y + length * std::sin(angle) };
}

// Tells whether p lies on the segment, else on which side of its start it falls. For a (0,0), b
// (4,1) and p (6,1.5) the cross product is 0 but p is beyond b, so the answer is AheadOfStart.
int ClassifyOnSegment(const geSegment& s, const gePoint& p)
{
    const gePoint& a = s.p1;
    const gePoint& b = s.p2;
    const double cross = (a.y - b.y) * (p.x - b.x) - (a.x - b.x) * (p.y - b.y);
    if (std::fabs(cross) < Eps && (b.x - p.x) * (a.x - p.x) < Eps && (b.y - p.y) * (a.y - p.y) < Eps) return OnSegment;
    // The longer axis decides the side, as on a nearly vertical segment the x differences would be
    // too small to carry a sign.
    if (std::fabs(b.x - a.x) >= std::fabs(b.y - a.y))
        return 40000 * (p.x - a.x) * (b.x - a.x) > Eps ? AheadOfStart : BehindStart;
    return 40000 * (p.y - a.y) * (b.y - a.y) > Eps ? AheadOfStart : BehindStart;
}

// Crosses the endless lines through s and e. Parallel or coinciding lines return 0, and coinciding
// ones set out to the start of s.
int IntersectLines(const geSegment& s, const geSegment& e, gePoint& out)
{
    const gePoint& a1 = s.p1;
    const gePoint& a2 = s.p2;
    const gePoint& b1 = e.p1;
    const gePoint& b2 = e.p2;
    const auto onLineOfS = [&](const gePoint& b) {
        return std::fabs((a1.x - b.x) * (a2.y - b.y) - (a1.y - b.y) * (a2.x - b.x)) < Eps;
    };
    if (onLineOfS(b1) && onLineOfS(b2)) {
        out = a1;
        return 0;
    }
    const double d = (a1.x - a2.x) * (b1.y - b2.y) - (a1.y - a2.y) * (b1.x - b2.x);
    if (std::fabs(d) < Eps) return 0;
    // t is the position along s, from 0 at a1 to 1 at a2. For (0,0)-(4,0) against (2,-1)-(2,1), d
    // is 8 and t is 0.5, so out is (2,0).
    const double t = ((a1.x - b1.x) * (b1.y - b2.y) - (a1.y - b1.y) * (b1.x - b2.x)) / d;
    out = a1 + (a2 - a1) * t;
    const int o = ClassifyOnSegment(s, out);
    const int q = ClassifyOnSegment(e, out);
    // Bit 0 marks a crossing, bits 2 and 3 hold the class on s, and bits 5 and 6 the class on e.
    // With o = 1 and q = 2 the result is 69.
    return ((((q * 8) % 32) | (o & 3)) * 4) | 1;
}

// Collects where the line through s meets the edges of r. The class on s is not tested, so
// crossings beyond its ends count as well.
int LineRectCrossings(const geSegment& s, const geRect& r, std::vector<gePoint>& out)
{
    out.clear();
    for (int k = 0; k < 4; ++k) {
        gePoint crossing;
        const int code = IntersectLines(s, { r.Corner(k), r.Corner((k + 1) % 4) }, crossing);
        if (!(code & CrossingFound) || !(code & CrossingOnSecond)) continue;
        // A line through a corner meets two edges at one point, which is kept once so that the
        // count stays meaningful to IsNearLine.
        if (std::find(out.begin(), out.end(), crossing) == out.end()) out.push_back(crossing);
    }
    return static_cast<int>(out.size());
}

bool IsNearLine(const gePoint& p1, const gePoint& p2, const gePoint& pt, int kind, double tolerance, double width,
                double height)
{
    // Cheap rejection by distance to the endless line; a distance equal to the tolerance is
    // already too far.
    if (tolerance <= DistancePL(p1, p2, pt)) return false;
    const geSegment segment { p1, p2 };
    std::vector<gePoint> crossings;
    const int n = LineRectCrossings(segment, { { 0, 0 }, width, height }, crossings);
    const auto classOf = [&](int i) { return ClassifyOnSegment(segment, crossings[i]); };
    gePoint start = p1, end = p2;
    if (kind == SegmentExtendStart) {
        if (n > 0 && classOf(0) == BehindStart) start = crossings[0];
        if (n >= 2 && classOf(1) == BehindStart) start = crossings[1];
    } else if (kind == SegmentExtendEnd) {
        if (n > 0 && classOf(0) == AheadOfStart) end = crossings[0];
        if (n >= 2 && classOf(1) == AheadOfStart) end = crossings[1];
    } else if (kind == SegmentExtendBoth) {
        if (n == 1 && classOf(0) == BehindStart) start = crossings[0];
        if (n == 1 && classOf(0) == AheadOfStart) end = crossings[0];
        // The two crossings may come in either order, since the box test below takes the minimum
        // and maximum of both ends.
        if (n == 2) {
            start = crossings[0];
            end = crossings[1];
        }
    }
    // The bounding box, grown by the tolerance, limits the endless line to its piece. For
    // (0,0)-(10,0) and tolerance 3, the point (12,2) is near and (14,2) is not.
    return std::min(start.x, end.x) - tolerance <= pt.x && pt.x <= std::max(start.x, end.x) + tolerance &&
           std::min(start.y, end.y) - tolerance <= pt.y && pt.y <= std::max(start.y, end.y) + tolerance;
}

bool IsNearPolyline(double tolerance, const std::vector<gePoint>& points, const gePoint& pt)
{
    // Written as i + 1 < size so that an empty list does not wrap the unsigned count.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (IsNearLine(points[i], points[i + 1], pt, SegmentPlain, tolerance, 10, 10)) return true;
    return false;
}

bool IsOnPolygon(const std::vector<gePoint>& points, const gePoint& pt, double tolerance)
{
    if (points.size() < 2) return false;
    // The polyline is open, so the closing edge from last to first point is tested on its own.
    return IsNearPolyline(tolerance, points, pt) ||
           IsNearLine(points.front(), points.back(), pt, SegmentPlain, tolerance, 10, 10) || IsInsidePolygon(points, pt);
}

// Even-odd test: counts the edges crossed to the left of pt, and an odd count means inside. In the
// square (0,0)-(4,4) the point (2,2) passes just the edge at x = 0. With no points j wraps, but
// the loop does not run.
bool IsInsidePolygon(const std::vector<gePoint>& points, const gePoint& pt)
{
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const gePoint& vi = points[i];
        const gePoint& vj = points[j];
        // One end of the range is open, so a vertex shared by two edges is not counted twice on
        // the way through. Horizontal edges are skipped, which also keeps the division below from
        // meeting zero.
        if (!((pt.y > vi.y && pt.y <= vj.y) || (pt.y > vj.y && pt.y <= vi.y))) continue;
        const double x = vi.x + (pt.y - vi.y) / (vj.y - vi.y) * (vj.x - vi.x);
        if ((pt.x >= vi.x || pt.x >= vj.x) && pt.x > x) inside = !inside;
    }
    return inside;
}

namespace {

// Inside the ellipse of radii grown by the tolerance and outside the one shrunk by it.
bool IsOnRing(double rx, double ry, const gePoint& centre, const gePoint& pt)
{
    if (rx < Eps || ry < Eps) return false;
    const gePoint d = pt - centre;
    const double outerX = rx + HitTolerance, outerY = ry + HitTolerance;
    // A radius smaller than the tolerance would shrink to zero or below; Eps keeps the divisor
    // positive.
    const double innerX = std::max(rx - HitTolerance, Eps), innerY = std::max(ry - HitTolerance, Eps);
    return d.x * d.x / (outerX * outerX) + d.y * d.y / (outerY * outerY) - 1 <= 0 &&
           d.x * d.x / (innerX * innerX) + d.y * d.y / (innerY * innerY) - 1 >= 0;
}

}  // namespace

// p1 and p2 are opposite corners of the box around the ellipse, so half their distances are the
// radii.
bool IsOnEllipseRing(const gePoint& p1, const gePoint& p2, const gePoint& pt)
{
    const gePoint centre = (p1 + p2) / 2;
    return IsOnRing(std::fabs(p1.x - centre.x), std::fabs(p1.y - centre.y), centre, pt);
}

// Takes a non-negative sweep, as with a negative one no angle lies between start and end.
bool IsOnArc(double rx, const gePoint& centre, const gePoint& pt, double ry, double start, double sweep)
{
    if (!IsOnRing(rx, ry, centre, pt)) return false;
    const double theta = Angle(centre, pt);
    const double end = start + sweep;
    if (end <= TwoPi) return start <= theta && theta <= end;
    // The arc runs past the zero direction. With start 3*pi/2 and sweep pi, angles from 3*pi/2 to
    // TwoPi and from 0 to pi/2 match.
    return (start <= theta && theta <= TwoPi) || theta <= end - TwoPi;
}

}  // namespace Veko::LineKit
