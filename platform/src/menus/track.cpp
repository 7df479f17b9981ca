// Pop-up menus: a "#32768" window painted through the drawing layer, tracked in its own loop.
#include <algorithm>

#include "menu_state.h"
#include "platform/wingdi.h"

using namespace platform::menus;

namespace {

constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kTextLeft = 24;
constexpr int kTextRightPad = 24;

struct Tracking {
    HMENU menu;
    std::vector<MenuItem> items;
    std::vector<RECT> rects;
    HFONT font;
    int hot { -1 };
};

Tracking*& Current()
{
    static thread_local Tracking* t = nullptr;
    return t;
}

bool Selectable(const MenuItem& it)
{
    return !(it.type & MFT_SEPARATOR) && !(it.state & (MF_GRAYED | MF_DISABLED)) && !it.subMenu;
}

void Layout(Tracking& t, SIZE& size)
{
    HDC dc = GetDC(HWND());
    auto old = SelectObject(dc, t.font);
    int width = 100;
    int y = 2;
    for (const auto& it : t.items) {
        int h = (it.type & MFT_SEPARATOR) ? kSeparatorHeight : kItemHeight;
        if (!(it.type & MFT_SEPARATOR)) {
            SIZE ext {};
            GetTextExtentPoint32W(dc, it.text.c_str(), static_cast<int>(it.text.size()), &ext);
            width = std::max<int>(width, kTextLeft + ext.cx + kTextRightPad);
        }
        t.rects.push_back({ 2, y, 0, y + h });
        y += h;
    }
    for (auto& r : t.rects) r.right = width - 2;
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    size = { width, y + 2 };
}

void Paint(HWND hwnd, Tracking& t)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(dc, &rc, back);
    DeleteObject(back);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &rc, frame);
    DeleteObject(frame);
    auto old = SelectObject(dc, t.font);
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < t.items.size(); ++i) {
        const MenuItem& it = t.items[i];
        RECT r = t.rects[i];
        if (it.type & MFT_SEPARATOR) {
            HBRUSH line = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
            RECT l { r.left + 4, (r.top + r.bottom) / 2, r.right - 4, (r.top + r.bottom) / 2 + 1 };
            FillRect(dc, &l, line);
            DeleteObject(line);
            continue;
        }
        bool hot = static_cast<int>(i) == t.hot;
        if (hot) {
            HBRUSH hi = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
            FillRect(dc, &r, hi);
            DeleteObject(hi);
        }
        int colour = (it.state & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
        SetTextColor(dc, GetSysColor(colour));
        if (it.state & MF_CHECKED) {
            RECT mark { r.left, r.top, r.left + kTextLeft, r.bottom };
            DrawTextW(dc, L"✓", 1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        RECT text { r.left + kTextLeft, r.top, r.right, r.bottom };
        DrawTextW(dc, it.text.c_str(), static_cast<int>(it.text.size()), &text, DT_VCENTER | DT_SINGLELINE);
        if (it.subMenu) {
            RECT arrow { r.right - 16, r.top, r.right, r.bottom };
            DrawTextW(dc, L"›", 1, &arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

LRESULT MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Tracking* t = Current();
    if (msg == WM_PAINT && t) {
        Paint(hwnd, *t);
        return 0;
    }
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void EnsureMenuClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc;
        wc.style = CS_SAVEBITS | CS_DROPSHADOW | CS_GLOBALCLASS;
        wc.lpfnWndProc = MenuWindowProc;
        wc.lpszClassName = WC_MENU_POPUP;
        platform::RegisterSystemClass(wc);
    });
}

int ItemAt(const Tracking& t, POINT client)
{
    for (size_t i = 0; i < t.rects.size(); ++i)
        if (PtInRect(&t.rects[i], client)) return static_cast<int>(i);
    return -1;
}

void SetHot(HWND window, Tracking& t, int hot)
{
    if (hot == t.hot) return;
    t.hot = hot;
    InvalidateRect(window, nullptr, TRUE);
}

int Step(const Tracking& t, int from, int step)
{
    int n = static_cast<int>(t.items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + step * k) % n + n) % n;
        if (from < 0 && step < 0) i = ((n - k) % n + n) % n;
        if (!(t.items[i].type & MFT_SEPARATOR)) return i;
    }
    return from;
}

// Runs the loop; returns the chosen id, or 0 when the menu is dismissed.
UINT RunLoop(HWND window, Tracking& t)
{
    MSG msg;
    while (IsWindow(window) && GetMessageW(&msg, HWND(), 0, 0)) {
        if (CallMsgFilterW(&msg, MSGF_MENU)) continue;
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            switch (static_cast<int>(msg.wParam)) {
            case VK_DOWN: SetHot(window, t, Step(t, t.hot, 1)); break;
            case VK_UP: SetHot(window, t, Step(t, t.hot, -1)); break;
            case VK_ESCAPE: return 0;
            case VK_MENU:
            case VK_F10: return 0;
            case VK_RETURN:
                if (t.hot >= 0 && Selectable(t.items[t.hot])) return t.items[t.hot].id;
                if (t.hot < 0) return 0;
                break;
            default: break;
            }
            continue;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
            continue;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN: {
            POINT screen = msg.pt;
            POINT client = screen;
            ScreenToClient(window, &client);
            RECT rc;
            GetClientRect(window, &rc);
            bool inside = PtInRect(&rc, client);
            int item = inside ? ItemAt(t, client) : -1;
            if (msg.message == WM_MOUSEMOVE) {
                if (inside) SetHot(window, t, item);
                continue;
            }
            bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                        msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN;
            if (!inside) {
                if (down) return 0;
                continue;
            }
            if (!down && item >= 0 && Selectable(t.items[item])) return t.items[item].id;
            continue;
        }
        default:
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (msg.message == WM_QUIT && !IsWindow(window)) return 0;
    if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
    return 0;
}

}  // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*)
{
    if (!IsWindow(owner)) {
        SetLastError(1400 /* ERROR_INVALID_WINDOW_HANDLE */);
        return FALSE;
    }
    if (Current()) return FALSE;  // one tracked menu per thread
    if (!IsMenu(menu)) {
        SetLastError(1401 /* ERROR_INVALID_MENU_HANDLE */);
        return FALSE;
    }
    EnsureMenuClass();
    SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageW(owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu.value), 0);

    Tracking t;
    t.menu = menu;
    SnapshotItems(menu, t.items);
    t.font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
    SIZE size {};
    Layout(t, size);
    if (flags & TPM_RIGHTALIGN) x -= size.cx;
    else if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN) y -= size.cy;
    else if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
    // Keep the menu on the monitor it opens on.
    MONITORINFO mi;
    POINT at { x, y };
    if (GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &mi)) {
        x = std::max<int>(mi.rcMonitor.left, std::min<int>(x, mi.rcMonitor.right - size.cx));
        y = std::max<int>(mi.rcMonitor.top, std::min<int>(y, mi.rcMonitor.bottom - size.cy));
    }

    Current() = &t;
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_MENU_POPUP, L"", WS_POPUP,
                                  x, y, size.cx, size.cy, owner, HMENU(), HINSTANCE(), nullptr);
    UINT chosen = 0;
    if (window) {
        ShowWindow(window, SW_SHOWNA);
        UpdateWindow(window);
        SetCapture(window);
        chosen = RunLoop(window, t);
        if (GetCapture() == window) ReleaseCapture();
        DestroyWindow(window);
    }
    Current() = nullptr;
    DeleteObject(t.font);
    SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);

    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && !(flags & TPM_NONOTIFY)) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return chosen ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
