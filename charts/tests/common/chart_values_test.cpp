/*
 * Checks how formula values turn into numbers and compare, how chart records return to their
 * initial state, and how selections and series keys are told apart. The tests share no fixture and
 * no state: each builds its values, calls the functions directly and compares with fixed results.
 * Many cases sit next to a limit, so a changed tolerance or a changed rule on letter case shows up
 * here. Text values have to be released by the test that made them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>

#include "charts/common/ChartRecords.h"
#include "charts/common/ChartValues.h"

namespace chart_values_test {

// Copies the eight bytes of a double under any type number. The payload would read as a plausible
// number if a function ignored the type, so OfType(7, 12.5) giving 0.0 proves that the type is
// looked at.
CalcParam OfType(std::uint8_t type, double payload)
{
    CalcParam value;
    value.type = type;
    std::memcpy(value.payload, &payload, 8);
    return value;
}

// The length excludes the terminator, so "MA5" is passed as 3. The caller hands the value to
// CalcParamRelease when done.
CalcParam Text(const char* text) { return CalcParam::MakeText(text, std::strlen(text)); }

TEST(ChartValuesTest, FormulaValuesAsNumbers)
{
    // The two results are independent. 5e-9 counts as zero, yet its number comes back unchanged;
    // 1e-8 itself already counts as non-zero, and -2e-8 shows that the size matters and not the
    // sign.
    struct Case {
        CalcParam value;
        bool nonZero;
        double number;
    } const cases[] = {
        { CalcParam::MakeDouble(5e-9), false, 5e-9 },
        { CalcParam::MakeDouble(-2e-8), true, -2e-8 },
        { CalcParam::MakeDouble(1e-8), true, 1e-8 },
        { CalcParam::MakeDouble(0.0), false, 0.0 },
        { CalcParam::MakeInt(0), false, 0.0 },
        { CalcParam::MakeInt(-7), true, -7.0 },
        { CalcParam {}, false, 0.0 },
        { OfType(7, 12.5), false, 0.0 },   // not a type that carries a number
        { OfType(6, 12.5), false, 0.0 },   // a 32-bit value, not a number
        { OfType(255, 1.0), false, 0.0 },
    };
    // The type is a byte, which would print as a character without the cast to int.
    for (const Case& c : cases) {
        EXPECT_EQ(IsFormulaValueNonZero(c.value), c.nonZero) << int(c.value.type);
        EXPECT_EQ(FormulaValueAsDouble(c.value), c.number) << int(c.value.type);
    }
}

TEST(ChartValuesTest, FormulaValuesCompare)
{
    CalcParam text = Text("MA5");
    CalcParam sameText = Text("MA5");
    CalcParam otherText = Text("MA10");
    // An integer and a double compare with a tolerance: 3 and 3.000000001 differ by 1e-9 and are
    // equal, while 3.0001 is 1e-4 away and is not. Both orders are checked because the mixed case
    // must be symmetric.
    const CalcParam three = CalcParam::MakeInt(3);
    const CalcParam nearlyThree = CalcParam::MakeDouble(3.000000001);
    EXPECT_TRUE(CalcParamEquals(three, nearlyThree));
    EXPECT_TRUE(CalcParamEquals(nearlyThree, three));
    EXPECT_FALSE(CalcParamEquals(three, CalcParam::MakeDouble(3.0001)));
    EXPECT_FALSE(CalcParamEquals(text, three));
    EXPECT_FALSE(CalcParamEquals(three, text));
    EXPECT_TRUE(CalcParamEquals(text, sameText));
    EXPECT_FALSE(CalcParamEquals(text, otherText));
    EXPECT_TRUE(CalcParamEquals(CalcParam {}, CalcParam {}));
    EXPECT_FALSE(CalcParamEquals(CalcParam {}, three));
    EXPECT_TRUE(CalcParamEquals(CalcParam::MakeValue32(9), CalcParam::MakeValue32(9)));
    EXPECT_FALSE(CalcParamEquals(CalcParam::MakeValue32(9), CalcParam::MakeValue32(10)));
    EXPECT_FALSE(CalcParamEquals(OfType(7, 1.0), OfType(7, 1.0))) << "an unknown type equals nothing";
    // The fraction is cut off towards zero: -3.9 becomes -3, where rounding down would give -4. A
    // text has no number and gives 0.
    EXPECT_EQ(CalcParamToInt(CalcParam::MakeDouble(-3.9)), -3);
    EXPECT_EQ(CalcParamToInt(text), 0);
    CalcParamRelease(text);
    CalcParamRelease(sameText);
    CalcParamRelease(otherText);
}

TEST(ChartValuesTest, RecordsGoBackToTheirInitialState)
{
    // Each field first gets a value other than its initial one, so a field that the reset forgets
    // keeps the wrong value and fails below.
    ChartDataRequest request;
    request.key.DataType = L"Trend";
    request.requestId = 8;
    request.mode = 0;
    request.sent = request.answered = true;
    request.caption = L"x";
    request.parameters = L"y";
    InitChartDataRequest(request);
    EXPECT_EQ(request.key, Veko::DataKey());
    EXPECT_EQ(request.requestId, -1);
    EXPECT_EQ(request.mode, 4);
    EXPECT_FALSE(request.sent);
    EXPECT_FALSE(request.answered);
    EXPECT_TRUE(request.caption.empty() && request.parameters.empty());

    IndicatorScaleState scale;
    scale.range = { 1, 2 };
    scale.ownRange = { 3, 4 };
    scale.firstBar = scale.lastBar = scale.highBar = scale.lowBar = scale.indicator = scale.hotLine = 5;
    scale.kind = scale.scaleType = scale.decimals = 6;
    scale.fixed = scale.reversed = 1;
    InitIndicatorScaleState(scale);
    // An empty range is inverted: the minimum starts at the largest double and the maximum at the
    // lowest. The first value taken in by a plain min and max, say 12.5, then becomes both ends.
    // lowest() is needed because min() is the smallest positive double.
    EXPECT_EQ(scale.range.minimum, std::numeric_limits<double>::max());
    EXPECT_EQ(scale.range.maximum, std::numeric_limits<double>::lowest());
    EXPECT_TRUE(scale.range.IsEmpty());
    EXPECT_TRUE(scale.ownRange.IsEmpty());
    for (int index : { scale.indicator, scale.firstBar, scale.lastBar, scale.highBar, scale.lowBar, scale.hotLine })
        EXPECT_EQ(index, -1);
    for (int number : { scale.kind, scale.scaleType, scale.decimals, int(scale.fixed), int(scale.reversed) })
        EXPECT_EQ(number, 0);

    // A thousand characters don't fit into a string's internal buffer, so the storage is on the
    // heap. clear() alone would empty the text but may keep that capacity.
    TextPair pair { std::wstring(1000, L'a'), L"b" };
    ReleaseTextPair(pair);
    EXPECT_TRUE(pair.first.empty() && pair.second.empty());
    EXPECT_LT(pair.first.capacity(), 1000u) << "the storage is given back";
}

TEST(ChartRecordsTest, SelectionsCompareWithoutLineAndPoint)
{
    ChartSelection a;
    EXPECT_FALSE(a.IsSet());
    EXPECT_TRUE(a.IsEmpty());
    a.key = Veko::STKPTR(1, L"600000");
    a.graphIndex = 0;
    a.name = L"MACD";
    a.lineIndex = 1;
    a.pointIndex = 30;
    a.outputLine = 2;
    a.outputColumn = 0;
    a.text = L"DIF";
    EXPECT_TRUE(a.IsSet());
    EXPECT_FALSE(a.IsEmpty());

    ChartSelection b;
    // After the copy, three things change: the name's case, the line from 1 to 4 and the point
    // from 30 to 2. None of them makes a different selection.
    b.Assign(a);
    b.name = L"macd";
    b.lineIndex = 4;
    b.pointIndex = 2;
    EXPECT_FALSE(a.Differs(b));

    // Starts from a fresh copy of a on each call, so one check tests one changed field and changes
    // don't add up.
    auto changed = [&](auto change) {
        ChartSelection c = a;
        change(c);
        return a.Differs(c);
    };
    EXPECT_TRUE(changed([](ChartSelection& c) { c.graphIndex = 1; }));
    EXPECT_TRUE(changed([](ChartSelection& c) { c.name = L"KDJ"; }));
    EXPECT_TRUE(changed([](ChartSelection& c) { c.outputLine = 3; }));
    EXPECT_TRUE(changed([](ChartSelection& c) { c.outputColumn = 3; }));
    EXPECT_TRUE(changed([](ChartSelection& c) { c.text = L"dif"; })) << "the text compares exactly";

    b.Reset();
    // The cleared market is -1 because 0 can be a market of its own, as in the ordering test
    // below.
    EXPECT_EQ(b.key.MarketID, -1);
    EXPECT_EQ(b.key.Market, -1);
    EXPECT_EQ(b.key.Serial, -1);
    EXPECT_TRUE(b.key.VKCode.empty() && b.name.empty() && b.text.empty());
    for (int n : { b.indicator, b.graphIndex, b.lineIndex, b.pointIndex, b.outputLine, b.outputColumn })
        EXPECT_EQ(n, -1);

    // Set needs a graph and a text; empty needs no instrument or no name.
    ChartSelection d;
    // IsSet and IsEmpty look at different fields and are not opposites: with graph 2 and text "K"
    // but no instrument, both are true.
    d.graphIndex = 2;
    EXPECT_FALSE(d.IsSet());
    d.text = L"K";
    EXPECT_TRUE(d.IsSet());
    d.name = L"MA";
    EXPECT_TRUE(d.IsEmpty()) << "no instrument";
}

TEST(ChartRecordsTest, StockInfoRecordAndSeriesOrdering)
{
    const StockInfoRecord record;
    EXPECT_EQ(record.id, -1);
    EXPECT_EQ(record.decimals, -1);
    EXPECT_TRUE(record.code.empty() && record.children.empty() && record.unit.empty());
    for (double v : record.values) EXPECT_EQ(v, 0);
    for (double v : record.extras) EXPECT_EQ(v, 0);
    EXPECT_TRUE(WStringNotEqual(L"a", L"A"));
    EXPECT_FALSE(WStringNotEqual(L"a", L"a"));

    auto key = [](int market, const wchar_t* code, const wchar_t* type, const wchar_t* param, const wchar_t* date,
                  int number) {
        SeriesKey k;
        k.key.Stock = Veko::STKPTR(market, code);
        k.key.DataType = type;
        k.key.Param = param;
        k.key.Date = date;
        k.number = number;
        return k;
    };
    // insert reports false when the set already holds an equivalent key, so the result shows
    // directly whether two keys mean the same series.
    std::set<SeriesKey, SeriesKeyLess> keys;
    EXPECT_TRUE(keys.insert(key(1, L"ag2406", L"Trend", L"", L"20240301", 0)).second);
    EXPECT_FALSE(keys.insert(key(1, L"AG2406", L"Trend", L"", L"20240308", 0)).second)
        << "the date and the code's case make no other series";
    EXPECT_TRUE(keys.insert(key(1, L"ag2406", L"Trend", L"", L"", 1)).second);
    EXPECT_TRUE(keys.insert(key(1, L"ag2406", L"KLine_AnyMin", L"3", L"", 0)).second);
    EXPECT_TRUE(keys.insert(key(1, L"ag2406", L"KLine_AnyMin", L"5", L"", 0)).second);
    EXPECT_TRUE(keys.insert(key(0, L"zz", L"Trend", L"", L"", 9)).second);
    // Each key is flattened to its market and to type, parameter and number in one text.
    // "KLine_AnyMin30" therefore means parameter 3 and number 0, not parameter 30. Six inserts
    // leave five keys; market 0 comes first although it went in last.
    std::vector<std::pair<int, std::wstring>> order;
    for (const auto& k : keys) order.emplace_back(k.key.Stock.MarketID, k.key.DataType + k.key.Param + std::to_wstring(k.number));
    const std::vector<std::pair<int, std::wstring>> expected { { 0, L"Trend9" }, { 1, L"KLine_AnyMin30" },
                                                               { 1, L"KLine_AnyMin50" }, { 1, L"Trend0" }, { 1, L"Trend1" } };
    EXPECT_EQ(order, expected);
}

}  // namespace chart_values_test
