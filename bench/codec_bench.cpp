// Text conversion throughput against iconv alone on 10 MB of mixed Chinese text.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>

#include "platform/codec.h"

namespace {

const std::wstring& SampleText()
{
    static const std::wstring text = [] {
        const std::wstring line =
            L"600000 \u6D66\u53D1\u94F6\u884C \u6700\u65B0\u4EF7 10.25 \u6DA8\u8DCC -0.12% \u6210\u4EA4\u91CF 1234567 "
            L"\u4E0A\u8BC1\u6307\u6570 3050.88 \u671F\u8D27 IF2612 \u4E70\u5165 \u5356\u51FA\r\n";
        // The length is measured in GBK because that is the size being aimed at. The line has 52
        // one-byte and 22 two-byte characters, 96 bytes, so the loop appends it 109,227 times and
        // ends 32 bytes past 10 MiB.
        const size_t lineBytes = platform::WideToGbk(line).size();
        std::wstring t;
        for (size_t bytes = 0; bytes < 10u * 1024 * 1024; bytes += lineBytes) t += line;
        return t;
    }();
    return text;
}

const std::string& SampleGbk()
{
    // Produced by the project's own converter, and it also sets the output size for the iconv
    // baseline in the other direction.
    static const std::string bytes = platform::WideToGbk(SampleText());
    return bytes;
}

const std::string& SampleUtf16LE()
{
    static const std::string bytes = platform::WideToUtf16LE(SampleText());
    return bytes;
}

// The baseline: one iconv pass into a fresh buffer of exactly the size the result needs,
// as any caller of iconv must provide (the converters under test allocate theirs too).
void IconvOnce(benchmark::State& state, const char* to, const char* from, std::string_view in, size_t outBytes)
{
    for (auto _ : state) {
        std::string out(outBytes, '\0');
        // Opening and closing the descriptor is part of every timed round.
        iconv_t cd = iconv_open(to, from);
        // iconv's signature takes a non-const pointer, though it does not modify the input. It
        // advances both pointers and lowers both counts, so all four are set again each round.
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        iconv_close(cd);
        // A result of -1 covers invalid input and a full output buffer alike, so an outBytes that
        // is too small ends the run with an error instead of a flattering time.
        if (r == static_cast<size_t>(-1) || inLeft != 0) {
            state.SkipWithError("iconv stopped early");
            break;
        }
        benchmark::DoNotOptimize(outPtr);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_IconvGbkToWide(benchmark::State& state)
{
    // The samples are built while the arguments are evaluated, before the timed loop starts.
    IconvOnce(state, "WCHAR_T", "GBK", SampleGbk(), SampleText().size() * sizeof(wchar_t));
}
void BM_GbkToWide(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(platform::GbkToWide(SampleGbk()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SampleGbk().size()));
}

void BM_IconvWideToGbk(benchmark::State& state)
{
    const std::wstring& t = SampleText();
    IconvOnce(state, "GBK", "WCHAR_T", std::string_view(reinterpret_cast<const char*>(t.data()), t.size() * sizeof(wchar_t)),
              SampleGbk().size());
}
void BM_WideToGbk(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(platform::WideToGbk(SampleText()));
    // Throughput counts input bytes, as in IconvOnce, so it compares within a pair but not across
    // directions: where wchar_t has 4 bytes, one sample line counts 296 bytes here and 96 from
    // GBK.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SampleText().size() * sizeof(wchar_t)));
}

void BM_IconvUtf16LEToWide(benchmark::State& state)
{
    IconvOnce(state, "WCHAR_T", "UTF-16LE", SampleUtf16LE(), SampleText().size() * sizeof(wchar_t));
}
void BM_Utf16LEToWide(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(platform::Utf16LEToWide(SampleUtf16LE()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SampleUtf16LE().size()));
}

void BM_IconvWideToUtf16LE(benchmark::State& state)
{
    const std::wstring& t = SampleText();
    // Naming the byte order keeps iconv from writing a byte order mark, for which the exactly
    // sized buffer would have no room.
    IconvOnce(state, "UTF-16LE", "WCHAR_T",
              std::string_view(reinterpret_cast<const char*>(t.data()), t.size() * sizeof(wchar_t)),
              SampleUtf16LE().size());
}
void BM_WideToUtf16LE(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(platform::WideToUtf16LE(SampleText()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SampleText().size() * sizeof(wchar_t)));
}

}  // namespace

// Each baseline is registered just before its converter, so an unfiltered run reports them side by
// side and has the samples ready before the converter's loop.
BENCHMARK(BM_IconvGbkToWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GbkToWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvWideToGbk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideToGbk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvUtf16LEToWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf16LEToWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvWideToUtf16LE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideToUtf16LE)->Unit(benchmark::kMillisecond);
