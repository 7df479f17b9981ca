// The tick chart's model and background at 1280 x 800, against what they cost at least:
// - loading 3,000 ticks of au2702 and recalculating the chart against a memcpy of the records
//   plus one linear pass over them: at most 3 times;
// - a background paint with nothing changed against a bare BitBlt of the same size: at most
//   1.2 times; and against rendering on every paint (the force flag set each time): at most
//   0.2 times of it;
// - the chart's refresh (element message 10060: loading 20,000 ticks from the quote data fake,
//   recalculating, painting at 1200 x 700) against the same visible lines, volume sticks and
//   labels drawn by Cairo directly: at most 1.5 times;
// - the cursor layer on a pointer move against a full paint: at most 0.2 times;
// - the whole chart of 3,000 ticks of au2702 at 1280 x 800, one new tick (element message 1026:
//   the model, the paint over the cached background, the blit) against a full repaint with the
//   background forced: at most 0.5 times, with the trade lines switched off and with them on
//   (the chart's manager of the lines, no order, the last price's line across the chart at the
//   last tick's price). With one working order's line the new tick takes the full repaint: its
//   figure stands beside them. All append the next tick of the day each round and go back to
//   3,000 ticks, untimed, every 1,000 rounds.
// The refresh and the full paint forget what the last paint showed each round, so that each is
// the whole page drawn and copied.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../charts/tests/tradelines/trade_line_doubles.h"
#include "../quotecom/tests/support/base_data_service.h"
#include "../quotecom/tests/support/service_stage.h"
#include "cairo_reference.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/tick/TickBack.h"
#include "charts/tick/TickChartModel.h"
#include "charts/tick/TickGraph.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "sdk/window/ContentWindowI.h"
#include "market/calendar.h"
#include "market/model.h"
#include "market/universe.h"
#include "ui/FakeTheme.h"

namespace {

constexpr int ChartWidth = 1280;
constexpr int ChartHeight = 800;
constexpr int TickCount = 3000;

const Veko::STKPTR BenchAu(3000, L"au2702");

class BenchQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR&) override { return item; }
    Veko::MarketGroup GetGroup(std::int32_t, std::int32_t) override
    {
        Veko::MarketGroup group;
        group.Flag = 100;
        return group;
    }

    std::shared_ptr<Veko::BaseMarketData> GetMarketData(std::int32_t marketId) override
    {
        auto market = std::make_shared<Veko::BaseMarketData>();
        market->MarketID = marketId;
        market->TimeZone = 8;
        return market;
    }
    // The last stored tick's price when `lastPrice` is set; else no trade yet.
    std::int32_t CopyQuote(const Veko::STKPTR&, void* dst, std::uint32_t len) override
    {
        if (len < sizeof(Veko::DynItemData)) return 0;
        Veko::DynItemData quote {};
        const int stored = limit >= 0 ? std::min(limit, static_cast<int>(ticks.size())) : static_cast<int>(ticks.size());
        if (lastPrice && stored > 0) quote.Now = ticks[static_cast<std::size_t>(stored - 1)].Now;
        *static_cast<Veko::DynItemData*>(dst) = quote;
        return static_cast<std::int32_t>(sizeof quote);
    }
    // The chart's series: `ticks` as stored, no trend.
    std::int32_t GetSeriesData(const Veko::DataKey& key, void* buf, std::int32_t len, std::int32_t* count) override
    {
        const int stored = limit >= 0 ? std::min(limit, static_cast<int>(ticks.size())) : static_cast<int>(ticks.size());
        const int have = key.DataType == L"FullTick" ? stored : 0;
        if (count) *count = have;
        if (buf) {
            const int fit = std::min(have, len / static_cast<int>(Veko::TickRecord::Size));
            std::memcpy(buf, encoded.data(), static_cast<std::size_t>(fit) * Veko::TickRecord::Size);
        }
        return have * static_cast<int>(Veko::TickRecord::Size);
    }
    void SetTicks(std::vector<Veko::TickRecord> records)
    {
        ticks = std::move(records);
        encoded.resize(ticks.size() * Veko::TickRecord::Size);
        for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i].Encode(encoded.data() + i * Veko::TickRecord::Size);
    }

    std::vector<Veko::TickRecord> ticks;
    std::vector<std::uint8_t> encoded;
    // The series holds only this many of the ticks; all of them when negative.
    int limit { -1 };
    bool lastPrice { false };
    std::shared_ptr<Veko::BaseItemData> item = [] {
        auto made = std::make_shared<Veko::BaseItemData>();
        made->MarketID = 3000;
        made->PriceRate = 100;
        made->Deci = 2;
        return made;
    }();
};

Veko::Utility::Handle<BenchQuotes> BenchQuoteData()
{
    static const Veko::Utility::Handle<BenchQuotes> quotes(new BenchQuotes);
    return quotes;
}

// The kernel container with the registry, the theme and the quote data fake, for the whole run.
uitest::ContainerStage& BenchStage()
{
    static uitest::ContainerStage* stage = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        auto* made = new uitest::ContainerStage;
        made->AddRegistry();
        made->AddTheme();
        made->AddNormalCentre();
        made->registry->RegisterAPI(BenchQuoteData());
        made->registry->RegisterAPI(Veko::Utility::Handle<quotetest::RecordingTimeService>(new quotetest::RecordingTimeService));
        GetWndMsgAgent();
        GetUIPropertyMgr();
        return made;
    }();
    return *stage;
}

// The whole day of au2702 as the market model trades it.
const std::vector<Veko::TickRecord>& AuDayTicks()
{
    static const std::vector<Veko::TickRecord> ticks = [] {
        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        std::vector<Veko::TickRecord> records;
        for (const sim::market::Tick& tick : model.Ticks("au2702", 20261217)) {
            Veko::TickRecord record;
            record.Serial = tick.serial;
            const std::int64_t ofDay = tick.timeMs % sim::market::kDayMs;
            const int date = sim::market::DateOfTime(tick.timeMs);
            record.DateTime = Veko::Utility::VirDate(date / 10000, date / 100 % 100, date % 100,
                                                     static_cast<int>(ofDay / 3600000),
                                                     static_cast<int>(ofDay / 60000 % 60),
                                                     static_cast<int>(ofDay / 1000 % 60));
            record.Now = tick.price;
            record.Amount = static_cast<double>(tick.openInterest);
            record.Volume = static_cast<double>(tick.volume);
            records.push_back(record);
        }
        return records;
    }();
    return ticks;
}

// Its first 3,000 ticks.
const std::vector<Veko::TickRecord>& AuTicks()
{
    static const std::vector<Veko::TickRecord> ticks(
        AuDayTicks().begin(), AuDayTicks().begin() + std::min<std::size_t>(TickCount, AuDayTicks().size()));
    return ticks;
}

void BM_TickModelLoadAndRecalculate(benchmark::State& state)
{
    BenchStage();
    const auto& ticks = AuTicks();
    TickChartModel model;
    model.chartRect = { 0, 0, ChartWidth, ChartHeight };
    model.leftMargin = 60;
    model.rightMargin = 60;
    model.topMargin = 18;
    model.bottomMargin = 18;
    for (auto _ : state) {
        model.SetTicks(ticks.data(), static_cast<int>(ticks.size()), BenchAu, ticks.front().Now);
        model.Recalculate(BenchAu, false, true, 0, 0.7);
        benchmark::DoNotOptimize(model.pricePoints);
    }
}
BENCHMARK(BM_TickModelLoadAndRecalculate);

void BM_TickRecordsCopyAndOnePass(benchmark::State& state)
{
    const auto& ticks = AuTicks();
    std::vector<Veko::TickRecord> copy(ticks.size());
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(copy.data()), ticks.data(), ticks.size() * sizeof(Veko::TickRecord));
        int low = copy[0].Now, high = copy[0].Now;
        double volume = 0;
        for (const Veko::TickRecord& tick : copy) {
            low = std::min(low, tick.Now);
            high = std::max(high, tick.Now);
            volume += tick.Volume;
        }
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
        benchmark::DoNotOptimize(volume);
    }
}
BENCHMARK(BM_TickRecordsCopyAndOnePass);

struct BenchSurface {
    BenchSurface(int width, int height)
    {
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(HWND(), screen);
        old = SelectObject(dc, bitmap);
    }
    ~BenchSurface()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// The background of the au2702 chart as the tick chart describes it.
struct BenchBackground {
    BenchBackground()
    {
        BenchStage();
        const auto& ticks = AuTicks();
        model.chartRect = { 0, 0, ChartWidth, ChartHeight };
        model.leftMargin = 60;
        model.rightMargin = 60;
        model.topMargin = 18;
        model.SetTicks(ticks.data(), static_cast<int>(ticks.size()), BenchAu, ticks.front().Now);
        model.Recalculate(BenchAu, false, true, 0, 0.7);
        info.decimals = 2;
        info.lineCount = model.priceLineCount;
        info.topLine = model.topLine;
        info.referenceLine = model.referenceLine;
        info.priceScale = model.priceMagnification;
        info.labelMultiplier = model.priceStep;
        const RECT price = model.GetPriceRect();
        info.frameLeft = price.left;
        info.frameRight = price.right;
        info.frameTop = price.top;
        info.frameBottom = model.volumeArea.bottom;
    }

    TickChartModel model;
    TickBackInfo info;
    ElementHost host;
    CTickBack back { &host, nullptr };
};

void BM_TickBackgroundUnchanged(benchmark::State& state)
{
    BenchBackground background;
    BenchSurface screen(ChartWidth, ChartHeight);
    for (auto _ : state)
        background.back.DrawBackground(screen.dc, background.info, background.model.priceGrid, 0, 0, ChartWidth,
                                       ChartHeight);
}
BENCHMARK(BM_TickBackgroundUnchanged);

void BM_TickBackgroundBareBitBlt(benchmark::State& state)
{
    BenchStage();
    BenchSurface screen(ChartWidth, ChartHeight), back(ChartWidth, ChartHeight);
    for (auto _ : state) BitBlt(screen.dc, 0, 0, ChartWidth, ChartHeight, back.dc, 0, 0, SRCCOPY);
}
BENCHMARK(BM_TickBackgroundBareBitBlt);

void BM_TickBackgroundRenderedEachTime(benchmark::State& state)
{
    BenchBackground background;
    BenchSurface screen(ChartWidth, ChartHeight);
    background.back.DrawBackground(screen.dc, background.info, background.model.priceGrid, 0, 0, ChartWidth,
                                   ChartHeight);
    for (auto _ : state) {
        background.back.GetCache()->forceRedraw = 1;
        background.back.DrawBackground(screen.dc, background.info, background.model.priceGrid, 0, 0, ChartWidth,
                                       ChartHeight);
    }
}
BENCHMARK(BM_TickBackgroundRenderedEachTime);

constexpr int RefreshWidth = 1200;
constexpr int RefreshHeight = 700;
constexpr int RefreshTicks = 20000;

// 20,000 ticks a second apart from 21:00, a walk of prices around 567.00.
std::vector<Veko::TickRecord> RefreshTickRecords()
{
    std::vector<Veko::TickRecord> records(RefreshTicks);
    int price = 56700;
    unsigned seed = 7;
    for (int i = 0; i < RefreshTicks; ++i) {
        seed = seed * 1103515245u + 12345u;
        price += static_cast<int>(seed >> 16) % 5 - 2;
        const int seconds = 21 * 3600 + i;
        Veko::TickRecord& tick = records[static_cast<std::size_t>(i)];
        tick.Serial = i;
        tick.DateTime = Veko::Utility::VirDate(2026, 12, 16, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
        tick.Now = price;
        tick.Volume = 2.0 * (i + 1) + (seed >> 20) % 7;
        tick.Amount = 80000 + (seed >> 18) % 500;
        tick.TradeDirect = 1 + static_cast<int>(seed % 2);
    }
    return records;
}

// A tick chart of au2702 over a memory host, its contract shown: by default the 20,000 ticks at
// 1200 x 700.
struct BenchChart {
    BenchChart(std::vector<Veko::TickRecord> records = RefreshTickRecords(), int width = RefreshWidth,
               int height = RefreshHeight)
        : screen(width, height)
    {
        BenchStage();
        BenchQuoteData()->limit = -1;
        BenchQuoteData()->SetTicks(std::move(records));
        host.dc = screen.dc;
        chart = std::make_unique<CTickGraph>(&host);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->OnMsg(1035, nullptr, 0, 0);
        chart->SetPos(0, 0, width, height);
        chart->OnMsg(1026, nullptr, 0, 0);
        chart->Paint(screen.dc, nullptr);
    }
    ~BenchChart()
    {
        chart.reset();
        BenchQuoteData()->limit = -1;
    }

    class Owner : public TickGraphOwner {
    public:
        Json::Value GetParams() override
        {
            Json::Value params(Json::objectValue);
            params[L"ActiveStock"] = BenchAu.ToText();
            params[L"ItemInfoVisible"] = true;
            return params;
        }
        void SetParam(const std::wstring&, const Json::Value&) override {}
        void Relayout() override {}
        Veko::Utility::Handle<Veko::Interface::ContentWindowI> GetCallTarget() override { return {}; }
    };

    BenchSurface screen;
    ElementHost host;
    Owner owner;
    std::unique_ptr<CTickGraph> chart;
};

void BM_TickChartRefresh(benchmark::State& state)
{
    BenchChart bench;
    for (auto _ : state) {
        bench.chart->ForgetPainted();
        bench.chart->OnMsg(TickRefreshMsg, nullptr, 0, 0);
        bench.chart->Paint(bench.screen.dc, nullptr);
    }
    state.counters["visible"] = bench.chart->Model().visibleCount;
}
BENCHMARK(BM_TickChartRefresh);

// The visible part of the same chart drawn by Cairo directly: both grids with their value and
// percent labels, the price line, one volume stick a tick, the ten-minute time labels and the
// title.
void BM_TickChartCairoReference(benchmark::State& state)
{
    BenchChart bench;
    const TickChartModel& model = bench.chart->Model();
    const int begin = std::max(model.firstIndex, 0);
    const int end = std::min(model.lastIndex + 1, model.tickCount);
    std::vector<ChartPoint> price(model.pricePoints + begin, model.pricePoints + end);
    std::vector<ChartPoint> volume(model.volumePoints + begin, model.volumePoints + end);
    std::vector<TickGridLine> grid(model.priceGrid, model.priceGrid + model.priceLineCount);
    grid.insert(grid.end(), model.volumeGrid, model.volumeGrid + model.volumeLineCount);
    std::vector<int> labelX;
    for (int i = begin; i < end; ++i)
        if (model.ticks[i].DateTime.Minute % 10 == 0 && (labelX.empty() || model.pricePoints[i].x - labelX.back() > 40))
            labelX.push_back(model.pricePoints[i].x);
    CairoTextSurface scene(RefreshWidth, RefreshHeight);
    cairo_t* cr = scene.cr;
    char text[32];
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0.35, 0.63);
        for (const TickGridLine& line : grid) {
            cairo_move_to(cr, line.x1, line.y1 + 0.5);
            cairo_line_to(cr, line.x2, line.y1 + 0.5);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 1, 1, 0);
        cairo_move_to(cr, price.front().x + 0.5, price.front().y + 0.5);
        for (const ChartPoint& point : price) cairo_line_to(cr, point.x + 0.5, point.y + 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0.8, 1);
        for (const ChartPoint& point : volume) {
            cairo_move_to(cr, point.x + 0.5, RefreshHeight - 20);
            cairo_line_to(cr, point.x + 0.5, point.y);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        for (const TickGridLine& line : grid) {
            std::snprintf(text, sizeof text, "%.2f", line.value / 100.0);
            scene.Text(text, line.x1 - 58, line.y1 - 6);
            std::snprintf(text, sizeof text, "%+.2f%%", line.percent);
            scene.Text(text, line.x2 + 2, line.y1 - 6);
        }
        for (const char* piece : { "au2702(au2702)", " 闪电走势", "成交量", "持仓量" }) scene.Text(piece, 2, 2);
        for (const int x : labelX) scene.Text("21:10", x - 15, RefreshHeight - 17);
        scene.Done();
    }
}
BENCHMARK(BM_TickChartCairoReference);

void BM_TickChartFullPaint(benchmark::State& state)
{
    BenchChart bench;
    for (auto _ : state) {
        bench.chart->ForgetPainted();
        bench.chart->Paint(bench.screen.dc, nullptr);
    }
}
BENCHMARK(BM_TickChartFullPaint);

void BM_TickChartCursorOnPointerMove(benchmark::State& state)
{
    BenchChart bench;
    const RECT plot = bench.chart->Model().GetChartRect();
    int x = plot.left;
    for (auto _ : state) {
        x = x + 7 < plot.right ? x + 7 : plot.left;
        bench.chart->DrawCursor(x, (plot.top + plot.bottom) / 2, bench.chart->Model().HitTestX(x), false);
    }
}
BENCHMARK(BM_TickChartCursorOnPointerMove);

// The trade lines over the new-tick rounds.
enum class BenchLines { Off, LastPrice, OrderLine };

// The trade lines as asked, for the life of a bench: the switches, the quote's last price and a
// trade engine with one working order of au2702 at 475.00 (the day's range) or none.
class BenchTradeLines {
public:
    explicit BenchTradeLines(BenchLines lines)
    {
        BenchStage();
        GetTickLineSwitches().orderLines = GetTickLineSwitches().positionLines = lines == BenchLines::Off ? 0 : 1;
        BenchQuoteData()->lastPrice = lines != BenchLines::Off;
        if (lines != BenchLines::OrderLine) return;
        engine->account = tradelinetest::ParseRecord(LR"({"EAccountID": {"249": "8001"}})");
        engine->contractInfo = tradelinetest::ParseRecord(LR"({"54": "SHFE", "63": "au2702", "245": "0.02", "244": "1000"})");
        engine->positions = Json::Value(Json::arrayValue);
        engine->orders = tradelinetest::ParseRecord(LR"([{"65": "O1", "129": "475.00", "112": "0", "130": "1", "117": "0", "7": "1"}])");
        BenchStage().registry->RegisterAPI(engine);
        registered = true;
    }
    ~BenchTradeLines()
    {
        GetTickLineSwitches() = TickLineSwitches {};
        BenchQuoteData()->lastPrice = false;
        if (registered) BenchStage().registry->UnregisterAPI(engine);
    }

private:
    Veko::Utility::Handle<tradelinetest::EngineDouble> engine { new tradelinetest::EngineDouble };
    bool registered { false };
};

// Rounds of one new tick each: the series starts with the day's first 3,000 ticks and holds one
// more every round; after 1,000 rounds, or when the day is used up, it goes back to 3,000 outside
// the timing, so that every bench of the kind works on as many ticks however many rounds it runs.
constexpr int RoundsPerDay = 1000;
template <class Round>
void RunNewTicks(benchmark::State& state, Round round, BenchLines lines = BenchLines::Off)
{
    const BenchTradeLines tradeLines(lines);
    BenchChart bench(AuDayTicks(), ChartWidth, ChartHeight);
    BenchQuotes& quotes = *BenchQuoteData();
    const int day = static_cast<int>(quotes.ticks.size());
    const auto restart = [&] {
        quotes.limit = std::min(TickCount, day);
        bench.chart->OnMsg(1026, nullptr, 0, 0);
        bench.chart->Paint(bench.screen.dc, nullptr);
    };
    restart();
    const int stripsBefore = bench.chart->StripPaints();
    for (auto _ : state) {
        if (quotes.limit >= std::min(day, TickCount + RoundsPerDay)) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        ++quotes.limit;
        round(*bench.chart);
        bench.chart->OnMsg(1026, nullptr, 0, 0);
        bench.chart->Paint(bench.screen.dc, nullptr);
    }
    // The manager's lines: the last price's, and the order's.
    const auto* manager = dynamic_cast<TradeLineMgr*>(bench.chart->TradeLines());
    state.counters["lines"] = manager ? static_cast<double>(manager->LineCount()) : 0;
    state.counters["ticks"] = bench.chart->Model().tickCount;
    state.counters["strips"] = benchmark::Counter(bench.chart->StripPaints() - stripsBefore, benchmark::Counter::kAvgIterations);
}

// The chart reads the new tick, recalculates and paints over its kept background.
void BM_TickChartNewTick(benchmark::State& state)
{
    RunNewTicks(state, [](CTickGraph&) {});
}
BENCHMARK(BM_TickChartNewTick);

// The same round with the background drawn again each time.
void BM_TickChartNewTickBackgroundForced(benchmark::State& state)
{
    RunNewTicks(state, [](CTickGraph& chart) {
        if (TickBackCache* cache = chart.Background()->GetBack()->GetCache()) cache->forceRedraw = 1;
    });
}
BENCHMARK(BM_TickChartNewTickBackgroundForced);

// The trade lines switched on without an order: the last price's line moves with the ticks.
void BM_TickChartNewTickTradeLinesNoOrder(benchmark::State& state)
{
    RunNewTicks(state, [](CTickGraph&) {}, BenchLines::LastPrice);
}
BENCHMARK(BM_TickChartNewTickTradeLinesNoOrder);

// One working order's line besides.
void BM_TickChartNewTickOneOrderLine(benchmark::State& state)
{
    RunNewTicks(state, [](CTickGraph&) {}, BenchLines::OrderLine);
}
BENCHMARK(BM_TickChartNewTickOneOrderLine);

}  // namespace
