// Cell texts of the columns over the real base quote and advanced data services and an
// options data fake: prices with the item's decimals, signed ratios, Chinese units, option
// figures and the empty-value texts.
#include <gtest/gtest.h>

#include <cmath>

#include "boards/ColumnValues.h"
#include "support/ColumnStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace columntexttest {

using Veko::DynItemData;
using zrfunc::QuoteItem;

// Drives the board columns by id through a ColumnStage. A test fills a DynItemData, Row stores it
// under a market and code and returns the row, and Text asks the column for its cell text. The row
// carries the key, while the figures are fetched through the stage's registered services when the
// text is asked for. A test can therefore take a service away after the row is made and see the
// same row change.
class ColumnTextTest : public testing::Test {
protected:
    std::wstring Text(int columnId, const QuoteItem& row, int rowIndex = 0)
    {
        // A column that writes nothing leaves "unset", so it cannot pass for one that gives an
        // empty text, as column 107 is expected to below.
        std::wstring out = L"unset";
        columns.columns->GetColumn(columnId)->GetText(out, rowIndex, row);
        return out;
    }

    zrfunctest::ColumnStage columns;
};

TEST_F(ColumnTextTest, TextsOfTheColumns)
{
    struct Case {
        const wchar_t* what;
        int column;
        void (*fill)(DynItemData&);
        const wchar_t* text;
    };
    const Case cases[] = {
        { L"latest", 4, [](DynItemData& q) { q.Now = 23456; }, L"234.56" },
        { L"no latest", 4, [](DynItemData& q) { q.Now = 0; }, L"--" },
        { L"order ratio",
          34,
          [](DynItemData& q) {
              // Bids 10 + 20 = 30 against asks of 10: (30 - 10) / (30 + 10) = +50.00 percent. The
              // volumes sit on different levels, so a ratio taken from the first level alone would
              // fail.
              q.Levels[0].BidVolume = 10;
              q.Levels[4].BidVolume = 20;
              q.Levels[2].AskVolume = 10;
          },
          L"+50.00" },
        { L"no order book", 34, [](DynItemData&) {}, L"--" },
        { L"turnover in 亿",
          30,
          [](DynItemData& q) {
              q.Now = 100;
              // 234567890 / 100000000 = 2.3457, shown rounded as 2.35 with its unit. Now is set
              // because without a latest price the cell is "--" whatever the turnover.
              q.Turnover = 234567890;
          },
          L"2.35亿" },
        { L"small turnover",
          30,
          [](DynItemData& q) {
              q.Now = 100;
              q.Turnover = 9999;
          },
          L"9999.00" },
        { L"turnover without a trade", 30, [](DynItemData& q) { q.Turnover = 9999; }, L"--" },
        { L"infinite turnover",
          30,
          [](DynItemData& q) {
              // With a latest price in place, the "--" can only come from the infinite turnover.
              q.Now = 100;
              q.Turnover = HUGE_VAL;
          },
          L"--" },
        { L"volume", 29, [](DynItemData& q) { q.Volume = 1234; }, L"1234" },
        { L"bid and ask",
          25,
          [](DynItemData& q) {
              q.Levels[0].BidPrice = 1001;
              // Each side is judged on its own: the bid of 1001 shows as 10.01 while the zero ask
              // becomes "--".
              q.Levels[0].AskPrice = 0;
          },
          L"10.01/--" },
        { L"open interest change",
          40,
          [](DynItemData& q) {
              q.Amount = 120;
              q.LastAmount = 100;
          },
          L"20" },
        { L"update time",
          38,
          [](DynItemData& q) {
              q.UpdateTime.Hour = 9;
              q.UpdateTime.Minute = 5;
              q.UpdateTime.Second = 7;
          },
          L"09:05:07" },
        { L"exercise ratio", 70, [](DynItemData&) {}, L"0" },
        { L"a mark", 99, [](DynItemData&) {}, L"0" },
        { L"a title without a source", 17, [](DynItemData& q) { q.Now = 100; }, L"--" },
        { L"delivery date", 104, [](DynItemData&) {}, L"0" },
    };
    int serial = 0;
    for (const Case& c : cases) {
        DynItemData quote;
        c.fill(quote);
        // Each case gets its own code, CU1, CU2 and so on, so that no case reads the quote stored
        // by an earlier one.
        const QuoteItem row = columns.Row(2000, L"CU" + std::to_wstring(++serial), quote);
        EXPECT_EQ(Text(c.column, row), c.text) << c.what;
    }
}

TEST_F(ColumnTextTest, OptionFiguresFromTheOptionsData)
{
    // A volatility of 0.0001 counts as no value, and so does the missing entry for EU; 0.2 is
    // shown with four decimals.
    columns.options->impliedVolatility = { { L"LOW", 0.0001 }, { L"MID", 0.2 } };
    // Style 1 is American and 0 is European. The 5 is neither and must give "---" rather than one
    // of the two names.
    columns.options->exerciseStyle = { { L"LOW", 1 }, { L"MID", 5 }, { L"EU", 0 } };
    const QuoteItem low = columns.Row(8000, L"LOW", DynItemData());
    const QuoteItem mid = columns.Row(8000, L"MID", DynItemData());
    const QuoteItem europe = columns.Row(8000, L"EU", DynItemData());
    EXPECT_EQ(Text(75, low), L"--");
    EXPECT_EQ(Text(75, mid), L"0.2000");
    EXPECT_EQ(Text(75, europe), L"--");
    EXPECT_EQ(Text(69, low), L"美式");
    EXPECT_EQ(Text(69, mid), L"---");
    EXPECT_EQ(Text(69, europe), L"欧式");
    EXPECT_EQ(Text(66, low), L"---");
    EXPECT_EQ(Text(107, low), L"");

    // Without the options data the option columns are empty values, never an error.
    columns.stage.registry->UnregisterAPI(columns.options);
    EXPECT_EQ(Text(75, mid), L"--");
    EXPECT_EQ(Text(69, low), L"---");
    columns.stage.registry->RegisterAPI(columns.options);
}

TEST_F(ColumnTextTest, SequenceNumberAndItsSummaries)
{
    const QuoteItem row = columns.Row(2000, L"CU1", DynItemData());
    EXPECT_EQ(Text(0, row, 0), L"1");
    // The row index counts from 0 and the shown number from 1, so index 41 reads 42.
    EXPECT_EQ(Text(0, row, 41), L"42");
    std::wstring total;
    // The last argument picks the summary line: 0 gives the total's label and 1 the average's.
    columns.columns->GetColumn(0)->GetSummaryText(total, { row }, 0);
    EXPECT_EQ(total, L"总值");
    columns.columns->GetColumn(0)->GetSummaryText(total, { row }, 1);
    EXPECT_EQ(total, L"平均");
}

TEST_F(ColumnTextTest, ARowWithoutAMarketHasNoNumbers)
{
    DynItemData quote;
    quote.Now = 23456;
    quote.Volume = 10;
    quote.Turnover = 99;
    QuoteItem row = columns.Row(2000, L"CU1", quote);
    // The quote stays stored under market 2000; only the row's key is spoilt. Numbers therefore
    // exist, but the key no longer leads to them.
    row.key.MarketID = -1;
    for (int id = 0; id < zrfunc::ColumnCount; ++id) {
        // Only columns of value kind 1 are held to the "--" text and the NoColumnValue number; the
        // others may still have something to show.
        if (columns.columns->GetColumn(id)->GetValueKind() != 1) continue;
        EXPECT_EQ(Text(id, row), L"--") << id;
        EXPECT_EQ(zrfunc::GetColumnValue(row, id), zrfunc::NoColumnValue) << id;
    }
}

TEST_F(ColumnTextTest, WithoutTheQuoteDataServicesTheColumnsShowNoValue)
{
    DynItemData quote;
    quote.Now = 23456;
    quote.High = 24000;
    quote.Low = 23000;
    quote.LastClose = 23000;
    const QuoteItem row = columns.Row(2000, L"CU1", quote);
    columns.stage.registry->UnregisterAPI(columns.advance);
    columns.stage.registry->UnregisterAPI(columns.quotes.service);
    // Every column is asked for its text, so one that cannot bear a missing service shows up here,
    // though only five texts are compared.
    for (int id = 0; id < zrfunc::ColumnCount; ++id) {
        const std::wstring text = Text(id, row);
        if (id == 4 || id == 21 || id == 22 || id == 23 || id == 71) {
            EXPECT_EQ(text, L"--") << id;
        }
    }
    std::wstring summary;
    columns.columns->GetColumn(4)->GetSummaryText(summary, { row }, 0);
    EXPECT_EQ(summary, L"--");
    EXPECT_EQ(Text(38, row), L"00:00:00");
    columns.stage.registry->RegisterAPI(columns.quotes.service);
    columns.stage.registry->RegisterAPI(columns.advance);
    // The same row shows its price again once the services are back, so the empty value was not
    // kept.
    EXPECT_EQ(Text(4, row), L"234.56");
}

TEST_F(ColumnTextTest, LargeStoredPricesComputeInDouble)
{
    // (50,000,000 - 10,000,000) x 100 is beyond an int32.
    DynItemData quote;
    quote.Now = 30000000;
    quote.High = 50000000;
    quote.Low = 10000000;
    quote.LastClose = 40000000;
    quote.LastClear = 40000000;
    const QuoteItem row = columns.Row(2000, L"CU1", quote);
    // (50000000 - 10000000) / 40000000 is 100 percent.
    EXPECT_EQ(Text(23, row), L"100.00");

    DynItemData first;
    first.Now = 110;
    first.LastClose = 100;
    // Only the storing matters here, so the returned row is dropped. This quote is up 10 percent,
    // from 100 to 110, and is what the share below is measured against.
    columns.Row(1000, L"000001", first);
    DynItemData share;
    share.Now = 50000000;
    share.LastClose = 20000000;
    const QuoteItem strong = columns.Row(1000, L"600000", share);
    // The share is up (50000000 - 20000000) / 20000000 = 150 percent; less the 10 percent of
    // 000001 that leaves +140.00.
    EXPECT_EQ(Text(60, strong), L"+140.00");
    // Only the two share markets have a strength.
    EXPECT_EQ(Text(60, row), L"--");
}

TEST_F(ColumnTextTest, ChangeAgainstTheReferencePriceOfTheAdvancedData)
{
    DynItemData quote;
    quote.Now = 11000;
    // LastClose and LastClear are equal, so the result is the same whichever one serves as the
    // reference.
    quote.LastClose = 10000;
    quote.LastClear = 10000;
    const QuoteItem row = columns.Row(2000, L"CU1", quote);
    EXPECT_EQ(Text(21, row), L"10.00");
    EXPECT_EQ(Text(22, row), L"10.00");
    DynItemData none;
    // Now stays 0, which must read as no value and not as a fall of 100 percent.
    none.LastClose = 10000;
    EXPECT_EQ(Text(22, columns.Row(2000, L"CU2", none)), L"--");
}

TEST_F(ColumnTextTest, PlainTextsAndFieldKeys)
{
    const QuoteItem row = columns.Row(2000, L"CU1", DynItemData(), L"沪铜");
    std::wstring out;
    // Plain text follows other rules than the cell: a missing latest price is "0.000" here but
    // "--" there. The second argument is the row index, so 3 gives sequence number 4 below.
    columns.columns->GetColumn(4)->GetPlainText(out, 3, row.key);
    EXPECT_EQ(out, L"0.000");
    columns.columns->GetColumn(0)->GetPlainText(out, 3, row.key);
    EXPECT_EQ(out, L"4");
    columns.columns->GetColumn(1)->GetPlainText(out, 0, row.key);
    EXPECT_EQ(out, L"沪铜");
    columns.columns->GetColumn(70)->GetPlainText(out, 0, row.key);
    EXPECT_EQ(out, L"0");
    // For a stock that was never stored the name is empty, while the code still comes from the key
    // itself.
    EXPECT_EQ(zrfunc::GetKeyText(Veko::STKPTR(2000, L"NONE"), 1), L"");
    EXPECT_EQ(zrfunc::GetKeyText(Veko::STKPTR(2000, L"NONE"), 2), L"NONE");

    using Keys = std::vector<std::wstring>;
    // The vectors are compared in order too; column 40, for one, lists LastAmount before Amount.
    EXPECT_EQ(zrfunc::GetColumnFieldKeys(22),
              (Keys { L"Field.BaseQuote.Now", L"Field.BaseQuote.LastClose", L"Field.BaseQuote.LastClear" }));
    EXPECT_EQ(zrfunc::GetColumnFieldKeys(40), (Keys { L"Field.BaseQuote.LastAmount", L"Field.BaseQuote.Amount" }));
    EXPECT_EQ(zrfunc::GetColumnFieldKeys(61), (Keys { L"Field.BaseQuote.Amount" }));
    EXPECT_EQ(zrfunc::GetColumnFieldKeys(1), (Keys { L"Field.BaseQuote.Now" }));
}

}  // namespace columntexttest
