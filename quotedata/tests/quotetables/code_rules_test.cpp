/*
 * Checks when two spellings of a contract code count as the same contract. Most cases go through
 * MatchCodeByRules, which takes a list of rule numbers and two codes in either order; the last
 * test calls the single comparisons behind such rules directly. Codes with an ampersand follow a
 * path of their own, built on NormaliseSpreadCode. No table or fixture is needed, as the functions
 * work on their arguments alone.
 */
#include <gtest/gtest.h>

#include "quotetables/lookup/CodeRules.h"

using namespace Veko;

TEST(CodeRules, RulesMatchTheUsualSpellingsOfAContract)
{
    // Rules 1 and 2 drop one or two digits where the digits begin: SR1601 gives SR601, SR20601
    // gives SR601. Rules 3 and 4 cut the last four characters and put back the last three or two:
    // IF1603 gives IF603 or IF03. One matching rule in the list is enough, and a 7 beside it does
    // no harm.
    const struct {
        std::vector<int> rules;
        const wchar_t* a;
        const wchar_t* b;
        bool match;
    } cases[] = {
        { { 3, 1 }, L"IF1603", L"IF603", true },
        { { 1 }, L"SR1601", L"sr601", true },
        { { 1 }, L"sr601", L"SR1601", true },
        { { 4 }, L"IF03", L"IF1603", true },
        { { 3 }, L"IF603", L"if1603", true },
        { { 2 }, L"SR601", L"SR20601", true },
        { { 2 }, L"SR1601", L"S1R21601", false },  // first digits at different places
        { { 1 }, L"SR1601", L"SR1601", false },    // equal lengths
        { { 1 }, L"SR1601", L"SR1701", false },
        { { 4 }, L"IF04", L"IF1603", false },
        { { 3 }, L"IF", L"IF1", false },           // shorter than the four cut characters
        { { 7 }, L"IF1603", L"IF603", false },
        { {}, L"IF1603", L"IF603", false },
        { { 2, 4, 7 }, L"IF03", L"IF1603", true },
        { { 1 }, L"中1601", L"中601", true },
        { { 1 }, L"ＳR1601", L"ｓR601", false },     // only Latin letters fold
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchCodeByRules(c.rules, c.a, c.b), c.match) << c.a << L" " << c.b;
    }
}

TEST(CodeRules, SpreadCodesUseTheSpreadRuleCaseSensitively)
{
    // The letters come first, then the digits without their first one. A1B2C3 splits into ABC and
    // 123, which gives ABC23. With an ampersand this happens on both sides of it.
    EXPECT_EQ(NormaliseSpreadCode(L"SP SR1601&SR1605"), L"SP SR601&SR605");
    EXPECT_EQ(NormaliseSpreadCode(L"SPD&"), L"SPD&");
    EXPECT_EQ(NormaliseSpreadCode(L"A1B2C3"), L"ABC23");
    EXPECT_EQ(NormaliseSpreadCode(L""), L"");
    EXPECT_TRUE(MatchCodeByRules({ 1 }, L"SP SR1601&SR1605", L"SP SR601&SR605"));
    EXPECT_TRUE(MatchCodeByRules({ 1 }, L"SP SR601&SR605", L"SP SR1601&SR1605"));
    // Under the same rule 1 a plain code does match in another letter case.
    EXPECT_FALSE(MatchCodeByRules({ 1 }, L"SP SR1601&SR1605", L"sp sr601&sr605"));
    EXPECT_FALSE(MatchCodeByRules({ 1 }, L"SP SR1601&SR1605", L"SP SR1601&SR1609"));
}

TEST(CodeRules, EachRuleChecksTheLengthDifference)
{
    EXPECT_TRUE(DigitDropMatch(L"AB1", L"AB", 1));
    // Two characters differ here while the count allows one.
    EXPECT_FALSE(DigitDropMatch(L"AB12", L"AB", 1));
    EXPECT_FALSE(DigitDropMatch(L"AB1", L"AB", -1));
    // Cutting four characters from IF1603 leaves IF, and its last three, 603, complete IF603. IF03
    // would need a tail of two.
    EXPECT_TRUE(TailMatch(L"IF1603", L"IF603", 3));
    EXPECT_FALSE(TailMatch(L"IF1603", L"IF03", 3));
    EXPECT_FALSE(TailMatch(L"IF1603", L"IF603", 5));
    EXPECT_FALSE(SpreadCodeMatch(L"A&B", L"A&B"));
}
