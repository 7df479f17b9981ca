// The renderer's entry: the dispatch, the shared preconditions, bar matching, bad ranges and
// values, and what it leaves of the device context.
#include <limits>

#include "FormulaDrawStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace formula_output_renderer_test {

using namespace formulatest;

// Applies the theme before each test, so that no test depends on an earlier one for it.
class FormulaRenderer : public ::testing::Test {
protected:
    void SetUp() override { ApplyTheme(); }
};

TEST_F(FormulaRenderer, KindsWithoutDrawingAndAMissingLineLeaveTheSurfaceUntouched)
{
    const Series series(25, 25);
    // Value 50 falls in the middle of the plot, so a kind that drew anything from it would leave
    // ink to count.
    for (int kind : { 1, 29, 38, 39, 255 }) {
        Line line(kind, 25, 2);
        line.Fill(50);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        EXPECT_EQ(canvas.Inked(), 0) << "kind " << kind;
    }
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(nullptr, series, context);
    EXPECT_EQ(canvas.Inked(), 0);
}

// A position's bar is found here by counting, not by its time, so 50 - first bars remain: 40 for
// 10, 1 for 49 and none for 60 or 500. The values reach all 80 positions, so it is the end of the
// bars that stops the drawing.
TEST_F(FormulaRenderer, WithoutMatchByTimeTheIndexCountsOnFromTheFirstPosition)
{
    // 50 calculation bars under an 80-position axis; every position has a value.
    const Series series(50, 80);
    Line line(5, 80);
    line.Fill(50);
    struct Case {
        int first;
        int drawn;
    };
    for (const Case c : { Case { 0, 50 }, Case { 10, 40 }, Case { 49, 1 }, Case { 60, 0 }, Case { 500, 0 } }) {
        Canvas canvas(700, 130);
        FormulaDrawContext context = PlainContext(80);
        context.matchByTime = 0;
        context.firstIndex = c.first;
        // Body 1 plus gap 1 sets the positions two columns apart. Each dot is a single pixel, so
        // the number of red pixels is the number of positions drawn.
        context.gap = 1;
        context.bodyWidth = 1;
        canvas.Draw(&line.record, series, context, Red, 1, RECT { 0, 0, 700, 100 });
        EXPECT_EQ(canvas.Count(Red), c.drawn) << "first " << c.first;
        if (c.first == 0) {
            // Position 49 is bar 49, position 50 has no bar: x(i) = 2 i + 3.
            EXPECT_EQ(canvas.At(2 * 49 + 3, 50), Red);
            EXPECT_EQ(canvas.At(2 * 50 + 3, 50), Back);
        }
    }
}

// The line has a value in every row, so the gap at position 4, column 38, comes from the missing
// bar alone. The other nine positions must keep their dots, which shows that one unmatched time is
// skipped and does not end the drawing.
TEST_F(FormulaRenderer, MatchByTimeSkipsPositionsWithoutABar)
{
    Series series(10, 10);
    series.bars.erase(series.bars.begin() + 4);  // no bar at the time of position 4
    Line line(5, 10);
    line.Fill(50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(10);
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.Count(Red), 9);
    EXPECT_EQ(canvas.At(8 * 4 + 6, 50), Back);
}

// Each case spoils one input and leaves the rest drawable. NaN needs its own case because every
// ordered comparison with it is false, so a check for maximum <= minimum would let it through. The
// last case puts the first index close to the lowest int, where subtracting a few more would
// overflow.
TEST_F(FormulaRenderer, BadRangesPlotsAndPositionsDrawNothing)
{
    const Series series(25, 25);
    struct Case {
        const char* what;
        double minimum, maximum;
        int scaleKind;
        RECT plot;
        int first;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "flat range", 50, 50, 0, PlainPlot, 0 },
        { "maximum below minimum", 100, 0, 0, PlainPlot, 0 },
        { "logarithmic minimum 0", 0, 100, 2, PlainPlot, 0 },
        { "logarithmic minimum below 0", -5, 100, 2, PlainPlot, 0 },
        { "infinite maximum", 0, inf, 0, PlainPlot, 0 },
        { "NaN minimum", nan, 100, 0, PlainPlot, 0 },
        { "plot 0 rows high", 0, 100, 0, RECT { 0, 50, 200, 50 }, 0 },
        { "plot upside down", 0, 100, 0, RECT { 0, 60, 200, 50 }, 0 },
        { "first index beyond the axis", 0, 100, 0, PlainPlot, 40 },
        { "first index far before the axis", 0, 100, 0, PlainPlot, std::numeric_limits<int>::min() + 3 },
    };
    for (const Case& c : cases) {
        // The kinds read different columns, so the line fills column 0 with a value inside the
        // normal range and columns 1 and 2 with small usable numbers. Empty input then cannot be
        // the reason that nothing is drawn.
        for (int kind : { 0, 2, 3, 4, 5, 7, 8, 18, 20, 23, 24, 26, 30, 35 }) {
            Line line(kind, 25, 2);
            for (int r = 0; r < 25; ++r) {
                line.Set(r, 50);
                line.Set(r, 1, 1);
                line.SetInt(r, 3, 2);
            }
            Canvas canvas;
            FormulaDrawContext context = PlainContext();
            context.minimum = c.minimum;
            context.maximum = c.maximum;
            context.scaleKind = c.scaleKind;
            context.firstIndex = c.first;
            // The origin moves with the first index, so the far cases test the index itself and
            // not a large distance between the two.
            context.originIndex = c.first;
            // Turned on so that whatever selection adds to a line must stay off as well.
            context.selected = 1;
            canvas.Draw(&line.record, series, context, Red, 1, c.plot);
            EXPECT_EQ(canvas.Inked(), 0) << c.what << ", kind " << kind;
        }
    }
}

// Starting at -1000000000, the largest int as count still reaches far past the 25 axis positions,
// so all of them are in range. The negative positions before the axis have to be passed over
// without being read.
TEST_F(FormulaRenderer, ANegativeFirstIndexDrawsFromAxisPositionZero)
{
    const Series series(25, 25);
    Line line(5, 25);
    line.Fill(50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(std::numeric_limits<int>::max());
    context.firstIndex = -1000000000;
    // The product is -8000000000, too large for a 32-bit int, so the factor is a double. It
    // cancels the 8000000000 columns that lie between the first index and position 0.
    context.xOffset = 8.0 * context.firstIndex;  // bring position 0 back to x 6
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.Count(Red), 25);
    EXPECT_EQ(canvas.At(6, 50), Red);
}

// Rows cycle through infinity, minus infinity and NaN, while column 1 holds a valid 1. Only the
// main value can therefore keep the surface blank.
TEST_F(FormulaRenderer, NonFiniteValuesAreEmptyAndHugeOnesSaturate)
{
    const Series series(25, 25);
    const double inf = std::numeric_limits<double>::infinity();
    for (int kind : { 0, 2, 3, 5, 7, 18, 20, 23, 24, 26 }) {
        Line line(kind, 25, 2);
        for (int r = 0; r < 25; ++r) {
            line.Set(r, r % 3 == 0 ? inf : r % 3 == 1 ? -inf : std::numeric_limits<double>::quiet_NaN());
            line.Set(r, 1, 1);
        }
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        EXPECT_EQ(canvas.Inked(), 0) << "kind " << kind;
    }
    // Values far outside the range are clipped rows, not undefined ones.
    Line huge(0, 25);
    // Converting 1e300 to int is undefined in C++, so such values have to be limited before they
    // become rows. The alternating signs send each segment from far below the plot to far above
    // it; row 110, under the plot's bottom at 100, must stay background.
    for (int r = 0; r < 25; ++r) huge.Set(r, r % 2 ? 1e300 : -1e300);
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(&huge.record, series, context);
    for (int x = 0; x < canvas.width; ++x) EXPECT_EQ(canvas.At(x, 110), Back);
}

// Runs every kind number below the count through awkward input, mainly to show that each returns
// normally. Only even rows are filled. Their values climb in steps of 20 from 0 to 240, so from
// row 12 on they lie above the normal range of 0 to 100.
TEST_F(FormulaRenderer, EveryKindCopesWithAOneRowPlotAndSparseColumns)
{
    // Some further columns hold values, most rows none; the plot is one row high.
    const Series series(25, 30);
    for (int kind = 0; kind < FormulaDrawKindCount; ++kind) {
        Line line(kind, 25, 3);
        for (int r = 0; r < 25; r += 2) {
            line.Set(r, 10.0 * r);
            // Rows divisible by 4 get -2 and the other filled rows 0.5, so column 1 brings both a
            // negative number and a fraction to the kinds that read it.
            line.Set(r, r % 4 ? 0.5 : -2, 1);
            line.SetInt(r, r % 5, 2);
            line.SetInt(r, -1, 3);
        }
        for (const RECT plot : { RECT { 0, 50, 200, 51 }, PlainPlot }) {
            Canvas canvas;
            FormulaDrawContext context = PlainContext(30);
            // These settings turn on the selected and continued handling and start the view at
            // position 2, so that the first visible position is not the first bar.
            context.selected = 1;
            context.continued = 1;
            context.firstIndex = 2;
            context.spanCount = 25;
            canvas.Draw(&line.record, series, context, Red, 2, plot);
            // Nothing reaches far outside the plot's columns, except rays: from a value outside
            // the range that truncates into the plot's row, the range clamp runs them on.
            if (kind != 20) { EXPECT_EQ(canvas.Column(235, 0, 130), std::string(130, '.')) << "kind " << kind; }
        }
    }
}

// The first five rows hold 0, -1, -2, -3 and -4, which have no finite logarithm and must be left
// out. For 10 the position is (1 - 0) / (2 - 0) = 0.5 of the height, hence row 50.
TEST_F(FormulaRenderer, ValuesOfOrBelowZeroHaveNoRowOnTheLogarithmicScale)
{
    const Series series(10, 10);
    Line line(5, 10);
    for (int r = 0; r < 10; ++r) line.Set(r, r < 5 ? 0.0 - r : 10.0);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(10);
    context.scaleKind = 2;
    context.minimum = 1;
    context.maximum = 100;
    canvas.Draw(&line.record, series, context);
    // log10(10) is half way up the two decades.
    EXPECT_EQ(canvas.Count(Red), 5);
    EXPECT_EQ(canvas.At(8 * 5 + 6, 50), Red);
}

// Value 30 lands on row 30, where the normal direction would put it on row 100 - 30 = 70. Checking
// both rows shows that the dot moved and was not drawn twice.
TEST_F(FormulaRenderer, ReversedAxisPutsLargerValuesLower)
{
    const Series series(3, 3);
    Line line(5, 3);
    line.Fill(30);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(3);
    context.reversed = 1;
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.At(6, 30), Red);
    EXPECT_EQ(canvas.At(6, 70), Back);
}

// A COLORREF keeps its colour in the low 24 bits. Without the top byte 0x7F0000FF becomes
// 0x0000FF, which is pure red, so all five dots must count as Red.
TEST_F(FormulaRenderer, ColoursAreMaskedToTheirColourBits)
{
    const Series series(5, 5);
    Line line(5, 5);
    line.Fill(50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(5);
    canvas.Draw(&line.record, series, context, 0x7F0000FF);
    EXPECT_EQ(canvas.Count(Red), 5);
}

TEST_F(FormulaRenderer, ColumnsPastWhatTheRecordHoldsReadAsEmpty)
{
    const Series series(25, 25);
    // Kind 23 reads its colours from column 1, kind 20 its slopes: neither has one here.
    Line segments(23, 25);
    segments.Fill(50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(&segments.record, series, context);
    EXPECT_EQ(canvas.Inked(), 0);

    // A further array shorter than its columns: only the rows it holds are read.
    Line rays(20, 25, 1);
    // The value sits in row 12, beyond the five further entries that the record claims below, so
    // its slope reads as empty. No ray is drawn, and the 9 pixels left are a square of 3 by 3.
    rays.Set(12, 50);
    rays.record.furtherLength = 5;
    Canvas rayCanvas;
    FormulaDrawContext rayContext = PlainContext();
    rayCanvas.Draw(&rays.record, series, rayContext);
    EXPECT_EQ(rayCanvas.Inked(), 9);  // the square only
}

// The caller's device context must come back as it was handed over. The test selects a pen, brush,
// mix mode and text colour of its own, so a renderer that put back defaults instead of the
// previous state would fail.
TEST_F(FormulaRenderer, PenFontTextColourAndMixModeAreRestored)
{
    const Series series(25, 25);
    for (int kind : { 0, 3, 7, 8, 18, 20, 23, 24, 26 }) {
        Line line(kind, 25, 2);
        for (int r = 0; r < 25; ++r) {
            line.Set(r, 20 + r);
            line.Set(r, 1, 1);
            line.SetInt(r, 2, 2);
        }
        Canvas canvas;
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
        HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
        HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
        // Differs from the default mode R2_COPYPEN, so a reset to the default would show.
        SetROP2(canvas.dc, R2_NOTXORPEN);
        SetTextColor(canvas.dc, RGB(7, 8, 9));
        // The test selects no font, so it notes the handle already in the context and expects the
        // same one after drawing.
        const std::uint32_t font = GetCurrentObject(canvas.dc, OBJ_FONT).value;
        FormulaDrawContext context = PlainContext();
        context.selected = 1;
        canvas.Draw(&line.record, series, context);
        EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN).value, pen.value) << "kind " << kind;
        EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BRUSH).value, brush.value) << "kind " << kind;
        EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_FONT).value, font) << "kind " << kind;
        EXPECT_EQ(GetROP2(canvas.dc), R2_NOTXORPEN) << "kind " << kind;
        EXPECT_EQ(GetTextColor(canvas.dc), RGB(7, 8, 9)) << "kind " << kind;
        // The old objects go back in first, because GDI does not delete a pen or brush properly
        // while it is still selected into a device context.
        SelectObject(canvas.dc, oldPen);
        SelectObject(canvas.dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

}  // namespace formula_output_renderer_test
