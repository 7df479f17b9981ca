// The per-push work of a quote subscriber.
//
// OnQuoteUpdate: building the 30001 flags object and forwarding it; target at most 3 us per
// push with a constant number of allocations per push (allocs_per_push).
// IsStockWanted / HasRequest over 5,000 wanted keys, which the quote proxies run for every
// push, against the same std::set lookups without the lock; target at most 1.5x.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>
#include <string>

#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/core/Handle.h"
#include "sdk/window/QuoteSubscriber.h"

#include "counting_new.h"

using Veko::DataKey;
using Veko::QuotePush;
using Veko::STKPTR;
using Veko::Kernel::QuoteSubscriber;
using Veko::Utility::Handle;

namespace {

constexpr int WantedCount = 5000;

// Reads the flags as a window would: one member look-up.
class ReadingSubscriber : public QuoteSubscriber {
public:
    void OnQuoteUpdate(const QuotePush*, const Json::Value& flags) override
    {
        benchmark::DoNotOptimize(flags[L"IsNewTick"].asBool());
    }
};

std::wstring CodeOf(int i) { return L"IF" + std::to_wstring(2400 + i); }

STKPTR StockOf(int i) { return STKPTR(i % 7, CodeOf(i)); }

DataKey KeyOf(int i)
{
    DataKey key;
    key.Stock = StockOf(i);
    key.DataType = (i % 2) ? L"KLine_Day" : L"Trend";
    return key;
}

void BM_OnHPMsgQuoteUpdate(benchmark::State& state, bool withQuote)
{
    Handle<ReadingSubscriber> subscriber(new ReadingSubscriber);
    QuotePush push;
    push.Stock = STKPTR(1, L"IF2406");
    push.IsNewTick = true;
    push.IsNewQuote = true;
    if (withQuote) {
        push.Quote = std::make_shared<Veko::DynItemData>();
        push.Quote->Now = 40125;
        push.Quote->Volume = 12345;
    }
    const Json::Value none;
    const long before = g_allocations;
    for (auto _ : state) subscriber->OnHPMsg(Veko::MsgQuoteUpdate, &push, none);
    state.counters["allocs_per_push"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_OnHPMsgQuoteUpdate, flags_only, false);
BENCHMARK_CAPTURE(BM_OnHPMsgQuoteUpdate, with_ext_data, true);

// Every other probe is wanted.
struct StockProbes {
    StockProbes()
    {
        for (int i = 0; i < 64; ++i) stocks[i] = (i % 2) ? StockOf(i * 77) : STKPTR(i % 7, L"XX" + std::to_wstring(i));
    }
    STKPTR stocks[64];
};

void BM_IsStockWanted(benchmark::State& state)
{
    Handle<QuoteSubscriber> subscriber(new QuoteSubscriber);
    for (int i = 0; i < WantedCount; ++i) subscriber->AddStock(StockOf(i));
    const StockProbes probes;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(subscriber->IsStockWanted(probes.stocks[++i & 63], false));
}
BENCHMARK(BM_IsStockWanted);

void BM_StockSetBaseline(benchmark::State& state)
{
    std::set<STKPTR> stocks;
    for (int i = 0; i < WantedCount; ++i) stocks.insert(StockOf(i));
    const StockProbes probes;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(stocks.count(probes.stocks[++i & 63]) != 0);
}
BENCHMARK(BM_StockSetBaseline);

void BM_HasRequest(benchmark::State& state)
{
    Handle<QuoteSubscriber> subscriber(new QuoteSubscriber);
    for (int i = 0; i < WantedCount; ++i) subscriber->AddRequest(KeyOf(i));
    DataKey probes[64];
    for (int i = 0; i < 64; ++i) probes[i] = KeyOf(i * 79 + (i % 2));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(subscriber->HasRequest(probes[++i & 63]));
}
BENCHMARK(BM_HasRequest);

void BM_RequestSetBaseline(benchmark::State& state)
{
    std::set<DataKey> requests;
    for (int i = 0; i < WantedCount; ++i) requests.insert(KeyOf(i));
    DataKey probes[64];
    for (int i = 0; i < 64; ++i) probes[i] = KeyOf(i * 79 + (i % 2));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(requests.count(probes[++i & 63]) != 0);
}
BENCHMARK(BM_RequestSetBaseline);

}  // namespace
