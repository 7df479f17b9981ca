// Sorting a quote report of 5,000 rows through its column layout, over the real base quote
// data and advanced data services: by the latest price (a key from the row's own quote), by
// the change in percent (a service call per row) and by the name (GBK bytes), each against
// std::sort of the same keys prepared beforehand in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "../quotedata/tests/support/TreeContainer.h"
#include "advance/AdvanceDataSvc.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "boards/ColumnSvc.h"
#include "boards/ColumnValues.h"
#include "boards/QuoteItem.h"
#include "boards/UserReportColInfo.h"
#include "platform/codec.h"
#include "tables/MarketTable.h"

namespace {

using Veko::Utility::Handle;

constexpr int ReportRows = 5000;
constexpr int MarketId = 2000;

class ReportSortStage {
public:
    ReportSortStage()
    {
        container->running = true;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(base);
        registry->RegisterAPI(advance);
        registry->RegisterAPI(columns);
        AddRows();
        // Resolved, as the keys a report takes from the market's stock list.
        for (zrfunc::QuoteItem& row : rows) base->ResolveStock(row.key);
        layout.AddColumn(4);
        layout.AddColumn(22);
        layout.AddColumn(1);
    }
    ~ReportSortStage()
    {
        container->running = false;
        registry->UnregisterAPI(columns);
        registry->UnregisterAPI(advance);
        registry->UnregisterAPI(base);
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().ClearMarkets();
    }

    std::vector<int> Identity() const
    {
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        return order;
    }

    std::vector<zrfunc::QuoteItem> rows;
    zrfunc::UserReportColInfo layout;

private:
    void AddRows()
    {
        static const wchar_t* const varieties[] = { L"沪铜", L"沪铝", L"螺纹", L"豆粕", L"白糖", L"棉花", L"玉米", L"橡胶" };
        std::mt19937 random(7);
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketRecord market;
        market.Base.MarketID = MarketId;
        market.Base.Code = L"SHFE";
        Veko::MarketTable::Instance().AddMarket(std::move(market));
        for (int i = 0; i < ReportRows; ++i) {
            Veko::BaseItemData item;
            item.MarketID = MarketId;
            item.VKCode = L"c" + std::to_wstring(100000 + i);
            item.Name = varieties[random() % 8] + std::to_wstring(random() % 10000);
            item.PriceRate = 100;
            item.Deci = 2;
            item.VolShowUnit = 1;
            Veko::DynItemData quote;
            // One row in fifty without a trade yet.
            quote.Now = random() % 50 == 0 ? 0 : static_cast<std::int32_t>(100000 + random() % 900000);
            quote.LastClose = static_cast<std::int32_t>(100000 + random() % 900000);
            quote.LastClear = quote.LastClose;
            quote.Volume = random() % 100000;
            Veko::MarketTable::Instance().FindMarket(MarketId)->AddItem(item, quote);
            zrfunc::QuoteItem row;
            row.key = Veko::STKPTR(MarketId, item.VKCode);
            row.item = item;
            row.quote = quote;
            rows.push_back(row);
        }
    }

    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<zrfunc::ColumnSvc> columns { new zrfunc::ColumnSvc(Json::Value()) };
};

void SortAtPosition(benchmark::State& state, int position)
{
    ReportSortStage stage;
    for (auto _ : state) {
        std::vector<int> order = stage.Identity();
        stage.layout.SortRowsAtPosition(position, stage.rows, order, false);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * ReportRows);
}

// The keys prepared once, then sorted each time as the layout sorts them.
template <class Key>
void SortPreparedKeys(benchmark::State& state, const std::vector<Key>& keys)
{
    std::vector<int> identity(keys.size());
    std::iota(identity.begin(), identity.end(), 0);
    for (auto _ : state) {
        std::vector<int> order = identity;
        std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[b] < keys[a]; });
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * ReportRows);
}

template <class Key, class KeyOf>
void SortWithStd(benchmark::State& state, KeyOf keyOf)
{
    ReportSortStage stage;
    std::vector<Key> keys;
    keys.reserve(stage.rows.size());
    for (const zrfunc::QuoteItem& row : stage.rows) keys.push_back(keyOf(row));
    SortPreparedKeys(state, keys);
}

double NumericKey(const zrfunc::QuoteItem& row, int column)
{
    const double value = zrfunc::GetColumnValue(row, column);
    return value == zrfunc::NoColumnValue ? -1e308 : value;
}

void BM_LayoutSortByLatest(benchmark::State& state) { SortAtPosition(state, 0); }
void BM_StdSortByLatest(benchmark::State& state)
{
    SortWithStd<double>(state, [](const zrfunc::QuoteItem& row) { return NumericKey(row, 4); });
}
void BM_LayoutSortByChangePercent(benchmark::State& state) { SortAtPosition(state, 1); }
void BM_StdSortByChangePercent(benchmark::State& state)
{
    SortWithStd<double>(state, [](const zrfunc::QuoteItem& row) { return NumericKey(row, 22); });
}
void BM_LayoutSortByName(benchmark::State& state) { SortAtPosition(state, 2); }
void BM_StdSortByName(benchmark::State& state)
{
    SortWithStd<std::string>(state, [](const zrfunc::QuoteItem& row) { return platform::WideToAnsi(row.item.Name); });
}

BENCHMARK(BM_LayoutSortByLatest);
BENCHMARK(BM_StdSortByLatest);
BENCHMARK(BM_LayoutSortByChangePercent);
BENCHMARK(BM_StdSortByChangePercent);
BENCHMARK(BM_LayoutSortByName);
BENCHMARK(BM_StdSortByName);

}  // namespace
