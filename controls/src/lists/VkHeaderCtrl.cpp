/*
 * Paints a list view's header, sets its height and offers a column menu on right click. The menu
 * command and the end of a column drag are both passed to the owning list, which OwnerList finds
 * once and remembers. OnSize stores the client size that OnEraseBkgnd later tiles with the
 * background bitmap, and OnPaint then draws titles and separators over it. A command runs after
 * its menu has been destroyed.
 */
#include <cwchar>

#include "controls/VKTCtrlConfig.h"
#include "controls/VkListCtrl.h"
#include "platform/afx/afxwin.h"
#include "platform/winmenu.h"
#include "statics/DrawHelpers.h"

BEGIN_MESSAGE_MAP(CVkHeaderCtrl, CHeaderCtrl)
ON_MESSAGE(HDM_LAYOUT, OnHdmLayout)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CVkListCtrl* CVkHeaderCtrl::OwnerList()
{
    // A parent that is not a permanently mapped CVkListCtrl gives null, which is not remembered,
    // so the next call looks again.
    if (!m_pList) m_pList = dynamic_cast<CVkListCtrl*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    return m_pList;
}

LRESULT CVkHeaderCtrl::OnHdmLayout(WPARAM, LPARAM lParam)
{
    // The default layout runs first because the lines below overwrite parts of what it filled in.
    const LRESULT result = Default();
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    if (!layout) return result;
    const int height = CVKTCtrlConfig::m_siListRowHeightSmall;
    if (layout->pwpos) {
        RECT client {};
        ::GetClientRect(::GetParent(m_hWnd), &client);
        layout->pwpos->cy = height;
        // The width runs from the header's own x to the parent's right edge. With x at -50 and a
        // client width of 300, it becomes 350, so a scrolled header still reaches the edge.
        layout->pwpos->cx = client.right - layout->pwpos->x;
    }
    if (layout->prc) {
        layout->prc->top = height;
        layout->prc->bottom -= height;
    }
    return result;
}

void CVkHeaderCtrl::OnSize(UINT, int cx, int cy)
{
    Default();
    m_nWidth = cx;
    m_nHeight = cy;
}

BOOL CVkHeaderCtrl::OnEraseBkgnd(CDC* dc)
{
    // Without a bitmap or a device context, FALSE reports that the background was not erased.
    if (!CVKTCtrlConfig::m_shListHeader || !dc) return FALSE;
    const RECT all { 0, 0, m_nWidth, m_nHeight };
    TileBitmap(dc->GetSafeHdc(), &all, CVKTCtrlConfig::m_shListHeader, 0);
    return TRUE;
}

void CVkHeaderCtrl::OnPaint()
{
    CPaintDC dc(this);
    const int count = GetItemCount();
    if (count <= 0) return;
    HPEN pen = ::CreatePen(PS_SOLID, 1, CVKTCtrlConfig::m_sclrListHeadSplit);
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const HGDIOBJ oldFont = CVKTCtrlConfig::m_shfDefault ? HGDIOBJ(::SelectObject(dc, CVKTCtrlConfig::m_shfDefault)) : HGDIOBJ();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(CVKTCtrlConfig::m_sclrListHeadText);
    for (int i = 0; i < count; ++i) {
        wchar_t text[260] {};
        HDITEMW item;
        item.mask = HDI_TEXT | HDI_FORMAT;
        item.pszText = text;
        item.cchTextMax = 260;
        GetItem(i, &item);
        CRect rect;
        GetItemRect(i, &rect);
        // The text keeps six pixels clear on both sides. The separator below undoes this:
        // rect.right + 5 is the last pixel column inside the item.
        rect.DeflateRect(6, 0);
        UINT align = DT_LEFT;
        if (item.fmt & HDF_RIGHT) align = DT_RIGHT;
        else if (item.fmt & HDF_CENTER) align = DT_CENTER;
        // A title containing this text is centred whatever its format flags say.
        if (std::wcsstr(text, L"购<行权价>沽")) align = DT_CENTER;
        dc.DrawText(text, -1, &rect, align | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        dc.MoveTo(rect.right + 5, rect.top + 5);
        dc.LineTo(rect.right + 5, rect.bottom - 4);
    }
    // Both old objects go back before the pen is deleted, since a pen still selected into a device
    // context must not be deleted.
    if (oldFont) ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

HMENU CVkHeaderCtrl::BuildColumnMenu(bool onItem)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, AutoSizeCommand, L"自动调整列宽 (&A)");
    ::AppendMenuW(menu, MF_STRING, DefaultsCommand, L"恢复默认 (&D)");
    if (onItem) {
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, HideCommand, L"隐藏该列 (&H)");
    }
    return menu;
}

void CVkHeaderCtrl::RunColumnCommand(UINT command, int item)
{
    CVkListCtrl* list = OwnerList();
    if (!list) return;
    if (command == AutoSizeCommand) {
        for (int i = 0; i < GetItemCount(); ++i) {
            CRect rect;
            // A hidden column has zero width and so an empty rectangle. Skipping it keeps
            // auto-sizing from bringing it back.
            if (GetItemRect(i, &rect) && !rect.IsRectEmpty()) list->SetColumnWidth(i, LVSCW_AUTOSIZE_USEHEADER);
        }
    } else if (command == DefaultsCommand) {
        list->LoadColumnsDefaul();
    } else if (command == HideCommand && item >= 0) {
        // Hiding is just a width of zero, so the column keeps its index.
        list->SetColumnWidth(item, 0);
    }
}

void CVkHeaderCtrl::OnContextMenu(CWnd*, CPoint point)
{
    HDHITTESTINFO hit;
    hit.pt = point;
    ScreenToClient(&hit.pt);
    // The hit test needs client coordinates, while the menu below is placed with the untouched
    // screen point. A negative result means no item, and the menu then has no hide entry.
    const int item = HitTest(&hit);
    HMENU menu = BuildColumnMenu(item >= 0);
    const UINT command = static_cast<UINT>(
        ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, point.x, point.y, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    RunColumnCommand(command, item);
}

BOOL CVkHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // A finished column drag may change the total width, so the horizontal bar is mirrored again.
    if (message == WM_NOTIFY && header && header->code == HDN_ENDTRACKW)
        if (CVkListCtrl* list = OwnerList()) list->UpdateScrollBar(0);
    return CHeaderCtrl::OnChildNotify(message, wParam, lParam, pResult);
}
