// The whole K-line chart, 1920 x 1080 headless at 96 DPI, with its real graph layers: 2,000 day
// bars of rb2705 from the simulated market in the chart's own series library, the main graph
// with K and MA (four lines), sub-graphs VOL, MACD and KDJ, the formulas computed before.
// - Render with all bars shown and with 17-px bars, against the same frame drawn with Cairo and
//   Pango directly from the chart's geometry: at most 1.5 times, median at most 16 ms.
// - MoveBars (+1 / -1) and ZoomStep (in / out), each with Render.
// - A crosshair move (PaintNow): at most 4 ms, no allocation.
// - A last-bar update: the series merged again, then the chart's reload of its key.
// - The subscriber's series callback up to its post: at most 5 us (the container's string
//   table here is the fake container's).
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cairo_reference.h"
#include "counting_new.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KGraphIndex.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/kline/KLineQuoteSubscriber.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/EnginePeriods.h"
#include "charts/layers/IndexInfo.h"
#include "layers/DataLibStage.h"
#include "market/model.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "testing/HostWindow.h"

namespace {

using Veko::Utility::Handle;

// The host bitmap, the chart's position and the Cairo surface all take their size from these two
// values, so the chart and its reference paint equally many pixels.
constexpr int PaintWidth = 1920;
constexpr int PaintHeight = 1080;
// An upper bound, not a promise: the fill loop also stops at its last day, so later code takes the
// count from bars.size().
constexpr int PaintBarTarget = 2000;

// A chart that keeps its settings as the benchmark sets them and saves nothing.
class PaintBenchChart : public CKLineWindowSingleGraph {
public:
    using CKLineWindowSingleGraph::CKLineWindowSingleGraph;
    // With RequestHistory empty as well, no scroll or zoom inside a timed loop can save settings
    // or ask for older bars through these two calls.
    int SaveParam(WPARAM, LPARAM) override { return 1; }
    void RequestHistory() override {}
};

// Takes the posted texts as a chart would and does nothing else.
class PaintBenchTarget : public CBaseUI {
public:
    PaintBenchTarget() : CBaseUI(nullptr, nullptr) {}
    int PostMsg(UINT, WPARAM, LPARAM) override
    {
        // The total becomes the "posts" counter, which shows that the callback really got as far
        // as its post and did not return early.
        ++posts;
        return 1;
    }
    long posts { 0 };
};

// One world serves all the benchmarks of this file, and each leaves its view behind. That is why
// each one that renders calls AllBars or WideBars before its loop, and puts back what else it
// changed, such as the crosshair or the last close.
struct KLinePaintWorld {
    KLinePaintWorld()
    {
        // Set before the first window and screen calls below; the last argument replaces a value
        // already in the environment.
        setenv("VEKO_HEADLESS", "1", 1);
        // Fixes the scale at 96 DPI, so that layout and font sizes, and with them the times, do
        // not depend on the machine's screen.
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        theme = new chartstest::ChartStage;
        // PaintInked counts the pixels that differ from this black, so another background here
        // would make every empty pixel count as drawn.
        theme->Color(L"背景色", RGB(0, 0, 0));
        // PaintCairoReference repeats this colour and the next two as literals for its frames,
        // grid dots and labels; change them in both places.
        theme->Color(L"分隔线颜色", RGB(200, 0, 0));
        theme->Color(L"坐标线颜色", RGB(0, 90, 160));
        theme->Color(L"坐标字色", RGB(250, 250, 250));
        theme->Color(L"K线主图阳线颜色", RGB(230, 40, 40));
        theme->Color(L"K线主图阴线颜色", RGB(40, 230, 40));
        // Runs from RGB(60, 230, 128) for k = 1 to RGB(200, 90, 128) for k = 8. The reference
        // computes its polyline colours with the same steps.
        for (int k = 1; k <= 8; ++k) theme->Color(L"K线线条颜色" + std::to_wstring(k), RGB(40 + 20 * k, 250 - 20 * k, 128));
        theme->Font(L"坐标数字字体", L"DejaVu Sans", 12);
        theme->Font(L"主副图标题字体", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        QuoteSettings& settings = GetUIPropertyMgr()->settings;
        settings.timeZone = 8;
        settings.autoHideSubGraphs = false;
        settings.priceAxisRight = false;
        settings.showLeftAxis = true;
        settings.showRightAxis = false;

        // The process id in the name keeps two runs at the same time out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("kline_paint_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "bin");
        std::filesystem::create_directories(folder / "User");
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((folder / "bin").string()));
        // On the heap, so that the scope does not end with this constructor: the benchmarks run
        // long after it returns.
        scope = new componenttest::ContainerGlobalScope(container.get());
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(theme->stage.theme.get()));
        const std::string index = std::string(VEKO_SOURCE_DIR) + "/outside/qrcalc/index";
        // The formulas are read from the source tree, while the user folder is the temporary one,
        // so a run does not touch a real user's files.
        CalcInterface::Init(DefaultMaxDataRecords, index.c_str(), (folder / "User").c_str(), 0, 4);

        base->AddMarket(2000);
        // The record is changed through market and then handed back with SetMarketData. The time
        // zone is the same 8 as in the settings above.
        if (auto market = base->GetMarketData(2000)) {
            market->TimeZone = 8;
            market->Code = L"SHFE";
            base->SetMarketData(*market);
        }
        Veko::MarketGroup group;
        group.Flag = 100;
        group.Name = L"组";
        base->AssignGroup(2000, 1, group);
        Veko::BaseItemData item;
        item.MarketID = 2000;
        item.VKCode = L"rb2705";
        item.Name = L"螺纹钢2705";
        // The same 1 under which the group was assigned to market 2000 above; market and code must
        // likewise match the key made below.
        item.GroupID = 1;
        item.PriceRate = 1;
        base->AddItem(item);

        key = layerstest::Key(2000, L"rb2705", L"KLine_Day");
        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        // Days are whole numbers written year, month, day: 20270315 gives 2027, then 3, then 15 by
        // the divisions below. A day without a bar is skipped and does not count towards the
        // target.
        for (int day = sim::market::MarketModel::kFirstDay; static_cast<int>(bars.size()) < PaintBarTarget && day < 20300101;
             day = model.GetCalendar().NextTradingDay(day)) {
            const auto bar = model.DayBar("rb2705", day);
            if (!bar) continue;
            Veko::KLineBar k;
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
        watch = new datalibtest::SeriesWatch(key);
        Merge();
        // Asked only after Merge, when the bars are already in base; without an agent for the key
        // the step is left out.
        if (const auto agent = Veko::DataAgentMgr::Instance()->GetAgent(key)) agent->OnRequestData(key);

        // The host's picture as large as the chart.
        HDC screen = GetDC(HWND());
        // The bitmap is made compatible with the screen and not with the new memory DC, because a
        // fresh memory DC holds a one-pixel monochrome bitmap and would pass that format on.
        host.record.dc = CreateCompatibleDC(screen);
        SelectObject(host.record.dc, CreateCompatibleBitmap(screen, PaintWidth, PaintHeight));
        ReleaseDC(HWND(), screen);
        chart = new PaintBenchChart(&host.record);
        // Must name the same period as the key, whose last part is also KLine_Day.
        chart->m_cycle = L"KLine_Day";
        chart->m_dataKey = key;
        chart->m_mainIndexes = { L"K", L"MA" };
        chart->m_subIndexes = { L"VOL", L"MACD", L"KDJ" };
        chart->ApplyDefaults();
        // One main graph plus the three sub-graphs listed above. The index lists and this count
        // are set before CreateGraphs builds the layers.
        chart->m_viewCount = 4;
        chart->CreateGraphs();
        chart->m_itemData = base->GetItemData(key.Stock);
        // The series is loaded first, then the index requests and the times are brought up to
        // date, and RecalcAll comes last. The results thus exist before the first Render, and the
        // render loops do not pay for them.
        chart->GetDataLib()->LoadKLineSeries(key, 0);
        chart->UpdateIndexRequests();
        chart->GetDataLib()->CollectSeriesTimes(Veko::STKPTR(-1, L""));
        chart->GetDataLib()->RecalcAll();
        // The size comes before AllBars, which divides the width of the bar area by the number of
        // bars.
        chart->SetPos(0, 0, PaintWidth, PaintHeight);
        AllBars();
    }
    void Merge()
    {
        // Encodes the whole vector each time, even when one bar has changed, so the cost of an
        // update grows with the series. The call takes both the byte length and the record count,
        // and both must come from the same vector.
        const Veko::Bytes bytes = Veko::EncodeRecords(bars);
        base->MergeSeriesData(key, bytes.data(), static_cast<std::int32_t>(bytes.size()),
                              static_cast<std::int32_t>(bars.size()), 0);
    }
    // Every bar on the screen.
    void AllBars()
    {
        // Cleared before the width is read, so that no right margin is left out of the space for
        // bars.
        chart->m_view.m_rightMarginRatio = 0;
        // One slot more than there are bars leaves a spare pitch at the end. With an area of 1800
        // px and 2000 bars the pitch is 1800 / 2001, about 0.90 px, split into a bar of 0.58 and a
        // gap of 0.31.
        const double pitch = double(chart->m_view.GetBarAreaWidth()) / (static_cast<int>(bars.size()) + 1);
        chart->m_view.m_barWidth = pitch * 0.65;
        chart->m_view.m_barGap = pitch * 0.35;
        // Drops the scroll position that an earlier benchmark left, so that UpdateBarRange works
        // out the range afresh. The Render that follows is outside any timed loop and takes the
        // first-frame costs.
        chart->m_view.m_viewMoved = false;
        chart->m_view.m_firstBar = -1;
        chart->OnSize(0, PaintWidth, PaintHeight);
        chart->UpdateBarRange();
        chart->Render(0);
    }
    void WideBars()
    {
        chart->m_view.m_rightMarginRatio = GetUIPropertyMgr()->settings.rightMargin;
        chart->m_view.m_barWidth = 17;
        // Gives a pitch of 17 + 4.25 = 21.25 px, so 1800 px of bar area would hold 84 whole
        // pitches.
        chart->m_view.m_barGap = 17 * 0.25;
        chart->m_view.m_viewMoved = false;
        chart->m_view.m_firstBar = -1;
        chart->OnSize(0, PaintWidth, PaintHeight);
        chart->UpdateBarRange();
        chart->Render(0);
    }

    chartstest::ChartStage* theme { nullptr };
    std::filesystem::path folder;
    // Must stay declared before registry, whose initialiser uses *container: members are
    // initialised in the order of declaration.
    Handle<layerstest::TreeContainer> container { new layerstest::TreeContainer() };
    componenttest::ContainerGlobalScope* scope { nullptr };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<layerstest::ShiftingTime> time { new layerstest::ShiftingTime };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    datalibtest::SeriesWatch* watch { nullptr };
    Veko::DataKey key;
    // Kept after the set-up because Merge encodes from it and the last-bar benchmark edits its
    // final element in place.
    std::vector<Veko::KLineBar> bars;
    chartstest::HostWindow host { 0, 0 };
    PaintBenchChart* chart { nullptr };
};

KLinePaintWorld& PaintWorld()
{
    // Built on the first call, which each benchmark makes ahead of its loop, so the set-up is not
    // timed. It is never deleted, and so no destructor of it runs during program exit.
    static KLinePaintWorld* world = new KLinePaintWorld;
    return *world;
}

// Drawn pixels of the chart's picture on the host, every fourth column and row.
int PaintInked(HDC dc)
{
    int n = 0;
    // Looks at 270 rows of 480 points, so the count can reach 129,600 at most. A full scan would
    // read sixteen times as many pixels.
    for (int y = 0; y < PaintHeight; y += 4)
        for (int x = 0; x < PaintWidth; x += 4) n += GetPixel(dc, x, y) != RGB(0, 0, 0);
    return n;
}

void BM_KLineRenderAllBars(benchmark::State& state)
{
    KLinePaintWorld& world = PaintWorld();
    world.AllBars();
    for (auto _ : state) {
        world.chart->Render(0);
        // Takes a value from the finished picture, and DoNotOptimize keeps the compiler from
        // dropping the read.
        benchmark::DoNotOptimize(GetPixel(world.host.record.dc, 5, 5));
    }
    state.counters["shown"] = world.chart->m_view.m_shownBarCount;
    // Counted after the loop, so the scan is not in the time. A count of zero would mean that a
    // fast frame was an empty one.
    state.counters["inked"] = PaintInked(world.host.record.dc);
}
BENCHMARK(BM_KLineRenderAllBars)->Unit(benchmark::kMillisecond);

void BM_KLineRender17PxBars(benchmark::State& state)
{
    KLinePaintWorld& world = PaintWorld();
    world.WideBars();
    for (auto _ : state) {
        world.chart->Render(0);
        benchmark::DoNotOptimize(GetPixel(world.host.record.dc, 5, 5));
    }
    state.counters["shown"] = world.chart->m_view.m_shownBarCount;
    state.counters["inked"] = PaintInked(world.host.record.dc);
}
BENCHMARK(BM_KLineRender17PxBars)->Unit(benchmark::kMillisecond);

void BM_KLineMoveBarsAndRender(benchmark::State& state)
{
    KLinePaintWorld& world = PaintWorld();
    world.WideBars();
    // Starts 50 bars away from the position WideBars picked, so that the single steps are not
    // taken at the end of the series.
    world.chart->MoveBars(-50);
    int step = 1;
    for (auto _ : state) {
        world.chart->MoveBars(step);
        // Turning the sign each time keeps the view within one bar of its start, however many
        // iterations are run.
        step = -step;
        world.chart->Render(0);
    }
    state.counters["first"] = world.chart->m_view.m_firstBar;
}
BENCHMARK(BM_KLineMoveBarsAndRender)->Unit(benchmark::kMillisecond);

void BM_KLineZoomStepAndRender(benchmark::State& state)
{
    KLinePaintWorld& world = PaintWorld();
    world.WideBars();
    // The first step is a zoom out and the next a zoom in. Alternating keeps the bar width from
    // running to a limit, and the mean covers both directions.
    bool zoomIn = false;
    for (auto _ : state) {
        world.chart->ZoomStep(zoomIn);
        zoomIn = !zoomIn;
        world.chart->Render(0);
    }
    state.counters["slots"] = world.chart->m_view.m_barSlots;
}
BENCHMARK(BM_KLineZoomStepAndRender)->Unit(benchmark::kMillisecond);

void BM_KLineCrosshairMove(benchmark::State& state)
{
    KLinePaintWorld& world = PaintWorld();
    world.WideBars();
    world.chart->m_crossCursor.Show(true);
    const RECT plot = world.chart->m_plotRect;
    int x = plot.left + 10;
    // The first move makes what later moves reuse.
    world.chart->PaintNow(world.host.record.dc, { x, (plot.top + plot.bottom) / 2 });
    // Read after the warm-up paint above, so the allocations of that first move are not charged to
    // the timed ones.
    const long before = g_allocations.load();
    long moves = 0;
    for (auto _ : state) {
        // Steps 7 px to the right and starts over before the plot's edge: with left 60 and right
        // 1900, x goes 70, 77 and on to 1897, then back to 70. The height stays at the middle of
        // the plot.
        x = x + 7 < plot.right ? x + 7 : plot.left + 10;
        world.chart->PaintNow(world.host.record.dc, { x, (plot.top + plot.bottom) / 2 });
        ++moves;
    }
    state.counters["allocations/move"] = moves ? double(g_allocations.load() - before) / moves : 0;
    // The chart is shared, so a crosshair left on would be part of the frames of later benchmarks.
    world.chart->m_crossCursor.Show(false);
}
BENCHMARK(BM_KLineCrosshairMove)->Unit(benchmark::kMillisecond);

void BM_KLineLastBarUpdate(benchmark::State& state)
{
    KLinePaintWorld& world = PaintWorld();
    world.WideBars();
    Veko::KLineBar& last = world.bars.back();
    const int close = last.Close;
    int tick = 0;
    for (auto _ : state) {
        // Adds 1, 2, 3, 4, 0 in turn, so each update differs from the one before: a close of 3500
        // becomes 3501 to 3504, then 3500 again.
        last.Close = close + (++tick % 5);
        // A close raised by up to 4 can pass the old high, and a bar's high must not lie below its
        // close.
        last.High = std::max(last.High, last.Close);
        world.Merge();
        // No Render follows, so the figure holds the encoding, the merge and the reload, but no
        // explicit painting.
        LoadKLineWindowSeries(*world.chart, world.key);
    }
    // Later benchmarks draw from the same series, so the first close is put back and merged once
    // more.
    last.Close = close;
    world.Merge();
}
BENCHMARK(BM_KLineLastBarUpdate)->Unit(benchmark::kMillisecond);

void BM_KLineSubscriberSeriesCallback(benchmark::State& state)
{
    KLinePaintWorld& world = PaintWorld();
    const Handle<KQuoteSubscriber> subscriber(new KQuoteSubscriber);
    PaintBenchTarget target;
    subscriber->SetTargetElement(&target);
    subscriber->AddRequest(world.key);
    SetDataQueueControl(false);
    for (auto _ : state) subscriber->OnSeriesData(&world.key, Json::Value());
    SetDataQueueControl(true);
    // The target is declared after the subscriber and therefore destroyed first; detaching it here
    // keeps the subscriber from holding a pointer to a dead object.
    subscriber->SetTargetElement(nullptr);
    state.counters["posts"] = static_cast<double>(target.posts);
}
BENCHMARK(BM_KLineSubscriberSeriesCallback)->Unit(benchmark::kMicrosecond);

// The same frame straight through Cairo and Pango from the chart's geometry: per graph its
// frame, the grid dots and labels of its scale, and each output line as candles, sticks or a
// polyline over the shown bars at the chart's bar pitch.
void PaintCairoReference(benchmark::State& state, bool wide)
{
    KLinePaintWorld& world = PaintWorld();
    // Either call ends with a Render, so the geometry read below is that of a finished frame.
    // Everything up to the loop is gathering; only the drawing is timed.
    if (wide) world.WideBars();
    else world.AllBars();
    CKLineWindowSingleGraph& chart = *world.chart;
    // The view's reset value is -1, which must not become a row index.
    const int first = std::max(chart.m_view.m_firstBar, 0);
    const int shown = chart.m_view.m_shownBarCount;
    // Kind 17 fills all four columns, in the order high, open, low, close; the other kinds fill
    // only values[0].
    struct Line {
        int kind;
        std::vector<double> values[4];
    };
    // Holds copies of what a graph needs for drawing, so the timed loop does not call into the
    // chart or its data library.
    struct Pane {
        RECT area;
        RECT rect;
        double minimum, maximum;
        std::vector<ScaleLabel> ticks;
        std::vector<std::wstring> texts;
        std::vector<Line> lines;
    };
    std::vector<Pane> panes;
    for (std::size_t g = 0; g < chart.m_graphs.size(); ++g) {
        // An unchecked cast: it relies on each graph of this chart being a CKGraphIndex.
        auto* layer = static_cast<CKGraphIndex*>(chart.m_graphs[g]);
        Pane pane { layer->m_dataArea, layer->m_rect, layer->m_minimum, layer->m_maximum, {}, {}, {} };
        KLineScale scale;
        layer->BuildScale(scale);
        pane.ticks = scale.ticks;
        for (const ScaleLabel& tick : scale.ticks)
            pane.texts.push_back(KLineScaleLabelText(scale, scale.axisKind, tick.value, layer->m_layer));
        std::vector<GraphIndexEntry> entries;
        chart.GetPaneIndexRequests(static_cast<int>(g), entries);
        for (const GraphIndexEntry& entry : entries) {
            const auto* info = QueryIndexInfo(entry.resultName);
            if (!info) continue;
            for (int i = 0; i < info->info.lineCount; ++i) {
                _outputdata* output = nullptr;
                chart.GetDataLib()->GetOutput(entry, &output, i, nullptr);
                if (!output) continue;
                Line line;
                line.kind = output->kind;
                const int columns = output->kind == 17 ? 4 : 1;
                for (int c = 0; c < columns; ++c)
                    for (int r = first; r < first + shown && r < static_cast<int>(output->count); ++r) {
                        // A missing or non-numeric value is stored as NAN rather than skipped, so
                        // that index i in the vector remains the i-th shown bar. Where the output
                        // ends early, the vector is shorter.
                        const CalcParam* v = GetOutputValue(output, c, r);
                        line.values[c].push_back(v && CalcParamIsNumber(*v) ? CalcParamToDouble(*v) : NAN);
                    }
                pane.lines.push_back(std::move(line));
            }
        }
        panes.push_back(std::move(pane));
    }
    CairoTextSurface surface(PaintWidth, PaintHeight);
    cairo_t* cr = surface.cr;
    const double pitch = chart.m_view.m_barWidth + chart.m_view.m_barGap;
    // With all bars shown the bar width falls below a pixel, about 0.58 in the example of AllBars;
    // the body is then drawn 1 px wide.
    const double body = std::max(1.0, chart.m_view.m_barWidth);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (const Pane& pane : panes) {
            const RECT& a = pane.area;
            const double h = a.bottom - a.top;
            const double span = pane.maximum - pane.minimum;
            // Screen y grows downwards, so the value is measured up from the bottom. With top 100,
            // bottom 500 and a range of 3400 to 3900, the value 3650 gives 250 / 500 * 400 = 200,
            // so y = 300.
            const auto yOf = [&](double v) { return a.bottom - static_cast<int>((v - pane.minimum) / span * h); };
            cairo_set_source_rgb(cr, 200 / 255.0, 0, 0);
            cairo_rectangle(cr, pane.rect.left + 0.5, pane.rect.top + 0.5, pane.rect.right - pane.rect.left - 1,
                            pane.rect.bottom - pane.rect.top - 1);
            cairo_move_to(cr, a.left + 0.5, a.top);
            cairo_line_to(cr, a.left + 0.5, a.bottom);
            cairo_stroke(cr);
            for (std::size_t t = 0; t < pane.ticks.size(); ++t) {
                const int y = a.bottom - static_cast<int>(pane.ticks[t].fraction * h);
                cairo_set_source_rgb(cr, 0, 90 / 255.0, 160 / 255.0);
                // The dots of one grid line are gathered into a single path and filled once, which
                // costs far less than a fill for each dot.
                for (int x = a.left; x < a.right; x += 4) cairo_rectangle(cr, x, y, 1, 1);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, 250 / 255.0, 250 / 255.0, 250 / 255.0);
                const std::string text(pane.texts[t].begin(), pane.texts[t].end());
                pango_layout_set_text(surface.layout, text.c_str(), -1);
                // Pango places the top left corner of the layout at the current point; going up 7
                // px brings the middle of the 12-px text near its grid line.
                cairo_move_to(cr, pane.rect.left + 4, y - 7);
                pango_cairo_show_layout(cr, surface.layout);
            }
            // Counts only the polylines of this pane; candles and sticks do not use up a colour.
            int colour = 0;
            for (const Line& line : pane.lines) {
                const int n = static_cast<int>(line.values[0].size());
                if (line.kind == 17) {
                    for (int i = 0; i < n; ++i) {
                        const double high = line.values[0][i], open = line.values[1][i], low = line.values[2][i],
                                     close = line.values[3][i];
                        // Whole pixels, 3 px in from the axis: at a pitch of 21.25 the bars 0, 1
                        // and 2 start at 3, 24 and 45.
                        const int x = a.left + static_cast<int>(i * pitch + 3);
                        cairo_set_source_rgb(cr, close >= open ? 0.9 : 0.15, close >= open ? 0.15 : 0.9, 0.15);
                        cairo_move_to(cr, x + body / 2, yOf(high));
                        cairo_line_to(cr, x + body / 2, yOf(low));
                        cairo_stroke(cr);
                        const int top = yOf(std::max(open, close));
                        // The larger of open and close is the upper edge. When both are equal the
                        // height would be 0, so at least 1 px is drawn.
                        cairo_rectangle(cr, x, top, body, std::max(1, yOf(std::min(open, close)) - top));
                        cairo_fill(cr);
                    }
                } else if (line.kind == 3 || line.kind == 6 || line.kind == 7) {
                    // Sticks stand on zero when the scale reaches down to it, otherwise on the
                    // lower edge: a minimum of -20 gives the line of 0, a minimum of 100 the
                    // bottom of the pane.
                    const int zero = yOf(std::max(pane.minimum, 0.0));
                    cairo_set_source_rgb(cr, 0.9, 0.15, 0.15);
                    for (int i = 0; i < n; ++i) {
                        if (std::isnan(line.values[0][i])) continue;
                        const int x = a.left + static_cast<int>(i * pitch + 3);
                        const int y = yOf(line.values[0][i]);
                        // The smaller y is the top, so values below zero hang down from the line;
                        // the extra pixel keeps a value of zero visible.
                        cairo_rectangle(cr, x, std::min(y, zero), body, std::abs(zero - y) + 1);
                    }
                    cairo_fill(cr);
                } else {
                    ++colour;
                    cairo_set_source_rgb(cr, (40 + 20 * colour) / 255.0, (250 - 20 * colour) / 255.0, 0.5);
                    // Leading rows without a value, as a moving average has, are passed over until
                    // the first number begins the path. A gap further on is bridged by a straight
                    // line.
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
    state.counters["shown"] = shown;
}

// Uses the same layout as BM_KLineRenderAllBars, so the two times can be divided directly; the
// 17-px pair below works in the same way.
void BM_KLineCairoReferenceAllBars(benchmark::State& state) { PaintCairoReference(state, false); }
BENCHMARK(BM_KLineCairoReferenceAllBars)->Unit(benchmark::kMillisecond);

void BM_KLineCairoReference17PxBars(benchmark::State& state) { PaintCairoReference(state, true); }
BENCHMARK(BM_KLineCairoReference17PxBars)->Unit(benchmark::kMillisecond);

}  // namespace
