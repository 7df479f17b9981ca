// The owner-drawn list's default hooks: title, cell, foot and row-background drawing.
#include <algorithm>
#include <cwchar>
#include <string>

#include "common/SdkNames.h"
#include "controls/VkOwnerDrawList.h"
#include "lists/OwnerDrawClicks.h"
#include "lists/OwnerDrawDefaults.h"
#include "lists/OwnerDrawListCore.h"

void CVkOwnerDrawList::DrawCheckImage(HDC dc, int x, int y, bool checked) const
{
    if (!m_checkBitmap || m_checkInfo.bmWidth <= 0) return;
    const int width = m_checkInfo.bmWidth / 9;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, m_checkBitmap);
    BitBlt(dc, x, y, width, m_checkInfo.bmHeight, source, width * (checked ? 5 : 4), 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

// The bits grow to cover `row` before any read: a row far past the count drawn first (row 500
// of a fresh list) would otherwise be read out of range.
void CVkOwnerDrawList::EnsureCheckBit(int row)
{
    if (row >= 0 && row >= static_cast<int>(m_checks.size())) m_checks.resize(static_cast<size_t>(row) + 1, false);
}

void CVkOwnerDrawList::DrawTitleHook(HDC titleDC, HDC, UINT column, RECT& rect, void* owner)
{
    auto* list = static_cast<CVkOwnerDrawList*>(owner);
    OwnerDrawListCore& core = *list->m_core;
    if (list->m_checkColumn && column == 0) {
        if (list->m_checks.empty()) list->m_allChecked = false;
        list->DrawCheckImage(titleDC, rect.left + static_cast<int>(2 * DpiFactorX()),
                             rect.top + static_cast<int>(3 * DpiFactorY()), list->m_allChecked);
        return;
    }
    SetTextColor(titleDC, core.headText);
    const bool exists = column < list->m_columns.size();
    if (list->m_pfnDrawHead && exists) {
        const OwnerDrawColumn& record = list->m_columns[column];
        list->m_pfnDrawHead(titleDC, column, rect, &record, record.titleFormat, list->m_owner);
        return;
    }
    if (!exists) return;
    const OwnerDrawArrowRoom arrow { DpiScaleX(12), DpiScaleX(15), DpiScaleX(1), DpiScaleY(7), DpiScaleX(3), DpiScaleY(7) };
    DrawOwnerDrawTitle(titleDC, list->m_columns[column], column, list->m_sortFlag, rect, arrow);
}

void CVkOwnerDrawList::DrawCellHook(HDC bodyDC, bool, UINT row, UINT column, RECT& rect, void* owner)
{
    auto* list = static_cast<CVkOwnerDrawList*>(owner);
    if (list->m_bOwnerDrawData)
        list->DrawOwnerCell(bodyDC, row, column, rect);
    else
        list->DrawStoredCell(bodyDC, row, column, rect);
}

void CVkOwnerDrawList::DrawOwnerCell(HDC dc, UINT row, UINT column, RECT& rect)
{
    RECT r = rect;
    r.left += static_cast<int>(2 * DpiFactorX());
    if (m_pfnDrawRowHead) {
        r.right = r.left + static_cast<int>(21 * DpiFactorX());
        const int used = m_pfnDrawRowHead(dc, static_cast<int>(row), static_cast<int>(column), &r,
                                          m_core->contentFont, m_owner, m_pUserData, this);
        r.right = rect.right;
        r.left += used + static_cast<int>(5 * DpiFactorX());
        if (used > 0)
            FrameWith(dc, { rect.left, rect.top - 1, r.left, rect.bottom }, m_core->rowBack ^ m_core->cellFrameColor);
    }
    int dataColumn = static_cast<int>(column);
    if (m_checkColumn) {
        if (column == 0) {
            EnsureCheckBit(static_cast<int>(row));
            DrawCheckImage(dc, rect.left + DpiScaleX(2), rect.top + DpiScaleY(3), m_checks[row]);
            return;
        }
        --dataColumn;
    }
    if (m_pfnDrawCell)
        m_pfnDrawCell(dc, static_cast<int>(row), dataColumn, &r, m_core->contentFont, m_owner, m_pUserData, this);
    if (m_pfnCellMouse) {
        int state = CellMouseState(m_click, column, row);
        m_pfnCellMouse(dc, m_mouse.x, m_mouse.y - m_core->titleHeight, static_cast<int>(column),
                       static_cast<int>(row), &r, &state, m_pUserData);
    }
}

void CVkOwnerDrawList::DrawStoredCell(HDC dc, UINT row, UINT column, RECT& rect)
{
    if (column >= m_columns.size()) return;
    if (OwnerDrawCell* cell = CellAt(row, column)) DrawOwnerDrawStoredCell(dc, *cell, rect, m_columns[column].cellFormat, DpiScaleX(3));
}

void CVkOwnerDrawList::DrawFootHook(HDC footDC, HDC, UINT column, RECT& rect, void* owner)
{
    auto* list = static_cast<CVkOwnerDrawList*>(owner);
    if (!list->m_pfnDrawFoot || column >= list->m_columns.size()) return;
    HPEN pen = CreatePen(PS_SOLID, 1, list->m_core->rowBack ^ list->m_core->cellFrameColor);
    HGDIOBJ old = SelectObject(footDC, pen);
    MoveToEx(footDC, rect.left, rect.top, nullptr);
    LineTo(footDC, rect.right, rect.top);
    MoveToEx(footDC, rect.right - 1, rect.top, nullptr);
    LineTo(footDC, rect.right - 1, rect.bottom);
    SelectObject(footDC, old);
    DeleteObject(pen);
    const OwnerDrawColumn& record = list->m_columns[column];
    list->m_pfnDrawFoot(footDC, column, rect, &record, record.titleFormat, list->m_owner);
}

void CVkOwnerDrawList::DrawRowBkHook(UINT row, HDC bodyDC, RECT* rect, void* owner)
{
    auto* list = static_cast<CVkOwnerDrawList*>(owner);
    if (list->m_pfnDrawRowBk) list->m_pfnDrawRowBk(row, bodyDC, rect, list->m_owner);
}
