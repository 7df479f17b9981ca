/*
 * Checks the image decoder and encoder for PNG, BMP, ICO and JPEG. Files put together byte by byte
 * by the helpers test the decoder on its own, against exact pixel values; round trips then test
 * the encoder through that decoder. Pixels are compared as 0xAARRGGBB with the top row first,
 * whatever order the format stores them in. The last test feeds in cut, falsified and randomly
 * changed files, where the decoder has to return an empty buffer or one whose pixel count fits its
 * size.
 */
#include "platform/image.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>

using platform::DecodeImage;
using platform::EncodeImage;
using platform::ImageFormat;
using platform::PixelBuffer;

namespace {

// Low byte first, as BMP and ICO store their numbers and as deflate stores the length of a stored
// block. PNG's own fields and the zlib checksum go through PutBe32 instead.
void Put16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
void PutBe32(std::string& s, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

// The CRC-32 that PNG uses, one bit at a time. `0u - (crc & 1)` is all ones when the low bit is
// set and zero otherwise, so the polynomial is mixed in without a branch.
std::uint32_t Crc32(std::string_view data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The length counts the body alone, while the CRC covers the type and the body. Mixing up the two
// ranges makes the chunk invalid.
void PngChunk(std::string& png, const char* type, const std::string& body)
{
    PutBe32(png, static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(type) + body;
    png += typed;
    PutBe32(png, Crc32(typed));
}

// A 2x2 RGBA PNG written by hand (one stored deflate block), so the decoder is checked
// against bytes our encoder never made.
std::string KnownPng()
{
    const unsigned char rows[] = {
        0, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x80,  // filter 0: red, half-transparent green
        0, 0x00, 0x00, 0xFF, 0xFF, 0x10, 0x20, 0x30, 0x00,  // filter 0: blue, fully transparent
    };
    const std::string raw(reinterpret_cast<const char*>(rows), sizeof rows);
    // A zlib stream: two header bytes, then 01 for a final, stored block, then the length and its
    // complement. The 18 raw bytes give 0x0012 and 0xFFED.
    std::string z = "\x78\x01";
    z += '\x01';
    Put16(z, static_cast<std::uint32_t>(raw.size()));
    Put16(z, static_cast<std::uint32_t>(~raw.size() & 0xFFFF));
    z += raw;
    // Adler-32 over the uncompressed rows, filter bytes included. The second sum goes in the high
    // half, and the result is stored high byte first.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    PutBe32(z, (b << 16) | a);

    std::string ihdr;
    PutBe32(ihdr, 2);
    PutBe32(ihdr, 2);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
    std::string png = "\x89PNG\r\n\x1a\n";
    PngChunk(png, "IHDR", ihdr);
    PngChunk(png, "IDAT", z);
    PngChunk(png, "IEND", "");
    return png;
}

// 3x2, 24 bits, bottom-up, rows padded to 12 bytes.
std::string KnownBmp()
{
    std::string bmp = "BM";
    // File header, info header and two 12-byte rows make 78 bytes; the pixels start at 14 + 40 =
    // 54.
    Put32(bmp, 14 + 40 + 24);
    Put32(bmp, 0);
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, 3);
    Put32(bmp, 2);
    Put16(bmp, 1);
    Put16(bmp, 24);
    // Compression, image size, two resolutions and two palette counts, zero for a plain 24-bit
    // bitmap.
    for (int i = 0; i < 6; ++i) Put32(bmp, 0);
    // Bottom row first: white, black, (0x11,0x22,0x33); then the top row: red, green, blue.
    bmp += std::string("\xFF\xFF\xFF\x00\x00\x00\x33\x22\x11", 9) + std::string(3, '\0');
    // Pixels are stored blue, green, red, so 00 00 FF is red. The explicit lengths keep the zero
    // bytes, which would otherwise end the literal.
    bmp += std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00", 9) + std::string(3, '\0');
    return bmp;
}

// 2x2 icon, 4 bits with a palette and an AND mask: the top-left pixel is transparent.
std::string KnownIco()
{
    std::string dib;
    Put32(dib, 40);
    Put32(dib, 2);
    Put32(dib, 4);  // colour rows plus mask rows
    Put16(dib, 1);
    Put16(dib, 4);
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 2);  // two palette entries
    Put32(dib, 0);
    Put32(dib, 0x000000FF);  // index 0: blue
    Put32(dib, 0x0000FF00);  // index 1: green
    // Two pixels share a byte, the left one in the high half: 0x10 is index 1, then index 0. Rows
    // are padded to four bytes, and so are the one-bit mask rows below.
    dib += std::string("\x10\x00\x00\x00", 4);  // bottom row: green, blue
    dib += std::string("\x10\x00\x00\x00", 4);  // top row: green, blue
    dib += std::string("\x00\x00\x00\x00", 4);  // bottom mask row: both show
    dib += std::string("\x80\x00\x00\x00", 4);  // top mask row: left pixel transparent
    std::string ico;
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, 1);
    ico += std::string("\x02\x02\x02\x00", 4);
    Put16(ico, 1);
    Put16(ico, 4);
    Put32(ico, static_cast<std::uint32_t>(dib.size()));
    // The picture starts after the 6-byte icon header and one 16-byte entry.
    Put32(ico, 22);
    return ico + dib;
}

// A 2x1 bitmap of any depth: `header` is 40 (info) or 108 (V4, masks inside), `extra` the
// palette or the masks after an info header, `row` the one padded row.
std::string SmallBmp(std::uint32_t header, std::uint32_t bpp, std::uint32_t compression, const std::string& extra,
                     const std::string& row, const std::string& v4Masks = {})
{
    std::string info;
    Put32(info, header);
    Put32(info, 2);
    Put32(info, 1);
    Put16(info, 1);
    Put16(info, bpp);
    Put32(info, compression);
    for (int i = 0; i < 3; ++i) Put32(info, 0);
    // Up to 8 bits `extra` is a palette of four-byte entries and is counted here; at greater
    // depths it holds masks, and the count stays 0.
    Put32(info, bpp <= 8 ? static_cast<std::uint32_t>(extra.size() / 4) : 0);  // palette entries
    Put32(info, 0);
    // The masks directly follow the 40 bytes shared with the info header. Zeros fill the rest of
    // the V4 header, 52 bytes after four masks.
    if (header == 108) info += v4Masks + std::string(108 - 40 - v4Masks.size(), '\0');
    std::string bmp = "BM";
    Put32(bmp, static_cast<std::uint32_t>(14 + info.size() + extra.size() + row.size()));
    Put32(bmp, 0);
    Put32(bmp, static_cast<std::uint32_t>(14 + info.size() + extra.size()));
    return bmp + info + extra + row;
}

std::string Words(std::initializer_list<std::uint32_t> values)
{
    std::string s;
    for (auto v : values) Put32(s, v);
    return s;
}

// Colour and alpha vary with the position, so swapped channels, flipped rows or a shifted column
// show up in a comparison. Without `alpha` the pixels are opaque.
PixelBuffer Gradient(int w, int h, bool alpha)
{
    PixelBuffer image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = alpha ? static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF) : 0xFF;
            image.pixels.push_back((a << 24) | ((x * 8) & 0xFF) << 16 | ((y * 8) & 0xFF) << 8 | ((x ^ y) & 0xFF));
        }
    }
    return image;
}

}  // namespace

TEST(ImageCodec, KnownPngDecodesToKnownPixels)
{
    const PixelBuffer image = DecodeImage(KnownPng());
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.at(1, 0), 0x8000FF00u);
    EXPECT_EQ(image.at(0, 1), 0xFF0000FFu);
    // A fully transparent pixel keeps its colour: 10 20 30 00 must not come back as plain zero.
    EXPECT_EQ(image.at(1, 1), 0x00102030u);
}

TEST(ImageCodec, KnownBmpDecodesToKnownPixels)
{
    const PixelBuffer image = DecodeImage(KnownBmp());
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    const std::uint32_t expected[2][3] = { { 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu },
                                           { 0xFFFFFFFFu, 0xFF000000u, 0xFF112233u } };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(image.at(x, y), expected[y][x]) << x << "," << y;
    }
}

TEST(ImageCodec, BitmapDepthsAndMasks)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::uint32_t left, right;
    };
    // Rows are read from the high bit down: 0x40 is 01 in its top two bits, so the left pixel is
    // index 0 and the right one index 1. In the 16-bit rows the low byte comes first: 00 7C is
    // 0x7C00, red at its full 31, which must widen to 0xFF. Compression 3 means that the channel
    // masks come with the file.
    const Case cases[] = {
        { "1 bit", SmallBmp(40, 1, 0, Words({ 0x000000, 0xFFFFFF }), std::string("\x40\0\0\0", 4)),
          0xFF000000u, 0xFFFFFFFFu },
        { "8 bits", SmallBmp(40, 8, 0, Words({ 0x112233, 0x445566 }), std::string("\x01\x00\0\0", 4)),
          0xFF445566u, 0xFF112233u },
        { "16 bits 555", SmallBmp(40, 16, 0, "", std::string("\x00\x7C\x1F\x00", 4)), 0xFFFF0000u, 0xFF0000FFu },
        { "16 bits 565", SmallBmp(40, 16, 3, Words({ 0xF800, 0x07E0, 0x001F }), std::string("\xE0\x07\x00\xF8", 4)),
          0xFF00FF00u, 0xFFFF0000u },
        { "32 bits plain: the fourth byte is not alpha", SmallBmp(40, 32, 0, "", std::string("\x01\x02\x03\x00\x04\x05\x06\x7F", 8)),
          0xFF030201u, 0xFF060504u },
        { "32 bits V4 with alpha", SmallBmp(108, 32, 3, "", std::string("\x01\x02\x03\x80\x04\x05\x06\x00", 8),
                                             Words({ 0xFF0000, 0xFF00, 0xFF, 0xFF000000 })),
          0x80030201u, 0x00060504u },
    };
    for (const auto& c : cases) {
        const PixelBuffer image = DecodeImage(c.bytes);
        ASSERT_EQ(image.width, 2) << c.what;
        ASSERT_EQ(image.height, 1) << c.what;
        EXPECT_EQ(image.at(0, 0), c.left) << c.what;
        EXPECT_EQ(image.at(1, 0), c.right) << c.what;
    }
    EXPECT_TRUE(DecodeImage(SmallBmp(40, 8, 1, Words({ 0 }), std::string(4, '\0'))).empty()) << "run-length";
    EXPECT_TRUE(DecodeImage(SmallBmp(40, 7, 0, "", std::string(4, '\0'))).empty()) << "no such depth";
}

TEST(ImageCodec, IconMayHoldAPng)
{
    const std::string png = KnownPng();
    std::string ico;
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, 1);
    ico += std::string("\x02\x02\x00\x00", 4);
    Put16(ico, 1);
    Put16(ico, 32);
    Put32(ico, static_cast<std::uint32_t>(png.size()));
    Put32(ico, 22);
    const PixelBuffer image = DecodeImage(ico + png);
    ASSERT_EQ(image.width, 2);
    // The half-transparent green shows that alpha comes from the PNG inside, as this icon has no
    // mask rows.
    EXPECT_EQ(image.at(1, 0), 0x8000FF00u);
}

TEST(ImageCodec, IconUsesItsPaletteAndMask)
{
    const PixelBuffer image = DecodeImage(KnownIco());
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    // Only the alpha of the masked pixel is checked; the colour beneath it is left open.
    EXPECT_EQ(image.at(0, 0) >> 24, 0u);
    EXPECT_EQ(image.at(1, 0), 0xFF0000FFu);
    EXPECT_EQ(image.at(0, 1), 0xFF00FF00u);
    EXPECT_EQ(image.at(1, 1), 0xFF0000FFu);
}

TEST(ImageCodec, SavedImagesReloadIdentical)
{
    for (bool alpha : { false, true }) {
        // The pass with alpha also requires the BMP writer to keep the fourth channel.
        const PixelBuffer image = Gradient(17, 9, alpha);
        for (ImageFormat format : { ImageFormat::Png, ImageFormat::Bmp }) {
            std::string bytes;
            ASSERT_TRUE(EncodeImage(image, format, bytes));
            const PixelBuffer back = DecodeImage(bytes);
            EXPECT_EQ(back.width, image.width);
            EXPECT_EQ(back.height, image.height);
            EXPECT_EQ(back.pixels, image.pixels) << "format " << static_cast<int>(format) << " alpha " << alpha;
        }
    }
}

TEST(ImageCodec, JpegRoundTripIsClose)
{
    PixelBuffer image;
    image.width = 16;
    image.height = 16;
    // JPEG loses detail, so one flat colour is used and each channel may be off by 4; alpha must
    // still be exactly 0xFF.
    image.pixels.assign(256, 0xFF3366CCu);
    std::string bytes;
    ASSERT_TRUE(EncodeImage(image, ImageFormat::Jpeg, bytes, 95));
    const PixelBuffer back = DecodeImage(bytes);
    ASSERT_EQ(back.width, 16);
    ASSERT_EQ(back.height, 16);
    const std::uint32_t p = back.at(8, 8);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x33, 4);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x66, 4);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xCC, 4);
}

TEST(ImageCodec, FileSaveAndLoad)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("image_" + std::to_string(::getpid()) + ".png")).string();
    const PixelBuffer image = Gradient(5, 4, true);
    ASSERT_TRUE(platform::SaveImageFile(image, ImageFormat::Png, path));
    EXPECT_EQ(platform::LoadImageFile(path).pixels, image.pixels);
    std::filesystem::remove(path);
    EXPECT_TRUE(platform::LoadImageFile(path).empty());
    EXPECT_FALSE(platform::SaveImageFile(PixelBuffer {}, ImageFormat::Png, path));
}

TEST(ImageCodec, TruncatedOrLyingImagesGiveAnEmptyBuffer)
{
    std::string png;
    EncodeImage(Gradient(20, 20, true), ImageFormat::Png, png);
    std::string jpeg;
    EncodeImage(Gradient(20, 20, false), ImageFormat::Jpeg, jpeg);
    for (const std::string& whole : { KnownPng(), KnownBmp(), KnownIco(), png, jpeg }) {
        // Every proper prefix must be refused, down to the loss of one last byte. For KnownBmp
        // that byte is mere row padding, so a decoder that tolerates short padding fails here.
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            EXPECT_TRUE(DecodeImage(whole.substr(0, cut)).empty()) << "cut at " << cut;
        }
    }

    std::string huge = KnownBmp();
    // The width is at 14 + 4 = 18 and the height at 22, low byte first: 30 75 is 0x7530, or 30000.
    // At 24 bits that claims about 2.7 GB of pixels from a 78-byte file.
    huge[18] = '\x30', huge[19] = '\x75';  // width 30000
    huge[22] = '\x30', huge[23] = '\x75';  // height 30000: far beyond the data
    EXPECT_TRUE(DecodeImage(huge).empty());
    std::string negative = KnownBmp();
    negative[21] = '\x80';  // width below zero
    EXPECT_TRUE(DecodeImage(negative).empty());
    std::string pngHuge = KnownPng();
    // The width follows the 8-byte signature and the chunk's length and type, so its high byte is
    // at 16.
    pngHuge[16] = '\x7F';  // IHDR width ~2^31 (the chunk's CRC no longer matches either)
    EXPECT_TRUE(DecodeImage(pngHuge).empty());
    std::string icoOffset = KnownIco();
    // The entry starts at 6 and its offset field at 18. The low byte goes from 22 to 127, while
    // the file has 86 bytes.
    icoOffset[18] = '\x7F';  // entry offset far past the end
    EXPECT_TRUE(DecodeImage(icoOffset).empty());
    EXPECT_TRUE(DecodeImage("GIF89a").empty());

    // The fixed seed gives the same changes on each run, so a failure can be repeated. A changed
    // file may still decode, for instance when only a colour was hit, so the check is just that
    // the size and the pixel count agree.
    std::mt19937 random(7);
    for (const std::string& whole : { KnownBmp(), KnownIco(), png }) {
        for (int round = 0; round < 300; ++round) {
            std::string bent = whole;
            for (int k = 0; k < 4; ++k) bent[random() % bent.size()] = static_cast<char>(random());
            const PixelBuffer image = DecodeImage(bent);
            if (!image.empty()) {
                EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height);
            }
        }
    }
}
