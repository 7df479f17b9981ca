// The K-line window's mouse handling with fake graph layers, 2,000 bars shown on a window
// 4,000 pixels wide, headless:
// - a mouse move to a new point (the layers' hover, the cursor bar, the cursor price, the
//   cursor layers and the query window's point): at most 0.2 ms;
// - a move to the point already handled, which is dropped at once: at most 100 ns;
// - FindBarAtX over the shown bars against a plain loop finding the same bar from the same
//   anchors: at most 1.5 times.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kline/kline_world.h"

namespace {

using Veko::KLineBar;
using Veko::Utility::VirDate;

constexpr int InputBenchBars = 2000;

struct InputBenchChart {
    InputBenchChart()
    {
        kline_world::World();
        for (int i = 0; i < InputBenchBars; ++i) {
            KLineBar bar;
            // One day a bar, 28 days a month.
            bar.DateTime = VirDate(2000 + i / 336, 1 + (i / 28) % 12, 1 + i % 28, 0, 0, 0);
            bar.Close = 3000 + (i * 37) % 500;
            bars.push_back(bar);
            times.push_back(bar.DateTime);
        }
        window = std::make_unique<kline_world::TestWindow>(&host.record);
        window->ApplyDefaults();
        window->CreateGraphs();
        window->m_showGuideOnPress = false;
        window->SetPos(0, 0, 4000, 300);
        window->m_view.m_barWidth = 1;
        window->m_view.m_barGap = 1;
        window->m_view.m_totalBars = InputBenchBars;
        window->m_view.m_barSlots = InputBenchBars;
        window->m_view.m_shownBarCount = InputBenchBars;
        window->m_view.m_firstBar = 0;
        KLineAnchorSource source;
        source.plotLeft = 60;
        source.plotTop = 20;
        source.plotBottom = 200;
        source.minValue = 3000;
        source.maxValue = 3500;
        source.bars = bars.data();
        source.barCount = InputBenchBars;
        source.timeAxis = times.data();
        source.timeCount = InputBenchBars;
        window->m_view.ComputeBarAnchors(source);
    }

    chartstest::HostWindow host { 0, 0 };
    kline_world::PartsScope parts;
    std::vector<KLineBar> bars;
    std::vector<VirDate> times;
    std::unique_ptr<kline_world::TestWindow> window;
};

InputBenchChart& Chart()
{
    static InputBenchChart chart;
    return chart;
}

void BM_MouseMoveToNewPoint(benchmark::State& state)
{
    InputBenchChart& chart = Chart();
    int x = 100;
    for (auto _ : state) {
        x = x >= 3900 ? 100 : x + 7;
        benchmark::DoNotOptimize(chart.window->OnMouseMove(0, POINT { x, 60 }));
    }
}
BENCHMARK(BM_MouseMoveToNewPoint);

void BM_MouseMoveToSamePoint(benchmark::State& state)
{
    InputBenchChart& chart = Chart();
    chart.window->OnMouseMove(0, POINT { 500, 60 });
    for (auto _ : state) benchmark::DoNotOptimize(chart.window->OnMouseMove(0, POINT { 500, 60 }));
}
BENCHMARK(BM_MouseMoveToSamePoint);

void BM_FindBarAtX(benchmark::State& state)
{
    InputBenchChart& chart = Chart();
    int x = 60;
    for (auto _ : state) {
        x = x >= 4000 ? 60 : x + 13;
        benchmark::DoNotOptimize(chart.window->FindBarAtX(x));
    }
}
BENCHMARK(BM_FindBarAtX);

// The same bar by a plain loop: the first anchor whose right half reaches the point.
void BM_FindBarAtXPlainLoop(benchmark::State& state)
{
    InputBenchChart& chart = Chart();
    const std::vector<KLineBarAnchor>& anchors = chart.window->m_view.Anchors();
    const double half = chart.window->m_view.m_barWidth / 2;
    int x = 60;
    for (auto _ : state) {
        x = x >= 4000 ? 60 : x + 13;
        const KLineBarAnchor* found = anchors.empty() ? nullptr : &anchors.back();
        for (std::size_t i = 0; i + 1 < anchors.size(); ++i) {
            const int mid = (anchors[i].x + anchors[i + 1].x) / 2;
            if (x <= mid || x <= anchors[i].x + half) {
                found = &anchors[i];
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindBarAtXPlainLoop);

}  // namespace
