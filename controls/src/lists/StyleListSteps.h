// The steps both styled list generations share: the selection test, row backgrounds, cell
// grid lines, scrolling a row to the top, the frame, header styling and the forwarding of
// mouse events to the cell drawers. Internal to the library.
#pragma once

#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxwin.h"

namespace zrctrls {

// Whether the row shows selected: with the focus and ODS_SELECTED, or, when the selection
// shows always, when it is the first selected row.
bool RowShownSelected(CListCtrl& list, const DRAWITEMSTRUCT* item, bool showAlways);

void FillItem(CDC* dc, const DRAWITEMSTRUCT* item, COLORREF colour);

// With the grid flag, a line at the cell's right edge - 1 in the selected pen.
void DrawCellGrid(CDC* dc, const RECT& rect, int grid);

// Scrolls by (row - top) times the top item's height and selects the row.
void ScrollRowToTop(CListCtrl& list, int row);

// A 1-pixel frame in `border`; with `inner`, a second frame inside it in `inner` and the
// bottom-left pixel in `corner`.
void PaintListFrame(CWnd& list, COLORREF border, const COLORREF* inner, COLORREF corner);

// The list's header window, or null.
HWND ListHeaderWindow(const CListCtrl& list);

// The label rectangles of a row's cells, column by column: the first from the list view,
// the others from the header items where the list view places them (one look per row).
std::vector<CRect> RowCellRects(CListCtrl& list, const DRAWITEMSTRUCT* item);

// Makes the list view measure its rows and lay its header out again.
void RelayoutList(CListCtrl& list);

// The cell under a client point: false when no row and column are hit.
bool CellAt(CListCtrl& list, CPoint point, int& row, int& column);

// Subclasses the list's header with `header` (once) and hands it the style.
template <class Header, class Style, class Owner>
void StyleListHeader(CListCtrl& list, Header& header, const Style& style, Owner* owner)
{
    header.TakeStyle(style, owner);
    const HWND window = ListHeaderWindow(list);
    if (!window || header.m_hWnd) return;
    header.SubclassWindow(window);
    RelayoutList(list);
}

// The mouse state a styled list keeps for its drawers.
struct DrawerHover {
    int& tracking;
    int& row;
    int& column;
};

// True when the hit column's drawer took the press.
template <class Drawers>
bool PressDrawer(CListCtrl& list, const Drawers& drawerAt, CPoint point)
{
    int row = -1, column = -1;
    if (!CellAt(list, point, row, column)) return false;
    auto* drawer = drawerAt(static_cast<unsigned>(column));
    return drawer && drawer->OnLButtonDown(row, column, point) != 0;
}

template <class Drawers>
void ReleaseDrawer(CListCtrl& list, const Drawers& drawerAt, CPoint point)
{
    int row = -1, column = -1;
    if (!CellAt(list, point, row, column)) return;
    if (auto* drawer = drawerAt(static_cast<unsigned>(column))) drawer->OnLButtonUp(row, column, point);
}

void StartLeaveTracking(CListCtrl& list, int& tracking);

template <class Drawers>
void MoveOverDrawers(CListCtrl& list, const Drawers& drawerAt, DrawerHover hover, CPoint point)
{
    StartLeaveTracking(list, hover.tracking);
    int row = -1, column = -1;
    const bool hit = CellAt(list, point, row, column);
    if (hover.row >= 0 && (hover.row != row || hover.column != column)) {
        if (auto* drawer = drawerAt(static_cast<unsigned>(hover.column))) drawer->OnMouseLeave(hover.row, hover.column, point);
        hover.row = -1;
        hover.column = -1;
    }
    if (!hit) return;
    if (auto* drawer = drawerAt(static_cast<unsigned>(column))) {
        drawer->OnMouseMove(row, column, point);
        hover.row = row;
        hover.column = column;
    }
}

template <class Drawers>
void LeaveDrawers(CListCtrl& list, const Drawers& drawerAt, DrawerHover hover)
{
    hover.tracking = 0;
    if (hover.row < 0) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    list.ScreenToClient(&cursor);
    if (auto* drawer = drawerAt(static_cast<unsigned>(hover.column))) drawer->OnMouseLeave(hover.row, hover.column, cursor);
    hover.row = -1;
    hover.column = -1;
}

}  // namespace zrctrls
