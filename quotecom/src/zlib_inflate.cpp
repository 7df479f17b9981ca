#include "quotecom/zlib_inflate.h"

#include <zlib.h>

#include <algorithm>

namespace Veko::QuoteCom {

Inflated InflateBounded(const std::uint8_t* data, std::size_t length, std::size_t limit, std::vector<std::uint8_t>& out)
{
    out.clear();
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK) return Inflated::Failed;
    constexpr std::size_t kPiece = 1u << 30;  // avail_in and avail_out are 32 bits wide
    Inflated result = Inflated::Failed;
    std::size_t produced = 0;
    std::size_t fed = 0;
    for (;;) {
        if (stream.avail_in == 0 && fed < length) {
            const std::size_t piece = std::min(length - fed, kPiece);
            stream.next_in = const_cast<Bytef*>(data + fed);
            stream.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        if (produced == out.size()) {
            if (produced > limit) {
                result = Inflated::TooLarge;
                break;
            }
            out.resize(std::min(limit + 1, std::max<std::size_t>(out.size() * 2, 65536)));
        }
        const std::size_t room = std::min(out.size() - produced, kPiece);
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        const int rc = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        const bool inputUsed = stream.avail_in == 0 && fed == length;
        if (rc == Z_OK || (rc == Z_BUF_ERROR && stream.avail_in == 0 && !inputUsed)) continue;
        if (rc == Z_STREAM_END || (rc == Z_BUF_ERROR && inputUsed))
            result = produced > limit ? Inflated::TooLarge : rc == Z_STREAM_END ? Inflated::Whole : Inflated::CutShort;
        break;
    }
    inflateEnd(&stream);
    out.resize(std::min(produced, limit));
    return result;
}

struct ZlibBodyInflater::Stream {
    z_stream z {};
    bool ready { false };
};

ZlibBodyInflater::ZlibBodyInflater() : m_stream(new Stream)
{
    m_stream->ready = inflateInit(&m_stream->z) == Z_OK;
}

ZlibBodyInflater::~ZlibBodyInflater()
{
    if (m_stream->ready) inflateEnd(&m_stream->z);
    delete m_stream;
}

bool ZlibBodyInflater::Inflate(const std::uint8_t* data, std::size_t length, std::uint8_t* out, std::size_t capacity,
                               std::size_t& written)
{
    z_stream& z = m_stream->z;
    if (!m_stream->ready || inflateReset(&z) != Z_OK) return false;
    // uncompress takes its lengths as uLong too; bodies here are far shorter.
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(capacity);
    int rc = Z_OK;
    // As uncompress: on until the stream ends or neither input nor room is left.
    while (rc == Z_OK) rc = inflate(&z, Z_NO_FLUSH);
    written = capacity - z.avail_out;
    return rc == Z_STREAM_END;
}

}  // namespace Veko::QuoteCom
