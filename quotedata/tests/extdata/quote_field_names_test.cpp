/*
 * Checks the two-way table between field numbers and full field names: first the fixed entries
 * that Init registers, then how AddField changes them.
 */
#include <gtest/gtest.h>

#include "extdata/QuoteFieldNames.h"

using namespace Veko;

TEST(QuoteFieldNamesTest, InitRegistersTheFixedNames)
{
    QuoteFieldNames names;
    names.Init();
    // Unknown names are skipped without a placeholder, so three names give two numbers, and
    // positions in the result need not match those in the input.
    EXPECT_EQ(names.NumbersOfNames({ L"Field.BaseQuote.Now", L"Field.BaseQuote.Unknown", L"Field.BaseQuote.Avg5Volume" }),
              (std::vector<int> { 29, 1003 }));

    const std::pair<int, const wchar_t*> expected[] = {
        { 21, L"UpdateDate" }, { 22, L"UpdateTime" },    { 23, L"LastClose" },     { 24, L"LastClear" },
        { 25, L"LastAmount" }, { 26, L"Open" },          { 27, L"High" },          { 28, L"Low" },
        { 29, L"Now" },        { 30, L"RiseLimit" },     { 31, L"FallLimit" },     { 33, L"TodayClose" },
        { 34, L"TodayClear" }, { 35, L"Volume" },        { 36, L"Turnover" },      { 37, L"VolSell" },
        { 39, L"Amount" },     { 40, L"BidPrice" },      { 41, L"BidVolume" },     { 42, L"AskPrice" },
        { 43, L"AskVolume" },  { 47, L"CurrentVolume" }, { 48, L"Liquidity" },     { 64, L"5MinUp" },
        { 1003, L"Avg5Volume" },
    };
    std::vector<std::wstring> all;
    std::vector<int> numbers;
    for (const auto& [number, name] : expected) {
        const std::wstring full = std::wstring(L"Field.BaseQuote.") + name;
        all.push_back(full);
        numbers.push_back(number);
        EXPECT_EQ(names.NameOfNumber(number), full);
    }
    EXPECT_EQ(names.NumbersOfNames(all), numbers);
    // 32 is a gap in the table; a number without a name gives empty text.
    EXPECT_TRUE(names.NameOfNumber(32).empty());
    // Exact names only.
    EXPECT_TRUE(names.NumbersOfNames({ L"field.basequote.now", L"Now", L"" }).empty());
}

TEST(QuoteFieldNamesTest, AddFieldReplacesAndNegativeNumbersAreLeftOut)
{
    QuoteFieldNames names;
    names.Init();
    names.AddField(-1, L"Field.Hidden");
    names.AddField(29, L"Field.Price");
    // The name belonged to 1003 and now leads to 1004.
    names.AddField(1004, L"Field.BaseQuote.Avg5Volume");
    // The result follows the order of the request and keeps repeats, so 29 comes twice. The
    // negative number is left out here, though NameOfNumber still finds its name.
    EXPECT_EQ(names.NumbersOfNames({ L"Field.Hidden", L"Field.Price", L"Field.BaseQuote.Avg5Volume", L"Field.Price" }),
              (std::vector<int> { 29, 1004, 29 }));
    EXPECT_EQ(names.NameOfNumber(29), L"Field.Price");
    EXPECT_EQ(names.NameOfNumber(-1), L"Field.Hidden");
}
