// Parse (UTF-8 bytes -> value, text decoding included) and write (value -> UTF-8 bytes) of
// the JSON library against nlohmann::json and RapidJSON on the same comment-free documents.
//
// SweepParse / SweepWrite: both documents from 1 KB to 10 MB, each iteration timing ours and
// then RapidJSON's on the same bytes; "ratio" is the median of ours over the median of theirs
// (targets: parse at most 1.2, write at most 1.0). SweepParse also reports the heap one parsed
// tree holds, ours and theirs ("tree_MiB", "rapid_MiB", "memory_ratio"; target at most 2), and
// checks that our compact text of the parsed tree is still, byte for byte, what it was.
// SweepWriteStyled: the indented UTF-8 text, as plain JSON files are written, against
// RapidJSON's pretty writer indenting with one tab ("ratio"; target at most 1.0), and the route
// through wide text that files took before (styled wide text, then encoded: "wide_route_ratio").
// The heap keeps its pages, as the host tells it at start-up (KeepHeapPages), for both sides.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec.h"
#include "sdk/core/HeapPages.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace {

const bool g_heapKept = Veko::Utility::KeepHeapPages();

// A configuration-like document of about `bytes` UTF-8 bytes with Chinese names and texts.
std::string configDocument(std::size_t bytes)
{
    static const wchar_t* const kWords[] = { L"行情", L"自选股", L"板块", L"涨幅", L"成交量", L"委托", L"期货", L"主力合约" };
    Json::Value root;
    unsigned seed = 1;
    auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    std::size_t sections = 64;
    // About 700 bytes a section: a smaller document is cut down once the size is known.
    const std::size_t sampled = bytes < 64 * 700 ? 1 : 64;
    if (sampled == 1) sections = std::max<std::size_t>(1, bytes / 700);
    for (std::size_t section = 0;; ++section) {
        Json::Value& s = root[std::wstring(L"页面") + std::to_wstring(section)];
        s[L"标题"] = std::wstring(kWords[next() % 8]) + kWords[next() % 8];
        s[L"visible"] = (next() % 2) == 0;
        s[L"width"] = static_cast<int>(next() % 2000);
        s[L"ratio"] = (next() % 10000) / 100.0;
        for (int c = 0; c < 8; ++c) {
            Json::Value& column = s[L"columns"][c];
            column[L"名称"] = kWords[next() % 8];
            column[L"field"] = std::wstring(L"field_") + std::to_wstring(next());
            column[L"宽度"] = static_cast<int>(next() % 300);
            column[L"align"] = L"right";
        }
        if (sampled == 64 && section == 63) sections = bytes / (platform::WideToUtf8(root.toFastString()).size() / 64) + 1;
        if (section + 1 >= sections) break;
    }
    return platform::WideToUtf8(root.toFastString());
}

// An array of numeric records (bars of a K-line) of about `bytes` bytes.
std::string recordsDocument(std::size_t bytes)
{
    std::string out = "[";
    unsigned seed = 7;
    auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    for (int i = 0; out.size() < bytes; ++i) {
        if (i) out += ',';
        const double base = 3000 + next() / 100.0;
        out += "{\"time\":" + std::to_string(1700000000LL + i * 60) + ",\"open\":" + std::to_string(base) +
            ",\"high\":" + std::to_string(base + next() % 50 / 10.0) + ",\"low\":" +
            std::to_string(base - next() % 50 / 10.0) + ",\"close\":" + std::to_string(base + 0.25) +
            ",\"volume\":" + std::to_string(next() * 37) + ",\"amount\":" + std::to_string(next() * 1234.5) + "}";
    }
    return out + "]";
}

// Message bodies of about 1 KB each.
std::vector<std::string> messageBodies(int count)
{
    std::vector<std::string> bodies;
    for (int i = 0; i < count; ++i) {
        std::string body = "{\"msgId\":" + std::to_string(10000 + i) + ",\"code\":\"rb24" + std::to_string(i % 100) +
            "\",\"name\":\"螺纹钢\",\"quotes\":[";
        for (int q = 0; body.size() < 1000; ++q) {
            if (q) body += ',';
            body += "{\"price\":" + std::to_string(3600 + q) + ".5,\"volume\":" + std::to_string(q * 13) + "}";
        }
        bodies.push_back(body + "],\"ok\":true}");
    }
    return bodies;
}

const std::string& document(int which)
{
    static const std::string config = configDocument(5 << 20);
    static const std::string records = recordsDocument(2 << 20);
    return which == 0 ? config : records;
}

const std::vector<std::string>& bodies()
{
    static const std::vector<std::string> all = messageBodies(1000);
    return all;
}

std::size_t totalBytes(const std::vector<std::string>& texts)
{
    std::size_t n = 0;
    for (const auto& t : texts) n += t.size();
    return n;
}

// ---- ours

Json::Value parseOurs(const std::string& bytes)
{
    Json::Reader reader;
    Json::Value root;
    if (!reader.parseUtf8(bytes, root)) std::abort();
    return root;
}

void OursParse(benchmark::State& state)
{
    const std::string& bytes = document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(parseOurs(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void OursWrite(benchmark::State& state)
{
    const std::string& bytes = document(static_cast<int>(state.range(0)));
    const Json::Value root = parseOurs(bytes);
    for (auto _ : state) {
        Json::FastWriter writer;
        benchmark::DoNotOptimize(writer.writeUtf8(root));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void OursParseMessages(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto& body : bodies()) benchmark::DoNotOptimize(parseOurs(body));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(bodies())));
}

void OursWriteMessages(benchmark::State& state)
{
    std::vector<Json::Value> values;
    for (const auto& body : bodies()) values.push_back(parseOurs(body));
    for (auto _ : state) {
        for (const auto& v : values) {
            Json::FastWriter writer;
            benchmark::DoNotOptimize(writer.writeUtf8(v));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(bodies())));
}

// ---- nlohmann::json

void NlohmannParse(benchmark::State& state)
{
    const std::string& bytes = document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void NlohmannWrite(benchmark::State& state)
{
    const std::string& bytes = document(static_cast<int>(state.range(0)));
    const auto root = nlohmann::json::parse(bytes);
    for (auto _ : state) benchmark::DoNotOptimize(root.dump());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void NlohmannParseMessages(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto& body : bodies()) benchmark::DoNotOptimize(nlohmann::json::parse(body));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(bodies())));
}

void NlohmannWriteMessages(benchmark::State& state)
{
    std::vector<nlohmann::json> values;
    for (const auto& body : bodies()) values.push_back(nlohmann::json::parse(body));
    for (auto _ : state) {
        for (const auto& v : values) benchmark::DoNotOptimize(v.dump());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(bodies())));
}

// ---- RapidJSON

void RapidParse(benchmark::State& state)
{
    const std::string& bytes = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse(bytes.c_str(), bytes.size());
        benchmark::DoNotOptimize(d.HasParseError());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void RapidWrite(benchmark::State& state)
{
    const std::string& bytes = document(static_cast<int>(state.range(0)));
    rapidjson::Document d;
    d.Parse(bytes.c_str(), bytes.size());
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        d.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void RapidParseMessages(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto& body : bodies()) {
            rapidjson::Document d;
            d.Parse(body.c_str(), body.size());
            benchmark::DoNotOptimize(d.HasParseError());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(bodies())));
}

void RapidWriteMessages(benchmark::State& state)
{
    std::vector<rapidjson::Document> docs(bodies().size());
    for (std::size_t i = 0; i < docs.size(); ++i) docs[i].Parse(bodies()[i].c_str(), bodies()[i].size());
    for (auto _ : state) {
        for (const auto& d : docs) {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            d.Accept(writer);
            benchmark::DoNotOptimize(buffer.GetString());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(bodies())));
}

// Argument 0: the 5 MB configuration; 1: the 2 MB numeric records.
BENCHMARK(OursParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OursWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OursParseMessages)->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannParseMessages)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidParseMessages)->Unit(benchmark::kMillisecond);
BENCHMARK(OursWriteMessages)->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannWriteMessages)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidWriteMessages)->Unit(benchmark::kMillisecond);

// ---- the sweep: ours against RapidJSON from 1 KB to 10 MB

double SecondsSince(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Argument 0: configuration documents, 1: numeric records; then the size in bytes.
const std::string& sweepDocument(int kind, std::size_t bytes)
{
    static std::map<std::pair<int, std::size_t>, std::string> made;
    auto& doc = made[{ kind, bytes }];
    if (doc.empty()) doc = kind == 0 ? configDocument(bytes) : recordsDocument(bytes);
    return doc;
}

// Our compact text of each sweep document, as FNV-1a of its bytes, from before the library's
// speed work: the writer must keep producing exactly these bytes.
std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

const std::map<std::pair<int, std::size_t>, std::uint64_t>& writtenDigests()
{
    static const std::map<std::pair<int, std::size_t>, std::uint64_t> digests {
        { { 0, 1024 }, 0x9e7efadec87d3f07ull },
        { { 0, 10240 }, 0xfdfbbd4469837f94ull },
        { { 0, 102400 }, 0xf2340a94df1cb4adull },
        { { 0, 1048576 }, 0x45039a38b6c8d7ccull },
        { { 0, 10485760 }, 0x51152824e1384520ull },
        { { 1, 1024 }, 0xb6ef5d4ced0bbe21ull },
        { { 1, 10240 }, 0x501431234112d307ull },
        { { 1, 102400 }, 0xd97730b444f60609ull },
        { { 1, 1048576 }, 0xc5899652935e0cfdull },
        { { 1, 10485760 }, 0x5e3ba07d22d3d69bull },
    };
    return digests;
}

// Heap in use (main and thread arenas, mapped blocks included).
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Fresh pages each write takes from the system: the process's page faults and the processor
// time the system spent for it (making the pages) so far.
struct SystemCost {
    long faults;
    double systemSeconds;

    static SystemCost now()
    {
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return { usage.ru_minflt + usage.ru_majflt,
                 static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) * 1e-6 };
    }
    // Per iteration since `from`.
    static void count(benchmark::State& state, const SystemCost& from)
    {
        const SystemCost to = now();
        const auto iterations = static_cast<double>(state.iterations());
        state.counters["faults_per_write"] = static_cast<double>(to.faults - from.faults) / iterations;
        state.counters["system_ms_per_write"] = (to.systemSeconds - from.systemSeconds) * 1e3 / iterations;
    }
};

// What one parsed tree holds, measured on a fresh thread so that no chunk kept from an earlier
// parse hides in the figure.
template <typename Parse>
double treeMiB(Parse parse)
{
    double mib = 0;
    std::thread([&] {
        const std::size_t before = heapInUse();
        auto tree = parse();
        mib = static_cast<double>(heapInUse() - before) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(tree);
    }).join();
    return mib;
}

void SweepParse(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const std::string& bytes = sweepDocument(kind, static_cast<std::size_t>(state.range(1)));
    Json::FastWriter writer;
    const std::string written = writer.writeUtf8(parseOurs(bytes));
    const auto digest = writtenDigests().find({ kind, static_cast<std::size_t>(state.range(1)) });
    if (digest == writtenDigests().end()) {
        // A size without a recorded text: its line for the table above.
        std::fprintf(stderr, "{ { %d, %zu }, 0x%016llxull },\n", kind, static_cast<std::size_t>(state.range(1)),
                     static_cast<unsigned long long>(fnv1a(written)));
    } else if (digest->second != fnv1a(written)) {
        state.SkipWithError("the compact text of the parsed tree changed");
        return;
    }
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(parseOurs(bytes));
        ours.push_back(SecondsSince(start));
        state.SetIterationTime(ours.back());
        start = std::chrono::steady_clock::now();
        {
            rapidjson::Document d;
            d.Parse(bytes.c_str(), bytes.size());
            benchmark::DoNotOptimize(d.HasParseError());
        }
        theirs.push_back(SecondsSince(start));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["ns_per_byte"] = Median(ours) * 1e9 / static_cast<double>(bytes.size());
    state.counters["rapid_ns_per_byte"] = Median(theirs) * 1e9 / static_cast<double>(bytes.size());
    state.counters["ratio"] = Median(ours) / Median(theirs);
    const double oursMiB = treeMiB([&] { return parseOurs(bytes); });
    const double rapidMiB = treeMiB([&] {
        auto d = std::make_unique<rapidjson::Document>();
        d->Parse(bytes.c_str(), bytes.size());
        return d;
    });
    state.counters["tree_MiB"] = oursMiB;
    state.counters["rapid_MiB"] = rapidMiB;
    state.counters["memory_ratio"] = oursMiB / rapidMiB;
}

void SweepWrite(benchmark::State& state)
{
    const std::string& bytes = sweepDocument(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const Json::Value root = parseOurs(bytes);
    rapidjson::Document d;
    d.Parse(bytes.c_str(), bytes.size());
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            Json::FastWriter writer;
            benchmark::DoNotOptimize(writer.writeUtf8(root));
        }
        ours.push_back(SecondsSince(start));
        state.SetIterationTime(ours.back());
        start = std::chrono::steady_clock::now();
        {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            d.Accept(writer);
            benchmark::DoNotOptimize(buffer.GetString());
        }
        theirs.push_back(SecondsSince(start));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["ratio"] = Median(ours) / Median(theirs);
}

// The wide text of the 10 MB configuration (about 40 MB): the writer's room, above the size
// from which the heap maps every block afresh, is kept from one write to the next.
void OursWriteWide(benchmark::State& state)
{
    const std::string& bytes = sweepDocument(0, std::size_t(10) << 20);
    const Json::Value root = parseOurs(bytes);
    const SystemCost cost = SystemCost::now();
    for (auto _ : state) {
        Json::FastWriter writer;
        benchmark::DoNotOptimize(writer.write(root));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    SystemCost::count(state, cost);
}
BENCHMARK(OursWriteWide)->Unit(benchmark::kMillisecond);

// The indented text of the same document, by `write` of a styled writer.
template <typename Write>
void WriteStyledText(benchmark::State& state, Write write)
{
    const std::string& bytes = sweepDocument(0, std::size_t(10) << 20);
    const Json::Value root = parseOurs(bytes);
    std::size_t textBytes = 0;
    const SystemCost cost = SystemCost::now();
    for (auto _ : state) {
        Json::StyledWriter writer;
        const auto text = write(writer, root);
        textBytes = text.size() * sizeof(text[0]);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["text_MiB"] = static_cast<double>(textBytes) / (1024.0 * 1024.0);
    SystemCost::count(state, cost);
}

// The indented wide text, as encrypted files are written (then encoded): the styled writer's
// room is kept from one write to the next.
void OursWriteStyled(benchmark::State& state)
{
    WriteStyledText(state, [](Json::StyledWriter& writer, const Json::Value& root) { return writer.write(root); });
}
BENCHMARK(OursWriteStyled)->Unit(benchmark::kMillisecond);

// The same indented text as UTF-8 bytes, as plain files are written.
void OursWriteStyledUtf8(benchmark::State& state)
{
    WriteStyledText(state, [](Json::StyledWriter& writer, const Json::Value& root) { return writer.writeUtf8(root); });
}
BENCHMARK(OursWriteStyledUtf8)->Unit(benchmark::kMillisecond);

// The seconds `work` takes.
template <typename Work>
double SecondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return SecondsSince(start);
}

void SweepWriteStyled(benchmark::State& state)
{
    const std::string& bytes = sweepDocument(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const Json::Value root = parseOurs(bytes);
    rapidjson::Document d;
    d.Parse(bytes.c_str(), bytes.size());
    std::vector<double> ours, theirs, wide;
    for (auto _ : state) {
        ours.push_back(SecondsOf([&] { benchmark::DoNotOptimize(Json::StyledWriter().writeUtf8(root)); }));
        state.SetIterationTime(ours.back());
        theirs.push_back(SecondsOf([&] {
            rapidjson::StringBuffer buffer;
            rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
            writer.SetIndent('\t', 1);
            d.Accept(writer);
            benchmark::DoNotOptimize(buffer.GetString());
        }));
        wide.push_back(SecondsOf([&] { benchmark::DoNotOptimize(platform::WideToUtf8(Json::StyledWriter().write(root))); }));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["ratio"] = Median(ours) / Median(theirs);
    state.counters["wide_route_ratio"] = Median(wide) / Median(theirs);
}

void SweepSizes(benchmark::internal::Benchmark* b)
{
    for (int kind : { 0, 1 }) {
        for (std::int64_t size : { 1 << 10, 10 << 10, 100 << 10, 1 << 20, 10 << 20 }) b->Args({ kind, size });
    }
}

BENCHMARK(SweepParse)->Apply(SweepSizes)->UseManualTime()->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepWrite)->Apply(SweepSizes)->UseManualTime()->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepWriteStyled)->Apply(SweepSizes)->UseManualTime()->MinTime(0.5)->Unit(benchmark::kMicrosecond);

}  // namespace
