#include "common/lzw_link.h"

#include <cstdint>
#include <vector>

#include "simcodec/lzw_encoder.h"

namespace sim {

bool LzwCompress(std::string_view in, std::string& out)
{
    // The encoder keeps its table between calls; one per thread keeps servers independent.
    thread_local Veko::Sim::LzwEncoder encoder;
    thread_local std::vector<std::uint8_t> packed;
    encoder.Compress(reinterpret_cast<const std::uint8_t*>(in.data()), in.size(), packed);
    out.assign(reinterpret_cast<const char*>(packed.data()), packed.size());
    return true;
}

}  // namespace sim
