#include "options/strategy/widgets/ListViewPainter.h"

#include <algorithm>

#include "platform/wincaret.h"
#include "sdk/util/DpiScale.h"

namespace zrfunc::stgy {
namespace {

HFONT SongFont(int height, int weight)
{
    return ::CreateFontW(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void ShowSizingCursor() { ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_SIZEWE)); }

}  // namespace

CListViewPainter::CListViewPainter(HDC viewDc, void* view)
    : defaultRowHeight(ScaleY(22)), headerHeight(ScaleY(22)), normalFont(SongFont(12, 400)), boldFont(SongFont(12, 700)),
      m_viewDc(viewDc), m_view(view)
{
    m_bodyDc = ::CreateCompatibleDC(viewDc);
    m_headerDc = ::CreateCompatibleDC(viewDc);
    m_spareDc = ::CreateCompatibleDC(viewDc);
    ::SetBkMode(m_bodyDc, TRANSPARENT);
    ::SetBkMode(m_headerDc, TRANSPARENT);
}

CListViewPainter::~CListViewPainter()
{
    ReleaseBitmaps();
    for (const HDC dc : { m_bodyDc, m_headerDc, m_spareDc })
        if (dc) ::DeleteDC(dc);
    for (const HFONT font : { normalFont, boldFont })
        if (font) ::DeleteObject(font);
}

void CListViewPainter::CreateFonts()
{
    for (const HFONT font : { normalFont, boldFont })
        if (font) ::DeleteObject(font);
    normalFont = SongFont(16, 400);
    boldFont = SongFont(16, 400);
}

void CListViewPainter::SetClientSize(int width, int height)
{
    body = { 0, 0, std::max(width, 0), std::max(height, 0) };
    MakeBitmaps();
}

void CListViewPainter::MakeBitmaps()
{
    const SIZE size { body.right, std::max<LONG>(body.bottom - headerHeight, 0) };
    if (size.cx == m_bitmapSize.cx && size.cy == m_bitmapSize.cy && m_bodyBitmap) return;
    ReleaseBitmaps();
    m_bitmapSize = size;
    m_bodyBitmap = ::CreateCompatibleBitmap(m_viewDc, std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
    m_headerBitmap = ::CreateCompatibleBitmap(m_viewDc, std::max<LONG>(size.cx, 1), std::max(headerHeight, 1));
    m_bodyOld = ::SelectObject(m_bodyDc, m_bodyBitmap);
    m_headerOld = ::SelectObject(m_headerDc, m_headerBitmap);
}

void CListViewPainter::ReleaseBitmaps()
{
    if (m_bodyBitmap) {
        ::SelectObject(m_bodyDc, m_bodyOld);
        ::DeleteObject(m_bodyBitmap);
    }
    if (m_headerBitmap) {
        ::SelectObject(m_headerDc, m_headerOld);
        ::DeleteObject(m_headerBitmap);
    }
    m_bodyBitmap = {};
    m_headerBitmap = {};
}

void CListViewPainter::SetItemHeights(const int* heights, int count)
{
    count = heights ? std::max(count, 0) : 0;
    const int n = std::max(rowCount, count);
    rowHeights.SetSize(n);
    std::int32_t bottom = 0;
    for (int i = 0; i < rowHeights.GetSize(); ++i) {
        const int height = i < count ? heights[i] : defaultRowHeight;
        rowHeights[i].height = static_cast<std::uint16_t>(std::clamp(height, 0, 0xFFFF));
        bottom += rowHeights[i].height;
        rowHeights[i].bottom = bottom;
    }
}

int CListViewPainter::GetRowHeight(int row) const
{
    return row >= 0 && row < rowHeights.GetSize() ? rowHeights[row].height : defaultRowHeight;
}

int CListViewPainter::GetRowTop(int row) const
{
    const int entries = rowHeights.GetSize();
    if (row < 0) return 0;
    if (row < entries) return rowHeights[row].bottom - rowHeights[row].height;
    const int last = entries > 0 ? rowHeights[entries - 1].bottom : 0;
    return last + (row - entries) * defaultRowHeight;
}

int CListViewPainter::GetContentHeight() const
{
    const int entries = rowHeights.GetSize();
    return entries > 0 ? rowHeights[entries - 1].bottom : rowCount * defaultRowHeight;
}

int CListViewPainter::GetTotalColumnWidth() const { return GetColumnLeft(columnWidths.GetSize()); }

int CListViewPainter::GetColumnLeft(int column) const
{
    int left = 0;
    for (int c = 0; c < column && c < columnWidths.GetSize(); ++c) left += columnWidths[c];
    return left;
}

std::uint32_t CListViewPainter::GetColumnSpan(int first, int last) const
{
    const int left = std::max(GetColumnLeft(first) - horizontalOffset, 0);
    const int right = std::max(GetColumnLeft(last + 1) - horizontalOffset, 0);
    return (static_cast<std::uint32_t>(right) << 16) | static_cast<std::uint32_t>(left & 0xFFFF);
}

RECT CListViewPainter::GetCellRect(int column, int row) const
{
    if (column < 0 || column >= columnWidths.GetSize()) return {};
    RECT cell;
    cell.left = GetColumnLeft(column) - horizontalOffset;
    cell.right = cell.left + columnWidths[column];
    cell.top = headerHeight + GetRowTop(row) - verticalOffset;
    cell.bottom = cell.top + GetRowHeight(row);
    return cell;
}

bool CListViewPainter::InHeaderBand(int x, int y) const { return y >= 0 && y < headerHeight && x >= 0 && x < body.right; }

int CListViewPainter::BorderAt(int x) const
{
    for (int c = 0; c < columnWidths.GetSize(); ++c)
        if (std::abs(x - (GetColumnLeft(c + 1) - horizontalOffset)) <= BorderGrip) return c;
    return -1;
}

int CListViewPainter::ColumnAt(int x) const
{
    const int at = x + horizontalOffset;
    for (int c = 0, left = 0; c < columnWidths.GetSize(); left += columnWidths[c++])
        if (at >= left && at < left + columnWidths[c]) return c;
    return -1;
}

int CListViewPainter::RowAt(int y) const
{
    if (y < headerHeight || y >= body.bottom) return -1;
    const int at = y - headerHeight + verticalOffset;
    const int entries = std::min(rowHeights.GetSize(), rowCount);
    const ItemHeightInfo* first = rowHeights.GetData();
    const ItemHeightInfo* found =
        std::upper_bound(first, first + entries, at, [](int value, const ItemHeightInfo& info) { return value < info.bottom; });
    if (found != first + entries) return static_cast<int>(found - first);
    const int last = entries > 0 ? first[entries - 1].bottom : 0;
    if (at < last || defaultRowHeight <= 0) return -1;
    const int row = entries + (at - last) / defaultRowHeight;
    return row < rowCount ? row : -1;
}

int CListViewPainter::HitTestHeader(int x, int y) const { return InHeaderBand(x, y) ? ColumnAt(x) : -1; }

CellPosition CListViewPainter::HitTestCell(int x, int y) const
{
    if (x < 0 || x >= body.right) return {};
    const int column = ColumnAt(x);
    const int row = RowAt(y);
    if (column < 0 || row < 0) return {};
    return { column, row };
}

int CListViewPainter::HitTestRow(int x, int y)
{
    if (y < headerHeight) {
        const int border = InHeaderBand(x, y) ? BorderAt(x) : -1;
        if (border >= 0) {
            resizing = true;
            resizeColumn = border;
            ShowSizingCursor();
        }
        return -1;
    }
    const int row = RowAt(y);
    if (row >= 0) selectedRow = row;
    return row;
}

void CListViewPainter::TrackColumnResize(int x, int y, HWND window)
{
    if (!resizing || fixedColumns || resizeColumn < 0 || resizeColumn >= columnWidths.GetSize()) {
        if (InHeaderBand(x, y) && BorderAt(x) >= 0) ShowSizingCursor();
        return;
    }
    const int width = x - (GetColumnLeft(resizeColumn) - horizontalOffset);
    if (width <= NarrowestColumn) return;
    columnWidths[resizeColumn] = width;
    ::InvalidateRect(window, nullptr, FALSE);
}

void CListViewPainter::Paint()
{
    const int width = body.right;
    if (width < ScaleX(20)) return;
    const int bodyHeight = std::max<int>(body.bottom - headerHeight, 0);
    Fill(m_headerDc, { 0, 0, width, headerHeight }, background);
    Fill(m_bodyDc, { 0, 0, width, bodyHeight }, background);

    const auto headerFont = ::SelectObject(m_headerDc, normalFont);
    for (int c = 0, x = -horizontalOffset; c < columnWidths.GetSize() && x < width; x += columnWidths[c++]) {
        RECT cell { x, 0, x + columnWidths[c], headerHeight };
        if (cell.right <= 0) continue;
        if (headerDrawer) headerDrawer(m_view, m_headerDc, c, &cell);
    }
    ::SelectObject(m_headerDc, headerFont);

    const auto bodyFont = ::SelectObject(m_bodyDc, normalFont);
    for (int row = 0, y = -verticalOffset; row < rowCount && y < bodyHeight; y += GetRowHeight(row++)) {
        const int height = GetRowHeight(row);
        if (y + height <= 0) continue;
        RECT line { 0, y, width, y + height };
        if (row == selectedRow) Fill(m_bodyDc, line, selectedRowColour);
        else if (rowBackDrawer) rowBackDrawer(m_view, row, m_bodyDc, &line);
        for (int c = 0, x = -horizontalOffset; c < columnWidths.GetSize() && x < width; x += columnWidths[c++]) {
            RECT cell { x, y, x + columnWidths[c], y + height };
            if (cell.right <= 0) continue;
            if (bodyDrawer) bodyDrawer(m_view, m_bodyDc, row, c, &cell);
        }
    }
    ::SelectObject(m_bodyDc, bodyFont);

    ::BitBlt(m_viewDc, 0, 0, width, headerHeight, m_headerDc, 0, 0, SRCCOPY);
    ::BitBlt(m_viewDc, 0, headerHeight, width, bodyHeight, m_bodyDc, 0, 0, SRCCOPY);
}

}  // namespace zrfunc::stgy
