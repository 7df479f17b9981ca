#include "FrontFrames.h"

#include <openssl/des.h>
#include <zlib.h>

#include <cstring>
#include <new>

namespace Veko::TraderApi {

static_assert(sizeof(DES_key_schedule) == sizeof(LinkKey::schedule), "a link's key schedule is 128 bytes");

namespace {

DES_key_schedule* Schedule(const LinkKey& key)
{
    return reinterpret_cast<DES_key_schedule*>(const_cast<unsigned char*>(key.schedule));
}

void RunBlocks(const LinkKey& key, const unsigned char* in, unsigned char* out, std::size_t length, int direction)
{
    DES_cblock vector {};
    DES_ncbc_encrypt(in, out, static_cast<long>(length), Schedule(key), &vector, direction);
}

}  // namespace

bool MakeLinkKey(const char* text, LinkKey& key)
{
    char zeroEnded[kLinkKeyTextLength + 1] {};
    std::memcpy(zeroEnded, text, ::strnlen(text, kLinkKeyTextLength));
    DES_cblock block;
    DES_string_to_key(zeroEnded, &block);
    return DES_set_key_checked(&block, Schedule(key)) == 0;
}

void EncryptBlocks(const LinkKey& key, const unsigned char* in, unsigned char* out, std::size_t length)
{
    RunBlocks(key, in, out, length, DES_ENCRYPT);
}

void DecryptBlocks(const LinkKey& key, const unsigned char* in, unsigned char* out, std::size_t length)
{
    RunBlocks(key, in, out, length, DES_DECRYPT);
}

// ---- encoder -----------------------------------------------------------------------------------

struct FrameEncoder::Stream {
    z_stream z {};
    bool ready { false };
};

FrameEncoder::FrameEncoder() : m_stream(std::make_unique<Stream>())
{
    m_stream->ready = deflateInit(&m_stream->z, Z_DEFAULT_COMPRESSION) == Z_OK;
}

FrameEncoder::~FrameEncoder()
{
    if (m_stream->ready) deflateEnd(&m_stream->z);
}

std::size_t FrameEncoder::Encode(const LinkKey& key, unsigned char* work, unsigned char* frame, const char* text,
                                 std::size_t length)
{
    const unsigned char* payload = reinterpret_cast<const unsigned char*>(text);
    std::size_t payloadLength = length;
    unsigned char flag = 0;
    if (length > 0 && m_stream->ready && deflateReset(&m_stream->z) == Z_OK) {
        z_stream& z = m_stream->z;
        z.next_in = const_cast<Bytef*>(payload);
        z.avail_in = static_cast<uInt>(length);
        z.next_out = work;
        z.avail_out = static_cast<uInt>(kTextRoom);
        // The same bytes compress2 makes at the default level: one finishing pass.
        if (deflate(&z, Z_FINISH) == Z_STREAM_END && z.total_out < length) {
            payload = work;
            payloadLength = z.total_out;
            flag = 1;
        }
    }
    if (payloadLength > kPayloadLimit) return 0;
    const std::size_t padded = PaddedLength(payloadLength);
    frame[0] = static_cast<unsigned char>(payloadLength & 0xFF);
    frame[1] = static_cast<unsigned char>(payloadLength >> 8);
    frame[2] = flag;
    unsigned char* body = frame + kFrameHeaderSize;
    std::memcpy(body, payload, payloadLength);
    std::memset(body + payloadLength, 0, padded - payloadLength);
    EncryptBlocks(key, body, body, padded);
    return kFrameHeaderSize + padded;
}

// ---- decoder -----------------------------------------------------------------------------------

struct FrameDecoder::Stream {
    z_stream z {};
    bool ready { false };
};

FrameDecoder::FrameDecoder() : m_stream(std::make_unique<Stream>())
{
    m_stream->ready = inflateInit(&m_stream->z) == Z_OK;
}

FrameDecoder::~FrameDecoder()
{
    if (m_stream->ready) inflateEnd(&m_stream->z);
}

int FrameDecoder::Decode(const LinkKey& key, char* out, unsigned char* work, const unsigned char* fromFlag,
                         std::size_t length, std::size_t textLimit)
{
    if (length > kPayloadLimit || textLimit > kTextRoom) return -1;
    const unsigned char flag = fromFlag[0];
    if (flag > 1) return -1;
    if (length == 0) {
        out[0] = '\0';
        return 0;
    }
    const std::size_t padded = PaddedLength(length);
    if (flag == 0) {
        DecryptBlocks(key, fromFlag + 1, reinterpret_cast<unsigned char*>(out), padded);
        out[length] = '\0';
        return static_cast<int>(length);
    }
    DecryptBlocks(key, fromFlag + 1, work, padded);
    if (!m_stream->ready || inflateReset(&m_stream->z) != Z_OK) return -1;
    z_stream& z = m_stream->z;
    z.next_in = work;
    z.avail_in = static_cast<uInt>(length);
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = static_cast<uInt>(textLimit);
    // As uncompress: the stream must end within the input and the room.
    if (inflate(&z, Z_FINISH) != Z_STREAM_END) return -1;
    const std::size_t textLength = z.total_out;
    out[textLength] = '\0';
    return static_cast<int>(textLength);
}

}  // namespace Veko::TraderApi
