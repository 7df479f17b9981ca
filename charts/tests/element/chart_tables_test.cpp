/*
 * Pins chosen entries of the constant chart tables and settings to literal values: cycle names and
 * codes, list ends, quote item names and default settings. The tests only read, so they share no
 * changing state and need no order. Looking up a key that a table lacks is a normal result here:
 * the name lookups answer with an empty string and the code lookup with an empty optional.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "charts/element/ChartTables.h"

TEST(ChartTablesTest, CycleMenuOffersNoYearAndStartsWithTheTimeSharingChart)
{
    EXPECT_EQ(FindCycleMenuName(L"KLine_Year"), L"");
    EXPECT_EQ(FindCycleMenuName(L"KLine_AnyMin"), L"");
    EXPECT_EQ(std::wstring(CycleMenuTable[0].cycle), L"Trend");
    EXPECT_EQ(std::wstring(CycleMenuTable[0].name), L"分时");
    EXPECT_EQ(FindCycleMenuName(L"KLine_Hour"), L"60分钟");
    EXPECT_EQ(std::wstring(CycleMenuTable[CycleMenuTableSize - 1].cycle), L"KLine_Season");
}

TEST(ChartTablesTest, FormulaEngineCodesByCycle)
{
    struct Case {
        const wchar_t* cycle;
        int code;
    };
    // Codes are not unique: KLine_10Min, KLine_3Hour and KLine_AnyMin share 6, so a code cannot be
    // turned back into its cycle.
    const Case cases[] = { { L"KLine_Year", 12 },     { L"KLine_Min", 0 },       { L"KLine_10Min", 6 },
                           { L"KLine_3Hour", 6 },     { L"KLine_AnyMin", 6 },    { L"KLine_15Second", 19 },
                           { L"KLine_30Second", 18 }, { L"KLine_AnySecond", 19 }, { L"KLine_2Hour", 14 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cycle, c.cycle + std::wcslen(c.cycle)));
        const auto code = FindCalcCycleCode(c.cycle);
        // Fatal, because reading an empty optional on the next line would be undefined.
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, c.code);
    }
    // Exact and case-sensitive; no cycle has 13.
    EXPECT_FALSE(FindCalcCycleCode(L"kline_year").has_value());
    EXPECT_FALSE(FindCalcCycleCode(L"Trend").has_value());
    for (const CycleCode& entry : CalcCycleCodes) EXPECT_NE(entry.code, 13);
}

TEST(ChartTablesTest, ShortNamesCarryOnlyTheUnitForAnyLengthCycles)
{
    EXPECT_EQ(FindCycleShortName(L"KLine_AnySecond"), L"秒");
    EXPECT_EQ(FindCycleShortName(L"KLine_AnyDay"), L"天");
    // Hours are written in minutes here: 4 times 60 gives 240.
    EXPECT_EQ(FindCycleShortName(L"KLine_4Hour"), L"240分");
    EXPECT_EQ(FindCycleShortName(L"KLine_Year"), L"");
}

TEST(ChartTablesTest, MultiCycleListStartsWithTheEmptyCycle)
{
    EXPECT_EQ(std::wstring(MultiCycleList[0]), L"");
    EXPECT_EQ(std::wstring(MultiCycleList[MultiCycleListSize - 1]), L"KLine_Year");
    EXPECT_EQ(std::wstring(RecentDayItems[1]), L"-");
    EXPECT_EQ(std::wstring(RecentDayItems[12]), L"选择日期");
}

TEST(ChartTablesTest, CatalogueHasNinetyNineDistinctItemsAndNone72)
{
    std::set<int> ids;
    // A set drops repeats, so its size equals the table's only if no id occurs twice.
    for (const QuoteItemName& item : QuoteItemCatalogue) ids.insert(item.id);
    EXPECT_EQ(ids.size(), QuoteItemCatalogueSize);
    EXPECT_FALSE(ids.count(72));
    EXPECT_FALSE(ids.count(0));
    EXPECT_FALSE(ids.count(1));
    const auto nameOf = [](int id) {
        for (const QuoteItemName& item : QuoteItemCatalogue)
            if (item.id == id) return std::wstring(item.name);
        // An id that is not in the table gives empty text, so its comparison below fails without
        // stopping the others.
        return std::wstring();
    };
    EXPECT_EQ(nameOf(65), L"净值");
    EXPECT_EQ(nameOf(56), L"净价");
    EXPECT_EQ(nameOf(38), L"结算");
    EXPECT_EQ(nameOf(81), L"到期日");
    EXPECT_EQ(nameOf(101), L"订货差");
}

TEST(ChartTablesTest, SettingsStartAtTheirDefaults)
{
    EXPECT_EQ(CommonSwitchIndicators, L"KDJ,MACD,DMA");
    EXPECT_EQ(DefaultKLineCycle, L"KLine_Day");
    EXPECT_EQ(DiagnosisAddress, L"");
    EXPECT_EQ(ProfitLossAvgPriceField, L"136");
    EXPECT_EQ(RecentCycle, L"KLine_Day");
}
