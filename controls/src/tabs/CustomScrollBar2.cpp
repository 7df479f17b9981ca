/*
 * Implements a scroll bar window with arrows, a thumb, wheel support and arrows that repeat while
 * held. Unlike a bar that builds its drawing tools for each paint, it keeps pens, brushes and a
 * back buffer until they are replaced or the window is destroyed. Changes of total, page or
 * position go through Recompute, which renews the thumb and the arrows' enabled state before
 * anything is drawn. Mouse, wheel and timer input also calls the stored callbacks; the setters do
 * not. Arrows are drawn as shapes or, in draw mode 1, as skin images.
 */
#include "controls/CustomScrollBar2.h"

#include <algorithm>

#include "common/ControlWindow.h"
#include "ScrollBarPaint.h"
#include "platform/gdiplus.h"
#include "sdk/ui/ThemeValues.h"

namespace {

constexpr const wchar_t* CustomScrollBar2ScrollBarClass = L"MFCCustomScrollBar";
constexpr UINT RepeatMs = 100;
// Positions moved per wheel notch.
constexpr int WheelStep = 20;

Gdiplus::Bitmap* ArrowImage(bool next)
{
    return GetSkinImage(L"滚动条控件", next ? L"向下箭头" : L"向上箭头");
}

}  // namespace

BEGIN_MESSAGE_MAP(CCustomScrollBar2, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CCustomScrollBar2::CCustomScrollBar2(int vertical)
    : m_vertical(vertical != 0)
    , m_bkColor(RGB(232, 232, 236))
    , m_arrowLowColor(RGB(134, 137, 153))
    , m_arrowHighColor(RGB(28, 151, 234))
    , m_arrowUnableColor(RGB(202, 203, 211))
    , m_thumbLowColor(RGB(208, 209, 215))
    , m_thumbHighColor(RGB(136, 136, 136))
{
}

CCustomScrollBar2::~CCustomScrollBar2()
{
    // Ends a capture that a drag may still hold when the object goes.
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    // OnDestroy may have done this already; the handles are cleared there, so a second run does
    // nothing.
    FreeGdiObjects();
}

BOOL CCustomScrollBar2::RegisterWindowClass()
{
    return zrctrls::RegisterControlClass(CustomScrollBar2ScrollBarClass);
}

BOOL CCustomScrollBar2::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                               CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // Comes before the base call because the first messages, WM_CREATE among them, arrive during
    // it.
    m_createdByCreate = true;
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CCustomScrollBar2::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                                 int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                                 LPVOID lpParam)
{
    m_createdByCreate = true;
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                          nIDorHMenu, lpParam);
}

BOOL CCustomScrollBar2::Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The window is then created under this module's state, whichever module the call comes from.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return Create(CustomScrollBar2ScrollBarClass, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CCustomScrollBar2::PreSubclassWindow()
{
    zrctrls::BringToTop(m_hWnd);
    m_dragging = false;
    CWnd::PreSubclassWindow();
}

int CCustomScrollBar2::OnCreate(LPCREATESTRUCT)
{
    // A result of -1 stops the creation and has to reach Windows.
    if (Default() == -1) return -1;
    zrctrls::BringToTop(m_hWnd);
    m_dragging = false;
    return 0;
}

// ---- Values ----

void CCustomScrollBar2::SetCallbackFun(SCROLLBARCALLBACK2 record)
{
    zrctrls::StoreRecord(m_callbacks, m_multiCallback, record);
}

void CCustomScrollBar2::SetScrollInfo(int total, int page)
{
    // The order matters: total is raised to at least page, so the upper limit for the position
    // cannot be negative. A total of 50 with a page of 80 becomes 80 and 80, and the position
    // becomes 0.
    m_page = std::max(page, 0);
    m_total = std::max(std::max(total, 0), m_page);
    m_position = std::clamp(m_position, 0, m_total - m_page);
    Recompute();
    if (m_hWnd) Invalidate(FALSE);
}

void CCustomScrollBar2::SetScrollPos(int position)
{
    // Out-of-range values are limited, not refused: with total 100 and page 20, a position of 95
    // becomes 80.
    m_position = std::min(std::max(position, 0), m_total - m_page);
    Recompute();
    // Shows the new position at once. No window check is needed, as DrawView returns without one.
    DrawView(HDC());
}

void CCustomScrollBar2::UpdateArrowEnabled()
{
    // Both flags are true when everything fits on one page, and both arrows are then drawn as
    // disabled.
    m_atStart = m_position <= 0;
    m_atEnd = m_position >= m_total - m_page;
}

void CCustomScrollBar2::Recompute()
{
    // Call this after any change of position, total or page; drawing reads the stored flags and
    // thumb and does not work them out again.
    UpdateArrowEnabled();
    m_parts.ComputeThumb(m_vertical, m_total, m_page, m_position, m_minThumb);
}

void CCustomScrollBar2::MoveTo(int position)
{
    // Expects a position the caller has already limited. Arrow steps and the wheel come through
    // here, with one callback round per move.
    m_position = position;
    Recompute();
    Invalidate(FALSE);
    CallScroll();
}

void CCustomScrollBar2::StepArrow()
{
    // Runs once on the press and again on each timer tick, with the pressed flags choosing the
    // direction. Steps are cut at the ends: at 78 with a speed of 5 and a last position of 80, the
    // bar goes to 80 and not 83.
    if (m_prevPressed && m_position > 0)
        MoveTo(std::max(m_position - m_speed, 0));
    else if (m_nextPressed && m_position < m_total - m_page)
        MoveTo(std::min(m_position + m_speed, m_total - m_page));
}

void CCustomScrollBar2::CallScroll()
{
    zrctrls::CallRecords(m_callbacks, m_multiCallback, [this](const SCROLLBARCALLBACK2& r) {
        // A record without this function is skipped; the position sent is the one already stored.
        if (r.pfnScroll) r.pfnScroll(r.pOwner, this, m_vertical ? 1 : 0, m_position);
    });
}

void CCustomScrollBar2::CallClick(int state)
{
    zrctrls::CallRecords(m_callbacks, m_multiCallback, [this, state](const SCROLLBARCALLBACK2& r) {
        // The state is 0 for pressed, sent again on each repeat tick, and 1 for released.
        if (r.pfnClick) r.pfnClick(r.pOwner, this, m_vertical ? 1 : 0, state);
    });
}

// ---- Colours and GDI objects ----

void CCustomScrollBar2::ReplaceSolid(Solid& solid, COLORREF color)
{
    // The cached pair is owned here, so the old handles go before new ones take their place. The
    // colour setters do not repaint, and a change shows with the next drawing.
    if (solid.pen) ::DeleteObject(solid.pen);
    if (solid.brush) ::DeleteObject(solid.brush);
    solid.pen = ::CreatePen(PS_SOLID, 1, color);
    solid.brush = ::CreateSolidBrush(color);
}

void CCustomScrollBar2::SetScrollBarBKColor(COLORREF color)
{
    m_bkColor = color;
    // DrawView skips the background fill while there is no brush.
    if (m_bkBrush) ::DeleteObject(m_bkBrush);
    m_bkBrush = ::CreateSolidBrush(color);
}

void CCustomScrollBar2::SetScrollBarArrowLowColor(COLORREF color)
{
    m_arrowLowColor = color;
    ReplaceSolid(m_arrowLow, color);
}

void CCustomScrollBar2::SetScrollBarArrowHighColor(COLORREF color)
{
    m_arrowHighColor = color;
}

void CCustomScrollBar2::SetScrollBarArrowUnableColor(COLORREF color)
{
    m_arrowUnableColor = color;
    ReplaceSolid(m_arrowUnable, color);
}

void CCustomScrollBar2::SetScrollBarBlockLowColor(COLORREF color)
{
    m_thumbLowColor = color;
    ReplaceSolid(m_thumbLow, color);
}

void CCustomScrollBar2::SetScrollBarBlockHighColor(COLORREF color)
{
    m_thumbHighColor = color;
    ReplaceSolid(m_thumbHigh, color);
}

void CCustomScrollBar2::FreeGdiObjects()
{
    // The original bitmap must be selected back first, because GDI does not delete a bitmap that
    // is still selected into a DC.
    if (m_backDc) {
        ::SelectObject(m_backDc, m_backOld);
        ::DeleteDC(m_backDc);
    }
    if (m_backBitmap) ::DeleteObject(m_backBitmap);
    // Cleared handles make a second call harmless and tell DrawView that there is no buffer.
    m_backDc = HDC();
    m_backBitmap = HBITMAP();
    m_backOld = HGDIOBJ();
    if (m_bkBrush) ::DeleteObject(m_bkBrush);
    m_bkBrush = HBRUSH();
    for (Solid* s : { &m_arrowLow, &m_arrowUnable, &m_thumbLow, &m_thumbHigh }) {
        if (s->pen) ::DeleteObject(s->pen);
        if (s->brush) ::DeleteObject(s->brush);
        *s = Solid {};
    }
}

void CCustomScrollBar2::MakeBackBuffer()
{
    // The buffer has a fixed size, so the old one is dropped completely and a new one made for the
    // current client area.
    if (m_backDc) {
        ::SelectObject(m_backDc, m_backOld);
        ::DeleteDC(m_backDc);
        m_backDc = HDC();
    }
    if (m_backBitmap) ::DeleteObject(m_backBitmap);
    m_backBitmap = HBITMAP();
    const RECT& c = m_parts.client;
    // An empty client leaves no buffer, and DrawView then draws nothing.
    if (c.right <= c.left || c.bottom <= c.top) return;
    const HDC screen = ::GetDC(m_hWnd);
    m_backDc = ::CreateCompatibleDC(screen);
    // Made from the window's DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would have no colours.
    m_backBitmap = ::CreateCompatibleBitmap(screen, c.right - c.left, c.bottom - c.top);
    m_backOld = ::SelectObject(m_backDc, m_backBitmap);
    ::ReleaseDC(m_hWnd, screen);
}

// ---- Painting ----

void CCustomScrollBar2::DrawView(HDC hdc)
{
    if (!m_hWnd) return;
    // Covers drawing before the first buffer exists or after it was freed.
    if (!m_backDc) MakeBackBuffer();
    if (!m_backDc) return;
    const HDC dc = m_backDc;
    const RECT& client = m_parts.client;
    ::SetBkMode(dc, TRANSPARENT);
    if (m_bkBrush) ::FillRect(dc, &client, m_bkBrush);

    if (m_drawMode == 1) {
        // Without the first image neither arrow is drawn.
        if (Gdiplus::Bitmap* up = ArrowImage(false)) {
            Gdiplus::Graphics g(dc);
            g.DrawImage(up, static_cast<Gdiplus::REAL>(client.left), static_cast<Gdiplus::REAL>(client.top));
            // Placed by the height of the first image, the same height OnSize uses for the click
            // areas: with a bottom of 200 and a height of 16 it starts at 184.
            if (Gdiplus::Bitmap* down = ArrowImage(true))
                g.DrawImage(down, static_cast<Gdiplus::REAL>(client.left),
                            static_cast<Gdiplus::REAL>(client.bottom - static_cast<int>(up->GetHeight())));
        }
    } else {
        // An arrow that cannot move the bar any further takes the disabled colour.
        const Solid& prev = m_atStart ? m_arrowUnable : m_arrowLow;
        const Solid& next = m_atEnd ? m_arrowUnable : m_arrowLow;
        zrctrls::FillArrow(dc, client, m_vertical, false, prev.pen, prev.brush);
        zrctrls::FillArrow(dc, client, m_vertical, true, next.pen, next.brush);
    }
    // No thumb is drawn until there is something to scroll.
    if (m_total > 0 && m_page > 0) {
        const Solid& thumb = m_thumbHot ? m_thumbHigh : m_thumbLow;
        zrctrls::FillThumb(dc, m_parts.thumb, m_vertical, thumb.pen, thumb.brush);
    }

    const bool own = !hdc;
    // Without a DC from WM_PAINT the finished buffer is copied straight to the window, so callers
    // see the change at once.
    const HDC target = own ? ::GetDC(m_hWnd) : hdc;
    ::BitBlt(target, client.left, client.top, client.right - client.left, client.bottom - client.top, dc, client.left,
             client.top, SRCCOPY);
    if (own) ::ReleaseDC(m_hWnd, target);
}

void CCustomScrollBar2::OnPaint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    ::GetClientRect(m_hWnd, &m_parts.client);
    DrawView(dc);
    ::EndPaint(m_hWnd, &ps);
}

BOOL CCustomScrollBar2::OnEraseBkgnd(CDC*)
{
    // The copied buffer covers the client area; erasing it first would make the bar flicker.
    return TRUE;
}

void CCustomScrollBar2::OnSize(UINT, int, int)
{
    Default();
    zrctrls::BringToTop(m_hWnd);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    m_parts.Layout(client, m_vertical);
    // The images replace the arrow areas of the plain layout. With a client from 0 to 200 and an
    // image height of 16, the arrows take 0 to 16 and 184 to 200, and the track the 168 pixels
    // between.
    if (m_drawMode == 1 && m_vertical) {
        if (Gdiplus::Bitmap* up = ArrowImage(false)) {
            const int h = static_cast<int>(up->GetHeight());
            m_parts.prevArrow.bottom = client.top + h;
            m_parts.nextArrow.top = client.bottom - h;
            m_parts.track.top = m_parts.prevArrow.bottom;
            m_parts.track.bottom = m_parts.nextArrow.top;
        }
    }
    const int trackLength = zrctrls::Length(m_parts.track, m_vertical);
    // The smallest thumb may not be longer than the track: a minimum of 30 on a track of 20
    // becomes 20. A track without length leaves the minimum alone.
    if (trackLength > 0) m_minThumb = std::min(m_minThumb, trackLength);
    // DrawView makes a buffer only if there is none, so one of the old size has to be replaced
    // here before the repaint.
    MakeBackBuffer();
    // The thumb depends on the layout and the minimum set above, so it comes last. The arrow flags
    // do not depend on the size.
    m_parts.ComputeThumb(m_vertical, m_total, m_page, m_position, m_minThumb);
    Invalidate(FALSE);
}

void CCustomScrollBar2::OnDestroy()
{
    // The timers stop before the drawing objects are freed.
    KillTimer(RepeatTimer);
    KillTimer(AutoHideTimer);
    FreeGdiObjects();
    Default();
}

// ---- Mouse and timers ----

void CCustomScrollBar2::OnLButtonDown(UINT, CPoint point)
{
    // Started for a press anywhere on the bar, so the click callback repeats while the track is
    // held as well.
    SetTimer(RepeatTimer, RepeatMs);
    CallClick(0);
    if (::PtInRect(&m_parts.prevArrow, point)) {
        m_prevPressed = true;
        // The first step comes with the press itself; the timer adds the following ones.
        StepArrow();
    } else if (::PtInRect(&m_parts.nextArrow, point)) {
        m_nextPressed = true;
        StepArrow();
    } else if (::PtInRect(&m_parts.track, point)) {
        // With the capture taken below, the drag goes on when the mouse leaves the bar.
        m_dragging = true;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        ::SetCapture(m_hWnd);
    }
    Default();
}

void CCustomScrollBar2::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == RepeatTimer) {
        CallClick(0);
        // Does nothing during a drag, since neither arrow is marked as pressed then.
        StepArrow();
    } else if (nIDEvent == AutoHideTimer) {
        // A bar being dragged stays visible even with the cursor outside it.
        if (!m_dragging) zrctrls::HideIfCursorOutside(m_hWnd);
    }
}

void CCustomScrollBar2::OnMouseMove(UINT, CPoint point)
{
    if (m_autoHide && !m_tracking) m_tracking = zrctrls::TrackLeave(m_hWnd);
    if (m_dragging) {
        m_position = m_parts.PixelToPos(m_vertical ? point.y : point.x, m_vertical, m_total, m_page);
        Recompute();
        // Drawn directly, so the thumb has moved before the callbacks do their work.
        DrawView(HDC());
        CallScroll();
    } else {
        UpdateHot(point);
    }
}

void CCustomScrollBar2::UpdateHot(POINT point)
{
    // Where the thumb and an arrow overlap, the arrow wins and the thumb is not highlighted.
    const bool hot = ::PtInRect(&m_parts.thumb, point) && !::PtInRect(&m_parts.prevArrow, point) &&
                     !::PtInRect(&m_parts.nextArrow, point);
    // Mouse moves come in quick succession; repainting only on a change keeps them cheap.
    if (hot == m_thumbHot) return;
    m_thumbHot = hot;
    InvalidateRect(&m_parts.thumb, FALSE);
}

void CCustomScrollBar2::OnLButtonUp(UINT, CPoint point)
{
    KillTimer(RepeatTimer);
    // Both flags are cleared, wherever the button was released.
    m_prevPressed = m_nextPressed = false;
    if (m_dragging) {
        // Cleared before the capture is given back and the last position is taken from the release
        // point.
        m_dragging = false;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        m_position = m_parts.PixelToPos(m_vertical ? point.y : point.x, m_vertical, m_total, m_page);
        Recompute();
        CallScroll();
    }
    // Sent after the last scroll callback, so the receiver already has the final position.
    CallClick(1);
    UpdateHot(point);
    Invalidate(FALSE);
    if (m_autoHide) zrctrls::HideIfOutside(m_hWnd, point);
    Default();
}

BOOL CCustomScrollBar2::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // A notch is 120, and rolling down is negative: -120 gives a step of -20, and subtracting it
    // moves the bar forward by 20. From 70 with a last position of 80 it stops at 80. A delta
    // under one full notch gives step 0.
    const int step = zDelta / 120 * WheelStep;
    const int last = m_total - m_page;
    int target = m_position;
    if (zDelta < 0 && m_position < last)
        target = std::min(m_position - step, last);
    else if (zDelta > 0 && m_position > 0)
        target = std::max(m_position - step, 0);
    // At an end, or with step 0, nothing is repainted and no callback is made.
    if (target != m_position) MoveTo(target);
    return TRUE;
}

void CCustomScrollBar2::OnShowWindow(BOOL bShow, UINT)
{
    Default();
    zrctrls::SwitchAutoHideTimer(m_hWnd, m_autoHide, bShow);
}

void CCustomScrollBar2::OnMouseLeave()
{
    // The leave message comes once per request, so the next mouse move must be able to ask for
    // another.
    m_tracking = false;
    // During a drag the mouse may leave the bar without hiding it; OnLButtonUp looks at the
    // release point instead.
    if (!m_dragging && m_autoHide) ShowWindow(SW_HIDE);
}
