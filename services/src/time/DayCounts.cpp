/*
 * Counts days in two ways: on a calendar of 365-day years, and in real calendar days through day
 * numbers. The yyyymmdd form splits its numbers into dates, answers 0 for a pair that does not run
 * forward, and leaves the rest, including the -1 for bad fields, to the 365-day count.
 */
#include "time/DayCounts.h"

namespace Veko::Platform {
namespace {

constexpr int MonthLengths365[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

int DayOfYear365(int month, int day)
{
    int days = day;
    for (int m = 1; m < month; ++m) days += MonthLengths365[m - 1];
    return days;
}


}  // namespace

// 32-bit arithmetic: spans beyond 89 years no longer wrap.
std::int32_t DaysBetween365(const VirDate& first, const VirDate& second)
{
    if (first.Month < 1 || first.Month > 12 || second.Month < 1 || second.Month > 12) return -1;
    if (first.Year > second.Year) return -1;
    if (first.Year == second.Year) {
        if (first.Month > second.Month) return -1;
        if (first.Month == second.Month && first.Day > second.Day) return -1;
    }
    // February 29 is folded after the order check, so within one year February 28 to 29 gives 0
    // but 29 to 28 gives -1.
    const int firstDay = first.Month == 2 && first.Day == 29 ? 28 : first.Day;
    const int secondDay = second.Month == 2 && second.Day == 29 ? 28 : second.Day;
    if (firstDay < 1 || firstDay > MonthLengths365[first.Month - 1]) return -1;
    if (secondDay < 1 || secondDay > MonthLengths365[second.Month - 1]) return -1;
    // From 2024-02-28 to 2024-03-01 this is 0 + 60 - 59 = 1, where DaysBetweenDates gives 2.
    const std::int64_t days = 365 * (static_cast<std::int64_t>(second.Year) - first.Year)
        + DayOfYear365(second.Month, secondDay) - DayOfYear365(first.Month, firstDay);
    return static_cast<std::int32_t>(days);
}

std::int32_t DaysBetween(std::int32_t firstYYYYMMDD, std::int32_t secondYYYYMMDD)
{
    // 20240315 splits into 2024, 315 / 100 = 3 and 15.
    const VirDate first(firstYYYYMMDD / 10000, firstYYYYMMDD % 10000 / 100, firstYYYYMMDD % 100);
    const VirDate second(secondYYYYMMDD / 10000, secondYYYYMMDD % 10000 / 100, secondYYYYMMDD % 100);
    if (first == second || first > second) return 0;
    return DaysBetween365(first, second);
}

// Each year of the span counts with its own length.
std::int32_t DaysBetweenDates(const VirDate& first, const VirDate& second)
{
    if (first == second || first > second) return 0;
    if (!first.IsValid() || !second.IsValid()) return 0;
    const std::int64_t days = Utility::VirDate::DaysFromCivil(second.Year, second.Month, second.Day)
        - Utility::VirDate::DaysFromCivil(first.Year, first.Month, first.Day);
    return static_cast<std::int32_t>(days);
}

}  // namespace Veko::Platform
