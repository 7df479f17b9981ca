#include "bonds/BondMath.h"

#include <time.h>

#include <algorithm>

namespace Veko::Bonds {

SYSTEMTIME LocalNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local {};
    ::localtime_r(&now.tv_sec, &local);
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(local.tm_year + 1900);
    time.wMonth = static_cast<WORD>(local.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time.wDay = static_cast<WORD>(local.tm_mday);
    time.wHour = static_cast<WORD>(local.tm_hour);
    time.wMinute = static_cast<WORD>(local.tm_min);
    time.wSecond = static_cast<WORD>(local.tm_sec);
    time.wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
    return time;
}

std::int64_t AddMonthsKeepingDay(std::int64_t date, std::int64_t months, int day)
{
    // Months counted from year 0, so a month field out of 1..12 still moves the date along.
    const std::int64_t total = (date / 10000) * 12 + (date % 10000 / 100 - 1) + months;
    std::int64_t year = total / 12;
    std::int64_t month = total % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    ++month;
    const int length = Utility::VirDate::DaysInMonth(static_cast<int>(std::clamp<std::int64_t>(year, -9999, 9999)),
                                                     static_cast<int>(month));
    return year * 10000 + month * 100 + std::min(day, length);
}

int CountPayments(std::int32_t previous, int day, std::int32_t maturity, std::uint32_t couponsPerYear, int limit)
{
    if (couponsPerYear == 0) return 1;
    const int step = CouponStepMonths(couponsPerYear);
    int n = 0;
    std::int64_t date = previous;
    while (date < maturity && n < limit) {
        ++n;
        date = AddMonthsKeepingDay(previous, static_cast<std::int64_t>(n) * step, day);
    }
    if (n > 1 && date > maturity) --n;
    return n;
}

}  // namespace Veko::Bonds
