// The order panel's quote intake: 100,000 OnDynData calls of a quote worker while the UI thread
// handles the 40007 messages they post, headless, with the hook calls and the 40007 messages
// handled counted (the hook must never run more often than 40007 is handled). The pool of
// pending stocks (CSolePool) is measured against a plain mutex-guarded deque in the same run:
// one worker pushing one stock while the consumer takes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "FakeTheme.h"
#include "TradeStandIn.h"
#include "base_data_service.h"
#include "controls/VkDlgOrderPanelBase.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/windlg.h"

namespace {

namespace hl = platform::headless;
using Veko::Utility::Handle;

constexpr int kPushes = 100'000;
// Shared by both threads but const, so reading it needs no lock.
const Veko::STKPTR kStock(1, L"rb2705");

// The baseline: a deque under a mutex, every push kept.
class MutexDeque {
public:
    void Add(const Veko::STKPTR& stock)
    {
        std::lock_guard lock(m_lock);
        m_items.push_back(stock);
    }
    // Returns false and leaves `stock` as it was when nothing is queued. The test, the move and
    // the pop share one lock, so two takers cannot get the same entry.
    bool Take(Veko::STKPTR& stock)
    {
        std::lock_guard lock(m_lock);
        if (m_items.empty()) return false;
        stock = std::move(m_items.front());
        m_items.pop_front();
        return true;
    }

private:
    std::mutex m_lock;
    std::deque<Veko::STKPTR> m_items;
};

// Works with any Pool that has Add and Take. Each iteration builds a new pool and a new consumer
// thread, and that cost is timed alike for both pools.
template <class Pool>
void PushWhileTaking(benchmark::State& state)
{
    for (auto _ : state) {
        Pool pool;
        std::atomic<bool> done { false };
        // The consumer spins without sleeping. It drains once more after seeing `done`, because
        // stocks can be added between its last empty Take and the flag; the release store paired
        // with the acquire load makes all those pushes visible to that drain.
        std::thread consumer([&] {
            Veko::STKPTR taken;
            while (!done.load(std::memory_order_acquire))
                while (pool.Take(taken)) benchmark::DoNotOptimize(taken);
            while (pool.Take(taken)) benchmark::DoNotOptimize(taken);
        });
        for (int i = 0; i < kPushes; ++i) pool.Add(kStock);
        done.store(true, std::memory_order_release);
        // `pool` and `done` are captured by reference, so the thread must end before they go out
        // of scope.
        consumer.join();
    }
    // Counts calls of Add, not stocks taken.
    state.counters["pushes/s"] = benchmark::Counter(double(kPushes) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_SolePoolPushes(benchmark::State& state) { PushWhileTaking<CSolePool<Veko::STKPTR>>(state); }
void BM_MutexDequePushes(benchmark::State& state) { PushWhileTaking<MutexDeque>(state); }
// Wall time, because the default is the CPU time of the main thread, which would leave out the
// consumer's share.
BENCHMARK(BM_SolePoolPushes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MutexDequePushes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every contract is on "SHFE" with tick 1; its stock is its code.
class BenchContracts : public Veko::TradeStandIn::TradeContracts {
public:
    bool GetContractInfo(Json::Value& out, const Json::Value&, const Json::Value& stock) override
    {
        out = Json::Value(Json::objectValue);
        out[L"54"] = L"SHFE";
        out[L"63"] = stock[L"VKCode"];
        out[L"245"] = L"1";
        return true;
    }
    // Reports success with an empty object: the detail is found but holds no fields.
    bool GetContractDetail(std::shared_ptr<const Json::Value>& out, const Json::Value&) override
    {
        out = std::make_shared<const Json::Value>(Json::Value(Json::objectValue));
        return true;
    }
};

class BenchQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    // A buffer shorter than DynItemData gets nothing written and the result 0; otherwise the
    // result is the number of bytes copied. LastClose is a running number, so no two quotes served
    // are alike, and the counter is atomic so that this also holds for calls from different
    // threads.
    std::int32_t CopyQuote(const Veko::STKPTR&, void* dst, std::uint32_t len) override
    {
        if (len < sizeof(Veko::DynItemData)) return 0;
        Veko::DynItemData quote;
        quote.LastClose = ++m_served;
        std::memcpy(dst, &quote, sizeof quote);
        return static_cast<std::int32_t>(sizeof quote);
    }

private:
    std::atomic<int> m_served { 0 };
};

class CountingPanel : public CVkDlgOrderPanelBase {
public:
    CountingPanel() : CVkDlgOrderPanelBase(0, nullptr, Json::Value()) {}
    // Declaring this overload hides the base's others of the same name; the using line below
    // brings back the one with a stock and a JSON value, which the worker calls.
    void OnDynData() override { ++hooks; }
    using CVkDlgOrderPanelBase::OnDynData;
    long hooks { 0 };
    // A plain long is enough: a window procedure runs on the thread that created the window, here
    // the one that also pumps and reads the count.
    long handled { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counted on arrival, then passed on with every other message, so the panel behaves as it
        // would without the counter.
        if (message == DynDataPosted) ++handled;
        return CVkDlgOrderPanelBase::WindowProc(message, wParam, lParam);
    }
};

void BM_PanelQuoteIntake(benchmark::State& state)
{
    setenv("VEKO_HEADLESS", "1", 1);
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    Handle<Veko::TradeStandIn::TradeConfig> config(new Veko::TradeStandIn::TradeConfig(Json::Value(Json::objectValue)));
    Handle<Veko::TradeStandIn::TradeEngine> engine(new Veko::TradeStandIn::TradeEngine);
    Handle<BenchContracts> contracts(new BenchContracts);
    Handle<BenchQuotes> quotes(new BenchQuotes);
    // The services are registered before the panel is constructed and opened, so they are there
    // for any look-up it makes while opening.
    stage.registry->RegisterAPI(config);
    stage.registry->RegisterAPI(engine);
    stage.registry->RegisterAPI(contracts);
    stage.registry->RegisterAPI(quotes);
    platform::DialogTemplate tmpl(0, 120, 60, WS_POPUP);
    tmpl.Font(L"宋体", 9);
    CountingPanel panel;
    if (!panel.CreateIndirect(&tmpl, nullptr)) {
        state.SkipWithError("the panel did not open");
        return;
    }
    // Gives the panel the same stock the worker will push. The pump then empties the queue, so
    // messages from opening and from this change are not counted in the first iteration.
    panel.OnChangeStock(kStock, Json::Value(), false);
    hl::PumpUntilIdle();
    long hooks = 0, handled = 0;
    for (auto _ : state) {
        // Reset only while no worker runs: the one of the previous iteration has been joined and
        // its messages pumped.
        panel.hooks = panel.handled = 0;
        std::atomic<bool> done { false };
        // Only the worker calls the two-argument OnDynData, while this thread keeps pumping until
        // `done` is set, so posting and handling overlap.
        std::thread worker([&] {
            for (int i = 0; i < kPushes; ++i) panel.OnDynData(kStock, Json::Value());
            done.store(true, std::memory_order_release);
        });
        while (!done.load(std::memory_order_acquire)) hl::PumpUntilIdle();
        worker.join();
        // Messages posted after the last pump of the loop above may still wait. They are handled
        // here, before the counts are read, or they would slip into the next iteration.
        hl::PumpUntilIdle();
        hooks += panel.hooks;
        handled += panel.handled;
        // Fewer hook calls than messages are accepted; only more of them is an error.
        if (panel.hooks > panel.handled) state.SkipWithError("a hook call without its 40007");
    }
    state.counters["calls/s"] = benchmark::Counter(double(kPushes) * state.iterations(), benchmark::Counter::kIsRate);
    // kAvgIterations divides the sum by the iterations, so this is hook calls per 100,000 pushes;
    // the next counter reads the same way for messages.
    state.counters["hooks"] = benchmark::Counter(double(hooks), benchmark::Counter::kAvgIterations);
    state.counters["40007 handled"] = benchmark::Counter(double(handled), benchmark::Counter::kAvgIterations);
    panel.DestroyWindow();
}
BENCHMARK(BM_PanelQuoteIntake)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
