// What the first-generation owner-drawn lists (the report list and the order list view) do
// alike under the mouse: the click on an interactive cell through the cell-mouse callback, the
// title's item click, the in-place editor opened over a stored cell, and the rest before the tip
// is asked, the pick in the drop list. Internal to the library; UI thread only.
#pragma once

#include "controls/VkOwnerDrawList.h"
#include "platform/afx/afxctrls.h"
#include "platform/clock.h"

using OwnerDrawCellMouseFn = CVkOwnerDrawList::CellMouseFn;

// A left press on `cell`: the callback sees the pressed state, and the cell is remembered.
void PressInteractiveCell(OwnerDrawCellClick& click, OwnerDrawCellMouseFn fn, HDC dc, int x, int y, POINT cell,
                          RECT rect, void* userData);
// A left release over the title; true when the list is to repaint.
bool ReleaseOverTitle(OwnerDrawCellClick& click);
// A release below the title over `cell`; true when the list is to repaint. `clicked` tells
// whether a click on the pressed cell completed (the callback left the released state).
bool ReleaseOverCell(OwnerDrawCellClick& click, OwnerDrawCellMouseFn fn, HDC dc, int x, int y, POINT cell, RECT rect,
                     void* userData, bool& clicked);
// The state the drawing hands the callback for a cell: the click's for the pressed one.
int CellMouseState(const OwnerDrawCellClick& click, UINT column, UINT row);

// HDN_ITEMCLICKW for a title with the drop-list flag, sent to `owner`.
void SendTitleItemClick(HWND list, UINT id, int column, CWnd* owner);

// A pick in a list's drop list (LBN_SELCHANGE from `dropListId`): WM_COMMAND (id, 1) posted
// to `owner`, else to the list's parent, and the drop list hidden; false for any other command.
bool TakeDropListPick(CWnd& list, WPARAM command, UINT dropListId, UINT id, CWnd* owner, CListBox& dropList);

// The editor over a stored cell's painted rectangle (body coordinates, moved down by the
// title), holding its text, focused with the caret at the end; a release and a press at the
// cursor let the click land in it.
void OpenStoredCellEditor(CEdit& editor, const OwnerDrawCell& cell, int titleHeight);

// A move counts only when it changes both coordinates.
void NoteMove(OwnerDrawRest& rest, int x, int y);

// When the mouse has rested 300 ms and the tip was not asked since, asks it once with the cell
// under the cursor and a zeroed buffer of 128 characters.
template <class Core>
void AskRestTip(OwnerDrawRest& rest, CVkOwnerDrawList::ShowTipFn fn, HWND list, CWnd* owner, Core* core)
{
    constexpr DWORD RestMs = 300;
    if (GetTickCount() - rest.lastMoveTick < RestMs || rest.asked || !fn || !core) return;
    rest.asked = 1;
    POINT cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(list, &cursor);
    const auto hit = core->CellFromPoint(cursor.x, cursor.y);
    wchar_t buffer[128] {};
    fn(hit.row, hit.column, cursor.x, cursor.y, owner, buffer);
}
