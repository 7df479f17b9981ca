// Parse (UTF-8 bytes -> value, text decoding included) and write (value -> UTF-8 bytes) of
// the JSON library against nlohmann::json and RapidJSON on the same comment-free documents.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

#include "platform/codec.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace {

// A configuration-like document of about `bytes` UTF-8 bytes with Chinese names and texts.
std::string configDocument(std::size_t bytes)
{
    static const wchar_t* const kWords[] = { L"行情", L"自选股", L"板块", L"涨幅", L"成交量", L"委托", L"期货", L"主力合约" };
    Json::Value root;
    unsigned seed = 1;
    auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    std::size_t sections = 64;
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
        if (section == 63) sections = bytes / (platform::WideToUtf8(root.toFastString()).size() / 64) + 1;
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

}  // namespace
