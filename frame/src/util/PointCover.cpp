#include "frame/util/PointCover.h"

#include "platform/winuser.h"

namespace {

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsChildWindow(HWND window) { return (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0; }

// A visible window above `from` among its siblings that overlaps `area` and holds the point.
bool CoveredAmongSiblings(HWND from, const RECT& area, POINT screen)
{
    for (HWND above = ::GetWindow(from, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
        if (!::IsWindowVisible(above)) continue;
        RECT rect {};
        ::GetWindowRect(above, &rect);
        if (Overlap(rect, area) && ::PtInRect(&rect, screen)) return true;
    }
    return false;
}

}  // namespace

bool IsPointCovered(HWND window, POINT point)
{
    if (!::IsWindow(window)) return false;
    POINT screen = point;
    ::ClientToScreen(window, &screen);
    RECT area {};
    ::GetWindowRect(window, &area);
    HWND current = window;
    if (window == ::GetDesktopWindow()) current = ::GetWindow(::GetWindow(window, GW_CHILD), GW_HWNDLAST);
    while (current) {
        if (CoveredAmongSiblings(current, area, screen)) return true;
        if (!IsChildWindow(current)) return false;
        current = ::GetParent(current);
    }
    return false;
}
