/*
 * Tables of inputs and expected texts pin down two formatting functions, one for amounts and one
 * for weekday names, without a chart window.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "charts/kline/KLineCursorData.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_cursor_data_test {

TEST(KLineCursorData, AmountsTakeTheirUnitAtEachStep)
{
    struct Case {
        double amount;
        const wchar_t* text;
    };
    // Below 1e4 the text is padded to eight characters; from each threshold on the amount is
    // divided by its unit, so 123456789 / 1e8 shows as 1.23.
    const Case cases[] = {
        { 9999.99, L" 9999.99" }, { 1e4, L"1.00万" },     { 1e8, L"1.00亿" },
        { 1e12, L"1.00万亿" },    { 0, L"    0.00" },      { 123456789.0, L"1.23亿" },
    };
    for (const Case& c : cases) EXPECT_EQ(FormatKLineAmount(c.amount), c.text) << c.amount;
    // Figures far past any buffer come out whole.
    const std::wstring huge = FormatKLineAmount(1e300);
    // 1e300 / 1e12 leaves 289 digits before the decimals and the unit.
    EXPECT_GT(huge.size(), 280u);
    EXPECT_EQ(huge.substr(huge.size() - 2), L"万亿");
    EXPECT_EQ(FormatKLineAmount(std::numeric_limits<double>::quiet_NaN()), L"------");
}

TEST(KLineCursorData, WeekdaysByDate)
{
    struct Case {
        int y, m, d;
        const wchar_t* name;
    };
    // 1900 is no leap year, so its 1 March directly follows 28 February, while 2024 has the 29th.
    const Case cases[] = {
        { 2024, 1, 2, L"二" }, { 2024, 2, 29, L"四" }, { 2000, 1, 1, L"六" },
        { 2026, 12, 27, L"日" }, { 1900, 3, 1, L"四" }, { 2023, 12, 31, L"日" },
    };
    for (const Case& c : cases) EXPECT_EQ(KLineWeekdayName(c.y, c.m, c.d), c.name) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_TRUE(KLineWeekdayName(2024, 13, 1).empty());
    EXPECT_TRUE(KLineWeekdayName(2024, 0, 1).empty());
}

}  // namespace kline_cursor_data_test
