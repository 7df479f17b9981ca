// The trade front's frames as a link reads them: each frame's header (the payload's length L,
// then the flag) and its plain payload, which the target enciphers under a fixed link key so
// that the decoder, keeping its zlib state from frame to frame, sees the fuzzer's own bytes
// once deciphered. The text each frame carries is then framed again and must decode unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrontFrames.h"

using namespace Veko::TraderApi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static LinkKey key;
    static const bool keyed = MakeLinkKey("fuzz-link-key-1", key);
    if (!keyed) std::abort();
    FrameDecoder decoder;
    FrameEncoder encoder;
    std::vector<unsigned char> work(kTextRoom), frame(kFrameBufferSize), again(kFrameBufferSize);
    std::vector<char> text(kTextRoom + 1), back(kTextRoom + 1);
    std::size_t at = 0;
    while (size - at >= kFrameHeaderSize) {
        const std::size_t length = AnnouncedLength(data + at);
        const std::size_t padded = PaddedLength(length);
        if (size - at - kFrameHeaderSize < padded || padded > kFrameBufferSize - kFrameHeaderSize) break;
        // Exactly the frame's bytes from its flag on, the payload enciphered in place.
        std::vector<unsigned char> body(data + at + 2, data + at + kFrameHeaderSize + padded);
        at += kFrameHeaderSize + padded;
        EncryptBlocks(key, body.data() + 1, body.data() + 1, padded);
        const std::size_t textLimit = 1 + body[0] % kTextRoom;
        const int decoded = decoder.Decode(key, text.data(), work.data(), body.data(), length, textLimit);
        if (decoded < 0) continue;
        if (static_cast<std::size_t>(decoded) > std::max(length, textLimit) || text[decoded] != '\0') std::abort();

        const std::size_t framed = encoder.Encode(key, work.data(), frame.data(), text.data(), decoded);
        if (framed == 0) continue;
        if (framed > kFrameBufferSize || framed != kFrameHeaderSize + PaddedLength(AnnouncedLength(frame.data())))
            std::abort();
        const int redecoded =
            decoder.Decode(key, back.data(), again.data(), frame.data() + 2, AnnouncedLength(frame.data()));
        if (redecoded != decoded || std::memcmp(back.data(), text.data(), decoded) != 0) std::abort();
    }
    return 0;
}
