// The chart quote subscribers' worker side: the busy path (an update counted and held back) of
// the info-panel and tick subscribers against a std::map<int, int> increment under a std::mutex,
// and their posting path (the info panel's string-table entry and post, the series posts)
// against one bare PostMessageW. Targets: busy within 3x the increment and allocating nothing;
// posting within 4x the bare post. The posts go to a window of this thread, drained between
// batches outside the timing. Headless screen.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <map>
#include <mutex>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"
#include "charts/infopanels/IIQuoteSubscriber.h"
#include "charts/tick/TickQuoteSubscriber.h"
#include "counting_new.h"
#include "kernel/Container.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {

using Veko::Utility::Handle;

const bool g_intakeHeadless = [] { return setenv("VEKO_HEADLESS", "1", 1) == 0; }();

constexpr int IntakeBatch = 1000;

// A panel whose PostMsg is one window post, as the message agent's is.
class IntakePanel : public CBaseUI {
public:
    explicit IntakePanel(HWND window) : CBaseUI(nullptr, nullptr), m_window(window) {}
    int PostMsg(UINT, WPARAM wParam, LPARAM lParam) override { return ::PostMessageW(m_window, WM_NULL, wParam, lParam); }

private:
    HWND m_window;
};

struct IntakeStage {
    IntakeStage()
    {
        Veko::Kernel::g_container = container.get();
        SetDataQueueControl(true);
        window = ::CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
        panel = new IntakePanel(window);
        push.Stock = stock;
        key.Stock = stock;
        key.DataType = L"Tick";
        panels->SetOwner(panel);
        panels->AddStock(stock);
        panels->AddRequest(key);
        ticks->AddStock(stock);
        ticks->AddRequest(key);
        ticks->SetTargetElement(panel);
    }
    // The window side: the posts pumped, the panel's string-table entries removed.
    void Drain()
    {
        platform::headless::PumpUntilIdle();
        const std::int32_t last = container->AddString(std::wstring());
        for (std::int32_t id = drained; id <= last; ++id) container->RemoveString(id);
        drained = last + 1;
    }

    Handle<Veko::Kernel::Container> container { new Veko::Kernel::Container };
    Handle<IIQuoteSubscriber> panels { new IIQuoteSubscriber };
    Handle<TickQuoteSubscriber> ticks { new TickQuoteSubscriber };
    const Veko::STKPTR stock { 2000, L"rb2701" };
    Veko::DataKey key;
    Veko::QuotePush push;
    HWND window {};
    IntakePanel* panel { nullptr };
    std::int32_t drained { 0 };
};

IntakeStage& TheIntakeStage()
{
    static IntakeStage stage;
    return stage;
}

// Allocations per update, over the whole run.
template <class Body>
void RunIntakeBatches(benchmark::State& state, Body body)
{
    IntakeStage& stage = TheIntakeStage();
    stage.Drain();
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (int i = 0; i < IntakeBatch; ++i) body(stage);
        state.PauseTiming();
        stage.Drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * IntakeBatch);
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations() * IntakeBatch));
}

void BM_MapIncrementUnderMutex(benchmark::State& state)
{
    std::map<int, int> counts;
    std::mutex lock;
    RunIntakeBatches(state, [&](IntakeStage&) {
        std::lock_guard guard(lock);
        ++counts[1];
    });
    benchmark::DoNotOptimize(counts);
}
BENCHMARK(BM_MapIncrementUnderMutex)->Unit(benchmark::kMicrosecond);

void BM_PanelBusyQuote(benchmark::State& state)
{
    TheIntakeStage().panels->SetBusy(IIQuoteUpdateKind, true);
    RunIntakeBatches(state, [](IntakeStage& stage) { stage.panels->OnQuoteUpdate(&stage.push, Json::Value()); });
    TheIntakeStage().panels->SetBusy(IIQuoteUpdateKind, false);
}
BENCHMARK(BM_PanelBusyQuote)->Unit(benchmark::kMicrosecond);

void BM_PanelBusySeries(benchmark::State& state)
{
    TheIntakeStage().panels->SetBusy(IISeriesDataKind, true);
    RunIntakeBatches(state, [](IntakeStage& stage) { stage.panels->OnSeriesData(&stage.key, Json::Value()); });
    TheIntakeStage().panels->SetBusy(IISeriesDataKind, false);
}
BENCHMARK(BM_PanelBusySeries)->Unit(benchmark::kMicrosecond);

void BM_TickBusySeries(benchmark::State& state)
{
    TheIntakeStage().ticks->SetBusy(true);
    RunIntakeBatches(state, [](IntakeStage& stage) { stage.ticks->OnSeriesData(&stage.key, Json::Value()); });
    TheIntakeStage().ticks->SetBusy(false);
}
BENCHMARK(BM_TickBusySeries)->Unit(benchmark::kMicrosecond);

void BM_BarePost(benchmark::State& state)
{
    RunIntakeBatches(state, [](IntakeStage& stage) {
        benchmark::DoNotOptimize(::PostMessageW(stage.window, WM_NULL, 0, 0));
    });
}
BENCHMARK(BM_BarePost)->Unit(benchmark::kMicrosecond);

void BM_PanelPostsQuote(benchmark::State& state)
{
    RunIntakeBatches(state, [](IntakeStage& stage) { stage.panels->OnQuoteUpdate(&stage.push, Json::Value()); });
}
BENCHMARK(BM_PanelPostsQuote)->Unit(benchmark::kMicrosecond);

void BM_PanelPostsSeries(benchmark::State& state)
{
    RunIntakeBatches(state, [](IntakeStage& stage) { stage.panels->OnSeriesData(&stage.key, Json::Value()); });
}
BENCHMARK(BM_PanelPostsSeries)->Unit(benchmark::kMicrosecond);

void BM_TickPostsSeries(benchmark::State& state)
{
    RunIntakeBatches(state, [](IntakeStage& stage) { stage.ticks->OnSeriesData(&stage.key, Json::Value()); });
}
BENCHMARK(BM_TickPostsSeries)->Unit(benchmark::kMicrosecond);

}  // namespace
