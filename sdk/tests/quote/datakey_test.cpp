#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sdk/quote/DataKey.h"

using Veko::DataKey;
using Veko::STKPTR;

namespace {

DataKey MakeKey(const wchar_t* type, const wchar_t* param = L"", const wchar_t* date = L"")
{
    DataKey key;
    key.Stock = STKPTR(12, L"AB12", 3, 4);
    key.DataType = type;
    key.Param = param;
    key.Date = date;
    return key;
}

}  // namespace

TEST(DataKey, DerivationFollowsTheRuleLists)
{
    struct Case {
        const wchar_t* type;
        const wchar_t* param;
        const wchar_t* base;
        const wchar_t* baseParam;
        int ratio;
        int minutes;
    };
    const Case cases[] = {
        { L"KLine_AnyMin", L"120", L"KLine_Hour", L"", 2, 120 },
        { L"KLine_AnyMin", L"90", L"KLine_5Min", L"", 18, 90 },
        { L"KLine_AnyMin", L"7", L"KLine_Min", L"", 7, 7 },
        { L"KLine_AnyMin", L"", L"KLine_Hour", L"", 1, 0 },
        { L"KLine_AnyMin", L"60", L"KLine_Hour", L"", 1, 60 },
        { L"KLine_AnyMin", L"abc", L"KLine_Hour", L"", 1, 0 },  // not a number reads as 0
        { L"KLine_15Min", L"", L"KLine_5Min", L"", 3, 15 },
        { L"KLine_3Min", L"", L"KLine_Min", L"", 3, 3 },
        { L"KLine_30Min", L"", L"KLine_5Min", L"", 6, 30 },
        { L"KLine_10Min", L"", L"KLine_5Min", L"", 2, 10 },
        { L"KLine_20Min", L"", L"KLine_5Min", L"", 4, 20 },
        { L"KLine_5Min", L"9", L"KLine_5Min", L"", 1, 5 },
        { L"KLine_4Hour", L"", L"KLine_Hour", L"", 4, 240 },
        { L"KLine_2Hour", L"7", L"KLine_Hour", L"", 2, 120 },
        { L"KLine_Hour", L"9", L"KLine_Hour", L"9", 1, 60 },
        { L"KLine_Week", L"", L"KLine_Day", L"", 0, 0 },
        { L"KLine_AnyDay", L"3", L"KLine_Day", L"", 3, 0 },
        { L"KLine_Day", L"", L"KLine_Day", L"", 1, 0 },
        { L"KLine_AnySecond", L"20", L"KLine_Second", L"", 20, 0 },
        { L"KLine_10Second", L"4", L"KLine_10Second", L"4", 4, 0 },
        { L"KLine_30Second", L"", L"KLine_30Second", L"", 1, 0 },
        { L"Trend", L"5", L"Trend", L"5", 5, 0 },
    };
    for (const Case& c : cases) {
        const DataKey key = MakeKey(c.type, c.param, L"20240607");
        const DataKey base = key.GetBaseKey();
        EXPECT_EQ(base.DataType, c.base) << c.type << L" " << c.param;
        EXPECT_EQ(base.Param, c.baseParam) << c.type << L" " << c.param;
        EXPECT_EQ(base.Stock, key.Stock);
        EXPECT_EQ(base.Stock.Market, 3);
        EXPECT_EQ(base.Date, L"20240607");
        EXPECT_EQ(key.GetBaseRatio(), c.ratio) << c.type << L" " << c.param;
        EXPECT_EQ(key.GetPeriodMinutes(), c.minutes) << c.type << L" " << c.param;
    }
}

TEST(DataKey, CanBuildFromTakesTheFirstRuleThatHolds)
{
    struct Case {
        const wchar_t* type;
        const wchar_t* param;
        const wchar_t* source;
        bool answer;
    };
    const Case cases[] = {
        { L"KLine_AnyMin", L"120", L"KLine_Hour", true },  { L"KLine_AnyMin", L"120", L"KLine_5Min", true },
        { L"KLine_AnyMin", L"120", L"KLine_Min", true },   { L"KLine_AnyMin", L"7", L"KLine_5Min", false },
        { L"KLine_AnyMin", L"7", L"KLine_Min", true },     { L"KLine_AnyMin", L"90", L"KLine_Hour", false },
        { L"KLine_5Min", L"", L"KLine_5Min", true },       { L"KLine_15Min", L"", L"KLine_Min", false },
        { L"KLine_3Min", L"", L"KLine_Min", true },        { L"KLine_4Hour", L"", L"KLine_Hour", true },
        { L"KLine_Week", L"", L"KLine_Day", true },        { L"KLine_Day", L"", L"KLine_Day", true },
        { L"KLine_Week", L"", L"KLine_Hour", false },      { L"KLine_10Second", L"", L"Trend", true },
        { L"KLine_10Second", L"", L"", true },             { L"KLine_AnySecond", L"3", L"KLine_Day", true },
        { L"KLine_Hour", L"", L"KLine_Hour", false },      { L"Trend", L"", L"Trend", false },
        { L"Trend", L"", L"KLine_Day", false },            { L"kline_Week", L"", L"KLine_Day", false },
        { L"KLine_Week", L"", L"kline_Day", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeKey(c.type, c.param).CanBuildFrom(c.source), c.answer) << c.type << L" " << c.param << L" from " << c.source;
}

TEST(DataKey, KindsAndPeriodClasses)
{
    EXPECT_TRUE(MakeKey(L"Trend").IsTrend());
    EXPECT_TRUE(MakeKey(L"HisTrend").IsHisTrend());
    EXPECT_TRUE(MakeKey(L"Tick").IsTick());
    EXPECT_TRUE(MakeKey(L"PartTick").IsPartTick());
    EXPECT_TRUE(MakeKey(L"FullTick").IsFullTick());
    EXPECT_FALSE(MakeKey(L"trend").IsTrend());
    EXPECT_TRUE(MakeKey(L"KLine_").IsKLine());
    EXPECT_FALSE(MakeKey(L"KLine").IsKLine());
    EXPECT_FALSE(MakeKey(L"Trend").IsKLine());

    const std::set<std::wstring> second { L"KLine_Second", L"KLine_5Second", L"KLine_10Second", L"KLine_15Second",
                                          L"KLine_30Second", L"KLine_AnySecond" };
    const std::set<std::wstring> dayOrLonger { L"KLine_Day", L"KLine_AnyDay", L"KLine_Week", L"KLine_Month",
                                               L"KLine_Season", L"KLine_Year" };
    const std::set<std::wstring> stored { L"KLine_Day", L"KLine_Hour", L"KLine_5Min", L"KLine_Min", L"KLine_Second",
                                          L"KLine_5Second", L"KLine_30Second" };
    const std::set<std::wstring> custom { L"KLine_AnyDay", L"KLine_AnyMin", L"KLine_AnySecond" };
    const wchar_t* all[] = { L"KLine_Second", L"KLine_5Second", L"KLine_10Second", L"KLine_15Second", L"KLine_30Second",
                             L"KLine_AnySecond", L"KLine_Min", L"KLine_3Min", L"KLine_5Min", L"KLine_10Min",
                             L"KLine_15Min", L"KLine_20Min", L"KLine_30Min", L"KLine_AnyMin", L"KLine_Hour",
                             L"KLine_2Hour", L"KLine_3Hour", L"KLine_4Hour", L"KLine_Day", L"KLine_AnyDay",
                             L"KLine_Week", L"KLine_Month", L"KLine_Season", L"KLine_Year", L"Trend" };
    for (const wchar_t* name : all) {
        const DataKey key = MakeKey(name);
        EXPECT_EQ(key.IsSecondKLine(), second.contains(name)) << name;
        EXPECT_EQ(key.IsDayOrLonger(), dayOrLonger.contains(name)) << name;
        EXPECT_EQ(key.IsStoredKLinePeriod(), stored.contains(name)) << name;
        EXPECT_EQ(key.IsCustomPeriod(), custom.contains(name)) << name;
    }
}

TEST(DataKey, OrderComparesTextsExactlyAndTheCodeIgnoringCase)
{
    EXPECT_EQ(MakeKey(L"Tick"), [] {
        DataKey k = MakeKey(L"Tick");
        k.Stock.VKCode = L"ab12";
        k.Stock.Serial = 99;
        return k;
    }());
    EXPECT_NE(MakeKey(L"Tick"), MakeKey(L"tick"));
    EXPECT_NE(MakeKey(L"Tick", L"1"), MakeKey(L"Tick"));
    EXPECT_NE(MakeKey(L"Tick", L"", L"d"), MakeKey(L"Tick"));

    // Each later field decides only when the earlier ones are equal.
    DataKey lowMarket = MakeKey(L"Z", L"Z", L"Z");
    lowMarket.Stock.MarketID = 11;
    EXPECT_LT(lowMarket, MakeKey(L"A"));
    EXPECT_LT(MakeKey(L"A", L"Z", L"Z"), MakeKey(L"B"));
    EXPECT_LT(MakeKey(L"A", L"A", L"Z"), MakeKey(L"A", L"B"));
    EXPECT_LT(MakeKey(L"A", L"A", L"A"), MakeKey(L"A", L"A", L"B"));
    EXPECT_LT(MakeKey(L"B"), MakeKey(L"a"));  // exact: upper case sorts first
    EXPECT_GT(MakeKey(L"A", L"A", L"B"), MakeKey(L"A", L"A", L"A"));
    EXPECT_FALSE(MakeKey(L"A") > MakeKey(L"A"));
    EXPECT_FALSE(MakeKey(L"A") < MakeKey(L"A"));
}

TEST(DataKey, JsonWritesParamAndDateOnlyWhenSet)
{
    DataKey key = MakeKey(L"");
    Json::Value json = key.ToJson();
    EXPECT_EQ(json.getMemberNames(), (Json::Value::Members { L"DataType", L"Stock" }));
    EXPECT_EQ(json[L"DataType"], Json::Value(L""));
    DataKey back;
    back.FromJson(json);
    EXPECT_EQ(back, key);
    EXPECT_EQ(back.Stock.Market, 3);

    key = MakeKey(L"KLine_AnyMin", L"7", L"20240607");
    json = key.ToJson();
    EXPECT_EQ(json[L"Param"], Json::Value(L"7"));
    EXPECT_EQ(json[L"Date"], Json::Value(L"20240607"));
    back = DataKey();
    back.FromJson(json);
    EXPECT_EQ(back, key);
}

TEST(DataKey, TextRoundTripAndBadText)
{
    const DataKey key = MakeKey(L"KLine_AnyMin", L"7", L"20240607");
    const std::wstring text = key.ToText();
    EXPECT_EQ(text.find(L'\n'), text.size() - 1) << "compact: one line";
    DataKey back;
    back.FromText(text);
    EXPECT_EQ(back, key);

    const std::wstring bad[] = { L"", L"[1,2]", L"\"text\"", L"{\"Stock\":", L"null", std::wstring(5000, L'[') };
    for (const std::wstring& b : bad) {
        DataKey unchanged = key;
        ASSERT_NO_THROW(unchanged.FromText(b)) << b.size();
        EXPECT_EQ(unchanged, key);
    }
}

TEST(DataKey, FromJsonOfWrongKinds)
{
    DataKey key = MakeKey(L"Tick", L"1", L"2");
    key.FromJson(Json::Value(Json::arrayValue));
    EXPECT_EQ(key, MakeKey(L"Tick", L"1", L"2"));

    Json::Value wrong(Json::objectValue);
    wrong[L"Stock"] = L"(1,A)";  // not an object: the stock stays
    wrong[L"DataType"] = 5;
    wrong[L"Param"] = true;
    key.FromJson(wrong);
    EXPECT_EQ(key.Stock, STKPTR(12, L"AB12"));
    EXPECT_TRUE(key.DataType.empty());
    EXPECT_TRUE(key.Param.empty());
    EXPECT_TRUE(key.Date.empty());
}

TEST(DataKey, ParamsThatAreNotSmallNumbers)
{
    const wchar_t* params[] = { L"99999999999", L"-99999999999", L"-120", L"1e3", L" 60", L"\u0660" };
    for (const wchar_t* param : params) {
        for (const wchar_t* type : { L"KLine_AnyMin", L"KLine_AnyDay", L"KLine_2Hour" }) {
            const DataKey key = MakeKey(type, param);
            EXPECT_NO_THROW({
                key.GetBaseKey();
                key.GetBaseRatio();
                key.GetPeriodMinutes();
                key.CanBuildFrom(L"KLine_Hour");
            });
        }
    }
    EXPECT_EQ(MakeKey(L"KLine_AnyMin", L"-120").GetBaseRatio(), 1);
    EXPECT_EQ(MakeKey(L"KLine_AnyMin", L" 60").GetBaseRatio(), 1);
}

TEST(DataKey, AccessorsCopyAndSetDataTypeSetsBoth)
{
    DataKey key = MakeKey(L"Tick", L"p", L"d");
    EXPECT_EQ(key.GetParam(), L"p");
    EXPECT_EQ(key.GetDate(), L"d");
    key.SetDataType({ L"KLine_AnyMin", L"15" });
    EXPECT_EQ(key.DataType, L"KLine_AnyMin");
    EXPECT_EQ(key.Param, L"15");
}
