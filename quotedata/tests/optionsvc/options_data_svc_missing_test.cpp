// Without its centres and calculators the service answers every operation with its "missing"
// value and leaves output arguments as they were.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "centres/CalculatorRegistry.h"
#include "centres/DataCenterRegistry.h"
#include "optionsvc/OptionsDataSvc.h"
#include "sdk/core/Handle.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace options_data_svc_missing_test {

using namespace Veko;
using Utility::VirDate;

namespace {

// These keys are well formed, with a market number and a code, so the "missing" answers come from
// the absent centres and calculators and not from an empty key.
const STKPTR Option { 1000, L"10000001" };
const STKPTR Bond { 1000, L"019503" };
const STKPTR Futures { 2000, L"TF1603" };
// The three sentinels are values no reader should produce here. An output that still holds its
// sentinel after a failed call was not written, not even with a zero. 7.5 is exact in binary, so a
// plain equality check on the double is sound.
const VirDate Sentinel { 2001, 2, 3 };
constexpr std::int32_t SentinelInt = 77;
constexpr double SentinelReal = 7.5;

// The registries are the real classes and it is their factories that come back empty-handed, so
// the tests run the service's own code for an absent target. GoogleTest builds a new fixture for
// each test, so nothing one test does to the service reaches the next.
class MissingTargetsTest : public ::testing::Test {
protected:
    // The factory ignores the number it is asked for and returns an empty handle, so no centre can
    // be had under any id.
    DataCenterRegistry centres { [](int) { return DataCenterRegistry::CentreHandle(); } };
    CalculatorRegistry calculators { [](int) { return std::unique_ptr<CommonCalculator>(); } };
    // Declared last on purpose: members are initialised in declaration order, so both registries
    // exist when the service is constructed from them, and its handle is released before they are
    // destroyed.
    Utility::Handle<OptionsDataSvc> service { new OptionsDataSvc(centres, calculators) };
};

}  // namespace

TEST_F(MissingTargetsTest, ServiceIsNamedForLookUp)
{
    EXPECT_EQ(service->GetName(), L"Veko.Platform.Service.OptionsDataSvc");
    EXPECT_EQ(service->GetVersion(), 1);
}

TEST_F(MissingTargetsTest, ListsAreEmpty)
{
    using Lists = std::vector<std::function<std::size_t()>>;
    // Wrapping each call in a lambda that returns a size lets calls with different element types
    // share one table. The lambdas capture the fixture by reference and run within this test.
    const Lists lists {
        [&] { return service->GetGroupsOfKind(111).size(); },
        [&] { return service->GetAllGroups().size(); },
        [&] { return service->GetGroupsOfKinds({ 110, 111, 112 }).size(); },
        [&] { return service->GetGroupMonths(L"IO").size(); },
        [&] { return service->GetSeriesOptionsOf(L"IO", L"IO2403").size(); },
        [&] { return service->GetSeriesOptions(L"IO|IO2403").size(); },
        [&] { return service->GetSubjects().size(); },
        [&] { return service->GetOptionsOfSubject(Option).size(); },
        [&] { return service->GetBondFuturesList().size(); },
        [&] { return service->GetDeliverableBonds(Futures).size(); },
        [&] { return service->GetAllDeliverableBonds().size(); },
        [&] { return service->GetBondFutures(Bond).size(); },
    };
    // The index in the message is the position in the table, counted from 0: "list 0" is
    // GetGroupsOfKind and "list 11" is GetBondFutures.
    for (std::size_t i = 0; i < lists.size(); ++i) EXPECT_EQ(lists[i](), 0u) << "list " << i;
}

TEST_F(MissingTargetsTest, KeysAndRecordsAreNull)
{
    EXPECT_EQ(service->GetSubjectStock(Option), nullptr);
    EXPECT_EQ(service->FindSeriesSubjectOf(L"IO", L"IO2403"), nullptr);
    EXPECT_EQ(service->FindSeriesSubject(L"IO|IO2403"), nullptr);
    EXPECT_EQ(service->FindBondFutures(L"TF", L"03"), nullptr);
    EXPECT_EQ(service->GetBondRecord(Bond), nullptr);
}

TEST_F(MissingTargetsTest, TextsNumbersAndTestsAreEmptyZeroOrFalse)
{
    EXPECT_EQ(service->GetSeriesKeyOfOption(Option), L"");
    EXPECT_EQ(service->GetOptionShortName(Option), L"");
    EXPECT_EQ(service->GetSeriesKey(Option), L"");
    EXPECT_FALSE(service->IsOption(Option));
    EXPECT_FALSE(service->IsOptionSubject(Option));
    // 1000 is the market of the Option key above, yet the answer is false: without a centre the
    // number alone does not make it an option market.
    EXPECT_FALSE(service->IsOptionMarket(1000));
    EXPECT_FALSE(service->IsExerciseDate(Option, Sentinel));
    EXPECT_FALSE(service->HasBondRecord(Bond));
    EXPECT_FALSE(service->HasDeliverableBonds(Futures));
    EXPECT_FALSE(service->IsBondMarket(1000));
    EXPECT_EQ(service->GetCallPut(Option), 0);
    EXPECT_EQ(service->GetStrikeValue(Option), 0);
    EXPECT_EQ(service->GetStrikePrice(Option), 0.0);
    // The key carries market 1000, but the subject's market is a different question and stays 0
    // rather than falling back to the key's own market.
    EXPECT_EQ(service->GetSubjectMarket(Option), 0);
    EXPECT_EQ(service->GetConversionFactor(Bond, Futures), 0.0);
    // From 31 January to 1 March 2016, a leap year, is really 30 days, so 0 can be told apart from
    // a calculated result.
    EXPECT_EQ(service->DaysBetweenDates(VirDate(2016, 1, 31), VirDate(2016, 3, 1)), 0);
    EXPECT_EQ(service->CalcNotionalYield(Futures, 100.0), 0.0);
    EXPECT_EQ(service->CalcNotionalYield2(Futures, 100.0), 0.0);
    EXPECT_EQ(service->CalcNotionalPrice(100.0, 3.0, 0.03), 0.0);
    EXPECT_EQ(service->CalcPriceAtYield(100.0, 3.0, 0.03, 100, 1, 5), 0.0);
    EXPECT_EQ(service->CalcNetBasis(Bond, Futures, 1000, 1000), 0.0);
    EXPECT_EQ(service->CalcImpliedRepo(Bond, Futures, 1000, 1000), 0.0);
}

TEST_F(MissingTargetsTest, RateFallsBackToThreeAndAHalfPercent)
{
    // This is the one numeric read checked here whose fallback is not zero. 3.5 is exact in
    // binary, so no tolerance is needed.
    EXPECT_EQ(service->GetOptionRiskFreeRate(), 3.5);
}

TEST_F(MissingTargetsTest, OutputTakingOperationsFailAndLeaveTheirOutput)
{
    using IntRead = bool (Interface::OptionsDataSvcI::*)(const STKPTR&, std::int32_t&);
    // The braced list deduces one element type, so the three members must share exactly the
    // IntRead signature; a reader with another output type needs its own loop.
    for (const IntRead read : { &Interface::OptionsDataSvcI::GetExerciseStyle,
                                &Interface::OptionsDataSvcI::GetPriceDivisor,
                                &Interface::OptionsDataSvcI::GetMoneyness }) {
        // The output is set afresh in each round, so a stray write by one reader cannot affect the
        // check of the next.
        std::int32_t out = SentinelInt;
        // The parentheses are required because a call binds tighter than ->*, and get() supplies
        // the raw pointer that the operator works on.
        EXPECT_FALSE((service.get()->*read)(Option, out));
        EXPECT_EQ(out, SentinelInt);
    }
    using DateRead = bool (Interface::OptionsDataSvcI::*)(const STKPTR&, VirDate&);
    for (const DateRead read : { &Interface::OptionsDataSvcI::GetExpiryDate,
                                 &Interface::OptionsDataSvcI::GetExerciseStartDate,
                                 &Interface::OptionsDataSvcI::GetExerciseEndDate }) {
        VirDate out = Sentinel;
        EXPECT_FALSE((service.get()->*read)(Option, out));
        EXPECT_EQ(out, Sentinel);
    }
    using RealRead = bool (Interface::OptionsDataSvcI::*)(const STKPTR&, double&);
    // A vector rather than a braced loop, since the index is wanted in the messages: "read 0" is
    // GetIntrinsicValue and "read 14" is GetVega.
    const std::vector<RealRead> realReads {
        &Interface::OptionsDataSvcI::GetIntrinsicValue,
        &Interface::OptionsDataSvcI::GetNonNegativeIntrinsicValue,
        &Interface::OptionsDataSvcI::GetTimeValue,
        &Interface::OptionsDataSvcI::GetLeverage,
        &Interface::OptionsDataSvcI::GetMoneynessPercent,
        &Interface::OptionsDataSvcI::GetPremiumPercent,
        &Interface::OptionsDataSvcI::GetBaseVolatility,
        &Interface::OptionsDataSvcI::GetImpliedVolatility,
        &Interface::OptionsDataSvcI::GetPreCloseImpliedVolatility,
        &Interface::OptionsDataSvcI::GetDelta,
        &Interface::OptionsDataSvcI::GetEffectiveLeverage,
        &Interface::OptionsDataSvcI::GetGamma,
        &Interface::OptionsDataSvcI::GetRho,
        &Interface::OptionsDataSvcI::GetTheta,
        &Interface::OptionsDataSvcI::GetVega,
    };
    for (std::size_t i = 0; i < realReads.size(); ++i) {
        double out = SentinelReal;
        EXPECT_FALSE((service.get()->*realReads[i])(Option, out)) << "read " << i;
        EXPECT_EQ(out, SentinelReal) << "read " << i;
    }
    // The series expiry is looked up by two texts instead of a stock key, so it does not fit the
    // DateRead table and is checked separately.
    VirDate expiry = Sentinel;
    EXPECT_FALSE(service->GetSeriesExpiryDate(L"IO", L"IO2403", expiry));
    EXPECT_EQ(expiry, Sentinel);
}

TEST_F(MissingTargetsTest, WritesAndRebuildsChangeNothingAndRaiseNothing)
{
    const char bytes[4] {};
    service->SetOptionData(Option, bytes, 24, 2);
    service->SetExpiryDates(Option, Sentinel);
    service->SetBondRecordBytes(Bond, bytes, 64, 4);
    service->BuildDeliverableBondBlocks();
    service->ResetDataCenters();
    // Recreating goes back to a factory that still returns nothing, so ids 1 and 2 both stay
    // without a centre afterwards.
    service->RecreateDataCenter(1);
    service->RecreateDataCenter(2);
    // The calls above are made for their effects, so the proof is indirect: an exception would
    // have failed the test before this point, and the reads show that no option or bond record
    // came into being.
    EXPECT_FALSE(service->IsOption(Option));
    EXPECT_FALSE(service->HasBondRecord(Bond));
}

TEST_F(MissingTargetsTest, StockMapOfAMissingSeriesAppendsNothing)
{
    // One row with a known key is put in first, so that clearing, overwriting and appending would
    // each show up.
    std::vector<OptionTQuoteRow> rows(1);
    rows[0].Key = 5;
    service->BuildOptionStockMap(L"IO", L"IO2403", &rows);
    // ASSERT rather than EXPECT, because the next line indexes the first row and must not run on
    // an empty vector.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Key, 5);
    // A null row list has to be tolerated as well; there is nothing to compare, and returning
    // normally is the check.
    service->BuildOptionStockMap(L"IO", L"IO2403", nullptr);
}

}  // namespace options_data_svc_missing_test
