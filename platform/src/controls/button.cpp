// The BUTTON control: push, default push, check boxes, radio buttons, group boxes and owner-drawn
// buttons.
#include <algorithm>
#include <vector>

#include "controls_internal.h"

namespace platform::controls {
namespace {

// Runs the button control as a message handler over a small record of state for each window.
// ButtonProc finds or makes the record and hands it to Handle, which turns mouse, keyboard and BM_
// messages into changes of that record. SetPushed and SetCheck store a change and invalidate the
// window, and the next WM_PAINT draws from the record. A completed press by mouse or space bar, or
// BM_CLICK, ends in Click, which updates the automatic types first and then tells the parent.
struct Button {
    WPARAM check { BST_UNCHECKED };
    // Drawn pressed. The mouse, the space bar and BM_SETSTATE can all set it.
    bool pushed { false };
    bool focused { false };
    // True from the mouse press until its release, or until capture or focus is lost. It is kept
    // apart from pushed, which drops to false while the pointer is dragged outside.
    bool tracking { false };
    UINT ownerAction { ODA_DRAWENTIRE };  // what changed since the last owner-drawn paint
    HFONT font;
    HANDLE image;
};

StateTable<Button> g_buttons;

// Read from the window style on each call, so a BM_SETSTYLE takes effect at once without a cached
// copy to update.
DWORD Type(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }

// These types can hold a check state; SetCheck ignores the rest. BS_PUSHLIKE lies outside
// BS_TYPEMASK, so a check box drawn as a push button still counts.
bool IsCheckType(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
        type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// Only marks the window as dirty, so several changes in a row can end in a single paint.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// The siblings of `hwnd` in its WS_GROUP group, in order.
std::vector<HWND> GroupOf(HWND hwnd)
{
    // Walk back to the window that opens the group, or to the first sibling if none has WS_GROUP.
    // For siblings A (WS_GROUP), B, C, D (WS_GROUP), starting at C gives A, and the forward walk
    // stops before D: the result is A, B, C, with C itself included.
    HWND first = hwnd;
    while (!(StyleOf(first) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
    }
    std::vector<HWND> group { first };
    for (HWND next = GetWindow(first, GW_HWNDNEXT); next && !(StyleOf(next) & WS_GROUP); next = GetWindow(next, GW_HWNDNEXT))
        group.push_back(next);
    return group;
}

// Used by both clicks and BM_SETCHECK. It doesn't notify the parent; that is left to Click.
void SetCheck(HWND hwnd, Button& b, WPARAM check)
{
    if (!IsCheckType(Type(hwnd))) return;
    // Values the type can't show become checked: 2 sent to a two-state check box is stored as 1,
    // and so is 7 sent to any type.
    if (check > BST_INDETERMINATE || (check == BST_INDETERMINATE && Type(hwnd) != BS_3STATE && Type(hwnd) != BS_AUTO3STATE))
        check = BST_CHECKED;
    if (b.check == check) return;
    b.check = check;
    Redraw(hwnd);
}

// The plain types, such as BS_CHECKBOX, just notify and leave the new state to the parent.
void Click(HWND hwnd, Button& b)
{
    switch (Type(hwnd)) {
    case BS_AUTOCHECKBOX: SetCheck(hwnd, b, b.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles unchecked, checked, indeterminate: 0, 1, 2, then 0 again.
    case BS_AUTO3STATE: SetCheck(hwnd, b, (b.check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        for (HWND other : GroupOf(hwnd)) {
            if (other == hwnd) continue;
            // The type bits mean something else in other window classes, so the class is compared
            // before they are read. A name too long for the buffer is cut to 15 characters and
            // can't match.
            wchar_t cls[16] {};
            GetClassNameW(other, cls, 16);
            // Sent as a message, since the sibling's state is in its own record and its window
            // procedure may have been replaced.
            if (std::wstring(cls) == L"Button" && (StyleOf(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        SetCheck(hwnd, b, BST_CHECKED);
        break;
    default: break;
    }
    // Comes after the state change, so a parent that asks for BM_GETCHECK in its handler gets the
    // new value. It is also sent when a radio button that is already checked is clicked again.
    NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, Button& b, bool pushed)
{
    // Mouse moves and key repeats call this with an unchanged value, which must not cause a
    // repaint.
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    b.ownerAction = ODA_SELECT;
    Redraw(hwnd);
}

bool Inside(HWND hwnd, LPARAM lp)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // With the mouse captured, coordinates can be negative, and GET_X_LPARAM and GET_Y_LPARAM keep
    // the sign. PtInRect leaves out the right and bottom edges: in a button 80 wide, x = 79 is
    // inside and x = 80 is not.
    return PtInRect(&r, POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) }) != FALSE;
}

void DrawOwner(HWND hwnd, Button& b, HDC dc)
{
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    // The action is reported once and then set back, so a later paint with no change of state,
    // such as after being uncovered, asks for the whole button.
    dis.itemAction = b.ownerAction;
    b.ownerAction = ODA_DRAWENTIRE;
    if (b.pushed) dis.itemState |= ODS_SELECTED;
    if (b.focused) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    GetClientRect(hwnd, &dis.rcItem);
    // SendMessageW returns after the parent has drawn, so passing the address of a local structure
    // works.
    SendMessageW(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void DrawCheckMark(HDC dc, const RECT& box, WPARAM check, bool radio)
{
    HBRUSH face = SysBrush(check == BST_INDETERMINATE ? COLOR_BTNFACE : COLOR_WINDOW);
    if (radio) {
        auto oldBrush = SelectObject(dc, face);
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        if (check == BST_CHECKED) {
            SelectObject(dc, SysBrush(COLOR_WINDOWTEXT));
            // Inset by 4 on each side: in the 13-pixel box from Paint the dot is 5 pixels wide.
            Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
        }
        SelectObject(dc, oldBrush);
        return;
    }
    RECT inner = box;
    FillRect(dc, &inner, face);
    RECT edge = box;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    if (check == BST_UNCHECKED) return;
    // The tick is one stroke repeated on three rows to make it thick. With the box at (0, 0) the
    // first runs from (3, 5) to (5, 7) and up to (10, 2). The indeterminate state gets the same
    // tick on the button face colour.
    const int x = box.left + 3, y = box.top + 5;
    for (int i = 0; i < 3; ++i) {
        MoveToEx(dc, x, y + i, nullptr);
        LineTo(dc, x + 2, y + 2 + i);
        LineTo(dc, x + 7, y - 3 + i);
    }
}

// Each path must reach EndPaint, the early return for owner-drawn buttons included; otherwise the
// window stays invalid and WM_PAINT keeps coming.
void Paint(HWND hwnd, Button& b)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const DWORD style = StyleOf(hwnd), type = style & BS_TYPEMASK;
    RECT client;
    GetClientRect(hwnd, &client);
    if (type == BS_OWNERDRAW) {
        DrawOwner(hwnd, b, dc);
        EndPaint(hwnd, &ps);
        return;
    }
    // A check box or radio button with BS_PUSHLIKE takes the push button drawing.
    const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE);
    HBRUSH brush = ControlBrush(hwnd, dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    else SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    FillRect(dc, &client, brush);
    auto oldFont = SelectObject(dc, b.font ? b.font : DefaultControlFont());
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = WindowText(hwnd);
    RECT textRect = client;
    if (type == BS_GROUPBOX) {
        SIZE extent {};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        // The frame starts half a text line down, so that its top edge runs through the middle of
        // the caption: with text 16 high it starts at 8.
        RECT frame { client.left, client.top + extent.cy / 2, client.right, client.bottom };
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        // Painted over the frame to open a gap for the caption, with 2 pixels to spare at either
        // side. Text 40 wide gives a label from 8 to 52 and text starting at 10.
        RECT label { client.left + 8, client.top, client.left + 8 + extent.cx + 4, client.top + extent.cy };
        if (!text.empty()) FillRect(dc, &label, brush);
        TextOutW(dc, label.left + 2, label.top, text.c_str(), static_cast<int>(text.size()));
    } else if (push) {
        RECT edge = client;
        if (type == BS_DEFPUSHBUTTON) {
            FrameRect(dc, &edge, SysBrush(COLOR_WINDOWFRAME));
            // The raised or sunken edge moves in by one pixel to leave the default button's dark
            // frame visible.
            InflateRect(&edge, -1, -1);
        }
        // A push-like check box stays down for as long as it is checked.
        const bool down = b.pushed || ((style & BS_PUSHLIKE) && b.check == BST_CHECKED);
        DrawEdge(dc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        if (down) OffsetRect(&textRect, 1, 1);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (b.focused) {
            RECT focus = client;
            InflateRect(&focus, -4, -4);
            DrawFocusRect(dc, &focus);
        }
    } else {
        constexpr int kBox = 13;
        const int top = client.top + (client.bottom - client.top - kBox) / 2;
        const bool leftText = (style & BS_LEFTTEXT) != 0;
        // In a client area 100 wide and 20 high the box starts at y = 3. It spans 0 to 13 with
        // text from 17, or with BS_LEFTTEXT 87 to 100 with text from 0 to 83.
        RECT box { leftText ? client.right - kBox : client.left, top, 0, top + kBox };
        box.right = box.left + kBox;
        DrawCheckMark(dc, box, b.check, IsRadio(type));
        textRect.left = leftText ? client.left : box.right + 4;
        textRect.right = leftText ? box.left - 4 : client.right;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT DialogCode(HWND hwnd)
{
    switch (Type(hwnd)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    // An owner-drawn button is no push button to the dialog manager, which would otherwise
    // restyle it into one when it takes the focus.
    default: return DLGC_BUTTON;
    }
}

LRESULT Handle(HWND hwnd, Button& b, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: Paint(hwnd, b); return 0;
    // Claims the background as erased, because Paint fills the client area itself; for an
    // owner-drawn button the drawing is left to the parent.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
        // The default procedure stores the new text before the repaint reads it back.
        const LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
        Redraw(hwnd);
        return r;
    }
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_SETFONT:
        // The font is kept by handle and not deleted here. A zero handle makes Paint fall back to
        // the default control font.
        b.font = HFONT(static_cast<std::uint32_t>(wp));
        if (LOWORD(static_cast<std::uintptr_t>(lp))) Redraw(hwnd);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(b.font.value);
    case WM_GETDLGCODE: return DialogCode(hwnd);
    // A group box frames other controls: the mouse goes through it to them.
    case WM_NCHITTEST: return Type(hwnd) == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProcW(hwnd, msg, wp, lp);
    case WM_SETFOCUS:
        b.focused = true;
        b.ownerAction = ODA_FOCUS;
        Redraw(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        b.focused = false;
        if (b.tracking) {
            // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED back to
            // this window, where a set flag would cancel the press a second time.
            b.tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        SetPushed(hwnd, b, false);
        // Set after SetPushed, which may have put ODA_SELECT here.
        b.ownerAction = ODA_FOCUS;
        Redraw(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDBLCLK:
        // These types report the double click and don't start a press, so the release that follows
        // finds tracking false and is ignored. Other types fall through, and quick clicks count as
        // separate presses.
        if ((StyleOf(hwnd) & BS_NOTIFY) || IsRadio(Type(hwnd)) || Type(hwnd) == BS_OWNERDRAW) {
            NotifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (Type(hwnd) == BS_GROUPBOX) return 0;
        // Focus moves before capture and tracking start, so the focus handlers it runs see no
        // half-started press.
        if (GetFocus() != hwnd) SetFocus(hwnd);
        SetCapture(hwnd);
        b.tracking = true;
        SetPushed(hwnd, b, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging out releases the button and dragging back in presses it again, while tracking
        // stays set.
        if (b.tracking) SetPushed(hwnd, b, Inside(hwnd, lp));
        return 0;
    case WM_LBUTTONUP: {
        if (!b.tracking) return 0;
        b.tracking = false;
        // Worked out before SetPushed clears the flag it depends on.
        const bool clicked = b.pushed && Inside(hwnd, lp);
        SetPushed(hwnd, b, false);
        if (GetCapture() == hwnd) ReleaseCapture();
        // Comes last, with capture released and the button up, because the parent may open a
        // dialog from its handler.
        if (clicked) Click(hwnd, b);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture: the press is dropped without a click. The control's own
        // releases clear tracking beforehand and do nothing here.
        if (b.tracking) {
            b.tracking = false;
            SetPushed(hwnd, b, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wp == VK_SPACE) SetPushed(hwnd, b, true);
        return 0;
    case WM_KEYUP:
        // Needs a press seen by this button. A space bar pressed elsewhere and released here does
        // nothing, and losing the focus cancels the press too.
        if (wp == VK_SPACE && b.pushed) {
            SetPushed(hwnd, b, false);
            Click(hwnd, b);
        }
        return 0;
    case WM_CHAR: return 0;
    case BM_CLICK:
        if (!IsWindowEnabled(hwnd)) return 0;
        Click(hwnd, b);
        return 0;
    case BM_GETCHECK: return static_cast<LRESULT>(b.check);
    case BM_SETCHECK: SetCheck(hwnd, b, wp); return 0;
    case BM_GETSTATE:
        // The check value uses the low two bits and the flags sit above it: checked with focus is
        // 1 | 8 = 9.
        return static_cast<LRESULT>(b.check | (b.pushed ? BST_PUSHED : 0) | (b.focused ? BST_FOCUS : 0));
    case BM_SETSTATE: SetPushed(hwnd, b, wp != 0); return 0;
    case BM_SETSTYLE: {
        const DWORD style = StyleOf(hwnd);
        // Replaces the low 16 bits, which hold the button styles, and keeps the window styles
        // above them: 0x50010001 with wp = 0 becomes 0x50010000.
        SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~0xFFFFu) | (wp & 0xFFFF)));
        if (LOWORD(static_cast<std::uintptr_t>(lp))) Redraw(hwnd);
        return 0;
    }
    case BM_GETIMAGE: return static_cast<LRESULT>(b.image.value);
    case BM_SETIMAGE: {
        // The previous image goes back to the caller and isn't deleted here.
        const HANDLE old = b.image;
        b.image = HANDLE(static_cast<std::uint32_t>(lp));
        Redraw(hwnd);
        return static_cast<LRESULT>(old.value);
    }
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        // A framework object attached at creation may have set the font already.
        if (!g_buttons.Find(hwnd)) g_buttons.Create(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        // The record is gone after this, so the message goes straight to the default procedure and
        // not through Handle.
        g_buttons.Erase(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    // Messages before WM_NCCREATE come from a creation hook; they keep what they set, as the
    // control's window bytes would.
    Button* b = g_buttons.Find(hwnd);
    if (!b) b = g_buttons.Create(hwnd);
    return Handle(hwnd, *b, msg, wp, lp);
}

}  // namespace platform::controls
