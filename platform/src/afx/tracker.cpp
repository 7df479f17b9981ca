#include "platform/afx/afxtracker.h"

#include <algorithm>

#include "platform/afx/afxgdi.h"
#include "platform/afx/afxwnd.h"
#include "platform/wincaret.h"
#include "platform/winuser.h"

namespace {

// Which edges each hit moves: left, top, right, bottom.
struct Edges {
    bool left, top, right, bottom;
};
constexpr Edges HitEdges[] = {
    { true, true, false, false },  { false, true, true, false }, { false, false, true, true },
    { true, false, false, true },  { false, true, false, false }, { false, false, true, false },
    { false, false, false, true }, { true, false, false, false }, { true, true, true, true },
};

LPCWSTR HitCursor(int hit)
{
    switch (hit) {
    case CRectTracker::hitTopLeft:
    case CRectTracker::hitBottomRight: return IDC_SIZENWSE;
    case CRectTracker::hitTopRight:
    case CRectTracker::hitBottomLeft: return IDC_SIZENESW;
    case CRectTracker::hitTop:
    case CRectTracker::hitBottom: return IDC_SIZENS;
    case CRectTracker::hitLeft:
    case CRectTracker::hitRight: return IDC_SIZEWE;
    default: return IDC_SIZEALL;
    }
}

}  // namespace

CRectTracker::CRectTracker(LPCRECT rect, UINT style) : m_rect(rect ? *rect : RECT {}), m_nStyle(style) {}

// The normalised rectangle with its line: a drawn line lies one pixel outside the rectangle,
// and the handles and hits count it, so that a drag's last point (the rectangle's right and
// bottom edges) still lands on the corner handle.
CRect CRectTracker::LinedRect() const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    if (m_nStyle & (solidLine | dottedLine)) rect.InflateRect(1, 1);
    return rect;
}

CRect CRectTracker::TrueRect() const
{
    CRect rect = LinedRect();
    if (m_nStyle & resizeOutside) rect.InflateRect(m_nHandleSize, m_nHandleSize);
    return rect;
}

BOOL CRectTracker::GetHandleRect(int handle, CRect* out) const
{
    if (!out || handle < hitTopLeft || handle > hitLeft) return FALSE;
    if (!(m_nStyle & (resizeInside | resizeOutside))) return FALSE;
    const CRect rect = LinedRect();
    const int size = m_nHandleSize;
    // Inside handles sit on the rectangle's inner edge, outside ones beyond it.
    const int near = (m_nStyle & resizeOutside) ? -size : 0;
    const int far = (m_nStyle & resizeOutside) ? 0 : -size;
    const int midX = rect.left + (rect.Width() - size) / 2, midY = rect.top + (rect.Height() - size) / 2;
    int x = 0, y = 0;
    switch (handle) {
    case hitTopLeft: x = rect.left + near; y = rect.top + near; break;
    case hitTopRight: x = rect.right + far; y = rect.top + near; break;
    case hitBottomRight: x = rect.right + far; y = rect.bottom + far; break;
    case hitBottomLeft: x = rect.left + near; y = rect.bottom + far; break;
    case hitTop: x = midX; y = rect.top + near; break;
    case hitRight: x = rect.right + far; y = midY; break;
    case hitBottom: x = midX; y = rect.bottom + far; break;
    default: x = rect.left + near; y = midY; break;
    }
    *out = CRect(x, y, x + size, y + size);
    return TRUE;
}

int CRectTracker::HitTest(CPoint point) const
{
    if (m_rect.left == m_rect.right && m_rect.top == m_rect.bottom) return hitNothing;
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        CRect square;
        if (GetHandleRect(handle, &square) && square.PtInRect(point)) return NormalizeHit(handle);
    }
    return TrueRect().PtInRect(point) ? hitMiddle : hitNothing;
}

int CRectTracker::NormalizeHit(int handle) const
{
    if (handle < hitTopLeft || handle > hitLeft) return handle;
    // The handles were found on the normalised rectangle; name them after the stored one.
    const bool flipX = m_rect.left > m_rect.right, flipY = m_rect.top > m_rect.bottom;
    Edges e = HitEdges[handle];
    if (flipX) std::swap(e.left, e.right);
    if (flipY) std::swap(e.top, e.bottom);
    for (int h = hitTopLeft; h <= hitLeft; ++h) {
        const Edges& c = HitEdges[h];
        if (c.left == e.left && c.top == e.top && c.right == e.right && c.bottom == e.bottom) return h;
    }
    return handle;
}

BOOL CRectTracker::SetCursor(CWnd* wnd, UINT hitTest) const
{
    if (!wnd || hitTest != HTCLIENT) return FALSE;
    POINT point {};
    ::GetCursorPos(&point);
    ::ScreenToClient(wnd->GetSafeHwnd(), &point);
    const int hit = HitTest(point);
    if (hit == hitNothing) return FALSE;
    ::SetCursor(::LoadCursorW(HINSTANCE(), HitCursor(hit)));
    return TRUE;
}

CRect CRectTracker::Dragged(int hit, const CRect& start, CPoint from, CPoint to) const
{
    const int dx = to.x - from.x, dy = to.y - from.y;
    const Edges& e = HitEdges[hit];
    CRect rect = start;
    if (e.left) rect.left += dx;
    if (e.top) rect.top += dy;
    if (e.right) rect.right += dx;
    if (e.bottom) rect.bottom += dy;
    return rect;
}

BOOL CRectTracker::Track(CWnd* wnd, CPoint point, BOOL allowInvert, CWnd*)
{
    if (!wnd || !::IsWindow(wnd->GetSafeHwnd())) return FALSE;
    const HWND hwnd = wnd->GetSafeHwnd();
    const int hit = HitTest(point);
    if (hit == hitNothing) return FALSE;
    const CRect start = m_rect;
    bool moved = false;
    bool cancelled = false;
    ::SetCapture(hwnd);
    MSG msg {};
    for (;;) {
        if (::GetCapture() != hwnd) {
            cancelled = true;
            break;
        }
        if (!::GetMessageW(&msg, HWND(), 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            cancelled = true;
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            POINT at { static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)) };
            if (msg.hwnd != hwnd) ::MapWindowPoints(msg.hwnd, hwnd, &at, 1);
            CRect proposed = Dragged(hit, start, point, at);
            if (!allowInvert) {
                if (proposed.left > proposed.right) proposed.left = proposed.right;
                if (proposed.top > proposed.bottom) proposed.top = proposed.bottom;
            }
            AdjustRect(hit, &proposed);
            if (proposed != m_rect) {
                const CRect old = m_rect;
                m_rect = proposed;
                moved = true;
                OnChangedRect(old);
            }
            if (msg.message == WM_LBUTTONUP) break;
            continue;
        }
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) {
            cancelled = true;
            break;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (::GetCapture() == hwnd) ::ReleaseCapture();
    if (cancelled) {
        if (moved) {
            const CRect old = m_rect;
            m_rect = start;
            OnChangedRect(old);
        }
        return FALSE;
    }
    return m_rect != start ? TRUE : FALSE;
}

void CRectTracker::Draw(CDC* dc) const
{
    if (!dc) return;
    const HDC hdc = dc->GetSafeHdc();
    CRect rect = m_rect;
    rect.NormalizeRect();
    if (m_nStyle & (solidLine | dottedLine)) {
        const HPEN pen = ::CreatePen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
        const HGDIOBJ oldPen = ::SelectObject(hdc, pen);
        const HGDIOBJ oldBrush = ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(hdc, rect.left, rect.top, rect.right, rect.bottom);
        ::SelectObject(hdc, oldBrush);
        ::SelectObject(hdc, oldPen);
        ::DeleteObject(pen);
    }
    const HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        CRect square;
        if (GetHandleRect(handle, &square)) ::FillRect(hdc, &square, black);
    }
}

void CRectTracker::AdjustRect(int, LPRECT) {}

void CRectTracker::OnChangedRect(const CRect&) {}
