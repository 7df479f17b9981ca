// The bounded inflation of push and notice bodies: the output never passes its limit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "quotecom/zlib_inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t limit = size ? 1 + (data[0] << 8) : 1;
    std::vector<std::uint8_t> out;
    Veko::QuoteCom::InflateBounded(data, size, limit, out);
    if (out.size() > limit) std::abort();
    return 0;
}
