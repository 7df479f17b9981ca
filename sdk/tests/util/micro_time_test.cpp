#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "sdk/util/MicroTime.h"

TEST(MicroTime, FormatDurationCases)
{
    const std::pair<std::int64_t, const wchar_t*> cases[] = {
        { 90061001000LL, L"1d 01:01:01.001" },
        { 61000000LL, L"00:01:01" },
        { 500LL, L"00:00:00.000" },
        { 0LL, L"00:00:00" },
        { 86400000000LL * 12 + 999999LL, L"12d 00:00:00.999" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatDuration(value), text) << value;
}

TEST(MicroTime, FormatDateTimeIsLocalTimeWithMilliseconds)
{
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2001-09-09 01:46:40.123456 UTC; "%x" is the C locale's date.
    EXPECT_EQ(FormatDateTime(1000000000123456LL), L"09/09/01 01:46:40.123");
    EXPECT_EQ(FormatDateTime(5000LL), L"01/01/70 00:00:00.005");
    if (saved)
        ::setenv("TZ", savedZone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(MicroTime, ClocksOfBothModes)
{
    const std::int64_t wall = GetTimeMicroseconds(false);
    EXPECT_EQ(wall % 1000, 0) << "wall-clock mode counts whole milliseconds";
    EXPECT_NEAR(static_cast<double>(wall) / 1e6, static_cast<double>(std::time(nullptr)), 2.0);

    const std::int64_t first = GetTimeMicroseconds(true);
    const std::int64_t second = GetTimeMicroseconds(true);
    EXPECT_GE(second, first);
}
