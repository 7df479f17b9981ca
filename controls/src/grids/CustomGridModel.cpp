// CCustomGrid's table: rows, columns, their sizes, the cell records and the active-row styles.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "common/CustomGridCell.h"
#include "controls/CustomGrid.h"

namespace {

// Tables past these sizes are refused as storage that cannot be had: the geometry and the
// records are built eagerly, and a count near INT_MAX would take the machine's memory.
constexpr long long MaxEntries = 1LL << 24;
// Bounds rows times columns, but only when the grid keeps its own records; in callback mode the
// callers count 0 cells. 10,000 rows by 6,711 columns make 67,110,000, just over the 67,108,864
// allowed, and are refused.
constexpr long long MaxCells = 1LL << 26;

}  // namespace

// Every getter and setter of a cell goes through this lookup, so a bad index ends in nullptr
// rather than a stray access. The column is tested against that row's own length. The pointer
// holds only until rows or columns are added, removed or rebuilt.
CCustomGrid::stu_CustomCell* CCustomGrid::CellAt(int row, int col)
{
    if (row < 0 || col < 0 || row >= static_cast<int>(m_cells.size())) return nullptr;
    auto& line = m_cells[row];
    return col < static_cast<int>(line.size()) ? &line[col] : nullptr;
}

const CCustomGrid::stu_CustomCell* CCustomGrid::CellAt(int row, int col) const
{
    // Casting const away lets both overloads share one bounds check; the other overload only
    // reads, so nothing is changed through it.
    return const_cast<CCustomGrid*>(this)->CellAt(row, col);
}

// ownTextColor keeps the colour a cell returns to once its row stops being the active one, so it
// has to start out equal to textColor.
void CCustomGrid::InitCellParam(stu_CustomCell& cell) const
{
    cell = stu_CustomCell {};
    cell.bkColor = m_cellDefaultBKColor;
    cell.textColor = m_cellDefaultTextColor;
    cell.ownTextColor = m_cellDefaultTextColor;
    cell.font = m_cellDefaultTextFont;
    cell.format = m_cellDefaultTextFormat;
}

void CCustomGrid::ClearCells() { m_cells.clear(); }

void CCustomGrid::MakeCells()
{
    ClearCells();
    // In callback mode the cells are drawn by the callback and no records are kept. The clearing
    // comes first, so a rebuild in that mode also drops records left from before.
    if (m_drawCellCallback) return;
    stu_CustomCell blank;
    InitCellParam(blank);
    m_cells.assign(m_rows, std::vector<stu_CustomCell>(m_cols, blank));
}

// New rows take their width from m_cols. A negative position, or one past the end, appends.
void CCustomGrid::AddCellsByRow(int count, int before)
{
    if (m_drawCellCallback) return;
    stu_CustomCell blank;
    InitCellParam(blank);
    const auto at = (before < 0 || before > static_cast<int>(m_cells.size())) ? m_cells.end() : m_cells.begin() + before;
    m_cells.insert(at, count, std::vector<stu_CustomCell>(m_cols, blank));
}

// Widens the rows that exist. With no rows there is nothing to do: rows added later are built
// m_cols wide, and AddCols has raised that count by then.
void CCustomGrid::AddCellsByCol(int count, int before)
{
    if (m_drawCellCallback) return;
    stu_CustomCell blank;
    InitCellParam(blank);
    for (auto& line : m_cells) {
        const auto at = (before < 0 || before > static_cast<int>(line.size())) ? line.end() : line.begin() + before;
        line.insert(at, count, blank);
    }
}

// ---- Shape ----

int CCustomGrid::SetRows(int count, int rebuild)
{
    // Without a rebuild, asking for the present count also returns 0, so 0 means "nothing done"
    // and not always a refusal.
    if (count < 0 || (!rebuild && count == m_rows)) return 0;
    // Widened before multiplying: 100,000 rows by 100,000 columns would overflow an int and could
    // slip under the limit.
    const long long cells = m_drawCellCallback ? 0 : static_cast<long long>(count) * m_cols;
    if (count > MaxEntries || cells > MaxCells) return 0;
    // The difference is added or removed at the end: from 10 rows, a count of 13 appends 3 and a
    // count of 7 drops rows 7 to 9.
    if (!rebuild) return count > m_rows ? AddRows(count - m_rows, -1) : DeleteRows(m_rows - count, -1);
    try {
        // Both arrays are complete before either member is swapped, so running out of memory here
        // leaves the old geometry in place.
        std::vector<float> tops(count), heights(count, m_defaultRowHeight);
        for (int i = 0; i < count; ++i) tops[i] = static_cast<float>(m_cellArea.top) + m_defaultRowHeight * i;
        m_rowTop.swap(tops);
        m_rowHeight.swap(heights);
        m_rows = count;
        MakeCells();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    GetScrollBarParam(1);
    if (m_enableActiveRowHeight) GetRowsTop();
    CalcShowRows();
    return 1;
}

int CCustomGrid::SetCols(int count, int rebuild)
{
    if (count < 0) return 0;
    // Comes before the comparison of counts, so even a call with the present count drops the
    // active column. A negative count leaves it alone.
    m_activeCol = -1;
    if (!rebuild && count == m_cols) return 0;
    const long long cells = m_drawCellCallback ? 0 : static_cast<long long>(count) * m_rows;
    if (count > MaxEntries || cells > MaxCells) return 0;
    if (!rebuild) return count > m_cols ? AddCols(count - m_cols, -1) : DeleteCols(m_cols - count, -1);
    try {
        std::vector<int> lefts(count), widths(count, m_defaultColWidth);
        // With m_rightBegin column 0 lies at the right and later ones run leftwards: for a right
        // edge of 300 and a width of 50 the lefts are 249, 199, 149. Otherwise they run rightwards
        // from the area's left edge.
        for (int i = 0; i < count; ++i)
            lefts[i] = m_rightBegin ? m_cellArea.right - 1 - m_defaultColWidth * (i + 1)
                                    : m_cellArea.left + m_defaultColWidth * i;
        m_colLeft.swap(lefts);
        m_colWidth.swap(widths);
        m_cols = count;
        MakeCells();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    GetScrollBarParam(0);
    CalcShowCols();
    return 1;
}

int CCustomGrid::AddRows(int count, int before)
{
    // The position is -1 to append or the index of an existing row. In an empty table only -1
    // passes, since 0 is already past the last row.
    if (count <= 0 || before < -1 || before >= m_rows) return 0;
    if (m_rows + static_cast<long long>(count) > MaxEntries) return 0;
    if (!m_drawCellCallback && (m_rows + static_cast<long long>(count)) * m_cols > MaxCells) return 0;
    try {
        std::vector<float> tops(count), heights(count, m_defaultRowHeight);
        float y;
        // Appended rows start at the bottom of the last row, or at the top of the cell area if
        // there is none; inserted ones start where the row they push down stood.
        if (before == -1)
            y = m_rowTop.empty() ? static_cast<float>(m_cellArea.top) : m_rowTop.back() + m_rowHeight.back();
        else
            y = m_rowTop[before];
        for (int i = 0; i < count; ++i) tops[i] = y + m_defaultRowHeight * i;
        const int at = before == -1 ? m_rows : before;
        m_rowTop.insert(m_rowTop.begin() + at, tops.begin(), tops.end());
        m_rowHeight.insert(m_rowHeight.begin() + at, heights.begin(), heights.end());
        m_rows += count;
        AddCellsByRow(count, before);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    GetRowsTop();
    GetScrollBarParam(1);
    SetBeginRow(m_beginRow);
    RefreshRowCellColor(m_activeRow);
    CalcShowRows();
    return 1;
}

int CCustomGrid::AddCols(int count, int before)
{
    if (count <= 0 || before < -1 || before >= m_cols) return 0;
    if (m_cols + static_cast<long long>(count) > MaxEntries) return 0;
    if (!m_drawCellCallback && (m_cols + static_cast<long long>(count)) * m_rows > MaxCells) return 0;
    try {
        const int at = before == -1 ? m_cols : before;
        // The new lefts go in as 0 merely to keep both arrays the same length; GetColsLeft is
        // called once the widths and the count agree.
        m_colLeft.insert(m_colLeft.begin() + at, count, 0);
        m_colWidth.insert(m_colWidth.begin() + at, count, m_defaultColWidth);
        m_cols += count;
        AddCellsByCol(count, before);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    GetColsLeft();
    GetScrollBarParam(0);
    RefreshRowCellColor(m_activeRow);
    CalcShowCols();
    return 1;
}

int CCustomGrid::DeleteRows(int count, int at)
{
    // Position -1 means the last rows: with 10 rows and a count of 3, first becomes 7. An explicit
    // position must leave room for the whole count, and the sum is widened so that it cannot
    // overflow.
    if (count <= 0 || count > m_rows || at < -1 || (at >= 0 && static_cast<long long>(at) + count > m_rows)) return 0;
    const int first = at == -1 ? m_rows - count : at;
    m_rowTop.erase(m_rowTop.begin() + first, m_rowTop.begin() + first + count);
    m_rowHeight.erase(m_rowHeight.begin() + first, m_rowHeight.begin() + first + count);
    m_rows -= count;
    // Too few rows left for the fixed block removes the block altogether: 3 fixed rows with 2
    // remaining become 0, not 2. The next line relies on this value, so the order matters.
    if (m_rows < m_fixedRows) m_fixedRows = 0;
    if (m_rows < m_beginRow) m_beginRow = m_fixedRows;
    GetRowsTop();
    GetScrollBarParam(1);
    if (m_beginRow >= m_fixedRows && m_beginRow < m_rows) SetBeginRow(m_beginRow);
    // The records can be missing in callback mode, and the end is capped at what is stored, so
    // geometry and records need not have the same length.
    if (!m_cells.empty() && first < static_cast<int>(m_cells.size()))
        m_cells.erase(m_cells.begin() + first, m_cells.begin() + std::min<int>(first + count, m_cells.size()));
    RefreshRowCellColor(m_activeRow);
    CalcShowRows();
    return 1;
}

int CCustomGrid::DeleteCols(int count, int at)
{
    if (count <= 0 || count > m_cols || at < -1 || (at >= 0 && static_cast<long long>(at) + count > m_cols)) return 0;
    const int first = at == -1 ? m_cols - count : at;
    m_colLeft.erase(m_colLeft.begin() + first, m_colLeft.begin() + first + count);
    m_colWidth.erase(m_colWidth.begin() + first, m_colWidth.begin() + first + count);
    m_cols -= count;
    if (m_cols < m_fixedCols) m_fixedCols = 0;
    if (m_cols < m_beginCol) m_beginCol = 0;
    GetColsLeft();
    GetScrollBarParam(0);
    // Each row is cut by its own length: a row of 5 cells losing columns 3 to 6 loses only cells 3
    // and 4.
    for (auto& line : m_cells)
        if (first < static_cast<int>(line.size()))
            line.erase(line.begin() + first, line.begin() + std::min<int>(first + count, line.size()));
    RefreshRowCellColor(m_activeRow);
    CalcShowCols();
    return 1;
}

void CCustomGrid::SetFixedRows(int n)
{
    const int previous = m_activeRow;
    m_fixedRows = n;
    // The first scrolled row lies past the fixed ones by the scroll position: 2 fixed rows and
    // position 5 give row 7.
    m_beginRow = n + m_vScrollPos;
    RefreshRowCellColor(previous);
    RefreshRowCellColor(m_activeRow);
    GetRowsTop();
    GetScrollBarParam(1);
}

void CCustomGrid::SetFixedCols(int n)
{
    m_fixedCols = n;
    // The active column moves along to the first scrolled column, whatever it was before.
    m_beginCol = m_activeCol = n + m_hScrollPos;
    GetColsLeft();
    GetScrollBarParam(0);
}

void CCustomGrid::SetReverseFixedRows(int n)
{
    m_reverseFixedRows = n;
    m_beginRow = m_fixedRows + m_vScrollPos;
    ActiveRow(m_beginRow);
    RefreshRowCellColor(m_activeRow);
    GetRowsTop();
    GetScrollBarParam(1);
}

void CCustomGrid::SetReverseFixedCols(int n)
{
    m_reverseFixedCols = n;
    m_beginCol = m_activeCol = m_fixedCols + m_hScrollPos;
    GetColsLeft();
    GetScrollBarParam(0);
}

// ---- Sizes ----

void CCustomGrid::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= static_cast<int>(m_rowHeight.size())) return;
    m_rowHeight[row] = static_cast<float>(height);
    GetRowsTop();
    CalcShowRows();
}

// Sets the default for later rows and overwrites the height of every present one, the active row's
// special height included. The overload with a row index changes that row alone.
void CCustomGrid::SetRowHeight(float height)
{
    m_defaultRowHeight = height;
    std::fill(m_rowHeight.begin(), m_rowHeight.end(), height);
    GetRowsTop();
    CalcShowRows();
    GetScrollBarParam(1);
}

int CCustomGrid::GetRowHeight(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rowHeight.size())) return 0;
    return static_cast<int>(m_rowHeight[row]);
}

void CCustomGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= static_cast<int>(m_colWidth.size())) return;
    m_colWidth[col] = width;
    GetColsLeft();
}

void CCustomGrid::SetColWidth(int width)
{
    m_defaultColWidth = width;
    std::fill(m_colWidth.begin(), m_colWidth.end(), width);
    GetColsLeft();
    GetScrollBarParam(0);
}

void CCustomGrid::AutoSize()
{
    if (!m_windowDC) return;
    // Each column becomes exactly as wide as its longest text, with no margin added, measured with
    // the font m_windowDC has selected at that moment.
    for (int c = 0; c < m_cols && c < static_cast<int>(m_colWidth.size()); ++c) {
        int widest = 0;
        for (const auto& line : m_cells) {
            if (c >= static_cast<int>(line.size())) continue;
            SIZE size {};
            ::GetTextExtentPoint32W(m_windowDC, line[c].text.c_str(), static_cast<int>(line[c].text.size()), &size);
            widest = std::max<int>(widest, size.cx);
        }
        m_colWidth[c] = widest;
        GetColsLeft();
    }
}

void CCustomGrid::ApplyActiveRowHeight(int previous, int row)
{
    if (!m_enableActiveRowHeight) return;
    const int n = static_cast<int>(m_rowHeight.size());
    if (previous < 0 || previous >= n || row < 0 || row >= n) return;
    // The old row is reset before the new one is raised, so if both are the same row the active
    // height wins.
    m_rowHeight[previous] = m_defaultRowHeight;
    m_rowHeight[row] = static_cast<float>(m_activeRowHeight);
    GetRowsTop();
}

void CCustomGrid::EnableActiveRowHeight(bool on)
{
    m_enableActiveRowHeight = on;
    if (m_activeRow >= 0 && m_activeRow < static_cast<int>(m_rowHeight.size()))
        m_rowHeight[m_activeRow] = on ? static_cast<float>(m_activeRowHeight) : m_defaultRowHeight;
    GetRowsTop();
    CalcShowRows();
    Redraw(0);
}

void CCustomGrid::SetActiveRowHeight(int height)
{
    // Kept even while the feature is off, so that EnableActiveRowHeight can apply it later.
    m_activeRowHeight = height;
    if (m_enableActiveRowHeight && m_activeRow >= 0 && m_activeRow < static_cast<int>(m_rowHeight.size()))
        m_rowHeight[m_activeRow] = static_cast<float>(height);
    GetRowsTop();
    CalcShowRows();
    Redraw(0);
}

CRect CCustomGrid::GetCellRect(int row, int col) const
{
    if (row < 0 || col < 0 || row >= static_cast<int>(m_rowTop.size()) || col >= static_cast<int>(m_colLeft.size()))
        return CRect(0, 0, 0, 0);
    const int top = static_cast<int>(m_rowTop[row]);
    // The bottom is truncated after adding, not before: top 20.5 and height 18.5 give 39, where
    // truncating each part would give 38 and leave a gap above the next row.
    return CRect(m_colLeft[col], top, m_colLeft[col] + m_colWidth[col],
                 static_cast<int>(m_rowTop[row] + m_rowHeight[row]));
}

void CCustomGrid::MoveCol(int from, int to)
{
    // The target names a gap between columns, from 0 to m_cols. The gaps on either side of the
    // moved column would leave it where it is, so both are refused.
    if (from < 0 || to < 0 || from >= m_cols || to > m_cols || to == from || to == from + 1) return;
    if (from >= static_cast<int>(m_colWidth.size())) return;
    const auto move = [from, to](auto& v) {
        if (from >= static_cast<int>(v.size()) || to > static_cast<int>(v.size())) return;
        auto item = std::move(v[from]);
        v.erase(v.begin() + from);
        // Taking the item out shifts later ones down by one. Moving A in A B C D to gap 3 leaves B
        // C D, then inserts at 2 for B C A D.
        v.insert(v.begin() + (to > from ? to - 1 : to), std::move(item));
    };
    move(m_colWidth);
    for (auto& line : m_cells) move(line);
}

// ---- Cells ----

void CCustomGrid::SetCellText(int row, int col, const CString& text)
{
    // The length is passed along, so text with embedded null characters is kept whole. As in the
    // other cell setters, an index outside the table is ignored and nothing is repainted.
    if (auto* cell = CellAt(row, col)) cell->text.assign(static_cast<const wchar_t*>(text), text.GetLength());
}

void CCustomGrid::SetCellBKColor(int row, int col, COLORREF color)
{
    if (auto* cell = CellAt(row, col)) cell->bkColor = color;
}

void CCustomGrid::SetCellTextColor(int row, int col, COLORREF color)
{
    // Both colours are set, or RefreshOneCellColor would bring the old one back when the row stops
    // being active.
    if (auto* cell = CellAt(row, col)) cell->textColor = cell->ownTextColor = color;
}

void CCustomGrid::SetCellTextFont(int row, int col, CFont* font)
{
    // Only the pointer is stored, so the font object must outlive its use by the cell.
    if (auto* cell = CellAt(row, col)) cell->font = font;
}

void CCustomGrid::SetCellFont(int row, int col, HFONT font)
{
    if (auto* cell = CellAt(row, col)) cell->fontHandle = font;
}

void CCustomGrid::SetCellTextFormat(int row, int col, UINT format)
{
    if (auto* cell = CellAt(row, col)) cell->format = format;
}

void CCustomGrid::SetCellLock(int row, int col, int lock)
{
    if (auto* cell = CellAt(row, col)) cell->lock = lock;
}

int CCustomGrid::GetCellText(int row, int col, std::wstring& text) const
{
    // On a return of 0 the caller's variable is left as it was; the other getters built on CellAt
    // do the same.
    const auto* cell = CellAt(row, col);
    if (!cell) return 0;
    text = cell->text;
    return 1;
}

int CCustomGrid::GetCellBKColor(int row, int col, COLORREF& color) const
{
    const auto* cell = CellAt(row, col);
    if (!cell) return 0;
    color = cell->bkColor;
    return 1;
}

int CCustomGrid::GetCellTextColor(int row, int col, COLORREF& color) const
{
    const auto* cell = CellAt(row, col);
    if (!cell) return 0;
    color = cell->textColor;
    return 1;
}

int CCustomGrid::GetCellTextFormat(int row, int col, UINT& format) const
{
    const auto* cell = CellAt(row, col);
    if (!cell) return 0;
    format = cell->format;
    return 1;
}

int CCustomGrid::GetCellLock(int row, int col, int& lock) const
{
    const auto* cell = CellAt(row, col);
    if (!cell) return 0;
    lock = cell->lock;
    return 1;
}

namespace {

void FillLogFont(const CFont* font, LOGFONTW& out)
{
    // Zeroed first, so a missing font or one without a handle yields an empty LOGFONTW rather than
    // leftovers.
    out = LOGFONTW {};
    if (font && font->m_hObject) ::GetObjectW(font->m_hObject, sizeof(out), &out);
}

}  // namespace

int CCustomGrid::GetCellTextFont(int row, int col, LOGFONTW& font) const
{
    const auto* cell = CellAt(row, col);
    if (!cell) return 0;
    FillLogFont(cell->font, font);
    return 1;
}

void CCustomGrid::GetCellDefaultTextFont(LOGFONTW& font) const { FillLogFont(m_cellDefaultTextFont, font); }

void CCustomGrid::SetCellDefaultBKColor(COLORREF color)
{
    m_cellDefaultBKColor = color;
    // Changing a default rewrites every stored cell, locked ones and individually coloured ones
    // included.
    for (auto& line : m_cells)
        for (auto& cell : line) cell.bkColor = color;
}

void CCustomGrid::SetCellDefaultTextColor(COLORREF color)
{
    m_cellDefaultTextColor = color;
    for (auto& line : m_cells)
        for (auto& cell : line) cell.textColor = cell.ownTextColor = color;
}

void CCustomGrid::SetCellDefaultTextFont(CFont* font)
{
    m_cellDefaultTextFont = font;
    for (auto& line : m_cells)
        for (auto& cell : line) cell.font = font;
}

void CCustomGrid::SetCellDefaultTextFormat(UINT format)
{
    m_cellDefaultTextFormat = format;
    for (auto& line : m_cells)
        for (auto& cell : line) cell.format = format;
}

void CCustomGrid::SetDrawCellCallbackFun(void* user, GridDrawCellCallback fun)
{
    // The user pointer is handed back as the callback's first argument. Setting the pair does not
    // switch callback mode on; m_drawCellCallback decides that.
    m_drawCellUser = user;
    m_drawCellFun = fun;
}

void CCustomGrid::SetDragCursor(HICON icon)
{
    if (m_dragCursorIcon) ::DestroyIcon(m_dragCursorIcon);
    // The grid holds its own copy, destroyed when the next one is set, so the caller keeps
    // ownership of the icon passed in.
    m_dragCursorIcon = icon ? ::CopyIcon(icon) : nullptr;
}

// ---- Active-row styles ----

void CCustomGrid::RefreshOneCellColor(stu_CustomCell& cell, bool active) const
{
    if (cell.lock) return;
    if (m_activeRowSelfBK) cell.bkColor = active ? m_activeRowBKColor : m_cellDefaultBKColor;
    // Text colour is the one style with a per-cell value to return to; background, font and format
    // go back to the grid's defaults.
    if (m_activeRowSelfTextColor) cell.textColor = active ? m_activeRowTextColor : cell.ownTextColor;
    if (m_activeRowSelfTextFont) cell.font = active ? m_activeRowTextFont : m_cellDefaultTextFont;
    if (m_activeRowSelfTextFormat)
        cell.format = active ? static_cast<UINT>(m_activeRowTextFormat) : m_cellDefaultTextFormat;
}

void CCustomGrid::RefreshRowCellColor(int row)
{
    // Rows outside the stored cells (a cancelled or deleted active row) are left alone.
    if (row < 0 || row >= static_cast<int>(m_cells.size())) return;
    auto& line = m_cells[row];
    // One routine both applies and removes the styles: called for the former active row after
    // m_activeRow has changed, it restores that row.
    const bool active = row == m_activeRow;
    const int n = static_cast<int>(line.size());
    // Only the fixed and the shown scrolled columns are restyled. With 2 fixed columns, m_beginCol
    // 5 and m_showCols 4, these are 0, 1 and 5 to 8.
    for (int c = 0; c < std::min(m_fixedCols, n); ++c) RefreshOneCellColor(line[c], active);
    for (int c = std::max(m_beginCol, 0); c < std::min(m_beginCol + m_showCols, n); ++c)
        RefreshOneCellColor(line[c], active);
}
