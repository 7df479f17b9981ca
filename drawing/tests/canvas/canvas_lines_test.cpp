// The canvas's straight lines: the extension modes against the canvas edges, the arrow heads at
// the given ends, rays and the lines across the canvas, as the segments reach the graphics object.
#include <cmath>

#include "CanvasFixture.h"

namespace {

using namespace drawingtest;

constexpr double Pi = 3.14159265358979323846;

// A segment in canvas points (y up) of the 100-pixel-high canvas.
Segment Cvs(const gePoint& from, const gePoint& to)
{
    return { { from.x, 100 - from.y }, { to.x, 100 - to.y } };
}

std::string Text(const Segment& s)
{
    return "(" + std::to_string(s.from.x) + ", " + std::to_string(s.from.y) + ")-(" + std::to_string(s.to.x) + ", " +
           std::to_string(s.to.y) + ")";
}

TEST_F(CanvasTest, DrawLineExtendsToTheEdgesByMode)
{
    const PenHandle pen = manager->GetPen(L"default");
    const struct {
        const char* name;
        gePoint p1, p2;
        int mode;
        Segment drawn;
    } cases[] = {
        // Two crossings, (0, 50) behind p1 and (200, 50) ahead.
        { "two, plain", { 50, 50 }, { 100, 50 }, 0, Cvs({ 50, 50 }, { 100, 50 }) },
        { "two, back", { 50, 50 }, { 100, 50 }, 1, Cvs({ 0, 50 }, { 100, 50 }) },
        { "two, ahead", { 50, 50 }, { 100, 50 }, 2, Cvs({ 50, 50 }, { 200, 50 }) },
        { "two, both", { 50, 50 }, { 100, 50 }, 3, Cvs({ 0, 50 }, { 200, 50 }) },
        { "two, both, reversed", { 100, 50 }, { 50, 50 }, 3, Cvs({ 0, 50 }, { 200, 50 }) },
        { "two, both, vertical", { 30, 20 }, { 30, 40 }, 3, Cvs({ 30, 100 }, { 30, 0 }) },
        // Back out through the corner (0, 0), which two edges share.
        { "corner, back", { 50, 50 }, { 80, 80 }, 1, Cvs({ 0, 0 }, { 80, 80 }) },
        // One crossing, the corner (0, 0), ahead of p1.
        { "one, plain", { -20, 20 }, { -10, 10 }, 0, Cvs({ -20, 20 }, { -10, 10 }) },
        { "one, back", { -20, 20 }, { -10, 10 }, 1, Cvs({ -20, 20 }, { -10, 10 }) },
        { "one, ahead", { -20, 20 }, { -10, 10 }, 2, Cvs({ -20, 20 }, { 0, 0 }) },
        { "one, both", { -20, 20 }, { -10, 10 }, 3, Cvs({ -20, 20 }, { 0, 0 }) },
        // None: the line misses the canvas.
        { "none, both", { -50, -10 }, { -10, -50 }, 3, Cvs({ -50, -10 }, { -10, -50 }) },
        { "none, ahead", { -50, -10 }, { -10, -50 }, 2, Cvs({ -50, -10 }, { -10, -50 }) },
        // Other bits of the style are no mode.
        { "mode bits only", { 50, 50 }, { 100, 50 }, 0x403, Cvs({ 0, 50 }, { 200, 50 }) },
        { "unknown mode", { 50, 50 }, { 100, 50 }, 7, Cvs({ 50, 50 }, { 100, 50 }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        impl->segments.clear();
        impl->DrawLine(pen, c.p1, c.p2, c.mode);
        ASSERT_EQ(impl->segments.size(), 1u);
        const Segment& drawn = impl->segments[0];
        EXPECT_TRUE(drawn.from == c.drawn.from && drawn.to == c.drawn.to) << Text(drawn) << " wanted " << Text(c.drawn);
    }
}

TEST_F(CanvasTest, ArrowsAreTwelvePixelWingsAtTheGivenEnds)
{
    const PenHandle pen = manager->GetPen(L"default");
    // A point with an arrow: the wings at 0 ± 15°.
    impl->DrawLine(pen, { 50, 50 }, { 50, 50 }, 0x100);
    ASSERT_EQ(impl->segments.size(), 3u);
    for (int i = 1; i < 3; ++i) {
        const Segment& wing = impl->segments[i];
        EXPECT_EQ(wing.from, gePoint(50, 50));
        const gePoint d(wing.to.x - 50, 50 - wing.to.y);  // back to canvas, y up
        EXPECT_NEAR(std::hypot(d.x, d.y), 12, 1e-9);
        EXPECT_NEAR(std::fabs(std::atan2(d.y, d.x)), Pi / 12, 1e-9);
    }
    EXPECT_NE(impl->segments[1].to, impl->segments[2].to);

    // At p2 the wings point back along the line, from p2 of the unextended segment.
    impl->segments.clear();
    impl->DrawLine(pen, { 50, 50 }, { 100, 50 }, 0x200 | 3);
    ASSERT_EQ(impl->segments.size(), 3u);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(impl->segments[i].from, gePoint(100, 50));
        EXPECT_NEAR(impl->segments[i].to.x, 100 - 12 * std::cos(Pi / 12), 1e-9);
    }
    impl->segments.clear();
    impl->DrawLine(pen, { 50, 50 }, { 100, 50 }, 0x300);
    EXPECT_EQ(impl->segments.size(), 5u);
}

TEST_F(CanvasTest, RaysRunToTheEdgeAndHeroAndVerticalLinesAcrossTheCanvas)
{
    canvas.DrawRay({ 50, 50 }, 0, L"");
    canvas.DrawRay({ 150, 50 }, Pi, L"");
    canvas.DrawHeroLine({ 70, 10 }, L"");
    canvas.DrawVertLine({ 30, 70 }, L"");
    ASSERT_EQ(impl->segments.size(), 4u);
    const Segment wanted[] = { Cvs({ 50, 50 }, { 200, 50 }), Cvs({ 150, 50 }, { 0, 50 }), Cvs({ 0, 10 }, { 200, 10 }),
                               Cvs({ 30, 0 }, { 30, 100 }) };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(impl->segments[i].from == wanted[i].from && impl->segments[i].to == wanted[i].to)
            << i << ": " << Text(impl->segments[i]);
    }
}

}  // namespace
