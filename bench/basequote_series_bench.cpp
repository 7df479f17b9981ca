// The base quote data service's GetSeriesData of 10,000 K-line bars into a caller's buffer,
// against one memcpy of the same bytes into a buffer that is already there.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../quotedata/tests/kline/KLineFakes.h"
#include "basequote/BaseQuoteDataSvc.h"

namespace {

constexpr int BarCount = 10000;

std::vector<Veko::KLineBar> History()
{
    std::vector<Veko::KLineBar> bars;
    bars.reserve(BarCount);
    Veko::Utility::VirDate day = klinetest::At(1980, 1, 2);
    // Each bar gets the next day, and the price argument cycles from 1000 to 1049, so bar 50 is
    // back at 1000.
    for (int i = 0; i < BarCount; ++i, day.NextDay()) bars.push_back(klinetest::Bar(day, 1000 + i % 50, 10));
    return bars;
}

void BM_MemcpyBars(benchmark::State& state)
{
    const std::vector<Veko::KLineBar> from = History();
    // Sized before the loop, so no allocation is timed.
    std::vector<Veko::KLineBar> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Veko::KLineBar));
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so it can't drop the repeated copies.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(from.size() * sizeof(Veko::KLineBar)));
}
BENCHMARK(BM_MemcpyBars);

void BM_GetSeriesData(benchmark::State& state)
{
    klinetest::KLineStage stage;
    stage.env.missing.insert(klinetest::Service::BaseQuoteData);
    const Veko::DataKey key = agenttest::Key(L"KLine_Day");
    stage.env.SetBars(key, History());
    // Without a registered agent there is nothing to measure, so the run ends with an error before
    // the loop.
    if (!Veko::DataAgentMgr::Instance()->Register(key)) {
        state.SkipWithError("no agent");
        return;
    }
    Veko::Utility::Handle<Veko::BaseQuote::BaseQuoteDataSvc> service(new Veko::BaseQuote::BaseQuoteDataSvc);
    std::vector<Veko::KLineBar> to(BarCount);
    // The length passed is in bytes, whereas count comes back in bars.
    const auto len = static_cast<std::int32_t>(to.size() * sizeof(Veko::KLineBar));
    std::int32_t count = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(service->GetSeriesData(key, to.data(), len, &count));
        benchmark::ClobberMemory();
    }
    // Starting from zero, count also exposes a call that never sets it. The check follows the
    // loop, so it adds nothing to the timing and sees the last call's value.
    if (count != BarCount) state.SkipWithError("not every bar was copied");
    // The same byte total per iteration as the memcpy benchmark, which makes the two throughputs
    // comparable.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(len));
}
BENCHMARK(BM_GetSeriesData);

}  // namespace
