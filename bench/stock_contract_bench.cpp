// The stock account's contract look-up: FindSTKPTR over 5,000 codes (the exchange list, the
// exchange's code expression, FindInMarkets) against the bare FindInMarkets calls of the same
// codes ("bare"). Target: within 2x of it; the expressions are compiled once, at construction.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "../quotecom/tests/support/base_data_service.h"
#include "../quotedata/tests/support/TreeContainer.h"
#include "entity/kinds/StockEntityAccount.h"
#include "manager/ExchangeMgr.h"
#include "sdk/util/JsonConvert.h"

namespace {

using namespace Veko::Account;
using Veko::Utility::Handle;

// Must stay at or below 10,000: Code pads to four digits, and with five the unsigned 4 -
// digits.size() would wrap to a huge fill count.
constexpr int Codes = 5000;
// The same number is written out in the exchange map JSON in StockStage. The two must agree, since
// HashedQuotes answers nothing for another market.
constexpr int SzseMarket = 1100;

// Odd numbers get the prefix 30 and even ones 00, so both branches of the exchange's expression
// are used: 7 gives 300007 and 42 gives 000042. The last four digits are i itself, so no two codes
// are equal.
std::wstring Code(int i)
{
    std::wstring digits = std::to_wstring(i);
    return (i % 2 ? L"30" : L"00") + std::wstring(4 - digits.size(), L'0') + digits;
}

// The quote data's look-up as a hash of codes.
class HashedQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    HashedQuotes()
    {
        for (int i = 0; i < Codes; ++i) m_stocks.emplace(Code(i), Veko::STKPTR(SzseMarket, Code(i), SzseMarket, i));
    }
    // A hit allocates a fresh copy, so a caller never holds the map's own entry. Both benchmarks
    // pay for that copy on each code found.
    std::shared_ptr<Veko::STKPTR> FindStock(std::int32_t market, const std::wstring& code, const Json::Value&) override
    {
        if (market != SzseMarket) return {};
        const auto found = m_stocks.find(code);
        return found == m_stocks.end() ? nullptr : std::make_shared<Veko::STKPTR>(found->second);
    }

private:
    std::unordered_map<std::wstring, Veko::STKPTR> m_stocks;
};

// Members are built in declaration order, as the registry needs the container, and destroyed in
// reverse. The destructor's body runs before any of that, so the exchange manager goes while the
// container and its scope still exist.
struct StockStage {
    StockStage()
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(quotes.get()));
        container->SetJPathValue(ExchangeMgr::ExchangeMapPath, ParseJsonText(LR"({"SZSE": [1100]})"));
        ExchangeMgr::Instance().Load();
        // The list and the rule have to be in place before an account is constructed, because the
        // expressions are compiled then.
        container->SetJPathValue(StockEntityAccount::ExchangeListPath, ParseJsonText(LR"(["SZSE"])"));
        container->SetJPathValue(StockEntityAccount::ExchangeCodeRulePath,
                                 ParseJsonText(LR"({"SZSE": "^(00|30)[0-9]{4}$"})"));
        for (int i = 0; i < Codes; ++i) {
            Json::Value key(Json::objectValue);
            // The exchange name here must match the one in the map, the list and the rule above.
            key[L"54"] = L"SZSE";
            key[L"63"] = Code(i);
            keys.push_back(std::move(key));
        }
    }
    ~StockStage() { ExchangeMgr::DeleteInstance(); }

    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<HashedQuotes> quotes { new HashedQuotes };
    std::vector<Json::Value> keys;
};

void BM_BareFindInMarkets(benchmark::State& state)
{
    StockStage stage;
    ContractDB database;
    const std::vector<int> markets { SzseMarket };
    for (auto _ : state) {
        int found = 0;
        for (const Json::Value& key : stage.keys)
            found += IsMatchedSTKPTR(database.FindInMarkets(key[L"63"].asString(), markets, Json::Value()));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_BareFindInMarkets)->Name("bare")->Unit(benchmark::kMillisecond);

void BM_StockFindSTKPTR(benchmark::State& state)
{
    StockStage stage;
    // Built after the stage, whose settings it needs, and outside the loop, so compiling the
    // expressions is not timed.
    Handle<StockEntityAccount> account(new StockEntityAccount);
    for (auto _ : state) {
        int found = 0;
        for (const Json::Value& key : stage.keys) found += IsMatchedSTKPTR(account->FindSTKPTR(key));
        // Failed look-ups may cost less than hits, so a run that misses even one of the 5000 codes
        // is reported as an error and not as a time.
        if (found != Codes) state.SkipWithError("a code was not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_StockFindSTKPTR)->Name("stock FindSTKPTR")->Unit(benchmark::kMillisecond);

}  // namespace
