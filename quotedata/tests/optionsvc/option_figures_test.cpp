#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "options/OptionKinds.h"
#include "optionsvc/OptionFigures.h"

using namespace Veko;
using namespace Veko::OptionFigures;
using Utility::VirDate;

namespace {

constexpr double Near = 0.005;

}  // namespace

TEST(OptionFiguresTest, CallAndPutAgainstOneSubjectPrice)
{
    struct Case {
        std::int32_t callPut;
        double intrinsic;
        std::int32_t moneyness;
        double moneynessPercent;
        double timeValue;
        double premiumPercent;
    };
    // S = 3, K = 2.5, P = 0.6, divisor 1.
    const Case cases[] {
        { Call, 0.5, 1, -16.67, 0.1, 3.33 },
        { Put, -0.5, -1, 16.67, 0.6, 36.67 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callPut);
        EXPECT_DOUBLE_EQ(IntrinsicValue(3.0, 2.5, c.callPut).value(), c.intrinsic);
        EXPECT_EQ(Moneyness(3.0, 2.5, c.callPut).value(), c.moneyness);
        EXPECT_NEAR(MoneynessPercent(3.0, 2.5, c.callPut).value(), c.moneynessPercent, Near);
        EXPECT_NEAR(TimeValue(3.0, 2.5, c.callPut, 0.6).value(), c.timeValue, 1e-12);
        EXPECT_NEAR(PremiumPercent(3.0, 2.5, c.callPut, 1, 0.6).value(), c.premiumPercent, Near);
    }
    EXPECT_DOUBLE_EQ(Leverage(3.0, 1, 0.6).value(), 5.0);
}

TEST(OptionFiguresTest, AtTheStrikeMoneynessIsZeroAndDivisorScalesThePremium)
{
    EXPECT_EQ(Moneyness(2.5, 2.5, Call).value(), 0);
    EXPECT_EQ(Moneyness(2.5, 2.5, Put).value(), 0);
    // Contract unit 10000: the quoted price per unit is P / divisor.
    EXPECT_NEAR(Leverage(3.0, 10000, 0.00006).value(), 5.0, 1e-9);
    EXPECT_NEAR(PremiumPercent(3.0, 2.5, Call, 10, 6.0).value(), 3.33, Near);
    EXPECT_NEAR(PremiumPercent(3.0, 2.5, Put, 10, 6.0).value(), 36.67, Near);
}

TEST(OptionFiguresTest, TimeValueNeverGoesNegative)
{
    // Priced below its intrinsic value.
    EXPECT_EQ(TimeValue(3.0, 2.5, Call, 0.4).value(), 0.0);
    // Out of the money: all of the price is time value.
    EXPECT_DOUBLE_EQ(TimeValue(2.0, 2.5, Call, 0.3).value(), 0.3);
}

TEST(OptionFiguresTest, MissingSidePriceOrDivisorFailsEveryFigure)
{
    struct Case {
        const char* name;
        double subject;
        std::int32_t callPut;
        std::int32_t divisor;
        double option;
    };
    const Case cases[] {
        { "no side", 3.0, 0, 1, 0.6 },
        { "side out of range", 3.0, 2, 1, 0.6 },
        { "subject price 0", 0.0, Call, 1, 0.6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IntrinsicValue(c.subject, 2.5, c.callPut));
        EXPECT_FALSE(Moneyness(c.subject, 2.5, c.callPut));
        EXPECT_FALSE(TimeValue(c.subject, 2.5, c.callPut, c.option));
        EXPECT_FALSE(MoneynessPercent(c.subject, 2.5, c.callPut));
        EXPECT_FALSE(PremiumPercent(c.subject, 2.5, c.callPut, c.divisor, c.option));
    }
    EXPECT_FALSE(TimeValue(3.0, 2.5, Call, 0.0));
    EXPECT_FALSE(PremiumPercent(3.0, 2.5, Call, 1, 0.0));
    EXPECT_FALSE(PremiumPercent(3.0, 2.5, Call, 0, 0.6));
    EXPECT_FALSE(Leverage(3.0, 0, 0.6));
    EXPECT_FALSE(Leverage(3.0, 1, 0.0));
    EXPECT_FALSE(Leverage(0.0, 1, 0.6));
}

TEST(OptionFiguresTest, NegativePricesEnterTheFormulasUnchanged)
{
    EXPECT_DOUBLE_EQ(IntrinsicValue(-1.0, 2.5, Call).value(), -3.5);
    EXPECT_DOUBLE_EQ(Leverage(3.0, 1, -0.5).value(), -6.0);
}

TEST(OptionFiguresTest, ShortNames)
{
    struct Case {
        std::int32_t kind;
        const wchar_t* underlying;
        std::int32_t strike;
        std::int32_t rate;
        std::int32_t callPut;
        const wchar_t* name;
    };
    const Case cases[] {
        { 112, L"IO2403", 38000, 10, Call, L"03C3800" },
        { 112, L"IO2403", 38000, 10, Put, L"03P3800" },
        { 111, L"510050", 25000, 10000, Call, L"C2" },
        { 110, L"m2405", 3100, 1, Put, L"P3100" },
        { 152, L"HO2409", 24500, 10, Call, L"C2450" },
        // A rate of 0 is never divided by: the strike integer stands.
        { 112, L"IO2403", 38000, 0, Call, L"03C38000" },
        { 111, L"510050", 2500, 0, Put, L"P2500" },
        { 112, L"X", 500, 1, Call, L"XC500" },
        { 112, L"", 500, 1, Put, L"P500" },
        { 112, L"IO2403", 38000, 10, 0, L"" },
        { 111, L"510050", INT_MIN, -1, Call, L"C2147483648" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortName(c.kind, c.underlying, c.strike, c.rate, c.callPut), c.name)
            << c.kind << " " << c.strike << "/" << c.rate;
    }
}

TEST(OptionFiguresTest, ExerciseDatesByStyle)
{
    const VirDate start(2024, 3, 22);
    const VirDate end(2024, 3, 28, 15, 0, 0);
    struct Case {
        std::int32_t style;
        VirDate date;
        bool exercisable;
    };
    const Case cases[] {
        { 0, VirDate(2024, 3, 22, 14, 30, 0), true },
        { 0, VirDate(2024, 3, 23), false },
        { 0, VirDate(2024, 4, 22), false },
        { 1, VirDate(2024, 3, 21, 23, 59, 59), false },
        { 1, start, true },
        { 1, VirDate(2024, 3, 25), true },
        { 2, end, true },
        { 2, VirDate(2024, 3, 28, 15, 0, 1), false },
        { 3, VirDate(2024, 3, 25), false },
        { -1, start, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsExerciseDate(c.style, start, end, c.date), c.exercisable)
            << c.style << " " << c.date.Year << "-" << c.date.Month << "-" << c.date.Day << " " << c.date.Hour;
    }
}

TEST(OptionFiguresTest, OptionMarketKinds)
{
    for (const int kind : { 110, 111, 112, 150, 151, 152 }) EXPECT_TRUE(OptionKinds::IsOptionMarketKind(kind)) << kind;
    for (const int kind : { 0, 10, 100, 102, 109, 113, 149, 153 }) {
        EXPECT_FALSE(OptionKinds::IsOptionMarketKind(kind)) << kind;
    }
}
