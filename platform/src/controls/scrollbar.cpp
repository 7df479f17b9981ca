// Scroll bars: the SCROLLBAR control and the scroll bars of a window (WS_HSCROLL/WS_VSCROLL),
// which share one range, page and position model.
#include <algorithm>
#include <map>
#include <mutex>

#include "controls_internal.h"

namespace platform::controls {
namespace {

struct Range {
    int min { 0 };
    int max { 100 };
    UINT page { 0 };
    int pos { 0 };
    int trackPos { 0 };
    // A window bar kept by SIF_DISABLENOSCROLL while it has nothing to scroll.
    bool disabled { false };
};

// Window scroll bars: kept beside the window core, keyed by window and bar.
struct WindowBars {
    std::mutex mutex;
    std::map<std::pair<std::uint32_t, int>, Range> bars;
};

WindowBars& Bars()
{
    static WindowBars bars;
    return bars;
}

void Normalise(Range& r)
{
    if (r.max < r.min) r.max = r.min;
    r.page = std::min<UINT>(r.page, static_cast<UINT>(r.max - r.min + 1));
    const int top = r.max - std::max(static_cast<int>(r.page) - 1, 0);
    r.pos = std::clamp(r.pos, r.min, std::max(r.min, top));
}

// Whether the range leaves anything to scroll: not when the page covers all of it, nor when
// it is a single position.
bool Scrolls(const Range& r)
{
    const long long span = static_cast<long long>(r.max) - r.min + 1;
    return r.max > r.min && static_cast<long long>(r.page) < span;
}

void Apply(Range& r, const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        r.min = info.nMin;
        r.max = info.nMax;
    }
    if (info.fMask & SIF_PAGE) r.page = info.nPage;
    if (info.fMask & SIF_POS) r.pos = info.nPos;
    Normalise(r);
}

void Fill(const Range& r, SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        info.nMin = r.min;
        info.nMax = r.max;
    }
    if (info.fMask & SIF_PAGE) info.nPage = r.page;
    if (info.fMask & SIF_POS) info.nPos = r.pos;
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = r.trackPos;
}

struct ScrollBar {
    Range range;
    bool dragging { false };
    int dragOffset { 0 };
};

StateTable<ScrollBar> g_scrollBars;

bool Vertical(HWND hwnd) { return (StyleOf(hwnd) & SBS_VERT) != 0; }

struct Layout {
    RECT lineUp, pageUp, thumb, pageDown, lineDown;
};

Layout LayoutIn(const RECT& area, bool vert, const Range& r)
{
    const RECT c { 0, 0, area.right - area.left, area.bottom - area.top };
    const int length = vert ? c.bottom - c.top : c.right - c.left;
    const int arrow = std::min(vert ? c.right - c.left : c.bottom - c.top, length / 2);
    const int track = std::max(0, length - 2 * arrow);
    const int span = r.max - r.min + 1;
    int thumbLength = r.page ? track * static_cast<int>(r.page) / std::max(1, span) : arrow;
    thumbLength = std::clamp(thumbLength, std::min(8, track), track);
    const int travel = span - std::max(static_cast<int>(r.page), 1);
    const int thumbStart = arrow + (travel > 0 ? (track - thumbLength) * (r.pos - r.min) / travel : 0);
    auto band = [&](int from, int to) {
        return vert ? RECT { c.left, from, c.right, to } : RECT { from, c.top, to, c.bottom };
    };
    Layout l { band(0, arrow), band(arrow, thumbStart), band(thumbStart, thumbStart + thumbLength),
               band(thumbStart + thumbLength, length - arrow), band(length - arrow, length) };
    for (RECT* part : { &l.lineUp, &l.pageUp, &l.thumb, &l.pageDown, &l.lineDown }) OffsetRect(part, area.left, area.top);
    return l;
}

Layout LayoutOf(HWND hwnd, const Range& r)
{
    RECT c;
    GetClientRect(hwnd, &c);
    return LayoutIn(c, Vertical(hwnd), r);
}

void Notify(HWND hwnd, WORD code, int pos = 0)
{
    const UINT msg = Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(GetParent(hwnd), msg, MAKEWPARAM(code, static_cast<WORD>(pos)), ToLParam(hwnd));
}

int PosFromPoint(HWND hwnd, const ScrollBar& s, POINT pt)
{
    const Layout l = LayoutOf(hwnd, s.range);
    const bool vert = Vertical(hwnd);
    const int trackStart = vert ? l.lineUp.bottom : l.lineUp.right;
    const int trackEnd = vert ? l.lineDown.top : l.lineDown.left;
    const int thumbLength = vert ? l.thumb.bottom - l.thumb.top : l.thumb.right - l.thumb.left;
    const int room = std::max(1, trackEnd - trackStart - thumbLength);
    const int at = (vert ? pt.y : pt.x) - s.dragOffset - trackStart;
    const int travel = s.range.max - s.range.min + 1 - std::max(static_cast<int>(s.range.page), 1);
    return s.range.min + std::clamp(at, 0, room) * std::max(travel, 0) / room;
}

void Paint(HWND hwnd, ScrollBar& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, brush);
    Layout l = LayoutOf(hwnd, s.range);
    for (RECT* r : { &l.lineUp, &l.lineDown, &l.thumb }) {
        FillRect(dc, r, SysBrush(COLOR_BTNFACE));
        DrawEdge(dc, r, EDGE_RAISED, BF_RECT);
    }
    EndPaint(hwnd, &ps);
}

LRESULT Handle(HWND hwnd, ScrollBar& s, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: Paint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
        const Layout l = LayoutOf(hwnd, s.range);
        if (PtInRect(&l.thumb, pt)) {
            s.dragging = true;
            s.dragOffset = Vertical(hwnd) ? pt.y - l.thumb.top : pt.x - l.thumb.left;
            s.range.trackPos = s.range.pos;
            SetCapture(hwnd);
            return 0;
        }
        if (PtInRect(&l.lineUp, pt)) Notify(hwnd, SB_LINEUP);
        else if (PtInRect(&l.lineDown, pt)) Notify(hwnd, SB_LINEDOWN);
        else if (PtInRect(&l.pageUp, pt)) Notify(hwnd, SB_PAGEUP);
        else if (PtInRect(&l.pageDown, pt)) Notify(hwnd, SB_PAGEDOWN);
        else return 0;
        Notify(hwnd, SB_ENDSCROLL);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.dragging) {
            s.range.trackPos = PosFromPoint(hwnd, s, POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) });
            Notify(hwnd, SB_THUMBTRACK, s.range.trackPos);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.dragging) {
            s.dragging = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            Notify(hwnd, SB_THUMBPOSITION, s.range.trackPos);
            Notify(hwnd, SB_ENDSCROLL);
        }
        return 0;
    case WM_CAPTURECHANGED: s.dragging = false; return 0;
    case WM_KEYDOWN:
        switch (wp) {
        case VK_UP:
        case VK_LEFT: Notify(hwnd, SB_LINEUP); break;
        case VK_DOWN:
        case VK_RIGHT: Notify(hwnd, SB_LINEDOWN); break;
        case VK_PRIOR: Notify(hwnd, SB_PAGEUP); break;
        case VK_NEXT: Notify(hwnd, SB_PAGEDOWN); break;
        case VK_HOME: Notify(hwnd, SB_TOP); break;
        case VK_END: Notify(hwnd, SB_BOTTOM); break;
        default: return 0;
        }
        Notify(hwnd, SB_ENDSCROLL);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case SBM_SETPOS: {
        const int old = s.range.pos;
        s.range.pos = static_cast<int>(wp);
        Normalise(s.range);
        if (lp) InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case SBM_GETPOS: return s.range.pos;
    case SBM_SETRANGE: {
        const int old = s.range.pos;
        s.range.min = static_cast<int>(wp);
        s.range.max = static_cast<int>(lp);
        Normalise(s.range);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case SBM_GETRANGE:
        if (wp) *reinterpret_cast<int*>(wp) = s.range.min;
        if (lp) *reinterpret_cast<int*>(lp) = s.range.max;
        return 0;
    case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lp);
        if (!info) return s.range.pos;
        Apply(s.range, *info);
        if (wp) InvalidateRect(hwnd, nullptr, TRUE);
        return s.range.pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lp);
        if (!info) return FALSE;
        Fill(s.range, *info);
        return TRUE;
    }
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// Runs `f` on the window bar's range; bars of destroyed windows are dropped on the way.
template <class F>
bool WithWindowBar(HWND hwnd, int bar, F&& f)
{
    if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return false;
    auto& b = Bars();
    std::lock_guard<std::mutex> guard(b.mutex);
    std::erase_if(b.bars, [](const auto& entry) { return !IsWindow(HWND(entry.first.first)); });
    f(b.bars[{ hwnd.value, bar }]);
    return true;
}

Range WindowBar(HWND hwnd, int bar)
{
    Range range;
    WithWindowBar(hwnd, bar, [&](Range& r) { range = r; });
    return range;
}

// The strip the window core leaves for a window scroll bar, in window coordinates.
RECT BarArea(HWND hwnd, int bar)
{
    RECT wr, cr;
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    MapWindowPoints(hwnd, HWND(), reinterpret_cast<POINT*>(&cr), 2);
    OffsetRect(&cr, -wr.left, -wr.top);
    if (bar == SB_VERT) return RECT { cr.right, cr.top, cr.right + GetSystemMetrics(SM_CXVSCROLL), cr.bottom };
    return RECT { cr.left, cr.bottom, cr.right, cr.bottom + GetSystemMetrics(SM_CYHSCROLL) };
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_NCCREATE && msg != WM_NCDESTROY && (StyleOf(hwnd) & (SBS_SIZEBOX | SBS_SIZEGRIP)))
        return SizeGripProc(hwnd, msg, wp, lp);
    if (msg == WM_NCCREATE) {
        g_scrollBars.Create(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        g_scrollBars.Erase(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    ScrollBar* s = g_scrollBars.Find(hwnd);
    if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
    return Handle(hwnd, *s, msg, wp, lp);
}

void PaintWindowScrollBars(HWND hwnd)
{
    const DWORD style = StyleOf(hwnd);
    if (!(style & (WS_VSCROLL | WS_HSCROLL)) || !IsWindowVisible(hwnd)) return;
    HDC dc = GetWindowDC(hwnd);
    for (int bar : { SB_VERT, SB_HORZ }) {
        if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) continue;
        const Range range = WindowBar(hwnd, bar);
        Layout l = LayoutIn(BarArea(hwnd, bar), bar == SB_VERT, range);
        // A disabled bar shows its arrows but no thumb.
        for (RECT* r : { &l.lineUp, &l.lineDown, &l.thumb }) {
            if (r == &l.thumb && range.disabled) continue;
            FillRect(dc, r, SysBrush(COLOR_BTNFACE));
            DrawEdge(dc, r, EDGE_RAISED, BF_RECT);
        }
    }
    ReleaseDC(hwnd, dc);
}

void ClickWindowScrollBar(HWND hwnd, LRESULT hit, LPARAM screenPoint)
{
    const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    const POINT pt { GET_X_LPARAM(screenPoint) - wr.left, GET_Y_LPARAM(screenPoint) - wr.top };
    const Range range = WindowBar(hwnd, bar);
    if (range.disabled) return;
    const Layout l = LayoutIn(BarArea(hwnd, bar), bar == SB_VERT, range);
    WORD code = SB_ENDSCROLL;
    if (PtInRect(&l.lineUp, pt)) code = SB_LINEUP;
    else if (PtInRect(&l.lineDown, pt)) code = SB_LINEDOWN;
    else if (PtInRect(&l.pageUp, pt)) code = SB_PAGEUP;
    else if (PtInRect(&l.pageDown, pt)) code = SB_PAGEDOWN;
    if (code == SB_ENDSCROLL) return;
    const UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(hwnd, msg, code, 0);
    SendMessageW(hwnd, msg, SB_ENDSCROLL, 0);
}

}  // namespace platform::controls

using namespace platform::controls;

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw)
{
    if (!info) return 0;
    if (bar == SB_CTL) return static_cast<int>(SendMessageW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    // A new range or page decides whether the bar is wanted: one with nothing to scroll is
    // removed, or kept disabled with SIF_DISABLENOSCROLL; its values stay readable either way.
    const bool decides = (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) != 0;
    const bool keep = (info->fMask & SIF_DISABLENOSCROLL) != 0;
    int pos = 0;
    bool scrolls = true;
    if (!WithWindowBar(hwnd, bar, [&](Range& r) {
            Apply(r, *info);
            pos = r.pos;
            scrolls = Scrolls(r);
            if (decides) r.disabled = keep && !scrolls;
        }))
        return 0;
    // The frame change sends WM_SIZE, which may come back here: no lock is held by now.
    if (decides) ShowScrollBar(hwnd, bar, scrolls || keep);
    if (redraw) RedrawWindow(hwnd, nullptr, HRGN(), RDW_FRAME | RDW_INVALIDATE);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    if (!info) return FALSE;
    if (bar == SB_CTL) return static_cast<BOOL>(SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    return WithWindowBar(hwnd, bar, [&](Range& r) { Fill(r, *info); }) ? TRUE : FALSE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    if (bar == SB_CTL) return static_cast<int>(SendMessageW(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    int old = 0;
    WithWindowBar(hwnd, bar, [&](Range& r) {
        old = r.pos;
        r.pos = pos;
        Normalise(r);
    });
    if (redraw) RedrawWindow(hwnd, nullptr, HRGN(), RDW_FRAME | RDW_INVALIDATE);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    if (bar == SB_CTL) return static_cast<int>(SendMessageW(hwnd, SBM_GETPOS, 0, 0));
    int pos = 0;
    WithWindowBar(hwnd, bar, [&](Range& r) { pos = r.pos; });
    return pos;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    if (!IsWindow(hwnd)) return FALSE;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!GetScrollInfo(hwnd, bar, &info)) return FALSE;
    if (minPos) *minPos = info.nMin;
    if (maxPos) *maxPos = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (!IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    const DWORD style = StyleOf(hwnd);
    const DWORD next = show ? (style | bits) : (style & ~bits);
    if (next == style) return TRUE;
    SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(next));
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}
