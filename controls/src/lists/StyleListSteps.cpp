/*
 * Supplies the drawing, scrolling and hit-test steps that both list generations call. It keeps no
 * state of its own: the tracking flag and hovered cell belong to the caller, and line drawing
 * relies on the pen the caller has selected.
 */
#include "lists/StyleListSteps.h"

#include "common/ControlWindow.h"

namespace zrctrls {

bool RowShownSelected(CListCtrl& list, const DRAWITEMSTRUCT* item, bool showAlways)
{
    const int row = static_cast<int>(item->itemID);
    // With rows 2 and 5 both selected, only row 2 shows as selected in this mode.
    if (showAlways) return list.GetNextItem(-1, LVNI_SELECTED) == row;
    return (item->itemState & ODS_SELECTED) && ::GetFocus() == list.m_hWnd;
}

void FillItem(CDC* dc, const DRAWITEMSTRUCT* item, COLORREF colour)
{
    // The background colour stays set for the text drawn next; the caller's DrawItem restores the
    // old one.
    dc->SetBkColor(colour);
    dc->FillSolidRect(&item->rcItem, colour);
}

void DrawCellGrid(CDC* dc, const RECT& rect, int grid)
{
    if (!grid) return;
    dc->MoveTo(rect.right - 1, rect.top);
    dc->LineTo(rect.right - 1, rect.bottom);
}

void ScrollRowToTop(CListCtrl& list, int row)
{
    const int top = list.GetTopIndex();
    CRect bounds;
    list.GetItemRect(top, &bounds, LVIR_BOUNDS);
    // The distance is in pixels and signed: with row 10 on top, a height of 20 and row 4 wanted,
    // it is (4 - 10) * 20 = -120, which scrolls up.
    list.Scroll(CSize(0, (row - top) * bounds.Height()));
    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void PaintListFrame(CWnd& list, COLORREF border, const COLORREF* inner, COLORREF corner)
{
    CRect window;
    list.GetWindowRect(&window);
    // A window DC has its origin at the window's top left corner, not the client area's, so the
    // frame starts at 0, 0.
    CWindowDC dc(&list);
    CRect frame(0, 0, window.Width(), window.Height());
    dc.Draw3dRect(&frame, border, border);
    if (!inner) return;
    frame.DeflateRect(1, 1);
    dc.Draw3dRect(&frame, *inner, *inner);
    dc.SetPixel(1, window.Height() - 1, corner);
}

HWND ListHeaderWindow(const CListCtrl& list)
{
    return HWND(static_cast<std::uint32_t>(::SendMessageW(list.m_hWnd, LVM_GETHEADER, 0, 0)));
}

std::vector<CRect> RowCellRects(CListCtrl& list, const DRAWITEMSTRUCT* item)
{
    std::vector<CRect> cells;
    const HWND header = ListHeaderWindow(list);
    const int columns = header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    // Without a header or columns the result is empty, and DrawItem then draws no cells.
    if (columns <= 0) return cells;
    POINT origin { 0, 0 };
    ::MapWindowPoints(header, list.m_hWnd, &origin, 1);
    cells.resize(static_cast<size_t>(columns));
    const int row = static_cast<int>(item->itemID);
    // Column 0 is asked of the list view because its label starts after any icon, which the header
    // item's rectangle would include.
    list.GetSubItemRect(row, 0, LVIR_LABEL, cells[0]);
    for (int i = 1; i < columns; ++i) {
        RECT r {};
        ::SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        // Header rectangles are relative to the header, which moves left as the list scrolls
        // sideways. Scrolled by 30, origin.x is -30 and an item from 100 to 180 gives a cell from
        // 70 to 150.
        cells[static_cast<size_t>(i)] = CRect(r.left + origin.x, item->rcItem.top, r.right + origin.x, item->rcItem.bottom);
    }
    return cells;
}

void RelayoutList(CListCtrl& list)
{
    list.SetWindowPos(nullptr, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool CellAt(CListCtrl& list, CPoint point, int& row, int& column)
{
    LVHITTESTINFO hit;
    hit.pt = point;
    list.SubItemHitTest(&hit);
    // Both outputs are written even when nothing is hit; MoveOverDrawers compares them to notice
    // that the mouse has left a cell.
    row = hit.iItem;
    column = hit.iSubItem;
    return row >= 0 && column >= 0;
}

void StartLeaveTracking(CListCtrl& list, int& tracking)
{
    if (tracking) return;
    // Windows ends the tracking when it reports the leave, and LeaveDrawers clears the flag so
    // that the next move asks again. After a failed request the flag stays 0 and the next move
    // retries.
    tracking = zrctrls::TrackLeave(list.m_hWnd) ? 1 : 0;
}

}  // namespace zrctrls
