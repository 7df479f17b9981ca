// Frames of the trade front's wire, both ways:
//   L (2 bytes, little-endian: the payload's length), a flag (1: the payload is zlib's), then the
//   payload zero-padded to L8 (L raised to a multiple of 8), DES-CBC under the link key from a
//   zero vector per frame. L = 0 is a heartbeat; a whole frame is at most 4096 bytes.
// The encoder and decoder keep their zlib state from frame to frame, so that no frame allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Veko::TraderApi {

inline constexpr std::size_t kFrameHeaderSize = 3;
inline constexpr std::size_t kFrameLimit = 4096;
// The most payload bytes one frame carries: L8 + 3 <= 4096.
inline constexpr std::size_t kPayloadLimit = kFrameLimit - kFrameHeaderSize - 5;
// Room for a decoded text: an inflated payload is at most this long, and a zero follows it.
inline constexpr std::size_t kTextRoom = 4096;
// The frame buffer SendDes writes into: the longest frame and a little slack.
inline constexpr std::size_t kFrameBufferSize = kFrameLimit + kFrameHeaderSize;
inline constexpr std::size_t kLinkKeyTextLength = 15;

constexpr std::size_t PaddedLength(std::size_t length) { return (length + 7) & ~std::size_t(7); }

// A frame's announced payload length, from its first two bytes.
inline std::size_t AnnouncedLength(const unsigned char* header) { return header[0] | (std::size_t(header[1]) << 8); }

// One link's DES key schedule, kept as bytes so that this header needs no OpenSSL.
struct LinkKey {
    alignas(8) unsigned char schedule[128] {};
};

// The key DES_string_to_key makes of the 15 characters, through the checked set-up; false when
// the set-up refuses it (parity or a weak key).
bool MakeLinkKey(const char* text, LinkKey& key);

// DES-CBC from a zero vector over `length` bytes (a multiple of 8); `in` may be `out`.
void EncryptBlocks(const LinkKey& key, const unsigned char* in, unsigned char* out, std::size_t length);
void DecryptBlocks(const LinkKey& key, const unsigned char* in, unsigned char* out, std::size_t length);

class FrameEncoder {
public:
    FrameEncoder();
    ~FrameEncoder();
    FrameEncoder(const FrameEncoder&) = delete;
    FrameEncoder& operator=(const FrameEncoder&) = delete;

    // Writes the frame of `text` into `frame` (kFrameBufferSize bytes), compressing through
    // `work` (kTextRoom bytes) and keeping zlib's bytes when they are shorter. Answers the
    // frame's size; 0 when the payload, either way, is longer than one frame carries.
    std::size_t Encode(const LinkKey& key, unsigned char* work, unsigned char* frame, const char* text, std::size_t length);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};

class FrameDecoder {
public:
    FrameDecoder();
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    // Decodes the payload of a frame given from its flag byte on (1 + L8 bytes), L being
    // `length`, into `out` (kTextRoom + 1 bytes), inflated to at most `textLimit` bytes when
    // flagged, through `work` (kTextRoom bytes), and appends a zero. Answers the text's length,
    // or -1 when L is over the limit, the flag is neither 0 nor 1 or the payload does not inflate.
    int Decode(const LinkKey& key, char* out, unsigned char* work, const unsigned char* fromFlag, std::size_t length,
               std::size_t textLimit = kTextRoom);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};

}  // namespace Veko::TraderApi
