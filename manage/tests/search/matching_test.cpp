// One query against one text: the flags, the scores, the code root and the expanded year.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manage/search/SearchMatching.h"

namespace matchingtest {

using namespace zrmanage;
namespace F = MatchFlags;

// Equal texts score 0, a code root 5, and a suffix can score 20. Any other hit scores its first
// position times 100, plus 10: b2 stands at 1 in rb2105 and gives 110, a prefix gives 10. 05 also
// ends rb2105 but is scored by its position, 4 * 100 + 10 = 410. PositionOnly turns the root and
// suffix scores off, so 2105 gives 210 instead of 20. Exact refuses partial hits even when Middle
// is set too.
TEST(MatchText, ScoresOrderEqualTextsCodeRootsPrefixesSuffixesAndLaterHits)
{
    const struct {
        std::wstring candidate;
        int flags;
        std::wstring query;
        int score;  // -1: no match
    } cases[] = {
        { L"rb2105", F::Middle | F::CodeRoot, L"rb", 5 },
        { L"rb2105", F::Middle | F::CodeRoot, L"RB", 5 },
        { L"rb2105", F::Middle | F::CodeRoot, L"2105", 20 },
        { L"rb2105", F::Middle | F::CodeRoot, L"05", 410 },
        { L"rb2105", F::Middle | F::CodeRoot, L"b2", 110 },
        { L"rb2105", F::Middle | F::CodeRoot | F::PositionOnly, L"2105", 210 },
        { L"rb2105", F::Middle | F::CodeRoot | F::PositionOnly, L"rb21", 10 },
        { L"IF", F::Prefix, L"if", 0 },
        { L"IF", F::CaseSensitive | F::Prefix, L"if", -1 },
        { L"IF2106", F::CaseSensitive | F::Middle, L"f2", -1 },
        { L"IF2106", F::Middle, L"f2", 110 },
        { L"IF2106", F::Prefix, L"F2", -1 },
        { L"IF2106", F::Prefix, L"if", 10 },
        { L"IF2106", F::Exact | F::Middle, L"if", -1 },
        { L"IF", F::Exact | F::Middle, L"if", 0 },
        { L"rb2105", F::Middle, L"rb", 10 },   // a code root needs its flag
        { L"rb2105", F::CodeRoot, L"21", -1 }, // no place flag: only equal texts and roots
        { L"", F::Middle, L"", -1 },
        { L"rb2105", F::WholeWord | F::Middle, L"", -1 },
        { L"rb2105", F::Middle, L"", 10 },
        { L"rb2105", F::Middle, L"rb2105x", -1 },
        { L"螺纹钢2705", F::Middle | F::CodeRoot | F::PositionOnly, L"螺纹", 10 },
        { L"螺纹钢2705", F::Middle | F::CodeRoot, L"螺纹钢", 5 },
        { L"abcab", F::Middle, L"cab", 20 },
        { L"abcab", F::Middle, L"ab", 10 },
        { L"ab", F::Middle, std::wstring(L"a\0", 2), -1 },  // a query holding NUL
    };
    for (const auto& c : cases) {
        // A value that no hit can give: a miss must leave the caller's score as it was, so -7 has
        // to come back.
        int score = -7;
        const int result = MatchText(c.candidate, c.flags, score, c.query);
        EXPECT_EQ(result, c.score < 0 ? -1 : 1) << c.candidate << " / " << c.query << " " << std::hex << c.flags;
        EXPECT_EQ(score, c.score < 0 ? -7 : c.score) << c.candidate << " / " << c.query << " " << std::hex << c.flags;
    }
}

// The root ends before the first digit that follows a character other than a digit. Leading digits
// do not end it, so 12a34 gives 12a, and a text without such a place, like 600000 or abc, is its
// own root.
TEST(MatchText, CodeRootsEndWhereDigitsFollowOtherCharacters)
{
    const struct {
        std::wstring text;
        std::wstring root;
    } cases[] = { { L"rb2105", L"rb" }, { L"IF2106", L"IF" }, { L"m2105", L"m" }, { L"中证500", L"中证" },
                  { L"1", L"1" },       { L"12", L"12" },     { L"1a2", L"1a" }, { L"abc", L"abc" },
                  { L"600000", L"600000" }, { L"12a34", L"12a" },
                  { L"", L"" } };
    for (const auto& c : cases) EXPECT_EQ(CodeRoot(c.text), c.root) << c.text;
}

// Only two Latin letters followed by one to three digits are expanded; the decade's digit goes in
// after the letters, whose case is kept. Anything else gives an empty text: SR1050 has four
// digits, S105 one letter, and 中国105 no Latin letters.
TEST(MatchText, AOneDigitYearTakesTheCurrentDecade)
{
    SetSearchYearForTesting(2026);
    const struct {
        std::wstring query;
        std::wstring expanded;
    } cases[] = { { L"SR105", L"SR2105" }, { L"sr1", L"sr21" }, { L"SR10", L"SR210" }, { L"SR1050", L"" },
                  { L"S105", L"" },        { L"SRX05", L"" },   { L"SR1x5", L"" },     { L"SR", L"" },
                  { L"中国105", L"" },     { L"", L"" } };
    for (const auto& c : cases) EXPECT_EQ(ExpandYearDigit(c.query), c.expanded) << c.query;
    // The digit put in follows the year: 2031 is in the decade 3, so the same query now gives
    // SR3105.
    SetSearchYearForTesting(2031);
    EXPECT_EQ(ExpandYearDigit(L"SR105"), L"SR3105");
    SetSearchYearForTesting(0);
}

// Names must fit in full, case and spaces included. An unknown name adds no bit and does not spoil
// the others; Prefix is a flag for callers in code, but not an option name.
TEST(MatchText, OptionNamesGiveTheirBitsAndNothingElse)
{
    EXPECT_EQ(ParseMatchOptions({ L"Middle", L"Exact" }), F::Middle | F::Exact);
    EXPECT_EQ(ParseMatchOptions({ L"Case Sensitive", L"Whole Word", L"Regular Expression", L"Pin Yin First Letter" }),
              F::CaseSensitive | F::WholeWord | F::RegularExpression | F::PinYinFirstLetter);
    EXPECT_EQ(ParseMatchOptions({ L"middle", L"Middle ", L"", L"Prefix" }), 0);
}

// Length decides before text, so ZX comes before RXX. Within one length case is ignored: by plain
// character values ZX would come before rx, since capitals have the lower values.
TEST(MatchText, ItemsSortShortCodesFirstThenByCodeIgnoringCase)
{
    SearchItems items;
    for (const wchar_t* code : { L"RXX", L"b", L"ZX", L"a", L"rx", L"A2" }) {
        SearchItem item;
        item.Code = code;
        items.push_back(item);
    }
    SortByCodeLengthThenText(items);
    std::vector<std::wstring> codes;
    for (const auto& item : items) codes.push_back(item.Code);
    EXPECT_EQ(codes, (std::vector<std::wstring> { L"a", L"b", L"A2", L"rx", L"ZX", L"RXX" }));
    // OrderCodeLength looks at the lengths alone, so a and b count as equal; the text decides only
    // in OrderCodeLengthThenText.
    EXPECT_EQ(OrderCodeLength(items[0], items[1]), 0);
    EXPECT_LT(OrderCodeLength(items[1], items[2]), 0);
    EXPECT_GT(OrderCodeLengthThenText(items[4], items[3]), 0);
}

// The score is not part of the item: it comes in as the last argument, 13 here, because it belongs
// to one query's hit.
TEST(MatchText, AResultCarriesTheItemsTextsCutAndItsSharedParameters)
{
    SearchItem item;
    // Seven characters more than a result's code holds: 63 are kept and the rest is dropped
    // without an error.
    item.Code = std::wstring(70, L'c');
    item.Name = L"名";
    item.Target = L"ShowChildFrame";
    item.Category = L"窗口";
    item.Key = L".51";
    item.Spell = L"M";
    item.MarketID = 2000;
    item.ItemMark = 1;
    item.Kind = 64;
    item.Params = std::make_shared<const Veko::Interface::SearchTextMap>(Veko::Interface::SearchTextMap { { L"Name", L"名" } });
    Veko::Interface::SearchResultItem result;
    ToResultItem(item, result, 13);
    EXPECT_EQ(result.Code, std::wstring(63, L'c'));
    EXPECT_EQ(result.Name, L"名");
    EXPECT_EQ(result.Target, L"ShowChildFrame");
    EXPECT_EQ(result.Category, L"窗口");
    EXPECT_EQ(result.Key, L".51");
    EXPECT_EQ(result.MarketID, 2000);
    EXPECT_EQ(result.ItemMark, 1);
    EXPECT_EQ(result.Kind, 64);
    EXPECT_EQ(result.Score, 13);
    // Comparing the pointers shows that the map is shared and not copied for each result.
    EXPECT_EQ(result.Params.get(), item.Params.get());
}

}  // namespace matchingtest
