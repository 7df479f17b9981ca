// The shared LZW encoder on answer fragments, against zlib's compress2 at level 1; the aim is
// at most twice zlib's time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "common/framing.h"
#include "common/lzw_link.h"
#include "market/model.h"

namespace {

// A fragment of tick records as a quote answer carries them: 8187 bytes.
const std::string& Fragment()
{
    // Built once, on the first call, so both encoders get identical bytes.
    static const std::string fragment = [] {
        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        std::string bytes;
        for (const auto& t : model.Ticks("au2702", 20261217)) {
            // Ten fields of four bytes each make 40 bytes a tick; on a little-endian machine the
            // four copied are the low half of the value.
            const std::int64_t fields[] = { t.timeMs, t.price, t.lastVolume, t.volume, t.openInterest, t.average,
                                            t.bid[0], t.bidVolume[0], t.ask[0], t.askVolume[0] };
            for (std::int64_t f : fields)
                bytes.append(reinterpret_cast<const char*>(&f), 4);
            if (bytes.size() >= sim::kQuoteLzwFragmentMax)
                break;
        }
        // The loop stops only after a whole tick: 205 ticks give 8200 bytes, and this cuts the
        // last 13. Too few ticks would be padded with zero bytes instead.
        bytes.resize(sim::kQuoteLzwFragmentMax);
        return bytes;
    }();
    return fragment;
}

void BM_LzwFragment(benchmark::State& state)
{
    // Declared outside the loop because the ratio is read from the last result.
    std::string out;
    for (auto _ : state) {
        sim::LzwCompress(Fragment(), out);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts input bytes, not compressed ones, so the two throughputs compare directly.
    state.SetBytesProcessed(std::int64_t(state.iterations() * Fragment().size()));
    state.counters["ratio"] = double(out.size()) / double(Fragment().size());
}
BENCHMARK(BM_LzwFragment);

void BM_ZlibLevel1Fragment(benchmark::State& state)
{
    std::string out;
    for (auto _ : state) {
        sim::ZlibCompress(Fragment(), out, 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * Fragment().size()));
    // Compressed size over original: below 1 means the fragment shrank.
    state.counters["ratio"] = double(out.size()) / double(Fragment().size());
}
BENCHMARK(BM_ZlibLevel1Fragment);

}  // namespace
