/*
 * Draws a grid with a title band, scrolling rows and an optional foot, and translates mouse points
 * into rows, columns and resize grips. Each band is drawn into its own memory bitmap and copied to
 * the target, while callbacks paint the titles, cells and foot fields. Drawing and hit testing
 * share the column widths, row heights, first row and horizontal offset, so a change to one must
 * be matched in the other. Resize has to make the bitmaps and RemakeBrushes the brushes before
 * Draw can show its backgrounds; a missing brush is skipped.
 */
#include "controls/EListView2.h"

#include <algorithm>
#include <cmath>

#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/wincaret.h"
#include "platform/winuser.h"
#include "sdk/util/DpiScale.h"

namespace {

// Zero stands for "not set", so a pure black colour is also replaced by the fallback.
COLORREF Or(COLORREF colour, COLORREF fallback) { return colour ? colour : fallback; }

// The column resize grip: within this many pixels (exclusive) of a right edge.
constexpr int GripReach = 3;
// Dragging keeps a column wider than this.
constexpr int NarrowestDrag = 10;

void ShowSizingCursor() { ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE)); }

}  // namespace

_EListView2::_EListView2(HDC target, CVkOwnerDrawList2* owner) : m_hTarget(target), m_pOwner(owner)
{
    const int rowHeight = DpiScaleY(static_cast<int>(std::lround(22 * GetDpiScaleX())));
    m_nRowHeight = rowHeight;
    m_nTitleHeight = rowHeight;
    m_hSpareDC = ::CreateCompatibleDC(target);
    m_hTitleDC = ::CreateCompatibleDC(target);
    m_hBodyDC = ::CreateCompatibleDC(target);
    m_hFootDC = ::CreateCompatibleDC(target);
    // Text in the three bands is drawn without a background box, so it leaves the row and title
    // fills visible.
    for (HDC dc : { m_hTitleDC, m_hBodyDC, m_hFootDC })
        if (dc) ::SetBkMode(dc, TRANSPARENT);
    // These fonts are borrowed; m_bFontsOwned marks the point from which this object must delete
    // its fonts.
    m_hTitleFont = CVKTCtrlConfig2::m_hFontTradeReportHeadText;
    m_hContentFont = CVKTCtrlConfig2::m_hFontTradeReportContentText;
    // Only colours are set here; the brushes come from RemakeBrushes.
    m_clrSel = Or(CVKTCtrlConfig2::m_sclrListRowSelBack, 0xF2EDD8);
    m_clrBk = Or(CVKTCtrlConfig2::m_sclrListOddRowBack, 0xFFFFFF);
    m_clrCellFrame = Or(CVKTCtrlConfig2::m_sclrListRowSplit, 0xE0E0E0);
    m_clrTitleBk = Or(CVKTCtrlConfig2::m_scrlListHeadBack, 0xEBEBEB);
    m_clrTitleText = CVKTCtrlConfig2::m_sclrListHeadText;
    m_clrRowSplit = Or(CVKTCtrlConfig2::m_sclrListRowSplit, 0xECE5E2);
    m_clrTitleSplit = Or(CVKTCtrlConfig2::m_sclrListHeadSplit, 0xECE5E2);
}

_EListView2::~_EListView2()
{
    const auto drop = [](HDC dc, HBITMAP& bitmap, HGDIOBJ old) {
        // A bitmap cannot be deleted while a DC holds it, so the original goes back in first. The
        // DCs themselves are deleted only after all three bitmaps are released.
        if (dc && old) ::SelectObject(dc, old);
        if (bitmap) ::DeleteObject(bitmap);
        bitmap = nullptr;
    };
    drop(m_hTitleDC, m_hTitleBmp, m_hOldTitleBmp);
    drop(m_hBodyDC, m_hBodyBmp, m_hOldBodyBmp);
    drop(m_hFootDC, m_hFootBmp, m_hOldFootBmp);
    for (HDC dc : { m_hSpareDC, m_hTitleDC, m_hBodyDC, m_hFootDC })
        if (dc) ::DeleteDC(dc);
    if (m_hTitlePen) ::DeleteObject(m_hTitlePen);
    for (HBRUSH brush : { m_hBkBrush, m_hTitleBkBrush2, m_hFootBrush, m_hAlternateBrush, m_hTitleBkBrush, m_hSelBrush,
                          m_hCustomColBrush, m_hSplitBrush })
        if (brush) ::DeleteObject(brush);
    if (m_bFontsOwned) {
        if (m_hTitleFont) ::DeleteObject(m_hTitleFont);
        if (m_hContentFont) ::DeleteObject(m_hContentFont);
    }
}

// Replaces the bitmap of one band. If creation fails, bitmap stays null and the DC keeps its
// original one, so a later call can try again.
void _EListView2::Remake(HDC dc, HBITMAP& bitmap, HGDIOBJ& old, int width, int height)
{
    if (!dc) return;
    if (bitmap) {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
    // Made from the target, because a fresh memory DC would give a monochrome bitmap. The minimum
    // of 10 still yields a bitmap for a band of height 0.
    bitmap = ::CreateCompatibleBitmap(m_hTarget, std::max(width, 10), std::max(height, 10));
    if (bitmap) old = ::SelectObject(dc, bitmap);
}

void _EListView2::Resize(int width, int height)
{
    // The bitmap is part of the test so that a failed creation is retried even when the size has
    // not changed.
    if (width == m_rcView.right - m_rcView.left && height == m_rcView.bottom - m_rcView.top && m_hBodyBmp) return;
    Remake(m_hBodyDC, m_hBodyBmp, m_hOldBodyBmp, width, height);
    Remake(m_hFootDC, m_hFootBmp, m_hOldFootBmp, width, m_nFootHeight);
    Remake(m_hTitleDC, m_hTitleBmp, m_hOldTitleBmp, width, m_nTitleHeight);
    m_rcView = RECT { 0, 0, width, height };
}

void _EListView2::SetTitleHeight(int height)
{
    m_nTitleHeight = height;
    Remake(m_hTitleDC, m_hTitleBmp, m_hOldTitleBmp, m_rcView.right - m_rcView.left, height);
}

void _EListView2::SetFootHeight(int height)
{
    m_nFootHeight = height;
    Remake(m_hFootDC, m_hFootBmp, m_hOldFootBmp, m_rcView.right - m_rcView.left, height);
}

// Stores each row's height and its bottom edge measured from the top of row 0. Heights {20, 30}
// with three rows and a default of 22 give the bottoms 20, 50 and 72.
void _EListView2::SetItemsHeight(const int* heights, int count)
{
    const int n = std::max(m_nRowCount, count);
    m_arrHeights.RemoveAll();
    int bottom = 0;
    for (int i = 0; i < n; ++i) {
        ItemHeightInfo2 info;
        // Heights keep 16 bits, and the sum uses the stored value, so height and bottom always
        // agree.
        info.height = static_cast<unsigned short>(heights && i < count ? heights[i] & 0xFFFF : m_nRowHeight);
        bottom += info.height;
        info.bottom = bottom;
        // A failed add leaves a shorter list; RowHeight and RowBottom use the default height for
        // the rows after it.
        if (m_arrHeights.Add(info) < 0) return;
    }
}

int _EListView2::RowHeight(int row) const
{
    if (row >= 0 && row < m_arrHeights.GetSize()) return m_arrHeights[row].height;
    return m_nRowHeight;
}

// Gives the bottom of a row from the top of row 0, without the title or scrolling. With two
// records ending at 50 and a default of 22, row 3 ends at 50 + 2 * 22 = 94. A row outside the list
// gives the height of the whole content.
int _EListView2::RowBottom(int row) const
{
    const int records = m_arrHeights.GetSize();
    if (row >= 0 && row < m_nRowCount) {
        if (records == 0) return (row + 1) * m_nRowHeight;
        if (row < records) return m_arrHeights[row].bottom;
        // Past the records: the rows after them have the default height.
        return m_arrHeights[records - 1].bottom + (row - records + 1) * m_nRowHeight;
    }
    if (records == 0) return m_nRowCount * m_nRowHeight;
    return m_arrHeights[records - 1].bottom + std::max(m_nRowCount - records, 0) * m_nRowHeight;
}

int _EListView2::TotalWidth() const
{
    int total = 0;
    for (int i = 0; i < m_arrWidths.GetSize(); ++i) total += m_arrWidths[i];
    return total;
}

// Row and column are searched separately, so either can be -1 while the other is found. Both ends
// of a range count, and the earlier one wins on a shared edge: with a title and rows of 22, y 44
// is still row 0 and 45 is row 1.
POINT _EListView2::CellFromPoint(int x, int y) const
{
    POINT cell { -1, -1 };
    const int dy = y - m_rcView.top;
    int top = m_nTitleHeight;
    for (int i = std::max(m_nFirstRow, 0); i < m_nRowCount && top <= dy; ++i) {
        const int h = RowHeight(i);
        if (dy >= top && dy <= top + h) {
            cell.y = i;
            break;
        }
        top += h;
    }
    const int dx = x - m_rcView.left;
    // Starting at minus the offset puts scrolled columns left of the view: with widths 50 and 60
    // and an offset of 30, column 0 ends at x 20.
    int edge = -m_nXOffset;
    for (int j = 0; j < m_arrWidths.GetSize(); ++j) {
        if (dx >= edge && dx <= edge + m_arrWidths[j]) {
            cell.x = j;
            break;
        }
        edge += m_arrWidths[j];
    }
    return cell;
}

// The rectangle is relative to the view and follows both scroll positions. A column outside the
// list gives a rectangle of width 0.
RECT _EListView2::CellRect(int column, int row) const
{
    RECT rect {};
    rect.top = m_nTitleHeight;
    for (int i = m_nFirstRow; i < row; ++i) rect.top += RowHeight(i);
    rect.bottom = rect.top + RowHeight(row);
    rect.left = -m_nXOffset;
    const int columns = m_arrWidths.GetSize();
    for (int j = 0; j < column && j < columns; ++j) rect.left += m_arrWidths[j];
    rect.right = column >= 0 && column < columns ? rect.left + m_arrWidths[column] : rect.left;
    return rect;
}

// Here a right edge belongs to the next column, unlike in CellFromPoint: with widths 50 and 60 and
// no offset, x 50 gives column 1. Beyond the last column the result is -1.
int _EListView2::TitleColumnAt(int x, int y) const
{
    const int columns = m_arrWidths.GetSize();
    if (y - m_rcView.top >= m_nTitleHeight || columns == 0) return -1;
    int edge = -m_nXOffset;
    for (int j = 0; j < columns; ++j) {
        edge += m_arrWidths[j];
        if (edge > x - m_rcView.left) return j;
    }
    return -1;
}

RECT _EListView2::TitleRect(int column) const
{
    const int columns = m_arrWidths.GetSize();
    if (columns == 0) return RECT {};
    // A column out of range is moved to the nearest existing one; the early return above keeps the
    // upper bound from being -1.
    column = std::clamp(column, 0, columns - 1);
    int left = m_rcView.left - m_nXOffset;
    for (int j = 0; j < column; ++j) left += m_arrWidths[j];
    return RECT { left, m_rcView.top, left + m_arrWidths[column], m_rcView.top + m_nTitleHeight };
}

// Packs the left edge of the first column into the low word and the right edge of the last into
// the high word. With widths 50, 60 and 70 and an offset of 30, columns 0 to 1 span -30 to 80; the
// left edge is raised to 0 and the result is 0x00500000.
DWORD _EListView2::FieldSpan(int first, int last) const
{
    const int columns = m_arrWidths.GetSize();
    if (columns == 0) return 0;
    int left = 0;
    int right = 0;
    int edge = -m_nXOffset;
    for (int j = 0; j < columns; ++j) {
        if (j == first) left = edge;
        edge += m_arrWidths[j];
        if (j == last) right = edge;
    }
    left = std::max(left, 0);
    right = std::max(right, 0);
    return (static_cast<DWORD>(right & 0xFFFF) << 16) | static_cast<DWORD>(left & 0xFFFF);
}

// Expects x in content coordinates, so callers add the horizontal offset first. For an edge at 50
// the grip covers 48 to 52; where the grips of narrow columns overlap, the leftmost column wins.
int _EListView2::GripColumnAt(int x) const
{
    int edge = 0;
    for (int j = 0; j < m_arrWidths.GetSize(); ++j) {
        edge += m_arrWidths[j];
        if (edge - GripReach < x && x < edge + GripReach) return j;
    }
    return -1;
}

int _EListView2::MouseDownAt(int x, int y)
{
    const int dx = x + m_nXOffset - m_rcView.left;
    const int grip = y - m_rcView.top < m_nTitleHeight ? GripColumnAt(dx) : -1;
    // A grip starts a resize and leaves m_nSel alone, although -1 is returned as for a press
    // outside the rows, which does clear the selection.
    if (grip >= 0) {
        m_nResizeColumn = grip;
        m_bResizing = true;
        ShowSizingCursor();
        return -1;
    }
    const int row = CellFromPoint(x, y).y;
    m_nSel = row >= 0 && row < m_nRowCount ? row : -1;
    return m_nSel;
}

int _EListView2::MouseMoveAt(int x, int y, HWND window)
{
    const int dx = x + m_nXOffset - m_rcView.left;
    // The column is checked again at each move, because the widths may have changed since the
    // press. Without a valid drag only the cursor is updated and 0 is returned; during a drag the
    // result is 1.
    if (!m_bResizing || m_nResizeColumn < 0 || m_nResizeColumn >= m_arrWidths.GetSize()) {
        if (y - m_rcView.top < m_nTitleHeight && GripColumnAt(dx) >= 0) ShowSizingCursor();
        return 0;
    }
    int before = 0;
    for (int j = 0; j < m_nResizeColumn; ++j) before += m_arrWidths[j];
    // The new width is the pointer's distance from the column's left edge. If the columns before
    // it take 50, x 110 gives a width of 60, while x 60 gives 10, which is too narrow, so the last
    // width stays.
    if (dx - before > NarrowestDrag) {
        m_arrWidths[m_nResizeColumn] = dx - before;
        if (window) ::InvalidateRect(window, nullptr, FALSE);
    }
    ShowSizingCursor();
    return 1;
}

void _EListView2::Fill(HDC dc, RECT rect, HBRUSH brush)
{
    if (dc && brush) ::FillRect(dc, &rect, brush);
}

void _EListView2::Frame(HDC dc, RECT rect, HBRUSH brush)
{
    if (dc && brush) ::FrameRect(dc, &rect, brush);
}

void _EListView2::Draw()
{
    const RECT& v = m_rcView;
    const int w = v.right - v.left;
    // A view up to 19 pixels wide is not drawn at all, and the target keeps what it had.
    if (w <= 19) return;
    Fill(m_hBodyDC, RECT { 0, 0, w, v.bottom - v.top }, m_hBkBrush);
    Fill(m_hTitleDC, RECT { 0, 0, w, m_nTitleHeight }, m_hTitleBkBrush);
    Fill(m_hFootDC, RECT { 0, 0, w, m_nFootHeight }, m_hFootBrush);
    const int columns = m_arrWidths.GetSize();

    if (m_pfnTitle) {
        const HGDIOBJ oldFont = m_hTitleFont ? ::SelectObject(m_hTitleDC, m_hTitleFont) : nullptr;
        int x = v.left - m_nXOffset;
        for (int i = 0; i < columns; ++i) {
            RECT rect { x, v.top, x + m_arrWidths[i], v.top + m_nTitleHeight };
            // Remembers where the custom columns lie; the row loop below tints these ranges, so
            // the titles must be drawn before the rows.
            if (std::find(m_vecCustomCols.begin(), m_vecCustomCols.end(), i) != m_vecCustomCols.end())
                m_mapCustomTitle[i] = rect;
            if (m_hTitlePen) {
                const HGDIOBJ oldPen = ::SelectObject(m_hTitleDC, m_hTitlePen);
                ::MoveToEx(m_hTitleDC, rect.right, rect.top, nullptr);
                ::LineTo(m_hTitleDC, rect.right, rect.bottom);
                ::SelectObject(m_hTitleDC, oldPen);
            }
            // Columns scrolled off to the left are not painted, but x still has to advance past
            // them.
            if (rect.right >= 0) m_pfnTitle(m_hTitleDC, m_hSpareDC, i, rect, m_pOwner);
            x = rect.right;
        }
        // Column -1 tells the callback that this is the space to the right of the last title.
        RECT rest { x, v.top, v.right, v.top + m_nTitleHeight };
        m_pfnTitle(m_hTitleDC, m_hSpareDC, -1, rest, m_pOwner);
        if (oldFont) ::SelectObject(m_hTitleDC, oldFont);
    }
    if (m_bTitleFrame) Frame(m_hTitleDC, RECT { v.left, v.top, v.left + v.right, v.top + m_nTitleHeight }, m_hSplitBrush);

    const HGDIOBJ oldBodyFont = m_hTitleFont ? ::SelectObject(m_hBodyDC, m_hTitleFont) : nullptr;
    if (m_nRowCount == 0 && m_bShowEmptyText) {
        RECT text { v.left, 0, v.right, 20 };
        ::DrawTextW(m_hBodyDC, m_strEmptyText.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER);
        Frame(m_hBodyDC, RECT { v.left, -1, v.right, 20 }, m_hSplitBrush);
    }
    // The body bitmap has no title above it, so rows start at 0 here; the copy to the target moves
    // them down by the title height.
    int y = 0;
    for (int i = std::max(m_nFirstRow, 0); i < m_nRowCount && y < v.bottom + m_nRowHeight - m_nFootHeight; ++i) {
        const int h = RowHeight(i);
        RECT row { v.left, y, v.right, y + h };
        // A row callback replaces both the selection and the stripes. Otherwise selection comes
        // before stripes, which follow the row's index and so move with the row when scrolling.
        if (m_pfnRowBk) m_pfnRowBk(i, m_hBodyDC, &row, m_pOwner);
        else if (i == m_nSel) Fill(m_hBodyDC, row, m_hSelBrush);
        else if (m_bAlternate && (i % 2) == 1) Fill(m_hBodyDC, row, m_hAlternateBrush);
        // The tint goes over the row background but under the cells, which are painted last.
        if (!m_vecCustomCols.empty())
            for (const auto& [column, title] : m_mapCustomTitle)
                Fill(m_hBodyDC, RECT { title.left + 2, y + 1, title.right - 1, y + h - 2 }, m_hCustomColBrush);
        // Starting one pixel higher lets neighbouring frames share a line: rows 0 to 22 and 22 to
        // 44 both draw theirs at y 21.
        if (m_bRowFrame) Frame(m_hBodyDC, RECT { v.left, y - 1, v.right, y + h }, m_hSplitBrush);
        int x = v.left - m_nXOffset;
        for (int j = 0; j < columns; ++j) {
            const int cw = m_arrWidths[j];
            RECT cell { x, y, x + cw, y + h };
            // The callback runs only for cells that touch the view's width; its second argument
            // marks the first column.
            if (m_pfnCell && y + h >= 0 && x < w && x + cw >= 0) m_pfnCell(m_hBodyDC, j == 0, i, j, cell, m_pOwner);
            x += cw;
        }
        y += h;
    }
    if (oldBodyFont) ::SelectObject(m_hBodyDC, oldBodyFont);
    if (m_hTarget) {
        ::BitBlt(m_hTarget, v.left, v.top, w, m_nTitleHeight, m_hTitleDC, 0, 0, SRCCOPY);
        ::BitBlt(m_hTarget, v.left, v.top + m_nTitleHeight, w, v.bottom - m_nFootHeight - v.top - m_nTitleHeight,
                 m_hBodyDC, 0, 0, SRCCOPY);
    }

    // The foot is left out when title and foot together would fill the view and leave no room for
    // rows.
    if (m_nFootHeight > 0 && m_pfnFoot && m_nFootHeight + m_nTitleHeight < v.bottom - v.top) {
        const HGDIOBJ oldFont = m_hTitleFont ? ::SelectObject(m_hFootDC, m_hTitleFont) : nullptr;
        int x = v.left - m_nXOffset;
        for (int j = 0; j < columns; ++j) {
            RECT rect { x, 0, x + m_arrWidths[j], m_nFootHeight };
            if (rect.right >= 0) m_pfnFoot(m_hFootDC, m_hSpareDC, j, rect, m_pOwner);
            x = rect.right;
        }
        if (oldFont) ::SelectObject(m_hFootDC, oldFont);
        if (m_hTarget) ::BitBlt(m_hTarget, v.left, v.bottom - m_nFootHeight, w, m_nFootHeight, m_hFootDC, 0, 0, SRCCOPY);
    }
}

void _EListView2::SetFonts(const wchar_t* titleFace, int titleHeight, int titleWeight, const wchar_t* contentFace,
                           int contentHeight, int contentWeight)
{
    // The first call only lets go of the borrowed handles. From then on the fonts belong to this
    // object, so later calls and the destructor delete them.
    if (!m_bFontsOwned) {
        // The theme's fonts belong to the theme store.
        m_hTitleFont = nullptr;
        m_hContentFont = nullptr;
        m_bFontsOwned = true;
    }
    if (m_hTitleFont) ::DeleteObject(m_hTitleFont);
    if (m_hContentFont) ::DeleteObject(m_hContentFont);
    m_hTitleFont = ::CreateFontW(titleHeight, 0, 0, 0, titleWeight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, titleFace ? titleFace : L"");
    m_hContentFont = ::CreateFontW(contentHeight, 0, 0, 0, contentWeight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, contentFace ? contentFace : L"");
}

// Deletes the old brush first, since overwriting the handle would leak it.
void _EListView2::Replace(HBRUSH& brush, COLORREF colour)
{
    if (brush) ::DeleteObject(brush);
    brush = ::CreateSolidBrush(colour);
}

// Changing a colour field has no effect on the fills until this runs. The stripe and custom column
// colours are read from the theme here, not from fields.
void _EListView2::RemakeBrushes()
{
    Replace(m_hBkBrush, m_clrBk);
    Replace(m_hTitleBkBrush2, m_clrTitleBk);
    Replace(m_hFootBrush, m_clrBk);
    Replace(m_hAlternateBrush, CVKTCtrlConfig2::m_sclrListEvenRowBack);
    Replace(m_hTitleBkBrush, m_clrTitleBk);
    Replace(m_hSelBrush, m_clrSel);
    Replace(m_hCustomColBrush, CVKTCtrlConfig2::m_sclrListCustomColBack);
    Replace(m_hSplitBrush, m_clrRowSplit);
    if (m_hTitlePen) ::DeleteObject(m_hTitlePen);
    m_hTitlePen = ::CreatePen(PS_INSIDEFRAME, 1, m_clrTitleBk);
}

// Scheme 0 reloads the colours from the theme, while 6 changes only the row lines, cell frames and
// row text and keeps the rest from before. Any other number just rebuilds the brushes and the pen
// from the present colours.
void _EListView2::SetColorScheme(int scheme)
{
    if (scheme == 0) {
        m_clrBk = CVKTCtrlConfig2::m_sclrListOddRowBack;
        m_clrTitleBk = CVKTCtrlConfig2::m_scrlListHeadBack;
        m_clrTitleText = CVKTCtrlConfig2::m_sclrListHeadText;
        m_clrSel = CVKTCtrlConfig2::m_sclrListRowSelBack;
        m_clrRowSplit = CVKTCtrlConfig2::m_sclrListRowSplit;
        m_clrCellFrame = CVKTCtrlConfig2::m_sclrListRowSplit;
        m_clrTitleSplit = CVKTCtrlConfig2::m_sclrListHeadSplit;
        m_clrRowText = CVKTCtrlConfig2::m_sclrListRowText;
    } else if (scheme == 6) {
        m_clrRowSplit = CVKTCtrlConfig2::m_sclrListRowSplit_s;
        m_clrCellFrame = CVKTCtrlConfig2::m_sclrListRowSplit_s;
        m_clrRowText = CVKTCtrlConfig2::m_sclrListRowText_s;
    }
    RemakeBrushes();
}
