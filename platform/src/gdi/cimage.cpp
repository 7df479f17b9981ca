// CImage over a DIB section, loading and saving through the image codecs.
#include "platform/atlimage.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "gdi_internal.h"
#include "platform/codec.h"
#include "platform/image.h"


// Holds one bitmap with direct access to its 32-bit pixels, and moves it between image files, GDI
// device contexts and callers. Create, Load and Attach drop the current bitmap before taking a new
// one, while Detach hands it out undeleted. With the alpha flag set, colours are stored
// premultiplied: Load multiplies, Save divides back, and drawing blends instead of copying.
// Drawing methods borrow a memory DC through a counted GetDC and ReleaseDC pair, so they also work
// while a caller holds that DC.
CImage::~CImage() { Destroy(); }

BOOL CImage::Create(int width, int height, int bpp, DWORD flags)
{
    // Runs before the argument check, so a rejected size or depth still leaves the object empty. A
    // bpp of 24 is accepted but gets the same 32-bit storage.
    Destroy();
    if (width <= 0 || height <= 0 || (bpp != 32 && bpp != 24)) return FALSE;
    BITMAPINFO info = platform::gdi::TopDownInfo32(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return FALSE;
    m_bitmap = bitmap;
    m_bits = bits;
    m_width = width;
    m_height = height;
    m_alpha = (flags & createAlphaChannel) != 0;
    return TRUE;
}

HRESULT CImage::Load(LPCWSTR file)
{
    if (!file) return E_INVALIDARG;
    platform::PixelBuffer image = platform::LoadImageFile(platform::WideToUtf8(file));
    if (image.empty()) return E_FAIL;
    bool alpha = false;
    // One pixel that isn't fully opaque is enough to make the whole image premultiplied. Until
    // Create runs below, a failed load leaves the previous bitmap in place.
    for (std::uint32_t p : image.pixels) alpha |= (p >> 24) != 0xFF;
    if (!Create(image.width, image.height, 32, alpha ? createAlphaChannel : 0)) return E_FAIL;
    auto* out = static_cast<std::uint32_t*>(m_bits);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        std::uint32_t p = image.pixels[i];
        unsigned a = p >> 24;
        // Premultiplies with rounding: c = 200 at a = 128 gives (25600 + 127) / 255 = 100.
        auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
        out[i] = alpha ? (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF) : p;
    }
    return S_OK;
}

HRESULT CImage::Save(LPCWSTR file, const GUID* format) const
{
    if (!file || IsNull()) return E_INVALIDARG;
    platform::ImageFormat kind;
    if (!platform::gdi::ImageFormatFor(file, format, kind)) return E_INVALIDARG;
    platform::PixelBuffer image;
    image.width = m_width;
    image.height = m_height;
    image.pixels.resize(static_cast<size_t>(m_width) * m_height);
    const auto* in = static_cast<const std::uint32_t*>(m_bits);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        std::uint32_t p = in[i];
        // Without the alpha flag the top byte is ignored and the pixel is written as opaque.
        unsigned a = m_alpha ? p >> 24 : 0xFF;
        // Zero alpha has to leave here because the code below divides by a; such a pixel is saved
        // as all zeros.
        if (a == 0 || a == 0xFF) {
            image.pixels[i] = (a << 24) | (a ? p & 0xFFFFFF : 0);
            continue;
        }
        // Undoes the premultiplication: 100 at a = 128 gives (25500 + 64) / 128 = 199, so a round
        // trip can lose a step. The clamp catches a channel larger than its alpha, which would
        // overflow into its neighbour.
        auto un = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
        image.pixels[i] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
    return platform::SaveImageFile(image, kind, platform::WideToUtf8(file)) ? S_OK : E_FAIL;
}

void CImage::Destroy()
{
    while (m_dcRefs > 0) ReleaseDC();
    // Outstanding DC references are unwound first, so the bitmap is no longer selected when it is
    // deleted.
    if (m_bitmap) DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_width = m_height = 0;
    m_alpha = false;
}

void CImage::Attach(HBITMAP bitmap)
{
    // Resets the alpha flag too, so an attached bitmap is drawn as opaque. An unknown handle
    // leaves the object empty.
    Destroy();
    platform::gdi::ObjectPtr object = platform::gdi::GetObject(bitmap.value, OBJ_BITMAP);
    if (!object) return;
    platform::gdi::BitmapData* bm = object->bitmap();
    m_bitmap = bitmap;
    m_bits = bm->Pixels();
    m_width = bm->width;
    m_height = bm->height;
}

// The caller becomes the owner of the returned handle, which is deselected from the shared DC
// first.
HBITMAP CImage::Detach()
{
    while (m_dcRefs > 0) ReleaseDC();
    HBITMAP bitmap = m_bitmap;
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_width = m_height = 0;
    return bitmap;
}

void* CImage::GetPixelAddress(int x, int y) const
{
    if (IsNull() || x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    // Rows follow each other without padding: in an image 10 wide, (3, 2) is pixel 23.
    return static_cast<std::uint32_t*>(m_bits) + static_cast<size_t>(y) * m_width + x;
}

COLORREF CImage::GetPixel(int x, int y) const
{
    auto* p = static_cast<std::uint32_t*>(GetPixelAddress(x, y));
    return p ? platform::gdi::FromPixel(*p) : CLR_INVALID;
}

void CImage::SetPixel(int x, int y, COLORREF color)
{
    auto* p = static_cast<std::uint32_t*>(GetPixelAddress(x, y));
    if (p) *p = platform::gdi::ToPixel(color);
}

HDC CImage::GetDC() const
{
    if (IsNull()) return nullptr;
    // Only the first reference creates the DC and selects the bitmap; later calls return the same
    // DC.
    if (m_dcRefs++ == 0) {
        m_dc = CreateCompatibleDC(nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
    }
    return m_dc;
}

void CImage::ReleaseDC() const
{
    if (m_dcRefs <= 0) return;
    if (--m_dcRefs == 0) {
        // The original bitmap goes back in before the DC is deleted, leaving ours free of it.
        SelectObject(m_dc, m_oldBitmap);
        DeleteDC(m_dc);
        m_dc = nullptr;
    }
}

BOOL CImage::Draw(HDC dest, const RECT& d, const RECT& s) const
{
    if (IsNull()) return FALSE;
    HDC src = GetDC();
    BOOL ok;
    if (m_alpha) {
        // AC_SRC_ALPHA expects premultiplied colours, which is how Load stores them.
        BLENDFUNCTION fn { AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA };
        ok = ::AlphaBlend(dest, d.left, d.top, d.right - d.left, d.bottom - d.top, src, s.left, s.top, s.right - s.left,
                          s.bottom - s.top, fn);
    } else {
        // The stretch mode belongs to the caller's DC, so it is put back after the copy.
        int oldMode = SetStretchBltMode(dest, HALFTONE);
        ok = ::StretchBlt(dest, d.left, d.top, d.right - d.left, d.bottom - d.top, src, s.left, s.top, s.right - s.left,
                          s.bottom - s.top, SRCCOPY);
        SetStretchBltMode(dest, oldMode);
    }
    ReleaseDC();
    return ok;
}

BOOL CImage::Draw(HDC dest, const RECT& destRect) const
{
    return Draw(dest, destRect, RECT { 0, 0, m_width, m_height });
}

BOOL CImage::Draw(HDC dest, int x, int y, int width, int height) const
{
    return Draw(dest, RECT { x, y, x + width, y + height });
}

BOOL CImage::Draw(HDC dest, int x, int y) const { return Draw(dest, x, y, m_width, m_height); }

BOOL CImage::BitBlt(HDC dest, int x, int y, DWORD rop) const
{
    if (IsNull()) return FALSE;
    HDC src = GetDC();
    // The leading :: is needed, since the member of the same name hides the GDI function.
    BOOL ok = ::BitBlt(dest, x, y, m_width, m_height, src, 0, 0, rop);
    ReleaseDC();
    return ok;
}

BOOL CImage::StretchBlt(HDC dest, int x, int y, int width, int height, DWORD rop) const
{
    if (IsNull()) return FALSE;
    HDC src = GetDC();
    BOOL ok = ::StretchBlt(dest, x, y, width, height, src, 0, 0, m_width, m_height, rop);
    ReleaseDC();
    return ok;
}

BOOL CImage::AlphaBlend(HDC dest, int x, int y, BYTE sourceAlpha, BYTE op) const
{
    if (IsNull()) return FALSE;
    HDC src = GetDC();
    // Per-pixel alpha counts only for images with the flag; sourceAlpha scales the whole image in
    // either case.
    BLENDFUNCTION fn { op, 0, sourceAlpha, static_cast<BYTE>(m_alpha ? AC_SRC_ALPHA : 0) };
    BOOL ok = ::AlphaBlend(dest, x, y, m_width, m_height, src, 0, 0, m_width, m_height, fn);
    ReleaseDC();
    return ok;
}

BOOL CImage::TransparentBlt(HDC dest, int x, int y, int width, int height, UINT transparent) const
{
    if (IsNull()) return FALSE;
    HDC src = GetDC();
    BOOL ok = ::TransparentBlt(dest, x, y, width, height, src, 0, 0, m_width, m_height, transparent);
    ReleaseDC();
    return ok;
}
