// One quote tick against the cloud simulator's price alarms: 10,000 running alarms over 100
// contracts in the condition table, a tick of one contract that reaches none of them.
// - tick_ns: the table's check of the ticked contract (its alarms found by contract, each
//   one's enabled limits compared with the reading);
// - peer_ns: a plain loop over that contract's 100 thresholds, collecting the reached ones;
// - ratio: tick_ns / peer_ns. Target: ratio <= 2 (a tick looks at its own contract only).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "cloud/condition_book.h"
#include "push/json_text.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kContracts = 100;
constexpr int kPerContract = 100;
constexpr int kRounds = 20000;

std::string ContractName(int i)
{
    return "c" + std::to_string(1000 + i);
}

std::string AlarmBody(const std::string& code, std::int64_t threshold)
{
    return "{\"type\":\"3\",\"bindID\":\"\",\"conditionValue\":\"{\\\"Stock\\\":{\\\"MarketID\\\":1,\\\"VKCode\\\":\\\"" + code +
           "\\\"},\\\"ConditionChoiced\\\":1,\\\"ConditionList\\\":[{\\\"PriceUpLimit\\\":{\\\"Enabled\\\":true,"
           "\\\"Value\\\":" + std::to_string(threshold) + "},\\\"PriceDownLimit\\\":{\\\"Enabled\\\":false,\\\"Value\\\":0}}]}\"}";
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ConditionTick(benchmark::State& state)
{
    sim::cloud::ConditionBook book;
    book.SetContracts([](const std::string& vk, const std::string&) {
        return std::optional<sim::cloud::AlarmContract>({ vk, 1 });
    });
    std::vector<std::int64_t> thresholds;
    for (int c = 0; c < kContracts; ++c)
        for (int a = 0; a < kPerContract; ++a) {
            const std::int64_t threshold = 100000 + a;
            book.Handle("u1", "POST", "//condition//detail", {}, AlarmBody(ContractName(c), threshold));
            if (c == kContracts / 2)
                thresholds.push_back(threshold);
        }
    if (book.WatchedContracts().size() != std::size_t(kContracts)) {
        state.SkipWithError("the alarms were not indexed");
        return;
    }
    const std::string ticked = ContractName(kContracts / 2);
    const sim::cloud::AlarmReading reading { 5000, 3, 120000, 80000 };

    std::vector<double> tick, peer;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kRounds; ++i) {
            auto fired = book.Check(ticked, reading);
            benchmark::DoNotOptimize(fired);
        }
        tick.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRounds);
        start = Clock::now();
        for (int i = 0; i < kRounds; ++i) {
            std::vector<std::size_t> reached;
            const std::int64_t last = reading.last;
            benchmark::DoNotOptimize(last);
            for (std::size_t t = 0; t < thresholds.size(); ++t)
                if (last >= thresholds[t])
                    reached.push_back(t);
            benchmark::DoNotOptimize(reached);
        }
        peer.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRounds);
    }
    state.counters["tick_ns"] = Median(tick);
    state.counters["peer_ns"] = Median(peer);
    state.counters["ratio"] = Median(peer) > 0 ? Median(tick) / Median(peer) : 0;
}

BENCHMARK(BM_ConditionTick)->Iterations(9)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
