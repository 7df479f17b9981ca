// StretchDIBits: a device-independent bitmap becomes a bitmap of the layer and is stretched
// onto the DC with the blit's raster operations.
#include <cstdlib>

#include "gdi_internal.h"

namespace platform::gdi {
namespace {

// Draws a DIB by turning it into a bitmap object first. StretchDIBits checks its arguments,
// BitmapFromDib unpacks the rows into 32-bit pixels with the top row first, and StretchBlt then
// copies from a memory DC that holds the bitmap for the length of the call. The whole DIB is
// converted, even when only a part of it is drawn.
constexpr long long kMaxPixels = 1LL << 28;

// The DIB's pixels as 0x00RRGGBB rows, top row first; null for a format the layer does not read.
ObjectPtr BitmapFromDib(const BITMAPINFO& info, const BYTE* bits)
{
    const BITMAPINFOHEADER& h = info.bmiHeader;
    const int bitCount = h.biBitCount;
    // The lowest LONG has no positive counterpart, so std::abs could not turn it into a height.
    if (h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == LONG(0x80000000)) return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return nullptr;
    const int width = h.biWidth, height = std::abs(h.biHeight);
    // Multiplied as long long, since the product of two ints may overflow an int.
    if (static_cast<long long>(width) * height > kMaxPixels) return nullptr;
    const bool topDown = h.biHeight < 0;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which take 12 bytes.
    const size_t rowBytes = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    // A colour count of 0, or one too large for the depth, means the full table: 256 entries at 8
    // bits.
    const unsigned colours = bitCount <= 8 ? (h.biClrUsed && h.biClrUsed < (1u << bitCount) ? h.biClrUsed : 1u << bitCount) : 0;
    auto colourAt = [&](unsigned index) -> std::uint32_t {
        // An index beyond a shortened table gives black instead of reading past its end.
        if (index >= colours) return 0;
        const RGBQUAD& q = info.bmiColors[index];
        return (std::uint32_t(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    };

    ObjectPtr object = NewBitmap(width, height);
    BitmapData* bm = object->bitmap();
    for (int y = 0; y < height; ++y) {
        const BYTE* row = bits + rowBytes * static_cast<size_t>(topDown ? y : height - 1 - y);
        std::uint32_t* out = bm->storage.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = 0;
            switch (bitCount) {
            // The leftmost pixel is in the highest bit; with 4 bits it is in the upper half of the
            // byte.
            case 1: v = colourAt((row[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: v = colourAt((row[x / 2] >> (x % 2 ? 0 : 4)) & 15); break;
            case 8: v = colourAt(row[x]); break;
            case 16: {
                const unsigned w = row[x * 2] | (row[x * 2 + 1] << 8);  // 5-5-5
                // Repeats the top bits below, so that 31 becomes 255 and 0 stays 0; 16 becomes
                // 132.
                auto wide = [](unsigned c) { return (c << 3) | (c >> 2); };
                v = (wide((w >> 10) & 31) << 16) | (wide((w >> 5) & 31) << 8) | wide(w & 31);
                break;
            }
            // The bytes lie in the order blue, green, red; the fourth byte of a 32-bit pixel is
            // not read.
            case 24: v = (std::uint32_t(row[x * 3 + 2]) << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
            default: v = (std::uint32_t(row[x * 4 + 2]) << 16) | (row[x * 4 + 1] << 8) | row[x * 4]; break;
            }
            out[x] = 0xFF000000u | v;
        }
    }
    // Cairo has to be told that the pixels were written without it.
    cairo_surface_mark_dirty(bm->surface);
    return object;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (!GetDcPtr(hdc)) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!bits || !info || usage != DIB_RGB_COLORS) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ObjectPtr bitmap = BitmapFromDib(*info, static_cast<const BYTE*>(bits));
    if (!bitmap) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A bottom-up DIB counts its source rows from the bottom.
    const int height = bitmap->bitmap()->height;
    // In a bottom-up DIB 100 rows high, 20 rows from ySrc = 10 start at row 100 - 10 - 20 = 70
    // from the top.
    const int top = info->bmiHeader.biHeight > 0 ? height - ySrc - srcHeight : ySrc;
    HBITMAP handle(AddObject(bitmap));
    HDC memory = CreateCompatibleDC(nullptr);
    auto old = SelectObject(memory, handle);
    const BOOL drawn = StretchBlt(hdc, xDest, yDest, destWidth, destHeight, memory, xSrc, top, srcWidth, srcHeight, rop);
    // The bitmap is taken out of the memory DC before either is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(handle);
    // Success is the number of source rows, positive even when a negative height mirrors the
    // image.
    return drawn ? std::abs(srcHeight) : 0;
}
