// The contract lookup: the UTF-16 order of the tables, the prefix order of the matches and
// which groups the type-ahead searches.
#include <gtest/gtest.h>

#include "combos/StockSearch.h"

namespace {

using zrctrls::StockTables;

// U+1F600 is the pair D83D DE00 in UTF-16, and D83D is below E000, so it sorts before U+E000
// although its code point is higher. A plain comparison of 32-bit wchar_t values would give the
// opposite order.
TEST(CodeOrderTest, CodePointsAboveBmpSortAsSurrogatesBelowPrivateUse)
{
    const std::wstring astral(1, static_cast<wchar_t>(0x1F600));
    const std::wstring privateUse(1, static_cast<wchar_t>(0xE000));
    zrctrls::Utf16Less less;
    EXPECT_TRUE(less(astral, privateUse));
    EXPECT_FALSE(less(privateUse, astral));
    EXPECT_TRUE(less(L"A", L"a"));
    EXPECT_TRUE(less(L"ab", L"abc"));
    // The map uses the same order for its keys: Z, then the surrogate pair, then the private-use
    // character.
    zrctrls::CodeNames names { { privateUse, L"" }, { astral, L"" }, { L"Z", L"" } };
    EXPECT_EQ(names.begin()->first, L"Z");
    EXPECT_EQ(std::next(names.begin())->first, astral);
}

TEST(CodeOrderTest, UpperCaseChangesOnlyAsciiLetters)
{
    EXPECT_EQ(zrctrls::AsciiUpper(std::wstring(L"rb2405éß中")), L"RB2405éß中");
}

// Plain codes come first in code-unit order, then the IPS, SP, SPC and SPD groups. SPX1 counts as
// plain although it begins with the letters SP.
TEST(StockSearchTest, PrefixOrderPutsPlainCodesFirst)
{
    std::vector<std::wstring> codes { L"SPD a", L"SP b", L"IPS c", L"SPC d", L"SPX1", L"b2", L"a1" };
    zrctrls::SortByPrefix(codes);
    EXPECT_EQ(codes, (std::vector<std::wstring> { L"SPX1", L"a1", L"b2", L"IPS c", L"SP b", L"SPC d", L"SPD a" }));
}

// Each test takes its own copy, because a search may reorder the tables. Q has second- and
// third-level entries but no Level-1 row, so its code must never be found.
StockTables Futures()
{
    StockTables t;
    t.level1 = { { L"R", L"1" }, { L"中金", L"1" }, { L"C", L"2" }, { L"X", L"1" } };
    t.level2 = { { L"R", { L"rb", L"ru" } }, { L"中金", { L"IF" } }, { L"C", { L"cu2412", L"CS2401" } },
                 { L"Q", { L"qq" } }, { L"X", { L"xx" } } };
    t.level3 = { { L"rb", { L"rb2405", L"RB2410" } }, { L"ru", { L"ru2409" } }, { L"IF", { L"IF2406", L"rIF" } },
                 { L"qq", { L"R-lost" } }, { L"xx", { L"SPD rb2405&rb2410", L"IPS rb1" } } };
    t.hasLevel3 = true;
    return t;
}

struct SearchCase {
    const char* name;
    const wchar_t* typed;
    std::vector<std::wstring> candidates;
    // "-" stands for no exact match; the test puts it in place of an empty optional.
    const wchar_t* exact;
};

class StockSearchCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(StockSearchCases, FindsTheCodesOfTheSearchedGroups)
{
    StockTables t = Futures();
    const SearchCase& c = GetParam();
    const zrctrls::TypeAhead r = zrctrls::SearchCodes(t, c.typed, true);
    EXPECT_EQ(r.candidates, c.candidates);
    EXPECT_EQ(r.exact.value_or(L"-"), std::wstring(c.exact));
}

// "R-lost" sits in group Q, which Level 1 lacks; "rIF" in a Chinese group, searched for any
// first letter; the "X" group's combination codes start with another letter, so "rb" misses them.
INSTANTIATE_TEST_SUITE_P(Table, StockSearchCases,
                         ::testing::Values(SearchCase { "LowerCaseFindsBothCases", L"rb", { L"RB2410", L"rb2405" }, L"-" },
                                           SearchCase { "ExactMatchStops", L"RB2405", {}, L"rb2405" },
                                           SearchCase { "ChineseGroupSearchedForAnyLetter", L"r", { L"RB2410", L"rIF", L"rb2405", L"ru2409" }, L"-" },
                                           SearchCase { "SecondLevelCodesOfATwoGroup", L"c", { L"CS2401", L"cu2412" }, L"-" },
                                           SearchCase { "NothingFound", L"zz", {}, L"-" }),
                         [](const auto& info) { return std::string(info.param.name); });

// The typed x stands behind the prefix in four of these codes, so a match need not be at the
// start. The result is in prefix order, not in stored order.
TEST(StockSearchTest, CombinationCodesFollowPlainOnes)
{
    StockTables t = Futures();
    t.level2[L"X"] = { L"xx" };
    t.level3[L"xx"] = { L"SPD x1", L"x2", L"IPS x3", L"SP x4", L"SPC x5" };
    const auto r = zrctrls::SearchCodes(t, L"x", true);
    EXPECT_EQ(r.candidates, (std::vector<std::wstring> { L"x2", L"IPS x3", L"SP x4", L"SPC x5", L"SPD x1" }));
}

// The third table stays filled; the flag alone keeps it out of the search. R's codes live there
// and vanish, while C is a "2" group with its codes in Level 2.
TEST(StockSearchTest, WithoutLevelThreeOnlyTwoGroupsAreSearched)
{
    StockTables t = Futures();
    t.hasLevel3 = false;
    EXPECT_TRUE(zrctrls::SearchCodes(t, L"rb", true).candidates.empty());
    EXPECT_EQ(zrctrls::SearchCodes(t, L"cu", true).candidates, std::vector<std::wstring> { L"cu2412" });
}

// The result is dropped on purpose of the check: the search itself has changed the caller's table,
// stored as cu2412, CS2401. Code that relies on the stored order has to copy the table first.
TEST(StockSearchTest, TwoGroupListIsSortedInPlace)
{
    StockTables t = Futures();
    zrctrls::SearchCodes(t, L"c", true);
    EXPECT_EQ(t.level2[L"C"], (std::vector<std::wstring> { L"CS2401", L"cu2412" }));
}

// An empty string is contained in every code, so without a rule of its own it would list them all.
TEST(StockSearchTest, EmptyTablesAndEmptyTextFindNothing)
{
    StockTables t;
    EXPECT_TRUE(zrctrls::SearchCodes(t, L"rb", true).candidates.empty());
    StockTables f = Futures();
    EXPECT_TRUE(zrctrls::SearchCodes(f, L"", true).candidates.empty());
}

}  // namespace
