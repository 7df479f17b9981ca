// The data agents: quote dispatch of the agent manager (one thread against four, 200 stocks
// against 20,000 registered), and the trend rebuild and tick copy against memcpy of the
// same bytes. Heap allocations are counted per thread: a push may allocate only the key
// copies it posts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "../quotedata/tests/agents/AgentFakes.h"
#include "agents/TickDataAgent.h"
#include "agents/TrendDataAgent.h"
#include "sdk/component/ServiceGetter.h"

namespace {

thread_local std::int64_t t_allocations = 0;

void* CountedAllocation(std::size_t size)
{
    ++t_allocations;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using agenttest::Key;

constexpr int HotStocks = 200;
const wchar_t* const Kinds[] = { L"Tick", L"PartTick", L"FullTick", L"PriceVolumeDistribution", L"Trend" };

std::wstring Code(int i) { return L"S" + std::to_wstring(i); }

// Hands each posted key back to its recycler at once, as the running centre does after
// delivery, without keeping anything.
class RecyclingCentre : public componenttest::RecordingCentreBase<Veko::Interface::HPMsgCenterI> {
public:
    void PostAsync(std::uint32_t msgId, void* data, Veko::Utility::Handle<Veko::Interface::MsgRecycleI> recycler,
                   Veko::Interface::MsgHandlerI*) override
    {
        if (recycler) recycler->Recycle(msgId, data);
    }
    void Send(std::uint32_t msgId, void* data, Veko::Utility::Handle<Veko::Interface::MsgRecycleI> recycler,
              Veko::Interface::MsgHandlerI* sender) override
    {
        PostAsync(msgId, data, std::move(recycler), sender);
    }
};

// Services kept by their getters while the container runs, as in the running terminal.
struct RunningServices {
    explicit RunningServices(agenttest::AgentStage& stage) : m_stage(stage)
    {
        stage.container->RegisterService(HPMsgCenterName, Veko::Utility::Handle<Veko::Utility::Shared>(centre.get()));
        stage.container->running = true;
    }
    ~RunningServices()
    {
        // A look-up while the container is stopped empties the getters' caches.
        m_stage.container->running = false;
        GetHPMsgCenter();
        Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    }
    Veko::Utility::Handle<RecyclingCentre> centre { new RecyclingCentre() };

private:
    agenttest::AgentStage& m_stage;
};

struct Stage {
    explicit Stage(int otherStocks)
    {
        env.env.quote.Now = 1000;
        env.env.quote.Volume = 100;
        env.env.quote.LastClose = 1000;
        env.env.total = 240;
        env.env.marketTime = Veko::Utility::VirDate(2026, 12, 17, 10, 0, 0);
        env.env.status = 2;
        for (int s = 0; s < HotStocks; ++s) {
            for (const wchar_t* kind : Kinds) Veko::DataAgentMgr::Instance()->Register(Key(kind, Code(s)));
        }
        for (int s = 0; s < otherStocks; ++s) Veko::DataAgentMgr::Instance()->Register(Key(L"Tick", Code(s), 2));
        flags[L"FlashFlag"] = 0x100;
        // What posting one push of each hot stock allocates for its key copies, on average.
        const std::int64_t before = t_allocations;
        for (int s = 0; s < HotStocks; ++s) {
            for (const wchar_t* kind : Kinds) {
                const Veko::DataKey key = Key(kind, Code(s));
                const std::int64_t start = t_allocations;
                auto* copy = new Veko::DataKey(key);
                benchmark::DoNotOptimize(copy);
                delete copy;
                keyCopyAllocations += t_allocations - start;
            }
        }
        t_allocations = before;
        keyCopyAllocations /= HotStocks;
    }
    agenttest::AgentStage env;
    RunningServices services { env };
    Json::Value flags { Json::objectValue };
    double keyCopyAllocations { 0 };
};

std::unique_ptr<Stage> g_stage;

void BM_OnQuote(benchmark::State& state)
{
    if (state.thread_index() == 0) g_stage = std::make_unique<Stage>(static_cast<int>(state.range(0)));
    int i = state.thread_index();
    // Every stock's agents see a first push before counting starts.
    std::int64_t allocations = 0;
    for (auto _ : state) {
        const Veko::STKPTR stock(1, Code(i % HotStocks));
        const std::int64_t start = t_allocations;
        Veko::DataAgentMgr::Instance()->OnQuote(stock, g_stage->flags, nullptr);
        if (i >= HotStocks) allocations += t_allocations - start;
        i += state.threads();
    }
    state.SetItemsProcessed(state.iterations());
    const auto counted = static_cast<double>(std::max<std::int64_t>(0, state.iterations() - HotStocks / state.threads()));
    state.counters["allocs/push"] = benchmark::Counter(counted > 0 ? allocations / counted : 0, benchmark::Counter::kAvgThreads);
    if (state.thread_index() == 0) {
        state.counters["keyAllocs/push"] = benchmark::Counter(g_stage->keyCopyAllocations);
        g_stage.reset();
    }
}
BENCHMARK(BM_OnQuote)->Arg(0)->Arg(20000)->Threads(1)->Threads(4)->UseRealTime();

void BM_TrendUpdate(benchmark::State& state)
{
    agenttest::AgentStage stage;
    stage.env.total = 1400;
    stage.env.status = 0;
    stage.env.quote.Now = 1000;
    stage.env.quote.Volume = 100;
    Veko::Utility::Handle<Veko::TrendDataAgent> agent(new Veko::TrendDataAgent(Key(L"Trend")));
    agent->Init();
    agent->OnTimer();
    std::int64_t allocations = 0;
    for (auto _ : state) {
        const std::int64_t start = t_allocations;
        agent->Update(false);
        allocations += t_allocations - start;
    }
    state.SetBytesProcessed(state.iterations() * 1401 * 112);
    state.counters["allocs/update"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TrendUpdate);

void BM_TickGetData(benchmark::State& state)
{
    agenttest::AgentStage stage;
    std::vector<Veko::TickRecord> ticks(50000);
    for (int i = 0; i < 50000; ++i) ticks[i].Serial = i;
    stage.env.SetTicks(Key(L"Tick"), ticks);
    Veko::Utility::Handle<Veko::TickDataAgent> agent(new Veko::TickDataAgent(Key(L"Tick")));
    agent->Init();
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        agent->GetData(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * 50000 * 64);
}
BENCHMARK(BM_TickGetData);

// The baseline of both copies: the bytes copied into a buffer that already has their size.
void BM_Memcpy(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Memcpy)->Arg(1401 * 112)->Arg(50000 * 64);

}  // namespace
