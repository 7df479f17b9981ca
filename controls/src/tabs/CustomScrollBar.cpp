/*
 * Implements a scroll bar as a window of its own, with two arrows and a thumb, that reports to
 * stored callbacks. Total, page and position are the central state: ComputeThumb turns them into
 * the thumb rectangle, which both painting and hit testing use. Mouse input changes the position
 * and then calls the callbacks, while the setters just redraw. In auto-hide mode the bar also
 * hides itself when the mouse is gone. The small class at the end differs by its window class
 * name.
 */
#include "controls/CustomScrollBar.h"

#include "common/ControlWindow.h"
#include "ScrollBarPaint.h"

namespace {

constexpr const wchar_t* ScrollBarClass = L"MFCCustomScrollBar";
constexpr const wchar_t* TwinClass = L"MYMFCCustomScrollBar_1";

// A pen and a brush of one colour for one paint.
class SolidTools {
public:
    explicit SolidTools(COLORREF color) : pen(::CreatePen(PS_SOLID, 1, color)), brush(::CreateSolidBrush(color)) {}
    ~SolidTools()
    {
        ::DeleteObject(pen);
        ::DeleteObject(brush);
    }
    // A copy would delete the same pen and brush a second time.
    SolidTools(const SolidTools&) = delete;
    SolidTools& operator=(const SolidTools&) = delete;

    HPEN pen;
    HBRUSH brush;
};

}  // namespace

BEGIN_MESSAGE_MAP(CCustomScrollBar, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

CCustomScrollBar::CCustomScrollBar(int vertical) : CCustomScrollBar(vertical, ScrollBarClass) {}

// The window class named here must be registered before Create is called with it.
CCustomScrollBar::CCustomScrollBar(int vertical, const wchar_t* windowClass)
    : m_windowClass(windowClass)
    , m_vertical(vertical != 0)
    , m_bkColor(RGB(232, 232, 236))
    , m_thumbColor(RGB(208, 209, 215))
    , m_thumbHotColor(RGB(136, 136, 136))
    , m_arrowColor(RGB(134, 137, 153))
    , m_arrowHotColor(RGB(28, 151, 234))
    , m_arrowUnableColor(RGB(202, 203, 211))
{
}

CCustomScrollBar::~CCustomScrollBar()
{
    // The object can go in the middle of a drag, so a capture still held is given back.
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

BOOL CCustomScrollBar::RegisterWindowClass()
{
    return zrctrls::RegisterControlClass(ScrollBarClass);
}

BOOL CCustomScrollBar::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                              CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // Set before the base call, because WM_CREATE already arrives while that call runs.
    m_createdByCreate = true;
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CCustomScrollBar::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x,
                                int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    m_createdByCreate = true;
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                          nIDorHMenu, lpParam);
}

BOOL CCustomScrollBar::Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Makes the creation run with this module's state and not that of the calling program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return Create(m_windowClass, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CCustomScrollBar::PreSubclassWindow()
{
    zrctrls::BringToTop(m_hWnd);
    m_dragging = false;
    CWnd::PreSubclassWindow();
}

int CCustomScrollBar::OnCreate(LPCREATESTRUCT)
{
    // Minus one makes Windows give up creating the window, so the failure is passed on.
    if (Default() == -1) return -1;
    zrctrls::BringToTop(m_hWnd);
    m_dragging = false;
    return 0;
}

void CCustomScrollBar::SetCallbackFun(SCROLLBARCALLBACK record)
{
    zrctrls::StoreRecord(m_callbacks, m_multiCallback, record);
}

void CCustomScrollBar::SetScrollInfo(int total, int page)
{
    // The position is left as it is, even if it lies past the new end.
    m_total = total;
    m_page = page;
    ComputeThumb();
    if (m_hWnd) Invalidate(FALSE);
}

void CCustomScrollBar::SetScrollPos(int position)
{
    m_position = position;
    ComputeThumb();
    // Draws at once instead of waiting for WM_PAINT. No callback is made, so a scroll callback may
    // set the position without being called again.
    if (m_hWnd) DrawView(HDC());
}

void CCustomScrollBar::ComputeThumb()
{
    // Has to follow each change of total, page, position or layout; otherwise the thumb is drawn
    // and hit at its old place.
    m_parts.ComputeThumb(m_vertical, m_total, m_page, m_position, m_minThumb);
}

void CCustomScrollBar::CallScroll()
{
    zrctrls::CallRecords(m_callbacks, m_multiCallback, [this](const SCROLLBARCALLBACK& r) {
        // Receivers may leave a function pointer null. The orientation is passed as 1 for vertical
        // and 0 for horizontal.
        if (r.pfnScroll) r.pfnScroll(r.pOwner, this, m_vertical ? 1 : 0, m_position);
    });
}

void CCustomScrollBar::CallClick(int phase)
{
    // The phase is 0 when the button goes down and 1 when it comes up.
    zrctrls::CallRecords(m_callbacks, m_multiCallback, [this, phase](const SCROLLBARCALLBACK& r) {
        if (r.pfnClick) r.pfnClick(r.pOwner, this, m_vertical ? 1 : 0, phase);
    });
}

void CCustomScrollBar::DrawView(HDC hdc)
{
    const RECT& client = m_parts.client;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // Leaves before any DC or bitmap is created, so an empty client needs no cleanup.
    if (width <= 0 || height <= 0) return;
    // A null DC means drawing outside WM_PAINT, straight to the window.
    const bool own = !hdc;
    const HDC target = own ? ::GetDC(m_hWnd) : hdc;
    const HDC memory = ::CreateCompatibleDC(target);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(target, width, height);
    // All drawing goes to this bitmap and reaches the window in a single copy, which keeps a drag
    // free of flicker.
    const auto oldBitmap = ::SelectObject(memory, bitmap);
    {
        const HBRUSH background = ::CreateSolidBrush(m_bkColor);
        ::FillRect(memory, &client, background);
        ::DeleteObject(background);
        const SolidTools prev(m_prevHot ? m_arrowHotColor : m_arrowColor);
        zrctrls::FillArrow(memory, client, m_vertical, false, prev.pen, prev.brush);
        const SolidTools next(m_nextHot ? m_arrowHotColor : m_arrowColor);
        zrctrls::FillArrow(memory, client, m_vertical, true, next.pen, next.brush);
        // The bar has no thumb until both total and page are positive.
        if (m_total > 0 && m_page > 0) {
            const SolidTools thumb(m_thumbHot ? m_thumbHotColor : m_thumbColor);
            zrctrls::FillThumb(memory, m_parts.thumb, m_vertical, thumb.pen, thumb.brush);
        }
    }
    ::BitBlt(target, client.left, client.top, width, height, memory, client.left, client.top, SRCCOPY);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    // A DC passed in belongs to the caller; the one from BeginPaint is released by EndPaint.
    if (own) ::ReleaseDC(m_hWnd, target);
}

void CCustomScrollBar::OnPaint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    DrawView(dc);
    ::EndPaint(m_hWnd, &ps);
}

BOOL CCustomScrollBar::OnEraseBkgnd(CDC*)
{
    // DrawView covers the whole client area, so erasing first would only cause flicker.
    return TRUE;
}

void CCustomScrollBar::OnSize(UINT, int, int)
{
    Default();
    zrctrls::BringToTop(m_hWnd);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The layout comes first, since the thumb is worked out within the parts it sets.
    m_parts.Layout(client, m_vertical);
    ComputeThumb();
    Invalidate(FALSE);
}

void CCustomScrollBar::OnLButtonDown(UINT, CPoint point)
{
    // Reported for a press anywhere on the bar, before any scrolling it causes.
    CallClick(0);
    int step = 0;
    if (::PtInRect(&m_parts.prevArrow, point)) {
        if (m_position > 0) step = -1;
    } else if (::PtInRect(&m_parts.nextArrow, point)) {
        // The last position is total minus page: with 100 and 20 that is 80, and at 80 the arrow
        // does nothing.
        if (m_position < m_total - m_page) step = 1;
    } else if (::PtInRect(&m_parts.track, point)) {
        // A press anywhere in the track starts a drag, on the thumb or beside it; the position
        // changes with the next move or the release.
        m_dragging = true;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        ::SetCapture(m_hWnd);
    }
    // The state and the thumb are updated before the callback, so the receiver finds the bar
    // already at the new position.
    if (step) {
        m_position += step;
        ComputeThumb();
        Invalidate(FALSE);
        CallScroll();
    }
    Default();
}

void CCustomScrollBar::DragTo(POINT point)
{
    // Takes the coordinate along the bar. Drawing and callbacks are left to the caller.
    m_position = m_parts.PixelToPos(m_vertical ? point.y : point.x, m_vertical, m_total, m_page);
    ComputeThumb();
}

void CCustomScrollBar::OnMouseMove(UINT, CPoint point)
{
    // Leaving matters here just for hiding, so tracking is requested in auto-hide mode alone.
    if (m_autoHide && !m_tracking) m_tracking = zrctrls::TrackLeave(m_hWnd);
    if (m_dragging) {
        DragTo(point);
        // Drawn directly so that the thumb moves before the callbacks run, however long they take.
        DrawView(HDC());
        CallScroll();
    } else {
        CheckPointInRect(point);
    }
}

void CCustomScrollBar::OnLButtonUp(UINT, CPoint point)
{
    if (m_dragging) {
        m_dragging = false;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        // The release point can differ from the last move, so the position is taken and reported
        // once more.
        DragTo(point);
        CallScroll();
    }
    CallClick(1);
    CheckPointInRect(point);
    Invalidate(FALSE);
    if (m_autoHide) zrctrls::HideIfOutside(m_hWnd, point);
    Default();
}

void CCustomScrollBar::CheckPointInRect(POINT point)
{
    bool prev = false, next = false, thumb = false;
    // Arrows are tested ahead of the thumb, so at most one part is highlighted.
    if (::PtInRect(&m_parts.prevArrow, point))
        prev = true;
    else if (::PtInRect(&m_parts.nextArrow, point))
        next = true;
    else if (::PtInRect(&m_parts.thumb, point))
        thumb = true;
    // Pairs each stored highlight with its new value and its rectangle, so one loop can handle the
    // three parts.
    const struct {
        bool& state;
        bool now;
        const RECT& part;
    } parts[] = { { m_prevHot, prev, m_parts.prevArrow }, { m_nextHot, next, m_parts.nextArrow },
                  { m_thumbHot, thumb, m_parts.thumb } };
    for (const auto& p : parts) {
        // Parts whose state is unchanged are not repainted.
        if (p.state == p.now) continue;
        p.state = p.now;
        InvalidateRect(&p.part, FALSE);
    }
}

void CCustomScrollBar::OnShowWindow(BOOL bShow, UINT)
{
    Default();
    zrctrls::SwitchAutoHideTimer(m_hWnd, m_autoHide, bShow);
}

void CCustomScrollBar::OnTimer(UINT_PTR nIDEvent)
{
    // A drag may run far outside the bar, so it must not be hidden then.
    if (nIDEvent == AutoHideTimer && !m_dragging) zrctrls::HideIfCursorOutside(m_hWnd);
}

LRESULT CCustomScrollBar::OnMouseLeave(WPARAM, LPARAM)
{
    // The request ends with this message; clearing the flag lets the next mouse move ask again.
    m_tracking = false;
    if (!m_dragging && m_autoHide) ShowWindow(SW_HIDE);
    return 1;
}

CMyCustomScrollBar_1::CMyCustomScrollBar_1(int vertical) : CCustomScrollBar(vertical, TwinClass) {}

BOOL CMyCustomScrollBar_1::RegisterWindowClass()
{
    // Registers its own class name, the one its constructor hands to the base for Create.
    return zrctrls::RegisterControlClass(TwinClass);
}
