// The option measures answered through the service, over options the options data centre built.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "MeasuresStage.h"
#include "centres/CalculatorRegistry.h"
#include "options/OptionInfo.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace option_measures_test {

using namespace measurestest;

namespace {

constexpr double Near = 0.005;
constexpr double Sentinel = -777.0;

using RealRead = bool (Interface::OptionsDataSvcI::*)(const STKPTR&, double&);

// The figures computed from current prices.
const std::vector<RealRead> PricedFigures {
    &Interface::OptionsDataSvcI::GetIntrinsicValue,
    &Interface::OptionsDataSvcI::GetNonNegativeIntrinsicValue,
    &Interface::OptionsDataSvcI::GetTimeValue,
    &Interface::OptionsDataSvcI::GetLeverage,
    &Interface::OptionsDataSvcI::GetEffectiveLeverage,
    &Interface::OptionsDataSvcI::GetMoneynessPercent,
    &Interface::OptionsDataSvcI::GetPremiumPercent,
};

}  // namespace

TEST_F(MeasuresTest, CallAndPutFiguresFromSubjectAndOptionPrices)
{
    stage->prices->SetLast(etf50, 3.0);
    stage->prices->SetLast(call50, 0.6);
    stage->prices->SetLast(put50, 0.6);
    struct Case {
        const STKPTR* option;
        double intrinsic;
        double nonNegative;
        std::int32_t moneyness;
        double moneynessPercent;
        double timeValue;
        double premiumPercent;
    };
    const Case cases[] {
        { &call50, 0.5, 0.5, 1, -16.67, 0.1, 3.33 },
        { &put50, -0.5, 0.0, -1, 16.67, 0.6, 36.67 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option->VKCode);
        double value = Sentinel;
        ASSERT_TRUE(Service().GetIntrinsicValue(*c.option, value));
        EXPECT_NEAR(value, c.intrinsic, 1e-12);
        ASSERT_TRUE(Service().GetNonNegativeIntrinsicValue(*c.option, value));
        EXPECT_NEAR(value, c.nonNegative, 1e-12);
        std::int32_t moneyness = 99;
        ASSERT_TRUE(Service().GetMoneyness(*c.option, moneyness));
        EXPECT_EQ(moneyness, c.moneyness);
        ASSERT_TRUE(Service().GetMoneynessPercent(*c.option, value));
        EXPECT_NEAR(value, c.moneynessPercent, Near);
        ASSERT_TRUE(Service().GetTimeValue(*c.option, value));
        EXPECT_NEAR(value, c.timeValue, 1e-12);
        ASSERT_TRUE(Service().GetLeverage(*c.option, value));
        EXPECT_NEAR(value, 5.0, 1e-12);
        ASSERT_TRUE(Service().GetPremiumPercent(*c.option, value));
        EXPECT_NEAR(value, c.premiumPercent, Near);
    }
}

TEST_F(MeasuresTest, EffectiveLeverageIsLeverageTimesTheStoredDelta)
{
    stage->prices->SetLast(etf50, 3.0);
    stage->prices->SetLast(call50, 0.6);
    double value = Sentinel;
    // Before any refresh the stored delta reads 0.
    ASSERT_TRUE(Service().GetEffectiveLeverage(call50, value));
    EXPECT_EQ(value, 0.0);
    const double delta = 0.8;
    Service().SetOptionData(call50, &delta, OptionInfo::DeltaPos, sizeof(delta));
    ASSERT_TRUE(Service().GetEffectiveLeverage(call50, value));
    EXPECT_NEAR(value, 4.0, 1e-12);
    // Without an option price there is no leverage, so no effective leverage either.
    stage->prices->SetLast(call50, 0.0);
    value = Sentinel;
    EXPECT_FALSE(Service().GetEffectiveLeverage(call50, value));
    EXPECT_EQ(value, Sentinel);
}

TEST_F(MeasuresTest, DivisorScalesLeverageAndPremium)
{
    stage->prices->SetLast(etf50, 3.0);
    stage->prices->SetLast(call50, 0.6);
    const std::int32_t divisor = 10;
    Service().SetOptionData(call50, &divisor, OptionInfo::PriceDivisorPos, sizeof(divisor));
    double value = Sentinel;
    ASSERT_TRUE(Service().GetLeverage(call50, value));
    EXPECT_NEAR(value, 0.5, 1e-12);
    ASSERT_TRUE(Service().GetPremiumPercent(call50, value));
    // ((0.06 + 2.5) / 3 - 1) x 100
    EXPECT_NEAR(value, -14.67, Near);
}

TEST_F(MeasuresTest, MissingInputsFailTheFiguresAndLeaveTheOutput)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const STKPTR* option;
        std::vector<RealRead> failing;
    };
    const std::int32_t noSideValue = 0;
    const std::int32_t noDivisor = 0;
    const std::int32_t noStrike = 0;
    const Case cases[] {
        { "no subject price", [&] { stage->prices->SetLast(etf50, 0.0); }, &call50, PricedFigures },
        { "side cleared", [&] { Service().SetOptionData(call50, &noSideValue, OptionInfo::CallPutPos, 4); }, &call50,
          { &Interface::OptionsDataSvcI::GetIntrinsicValue, &Interface::OptionsDataSvcI::GetNonNegativeIntrinsicValue,
            &Interface::OptionsDataSvcI::GetTimeValue, &Interface::OptionsDataSvcI::GetMoneynessPercent,
            &Interface::OptionsDataSvcI::GetPremiumPercent } },
        { "no option price", [&] { stage->prices->SetLast(call50, 0.0); }, &call50,
          { &Interface::OptionsDataSvcI::GetTimeValue, &Interface::OptionsDataSvcI::GetLeverage,
            &Interface::OptionsDataSvcI::GetEffectiveLeverage, &Interface::OptionsDataSvcI::GetPremiumPercent } },
        { "divisor 0", [&] { Service().SetOptionData(call50, &noDivisor, OptionInfo::PriceDivisorPos, 4); }, &call50,
          { &Interface::OptionsDataSvcI::GetLeverage, &Interface::OptionsDataSvcI::GetEffectiveLeverage,
            &Interface::OptionsDataSvcI::GetPremiumPercent } },
        { "strike integer 0", [&] { Service().SetOptionData(call50, &noStrike, OptionInfo::StrikeValuePos, 4); },
          &call50,
          { &Interface::OptionsDataSvcI::GetMoneynessPercent, &Interface::OptionsDataSvcI::GetPremiumPercent } },
        { "no record", [] {}, &noSide, PricedFigures },
        { "subject is no option", [] {}, &etf50, PricedFigures },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->prices->SetLast(etf50, 3.0);
        stage->prices->SetLast(call50, 0.6);
        stage->Rebuild();
        c.arrange();
        for (std::size_t i = 0; i < c.failing.size(); ++i) {
            double value = Sentinel;
            EXPECT_FALSE((Service().*c.failing[i])(*c.option, value)) << "figure " << i;
            EXPECT_EQ(value, Sentinel) << "figure " << i;
        }
    }
}

TEST_F(MeasuresTest, NoSideFailsMoneynessToo)
{
    stage->prices->SetLast(etf50, 3.0);
    const std::int32_t noSideValue = 0;
    Service().SetOptionData(call50, &noSideValue, OptionInfo::CallPutPos, sizeof(noSideValue));
    std::int32_t moneyness = 99;
    EXPECT_FALSE(Service().GetMoneyness(call50, moneyness));
    EXPECT_EQ(moneyness, 99);
    EXPECT_EQ(Service().GetOptionShortName(call50), L"");
}

TEST_F(MeasuresTest, WithoutThePriceServiceNothingIsPriced)
{
    stage->prices->SetLast(etf50, 3.0);
    stage->prices->SetLast(call50, 0.6);
    stage->registry->UnregisterAPI(stage->prices);
    for (std::size_t i = 0; i < PricedFigures.size(); ++i) {
        double value = Sentinel;
        EXPECT_FALSE((Service().*PricedFigures[i])(call50, value)) << "figure " << i;
    }
    // Read-outs need no prices.
    double volatility = Sentinel;
    EXPECT_TRUE(Service().GetBaseVolatility(call50, volatility));
    EXPECT_DOUBLE_EQ(volatility, 0.25);
}

TEST_F(MeasuresTest, ReadOutsOfTheRecord)
{
    EXPECT_EQ(Service().GetCallPut(call50), -1);
    EXPECT_EQ(Service().GetCallPut(put50), 1);
    EXPECT_EQ(Service().GetStrikeValue(call50), 2500);
    EXPECT_DOUBLE_EQ(Service().GetStrikePrice(call50), 2.5);
    EXPECT_EQ(Service().GetSeriesKey(call50), L"510050-2403-C");
    EXPECT_EQ(Service().GetSeriesKey(indexCall), L"IO2403-C");

    VirDate date;
    ASSERT_TRUE(Service().GetExpiryDate(call50, date));
    EXPECT_EQ(date, VirDate(2024, 3, 27));
    ASSERT_TRUE(Service().GetExerciseStartDate(call50, date));
    EXPECT_EQ(date, VirDate(2024, 3, 27));
    ASSERT_TRUE(Service().GetExerciseEndDate(call50, date));
    EXPECT_EQ(date, VirDate(2024, 3, 27));
    ASSERT_TRUE(Service().GetExerciseStartDate(copperCall, date));
    EXPECT_EQ(date, VirDate());
    std::int32_t number = -9;
    ASSERT_TRUE(Service().GetExerciseStyle(copperCall, number));
    EXPECT_EQ(number, 1);
    ASSERT_TRUE(Service().GetPriceDivisor(call50, number));
    EXPECT_EQ(number, 1);

    // Measures read 0 until a refresh stores them.
    const std::vector<RealRead> measures {
        &Interface::OptionsDataSvcI::GetImpliedVolatility, &Interface::OptionsDataSvcI::GetPreCloseImpliedVolatility,
        &Interface::OptionsDataSvcI::GetDelta,             &Interface::OptionsDataSvcI::GetGamma,
        &Interface::OptionsDataSvcI::GetRho,               &Interface::OptionsDataSvcI::GetTheta,
        &Interface::OptionsDataSvcI::GetVega,
    };
    for (std::size_t i = 0; i < measures.size(); ++i) {
        double value = Sentinel;
        EXPECT_TRUE((Service().*measures[i])(call50, value)) << "measure " << i;
        EXPECT_EQ(value, 0.0) << "measure " << i;
    }
}

TEST_F(MeasuresTest, ReadOutsOfAMeasureWrittenAtItsPosition)
{
    struct Case {
        std::size_t position;
        RealRead read;
    };
    const Case cases[] {
        { OptionInfo::BaseVolatilityPos, &Interface::OptionsDataSvcI::GetBaseVolatility },
        { OptionInfo::ImpliedVolatilityPos, &Interface::OptionsDataSvcI::GetImpliedVolatility },
        { OptionInfo::PreCloseVolatilityPos, &Interface::OptionsDataSvcI::GetPreCloseImpliedVolatility },
        { OptionInfo::DeltaPos, &Interface::OptionsDataSvcI::GetDelta },
        { OptionInfo::GammaPos, &Interface::OptionsDataSvcI::GetGamma },
        { OptionInfo::RhoPos, &Interface::OptionsDataSvcI::GetRho },
        { OptionInfo::ThetaPos, &Interface::OptionsDataSvcI::GetTheta },
        { OptionInfo::VegaPos, &Interface::OptionsDataSvcI::GetVega },
    };
    double written = 0.125;
    for (const Case& c : cases) {
        written += 1;
        Service().SetOptionData(put50, &written, static_cast<std::int32_t>(c.position), sizeof(written));
        double value = Sentinel;
        ASSERT_TRUE((Service().*c.read)(put50, value)) << c.position;
        EXPECT_EQ(value, written) << c.position;
    }
}

TEST_F(MeasuresTest, ReadOutsWithoutARecordFailAndLeaveTheOutput)
{
    for (const STKPTR& key : { noSide, etf50, STKPTR(1100, L"absent"), STKPTR() }) {
        SCOPED_TRACE(key.VKCode);
        EXPECT_EQ(Service().GetCallPut(key), 0);
        EXPECT_EQ(Service().GetStrikeValue(key), 0);
        EXPECT_EQ(Service().GetStrikePrice(key), 0.0);
        EXPECT_EQ(Service().GetSeriesKey(key), L"");
        EXPECT_EQ(Service().GetOptionShortName(key), L"");
        EXPECT_EQ(Service().GetSubjectMarket(key), 0);
        VirDate date(2001, 2, 3);
        EXPECT_FALSE(Service().GetExpiryDate(key, date));
        EXPECT_FALSE(Service().GetExerciseEndDate(key, date));
        EXPECT_EQ(date, VirDate(2001, 2, 3));
        std::int32_t number = 42;
        EXPECT_FALSE(Service().GetExerciseStyle(key, number));
        EXPECT_FALSE(Service().GetPriceDivisor(key, number));
        EXPECT_EQ(number, 42);
        double value = Sentinel;
        EXPECT_FALSE(Service().GetDelta(key, value));
        EXPECT_FALSE(Service().GetBaseVolatility(key, value));
        EXPECT_EQ(value, Sentinel);
        EXPECT_FALSE(Service().IsExerciseDate(key, VirDate(2024, 3, 27)));
    }
    // The subject of the option without a record is still known.
    ASSERT_NE(Service().GetSubjectStock(noSide), nullptr);
    EXPECT_EQ(*Service().GetSubjectStock(noSide), etf50);
}

TEST_F(MeasuresTest, ShortNamesUseTheOptionInstrumentsPriceRate)
{
    EXPECT_EQ(Service().GetOptionShortName(indexCall), L"03C3800");
    EXPECT_EQ(Service().GetOptionShortName(call50), L"C2");
    EXPECT_EQ(Service().GetOptionShortName(put50), L"P2");
    EXPECT_EQ(Service().GetOptionShortName(copperCall), L"C70000");
}

TEST_F(MeasuresTest, ShortNameOfAnInstrumentWithoutPriceRateKeepsTheStrikeInteger)
{
    MarketTable& table = MarketTable::Instance();
    MarketRecord* market = table.FindMarket(2300);
    market->GetItem(market->FindItemIndex(indexCall.VKCode))->Data.PriceRate = 0;
    EXPECT_EQ(Service().GetOptionShortName(indexCall), L"03C38000");
}

TEST_F(MeasuresTest, SubjectMarketByTheOptionsGroupKind)
{
    EXPECT_EQ(Service().GetSubjectMarket(indexCall), 2300);
    EXPECT_EQ(Service().GetSubjectMarket(copperCall), 2000);
    EXPECT_EQ(Service().GetSubjectMarket(call50), 0);
    stage->registry->UnregisterAPI(stage->base);
    EXPECT_EQ(Service().GetSubjectMarket(indexCall), 0);
}

TEST_F(MeasuresTest, SeriesExpiryPrefersADateFromTheBaseData)
{
    VirDate date;
    // 10006000 comes first but its expiry was estimated; 10006001 has one from the base data.
    ASSERT_TRUE(Service().GetSeriesExpiryDate(L"50ETF", L"2403", date));
    EXPECT_EQ(date, VirDate(2024, 3, 27));

    const std::uint8_t estimated = 0;
    for (const STKPTR& option : { call50, put50 }) {
        Service().SetOptionData(option, &estimated, OptionInfo::ExpiryGivenPos, 1);
    }
    ASSERT_TRUE(Service().GetSeriesExpiryDate(L"50ETF", L"2403", date));
    EXPECT_EQ(date, VirDate(2024, 3, 26));

    date = VirDate(2001, 2, 3);
    EXPECT_FALSE(Service().GetSeriesExpiryDate(L"50ETF", L"2404", date));
    EXPECT_FALSE(Service().GetSeriesExpiryDate(L"absent", L"2403", date));
    EXPECT_EQ(date, VirDate(2001, 2, 3));
}

TEST_F(MeasuresTest, ExerciseDatesFollowTheStyleAndItsDates)
{
    // Style 0: only the start date's day.
    EXPECT_TRUE(Service().IsExerciseDate(call50, VirDate(2024, 3, 27, 10, 0, 0)));
    EXPECT_FALSE(Service().IsExerciseDate(call50, VirDate(2024, 3, 26)));
    // Style 1 from the build: no start date, so anything up to the end date.
    EXPECT_TRUE(Service().IsExerciseDate(copperCall, VirDate(2024, 1, 2)));
    EXPECT_TRUE(Service().IsExerciseDate(copperCall, VirDate(2024, 3, 27)));
    EXPECT_FALSE(Service().IsExerciseDate(copperCall, VirDate(2024, 3, 27, 0, 0, 1)));
    // Style 2 keeps its start when the dates are set.
    const std::int32_t style2 = 2;
    Service().SetOptionData(call50, &style2, OptionInfo::ExerciseStylePos, sizeof(style2));
    Service().SetExpiryDates(call50, VirDate(2024, 4, 24));
    EXPECT_TRUE(Service().IsExerciseDate(call50, VirDate(2024, 4, 1)));
    EXPECT_FALSE(Service().IsExerciseDate(call50, VirDate(2024, 3, 26)));
    // Any other style never.
    const std::int32_t style3 = 3;
    Service().SetOptionData(call50, &style3, OptionInfo::ExerciseStylePos, sizeof(style3));
    EXPECT_FALSE(Service().IsExerciseDate(call50, VirDate(2024, 3, 27)));
}

TEST_F(MeasuresTest, OptionMarketsAndMarketsWithSubjects)
{
    for (const int market : { 1100, 2010, 2300, 2310 }) EXPECT_TRUE(Service().IsOptionMarket(market)) << market;
    for (const int market : { 1000, 2000, 9999 }) EXPECT_FALSE(Service().IsOptionMarket(market)) << market;
    // Kind 150 makes an option market, though no record comes of it.
    EXPECT_TRUE(Service().GetGroupsOfKind(150).empty());

    auto* calculator = dynamic_cast<OptionsCalculator*>(CalculatorRegistry::Instance().Get(CalculatorRegistry::OptionsType));
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->HasSubjectsInMarket(1000));
    EXPECT_TRUE(calculator->HasSubjectsInMarket(2000));
    EXPECT_FALSE(calculator->HasSubjectsInMarket(1100));
    EXPECT_FALSE(calculator->HasSubjectsInMarket(2300));
}

}  // namespace option_measures_test
