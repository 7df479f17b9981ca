#include "bonds/CouponSchedule.h"

#include <algorithm>

#include "sdk/quote/VirDate.h"

namespace Veko::Bonds {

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

std::int64_t PrevCouponDate(std::int32_t start, std::uint32_t couponsPerYear, std::int64_t today)
{
    if (start == 0 || today < start) return 0;
    const int step = CouponStepMonths(couponsPerYear);
    const int day = start % 100;
    // Jump close below today, then walk: the schedule date k lies before today while k steps
    // stay at least a month short of today's month.
    const std::int64_t months = (today / 10000 - start / 10000) * 12 + (today % 10000 / 100 - start % 10000 / 100);
    std::int64_t k = std::max<std::int64_t>(1, months / step - 1);
    while (AddMonthsKeepingDay(start, k * step, day) < today) ++k;
    return AddMonthsKeepingDay(start, (k - 1) * step, day);
}

std::int64_t NextCouponDate(std::int32_t previous, std::uint32_t couponsPerYear)
{
    // The plain quotient, not the step of at least a month: a frequency above 12 stays put.
    const std::uint32_t months = 12 / couponsPerYear;
    return AddMonthsKeepingDay(previous, months, previous % 100);
}

CouponPeriod CouponPeriodAt(std::int32_t start, std::uint32_t couponsPerYear, std::int32_t maturity,
                            std::int64_t today, int paymentLimit)
{
    CouponPeriod period;
    period.previous = static_cast<std::int32_t>(PrevCouponDate(start, couponsPerYear, today));
    // Stepped on from 0 as well: a schedule not begun still names a next date.
    period.next = static_cast<std::int32_t>(NextCouponDate(period.previous, couponsPerYear));
    if (period.previous != 0)
        period.payments = CountPayments(period.previous, start % 100, maturity, couponsPerYear, paymentLimit);
    return period;
}

}  // namespace Veko::Bonds
