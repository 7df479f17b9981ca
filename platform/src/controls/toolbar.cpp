// The toolbar ("ToolbarWindow32"): a row of buttons with texts from a string pool, hot
// tracking, presses reported as NM_LDOWN and clicks as WM_COMMAND to the parent, and custom
// drawing of the bar and of each button. Images are not drawn: the bar's users size them 0.
#include <algorithm>
#include <vector>

#include "common_controls_internal.h"

namespace platform::controls {
namespace {

constexpr int kPadX = 7;  // either side of an autosized button's content
constexpr int kImageGap = 4;
constexpr int kSeparator = 8;
constexpr int kDivider = 2;

// Each button owns a copy of its text, so later changes to the string pool don't reach it. For a
// separator, `bitmap` holds its width in pixels instead of an image index.
struct ToolButton {
    int bitmap { 0 };
    int command { 0 };
    BYTE state { 0 };
    BYTE style { 0 };
    DWORD_PTR data { 0 };
    std::wstring text;
};

// State of one bar. `hot` and `pressed` are indexes into `buttons`, with -1 for none, so code that
// inserts or erases buttons has to consider whether they still name the same button.
struct Toolbar {
    std::vector<ToolButton> buttons;
    std::vector<std::wstring> strings;
    SIZE bitmap { 16, 15 };
    SIZE button { 0, 0 };  // 0: from the bitmap and the font
    HFONT font;
    int hot { -1 };
    int pressed { -1 };  // the button the mouse holds down
    // True while a TrackMouseEvent leave request is pending, so that mouse moves don't ask again.
    bool tracking { false };
};

SharedStateTable<Toolbar> g_bars;

int Count(const Toolbar& b) { return static_cast<int>(b.buttons.size()); }
// Takes a pointer-sized index so a message parameter can be tested before it is narrowed to int.
// The value -1 used for "none" fails here, so callers need no separate test for it.
bool Valid(const Toolbar& b, std::intptr_t i) { return i >= 0 && i < Count(b); }
bool Separator(const ToolButton& b) { return (b.style & BTNS_SEP) != 0; }
bool Enabled(const ToolButton& b) { return (b.state & TBSTATE_ENABLED) != 0; }

// Finds a button by command in bar order; if several share a command, the first one wins. The
// search includes separators and hidden buttons.
int IndexOf(const Toolbar& b, std::intptr_t command)
{
    for (int i = 0; i < Count(b); ++i)
        if (b.buttons[static_cast<size_t>(i)].command == command) return i;
    return -1;
}

UINT TextFormat(const ToolButton& b) { return DT_SINGLELINE | DT_CENTER | DT_VCENTER | ((b.style & BTNS_NOPREFIX) ? DT_NOPREFIX : 0); }

// Measures with the same font and format flags that drawing uses, so an "&" prefix takes no width
// unless BTNS_NOPREFIX is set. Empty text gives a zero size without touching a device context.
SIZE TextSize(HWND hwnd, const Toolbar& b, const ToolButton& button)
{
    if (button.text.empty()) return SIZE {};
    HDC dc = GetDC(hwnd);
    auto old = SelectObject(dc, b.font ? b.font : DefaultControlFont());
    RECT r {};
    DrawTextW(dc, button.text.c_str(), static_cast<int>(button.text.size()), &r, TextFormat(button) | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return SIZE { r.right - r.left, r.bottom - r.top };
}

// An explicit height from TB_SETBUTTONSIZE wins. Otherwise the taller of image and text decides:
// with the default 15 pixel bitmap and a 16 pixel font line, max(15 + 7, 16 + 8) gives 24.
int ButtonHeight(const Toolbar& b)
{
    if (b.button.cy > 0) return b.button.cy;
    return std::max(static_cast<int>(b.bitmap.cy) + 7, FontLineHeight(b.font) + 8);
}

// The buttons start below the divider line when the bar has one. Layout and AutoSize both add this
// offset, so the window height and the button rectangles agree.
int Top(HWND hwnd) { return (StyleOf(hwnd) & CCS_NODIVIDER) ? 0 : kDivider; }

// Every button's rectangle, left to right; hidden buttons take no room.
std::vector<RECT> Layout(HWND hwnd, const Toolbar& b)
{
    // Nothing is cached: each call measures afresh, so there is no stored layout to refresh when
    // buttons, font or style change. Entry i belongs to button i, which is why hidden buttons
    // still get a rectangle, of zero width.
    std::vector<RECT> rects;
    const int top = Top(hwnd), height = ButtonHeight(b);
    const bool list = (StyleOf(hwnd) & TBSTYLE_LIST) != 0;
    int x = 0;
    for (const ToolButton& button : b.buttons) {
        int width = 0;
        if (button.state & TBSTATE_HIDDEN) width = 0;
        else if (Separator(button)) width = button.bitmap > 0 ? button.bitmap : kSeparator;
        else if ((button.style & BTNS_AUTOSIZE) || b.button.cx <= 0) {
            const int text = TextSize(hwnd, b, button).cx;
            const int image = b.bitmap.cx > 0 ? b.bitmap.cx : 0;
            // List style puts text beside the image, otherwise the wider of the two counts. With a
            // 16 pixel image and 30 pixel text, list style gives 16 + 4 + 30 = 50 and the other
            // 30; the padding then adds 14, for 64 or 44. The gap is counted only when both parts
            // are present.
            const int content = list ? image + (image && text ? kImageGap : 0) + text : std::max(image, text);
            width = std::max(content + 2 * kPadX, b.button.cx > 0 && !(button.style & BTNS_AUTOSIZE) ? b.button.cx : 0);
        } else {
            width = b.button.cx;
        }
        rects.push_back(RECT { x, top, x + width, top + height });
        x += width;
    }
    return rects;
}

// Returns the index of the button under the point, or a negative value off the buttons. A negative
// result carries the nearest button's index with its sign turned, so callers must test `hit >= 0`
// before they index with it.
int HitTest(HWND hwnd, const Toolbar& b, POINT pt)
{
    const std::vector<RECT> rects = Layout(hwnd, b);
    int nearest = 0;
    for (int i = 0; i < Count(b); ++i) {
        const RECT& r = rects[static_cast<size_t>(i)];
        // Hidden buttons have an empty rectangle and must not become the nearest one either.
        if (r.right <= r.left) continue;
        if (PtInRect(&r, pt)) return Separator(b.buttons[static_cast<size_t>(i)]) ? -i : i;
        // Keeps the last visible button that starts at or left of the point. With three 40 pixel
        // buttons, x = 130 leaves 2 here and the result is -2.
        if (pt.x >= r.left) nearest = i;
    }
    // Off the buttons: the nearest one, negative (Windows cannot tell the first apart from -0).
    return nearest > 0 ? -nearest : -1;
}

void InvalidateButton(HWND hwnd, const Toolbar& b, int index)
{
    if (!Valid(b, index)) return;
    // The rectangle comes from the current layout, so this repaints where the button is now. A
    // change that moves other buttons needs the whole bar invalidated instead.
    const RECT r = Layout(hwnd, b)[static_cast<size_t>(index)];
    InvalidateRect(hwnd, &r, TRUE);
}

void SetHot(HWND hwnd, Toolbar& b, int index)
{
    // Mouse moves arrive constantly; without this test each one over the same button would repaint
    // it.
    if (index == b.hot) return;
    // The old button has to be invalidated as well as the new one, or its raised edge would stay
    // on screen. An index of -1 is ignored by InvalidateButton, so going to or from "none" needs
    // no special case.
    InvalidateButton(hwnd, b, b.hot);
    b.hot = index;
    InvalidateButton(hwnd, b, b.hot);
}

// Translates the stored TBSTATE bits and the hot index into the CDIS bits that custom draw uses.
// The index must be valid. The enabled bit is inverted, since custom draw reports disabled.
UINT ItemState(const Toolbar& b, int index)
{
    const ToolButton& button = b.buttons[static_cast<size_t>(index)];
    UINT state = 0;
    if (index == b.hot) state |= CDIS_HOT;
    if (button.state & TBSTATE_PRESSED) state |= CDIS_SELECTED;
    if (button.state & TBSTATE_CHECKED) state |= CDIS_CHECKED;
    if (button.state & TBSTATE_INDETERMINATE) state |= CDIS_INDETERMINATE;
    if (!Enabled(button)) state |= CDIS_DISABLED;
    return state;
}

// Draws from the `state` argument rather than from `button.state`, so what the caller passes
// decides the look.
void DrawButton(HDC dc, const Toolbar& b, const ToolButton& button, RECT r, UINT state)
{
    if (Separator(button)) {
        const int x = (r.left + r.right) / 2;
        RECT line { x - 1, r.top + 2, x + 1, r.bottom - 2 };
        DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        return;
    }
    // Pressed and checked share the sunken edge and take precedence over hot, so a checked button
    // under the mouse stays sunken.
    if (state & (CDIS_SELECTED | CDIS_CHECKED)) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    else if (state & CDIS_HOT) DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    RECT text = r;
    // Room for the image is kept free at the left whenever the bitmap width isn't 0, so the text
    // is centred in what remains.
    if (b.bitmap.cx > 0) text.left += b.bitmap.cx + kImageGap;
    if (state & CDIS_SELECTED) OffsetRect(&text, 1, 1);
    SetTextColor(dc, GetSysColor((state & CDIS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawCellText(dc, button.text, text, TextFormat(button));
}

// Paints background, divider and buttons, asking the parent at each custom draw stage. Any of
// these notifications may run program code that changes or destroys the bar, so the table is
// looked up again after them before the bar is used further. Every path still reaches the final
// SelectObject and EndPaint.
void Paint(HWND hwnd, Toolbar& b)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    if (!(StyleOf(hwnd) & TBSTYLE_TRANSPARENT)) FillRect(dc, &c, SysBrush(COLOR_BTNFACE));
    if (!(StyleOf(hwnd) & CCS_NODIVIDER)) {
        RECT line { c.left, c.top, c.right, c.top + kDivider };
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    }
    auto oldFont = SelectObject(dc, b.font ? b.font : DefaultControlFont());
    SetBkMode(dc, TRANSPARENT);
    NMTBCUSTOMDRAW cd;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = c;
    // The answer governs the whole pass: CDRF_SKIPDEFAULT drops all buttons, CDRF_NOTIFYITEMDRAW
    // turns on the notification before each button, and CDRF_NOTIFYPOSTPAINT asks for one at the
    // end.
    const LRESULT asked = SendCustomDraw(hwnd, &cd.nmcd, CDDS_PREPAINT);
    if (g_bars.Find(hwnd) && !(asked & CDRF_SKIPDEFAULT)) {
        const std::vector<RECT> rects = Layout(hwnd, b);
        // Rectangles were taken before the loop, while a notification can add or delete buttons,
        // so both sizes bound the index on every turn.
        for (int i = 0; i < Count(b) && i < static_cast<int>(rects.size()); ++i) {
            const RECT r = rects[static_cast<size_t>(i)];
            if (r.right <= r.left) continue;
            // A copy, because the parent may alter the button list during the notification below
            // and a reference into the vector could then dangle.
            const ToolButton button = b.buttons[static_cast<size_t>(i)];
            cd.nmcd.rc = r;
            cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(button.command);
            cd.nmcd.uItemState = ItemState(b, i);
            cd.nmcd.lItemlParam = static_cast<LPARAM>(button.data);
            cd.clrText = GetSysColor(COLOR_BTNTEXT);
            cd.clrBtnFace = GetSysColor(COLOR_BTNFACE);
            cd.rcText = r;
            LRESULT item = CDRF_DODEFAULT;
            if (asked & CDRF_NOTIFYITEMDRAW) {
                item = SendCustomDraw(hwnd, &cd.nmcd, CDDS_ITEMPREPAINT);
                if (!g_bars.Find(hwnd)) break;
            }
            // The item state is read back from the notification structure, so a parent that clears
            // CDIS_HOT or CDIS_SELECTED there changes how the button is drawn.
            if (!(item & CDRF_SKIPDEFAULT)) DrawButton(dc, b, button, r, cd.nmcd.uItemState);
            if (item & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(hwnd, &cd.nmcd, CDDS_ITEMPOSTPAINT);
            if (!g_bars.Find(hwnd)) break;
        }
    }
    if (g_bars.Find(hwnd) && (asked & CDRF_NOTIFYPOSTPAINT)) {
        cd.nmcd.rc = c;
        SendCustomDraw(hwnd, &cd.nmcd, CDDS_POSTPAINT);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// Sends a mouse notification and returns the parent's answer; callers take nonzero as "handled"
// and stop their own processing.
LRESULT NotifyMouse(HWND hwnd, UINT code, int command, POINT pt, LPARAM hit)
{
    NMMOUSE nm;
    // Widening through a signed type keeps a command of -1 as all one bits in the pointer-sized
    // field, instead of 0xFFFFFFFF on a 64-bit build.
    nm.dwItemSpec = static_cast<DWORD_PTR>(static_cast<std::intptr_t>(command));
    nm.pt = pt;
    nm.dwHitInfo = hit;
    return SendNotify(hwnd, code, &nm.hdr);
}

// While a button is held, moves only update its pressed look and hot tracking stands still.
// Otherwise the flat style is needed for hot tracking.
void MouseMove(HWND hwnd, Toolbar& b, POINT pt)
{
    const int hit = HitTest(hwnd, b, pt);
    if (Valid(b, b.pressed)) {
        // A held button shows pressed only while the pointer is over it.
        ToolButton& held = b.buttons[static_cast<size_t>(b.pressed)];
        const BYTE next = hit == b.pressed ? (held.state | TBSTATE_PRESSED) : (held.state & ~TBSTATE_PRESSED);
        if (next != held.state) held.state = next, InvalidateButton(hwnd, b, b.pressed);
        return;
    }
    if (!(StyleOf(hwnd) & TBSTYLE_FLAT)) return;
    // A leave request is used up by the one WM_MOUSELEAVE it produces, so it is made again on the
    // first move after that. Without it the last hot button would stay raised once the mouse is
    // gone.
    if (!b.tracking) {
        TRACKMOUSEEVENT track;
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd;
        b.tracking = TrackMouseEvent(&track) != FALSE;
    }
    SetHot(hwnd, b, hit >= 0 && Enabled(b.buttons[static_cast<size_t>(hit)]) ? hit : -1);
}

void ButtonDown(HWND hwnd, Toolbar& b, POINT pt)
{
    const int hit = HitTest(hwnd, b, pt);
    const int command = hit >= 0 ? b.buttons[static_cast<size_t>(hit)].command : -1;
    // The parent sees the press first, with command -1 when no button was hit. A nonzero answer
    // means it dealt with the press itself, for example by opening a menu, and no button goes
    // down.
    if (NotifyMouse(hwnd, NM_LDOWN, command, pt, hit) || !g_bars.Find(hwnd)) return;
    // Looked up again by command because the notification may have inserted or deleted buttons,
    // which would make `hit` point elsewhere.
    const int index = IndexOf(b, command);
    if (hit < 0 || index < 0 || !Enabled(b.buttons[static_cast<size_t>(index)])) return;
    b.pressed = index;
    b.buttons[static_cast<size_t>(index)].state |= TBSTATE_PRESSED;
    InvalidateButton(hwnd, b, index);
    // Capture brings the button release here even if the mouse has left the bar by then.
    SetCapture(hwnd);
}

// Finishes a press: a click counts only if the mouse is released over the same button that went
// down.
void ButtonUp(HWND hwnd, Toolbar& b, POINT pt)
{
    const int index = b.pressed;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler would
    // otherwise treat the release as a lost capture. The capture is also given back when the held
    // button has been deleted meanwhile and `index` is -1.
    b.pressed = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!Valid(b, index)) return;
    ToolButton& button = b.buttons[static_cast<size_t>(index)];
    button.state &= ~TBSTATE_PRESSED;
    InvalidateButton(hwnd, b, index);
    if (HitTest(hwnd, b, pt) != index) return;
    // Toggled before the notifications go out, so a handler that queries the button already sees
    // its new state.
    if (button.style & BTNS_CHECK) button.state ^= TBSTATE_CHECKED;
    // Copied out because `button` refers into the vector, which the NM_CLICK handler may change.
    const int command = button.command;
    if (NotifyMouse(hwnd, NM_CLICK, command, pt, index) || !g_bars.Find(hwnd)) return;
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED), ToLParam(hwnd));
}

std::wstring TextOf(const Toolbar& b, INT_PTR string)
{
    // Values below 0x10000 are indexes into the string pool, not pointers. An index past the
    // pool's end gives empty text, so strings have to be added before the buttons that use them.
    if (string >= 0 && string < 0x10000) {
        return string < static_cast<INT_PTR>(b.strings.size()) ? b.strings[static_cast<size_t>(string)] : std::wstring();
    }
    return reinterpret_cast<const wchar_t*>(string);
}

// Inserts `count` buttons before position `at`, where `at` equal to the count appends. The new
// buttons are built in full first, so refused arguments leave the bar untouched.
bool InsertButtons(HWND hwnd, Toolbar& b, int at, const TBBUTTON* in, int count)
{
    if (!in || count < 0 || at < 0 || at > Count(b)) return false;
    std::vector<ToolButton> added;
    for (int i = 0; i < count; ++i) {
        ToolButton button;
        button.bitmap = in[i].iBitmap;
        button.command = in[i].idCommand;
        button.state = in[i].fsState;
        button.style = in[i].fsStyle;
        button.data = in[i].dwData;
        button.text = TextOf(b, in[i].iString);
        added.push_back(std::move(button));
    }
    b.buttons.insert(b.buttons.begin() + at, added.begin(), added.end());
    // Buttons from `at` on have moved, so a hot index there would name the wrong one; the next
    // mouse move sets it again. Appending leaves it alone.
    if (b.hot >= at) b.hot = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

// Strings follow one another, each ended by a null, the last by two.
LRESULT AddStrings(Toolbar& b, WPARAM instance, LPARAM lp)
{
    if (instance || !lp) return -1;
    // The pool index of the first new string is the result. With 3 strings present, adding
    // "Cut\0Copy\0\0" returns 3, and buttons can then use 3 and 4.
    const auto first = static_cast<LRESULT>(b.strings.size());
    for (auto* p = reinterpret_cast<const wchar_t*>(lp); *p; p += std::wcslen(p) + 1) b.strings.emplace_back(p);
    return first;
}

// Fits the bar to the parent's client width and its own button height, and by default docks it to
// the top or bottom edge.
void AutoSize(HWND hwnd, const Toolbar& b)
{
    const DWORD style = StyleOf(hwnd);
    HWND parent = GetParent(hwnd);
    if ((style & CCS_NORESIZE) || !parent) return;
    RECT pc;
    GetClientRect(parent, &pc);
    const int height = ButtonHeight(b) + Top(hwnd);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // SetWindowPos takes a child's position in parent client coordinates, while GetWindowRect
    // reports screen ones. The converted top is used when CCS_NOPARENTALIGN keeps the bar where it
    // is.
    MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&wr), 2);
    int y = wr.top;
    // CCS_BOTTOM consists of two bits, one of which is CCS_TOP, so the whole mask has to be
    // compared; a plain bit test would take a top bar for a bottom one.
    if (!(style & CCS_NOPARENTALIGN)) y = (style & CCS_BOTTOM) == CCS_BOTTOM ? pc.bottom - height : 0;
    SetWindowPos(hwnd, HWND(), 0, y, pc.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Handles the messages that name a button by command rather than index. An unknown command gives
// FALSE, except for TB_GETSTATE, where 0 would be a valid state and -1 marks the failure.
LRESULT ByCommand(HWND hwnd, Toolbar& b, UINT msg, WPARAM wp, LPARAM lp)
{
    const int index = IndexOf(b, static_cast<std::intptr_t>(static_cast<int>(wp)));
    if (index < 0) return msg == TB_GETSTATE ? -1 : FALSE;
    ToolButton& button = b.buttons[static_cast<size_t>(index)];
    const bool on = LOWORD(static_cast<std::uintptr_t>(lp)) != 0;
    auto set = [&](BYTE bit) {
        button.state = on ? (button.state | bit) : (button.state & ~bit);
        // The whole bar is repainted because hiding or showing a button shifts all those to its
        // right.
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    };
    switch (msg) {
    case TB_ENABLEBUTTON: return set(TBSTATE_ENABLED);
    case TB_CHECKBUTTON: return set(TBSTATE_CHECKED);
    case TB_PRESSBUTTON:
        // The program now owns the look: losing the mouse capture (to a menu) keeps it.
        if (index == b.pressed) b.pressed = -1;
        return set(TBSTATE_PRESSED);
    case TB_HIDEBUTTON: return set(TBSTATE_HIDDEN);
    case TB_ISBUTTONENABLED: return Enabled(button) ? TRUE : FALSE;
    case TB_ISBUTTONCHECKED: return (button.state & TBSTATE_CHECKED) ? TRUE : FALSE;
    case TB_ISBUTTONPRESSED: return (button.state & TBSTATE_PRESSED) ? TRUE : FALSE;
    case TB_GETSTATE: return button.state;
    case TB_SETSTATE:
        button.state = static_cast<BYTE>(LOWORD(static_cast<std::uintptr_t>(lp)));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TB_GETBUTTONTEXTW:
        // Copies the terminating null too, so the caller's buffer needs the returned length plus
        // one. A null buffer just asks for the length.
        if (auto* out = reinterpret_cast<wchar_t*>(lp)) std::copy_n(button.text.c_str(), button.text.size() + 1, out);
        return static_cast<LRESULT>(button.text.size());
    default: return FALSE;
    }
}

LRESULT ToolbarHandle(HWND hwnd, Toolbar& b, UINT msg, WPARAM wp, LPARAM lp)
{
    // Going through int restores the sign: a -1 that arrives as 0xFFFFFFFF in a 64-bit WPARAM
    // becomes -1 again and is rejected as an index.
    const auto index = static_cast<std::intptr_t>(static_cast<int>(wp));
    const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
    switch (msg) {
    case WM_CREATE: AutoSize(hwnd, b); return 0;
    case WM_PAINT: Paint(hwnd, b); return 0;
    // Claims the background as erased, which avoids flicker; Paint fills it unless the bar is
    // transparent.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        b.font = HFONT(static_cast<std::uint32_t>(wp));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(b.font.value);
    case WM_MOUSEMOVE: MouseMove(hwnd, b, pt); return 0;
    case WM_MOUSELEAVE:
        b.tracking = false;
        // A held button keeps the hot state as it is, since the press is still in progress under
        // capture.
        if (!Valid(b, b.pressed)) SetHot(hwnd, b, -1);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: ButtonDown(hwnd, b, pt); return 0;
    case WM_LBUTTONUP: ButtonUp(hwnd, b, pt); return 0;
    case WM_CAPTURECHANGED:
        // `lp` is the window that gains the capture. If it is another one, the press is cancelled
        // without a click.
        if (Valid(b, b.pressed) && HwndFrom(static_cast<std::uintptr_t>(lp)) != hwnd) {
            b.buttons[static_cast<size_t>(b.pressed)].state &= ~TBSTATE_PRESSED;
            InvalidateButton(hwnd, b, b.pressed);
            b.pressed = -1;
        }
        return 0;
    // Commands of menus the bar owns go on to its parent.
    case WM_COMMAND:
        if (HWND parent = GetParent(hwnd)) return SendMessageW(parent, msg, wp, lp);
        return 0;
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_SETBITMAPSIZE:
        // The size arrives packed in one value, width in the low word and height in the high word.
        // A width of 0 removes the image and its gap from the layout.
        b.bitmap = SIZE { LOWORD(static_cast<std::uintptr_t>(lp)), HIWORD(static_cast<std::uintptr_t>(lp)) };
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TB_SETBUTTONSIZE:
        b.button = SIZE { LOWORD(static_cast<std::uintptr_t>(lp)), HIWORD(static_cast<std::uintptr_t>(lp)) };
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TB_GETBUTTONSIZE: {
        const std::vector<RECT> rects = Layout(hwnd, b);
        const int width = rects.empty() ? b.button.cx : rects.front().right - rects.front().left;
        return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(ButtonHeight(b)));
    }
    case TB_ADDSTRINGW: return AddStrings(b, wp, lp);
    case TB_ADDBUTTONSW: return InsertButtons(hwnd, b, Count(b), reinterpret_cast<const TBBUTTON*>(lp), static_cast<int>(wp)) ? TRUE : FALSE;
    case TB_INSERTBUTTONW:
        // Positions out of range are clamped rather than refused: with 5 buttons, index 9 appends
        // and -1 inserts at the front.
        return InsertButtons(hwnd, b, static_cast<int>(std::clamp<std::intptr_t>(index, 0, Count(b))), reinterpret_cast<const TBBUTTON*>(lp), 1) ? TRUE : FALSE;
    case TB_DELETEBUTTON:
        if (!Valid(b, index)) return FALSE;
        b.buttons.erase(b.buttons.begin() + index);
        // Later buttons move down by one, so an index at or beyond the deleted one no longer names
        // the same button and is dropped.
        if (b.hot >= index) b.hot = -1;
        if (b.pressed >= index) b.pressed = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TB_BUTTONCOUNT: return Count(b);
    case TB_GETBUTTON: {
        auto* out = reinterpret_cast<TBBUTTON*>(lp);
        if (!out || !Valid(b, index)) return FALSE;
        const ToolButton& button = b.buttons[static_cast<size_t>(index)];
        *out = TBBUTTON {};
        out->iBitmap = button.bitmap;
        out->idCommand = button.command;
        out->fsState = button.state;
        out->fsStyle = button.style;
        out->dwData = button.data;
        // Points into the button's own string, so the caller may use it only until that button is
        // changed, moved or deleted, and must not free it.
        out->iString = reinterpret_cast<INT_PTR>(button.text.c_str());
        return TRUE;
    }
    case TB_COMMANDTOINDEX: return IndexOf(b, index);
    case TB_GETITEMRECT:
        if (!lp || !Valid(b, index)) return FALSE;
        *reinterpret_cast<RECT*>(lp) = Layout(hwnd, b)[static_cast<size_t>(index)];
        return TRUE;
    case TB_HITTEST: return lp ? HitTest(hwnd, b, *reinterpret_cast<const POINT*>(lp)) : -1;
    case TB_GETHOTITEM: return b.hot;
    case TB_SETHOTITEM: {
        const int old = b.hot;
        SetHot(hwnd, b, Valid(b, index) ? static_cast<int>(index) : -1);
        return old;
    }
    case TB_AUTOSIZE: AutoSize(hwnd, b); return 0;
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_GETSTATE:
    case TB_SETSTATE:
    case TB_GETBUTTONTEXTW: return ByCommand(hwnd, b, msg, wp, lp);
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT ToolbarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DispatchToState(g_bars, hwnd, msg, wp, lp, ToolbarHandle); }

}  // namespace platform::controls
