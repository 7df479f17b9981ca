// The STATIC control: text, frames and rectangles, icons and bitmaps.
#include "controls_internal.h"

namespace platform::controls {
namespace {

// State held per window beside the window's own text. Each handle starts empty and is replaced by
// a message; the setters for icon and bitmap hand the old handle back to the caller, and nothing
// in this control deletes one.
struct Static {
    HFONT font;
    HICON icon;
    HBITMAP bitmap;
};

StateTable<Static> g_statics;

// A null rectangle marks the whole client area. The drawing happens later, when WM_PAINT arrives,
// so state must be stored by then.
void StaticRedraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// The style's type picks the image, not whichever handle is set: an SS_ICON static holding only a
// bitmap draws nothing. Paint has already filled the background, so a missing image leaves a plain
// rectangle.
void DrawImage(HDC dc, const RECT& client, const Static& s, DWORD style)
{
    if ((style & SS_TYPEMASK) == SS_ICON && s.icon) {
        const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        int x = client.left, y = client.top;
        // Centring halves the spare room. A client 100 wide with a 32-wide icon gives x = (0 + 100
        // - 32) / 2 = 34. If the client is only 20 wide, x is -6 and the icon is cut on both
        // sides.
        if (style & SS_CENTERIMAGE) {
            x = (client.left + client.right - cx) / 2;
            y = (client.top + client.bottom - cy) / 2;
        }
        DrawIconEx(dc, x, y, s.icon, cx, cy, 0, HBRUSH(), DI_NORMAL);
        return;
    }
    if ((style & SS_TYPEMASK) == SS_BITMAP && s.bitmap) {
        // Zeroed first, so if GetObjectW fails the size stays 0 by 0 and BitBlt copies nothing.
        BITMAP info {};
        GetObjectW(s.bitmap, sizeof(info), &info);
        HDC memory = CreateCompatibleDC(dc);
        // BitBlt copies between device contexts, so the bitmap is selected into a temporary one.
        // It must be selected out again before DeleteDC, because a bitmap can be in only one
        // device context at a time.
        auto old = SelectObject(memory, s.bitmap);
        int x = client.left, y = client.top;
        if (style & SS_CENTERIMAGE) {
            x = (client.left + client.right - info.bmWidth) / 2;
            y = (client.top + client.bottom - info.bmHeight) / 2;
        }
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
}

// Every path must pair BeginPaint with EndPaint, otherwise the update region stays and WM_PAINT
// keeps coming. Owner-drawn statics leave early, so they get neither the background fill nor the
// sunken edge at the end.
void Paint(HWND hwnd, Static& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const DWORD style = StyleOf(hwnd), type = style & SS_TYPEMASK;
    RECT client;
    GetClientRect(hwnd, &client);
    if (type == SS_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = client;
        // SendMessageW returns only after the parent has drawn, so the local struct and the paint
        // dc stay valid for the parent's whole turn. WM_DRAWITEM carries the control id in wParam.
        SendMessageW(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        EndPaint(hwnd, &ps);
        return;
    }
    switch (type) {
    case SS_BLACKRECT: FillRect(dc, &client, SysBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &client, SysBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &client, SysBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME: FrameRect(dc, &client, SysBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: FrameRect(dc, &client, SysBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &client, SysBrush(COLOR_WINDOW)); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT); break;
    default: {
        // This brush serves text and images alike, and the fill must come before either. The dc
        // goes along with WM_CTLCOLORSTATIC, so colours set on it during the call apply to the
        // text below.
        HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
        FillRect(dc, &client, brush);
        if (type == SS_ICON || type == SS_BITMAP) {
            DrawImage(dc, client, s, style);
            break;
        }
        auto oldFont = SelectObject(dc, s.font ? s.font : DefaultControlFont());
        // Set after ControlBrush, so it overrides a background mode set on the dc there, and the
        // filled brush shows between the letters.
        SetBkMode(dc, TRANSPARENT);
        const std::wstring text = WindowText(hwnd);
        UINT format = 0;
        // Left, centred and right text wraps at words. Any other type that reaches this point
        // becomes a single left-aligned line.
        if (type == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
        else if (type == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
        else if (type == SS_LEFT) format |= DT_LEFT | DT_WORDBREAK;
        else format |= DT_LEFT | DT_SINGLELINE;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        // DT_VCENTER takes effect only together with DT_SINGLELINE, hence the pair.
        if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
        // An ellipsis style cuts the text on its line instead of wrapping it.
        if (style & SS_ELLIPSISMASK) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
        // DrawTextW gets a copy, since client is still needed for the sunken edge.
        RECT r = client;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
        SelectObject(dc, oldFont);
        break;
    }
    }
    // Drawn last so that the fills above can't cover it.
    if (style & SS_SUNKEN) DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
    EndPaint(hwnd, &ps);
}

LRESULT StaticHandle(HWND hwnd, Static& s, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: Paint(hwnd, s); return 0;
    // Nonzero tells the system that the background is dealt with. Paint does its own filling,
    // which avoids a flash between erase and draw.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
        // The default procedure stores the new text first; Paint then reads it back through
        // WindowText.
        const LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
        StaticRedraw(hwnd);
        return r;
    }
    case WM_ENABLE:
        StaticRedraw(hwnd);
        if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, wp ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_SETFONT:
        s.font = HFONT(static_cast<std::uint32_t>(wp));
        // The low word of lParam is the caller's redraw flag. When it is zero, the new font shows
        // at the next repaint.
        if (LOWORD(static_cast<std::uintptr_t>(lp))) StaticRedraw(hwnd);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(s.font.value);
    case WM_GETDLGCODE: return DLGC_STATIC;
    // HTTRANSPARENT keeps clicks from reaching the button cases below, which test SS_NOTIFY again
    // for messages sent directly.
    case WM_NCHITTEST:
        // A static without SS_NOTIFY lets the mouse through to its parent, as on Windows.
        return (StyleOf(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    case STM_SETICON: {
        const HICON old = s.icon;
        s.icon = HICON(static_cast<std::uint32_t>(wp));
        StaticRedraw(hwnd);
        return static_cast<LRESULT>(old.value);
    }
    case STM_GETICON: return static_cast<LRESULT>(s.icon.value);
    case STM_SETIMAGE: {
        // Icons take the STM_SETICON path, so both messages share one field and one return value:
        // the previous icon. An image type other than icon or bitmap changes nothing and returns
        // 0.
        if (wp == IMAGE_ICON) return StaticHandle(hwnd, s, STM_SETICON, static_cast<WPARAM>(lp), 0);
        if (wp != IMAGE_BITMAP) return 0;
        const HBITMAP old = s.bitmap;
        s.bitmap = HBITMAP(static_cast<std::uint32_t>(lp));
        StaticRedraw(hwnd);
        return static_cast<LRESULT>(old.value);
    }
    case STM_GETIMAGE:
        if (wp == IMAGE_ICON) return static_cast<LRESULT>(s.icon.value);
        return wp == IMAGE_BITMAP ? static_cast<LRESULT>(s.bitmap.value) : 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        // A framework object attached at creation may have set the font already.
        Static* s = g_statics.Find(hwnd);
        if (!s) s = g_statics.Create(hwnd);
        // A name below 0x10000 is an integer resource id rather than a pointer, so it must not be
        // read as a string. A static with a real string for its name starts without an icon, and
        // STM_SETICON can supply one later.
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
        // An icon static names its icon in the window text: a system icon by ordinal.
        if (cs && (static_cast<DWORD>(cs->style) & SS_TYPEMASK) == SS_ICON && cs->lpszName &&
            reinterpret_cast<std::uintptr_t>(cs->lpszName) < 0x10000 && cs->lpszName)
            s->icon = LoadIconW(HINSTANCE(), cs->lpszName);
        // The result goes back unchanged, because a zero answer to WM_NCCREATE makes window
        // creation fail.
        const LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
        return r;
    }
    if (msg == WM_NCDESTROY) {
        // The return below matters: falling through would find no entry and create a fresh one for
        // a window that is going away.
        g_statics.Erase(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    // Messages before WM_NCCREATE come from a creation hook; they keep what they set, as the
    // control's window bytes would.
    Static* s = g_statics.Find(hwnd);
    if (!s) s = g_statics.Create(hwnd);
    return StaticHandle(hwnd, *s, msg, wp, lp);
}

}  // namespace platform::controls
