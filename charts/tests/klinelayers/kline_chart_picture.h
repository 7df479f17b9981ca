// The whole K-line chart over a fixed series, painted by the real window with the real layers
// and compared with a kept picture (VEKO_UPDATE_GOLDEN=1 keeps it anew), and the probes that
// say what the picture means: a falling body in its colour, a rising body hollow.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "charts/component/ChartWindowMakers.h"
#include "charts/kline/KLineViewport.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "golden_sample.h"
#include "klinelayers_world.h"
#include "market/calendar.h"
#include "market/model.h"
#include "market/universe.h"
#include "testing/HostWindow.h"

namespace klinechartpicture {

using namespace klinelayerstest;

// The window without its data requests: the test loads the bars itself.
class QuietWindow : public CKLineWindowSingleGraph {
public:
    using CKLineWindowSingleGraph::CKLineWindowSingleGraph;
    void RequestHistory() override {}
    void ReloadAllSeries() override {}
    int SaveParam(WPARAM, LPARAM) override { return 1; }
};

// 60 days from 2024-01-01: 20 rising bodies, 15 falling ones, 10 flat days (open = close), then
// a gap up (the first low above the last high) and 15 more rising days.
inline std::vector<KLineBar> FixedDays()
{
    std::vector<KLineBar> bars = layerstest::Bars(VirDate(2024, 1, 1, 0, 0, 0), 60, 0);
    int close = 3000;
    for (int i = 0; i < 60; ++i) {
        KLineBar& bar = bars[i];
        int open = close;
        if (i < 20) {
            open = close;
            close = open + 12;
        } else if (i < 35) {
            open = close;
            close = open - 14;
        } else if (i < 45) {
            open = close;
        } else if (i == 45) {
            open = close + 60;
            close = open + 10;
        } else {
            open = close;
            close = open + 8;
        }
        bar.Open = open;
        bar.Close = close;
        bar.High = std::max(open, close) + 4;
        bar.Low = std::min(open, close) - 4;
        bar.Clear = close;
        bar.Volume = 100 + 7 * (i % 9) + i;
    }
    return bars;
}

// The simulator's minute bars of rb2705 (seed 7) for one fixed trading day, 2026-03-03, with
// the evening session before it: each bar labelled with its end as the simulator serves it.
inline std::vector<KLineBar> SimulatorMinuteDay()
{
    sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
    std::vector<KLineBar> bars;
    for (const sim::market::Bar& minute : model.MinuteBars("rb2705", 20260303)) {
        const int date = sim::market::DateOfTime(minute.timeMs);
        const int at = sim::market::MinuteOfTime(minute.timeMs);
        KLineBar bar {};
        bar.DateTime = VirDate(date / 10000, date / 100 % 100, date % 100, at / 60, at % 60, 0);
        bar.Open = minute.open;
        bar.High = minute.high;
        bar.Low = minute.low;
        bar.Close = minute.close;
        bar.Clear = minute.clear;
        bar.Volume = static_cast<double>(minute.volume);
        bar.Amount = minute.turnover;
        bars.push_back(bar);
    }
    return bars;
}

class ChartPictureTest : public KLayersTest {
protected:
    void SetUp() override
    {
        KLayersTest::SetUp();
        QuoteSettings& s = GetUIPropertyMgr()->settings;
        s.autoHideSubGraphs = false;
        s.priceAxisRight = false;
        s.showLeftAxis = true;
        s.showRightAxis = false;
        s.showDayDivider = false;
        s.hollowUp = true;
        s.hollowDown = false;
    }
    void TearDown() override
    {
        if (chart) chart->DestroyGraphs();
        chart.reset();
        host.reset();
        KLayersTest::TearDown();
    }
    // The chart of the fixed days (or of `bars` under `key`, rb2705's days by default), `width`
    // by `height`, with bars `barWidth` wide and `gap` apart, standing at `at` of its host.
    void Paint(int width, int height, int barWidth, int gap, const std::vector<KLineBar>* bars = nullptr,
               const DataKey* key = nullptr, POINT at = {})
    {
        ASSERT_EQ(zrgraph::GetChartPartMakers().klineGraphLayer, &MakeKLineGraphLayer);
        const DataKey shown = key ? *key : days;
        host = std::make_unique<chartstest::HostWindow>(0, 0, at.x + width, at.y + height);
        chart = std::make_unique<QuietWindow>(&host->record);
        chart->m_dataKey = shown;
        chart->m_cycle = shown.DataType;
        chart->m_mainIndexes = { L"K", L"MA" };
        chart->m_subIndexes = { L"VOL" };
        chart->ApplyDefaults();
        chart->m_viewCount = 2;
        chart->CreateGraphs();
        ASSERT_EQ(chart->m_graphs.size(), 2u);
        Load(shown, bars ? *bars : FixedDays());
        chart->GetDataLib()->LoadKLineSeries(shown, 0);
        chart->UpdateIndexRequests();
        chart->GetDataLib()->CollectSeriesTimes(STKPTR(-1, L""));
        chart->GetDataLib()->RecalcAll();
        chart->m_itemData = base->GetItemData(shown.Stock);
        ASSERT_TRUE(chart->m_itemData);
        chart->m_view.m_barWidth = barWidth;
        chart->m_view.m_barGap = gap;
        chart->SetPos(at.x, at.y, width, height);
        chart->UpdateBarRange();
        chart->Render(0);
        if (!bars) {
            ASSERT_EQ(chart->m_view.m_shownBarCount, 60) << "every day is on the chart";
        }
    }
    COLORREF At(int x, int y) const { return GetPixel(host->record.dc, x, y); }
    // The picture as 0xAARRGGBB pixels.
    std::vector<std::uint32_t> Pixels(int width, int height) const
    {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = At(x, y);
                pixels.push_back(0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) |
                                 (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c));
            }
        return pixels;
    }
    void ExpectAsKept(int width, int height, const char* file)
    {
        const std::vector<std::uint32_t> pixels = Pixels(width, height);
        const std::string golden =
            std::string(vekotest::Path("charts_klinelayers_tests", "KLINELAYERS_GOLDEN_DIR")) + "/" + file;
        if (std::getenv("VEKO_UPDATE_GOLDEN")) {
            std::vector<std::uint32_t> copy = pixels;
            cairo_surface_t* surface = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(copy.data()), CAIRO_FORMAT_RGB24, width, height, width * 4);
            ASSERT_EQ(cairo_surface_write_to_png(surface, golden.c_str()), CAIRO_STATUS_SUCCESS);
            cairo_surface_destroy(surface);
        }
        gditest::ExpectLikeGolden(pixels, width, height, golden);
    }
    // The probes: the body of a falling day in the falling colour beside its wick, a rising day's body hollow (the background inside its frame), a flat day a line in
    // the flat colour (before the averages reach its price and cover it).
    void ExpectBodies()
    {
        auto* main = static_cast<CKGraphIndex*>(chart->m_graphs[0]);
        const RECT area = main->m_dataArea;
        const int first = chart->m_view.m_firstBar;
        // The middle of a day's candle, where its wick runs.
        const auto column = [&](int i) {
            const KLineBarAnchor* bar = chart->GetVisibleBar(i - first);
            return bar ? bar->x : -1;
        };
        const auto count = [&](int x, COLORREF ink) {
            int n = 0;
            for (int y = area.top; y < area.bottom; ++y) n += At(x, y) == ink;
            return n;
        };
        for (const int i : { 22, 28, 33 })
            EXPECT_GE(count(column(i) - 2, BarDown), 8) << "falling day " << i << " is filled";
        // Inside its frame, two columns left of the wick that runs through its middle.
        for (const int i : { 10, 14, 50 }) {
            const int x = column(i) - 2;
            int top = -1;
            int bottom = -1;
            for (int y = area.top; y < area.bottom; ++y)
                if (At(x, y) == BarUp) {
                    if (top < 0) top = y;
                    bottom = y;
                }
            ASSERT_GE(bottom - top, 6) << "rising day " << i << " has a body";
            int inside = 0;
            for (int y = top + 1; y < bottom; ++y) inside += At(x, y) == Background;
            EXPECT_GE(inside, bottom - top - 3) << "rising day " << i << " is hollow";
        }
        for (const int i : { 36, 38 }) {
            int flat = 0;
            for (int x = column(i) - 3; x < column(i) + 3; ++x) flat += count(x, BarFlat);
            EXPECT_GE(flat, 1) << "flat day " << i << " is a line in the flat colour";
        }
    }

    // The simulator's minute day on the chart: every minute shown, the evening session first,
    // rising and falling candles in their colours.
    void PaintMinuteDay(int width, int height, int barWidth, int gap)
    {
        const std::vector<KLineBar> bars = SimulatorMinuteDay();
        ASSERT_GT(bars.size(), 300u);
        EXPECT_EQ(bars.front().DateTime, VirDate(2026, 3, 2, 21, 1, 0)) << "the evening before the day";
        const DataKey key = layerstest::Key(2000, L"rb2705", L"KLine_Min");
        Paint(width, height, barWidth, gap, &bars, &key);
        ASSERT_EQ(chart->m_view.m_shownBarCount, static_cast<int>(bars.size())) << "every minute is on the chart";
        const RECT area = static_cast<CKGraphIndex*>(chart->m_graphs[0])->m_dataArea;
        int up = 0;
        int down = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                up += At(x, y) == BarUp;
                down += At(x, y) == BarDown;
            }
        EXPECT_GT(up, 200);
        EXPECT_GT(down, 200);
    }

    std::unique_ptr<chartstest::HostWindow> host;
    std::unique_ptr<QuietWindow> chart;
};

}  // namespace klinechartpicture
