// The price-volume distribution (价量分布) over the real base quote data service: au2702's day
// of 30,000 ticks in the series cache and 300 price levels served by a data agent of the bench.
// Reload, which every series notice runs (the levels copied and merged, the day's ticks copied
// from the cache and counted by nature, the grids redrawn), against a bare loop summing the
// volumes of the same 30,000 ticks: at most 3 times. The two are also timed in turn in one
// loop (ReloadAgainstSum, counter "ratio"), so that a loaded machine slows both alike. A day
// that only grew is counted on from its last counted tick; CountWholeDay times the count of a
// new or replaced day from its first tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <vector>

#include "../quotedata/tests/support/TreeContainer.h"
#include "detail_bench_stage.h"
#include "advance/AdvanceDataSvc.h"
#include "agents/DataAgent.h"
#include "agents/DataAgentMgr.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/quote/SeriesRecords.h"
#include "series/HisDataCache.h"
#include "shell/QuoteTheme.h"
#include "support/RecordingServices.h"
#include "ticks/DCPriceVolumeDetail.h"

namespace {

using Veko::PVEntry;
using Veko::TickRecord;
using Veko::Utility::Handle;

constexpr int MarketId = 2000;
constexpr int DayTicks = 30000;
constexpr int DayLevels = 300;

std::vector<PVEntry>& Levels()
{
    static std::vector<PVEntry> levels;
    return levels;
}

class BenchLevelAgent : public Veko::DataAgent {
public:
    explicit BenchLevelAgent(const Veko::DataKey& key) : DataAgent(key) {}

    void GetData(std::vector<std::uint8_t>& out) override
    {
        out.resize(Levels().size() * PVEntry::Size);
        for (std::size_t i = 0; i < Levels().size(); ++i) Levels()[i].Encode(out.data() + i * PVEntry::Size);
    }
    int GetCount() override { return static_cast<int>(Levels().size()); }
    std::size_t CopyNewest(void* buf, std::size_t len, std::size_t, std::size_t& total) override
    {
        total = Levels().size();
        return Veko::EncodeNewestRecords(Levels(), buf, len);
    }
    void Init() override {}
    bool LoadHistory() override { return false; }
    void OnQuote(const void*) override {}
    bool OnRequestData(const Veko::DataKey&) override { return false; }
    void Reinit() override {}
};

// A trade of one to five lots every 0.8 seconds from 09:00 over 300 prices around 450.00.
std::vector<TickRecord> Day()
{
    std::vector<TickRecord> day(DayTicks);
    double volume = 0, amount = 20000;
    for (int i = 0; i < DayTicks; ++i) {
        TickRecord& tick = day[static_cast<std::size_t>(i)];
        const int second = 9 * 3600 + i * 4 / 5;
        tick.Serial = i;
        tick.DateTime = Veko::Utility::VirDate(2026, 12, 17, second / 3600, second / 60 % 60, second % 60);
        tick.Now = 45000 + (i * 37 % DayLevels) - DayLevels / 2;
        volume += 1 + i % 5;
        amount += (i * 7) % 9 - 4;
        tick.Volume = volume;
        tick.Amount = amount;
        tick.TradeDirect = 1 + i % 2;
    }
    return day;
}

Veko::DataKey Key(const wchar_t* type)
{
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(MarketId, L"au2702");
    key.DataType = type;
    return key;
}

class PriceVolumeBenchStage {
public:
    PriceVolumeBenchStage()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetScreenDpi(96);
        container->running = true;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(base);
        registry->RegisterAPI(advance);
        registry->RegisterAPI(time);
        for (int i = 0; i < DayLevels; ++i) {
            PVEntry level;
            level.Price = 45000 - DayLevels / 2 + i;
            level.BuyVolume = 100 + i % 17;
            level.SellVolume = 90 + i % 13;
            level.BidValue = 3;
            level.AskValue = 1 + i % 4;
            Levels().push_back(level);
        }
        Veko::DataAgentMgr::Instance()->SetAgentFactory([](const Veko::DataKey& key) -> Veko::DataAgentMgr::AgentHandle {
            if (key.DataType != L"PriceVolumeDistribution") return {};
            return Veko::DataAgentMgr::AgentHandle(new BenchLevelAgent(key));
        });
        benchstage::AddAu2702(*base, MarketId, 20000);
        agent = Veko::DataAgentMgr::Instance()->Register(Key(L"PriceVolumeDistribution"));
        day = Day();
        Veko::HisDataCache::Instance().ReplaceSeries(Key(L"Tick"), Veko::EncodeRecords(day));
        Json::Value info(Json::objectValue);
        info[L"HisTickCount"] = DayTicks;
        Veko::HisDataCache::Instance().SetSeriesInfo(Key(L"Tick"), info);
        benchstage::PinDetailTheme();
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 800, HWND(), HMENU());
        display = std::make_unique<zrfunc::CDCPriceVolumeDetail>(zrfunc::CDCPriceVolumeDetail::OwnerHandle(),
                                                                 host.GetSafeHwnd());
        display->SetRect(0, 0, 800, 800);
        display->ChangeStock(Veko::STKPTR(MarketId, L"au2702"));
        platform::headless::PumpUntilIdle();
    }

    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<frametest::ManualTimeSvc> time { new frametest::ManualTimeSvc };
    Veko::DataAgentMgr::AgentHandle agent;
    std::vector<TickRecord> day;
    CWnd host;
    std::unique_ptr<zrfunc::CDCPriceVolumeDetail> display;

};

// Made once and kept: the services' getters keep what they found for the life of the process.
PriceVolumeBenchStage& Stage()
{
    static PriceVolumeBenchStage* stage = new PriceVolumeBenchStage;
    return *stage;
}

bool Loaded(const PriceVolumeBenchStage& stage)
{
    long long counted = 0;
    for (const int count : stage.display->natureCounts) counted += count;
    return static_cast<int>(stage.display->levelPrices.size()) == DayLevels &&
        counted == static_cast<long long>(stage.day.back().Volume);
}

// The least a pass over the day can do: each tick's own volume, summed.
double SumVolumes(const std::vector<TickRecord>& day)
{
    double previous = 0, total = 0;
    for (const TickRecord& tick : day) {
        total += tick.Volume - previous;
        previous = tick.Volume;
    }
    benchmark::DoNotOptimize(total);
    return total;
}

void BM_PriceVolumeReload(benchmark::State& state)
{
    PriceVolumeBenchStage& stage = Stage();
    if (!Loaded(stage)) state.SkipWithError("the day did not load");
    for (auto _ : state) {
        stage.display->Reload();
        benchmark::DoNotOptimize(stage.display->natureCounts);
    }
    platform::headless::PumpUntilIdle();
    state.SetItemsProcessed(state.iterations() * DayTicks);
}

void BM_PriceVolumeSumVolumes(benchmark::State& state)
{
    const std::vector<TickRecord> day = Day();
    for (auto _ : state) SumVolumes(day);
    state.SetItemsProcessed(state.iterations() * DayTicks);
}

void BM_PriceVolumeReloadAgainstSum(benchmark::State& state)
{
    PriceVolumeBenchStage& stage = Stage();
    if (!Loaded(stage)) state.SkipWithError("the day did not load");
    std::chrono::nanoseconds reload {}, bare {};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        stage.display->Reload();
        benchmark::DoNotOptimize(stage.display->natureCounts);
        const auto t1 = std::chrono::steady_clock::now();
        SumVolumes(stage.day);
        const auto t2 = std::chrono::steady_clock::now();
        reload += t1 - t0;
        bare += t2 - t1;
    }
    platform::headless::PumpUntilIdle();
    state.counters["ratio"] = bare.count() ? static_cast<double>(reload.count()) / static_cast<double>(bare.count()) : 0;
}

void BM_PriceVolumeCountWholeDay(benchmark::State& state)
{
    const std::vector<TickRecord> day = Day();
    for (auto _ : state) {
        const zrfunc::TradeNatureStats stats = zrfunc::CountTradeNatures(day.data(), DayTicks, 20000, true);
        benchmark::DoNotOptimize(stats);
    }
    state.SetItemsProcessed(state.iterations() * DayTicks);
}

}  // namespace

BENCHMARK(BM_PriceVolumeCountWholeDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceVolumeReload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceVolumeSumVolumes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceVolumeReloadAgainstSum)->Unit(benchmark::kMicrosecond);

