// The data agents: quote dispatch of the agent manager (one thread against four, 200 stocks
// against 20,000 registered), and the trend rebuild and tick copy against memcpy of the
// same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../quotedata/tests/agents/AgentFakes.h"
#include "agents/TickDataAgent.h"
#include "agents/TrendDataAgent.h"

namespace {

using agenttest::Key;

constexpr int HotStocks = 200;
const wchar_t* const Kinds[] = { L"Tick", L"PartTick", L"FullTick", L"PriceVolumeDistribution", L"Trend" };

std::wstring Code(int i) { return L"S" + std::to_wstring(i); }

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
    }
    agenttest::AgentStage env;
    Json::Value flags { Json::objectValue };
};

std::unique_ptr<Stage> g_stage;

void BM_OnQuote(benchmark::State& state)
{
    if (state.thread_index() == 0) g_stage = std::make_unique<Stage>(static_cast<int>(state.range(0)));
    int i = state.thread_index();
    for (auto _ : state) {
        const Veko::STKPTR stock(1, Code(i % HotStocks));
        Veko::DataAgentMgr::Instance()->OnQuote(stock, g_stage->flags, nullptr);
        i += state.threads();
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        g_stage->env.centre->delivered.clear();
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
    for (auto _ : state) agent->Update(false);
    state.SetBytesProcessed(state.iterations() * 1401 * 112);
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

// The baseline of both copies.
void BM_Memcpy(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to;
    for (auto _ : state) {
        to.resize(bytes);
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        to.clear();
        to.shrink_to_fit();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Memcpy)->Arg(1401 * 112)->Arg(50000 * 64);

}  // namespace
