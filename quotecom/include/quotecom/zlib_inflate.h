// Inflating the zlib bodies of the push and notice connections, bounded by a limit so that a
// small body cannot make a huge one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Veko::QuoteCom {

enum class Inflated {
    Whole,     // the stream ended
    CutShort,  // the input ran out before the stream's end; what it gave is kept
    TooLarge,  // the stream gives more than the limit
    Failed,    // not a zlib stream, or a broken one
};

// Inflates into `out`, growing it as needed but never past one byte over `limit`: that byte
// tells a body that is too large. `out` ends holding at most `limit` bytes.
Inflated InflateBounded(const std::uint8_t* data, std::size_t length, std::size_t limit, std::vector<std::uint8_t>& out);

// One zlib stream reset for each body instead of made and freed per body, as uncompress does;
// the same results as uncompress. Belongs to one thread at a time.
class ZlibBodyInflater {
public:
    ZlibBodyInflater();
    ~ZlibBodyInflater();
    ZlibBodyInflater(const ZlibBodyInflater&) = delete;
    ZlibBodyInflater& operator=(const ZlibBodyInflater&) = delete;

    // The whole stream into `out`, which has room for `capacity` bytes; the size written, or
    // false when the body is not one whole zlib stream or does not fit.
    bool Inflate(const std::uint8_t* data, std::size_t length, std::uint8_t* out, std::size_t capacity,
                 std::size_t& written);

private:
    struct Stream;
    Stream* m_stream;
};

}  // namespace Veko::QuoteCom
