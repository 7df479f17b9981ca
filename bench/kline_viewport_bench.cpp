// The K-line viewport over 30,000 one-minute bars with 2,000 shown: a series change
// (UpdateBarRange) and the anchors of the shown bars (ComputeBarAnchors) against a plain loop
// that computes the same anchors from the same arrays in the same run. The Time column is one
// round; a round should take at most 5 ms and at most 1.5 times the plain loop's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "charts/element/BarSearch.h"
#include "charts/kline/KLineViewport.h"

namespace {

using Veko::KLineBar;
using Veko::Utility::VirDate;

constexpr int ViewportBenchBars = 30000;
constexpr int ViewportBenchShown = 2000;

struct ViewportBenchData {
    std::vector<KLineBar> bars;
    std::vector<VirDate> times;
    std::vector<double> values;

    ViewportBenchData()
    {
        bars.resize(ViewportBenchBars);
        for (int i = 0; i < ViewportBenchBars; ++i) {
            const int day = i / 240;
            const int minutes = i % 240;
            bars[i].DateTime = VirDate(2020 + day / 336, 1 + (day / 28) % 12, 1 + day % 28, 9 + minutes / 60, minutes % 60, 0);
            bars[i].Close = 3000 + (i * 37) % 500;
            times.push_back(bars[i].DateTime);
            values.push_back(3000 + (i * 53) % 500);
        }
    }
};

const ViewportBenchData& BenchData()
{
    static const ViewportBenchData data;
    return data;
}

KLineAnchorSource BenchSource()
{
    const ViewportBenchData& data = BenchData();
    KLineAnchorSource src;
    src.plotLeft = 60;
    src.plotTop = 20;
    src.plotBottom = 620;
    src.minValue = 3000;
    src.maxValue = 3500;
    src.bars = data.bars.data();
    src.barCount = ViewportBenchBars;
    src.timeAxis = data.times.data();
    src.timeCount = ViewportBenchBars;
    src.outputKind = 24;
    src.firstValues = data.values.data();
    src.valueCount = ViewportBenchBars;
    src.mouseX = 500;
    return src;
}

void BM_ViewportRangeAndAnchors(benchmark::State& state)
{
    KLineViewport v;
    v.m_clientWidth = 8003;
    v.m_showLeftAxis = false;
    v.m_barSlots = ViewportBenchShown;
    v.m_barWidth = 3;
    v.m_barGap = 1;
    const KLineAnchorSource src = BenchSource();
    for (auto _ : state) {
        v.m_firstBar = -1;
        v.UpdateBarRange(ViewportBenchBars, -1);
        v.ComputeBarAnchors(src);
        benchmark::DoNotOptimize(v.Anchors().data());
    }
}
BENCHMARK(BM_ViewportRangeAndAnchors);

// The same anchors by hand: one search for the first bar, then position and pixel per bar.
void BM_PlainAnchorLoop(benchmark::State& state)
{
    const KLineAnchorSource src = BenchSource();
    std::vector<KLineBarAnchor> anchors;
    anchors.reserve(ViewportBenchShown + 1);
    // Read at run time like the viewport's, so that the compiler cannot fold the geometry.
    double w = 3, g = 1;
    benchmark::DoNotOptimize(w);
    benchmark::DoNotOptimize(g);
    for (auto _ : state) {
        anchors.clear();
        const int first = ViewportBenchBars - ViewportBenchShown;
        int k = FindBarByTime(src.timeAxis[first], src.bars, src.barCount);
        const double scale = (src.plotBottom - src.plotTop) / (src.maxValue - src.minValue);
        for (int i = first; i < ViewportBenchBars; ++i, ++k) {
            const int left = static_cast<int>((w + g) * (i - first) + 3) + src.plotLeft;
            const int right = left + static_cast<int>(w);
            const int y = src.plotBottom - static_cast<int>((src.firstValues[k] - src.minValue) * scale);
            anchors.push_back(KLineBarAnchor { (left + right) / 2, y, left, 0, right, 0, k, i });
        }
        benchmark::DoNotOptimize(anchors.data());
    }
}
BENCHMARK(BM_PlainAnchorLoop);

} // namespace
