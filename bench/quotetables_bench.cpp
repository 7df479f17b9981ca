// Quote blocks: CopyQuote against a bare copy of 960 bytes, and the latency of a quote writer
// while four readers copy the block, with and without a short-code look-up walking a market of
// 10,000 instruments.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "quotetables/ItemOps.h"
#include "quotetables/MarketOps.h"
#include "quotetables/blocks/QuoteBlocks.h"
#include "quotetables/lookup/StockLookup.h"
#include "sdk/json/reader.h"

// Counts allocations, to show that copying makes none. GCC takes the malloc behind the
// replaced operator new for a mismatch with delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Constant-initialised, so it is ready before any dynamic initialiser in the program allocates.
std::atomic<long long> g_allocations { 0 };

}  // namespace

// Replaces the global form for the whole program, so allocations on every thread are counted, and
// array new is too, since its default version calls this one. Relaxed order is enough because only
// the total is read.
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
// Compilers may call this sized form where the type is known; like the plain one it must pair with
// malloc.
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

using namespace Veko;
using namespace Veko::QuoteTables;
using Clock = std::chrono::steady_clock;

constexpr int MarketId = 2200;
constexpr int ItemCount = 10000;

// A market of ItemCount instruments, SR0000 to SR9999, each with its trade code.
struct BigMarket {
    BigMarket()
    {
        MarketOps(table).AddMarket(MarketId);
        ItemOps items(table);
        items.ReserveItems(MarketId, ItemCount);
        for (int i = 0; i < ItemCount; ++i) {
            BaseItemData item;
            item.MarketID = MarketId;
            wchar_t code[16];
            std::swprintf(code, 16, L"SR%04d", i);
            item.VKCode = code;
            item.BRCode = code;
            // Kept in the order of i, so an index names its code: keys[4321] belongs to SR4321.
            keys.push_back(items.AddItem(item));
        }
    }

    MarketTable table;
    std::vector<STKPTR> keys;
};

void BM_Memcpy960(benchmark::State& state)
{
    std::vector<std::uint8_t> source(960, 1);
    std::vector<std::uint8_t> target(960);
    for (auto _ : state) {
        // Showing both pointers to the compiler and clobbering memory keeps it from dropping the
        // copy or moving it out of the loop.
        benchmark::DoNotOptimize(source.data());
        std::memcpy(target.data(), source.data(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy960);

void BM_CopyQuote(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles on an
    // iteration count; the market is built once, outside the timed loop.
    static BigMarket market;
    QuoteBlocks blocks(market.table);
    const STKPTR key = market.keys[4321];
    std::vector<std::uint8_t> target(960);
    // Read after the target buffer exists, so the set-up is not counted.
    const long long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(blocks.CopyQuote(key, target.data(), static_cast<std::uint32_t>(target.size())));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    // The right side is evaluated before the subscript on the left, so the map entry made for the
    // counter does not count itself.
    state.counters["allocs_per_copy"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CopyQuote);

double Percentile(std::vector<double>& values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// One writer at 5,000 LockQuote writes a second for two seconds, four CopyQuote readers, and
// optionally one thread running short-code look-ups that miss (so each walks every item).
void RunWriter(benchmark::State& state, bool probe)
{
    // One market serves both writer benchmarks, so the second starts with the quotes the first
    // left.
    static BigMarket market;
    QuoteBlocks blocks(market.table);
    StockLookup lookup(market.table);
    Json::Value options;
    Json::Reader().parse(std::wstring(LR"({"ShortCodeProbably": true, "ShortCodeMapType": [1, 2, 3, 4]})"), options);

    for (auto _ : state) {
        std::atomic<bool> stop { false };
        std::atomic<long long> probes { 0 };
        std::vector<std::thread> threads;
        for (int r = 0; r < 4; ++r) {
            // r is captured by value because the loop changes it while the thread runs; the rest
            // outlives the threads, which are joined below.
            threads.emplace_back([&, r] {
                std::uint8_t copy[960];
                for (int i = 0; !stop.load(std::memory_order_relaxed); ++i) {
                    // Readers stay on the 100 keys the writer uses, so they meet on the same
                    // blocks. As 7 and 100 share no factor, 100 steps visit each key once.
                    blocks.CopyQuote(market.keys[static_cast<std::size_t>((i * 7 + r) % 100)], copy, sizeof copy);
                }
            });
        }
        if (probe) {
            threads.emplace_back([&] {
                while (!stop.load(std::memory_order_relaxed)) {
                    benchmark::DoNotOptimize(lookup.FindStock(MarketId, L"XY1601", options));
                    probes.fetch_add(1, std::memory_order_relaxed);
                }
            });
        }

        constexpr int Writes = 10000;
        constexpr auto Period = std::chrono::microseconds(200);
        std::vector<double> latencies;
        latencies.reserve(Writes);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < Writes; ++i) {
            // Deadlines count from the start, not from the last write, so a late write does not
            // shift the schedule: write 5,000 is due at one second. Waking late is not part of the
            // latency, as the clock is read afterwards.
            std::this_thread::sleep_until(start + i * Period);
            const Clock::time_point begin = Clock::now();
            const STKPTR& key = market.keys[static_cast<std::size_t>(i % 100)];
            // Only a lock that returned a quote is released; the time recorded covers waiting,
            // writing and unlocking.
            if (DynItemData* quote = blocks.LockQuote(key)) {
                quote->Now = i;
                quote->Volume += 1;
                blocks.UnlockQuote(key);
            }
            latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
        }
        // Must come before the joins, since the other threads loop until they see it.
        stop = true;
        for (std::thread& thread : threads) thread.join();

        state.counters["writer_p50_us"] = Percentile(latencies, 0.50);
        state.counters["writer_p99_us"] = Percentile(latencies, 0.99);
        // The last value is the largest only because Percentile has already sorted the vector.
        state.counters["writer_max_us"] = latencies.back();
        state.counters["probes"] = static_cast<double>(probes.load());
    }
}

void BM_WriterWithReaders(benchmark::State& state) { RunWriter(state, false); }
void BM_WriterWithReadersAndProbe(benchmark::State& state) { RunWriter(state, true); }
// One iteration is the whole two-second run. Real time is reported because the writer mostly
// sleeps, which CPU time would leave out.
BENCHMARK(BM_WriterWithReaders)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterWithReadersAndProbe)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
