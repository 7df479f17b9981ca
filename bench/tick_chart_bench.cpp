// The tick chart's model and background at 1280 x 800, against what they cost at least:
// - loading 3,000 ticks of au2702 and recalculating the chart against a memcpy of the records
//   plus one linear pass over them: at most 3 times;
// - a background paint with nothing changed against a bare BitBlt of the same size: at most
//   1.2 times; and against rendering on every paint (the force flag set each time): at most
//   0.2 times of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../quotecom/tests/support/base_data_service.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/tick/TickBack.h"
#include "charts/tick/TickChartModel.h"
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

    std::shared_ptr<Veko::BaseItemData> item = [] {
        auto made = std::make_shared<Veko::BaseItemData>();
        made->MarketID = 3000;
        made->PriceRate = 100;
        made->Deci = 2;
        return made;
    }();
};

// The kernel container with the registry, the theme and the quote data fake, for the whole run.
uitest::ContainerStage& BenchStage()
{
    static uitest::ContainerStage* stage = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        auto* made = new uitest::ContainerStage;
        made->AddRegistry();
        made->AddTheme();
        made->AddNormalCentre();
        made->registry->RegisterAPI(Veko::Utility::Handle<BenchQuotes>(new BenchQuotes));
        GetWndMsgAgent();
        GetUIPropertyMgr();
        return made;
    }();
    return *stage;
}

const std::vector<Veko::TickRecord>& AuTicks()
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
            if (records.size() == TickCount) break;
        }
        return records;
    }();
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

}  // namespace
