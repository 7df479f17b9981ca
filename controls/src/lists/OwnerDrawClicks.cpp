#include "lists/OwnerDrawClicks.h"

#include <cwchar>

#include "platform/commctrl.h"

namespace {

constexpr int StateIdle = 4;
constexpr int StatePressed = 2;
constexpr int StateReleased = 3;

}  // namespace

void PressInteractiveCell(OwnerDrawCellClick& click, OwnerDrawCellMouseFn fn, HDC dc, int x, int y, POINT cell,
                          RECT rect, void* userData)
{
    if (!fn) return;
    click.state = StatePressed;
    fn(dc, x, y, cell.x, cell.y, &rect, &click.state, userData);
    click.pressedCell = cell;
    click.pressedRect = rect;
}

bool ReleaseOverTitle(OwnerDrawCellClick& click)
{
    if (click.state == StatePressed) {
        click.state = StateReleased;
        click.pressedCell = { -1, -1 };
        click.pressedRect = {};
        return true;
    }
    if (click.state == StateIdle) return false;
    click.state = StateIdle;
    return true;
}

bool ReleaseOverCell(OwnerDrawCellClick& click, OwnerDrawCellMouseFn fn, HDC dc, int x, int y, POINT cell, RECT rect,
                     void* userData, bool& clicked)
{
    clicked = false;
    if (click.state == StatePressed && fn && cell.x >= 0 && cell.y >= 0) {
        click.state = StateReleased;
        fn(dc, x, y, cell.x, cell.y, &rect, &click.state, userData);
        clicked = cell.x == click.pressedCell.x && cell.y == click.pressedCell.y && click.state == StateReleased;
        click.pressedCell = { -1, -1 };
        return true;
    }
    if (click.state == StateIdle) return false;
    click.state = StateIdle;
    return true;
}

int CellMouseState(const OwnerDrawCellClick& click, UINT column, UINT row)
{
    const bool pressed = click.pressedCell.x == static_cast<int>(column) && click.pressedCell.y == static_cast<int>(row);
    return pressed ? click.state : StateIdle;
}

void SendTitleItemClick(HWND list, UINT id, int column, CWnd* owner)
{
    if (!owner) return;
    NMHEADERW header {};
    header.hdr = { list, id, HDN_ITEMCLICKW };
    header.iItem = column;
    owner->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}

bool TakeDropListPick(CWnd& list, WPARAM command, UINT dropListId, UINT id, CWnd* owner, CListBox& dropList)
{
    if (LOWORD(command) != dropListId || HIWORD(command) != LBN_SELCHANGE) return false;
    if (CWnd* target = owner ? owner : list.GetParent())
        target->PostMessage(WM_COMMAND, MAKEWPARAM(id, 1), static_cast<LPARAM>(list.m_hWnd));
    dropList.ShowWindow(SW_HIDE);
    return true;
}

void OpenStoredCellEditor(CEdit& editor, const OwnerDrawCell& cell, int titleHeight)
{
    RECT r = cell.painted;
    OffsetRect(&r, 0, titleHeight);
    editor.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    editor.SetWindowText(cell.text);
    editor.ShowWindow(SW_SHOW);
    editor.SetFocus();
    const int end = static_cast<int>(std::wcslen(cell.text));
    editor.SendMessage(EM_SETSEL, end, end);
    editor.SendMessage(EM_SCROLLCARET, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
}

void NoteMove(OwnerDrawRest& rest, int x, int y)
{
    if (x == rest.last.x || y == rest.last.y) return;
    rest.lastMoveTick = GetTickCount();
    rest.last = { x, y };
    rest.asked = 0;
}
