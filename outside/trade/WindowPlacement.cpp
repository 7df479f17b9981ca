/*
 * Turns an anchor point and a work area into a window position. PlaceNearOwner picks the anchor
 * and PlaceNear fits a rectangle beside it, of which only the position is applied. An anchor
 * published by a ClickAnchor goes before the cursor, and the cursor before the owner's corner.
 */
#include "WindowPlacement.h"

#include <algorithm>

namespace Veko::TradeStandIn {

namespace {

// Room between the anchor and the window, so that the clicked cell stays in sight.
constexpr LONG Gap = 16;

thread_local const POINT* t_anchor = nullptr;

LONG Fit(LONG start, LONG length, LONG low, LONG high)
{
    // Must come first: std::clamp needs low <= high - length.
    if (length >= high - low) return low;
    return std::clamp(start, low, high - length);
}

RECT WorkAreaOf(HWND window)
{
    RECT work {};
    MONITORINFO info {};
    info.cbSize = sizeof info;
    if (window && ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) work = info.rcWork;
    // The rectangle is still all zero without a window or after a failed monitor query; the
    // primary monitor's work area then serves.
    if (work.right <= work.left || work.bottom <= work.top) ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

RECT PlaceNear(SIZE size, POINT anchor, const RECT& work)
{
    LONG x = anchor.x + Gap, y = anchor.y + Gap;
    // With a work area of 0 to 1000, a width of 300 and an anchor at 800, 816 + 300 overruns, so x
    // becomes 484.
    if (x + size.cx > work.right && anchor.x - Gap - size.cx >= work.left) x = anchor.x - Gap - size.cx;
    if (y + size.cy > work.bottom && anchor.y - Gap - size.cy >= work.top) y = anchor.y - Gap - size.cy;
    x = Fit(x, size.cx, work.left, work.right);
    y = Fit(y, size.cy, work.top, work.bottom);
    return { x, y, x + size.cx, y + size.cy };
}

void PlaceNearOwner(HWND window, HWND owner)
{
    if (!::IsWindow(window)) return;
    RECT own {};
    GetWindowRect(window, &own);
    const SIZE size { own.right - own.left, own.bottom - own.top };
    const bool owned = owner && ::IsWindow(owner);
    const RECT work = WorkAreaOf(owned ? owner : window);
    // Taking Gap off cancels the one PlaceNear adds, which leaves the window centred.
    POINT anchor { (work.left + work.right - size.cx) / 2 - Gap, (work.top + work.bottom - size.cy) / 2 - Gap };
    if (owned) {
        RECT asking {};
        GetWindowRect(owner, &asking);
        POINT cursor {};
        if (t_anchor)
            anchor = *t_anchor;
        else if (::GetCursorPos(&cursor) && ::PtInRect(&asking, cursor))
            anchor = cursor;
        else
            anchor = { asking.left, asking.top };
    }
    const RECT placed = PlaceNear(size, anchor, work);
    SetWindowPos(window, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Anchors nest, so they must end in reverse order of their making.
ClickAnchor::ClickAnchor(POINT clicked) : m_previous(t_anchor), m_clicked(clicked) { t_anchor = &m_clicked; }

ClickAnchor::~ClickAnchor() { t_anchor = m_previous; }

}  // namespace Veko::TradeStandIn
