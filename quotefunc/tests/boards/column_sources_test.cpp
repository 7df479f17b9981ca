// Columns whose values come from the other services: option and bond figures of the options
// data, the legs of virtual contracts, the time service's trading minutes and display time,
// the item's extension block, and the reference-price kind of the quote options.
#include <gtest/gtest.h>

#include "boards/ColumnValues.h"
#include "shell/QuoteOptions.h"
#include "support/ColumnSourceFakes.h"
#include "support/ColumnStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace columnsourcestest {

using Veko::DynItemData;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;
using zrfunc::QuoteItem;

using zrfunctest::SpreadContracts;
using zrfunctest::TradingClock;

// Text reads a cell as it would be shown, so the tests check value and formatting together.
class ColumnSourcesTest : public testing::Test {
protected:
    // Both settings are globals that outlive a test. Resetting them in the destructor covers tests
    // that change them and also a test that ends early.
    ~ColumnSourcesTest() override
    {
        zrfunc::PriceChangeMode = 1;
        zrfunc::UseSystemTimeZone = true;
    }
    // The start value tells a column that writes an empty text from one that writes nothing.
    std::wstring Text(int columnId, const QuoteItem& row)
    {
        std::wstring out = L"unset";
        columns.columns->GetColumn(columnId)->GetText(out, 0, row);
        return out;
    }

    zrfunctest::ColumnStage columns;
};

TEST_F(ColumnSourcesTest, OptionFigures)
{
    auto& options = *columns.options;
    DynItemData underlying;
    QuoteItem subject = columns.Row(1000, L"510050", underlying);
    {
        // The decimals are set on the instrument in the shared tables, not on the row, so the
        // table lock is held. The row must be made first, because the lookup's result is used
        // unchecked.
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        auto* market = Veko::MarketTable::Instance().FindMarket(1000);
        market->GetItem(market->FindItemIndex(L"510050"))->Data.Deci = 3;
    }
    options.figures = { { L"OPT", 3.5 }, { L"TINY", 0.0000001 }, { L"LOWVOL", 0.00005 }, { L"HALF", 0.25 } };
    options.subjects = { { L"OPT", subject.key } };
    const QuoteItem option = columns.Row(8000, L"OPT", DynItemData());
    const QuoteItem tiny = columns.Row(8000, L"TINY", DynItemData());
    const QuoteItem lowVolatility = columns.Row(8000, L"LOWVOL", DynItemData());
    const QuoteItem half = columns.Row(8000, L"HALF", DynItemData());
    // Column 71 takes its decimals from the underlying: 3.5 with three decimals is 3.500. TINY has
    // no underlying either, yet shows "--" and not an empty text, so a figure too close to zero is
    // turned away before the underlying matters.
    EXPECT_EQ(Text(71, option), L"3.500");  // the underlying's decimals
    EXPECT_EQ(Text(71, half), L"");         // no underlying
    EXPECT_EQ(Text(71, tiny), L"--");
    EXPECT_EQ(Text(64, option), L"3.50");
    EXPECT_EQ(Text(64, tiny), L"--");
    EXPECT_EQ(Text(73, half), L"0.2500");
    // Column 74 marks a figure that is too small with a single dash, unlike the "--" of columns 64
    // and 71.
    EXPECT_EQ(Text(74, lowVolatility), L"-");
    EXPECT_EQ(Text(74, half), L"0.2500");
    EXPECT_EQ(Text(108, half), L"0.2500");
    EXPECT_EQ(Text(108, columns.Row(8000, L"NONE", DynItemData())), L"--");
}

TEST_F(ColumnSourcesTest, BondAndTreasuryFigures)
{
    auto& options = *columns.options;
    options.accruedInterest = { { L"019547", 1.5 } };
    options.treasuryFutures = { { L"T03", STKPTR(1001, L"T2403") } };
    options.netBasis = 0.25;
    options.impliedRepo = 0.031;
    DynItemData quote;
    quote.Now = 10050;
    quote.LastClose = 10000;
    quote.LastClear = 10000;
    const QuoteItem bond = columns.Row(1000, L"019547", quote);
    EXPECT_EQ(Text(79, bond), L"1.50");
    // The price 10050 is in hundredths: 100.50 plus the accrued interest of 1.50 makes 102.00.
    EXPECT_EQ(Text(80, bond), L"102.00");
    EXPECT_EQ(Text(81, bond), L"10.0500");
    EXPECT_EQ(Text(78, bond), L"+5.000");
    EXPECT_EQ(Text(82, bond), L"+0.250");
    EXPECT_EQ(Text(86, bond), L"+0.031");
    // Only T03 has a contract. The net basis and the implied repo are set for the fake as a whole,
    // so a column whose contract is absent must still show no value.
    EXPECT_EQ(Text(90, bond), L"--");  // no TF contract
    EXPECT_EQ(Text(83, bond), L"--");  // no T06 contract

    // The share has the same quote as the bond, so its dashes do not come from a missing price.
    const QuoteItem share = columns.Row(1000, L"600000", quote);
    for (int id : { 78, 79, 80, 81, 82, 86 }) EXPECT_EQ(Text(id, share), L"--") << id;
}

TEST_F(ColumnSourcesTest, LegVolumesOfVirtualContracts)
{
    Handle<SpreadContracts> spreads(new SpreadContracts);
    DynItemData legQuote;
    legQuote.CurrentVolume = 7;
    const QuoteItem leg = columns.Row(2000, L"CU2405", legQuote);
    // The contract has one leg, so column 113 finds the leg's current volume of 7 and column 114
    // has no second leg to read. The leg itself is no virtual contract and shows "--" in column
    // 113.
    spreads->legs[L"SP1"] = { { leg.key, 1, 1.0 } };
    const QuoteItem spread = columns.Row(9000, L"SP1", DynItemData());
    EXPECT_EQ(Text(113, spread), L"--");  // without the service
    // The row was made before the service was registered and is not made again, so the column has
    // to find the service when the cell is read.
    columns.stage.registry->RegisterAPI(spreads);
    EXPECT_EQ(Text(113, spread), L"7");
    EXPECT_EQ(Text(114, spread), L"--");
    EXPECT_EQ(Text(113, leg), L"--");
    columns.stage.registry->UnregisterAPI(spreads);
}

TEST_F(ColumnSourcesTest, VolumeRatioAndFastChange)
{
    Handle<TradingClock> tradingClock(new TradingClock);
    DynItemData quote;
    quote.Now = 100;
    quote.Volume = 500;
    quote.UpdateTime.Hour = 0;
    quote.UpdateTime.Minute = 59;  // minute index 59: 60 minutes traded
    QuoteItem share = columns.Row(1000, L"600000", quote);
    share.display.fiveDayVolume = 1000;
    const QuoteItem future = columns.Row(2000, L"CU2405", quote);
    // The 3 comes back in column 24 as +3.00 and the 2000 is the five-day volume, so column 61
    // gives 500 x 240 / 60 / 2000 = 1.00. The share has no extension block and takes its five-day
    // volume from its display fields.
    columns.SetExtension(future.key, 3, 2000);
    EXPECT_EQ(Text(61, share), L"--");  // without the time service
    columns.stage.registry->RegisterAPI(tradingClock);
    EXPECT_EQ(Text(61, share), L"2.00");  // 500 x 240 / 60 / 1000
    EXPECT_EQ(Text(61, future), L"1.00");  // the five-day volume of the extension block
    EXPECT_EQ(Text(24, future), L"+3.00");
    EXPECT_EQ(Text(24, share), L"+0.00");
    // A five-day volume of 0 would be a division by zero, so the ratio counts as having no value.
    share.display.fiveDayVolume = 0;
    EXPECT_EQ(Text(61, share), L"--");
    // A night market's quote of 00:30 is 24:30 of its trading day: 210 minutes traded.
    quote.UpdateTime.Minute = 30;
    const QuoteItem night = columns.Row(2000, L"NI2405", quote);
    columns.SetExtension(night.key, 0, 2000);
    // Minute index 210 counts as 211 minutes, just as index 59 counts as 60. Dividing by 210 would
    // show 0.29.
    EXPECT_EQ(Text(61, night), L"0.28");  // 500 x 240 / 211 / 2000
    columns.stage.registry->UnregisterAPI(tradingClock);
}

TEST_F(ColumnSourcesTest, UpdateTimeAcrossMidnightAndInTheSystemZone)
{
    Handle<TradingClock> tradingClock(new TradingClock);
    columns.stage.registry->RegisterAPI(tradingClock);
    {
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        // The returned row is not needed; the call comes first so that market 2000 is there for
        // the lookup.
        columns.Row(2000, L"CU", DynItemData());
        auto* market = Veko::MarketTable::Instance().FindMarket(2000);
        market->Base.TimeZone = 0;
        market->Base.MarketTime = VirDate(2024, 3, 5, 10, 0, 0);
    }
    DynItemData quote;
    // Hours run past 24 for the night part of a trading day, so 25:10 is shown as 01:10.
    quote.UpdateTime.Hour = 25;
    quote.UpdateTime.Minute = 10;
    const QuoteItem night = columns.Row(2000, L"NI2405", quote);
    zrfunc::UseSystemTimeZone = false;
    EXPECT_EQ(Text(38, night), L"01:10:00");
    EXPECT_TRUE(tradingClock->convertedFrom.empty());
    zrfunc::UseSystemTimeZone = true;
    quote.UpdateTime.Hour = 9;
    EXPECT_EQ(Text(38, columns.Row(2000, L"CU2405", quote)), L"17:10:00");
    // The clock notes the zone of each conversion. One entry of 0 means that the second reading
    // converted once, from the market's own zone, and the first not at all.
    EXPECT_EQ(tradingClock->convertedFrom, (std::vector<std::int32_t> { 0 }));
    columns.stage.registry->UnregisterAPI(tradingClock);
}

// Mode 1 measures from LastClear, 11000 - 10500 = 500 or 5.00, and mode 2 from LastClose, 11000 -
// 10000 = 1000 or 10.00.
TEST_F(ColumnSourcesTest, ChangeFollowsTheReferencePriceKind)
{
    DynItemData quote;
    quote.Now = 11000;
    quote.LastClose = 10000;
    quote.LastClear = 10500;
    const QuoteItem row = columns.Row(2000, L"CU1", quote);
    zrfunc::PriceChangeMode = 1;
    EXPECT_EQ(Text(21, row), L"5.00");
    zrfunc::PriceChangeMode = 2;
    EXPECT_EQ(Text(21, row), L"10.00");

    // An unchanged price is a change of 0; a missing reference price is no value.
    DynItemData flat;
    // These checks rely on mode 2 still being set. LastClear stays unset here, so in mode 1 even
    // the unchanged price would have no reference and show "--".
    flat.Now = 10000;
    flat.LastClose = 10000;
    EXPECT_EQ(Text(22, columns.Row(2000, L"CU2", flat)), L"0.00");
    flat.LastClose = 0;
    EXPECT_EQ(Text(22, columns.Row(2000, L"CU3", flat)), L"--");
}

}  // namespace columnsourcestest
