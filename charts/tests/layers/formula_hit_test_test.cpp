// The hit test of formula output lines. Plot 200 x 100 over 0..100: rows y(v) = 100 - int(v);
// body width 6 and gap 2: bodies start at x0(i) = 8 i + 3, centres at 8 i + 6.
#include "FormulaDrawStage.h"
#include "charts/layers/FormulaHitTest.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace formula_hit_test_test {

using namespace formulatest;

// Bundles the arguments of the hit test, defaulted to the plain geometry above, so that a test
// changes only the field it is about. With these defaults value 50 at position 1 lies at column
// 14, row 50.
struct Probe {
    double bodyWidth { 6 };
    double gap { 2 };
    double minimum { 0 };
    double maximum { 100 };
    // Far above the 10 rows of the test lines, so the bound has no effect until a test lowers it.
    int valueBound { 1000 };
    int count { 10 };
    bool reversed { false };

    // The default series is a temporary that lives until the caller's full expression ends, so the
    // bar pointer taken from it stays valid throughout the hit test.
    bool Hits(const Line& line, POINT point, const Series& series = Series(10, 10)) const
    {
        return HitTestOutputLine(point, PlainPlot, 0, count, 0, series.axis, series.bars.data(),
                                 static_cast<int>(series.bars.size()), &line.record, valueBound, reversed, bodyWidth,
                                 gap, minimum, maximum);
    }
};

// Position 1 with value 50 puts the dot at column 14, row 50. Three columns to the right (17)
// still hits and four (18) does not. Three rows below (53) hits, and four (54) misses even on the
// dot's own column.
TEST(FormulaHitTest, DotsHitWithinThreeColumnsAndFourRows)
{
    for (const int kind : { 2, 4, 5 }) {
        SCOPED_TRACE(kind);
        Line line(kind, 10);
        line.Set(1, 50);
        const Probe probe;
        EXPECT_TRUE(probe.Hits(line, { 17, 50 }));
        EXPECT_FALSE(probe.Hits(line, { 18, 50 }));
        EXPECT_TRUE(probe.Hits(line, { 11, 53 }));
        EXPECT_FALSE(probe.Hits(line, { 14, 54 }));
    }
}

// The vertices lie at (6, 50), (14, 70) and (30, 70), since value 30 maps to row 70. The point
// (10, 60) is half way along the first segment, so it shows that the joining line counts and not
// just its ends; (10, 40) is 20 rows above it and misses.
TEST(FormulaHitTest, CurvesHitOnTheirSegmentsAndVertices)
{
    for (const int kind : { 0, 24, 30 }) {
        SCOPED_TRACE(kind);
        Line line(kind, 10);
        line.Set(0, 50);
        line.Set(1, 30);
        // An empty value does not break the joining.
        line.Set(3, 30);
        const Probe probe;
        EXPECT_TRUE(probe.Hits(line, { 14, 70 }));
        EXPECT_TRUE(probe.Hits(line, { 6, 50 }));
        EXPECT_TRUE(probe.Hits(line, { 10, 60 }));
        // Position 2 is empty, so column 22 can only hit through the level segment from column 14
        // to 30 at row 70. One row below it hits, three rows below does not.
        EXPECT_TRUE(probe.Hits(line, { 22, 71 }));
        EXPECT_FALSE(probe.Hits(line, { 22, 73 }));
        EXPECT_FALSE(probe.Hits(line, { 10, 40 }));
        // The value bound does not limit curves.
        Probe bounded;
        bounded.valueBound = 0;
        EXPECT_TRUE(bounded.Hits(line, { 14, 70 }));
    }
}

// The thin stick at column 14 accepts one column to the side and one row past each end: column 15,
// row 59 and row 101 still hit, while column 16 and row 58 miss.
TEST(FormulaHitTest, SticksHitBetweenTheirBaseAndValue)
{
    Line sticks(3, 10);
    sticks.Set(1, 40);
    Line volume(7, 10);
    volume.Set(1, 40);
    const Probe probe;
    // Centre 14 from the base row 100 up to row 60.
    EXPECT_TRUE(probe.Hits(sticks, { 15, 59 }));
    EXPECT_TRUE(probe.Hits(sticks, { 13, 101 }));
    EXPECT_FALSE(probe.Hits(sticks, { 16, 80 }));
    EXPECT_FALSE(probe.Hits(sticks, { 14, 58 }));
    // Volume sticks across the body, 10 to 18.
    EXPECT_TRUE(probe.Hits(volume, { 10, 80 }));
    // The body covers columns 11 to 17 and one more on each side is accepted, so 18 is the last
    // hit.
    EXPECT_TRUE(probe.Hits(volume, { 18, 80 }));
    EXPECT_FALSE(probe.Hits(volume, { 19, 80 }));
}

// One row beyond the high and the low is accepted: 19 and 81 hit, 18 and 82 miss. Reversing puts
// 80 on row 80 and 20 on row 20, which spans the same rows and so gives the same answers. The
// right-hand limit follows the body width: column 19 for width 6, column 17 for width 5.
TEST(FormulaHitTest, BarsAndCandlesHitAcrossTheirBodyFromHighToLow)
{
    struct Case {
        double body;
        POINT point;
        bool reversed;
        bool hit;
    };
    // Position 1: x0 11; high 80 and low 20 at rows 20 and 80.
    const Case cases[] = {
        { 6, { 10, 50 }, false, true },  { 6, { 9, 50 }, false, false }, { 6, { 19, 50 }, false, true },
        { 6, { 20, 50 }, false, false }, { 5, { 17, 50 }, false, true }, { 5, { 18, 50 }, false, false },
        { 6, { 14, 19 }, false, true },  { 6, { 14, 18 }, false, false }, { 6, { 14, 81 }, false, true },
        { 6, { 14, 82 }, false, false }, { 6, { 14, 19 }, true, true },  { 6, { 14, 82 }, true, false },
    };
    for (const int kind : { 12, 17 }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind << " body " << c.body << " at " << c.point.x << "," << c.point.y
                                            << (c.reversed ? " reversed" : ""));
            Line line(kind, 10, 3);
            // Columns 0 and 2 carry the high and low that bound the hit. Column 3 is the close,
            // which is cleared after the first check, so each case needs a line of its own.
            line.Set(1, 80, 0);
            line.Set(1, 40, 1);
            line.Set(1, 20, 2);
            line.Set(1, 60, 3);
            Probe probe;
            probe.bodyWidth = c.body;
            // Keeps body plus gap at 8, so the spacing of the positions does not change when the
            // body narrows to 5.
            probe.gap = 8 - c.body;
            probe.reversed = c.reversed;
            EXPECT_EQ(probe.Hits(line, c.point), c.hit);
            // A missing close leaves the bar out.
            line.At(3, 1) = CalcParam();
            EXPECT_FALSE(probe.Hits(line, c.point));
        }
    }
}

TEST(FormulaHitTest, StickLinesHitInsideTheirRectangleWidenedByOnePixel)
{
    struct Case {
        int style;
        POINT point;
        bool hit;
    };
    // Width 10 tenths at position 1: columns 11 to 17, rows 30 to 70 (plus 2 below).
    const Case cases[] = {
        { 5, { 14, 50 }, true },  { 5, { 10, 50 }, true },  { 5, { 18, 50 }, true },  { 5, { 9, 50 }, false },
        { 5, { 19, 50 }, false }, { 5, { 14, 29 }, true },  { 5, { 14, 28 }, false }, { 5, { 14, 72 }, true },
        { 5, { 14, 73 }, false }, { 1000, { 22, 50 }, true }, { 1000, { 14, 50 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " at " << c.point.x << "," << c.point.y);
        Line line(25, 10, 2);
        line.Set(1, 70, 0);
        line.Set(1, 30, 1);
        // Row 0 of column 2 holds the width that the stick at position 1 uses, and row 1 holds the
        // style. With style 1000 the stick answers at column 22, the centre of position 2, and no
        // longer at 14.
        line.Set(0, 10, 2);
        line.SetInt(1, c.style, 2);
        const Probe probe;
        EXPECT_EQ(probe.Hits(line, c.point), c.hit);
    }
}

TEST(FormulaHitTest, OtherKindsNeverHit)
{
    // With 50 in all four columns of every row, the probed points lie on two dot positions (6 and
    // 14) and on the line between them (10), so a kind handled as dots or as a curve would hit.
    for (const int kind : { 33, 34, 35, 13, 14, 16, 19, 21, 27, 22, 28, 15, 31, 1, 37, 38, 200 }) {
        SCOPED_TRACE(kind);
        Line line(kind, 10, 3);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 4; ++c) line.Set(r, 50, c);
        const Probe probe;
        for (const int x : { 6, 10, 14 }) EXPECT_FALSE(probe.Hits(line, { x, 50 }));
    }
}

TEST(FormulaHitTest, MissingInputsAndFlatRangesNeverHit)
{
    Line line(2, 10);
    line.Set(1, 50);
    const POINT on { 14, 50 };
    // Shows that the point hits with the default arguments, so a miss below comes from the input
    // that was changed.
    ASSERT_TRUE(Probe().Hits(line, on));
    Probe flat;
    flat.minimum = flat.maximum = 50;
    EXPECT_FALSE(flat.Hits(line, on));
    // A span of 0.00009 counts as flat although the maximum is above the minimum: the check has a
    // tolerance and is not a plain test for equality.
    Probe nearlyFlat;
    nearlyFlat.minimum = 50;
    nearlyFlat.maximum = 50.00009;
    EXPECT_FALSE(nearlyFlat.Hits(line, on));
    Probe noCount;
    noCount.count = 0;
    EXPECT_FALSE(noCount.Hits(line, on));
    Probe noBody;
    noBody.bodyWidth = 0;
    EXPECT_FALSE(noBody.Hits(line, on));
    // The value bound stops the positions at its calculation index.
    Probe bounded;
    // The bound is exclusive. The dot has index 1, so a bound of 1 stops before it and 2 takes it
    // in.
    bounded.valueBound = 1;
    EXPECT_FALSE(bounded.Hits(line, on));
    bounded.valueBound = 2;
    EXPECT_TRUE(bounded.Hits(line, on));
    // Beyond the values: read as empty.
    bounded.valueBound = 1 << 30;
    EXPECT_TRUE(bounded.Hits(line, on));
    // Positions run up to first index + count inclusive.
    Probe short0;
    // A count of 1 therefore visits positions 0 and 1, and the dot at position 2, column 22, is
    // out of reach.
    short0.count = 1;
    EXPECT_TRUE(short0.Hits(line, on));
    Line late(2, 10);
    late.Set(2, 50);
    EXPECT_FALSE(short0.Hits(late, { 22, 50 }));
    const Series empty(10, 0);
    EXPECT_FALSE(Probe().Hits(line, on, empty));
    EXPECT_FALSE(HitTestOutputLine(on, PlainPlot, 0, 10, 0, Series(10, 10).axis, nullptr, 0, &line.record, 10, false,
                                   6, 2, 0, 100));
    EXPECT_FALSE(HitTestOutputLine(on, PlainPlot, 0, 10, 0, Series(10, 10).axis, Series(10, 10).bars.data(), 10,
                                   nullptr, 10, false, 6, 2, 0, 100));
    // Top equals bottom, so there are no rows to spread the value range over.
    const RECT thin { 0, 0, 200, 0 };
    EXPECT_FALSE(HitTestOutputLine(on, thin, 0, 10, 0, Series(10, 10).axis, Series(10, 10).bars.data(), 10,
                                   &line.record, 10, false, 6, 2, 0, 100));
}

}  // namespace formula_hit_test_test
