/*
 * Pure arithmetic on a HorizontalView works out the new offset for a scroll command or a caret,
 * and the caller stores it before SetHorizontalBar shows it.
 */
#include "horizontal_scroll.h"

#include <algorithm>

#include "platform/winuser.h"

namespace platform::controls {

int HorizontalExtent(const HorizontalView& v) { return std::max(v.longest, v.x + v.page); }

int HorizontalScrollTarget(const HorizontalView& v, WORD code, int thumb, int column)
{
    int x = v.x;
    switch (code) {
    case SB_LINELEFT: x -= column; break;
    case SB_LINERIGHT: x += column; break;
    case SB_PAGELEFT: x -= v.page; break;
    case SB_PAGERIGHT: x += v.page; break;
    case SB_LEFT: x = 0; break;
    case SB_RIGHT: x = HorizontalExtent(v); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = thumb; break;
    default: return v.x;
    }
    return std::clamp(x, 0, std::max(0, HorizontalExtent(v) - v.page));
}

int HorizontalScrollToCaret(const HorizontalView& v, int caretX)
{
    if (caretX < v.x) return std::max(0, caretX - v.page / 4);
    // With a page of 400, a caret at 950 moves the view to 650, so the caret stands 300 pixels in
    // with a quarter page free beyond it.
    if (caretX > v.x + v.page - 1) return caretX - v.page + v.page / 4;
    return v.x;
}

void SetHorizontalBar(HWND hwnd, const HorizontalView& v)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = HorizontalExtent(v) - 1;
    si.nPage = static_cast<UINT>(v.page);
    si.nPos = v.x;
    SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
}

}  // namespace platform::controls
