/*
 * Turns a contract code and its market into a last trading day. LastTradingDate reads the contract
 * month from the code, and the market's rule then picks a day near it, either by counting workdays
 * or by taking a fixed day or Friday and moving on to a workday. Each search asks the caller's
 * workday test day by day and gives the empty date once MaxWorkdaySearchDays runs out.
 */
#include "time/ContractDates.h"

#include "platform/crt.h"

namespace Veko::Platform {
namespace {

// The date itself when it is a workday, else the next one.
VirDate WorkdayOnOrAfter(const VirDate& date, const WorkdayTest& isWorkday)
{
    return isWorkday(date) ? date : StepToWorkday(date, true, isWorkday);
}

// Steps back from the date, counting workdays, until n have been passed.
VirDate WorkdaysBefore(const VirDate& date, int n, const WorkdayTest& isWorkday)
{
    VirDate day = date;
    for (int found = 0, steps = 0; found < n;) {
        if (++steps > MaxWorkdaySearchDays) return {};
        // Stepping before testing keeps the start date out of the count: from the first of a
        // month, n = 1 gives the last workday of the month before.
        day.PrevDay();
        if (isWorkday(day)) ++found;
    }
    return day;
}

// The n-th workday of the date's month.
VirDate NthWorkdayOfMonth(const VirDate& firstOfMonth, int n, const WorkdayTest& isWorkday)
{
    VirDate day = firstOfMonth;
    // Starts one day early because the loop steps before it tests, so the first of the month can
    // itself be workday 1.
    day.PrevDay();
    for (int found = 0, steps = 0; found < n;) {
        if (++steps > MaxWorkdaySearchDays) return {};
        day.NextDay();
        if (isWorkday(day)) ++found;
    }
    return day;
}

VirDate NthFridayOfMonth(const VirDate& firstOfMonth, int n)
{
    VirDate day = firstOfMonth;
    // March 2024 begins on a Friday (weekday 5), so n = 3 gives 1 + 0 + 14 = 15.
    day.Day = 1 + (5 - firstOfMonth.GetWeekday() + 7) % 7 + 7 * (n - 1);
    return day;
}

VirDate MonthBefore(const VirDate& firstOfMonth)
{
    VirDate day = firstOfMonth;
    day.PrevMonth();
    return day;
}

}  // namespace

VirDate StepToWorkday(const VirDate& date, bool forward, const WorkdayTest& isWorkday)
{
    VirDate day = date;
    day.ClearTime();
    if (!day.IsValid()) return {};
    for (int steps = 0; steps < MaxWorkdaySearchDays; ++steps) {
        if (forward)
            day.NextDay();
        else
            day.PrevDay();
        if (isWorkday(day)) return day;
    }
    return {};
}

VirDate LastTradingDate(const std::wstring& code, std::int32_t marketId, bool option, const WorkdayTest& isWorkday)
{
    const std::size_t digit = code.find_first_of(L"0123456789");
    // "TA405" has three characters from its first digit on and gives the empty date.
    if (digit == std::wstring::npos || code.size() - digit < 4) return {};
    const std::wstring variety = code.substr(0, digit);
    VirDate month(2000 + _wtoi(code.substr(digit, 2).c_str()), _wtoi(code.substr(digit + 2, 2).c_str()), 1);
    if (!month.IsValid()) return month;

    switch (marketId) {
    case 2000:
    case 2001:
        if (option) return WorkdaysBefore(month, 5, isWorkday);
        if (variety == L"FU") return WorkdaysBefore(month, 1, isWorkday);
        month.Day = 15;
        return WorkdayOnOrAfter(month, isWorkday);
    case 2100:
    case 2101:
        if (option) return NthWorkdayOfMonth(MonthBefore(month), 5, isWorkday);
        return NthWorkdayOfMonth(month, 10, isWorkday);
    case 2200:
    case 2201:
        // For "2405" the count starts at April 1 and runs back into March.
        if (option) return WorkdaysBefore(MonthBefore(month), 5, isWorkday);
        return NthWorkdayOfMonth(month, variety == L"TC" ? 5 : 10, isWorkday);
    case 2300:
    case 2301: {
        const bool bondFuture = !option && (variety == L"TF" || variety == L"T" || variety == L"TT");
        return WorkdayOnOrAfter(NthFridayOfMonth(month, bondFuture ? 2 : 3), isWorkday);
    }
    default: return month;
    }
}

}  // namespace Veko::Platform
