/*
 * Checks number parsing, case-insensitive comparison and random numbers against fixed answers. The
 * parsers get blanks, signs, trailing text, null and values out of range, both through the
 * underscore names and through the platform calls that also tell where parsing stopped. One test
 * runs under a locale with a decimal comma and puts "C" back, and the random test depends on each
 * thread having its own generator state.
 */
#include "platform/crt.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <thread>
#include <vector>

#include "decimal_comma_locale.h"

TEST(Crt, WtoiReadsLeadingDigitsOnly)
{
    struct Case {
        const wchar_t* text;
        int want;
    };
    // Parsing is decimal, so "0x1F" stops at the x and gives 0. A sign must touch its digits, and
    // values out of range stop at the nearest limit.
    const Case cases[] = {
        { L"42", 42 },          { L"  -17abc", -17 }, { L"+8", 8 },   { L"abc", 0 }, { L"", 0 },
        { L"\t\n 5", 5 },       { L"0x1F", 0 },       { L"- 3", 0 },  { L"12.9", 12 },
        { L"99999999999", INT_MAX }, { L"-99999999999", INT_MIN },
    };
    for (const Case& c : cases) EXPECT_EQ(_wtoi(c.text), c.want) << c.text;
    EXPECT_EQ(_wtoi(nullptr), 0);
    EXPECT_EQ(_wtol(L"-2147483648"), INT32_MIN);
    EXPECT_EQ(_wtoi64(L"1099511627776"), 1099511627776LL);
    EXPECT_EQ(_wtoi64(L"-99999999999999999999"), LLONG_MIN);
}

TEST(Crt, WtofReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(_wtof(L" 3.25xyz"), 3.25);
    EXPECT_DOUBLE_EQ(_wtof(L"-1e3"), -1000.0);
    EXPECT_DOUBLE_EQ(_wtof(L"\u4E2D1.5"), 0.0);
    EXPECT_DOUBLE_EQ(_wtof(L""), 0.0);
    EXPECT_DOUBLE_EQ(_wtof(L".5"), 0.5);
    EXPECT_DOUBLE_EQ(_wtof(nullptr), 0.0);
    const wchar_t* text = L"2.5e1x";
    const wchar_t* end = nullptr;
    EXPECT_DOUBLE_EQ(platform::WcsToDouble(text, &end), 25.0);
    // The five characters "2.5e1" are used, and end points at the x.
    EXPECT_EQ(end, text + 5);
}

TEST(Crt, WtofIgnoresTheUserLocale)
{
    if (!vekotest::UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma here, and none could be compiled";
    const double v = _wtof(L"3.25");
    // Reset before the check, so that the comma does not reach later tests. A parser that followed
    // the locale would have stopped at the point and given 3.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_DOUBLE_EQ(v, 3.25);
}

TEST(Crt, WcsToLongReportsWhereItStopped)
{
    const wchar_t* text = L"0x1fG";
    const wchar_t* end = nullptr;
    // Base 0 goes by the prefix: "0x1f" is 31, and "017" below is octal, 8 + 7 = 15.
    EXPECT_EQ(platform::WcsToLong(text, &end, 0), 31);
    EXPECT_EQ(end, text + 4);
    EXPECT_EQ(platform::WcsToLong(L"777", nullptr, 8), 511);
    EXPECT_EQ(platform::WcsToLong(L"017", nullptr, 0), 15);
    EXPECT_EQ(platform::WcsToULong(L"ffffffff", nullptr, 16), 0xFFFFFFFFu);
    const wchar_t* none = L"zz";
    EXPECT_EQ(platform::WcsToInt64(none, &end, 10), 0);
    // Without a digit the end pointer goes back to the start of the text.
    EXPECT_EQ(end, none);
    EXPECT_EQ(platform::WcsToLong(L"3000000000", nullptr, 10), INT32_MAX);
}

TEST(Crt, CaseInsensitiveComparisonsFoldAsciiOnly)
{
    EXPECT_EQ(_wcsicmp(L"Section", L"SECTION"), 0);
    EXPECT_LT(_wcsicmp(L"abc", L"ABD"), 0);
    EXPECT_GT(_wcsicmp(L"abcd", L"ABC"), 0);
    EXPECT_NE(_wcsicmp(L"\u00C4", L"\u00E4"), 0);
    EXPECT_EQ(_wcsnicmp(L"KeyOne", L"keyTWO", 3), 0);
    EXPECT_NE(_wcsnicmp(L"KeyOne", L"keyTWO", 4), 0);
    EXPECT_EQ(_stricmp("Cfg", "cFG"), 0);
    // Holds only after folding: unfolded, 'a' (97) is above 'B' (66).
    EXPECT_LT(_stricmp("a", "B"), 0);
    EXPECT_EQ(_strnicmp("abX", "ABy", 2), 0);
}

TEST(Crt, RandFollowsWindowsGeneratorPerThread)
{
    EXPECT_EQ(RAND_MAX, 32767);
    auto sequence = [] {
        // Seeds inside the thread that draws, since a seed set elsewhere would not reach it.
        srand(1);
        std::vector<int> v;
        for (int i = 0; i < 1000; ++i) v.push_back(rand());
        return v;
    };
    std::vector<int> a, b;
    std::thread t1([&] { a = sequence(); });
    std::thread t2([&] { b = sequence(); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, b);
    for (int v : a) ASSERT_TRUE(v >= 0 && v <= 32767);
    EXPECT_EQ(std::vector<int>(a.begin(), a.begin() + 5), (std::vector<int> { 41, 18467, 6334, 26500, 19169 }));

    // A new thread starts at seed 1; seeding one thread leaves the others alone.
    srand(12345);
    int fresh = -1;
    std::thread([&] { fresh = rand(); }).join();
    EXPECT_EQ(fresh, 41);
    platform::SeedThreadRandom(1);
    EXPECT_EQ(rand(), 41);
}
