// Curves, dots, sticks, volume sticks and arrows of the formula renderer, probed pixel by pixel
// on a black picture. Rows y(v) = 100 - int(v); bar centres x(i) = 8 i + 6.
#include "FormulaDrawStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace formula_draw_curves_test {

using namespace formulatest;

// Each test fills a Line with values by position, draws it on a Canvas over a Series of bars and a
// PlainContext, and reads the picture back as strings of '#' and '.', as single colours or as
// pixel counts. The first argument of Line picks the drawing kind, which is how one fixture serves
// curves, dots, sticks and arrows. A row left unset is a gap, which is not the same as a row
// holding 0. The UI settings are shared between tests and some tests write to them, so ApplyTheme
// runs before and after.
class FormulaCurves : public ::testing::Test {
protected:
    void SetUp() override { ApplyTheme(); }
    void TearDown() override { ApplyTheme(); }
};

// Follows from a body of 6 and a gap of 2: the pitch is 8, the body starts at 8 i + 3 and its
// centre lies 3 further, so position 2 is x 22. It does not hold in tests that change the pitch.
int X(int i) { return 8 * i + 6; }

TEST_F(FormulaCurves, AGapSplitsTheCurveIntoRunsEachLeavingItsLastPixel)
{
    const Series series(12, 12);
    Line line(0, 12);
    for (int r = 0; r < 12; ++r)
        if (r != 5) line.Set(r, 50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(12);
    canvas.Draw(&line.record, series, context);
    // Run 0..4 from x 6 to 38 (38 unset), nothing up to run 6..11 from 54 to 94 (94 unset).
    EXPECT_EQ(canvas.Row(50, 0, 100), std::string(6, '.') + std::string(32, '#') + std::string(16, '.') +
                                          std::string(40, '#') + std::string(6, '.'));
    // 32 + 40 pixels counted over the whole canvas, so the curve has no ink on other rows either.
    EXPECT_EQ(canvas.Count(Red), 72);
}

TEST_F(FormulaCurves, AnIsolatedPointBetweenGapsIsOnePixel)
{
    const Series series(7, 7);
    Line line(0, 7);
    line.Set(0, 50);
    line.Set(1, 50);
    // Value 30 is row 70, away from the neighbours on row 50, so a line joining it to them would
    // show up as extra red pixels.
    line.Set(3, 30);
    line.Set(5, 50);
    line.Set(6, 50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(7);
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.At(X(3), 70), Red);
    EXPECT_EQ(canvas.Column(X(3), 0, 130), std::string(70, '.') + "#" + std::string(59, '.'));
    // Positions 0 and 1 give x 6 to 13, positions 5 and 6 give x 46 to 53, both without their last
    // pixel. The lone point has no segment that could draw it, so it needs a pixel of its own.
    EXPECT_EQ(canvas.Count(Red), 8 + 1 + 8);
}

TEST_F(FormulaCurves, ASecondPointOnADrawnColumnIsNotDrawn)
{
    // Pitch 0.4: positions 0, 1 and 2 share column 3, position 3 is column 4.
    const Series series(4, 4);
    Line line(0, 4);
    line.Set(0, 50);
    // Row 80 is used by the two crowded points alone, so a single pixel there would show that one
    // of them was drawn.
    line.Set(1, 20);
    line.Set(2, 20);
    line.Set(3, 50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(4);
    context.gap = 0.2;
    context.bodyWidth = 0.2;
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.Row(80, 0, 200), std::string(200, '.'));
    EXPECT_EQ(canvas.At(3, 50), Red);
    // The curve goes straight from column 3 to column 4 on row 50, and its last pixel stays unset,
    // which leaves just column 3.
    EXPECT_EQ(canvas.Count(Red), 1);
}

TEST_F(FormulaCurves, SelectedLineShowsOneMarkPerSeventyPixels)
{
    // Points 10 px apart: x = 10 i + 6; marks at 6, 76 and 146.
    const Series series(25, 25);
    Line line(0, 25);
    line.Fill(50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(25);
    // With the body still 6 wide this makes the pitch 10, so 70 pixels are exactly seven
    // positions.
    context.gap = 4;
    context.selected = 1;
    canvas.Draw(&line.record, series, context);
    std::string marks;
    // Row 48 is the top row of a mark centred on row 50. The curve does not touch it, so white
    // here comes from the marks alone.
    for (int x = 0; x < 200; ++x) marks += canvas.At(x, 48) == White ? '#' : '.';
    std::string expected(200, '.');
    // A mark is five pixels wide, from centre - 2 to centre + 2. The next centre would be 216,
    // beyond the 200 columns read.
    for (int centre : { 6, 76, 146 }) expected.replace(static_cast<std::size_t>(centre - 2), 5, "#####");
    EXPECT_EQ(marks, expected);
    // The curve itself is drawn over the marks' middle row.
    EXPECT_EQ(canvas.At(76, 50), Red);
}

TEST_F(FormulaCurves, ContinuedCurveJoinsThePositionBeforeTheFirst)
{
    const Series series(10, 10);
    Line line(0, 10);
    line.Fill(50);
    // Position 4 lies just before the first drawn one and gets row 10, so that the join is a steep
    // line easily told from the flat curve on row 50.
    line.Set(4, 90);
    for (unsigned char continued : { 0, 1 }) {
        Canvas canvas;
        FormulaDrawContext context = PlainContext(5);
        context.firstIndex = 5;
        context.continued = continued;
        canvas.Draw(&line.record, series, context);
        // The join runs from (x(4), 10) to (x(5), 50).
        EXPECT_EQ(canvas.At(X(4), 10) == Red, continued == 1);
        // Positions 5 to 9 alone give four segments of 8 pixels, 32 in all with the last pixel
        // unset. More than that can only come from the join.
        EXPECT_EQ(canvas.Count(Red) > 32, continued == 1);
    }
}

TEST_F(FormulaCurves, CurvesAreClippedToThePlotAndOneRowBelow)
{
    const Series series(4, 4);
    Line line(0, 4);
    line.Set(0, 50);
    // Value -20 is row 120, below the plot. The slopes on both sides cross row 100 on their way,
    // while the flat part between them lies wholly outside.
    line.Set(1, -20);
    line.Set(2, -20);
    line.Set(3, 50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(4);
    canvas.Draw(&line.record, series, context);
    // Row 100 is the one row below the plot that may still take ink. Row 101 must already be
    // empty.
    EXPECT_NE(canvas.Row(100, 0, 200).find('#'), std::string::npos);
    EXPECT_EQ(canvas.Row(101, 0, 200), std::string(200, '.'));
    EXPECT_EQ(canvas.Row(120, 0, 200), std::string(200, '.'));
}

TEST_F(FormulaCurves, AntiAliasedCurveStartsRunsWithAPixelAndLeavesGaps)
{
    GetUIPropertyMgr()->settings.antiAlias = true;
    const Series series(12, 12);
    Line line(0, 12);
    for (int r = 0; r < 12; ++r)
        if (r != 5) line.Set(r, 50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(12);
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.At(X(0), 50), Red);
    // Smoothing may blend the line with the background, so past the first pixel the test asks only
    // for some ink and not for the exact colour.
    EXPECT_NE(canvas.At(X(2), 50), Back);
    EXPECT_EQ(canvas.At(X(5), 50), Back);
    EXPECT_NE(canvas.At(X(8), 50), Back);
    // Ten rows above and below the curve must be empty, which leaves room for soft edges but not
    // for stray segments.
    for (int y : { 40, 60 }) EXPECT_EQ(canvas.Row(y, 0, 200), std::string(200, '.'));
}

TEST_F(FormulaCurves, AntiAliasedCurveDropsPointsOnTheTopRowAndIsClipped)
{
    GetUIPropertyMgr()->settings.antiAlias = true;
    const Series series(5, 5);
    Line line(0, 5);
    line.Set(0, 50);
    // This point is left out rather than splitting the curve: positions 0 and 2 are joined
    // directly, so the line passes x 14 on row 50.
    line.Set(1, 100);  // row 0
    line.Set(2, 50);
    line.Set(3, -60);  // below the plot
    line.Set(4, 50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(5);
    canvas.Draw(&line.record, series, context);
    EXPECT_NE(canvas.At(X(1), 50), Back);
    // A curve climbing to row 0 would leave ink on these rows. The check stops at row 44 to allow
    // for the soft edge around row 50.
    for (int y = 0; y < 45; ++y) EXPECT_EQ(canvas.Row(y, 0, 240), std::string(240, '.')) << y;
    // Value -60 is row 160, so the segments around position 3 run far out of the plot. The check
    // starts at 102 because smoothing may spread ink around the clip edge.
    for (int y = 102; y < 130; ++y) EXPECT_EQ(canvas.Row(y, 0, 240), std::string(240, '.')) << y;
}

TEST_F(FormulaCurves, DashedCurvesLeaveHoles)
{
    const Series series(25, 25);
    Line line(30, 25);
    line.Fill(50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(25);
    canvas.Draw(&line.record, series, context);
    // The gaps take the device's background mode; only the dashes are in the line's colour.
    int red = 0;
    for (int x = X(0); x < X(24); ++x) red += canvas.At(x, 50) == Red;
    EXPECT_GT(red, 0);
    // A solid line would colour all 192 columns counted here, so fewer red ones mean holes and
    // more than none means dashes.
    EXPECT_LT(red, X(24) - X(0));
}

TEST_F(FormulaCurves, DotsHaveTheirShapes)
{
    const Series series(3, 3);
    struct Case {
        int kind;
        std::vector<POINT> set;
        std::vector<POINT> unset;
    };
    const int x = X(1), y = 50;
    // Offsets are taken from the dot's centre at (14, 50). Kind 2 leaves its centre and two of its
    // corners open, kind 4 covers centre and corners, and kind 5 is a single pixel.
    const Case cases[] = {
        { 2, { { x - 1, y - 2 }, { x + 1, y - 2 }, { x - 2, y - 1 }, { x + 2, y + 1 }, { x, y + 2 } },
          { { x, y }, { x + 2, y - 2 }, { x - 2, y + 2 } } },
        { 4, { { x, y }, { x - 2, y - 2 }, { x + 2, y + 2 }, { x - 2, y + 2 }, { x + 2, y - 2 } }, { { x + 3, y + 3 } } },
        { 5, { { x, y } }, { { x + 1, y }, { x - 1, y } } },
    };
    for (const Case& c : cases) {
        Line line(c.kind, 3);
        // The neighbours stay unset, so the ink belongs to one dot and an unset pixel cannot be
        // covered by another.
        line.Set(1, 50);
        Canvas canvas;
        FormulaDrawContext context = PlainContext(3);
        canvas.Draw(&line.record, series, context);
        for (const POINT& p : c.set) EXPECT_EQ(canvas.At(p.x, p.y), Red) << c.kind << " " << p.x << "," << p.y;
        for (const POINT& p : c.unset) EXPECT_EQ(canvas.At(p.x, p.y), Back) << c.kind << " " << p.x << "," << p.y;
    }
    // Colour -1 takes the default colour's pen.
    Line line(5, 3);
    line.Set(1, 50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(3);
    canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
    EXPECT_EQ(canvas.At(x, y), Common);
}

TEST_F(FormulaCurves, SticksGrowFromTheBaseValue)
{
    const Series series(3, 3);
    struct Case {
        const char* what;
        double minimum, maximum;
        int scaleKind;
        double value;
        COLORREF colour;
        int baseRow, valueRow;
        COLORREF drawn;
    };
    const COLORREF none = static_cast<COLORREF>(-1);
    // A linear row is 100 - int((v - minimum) * 100 / (maximum - minimum)): in 20 to 120, value 70
    // gives row 50. The base is 0 where the range holds it, otherwise the edge of the range
    // nearest to 0. A logarithmic range counts decades from its minimum: 10 is half way from 1 to
    // 100, hence row 50.
    const Case cases[] = {
        { "minimum above 0", 20, 120, 0, 70, Red, 100, 50, Red },
        { "range across 0, rising pen", -100, 100, 0, 50, none, 50, 25, Rising },
        { "range across 0, falling pen", -100, 100, 0, -50, none, 50, 75, Falling },
        { "maximum below 0", -200, -100, 0, -150, Red, 0, 50, Red },
        { "logarithmic", 1, 100, 2, 10, Red, 100, 50, Red },
        { "logarithmic above 1", 10, 1000, 2, 100, Red, 100, 50, Red },
    };
    for (const Case& c : cases) {
        Line line(3, 3);
        line.Set(1, c.value);
        Canvas canvas;
        FormulaDrawContext context = PlainContext(3);
        context.minimum = c.minimum;
        context.maximum = c.maximum;
        context.scaleKind = c.scaleKind;
        canvas.Draw(&line.record, series, context, c.colour);
        // Sticks can grow either way: for -50 the base row 50 lies above the value's row 75, so
        // the two rows are put in order before the walk.
        const int from = std::min(c.baseRow, c.valueRow), to = std::max(c.baseRow, c.valueRow);
        // From the base row to the value's row, which stays unset.
        for (int y = from; y <= to; ++y)
            EXPECT_EQ(canvas.At(X(1), y), y == c.valueRow ? Back : c.drawn) << c.what << " row " << y;
        // One pixel for each row between the two ends, counted over the whole canvas, so the stick
        // is also proven one column wide.
        EXPECT_EQ(canvas.Inked(), to - from) << c.what;
    }
    // Both rows equal: one pixel in the default colour.
    Line line(6, 3);
    // Value 0 falls on the base row 100. A line without its last pixel would be empty here, so the
    // point has to be set separately.
    line.Set(1, 0);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(3);
    canvas.Draw(&line.record, series, context, none);
    EXPECT_EQ(canvas.At(X(1), 100), Common);
    EXPECT_EQ(canvas.Inked(), 1);
}

// Zero body width: body 0.5 and gap 7.5, so the stick's x is int(8 i + 3).
class FormulaVolumeSticks : public FormulaCurves {
protected:
    // The pitch stays 8, so position 1 is drawn at x 11.
    static FormulaDrawContext Thin()
    {
        FormulaDrawContext context = PlainContext(3);
        context.gap = 7.5;
        context.bodyWidth = 0.5;
        return context;
    }
};

TEST_F(FormulaVolumeSticks, AFlatThinStickIsOneFixedColourPixel)
{
    struct Case {
        int open, close;
        COLORREF expected;
    };
    // Close below open gives green, while rising and level bars share the other colour. COLORREF
    // keeps red in the lowest byte, so 0x29329D is red 0x9D, green 0x32, blue 0x29.
    for (const Case c : { Case { 110, 100, RGB(0, 0xFF, 0) }, Case { 100, 110, 0x29329D }, Case { 100, 100, 0x29329D } }) {
        Series series(3, 3);
        series.bars[1].Open = c.open;
        series.bars[1].Close = c.close;
        Line line(7, 3);
        line.Set(1, 0);
        Canvas canvas;
        FormulaDrawContext context = Thin();
        // The line's own colour differs from both expected ones, which shows that a flat stick
        // ignores it.
        canvas.Draw(&line.record, series, context, RGB(1, 2, 3));
        EXPECT_EQ(canvas.At(11, 99), c.expected);
        EXPECT_EQ(canvas.Inked(), 1);
    }
}

TEST_F(FormulaVolumeSticks, SelectionMarkSitsOnTheTopOrWithAMaximumOfZeroOrLessOnTheBottom)
{
    Series series(3, 3);
    struct Case {
        double minimum, maximum, value;
        int markRow;
    };
    // Linear: y = 100 - int(v * 100 / maximum); the stick covers rows 50 to 99.
    for (const Case c : { Case { 0, 100, 50, 50 }, Case { -20, -10, -5, 100 } }) {
        Line line(7, 3);
        line.Set(1, c.value);
        Canvas canvas;
        FormulaDrawContext context = Thin();
        // For -5 with a maximum of -10 the quotient is positive, -5 * 100 / -10 = 50, so the stick
        // covers the same rows as in the first case and only the mark moves.
        context.minimum = c.minimum;
        context.maximum = c.maximum;
        context.selected = 1;
        canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
        EXPECT_EQ(canvas.At(9, c.markRow - 2), White) << c.maximum;
        EXPECT_EQ(canvas.At(9, c.markRow + 2), White) << c.maximum;
        // The mark reaches exactly two rows to either side of its centre, for example 48 to 52
        // around row 50.
        EXPECT_EQ(canvas.At(9, c.markRow - 3), Back) << c.maximum;
        EXPECT_EQ(canvas.At(9, c.markRow + 3), Back) << c.maximum;
        EXPECT_EQ(canvas.At(11, 70), Level) << c.maximum;
    }
    // A maximum of 0: zero volume stays on the base row.
    Line line(7, 3);
    line.Set(1, 0);
    Canvas canvas;
    FormulaDrawContext context = Thin();
    context.minimum = -10;
    // The row formula divides by the maximum, so 0 cannot go through it and the result has to be
    // the flat stick's pixel.
    context.maximum = 0;
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.At(11, 99), 0x29329D);
}

TEST_F(FormulaVolumeSticks, BodiesAreFilledOrFramedByRiseAndFall)
{
    Series series(3, 3);
    series.bars[0].Close = 90;   // falling
    series.bars[1].Close = 110;  // rising
    Line line(7, 3);
    line.Fill(50);
    for (bool hollow : { false, true }) {
        GetUIPropertyMgr()->settings.hollowUp = hollow;
        Canvas canvas;
        FormulaDrawContext context = PlainContext(3);
        canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
        // Bodies from x = 8 i + 3 to + 6, rows 50 to 99.
        EXPECT_EQ(canvas.At(5, 70), Falling);
        // x 13 is inside the second body and x 11, checked next, is its left border. Hollow bodies
        // lose the first and keep the second, while a falling body stays filled in both settings.
        EXPECT_EQ(canvas.At(13, 70), hollow ? Back : Rising);
        EXPECT_EQ(canvas.At(11, 70), Rising);
        EXPECT_EQ(canvas.At(21, 70), hollow ? Back : Level);
        EXPECT_EQ(canvas.At(11, 49), Back);
        EXPECT_EQ(canvas.At(11, 100), Back);
    }
    // A colour of the line paints every body alike.
    GetUIPropertyMgr()->settings.hollowUp = false;
    Canvas canvas;
    FormulaDrawContext context = PlainContext(3);
    canvas.Draw(&line.record, series, context, Red);
    // Three bodies, six columns from 8 i + 3 to 8 i + 8, fifty rows from 50 to 99: 900 pixels
    // without a frame in another colour.
    EXPECT_EQ(canvas.Count(Red), 3 * 6 * 50);
}

TEST_F(FormulaVolumeSticks, PositionsOnOneXMergeIntoTheLargestValue)
{
    // Pitch 0.5: positions 0 and 1 are x 3, positions 2 and 3 are x 4.
    Series series(4, 4);
    series.bars[1].Close = 90;  // the stick at x 3 ends on a falling bar
    Line line(7, 4);
    line.Set(0, 20);
    line.Set(1, 60);
    line.Set(2, 30);
    line.Set(3, 10);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(4);
    context.gap = 0.25;
    context.bodyWidth = 0.25;
    canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
    // The larger value 60 gives 60 rows from row 40. A sum of 20 and 60 would start at row 20.
    EXPECT_EQ(canvas.Column(3, 0, 101), std::string(40, '.') + std::string(60, '#') + ".");
    EXPECT_EQ(canvas.At(3, 60), Falling);
    // Here the larger value comes first: 30 gives rows 70 to 99, so the later 10 does not replace
    // it.
    EXPECT_EQ(canvas.Column(4, 0, 101), std::string(70, '.') + std::string(30, '#') + ".");
    EXPECT_EQ(canvas.At(4, 80), Level);
}

TEST_F(FormulaCurves, ArrowsStandOnTheirValuesFromTheSecondPosition)
{
    const Series series(4, 4);
    struct Case {
        int kind;
        POINT inside;  // a pixel inside the shaft
        bool filled;
        POINT edge;  // a pixel of the outline
    };
    // Up arrows have their tip at (x - 4 + 4, y); down arrows end there.
    const int x = X(2);
    const Case cases[] = {
        { 8, { x, 56 }, true, { x - 2, 56 } },
        { 10, { x, 56 }, false, { x - 2, 56 } },
        { 9, { x, 44 }, true, { x - 2, 44 } },
        { 11, { x, 44 }, false, { x - 2, 44 } },
    };
    for (const Case& c : cases) {
        Line line(c.kind, 4);
        // Were this position drawn, its arrow would stand at x 6 on row 50, left of the columns
        // allowed below.
        line.Set(0, 50);  // the first position never draws
        line.Set(1, 0);   // not true
        line.Set(2, 50);
        Canvas canvas;
        FormulaDrawContext context = PlainContext(4);
        canvas.Draw(&line.record, series, context);
        EXPECT_EQ(canvas.At(c.inside.x, c.inside.y), c.filled ? Red : Back) << c.kind;
        EXPECT_EQ(canvas.At(c.edge.x, c.edge.y), Red) << c.kind;
        // Row 50 holds the tip of an arrow at value 50, so this catches one drawn for position 0.
        EXPECT_EQ(canvas.Row(50, 0, X(1) + 5), std::string(X(1) + 5, '.')) << c.kind;
        for (int y = 0; y < 130; ++y) {
            const std::string row = canvas.Row(y, 0, 240);
            // The empty row has to be let through first: rfind then returns npos, the largest
            // size_t, which would fail the upper bound. Other rows may have ink only from x 18 to
            // 26.
            EXPECT_TRUE(row.find('#') == std::string::npos || (row.find('#') >= std::size_t(x - 4) && row.rfind('#') <= std::size_t(x + 4)))
                << c.kind << " row " << y;
        }
    }
}

}  // namespace formula_draw_curves_test
