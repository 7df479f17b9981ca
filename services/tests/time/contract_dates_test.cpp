/*
 * Checks the last trading date worked out from a contract code, a market id and an option flag,
 * and the step from one day to the next or previous workday. Both functions take the calendar as a
 * callback, so the tests decide which days are workdays and need no calendar files. When no
 * fitting day can be found, the expected answer is an empty VirDate.
 */
#include <gtest/gtest.h>

#include <set>

#include "time/ContractDates.h"

using Veko::Platform::LastTradingDate;
using Veko::Platform::StepToWorkday;
using Veko::Utility::VirDate;

namespace {

// Treats days 0 and 6 as the weekend and knows no holidays, so 1 May counts as a workday in the
// dates below.
bool Weekday(const VirDate& day)
{
    const int weekday = day.GetWeekday();
    return weekday != 0 && weekday != 6;
}

}  // namespace

// With weekends as the only days off, IF2403 ends on the third Friday of March 2024, the 15th, and
// T2403 on the second, the 8th. The m2405 future ends on the tenth workday of May, the 14th, while
// its option ends on the fifth workday of April, the 5th. The cu2405 option ends on the fifth
// workday from the end of April: 30, 29, 26, 25, 24.
TEST(LastTradingDate, EachMarketHasItsRule)
{
    struct Case {
        const wchar_t* code;
        int market;
        bool option;
        VirDate last;
    } const cases[] = {
        { L"IF2403", 2300, false, VirDate(2024, 3, 15) },
        { L"IO2403", 2300, true, VirDate(2024, 3, 15) },
        { L"T2403", 2300, false, VirDate(2024, 3, 8) },
        { L"TF2403", 2301, false, VirDate(2024, 3, 8) },
        { L"cu2405", 2000, false, VirDate(2024, 5, 15) },
        { L"cu2406", 2000, false, VirDate(2024, 6, 17) },  // the 15th is a Saturday
        { L"FU2405", 2001, false, VirDate(2024, 4, 30) },
        { L"cu2405", 2000, true, VirDate(2024, 4, 24) },
        { L"m2405", 2100, false, VirDate(2024, 5, 14) },
        { L"m2405", 2101, true, VirDate(2024, 4, 5) },
        { L"TC2405", 2200, false, VirDate(2024, 5, 7) },
        { L"SR2405", 2200, false, VirDate(2024, 5, 14) },
        { L"SR2405", 2201, true, VirDate(2024, 3, 25) },
        { L"AB2405", 1000, false, VirDate(2024, 5, 1) },
        { L"IF240", 2300, false, VirDate() },
        { L"IF", 2300, false, VirDate() },
        { L"IF2413", 2300, false, VirDate(2024, 13, 1) },
    };
    for (const auto& c : cases) EXPECT_EQ(LastTradingDate(c.code, c.market, c.option, Weekday), c.last) << c.code;
}

TEST(LastTradingDate, HolidaysMoveTheDay)
{
    const std::set<int> holidays { 20240315, 20240318 };
    const auto workday = [&](const VirDate& day) {
        // Packs the date into one number to match the set: 2024 * 10000 + 3 * 100 + 15 = 20240315.
        return Weekday(day) && !holidays.count(day.Year * 10000 + day.Month * 100 + day.Day);
    };
    // Friday the 15th and Monday the 18th are holidays with a weekend in between, so the date
    // moves forward to Tuesday the 19th.
    EXPECT_EQ(LastTradingDate(L"IF2403", 2300, false, workday), VirDate(2024, 3, 19));
}

TEST(WorkdaySteps, StopWithoutAWorkdayOrAValidStart)
{
    // With no workday at all the search has to give up after a limited number of days instead of
    // looping for ever.
    const auto never = [](const VirDate&) { return false; };
    EXPECT_EQ(StepToWorkday(VirDate(2024, 3, 4), true, never), VirDate());
    EXPECT_EQ(StepToWorkday(VirDate(2024, 3, 4), false, never), VirDate());
    EXPECT_EQ(LastTradingDate(L"m2405", 2100, false, never), VirDate());
    EXPECT_EQ(LastTradingDate(L"cu2405", 2000, true, never), VirDate());
    EXPECT_EQ(StepToWorkday(VirDate(2024, 2, 30), true, Weekday), VirDate());
    // The start day is never the answer, even when it is a workday: Friday the 8th steps to Monday
    // the 11th. The time of day is dropped.
    EXPECT_EQ(StepToWorkday(VirDate(2024, 3, 8, 10, 0, 0), true, Weekday), VirDate(2024, 3, 11));
    EXPECT_EQ(StepToWorkday(VirDate(2024, 3, 11), false, Weekday), VirDate(2024, 3, 8));
}
