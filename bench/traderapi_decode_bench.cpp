// The trader API's push reader: ProcessNotify over order pushes of 38 fields into a Spi that
// counts, against a plain memchr split of the same texts in the same run. Both report records
// per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "TraderApiObject.h"

namespace {

using Veko::TraderApi::TraderApiObject;

class CountingSpi : public CThostFtdcTraderSpi {
public:
    void OnRtnOrder(CThostFtdcOrderField* order) override
    {
        ++orders;
        volume += order->VolumeTotalOriginal;
    }
    long orders { 0 };
    long volume { 0 };
};

// A day's worth of order pushes, each with its own numbers, prices and references.
std::vector<std::string> OrderPushes(std::size_t count)
{
    std::vector<std::string> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        records.push_back("O|8001|" + n + "|  " + n + "|SHFE|rb2705|" + std::to_string(i % 2) + "|0|1|" +
                          std::to_string(1 + i % 9) + "|" + std::string(1, "0135e"[i % 5]) + "|||" +
                          std::to_string(i % 3) + "||3512.0|2|StatusText|09:31:02||20261110|20261110| " + n +
                          "|||1|-5123|demo|0||product||3||1|1|1|0|0");
    }
    return records;
}

void BM_ProcessNotifyOrderPushes(benchmark::State& state)
{
    const auto records = OrderPushes(1000);
    TraderApiObject* api = new TraderApiObject();
    CountingSpi spi;
    api->RegisterSpi(&spi);
    for (auto _ : state)
        for (const std::string& record : records) api->ProcessNotify(record.c_str());
    benchmark::DoNotOptimize(spi.volume);
    if (spi.orders != long(state.iterations()) * long(records.size())) state.SkipWithError("orders were lost");
    state.SetItemsProcessed(state.iterations() * std::int64_t(records.size()));
    api->Release();
}
BENCHMARK(BM_ProcessNotifyOrderPushes);

// The peer: the same texts split at their bars, each field's length summed.
void BM_PlainSplitOfTheSamePushes(benchmark::State& state)
{
    const auto records = OrderPushes(1000);
    std::size_t total = 0;
    for (auto _ : state)
        for (const std::string& record : records) {
            const char* at = record.c_str();
            const char* end = at + record.size();
            while (at < end) {
                const char* bar = static_cast<const char*>(std::memchr(at, '|', std::size_t(end - at)));
                const char* stop = bar ? bar : end;
                total += std::size_t(stop - at);
                at = stop + 1;
            }
        }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * std::int64_t(records.size()));
}
BENCHMARK(BM_PlainSplitOfTheSamePushes);

}  // namespace

BENCHMARK_MAIN();
