// CCustomGrid2's table: rows, columns, the cell store and the geometry vectors.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>

#include "controls/CustomGrid2.h"
#include "controls/CustomScrollBar2.h"

namespace {

// A table whose vectors would take more than the machine's memory cannot be had; asking for
// it would only end the process.
bool StorageAvailable(long long rows, long long cols, std::size_t cellSize)
{
    // If the system cannot tell its memory the request is let through, and the allocation itself
    // decides.
    const long long pages = ::sysconf(_SC_PHYS_PAGES);
    const long long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return true;
    // Floating point keeps rows times columns from overflowing. With a cell of 200 bytes, a
    // million rows of 20 columns need about 4.0 GB, which passes on a machine with 8 GiB because
    // it is under half, and fails with 4 GiB. Text that cells hold outside the structure is not
    // counted.
    const long double bytes = static_cast<long double>(rows) * (16.0L + static_cast<long double>(cols) * cellSize) +
                              static_cast<long double>(cols) * 8.0L;
    return bytes < static_cast<long double>(pages) * static_cast<long double>(pageSize) / 2;
}

// A negative index appends. Any other must not exceed the size; the callers check that.
template <typename T>
void InsertCopies(std::vector<T>& vector, int at, int count, const T& value)
{
    const auto where = at < 0 ? vector.end() : vector.begin() + at;
    vector.insert(where, static_cast<std::size_t>(count), value);
}

// Does no checking of its own: at and count must lie inside the vector.
template <typename T>
void EraseRange(std::vector<T>& vector, int at, int count)
{
    vector.erase(vector.begin() + at, vector.begin() + at + count);
}

}  // namespace

// ---- Cells ----

CCustomGrid2::stu_CustomCell* CCustomGrid2::CellAt(int row, int col)
{
    // The limits come from the vectors themselves and not from m_rows and m_cols. A null result
    // also covers a grid that keeps no cells, so the setters below then do nothing and the getters
    // return 0. The pointer holds only until rows or columns are added, removed or moved.
    if (!KeepsCells() || row < 0 || col < 0 || row >= static_cast<int>(m_cells.size())) return nullptr;
    auto& line = m_cells[static_cast<std::size_t>(row)];
    return col < static_cast<int>(line.size()) ? &line[static_cast<std::size_t>(col)] : nullptr;
}

const CCustomGrid2::stu_CustomCell* CCustomGrid2::CellAt(int row, int col) const
{
    // The shared search changes nothing, so casting const away here is harmless and keeps the
    // checks in one place.
    return const_cast<CCustomGrid2*>(this)->CellAt(row, col);
}

// Fills in only what has a default. Text, font handle and lock keep what the cell was constructed
// with.
void CCustomGrid2::InitCellParam(stu_CustomCell* cell) const
{
    if (!cell) return;
    cell->bkColor = m_defaultBkColor;
    cell->textColor = m_defaultTextColor;
    cell->baseTextColor = m_defaultTextColor;
    cell->textFont = m_defaultFont;
    cell->format = m_defaultFormat;
}

// The new table is built aside and swapped in, so a failed allocation leaves the old cells in
// place and the exception goes on to the caller. All earlier content is dropped.
void CCustomGrid2::MakeCells()
{
    std::lock_guard guard(m_lock);
    stu_CustomCell fresh;
    InitCellParam(&fresh);
    Cells cells(static_cast<std::size_t>(m_rows), std::vector<stu_CustomCell>(static_cast<std::size_t>(m_cols), fresh));
    m_cells.swap(cells);
}

void CCustomGrid2::ClearCells()
{
    std::lock_guard guard(m_lock);
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    Cells().swap(m_cells);
}

// Changes the cell store only. AddRows adjusts m_rows, the heights and the tops, and has to keep
// them in step.
void CCustomGrid2::AddCellsByRow(int count, int at)
{
    std::lock_guard guard(m_lock);
    stu_CustomCell fresh;
    InitCellParam(&fresh);
    const std::vector<stu_CustomCell> line(static_cast<std::size_t>(m_cols), fresh);
    if (at > static_cast<int>(m_cells.size())) at = -1;
    InsertCopies(m_cells, at, count, line);
}

void CCustomGrid2::AddCellsByCol(int count, int at)
{
    std::lock_guard guard(m_lock);
    stu_CustomCell fresh;
    InitCellParam(&fresh);
    // Each row is checked against its own length, so a shorter one gets the new cells at its end.
    for (auto& line : m_cells) InsertCopies(line, at > static_cast<int>(line.size()) ? -1 : at, count, fresh);
}

void CCustomGrid2::DeleteCellsByRow(int count, int at)
{
    std::lock_guard guard(m_lock);
    // A range that does not fit is ignored as a whole. This also lets DeleteRows call it when the
    // store is empty.
    if (at < 0 || at + count > static_cast<int>(m_cells.size())) return;
    EraseRange(m_cells, at, count);
}

void CCustomGrid2::DeleteCellsByCol(int count, int at)
{
    std::lock_guard guard(m_lock);
    for (auto& line : m_cells)
        if (at >= 0 && at + count <= static_cast<int>(line.size())) EraseRange(line, at, count);
}

void CCustomGrid2::SetCellText(int row, int col, const CString& text)
{
    // The length is passed along, so text with embedded null characters is kept whole. Like the
    // other cell setters, this changes the store and does not repaint.
    if (stu_CustomCell* cell = CellAt(row, col)) cell->text.assign(text.GetString(), text.GetLength());
}

// Returns 1 when the cell exists. Otherwise it returns 0 and leaves the output argument as it was,
// as the other cell getters do.
int CCustomGrid2::GetCellText(int row, int col, std::wstring& text) const
{
    const stu_CustomCell* cell = CellAt(row, col);
    if (!cell) return 0;
    text = cell->text;
    return 1;
}

void CCustomGrid2::SetCellBKColor(int row, int col, COLORREF color)
{
    if (stu_CustomCell* cell = CellAt(row, col)) cell->bkColor = color;
}

int CCustomGrid2::GetCellBKColor(int row, int col, COLORREF& color) const
{
    const stu_CustomCell* cell = CellAt(row, col);
    if (!cell) return 0;
    color = cell->bkColor;
    return 1;
}

void CCustomGrid2::SetCellTextColor(int row, int col, COLORREF color)
{
    // Both colors are set together, so the base color follows the one chosen for the cell.
    if (stu_CustomCell* cell = CellAt(row, col)) cell->textColor = cell->baseTextColor = color;
}

int CCustomGrid2::GetCellTextColor(int row, int col, COLORREF& color) const
{
    const stu_CustomCell* cell = CellAt(row, col);
    if (!cell) return 0;
    color = cell->textColor;
    return 1;
}

void CCustomGrid2::SetCellTextFont(int row, int col, const LOGFONTW& font)
{
    if (stu_CustomCell* cell = CellAt(row, col)) cell->textFont = font;
}

int CCustomGrid2::GetCellTextFont(int row, int col, LOGFONTW& font) const
{
    const stu_CustomCell* cell = CellAt(row, col);
    if (!cell) return 0;
    font = cell->textFont;
    return 1;
}

void CCustomGrid2::SetCellTextFormat(int row, int col, UINT format)
{
    if (stu_CustomCell* cell = CellAt(row, col)) cell->format = format;
}

int CCustomGrid2::GetCellTextFormat(int row, int col, UINT& format) const
{
    const stu_CustomCell* cell = CellAt(row, col);
    if (!cell) return 0;
    format = cell->format;
    return 1;
}

void CCustomGrid2::SetCellFont(int row, int col, HFONT font)
{
    // Only the handle is kept. Nothing here copies or deletes the font, so it remains the
    // caller's.
    if (stu_CustomCell* cell = CellAt(row, col)) cell->fontHandle = font;
}

void CCustomGrid2::SetCellLock(int row, int col, int lock)
{
    if (stu_CustomCell* cell = CellAt(row, col)) cell->lock = lock;
}

int CCustomGrid2::GetCellLock(int row, int col, int& lock) const
{
    const stu_CustomCell* cell = CellAt(row, col);
    if (!cell) return 0;
    lock = cell->lock;
    return 1;
}

// The default serves cells made later and is also written over the existing ones, so colors set
// for single cells are lost. The three setters that follow treat their values in the same way.
void CCustomGrid2::SetCellDefaultBKColor(COLORREF color)
{
    m_defaultBkColor = color;
    if (!KeepsCells()) return;
    for (auto& line : m_cells)
        for (auto& cell : line) cell.bkColor = color;
}

void CCustomGrid2::SetCellDefaultTextColor(COLORREF color)
{
    m_defaultTextColor = color;
    if (!KeepsCells()) return;
    for (auto& line : m_cells)
        for (auto& cell : line) cell.textColor = cell.baseTextColor = color;
}

void CCustomGrid2::SetCellDefaultTextFont(const LOGFONTW& font)
{
    m_defaultFont = font;
    if (!KeepsCells()) return;
    // A font handle given through SetCellFont is left in place.
    for (auto& line : m_cells)
        for (auto& cell : line) cell.textFont = font;
}

void CCustomGrid2::SetCellDefaultTextFormat(UINT format)
{
    m_defaultFormat = format;
    if (!KeepsCells()) return;
    for (auto& line : m_cells)
        for (auto& cell : line) cell.format = format;
}

// ---- Geometry ----

int CCustomGrid2::RowBottom(int row) const
{
    // The sum is cut to whole pixels only at the end. The next row starts at the same sum cut in
    // the same way, so fractional heights leave no gap: a top of 0 and a height of 20.5 give
    // bottom 20, and the next row starts at 20 as well. The row must be valid, as there is no
    // check.
    return static_cast<int>(RowTop(row) + m_rowHeight[static_cast<std::size_t>(row)]);
}

float CCustomGrid2::RowTop(int row) const
{
    // Works out tops only as far as this row, so a long table costs nothing for rows nobody asks
    // about.
    FinishRowsTop(row + 1);
    return m_rowTop[static_cast<std::size_t>(row)];
}

// m_rowTopDone is the first row without a top and m_rowTopNext is the y it will get. The pending
// tops use the heights of the moment, so code that changes m_rowHeight first calls this with
// INT_MAX, which stands for all rows.
void CCustomGrid2::FinishRowsTop(int limit) const
{
    limit = std::min(limit, static_cast<int>(m_rowTop.size()));
    for (; m_rowTopDone < limit; ++m_rowTopDone) {
        m_rowTop[m_rowTopDone] = m_rowTopNext;
        m_rowTopNext += m_rowHeight[m_rowTopDone];
    }
}

// Places the fixed rows and leaves the rest to FinishRowsTop. With the area at y 30, one fixed row
// of 24 and m_beginRow 50, row 50 is to start at 54; if its rows are 20 high, asking for row 52
// later fills in 54, 74 and 94.
void CCustomGrid2::GetRowsTop()
{
    const int n = static_cast<int>(m_rowTop.size());
    const int start = std::min(std::max(0, m_beginRow), n);
    // Rows between the fixed ones and the begin row keep what the last run gave them.
    FinishRowsTop(start);
    float y = static_cast<float>(m_cellArea.top);
    for (int i = 0; i < std::min(m_fixedRows, n); ++i) {
        m_rowTop[i] = y;
        y += m_rowHeight[i];
    }
    m_rowTopDone = start;
    m_rowTopNext = y;
}

void CCustomGrid2::GetColsLeft()
{
    const int n = static_cast<int>(m_colLeft.size());
    int x = m_rightBegin ? m_cellArea.right : m_cellArea.left;
    // With m_rightBegin the columns run from the right edge leftwards, so the width is taken off
    // before the left edge is stored: right edge 500 and widths 100 and 80 give lefts 400 and 320.
    const auto place = [&](int i) {
        if (m_rightBegin) {
            x -= m_colWidth[i];
            m_colLeft[i] = x;
        } else {
            m_colLeft[i] = x;
            x += m_colWidth[i];
        }
    };
    for (int i = 0; i < std::min(m_fixedCols, n); ++i) place(i);
    // Columns scrolled out between the fixed ones and m_beginCol are not placed and keep old
    // values, so searches by position must skip them.
    for (int i = std::max(0, m_beginCol); i < n; ++i) place(i);
}

// Counts the scrolled rows that fit whole under the fixed ones, which are not counted themselves.
// An area of 100 with a fixed row of 20 and rows of 30 gives 2, as 80 fits and 110 does not. If
// the fixed rows fill the area the count is 0.
void CCustomGrid2::CalcShowRows()
{
    const int n = static_cast<int>(m_rowHeight.size());
    const float area = static_cast<float>(m_cellArea.bottom - m_cellArea.top);
    float sum = 0;
    for (int i = 0; i < std::min(m_fixedRows, n); ++i) sum += m_rowHeight[i];
    m_showRows = 0;
    if (sum >= area) return;
    for (int i = std::max(0, m_beginRow); i < n; ++i) {
        sum += m_rowHeight[i];
        if (sum > area) break;
        ++m_showRows;
    }
}

void CCustomGrid2::CalcShowCols()
{
    const int n = static_cast<int>(m_colWidth.size());
    const int area = m_cellArea.right - m_cellArea.left;
    // A 64-bit sum, so that large widths cannot overflow it before they are compared with the
    // area.
    long long sum = 0;
    for (int i = 0; i < std::min(m_fixedCols, n); ++i) sum += m_colWidth[i];
    m_showCols = 0;
    if (sum >= area) return;
    for (int i = std::max(0, m_beginCol); i < n; ++i) {
        sum += m_colWidth[i];
        ++m_showCols;  // a partly visible last column counts
        if (sum > area) break;
    }
}

RECT CCustomGrid2::GetCellRect(int row, int col) const
{
    RECT rect {};
    // An empty rectangle stands for a cell that is not shown, and PtInRect finds no point in it,
    // so the hit tests need no extra check.
    if (!ValidRow(row) || !ValidCol(col)) return rect;
    if (m_onlyShowWholeCell && row < m_fixedRows && col >= m_beginCol + m_showCols) return rect;
    // Leaves one pixel at the left and top for the grid line. The right and bottom edges are not
    // moved.
    const int inset = m_showGrid ? 1 : 0;
    rect.left = m_colLeft[col] + inset;
    rect.top = static_cast<int>(RowTop(row)) + inset;
    rect.right = ColRight(col);
    rect.bottom = RowBottom(row);
    return rect;
}

// ---- Rows and columns ----

BOOL CCustomGrid2::SetRows(int count, int rebuild)
{
    if (count < 0) return FALSE;
    // The lock has to allow the same thread to take it again, because the path without rebuild
    // calls AddRows or DeleteRows, which lock it too.
    std::lock_guard guard(m_lock);
    if (rebuild) {
        if (!StorageAvailable(count, KeepsCells() ? m_cols : 0, sizeof(stu_CustomCell))) return FALSE;
        // Everything that can fail is built in local vectors. The swaps below cannot throw, so
        // FALSE from here means the table is untouched.
        try {
            std::vector<float> heights(static_cast<std::size_t>(count), m_defaultRowHeight);
            std::vector<float> tops(static_cast<std::size_t>(count), 0.0f);
            Cells cells;
            if (KeepsCells()) {
                stu_CustomCell fresh;
                InitCellParam(&fresh);
                cells.assign(static_cast<std::size_t>(count),
                             std::vector<stu_CustomCell>(static_cast<std::size_t>(m_cols), fresh));
            }
            m_activeRow = m_beginRow = m_vScrollPos = 0;
            FinishRowsTop(INT_MAX);
            m_rowHeight.swap(heights);
            m_rowTop.swap(tops);
            m_cells.swap(cells);
        } catch (const std::bad_alloc&) {
            return FALSE;
        } catch (const std::length_error&) {
            return FALSE;
        }
        m_rows = count;
        GetRowsTop();
        GetScrollBarParam(1);
    } else {
        const int diff = count - m_rows;
        // The view and the active row go back to the top even when the count turns out to be the
        // same.
        m_activeRow = m_beginRow = m_vScrollPos = 0;
        // FALSE here says that no row was added or removed, not that something failed; the parent
        // still gets the active row notification.
        if (diff == 0) {
            NotifyActiveRow(0, 0, -1);
            return FALSE;
        }
        // Rows are added or removed at the end, so the remaining ones keep their content, unlike a
        // rebuild, which starts with fresh cells.
        if (!(diff > 0 ? AddRows(diff, -1) : DeleteRows(-diff, -1))) return FALSE;
        NotifyActiveRow(0, m_activeRow, -1);
    }
    if (m_enableActiveRowHeight) GetRowsTop();
    CalcShowRows();
    return TRUE;
}

BOOL CCustomGrid2::SetCols(int count, int rebuild)
{
    if (count < 0) return FALSE;
    std::lock_guard guard(m_lock);
    if (!rebuild) {
        // Changing the columns takes the active column away, even when the count stays the same
        // and FALSE is returned.
        m_activeCol = -1;
        const int diff = count - m_cols;
        if (diff == 0) return FALSE;
        if (!(diff > 0 ? AddCols(diff, -1) : DeleteCols(-diff, -1))) return FALSE;
        CalcShowCols();
        return TRUE;
    }
    // Rows count towards the estimate only when the grid keeps cells; otherwise only the two
    // column vectors matter.
    if (!StorageAvailable(KeepsCells() ? m_rows : 0, count, sizeof(stu_CustomCell))) return FALSE;
    try {
        std::vector<int> widths(static_cast<std::size_t>(count), m_defaultColWidth);
        std::vector<int> lefts(static_cast<std::size_t>(count), 0);
        Cells cells;
        if (KeepsCells()) {
            stu_CustomCell fresh;
            InitCellParam(&fresh);
            cells.assign(static_cast<std::size_t>(m_rows),
                         std::vector<stu_CustomCell>(static_cast<std::size_t>(count), fresh));
        }
        // As in SetRows, the members change only after all allocations have succeeded.
        m_colWidth.swap(widths);
        m_colLeft.swap(lefts);
        m_cells.swap(cells);
    } catch (const std::bad_alloc&) {
        return FALSE;
    } catch (const std::length_error&) {
        return FALSE;
    }
    m_activeCol = -1;
    m_cols = count;
    int x = m_rightBegin ? m_cellArea.right - 1 : m_cellArea.left;
    for (int i = 0; i < count; ++i) {
        if (m_rightBegin) x -= m_colWidth[i];
        m_colLeft[i] = x;
        if (!m_rightBegin) x += m_colWidth[i];
    }
    GetScrollBarParam(0);
    CalcShowCols();
    return TRUE;
}

BOOL CCustomGrid2::AddRows(int count, int at)
{
    // -1 appends. An index equal to m_rows is refused, so -1 is the one way to add at the end.
    if (count <= 0 || (at != -1 && (at < 0 || at >= m_rows))) return FALSE;
    std::lock_guard guard(m_lock);
    // Widened before the addition, so that a huge count cannot overflow int.
    if (!StorageAvailable(static_cast<long long>(m_rows) + count, KeepsCells() ? m_cols : 0, sizeof(stu_CustomCell)))
        return FALSE;
    const int oldBegin = m_beginRow;
    const int position = at == -1 ? m_rows : at;
    try {
        // Room first, so that a failure leaves the table as it was.
        m_rowHeight.reserve(m_rowHeight.size() + count);
        m_rowTop.reserve(m_rowTop.size() + count);
        if (KeepsCells()) m_cells.reserve(m_cells.size() + count);
        // The last step that can allocate. The inserts into the heights and tops below fit in the
        // reserved room, so the three vectors cannot end up with different row counts.
        if (KeepsCells()) AddCellsByRow(count, at);
    } catch (const std::bad_alloc&) {
        return FALSE;
    } catch (const std::length_error&) {
        return FALSE;
    }
    // The tops still pending belong to the old row order and are finished before heights are
    // inserted.
    FinishRowsTop(INT_MAX);
    InsertCopies(m_rowHeight, at, count, m_defaultRowHeight);
    InsertCopies(m_rowTop, at, count, 0.0f);
    m_rows += count;
    GetRowsTop();
    GetScrollBarParam(1);
    // If the view's first row changed during GetScrollBarParam, the earlier one is put back as
    // long as it is still a valid scrolled row. The scroll position, the bar and the tops have to
    // follow it, and the parent is told.
    if (oldBegin >= m_fixedRows && oldBegin < m_rows && oldBegin != m_beginRow) {
        const int left = m_beginRow;
        m_beginRow = oldBegin;
        m_vScrollPos = oldBegin - m_fixedRows;
        if (m_vBar && m_vBar->m_hWnd) m_vBar->SetScrollPos(m_vScrollPos);
        GetRowsTop();
        SendBeginRowChangedMsg(left, oldBegin);
    }
    // m_activeRow is an index and is not shifted. When rows go in at or above it, a different row
    // now sits there and needs its colors renewed.
    if (m_activeRow >= position) RefreshRowCellColor(m_activeRow);
    CalcShowRows();
    return TRUE;
}

BOOL CCustomGrid2::AddCols(int count, int at)
{
    if (count <= 0 || (at != -1 && (at < 0 || at >= m_cols))) return FALSE;
    if (!StorageAvailable(KeepsCells() ? m_rows : 0, static_cast<long long>(m_cols) + count, sizeof(stu_CustomCell)))
        return FALSE;
    try {
        m_colWidth.reserve(m_colWidth.size() + count);
        m_colLeft.reserve(m_colLeft.size() + count);
        // Done after the reserves and before any width is inserted, so a failure here leaves
        // m_cols and the geometry unchanged.
        if (KeepsCells()) AddCellsByCol(count, at);
    } catch (const std::bad_alloc&) {
        return FALSE;
    } catch (const std::length_error&) {
        return FALSE;
    }
    InsertCopies(m_colWidth, at, count, m_defaultColWidth);
    // The zeros only hold the places; GetColsLeft fills them in once m_cols is right.
    InsertCopies(m_colLeft, at, count, 0);
    m_cols += count;
    GetColsLeft();
    GetScrollBarParam(0);
    RefreshRowCellColor(m_activeRow);
    return TRUE;
}

BOOL CCustomGrid2::DeleteRows(int count, int at)
{
    if (count <= 0) return FALSE;
    // -1 removes the last count rows. For a given index the comparison subtracts instead of
    // adding, so a huge count cannot overflow.
    if (at == -1) {
        if (m_rows < count) return FALSE;
        at = m_rows - count;
    } else if (at < 0 || count > m_rows - at) {
        return FALSE;
    }
    std::lock_guard guard(m_lock);
    FinishRowsTop(INT_MAX);
    EraseRange(m_rowHeight, at, count);
    EraseRange(m_rowTop, at, count);
    DeleteCellsByRow(count, at);
    m_rows -= count;
    // A table with fewer rows than its fixed part gives up the fixed rows altogether.
    if (m_rows < m_fixedRows) m_fixedRows = 0;
    if (m_rows < m_beginRow) m_beginRow = m_fixedRows;
    // Keeps the view filled after rows go. With 90 rows left, begin 75 and 20 shown, 95 lies past
    // the end and the view is pulled back to 70.
    if (m_beginRow + m_showRows >= m_rows) m_beginRow = m_showRows < m_rows ? m_rows - m_showRows : m_fixedRows;
    m_vScrollPos = std::max(0, m_beginRow - m_fixedRows);
    GetRowsTop();
    GetScrollBarParam(1);
    RefreshRowCellColor(m_activeRow);
    CalcShowRows();
    return TRUE;
}

BOOL CCustomGrid2::DeleteCols(int count, int at)
{
    if (count <= 0) return FALSE;
    if (at == -1) {
        if (m_cols < count) return FALSE;
        at = m_cols - count;
    } else if (at < 0 || count > m_cols - at) {
        return FALSE;
    }
    std::lock_guard guard(m_lock);
    EraseRange(m_colWidth, at, count);
    EraseRange(m_colLeft, at, count);
    DeleteCellsByCol(count, at);
    m_cols -= count;
    if (m_cols < m_fixedCols) m_fixedCols = 0;
    // The first column may now lie beyond the table. The scroll position is derived after this, so
    // that the two agree.
    if (m_cols < m_beginCol) m_beginCol = 0;
    m_hScrollPos = std::max(0, m_beginCol - m_fixedCols);
    GetColsLeft();
    GetScrollBarParam(0);
    RefreshRowCellColor(m_activeRow);
    return TRUE;
}

void CCustomGrid2::SetFixedRows(int n)
{
    if (n < 0) return;
    m_fixedRows = n;
    // The scroll position is kept and the first row follows from it: position 3 with 2 fixed rows
    // gives row 5.
    m_beginRow = std::max(0, n + m_vScrollPos);
    RefreshRowCellColor(m_activeRow);
    GetRowsTop();
    GetScrollBarParam(1);
}

void CCustomGrid2::SetFixedCols(int n)
{
    if (n < 0) return;
    m_fixedCols = n;
    // Unlike the fixed rows, a new number of fixed columns also makes the first scrolled column
    // the active one.
    m_beginCol = m_activeCol = std::max(0, n + m_hScrollPos);
    GetColsLeft();
    GetScrollBarParam(0);
}

void CCustomGrid2::SetReverseFixedRows(int n)
{
    m_reverseFixedRows = n;
    m_beginRow = std::max(0, m_vScrollPos + m_fixedRows);
    // The first scrolled row becomes the active one, with a repaint and a notification if it was
    // not active already.
    ActiveRow(m_beginRow, true, -1);
    GetRowsTop();
    GetScrollBarParam(1);
}

void CCustomGrid2::SetReverseFixedCols(int n)
{
    m_reverseFixedCols = n;
    m_beginCol = m_activeCol = std::max(0, m_hScrollPos + m_fixedCols);
    GetColsLeft();
    GetScrollBarParam(0);
}

void CCustomGrid2::SetBeginRow(int row)
{
    // A fixed row cannot be the first scrolled one, and a row beyond the table is ignored, so the
    // position set below is not negative.
    if (row < m_fixedRows || row >= m_rows) return;
    const int old = m_beginRow;
    m_beginRow = row;
    GetRowsTop();
    m_vScrollPos = row - m_fixedRows;
    if (m_vBar && m_vBar->m_hWnd) m_vBar->SetScrollPos(m_vScrollPos);
    CalcShowRows();
    // Sent even when the row was already the first, so a handler should compare the two values.
    SendBeginRowChangedMsg(old, row);
    if (m_hWnd) Invalidate(TRUE);
}

// Keeps the same limits as SetBeginRow, but neither notifies the parent nor invalidates the
// window.
void CCustomGrid2::SetBeginCol(int col)
{
    if (col < m_fixedCols || col >= m_cols) return;
    m_beginCol = col;
    GetColsLeft();
    m_hScrollPos = col - m_fixedCols;
    if (m_hBar && m_hBar->m_hWnd) m_hBar->SetScrollPos(m_hScrollPos);
    CalcShowCols();
}

void CCustomGrid2::SetRowHeight(int row, int height)
{
    if (!ValidRow(row)) return;
    // Rows above the view keep their tops, so these are finished with the old height first.
    FinishRowsTop(INT_MAX);
    m_rowHeight[row] = static_cast<float>(height);
    GetRowsTop();
    CalcShowRows();
}

void CCustomGrid2::SetRowHeight(float height)
{
    m_defaultRowHeight = height;
    FinishRowsTop(INT_MAX);
    // Every row gets the height, including the active one and rows that had a height of their own.
    std::fill(m_rowHeight.begin(), m_rowHeight.end(), height);
    GetRowsTop();
    CalcShowRows();
    GetScrollBarParam(1);
}

// Heights are stored as floats, and the fraction is dropped here: 20.5 is reported as 20. An
// invalid row gives 0.
int CCustomGrid2::GetRowHeight(int row) const { return ValidRow(row) ? static_cast<int>(m_rowHeight[row]) : 0; }

void CCustomGrid2::SetColWidth(int col, int width)
{
    if (!ValidCol(col)) return;
    m_colWidth[col] = width;
    GetColsLeft();
}

void CCustomGrid2::SetColWidth(int width)
{
    m_defaultColWidth = width;
    std::fill(m_colWidth.begin(), m_colWidth.end(), width);
    GetColsLeft();
    GetScrollBarParam(0);
}

void CCustomGrid2::EnableActiveRowHeight(bool on)
{
    m_enableActiveRowHeight = on;
    FinishRowsTop(INT_MAX);
    // Only the active row is changed here; ActiveRow hands the height on when another row becomes
    // active. Switching off gives the default height and not one the row had before.
    if (ValidRow(m_activeRow))
        m_rowHeight[m_activeRow] = on ? static_cast<float>(m_activeRowHeight) : m_defaultRowHeight;
    CalcShowRows();
    GetRowsTop();
    if (m_hWnd) Invalidate(TRUE);
}

void CCustomGrid2::SetActiveRowHeight(int height)
{
    // The height is remembered even while the feature is off, and EnableActiveRowHeight applies it
    // later.
    m_activeRowHeight = height;
    if (!m_enableActiveRowHeight) return;
    FinishRowsTop(INT_MAX);
    if (ValidRow(m_activeRow)) m_rowHeight[m_activeRow] = static_cast<float>(height);
    GetRowsTop();
    GetPartRect();
    CalcShowRows();
    if (m_hWnd) Invalidate(TRUE);
}

// Makes each column as wide as its widest text, over all kept rows including the fixed ones: texts
// of 40, 65 and 52 pixels give 65, with no margin added. It needs a window for the device context
// that measures the text.
void CCustomGrid2::AutoSize()
{
    if (!m_hWnd || !KeepsCells()) return;
    const HDC dc = ::GetDC(m_hWnd);
    for (int col = 0; col < m_cols && col < static_cast<int>(m_colWidth.size()); ++col) {
        int widest = 0;
        for (const auto& line : m_cells) {
            // Short rows and empty texts are skipped, so a column without any text ends up with
            // width 0.
            if (col >= static_cast<int>(line.size()) || line[col].text.empty()) continue;
            SIZE size {};
            ::GetTextExtentPoint32W(dc, line[col].text.c_str(), static_cast<int>(line[col].text.size()), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
        }
        m_colWidth[col] = widest;
        GetColsLeft();
    }
    ::ReleaseDC(m_hWnd, dc);
}
