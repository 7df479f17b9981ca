/*
 * Checks two searches for a time in an array of bars: one accepts exact matches, the other settles
 * on a neighbouring bar. Tables of small arrays fix the index expected from each, including for
 * empty and unordered input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "charts/element/BarSearch.h"

namespace bar_search_test {

using Veko::KLineBar;
using Veko::Utility::VirDate;

VirDate At(int hour, int minute) { return VirDate(2024, 3, 8, hour, minute, 0); }

std::vector<KLineBar> Bars(std::initializer_list<std::pair<int, int>> times)
{
    std::vector<KLineBar> bars;
    for (const auto& [hour, minute] : times) {
        KLineBar bar;
        bar.DateTime = At(hour, minute);
        bars.push_back(bar);
    }
    return bars;
}

struct Case {
    std::vector<KLineBar> bars;
    VirDate time;
    int byTime;
    int nearest;
};

TEST(BarSearchTest, ExactAndNeighbouringBars)
{
    const auto gap = Bars({ { 9, 30 }, { 9, 31 }, { 9, 33 } });
    const auto wide = Bars({ { 9, 30 }, { 9, 33 }, { 9, 34 } });
    // The last number is not the bar at the smallest distance. An exact match at index 2 gives 1,
    // the bar before it, and the first bar gives itself, having none before. In the wide array
    // 9:31 is one minute from bar 0 and two from bar 1, yet the answer is 1.
    const Case cases[] = {
        { gap, At(9, 32), -1, 1 },   // between 9:31 and 9:33: the earlier neighbour
        { gap, At(9, 33), 2, 1 },    // exact: the bar before it
        { gap, At(9, 31), 1, 0 },
        { gap, At(9, 30), 0, 0 },    // exact on the first bar
        { gap, At(9, 29), -1, 0 },   // before the first
        { gap, At(9, 40), -1, 2 },   // after the last
        { wide, At(9, 31), -1, 1 },  // between 9:30 and 9:33: the later neighbour
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_EQ(FindBarByTime(c.time, c.bars.data(), static_cast<int>(c.bars.size())), c.byTime);
        EXPECT_EQ(FindNearestBar(c.time, c.bars.data(), static_cast<int>(c.bars.size())), c.nearest);
    }
}

TEST(BarSearchTest, NoBarsGiveMinusOne)
{
    EXPECT_EQ(FindBarByTime(At(9, 30), nullptr, 0), -1);
    EXPECT_EQ(FindNearestBar(At(9, 30), nullptr, 0), -1);
    const auto one = Bars({ { 9, 30 } });
    // A negative count is treated as no bars, even with a valid pointer.
    EXPECT_EQ(FindBarByTime(At(9, 30), one.data(), -3), -1);
    EXPECT_EQ(FindBarByTime(At(9, 30), one.data(), 1), 0);
    EXPECT_EQ(FindNearestBar(At(9, 30), one.data(), 1), 0);
}

TEST(BarSearchTest, EveryFieldCountsDownToTheMillisecond)
{
    auto bars = Bars({ { 9, 30 }, { 9, 30 }, { 9, 30 } });
    bars[1].DateTime.Millisecond = 500;
    bars[2].DateTime.Second = 1;
    VirDate half = At(9, 30);
    half.Millisecond = 500;
    EXPECT_EQ(FindBarByTime(half, bars.data(), 3), 1);
    // One millisecond short of bar 1 is no match, so the exact search allows no tolerance.
    half.Millisecond = 499;
    EXPECT_EQ(FindBarByTime(half, bars.data(), 3), -1);
}

// Bars out of order once made the search read outside the array (an unsigned index that
// wrapped below zero); every answer now stays an index of the array or -1.
TEST(BarSearchTest, BarsOutOfOrderNeverLeadOutsideTheArray)
{
    const auto shuffled = Bars({ { 9, 30 }, { 9, 50 }, { 9, 31 }, { 9, 20 }, { 9, 40 }, { 9, 32 }, { 10, 0 } });
    const int count = static_cast<int>(shuffled.size());
    // Runs from 9:00 to 10:59, so times before the earliest bar and after the latest are asked
    // too; minute 75 becomes 10:15.
    for (int minute = 0; minute < 120; ++minute) {
        const VirDate time = At(9 + minute / 60, minute % 60);
        const int exact = FindBarByTime(time, shuffled.data(), count);
        EXPECT_GE(exact, -1);
        EXPECT_LT(exact, count);
        // In unordered bars a time that is present may go unfound, so -1 is accepted, but an index
        // that is returned has to hold the asked time.
        if (exact >= 0) {
            EXPECT_EQ(shuffled[exact].DateTime, time);
        }
        const int near = FindNearestBar(time, shuffled.data(), count);
        EXPECT_GE(near, -1);
        EXPECT_LT(near, count);
    }
}

}  // namespace bar_search_test
