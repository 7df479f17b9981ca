// Report threads asking the same service at once.
#include <thread>
#include <vector>

#include "AdvanceTest.h"

namespace advtest {
namespace {

TEST_F(AdvanceTest, ThreadsGetTheirOwnStocksAnswers)
{
    Json::Value map(Json::objectValue);
    map[L"SHFE"].append(2000);
    stage.SetExchangeMap(map);
    stage.Market(2000, L"SHFE");
    constexpr int Stocks = 8;
    std::vector<STKPTR> stocks;
    for (int i = 0; i < Stocks; ++i) {
        stocks.push_back(stage.Item(2000, L"C" + std::to_wstring(i), 0, 1));
        // Each stock is i + 1 percent above its previous close.
        stage.Quote(stocks.back(), 1000, 0, 0, 1010 + 10 * i);
    }
    const auto service = stage.MakeService();
    stage.container->running = true;

    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < 2000; ++n) {
                const int i = (n + t) % Stocks;
                if (service->GetPriceChangePercent(stocks[i], 2) != i + 1.0) ++wrong[t];
                if (service->GetPriceChange(stocks[i], 2) != 10.0 * (i + 1)) ++wrong[t];
                Json::Value code(Json::objectValue);
                code[L"ExchangeCode"] = L"SHFE";
                code[L"ContractCode"] = stocks[i].VKCode;
                if (service->TradeCodeToStock(code) != stocks[i]) ++wrong[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace advtest
