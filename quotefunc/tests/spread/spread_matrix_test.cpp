// The calendar-spread matrix's pure parts: the markets of the option text, the futures that make
// a variety and its name, the months' order and the main contract, the spread of a cell by
// price kind, the legs of a cell and the marks' age across the tick's wrap.
#include <gtest/gtest.h>

#include "options/spread/SpreadMatrix.h"

namespace spreadmatrixtest {

using Veko::STKPTR;

// Builds a contract whose prices are whole numbers of tenths, shown with one decimal: 125 reads as
// 12.5. Field 5 is the month's order and field 2005 tells the main contract; the default 78 is an
// ordinary month, 77 the main one.
zrfunc::QuoteItem Row(const wchar_t* code, int order, int main = 78)
{
    zrfunc::QuoteItem row;
    zrfunc::QuoteItemInit(row);
    row.key = STKPTR(2300, code);
    row.item.PriceRate = 10;
    row.item.Deci = 1;
    row.stockBaseData = Json::Value(Json::objectValue);
    row.stockBaseData[L"5"] = order;
    row.stockBaseData[L"2005"] = main;
    return row;
}

TEST(SpreadMatrix, TheOptionsMarketsAreItsPositiveNumbersInOrder)
{
    // Empty and non-numeric parts drop out without ending the list, and the rest keep the order of
    // the text, not numeric order.
    EXPECT_EQ(zrfunc::SpreadMarketIds(L"2300,,x,2200,2000"), (std::vector<int> { 2300, 2200, 2000 }));
    EXPECT_EQ(zrfunc::SpreadMarketIds(L"2300,2000,2200,2400"), (std::vector<int> { 2300, 2000, 2200, 2400 }));
    // Negative numbers and zero are dropped, while 12abc counts by its leading digits.
    EXPECT_EQ(zrfunc::SpreadMarketIds(L"-5,0,12abc"), (std::vector<int> { 12 }));
    EXPECT_TRUE(zrfunc::SpreadMarketIds(L"").empty());
}

TEST(SpreadMatrix, ClassAOrEFuturesWithAProductMakeVarietiesNamedByTheirNames)
{
    // A null product leaves field 2004 out altogether, which differs from storing an empty string;
    // both must be refused.
    const auto record = [](int kind, const wchar_t* product) {
        Json::Value r(Json::objectValue);
        r[L"3015"] = kind;
        if (product) r[L"2004"] = product;
        return r;
    };
    EXPECT_TRUE(zrfunc::IsSpreadFuture(record(65, L"IF")));
    EXPECT_TRUE(zrfunc::IsSpreadFuture(record(69, L"IF")));
    EXPECT_FALSE(zrfunc::IsSpreadFuture(record(67, L"IF")));
    EXPECT_FALSE(zrfunc::IsSpreadFuture(record(65, L"")));
    EXPECT_FALSE(zrfunc::IsSpreadFuture(record(65, nullptr)));
    EXPECT_FALSE(zrfunc::IsSpreadFuture(Json::Value()));
    Json::Value absent(Json::objectValue);
    absent[L"2004"] = L"IF";
    EXPECT_FALSE(zrfunc::IsSpreadFuture(absent)) << "no class is class 0";

    // The entry is the name up to its first digit. If that prefix equals the code but for case, or
    // the name is empty, the code itself is used.
    EXPECT_EQ(zrfunc::VarietyEntryText(L"IF", L"沪深2703"), L"沪深");
    EXPECT_EQ(zrfunc::VarietyEntryText(L"rb", L"RB2705"), L"rb") << "the same letters in another case";
    EXPECT_EQ(zrfunc::VarietyEntryText(L"IF", L""), L"IF");
    EXPECT_EQ(zrfunc::VarietyEntryText(L"IF", L"沪深主力"), L"") << "a name without a digit gives an empty prefix";
}

TEST(SpreadMatrix, MonthsGoByTheirOrderNumberKeepingTiesAndTheMainContractIsFound)
{
    std::vector<zrfunc::QuoteItem> rows;
    // A new row goes behind those of equal order: A2, B1, C2, D5, E1 end as B, E, A, C, D.
    zrfunc::InsertByMonthOrder(rows, Row(L"A", 2));
    zrfunc::InsertByMonthOrder(rows, Row(L"B", 1));
    zrfunc::InsertByMonthOrder(rows, Row(L"C", 2, 77));
    zrfunc::InsertByMonthOrder(rows, Row(L"D", 5));
    zrfunc::InsertByMonthOrder(rows, Row(L"E", 1));
    std::vector<std::wstring> codes;
    for (const auto& row : rows) codes.push_back(row.key.VKCode);
    EXPECT_EQ(codes, (std::vector<std::wstring> { L"B", L"E", L"A", L"C", L"D" }));
    EXPECT_EQ(zrfunc::MainContractIndex(rows), 3);
    // With C's mark set back to 78 no row is the main contract, which gives -1.
    rows[3].stockBaseData[L"2005"] = 78;
    EXPECT_EQ(zrfunc::MainContractIndex(rows), -1);
}

TEST(SpreadMatrix, ACellIsTheColumnsPriceLessTheRowsByKind)
{
    zrfunc::QuoteItem r = Row(L"R", 1), c = Row(L"C", 2);
    r.quote.Now = 35000;
    r.quote.Levels[0].BidPrice = 34990;
    r.quote.Levels[0].AskPrice = 35010;
    r.quote.CurrentVolume = 7.9;
    c.quote.Now = 35125;
    c.quote.Levels[0].BidPrice = 35100;
    c.quote.Levels[0].AskPrice = 35150;
    c.quote.CurrentVolume = 3.2;
    // 35125 less 35000 is 125, shown as 12.5. The volumes 7.9 and 3.2 give 3: the smaller one, cut
    // to a whole number.
    auto cell = zrfunc::SpreadCellOf(r, c, zrfunc::SpreadKindLatest);
    EXPECT_TRUE(cell.priced);
    EXPECT_EQ(cell.text, L"12.5") << "in the row contract's decimals";
    EXPECT_EQ(cell.sign, 1);
    EXPECT_EQ(cell.second, L"3") << "the smaller whole current volume";
    // 35150 less 34990 is 160, so 16.0.
    cell = zrfunc::SpreadCellOf(r, c, zrfunc::SpreadKindBuy);
    EXPECT_EQ(cell.text, L"16.0") << "the column's ask less the row's bid";
    // 35100 less 35010 is 90, so 9.0.
    cell = zrfunc::SpreadCellOf(r, c, zrfunc::SpreadKindSell);
    EXPECT_EQ(cell.text, L"9.0") << "the column's bid less the row's ask";
    cell = zrfunc::SpreadCellOf(c, r, zrfunc::SpreadKindLatest);
    EXPECT_EQ(cell.text, L"-12.5");
    EXPECT_EQ(cell.sign, -1);
    c.quote.Now = r.quote.Now;
    EXPECT_EQ(zrfunc::SpreadCellOf(r, c, zrfunc::SpreadKindLatest).sign, 0);

    // A price of 0 means no price. Taken as a number it would give 3515.0; instead the cell shows
    // dashes without a volume, as it does for an unknown kind.
    r.quote.Levels[0].BidPrice = 0;
    cell = zrfunc::SpreadCellOf(r, c, zrfunc::SpreadKindBuy);
    EXPECT_FALSE(cell.priced);
    EXPECT_EQ(cell.text, L"---");
    EXPECT_TRUE(cell.second.empty());
    EXPECT_EQ(zrfunc::SpreadCellOf(r, c, 7).text, L"---");
}

TEST(SpreadMatrix, ACellPicksTheColumnAsLegAAndTheRowAsLegB)
{
    std::vector<zrfunc::QuoteItem> rows { Row(L"A", 1), Row(L"B", 2), Row(L"C", 3) };
    // Grid row 3, column 1, with one header row and one header column taken off, gives rows[2] and
    // rows[0], that is C and A.
    const auto legs = zrfunc::LegsOfCell(3, 1, 1, 1, rows);
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].stock, STKPTR(2300, L"A"));
    EXPECT_EQ(legs[0].direction, 0);
    EXPECT_EQ(legs[1].stock, STKPTR(2300, L"C"));
    EXPECT_EQ(legs[1].direction, 1);
    EXPECT_EQ(legs[1].weight, 1);
    EXPECT_TRUE(zrfunc::LegsOfCell(2, 2, 1, 1, rows).empty()) << "the diagonal";
    EXPECT_TRUE(zrfunc::LegsOfCell(0, 2, 1, 1, rows).empty()) << "a header";
    EXPECT_TRUE(zrfunc::LegsOfCell(2, 0, 1, 1, rows).empty());
    EXPECT_TRUE(zrfunc::LegsOfCell(4, 1, 1, 1, rows).empty()) << "outside the rows";
}

TEST(SpreadMatrix, MarksAgeAcrossTheTicksWrap)
{
    // Ticks run from 0 to 64999. From 64995 to 3 is 5 steps to reach 0 and 3 more, so 8.
    EXPECT_EQ(zrfunc::NextFlashTick(64999), 0);
    EXPECT_EQ(zrfunc::FlashTicksSince(3, 64995), 8);
    EXPECT_EQ(zrfunc::FlashTicksSince(4, 64995), 9);
    Veko::DynItemData stored {}, fresh {};
    fresh.Now = 1;
    fresh.Levels[0].AskPrice = 2;
    EXPECT_EQ(zrfunc::SpreadChangeMarks(stored, fresh), zrfunc::SpreadMarkLast | zrfunc::SpreadMarkAsk);
    // Starting again from the stored block leaves only the bid and the volume changed; a volume
    // change sets no mark.
    fresh = stored;
    fresh.Levels[0].BidPrice = 5;
    fresh.Volume = 9;
    EXPECT_EQ(zrfunc::SpreadChangeMarks(stored, fresh), zrfunc::SpreadMarkBid);
}

}  // namespace spreadmatrixtest
