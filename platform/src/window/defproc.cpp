// DefWindowProcW: Windows' default handling, including the non-client area (frame sizes,
// hit-testing, frame painting, the move and size loops) and layered window attributes.
#include "user_state.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/codec.h"

#include "platform/window_surface.h"
#include "platform/winuser_controls.h"
#include "../controls/controls_internal.h"
#include "../controls/window_scroll_hooks.h"
#include "../menus/menu_links.h"
#include "platform/winmenu.h"

namespace platform::user {
namespace {

constexpr WPARAM kWmszLeft = 1;
constexpr WPARAM kWmszRight = 2;
constexpr WPARAM kWmszTop = 3;
constexpr WPARAM kWmszBottom = 6;

POINT PointFromLParam(LPARAM lp) { return POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) }; }

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

LRESULT HitTest(HWND hwnd, POINT pt)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w) return HTNOWHERE;
    const RECT wr = WindowRectOnScreenLocked(*w);
    if (!Inside(wr, pt)) return HTNOWHERE;
    const RECT cr = ClientRectOnScreenLocked(*w);
    if (Inside(cr, pt)) return HTCLIENT;
    const bool sizable = (w->style & WS_THICKFRAME) && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE));
    if (sizable) {
        const int frame = MetricLocked(SM_CXSIZEFRAME);
        const int corner = MetricLocked(SM_CYCAPTION);
        const bool left = pt.x < wr.left + frame, right = pt.x >= wr.right - frame;
        const bool top = pt.y < wr.top + frame, bottom = pt.y >= wr.bottom - frame;
        const bool nearLeft = pt.x < wr.left + corner, nearRight = pt.x >= wr.right - corner;
        const bool nearTop = pt.y < wr.top + corner, nearBottom = pt.y >= wr.bottom - corner;
        if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    const RECT in = FrameInsets(w->style, w->exStyle);
    if ((w->style & WS_CAPTION) == WS_CAPTION && pt.y < wr.top + in.top && pt.y >= wr.top + in.left) {
        const int button = in.top - in.left;
        if (w->style & WS_SYSMENU) {
            if (pt.x < wr.left + in.left + button) return HTSYSMENU;
            if (pt.x >= wr.right - in.right - button) return HTCLOSE;
        }
        return HTCAPTION;
    }
    if ((w->style & WS_VSCROLL) && pt.x >= cr.right && pt.y >= cr.top && pt.y < cr.bottom) return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && pt.y >= cr.bottom && pt.x >= cr.left && pt.x < cr.right) return HTHSCROLL;
    return HTBORDER;
}

void SetSource(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// The window text on the caption bar, left-aligned after the system menu's place, cut with an
// ellipsis where it does not fit.
void PaintCaptionText(cairo_t* c, const std::wstring& text, const RECT& bar, bool small, COLORREF colour)
{
    if (text.empty() || bar.right - bar.left <= 0) return;
    PangoLayout* layout = pango_cairo_create_layout(c);
    PangoFontDescription* font = pango_font_description_from_string(small ? "Sans 8" : "Sans Bold 9");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    const std::string utf8 = platform::WideToUtf8(text);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_width(layout, (bar.right - bar.left) * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    SetSource(c, colour);
    cairo_move_to(c, bar.left, bar.top + (bar.bottom - bar.top - height) / 2.0);
    pango_cairo_show_layout(c, layout);
    g_object_unref(layout);
}

// Borders, edges and the caption bar with its text, drawn onto the top-level surface within
// what a window DC of the whole window may draw: a child's frame outside its parent's client
// area, or under a clipping sibling, must not land on the windows there.
void PaintFrame(HWND hwnd)
{
    // Taken before the lock, which the seam takes itself.
    platform::WindowDrawTarget target;
    if (!platform::GetWindowDrawTarget(hwnd, true, target)) return;
    std::unique_ptr<cairo_region_t, decltype(&cairo_region_destroy)> visible(target.clip, cairo_region_destroy);
    if (!visible || cairo_region_is_empty(visible.get())) return;
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w || IsDesktop(hwnd) || !IsVisibleLocked(*w) || w->rcWindow == w->rcClient) return;
    Window* root = FindLocked(RootLocked(*w));
    if (!root) return;
    EnsureSurfaceLocked(*root);
    if (root->surface != target.surface) return;
    const RECT rootRect = WindowRectOnScreenLocked(*root);
    const RECT wr = WindowRectOnScreenLocked(*w);
    const RECT cr = ClientRectOnScreenLocked(*w);
    const int width = wr.right - wr.left, height = wr.bottom - wr.top;
    cairo_t* c = cairo_create(root->surface);
    for (int i = 0; i < cairo_region_num_rectangles(visible.get()); ++i) {
        cairo_rectangle_int_t part;
        cairo_region_get_rectangle(visible.get(), i, &part);
        cairo_rectangle(c, part.x, part.y, part.width, part.height);
    }
    cairo_clip(c);
    cairo_translate(c, wr.left - rootRect.left, wr.top - rootRect.top);
    // Only the non-client part: everything but the client rectangle.
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(c, 0, 0, width, height);
    cairo_rectangle(c, cr.left - wr.left, cr.top - wr.top, cr.right - cr.left, cr.bottom - cr.top);
    cairo_clip(c);
    const bool active = w->ncActive;
    SetSource(c, GetSysColor(COLOR_BTNFACE));
    cairo_paint(c);
    const RECT in = FrameInsets(w->style, w->exStyle);
    int edge = 0;
    if (w->style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
        SetSource(c, GetSysColor(COLOR_WINDOWFRAME));
        cairo_set_line_width(c, 1);
        cairo_rectangle(c, 0.5, 0.5, width - 1, height - 1);
        cairo_stroke(c);
        edge = in.left - ((w->exStyle & WS_EX_CLIENTEDGE) ? 2 : 0) - ((w->exStyle & WS_EX_STATICEDGE) ? 1 : 0);
    }
    if (w->exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
        const int x = edge, y = in.top - (in.left - edge);
        SetSource(c, GetSysColor(COLOR_BTNSHADOW));
        cairo_rectangle(c, x + 0.5, y + 0.5, width - 2 * x - 1, height - y - x - 1);
        cairo_stroke(c);
    }
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        SetSource(c, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        cairo_rectangle(c, in.left, in.left, width - in.left - in.right, in.top - in.left);
        cairo_fill(c);
        const int button = (w->style & WS_SYSMENU) ? in.top - in.left : 0;
        const RECT bar { in.left + button + 4, in.left, width - in.right - button - 4, in.top };
        const COLORREF text = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        PaintCaptionText(c, w->text, bar, (w->exStyle & WS_EX_TOOLWINDOW) != 0, text);
        if (button > 0) {
            // The close button where the hit test finds it: a cross in the caption's last square.
            const double x0 = width - in.right - button, y0 = in.left, inset = button * 0.3;
            SetSource(c, text);
            cairo_set_line_width(c, 1.5);
            cairo_move_to(c, x0 + inset, y0 + inset);
            cairo_line_to(c, x0 + button - inset, y0 + button - inset);
            cairo_move_to(c, x0 + button - inset, y0 + inset);
            cairo_line_to(c, x0 + inset, y0 + button - inset);
            cairo_stroke(c);
        }
    }
    if (w->style & WS_VSCROLL) {
        SetSource(c, GetSysColor(COLOR_SCROLLBAR));
        cairo_rectangle(c, cr.right - wr.left, cr.top - wr.top, MetricLocked(SM_CXVSCROLL), cr.bottom - cr.top);
        cairo_fill(c);
    }
    if (w->style & WS_HSCROLL) {
        SetSource(c, GetSysColor(COLOR_SCROLLBAR));
        cairo_rectangle(c, cr.left - wr.left, cr.bottom - wr.top, cr.right - cr.left, MetricLocked(SM_CYHSCROLL));
        cairo_fill(c);
    }
    cairo_destroy(c);
    cairo_surface_flush(root->surface);
    cairo_rectangle_int_t frame { wr.left - rootRect.left, wr.top - rootRect.top, width, height };
    cairo_region_t* damage = cairo_region_create_rectangle(&frame);
    cairo_region_intersect(damage, visible.get());
    ReportDamageLocked(*root, damage);
    cairo_region_destroy(damage);
}

void MoveSizeLoop(HWND hwnd, WPARAM command, LPARAM where)
{
    const bool sizing = (command & 0xFFF0) == SC_SIZE;
    const WPARAM edge = command & 0x000F;
    if (sizing && edge == 0) return;
    RECT start;
    // The loop starts from the click that began it, not from the cursor: later input may
    // already be queued. Without a point, that click is the message being handled.
    const POINT startCursor = PointFromLParam(where ? where : static_cast<LPARAM>(GetMessagePos()));
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = FindLocked(hwnd);
        if (!w) return;
        start = w->rcWindow;
    }
    SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    MSG msg;
    for (;;) {
        if (GetCapture() != hwnd || !IsWindow(hwnd)) break;
        if (!GetMessageW(&msg, HWND(), 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (CallMsgFilterW(&msg, 9 /* MSGF_SIZE */)) continue;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            SetWindowPos(hwnd, HWND(), start.left, start.top, start.right - start.left, start.bottom - start.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
        if (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            continue;
        }
        const int dx = msg.pt.x - startCursor.x, dy = msg.pt.y - startCursor.y;
        RECT r = start;
        if (!sizing) {
            OffsetRect(&r, dx, dy);
            SendMessageW(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        } else {
            const WPARAM e = edge;
            if (e == kWmszLeft || e == 4 || e == 7) r.left += dx;
            if (e == kWmszRight || e == 5 || e == 8) r.right += dx;
            if (e == kWmszTop || e == 4 || e == 5) r.top += dy;
            if (e == kWmszBottom || e == 7 || e == 8) r.bottom += dy;
            SendMessageW(hwnd, WM_SIZING, e, reinterpret_cast<LPARAM>(&r));
        }
        SetWindowPos(hwnd, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

LRESULT DefSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    switch (wParam & 0xFFF0) {
    case SC_CLOSE: SendMessageW(hwnd, WM_CLOSE, 0, 0); return 0;
    case SC_MOVE:
    case SC_SIZE: MoveSizeLoop(hwnd, wParam, lParam); return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_MOUSEMENU: platform::menus::TrackSystemMenu(hwnd, wParam, lParam); return 0;
    case SC_KEYMENU:
        // Without a menu bar only Alt+Space does something: the system menu.
        if (lParam == L' ') platform::menus::TrackSystemMenu(hwnd, wParam, lParam);
        return 0;
    default: return 0;
    }
}

// The cursor Windows shows over a part of the frame: the sizing arrows on the borders.
HCURSOR NonClientCursor(LRESULT hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return LoadCursorW(HINSTANCE(), IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM: return LoadCursorW(HINSTANCE(), IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return LoadCursorW(HINSTANCE(), IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return LoadCursorW(HINSTANCE(), IDC_SIZENESW);
    case HTERROR:
    case HTNOWHERE:
    case HTTRANSPARENT: return HCURSOR();
    default: return LoadCursorW(HINSTANCE(), IDC_ARROW);
    }
}

// The system colours a control is drawn in when its parent picks none: the window colour for
// edits and lists, the scroll-bar colour for scroll bars, the button face for the rest.
LRESULT DefaultControlColour(UINT msg, WPARAM wParam)
{
    const int back = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX ? COLOR_WINDOW
        : msg == WM_CTLCOLORSCROLLBAR                                    ? COLOR_SCROLLBAR
                                                                         : COLOR_BTNFACE;
    const HDC dc(static_cast<std::uint32_t>(wParam));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(back));
    return static_cast<LRESULT>(platform::controls::SysBrush(back).value);
}

HWND ParentForDefault(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w || !(w->style & WS_CHILD) || IsDesktop(w->parent)) return HWND();
    return w->parent;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto& s = State();
    switch (msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs && cs->lpszName && reinterpret_cast<std::uintptr_t>(cs->lpszName) >= 0x10000) {
            std::lock_guard<std::mutex> guard(s.mutex);
            if (Window* w = FindLocked(hwnd)) w->text = cs->lpszName;
        }
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        if (!r) return 0;
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = FindLocked(hwnd);
        if (!w) return 0;
        const RECT in = FrameInsets(w->style, w->exStyle);
        r->left += in.left;
        r->top += in.top;
        r->right -= in.right;
        r->bottom -= in.bottom;
        if (w->style & WS_VSCROLL) r->right -= MetricLocked(SM_CXVSCROLL);
        if (w->style & WS_HSCROLL) r->bottom -= MetricLocked(SM_CYHSCROLL);
        r->right = std::max(r->right, r->left);
        r->bottom = std::max(r->bottom, r->top);
        // A minimised window shows no client area: its WM_SIZE carries 0 by 0, as on Windows.
        if (w->style & WS_MINIMIZE) {
            r->right = r->left;
            r->bottom = r->top;
        }
        return 0;
    }
    case WM_NCHITTEST: return HitTest(hwnd, PointFromLParam(lParam));
    case WM_NCPAINT:
        PaintFrame(hwnd);
        platform::controls::PaintWindowScrollBars(hwnd);
        return 0;
    case WM_NCACTIVATE: {
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            if (Window* w = FindLocked(hwnd)) w->ncActive = wParam != 0;
        }
        PaintFrame(hwnd);
        platform::controls::PaintWindowScrollBars(hwnd);
        return TRUE;
    }
    case WM_NCLBUTTONDOWN: {
        const LRESULT hit = static_cast<LRESULT>(wParam);
        if (hit == HTVSCROLL || hit == HTHSCROLL) platform::controls::ClickWindowScrollBar(hwnd, hit, lParam);
        else if (hit == HTCAPTION) SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        else if (hit == HTSYSMENU) SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
        else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hit - HTLEFT + 1), lParam);
        return 0;
    }
    case WM_NCLBUTTONUP:
        if (static_cast<LRESULT>(wParam) == HTCLOSE) SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // A second quick press on a scroll bar is a press all the same.
        if (const LRESULT hit = static_cast<LRESULT>(wParam); hit == HTVSCROLL || hit == HTHSCROLL) {
            platform::controls::ClickWindowScrollBar(hwnd, hit, lParam);
            return 0;
        }
        if (static_cast<LRESULT>(wParam) == HTCAPTION && (GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX))
            SendMessageW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    case WM_SYSCOMMAND: return DefSysCommand(hwnd, wParam, lParam);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT: {
        bool captioned = false;
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            Window* w = FindLocked(hwnd);
            if (!w) return FALSE;
            const auto* text = reinterpret_cast<LPCWSTR>(lParam);
            w->text = text ? text : L"";
            captioned = (w->style & WS_CAPTION) == WS_CAPTION;
        }
        // The caption shows the text at once, as Windows redraws it.
        if (captioned) PaintFrame(hwnd);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0) return 0;
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = FindLocked(hwnd);
        if (!w) return 0;
        const size_t n = std::min(w->text.size(), static_cast<size_t>(wParam - 1));
        std::copy_n(w->text.data(), n, buffer);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = FindLocked(hwnd);
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush;
        RECT rc;
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            Window* w = FindLocked(hwnd);
            if (!w || !w->cls) return 0;
            brush = w->cls->background;
            rc = RECT { 0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top };
        }
        if (!brush) return 0;
        FillRect(HDC(static_cast<std::uint32_t>(wParam)), &rc, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETREDRAW: {
        // Windows turns redrawing off by clearing WS_VISIBLE without hiding; turning it back on
        // repaints nothing by itself.
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = FindLocked(hwnd);
        if (!w) return 0;
        if (!wParam && (w->style & WS_VISIBLE)) {
            w->style &= ~WS_VISIBLE;
            w->redrawOff = true;
        } else if (wParam && w->redrawOff) {
            w->style |= WS_VISIBLE;
            w->redrawOff = false;
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos || (pos->flags & SWP_NOSIZE)) return 0;
        bool limit;
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            Window* w = FindLocked(hwnd);
            limit = w && ((w->style & WS_THICKFRAME) || !(w->style & WS_CHILD)) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
        }
        if (!limit) return 0;
        MINMAXINFO mmi;
        mmi.ptMinTrackSize = POINT { GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK) };
        mmi.ptMaxTrackSize = POINT { GetSystemMetrics(SM_CXVIRTUALSCREEN) + 24, GetSystemMetrics(SM_CYVIRTUALSCREEN) + 24 };
        mmi.ptMaxSize = POINT { GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED) };
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_THICKFRAME)) return 0;
        pos->cx = std::clamp(pos->cx, static_cast<int>(mmi.ptMinTrackSize.x), static_cast<int>(std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x)));
        pos->cy = std::clamp(pos->cy, static_cast<int>(mmi.ptMinTrackSize.y), static_cast<int>(std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y)));
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos) return 0;
        RECT client {};
        POINT origin {};
        DWORD style = 0;
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            Window* w = FindLocked(hwnd);
            if (!w) return 0;
            client = w->rcClient;
            origin = POINT { client.left, client.top };
            style = w->style;
        }
        if (!(pos->flags & SWP_NOSIZE) || (pos->flags & SWP_FRAMECHANGED))
            SendMessageW(hwnd, WM_SIZE, SizeKindOf(style),
                         MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
        if (!(pos->flags & SWP_NOMOVE) || (pos->flags & SWP_FRAMECHANGED))
            SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE: {
        if (HWND parent = ParentForDefault(hwnd)) {
            const LRESULT r = SendMessageW(parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
        if (HWND parent = ParentForDefault(hwnd))
            if (SendMessageW(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))) == HTCLIENT) {
            HCURSOR cursor;
            {
                std::lock_guard<std::mutex> guard(s.mutex);
                Window* w = FindLocked(hwnd);
                cursor = w && w->cls ? w->cls->cursor : HCURSOR();
            }
            if (cursor) {
                SetCursor(cursor);
                return TRUE;
            }
            return FALSE;
        }
        if (HCURSOR cursor = NonClientCursor(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))))) {
            SetCursor(cursor);
            return TRUE;
        }
        return FALSE;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        if (HWND parent = ParentForDefault(hwnd)) return SendMessageW(parent, msg, wParam, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT p = PointFromLParam(lParam);
        ClientToScreen(hwnd, &p);
        SendMessageW(hwnd, WM_CONTEXTMENU, static_cast<WPARAM>(hwnd.value), MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        return 0;
    }
    case WM_NCRBUTTONUP:
        SendMessageW(hwnd, WM_CONTEXTMENU, static_cast<WPARAM>(hwnd.value), lParam);
        return 0;
    case WM_CONTEXTMENU:
        if (HWND parent = ParentForDefault(hwnd)) {
            SendMessageW(parent, msg, wParam, lParam);
        } else if (lParam != -1) {
            // A right click on the caption opens the system menu.
            const LRESULT hit = SendMessageW(hwnd, WM_NCHITTEST, 0, lParam);
            if (hit == HTCAPTION || hit == HTSYSMENU) SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        }
        return 0;
    case WM_KEYUP:
        // The context-menu key asks for the menu at the focus (no point: lParam -1).
        if (wParam == static_cast<WPARAM>(VK_APPS)) SendMessageW(hwnd, WM_CONTEXTMENU, static_cast<WPARAM>(hwnd.value), -1);
        return 0;
    case WM_IME_CHAR:  // a window that does not take committed text gets it as typed characters
        SendMessageW(hwnd, WM_CHAR, wParam, lParam);
        return 0;
    case WM_SYSCHAR:
        if (wParam == L' ' && (lParam & (1L << 29))) SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, L' ');
        return 0;
    case WM_SETICON: {
        const wchar_t* slot = wParam == ICON_BIG ? L"#Icon.Big" : L"#Icon.Small";
        const HANDLE old = GetPropW(hwnd, slot);
        SetPropW(hwnd, slot, HANDLE(static_cast<std::uint32_t>(lParam)));
        return static_cast<LRESULT>(old.value);
    }
    case WM_GETICON: {
        HANDLE icon = GetPropW(hwnd, wParam == ICON_BIG ? L"#Icon.Big" : L"#Icon.Small");
        // ICON_SMALL2 falls back on the big icon.
        if (!icon && wParam == ICON_SMALL2) icon = GetPropW(hwnd, L"#Icon.Big");
        return static_cast<LRESULT>(icon.value);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return DefaultControlColour(msg, wParam);
    case WM_QUERYDRAGICON: return static_cast<LRESULT>(GetClassLongPtrW(hwnd, GCLP_HICON));
    case WM_CANCELMODE:
        // Cancelling a mode also ends a menu being tracked.
        EndMenu();
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1L << 29))) SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        // Shift+F10 asks for the context menu, as the context-menu key does.
        if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000))
            SendMessageW(hwnd, WM_CONTEXTMENU, static_cast<WPARAM>(hwnd.value), -1);
        return 0;
    case WM_SHOWWINDOW:
    case WM_GETMINMAXINFO:
    default:
        return 0;
    }
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w) return FALSE;
    if (!(w->exStyle & WS_EX_LAYERED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    w->layeredFlags = flags & (LWA_ALPHA | LWA_COLORKEY);
    w->alpha = alpha;
    w->colorKey = key;
    w->layeredImage.clear();
    w->perPixelAlpha = false;
    NoteTopLevelsChangedLocked();
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || !(w->exStyle & WS_EX_LAYERED)) return FALSE;
    if (key) *key = w->colorKey;
    if (alpha) *alpha = w->alpha;
    if (flags) *flags = w->layeredFlags;
    return TRUE;
}

BOOL platform::UpdateLayeredWindowImage(HWND hwnd, const POINT* dest, const SIZE* size, const std::uint32_t* pixels,
                                        COLORREF key, const BLENDFUNCTION* blend, DWORD flags)
{
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return FALSE;
        if (!(w->exStyle & WS_EX_LAYERED) || (size && (size->cx < 0 || size->cy < 0))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    if (dest || size) {
        RECT r;
        GetWindowRect(hwnd, &r);
        const int x = dest ? dest->x : r.left, y = dest ? dest->y : r.top;
        const int cx = size ? size->cx : r.right - r.left, cy = size ? size->cy : r.bottom - r.top;
        SetWindowPos(hwnd, HWND(), x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w) return FALSE;
    w->layeredFlags = 0;
    w->alpha = blend ? blend->SourceConstantAlpha : 255;
    if (flags & ULW_ALPHA) w->layeredFlags |= LWA_ALPHA;
    if (flags & ULW_COLORKEY) w->layeredFlags |= LWA_COLORKEY;
    w->colorKey = key;
    const int width = w->rcWindow.right - w->rcWindow.left, height = w->rcWindow.bottom - w->rcWindow.top;
    // The image is `size` large (the window's size when not given); a window that came out
    // larger keeps the rest clear, so a short image is never read past its end.
    const int imageWidth = size ? size->cx : width, imageHeight = size ? size->cy : height;
    if (pixels && width > 0 && height > 0) {
        // The image replaces the window's surface content.
        EnsureSurfaceLocked(*w);
        cairo_surface_flush(w->surface);
        unsigned char* data = cairo_image_surface_get_data(w->surface);
        const int stride = cairo_image_surface_get_stride(w->surface);
        const bool perPixel = blend && (blend->AlphaFormat & AC_SRC_ALPHA);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
            if (perPixel && y < imageHeight && width <= imageWidth) {
                std::memcpy(row, pixels + static_cast<size_t>(y) * imageWidth, static_cast<size_t>(width) * 4);
                continue;
            }
            for (int x = 0; x < width; ++x) {
                if (x >= imageWidth || y >= imageHeight) {
                    row[x] = 0;
                    continue;
                }
                std::uint32_t p = pixels[static_cast<size_t>(y) * imageWidth + x];
                if (!perPixel) p |= 0xFF000000u;
                row[x] = p;
            }
        }
        cairo_surface_mark_dirty(w->surface);
        w->layeredSize = SIZE { width, height };
        w->perPixelAlpha = perPixel && (flags & ULW_ALPHA);
    }
    NoteTopLevelsChangedLocked();
    if (const Backend* b = ActiveBackend(); b && IsDesktop(w->parent)) {
        cairo_rectangle_int_t all { 0, 0, width, height };
        cairo_region_t* whole = cairo_region_create_rectangle(&all);
        b->damaged(hwnd, whole);
        cairo_region_destroy(whole);
    }
    return TRUE;
}
