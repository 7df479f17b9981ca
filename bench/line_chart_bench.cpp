// The line chart with 10 series of 2,000 points in an 800 x 400 window: rebuilding with
// Updata, a full paint against the same polylines, frame and labels drawn with Cairo directly,
// and one move of the tracking cross. Then one scroll tick of the message label and of the
// credits at 400 x 300. Windows live on the headless screen.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "controls/EChart.h"
#include "controls/ImageStatic.h"
#include "controls/OemStatic.h"
#include "platform/headless.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 400;
constexpr int kSeries = 10;
constexpr int kPoints = 2000;

class Host : public CWnd {
public:
    Host(int width, int height)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), HMENU());
    }
};

class Chart : public EChart2 {
public:
    using EChart2::_DrawIt;
    using EChart2::_DrawTrackingcross;
    using EChart2::m_crossOn;
    using EChart2::m_plot;
    using EChart2::m_xPos;
};

std::vector<std::vector<Input_ChartData>> SeriesData()
{
    std::vector<std::vector<Input_ChartData>> all(kSeries);
    for (int s = 0; s < kSeries; ++s)
        for (int i = 0; i < kPoints; ++i)
            all[static_cast<std::size_t>(s)].push_back(
                Input_ChartData { 100.0f + static_cast<float>(i) * 0.05f, 50 + 40 * std::sin(i * 0.01 + s) + s * 3 });
    return all;
}

struct ChartSetup {
    ChartSetup() : host(kWidth, kHeight)
    {
        chart.Create(&host, 1);
        chart.MoveWindow(0, 0, kWidth, kHeight);
        chart.SetDrawDataPoint(false);
        const auto data = SeriesData();
        for (int s = 0; s < kSeries; ++s)
            chart.AddLine(data[static_cast<std::size_t>(s)].data(), kPoints, L"series", static_cast<COLORREF>(-1), 1,
                          s % 2);
        chart.Updata();
        platform::headless::PumpUntilIdle();
    }
    Host host;
    Chart chart;
};

void BM_ChartUpdata(benchmark::State& state)
{
    ChartSetup setup;
    for (auto _ : state) {
        setup.chart.Updata();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartUpdata)->Unit(benchmark::kMillisecond);

void BM_ChartFullPaint(benchmark::State& state)
{
    ChartSetup setup;
    HDC dc = GetDC(setup.chart.m_hWnd);
    for (auto _ : state) setup.chart._DrawIt(dc);
    ReleaseDC(setup.chart.m_hWnd, dc);
}
BENCHMARK(BM_ChartFullPaint)->Unit(benchmark::kMillisecond);

// What the paint amounts to, drawn with Cairo: the polylines at the chart's own pixels, the
// open frame, about 6 ticks with labels per axis and 10 X labels.
void BM_CairoSamePicture(benchmark::State& state)
{
    ChartSetup setup;
    Chart& chart = setup.chart;
    std::vector<std::vector<std::pair<double, double>>> lines(kSeries);
    const auto data = SeriesData();
    for (int s = 0; s < kSeries; ++s)
        for (int i = 0; i < kPoints; ++i) {
            const double y = chart.m_plot.bottom - (data[s][i].y - 0) / 100.0 * (chart.m_plot.bottom - chart.m_plot.top);
            lines[s].emplace_back(chart.m_xPos[static_cast<std::size_t>(i)] + 0.5, std::floor(y) + 0.5);
        }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_width(cr, 1);
    cairo_select_font_face(cr, "Noto Serif CJK SC", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    const RECT plot = chart.m_plot;
    char label[32];
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 244 / 255.0, 244 / 255.0, 244 / 255.0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 23 / 255.0, 23 / 255.0, 23 / 255.0);
        cairo_move_to(cr, plot.left + 0.5, plot.top);
        cairo_line_to(cr, plot.left + 0.5, plot.bottom + 0.5);
        cairo_line_to(cr, plot.right + 0.5, plot.bottom + 0.5);
        cairo_line_to(cr, plot.right + 0.5, plot.top);
        cairo_stroke(cr);
        for (int side = 0; side < 2; ++side)
            for (int t = 1; t < 6; ++t) {
                const double y = plot.bottom - t * (plot.bottom - plot.top) / 6.0;
                std::snprintf(label, sizeof label, "%.2f", t * 20.0);
                cairo_move_to(cr, side ? plot.right + 7 : plot.left - 40, y + 4);
                cairo_show_text(cr, label);
            }
        for (int i = 0; i < 10; ++i) {
            std::snprintf(label, sizeof label, "%.02f", 100.0 + i * 10);
            cairo_move_to(cr, plot.left + i * 60, plot.bottom + 16);
            cairo_show_text(cr, label);
        }
        for (int s = 0; s < kSeries; ++s) {
            cairo_set_source_rgb(cr, (s % 3) / 2.0, ((s + 1) % 3) / 2.0, ((s + 2) % 3) / 2.0);
            cairo_move_to(cr, lines[s][0].first, lines[s][0].second);
            for (const auto& [x, y] : lines[s]) cairo_line_to(cr, x, y);
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoSamePicture)->Unit(benchmark::kMillisecond);

void BM_ChartCrossMove(benchmark::State& state)
{
    ChartSetup setup;
    Chart& chart = setup.chart;
    HDC dc = GetDC(chart.m_hWnd);
    chart._DrawIt(dc);
    chart.m_crossOn = true;
    int i = 0;
    for (auto _ : state) {
        const POINT p { chart.m_plot.left + 50 + (i % 400), chart.m_plot.top + 40 + (i % 200) };
        chart._DrawTrackingcross(dc, p, true);
        ++i;
    }
    ReleaseDC(chart.m_hWnd, dc);
}
BENCHMARK(BM_ChartCrossMove)->Unit(benchmark::kMicrosecond);

Json::Value Message()
{
    Json::Value message(Json::arrayValue);
    for (const wchar_t* text : { L"上证指数", L"3050.12", L"+1.25%" }) {
        Json::Value run(Json::objectValue);
        run[L"Content"] = text;
        run[L"Color"] = static_cast<int>(RGB(200, 40, 40));
        run[L"Shift"] = 6;
        message.append(run);
    }
    return message;
}

class Label : public CImageStatic {
public:
    using CImageStatic::m_scrollX;
};

// One scroll-in step and the paint it asks for; the message keeps coming in from the right.
void BM_LabelTick(benchmark::State& state)
{
    Host host(400, 300);
    Label label;
    label.SetScrollDirection(SCROLL_LEFT);
    label.PushMessage(Message());
    label.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1);
    for (auto _ : state) {
        if (label.m_scrollX <= 1) label.m_scrollX = 400;
        label.SendMessage(WM_TIMER, CImageStatic::TimerScrollIn);
        label.UpdateWindow();
    }
}
BENCHMARK(BM_LabelTick)->Unit(benchmark::kMicrosecond);

void BM_CreditsTick(benchmark::State& state)
{
    Host host(400, 300);
    CVkOemStatic credits;
    credits.SetGradient(3);
    credits.SetCredits(L"Veko Terminal\t|Market data\n|quotes and charts|trading panel|行情 交易|", L'|');
    credits.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1);
    credits.StartScrolling();
    for (auto _ : state) credits.SendMessage(WM_TIMER, CVkOemStatic::ScrollTimer);
}
BENCHMARK(BM_CreditsTick)->Unit(benchmark::kMicrosecond);

}  // namespace
