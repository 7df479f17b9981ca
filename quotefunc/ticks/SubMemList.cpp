/*
 * Composes one strip off screen and copies it to the window, so half-drawn states never show. The
 * strip supplies geometry and order of drawing, while its owner supplies widths, fonts, colours
 * and the contents of each cell. Create must run and the owner must be set before drawing, or the
 * draw calls return without doing anything. A full draw rebuilds the whole bitmap; a row range
 * redraws cells over what the bitmap already holds.
 */
#include "ticks/SubMemList.h"

#include <algorithm>

#include "platform/wingdi.h"
#include "ticks/SimpleListCtrl.h"

namespace zrfunc {

CSubMemList::~CSubMemList()
{
    // The DC goes first, which releases the bitmap still selected into it; only then can the
    // bitmap be deleted.
    if (memDC) DeleteDC(memDC);
    if (bitmap) DeleteObject(bitmap);
}

void CSubMemList::Create(HDC dc, int left, int top, int w, int h)
{
    x = left;
    y = top;
    width = w;
    height = h;
    memDC = CreateCompatibleDC(dc);
    // Made from the window's DC, not from memDC: a new memory DC holds a 1 by 1 monochrome bitmap,
    // and a bitmap compatible with that would be monochrome too.
    bitmap = CreateCompatibleBitmap(dc, w, h);
    SelectObject(memDC, bitmap);
}

void CSubMemList::Draw(HDC dc)
{
    if (!owner || !memDC) return;
    // The rows drawn now say what the strip shows; none may be left from an earlier drawing.
    firstSeq = -1;
    lastSeq = -1;
    drawnRows = -1;
    owner->RefreshFonts();
    FillBackground(owner->backgroundBrush);
    DrawHeader();
    DrawRows();
    // The frame comes after the cells so that their backgrounds cannot cover its lines.
    DrawFrame(owner->gridPen);
    Blit(dc);
}

void CSubMemList::SetIndex(int i) { index = i; }

void CSubMemList::DrawRowRange(HDC dc, int first, int count)
{
    if (!owner || !memDC || first < 0 || count < 1) return;
    // With first 5, count 3 and 20 rows per strip, rows 5 to 7 are drawn; a count of 50 is cut to
    // 20.
    const int last = first + std::min(count, owner->rowsPerStrip) - 1;
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < static_cast<int>(owner->columnWidths.size()); ++column)
            DrawCell(memDC, row, column, CellRect(row, column));
    const RECT band = CellRect(first, 0);
    BitBlt(dc, x, y + band.top, width, band.bottom - band.top, memDC, 0, band.top, SRCCOPY);
}

void CSubMemList::FillBackground(HBRUSH brush)
{
    const RECT all { 0, 0, width, height };
    FillRect(memDC, &all, brush);
}

void CSubMemList::DrawFrame(HPEN pen)
{
    SelectObject(memDC, pen);
    // Only the leftmost strip closes its frame on the left: its neighbours' right edges do.
    const POINT frame[] = { { 0, 0 }, { width - 1, 0 }, { width - 1, height - 1 }, { 0, height - 1 }, { 0, 0 } };
    Polyline(memDC, frame, index == 0 ? 5 : 4);
    const int headerBottom = owner ? owner->headerHeight : 0;
    MoveToEx(memDC, 0, headerBottom, nullptr);
    LineTo(memDC, width - 1, headerBottom);
}

void CSubMemList::Blit(HDC dc) { BitBlt(dc, x, y, width, height, memDC, 0, 0, SRCCOPY); }

void CSubMemList::DrawHeader()
{
    int left = 0;
    for (int column = 0; column < static_cast<int>(owner->columnWidths.size()); ++column) {
        const RECT cell { left, 0, left + owner->columnWidths[column], owner->headerHeight };
        DrawHeaderCell(memDC, column, cell);
        left = cell.right;
    }
}

void CSubMemList::DrawHeaderCell(HDC dc, int column, const RECT& rect)
{
    SetTextColor(dc, owner->textColour);
    SetBkColor(dc, owner->textBackColour);
    SelectObject(dc, owner->headerFont);
    RECT cell = rect;
    const std::wstring& title = owner->columnTitles[column];
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &cell, owner->columnFormats[column]);
}

void CSubMemList::DrawRows()
{
    for (int row = 0; row < owner->rowsPerStrip; ++row)
        for (int column = 0; column < static_cast<int>(owner->columnWidths.size()); ++column)
            DrawCell(memDC, row, column, CellRect(row, column));
}

void CSubMemList::DrawCell(HDC dc, int row, int column, const RECT& rect)
{
    if (owner) owner->DrawCell(dc, index, row, column, rect);
}

RECT CSubMemList::CellRect(int row, int column) const
{
    int left = 0;
    for (int c = 0; c < column; ++c) left += owner->columnWidths[c];
    // Row height may be fractional, so edges are computed in float and truncated last, which keeps
    // rows adjoining. With a header of 20 and rows of 16.5, row 0 spans 20 to 36, row 1 36 to 53
    // and row 2 53 to 69.
    const float top = static_cast<float>(owner->headerHeight) + static_cast<float>(row) * owner->rowHeight;
    return { left, static_cast<LONG>(top), left + owner->columnWidths[column], static_cast<LONG>(top + owner->rowHeight) };
}

}  // namespace zrfunc
