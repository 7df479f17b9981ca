/*
 * Draws the option blocks and the "资" table of the item panel into an off-screen picture and
 * checks them cell by cell. Each test puts its inputs into the stage's services, draws, and asks
 * the panel's own layout for the rectangle of a value, so the expected places follow the fonts.
 * The picture is filled with the background before each drawing, which lets a test tell a cell
 * left empty from one showing "---". The second fixture builds on the first and uses its option,
 * underlying and services for the table, first for options and then for bonds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldsKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_option_sections_test {

using namespace sectionskit;
using Veko::STKPTR;
using Veko::Utility::VirDate;

constexpr int Width = 300;
constexpr int Height = 400;
// The fixed colour of the four figures. It differs from the theme's Up colour: Reddish finds no
// pixel in a cell drawn in Up.
constexpr COLORREF Red = RGB(255, 0, 0);

class ItemInfoOptionSections : public testing::Test {
protected:
    void SetUp() override
    {
        CItemInfoGraph& p = *f.panel;
        p.stock = option;
        p.category = 4;
        // With 111 the item panel draws the phase block, with 110 it leaves it out;
        // WhichBlocksAreDrawn relies on this.
        p.groupFlag = 111;
        // Stands for a price of 1.5. With the strike of 2.0 and side -1 the break-even cell shows
        // 2.0 + 1.5 = 3.5; with side 1 it shows 2.0 - 1.5 = 0.5.
        p.quote.Now = 15;
        Veko::BaseItemData record;
        record.MarketID = 1001;
        record.VKCode = L"510050";
        record.Name = L"50ETF";
        // Raw prices are divided by this, so 2750 reads "2.750" with three decimals. Against the
        // reference of 2700 the change is 50 / 2700, shown as "1.85%".
        record.PriceRate = 1000;
        record.Deci = 3;
        f.quotes->items[underlying] = record;
        f.quotes->quotes[underlying].Now = 2750;
        f.advance->refs[underlying] = 2700;
        f.options->subjects[option] = underlying;
        f.options->strikes[option] = 2.0;
        f.options->sides[option] = -1;
        f.options->figures = { { L"premium", 12.3456 }, { L"iv", 0.3 }, { L"leverage", 8.5 } };
        // Taken from the clock, because the remaining days are counted from today; a fixed date
        // would stop giving "剩余1天".
        VirDate tomorrow = iteminfodraw::LocalNow();
        tomorrow.NextDay();
        f.options->expiries[option] = tomorrow;
        f.quotes->phases[option] = 'T';
    }
    // The height of a text row: the taller of a digit and a Chinese character, as a row can hold
    // either.
    int h()
    {
        HFONT font = f.theme.m.fonts.commonText.font;
        return std::max(iteminfodraw::Measure(shot.dc(), font, L"0").cy, iteminfodraw::Measure(shot.dc(), font, L"最").cy);
    }
    // Draws from the top of a clean picture. The panel moves y past what it drew, so the result is
    // the total height, and 0 means that nothing was drawn.
    int Extras(SectionVariant variant = SectionVariant::ItemPanel)
    {
        shot.Fill(Back);
        int y = 0;
        f.panel->DrawOptionExtras(shot.dc(), y, variant);
        return y;
    }
    // The value cell `index` of a grid laid out at `y`.
    RECT Value(int y, int rowCount, int columnCount, int labelChars, int index)
    {
        InfoCellColumn columns[2];
        RECT rows[2] {};
        f.panel->LayoutCellGrid(shot.dc(), y, columns, rows, rowCount, columnCount, labelChars);
        // Cells count from 1, left to right and then down. Of two columns the even cells are on
        // the right: index 4 gives column 1 and row (4 - 1) / 2 = 1. With a single column, index 2
        // is simply the second row.
        const InfoCellColumn& column = columns[columnCount == 2 && index % 2 == 0 ? 1 : 0];
        const RECT& row = rows[(index - 1) / columnCount];
        return { column.value.left, row.top, column.value.right, row.bottom };
    }
    bool Shows(const RECT& rect, COLORREF colour, const std::wstring& text)
    {
        return ShowsText(shot, rect, f.theme.m.fonts.commonNumber.font, colour, Flags | DT_RIGHT, text);
    }
    int Separators() const { return static_cast<int>(shot.RowsAt(2, Boundary).size()); }
    // Counts strongly red pixels whose green and blue do not exceed the background's. Smoothed
    // edges mix the text colour with the background, so looking for the exact red would not be
    // reliable.
    int Reddish(const RECT& r) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = shot.At(x, y);
                n += GetRValue(c) > 128 && GetGValue(c) <= GetGValue(Back) && GetBValue(c) <= GetBValue(Back) ? 1 : 0;
            }
        return n;
    }

    fieldskit::FieldsStage f;
    Picture shot { Width, Height };
    const STKPTR option { 1001, L"10007001" };
    const STKPTR underlying { 1001, L"510050" };
};

// All three blocks: the underlying in its price colour, the four figures in pure red, the
// phase and the remaining life.
TEST_F(ItemInfoOptionSections, UnderlyingFiguresAndPhase)
{
    const int s = 4;
    // A block is a margin of 5 above its grid, 5 inside it, and h + 4 per row. With h = 16 the
    // figures' grid starts at 35, the phase grid at 85, and the drawing ends at 130.
    const int figuresTop = 5 + 5 + h() + s + 5;
    const int phaseTop = figuresTop + 5 + 5 + h() + s + h() + s;
    EXPECT_EQ(Extras(), phaseTop + 5 + h() + s + h() + s);
    EXPECT_EQ(Separators(), 3);
    EXPECT_TRUE(Shows(Value(5, 1, 2, 4, 1), Up, L"2.750"));
    EXPECT_TRUE(Shows(Value(5, 1, 2, 4, 2), Up, L"1.85%"));
    EXPECT_TRUE(Shows(Value(figuresTop, 2, 2, 3, 1), Red, L"3.5"));
    EXPECT_TRUE(Shows(Value(figuresTop, 2, 2, 3, 2), Red, L"12.35"));
    EXPECT_TRUE(Shows(Value(figuresTop, 2, 2, 3, 3), Red, L"30.00%"));
    EXPECT_TRUE(Shows(Value(figuresTop, 2, 2, 3, 4), Red, L"8.50"));
    // The glyphs are smoothed: their strongest pixels are red with no green or blue above the
    // background's.
    for (int i = 1; i <= 4; ++i) EXPECT_GT(Reddish(Value(figuresTop, 2, 2, 3, i)), 0) << i;
    EXPECT_EQ(Reddish(Value(5, 1, 2, 4, 1)), 0);
    EXPECT_TRUE(Shows(Value(phaseTop, 2, 1, 2, 1), Text, L"连续交易"));
    EXPECT_TRUE(Shows(Value(phaseTop, 2, 1, 2, 2), Text, L"存续， 剩余1天"));
    EXPECT_EQ(f.quotes->sizesSeen, std::vector<std::int32_t> { 48 });
}

// The edge cases of the cells: a reference of 0, no last price, the other side, an unknown
// phase, an expiry today, figures the service cannot give.
TEST_F(ItemInfoOptionSections, EdgeCasesOfTheCells)
{
    const int s = 4;
    const int figuresTop = 5 + 5 + h() + s + 5;
    const int phaseTop = figuresTop + 5 + 5 + h() + s + h() + s;
    // Without a reference there is nothing to divide by, so the change is "0.00%" in the flat
    // colour.
    f.advance->refs[underlying] = 0;
    f.quotes->quotes[underlying].Now = 0;
    f.options->sides[option] = 1;
    // Empties only what the service supplies. The break-even cell is worked out from strike, side
    // and last price, so it still has a value.
    f.options->figures.clear();
    f.quotes->phases[option] = 'X';
    // Expiring today leaves no whole day, and the cell shows dashes in place of a count of 0.
    f.options->expiries[option] = iteminfodraw::LocalNow();
    Extras();
    EXPECT_TRUE(Shows(Value(5, 1, 2, 4, 1), Flat, L"0.000"));
    EXPECT_TRUE(Shows(Value(5, 1, 2, 4, 2), Flat, L"0.00%"));
    // Equal strike and last price, the other sign: 3.5 against 0.5, twice the last price apart.
    EXPECT_TRUE(Shows(Value(figuresTop, 2, 2, 3, 1), Red, L"0.5"));
    for (int i = 2; i <= 4; ++i) EXPECT_TRUE(Shows(Value(figuresTop, 2, 2, 3, i), Red, L"---")) << i;
    EXPECT_TRUE(Shows(Value(phaseTop, 2, 1, 2, 1), Text, L"---"));
    EXPECT_TRUE(Shows(Value(phaseTop, 2, 1, 2, 2), Text, L"---"));

    // No price rate: no break-even point, no price of the underlying.
    f.panel->item.PriceRate = 0;
    // The two rates serve different cells: the option's own is needed for the break-even point,
    // the underlying's for its price.
    f.quotes->items[underlying].PriceRate = 0;
    Extras();
    EXPECT_TRUE(Shows(Value(figuresTop, 2, 2, 3, 1), Red, L"---"));
    EXPECT_TRUE(Shows(Value(5, 1, 2, 4, 1), Flat, L"---"));
}

// An unknown underlying skips its block, the figures still start with a separator; the item
// panel shows the phase of stock options only, the order-book panel of every option; without
// the options service nothing is drawn.
TEST_F(ItemInfoOptionSections, WhichBlocksAreDrawn)
{
    const int s = 4;
    // The height of a block with two rows, which both the figures and the phase have.
    const int block2 = 5 + 5 + h() + s + h() + s;
    f.options->subjects.erase(option);
    EXPECT_EQ(Extras(), 2 * block2);
    EXPECT_EQ(Separators(), 2);
    // With the underlying's block gone, the figures move up and their grid starts at 5.
    EXPECT_TRUE(Shows(Value(5, 2, 2, 3, 1), Red, L"3.5"));

    f.panel->groupFlag = 110;
    EXPECT_EQ(Extras(), block2);
    EXPECT_EQ(Extras(SectionVariant::OrderBook), 2 * block2);

    f.Remove(f.options);
    EXPECT_EQ(Extras(), 0);
    EXPECT_EQ(shot.Count(RECT { 0, 0, Width, Height }, Back), Width * Height);
}

// The "资" table of an option: one column of rows at pitch h + 1 under a margin of 5.
class ItemInfoInstrumentInfo : public ItemInfoOptionSections {
protected:
    // Selects the text font before drawing. InfoValue and InfoLabel select none of their own, so
    // call this first in a test. The result shows whether the table moved y.
    int Info()
    {
        shot.Fill(Back);
        SelectObject(shot.dc(), f.theme.m.fonts.commonText.font);
        int y = 10;
        f.panel->DrawInstrumentInfo(shot.dc(), y);
        return y;
    }
    // Rows count from 1 as in the expectations, while the layout's array starts at 0. The grid is
    // laid out from 10, the same top that Info draws at.
    RECT InfoValue(int row)
    {
        InfoLayout grid;
        f.panel->LayoutInfoRows(shot.dc(), 10, grid);
        return { grid.column.value.left, grid.rows[row - 1].top, grid.column.value.right, grid.rows[row - 1].bottom };
    }
    RECT InfoLabel(int row)
    {
        InfoLayout grid;
        f.panel->LayoutInfoRows(shot.dc(), 10, grid);
        return { grid.column.label.left, grid.rows[row - 1].top, grid.column.label.right, grid.rows[row - 1].bottom };
    }
    bool Empty(const RECT& r) const { return shot.Count(r, Back) == (r.right - r.left) * (r.bottom - r.top); }
    // Both ends are included, so 1 to 20 covers the whole table.
    std::vector<int> EmptyRows(int from, int to)
    {
        std::vector<int> rows;
        for (int i = from; i <= to; ++i)
            if (Empty(InfoValue(i))) rows.push_back(i);
        return rows;
    }
};

// For a width of 300 the label spans 4 to 154 and the value 164 to 296. Rows start at 15, five
// below the given top, and follow each other at h + 1.
TEST_F(ItemInfoInstrumentInfo, TheGrid)
{
    SelectObject(shot.dc(), f.theme.m.fonts.commonText.font);
    InfoLayout grid;
    f.panel->LayoutInfoRows(shot.dc(), 10, grid);
    EXPECT_EQ(grid.column.label.left, 4);
    EXPECT_EQ(grid.column.label.right, 4 + Width / 2);
    EXPECT_EQ(grid.column.value.left, 4 + Width / 2 + 10);
    EXPECT_EQ(grid.column.value.right, Width - 4);
    EXPECT_EQ(grid.rows[0].top, 15);
    EXPECT_EQ(grid.rows[0].bottom, 15 + h());
    EXPECT_EQ(grid.rows[19].top, 15 + 19 * (h() + 1));
}

TEST_F(ItemInfoInstrumentInfo, OptionRows)
{
    EXPECT_EQ(Info(), 10);
    // The option has no information record yet, so all 20 value cells stay background.
    EXPECT_EQ(EmptyRows(1, 20).size(), 20u) << "a record that is not valid draws nothing";

    Veko::OptionInfo info;
    info.UnderlyingCode = L"510050";
    info.SetKind(112);
    info.SetExerciseStyle(2);
    info.SetCallPut(1);
    info.SetStrikeValue(0);
    info.SetExpiryDate({ 2027, 3, 24, 0, 0, 0 });
    info.SetPriceDivisor(10000);
    info.SetDelta(0.5);
    // Five decimals show that the cell rounds: 0.12346 becomes "0.1235", where cutting off would
    // give "0.1234".
    info.SetVega(0.12346);
    f.options->infos[option] = info;
    f.options->expiries[option] = VirDate(2001, 1, 2);
    // The table formats in its own way: the premium keeps four decimals, "12.3456", where the
    // block above the table shows "12.35", and the intrinsic value of 1.25 comes out as "1.2".
    f.options->figures = { { L"intrinsic", 1.25 }, { L"premium", 12.3456 }, { L"leverage", 8.5 } };
    EXPECT_EQ(Info(), 10);
    const struct {
        int row;
        const wchar_t* value;
    } cases[] = { { 1, L"股指期权" }, { 2, L"百慕大" }, { 3, L"认沽" },   { 4, L"50ETF" },    { 6, L"20270324" },
                  { 8, L"1.2" },      { 10, L"12.3456" }, { 11, L"8.50" }, { 12, L"10000" }, { 14, L"0.5000" },
                  { 18, L"0.1235" } };
    for (const auto& c : cases) EXPECT_TRUE(Shows(InfoValue(c.row), Text, c.value)) << c.row;
    // A strike of 0, a negative day count and figures the service cannot give stay empty, as
    // do rows 19 and 20.
    EXPECT_EQ(EmptyRows(1, 20), (std::vector<int> { 5, 7, 9, 13, 19, 20 }));

    // Kinds and sides; no underlying leaves 标的 undrawn and the strike empty.
    f.options->subjects.erase(option);
    info.SetKind(110);
    info.SetCallPut(0);
    info.SetStrikeValue(2750);
    // Month 13 is no date, so row 6 stays empty.
    info.SetExpiryDate({ 2027, 13, 1, 0, 0, 0 });
    f.options->infos[option] = info;
    Info();
    EXPECT_TRUE(Shows(InfoValue(1), Text, L"期货期权"));
    EXPECT_TRUE(Shows(InfoValue(3), Text, L"认购"));
    EXPECT_TRUE(Empty(InfoLabel(4)));
    EXPECT_TRUE(Empty(InfoValue(5)));
    EXPECT_TRUE(Empty(InfoValue(6)));

    f.options->subjects[option] = underlying;
    // A kind without a name leaves only its own cell empty; the other rows are still drawn.
    info.SetKind(152);
    f.options->infos[option] = info;
    VirDate later = iteminfodraw::LocalNow();
    later.NextDay();
    later.NextDay();
    f.options->expiries[option] = later;
    Info();
    EXPECT_TRUE(Empty(InfoValue(1)));
    // The strike is scaled by the underlying's record: 2750 / 1000 with three decimals. That is
    // why it was empty while the underlying was missing.
    EXPECT_TRUE(Shows(InfoValue(5), Text, L"2.750"));
    EXPECT_TRUE(Shows(InfoValue(7), Text, L"2"));
}

TEST_F(ItemInfoInstrumentInfo, BondRows)
{
    const STKPTR bond(3000, L"019547");
    f.panel->stock = bond;
    // Turns the same table over to the bond rows, with the bond's own key as the panel's
    // instrument.
    f.panel->groupFlag = 202;
    EXPECT_EQ(Info(), 10);
    EXPECT_EQ(EmptyRows(1, 20).size(), 20u) << "no bond record";

    Veko::BondRecord record;
    record.SetField8003(20200115);
    record.SetInterestStartDate(20200116);
    // A zero is not shown alike everywhere: no maturity date and no days left give "---", while a
    // term of 0 years is printed as "0".
    record.SetMaturityDate(0);
    record.SetTermYears(0);
    record.SetField8006(99.5);
    record.SetFaceValue(100);
    record.SetCouponRate(3.25);
    record.SetInterestKind(2);
    record.SetCouponsPerYear(2);
    record.SetAccruedInterest(1.234);
    record.SetDaysToMaturity(0);
    f.options->bonds[bond] = record;
    // Without the item record: no risk figures.
    Info();
    EXPECT_EQ(EmptyRows(1, 2), (std::vector<int> { 1, 2 }));

    // The quote, the item record and the reference price are filed under this key with two parts
    // of -1, the bond record under the plain one.
    const STKPTR key(3000, L"019547", -1, -1);
    f.quotes->Add(key, 102, 2);
    f.quotes->items[key].PriceRate = 100;
    // Divided by the rate of 100 this is 101.50, which stands in the price row and is also the
    // price the risk figures are asked for.
    f.advance->refs[key] = 10150;
    Info();
    const struct {
        int row;
        const wchar_t* value;
    } cases[] = { { 1, L"101.50" }, { 2, L"2.00" },  { 3, L"20200115" },     { 4, L"20200116" }, { 5, L"---" },
                  { 6, L"0" },      { 7, L"99.500" }, { 8, L"100.000" },     { 9, L"3.250" },    { 10, L"每年付息 2 次" },
                  { 11, L"1.234" }, { 12, L"---" } };
    for (const auto& c : cases) EXPECT_TRUE(Shows(InfoValue(c.row), Text, c.value)) << c.row;
    EXPECT_EQ(f.options->riskPrices.back(), 101.5) << "the reference price without trades today";
    EXPECT_EQ(EmptyRows(13, 20).size(), 8u);

    // As soon as there is a last price it replaces the reference: 10200 / 100 gives "102.00".
    f.quotes->quotes[key].Now = 10200;
    record.SetInterestKind(0);
    record.SetDaysToMaturity(30);
    f.options->bonds[bond] = record;
    Info();
    EXPECT_TRUE(Shows(InfoValue(1), Text, L"102.00"));
    EXPECT_TRUE(Shows(InfoValue(10), Text, L"贴现"));
    EXPECT_TRUE(Shows(InfoValue(12), Text, L"30"));
    // Kind 2 gives the number of payments a year and 0 the discount text; 3 has no text, so the
    // cell stays empty.
    record.SetInterestKind(3);
    f.options->bonds[bond] = record;
    Info();
    EXPECT_TRUE(Empty(InfoValue(10)));

    // A record without a price rate gives no price to measure the risk at.
    f.quotes->items[key].PriceRate = 0;
    Info();
    // Row 3 is in the range to show that the bond record's own rows are still drawn; only the
    // price and the risk figure drop out.
    EXPECT_EQ(EmptyRows(1, 3), (std::vector<int> { 1, 2 }));
}

}  // namespace item_info_option_sections_test
