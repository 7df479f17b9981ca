// The item information panel's trade list while au2702 trades 1,000 times a second: a series that
// grows by 25 trades per 25 ms tick, and each tick one ReloadList with the hand-over to the list
// (its repaint included), at 1,000, 30,000 and 60,000 records, unfiltered (as the trade-detail
// panel reads) and filtered with a standard of 5. Peers in the same run:
// - the floor of rereading: a memcpy of the records plus one differencing pass;
// - appending only the 25 new rows;
// - the list's repaint alone, which the hand-over includes;
// - the reloads at 60,000 records with every text laid out anew, as before the thread kept them.
// Target at 60,000 records: at most 3 times the floor and at most 2 ms per reload.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "../platform/src/gdi/gdi_internal.h"
#include "../quotecom/tests/support/base_data_service.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "ui/FakeTheme.h"

namespace {

constexpr int TradesPerTick = 25;

const Veko::STKPTR BenchAu(2000, L"au2702");

// Tick n of the day: serial n, one lot more than n % 9, the running totals kept.
Veko::TickRecord BenchTrade(int serial, double& volume, double& interest)
{
    Veko::TickRecord record;
    record.Serial = serial;
    record.DateTime = Veko::Utility::VirDate(2026, 12, 30, 9, serial / 60 % 60, serial % 60);
    record.Now = 60000 + serial % 50;
    volume += 1 + serial % 9;
    interest += serial % 3 - 1;
    record.Volume = volume;
    record.Amount = 120000 + interest;
    record.TradeDirect = serial % 3;
    return record;
}

// One growing "Tick" or "PartTick" series of au2702, kept encoded as the service keeps it.
class BenchSeries : public quotetest::NullBaseQuoteDataSvc {
public:
    void Reset(int count)
    {
        bytes.clear();
        volume = interest = 0;
        records = 0;
        Grow(count);
    }
    void Grow(int count)
    {
        bytes.resize(static_cast<std::size_t>(records + count) * Veko::TickRecord::Size);
        for (int i = 0; i < count; ++i, ++records)
            BenchTrade(records, volume, interest).Encode(bytes.data() + std::size_t(records) * Veko::TickRecord::Size);
    }
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR&) override { return item; }
    std::int32_t CopyQuote(const Veko::STKPTR&, void* dst, std::uint32_t len) override
    {
        if (len < sizeof(Veko::DynItemData)) return 0;
        Veko::DynItemData quote {};
        quote.LastAmount = 120000;
        std::memcpy(dst, &quote, sizeof(quote));
        return static_cast<std::int32_t>(sizeof(quote));
    }
    std::int32_t GetSeriesData(const Veko::DataKey&, void* buf, std::int32_t len, std::int32_t* count) override
    {
        if (count) *count = records;
        if (!buf) return records * static_cast<std::int32_t>(Veko::TickRecord::Size);
        const std::size_t fit = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(std::max(len, 0)));
        std::memcpy(buf, bytes.data(), fit);
        return static_cast<std::int32_t>(fit);
    }

    std::shared_ptr<Veko::BaseItemData> item = [] {
        auto made = std::make_shared<Veko::BaseItemData>();
        made->MarketID = 2000;
        made->VKCode = L"au2702";
        made->PriceRate = 100;
        made->Deci = 2;
        made->VolShowUnit = 1;
        return made;
    }();
    std::vector<std::uint8_t> bytes;
    int records { 0 };
    double volume { 0 };
    double interest { 0 };
};

struct BenchWorld {
    BenchWorld()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        stage.AddRegistry();
        stage.AddTheme();
        stage.AddNormalCentre();
        stage.registry->RegisterAPI(series);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        SetDataQueueControl(false);
        HDC screen = GetDC(HWND());
        host.dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, 300, 600);
        ReleaseDC(HWND(), screen);
        SelectObject(host.dc, bitmap);
    }
    uitest::ContainerStage stage;
    Veko::Utility::Handle<BenchSeries> series { new BenchSeries };
    ElementHost host;
    HBITMAP bitmap {};
};

BenchWorld& World()
{
    static BenchWorld* world = new BenchWorld;
    return *world;
}

// A panel on au2702 whose list shows 300 x 600 pixels of rows.
std::unique_ptr<CItemInfoGraph> MakeBenchPanel(int standard)
{
    auto panel = std::make_unique<CItemInfoGraph>(&World().host, 0, L"");
    panel->stock = BenchAu;
    panel->item = *World().series->item;
    panel->requestKind = L"Tick";
    panel->bigDealStandard = standard;
    panel->MeasureRows();
    panel->listChild->SetPos(0, 0, 300, 600);
    return panel;
}

// The series grows by a tick's trades before each reload; it starts again at the size asked for
// every 100 ticks, outside the timing, so that the size stays near it.
void RunReloads(benchmark::State& state, int standard)
{
    BenchSeries& series = *World().series;
    const int size = static_cast<int>(state.range(0));
    series.Reset(size);
    const auto panel = MakeBenchPanel(standard);
    int ticks = 0;
    for (auto _ : state) {
        if (++ticks == 100) {
            state.PauseTiming();
            series.Reset(size);
            ticks = 0;
            state.ResumeTiming();
        }
        series.Grow(TradesPerTick);
        panel->ReloadList(0);
        benchmark::DoNotOptimize(panel->order.data());
    }
    state.counters["rows"] = static_cast<double>(panel->ticks.size());
    panel->OnDestroyElement();
}

void BM_TradeListReloadUnfiltered(benchmark::State& state) { RunReloads(state, 0); }
BENCHMARK(BM_TradeListReloadUnfiltered)->Arg(1000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMicrosecond);

void BM_TradeListReloadBigDeals(benchmark::State& state) { RunReloads(state, 5); }
BENCHMARK(BM_TradeListReloadBigDeals)->Arg(1000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMicrosecond);

void RunReloadsLaidOutAnew(benchmark::State& state, int standard)
{
    platform::gdi::UseKeptLayouts(false);
    RunReloads(state, standard);
    platform::gdi::UseKeptLayouts(true);
}

void BM_TradeListReloadUnfilteredLaidOutAnew(benchmark::State& state) { RunReloadsLaidOutAnew(state, 0); }
BENCHMARK(BM_TradeListReloadUnfilteredLaidOutAnew)->Arg(60000)->Unit(benchmark::kMicrosecond);

void BM_TradeListReloadBigDealsLaidOutAnew(benchmark::State& state) { RunReloadsLaidOutAnew(state, 5); }
BENCHMARK(BM_TradeListReloadBigDealsLaidOutAnew)->Arg(60000)->Unit(benchmark::kMicrosecond);

// What the hand-over's repaint of the list costs alone, whatever the rows: the reload's own cost
// is the difference.
void BM_TradeListRepaintOnly(benchmark::State& state)
{
    BenchSeries& series = *World().series;
    series.Reset(static_cast<int>(state.range(0)));
    const auto panel = MakeBenchPanel(0);
    panel->ReloadList(0);
    for (auto _ : state) panel->listChild->Repaint();
    panel->OnDestroyElement();
}
BENCHMARK(BM_TradeListRepaintOnly)->Arg(1000)->Arg(60000)->Unit(benchmark::kMicrosecond);

// The floor of rereading: the records copied and differenced once.
void BM_TradeListFloorCopyAndDifference(benchmark::State& state)
{
    BenchSeries& series = *World().series;
    series.Reset(static_cast<int>(state.range(0)));
    std::vector<Veko::TickRecord> rows(static_cast<std::size_t>(series.records));
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(rows.data()), series.bytes.data(), series.bytes.size());
        for (std::size_t i = rows.size() - 1; i >= 1; --i) {
            rows[i].Volume -= rows[i - 1].Volume;
            rows[i].Amount -= rows[i - 1].Amount;
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_TradeListFloorCopyAndDifference)->Arg(1000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMicrosecond);

// Only the tick's new rows: decoded, differenced against the last one and appended.
void BM_TradeListAppendNewRows(benchmark::State& state)
{
    BenchSeries& series = *World().series;
    const int size = static_cast<int>(state.range(0));
    series.Reset(size);
    std::vector<Veko::TickRecord> rows;
    std::vector<int> order;
    rows.reserve(static_cast<std::size_t>(size) + 2600);
    order.reserve(rows.capacity());
    for (int i = 0; i < size; ++i) {
        rows.push_back(Veko::TickRecord::Decode(series.bytes.data() + std::size_t(i) * Veko::TickRecord::Size));
        order.push_back(i);
    }
    double lastVolume = rows.back().Volume, lastAmount = rows.back().Amount;
    int ticks = 0;
    for (auto _ : state) {
        if (++ticks == 100) {
            state.PauseTiming();
            series.Reset(size);
            rows.resize(static_cast<std::size_t>(size));
            order.resize(static_cast<std::size_t>(size));
            lastVolume = series.volume;
            lastAmount = 120000 + series.interest;
            ticks = 0;
            state.ResumeTiming();
        }
        const int first = series.records;
        series.Grow(TradesPerTick);
        for (int i = first; i < series.records; ++i) {
            Veko::TickRecord row = Veko::TickRecord::Decode(series.bytes.data() + std::size_t(i) * Veko::TickRecord::Size);
            const double volume = row.Volume, amount = row.Amount;
            row.Volume -= lastVolume;
            row.Amount -= lastAmount;
            lastVolume = volume;
            lastAmount = amount;
            order.push_back(static_cast<int>(rows.size()));
            rows.push_back(row);
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_TradeListAppendNewRows)->Arg(1000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMicrosecond);

}  // namespace
