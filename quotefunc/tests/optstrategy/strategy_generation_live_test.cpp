// Strategy generation over the staged data services on `vksim quote --options`: a calendar
// template asked for the month of 黄金2704's expiry pairs every au2704 call with every au2706
// call, the later month's, and nothing else.
#include <set>

#include "options/strategy/engine/OptionChainIndex.h"
#include "options/strategy/engine/StrategyGeneration.h"
#include "options/strategy/engine/StrategyTemplates.h"
#include "support/OptionChainLive.h"
#include "support/StrategyStage.h"

namespace strategygenerationlivetest {

class StrategyGenerationLive : public optionlive::OptionChainLive {
protected:
    StrategyGenerationLive() : OptionChainLive("quotefunc_strategy_generation") {}
    ~StrategyGenerationLive() override
    {
        zrfunc::stgy::StrategyTemplates().clear();
        zrfunc::stgy::ClearGenerationCache();
    }
};

TEST_F(StrategyGenerationLive, ACalendarTemplatePairsEveryCallOfTheMonthWithEveryCallOfTheLaterMonth)
{
    zrfunc::stgy::ClearGenerationCache();
    zrfunc::stgy::StrategyTemplates().push_back(strategystage::MakeTemplate(
        L"跨期", L"日历", { { 'A', L"期权", true, 'C', true }, { 'B', L"期权", true, 'C', false } }, L"A.月份<B.月份"));
    Veko::Utility::VirDate expiry;
    ASSERT_TRUE(options->GetSeriesExpiryDate(L"黄金", L"黄金2704", expiry));
    EXPECT_EQ(expiry.Year, 2027);
    EXPECT_EQ(expiry.Month, 3);
    std::vector<zrfunc::stgy::OptionCombinationResultV1> results;
    zrfunc::stgy::GenerateStrategies(L"跨期", L"日历", L"黄金", expiry, results);
    ASSERT_EQ(results.size(), 49u);
    std::set<std::pair<std::wstring, std::wstring>> pairs;
    for (const auto& result : results) {
        const std::wstring a = result.Legs[0].Key.Code, b = result.Legs[1].Key.Code;
        EXPECT_EQ(a.substr(0, 7), L"au2704C") << platform::WideToUtf8(a);
        EXPECT_EQ(b.substr(0, 7), L"au2706C") << platform::WideToUtf8(b);
        pairs.emplace(a, b);
    }
    EXPECT_EQ(pairs.size(), 49u);
    // The index of the same chain pairs the month's seven strikes.
    ASSERT_TRUE(zrfunc::stgy::BuildOptionChainIndex());
    EXPECT_EQ(zrfunc::stgy::BuildOptionPairs(L"黄金", L"黄金2704").size(), 7u);
}

}  // namespace strategygenerationlivetest
