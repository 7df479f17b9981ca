/*
 * Checks the bond calculator against prices, yields, durations and coupon dates that are worked
 * out in the tests or by a second route through the calculator. Periodic() supplies records with
 * terms but no derived values, and CalcBondFields, the coupon-date calls and the yield calls build
 * on those terms. Many expectations run in a round trip, turning a yield into a price and the
 * price back into the yield. Day counts come from the stage's time service, so several tests drop
 * that service to pin down what is left without it.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "BondsFixture.h"
#include "bonds/BondMath.h"

using namespace bondstest;

namespace {

// Dates are numbers in yyyymmdd form and the coupon is a percentage of the face per year, so 3
// means 3.00 on 100. The derived fields stay 0 until CalcBondFields runs on the record, and tests
// that skip that call rely on the calculator working from the terms alone.
BondRecord Periodic(std::int32_t start, std::int32_t maturity, std::uint32_t perYear, double coupon,
                    double face = 100)
{
    BondRecord record;
    record.SetInterestKind(BondRecord::Periodic);
    record.SetInterestStartDate(start);
    record.SetMaturityDate(maturity);
    record.SetCouponsPerYear(perYear);
    record.SetCouponRate(coupon);
    record.SetFaceValue(face);
    return record;
}

// Macaulay duration and the convexity sum of five annual 3% coupons on 100 at yield y.
void FiveYearThreePercent(double y, double& duration, double& convexity)
{
    double pv = 0;
    double tpv = 0;
    double ttpv = 0;
    for (int t = 1; t <= 5; ++t) {
        // The last flow carries the redemption with the coupon, 103, and the four before it are 3
        // each.
        const double flow = (t == 5 ? 103.0 : 3.0) / std::pow(1 + y, t);
        pv += flow;
        tpv += t * flow;
        // The weight t * (t + 1) is the second derivative of the discount factor without its
        // division by (1 + y) squared. A caller that wants the convexity itself has to divide by
        // that square.
        ttpv += t * (t + 1) * flow;
    }
    // Both sums are divided by the present value, so they are averages weighted by flow and don't
    // depend on the size of the face.
    duration = tpv / pv;
    convexity = ttpv / pv;
}

}  // namespace

TEST_F(BondsTest, DaysBetweenDatesCountsOnTheFixedCalendar)
{
    // A year has 365 days here and 29 February is not counted: 31 January to 1 March 2016 is 28
    // days of February plus 1, so 29, and 28 February to 1 March is 1. Two years are 730 although
    // 2016 is a leap year. The time of day plays no part, so 09:00 to 08:00 the next day is still
    // 1, and dates in reverse order give 0 rather than a negative count.
    const struct {
        VirDate from;
        VirDate to;
        int days;
    } cases[] = {
        { { 2016, 1, 31 }, { 2016, 3, 1 }, 29 },
        { { 2015, 12, 31 }, { 2016, 1, 1 }, 1 },
        { { 2016, 3, 1 }, { 2016, 3, 1 }, 0 },
        { { 2016, 3, 2 }, { 2016, 3, 1 }, 0 },
        { { 2016, 3, 1, 10, 0, 0 }, { 2016, 3, 1, 9, 0, 0 }, 0 },
        { { 2016, 3, 1, 9, 0, 0 }, { 2016, 3, 2, 8, 0, 0 }, 1 },
        { { 2014, 3, 1 }, { 2016, 3, 1 }, 730 },
        { { 2016, 2, 28 }, { 2016, 3, 1 }, 1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calculator.DaysBetweenDates(c.from, c.to), c.days)
            << c.from.FormatYYYYMMDD() << " " << c.to.FormatYYYYMMDD();
    }
}

TEST_F(BondsTest, NotionalBondPricesAndYieldsInvertEachOther)
{
    // When the yield equals the coupon rate the price is the face, whatever the term, which gives
    // a value to check without repeating the formula.
    EXPECT_NEAR(calculator.CalcNotionalPrice(100, 3, 0.03), 100, 1e-9);
    EXPECT_NEAR(calculator.CalcNotionalYield(STKPTR(), 100), 0.03, 1e-6);
    // A price of 0 or just under 0.00001 counts as no price, and the answer is a yield of 0
    // instead of a huge number.
    EXPECT_EQ(calculator.CalcNotionalYield(STKPTR(), 0), 0);
    EXPECT_EQ(calculator.CalcNotionalYield(STKPTR(), 0.000009), 0);
    for (const double y : { 0.001, 0.01, 0.025, 0.05, 0.12, 0.4 }) {
        const double price = calculator.CalcNotionalPrice(100, 3, y);
        // The way back from price to yield is held to 2e-6, looser than the 1e-9 asked of the
        // price. The yields run from 0.1% to 40%, so the inversion must work well away from the 3%
        // coupon too.
        EXPECT_NEAR(calculator.CalcNotionalYield(STKPTR(), price), y, 2e-6) << y;
        // The two yield calls must agree to the last bit, hence EXPECT_EQ on doubles.
        EXPECT_EQ(calculator.CalcNotionalYield2(STKPTR(), price), calculator.CalcNotionalYield(STKPTR(), price));
    }
    // Prices no yield reaches still end.
    for (const double price : { 0.0001, 1e9, std::numeric_limits<double>::infinity() }) {
        // The result itself is left open; what counts is that the call returns and that no NaN
        // reaches a caller.
        EXPECT_FALSE(std::isnan(calculator.CalcNotionalYield(STKPTR(), price))) << price;
    }
}

TEST_F(BondsTest, ParDurationIsTheMacaulayDurationAtTheCouponRate)
{
    BondRecord record;
    record.SetCouponRate(3);
    record.SetFaceValue(100);
    record.SetTermYears(5);
    double out = 0;
    ASSERT_TRUE(calculator.CalcParDuration(record, out));
    double duration = 0;
    double convexity = 0;
    FiveYearThreePercent(0.03, duration, convexity);
    EXPECT_NEAR(out, duration, 1e-9);
    // The closed form for a par bond gives the same number: 1.03 / 0.03 * (1 - 1.03^-5) = 4.7171.
    // It guards against the helper and the calculator sharing a mistake.
    EXPECT_NEAR(out, 4.7171, 1e-4);

    // A term this long must still give an answer, and a loop with one step per year would not
    // finish in any useful time.
    record.SetTermYears(1e15);
    EXPECT_TRUE(calculator.CalcParDuration(record, out));

    record.SetCouponRate(0);
    // The 7 is there to be overwritten: on failure the output must be set to 0, not left with what
    // the caller had in it.
    out = 7;
    EXPECT_FALSE(calculator.CalcParDuration(record, out));
    EXPECT_EQ(out, 0);
}

TEST_F(BondsTest, PriceAtTheCouponYieldOnACouponDateIsPar)
{
    // The accrued part is 0 on a coupon date, then four coupons with the redemption.
    EXPECT_NEAR(calculator.CalcPriceAtYield(100, 3, 0.03, 0, 1, 5), 100, 1e-9);
    // With two coupons a year each payment is 2 and the rate per period is 2%. The count of 21
    // includes the payment due today, which adds nothing at 0 days, so 20 half years remain.
    EXPECT_NEAR(calculator.CalcPriceAtYield(100, 4, 0.04, 0, 2, 21), 100, 1e-9);
    // 182 days before the next coupon: the accrued part, one coupon, then the last with the
    // redemption, each discounted per half year.
    const double t0 = 182.0 / 365;
    // With t0 = 0.4986 years the exponents are 0.997, 1.997 and 2.997 half years. The first
    // payment is the yearly coupon times t0, about 1.99, and not the full 2, while the later ones
    // are full half-year coupons.
    EXPECT_NEAR(calculator.CalcPriceAtYield(100, 4, 0.04, 182, 2, 3),
                4 * t0 / std::pow(1.02, 2 * t0) + 2 / std::pow(1.02, 2 * (t0 + 0.5)) + 102 / std::pow(1.02, 2 * (t0 + 1)),
                1e-9);
    // No coupon or no frequency: nothing to price, and never a division by zero.
    EXPECT_EQ(calculator.CalcPriceAtYield(100, 0, 0.03, 10, 1, 5), 0);
    // Both refusals come back as exactly 0, so a caller can't tell them from a price of 0.
    EXPECT_EQ(calculator.CalcPriceAtYield(100, 3, 0.03, 10, 0, 5), 0);
}

TEST_F(BondsTest, CouponDatesFollowTheScheduleFromTheStartDate)
{
    // Each row gives the expected pair around `today`. The end-of-month rows show how the day is
    // cut: from 31 January in monthly steps the previous date is 29 February, and the next is one
    // month on from that, 29 March. A fortnight later the previous date is counted from the start
    // again, 31 March, and the next is cut to 30 April.
    const struct {
        std::int32_t start;
        std::uint32_t perYear;
        VirDate today;
        std::int32_t previous;
        std::int32_t next;
    } cases[] = {
        { 20150315, 1, { 2016, 3, 15 }, 20150315, 20160315 },  // on a coupon date: the one before
        { 20150315, 1, { 2016, 3, 16 }, 20160315, 20170315 },
        { 20150315, 2, { 2015, 3, 15 }, 20150315, 20150915 },  // on the start date
        { 20160131, 12, { 2016, 3, 15 }, 20160229, 20160329 }, // the month's last day, then its day
        { 20160131, 12, { 2016, 4, 1 }, 20160331, 20160430 },  // the start's day comes back
        { 20100831, 2, { 2016, 3, 1 }, 20160229, 20160829 },
        { 20160315, 1, { 2016, 3, 14 }, 0, 0 },                // before the start
        { 0, 1, { 2016, 3, 14 }, 0, 0 },
        { 20160315, 24, { 2016, 6, 20 }, 20160615, 20160615 }, // steps of a month; no step after
        { 20160315, 0, { 2016, 6, 20 }, 20160315, 20260315 },  // no frequency: start and maturity
    };
    for (const auto& c : cases) {
        const BondRecord record = Periodic(c.start, 20260315, c.perYear, 3);
        // The last argument chooses the form of the answer: true gives the date as a number, false
        // the days between that date and today.
        const std::int32_t previous = calculator.GetPrevCouponDate(record, c.today, true);
        EXPECT_EQ(previous, c.previous) << c.start << " " << c.today.FormatYYYYMMDD();
        // A previous date of 0 means that no schedule has begun, so there is nothing to step on
        // from and the next date is not asked for.
        if (previous == 0 && c.perYear != 0) continue;
        // The next date is derived from the previous one passed in, so the two calls must be made
        // in this order for the same record and day.
        EXPECT_EQ(calculator.GetNextCouponDate(previous, record, c.today, true), c.next) << c.start;
    }

    // As day counts: the time service's count for scheduled bonds, the fixed calendar otherwise.
    const BondRecord yearly = Periodic(20150315, 20260315, 1, 3);
    // From 15 March to 14 April is 16 + 14 = 30 days, and the rest of the 365-day year to 15 March
    // 2017 is 335.
    EXPECT_EQ(calculator.GetPrevCouponDate(yearly, { 2016, 4, 14 }, false), 30);
    EXPECT_EQ(calculator.GetNextCouponDate(20160315, yearly, { 2016, 4, 14 }, false), 335);
    const BondRecord once = Periodic(20160301, 20160401, 0, 3);
    EXPECT_EQ(calculator.GetPrevCouponDate(once, { 2016, 3, 11 }, false), 10);
    // Without a frequency the next date is the maturity, so the previous date passed in can be 0:
    // 11 March to 1 April is 21 days.
    EXPECT_EQ(calculator.GetNextCouponDate(0, once, { 2016, 3, 11 }, false), 21);

    // The count for a bond with a schedule comes from the time service, and without that service
    // both calls answer 0.
    stage.DropTime();
    EXPECT_EQ(calculator.GetPrevCouponDate(yearly, { 2016, 4, 14 }, false), 0);
    EXPECT_EQ(calculator.GetNextCouponDate(20160315, yearly, { 2016, 4, 14 }, false), 0);
}

TEST_F(BondsTest, PeriodicFieldsFromTheSchedule)
{
    BondRecord record = Periodic(20150315, 20200315, 2, 4);
    // Bytes 152 to 167 lie between the accrued interest and the par price. They are filled first
    // so that the loop below can tell that CalcBondFields cleared them.
    std::memset(record.Data() + 152, 0xFF, 16);
    calculator.CalcBondFields(record, SystemTime(2016, 1, 10), true);
    EXPECT_EQ(record.PrevCouponDate(), 20150915);
    EXPECT_EQ(record.NextCouponDate(), 20160315);
    EXPECT_EQ(record.DaysToMaturity(), CalendarDays(20160110, 20200315));
    EXPECT_EQ(record.AccruedDays(), CalendarDays(20150915, 20160110));
    // Interest accrues by the day on a 365-day year, whatever the coupon frequency. 15 September
    // to 10 January is 117 days, so 4 * 117 / 365 = 1.2822.
    EXPECT_NEAR(record.AccruedInterest(), 100 * 4 * 0.01 / 365 * record.AccruedDays(), 1e-12);
    EXPECT_EQ(record.DaysToNextCoupon(), CalendarDays(20160110, 20160315));
    // Coupons from 2016-03 to 2020-03 on the half year.
    EXPECT_EQ(record.RemainingPayments(), 9);
    // The par price is the price at a yield equal to the coupon rate, 4% as 0.04, with the 64 days
    // to the next coupon and the 9 payments just derived. It therefore depends on those two fields
    // being set first.
    EXPECT_NEAR(record.ParPrice(), calculator.CalcPriceAtYield(100, 4, 0.04, record.DaysToNextCoupon(), 2, 9), 1e-12);
    for (int i = 152; i < 168; ++i) EXPECT_EQ(record.Data()[i], 0) << i;

    // Before the interest starts nothing has accrued.
    BondRecord early = Periodic(20170101, 20220101, 1, 3);
    calculator.CalcBondFields(early, SystemTime(2016, 6, 1), true);
    EXPECT_EQ(early.PrevCouponDate(), 0);
    EXPECT_EQ(early.AccruedDays(), 0);
    EXPECT_EQ(early.AccruedInterest(), 0);

    // A coupon date after the maturity leaves no next coupon.
    BondRecord last = Periodic(20150301, 20160401, 1, 3);
    // The step after 1 March 2016 would be 1 March 2017, past the maturity of 1 April 2016. The
    // days, the payment count and the par price rest on the next date and become 0 with it.
    calculator.CalcBondFields(last, SystemTime(2016, 3, 20), true);
    EXPECT_EQ(last.PrevCouponDate(), 20160301);
    EXPECT_EQ(last.NextCouponDate(), 0);
    EXPECT_EQ(last.DaysToNextCoupon(), 0);
    EXPECT_EQ(last.RemainingPayments(), 0);
    EXPECT_EQ(last.ParPrice(), 0);

    // A periodic bond without a frequency pays once a year.
    BondRecord yearly = Periodic(20150315, 20200315, 0, 4);
    calculator.CalcBondFields(yearly, SystemTime(2016, 1, 10), true);
    // The assumed frequency is written back into the record, so later readers of the record see 1
    // and not 0.
    EXPECT_EQ(yearly.CouponsPerYear(), 1u);
    EXPECT_EQ(yearly.PrevCouponDate(), 20150315);
}

TEST_F(BondsTest, SinglePaymentAndOtherKindsFields)
{
    BondRecord single;
    single.SetInterestKind(BondRecord::SinglePayment);
    single.SetInterestStartDate(20150101);
    single.SetMaturityDate(20200101);
    single.SetCouponRate(4);
    single.SetFaceValue(100);
    calculator.CalcBondFields(single, SystemTime(2016, 1, 1), true);
    EXPECT_EQ(single.PrevCouponDate(), 20150101);
    // The whole life is one period: accrual runs from the interest start, and the next coupon date
    // is the maturity. Four years to it are 4 * 365 = 1460 days, with no leap day counted.
    EXPECT_EQ(single.AccruedDays(), 365);
    EXPECT_EQ(single.NextCouponDate(), 20200101);
    EXPECT_EQ(single.DaysToNextCoupon(), 1460);
    EXPECT_EQ(single.DaysToMaturity(), 1460);
    EXPECT_EQ(single.RemainingPayments(), 1);
    EXPECT_NEAR(single.AccruedInterest(), 4, 1e-12);
    EXPECT_EQ(single.ParPrice(), 0);

    // Without a schedule, and for a discount bond, only the days to maturity are set.
    for (const bool discount : { true, false }) {
        // The two passes reach the same result by different routes. A default record has kind 0,
        // the discount kind, and is computed with the schedule flag on, while the periodic record
        // is computed with the flag off.
        BondRecord record = discount ? BondRecord() : Periodic(20150315, 20200315, 2, 4);
        record.SetMaturityDate(20160301);
        // Old derived values are planted so that the checks below prove they are reset, not merely
        // never set.
        record.SetAccruedDays(9);
        record.SetParPrice(9);
        std::memset(record.Data() + 152, 0xFF, 16);
        calculator.CalcBondFields(record, SystemTime(2016, 1, 1), discount);
        // 30 days of January, 28 of February and 1 of March.
        EXPECT_EQ(record.DaysToMaturity(), 59);
        EXPECT_EQ(record.AccruedDays(), 0);
        EXPECT_EQ(record.ParPrice(), 0);
        EXPECT_EQ(record.PrevCouponDate(), 0);
        for (int i = 152; i < 168; ++i) EXPECT_EQ(record.Data()[i], 0) << i;
    }

    // Without the time service a periodic bond gets no schedule and no error.
    stage.DropTime();
    BondRecord record = Periodic(20150315, 20200315, 2, 4);
    calculator.CalcBondFields(record, SystemTime(2016, 1, 10), true);
    EXPECT_EQ(record.PrevCouponDate(), 0);
    // Even the days to maturity need the time service; they are 0 here although the maturity date
    // is set.
    EXPECT_EQ(record.DaysToMaturity(), 0);
}

TEST_F(BondsTest, YieldsOfDiscountAndSinglePaymentBonds)
{
    BondRecord discount;
    discount.SetFaceValue(100);
    discount.SetDaysToMaturity(182);
    // The gain to the face is compounded to a 365-day year: (100 / 98)^(365 / 182) - 1 is about
    // 4.13%.
    EXPECT_NEAR(calculator.CalcYieldAt(discount, 98, {}), std::pow(100 / 98.0, 365.0 / 182) - 1, 1e-12);
    // With 0 days left the count is taken as 1, which keeps the exponent at 365 and avoids a
    // division by zero on the last day.
    discount.SetDaysToMaturity(0);
    EXPECT_NEAR(calculator.CalcYieldAt(discount, 99.99, {}), std::pow(100 / 99.99, 365.0) - 1, 1e-12);
    EXPECT_EQ(calculator.CalcYieldAt(discount, 0.000009, {}), 0);

    BondRecord single = discount;
    single.SetInterestKind(BondRecord::SinglePayment);
    single.SetCouponRate(5);
    single.SetDaysToMaturity(300);
    // One simple-interest payment falls due with the face: 100 + 5 * 300 / 365 = 104.11, which on
    // a price of 101 over 300 days is about 3.76% a year.
    EXPECT_NEAR(calculator.CalcYieldAt(single, 101, {}), std::pow((100 + 5 * 300 / 365.0) / 101, 365.0 / 300) - 1,
                1e-12);
    single.SetCouponRate(0);
    EXPECT_EQ(calculator.CalcYieldAt(single, 101, {}), 0);

    BondRecord other = discount;
    // A kind the calculator has no formula for yields 0 rather than falling back on one of the
    // others.
    other.SetInterestKind(7);
    EXPECT_EQ(calculator.CalcYieldAt(other, 99, {}), 0);
}

TEST_F(BondsTest, PeriodicYieldInvertsThePrice)
{
    const BondRecord record = Periodic(20160315, 20260315, 2, 3.5);
    const VirDate date(2017, 1, 10);
    // Next coupon 2017-03-15, 64 days on; 19 coupons to the maturity.
    for (const double y : { 0.001, 0.02, 0.035, 0.06, 0.3 }) {
        // CalcBondFields was not run on the record, so CalcYieldAt has to work out the 64 days and
        // the 19 coupons from the date it is given. The price is built from the same two numbers
        // by hand.
        const double price = calculator.CalcPriceAtYield(100, 3.5, y, 64, 2, 19);
        EXPECT_NEAR(calculator.CalcYieldAt(record, price, date), y, 2e-6) << y;
    }
    // In the last period the single-payment formula holds.
    const VirDate late(2025, 10, 1);
    const int days = CalendarDays(20251001, 20260315);
    EXPECT_NEAR(calculator.CalcYieldAt(record, 100.5, late),
                std::pow((100 + 3.5 * days / 365.0) / 100.5, 365.0 / days) - 1, 1e-12);
    // No yield before the start, after the maturity or without a coupon.
    EXPECT_EQ(calculator.CalcYieldAt(record, 100, { 2016, 1, 1 }), 0);
    EXPECT_EQ(calculator.CalcYieldAt(record, 100, { 2026, 6, 1 }), 0);
    EXPECT_EQ(calculator.CalcYieldAt(Periodic(20160315, 20260315, 2, 0), 100, date), 0);

    // The yield to another record's maturity changes nothing in the record.
    const BondRecord shorter = Periodic(20160315, 20210315, 2, 3.5);
    BondRecord copy = record;
    const double toShorter = calculator.CalcYieldToMaturityOf(copy, shorter, 101);
    EXPECT_EQ(copy, record);
    BondRecord expected = record;
    // The expected yield comes from the same terms with the other maturity and fresh derived
    // fields. The fields must be recomputed after the date changes, since the day and payment
    // counts follow from it.
    expected.SetMaturityDate(20210315);
    calculator.CalcBondFields(expected, Bonds::LocalNow(), true);
    EXPECT_EQ(toShorter, calculator.CalcYieldToday(expected, 101));
}

TEST_F(BondsTest, OddFrequenciesNeverDivideByZero)
{
    // These counts don't divide twelve months evenly or exceed them: 12 / 13 in whole numbers is
    // 0, which would make a step of no months. The last value is the largest the unsigned field
    // holds.
    for (const std::uint32_t perYear : { 0u, 5u, 13u, 24u, 1000u, 0xFFFFFFFFu }) {
        BondRecord record = Periodic(20160315, 20260315, perYear, 3);
        record.SetTermYears(10);
        calculator.CalcBondFields(record, SystemTime(2017, 1, 10), true);
        // A division of 0 by 0 shows up as NaN, so that is what is tested; the numbers themselves
        // are left open.
        EXPECT_FALSE(std::isnan(record.ParPrice())) << perYear;
        const double y = calculator.CalcYieldAt(record, 97, { 2017, 1, 10 });
        EXPECT_FALSE(std::isnan(y)) << perYear;
        double duration = 0;
        double convexity = 0;
        calculator.CalcDurationConvexity(record, 97, false, duration, convexity);
        EXPECT_FALSE(std::isnan(duration)) << perYear;
        EXPECT_FALSE(std::isnan(convexity)) << perYear;
    }
}

TEST_F(BondsTest, DurationAndConvexity)
{
    BondRecord notional;
    notional.SetCouponRate(3);
    notional.SetFaceValue(100);
    // The fraction of the term is dropped: 5.7 years must give the five flows of the helper.
    notional.SetTermYears(5.7);
    double duration = -1;
    double convexity = -1;
    ASSERT_TRUE(calculator.CalcDurationConvexity(notional, 100, true, duration, convexity));
    double macaulay = 0;
    double convexitySum = 0;
    FiveYearThreePercent(0.03, macaulay, convexitySum);
    // The calculator returns modified duration, Macaulay's divided by one plus the yield: 4.7171 /
    // 1.03 = 4.5797. The convexity is divided by the square in the same way.
    EXPECT_NEAR(duration, macaulay / 1.03, 1e-4);
    EXPECT_NEAR(convexity, convexitySum / (1.03 * 1.03), 1e-3);

    // No term: no flows.
    notional.SetTermYears(0);
    EXPECT_FALSE(calculator.CalcDurationConvexity(notional, 100, true, duration, convexity));
    EXPECT_EQ(duration, 0);

    // A price of nothing leaves the outputs alone; a coupon of 0 clears them.
    duration = convexity = 5;
    // The term is still 0, which cleared the outputs a moment ago. That they now keep their 5
    // shows that the price is checked before the flows.
    EXPECT_FALSE(calculator.CalcDurationConvexity(notional, 0.000001, true, duration, convexity));
    EXPECT_EQ(duration, 5);
    notional.SetCouponRate(0);
    EXPECT_FALSE(calculator.CalcDurationConvexity(notional, 100, true, duration, convexity));
    EXPECT_EQ(duration, 0);
    EXPECT_EQ(convexity, 0);

    // A live bond from today's schedule: five yearly coupons, begun a month ago.
    const VirDate today = Bonds::ToVirDate(Bonds::LocalNow());
    VirDate start = today;
    start.PrevMonth();
    const auto number = [](const VirDate& d) { return static_cast<std::int32_t>(Bonds::DateNumber(d)); };
    // Adding 50000 to a yyyymmdd number moves it five years on, for example 20240315 to 20290315.
    // The start lies a month back so that the schedule has begun and five coupons are still to
    // come, on whatever day the test runs.
    const BondRecord live = Periodic(number(start), number(start) + 50000, 1, 4);
    ASSERT_TRUE(calculator.CalcDurationConvexity(live, 98, false, duration, convexity));
    EXPECT_GT(duration, 3.5);
    EXPECT_LT(duration, 5);
    EXPECT_GT(convexity, duration);
    // A price whose yield is below 0.00001 gives nothing.
    EXPECT_FALSE(calculator.CalcDurationConvexity(live, 1000, false, duration, convexity));
}

TEST_F(BondsTest, BondMarketsHoldBondOrTreasuryFuturesGroups)
{
    MarketTable& table = MarketTable::Instance();
    const struct {
        // One group of kind 102, 202 or 203 is enough, even beside others as in market 1000. Kinds
        // 101 and 201 don't count, and a market without groups is no bond market.
        int marketId;
        std::vector<int> kinds;
        bool bond;
    } cases[] = {
        { 1000, { 101, 102 }, true }, { 1001, { 202 }, true }, { 14000, { 203 }, true },
        { 1002, { 101, 201 }, false }, { 1003, {}, false },
    };
    {
        // The lock is held while the table is filled and given up before the calculator is asked,
        // so a look-up that takes the same lock can't wait on this thread.
        std::lock_guard guard(table.TableLock);
        for (const auto& c : cases) {
            MarketRecord record;
            record.Base.MarketID = c.marketId;
            table.AddMarket(std::move(record));
            for (const int kind : c.kinds) {
                // The record has been moved into the table, so the groups are set on the table's
                // own entry.
                MarketGroup group;
                group.Flag = kind;
                table.FindMarket(c.marketId)->SetGroup(kind, group);
            }
        }
    }
    for (const auto& c : cases) EXPECT_EQ(calculator.IsBondMarket(c.marketId), c.bond) << c.marketId;
    EXPECT_FALSE(calculator.IsBondMarket(4242));
    std::lock_guard guard(table.TableLock);
    // The table is a process-wide instance, and markets left in it would be seen by later tests.
    table.ClearMarkets();
}
