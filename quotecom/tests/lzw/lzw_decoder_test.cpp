/*
 * Checks the LZW decoder against streams assembled by hand from codes and widths, and the encoder
 * against fixed bytes and round trips. In these streams 0 to 255 are literals, 256 ends, 257
 * widens codes by a bit, 258 clears the dictionary and 259 is the first free entry. Stream packs
 * the codes, and Decode turns them into a result, a length and the visible output. Decode keeps
 * one decoder for all its calls, so a stream must not depend on what an earlier one left behind.
 */
#include "quotecom/lzw_decoder.h"
#include "simcodec/lzw_encoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using Veko::QuoteCom::LzwDecoder;
using Veko::Sim::LzwEncoder;

namespace {

// Builds "WMC15" followed by the given (code, width) pairs, most significant bit first.
std::vector<std::uint8_t> Stream(const std::vector<std::pair<unsigned, int>>& codes, const char* magic = "WMC15")
{
    // Exactly five characters are read from magic, so a replacement must have at least that many.
    std::vector<std::uint8_t> out(magic, magic + 5);
    unsigned long long bits = 0;
    int count = 0;
    for (auto [code, width] : codes) {
        // At most 7 waiting bits and 16 new ones matter at a time; older bits above them are
        // dropped by the cast to a byte. A code must fit its width, or it would overwrite bits of
        // the code before it.
        bits = (bits << width) | code;
        count += width;
        while (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    // The last byte is filled with zero bits: the single pair (65, 9) gives 0x20 0x80.
    if (count > 0)
        out.push_back(static_cast<std::uint8_t>(bits << (8 - count)));
    return out;
}

struct Decoded {
    int result;
    std::size_t length;
    std::string text;
};

// The '#' filler and the length 12345 show whether the decoder touched either. On failure text
// holds the whole buffer, not just a decoded part.
Decoded Decode(const std::vector<std::uint8_t>& in, std::size_t capacity = 8192)
{
    static auto decoder = std::make_unique<LzwDecoder>();
    std::vector<std::uint8_t> out(capacity, '#');
    std::size_t length = 12345;
    const int result = decoder->Decompress(in.data(), in.size(), out.data(), capacity, &length);
    const std::size_t shown = result == 0 ? length : capacity;
    return { result, length, std::string(out.begin(), out.begin() + shown) };
}

}  // namespace

TEST(LzwDecoder, DecodesTableOfStreams)
{
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned, int>> codes;
        std::string expected;
    };
    // In the widening case A and B create entry 259 as "AB", which is then read with 10 bits. In
    // the clear case 259 is made anew from C and D, so it gives "CD".
    const std::vector<Case> cases = {
        { "literals then end", { { 72, 9 }, { 105, 9 }, { 256, 9 } }, "Hi" },
        { "widen then dictionary code", { { 65, 9 }, { 66, 9 }, { 257, 9 }, { 259, 10 }, { 256, 10 } }, "ABAB" },
        { "code equal to next free", { { 65, 9 }, { 259, 9 }, { 256, 9 } }, "AAA" },
        { "clear restarts at 9 bits", { { 65, 9 }, { 66, 9 }, { 258, 9 }, { 67, 9 }, { 68, 9 }, { 259, 9 }, { 256, 9 } },
          "ABCDCD" },
        { "no end code ends with the input", { { 65, 9 }, { 66, 9 } }, "AB" },
        { "end code first", { { 256, 9 } }, "" },
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(Stream(c.codes));
        EXPECT_EQ(d.result, 0) << c.what;
        EXPECT_EQ(d.text, c.expected) << c.what;
    }
}

TEST(LzwDecoder, MagicAloneGivesEmptyResult)
{
    const Decoded d = Decode(Stream({}));
    EXPECT_EQ(d.result, 0);
    // Success has to overwrite the initial 12345 even when nothing was decoded.
    EXPECT_EQ(d.length, 0u);
}

TEST(LzwDecoder, ClearForgetsEarlierEntries)
{
    // 259 was "AB" before the clear; after it, 259 is the next free code, so it repeats "C".
    const Decoded d = Decode(Stream({ { 65, 9 }, { 66, 9 }, { 67, 9 }, { 258, 9 }, { 67, 9 }, { 259, 9 }, { 256, 9 } }));
    EXPECT_EQ(d.result, 0);
    // The parts are "ABC", "C" and "CC". An entry surviving the clear would give "ABCCAB" instead.
    EXPECT_EQ(d.text, "ABCCCC");
}

TEST(LzwDecoder, WrongMagicLeavesOutputUntouched)
{
    const Decoded d = Decode(Stream({ { 65, 9 }, { 256, 9 } }, "WMC14"));
    EXPECT_EQ(d.result, 203);
    EXPECT_EQ(d.length, 12345u);
    EXPECT_EQ(d.text, std::string(8192, '#'));
    // Input shorter than the magic gets the same result as a wrong one.
    EXPECT_EQ(Decode({ 'W', 'M' }).result, 203);
}

TEST(LzwDecoder, CodeRunningPastInputEndsStream)
{
    // Three 9-bit codes take 27 bits in four bytes. Without the last byte 24 remain: two full
    // codes and six bits of the third, which is dropped without an error.
    std::vector<std::uint8_t> in = Stream({ { 65, 9 }, { 66, 9 }, { 67, 9 } });
    in.pop_back();  // the third code loses its last bits
    const Decoded d = Decode(in);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.text, "AB");
}

TEST(LzwDecoder, InvalidCodesGive206)
{
    // A prefix chain that never ends in a literal cannot occur; an entry past the dictionary can.
    std::vector<std::pair<unsigned, int>> widen;
    // Each widening code is written at the width valid before it, from 9 to 15 bits; whatever
    // follows uses 16. An eighth one has no width left to go to.
    for (int w = 9; w < 16; ++w)
        widen.push_back({ 257, w });
    std::vector<std::pair<unsigned, int>> tooWide = { { 65, 9 } };
    tooWide.insert(tooWide.end(), widen.begin(), widen.end());
    tooWide.push_back({ 257, 16 });
    EXPECT_EQ(Decode(Stream(tooWide)).result, 206);

    std::vector<std::pair<unsigned, int>> farCode = { { 65, 9 } };
    farCode.insert(farCode.end(), widen.begin(), widen.end());
    farCode.push_back({ 40000, 16 });  // taken as "previous + first byte", then becomes the previous code
    farCode.push_back({ 66, 16 });
    farCode.push_back({ 260, 16 });    // its prefix is 40000: outside every chain
    // Entry 259 is A plus A, and entry 260 is 40000 plus B. Following 260 therefore arrives at
    // 40000.
    EXPECT_EQ(Decode(Stream(farCode)).result, 206);
}

TEST(LzwDecoder, OutputFullOnlyWhenAStringDoesNotFit)
{
    std::vector<std::pair<unsigned, int>> codes;
    for (int i = 0; i < 8; ++i)
        codes.push_back({ 'a', 9 });
    codes.push_back({ 256, 9 });
    // A completely filled buffer is no error by itself, since the end code needs no room.
    EXPECT_EQ(Decode(Stream(codes), 8).result, 0);
    EXPECT_EQ(Decode(Stream(codes), 8).text, "aaaaaaaa");

    const Decoded small = Decode(Stream(codes), 7);
    EXPECT_EQ(small.result, 201);
    // The seven literals that did fit stay in the buffer after the failure.
    EXPECT_EQ(small.text, "aaaaaaa");
    EXPECT_EQ(Decode(Stream({ { 65, 9 } }), 0).result, 201);
}

TEST(LzwDecoder, BodyReaching8188BytesStillDecodes)
{
    std::vector<std::uint8_t> plain(8188);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
    LzwEncoder encoder;
    const Decoded d = Decode(encoder.Compress(plain.data(), plain.size()));
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.text, std::string(plain.begin(), plain.end()));
}

TEST(LzwEncoder, WritesTheSimulatorsForm)
{
    LzwEncoder encoder;
    auto bytes = [&](const std::string& s) {
        return encoder.Compress(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    // The bytes after the magic hold 65, 259 and 256 at 9 bits each, then five padding bits. For
    // "ABAB" the codes are 65, 66, 259 and 256; empty input gets no end code at all.
    EXPECT_EQ(bytes("AAA"), (std::vector<std::uint8_t> { 0x57, 0x4D, 0x43, 0x31, 0x35, 0x20, 0xC0, 0xE0, 0x00 }));
    EXPECT_EQ(bytes("ABAB"), (std::vector<std::uint8_t> { 0x57, 0x4D, 0x43, 0x31, 0x35, 0x20, 0x90, 0xA0, 0x70, 0x00 }));
    EXPECT_EQ(bytes(""), (std::vector<std::uint8_t> { 0x57, 0x4D, 0x43, 0x31, 0x35 }));
}

TEST(LzwEncoder, RoundTripsThroughDecoderWithClears)
{
    std::mt19937 random(7);
    LzwEncoder encoder;
    for (std::size_t size : { 1u, 2u, 300u, 4096u, 8192u }) {
        for (int kind = 0; kind < 3; ++kind) {
            std::string plain(size, '\0');
            for (char& ch : plain) {
                const unsigned r = random();
                // The kinds are random bytes, a four-letter alphabet and one repeated letter,
                // going from hardly any repeats to nothing else. The largest size exactly fills
                // Decode's default capacity.
                ch = static_cast<char>(kind == 0 ? r : kind == 1 ? 'a' + r % 4 : 'x');
            }
            const auto stream = encoder.Compress(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
            const Decoded d = Decode(stream);
            ASSERT_EQ(d.result, 0) << size << " kind " << kind;
            EXPECT_EQ(d.text, plain) << size << " kind " << kind;
        }
    }
}

TEST(LzwDecoder, EntryPastTheDictionaryGives206)
{
    std::vector<std::pair<unsigned, int>> codes = { { 65, 9 } };
    for (int w = 9; w < 16; ++w)
        codes.push_back({ 257, w });
    // The first literal adds no entry and each later one adds one, so this many literals fill the
    // dictionary exactly.
    const int entries = static_cast<int>(LzwDecoder::kDictionarySize) - 259;
    for (int i = 0; i < entries; ++i)
        codes.push_back({ 'a', 16 });
    codes.push_back({ 256, 16 });
    // The end code adds no entry, so a full dictionary can still finish. The large capacity keeps
    // 201 from coming first.
    EXPECT_EQ(Decode(Stream(codes), 100000).result, 0);

    codes.back() = { 'a', 16 };  // one entry more than the dictionary holds
    codes.push_back({ 256, 16 });
    EXPECT_EQ(Decode(Stream(codes), 100000).result, 206);
}
