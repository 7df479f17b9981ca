// The chart bar searches over 30,000 one-minute bars against std::lower_bound on the same array
// in the same run: half of the times asked for fall on a bar, half between two. Each benchmark
// reports ns per search; the searches should cost at most 1.2 times the lower bound's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "charts/element/BarSearch.h"

namespace {

using Veko::KLineBar;
using Veko::Utility::VirDate;

constexpr int BarCount = 30000;
constexpr int QueryCount = 4096;

// Bars two minutes apart from 2020-01-01 on, 240 a day, so that odd minutes fall between bars.
struct SearchData {
    std::vector<KLineBar> bars;
    std::vector<VirDate> queries;

    SearchData()
    {
        bars.resize(BarCount);
        for (int i = 0; i < BarCount; ++i) {
            const int day = i / 240;
            const int minutes = (i % 240) * 2;
            bars[i].DateTime = VirDate(2020 + day / 336, 1 + (day / 28) % 12, 1 + day % 28, 9 + minutes / 60, minutes % 60, 0);
        }
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pick(0, BarCount - 1);
        for (int q = 0; q < QueryCount; ++q) {
            VirDate time = bars[pick(random)].DateTime;
            if (q % 2) time.Minute += 1;
            queries.push_back(time);
        }
    }
};

const SearchData& Data()
{
    static const SearchData data;
    return data;
}

// Inline, field by field: the strongest baseline.
bool Earlier(const KLineBar& bar, const VirDate& time)
{
    const VirDate& a = bar.DateTime;
    if (a.Year != time.Year) return a.Year < time.Year;
    if (a.Month != time.Month) return a.Month < time.Month;
    if (a.Day != time.Day) return a.Day < time.Day;
    if (a.Hour != time.Hour) return a.Hour < time.Hour;
    if (a.Minute != time.Minute) return a.Minute < time.Minute;
    if (a.Second != time.Second) return a.Second < time.Second;
    return a.Millisecond < time.Millisecond;
}

void Report(benchmark::State& state)
{
    state.counters["ns_per_search"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LowerBound(benchmark::State& state)
{
    const SearchData& data = Data();
    std::size_t q = 0;
    for (auto _ : state) {
        const auto at = std::lower_bound(data.bars.begin(), data.bars.end(), data.queries[q], Earlier);
        benchmark::DoNotOptimize(at);
        q = (q + 1) % QueryCount;
    }
    Report(state);
}
BENCHMARK(BM_LowerBound);

void BM_FindBarByTime(benchmark::State& state)
{
    const SearchData& data = Data();
    std::size_t q = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindBarByTime(data.queries[q], data.bars.data(), BarCount));
        q = (q + 1) % QueryCount;
    }
    Report(state);
}
BENCHMARK(BM_FindBarByTime);

void BM_FindNearestBar(benchmark::State& state)
{
    const SearchData& data = Data();
    std::size_t q = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindNearestBar(data.queries[q], data.bars.data(), BarCount));
        q = (q + 1) % QueryCount;
    }
    Report(state);
}
BENCHMARK(BM_FindNearestBar);

}  // namespace
