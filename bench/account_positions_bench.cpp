// A broker account's position costing and copies. Targets: a 6014 of 200 SHFE positions over
// 20,000 trade details costed through TodayPositionCost under 100 ms; one closing trade
// (ClosingCost with its parcels) under 2 ms; GetPositions and GetOrders copies with 10,000
// orders under 5 ms. The limit each is read against: one plain walk that parses every trade
// record once ("walk").
#include <benchmark/benchmark.h>

#include <string>

#include "../accounts/tests/support/TableKindAccount.h"
#include "entity/books/BookRecords.h"
#include "entity/positions/PositionCosts.h"
#include "entity/positions/PositionRecord.h"

namespace {

using namespace Veko::Account;

constexpr int Positions = 200;
constexpr int Details = 20000;
constexpr int Orders = 10000;

std::wstring Contract(int i) { return L"rb" + std::to_wstring(2700 + i); }

// 100 trades of each of 200 contracts: opens and today's closes, the times rising.
Json::Value TradeDetails()
{
    Json::Value details(Json::arrayValue);
    details.append(Json::Value(Json::objectValue));
    for (int i = 0; i < Details; ++i) {
        Json::Value r(Json::objectValue);
        r[L"54"] = L"SHFE";
        r[L"63"] = Contract(i % Positions);
        const bool open = (i / Positions) % 3 != 2;
        r[L"112"] = open ? L"0" : L"1";
        r[L"117"] = open ? L"0" : L"2";
        r[L"113"] = L"1";
        r[L"114"] = std::to_wstring(3500 + i % 17);
        r[L"66"] = L"T" + std::to_wstring(i);
        wchar_t time[16];
        swprintf(time, 16, L"%08d", i);
        r[L"46"] = time;
        details.append(std::move(r));
    }
    return details;
}

void BM_PlainWalk(benchmark::State& state)
{
    Json::Value details = TradeDetails();
    for (auto _ : state) {
        double sum = 0;
        for (Json::ArrayIndex i = 1; i < details.size(); ++i) sum += ParseTradeRecordAndAmount(details[i]).amount;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainWalk)->Name("walk")->Unit(benchmark::kMillisecond);

void BM_TodayPositionCost(benchmark::State& state)
{
    Json::Value details = TradeDetails();
    for (auto _ : state) {
        std::int64_t volume = 0;
        for (int p = 0; p < Positions; ++p)
            volume += TodayPositionCost(details, L"SHFE", Contract(p), '0', 0, 34).first;
        benchmark::DoNotOptimize(volume);
    }
}
BENCHMARK(BM_TodayPositionCost)->Name("position_answer_200x20000")->Unit(benchmark::kMillisecond);

void BM_ClosingCost(benchmark::State& state)
{
    Json::Value details = TradeDetails();
    Json::Value last = details[details.size() - 1];
    last[L"112"] = L"1";
    last[L"117"] = L"2";
    const TradeEntry trade = ParseTradeRecord(last);
    PositionRecord position;
    position.exchangeCode = L"SHFE";
    position.contractCode = BookTextToWide(trade.contractCode);
    position.positionKind = '2';
    position.direction = '0';
    position.totalVolume = 33;
    for (auto _ : state) benchmark::DoNotOptimize(ClosingCost(details, position, trade));
}
BENCHMARK(BM_ClosingCost)->Name("closing_trade_push")->Unit(benchmark::kMillisecond);

class CopyAccount : public accounttest::TableKindAccount {};

void BM_Copies(benchmark::State& state)
{
    Veko::Utility::Handle<CopyAccount> account { new CopyAccount };
    Json::Value orders(Json::arrayValue);
    orders.append(Json::Value(Json::objectValue));
    for (int i = 0; i < Orders; ++i) {
        Json::Value r(Json::objectValue);
        r[L"65"] = std::to_wstring(i);
        r[L"54"] = L"SHFE";
        r[L"63"] = Contract(i % Positions);
        r[L"156"] = L"3";
        orders.append(std::move(r));
    }
    Json::Value positions(Json::arrayValue);
    positions.append(Json::Value(Json::objectValue));
    for (int p = 0; p < Positions; ++p) {
        Json::Value r(Json::objectValue);
        r[L"54"] = L"SHFE";
        r[L"63"] = Contract(p);
        r[L"135"] = L"34";
        positions.append(std::move(r));
    }
    account->Fill(accounttest::TableKindAccount::Cache::Order, orders);
    account->Fill(accounttest::TableKindAccount::Cache::Position, positions);
    for (auto _ : state) {
        benchmark::DoNotOptimize(account->GetPositions(Json::Value()));
        benchmark::DoNotOptimize(account->GetOrders(Json::Value(), Json::Value(Json::objectValue)));
    }
}
BENCHMARK(BM_Copies)->Name("copies_10000_orders")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
