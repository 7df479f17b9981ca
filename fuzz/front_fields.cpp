// The trader API's field readers over the trade front's "|"-separated GBK texts: every read
// stays within its width, ends its text, and moves forward.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FieldReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::size_t width = 1 + data[0] % 80;
    const char separator = static_cast<char>(data[1]);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const char* const end = text.c_str() + std::strlen(text.c_str());
    std::string out(width + 8, '\x7F');
    for (int reader = 0; reader < 3; ++reader) {
        const char* at = text.c_str();
        for (int fields = 0; at && *at && fields < 10000; ++fields) {
            const char* next = reader == 0   ? Veko::TraderApi::NextField(at, out.data(), width)
                               : reader == 1 ? Veko::TraderApi::NextRawField(at, out.data(), width)
                                             : Veko::TraderApi::NextToken(at, separator, out.data(), width);
            if (std::memchr(out.data(), '\0', width) == nullptr || out[width] != '\x7F') std::abort();
            if (next && (next <= at || next > end)) std::abort();
            at = next;
        }
    }
    return 0;
}
