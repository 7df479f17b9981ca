/*
 * Draws the control pictures pixel by pixel into new bitmaps that the caller owns. Strips run from
 * left to right, so frame n starts at n times the frame width, and the order of the frames is what
 * tells a control which state it shows.
 */
#include "gallery_pictures.h"

#include <algorithm>

#include "platform/gdiplus.h"

namespace gallery {
namespace {

// 0 percent gives `a` and 100 gives `b`, rounded down per channel: 214 mixed with 15 percent of
// 255 is 22015 / 100 = 220.
COLORREF Mix(COLORREF a, COLORREF b, int percentOfB)
{
    auto channel = [&](int x, int y) { return (x * (100 - percentOfB) + y * percentOfB) / 100; };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

Gdiplus::Color Opaque(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

void FillBox(Gdiplus::Bitmap& image, int left, int top, int width, int height, COLORREF color)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) image.SetPixel(x, y, Opaque(color));
}

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> TradeFaces(COLORREF base, int width, int height)
{
    const COLORREF grey = RGB(150, 150, 150);
    const COLORREF faces[4] = { base, Mix(base, RGB(255, 255, 255), 15), Mix(base, RGB(0, 0, 0), 20), grey };
    auto image = std::make_unique<Gdiplus::Bitmap>(4 * width, height);
    for (int f = 0; f < 4; ++f) {
        const COLORREF face = faces[f];
        const COLORREF top = Mix(face, RGB(255, 255, 255), 30);
        const COLORREF rim = Mix(face, RGB(0, 0, 0), 30);
        for (int y = 0; y < height; ++y) {
            // The top row gets the light tone and the bottom row the plain face; at height 70, row
            // 69 gives 6900 / 69 = 100 percent. A height of 1 would divide by zero, so it takes
            // the plain face.
            const COLORREF shade = Mix(top, face, height > 1 ? 100 * y / (height - 1) : 100);
            for (int x = 0; x < width; ++x) {
                const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                image->SetPixel(f * width + x, y, Opaque(edge ? rim : shade));
            }
        }
    }
    return image;
}

std::unique_ptr<Gdiplus::Bitmap> CheckMarks(int size)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(8 * size, size);
    const COLORREF rims[8] = { RGB(130, 135, 145), RGB(40, 120, 215), RGB(20, 80, 170), RGB(40, 110, 200),
                               RGB(40, 120, 215), RGB(20, 80, 170), RGB(190, 190, 190), RGB(170, 170, 170) };
    for (int m = 0; m < 8; ++m) {
        // Marks 3 to 5 are ticked and enabled, 6 is clear and disabled, 7 is ticked and disabled.
        const bool ticked = (m >= 3 && m <= 5) || m == 7;
        const bool disabled = m >= 6;
        const COLORREF inside = ticked ? (disabled ? RGB(190, 190, 190) : rims[m]) : (disabled ? RGB(236, 236, 236) : RGB(255, 255, 255));
        FillBox(*image, m * size, 0, size, size, rims[m]);
        // Inset by one pixel on each side, so the box filled before it remains visible as the rim.
        FillBox(*image, m * size + 1, 0 + 1, size - 2, size - 2, inside);
        if (!ticked) continue;
        // A tick: down from the left third, then up to the top right.
        for (int x = 3; x < size - 3; ++x) {
            const int low = size * 2 / 3;
            // At size 14 the stroke turns at x = 6, y = 9: it comes down from (3, 6) and climbs to
            // (10, 5). The clamp below keeps its second pixel row off the rim.
            const int y = x < size / 2 - 1 ? low - (size / 2 - 1 - x) : low - (x - (size / 2 - 1));
            for (int thick = 0; thick < 2; ++thick)
                image->SetPixel(m * size + x, std::clamp(y + thick, 1, size - 2), Opaque(RGB(255, 255, 255)));
        }
    }
    return image;
}

std::unique_ptr<Gdiplus::Bitmap> DropArrow(int size)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(size, size);
    FillBox(*image, 0, 0, size, size, RGB(236, 238, 243));
    // Each row is two pixels narrower than the one above. Size 24 gives 6 rows from y = 9, the
    // first 12 pixels wide and the last 2.
    const int rows = std::max(2, size / 4);
    const int top = (size - rows) / 2;
    for (int r = 0; r < rows; ++r)
        for (int x = size / 2 - (rows - r); x < size / 2 + (rows - r); ++x)
            image->SetPixel(x, top + r, Opaque(RGB(70, 74, 86)));
    return image;
}

}  // namespace gallery
