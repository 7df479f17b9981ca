// The simulated market must make 30 days of minute bars for 40 instruments well within the
// 5 s a history request may take; the aim is under 1 s.
#include <benchmark/benchmark.h>

#include "market/model.h"

namespace {

using namespace sim::market;

void BM_MinuteBars30Days40Instruments(benchmark::State& state)
{
    for (auto _ : state) {
        MarketModel a(DefaultUniverse(), 7);
        MarketModel b(DefaultUniverse(), 8);
        std::vector<std::pair<MarketModel*, std::string>> instruments;
        for (const auto& c : a.GetUniverse().Contracts())
            instruments.emplace_back(&a, c.code);
        for (const auto& c : b.GetUniverse().Contracts())
            if (instruments.size() < 40)
                instruments.emplace_back(&b, c.code);
        std::vector<int> days;
        for (int d = 20261217; days.size() < 30; d = a.GetCalendar().PrevTradingDay(d))
            days.push_back(d);
        std::size_t bars = 0;
        for (auto& [model, code] : instruments)
            for (int d : days)
                bars += model->MinuteBars(code, d).size();
        benchmark::DoNotOptimize(bars);
        state.counters["instruments"] = double(instruments.size());
        state.counters["bars"] = double(bars);
    }
    state.SetLabel("target < 1 s");
}
BENCHMARK(BM_MinuteBars30Days40Instruments)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
