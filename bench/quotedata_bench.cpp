// ZRData stores: loading a large name table against a bare Expat parse of the same file, and
// merging plus saving a K-line series against writing the same bytes with write(2).
#include <benchmark/benchmark.h>
#include <expat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/codec.h"
#include "platform/paths.h"
#include "series/HisDataCache.h"
#include "tables/MarketTable.h"
#include "tables/TableParsers.h"

namespace {

constexpr int ItemCount = 20000;
constexpr int BarCount = 10000;

// The run's scratch folder, removed when the program ends.
struct ScratchRoot {
    ScratchRoot()
    {
        std::filesystem::create_directories(path / "bin");
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((path / "bin").string()));
    }
    ~ScratchRoot()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    const std::filesystem::path path { std::filesystem::temp_directory_path() /
                                       ("quotedata_bench_" + std::to_string(::getpid())) };
};

std::filesystem::path Root()
{
    static const ScratchRoot root;
    return root.path;
}

std::filesystem::path NameTablePath()
{
    const auto path = Root() / "Data" / "1000" / "NameTable.xml";
    if (std::filesystem::exists(path)) return path;
    Veko::MarketRecord market;
    market.Base.MarketID = 1000;
    for (int i = 0; i < ItemCount; ++i) {
        Veko::BaseItemData item;
        item.MarketID = 1000;
        item.VKCode = L"C" + std::to_wstring(600000 + i);
        item.Name = L"名称" + std::to_wstring(i);
        item.GroupID = i % 7;
        item.PriceRate = 100;
        item.ContractMultiple = 10;
        item.PriceMovement = 0.01;
        item.AliasName[L"Py"] = L"MC";
        market.AddItem(item, Veko::DynItemData());
    }
    market.SaveNameTable();
    return path;
}

int g_yields = 0;

void BM_LoadNameTable(benchmark::State& state)
{
    NameTablePath();
    Veko::SetNameTableYield([] { ++g_yields; });
    for (auto _ : state) {
        auto market = std::make_unique<Veko::MarketRecord>();
        market->Base.MarketID = 1000;
        market->LoadNameTable();
        benchmark::DoNotOptimize(market->GetItemCount());
        // Loading is measured, not freeing the loaded table.
        state.PauseTiming();
        market.reset();
        state.ResumeTiming();
    }
    Veko::SetNameTableYield(nullptr);
    // The mandated pauses are left out of the time and reported here instead.
    state.counters["yield_ms_per_load"] = static_cast<double>(g_yields) / static_cast<double>(state.iterations());
    g_yields = 0;
}
BENCHMARK(BM_LoadNameTable)->Unit(benchmark::kMillisecond);

void BM_BareExpatParse(benchmark::State& state)
{
    const auto path = NameTablePath();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        XML_Parser parser = XML_ParserCreate(nullptr);
        int elements = 0;
        XML_SetUserData(parser, &elements);
        XML_SetElementHandler(
            parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<int*>(data); },
            [](void*, const XML_Char*) {});
        XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
        char buffer[1024];
        while (in) {
            in.read(buffer, sizeof buffer);
            XML_Parse(parser, buffer, static_cast<int>(in.gcount()), in.gcount() == 0);
        }
        XML_Parse(parser, buffer, 0, 1);
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(elements);
    }
}
BENCHMARK(BM_BareExpatParse)->Unit(benchmark::kMillisecond);

Veko::Bytes BarBytes()
{
    std::vector<Veko::KLineBar> bars(BarCount);
    for (int i = 0; i < BarCount; ++i) {
        bars[i].DateTime = Veko::Utility::VirDate(1990 + i / 300, 1 + (i / 25) % 12, 1 + i % 25);
        bars[i].Close = i;
        bars[i].Volume = i;
    }
    return Veko::EncodeRecords(bars);
}

// Lent records are copied by the cache; handed-over ones become the series as they are.
void MergeAndSave(benchmark::State& state, const wchar_t* code, bool handOver)
{
    Root();
    const Veko::Bytes bytes = BarBytes();
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(1000, code);
    key.DataType = L"KLine_Day";
    // One cache for the run, as the process keeps one; each round merges into a key that is
    // neither cached nor on disk, as the plain write below starts from no file.
    Veko::HisDataCache cache;
    for (auto _ : state) {
        if (handOver)
            cache.MergeSeries(key, Veko::Bytes(bytes.data(), bytes.data() + bytes.size()), 0);
        else
            cache.MergeSeries(key, bytes, 0);
        cache.SaveSeries(key);
        state.PauseTiming();
        cache.SaveQueue().TakeAll();
        cache.DropSeries(key, false);
        state.ResumeTiming();
    }
}

void BM_MergeAndSaveSeries(benchmark::State& state) { MergeAndSave(state, L"600000", false); }
BENCHMARK(BM_MergeAndSaveSeries)->Unit(benchmark::kMicrosecond);

// The way an answer reaches the cache: its records are copied out of the packet into a new
// buffer that the cache takes over, then saved as above.
void BM_MergeAndSaveAnswerRecords(benchmark::State& state) { MergeAndSave(state, L"600001", true); }
BENCHMARK(BM_MergeAndSaveAnswerRecords)->Unit(benchmark::kMicrosecond);

void BM_WriteSameBytes(benchmark::State& state)
{
    const Veko::Bytes bytes = BarBytes();
    const std::string path = (Root() / "plain.his").string();
    std::vector<std::uint8_t> file(9744, 0);
    file.insert(file.end(), bytes.begin(), bytes.end());
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, file.data(), file.size()));
        ::close(fd);
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The SDK reader alone, with no handlers: with wide texts as most readers take them, and with
// Expat's UTF-8 texts as the name-table reader takes them (the floor under the name-table load).
class NullParser : public Veko::Utility::CommonParser {};

class NullUtf8Parser : public Veko::Utility::CommonParser {
protected:
    void OnStartElementUtf8(const char*, const char**) override {}
    void OnEndElementUtf8(const char*) override {}
    void OnCharacterDataUtf8(const char*, int) override {}
};

template <class Parser>
void ParseOnly(benchmark::State& state)
{
    const auto path = platform::Utf8ToWide(NameTablePath().string());
    for (auto _ : state) {
        Parser parser;
        benchmark::DoNotOptimize(parser.ParseFile(path));
    }
}

void BM_SdkParserOnly(benchmark::State& state) { ParseOnly<NullParser>(state); }
BENCHMARK(BM_SdkParserOnly)->Unit(benchmark::kMillisecond);

void BM_SdkUtf8ParserOnly(benchmark::State& state) { ParseOnly<NullUtf8Parser>(state); }
BENCHMARK(BM_SdkUtf8ParserOnly)->Unit(benchmark::kMillisecond);

}  // namespace
