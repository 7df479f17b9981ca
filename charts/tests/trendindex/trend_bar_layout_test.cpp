/*
 * Checks how LayOutTrendBars shares a width among trading minutes. With at least a pixel a minute,
 * bars are 1 wide and the rest, less 2 pixels, is spread as spacing; below that, bars shrink and
 * spacing is 0.
 */
#include <gtest/gtest.h>

#include "charts/trendindex/TrendBarLayout.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_bar_layout_test {

TEST(TrendBarLayoutTest, OneBarPerMinuteAcrossTheWidth)
{
    struct Case {
        int width, minutes;
        double barWidth, spacing;
    };
    // For 600 pixels, spacing is (600 - 2 - 240) / 240. For 200, bar width is (200 - 4) / 240. At
    // 240 the spacing turns slightly negative.
    const Case cases[] = {
        { 600, 240, 1, 358.0 / 240 },
        { 200, 240, 196.0 / 240, 0 },
        { 240, 240, 1, -2.0 / 240 },        // exactly one pixel a minute: width 1
        { 239, 240, 235.0 / 240, 0 },
        { 960, 480, 1, 478.0 / 480 },       // two days of 240 minutes
    };
    for (const Case& c : cases) {
        const TrendBarLayout layout = LayOutTrendBars(c.width, c.minutes);
        EXPECT_TRUE(layout.valid) << c.width << "/" << c.minutes;
        EXPECT_DOUBLE_EQ(layout.barWidth, c.barWidth) << c.width << "/" << c.minutes;
        EXPECT_DOUBLE_EQ(layout.spacing, c.spacing) << c.width << "/" << c.minutes;
    }
}

TEST(TrendBarLayoutTest, NoTradingMinutesLaysOutNothing)
{
    // Width and spacing still come back as 1, so valid alone tells the caller.
    for (const int minutes : { 0, -1, -240 }) {
        const TrendBarLayout layout = LayOutTrendBars(600, minutes);
        EXPECT_FALSE(layout.valid) << minutes;
        EXPECT_DOUBLE_EQ(layout.barWidth, 1) << minutes;
        EXPECT_DOUBLE_EQ(layout.spacing, 1) << minutes;
    }
}

} // namespace trend_bar_layout_test
