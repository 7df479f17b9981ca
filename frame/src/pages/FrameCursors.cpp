#include "frame/pages/FrameCursors.h"

#include <cstdint>
#include <mutex>

#include "platform/afx/afxres.h"
#include "platform/image.h"
#include "platform/winuser.h"

namespace {

constexpr int Size = 32;
constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t White = 0xFFFFFFFF;

platform::PixelBuffer Blank() { return platform::PixelBuffer::Transparent(Size, Size); }

// A double-headed arrow through the middle with a bar across it, black with a white rim;
// `upDown` false points left and right (over a vertical bar), true up and down.
platform::PixelBuffer BarCursor(bool upDown)
{
    platform::PixelBuffer p = Blank();
    const auto put = [&](int along, int side, std::uint32_t colour) {
        if (upDown)
            p.set(16 + side, along, colour);
        else
            p.set(along, 16 + side, colour);
    };
    for (int pass = 0; pass < 2; ++pass) {
        const std::uint32_t colour = pass == 0 ? White : Black;
        const int grow = pass == 0 ? 1 : 0;
        for (int along = 4 - grow; along <= 27 + grow; ++along)
            for (int side = -grow; side <= grow; ++side) put(along, side, colour);
        for (int head = 0; head <= 5; ++head)
            for (int side = -head - grow; side <= head + grow; ++side) {
                put(4 + head, side, colour);
                put(27 - head, side, colour);
            }
        for (int along = 14 - grow; along <= 17 + grow; ++along)
            for (int side = -10 - grow; side <= 10 + grow; ++side) put(along, side, colour);
    }
    return p;
}

// An arrow with a small sheet below it.
platform::PixelBuffer DragCursor()
{
    platform::PixelBuffer p = Blank();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= y / 2 + 1 && x < 10; ++x) p.set(x, y, x == 0 || x == y / 2 + 1 || y == 15 ? Black : White);
    for (int y = 18; y < 30; ++y)
        for (int x = 8; x < 24; ++x) p.set(x, y, y == 18 || y == 29 || x == 8 || x == 23 ? Black : White);
    return p;
}

}  // namespace

void RegisterFrameCursors()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CModuleResources& resources = AfxGetStaticResources();
        resources.AddCursor(DragItemCursorId, DragCursor());
        resources.AddCursor(VerticalBarCursorId, BarCursor(false));
        resources.AddCursor(HorizontalBarCursorId, BarCursor(true));
    });
}

HCURSOR LoadFrameCursor(UINT id)
{
    RegisterFrameCursors();
    return ::LoadCursorW(AfxGetStaticModuleState()->m_hCurrentInstanceHandle, MAKEINTRESOURCEW(id));
}
