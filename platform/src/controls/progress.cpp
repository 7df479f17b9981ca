// The progress control (msctls_progress32).
#include <algorithm>

#include "controls_internal.h"

namespace platform::controls {
namespace {

// low may be above high, since PBM_SETRANGE32 stores what it is given; Clamp and Paint allow for
// that. pos stays between the two, as both SetPos and SetRange clamp it.
struct Progress {
    int low { 0 };
    int high { 100 };
    int pos { 0 };
    int step { 10 };
    COLORREF bar { CLR_DEFAULT };
    COLORREF back { CLR_DEFAULT };
};

StateTable<Progress> g_progress;

// std::clamp needs its bounds in order, so a range of 10 to 0 clamps like 0 to 10.
int Clamp(const Progress& p, int pos) { return std::clamp(pos, std::min(p.low, p.high), std::max(p.low, p.high)); }

LRESULT SetPos(HWND hwnd, Progress& p, int pos)
{
    const int old = p.pos;
    p.pos = Clamp(p, pos);
    if (p.pos != old) InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

LRESULT SetRange(HWND hwnd, Progress& p, int low, int high)
{
    // The old limits are packed into 16 bits each: 0 to 100 returns 0x00640000. PBM_GETRANGE gives
    // larger limits whole.
    const LRESULT old = MAKELONG(static_cast<WORD>(p.low), static_cast<WORD>(p.high));
    p.low = low;
    p.high = high;
    // The position has to fit the new range: 80 becomes 50 when the range shrinks to 0 to 50.
    p.pos = Clamp(p, p.pos);
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

void Paint(HWND hwnd, const Progress& p)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    HBRUSH back = p.back == CLR_DEFAULT ? SysBrush(COLOR_BTNFACE) : CreateSolidBrush(p.back);
    FillRect(dc, &c, back);
    if (p.back != CLR_DEFAULT) DeleteObject(back);
    const int span = p.high - p.low;
    RECT done = c;
    // Leaves a pixel on each side for the edge, which is drawn last.
    InflateRect(&done, -1, -1);
    // An empty or reversed range draws no bar, which also keeps the division below from dividing
    // by zero.
    if (span > 0) {
        const bool vertical = (StyleOf(hwnd) & PBS_VERTICAL) != 0;
        const int length = vertical ? done.bottom - done.top : done.right - done.left;
        // A length of 198 at 50 in 0 to 100 fills 198 * 50 / 100 = 99 pixels. The product is taken
        // in 64 bits because a wide range would overflow an int.
        const int filled = static_cast<int>(static_cast<long long>(length) * (p.pos - p.low) / span);
        if (vertical) done.top = done.bottom - filled;
        else done.right = done.left + filled;
        HBRUSH bar = p.bar == CLR_DEFAULT ? SysBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(p.bar);
        FillRect(dc, &done, bar);
        if (p.bar != CLR_DEFAULT) DeleteObject(bar);
    }
    RECT edge = c;
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    EndPaint(hwnd, &ps);
}

LRESULT Handle(HWND hwnd, Progress& p, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: Paint(hwnd, p); return 0;
    case WM_ERASEBKGND: return 1;
    case PBM_SETRANGE:
        return SetRange(hwnd, p, LOWORD(static_cast<std::uintptr_t>(lp)), HIWORD(static_cast<std::uintptr_t>(lp)));
    case PBM_SETRANGE32: return SetRange(hwnd, p, static_cast<int>(wp), static_cast<int>(lp));
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lp)) *range = PBRANGE { p.low, p.high };
        return wp ? p.low : p.high;
    case PBM_SETPOS: return SetPos(hwnd, p, static_cast<int>(wp));
    case PBM_GETPOS: return p.pos;
    case PBM_DELTAPOS: return SetPos(hwnd, p, p.pos + static_cast<int>(wp));
    case PBM_SETSTEP: {
        const int old = p.step;
        p.step = static_cast<int>(wp);
        return old;
    }
    case PBM_STEPIT: {
        const int old = p.pos;
        // With 0 to 100 and a step of 10, 95 goes to 105 and wraps to 5, while 90 stops at exactly
        // 100. SetPos clamps what one wrap still leaves outside.
        int next = p.pos + p.step;
        // Past the end the bar starts over, as Windows' progress bars do.
        if (next > p.high) next = p.low + (next - p.high);
        else if (next < p.low) next = p.high - (p.low - next);
        SetPos(hwnd, p, next);
        return old;
    }
    case PBM_SETBARCOLOR: {
        const COLORREF old = p.bar;
        p.bar = static_cast<COLORREF>(lp);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case PBM_SETBKCOLOR: {
        const COLORREF old = p.back;
        p.back = static_cast<COLORREF>(lp);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        g_progress.Create(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        g_progress.Erase(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    // The state lives from WM_NCCREATE to WM_NCDESTROY; a message outside that span finds none and
    // gets the default handling.
    Progress* p = g_progress.Find(hwnd);
    if (!p) return DefWindowProcW(hwnd, msg, wp, lp);
    return Handle(hwnd, *p, msg, wp, lp);
}

}  // namespace platform::controls
