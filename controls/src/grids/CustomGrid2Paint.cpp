// CCustomGrid2's painting: the full repaint through the memory bitmap, cells, grid lines, the
// active row's look, the drag guide lines and the partial repaints.
#include <algorithm>
#include <climits>
#include <cstring>

#include "common/ControlWindow.h"
#include "controls/CustomGrid2.h"
#include "controls/CustomScrollBar2.h"
#include "controls/CustomTab2.h"

namespace {

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// A line in a pen made for it.
void PenLine(HDC dc, const LOGPEN& look, int x1, int y1, int x2, int y2)
{
    const HPEN pen = ::CreatePen(static_cast<int>(look.lopnStyle), look.lopnWidth.x, look.lopnColor);
    const HGDIOBJ old = ::SelectObject(dc, pen);
    Line(dc, x1, y1, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void Clamp(RECT& rect, const RECT& into)
{
    rect.left = std::clamp(rect.left, into.left, into.right);
    rect.right = std::clamp(rect.right, into.left, into.right);
    rect.top = std::clamp(rect.top, into.top, into.bottom);
    rect.bottom = std::clamp(rect.bottom, into.top, into.bottom);
}

}  // namespace

bool CCustomGrid2::FontKeyLess::operator()(const LOGFONTW& a, const LOGFONTW& b) const
{
    const int head = std::memcmp(&a, &b, offsetof(LOGFONTW, lfFaceName));
    if (head != 0) return head < 0;
    return std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) < 0;
}

HFONT CCustomGrid2::CellFont(const LOGFONTW& font)
{
    const auto found = m_fonts.find(font);
    if (found != m_fonts.end()) return found->second;
    const HFONT made = ::CreateFontIndirectW(&font);
    m_fonts.emplace(font, made);
    return made;
}

void CCustomGrid2::ReplacePen(HPEN& pen, COLORREF color)
{
    if (pen) ::DeleteObject(pen);
    pen = ::CreatePen(PS_SOLID, 1, color);
}

void CCustomGrid2::FreeGdiObjects()
{
    if (m_memDc) {
        ::SelectObject(m_memDc, m_memOld);
        ::DeleteDC(m_memDc);
        m_memDc = HDC();
    }
    for (HGDIOBJ* object : { reinterpret_cast<HGDIOBJ*>(&m_memBitmap), reinterpret_cast<HGDIOBJ*>(&m_backBrush),
                             reinterpret_cast<HGDIOBJ*>(&m_gridPen), reinterpret_cast<HGDIOBJ*>(&m_activeGridPen),
                             reinterpret_cast<HGDIOBJ*>(&m_activeBrush),
                             reinterpret_cast<HGDIOBJ*>(&m_scrollBkBrush), reinterpret_cast<HGDIOBJ*>(&m_cellBrush) }) {
        if (*object) ::DeleteObject(*object);
        *object = HGDIOBJ();
    }
    for (auto& [font, handle] : m_fonts)
        if (handle) ::DeleteObject(handle);
    m_fonts.clear();
}

// ---- Setters ----

void CCustomGrid2::SetBackColor(COLORREF color)
{
    m_backColor = color;
    zrctrls::ReplaceSolidBrush(m_backBrush, color);
}

void CCustomGrid2::SetGridColor(COLORREF color)
{
    m_gridColor = color;
    ReplacePen(m_gridPen, color);
}

void CCustomGrid2::SetActiveRowSelfBK(int value)
{
    m_activeSelfBk = value;
    zrctrls::ReplaceSolidBrush(m_activeBrush, static_cast<COLORREF>(value));
}

void CCustomGrid2::SetActiveRowGridColor(COLORREF color)
{
    m_activeGridColor = color;
    ReplacePen(m_activeGridPen, color);
}

void CCustomGrid2::SetMovingRowPenInfo(int style, int width, COLORREF color)
{
    m_movingRowPen = { static_cast<UINT>(style), { width, 0 }, color };
}

void CCustomGrid2::SetMovingColPenInfo(int style, int width, COLORREF color)
{
    m_movingColPen = { static_cast<UINT>(style), { width, 0 }, color };
}

void CCustomGrid2::SetDrawCellCallbackFun(void* user, DrawCellCallback fun)
{
    m_callbackUser = user;
    m_cellCallback = fun;
}

void CCustomGrid2::SetDrawRowCallbackFun(void* user, DrawRowCallback fun)
{
    m_callbackUser = user;
    m_rowCallback = fun;
}

// ---- Active-row restyling ----

void CCustomGrid2::RefreshOneCellColor(stu_CustomCell& cell, bool active) const
{
    if (cell.lock) return;
    if (m_activeSelfBk) cell.bkColor = active ? m_activeBkColor : m_defaultBkColor;
    if (m_activeSelfTextColor) cell.textColor = active ? m_activeTextColor : cell.baseTextColor;
    if (m_activeSelfFont) cell.textFont = active ? m_activeFont : m_defaultFont;
    if (m_activeSelfFormat) cell.format = active ? static_cast<UINT>(m_activeFormat) : m_defaultFormat;
}

void CCustomGrid2::RefreshRowCellColor(int row)
{
    if (!KeepsCells() || row < 0 || row >= static_cast<int>(m_cells.size())) return;
    auto& line = m_cells[static_cast<std::size_t>(row)];
    const int n = static_cast<int>(line.size());
    const bool active = row == m_activeRow;
    for (int col = 0; col < std::min(m_fixedCols, n); ++col) RefreshOneCellColor(line[col], active);
    for (int col = std::max(0, m_beginCol); col < std::min(m_beginCol + m_showCols, n); ++col)
        RefreshOneCellColor(line[col], active);
}

// ---- Cells ----

int CCustomGrid2::DrawCell(HDC dc, int row, int col)
{
    if (!ValidRow(row) || !ValidCol(col)) return 0;
    if (row >= m_beginRow && row >= m_beginRow + m_showRows) return 0;
    const int inset = m_showGrid ? 1 : 0;
    CRect rect(m_colLeft[col] + inset, static_cast<int>(RowTop(row)) + inset, ColRight(col), RowBottom(row));
    if (m_onlyShowWholeCell && (rect.right > m_cellArea.right || rect.left < m_cellArea.left)) return 0;
    if (rect.left >= m_cellArea.right || rect.right <= m_cellArea.left || rect.top >= m_cellArea.bottom ||
        rect.bottom <= m_cellArea.top)
        return 0;
    if (m_onlyOutsideGrid && rect.bottom >= m_cellArea.bottom) return 0;
    if (!KeepsCells()) {
        if (m_cellCallback)
            m_cellCallback(m_callbackUser, this, dc, row, col, rect.left, rect.top, rect.right, rect.bottom);
        return 1;
    }
    if (const stu_CustomCell* cell = CellAt(row, col)) DrawCell(dc, rect, cell);
    return 1;
}

HBRUSH CCustomGrid2::CellBrush(COLORREF color)
{
    if (m_cellBrush && m_cellBrushColor == color) return m_cellBrush;
    if (m_cellBrush) ::DeleteObject(m_cellBrush);
    m_cellBrush = ::CreateSolidBrush(color);
    m_cellBrushColor = color;
    return m_cellBrush;
}

void CCustomGrid2::DrawCell(HDC dc, CRect& rect, const stu_CustomCell* cell)
{
    if (!cell) return;
    ::FillRect(dc, &rect, CellBrush(cell->bkColor));
    if (cell->backOnly) return;
    const HFONT font = cell->fontHandle ? cell->fontHandle : CellFont(cell->textFont);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    const wchar_t* text = cell->text.c_str();
    int length = static_cast<int>(cell->text.size());
    if (m_displayStar && !m_cellTextShowAll) {
        SIZE extent {};
        ::GetTextExtentPoint32W(dc, text, length, &extent);
        if (extent.cx > rect.right - rect.left) {
            text = L"***";
            length = 3;
        }
    }
    const COLORREF oldColor = ::SetTextColor(dc, cell->textColor);
    ::DrawTextW(dc, text, length, &rect, cell->format);
    ::SetTextColor(dc, oldColor);
    ::SelectObject(dc, oldFont);
}

// The fixed columns, then the columns from the begin column up to `lastCol`, each run stopping
// at the first refused cell.
void CCustomGrid2::DrawRowRuns(HDC dc, int row, int lastCol)
{
    for (int col = 0; col < m_fixedCols; ++col)
        if (!DrawCell(dc, row, col)) break;
    for (int col = m_beginCol; col < lastCol; ++col)
        if (!DrawCell(dc, row, col)) break;
}

// ---- Full repaint ----

void CCustomGrid2::OnPaint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    DrawView(dc);
    ::EndPaint(m_hWnd, &ps);
}

void CCustomGrid2::DrawScrollBK(HDC dc, int vertical)
{
    if (!m_scrollBkBrush) return;
    RECT band = m_clientRect;
    if (vertical) {
        band.left = m_vBarRect.left;
        band.right = m_vBarRect.right;
    } else if (m_showTab && TabExists()) {
        band.top = m_tabRect.top;
        band.bottom = m_tabRect.bottom;
    } else {
        band.top = m_hBarRect.top;
        band.bottom = m_hBarRect.bottom;
    }
    ::FillRect(dc, &band, m_scrollBkBrush);
}

void CCustomGrid2::DrawView(HDC dc)
{
    std::lock_guard guard(m_lock);
    if (!m_hWnd) return;
    if (!m_memDc) MakeMemoryBitmap();  // a subclassed control may paint before its first WM_SIZE
    const HDC target = dc ? dc : ::GetDC(m_hWnd);
    ::SetBkMode(m_memDc, TRANSPARENT);
    if (m_backBrush) ::FillRect(m_memDc, &m_clientRect, m_backBrush);
    if (m_showVBar) DrawScrollBK(m_memDc, 1);
    if (m_showHBar) DrawScrollBK(m_memDc, 0);
    if (m_rowCallback) {
        for (int row = 0; row < std::min(m_fixedRows, m_rows); ++row)
            m_rowCallback(m_callbackUser, this, m_memDc, row);
        for (int row = m_beginRow; row < std::min(m_beginRow + m_showRows, m_rows); ++row)
            m_rowCallback(m_callbackUser, this, m_memDc, row);
    } else {
        const int lastRow = m_onlyShowWholeCell ? m_beginRow + m_showRows : m_rows;
        const int lastCol = m_onlyShowWholeCell ? m_beginCol + m_showCols : m_cols;
        for (int row = 0; row < m_fixedRows; ++row)
            for (int col = 0; col < m_fixedCols; ++col)
                if (!DrawCell(m_memDc, row, col)) break;
        for (int row = 0; row < m_fixedRows; ++row)
            for (int col = m_beginCol; col < lastCol; ++col)
                if (!DrawCell(m_memDc, row, col)) break;
        for (int col = 0; col < m_fixedCols; ++col)
            for (int row = m_beginRow; row < lastRow; ++row)
                if (!DrawCell(m_memDc, row, col)) break;
        for (int row = m_beginRow; row < lastRow; ++row)
            for (int col = m_beginCol; col < lastCol; ++col)
                if (!DrawCell(m_memDc, row, col)) break;
    }
    DrawGrid(m_memDc);
    DrawActiveRowGrid(m_memDc);
    DrawActiveRowBKEx(m_memDc);
    DrawMoveColLine(m_memDc);
    DrawMoveRowLine(m_memDc);
    DrawResizeColLine(m_memDc);
    ::BitBlt(target, m_clientRect.left, m_clientRect.top, m_clientRect.right - m_clientRect.left,
             m_clientRect.bottom - m_clientRect.top, m_memDc, m_clientRect.left, m_clientRect.top, SRCCOPY);
    if (!dc) ::ReleaseDC(m_hWnd, target);
}

// ---- Grid lines and the active row ----

void CCustomGrid2::DrawGrid(HDC dc) { DrawGrid(dc, INT_MIN, INT_MAX); }

// Lines across whose y lies outside [fromY, toY) are left out: the caller clips them away.
void CCustomGrid2::DrawGrid(HDC dc, int fromY, int toY)
{
    if (!m_showGrid || !m_gridPen || m_rows <= 0 || m_cols <= 0 || m_showCols <= 0 || m_rowTop.empty() ||
        m_colLeft.empty())
        return;
    const HGDIOBJ oldPen = ::SelectObject(dc, m_gridPen);
    const int top = static_cast<int>(RowTop(0));
    if (m_onlyOutsideGrid) {
        const int x1 = m_colLeft[0];
        const int x2 = m_cellArea.right - 1;
        Line(dc, x1, top, x2, top);
        for (int row = 0; row < std::min(m_fixedRows, m_rows); ++row) {
            const int y = RowBottom(row);
            if (y > m_cellArea.bottom) break;
            Line(dc, x1, y, x2, y);
        }
        Line(dc, 0, m_clientRect.top, 0, m_clientRect.bottom);
        Line(dc, m_clientRect.right - 1, m_clientRect.top, m_clientRect.right - 1, m_clientRect.bottom);
        ::SelectObject(dc, oldPen);
        return;
    }
    const int lastShown = std::min(m_beginCol + m_showCols - 1, m_cols - 1);
    const int x1 = m_rightBegin ? m_colLeft[lastShown] : m_colLeft[0];
    const int x2 = m_rightBegin ? ColRight(0) : ColRight(lastShown);
    const int lastRow = m_onlyShowWholeCell ? std::min(m_beginRow + m_showRows, m_rows) : m_rows;
    const int lastCol = m_onlyShowWholeCell ? std::min(m_beginCol + m_showCols, m_cols) : m_cols;
    int lowest = top;
    if (top >= fromY && top < toY) Line(dc, x1, top, x2, top);
    const auto across = [&](int row) {
        const int y = RowBottom(row);
        if (y > m_cellArea.bottom) return false;
        if (y >= fromY && y < toY) Line(dc, x1, y, x2, y);
        lowest = y;
        return true;
    };
    for (int row = 0; row < std::min(m_fixedRows, m_rows); ++row)
        if (!across(row)) break;
    for (int row = std::max(0, m_beginRow); row < lastRow; ++row)
        if (!across(row)) break;
    Line(dc, x1, top, x1, lowest);
    const auto down = [&](int col) {
        const int x = ColRight(col);
        if (x > m_cellArea.right) return false;
        Line(dc, x, top, x, lowest);
        return true;
    };
    for (int col = 0; col < std::min(m_fixedCols, m_cols); ++col)
        if (!down(col)) break;
    for (int col = std::max(0, m_beginCol); col < lastCol; ++col)
        if (!down(col)) break;
    ::SelectObject(dc, oldPen);
}

bool CCustomGrid2::ActiveRowShown() const
{
    return m_rows > 0 && m_cols > 0 && m_showCols > 0 && ValidRow(m_activeRow) && m_activeRow >= m_fixedRows &&
           m_activeRow >= m_beginRow && m_activeRow < m_beginRow + m_showRows && ValidCol(m_beginCol);
}

// From the left of the begin column to the right edge of the last shown column, mirrored with
// right begin.
void CCustomGrid2::ShownColsSpan(int& x1, int& x2) const
{
    const int lastShown = std::min(m_beginCol + m_showCols - 1, m_cols - 1);
    x1 = m_rightBegin ? m_colLeft[lastShown] : m_colLeft[m_beginCol];
    x2 = m_rightBegin ? ColRight(m_beginCol) : ColRight(lastShown);
}

void CCustomGrid2::DrawActiveRowGrid(HDC dc)
{
    if (!m_activeSelfGrid || !m_activeGridPen || !ActiveRowShown()) return;
    int x1 = 0;
    int x2 = 0;
    if (m_onlyShowWholeCell) {
        ShownColsSpan(x1, x2);
    } else if (!m_activeBkEx) {
        x1 = m_rightBegin ? m_colLeft[m_cols - 1] : m_colLeft[m_beginCol];
        x2 = m_rightBegin ? ColRight(m_beginCol) : ColRight(m_cols - 1);
    } else {
        x1 = m_rightBegin ? m_cellArea.left : m_colLeft[0];
        x2 = m_rightBegin ? ColRight(0) : m_cellArea.right;
    }
    const int top = static_cast<int>(RowTop(m_activeRow));
    const int bottom = RowBottom(m_activeRow);
    if (bottom < m_cellArea.top || top > m_cellArea.bottom) return;
    const HGDIOBJ oldPen = ::SelectObject(dc, m_activeGridPen);
    Line(dc, x1, top, x2, top);
    Line(dc, x1, bottom - 1, x2, bottom - 1);
    if (m_activeGridRight) Line(dc, x2, top, x2, bottom);
    if (m_activeGridLeft) Line(dc, x1, top, x1, bottom);
    ::SelectObject(dc, oldPen);
}

void CCustomGrid2::DrawActiveRowBKEx(HDC dc)
{
    if (!m_activeSelfBk || !m_activeBkEx || !m_activeBrush || !ActiveRowShown()) return;
    RECT rect {};
    int x1 = 0;
    int x2 = 0;
    ShownColsSpan(x1, x2);
    rect.left = x1 + (m_activeGridLeft ? 1 : 0);
    rect.right = x2 - (m_activeGridRight ? 1 : 0);
    rect.top = static_cast<int>(RowTop(m_activeRow)) + 1;
    rect.bottom = RowBottom(m_activeRow);
    if (rect.left < rect.right && rect.top < rect.bottom && rect.top >= m_cellArea.top &&
        rect.bottom <= m_cellArea.bottom)
        ::FillRect(dc, &rect, m_activeBrush);
}

void CCustomGrid2::DrawActiveRowBK(HDC dc)
{
    if (!m_activeBrush || !ValidRow(m_activeRow) || m_cols <= 0 || m_colLeft.empty()) return;
    RECT rect {};
    if (m_onlyShowWholeCell) {
        if (m_showCols <= 0 || !ValidCol(m_beginCol)) return;
        int x1 = 0;
        int x2 = 0;
        ShownColsSpan(x1, x2);
        rect.left = x1;
        rect.right = x2;
    } else {
        rect.left = m_rightBegin ? m_colLeft[m_cols - 1] : m_colLeft[0];
        rect.right = m_rightBegin ? ColRight(0) : ColRight(m_cols - 1);
    }
    rect.top = static_cast<int>(RowTop(m_activeRow));
    rect.bottom = RowBottom(m_activeRow);
    if (rect.top >= m_cellArea.top && rect.bottom <= m_cellArea.bottom) ::FillRect(dc, &rect, m_activeBrush);
}

// ---- Guide lines ----

void CCustomGrid2::DrawMoveColLine(HDC dc)
{
    if (!m_captured || !m_movingCol) return;
    if (m_moveColSource < 0 || m_moveColSource >= m_cols || m_moveColTarget < 0 || m_moveColTarget > m_cols) return;
    int x = 0;
    if (m_moveColTarget == m_cols)
        x = ColRight(m_cols - 1);
    else if (m_moveColTarget > 0)
        x = m_colLeft[m_moveColTarget];
    else
        x = m_colLeft[0] + m_movingColPen.lopnWidth.x / 2;
    PenLine(dc, m_movingColPen, x, m_cellArea.top, x, m_cellArea.bottom);
}

void CCustomGrid2::DrawMoveRowLine(HDC dc)
{
    if (!m_captured || !m_movingRow) return;
    if (m_moveRowSource < 0 || m_moveRowSource >= m_rows || m_moveRowTarget < 0 || m_moveRowTarget > m_rows) return;
    if (m_showCols <= 0 || !ValidCol(m_beginCol)) return;
    const int y = m_moveRowTarget == m_rows ? RowBottom(m_rows - 1) : static_cast<int>(RowTop(m_moveRowTarget));
    int x1 = 0;
    int x2 = 0;
    ShownColsSpan(x1, x2);
    PenLine(dc, m_movingRowPen, x1, y, x2, y);
}

void CCustomGrid2::DrawResizeColLine(HDC dc)
{
    if (!m_resizing || !m_hWnd) return;
    const HDC target = dc ? dc : ::GetDC(m_hWnd);
    PenLine(target, m_resizePen, m_resizePoint.x, m_cellArea.top, m_resizePoint.x, m_cellArea.bottom);
    if (!dc) ::ReleaseDC(m_hWnd, target);
}

// ---- Partial repaints ----

void CCustomGrid2::Redraw(int erase)
{
    if (!m_hWnd) return;
    Invalidate(erase);
    InvalidateBars();
}

void CCustomGrid2::RedrawCell(int row, int col, int erase)
{
    if (!m_hWnd || !ValidRow(row) || !ValidCol(col)) return;
    const RECT rect { m_colLeft[col], static_cast<LONG>(RowTop(row)), ColRight(col),
                      static_cast<LONG>(RowTop(row) + m_rowHeight[row]) };
    InvalidateRect(&rect, erase);
}

void CCustomGrid2::RedrawCells(int firstRow, int lastRow, int firstCol, int lastCol, int erase)
{
    if (!m_hWnd || !ValidRow(firstRow) || !ValidRow(lastRow) || !ValidCol(firstCol) || !ValidCol(lastCol)) return;
    RECT rect {};
    if (m_rightBegin) {
        rect.left = m_activeBkEx ? m_cellArea.left : m_colLeft[lastCol];
        rect.right = ColRight(firstCol) + 1;
    } else {
        rect.left = m_colLeft[firstCol];
        rect.right = m_activeBkEx ? m_cellArea.right : ColRight(lastCol) + 1;
    }
    rect.top = static_cast<int>(RowTop(firstRow));
    rect.bottom = RowBottom(lastRow) + 1;
    Clamp(rect, m_cellArea);
    InvalidateRect(&rect, erase);
}

void CCustomGrid2::ReDrawRows(int from, int to, int copy)
{
    if (m_showRows == 0 && from >= 0 && to > 0) CalcShowRows();
    if (from < 0 || to < 0 || from >= m_rows || to >= m_rows || m_showCols <= 0) return;
    if (!ValidRow(from) || !ValidRow(to) || !m_memDc || !m_hWnd) return;
    if (from > to) std::swap(from, to);
    RECT band { m_cellArea.left, static_cast<int>(RowTop(from)), m_cellArea.right, RowBottom(to) };
    if (m_onlyShowWholeCell && !m_colLeft.empty()) {
        band.left = m_rightBegin ? m_colLeft[m_cols - 1] : m_colLeft[0];
        band.right = (m_rightBegin ? ColRight(0) : ColRight(m_cols - 1)) + 1;
    }
    const int oldMode = ::SetBkMode(m_memDc, TRANSPARENT);
    if (m_backBrush) ::FillRect(m_memDc, &band, m_backBrush);
    for (int row = from; row <= to; ++row) {
        if (m_rowCallback)
            m_rowCallback(m_callbackUser, this, m_memDc, row);
        else
            DrawRowRuns(m_memDc, row, m_cols);
    }
    // Above and below the band (and its lower line) the bitmap holds its lines already: the
    // view's lines are drawn only where the band is.
    const int saved = ::SaveDC(m_memDc);
    ::IntersectClipRect(m_memDc, m_clientRect.left, band.top, m_clientRect.right, band.bottom + 1);
    DrawGrid(m_memDc, band.top, band.bottom + 1);
    ::RestoreDC(m_memDc, saved);
    if (to == m_activeRow) DrawActiveRowGrid(m_memDc);
    if (from == m_activeRow) DrawActiveRowGrid(m_memDc);
    DrawMoveColLine(m_memDc);
    DrawMoveRowLine(m_memDc);
    DrawResizeColLine(m_memDc);
    if (copy) {
        Clamp(band, m_cellArea);
        const HDC dc = ::GetDC(m_hWnd);
        ::BitBlt(dc, band.left, band.top, band.right - band.left, band.bottom - band.top, m_memDc, band.left,
                 band.top, SRCCOPY);
        ::ReleaseDC(m_hWnd, dc);
    }
    ::SetBkMode(m_memDc, oldMode);
}

void CCustomGrid2::ReDrawRow(int row)
{
    std::lock_guard guard(m_lock);
    if (!m_hWnd || !ValidRow(row) || row < std::max(0, m_beginRow) ||
        row >= m_beginRow + std::max(1, m_showRows))
        return;
    const HDC windowDc = ::GetDC(m_hWnd);
    const HDC dc = ::CreateCompatibleDC(windowDc);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(windowDc, std::max<LONG>(1, m_cellArea.right),
                                                    std::max<LONG>(1, m_cellArea.bottom));
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    ::SetBkMode(dc, TRANSPARENT);
    RECT band { m_cellArea.left, static_cast<int>(RowTop(row)), m_cellArea.right, RowBottom(row) };
    int lastCol = m_cols;
    if (m_onlyShowWholeCell && m_showCols > 0 && ValidCol(m_beginCol)) {
        int x1 = 0;
        int x2 = 0;
        ShownColsSpan(x1, x2);
        band.left = x1;
        band.right = x2;
        lastCol = std::min(m_beginCol + m_showCols, m_cols);
    }
    const HBRUSH brush = ::CreateSolidBrush(m_backColor);
    ::FillRect(dc, &band, brush);
    ::DeleteObject(brush);
    if (m_rowCallback)
        m_rowCallback(m_callbackUser, this, dc, row);
    else
        DrawRowRuns(dc, row, lastCol);
    DrawGrid(dc);
    if (row == m_activeRow) DrawActiveRowGrid(dc);
    Clamp(band, m_cellArea);
    ::BitBlt(windowDc, band.left, band.top, band.right - band.left, band.bottom - band.top, dc, band.left, band.top,
             SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(m_hWnd, windowDc);
}
