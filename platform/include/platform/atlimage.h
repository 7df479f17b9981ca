// CImage-shaped images: a 32-bit top-down DIB section that loads, draws and saves through the
// image codecs. Loaded images with transparency keep premultiplied alpha, so Draw blends them
// correctly without the caller premultiplying first.
#pragma once

#include <string>

#include "platform/gdiplus.h"
#include "platform/wingdi.h"

using HRESULT = LONG;
#ifndef S_OK
// Each of these macros is guarded on its own, so a header that was read earlier and already
// defines one of them keeps its definition.
#define S_OK (static_cast<HRESULT>(0))
#endif
#ifndef E_FAIL
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#endif
#ifndef SUCCEEDED
// The test is on the sign alone, so positive codes count as success too. E_FAIL, 0x80004005, has
// its top bit set and becomes negative in a 32-bit LONG; with a wider LONG it would stay positive
// and pass as success.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#endif
#ifndef FAILED
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#endif

// Holds one bitmap together with its pixel pointer, size and alpha flag, which have to change
// together because the inline getters read the fields without consulting the bitmap. Copying is
// deleted, as two objects would otherwise hold the same bitmap and cached DC.
class CImage {
public:
    static constexpr DWORD createAlphaChannel = 0x01;

    CImage() = default;
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    BOOL Create(int width, int height, int bpp, DWORD flags = 0);
    HRESULT Load(LPCWSTR file);
    // Format from `format` (Gdiplus::ImageFormatPNG/BMP/JPEG) or else from the file extension.
    HRESULT Save(LPCWSTR file, const GUID* format = nullptr) const;
    // Passes the address on, so the format is given explicitly and the file extension is not
    // consulted.
    HRESULT Save(LPCWSTR file, const GUID& format) const { return Save(file, &format); }
    void Destroy();
    void Attach(HBITMAP bitmap);
    HBITMAP Detach();

    bool IsNull() const { return !m_bitmap; }
    // Lends the handle without giving it up: m_bitmap stays set, unlike a handover through Detach.
    operator HBITMAP() const { return m_bitmap; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Reports the stored depth, not the bpp given to Create: 32 with a bitmap, 0 without.
    int GetBPP() const { return m_bitmap ? 32 : 0; }
    // Positive because rows run top-down, and free of padding because 32-bit pixels already fill
    // whole DWORDs: a width of 3 gives 12 bytes.
    int GetPitch() const { return m_width * 4; }
    void* GetBits() const { return m_bits; }
    void* GetPixelAddress(int x, int y) const;
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    bool HasAlphaChannel() const { return m_alpha; }

    HDC GetDC() const;
    void ReleaseDC() const;

    BOOL Draw(HDC dest, int x, int y) const;
    BOOL Draw(HDC dest, int x, int y, int width, int height) const;
    BOOL Draw(HDC dest, const RECT& destRect) const;
    BOOL Draw(HDC dest, const RECT& destRect, const RECT& srcRect) const;
    BOOL BitBlt(HDC dest, int x, int y, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dest, int x, int y, int width, int height, DWORD rop = SRCCOPY) const;
    BOOL AlphaBlend(HDC dest, int x, int y, BYTE sourceAlpha = 0xFF, BYTE op = AC_SRC_OVER) const;
    BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, UINT transparent) const;

private:
    HBITMAP m_bitmap;
    void* m_bits { nullptr };
    int m_width { 0 };
    int m_height { 0 };
    bool m_alpha { false };
    // Mutable, like the next two fields, because GetDC and ReleaseDC are const. A const image
    // therefore still has state that changes.
    mutable HDC m_dc;
    // GDI wants a DC's earlier object selected back before the DC is deleted, so it has to be
    // remembered here.
    mutable HGDIOBJ m_oldBitmap;
    mutable int m_dcRefs { 0 };
};
