// The coupon schedule of a periodic bond: the coupon dates around a day and the coupons left.
// Dates are yyyymmdd integers; a schedule runs from the bond's interest start date in steps of
// 12 / frequency months, each date on the start date's day of month where the month has it.
// Pure functions: any thread may call them.
#pragma once

#include <cstdint>

namespace Veko::Bonds {

// The months of a coupon step: 12 / frequency, at least 1.
inline int CouponStepMonths(std::uint32_t couponsPerYear)
{
    const std::uint32_t months = couponsPerYear == 0 ? 12 : 12 / couponsPerYear;
    return months == 0 ? 1 : static_cast<int>(months);
}

// `date` moved by `months`, its day of month replaced by `day` where the month has that day,
// else by the month's last day.
std::int64_t AddMonthsKeepingDay(std::int64_t date, std::int64_t months, int day);

// The number of coupon steps from `previous` (dates on the schedule's day of month `day`) until a
// date not earlier than `maturity`, less one when more than one step was made and that date lies
// after the maturity; at most `limit`. 1 without a coupon frequency.
int CountPayments(std::int32_t previous, int day, std::int32_t maturity, std::uint32_t couponsPerYear, int limit);

// The last schedule date from `start` that lies before `today` (the start itself when today is
// at most one step on); 0 when there is no start or today is before it. Needs a frequency.
std::int64_t PrevCouponDate(std::int32_t start, std::uint32_t couponsPerYear, std::int64_t today);

// The coupon date after `previous`: 12 / frequency months on, on `previous`'s day of month.
// Needs a frequency; one above 12 gives `previous` itself.
std::int64_t NextCouponDate(std::int32_t previous, std::uint32_t couponsPerYear);

// The period of a bond's schedule that holds a day, as a yield or a duration needs it.
struct CouponPeriod {
    std::int32_t previous { 0 };  // 0: the schedule has not begun
    std::int32_t next { 0 };      // stepped on from `previous`, even from 0
    int payments { 0 };           // coupons from `previous` to the maturity, at most the limit; 0 when not begun
};

// With a frequency: the dates around `today` and the coupons left until `maturity`.
CouponPeriod CouponPeriodAt(std::int32_t start, std::uint32_t couponsPerYear, std::int32_t maturity,
                            std::int64_t today, int paymentLimit);

}  // namespace Veko::Bonds
