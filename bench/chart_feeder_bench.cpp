// The formula engine's bar feeder handing 30,000 own bars to the engine as HisBar records
// (GetHisData over the real base quote data service, which it asks for the contract's price
// rate), against a plain loop converting the same fields of the same bars in the same run. Each
// benchmark reports the time of one whole series; the feeder should cost at most 1.5 times the
// loop's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "basequote/BaseQuoteDataSvc.h"
#include "charts/layers/VkDataReady.h"
#include "component/ComponentFakes.h"
#include "sdk/quote/SeriesRecords.h"
#include "tables/MarketTable.h"

namespace {

using Veko::KLineBar;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int FeederBenchBars = 30000;

std::vector<KLineBar> FeederBenchSeries()
{
    std::vector<KLineBar> bars(FeederBenchBars);
    VirDate t(2020, 1, 2, 9, 0, 0);
    for (int i = 0; i < FeederBenchBars; ++i, t = t.PlusSeconds(60)) {
        bars[i].DateTime = t;
        bars[i].Open = 3500 + i % 17;
        bars[i].High = 3510 + i % 13;
        bars[i].Low = 3490 + i % 11;
        bars[i].Close = 3500 + i % 19;
        bars[i].Volume = 100 + i % 7;
        bars[i].Amount = 1e6 + i;
        bars[i].TurnOver = 0.5;
        bars[i].VolSell = 40 + i % 5;
        bars[i].Clear = 3501;
    }
    return bars;
}

// The services the feeder looks up, in a fake container of the benchmark's own.
struct FeederBenchStage {
    FeederBenchStage()
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        base->AddMarket(2000);
        Veko::BaseItemData item;
        item.MarketID = 2000;
        item.VKCode = L"rb2705";
        item.PriceRate = 10;
        base->AddItem(item);
    }
    ~FeederBenchStage()
    {
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().ClearMarkets();
    }

    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer() };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
};

void BM_FeederOwnBars(benchmark::State& state)
{
    FeederBenchStage stage;
    const std::vector<KLineBar> bars = FeederBenchSeries();
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(2000, L"rb2705");
    key.DataType = L"KLine_Min";
    CVkDataReady feeder(key);
    feeder.SetBars(key, 0, 0, bars.data(), FeederBenchBars, 0);
    std::vector<HisBar> out(FeederBenchBars);
    for (auto _ : state) {
        int count = FeederBenchBars;
        feeder.GetHisData(feeder.EnginePointer(), 2000, "rb2705", 0, 0, out.data(), &count, 0, 0, 0);
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(count);
    }
    if (out.back().close != bars.back().Close / 10.0) state.SkipWithError("the feeder wrote other values");
}
BENCHMARK(BM_FeederOwnBars)->Unit(benchmark::kMicrosecond);

void BM_PlainConversionLoop(benchmark::State& state)
{
    const std::vector<KLineBar> bars = FeederBenchSeries();
    std::vector<HisBar> out(FeederBenchBars);
    const double rate = 10;
    for (auto _ : state) {
        for (int i = 0; i < FeederBenchBars; ++i) {
            const KLineBar& bar = bars[i];
            HisBar& r = out[i];
            std::memset(&r, 0, sizeof r);
            r.year = static_cast<std::uint16_t>(bar.DateTime.Year);
            r.month = static_cast<std::uint8_t>(bar.DateTime.Month);
            r.day = static_cast<std::uint8_t>(bar.DateTime.Day);
            r.hour = static_cast<std::uint8_t>(bar.DateTime.Hour);
            r.minute = static_cast<std::uint8_t>(bar.DateTime.Minute);
            r.index = i;
            r.open = bar.Open / rate;
            r.high = bar.High / rate;
            r.low = bar.Low / rate;
            r.close = bar.Close / rate;
            r.volume = bar.Volume;
            r.amount = bar.Amount;
            r.turnOver = bar.TurnOver;
            r.settle = bar.Clear / rate;
            r.volSell = bar.VolSell;
            r.volBuy = bar.Volume - bar.VolSell;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainConversionLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
