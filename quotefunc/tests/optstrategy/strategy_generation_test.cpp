// Strategy generation over a counting options fake and the real quote data: the cache that
// answers a second request without asking, odometer order, the drops (one instrument twice, an
// unset put, a failed condition), month-bound legs, the underlying leg with its contract unit,
// the price-rate scaling, the refusal of a generation over a million combinations, and the
// empty answers of bad input.
#include <gtest/gtest.h>

#include "support/StrategyChainStage.h"

namespace strategygenerationtest {

using strategystage::LegCodes;
using strategystage::LegPlan;
using strategystage::MakeTemplate;
using Veko::STKPTR;
using Veko::Utility::VirDate;

const VirDate March2027(2027, 3, 1);

class StrategyGeneration : public testing::Test, protected strategystage::StrategyChainStage {
protected:
    void UseTemplate(const std::wstring& name, const std::vector<LegPlan>& legs, const std::wstring& condition)
    {
        Use(MakeTemplate(L"测试", name, legs, condition));
    }
};

TEST_F(StrategyGeneration, TheCacheKeyNamesUnderlyingTemplateAndMonth)
{
    EXPECT_EQ(zrfunc::stgy::GenerationCacheKey(L"价差策略", L"牛市认购价差", L"黄金", VirDate(2027, 3, 25)),
              L"黄金-价差策略-牛市认购价差-202703");
    EXPECT_EQ(zrfunc::stgy::GenerationCacheKey(std::wstring(100, L'类'), std::wstring(100, L'名'), L"黄金", March2027).size(), 127u);
}

TEST_F(StrategyGeneration, ABullCallSpreadGivesThePairsOfRisingStrikesInOdometerOrder)
{
    UseTemplate(L"牛市", { { 'A', L"期权", true, 'C', true }, { 'B', L"期权", false, 'C', true } }, L"A.行权价<B.行权价");
    const auto results = Generate(L"牛市", March2027);
    EXPECT_EQ(LegCodes(results), (std::vector<std::wstring> { L"au2704C580 au2704C600", L"au2704C580 au2704C620", L"au2704C600 au2704C620" }));
    ASSERT_EQ(results.size(), 3u);
    const auto& first = results[0];
    EXPECT_EQ(first.LegCount, 2);
    EXPECT_EQ(first.BS[0], '0');
    EXPECT_EQ(first.BS[1], '1');
    EXPECT_EQ(first.Volume[0], 1);
    EXPECT_EQ(first.Volume[1], 1);
    EXPECT_EQ(first.Legs[0].Key.MarketID, 2000);
    EXPECT_EQ(first.Legs[0].GroupID, 1);
    EXPECT_NE(first.Legs[0].ItemNo, first.Legs[1].ItemNo);
    EXPECT_EQ(std::wstring(first.Name), L"牛市");
}

TEST_F(StrategyGeneration, TheSameRequestTwiceGivesEqualListsAndTheSecondAsksNothing)
{
    UseTemplate(L"牛市", { { 'A', L"期权", true, 'C', true }, { 'B', L"期权", false, 'C', true } }, L"A.行权价<B.行权价");
    const auto first = Generate(L"牛市", March2027);
    const int asked = options->calls;
    EXPECT_GT(asked, 0);
    const auto second = Generate(L"牛市", March2027);
    EXPECT_EQ(options->calls, asked);
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), sizeof(first[0]) * first.size()), 0);
    // Another month is another answer.
    EXPECT_TRUE(Generate(L"牛市", VirDate(2027, 4, 1)).empty());
    EXPECT_GT(options->calls, asked);
}

TEST_F(StrategyGeneration, TwoLegsNeverPickTheSameInstrumentAndAnUnsetPutDropsItsCombinations)
{
    UseTemplate(L"两购", { { 'A', L"期权", true, 'C', true }, { 'B', L"期权", true, 'C', true } }, L"1");
    EXPECT_EQ(LegCodes(Generate(L"两购", March2027)),
              (std::vector<std::wstring> { L"au2704C600 au2704C580", L"au2704C620 au2704C580", L"au2704C580 au2704C600",
                                           L"au2704C620 au2704C600", L"au2704C580 au2704C620", L"au2704C600 au2704C620" }));
    // 620 has no put in 2704: its unset key is a candidate whose combinations all go.
    UseTemplate(L"一沽", { { 'A', L"期权", true, 'P', true } }, L"1");
    EXPECT_EQ(LegCodes(Generate(L"一沽", March2027)), (std::vector<std::wstring> { L"au2704P580", L"au2704P600" }));
}

TEST_F(StrategyGeneration, ALegThatIsNotMonthBoundDrawsFromEveryMonth)
{
    // A calendar spread: A of the requested month, B of any month, B later than A.
    UseTemplate(L"日历", { { 'A', L"期权", false, 'C', true }, { 'B', L"期权", true, 'C', false } }, L"A.月份<B.月份&&A.行权价==B.行权价");
    EXPECT_EQ(LegCodes(Generate(L"日历", March2027)), (std::vector<std::wstring> { L"au2704C600 au2706C600", L"au2704C620 au2706C620" }));
    // Asked for May, A's month is 2706 and no later month exists.
    EXPECT_TRUE(Generate(L"日历", VirDate(2027, 5, 1)).empty());
}

TEST_F(StrategyGeneration, TheUnderlyingLegTakesTheOtherLegsContractUnitAndRepeatsPerMonth)
{
    UseTemplate(L"备兑", { { 'A', L"期权标的", true, 0, true }, { 'B', L"期权", false, 'C', true } }, L"1");
    auto results = Generate(L"备兑", March2027);
    EXPECT_EQ(LegCodes(results), (std::vector<std::wstring> { L"au2704 au2704C580", L"au2704 au2704C600", L"au2704 au2704C620" }));
    for (const auto& result : results) {
        EXPECT_EQ(result.Volume[0], 100);
        EXPECT_EQ(result.Volume[1], 1);
    }
    // Not month-bound, the underlying comes once per month that passes; B is leg A's source
    // when A is the option.
    UseTemplate(L"标的各月", { { 'A', L"期权", false, 'C', true }, { 'B', L"期权标的", true, 0, false } }, L"1");
    results = Generate(L"标的各月", March2027);
    EXPECT_EQ(LegCodes(results), (std::vector<std::wstring> { L"au2704C580 au2704", L"au2704C600 au2704", L"au2704C620 au2704",
                                                              L"au2704C580 au2706", L"au2704C600 au2706", L"au2704C620 au2706" }));
    for (const auto& result : results) EXPECT_EQ(result.Volume[1], 100);
}

TEST_F(StrategyGeneration, PricesComeToTheLargerOfTheTwoRates)
{
    // Options at rate 10000 on an underlying at rate 1000, and the other way round.
    AddItem(L"ag2706", 1000);
    AddMonth(L"白银", L"白银2706", L"ag2706", VirDate(2027, 5, 25), { { 6, 'C' } }, 10000);
    SetLast(STKPTR(2000, L"ag2706"), 60500);
    SetLast(STKPTR(2000, L"ag2706C6"), 1234);
    AddItem(L"cu2706", 10000);
    AddMonth(L"铜", L"铜2706", L"cu2706", VirDate(2027, 5, 25), { { 70, 'C' } }, 100);
    SetLast(STKPTR(2000, L"cu2706"), 700000);
    SetLast(STKPTR(2000, L"cu2706C70"), 150);
    UseTemplate(L"一购", { { 'A', L"期权", true, 'C', true } }, L"A.标的价格==605000&&A.价格==1234&&A.行权价==60000");
    EXPECT_EQ(LegCodes(Generate(L"一购", VirDate(2027, 5, 1), L"白银")), (std::vector<std::wstring> { L"ag2706C6" }));
    UseTemplate(L"一购铜", { { 'A', L"期权", true, 'C', true } }, L"A.标的价格==700000&&A.价格==15000&&A.行权价==700000");
    EXPECT_EQ(LegCodes(Generate(L"一购铜", VirDate(2027, 5, 1), L"铜")), (std::vector<std::wstring> { L"cu2706C70" }));
}

TEST_F(StrategyGeneration, AGenerationOverAMillionCombinationsIsRefusedWithALogLineAndKeptEmpty)
{
    std::vector<std::pair<int, char>> strikes;
    for (int strike = 1; strike <= 40; ++strike) strikes.push_back({ strike, 'C' });
    AddItem(L"zz2706", 100);
    AddMonth(L"大链", L"大链2706", L"zz2706", VirDate(2027, 5, 25), strikes);
    const LegPlan free { 'A', L"期权", true, 'C', false };
    UseTemplate(L"四腿", { free, { 'B', L"期权", true, 'C', false }, { 'C', L"期权", true, 'C', false }, { 'D', L"期权", true, 'C', false } },
                L"1");
    EXPECT_TRUE(Generate(L"四腿", VirDate(2027, 5, 1), L"大链").empty());
    ASSERT_EQ(log->systemLines.size(), 1u);
    EXPECT_NE(log->systemLines[0].find(L"测试-四腿"), std::wstring::npos);
    EXPECT_NE(log->systemLines[0].find(L"1000000"), std::wstring::npos);
    const int asked = options->calls;
    EXPECT_TRUE(Generate(L"四腿", VirDate(2027, 5, 1), L"大链").empty());
    EXPECT_EQ(options->calls, asked);
    // Three legs of 40 stay below the limit and run.
    UseTemplate(L"三腿", { free, { 'B', L"期权", true, 'C', false }, { 'C', L"期权", true, 'C', false } }, L"A.行权价<B.行权价&&B.行权价<C.行权价");
    EXPECT_EQ(Generate(L"三腿", VirDate(2027, 5, 1), L"大链").size(), 9880u);  // 40 choose 3
}

TEST_F(StrategyGeneration, BadInputGivesNoStrategiesAndNoMessage)
{
    UseTemplate(L"无腿", {}, L"1");
    UseTemplate(L"怪种类", { { 'A', L"甲,乙", true, 'C', true } }, L"1");
    UseTemplate(L"牛市", { { 'A', L"期权", true, 'C', true }, { 'B', L"期权", false, 'C', true } }, L"A.行权价<B.行权价");
    UseTemplate(L"标的", { { 'A', L"期权标的", true, 0, true } }, L"1");
    EXPECT_TRUE(Generate(L"无腿", March2027).empty());
    EXPECT_TRUE(Generate(L"怪种类", March2027).empty());
    EXPECT_TRUE(Generate(L"没有", March2027).empty());
    EXPECT_TRUE(Generate(L"牛市", March2027, L"不存在").empty());
    // A month without rows, one whose options have no valid expiry, and an underlying without
    // an item record.
    options->months.push_back({ L"空", L"空2706", STKPTR(2000, L"kk2706"), {} });
    AddItem(L"bad2706", 100);
    AddMonth(L"坏期", L"坏期2706", L"bad2706", VirDate(2027, 13, 40), { { 1, 'C' }, { 2, 'C' } });
    AddMonth(L"无标的", L"无标的2706", L"none2706", VirDate(2027, 5, 25), { { 1, 'C' } });
    EXPECT_TRUE(Generate(L"牛市", VirDate(2027, 6, 1), L"空").empty());
    EXPECT_TRUE(Generate(L"牛市", VirDate(2027, 13, 1), L"坏期").empty());
    EXPECT_TRUE(Generate(L"标的", VirDate(2027, 5, 1), L"无标的").empty());
    EXPECT_TRUE(log->systemLines.empty());
    // Without the options data nothing is made, and nothing is kept for later.
    stage.registry->UnregisterAPI(options);
    UseTemplate(L"一购", { { 'A', L"期权", true, 'C', true } }, L"1");
    EXPECT_TRUE(Generate(L"一购", March2027).empty());
    stage.registry->RegisterAPI(options);
    EXPECT_EQ(Generate(L"一购", March2027).size(), 3u);
}

TEST_F(StrategyGeneration, RecordsCarryTheLegsAndTheNameCutToFourteenCharacters)
{
    const std::wstring longName = L"一二三四五六七八九十甲乙丙丁戊己";
    Use(MakeTemplate(L"测试", longName, { { 'A', L"期权", true, 'C', true }, { 'B', L"期权", false, 'C', true } }, L"A.行权价<B.行权价"));
    std::vector<zrfunc::stgy::StrategyRecord> records(5);
    EXPECT_EQ(zrfunc::stgy::GenerateStrategyRecords(L"测试", longName, L"黄金", March2027, records), 0);
    ASSERT_EQ(records.size(), 3u);
    const auto& record = records[2];
    EXPECT_EQ(record.LegCount, 2);
    EXPECT_EQ(std::wstring(record.Legs[0].Code), L"au2704C600");
    EXPECT_EQ(std::wstring(record.Legs[1].Code), L"au2704C620");
    EXPECT_EQ(record.Legs[1].MarketID, 2000);
    EXPECT_EQ(record.BS[1], '1');
    EXPECT_EQ(record.Volume[1], 1);
    EXPECT_EQ(record.Legs[2].MarketID, 0);  // past the leg count as a new record
    EXPECT_EQ(std::wstring(record.Name), longName.substr(0, 14));
    EXPECT_TRUE(record.GroupID.empty());
    for (const double value : record.Computed) EXPECT_EQ(value, 0);
}

}  // namespace strategygenerationtest
