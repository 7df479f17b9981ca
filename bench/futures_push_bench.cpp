// The futures account's own trade push and its exercise freeze over large books.
// - OnTradePush with 200 positions, 10,000 orders, 50,000 trades and 1,000 exercise orders:
//   each push books a new trade of a known order (the combination test and the order's fills
//   included). The reference, in the same run, is the base account's trade push over the same
//   books. Target: within 1.5x of it.
// - ApplyExecOrderFreeze over 200 positions with 1,000 exercise orders, against the same pass
//   with an empty list. Target: within 3x.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "../accounts/tests/support/TableKindAccount.h"
#include "entity/kinds/FuturesEntityAccount.h"

namespace {

// Fills two kinds of account with the same generated books and times a trade push into each, then
// times the exercise freeze with a full and an empty list. The builders return answers as JSON
// arrays, a header first and the records after it. Filled stores these in the account's caches
// under its lock and rebuilds the buffers. One template loop pushes the trades for both kinds, so
// the record building costs the same on either side.
constexpr int Orders = 10000;
constexpr int Trades = 50000;
constexpr int Positions = 200;
constexpr int ExecOrders = 1000;

Json::Value Header(const wchar_t* function)
{
    Json::Value header(Json::objectValue);
    header[L"1"] = L"0";
    header[L"3"] = function;
    return header;
}

// 7919 shares no factor with 10,000, so the numbers are all distinct but scrambled: 0, 1, 2 become
// O0, O7919, O5838.
std::wstring OrderNo(int i) { return L"O" + std::to_wstring(std::int64_t(i) * 7919 % Orders); }
// The names wrap after rb2899, so order 200 is on rb2700 again and each contract has 50 orders.
std::wstring Contract(int i) { return L"rb" + std::to_wstring(2700 + i % Positions); }

Json::Value MakeOrders()
{
    Json::Value answer(Json::arrayValue);
    answer.append(Header(L"6019"));
    for (int i = 0; i < Orders; ++i) {
        Json::Value r(Json::objectValue);
        r[L"54"] = L"SHFE";
        r[L"63"] = Contract(i);
        r[L"65"] = OrderNo(i);
        r[L"112"] = L"0";
        r[L"117"] = L"0";
        r[L"119"] = L"1";
        r[L"130"] = L"1000000";
        r[L"113"] = L"0";
        r[L"156"] = L"1";
        r[L"46"] = std::to_wstring(100000 + i);
        answer.append(r);
    }
    return answer;
}

Json::Value MakeTrades()
{
    Json::Value answer(Json::arrayValue);
    answer.append(Header(L"6013"));
    for (int i = 0; i < Trades; ++i) {
        Json::Value r(Json::objectValue);
        r[L"54"] = L"SHFE";
        // Contract and order number come from the same wrapped index, so a trade agrees with its
        // order; each order gets five trades.
        r[L"63"] = Contract(i % Orders);
        r[L"65"] = OrderNo(i % Orders);
        // Distinct numbers again, as 104729 shares no factor with 50,000: trade 2 becomes T9458.
        // The product reaches about 5.2 billion, beyond 32 bits, hence the 64-bit cast.
        r[L"66"] = L"T" + std::to_wstring(std::int64_t(i) * 104729 % Trades);
        r[L"112"] = L"0";
        r[L"117"] = L"0";
        r[L"113"] = L"1";
        r[L"114"] = std::to_wstring(3500 + i % 50);
        answer.append(r);
    }
    return answer;
}

Json::Value MakePositions()
{
    Json::Value answer(Json::arrayValue);
    answer.append(Header(L"6014"));
    for (int i = 0; i < Positions; ++i) {
        Json::Value p(Json::objectValue);
        p[L"54"] = L"SHFE";
        p[L"63"] = Contract(i);
        p[L"112"] = L"0";
        p[L"119"] = L"1";
        p[L"742"] = i % 2 ? L"1" : L"2";
        p[L"135"] = L"100000";
        p[L"137"] = L"100000";
        p[L"145"] = L"0";
        answer.append(p);
    }
    return answer;
}

Json::Value MakeExecOrders(int count)
{
    Json::Value answer(Json::arrayValue);
    answer.append(Header(L"6103"));
    // A count of 0 still returns the header, so the empty list is an answer without records. With
    // 1,000, each contract gets five.
    for (int i = 0; i < count; ++i) {
        Json::Value r(Json::objectValue);
        r[L"65"] = L"E" + std::to_wstring(i);
        r[L"54"] = L"SHFE";
        r[L"63"] = Contract(i);
        r[L"156"] = i % 3 ? L"1" : L"2";
        r[L"261"] = L"1";
        r[L"130"] = L"1";
        answer.append(r);
    }
    return answer;
}

// Deriving from the account gives access to its inherited caches and push handler; the explicit
// this is needed because the base depends on the template parameter.
template <class Kind>
class Filled : public Kind {
public:
    Filled()
    {
        // Built once per account kind and copied into each new account, so later accounts skip the
        // generation.
        static const Json::Value orders = MakeOrders();
        static const Json::Value trades = MakeTrades();
        static const Json::Value positions = MakePositions();
        // Held until the constructor ends, so the caches, the generation number and the rebuilt
        // buffers change as one step.
        Veko::Matrix::CAutoLock guard(this->accountLock);
        this->orderCache = orders;
        this->tradeDetailCache = trades;
        this->positionCache = positions;
        ++this->positionCacheGeneration;
        this->RebuildOrderBuffer();
        this->RebuildTradeBuffer();
    }
    bool TradePush(Json::Value& push) { return this->OnTradePush(push); }
};

using FuturesBench = Filled<Veko::Account::FuturesEntityAccount>;
using BaseBench = Filled<accounttest::TableKindAccount>;

template <class Account>
void RunTradePushes(benchmark::State& state, Account& account)
{
    long n = 0;
    for (auto _ : state) {
        Json::Value push(Json::arrayValue);
        push.append(Header(L"56006"));
        Json::Value record(Json::objectValue);
        const int order = int(n % Orders);
        record[L"54"] = L"SHFE";
        record[L"63"] = Contract(order);
        record[L"65"] = OrderNo(order);
        // The N prefix cannot collide with the T numbers of the stored trades, and n grows with
        // each push, so each one is a new trade of a known order.
        record[L"66"] = L"N" + std::to_wstring(n);
        record[L"112"] = L"0";
        record[L"117"] = L"0";
        record[L"113"] = L"1";
        record[L"114"] = L"3501";
        push.append(std::move(record));
        // A refused push turns the run into an error, so the time of a refusal is never reported
        // as a result.
        if (!account.TradePush(push)) state.SkipWithError("a trade push was not taken");
        ++n;
    }
}

void BM_FuturesTradePush(benchmark::State& state)
{
    Veko::Utility::Handle<FuturesBench> account(new FuturesBench);
    account->StoreExecOrders(MakeExecOrders(ExecOrders));
    RunTradePushes(state, *account);
}

void BM_BaseTradePushReference(benchmark::State& state)
{
    Veko::Utility::Handle<BaseBench> account(new BaseBench);
    RunTradePushes(state, *account);
}

void RunFreeze(benchmark::State& state, int execOrders)
{
    Veko::Utility::Handle<FuturesBench> account(new FuturesBench);
    account->StoreExecOrders(MakeExecOrders(execOrders));
    // All passes use one account, so each starts from the state the previous pass left.
    for (auto _ : state) account->ApplyExecOrderFreeze();
}

void BM_ApplyExecOrderFreeze(benchmark::State& state) { RunFreeze(state, ExecOrders); }
void BM_ApplyExecOrderFreezeEmptyListReference(benchmark::State& state) { RunFreeze(state, 0); }

}  // namespace

// The fixed count keeps the books comparable: 2,000 pushes take the trades from 50,000 to 52,000
// for both kinds, while a count chosen by the library could differ between them.
BENCHMARK(BM_FuturesTradePush)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_BaseTradePushReference)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_ApplyExecOrderFreeze)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_ApplyExecOrderFreezeEmptyListReference)->Unit(benchmark::kMicrosecond)->Iterations(2000);
