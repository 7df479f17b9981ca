// A subject's quote push refreshes the implied volatility and measures of its subscribed
// options: 200 options on one futures contract, against the 200 implied-volatility searches
// alone that the refresh is built on. The centre finds its services through the SDK's getters,
// as in the running program.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../quotedata/tests/options/OptionsStage.h"
#include "sdk/quote/OptionFormulas.h"

namespace {

using namespace optest;

constexpr int OptionCount = 200;
constexpr double SubjectPrice = 71000;
constexpr double Rate = 0.035;
constexpr double Years = 27.0 / 365;

struct ChainStage {
    ChainStage()
    {
        stage.Market(2000, L"SHFE");
        stage.Group(2000, 1, 100);
        subject = stage.Item(2000, L"cu2405", 1, L"沪铜2405", L"", 10, 0);
        stage.Market(2010, L"SHFEOP");
        stage.Group(2010, 1, 110);
        for (int i = 0; i < OptionCount; ++i) {
            const bool put = i % 2 != 0;
            const double strike = 60000 + 100 * (i / 2);
            const std::wstring code = L"cu2405" + std::wstring(put ? L"P" : L"C") + std::to_wstring(int(strike));
            const STKPTR option = stage.Item(2010, code, 1);
            stage.BaseData(option, Entry(L"cu2405.SHFE", put ? 1 : 0, strike));
            // Quoted at volatilities around the base one, so each search walks its full course.
            const double price = OptionTheoreticalPrice(put, 1, SubjectPrice, strike, 0.2 + 0.0005 * i, Rate, Years);
            stage.prices->SetLast(option, price);
            options.insert(option);
            inputs.push_back({ put, strike, price });
        }
        stage.prices->SetLast(subject, SubjectPrice);
        stage.Centre().BuildOptionTables();
    }

    struct Input {
        bool put;
        double strike;
        double price;
    };
    OptionsStage stage { true };
    STKPTR subject;
    OptionsDataCenter::StockSet options;
    std::vector<Input> inputs;
};

void BM_RefreshSubjectOptions(benchmark::State& state)
{
    ChainStage chain;
    if (chain.stage.Centre().CopyOptionsOfSubject(chain.subject).size() != OptionCount) {
        state.SkipWithError("the chain was not built");
        return;
    }
    for (auto _ : state) {
        chain.stage.Centre().RefreshSubjectOptions(chain.subject, chain.options);
    }
    state.SetItemsProcessed(state.iterations() * OptionCount);
}
BENCHMARK(BM_RefreshSubjectOptions)->Unit(benchmark::kMicrosecond);

void BM_ImpliedVolatilitySearchesAlone(benchmark::State& state)
{
    ChainStage chain;
    for (auto _ : state) {
        for (const ChainStage::Input& input : chain.inputs) {
            benchmark::DoNotOptimize(
                CalcImpliedVolatility(input.put, 1, SubjectPrice, input.strike, 0.25, Rate, Years, input.price));
        }
    }
    state.SetItemsProcessed(state.iterations() * OptionCount);
}
BENCHMARK(BM_ImpliedVolatilitySearchesAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
