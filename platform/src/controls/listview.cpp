// The list view ("SysListView32") in report view: rows of cells under a header child, with
// selection and focus, scrolling by whole rows, custom drawing, owner-drawn rows and check
// boxes (LVS_EX_CHECKBOXES: state image 1 unticked, 2 ticked, drawn before the first column's
// icon; a click on the box or the space bar toggles it). In list view (LVS_LIST) the items'
// first cells flow down columns of one width, left to right, with no header, scrolling
// sideways by whole columns.
//
// The list notifies its parent from inside many handlers; the parent may delete rows or
// destroy the list meanwhile, so every index is checked again after a notification.
#include <algorithm>
#include <vector>

#include "common_controls_internal.h"

namespace platform::controls {
namespace {

// The blank space kept on each side of a cell's text. AutoWidth adds it twice, so a column sized
// to its widest text still fits that text between the two pads.
constexpr int kCellPad = 6;
// Pixels for one sideways step in report view, by arrow key or scroll bar arrow. List view steps
// by a whole column instead.
constexpr int kHorzLine = 16;
// The check box's room at the start of the first column, and the box drawn in it.
constexpr int kCheckRoom = 16;
// The box is 13 pixels in a room of 16, so DrawCell sets it (16 - 13) / 2 + 1 = 2 pixels in from
// the room's left edge.
constexpr int kCheckBox = 13;
// The number of the state image sits in the item state from bit 12 up, under LVIS_STATEIMAGEMASK,
// so image 1 is 0x1000 and image 2 is 0x2000. Comparing the masked state with one of these tells
// the two apart without touching the selection and focus bits.
constexpr UINT kUnticked = 1u << 12;
constexpr UINT kTicked = 2u << 12;
// The width of a list view's columns until one is set.
constexpr int kListWidth = 100;

struct Cell {
    std::wstring text;
    // -1 means no picture. The first column still leaves room for one when there is a small image
    // list, so texts line up.
    int image { -1 };
};

// One item. The state holds the LVIS_ bits, including the state image of the check box, and the
// indent counts widths of a small image, not pixels.
struct Row {
    std::vector<Cell> cells;  // by column; may be shorter than the column count
    LPARAM data { 0 };
    UINT state { 0 };
    int indent { 0 };
};

// All that one list window remembers. Vertical scrolling is counted in rows (top) and sideways
// scrolling in pixels (scrollX); list view uses scrollX alone, and its top is held at 0. Column
// widths, titles and display order live in the header child and are asked from it when needed.
struct ListView {
    std::vector<Row> rows;
    // The justification of each column, by column index and not by display order. Its length is
    // the column count used for every range check, so it has to grow and shrink together with the
    // header's items.
    std::vector<int> columnFormats;
    HWND header;
    HFONT font;
    HIMAGELIST images[3];
    DWORD exStyle { 0 };
    COLORREF bk { GetSysColor(COLOR_WINDOW) };
    COLORREF text { GetSysColor(COLOR_WINDOWTEXT) };
    // CLR_DEFAULT stands for the list's own background colour; CLR_NONE leaves the cell's
    // background unfilled.
    COLORREF textBk { CLR_DEFAULT };
    int headerHeight { 0 };
    int rowHeight { 16 };
    int top { 0 };
    int scrollX { 0 };
    // The row that carries LVIS_FOCUSED, or -1. SetState changes the index and the bit together,
    // and inserting or deleting rows shifts the index.
    int focus { -1 };
    // The fixed end of a range chosen with Shift, or -1. It moves with its row as rows are
    // inserted or deleted before it.
    int mark { -1 };
    bool focused { false };
    // Set by a press in the list and cleared by the release, so that a release whose press
    // happened elsewhere sends no click.
    bool leftDown { false };
    bool rightDown { false };
    // True while Layout runs. Showing or hiding a scroll bar resizes the client area, which sends
    // WM_SIZE and would start Layout again from inside itself.
    bool inLayout { false };
    // List view: whether the style asks for it (read at each layout), the columns' width when
    // set, and how many items fit down a column.
    bool list { false };
    // 0 until a width is set; ListWidth then falls back on the first column.
    int listWidth { 0 };
    // Kept at 1 or more, since item positions are found by dividing by it.
    int listRows { 1 };
};

// A column's place on screen, in display order.
struct Span {
    // The column's index in the header and in Row::cells. The edges beside it are client
    // coordinates with scrollX already taken off.
    int column { 0 };
    int left { 0 };
    int right { 0 };
};

// The state of each list by window. Code that has just sent a notification calls Find to learn
// whether the window still has its state before it touches the list again.
SharedStateTable<ListView> g_listViews;

int Count(const ListView& l) { return static_cast<int>(l.rows.size()); }
bool Valid(const ListView& l, std::intptr_t i) { return i >= 0 && i < Count(l); }
int Columns(const ListView& l) { return static_cast<int>(l.columnFormats.size()); }
bool ListviewOwnerDrawn(HWND hwnd) { return (StyleOf(hwnd) & LVS_OWNERDRAWFIXED) != 0; }
bool SingleSel(HWND hwnd) { return (StyleOf(hwnd) & LVS_SINGLESEL) != 0; }
bool FullRow(const ListView& l) { return (l.exStyle & LVS_EX_FULLROWSELECT) != 0; }
bool Checks(const ListView& l) { return (l.exStyle & LVS_EX_CHECKBOXES) != 0; }
int CheckRoom(const ListView& l) { return Checks(l) ? kCheckRoom : 0; }

// Reads a cell without growing the row: a column the row has no cell for gives a shared empty
// string. The reference lasts only until the row's cells change.
const std::wstring& CellText(const Row& r, int column)
{
    static const std::wstring empty;
    return column >= 0 && column < static_cast<int>(r.cells.size()) ? r.cells[static_cast<size_t>(column)].text : empty;
}

// The writing counterpart of CellText: it lengthens a short row until the column exists. The
// column must not be negative, which callers check with ValidSub, and an earlier reference into
// the same row may be invalid afterwards.
Cell& CellAt(Row& r, int column)
{
    if (static_cast<int>(r.cells.size()) <= column) r.cells.resize(static_cast<size_t>(column) + 1);
    return r.cells[static_cast<size_t>(column)];
}


int DefaultRowHeight(const ListView& l)
{
    // The taller of the text and the small image decides. A font line of 13 gives 18 and an image
    // of 16 gives 17, so the row is 18 high.
    return std::max(FontLineHeight(l.font) + 5, static_cast<int>(ImageListSize(l.images[LVSIL_SMALL]).cy) + 1);
}

// An owner-drawn list asks its parent for the row height, starting from the default.
int MeasureRows(HWND hwnd, const ListView& l)
{
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_LISTVIEW;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    // Filled in before asking, so a parent that leaves the structure alone ends up with the
    // default height.
    mis.itemHeight = static_cast<UINT>(DefaultRowHeight(l));
    SendMessageW(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    return mis.itemHeight > 0 ? static_cast<int>(mis.itemHeight) : DefaultRowHeight(l);
}

// Finds where each column is drawn now, from left to right. The result is empty when there is no
// header or no column, so callers must not count on a first or last element.
std::vector<Span> Spans(const ListView& l)
{
    std::vector<Span> spans;
    const int n = Columns(l);
    if (!l.header || n == 0) return spans;
    // Entry i names the column shown at place i. If the header does not supply the order, the
    // columns are taken in index order.
    std::vector<int> order(static_cast<size_t>(n));
    if (!SendMessageW(l.header, HDM_GETORDERARRAY, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(order.data())))
        for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    for (int column : order) {
        RECT r {};
        SendMessageW(l.header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
        // The header window itself is shifted left by scrollX, so its item rectangles do not
        // include the scrolling. A column at 100 to 180 with scrollX 30 is on screen at 70 to 150.
        spans.push_back(Span { column, r.left - l.scrollX, r.right - l.scrollX });
    }
    return spans;
}

int ColumnWidth(const ListView& l, std::intptr_t column);

// Takes the width set for list view, else the width of column 0, else kListWidth. The result is
// greater than zero in each case, and callers divide by it.
int ListWidth(const ListView& l)
{
    if (l.listWidth > 0) return l.listWidth;
    const int first = Columns(l) > 0 ? ColumnWidth(l, 0) : 0;
    return first > 0 ? first : kListWidth;
}

int TotalWidth(const ListView& l)
{
    // Rounds up to whole columns: 10 items at 4 to a column make (10 + 3) / 4 = 3 columns, while
    // an empty list gives 0.
    if (l.list) return (Count(l) + l.listRows - 1) / l.listRows * ListWidth(l);
    int right = 0;
    // Adds scrollX back, since Spans took it off; the content's width must not depend on how far
    // it is scrolled.
    for (const Span& s : Spans(l)) right = std::max(right, s.right + l.scrollX);
    return right;
}

RECT Client(HWND hwnd)
{
    RECT c;
    GetClientRect(hwnd, &c);
    return c;
}

// How many items are shown whole. In report view this can be 0 when the window is little taller
// than its header, so callers that step or divide by a page raise it to 1 themselves.
int PageRows(HWND hwnd, const ListView& l)
{
    // List view: the items of the columns shown whole.
    if (l.list) return std::max(1, static_cast<int>(Client(hwnd).right) / ListWidth(l)) * l.listRows;
    // With a client height of 200, a header of 20 and rows of 18 this gives 180 / 18 = 10 rows; a
    // part of a row at the bottom is not counted.
    const int height = Client(hwnd).bottom - l.headerHeight;
    return std::max(0, height / std::max(1, l.rowHeight));
}

// The largest first row that still fills the page: 50 rows at 10 to a page give 40. Taking at
// least one row per page lets even a very low window reach the last row.
int MaxTop(HWND hwnd, const ListView& l) { return l.list ? 0 : std::max(0, Count(l) - std::max(1, PageRows(hwnd, l))); }

// Gives a row's place in client coordinates, also for rows scrolled out of view. The width is that
// of the whole content and matters in report view only, so callers that deal with list view alone
// pass 0.
RECT RowRect(const ListView& l, int row, int width)
{
    if (l.list) {
        // Items fill a column from the top before the next one starts. With 4 to a column, item 9
        // is in column 2, second from the top.
        const int x = row / l.listRows * ListWidth(l) - l.scrollX, y = row % l.listRows * l.rowHeight;
        return RECT { x, y, x + ListWidth(l), y + l.rowHeight };
    }
    const int y = l.headerHeight + (row - l.top) * l.rowHeight;
    return RECT { -l.scrollX, y, width - l.scrollX, y + l.rowHeight };
}

// The cells of a row: in list view the item's own place, its first cell only.
std::vector<Span> RowSpans(const ListView& l, int row)
{
    if (!l.list) return Spans(l);
    const RECT r = RowRect(l, row, 0);
    return { Span { 0, r.left, r.right } };
}

void LayoutHeader(HWND hwnd, ListView& l)
{
    if (!l.header) return;
    // List view has no header, so it is hidden and takes no height; report view shows it again
    // below unless the style forbids it.
    if (l.list) {
        l.headerHeight = 0;
        ShowWindow(l.header, SW_HIDE);
        return;
    }
    RECT area = Client(hwnd);
    const RECT client = area;
    WINDOWPOS pos;
    HDLAYOUT layout { &area, &pos };
    // The header answers with its own position in pos and moves the top of area down by its
    // height, so the difference from the untouched client rectangle is that height.
    SendMessageW(l.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    const bool hidden = (StyleOf(hwnd) & LVS_NOCOLUMNHEADER) != 0;
    l.headerHeight = hidden ? 0 : std::max(0, static_cast<int>(area.top - client.top));
    // The header is moved left by scrollX and widened by the same amount, so its right end still
    // reaches the list's edge. With scrollX 30 and a width of 300 it starts 30 pixels further left
    // and is 330 wide.
    SetWindowPos(l.header, HWND(), pos.x - l.scrollX, pos.y, pos.cx + l.scrollX, pos.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (hidden ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
}

void SetBars(HWND hwnd, const ListView& l, int total)
{
    // Scroll information would bring the bars back that LVS_NOSCROLL keeps away.
    if (StyleOf(hwnd) & LVS_NOSCROLL) return;
    const RECT c = Client(hwnd);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range of a scroll bar includes its last value, so 50 rows run from 0 to 49.
    si.nMax = std::max(0, Count(l) - 1);
    si.nPage = static_cast<UINT>(PageRows(hwnd, l));
    si.nPos = l.top;
    if (!l.list) SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    // The same structure is filled again for the horizontal bar, which counts pixels where the
    // vertical one counts rows.
    si.nMax = std::max(0, total - 1);
    si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(c.right)));
    si.nPos = l.scrollX;
    SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
}

// Places the header, shows the scroll bars the content needs and keeps the scroll
// positions in range. Showing a bar resizes the client area, hence the second round.
void Layout(HWND hwnd, ListView& l)
{
    // A nested call does nothing; the outer one measures the client area again in its next round
    // and once more after the loop.
    if (l.inLayout) return;
    l.inLayout = true;
    // The mode is taken from the window style here and nowhere else, so a change of style takes
    // effect at the next layout.
    l.list = (StyleOf(hwnd) & LVS_TYPEMASK) == LVS_LIST;
    // A vertical bar takes width and can make the horizontal one necessary, and the other way
    // round. The loop ends as soon as a round leaves the style unchanged, and three rounds are the
    // limit should the bars keep changing each other.
    for (int round = 0; round < 3; ++round) {
        LayoutHeader(hwnd, l);
        // Must come before TotalWidth, which in list view divides the items by this number.
        l.listRows = std::max(1, static_cast<int>(Client(hwnd).bottom) / std::max(1, l.rowHeight));
        const int total = TotalWidth(l);
        const RECT c = Client(hwnd);
        const bool scrolls = !(StyleOf(hwnd) & LVS_NOSCROLL);
        const bool needV = scrolls && !l.list && Count(l) > PageRows(hwnd, l);
        const bool needH = scrolls && total > c.right;
        const DWORD before = StyleOf(hwnd);
        ShowScrollBar(hwnd, SB_VERT, needV);
        ShowScrollBar(hwnd, SB_HORZ, needH);
        if (StyleOf(hwnd) == before) break;
    }
    // Worked out again because the last round may itself have changed the client height.
    l.listRows = std::max(1, static_cast<int>(Client(hwnd).bottom) / std::max(1, l.rowHeight));
    const int total = TotalWidth(l);
    // Rows may have gone or the window may have grown since the last layout, so old scroll
    // positions can lie past the end.
    l.top = std::clamp(l.top, 0, MaxTop(hwnd, l));
    l.scrollX = std::clamp(l.scrollX, 0, std::max(0, total - static_cast<int>(Client(hwnd).right)));
    // Placed a second time because scrollX may have just been clamped and the header's position
    // depends on it.
    LayoutHeader(hwnd, l);
    SetBars(hwnd, l, total);
    l.inLayout = false;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Layout ends by invalidating the whole client area, so it serves as the full refresh after a
// change of content.
void Redraw(HWND hwnd, ListView& l) { Layout(hwnd, l); }

void InvalidateRow(HWND hwnd, const ListView& l, int row)
{
    // The width is chosen so that the right edge falls on the client's edge: a client width of 300
    // with scrollX 40 gives -40 to 300, and the left is then cut to 0. In list view the width is
    // ignored and the strip runs from the left edge to the item's end.
    RECT r = RowRect(l, row, Client(hwnd).right + l.scrollX);
    r.left = 0;
    InvalidateRect(hwnd, &r, TRUE);
}

// Sends one of the list's item notifications and returns the parent's answer. LVIF_STATE is
// reported as changed only when the two states differ, so the calls for inserting, deleting and
// column clicks can leave them at 0.
LRESULT NotifyItem(HWND hwnd, UINT code, int item, int sub = 0, UINT newState = 0, UINT oldState = 0, LPARAM data = 0)
{
    NMLISTVIEW nm;
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = (newState != oldState) ? LVIF_STATE : 0;
    nm.lParam = data;
    return SendNotify(hwnd, code, &nm.hdr);
}

// Changes a row's state bits with LVN_ITEMCHANGING (which may refuse) and LVN_ITEMCHANGED.
bool SetState(HWND hwnd, ListView& l, int row, UINT state, UINT mask)
{
    if (!Valid(l, row)) return false;
    const UINT old = l.rows[static_cast<size_t>(row)].state;
    // Only bits in the mask are taken from state. With selected and focused set, a state of 0 and
    // a mask of LVIS_SELECTED leave focused alone.
    UINT next = (old & ~mask) | (state & mask);
    // A single-selection list first clears the other selected rows. The nested calls only take the
    // selected bit away, so they do not come back into this branch.
    if (SingleSel(hwnd) && (next & LVIS_SELECTED) && !(old & LVIS_SELECTED)) {
        for (int i = 0; i < Count(l); ++i)
            if (i != row && (l.rows[static_cast<size_t>(i)].state & LVIS_SELECTED)) SetState(hwnd, l, i, 0, LVIS_SELECTED);
    }
    // Nothing to change counts as success, and the parent hears nothing of it.
    if (next == old) return true;
    if (NotifyItem(hwnd, LVN_ITEMCHANGING, row, 0, next, old, l.rows[static_cast<size_t>(row)].data)) return false;
    if (!g_listViews.Find(hwnd) || !Valid(l, row)) return false;
    Row& r = l.rows[static_cast<size_t>(row)];
    // Worked out afresh, because the parent may have changed this row's state while it was being
    // asked.
    next = (r.state & ~mask) | (state & mask);
    const UINT was = r.state;
    r.state = next;
    // Only one row may be focused. The previous row loses its bit directly, without notifications
    // of its own, and is repainted.
    if ((next & LVIS_FOCUSED) && !(was & LVIS_FOCUSED)) {
        if (Valid(l, l.focus) && l.focus != row) {
            l.rows[static_cast<size_t>(l.focus)].state &= ~LVIS_FOCUSED;
            InvalidateRow(hwnd, l, l.focus);
        }
        l.focus = row;
    } else if (!(next & LVIS_FOCUSED) && l.focus == row) {
        l.focus = -1;
    }
    InvalidateRow(hwnd, l, row);
    // Nothing in the list is touched after this, as the parent may have destroyed it; true is
    // returned even then, so callers look the list up again before going on.
    NotifyItem(hwnd, LVN_ITEMCHANGED, row, 0, next, was, r.data);
    return true;
}

// Clears the selection of all other rows, then selects and focuses this one and makes it the start
// of later Shift ranges. A row of -1 clears the selection and the mark but leaves the focus where
// it was.
void SelectOnly(HWND hwnd, ListView& l, int row)
{
    for (int i = 0; i < Count(l); ++i)
        if (i != row && (l.rows[static_cast<size_t>(i)].state & LVIS_SELECTED)) SetState(hwnd, l, i, 0, LVIS_SELECTED);
    if (Valid(l, row)) SetState(hwnd, l, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    l.mark = row;
}

void ScrollTo(HWND hwnd, ListView& l, int top, int x)
{
    // Callers may pass positions beyond either end, such as one page past the last row; they are
    // brought into range here.
    top = std::clamp(top, 0, MaxTop(hwnd, l));
    x = std::clamp(x, 0, std::max(0, TotalWidth(l) - static_cast<int>(Client(hwnd).right)));
    if (top == l.top && x == l.scrollX) return;
    const bool moved = x != l.scrollX;
    l.top = top;
    l.scrollX = x;
    // Only sideways scrolling moves the header; scrolling by rows leaves it in place.
    if (moved) LayoutHeader(hwnd, l);
    SetBars(hwnd, l, TotalWidth(l));
    InvalidateRect(hwnd, nullptr, TRUE);
}

void NotifyScroll(HWND hwnd, UINT code, int dx, int dy)
{
    NMLVSCROLL nm;
    nm.dx = dx;
    nm.dy = dy;
    SendNotify(hwnd, code, &nm.hdr);
}

// Scrolls by pixels; report view moves by whole rows, rounded to the nearest one.
void ScrollBy(HWND hwnd, ListView& l, int dx, int dy)
{
    NotifyScroll(hwnd, LVN_BEGINSCROLL, dx, dy);
    const int h = std::max(1, l.rowHeight);
    // Half a row is added away from zero before the division drops the rest. With rows of 18, a dy
    // of 30 gives 39 / 18 = 2 rows, -30 gives -2 and 8 gives none.
    const int rows = (dy >= 0 ? dy + h / 2 : dy - h / 2) / h;
    ScrollTo(hwnd, l, l.top + rows, l.scrollX + dx);
    NotifyScroll(hwnd, LVN_ENDSCROLL, dx, dy);
}

// Scrolls by the least that brings the row into view and does nothing if it is shown whole. The
// result says whether the row exists, not whether anything moved.
bool EnsureVisible(HWND hwnd, ListView& l, int row)
{
    if (!Valid(l, row)) return false;
    if (l.list) {
        const RECT r = RowRect(l, row, 0);
        const int right = Client(hwnd).right;
        // In list view only columns can be off screen. One cut off on the right moves in by the
        // part that is missing, but no further than its own left edge: at 200 to 300 in a client
        // width of 250 the list scrolls by 50. A column wider than the window therefore shows its
        // start.
        if (r.left < 0) ScrollTo(hwnd, l, 0, l.scrollX + r.left);
        else if (r.right > right) ScrollTo(hwnd, l, 0, l.scrollX + std::min(r.left, r.right - right));
        return true;
    }
    const int page = std::max(1, PageRows(hwnd, l));
    if (row < l.top) ScrollTo(hwnd, l, row, l.scrollX);
    else if (row >= l.top + page) ScrollTo(hwnd, l, row - page + 1, l.scrollX);
    return true;
}

// ---- Hit testing ----

LVHITTESTINFO SubItemHit(HWND hwnd, const ListView& l, POINT pt)
{
    LVHITTESTINFO info;
    info.pt = pt;
    info.iItem = -1;
    // A point outside the client area gets only its directions, two of them at a corner, and no
    // item.
    const RECT c = Client(hwnd);
    if (pt.x < 0) info.flags |= LVHT_TOLEFT;
    if (pt.x >= c.right) info.flags |= LVHT_TORIGHT;
    if (pt.y < 0) info.flags |= LVHT_ABOVE;
    if (pt.y >= c.bottom) info.flags |= LVHT_BELOW;
    if (info.flags) return info;
    info.flags = LVHT_NOWHERE;
    // A point over the header's strip belongs to no row.
    if (pt.y < l.headerHeight || l.rowHeight <= 0) return info;
    if (l.list) {
        const int down = pt.y / l.rowHeight, across = (pt.x + l.scrollX) / ListWidth(l);
        const int item = across * l.listRows + down;
        // The strip below the last whole place of a column belongs to no item. Without this check
        // it would be counted as the top of the next column.
        if (down >= l.listRows || !Valid(l, item)) return info;
        info.iItem = item;
        info.iSubItem = 0;
        info.flags = LVHT_ONITEMLABEL;
        return info;
    }
    const int row = l.top + (pt.y - l.headerHeight) / l.rowHeight;
    if (!Valid(l, row)) return info;
    // The left edge belongs to a column and the right one does not, so a point on a border hits
    // exactly one column. A point to the right of the last column hits nothing.
    for (const Span& s : Spans(l)) {
        if (pt.x < s.left || pt.x >= s.right) continue;
        info.iItem = row;
        info.iSubItem = s.column;
        // Indent, check box room and image are added up in the same order and sizes as in
        // DrawCell; the two have to be changed together or clicks will miss what is drawn.
        const int checkLeft = s.left + l.rows[static_cast<size_t>(row)].indent * ImageListSize(l.images[LVSIL_SMALL]).cx;
        const int iconRight = checkLeft + CheckRoom(l) + ImageListSize(l.images[LVSIL_SMALL]).cx + 2;
        info.flags = (s.column == 0 && l.images[LVSIL_SMALL] && pt.x < iconRight) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
        // Comes after the icon test and overrides it, since the box lies within the part that
        // counts as icon when there are images.
        if (s.column == 0 && Checks(l) && pt.x >= checkLeft && pt.x < checkLeft + kCheckRoom) info.flags = LVHT_ONITEMSTATEICON;
        return info;
    }
    return info;
}

// The item under a point: the whole row with full-row selection, else the first column.
LVHITTESTINFO ItemHit(HWND hwnd, const ListView& l, POINT pt)
{
    LVHITTESTINFO info = SubItemHit(hwnd, l, pt);
    // Without full-row selection, a point over another column counts as empty space, so a press
    // there clears the selection.
    if (info.iItem >= 0 && info.iSubItem != 0 && !FullRow(l)) {
        info.iItem = -1;
        info.flags = LVHT_NOWHERE;
    }
    if (info.iItem >= 0 && info.iSubItem != 0) info.flags = LVHT_ONITEMLABEL;
    info.iSubItem = 0;
    return info;
}

bool ItemRect(const ListView& l, int row, int column, int code, RECT& out)
{
    // Column 0 is accepted even when no columns exist; the row's whole rectangle then stands in
    // for the missing cell.
    if (!Valid(l, row) || column < 0 || (column > 0 && column >= Columns(l))) return false;
    const std::vector<Span> spans = RowSpans(l, row);
    RECT r = RowRect(l, row, TotalWidth(l));
    auto span = std::find_if(spans.begin(), spans.end(), [&](const Span& s) { return s.column == column; });
    // The bounds of column 0 mean the whole row, not its first cell.
    if (code == LVIR_BOUNDS && (column == 0 || span == spans.end())) {
        out = r;
        return true;
    }
    if (span != spans.end()) r.left = span->left, r.right = span->right;
    if (column == 0) {
        const int indent = l.rows[static_cast<size_t>(row)].indent * ImageListSize(l.images[LVSIL_SMALL]).cx;
        const int icon = l.images[LVSIL_SMALL] ? ImageListSize(l.images[LVSIL_SMALL]).cx + 2 : 0;
        const int check = CheckRoom(l);
        // The right edge is set first because it is counted from the old left edge. In a cell from
        // 0 to 100, an indent of 16, a box room of 16 and an icon part of 18 give an icon at 32 to
        // 50 and a label at 50 to 100.
        if (code == LVIR_ICON) r.right = std::min(r.right, r.left + indent + check + icon), r.left += indent + check;
        else if (code == LVIR_LABEL) r.left = std::min(r.right, r.left + indent + check + icon);
        else if (code == LVIR_SELECTBOUNDS && FullRow(l)) r = RowRect(l, row, TotalWidth(l));
    }
    out = r;
    return true;
}

// ---- Painting ----

struct Colours {
    COLORREF text;
    COLORREF bk;
};

// A box with a window-coloured face and, when ticked, a tick in the window text colour.
void DrawCheckBox(HDC dc, int x, int y, bool ticked)
{
    const RECT box { x, y, x + kCheckBox, y + kCheckBox };
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, &box, face);
    DeleteObject(face);
    HBRUSH edge = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &box, edge);
    DeleteObject(edge);
    if (!ticked) return;
    // The stock pen takes its colour from the device context, so there is no pen to create or
    // delete; the old one is put back at the end.
    auto old = SelectObject(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The same tick drawn twice, one pixel apart, makes its strokes thicker.
    for (int d = 0; d < 2; ++d) {
        MoveToEx(dc, x + 3, y + 6 + d, nullptr);
        LineTo(dc, x + 5, y + 8 + d);
        LineTo(dc, x + 10, y + 3 + d);
    }
    SelectObject(dc, old);
}

void DrawCell(HDC dc, const ListView& l, const Row& row, const Span& s, const RECT& cell, Colours colours)
{
    // CLR_NONE leaves what is already there, such as the list's background or something the parent
    // painted.
    if (colours.bk != CLR_NONE) {
        HBRUSH brush = CreateSolidBrush(colours.bk);
        FillRect(dc, &cell, brush);
        DeleteObject(brush);
    }
    int x = cell.left;
    // Null when the row is shorter than the columns; the cell still gets its background but no
    // text.
    const Cell* c = s.column < static_cast<int>(row.cells.size()) ? &row.cells[static_cast<size_t>(s.column)] : nullptr;
    HIMAGELIST small = l.images[LVSIL_SMALL];
    const bool hasImage = small && (s.column == 0 || (l.exStyle & LVS_EX_SUBITEMIMAGES));
    if (s.column == 0) x += row.indent * ImageListSize(small).cx;
    if (s.column == 0 && Checks(l)) {
        DrawCheckBox(dc, x + (kCheckRoom - kCheckBox) / 2 + 1, cell.top + (cell.bottom - cell.top - kCheckBox) / 2,
                     (row.state & LVIS_STATEIMAGEMASK) == kTicked);
        x += kCheckRoom;
    }
    if (hasImage) {
        const SIZE size = ImageListSize(small);
        // The room is taken below even when the cell has no picture, which keeps the texts of a
        // column in line.
        if (c && c->image >= 0) ImageList_Draw(small, c->image, dc, x + 1, cell.top + (cell.bottom - cell.top - size.cy) / 2, ILD_NORMAL);
        x += size.cx + 2;
    }
    // A list may have no columns at all, as in list view, and there is then no format to look up.
    const int justify = l.columnFormats.empty() ? LVCFMT_LEFT : l.columnFormats[static_cast<size_t>(s.column)] & LVCFMT_JUSTIFYMASK;
    const UINT align = justify == LVCFMT_RIGHT ? DT_RIGHT : justify == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    SetTextColor(dc, colours.text);
    // Text after a picture or check box needs only a small gap, since their room already sets it
    // apart from the edge.
    const RECT text { x + (hasImage || (s.column == 0 && Checks(l)) ? 2 : kCellPad), cell.top, cell.right - kCellPad, cell.bottom };
    if (c) DrawCellText(dc, ShownText(c->text), text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void DrawOwnerRow(HWND hwnd, const ListView& l, HDC dc, int row, const RECT& r)
{
    const Row& data = l.rows[static_cast<size_t>(row)];
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_LISTVIEW;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = static_cast<UINT>(row);
    dis.itemAction = ODA_DRAWENTIRE;
    if (data.state & LVIS_SELECTED) dis.itemState |= ODS_SELECTED;
    // Focus is reported only while the list has the keyboard, whereas selection is reported
    // regardless; the parent decides how to show it.
    if (l.focused && (data.state & LVIS_FOCUSED)) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = static_cast<ULONG_PTR>(data.data);
    SendMessageW(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

Colours RowColours(HWND hwnd, const ListView& l, const Row& row)
{
    // A selected row looks selected while the list has the focus. Without it the row turns grey
    // with LVS_SHOWSELALWAYS and otherwise looks like any other row.
    const bool shown = (row.state & LVIS_SELECTED) && (l.focused || (StyleOf(hwnd) & LVS_SHOWSELALWAYS));
    if (!shown) return { l.text, l.textBk == CLR_DEFAULT ? l.bk : l.textBk };
    if (l.focused) return { GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT) };
    return { GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE) };
}

// One row through the item and sub-item stages the parent asked for.
void PaintRow(HWND hwnd, ListView& l, HDC dc, int row, LRESULT asked)
{
    const std::vector<Span> spans = RowSpans(l, row);
    const RECT r = RowRect(l, row, TotalWidth(l));
    // Owner-drawn rows go to the parent whole, without custom draw stages, grid lines or a focus
    // rectangle from here.
    if (ListviewOwnerDrawn(hwnd)) {
        DrawOwnerRow(hwnd, l, dc, row, r);
        return;
    }
    Colours base = RowColours(hwnd, l, l.rows[static_cast<size_t>(row)]);
    const Colours plain { l.text, l.textBk == CLR_DEFAULT ? l.bk : l.textBk };
    NMLVCUSTOMDRAW cd;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = r;
    cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    cd.nmcd.lItemlParam = l.rows[static_cast<size_t>(row)].data;
    // A copy, so selection and focus are treated alike through all stages even if the parent
    // changes the row while it is being painted.
    const UINT state = l.rows[static_cast<size_t>(row)].state;
    cd.nmcd.uItemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((l.focused && (state & LVIS_FOCUSED)) ? CDIS_FOCUS : 0);
    cd.clrText = base.text;
    cd.clrTextBk = base.bk;
    LRESULT item = CDRF_DODEFAULT;
    if (asked & CDRF_NOTIFYITEMDRAW) {
        item = SendCustomDraw(hwnd, &cd.nmcd, CDDS_ITEMPREPAINT);
        if (!g_listViews.Find(hwnd) || !Valid(l, row)) return;
    }
    if (!(item & CDRF_SKIPDEFAULT)) {
        // The parent may have changed the colours in its answer; they become the starting colours
        // for every cell of the row.
        base = { cd.clrText, cd.clrTextBk };
        for (const Span& s : spans) {
            const RECT cell { s.left, r.top, s.right, r.bottom };
            // Without full-row selection, only the first column shows the highlight. If the parent
            // takes part in item drawing, its colours apply to all cells instead, as the base may
            // now be its choice.
            Colours colours = (s.column != 0 && !FullRow(l) && (state & LVIS_SELECTED) && !(asked & CDRF_NOTIFYITEMDRAW)) ? plain : base;
            LRESULT sub = CDRF_DODEFAULT;
            if (item & CDRF_NOTIFYSUBITEMDRAW) {
                cd.iSubItem = s.column;
                cd.nmcd.rc = cell;
                // Loaded again for each cell, so colours the parent set for one sub-item do not
                // run on into the next.
                cd.clrText = colours.text;
                cd.clrTextBk = colours.bk;
                sub = SendCustomDraw(hwnd, &cd.nmcd, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
                if (!g_listViews.Find(hwnd) || !Valid(l, row)) return;
                colours = { cd.clrText, cd.clrTextBk };
            }
            if (!(sub & CDRF_SKIPDEFAULT)) DrawCell(dc, l, l.rows[static_cast<size_t>(row)], s, cell, colours);
            if (sub & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(hwnd, &cd.nmcd, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM);
            if (!g_listViews.Find(hwnd) || !Valid(l, row)) return;
        }
        // Drawn after the cells, whose backgrounds would otherwise cover the lines at their right
        // and bottom edges.
        if (l.exStyle & LVS_EX_GRIDLINES) {
            auto old = SelectObject(dc, GetStockObject(DC_PEN));
            SetDCPenColor(dc, GetSysColor(COLOR_BTNFACE));
            MoveToEx(dc, r.left, r.bottom - 1, nullptr);
            LineTo(dc, r.right, r.bottom - 1);
            for (const Span& s : spans) {
                MoveToEx(dc, s.right - 1, r.top, nullptr);
                LineTo(dc, s.right - 1, r.bottom);
            }
            SelectObject(dc, old);
        }
        if (l.focused && (state & LVIS_FOCUSED)) {
            RECT focus = r;
            // The rectangle then goes round the first column's label only; if ItemRect found no
            // such label it would stay round the whole row.
            if (!FullRow(l) && !spans.empty()) ItemRect(l, row, 0, LVIR_LABEL, focus);
            DrawFocusRect(dc, &focus);
        }
    }
    if (item & CDRF_NOTIFYPOSTPAINT) {
        cd.iSubItem = 0;
        cd.nmcd.rc = r;
        SendCustomDraw(hwnd, &cd.nmcd, CDDS_ITEMPOSTPAINT);
    }
}

void PaintRows(HWND hwnd, ListView& l, HDC dc)
{
    const RECT c = Client(hwnd);
    HBRUSH bk = CreateSolidBrush(l.bk);
    // The whole client area is filled first, which covers the parts without rows. It is also why
    // WM_ERASEBKGND has nothing to do.
    FillRect(dc, &c, bk);
    DeleteObject(bk);
    auto oldFont = SelectObject(dc, l.font ? l.font : DefaultControlFont());
    SetBkMode(dc, TRANSPARENT);
    NMLVCUSTOMDRAW cd;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = c;
    const LRESULT asked = SendCustomDraw(hwnd, &cd.nmcd, CDDS_PREPAINT);
    if (!g_listViews.Find(hwnd)) return;
    if (!(asked & CDRF_SKIPDEFAULT)) {
        // List view: from the first column shown to one past the last.
        const int first = l.list ? l.scrollX / ListWidth(l) * l.listRows : l.top;
        // One row more than fits whole, for the part of a row at the bottom. In list view both
        // outer columns may be cut: a client width of 250 at 100 a column takes 250 / 100 + 2 = 4
        // columns.
        const int page = l.list ? (static_cast<int>(c.right) / ListWidth(l) + 2) * l.listRows : PageRows(hwnd, l) + 1;
        for (int row = first; row < first + page && Valid(l, row); ++row) {
            PaintRow(hwnd, l, dc, row, asked);
            if (!g_listViews.Find(hwnd)) return;
        }
    }
    if (asked & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.rc = c;
        SendCustomDraw(hwnd, &cd.nmcd, CDDS_POSTPAINT);
    }
    SelectObject(dc, oldFont);
}

void Paint(HWND hwnd, ListView& l)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (l.exStyle & LVS_EX_DOUBLEBUFFER) {
        // Composed off screen and copied at once, so a repaint never shows half-drawn rows.
        const RECT c = Client(hwnd);
        HDC mem = CreateCompatibleDC(dc);
        // At least 1 by 1, so there is a bitmap to select even when the client area is empty.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max(1, static_cast<int>(c.right)), std::max(1, static_cast<int>(c.bottom)));
        auto old = SelectObject(mem, bitmap);
        PaintRows(hwnd, l, mem);
        BitBlt(dc, 0, 0, c.right, c.bottom, mem, 0, 0, SRCCOPY);
        // The bitmap has to leave the device context before it can be deleted.
        SelectObject(mem, old);
        DeleteObject(bitmap);
        DeleteDC(mem);
    } else {
        PaintRows(hwnd, l, dc);
    }
    EndPaint(hwnd, &ps);
}

// ---- Items ----

int InsertPosition(HWND hwnd, const ListView& l, int wanted, const std::wstring& text)
{
    const DWORD style = StyleOf(hwnd);
    // An unsorted list uses the wanted index, cut to its range, so a very large index appends.
    if (!(style & (LVS_SORTASCENDING | LVS_SORTDESCENDING))) return std::clamp(wanted, 0, Count(l));
    const bool down = (style & LVS_SORTDESCENDING) != 0;
    int at = 0;
    while (at < Count(l)) {
        const int cmp = CellText(l.rows[static_cast<size_t>(at)], 0).compare(text);
        // Equal texts do not stop the search, so a new row goes after those with the same text.
        // The comparison goes by character codes, so capital letters and small ones sort apart.
        if (down ? cmp < 0 : cmp > 0) break;
        ++at;
    }
    return at;
}

// Returns the index the row really got, which in a sorted list can differ from the one asked for,
// or -1 for a null item, a negative index or a sub-item.
LRESULT InsertItem(HWND hwnd, ListView& l, const LVITEMW* in)
{
    if (!in || in->iItem < 0 || in->iSubItem != 0) return -1;
    Row row;
    Cell& first = CellAt(row, 0);
    if ((in->mask & LVIF_TEXT) && in->pszText) first.text = in->pszText;
    if (in->mask & LVIF_IMAGE) first.image = in->iImage;
    if (in->mask & LVIF_PARAM) row.data = in->lParam;
    if (in->mask & LVIF_INDENT) row.indent = std::max(0, in->iIndent);
    // Held back rather than stored in the row, so that it goes through SetState below, with its
    // notifications, the focus index and the single-selection rule.
    UINT state = (in->mask & LVIF_STATE) ? in->state & in->stateMask : 0;
    // A new row of a list with check boxes starts unticked.
    if (Checks(l) && !(state & LVIS_STATEIMAGEMASK)) row.state |= kUnticked;
    // Must be worked out while the row still owns its text; the next line moves the row away and
    // first no longer refers to it.
    const int at = InsertPosition(hwnd, l, in->iItem, first.text);
    l.rows.insert(l.rows.begin() + at, std::move(row));
    for (int* index : { &l.focus, &l.mark })
        if (*index >= at) ++*index;
    Redraw(hwnd, l);
    NotifyItem(hwnd, LVN_INSERTITEM, at);
    // The parent has just been told of the new row and may have removed it or the list, so the
    // state is applied only if the index still exists.
    if (state && g_listViews.Find(hwnd) && Valid(l, at)) SetState(hwnd, l, at, state, state);
    return at;
}

// Keeps the focus and the mark on their rows after one is erased. After deleting row 3, an index
// of 3 becomes -1, 5 becomes 4 and 2 stays.
void Forget(ListView& l, int at)
{
    for (int* index : { &l.focus, &l.mark }) {
        if (*index == at) *index = -1;
        else if (*index > at) --*index;
    }
}

bool DeleteItem(HWND hwnd, ListView& l, std::intptr_t index)
{
    if (!Valid(l, index)) return false;
    const int at = static_cast<int>(index);
    // Sent while the row still exists, with its data, so the parent can look it up and release
    // what belongs to it.
    NotifyItem(hwnd, LVN_DELETEITEM, at, 0, 0, 0, l.rows[static_cast<size_t>(at)].data);
    // The parent may have removed rows itself meanwhile; the one named goes only if still there.
    if (!g_listViews.Find(hwnd) || !Valid(l, at)) return false;
    l.rows.erase(l.rows.begin() + at);
    Forget(l, at);
    Redraw(hwnd, l);
    return true;
}

bool DeleteAll(HWND hwnd, ListView& l)
{
    // A nonzero answer means the parent does not want a separate notification for each row.
    const bool quiet = NotifyItem(hwnd, LVN_DELETEALLITEMS, -1) != 0;
    if (!g_listViews.Find(hwnd)) return false;
    // Rows stay in place until all have been announced. The count is read again at each step,
    // since the parent may remove rows in between.
    for (int i = 0; !quiet && i < Count(l); ++i) {
        NotifyItem(hwnd, LVN_DELETEITEM, i, 0, 0, 0, l.rows[static_cast<size_t>(i)].data);
        if (!g_listViews.Find(hwnd)) return false;
    }
    l.rows.clear();
    l.focus = l.mark = -1;
    l.top = 0;
    Redraw(hwnd, l);
    return true;
}

// Column 0 is valid even without any column, because a row has its first cell from the start.
bool ValidSub(const ListView& l, int sub) { return sub >= 0 && (sub == 0 || sub < Columns(l)); }

// Writes only the fields named in the mask. Data, state and indent belong to the row, so they are
// the same whichever sub-item is asked for.
bool GetItem(const ListView& l, LVITEMW* io)
{
    if (!io || !Valid(l, io->iItem) || !ValidSub(l, io->iSubItem)) return false;
    const Row& r = l.rows[static_cast<size_t>(io->iItem)];
    if (io->mask & LVIF_TEXT) CopyText(CellText(r, io->iSubItem), io->pszText, io->cchTextMax);
    if (io->mask & LVIF_IMAGE)
        io->iImage = io->iSubItem < static_cast<int>(r.cells.size()) ? r.cells[static_cast<size_t>(io->iSubItem)].image : -1;
    if (io->mask & LVIF_PARAM) io->lParam = r.data;
    if (io->mask & LVIF_STATE) io->state = r.state & io->stateMask;
    if (io->mask & LVIF_INDENT) io->iIndent = r.indent;
    return true;
}

bool SetItem(HWND hwnd, ListView& l, const LVITEMW* in)
{
    if (!in || !Valid(l, in->iItem) || !ValidSub(l, in->iSubItem)) return false;
    Row& r = l.rows[static_cast<size_t>(in->iItem)];
    if (in->mask & LVIF_TEXT) CellAt(r, in->iSubItem).text = in->pszText ? in->pszText : L"";
    if (in->mask & LVIF_IMAGE) CellAt(r, in->iSubItem).image = in->iImage;
    if (in->mask & LVIF_PARAM) r.data = in->lParam;
    if (in->mask & LVIF_INDENT) r.indent = std::max(0, in->iIndent);
    InvalidateRow(hwnd, l, in->iItem);
    // State comes last because its notifications may let the parent delete the row, after which r
    // must not be used. A refusal returns false although the other fields are already stored.
    if (in->mask & LVIF_STATE) return SetState(hwnd, l, in->iItem, in->state, in->stateMask);
    return true;
}

// Searches from the row after start, or before it with LVNI_ABOVE; start itself is not looked at.
// A start of -1 begins at row 0, and going upwards from there finds nothing. With neither selected
// nor focused asked for, any row matches.
LRESULT NextItem(const ListView& l, int start, UINT flags)
{
    const int step = (flags & LVNI_ABOVE) ? -1 : 1;
    UINT want = 0;
    if (flags & LVNI_SELECTED) want |= LVIS_SELECTED;
    if (flags & LVNI_FOCUSED) want |= LVIS_FOCUSED;
    for (int i = start < 0 ? (step > 0 ? 0 : -1) : start + step; Valid(l, i); i += step)
        if ((l.rows[static_cast<size_t>(i)].state & want) == want) return i;
    return -1;
}

// ---- Columns ----

LRESULT InsertColumn(HWND hwnd, ListView& l, std::intptr_t index, const LVCOLUMNW* in)
{
    if (!in || index < 0 || !l.header) return -1;
    // An index past the end appends the column.
    const int at = static_cast<int>(std::min<std::intptr_t>(index, Columns(l)));
    HDITEMW hd;
    hd.mask = HDI_FORMAT | HDI_WIDTH | HDI_TEXT;
    hd.fmt = HDF_STRING | ((in->mask & LVCF_FMT) ? in->fmt & LVCFMT_JUSTIFYMASK : LVCFMT_LEFT);
    hd.cxy = (in->mask & LVCF_WIDTH) ? std::max(0, in->cx) : 0;
    hd.pszText = (in->mask & LVCF_TEXT) ? in->pszText : nullptr;
    if (in->mask & LVCF_ORDER) hd.mask |= HDI_ORDER, hd.iOrder = in->iOrder;
    // The header goes first: if it refuses, nothing here has changed and the formats still match
    // its items.
    if (SendMessageW(l.header, HDM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&hd)) < 0) return -1;
    l.columnFormats.insert(l.columnFormats.begin() + at, hd.fmt & LVCFMT_JUSTIFYMASK);
    // Only rows that already reach this column need a gap. Inserting at 1 turns cells A, B into A,
    // empty, B, while a row with A alone stays as it is; inserting at 0 moves no cells.
    for (Row& r : l.rows)
        if (at > 0 && at < static_cast<int>(r.cells.size())) r.cells.insert(r.cells.begin() + at, Cell {});
    Redraw(hwnd, l);
    return at;
}

bool DeleteColumn(HWND hwnd, ListView& l, std::intptr_t index)
{
    if (index < 0 || index >= Columns(l)) return false;
    SendMessageW(l.header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
    l.columnFormats.erase(l.columnFormats.begin() + index);
    for (Row& r : l.rows)
        if (index > 0 && index < static_cast<std::intptr_t>(r.cells.size())) r.cells.erase(r.cells.begin() + index);
    Redraw(hwnd, l);
    return true;
}

// The header is the only place that keeps column widths, so this asks it each time. A column out
// of range gives 0, which ListWidth takes as not set.
int ColumnWidth(const ListView& l, std::intptr_t column)
{
    if (column < 0 || column >= Columns(l)) return 0;
    HDITEMW hd;
    hd.mask = HDI_WIDTH;
    SendMessageW(l.header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hd));
    return hd.cxy;
}

int AutoWidth(HWND hwnd, const ListView& l, int column, bool useHeader)
{
    HDC dc = GetDC(hwnd);
    // Texts must be measured with the font they are drawn in, not the device context's default
    // one.
    auto old = SelectObject(dc, l.font ? l.font : DefaultControlFont());
    int width = 0;
    for (const Row& r : l.rows) width = std::max(width, TextWidth(dc, ShownText(CellText(r, column))));
    width += 2 * kCellPad;
    if (column == 0 && l.images[LVSIL_SMALL]) width += ImageListSize(l.images[LVSIL_SMALL]).cx + 2;
    if (useHeader) {
        std::wstring title(260, L'\0');
        HDITEMW hd;
        hd.mask = HDI_TEXT;
        hd.pszText = title.data();
        hd.cchTextMax = static_cast<int>(title.size());
        SendMessageW(l.header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hd));
        // The buffer is cut at its terminator, or the unused zeros would be measured along with
        // the title.
        title.resize(std::wcslen(title.c_str()));
        width = std::max(width, TextWidth(dc, title) + 2 * kCellPad);
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return width;
}

bool SetColumnWidth(HWND hwnd, ListView& l, std::intptr_t column, int width)
{
    if (column < 0 || column >= Columns(l)) return false;
    const int col = static_cast<int>(column);
    // These two special values are negative and ask for a width worked out from the content; any
    // other negative width is cut to 0 further down.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        const bool useHeader = width == LVSCW_AUTOSIZE_USEHEADER;
        width = AutoWidth(hwnd, l, col, useHeader);
        // The last column stretches to the list's right edge.
        const std::vector<Span> spans = Spans(l);
        // Last means last on screen, not the highest index. With an unscrolled left edge of 250
        // and a client width of 400 the column becomes at least 150 wide.
        if (useHeader && !spans.empty() && spans.back().column == col)
            width = std::max(width, static_cast<int>(Client(hwnd).right) - (spans.back().left + l.scrollX));
    }
    HDITEMW hd;
    hd.mask = HDI_WIDTH;
    hd.cxy = std::max(0, width);
    SendMessageW(l.header, HDM_SETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hd));
    // Changing the header can send a notification through the list to its parent, which may
    // destroy the list; it is therefore looked up again instead of using l.
    if (auto keep = g_listViews.Find(hwnd)) Redraw(hwnd, *keep);
    return true;
}

bool GetColumn(const ListView& l, std::intptr_t column, LVCOLUMNW* io)
{
    if (!io || column < 0 || column >= Columns(l)) return false;
    HDITEMW hd;
    // Text is asked for only when the caller wants it, as the header writes it into the caller's
    // buffer.
    hd.mask = HDI_WIDTH | HDI_FORMAT | HDI_ORDER | ((io->mask & LVCF_TEXT) ? HDI_TEXT : 0);
    hd.pszText = io->pszText;
    hd.cchTextMax = io->cchTextMax;
    SendMessageW(l.header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hd));
    if (io->mask & LVCF_FMT) io->fmt = l.columnFormats[static_cast<size_t>(column)];
    if (io->mask & LVCF_WIDTH) io->cx = hd.cxy;
    if (io->mask & LVCF_SUBITEM) io->iSubItem = static_cast<int>(column);
    if (io->mask & LVCF_ORDER) io->iOrder = hd.iOrder;
    return true;
}

bool SetColumn(HWND hwnd, ListView& l, std::intptr_t column, const LVCOLUMNW* in)
{
    if (!in || column < 0 || column >= Columns(l)) return false;
    HDITEMW hd;
    if (in->mask & LVCF_FMT) {
        // Changed here as well as in the header, since cells are drawn by this copy and titles by
        // the header's.
        l.columnFormats[static_cast<size_t>(column)] = in->fmt & LVCFMT_JUSTIFYMASK;
        hd.mask |= HDI_FORMAT;
        hd.fmt = HDF_STRING | (in->fmt & LVCFMT_JUSTIFYMASK);
    }
    if (in->mask & LVCF_WIDTH) hd.mask |= HDI_WIDTH, hd.cxy = std::max(0, in->cx);
    if (in->mask & LVCF_TEXT) hd.mask |= HDI_TEXT, hd.pszText = in->pszText;
    if (in->mask & LVCF_ORDER) hd.mask |= HDI_ORDER, hd.iOrder = in->iOrder;
    SendMessageW(l.header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hd));
    if (auto keep = g_listViews.Find(hwnd)) Redraw(hwnd, *keep);
    return true;
}

// ---- Mouse and keys ----

LRESULT NotifyActivate(HWND hwnd, UINT code, const LVHITTESTINFO& hit)
{
    NMITEMACTIVATE nm;
    nm.iItem = hit.iItem;
    nm.iSubItem = hit.iSubItem;
    nm.ptAction = hit.pt;
    return SendNotify(hwnd, code, &nm.hdr);
}

// The row must be valid. Only the state image is changed, so selection stays, and the parent can
// refuse through LVN_ITEMCHANGING. A row without a state image counts as unticked and becomes
// ticked.
void ToggleCheck(HWND hwnd, ListView& l, int row)
{
    const bool ticked = (l.rows[static_cast<size_t>(row)].state & LVIS_STATEIMAGEMASK) == kTicked;
    SetState(hwnd, l, row, ticked ? kUnticked : kTicked, LVIS_STATEIMAGEMASK);
}

void Press(HWND hwnd, ListView& l, POINT pt, bool right)
{
    if (GetFocus() != hwnd) SetFocus(hwnd);
    const LVHITTESTINFO hit = ItemHit(hwnd, l, pt);
    // After the box is toggled the press goes on and selects the row as usual, provided the parent
    // left it there.
    if (!right && Valid(l, hit.iItem) && (hit.flags & LVHT_ONITEMSTATEICON)) {
        ToggleCheck(hwnd, l, hit.iItem);
        if (!g_listViews.Find(hwnd) || !Valid(l, hit.iItem)) return;
    }
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (!Valid(l, hit.iItem)) {
        if (!ctrl) SelectOnly(hwnd, l, -1);
    } else if (right) {
        // A right press on a selected row keeps the whole selection, so a menu can apply to all of
        // it; on any other row it selects that one alone.
        if (!(l.rows[static_cast<size_t>(hit.iItem)].state & LVIS_SELECTED)) SelectOnly(hwnd, l, hit.iItem);
        else SetState(hwnd, l, hit.iItem, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (ctrl && !SingleSel(hwnd)) {
        const UINT selected = l.rows[static_cast<size_t>(hit.iItem)].state & LVIS_SELECTED;
        // Ctrl flips the selected bit of this row alone and gives it the focus.
        SetState(hwnd, l, hit.iItem, (selected ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        l.mark = hit.iItem;
    } else if (shift && !SingleSel(hwnd) && Valid(l, l.mark)) {
        // The mark does not move, so a further Shift press measures from the same row. A mark of 5
        // and a press on 2 select rows 2 to 5 and clear the rest.
        const int from = std::min(l.mark, hit.iItem), to = std::max(l.mark, hit.iItem);
        for (int i = 0; i < Count(l); ++i)
            SetState(hwnd, l, i, (i >= from && i <= to) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        SetState(hwnd, l, hit.iItem, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(hwnd, l, hit.iItem);
    }
    (right ? l.rightDown : l.leftDown) = true;
}

void Release(HWND hwnd, ListView& l, POINT pt, bool right)
{
    bool& down = right ? l.rightDown : l.leftDown;
    if (!down) return;
    down = false;
    LVHITTESTINFO hit = SubItemHit(hwnd, l, pt);
    // The column is kept for the parent, but the item is dropped where a press would not have
    // found one, as in another column without full-row selection.
    if (hit.iItem >= 0 && ItemHit(hwnd, l, pt).iItem < 0) hit.iItem = -1;
    NotifyActivate(hwnd, right ? NM_RCLICK : NM_CLICK, hit);
}

LRESULT KeyDown(HWND hwnd, ListView& l, WPARAM key)
{
    NMLVKEYDOWN nm;
    nm.wVKey = static_cast<WORD>(key);
    SendNotify(hwnd, LVN_KEYDOWN, &nm.hdr);
    if (!g_listViews.Find(hwnd)) return 0;
    const int page = std::max(1, PageRows(hwnd, l));
    // -1 when no row has the focus; the arrow keys then lead to row 0. In an empty list the target
    // is not valid and nothing happens.
    const int from = Valid(l, l.focus) ? l.focus : -1;
    int to = from;
    switch (key) {
    case VK_UP: to = std::max(0, from - 1); break;
    case VK_DOWN: to = std::min(Count(l) - 1, from + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count(l) - 1; break;
    // The first press goes to the top row shown, a further one back by a page less one row. With
    // top 20 and a page of 10, row 25 leads to 20, and then to 11.
    case VK_PRIOR: to = from != l.top ? l.top : std::max(0, from - page + 1); break;
    case VK_NEXT: {
        // The same pattern downwards: with top 20 and a page of 10 the focus goes to 29 first and
        // then to 38.
        const int bottom = std::min(Count(l) - 1, l.top + page - 1);
        to = from != bottom ? bottom : std::min(Count(l) - 1, from + page - 1);
        break;
    }
    case VK_LEFT:
        if (l.list) {
            // The item beside it in the column to the left is listRows places earlier.
            to = std::max(0, from - l.listRows);
            break;
        }
        ScrollTo(hwnd, l, l.top, l.scrollX - kHorzLine);
        return 0;
    case VK_RIGHT:
        if (l.list) {
            to = from < 0 ? 0 : std::min(Count(l) - 1, from + l.listRows);
            break;
        }
        ScrollTo(hwnd, l, l.top, l.scrollX + kHorzLine);
        return 0;
    case VK_RETURN: SendPlainNotify(hwnd, NM_RETURN); return 0;
    case VK_SPACE:
        if (Checks(l) && Valid(l, from)) ToggleCheck(hwnd, l, from);
        return 0;
    default: return 0;
    }
    if (!Valid(l, to)) return 0;
    SelectOnly(hwnd, l, to);
    if (g_listViews.Find(hwnd)) EnsureVisible(hwnd, l, to);
    return 0;
}

void ScrollMessage(HWND hwnd, ListView& l, UINT msg, WPARAM wp)
{
    const bool vert = msg == WM_VSCROLL;
    const WORD code = LOWORD(wp);
    const int page = vert ? std::max(1, PageRows(hwnd, l)) : static_cast<int>(Client(hwnd).right);
    const int line = vert ? 1 : l.list ? ListWidth(l) : kHorzLine;
    int pos = vert ? l.top : l.scrollX;
    switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    // Deliberately beyond the last position; ScrollTo cuts it to the real end.
    case SB_BOTTOM: pos = vert ? Count(l) : TotalWidth(l); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 16-bit position of the message is too small for long lists; the bar has it whole.
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        pos = static_cast<WORD>(HIWORD(wp));
        // The bar's position is used only if its low 16 bits agree with the message. For row 70000
        // the message carries 4464, which matches, so 70000 is taken; if they differ, the
        // message's own value stands.
        if (GetScrollInfo(hwnd, vert ? SB_VERT : SB_HORZ, &si) && (si.nTrackPos & 0xFFFF) == pos) pos = si.nTrackPos;
        break;
    }
    case SB_ENDSCROLL: NotifyScroll(hwnd, LVN_ENDSCROLL, 0, 0); return;
    default: return;
    }
    if (vert) ScrollTo(hwnd, l, pos, l.scrollX);
    else ScrollTo(hwnd, l, l.top, pos);
}

void Wheel(HWND hwnd, ListView& l, WPARAM wp)
{
    const int rows = WheelRows(wp);
    if (rows == 0) return;
    if (l.list) {
        // List view scrolls sideways, a column a notch.
        const int dx = (rows > 0 ? 1 : -1) * ListWidth(l);
        NotifyScroll(hwnd, LVN_BEGINSCROLL, dx, 0);
        ScrollTo(hwnd, l, 0, l.scrollX + dx);
        NotifyScroll(hwnd, LVN_ENDSCROLL, dx, 0);
        return;
    }
    NotifyScroll(hwnd, LVN_BEGINSCROLL, 0, rows * l.rowHeight);
    ScrollTo(hwnd, l, l.top + rows, l.scrollX);
    NotifyScroll(hwnd, LVN_ENDSCROLL, 0, rows * l.rowHeight);
}

// Header notifications: the list follows width and order changes and passes them on.
LRESULT HeaderNotify(HWND hwnd, ListView& l, WPARAM wp, LPARAM lp)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    // The parent hears of it first and its answer goes back to the header, which lets it refuse
    // where the header asks.
    const LRESULT answer = SendMessageW(GetParent(hwnd), WM_NOTIFY, wp, lp);
    if (!g_listViews.Find(hwnd)) return answer;
    const auto* nm = reinterpret_cast<NMHEADERW*>(lp);
    switch (hdr->code) {
    case HDN_ITEMCHANGEDW:
    case HDN_ENDTRACKW:
    case HDN_ENDDRAG: Redraw(hwnd, l); break;
    // The column clicked travels as the sub-item, with -1 for the item as no row is involved.
    case HDN_ITEMCLICKW: NotifyItem(hwnd, LVN_COLUMNCLICK, -1, nm->iItem); break;
    case HDN_DIVIDERDBLCLICKW: SetColumnWidth(hwnd, l, nm->iItem, LVSCW_AUTOSIZE); break;
    default: break;
    }
    return answer;
}

void Create(HWND hwnd, ListView& l)
{
    const DWORD style = StyleOf(hwnd);
    DWORD headerStyle = WS_CHILD | HDS_HORZ;
    if (!(style & LVS_NOSORTHEADER)) headerStyle |= HDS_BUTTONS;
    if (!(style & LVS_NOCOLUMNHEADER)) headerStyle |= WS_VISIBLE;
    // Created without a size; the Layout call below places it once the row height is known.
    l.header = CreateWindowExW(0, WC_HEADERW, L"", headerStyle, 0, 0, 0, 0, hwnd, HMENU(), HINSTANCE(), nullptr);
    l.rowHeight = ListviewOwnerDrawn(hwnd) ? MeasureRows(hwnd, l) : DefaultRowHeight(l);
    Layout(hwnd, l);
}

void SetExStyle(HWND hwnd, ListView& l, DWORD mask, DWORD style)
{
    // A mask of 0 means that all extended styles are replaced; otherwise bits outside the mask
    // keep their value.
    if (!mask) mask = 0xFFFFFFFF;
    const bool checksBefore = Checks(l);
    l.exStyle = (l.exStyle & ~mask) | (style & mask);
    // Check boxes switched on give every row without a state image an unticked box.
    if (Checks(l) && !checksBefore)
        for (Row& row : l.rows)
            if (!(row.state & LVIS_STATEIMAGEMASK)) row.state |= kUnticked;
    if (l.header) {
        const auto hs = static_cast<DWORD>(GetWindowLongPtrW(l.header, GWL_STYLE));
        // Dragging columns is the header's work, so the list's extended style is passed on as the
        // header's own style.
        const DWORD next = (l.exStyle & LVS_EX_HEADERDRAGDROP) ? hs | HDS_DRAGDROP : hs & ~HDS_DRAGDROP;
        SetWindowLongPtrW(l.header, GWL_STYLE, static_cast<LONG_PTR>(next));
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT ListviewHandle(HWND hwnd, ListView& l, UINT msg, WPARAM wp, LPARAM lp)
{
    // Goes through int so that a 32-bit -1 becomes -1 and not a huge index; -1 means every row or
    // the start of a search in some messages.
    const auto index = static_cast<std::intptr_t>(static_cast<int>(wp));
    const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
    switch (msg) {
    case WM_CREATE: Create(hwnd, l); return 0;
    case WM_PAINT: Paint(hwnd, l); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Layout(hwnd, l); return 0;
    case WM_WINDOWPOSCHANGED:
        // Owner-drawn rows are measured again whenever the list is moved or sized.
        if (ListviewOwnerDrawn(hwnd)) l.rowHeight = MeasureRows(hwnd, l);
        if (g_listViews.Find(hwnd)) Layout(hwnd, l);
        return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_STYLECHANGED: Layout(hwnd, l); return 0;
    case WM_SETFONT:
        l.font = HFONT(static_cast<std::uint32_t>(wp));
        if (l.header) SendMessageW(l.header, WM_SETFONT, wp, lp);
        // The default height comes from the font, so it has to follow a change of font before the
        // rows are laid out.
        l.rowHeight = ListviewOwnerDrawn(hwnd) ? MeasureRows(hwnd, l) : DefaultRowHeight(l);
        Layout(hwnd, l);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(l.font.value);
    // Keeps the arrow keys for the list when it is in a dialog, where they would otherwise move
    // between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        l.focused = msg == WM_SETFOCUS;
        // The colours of selected rows and the focus rectangle both depend on the focus.
        InvalidateRect(hwnd, nullptr, TRUE);
        SendPlainNotify(hwnd, l.focused ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: Press(hwnd, l, pt, msg == WM_RBUTTONDOWN); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        Release(hwnd, l, pt, msg == WM_RBUTTONUP);
        // The default handling turns the right button's release into WM_CONTEXTMENU.
        return msg == WM_RBUTTONUP ? DefWindowProcW(hwnd, msg, wp, lp) : 0;
    case WM_LBUTTONDBLCLK: {
        Press(hwnd, l, pt, false);
        // The release that ends a double click then sends no further NM_CLICK.
        l.leftDown = false;
        LVHITTESTINFO hit = SubItemHit(hwnd, l, pt);
        if (ItemHit(hwnd, l, pt).iItem < 0) hit.iItem = -1;
        NotifyActivate(hwnd, NM_DBLCLK, hit);
        return 0;
    }
    case WM_KEYDOWN: return KeyDown(hwnd, l, wp);
    case WM_VSCROLL:
    case WM_HSCROLL: ScrollMessage(hwnd, l, msg, wp); return 0;
    case WM_MOUSEWHEEL: Wheel(hwnd, l, wp); return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR*>(lp)->hwndFrom == l.header) return HeaderNotify(hwnd, l, wp, lp);
        return 0;
    // The header's owner-drawn titles are drawn by the list's parent.
    case WM_DRAWITEM:
        if (lp && reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->hwndItem == l.header) return SendMessageW(GetParent(hwnd), msg, wp, lp);
        return FALSE;
    case LVM_GETITEMCOUNT: return Count(l);
    case LVM_SETITEMCOUNT:
        if (static_cast<int>(wp) < 0) return FALSE;
        // With LVS_OWNERDATA the count itself creates or drops rows. Otherwise it only reserves
        // room, and the number of items stays the same.
        if (StyleOf(hwnd) & LVS_OWNERDATA) {
            l.rows.resize(wp);
            for (int* i : { &l.focus, &l.mark })
                if (*i >= Count(l)) *i = -1;
        } else {
            l.rows.reserve(wp);
        }
        Redraw(hwnd, l);
        return TRUE;
    case LVM_INSERTITEMW: return InsertItem(hwnd, l, reinterpret_cast<const LVITEMW*>(lp));
    case LVM_DELETEITEM: return DeleteItem(hwnd, l, index) ? TRUE : FALSE;
    case LVM_DELETEALLITEMS: return DeleteAll(hwnd, l) ? TRUE : FALSE;
    case LVM_GETITEMW: return GetItem(l, reinterpret_cast<LVITEMW*>(lp)) ? TRUE : FALSE;
    case LVM_SETITEMW: return SetItem(hwnd, l, reinterpret_cast<const LVITEMW*>(lp)) ? TRUE : FALSE;
    case LVM_GETITEMTEXTW: {
        auto* io = reinterpret_cast<LVITEMW*>(lp);
        if (!io) return 0;
        if (!Valid(l, index) || !ValidSub(l, io->iSubItem)) {
            CopyText(L"", io->pszText, io->cchTextMax);
            return 0;
        }
        const std::wstring& text = CellText(l.rows[static_cast<size_t>(index)], io->iSubItem);
        CopyText(text, io->pszText, io->cchTextMax);
        // The number of characters that fit beside the terminator: a text of 10 in a buffer of 8
        // gives 7.
        return io->pszText && io->cchTextMax > 0 ? static_cast<LRESULT>(std::min<size_t>(text.size(), static_cast<size_t>(io->cchTextMax - 1))) : 0;
    }
    case LVM_SETITEMTEXTW: {
        const auto* in = reinterpret_cast<const LVITEMW*>(lp);
        if (!in || !Valid(l, index) || !ValidSub(l, in->iSubItem)) return FALSE;
        CellAt(l.rows[static_cast<size_t>(index)], in->iSubItem).text = in->pszText ? in->pszText : L"";
        InvalidateRow(hwnd, l, static_cast<int>(index));
        return TRUE;
    }
    case LVM_SETITEMSTATE: {
        const auto* in = reinterpret_cast<const LVITEMW*>(lp);
        if (!in) return FALSE;
        // -1 applies the state to every row, and the answer is TRUE even if the parent refused
        // some of them.
        if (index == -1) {
            for (int i = 0; i < Count(l); ++i) SetState(hwnd, l, i, in->state, in->stateMask);
            return TRUE;
        }
        return SetState(hwnd, l, static_cast<int>(index), in->state, in->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE: return Valid(l, index) ? static_cast<LRESULT>(l.rows[static_cast<size_t>(index)].state & static_cast<UINT>(lp)) : 0;
    case LVM_GETNEXTITEM: return NextItem(l, static_cast<int>(index), static_cast<UINT>(lp));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(l.rows.begin(), l.rows.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_GETSELECTIONMARK: return l.mark;
    case LVM_SETSELECTIONMARK: {
        const int old = l.mark;
        // An index without a row clears the mark.
        l.mark = Valid(l, static_cast<int>(lp)) ? static_cast<int>(lp) : -1;
        return old;
    }
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        // The caller passes the wanted part in the left field, which is read before the rectangle
        // is overwritten.
        return r && ItemRect(l, static_cast<int>(index), 0, r->left, *r) ? TRUE : FALSE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        // Here the top field carries the column as well.
        return r && ItemRect(l, static_cast<int>(index), r->top, r->left, *r) ? TRUE : FALSE;
    }
    case LVM_GETVIEWRECT:
        if (!lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = RECT { -l.scrollX, -l.top * l.rowHeight, TotalWidth(l) - l.scrollX, (Count(l) - l.top) * l.rowHeight };
        return TRUE;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lp);
        if (!info) return -1;
        *info = msg == LVM_HITTEST ? ItemHit(hwnd, l, info->pt) : SubItemHit(hwnd, l, info->pt);
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE: return EnsureVisible(hwnd, l, static_cast<int>(index)) ? TRUE : FALSE;
    case LVM_SCROLL: ScrollBy(hwnd, l, static_cast<int>(wp), static_cast<int>(lp)); return TRUE;
    case LVM_GETTOPINDEX: return l.top;
    case LVM_GETCOUNTPERPAGE: return PageRows(hwnd, l);
    case LVM_REDRAWITEMS: {
        const int first = std::max(0, static_cast<int>(wp)), last = std::min(Count(l) - 1, static_cast<int>(lp));
        // In report view only rows on screen are worth invalidating; the inclusive end takes in
        // the one cut off at the bottom.
        for (int i = l.list ? first : std::max(first, l.top); i <= last && (l.list || i <= l.top + PageRows(hwnd, l)); ++i)
            InvalidateRow(hwnd, l, i);
        return TRUE;
    }
    case LVM_UPDATE:
        if (!Valid(l, index)) return FALSE;
        InvalidateRow(hwnd, l, static_cast<int>(index));
        return TRUE;
    case LVM_INSERTCOLUMNW: return InsertColumn(hwnd, l, index, reinterpret_cast<const LVCOLUMNW*>(lp));
    case LVM_DELETECOLUMN: return DeleteColumn(hwnd, l, index) ? TRUE : FALSE;
    case LVM_GETCOLUMNW: return GetColumn(l, index, reinterpret_cast<LVCOLUMNW*>(lp)) ? TRUE : FALSE;
    case LVM_SETCOLUMNW: return SetColumn(hwnd, l, index, reinterpret_cast<const LVCOLUMNW*>(lp)) ? TRUE : FALSE;
    case LVM_GETCOLUMNWIDTH:
        if (l.list) return index == 0 ? ListWidth(l) : 0;
        return ColumnWidth(l, index);
    case LVM_SETCOLUMNWIDTH:
        // List view: one width for every column, set through column 0 alone.
        if (l.list) {
            const int width = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)));
            if (index != 0 || width <= 0) return FALSE;
            l.listWidth = width;
            Redraw(hwnd, l);
            return TRUE;
        }
        // Read as a signed 16-bit value so the special widths survive: 0xFFFF becomes -1, which is
        // LVSCW_AUTOSIZE.
        return SetColumnWidth(hwnd, l, index, static_cast<int>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp))))) ? TRUE : FALSE;
    case LVM_SETCOLUMNORDERARRAY: {
        // The array must name every column, so its length has to equal the column count.
        if (!lp || index != Columns(l)) return FALSE;
        const LRESULT ok = SendMessageW(l.header, HDM_SETORDERARRAY, wp, lp);
        if (ok) Redraw(hwnd, l);
        return ok;
    }
    case LVM_GETCOLUMNORDERARRAY: return lp && l.header ? SendMessageW(l.header, HDM_GETORDERARRAY, wp, lp) : FALSE;
    case LVM_GETHEADER: return static_cast<LRESULT>(l.header.value);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = l.exStyle;
        SetExStyle(hwnd, l, static_cast<DWORD>(wp), static_cast<DWORD>(lp));
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return l.exStyle;
    case LVM_SETIMAGELIST: {
        if (wp > LVSIL_STATE) return 0;
        const HIMAGELIST old = l.images[wp];
        l.images[wp] = HIMAGELIST(static_cast<std::uint32_t>(lp));
        // Small images can make rows taller. Owner-drawn rows keep the height the parent gave
        // them.
        if (!ListviewOwnerDrawn(hwnd)) l.rowHeight = DefaultRowHeight(l);
        Redraw(hwnd, l);
        // The previous image list goes back to the caller and is not destroyed here.
        return static_cast<LRESULT>(old.value);
    }
    case LVM_GETIMAGELIST: return wp <= LVSIL_STATE ? static_cast<LRESULT>(l.images[wp].value) : 0;
    // The background is painted with a solid brush, so CLR_NONE is replaced by the window colour.
    case LVM_SETBKCOLOR: l.bk = static_cast<COLORREF>(lp) == CLR_NONE ? GetSysColor(COLOR_WINDOW) : static_cast<COLORREF>(lp); InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETBKCOLOR: return l.bk;
    case LVM_SETTEXTCOLOR: l.text = static_cast<COLORREF>(lp); InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTCOLOR: return l.text;
    case LVM_SETTEXTBKCOLOR: l.textBk = static_cast<COLORREF>(lp); InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTBKCOLOR: return l.textBk;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DispatchToState(g_listViews, hwnd, msg, wp, lp, ListviewHandle); }

}  // namespace platform::controls
