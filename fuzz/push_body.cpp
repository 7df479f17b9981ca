// The push wire: the 10-byte header and the body handed on for a received body, plain or
// zlib-compressed, within the body limit.
#include <cstdint>
#include <cstdlib>

#include "quotecom/push/msg_connect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Veko::QuoteCom::MsgConnect;
    if (size < MsgConnect::kHeaderSize) return 0;
    const auto header = Veko::QuoteCom::ReadPushHeader(data);
    const std::uint8_t* body = data + MsgConnect::kHeaderSize;
    const std::size_t length = size - MsgConnect::kHeaderSize;
    const std::size_t limit = 1 + header.requestId % (1u << 20);
    const auto out = Veko::QuoteCom::PushBodyFor(header.flag, body, length, limit);
    if (out && header.flag == 1 && out->size() > (limit > length ? limit : length)) std::abort();
    if (out && header.flag != 1 && out->size() != length) std::abort();
    return 0;
}
