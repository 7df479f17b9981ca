// LZW expansion of 8 KiB quote bodies against zlib's uncompress of the same plaintext.
// Target: at most 1.5x zlib's time, no allocation per call.
#include "quotecom/lzw_decoder.h"
#include "quotecom/packet_template.h"
#include "simcodec/lzw_encoder.h"
#include "simcodec/template_body_writer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

// Counts allocations, to show that decoding makes none.
#include "counting_new.h"

using namespace Veko::QuoteCom;

namespace {

// K-line records as the server sends them, cut to 8 KiB.
std::vector<std::uint8_t> Plaintext()
{
    PacketTemplate t;
    t.id = 13;
    t.mask = false;
    t.items.push_back({ L"Code", kTypeAnsiText, 10, L"", true, {} });
    t.items.push_back({ L"MarketID", kTypeInt16, 11, L"", true, {} });
    TemplateItem bars { L"Bars", kTypeBigArray, 0, L"", false, {} };
    const int fieldTypes[] = { kTypeInt32, kTypeInt32, kTypeInt32, kTypeInt32, kTypeInt32, kTypeInt32, kTypeInt32,
                               kTypeDouble, kTypeDouble, kTypeDouble, kTypeDouble };
    const int fieldIds[] = { 21, 22, 26, 27, 28, 34, 33, 35, 36, 37, 39 };
    for (int i = 0; i < 11; ++i)
        bars.fields.push_back({ L"", fieldTypes[i], fieldIds[i], L"" });
    t.items.push_back(bars);

    Veko::Sim::TemplateBodyWriter writer(t);
    writer.Set(10, std::string("rb2405"));
    writer.Set(11, std::int64_t { 2000 });
    std::mt19937 random(3);
    int price = 3500;
    double volume = 0;
    for (int minute = 0; minute < 200; ++minute) {
        price += static_cast<int>(random() % 5) - 2;
        volume += random() % 300;
        writer.AddRecord(L"Bars", {
            { 21, std::int64_t { 20240102 } }, { 22, std::int64_t { 90000 + minute * 100 } },
            { 26, std::int64_t { price } }, { 27, std::int64_t { price + 2 } }, { 28, std::int64_t { price - 1 } },
            { 34, std::int64_t { price + 1 } }, { 33, std::int64_t { 3500 } }, { 35, volume },
            { 36, volume * price * 10 }, { 37, volume / 2 }, { 39, 1000.0 + minute } });
    }
    std::vector<std::uint8_t> body = writer.Build();
    body.resize(8192);
    return body;
}

const std::vector<std::uint8_t>& Plain()
{
    static const std::vector<std::uint8_t> plain = Plaintext();
    return plain;
}

void BM_LzwDecompress(benchmark::State& state)
{
    Veko::Sim::LzwEncoder encoder;
    const std::vector<std::uint8_t> stream = encoder.Compress(Plain().data(), Plain().size());
    auto decoder = std::make_unique<LzwDecoder>();
    std::vector<std::uint8_t> out(8192);
    const long before = g_allocations;
    for (auto _ : state) {
        std::size_t length = 0;
        const int result = decoder->Decompress(stream.data(), stream.size(), out.data(), out.size(), &length);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(out.data());
        if (result != 0 || length != Plain().size())
            state.SkipWithError("decode failed");
    }
    state.counters["allocs_per_call"] = static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 8192);
    state.counters["ratio"] = static_cast<double>(stream.size()) / 8192;
}
BENCHMARK(BM_LzwDecompress);

void BM_ZlibUncompress(benchmark::State& state)
{
    std::vector<std::uint8_t> stream(compressBound(Plain().size()));
    uLongf size = stream.size();
    compress2(stream.data(), &size, Plain().data(), Plain().size(), Z_DEFAULT_COMPRESSION);
    stream.resize(size);
    std::vector<std::uint8_t> out(8192);
    for (auto _ : state) {
        uLongf length = out.size();
        const int result = uncompress(out.data(), &length, stream.data(), stream.size());
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(out.data());
        if (result != Z_OK || length != Plain().size())
            state.SkipWithError("uncompress failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 8192);
    state.counters["ratio"] = static_cast<double>(stream.size()) / 8192;
}
BENCHMARK(BM_ZlibUncompress);

}  // namespace
