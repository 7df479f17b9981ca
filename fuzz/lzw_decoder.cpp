// The quote wire's LZW decoder ("WMC15" streams) into a bounded output: it never writes past
// the room it is given and never claims more than it wrote.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "quotecom/lzw_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto decoder = std::make_unique<Veko::QuoteCom::LzwDecoder>();
    // The first byte picks the room, so that short and full outputs are both met.
    const std::size_t room = size ? (data[0] * 257u) % 70000u : 0;
    std::vector<std::uint8_t> out(room + 1);
    std::size_t length = 0;
    const int result = decoder->Decompress(data, size, out.data(), room, &length);
    if (result == Veko::QuoteCom::LzwDecoder::kResultOk && length > room) std::abort();
    return 0;
}
