// CCustomGrid2's reactions to the mouse, the keyboard, its scroll bars and its tab strip, the
// active row, paging and the notifications to the parent.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/ControlWindow.h"
#include "controls/CustomGrid2.h"
#include "controls/CustomScrollBar2.h"
#include "controls/CustomTab2.h"
#include "platform/wincaret.h"

namespace {

// The pointer must move more than this many pixels up or down before a pressed row counts as
// dragged. A press at y 100 is still a click at 104 and becomes a row move at 105.
constexpr int RowDragSlop = 4;
constexpr DWORD HoverMs = 500;
// Rows moved for one arrow key or wheel message while Ctrl is down; without Ctrl it is one row.
constexpr int CtrlSteps = 3;

void SetCursorShape(LPCWSTR shape) { ::SetCursor(::LoadCursorW(HINSTANCE(), shape)); }

}  // namespace

// ---- Notifications ----

void CCustomGrid2::NotifyActiveRow(int first, int row, int value)
{
    // The first field is not always the row that was active before. ActiveRow passes the old row
    // when it does not repaint, and the first row it repainted when it does, which is held inside
    // the view.
    NMGRID2ACTIVEROW record {};
    record.first = first;
    record.row = row;
    record.value = value;
    Notify(CGN2_ACTIVEROW, &record);
}

// Both values are absolute row indexes, fixed rows included, and not scroll positions. SetBeginRow
// sends the pair even when they are equal, while the paging methods send it only after a change.
void CCustomGrid2::SendBeginRowChangedMsg(int oldBegin, int newBegin)
{
    NMGRID2PAIR record {};
    record.first = oldBegin;
    record.second = newBegin;
    Notify(CGN2_BEGINROW, &record);
}

// The handlers pass button 0 for left and 1 for right. Row and col can both be -1 for a right
// click that met no cell; the cell rectangle then stays zero, as it does when withCell is false.
void CCustomGrid2::SendClick(int button, int doubleClick, int row, int col, POINT client, bool withCell)
{
    if (!m_hWnd) return;
    NMGRID2CLICK record {};
    record.button = button;
    record.doubleClick = doubleClick;
    record.row = row;
    record.col = col;
    // The point goes out in screen coordinates. The conversion works on a copy because
    // ClientToScreen overwrites its argument.
    POINT screen = client;
    ::ClientToScreen(m_hWnd, &screen);
    record.x = screen.x;
    record.y = screen.y;
    // The two corners of the rectangle are converted one after the other, each read as a POINT, so
    // that left and top match the screen coordinates of the click. Width and height are taken as
    // differences afterwards. GetCellRect would return an empty rectangle for an invalid cell, and
    // converting that would yield the window's origin, hence the check first.
    if (withCell && ValidRow(row) && ValidCol(col)) {
        RECT cell = GetCellRect(row, col);
        ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&cell.left));
        ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&cell.right));
        record.left = cell.left;
        record.top = cell.top;
        record.width = cell.right - cell.left;
        record.height = cell.bottom - cell.top;
    }
    Notify(CGN2_CLICK, &record);
}

// The message is posted, so this returns without waiting for the parent to handle it. Unlike an
// ordinary button message, its LPARAM holds screen coordinates. Each is cut to its low 16 bits,
// which keeps negative values on a monitor to the left or above: -5 travels as 0xFFFB and
// GET_X_LPARAM reads it back as -5.
void CCustomGrid2::PostButtonToParent(UINT message, UINT flags, POINT client)
{
    if (!m_hWnd) return;
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    ::ClientToScreen(m_hWnd, &client);
    ::PostMessageW(parent, message, flags,
                   MAKELPARAM(static_cast<WORD>(client.x & 0xFFFF), static_cast<WORD>(client.y & 0xFFFF)));
}

// ---- Hit tests ----

BOOL CCustomGrid2::FindClickCell(POINT point, int& row, int& col) const
{
    // On a miss row and col keep what the caller put there, so callers set them to -1 first.
    // PtInRect leaves out the right and bottom edges, and GetCellRect leaves out the top and left
    // line when the grid is shown, so a click on a grid line can meet no cell.
    const auto hit = [&](int r, int c) {
        const RECT rect = GetCellRect(r, c);
        if (!::PtInRect(&rect, point)) return false;
        row = r;
        col = c;
        return true;
    };
    // Fixed rows are tried first, with the fixed columns and then the columns from m_beginCol on.
    // Columns scrolled out between the two groups are left out, since their stored left edges are
    // those of an earlier layout.
    for (int r = 0; r < std::min(m_fixedRows, m_rows); ++r) {
        for (int c = 0; c < m_fixedCols; ++c)
            if (hit(r, c)) return TRUE;
        for (int c = std::max(0, m_beginCol); c < m_cols; ++c)
            if (hit(r, c)) return TRUE;
    }
    // The fixed columns are tried one row beyond the m_showRows whole rows, so the head of a
    // partly shown last row can be hit too.
    for (int r = std::max(0, m_beginRow); r <= m_beginRow + m_showRows && r < m_rows; ++r)
        for (int c = 0; c < m_fixedCols; ++c)
            if (hit(r, c)) return TRUE;
    for (int r = std::max(0, m_beginRow); r <= m_beginRow + m_showRows - m_fixedRows && r < m_rows; ++r)
        for (int c = std::max(0, m_beginCol); c < m_cols; ++c)
            if (hit(r, c)) return TRUE;
    return FALSE;
}

// Finds the column whose right edge can be grabbed for resizing, looking in the fixed rows only.
// The zone is five pixels wide: an edge at x 100 answers from 98 to 102, because PtInRect leaves
// out the right side of the rectangle. Where the zones of two narrow columns overlap, the one
// tried first wins, so fixed columns come before scrolled ones and lower indexes before higher.
BOOL CCustomGrid2::CheckClickHead(POINT point, int& row, int& col) const
{
    const auto edge = [&](int r, int c) {
        const int x = ColRight(c);
        const RECT rect { x - 2, static_cast<int>(RowTop(r)), x + 3, RowBottom(r) + 1 };
        if (!::PtInRect(&rect, point)) return false;
        row = r;
        col = c;
        return true;
    };
    for (int r = 0; r < std::min(m_fixedRows, m_rows); ++r) {
        for (int c = 0; c < std::min(m_fixedCols, m_cols); ++c)
            if (edge(r, c)) return TRUE;
        for (int c = std::max(0, m_beginCol); c < m_cols; ++c)
            if (edge(r, c)) return TRUE;
    }
    return FALSE;
}

// Turns a point into a column for a drop, looking at x alone, so a drag may leave the head row.
// Both edges of a column count as inside, and a shared pixel goes to the column tried first. A
// point past the last shown column gives the index after it, which can equal m_cols and is then
// not a valid column. The result is -1 when nothing fits, and CheckMovingCol then keeps its
// earlier target.
int CCustomGrid2::FindPointInCol(POINT point) const
{
    const auto inside = [&](int c) { return m_colLeft[c] <= point.x && point.x <= ColRight(c); };
    for (int c = 0; c < std::min(m_fixedCols, m_cols); ++c)
        if (inside(c)) return c;
    for (int c = std::max(0, m_beginCol); c < m_cols; ++c)
        if (inside(c)) return c;
    const int lastShown = m_beginCol + m_showCols - 1;
    if (ValidCol(lastShown) && point.x > ColRight(lastShown)) return m_beginCol + m_showCols;
    if (ValidCol(m_beginCol) && point.x < m_colLeft[m_beginCol]) return m_beginCol;
    return -1;
}

// Works like FindPointInCol for y, but skips the fixed rows, because rows are not dropped among
// them by a direct hit. A point above the first scrolled row gives the row before the view, so
// with m_beginRow 10 the answer is 9.
int CCustomGrid2::FindPointInRow(POINT point) const
{
    for (int r = std::max(0, m_beginRow); r < m_rows; ++r)
        if (RowTop(r) <= point.y && point.y <= RowBottom(r)) return r;
    const int lastShown = m_beginRow + m_showRows - 1;
    if (ValidRow(lastShown) && point.y >= RowBottom(lastShown)) return m_beginRow + m_showRows;
    if (m_beginRow > 0 && ValidRow(m_beginRow) && point.y < RowTop(m_beginRow)) return m_beginRow - 1;
    return -1;
}

// The target is a gap in the column order, not a column: n means before column n, and m_cols means
// after the last one. A pointer over column 3 therefore gives 3, the gap on its leading side.
void CCustomGrid2::CheckMovingCol(POINT point)
{
    if (m_cols > 0 && point.x > ColRight(m_cols - 1)) {
        m_moveColTarget = m_cols;
        return;
    }
    const int col = FindPointInCol(point);
    if (col >= 0) m_moveColTarget = col;
}

// Row targets are gaps too, but the pointer picks the one below the row it is over: row 4 gives
// gap 5. Over the dragged row itself this gives source + 1, which MoveRow takes as no move. The
// cap at m_rows is needed because FindPointInRow can already return the index after the last row.
void CCustomGrid2::CheckMovingRow(POINT point)
{
    if (m_rows > 0 && point.y > RowBottom(m_rows - 1)) {
        m_moveRowTarget = m_rows;
        return;
    }
    const int row = FindPointInRow(point);
    if (row >= 0) m_moveRowTarget = std::min(m_rows, row + 1);
}

// ---- Moves ----

void CCustomGrid2::MoveRow(int source, int target)
{
    // The target is a gap from 0 to m_rows, counted before the row is taken out. The gaps on both
    // sides of the source, source and source + 1, leave the order as it is and are refused along
    // with indexes out of range.
    std::lock_guard guard(m_lock);
    if (source < 0 || source >= m_rows || target < 0 || target > m_rows || target == source || target == source + 1)
        return;
    // Taking the row out moves later gaps up by one. With rows a b c d e, source 1 and target 4, b
    // is erased and put back at index 3, which gives a c d b e.
    const int placed = target > source ? target - 1 : target;
    // A vector too short for either index is left alone, so the erase and insert stay within
    // bounds.
    const auto shift = [&](auto& vector) {
        if (source >= static_cast<int>(vector.size()) || placed >= static_cast<int>(vector.size())) return;
        auto item = std::move(vector[source]);
        vector.erase(vector.begin() + source);
        vector.insert(vector.begin() + placed, std::move(item));
    };
    if (KeepsCells()) shift(m_cells);
    // Row tops are worked out lazily from the heights. The pending ones are finished with the old
    // heights before the heights move; otherwise rows above the view, whose tops GetRowsTop keeps,
    // would get a mixture of both layouts.
    FinishRowsTop(INT_MAX);
    shift(m_rowHeight);
    // ActiveRow returns at once for the row that is already active. When another row lands on that
    // index, the tops and the row's colors are therefore renewed here.
    if (placed == m_activeRow) {
        GetRowsTop();
        RefreshRowCellColor(placed);
        return;
    }
    ActiveRow(placed, true, -1);
}

// Uses the same gap numbering as MoveRow and moves the cell in every row together with the width.
// It does not place the columns again: m_colLeft is stale until the caller runs GetColsLeft, as
// OnLButtonUp does. The active column index stays where it is.
void CCustomGrid2::MoveCol(int source, int target)
{
    std::lock_guard guard(m_lock);
    if (source < 0 || source >= m_cols || target < 0 || target > m_cols || target == source || target == source + 1)
        return;
    const int placed = target > source ? target - 1 : target;
    const auto shift = [&](auto& vector) {
        if (source >= static_cast<int>(vector.size()) || placed >= static_cast<int>(vector.size())) return;
        auto item = std::move(vector[source]);
        vector.erase(vector.begin() + source);
        vector.insert(vector.begin() + placed, std::move(item));
    };
    if (KeepsCells())
        for (auto& line : m_cells) shift(line);
    shift(m_colWidth);
}

// A scroll position counts from the first row or column after the fixed ones: with 2 fixed rows
// and m_beginRow 5 the position is 3. The member is kept up to date even when there is no bar
// window. ScrollBarBlockPosChanged does the reverse sum.
void CCustomGrid2::SetScrollPosAndBar(int vertical)
{
    if (vertical) {
        m_vScrollPos = std::max(0, m_beginRow - m_fixedRows);
        if (m_vBar && m_vBar->m_hWnd) m_vBar->SetScrollPos(m_vScrollPos);
    } else {
        m_hScrollPos = std::max(0, m_beginCol - m_fixedCols);
        if (m_hBar && m_hBar->m_hWnd) m_hBar->SetScrollPos(m_hScrollPos);
    }
}

// Scrolls one row during a row drag. The active row stays and no CGN2_BEGINROW is sent. Without a
// live bar nothing happens, because the lower limit comes from it: a total of 100 and a page of 20
// stop the scroll at position 80.
void CCustomGrid2::ScrollRow(bool up)
{
    if (!m_vBar || !m_vBar->m_hWnd) return;
    if (up) {
        if (m_beginRow <= m_fixedRows || m_beginRow <= 0) return;
        --m_beginRow;
    } else {
        if (m_vScrollPos >= m_vBar->GetTotal() - m_vBar->GetOnePageCount()) return;
        ++m_beginRow;
    }
    SetScrollPosAndBar(1);
    GetColsLeft();
    GetRowsTop();
    CalcShowRows();
    DrawView(HDC());
}

// The column counterpart of ScrollRow, called by OnMouseMove while a dragged column is held beyond
// a side of the cell area.
void CCustomGrid2::ScrollCol(bool right)
{
    if (!m_hBar || !m_hBar->m_hWnd) return;
    if (right) {
        if (m_hScrollPos >= m_hBar->GetTotal() - m_hBar->GetOnePageCount()) return;
        ++m_beginCol;
    } else {
        if (m_beginCol <= m_fixedCols || m_beginCol <= 0) return;
        --m_beginCol;
    }
    SetScrollPosAndBar(0);
    GetColsLeft();
    GetRowsTop();
    CalcShowCols();
    DrawView(HDC());
}

// ---- Active row ----

void CCustomGrid2::ActiveRow(int row, bool redraw, int value)
{
    // Asking for the row that is already active does nothing: no repaint and no notification. This
    // method does not move m_beginRow either, so the paging methods scroll first and then call it.
    if (row == m_activeRow || row < 0 || row >= m_rows) return;
    const int old = m_activeRow;
    // The raised height travels with the active row. The row that loses it goes back to the
    // default height, so a height given to it alone through SetRowHeight is not restored.
    if (m_enableActiveRowHeight && ValidRow(row) && ValidRow(old)) {
        // Finish the lazy tops with the old heights before two of them change.
        FinishRowsTop(INT_MAX);
        m_rowHeight[row] = static_cast<float>(m_activeRowHeight);
        m_rowHeight[old] = m_defaultRowHeight;
    }
    GetRowsTop();
    CalcShowRows();
    m_activeRow = row;
    RefreshRowCellColor(old);
    RefreshRowCellColor(row);
    // ChangeActiveRowOneRow takes this path when it has scrolled, because it paints the view
    // itself.
    if (!redraw) {
        NotifyActiveRow(old, row, value);
        return;
    }
    // Repainting starts at the old active row, held to the view. With m_beginRow 10, m_showRows 20
    // and one fixed row, an old row 3 gives 10 and an old row 50 gives 29.
    const int first = old < m_beginRow ? m_beginRow : std::min(old, m_beginRow + m_showRows - m_fixedRows);
    ReDrawRows(first, row, TRUE);
    NotifyActiveRow(first, row, value);
}

// Returns TRUE even when no row is active, so a caller has to test row for -1.
BOOL CCustomGrid2::GetActiveCell(int& row, int& col) const
{
    row = m_activeRow;
    col = m_activeCol;
    return TRUE;
}

void CCustomGrid2::SetActiveCell(int row, int col, int value)
{
    // An empty table has neither an active nor a first row; -1 marks both, here and in the paging
    // methods.
    if (m_rows <= 0) {
        m_activeRow = m_beginRow = -1;
        return;
    }
    // A change of column alone gets past this test, but ActiveRow then returns at once, so the
    // column is stored without any CGN2_ACTIVEROW.
    if (!ValidRow(row) || (row == m_activeRow && col == m_activeCol)) return;
    ActiveRow(row, true, value);
    m_activeCol = col;
}

// Activates a cell and scrolls its row towards the middle of the view. A negative row stands for
// the current one, and a row outside the table is ignored.
void CCustomGrid2::SetActiveCellEx(int row, int col)
{
    if (row < 0) row = m_activeRow;
    if (row < 0 || row >= m_rows) return;
    ActiveRow(row, true, -1);
    m_activeCol = col;
    // Without a page size there is no middle to aim at, so m_beginRow is not set here.
    if (m_pageRows <= 0) {
        GetScrollBarParam(1);
        return;
    }
    // Half a page is kept above the row, limited to the first unfixed row and the last full page.
    // With 100 rows, a page of 20 and one fixed row, row 50 gives begin 40, row 95 gives 80 and
    // row 5 leaves 1.
    int begin = m_fixedRows;
    if (m_pageRows < m_rows && row >= m_pageRows / 2)
        begin = std::max(m_fixedRows, std::min(std::max(0, m_rows - m_pageRows), row - m_pageRows / 2));
    SetBeginRow(begin);
    CalcShowRows();
    if (m_hWnd) Invalidate(TRUE);
}

// The row is already active, so ActiveRow does nothing here and the effect is the scroll that
// brings it back into view.
void CCustomGrid2::SetActiveCurrCell() { SetActiveCellEx(m_activeRow, m_activeCol); }

// ---- Paging and stepping ----

void CCustomGrid2::ChangeActiveRowOneRow(int up)
{
    if (m_rows <= 0 || m_rows <= m_fixedRows || m_rowTop.empty()) return;
    // GetKeyState sets the high bit of a SHORT while the key is down, which makes the value
    // negative.
    const int steps = ::GetKeyState(VK_CONTROL) < 0 ? CtrlSteps : 1;
    const int oldBegin = m_beginRow;
    const int oldActive = m_activeRow;
    // Where the rows of the view lie in the bitmap now, so that the step moves only rows whose
    // pixels are whole and keep their shape.
    const int cellsBottom = m_cellArea.bottom;
    // Entry i belongs to row oldBegin + i. The list is filled before anything below can change the
    // tops or heights, and it ends at the first row that crosses the bottom of the cell area.
    std::vector<std::pair<int, int>> oldSpans;
    if (ValidRow(oldBegin)) {
        for (int r = oldBegin; r < m_rows; ++r) {
            const int top = static_cast<int>(RowTop(r));
            const int bottom = RowBottom(r);
            if (bottom > cellsBottom) break;
            oldSpans.emplace_back(top, bottom);
        }
    }
    int candidate = m_activeRow;
    for (int step = 0; step < steps; ++step) {
        if (up) {
            // At the top row the view moves up instead of the candidate, down to the first unfixed
            // row, where it stops. An active row lying above the view is brought to the view's
            // first row this way.
            if (candidate - 1 < m_beginRow) {
                if (m_beginRow > m_fixedRows) --m_beginRow;
                candidate = m_beginRow;
            } else {
                --candidate;
            }
        } else if (candidate + 1 >= m_beginRow + m_showRows) {
            // At the bottom the view moves by one row and the candidate becomes its last whole
            // row: begin 10 with 20 rows shown and row 29 active gives begin 11 and row 30. When
            // the last row of the table is already shown, nothing moves.
            if (m_beginRow + m_showRows < m_rows) {
                // Rows of other heights may now fill the view: the next step sees the view as it is.
                ++m_beginRow;
                GetRowsTop();
                CalcShowRows();
                // m_showRows can be 0 when not even one row fits; the first row of the view is
                // taken then.
                candidate = std::max(m_beginRow, m_beginRow + m_showRows - 1);
            }
        } else {
            ++candidate;
        }
    }
    const bool scrolled = m_beginRow != oldBegin;
    if (scrolled) GetRowsTop();
    // Without a scroll ActiveRow repaints the rows concerned and the work is done. After a scroll
    // it only changes the state and notifies, since the whole view is rebuilt below.
    ActiveRow(candidate, !scrolled, -1);
    if (!scrolled) return;

    // OnKeyUp reports this flag to the parent and clears it.
    m_scrolledByKey = true;
    SetScrollPosAndBar(1);
    GetRowsTop();
    CalcShowRows();
    SendBeginRowChangedMsg(oldBegin, m_beginRow);
    // Without a bitmap or a window the state and the notifications are complete and only painting
    // is left out.
    if (!m_memDc || !m_hWnd || !ValidRow(m_beginRow)) return;

    // Rows whole both before and after, at one distance and not restyled, keep their pixels:
    // move them inside the bitmap and paint every other row of the view.
    // A full repaint draws a partly shown last row only cell by cell and without whole cells only.
    int lastNew = m_beginRow;
    if (m_onlyShowWholeCell || m_rowCallback)
        lastNew = std::min(m_rows - 1, m_beginRow + std::max(1, m_showRows) - 1);
    else
        while (lastNew + 1 < m_rows && static_cast<int>(RowTop(lastNew + 1)) < cellsBottom) ++lastNew;
    // Gives the place a row had before the step, or null when the row was not wholly in view then.
    const auto oldSpan = [&](int r) -> const std::pair<int, int>* {
        const int i = r - oldBegin;
        return i >= 0 && i < static_cast<int>(oldSpans.size()) ? &oldSpans[static_cast<std::size_t>(i)] : nullptr;
    };
    // The row that lost the active state and the one that gained it look different now, so their
    // old pixels are not reused.
    const int restyled[] = { oldActive, m_activeRow };
    // The shift is old top minus new top. Both edges must have moved by it, which also proves the
    // height unchanged. Scrolling down past a row of 20 pixels moves a row from y 60 to y 40, a
    // shift of 20.
    const auto keeps = [&](int r, int shift) {
        const auto* span = oldSpan(r);
        if (!span || RowBottom(r) > cellsBottom || r == restyled[0] || r == restyled[1]) return false;
        const int top = static_cast<int>(RowTop(r));
        return span->first - top == shift && span->second - RowBottom(r) == shift;
    };
    int keptFirst = -1;
    int keptLast = -1;
    int shift = 0;
    // Finds the first unbroken run of reusable rows. The shift is set by the row tried as the
    // start of the run, and the run ends at the first row that fails; rows after it are painted
    // again even if they would qualify.
    for (int r = m_beginRow; r <= lastNew; ++r) {
        const auto* span = oldSpan(r);
        if (keptFirst < 0) {
            if (!span) continue;
            shift = span->first - static_cast<int>(RowTop(r));
            if (!keeps(r, shift)) continue;
            keptFirst = keptLast = r;
        } else if (keeps(r, shift)) {
            keptLast = r;
        } else {
            break;
        }
    }
    // A band frames the active row only at its ends; the one row never kept is framed here
    // when it lies inside a band.
    bool framed = false;
    const auto repaint = [&](int from, int to) {
        ReDrawRows(from, to, FALSE);
        framed = framed || (m_activeRow > from && m_activeRow < to);
    };
    // Keep a partly shown last row's band out of the bar below.
    const int tailTop = RowBottom(lastNew);
    // SaveDC returns 0 on failure, so this value also tells whether there is a clip to undo at the
    // end.
    const int saved = tailTop != cellsBottom ? ::SaveDC(m_memDc) : 0;
    if (saved) ::IntersectClipRect(m_memDc, m_cellArea.left, m_cellArea.top, m_cellArea.right, cellsBottom);
    if (keptFirst < 0) {
        repaint(m_beginRow, lastNew);
    } else {
        // The copy has to come before the repaint calls, because they draw over places where kept
        // pixels still lie. The source is the destination moved by shift. The extra pixel in the
        // height takes the line under the last kept row along, as far as the cell area reaches.
        const int destTop = static_cast<int>(RowTop(keptFirst));
        const int height = std::min(RowBottom(keptLast) + 1, cellsBottom) - destTop;
        ::BitBlt(m_memDc, m_cellArea.left, destTop, m_cellArea.right - m_cellArea.left, height, m_memDc,
                 m_cellArea.left, destTop + shift, SRCCOPY);
        if (keptFirst > m_beginRow) repaint(m_beginRow, keptFirst - 1);
        if (keptLast < lastNew) repaint(keptLast + 1, lastNew);
    }
    if (framed) DrawActiveRowGrid(m_memDc);
    DrawActiveRowBKEx(m_memDc);
    // From the last row's lower line down the view shows the back and the lines only (a band
    // leaves the pixels of its lower line that no line covers).
    if (saved && tailTop < cellsBottom) {
        ::IntersectClipRect(m_memDc, m_cellArea.left, tailTop, m_cellArea.right, cellsBottom);
        const RECT tail { m_cellArea.left, tailTop, m_cellArea.right, cellsBottom };
        if (m_backBrush) ::FillRect(m_memDc, &tail, m_backBrush);
        DrawGrid(m_memDc, tailTop, cellsBottom);
    }
    // The memory DC is a member and outlives this call; a clip left in it would cut off later
    // painting.
    if (saved) ::RestoreDC(m_memDc, saved);
    // The finished bitmap is copied straight to the window instead of waiting for a paint message.
    const HDC dc = ::GetDC(m_hWnd);
    ::BitBlt(dc, m_clientRect.left, m_clientRect.top, m_clientRect.right - m_clientRect.left,
             m_clientRect.bottom - m_clientRect.top, m_memDc, m_clientRect.left, m_clientRect.top, SRCCOPY);
    ::ReleaseDC(m_hWnd, dc);
}

// Moves the view by a page and the active row by the same distance, so that it keeps its place in
// the view. A nonzero up goes towards the first row. With wrap, paging on from the first or last
// page goes to the other end.
void CCustomGrid2::ChangePage(int up, bool wrap)
{
    if (m_rows <= 0) {
        m_activeRow = m_beginRow = -1;
        return;
    }
    const int b = m_beginRow;
    const int f = m_fixedRows;
    const int p = m_pageRows;
    const int r = m_rows;
    int begin = b;
    if (up) {
        if (b == f && wrap) {
            // The wrap to the last page needs at least one full page of rows; with fewer the view
            // stays.
            if (r >= p) begin = r - p;
        } else if (b - f < p) {
            // Less than a page remains above the view, so it goes to the first unfixed row. With
            // one fixed row and a page of 20, begin 15 gives 1 and begin 45 gives 25.
            begin = f;
        } else {
            begin = b - p;
        }
    } else {
        // With 100 rows and a page of 20 the last page begins at 80. Begin 30 gives 50, and begin
        // 65 gives 80 instead of 85, so that the last page stays full.
        if (b == r - p && wrap)
            begin = f;
        else if (b > r - 2 * p - 1)
            begin = std::max(0, r - p);
        else
            begin = b + p;
    }
    // With the view going from 30 to 50, active row 35 becomes 55. If the view did not move, this
    // is the current row and ActiveRow has nothing to do.
    const int active = m_activeRow + (begin - b);
    // The new first row is set before ActiveRow is called, because that method limits its
    // repainting to the view.
    m_beginRow = begin;
    SetScrollPosAndBar(1);
    GetRowsTop();
    CalcShowRows();
    if (m_hWnd) Invalidate(TRUE);
    if (begin != b) SendBeginRowChangedMsg(b, begin);
    if (ValidRow(active)) ActiveRow(active, true, -1);
}

// Moves the active row by delta rows. A target inside the view just becomes active; one outside
// makes the view jump first.
void CCustomGrid2::ChangeXRow(int delta, bool wrap)
{
    if (m_rows <= 0) return;
    int target = m_activeRow + delta;
    if (target >= m_beginRow && target < m_beginRow + m_showRows) {
        ActiveRow(target, true, -1);
        return;
    }
    int begin = m_beginRow;
    // Past the last row, wrap goes to the first unfixed row and puts it at the top of the view;
    // without wrap the active row stays.
    if (target >= m_rows) {
        if (!wrap) return;
        begin = target = m_fixedRows;
    } else if (target >= m_beginRow + m_showRows) {
        // Below the view it goes on by a page, or to the last full page near the end. With 100
        // rows, a page of 20 and begin 10, target 30 gives begin 30, and target 85 would give 80.
        begin = target + m_pageRows < m_rows ? m_beginRow + m_pageRows : m_rows - m_pageRows;
    } else {
        // Wrapping applies only past the last row; a target above row 0 is ignored. Any other
        // target above the view becomes its top row, unless it lies among the fixed rows.
        if (target < 0) return;
        begin = std::max(m_fixedRows, target);
    }
    const int old = m_beginRow;
    m_beginRow = std::max(0, begin);
    SetScrollPosAndBar(1);
    GetRowsTop();
    CalcShowRows();
    if (m_hWnd) Invalidate(TRUE);
    if (m_beginRow != old) SendBeginRowChangedMsg(old, m_beginRow);
    ActiveRow(target, true, -1);
}

void CCustomGrid2::ToFirstPage()
{
    if (m_rows <= 0) {
        m_activeRow = m_beginRow = -1;
        return;
    }
    // When the first page is already shown nothing changes, and the active row stays even if it is
    // further down.
    if (m_beginRow == m_fixedRows) return;
    const int old = m_beginRow;
    m_beginRow = m_fixedRows;
    SetScrollPosAndBar(1);
    GetRowsTop();
    CalcShowRows();
    ActiveRow(m_beginRow, true, -1);
    if (m_hWnd) Invalidate(TRUE);
    SendBeginRowChangedMsg(old, m_beginRow);
}

void CCustomGrid2::ToLastPage()
{
    if (m_rows <= 0) {
        m_activeRow = m_beginRow = -1;
        return;
    }
    // The last page is a full one: 100 rows with a page of 20 begin at 80. That first row of the
    // page becomes active, not the last row of the table. A table shorter than a page gives 0.
    const int last = std::max(0, m_rows - m_pageRows);
    if (m_beginRow == last) return;
    const int old = m_beginRow;
    m_beginRow = last;
    SetScrollPosAndBar(1);
    GetRowsTop();
    CalcShowRows();
    ActiveRow(m_beginRow, true, -1);
    if (m_hWnd) Invalidate(TRUE);
    SendBeginRowChangedMsg(old, m_beginRow);
}

// ---- Scroll bar callbacks ----

void CCustomGrid2::ScrollBarBlockPosChanged(void*, int vertical, int position)
{
    // The bar reports a position without the fixed rows, so they are added to get the first row.
    // The active row is pulled along when the scroll leaves it outside the view.
    if (vertical) {
        const int oldBegin = m_beginRow;
        const int oldActive = m_activeRow;
        m_vScrollPos = position;
        m_beginRow = m_fixedRows + position;
        if (m_beginRow < oldBegin) {
            // With one fixed row, position 5 and 10 rows shown, the view holds rows 6 to 15 and an
            // active row further down is set to 15. The index is set directly and not through
            // ActiveRow, as DrawView paints everything at the end.
            if (m_activeRow >= m_beginRow + m_showRows) m_activeRow = position + m_showRows;
        } else if (m_activeRow < m_beginRow) {
            m_activeRow = m_beginRow;
        }
        if (m_beginRow != oldBegin) SendBeginRowChangedMsg(oldBegin, m_beginRow);
        if (m_activeRow != oldActive) NotifyActiveRow(oldActive, m_activeRow, -1);
        GetRowsTop();
        CalcShowRows();
    } else {
        // A horizontal scroll leaves the active column alone and sends neither of the row
        // notifications.
        m_hScrollPos = position;
        m_beginCol = std::max(0, m_fixedCols + position);
        GetColsLeft();
        CalcShowCols();
    }
    DrawView(HDC());
}

void CCustomGrid2::ScrollBarClicked(void*, int vertical, int state)
{
    if (vertical)
        CalcShowRows();
    else
        CalcShowCols();
    NMGRID2PAIR record {};
    // The axis is told the other way round from the parameter: 0 for the vertical bar, 1 for the
    // horizontal one.
    record.first = vertical ? 0 : 1;
    record.second = state;
    Notify(CGN2_SCROLLCLICK, &record);
}

// ---- Mouse ----

void CCustomGrid2::EndDrags()
{
    // Forgets each kind of drag at once. The mouse capture and m_captured are not touched;
    // OnLButtonUp gives them back before it calls this.
    m_rowDragPending = m_movingRow = m_movingCol = m_resizing = false;
    m_moveRowSource = m_moveRowTarget = m_moveColSource = m_moveColTarget = m_resizeCol = -1;
}

void CCustomGrid2::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (::PtInRect(&m_clientRect, point)) SetFocus();
    if (::PtInRect(&m_cellArea, point)) {
        int row = -1;
        int col = -1;
        // Tested before the cells, because the grab zone lies over the edges of the head cells,
        // which would otherwise take the press.
        if (m_resizeColEnable && CheckClickHead(point, row, col)) {
            SetCapture();
            m_captured = true;
            m_resizeCol = col;
            m_resizePoint = point;
            m_resizing = true;
            DrawView(HDC());
        } else if (FindClickCell(point, row, col)) {
            // A press on a fixed row starts a column move at once, without a slop. A plain click
            // on a head can therefore end in OnLButtonUp as a move onto itself, which MoveCol
            // ignores but the parent still hears of through CGN2_COLMOVED.
            if (m_moveColEnable && row < m_fixedRows) {
                SetCapture();
                m_captured = true;
                m_movingCol = true;
                m_moveColSource = m_moveColTarget = col;
            }
            if (m_moveRowEnable && row >= m_fixedRows) {
                SetCapture();
                m_captured = true;
                m_pressPoint = point;
                m_moveRowSource = row;
                // The gap just below the pressed row means no move, so a drag that never finds
                // another target leaves the order alone.
                m_moveRowTarget = row + 1;
                m_rowDragPending = true;
            }
            // The parent gets the click before the active row changes. A click on a fixed row is
            // reported too but does not change the active cell.
            SendClick(0, 0, row, col, point, true);
            if (row >= m_fixedRows) SetActiveCell(row, col, -1);
        }
    }
    PostButtonToParent(WM_LBUTTONDOWN, nFlags, point);
}

void CCustomGrid2::OnMouseMove(UINT, CPoint point)
{
    // The flag keeps tracking from being started again on each move. OnMouseHover and OnMouseLeave
    // clear it, and the next move starts it anew.
    if (!m_hoverTracking) m_hoverTracking = zrctrls::TrackLeave(m_hWnd, HoverMs);
    // While the mouse is captured the cursor is left alone here, so a drag keeps its shape.
    if (!m_captured) {
        int row = -1;
        int col = -1;
        SetCursorShape(m_resizeColEnable && CheckClickHead(point, row, col) ? IDC_SIZEWE : IDC_ARROW);
    }
    if (m_captured && m_movingCol) {
        // Holding the pointer outside scrolls one column per mouse message, so the scroll goes on
        // only as long as the mouse moves.
        if (point.x < m_cellArea.left)
            ScrollCol(false);
        else if (point.x > m_cellArea.right)
            ScrollCol(true);
        const int before = m_moveColTarget;
        CheckMovingCol(point);
        if (m_moveColTarget != before) DrawView(HDC());
    }
    // The distance is measured from the press and not from the last move, so a slow drag starts as
    // well.
    if (m_rowDragPending && std::abs(point.y - m_pressPoint.y) > RowDragSlop) {
        m_rowDragPending = false;
        m_movingRow = true;
    }
    if (m_captured && m_movingRow) {
        if (point.y < m_cellArea.top)
            ScrollRow(true);
        else if (point.y > m_cellArea.bottom)
            ScrollRow(false);
        CheckMovingRow(point);
        DrawView(HDC());
    }
    // Only the point follows the mouse here; the column keeps its width until the button is
    // released.
    if (m_resizing) {
        SetCursorShape(IDC_SIZEWE);
        m_resizePoint = point;
        DrawView(HDC());
    }
    NMGRID2PAIR record {};
    record.first = point.x;
    record.second = point.y;
    Notify(CGN2_MOUSEMOVE, &record);
    Default();
}

void CCustomGrid2::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_rowDragPending = false;
    if (m_captured) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to the window before it
        // returns.
        m_captured = false;
        ::ReleaseCapture();
    }
    if (m_movingCol) {
        CheckMovingCol(point);
        const int source = m_moveColSource;
        const int target = m_moveColTarget;
        MoveCol(source, target);
        GetColsLeft();
        Redraw(TRUE);
        // The parent hears of a column move after it is done, and so sees the new order.
        NMGRID2PAIR record {};
        record.first = source;
        record.second = target;
        Notify(CGN2_COLMOVED, &record);
    } else if (m_movingRow) {
        CheckMovingRow(point);
        const int source = m_moveRowSource;
        const int target = m_moveRowTarget;
        // For rows the parent is told before the move, while the table still has the old order.
        // MoveRow checks both indexes again afterwards, so a handler that changes the number of
        // rows does not lead it out of range.
        NMGRID2PAIR record {};
        record.first = source;
        record.second = target;
        Notify(CGN2_ROWMOVED, &record);
        MoveRow(source, target);
        GetRowsTop();
        Redraw(TRUE);
    } else if (m_resizing && ValidCol(m_resizeCol) && point.x > m_colLeft[m_resizeCol]) {
        // The branch needs the release to lie right of the column's left edge, so the width is at
        // least 1: left 120 and x 200 give 80. Otherwise the width stays and no CGN2_COLRESIZED is
        // sent.
        const int col = m_resizeCol;
        const int width = point.x - m_colLeft[col];
        m_colWidth[col] = width;
        GetColsLeft();
        // The position is held over GetScrollBarParam and put back if it still lies below the
        // bar's total, so that a resize does not change the first column in view. The lefts must
        // be laid out again after m_beginCol is set.
        const int position = m_hScrollPos;
        GetScrollBarParam(0);
        if (m_hBar && position < m_hBar->GetTotal()) {
            m_hScrollPos = position;
            m_hBar->SetScrollPos(position);
            m_beginCol = m_fixedCols + position;
            GetColsLeft();
        }
        CalcShowCols();
        Redraw(TRUE);
        NMGRID2PAIR record {};
        record.first = col;
        record.second = width;
        Notify(CGN2_COLRESIZED, &record);
    }
    // Comes after the branches because they read the drag's source, target and column from the
    // members cleared here.
    EndDrags();
    SetCursorShape(IDC_ARROW);
    PostButtonToParent(WM_LBUTTONUP, nFlags, point);
}

// Windows sends this in place of the second WM_LBUTTONDOWN, so the second press of a double click
// starts no drag. Outside the cells nothing is reported.
void CCustomGrid2::OnLButtonDblClk(UINT, CPoint point)
{
    int row = -1;
    int col = -1;
    if (FindClickCell(point, row, col)) SendClick(0, 1, row, col, point, false);
}

void CCustomGrid2::OnRButtonDown(UINT, CPoint point)
{
    int row = -1;
    int col = -1;
    // Here the cell becomes active before the click is reported, the reverse of the left button,
    // so a handler that opens a menu already finds the clicked row active. The click is sent even
    // when no cell was hit, with row and col -1.
    if (FindClickCell(point, row, col) && row >= m_fixedRows) SetActiveCell(row, col, -1);
    SendClick(1, 0, row, col, point, false);
    Default();
}

void CCustomGrid2::OnRButtonUp(UINT, CPoint) { Default(); }

void CCustomGrid2::OnRButtonDblClk(UINT, CPoint point)
{
    int row = -1;
    int col = -1;
    if (FindClickCell(point, row, col)) SendClick(1, 1, row, col, point, false);
    Default();
}

void CCustomGrid2::OnMouseHover(UINT, CPoint point)
{
    m_hoverTracking = false;
    NMGRID2HOVER record {};
    // -1 tells the parent that the mouse rests outside the cells; the rectangle is then zero. The
    // rectangle is in client coordinates, unlike the one in SendClick.
    record.row = record.col = -1;
    int row = -1;
    int col = -1;
    if (FindClickCell(point, row, col)) {
        const RECT cell = GetCellRect(row, col);
        record.row = row;
        record.col = col;
        record.left = cell.left;
        record.top = cell.top;
        record.width = cell.right - cell.left;
        record.height = cell.bottom - cell.top;
    }
    Notify(CGN2_HOVER, &record);
}

void CCustomGrid2::OnMouseLeave() { m_hoverTracking = false; }

BOOL CCustomGrid2::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // One message makes one step whatever its size, so a delta of 240 moves no further than 120.
    // The step is that of the arrow keys, Ctrl included.
    if (m_wheelMovesActive) ChangeActiveRowOneRow(zDelta > 0 ? 1 : 0);
    NMGRID2WHEEL record {};
    record.keys = static_cast<std::int32_t>(nFlags);
    record.delta = zDelta;
    record.x = pt.x;
    record.y = pt.y;
    Notify(CGN2_WHEEL, &record);
    return TRUE;
}

// ---- Keys ----

BOOL CCustomGrid2::PreTranslateMessage(MSG* pMsg)
{
    // These are keys a dialog would use itself to move the focus or press its default button.
    // Sending them to the grid first lets OnKeyDown and OnKeyUp see them.
    const auto navigation = [](WPARAM key) {
        switch (key) {
        case VK_TAB:
        case VK_RETURN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            return true;
        default:
            return false;
        }
    };
    // The message's own window is not compared: MFC also offers a parent the messages of its child
    // windows, so keys pressed in the grid's children are sent to the grid as well. Returning TRUE
    // ends the handling, so these keys produce no WM_CHAR. Escape is taken on release only.
    if (m_hWnd && ((pMsg->message == WM_KEYDOWN && navigation(pMsg->wParam)) ||
                   (pMsg->message == WM_KEYUP && (navigation(pMsg->wParam) || pMsg->wParam == VK_ESCAPE)))) {
        ::SendMessageW(m_hWnd, pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    if (m_hWnd && pMsg->message == WM_MOUSEWHEEL) {
        OnMouseWheel(GET_KEYSTATE_WPARAM(pMsg->wParam), GET_WHEEL_DELTA_WPARAM(pMsg->wParam),
                     CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)));
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CCustomGrid2::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // This flag switches off only the grid's own reaction. The notification goes out either way,
    // and after the move, so a handler sees the new active row.
    if (m_keyDispose) {
        switch (nChar) {
        case VK_PRIOR:
            ChangePage(1, false);
            break;
        case VK_NEXT:
            ChangePage(0, false);
            break;
        case VK_UP:
            ChangeActiveRowOneRow(1);
            break;
        case VK_DOWN:
            ChangeActiveRowOneRow(0);
            break;
        default:
            break;
        }
    }
    NMGRID2KEY record {};
    record.key = static_cast<std::int32_t>(nChar);
    record.repeat = static_cast<std::int32_t>(nRepCnt);
    record.flags = static_cast<std::int32_t>(nFlags);
    Notify(CGN2_KEYDOWN, &record);
}

void CCustomGrid2::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    NMGRID2KEYUP record {};
    record.key = static_cast<std::int32_t>(nChar);
    record.repeat = static_cast<std::int32_t>(nRepCnt);
    record.flags = static_cast<std::int32_t>(nFlags);
    // Read and cleared before Notify, so one scroll is reported by one key release.
    record.scrolled = m_scrolledByKey ? 1 : 0;
    m_scrolledByKey = false;
    Notify(CGN2_KEYUP, &record);
}

// ---- Tab strip relays ----

// The strip's integers go on in their order under the grid's code.
void CCustomGrid2::RelayTabNotify(const NMHDR* from, UINT code, int count)
{
    NMGRID2TRIPLE record {};
    // The strip's records are an NMHDR followed directly by 32-bit integers. The count must not
    // exceed what the record holds, since it cannot be checked here; fields beyond it stay 0.
    const auto* fields = reinterpret_cast<const std::int32_t*>(reinterpret_cast<const char*>(from) + sizeof(NMHDR));
    std::int32_t* into[] = { &record.first, &record.second, &record.third };
    for (int i = 0; i < count && i < 3; ++i) *into[i] = fields[i];
    Notify(code, &record);
}

void CCustomGrid2::OnTabCtrlTabSheetMove(NMHDR* pNMHDR, LRESULT* pResult)
{
    RelayTabNotify(pNMHDR, CGN2_TABSHEETMOVE, 2);
    *pResult = 0;
}

void CCustomGrid2::OnTabCtrlTabSheetSelected(NMHDR* pNMHDR, LRESULT*)
{
    RelayTabNotify(pNMHDR, CGN2_TABSHEETSELECTED, 1);
}

void CCustomGrid2::OnTabCtrlTabSheetRButtonClick(NMHDR* pNMHDR, LRESULT*)
{
    RelayTabNotify(pNMHDR, CGN2_TABSHEETRCLICK, 3);
}

void CCustomGrid2::OnTabCtrlAddTabSheet(NMHDR* pNMHDR, LRESULT*) { RelayTabNotify(pNMHDR, CGN2_TABADDSHEET, 2); }

void CCustomGrid2::OnTabCtrlTabSheetExBtnClick(NMHDR* pNMHDR, LRESULT*)
{
    RelayTabNotify(pNMHDR, CGN2_TABEXBTNCLICK, 3);
}
