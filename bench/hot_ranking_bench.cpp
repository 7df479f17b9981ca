// The hot rankings' ordering over the real base quote data and advanced data services: one
// refresh of a page orders 2,000 entries for nine categories (涨幅 to 成交金额), each value
// computed from the entries' quote copies, the extension blocks and the services. Against it,
// in the same run, the least such a refresh can do: for each category one 960-byte CopyQuote
// per entry and std::sort of 2,000 precomputed doubles. RefreshAgainstBaseline times both in
// turn in one loop (counter "ratio"), so a loaded machine slows both alike: within 4.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "../frame/tests/support/RecordingServices.h"
#include "../quotedata/tests/support/TreeContainer.h"
#include "advance/AdvanceDataSvc.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "rankings/HotRankingEngine.h"
#include "sdk/quote/QuoteExtBlock.h"
#include "tables/MarketTable.h"

namespace {

using Veko::Utility::Handle;

constexpr int MarketId = 2000;
constexpr int Entries = 2000;
constexpr int RefreshCategories = 9;

// A trading day of 240 minutes, an hour in.
class DayTimeSvc : public frametest::ManualTimeSvc {
public:
    std::int32_t GetTradingMinutes(const Veko::STKPTR&) override { return 240; }
    Veko::Utility::VirDate GetMarketTime(const Veko::STKPTR&) override { return { 2026, 12, 17, 10, 0, 0 }; }
    std::int32_t GetMinuteIndex(const Veko::Utility::VirDate&, const Veko::STKPTR&) override { return 59; }
};

class RankingBenchStage {
public:
    RankingBenchStage()
    {
        container->running = true;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(base);
        registry->RegisterAPI(advance);
        registry->RegisterAPI(time);
        {
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            Veko::MarketRecord market;
            market.Base.MarketID = MarketId;
            market.Base.Code = L"SHFE";
            market.Base.Status = 2;
            Veko::MarketTable::Instance().AddMarket(std::move(market));
            for (int i = 0; i < Entries; ++i) {
                Veko::BaseItemData item;
                item.MarketID = MarketId;
                item.VKCode = item.BRCode = L"c" + std::to_wstring(i);
                item.Name = L"合约" + std::to_wstring(i);
                item.PriceRate = 10;
                item.Deci = 1;
                Veko::MarketTable::Instance().FindMarket(MarketId)->AddItem(item, QuoteOf(i));
            }
        }
        for (int i = 0; i < Entries; ++i) {
            const Veko::STKPTR stock(MarketId, L"c" + std::to_wstring(i));
            Veko::QuoteExtBlock ext;
            ext.FiveMinUp = (i * 53) % 400 - 200;
            ext.Avg5Volume = 1000 + (i * 7) % 900;
            if (void* block = base->LockItemBlock(2, stock)) {
                std::memcpy(block, &ext, sizeof(ext));
                base->UnlockItemBlock(2, stock);
            }
            zrfunc::HotRankEntry entry;
            entry.Stock = stock;
            entry.Item = base->GetItemData(stock);
            base->CopyQuote(stock, &entry.Quote, sizeof(entry.Quote));
            engine.Entries().push_back(std::move(entry));
        }
        for (int i = 0; i < Entries; ++i) values.push_back(static_cast<double>((i * 7919) % 2003) / 7.0);
    }

    static Veko::DynItemData QuoteOf(int i)
    {
        Veko::DynItemData quote;
        quote.LastClose = quote.LastClear = 30000 + (i * 17) % 5000;
        quote.Now = quote.LastClose + (i * 31) % 2000 - 1000;
        quote.High = quote.Now + 50;
        quote.Low = quote.Now - 70;
        quote.Volume = 1000 + (i * 13) % 7000;
        quote.Amount = 5000 + (i * 29) % 9000;
        quote.LastAmount = 5000 + (i * 11) % 9000;
        quote.Turnover = 1e6 * (1 + (i * 37) % 500);
        quote.Liquidity = (i * 41) % 1000 / 10.0;
        for (int level = 0; level < 5; ++level) {
            quote.Levels[level].BidVolume = 10 + (i + level * 3) % 50;
            quote.Levels[level].AskVolume = 10 + (i * 3 + level) % 50;
        }
        return quote;
    }

    void Refresh()
    {
        for (int category = 1; category <= RefreshCategories; ++category)
            engine.SortByCategory(category, category % 2 == 0);
        benchmark::DoNotOptimize(engine.Entries().data());
    }
    void Baseline()
    {
        for (int category = 1; category <= RefreshCategories; ++category) {
            for (const zrfunc::HotRankEntry& entry : engine.Entries())
                base->CopyQuote(entry.Stock, &scratch, sizeof(scratch));
            sorted = values;
            std::sort(sorted.begin(), sorted.end());
            benchmark::DoNotOptimize(sorted.data());
            benchmark::DoNotOptimize(&scratch);
        }
    }

    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<DayTimeSvc> time { new DayTimeSvc };
    zrfunc::HotRankingEngine engine;
    std::vector<double> values;
    std::vector<double> sorted;
    Veko::DynItemData scratch;
};

// Made once and kept: the services' getters keep what they found for the life of the process.
RankingBenchStage& Stage()
{
    static RankingBenchStage* stage = new RankingBenchStage;
    return *stage;
}

void BM_HotRankingRefresh(benchmark::State& state)
{
    RankingBenchStage& stage = Stage();
    for (auto _ : state) stage.Refresh();
    state.SetItemsProcessed(state.iterations() * Entries * RefreshCategories);
}

void BM_CopyQuotesAndSortDoubles(benchmark::State& state)
{
    RankingBenchStage& stage = Stage();
    for (auto _ : state) stage.Baseline();
    state.SetItemsProcessed(state.iterations() * Entries * RefreshCategories);
}

void BM_RefreshAgainstBaseline(benchmark::State& state)
{
    RankingBenchStage& stage = Stage();
    std::chrono::nanoseconds refresh {}, bare {};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        stage.Refresh();
        const auto t1 = std::chrono::steady_clock::now();
        stage.Baseline();
        const auto t2 = std::chrono::steady_clock::now();
        refresh += t1 - t0;
        bare += t2 - t1;
    }
    state.counters["ratio"] = bare.count() ? static_cast<double>(refresh.count()) / static_cast<double>(bare.count()) : 0;
}

}  // namespace

BENCHMARK(BM_HotRankingRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyQuotesAndSortDoubles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAgainstBaseline)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
