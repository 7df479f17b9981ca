#include <gtest/gtest.h>

#include "charts/layers/EngineMarkets.h"
#include "charts/layers/EnginePeriods.h"
#include "sdk/quote/DataKey.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace engine_tables_test {

Veko::DataKey Cycle(const std::wstring& type, const std::wstring& param = L"")
{
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(2000, L"rb2705");
    key.DataType = type;
    key.Param = param;
    return key;
}

TEST(EnginePeriods, CycleNamesGoForwardToKindMultiplierAndCode)
{
    const struct {
        const wchar_t* type;
        const wchar_t* param;
        int kind;
        int multiplier;
        int code;
    } cases[] = {
        { L"KLine_Min", L"", 6, 1, 0 },         { L"KLine_5Min", L"", 6, 5, 2 },
        { L"KLine_Hour", L"", 6, 60, 5 },       { L"KLine_AnyMin", L"7", 6, 7, 6 },
        { L"KLine_Day", L"", 7, 1, 7 },         { L"KLine_AnyDay", L"3", 7, 3, 10 },
        { L"KLine_Year", L"", 11, 1, 12 },      { L"KLine_4Hour", L"", 6, 240, 15 },
        { L"KLine_5Second", L"", 5, 5, 17 },    { L"KLine_AnySecond", L"20", 5, 20, 19 },
        // Forward only.
        { L"KLine_10Min", L"", 6, 10, 6 },      { L"KLine_15Second", L"", 5, 15, 19 },
    };
    for (const auto& c : cases) {
        int kind = -1;
        int multiplier = -1;
        std::uint16_t code = 99;
        ToEnginePeriod(Cycle(c.type, c.param), kind, multiplier, code);
        EXPECT_EQ(kind, c.kind) << c.type;
        EXPECT_EQ(multiplier, c.multiplier) << c.type;
        EXPECT_EQ(code, c.code) << c.type;
    }
}

TEST(EnginePeriods, NamesOutsideTheTableLeaveThePresetCode)
{
    // "KLine_Second" only comes back from the engine; names compare with their case.
    for (const wchar_t* type : { L"KLine_Second", L"kline_day", L"Trend", L"" }) {
        int kind = -1;
        int multiplier = -1;
        std::uint16_t code = EnginePeriodDay;
        ToEnginePeriod(Cycle(type), kind, multiplier, code);
        EXPECT_EQ(code, EnginePeriodDay) << type;
        EXPECT_EQ(kind, -1) << type;
        EXPECT_EQ(multiplier, -1) << type;
    }
}

TEST(EnginePeriods, CodesComeBackWithTheAnyCountForTheAnyCycles)
{
    const struct {
        int code;
        int kind;
        int multiplier;
        const wchar_t* type;
    } cases[] = {
        { 0, 6, 1, L"KLine_Min" },      { 6, 6, 9, L"KLine_AnyMin" },   { 10, 7, 9, L"KLine_AnyDay" },
        { 13, 3, 1, L"" },              { 16, 5, 1, L"KLine_Second" },  { 19, 5, 9, L"KLine_AnySecond" },
        { 20, 0, 1, L"" },              { -1, 0, 1, L"" },              { 65535, 0, 1, L"" },
    };
    for (const auto& c : cases) {
        int kind = -1;
        int multiplier = -1;
        std::wstring type = L"left over";
        FromEnginePeriod(c.code, 9, kind, multiplier, type);
        EXPECT_EQ(kind, c.kind) << c.code;
        EXPECT_EQ(multiplier, c.multiplier) << c.code;
        EXPECT_EQ(type, c.type) << c.code;
        EXPECT_EQ(IsKnownPeriod(c.code), c.kind != 0) << c.code;
    }
}

TEST(EngineMarkets, IdentifiersMapToNumbersAndNumbersBack)
{
    const int numbers[][2] = { { 1000, 1 },   { 1001, 2 },   { 20000, 3 },  { 21005, 5 },  { 2301, 8 },
                               { 6003, 16 },  { 13000, 21 }, { 13006, 21 }, { 13015, 21 }, { 13007, 0 },
                               { 13008, 22 }, { 13014, 23 }, { 3000, 25 },  { 9002, 0 },   { -1, 0 } };
    for (const auto& [marketId, number] : numbers) EXPECT_EQ(EngineMarketNumber(marketId), number) << marketId;
    const int back[][2] = { { 1, 1000 }, { 3, 0 }, { 5, 2000 }, { 16, 6001 }, { 22, 13009 }, { 25, 3000 }, { 0, 0 }, { 26, 0 } };
    for (const auto& [number, marketId] : back) EXPECT_EQ(EngineMarketIdentifier(number), marketId) << number;
}

TEST(EngineMarkets, ProductCategoriesFollowTheGroupKind)
{
    const int cases[][3] = { { 1000, 20, 0 },  { 1000, 205, 0 }, { 1000, 100, 1 }, { 1000, 211, 1 }, { 1000, 200, 2 },
                             { 1000, 10, 3 },  { 2000, 131, 4 }, { 1000, 204, 5 }, { 1000, 40, 7 },  { 1000, 203, 8 },
                             { 1000, 999, 255 }, { 9002, 20, 6 }, { 9005, 999, 6 }, { 9004, 20, 0 } };
    for (const auto& [marketId, kind, category] : cases)
        EXPECT_EQ(EngineProductCategory(marketId, kind), category) << marketId << " " << kind;
}

TEST(EnginePeriods, TheRecordLimitRefusesValuesBelowOne)
{
    SetMaxDataRecords(12);
    SetMaxDataRecords(0);
    SetMaxDataRecords(-5);
    EXPECT_EQ(GetMaxDataRecords(), 12);
    SetMaxDataRecords(DefaultMaxDataRecords);
}

}  // namespace engine_tables_test
