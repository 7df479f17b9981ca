/*
 * Draws the arrows and thumb of a scroll bar with the caller's pens and brushes, and starts or
 * stops the timer for hiding the bar.
 */
#include "ScrollBarPaint.h"

#include "controls/ScrollBarParts.h"

namespace zrctrls {

namespace {

// Selects the pen and brush, or the null stock objects for missing ones.
class Tools {
public:
    Tools(HDC dc, HPEN pen, HBRUSH brush)
        : m_dc(dc)
        , m_pen(::SelectObject(dc, pen ? platform::AnyGdiObject(pen) : ::GetStockObject(NULL_PEN)))
        , m_brush(::SelectObject(dc, brush ? platform::AnyGdiObject(brush) : ::GetStockObject(NULL_BRUSH)))
    {
    }
    // Puts the earlier objects back, so the caller may delete its pen and brush once the drawing
    // call returns.
    ~Tools()
    {
        ::SelectObject(m_dc, m_pen);
        ::SelectObject(m_dc, m_brush);
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

private:
    HDC m_dc;
    platform::AnyGdiObject m_pen;
    platform::AnyGdiObject m_brush;
};

}  // namespace

void FillArrow(HDC dc, const RECT& client, bool vertical, bool next, HPEN pen, HBRUSH brush)
{
    if (!pen && !brush) return;
    POINT corners[3];
    ArrowTriangle(corners, client, vertical, next);
    Tools tools(dc, pen, brush);
    ::Polygon(dc, corners, 3);
}

void FillThumb(HDC dc, const RECT& thumb, bool vertical, HPEN pen, HBRUSH brush)
{
    if (!pen && !brush) return;
    // A thumb 9 across gets corner ellipses 6 wide and high.
    const int corner = 2 * Breadth(thumb, vertical) / 3;
    Tools tools(dc, pen, brush);
    ::RoundRect(dc, thumb.left, thumb.top, thumb.right, thumb.bottom, corner, corner);
}

void SwitchAutoHideTimer(HWND bar, int autoHide, BOOL shown)
{
    constexpr UINT_PTR Timer = 1;
    constexpr UINT EveryMs = 200;
    // Without auto-hide neither branch runs, so an already running timer is not stopped here.
    if (!autoHide) return;
    // With no callback the ticks reach the bar as WM_TIMER; setting the same id again restarts the
    // timer.
    if (shown)
        ::SetTimer(bar, Timer, EveryMs, nullptr);
    else
        ::KillTimer(bar, Timer);
}

}  // namespace zrctrls
