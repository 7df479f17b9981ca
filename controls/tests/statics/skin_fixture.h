// Generated skin bitmaps and icons for the drawing tests. Each bitmap is selected into no DC,
// as the theme's skins are when they are drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/wingdi.h"

namespace skintest {

// A 32-bit bitmap whose pixel (x, y) has the colour `paint(x, y)`.
inline HBITMAP PaintedBitmap(int width, int height, const std::function<COLORREF(int, int)>& paint)
{
    std::vector<std::uint32_t> bits(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = paint(x, y);
            bits[static_cast<size_t>(y) * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return CreateBitmap(width, height, 1, 32, bits.data());
}

inline HBITMAP SolidBitmap(int width, int height, COLORREF color)
{
    return PaintedBitmap(width, height, [color](int, int) { return color; });
}

// Red grows to the right and green downwards: every pixel tells where it came from.
inline COLORREF GradientAt(int x, int y) { return RGB(static_cast<BYTE>(x * 8), static_cast<BYTE>(y * 8), 96); }

inline HBITMAP GradientBitmap(int width, int height) { return PaintedBitmap(width, height, GradientAt); }

// An opaque icon from a colour bitmap; the bitmap stays the caller's.
inline HICON IconFrom(HBITMAP color)
{
    BITMAP info;
    GetObjectW(color, sizeof(info), &info);
    ICONINFO icon;
    icon.hbmColor = color;
    icon.hbmMask = SolidBitmap(info.bmWidth, info.bmHeight, RGB(0, 0, 0));
    HICON made = CreateIconIndirect(&icon);
    DeleteObject(icon.hbmMask);
    return made;
}

inline HICON SolidIcon(int size, COLORREF color)
{
    HBITMAP bitmap = SolidBitmap(size, size, color);
    HICON icon = IconFrom(bitmap);
    DeleteObject(bitmap);
    return icon;
}

}  // namespace skintest
