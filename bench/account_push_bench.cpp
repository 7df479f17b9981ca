// A broker account's order and trade pushes over large books.
// - OnOrderPush and OnTradePush with 10,000 orders, 50,000 trades and 200 positions: each order
//   push moves one order on, each trade push books a new trade. The reference, in the same run,
//   is a book that clears its sorted flag at every change, so the next look-up sorts it again.
//   Targets: under 200 us a push, at least 10x the reference.
// - UpdateAveragePrices after an order and a trade answer of 10,000 orders and 50,000 trades,
//   against a plain copy of the same records. Target: under 50 ms. Each round works on a fresh
//   copy of the order answer (the prices it writes would make the next round skip every
//   order); BM_UpdateAveragePrices counts the copy, BM_UpdateAveragePricesAlone leaves it out.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "../accounts/tests/support/TableKindAccount.h"
#include "entity/books/AveragePrices.h"

namespace {

constexpr int Orders = 10000;
constexpr int Trades = 50000;
constexpr int Positions = 200;

Json::Value Header(const wchar_t* function)
{
    Json::Value header(Json::objectValue);
    header[L"1"] = L"0";
    header[L"3"] = function;
    return header;
}

std::wstring OrderNo(int i) { return L"O" + std::to_wstring(std::int64_t(i) * 7919 % Orders); }

Json::Value MakeOrderAnswer()
{
    Json::Value answer(Json::arrayValue);
    answer.append(Header(L"6019"));
    for (int i = 0; i < Orders; ++i) {
        Json::Value r(Json::objectValue);
        r[L"54"] = L"SHFE";
        r[L"63"] = L"rb" + std::to_wstring(2700 + i % Positions);
        r[L"65"] = OrderNo(i);
        r[L"112"] = i % 2 ? L"1" : L"0";
        r[L"117"] = L"0";
        r[L"130"] = L"1000000";
        r[L"113"] = L"0";
        r[L"156"] = L"1";
        r[L"46"] = std::to_wstring(100000 + i);
        answer.append(r);
    }
    return answer;
}

Json::Value MakeTradeAnswer()
{
    Json::Value answer(Json::arrayValue);
    answer.append(Header(L"6013"));
    for (int i = 0; i < Trades; ++i) {
        Json::Value r(Json::objectValue);
        r[L"54"] = L"SHFE";
        r[L"63"] = L"rb" + std::to_wstring(2700 + (i % Orders) % Positions);
        r[L"65"] = OrderNo(i % Orders);
        r[L"66"] = L"T" + std::to_wstring(std::int64_t(i) * 104729 % Trades);
        r[L"112"] = (i % Orders) % 2 ? L"1" : L"0";
        r[L"113"] = L"1";
        r[L"114"] = std::to_wstring(3500 + i % 50);
        answer.append(r);
    }
    return answer;
}

// Made once for every benchmark of the run.
const Json::Value& OrderAnswer()
{
    static const Json::Value answer = MakeOrderAnswer();
    return answer;
}

const Json::Value& TradeAnswer()
{
    static const Json::Value answer = MakeTradeAnswer();
    return answer;
}

class BenchAccount : public accounttest::TableKindAccount {
public:
    explicit BenchAccount(bool resortEveryChange) : m_resort(resortEveryChange)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        orderCache = OrderAnswer();
        tradeDetailCache = TradeAnswer();
        positionCache = Json::Value(Json::arrayValue);
        positionCache.append(Header(L"6014"));
        for (int i = 0; i < Positions; ++i) {
            Json::Value p(Json::objectValue);
            p[L"63"] = L"rb" + std::to_wstring(2700 + i);
            p[L"135"] = L"10";
            positionCache.append(p);
        }
        RebuildOrderBuffer();
        RebuildTradeBuffer();
    }
    bool OrderPush(Json::Value& push)
    {
        Unsort();
        return OnOrderPush(push);
    }
    bool TradePush(Json::Value& push)
    {
        Unsort();
        return OnTradePush(push);
    }

private:
    // The books as an append that clears the sorted flag leaves them.
    void Unsort()
    {
        if (!m_resort) return;
        Veko::Matrix::CAutoLock guard(accountLock);
        orderBuffer.sorted = false;
        tradeBuffer.sorted = false;
    }
    bool m_resort;
};

Json::Value Push(const wchar_t* function, Json::Value record)
{
    Json::Value push(Json::arrayValue);
    push.append(Header(function));
    push.append(std::move(record));
    return push;
}

void RunOrderPushes(benchmark::State& state, bool reference)
{
    Veko::Utility::Handle<BenchAccount> account(new BenchAccount(reference));
    long n = 0;
    for (auto _ : state) {
        Json::Value record(Json::objectValue);
        record[L"65"] = OrderNo(int(n % Orders));
        record[L"113"] = std::to_wstring(n / Orders + 1);
        record[L"156"] = L"2";
        Json::Value push = Push(L"56005", std::move(record));
        if (!account->OrderPush(push)) state.SkipWithError("an order push was not taken");
        ++n;
    }
}

void RunTradePushes(benchmark::State& state, bool reference)
{
    Veko::Utility::Handle<BenchAccount> account(new BenchAccount(reference));
    long n = 0;
    for (auto _ : state) {
        Json::Value record(Json::objectValue);
        record[L"65"] = OrderNo(int(n % Orders));
        record[L"66"] = L"N" + std::to_wstring(n);
        record[L"113"] = L"1";
        record[L"114"] = L"3501";
        Json::Value push = Push(L"56006", std::move(record));
        if (!account->TradePush(push)) state.SkipWithError("a trade push was not taken");
        ++n;
    }
}

void BM_OrderPush(benchmark::State& state) { RunOrderPushes(state, false); }
void BM_OrderPushResortingReference(benchmark::State& state) { RunOrderPushes(state, true); }
void BM_TradePush(benchmark::State& state) { RunTradePushes(state, false); }
void BM_TradePushResortingReference(benchmark::State& state) { RunTradePushes(state, true); }

void BM_UpdateAveragePrices(benchmark::State& state)
{
    const Json::Value& orders = OrderAnswer();
    const Json::Value& trades = TradeAnswer();
    for (auto _ : state) {
        Json::Value copy = orders;
        Veko::Account::UpdateAveragePrices(copy, trades, nullptr);
        benchmark::DoNotOptimize(copy);
    }
}

void BM_UpdateAveragePricesAlone(benchmark::State& state)
{
    const Json::Value& orders = OrderAnswer();
    const Json::Value& trades = TradeAnswer();
    for (auto _ : state) {
        state.PauseTiming();
        Json::Value copy = orders;
        state.ResumeTiming();
        Veko::Account::UpdateAveragePrices(copy, trades, nullptr);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        copy = Json::Value();
        state.ResumeTiming();
    }
}

void BM_PlainCopyReference(benchmark::State& state)
{
    const Json::Value& orders = OrderAnswer();
    const Json::Value& trades = TradeAnswer();
    for (auto _ : state) {
        Json::Value copy = orders;
        Json::Value tradeCopy = trades;
        benchmark::DoNotOptimize(copy);
        benchmark::DoNotOptimize(tradeCopy);
    }
}

}  // namespace

BENCHMARK(BM_OrderPush)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_OrderPushResortingReference)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_TradePush)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_TradePushResortingReference)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_UpdateAveragePrices)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UpdateAveragePricesAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlainCopyReference)->Unit(benchmark::kMillisecond)->Iterations(10);
