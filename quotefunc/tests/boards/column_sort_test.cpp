// Sorting rows, paired rows and keys by a column, summaries and filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>

#include "boards/ColumnValues.h"
#include "boards/OptionTQuoteRow.h"
#include "support/ColumnStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace columnsorttest {

using Veko::DynItemData;
using zrfunc::QuoteItem;

// Latest makes a row from a single number and Sorted turns a sorted order list back into codes, so
// a test can state its prices and the order it expects in a line each.
class ColumnSortTest : public testing::Test {
protected:
    // The number goes in both as price and as volume, so the same rows serve the price column 4
    // and the whole-number column 29. A now of 0 gives a row without a value in column 4, while a
    // negative now is an ordinary value.
    QuoteItem Latest(const std::wstring& code, std::int32_t now)
    {
        DynItemData quote;
        quote.Now = now;
        quote.Volume = now;
        return columns.Row(2000, code, quote);
    }
    // SortRows moves only the indices in order and leaves rows as they stand. The list starts with
    // one index per row, because a list of another length is left unsorted.
    std::vector<std::wstring> Sorted(int columnId, const std::vector<QuoteItem>& rows, bool ascending)
    {
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        columns.columns->GetColumn(columnId)->SortRows(rows, order, ascending);
        std::vector<std::wstring> codes;
        for (int index : order) codes.push_back(rows[static_cast<std::size_t>(index)].key.VKCode);
        return codes;
    }

    zrfunctest::ColumnStage columns;
};

using Codes = std::vector<std::wstring>;

// The prices 300, -200 and 100 give B, C, A upward and A, C, B downward. Simply reversing the
// upward order would bring the two rows without a price to the front, so the direction may turn
// only the rows that have one.
TEST_F(ColumnSortTest, RowsWithoutAPriceComeLastBothWays)
{
    const std::vector<QuoteItem> rows { Latest(L"A", 300), Latest(L"NONE1", 0), Latest(L"B", -200),
                                        Latest(L"C", 100), Latest(L"NONE2", 0) };
    Codes up = Sorted(4, rows, true);
    Codes down = Sorted(4, rows, false);
    EXPECT_EQ(Codes(up.begin(), up.begin() + 3), (Codes { L"B", L"C", L"A" }));
    EXPECT_EQ(Codes(down.begin(), down.begin() + 3), (Codes { L"A", L"C", L"B" }));
    // Comparing just the first four letters leaves open which of NONE1 and NONE2 comes first.
    for (const Codes& codes : { up, down }) {
        EXPECT_EQ(codes[3].substr(0, 4), L"NONE");
        EXPECT_EQ(codes[4].substr(0, 4), L"NONE");
    }
}

// Many rows in the order of a stable sort of their prices: spread over a wide range, bunched in a
// few cents around one price with a far one beside, all equal; rows without a price last both
// ways and equal prices in the order the rows stand.
TEST_F(ColumnSortTest, ManyRowsSortAsAStableSortOfTheirPrices)
{
    // Each price function gets the generator and the row's index. The far price of 2000000000
    // still fits a 32-bit integer, whose limit is 2147483647. The third case draws from -100000 to
    // 100000 and may draw 0, which makes one more row without a price.
    const struct {
        const char* name;
        int count;
        std::function<std::int32_t(std::mt19937&, int)> price;
    } cases[] = {
        { "spread, one in ten repeated", 1200,
          [](std::mt19937& random, int i) { return i % 10 == 0 ? 500000 : static_cast<std::int32_t>(1 + random() % 90000000); } },
        { "bunched, one far away", 800,
          [](std::mt19937& random, int i) { return i == 7 ? 2000000000 : static_cast<std::int32_t>(345000 + random() % 40); } },
        { "negative and positive", 600,
          [](std::mt19937& random, int) { return static_cast<std::int32_t>(random() % 200001) - 100000; } },
        { "all equal", 200, [](std::mt19937&, int) { return 12345; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The standard fixes the sequence of mt19937 but not the results of its distributions. A
        // fixed seed with plain remainders therefore gives the same prices on every platform, and
        // a failure can be repeated.
        std::mt19937 random(5);
        std::vector<QuoteItem> rows;
        // The rows without a trade are 3, 53, 103 and so on. They miss the multiples of ten that
        // share the price 500000 and row 7 with the far price, so those special rows keep their
        // prices.
        for (int i = 0; i < c.count; ++i) {
            // One row in fifty without a trade.
            const std::int32_t price = i % 50 == 3 ? 0 : c.price(random, i);
            rows.push_back(Latest(L"R" + std::to_wstring(i), price));
        }
        for (const bool ascending : { true, false }) {
            SCOPED_TRACE(ascending ? "ascending" : "descending");
            std::vector<int> expected(rows.size());
            std::iota(expected.begin(), expected.end(), 0);
            const auto value = [&](int i) { return zrfunc::GetColumnValue(rows[static_cast<std::size_t>(i)], 4); };
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                const double x = value(a), y = value(b);
                // When just one of the two rows has a value, that row goes first whatever the
                // direction. Two rows without a value fall through and compare as equal, so they
                // keep their places.
                if ((x == zrfunc::NoColumnValue) != (y == zrfunc::NoColumnValue)) return y == zrfunc::NoColumnValue;
                // Descending swaps the operands instead of negating the result. Equal prices then
                // compare as false both ways, which the strict ordering of stable_sort requires
                // and which keeps ties in row order.
                return ascending ? x < y : y < x;
            });
            std::vector<int> order(rows.size());
            std::iota(order.begin(), order.end(), 0);
            columns.columns->GetColumn(4)->SortRows(rows, order, ascending);
            EXPECT_EQ(order, expected);
        }
    }
}

// Descending turns round the list as it stands and does not sort by index: 2, 0, 1 becomes 1, 0,
// 2, where a sort by index would give 2, 1, 0.
TEST_F(ColumnSortTest, SequenceColumnReversesOnlyDescending)
{
    const std::vector<QuoteItem> rows { Latest(L"A", 1), Latest(L"B", 2), Latest(L"C", 3) };
    std::vector<int> order { 2, 0, 1 };
    columns.columns->GetColumn(0)->SortRows(rows, order, true);
    EXPECT_EQ(order, (std::vector<int> { 2, 0, 1 }));
    columns.columns->GetColumn(0)->SortRows(rows, order, false);
    EXPECT_EQ(order, (std::vector<int> { 1, 0, 2 }));
}

// The lists hold an index past the end, a negative index and too few entries. The prices fall from
// A to C, so an ascending sort that went ahead would show: the short list 0, 1 would become 1, 0.
TEST_F(ColumnSortTest, BadOrderListsLeaveTheOrderAlone)
{
    const std::vector<QuoteItem> rows { Latest(L"A", 3), Latest(L"B", 2), Latest(L"C", 1) };
    for (std::vector<int> order : { std::vector<int> { 0, 1, 7 }, std::vector<int> { 0, -1, 2 }, std::vector<int> { 0, 1 } }) {
        const std::vector<int> before = order;
        columns.columns->GetColumn(4)->SortRows(rows, order, true);
        EXPECT_EQ(order, before);
    }
}

TEST_F(ColumnSortTest, NamesSortByTheirGbkBytes)
{
    // 中 is U+4E2D and 啊 U+554A, but in GBK 啊 (B0 A1) comes before 中 (D6 D0).
    DynItemData quote;
    // The codes are chosen so that a wrong key shows. Sorting by code would give A, B, Z and
    // sorting by Unicode value B, Z, A, while GBK bytes give B, A, Z because the ASCII letter is
    // below both lead bytes.
    const std::vector<QuoteItem> rows { columns.Row(2000, L"Z", quote, L"中国"), columns.Row(2000, L"A", quote, L"啊"),
                                        columns.Row(2000, L"B", quote, L"Bb") };
    EXPECT_EQ(Sorted(1, rows, true), (Codes { L"B", L"A", L"Z" }));
    EXPECT_EQ(Sorted(1, rows, false), (Codes { L"Z", L"A", L"B" }));
}

// Where wchar_t has 32 bits, comparing its values directly would put 1F600 after FF21. By code
// units the first unit D83D decides, and it is below FF21.
TEST_F(ColumnSortTest, KeysSortByUtf16CodeUnits)
{
    // U+1F600 is the pair D83D DE00 in UTF-16, below U+FF21.
    DynItemData quote;
    const QuoteItem wide = columns.Row(2000, L"W", quote, L"\U0001F600");
    const QuoteItem full = columns.Row(2000, L"F", quote, L"\uFF21");
    const QuoteItem plain = columns.Row(2000, L"P", quote, L"a");
    std::vector<Veko::STKPTR> keys { full.key, wide.key, plain.key };
    columns.columns->GetColumn(1)->SortKeysByText(keys, true);
    EXPECT_EQ(keys, (std::vector<Veko::STKPTR> { plain.key, wide.key, full.key }));
    columns.columns->GetColumn(1)->SortKeysByText(keys, false);
    EXPECT_EQ(keys, (std::vector<Veko::STKPTR> { full.key, wide.key, plain.key }));
    // Columns that are not texts leave the keys as they are.
    columns.columns->GetColumn(4)->SortKeysByText(keys, true);
    EXPECT_EQ(keys, (std::vector<Veko::STKPTR> { full.key, wide.key, plain.key }));
}

// The order list holds the keys of the map, not positions, and the last argument picks the side: 1
// for calls, 0 for puts.
TEST_F(ColumnSortTest, PairedRowsSortByTheChosenSide)
{
    std::map<int, zrfunc::OptionTQuoteRow> strikes;
    const std::int32_t calls[] = { 300, 100, 200 };
    const std::int32_t puts[] = { 10, 30, 20 };
    for (int i = 0; i < 3; ++i) {
        zrfunc::OptionTQuoteRow& strike = strikes[1000 + i];
        strike.hasCall = 1;
        strike.call.row = Latest(L"C" + std::to_wstring(i), calls[i]);
        // The put row of 1002 is filled with 20 all the same, so only the flag marks it absent. If
        // its price were used, the descending order would be 1001, 1002, 1000.
        strike.hasPut = i != 2;
        strike.put.row = Latest(L"P" + std::to_wstring(i), puts[i]);
    }
    std::vector<int> order { 1000, 1001, 1002 };
    columns.columns->GetColumn(4)->SortPairedRows(strikes, order, true, 1);
    EXPECT_EQ(order, (std::vector<int> { 1001, 1002, 1000 }));
    // The put of 1002 is absent: it has no value and goes last.
    columns.columns->GetColumn(4)->SortPairedRows(strikes, order, false, 0);
    EXPECT_EQ(order, (std::vector<int> { 1001, 1000, 1002 }));
    // Two keys for three strikes are refused like a short list of rows; sorted by their calls they
    // would become 1001, 1000.
    std::vector<int> shorter { 1000, 1001 };
    columns.columns->GetColumn(4)->SortPairedRows(strikes, shorter, true, 1);
    EXPECT_EQ(shorter, (std::vector<int> { 1000, 1001 }));
}

// Mode 0 is the total and mode 1 the average; another mode or an empty list gives an empty text.
// The volumes 10, 20 and 30 make 60 and 20, and the same numbers as prices are hundredths, so they
// total 0.600.
TEST_F(ColumnSortTest, TotalsAndAverages)
{
    const std::vector<QuoteItem> rows { Latest(L"A", 10), Latest(L"B", 20), Latest(L"C", 30) };
    auto summary = [this](int column, const std::vector<QuoteItem>& of, int mode) {
        std::wstring out = L"unset";
        columns.columns->GetColumn(column)->GetSummaryText(out, of, mode);
        return out;
    };
    EXPECT_EQ(summary(29, rows, 0), L"60");
    EXPECT_EQ(summary(29, rows, 1), L"20");
    EXPECT_EQ(summary(4, rows, 0), L"0.600");
    // One row without a price makes the whole total "--"; the row is not skipped.
    EXPECT_EQ(summary(4, { rows[0], Latest(L"N", 0) }, 0), L"--");
    EXPECT_EQ(summary(29, {}, 1), L"");
    EXPECT_EQ(summary(29, rows, 2), L"");
    EXPECT_EQ(summary(1, rows, 0), L"--");
    EXPECT_EQ(summary(70, rows, 0), L"0");

    std::wstring keys;
    const std::vector<Veko::STKPTR> none;
    // With only keys to go by, the figure is zero in the column's own form, though the row behind
    // the key has a price of 10. The string is reused, so each call has to replace what the one
    // before left.
    columns.columns->GetColumn(4)->GetKeySummaryText(keys, { rows[0].key }, 0);
    EXPECT_EQ(keys, L"0.000");
    columns.columns->GetColumn(98)->GetKeySummaryText(keys, { rows[0].key }, 1);
    EXPECT_EQ(keys, L"0");
    columns.columns->GetColumn(2)->GetKeySummaryText(keys, { rows[0].key }, 0);
    EXPECT_EQ(keys, L"--");
    columns.columns->GetColumn(4)->GetKeySummaryText(keys, none, 1);
    EXPECT_EQ(keys, L"");
}

TEST_F(ColumnSortTest, FiltersKeepAllOrNone)
{
    struct Case {
        int column;
        int op;
        double low;
        double high;
        bool enabled;
        bool keeps;
    };
    // The outcomes in column 4 fit a value of 0 for each key: op 1 keeps them above -1 and drops
    // them at 5. In column 98 op 1 drops them at -0.5 where op 2 keeps them, as if the bound were
    // cut to 0.
    const Case cases[] = {
        { 4, 1, -1, 0, true, true },     { 4, 1, 5, 0, true, false },    { 4, 5, -1, 1, true, true },
        { 4, 9, -1, 1, true, false },    { 4, 12, 0, 1, true, true },    { 4, 0, 5, 0, true, true },
        { 4, 1, 5, 0, false, true },     { 1, 1, 5, 0, true, true },     { 98, 1, -0.5, 0, true, false },
        { 98, 2, -0.5, 0, true, true },  { 26, 3, 0.5, 0, true, true },
    };
    for (const Case& c : cases) {
        const auto column = columns.columns->GetColumn(c.column);
        // Several cases use the same column, so its switch is put back at the end of each round.
        // The filter itself is not restored; the next case sets its own.
        const int enabled = column->IsFilterEnabled();
        column->SetFilterEnabled(c.enabled ? 1 : 0);
        EXPECT_EQ(column->SetFilter(c.op, c.low, c.high), c.op);
        std::vector<Veko::STKPTR> keys { Veko::STKPTR(2000, L"A"), Veko::STKPTR(2000, L"B") };
        column->FilterKeys(keys);
        EXPECT_EQ(keys.size(), c.keeps ? 2u : 0u) << c.column << " op " << c.op << " low " << c.low;
        column->SetFilterEnabled(enabled);
    }
}

}  // namespace columnsorttest
