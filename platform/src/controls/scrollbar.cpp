// Scroll bars: the SCROLLBAR control and the scroll bars of a window (WS_HSCROLL/WS_VSCROLL),
// which share one range, page and position model.
#include <algorithm>
#include <map>
#include <mutex>

#include "controls_internal.h"
#include "scroll_repeat.h"

namespace platform::controls {
namespace {

constexpr UINT kRepeatDelayMs = kScrollRepeatDelayMs;
constexpr UINT kRepeatRateMs = kScrollRepeatRateMs;
constexpr UINT_PTR kRepeatTimer = 1;

struct Range {
    int min { 0 };
    int max { 100 };
    UINT page { 0 };
    int pos { 0 };
    int trackPos { 0 };
    // Kept by SIF_DISABLENOSCROLL while it has nothing to scroll: grey arrows and no thumb.
    bool disabled { false };
    // The arrow held down, drawn sunk while the pointer stays on it.
    enum class Held { None, First, Second } held { Held::None };
    bool heldOver { false };
    // While the thumb is dragged it is drawn at trackPos.
    bool thumbTracking { false };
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

// The positions a range spans; in 64 bits, as the full int range spans 2^32.
long long Span(const Range& r) { return static_cast<long long>(r.max) - r.min + 1; }

// How far the position can move: the span less a page, at least a position's width.
long long Travel(const Range& r) { return Span(r) - std::max<long long>(r.page, 1); }

void Normalise(Range& r)
{
    if (r.max < r.min) r.max = r.min;
    r.page = static_cast<UINT>(std::min<long long>(r.page, Span(r)));
    const long long top = r.max - std::max<long long>(static_cast<long long>(r.page) - 1, 0);
    r.pos = static_cast<int>(std::clamp<long long>(r.pos, r.min, std::max<long long>(r.min, top)));
}

// Whether the range leaves anything to scroll: not when the page covers all of it, nor when
// it is a single position.
bool Scrolls(const Range& r) { return r.max > r.min && static_cast<long long>(r.page) < Span(r); }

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

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBar {
    Range range;
    bool dragging { false };
    int dragOffset { 0 };
    int dragStart { 0 };
    // The side of the track held down, and where the pointer is meanwhile.
    Part pagePart { Part::None };
    POINT at {};
};

StateTable<ScrollBar> g_scrollBars;

bool Vertical(HWND hwnd) { return (StyleOf(hwnd) & SBS_VERT) != 0; }

struct ScrollLayout {
    RECT lineUp, pageUp, thumb, pageDown, lineDown;
};

Part PartAt(const ScrollLayout& l, POINT pt)
{
    if (PtInRect(&l.thumb, pt)) return Part::Thumb;
    if (PtInRect(&l.lineUp, pt)) return Part::LineUp;
    if (PtInRect(&l.lineDown, pt)) return Part::LineDown;
    if (PtInRect(&l.pageUp, pt)) return Part::PageUp;
    if (PtInRect(&l.pageDown, pt)) return Part::PageDown;
    return Part::None;
}

WORD CodeOf(Part part)
{
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

Range::Held HeldOf(Part arrow) { return arrow == Part::LineUp ? Range::Held::First : Range::Held::Second; }

ScrollLayout LayoutIn(const RECT& area, bool vert, const Range& r)
{
    const RECT c { 0, 0, area.right - area.left, area.bottom - area.top };
    const int length = vert ? c.bottom - c.top : c.right - c.left;
    const int arrow = std::min(vert ? c.right - c.left : c.bottom - c.top, length / 2);
    const int track = std::max(0, length - 2 * arrow);
    // A dragged thumb stands where it is dragged to.
    const long long pos = std::clamp<long long>(r.thumbTracking ? r.trackPos : r.pos, r.min, r.max);
    long long thumbLength = r.page ? track * static_cast<long long>(r.page) / std::max(1LL, Span(r)) : arrow;
    thumbLength = std::clamp<long long>(thumbLength, std::min(8, track), track);
    const long long travel = Travel(r);
    const int thumbStart =
        arrow + static_cast<int>(travel > 0 ? std::min(travel, pos - r.min) * (track - thumbLength) / travel : 0);
    const int thumbEnd = thumbStart + static_cast<int>(thumbLength);
    auto band = [&](int from, int to) {
        return vert ? RECT { c.left, from, c.right, to } : RECT { from, c.top, to, c.bottom };
    };
    ScrollLayout l { band(0, arrow), band(arrow, thumbStart), band(thumbStart, thumbEnd), band(thumbEnd, length - arrow),
               band(length - arrow, length) };
    for (RECT* part : { &l.lineUp, &l.pageUp, &l.thumb, &l.pageDown, &l.lineDown }) OffsetRect(part, area.left, area.top);
    return l;
}

ScrollLayout LayoutOf(HWND hwnd, const Range& r)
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

// The position a thumb whose leading edge stands at `lead` (along the bar) shows.
int PosAt(const ScrollLayout& l, bool vert, const Range& r, int lead)
{
    const int trackStart = vert ? l.lineUp.bottom : l.lineUp.right;
    const int trackEnd = vert ? l.lineDown.top : l.lineDown.left;
    const int thumbLength = vert ? l.thumb.bottom - l.thumb.top : l.thumb.right - l.thumb.left;
    const int room = std::max(1, trackEnd - trackStart - thumbLength);
    const long long at = std::clamp(lead - trackStart, 0, room);
    return static_cast<int>(r.min + at * std::max(Travel(r), 0LL) / room);
}

// Whether the pointer has gone so far from the bar that a dragged thumb goes back.
bool BeyondThumbReach(const RECT& bar, bool vert, POINT pt)
{
    const int thickness = vert ? bar.right - bar.left : bar.bottom - bar.top;
    const int across = kThumbReachAcross * thickness, along = kThumbReachAlong * thickness;
    RECT reach = bar;
    InflateRect(&reach, vert ? across : along, vert ? along : across);
    return PtInRect(&reach, pt) == FALSE;
}

int PosFromPoint(HWND hwnd, const ScrollBar& s, POINT pt)
{
    const bool vert = Vertical(hwnd);
    return PosAt(LayoutOf(hwnd, s.range), vert, s.range, (vert ? pt.y : pt.x) - s.dragOffset);
}

// An arrow button in the classic look: raised, or flat and with its glyph a pixel down and
// to the right while pressed; a disabled one shows its glyph embossed grey.
void PaintArrow(HDC dc, const RECT& r, ArrowDirection direction, bool pressed, bool enabled)
{
    RECT face = r;
    FillRect(dc, &face, SysBrush(COLOR_BTNFACE));
    DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_ADJUST | (pressed ? BF_FLAT : 0));
    if (pressed) OffsetRect(&face, 1, 1);
    DrawArrowGlyph(dc, face, direction, enabled);
}

// The arrows and the thumb over a track already filled; a disabled control draws like a bar
// kept with nothing to scroll.
void PaintParts(HDC dc, ScrollLayout l, bool vert, const Range& r, bool controlEnabled)
{
    const bool enabled = controlEnabled && !r.disabled;
    const auto held = [&](Range::Held which) { return r.held == which && r.heldOver; };
    PaintArrow(dc, l.lineUp, vert ? ArrowDirection::Up : ArrowDirection::Left, held(Range::Held::First), enabled);
    PaintArrow(dc, l.lineDown, vert ? ArrowDirection::Down : ArrowDirection::Right, held(Range::Held::Second), enabled);
    if (!enabled) return;
    FillRect(dc, &l.thumb, SysBrush(COLOR_BTNFACE));
    DrawEdge(dc, &l.thumb, EDGE_RAISED, BF_RECT);
}

void Paint(HWND hwnd, ScrollBar& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, brush);
    PaintParts(dc, LayoutOf(hwnd, s.range), Vertical(hwnd), s.range, IsWindowEnabled(hwnd) != FALSE);
    EndPaint(hwnd, &ps);
}

// The held arrow is drawn before its first command goes out, as a press shows at once.
void RedrawNow(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

// Ends the hold of an arrow: it pops up, and the owner hears that the scroll is over.
void Release(HWND hwnd, ScrollBar& s)
{
    if (s.range.held == Range::Held::None) return;
    s.range.held = Range::Held::None;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, SB_ENDSCROLL);
}

// Ends the hold of a side of the track.
void ReleasePage(HWND hwnd, ScrollBar& s)
{
    if (s.pagePart == Part::None) return;
    s.pagePart = Part::None;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    Notify(hwnd, SB_ENDSCROLL);
}

Part HeldPart(const Range& r) { return r.held == Range::Held::First ? Part::LineUp : Part::LineDown; }

const RECT& ArrowRect(const ScrollLayout& l, Part arrow) { return arrow == Part::LineUp ? l.lineUp : l.lineDown; }

LRESULT ScrollbarHandle(HWND hwnd, ScrollBar& s, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: Paint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
        const ScrollLayout l = LayoutOf(hwnd, s.range);
        const Part part = PartAt(l, pt);
        if (s.range.disabled || part == Part::None) return 0;
        if (part == Part::Thumb) {
            s.dragging = true;
            s.dragOffset = Vertical(hwnd) ? pt.y - l.thumb.top : pt.x - l.thumb.left;
            s.dragStart = s.range.trackPos = s.range.pos;
            s.range.thumbTracking = true;
            SetCapture(hwnd);
            return 0;
        }
        if (part == Part::LineUp || part == Part::LineDown) {
            // Held until the button comes up, which ends the scroll.
            s.range.held = HeldOf(part);
            s.range.heldOver = true;
            SetCapture(hwnd);
            SetTimer(hwnd, kRepeatTimer, kRepeatDelayMs, nullptr);
            RedrawNow(hwnd);
            Notify(hwnd, CodeOf(part));
            return 0;
        }
        // A side of the track repeats its page while held, as an arrow does.
        s.pagePart = part;
        s.at = pt;
        SetCapture(hwnd);
        SetTimer(hwnd, kRepeatTimer, kRepeatDelayMs, nullptr);
        Notify(hwnd, CodeOf(part));
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.dragging) {
            const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
            RECT c;
            GetClientRect(hwnd, &c);
            const int pos = BeyondThumbReach(c, Vertical(hwnd), pt) ? s.dragStart : PosFromPoint(hwnd, s, pt);
            if (pos == s.range.trackPos) return 0;
            s.range.trackPos = pos;
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(hwnd, SB_THUMBTRACK, pos);
        } else if (s.pagePart != Part::None) {
            s.at = POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
        } else if (s.range.held != Range::Held::None) {
            // The held arrow pops up while the pointer is off it, and sinks again on return.
            const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
            const bool over = PtInRect(&ArrowRect(LayoutOf(hwnd, s.range), HeldPart(s.range)), pt) != FALSE;
            if (over != s.range.heldOver) {
                s.range.heldOver = over;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.dragging) {
            s.dragging = false;
            s.range.thumbTracking = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            if (GetCapture() == hwnd) ReleaseCapture();
            Notify(hwnd, SB_THUMBPOSITION, s.range.trackPos);
            Notify(hwnd, SB_ENDSCROLL);
        }
        ReleasePage(hwnd, s);
        Release(hwnd, s);
        return 0;
    case WM_CAPTURECHANGED:
        if (s.dragging) InvalidateRect(hwnd, nullptr, TRUE);
        s.dragging = false;
        s.range.thumbTracking = false;
        ReleasePage(hwnd, s);
        Release(hwnd, s);
        return 0;
    case WM_TIMER:
        if (wp != kRepeatTimer) return 0;
        if (s.pagePart != Part::None) {
            SetTimer(hwnd, kRepeatTimer, kRepeatRateMs, nullptr);
            // The side shrinks as the owner moves the thumb towards the pointer.
            if (PartAt(LayoutOf(hwnd, s.range), s.at) == s.pagePart) Notify(hwnd, CodeOf(s.pagePart));
            return 0;
        }
        if (s.range.held == Range::Held::None) {
            KillTimer(hwnd, kRepeatTimer);
            return 0;
        }
        SetTimer(hwnd, kRepeatTimer, kRepeatRateMs, nullptr);
        if (s.range.heldOver) Notify(hwnd, CodeOf(HeldPart(s.range)));
        return 0;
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
        // A control never hides: SIF_DISABLENOSCROLL greys it while it has nothing to scroll,
        // and a range that scrolls again brings it back.
        if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
            const bool disabled = !Scrolls(s.range) && ((info->fMask & SIF_DISABLENOSCROLL) || s.range.disabled);
            if (disabled != s.range.disabled) InvalidateRect(hwnd, nullptr, TRUE);
            s.range.disabled = disabled;
        }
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
    return ScrollbarHandle(hwnd, *s, msg, wp, lp);
}

void PaintWindowScrollBars(HWND hwnd)
{
    const DWORD style = StyleOf(hwnd);
    if (!(style & (WS_VSCROLL | WS_HSCROLL)) || !IsWindowVisible(hwnd)) return;
    HDC dc = GetWindowDC(hwnd);
    for (int bar : { SB_VERT, SB_HORZ }) {
        if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) continue;
        const Range range = WindowBar(hwnd, bar);
        const ScrollLayout l = LayoutIn(BarArea(hwnd, bar), bar == SB_VERT, range);
        // The track anew, so that a thumb drawn elsewhere a moment ago leaves no trace.
        for (const RECT* track : { &l.pageUp, &l.thumb, &l.pageDown }) FillRect(dc, track, SysBrush(COLOR_SCROLLBAR));
        PaintParts(dc, l, bar == SB_VERT, range, true);
    }
    ReleaseDC(hwnd, dc);
}

namespace {

POINT WindowPoint(HWND hwnd, POINT screen)
{
    RECT wr;
    GetWindowRect(hwnd, &wr);
    return POINT { screen.x - wr.left, screen.y - wr.top };
}

void Hold(HWND hwnd, int bar, Range::Held held, bool over)
{
    WithWindowBar(hwnd, bar, [&](Range& r) {
        r.held = held;
        r.heldOver = over;
    });
    PaintWindowScrollBars(hwnd);
}

void ShowTrackedThumb(HWND hwnd, int bar, bool tracking, int trackPos)
{
    WithWindowBar(hwnd, bar, [&](Range& r) {
        r.thumbTracking = tracking;
        r.trackPos = trackPos;
    });
    PaintWindowScrollBars(hwnd);
}

// Whether the window still shows the bar with something to scroll: a drag ends when the owner
// removes the bar, switches it off or goes.
bool BarLives(HWND hwnd, int bar)
{
    if (!IsWindow(hwnd) || !(StyleOf(hwnd) & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return false;
    return !WindowBar(hwnd, bar).disabled;
}

// A press on a window bar, held until the button comes up. The loop is the window's own, as
// on Windows: its procedure gets neither the moves nor the release meanwhile. An arrow and the
// track repeat their step after a pause while the pointer stays on that part (the track's part
// shrinks as the thumb comes towards the pointer, and the repeat stops once it is there); the
// thumb follows the pointer with SB_THUMBTRACK and goes back while the pointer is far off.
class WindowBarPress {
public:
    WindowBarPress(HWND hwnd, int bar, Part part, POINT at)
        : m_hwnd(hwnd), m_bar(bar), m_vert(bar == SB_VERT), m_part(part), m_msg(m_vert ? WM_VSCROLL : WM_HSCROLL),
          m_at(at)
    {
        const Range range = WindowBar(hwnd, bar);
        const ScrollLayout l = LayoutIn(BarArea(hwnd, bar), m_vert, range);
        m_offset = Along(at) - (m_vert ? l.thumb.top : l.thumb.left);
        m_startPos = m_trackPos = range.pos;
    }

    void Run()
    {
        SetCapture(m_hwnd);
        Begin();
        MSG m;
        bool released = false;
        while (GetCapture() == m_hwnd && BarLives(m_hwnd, m_bar)) {
            if (!GetMessageW(&m, HWND(), 0, 0)) {
                PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            if (m.message == WM_TIMER && !m.hwnd && m_repeat && m.wParam == m_repeat) {
                Repeat();
                continue;
            }
            const bool up = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
            if (up || m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
                Moved(WindowPoint(m_hwnd, m.pt));
                if (up) {
                    released = true;
                    break;
                }
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        End(released);
    }

private:
    int Along(POINT pt) const { return m_vert ? pt.y : pt.x; }
    bool IsArrow() const { return m_part == Part::LineUp || m_part == Part::LineDown; }
    ScrollLayout CurrentLayout() const { return LayoutIn(BarArea(m_hwnd, m_bar), m_vert, WindowBar(m_hwnd, m_bar)); }
    // The pointer is on the pressed part as the bar stands now.
    bool OnPressedPart() const
    {
        const ScrollLayout l = CurrentLayout();
        return IsArrow() ? PtInRect(&ArrowRect(l, m_part), m_at) != FALSE : PartAt(l, m_at) == m_part;
    }
    void Send(WORD code, int pos = 0) { SendMessageW(m_hwnd, m_msg, MAKEWPARAM(code, static_cast<WORD>(pos)), 0); }

    void Begin()
    {
        if (m_part == Part::Thumb) {
            ShowTrackedThumb(m_hwnd, m_bar, true, m_trackPos);
            return;
        }
        if (IsArrow()) Hold(m_hwnd, m_bar, HeldOf(m_part), true);
        // A thread timer, so that none of the window's own timers is taken; the pause runs
        // from the press.
        m_repeat = SetTimer(HWND(), 0, kRepeatDelayMs, nullptr);
        Send(CodeOf(m_part));
    }

    void Repeat()
    {
        SetTimer(HWND(), m_repeat, kRepeatRateMs, nullptr);
        if (OnPressedPart()) Send(CodeOf(m_part));
    }

    void Moved(POINT at)
    {
        m_at = at;
        if (IsArrow()) {
            const bool over = OnPressedPart();
            if (over != m_over) {
                m_over = over;
                Hold(m_hwnd, m_bar, HeldOf(m_part), over);
            }
            return;
        }
        if (m_part != Part::Thumb) return;
        const Range range = WindowBar(m_hwnd, m_bar);
        const RECT area = BarArea(m_hwnd, m_bar);
        const int pos = BeyondThumbReach(area, m_vert, at)
                            ? m_startPos
                            : PosAt(LayoutIn(area, m_vert, range), m_vert, range, Along(at) - m_offset);
        if (pos == m_trackPos) return;
        m_trackPos = pos;
        ShowTrackedThumb(m_hwnd, m_bar, true, pos);
        Send(SB_THUMBTRACK, pos);
    }

    void End(bool released)
    {
        if (m_repeat) KillTimer(HWND(), m_repeat);
        if (GetCapture() == m_hwnd) ReleaseCapture();
        if (!IsWindow(m_hwnd)) return;
        if (m_part == Part::Thumb) {
            WithWindowBar(m_hwnd, m_bar, [](Range& r) { r.thumbTracking = false; });
            // A bar taken away meanwhile has no position to give.
            if (released && BarLives(m_hwnd, m_bar)) Send(SB_THUMBPOSITION, m_trackPos);
        } else if (IsArrow()) {
            Hold(m_hwnd, m_bar, Range::Held::None, false);
        }
        PaintWindowScrollBars(m_hwnd);
        if (IsWindow(m_hwnd)) Send(SB_ENDSCROLL);
    }

    HWND m_hwnd;
    int m_bar;
    bool m_vert;
    Part m_part;
    UINT m_msg;
    POINT m_at;
    int m_offset { 0 };
    int m_startPos { 0 };
    int m_trackPos { 0 };
    bool m_over { true };
    UINT_PTR m_repeat { 0 };
};

}  // namespace

void ClickWindowScrollBar(HWND hwnd, LRESULT hit, LPARAM screenPoint)
{
    const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    const POINT pt = WindowPoint(hwnd, POINT { GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint) });
    const Range range = WindowBar(hwnd, bar);
    if (range.disabled) return;
    const Part part = PartAt(LayoutIn(BarArea(hwnd, bar), bar == SB_VERT, range), pt);
    if (part == Part::None) return;
    WindowBarPress(hwnd, bar, part, pt).Run();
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
