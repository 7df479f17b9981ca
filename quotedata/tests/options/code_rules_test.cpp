// The option code parse rules: configuration, underlying look-up and the two split forms.
#include <gtest/gtest.h>

#include "OptionsStage.h"

using namespace optest;

namespace {

using Parts = OptionsCalculator::CodeParts;

constexpr int StockKind = 30;
constexpr int FundOptionKind = 111;

Json::Value Array(std::initializer_list<Json::Value> values)
{
    Json::Value array(Json::arrayValue);
    for (const Json::Value& value : values) array.append(value);
    return array;
}

// Markets 1000 (SH) and 1001 (SZ) with stocks 777001 and 888002 and an option market 1100.
class CodeRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage.Market(1000, L"SH");
        stage.Market(1001, L"SZ");
        stage.Market(1100, L"SHOP");
        stage.Group(1000, 1, StockKind);
        stage.Group(1001, 1, StockKind);
        stage.Group(1100, 1, FundOptionKind);
        stage.Item(1000, L"777001", 1, L"七七");
        stage.Item(1001, L"888002", 1, L"八八");
    }

    STKPTR Option(const std::wstring& tradeCode)
    {
        return stage.Item(1100, L"OP" + std::to_wstring(++m_next), 1, L"", tradeCode);
    }

    OptionsStage stage;

private:
    int m_next { 0 };
};

}  // namespace

TEST_F(CodeRulesTest, BothFormsSplitIntoTheirParts)
{
    struct Case {
        const wchar_t* tradeCode;
        int underlyingMarket;
        Parts parts;
    };
    const Case cases[] = {
        { L"777001C2403M02500", 1000, { L"777001", L"C", L"02500", L"M", L"2403" } },
        { L"777001p2412A2500", 1000, { L"777001", L"p", L"2500", L"A", L"2412" } },
        // Without an adjustment letter the month and letter stay empty.
        { L"777001C2500", 1000, { L"777001", L"C", L"2500", L"", L"" } },
        { L"888002P2403M004000", 1001, { L"888002", L"P", L"004000", L"M", L"2403" } },
        { L"888002c2501A012500X9", 1001, { L"888002", L"c", L"9", L"A", L"2501", L"X9" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tradeCode);
        Parts parts { L"stale" };
        const auto underlying = stage.Calculator().SplitOptionCode(Option(c.tradeCode), parts);
        ASSERT_TRUE(underlying);
        EXPECT_EQ(underlying->MarketID, c.underlyingMarket);
        EXPECT_EQ(parts, c.parts);
    }
}

TEST_F(CodeRulesTest, CodesThatDoNotFitGiveNoSplit)
{
    stage.Item(1001, L"999003", 1);
    const wchar_t* codes[] = {
        L"888002P0999M004000",  // month below 1000
        L"888002X2403M004000",  // no call/put letter at position 6
        L"777001C",             // letter at the end
        L"777001-2403M0250",    // no call/put letter between digits
        L"77700",               // shorter than six characters
        L"",
        L"123456C2403M02500",   // underlying in no market
        L"999003C2403M02500",   // Shenzhen underlying in the letter-separated form
    };
    for (const wchar_t* code : codes) {
        SCOPED_TRACE(code);
        Parts parts { L"stale" };
        EXPECT_FALSE(stage.Calculator().SplitOptionCode(Option(code), parts));
        EXPECT_TRUE(parts.size() < OptionsCalculator::MinSplitParts);
    }
}

TEST_F(CodeRulesTest, EachSplitChecksItsOwnForm)
{
    const STKPTR letter = Option(L"777001C2403M02500");
    const STKPTR fixed = Option(L"888002P2403M004000");
    EXPECT_EQ(stage.Calculator().SplitByRule5(letter), (Parts { L"777001", L"C", L"02500", L"M", L"2403" }));
    // The fixed code has no six-character underlying in a letter market.
    EXPECT_TRUE(stage.Calculator().SplitByRule5(fixed).empty());

    Parts parts { L"stale" };
    stage.Calculator().SplitByRule6(letter, parts);
    EXPECT_TRUE(parts.empty()) << "17 characters are too short for the fixed form";
    stage.Calculator().SplitByRule6(fixed, parts);
    EXPECT_EQ(parts, (Parts { L"888002", L"P", L"004000", L"M", L"2403" }));
    // An instrument the tables do not hold has no trade code.
    stage.Calculator().SplitByRule6(STKPTR(1100, L"NONE"), parts);
    EXPECT_TRUE(parts.empty());
}

TEST_F(CodeRulesTest, CodeLengthChoosesWhichRuleIsTriedFirst)
{
    // The same six-character code in both markets: the first rule tried wins.
    stage.Item(1001, L"777001", 1);
    std::int32_t market = -1;
    auto found = stage.Calculator().FindUnderlying(Option(L"777001C2403M0250"), market);  // 16
    ASSERT_TRUE(found);
    EXPECT_EQ(market, 1000);
    found = stage.Calculator().FindUnderlying(Option(L"777001C2403M02500"), market);  // 17
    ASSERT_TRUE(found);
    EXPECT_EQ(market, 1000);
    found = stage.Calculator().FindUnderlying(Option(L"777001C2403M025000"), market);  // 18
    ASSERT_TRUE(found);
    EXPECT_EQ(market, 1001);
    EXPECT_EQ(found->VKCode, L"777001");
}

TEST_F(CodeRulesTest, UnderlyingFallsBackToTheOtherRuleAndRefusesSomeKinds)
{
    std::int32_t market = -1;
    // A 17-character code whose underlying is only in the fixed-form market.
    auto found = stage.Calculator().FindUnderlying(Option(L"888002C2403M02500"), market);
    ASSERT_TRUE(found);
    EXPECT_EQ(market, 1001);

    // Index (10), bond (40) and 120 groups never hold subjects, whichever rule finds them.
    for (int refused : { 10, 40, 120 }) {
        SCOPED_TRACE(refused);
        stage.Group(1000, 1, refused);
        market = -1;
        EXPECT_FALSE(stage.Calculator().FindUnderlying(Option(L"777001C2403M02500"), market));
        EXPECT_EQ(market, -1);
    }
    stage.Group(1000, 1, StockKind);
    EXPECT_TRUE(stage.Calculator().FindUnderlying(Option(L"777001C2403M02500"), market));

    // Without the base quote data service there is nothing to look up.
    stage.registry->UnregisterAPI(stage.base);
    EXPECT_FALSE(stage.Calculator().FindUnderlying(Option(L"777001C2403M02500"), market));
    Parts parts;
    EXPECT_FALSE(stage.Calculator().SplitOptionCode(STKPTR(1100, L"OP1"), parts));
    stage.registry->RegisterAPI(stage.base);
}

TEST_F(CodeRulesTest, RulesComeFromTheTreeWithDefaultsOnlyForAbsentRules)
{
    Json::Value rules(Json::objectValue);
    rules[L"Rule5"] = Array({});
    rules[L"Rule6"] = Array({ 1001, L"1000", 1.5, 1000 });
    rules[L"Other"] = 7;
    stage.SetTree(OptionsCalculator::ParseRulesAddress, rules);
    const OptionsCalculator& calculator = stage.Calculator();

    EXPECT_EQ(calculator.GetRuleMarkets(L"Rule5", { 1000 }), OptionsCalculator::MarketList());
    EXPECT_EQ(calculator.GetRuleMarkets(L"Rule6", { 1 }), (OptionsCalculator::MarketList { 1001, 1000 }));
    EXPECT_EQ(calculator.GetRuleMarkets(L"Other", { 1 }), OptionsCalculator::MarketList());
    EXPECT_EQ(calculator.GetRuleMarkets(L"Absent", { 4, 5 }), (OptionsCalculator::MarketList { 4, 5 }));

    // With "Rule5" empty a short code is looked up under "Rule6" only, which holds both markets.
    std::int32_t market = -1;
    ASSERT_TRUE(calculator.FindUnderlying(Option(L"777001C2403M02500"), market));
    EXPECT_EQ(market, 1000);
    // ...and no market uses the letter-separated form.
    Parts parts;
    EXPECT_FALSE(calculator.SplitOptionCode(Option(L"777001C2403M02500"), parts));
}

TEST_F(CodeRulesTest, RulesAsAnObjectOfMarketsAndMalformedRoots)
{
    Json::Value rules(Json::objectValue);
    rules[L"Rule5"][L"a"] = 1001;
    stage.SetTree(OptionsCalculator::ParseRulesAddress, rules);
    EXPECT_EQ(stage.Calculator().GetRuleMarkets(L"Rule5", { 1000 }), (OptionsCalculator::MarketList { 1001 }));

    // A root that is not an object leaves the table empty: every rule takes its default.
    stage.SetTree(OptionsCalculator::ParseRulesAddress, Array({ 1, 2 }));
    stage.Calculator().LoadConfiguration();
    EXPECT_EQ(stage.Calculator().GetRuleMarkets(L"Rule5", { 1000 }), (OptionsCalculator::MarketList { 1000 }));
}

TEST_F(CodeRulesTest, ConfigurationIsReadOnceWhenTheCalculatorIsMade)
{
    const OptionsCalculator& calculator = stage.Calculator();
    Json::Value rules(Json::objectValue);
    rules[L"Rule5"] = Array({ 1001 });
    stage.SetTree(OptionsCalculator::ParseRulesAddress, rules);
    EXPECT_EQ(calculator.GetRuleMarkets(L"Rule5", { 1000 }), (OptionsCalculator::MarketList { 1000 }));
}

TEST_F(CodeRulesTest, VirtualSubjectsKeepOnlyCompleteEntries)
{
    const auto entry = [](const Json::Value& product, int marketId) {
        Json::Value value(Json::objectValue);
        value[L"VirtualProductID"] = product;
        value[L"VirtualSubject"] = STKPTR(marketId, L"IF00").ToJson();
        return value;
    };
    Json::Value subjects(Json::objectValue);
    subjects[L"good"] = entry(L"IO", 2300);
    subjects[L"noProduct"] = entry(L"", 2300);
    subjects[L"numberProduct"] = entry(5, 2300);
    subjects[L"noMarket"] = entry(L"IO", -1);
    subjects[L"notObject"] = L"IO";
    stage.SetTree(OptionsCalculator::VirtualSubjectsAddress, subjects);

    const auto loaded = stage.Calculator().GetVirtualSubjects();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.at(L"good").ProductID, L"IO");
    EXPECT_EQ(loaded.at(L"good").Subject, STKPTR(2300, L"IF00"));
}
