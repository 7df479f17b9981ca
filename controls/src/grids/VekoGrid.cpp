/*
 * Holds the grid's columns, rows, groups and selection, and works out where cells and scroll bars
 * go. A row carries one cell per column, and inserting or deleting a column changes m_cols and the
 * rows together, since CellAt checks an index against m_cols and then uses it on the row.
 * CalcLayout splits the client area into header, data and bottom rectangles; the ResetScrollBar
 * methods depend on those sizes and so run after it. Cell rectangles follow from the layout, the
 * scroll position and m_nHOffset. Changes the parent should hear of are posted through Notify.
 */
#include "controls/VekoGrid.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/VKTCtrlConfig.h"
#include "grids/BorrowedDc.h"

using C = CVKTCtrlConfig;

namespace {

constexpr int DataFormatRight = 2;

void CopyText(wchar_t (&to)[64], const wchar_t* text)
{
    // Null gives an empty string and longer text is cut at TextLimit, which must stay below 64 to
    // leave room for the terminator.
    size_t n = 0;
    if (text)
        for (; n < CVekoGrid::TextLimit && text[n]; ++n) to[n] = text[n];
    to[n] = 0;
}

// The column type when the whole type word is the bare type (no flags), as the model rules ask.
bool IsBare(int typeWord, int type) { return typeWord == type; }

// MoveWindow takes parent coordinates for a child, so both corners are converted. Without a parent
// the screen coordinates stand.
RECT WindowRectInParent(HWND hwnd)
{
    RECT window {};
    ::GetWindowRect(hwnd, &window);
    if (const HWND parent = ::GetParent(hwnd)) {
        ::ScreenToClient(parent, reinterpret_cast<POINT*>(&window.left));
        ::ScreenToClient(parent, reinterpret_cast<POINT*>(&window.right));
    }
    return window;
}

}  // namespace

IMPLEMENT_DYNAMIC(CVekoGrid, CVekoControl)

BEGIN_MESSAGE_MAP(CVekoGrid, CVekoControl)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_TIMER()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_SETCURSOR()
ON_WM_KILLFOCUS()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(PopListNotifyMsg, OnNotify_Poplist)
ON_MESSAGE(GridEditNotifyMsg, OnNotify_Edit)
ON_WM_NCHITTEST()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(AdjustWndPosMsg, OnAdjustWndPos)
END_MESSAGE_MAP()

CVekoGrid::CVekoGrid()
{
    m_nCtrlClass = ClassGrid;
    m_bShowHScroll = true;
    m_bShowVScroll = true;
    InitUI();
}

CVekoGrid::~CVekoGrid()
{
    for (auto& row : m_rows)
        for (auto& cell : row.cells) WipeCell(cell);
}

void CVekoGrid::InitUI()
{
    // The configuration is initialised before its fields are read. Fonts and cursor stay the
    // configuration's handles, and the destructor does not delete them.
    C::InitGrid();
    m_hHeaderFont = C::m_fntGridHeader;
    m_hDataFont = C::m_fntGrid;
    m_hResizeCursor = C::m_csrGridAdjust;
    m_clrHeaderBk = C::m_clrGridHeaderBk;
    m_clrHeaderLine = C::m_clrGridHeaderGridLine;
    m_clrHeaderText = C::m_clrGridHeaderTxt;
    m_clrGridLine = C::m_clrGridLine;
    m_clrSelBk = C::m_clrGridSelBk;
    m_clrSelText = C::m_clrGridSelTxt;
    m_clrHoverBk = C::m_clrGridHoverBk;
    m_clrHoverText = C::m_clrGridHoverTxt;
    m_clrDataBk = C::m_clrGridBkData;
    m_clrDataBk2 = C::m_clrGridBkData2;
    m_clrBk = C::m_clrGridBk;
}

void CVekoGrid::AfterSubclassWindow()
{
    // The bars must exist before their ranges are set, and the page sizes come from the rectangles
    // CalcLayout makes.
    CVekoControl::AfterSubclassWindow();
    CalcLayout();
    ResetScrollBar_V();
    ResetScrollBar_H();
}

void CVekoGrid::OnDestroy()
{
    EndTracking();
    ::KillTimer(m_hWnd, ButtonTimer);
    for (CVekoGridEdit* editor : { static_cast<CVekoGridEdit*>(&m_spinEdit), &m_textEdit, &m_passEdit })
        if (editor->m_hWnd) editor->DestroyWindow();
    if (m_popList.m_hWnd) m_popList.DestroyWindow();
    CVekoControl::OnDestroy();
}

// ---- Columns ----

tagVekoGridCell CVekoGrid::NewCell(int col, bool followsStateColors) const
{
    tagVekoGridCell cell {};
    cell.clrBk = m_clrDataBk;
    cell.clrText = m_clrText;
    const int type = ColType(col);
    // -1 stands for nothing chosen in the two list types, since 0 is already the first item.
    cell.nListSel = (type == TypeDropList || type == TypeParentList) ? -1 : 0;
    cell.bUseSysClr = followsStateColors;
    return cell;
}

// Password texts are cleared before their memory goes back to the heap.
void CVekoGrid::WipeCell(tagVekoGridCell& cell) const { OPENSSL_cleanse(cell.szText, sizeof cell.szText); }

int CVekoGrid::InsertCol(int index, const wchar_t* title, int width, int typeWord, DWORD dataFormat,
                         DWORD headerFormat, DWORD columnData, bool selectable)
{
    // A spin column needs its limits and step, so it comes in through InsertCol_spin.
    if (IsBare(typeWord, TypeSpin)) return -1;
    index = std::clamp(index, 0, GetColCount());
    tagVekoGridCol col {};
    CopyText(col.szTitle, title);
    col.dwHeaderFormat = headerFormat;
    col.dwDataFormat = dataFormat;
    col.dwType = static_cast<DWORD>(typeWord);
    col.nWidth = width;
    col.dwColData = columnData;
    col.nGroup = -1;
    col.bSelectable = selectable;
    col.bWidthAdjustable = !IsBare(typeWord, TypeButton) && !IsBare(typeWord, TypeCheck);
    col.clrTitle = m_clrHeaderText;
    col.clrTitleBk = m_clrHeaderBk;
    // The column goes in first because NewCell looks up its type by index.
    m_cols.insert(m_cols.begin() + index, col);
    tagVekoGridCell cell = NewCell(index, false);
    cell.nListSel = (IsBare(typeWord, TypeDropList) || IsBare(typeWord, TypeParentList)) ? -1 : 0;
    // Each existing row gains a cell at the same index, which keeps rows and m_cols equal in
    // length.
    for (auto& row : m_rows) row.cells.insert(row.cells.begin() + index, cell);
    ResetScrollBar_H();
    return index;
}

int CVekoGrid::InsertCol_spin(int index, const wchar_t* title, int width, int decimals, double step, double minimum,
                              double maximum, DWORD headerFormat, DWORD columnData, bool selectable)
{
    // Inserted as text, because InsertCol refuses the spin type; the returned index is the clamped
    // one and so fits m_cols.
    const int at = InsertCol(index, title, width, TypeText, DataFormatRight, headerFormat, columnData, selectable);
    tagVekoGridCol& col = m_cols[at];
    col.dwType = TypeSpin;
    col.nDecimals = decimals;
    col.dStep = step;
    col.dMin = minimum;
    col.dMax = maximum;
    return at;
}

// Everything keyed by column index follows the removal: the column's own drop list and
// selection keys go, later ones move down by one, and its group loses it.
void CVekoGrid::DeleteCol(int col)
{
    if (col < 0 || col >= GetColCount()) return;
    // Deleting a column also releases the fixed ones; the caller sets them again if wanted.
    m_nFixCols = 0;
    for (auto& row : m_rows) {
        WipeCell(row.cells[col]);
        row.cells.erase(row.cells.begin() + col);
    }

    std::map<int, std::vector<std::wstring>> lists;
    // With column 2 deleted, list 1 stays, list 2 is dropped and list 3 becomes list 2.
    for (auto& [index, items] : m_dropLists)
        if (index != col) lists[index > col ? index - 1 : index] = std::move(items);
    m_dropLists = std::move(lists);

    for (std::set<CellKey>* keys : { &m_selCells, &m_hoverCells }) {
        std::set<CellKey> kept;
        for (const CellKey& key : *keys)
            if (key.second != col) kept.insert({ key.first, key.second > col ? key.second - 1 : key.second });
        *keys = std::move(kept);
    }

    const int group = m_cols[col].nGroup;
    m_cols.erase(m_cols.begin() + col);
    if (group < 0 || group >= GetGroupCount()) return;
    int width = 0;
    bool used = false;
    for (const auto& c : m_cols)
        if (c.nGroup == group) {
            width += c.nWidth;
            used = true;
        }
    if (used) {
        m_groups[group].nWidth = width;
        return;
    }
    // An empty group goes away and the numbers above it close up: with group 1 removed, columns of
    // group 2 now say 1.
    m_groups.erase(m_groups.begin() + group);
    for (auto& c : m_cols)
        if (c.nGroup > group) --c.nGroup;
}

void CVekoGrid::DeleteAllCol()
{
    m_nFixCols = 0;
    // Rows go first, so their text is wiped while the cells still exist.
    DeleteAll();
    ClearGroup();
    m_cols.clear();
    m_dropLists.clear();
    m_selCells.clear();
    // ResetScrollBar_H returns at once without columns, so the bar is cleared by the other method.
    ReinitScrollBar_H();
}

void CVekoGrid::SetFixColCount(int n)
{
    n = std::max(n, 0);
    // At least one column must stay scrollable: with three columns, 2 is accepted and 3 ignored.
    if (n >= GetColCount() || n == m_nFixCols) return;
    m_nFixCols = n;
    ResetScrollBar_H();
}

const tagVekoGridCol* CVekoGrid::GetCol(int col) const
{
    // The pointer leads into m_cols and goes stale when columns are inserted or deleted.
    return col >= 0 && col < GetColCount() ? &m_cols[col] : nullptr;
}

void CVekoGrid::SetColText(int col, const wchar_t* text)
{
    if (GetCol(col)) CopyText(m_cols[col].szTitle, text);
}

void CVekoGrid::SetColData(int col, DWORD data)
{
    if (GetCol(col)) m_cols[col].dwColData = data;
}

DWORD CVekoGrid::GetColData(int col) const { return GetCol(col) ? m_cols[col].dwColData : 0; }

void CVekoGrid::SetHeadTxtClr(int col, COLORREF color)
{
    if (GetCol(col)) m_cols[col].clrTitle = color;
}

void CVekoGrid::SetHeadColBkClr(int col, COLORREF color)
{
    if (GetCol(col)) m_cols[col].clrTitleBk = color;
}

void CVekoGrid::EnableCheckAll(int col, bool enable)
{
    if (GetCol(col)) m_cols[col].bCheckAll = enable;
}

void CVekoGrid::EnableColWidthAdjust(int col, int enable)
{
    if (GetCol(col)) m_cols[col].bWidthAdjustable = enable != 0;
}

void CVekoGrid::SetColSort(int col, SORT_STATE state)
{
    if (!GetCol(col) || !(m_cols[col].dwType & FlagSortable) || m_cols[col].nSort == state) return;
    // One column at a time carries a sort mark, so setting one clears the rest; clearing one
    // leaves the others alone.
    if (state != SORT_NONE)
        for (auto& c : m_cols) c.nSort = SORT_NONE;
    m_cols[col].nSort = state;
    if (!m_bHeaderVisible) return;
    const HDC mem = BeginMemDraw();
    if (!mem) return;
    {
        BorrowedDc dc(mem);
        DrawHeader(&dc, m_rcHeader);
    }
    EndMemDraw(mem, m_rcHeader, true);
}

int CVekoGrid::GetColSort(int col) const
{
    return GetCol(col) && (m_cols[col].dwType & FlagSortable) ? m_cols[col].nSort : 0;
}

int CVekoGrid::SetDropListData(int col, const tagTextData* items, int count)
{
    // -1 means no such column and -2 a column that is not a drop list; success returns count as it
    // was passed, even for null items.
    if (!GetCol(col)) return -1;
    if (ColType(col) != TypeDropList) return -2;
    std::vector<std::wstring> list;
    for (int i = 0; items && i < count; ++i) {
        const wchar_t* text = items[i].szText;
        // The search stops at 64 characters, so an item that fills its buffer needs no terminator.
        list.emplace_back(text, std::find(text, text + 64, L'\0'));
    }
    m_dropLists[col] = std::move(list);
    return count;
}

// ---- The bottom row ----

void CVekoGrid::SetBottomRowText(int col, const wchar_t* text)
{
    // Ignored while the bottom row is hidden, so it has to be made visible before it is filled.
    if (m_bBottomVisible && GetCol(col)) CopyText(m_cols[col].szBottomText, text);
}

void CVekoGrid::SetBottomRowText(int col, const wchar_t* text, DWORD format)
{
    if (!m_bBottomVisible || !GetCol(col)) return;
    CopyText(m_cols[col].szBottomText, text);
    m_cols[col].dwBottomFormat = format;
}

void CVekoGrid::SetBottomRow(int col, const wchar_t* text, int type, DWORD format)
{
    if (!m_bBottomVisible || !GetCol(col)) return;
    SetBottomRowText(col, text, format);
    m_cols[col].nBottomType = type;
}

// ---- Groups ----

int CVekoGrid::AddGroup(const wchar_t* title, int firstCol, int colCount, int flags)
{
    if (firstCol < 0 || colCount < 0 || firstCol + colCount > GetColCount()) return -1;
    // Checked for the whole range before anything is stored, so a refusal changes nothing. A
    // column belongs to one group at most.
    for (int c = firstCol; c < firstCol + colCount; ++c)
        if (m_cols[c].nGroup >= 0) return -1;
    tagVekoGridGroup group {};
    CopyText(group.szTitle, title);
    group.clrText = m_clrHeaderText;
    group.clrBk = m_clrHeaderBk;
    group.nFlags = flags;
    const int index = GetGroupCount();
    for (int c = firstCol; c < firstCol + colCount; ++c) {
        m_cols[c].nGroup = index;
        group.nWidth += m_cols[c].nWidth;
    }
    m_groups.push_back(group);
    // The header grows to two row heights unless the group is full height. The data area and the
    // page shrink with it, hence the three calls below.
    if (!(flags & GroupFullHeight)) m_nHeaderHeight = 2 * m_nRowHeight;
    CalcLayout();
    ResetScrollBar_V();
    ResetScrollBar_H();
    return index;
}

void CVekoGrid::ClearGroup()
{
    m_groups.clear();
    for (auto& c : m_cols) c.nGroup = -1;
    m_nHeaderHeight = m_nRowHeight;
    CalcLayout();
    ResetScrollBar_V();
    ResetScrollBar_H();
}

const tagVekoGridGroup* CVekoGrid::GetGroup(int group) const
{
    return group >= 0 && group < GetGroupCount() ? &m_groups[group] : nullptr;
}

void CVekoGrid::SetGroupBkColor(int group, COLORREF color)
{
    if (GetGroup(group)) m_groups[group].clrBk = color;
}

void CVekoGrid::SetGroupTxtColor(int group, COLORREF color)
{
    if (GetGroup(group)) m_groups[group].clrText = color;
}

void CVekoGrid::SetGroupTxt(int group, const wchar_t* text)
{
    if (!GetGroup(group)) return;
    CopyText(m_groups[group].szTitle, text);
    Redraw();
}

// ---- Rows ----

int CVekoGrid::InsertRow(int index, const wchar_t* text, DWORD rowData)
{
    index = std::clamp(index, 0, GetRowCount());
    tagVekoGridRow row { rowData, {} };
    row.cells.reserve(m_cols.size());
    for (int c = 0; c < GetColCount(); ++c) row.cells.push_back(NewCell(c, true));
    if (!row.cells.empty()) {
        const int first = ColType(0);
        // The text goes to column 0 unless its cells hold a list choice or a check.
        if (first != TypeDropList && first != TypeCheck && first != TypeParentList)
            CopyText(row.cells[0].szText, text);
    }
    m_rows.insert(m_rows.begin() + index, std::move(row));
    // In mode 0 the selection follows its row: with row 3 selected, an insertion at 2 or at 3
    // makes it 4.
    if ((m_dwSelMode & 0xFF) == 0 && m_nSelRow >= 0 && index <= m_nSelRow) ++m_nSelRow;
    ResetScrollBar_V();
    return index;
}

void CVekoGrid::DeleteRow(int row, bool redraw)
{
    if (row < 0 || row >= GetRowCount()) return;
    for (auto& cell : m_rows[row].cells) WipeCell(cell);
    m_rows.erase(m_rows.begin() + row);
    // Keeps the pressed row on the same data: pressed 5 and deleted 2 gives 4, and deleting the
    // pressed row forgets it.
    if (m_nPressRow == row)
        m_nPressRow = -1;
    else if (row < m_nPressRow)
        --m_nPressRow;
    if ((m_dwSelMode & 0xFF) == 0 && m_nSelRow >= 0) {
        if (row < m_nSelRow) {
            --m_nSelRow;
        } else if (row == m_nSelRow) {
            // The row is already erased, so this compares with the new count. Of three rows with 2
            // selected, deleting 2 leaves two and selects 1; deleting a selected row 1 keeps 1,
            // now the next row. Removing the sole row gives -1.
            if (row == GetRowCount()) --m_nSelRow;
            // Code 4 carries the selected row in the high word; -1 arrives there as 0xFFFF.
            Notify(4, static_cast<LPARAM>(static_cast<DWORD>(m_nSelRow) << 16));
        }
    }
    if (redraw) Redraw();
}

void CVekoGrid::DeleteAll()
{
    m_nPressRow = -1;
    if ((m_dwSelMode & 0xFFFF) == 0) m_nSelRow = -1;
    ClearSel();
    for (auto& row : m_rows)
        for (auto& cell : row.cells) WipeCell(cell);
    m_rows.clear();
    ResetScrollBar_V();
    Notify(4, static_cast<LPARAM>(static_cast<DWORD>(m_nSelRow) << 16));
}

DWORD CVekoGrid::GetRowData(int row) const { return row >= 0 && row < GetRowCount() ? m_rows[row].dwData : 0; }

void CVekoGrid::SetRowData(int row, DWORD data)
{
    if (row >= 0 && row < GetRowCount()) m_rows[row].dwData = data;
}

// The code goes in the high word and the control id in the low word; the parent, not the
// owner, hears it.
void CVekoGrid::Notify(int code, LPARAM lParam)
{
    if (!m_hWnd) return;
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    // Code 4 from control 1001 gives 0x000403E9. The mask keeps a negative id out of the code's
    // half. Being posted, the message is handled after the current call, so lParam must not point
    // to a temporary.
    const WPARAM wParam = (static_cast<WPARAM>(code) << 16) | (static_cast<UINT>(::GetDlgCtrlID(m_hWnd)) & 0xFFFF);
    ::PostMessageW(parent, GridNotifyMsg, wParam, lParam);
}

// ---- Cells ----

tagVekoGridCell* CVekoGrid::CellAt(int row, int col)
{
    // The pointer goes stale once rows or columns are inserted or deleted, so it is meant for use
    // at once.
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColCount()) return nullptr;
    return &m_rows[row].cells[col];
}

const tagVekoGridCell* CVekoGrid::GetCell(int row, int col) const
{
    return const_cast<CVekoGrid*>(this)->CellAt(row, col);
}

void CVekoGrid::SetCellText(int row, int col, const wchar_t* text, bool redraw)
{
    tagVekoGridCell* cell = CellAt(row, col);
    if (!cell) return;
    // A drop list takes text from its own items: in the list A, B, C the text B sets nListSel to
    // 1. Null, an unknown text or a column without a list leaves the cell text as it was. Among
    // equal items the first one counts.
    if (ColType(col) == TypeDropList) {
        const auto list = m_dropLists.find(col);
        if (list == m_dropLists.end() || !text) return;
        const auto& items = list->second;
        const auto it = std::find(items.begin(), items.end(), std::wstring(text));
        if (it == items.end()) return;
        cell->nListSel = static_cast<int>(it - items.begin());
    }
    CopyText(cell->szText, text);
    if (redraw) RedrawCell(row, col, true);
}

void CVekoGrid::SetCellText(int row, int col, const wchar_t* text, COLORREF textColor, bool redraw)
{
    // The overloads store color or extra data first and then pass on to the plain one. A drop list
    // that refuses the text thus still takes the color.
    if (tagVekoGridCell* cell = CellAt(row, col)) cell->clrText = textColor;
    SetCellText(row, col, text, redraw);
}

void CVekoGrid::SetCellText(int row, int col, const wchar_t* text, COLORREF textColor, COLORREF background,
                            bool redraw)
{
    if (tagVekoGridCell* cell = CellAt(row, col)) cell->clrBk = background;
    SetCellText(row, col, text, textColor, redraw);
}

void CVekoGrid::SetCellTextEx(int row, int col, const wchar_t* text, DWORD extra, bool redraw)
{
    if (tagVekoGridCell* cell = CellAt(row, col)) cell->dwExtra = extra;
    SetCellText(row, col, text, redraw);
}

void CVekoGrid::SetCellTextEx(int row, int col, const wchar_t* text, DWORD extra, COLORREF textColor, bool redraw)
{
    if (tagVekoGridCell* cell = CellAt(row, col)) cell->dwExtra = extra;
    SetCellText(row, col, text, textColor, redraw);
}

void CVekoGrid::SetCellTextEx(int row, int col, const wchar_t* text, DWORD extra, COLORREF textColor,
                              COLORREF background, bool redraw)
{
    if (tagVekoGridCell* cell = CellAt(row, col)) cell->dwExtra = extra;
    SetCellText(row, col, text, textColor, background, redraw);
}

const wchar_t* CVekoGrid::GetCellText(int row, int col) const
{
    const tagVekoGridCell* cell = GetCell(row, col);
    // Null means no such cell; an empty cell returns an empty string. The pointer leads into the
    // cell itself, so later changes show through it.
    return cell ? cell->szText : nullptr;
}

int CVekoGrid::GetCellSel(int row, int col) const
{
    const tagVekoGridCell* cell = GetCell(row, col);
    if (!cell) return -1;
    const int type = ColType(col);
    // -1 covers three cases: no such cell, a column that is not a list, and a list with nothing
    // chosen.
    return type == TypeDropList || type == TypeParentList ? cell->nListSel : -1;
}

void CVekoGrid::SetCellSel(int row, int col, int index, bool redraw)
{
    tagVekoGridCell* cell = CellAt(row, col);
    if (!cell) return;
    const int type = ColType(col);
    // For a drop list, index and text change together and -1 is out of range. A parent list stores
    // whatever index it is given and keeps its text.
    if (type == TypeDropList) {
        const auto list = m_dropLists.find(col);
        if (list == m_dropLists.end() || index < 0 || index >= static_cast<int>(list->second.size())) return;
        CopyText(cell->szText, list->second[index].c_str());
    } else if (type != TypeParentList) {
        return;
    }
    cell->nListSel = index;
    RedrawCell(row, col, redraw);
}

double CVekoGrid::GetCellValue(int row, int col) const
{
    const tagVekoGridCell* cell = GetCell(row, col);
    return cell && ColType(col) == TypeSpin ? cell->dValue : 0.0;
}

void CVekoGrid::SetCellValue(int row, int col, double value, bool redraw)
{
    tagVekoGridCell* cell = CellAt(row, col);
    // Differences up to 1e-10 count as equal, so rounding noise causes no redraw.
    if (!cell || ColType(col) != TypeSpin || std::fabs(cell->dValue - value) <= 1e-10) return;
    cell->dValue = value;
    RedrawCell(row, col, redraw);
}

int CVekoGrid::GetCellCheck(int row, int col) const
{
    const tagVekoGridCell* cell = GetCell(row, col);
    return cell && ColType(col) == TypeCheck ? static_cast<int>(cell->dwCheck & 1) : 0;
}

void CVekoGrid::SetCellCheck(int row, int col, int check, bool redraw)
{
    tagVekoGridCell* cell = CellAt(row, col);
    if (!cell || ColType(col) != TypeCheck) return;
    // Bit 0 is the check and bit 1 the disabled mark, and each setter leaves the other's bit
    // alone: unchecking 3 gives 2, and enabling the cell then turns that 2 into 0.
    const DWORD next = check ? (cell->dwCheck | 1) : (cell->dwCheck & ~1u);
    if (next == cell->dwCheck) return;
    cell->dwCheck = next;
    RedrawCell(row, col, redraw);
}

void CVekoGrid::EnableCellCheck(int row, int col, int enable, bool redraw)
{
    tagVekoGridCell* cell = CellAt(row, col);
    if (!cell || ColType(col) != TypeCheck) return;
    const DWORD next = enable ? (cell->dwCheck & ~2u) : (cell->dwCheck | 2);
    if (next == cell->dwCheck) return;
    cell->dwCheck = next;
    RedrawCell(row, col, redraw);
}

void CVekoGrid::SetCellNull(int row, int col)
{
    if (tagVekoGridCell* cell = CellAt(row, col)) cell->bNull = true;
}

bool CVekoGrid::CellIsNull(int row, int col) const
{
    const tagVekoGridCell* cell = GetCell(row, col);
    return cell && cell->bNull;
}

void CVekoGrid::CellUseSysClr(int row, int col, bool use)
{
    if (tagVekoGridCell* cell = CellAt(row, col)) cell->bUseSysClr = use;
}

DWORD CVekoGrid::GetCellData(int row, int col) const
{
    const tagVekoGridCell* cell = GetCell(row, col);
    return cell ? cell->dwData : 0;
}

void CVekoGrid::SetCellData(int row, int col, DWORD data)
{
    if (tagVekoGridCell* cell = CellAt(row, col)) cell->dwData = data;
}

tagSpecCellData CVekoGrid::GetSpecCellData(int row, int col) const
{
    const tagVekoGridCell* cell = GetCell(row, col);
    return cell ? cell->special : tagSpecCellData {};
}

void CVekoGrid::SetSpecCellData(int row, int col, const tagSpecCellData& data)
{
    if (tagVekoGridCell* cell = CellAt(row, col)) cell->special = data;
}

// ---- Selection ----

void CVekoGrid::SetCurSelRow(int row, bool redraw)
{
    m_nSelRow = row;
    if (redraw) Redraw();
}

int CVekoGrid::GetCurSelCells(std::vector<tagCellPos>& cells) const
{
    cells.clear();
    if ((m_dwSelMode & 0xFF) != 2) return 0;
    for (const CellKey& key : m_selCells) cells.push_back(tagCellPos { key.first, key.second });
    return static_cast<int>(cells.size());
}

void CVekoGrid::ClearSel()
{
    // The low byte is the mode; higher bits such as 0x200 modify it and are masked off.
    switch (m_dwSelMode & 0xFF) {
    case 0: m_nSelRow = -1; break;
    case 2: m_selCells.clear(); break;
    default: break;
    }
}

bool CVekoGrid::IsSelRow(int row) const { return (m_dwSelMode & 0xFF) == 0 && row == m_nSelRow; }

bool CVekoGrid::IsSelCell(int row, int col) const
{
    if (!ColCanSel(col)) return false;
    if ((m_dwSelMode & 0xFF) != 0) return m_selCells.count({ row, col }) != 0;
    // In mode 0 the 0x200 bit marks every selectable column of the row; without it column 0 alone
    // counts.
    return row == m_nSelRow && (col == 0 || (m_dwSelMode & 0x200));
}

bool CVekoGrid::IsHoverRowCell(int row, int col) const
{
    if ((m_dwSelMode & 0xFF) != 0) return m_hoverCells.count({ row, col }) != 0;
    return row == m_nSelRow && (col == 0 || (m_dwSelMode & 0x200));
}

bool CVekoGrid::ColCanSel(int col) const { return GetCol(col) && m_cols[col].bSelectable; }

// No comparison of the row with the fixed column count: that kept the first rows from ever
// being selected.
bool CVekoGrid::CellCanSel(int row, int col) const
{
    if (row < 0 || row >= GetRowCount()) return false;
    return ColCanSel(col);
}

// ---- Layout ----

void CVekoGrid::SetBorder(int border)
{
    m_nBorder = border;
    CalcLayout();
}

void CVekoGrid::SetHeaderVisable(bool visible)
{
    m_bHeaderVisible = visible;
    if (m_hWnd) CalcLayout();
}

void CVekoGrid::SetSelDrawMode(SEL_DRAWMODE mode)
{
    if (mode == m_nSelDrawMode) return;
    m_nSelDrawMode = mode;
    if (m_hWnd) Redraw();
}

void CVekoGrid::CalcLayout()
{
    if (!m_hWnd) return;
    RECT client {};
    GetRealClientRect(&client);
    // All three start as the client area without the strips. If that is 300 by 200, with no
    // border, header and row heights of 20 and a bottom row, the header takes 0 to 20, data 20 to
    // 180 and the bottom row 180 to 200.
    m_rcHeader = m_rcData = m_rcBottom = client;
    if (m_nBorder) {
        ++m_rcHeader.left;
        ++m_rcData.left;
        ++m_rcBottom.left;
        ++m_rcHeader.top;
    }
    if (m_bHeaderVisible)
        m_rcHeader.bottom = m_rcHeader.top + m_nHeaderHeight;
    else
        m_rcHeader.top = m_rcHeader.bottom = 0;
    m_rcData.top = m_rcHeader.bottom;
    if (m_bBottomVisible) {
        m_rcData.bottom -= m_nRowHeight;
        m_rcBottom.top = m_rcData.bottom;
    }
    // A border line is kept free at an edge without a strip. The bottom row moves up whole, in
    // that example to 179 to 199, and so keeps its height.
    if (m_nBorder && !m_bShowHScroll) {
        --m_rcData.bottom;
        --m_rcBottom.bottom;
        if (m_bBottomVisible) --m_rcBottom.top;
    }
    if (m_nBorder && !m_bShowVScroll) {
        --m_rcHeader.right;
        --m_rcData.right;
        --m_rcBottom.right;
    }
}

// Counts whole rows: a data height of 190 with rows of 20 gives 9.
int CVekoGrid::GetRowCountPerPage() const { return m_nRowHeight > 0 ? std::max(0, DataHeight()) / m_nRowHeight : 0; }

// The vertical bar scrolls in rows, so its position is the first row shown.
int CVekoGrid::GetTop() const { return m_bShowVScroll ? m_vScroll.GetScrollPos() : 0; }

bool CVekoGrid::GetRowRect(int row, RECT& full, RECT& visible) const
{
    if (row < 0 || row >= GetRowCount()) return false;
    full.left = m_rcData.left;
    full.right = m_rcData.right;
    full.top = m_rcData.top + (row - GetTop()) * m_nRowHeight;
    full.bottom = full.top + m_nRowHeight;
    visible = full;
    visible.bottom = std::min(visible.bottom, m_rcData.bottom);
    return visible.bottom > visible.top && visible.right > visible.left;
}

bool CVekoGrid::GetCellRect(int row, int col, RECT& cell, RECT& visible) const
{
    if (!GetCol(col)) return false;
    const int top = GetTop();
    cell.top = m_rcData.top + (row - top) * m_nRowHeight;
    cell.bottom = cell.top + m_nRowHeight;
    if (col < m_nFixCols) {
        // Fixed columns ignore m_nHOffset and stay put.
        cell.left = m_rcHeader.left;
        for (int c = 0; c < col; ++c) cell.left += m_cols[c].nWidth;
        cell.right = cell.left + m_cols[col].nWidth;
        visible = cell;
        visible.left = std::max(visible.left, m_rcData.left);
    } else {
        int sum = 0;
        for (int c = m_nFixCols; c <= col; ++c) sum += m_cols[c].nWidth;
        // With the data area starting at 0, one fixed column of 50, then widths 40 and 60 and an
        // offset of 30, column 2 runs from 60 to 120 and column 1 from 20 to 60.
        cell.right = m_rcData.left + m_nFixWidth + sum - m_nHOffset;
        cell.left = cell.right - m_cols[col].nWidth;
        visible = cell;
        // Cuts off what has slid under the fixed columns: column 1 in that example is visible from
        // 51.
        visible.left = std::max(visible.left, m_rcData.left + m_nFixWidth + 1);
    }
    visible.right = std::min(visible.right, m_rcData.right);
    // Rounded up so a partly visible last row counts: 190 with rows of 20 gives 10.
    const int shown = m_nRowHeight > 0 ? (std::max(0, DataHeight()) + m_nRowHeight - 1) / m_nRowHeight : 0;
    if (row < top || row > top + shown) return false;
    if (col < m_nFixCols) return true;
    if (cell.right - (m_rcData.left + m_nFixWidth) <= 0) return false;
    return visible.right > visible.left;
}

bool CVekoGrid::GetCellRect2(int row, int col, RECT& cell, RECT& visible) const
{
    const bool shown = GetCellRect(row, col, cell, visible);
    --visible.bottom;
    if (shown) {
        --cell.bottom;
        if (m_bVLines && col != 0) ++cell.left;
    }
    return shown;
}

bool CVekoGrid::GetHeaderItemCellRect(int col, RECT& r) const
{
    if (!GetCol(col)) return false;
    r.top = m_rcHeader.top;
    r.bottom = m_rcHeader.bottom;
    if (col < m_nFixCols) {
        r.left = m_rcHeader.left;
        for (int c = 0; c < col; ++c) r.left += m_cols[c].nWidth;
    } else {
        r.left = m_rcHeader.left + m_nFixWidth - m_nHOffset;
        for (int c = m_nFixCols; c < col; ++c) r.left += m_cols[c].nWidth;
    }
    r.right = r.left + m_cols[col].nWidth;
    // The rectangle is not clipped: it can start under the fixed columns. True says just that it
    // begins before the header's right edge.
    return r.left < m_rcHeader.right;
}

// ---- Scroll information ----

void CVekoGrid::ResetScrollBar_V()
{
    if (!m_bShowVScroll) return;
    SCROLLINFO now {};
    m_vScroll.GetScrollInfo(&now, SIF_ALL);
    SCROLLINFO next = now;
    const int page = GetRowCountPerPage();
    const int rows = GetRowCount();
    next.nPage = static_cast<UINT>(page);
    // After rows are removed the position is pulled back to keep the page full: 12 rows, page 10
    // and position 5 give 2.
    if (rows < page + next.nPos) next.nPos = rows - page;
    next.nMax = rows - 1;
    if (next.nPage != now.nPage || next.nPos != now.nPos || next.nMax != now.nMax || next.nMin != now.nMin)
        m_vScroll.SetScrollInfo(&next, TRUE);
}

void CVekoGrid::ResetScrollBar_H()
{
    if (m_cols.empty()) return;
    // The rectangle methods read this copy and not the bar, so the two have to be kept equal.
    m_nHOffset = m_hScroll.GetScrollPos();
    m_nFixWidth = 0;
    for (int c = 0; c < m_nFixCols; ++c) m_nFixWidth += m_cols[c].nWidth;
    int total = 0;
    for (int c = m_nFixCols; c < GetColCount(); ++c) total += m_cols[c].nWidth;
    const int room = DataWidth() - m_nFixWidth;

    SCROLLINFO now {};
    m_hScroll.GetScrollInfo(&now, SIF_ALL);
    SCROLLINFO next = now;
    next.nMin = 0;
    next.nMax = total;
    next.nPage = static_cast<UINT>(std::max(0, room));
    if (next.nPage != now.nPage || next.nPos != now.nPos || next.nMax != now.nMax || next.nMin != now.nMin)
        m_hScroll.SetScrollInfo(&next, TRUE);

    // Looks for the first column from which the rest fits into room. Widths of 50, 50, 50, 50 and
    // a room of 120 sum to 150 at column 1, so the answer is 2; if everything fits it is the first
    // scrolling column.
    m_nLastFirstCol = m_nFixCols;
    int sum = 0;
    for (int c = GetColCount() - 1; c >= m_nFixCols; --c) {
        sum += m_cols[c].nWidth;
        if (sum > room) {
            // The minimum matters when the last column alone is too wide, since c + 1 would then
            // be past the end.
            m_nLastFirstCol = std::min(c + 1, GetColCount() - 1);
            break;
        }
    }
}

void CVekoGrid::ReinitScrollBar_H()
{
    m_nHOffset = 0;
    m_nFixWidth = 0;
    for (int c = 0; c < m_nFixCols; ++c) m_nFixWidth += m_cols[c].nWidth;
    int total = 0;
    for (int c = m_nFixCols; c < GetColCount(); ++c) total += m_cols[c].nWidth;
    SCROLLINFO info {};
    info.nMin = 0;
    info.nMax = total;
    info.nPos = 0;
    info.nPage = static_cast<UINT>(DataWidth() - m_nFixWidth);
    m_hScroll.SetScrollInfo(&info, TRUE);
    m_nLastFirstCol = m_nFixCols;
}

void CVekoGrid::ScrollTo(int row)
{
    const int page = GetRowCountPerPage();
    // The lower bound comes second, because fewer rows than a page make the first result negative.
    // Of 100 rows at 10 a page, 95 becomes 90.
    row = std::min(row, GetRowCount() - page);
    row = std::max(row, 0);
    if (row == m_vScroll.GetScrollPos()) return;
    m_vScroll.SetScrollPos(row, TRUE);
    Redraw();
}

void CVekoGrid::ScrollColTo(int col)
{
    if (col < m_nFixCols || col >= m_nLastFirstCol) return;
    int target = 0;
    for (int c = 0; c < col; ++c) target += m_cols[c].nWidth;
    m_hScroll.SetScrollPos(target, TRUE);
    m_nHOffset = target;
    Redraw();
}

void CVekoGrid::ScrollToHCenter()
{
    SCROLLINFO info {};
    m_hScroll.GetScrollInfo(&info, SIF_ALL);
    const int page = static_cast<int>(info.nPage);
    if (page >= info.nMax) return;
    // A range of 400 with a page of 100 gives 150.
    const int target = (info.nMax - page) / 2;
    m_hScroll.SetScrollPos(target, TRUE);
    m_nHOffset = target;
    Redraw();
}

// ---- Size ----

bool CVekoGrid::AdjustWndSize(int& cx, int& cy)
{
    (void)cx;
    if (!m_bBottomVisible || m_nRowHeight <= 0) return false;
    int a = cy;
    // What is not rows comes off first: the strip and one border line, or two border lines.
    if (m_nBorder) a -= m_bShowHScroll ? C::m_ScrollWidth + 1 : 2;
    if (m_bHeaderVisible) a -= m_nHeaderHeight;
    // With a border, no strip, header and rows of 20 and cy 212, 190 remain, 10 are extra and cy
    // becomes 202. Whole rows then fill the space, and the bottom row counts as one of them.
    const int extra = a % m_nRowHeight;
    if (extra == 0) return false;
    cy -= extra;
    return true;
}

void CVekoGrid::MoveWindow(int x, int y, int cx, int cy, BOOL repaint)
{
    AdjustWndSize(cx, cy);
    CWnd::MoveWindow(x, y, cx, cy, repaint);
}

void CVekoGrid::MoveWindow(const RECT* r, BOOL repaint)
{
    if (r) MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
}

bool CVekoGrid::AdjustWndPos()
{
    if (!m_bBottomVisible || !m_hWnd || m_nRowHeight <= 0) return false;
    const int extra = std::max(0, DataHeight()) % m_nRowHeight;
    if (extra == 0) return false;
    RECT window = WindowRectInParent(m_hWnd);
    // The new size is posted rather than applied here, because OnSize is still running; a direct
    // move would nest a second WM_SIZE inside it.
    window.bottom -= extra;
    ::PostMessageW(m_hWnd, AdjustWndPosMsg, static_cast<WPARAM>(window.right - window.left),
                   static_cast<LPARAM>(window.bottom - window.top));
    return true;
}

LRESULT CVekoGrid::OnAdjustWndPos(WPARAM wParam, LPARAM lParam)
{
    const RECT window = WindowRectInParent(m_hWnd);
    // The position is read anew on arrival, as the window may have moved since. The size was
    // already fitted to whole rows, so the base MoveWindow is used.
    CWnd::MoveWindow(window.left, window.top, static_cast<int>(wParam), static_cast<int>(lParam), TRUE);
    return 0;
}

void CVekoGrid::OnSize(UINT nType, int cx, int cy)
{
    CVekoControl::OnSize(nType, cx, cy);
    CalcLayout();
    // When a shrink has been posted, the WM_SIZE it causes finds no remainder and does the rest.
    if (AdjustWndPos()) return;
    ResetScrollBar_V();
    ResetScrollBar_H();
    Redraw();
}
