// The plane geometry of the drawing tools: anchors, segments and rectangles, the measures scripts
// use, and the hit tests that decide whether the pointer is on a drawing. Hit tests work in
// canvas pixels (y up); angles are radians from +x towards +y. No state; any thread.
#pragma once

#include <vector>

#include "sdk/component/CoordTransI.h"

namespace Veko::LineKit {

inline constexpr double TwoPi = 6.283185307179586;
// How near the pointer must come to a drawing, in canvas pixels.
inline constexpr double HitTolerance = 8.0;

// One stored anchor: its bar position as last computed and its date-time and price.
struct geAnchor {
    geAnchor() { user.DateTime.Year = user.DateTime.Month = user.DateTime.Day = -1; }

    gePoint bar { -1.0, -1.0 };
    Interface::UsrPoint user { {}, -1.0 };
};

struct geSegment {
    gePoint p1;
    gePoint p2;
};

struct geRect {
    gePoint origin;
    double width { 0 };
    double height { 0 };

    // 0 (x, y), 1 (x, y + height), 2 (x + width, y + height), 3 (x + width, y); others (0, 0).
    gePoint Corner(int k) const;
};

double Distance(const gePoint& a, const gePoint& b);
// From the line through a and b; from a when they coincide.
double DistancePL(const gePoint& a, const gePoint& b, const gePoint& p);
// In [0, 2π); 0 for coinciding points.
double Angle(const gePoint& a, const gePoint& b);
gePoint GetPointByPal(const gePoint& origin, double angle, double length);

// Where p lies against the segment: 1 on it, 4 ahead of p1 (towards p2), 2 behind p1.
inline constexpr int OnSegment = 1;
inline constexpr int BehindStart = 2;
inline constexpr int AheadOfStart = 4;
int ClassifyOnSegment(const geSegment& s, const gePoint& p);

// Bits of IntersectLines: an intersection exists, it lies on s, behind s.p1, on e, behind e.p1.
inline constexpr int CrossingFound = 0x01;
inline constexpr int CrossingOnFirst = 0x04;
inline constexpr int CrossingBehindFirst = 0x08;
inline constexpr int CrossingOnSecond = 0x20;
inline constexpr int CrossingBehindSecond = 0x40;
// The lines through s and e; `out` the crossing when one exists (s.p1 when e lies on s's line).
int IntersectLines(const geSegment& s, const geSegment& e, gePoint& out);
// Where s's line crosses the rectangle's edges (0→1, 1→2, 2→3, 3→0), each point once.
int LineRectCrossings(const geSegment& s, const geRect& r, std::vector<gePoint>& out);

// Segment kinds of IsNearLine: the segment, extended beyond p1, beyond p2, both ways (to the
// w × h canvas border).
inline constexpr int SegmentPlain = 0;
inline constexpr int SegmentExtendStart = 1;
inline constexpr int SegmentExtendEnd = 2;
inline constexpr int SegmentExtendBoth = 3;
bool IsNearLine(const gePoint& p1, const gePoint& p2, const gePoint& pt, int kind, double tolerance, double width,
                double height);
bool IsNearPolyline(double tolerance, const std::vector<gePoint>& points, const gePoint& pt);
// On an edge (the closing one included) or inside.
bool IsOnPolygon(const std::vector<gePoint>& points, const gePoint& pt, double tolerance);
// Even-odd rule.
bool IsInsidePolygon(const std::vector<gePoint>& points, const gePoint& pt);
// Within 8 pixels of the ellipse inscribed in the box with corners p1 and p2.
bool IsOnEllipseRing(const gePoint& p1, const gePoint& p2, const gePoint& pt);
bool IsOnArc(double rx, const gePoint& centre, const gePoint& pt, double ry, double start, double sweep);

}  // namespace Veko::LineKit
