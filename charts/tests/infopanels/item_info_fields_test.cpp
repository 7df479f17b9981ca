#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FieldsKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_fields_test {

using namespace sectionskit;
using Veko::STKPTR;

class ItemInfoFields : public testing::Test {
protected:
    void SetUp() override
    {
        Veko::DynItemData& q = block;
        q.Now = 35010;
        q.High = 35100;
        q.Low = 34800;
        q.Open = 34950;
        q.RiseLimit = 36000;
        q.FallLimit = 33000;
        q.LastClose = 34980;
        q.LastClear = 34900;
        q.Average = 35005;
        q.Volume = 1200;
        q.CurrentVolume = 3;
        q.VolSell = 700;
        q.Amount = 5000;
        q.LastAmount = 4800;
        q.Turnover = 123456789;
        q.RaiseNum = 321;
        q.FallNum = 123;
        panel().referencePrice = 35000;
    }
    CItemInfoGraph& panel() { return *f.panel; }
    FieldCell Cell(int id, SectionVariant variant = SectionVariant::ItemPanel)
    {
        return panel().MakeFieldCell(id, block, variant);
    }
    // The texts of the ids, in order.
    std::vector<std::wstring> Values(const std::vector<int>& ids)
    {
        std::vector<std::wstring> values;
        for (const int id : ids) values.push_back(Cell(id).value);
        return values;
    }

    fieldskit::FieldsStage f;
    Veko::DynItemData block;
};

// Every quote field of the table: its text from the block, the product information and the
// reference, and its colour.
TEST_F(ItemInfoFields, ValuesAndColoursOfTheQuoteFields)
{
    const struct {
        int id;
        const wchar_t* value;
        COLORREF colour;
    } cases[] = {
        { 22, L"3501.0", Up },     { 23, L"1.0", Up },        { 24, L"0.03%", Up },      { 25, L"3510.0", Up },
        { 26, L"3480.0", Down },   { 27, L"3495.0", Down },   { 28, L"1200", Volume },   { 29, L"3", Volume },
        { 30, L"3600.0", Up },     { 31, L"3300.0", Down },   { 32, L"700", Up },        { 33, L"500", Down },
        { 34, L"3498.0", Flat },   { 35, L"3490.0", Flat },   { 36, L"200", Volume },    { 37, L"5000", Volume },
        { 38, L"3500.5", Up },     { 40, L"3500.5", Up },     { 41, L"---", Flat },      { 42, L"3501.0", Up },
        { 43, L"1.0", Up },        { 44, L"0.03%", Up },      { 45, L"1200", Volume },   { 46, L"1.23亿", Volume },
        { 47, L"3510.0", Up },     { 48, L"3480.0", Down },   { 49, L"3500.0", Flat },   { 50, L"3495.0", Down },
        { 51, L"321", Up },        { 52, L"123", Down },      { 56, L"---", Flat },      { 60, L"---", Flat },
        { 63, L"---", Flat },      { 67, L"---", Flat },      { 99, L"---", Text },      { 101, L"---", Text },
    };
    for (const auto& c : cases) {
        const FieldCell cell = Cell(c.id);
        EXPECT_TRUE(cell.drawn) << c.id;
        EXPECT_EQ(cell.value, c.value) << c.id;
        EXPECT_EQ(cell.colour, c.colour) << c.id;
    }
    // 资金 and ids without a case keep an empty cell.
    for (const int id : { 39, 65, 72, 0, 102 }) EXPECT_FALSE(Cell(id).drawn) << id;

    // The settlement when there is one; the clickable fields name their rectangles.
    block.TodayClear = 34000;
    EXPECT_EQ(Cell(38).value, L"3400.0");
    EXPECT_EQ(Cell(38).colour, Down);
    const std::vector<std::pair<int, std::wstring>> keys = {
        { 25, L"High" }, { 26, L"Low" }, { 27, L"Open" }, { 30, L"Rise Limit" }, { 31, L"fall limit" }, { 35, L"Last Clear" }
    };
    for (const auto& [id, key] : keys) {
        ASSERT_NE(Cell(id).hotKey, nullptr) << id;
        EXPECT_EQ(std::wstring(Cell(id).hotKey), key);
    }
    EXPECT_EQ(Cell(22).hotKey, nullptr);
}

// Without a last price: "---" for the price and the four changes, flat; a value equal to the
// reference is flat, a reference of 0 under a price makes it rise. The outer and inner volumes
// keep their colours whatever their size.
TEST_F(ItemInfoFields, NoLastPriceAndTheColourRule)
{
    block.Now = 0;
    for (const int id : { 22, 23, 24, 43, 44 }) {
        EXPECT_EQ(Cell(id).value, L"---") << id;
        EXPECT_EQ(Cell(id).colour, Flat) << id;
    }
    block.High = 35000;
    EXPECT_EQ(Cell(25).colour, Flat);
    panel().referencePrice = 0;
    EXPECT_EQ(Cell(25).colour, Up);
    block.VolSell = 0;
    block.Volume = 0;
    EXPECT_EQ(Cell(32).colour, Up);
    EXPECT_EQ(Cell(33).colour, Down);
    EXPECT_EQ(Values({ 32, 33 }), (std::vector<std::wstring> { L"0", L"0" }));
}

// The unit conversion scales the prices and 涨跌 but not 指数涨跌; a volume unit of 0 shows
// "---" instead of "inf"; volumes are divided by the unit, open interest is not.
TEST_F(ItemInfoFields, ConversionAndVolumeUnits)
{
    panel().priceFactor = 2;
    EXPECT_EQ(Values({ 22, 23, 43 }), (std::vector<std::wstring> { L"7002.0", L"2.0", L"1.0" }));
    panel().item.VolShowUnit = 100;
    EXPECT_EQ(Values({ 28, 32, 33, 37, 36 }), (std::vector<std::wstring> { L"12", L"7", L"5", L"5000", L"200" }));
    panel().item.VolShowUnit = 0;
    EXPECT_EQ(Values({ 28, 29, 32, 33, 45 }), std::vector<std::wstring>(5, L"---"));
    // A negative reference: 幅度 against its size, 指数涨幅 against the value itself.
    panel().priceFactor = 1;
    panel().referencePrice = -100;
    block.Now = 100;
    EXPECT_EQ(Values({ 24, 44 }), (std::vector<std::wstring> { L"200.00%", L"-200.00%" }));
    block.Turnover = 9876;
    EXPECT_EQ(Cell(46).value, L"9876.00");
    block.Turnover = 123456;
    EXPECT_EQ(Cell(46).value, L"12.35万");
}

// 量比 of a stock: the trading minutes times the volume over the minutes passed (at most the
// day's) and the base volume of "1003"; "---" elsewhere and for a base that is no number.
TEST_F(ItemInfoFields, TheVolumeRatio)
{
    const STKPTR stock(1000, L"600000");
    panel().stock = stock;
    block.UpdateTime = { 2026, 12, 30, 11, 0, 0, 0 };
    const struct {
        Json::Value base;
        int elapsed;
        SectionVariant variant;
        const wchar_t* value;
    } cases[] = {
        { 600, 119, SectionVariant::ItemPanel, L"4.00" },
        { 600.0, 300, SectionVariant::ItemPanel, L"2.00" },
        { 0, 119, SectionVariant::ItemPanel, L"---" },
        { L"600", 119, SectionVariant::ItemPanel, L"---" },
        { L"abc", 119, SectionVariant::ItemPanel, L"---" },
        { 600, -1, SectionVariant::ItemPanel, L"---" },
        { 600, 119, SectionVariant::OrderBook, L"---" },
    };
    for (const auto& c : cases) {
        Json::Value record(Json::objectValue);
        record[L"1003"] = c.base;
        f.quotes->baseData[stock.ToText()] = record;
        f.time->elapsed = c.elapsed;
        EXPECT_EQ(Cell(41, c.variant).value, c.value) << c.elapsed;
    }
    ASSERT_FALSE(f.time->asked.empty());
    EXPECT_EQ(f.time->asked.back().Hour, 11);
    EXPECT_EQ(f.time->asked.back().Day, 30);

    f.quotes->baseData.clear();
    f.time->elapsed = 119;
    EXPECT_EQ(Cell(41).value, L"---");
    panel().stock = STKPTR(1002, L"600000");
    Json::Value record(Json::objectValue);
    record[L"1003"] = 600;
    f.quotes->baseData[STKPTR(1002, L"600000").ToText()] = record;
    EXPECT_EQ(Cell(41).value, L"---");
}

// The bond rows from the bond record and the options service's yield and risk calculations.
TEST_F(ItemInfoFields, BondRows)
{
    for (const int id : { 53, 54, 55, 68, 69, 70, 77, 79 }) EXPECT_EQ(Cell(id).value, L"---") << "no record " << id;

    Veko::BondRecord bond;
    bond.SetField8003(20200115);
    bond.SetInterestStartDate(0);
    bond.SetTermYears(0);
    bond.SetField8006(99.5);
    bond.SetFaceValue(100);
    bond.SetCouponRate(3.25);
    bond.SetInterestKind(3);
    bond.SetAccruedInterest(1.234);
    bond.SetDaysToMaturity(0);
    f.options->bonds[f.stock] = bond;
    f.advance->refs[f.stock] = 1000;
    block.Now = 1010;
    const struct {
        int id;
        const wchar_t* value;
    } cases[] = {
        { 53, L"101.0000" }, { 54, L"100.000" }, { 55, L"102.2" },  { 68, L"101.000" }, { 69, L"1.000" },
        { 70, L"20200115" }, { 71, L"---" },     { 73, L"0" },      { 74, L"99.500" },  { 75, L"100.000" },
        { 76, L"3.250" },    { 77, L"多次付息" }, { 78, L"1.234" }, { 79, L"---" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cell(c.id).value, c.value) << c.id;
        EXPECT_EQ(Cell(c.id).colour, c.id >= 68 ? Text : Flat) << c.id;
    }
    // Payment methods, including one below 0; days to maturity when set.
    for (const auto& [kind, text] : std::vector<std::pair<int, std::wstring>> {
             { 0, L"贴现" }, { 1, L"到期还本付息" }, { 2, L"多次付息" }, { -1, L"多次付息" } }) {
        bond.SetInterestKind(kind);
        f.options->bonds[f.stock] = bond;
        EXPECT_EQ(Cell(77).value, text) << kind;
    }
    bond.SetDaysToMaturity(365);
    f.options->bonds[f.stock] = bond;
    EXPECT_EQ(Cell(79).value, L"365");

    // Without trades today the reference price stands in.
    block.Now = 0;
    f.options->riskPrices.clear();
    EXPECT_EQ(Cell(68).value, L"100.000");
    EXPECT_EQ(f.options->riskPrices, std::vector<double> { 100.0 });
    EXPECT_EQ(Cell(54).value, L"0.000");
}

// The option rows: "---" for a record that is not valid, an empty cell without the service.
TEST_F(ItemInfoFields, OptionRows)
{
    for (const int id : { 61, 62, 80, 86, 90, 98 }) EXPECT_EQ(Cell(id).value, L"---") << id;

    const STKPTR underlying(1001, L"510050");
    Veko::OptionInfo info;
    info.UnderlyingCode = L"510050";
    info.SetKind(111);
    info.SetExpiryDate({ 2027, 3, 24, 0, 0, 0 });
    info.SetExerciseStyle(2);
    info.SetCallPut(-1);
    info.SetStrikeValue(0);
    info.SetPriceDivisor(10000);
    info.SetDelta(0.51234);
    info.SetGamma(1.5);
    info.SetRho(-0.25);
    info.SetTheta(-0.001);
    info.SetVega(0.12346);
    f.options->infos[f.stock] = info;
    f.options->subjects[f.stock] = underlying;
    f.options->figures = { { L"premium", 12.34567 }, { L"intrinsic", 1.25 }, { L"time", 0.5 }, { L"leverage", 8.456 },
                           { L"base", 0.2 },         { L"iv", 0.3 },         { L"previv", 0 } };
    f.options->expiries[f.stock] = Veko::Utility::VirDate(2027, 3, 24, 15, 0, 0);
    const struct {
        int id;
        const wchar_t* value;
    } cases[] = {
        { 61, L"---" },    { 62, L"12.3457" },  { 80, L"股票期权" }, { 81, L"20270324" }, { 82, L"百慕大" },
        { 83, L"认购" },   { 84, L"510050" },   { 85, L"" },        { 87, L"1.2" },      { 88, L"0.5" },
        { 89, L"8.46" },   { 90, L"10000" },    { 91, L"0.2000" },  { 92, L"0.5123" },   { 93, L"1.5000" },
        { 94, L"-0.2500" }, { 95, L"-0.0010" }, { 96, L"0.1235" },  { 97, L"0.3000" },   { 98, L"---" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cell(c.id).value, c.value) << c.id;
        EXPECT_EQ(Cell(c.id).colour, Text) << c.id;
    }
    // Remaining days from the local day; a negative count stays "---".
    const Veko::Utility::VirDate today = iteminfodraw::LocalNow();
    const int days = f.options->DaysBetweenDates(today, Veko::Utility::VirDate(2027, 3, 24));
    EXPECT_EQ(Cell(86).value, days >= 0 ? std::to_wstring(days) : std::wstring(L"---"));
    f.options->expiries[f.stock] = Veko::Utility::VirDate(2001, 1, 2);
    EXPECT_EQ(Cell(86).value, L"---");
    f.options->expiries[f.stock] = Veko::Utility::VirDate(2027, 13, 2);
    EXPECT_EQ(Cell(86).value, L"---");

    // The underlying's name and strike once its record is known; the other kinds and styles.
    Veko::BaseItemData record;
    record.Name = L"50ETF";
    record.PriceRate = 1000;
    record.Deci = 3;
    f.quotes->items[underlying] = record;
    info.SetStrikeValue(2750);
    info.SetKind(112);
    info.SetExerciseStyle(1);
    info.SetCallPut(1);
    info.SetExpiryDate({ 2027, 13, 32, 0, 0, 0 });
    f.options->infos[f.stock] = info;
    f.options->figures[L"previv"] = 0.25;
    f.options->figures[L"iv"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Values({ 84, 85, 80, 82, 83, 81, 97, 98 }),
              (std::vector<std::wstring> { L"50ETF", L"2.750", L"---", L"美式", L"认沽", L"", L"---", L"---" }));
    f.options->figures[L"iv"] = 0.3;
    EXPECT_EQ(Cell(98).value, L"20.0000");
    f.options->figures.erase(L"leverage");
    EXPECT_EQ(Cell(89).value, L"---");

    f.Remove(f.options);
    for (const int id : { 61, 62, 80, 98 }) EXPECT_FALSE(Cell(id).drawn) << id;
}

// The row grid: five ids in two columns take three rows, the fifth on the left; one column
// puts the same texts and colours in other cells. The clickable values keep the value cell
// narrowed to their text; a list without 最高 leaves an earlier "High" alone.
TEST_F(ItemInfoFields, RowsInOneAndTwoColumns)
{
    Picture shot(300, 200);
    HFONT number = f.theme.m.fonts.commonNumber.font;
    HFONT label = f.theme.m.fonts.commonText.font;
    const int m = 7;
    const int w = panel().labelWidth;
    const int h = panel().rowHeight;
    const std::vector<int> rows = { 22, 34, 25, 26, 28 };
    shot.Fill(Back);
    int y = 10;
    panel().DrawFieldRows(shot.dc(), y, block, rows, 2);
    EXPECT_EQ(y, 10 + 3 * h);
    const RECT fifthLabel { m, 10 + 2 * h, m + w, 10 + 3 * h };
    EXPECT_TRUE(ShowsText(shot, fifthLabel, label, Text, Flags | DT_LEFT, L"总手"));
    const RECT fifthValue { m + w, 10 + 2 * h, 150 - m, 10 + 3 * h };
    EXPECT_TRUE(ShowsText(shot, fifthValue, number, Volume, Flags | DT_RIGHT, L"1200"));
    const RECT second { 150 + m + w, 10, 300 - m, 10 + h };
    EXPECT_TRUE(ShowsText(shot, second, number, Flat, Flags | DT_RIGHT, L"3498.0"));
    const RECT high = panel().hotAreas.at(L"High");
    EXPECT_EQ(high.right, 150 - m);
    EXPECT_EQ(high.top, 10 + h);
    EXPECT_EQ(high.bottom, 10 + 2 * h);
    EXPECT_EQ(high.right - high.left, iteminfodraw::Measure(shot.dc(), number, L"3510.0").cx);

    shot.Fill(Back);
    y = 0;
    panel().DrawFieldRows(shot.dc(), y, block, rows, 1);
    EXPECT_EQ(y, 5 * h);
    EXPECT_TRUE(ShowsText(shot, RECT { m + w, 4 * h, 300 - m, 5 * h }, number, Volume, Flags | DT_RIGHT, L"1200"));
    EXPECT_TRUE(ShowsText(shot, RECT { m + w, h, 300 - m, 2 * h }, number, Flat, Flags | DT_RIGHT, L"3498.0"));
    EXPECT_EQ(panel().hotAreas.at(L"High").top, 2 * h);

    y = 0;
    panel().DrawFieldRows(shot.dc(), y, block, { 22, 26 }, 2);
    EXPECT_EQ(panel().hotAreas.at(L"High").top, 2 * h);
    EXPECT_EQ(panel().hotAreas.at(L"Low").top, 0);

    // An empty list or no price rate: nothing, the position stays.
    shot.Fill(Back);
    y = 7;
    panel().DrawFieldRows(shot.dc(), y, block, {}, 2);
    EXPECT_EQ(y, 7);
    panel().item.PriceRate = 0;
    panel().DrawFieldRows(shot.dc(), y, block, rows, 2);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(shot.Count(RECT { 0, 0, 300, 200 }, Back), 300 * 200);

    // An id without a label keeps its cell: the next one stays in its own place.
    panel().item.PriceRate = 10;
    y = 0;
    panel().DrawFieldRows(shot.dc(), y, block, { 72, 34, 28 }, 2);
    EXPECT_EQ(y, 2 * h);
    EXPECT_EQ(shot.Count(RECT { 0, 0, 150, h }, Back), 150 * h);
    EXPECT_TRUE(ShowsText(shot, RECT { m + w, h, 150 - m, 2 * h }, number, Volume, Flags | DT_RIGHT, L"1200"));
}

}  // namespace item_info_fields_test
