// The K-line graph layers alone over a fake window, 1920 x 1080 at 96 DPI: 2,000 day bars of
// rb2705 from the simulated market in the real series library, the main graph with K and MA
// (four lines), sub-graphs VOL, MACD and KDJ, the formulas computed before.
// - One full paint of the four layers (Paint and PaintTop) against the same rectangles, lines,
//   polylines and texts drawn with Cairo and Pango directly: at most 1.5 times.
// - The incremental paint of the same layers beside it (the newest bars over the cache).
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cairo_reference.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KGraphIndex.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/EnginePeriods.h"
#include "charts/layers/IndexInfo.h"
#include "layers/DataLibStage.h"
#include "market/model.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "testing/FakeKLineWindow.h"

namespace {

using Veko::Utility::Handle;

constexpr int ChartWidth = 1920;
constexpr int ChartHeight = 1080;
constexpr int BarTarget = 2000;
constexpr int AxisWidth = 60;
constexpr int TitleHeight = 20;
// With the gap this makes 0.93 pixels a bar, so 2,000 bars take 1,860 pixels: the chart's 1,920
// less the 60 of the axis.
constexpr double BarWidth = 0.6;
constexpr double BarGap = 0.33;

// The theme, the services of a private container, the library with its calculations and the
// four layers. Made once and kept to the end of the program.
struct KLayersBenchWorld {
    // The steps build on one another: theme and folders, then the container with its services,
    // then the market and its bars, then the library with its results, and last the layers that
    // draw them. Moving a step up would leave it without what it reads.
    KLayersBenchWorld()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        // Fixes the DPI at 96 in both directions, so pixel sizes don't depend on the machine's
        // screen.
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        theme = new chartstest::ChartStage;
        // The same black is the brush of KLayersBenchSurface and the colour Inked() counts as
        // blank, so the three have to change together.
        theme->Color(L"背景色", RGB(0, 0, 0));
        // This colour and the two after it are repeated as fractions of 255 in the Cairo
        // reference, for the frame, the grid dots and the labels.
        theme->Color(L"分隔线颜色", RGB(200, 0, 0));
        theme->Color(L"坐标线颜色", RGB(0, 90, 160));
        theme->Color(L"坐标字色", RGB(250, 250, 250));
        theme->Color(L"K线主图阳线颜色", RGB(230, 40, 40));
        theme->Color(L"K线主图阴线颜色", RGB(40, 230, 40));
        // k = 1 gives RGB(60, 230, 128) and k = 8 gives RGB(200, 90, 128), so the channels stay in
        // range. The Cairo reference steps its polyline colours by the same formula.
        for (int k = 1; k <= 8; ++k) theme->Color(L"K线线条颜色" + std::to_wstring(k), RGB(40 + 20 * k, 250 - 20 * k, 128));
        theme->Font(L"坐标数字字体", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        GetUIPropertyMgr()->settings.timeZone = 8;

        // The process id keeps two runs at the same time out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("kline_layers_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "bin");
        std::filesystem::create_directories(folder / "User");
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((folder / "bin").string()));
        scope = new componenttest::ContainerGlobalScope(container.get());
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(theme->stage.theme.get()));
        const std::string index = std::string(VEKO_SOURCE_DIR) + "/outside/qrcalc/index";
        // The path made by folder / "User" is a temporary that lives to the end of this statement,
        // so its c_str() is valid during the call only.
        CalcInterface::Init(DefaultMaxDataRecords, index.c_str(), (folder / "User").c_str(), 0, 4);

        base->AddMarket(2000);
        if (auto market = base->GetMarketData(2000)) {
            market->TimeZone = 8;
            market->Code = L"SHFE";
            base->SetMarketData(*market);
        }
        // Market, group and item are tied together by number: the group is filed as 1 under market
        // 2000, and the item names both. The key below repeats the market number and the code, so
        // a change to either must be made in all these places.
        Veko::MarketGroup group;
        group.Flag = 100;
        group.Name = L"组";
        base->AssignGroup(2000, 1, group);
        Veko::BaseItemData item;
        item.MarketID = 2000;
        item.VKCode = L"rb2705";
        item.Name = L"螺纹钢2705";
        item.GroupID = 1;
        item.PriceRate = 1;
        base->AddItem(item);

        key = layerstest::Key(2000, L"rb2705", L"KLine_Day");
        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        std::vector<Veko::KLineBar> bars;
        // Days are whole numbers of the form yyyymmdd, which compare in date order. The second
        // condition ends the walk at 2030 even when fewer than 2,000 bars were found.
        for (int day = sim::market::MarketModel::kFirstDay; static_cast<int>(bars.size()) < BarTarget && day < 20300101;
             day = model.GetCalendar().NextTradingDay(day)) {
            const auto bar = model.DayBar("rb2705", day);
            // A trading day without a bar is passed over; the loop's own step still moves on to
            // the next day.
            if (!bar) continue;
            Veko::KLineBar k;
            // 20260105 splits into 2026, 1 and 5.
            k.DateTime = Veko::Utility::VirDate(day / 10000, day / 100 % 100, day % 100, 0, 0, 0);
            k.Open = bar->open;
            k.High = bar->high;
            k.Low = bar->low;
            k.Close = bar->close;
            k.Volume = static_cast<double>(bar->volume);
            k.Amount = bar->turnover;
            k.Clear = bar->clear;
            bars.push_back(k);
        }
        // The count really reached, which may be below BarTarget; the views and paints use this
        // one.
        barCount = static_cast<int>(bars.size());
        watch = new datalibtest::SeriesWatch(key);
        // The merge takes the bars as encoded bytes and wants both the length in bytes and the
        // number of records.
        const Veko::Bytes bytes = Veko::EncodeRecords(bars);
        base->MergeSeriesData(key, bytes.data(), static_cast<std::int32_t>(bytes.size()),
                              static_cast<std::int32_t>(bars.size()), 0);
        // Asked after the merge and before the library loads the series, so that the request meets
        // the merged bars.
        if (const auto agent = Veko::DataAgentMgr::Instance()->GetAgent(key)) agent->OnRequestData(key);
        lib.LoadKLineSeries(key, 0);
        lib.CollectSeriesTimes(Veko::STKPTR(-1, L""));

        const std::vector<std::vector<std::wstring>> panes { { L"K", L"MA" }, { L"VOL" }, { L"MACD" }, { L"KDJ" } };
        // A flat list in pane order: K, MA, VOL, MACD, KDJ. The panes are filled from it again
        // further down by counting, so the order must stay.
        SubStockItemSet all;
        for (std::size_t p = 0; p < panes.size(); ++p)
            for (std::size_t j = 0; j < panes[p].size(); ++j) {
                SubStockItem entry;
                entry.key = key;
                entry.name = panes[p][j];
                // Kind 0 goes to K alone, the first entry of the first pane; MA and the sub-graphs
                // get 1.
                entry.kind = p == 0 && j == 0 ? 0 : 1;
                all.push_back(entry);
            }
        lib.SetItems(all);
        // Computing the formulas here keeps their cost out of the timed paints.
        lib.RecalcAll();
        window.dataLib = &lib;
        window.dataKey = key;
        window.cwid = L"KLineChart";
        // Runs on across the panes in the order the list was filled: pane 0 takes entries 0 and 1,
        // and panes 1 to 3 take entries 2, 3 and 4. The loop above leaves resultName unset and it
        // is read here, so the copying waits until the library has had the list.
        std::size_t at = 0;
        for (std::size_t p = 0; p < panes.size(); ++p) {
            window.paneRequests.emplace_back();
            for (std::size_t j = 0; j < panes[p].size(); ++j) window.paneRequests[p].push_back(all[at++]);
            window.paneMainNames.push_back(window.paneRequests[p].front().resultName);
        }
        // Each entry is the top of one pane and the bottom of the one before, which gives heights
        // of 540, 180, 180 and 180.
        const int tops[] { 0, 540, 720, 900, 1080 };
        for (int i = 0; i < 4; ++i) {
            // The index pairs the layer with paneRequests[i]. The layer is given the address of a
            // member of this world, which therefore must not move or go away while layers exist.
            auto* layer = new CKGraphIndex(&window, i);
            layer->Initialize();
            layer->SetTitleHeight(TitleHeight, false);
            layer->SetAxes(true, false, AxisWidth, 0);
            layer->SetPos({ 0, tops[i], ChartWidth, tops[i + 1] });
            layers.push_back(layer);
        }
        View(0, barCount);
    }
    // Gives the four layers one range and one bar pitch, so a bar stands at the same x in each
    // pane. The range outlasts the benchmark that set it, so each benchmark sets its own before
    // painting.
    void View(int first, int shown)
    {
        for (CKGraphIndex* layer : layers) layer->SetBarRange(first, shown, shown, BarWidth, BarGap);
    }

    chartstest::ChartStage* theme { nullptr };
    std::filesystem::path folder;
    // Declared ahead of the registry, whose initializer takes *container.
    Handle<layerstest::TreeContainer> container { new layerstest::TreeContainer() };
    componenttest::ContainerGlobalScope* scope { nullptr };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<layerstest::ShiftingTime> time { new layerstest::ShiftingTime };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    datalibtest::SeriesWatch* watch { nullptr };
    Veko::DataKey key;
    int barCount { 0 };
    // The window holds a pointer to this library, set in the constructor.
    CDataLib lib;
    chartstest::FakeKLineWindow window;
    std::vector<CKGraphIndex*> layers;
};

KLayersBenchWorld& World()
{
    // Built on the first call, which the benchmarks make before their timed loops. The pointer is
    // never deleted, so no destructor of this world runs at exit, when other static objects may
    // already be gone.
    static KLayersBenchWorld* world = new KLayersBenchWorld;
    return *world;
}

struct KLayersBenchSurface {
    KLayersBenchSurface()
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, ChartWidth, ChartHeight);
        // The bitmap that was selected before is kept, because the destructor must put it back.
        old = SelectObject(dc, bitmap);
        brush = CreateSolidBrush(RGB(0, 0, 0));
    }
    // A bitmap can't be deleted properly while a DC holds it, so the old one is selected back
    // first. The brush was only passed to FillRect and never selected, so it can go at any time.
    ~KLayersBenchSurface()
    {
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Clear()
    {
        // Right and bottom are exclusive, so this covers columns 0 to 1919 and rows 0 to 1079.
        const RECT all { 0, 0, ChartWidth, ChartHeight };
        FillRect(dc, &all, brush);
    }
    // Drawn pixels, every fourth column and row: shows that the paint drew the chart.
    int Inked() const
    {
        // At most 480 x 270 = 129,600 samples. Reading them one by one is slow, so the benchmarks
        // call this after their timed loops.
        int n = 0;
        for (int y = 0; y < ChartHeight; y += 4)
            for (int x = 0; x < ChartWidth; x += 4) n += GetPixel(dc, x, y) != RGB(0, 0, 0);
        return n;
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    HBRUSH brush;
};

void BM_KLineLayersFullPaint(benchmark::State& state)
{
    KLayersBenchWorld& world = World();
    // Sets the full range itself, so the result doesn't depend on which benchmark ran before.
    world.View(0, world.barCount);
    KLayersBenchSurface surface;
    for (auto _ : state) {
        // Clearing is part of the measured time; the Cairo reference likewise paints its whole
        // surface black in each iteration.
        surface.Clear();
        for (CKGraphIndex* layer : world.layers) {
            layer->Paint(surface.dc, { 0, world.barCount }, false);
            layer->PaintTop(surface.dc, 0, 0, RECT {});
        }
        // Reading a pixel back makes the drawing finish within the iteration and gives the
        // compiler a result it can't drop.
        benchmark::DoNotOptimize(GetPixel(surface.dc, 5, 5));
    }
    state.counters["bars"] = world.barCount;
    state.counters["inked"] = surface.Inked();
}
BENCHMARK(BM_KLineLayersFullPaint)->Unit(benchmark::kMillisecond);

void BM_KLineLayersIncrementalPaint(benchmark::State& state)
{
    KLayersBenchWorld& world = World();
    // Starts at the second bar: of 2,000 bars, 1,999 are shown from index 1, so the newest one is
    // still in view.
    world.View(1, world.barCount - 1);
    KLayersBenchSurface surface;
    // The first incremental paint makes the caches.
    for (CKGraphIndex* layer : world.layers) layer->Paint(surface.dc, { 1, world.barCount - 1 }, true);
    for (auto _ : state) {
        // Nothing of the last iteration is left on the surface, so the older bars have to come
        // from the layers' caches each time.
        surface.Clear();
        for (CKGraphIndex* layer : world.layers) {
            layer->Paint(surface.dc, { 1, world.barCount - 1 }, true);
            layer->PaintTop(surface.dc, 0, 0, RECT {});
        }
        benchmark::DoNotOptimize(GetPixel(surface.dc, 5, 5));
    }
    state.counters["inked"] = surface.Inked();
    // Puts the full range back, as the world is shared with the other benchmarks.
    world.View(0, world.barCount);
}
BENCHMARK(BM_KLineLayersIncrementalPaint)->Unit(benchmark::kMillisecond);

// The same picture straight through Cairo and Pango: per layer the frame, the grid dots and
// labels of its scale, and each output line as candles, sticks or a polyline of its values.
void BM_KLineLayersCairoReference(benchmark::State& state)
{
    KLayersBenchWorld& world = World();
    world.View(0, world.barCount);
    // The scales and lines as the layers computed them.
    struct Line {
        int kind;
        // One entry per bar in each column used. Kind 17 fills all four, as high, open, low and
        // close; the other kinds fill only the first.
        std::vector<double> values[4];
    };
    struct Pane {
        RECT area;
        double minimum, maximum;
        std::vector<ScaleLabel> ticks;
        std::vector<std::wstring> texts;
        std::vector<Line> lines;
    };
    std::vector<Pane> panes;
    for (CKGraphIndex* layer : world.layers) {
        // The three empty braces are the ticks, texts and lines, filled below. Everything is
        // copied out of the layers ahead of the loop, so the timed part is drawing alone.
        Pane pane { layer->m_dataArea, layer->m_minimum, layer->m_maximum, {}, {}, {} };
        KLineScale scale;
        layer->BuildScale(scale);
        // Ticks and texts are filled from the same scale in the same order, so one index serves
        // both when the labels are drawn.
        pane.ticks = scale.ticks;
        for (const ScaleLabel& tick : scale.ticks)
            pane.texts.push_back(KLineScaleLabelText(scale, scale.axisKind, tick.value, layer->m_layer));
        for (const SubStockItem& entry : world.window.paneRequests[static_cast<std::size_t>(layer->m_layer)]) {
            const int count = QueryIndexInfo(entry.resultName)->info.lineCount;
            for (int i = 0; i < count; ++i) {
                // Reset for each line, so that a line without an output is skipped and the one
                // before isn't taken twice.
                _outputdata* output = nullptr;
                world.lib.GetOutput(entry, &output, i, nullptr);
                if (!output) continue;
                Line line;
                line.kind = output->kind;
                const int columns = output->kind == 17 ? 4 : 1;
                for (int c = 0; c < columns; ++c)
                    for (std::uint32_t r = 0; r < output->count; ++r) {
                        const CalcParam* v = GetOutputValue(output, c, static_cast<int>(r));
                        // A missing or non-numeric value is stored as NAN instead of being left
                        // out, so the position in the vector stays the bar's index and x stays
                        // right.
                        line.values[c].push_back(v && CalcParamIsNumber(*v) ? CalcParamToDouble(*v) : NAN);
                    }
                pane.lines.push_back(std::move(line));
            }
        }
        panes.push_back(std::move(pane));
    }
    CairoTextSurface surface(ChartWidth, ChartHeight);
    cairo_t* cr = surface.cr;
    const double pitch = BarWidth + BarGap;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (std::size_t p = 0; p < panes.size(); ++p) {
            const Pane& pane = panes[p];
            const RECT& a = pane.area;
            const double h = a.bottom - a.top;
            const double span = pane.maximum - pane.minimum;
            // Screen y grows downwards, so the minimum lies on the bottom edge and the maximum on
            // the top one. With a range of 3000 to 3500 over 500 pixels, 3250 comes 250 pixels
            // above the bottom. The maximum must differ from the minimum, as their difference is
            // the divisor.
            const auto yOf = [&](double v) { return a.bottom - static_cast<int>((v - pane.minimum) / span * h); };
            cairo_set_source_rgb(cr, 200 / 255.0, 0, 0);
            // The half pixel puts the line on the centres of the pixels, where a stroke one pixel
            // wide fills a single column instead of half covering two. It starts above the data
            // area to run past the title as well.
            cairo_move_to(cr, a.left + 0.5, a.top - TitleHeight);
            cairo_line_to(cr, a.left + 0.5, a.bottom);
            cairo_move_to(cr, 0, a.bottom + 0.5);
            cairo_line_to(cr, ChartWidth, a.bottom + 0.5);
            cairo_stroke(cr);
            for (std::size_t t = 0; t < pane.ticks.size(); ++t) {
                // The fraction is measured from the bottom: 0 is the lower edge and 1 the upper.
                const int y = a.bottom - static_cast<int>(pane.ticks[t].fraction * h);
                cairo_set_source_rgb(cr, 0, 90 / 255.0, 160 / 255.0);
                // The dots of one grid line, four pixels apart, are collected in one path and
                // filled by a single call.
                for (int x = a.left; x < a.right; x += 4) cairo_rectangle(cr, x, y, 1, 1);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, 250 / 255.0, 250 / 255.0, 250 / 255.0);
                // Each wide character becomes one char, which keeps the text intact as long as the
                // labels are ASCII, such as digits and a point.
                const std::string text(pane.texts[t].begin(), pane.texts[t].end());
                pango_layout_set_text(surface.layout, text.c_str(), -1);
                // The position is the upper left corner of the text, so going up 7 pixels brings
                // its middle near the tick.
                cairo_move_to(cr, 4, y - 7);
                pango_cairo_show_layout(cr, surface.layout);
            }
            // Counts only the outputs drawn as polylines and starts again in each pane, so the
            // first of them takes the colour of k = 1.
            int colour = 0;
            for (const Line& line : pane.lines) {
                const int n = static_cast<int>(line.values[0].size());
                if (line.kind == 17) {
                    for (int i = 0; i < n; ++i) {
                        const double high = line.values[0][i], open = line.values[1][i], low = line.values[2][i],
                                     close = line.values[3][i];
                        // Cutting to whole pixels can put neighbours in one column: bars 0 and 1
                        // (3 and 3.93) both land at 3, bar 2 (4.86) at 4.
                        const int x = a.left + static_cast<int>(i * pitch + 3);
                        // A close equal to the open counts as rising and is drawn red.
                        cairo_set_source_rgb(cr, close >= open ? 0.9 : 0.15, close >= open ? 0.15 : 0.9, 0.15);
                        cairo_move_to(cr, x + 0.5, yOf(high));
                        cairo_line_to(cr, x + 0.5, yOf(low));
                        cairo_stroke(cr);
                        // The higher price has the smaller y, so it gives the top of the body. The
                        // height is at least 1, so a bar that opens and closes at one price still
                        // shows.
                        const int top = yOf(std::max(open, close));
                        cairo_rectangle(cr, x, top, 1, std::max(1, yOf(std::min(open, close)) - top));
                        cairo_fill(cr);
                    }
                } else if (line.kind == 3 || line.kind == 6 || line.kind == 7) {
                    // The sticks stand on the zero line, or on the pane's lower edge when the
                    // whole scale lies above zero. With a scale of -20 to 60 over 160 pixels, zero
                    // is 40 pixels above the bottom.
                    const int zero = yOf(std::max(pane.minimum, 0.0));
                    cairo_set_source_rgb(cr, 0.9, 0.15, 0.15);
                    for (int i = 0; i < n; ++i) {
                        if (std::isnan(line.values[0][i])) continue;
                        const int x = a.left + static_cast<int>(i * pitch + 3);
                        const int y = yOf(line.values[0][i]);
                        // The smaller y is the top whichever side of zero the value is on, so the
                        // height never turns negative. The extra pixel takes in the zero row, and
                        // a value of 0 still leaves a mark.
                        cairo_rectangle(cr, x, std::min(y, zero), 1, std::abs(zero - y) + 1);
                    }
                    // The sticks share one colour, so one fill serves them all; the candles change
                    // colour from bar to bar and are filled singly.
                    cairo_fill(cr);
                } else {
                    ++colour;
                    cairo_set_source_rgb(cr, (40 + 20 * colour) / 255.0, (250 - 20 * colour) / 255.0, 0.5);
                    // Stays false through leading NANs, such as an average has before it has
                    // enough bars, so the path begins at the first real value. A gap further on is
                    // bridged by a straight line.
                    bool started = false;
                    for (int i = 0; i < n; ++i) {
                        if (std::isnan(line.values[0][i])) continue;
                        const double x = a.left + static_cast<int>(i * pitch + 3) + 0.5;
                        const double y = yOf(line.values[0][i]) + 0.5;
                        if (started) cairo_line_to(cr, x, y);
                        else cairo_move_to(cr, x, y);
                        started = true;
                    }
                    cairo_stroke(cr);
                }
            }
        }
        surface.Done();
    }
}
BENCHMARK(BM_KLineLayersCairoReference)->Unit(benchmark::kMillisecond);

}  // namespace
