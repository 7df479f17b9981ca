// The time-sharing chart, 1600 x 900 at 96 DPI: four days of a fake 1,380-minute session of
// rb2705, with the volume pane and a MACD pane, the chart's own frame, the older days' caches and
// the indicator pane (the price and volume panes of the page add their lines to both sides).
// - One full paint (redraw flags 2, frame and caches rebuilt) against the same lines, polylines,
//   sticks and texts drawn with Cairo and Pango directly: at most 1.5 times.
// - A live minute inside the range (today's latest minute moves a tick, RefreshReference and
//   the queue's paint, frame and caches kept) against the full paint: at most half of it.
// The same two comparisons for au2702's 555-minute day (night to 02:30, three day sessions) at
// 1280 x 800, one day shown, the header, price, average, volume and open-interest lines of the
// price and volume panes on both sides; its live minute repaints the strip of the new minute and
// the header while the scales hold ("strips": the share of rounds that could).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cairo_reference.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/layers/EnginePeriods.h"
#include "charts/layers/IndexInfo.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/IndexPaneCache.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/util/DpiScale.h"
#include "sdk/window/ContentWindowI.h"
#include "testing/ChartTheme.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "testing/TrendServiceFakes.h"

namespace {

using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int ChartWidth = 1600;
constexpr int ChartHeight = 900;
constexpr int SessionMinutes = 1380;
constexpr int AuWidth = 1280;
constexpr int AuHeight = 800;
constexpr int AuMinutes = 555;

class BenchOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return days; }
    void SetDayCount(int count) override { days = count; }
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override { return {}; }
    int days { 4 };
};

std::vector<Veko::TrendPoint> SessionOf(const VirDate& date, int base)
{
    std::vector<Veko::TrendPoint> points;
    VirDate at(date.Year, date.Month, date.Day, 0, 0, 0);
    for (int i = 0; i < SessionMinutes; ++i) {
        const int close = base + (i * 7 % 41) - 20;
        points.push_back(chartstest::TrendMinute(at, close, 10 + i % 13, 0, base));
        points.back().Open = points.back().High = points.back().Low = close;
        at.NextMinute();
    }
    return points;
}

// au2702's day: 21:00 to 02:30, 09:00 to 10:15, 10:30 to 11:30, 13:30 to 15:00.
std::vector<Veko::TrendPoint> AuDay(const VirDate& date)
{
    std::vector<Veko::TrendPoint> points;
    const struct {
        int begin, length;
    } sessions[] = { { 21 * 60, 330 }, { 9 * 60, 75 }, { 10 * 60 + 30, 60 }, { 13 * 60 + 30, 90 } };
    int k = 0;
    for (const auto& session : sessions) {
        // The night belongs to the day before the trading date.
        VirDate at(date.Year, date.Month, date.Day - (session.begin >= 21 * 60 ? 1 : 0), session.begin / 60,
                   session.begin % 60, 0);
        for (int i = 0; i < session.length; ++i, ++k) {
            const int close = 62000 + (k * 13 % 97) - 48;
            points.push_back(chartstest::TrendMinute(at, close, 20 + k % 17, 1000 + k % 29, 62000 + (close - 62000) / 3));
            at.NextMinute();
        }
    }
    return points;
}

struct TrendBenchWorld {
    TrendBenchWorld()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        stage = new chartstest::ChartStage;
        stage->Color(L"背景色", RGB(0, 0, 0));
        stage->Color(L"历史背景颜色", RGB(30, 30, 60));
        stage->Color(L"分隔线颜色", RGB(200, 0, 0));
        stage->Color(L"坐标线颜色", RGB(0, 90, 160));
        stage->Color(L"坐标字色", RGB(250, 250, 250));
        stage->Color(L"价格涨颜色", RGB(255, 0, 0));
        stage->Color(L"价格跌颜色", RGB(0, 255, 0));
        stage->Color(L"价格平颜色", RGB(250, 250, 250));
        for (int k = 1; k <= 8; ++k) stage->Color(L"K线线条颜色" + std::to_wstring(k), RGB(40 + 20 * k, 250 - 20 * k, 128));
        stage->Pen(L"走势线画笔", RGB(250, 250, 250), 0, 1);
        stage->Pen(L"均线画笔", RGB(250, 250, 0), 0, 1);
        stage->Pen(L"成交量画笔", RGB(250, 250, 0), 0, 1);
        stage->Font(L"坐标数字字体", L"DejaVu Sans", 12);
        stage->Font(L"时间轴字体", L"DejaVu Sans", 12);
        stage->Font(L"主副图指标字体", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        SetDataQueueControl(false);
        const std::string index = std::string(VEKO_SOURCE_DIR) + "/outside/qrcalc/index";
        CalcInterface::Init(DefaultMaxDataRecords, index.c_str(), "/nonexistent", 0, 4);

        stage->stage.registry->RegisterAPI(quotes);
        stage->stage.registry->RegisterAPI(time);
        stage->stage.registry->RegisterAPI(advance);
        stage->stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        const VirDate today(2026, 12, 30);
        quotes->Market(2000, VirDate(2026, 12, 30, 23, 30, 0));
        quotes->Item(rb, 100, { 0 }, { SessionMinutes });
        time->tradingMinutes[rb] = SessionMinutes;
        time->workdays = { VirDate(2026, 12, 25), VirDate(2026, 12, 28), VirDate(2026, 12, 29), today };
        advance->refPrices[rb] = 3500;
        quotes->Series(quotes->TrendKey(rb), SessionOf(today, 3500));
        for (const auto& [date, text] : { std::pair { VirDate(2026, 12, 25), L"20261225" },
                                          std::pair { VirDate(2026, 12, 28), L"20261228" },
                                          std::pair { VirDate(2026, 12, 29), L"20261229" } })
            quotes->Series(quotes->TrendKey(rb, text), SessionOf(date, 3490));

        screen = CreateCompatibleDC(nullptr);
        host = ElementHost(HWND(), screen);
        chart = std::make_unique<CTrendGraph>(&host);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, ChartWidth, ChartHeight);
        chart->ChangeStock(rb, VirDate());
        chart->SetViewCount(3);
        if (!chart->m_subIndex->m_panes.empty()) chart->m_subIndex->m_panes[0]->m_indicatorName = L"MACD";
        chart->RebuildIndicators();
        chart->SetDayCount(4);

        target = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(target, ChartWidth, ChartHeight);
        SelectObject(target, bitmap);

        quotes->Item(au, 100, { 1260, 540, 630, 810 }, { 1590, 615, 690, 900 }, 100, 2);
        quotes->items[au].Name = L"黄金";
        time->tradingMinutes[au] = AuMinutes;
        advance->refPrices[au] = 62000;
        quotes->Series(quotes->TrendKey(au), AuDay(today));
        auScreen = CreateCompatibleDC(nullptr);
        auHost = ElementHost(HWND(), auScreen);
        auChart = std::make_unique<CTrendGraph>(&auHost);
        auChart->SetOwner(&auOwner);
        auChart->Initialize();
        auChart->m_mainGraph->Init();
        auChart->SetPos(0, 0, AuWidth, AuHeight);
        auChart->ChangeStock(au, VirDate());
        auTarget = CreateCompatibleDC(nullptr);
        auBitmap = CreateCompatibleBitmap(auTarget, AuWidth, AuHeight);
        SelectObject(auTarget, auBitmap);
    }

    chartstest::ChartStage* stage { nullptr };
    const Veko::STKPTR rb { 2000, L"rb2705" };
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Handle<chartstest::TrendTime> time { new chartstest::TrendTime };
    Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    Handle<chartstest::RecordingQuoteSubscribeSvc> subscriptions { new chartstest::RecordingQuoteSubscribeSvc };
    HDC screen {};
    ElementHost host;
    BenchOwner owner;
    std::unique_ptr<CTrendGraph> chart;
    HDC target {};
    HBITMAP bitmap {};
    const Veko::STKPTR au { 2000, L"au2702" };
    HDC auScreen {};
    ElementHost auHost;
    BenchOwner auOwner;
    std::unique_ptr<CTrendGraph> auChart;
    HDC auTarget {};
    HBITMAP auBitmap {};
};

TrendBenchWorld& World()
{
    static TrendBenchWorld* world = new TrendBenchWorld;
    return *world;
}

void BM_TrendChartFullPaint(benchmark::State& state)
{
    TrendBenchWorld& world = World();
    for (auto _ : state) {
        world.chart->m_redrawFlags = 2;
        world.chart->Paint(world.target, nullptr);
    }
    state.counters["days"] = static_cast<double>(world.chart->m_shownDays.size());
    state.counters["minutes"] = world.chart->m_coordinate->m_model.FindDay(VirDate(2026, 12, 29))->count;
    state.counters["panes"] = static_cast<double>(world.chart->m_subIndex->m_panes.size());
}
BENCHMARK(BM_TrendChartFullPaint)->Unit(benchmark::kMicrosecond);

void BM_TrendChartLiveMinute(benchmark::State& state)
{
    TrendBenchWorld& world = World();
    world.chart->Paint(world.target, nullptr);
    // Today's latest minute moves by a tick and a lot each time, inside the price and volume ranges.
    std::vector<Veko::TrendPoint>& today = world.quotes->series[world.quotes->TrendKey(world.rb).ToText()];
    const int close = today.back().Close;
    const double volume = today.back().Volume;
    const int stripsBefore = world.chart->m_liveStripPaints;
    int step = 0;
    for (auto _ : state) {
        Veko::TrendPoint& last = today.back();
        last.Close = last.High = last.Low = close + (++step % 2);
        last.Volume = volume + step % 2;
        world.chart->RefreshReference();
        world.chart->Paint(world.target, nullptr);
    }
    state.counters["cachesKept"] = world.chart->m_historyCachesValid ? 1 : 0;
    state.counters["strips"] = static_cast<double>(world.chart->m_liveStripPaints - stripsBefore) /
                               static_cast<double>(state.iterations());
    int partial = 0;
    for (const auto& [pane, cache] : world.chart->m_subIndex->m_paneCaches) partial += cache->partialPaints;
    state.counters["panePartial"] = static_cast<double>(partial) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrendChartLiveMinute)->Unit(benchmark::kMicrosecond);

// The frame both Cairo references draw first: the black ground, the frame lines, 10 price and
// 5 volume grid lines `pitch` apart, and their labels (price and percent beside the price grid,
// the volume on both sides), each written by its format into a 32-character buffer.
struct CairoTrendFrame {
    int plotLeft;
    int plotRight;
    int priceTop;
    int priceBottom;
    int volumeBottom;
    int pitch;

    template <class Price, class Percent, class Volume>
    void Draw(CairoTextSurface& scene, Price price, Percent percent, Volume volume) const
    {
        cairo_t* cr = scene.cr;
        char text[32];
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.8, 0, 0);
        scene.Segment(plotLeft, priceTop, plotLeft, volumeBottom);
        scene.Segment(plotRight, priceTop, plotRight, volumeBottom);
        scene.Segment(plotLeft, priceBottom, plotRight, priceBottom);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0.35, 0.63);
        for (int i = 0; i < 10; ++i) scene.Segment(plotLeft, priceTop + i * pitch, plotRight, priceTop + i * pitch);
        for (int i = 0; i < 5; ++i) scene.Segment(plotLeft, priceBottom + i * pitch, plotRight, priceBottom + i * pitch);
        cairo_stroke(cr);
        for (int i = 0; i < 10; ++i) {
            price(text, i);
            scene.Text(text, 2, priceTop + i * pitch - 7);
            percent(text, i);
            scene.Text(text, plotRight + 2, priceTop + i * pitch - 7);
        }
        for (int i = 0; i < 5; ++i) {
            volume(text, i);
            scene.Text(text, 2, priceBottom + i * pitch - 8);
            scene.Text(text, plotRight + 4, priceBottom + i * pitch - 8);
        }
    }
};

// The same primitives straight on Cairo: the frame, 10 price and 5 volume grid lines with their
// labels, 24 time labels, four days (price, average and open-interest polylines, volume sticks;
// day labels and separators for the three older ones, the header and the volume titles for
// today) and the MACD pane (two polylines and sticks over the four days, six
// scale labels).
void BM_TrendChartCairoReference(benchmark::State& state)
{
    CairoTextSurface scene(ChartWidth, ChartHeight);
    cairo_t* cr = scene.cr;
    const CairoTrendFrame frame { 60, ChartWidth - 60, 18, 18 + 418, 18 + 418 + 213, 42 };
    const int macdBottom = ChartHeight - 19;
    const int plotLeft = frame.plotLeft, priceTop = frame.priceTop, priceBottom = frame.priceBottom;
    const int volumeBottom = frame.volumeBottom;
    const int plotWidth = frame.plotRight - plotLeft;
    const int dayWidth = plotWidth / 4;
    const double step = static_cast<double>(dayWidth) / SessionMinutes;
    char text[32];
    for (auto _ : state) {
        frame.Draw(scene, [](char* out, int i) { std::snprintf(out, 32, "%6.0f", 3550.0 - 10 * i); },
                   [](char* out, int i) { std::snprintf(out, 32, "%+.2f%%", 1.4 - 0.28 * i); },
                   [](char* out, int i) { std::snprintf(out, 32, "%d", 100 - 20 * i); });
        for (int i = 0; i < 24; ++i) {
            std::snprintf(text, sizeof text, "%02d:00", i);
            scene.Text(text, plotLeft + i * plotWidth / 24, ChartHeight - 18);
        }
        cairo_set_source_rgb(cr, 30 / 255.0, 30 / 255.0, 60 / 255.0);
        cairo_rectangle(cr, plotLeft, priceTop, 3 * dayWidth, volumeBottom - priceTop);
        cairo_fill(cr);
        for (int d = 0; d < 3; ++d) {
            const double x0 = plotLeft + d * dayWidth;
            cairo_set_source_rgb(cr, 0, 0.35, 0.63);
            scene.Segment(x0, priceTop, x0, volumeBottom);
            cairo_stroke(cr);
            std::snprintf(text, sizeof text, "12月%d日", 25 + d);
            scene.Text(text, x0 + 4, priceTop + 4);
            for (int series = 0; series < 2; ++series) {
                cairo_set_source_rgb(cr, 1, series ? 1 : 0.98, series ? 0 : 0.98);
                scene.Polyline(x0, step, SessionMinutes,
                               [&](int i) { return priceTop + 200 + ((i * 7 % 41) - 20) * 4 + series * 3; });
            }
            cairo_set_source_rgb(cr, 1, 1, 0);
            for (int i = 0; i < SessionMinutes; ++i)
                scene.Segment(x0 + i * step, volumeBottom, x0 + i * step, volumeBottom - 10 - i % 13 * 8);
            cairo_stroke(cr);
            // The open interest of the day.
            cairo_set_source_rgb(cr, 0, 1, 1);
            scene.Polyline(x0, step, SessionMinutes, [&](int i) { return volumeBottom - 100 - i % 17; });
        }
        // Today's column: the price pane's header, price and average lines, the volume pane's
        // titles, sticks and open interest.
        {
            const double x0 = plotLeft + 3 * dayWidth;
            for (const char* piece : { "rb2705(rb2705)", "分时走势", "均线" }) scene.Text(piece, plotLeft + 2, 2);
            for (int series = 0; series < 2; ++series) {
                cairo_set_source_rgb(cr, 1, series ? 1 : 0.98, series ? 0 : 0.98);
                scene.Polyline(x0, step, SessionMinutes,
                               [&](int i) { return priceTop + 200 + ((i * 7 % 41) - 20) * 4 + series * 3; });
            }
            for (const char* piece : { "成交量", "持仓量" }) scene.Text(piece, plotLeft + 2, priceBottom + 2);
            cairo_set_source_rgb(cr, 1, 1, 0);
            for (int i = 0; i < SessionMinutes; ++i)
                scene.Segment(x0 + i * step, volumeBottom, x0 + i * step, volumeBottom - 10 - i % 13 * 8);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0, 1, 1);
            scene.Polyline(x0, step, SessionMinutes, [&](int i) { return volumeBottom - 100 - i % 17; });
        }
        const double macdStep = static_cast<double>(plotWidth) / (4 * SessionMinutes);
        const double middle = (volumeBottom + macdBottom) / 2.0;
        for (int series = 0; series < 2; ++series) {
            cairo_set_source_rgb(cr, series ? 1 : 0.5, 0.5, series ? 0 : 1);
            scene.Polyline(plotLeft, macdStep, 4 * SessionMinutes,
                           [&](int i) { return middle + ((i * 5 % 31) - 15) * 3 + series; });
        }
        // The sticks by colour, one stroke each, as a direct drawing would batch them.
        for (int rising = 0; rising < 2; ++rising) {
            cairo_set_source_rgb(cr, rising, 1 - rising, 0);
            for (int i = 0; i < 4 * SessionMinutes; ++i) {
                const double h = ((i * 3 % 23) - 11) * 3;
                if ((h > 0) == (rising == 1))
                    scene.Segment(plotLeft + i * macdStep, middle, plotLeft + i * macdStep, middle - h);
            }
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0.98, 0.98, 0.98);
        for (int i = 0; i < 6; ++i) {
            std::snprintf(text, sizeof text, "%.2f", 1.5 - 0.5 * i);
            scene.Text(text, 2, volumeBottom + 20 + i * 40);
        }
        scene.Done();
    }
}
BENCHMARK(BM_TrendChartCairoReference)->Unit(benchmark::kMicrosecond);

void BM_TrendAuDayFullPaint(benchmark::State& state)
{
    TrendBenchWorld& world = World();
    for (auto _ : state) {
        world.auChart->m_redrawFlags = 2;
        world.auChart->Paint(world.auTarget, nullptr);
    }
    state.counters["minutes"] = world.auChart->m_coordinate->m_model.FindDay(world.auChart->m_latestDate)->count;
}
BENCHMARK(BM_TrendAuDayFullPaint)->Unit(benchmark::kMicrosecond);

void BM_TrendAuDayLiveMinute(benchmark::State& state)
{
    TrendBenchWorld& world = World();
    const std::vector<Veko::TrendPoint> day = AuDay(VirDate(2026, 12, 30));
    std::size_t shown = 400;
    const auto restart = [&] {
        shown = 400;
        world.quotes->Series(world.quotes->TrendKey(world.au), { day.begin(), day.begin() + static_cast<long>(shown) });
        world.auChart->RefreshReference();
        world.auChart->m_redrawFlags = 2;
        world.auChart->Paint(world.auTarget, nullptr);
    };
    restart();
    int rounds = 0;
    const int stripsBefore = world.auChart->m_liveStripPaints;
    for (auto _ : state) {
        if (shown == day.size()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        // One minute more, read as the chart reads a live one, then the chart's paint.
        world.quotes->Series(world.quotes->TrendKey(world.au), { day.begin(), day.begin() + static_cast<long>(++shown) });
        world.auChart->RefreshReference();
        world.auChart->Paint(world.auTarget, nullptr);
        ++rounds;
    }
    const int strips = world.auChart->m_liveStripPaints - stripsBefore;
    state.counters["strips"] = rounds ? static_cast<double>(strips) / rounds : 0;
    world.quotes->Series(world.quotes->TrendKey(world.au), day);
    world.auChart->RefreshReference();
}
BENCHMARK(BM_TrendAuDayLiveMinute)->Unit(benchmark::kMicrosecond);

// The au2702 chart's primitives straight on Cairo: the frame, 10 price and 5 volume grid lines
// with their labels, 9 time labels, the header's three texts, the price, average and
// open-interest polylines of 555 minutes, 555 volume sticks and the volume titles.
void BM_TrendAuDayCairoReference(benchmark::State& state)
{
    CairoTextSurface scene(AuWidth, AuHeight);
    cairo_t* cr = scene.cr;
    const CairoTrendFrame frame { 60, AuWidth - 60, 18, 18 + 505, AuHeight - 19, 50 };
    const int plotLeft = frame.plotLeft, priceTop = frame.priceTop, priceBottom = frame.priceBottom;
    const int volumeBottom = frame.volumeBottom;
    const double step = static_cast<double>(frame.plotRight - plotLeft) / AuMinutes;
    for (auto _ : state) {
        frame.Draw(scene, [](char* out, int i) { std::snprintf(out, 32, "%.2f", 620.5 - 0.1 * i); },
                   [](char* out, int i) { std::snprintf(out, 32, "%+.2f%%", 0.8 - 0.16 * i); },
                   [](char* out, int i) { std::snprintf(out, 32, "%d", 40 - 8 * i); });
        for (const char* at : { "21:00", "22:00", "23:00", "00:00", "01:00", "02:00", "10:30", "14:00", "15:00" })
            scene.Text(at, plotLeft + (at[1] - '0') * 40, AuHeight - 18);
        for (const char* piece : { "黄金(au2702)", "分时走势", "均线" }) scene.Text(piece, plotLeft + 2, 2);
        for (int series = 0; series < 2; ++series) {
            cairo_set_source_rgb(cr, 1, series ? 1 : 0.98, series ? 0 : 0.98);
            scene.Polyline(plotLeft, step, AuMinutes,
                           [&](int i) { return priceTop + 250 + ((i * 13 % 97) - 48) * 2 + series * 3; });
        }
        for (const char* piece : { "成交量", "持仓量" }) scene.Text(piece, plotLeft + 2, priceBottom + 2);
        cairo_set_source_rgb(cr, 1, 1, 0);
        for (int i = 0; i < AuMinutes; ++i)
            scene.Segment(plotLeft + i * step, volumeBottom, plotLeft + i * step, volumeBottom - 10 - i % 17 * 10);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 1, 1);
        scene.Polyline(plotLeft, step, AuMinutes, [&](int i) { return volumeBottom - 150 - i % 29; });
        scene.Done();
    }
}
BENCHMARK(BM_TrendAuDayCairoReference)->Unit(benchmark::kMicrosecond);

}  // namespace
