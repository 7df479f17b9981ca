#include "charts/kline/KLineCursors.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/afx/afxres.h"
#include "platform/image.h"
#include "platform/winuser.h"

namespace {

constexpr int KLineCursorSize = 32;
constexpr std::uint32_t KLineCursorBlack = 0xFF000000;
constexpr std::uint32_t KLineCursorWhite = 0xFFFFFFFF;

platform::PixelBuffer KLineCursorBlank() { return platform::PixelBuffer::Transparent(KLineCursorSize, KLineCursorSize); }

// A filled shape with a black rim one pixel wide around its white inside.
template <class Inside>
void KLineCursorShape(platform::PixelBuffer& p, Inside inside)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (!inside(x, y)) continue;
            const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            p.set(x, y, rim ? KLineCursorBlack : KLineCursorWhite);
        }
}

// A hand: the palm with four fingers, long when open, folded when closed.
platform::PixelBuffer KLineCursorHand(bool open)
{
    platform::PixelBuffer p = KLineCursorBlank();
    const int fingerTop = open ? 4 : 11;
    KLineCursorShape(p, [open, fingerTop](int x, int y) {
        const bool palm = x >= 8 && x <= 23 && y >= 14 && y <= 27;
        const bool finger = y >= fingerTop && y <= 16 && (x - 8) % 4 != 3 && x >= 8 && x <= 23;
        const bool thumb = open ? (x >= 3 && x <= 8 && y >= 15 && y <= 20) : (x >= 6 && x <= 8 && y >= 15 && y <= 22);
        return palm || finger || thumb;
    });
    return p;
}

// A thin cross through the middle, black with a white rim.
platform::PixelBuffer KLineCursorCross(bool withTag, bool withPlus)
{
    platform::PixelBuffer p = KLineCursorBlank();
    for (int pass = 0; pass < 2; ++pass) {
        const std::uint32_t colour = pass == 0 ? KLineCursorWhite : KLineCursorBlack;
        const int grow = pass == 0 ? 1 : 0;
        for (int along = 2 - grow; along <= 29 + grow; ++along)
            for (int side = -grow; side <= grow; ++side) {
                p.set(along, 15 + side, colour);
                p.set(15 + side, along, colour);
            }
    }
    // The price tag: a small box at the lower right; an order adds a plus inside it.
    if (withTag)
        for (int y = 20; y <= 28; ++y)
            for (int x = 20; x <= 30; ++x) {
                const bool rim = y == 20 || y == 28 || x == 20 || x == 30;
                const bool plus = withPlus && ((y == 24 && x >= 22 && x <= 28) || (x == 25 && y >= 22 && y <= 26));
                p.set(x, y, rim || plus ? KLineCursorBlack : KLineCursorWhite);
            }
    return p;
}

// The trade-line eraser: a slanted eraser above a small cross at the point (7, 24); the one over
// a condition line has its sleeve filled.
platform::PixelBuffer KLineCursorEraser(bool filledSleeve)
{
    platform::PixelBuffer p = KLineCursorBlank();
    // Along the slant u runs from the tip up to the right, v across it.
    KLineCursorShape(p, [](int x, int y) {
        const int u = (x - 9) + (20 - y);
        const int v = (x - 9) - (20 - y);
        return u >= 0 && u <= 26 && v >= -7 && v <= 7;
    });
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int u = (x - 9) + (20 - y);
            const int v = (x - 9) - (20 - y);
            const bool sleeve = u >= 14 && u <= 26 && v > -7 && v < 7;
            const bool band = u == 13 && v >= -7 && v <= 7;
            if (band || (filledSleeve && sleeve)) p.set(x, y, KLineCursorBlack);
        }
    for (int d = -2; d <= 2; ++d) {
        p.set(7 + d, 24, KLineCursorBlack);
        p.set(7, 24 + d, KLineCursorBlack);
    }
    return p;
}

}  // namespace

void RegisterKLineCursors()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CModuleResources& resources = AfxGetStaticResources();
        resources.AddCursor(KLineOpenHandCursorId, KLineCursorHand(true));
        resources.AddCursor(KLineClosedHandCursorId, KLineCursorHand(false));
        resources.AddCursor(KLineDrawCursorId, KLineCursorCross(false, false));
        // 4005 and 4006 are the trade-line erasers (over a condition line, over the others).
        resources.AddCursor(KLineOrderPriceCursorId, KLineCursorEraser(true));
        resources.AddCursor(KLineOrderPlaceCursorId, KLineCursorEraser(false));
    });
}

HCURSOR LoadKLineCursor(UINT id)
{
    switch (id) {
    case KLineOpenHandCursorId:
    case KLineClosedHandCursorId:
    case KLineDrawCursorId:
    case KLineOrderPriceCursorId:
    case KLineOrderPlaceCursorId: break;
    default: return HCURSOR();
    }
    RegisterKLineCursors();
    return ::LoadCursorW(AfxGetStaticModuleState()->m_hCurrentInstanceHandle, MAKEINTRESOURCEW(id));
}
