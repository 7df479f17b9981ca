// The drawing tools' plane geometry, one table of cases per function: point arithmetic, distances
// and angles, segment classes and crossings, the hit tests of lines, polylines, polygons,
// ellipses and arcs, and the label's placement and outline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "drawing/geometry/Geometry.h"
#include "drawing/geometry/LabelGeometry.h"
#include "platform/gdiplus.h"

// Its own namespace: the tests of the area are compiled together in batches.
namespace geometry_test {

namespace {

using namespace Veko::LineKit;

constexpr double Pi = 3.14159265358979323846;

// Used in failure messages only. std::to_string prints six decimals, so points that differ by less
// than about 1e-6 can look the same there.
std::string Text(const gePoint& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// A divisor smaller in size than 1e-7 is replaced by 1e-7 with its sign kept, and negative zero
// counts as positive. So (1, 2) / 0 gives (1e7, 2e7), and division by -1e-8 gives (-1e7, -2e7),
// with no infinity in either.
TEST(GePoint, ArithmeticClampsTheDivisorAndComparesWithinEps)
{
    const gePoint p(3, -6);
    EXPECT_EQ(p + gePoint(1, 1), gePoint(4, -5));
    EXPECT_EQ(p - gePoint(1, 1), gePoint(2, -7));
    // A plain number is added to both coordinates: (3 + 2, -6 + 2) is (5, -4).
    EXPECT_EQ(p + 2, gePoint(5, -4));
    EXPECT_EQ(p - 2, gePoint(1, -8));
    EXPECT_EQ(p * 2, gePoint(6, -12));
    EXPECT_EQ(p / 3, gePoint(1, -2));
    const struct {
        double divisor;
        double used;
    } divisions[] = { { 0, 1e-7 }, { 5e-8, 1e-7 }, { -1e-8, -1e-7 }, { -0.0, 1e-7 }, { -2, -2 } };
    for (const auto& d : divisions) {
        const gePoint q = gePoint(1, 2) / d.divisor;
        EXPECT_DOUBLE_EQ(q.x, 1 / d.used) << d.divisor;
        EXPECT_DOUBLE_EQ(q.y, 2 / d.used) << d.divisor;
    }
    gePoint moved(1, 1);
    // Move subtracts its arguments: 1 - 0.5 is 0.5 and 1 - (-2) is 3.
    moved.Move(0.5, -2);
    EXPECT_EQ(moved, gePoint(0.5, 3));
    EXPECT_TRUE(gePoint(1, 1) == gePoint(1 + 5e-8, 1 - 5e-8));
    EXPECT_TRUE(gePoint(1, 1) != gePoint(1 + 2e-7, 1));
    // Differences of 5e-8 and 9e-8 still count as equal while 2e-7 does not. The point comparisons
    // in the other tests lean on this tolerance too.
    EXPECT_FALSE(gePoint(1, 1) != gePoint(1, 1 + 9e-8));
}

// The date and the price start at -1, a value that no real date has, while the time of day starts
// at 0. An unset anchor is therefore told by its date, not by its hour.
TEST(GeAnchor, StartsAtNoBarAndNoDate)
{
    const geAnchor anchor;
    EXPECT_EQ(anchor.bar, gePoint(-1, -1));
    EXPECT_EQ(anchor.user.DateTime.Year, -1);
    EXPECT_EQ(anchor.user.DateTime.Month, -1);
    EXPECT_EQ(anchor.user.DateTime.Day, -1);
    EXPECT_EQ(anchor.user.DateTime.Hour, 0);
    EXPECT_EQ(anchor.user.DateTime.Millisecond, 0);
    EXPECT_EQ(anchor.user.Price, -1.0);
}

TEST(GeRect, CornersRunAroundAndOthersAreTheOrigin)
{
    const geRect r { { 10, 20 }, 30, 40 };
    // The order runs along y first: from (10, 20) by the height to (10, 60), then by the width to
    // (40, 60), then back to (40, 20). An index outside 0 to 3 gives (0, 0), which a caller cannot
    // tell from a real corner lying there.
    const gePoint corners[] = { { 10, 20 }, { 10, 60 }, { 40, 60 }, { 40, 20 }, { 0, 0 }, { 0, 0 } };
    const int ks[] = { 0, 1, 2, 3, 4, -1 };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.Corner(ks[i]), corners[i]) << ks[i];
}

TEST(Measures, DistanceDistancePLAngleAndPointByAngle)
{
    EXPECT_DOUBLE_EQ(Distance({ 0, 0 }, { 3, 4 }), 5);
    const struct {
        gePoint a, b, p;
        double distance;
    } lines[] = {
        { { 0, 0 }, { 10, 0 }, { 5, 3 }, 3 },
        { { 0, 0 }, { 10, 0 }, { 50, -4 }, 4 },  // the infinite line
        { { 2, 2 }, { 2, 2 }, { 5, 6 }, 5 },     // a = b: from a
        { { 0, 0 }, { 1, 1 }, { 1, 0 }, std::sqrt(0.5) },
    };
    // The distance has no sign, so a point at y = -4 is 4 away. When a and b coincide there is no
    // line, and the distance is taken from a: offsets 3 and 4 give 5.
    for (const auto& c : lines) EXPECT_NEAR(DistancePL(c.a, c.b, c.p), c.distance, 1e-12) << Text(c.p);
    const struct {
        gePoint a, b;
        double angle;
    } angles[] = {
        { { 1, 1 }, { 1, 1 }, 0 },          { { 0, 0 }, { 0, 1 }, Pi / 2 },  { { 0, 0 }, { 0, -1 }, 3 * Pi / 2 },
        { { 0, 0 }, { -1, 0 }, Pi },        { { 0, 0 }, { 1, 0 }, 0 },       { { 0, 0 }, { 1, -1 }, 7 * Pi / 4 },
        { { 5, 5 }, { 5 + 5e-8, 5 }, 0 },
    };
    // Angles run from 0 up to 2π and are never negative: straight down the y axis is 3π/2, not
    // -π/2. Two equal points give 0.
    for (const auto& c : angles) EXPECT_NEAR(Angle(c.a, c.b), c.angle, 1e-12) << Text(c.b);
    // The point lies at start + length * (cos, sin): 1 + 10 * 0 and 1 + 10 * 1. The cosine of a
    // rounded π/2 is not exactly 0, hence the comparison within 1e-12.
    const gePoint up = GetPointByPal({ 1, 1 }, Pi / 2, 10);
    EXPECT_NEAR(up.x, 1, 1e-12);
    EXPECT_NEAR(up.y, 11, 1e-12);
}

// Both ends count as on the segment. Any other point is sorted by its side of p1 along the
// segment's direction, even when it is off the line. For the steep segment (3, -1) gives 3 * 1 - 1
// * 10 = -7 and is behind, although its x is larger. A point level with the start, such as (0, 3)
// for the flat one, also counts as behind.
TEST(Segments, ClassifyOnSegment)
{
    const geSegment flat { { 0, 0 }, { 10, 0 } };
    const geSegment steep { { 0, 0 }, { 1, 10 } };
    const struct {
        geSegment s;
        gePoint p;
        int where;
    } cases[] = {
        { flat, { 5, 0 }, OnSegment },      { flat, { 0, 0 }, OnSegment },      { flat, { 10, 0 }, OnSegment },
        { flat, { 15, 0 }, AheadOfStart },  { flat, { -5, 0 }, BehindStart },   { flat, { 5, 3 }, AheadOfStart },
        { flat, { 0, 3 }, BehindStart },    { steep, { 0, 20 }, AheadOfStart }, { steep, { 3, -1 }, BehindStart },
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyOnSegment(c.s, c.p), c.where) << Text(c.p);
}

// The code is a set of bits, and a crossing ahead of a segment has no bit of its own: it shows as
// CrossingFound with neither the "on" nor the "behind" bit for that segment. In the fourth case y
// = x meets x + y = 10 at (5, 5), past the end (1, 1), so only the second segment adds a bit.
TEST(Segments, IntersectLinesCodesTheCrossing)
{
    const struct {
        geSegment s, e;
        int code;
        gePoint at;
    } cases[] = {
        // Crossing on both.
        { { { 0, 0 }, { 10, 10 } }, { { 0, 10 }, { 10, 0 } }, CrossingFound | CrossingOnFirst | CrossingOnSecond, { 5, 5 } },
        // Behind s.p1, on e.
        // At s.p1 itself: on s.
        { { { 5, 5 }, { 10, 10 } }, { { 0, 10 }, { 10, 0 } }, CrossingFound | CrossingOnFirst | CrossingOnSecond, { 5, 5 } },
        { { { 6, 6 }, { 10, 10 } }, { { 0, 10 }, { 10, 0 } }, CrossingFound | CrossingBehindFirst | CrossingOnSecond, { 5, 5 } },
        // Ahead of s, behind e.p1.
        { { { 0, 0 }, { 1, 1 } }, { { 3, 7 }, { 0, 10 } }, CrossingFound | CrossingBehindSecond, { 5, 5 } },
        // Parallel.
        { { { 0, 0 }, { 10, 0 } }, { { 0, 5 }, { 10, 5 } }, 0, { -99, -99 } },
        // e on the line of s: s.p1.
        { { { 1, 1 }, { 10, 1 } }, { { 3, 1 }, { 20, 1 } }, 0, { 1, 1 } },
    };
    for (const auto& c : cases) {
        // The odd start value shows whether the point was written. Parallel lines leave it alone,
        // while coinciding lines return the same code 0 but set it to s.p1.
        gePoint out(-99, -99);
        EXPECT_EQ(IntersectLines(c.s, c.e, out), c.code) << Text(c.s.p1);
        EXPECT_EQ(out, c.at) << Text(c.s.p1) << " " << Text(out);
    }
}

// The segment stands for its infinite line: one from (50, 50) to (100, 50) still crosses at x = 0
// and x = 200. The vectors are compared in order, and the crossings come by edge as x = 0, y =
// 100, x = 200, y = 0, the way the rectangle's corners run.
TEST(Segments, LineRectCrossingsCountsCornersOnce)
{
    const geRect canvas { { 0, 0 }, 200, 100 };
    const struct {
        geSegment s;
        std::vector<gePoint> crossings;
    } cases[] = {
        { { { 50, 50 }, { 100, 50 } }, { { 0, 50 }, { 200, 50 } } },
        { { { 50, 20 }, { 50, 80 } }, { { 50, 100 }, { 50, 0 } } },
        { { { 50, 50 }, { 80, 80 } }, { { 0, 0 }, { 100, 100 } } },  // through the corner (0, 0)
        { { { -20, 20 }, { -10, 10 } }, { { 0, 0 } } },             // touches the corner alone
        { { { -50, -10 }, { -10, -50 } }, {} },                      // misses
        { { { 0, 0 }, { 100, 0 } }, { { 0, 0 }, { 200, 0 } } },     // along an edge
    };
    for (const auto& c : cases) {
        // The vector starts with a stale point, so the function has to clear it, also when the
        // line misses and nothing is added.
        std::vector<gePoint> out { { 7, 7 } };
        EXPECT_EQ(LineRectCrossings(c.s, canvas, out), static_cast<int>(c.crossings.size())) << Text(c.s.p1);
        EXPECT_EQ(out, c.crossings) << Text(c.s.p1);
    }
}

// The tolerance is strict: 7 away is near, 8 is not. Past an unextended end it still applies, so x
// = 107 hits and x = 109 does not. An extended end reaches the canvas edge at x = 200 and has the
// same tolerance beyond it, which makes 207 a hit and 209 a miss.
TEST(HitTests, IsNearLineByKind)
{
    const gePoint p1(50, 50), p2(100, 50);
    const struct {
        gePoint pt;
        int kind;
        bool near;
    } cases[] = {
        { { 75, 57 }, SegmentPlain, true },       { { 75, 58 }, SegmentPlain, false },  // tolerance 8
        { { 107, 50 }, SegmentPlain, true },      { { 109, 50 }, SegmentPlain, false }, // beyond p2 by more than 8
        { { 150, 50 }, SegmentExtendEnd, true },  { { 207, 50 }, SegmentExtendEnd, true },
        { { 209, 50 }, SegmentExtendEnd, false }, { { 20, 50 }, SegmentExtendEnd, false },
        { { 150, 50 }, SegmentExtendBoth, true }, { { 5, 50 }, SegmentExtendBoth, true },
        { { 5, 50 }, SegmentExtendStart, true },  { { 150, 50 }, SegmentExtendStart, false },
        { { 150, 50 }, 9, false },
    };
    // The last three arguments are the tolerance and the canvas width and height, which bound the
    // extended kinds.
    for (const auto& c : cases)
        EXPECT_EQ(IsNearLine(p1, p2, c.pt, c.kind, 8, 200, 100), c.near) << Text(c.pt) << " kind " << c.kind;
    // A segment of one point is the point.
    EXPECT_TRUE(IsNearLine({ 10, 10 }, { 10, 10 }, { 14, 14 }, SegmentExtendBoth, 8, 200, 100));
    // The point is 10 away, more than the tolerance of 8. The hit above is about 5.7 away, and
    // there the extending kind makes no difference, since a single point has no direction to
    // extend.
    EXPECT_FALSE(IsNearLine({ 10, 10 }, { 10, 10 }, { 20, 10 }, SegmentPlain, 8, 200, 100));
}

TEST(HitTests, PolylinesAndPolygons)
{
    const std::vector<gePoint> square { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } };
    EXPECT_TRUE(IsNearPolyline(8, square, { 50, 5 }));
    EXPECT_FALSE(IsNearPolyline(8, square, { 5, 50 }));   // the closing edge is no polyline edge
    // One point makes no edge, so even a hit exactly on it fails, unlike IsNearLine with two equal
    // points.
    EXPECT_FALSE(IsNearPolyline(8, { { 5, 5 } }, { 5, 5 }));
    EXPECT_FALSE(IsNearPolyline(8, {}, { 5, 5 }));

    const struct {
        gePoint pt;
        bool on;
    } cases[] = { { { 50, 50 }, true },  { { -5, 50 }, true },   { { -9, 50 }, false }, { { 50, 107 }, true },
                  { { 150, 50 }, false }, { { 100, 100 }, true } };
    // A point is on the polygon when it is inside or within the tolerance of an edge, the closing
    // edge included: (-5, 50) hits through the edge from (0, 100) back to (0, 0), and (-9, 50) is
    // too far out.
    for (const auto& c : cases) EXPECT_EQ(IsOnPolygon(square, c.pt, 8), c.on) << Text(c.pt);
    EXPECT_FALSE(IsOnPolygon({}, { 0, 0 }, 8));
    EXPECT_FALSE(IsOnPolygon({ { 0, 0 } }, { 0, 0 }, 8));

    const std::vector<gePoint> bow { { 0, 0 }, { 100, 100 }, { 100, 0 }, { 0, 100 } };
    EXPECT_TRUE(IsInsidePolygon(square, { 50, 50 }));
    EXPECT_FALSE(IsInsidePolygon(square, { 150, 50 }));
    // Two triangles meeting at (50, 50): the left one holds (20, 50), neither (50, 20).
    EXPECT_TRUE(IsInsidePolygon(bow, { 20, 50 }));
    // Counting edges to the right of the point shows why: at y = 20 they are crossed at x = 80 and
    // x = 100, an even number, so it is outside.
    EXPECT_FALSE(IsInsidePolygon(bow, { 50, 20 }));
    EXPECT_FALSE(IsInsidePolygon({}, { 0, 0 }));
}

TEST(HitTests, EllipseRingsAndArcs)
{
    const struct {
        gePoint p1, p2, pt;
        bool on;
    } rings[] = {
        { { 0, 0 }, { 100, 50 }, { 100, 25 }, true },  { { 0, 0 }, { 100, 50 }, { 107, 25 }, true },
        { { 0, 0 }, { 100, 50 }, { 109, 25 }, false }, { { 0, 0 }, { 100, 50 }, { 50, 25 }, false },
        { { 0, 0 }, { 0, 50 }, { 0, 25 }, false },     { { 0, 0 }, { 100, 0 }, { 50, 0 }, false },
    };
    // The two points are opposite corners of the ellipse's box, here with the centre (50, 25).
    // Only the outline is hit, so the centre fails. The tolerance is built in: 7 outside still
    // hits, 9 does not. A box without width or height has no ring.
    for (const auto& c : rings) EXPECT_EQ(IsOnEllipseRing(c.p1, c.p2, c.pt), c.on) << Text(c.pt);

    // Angles grow from the x axis towards larger y, so with radius 20 the point (50, 70) is at π/2
    // and (50, 30) at 3π/2. An arc from 3π/2 with a sweep of π ends at 5π/2, so a point just past
    // angle 0 has to be compared as if it were just past 2π.
    const gePoint centre(50, 50);
    const struct {
        double rx, ry, start, sweep;
        gePoint pt;
        bool on;
    } arcs[] = {
        { 20, 20, 0, Pi / 2, { 50, 70 }, true },             // at π/2
        { 20, 20, 0, Pi / 2, { 30, 50 }, false },            // at π
        { 20, 20, 3 * Pi / 2, Pi, { 70, 50.5 }, true },      // past 2π: just past angle 0
        { 20, 20, 3 * Pi / 2, Pi, { 50, 70 }, true },        // the end at π/2
        { 20, 20, 3 * Pi / 2, Pi, { 30, 50 }, false },       // beyond it
        { 20, 20, 3 * Pi / 2, Pi, { 50, 30 }, true },        // at 3π/2
        { 0, 20, 0, Pi, { 50, 70 }, false },                 // no width
        { 20, 0, 0, Pi, { 70, 50 }, false },                 // no height
    };
    // The two radii are not neighbours in the argument list: rx comes first, then the centre and
    // the tested point, then ry. Swapping the points would still compile.
    for (const auto& c : arcs) EXPECT_EQ(IsOnArc(c.rx, centre, c.pt, c.ry, c.start, c.sweep), c.on) << Text(c.pt);
}

// The rules are tried in order and the first match wins, so reordering them changes results: (5,
// -10) gives 1 before the rule for the anchor's own x is reached. Equality matters too: at x = -50
// a y of 5 gives 4 and 30 gives 6, but exactly 15 falls through to a later rule and gives 0.
TEST(Labels, PlacementRules)
{
    const struct {
        double x, y;
        int placement;
    } cases[] = {
        { 50, 10, 0 },   // right of the box, above
        { 10, -30, 2 },  // right, at or below minus the half height
        { 10, 5, 1 },
        { 5, -10, 1 },   // right of the anchor comes first
        { 0, -10, 3 },   // straight at the anchor's x, y < 0
        { -5, -10, 3 },
        { -50, 5, 4 },
        { -50, 30, 6 },
        { -50, 15, 0 },  // y equal to the half height: rule 5, |x| at least the half width
        { -10, 15, 7 },  // rule 5 again, within the half width
        { 0, 0, 0 },
    };
    // 20 and 15 are the half width and half height that the offsets are measured against.
    for (const auto& c : cases) EXPECT_EQ(LabelPlacement(c.x, c.y, 20, 15), c.placement) << c.x << ", " << c.y;
}

TEST(Labels, OutlinesFollowTheMeasuredText)
{
    const FontHandle font = std::make_shared<Gdiplus::Font>(L"Sans", 12.0f);
    float w = 0, h = 0;
    MeasureLabelText(font, L"Label", w, h);
    // These two checks stop the test if the text was not measured, since the expected corners
    // below are built from w and h.
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 5);
    // The box is the measured size cut to whole numbers plus 20 across and 16 in height; a text of
    // 40.6 by 18.2 gives 60 by 34. Deriving it from the measurement keeps the test independent of
    // the font actually found.
    const double W = int(w) + 20, H = int(h) + 16;
    float longer = 0, same = 0;
    MeasureLabelText(font, L"LabelLabel", longer, same);
    EXPECT_GT(longer, w * 1.5f);
    EXPECT_NEAR(same, h, 1.0f);

    std::vector<gePoint> outline;
    gePoint origin;
    LabelOutline({ 20, 60 }, { 0, 0 }, L"Label", LabelOnPoint, font, outline, origin);
    EXPECT_EQ(outline, (std::vector<gePoint> { { 20, 60 }, { 20 + W, 60 }, { 20 + W, 60 - H }, { 20, 60 - H } }));
    // The text origin lies 8 in from the left edge and 8 back from the edge with the larger y: 20
    // + 8 and 60 - 8.
    EXPECT_EQ(origin, gePoint(28, 52));

    // Kind 1 with the box far right and above: case 0, starting at the anchor and the box.
    LabelOutline({ 0, 0 }, { 200, 100 }, L"Label", 1, font, outline, origin);
    // Six points, because the outline includes the tip at the anchor. The check must stop the test
    // on failure, as the lines below index up to 5.
    ASSERT_EQ(outline.size(), 6u);
    EXPECT_EQ(outline[0], gePoint(0, 0));
    EXPECT_EQ(outline[1], gePoint(200, 100));
    EXPECT_EQ(outline[2], gePoint(200, 100 + H));
    // The pointer's base takes 12 units of the box's edge at y = 100, from x = 200 to 212, and the
    // outline closes from there to the anchor.
    EXPECT_EQ(outline[5], gePoint(212, 100));
    EXPECT_EQ(origin, gePoint(208, 100 + H - 8));

    // Kind 3 and no font: an empty outline, the origin untouched.
    origin = { 1, 2 };
    LabelOutline({ 0, 0 }, { 200, 100 }, L"Label", 3, font, outline, origin);
    // The vector still held the six points of the call before, so an unknown kind has to clear it
    // and not merely return.
    EXPECT_TRUE(outline.empty());
    LabelOutline({ 0, 0 }, { 200, 100 }, L"Label", 0, nullptr, outline, origin);
    EXPECT_TRUE(outline.empty());
    EXPECT_EQ(origin, gePoint(1, 2));
    // Starting at 1 proves that the zeros are written when there is no font.
    float nw = 1, nh = 1;
    MeasureLabelText(nullptr, L"x", nw, nh);
    EXPECT_EQ(nw, 0);
    EXPECT_EQ(nh, 0);
}

}  // namespace

}  // namespace geometry_test
