#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "charts/trend/PeakValleyMarks.h"

namespace peak_valley_marks_test {

using Veko::KLineBar;

// Bars one minute apart with the given highs; each low is the high minus 10, so valleys fall
// where the highs are lowest.
std::vector<KLineBar> BarsOfHighs(const std::vector<int>& highs)
{
    std::vector<KLineBar> bars(highs.size());
    for (std::size_t i = 0; i < highs.size(); ++i) {
        bars[i].DateTime = Veko::Utility::VirDate(2024, 3, 8, 9 + static_cast<int>(i) / 60, static_cast<int>(i) % 60, 0);
        bars[i].High = highs[i];
        bars[i].Low = highs[i] - 10;
    }
    return bars;
}

std::set<int> Computed(const std::vector<KLineBar>& bars, int span = 10, float ratio = 0.15f, bool valleys = false)
{
    PeakValleyMarks marks;
    EXPECT_TRUE(marks.NeedsRecompute(bars.data(), static_cast<int>(bars.size()), span, ratio));
    EXPECT_TRUE(marks.Compute(bars.data(), static_cast<int>(bars.size())));
    return valleys ? marks.Valleys() : marks.Peaks();
}

TEST(PeakValleyMarksTest, WindowFromSpanAndRatio)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int span;
        float ratio;
        int window;
    } const cases[] = {
        { 60, 0.15f, 9 },  // the construction values
        { 10, 0.15f, 5 },  // 1 is below the floor
        { 100, 0.15f, 15 },
        { 100, 0.9f, 50 },  // half the span caps it
        { 60, nan, 5 },
        { 60, -0.2f, 5 },
        { -60, 0.15f, 5 },
        { 1 << 30, 1e30f, 1 << 29 },  // no overflow of span * ratio
    };
    for (const auto& c : cases) EXPECT_EQ(PeakValleyMarks::WindowOf(c.span, c.ratio), c.window) << c.span << " " << c.ratio;
}

TEST(PeakValleyMarksTest, PeaksValleysAndRepeatedExtremes)
{
    // Window 5 (span 10). Bar 8 tops bars 3..13; bar 20 bottoms its window.
    std::vector<int> highs(30, 100);
    for (int i = 0; i < 30; ++i) highs[i] = 100 + (i % 3);  // a little noise
    highs[8] = 200;
    highs[20] = 50;
    const auto bars = BarsOfHighs(highs);
    const auto peaks = Computed(bars);
    EXPECT_TRUE(peaks.count(8));
    for (int i = 3; i <= 13; ++i) {
        if (i == 8) continue;
        EXPECT_FALSE(peaks.count(i)) << i;
    }
    const auto valleys = Computed(bars, 10, 0.15f, true);
    EXPECT_TRUE(valleys.count(20));
    for (int i = 15; i <= 25; ++i) {
        if (i == 20) continue;
        EXPECT_FALSE(valleys.count(i)) << i;
    }

    // A flat top: equal highs at 10, 11, 13 in one window give one peak, the first; a further
    // equal high at 19, more than 5 bars after the recorded 10, gives a second.
    std::vector<int> flat(30, 100);
    flat[10] = flat[11] = flat[13] = 300;
    flat[19] = 300;
    const auto flatPeaks = Computed(BarsOfHighs(flat));
    EXPECT_TRUE(flatPeaks.count(10));
    EXPECT_FALSE(flatPeaks.count(11));
    EXPECT_FALSE(flatPeaks.count(13));
    EXPECT_TRUE(flatPeaks.count(19));

    // Exactly w bars after the recorded one is still the same top.
    std::vector<int> near(30, 100);
    near[10] = near[15] = 300;
    const auto nearPeaks = Computed(BarsOfHighs(near));
    EXPECT_TRUE(nearPeaks.count(10));
    EXPECT_FALSE(nearPeaks.count(15));
}

TEST(PeakValleyMarksTest, FewerBarsThanTheWindow)
{
    // Three bars against a window of 9 either side: the window is cut at both ends.
    const auto bars = BarsOfHighs({ 5, 9, 7 });
    EXPECT_EQ(Computed(bars, 60), (std::set<int> { 1 }));
    EXPECT_EQ(Computed(bars, 60, 0.15f, true), (std::set<int> { 0 }));
    EXPECT_EQ(Computed(BarsOfHighs({ 4 }), 60), (std::set<int> { 0 }));
}

TEST(PeakValleyMarksTest, RecomputeOnlyWhenInputsChange)
{
    auto bars = BarsOfHighs(std::vector<int>(40, 100));
    const int n = static_cast<int>(bars.size());
    PeakValleyMarks marks;
    EXPECT_FALSE(marks.NeedsRecompute(bars.data(), 0, 60, 0.15f));
    EXPECT_TRUE(marks.NeedsRecompute(bars.data(), n, 60, 0.15f));
    EXPECT_FALSE(marks.NeedsRecompute(bars.data(), n, 60, 0.15f));
    EXPECT_FALSE(marks.NeedsRecompute(bars.data(), n, 60, 0.15f + 1e-7f));
    EXPECT_TRUE(marks.NeedsRecompute(bars.data(), n, 60, 0.2f));
    EXPECT_TRUE(marks.NeedsRecompute(bars.data(), n, 50, 0.2f));
    bars[n - 1].High += 1;  // a tick moves the last high
    EXPECT_TRUE(marks.NeedsRecompute(bars.data(), n, 50, 0.2f));
    bars[0].Low -= 1;
    EXPECT_TRUE(marks.NeedsRecompute(bars.data(), n, 50, 0.2f));
    EXPECT_TRUE(marks.NeedsRecompute(bars.data(), n - 1, 50, 0.2f));
    // A middle bar is not looked at.
    bars[10].High += 5;
    EXPECT_FALSE(marks.NeedsRecompute(bars.data(), n - 1, 50, 0.2f));
    EXPECT_FALSE(marks.IsPeak(0));
    EXPECT_TRUE(marks.Compute(bars.data(), n - 1));
    EXPECT_TRUE(marks.IsBandHigh(10));
    EXPECT_FALSE(marks.IsBandLow(10));
}

}  // namespace peak_valley_marks_test
