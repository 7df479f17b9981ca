#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "sdk/util/TextFormat.h"

TEST(TextFormat, FormatTextReadsFormatsTheWindowsWayAndIsNeverCut)
{
    EXPECT_EQ(FormatText(L"加载 %s %d\r\n", L"ZRData", 3), L"加载 ZRData 3\r\n");
    EXPECT_EQ(FormatText(L"%I64d", static_cast<long long>(-9000000000LL)), L"-9000000000");
    const std::wstring longText(5000, L'x');
    EXPECT_EQ(FormatText(L"<%s>", longText.c_str()), L"<" + longText + L">");
    EXPECT_EQ(FormatText(nullptr), L"");
}

TEST(TextFormat, NumberTexts)
{
    EXPECT_EQ(IntToWString(-42), L"-42");
    EXPECT_EQ(DoubleToWString(-1, 0.5), L"0.5");
    EXPECT_EQ(DoubleToWString(2, 0.5), L"0.50");
    EXPECT_EQ(DoubleToWString(0, 2.5), L"2");
    EXPECT_EQ(DoubleToWString(-1, 1e20), L"1e+20");
}

TEST(TextFormat, LargeValueWithDecimalsIsWrittenInFull)
{
    const std::wstring text = DoubleToWString(2, 1e308);
    ASSERT_EQ(text.size(), 309u + 3u);
    EXPECT_EQ(text.substr(0, 3), L"100");
    EXPECT_EQ(text.substr(text.size() - 3), L".00");
    EXPECT_DOUBLE_EQ(WStringToDouble(text), 1e308);
}

TEST(TextFormat, ReadersFollowWtoiAndWtof)
{
    const struct {
        const wchar_t* text;
        int integer;
        double real;
    } cases[] = {
        { L"12", 12, 12 }, { L"  -7x", -7, -7 }, { L"x7", 0, 0 }, { L"", 0, 0 }, { L"2.75", 2, 2.75 }, { L"1e3", 1, 1000 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WStringToInt(c.text), c.integer) << c.text;
        EXPECT_EQ(WStringToDouble(c.text), c.real) << c.text;
    }
}

TEST(TextFormat, ColourTexts)
{
    const struct {
        const wchar_t* text;
        COLORREF colour;
    } cases[] = {
        { L"255", 255 },          { L"0x00FF00", 65280 }, { L"0XFF0000", 255 }, { L"0x0000ff", 255u * 65536 },
        { L"0xFF00", 0 },         { L"", 0 },             { L"0xGG00FF", 255u * 65536 }, { L"0x102030trailing", 0x302010 },
    };
    for (const auto& c : cases) EXPECT_EQ(ParseColorText(c.text), c.colour) << c.text;
}

TEST(TextFormat, UpperCasesAsciiOnlyAndWidensSignedChars)
{
    EXPECT_EQ(ToUpperAscii(L"abz{é中"), L"ABZ{é中");
    EXPECT_EQ(CharToWString('a'), L"a");
    EXPECT_EQ(CharToWString(static_cast<char>(0xE9)), std::wstring(1, static_cast<wchar_t>(-23)));
}

TEST(TextFormat, TimeIsLocalAndShort)
{
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(FormatTime(86400LL * 1000000 + 999999, L"%Y-%m-%d %H:%M:%S"), L"1970-01-02 00:00:00");
    EXPECT_EQ(FormatTime(0, L""), L"");
    const std::wstring tooLong(80, L'x');
    EXPECT_EQ(FormatTime(0, tooLong.c_str()), L"");
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(TextFormat, ChineseUnits)
{
    const struct {
        double value;
        const wchar_t* text;
    } cases[] = {
        { 9999.999, L"10000.00" }, { 12345, L"1.23万" },   { -250000000, L"-2.50亿" }, { 0, L"0.00" },
        { -9999.99, L"-9999.99" }, { 99999999, L"10000.00万" }, { 100000000, L"1.00亿" },
    };
    for (const auto& c : cases) {
        std::wstring out = L"old";
        FormatChineseUnits(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
}
