/*
 * Checks the arithmetic between prices, volumes and pixels in TrendChartModel: the price range and
 * its grid, the volume and open interest scales, and overlays drawn against another stock's
 * reference. LiveDay stores a series, rebuilds the axis, sets the days and reloads, in that order,
 * and the reload leaves the scale worked out. Settings such as centredScale, the margins or an
 * overlay are made before it. Where a setting changes afterwards, Layout is called to work out the
 * scales again from the loaded points.
 */
#include <gtest/gtest.h>

#include <climits>

#include "charts/trend/TrendChartI.h"
#include "charts/trend/TrendChartModel.h"
#include "trend_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_scales_test {

using namespace trendtest;
using chartstest::TrendMinute;

// Screen coordinates drop their fraction towards zero, which differs from rounding down above the
// pane: -11566.67 becomes -11566, not -11567.
int TruncateExpected(double value) { return static_cast<int>(value); }

// An owner whose indicator range the test sets directly. Both outputs are written even when it
// returns false, so the model has to go by the return value.
class FixedOverlayRange : public TrendChartI {
public:
    bool GetMainOverlayRange(double& highest, double& lowest) override
    {
        highest = high;
        lowest = low;
        return shows;
    }
    double high { 0 }, low { 0 };
    bool shows { true };
};

// One live day of rb2705 (reference 3500) in a price pane 400 x 200 and a volume pane 400 x 100.
class TrendScalesTest : public testing::Test, public TrendWorld {
protected:
    void SetUp() override
    {
        advance->refPrices[rb] = 3500;
        model.pricePane = RECT { 0, 0, 400, 200 };
        model.volumePane = RECT { 0, 210, 400, 310 };
    }
    // One minute per close from 9:01 on. Open interest grows by 1 a minute from interestFrom, or
    // is 0 throughout if that is 0. Calling it again replaces the day's series, so a test can go
    // through several.
    void LiveDay(const std::vector<int>& closes, double volume = 10, double interestFrom = 0)
    {
        std::vector<TrendPoint> points;
        VirDate time(2026, 12, 30, 9, 1, 0);
        for (std::size_t i = 0; i < closes.size(); ++i) {
            points.push_back(TrendMinute(time, closes[i], volume, interestFrom > 0 ? interestFrom + i : 0, closes[i]));
            time.NextMinute();
        }
        quotes->Series(quotes->TrendKey(rb), points);
        model.RebuildTimeAxis(rb);
        model.SetDays({ Today });
        model.ReloadDay(rb, Today);
    }

    TrendChartModel model;
};

TEST_F(TrendScalesTest, PriceScaleRules)
{
    // The free scale takes in the reference and is ten equal whole steps high. 3490 to 3530 is 20
    // either side of 3510 and becomes five steps of 5, 3485 to 3535. 3400 to 3450 is first
    // stretched to 3500; 50 either side of 3450 then becomes five steps of 11, 3395 to 3505.
    const struct {
        int centred;
        std::vector<int> closes;
        int low, high, centre;
    } cases[] = {
        { 1, { 3500, 3500, 3500 }, 3495, 3505, 3500 },  // flat at the reference: five units either side
        { 1, { 3510, 3520, 3530 }, 3470, 3530, 3500 },  // centred: mirrored about the reference
        { 1, { 3500, 3501 }, 3495, 3505, 3500 },        // centred: at least five ticks
        { 0, { 3490, 3510, 3530 }, 3485, 3535, 3510 },  // free, reference inside: ten whole steps
        { 0, { 3400, 3450 }, 3395, 3505, 3450 },        // free, reference above the range
        { 0, { 3550, 3600 }, 3495, 3605, 3550 },        // free, reference below the range
    };
    for (const auto& c : cases) {
        // Set before the day is loaded, since loading works out the scale; the same model serves
        // all cases in turn.
        model.centredScale = c.centred;
        LiveDay(c.closes);
        EXPECT_EQ(model.scaleMin, c.low) << c.closes.front() << " centred " << c.centred;
        EXPECT_EQ(model.scaleMax, c.high) << c.closes.front() << " centred " << c.centred;
        EXPECT_EQ(model.scaleCentre, c.centre) << c.closes.front() << " centred " << c.centred;
        EXPECT_EQ(model.FindDay(Today)->scaleMin, c.low) << "every day draws on the common scale";
    }
}

TEST_F(TrendScalesTest, FreeGridRunsInWholeTicks)
{
    model.centredScale = 0;
    LiveDay({ 3490, 3510, 3530 });
    const TrendGridLine* lines = nullptr;
    // The result counts the intervals, not the lines: ten intervals have eleven lines, and the
    // loop below reads all of them.
    ASSERT_EQ(model.GetPriceGrid(lines, false), 10);
    ASSERT_EQ(lines, model.priceGrid.data());
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(lines[i].value, 3535 - 5 * i) << i;
        EXPECT_EQ(lines[i].y1, 20 * i) << i;
        EXPECT_EQ(lines[i].colorCode, lines[i].value > 3500 ? 1 : lines[i].value == 3500 ? 2 : 3) << i;
        EXPECT_EQ(lines[i].x2, 400);
        EXPECT_EQ(lines[i].visible, 1);
    }
    // 35 above the reference of 3500 is 1 %.
    EXPECT_FLOAT_EQ(lines[0].percent, 1.0f);

    const TrendGridLine* mirrored = nullptr;
    ASSERT_EQ(model.GetPriceGrid(mirrored, true), 10);
    EXPECT_EQ(mirrored, model.mirroredGrid.data() + 1);
    EXPECT_EQ(mirrored[0].y1, 180) << "line 1 reflected about the middle line";
    EXPECT_EQ(mirrored[0].value, 3530);
}

TEST_F(TrendScalesTest, PriceAtYAndThePixelsPerPrice)
{
    EXPECT_EQ(model.PriceAtY(100, false), -1) << "no scale yet";
    LiveDay({ 3510, 3520, 3530 });
    // The scale runs from 3470 to 3530 over 200 pixels, so the middle is the reference and a unit
    // takes 200 / 60 pixels.
    EXPECT_EQ(model.PriceAtY(100, false), 3500);
    EXPECT_EQ(model.PriceAtY(0, false), 3530);
    EXPECT_EQ(model.PriceAtY(200, false), 3470);
    EXPECT_EQ(model.PriceAtY(0, true), 3470) << "mirrored, the top is the minimum";
    EXPECT_DOUBLE_EQ(model.PixelsPerPrice(), 100.0 / 30);

    const TrendDay& day = *model.FindDay(Today);
    // The points cover the whole trading day although three minutes have come in.
    ASSERT_EQ(day.pricePoints.size(), 346u);
    EXPECT_EQ(day.pricePoints[2].y, 0) << "the highest close at the top";
    // 3510 is 10 units above the middle: 100 - 33.33 = 66.67, cut to 66.
    EXPECT_EQ(day.pricePoints[0].y, 66);
    EXPECT_EQ(day.pricePoints[1].x, 1);
    EXPECT_EQ(day.pricePoints[2].time, VirDate(2026, 12, 30, 9, 3, 0));
    EXPECT_EQ(day.averagePoints.size(), 346u) << "a futures contract has an average line";
    EXPECT_EQ(day.averagePoints[2].y, 0);
}

TEST_F(TrendScalesTest, OwnerIndicatorWidensTheScale)
{
    // Declared before the model that keeps a pointer to it, so that it is destroyed after the
    // model.
    FixedOverlayRange owner;
    owner.high = 3560.4;
    owner.low = 3450;
    TrendChartModel owned(&owner);
    owned.pricePane = model.pricePane;
    owned.volumePane = model.volumePane;
    quotes->Series(quotes->TrendKey(rb), Minutes(Today, 9, 1, 3, 3500, 5));
    owned.RebuildTimeAxis(rb);
    owned.SetDays({ Today });
    owned.ReloadDay(rb, Today);
    // The indicator's 3560.4 beats the closes and loses its fraction. The centred scale mirrors
    // the distance of 60 to 3440, which also covers the indicator's low of 3450.
    EXPECT_EQ(owned.scaleMax, 3560);
    EXPECT_EQ(owned.scaleMin, 3440);
    owner.shows = false;
    owned.Layout();
    EXPECT_EQ(owned.scaleMax, 3510);
}

TEST_F(TrendScalesTest, VolumeAndRaisedOpenInterest)
{
    Veko::DynItemData quote {};
    quote.Amount = 1005;
    quotes->quotes[rb] = quote;
    model.raisedOpenInterest = 1;
    // Open interest runs from 1000 to 1010. Raised, it is drawn over the upper three of the five
    // grid intervals, so the span of 10 grows to 12 to give whole steps of 4; the line below the
    // base has no value and carries -1.
    LiveDay({ 3500, 3501, 3502, 3503, 3504, 3505, 3506, 3507, 3508, 3509, 3510 }, 10, 1000);
    EXPECT_EQ(model.openInterestMin, 1000);
    EXPECT_EQ(model.openInterestMax, 1012) << "the span raised to a multiple of 3";
    const int interest[] = { 1012, 1008, 1004, 1000, -1 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(model.volumeGrid[i].openInterest, interest[i]) << i;
        EXPECT_EQ(model.volumeGrid[i].y1, 210 + 20 * i) << i;
        EXPECT_FLOAT_EQ(model.volumeGrid[i].percent, 100.0f - 20.0f * i) << i;
    }
    const TrendDay& day = *model.FindDay(Today);
    ASSERT_FALSE(day.openInterestPoints.empty());
    // These y count from the top of the volume pane, unlike the grid's, which include its offset
    // of 210.
    EXPECT_EQ(day.openInterestPoints[0].y, 60) << "the raised base sits two fifths up the pane";
    EXPECT_EQ(day.openInterestPoints[10].y, 0 + 60 - 50) << "span 12 over 50 pixels";

    model.raisedOpenInterest = 0;
    model.Layout();
    EXPECT_EQ(model.openInterestMax, 1010);
    // Unraised, the true span of 10 fills the whole pane in five steps of 2.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(model.volumeGrid[i].openInterest, 1010 - 2 * i) << i;
}

TEST_F(TrendScalesTest, VolumeAtYTopsAtFiveForSmallVolumes)
{
    LiveDay({ 3500, 3501 }, 10);
    EXPECT_EQ(model.volumeMax, 10u);
    EXPECT_EQ(model.VolumeAtY(210), 5u);
    EXPECT_EQ(model.VolumeAtY(310), 0u);

    LiveDay({ 3500, 3501 }, 1000);
    EXPECT_EQ(model.volumeMax, 1000u);
    // The maximum is drawn 18 pixels below the top of the 100, so the top stands for 1000 * 100 /
    // 82 = 1219.5, cut to 1219.
    EXPECT_EQ(model.VolumeAtY(210), 1219u) << "the top carries the margin of 18 pixels";
    EXPECT_EQ(model.FindDay(Today)->volumeTop, 1000u) << "no title band";
}

TEST_F(TrendScalesTest, ShortVolumePaneHasNoInfiniteTop)
{
    model.volumePane = RECT { 0, 210, 400, 220 };
    // The pane is 10 pixels high, less than the margin of 18, so no height is left to divide the
    // volume by. VolumeAtY then answers the largest unsigned value, which callers must not take
    // for a volume.
    model.SetDrawingMargins(20, 18, 2, 2);
    LiveDay({ 3500, 3501 }, 1000);
    EXPECT_EQ(model.VolumeAtY(215), 0xFFFFFFFFu);
    EXPECT_EQ(model.FindDay(Today)->volumeTop, 1000u) << "a pane below the title band: the maximum is the top";
    EXPECT_EQ(model.volumeGrid[0].value, 1000);
}

TEST_F(TrendScalesTest, OverlaysInRelativeModeShareTheReferenceLine)
{
    const STKPTR other(2000, L"hc2705");
    quotes->Item(other, 100, { 540 }, { 900 });
    quotes->Series(quotes->TrendKey(other), Minutes(Today, 9, 1, 2, 7000));
    advance->refPrices[other] = 7000;
    model.AddOverlay(other);
    LiveDay({ 3500, 3530 });
    const TrendDay& day = *model.FindDay(Today);
    int count = 0;
    const TrendScreenPoint* points = day.GetSeriesPoints(other, count);
    ASSERT_EQ(count, 2);
    // The overlay is scaled by 3500 / 7000, so its 7000 falls on the same y as the main price of
    // 3500.
    EXPECT_EQ(points[0].y, day.pricePoints[0].y) << "twice the reference: drawn at half scale";
    // The looked-up point keeps the stock's own price; the scaling concerns the drawing alone.
    EXPECT_EQ(model.OverlayPointAt(other, Today, points[1].x)->close, 7000);
    EXPECT_FALSE(model.OverlayPointAt(STKPTR(2000, L"nobody"), Today, points[1].x));

    // Starting a minute late, the series takes its reference from the services alone: none.
    quotes->Series(quotes->TrendKey(other), Minutes(Today, 9, 2, 1, 7000));
    advance->refPrices[other] = 0;
    // The overlay is removed and added again so that nothing of its earlier reference of 7000 is
    // left when the day is reloaded.
    model.ClearOverlays();
    model.AddOverlay(other);
    model.ReloadDay(rb, Today);
    points = model.FindDay(Today)->GetSeriesPoints(other, count);
    // One minute was stored, at 9:02, yet there are two points: the slot of 9:01 before it is
    // filled as well.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(model.FindDay(Today)->overlays.at(other)->refPrice, 0);
    // Unscaled, 7000 lies 3500 units above the first close, far over the pane: 100 - 11666.67, cut
    // to -11566.
    EXPECT_EQ(points[0].y, TruncateExpected(day.pricePoints[0].y - 3500 * model.PixelsPerPrice()))
        << "without its own reference an overlay is drawn unscaled";
    EXPECT_EQ(model.scaleMax, 3530) << "and does not widen the scale";
}

TEST_F(TrendScalesTest, EqualPricesWithoutReferencePutPointsOnTheMiddleLine)
{
    const STKPTR flat(2000, L"flat1");
    // No reference price is set for this stock, and both days are past ones, so the equal closes
    // are all the scale has to go by.
    quotes->Item(flat, 100, { 540 }, { 900 }, 1, 0, 0);
    const VirDate older(2026, 12, 28);
    quotes->Series(quotes->TrendKey(flat, L"20261228"), Minutes(older, 9, 1, 3, 3500));
    quotes->Series(quotes->TrendKey(flat, L"20261229"), Minutes(Yesterday, 9, 1, 3, 3500));
    model.centredScale = 0;
    model.RebuildTimeAxis(flat);
    model.SetDays({ older, Yesterday });
    model.ReloadDay(flat, older);
    model.ReloadDay(flat, Yesterday);
    EXPECT_EQ(model.scaleMin, 3500);
    EXPECT_EQ(model.scaleMax, 3500);
    // A range of zero height has no pixels per price. The model answers 0 instead of dividing by
    // it, and the points go to the middle of the 200 pixels.
    EXPECT_EQ(model.PixelsPerPrice(), 0.0);
    EXPECT_EQ(model.FindDay(Yesterday)->pricePoints[1].y, 100);
}

}  // namespace trend_scales_test
