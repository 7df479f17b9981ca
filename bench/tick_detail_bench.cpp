// The tick detail (成交明细) over the real base quote data service, a day of au2702 served by a
// data agent of the bench, at 1280 x 800:
// - LoadTicks of 30,000 ticks (1.92 MB, which every series notice runs: the copy from the
//   service, the own volumes, the times, the rows and the anchor), against a memcpy of the same
//   bytes plus one pass over them that takes each tick's own volume: at most 3 times. The two
//   are also timed in turn in one loop (LoadAgainstMemcpy, counter "ratio"), so that a loaded
//   machine slows both alike;
// - the page of the strip list repainted after each push (a tick more, the series notice's
//   LoadTicks untimed, then the paint of the strips whose rows changed): at 2,000 pushes a
//   second the time of 2,000 of them is the share of one core ("core_share_at_2000_a_second"),
//   under 25%. PushLoadAndRepaint times the LoadTicks too. Days of 3,000 and of 30,000 ticks;
//   each run of 2,000 pushes starts again from the day's first 3,000 or 28,000 ticks, untimed;
// - a repaint whose title did not change: the title line is only copied again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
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
#include "shell/QuoteTheme.h"
#include "ticks/DCTransactionDetail.h"

namespace {

using Veko::TickRecord;
using Veko::Utility::Handle;

constexpr int MarketId = 2000;
constexpr int DayTicks = 30000;
constexpr int PushesPerSecond = 2000;
constexpr int BenchWidth = 1280;
constexpr int BenchHeight = 800;

// The served day: the first `shown` of `day`, under a lock as the data component keeps it.
struct BenchSeries {
    std::mutex lock;
    std::vector<TickRecord> day;
    std::vector<TickRecord> shown;
};

BenchSeries& Series()
{
    static BenchSeries series;
    return series;
}

class BenchTickAgent : public Veko::DataAgent {
public:
    explicit BenchTickAgent(const Veko::DataKey& key) : DataAgent(key) {}

    void GetData(std::vector<std::uint8_t>& out) override
    {
        std::lock_guard guard(Series().lock);
        Veko::CopyRecords(Series().shown, out);
    }
    int GetCount() override
    {
        std::lock_guard guard(Series().lock);
        return static_cast<int>(Series().shown.size());
    }
    std::size_t CopyNewest(void* buf, std::size_t len, std::size_t, std::size_t& total) override
    {
        std::lock_guard guard(Series().lock);
        total = Series().shown.size();
        return Veko::CopyNewestRecords(Series().shown, buf, len);
    }
    void Init() override {}
    bool LoadHistory() override { return false; }
    void OnQuote(const void*) override {}
    bool OnRequestData(const Veko::DataKey&) override { return false; }
    void Reinit() override {}
};

// Serial i a trade of one to five lots every 0.8 seconds from 09:00, around 450.00.
std::vector<TickRecord> Day()
{
    std::vector<TickRecord> day(DayTicks);
    double volume = 0;
    for (int i = 0; i < DayTicks; ++i) {
        TickRecord& tick = day[static_cast<std::size_t>(i)];
        const int second = 9 * 3600 + i * 4 / 5;
        tick.Serial = i;
        tick.DateTime = Veko::Utility::VirDate(2026, 12, 17, second / 3600, second / 60 % 60, second % 60);
        tick.Now = 45000 + (i * 37 % 200) - 100;
        volume += 1 + i % 5;
        tick.Volume = volume;
        tick.Amount = 20000 + (i * 13 % 40);
        tick.TradeDirect = 1 + i % 2;
    }
    return day;
}

// The quote data of the process with au2702, and a tick detail showing it in a window.
class TickDetailBenchStage {
public:
    TickDetailBenchStage()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetScreenDpi(96);
        container->running = true;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(base);
        registry->RegisterAPI(advance);
        Series().day = Day();
        Series().shown = Series().day;
        Veko::DataAgentMgr::Instance()->SetAgentFactory([](const Veko::DataKey& key) -> Veko::DataAgentMgr::AgentHandle {
            if (!key.IsTick()) return {};
            return Veko::DataAgentMgr::AgentHandle(new BenchTickAgent(key));
        });
        // In no group: the list's three columns, the layout this benchmark's figures were taken with.
        benchstage::AddAu2702(*base, MarketId, 0, -1);
        // As the subscription service does for a subscribed series.
        Veko::DataKey key;
        key.Stock = Veko::STKPTR(MarketId, L"au2702");
        key.DataType = L"Tick";
        agent = Veko::DataAgentMgr::Instance()->Register(key);
        benchstage::PinDetailTheme();
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, BenchWidth, BenchHeight, HWND(),
                      HMENU());
        display = std::make_unique<zrfunc::CDCTransactionDetail>(zrfunc::CDCTransactionDetail::OwnerHandle(),
                                                                 host.GetSafeHwnd());
        display->SetRect(0, 0, BenchWidth, BenchHeight);
        display->ChangeStock(Veko::STKPTR(MarketId, L"au2702"));
        platform::headless::PumpUntilIdle();
    }

    // The first `n` ticks of the day served, loaded and painted, untimed.
    void Serve(int n)
    {
        {
            std::lock_guard guard(Series().lock);
            Series().shown.assign(Series().day.begin(), Series().day.begin() + n);
        }
        display->LoadTicks();
        platform::headless::PumpUntilIdle();
    }
    // The day's next tick into the series; false when the day is served whole.
    bool Push()
    {
        std::lock_guard guard(Series().lock);
        const std::size_t next = Series().shown.size();
        if (next >= Series().day.size()) return false;
        Series().shown.push_back(Series().day[next]);
        return true;
    }

    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Veko::DataAgentMgr::AgentHandle agent;
    CWnd host;
    std::unique_ptr<zrfunc::CDCTransactionDetail> display;

};

// Made once and kept: the services' getters keep what they found for the life of the process.
TickDetailBenchStage& Stage()
{
    static TickDetailBenchStage* stage = new TickDetailBenchStage;
    return *stage;
}

void BM_TickDetailLoadTicks(benchmark::State& state)
{
    TickDetailBenchStage& stage = Stage();
    stage.Serve(DayTicks);
    if (stage.display->count != DayTicks) state.SkipWithError("the day did not load");
    for (auto _ : state) {
        stage.display->LoadTicks();
        benchmark::DoNotOptimize(stage.display->rows.data());
    }
    platform::headless::PumpUntilIdle();
    state.SetItemsProcessed(state.iterations() * DayTicks);
    state.SetBytesProcessed(state.iterations() * DayTicks * static_cast<std::int64_t>(TickRecord::Size));
}

// The least a load can do: the bytes copied, and each tick's own volume taken in one pass.
void CopyAndPass(const std::vector<TickRecord>& day, std::vector<TickRecord>& copy)
{
    std::memcpy(copy.data(), day.data(), day.size() * sizeof(TickRecord));
    double previous = 0;
    for (TickRecord& tick : copy) {
        const double running = tick.Volume;
        tick.Volume -= previous;
        previous = running;
    }
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
}

void BM_TickDetailMemcpyAndPass(benchmark::State& state)
{
    const std::vector<TickRecord> day = Day();
    std::vector<TickRecord> copy(day.size());
    for (auto _ : state) {
        CopyAndPass(day, copy);
    }
    state.SetItemsProcessed(state.iterations() * DayTicks);
    state.SetBytesProcessed(state.iterations() * DayTicks * static_cast<std::int64_t>(TickRecord::Size));
}

// LoadTicks and the memcpy with its pass, one after the other in each round.
void BM_TickDetailLoadAgainstMemcpy(benchmark::State& state)
{
    TickDetailBenchStage& stage = Stage();
    stage.Serve(DayTicks);
    if (stage.display->count != DayTicks) state.SkipWithError("the day did not load");
    const std::vector<TickRecord> day = Day();
    std::vector<TickRecord> copy(day.size());
    std::chrono::nanoseconds load {}, bare {};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        stage.display->LoadTicks();
        benchmark::DoNotOptimize(stage.display->rows.data());
        const auto t1 = std::chrono::steady_clock::now();
        CopyAndPass(day, copy);
        const auto t2 = std::chrono::steady_clock::now();
        load += t1 - t0;
        bare += t2 - t1;
    }
    platform::headless::PumpUntilIdle();
    state.counters["ratio"] = bare.count() ? static_cast<double>(load.count()) / static_cast<double>(bare.count()) : 0;
}

// Pushes on the last page of a day of `start` ticks, `pushes` of them before the day starts
// again (untimed; the day holds enough for them); `timeLoad` says whether the series notice's LoadTicks is timed with the
// paint of the page's changed strips.
void PushesOnTheLastPage(benchmark::State& state, bool timeLoad)
{
    TickDetailBenchStage& stage = Stage();
    const int start = static_cast<int>(state.range(0));
    const int pushes = static_cast<int>(state.range(1));
    stage.Serve(start);
    if (stage.display->count != start) state.SkipWithError("the day did not load");
    int sincePause = 0;
    // Timed by hand: pausing the benchmark's clock each round costs more than a paint.
    for (auto _ : state) {
        if (sincePause == pushes) {
            stage.Serve(start);
            sincePause = 0;
        }
        ++sincePause;
        auto t0 = std::chrono::steady_clock::now();
        stage.Push();
        stage.display->LoadTicks();
        if (!timeLoad) t0 = std::chrono::steady_clock::now();
        platform::headless::PumpUntilIdle();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["core_share_at_2000_a_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / PushesPerSecond,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The page of the strip list repainted after each push (the target).
void BM_TickDetailRepaintAfterPush(benchmark::State& state) { PushesOnTheLastPage(state, false); }
// The whole push: LoadTicks of the day and the repaint.
void BM_TickDetailPushLoadAndRepaint(benchmark::State& state) { PushesOnTheLastPage(state, true); }

}  // namespace

BENCHMARK(BM_TickDetailLoadTicks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickDetailMemcpyAndPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickDetailLoadAgainstMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickDetailRepaintAfterPush)->Args({ 3000, 2000 })->Args({ DayTicks - 2000, 2000 })->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickDetailPushLoadAndRepaint)->Args({ 3000, 2000 })->Args({ DayTicks - 2000, 2000 })->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {
void BM_TickDetailRepaintWithTheSameTitle(benchmark::State& state)
{
    TickDetailBenchStage& stage = Stage();
    stage.Serve(DayTicks);
    for (auto _ : state) stage.display->Repaint();
    platform::headless::PumpUntilIdle();
}
}  // namespace
BENCHMARK(BM_TickDetailRepaintWithTheSameTitle)->Unit(benchmark::kMicrosecond);
