/*
 * Checks FormatW and the buffer functions against the exact text Windows gives. The first tests
 * cover text and integer arguments, flags, widths and precisions, and one runs under a decimal
 * comma locale and puts "C" back afterwards. The last one covers buffers that are too small, where
 * each function has its own rule for the return value and the terminator.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

#include "decimal_comma_locale.h"

using platform::FormatW;

TEST(Format, ReadsWideAndNarrowTextTheWindowsWay)
{
    // In a wide format %s takes wide text and %S narrow text, unlike standard C, where a plain %s
    // is narrow.
    EXPECT_EQ(FormatW(L"%s=%d", L"ab", 5), L"ab=5");
    EXPECT_EQ(FormatW(L"%S", "x"), L"x");
    EXPECT_EQ(FormatW(L"%hs|%ls|%ws", "n", L"w", L"v"), L"n|w|v");
    EXPECT_EQ(FormatW(L"%S", "\xD6\xD0"), L"\u4E2D");  // narrow text is in the ANSI code page
    EXPECT_EQ(FormatW(L"%c%C", L'\u4E2D', 'a'), L"\u4E2Da");
    EXPECT_EQ(FormatW(L"\u52A0\u8F7D %s %d\r\n", L"\u6A21\u5757", 3), L"\u52A0\u8F7D \u6A21\u5757 3\r\n");
    EXPECT_EQ(FormatW(L"[%s]", static_cast<const wchar_t*>(nullptr)), L"[(null)]");
}

TEST(Format, IntegerSizesFollowWindows)
{
    EXPECT_EQ(FormatW(L"%I64d", std::int64_t { 1 } << 40), L"1099511627776");
    EXPECT_EQ(FormatW(L"%I64u", UINT64_MAX), L"18446744073709551615");
    EXPECT_EQ(FormatW(L"%lld|%I64x", -1LL, 0xABCDEF0123LL), L"-1|abcdef0123");
    EXPECT_EQ(FormatW(L"%ld", 7), L"7");
    // The h size keeps the low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(FormatW(L"%hd|%hu", 70000, 70000), L"4464|4464");
    EXPECT_EQ(FormatW(L"%Iu", static_cast<size_t>(1) << 40), L"1099511627776");
    EXPECT_EQ(FormatW(L"%d", INT32_MIN), L"-2147483648");
}

TEST(Format, FlagsWidthsAndPrecisions)
{
    struct Case {
        std::wstring got;
        const wchar_t* want;
    };
    // A precision switches off zero padding, so %08.3d pads 007 with blanks. A negative width
    // given through * aligns left, and zero with precision 0 prints nothing. %p gives sixteen
    // digits without 0x.
    const Case cases[] = {
        { FormatW(L"%5d|%-5d|%05d", 42, 42, 42), L"   42|42   |00042" },
        { FormatW(L"%+d|% d|%+d", 3, 3, -3), L"+3| 3|-3" },
        { FormatW(L"%.3d|%8.3d|%08.3d", 7, 7, 7), L"007|     007|     007" },
        { FormatW(L"%x|%X|%#x|%#o|%o", 255, 255, 255, 8, 8), L"ff|FF|0xff|010|10" },
        { FormatW(L"%u", 4294967295u), L"4294967295" },
        { FormatW(L"%*d|%-*d|%.*s", 4, 1, 3, 2, 2, L"abc"), L"   1|2  |ab" },
        { FormatW(L"%*d", -3, 1), L"1  " },
        { FormatW(L"%.0d|", 0), L"|" },
        { FormatW(L"%6s|%-6s|%.1s", L"ab", L"ab", L"ab"), L"    ab|ab    |a" },
        { FormatW(L"%.2f|%8.3f|%-8.1f|%08.2f", 3.14159, 2.5, 2.5, -1.5), L"3.14|   2.500|2.5     |-0001.50" },
        { FormatW(L"%f|%e|%g|%G", 1.5, 12345.678, 0.0001, 1e20), L"1.500000|1.234568e+04|0.0001|1E+20" },
        { FormatW(L"%%|100%%"), L"%|100%" },
        { FormatW(L"%p", reinterpret_cast<void*>(0x1234)), L"0000000000001234" },
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, NumbersIgnoreTheUserLocale)
{
    if (!vekotest::UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma here, and none could be compiled";
    // Formatted while the comma locale is active; the locale is reset before the check, so a
    // failure cannot leave it behind.
    const std::wstring text = FormatW(L"%.2f|%g", 1.25, 0.5);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, L"1.25|0.5");
}

TEST(Format, BufferEntryPointsGiveWindowsAnswersWhenTooSmall)
{
    wchar_t buf[8];
    EXPECT_EQ(_snwprintf(buf, 8, L"%d", 12345), 5);
    EXPECT_STREQ(buf, L"12345");

    // The fill shows writes past the given size: with size 4, buf[4] must still be '#'.
    wmemset(buf, L'#', 8);
    EXPECT_EQ(_snwprintf(buf, 4, L"%s", L"abcd"), 4);  // exactly full: no terminator
    EXPECT_EQ(buf[4], L'#');
    EXPECT_EQ(_snwprintf(buf, 4, L"%s", L"abcdef"), -1);
    EXPECT_EQ(std::wstring(buf, 4), L"abcd");
    // With no buffer and size 0 the answer is the length needed.
    EXPECT_EQ(_snwprintf(nullptr, 0, L"%s", L"abcdef"), 6);

    // Eight characters need nine places with the terminator, so swprintf_s fails and leaves an
    // empty string, where _snwprintf keeps the part that fits.
    EXPECT_EQ(swprintf_s(buf, 8, L"%s", L"abcdefgh"), -1);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(swprintf_s(buf, 8, L"%s-%d", L"ab", 1), 4);
    EXPECT_STREQ(buf, L"ab-1");

    std::wstring big(2000, L'z');
    wchar_t large[1100];
    // wsprintfW stops at 1024 characters with the terminator, so 1023 of the 2000 arrive, whatever
    // the size of the buffer.
    EXPECT_EQ(wsprintfW(large, L"%s", big.c_str()), 1023);
    EXPECT_EQ(large[1023], 0);
}
