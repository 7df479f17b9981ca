/*
 * Checks three ways to count the days between two dates: one that takes each year as 365 days, the
 * same kind of count on dates packed into integers, and one that follows the real calendar. They
 * differ in how they answer reversed or impossible dates, so they cannot be swapped for one
 * another without checking their callers.
 */
#include <gtest/gtest.h>

#include "time/DayCounts.h"

using Veko::Platform::DaysBetween;
using Veko::Platform::DaysBetween365;
using Veko::Platform::DaysBetweenDates;
using Veko::Utility::VirDate;

namespace {

// One case: the two dates in call order and the expected count, which is also used for error
// answers.
struct Span {
    VirDate first;
    VirDate second;
    int days;
};

}  // namespace

// 29 February adds no day: from the 28th to the 29th is 0, and from the 29th to 1 March is 1. Long
// spans are plain products, such as 89 * 365 = 32485. A reversed pair or an impossible date gives
// -1.
TEST(DayCounts, DaysBetween365CountsEveryYearAs365Days)
{
    const Span cases[] = {
        { VirDate(2023, 1, 31), VirDate(2023, 3, 1), 29 },
        { VirDate(2024, 2, 29), VirDate(2024, 3, 1), 1 },
        { VirDate(2024, 2, 28), VirDate(2024, 2, 29), 0 },
        { VirDate(2024, 3, 1), VirDate(2024, 2, 1), -1 },
        { VirDate(2024, 1, 1), VirDate(2023, 12, 31), -1 },
        { VirDate(2024, 13, 1), VirDate(2025, 1, 1), -1 },
        { VirDate(2024, 4, 31), VirDate(2025, 1, 1), -1 },
        { VirDate(2024, 4, 0), VirDate(2025, 1, 1), -1 },
        { VirDate(2000, 1, 1), VirDate(2089, 1, 1), 32485 },
        { VirDate(1900, 1, 1), VirDate(2100, 1, 1), 73000 },
    };
    for (const Span& c : cases)
        EXPECT_EQ(DaysBetween365(c.first, c.second), c.days)
            << c.first.Year << "-" << c.first.Month << "-" << c.first.Day << " to " << c.second.Year << "-"
            << c.second.Month << "-" << c.second.Day;
}

TEST(DayCounts, DaysBetweenReadsYYYYMMDD)
{
    // A reversed pair gives 0 here, not the -1 of DaysBetween365. An impossible month, as in
    // 20241301, still gives -1.
    EXPECT_EQ(DaysBetween(20240105, 20240101), 0);
    EXPECT_EQ(DaysBetween(20240101, 20240101), 0);
    EXPECT_EQ(DaysBetween(20240101, 20240105), 4);
    EXPECT_EQ(DaysBetween(20241301, 20250105), -1);
}

// The span from March 2023 to March 2024 contains 29 February and so has 366 days; two years from
// March 2022 give 365 + 366 = 731. Times are ignored, so 23:00 to 1:00 the next day is 1. Hour 30
// is accepted, but the pair with hour 48 gives 0 although its dates are a day apart. Reversed and
// impossible dates also give 0, so 0 does not prove that the dates are equal.
TEST(DayCounts, DaysBetweenDatesCountsEachYearWithItsOwnLength)
{
    const Span cases[] = {
        { VirDate(2023, 3, 1), VirDate(2024, 3, 1), 366 },
        { VirDate(2022, 3, 1), VirDate(2024, 3, 1), 731 },
        { VirDate(2020, 1, 1), VirDate(2021, 1, 1), 366 },
        { VirDate(2024, 1, 31), VirDate(2024, 3, 1), 30 },
        { VirDate(2024, 3, 1), VirDate(2024, 3, 1), 0 },
        { VirDate(2024, 3, 2), VirDate(2024, 3, 1), 0 },
        { VirDate(2024, 3, 1, 10, 0, 0), VirDate(2024, 3, 1, 30, 0, 0), 0 },
        { VirDate(2024, 3, 1, 23, 0, 0), VirDate(2024, 3, 2, 1, 0, 0), 1 },
        { VirDate(2023, 2, 29), VirDate(2024, 3, 1), 0 },
        { VirDate(2024, 3, 1), VirDate(2024, 3, 2, 48, 0, 0), 0 },
    };
    for (const Span& c : cases)
        EXPECT_EQ(DaysBetweenDates(c.first, c.second), c.days)
            << c.first.Year << "-" << c.first.Month << "-" << c.first.Day << " to " << c.second.Year << "-"
            << c.second.Month << "-" << c.second.Day;
}
