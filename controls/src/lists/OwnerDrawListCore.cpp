#include "lists/OwnerDrawListCore.h"

#include <algorithm>

#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig.h"
#include "platform/wincaret.h"
#include "platform/windows.h"

namespace {

COLORREF OrWhite(COLORREF colour, COLORREF fallback) { return colour == 0 ? fallback : colour; }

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

void PrepareSurfaceDC(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    SetROP2(dc, R2_XORPEN);
}

}  // namespace

OwnerDrawListCore::OwnerDrawListCore(HDC dc, void* ownerWindow)
    : owner(ownerWindow),
      rowHeight(static_cast<int>(22 * DpiFactorY())),
      titleHeight(static_cast<int>(22 * DpiFactorY())),
      windowDC(dc),
      titleFont(CVKTCtrlConfig::m_shfTradeReportHeadText),
      contentFont(CVKTCtrlConfig::m_shfTradeReportContentText)
{
    titleDC = CreateCompatibleDC(dc);
    bodyDC = CreateCompatibleDC(dc);
    imageDC = CreateCompatibleDC(dc);
    footDC = CreateCompatibleDC(dc);
    PrepareSurfaceDC(titleDC);
    PrepareSurfaceDC(bodyDC);
    PrepareSurfaceDC(footDC);
    rowBack = OrWhite(CVKTCtrlConfig::m_sclrListOddRowBack, 0xFFFFFF);
    altRowBack = OrWhite(CVKTCtrlConfig::m_sclrListEvenRowBack, 0xFFFFFF);
    headBack = OrWhite(CVKTCtrlConfig::m_scrlListHeadBack, 0xEBEBEB);
    headText = CVKTCtrlConfig::m_sclrListHeadText;
    selBack = OrWhite(CVKTCtrlConfig::m_scrlListRowSelBack, 0xF2EDD8);
    rowSplit = OrWhite(CVKTCtrlConfig::m_sclrListRowSplit, 0xECE5E2);
    headSplit = OrWhite(CVKTCtrlConfig::m_sclrListHeadSplit, 0xECE5E2);
    cellFrameColor = OrWhite(CVKTCtrlConfig::m_sclrListRowSplit, 0xE0E0E0);
    rowText = 0;
}

OwnerDrawListCore::~OwnerDrawListCore()
{
    DeleteOwnedFonts();
    const struct {
        HDC dc;
        HBITMAP bitmap;
        HBITMAP original;
    } surfaces[] = { { titleDC, m_titleBitmap, m_titleOriginal },
                     { bodyDC, m_bodyBitmap, m_bodyOriginal },
                     { footDC, m_footBitmap, m_footOriginal } };
    for (const auto& surface : surfaces) {
        if (surface.original) SelectObject(surface.dc, surface.original);
        if (surface.bitmap) DeleteObject(surface.bitmap);
    }
    for (HDC dc : { titleDC, bodyDC, imageDC, footDC })
        if (dc) DeleteDC(dc);
}

// A DIB section of the size in `dc`; the bitmap it replaced is kept once, to be put back.
void OwnerDrawListCore::MakeSurface(HDC dc, HBITMAP& bitmap, HBITMAP& original, int width, int height)
{
    if (original) SelectObject(dc, original);
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as the platform keeps its sections
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // the platform's DIB sections are 32-bit; 24 would draw the same
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return;
    auto replaced = static_cast<HBITMAP>(SelectObject(dc, bitmap));
    if (!original) original = replaced;
}

void OwnerDrawListCore::Resize(int width, int height)
{
    if (width != client.right - client.left || height != client.bottom - client.top) {
        MakeSurface(titleDC, m_titleBitmap, m_titleOriginal, width, titleHeight);
        MakeSurface(bodyDC, m_bodyBitmap, m_bodyOriginal, width, height);
        MakeSurface(footDC, m_footBitmap, m_footOriginal, width, footHeight);
    }
    client = { 0, 0, width, height };
}

void OwnerDrawListCore::SetTitleHeight(int h)
{
    titleHeight = h;
    MakeSurface(titleDC, m_titleBitmap, m_titleOriginal, client.right - client.left, h);
}

void OwnerDrawListCore::SetFootHeight(int h)
{
    footHeight = h;
    MakeSurface(footDC, m_footBitmap, m_footOriginal, client.right - client.left, h);
}

void OwnerDrawListCore::SetFonts(const wchar_t* titleFace, int titleHeightPx, int titleWeight,
                                 const wchar_t* contentFace, int contentHeight, int contentWeight)
{
    if (m_ownsFonts) return;
    titleFont = CreateFontW(titleHeightPx, 0, 0, 0, titleWeight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, titleFace);
    contentFont = CreateFontW(contentHeight, 0, 0, 0, contentWeight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, contentFace);
    m_ownsFonts = true;
}

void OwnerDrawListCore::UseSharedFont(HFONT font)
{
    DeleteOwnedFonts();
    titleFont = font;
    contentFont = font;
}

void OwnerDrawListCore::DeleteOwnedFonts()
{
    if (!m_ownsFonts) return;
    if (titleFont) DeleteObject(titleFont);
    if (contentFont) DeleteObject(contentFont);
    titleFont = contentFont = nullptr;
    m_ownsFonts = false;
}

void OwnerDrawListCore::SetRowHeights(const int* rowHeights, int n)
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

int OwnerDrawListCore::RowHeight(int row) const
{
    return row >= 0 && row < heights.GetSize() ? heights[row].height : rowHeight;
}

int OwnerDrawListCore::ContentHeight() const
{
    const int size = heights.GetSize();
    return size > 0 ? heights[size - 1].bottom : rowHeight * rowCount;
}

int OwnerDrawListCore::FirstRowHeight() const { return heights.GetSize() > 0 ? heights[0].height : rowHeight; }

int OwnerDrawListCore::ColumnLeft(int column) const
{
    int left = 0;
    for (int i = 0; i < column && i < widths.GetSize(); ++i) left += widths[i];
    return left;
}

RECT OwnerDrawListCore::CellRect(int column, int row) const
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

OwnerDrawListCore::Hit OwnerDrawListCore::CellFromPoint(int x, int y)
{
    const int yy = y - client.top - titleHeight + vOffset;
    if (yy <= 0 || yy > ContentHeight()) return {};
    int row = 0;
    int rowTop = 0;
    const int size = heights.GetSize();
    if (size > 0) {
        // The first row whose cumulative bottom reaches the point.
        const VKItemHeightInfo* first = &heights[0];
        const VKItemHeightInfo* found = std::lower_bound(
            first, first + size, yy, [](const VKItemHeightInfo& info, int value) { return info.bottom < value; });
        row = static_cast<int>(found - first);
        rowTop = found->bottom - found->height;
    } else if (rowHeight > 0) {
        row = (yy - 1) / rowHeight;
        rowTop = row * rowHeight;
    }
    const int xx = x - client.left;
    int right = -hOffset;
    for (int c = 0; c < widths.GetSize(); ++c) {
        right += widths[c];
        if (right > xx) {
            hitOffset = { xx - ColumnLeft(c) + hOffset, yy - rowTop };
            return { c, row };
        }
    }
    return {};
}

int OwnerDrawListCore::HeadColumnFromPoint(int x, int y) const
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

int OwnerDrawListCore::SelectRowAt(int x, int y)
{
    if (y - client.top < titleHeight) {
        const int xx = x + hOffset - client.left;
        int border = 0;
        for (int c = 0; c < widths.GetSize(); ++c) {
            border += widths[c];
            if (std::abs(xx - border) < 3) {
                resizing = true;
                resizeColumn = c;
                SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
                break;
            }
        }
        return -1;
    }
    const int yy = y + vOffset - client.top - titleHeight;
    if (yy == 0 || FirstRowHeight() == 0) return -1;
    int row = 0;
    const int size = heights.GetSize();
    if (size == 0) {
        row = yy / rowHeight;
    } else {
        const VKItemHeightInfo* first = &heights[0];
        row = static_cast<int>(std::upper_bound(first, first + size, yy,
                                                [](int value, const VKItemHeightInfo& info) {
                                                    return value < info.bottom;
                                                }) -
                               first);
    }
    if (row < 0 || row >= rowCount) return -1;
    selectedRow = row;
    return row;
}

bool OwnerDrawListCore::TrackColumnResize(int x, int y, HWND window)
{
    const int xx = x + hOffset - client.left;
    if (resizing && resizeColumn >= 0 && resizeColumn < widths.GetSize()) {
        const int width = xx - ColumnLeft(resizeColumn);
        if (width > static_cast<int>(10 * DpiFactorX())) {
            widths[resizeColumn] = width;
            InvalidateRect(window, nullptr, TRUE);
        }
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return true;
    }
    if (y - client.top < titleHeight) {
        int border = 0;
        for (int c = 0; c < widths.GetSize(); ++c) {
            border += widths[c];
            if (xx > border - 3 && xx < border + 3) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
                break;
            }
        }
    }
    return false;
}

void OwnerDrawListCore::EndColumnResize()
{
    resizing = false;
    resizeColumn = -1;
}

RECT OwnerDrawListCore::HeadRect(int column) const
{
    const int count = widths.GetSize();
    if (count == 0) return {};
    if (column < 0) column = 0;
    if (column >= count) column = count - 1;
    const int left = client.left - hOffset + ColumnLeft(column);
    return { left, client.top, left + widths[column], client.top + titleHeight };
}

DWORD OwnerDrawListCore::ColumnSpan(int a, int b) const
{
    const int left = std::max(0, ColumnLeft(a) - hOffset);
    const int right = std::max(0, ColumnLeft(b) + (b >= 0 && b < widths.GetSize() ? widths[b] : 0) - hOffset);
    return static_cast<DWORD>((left & 0xFFFF) | ((right & 0xFFFF) << 16));
}

int OwnerDrawListCore::TotalColumnWidth() const { return ColumnLeft(widths.GetSize()); }

bool OwnerDrawListCore::NeedsHorizontalBar() const { return client.right - client.left < TotalColumnWidth(); }

void OwnerDrawListCore::ApplyColorScheme(int scheme)
{
    using C = CVKTCtrlConfig;
    switch (scheme) {
    case 0:
        rowBack = C::m_sclrListOddRowBack, altRowBack = C::m_sclrListEvenRowBack, headBack = C::m_scrlListHeadBack;
        headText = C::m_sclrListHeadText, selBack = C::m_scrlListRowSelBack, rowSplit = C::m_sclrListRowSplit;
        headSplit = C::m_sclrListHeadSplit, cellFrameColor = C::m_sclrListRowSplit, rowText = C::m_sclrListRowText;
        break;
    case 6:
        rowBack = C::m_sclrListOddRowBack_s, altRowBack = C::m_sclrListEvenRowBack_s;
        headBack = C::m_scrlListHeadBack_s, headText = C::m_sclrListHeadText_s, selBack = C::m_scrlListRowSelBack_s;
        rowSplit = C::m_sclrListRowSplit_s, headSplit = C::m_sclrListHeadSplit_s;
        cellFrameColor = C::m_sclrListRowSplit_s, rowText = C::m_sclrListRowText_s;
        UseSharedFont(C::m_shfDefaultCW);
        break;
    case 100:
        rowBack = 0xFFFFFF, altRowBack = 0xF8F8F8, headBack = 0xF0F0F0, headText = 0x070707, selBack = 0xC8C8C8;
        rowSplit = headSplit = cellFrameColor = 0xDCDCDC, rowText = 0x070707;
        break;
    default:
        break;
    }
}

void OwnerDrawListCore::Paint()
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width < static_cast<int>(20 * DpiFactorX())) return;
    FillWith(bodyDC, { 0, 0, width, height }, rowBack);
    FillWith(titleDC, { 0, 0, width, titleHeight }, headBack);
    FillWith(footDC, { 0, 0, width, footHeight }, rowBack);
    PaintTitle();
    FrameWith(titleDC, { client.left, client.top, client.left + client.right, client.top + titleHeight }, rowSplit);
    PaintRows(width);
    BitBlt(windowDC, client.left, client.top, client.right - client.left, titleHeight, titleDC, 0, 0, SRCCOPY);
    BitBlt(windowDC, client.left, client.top + titleHeight, client.right - client.left,
           client.bottom - client.top - titleHeight - footHeight, bodyDC, 0, 0, SRCCOPY);
    PaintFoot();
}

void OwnerDrawListCore::PaintTitle()
{
    if (!headHook) return;
    HGDIOBJ oldFont = SelectObject(titleDC, titleFont);
    HPEN pen = CreatePen(PS_INSIDEFRAME, 1, headSplit ^ headBack);
    HGDIOBJ oldPen = SelectObject(titleDC, pen);
    int x = client.left - hOffset;
    for (int c = 0; c < widths.GetSize(); ++c) {
        RECT rect { x, client.top, x + widths[c], client.top + titleHeight };
        if (std::find(customColumns.begin(), customColumns.end(), c) != customColumns.end())
            customTitleRects[c] = rect;
        MoveToEx(titleDC, x + widths[c], rect.top, nullptr);
        LineTo(titleDC, x + widths[c], rect.bottom);
        if (rect.right >= 0) headHook(titleDC, imageDC, static_cast<UINT>(c), rect, owner);
        x += widths[c];
    }
    SelectObject(titleDC, oldPen);
    DeleteObject(pen);
    SelectObject(titleDC, oldFont);
}

void OwnerDrawListCore::PaintRows(int width)
{
    HGDIOBJ oldFont = SelectObject(bodyDC, titleFont);
    int y = -vOffset;
    if (rowCount == 0 && showEmptyText) {
        RECT rect { client.left, y, client.right, y + static_cast<int>(20 * DpiFactorY()) };
        DrawTextW(bodyDC, emptyText.c_str(), static_cast<int>(emptyText.size()), &rect, DT_SINGLELINE | DT_VCENTER);
        rect.top -= 1;
        FrameWith(bodyDC, rect, rowSplit);
    }
    for (int r = 0; r < rowCount; ++r) {
        if (y >= client.bottom - footHeight + rowHeight) break;
        const int h = RowHeight(r);
        RECT rowRect { client.left, y, client.right, y + h };
        if (y + h >= 0) {
            if (r == selectedRow) {
                FillWith(bodyDC, rowRect, selBack);
            } else {
                if (alternateRows && (r & 1)) FillWith(bodyDC, rowRect, altRowBack);
                if (rowHook) {
                    RECT hookRect { hOffset, y, hOffset + client.right - client.left, y + h };
                    rowHook(static_cast<UINT>(r), bodyDC, &hookRect, owner);
                }
            }
            for (const auto& [column, title] : customTitleRects) {
                (void)column;
                FillWith(bodyDC, { title.left + 2, y + 1, title.right - 1, y + h - 2 },
                         CVKTCtrlConfig::m_sclrListCustomColBack);
            }
            if (!cellFrameMode) FrameWith(bodyDC, { client.left, y - 1, client.right, y + h }, rowSplit);
            int x = client.left - hOffset;
            for (int c = 0; c < widths.GetSize(); ++c) {
                const int w = widths[c];
                RECT cell { x, y, x + w, y + h };
                if (x < width && x + w >= 0) {
                    if (cellFrameMode) FrameWith(bodyDC, { x, y - 1, x + w + 1, y + h }, cellFrameColor);
                    if (cellHook) cellHook(bodyDC, c == 0, static_cast<UINT>(r), static_cast<UINT>(c), cell, owner);
                }
                x += w;
            }
        }
        y += h;
    }
    SelectObject(bodyDC, oldFont);
}

void OwnerDrawListCore::PaintFoot()
{
    if (footHeight <= 0 || !footHook || footHeight + titleHeight >= client.bottom - client.top) return;
    HGDIOBJ oldFont = SelectObject(footDC, titleFont);
    int x = client.left - hOffset;
    for (int c = 0; c < widths.GetSize(); ++c) {
        RECT rect { x, 0, x + widths[c], footHeight };
        if (rect.right >= 0) footHook(footDC, imageDC, static_cast<UINT>(c), rect, owner);
        x += widths[c];
    }
    SelectObject(footDC, oldFont);
    BitBlt(windowDC, client.left, client.bottom - footHeight, client.right - client.left, footHeight, footDC, 0, 0,
           SRCCOPY);
}
