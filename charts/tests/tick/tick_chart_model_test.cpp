/*
 * Drives TickChartModel from a day's cumulative tick records to the points and grids a chart
 * draws. SetTicks, called through Load, stores the ticks and turns running volumes into
 * differences. Recalculate, called through Calculate, then lays out the areas, picks the visible
 * window from firstIndex to lastIndex and fills the price, average, volume and open interest
 * points and the grid lines. Cursor and pixel queries read those results, so a test that changes a
 * field such as chartRect or tickSpacing has to calculate again before it asks. The price scale
 * and the reference price come from fake services that the fixture registers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "charts/tick/TickChartModel.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "tick_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_chart_model_test {

using tick_world::Au;
using Veko::STKPTR;
using Veko::TickRecord;

// The allocation hook is a plain function, so its state is kept in globals. This count is not
// reset, which is why the test compares it with "at least".
int refusedAllocations = 0;
int allowedAllocations = 0;

// Lets the first `allowedAllocations` buffers through and refuses the rest.
bool RefuseAfterSomeAllocations(std::size_t)
{
    // Counts down on each buffer let through; once at 0, the requests that follow are refused.
    if (allowedAllocations > 0) {
        --allowedAllocations;
        return true;
    }
    ++refusedAllocations;
    return false;
}

// Builds a record as the feed delivers it: the volume is the day's running total, not that of the
// tick, and the amount serves as open interest. Prices are whole numbers in the item's scale. The
// date is fixed, so ticks differ in time by hour, minute and second.
TickRecord Tick(int serial, int hour, int minute, int second, int now, double volume, double amount = 0)
{
    TickRecord tick;
    tick.Serial = serial;
    tick.DateTime = Veko::Utility::VirDate(2026, 12, 17, hour, minute, second);
    tick.Now = now;
    tick.Volume = volume;
    tick.Amount = amount;
    tick.TradeDirect = 1;
    return tick;
}

// Registers the quote and reference services before any test touches the model, which looks them
// up while loading and calculating.
class TickChartModelTest : public testing::Test {
protected:
    TickChartModelTest()
    {
        world.stage.registry->RegisterAPI(quotes);
        world.stage.registry->RegisterAPI(advance);
        // A price rate of 100 with 2 decimals gives a price step of 100 / 10^2 = 1, so grid values
        // in these tests are whole prices.
        quotes->Add(Au, 100, 2, 100);
        // 250 pixels at the default 5 per tick hold 50 ticks, the capacity many of the expected
        // indices are built on.
        model.chartRect = { 0, 0, 250, 400 };
    }
    // The hook is global; taking it off here covers a test that ended early at a failed assertion.
    ~TickChartModelTest() override { SetTickBufferAllocationHookForTesting(nullptr); }

    // The day's opening average is the first price unless given.
    bool Load(const std::vector<TickRecord>& ticks, const STKPTR& key = Au, double firstAverage = -1)
    {
        // A negative average means "not given". With no ticks there is no first price to take, and
        // the -1 is passed on.
        if (firstAverage < 0 && !ticks.empty()) firstAverage = ticks[0].Now;
        return model.SetTicks(ticks.data(), static_cast<int>(ticks.size()), key, firstAverage);
    }
    bool Calculate(bool follow = true, UINT key = 0, double share = 0.7, const STKPTR& stock = Au)
    {
        // The second argument permits converted units; it is off here, so a test of the conversion
        // calls Recalculate itself.
        return model.Recalculate(stock, false, follow, key, share);
    }
    static std::vector<TickRecord> AuTicks(std::size_t count)
    {
        auto ticks = tick_world::MarketTicks("au2702", tick_world::AuDay);
        // Only shortens: a sample with fewer ticks is returned as it is.
        if (ticks.size() > count) ticks.resize(count);
        return ticks;
    }

    chartstest::ChartStage world;
    Veko::Utility::Handle<tick_world::TickQuotes> quotes { new tick_world::TickQuotes };
    Veko::Utility::Handle<tick_world::TickAdvance> advance { new tick_world::TickAdvance };
    TickChartModel model;
};

TEST_F(TickChartModelTest, TheSimulatedDayRunsThroughTheNightSession)
{
    const auto ticks = tick_world::MarketTicks("au2702", tick_world::AuDay);
    // Guards the other tests, which take up to 3000 ticks from this sample.
    ASSERT_GE(ticks.size(), 3000u);
    EXPECT_EQ(ticks.front().Serial, 0);
    EXPECT_EQ(ticks.front().DateTime.Hour, 21);
    bool afterMidnight = false;
    for (const TickRecord& tick : ticks) afterMidnight |= tick.DateTime.Hour == 2 && tick.DateTime.Minute >= 29;
    EXPECT_TRUE(afterMidnight) << "the night session lasts to 02:30";
}

TEST_F(TickChartModelTest, FollowingTheLatestPutsTheNewestTickAtNineTenths)
{
    ASSERT_TRUE(Load(AuTicks(1000)));
    ASSERT_EQ(model.tickCount, 1000);
    ASSERT_TRUE(Calculate());
    EXPECT_EQ(model.capacity, 50);
    // Nine tenths of 50 are 45, so the window starts 45 ticks before the newest: 999 - 45 = 954,
    // and 999 - 954 + 1 = 46 ticks are visible.
    EXPECT_EQ(model.firstIndex, 954);
    EXPECT_EQ(model.lastIndex, 999);
    EXPECT_EQ(model.visibleCount, 46);

    // Fewer ticks than nine tenths of the width start at the first.
    ASSERT_TRUE(Load(AuTicks(45)));
    ASSERT_TRUE(Calculate());
    // The same reckoning gives 44 - 45 = -1 here, which is held to 0.
    EXPECT_EQ(model.firstIndex, 0);
    EXPECT_EQ(model.lastIndex, 44);
}

TEST_F(TickChartModelTest, NotFollowingFindsTheRememberedTime)
{
    auto ticks = AuTicks(1000);
    // Three ticks in the same second, told apart by their milliseconds.
    for (int i = 301; i <= 302; ++i) {
        // The whole time is copied first, then the milliseconds are set apart, so the three agree
        // down to the second.
        ticks[i].DateTime = ticks[300].DateTime;
        ticks[i].DateTime.Millisecond = i;
    }
    ASSERT_TRUE(Load(ticks));
    model.firstIndex = 300;
    // Stores the time of the tick at firstIndex; the calculations that do not follow the latest
    // search for this time.
    ASSERT_TRUE(model.RememberFirstVisible(false));
    EXPECT_TRUE(model.rememberedTime == ticks[300].DateTime);

    const struct {
        UINT key;
        int first;
    } cases[] = { { VK_LEFT, 300 }, { VK_RIGHT, 302 }, { 0, 302 } };
    // The search compares to the second, so it finds 300 to 302. The left key takes the first of
    // them, the right key and no key the last.
    for (const auto& c : cases) {
        // Moved away from the answer, so that a window merely left in place cannot pass.
        model.firstIndex = 0;
        ASSERT_TRUE(Calculate(false, c.key));
        EXPECT_EQ(model.firstIndex, c.first) << c.key;
        // Without following, the window runs to first + capacity, one tick more than the capacity
        // of 50.
        EXPECT_EQ(model.lastIndex, c.first + 50) << c.key;
    }

    // Near the end the window stops at the last tick; a time that no tick has keeps the window.
    model.firstIndex = 980;
    model.RememberFirstVisible(false);
    ASSERT_TRUE(Calculate(false, VK_LEFT));
    // 980 + 50 = 1030 is past the end and is held to the last index.
    EXPECT_EQ(model.lastIndex, 999);
    model.RememberFirstVisible(true);
    // No tick among these has this hour, so the search must fail and leave firstIndex at 500.
    model.rememberedTime.Hour = 13;
    model.firstIndex = 500;
    ASSERT_TRUE(Calculate(false, VK_LEFT));
    EXPECT_EQ(model.firstIndex, 500);
    EXPECT_EQ(model.lastIndex, 550);

    // A shorter day without that time: the kept window is brought back to its last tick.
    ASSERT_TRUE(Load(AuTicks(200)));
    ASSERT_TRUE(Calculate(false, VK_LEFT));
    // The search fails again, and the kept 500 lies beyond a day of 200 ticks, so it is pulled
    // back to index 199.
    EXPECT_EQ(model.firstIndex, 199);
    EXPECT_EQ(model.lastIndex, 199);
    EXPECT_EQ(model.visibleCount, 1);
}

TEST_F(TickChartModelTest, TheFirstSerialDecidesWhetherTheBaseRecordStays)
{
    // A day that starts at serial 0 keeps its first record, with its whole volume of 10. One that
    // starts later uses that record merely as the base for the differences: two ticks remain, and
    // the first has 15 - 10 = 5.
    const struct {
        int serial;
        int count;
        double firstVolume;
    } cases[] = { { 0, 3, 10 }, { 3, 2, 5 } };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load({ Tick(c.serial, 21, 0, 0, 500, 10), Tick(c.serial + 1, 21, 0, 1, 501, 15),
                           Tick(c.serial + 2, 21, 0, 2, 502, 22) }));
        ASSERT_EQ(model.tickCount, c.count) << c.serial;
        EXPECT_EQ(model.ticks[0].Volume, c.firstVolume) << c.serial;
        // The last difference, 22 - 15, is the same either way.
        EXPECT_EQ(model.ticks[c.count - 1].Volume, 7) << c.serial;
        EXPECT_EQ(model.ticks[c.count - 1].Now, 502) << c.serial;
    }
}

TEST_F(TickChartModelTest, VolumesAreDifferencesAndAveragesWeightedByThem)
{
    ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 500, 10), Tick(1, 21, 0, 1, 510, 20.7), Tick(2, 21, 0, 2, 520, 15),
                       Tick(3, 21, 0, 3, 530, 25) },
                     Au, 500));
    // 20.7 - 10 is 10.7, stored as 10.
    EXPECT_EQ(model.ticks[1].Volume, 10) << "the integer part of the difference";
    EXPECT_EQ(model.ticks[2].Volume, 0) << "a falling cumulative volume";
    // The difference is taken from the record before (25 - 15), not from the highest total so far,
    // so one falling total does not swallow the trades after it.
    EXPECT_EQ(model.ticks[3].Volume, 10);
    EXPECT_DOUBLE_EQ(model.ticks[0].AveragePrice, 500);
    // The average is weighted with the uncut 10.7, not with the stored 10: (10.7 * 510 + 10 * 500)
    // / 20.7 is about 505.17.
    EXPECT_DOUBLE_EQ(model.ticks[1].AveragePrice, (10.7 * 510 + 500 * 10) / 20.7);
}

TEST_F(TickChartModelTest, QuotesBeforeTheFirstTradeKeepTheAverage)
{
    ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 500, 0), Tick(1, 21, 0, 1, 510, 0), Tick(2, 21, 0, 2, 520, 4),
                       Tick(3, 21, 0, 3, 530, 8) },
                     Au, 505));
    // The running volume is still 0 here, and dividing by it would give no number; the opening
    // average is carried on instead.
    EXPECT_DOUBLE_EQ(model.ticks[1].AveragePrice, 505);
    // The first trade takes over completely, (4 * 520 + 0 * 505) / 4 = 520; the next gives (4 *
    // 530 + 4 * 520) / 8 = 525.
    EXPECT_DOUBLE_EQ(model.ticks[2].AveragePrice, 520);
    EXPECT_DOUBLE_EQ(model.ticks[3].AveragePrice, 525);
    ASSERT_TRUE(Calculate());
    ASSERT_NE(model.averagePoints, nullptr);
    for (int i = 0; i < model.tickCount; ++i) EXPECT_TRUE(std::isfinite(model.averagePoints[i].value)) << i;
}

TEST_F(TickChartModelTest, ADayWithoutVolumeHasNoAverageLine)
{
    ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 500, 0), Tick(1, 21, 0, 1, 510, 0), Tick(2, 21, 0, 2, 505, 0) }, Au, 505));
    ASSERT_TRUE(Calculate());
    // Null is how the model says that there is no average line, so users of averagePoints must
    // check it even after a calculation that succeeded.
    EXPECT_EQ(model.averagePoints, nullptr);
    // The price points are filled all the same.
    EXPECT_NE(model.pricePoints[2].y, 0);
    // The next day with trades has it again.
    ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 500, 1), Tick(1, 21, 0, 1, 510, 3) }, Au, 500));
    ASSERT_TRUE(Calculate());
    EXPECT_NE(model.averagePoints, nullptr);
}

TEST_F(TickChartModelTest, AFlatDayStillGetsEightIntervals)
{
    // The reference equals the one price of the day, so neither prices nor reference give the
    // range any extent.
    advance->refs[1] = 60000;
    ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 60000, 1), Tick(1, 21, 0, 1, 60000, 2), Tick(2, 21, 0, 2, 60000, 3) }, Au,
                     60000));
    ASSERT_TRUE(Calculate());
    EXPECT_EQ(model.priceLineCount, 9);
    // Eight intervals of one price step each, step 1, with the flat price somewhere within them.
    EXPECT_EQ(model.priceMax - model.priceMin, 8);
    EXPECT_LE(model.priceMin, 60000);
    EXPECT_GE(model.priceMax, 60000);
    // Points are placed one pixel below the grid line of the same value.
    EXPECT_EQ(model.referenceLine.y1, model.pricePoints[0].y + 1) << "the flat price lies on the reference line";
}

// Over the simulated day and many chart heights: 4 to 10 price intervals, equally spaced,
// falling values; 2 to 60 volume intervals; the labels only where two lines are 18 apart.
TEST_F(TickChartModelTest, GridsStayWithinTheirLineCounts)
{
    advance->refs[1] = 60100;
    ASSERT_TRUE(Load(AuTicks(3000), Au, 60100));
    for (int height = 40; height <= 2400; height += 37) {
        model.chartRect = { 0, 0, 600, height };
        ASSERT_TRUE(Calculate());
        // Some heights may leave no price grid at all; those are passed over, as grid[0] and
        // grid[1] would mean nothing there.
        if (model.priceLineCount == 0) continue;
        // Lines are one more than intervals: 10 intervals make 11 lines, 4 make 5.
        ASSERT_LE(model.priceLineCount, 11) << height;
        ASSERT_GE(model.priceLineCount, 5) << height;
        const TickGridLine* grid = model.priceGrid;
        for (int i = 1; i < model.priceLineCount; ++i) {
            EXPECT_LT(grid[i].value, grid[i - 1].value) << height;
            // Pixel rows are whole numbers, so equal spacing may vary by one pixel from line to
            // line.
            EXPECT_LE(std::abs((grid[i].y1 - grid[i - 1].y1) - (grid[1].y1 - grid[0].y1)), 1) << height;
        }
        const bool labels = grid[1].y1 - grid[0].y1 >= 18;
        for (int i = 0; i < model.priceLineCount; ++i) EXPECT_EQ(grid[i].showLabels, labels ? 1 : 0) << height;
        if (model.volumeLineCount == 0) continue;
        EXPECT_GE(model.volumeLineCount, 3) << height;
        EXPECT_LE(model.volumeLineCount, 61) << height;
        // However the intervals divide the height, the last volume line must sit exactly on the
        // bottom.
        EXPECT_EQ(model.volumeGrid[model.volumeLineCount - 1].y1, model.volumeArea.bottom) << height;
    }
}

TEST_F(TickChartModelTest, LinesSeventeenPixelsApartShowNoLabels)
{
    advance->refs[1] = 60000;
    ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 60000, 1), Tick(1, 21, 0, 1, 60000, 2) }, Au, 60000));
    for (const int spacing : { 17, 18 }) {
        // A flat day has 8 intervals over the whole price area.
        model.chartRect = { 0, 0, 250, 8 * spacing };
        // With a share of 1.0 the price area has the full height, so 8 intervals over 8 * 17 = 136
        // pixels are exactly 17 apart, and over 144 exactly 18.
        ASSERT_TRUE(Calculate(true, 0, 1.0));
        ASSERT_EQ(model.priceLineCount, 9);
        // Fatal, because the label check means nothing at any other spacing.
        ASSERT_EQ(model.priceGrid[1].y1 - model.priceGrid[0].y1, spacing);
        for (int i = 0; i < model.priceLineCount; ++i)
            EXPECT_EQ(model.priceGrid[i].showLabels, spacing == 18 ? 1 : 0) << spacing << " line " << i;
    }
}

// A price area lower than its line count has price intervals of 0 pixels: the volume grid
// then gets 2 intervals.
TEST_F(TickChartModelTest, APriceAreaLowerThanItsLinesGivesTheSmallestVolumeGrid)
{
    advance->refs[1] = 60100;
    ASSERT_TRUE(Load(AuTicks(300)));
    // A share of 0.015 of 400 pixels leaves the price area about 6 pixels high.
    ASSERT_TRUE(Calculate(true, 0, 0.015));
    // Makes sure the case is really reached: more lines than pixel rows, so neighbouring lines
    // fall together.
    ASSERT_GT(model.priceLineCount, model.priceArea.bottom - model.priceArea.top);
    EXPECT_EQ(model.volumeLineCount, 3);
    EXPECT_EQ(model.volumeGrid[2].y1, model.volumeArea.bottom);
    EXPECT_GT(model.maxVolume, 0);
    // The points must stay within the volume area even though its grid was not derived from a
    // usable price spacing.
    for (int i = model.firstIndex; i <= model.lastIndex; ++i) {
        EXPECT_GE(model.volumePoints[i].y, model.volumeArea.top) << i;
        EXPECT_LE(model.volumePoints[i].y, model.volumeArea.bottom) << i;
    }
}

TEST_F(TickChartModelTest, PriceStepFollowsMagnificationAndDecimals)
{
    // The step is the rate divided by 10^decimals: 1000 with 2 decimals gives 10, and 1 with -2
    // gives 100. Results below 1, as from a rate of 0 or -100, count as 1. At -40 decimals the
    // step ends at 1000000000, which still fits an int.
    const struct {
        int priceRate;
        int decimals;
        int step;
    } cases[] = { { 1000, 2, 10 }, { 100, 2, 1 }, { 10000, 0, 10000 }, { 1, -2, 100 }, { 0, 2, 1 }, { -100, 0, 1 },
                  { 1000, 3, 1 }, { 1000, -40, 1000000000 } };
    for (const auto& c : cases) {
        const STKPTR key(7, L"X");
        quotes->Add(key, c.priceRate, c.decimals, 100);
        ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 500, 1) }, key));
        // The step is set while loading; this is checked before any calculation.
        EXPECT_EQ(model.priceStep, c.step) << c.priceRate << " " << c.decimals;
        EXPECT_TRUE(Calculate(true, 0, 0.7, key)) << c.priceRate;
    }
}

TEST_F(TickChartModelTest, WithoutItemDataTheTicksStay)
{
    ASSERT_TRUE(Load(AuTicks(10)));
    // This key was never given to the quote service, so the load is refused. The item is lost, but
    // the 10 ticks loaded before remain.
    EXPECT_FALSE(Load(AuTicks(20), STKPTR(3000, L"none")));
    EXPECT_EQ(model.item, nullptr);
    EXPECT_EQ(model.tickCount, 10);

    // A fresh model has no price step: the layout and the window are done, nothing else.
    TickChartModel fresh;
    fresh.chartRect = { 0, 0, 250, 400 };
    // Recalculate answers false because no step was ever loaded, yet the areas and the capacity
    // below are already worked out.
    EXPECT_FALSE(fresh.Recalculate(Au, false, true, 0, 0.7));
    EXPECT_EQ(fresh.priceArea.bottom, static_cast<int>(400 * 0.7 + 1));
    EXPECT_EQ(fresh.capacity, 50);
    EXPECT_EQ(fresh.priceLineCount, 0);
}

TEST_F(TickChartModelTest, NoTicksResetTheWindow)
{
    ASSERT_TRUE(Load(AuTicks(100)));
    ASSERT_TRUE(Calculate());
    // A negative count is treated like an empty day, even with a valid pointer.
    for (const int count : { 0, -5 }) {
        const auto ticks = AuTicks(3);
        // An empty day is a success, not a failure: the old ticks go and the window returns to 0.
        ASSERT_TRUE(model.SetTicks(ticks.data(), count, Au, 0));
        EXPECT_EQ(model.tickCount, 0);
        EXPECT_EQ(model.ticks, nullptr);
        EXPECT_EQ(model.firstIndex, 0);
        EXPECT_EQ(model.lastIndex, 0);
        EXPECT_TRUE(Calculate());
        int x = 7, y = 8;
        // lastIndex is 0 although there is no tick 0, so the cursor functions have to look at the
        // tick count before they index.
        EXPECT_EQ(model.SelectLast(x, y), nullptr);
        EXPECT_EQ(model.SelectNext(x, y), nullptr);
        EXPECT_EQ(model.HitTestX(5), nullptr);
        EXPECT_TRUE(model.RememberFirstVisible(false));
    }
    // A lone base record leaves no tick either.
    ASSERT_TRUE(Load({ Tick(4, 21, 0, 0, 500, 1) }));
    // With a first serial of 4 the record is used up as the base, which leaves nothing to show.
    EXPECT_EQ(model.tickCount, 0);
}

TEST_F(TickChartModelTest, BadGeometryAndValuesNeverBreakTheCalculation)
{
    auto ticks = AuTicks(400);
    // The last tick has no later neighbour to borrow from, while tick 390 has one. The comparison
    // at the end would fail if NaN were left in place, since NaN does not equal itself.
    ticks[399].Amount = std::numeric_limits<double>::quiet_NaN();
    ticks[390].Amount = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(Load(ticks));
    // An empty, a one-pixel and a reversed rectangle and a negative spacing give capacity 0. A
    // spacing of 0 gives 50, as the default 5 does: 250 / 5.
    const struct {
        RECT chart;
        float spacing;
        int capacity;
    } cases[] = { { { 0, 0, 0, 0 }, 5.0f, 0 },        { { 0, 0, 250, 400 }, 0.0f, 50 },
                  { { 10, 10, 11, 11 }, 5.0f, 0 },    { { 0, 0, 250, 400 }, -3.0f, 0 },
                  { { 300, 300, 0, 0 }, 5.0f, 0 },    { { 0, 0, 250, 30 }, 5.0f, 50 } };
    for (const auto& c : cases) {
        model.chartRect = c.chart;
        model.tickSpacing = c.spacing;
        model.leftMargin = model.rightMargin = 0;
        ASSERT_TRUE(Calculate()) << c.chart.right;
        EXPECT_EQ(model.capacity, c.capacity) << c.chart.right;
        EXPECT_LE(model.priceLineCount, 11);
        EXPECT_LE(model.volumeLineCount, 61);
        // Even with capacity 0 the window must start at a tick that exists.
        EXPECT_LE(model.firstIndex, model.tickCount - 1);
        // The volume points are looked at only when the volume area had room for a grid.
        for (int i = model.firstIndex; i <= model.lastIndex && model.volumeLineCount; ++i)
            EXPECT_TRUE(std::isfinite(model.volumePoints[i].value));
        int x = 0, y = 0;
        // The answers do not matter from here on; the calls just have to come back, whatever the
        // geometry.
        model.SelectLast(x, y);
        model.SelectPrevious(x, y);
        model.SelectNext(x, y);
        model.YToValue(5, false);
        model.VolumeYToValue(5);
    }
    // The NaN amounts took the neighbour's open interest.
    EXPECT_EQ(model.ticks[390].Amount, model.ticks[391].Amount);
}

TEST_F(TickChartModelTest, FallbackReferenceWithoutTheAdvancedService)
{
    world.stage.registry->UnregisterAPI(advance);
    const STKPTR zero(7, L"Z");
    quotes->Add(zero, 0, 0, 100);
    ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 0, 1), Tick(1, 21, 0, 1, 0, 2) }, zero));
    ASSERT_TRUE(Calculate(true, 0, 0.7, zero));
    EXPECT_GE(model.priceLineCount, 5);
    // Prices and reference are 0 here, so a percentage would divide by 0; it has to come out as 0.
    for (int i = 0; i < model.priceLineCount; ++i) EXPECT_EQ(model.priceGrid[i].percent, 0.0f);

    // With prices the middle of the range is the reference.
    ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 60000, 1), Tick(1, 21, 0, 1, 60100, 2) }));
    ASSERT_TRUE(Calculate());
    // The middle of 60000 and 60100 is 60050, so the top line lies above the reference and the
    // bottom line below it.
    EXPECT_GT(model.priceGrid[0].percent, 0.0f);
    EXPECT_LT(model.priceGrid[model.priceLineCount - 1].percent, 0.0f);
}

TEST_F(TickChartModelTest, TheReferenceKindFallsBackToTheFirst)
{
    // The fake has no price for kind 2, only for kind 1 on the next line.
    model.settings.changeMethod = 2;
    advance->refs[1] = 60050;
    ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 60000, 1), Tick(1, 21, 0, 1, 60100, 2) }));
    ASSERT_TRUE(Calculate());
    // Pins the order of the questions, and that there were just these two.
    EXPECT_EQ(advance->kinds, (std::vector<int> { 2, 1 }));
    const TickGridLine* grid = model.priceGrid;
    for (int i = 0; i < model.priceLineCount; ++i) {
        // A line exactly at the reference counts as kind 1; only lower ones are kind 3.
        EXPECT_EQ(grid[i].kind, grid[i].value < 60050 ? 3 : 1) << i;
        // For a line at 60100 this would be 50 * 100 / 60050, about 0.083 percent.
        EXPECT_NEAR(grid[i].percent, (grid[i].value - 60050) * 100.0 / 60050, 1e-4) << i;
    }
    // The reference line lies between the two lines around the reference.
    int upper = 0;
    while (grid[upper + 1].value > 60050) ++upper;
    // The loop above stops at the last line that is still over 60050, so the reference lies
    // between it and the next one down.
    EXPECT_GE(model.referenceLine.y1, grid[upper].y1);
    EXPECT_LE(model.referenceLine.y1, grid[upper + 1].y1);
    EXPECT_EQ(model.referenceLine.y1, model.referenceLine.y2);
    EXPECT_EQ(model.referenceLine.x1, grid[upper].x1);
    EXPECT_EQ(model.referenceLine.x2, grid[upper].x2);
}

TEST_F(TickChartModelTest, ConvertedUnitsScaleTheAxisAndABadFactorCountsAsOne)
{
    const STKPTR crude(9, L"CL2705");
    quotes->Add(crude, 100, 2, 130);
    Json::Value product(Json::objectValue);
    // Ties the contract to the entry "CL" that the conversion table below is keyed by.
    product[L"2004"] = L"CL";
    quotes->extData[crude] = product;
    advance->refs[1] = 7000;
    // A factor of 0 would flatten the axis, and a negative one would turn it upside down; either
    // is replaced by 1.
    const struct {
        Json::Value rate;
        double factor;
    } cases[] = { { 7.0, 7.0 }, { 0.0, 1.0 }, { -2.0, 1.0 } };
    for (const auto& c : cases) {
        Json::Value entry(Json::objectValue);
        entry[L"ConversionRate"] = c.rate;
        Json::Value table(Json::objectValue);
        table[L"CL"] = entry;
        world.stage.container->SetJPathValue(L"jpath://KRLT/Veko/System/Quote/UnitConversion", table);
        ASSERT_TRUE(Load({ Tick(0, 21, 0, 0, 7000, 1), Tick(1, 21, 0, 1, 7100, 2) }, crude));
        // The second argument permits the conversion, which Calculate always leaves off.
        ASSERT_TRUE(model.Recalculate(crude, true, true, 0, 0.7));
        EXPECT_DOUBLE_EQ(model.GetFactor(), c.factor);
        // priceMax stays in the original unit; the factor is applied to the values handed to the
        // drawing, so a price of 7100 at factor 7 is kept as 49700.
        EXPECT_FLOAT_EQ(model.priceGrid[0].value, static_cast<float>(model.priceMax * c.factor));
        EXPECT_FLOAT_EQ(model.pricePoints[1].value, static_cast<float>(7100 * c.factor));
        for (int i = 0; i < model.priceLineCount; ++i) EXPECT_TRUE(std::isfinite(model.priceGrid[i].percent));
    }
    // Without the permission the factor stays 1.
    ASSERT_TRUE(model.Recalculate(crude, false, true, 0, 0.7));
    // The table still has its last entry here, so this shows the reset by the missing permission
    // together with the bad rate's 1.
    EXPECT_DOUBLE_EQ(model.GetFactor(), 1.0);
}

TEST_F(TickChartModelTest, PixelsMapBackToTheGridValues)
{
    advance->refs[1] = 60100;
    ASSERT_TRUE(Load(AuTicks(3000), Au, 60100));
    model.chartRect = { 0, 0, 600, 600 };
    ASSERT_TRUE(Calculate());
    const TickGridLine* grid = model.priceGrid;
    const int lines = model.priceLineCount;
    ASSERT_GE(lines, 5);
    // A row that a line lies on must give back that line's value, not one interpolated beside it.
    for (int i = 0; i < lines; ++i) EXPECT_FLOAT_EQ(model.YToValue(grid[i].y1, false), grid[i].value) << i;
    // -1 stands for "outside the grid", one pixel above the top line or below the bottom one.
    EXPECT_EQ(model.YToValue(grid[0].y1 - 1, false), -1.0f);
    EXPECT_EQ(model.YToValue(grid[lines - 1].y1 + 1, false), -1.0f);
    // The other direction is not an exact inverse: the top value lands one pixel below its line,
    // and a price under the grid is held two pixels above the bottom line.
    EXPECT_EQ(model.PriceToY(grid[0].value, 1.0, 1), grid[0].y1 + 1);
    EXPECT_EQ(model.PriceToY(grid[lines - 1].value - 5, 1.0, 1), grid[lines - 1].y1 - 2);
    for (int i = 0; i + 1 < lines; ++i) {
        const float middle = (grid[i].value + grid[i + 1].value) / 2;
        const int y = model.PriceToY(middle, 1.0, 1);
        // Strictly between the lines, so the middle price may not snap to either of them.
        EXPECT_GT(y, grid[i].y1) << i;
        EXPECT_LT(y, grid[i + 1].y1) << i;
    }
    for (int i = model.firstIndex; i <= model.lastIndex; ++i) {
        EXPECT_GE(model.pricePoints[i].y, grid[0].y1) << i;
        EXPECT_LE(model.pricePoints[i].y, grid[lines - 1].y1) << i;
        EXPECT_LE(model.volumePoints[i].y, model.volumeArea.bottom) << i;
        EXPECT_GE(model.volumePoints[i].y, model.volumeArea.top) << i;
        EXPECT_GE(model.openInterestPoints[i].y, model.volumeArea.top) << i;
        EXPECT_LE(model.openInterestPoints[i].y, model.volumeArea.bottom) << i;
    }

    const TickGridLine* volumes = model.volumeGrid;
    const int volumeLines = model.volumeLineCount;
    ASSERT_GE(volumeLines, 3);
    for (int i = 0; i < volumeLines; ++i)
        EXPECT_EQ(model.VolumeYToValue(volumes[i].y1), static_cast<std::int64_t>(volumes[i].value)) << i;
    EXPECT_EQ(model.VolumeYToValue(volumes[0].y1 - 1), -1);
    EXPECT_EQ(model.VolumeYToValue(volumes[volumeLines - 1].y1 + 1), -1);
    // Starts at 1 because the top line is the exception: its value lands one pixel lower, as the
    // check after the loop shows.
    for (int i = 1; i < volumeLines; ++i)
        EXPECT_EQ(model.OpenInterestToY(static_cast<std::uint32_t>(volumes[i].secondValue)), volumes[i].y1) << i;
    EXPECT_EQ(model.OpenInterestToY(static_cast<std::uint32_t>(volumes[0].secondValue)), volumes[0].y1 + 1);
    EXPECT_GE(volumes[0].secondValue, model.openInterestMin);

    // With the flag set, the y is ignored and the selected tick's price is returned.
    model.selectedIndex = 10;
    EXPECT_EQ(model.YToValue(0, true), static_cast<float>(model.ticks[10].Now));
    // A selection beyond the ticks gives 0, not the -1 used for a row outside the grid.
    model.selectedIndex = 5000;
    EXPECT_EQ(model.YToValue(0, true), 0.0f);
}

TEST_F(TickChartModelTest, TheCursorWalksTheVisibleTicks)
{
    // Half a pixel per tick: every two ticks share an x.
    model.tickSpacing = 0.5f;
    model.chartRect = { 0, 0, 20, 400 };
    ASSERT_TRUE(Load(AuTicks(100)));
    ASSERT_TRUE(Calculate());
    ASSERT_EQ(model.capacity, 40);
    // The capacity is 20 / 0.5 = 40 and nine tenths of that are 36, so the window starts at 99 -
    // 36 = 63.
    ASSERT_EQ(model.firstIndex, 63);
    int x = 0, y = 0;
    const TickPoint* last = model.SelectLast(x, y);
    ASSERT_EQ(last, &model.ticks[99]);
    EXPECT_EQ(x, model.pricePoints[99].x);
    EXPECT_EQ(y, model.pricePoints[99].y);
    EXPECT_EQ(model.SelectNext(x, y), &model.ticks[99]) << "the last stays";
    // 63 and 64 share x 1, 65 and 66 x 2, ...
    EXPECT_EQ(model.SelectPrevious(x, y), &model.ticks[98]);
    // 97 has the same x as 98 and is skipped; otherwise the key press would seem to do nothing.
    EXPECT_EQ(model.SelectPrevious(x, y), &model.ticks[96]);
    model.selectedIndex = 66;
    EXPECT_EQ(model.SelectPrevious(x, y), &model.ticks[64]);
    // 63 shares its x with 64, but there is no earlier visible tick at another x, so the walk ends
    // here.
    EXPECT_EQ(model.SelectPrevious(x, y), &model.ticks[63]) << "the walk stops at the first visible tick";
    EXPECT_EQ(model.SelectPrevious(x, y), &model.ticks[63]);
    // Going forward, 64 is skipped for the same reason: 65 is the first tick with a larger x.
    EXPECT_EQ(model.SelectNext(x, y), &model.ticks[65]);
    EXPECT_EQ(x, model.pricePoints[65].x);

    model.tickSpacing = 5.0f;
    model.chartRect = { 0, 0, 250, 400 };
    // The points still have the old half-pixel spacing until this call.
    ASSERT_TRUE(Calculate());
    const int x0 = model.pricePoints[model.firstIndex].x;
    EXPECT_EQ(model.HitTestX(x0), &model.ticks[model.firstIndex]);
    // Points are 5 apart, so x0 + 2 is nearer to the first one, yet the next is taken: the hit is
    // the first point at or after x, not the nearest. The cursor snaps to it, to x0 + 5.
    EXPECT_EQ(model.HitTestX(x0 + 2), &model.ticks[model.firstIndex + 1]) << "between two points: the next";
    EXPECT_EQ(model.selectedIndex, model.firstIndex + 1);
    EXPECT_EQ(model.cursorX, x0 + 5);
    EXPECT_EQ(model.HitTestX(x0 - 1), nullptr);
    EXPECT_EQ(model.HitTestX(model.pricePoints[model.lastIndex].x + 1), nullptr);
}

TEST_F(TickChartModelTest, RectanglesLeaveTheMargins)
{
    model.leftMargin = 40;
    model.rightMargin = 50;
    model.topMargin = 20;
    model.bottomMargin = 18;
    model.chartRect = { 10, 5, 610, 505 };
    ASSERT_TRUE(Load(AuTicks(10)));
    ASSERT_TRUE(Calculate(true, 0, 0.75));
    // One pixel below the chart's top edge, 5 + 1; the top margin does not move this area.
    EXPECT_EQ(model.priceArea.top, 6);
    // Only the bottom margin reduces the height: 482 * 0.75 + 6 = 367.5, cut to 367.
    EXPECT_EQ(model.priceArea.bottom, static_cast<int>((500 - 18) * 0.75 + 6));
    EXPECT_EQ(model.volumeArea.top, model.priceArea.bottom);
    EXPECT_EQ(model.volumeArea.bottom, 505 - 18);
    // 600 wide less 40 and 50 leaves 510 pixels, or 102 ticks at 5 each.
    EXPECT_EQ(model.capacity, static_cast<int>((600 - 90) / 5.0));
    // Here the top margin does count: the rectangle starts at 5 + 20 = 25, and the price and
    // volume rectangles begin 20 below their areas in the same way.
    const RECT chart = model.GetChartRect();
    EXPECT_EQ(chart.left, 50);
    EXPECT_EQ(chart.top, 25);
    EXPECT_EQ(chart.right, 560);
    EXPECT_EQ(chart.bottom, 487);
    const RECT price = model.GetPriceRect();
    EXPECT_EQ(price.top, 26);
    EXPECT_EQ(price.bottom, model.priceArea.bottom);
    EXPECT_EQ(model.GetVolumeRect().top, model.volumeArea.top + 20);
    EXPECT_EQ(model.pricePoints[0].x, 10 + 40 + 1);
    EXPECT_EQ(model.topLine, (TickSegment { 10, 6, 610, 6 }));

    // Above nine tenths the price area takes the whole height.
    model.priceShare = 0.95f;
    ASSERT_TRUE(Calculate(true, 0, 0.95));
    // A plain 95 percent of 482 would end at 463; instead the area reaches the bottom at 487 and
    // leaves the volume no room.
    EXPECT_EQ(model.priceArea.bottom, 505 - 18);
    EXPECT_EQ(model.priceBottomMark, -10);
}

TEST_F(TickChartModelTest, AFailedBufferShowsTheErrorBoxOnlyForThePoints)
{
    platform::ClearDialogAnswers();
    // Two answers, for the two error boxes this test brings up; the loads that run out of buffers
    // at the tick stage must not use one.
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    ASSERT_TRUE(Load(AuTicks(10)));
    // The tick buffer passes, the second point buffer does not.
    allowedAllocations = 2;
    SetTickBufferAllocationHookForTesting(RefuseAfterSomeAllocations);
    // The first load of 10 left room for 40, so 500 ticks need new buffers. The tick buffer and
    // the first point buffer are granted, and the next request is refused.
    EXPECT_FALSE(Load(AuTicks(500)));
    // The load fails as a whole: the old count stays, though some buffers had already been
    // granted.
    EXPECT_EQ(model.tickCount, 10);
    auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"内存不足，图形无法显示。");
    EXPECT_EQ(boxes[0].caption, L"错误");
    EXPECT_TRUE(boxes[0].type & MB_ICONERROR);
    EXPECT_TRUE(boxes[0].type & MB_TOPMOST);
    EXPECT_TRUE(Calculate()) << "the old ticks still draw";

    // A refused tick buffer answers false without a box.
    allowedAllocations = 0;
    // 3000 is more than four times 500, so even the buffer granted in the failed load is too small
    // and the tick buffer has to be asked for first.
    EXPECT_FALSE(Load(AuTicks(3000)));
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_GE(refusedAllocations, 2);

    // Buffers grow to four times the request and are not asked for again below that.
    SetTickBufferAllocationHookForTesting(nullptr);
    ASSERT_TRUE(Load(AuTicks(100)));
    SetTickBufferAllocationHookForTesting(RefuseAfterSomeAllocations);
    // 100 ticks made room for 400, so this load asks for nothing and passes although the hook
    // would refuse.
    EXPECT_TRUE(Load(AuTicks(400)));
    EXPECT_FALSE(Load(AuTicks(401)));
    // One tick more does need a new buffer. The second box shows that a point buffer was refused:
    // the tick buffer still had room from the load of 500.
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 2u);
    platform::ClearDialogAnswers();
}

}  // namespace tick_chart_model_test
