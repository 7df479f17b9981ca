#include "lists/OwnerDrawListGeometry.h"

#include <algorithm>

#include "platform/wingdi.h"

// ---- Rows ----

void OwnerDrawListGeometry::SetRowHeights(const int* rowHeights, int n)
{
    if (n < 0 || (n > 0 && !rowHeights)) n = 0;
    const int size = std::max(rowCount, n);
    heights.RemoveAll();
    if (!heights.SetSize(size)) return;
    int bottom = 0;
    for (int i = 0; i < size; ++i) {
        const int h = i < n ? (rowHeights[i] & 0xFFFF) : rowHeight;
        bottom += h;
        heights[i] = { h, bottom };
    }
}

int OwnerDrawListGeometry::RowHeight(int row) const
{
    return row >= 0 && row < heights.GetSize() ? heights[row].height : rowHeight;
}

int OwnerDrawListGeometry::ContentHeight() const
{
    const int size = heights.GetSize();
    return size > 0 ? heights[size - 1].bottom : rowHeight * rowCount;
}

int OwnerDrawListGeometry::FirstRowHeight() const { return heights.GetSize() > 0 ? heights[0].height : rowHeight; }

int OwnerDrawListGeometry::ColumnLeft(int column) const
{
    int left = 0;
    for (int i = 0; i < column && i < widths.GetSize(); ++i) left += widths[i];
    return left;
}

int OwnerDrawListGeometry::TotalColumnWidth() const { return ColumnLeft(widths.GetSize()); }

bool OwnerDrawListGeometry::NeedsHorizontalBar() const { return client.right - client.left < TotalColumnWidth(); }

// ---- Cells ----

RECT OwnerDrawListGeometry::CellRect(int column, int row) const
{
    if (column < 0 || column >= widths.GetSize()) return {};
    int h = rowHeight;
    int bottom = (row + 1) * rowHeight;
    if (row >= 0 && row < heights.GetSize()) {
        h = heights[row].height;
        bottom = heights[row].bottom;
    }
    RECT rect;
    rect.top = titleHeight + bottom - h - vOffset;
    rect.bottom = rect.top + h;
    rect.left = client.left - hOffset + ColumnLeft(column);
    rect.right = rect.left + widths[column];
    return rect;
}

// Binary search over the cumulative bottoms: the first row whose bottom reaches yy.
bool OwnerDrawListGeometry::RowFromContentY(int yy, int& row, int& rowTop) const
{
    if (yy <= 0 || yy > ContentHeight()) return false;
    const int size = heights.GetSize();
    if (size > 0) {
        const VKItemHeightInfo* first = &heights[0];
        const VKItemHeightInfo* found = std::lower_bound(
            first, first + size, yy, [](const VKItemHeightInfo& info, int value) { return info.bottom < value; });
        row = static_cast<int>(found - first);
        rowTop = found->bottom - found->height;
        return true;
    }
    if (rowHeight <= 0) return false;
    row = (yy - 1) / rowHeight;
    rowTop = row * rowHeight;
    return true;
}

int OwnerDrawListGeometry::ColumnAt(int x, int yy, int rowTop)
{
    const int xx = x - client.left;
    int right = -hOffset;
    for (int c = 0; c < widths.GetSize(); ++c) {
        right += widths[c];
        if (right > xx) {
            hitOffset = { xx - ColumnLeft(c) + hOffset, yy - rowTop };
            return c;
        }
    }
    return -1;
}

OwnerDrawListGeometry::Hit OwnerDrawListGeometry::CellFromPoint(int x, int y)
{
    const int yy = y - client.top - titleHeight + vOffset;
    int row = 0;
    int rowTop = 0;
    if (!RowFromContentY(yy, row, rowTop)) return {};
    const int column = ColumnAt(x, yy, rowTop);
    if (column < 0) return {};
    return { column, row };
}

int OwnerDrawListGeometry::RowAt(int y) const
{
    const int yy = y + vOffset - client.top - titleHeight;
    if (yy == 0 || FirstRowHeight() == 0) return -1;
    int row = 0;
    const int size = heights.GetSize();
    if (size == 0) {
        row = yy / rowHeight;
    } else {
        const VKItemHeightInfo* first = &heights[0];
        row = static_cast<int>(
            std::upper_bound(first, first + size, yy, [](int value, const VKItemHeightInfo& info) { return value < info.bottom; }) -
            first);
    }
    return row >= 0 && row < rowCount ? row : -1;
}

// ---- The title ----

int OwnerDrawListGeometry::HeadColumnFromPoint(int x, int y) const
{
    if (y - client.top >= titleHeight) return -1;
    const int xx = x - client.left;
    int right = -hOffset;
    for (int c = 0; c < widths.GetSize(); ++c) {
        right += widths[c];
        if (right > xx) return c;
    }
    return -1;
}

RECT OwnerDrawListGeometry::HeadRect(int column) const
{
    const int count = widths.GetSize();
    if (count == 0) return {};
    column = std::clamp(column, 0, count - 1);
    const int left = client.left - hOffset + ColumnLeft(column);
    return { left, client.top, left + widths[column], client.top + titleHeight };
}

DWORD OwnerDrawListGeometry::ColumnSpan(int a, int b) const
{
    const int left = std::max(0, ColumnLeft(a) - hOffset);
    const int right = std::max(0, ColumnLeft(b) + (b >= 0 && b < widths.GetSize() ? widths[b] : 0) - hOffset);
    return static_cast<DWORD>((left & 0xFFFF) | ((right & 0xFFFF) << 16));
}

// ---- Surfaces ----

OwnerDrawSurface::OwnerDrawSurface(HDC windowDC) : dc(CreateCompatibleDC(windowDC)), m_windowDC(windowDC)
{
    SetBkMode(dc, TRANSPARENT);
}

OwnerDrawSurface::~OwnerDrawSurface()
{
    if (m_original) SelectObject(dc, m_original);
    if (m_bitmap) DeleteObject(m_bitmap);
    if (dc) DeleteDC(dc);
}

void OwnerDrawSurface::Resize(int width, int height)
{
    if (m_original) SelectObject(dc, m_original);
    if (m_bitmap) DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as the platform keeps its sections
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap) return;
    auto replaced = static_cast<HBITMAP>(SelectObject(dc, m_bitmap));
    if (!m_original) m_original = replaced;
}

void FillWith(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameWith(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

SolidBrushes::~SolidBrushes() { DeleteAll(); }

void SolidBrushes::Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    if (HBRUSH brush = Of(colour)) FillRect(dc, &rect, brush);
}

void SolidBrushes::Frame(HDC dc, const RECT& rect, COLORREF colour)
{
    if (HBRUSH brush = Of(colour)) FrameRect(dc, &rect, brush);
}

HBRUSH SolidBrushes::Of(COLORREF colour)
{
    for (const auto& [kept, brush] : m_brushes)
        if (kept == colour) return brush;
    if (m_brushes.size() >= MaxKept) DeleteAll();
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush) m_brushes.emplace_back(colour, brush);
    return brush;
}

void SolidBrushes::DeleteAll()
{
    for (const auto& kept : m_brushes) DeleteObject(kept.second);
    m_brushes.clear();
}
