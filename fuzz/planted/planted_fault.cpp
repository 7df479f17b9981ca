// A copy of the notice wire's frame splitter with its length check taken out: the header's
// length is trusted, so a short stream is read past its end. It is no parser of the terminal;
// scripts/fuzz --planted runs it to show that the fuzzing finds such a fault in its time.
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t used = 0;
    std::string body;
    while (size - used >= 6) {
        std::uint32_t length = 0;
        std::memcpy(&length, data + used, 4);
        length &= 0xFFFF;
        // The fault: no test that the body is there.
        body.assign(reinterpret_cast<const char*>(data + used + 6), length);
        used += 6 + length;
        if (used > size) break;
    }
    return static_cast<int>(body.size() & 0);
}
