#include "bmp_codec.h"

#include <cstdint>
#include <cstring>

namespace platform::detail {
namespace {

constexpr std::uint32_t kBmpRgb = 0;
constexpr std::uint32_t kBmpBitfields = 3;
constexpr std::uint32_t kBmpAlphaBitfields = 6;

std::uint32_t U16(std::string_view b, size_t at)
{
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}

std::uint32_t U32(std::string_view b, size_t at)
{
    return U16(b, at) | (U16(b, at + 2) << 16);
}

// A channel under `mask`, scaled to 8 bits.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask)
{
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    int bits = 0;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    const std::uint32_t v = (value & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    const std::uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
}

struct Dib {
    long long width { 0 };
    long long height { 0 };  // positive, rows counted once
    bool topDown { false };
    std::uint32_t bpp { 0 };
    std::uint32_t compression { kBmpRgb };
    std::uint32_t masks[4] { 0, 0, 0, 0 };  // red, green, blue, alpha
    std::vector<std::uint32_t> palette;     // 0xAARRGGBB, opaque
    size_t headerEnd { 0 };                 // where the palette (or masks) end
};

// Reads the info header at `at`; `rowsFactor` is 2 for icons (colour rows plus mask rows).
bool ReadDibHeader(std::string_view b, size_t at, int rowsFactor, Dib& dib)
{
    if (b.size() < at + 4) return false;
    const std::uint32_t size = U32(b, at);
    if (size < 12 || b.size() < at + size) return false;
    long long rawHeight = 0;
    size_t paletteEntry = 4;
    if (size == 12) {
        dib.width = U16(b, at + 4);
        rawHeight = static_cast<std::int16_t>(U16(b, at + 6));
        dib.bpp = U16(b, at + 10);
        paletteEntry = 3;
    } else {
        if (size < 40) return false;
        dib.width = static_cast<std::int32_t>(U32(b, at + 4));
        rawHeight = static_cast<std::int32_t>(U32(b, at + 8));
        dib.bpp = U16(b, at + 14);
        dib.compression = U32(b, at + 16);
    }
    dib.topDown = rawHeight < 0;
    dib.height = (rawHeight < 0 ? -rawHeight : rawHeight) / rowsFactor;
    if (!AcceptableSize(dib.width, dib.height)) return false;
    size_t pos = at + size;
    if (dib.compression == kBmpBitfields || dib.compression == kBmpAlphaBitfields) {
        if (dib.bpp != 16 && dib.bpp != 32) return false;
        const int count = dib.compression == kBmpAlphaBitfields ? 4 : 3;
        if (size >= 52) {
            for (int i = 0; i < (size >= 56 ? 4 : 3); ++i) dib.masks[i] = U32(b, at + 40 + 4 * i);
        } else {
            if (b.size() < pos + 4 * count) return false;
            for (int i = 0; i < count; ++i) dib.masks[i] = U32(b, pos + 4 * i);
            pos += 4 * count;
        }
    } else if (dib.compression == kBmpRgb) {
        if (dib.bpp == 16) {
            dib.masks[0] = 0x7C00, dib.masks[1] = 0x03E0, dib.masks[2] = 0x001F;
        } else if (dib.bpp == 32) {
            dib.masks[0] = 0xFF0000, dib.masks[1] = 0xFF00, dib.masks[2] = 0xFF;
        }
    } else {
        return false;  // run-length and embedded JPEG/PNG bitmaps are not read
    }
    if (dib.bpp <= 8) {
        if (dib.bpp != 1 && dib.bpp != 4 && dib.bpp != 8) return false;
        std::uint32_t colours = size >= 40 ? U32(b, at + 32) : 0;
        if (colours == 0 || colours > (1u << dib.bpp)) colours = 1u << dib.bpp;
        if (b.size() < pos + colours * paletteEntry) return false;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const size_t p = pos + i * paletteEntry;
            dib.palette.push_back(0xFF000000u | (static_cast<std::uint8_t>(b[p + 2]) << 16) |
                                  (static_cast<std::uint8_t>(b[p + 1]) << 8) | static_cast<std::uint8_t>(b[p]));
        }
        pos += colours * paletteEntry;
    } else if (dib.bpp != 16 && dib.bpp != 24 && dib.bpp != 32) {
        return false;
    }
    dib.headerEnd = pos;
    return true;
}

size_t Stride(long long width, std::uint32_t bpp) { return static_cast<size_t>((width * bpp + 31) / 32 * 4); }

// Colour rows from `pixels`; `useAlpha` takes the alpha mask when the header has one.
PixelBuffer ReadRows(std::string_view b, size_t pixels, const Dib& dib, bool useAlpha)
{
    const size_t stride = Stride(dib.width, dib.bpp);
    if (pixels > b.size() || stride * static_cast<size_t>(dib.height) > b.size() - pixels) return {};
    PixelBuffer image;
    image.width = static_cast<int>(dib.width);
    image.height = static_cast<int>(dib.height);
    image.pixels.resize(static_cast<size_t>(dib.width * dib.height));
    for (long long y = 0; y < dib.height; ++y) {
        const size_t row = pixels + stride * static_cast<size_t>(dib.topDown ? y : dib.height - 1 - y);
        std::uint32_t* out = image.pixels.data() + y * dib.width;
        for (long long x = 0; x < dib.width; ++x) {
            std::uint32_t argb = 0xFF000000u;
            if (dib.bpp <= 8) {
                const size_t bit = static_cast<size_t>(x) * dib.bpp;
                const std::uint8_t byte = static_cast<std::uint8_t>(b[row + bit / 8]);
                const std::uint32_t index = (byte >> (8 - dib.bpp - bit % 8)) & ((1u << dib.bpp) - 1);
                argb = index < dib.palette.size() ? dib.palette[index] : 0xFF000000u;
            } else if (dib.bpp == 24) {
                const size_t p = row + static_cast<size_t>(x) * 3;
                argb |= (static_cast<std::uint8_t>(b[p + 2]) << 16) | (static_cast<std::uint8_t>(b[p + 1]) << 8) |
                        static_cast<std::uint8_t>(b[p]);
            } else {
                const std::uint32_t v = dib.bpp == 16 ? U16(b, row + static_cast<size_t>(x) * 2)
                                                      : U32(b, row + static_cast<size_t>(x) * 4);
                const std::uint32_t alpha = useAlpha && dib.masks[3] ? Channel(v, dib.masks[3]) : 0xFF;
                argb = (alpha << 24) | (Channel(v, dib.masks[0]) << 16) | (Channel(v, dib.masks[1]) << 8) |
                       Channel(v, dib.masks[2]);
            }
            out[x] = argb;
        }
    }
    return image;
}

void Put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

bool AcceptableSize(long long width, long long height)
{
    return width > 0 && height > 0 && width <= 32768 && height <= 32768 && width * height <= (64ll << 20);
}

PixelBuffer DecodeBmp(std::string_view b)
{
    if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M') return {};
    Dib dib;
    if (!ReadDibHeader(b, 14, 1, dib)) return {};
    const std::uint32_t offBits = U32(b, 10);
    // A zero or wrong offset in old files: the rows follow the palette.
    const size_t pixels = offBits >= dib.headerEnd ? offBits : dib.headerEnd;
    PixelBuffer image = ReadRows(b, pixels, dib, true);
    if (!image.empty() && dib.compression == kBmpRgb && dib.bpp == 32) {
        for (auto& p : image.pixels) p |= 0xFF000000u;  // the fourth byte of plain 32-bit rows is not alpha
    }
    return image;
}

PixelBuffer DecodeIconDib(std::string_view b)
{
    Dib dib;
    if (!ReadDibHeader(b, 0, 2, dib)) return {};
    PixelBuffer image = ReadRows(b, dib.headerEnd, dib, false);
    if (image.empty()) return {};
    bool hasAlpha = false;
    if (dib.bpp == 32) {
        // Icons keep alpha in the fourth byte of plain 32-bit rows.
        const size_t stride = Stride(dib.width, 32);
        for (long long y = 0; y < dib.height; ++y) {
            const size_t row = dib.headerEnd + stride * static_cast<size_t>(dib.topDown ? y : dib.height - 1 - y);
            for (long long x = 0; x < dib.width; ++x) {
                const std::uint32_t a = static_cast<std::uint8_t>(b[row + static_cast<size_t>(x) * 4 + 3]);
                auto& p = image.pixels[static_cast<size_t>(y * dib.width + x)];
                p = (p & 0x00FFFFFFu) | (a << 24);
                hasAlpha = hasAlpha || a != 0;
            }
        }
    }
    if (hasAlpha) return image;
    const size_t maskStart = dib.headerEnd + Stride(dib.width, dib.bpp) * static_cast<size_t>(dib.height);
    const size_t maskStride = Stride(dib.width, 1);
    if (maskStart > b.size() || maskStride * static_cast<size_t>(dib.height) > b.size() - maskStart) {
        for (auto& p : image.pixels) p |= 0xFF000000u;  // no mask: everything shows
        return image;
    }
    for (long long y = 0; y < dib.height; ++y) {
        const size_t row = maskStart + maskStride * static_cast<size_t>(dib.topDown ? y : dib.height - 1 - y);
        for (long long x = 0; x < dib.width; ++x) {
            const bool transparent = (static_cast<std::uint8_t>(b[row + static_cast<size_t>(x) / 8]) >> (7 - x % 8)) & 1;
            auto& p = image.pixels[static_cast<size_t>(y * dib.width + x)];
            p = transparent ? 0u : (p | 0xFF000000u);
        }
    }
    return image;
}

PixelBuffer DecodeIco(std::string_view b, PixelBuffer (*decodePng)(std::string_view))
{
    if (b.size() < 6 || U16(b, 0) != 0 || (U16(b, 2) != 1 && U16(b, 2) != 2)) return {};
    const std::uint32_t count = U16(b, 4);
    if (count == 0 || b.size() < 6 + 16 * static_cast<size_t>(count)) return {};
    // The largest entry, then the deepest colour.
    long best = -1;
    std::uint64_t bestRank = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const size_t e = 6 + 16 * static_cast<size_t>(i);
        const std::uint64_t w = static_cast<std::uint8_t>(b[e]) ? static_cast<std::uint8_t>(b[e]) : 256;
        const std::uint64_t h = static_cast<std::uint8_t>(b[e + 1]) ? static_cast<std::uint8_t>(b[e + 1]) : 256;
        const std::uint64_t rank = ((w * h) << 8) | (U16(b, e + 6) & 0xFF);
        if (best < 0 || rank > bestRank) best = static_cast<long>(i), bestRank = rank;
    }
    const size_t e = 6 + 16 * static_cast<size_t>(best);
    const std::uint32_t size = U32(b, e + 8);
    const std::uint32_t offset = U32(b, e + 12);
    if (offset > b.size() || size > b.size() - offset) return {};
    const std::string_view entry = b.substr(offset, size);
    if (entry.size() >= 8 && entry.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return decodePng(entry);
    return DecodeIconDib(entry);
}

std::string EncodeBmp(const PixelBuffer& image)
{
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height) return {};
    bool opaque = true;
    for (auto p : image.pixels) opaque = opaque && (p >> 24) == 0xFF;
    // Opaque images as plain 24-bit rows; others keep alpha in a 32-bit V4 header with masks.
    const std::uint32_t bpp = opaque ? 24 : 32;
    const std::uint32_t headerSize = opaque ? 40 : 108;
    const size_t stride = Stride(image.width, bpp);
    const std::uint32_t offBits = 14 + headerSize;
    std::string out;
    out.reserve(offBits + stride * image.height);
    out += "BM";
    Put32(out, static_cast<std::uint32_t>(offBits + stride * image.height));
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, headerSize);
    Put32(out, static_cast<std::uint32_t>(image.width));
    Put32(out, static_cast<std::uint32_t>(image.height));  // bottom-up, as most readers expect
    Put16(out, 1);
    Put16(out, bpp);
    Put32(out, opaque ? kBmpRgb : kBmpBitfields);
    Put32(out, static_cast<std::uint32_t>(stride * image.height));
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    if (!opaque) {
        Put32(out, 0x00FF0000);
        Put32(out, 0x0000FF00);
        Put32(out, 0x000000FF);
        Put32(out, 0xFF000000);
        Put32(out, 0x73524742);  // 'sRGB'
        out.append(36 + 12, '\0');  // end points and gamma, unused for sRGB
    }
    for (int y = image.height - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.at(x, y);
            out += static_cast<char>(p & 0xFF);
            out += static_cast<char>((p >> 8) & 0xFF);
            out += static_cast<char>((p >> 16) & 0xFF);
            if (!opaque) out += static_cast<char>(p >> 24);
        }
        out.append(stride - (out.size() - rowStart), '\0');
    }
    return out;
}

}  // namespace platform::detail
