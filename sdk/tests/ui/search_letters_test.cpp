#include <gtest/gtest.h>

#include <string>

#include "../../src/ui/SearchLetterTable.h"
#include "sdk/ui/SearchLetters.h"

TEST(GetSearchLetters, TurnsNamesIntoTheirSearchLetters)
{
    const struct {
        std::wstring name;
        std::wstring letters;
    } cases[] = {
        { L"阿", L"A" },
        { L"６", L"6" },
        { L"ｂ", L"B" },
        { L"Ｂ", L"B" },
        { L"沪深300", L"HS300" },
        { L"中证500ETF期权a", L"ZZ500ETFQQa" },
        { L"一", L"Y" },
        { L"龥", L"Y" },                   // U+9FA5, the last character of the range
        { L"铜期货", L"TQH" },
        { L"商品-指数 (主力)", L"SP-ZS (ZL)" },
        { L"〇", L"〇" },                  // below the range: kept
        { L"\U00020000x", L"\U00020000x" }, // beyond U+FFFF: one character, kept
        { L"", L"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSearchLetters(c.name), c.letters) << c.name;
    }
}

TEST(GetCharClassMask, OrsTheClassesOfAllCharacters)
{
    const struct {
        std::wstring text;
        int mask;
    } cases[] = {
        { L"", 0 },
        { L"600000", 1 },
        { L"１２", 1 },
        { L"abcXYZ", 2 },
        { L"ａＺ", 2 },
        { L"一", 4 },
        { L"龥", 4 },
        { L"AG沪银", 6 },
        { L"IF2406", 3 },
        { L" ", 8 },
        { L"〇", 8 },
        { L"\U00020000", 8 },
        { L"上证50指数-A", 15 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCharClassMask(c.text), c.mask) << c.text;
    }
}

TEST(SearchLetterTable, HoldsTextsLedByTheirInitialsFromAToZ)
{
    const auto& texts = Veko::Utility::SearchLetterTexts;
    ASSERT_EQ(texts.size(), 270u);
    EXPECT_EQ(std::wstring(texts[0]).substr(0, 4), L"A阿啊锕");
    wchar_t previous = L'A';
    for (const wchar_t* text : texts) {
        const std::wstring entry(text);
        ASSERT_GE(entry.size(), 2u);
        EXPECT_TRUE(entry[0] >= L'A' && entry[0] <= L'Z') << entry;
        EXPECT_GE(entry[0], previous) << entry;
        previous = entry[0];
        for (const wchar_t c : entry.substr(1)) {
            EXPECT_EQ(GetCharClassMask(std::wstring(1, c)), CharClassChinese) << entry;
        }
    }
    EXPECT_EQ(texts[269][0], L'Z');
}
