// The track bar (msctls_trackbar32): a thumb dragged along a channel, or moved by the arrow,
// page, Home and End keys and by clicks on the channel; every move tells the parent at once.
#include <algorithm>
#include <utility>

#include "common_controls_internal.h"
#include "platform/commctrl_trackbar.h"

namespace platform::controls {
namespace {

// Odd, so the thumb is symmetric about its centre pixel: with the centre at 8, the first place it
// can stand, the thumb covers 3 up to but not including 14.
constexpr int kThumbWidth = 11;
// The channel's ends lie this far inside the client edges, so the thumb stays whole at both.
constexpr int kChannelInset = 8;
constexpr int kChannelThickness = 4;

// The state of one bar. The range ends are stored as the parent sends them, so low may exceed
// high; pos is kept between them by MoveTo.
struct Track {
    int low { 0 };
    int high { 100 };
    int pos { 0 };
    int line { 1 };
    int page { 20 };
    HWND leftBuddy;
    HWND rightBuddy;
    bool dragging { false };
    int grabOffset { 0 };  // pointer minus thumb centre when the drag began
};

SharedStateTable<Track> g_tracks;

bool Vertical(HWND hwnd) { return (StyleOf(hwnd) & TBS_VERT) != 0; }

// std::clamp needs its lower bound first, so the ends are sorted here: with low 10 and high 3, a
// request for 20 still gives 10.
int Clamp(const Track& t, int pos) { return std::clamp(pos, std::min(t.low, t.high), std::max(t.low, t.high)); }

// The client length along the bar and across it.
void Lengths(HWND hwnd, int& along, int& across)
{
    RECT c;
    GetClientRect(hwnd, &c);
    along = Vertical(hwnd) ? c.bottom - c.top : c.right - c.left;
    across = Vertical(hwnd) ? c.right - c.left : c.bottom - c.top;
}

// The distance the thumb's centre can travel, zero once the client is 16 pixels long or shorter.
int TravelLength(HWND hwnd)
{
    int along = 0, across = 0;
    Lengths(hwnd, along, across);
    return std::max(0, along - 2 * kChannelInset);
}

// Maps the position to a pixel: a client 116 long leaves 100 of travel, so position 25 of 0 to 50
// lies at 8 + 100 * 25 / 50 = 58. The product is taken in 64 bits because a wide range would
// overflow an int. An empty or reversed range puts the thumb at the start.
int CentreOf(HWND hwnd, const Track& t)
{
    const int span = t.high - t.low;
    const int travel = TravelLength(hwnd);
    if (span <= 0) return kChannelInset;
    return kChannelInset + static_cast<int>(static_cast<long long>(travel) * (t.pos - t.low) / span);
}

// The inverse of CentreOf, rounded to the nearest position by adding half the travel before
// dividing. With 100 of travel over 0 to 10, pixel 62 gives (54 * 10 + 50) / 100 = 5 and pixel 63
// gives 6. A pointer beyond the channel counts as its nearer end.
int PosAt(HWND hwnd, const Track& t, int along)
{
    const int travel = TravelLength(hwnd);
    if (travel <= 0 || t.high <= t.low) return t.low;
    const long long span = t.high - t.low;
    const long long offset = std::clamp(along - kChannelInset, 0, travel);
    return Clamp(t, t.low + static_cast<int>((offset * span + travel / 2) / travel));
}

RECT ThumbRect(HWND hwnd, const Track& t)
{
    int along = 0, across = 0;
    Lengths(hwnd, along, across);
    const int centre = CentreOf(hwnd, t);
    const int start = centre - kThumbWidth / 2;
    // Across the bar the inset shrinks on a narrow client: 8 pixels across give an inset of 2,
    // which leaves a thumb of 4.
    const int inset = std::min(3, across / 4);
    if (Vertical(hwnd)) return RECT { inset, start, across - inset, start + kThumbWidth };
    return RECT { start, inset, start + kThumbWidth, across - inset };
}

// Starts and ends at the same inset CentreOf uses, so the thumb's centre meets the channel's ends
// exactly at low and high.
RECT ChannelRect(HWND hwnd)
{
    int along = 0, across = 0;
    Lengths(hwnd, along, across);
    const int top = (across - kChannelThickness) / 2;
    if (Vertical(hwnd)) return RECT { top, kChannelInset, top + kChannelThickness, along - kChannelInset };
    return RECT { kChannelInset, top, along - kChannelInset, top + kChannelThickness };
}

// Keeps each buddy beside the bar, centred across it, as Windows places them.
void PlaceBuddies(HWND hwnd, const Track& t)
{
    const HWND parent = GetParent(hwnd);
    RECT bar;
    GetWindowRect(hwnd, &bar);
    // The rectangle is mapped as two points from the screen to the parent's client area, the
    // coordinates in which SetWindowPos places a child.
    MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&bar), 2);
    const bool vertical = Vertical(hwnd);
    for (const HWND buddy : { t.leftBuddy, t.rightBuddy }) {
        // The bar keeps bare handles, so a buddy may have been destroyed since it was set.
        if (!buddy || !IsWindow(buddy)) continue;
        RECT r;
        GetWindowRect(buddy, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        const bool before = buddy == t.leftBuddy;
        int x = 0, y = 0;
        if (vertical) {
            x = bar.left + ((bar.right - bar.left) - w) / 2;
            y = before ? bar.top - h : bar.bottom;
        } else {
            x = before ? bar.left - w : bar.right;
            y = bar.top + ((bar.bottom - bar.top) - h) / 2;
        }
        SetWindowPos(buddy, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The high word carries the position for the two thumb codes and 0 for the rest. It has 16 bits,
// so 70000 arrives as 4464; TBM_GETPOS gives the full value. The send is synchronous, and the
// parent may destroy the bar before it returns.
void Notify(HWND hwnd, const Track& t, WORD code)
{
    const HWND parent = GetParent(hwnd);
    if (!parent) return;
    const WORD pos = code == TB_THUMBPOSITION || code == TB_THUMBTRACK ? static_cast<WORD>(t.pos) : 0;
    SendMessageW(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), ToLParam(hwnd));
}

// The one place that writes t.pos. It repaints on a change but tells the parent nothing, so
// programmatic moves stay silent and user actions call Notify themselves.
void MoveTo(HWND hwnd, Track& t, int pos)
{
    pos = Clamp(t, pos);
    if (pos == t.pos) return;
    t.pos = pos;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A key or click step: the move, its code, then the end of tracking.
void Step(HWND hwnd, Track& t, int pos, WORD code)
{
    MoveTo(hwnd, t, pos);
    // Sent even when the clamp left the thumb where it was, as with the left arrow at the low end;
    // a drag, in contrast, reports only real changes.
    Notify(hwnd, t, code);
    if (IsWindow(hwnd)) Notify(hwnd, t, TB_ENDTRACK);
}

void Paint(HWND hwnd, const Track& t)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    // The whole client is filled here because WM_ERASEBKGND answers that the background is already
    // erased.
    FillRect(dc, &c, ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
    RECT channel = ChannelRect(hwnd);
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
    if (!(StyleOf(hwnd) & TBS_NOTHUMB)) {
        RECT thumb = ThumbRect(hwnd, t);
        FillRect(dc, &thumb, SysBrush(COLOR_BTNFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
    if (GetFocus() == hwnd) {
        RECT focus = c;
        DrawFocusRect(dc, &focus);
    }
    EndPaint(hwnd, &ps);
}

// Left and up lower the position, right and down raise it, whichever way the bar lies. Steps may
// overshoot the range, since MoveTo clamps them.
LRESULT KeyDown(HWND hwnd, Track& t, WPARAM key)
{
    switch (key) {
    case VK_LEFT:
    case VK_UP: Step(hwnd, t, t.pos - t.line, TB_LINEUP); break;
    case VK_RIGHT:
    case VK_DOWN: Step(hwnd, t, t.pos + t.line, TB_LINEDOWN); break;
    case VK_PRIOR: Step(hwnd, t, t.pos - t.page, TB_PAGEUP); break;
    case VK_NEXT: Step(hwnd, t, t.pos + t.page, TB_PAGEDOWN); break;
    case VK_HOME: Step(hwnd, t, t.low, TB_TOP); break;
    case VK_END: Step(hwnd, t, t.high, TB_BOTTOM); break;
    default: break;
    }
    return 0;
}

int Along(HWND hwnd, LPARAM lp) { return Vertical(hwnd) ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp); }

LRESULT ButtonDown(HWND hwnd, Track& t, LPARAM lp)
{
    if (GetFocus() != hwnd) SetFocus(hwnd);
    const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
    const RECT thumb = ThumbRect(hwnd, t);
    if (PtInRect(&thumb, pt)) {
        t.dragging = true;
        // Remembering where the thumb was gripped stops it jumping under the pointer: pressed at
        // 63 with the centre at 60, later moves are read 3 pixels back.
        t.grabOffset = Along(hwnd, lp) - CentreOf(hwnd, t);
        // With the capture, moves and the button's release reach the bar even when the pointer has
        // left it.
        SetCapture(hwnd);
        return 0;
    }
    // A click beside the thumb pages towards the click.
    if (Along(hwnd, lp) < CentreOf(hwnd, t)) Step(hwnd, t, t.pos - t.page, TB_PAGEUP);
    else Step(hwnd, t, t.pos + t.page, TB_PAGEDOWN);
    return 0;
}

LRESULT Handle(HWND hwnd, Track& t, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: Paint(hwnd, t); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_KEYDOWN: return KeyDown(hwnd, t, wp);
    case WM_LBUTTONDOWN: return ButtonDown(hwnd, t, lp);
    case WM_MOUSEMOVE:
        if (t.dragging) {
            const int before = t.pos;
            MoveTo(hwnd, t, PosAt(hwnd, t, Along(hwnd, lp) - t.grabOffset));
            if (t.pos != before) Notify(hwnd, t, TB_THUMBTRACK);
        }
        return 0;
    case WM_LBUTTONUP:
        if (t.dragging) {
            // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back into this
            // function before it returns.
            t.dragging = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            Notify(hwnd, t, TB_THUMBPOSITION);
            if (IsWindow(hwnd)) Notify(hwnd, t, TB_ENDTRACK);
        }
        return 0;
    // Losing the capture to another window ends the drag where it stands, with no closing
    // notification.
    case WM_CAPTURECHANGED: t.dragging = false; return 0;
    case WM_SIZE:
    case WM_MOVE: PlaceBuddies(hwnd, t); return DefWindowProcW(hwnd, msg, wp, lp);
    case TBM_GETPOS: return t.pos;
    case TBM_GETRANGEMIN: return t.low;
    case TBM_GETRANGEMAX: return t.high;
    case TBM_SETPOS:
        MoveTo(hwnd, t, static_cast<int>(lp));
        return 0;
    case TBM_SETRANGE:
        // The casts to short keep the sign of each half: a low word of 0xFFF6 becomes -10, not
        // 65526.
        t.low = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)));
        t.high = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp)));
        MoveTo(hwnd, t, t.pos);
        // MoveTo repaints only if the position had to change, but a new range shifts the thumb
        // even at the same position.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    // Takes one end as a full 32-bit value, unlike the two 16-bit halves of TBM_SETRANGE.
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        (msg == TBM_SETRANGEMIN ? t.low : t.high) = static_cast<int>(lp);
        MoveTo(hwnd, t, t.pos);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETPAGESIZE: return std::exchange(t.page, static_cast<int>(lp));
    case TBM_GETPAGESIZE: return t.page;
    case TBM_SETLINESIZE: return std::exchange(t.line, static_cast<int>(lp));
    case TBM_GETLINESIZE: return t.line;
    case TBM_GETTHUMBRECT:
        if (auto* out = reinterpret_cast<RECT*>(lp)) *out = ThumbRect(hwnd, t);
        return 0;
    case TBM_GETCHANNELRECT:
        if (auto* out = reinterpret_cast<RECT*>(lp)) *out = ChannelRect(hwnd);
        return 0;
    case TBM_SETBUDDY: {
        HWND& slot = wp ? t.leftBuddy : t.rightBuddy;
        const HWND old = slot;
        slot = HwndFrom(static_cast<std::uintptr_t>(lp));
        PlaceBuddies(hwnd, t);
        return ToLParam(old);
    }
    case TBM_GETBUDDY: return ToLParam(wp ? t.leftBuddy : t.rightBuddy);
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

// Handle works on the Track it is given and never touches g_tracks itself.
LRESULT TrackBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return DispatchToState(g_tracks, hwnd, msg, wp, lp, Handle);
}

}  // namespace platform::controls
