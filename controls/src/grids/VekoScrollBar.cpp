#include "controls/VekoScrollBar.h"

#include <algorithm>

#include "controls/VKTCtrlConfig.h"
#include "platform/afx/afxwin.h"
#include "statics/DrawHelpers.h"

using C = CVKTCtrlConfig;

std::map<HWND, VekoBarHook> g_HSBObjs;
std::map<HWND, VekoBarHook> g_VSBObjs;

namespace {

int BitmapLength(HBITMAP bitmap, bool vertical)
{
    SIZE size {};
    if (!GetBitmapSize(bitmap, &size)) return 0;
    return vertical ? size.cy : size.cx;
}

// The theme pieces of one direction, normal or hover.
struct Pieces {
    HBITMAP first, second, background, thumbHead, thumbMiddle, thumbTail, grip;
};

Pieces PiecesFor(bool vertical, bool hover)
{
    if (vertical)
        return hover ? Pieces { C::m_VScrollBarBmp_U_HOVER, C::m_VScrollBarBmp_D_HOVER, C::m_VScrollBarBmp_BK,
                                C::m_VScrollBarBmp_MU_HOVER, C::m_VScrollBarBmp_M_HOVER, C::m_VScrollBarBmp_MD_HOVER,
                                C::m_VScrollBarBmp_MM_HOVER }
                     : Pieces { C::m_VScrollBarBmp_U_Nor, C::m_VScrollBarBmp_D_Nor, C::m_VScrollBarBmp_BK,
                                C::m_VScrollBarBmp_MU_Nor, C::m_VScrollBarBmp_M_Nor, C::m_VScrollBarBmp_MD_Nor,
                                C::m_VScrollBarBmp_MM_Nor };
    return hover ? Pieces { C::m_HScrollBarBmp_L_HOVER, C::m_HScrollBarBmp_R_HOVER, C::m_HScrollBarBmp_BK,
                            C::m_HScrollBarBmp_ML_HOVER, C::m_HScrollBarBmp_M_HOVER, C::m_HScrollBarBmp_MR_HOVER,
                            C::m_HScrollBarBmp_MM_HOVER }
                 : Pieces { C::m_HScrollBarBmp_L_Nor, C::m_HScrollBarBmp_R_Nor, C::m_HScrollBarBmp_BK,
                            C::m_HScrollBarBmp_ML_Nor, C::m_HScrollBarBmp_M_Nor, C::m_HScrollBarBmp_MR_Nor,
                            C::m_HScrollBarBmp_MM_Nor };
}

enum Part { None = 0, FirstArrow = 1, SecondArrow = 2, Thumb = 3, TrackBefore = 4, TrackAfter = 5 };

LRESULT Dispatch(std::map<HWND, VekoBarHook>& map, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto it = map.find(hwnd);
    if (it == map.end()) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    const VekoBarHook hook = it->second;
    if (message == WM_DESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook.previous));
        map.erase(it);
    }
    if (!hook.bar) return ::CallWindowProcW(hook.previous, hwnd, message, wParam, lParam);
    return hook.bar->OwnerMessage(hook.previous, hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT HVekoScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Dispatch(g_HSBObjs, hwnd, message, wParam, lParam);
}

LRESULT VVekoScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Dispatch(g_VSBObjs, hwnd, message, wParam, lParam);
}

// ---- Construction and attachment ----

CVekoScrollBarBase::CVekoScrollBarBase(bool vertical) : m_vertical(vertical)
{
    C::InitScrollBar();
    m_nThickness = C::m_ScrollWidth;
    const Pieces normal = PiecesFor(vertical, false);
    m_nMinThumbLen = BitmapLength(normal.thumbHead, vertical) + BitmapLength(normal.thumbMiddle, vertical) +
                     BitmapLength(normal.thumbTail, vertical);
}

CVekoScrollBarBase::~CVekoScrollBarBase()
{
    if (m_bmpMem) ::DeleteObject(m_bmpMem);
}

BOOL CVekoScrollBarBase::Attach(const RECT& r, CWnd* owner, OwnerMap& map, WNDPROC procedure)
{
    m_hOwner = SafeHwnd(owner);
    Place(r);
    CalcLayout();
    if (!m_hOwner) return TRUE;
    const auto it = map.find(m_hOwner);
    if (it != map.end()) {
        // Subclassed already: chaining the procedure to itself would loop.
        it->second.bar = this;
        return TRUE;
    }
    const auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hOwner, GWLP_WNDPROC));
    map[m_hOwner] = VekoBarHook { this, previous };
    ::SetWindowLongPtrW(m_hOwner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return TRUE;
}

// A bar that goes before its owner window leaves the owner's procedure chain sound.
void CVekoScrollBarBase::Detach(OwnerMap& map)
{
    const auto it = map.find(m_hOwner);
    if (it == map.end() || it->second.bar != this) return;
    EndPress();
    it->second.bar = nullptr;
}

void CVekoScrollBarBase::Place(const RECT& r)
{
    m_rcBar = r;
    if (m_vertical)
        m_rcBar.left = r.right - m_nThickness;
    else
        m_rcBar.top = r.bottom - m_nThickness;
    m_rcLocal = RECT { 0, 0, m_rcBar.right - m_rcBar.left, m_rcBar.bottom - m_rcBar.top };
}

void CVekoScrollBarBase::Move(RECT* r)
{
    if (!r) return;
    const RECT old = m_rcLocal;
    Place(*r);
    if (m_rcLocal.right > old.right || m_rcLocal.bottom > old.bottom) {
        if (m_bmpMem) ::DeleteObject(m_bmpMem);
        m_bmpMem = HBITMAP();
    }
    CalcLayout();
    DrawMem();
}

// ---- Values ----

int CVekoScrollBarBase::SetScrollPos(int pos, BOOL redraw)
{
    if (pos < m_nMin)
        pos = m_nMin;
    else if (pos > m_nMax)
        pos = m_nMax - m_nPage + 1;
    if (pos != m_nPos) {
        m_nPos = pos;
        CalcLayout();
        if (redraw) {
            DrawMem();
            Invalidate();
        }
    }
    return m_nPos;
}

void CVekoScrollBarBase::GetScrollRange(int* min, int* max) const
{
    if (min) *min = m_nMin;
    if (max) *max = m_nMax;
}

void CVekoScrollBarBase::SetScrollRange(int min, int max, BOOL redraw)
{
    m_nMin = min;
    m_nMax = max;
    CalcLayout();
    if (redraw) {
        DrawMem();
        Invalidate();
    }
}

BOOL CVekoScrollBarBase::SetScrollInfo(SCROLLINFO* info, BOOL redraw)
{
    if (!info) return FALSE;
    const int page = static_cast<int>(info->nPage);
    if (info->nMax == m_nMax && info->nMin == m_nMin && page == m_nPage && info->nPos == m_nPos) return TRUE;
    m_nMax = info->nMax;
    m_nMin = info->nMin;
    m_nPage = page;
    m_nPos = info->nPos;
    CalcLayout();
    const int across = m_vertical ? m_rcLocal.right : m_rcLocal.bottom;
    if (redraw && across > 0) {
        DrawMem();
        Invalidate();
    }
    return TRUE;
}

BOOL CVekoScrollBarBase::GetScrollInfo(SCROLLINFO* info, UINT) const
{
    if (!info) return FALSE;
    info->nMax = m_nMax;
    info->nMin = m_nMin;
    info->nPage = static_cast<UINT>(m_nPage);
    info->nPos = m_nPos;
    return TRUE;
}

// ---- Layout ----

void CVekoScrollBarBase::CalcLayout()
{
    const RECT& r = m_rcLocal;
    const int d = m_nThickness;
    m_nTrackLen = (m_vertical ? r.bottom - r.top : r.right - r.left) - 2 * d;
    const int range = m_nMax + 1 - m_nMin;
    if (!PageCoversRange()) {
        m_dPixelsPerUnit = static_cast<double>(m_nTrackLen) / range;
        m_nThumbLen = static_cast<int>(m_dPixelsPerUnit * m_nPage + 0.5);
        if (m_nThumbLen < m_nMinThumbLen) {
            m_nThumbLen = m_nMinThumbLen;
            m_dPixelsPerUnit = static_cast<double>(m_nTrackLen - m_nMinThumbLen) / (range - m_nPage);
        }
    } else {
        m_nPos = m_nMin;
        m_nThumbLen = m_nTrackLen;
    }
    if (m_vertical) {
        m_rcArrow1 = RECT { r.right - d, r.top, r.right, r.top + d };
        m_rcArrow2 = RECT { r.right - d, r.bottom - d, r.right, r.bottom };
        const int y = PosToCoord(m_nPos);
        m_rcThumb = RECT { r.right - d, y, r.right, y + m_nThumbLen };
    } else {
        m_rcArrow1 = RECT { r.left, r.bottom - d, r.left + d, r.bottom };
        m_rcArrow2 = RECT { r.right - d, r.bottom - d, r.right, r.bottom };
        const int x = PosToCoord(m_nPos);
        m_rcThumb = RECT { x, r.bottom - d, std::min<int>(m_rcArrow2.left, x + m_nThumbLen), r.bottom };
    }
}

int CVekoScrollBarBase::PosToCoord(int pos) const
{
    const int origin = m_nThickness + (m_vertical ? m_rcLocal.top : m_rcLocal.left);
    return static_cast<int>((pos - m_nMin) * m_dPixelsPerUnit + origin + 0.5);
}

// Without a usable scale (none yet, a page covering the range, a track shorter than the
// thumb) a coordinate means no new position.
int CVekoScrollBarBase::CoordToPos(int coord) const
{
    if (m_dPixelsPerUnit <= 0.0 || PageCoversRange()) return m_nPos;
    const int origin = m_nThickness + (m_vertical ? m_rcLocal.top : m_rcLocal.left);
    int pos = m_nMin + static_cast<int>((coord - origin) / m_dPixelsPerUnit + 0.5);
    if (pos < m_nMin) pos = m_nMin;
    if (pos > m_nMax - m_nPage + 1) pos = m_nMax - m_nPage + 1;
    return pos;
}

int CVekoScrollBarBase::HitPart(POINT p) const
{
    if (::PtInRect(&m_rcArrow1, p)) return FirstArrow;
    if (::PtInRect(&m_rcArrow2, p)) return SecondArrow;
    if (::PtInRect(&m_rcThumb, p)) return Thumb;
    if (!::PtInRect(&m_rcLocal, p)) return None;
    const int along = Along(p);
    if (along < (m_vertical ? m_rcThumb.top : m_rcThumb.left)) return TrackBefore;
    return TrackAfter;
}

// ---- Drawing ----

void CVekoScrollBarBase::DrawMem()
{
    if (!m_hOwner || m_rcLocal.right <= 0 || m_rcLocal.bottom <= 0) return;
    HDC ownerDc = ::GetDC(m_hOwner);
    if (!ownerDc) return;
    if (!m_bmpMem) m_bmpMem = ::CreateCompatibleBitmap(ownerDc, m_rcLocal.right, m_rcLocal.bottom);
    HDC mem = ::CreateCompatibleDC(ownerDc);
    const HGDIOBJ old = ::SelectObject(mem, m_bmpMem);
    PaintInto(mem);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(m_hOwner, ownerDc);
}

void CVekoScrollBarBase::PaintInto(HDC dc)
{
    const POINT cursor = HoveringCursor();
    const bool inFirst = ::PtInRect(&m_rcArrow1, cursor);
    const bool inSecond = ::PtInRect(&m_rcArrow2, cursor);
    const bool inThumb = ::PtInRect(&m_rcThumb, cursor);
    const int direction = m_vertical ? 1 : 0;
    const Pieces normal = PiecesFor(m_vertical, false);
    const Pieces hover = PiecesFor(m_vertical, true);

    const HBITMAP first = !m_bDragging && inFirst ? hover.first : normal.first;
    const HBITMAP second = !m_bDragging && !inFirst && inSecond ? hover.second : normal.second;
    DrawThreePartBitmap(dc, &m_rcLocal, first, normal.background, second, direction);

    const Pieces& thumb = inThumb ? hover : normal;
    DrawThreePartBitmap(dc, &m_rcThumb, thumb.thumbHead, thumb.thumbMiddle, thumb.thumbTail, direction);
    SIZE grip {};
    if (!GetBitmapSize(thumb.grip, &grip)) return;
    RECT place = m_rcThumb;
    if (m_vertical) {
        place.top = m_rcThumb.top + (m_nThumbLen - grip.cy) / 2;
        place.bottom = place.top + grip.cy;
    } else {
        place.left = m_rcThumb.left + (m_nThumbLen - grip.cx) / 2;
        place.right = place.left + grip.cx;
    }
    const POINT origin {};
    BlitBitmapPart(dc, &place, thumb.grip, &origin);
}

void CVekoScrollBarBase::Draw(CDC* dc, RECT*)
{
    Draw(dc ? dc->m_hDC : HDC());
}

void CVekoScrollBarBase::Draw(HDC dc)
{
    if (!m_bmpMem) {
        CalcLayout();
        DrawMem();
    }
    const POINT origin {};
    BlitBitmapPart(dc, &m_rcBar, m_bmpMem, &origin);
}

void CVekoScrollBarBase::Refresh()
{
    CalcLayout();
    DrawMem();
    Invalidate();
}

// ---- Owner window helpers ----

void CVekoScrollBarBase::ScreenToClient(POINT* p) const
{
    if (!p) return;
    ::ScreenToClient(m_hOwner, p);
    p->x -= m_rcBar.left;
    p->y -= m_rcBar.top;
}

void CVekoScrollBarBase::ClientToScreen(RECT* r) const
{
    if (!r) return;
    ::OffsetRect(r, m_rcBar.left, m_rcBar.top);
    POINT corners[2] = { { r->left, r->top }, { r->right, r->bottom } };
    ::ClientToScreen(m_hOwner, &corners[0]);
    ::ClientToScreen(m_hOwner, &corners[1]);
    *r = RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
}

POINT CVekoScrollBarBase::CursorInBar() const
{
    POINT p {};
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    return p;
}

POINT CVekoScrollBarBase::HoveringCursor() const
{
    // The composed bar is kept until the next change: a pointer that is over the spot while the
    // owner is hidden, covered or not yet in its place would leave a hover look behind.
    POINT screen {};
    ::GetCursorPos(&screen);
    if (!m_hOwner || ::WindowFromPoint(screen) != m_hOwner) return POINT { -1, -1 };
    return CursorInBar();
}

void CVekoScrollBarBase::Invalidate() const
{
    if (m_hOwner) ::InvalidateRect(m_hOwner, &m_rcBar, TRUE);
}

void CVekoScrollBarBase::SetTimer(UINT id, UINT ms) const { ::SetTimer(m_hOwner, id, ms, nullptr); }

void CVekoScrollBarBase::KillTimer(UINT id) const { ::KillTimer(m_hOwner, id); }

void CVekoScrollBarBase::NotifyParent(int pos, WORD code) const
{
    const auto high = static_cast<WORD>(pos);
    ::SendMessageW(m_hOwner, m_vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, high), 0);
}

// ---- Mouse ----

void CVekoScrollBarBase::ChangePos(int pos, WORD code)
{
    m_nPos = pos;
    CalcLayout();
    NotifyParent(m_nPos, code);
    DrawMem();
    Invalidate();
}

void CVekoScrollBarBase::LeftDown(POINT p)
{
    ::SetCapture(m_hOwner);
    m_pressed = true;
    const int last = m_nMax - m_nPage + 1;
    auto repeat = [this](UINT_PTR id) {
        m_timers |= 1u << (id - TimerLineBack);
        SetTimer(static_cast<UINT>(id), RepeatMs);
    };
    switch (HitPart(p)) {
    case FirstArrow:
        if (m_nPos > m_nMin) {
            ChangePos(m_nPos - 1, SB_LINEUP);
            if (m_nPos > m_nMin) repeat(TimerLineBack);
        }
        break;
    case SecondArrow:
        if (m_nPos < last) {
            ChangePos(m_nPos + 1, SB_LINEDOWN);
            if (m_nPos < last) repeat(TimerLineForward);
        }
        break;
    case Thumb: {
        m_bDragging = true;
        m_ptLast = p;
        m_nDragOffset = Along(p) - PosToCoord(m_nPos);
        RECT track = m_vertical ? RECT { 0, m_rcArrow1.bottom, m_rcLocal.right, m_rcArrow2.top }
                                : RECT { m_rcArrow1.right, 0, m_rcArrow2.left, m_rcLocal.bottom };
        ClientToScreen(&track);
        ::ClipCursor(&track);
        DrawMem();
        Invalidate();
        break;
    }
    case TrackBefore:
        ChangePos(std::max(m_nMin, m_nPos - m_nPage), SB_PAGEUP);
        if (m_nPos != m_nMin) repeat(TimerPageBack);
        break;
    case TrackAfter:
        ChangePos(std::min(m_nPos + m_nPage, last), SB_PAGEDOWN);
        if (m_nPos != last) repeat(TimerPageForward);
        break;
    default: break;
    }
}

// Lifts the confinement, the timers and the capture of a press; also when the owner loses the
// capture or goes away mid-press, so the pointer never stays confined.
void CVekoScrollBarBase::EndPress()
{
    if (m_bDragging) ::ClipCursor(nullptr);
    m_bDragging = false;
    for (UINT n = 0; n < 4; ++n)
        if (m_timers & (1u << n)) KillTimer(static_cast<UINT>(TimerLineBack + n));
    m_timers = 0;
    if (!m_pressed) return;
    m_pressed = false;
    if (::GetCapture() == m_hOwner) ::ReleaseCapture();
}

void CVekoScrollBarBase::LeftUp()
{
    const bool wasDragging = m_bDragging;
    EndPress();
    if (wasDragging) {
        DrawMem();
        Invalidate();
    }
}

void CVekoScrollBarBase::MouseMove(POINT p)
{
    if (m_bDragging) {
        if (Along(p) == Along(m_ptLast)) return;
        const int pos = CoordToPos(Along(p) - m_nDragOffset);
        if (pos == m_nPos) return;
        m_ptLast = p;
        m_nPos = pos;
        CalcLayout();
        DrawMem();
        Invalidate();
        NotifyParent(m_nPos, SB_THUMBPOSITION);
        return;
    }
    int part = HitPart(p);
    if (part > Thumb) part = None;
    if (part == m_nHoverPart) return;
    m_nHoverPart = part;
    DrawMem();
    Invalidate();
}

bool CVekoScrollBarBase::StepFor(UINT_PTR timer)
{
    const int part = HitPart(CursorInBar());
    const int last = m_nMax - m_nPage + 1;
    switch (timer) {
    case TimerLineBack:
        if (m_nPos <= m_nMin) return false;
        if (part == FirstArrow) ChangePos(m_nPos - 1, SB_LINEUP);
        return m_nPos > m_nMin;
    case TimerLineForward:
        if (m_nPos >= last) return false;
        if (part == SecondArrow) ChangePos(m_nPos + 1, SB_LINEDOWN);
        return m_nPos < last;
    case TimerPageBack:
        if (m_nPos <= m_nMin) return false;
        if (part == TrackBefore) ChangePos(std::max(m_nMin, m_nPos - m_nPage), SB_PAGEUP);
        return m_nPos > m_nMin;
    case TimerPageForward:
        if (m_nPos >= last) return false;
        if (part == TrackAfter) ChangePos(std::min(m_nPos + m_nPage, last), SB_PAGEDOWN);
        return m_nPos < last;
    default: return false;
    }
}

void CVekoScrollBarBase::Timer(UINT_PTR id)
{
    const UINT bit = 1u << (id - TimerLineBack);
    if (!(m_timers & bit)) return;  // the other bar's, on the same owner
    if (StepFor(id)) return;
    KillTimer(static_cast<UINT>(id));
    m_timers &= ~bit;
}

void CVekoScrollBarBase::Wheel(short delta)
{
    int pos = m_nPos;
    if (delta <= 0)
        pos = std::min(m_nPos + WheelStep, std::max(0, m_nMax - m_nPage + 1));
    else
        pos = std::max(m_nPos - WheelStep, 0);
    if (pos == m_nPos) return;
    m_nPos = pos;
    Refresh();
    NotifyParent(m_nPos, SB_THUMBPOSITION);
}

LRESULT CVekoScrollBarBase::OwnerMessage(WNDPROC previous, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto pass = [&] { return ::CallWindowProcW(previous, hwnd, message, wParam, lParam); };
    POINT p { GET_X_LPARAM(lParam) - m_rcBar.left, GET_Y_LPARAM(lParam) - m_rcBar.top };
    switch (message) {
    case WM_MOUSEMOVE:
        if (!::PtInRect(&m_rcLocal, p)) return pass();
        MouseMove(p);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!::PtInRect(&m_rcLocal, p)) return pass();
        LeftDown(p);
        return 0;
    case WM_LBUTTONUP: {
        const bool inside = ::PtInRect(&m_rcLocal, p);
        if (m_pressed) LeftUp();
        return inside ? 0 : pass();
    }
    case WM_TIMER:
        if (wParam >= TimerLineBack && wParam <= TimerPageForward) Timer(wParam);
        return pass();
    case WM_MOUSELEAVE:
        m_nHoverPart = None;
        DrawMem();
        Invalidate();
        return pass();
    case WM_MOUSEWHEEL:
        if (!m_vertical) return pass();
        Wheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_CAPTURECHANGED:
        if (m_pressed && HWND(static_cast<std::uint32_t>(lParam)) != hwnd) EndPress();
        return pass();
    case WM_DESTROY:
        EndPress();
        return pass();
    default: return pass();
    }
}

// ---- The two directions ----

CHVekoScrollBar::CHVekoScrollBar() : CVekoScrollBarBase(false) {}

CHVekoScrollBar::~CHVekoScrollBar() { Detach(g_HSBObjs); }

BOOL CHVekoScrollBar::Create(const RECT& r, CWnd* owner)
{
    return Attach(r, owner, g_HSBObjs, &HVekoScrollBarWindowProc);
}

CVVekoScrollBar::CVVekoScrollBar() : CVekoScrollBarBase(true) {}

CVVekoScrollBar::~CVVekoScrollBar() { Detach(g_VSBObjs); }

BOOL CVVekoScrollBar::Create(const RECT& r, CWnd* owner)
{
    return Attach(r, owner, g_VSBObjs, &VVekoScrollBarWindowProc);
}
