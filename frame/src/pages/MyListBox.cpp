/*
 * Adds hover tracking and dragging an item out to a list box. Button down stores the press point,
 * mouse moves decide from it whether a drag is on, and button up tells the parent which item was
 * dragged. The handlers share the hover index, the press and drag flags and the flag that arms
 * mouse tracking.
 */
#include "frame/pages/MyListBox.h"

#include <cstdlib>

#include "frame/pages/FrameCursors.h"
#include "platform/afx/afxgdi.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"

BEGIN_MESSAGE_MAP(CMyListBox, CListBox)
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEHOVER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

int CMyListBox::ItemAt(CPoint point) const
{
    // ItemFromPoint gives the nearest item even for a point beside it, so the flag and the count
    // are both checked; -1 means no item.
    BOOL outside = TRUE;
    const UINT item = ItemFromPoint(point, outside);
    if (outside || static_cast<int>(item) >= GetCount()) return -1;
    return static_cast<int>(item);
}

void CMyListBox::OnMouseMove(UINT, CPoint point)
{
    const int item = ItemAt(point);
    // Repaints only when another item is reached; over empty space the last hovered item stays.
    if (item >= 0 && (item != hoverIndex || hoverIndex == -1)) {
        hoverIndex = item;
        Invalidate();
    }
    // A tracking request ends once the mouse leaves, so OnMouseLeave arms it again for the next
    // move.
    if (trackArmed) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE | TME_HOVER;
        track.hwndTrack = GetSafeHwnd();
        track.dwHoverTime = HoverTime;
        ::TrackMouseEvent(&track);
        trackArmed = false;
    }
    // Either axis must pass DragDistance, and moving back within it ends the drag state.
    if (itemPressed && (std::abs(point.x - pressPoint.x) > DragDistance || std::abs(point.y - pressPoint.y) > DragDistance)) {
        itemDragging = true;
        ::SetCursor(LoadFrameCursor(DragItemCursorId));
    } else {
        itemDragging = false;
    }
    Default();
}

void CMyListBox::OnMouseLeave()
{
    hoverIndex = -1;
    trackArmed = true;
    Invalidate();
    Default();
}

void CMyListBox::OnMouseHover(UINT, CPoint)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    instructions->Execute(L"ShowUserGuid", { { L"Name", L"Hide_Navi" }, { L"Type", L"NoAnchor" } }, {});
}

void CMyListBox::OnLButtonDown(UINT, CPoint point)
{
    pressPoint = point;
    if (ItemAt(point) >= 0) {
        itemPressed = true;
        itemDragging = false;
    }
    Default();
}

void CMyListBox::OnLButtonUp(UINT, CPoint)
{
    pressPoint = CPoint(0, 0);
    const int selected = GetCurSel();
    // Posted, not sent, so the parent acts on the index after this handler is done.
    if (itemDragging && selected >= 0)
        if (CWnd* parent = GetParent()) parent->PostMessage(DraggedOutMsg, static_cast<WPARAM>(selected), 0);
    itemPressed = false;
    itemDragging = false;
    ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
    Default();
}

BOOL CMyListBox::OnEraseBkgnd(CDC* dc)
{
    RECT client {};
    GetClientRect(&client);
    const HBRUSH brush = ::CreateSolidBrush(backColor);
    ::FillRect(dc->GetSafeHdc(), &client, brush);
    ::DeleteObject(brush);
    return TRUE;
}
