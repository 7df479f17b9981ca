// The chart series library's time axis and value ranges against plain standard-library work on
// the same data in the same run.
// - CollectSeriesTimes of 8 interleaved series of 30,000 bars against std::merge of the same
//   sorted times one series after another and std::unique: at most 1.5 times the baseline.
// - GetValueRange over 2,000 visible positions of 8 items (one line each), per time and not,
//   against a plain min/max loop over the same values: at most 2 times the baseline.
// The items' lines come from a strategy manager registered in a fake container.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include "charts/layers/DataLib.h"
#include "component/ComponentFakes.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/StrategyMgrSvcI.h"

namespace {

using Veko::Utility::VirDate;

// SeriesBenchTime has this number written into it as the literal 8, so both must change together.
// With a ninth series, bar i of series 8 would fall on the same minute as bar i + 1 of series 0,
// and the times would no longer be distinct.
constexpr int SeriesCount = 8;
constexpr int BarCount = 30000;
constexpr int Visible = 2000;

// Bar i of series s: minute 8 i + s of the days from 2020-01-01, 240 minutes a day.
VirDate SeriesBenchTime(int s, int i)
{
    // Series 3, bar 100 gives minute 803, which is day 3 and minute 83 of that day: 2020-01-04
    // 10:23.
    const int minute = 8 * i + s;
    const int day = minute / 240;
    const int inDay = minute % 240;
    // Months of 28 days and years of 336 keep every date valid, and the result grows with the
    // minute number. The last one used, 239,999, lands on 2022-12-20 12:59.
    return VirDate(2020 + day / 336, 1 + (day / 28) % 12, 1 + day % 28, 9 + inDay / 60, inDay % 60, 0);
}

class SeriesBenchInstance : public Veko::Strategy::GuiStrategyProxyI {
public:
    std::wstring id;
    Veko::DataKey key;
    // Shifts the value sequence, so that the items do not all carry identical lines.
    int seed { 0 };

    std::wstring GetStgyId() override { return id; }
    void SetDataKey(const Veko::DataKey& k) override { key = k; }
    Veko::DataKey GetDataKey() override { return key; }
    bool IsRunning() override { return true; }
    void SetProxyParam(const Json::Value&) override {}
    Json::Value GetProxyParam() override { return {}; }
    std::uint8_t GetOutputCount() override { return 1; }
    Veko::Strategy::StrategyIndicatorInfo GetIndicatorInfo() override
    {
        Veko::Strategy::StrategyIndicatorInfo info;
        info.IndicatorId = 65537;
        info.Name = id;
        return info;
    }
    // Fills the record afresh on each call, whatever output index is asked for. The row count is
    // always BarCount, one value for each bar of the series.
    bool GetOutputData(Veko::Strategy::OutputDataObj& holder, int) override
    {
        _outputdata* record = holder.GetRecord();
        // Has to come before the new array is stored, because the assignment below overwrites the
        // record's pointer.
        record->ClearValues();
        record->kind = 0;
        record->count = BarCount;
        record->values = new CalcParam[BarCount];
        // 7919 and 10007 share no factor, so 10,007 successive rows take every value from 0 to
        // 5003 in steps of 0.5, in scattered order. With seed 1, row 1 gives 3960 and row 2 gives
        // 2916. The largest product, about 238 million, still fits an int.
        for (int r = 0; r < BarCount; ++r) record->values[r] = CalcParam::MakeDouble(((r * 7919 + seed) % 10007) * 0.5);
        return true;
    }
    std::shared_ptr<Veko::Strategy::CanvasI> GetCanvas() override { return {}; }
    void SetIndicatorInfo(const Veko::Strategy::StrategyIndicatorInfo&) override {}
};

class SeriesBenchStrategies : public Veko::Kernel::ServiceInterface, public Veko::Interface::StrategyMgrSvcI {
public:
    SeriesBenchStrategies() : ServiceInterface(L"Veko.Platform.Service.StrategyMgrSvr", 1) {}
    // A std::map keeps its elements in place when others are added, so pointers handed out by
    // GetInstance stay valid while more instances are created.
    std::map<std::wstring, SeriesBenchInstance> instances;

    std::wstring CreateInstance(const std::wstring& name, const Json::Value&) override
    {
        SeriesBenchInstance& instance = instances[name];
        instance.id = name;
        // The entry is already inserted when the size is read, so the first instance gets seed 1.
        // A repeated name reuses its entry but takes the current size as its seed.
        instance.seed = static_cast<int>(instances.size());
        return name;
    }
    void StartInstance(const std::wstring&, const Json::Value&) override {}
    void StopInstance(const std::wstring&, const Json::Value&) override {}
    void RemoveInstance(const std::wstring&) override {}
    Veko::Strategy::StrategyListI* GetStrategyList() override { return reinterpret_cast<Veko::Strategy::StrategyListI*>(this); }
    Veko::Strategy::GuiStrategyProxyI* GetInstance(const std::wstring& id) override
    {
        const auto found = instances.find(id);
        // The map keeps ownership of the instance; an unknown id yields null.
        return found == instances.end() ? nullptr : &found->second;
    }
};

// Members are built in the order declared, the registry needing the container, and destroyed in
// reverse, so the library goes before the strategies, the registry and the container.
struct SeriesBenchWorld {
    componenttest::Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer() };
    componenttest::ContainerGlobalScope scope { container.get() };
    componenttest::Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::Handle<SeriesBenchStrategies> strategies { new SeriesBenchStrategies };
    CDataLib lib;
    SubStockItemSet items;
    std::vector<std::vector<VirDate>> times;
    int first { 0 };

    // Aligned: every series has the same times, so that every item has a bar at every visible
    // position; otherwise they interleave.
    explicit SeriesBenchWorld(bool aligned)
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", componenttest::Handle<componenttest::Shared>(registry.get()));
        registry->RegisterAPI(componenttest::Handle<Veko::Interface::ServiceInterfaceI>(strategies.get()));
        for (int s = 0; s < SeriesCount; ++s) {
            std::vector<Veko::TrendPoint> points(BarCount);
            times.emplace_back();
            for (int i = 0; i < BarCount; ++i) {
                points[i].DateTime = SeriesBenchTime(aligned ? 0 : s, i);
                points[i].Open = points[i].High = points[i].Low = points[i].Close = 100 + i % 50;
                // Bars are made in ascending time, so each list is already sorted, as std::merge
                // requires in the baseline.
                times.back().push_back(points[i].DateTime);
            }
            Veko::DataKey key;
            key.Stock = Veko::STKPTR(2000, L"c" + std::to_wstring(s));
            key.DataType = L"Trend";
            lib.LoadTrendSeries({ points.data() }, { BarCount }, key, 0);
            SubStockItem item;
            item.key = key;
            // Equal to the IndicatorId that SeriesBenchInstance reports.
            item.indexId = 65537;
            item.name = L"s" + std::to_wstring(s);
            items.push_back(item);
        }
        lib.SetItems(items);
        lib.FetchAllLines();
        lib.CollectSeriesTimes(Veko::STKPTR());
        std::vector<VirDate> axis;
        // The visible window starts in the middle of the axis. The aligned world has 30,000
        // distinct times, the interleaved one 240,000.
        first = lib.GetTimeAxis(axis) / 2;
    }
    ~SeriesBenchWorld()
    {
        SubStockItemSet none;
        // The items are dropped while the strategy service is still registered; the two
        // registrations are then undone in the reverse of the constructor's order.
        lib.SetItems(none);
        registry->UnregisterAPI(componenttest::Handle<Veko::Interface::ServiceInterfaceI>(strategies.get()));
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    }
};

SeriesBenchWorld& SeriesBench()
{
    // Built on first use and never deleted, so its destructor does not run at exit among the other
    // statics. Callers fetch it before their timed loop, which keeps the construction out of the
    // figures.
    static SeriesBenchWorld* world = new SeriesBenchWorld(false);
    return *world;
}

SeriesBenchWorld& AlignedBench()
{
    static SeriesBenchWorld* world = new SeriesBenchWorld(true);
    return *world;
}

void BM_CollectSeriesTimes(benchmark::State& state)
{
    SeriesBenchWorld& world = SeriesBench();
    std::vector<VirDate> axis;
    for (auto _ : state) {
        // Reading the axis back is timed along with the collecting.
        world.lib.CollectSeriesTimes(Veko::STKPTR());
        benchmark::DoNotOptimize(world.lib.GetTimeAxis(axis));
    }
}
BENCHMARK(BM_CollectSeriesTimes)->Unit(benchmark::kMillisecond);

void BM_MergeUniqueBaseline(benchmark::State& state)
{
    SeriesBenchWorld& world = SeriesBench();
    // The buffers keep their room from one round to the next, as the library's do.
    std::vector<VirDate> merged;
    std::vector<VirDate> next;
    for (auto _ : state) {
        merged.clear();
        for (const auto& series : world.times) {
            // std::merge writes through a plain iterator and its output may not overlap its
            // inputs, hence a second buffer sized beforehand and swapped in afterwards.
            next.resize(merged.size() + series.size());
            std::merge(merged.begin(), merged.end(), series.begin(), series.end(), next.begin());
            merged.swap(next);
        }
        // The interleaved times are all distinct, so this pass compares 240,000 entries and
        // removes none.
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        benchmark::DoNotOptimize(merged.data());
    }
}
BENCHMARK(BM_MergeUniqueBaseline)->Unit(benchmark::kMillisecond);

void BM_GetValueRange(benchmark::State& state)
{
    SeriesBenchWorld& world = AlignedBench();
    const bool perTime = state.range(0) != 0;
    double min = 0;
    double max = 0;
    for (auto _ : state) {
        world.lib.GetValueRange(world.items, world.first, world.first + Visible, min, max, false, perTime);
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
    }
}
BENCHMARK(BM_GetValueRange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MinMaxBaseline(benchmark::State& state)
{
    SeriesBenchWorld& world = AlignedBench();
    std::vector<const CalcParam*> columns;
    for (const SubStockItem& item : world.items) {
        _outputdata* out = nullptr;
        world.lib.GetOutput(item, &out, 0, nullptr);
        columns.push_back(out->values);
    }
    // The axis position serves directly as a row number here. That holds only in the aligned
    // world, where every series has a bar at each position; half of the interleaved axis would lie
    // beyond the 30,000 rows of a column.
    const int from = world.first;
    for (auto _ : state) {
        // Opposite extremes, so that the first value read replaces both.
        double min = DBL_MAX;
        double max = -DBL_MAX;
        for (const CalcParam* column : columns) {
            for (int i = from; i < from + Visible; ++i) {
                const double v = CalcParamToDouble(column[i]);
                min = std::min(min, v);
                max = std::max(max, v);
            }
        }
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
    }
}
BENCHMARK(BM_MinMaxBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
