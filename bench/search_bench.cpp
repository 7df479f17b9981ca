// The search service over the widest simulated market (GeneratedUniverse(15300, 7), through a
// data-service double): one query per keystroke of "rb2705", "lw", "螺纹" and "2705", against
// a plain case-insensitive substring scan over the same codes, names and initials; and the
// instruments' reload of 30007, alone and while the search box searches.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "SearchDataDouble.h"
#include "component/ComponentFakes.h"
#include "manage/search/SearchService.h"
#include "market/universe.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/ui/SearchLetters.h"

namespace {

namespace fs = std::filesystem;
using Veko::Utility::Handle;

// No indicators: the benchmark measures the instruments.
class NoIndicators : public zrmanage::IndicatorCatalogue {
public:
    // Zero groups and zero indices leave a loop over the catalogue nothing to visit, so only a
    // caller that ignores the counts gets the null of GetIndexInfo.
    int GetGroupNum(short) override { return 0; }
    int GetGroupID(short, int) override { return 0; }
    int GetIndexCount() override { return 0; }
    const tag_INDEXINFO* GetIndexInfo(int) override { return nullptr; }
};

// Each typed text grows by one character per entry: indices 0 to 5 are "r" to "rb2705", 6 and 7
// end at "lw", 8 and 9 at "螺纹", 10 to 13 at "2705". The benchmarks' argument is an index into this
// table, and a new entry extends both of them.
const wchar_t* const Keystrokes[] = { L"r",  L"rb",  L"rb2", L"rb27", L"rb270", L"rb2705", L"l",
                                      L"lw", L"螺", L"螺纹", L"2",   L"27",   L"270",   L"2705" };

// The installation folder with the shipped category file, the double registered in a fake
// container, and the index loaded.
struct SearchStage {
    SearchStage()
    {
        // The folders come first because an ofstream creates no missing directory, and its failed
        // open would pass silently here.
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "Cfg" / "UICfg");
        // Binary mode keeps the UTF-16 bytes as they are. The stream is a temporary, so it is
        // flushed and closed at the end of this statement, before the service loads.
        std::ofstream(m_root / "Cfg" / "UICfg" / "SearchSvc.ini", std::ios::binary) << platform::WideToUtf16LE(
            L"最近选中\r\n快捷键\r\n合约-2000,2100,2200,2300,2400\r\n合约-other,2\r\n指标\r\n板块\r\n页面\r\n");
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        registry->RegisterAPI(data);

        const sim::market::Universe universe = sim::market::GeneratedUniverse(15300, 7);
        for (const auto& market : universe.markets) data->AddMarket(market.id, platform::Utf8ToWide(market.name));
        for (const auto& contract : universe.Contracts()) {
            const std::wstring name = platform::Utf8ToWide(sim::market::ContractName(*contract.variety, contract.code));
            data->AddItem(contract.market, platform::Utf8ToWide(contract.code), name, contract.variety->group.id);
            data->SetGroupFlag(contract.market, contract.variety->group.id, contract.variety->group.flag);
            // The three lists stay parallel: index i is the same contract in codes, names and
            // spells. The plain scan bounds its loop by codes alone, so a contract must be added
            // to all of them.
            codes.push_back(platform::Utf8ToWide(contract.code));
            names.push_back(name);
            spells.push_back(GetSearchItemInitials(name));
        }
        // Built only after the program folder is set and the double is filled, so that the two
        // loads below find the category file and the instruments.
        service = Handle<zrmanage::SearchService>(new zrmanage::SearchService(std::make_shared<NoIndicators>()));
        service->Load();
        service->Data().LoadAll();
    }
    ~SearchStage()
    {
        // The service is let go while the double is still registered and the folder still exists.
        service = {};
        registry->UnregisterAPI(data);
        platform::SetProgramFolderForTesting(L"");
        // The overload with an error code does not report a failed removal by throwing, which
        // would end the process from a destructor.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path m_root { fs::temp_directory_path() / ("search_bench_" + std::to_string(::getpid())) };
    // Declaration order matters from here: the registry and the scope are built from the
    // container, and members are destroyed in reverse, so the scope ends before the container's
    // handle is released.
    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<managetest::SearchDataDouble> data { new managetest::SearchDataDouble };
    Handle<zrmanage::SearchService> service;
    std::vector<std::wstring> codes, names, spells;
};

SearchStage& Stage()
{
    // Built at the first call and shared by the benchmarks, which call it ahead of their timed
    // loops, so the loading is not measured.
    static SearchStage stage;
    return stage;
}

// Only A to Z are folded: 'R' (82) becomes 'r' (114), while digits and Chinese characters pass
// unchanged.
wchar_t Fold(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

// Tries each start at which the query still fits. For "27" in "rb2705" starts 0 and 1 fail on the
// first character and start 2 matches both. An empty query matches any text.
bool ContainsFolded(const std::wstring& text, const std::wstring& query)
{
    if (query.size() > text.size()) return false;
    for (std::size_t at = 0; at + query.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < query.size() && Fold(text[at + i]) == Fold(query[i])) ++i;
        if (i == query.size()) return true;
    }
    return false;
}

void BM_SearchKeystroke(benchmark::State& state)
{
    SearchStage& stage = Stage();
    const std::wstring query = Keystrokes[state.range(0)];
    state.SetLabel(platform::WideToUtf8(query));
    std::size_t found = 0;
    for (auto _ : state) {
        Veko::Interface::SearchResults results;
        std::int32_t id = -1;
        stage.service->Search({}, query, id, results, {});
        found = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["results"] = static_cast<double>(found);
}
// DenseRange includes both ends, hence the minus one: 14 entries give arguments 0 to 13.
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, std::size(Keystrokes) - 1)->Unit(benchmark::kMicrosecond);

// The peer: every code, name and initials text tested for the query, hits counted.
void BM_PlainSubstringScan(benchmark::State& state)
{
    SearchStage& stage = Stage();
    const std::wstring query = Keystrokes[state.range(0)];
    state.SetLabel(platform::WideToUtf8(query));
    std::size_t hits = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter reports the hits of one scan. The || yields 0 or
        // 1, so an instrument matching by both code and name counts once.
        hits = 0;
        for (std::size_t i = 0; i < stage.codes.size(); ++i)
            hits += ContainsFolded(stage.codes[i], query) || ContainsFolded(stage.names[i], query) ||
                    ContainsFolded(stage.spells[i], query);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["results"] = static_cast<double>(hits);
}
BENCHMARK(BM_PlainSubstringScan)->DenseRange(0, std::size(Keystrokes) - 1)->Unit(benchmark::kMicrosecond);

// What 30007 costs: the instruments of the five markets built again and published.
void BM_ReloadInstruments(benchmark::State& state)
{
    SearchStage& stage = Stage();
    for (auto _ : state) stage.service->Data().LoadContractItems();
    state.counters["instruments"] = static_cast<double>(stage.service->Data().ContractItems()->size());
}
BENCHMARK(BM_ReloadInstruments)->Unit(benchmark::kMillisecond)->UseRealTime();

// A keystroke while another thread reloads the instruments without pause: the query waits at
// most for one publish, never for a build.
void BM_SearchDuringReloads(benchmark::State& state)
{
    SearchStage& stage = Stage();
    std::atomic<bool> running { true };
    std::atomic<int> reloads { 0 };
    // The lambda captures locals by reference, so the thread has to be joined before this function
    // returns.
    std::thread reloader([&] {
        while (running) {
            stage.service->Data().LoadContractItems();
            ++reloads;
        }
    });
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Veko::Interface::SearchResults results;
        std::int32_t id = -1;
        stage.service->Search({}, L"rb2705", id, results, {});
        benchmark::DoNotOptimize(results.data());
        // The maximum is kept because a mean would hide a single long wait for a publish.
        slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // Cleared before the join, which would otherwise wait forever on the reloading loop.
    running = false;
    reloader.join();
    state.counters["reloads"] = reloads.load();
    state.counters["slowest_us"] = slowest;
}
// Wall time, since time spent waiting for the other thread uses no CPU time of this one.
BENCHMARK(BM_SearchDuringReloads)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
