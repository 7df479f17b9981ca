// A broker account's position costing and copies. Targets: a 6014 of 200 SHFE positions over
// 20,000 trade details costed through TodayPositionCost under 100 ms, and the whole position
// answer (OnPositionAnswer) within 5x of one std::sort of those details by contract key
// ("sort") and under 100 ms; one closing trade (ClosingCost with its parcels) under 2 ms;
// GetPositions and GetOrders copies with 10,000 orders under 5 ms. The position answer is
// timed both over trade details it costed before and right after they were refreshed
// ("after_refresh", as a full refresh asks 6013 and then 6014). Also read against: one
// plain walk that parses every trade record once ("walk"), and the index's rebuild after a
// full refresh ("index_rebuild"). The costing reads the account's index of the trade details,
// which it keeps in step with the cache; so the benchmarks keep one across their runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "../accounts/tests/support/GatewayStage.h"
#include "../accounts/tests/support/TableKindAccount.h"
#include "../quotecom/tests/qsession/fake_base_quote_data.h"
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
    TradeDetailIndex index;
    index.Rebuild(details);
    for (auto _ : state) {
        std::int64_t volume = 0;
        for (int p = 0; p < Positions; ++p)
            volume += TodayPositionCost(details, index, L"SHFE", Contract(p), '0', 0, 34).first;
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
    TradeDetailIndex index;
    index.Rebuild(details);
    for (auto _ : state) benchmark::DoNotOptimize(ClosingCost(details, index, position, trade));
}
BENCHMARK(BM_ClosingCost)->Name("closing_trade_push")->Unit(benchmark::kMillisecond);

void BM_IndexRebuild(benchmark::State& state)
{
    const Json::Value details = TradeDetails();
    TradeDetailIndex index;
    for (auto _ : state) {
        index.Rebuild(details);
        benchmark::DoNotOptimize(index.Covered());
    }
}
BENCHMARK(BM_IndexRebuild)->Name("index_rebuild_20000")->Unit(benchmark::kMillisecond);

// The floor of the position answer: the details ordered by contract key once.
void BM_SortByContract(benchmark::State& state)
{
    const Json::Value details = TradeDetails();
    for (auto _ : state) {
        std::vector<const Json::Value*> records;
        records.reserve(details.size());
        for (Json::ArrayIndex i = 1; i < details.size(); ++i) records.push_back(&details[i]);
        std::sort(records.begin(), records.end(), [](const Json::Value* a, const Json::Value* b) {
            const std::wstring& ea = (*a)[L"54"].asString();
            const std::wstring& eb = (*b)[L"54"].asString();
            if (ea != eb) return ea < eb;
            return (*a)[L"63"].asString() < (*b)[L"63"].asString();
        });
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_SortByContract)->Name("sort_20000_by_contract")->Unit(benchmark::kMillisecond);

// The same order from keys read once from each record.
void BM_SortByContractKeys(benchmark::State& state)
{
    const Json::Value details = TradeDetails();
    for (auto _ : state) {
        std::vector<std::pair<std::wstring, Json::ArrayIndex>> keys;
        keys.reserve(details.size());
        for (Json::ArrayIndex i = 1; i < details.size(); ++i)
            keys.emplace_back(TradeDetailKey(FieldText(details[i], L"54"), FieldText(details[i], L"63")), i);
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_SortByContractKeys)->Name("sort_20000_by_read_keys")->Unit(benchmark::kMillisecond);

std::vector<accounttest::TableKindAccount::Contract> AnswerContracts()
{
    std::vector<accounttest::TableKindAccount::Contract> table;
    for (int p = 0; p < Positions; ++p) {
        Json::Value info(Json::objectValue);
        info[L"54"] = L"SHFE";
        info[L"63"] = Contract(p);
        info[L"244"] = L"10";
        std::wstring upper = Contract(p);
        for (wchar_t& c : upper) c = wchar_t(std::towupper(c));
        table.push_back({ L"SHFE", upper, 1000 + p, info });
    }
    return table;
}

class AnswerQuotes : public qsessiontest::FakeBaseQuoteData {
public:
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR&) override
    {
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1000;
        item->Deci = 0;
        return item;
    }
};

class AnswerAccount : public accounttest::TableKindAccount {
public:
    AnswerAccount() : TableKindAccount(AnswerContracts()) {}
};

Json::Value PositionAnswer()
{
    Json::Value answer(Json::arrayValue);
    answer.append(Json::Value(Json::objectValue));
    for (int p = 0; p < Positions; ++p) {
        Json::Value r(Json::objectValue);
        r[L"54"] = L"SHFE";
        r[L"63"] = Contract(p);
        r[L"112"] = L"0";
        r[L"135"] = L"40";
        r[L"136"] = L"3490";
        r[L"139"] = L"3490";
        r[L"152"] = L"5000";
        answer.append(std::move(r));
    }
    return answer;
}

// The whole hook: 200 SHFE positions split over the account's 20,000 trade details, as a
// position query answers again over the same details.
void BM_PositionAnswer(benchmark::State& state)
{
    accounttest::GatewayStage stage;
    Veko::Utility::Handle<AnswerQuotes> quotes { new AnswerQuotes };
    stage.Add(quotes);
    Veko::Utility::Handle<AnswerAccount> account { new AnswerAccount };
    Json::Value details = TradeDetails();
    account->OnTradeDetailAnswer(details);
    const Json::Value answer = PositionAnswer();
    {
        // The first answer after the details came writes their amounts; the runs answer again.
        Json::Value first = answer;
        account->OnPositionAnswer(first);
    }
    for (auto _ : state) {
        Json::Value copy = answer;
        account->OnPositionAnswer(copy);
        benchmark::DoNotOptimize(copy);
    }
    const Json::Value positions = account->GetPositions(Json::Value());
    if (positions.size() != 2 * Positions + 1) state.SkipWithError("the positions did not split in two");
}
BENCHMARK(BM_PositionAnswer)->Name("position_answer_hook_200x20000")->Unit(benchmark::kMillisecond);

// The same hook as a full refresh runs it: right after the trade-detail answer (not timed).
void BM_PositionAnswerAfterRefresh(benchmark::State& state)
{
    accounttest::GatewayStage stage;
    Veko::Utility::Handle<AnswerQuotes> quotes { new AnswerQuotes };
    stage.Add(quotes);
    Veko::Utility::Handle<AnswerAccount> account { new AnswerAccount };
    const Json::Value details = TradeDetails();
    const Json::Value answer = PositionAnswer();
    for (auto _ : state) {
        state.PauseTiming();
        Json::Value refresh = details;
        account->OnTradeDetailAnswer(refresh);
        Json::Value copy = answer;
        state.ResumeTiming();
        account->OnPositionAnswer(copy);
        benchmark::DoNotOptimize(copy);
    }
    const Json::Value positions = account->GetPositions(Json::Value());
    if (positions.size() != 2 * Positions + 1) state.SkipWithError("the positions did not split in two");
}
BENCHMARK(BM_PositionAnswerAfterRefresh)->Name("position_answer_hook_after_refresh_200x20000")->Unit(benchmark::kMillisecond);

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
