// The peak and valley marks over 10,000 bars after a tick that moves the last high: the
// recompute test and the computation, against a plain monotonic-deque max and min pass of the
// same window over the same highs and lows in the same run. The marks should cost at most
// four times the plain pass, and under 1 ms.
#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <vector>

#include "charts/trend/PeakValleyMarks.h"

namespace {

constexpr int BarCount = 10000;

std::vector<Veko::KLineBar> MakeBars()
{
    std::vector<Veko::KLineBar> bars(BarCount);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> step(-30, 30);
    int price = 100000;
    for (int i = 0; i < BarCount; ++i) {
        const int day = i / 240;
        const int minute = i % 240;
        bars[i].DateTime = Veko::Utility::VirDate(2020 + day / 336, 1 + (day / 28) % 12, 1 + day % 28, 9 + minute / 60,
                                                  minute % 60, 0);
        price += step(random);
        bars[i].High = price + 20;
        bars[i].Low = price - 20;
    }
    return bars;
}

void BM_PeakValleyMarksAfterTick(benchmark::State& state)
{
    auto bars = MakeBars();
    PeakValleyMarks marks;
    for (auto _ : state) {
        bars[BarCount - 1].High += 1;
        if (marks.NeedsRecompute(bars.data(), BarCount, 60, 0.15f)) marks.Compute(bars.data(), BarCount);
        benchmark::DoNotOptimize(marks.Peaks().size());
    }
}
BENCHMARK(BM_PeakValleyMarksAfterTick)->Unit(benchmark::kMicrosecond);

// The same windows (9 bars either side) with std::deque, marking the bars equal to the extreme.
void BM_PlainDequeMaxMin(benchmark::State& state)
{
    auto bars = MakeBars();
    constexpr int w = 9;
    std::vector<char> peak(BarCount), valley(BarCount);
    for (auto _ : state) {
        bars[BarCount - 1].High += 1;
        std::deque<int> high, low;
        int next = 0;
        for (int i = 0; i < BarCount; ++i) {
            for (const int end = std::min(i + w, BarCount - 1); next <= end; ++next) {
                while (!high.empty() && bars[high.back()].High < bars[next].High) high.pop_back();
                high.push_back(next);
                while (!low.empty() && bars[low.back()].Low > bars[next].Low) low.pop_back();
                low.push_back(next);
            }
            while (high.front() < i - w) high.pop_front();
            while (low.front() < i - w) low.pop_front();
            peak[i] = bars[high.front()].High == bars[i].High;
            valley[i] = bars[low.front()].Low == bars[i].Low;
        }
        benchmark::DoNotOptimize(peak.data());
        benchmark::DoNotOptimize(valley.data());
    }
}
BENCHMARK(BM_PlainDequeMaxMin)->Unit(benchmark::kMicrosecond);

}  // namespace
