// The option contract record: its initial state, the copy of every field (the texts, the
// 16-bit market and the 8-bit flags at their widths) that later changes of the source do not
// reach, and a fresh T-quote row.
#include <gtest/gtest.h>

#include "boards/OptionTQuoteRow.h"
#include "shell/OptionInfoRecord.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace option_info_record_test {

using Veko::OptionInfo;

void ExpectInitial(const OptionInfo& record)
{
    EXPECT_EQ(static_cast<std::uint16_t>(record.SubjectMarket()), 0xFFFFu);
    EXPECT_EQ(record.CallPut(), 0);
    EXPECT_EQ(record.ExerciseStyle(), -1);
    EXPECT_EQ(record.Kind(), 0);
    EXPECT_EQ(record.ExpiryGiven(), 0u);
    EXPECT_EQ(record.StrikeValue(), 0);
    EXPECT_FALSE(record.MeasuresComputed());
    for (const std::wstring* text :
         { &record.Text, &record.UnderlyingCode, &record.GroupName, &record.SeriesText, &record.MarkerText })
        EXPECT_TRUE(text->empty());
}

// Every field away from its initial value.
OptionInfo Filled()
{
    OptionInfo record;
    record.Text = L"t";
    record.SetSubjectMarket(static_cast<std::int16_t>(0xFFFE));
    record.UnderlyingCode = L"IO2412";
    record.GroupName = L"沪深300";
    record.SeriesText = L"2412";
    record.MarkerText = L"M";
    record.SetCallPut(1);
    record.SetKind(112);
    record.SetExpiryGiven(0xFF);
    Veko::Utility::VirDate date;
    date.Year = 2024;
    date.Month = 12;
    date.Day = 20;
    record.SetExpiryDate(date);
    record.SetExerciseStartDate(date);
    record.SetExerciseEndDate(date);
    record.SetPriceDivisor(7);
    record.SetStrikeValue(380000);
    record.SetPriceRate(100);
    record.SetExerciseStyle(2);
    record.SetBaseVolatility(0.25);
    record.SetImpliedVolatility(0.3);
    record.SetPreCloseVolatility(0.2);
    record.SetDelta(0.5);
    record.SetGamma(0.01);
    record.SetRho(0.02);
    record.SetTheta(-0.1);
    record.SetVega(0.3);
    record.SetMeasuresComputed(true);
    return record;
}

bool Same(const OptionInfo& a, const OptionInfo& b)
{
    return a.Image() == b.Image() && a.Text == b.Text && a.UnderlyingCode == b.UnderlyingCode &&
           a.GroupName == b.GroupName && a.SeriesText == b.SeriesText && a.MarkerText == b.MarkerText;
}

TEST(OptionInfoRecord, InitGivesNoMarketSideZeroAndStyleMinusOne)
{
    OptionInfo record = Filled();
    zrfunc::OptionInfoInit(record);
    ExpectInitial(record);
    EXPECT_TRUE(Same(record, OptionInfo()));
}

TEST(OptionInfoRecord, AnAssignedRecordEqualsItsSourceAndKeepsItsOwnCopy)
{
    OptionInfo source = Filled();
    OptionInfo target;
    EXPECT_EQ(&zrfunc::OptionInfoAssign(target, source), &target);
    EXPECT_TRUE(Same(target, source));
    EXPECT_EQ(target.MarkerText, L"M") << "the fifth text";
    EXPECT_EQ(static_cast<std::uint16_t>(target.SubjectMarket()), 0xFFFEu);
    EXPECT_EQ(target.ExpiryGiven(), 0xFFu);
    EXPECT_EQ(target.ExerciseEndDate().Day, 20);

    source.MarkerText = L"changed";
    source.SetStrikeValue(1);
    EXPECT_EQ(target.MarkerText, L"M");
    EXPECT_EQ(target.StrikeValue(), 380000);

    const OptionInfo before = target;
    zrfunc::OptionInfoAssign(target, target);
    EXPECT_TRUE(Same(target, before));
}

TEST(OptionInfoRecord, ANewTQuoteRowHoldsNeitherSide)
{
    const zrfunc::OptionTQuoteRow row;
    EXPECT_EQ(row.hasCall, 0);
    EXPECT_EQ(row.hasPut, 0);
    ExpectInitial(row.call.option);
    ExpectInitial(row.put.option);
    EXPECT_EQ(row.call.row.flashBits, 0);
}

}  // namespace option_info_record_test
