// Two-point lines, rays, segment-coloured lines, clipped connected lines and full-height
// vertical lines of the formula renderer. Rows y(v) = 100 - int(v); x(i) = 8 i + 6.
#include "FormulaDrawStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace formula_draw_lines_test {

using namespace formulatest;

class FormulaLines : public ::testing::Test {
protected:
    void SetUp() override { ApplyTheme(); }
};

int X(int i) { return 8 * i + 6; }

// A filled 3 x 3 square centred on the point.
bool Square(const Canvas& canvas, int x, int y, COLORREF colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (canvas.At(x + dx, y + dy) != colour) return false;
    return true;
}

TEST_F(FormulaLines, TwoPointLinesPairInOrderAndLeaveAnOddLastPointAlone)
{
    const Series series(25, 25);
    Line line(18, 25, 1);
    line.Set(2, 50);
    line.Set(6, 50);
    line.Set(10, 20);
    line.SetInt(0, 0, 1);  // no extension
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(&line.record, series, context);
    EXPECT_TRUE(Square(canvas, X(2), 50, Red));
    EXPECT_TRUE(Square(canvas, X(6), 50, Red));
    EXPECT_EQ(canvas.Row(50, X(2), X(6)), std::string(X(6) - X(2), '#'));
    // The third point is unpaired: no square.
    EXPECT_EQ(canvas.At(X(10), 80), Back);
    EXPECT_EQ(canvas.Row(50, X(6) + 2, 200), std::string(200 - X(6) - 2, '.'));
    // The background colour stays the line's.
    EXPECT_EQ(GetBkColor(canvas.dc), Red);
}

TEST_F(FormulaLines, TwoPointLinesExtendByTheirMode)
{
    const Series series(25, 25);
    struct Case {
        int mode;
        bool left, right;
    };
    for (const Case c : { Case { 0, false, false }, Case { 1, false, true }, Case { 2, true, false }, Case { 3, true, true } }) {
        Line line(18, 25, 1);
        line.Set(10, 50);
        line.Set(12, 50);
        line.SetInt(0, c.mode, 1);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        EXPECT_EQ(canvas.At(X(11), 50), Red) << c.mode;
        EXPECT_EQ(canvas.At(20, 50) == Red, c.left) << c.mode;
        EXPECT_EQ(canvas.At(190, 50) == Red, c.right) << c.mode;
    }
}

TEST_F(FormulaLines, TwoPointLinesSurviveVerticalAndSteepPairs)
{
    // Pitch 1 with x(i) = int(i - 4): the pair at positions 3 and 4 starts one column left of
    // the plot and climbs 50 rows in one column.
    const Series series(25, 25);
    for (int mode : { 1, 2, 3 }) {
        Line line(18, 25, 1);
        line.Set(3, 20);
        line.Set(4, 70);
        line.Set(5, 70);
        line.Set(6, 70);
        line.SetInt(0, mode, 1);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        context.gap = 0.5;
        context.bodyWidth = 0.5;
        context.xOffset = -7.25;
        canvas.Draw(&line.record, series, context, Red, 1, RECT { 0, 0, 200, 100 });
        // The extensions end on the plot's edges.
        EXPECT_EQ(canvas.Row(110, 0, 240), std::string(240, '.')) << mode;
        EXPECT_EQ(canvas.Column(220, 0, 130), std::string(130, '.')) << mode;
        EXPECT_GT(canvas.Count(Red), 0) << mode;
    }
    // A vertical pair extends beyond its second point: up from a rising pair, down from a
    // falling one; mode 2 extends beyond the first point the other way.
    struct Case {
        int mode;
        double first, second;
        std::string column;  // rows 0 to 100
    };
    const Case cases[] = {
        // Rows 30 and 80 with their squares; the line ends are left out.
        { 1, 20, 70, "." + std::string(81, '#') + std::string(19, '.') },
        { 1, 70, 20, std::string(29, '.') + std::string(71, '#') + "." },
        { 2, 20, 70, std::string(29, '.') + std::string(72, '#') },
        { 2, 70, 20, std::string(82, '#') + std::string(19, '.') },
    };
    for (const Case& c : cases) {
        Line line(18, 25, 1);
        line.Set(3, c.first);
        line.Set(4, c.second);
        line.SetInt(0, c.mode, 1);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        context.gap = 0.005;
        context.bodyWidth = 0.005;
        canvas.Draw(&line.record, series, context);
        EXPECT_EQ(canvas.Column(3, 0, 101), c.column) << c.mode << " " << c.first << " " << c.second;
    }
}

TEST_F(FormulaLines, RaysGoRightUnlessModeOneAndLeftForModesOneAndTwo)
{
    const Series series(25, 25);
    struct Case {
        int mode;
        bool left, right;
    };
    for (const Case c : { Case { 0, false, true }, Case { 1, true, false }, Case { 2, true, true } }) {
        Line line(20, 25, 2);
        line.Set(10, 50);
        line.Set(10, 1, 1);    // slope: one value per position
        line.SetInt(1, c.mode, 2);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        EXPECT_TRUE(Square(canvas, X(10), 50, Red)) << c.mode;
        // Going right the ray rises one row per 8 pixels, going left it falls.
        EXPECT_EQ(canvas.At(X(14), 46) == Red, c.right) << c.mode;
        EXPECT_EQ(canvas.At(X(6), 54) == Red, c.left) << c.mode;
    }
}

TEST_F(FormulaLines, RaysStopAtTheRangeTheLimitAndTheirFlags)
{
    const Series series(25, 25);
    Line line(20, 25, 2);
    line.Set(10, 95);
    line.Set(10, 2, 1);
    line.SetInt(0, 3, 2);  // at most 3 positions
    line.SetInt(1, 2, 2);
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(&line.record, series, context);
    // Right: 95 + 2 n reaches the maximum 100 after 2.5 positions; left: 3 positions, 89.
    EXPECT_EQ(canvas.At(X(13), 2), Back);
    EXPECT_EQ(canvas.At(X(7) + 1, 11), Red);
    EXPECT_EQ(canvas.Row(15, 0, X(7)), std::string(X(7), '.'));

    // A slope of 0 outside the range would be divided by; such a ray is left out.
    Line flat(20, 25, 2);
    flat.Set(10, 50);
    flat.Set(10, 0, 1);
    flat.SetInt(1, 2, 2);
    Canvas flatCanvas;
    FormulaDrawContext flatContext = PlainContext();
    flatCanvas.Draw(&flat.record, series, flatContext);
    EXPECT_EQ(flatCanvas.At(X(2), 50), Red);
    EXPECT_EQ(flatCanvas.At(X(20), 50), Red);

    // Logarithmic slopes of 0 or less have no logarithm: only the square.
    Line logLine(20, 25, 2);
    logLine.Set(10, 10);
    logLine.Set(10, -1, 1);
    logLine.SetInt(1, 2, 2);
    Canvas logCanvas;
    FormulaDrawContext logContext = PlainContext();
    logContext.scaleKind = 2;
    logContext.minimum = 1;
    logContext.maximum = 100;
    logCanvas.Draw(&logLine.record, series, logContext);
    EXPECT_EQ(logCanvas.Inked(), 9);

    Canvas skipped;
    FormulaDrawContext both = PlainContext();
    both.continued = 1;
    both.partialPass = 1;
    skipped.Draw(&line.record, series, both);
    EXPECT_EQ(skipped.Inked(), 0);
}

TEST_F(FormulaLines, SegmentColoursFollowColumnOne)
{
    const Series series(10, 10);
    Line line(23, 10, 1);
    for (int r = 0; r < 10; ++r) {
        line.Set(r, 50);
        line.SetInt(r, -1, 1);
    }
    Canvas canvas;
    FormulaDrawContext context = PlainContext(10);
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.Count(Red), X(9) - X(0));

    const COLORREF blue = RGB(0, 0, 255);
    line.SetInt(5, static_cast<int>(blue), 1);
    line.At(1, 8) = CalcParam {};  // no segment into position 8
    Canvas coloured;
    FormulaDrawContext again = PlainContext(10);
    coloured.Draw(&line.record, series, again);
    EXPECT_EQ(coloured.At(X(3), 50), Red);
    EXPECT_EQ(coloured.At(X(5) - 1, 50), blue);
    EXPECT_EQ(coloured.At(X(6) + 1, 50), blue);
    EXPECT_EQ(coloured.At(X(7) + 1, 50), Back);
    EXPECT_EQ(coloured.At(X(8) + 1, 50), blue);
}

TEST_F(FormulaLines, ClippedLineStartsAtThePlotsLeftEdge)
{
    const Series series(10, 10);
    Line line(24, 10);
    line.Set(0, 10);
    line.Set(1, 90);
    line.Set(2, 90);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(10);
    context.xOffset = -20;  // x measured from the plot's left edge: 8 i + 6 again
    const RECT plot { 20, 0, 200, 100 };
    canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1), 1, plot);
    // x(0) = 6 and x(1) = 14 lie left of the plot: only the segment into x(2) = 22 shows.
    const COLORREF inverted = Common ^ 0xFFFFFF;
    EXPECT_EQ(canvas.At(20, 10), inverted);
    EXPECT_EQ(canvas.At(21, 10), inverted);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(canvas.Column(x, 0, 130), std::string(130, '.')) << x;

    // The first point below the plot's reach: the start is held on the bottom edge.
    line.Set(0, -300);
    line.Set(1, 50);
    Canvas low;
    FormulaDrawContext again = PlainContext(10);
    again.xOffset = -10;
    low.Draw(&line.record, series, again, Red, 1, RECT { 10, 0, 200, 100 });
    EXPECT_EQ(low.Row(101, 0, 240), std::string(240, '.'));
    EXPECT_EQ(low.At(13, 100), Red);
    EXPECT_EQ(low.At(6, 100), Back);
}

TEST_F(FormulaLines, VerticalLinesSpanThePlot)
{
    const Series series(10, 10);
    for (unsigned char reversed : { 0, 1 }) {
        Line line(26, 10, 1);
        line.Set(3, 1);
        line.SetInt(0, 0, 1);
        Canvas canvas;
        FormulaDrawContext context = PlainContext(10);
        context.reversed = reversed;
        canvas.Draw(&line.record, series, context);
        // Not reversed: from row 0 to the bottom row (left out); reversed: from row 100 to the top.
        EXPECT_EQ(canvas.Column(X(3), 0, 130), reversed ? "." + std::string(100, '#') + std::string(29, '.')
                                                         : std::string(100, '#') + std::string(30, '.'));
        EXPECT_EQ(canvas.Inked(), 100);
    }
    Line dashed(26, 10, 1);
    dashed.Set(3, 1);
    dashed.SetInt(0, 2, 1);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(10);
    canvas.Draw(&dashed.record, series, context);
    int red = 0;
    for (int y = 0; y < 100; ++y) red += canvas.At(X(3), y) == Red;
    EXPECT_GT(red, 0);
    EXPECT_LT(red, 100);
}

}  // namespace formula_draw_lines_test
