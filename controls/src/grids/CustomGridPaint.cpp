// CCustomGrid's painting: the buffered full view, single-row repaints, grid lines and the
// active-row decorations.
#include <algorithm>

#include "common/CustomGridCell.h"
#include "controls/CustomGrid.h"
#include "controls/CustomScrollBar.h"

namespace {

constexpr int MoveLineWidth = 4;
constexpr COLORREF DragLineColor = RGB(0, 255, 0);

// LineTo leaves out the end point: with a one-pixel pen, a line from x 0 to x 10 colours 0 to 9.
// The callers' coordinates count on this.
void CustomGridPaintLine(HDC dc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

// FillRect leaves out the right and bottom edges, so neighbouring rectangles sharing an edge do
// not overlap. The brush lives for this one call.
void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// A solid pen selected for the scope.
class PenScope {
public:
    PenScope(HDC dc, int width, COLORREF color)
        : m_dc(dc), m_pen(::CreatePen(PS_SOLID, width, color)), m_old(::SelectObject(dc, m_pen))
    {
    }
    // The former pen must go back first, because a pen still selected into a DC cannot be deleted.
    ~PenScope()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_pen);
    }
    // A copy would restore and delete the same pen a second time.
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    // Members are initialised in the order declared here, and m_old is obtained by selecting m_pen
    // into the DC, so it has to stay last.
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_old;
};

}  // namespace

void CCustomGrid::SetBackColor(COLORREF color)
{
    m_backColor = color;
    // The old brush is released before its handle is overwritten, or each colour change would leak
    // one. Nothing is repainted here.
    if (m_backBrush) ::DeleteObject(m_backBrush);
    m_backBrush = ::CreateSolidBrush(color);
}

void CCustomGrid::OnPaint()
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even for an empty client area; without them the update region
    // would stay invalid and Windows would keep sending WM_PAINT.
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (m_clientRect.right > m_clientRect.left && m_clientRect.bottom > m_clientRect.top) {
        // Only what lies inside the update region is drawn; the clip keeps the rest as it is.
        m_paintDc = dc;
        if (m_showVBar) DrawScrollBK(dc, 1);
        if (m_showHBar && !m_showTab) DrawScrollBK(dc, 0);
        DrawView(dc);
        // A set m_paintDc makes DrawCell skip whatever lies outside the update region. It is
        // cleared so that later direct repaints, such as RepaintRowBand, are not tested against a
        // DC that is gone.
        m_paintDc = HDC();
        const RECT band { m_clientRect.left, m_cellArea.bottom, m_clientRect.right, m_clientRect.bottom };
        if (band.bottom > band.top) Fill(dc, band, m_scrollBKColor);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CCustomGrid::DrawScrollBK(HDC dc, int vertical)
{
    // The strip takes the bar's width and the full client height, or the bar's height and the full
    // client width, so it also covers the parts beside the bar.
    RECT strip = m_clientRect;
    if (vertical) {
        strip.left = m_vBarRect.left;
        strip.right = m_vBarRect.right;
    } else {
        strip.top = m_hBarRect.top;
        strip.bottom = m_hBarRect.bottom;
    }
    const int w = strip.right - strip.left;
    const int h = strip.bottom - strip.top;
    if (w <= 0 || h <= 0) return;
    // A paint of some cells leaves the strip as it is.
    if (m_paintDc && !::RectVisible(dc, &strip)) return;
    const HDC mem = ::CreateCompatibleDC(dc);
    // Made from the target DC, not the memory one: a fresh memory DC holds a monochrome bitmap and
    // would yield a monochrome buffer.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, w, h);
    const HGDIOBJ old = ::SelectObject(mem, bitmap);
    Fill(mem, RECT { 0, 0, w, h }, m_scrollBKColor);
    ::BitBlt(dc, strip.left, strip.top, w, h, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
}

void CCustomGrid::DrawView(HDC dc)
{
    // The buffer is created on the first paint that needs it; if that fails, the view is not
    // drawn.
    if (!m_viewBitmap) MakeBuffers();
    if (!m_viewBitmap) return;
    const HDC mem = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(mem, m_viewBitmap);
    ::SetBkMode(mem, TRANSPARENT);
    RECT area = m_cellArea;
    if (m_paintDc) {
        RECT box {};
        const int kind = ::GetClipBox(m_paintDc, &box);
        // An empty clip leaves nothing to draw, while a failed query keeps the whole cell area. An
        // area of 0,0 to 400,300 with a clip box of 100,40 to 500,80 shrinks to 100,40 to 400,80.
        if (kind == NULLREGION || (kind != ERROR && !::IntersectRect(&area, &area, &box))) area = RECT {};
    }
    // DrawCell reads this box for its own test, so it must be set before any cell is drawn.
    m_paintBox = area;
    // A paint of a few cells fills those cells alone rather than the box around them.
    std::vector<RECT> cells;
    const bool byCells = m_paintDc && PaintedCellRects(area, cells);
    if (m_backBrush) {
        if (byCells)
            for (const RECT& cell : cells) ::FillRect(mem, &cell, m_backBrush);
        else
            ::FillRect(mem, &area, m_backBrush);
    }
    // The lines go down before the cells, which leave their left and top pixel free when the grid
    // is shown.
    DrawGrid(mem);
    // Rows past the shown ones are never drawn (DrawCell refuses them): the loops stop there.
    const int re = std::min(m_onlyShowWholeCell ? m_beginRow + m_showRows : m_rows, m_beginRow + m_showRows);
    const int ce = m_onlyShowWholeCell ? m_beginCol + m_showCols : m_cols;
    // Fixed and scrolled columns are separate runs: a refusal by DrawCell ends its own run only,
    // so a fixed column that does not fit does not suppress the scrolled ones.
    for (int r = 0; r < m_fixedRows; ++r) {
        for (int c = 0; c < m_fixedCols; ++c)
            if (!DrawCell(mem, r, c)) break;
        for (int c = m_beginCol; c < ce; ++c)
            if (!DrawCell(mem, r, c)) break;
    }
    // Rows wholly outside the region being painted are passed over; the scrolled rows run
    // downwards, so the first one below the region ends the run.
    const auto outside = [&](int r) {
        if (!m_paintDc || r < 0 || r >= static_cast<int>(m_rowTop.size())) return false;
        return m_rowTop[r] >= static_cast<float>(area.bottom) || m_rowTop[r] + m_rowHeight[r] < static_cast<float>(area.top);
    };
    const auto below = [&](int r) {
        return m_paintDc && r >= 0 && r < static_cast<int>(m_rowTop.size()) && m_rowTop[r] >= static_cast<float>(area.bottom);
    };
    // The fixed columns are walked downwards, one column at a time, so a refused cell ends that
    // column and the next one still gets its turn.
    for (int c = 0; c < m_fixedCols; ++c)
        for (int r = m_beginRow; r < re; ++r) {
            if (below(r)) break;
            if (outside(r)) continue;
            if (!DrawCell(mem, r, c)) break;
        }
    for (int r = m_beginRow; r < re; ++r) {
        if (below(r)) break;
        if (outside(r)) continue;
        for (int c = m_beginCol; c < ce; ++c)
            if (!DrawCell(mem, r, c)) break;
    }
    // These marks lie over the cells and therefore follow them. In outside-line mode the grid is
    // drawn again too, since the cells may have covered its lines.
    DrawMoveColLine(mem);
    DrawResizeColLine(mem);
    if (m_onlyShowOutsideGridLine) DrawGrid(mem);
    DrawActiveRowGrid(mem);
    DrawActiveRowUnderLine(mem);
    DrawActiveRowBKEx(mem);
    // One copy of the box: the region being painted clips it to the cells filled above, and
    // each copy has its own cost.
    if (area.right > area.left && area.bottom > area.top)
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem, area.left, area.top,
                 SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

// Collects the rectangles to fill when the visible cells cover the box completely. On false the
// list may not be used, and the caller fills the whole box instead.
bool CCustomGrid::PaintedCellRects(const RECT& area, std::vector<RECT>& cells) const
{
    cells.clear();
    if (!m_paintDc || area.right <= area.left || area.bottom <= area.top) return false;
    struct Span {
        int from;
        int to;
    };
    std::vector<Span> rows;
    std::vector<Span> cols;
    const auto addRow = [&](int r) {
        if (r < 0 || r >= static_cast<int>(m_rowTop.size()) || r >= static_cast<int>(m_rowHeight.size())) return;
        // Spans are clipped to the box, and those left empty are dropped, so only rows and columns
        // that touch it take part in the test below.
        const int top = std::max<int>(static_cast<int>(m_rowTop[r]), area.top);
        const int bottom = std::min<int>(static_cast<int>(m_rowTop[r] + m_rowHeight[r]), area.bottom);
        if (bottom > top) rows.push_back({ top, bottom });
    };
    const auto addCol = [&](int c) {
        if (c < 0 || c >= static_cast<int>(m_colLeft.size()) || c >= static_cast<int>(m_colWidth.size())) return;
        const int left = std::max<int>(m_colLeft[c], area.left);
        const int right = std::min<int>(m_colLeft[c] + m_colWidth[c], area.right);
        if (right > left) cols.push_back({ left, right });
    };
    for (int r = 0; r < m_fixedRows; ++r) addRow(r);
    // Starting no earlier than the end of the fixed rows keeps a row from being entered twice,
    // which the edge-to-edge test would reject.
    for (int r = std::max(m_beginRow, m_fixedRows); r < m_beginRow + m_showRows; ++r) {
        if (r >= 0 && r < static_cast<int>(m_rowTop.size()) && m_rowTop[r] >= static_cast<float>(area.bottom)) break;
        addRow(r);
    }
    for (int c = 0; c < m_fixedCols; ++c) addCol(c);
    for (int c = std::max(m_beginCol, m_fixedCols); c < m_cols; ++c) addCol(c);
    // The spans must lie edge to edge over the whole box, or some pixel of it is no cell's.
    const auto tile = [](std::vector<Span>& spans, int from, int to) {
        // Sorting is needed because with m_rightBegin the columns are collected from right to
        // left.
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
        // In a box from 0 to 120, spans 0-50 and 50-120 pass; 0-50 and 60-120 fail at 60, and 0-50
        // alone fails at the end because 50 is not 120.
        int at = from;
        for (const Span& span : spans) {
            if (span.from != at) return false;
            at = span.to;
        }
        return at == to;
    };
    if (!tile(rows, area.top, area.bottom) || !tile(cols, area.left, area.right)) return false;
    // Neighbouring cells of a row go as one run: each fill has its own cost.
    for (const Span& row : rows) {
        bool open = false;
        for (const Span& col : cols) {
            const RECT cell { col.from, row.from, col.to, row.to };
            if (!::RectVisible(m_paintDc, &cell)) {
                // A cell outside the region ends the run, or the next visible cell would stretch
                // the last rectangle across it.
                open = false;
                continue;
            }
            // Visible cells 0-50 and 50-120 of one row become a single rectangle 0-120. The flag
            // starts false for each row, so a run never reaches into the row above.
            if (open) cells.back().right = col.to;
            else cells.push_back(cell);
            open = true;
        }
    }
    return true;
}

int CCustomGrid::DrawCell(HDC dc, int row, int col)
{
    // A return of 0 tells the caller to end its run of cells, 1 to go on. Results must keep this
    // meaning, because the loops break on the first 0.
    if (row < 0 || col < 0 || row >= static_cast<int>(m_rowHeight.size()) || col >= static_cast<int>(m_colWidth.size()))
        return 0;
    // Rows before m_beginRow pass, which lets the fixed rows through; scrolled rows past the shown
    // ones end the run.
    if (row >= m_beginRow && row >= m_beginRow + m_showRows) return 0;
    const int x = m_colLeft[col];
    const float top = m_rowTop[row];
    RECT inner;
    // With the grid shown, the first pixel column and row belong to the lines: a cell at x 50 with
    // width 40 is filled from 51 up to 90, and the line at 90 is the next cell's first pixel.
    inner.left = m_showGrid ? x + 1 : x;
    inner.top = m_showGrid ? static_cast<int>(top + 1.0f) : static_cast<int>(top);
    inner.right = x + m_colWidth[col];
    inner.bottom = static_cast<int>(top + m_rowHeight[row]);
    // In whole-cell mode a column cut by either side of the cell area is left out entirely.
    if (m_onlyShowWholeCell && (x < m_cellArea.left || inner.right > m_cellArea.right)) return 0;
    if (inner.left >= m_cellArea.right || inner.right <= m_cellArea.left || inner.top >= m_cellArea.bottom ||
        inner.bottom <= m_cellArea.top)
        return 0;
    if (m_onlyShowOutsideGridLine && inner.bottom >= m_cellArea.bottom) return 0;
    // Outside the region being painted: skipped, but the run goes on.
    if (m_paintDc) {
        RECT both {};
        if (!::IntersectRect(&both, &inner, &m_paintBox) || !::RectVisible(m_paintDc, &inner)) return 1;
    }
    if (m_drawCellCallback) {
        // The callback gets the inner rectangle, without the grid lines. If no function is set the
        // cell stays background, but still counts as drawn.
        if (m_drawCellFun) m_drawCellFun(m_drawCellUser, this, dc, row, col, inner.left, inner.top, inner.right, inner.bottom);
    } else if (const stu_CustomCell* cell = CellAt(row, col)) {
        DrawCell(dc, inner, *cell);
    }
    return 1;
}

void CCustomGrid::DrawCell(HDC dc, const RECT& rect, const stu_CustomCell& cell)
{
    Fill(dc, rect, cell.bkColor);
    // A picture replaces the text. It is copied unscaled from its top left corner, and a cell
    // flagged for a picture but without a bitmap shows its background alone.
    if (cell.hasPicture) {
        if (!cell.picture) return;
        const HDC mem = ::CreateCompatibleDC(dc);
        const HGDIOBJ old = ::SelectObject(mem, cell.picture);
        ::BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, mem, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        return;
    }
    const HFONT font = cell.font ? static_cast<HFONT>(*cell.font) : HFONT();
    HGDIOBJ oldFont {};
    // Selected before the text is measured, so the width test below uses the font the text is
    // drawn in. A cell without a font uses the one already in the DC.
    if (font) oldFont = ::SelectObject(dc, font);
    const wchar_t* text = cell.text.c_str();
    int length = static_cast<int>(cell.text.size());
    if (m_starsWhenTooNarrow && !m_cellTextShowAll) {
        SIZE size {};
        ::GetTextExtentPoint32W(dc, text, length, &size);
        // A text 75 pixels wide in a cell 60 wide is shown as three stars instead of being cut
        // off, which could pass for a different value.
        if (size.cx > rect.right - rect.left) {
            text = L"***";
            length = 3;
        }
    }
    const COLORREF oldColor = ::SetTextColor(dc, cell.textColor);
    // DrawTextW may alter the rectangle it is given, depending on the format, so it works on a
    // copy.
    RECT box = rect;
    ::DrawTextW(dc, text, length, &box, cell.format);
    ::SetTextColor(dc, oldColor);
    if (font) ::SelectObject(dc, oldFont);
}

void CCustomGrid::DrawGrid(HDC dc)
{
    if (!m_showGrid || m_rows <= 0 || m_cols <= 0 || m_rowTop.empty() || m_colLeft.empty()) return;
    const int nRows = static_cast<int>(m_rowTop.size());
    const int nCols = static_cast<int>(m_colLeft.size());
    const auto bottom = [this](int r) { return static_cast<int>(m_rowTop[r] + m_rowHeight[r]); };
    const auto right = [this](int c) { return m_colLeft[c] + m_colWidth[c]; };
    PenScope pen(dc, 1, m_gridColor);
    const int y0 = static_cast<int>(m_rowTop[0]);
    // Outside-line mode draws the top line, the lines under the fixed rows and the left and right
    // edges of the client area, with no lines between scrolled cells.
    if (m_onlyShowOutsideGridLine) {
        CustomGridPaintLine(dc, m_colLeft[0], y0, m_cellArea.right - 1, y0);
        for (int r = 0; r < std::min(m_fixedRows, nRows); ++r) {
            const int y = bottom(r);
            if (y > m_cellArea.bottom) break;
            CustomGridPaintLine(dc, m_colLeft[0], y, m_cellArea.right - 1, y);
        }
        const int w = m_clientRect.right - m_clientRect.left;
        const int h = m_clientRect.bottom - m_clientRect.top;
        CustomGridPaintLine(dc, 0, 0, 0, h);
        CustomGridPaintLine(dc, w - 1, 0, w - 1, h);
        return;
    }
    // m_beginCol 3 with m_showCols 5 gives column 7. The clamp keeps the index valid when nothing
    // is shown or the view runs past the last column; the early return ensures there is at least
    // one.
    const int last = std::clamp(m_beginCol + m_showCols - 1, 0, nCols - 1);
    // With m_rightBegin the last shown column is the leftmost one, so it supplies the left end and
    // column 0 the right end.
    const int x0 = m_rightBegin ? m_colLeft[last] : m_colLeft[0];
    const int x1 = m_rightBegin ? right(0) : right(last);
    const int re = m_onlyShowWholeCell ? m_beginRow + m_showRows : m_rows;
    const int ce = std::min(m_onlyShowWholeCell ? m_beginCol + m_showCols : m_cols, nCols);
    CustomGridPaintLine(dc, x0, y0, x1, y0);
    // Holds the y of the lowest horizontal line drawn, so the vertical lines end there and do not
    // run on into the empty background.
    int yL = 0;
    for (int r = 0; r < std::min(m_fixedRows, nRows); ++r) {
        const int y = bottom(r);
        if (y > m_cellArea.bottom) break;
        CustomGridPaintLine(dc, x0, y, x1, y);
        yL = y;
    }
    // The bound includes one row past the shown ones, for a row that may still fit; the test of
    // its bottom edge ends the loop if it does not.
    for (int r = std::max(m_beginRow, 0); r <= re && r < m_rows && r < nRows; ++r) {
        const int y = bottom(r);
        if (y > m_cellArea.bottom) break;
        CustomGridPaintLine(dc, x0, y, x1, y);
        yL = y;
    }
    CustomGridPaintLine(dc, x0, y0, x0, yL);
    // Returns false at the first column whose right edge lies beyond the cell area, which ends the
    // run.
    const auto vertical = [&](int c) {
        const int x = right(c);
        if (x > m_cellArea.right) return false;
        CustomGridPaintLine(dc, x, y0, x, yL);
        return true;
    };
    for (int c = 0; c < std::min(m_fixedCols, nCols); ++c)
        if (!vertical(c)) break;
    for (int c = std::max(m_beginCol, 0); c < ce; ++c)
        if (!vertical(c)) break;
}

bool CCustomGrid::ActiveRowSpan(int& f, int& g) const
{
    const int n = static_cast<int>(m_colLeft.size());
    // Without a usable first column the outputs are left alone and the callers draw nothing.
    if (n == 0 || m_beginCol < 0 || m_beginCol >= n) return false;
    const auto right = [this](int c) { return m_colLeft[c] + m_colWidth[c]; };
    const int lastShown = std::clamp(m_beginCol + m_showCols - 1, 0, n - 1);
    // Take ten 50-pixel columns from x 0, with m_beginCol 2 and m_showCols 4. Whole-cell mode
    // gives 100 to 300; the next case runs to the last column, 100 to 500; with
    // m_drawActiveRowBKEx the span goes from column 0 to the edge of the cell area. With
    // m_rightBegin the ends swap roles.
    if (m_onlyShowWholeCell) {
        f = m_rightBegin ? m_colLeft[lastShown] : m_colLeft[m_beginCol];
        g = m_rightBegin ? right(m_beginCol) : right(lastShown);
    } else if (!m_drawActiveRowBKEx) {
        f = m_rightBegin ? m_colLeft[n - 1] : m_colLeft[m_beginCol];
        g = m_rightBegin ? right(m_beginCol) : right(n - 1);
    } else {
        f = m_rightBegin ? m_cellArea.left : m_colLeft[0];
        g = m_rightBegin ? right(0) : m_cellArea.right;
    }
    return true;
}

void CCustomGrid::DrawActiveRowGrid(HDC dc)
{
    if (m_activeRowSelfGrid) DrawSelectedRowLines(dc, true);
}

void CCustomGrid::DrawActiveRowUnderLine(HDC dc)
{
    if (m_activeRowSelfUnderLine) DrawSelectedRowLines(dc, false);
}

// The frame (or the underline alone) of every selected scrolled row in view.
void CCustomGrid::DrawSelectedRowLines(HDC dc, bool frame)
{
    int f = 0;
    int g = 0;
    if (!ActiveRowSpan(f, g)) return;
    PenScope pen(dc, 1, m_activeRowGridColor);
    for (int r : m_selectedRows) {
        // The selection may hold rows that are fixed or no longer exist, so each index is checked
        // before the geometry is read.
        if (r < m_fixedRows || r >= m_rows || r >= static_cast<int>(m_rowTop.size())) continue;
        if (r < m_beginRow || r >= m_beginRow + m_showRows) continue;
        const float y = m_rowTop[r];
        const int h = static_cast<int>(y + m_rowHeight[r]);
        if (h < m_cellArea.top || y > m_cellArea.bottom) continue;
        // h is the row's bottom edge, not its height. A row at 40 with height 20 gets its
        // underline at 59, just above the grid line at 60, and the frame's top at 41, just below
        // the line at 40.
        CustomGridPaintLine(dc, f, h - 1, g, h - 1);
        if (!frame) continue;
        const int top = static_cast<int>(y + 1);
        CustomGridPaintLine(dc, f, top, g, top);
        if (m_drawActiveRowGridRight) CustomGridPaintLine(dc, g - 1, top, g - 1, h);
        if (m_drawActiveRowGridLeft) CustomGridPaintLine(dc, f, top, f, h);
    }
}

void CCustomGrid::DrawActiveRowBKEx(HDC dc)
{
    if (!m_activeRowSelfBK || !m_drawActiveRowBKEx) return;
    const int r = m_activeRow;
    const int n = static_cast<int>(m_colLeft.size());
    if (r < m_fixedRows || r >= m_rows || r >= static_cast<int>(m_rowTop.size()) || n == 0) return;
    if (r < m_beginRow || r >= m_beginRow + m_showRows || m_beginCol < 0 || m_beginCol >= n) return;
    const int lastShown = std::clamp(m_beginCol + m_showCols - 1, 0, n - 1);
    RECT bar;
    bar.left = m_rightBegin ? m_colLeft[lastShown] : m_colLeft[m_beginCol];
    bar.right = m_rightBegin ? m_colLeft[m_beginCol] + m_colWidth[m_beginCol] : m_colLeft[lastShown] + m_colWidth[lastShown];
    // Leaves room for the frame's side lines, which DrawSelectedRowLines draws when the same flags
    // are set.
    if (m_drawActiveRowGridLeft) bar.left += 1;
    if (m_drawActiveRowGridRight) bar.right -= 1;
    bar.top = static_cast<int>(m_rowTop[r] + 1.0f);
    bar.bottom = static_cast<int>(m_rowTop[r] + m_rowHeight[r]);
    if (bar.right <= bar.left || bar.bottom <= bar.top) return;
    // The bar is drawn whole or not at all: a row cut by the top or bottom of the cell area gets
    // none.
    if (bar.top < m_cellArea.top || bar.bottom > m_cellArea.bottom) return;
    Fill(dc, bar, m_activeRowBKColor);
}

void CCustomGrid::DrawMoveColLine(HDC dc)
{
    if (!m_colMoving || m_moveFromCol < 0 || m_moveFromCol >= m_cols || m_moveToCol < 0 || m_moveToCol > m_cols)
        return;
    const int n = static_cast<int>(m_colLeft.size());
    if (n == 0) return;
    // The target is a gap, as in MoveCol. A value equal to the number of columns has no left edge
    // to use, so the line goes to the right edge of the last column.
    const int x = m_moveToCol < n ? m_colLeft[m_moveToCol] : m_colLeft[n - 1] + m_colWidth[n - 1];
    PenScope pen(dc, MoveLineWidth, DragLineColor);
    CustomGridPaintLine(dc, x, m_cellArea.top, x, m_cellArea.bottom);
}

void CCustomGrid::DrawResizeColLine(HDC dc)
{
    if (!m_resizing) return;
    // With no DC passed in, the line goes straight to the window, and the DC fetched here must be
    // released below.
    const HDC target = dc ? dc : (m_hWnd ? ::GetDC(m_hWnd) : nullptr);
    if (!target) return;
    {
        // The inner block makes the pen scope end, and put the old pen back, before the DC is
        // released.
        PenScope pen(target, 1, DragLineColor);
        CustomGridPaintLine(target, m_resizeLineX, m_cellArea.top, m_resizeLineX, m_cellArea.bottom);
    }
    if (!dc) ::ReleaseDC(m_hWnd, target);
}

// ---- Immediate repaints ----

void CCustomGrid::DrawRowCells(HDC dc, int row)
{
    const int ce = m_onlyShowWholeCell ? m_beginCol + m_showCols : m_cols;
    for (int c = 0; c < m_fixedCols; ++c)
        if (!DrawCell(dc, row, c)) break;
    for (int c = m_beginCol; c < ce; ++c)
        if (!DrawCell(dc, row, c)) break;
}

void CCustomGrid::ReDrawRow(int row)
{
    // A count of 0 may just mean that it has not been worked out yet, so it is calculated before
    // the range test relies on it.
    if (m_showRows <= 0) {
        if (row < 0) return;
        CalcShowRows();
    }
    // Fixed rows lie before m_beginRow and are refused here along with rows out of view.
    if (row < 0 || row >= static_cast<int>(m_rowTop.size()) || row < m_beginRow || row >= m_beginRow + m_showRows)
        return;
    RepaintRowBand(row, row, m_cellArea.left, m_cellArea.right, m_cols > 1, m_selectedRows.count(row) != 0);
}

void CCustomGrid::ReDrawRows(int first, int last)
{
    if (m_showRows <= 0 && first >= 0 && last > 0) CalcShowRows();
    // The last row may be the partly visible one below the view: its band shows the background.
    const auto fits = [this](int r) {
        // The upper bound is inclusive to admit that partly visible row: with m_beginRow 10 and
        // m_showRows 5, row 15 still passes.
        return r >= 0 && r >= m_beginRow && r < static_cast<int>(m_rowTop.size()) && r <= m_beginRow + m_showRows;
    };
    if (!fits(first) || !fits(last)) return;
    // Swapped only after both ends are checked; RepaintRowBand needs the first row to be the upper
    // one.
    if (first > last) std::swap(first, last);
    // Start values in case ShownColumnsSpan finds no column, since it then leaves both untouched.
    int left = m_cellArea.left;
    int right = m_cellArea.right;
    if (m_onlyShowWholeCell && ShownColumnsSpan(left, right)) ++right;  // the grid line at the right edge
    RepaintRowBand(first, last, left, right, true, m_selectedRows.count(first) || m_selectedRows.count(last));
}

// The fixed columns and the wholly visible scrolled ones, left edge to right edge.
bool CCustomGrid::ShownColumnsSpan(int& left, int& right) const
{
    const int n = static_cast<int>(m_colLeft.size());
    bool any = false;
    // The first column sets both ends and later ones only widen them, so the order of columns does
    // not matter and right-to-left grids work too.
    const auto take = [&](int c) {
        if (c < 0 || c >= n) return;
        left = any ? std::min(left, m_colLeft[c]) : m_colLeft[c];
        right = any ? std::max(right, m_colLeft[c] + m_colWidth[c]) : m_colLeft[c] + m_colWidth[c];
        any = true;
    };
    for (int c = 0; c < m_fixedCols; ++c) take(c);
    for (int c = m_beginCol; c < m_beginCol + m_showCols; ++c) take(c);
    return any;
}

// Draws rows first..last into the row buffer and copies their band, clipped to the cell area,
// straight to the window.
void CCustomGrid::RepaintRowBand(int first, int last, int left, int right, bool fill, bool frame)
{
    if (!m_windowDC || !m_rowDC || !m_rowBitmap) return;
    const HGDIOBJ old = ::SelectObject(m_rowDC, m_rowBitmap);
    ::SetBkMode(m_rowDC, TRANSPARENT);
    // With grid lines the band takes the line below its last row, which no cell covers;
    // without them that line is the next row's own.
    const int below = m_showGrid ? 1 : 0;
    // Buffer and window share the same coordinates, so the band serves as both source and target
    // of the copy.
    RECT band { left, static_cast<int>(m_rowTop[first]), right,
                static_cast<int>(m_rowTop[last] + m_rowHeight[last]) + below };
    band.left = std::max<int>(band.left, m_cellArea.left);
    band.right = std::min<int>(band.right, m_cellArea.right);
    band.top = std::max<int>(band.top, m_cellArea.top);
    band.bottom = std::min<int>(band.bottom, m_cellArea.bottom);
    // The row buffer keeps what was drawn last time, so places no cell covers would show old
    // pixels without this fill.
    if (fill && m_backBrush) ::FillRect(m_rowDC, &band, m_backBrush);
    for (int r = first; r <= last; ++r) DrawRowCells(m_rowDC, r);
    DrawGrid(m_rowDC);
    if (frame) {
        DrawActiveRowGrid(m_rowDC);
        DrawActiveRowUnderLine(m_rowDC);
    }
    if (band.bottom > band.top && band.right > band.left)
        ::BitBlt(m_windowDC, band.left, band.top, band.right - band.left, band.bottom - band.top, m_rowDC, band.left,
                 band.top, SRCCOPY);
    ::SelectObject(m_rowDC, old);
}

void CCustomGrid::Redraw(int erase)
{
    // Nothing is drawn here: the area is marked and painted with the next WM_PAINT. The scroll
    // bars are windows of their own and have to be marked separately.
    if (!m_hWnd) return;
    ::InvalidateRect(m_hWnd, &m_cellArea, erase);
    for (CCustomScrollBar* bar : { m_vBar, m_hBar })
        if (bar && bar->m_hWnd) bar->Invalidate(FALSE);
}

void CCustomGrid::RedrawCell(int row, int col, int erase)
{
    if (!m_hWnd) return;
    const CRect cell = GetCellRect(row, col);
    // GetCellRect answers an index outside the table with an empty rectangle, so such a cell ends
    // here.
    if (cell.IsRectEmpty()) return;
    ::InvalidateRect(m_hWnd, &cell, erase);
}

void CCustomGrid::RepaintRowCells(int row, const std::vector<int>& cols)
{
    if (cols.empty()) return;
    // Unlike ReDrawRow, this accepts fixed rows, since they are in view whatever the scroll
    // position.
    const bool shown = row >= 0 && row < static_cast<int>(m_rowTop.size()) &&
                       (row < m_fixedRows || (row >= m_beginRow && row < m_beginRow + m_showRows));
    // With the row out of view or the buffers missing, drawing directly is not possible; the cells
    // are marked for the next paint instead.
    if (!shown || !m_windowDC || !m_rowDC || !m_rowBitmap) {
        for (const int col : cols) RedrawCell(row, col, FALSE);
        return;
    }
    // Clipped to the cell area, so a partly visible cell cannot be copied over the scroll bars.
    // The result may be inverted for a cell outside, which is why the users test it for being
    // empty.
    const auto rectOf = [this, row](int col) {
        RECT cell = GetCellRect(row, col);
        cell.left = std::max<int>(cell.left, m_cellArea.left);
        cell.right = std::min<int>(cell.right, m_cellArea.right);
        cell.top = std::max<int>(cell.top, m_cellArea.top);
        cell.bottom = std::min<int>(cell.bottom, m_cellArea.bottom);
        return cell;
    };
    const HGDIOBJ old = ::SelectObject(m_rowDC, m_rowBitmap);
    ::SetBkMode(m_rowDC, TRANSPARENT);
    // In the order a paint of the cells' rectangles draws them: the fill, the grid, the cells,
    // then the lines and marks that lie over them.
    if (m_backBrush)
        for (const int col : cols) {
            const RECT cell = rectOf(col);
            if (cell.right > cell.left && cell.bottom > cell.top) ::FillRect(m_rowDC, &cell, m_backBrush);
        }
    DrawGrid(m_rowDC);
    for (const int col : cols) DrawCell(m_rowDC, row, col);
    DrawMoveColLine(m_rowDC);
    DrawResizeColLine(m_rowDC);
    if (m_onlyShowOutsideGridLine) DrawGrid(m_rowDC);
    DrawActiveRowGrid(m_rowDC);
    DrawActiveRowUnderLine(m_rowDC);
    DrawActiveRowBKEx(m_rowDC);
    // Neighbouring cells go out in one copy.
    RECT run {};
    const auto copy = [this](const RECT& r) {
        if (r.right > r.left && r.bottom > r.top)
            ::BitBlt(m_windowDC, r.left, r.top, r.right - r.left, r.bottom - r.top, m_rowDC, r.left, r.top, SRCCOPY);
    };
    for (const int col : cols) {
        const RECT cell = rectOf(col);
        // Adjacent cells at 100-150 and 150-220 are joined into one copy of 100-220. Only a cell
        // directly to the right extends the run, so columns listed from right to left are copied
        // one by one. The empty starting run never matches.
        if (run.right == cell.left && run.right > run.left && run.top == cell.top && run.bottom == cell.bottom) {
            run.right = cell.right;
            continue;
        }
        copy(run);
        run = cell;
    }
    // The loop copies a run only when the next one begins, so the last is still pending here.
    copy(run);
    ::SelectObject(m_rowDC, old);
}

void CCustomGrid::RedrawCells(int firstRow, int lastRow, int firstCol, int lastCol, int erase)
{
    if (!m_hWnd) return;
    const auto inRows = [this](int r) { return r >= 0 && r < m_rows && r < static_cast<int>(m_rowTop.size()); };
    const auto inCols = [this](int c) { return c >= 0 && c < m_cols && c < static_cast<int>(m_colLeft.size()); };
    // All four corners must exist; a range that is partly outside the table is refused, not
    // trimmed.
    if (!inRows(firstRow) || !inRows(lastRow) || !inCols(firstCol) || !inCols(lastCol)) return;
    RECT r;
    if (m_rightBegin) {
        // With m_rightBegin the first column is the rightmost, so the ends come from opposite
        // columns. The added pixel takes in the closing grid line, and m_drawActiveRowBKEx
        // stretches the area to the edge of the cell area.
        r.left = m_drawActiveRowBKEx ? m_cellArea.left : m_colLeft[lastCol];
        r.right = m_colLeft[firstCol] + m_colWidth[firstCol] + 1;
    } else {
        r.left = m_colLeft[firstCol];
        r.right = m_drawActiveRowBKEx ? m_cellArea.right : m_colLeft[lastCol] + m_colWidth[lastCol] + 1;
    }
    r.top = static_cast<int>(m_rowTop[firstRow]);
    r.bottom = static_cast<int>(m_rowTop[lastRow] + m_rowHeight[lastRow]) + 1;
    // Clamped so that a range scrolled partly out of view marks only the cell area: a right edge
    // of 450 in an area ending at 400 becomes 400.
    r.left = std::clamp<int>(r.left, m_cellArea.left, m_cellArea.right);
    r.right = std::clamp<int>(r.right, m_cellArea.left, m_cellArea.right);
    r.top = std::clamp<int>(r.top, m_cellArea.top, m_cellArea.bottom);
    r.bottom = std::clamp<int>(r.bottom, m_cellArea.top, m_cellArea.bottom);
    ::InvalidateRect(m_hWnd, &r, erase);
}
