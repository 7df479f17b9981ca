// The implied volatilities and measures the options data centre stores on quote pushes, and
// the writes into its records.
#include <gtest/gtest.h>

#include <cstring>

#include "CentreFixture.h"
#include "sdk/quote/OptionFormulas.h"

using namespace optest;

namespace {

constexpr double Rate = OptionsDataCenter::InitialRiskFreeRate / 100;
// 2024-03-01 to 2024-03-27, plus one day.
constexpr double Years = 27.0 / 365;

struct Pricing {
    bool isPut;
    int model;
    double strike;
};

}  // namespace

TEST_F(OptionsCentreTest, OptionQuoteStoresItsImpliedVolatilityAndMeasuresOnce)
{
    struct Case {
        const STKPTR* option;
        const STKPTR* subject;
        double subjectPrice;
        Pricing pricing;
    };
    const Case cases[] = {
        { &call50, &etf50, 2.6, { false, 0, 2.5 } },
        { &put50, &etf50, 2.6, { true, 0, 2.5 } },
        { &copperCall, &copper, 71000, { false, 1, 70000 } },
        { &copperPut, &copper, 71000, { true, 1, 70000 } },
        { &indexCall, &index300, 3700, { false, 1, 3800 } },
    };
    OptionsDataCenter& centre = Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option->VKCode);
        const Pricing& p = c.pricing;
        const double S = c.subjectPrice;
        // Priced at 30 %: the search must find 30 % again with the record's model, strike,
        // rate and time.
        const double price = OptionTheoreticalPrice(p.isPut, p.model, S, p.strike, 0.30, Rate, Years);
        stage.prices->SetLast(*c.subject, S);
        stage.prices->SetLast(*c.option, price);
        centre.RefreshOptionAnalytics(*c.option);

        OptionInfo info = centre.GetOptionInfo(*c.option);
        EXPECT_NEAR(info.ImpliedVolatility(), 0.30, 5e-4);
        EXPECT_TRUE(info.MeasuresComputed());
        // The measures use the base volatility, not the implied one.
        EXPECT_DOUBLE_EQ(info.Delta(), CalcDelta(p.isPut, p.model, S, p.strike, 0.25, Rate, Years));
        EXPECT_DOUBLE_EQ(info.Gamma(), CalcGamma(p.model, S, p.strike, 0.25, Rate, Years));
        EXPECT_DOUBLE_EQ(info.Vega(), CalcVega(p.model, S, p.strike, 0.25, Rate, Years));
        EXPECT_DOUBLE_EQ(info.Theta(), CalcTheta(p.isPut, p.model, S, p.strike, 0.25, Rate, Years));
        EXPECT_DOUBLE_EQ(info.Rho(), CalcRho(p.isPut, p.model, S, p.strike, 0.25, Rate, Years));
        EXPECT_EQ(info.PreCloseVolatility(), 0.0);

        // A later quote of the option moves the implied volatility and keeps the measures.
        const double delta = info.Delta();
        stage.prices->SetLast(*c.subject, S * 1.02);
        stage.prices->SetLast(*c.option, OptionTheoreticalPrice(p.isPut, p.model, S * 1.02, p.strike, 0.40, Rate, Years));
        centre.RefreshOptionAnalytics(*c.option);
        info = centre.GetOptionInfo(*c.option);
        EXPECT_NEAR(info.ImpliedVolatility(), 0.40, 5e-4);
        EXPECT_DOUBLE_EQ(info.Delta(), delta);
    }
}

TEST_F(OptionsCentreTest, SubjectQuoteRecomputesTheGivenOptionsOfThatSubject)
{
    OptionsDataCenter& centre = Build();
    stage.prices->SetLast(etf50, 2.6);
    stage.prices->SetLast(call50, 0.15);
    stage.prices->SetLast(put50, 0.05);
    stage.prices->SetLast(copper, 71000);
    stage.prices->SetLast(copperCall, 2000);
    centre.RefreshOptionAnalytics(call50);
    const double firstDelta = centre.GetOptionInfo(call50).Delta();

    stage.prices->SetLast(etf50, 2.8);
    // The copper option belongs to another subject and the absent key to none.
    centre.RefreshSubjectOptions(etf50, { call50, copperCall, STKPTR(1100, L"absent") });
    const OptionInfo call = centre.GetOptionInfo(call50);
    EXPECT_DOUBLE_EQ(call.Delta(), CalcDelta(false, 0, 2.8, 2.5, 0.25, Rate, Years));
    EXPECT_NE(call.Delta(), firstDelta);
    EXPECT_DOUBLE_EQ(call.ImpliedVolatility(), CalcImpliedVolatility(false, 0, 2.8, 2.5, 0.25, Rate, Years, 0.15));
    EXPECT_FALSE(centre.GetOptionInfo(put50).MeasuresComputed()) << "not among the options passed";
    EXPECT_FALSE(centre.GetOptionInfo(copperCall).MeasuresComputed());

    // Every subject push recomputes the measures.
    stage.prices->SetLast(etf50, 2.4);
    centre.RefreshSubjectOptions(etf50, centre.CopyOptionsOfSubject(etf50));
    EXPECT_DOUBLE_EQ(centre.GetOptionInfo(call50).Delta(), CalcDelta(false, 0, 2.4, 2.5, 0.25, Rate, Years));
    EXPECT_TRUE(centre.GetOptionInfo(put50).MeasuresComputed());

    // A key that is not a subject changes nothing.
    stage.prices->SetLast(etf50, 3.0);
    centre.RefreshSubjectOptions(call50, { call50 });
    EXPECT_DOUBLE_EQ(centre.GetOptionInfo(call50).Delta(), CalcDelta(false, 0, 2.4, 2.5, 0.25, Rate, Years));
}

TEST_F(OptionsCentreTest, PreviousCloseVolatilityNeedsBothPreviousCloses)
{
    OptionsDataCenter& centre = Build();
    const double price = OptionTheoreticalPrice(true, 1, 69000, 70000, 0.2, Rate, Years);
    stage.prices->SetPreClose(copperPut, price);
    centre.RefreshPreCloseVolatility(copperPut);
    EXPECT_EQ(centre.GetOptionInfo(copperPut).PreCloseVolatility(), 0.0) << "the subject has no previous close";

    stage.prices->SetPreClose(copper, 69000);
    centre.RefreshPreCloseVolatility(copperPut);
    const OptionInfo info = centre.GetOptionInfo(copperPut);
    EXPECT_NEAR(info.PreCloseVolatility(), 0.2, 5e-4);
    EXPECT_EQ(info.ImpliedVolatility(), 0.0);
    EXPECT_FALSE(info.MeasuresComputed());
}

TEST_F(OptionsCentreTest, RefreshesStoreNothingWithoutTheirInputs)
{
    const STKPTR flat = Option(2010, L"cu2405C1", L"", L"", Entry(L"cu2405.SHFE", 0, 70000, 20240327, 0.0));
    const STKPTR free = Option(2010, L"cu2405C2", L"", L"", Entry(L"cu2405.SHFE", 0, 0));
    OptionsDataCenter& centre = Build();
    const auto refreshAll = [&](const STKPTR& option) {
        centre.RefreshOptionAnalytics(option);
        centre.RefreshSubjectOptions(copper, { option });
        centre.RefreshPreCloseVolatility(option);
    };
    const auto untouched = [&](const STKPTR& option) {
        const OptionInfo info = centre.GetOptionInfo(option);
        return info.ImpliedVolatility() == 0 && info.PreCloseVolatility() == 0 && !info.MeasuresComputed() &&
               info.Delta() == 0;
    };
    const auto price = [&](double subject, double option) {
        for (const STKPTR& key : { copperCall, flat, free }) {
            stage.prices->SetLast(key, option);
            stage.prices->SetPreClose(key, option);
        }
        stage.prices->SetLast(copper, subject);
        stage.prices->SetPreClose(copper, subject);
    };

    price(71000, 2000);
    refreshAll(flat);
    EXPECT_TRUE(untouched(flat)) << "base volatility 0";
    refreshAll(free);
    EXPECT_TRUE(untouched(free)) << "strike 0";

    price(0, 2000);
    refreshAll(copperCall);
    EXPECT_TRUE(untouched(copperCall)) << "no subject price";
    price(71000, 0);
    refreshAll(copperCall);
    EXPECT_TRUE(untouched(copperCall)) << "no option price";
    price(71000, -5);
    refreshAll(copperCall);
    EXPECT_TRUE(untouched(copperCall)) << "negative option price";

    price(71000, 2000);
    for (const auto& service : { Handle<Interface::ServiceInterfaceI>(stage.prices.get()),
                                 Handle<Interface::ServiceInterfaceI>(stage.calendar.get()),
                                 Handle<Interface::ServiceInterfaceI>(stage.base.get()) }) {
        SCOPED_TRACE(service->GetName());
        stage.registry->UnregisterAPI(service);
        refreshAll(copperCall);
        EXPECT_TRUE(untouched(copperCall));
        stage.registry->RegisterAPI(service);
    }

    // With every input present the same option is valued.
    refreshAll(copperCall);
    EXPECT_FALSE(untouched(copperCall));
}

TEST_F(OptionsCentreTest, RefreshesNeedTheCalculatorAndARecord)
{
    stage.prices->SetLast(etf50, 2.6);
    stage.prices->SetLast(call50, 0.15);
    const OptionsCalculator* calculator = &stage.Calculator();
    OptionsDataCenter centre(stage.table, stage.extData, [&] { return calculator; });
    centre.BuildOptionTables();
    ASSERT_TRUE(centre.IsOption(call50));
    calculator = nullptr;
    centre.RefreshOptionAnalytics(call50);
    EXPECT_FALSE(centre.GetOptionInfo(call50).MeasuresComputed());

    calculator = &stage.Calculator();
    centre.RefreshOptionAnalytics(STKPTR(1100, L"absent"));
    centre.RefreshOptionAnalytics(etf50);
    EXPECT_FALSE(centre.IsOption(etf50));
    centre.RefreshOptionAnalytics(call50);
    EXPECT_TRUE(centre.GetOptionInfo(call50).MeasuresComputed());
}

TEST_F(OptionsCentreTest, ExpiredOptionIsValuedWithNoTimeLeft)
{
    stage.calendar->SetMarketDate(VirDate(2024, 4, 2));
    OptionsDataCenter& centre = Build();
    stage.prices->SetLast(etf50, 2.6);
    stage.prices->SetLast(call50, 0.1);
    centre.RefreshOptionAnalytics(call50);
    const OptionInfo info = centre.GetOptionInfo(call50);
    ASSERT_TRUE(info.MeasuresComputed());
    EXPECT_EQ(info.Delta(), 1.0);
    EXPECT_EQ(info.Gamma(), 0.0);
    EXPECT_EQ(info.Vega(), 0.0);
    EXPECT_EQ(info.Theta(), 0.0);
    EXPECT_EQ(info.Rho(), 0.0);
}

TEST_F(OptionsCentreTest, RecordWritesStayInsideTheNumbers)
{
    OptionsDataCenter& centre = Build();
    const std::int32_t put = 1;
    struct Case {
        std::int32_t position;
        std::int32_t length;
        bool taken;
    };
    const Case cases[] = {
        { 24, 2, true },  { 24, 4, true },   { 26, 2, true },   { 124, 4, true },  { 300, 8, true },
        { 304, 4, true }, { 308, 0, true },  { 0, 4, false },   { 22, 4, false },  { 26, 4, false },
        { 28, 4, false }, { 100, 4, false }, { 120, 8, false }, { 305, 4, false }, { 308, 1, false },
        { -4, 4, false }, { 124, -1, false }, { 2147483647, 4, false },
    };
    std::uint8_t bytes[8];
    std::memcpy(bytes, &put, sizeof(put));
    std::memcpy(bytes + 4, &put, sizeof(put));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position << "+" << c.length);
        const OptionInfo before = centre.GetOptionInfo(call50);
        EXPECT_EQ(centre.SetOptionData(call50, bytes, c.position, c.length), c.taken);
        const OptionInfo after = centre.GetOptionInfo(call50);
        EXPECT_EQ(after.UnderlyingCode, before.UnderlyingCode);
        EXPECT_EQ(after.GroupName, before.GroupName);
        EXPECT_EQ(after.SeriesText, before.SeriesText);
        if (!c.taken) {
            EXPECT_EQ(after.Image(), before.Image());
        }
    }

    // Numbers land where the windows read them.
    ASSERT_TRUE(centre.SetOptionData(call50, &put, OptionInfo::CallPutPos, 4));
    EXPECT_EQ(centre.GetOptionInfo(call50).CallPut(), 1);
    const double volatility = 0.42;
    ASSERT_TRUE(centre.SetOptionData(call50, &volatility, OptionInfo::BaseVolatilityPos, 8));
    EXPECT_EQ(centre.GetOptionInfo(call50).BaseVolatility(), 0.42);
    const std::int16_t market = 1001;
    ASSERT_TRUE(centre.SetOptionData(call50, &market, OptionInfo::SubjectMarketPos, 2));
    EXPECT_EQ(centre.GetOptionInfo(call50).SubjectMarket(), 1001);

    EXPECT_FALSE(centre.SetOptionData(etf50, &put, OptionInfo::CallPutPos, 4)) << "no record";
    EXPECT_FALSE(centre.SetOptionData(call50, nullptr, OptionInfo::CallPutPos, 4));
}

TEST_F(OptionsCentreTest, ExpiryDatesFollowTheExerciseStyle)
{
    OptionsDataCenter& centre = Build();
    const VirDate old(2024, 3, 27);
    const VirDate date(2024, 6, 26);
    struct Case {
        std::int32_t style;
        VirDate expiry;
        VirDate start;
        VirDate end;
    };
    const Case cases[] = {
        { 0, date, date, date },
        { 1, date, VirDate(), date },
        { 2, date, old, date },
        { 3, old, old, old },
        { -1, old, old, old },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ASSERT_TRUE(centre.SetOptionData(call50, &c.style, OptionInfo::ExerciseStylePos, 4));
        // The start date is set by hand so that style 2 shows it is kept.
        const std::int32_t oldDate[7] = { 2024, 3, 27, 0, 0, 0, 0 };
        centre.SetOptionData(call50, oldDate, OptionInfo::ExpiryDatePos, 28);
        centre.SetOptionData(call50, oldDate, OptionInfo::ExerciseStartPos, 28);
        centre.SetOptionData(call50, oldDate, OptionInfo::ExerciseEndPos, 28);
        centre.SetExpiryDates(call50, date);
        const OptionInfo info = centre.GetOptionInfo(call50);
        EXPECT_EQ(info.ExpiryDate(), c.expiry);
        EXPECT_EQ(info.ExerciseStartDate(), c.start);
        EXPECT_EQ(info.ExerciseEndDate(), c.end);
    }
    centre.SetExpiryDates(etf50, date);
    EXPECT_FALSE(centre.IsOption(etf50));
}

TEST(OptionInfoTest, DefaultRecordAndItsByteImage)
{
    OptionInfo info;
    EXPECT_EQ(info.Image().size(), 308u);
    EXPECT_EQ(info.SubjectMarket(), -1);
    EXPECT_EQ(info.ExerciseStyle(), -1);
    EXPECT_EQ(info.Image()[OptionInfo::SubjectMarketPos], 0xFF);
    EXPECT_EQ(info.Image()[OptionInfo::SubjectMarketPos + 1], 0xFF);
    EXPECT_EQ(info.Image()[OptionInfo::SubjectMarketPos + 2], 0);

    info.SetStrikeValue(0x01020304);
    info.SetExpiryDate(VirDate(2024, 3, 27));
    info.SetDelta(0.5);
    info.SetMeasuresComputed(true);
    const auto& image = info.Image();
    EXPECT_EQ(image[OptionInfo::StrikeValuePos], 0x04);
    EXPECT_EQ(image[OptionInfo::StrikeValuePos + 3], 0x01);
    std::int32_t fields[7];
    std::memcpy(fields, image.data() + OptionInfo::ExpiryDatePos, sizeof(fields));
    EXPECT_EQ(fields[0], 2024);
    EXPECT_EQ(fields[1], 3);
    EXPECT_EQ(fields[2], 27);
    double delta = 0;
    std::memcpy(&delta, image.data() + OptionInfo::DeltaPos, sizeof(delta));
    EXPECT_EQ(delta, 0.5);
    EXPECT_EQ(image[OptionInfo::MeasuresComputedPos], 1);
    // The text slots of the image stay zero whatever the texts hold.
    info.UnderlyingCode = L"510050";
    for (std::size_t at = OptionInfo::UnderlyingCodePos; at < OptionInfo::CallPutPos; ++at) EXPECT_EQ(image[at], 0);
}
