// The contract database of the contract-list accounts. Targets: RebuildMappings of 5,000
// contracts over a 5,000-instrument generated universe within 1.5 times the bare loop of the
// same 5,000 FindStock calls ("findstock"; "findstock_keys" asks for the keys' upper-cased codes,
// as the rebuild does). "rebuild" reads the same list again, as every 6018 list that brings the
// account's contracts once more does: the list is compared with the kept keys as it is read;
// "rebuild_copy" does so over a copy, as the account passes its list; "rebuild_changed" over
// lists that differ from the last in their last contract, so that the tables are built anew
// after the whole list was compared. "rebuild_kept" is the map-only rebuild of 30007 and 30010,
// over the keys kept from that list, when every contract finds its instrument as before;
// "rebuild_kept_moved" when every instrument was numbered anew. A FindSTKPTR hit within 2 times
// one look-up of the same key in a std::map<Json::Value, STKPTR> ("map"), under 2 us; and
// readers never held longer than the swap while rebuilds run ("readers": FindSTKPTR times
// during rebuilds against the same calls with none running, and the swap's own time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "../quotecom/tests/support/base_data_service.h"
#include "component/ComponentFakes.h"
#include "common/AsciiUpper.h"
#include "entity/kinds/ContractDB.h"
#include "entity/kinds/ContractMappings.h"
#include "manager/ExchangeMgr.h"
#include "market/universe.h"
#include "platform/codec.h"
#include "sdk/component/ServiceGetter.h"

namespace {

using Veko::STKPTR;
using Veko::Account::ContractDB;
using Veko::Utility::Handle;
using Clock = std::chrono::steady_clock;

constexpr int Instruments = 5000;

// The quote data's look-up: a locked ordered map, as the data service keeps its markets.
class MapQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    void Add(const STKPTR& instrument) { m_instruments.insert(instrument); }
    std::shared_ptr<STKPTR> FindStock(std::int32_t market, const std::wstring& code, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        const auto found = m_instruments.find(STKPTR(market, code));
        if (found == m_instruments.end()) return nullptr;
        auto instrument = std::make_shared<STKPTR>(*found);
        instrument->Serial += serialShift;
        return instrument;
    }
    // Added to every serial answered, as a market's re-initialisation may number it anew.
    std::atomic<int> serialShift { 0 };

private:
    std::mutex m_lock;
    std::set<STKPTR> m_instruments;
};

struct Contract {
    int market;
    std::wstring code;
    Json::Value key;
};

struct DbStage {
    DbStage()
    {
        container->running = true;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        registry->RegisterAPI(quotes);
        const sim::market::Universe universe = sim::market::GeneratedUniverse(Instruments, 3);
        Json::Value exchanges(Json::objectValue);
        std::map<int, std::wstring> exchangeOf;
        for (const auto& market : universe.markets) {
            const std::wstring code = platform::Utf8ToWide(market.code);
            exchanges[code].append(market.id);
            exchangeOf[market.id] = code;
        }
        container->SetStoredJPath(Veko::Account::ExchangeMgr::ExchangeMapPath, exchanges);
        Veko::Account::ExchangeMgr::Instance().Load();
        list.append(Json::Value(Json::objectValue));
        for (const auto& contract : universe.Contracts()) {
            const std::wstring code = platform::Utf8ToWide(contract.code);
            quotes->Add(STKPTR(contract.market, code, contract.market, int(contracts.size())));
            Json::Value record(Json::objectValue);
            record[L"54"] = exchangeOf[contract.market];
            record[L"63"] = code;
            record[L"244"] = L"10";
            list.append(record);
            Json::Value key(Json::objectValue);
            key[L"54"] = exchangeOf[contract.market];
            key[L"63"] = Veko::Account::AsciiUpper(code);
            contracts.push_back({ contract.market, code, key });
        }
        db.RebuildMappings(list, false, ListRevision);
    }

    static constexpr std::uint64_t ListRevision = 1;

    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<MapQuotes> quotes { new MapQuotes };
    Json::Value list { Json::arrayValue };
    std::vector<Contract> contracts;
    ContractDB db;
};

DbStage& Stage()
{
    static DbStage* const stage = new DbStage;
    return *stage;
}

void BM_FindStockLoop(benchmark::State& state)
{
    DbStage& stage = Stage();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    for (auto _ : state) {
        int found = 0;
        for (const Contract& c : stage.contracts) found += quotes->FindStock(c.market, c.code, Json::Value()) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindStockLoop)->Name("findstock")->Unit(benchmark::kMillisecond);

// The same loop with the codes the rebuild asks for: the contract keys' upper-cased codes,
// which the quote data compare letter by letter with their lower-case ones.
void BM_FindStockLoopOfKeys(benchmark::State& state)
{
    DbStage& stage = Stage();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    std::vector<std::wstring> codes;
    for (const Contract& c : stage.contracts) codes.push_back(c.key[L"63"].asString());
    for (auto _ : state) {
        int found = 0;
        for (std::size_t i = 0; i < codes.size(); ++i)
            found += quotes->FindStock(stage.contracts[i].market, codes[i], Json::Value()) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindStockLoopOfKeys)->Name("findstock_keys")->Unit(benchmark::kMillisecond);

void BM_RebuildMappings(benchmark::State& state)
{
    DbStage& stage = Stage();
    for (auto _ : state) stage.db.RebuildMappings(stage.list, true);
    state.counters["matched"] = double(stage.db.GetMarketIDs().size());
}
BENCHMARK(BM_RebuildMappings)->Name("rebuild")->Unit(benchmark::kMillisecond);

// The same over a copy of the list, as the account passes one (GetContracts copies its cache):
// a copied record lies in one block, a record made member by member in several.
void BM_RebuildMappingsOfACopy(benchmark::State& state)
{
    DbStage& stage = Stage();
    const Json::Value copy = stage.list;
    for (auto _ : state) stage.db.RebuildMappings(copy, true);
    state.counters["matched"] = double(stage.db.GetMarketIDs().size());
}
BENCHMARK(BM_RebuildMappingsOfACopy)->Name("rebuild_copy")->Unit(benchmark::kMillisecond);

void BM_RebuildMappingsOfChangedLists(benchmark::State& state)
{
    DbStage& stage = Stage();
    Json::Value lists[2] = { stage.list, stage.list };
    for (int i = 0; i < 2; ++i) lists[i][lists[i].size() - 1][L"63"] = i == 0 ? L"zz0001" : L"zz0002";
    int next = 0;
    for (auto _ : state) {
        stage.db.RebuildMappings(lists[next], true);
        next = 1 - next;
    }
    stage.db.RebuildMappings(stage.list, true, DbStage::ListRevision);
    state.counters["matched"] = double(stage.db.GetMarketIDs().size());
}
BENCHMARK(BM_RebuildMappingsOfChangedLists)->Name("rebuild_changed")->Unit(benchmark::kMillisecond);

void BM_RebuildKeptMappings(benchmark::State& state)
{
    DbStage& stage = Stage();
    stage.db.RebuildMappings(stage.list, true, DbStage::ListRevision);
    for (auto _ : state)
        if (!stage.db.RebuildKeptMappings(DbStage::ListRevision)) state.SkipWithError("no kept keys");
    state.counters["matched"] = double(stage.db.GetMarketIDs().size());
}
BENCHMARK(BM_RebuildKeptMappings)->Name("rebuild_kept")->Unit(benchmark::kMillisecond);

// The same after every instrument was numbered anew, as a re-initialised market may be.
void BM_RebuildKeptMappingsOfMovedInstruments(benchmark::State& state)
{
    DbStage& stage = Stage();
    stage.db.RebuildMappings(stage.list, true, DbStage::ListRevision);
    for (auto _ : state) {
        ++stage.quotes->serialShift;
        if (!stage.db.RebuildKeptMappings(DbStage::ListRevision)) state.SkipWithError("no kept keys");
    }
    stage.quotes->serialShift = 0;
    state.counters["matched"] = double(stage.db.GetMarketIDs().size());
}
BENCHMARK(BM_RebuildKeptMappingsOfMovedInstruments)->Name("rebuild_kept_moved")->Unit(benchmark::kMillisecond);

void BM_MapLookup(benchmark::State& state)
{
    DbStage& stage = Stage();
    std::map<Json::Value, STKPTR> map;
    for (const Contract& c : stage.contracts) map.emplace(c.key, STKPTR(c.market, c.code));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto found = map.find(stage.contracts[i].key);
        benchmark::DoNotOptimize(found->second.MarketID);
        i = (i + 1) % stage.contracts.size();
    }
}
BENCHMARK(BM_MapLookup)->Name("map")->Unit(benchmark::kNanosecond);

void BM_FindSTKPTR(benchmark::State& state)
{
    DbStage& stage = Stage();
    std::size_t i = 0;
    for (auto _ : state) {
        const STKPTR found = stage.db.FindSTKPTR(stage.contracts[i].key);
        benchmark::DoNotOptimize(found.MarketID);
        i = (i + 1) % stage.contracts.size();
    }
}
BENCHMARK(BM_FindSTKPTR)->Name("findstkptr")->Unit(benchmark::kNanosecond);

// FindSTKPTR call times over `calls` calls, sorted.
std::vector<double> ReaderTimes(DbStage& stage, std::size_t calls)
{
    std::vector<double> times;
    times.reserve(calls);
    for (std::size_t i = 0; i < calls; ++i) {
        const auto start = Clock::now();
        const STKPTR found = stage.db.FindSTKPTR(stage.contracts[i % stage.contracts.size()].key);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        benchmark::DoNotOptimize(found.MarketID);
    }
    std::sort(times.begin(), times.end());
    return times;
}

double Quantile(const std::vector<double>& sorted, double q) { return sorted[std::size_t(q * double(sorted.size() - 1))]; }

// FindSTKPTR while another thread rebuilds without a pause, against the same calls with no
// rebuild running ("idle_"): a reader that waited for a rebuild's search would show its
// milliseconds in the upper quantiles, one that waits for the swap only matches the idle run,
// whose longest calls are the loaded machine descheduling the thread. swap_us is the longest
// of 1,000 swaps of two full mapping tables, the only work done under the lock.
void BM_ReadersDuringRebuild(benchmark::State& state)
{
    DbStage& stage = Stage();
    constexpr std::size_t calls = 200000;
    std::vector<double> idle, busy;
    std::size_t rebuilds = 0;
    for (auto _ : state) {
        idle = ReaderTimes(stage, calls);
        std::atomic<bool> stop { false };
        std::thread rebuilder([&] {
            for (; !stop; ++rebuilds) stage.db.RebuildMappings(stage.list, true);
        });
        busy = ReaderTimes(stage, calls);
        stop = true;
        rebuilder.join();
    }
    Veko::Account::ContractMappings a, b;
    for (Veko::Account::ContractMappings* table : { &a, &b }) {
        table->Reserve(stage.contracts.size());
        for (const Contract& c : stage.contracts)
            table->AddContract(c.key[L"54"].asString(), c.key[L"63"].asString(), STKPTR(c.market, c.code, c.market, 0));
    }
    double swap = 0;
    for (int i = 0; i < 1000; ++i) {
        const auto start = Clock::now();
        a.Swap(b);
        swap = std::max(swap, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["swap_us"] = swap;
    state.counters["rebuilds"] = double(rebuilds);
    state.counters["max_us"] = busy.back();
    state.counters["p9999_us"] = Quantile(busy, 0.9999);
    state.counters["p999_us"] = Quantile(busy, 0.999);
    state.counters["idle_max_us"] = idle.back();
    state.counters["idle_p9999_us"] = Quantile(idle, 0.9999);
    state.counters["idle_p999_us"] = Quantile(idle, 0.999);
}
BENCHMARK(BM_ReadersDuringRebuild)->Name("readers")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
