/*
 * Checks how a K-line layer picks the ticks of its value axis, formats their labels and draws
 * them. The KLineScaleTicks tests feed plain numbers to ComputeKLineScale and
 * ApplyKLineScaleFormat and need no window. The LayerScale tests load bars, name the indicators of
 * each pane, make a layer and then read its scale or the pixels it draws. They steer the drawing
 * through the shared window fields and the property manager, so one layer can be drawn again under
 * other settings. The last test compares a whole sub-graph with a stored picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <cstdlib>

#include "golden_sample.h"
#include "klinelayers_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace layer_scale_test {

using namespace klinelayerstest;

// Keeps the order of the ticks, so a comparison with a list checks their order as well as their
// values.
std::vector<double> Values(const KLineScale& scale)
{
    std::vector<double> values;
    for (const ScaleLabel& tick : scale.ticks) values.push_back(tick.value);
    return values;
}

// Entry i belongs to tick i, so an index found in Values also fits here. Layer 0 is the main
// graph; higher numbers are sub-graphs and may shorten the text.
std::vector<std::wstring> Texts(const KLineScale& scale, int layer)
{
    std::vector<std::wstring> texts;
    for (const ScaleLabel& tick : scale.ticks)
        texts.push_back(KLineScaleLabelText(scale, scale.axisKind, tick.value, layer));
    return texts;
}

// The bottom comes before the top. The one base serves both the percent axis (kind 2) and the 10 %
// axis (kind 4); left at 0, neither of them yields ticks.
KLineScale Compute(int kind, double bottom, double top, int height = 300, int decimals = 2, double base = 0)
{
    KLineScaleInput input;
    input.axisKind = kind;
    input.top = top;
    input.bottom = bottom;
    input.height = height;
    input.itemDecimals = decimals;
    input.percentBase = base;
    input.tenBase = base;
    return ComputeKLineScale(input);
}

TEST(KLineScaleTicks, ValueAxisSteps)
{
    const KLineScale positive = Compute(1, 0, 100);
    // Values above zero are listed from the top down. Steps of 20 over a span of 100 cut the 300
    // pixels into five parts of 60, the stepPixels expected below.
    EXPECT_EQ(Values(positive), (std::vector<double> { 100, 80, 60, 40, 20, 0 }));
    EXPECT_EQ(positive.format, L"%.0f");
    // A fraction counts from the bottom of the drawing area: 1 is the top edge, 0 the bottom.
    EXPECT_DOUBLE_EQ(positive.ticks[0].fraction, 1.0);
    EXPECT_DOUBLE_EQ(positive.stepPixels, 60);

    // Steps of 10 on both sides double to 20: ten steps and five double steps.
    const KLineScale both = Compute(1, -50, 50);
    // The order is upwards from the first step, then 0, then downwards. The ends 50 and -50 are no
    // multiples of 20 and get no tick.
    EXPECT_EQ(Values(both), (std::vector<double> { 20, 40, 0, -20, -40 }));

    // All below zero: upwards from the bottom.
    const KLineScale negative = Compute(1, -100, 0);
    ASSERT_FALSE(negative.ticks.empty());
    EXPECT_DOUBLE_EQ(negative.ticks.front().value, -100);
    EXPECT_DOUBLE_EQ(negative.ticks.back().value, 0);

    // A flat or broken span has no ticks.
    EXPECT_TRUE(Compute(1, 5, 5).ticks.empty());
    // NAN compares false with everything, so a plain test for top above bottom decides this case
    // by how it is written.
    EXPECT_TRUE(Compute(1, NAN, 5).ticks.empty());
    EXPECT_TRUE(Compute(1, 0, 100, 0).ticks.empty());
}

TEST(KLineScaleTicks, UnitsAndTheTenThousandSign)
{
    // Volumes up to 25 000 000 on a sub-graph: shown in thousands, 20 000 000 as 2万.
    const KLineScale volume = Compute(1, 0, 25000000);
    EXPECT_EQ(volume.unit, L"X1000");
    EXPECT_DOUBLE_EQ(volume.divisor, 1000);
    // The ticks hold values already divided by the unit: 20 000 000 / 1000 = 20 000, which is what
    // the search looks for.
    const std::vector<double> values = Values(volume);
    const auto at = std::find(values.begin(), values.end(), 20000.0);
    ASSERT_NE(at, values.end());
    const std::size_t i = static_cast<std::size_t>(at - values.begin());
    EXPECT_EQ(Texts(volume, 1)[i], L"2万");
    // The main graph keeps its digits.
    EXPECT_EQ(Texts(volume, 0)[i], L"20000");

    // 30 000 needs no unit; with no decimals a sub-graph shows it as 3万.
    KLineScale plain;
    // A tick is written as fraction, then value. This scale is filled by hand, so only the
    // formatting is under test, not the choice of steps.
    plain.ticks = { { 1, 30000 } };
    ApplyKLineScaleFormat(plain, 1, 0);
    EXPECT_TRUE(plain.unit.empty());
    EXPECT_EQ(KLineScaleLabelText(plain, 1, plain.ticks[0].value, 2), L"3万");

    struct Case {
        double largest;
        const wchar_t* unit;
    };
    // In the first five cases the unit brings the largest value to 20 000, for instance 2e9 / 100
    // 000 or 2e6 / 100. A largest value of 1e6 still goes without a unit.
    for (const Case c : { Case { 2e10, L"X100万" }, Case { 2e9, L"X10万" }, Case { 2e8, L"X1万" }, Case { 2e7, L"X1000" },
                          Case { 2e6, L"X100" }, Case { 1e6, L"" } }) {
        // A fresh scale for each case, because ApplyKLineScaleFormat writes the unit into the
        // scale it is given.
        KLineScale scale;
        scale.ticks = { { 0, 0 }, { 1, c.largest } };
        ApplyKLineScaleFormat(scale, 1, 0);
        EXPECT_EQ(scale.unit, c.unit) << c.largest;
    }
}

TEST(KLineScaleTicks, PercentQuartersTenPercentAndGoldenSection)
{
    // Around a base of 100 within ±10 %: one decimal.
    const KLineScale narrow = Compute(2, 95, 105, 300, 2, 100);
    ASSERT_FALSE(narrow.ticks.empty());
    EXPECT_EQ(narrow.format, L"%.1f%%");
    // Tick values on this axis are percents, not prices: 95 to 105 around 100 is -5 to 5. The tick
    // at the base must be exactly 0, with no rounding remainder, to be found here.
    bool hasZero = false;
    for (const ScaleLabel& tick : narrow.ticks) hasZero = hasZero || tick.value == 0;
    EXPECT_TRUE(hasZero);
    EXPECT_EQ(KLineScaleLabelText(narrow, 2, 2.5, 0), L"2.5%");
    // One tick above 10 %: whole percents.
    const KLineScale wide = Compute(2, 50, 200, 300, 2, 100);
    EXPECT_EQ(wide.format, L"%.0f%%");
    // A base of 0 has no percent steps.
    EXPECT_TRUE(Compute(2, -5, 5, 300, 2, 0).ticks.empty());

    const KLineScale quarters = Compute(3, 0, 100);
    // Quarters run upwards from the bottom and leave out the top value: no tick at 100.
    EXPECT_EQ(Values(quarters), (std::vector<double> { 0, 25, 50, 75 }));
    EXPECT_EQ(quarters.format, L"%.2f");

    const KLineScale golden = Compute(5, 0, 1000);
    EXPECT_EQ(golden.ticks.size(), 7u);
    EXPECT_DOUBLE_EQ(golden.ticks.back().value, 1000);
    // Fractions are shares of the height, so the second line stands 0.191 of the way up whatever
    // the values are.
    EXPECT_DOUBLE_EQ(golden.ticks[1].fraction, 0.191);

    // 10 % steps run upwards from the base, listed from the bottom, the base twice.
    const KLineScale ten = Compute(4, 80, 125, 300, 2, 100);
    ASSERT_GE(ten.ticks.size(), 5u);
    // Less or equal, not less: the base is the start of both the upward and the downward series,
    // so two neighbours are equal.
    for (std::size_t i = 1; i < ten.ticks.size(); ++i) EXPECT_LE(ten.ticks[i - 1].value, ten.ticks[i].value);
    // Down towards a bottom of 0 the series ends: bounded by the drawing area.
    const KLineScale toZero = Compute(4, -10, 125, 300, 2, 100);
    // The two limits leave the exact count open. More than ten ticks show that the series did go
    // on downwards, fewer than 1000 that it stopped.
    EXPECT_LT(toZero.ticks.size(), 1000u);
    EXPECT_GT(toZero.ticks.size(), 10u);
    EXPECT_TRUE(Compute(4, -10, 125, 300, 2, 0).ticks.empty());
}

using LayerScale = KLayersTest;

TEST_F(LayerScale, ReferenceLinesDecideTheTicksOfTheirIndicator)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    // One list per pane, the main graph's first; the empty one leaves the main graph without
    // indicators. KREF then belongs to pane 1, the one the layer is made for.
    Indicators({ {}, { L"KREF" } });
    auto layer = Layer(1, { 0, 0, 300, 123 }, 0, 40);
    KLineScale scale;
    ASSERT_TRUE(layer->BuildScale(scale));
    // Just the two reference lines: the usual even steps are not mixed in.
    EXPECT_EQ(Values(scale), (std::vector<double> { 20, 80 }));
    EXPECT_EQ(scale.format, L"%.0f");
}

TEST_F(LayerScale, GridLabelsTickMarksAndTheVolumeZero)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    Indicators({ {}, { L"VOL" } });
    ASSERT_EQ(window.paneMainNames[1], L"VOL");
    auto layer = Layer(1, { 0, 0, 300, 323 }, 0, 40);
    KLineScale scale;
    ASSERT_TRUE(layer->BuildScale(scale));
    ASSERT_FALSE(scale.ticks.empty());
    // Volumes are not negative, so the ticks run from the top down and the 0 is the last.
    EXPECT_DOUBLE_EQ(scale.ticks.back().value, 0) << "volumes from 0";
    Picture picture(300, 330);
    // The background refreshes the main indicator's name the scale reads.
    layer->DrawBackground(picture.dc, 0);
    layer->DrawScale(picture.dc);

    const RECT& area = layer->m_drawArea;
    const int h = area.bottom - area.top;
    for (const ScaleLabel& tick : scale.ticks) {
        // The cast cuts off the part of a pixel: half of a height of 303 is 151 rows above the
        // bottom, not 152. Rounding here instead could look one row beside the line.
        const int y = area.bottom - static_cast<int>(tick.fraction * h);
        if (tick.value == 0) {
            EXPECT_NE(picture.At(area.left + 4, y), AxisLine) << "no grid line at 0 for VOL";
            EXPECT_NE(picture.At(area.left - 3, y), Separator) << "no tick mark at 0";
        } else {
            EXPECT_EQ(picture.At(area.left + 4, y), AxisLine) << tick.value;
            EXPECT_EQ(picture.At(area.left + 5, y), Blank) << "dotted";
            EXPECT_EQ(picture.At(area.left - 1, y), Separator) << "tick mark";
            // The mark is checked at both ends, 1 and 6 pixels left of the axis. The label checks
            // below stop at 7 pixels so that they don't count the marks as text.
            EXPECT_EQ(picture.At(area.left - 6, y), Separator);
        }
    }
    EXPECT_GT(picture.InkedExcept({ 0, 0, area.left - 7, 330 }), 20) << "labels in the axis column";
    // The label of 0 is drawn near the bottom.
    EXPECT_GT(picture.InkedExcept({ 0, area.bottom - 20, area.left - 7, area.bottom }), 0);
}

TEST_F(LayerScale, AnOverlappingLabelIsSkippedButItsGridLineAndMarkStay)
{
    Load(days, DayBars(60, [](int i) { return 100 + i; }));
    // Lines 50 and 51 stand two rows apart: the label of 51 would overlap that of 50.
    std::vector<RECT> boxes;
    // Draws the scale of one indicator on the given picture. Each call replaces boxes, so they
    // belong to the name drawn last.
    const auto draw = [&](const wchar_t* name, Picture& picture) {
        Indicators({ {}, { name } });
        auto layer = Layer(1, { 0, 0, 300, 123 }, 0, 60);
        KLineScale scale;
        // EXPECT, since the ASSERT macros leave with a plain return and can't stand in a lambda
        // that returns a value.
        EXPECT_TRUE(layer->BuildScale(scale));
        layer->DrawScale(picture.dc);
        boxes = layer->GetAxisLabelBoxes();
        return scale;
    };
    Picture both(300, 130);
    const KLineScale scale = draw(L"KNEAR", both);
    // The price tag is told of the drawn label only, where it stands (left of the axis line).
    ASSERT_EQ(boxes.size(), 1u);
    Picture one(300, 130);
    draw(L"KONE", one);
    ASSERT_EQ(scale.ticks.size(), 2u);
    // The layer is 123 high and its title takes 20 of that. The bottom of the drawing area is at
    // 123, so rows are counted up from there.
    const int h = 103;
    const int y50 = 123 - static_cast<int>(scale.ticks[0].fraction * h);
    const int y51 = 123 - static_cast<int>(scale.ticks[1].fraction * h);
    ASSERT_NE(y50, y51);
    // The axis column is 60 wide; the box ends 7 pixels before its edge and leaves room for the
    // 6-pixel mark.
    EXPECT_EQ(boxes[0].right, 60 - 7);
    EXPECT_LE(boxes[0].top, y50);
    EXPECT_GT(boxes[0].bottom, y50);
    for (const int y : { y50, y51 }) {
        EXPECT_EQ(both.At(60, y), AxisLine) << y;
        EXPECT_EQ(both.At(60 - 6, y), Separator) << y;
    }
    // Counter-check: without a line at 51 that row stays free, so the grid pixel found above came
    // from the tick whose label was skipped.
    EXPECT_NE(one.At(60, y51), AxisLine);
    // The labels are those of 50 alone.
    EXPECT_TRUE(both.SameColumns(one, 0, 60 - 7, 0, 130));
    // Two empty columns would be equal too, so the picture is also held against a blank one.
    EXPECT_FALSE(both.SameColumns(Picture(300, 130), 0, 60 - 7, 0, 130)) << "the label of 50";
}

TEST_F(LayerScale, TheMainGraphsPercentAndTenPercentAxesStartAtTheFirstShownBar)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    Indicators({ { L"K" } });
    // Bar 10 is the first shown, and DayBars gave it the price 100 + 10 = 110, the base of both
    // axes below.
    auto main = Layer(0, { 0, 0, 400, 339 }, 10, 30);
    const double bottom = main->m_scaleBottom;
    const double top = main->m_scaleTop;
    // The base has to lie inside the shown span, or there would be no tick for it to look for.
    ASSERT_LT(bottom, 110);
    ASSERT_GT(top, 110);
    // The first shown bar opens at 110: 0 % stands at its price.
    window.coordType = 2;
    KLineScale percent;
    ASSERT_TRUE(main->BuildScale(percent));
    const auto zero = std::find_if(percent.ticks.begin(), percent.ticks.end(), [](const ScaleLabel& t) { return t.value == 0; });
    ASSERT_NE(zero, percent.ticks.end());
    // The position follows the price on the linear scale, not the rank of the tick in its list.
    EXPECT_NEAR(zero->fraction, (110 - bottom) / (top - bottom), 1e-12);
    // The 10 % steps from the first shown close, 110, listed upwards.
    window.coordType = 4;
    KLineScale ten;
    ASSERT_TRUE(main->BuildScale(ten));
    std::vector<double> values = Values(ten);
    EXPECT_EQ(std::count(values.begin(), values.end(), 110.0), 2) << "the base twice";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // A logarithmic main graph over positive prices keeps its type and its positions.
    window.coordType = 3;
    window.coordSystem = 2;
    KLineScale quarters;
    ASSERT_TRUE(main->BuildScale(quarters));
    EXPECT_EQ(window.coordSystem, 2);
    ASSERT_EQ(quarters.ticks.size(), 4u);
    EXPECT_DOUBLE_EQ(quarters.ticks[0].fraction, 0);
    // On a logarithmic scale equal ratios take equal heights. From 100 to 140, for example, the
    // middle value 120 stands at ln 1.2 / ln 1.4, about 0.54.
    EXPECT_GT(quarters.ticks[2].fraction, 0.5) << "the middle value stands above the middle";
}

TEST_F(LayerScale, TheActiveSubGraphsAxisIsFramedAndLogarithmicOverZeroTurnsLinear)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    Indicators({ { L"K" }, { L"KZERO" } });
    auto sub = Layer(1, { 0, 0, 300, 123 }, 0, 40);
    window.activeSubGraph = 1;
    Picture picture(300, 130);
    sub->DrawScale(picture.dc);
    EXPECT_EQ(picture.At(1, 60), Separator);
    EXPECT_EQ(picture.At(30, 1), Separator);
    // With another pane active the same layer must draw no frame, so the edge pixel checked before
    // is looked at again.
    window.activeSubGraph = 2;
    Picture other(300, 130);
    sub->DrawScale(other.dc);
    EXPECT_NE(other.At(1, 60), Separator);

    // The main graph over values from 0 on a logarithmic scale: switched to linear.
    Indicators({ { L"KZERO" } });
    auto main = Layer(0, { 0, 0, 300, 300 }, 0, 40);
    window.coordSystem = 2;
    Picture logarithmic(300, 300);
    main->DrawScale(logarithmic.dc);
    // Zero has no logarithm. Drawing itself writes the change back to the window, so the setting
    // is read after DrawScale.
    EXPECT_EQ(window.coordSystem, 1);
}

TEST_F(LayerScale, TheDaySeparatorNeedsATimeZone)
{
    // Two trading days of 5-minute bars.
    std::vector<KLineBar> bars = layerstest::Bars(VirDate(2024, 3, 1, 9, 0, 0), 30, 5);
    const std::vector<KLineBar> second = layerstest::Bars(VirDate(2024, 3, 4, 9, 0, 0), 30, 5);
    bars.insert(bars.end(), second.begin(), second.end());
    window.dataKey = minutes;
    window.dayCycle = false;
    Load(minutes, bars);
    Indicators({ { L"K" } }, minutes);
    dayTime->tradingDay = VirDate(2024, 3, 4, 0, 0, 0);
    auto main = Layer(0, { 0, 0, 400, 300 }, 0, 60);
    const RECT area = main->m_drawArea;
    // The 30 bars of the first day take 5 pixels each; 3 more give 153 pixels from the left edge,
    // where the second day begins.
    const int x = area.left + static_cast<int>(5.0 * 30 + 3.0);
    {
        Picture picture(400, 300);
        main->DrawScale(picture.dc);
        EXPECT_EQ(picture.At(x, area.top + 40), DayDivider);
        // As many pixels as the area has rows: the line runs the full height and there is no
        // second one.
        EXPECT_EQ(picture.Count(DayDivider, area), area.bottom - area.top) << "one vertical line";
    }
    GetUIPropertyMgr()->settings.timeZone = 0;
    {
        Picture picture(400, 300);
        main->DrawScale(picture.dc);
        EXPECT_EQ(picture.Count(DayDivider, area), 0);
    }
    // Set back before the next case, so that only dayCycle can be the reason for the missing line
    // there. The checks in between are EXPECTs, which don't leave the test before this.
    GetUIPropertyMgr()->settings.timeZone = 8;
    window.dayCycle = true;
    {
        Picture picture(400, 300);
        main->DrawScale(picture.dc);
        EXPECT_EQ(picture.Count(DayDivider, area), 0) << "day bars have no separator";
    }
}

// A sub-graph's frame, scale and line against a kept picture (VEKO_UPDATE_GOLDEN=1 keeps it
// anew); the axis font is DejaVu Sans 12 at 96 DPI.
TEST_F(LayerScale, ASubGraphLooksAsKept)
{
    Load(days, DayBars(60, [](int i) { return 100 + i; }));
    Indicators({ {}, { L"KHUND" } });
    auto layer = Layer(1, { 0, 0, 320, 180 }, 0, 60);
    Picture picture(320, 181, Background);
    layer->Paint(picture.dc, { 0, 60 }, false);
    std::vector<std::uint32_t> pixels;
    // Row by row from the top, the layout cairo and the comparison expect.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF c = picture.At(x, y);
            // A COLORREF holds red in its lowest byte, the picture format holds blue there, so the
            // channels change places: RGB(255, 60, 60) becomes 0xFFFF3C3C.
            pixels.push_back(0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
                             GetBValue(c));
        }
    const std::string golden = std::string(vekotest::Path("charts_klinelayers_tests", "KLINELAYERS_GOLDEN_DIR")) + "/sub_graph.png";
    // Only the presence of the variable counts: a value of 0 also writes the picture.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        // The surface doesn't copy the pixels but reads them from the vector, which must neither
        // grow nor go away before the surface is destroyed.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                       CAIRO_FORMAT_RGB24, picture.width, picture.height,
                                                                       picture.width * 4);
        ASSERT_EQ(cairo_surface_write_to_png(surface, golden.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }
    gditest::ExpectLikeGolden(pixels, picture.width, picture.height, golden);
}

}  // namespace layer_scale_test
