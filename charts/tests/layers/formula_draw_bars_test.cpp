// Bars, candles, stick lines, fills, background columns, the gradient and the volume-by-price
// histogram of the formula renderer, probed pixel by pixel on a black picture.
// Rows y(v) = 100 - int(v); bodies start at x0(i) = 8 i + 3, centres at 8 i + 6.
#include "FormulaDrawStage.h"
#include "charts/trend/PeakValleyMarks.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace formula_draw_bars_test {

using namespace formulatest;

inline constexpr COLORREF Blue = RGB(0, 0, 255);

class FormulaBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyTheme();
        CreateFormulaTextFont();
        GetUIPropertyMgr()->settings.highLowMarkType = 2;
    }
    void TearDown() override
    {
        ApplyTheme();
        GetUIPropertyMgr()->settings.highLowMarkType = 2;
    }
};

// A four-value line (high, open, low, close) of `count` rows.
struct FourLine : Line {
    FourLine(int kind, int count) : Line(kind, count, 3) {}
    void Bar(int row, double high, double open, double low, double close)
    {
        Set(row, high, 0);
        Set(row, open, 1);
        Set(row, low, 2);
        Set(row, close, 3);
    }
};

int InkedIn(const Canvas& canvas, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += canvas.At(x, y) != Back;
    return n;
}

int CountIn(const Canvas& canvas, COLORREF ink, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += canvas.At(x, y) == ink;
    return n;
}

TEST_F(FormulaBars, BarHasItsHighLowLineOpenAndCloseTicksAndWritesTheExtremes)
{
    const Series series(3, 3);
    FourLine line(12, 3);
    line.Bar(0, 80, 60, 20, 70);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(3);
    canvas.Draw(&line.record, series, context);
    // x 3, right 9, centre 6, t = 1: the line from row 20 down to the low's row 80.
    EXPECT_EQ(canvas.Column(6, 0, 100), std::string(20, '.') + std::string(61, '#') + std::string(19, '.'));
    EXPECT_EQ(canvas.Row(40, 0, 12), ".....##.....");
    EXPECT_EQ(canvas.Row(30, 0, 12), "......###...");
    EXPECT_EQ(canvas.Count(Red), 61 + 1 + 2);
    EXPECT_EQ(context.highestHigh, 80);
    EXPECT_EQ(context.lowestLow, 20);
    EXPECT_EQ(context.xOfHighest, 6);
    EXPECT_EQ(context.yOfHighest, 20);
    EXPECT_EQ(context.yOfLowest, 80);
}

TEST_F(FormulaBars, WithoutColourBarsAndCandlesTakeTheRiseFallOrLevelInk)
{
    struct Case {
        int kind;
        double open, close;
        COLORREF ink;
        POINT probe;
    };
    const Case cases[] = {
        { 12, 40, 60, Rising, { 6, 25 } }, { 12, 60, 40, Falling, { 6, 25 } }, { 12, 50, 50, Level, { 6, 25 } },
        { 17, 40, 60, Rising, { 6, 25 } }, { 17, 60, 40, Falling, { 6, 25 } },
        // A flat candle is one line across its body.
        { 17, 50, 50, Level, { 4, 50 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " open " << c.open << " close " << c.close);
        const Series series(1, 1);
        FourLine line(c.kind, 1);
        line.Bar(0, 80, c.open, 20, c.close);
        Canvas canvas;
        FormulaDrawContext context = PlainContext(1);
        canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
        EXPECT_EQ(canvas.At(c.probe.x, c.probe.y), c.ink);
        EXPECT_EQ(canvas.Inked(), canvas.Count(c.ink));
    }
}

TEST_F(FormulaBars, BarsLabelTheHighestAndLowestWithAnArrowhead)
{
    const Series series(21, 21);
    FourLine line(12, 21);
    line.Bar(20, 80, 60, 20, 70);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(21);
    context.extremesLabels = 1;
    canvas.Draw(&line.record, series, context);
    // Centre 166, room on the left: the head from 165 back to 163, the tail 155 to 162.
    for (const int y : { 20, 80 }) {
        SCOPED_TRACE(y);
        EXPECT_EQ(canvas.Row(y, 151, 166), "....###########");
        EXPECT_EQ(canvas.Column(163, y - 3, y + 4), ".#####.");
        EXPECT_EQ(canvas.Column(164, y - 3, y + 4), "..###..");
        EXPECT_EQ(canvas.Column(165, y - 3, y + 4), "...#...");
        // The text lies left of the arrow, ending at x - 15.
        EXPECT_GT(InkedIn(canvas, 0, y - 10, 151, y + 10), 0);
    }
    // Partial passes label nothing.
    Canvas plain;
    FormulaDrawContext partial = PlainContext(21);
    partial.extremesLabels = 1;
    partial.partialPass = 1;
    plain.Draw(&line.record, series, partial);
    EXPECT_EQ(plain.Count(Red), 61 + 1 + 2);
}

TEST_F(FormulaBars, ContinuedBarsKeepTheExtremesAlreadyInTheContext)
{
    const Series series(2, 2);
    FourLine line(12, 2);
    line.Bar(0, 80, 60, 20, 70);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(2);
    context.continued = 1;
    context.highestHigh = 90;
    context.lowestLow = 10;
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(context.highestHigh, 90);
    EXPECT_EQ(context.lowestLow, 10);
    context.partialPass = 1;
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(context.highestHigh, 80);
    EXPECT_EQ(context.lowestLow, 20);
}

TEST_F(FormulaBars, CandleOfBodyWidthOneIsOneLineFromHighToLow)
{
    const Series series(1, 1);
    FourLine line(17, 1);
    line.Bar(0, 80, 40, 20, 70);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(1);
    context.bodyWidth = 1;
    context.gap = 7;
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.Column(3, 0, 100), std::string(20, '.') + std::string(60, '#') + std::string(20, '.'));
    EXPECT_EQ(canvas.Inked(), 60);
}

TEST_F(FormulaBars, ThreeBarsOnOneColumnMergeIntoOneCandle)
{
    // Pitch 0.4: positions 0, 1 and 2 all start at column 3.
    const Series series(3, 3);
    FourLine line(17, 3);
    line.Bar(0, 60, 50, 40, 55);
    line.Bar(1, 80, 50, 45, 60);
    line.Bar(2, 50, 45, 10, 40);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(3);
    context.gap = 0.2;
    context.bodyWidth = 0.2;
    canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
    // High 80, low 10; the last widening bar falls, so the candle does.
    EXPECT_EQ(canvas.Column(3, 0, 100), std::string(20, '.') + std::string(70, '#') + std::string(10, '.'));
    EXPECT_EQ(canvas.Count(Falling), 70);
    EXPECT_EQ(canvas.Inked(), 70);
    EXPECT_EQ(context.highestHigh, 80);
    EXPECT_EQ(context.lowestLow, 10);
}

TEST_F(FormulaBars, CandleBodiesAreFilledOrFramedWithWicksOutside)
{
    struct Case {
        bool hollowUp, hollowDown;
        double open, close;
        bool framed;
    };
    const Case cases[] = {
        { false, false, 40, 70, false }, { true, false, 40, 70, true }, { false, true, 40, 70, false },
        { false, true, 70, 40, true },   { true, false, 70, 40, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hollowUp << c.hollowDown << " open " << c.open);
        GetUIPropertyMgr()->settings.hollowUp = c.hollowUp;
        GetUIPropertyMgr()->settings.hollowDown = c.hollowDown;
        const Series series(1, 1);
        FourLine line(17, 1);
        line.Bar(0, 80, c.open, 10, c.close);
        Canvas canvas;
        FormulaDrawContext context = PlainContext(1);
        canvas.Draw(&line.record, series, context);
        // Body columns 3 to 8, rows 30 to 60; wicks at 6 from row 20 and from row 90.
        EXPECT_EQ(canvas.Row(45, 0, 12), c.framed ? "...#....#..." : "...######...");
        EXPECT_EQ(canvas.Row(30, 0, 12), "...######...");
        EXPECT_EQ(canvas.Column(6, 0, 100), std::string(20, '.') + std::string(11, '#') +
                                                (c.framed ? std::string(29, '.') : std::string(29, '#')) +
                                                std::string(31, '#') + std::string(9, '.'));
    }
}

TEST_F(FormulaBars, DisplayTypeOneLabelsTheHighestAndALowestThatDiffers)
{
    GetUIPropertyMgr()->settings.highLowMarkType = 1;
    struct Case {
        double high, low;
        int glyphs;
    };
    // A glyph: a 5-pixel stroke, a 4-pixel stroke and a 9-pixel diagonal sharing one pixel.
    const Case cases[] = { { 80, 20, 2 * 17 }, { 50, 50, 17 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        const Series series(11, 11);
        FourLine line(17, 11);
        line.Bar(10, c.high, 50, c.low, 50);
        Canvas canvas;
        FormulaDrawContext context = PlainContext(1);
        context.firstIndex = 10;
        context.extremesLabels = 1;
        canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
        EXPECT_EQ(canvas.Count(Common), c.glyphs);
        // Centre 86 with room on the left: the upper glyph's stroke at 85 upward from row y - 1.
        const int yHigh = 100 - static_cast<int>(c.high);
        EXPECT_EQ(canvas.Column(85, yHigh - 6, yHigh), ".#####");
        EXPECT_EQ(canvas.At(86 - 10, yHigh - 9), Common);
        // The text left of x - 15, above the point.
        EXPECT_GT(InkedIn(canvas, 0, 0, 72, yHigh), 0);
    }
}

TEST_F(FormulaBars, CandleLabelsGoRightWithoutRoomOnTheLeft)
{
    GetUIPropertyMgr()->settings.highLowMarkType = 1;
    const Series series(1, 1);
    FourLine line(17, 1);
    line.Bar(0, 30, 30, 30, 30);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(1);
    context.extremesLabels = 1;
    canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
    // Centre 6, row 70: the stroke at 7 upward from row 69, the diagonal out to (16, 61).
    EXPECT_EQ(canvas.Column(7, 64, 70), ".#####");
    EXPECT_EQ(canvas.Row(69, 8, 12), "####");
    EXPECT_EQ(canvas.At(16, 61), Common);
    EXPECT_EQ(canvas.Count(Common), 17);
    EXPECT_GT(InkedIn(canvas, 21, 40, 200, 70), 0);
    EXPECT_EQ(InkedIn(canvas, 0, 0, 3, 130), 0);
}

// The topmost inked row of the text left of a candle at centre 86 labelled at row 70.
int LabelTextTop(int fontSize)
{
    GetUIPropertyMgr()->settings.highLowMarkType = 1;
    const Series series(11, 11);
    FourLine line(17, 11);
    line.record.fontSize = static_cast<std::uint8_t>(fontSize);
    line.Bar(10, 30, 30, 30, 30);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(1);
    context.firstIndex = 10;
    context.extremesLabels = 1;
    const HFONT before = GetCurrentObject(canvas.dc, OBJ_FONT);
    canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
    EXPECT_TRUE(HFONT(GetCurrentObject(canvas.dc, OBJ_FONT)) == before);
    for (int y = 0; y < 70; ++y)
        if (InkedIn(canvas, 0, y, 72, y + 1) > 0) return y;
    return 70;
}

TEST_F(FormulaBars, CandleLabelsUseTheSharedFontOrOneOfTheLinesSize)
{
    const int shared = LabelTextTop(255);
    const int large = LabelTextTop(24);
    // The shared font is 12 pixels high; 24 points at 96 dpi are 32.
    EXPECT_LT(shared, 68);
    EXPECT_GT(shared, 45);
    EXPECT_LT(large, shared - 10);
}

TEST_F(FormulaBars, ReversedCandleHangsItsBodyAndWicksFromTheTop)
{
    const Series series(1, 1);
    FourLine line(17, 1);
    line.Bar(0, 80, 40, 10, 70);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(1);
    context.reversed = 1;
    canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
    // Rows y(v) = int(v): body rows 39 to 69, wicks from row 10 and from row 80.
    EXPECT_EQ(canvas.Column(6, 0, 100), std::string(10, '.') + std::string(71, '#') + std::string(19, '.'));
    EXPECT_EQ(canvas.Column(3, 0, 100), std::string(39, '.') + std::string(31, '#') + std::string(30, '.'));
    EXPECT_EQ(canvas.Count(Rising), canvas.Inked());
}

TEST_F(FormulaBars, SelectedCandlesAreMarkedAtMostEverySeventyPixelsOfTheirRightEdge)
{
    const Series series(25, 25);
    FourLine line(17, 25);
    for (int i = 0; i < 25; ++i) line.Bar(i, 50, 50, 50, 50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(25);
    context.selected = 1;
    canvas.Draw(&line.record, series, context);
    // Right edges 8 i + 9: marks at i = 0, 9 and 18, centred on 6, 78 and 150.
    std::string expected(200, '.');
    for (const int cx : { 6, 78, 150 })
        for (int x = cx - 2; x <= cx + 2; ++x) expected[static_cast<std::size_t>(x)] = '#';
    EXPECT_EQ(canvas.Row(48, 0, 200), expected);
}

TEST_F(FormulaBars, BandMarksAreLabelledWithTheirOwnValues)
{
    // A peak in the middle of a rise and fall, found by the window's own finder.
    const int n = 41;
    Series series(n, n);
    FourLine line(17, n);
    for (int i = 0; i < n; ++i) {
        const int v = 20 + 40 - std::abs(i - 20) * 2;
        series.bars[i].High = v + 1;
        series.bars[i].Low = v - 1;
        line.Bar(i, v + 1, v, v - 1, v);
    }
    PeakValleyMarks marks;
    marks.NeedsRecompute(series.bars.data(), n, 20, 0.15f);
    marks.Compute(series.bars.data(), n);
    ASSERT_TRUE(marks.IsBandHigh(20));
    Canvas canvas(400, 130);
    FormulaDrawContext context = PlainContext(n);
    context.bandMarks = &marks;
    const RECT plot { 0, 0, 400, 100 };
    canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1), 1, plot);
    // Peak 20 at centre 166, high 61: its upper glyph's stroke at 165 from row 38 upward.
    EXPECT_EQ(canvas.Column(165, 33, 39), ".#####");
    EXPECT_GT(InkedIn(canvas, 0, 0, 151, 39), 0);
}

TEST_F(FormulaBars, StickLinesFrameOrFillAndShiftByTheirStyle)
{
    struct Case {
        int style;
        int left, right;
        bool filled;
    };
    // Width 10 tenths of a 100-pixel body: columns 3 to 102 before the shift.
    const Case cases[] = {
        { 5, 3, 103, false },
        { 15, 4, 104, false },
        { 1000, 103, 203, true },
        { 20, 5, 105, true },
        { -15, 2, 102, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const Series series(1, 1);
        Line line(25, 2, 2);
        line.Set(0, 80, 0);
        line.Set(0, 30, 1);
        line.Set(0, 10, 2);
        line.SetInt(1, c.style, 2);
        Canvas canvas;
        FormulaDrawContext context = PlainContext(1);
        context.bodyWidth = 100;
        context.gap = 0;
        canvas.Draw(&line.record, series, context);
        std::string row(240, '.');
        for (int x = c.left; x < c.right; ++x)
            if (c.filled || x == c.left || x == c.right - 1) row[static_cast<std::size_t>(x)] = '#';
        EXPECT_EQ(canvas.Row(50, 0, 240), row);
        EXPECT_EQ(canvas.Column(c.left, 0, 100), std::string(20, '.') + std::string(51, '#') + std::string(29, '.'));
    }
}

TEST_F(FormulaBars, StickLineOfNegativeWidthIsNormalisedAndDrawnWithTheInvertedDefault)
{
    const Series series(1, 1);
    Line line(25, 2, 2);
    line.Set(0, 80, 0);
    line.Set(0, 30, 1);
    line.Set(0, -10, 2);
    line.SetInt(1, 0, 2);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(1);
    canvas.Draw(&line.record, series, context, static_cast<COLORREF>(-1));
    // Left 9, right 3: the columns 3 to 8.
    EXPECT_EQ(canvas.Row(50, 0, 12), "...######...");
    EXPECT_EQ(canvas.Count(Common ^ 0xFFFFFF), 6 * 51);
}

// Curve A falls from row 20 to row 80 and curve B rises from 80 to 20; they cross at x 22.
struct CrossingFill : Line {
    CrossingFill() : Line(22, 5, 2)
    {
        for (int j = 0; j < 5; ++j) {
            SetInt(j, -1, 0);
            Set(j, 80 - 15 * j, 1);
            Set(j, 20 + 15 * j, 2);
        }
    }
};

TEST_F(FormulaBars, FillLiesBetweenTwoCrossingCurvesOnBothSides)
{
    const Series series(5, 5);
    CrossingFill line;
    Canvas canvas;
    FormulaDrawContext context = PlainContext(5);
    canvas.Draw(&line.record, series, context);
    for (const int x : { 10, 18, 26, 34 }) {
        SCOPED_TRACE(x);
        EXPECT_EQ(canvas.At(x, 50), Red);
        EXPECT_EQ(canvas.At(x, 30), x < 14 || x > 30 ? Red : Back);
        EXPECT_EQ(canvas.At(x, 16), Back);
        EXPECT_EQ(canvas.At(x, 84), Back);
    }
    // Between the curves only: at x 18 they are at rows 42.5 and 57.5.
    EXPECT_EQ(canvas.At(18, 40), Back);
    EXPECT_EQ(canvas.At(18, 60), Back);
    EXPECT_EQ(canvas.At(26, 40), Back);
    EXPECT_EQ(canvas.At(26, 60), Back);
    // Position 0 is never filled and nothing lies beyond the last position.
    EXPECT_EQ(CountIn(canvas, Red, 0, 0, 6, 130), 0);
    EXPECT_EQ(CountIn(canvas, Red, 39, 0, 240, 130), 0);
}

TEST_F(FormulaBars, FillColourChangesFromTheFirstColumnZeroColour)
{
    const Series series(5, 5);
    CrossingFill line;
    line.SetInt(3, static_cast<int>(Blue | 0x3000000), 0);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(5);
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.At(18, 50), Red);
    EXPECT_EQ(canvas.At(26, 50), Blue);
    EXPECT_EQ(canvas.At(34, 50), Blue);
}

TEST_F(FormulaBars, LoneFilledPositionWithoutNeighboursStaysInItsColumn)
{
    const Series series(5, 5);
    Line line(22, 5, 2);
    line.SetInt(2, -1, 0);
    line.Set(2, 70, 1);
    line.Set(2, 30, 2);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(5);
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.At(22, 50), Red);
    EXPECT_EQ(canvas.Inked(), CountIn(canvas, Red, 22, 0, 23, 130));
}

TEST_F(FormulaBars, FillsOfHugeOrNonFiniteValuesStayBoundedAndDoNotCrash)
{
    const double values[] = { 1e300, -1e300, 1e-300, NAN, INFINITY, 99.999999 };
    for (const double a : values)
        for (const double b : values) {
            SCOPED_TRACE(testing::Message() << a << " " << b);
            const Series series(6, 6);
            Line line(22, 6, 2);
            for (int j = 0; j < 6; ++j) {
                line.SetInt(j, -1, 0);
                line.Set(j, j % 2 ? a : 50, 1);
                line.Set(j, j % 2 ? 50 : b, 2);
            }
            Canvas canvas;
            FormulaDrawContext context = PlainContext(6);
            canvas.Draw(&line.record, series, context);
            // Positions 1 to 5 lie between the columns 6 and 46.
            EXPECT_EQ(InkedIn(canvas, 0, 0, 6, 130), 0);
            EXPECT_EQ(InkedIn(canvas, 47, 0, 240, 130), 0);
        }
}

TEST_F(FormulaBars, BackgroundColumnsTakeTheirColourFromTheCondition)
{
    const Series series(3, 3);
    Line line(28, 3, 1);
    line.SetInt(0, 1, 0);
    line.SetInt(1, 0, 0);
    line.SetInt(0, static_cast<int>(Red | 0x1000000), 1);
    line.SetInt(1, static_cast<int>(Blue), 1);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(3);
    canvas.Draw(&line.record, series, context);
    // Column k covers 8 k + 3 to 8 k + 11 and the rows 0 to 100; position 2 has no condition.
    EXPECT_EQ(canvas.At(3, 0), Red);
    EXPECT_EQ(canvas.At(10, 100), Red);
    EXPECT_EQ(canvas.At(11, 50), Blue);
    EXPECT_EQ(canvas.At(19, 50), Blue);
    EXPECT_EQ(canvas.At(20, 50), Back);
    EXPECT_EQ(canvas.At(5, 101), Back);
    EXPECT_EQ(canvas.Inked(), 17 * 101);
}

TEST_F(FormulaBars, GradientRunsAcrossOrDownAndOtherDirectionsDrawNothing)
{
    struct Case {
        int direction;
        POINT probe;
        COLORREF expected;
    };
    const Case cases[] = {
        { 0, { 0, 50 }, RGB(255, 0, 0) },   { 0, { 200, 50 }, RGB(0, 255, 0) },
        { 0, { 100, 100 }, RGB(127, 127, 0) }, { 0, { 100, 101 }, Back },
        { 1, { 5, 0 }, RGB(255, 0, 0) },    { 1, { 5, 100 }, RGB(0, 255, 0) },
        { 1, { 100, 50 }, RGB(127, 127, 0) }, { 1, { 200, 50 }, Back },
        { 2, { 100, 50 }, Back },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " at " << c.probe.x << "," << c.probe.y);
        const Series series(1, 1);
        Line line(15, 4, 1);
        line.SetInt(1, static_cast<int>(RGB(255, 0, 0)), 1);
        line.Set(2, RGB(0, 255, 0) + 0.4, 1);
        line.SetInt(3, c.direction, 1);
        Canvas canvas;
        FormulaDrawContext context = PlainContext(1);
        canvas.Draw(&line.record, series, context);
        EXPECT_EQ(canvas.At(c.probe.x, c.probe.y), c.expected);
        if (c.direction == 2) {
            EXPECT_EQ(canvas.Inked(), 0);
        }
    }
}

// Bars with volume `volume`, one value per bar.
Series VolumeSeries(int n, double volume)
{
    Series series(n, n);
    for (Veko::KLineBar& bar : series.bars) bar.Volume = volume;
    return series;
}

TEST_F(FormulaBars, HistogramBandsGrowLeftwardFromTheRightEdge)
{
    // Plot 20 high: one band over rows 6 to 15.
    const Series series = VolumeSeries(4, 10);
    Line line(31, 4);
    line.Fill(50);
    Canvas canvas;
    FormulaDrawContext context = PlainContext(4);
    const RECT plot { 0, 0, 200, 20 };
    canvas.Draw(&line.record, series, context, Red, 1, plot);
    const COLORREF blended = canvas.At(150, 10);
    EXPECT_NE(blended, Back);
    EXPECT_NEAR(GetRValue(blended), 255 * 72 / 255, 2);
    EXPECT_EQ(canvas.Column(150, 0, 20), std::string(6, '.') + std::string(10, '#') + std::string(4, '.'));
    // The largest band spans from column 1 to 198.
    EXPECT_EQ(canvas.Row(10, 0, 200), "." + std::string(198, '#') + ".");
}

TEST_F(FormulaBars, HistogramHasAtMost128BandsWithTheLowestAtTheBottom)
{
    // Range 0 to 128 over 3 000 rows: 128 bands of one unit each.
    const Series series = VolumeSeries(3, 10);
    Line line(31, 3);
    line.Set(0, 0.5);
    line.Set(1, 127.5);
    line.Set(2, 127.5);
    Canvas canvas(200, 3010);
    FormulaDrawContext context = PlainContext(3);
    context.maximum = 128;
    const RECT plot { 0, 0, 200, 3000 };
    canvas.Draw(&line.record, series, context, Red, 1, plot);
    // Band 127 (twice the volume) at rows 6 to 15, the full length; band 0 at rows 1 911 to
    // 1 920, half as long.
    EXPECT_EQ(canvas.Column(150, 0, 20), std::string(6, '.') + std::string(10, '#') + std::string(4, '.'));
    EXPECT_EQ(canvas.Column(150, 1905, 1925), std::string(6, '.') + std::string(10, '#') + std::string(4, '.'));
    EXPECT_EQ(canvas.At(50, 10), canvas.At(150, 10));
    EXPECT_EQ(canvas.At(50, 1915), Back);
    EXPECT_EQ(canvas.At(100, 1915), canvas.At(150, 10));
    EXPECT_EQ(canvas.At(99, 1915), Back);
    // Reversed: the lowest prices at the top.
    Canvas reversed(200, 3010);
    context.reversed = 1;
    reversed.Draw(&line.record, series, context, Red, 1, plot);
    EXPECT_EQ(reversed.Column(150, 1075, 1095), std::string(4, '.') + std::string(10, '#') + std::string(6, '.'));
    EXPECT_EQ(reversed.Column(150, 2980, 3000), std::string(4, '.') + std::string(10, '#') + std::string(6, '.'));
}

TEST_F(FormulaBars, HistogramDrawsNothingForAFlatRangeOrNoVolume)
{
    struct Case {
        double minimum, maximum, volume;
    };
    const Case cases[] = { { 50, 50, 10 }, { 0, 100, 0.003 }, { 0, 100, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        const Series series = VolumeSeries(3, c.volume);
        Line line(31, 3);
        line.Fill(50);
        Canvas canvas;
        FormulaDrawContext context = PlainContext(3);
        context.minimum = c.minimum;
        context.maximum = c.maximum;
        canvas.Draw(&line.record, series, context);
        EXPECT_EQ(canvas.Inked(), 0);
    }
}

TEST_F(FormulaBars, BadInputNeverDrawsOutsideAPlotItsValuesFit)
{
    // Candles with empty values, colours beyond 24 bits, body widths of 0, plots one row high
    // or narrower than a bar, missing fill neighbours and a value bound beyond n.
    const RECT plots[] = { { 40, 40, 140, 90 }, { 40, 40, 140, 41 }, { 40, 40, 43, 90 } };
    const double bodies[] = { 6, 0, 1 };
    const int kinds[] = { 12, 15, 17, 22, 25, 28, 31 };
    for (const RECT& plot : plots)
        for (const double body : bodies)
            for (const int kind : kinds) {
                SCOPED_TRACE(testing::Message() << kind << " body " << body << " plot " << plot.right << "x"
                                                << plot.bottom);
                const Series series(8, 12);
                Line line(kind, 6, 3);
                for (int r = 0; r < 6; r += 2) {
                    line.Set(r, 60, 0);
                    line.Set(r, 40, 1);
                    line.Set(r, 20, 2);
                }
                // A fill colour beyond 24 bits; a half-empty bar elsewhere.
                line.SetInt(1, kind == 22 ? 0x7FFFFFFF : 50, 0);
                Canvas canvas(200, 130);
                FormulaDrawContext context = PlainContext(12);
                context.bodyWidth = body;
                context.originIndex = 0;
                context.extremesLabels = 0;
                canvas.Draw(&line.record, series, context, static_cast<COLORREF>(0xFF000000u | Red), 1, plot);
                if (kind == 15 || kind == 28) continue;
                // The bars and areas stay in the plot's columns, from its left to its right
                // edge, and its rows, including the bottom one.
                int outside = 0;
                for (int y = 0; y < 130; ++y)
                    for (int x = 0; x < 200; ++x)
                        if (canvas.At(x, y) != Back &&
                            (y < plot.top || y > plot.bottom || x < plot.left || x > plot.left + 8 * 12 + 3))
                            ++outside;
                EXPECT_EQ(outside, 0);
            }
}

}  // namespace formula_draw_bars_test
