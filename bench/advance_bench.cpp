// The advanced data service's price change percent, asked once per cell of a quote report,
// against the quote-block copy it is built on, over 200 stocks of one market. The service
// finds the base quote data service through the SDK's getter, as in the running program.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../quotedata/tests/advance/AdvanceFixture.h"

namespace {

using namespace advtest;

constexpr int StockCount = 200;

struct ReportStage {
    ReportStage()
    {
        stage.Market(2000, L"SHFE", L"上海期货交易所");
        for (int i = 0; i < StockCount; ++i) {
            const std::wstring code = L"cu24" + std::to_wstring(10 + i);
            STKPTR stock = stage.Item(2000, code, 0, 10, L"CU" + std::to_wstring(410 + i));
            // A realistic record: a name and a variety longer than the small-text buffer.
            MarketRecord* market = stage.table.FindMarket(2000);
            BaseItemData& item = market->GetItem(stock.Serial)->Data;
            item.Name = L"沪铜" + std::to_wstring(2410 + i);
            item.Variety = L"copper";
            stage.Quote(stock, 70000 + i, 70100 + i, 70050, 70500 + i);
            stocks.push_back(stock);
        }
        service = stage.MakeService();
    }

    AdvanceStage stage { true };
    std::vector<STKPTR> stocks;
    Veko::Utility::Handle<Interface::AdvanceDataSvcI> service;
};

void BM_CopyQuote(benchmark::State& state)
{
    ReportStage report;
    const auto base = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    DynItemData quote;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(base->CopyQuote(report.stocks[i], &quote, sizeof(quote)));
        benchmark::DoNotOptimize(quote.Now);
        i = (i + 1) % report.stocks.size();
    }
}
BENCHMARK(BM_CopyQuote);

void BM_GetPriceChangePercent(benchmark::State& state)
{
    ReportStage report;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(report.service->GetPriceChangePercent(report.stocks[i], 2));
        i = (i + 1) % report.stocks.size();
    }
}
BENCHMARK(BM_GetPriceChangePercent);

}  // namespace
