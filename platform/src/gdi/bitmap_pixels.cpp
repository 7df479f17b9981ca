// Bitmaps to and from plain pixel buffers, for the clipboard and the display's cursors.
#include <cstring>

#include "gdi_internal.h"
#include "platform/bitmap_pixels.h"
#include "platform/wingdi.h"

using platform::gdi::TopDownInfo32;

// Converts between bitmaps and tightly packed 32-bit pixel buffers, top row first. Reading goes
// through GetDIBits and writing through a DIB section, both described by TopDownInfo32; a null or
// unreadable bitmap gives an empty buffer, and an empty buffer a null bitmap.
platform::PixelBuffer platform::BitmapPixels(HBITMAP bitmap)
{
    PixelBuffer out;
    BITMAP bm {};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return out;
    BITMAPINFO info = TopDownInfo32(bm.bmWidth, bm.bmHeight);
    out.width = bm.bmWidth;
    out.height = bm.bmHeight;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    HDC dc = CreateCompatibleDC(HDC());
    const int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(out.height), out.pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    return lines > 0 ? out : PixelBuffer {};
}

HBITMAP platform::BitmapFromPixels(const PixelBuffer& image)
{
    if (image.empty()) return HBITMAP();
    BITMAPINFO info = TopDownInfo32(image.width, image.height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    // One copy is enough because the section's rows are top-down and unpadded, like the buffer's.
    if (bitmap && bits) std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(std::uint32_t));
    return bitmap;
}
