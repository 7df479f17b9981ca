// The size box of a scroll bar with SBS_SIZEBOX or SBS_SIZEGRIP: a square in the corner of
// its parent that answers HTBOTTOMRIGHT and sizes the parent when dragged.
#include <algorithm>

#include "controls_internal.h"

namespace platform::controls {
namespace {

constexpr WPARAM kSizeBottomRight = 8;  // WMSZ_BOTTOMRIGHT

// Three pairs of diagonal lines, light over shadow, as the classic grip draws.
void PaintGrip(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, SysBrush(COLOR_BTNFACE));
    if (StyleOf(hwnd) & SBS_SIZEGRIP) {
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        auto old = SelectObject(dc, shadow);
        const int size = std::min(r.right, r.bottom);
        for (int k = 0; k < 3; ++k) {
            const int at = 4 * k + 3;
            for (int line = 0; line < 2; ++line) {
                SelectObject(dc, line == 0 ? light : shadow);
                const int d = size - at + line;
                if (d <= 0) continue;
                MoveToEx(dc, r.right - 1, r.bottom - d - 1, nullptr);
                LineTo(dc, r.right - d - 1, r.bottom - 1);
            }
        }
        SelectObject(dc, old);
        DeleteObject(light);
        DeleteObject(shadow);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT SizeGripProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: PaintGrip(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return HTBOTTOMRIGHT;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(HINSTANCE(), IDC_SIZENWSE));
        return TRUE;
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDOWN:
        // The drag sizes the parent, from its bottom-right corner.
        if (HWND parent = GetParent(hwnd)) {
            POINT at { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
            if (msg == WM_LBUTTONDOWN) ClientToScreen(hwnd, &at);
            SendMessageW(parent, WM_SYSCOMMAND, SC_SIZE + kSizeBottomRight,
                         MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        }
        return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace platform::controls
