// The coupon schedule's steps: the period around a day, month ends kept or cut short, and the
// coupons left until the maturity.
#include <gtest/gtest.h>

#include <climits>

#include "bonds/CouponSchedule.h"

namespace {

using Veko::Bonds::CouponPeriod;
using Veko::Bonds::CouponPeriodAt;

TEST(CouponSchedule, PeriodAroundADayWithTheCouponsLeft)
{
    struct Case {
        const char* what;
        std::int32_t start;
        std::uint32_t perYear;
        std::int32_t maturity;
        std::int64_t today;
        CouponPeriod want;
    };
    const Case cases[] = {
        { "half-yearly, mid period", 20200131, 2, 20250131, 20210815, { 20210731, 20220131, 7 } },
        { "a coupon day itself belongs to the period before", 20200131, 2, 20250131, 20210731, { 20210131, 20210731, 8 } },
        { "quarterly from a month end: February is cut short", 20200831, 4, 20211130, 20210301, { 20210228, 20210528, 3 } },
        { "yearly, first period", 20200229, 1, 20230228, 20200601, { 20200229, 20210228, 3 } },
        { "not begun yet", 20200131, 2, 20250131, 20191231, { 0, 600, 0 } },
        { "no start date", 0, 2, 20250131, 20210815, { 0, 600, 0 } },
        { "more than monthly steps a month at a time", 20200115, 24, 20200415, 20200301, { 20200215, 20200215, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CouponPeriod got = CouponPeriodAt(c.start, c.perYear, c.maturity, c.today, 1000);
        EXPECT_EQ(got.previous, c.want.previous);
        EXPECT_EQ(got.next, c.want.next);
        EXPECT_EQ(got.payments, c.want.payments);
    }
}

// Dates from outside may be far off: the walk stays bounded and the count stops at its limit.
TEST(CouponSchedule, FarDatesAndLimitsStayBounded)
{
    const CouponPeriod got = CouponPeriodAt(19000101, 12, INT_MAX, 20210815, 50);
    EXPECT_EQ(got.previous, 20210801);
    EXPECT_EQ(got.payments, 50);
    EXPECT_EQ(Veko::Bonds::AddMonthsKeepingDay(20201231, -10, 31), 20200229);
    EXPECT_EQ(Veko::Bonds::AddMonthsKeepingDay(20200115, 1200, 15), 21200115);
}

}  // namespace
