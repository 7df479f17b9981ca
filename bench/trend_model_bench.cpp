// The time-sharing model's layout of ten days of 1,441 minute slots with seven overlaid
// instruments each, against a plain loop computing the same screen points from flat arrays
// (target: within 1.5 times), and the alignment of an overlaid instrument onto 360 and 1,441
// main minutes (target: the per-minute cost of the longer within 1.3 times the shorter's).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "charts/trend/TrendChartModel.h"
#include "charts/trend/TrendSeries.h"
#include "testing/TrendServiceFakes.h"
#include "ui/FakeTheme.h"

namespace {

using Veko::STKPTR;
using Veko::TrendPoint;
using Veko::Utility::VirDate;

constexpr int Slots = 1441;
constexpr int Days = 10;
constexpr int Overlays = 7;

std::vector<TrendPoint> Walk(const VirDate& date, int count, int start, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(-3, 3);
    std::vector<TrendPoint> points(count);
    VirDate time(date.Year, date.Month, date.Day, 0, 0, 0);
    int price = start;
    for (int i = 0; i < count; ++i) {
        price += step(random);
        points[i].DateTime = time;
        points[i].Close = price;
        points[i].Average = price - 1;
        points[i].Volume = 100 + i % 37;
        points[i].Amount = 50000 + i % 91;
        time.NextMinute();
    }
    return points;
}

class TrendBenchWorld {
public:
    TrendBenchWorld()
    {
        stage.AddRegistry();
        stage.registry->RegisterAPI(quotes);
        stage.registry->RegisterAPI(time);
        stage.registry->RegisterAPI(advance);
        quotes->Market(2000, VirDate(2026, 12, 30, 10, 0, 0));
        quotes->Item(main, 100, { 0 }, { 1440 });
        Veko::DynItemData quote {};
        quote.Amount = 50000;
        quotes->quotes[main] = quote;
        time->marketTime = VirDate(2026, 12, 30, 10, 0, 0);
    }

    uitest::ContainerStage stage;
    Veko::Utility::Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Veko::Utility::Handle<chartstest::TrendTime> time { new chartstest::TrendTime };
    Veko::Utility::Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    const STKPTR main { 2000, L"rb2705" };
};

// Ten filled days with seven overlays each, laid out once so that every array exists.
void FillModel(TrendChartModel& model, const STKPTR& main)
{
    model.stock = main;
    model.pricePane = RECT { 0, 0, 1600, 400 };
    model.volumePane = RECT { 0, 410, 1600, 560 };
    std::vector<VirDate> dates;
    for (int d = 0; d < Days; ++d) dates.push_back(VirDate(2026, 12, 1 + d));
    std::vector<STKPTR> overlays;
    for (int o = 0; o < Overlays; ++o) overlays.push_back(STKPTR(2000, L"o" + std::to_wstring(o)));
    model.overlays = overlays;
    model.displayedDates = dates;
    for (int d = 0; d < Days; ++d) {
        auto day = std::make_unique<TrendDay>(dates[d], overlays);
        day->stock = main;
        day->points = Walk(dates[d], Slots, 3500, d + 1);
        day->count = day->capacity = Slots;
        day->refPrice = 3500;
        for (auto& [stock, series] : day->overlays) {
            series->points = Walk(dates[d], Slots, 7000, d * 10 + stock.VKCode.back());
            series->refPrice = 7000;
            series->highestClose = 7100;
            series->lowestClose = 6900;
        }
        day->ComputeStats();
        model.days[dates[d]] = std::move(day);
    }
    model.Layout();
}

void BM_TrendModelLayout(benchmark::State& state)
{
    TrendBenchWorld world;
    TrendChartModel model;
    FillModel(model, world.main);
    for (auto _ : state) {
        model.Layout();
        benchmark::DoNotOptimize(model.FindDay(model.displayedDates.back())->pricePoints.data());
    }
    state.SetItemsProcessed(state.iterations() * Days * Slots * (4 + Overlays));
}
BENCHMARK(BM_TrendModelLayout);

// The same points from flat arrays: price, average, volume and open interest of each day and
// the seven overlays, with the model's scale factors.
void BM_PlainTrendLoop(benchmark::State& state)
{
    TrendBenchWorld world;
    TrendChartModel model;
    FillModel(model, world.main);
    struct FlatDay {
        std::vector<TrendPoint> points;
        std::vector<std::vector<TrendPoint>> overlays;
        std::vector<TrendScreenPoint> price, average, volume, interest;
        std::vector<std::vector<TrendScreenPoint>> overlayPoints;
    };
    std::vector<FlatDay> flat;
    for (const VirDate& date : model.displayedDates) {
        const TrendDay& day = *model.FindDay(date);
        FlatDay copy;
        copy.points = day.points;
        for (const auto& [stock, series] : day.overlays) copy.overlays.push_back(series->points);
        copy.price.resize(Slots);
        copy.average.resize(Slots);
        copy.volume.resize(Slots);
        copy.interest.resize(Slots);
        copy.overlayPoints.assign(Overlays, std::vector<TrendScreenPoint>(Slots));
        flat.push_back(std::move(copy));
    }
    const TrendDay& sample = *model.FindDay(model.displayedDates.front());
    const int width = sample.priceRect.right, height = sample.priceRect.bottom, volumeHeight = sample.volumeRect.bottom;
    const double perPrice = model.PixelsPerPrice();
    const int centre = model.scaleCentre, middle = height - height / 2;
    const double xStep = static_cast<double>(width) / (Slots - 1);
    const double perVolume = static_cast<double>(volumeHeight) / sample.volumeTop;
    const double perInterest = static_cast<double>(volumeHeight) / (model.openInterestMax - model.openInterestMin);
    for (auto _ : state) {
        for (FlatDay& day : flat) {
            for (int i = 0; i < Slots; ++i) {
                const TrendPoint& p = day.points[i];
                TrendScreenPoint& price = day.price[i];
                price.time = p.DateTime;
                price.value = static_cast<float>(p.Close);
                price.close = p.Close;
                price.volume = p.Volume;
                price.openInterest = static_cast<unsigned>(p.Amount);
                price.turnover = p.TurnOver;
                price.x = static_cast<int>(xStep * i);
                price.y = static_cast<int>(middle - (p.Close - centre) * perPrice);
                const int x = static_cast<int>(static_cast<float>(i) * width / (Slots - 1));
                day.average[i].x = x;
                day.average[i].y = static_cast<int>(middle - (p.Average - centre) * perPrice);
                day.average[i].value = p.Average;
                day.volume[i].x = x;
                day.volume[i].y = static_cast<int>(volumeHeight - p.Volume * perVolume);
                day.interest[i].x = x;
                day.interest[i].y = static_cast<int>(volumeHeight - (p.Amount - model.openInterestMin) * perInterest);
            }
            for (int o = 0; o < Overlays; ++o)
                for (int u = 0; u < Slots; ++u) {
                    const TrendPoint& p = day.overlays[o][u];
                    TrendScreenPoint& s = day.overlayPoints[o][u];
                    s.y = static_cast<int>(middle - (0.5 * p.Close - 3500) * perPrice);
                    s.x = static_cast<int>(xStep * u);
                    s.time = p.DateTime;
                    s.value = static_cast<float>(p.Close);
                    s.close = p.Close;
                    s.volume = p.Volume;
                    s.openInterest = static_cast<unsigned>(p.Amount);
                    s.turnover = p.TurnOver;
                }
        }
        benchmark::DoNotOptimize(flat.back().price.data());
    }
    state.SetItemsProcessed(state.iterations() * Days * Slots * (4 + Overlays));
}
BENCHMARK(BM_PlainTrendLoop);

// An overlaid instrument that starts ten minutes late, laid onto the main day's minutes.
void BM_AlignTrendSeries(benchmark::State& state)
{
    TrendBenchWorld world;
    const int minutes = static_cast<int>(state.range(0));
    const STKPTR other(2000, L"hc2705");
    world.quotes->Item(other, 100, { 0 }, { 1440 });
    const VirDate day(2026, 12, 29);
    const std::vector<TrendPoint> main = Walk(day, minutes, 3500, 1);
    std::vector<TrendPoint> late = Walk(day, minutes, 4000, 2);
    late.erase(late.begin(), late.begin() + 10);
    world.quotes->Series(world.quotes->TrendKey(other, L"20261229"), late);
    world.quotes->seriesInfo[world.quotes->TrendKey(other, L"20261229").ToText()] = L"{\"LastClose\": 4000}";
    std::vector<VirDate> times;
    for (const TrendPoint& point : main) times.push_back(point.DateTime);
    int reference = 0;
    for (auto _ : state) benchmark::DoNotOptimize(AlignTrendSeries(other, times, reference));
    state.SetItemsProcessed(state.iterations() * minutes);
}
BENCHMARK(BM_AlignTrendSeries)->Arg(360)->Arg(1441);

}  // namespace
