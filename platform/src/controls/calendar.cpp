// Calendar arithmetic of the date controls: proleptic Gregorian dates as day numbers.
#include <algorithm>

#include "common_controls_internal.h"
#include "platform/clock.h"

namespace platform::controls {
namespace {

// Days since 1970-01-01 of a civil date (months 1..12).
long long DayNumber(int year, int month, int day)
{
    // January and February count as the end of the year before, which puts the leap day last:
    // 2024-02-29 belongs to year 2023 here.
    const int y = month <= 2 ? year - 1 : year;
    // Rounds down for negative years too, where plain division would round towards zero: -1 gives
    // era -1, not 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int shifted = month > 2 ? month - 3 : month + 9;  // March is month 0
    // The fraction yields the days before each month counted from March: 31 for April, 61 for May.
    const int dayOfYear = (153 * shifted + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 Gregorian years have 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

void FromDayNumber(long long days, SYSTEMTIME& st)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. The era's last day, 146096, gives year 399
    // and not 400.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shifted = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // Writes the date fields only, so AddDays keeps the time of day.
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(static_cast<int>(year), month, day));
}

}  // namespace

bool IsValidDate(const SYSTEMTIME& st)
{
    // The range Windows' date controls take.
    if (st.wYear < 1601 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12) return false;
    return st.wDay >= 1 && st.wDay <= DaysInMonth(st.wYear, st.wMonth);
}

bool IsValidTime(const SYSTEMTIME& st) { return st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000; }

int DaysInMonth(int year, int month)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // Month numbers outside 1 to 12 give 0 rather than an index outside the table.
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

int DayOfWeek(int year, int month, int day)
{
    const long long days = DayNumber(year, month, day);
    // The added 7 keeps the remainder positive before 1970: day -1 gives 10 % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

SYSTEMTIME AddDays(const SYSTEMTIME& st, int days)
{
    SYSTEMTIME out = st;
    FromDayNumber(DayNumber(st.wYear, st.wMonth, st.wDay) + days, out);
    return out;
}

SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months)
{
    // Counts months from year 0, so year changes need no special case: 2024-01 minus one is 24287,
    // which is 2023-12.
    const int index = st.wYear * 12 + (st.wMonth - 1) + months;
    SYSTEMTIME out = st;
    out.wYear = static_cast<WORD>(index / 12);
    out.wMonth = static_cast<WORD>(index % 12 + 1);
    // 31 January plus one month becomes 29 February in 2024.
    out.wDay = static_cast<WORD>(std::min<int>(st.wDay, DaysInMonth(out.wYear, out.wMonth)));
    out.wDayOfWeek = static_cast<WORD>(DayOfWeek(out.wYear, out.wMonth, out.wDay));
    return out;
}

SYSTEMTIME Today()
{
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    st.wMilliseconds = 0;
    return st;
}

// Ignores the time and the weekday field.
bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b) { return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay; }

}  // namespace platform::controls
