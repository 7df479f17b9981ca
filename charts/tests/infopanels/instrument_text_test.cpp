/*
 * Runs twelve texts through InstrumentFromText and compares the resulting key's ToText, so each
 * case covers reading and writing together.
 */
#include <gtest/gtest.h>

#include "charts/infopanels/InstrumentText.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace instrument_text_test {

TEST(InstrumentText, OnlyAMarketNumberAndACodeMakeAKey)
{
    // Brackets may be missing and market 0 counts; a negative, absent or padded market, a third
    // field or no code gives (-1,).
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        { L"(2000,rb2701)", L"(2000,rb2701)" }, { L"2000,rb2701", L"(2000,rb2701)" }, { L"(0,x)", L"(0,x)" },
        { L"(", L"(-1,)" },                     { L"(1000,", L"(-1,)" },          { L"(abc,rb)", L"(-1,)" },
        { L"(-1,)", L"(-1,)" },                 { L"(-5,rb)", L"(-1,)" },         { L"(,rb)", L"(-1,)" },
        { L"", L"(-1,)" },                      { L"(1,2,3)", L"(-1,)" },         { L"( 12,rb)", L"(-1,)" },
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(InstrumentFromText(text).ToText(), key) << text;
}

}  // namespace instrument_text_test
