// The COMBOBOX control: a selection field (an "Edit" child in the drop-down style) and a
// "ComboLBox" pop-up list. The combo box talks to both children through messages only, so
// replaced window procedures on either still see everything.
#include <algorithm>

#include "controls_internal.h"
#include "listbox_internal.h"

namespace platform::controls {
namespace {

// Combines a painted field, a pop-up list and, in some styles, an edit child into one control. The
// list holds the items and the selection, and most CB_ messages are passed on to it as their LB_
// counterparts. Drop and CloseUp open and close the list and report to the parent, while
// ShowSelectionInEdit copies the selected text into the edit. Edit notifications come back through
// WM_COMMAND and leave as CBN_ codes. The Combo record keeps the sizes, the open state and the
// selection to restore on cancel.
constexpr int kEditId = 1001;

struct Combo {
    // Null in the drop-down list style, where the box paints the selected item and takes the focus
    // itself.
    HWND edit;
    HWND list;
    bool dropped { false };
    bool focused { false };
    bool quietEdit { false };  // the combo itself is setting the edit's text
    // The list index to go back to when the open list is cancelled; -1 stands for no selection.
    int selectionBeforeDrop { -1 };
    // Height of the closed box, borders included. It stays 0 until Create has measured it, which
    // keeps WM_WINDOWPOSCHANGING from forcing a height too early.
    int fieldHeight { 0 };
    // The list height asked for by the creation size or a later resize; DroppedListRect may use
    // more or less.
    int dropHeight { 0 };
    int dropWidth { 0 };  // CB_SETDROPPEDWIDTH; the list is never narrower than the box
    int minVisible { 30 };  // CB_SETMINVISIBLE: rows an open list shows, whatever the template's height
    HFONT font;
};

StateTable<Combo> g_combos;

// The low two bits of the style tell the three kinds apart.
DWORD Kind(HWND hwnd) { return StyleOf(hwnd) & 3; }
bool HasEdit(HWND hwnd) { return Kind(hwnd) == CBS_DROPDOWN || Kind(hwnd) == CBS_SIMPLE; }
void ComboboxRedraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

LRESULT ToList(const Combo& c, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(c.list, msg, wp, lp); }

// The list answers LB_ERR, which is -1, when nothing is selected.
int Current(const Combo& c) { return static_cast<int>(ToList(c, LB_GETCURSEL)); }

std::wstring ItemText(const Combo& c, int index)
{
    const LRESULT length = ToList(c, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    // A bad index, -1 included, gives an empty string.
    if (length < 0) return {};
    // Room for the terminator that LB_GETTEXT writes, cut off again below.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ToList(c, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void Layout(HWND hwnd, RECT& item, RECT& button)
{
    RECT c;
    GetClientRect(hwnd, &c);
    // With a client area of 100 by 24 and a scroll bar width of 17, the button spans x 81 to 98
    // and y 2 to 22, and the item spans x 3 to 80 and y 3 to 21. In a very narrow box the button
    // stops at the left border.
    InflateRect(&c, -2, -2);
    button = c;
    button.left = std::max(c.left, c.right - GetSystemMetrics(SM_CXVSCROLL));
    item = c;
    item.right = button.left;
    InflateRect(&item, -1, -1);
}

void ShowSelectionInEdit(HWND hwnd, Combo& c)
{
    if (!HasEdit(hwnd) || !c.edit) return;
    const int index = Current(c);
    // Setting the text makes the edit send its change notifications during the call. The flag has
    // FromEdit drop them, so the parent doesn't take them for typing.
    c.quietEdit = true;
    SetWindowTextW(c.edit, index >= 0 ? ItemText(c, index).c_str() : L"");
    SendMessageW(c.edit, EM_SETSEL, 0, -1);
    c.quietEdit = false;
}

// Where the open list goes, in screen coordinates: below the box, as tall as the template asks
// or as the minimum visible rows need, never past the last item; above the box when the work
// area has no room below, and never taller than the room it has (the list scrolls then).
RECT DroppedListRect(HWND hwnd, const Combo& c)
{
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // An empty list still opens one row high.
    const int count = std::max<int>(1, static_cast<int>(ToList(c, LB_GETCOUNT)));
    const int itemHeight = std::max<int>(1, static_cast<int>(ToList(c, LB_GETITEMHEIGHT, 0)));
    // The first n rows and the border; rows of a variable owner-drawn list are measured one by one.
    const bool variable = (StyleOf(hwnd) & CBS_OWNERDRAWVARIABLE) != 0;
    const auto rowsHeight = [&](int n) {
        if (!variable) return n * itemHeight + 2;
        int total = 2;
        for (int i = 0; i < n; ++i)
            total += std::max<int>(1, static_cast<int>(ToList(c, LB_GETITEMHEIGHT, static_cast<WPARAM>(std::min(i, count - 1)))));
        return total;
    };
    // The template's height or the minimum visible rows, whichever is more, but not past the last
    // item. With 16-pixel rows, a template height of 100 and 3 items, 100 is cut to 50; with 40
    // items and 30 rows visible it is 482.
    const int wanted = std::max({ c.dropHeight, rowsHeight(std::min(count, c.minVisible)), rowsHeight(1) });
    int height = std::min(wanted, rowsHeight(count));
    const int width = std::max(static_cast<int>(wr.right - wr.left), c.dropWidth);

    MONITORINFO mi;
    mi.cbSize = sizeof(mi);
    RECT work {};
    if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi)) work = mi.rcWork;
    else SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int below = static_cast<int>(work.bottom - wr.bottom);
    const int above = static_cast<int>(wr.top - work.top);
    // Opens upwards only when the list doesn't fit below and there is more room above; otherwise
    // it stays below and is shortened.
    const bool up = height > below && above > below;
    const int room = up ? above : below;
    if (height > room) {
        // Whole rows only, so the last one shown is not cut; at least one row even where there is no room.
        int rows = 1;
        while (rows < count && rowsHeight(rows + 1) <= room) ++rows;
        // With 100 pixels of room and 16-pixel rows, six rows take 98 and a seventh would need
        // 114, so six are shown.
        height = rowsHeight(rows);
    }
    RECT list;
    list.left = wr.left;
    list.right = wr.left + width;
    list.top = up ? wr.top - height : wr.bottom;
    list.bottom = list.top + height;
    return list;
}

void Drop(HWND hwnd, Combo& c)
{
    if (c.dropped || !c.list) return;
    // Sent before anything is measured, so a parent that fills the list in its handler gets the
    // right selection and height.
    NotifyParent(hwnd, CBN_DROPDOWN);
    c.selectionBeforeDrop = Current(c);
    const RECT list = DroppedListRect(hwnd, c);
    // Shown on top but not activated, so the focus stays with the box or its edit.
    SetWindowPos(c.list, HWND_TOPMOST, list.left, list.top, list.right - list.left, list.bottom - list.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    c.dropped = true;
    // Needs the list at its final size, which decides which rows are in view.
    if (c.selectionBeforeDrop >= 0) ToList(c, LB_SETTOPINDEX, static_cast<WPARAM>(c.selectionBeforeDrop));
    // From now on mouse input goes to the list, clicks outside it included.
    SetCapture(c.list);
    ComboboxRedraw(hwnd);
}

// Closes the list; an accepted choice becomes the selection and is told to the parent.
void CloseUp(HWND hwnd, Combo& c, bool accept)
{
    if (!c.dropped) return;
    // Cleared first: hiding the list, releasing the capture and notifying can lead back here, and
    // the second call must return at once.
    c.dropped = false;
    ShowWindow(c.list, SW_HIDE);
    if (GetCapture() == c.list) ReleaseCapture();
    // Arrow keys may have moved the selection while the list was open. A saved -1 clears it.
    if (!accept) ToList(c, LB_SETCURSEL, static_cast<WPARAM>(c.selectionBeforeDrop));
    // Done before the parent is told, so its handlers read the final text.
    ShowSelectionInEdit(hwnd, c);
    ComboboxRedraw(hwnd);
    NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyParent(hwnd, CBN_CLOSEUP);
    // Sent on any accepted close, even when the chosen item is the one selected before.
    if (accept) NotifyParent(hwnd, CBN_SELCHANGE);
}

// A key moved the selection while the list is closed: Windows tells the parent at once.
void StepSelection(HWND hwnd, Combo& c, int delta)
{
    const int count = static_cast<int>(ToList(c, LB_GETCOUNT));
    if (count == 0) return;
    const int from = Current(c);
    // With nothing selected, either arrow key picks item 0. At the ends the index stays put: in a
    // list of 5, down from 4 gives 4, and no notification is sent.
    const int to = std::clamp(from < 0 ? 0 : from + delta, 0, count - 1);
    if (to == from) return;
    ToList(c, LB_SETCURSEL, static_cast<WPARAM>(to));
    // While the list is open only its highlight moves; the edit and the parent hear of it from
    // CloseUp.
    if (c.dropped) return;
    ShowSelectionInEdit(hwnd, c);
    ComboboxRedraw(hwnd);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

void Paint(HWND hwnd, Combo& c)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = ControlBrush(hwnd, dc, HasEdit(hwnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX, COLOR_WINDOW);
    FillRect(dc, &client, brush);
    RECT edge = client;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    RECT item, button;
    Layout(hwnd, item, button);
    FillRect(dc, &button, SysBrush(COLOR_BTNFACE));
    RECT buttonEdge = button;
    DrawEdge(dc, &buttonEdge, c.dropped ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    // Four rows of 7, 5, 3 and 1 pixels form the down arrow; LineTo leaves out its end point.
    for (int i = 0; i < 4; ++i) {
        MoveToEx(dc, cx - 3 + i, cy - 2 + i, nullptr);
        LineTo(dc, cx + 4 - i, cy - 2 + i);
    }
    // In the other styles the edit child covers the field and draws the text.
    if (!HasEdit(hwnd)) {
        const int index = Current(c);
        if (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_COMBOBOX;
            dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
            // With no selection this is -1 as an unsigned value, and itemData below is 0. The
            // parent must check for it before using the id as an index.
            dis.itemID = static_cast<UINT>(index);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = ODS_COMBOBOXEDIT | (c.focused && !c.dropped ? ODS_SELECTED | ODS_FOCUS : 0) |
                (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
            dis.hwndItem = hwnd;
            dis.hDC = dc;
            dis.rcItem = item;
            dis.itemData = index >= 0 ? static_cast<ULONG_PTR>(ToList(c, LB_GETITEMDATA, static_cast<WPARAM>(index))) : 0;
            SendMessageW(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        } else {
            auto oldFont = SelectObject(dc, c.font ? c.font : DefaultControlFont());
            SetBkMode(dc, TRANSPARENT);
            // The highlight moves to the list while that is open, so the field is drawn plain
            // then.
            if (c.focused && !c.dropped) {
                FillRect(dc, &item, SysBrush(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            }
            const std::wstring text = index >= 0 ? ItemText(c, index) : std::wstring();
            RECT textRect = item;
            textRect.left += 2;
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            SelectObject(dc, oldFont);
        }
    }
    EndPaint(hwnd, &ps);
}

void Create(HWND hwnd, Combo& c, const CREATESTRUCTW& cs)
{
    const DWORD style = static_cast<DWORD>(cs.style);
    const bool ownerDrawn = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    int itemHeight = FontLineHeight(c.font);
    if (ownerDrawn) {
        // The selection field is measured as item -1, the list items as item 0.
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        mis.itemID = static_cast<UINT>(-1);
        // Filled in beforehand, so a parent that doesn't answer leaves the font's line height in
        // place.
        mis.itemHeight = static_cast<UINT>(itemHeight);
        SendMessageW(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        itemHeight = static_cast<int>(mis.itemHeight);
    }
    // Layout takes 3 pixels off the top and bottom, so the extra 8 leave the item area 2 pixels
    // taller than a row. CB_SETITEMHEIGHT and CB_GETITEMHEIGHT use the same 8.
    c.fieldHeight = itemHeight + 8;
    // The creation height covers box and list together: 200 with a field of 24 leaves 176 for the
    // list.
    c.dropHeight = std::max(0, cs.cy - c.fieldHeight);
    // The scroll bars of a combo box's style belong to its list, not to the field.
    const DWORD scrollBars = style & (WS_VSCROLL | WS_HSCROLL);
    if (scrollBars) SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style & ~scrollBars));
    // Must come after dropHeight is set. The height passed equals fieldHeight, so
    // WM_WINDOWPOSCHANGING leaves both values alone.
    SetWindowPos(hwnd, HWND(), 0, 0, cs.cx, c.fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (scrollBars ? SWP_FRAMECHANGED : 0));
    // A pop-up and not a child, so the list can reach beyond the parent window.
    DWORD listStyle = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS | LBS_NOTIFY | scrollBars;
    if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
    if (style & CBS_SORT) listStyle |= LBS_SORT;
    if (style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
    // The creation parameter carries the combo box's own handle to the list.
    c.list = CreateWindowExW(WS_EX_TOOLWINDOW, L"ComboLBox", L"", listStyle, 0, 0, cs.cx, std::max(c.dropHeight, 1), hwnd,
                             HMENU(), cs.hInstance, reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(hwnd.value)));
    // The id a combo box's list has on Windows, which replaced combo procedures look for.
    if (c.list) SetWindowLongPtrW(c.list, GWLP_ID, 1000);
    if (!HasEdit(hwnd)) return;
    RECT item, button;
    Layout(hwnd, item, button);
    DWORD editStyle = WS_CHILD | WS_VISIBLE;
    if (style & CBS_AUTOHSCROLL) editStyle |= ES_AUTOHSCROLL;
    // Sized from Layout after the box has shrunk to its field height; before that it would cover
    // the list's share too.
    c.edit = CreateWindowExW(0, L"Edit", L"", editStyle, item.left, item.top, item.right - item.left, item.bottom - item.top,
                             hwnd, HMENU(static_cast<std::uint32_t>(kEditId)), cs.hInstance, nullptr);
}

// Passes the edit's notifications on as the combo box's own. In the edit styles this is also where
// the focus flag is kept, because the edit holds the real focus.
void FromEdit(HWND hwnd, Combo& c, WORD code)
{
    if (c.quietEdit) return;
    switch (code) {
    case EN_CHANGE: NotifyParent(hwnd, CBN_EDITCHANGE); break;
    case EN_UPDATE: NotifyParent(hwnd, CBN_EDITUPDATE); break;
    case EN_SETFOCUS:
        c.focused = true;
        NotifyParent(hwnd, CBN_SETFOCUS);
        break;
    case EN_KILLFOCUS:
        c.focused = false;
        // Losing the focus cancels an open list before the parent hears of it.
        CloseUp(hwnd, c, false);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        break;
    default: break;
    }
}

LRESULT ComboboxHandle(HWND hwnd, Combo& c, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // Without a list the control can't work, so -1 makes the window's creation fail.
    case WM_CREATE: Create(hwnd, c, *reinterpret_cast<const CREATESTRUCTW*>(lp)); return c.list ? 0 : -1;
    case WM_DESTROY:
        // The list isn't a child of the box, so it is destroyed here unless it is already gone.
        if (IsWindow(c.list)) DestroyWindow(c.list);
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // As on Windows the box keeps its field's height: a taller size asks for that much
        // list below the field instead.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        // With a field of 24, a height of 200 becomes 24 and the list gets 176. A height of 10
        // also becomes 24 but leaves the list height as it was. A simple combo box keeps the size
        // it is given.
        if (pos && !(pos->flags & SWP_NOSIZE) && Kind(hwnd) != CBS_SIMPLE && c.fieldHeight > 0 &&
            pos->cy != c.fieldHeight) {
            if (pos->cy > c.fieldHeight) c.dropHeight = pos->cy - c.fieldHeight;
            pos->cy = c.fieldHeight;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    case WM_PAINT: Paint(hwnd, c); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        c.font = HFONT(static_cast<std::uint32_t>(wp));
        if (c.edit) SendMessageW(c.edit, WM_SETFONT, wp, lp);
        ToList(c, WM_SETFONT, wp, lp);
        if (LOWORD(static_cast<std::uintptr_t>(lp))) ComboboxRedraw(hwnd);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(c.font.value);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        // Passed on to the edit, whose EN_SETFOCUS then sets the flag and tells the parent.
        if (c.edit) {
            SetFocus(c.edit);
            return 0;
        }
        c.focused = true;
        ComboboxRedraw(hwnd);
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // The box is just handing the focus to its edit here; a real loss arrives as EN_KILLFOCUS.
        if (c.edit) return 0;
        c.focused = false;
        CloseUp(hwnd, c, false);
        ComboboxRedraw(hwnd);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_COMMAND:
        // Notifications from other senders are swallowed and don't reach the parent.
        if (c.edit && HwndFrom(static_cast<std::uintptr_t>(lp)) == c.edit) FromEdit(hwnd, c, HIWORD(wp));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (c.dropped) {
            CloseUp(hwnd, c, false);
            return 0;
        }
        RECT item, button;
        Layout(hwnd, item, button);
        const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
        // In the edit styles a click opens the list only on the arrow button.
        if (HasEdit(hwnd) && !PtInRect(&button, pt)) return 0;
        // Comes before Drop, because a focus change afterwards could close the list again.
        SetFocus(c.edit ? c.edit : hwnd);
        Drop(hwnd, c);
        return 0;
    }
    case WM_KEYDOWN:
        if (wp == VK_F4) {
            // F4 closes with acceptance, as Return does; Escape restores the old selection.
            if (c.dropped) CloseUp(hwnd, c, true);
            else Drop(hwnd, c);
        } else if (c.dropped && (wp == VK_RETURN || wp == VK_ESCAPE)) {
            CloseUp(hwnd, c, wp == VK_RETURN);
        } else if (wp == VK_UP || wp == VK_DOWN) {
            StepSelection(hwnd, c, wp == VK_UP ? -1 : 1);
        }
        return 0;
    // A nonzero wp accepts the choice, zero cancels it.
    case kComboListDone: CloseUp(hwnd, c, wp != 0); return 0;
    case WM_SETTEXT:
        if (c.edit) {
            // Text set from code is no edit by the user: no CBN_EDITCHANGE, as in Windows.
            c.quietEdit = true;
            const LRESULT r = SendMessageW(c.edit, WM_SETTEXT, wp, lp);
            c.quietEdit = false;
            return r;
        }
        {
            // Without an edit the text can only be that of an item: -1 searches from the start,
            // and when nothing matches the selection stays as it was.
            const LRESULT found = ToList(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lp);
            if (found == LB_ERR) return CB_ERR;
            ToList(c, LB_SETCURSEL, static_cast<WPARAM>(found));
            ComboboxRedraw(hwnd);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (c.edit) return SendMessageW(c.edit, msg, wp, lp);
        const int index = Current(c);
        const std::wstring text = index >= 0 ? ItemText(c, index) : std::wstring();
        if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
        auto* buffer = reinterpret_cast<wchar_t*>(lp);
        if (!buffer || wp == 0) return 0;
        // The buffer size counts the terminator: "Monday" with wp = 4 is copied as "Mon" and
        // returns 3.
        const size_t n = std::min(text.size(), static_cast<size_t>(wp) - 1);
        std::copy_n(text.data(), n, buffer);
        buffer[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    case CB_ADDSTRING: return ToList(c, LB_ADDSTRING, wp, lp);
    case CB_INSERTSTRING: return ToList(c, LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING: return ToList(c, LB_DELETESTRING, wp, lp);
    case CB_RESETCONTENT:
        ToList(c, LB_RESETCONTENT);
        // Nothing is selected any more, so this empties the edit.
        ShowSelectionInEdit(hwnd, c);
        ComboboxRedraw(hwnd);
        return CB_OKAY;
    case CB_GETCOUNT: return ToList(c, LB_GETCOUNT);
    case CB_GETCURSEL: return ToList(c, LB_GETCURSEL);
    case CB_SETCURSEL: {
        const LRESULT r = ToList(c, LB_SETCURSEL, wp);
        // Changing the selection from code updates the display but sends no CBN_SELCHANGE.
        ShowSelectionInEdit(hwnd, c);
        ComboboxRedraw(hwnd);
        return r;
    }
    case CB_GETLBTEXT: return ToList(c, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN: return ToList(c, LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING: return ToList(c, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT: return ToList(c, LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: {
        const LRESULT r = ToList(c, LB_SELECTSTRING, wp, lp);
        // A failed search leaves the text in the edit alone.
        if (r != LB_ERR) {
            ShowSelectionInEdit(hwnd, c);
            ComboboxRedraw(hwnd);
        }
        return r;
    }
    case CB_GETITEMDATA: return ToList(c, LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA: return ToList(c, LB_SETITEMDATA, wp, lp);
    case CB_SETITEMHEIGHT:
        // Index -1 means the selection field; other values go to the list's rows.
        if (static_cast<int>(wp) == -1) {
            c.fieldHeight = static_cast<int>(lp) + 8;
            SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
            RECT wr;
            GetWindowRect(hwnd, &wr);
            // fieldHeight is already the new value, so WM_WINDOWPOSCHANGING lets this height
            // through and doesn't take it for a list size.
            SetWindowPos(hwnd, HWND(), 0, 0, wr.right - wr.left, c.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            return CB_OKAY;
        }
        return ToList(c, LB_SETITEMHEIGHT, wp, lp);
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(wp) == -1) return c.fieldHeight - 8;
        return ToList(c, LB_GETITEMHEIGHT, wp, lp);
    case CB_SHOWDROPDOWN:
        if (wp) Drop(hwnd, c);
        else CloseUp(hwnd, c, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH: {
        const auto width = static_cast<int>(wp);
        if (width < 0) return CB_ERR;
        // Used the next time the list opens. The answer is the width it will really have: a box
        // 120 wide with a setting of 80 gives 120.
        c.dropWidth = width;
        RECT wr;
        GetWindowRect(hwnd, &wr);
        return std::max(static_cast<int>(wr.right - wr.left), width);
    }
    case CB_GETDROPPEDWIDTH: {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        return std::max(static_cast<int>(wr.right - wr.left), c.dropWidth);
    }
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lp) return CB_ERR;
        // The box and its list together, where the list opens (or has opened) now.
        RECT wr;
        GetWindowRect(hwnd, &wr);
        RECT list = DroppedListRect(hwnd, c);
        // Once open, the list's real position replaces the computed one, since items or sizes may
        // have changed meanwhile.
        if (c.dropped) GetWindowRect(c.list, &list);
        UnionRect(reinterpret_cast<RECT*>(lp), &wr, &list);
        return TRUE;
    }
    case CB_SETMINVISIBLE:
        if (static_cast<int>(wp) <= 0) return FALSE;
        c.minVisible = static_cast<int>(wp);
        return TRUE;
    case CB_GETMINVISIBLE: return c.minVisible;
    case CB_LIMITTEXT:
        if (!c.edit) return CB_ERR;
        SendMessageW(c.edit, EM_LIMITTEXT, wp, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!c.edit) return CB_ERR;
        return SendMessageW(c.edit, EM_GETSEL, wp, lp);
    case CB_SETEDITSEL:
        if (!c.edit) return CB_ERR;
        // The words pass through short to keep their sign: 0xFFFF arrives as -1 and not as 65535,
        // and EM_SETSEL gives -1 a special meaning.
        SendMessageW(c.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)))),
                     static_cast<LPARAM>(static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp)))));
        return TRUE;
    case CB_GETCOMBOBOXINFO: return GetComboBoxInfo(hwnd, reinterpret_cast<COMBOBOXINFO*>(lp));
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        // The record must exist before WM_CREATE, which fills it in.
        g_combos.Create(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        g_combos.Erase(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    Combo* c = g_combos.Find(hwnd);
    // Messages that come before WM_NCCREATE or after WM_NCDESTROY have no record and get default
    // handling.
    if (!c) return DefWindowProcW(hwnd, msg, wp, lp);
    return ComboboxHandle(hwnd, *c, msg, wp, lp);
}

// Returns false for a window without a combo record and leaves info untouched then.
bool ComboParts(HWND hwnd, COMBOBOXINFO& info)
{
    Combo* c = g_combos.Find(hwnd);
    if (!c) return false;
    info.hwndCombo = hwnd;
    info.hwndItem = c->edit;
    info.hwndList = c->list;
    Layout(hwnd, info.rcItem, info.rcButton);
    // A simple combo box has no button to press.
    if (Kind(hwnd) == CBS_SIMPLE) info.stateButton = STATE_SYSTEM_INVISIBLE;
    else info.stateButton = c->dropped ? STATE_SYSTEM_PRESSED : 0;
    return true;
}

}  // namespace platform::controls

BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info)
{
    // The caller must set cbSize beforehand; another size is refused before anything is written.
    if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
    return platform::controls::ComboParts(combo, *info) ? TRUE : FALSE;
}
