// The LISTBOX control, and the "ComboLBox" pop-up list of combo boxes, which is a list box
// that reports its choice to its combo box.
#include <algorithm>
#include <cwctype>
#include <vector>

#include "controls_internal.h"
#include "listbox_internal.h"

namespace platform::controls {
namespace {

// One row. The selected flag counts in multiple-selection lists and height in
// LBS_OWNERDRAWVARIABLE lists; the other lists use ListBox::current and ListBox::itemHeight
// instead.
struct ListItem {
    std::wstring text;
    ULONG_PTR data { 0 };
    bool selected { false };
    int height { 0 };
};

// The state of one list window. The current, caret and top fields are indices into items, so code
// that inserts or removes rows has to bring them back into line.
struct ListBox {
    std::vector<ListItem> items;
    int current { -1 };  // the selection of a single-selection list
    // The row the keyboard works from and the focus rectangle marks. In a multiple-selection list
    // LB_GETCURSEL reports it too.
    int caret { 0 };
    // The first row drawn. Row positions are measured from it, so scrolling just changes this
    // index and redraws.
    int top { 0 };
    int itemHeight { 0 };
    HFONT font;
    bool focused { false };
    // Set while a press that began inside a combo box's list is held down; see MouseInCombo.
    bool tracking { false };
    HWND combo;  // set for a combo box's pop-up list
    // The scroll bars the list was made with: a bar that is hidden while all items fit comes
    // back when they no longer do.
    DWORD scrollBars { 0 };
};

StateTable<ListBox> g_lists;

int Count(const ListBox& l) { return static_cast<int>(l.items.size()); }
bool Valid(const ListBox& l, std::intptr_t index) { return index >= 0 && index < Count(l); }
bool MultiSel(HWND hwnd) { return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool OwnerDrawn(HWND hwnd) { return (StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// An owner-drawn list without LBS_HASSTRINGS holds bare values: the pointer-sized argument of the
// add, insert and find messages is then the item's data, not text.
bool HasStrings(HWND hwnd) { return !OwnerDrawn(hwnd) || (StyleOf(hwnd) & LBS_HASSTRINGS); }
int VisibleCount(HWND hwnd, const ListBox& l);
int LastTop(HWND hwnd, const ListBox& l);

// With LBS_DISABLENOSCROLL a bar with nothing to scroll is shown disabled instead of being taken
// away.
UINT ScrollMask(HWND hwnd)
{
    return SIF_RANGE | SIF_PAGE | SIF_POS | ((StyleOf(hwnd) & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
}

// A list made with WS_VSCROLL keeps its scroll bar on its items.
void RedrawList(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    ListBox* l = g_lists.Find(hwnd);
    if (!l) return;
    // While every item fits nothing may stay above the first: there is no bar to reach it.
    if (LastTop(hwnd, *l) == 0) l->top = 0;
    if (!(l->scrollBars & WS_VSCROLL)) return;
    SCROLLINFO si;
    si.fMask = ScrollMask(hwnd);
    // The range runs over row indices and the page is the number of whole rows in view: ten rows
    // with six showing give 0 to 9 and a page of 6. An empty list gives 0 to 0 with a page of 1,
    // so nothing scrolls.
    si.nMax = std::max(0, static_cast<int>(l->items.size()) - 1);
    si.nPage = static_cast<UINT>(VisibleCount(hwnd, *l));
    si.nPos = l->top;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// Owner-draw messages go to the list's parent, or for a combo's list to the combo's parent.
HWND OwnerOf(HWND hwnd, const ListBox& l) { return l.combo ? GetParent(l.combo) : GetParent(hwnd); }
// In owner-draw messages a pop-up list speaks for its combo box: the control id and the control
// type are the combo box's, not the list's.
HWND ControlOf(HWND hwnd, const ListBox& l) { return l.combo ? l.combo : hwnd; }
UINT OwnerType(const ListBox& l) { return l.combo ? ODT_COMBOBOX : ODT_LISTBOX; }

void Notify(HWND hwnd, const ListBox& l, WORD code)
{
    // A pop-up list stays silent here because its choice reaches the combo box through
    // CloseFromList. Other lists notify when they have LBS_NOTIFY.
    if (l.combo || !(StyleOf(hwnd) & LBS_NOTIFY)) return;
    NotifyParent(hwnd, code);
}

// Asks the owner for a row's height. The list's usual height is filled in first, so an owner that
// does not set itemHeight leaves that one in force.
int Measure(HWND hwnd, const ListBox& l, int index, ULONG_PTR data)
{
    MEASUREITEMSTRUCT mis;
    mis.CtlType = OwnerType(l);
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(ControlOf(hwnd, l)));
    mis.itemID = static_cast<UINT>(index);
    mis.itemHeight = static_cast<UINT>(l.itemHeight);
    mis.itemData = data;
    RECT c;
    GetClientRect(hwnd, &c);
    mis.itemWidth = static_cast<UINT>(c.right - c.left);
    SendMessageW(OwnerOf(hwnd, l), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    return static_cast<int>(mis.itemHeight);
}

int HeightOf(HWND hwnd, const ListBox& l, int index)
{
    // An index without a row falls back to the common height, so callers may ask about rows that
    // do not exist.
    if ((StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) && Valid(l, index)) return l.items[static_cast<size_t>(index)].height;
    return l.itemHeight;
}

// Adds up heights from the top row, because rows may differ. With 16-pixel rows and top at 3, row
// 5 spans 32 to 48 and row 1, scrolled out above, spans -32 to -16.
RECT ItemRect(HWND hwnd, const ListBox& l, int index)
{
    RECT c;
    GetClientRect(hwnd, &c);
    int y = 0;
    if (index >= l.top)
        for (int i = l.top; i < index; ++i) y += HeightOf(hwnd, l, i);
    else
        for (int i = index; i < l.top; ++i) y -= HeightOf(hwnd, l, i);
    return RECT { c.left, y, c.right, y + HeightOf(hwnd, l, index) };
}

// Looks at the y coordinate alone; callers that care about x check it themselves. The result is -1
// above the client area or below the last row.
int ItemFromPoint(HWND hwnd, const ListBox& l, POINT pt)
{
    int y = 0;
    for (int i = l.top; i < Count(l); ++i) {
        const int h = HeightOf(hwnd, l, i);
        if (pt.y >= y && pt.y < y + h) return i;
        y += h;
    }
    return -1;
}

int VisibleCount(HWND hwnd, const ListBox& l)
{
    RECT c;
    GetClientRect(hwnd, &c);
    int y = 0, n = 0;
    // A row cut off by the bottom edge does not count: a 100-pixel client area holds six 16-pixel
    // rows. The result is at least 1, so paging moves even when a single row is taller than the
    // window.
    for (int i = l.top; i < Count(l) && y + HeightOf(hwnd, l, i) <= c.bottom; ++i, ++n) y += HeightOf(hwnd, l, i);
    return std::max(1, n);
}

// The largest first item that still leaves the list full: from it the last item is in view.
int LastTop(HWND hwnd, const ListBox& l)
{
    RECT c;
    GetClientRect(hwnd, &c);
    int top = Count(l) - 1;
    // Walks back from the last row while another whole row still fits. Ten 16-pixel rows in 100
    // pixels stop at row 4, with 96 pixels used. The last row counts even if it is taller than the
    // window, and an empty list gives 0.
    for (int used = top >= 0 ? HeightOf(hwnd, l, top) : 0; top > 0 && used + HeightOf(hwnd, l, top - 1) <= c.bottom; --top)
        used += HeightOf(hwnd, l, top - 1);
    return std::max(top, 0);
}

void ShowItem(HWND hwnd, ListBox& l, int index)
{
    if (!Valid(l, index)) return;
    // Scrolls no more than needed: up to the row itself, or down one row at a time. The count of
    // visible rows is taken again at each step because rows may differ in height.
    if (index < l.top) l.top = index;
    while (index >= l.top + VisibleCount(hwnd, l) && l.top < index) ++l.top;
}

bool SameText(const std::wstring& a, const std::wstring& b, bool prefix)
{
    // The length check comes first so that the loop can index both strings. As a prefix test it
    // asks whether a begins with b, ignoring case.
    if (prefix ? a.size() < b.size() : a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

LRESULT Find(HWND hwnd, const ListBox& l, std::intptr_t start, const wchar_t* text, bool exact)
{
    if (!text || l.items.empty()) return LB_ERR;
    const int n = Count(l);
    // The search starts after the given row and wraps, so that row is tried last: with five rows
    // and start 3 the order is 4, 0, 1, 2, 3. A start of -1 begins at row 0.
    const int from = Valid(l, start) ? static_cast<int>(start) + 1 : 0;
    for (int k = 0; k < n; ++k) {
        const int i = (from + k) % n;
        const ListItem& item = l.items[static_cast<size_t>(i)];
        if (!HasStrings(hwnd)) {
            // Without strings the argument is the value to look for, so it is compared with the
            // item's data and not read as a pointer.
            if (item.data == reinterpret_cast<ULONG_PTR>(text)) return i;
        } else if (SameText(item.text, text, !exact)) {
            return i;
        }
    }
    return LB_ERR;
}

LRESULT Insert(HWND hwnd, ListBox& l, std::intptr_t index, LPARAM lp, bool sorted)
{
    ListItem item;
    if (HasStrings(hwnd)) item.text = lp ? reinterpret_cast<const wchar_t*>(lp) : L"";
    else item.data = static_cast<ULONG_PTR>(lp);
    if (sorted && HasStrings(hwnd)) {
        // Case is ignored, and a text equal to existing ones goes after them. The binary search
        // relies on the rows already being in this order.
        index = std::upper_bound(l.items.begin(), l.items.end(), item.text, [](const std::wstring& t, const ListItem& i) {
                    return std::lexicographical_compare(t.begin(), t.end(), i.text.begin(), i.text.end(),
                                                        [](wchar_t a, wchar_t b) { return std::towlower(a) < std::towlower(b); });
                }) - l.items.begin();
    } else if (index < 0 || index > Count(l)) {
        // A negative index means append, while one past the end is an error and inserts nothing.
        if (index >= 0) return LB_ERR;
        index = Count(l);
    }
    item.height = l.itemHeight;
    // The row is measured before it joins the list, under the index it is about to have. In the
    // other styles it keeps the common height.
    if (StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) item.height = Measure(hwnd, l, static_cast<int>(index), item.data);
    l.items.insert(l.items.begin() + index, std::move(item));
    // Keeps the selection on the same item: with row 2 selected, an insertion at 2 moves the
    // selection to 3. No selection (-1) stays -1.
    if (l.current >= index) ++l.current;
    RedrawList(hwnd);
    return index;
}

// Moves the selection, or in a multiple-selection list the caret, scrolls it into view and
// redraws. It sends no notification; that is left to callers such as Choose. An index of -1 clears
// a single selection but keeps the caret where it was.
void SetCurrent(HWND hwnd, ListBox& l, int index)
{
    if (MultiSel(hwnd)) {
        l.caret = index;
    } else {
        l.current = index;
        if (index >= 0) l.caret = index;
    }
    ShowItem(hwnd, l, index);
    RedrawList(hwnd);
}

void DrawItem(HWND hwnd, const ListBox& l, HDC dc, int index, const RECT& r)
{
    const ListItem& item = l.items[static_cast<size_t>(index)];
    // The two kinds of list keep their selection in different places: a flag on the row or one
    // index for the whole list.
    const bool selected = MultiSel(hwnd) ? item.selected : index == l.current;
    if (OwnerDrawn(hwnd)) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = OwnerType(l);
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(ControlOf(hwnd, l)));
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = ODA_DRAWENTIRE;
        if (selected) dis.itemState |= ODS_SELECTED;
        if (l.focused && index == l.caret) dis.itemState |= ODS_FOCUS;
        if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
        // A combo box's list names the combo box, so that its owner can reflect the drawing.
        dis.hwndItem = ControlOf(hwnd, l);
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = item.data;
        SendMessageW(OwnerOf(hwnd, l), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (selected) FillRect(dc, &r, SysBrush(COLOR_HIGHLIGHT));
    // An unselected row keeps the colour already set on the device context. The old colour is put
    // back afterwards so that a selected row does not tint the next one.
    const COLORREF old = SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor(dc));
    TextOutW(dc, r.left + 2, r.top, item.text.c_str(), static_cast<int>(item.text.size()));
    SetTextColor(dc, old);
    if (l.focused && index == l.caret) {
        RECT focus = r;
        DrawFocusRect(dc, &focus);
    }
}

// As Windows' list does, a device context in wParam is painted instead of the window's own, so
// that a subclassed list can paint through a memory context.
void Paint(HWND hwnd, ListBox& l, HDC given)
{
    PAINTSTRUCT ps;
    HDC dc = given ? given : BeginPaint(hwnd, &ps);
    // A pop-up list asks for its colours in the combo box's name, just as its owner-draw messages
    // do.
    HBRUSH brush = ControlBrush(l.combo ? l.combo : hwnd, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, brush);
    auto oldFont = SelectObject(dc, l.font ? l.font : DefaultControlFont());
    SetBkMode(dc, TRANSPARENT);
    for (int i = l.top; i < Count(l); ++i) {
        const RECT r = ItemRect(hwnd, l, i);
        // Stops at the first row that starts below the client area, so a row cut off by the bottom
        // edge is still drawn although VisibleCount leaves it out.
        if (r.top >= c.bottom) break;
        DrawItem(hwnd, l, dc, i, r);
    }
    SelectObject(dc, oldFont);
    // EndPaint belongs to the BeginPaint above; a device context handed in by the sender is not
    // ended here.
    if (!given) EndPaint(hwnd, &ps);
}

// A click or a key chose `index`: a single-selection list moves its selection there. A click
// notifies even on the item already selected, as Windows does: a list that acts on its
// selection (opening the chosen row) acts again when that row is clicked.
void Choose(HWND hwnd, ListBox& l, int index, bool toggle, bool clicked = false)
{
    // A click below the last row arrives as -1 and stops here, as does any choice in an LBS_NOSEL
    // list.
    if (!Valid(l, index) || (StyleOf(hwnd) & LBS_NOSEL)) return;
    if (MultiSel(hwnd)) {
        ListItem& item = l.items[static_cast<size_t>(index)];
        item.selected = toggle ? !item.selected : true;
        SetCurrent(hwnd, l, index);
        Notify(hwnd, l, LBN_SELCHANGE);
        return;
    }
    // Compared before SetCurrent overwrites the old selection. A key that leads to the same row,
    // such as Down on the last one, therefore sends no notification.
    const bool changed = l.current != index;
    SetCurrent(hwnd, l, index);
    if (changed || clicked) Notify(hwnd, l, LBN_SELCHANGE);
}

void CloseFromList(HWND hwnd, const ListBox& l, bool accept)
{
    // A list that is not a combo box's pop-up has nothing to close.
    if (!l.combo) return;
    // As on Windows, the combo box hears of the pick from its list (id 1000) first.
    if (accept)
        SendMessageW(l.combo, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetWindowLongPtrW(hwnd, GWLP_ID)), LBN_SELCHANGE),
                     static_cast<LPARAM>(hwnd.value));
    // wParam tells the combo box how the list ended: 1 for a row that was picked, 0 for a
    // dismissal.
    SendMessageW(l.combo, kComboListDone, accept ? 1 : 0, 0);
}

// Mouse handling for a pop-up list, where hovering moves the selection and the release, not the
// press, makes the choice. Points may lie outside the client area, so each case checks for that.
LRESULT MouseInCombo(HWND hwnd, ListBox& l, UINT msg, LPARAM lp)
{
    RECT c;
    GetClientRect(hwnd, &c);
    const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
    const bool inside = PtInRect(&c, pt) != FALSE;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!inside) {
            // A press outside the list dismisses it without a choice.
            CloseFromList(hwnd, l, false);
            return 0;
        }
        l.tracking = true;
        [[fallthrough]];
    case WM_MOUSEMOVE:
        if (inside) {
            const int index = ItemFromPoint(hwnd, l, pt);
            // Skipping the row that is already current avoids a redraw for each small move within
            // it.
            if (Valid(l, index) && index != l.current) SetCurrent(hwnd, l, index);
        }
        return 0;
    case WM_LBUTTONUP:
        // A release outside that did not follow a press in the list is ignored. A release over a
        // row counts even without such a press, so a press made elsewhere can be dragged into the
        // list and let go on a row.
        if (!l.tracking && !inside) return 0;
        l.tracking = false;
        // Letting go outside the list or below its last row picks nothing and leaves the list
        // open.
        if (inside && Valid(l, ItemFromPoint(hwnd, l, pt))) CloseFromList(hwnd, l, true);
        return 0;
    default: return 0;
    }
}

// Empties the list and puts its indices back to their starting values. Font, row height and combo
// box link belong to the window, not the rows, and stay.
void Reset(HWND hwnd, ListBox& l)
{
    l.items.clear();
    l.current = -1;
    l.caret = 0;
    l.top = 0;
    RedrawList(hwnd);
}

LRESULT KeyDown(HWND hwnd, ListBox& l, WPARAM key)
{
    // A multiple-selection list moves from its caret, a single-selection list from its selection.
    // With nothing selected that is -1, so Down leads to row 0.
    const int from = MultiSel(hwnd) ? l.caret : l.current;
    int to = from;
    switch (key) {
    case VK_UP: to = std::max(0, from - 1); break;
    case VK_DOWN: to = std::min(Count(l) - 1, from + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count(l) - 1; break;
    // A page is the number of whole rows in view from the present top: with six showing, Page Up
    // from row 10 goes to row 4.
    case VK_PRIOR: to = std::max(0, from - VisibleCount(hwnd, l)); break;
    case VK_NEXT: to = std::min(Count(l) - 1, from + VisibleCount(hwnd, l)); break;
    case VK_SPACE:
        // Space toggles the caret's row in a multiple-selection list and does nothing in a
        // single-selection one.
        if (MultiSel(hwnd)) Choose(hwnd, l, l.caret, true);
        return 0;
    default: return 0;
    }
    if (from < 0 && key == VK_UP) to = 0;
    // In a multiple-selection list the movement keys move just the caret, leaving the row flags
    // alone and sending no notification. In a single-selection list they select the row and notify
    // if it changed.
    if (MultiSel(hwnd)) SetCurrent(hwnd, l, to);
    else Choose(hwnd, l, to, false);
    return 0;
}

LRESULT ListboxHandle(HWND hwnd, ListBox& l, UINT msg, WPARAM wp, LPARAM lp)
{
    // Taking wParam through int restores the sign, so -1 arrives as -1 and can mean "none" or
    // "append".
    const auto index = static_cast<std::intptr_t>(static_cast<int>(wp));
    switch (msg) {
    // wParam holds a device context when the sender wants the list painted somewhere else, and is
    // zero for an ordinary paint.
    case WM_PAINT: Paint(hwnd, l, HDC(static_cast<std::uint32_t>(wp))); return 0;
    case WM_ERASEBKGND: return 1;
    // A taller list shows more items: none stays above the first while all fit.
    case WM_SIZE:
        l.top = std::min(l.top, LastTop(hwnd, l));
        RedrawList(hwnd);
        return 0;
    case WM_SETFONT:
        l.font = HFONT(static_cast<std::uint32_t>(wp));
        // An owner-drawn list keeps the height its owner gave, whatever the font.
        if (!OwnerDrawn(hwnd)) l.itemHeight = FontLineHeight(l.font);
        if (LOWORD(static_cast<std::uintptr_t>(lp))) RedrawList(hwnd);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(l.font.value);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
        // A combo box's list never takes activation or focus from the combo box.
        if (l.combo) return MA_NOACTIVATE;
        return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_SETFOCUS:
        l.focused = true;
        RedrawList(hwnd);
        Notify(hwnd, l, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        l.focused = false;
        RedrawList(hwnd);
        Notify(hwnd, l, LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        if (l.combo) return MouseInCombo(hwnd, l, msg, lp);
        // Outside a combo box the list acts on the press, so moves and releases have nothing to
        // do.
        if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) return 0;
        if (GetFocus() != hwnd) SetFocus(hwnd);
        const int hit = ItemFromPoint(hwnd, l, POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) });
        // A double click on a row reports LBN_DBLCLK alone, since the first click of the pair has
        // already chosen the row.
        if (msg == WM_LBUTTONDBLCLK && Valid(l, hit)) {
            Notify(hwnd, l, LBN_DBLCLK);
            return 0;
        }
        // A click toggles the row in an LBS_MULTIPLESEL list and sets it in the others. The last
        // argument marks a click, which notifies even if the selection stays put.
        Choose(hwnd, l, hit, (StyleOf(hwnd) & LBS_MULTIPLESEL) != 0, true);
        return 0;
    }
    case WM_KEYDOWN:
        if (l.combo) {
            // Return accepts the current row and Escape dismisses the list. The arrow keys move
            // the selection without telling the combo box.
            if (wp == VK_RETURN || wp == VK_ESCAPE) CloseFromList(hwnd, l, wp == VK_RETURN);
            else if (wp == VK_UP || wp == VK_DOWN) SetCurrent(hwnd, l, std::clamp(l.current + (wp == VK_UP ? -1 : 1), 0, Count(l) - 1));
            return 0;
        }
        return KeyDown(hwnd, l, wp);
    case WM_VSCROLL: {
        const WORD code = LOWORD(wp);
        int lines = code == SB_LINEUP ? -1 : code == SB_LINEDOWN ? 1
            : code == SB_PAGEUP ? -VisibleCount(hwnd, l) : code == SB_PAGEDOWN ? VisibleCount(hwnd, l) : 0;
        // A thumb position is absolute, so it is turned into a distance from the present top: with
        // top at 5, a thumb at 12 gives 7 and the list lands on row 12.
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) lines = static_cast<short>(HIWORD(wp)) - l.top;
        l.top = std::clamp(l.top + lines, 0, std::max(0, Count(l) - 1));
        RedrawList(hwnd);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One wheel notch moves three rows. Turning away from the user is positive and scrolls up,
        // so one notch takes top from 10 to 7.
        l.top = std::clamp(l.top - GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3, 0, std::max(0, Count(l) - 1));
        RedrawList(hwnd);
        return 0;
    case LB_ADDSTRING: return Insert(hwnd, l, -1, lp, (StyleOf(hwnd) & LBS_SORT) != 0);
    case LB_INSERTSTRING: return Insert(hwnd, l, index, lp, false);
    case LB_DELETESTRING:
        if (!Valid(l, index)) return LB_ERR;
        l.items.erase(l.items.begin() + index);
        // The selection goes if its own row is deleted and follows its item if an earlier one is:
        // with row 4 selected, deleting row 2 leaves 3.
        if (l.current == index) l.current = -1;
        else if (l.current > index) --l.current;
        // Removing rows at the end can leave the caret or the top row past the last one, so both
        // are pulled back, to 0 when the list is empty.
        if (l.caret >= Count(l)) l.caret = std::max(0, Count(l) - 1);
        if (l.top >= Count(l)) l.top = std::max(0, Count(l) - 1);
        RedrawList(hwnd);
        return Count(l);
    case LB_RESETCONTENT: Reset(hwnd, l); return 0;
    case LB_GETCOUNT: return Count(l);
    case LB_GETTEXT: {
        if (!Valid(l, index)) return LB_ERR;
        const ListItem& item = l.items[static_cast<size_t>(index)];
        if (!HasStrings(hwnd)) {
            if (lp) *reinterpret_cast<ULONG_PTR*>(lp) = item.data;
            return sizeof(ULONG_PTR);
        }
        // The terminating null is copied too, so the buffer needs room for one character more than
        // LB_GETTEXTLEN reports. The returned length leaves the null out.
        if (auto* buffer = reinterpret_cast<wchar_t*>(lp)) std::copy_n(item.text.c_str(), item.text.size() + 1, buffer);
        return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN:
        if (!Valid(l, index)) return LB_ERR;
        return HasStrings(hwnd) ? static_cast<LRESULT>(l.items[static_cast<size_t>(index)].text.size()) : sizeof(ULONG_PTR);
    case LB_SETCURSEL:
        if (MultiSel(hwnd)) return LB_ERR;
        // An index of -1 is the way to clear the selection. It returns LB_ERR although the
        // clearing took place, so that result alone does not mean nothing changed.
        if (!Valid(l, index)) {
            SetCurrent(hwnd, l, -1);
            return LB_ERR;
        }
        SetCurrent(hwnd, l, static_cast<int>(index));
        return index;
    case LB_GETCURSEL: return MultiSel(hwnd) ? l.caret : l.current;
    case LB_SETSEL: {
        if (!MultiSel(hwnd)) return LB_ERR;
        // The parameters are the other way round from most list messages: lParam is the row and
        // wParam the new state. A row of -1 applies the state to all rows.
        const auto which = static_cast<std::intptr_t>(static_cast<int>(lp));
        if (which == -1) {
            for (ListItem& item : l.items) item.selected = wp != 0;
        } else {
            if (!Valid(l, which)) return LB_ERR;
            l.items[static_cast<size_t>(which)].selected = wp != 0;
        }
        RedrawList(hwnd);
        return 0;
    }
    case LB_GETSEL:
        if (!Valid(l, index)) return LB_ERR;
        return MultiSel(hwnd) ? (l.items[static_cast<size_t>(index)].selected ? 1 : 0) : (index == l.current ? 1 : 0);
    case LB_GETSELCOUNT:
        if (!MultiSel(hwnd)) return LB_ERR;
        return std::count_if(l.items.begin(), l.items.end(), [](const ListItem& i) { return i.selected; });
    case LB_GETSELITEMS: {
        if (!MultiSel(hwnd)) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lp);
        int n = 0;
        // wParam is the room in the caller's array and stops the walk once that many selected rows
        // are found. The result is the number found up to that limit.
        for (int i = 0; i < Count(l) && n < static_cast<int>(wp); ++i)
            if (l.items[static_cast<size_t>(i)].selected) {
                if (out) out[n] = i;
                ++n;
            }
        return n;
    }
    case LB_FINDSTRING: return Find(hwnd, l, index, reinterpret_cast<const wchar_t*>(lp), false);
    case LB_FINDSTRINGEXACT: return Find(hwnd, l, index, reinterpret_cast<const wchar_t*>(lp), true);
    case LB_SELECTSTRING: {
        const LRESULT found = Find(hwnd, l, index, reinterpret_cast<const wchar_t*>(lp), false);
        if (found == LB_ERR) return LB_ERR;
        // SetCurrent moves just the caret in a multiple-selection list, so the row's flag has to
        // be set here.
        if (MultiSel(hwnd)) l.items[static_cast<size_t>(found)].selected = true;
        SetCurrent(hwnd, l, static_cast<int>(found));
        return found;
    }
    case LB_GETITEMDATA:
        return Valid(l, index) ? static_cast<LRESULT>(l.items[static_cast<size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!Valid(l, index)) return LB_ERR;
        l.items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lp);
        return TRUE;
    case LB_GETTOPINDEX: return l.top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted even when the list is empty, so a caller can scroll to the start
        // without checking the count.
        if (!Valid(l, index) && index != 0) return LB_ERR;
        // As on Windows the list scrolls no further than its last full page.
        l.top = std::min(static_cast<int>(index), LastTop(hwnd, l));
        RedrawList(hwnd);
        return 0;
    case LB_GETITEMRECT:
        if (!Valid(l, index) || !lp) return LB_ERR;
        *reinterpret_cast<RECT*>(lp) = ItemRect(hwnd, l, static_cast<int>(index));
        return 1;
    case LB_ITEMFROMPOINT: {
        const int hit = ItemFromPoint(hwnd, l, POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) });
        // The high word tells whether the point missed the rows. With ten rows, a point below them
        // gives 9 in the low word and 1 in the high word.
        return hit < 0 ? MAKELONG(static_cast<WORD>(std::max(0, Count(l) - 1)), 1) : MAKELONG(static_cast<WORD>(hit), 0);
    }
    case LB_SETITEMHEIGHT: {
        const int height = LOWORD(static_cast<std::uintptr_t>(lp));
        if (height <= 0 || height > 255) return LB_ERR;
        // The row index matters in a variable-height list alone; in the others one height serves
        // all rows and wParam is ignored.
        if (StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) {
            if (!Valid(l, index)) return LB_ERR;
            l.items[static_cast<size_t>(index)].height = height;
        } else {
            l.itemHeight = height;
        }
        RedrawList(hwnd);
        return 0;
    }
    case LB_GETITEMHEIGHT: return HeightOf(hwnd, l, static_cast<int>(index));
    case LB_SETCARETINDEX:
        if (!Valid(l, index)) return LB_ERR;
        l.caret = static_cast<int>(index);
        ShowItem(hwnd, l, l.caret);
        RedrawList(hwnd);
        return 0;
    case LB_GETCARETINDEX: return l.caret;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// Runs both window classes and ties the state to the window's life: created at WM_NCCREATE, before
// any handler needs it, and erased at WM_NCDESTROY.
LRESULT ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool inCombo)
{
    if (msg == WM_NCCREATE) {
        ListBox* l = g_lists.Create(hwnd);
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
        // A combo box passes its own handle as the creation parameter of its pop-up list. That
        // link is what makes the rest of the code treat the list as a pop-up.
        if (inCombo && cs) l->combo = HwndFrom(reinterpret_cast<std::uintptr_t>(cs->lpCreateParams));
        if (cs) l->scrollBars = static_cast<DWORD>(cs->style) & (WS_VSCROLL | WS_HSCROLL);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        g_lists.Erase(hwnd);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    ListBox* l = g_lists.Find(hwnd);
    // Without state, before WM_NCCREATE or after WM_NCDESTROY, messages get the default handling.
    if (!l) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) {
        // The font's line height has to be set first because Measure offers it to the owner as the
        // default. A fixed owner-drawn list is measured once, here; a variable one is measured row
        // by row in Insert.
        l->itemHeight = FontLineHeight(l->font);
        if (StyleOf(hwnd) & LBS_OWNERDRAWFIXED) l->itemHeight = Measure(hwnd, *l, 0, 0);
        // The list keeps no horizontal extent, so its horizontal bar has nothing to scroll.
        if (l->scrollBars & WS_HSCROLL) {
            SCROLLINFO si;
            si.fMask = ScrollMask(hwnd);
            SetScrollInfo(hwnd, SB_HORZ, &si, FALSE);
        }
        RedrawList(hwnd);
        return 0;
    }
    return ListboxHandle(hwnd, *l, msg, wp, lp);
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return ListProc(hwnd, msg, wp, lp, false); }
LRESULT ComboLBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return ListProc(hwnd, msg, wp, lp, true); }

}  // namespace platform::controls
