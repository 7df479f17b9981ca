// The K-line agent: one rebuild per quote push for the day path and the intraday path with
// 5,000 and 15,000 stored bars, and one incremental tick of a second period (AppendTick plus
// FitBarsToSessions over 5,000 bars), each against memcpy of the same bars into a buffer that
// is already there; and a full build of 50,000 ticks across a weekend.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../quotedata/tests/kline/KLineFakes.h"
#include "series/KLineBuilders.h"
#include "series/KLineDataAgent.h"

namespace {

using klinetest::At;
using klinetest::Bar;
using Veko::KLineBar;
using Veko::TickRecord;
using Veko::Utility::VirDate;

// `count` bars `perDay` a day from 1980 on, oldest first.
std::vector<KLineBar> History(int count, int perDay, int stepMinutes)
{
    std::vector<KLineBar> bars;
    bars.reserve(static_cast<std::size_t>(count));
    VirDate day = At(1980, 1, 2);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % perDay == 0) day.NextDay();
        VirDate label = day;
        const int minutes = 9 * 60 + 35 + stepMinutes * (i % perDay);
        label.Hour = perDay == 1 ? 0 : minutes / 60;
        label.Minute = perDay == 1 ? 0 : minutes % 60;
        bars.push_back(Bar(label, 1000 + i % 50, 10));
    }
    return bars;
}

void BM_MemcpyBars(benchmark::State& state)
{
    const std::vector<KLineBar> from = History(static_cast<int>(state.range(0)), 1, 0);
    std::vector<KLineBar> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(KLineBar));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(from.size() * sizeof(KLineBar)));
}
BENCHMARK(BM_MemcpyBars)->Arg(5000)->Arg(15000);

struct Stage {
    Stage()
    {
        Veko::DynItemData& quote = ks.env.quote;
        quote.Now = quote.Open = quote.High = quote.Low = 1000;
        quote.Volume = 40;
        Veko::DataAgentMgr::Instance()->SetAgentFactory([this](const Veko::DataKey& key) -> Veko::DataAgentMgr::AgentHandle {
            if (key.IsTrend()) {
                trend = Veko::Utility::Handle<klinetest::FixedSeriesAgent>(new klinetest::FixedSeriesAgent(key));
                return trend;
            }
            if (key.IsKLine()) return Veko::DataAgentMgr::AgentHandle(new Veko::KLineDataAgent(key));
            return {};
        });
    }
    klinetest::KLineStage ks;
    Veko::Utility::Handle<klinetest::FixedSeriesAgent> trend;
};

void BM_DayRebuild(benchmark::State& state)
{
    Stage stage;
    const auto history = History(static_cast<int>(state.range(0)), 1, 0);
    stage.ks.env.SetBars(agenttest::Key(L"KLine_Day"), history);
    // Today's quote opens a bar after the last stored day.
    stage.ks.env.tradeDate = history.back().DateTime;
    stage.ks.env.tradeDate.NextDay();
    Veko::Utility::Handle<Veko::KLineDataAgent> agent(new Veko::KLineDataAgent(agenttest::Key(L"KLine_Day")));
    agent->LoadHistory();
    for (auto _ : state) agent->OnQuote(&stage.ks.env.quote);
    if (agent->GetCount() != state.range(0) + 1) state.SkipWithError("the quote made no bar");
    state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<std::int64_t>(sizeof(KLineBar)));
}
BENCHMARK(BM_DayRebuild)->Arg(5000)->Arg(15000);

void BM_IntradayRebuild(benchmark::State& state)
{
    Stage stage;
    const auto history = History(static_cast<int>(state.range(0)), 48, 5);
    stage.ks.env.SetBars(agenttest::Key(L"KLine_5Min"), history);
    const auto registered = Veko::DataAgentMgr::Instance()->Register(agenttest::Key(L"KLine_5Min"));
    auto* agent = dynamic_cast<Veko::KLineDataAgent*>(registered.get());
    // Today's trend: 240 minutes after the last stored day.
    VirDate today = history.back().DateTime;
    today.NextDay();
    std::vector<Veko::TrendPoint> points(240);
    for (int i = 0; i < 240; ++i) {
        points[i].DateTime = VirDate(today.Year, today.Month, today.Day, 9 + (30 + i) / 60, (30 + i) % 60, 0);
        points[i].Open = points[i].High = points[i].Low = points[i].Close = 1000 + i % 7;
        points[i].Volume = 3;
    }
    stage.trend->bytes = Veko::EncodeRecords(points);
    for (auto _ : state) agent->OnTimer();
    if (agent->GetCount() != state.range(0) + 48) state.SkipWithError("the trend made no bars");
    state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<std::int64_t>(sizeof(KLineBar)));
}
BENCHMARK(BM_IntradayRebuild)->Arg(5000)->Arg(15000);

// Second bars of one day: 5,000 five-second bars from 09:00 on, across the lunch break.
std::vector<KLineBar> SecondBars(int count)
{
    std::vector<KLineBar> bars;
    VirDate label = At(2026, 12, 17, 9, 0, 0);
    for (int i = 0; i < count; ++i) {
        bars.push_back(Bar(label, 1000 + i % 9, 2));
        label.AddSeconds(5);
    }
    return bars;
}

// Arg 1: the fit goes on from its mark, as the agent does after an added tick; arg 0: the
// whole fit again.
void BM_TickIncremental(benchmark::State& state)
{
    std::vector<KLineBar> raw = SecondBars(5000);
    Veko::SessionPlan plan { { 540, 780 }, { 690, 900 }, {}, false };
    std::vector<KLineBar> published;
    Veko::SessionFitMark mark;
    Veko::SessionFitMark* resume = state.range(0) != 0 ? &mark : nullptr;
    Veko::FitBarsToSessions(raw, published, 5, plan, resume);
    TickRecord previous = klinetest::Tick(1, raw.back().DateTime, 1000, 100);
    TickRecord newest = previous;
    newest.Serial = 2;
    newest.DateTime.Second += 1;
    for (auto _ : state) {
        newest.Volume += 1;
        Veko::AppendTick(newest, previous, raw, 5);
        Veko::FitBarsToSessions(raw, published, 5, plan, resume);
        benchmark::DoNotOptimize(published.data());
    }
    state.SetBytesProcessed(state.iterations() * 5000 * static_cast<std::int64_t>(sizeof(KLineBar)));
}
BENCHMARK(BM_TickIncremental)->Arg(1)->Arg(0);

// 50,000 ticks, a second apart, from Friday afternoon into Monday.
void BM_BuildSecondBars(benchmark::State& state)
{
    std::vector<TickRecord> ticks;
    VirDate time = At(2026, 12, 18, 13, 0, 0);
    for (int i = 0; i < 50000; ++i) {
        if (i == 7200) time = At(2026, 12, 21, 9, 0, 0);
        ticks.push_back(klinetest::Tick(i + 1, time, 1000 + i % 13, i));
        time = time.PlusSeconds(1);
    }
    const int seconds = static_cast<int>(state.range(0));
    std::vector<KLineBar> bars;
    std::int32_t serial = 0;
    for (auto _ : state) {
        Veko::BuildSecondBars(ticks.data(), ticks.size(), 0, bars, seconds, 0, serial);
        benchmark::DoNotOptimize(bars.data());
    }
    state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(BM_BuildSecondBars)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
