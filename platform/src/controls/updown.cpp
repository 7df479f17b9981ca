// The up-down control (msctls_updown32): two arrows that step a position within a range,
// optionally shown in a buddy window's text.
#include <algorithm>
#include <cwchar>

#include "controls_internal.h"

namespace platform::controls {
namespace {

// Each up-down window has one record in g_updowns, made and dropped by UpDownProc, which passes
// the messages in between to Handle. Clicks and arrow keys become a direction for Step, which asks
// the parent first, then stores the new position, writes it to the buddy and reports it as a
// scroll message. The position lives in two places, the record and the buddy's text: Step and the
// get-position messages read the text back, so a number typed there counts. The range may run
// backwards, with low above high, and limits are therefore sorted before use.
struct UpDown {
    int low { 100 };  // Windows' default range runs from 100 down to 0
    int high { 0 };
    int pos { 0 };
    int base { 10 };
    HWND buddy;
    bool pressedUp { false };
    bool pressedDown { false };
};

StateTable<UpDown> g_updowns;

bool Horizontal(HWND hwnd) { return (StyleOf(hwnd) & UDS_HORZ) != 0; }

// std::clamp needs its limits in order, and low may be the larger one. With the default 100 to 0,
// the sorted limits are 0 and 100, so 150 becomes 100 and -5 becomes 0.
int Clamp(const UpDown& u, int pos) { return std::clamp(pos, std::min(u.low, u.high), std::max(u.low, u.high)); }

void ShowInBuddy(HWND hwnd, const UpDown& u)
{
    // Without UDS_SETBUDDYINT the buddy's text is left alone, though ReadBuddy still reads it.
    if (!u.buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT)) return;
    wchar_t text[32];
    // Hexadecimal shows the bits unsigned, so -1 appears as 0xFFFFFFFF.
    if (u.base == 16) std::swprintf(text, 32, L"0x%X", static_cast<unsigned>(u.pos));
    else std::swprintf(text, 32, L"%d", u.pos);
    SetWindowTextW(u.buddy, text);
}

// The buddy's text as a number: false when it is not one.
bool ReadBuddy(const UpDown& u, int& out)
{
    if (!u.buddy) return false;
    std::wstring text = WindowText(u.buddy);
    // Thousands separators are dropped before parsing, so "1,234" reads as 1234.
    std::erase(text, L',');
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    // Base 16 takes the 0x prefix that ShowInBuddy writes, so "0x1F" reads as 31.
    const long value = std::wcstol(text.c_str(), &end, u.base == 16 ? 16 : 10);
    // The whole text must be used up: "12a" stops at the a and fails, as does text of spaces
    // alone.
    if (!end || *end != L'\0') return false;
    out = static_cast<int>(value);
    return true;
}

void AttachBuddy(HWND hwnd, UpDown& u, HWND buddy)
{
    // The buddy is kept even without an alignment style; it then serves for text only and neither
    // window moves.
    u.buddy = buddy;
    const DWORD style = StyleOf(hwnd);
    if (!buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    RECT b;
    GetWindowRect(buddy, &b);
    HWND parent = GetParent(hwnd);
    POINT corners[2] { { b.left, b.top }, { b.right, b.bottom } };
    // GetWindowRect gives screen coordinates, while MoveWindow takes a child's position in its
    // parent's, so the corners are converted first.
    MapWindowPoints(HWND(), parent, corners, 2);
    RECT mine;
    GetWindowRect(hwnd, &mine);
    const int width = mine.right - mine.left;
    const int height = corners[1].y - corners[0].y;
    // The buddy gives up room for the arrows on the side they sit on.
    if (style & UDS_ALIGNRIGHT) {
        // A buddy from x 10 to 110 with arrows 16 wide shrinks to 10 to 94, and the arrows take 94
        // to 110.
        MoveWindow(buddy, corners[0].x, corners[0].y, corners[1].x - corners[0].x - width, height, TRUE);
        MoveWindow(hwnd, corners[1].x - width, corners[0].y, width, height, TRUE);
    } else {
        MoveWindow(buddy, corners[0].x + width, corners[0].y, corners[1].x - corners[0].x - width, height, TRUE);
        MoveWindow(hwnd, corners[0].x, corners[0].y, width, height, TRUE);
    }
}

// One step towards the maximum (+1) or the minimum (-1), as the arrows and keys ask.
void Step(HWND hwnd, UpDown& u, int direction)
{
    int current = u.pos;
    // Typed text goes ahead of the stored position, held to the range; text that is not a number
    // leaves the stored one in use. With a range of 0 to 10 and "50" typed, the step starts from
    // 10.
    if (int read = 0; ReadBuddy(u, read)) current = Clamp(u, read);
    // Up moves towards high, whichever way the range runs: with the default 100 to 0, an up step
    // from 5 gives 4.
    const int delta = (u.high >= u.low ? 1 : -1) * direction;
    NMUPDOWN nm;
    nm.hdr.hwndFrom = hwnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = current;
    nm.iDelta = delta;
    // The parent hears of the step before anything changes. A nonzero answer cancels it, and the
    // parent may also alter iDelta, which is why the sum below reads it from nm again.
    if (SendMessageW(GetParent(hwnd), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return;
    const int lo = std::min(u.low, u.high), hi = std::max(u.low, u.high);
    int next = current + nm.iDelta;
    if (next < lo || next > hi) {
        if (!(StyleOf(hwnd) & UDS_WRAP)) next = std::clamp(next, lo, hi);
        else next = next < lo ? hi : lo;
    }
    u.pos = next;
    ShowInBuddy(hwnd, u);
    // Sent after the position is stored and shown, so a parent that asks for it in its handler
    // gets the new one. The message has room for only the low 16 bits.
    SendMessageW(GetParent(hwnd), Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(u.pos)), ToLParam(hwnd));
    SendMessageW(GetParent(hwnd), Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(u.pos)), ToLParam(hwnd));
}

void Halves(HWND hwnd, RECT& up, RECT& down)
{
    RECT c;
    GetClientRect(hwnd, &c);
    up = down = c;
    if (Horizontal(hwnd)) {
        // Left arrow steps down, right arrow steps up.
        down.right = up.left = (c.left + c.right) / 2;
    } else {
        // The halves share this edge, but PtInRect leaves out the bottom and right edges, so a
        // point falls in one half at most.
        up.bottom = down.top = (c.top + c.bottom) / 2;
    }
}

void Paint(HWND hwnd, const UpDown& u)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT up, down;
    Halves(hwnd, up, down);
    const bool horizontal = Horizontal(hwnd), enabled = IsWindowEnabled(hwnd) != FALSE;
    const struct {
        RECT r;
        bool pressed;
        ArrowDirection arrow;
    } halves[] = { { up, u.pressedUp, horizontal ? ArrowDirection::Right : ArrowDirection::Up },
                   { down, u.pressedDown, horizontal ? ArrowDirection::Left : ArrowDirection::Down } };
    for (const auto& half : halves) {
        RECT face = half.r;
        FillRect(dc, &face, SysBrush(COLOR_BTNFACE));
        // BF_ADJUST shrinks face to the inside of the edge, and the glyph is drawn in what
        // remains.
        DrawEdge(dc, &face, half.pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
        // A pressed button's glyph sinks with it.
        if (half.pressed) OffsetRect(&face, 1, 1);
        DrawArrowGlyph(dc, face, half.arrow, enabled);
    }
    EndPaint(hwnd, &ps);
}

LRESULT Handle(HWND hwnd, UpDown& u, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        // The auto buddy is the window just before this one in the z-order.
        if (StyleOf(hwnd) & UDS_AUTOBUDDY) AttachBuddy(hwnd, u, GetWindow(hwnd, GW_HWNDPREV));
        return 0;
    case WM_PAINT: Paint(hwnd, u); return 0;
    // Paint fills both halves, which cover the whole client area, so erasing first would only add
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and must step as well.
    case WM_LBUTTONDBLCLK: {
        RECT up, down;
        Halves(hwnd, up, down);
        const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
        u.pressedUp = PtInRect(&up, pt) != FALSE;
        u.pressedDown = !u.pressedUp && PtInRect(&down, pt);
        InvalidateRect(hwnd, nullptr, TRUE);
        if (u.pressedUp || u.pressedDown) Step(hwnd, u, u.pressedUp ? 1 : -1);
        return 0;
    }
    case WM_LBUTTONUP:
        u.pressedUp = u.pressedDown = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        if (!(StyleOf(hwnd) & UDS_ARROWKEYS)) return 0;
        if (wp == VK_UP || wp == VK_RIGHT) Step(hwnd, u, 1);
        else if (wp == VK_DOWN || wp == VK_LEFT) Step(hwnd, u, -1);
        return 0;
    case UDM_SETRANGE:
        // The low word holds the high limit and the high word the low one, both signed 16-bit. The
        // position is not moved into the new range here.
        u.high = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)));
        u.low = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp)));
        return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(u.high), static_cast<WORD>(u.low));
    case UDM_SETRANGE32:
        u.low = static_cast<int>(wp);
        u.high = static_cast<int>(lp);
        return 0;
    case UDM_GETRANGE32:
        if (wp) *reinterpret_cast<int*>(wp) = u.low;
        if (lp) *reinterpret_cast<int*>(lp) = u.high;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int old = u.pos;
        // The 16-bit form is sign-extended, so a low word of 0xFFFF means -1.
        u.pos = Clamp(u, msg == UDM_SETPOS ? static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp))) : static_cast<int>(lp));
        ShowInBuddy(hwnd, u);
        return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        bool error = false;
        if (u.buddy) {
            int read = 0;
            // A number outside the range counts as an error and leaves the stored position as it
            // was, instead of being clamped: "50" in 0 to 10 is refused.
            if (ReadBuddy(u, read) && read == Clamp(u, read)) u.pos = read;
            else error = true;
        }
        if (msg == UDM_GETPOS32) {
            if (lp) *reinterpret_cast<BOOL*>(lp) = error ? TRUE : FALSE;
            return u.pos;
        }
        return MAKELONG(static_cast<WORD>(u.pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
        const HWND old = u.buddy;
        AttachBuddy(hwnd, u, HwndFrom(wp));
        return ToLParam(old);
    }
    case UDM_GETBUDDY: return ToLParam(u.buddy);
    case UDM_SETBASE: {
        // Zero tells the caller that the base was refused; an accepted one returns the previous
        // base.
        if (wp != 10 && wp != 16) return 0;
        const int old = u.base;
        u.base = static_cast<int>(wp);
        ShowInBuddy(hwnd, u);
        return old;
    }
    case UDM_GETBASE: return u.base;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT UpDownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        // The record must exist before WM_CREATE, where Handle may already attach a buddy.
        g_updowns.Create(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        g_updowns.Erase(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    UpDown* u = g_updowns.Find(hwnd);
    // Messages that arrive before the record is made or after it is erased get default handling.
    if (!u) return DefWindowProcW(hwnd, msg, wp, lp);
    return Handle(hwnd, *u, msg, wp, lp);
}

}  // namespace platform::controls
