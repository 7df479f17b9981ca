// The formula output renderer on a 1920 x 1080 chart: ten kind-0 curves and one kind-7 volume
// line over 2,000 bars, against the same polylines and rectangles drawn with Cairo directly:
// - the plain path against Cairo with antialiasing off (as cairo_reference.h sets it): at
//   most 1.5 times;
// - the anti-aliased path against Cairo with antialiasing on: at most 1.5 times.
// And one kind-17 candle line and one kind-12 bar line over the same 2,000 bars, against the
// same rectangles and lines drawn with Cairo directly: at most 1.5 times.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cairo_reference.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/FormulaGdiCache.h"
#include "charts/layers/FormulaOutputRenderer.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/quote/SeriesRecords.h"
#include "sdk/util/ItemData.h"

namespace {

constexpr int ChartWidth = 1920;
constexpr int ChartHeight = 1080;
constexpr int BarCount = 2000;
constexpr int CurveCount = 10;
// Gap and body make a pitch of 0.96 pixels, so 2,000 bars span exactly 1,920 pixels. As bars are
// less than a pixel apart, some neighbours share a column.
constexpr double BenchGap = 0.36;
constexpr double BenchBody = 0.6;
// The range of 1,000 over 1,080 rows gives 1.08 pixels per unit. The random walks below are
// clamped to stay inside it.
constexpr double BenchMinimum = 0;
constexpr double BenchMaximum = 1000;

// Bars, the axis and eleven lines of random-walk values.
struct BenchScene {
    // Builds all the input once, so the renderer and the Cairo reference draw the same values.
    BenchScene()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        // The fixed seed repeats the same data on each run. The bars draw from the sequence first
        // and the lines after them, so a change to one loop changes the data of the loops that
        // follow.
        std::srand(7);
        const Veko::Utility::VirDate start(2026, 3, 2, 9, 0, 0);
        for (int i = 0; i < BarCount; ++i) {
            Veko::KLineBar bar;
            // Bars are one minute apart, and the axis receives the same times in the same order.
            // That keeps them in step for the time matching switched on in the context below.
            bar.DateTime = start.PlusSeconds(60LL * i);
            bar.Open = 100;
            // Close is 99, 100 or 101 against an open of 100, which gives falling, flat and rising
            // bars.
            bar.Close = 100 + (std::rand() % 3 - 1);
            bars.push_back(bar);
            axis.push_back(bar.DateTime);
        }
        // The bound is inclusive: indices 0 to 9 are the curves and index CurveCount is the volume
        // line, where BenchCairo looks for it.
        for (int k = 0; k <= CurveCount; ++k) {
            auto* line = new _outputdata;
            line->kind = k == CurveCount ? 7 : 0;
            line->count = BarCount;
            line->values = new CalcParam[BarCount];
            // Curves start 80 apart, from 100 to 820, so they spread over the height of the chart.
            double v = k == CurveCount ? 0 : 100 + 80 * k;
            for (int i = 0; i < BarCount; ++i) {
                // A curve moves by -10 to 10 per bar and is held within 1 to 999. A volume is
                // drawn afresh for each bar, from 0 to 399, and doesn't depend on the one before.
                v = k == CurveCount ? std::rand() % 400 : std::fmax(1, std::fmin(999, v + std::rand() % 21 - 10));
                line->values[i] = CalcParam::MakeDouble(v);
            }
            lines.push_back(line);
        }
        context.visibleCount = BarCount;
        context.spanCount = BarCount;
        context.gap = BenchGap;
        context.bodyWidth = BenchBody;
        context.minimum = BenchMinimum;
        context.maximum = BenchMaximum;
        context.matchByTime = 1;
    }
    ~BenchScene()
    {
        for (_outputdata* line : lines) delete line;
    }

    std::vector<Veko::KLineBar> bars;
    std::vector<Veko::Utility::VirDate> axis;
    std::vector<_outputdata*> lines;
    FormulaDrawContext context;
};

// Built at the first call and then shared by the benchmarks. Callers fetch it before their timed
// loop, so building it isn't measured.
BenchScene& Scene()
{
    static BenchScene scene;
    return scene;
}

// A memory DC with a chart-sized bitmap selected into it, filled with black before use. It is
// cleared once per benchmark, so later iterations draw over the earlier picture.
struct BenchSurface {
    BenchSurface()
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, ChartWidth, ChartHeight);
        old = SelectObject(dc, bitmap);
        RECT all { 0, 0, ChartWidth, ChartHeight };
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~BenchSurface()
    {
        // The earlier object goes back first, because GDI doesn't delete a bitmap that is still
        // selected into a DC.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// Switches the shared anti-alias setting for the length of one benchmark. It must return to false
// at the end, since BM_FormulaRenderBars runs with whatever value it finds.
void BenchRender(benchmark::State& state, bool antiAlias)
{
    BenchScene& scene = Scene();
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    ui->settings.antiAlias = antiAlias;
    BenchSurface surface;
    const RECT plot { 0, 0, ChartWidth, ChartHeight };
    const Veko::BaseItemData item;
    for (auto _ : state) {
        for (int k = 0; k <= CurveCount; ++k) {
            // A fresh copy per line starts each call from the same context, so nothing can carry
            // over from one line or iteration to the next.
            FormulaDrawContext context = scene.context;
            // The colour shifts with k, from RGB(40, 200, 255) for the first curve to RGB(240,
            // 200, 55) for the volume line. BenchCairo uses the same formula for its curves.
            FormulaOutputRenderer(surface.dc, static_cast<int>(RGB(40 + 20 * k, 200, 255 - 20 * k)), 1, scene.lines[k],
                                  scene.bars.data(), BarCount, scene.axis, item, context, plot);
        }
        benchmark::DoNotOptimize(GetPixel(surface.dc, 5, 5));
    }
    ui->settings.antiAlias = false;
}

void BM_FormulaRenderPlain(benchmark::State& state) { BenchRender(state, false); }
void BM_FormulaRenderAntiAliased(benchmark::State& state) { BenchRender(state, true); }

// The same points (one per pixel column) and volume rectangles straight through Cairo.
void BenchCairo(benchmark::State& state, bool antiAlias)
{
    BenchScene& scene = Scene();
    CairoTextSurface surface(ChartWidth, ChartHeight);
    cairo_t* cr = surface.cr;
    if (antiAlias) cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    const double pitch = BenchGap + BenchBody;
    const double s = ChartHeight / (BenchMaximum - BenchMinimum);
    for (auto _ : state) {
        for (int k = 0; k < CurveCount; ++k) {
            const _outputdata* line = scene.lines[k];
            cairo_set_source_rgb(cr, (40 + 20 * k) / 255.0, 200 / 255.0, (255 - 20 * k) / 255.0);
            int lastX = -1;
            bool started = false;
            for (int i = 0; i < BarCount; ++i) {
                const int x = static_cast<int>(i * pitch + 3 + BenchBody * 0.5);
                // With a pitch below one pixel, two bars can land in the same column. Bar 7 is at
                // 10.02 and bar 8 at 10.98, both column 10, so bar 8 is skipped.
                if (x == lastX) continue;
                lastX = x;
                // Rows count downwards, so the scaled value is taken from the height: 101 * 1.08 =
                // 109.08 is cut to 109 and gives row 971.
                const int y = ChartHeight - static_cast<int>((line->values[i].AsDouble() - BenchMinimum) * s);
                if (started) {
                    cairo_line_to(cr, x + 0.5, y + 0.5);
                } else {
                    cairo_move_to(cr, x + 0.5, y + 0.5);
                    started = true;
                }
            }
            // One stroke draws the whole curve and clears the path, so the next curve starts
            // empty.
            cairo_stroke(cr);
        }
        const _outputdata* volume = scene.lines[CurveCount];
        const double vs = ChartHeight / BenchMaximum;
        int lastX = -1;
        for (int i = 0; i < BarCount; ++i) {
            // A rectangle starts at the left edge of the body, while a curve point sits at its
            // middle; hence no half body here. Bars 0 and 1 at 3 and 3.96 share column 3.
            const int x = static_cast<int>(i * pitch + 3);
            if (x == lastX) continue;
            lastX = x;
            const int y = ChartHeight - static_cast<int>(volume->values[i].AsDouble() * vs);
            const Veko::KLineBar& bar = scene.bars[i];
            cairo_set_source_rgb(cr, bar.Close < bar.Open ? 0 : 1, bar.Close < bar.Open ? 1 : 0, 0);
            // A volume of 205 scales to 221, so the rectangle runs from row 859 down to the
            // bottom. A volume of 0 has no height and draws nothing. Each bar is filled on its own
            // because the colour may change between bars.
            cairo_rectangle(cr, x, y, 1, ChartHeight - y);
            cairo_fill(cr);
        }
        surface.Done();
    }
}

void BM_CairoPolylines(benchmark::State& state) { BenchCairo(state, false); }
void BM_CairoPolylinesAntiAliased(benchmark::State& state) { BenchCairo(state, true); }

// High, open, low and close of a random walk, as a candle line and a bar line.
struct BenchBarScene {
    // Seeds the generator again, so these values don't depend on whether Scene() was built first.
    BenchBarScene()
    {
        std::srand(11);
        double close = 500;
        for (int i = 0; i < BarCount; ++i) {
            const double open = close;
            // Each bar opens at the previous close. The close stays within 50 to 950 and the high
            // and low reach at most 14 further, so all four values fit the 0 to 1,000 axis.
            close = std::fmax(50, std::fmin(950, open + std::rand() % 41 - 20));
            const double high = std::fmax(open, close) + std::rand() % 15;
            const double low = std::fmin(open, close) - std::rand() % 15;
            values.push_back({ high, open, low, close });
        }
        for (const int kind : { 17, 12 }) {
            auto* line = new _outputdata;
            line->kind = static_cast<std::uint8_t>(kind);
            line->count = BarCount;
            line->values = new CalcParam[BarCount];
            line->furtherLength = 3 * BarCount;
            line->further = new CalcParam[line->furtherLength];
            for (int i = 0; i < BarCount; ++i) {
                line->values[i] = CalcParam::MakeDouble(values[i][0]);
                // The high goes into values; open, low and close follow as three blocks of
                // BarCount in further. For bar 5 they are at 5, 2005 and 4005.
                for (int c = 1; c < 4; ++c) line->further[(c - 1) * BarCount + i] = CalcParam::MakeDouble(values[i][c]);
            }
            lines.push_back(line);
        }
    }
    ~BenchBarScene()
    {
        for (_outputdata* line : lines) delete line;
    }
    std::vector<std::array<double, 4>> values;
    std::vector<_outputdata*> lines;
};

BenchBarScene& BarScene()
{
    static BenchBarScene scene;
    return scene;
}

// The prices come from the bar lines, while the bars, axis and context are those of the curve
// scene. Calling Scene() first also sets the headless variable before the surface is made.
void BM_FormulaRenderBars(benchmark::State& state)
{
    BenchScene& scene = Scene();
    BenchBarScene& bars = BarScene();
    BenchSurface surface;
    const RECT plot { 0, 0, ChartWidth, ChartHeight };
    const Veko::BaseItemData item;
    for (auto _ : state) {
        for (const _outputdata* line : bars.lines) {
            FormulaDrawContext context = scene.context;
            FormulaOutputRenderer(surface.dc, -1, 1, line, scene.bars.data(), BarCount, scene.axis, item, context,
                                  plot);
        }
        benchmark::DoNotOptimize(GetPixel(surface.dc, 5, 5));
    }
}

// One high-to-low stroke per bar (the bodies are narrower than a pixel) for each of the two
// lines, coloured by rise or fall.
void BM_CairoBars(benchmark::State& state)
{
    BenchBarScene& bars = BarScene();
    CairoTextSurface surface(ChartWidth, ChartHeight);
    cairo_t* cr = surface.cr;
    const double pitch = BenchGap + BenchBody;
    const double s = ChartHeight / (BenchMaximum - BenchMinimum);
    const auto row = [s](double v) { return ChartHeight - static_cast<int>((v - BenchMinimum) * s); };
    for (auto _ : state) {
        // Both passes draw the same strokes, one for each of the two lines that
        // BM_FormulaRenderBars renders.
        for (int pass = 0; pass < 2; ++pass) {
            int lastX = -1;
            for (int i = 0; i < BarCount; ++i) {
                const int x = static_cast<int>(i * pitch + 3);
                if (x == lastX) continue;
                lastX = x;
                const std::array<double, 4>& v = bars.values[i];
                const bool falling = v[3] < v[1];
                cairo_set_source_rgb(cr, falling ? 0 : 1, falling ? 1 : 0, 0);
                const int top = row(v[0]);
                // The added 1 includes the row of the low, so a bar whose high and low share a row
                // still shows one pixel. A high of 520 and a low of 490 give rows 519 and 551 and
                // a height of 33.
                cairo_rectangle(cr, x, top, 1, row(v[2]) - top + 1);
                cairo_fill(cr);
            }
        }
        surface.Done();
    }
}

}  // namespace

// Each renderer benchmark is registered next to its Cairo counterpart, so the two times to compare
// stand together in the results.
BENCHMARK(BM_FormulaRenderPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoPolylines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormulaRenderAntiAliased)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoPolylinesAntiAliased)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormulaRenderBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoBars)->Unit(benchmark::kMicrosecond);
