/*
 * Draws the tick chart's line-drag cursor in code and answers requests for the chart's cursors by
 * id. The two order cursors come from the K-line chart's loader, the drag cursor is registered on
 * its first request and then loaded like a resource, and any other id gives a null handle.
 */
#include "charts/tick/TickCursors.h"

#include <cstdint>
#include <mutex>

#include "charts/kline/KLineCursors.h"
#include "platform/afx/afxres.h"
#include "platform/image.h"
#include "platform/winuser.h"

namespace {

// An arrow up and down through the middle with a bar across it, black with a white rim.
platform::PixelBuffer TickCursorUpDown()
{
    constexpr std::uint32_t black = 0xFF000000, white = 0xFFFFFFFF;
    platform::PixelBuffer p = platform::PixelBuffer::Transparent(32, 32);
    // The white pass is drawn one pixel larger and the black pass over it, so the rim is what
    // black leaves uncovered: the shaft at x 16 is white from 15 to 17 first.
    for (int pass = 0; pass < 2; ++pass) {
        const std::uint32_t colour = pass == 0 ? white : black;
        const int grow = pass == 0 ? 1 : 0;
        for (int y = 4 - grow; y <= 27 + grow; ++y)
            for (int side = -grow; side <= grow; ++side) p.set(16 + side, y, colour);
        for (int head = 0; head <= 5; ++head)
            for (int side = -head - grow; side <= head + grow; ++side) {
                p.set(16 + side, 4 + head, colour);
                p.set(16 + side, 27 - head, colour);
            }
        for (int y = 15 - grow; y <= 16 + grow; ++y)
            for (int x = 6 - grow; x <= 26 + grow; ++x) p.set(x, y, colour);
    }
    return p;
}

}  // namespace

HCURSOR LoadTickCursor(UINT id)
{
    if (id == TickOrderPriceCursorId || id == TickOrderPlaceCursorId) return LoadKLineCursor(id);
    if (id != TickLineDragCursorId) return HCURSOR();
    static std::once_flag once;
    std::call_once(once, [] { AfxGetStaticResources().AddCursor(TickLineDragCursorId, TickCursorUpDown()); });
    return ::LoadCursorW(AfxGetStaticModuleState()->m_hCurrentInstanceHandle, MAKEINTRESOURCEW(TickLineDragCursorId));
}
