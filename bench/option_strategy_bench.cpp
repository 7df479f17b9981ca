// The option strategy module: every shipped template's condition evaluated for 100,000
// candidate records, against copying each condition's element list once per record (the first
// step of every evaluation) in the same run.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "options/strategy/engine/ConditionExpressions.h"
#include "options/strategy/engine/EArray.h"
#include "options/strategy/engine/StrategyTemplates.h"
#include "platform/codec.h"

namespace {

using zrfunc::stgy::CombinationWork;
using zrfunc::stgy::StrategyTemplate;

constexpr int RecordCount = 100000;

struct ConditionStage {
    ConditionStage()
    {
        zrfunc::stgy::InitConditionCharClasses();
        zrfunc::stgy::LoadStrategyTemplatesFrom(platform::Utf8ToWide(OPTION_STRATEGY_TEMPLATES));
        templates = zrfunc::stgy::StrategyTemplates();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> strike(27, 33), price(1, 900);
        records.resize(RecordCount);
        for (CombinationWork& work : records)
            for (int leg = 0; leg < zrfunc::stgy::MaxResultLegs; ++leg) {
                work.Strike[leg] = strike(random) * 2000;
                work.Price[leg] = price(random) * 10;
                work.UnderlyingPrice[leg] = 60000;
                work.Expiry[leg] = Veko::Utility::VirDate(2027, 3 + 2 * (random() % 2), 25);
            }
    }
    std::vector<StrategyTemplate> templates;
    std::vector<CombinationWork> records;
};

ConditionStage& Stage()
{
    static ConditionStage stage;
    return stage;
}

void BM_EvaluateShippedConditions(benchmark::State& state)
{
    ConditionStage& stage = Stage();
    for (auto _ : state) {
        int passed = 0;
        for (const CombinationWork& work : stage.records)
            for (const StrategyTemplate& strategy : stage.templates) passed += zrfunc::stgy::EvaluateCondition(strategy, work) != 0;
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations() * RecordCount * static_cast<std::int64_t>(stage.templates.size()));
}
BENCHMARK(BM_EvaluateShippedConditions)->Unit(benchmark::kMillisecond);

void BM_CopyConditionsPeer(benchmark::State& state)
{
    ConditionStage& stage = Stage();
    zrfunc::stgy::EArray<zrfunc::stgy::exper> list;
    for (auto _ : state) {
        for (std::size_t r = 0; r < stage.records.size(); ++r)
            for (const StrategyTemplate& strategy : stage.templates) {
                list.RemoveAll();
                for (const zrfunc::stgy::exper& e : strategy.Condition) list.Add(e);
                benchmark::DoNotOptimize(list.GetData());
                benchmark::ClobberMemory();
            }
    }
    state.SetItemsProcessed(state.iterations() * RecordCount * static_cast<std::int64_t>(stage.templates.size()));
}
BENCHMARK(BM_CopyConditionsPeer)->Unit(benchmark::kMillisecond);

}  // namespace
