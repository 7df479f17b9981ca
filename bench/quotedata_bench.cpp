// ZRData stores: loading a large name table against a bare Expat parse of the same file, and
// merging plus saving a K-line series against writing the same bytes with write(2).
// BM_LargeNameTable: the heap 100,000 loaded instruments keep against their file's size
// ("memory_ratio", target at most 2) and a look-up of each of their codes.
// BM_MergeIntoSeries: an answer of 10,000 bars, half of them new, merged into a cached series
// of 10,000 (ns_per_bar of the answer), with the heap as the process leaves it by default.
// The benchmarks ending in KeptPages run last, after the heap was told to keep its pages as the
// host tells it at start-up (KeepHeapPages), which cannot be undone in the process.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/core/HeapPages.h"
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

// The name table of market `marketId`, with `count` instruments, written once.
std::filesystem::path NameTablePath(int marketId = 1000, int count = ItemCount)
{
    const auto path = Root() / "Data" / std::to_string(marketId) / "NameTable.xml";
    if (std::filesystem::exists(path)) return path;
    Veko::MarketRecord market;
    market.Base.MarketID = marketId;
    for (int i = 0; i < count; ++i) {
        Veko::BaseItemData item;
        item.MarketID = marketId;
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

// A large name table loaded: the heap it keeps against the file's size ("memory_ratio",
// target at most 2), and look-ups of every code in it (the time reported).
constexpr int LargeMarket = 1001;
constexpr int LargeItemCount = 100000;

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_LargeNameTable(benchmark::State& state)
{
    const auto path = NameTablePath(LargeMarket, LargeItemCount);
    const std::size_t before = HeapInUse();
    auto market = std::make_unique<Veko::MarketRecord>();
    market->Base.MarketID = LargeMarket;
    market->LoadNameTable();
    const double keptMiB = static_cast<double>(HeapInUse() - before) / (1024.0 * 1024.0);
    const double fileMiB = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    if (market->GetItemCount() != LargeItemCount) state.SkipWithError("the name table did not load whole");
    std::vector<std::wstring> codes;
    for (int i = 0; i < LargeItemCount; ++i) codes.push_back(market->GetItem(i)->Data.VKCode);
    for (auto _ : state) {
        int found = 0;
        for (const auto& code : codes) found += market->GetItem(market->FindItemIndex(code))->Data.GroupID;
        benchmark::DoNotOptimize(found);
    }
    state.counters["kept_MiB"] = keptMiB;
    state.counters["file_MiB"] = fileMiB;
    state.counters["memory_ratio"] = keptMiB / fileMiB;
    state.counters["ns_per_lookup"] = benchmark::Counter(static_cast<double>(LargeItemCount) * static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LargeNameTable)->Unit(benchmark::kMillisecond);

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

// What the cache is measured against: header and records in one write(2) to a new file.
class PlainWrite {
public:
    explicit PlainWrite(const Veko::Bytes& bytes) : m_file(HeaderSize + bytes.size(), 0)
    {
        std::copy(bytes.begin(), bytes.end(), m_file.begin() + HeaderSize);
    }
    void Write() const
    {
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, m_file.data(), m_file.size()));
        ::close(fd);
    }
    void Remove() const { std::filesystem::remove(m_path); }

private:
    static constexpr std::size_t HeaderSize = Veko::HisFileHeader::Size;
    const std::string m_path { (Root() / "plain.his").string() };
    std::vector<std::uint8_t> m_file;
};

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// How the 10,000 bars reach the cache.
enum class Records {
    HandedOver,  // a buffer the caller gives up, as the answer path gives its copy: kept as it is
    Lent,        // a buffer the caller keeps: the cache takes its own copy
    FromAnswer,  // the answer path whole: copied out of the packet into a buffer handed over
};

// The shared machine's speed moves between runs by more than the margin measured, so each round
// times the cache's merge and save and then the plain write of the same bytes; the time reported
// is the cache's, and "write_us" and "ratio" are the medians side by side.
void MergeAndSave(benchmark::State& state, const wchar_t* code, Records records)
{
    const Veko::Bytes bytes = BarBytes();
    const PlainWrite plain(bytes);
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(1000, code);
    key.DataType = L"KLine_Day";
    // One cache for the run, as the process keeps one; each round merges into a key that is
    // neither cached nor on disk, as the plain write starts from no file.
    Veko::HisDataCache cache;
    Veko::Bytes given;
    std::vector<double> cacheTimes, writeTimes;
    for (auto _ : state) {
        if (records == Records::HandedOver) given.assign(bytes.begin(), bytes.end());
        auto start = std::chrono::steady_clock::now();
        if (records == Records::HandedOver)
            cache.MergeSeries(key, std::move(given), 0);
        else if (records == Records::FromAnswer)
            cache.MergeSeries(key, Veko::Bytes(bytes.data(), bytes.data() + bytes.size()), 0);
        else
            cache.MergeSeries(key, bytes, 0);
        cache.SaveSeries(key);
        cacheTimes.push_back(Seconds(start));
        state.SetIterationTime(cacheTimes.back());
        cache.SaveQueue().TakeAll();
        cache.DropSeries(key, false);

        start = std::chrono::steady_clock::now();
        plain.Write();
        writeTimes.push_back(Seconds(start));
        plain.Remove();
    }
    if (cacheTimes.empty()) return;
    state.counters["write_us"] = Median(writeTimes) * 1e6;
    state.counters["ratio"] = Median(cacheTimes) / Median(writeTimes);
}

void BM_MergeAndSaveSeries(benchmark::State& state) { MergeAndSave(state, L"600000", Records::HandedOver); }
BENCHMARK(BM_MergeAndSaveSeries)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MergeAndSaveLentSeries(benchmark::State& state) { MergeAndSave(state, L"600002", Records::Lent); }
BENCHMARK(BM_MergeAndSaveLentSeries)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MergeAndSaveAnswerRecords(benchmark::State& state) { MergeAndSave(state, L"600001", Records::FromAnswer); }
BENCHMARK(BM_MergeAndSaveAnswerRecords)->UseManualTime()->Unit(benchmark::kMicrosecond);

// `count` consecutive days of bars from day `first` on (day 0: 1990-01-01).
Veko::Bytes BarsFrom(int first, int count)
{
    std::vector<Veko::KLineBar> bars(static_cast<std::size_t>(count));
    Veko::Utility::VirDate day(1990, 1, 1);
    for (int i = 0; i < first; ++i) day.NextDay();
    for (int i = 0; i < count; ++i, day.NextDay()) {
        bars[static_cast<std::size_t>(i)].DateTime = day;
        bars[static_cast<std::size_t>(i)].Close = first + i;
        bars[static_cast<std::size_t>(i)].Volume = i;
    }
    return Veko::EncodeRecords(bars);
}

void MergeIntoSeries(benchmark::State& state)
{
    constexpr int Stored = 10000;
    constexpr int Arriving = 10000;
    const Veko::Bytes stored = BarsFrom(0, Stored);
    const Veko::Bytes arriving = BarsFrom(Stored / 2, Arriving);
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(1000, L"600010");
    key.DataType = L"KLine_Day";
    Veko::HisDataCache cache;
    std::vector<double> times;
    for (auto _ : state) {
        cache.ReplaceSeries(key, stored);
        const auto start = std::chrono::steady_clock::now();
        // As the answer path does: the records copied out of the packet, handed over.
        cache.MergeSeries(key, Veko::Bytes(arriving.data(), arriving.data() + arriving.size()), 1);
        times.push_back(Seconds(start));
        state.SetIterationTime(times.back());
        cache.SaveQueue().TakeAll();
    }
    Veko::Bytes merged;
    cache.GetSeries(key, merged);
    if (merged.size() != (Stored + Arriving / 2) * Veko::KLineBar::Size) state.SkipWithError("wrong merge");
    cache.DropSeries(key, false);
    if (times.empty()) return;
    state.counters["ns_per_bar"] = Median(times) * 1e9 / Arriving;
}

void BM_MergeIntoSeries(benchmark::State& state) { MergeIntoSeries(state); }
BENCHMARK(BM_MergeIntoSeries)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WriteSameBytes(benchmark::State& state)
{
    const PlainWrite plain(BarBytes());
    for (auto _ : state) {
        plain.Write();
        state.PauseTiming();
        plain.Remove();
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

namespace {

// Registered last: from here on the heap keeps its pages.
void BM_MergeIntoSeriesKeptPages(benchmark::State& state)
{
    Veko::Utility::KeepHeapPages();
    MergeIntoSeries(state);
}
BENCHMARK(BM_MergeIntoSeriesKeptPages)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MergeAndSaveAnswerRecordsKeptPages(benchmark::State& state)
{
    Veko::Utility::KeepHeapPages();
    MergeAndSave(state, L"600003", Records::FromAnswer);
}
BENCHMARK(BM_MergeAndSaveAnswerRecordsKeptPages)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
