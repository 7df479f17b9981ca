/*
 * Implements an owner-drawn combo whose drop-down starts with a header row holding an edit button.
 * The combo subclasses its own list window on creation and forwards the drawing of list rows to
 * it, while it paints the closed selection field itself. Drawing row 0 records whether the header
 * is present and where its button lies, and the mouse handlers rely on that record. Clicks on the
 * header never select a row; a release on the button sends StockComboEditMsg to the combo's
 * parent.
 */
#include "tools/vstock/StockCombox.h"

#include "platform/afx/afxgdi.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace zrtools {

namespace {

constexpr COLORREF HeaderBack = RGB(235, 235, 235);
constexpr COLORREF ButtonOutline = RGB(189, 189, 189);
constexpr COLORREF SelectedBack = RGB(56, 133, 216);
constexpr COLORREF HighlightText = RGB(0, 127, 127);
constexpr wchar_t HeaderText[] = L"---";
// In pixels; the gap lies between the button and the space kept for the scroll bar.
constexpr int ButtonWidth = 40, ButtonGap = 1;

}  // namespace

// ---- CStockComboxListBox ----

BEGIN_MESSAGE_MAP(CStockComboxListBox, CListBox)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CStockComboxListBox::DrawItem(LPDRAWITEMSTRUCT draw)
{
    // An itemID of -1 means there is no row to draw, as in an empty list.
    if (!draw || static_cast<int>(draw->itemID) < 0) return;
    const int index = static_cast<int>(draw->itemID);
    CString text;
    GetText(index, text);
    const HDC dc = draw->hDC;
    // Row 0 counts as the header only when it reads "---". The flag set here is what makes
    // InHeaderBand take mouse input away from the list.
    if (index == 0 && text == HeaderText) {
        m_header = true;
        // The grey covers the whole client area, not only row 0; rows drawn afterwards paint their
        // own background over it.
        CRect client;
        GetClientRect(&client);
        const HBRUSH back = ::CreateSolidBrush(HeaderBack);
        ::FillRect(dc, &client, back);
        ::DeleteObject(back);
        m_drawnButton = m_button;
        // Takes one pixel off the top and bottom. OnLButtonUp tests clicks against this smaller
        // rectangle, so the clickable area is the outline the user sees.
        m_drawnButton.DeflateRect(0, 1);
        const HPEN pen = ::CreatePen(PS_SOLID, 1, ButtonOutline);
        // The old pen and brush are selected back before the pen is deleted, because a GDI object
        // must not be deleted while a device context still uses it.
        const auto oldPen = ::SelectObject(dc, pen);
        const auto oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::RoundRect(dc, m_drawnButton.left, m_drawnButton.top, m_drawnButton.right, m_drawnButton.bottom, 4, 4);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
        CRect caption = m_drawnButton;
        // DT_CENTER centres only horizontally, so the caption is moved down by hand.
        caption.top += 2;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::DrawTextW(dc, L"编辑", 2, &caption, DT_CENTER | DT_SINGLELINE);
        return;
    }
    // A list whose first row is an ordinary text has no header, and its mouse input is handled as
    // usual.
    if (index == 0) m_header = false;
    ::SetBkMode(dc, TRANSPARENT);
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    // Selection wins over highlighting: a selected row is white on blue even if its index is in
    // highlighted.
    const HBRUSH back = ::CreateSolidBrush(selected ? SelectedBack : RGB(255, 255, 255));
    ::FillRect(dc, &draw->rcItem, back);
    ::DeleteObject(back);
    ::SetTextColor(dc, selected ? RGB(255, 255, 255) : highlighted.contains(index) ? HighlightText : RGB(0, 0, 0));
    RECT area = draw->rcItem;
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

bool CStockComboxListBox::InHeaderBand(CPoint point) const
{
    // The header is at the top only while the list is not scrolled; once it is, the same pixels
    // belong to an ordinary row and must stay clickable.
    return m_header && GetTopIndex() == 0 && point.y >= 0 && point.y <= m_button.bottom;
}

void CStockComboxListBox::OnMouseMove(UINT, CPoint point)
{
    // A combo's list selects the row under the pointer as it moves; swallowing the move keeps the
    // header from being selected.
    if (InHeaderBand(point)) return;
    Default();
}

void CStockComboxListBox::OnLButtonDown(UINT, CPoint point)
{
    // The list never sees a press on the header, so it does not start a selection there.
    if (InHeaderBand(point)) return;
    Default();
}

void CStockComboxListBox::OnLButtonUp(UINT, CPoint point)
{
    // A release anywhere in the header stops here, so it neither chooses row 0 nor closes the
    // list. SendMessage returns only after the parent has handled the edit request.
    if (InHeaderBand(point)) {
        if (m_drawnButton.PtInRect(point) && m_combo && m_combo->GetParent())
            m_combo->GetParent()->SendMessage(StockComboEditMsg, 0, 0);
        return;
    }
    Default();
}

void CStockComboxListBox::OnPaint()
{
    PAINTSTRUCT ps;
    const HDC screen = ::BeginPaint(GetSafeHwnd(), &ps);
    CRect client;
    GetClientRect(&client);
    // The list draws into memory first, so that its rows and the header reach the screen at once.
    const HDC memory = ::CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the memory context, which starts out with a
    // one-pixel monochrome bitmap.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
    const auto oldBitmap = ::SelectObject(memory, bitmap);
    const HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(memory, &client, white);
    ::DeleteObject(white);
    // The list's own window procedure accepts a device context in wParam and paints into it; the
    // rows then come back through DrawItem with that context.
    DefWindowProc(WM_PAINT, static_cast<WPARAM>(memory.value), 0);
    ::BitBlt(screen, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::EndPaint(GetSafeHwnd(), &ps);
}

// ---- CStockCombox ----

BEGIN_MESSAGE_MAP(CStockCombox, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

BOOL CStockCombox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CComboBox::Create(style, rect, parent, id)) return FALSE;
    COMBOBOXINFO info {};
    info.cbSize = sizeof(info);
    // The drop-down is a separate window created by the combo. Subclassing it routes its mouse and
    // paint messages to m_list.
    if (GetComboBoxInfo(&info) && info.hwndList) m_list.SubclassWindow(info.hwndList);
    CRect client;
    if (m_list.GetSafeHwnd()) m_list.GetClientRect(&client);
    const int scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
    // Set once, at creation. With a client width of 200 and a scroll bar of 17, the button runs
    // from 142 to 182.
    m_list.m_button = CRect(client.right - scrollBar - ButtonWidth - ButtonGap, client.top, client.right - scrollBar - ButtonGap,
                            client.top + StockComboHeaderHeight);
    m_list.m_combo = this;
    // Applies only when the combo has a separate edit window for its field.
    if (info.hwndItem && info.hwndItem != GetSafeHwnd()) ::SendMessageW(info.hwndItem, EM_SETREADONLY, TRUE, 0);
    return TRUE;
}

void CStockCombox::DrawItem(LPDRAWITEMSTRUCT draw)
{
    if (!draw) return;
    // The selection field is drawn as an ordinary row; the list's items by the list.
    if (draw->itemState & ODS_COMBOBOXEDIT) {
        if (static_cast<int>(draw->itemID) < 0) return;
        CString text;
        GetLBText(static_cast<int>(draw->itemID), text);
        // The field stays white with black text whatever its state, so it never shows the list's
        // selection colour.
        const HBRUSH back = ::CreateSolidBrush(RGB(255, 255, 255));
        ::FillRect(draw->hDC, &draw->rcItem, back);
        ::DeleteObject(back);
        ::SetBkMode(draw->hDC, TRANSPARENT);
        ::SetTextColor(draw->hDC, RGB(0, 0, 0));
        RECT area = draw->rcItem;
        ::DrawTextW(draw->hDC, text.GetString(), text.GetLength(), &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        return;
    }
    m_list.DrawItem(draw);
}

void CStockCombox::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    if (!measure) return;
    // The selection field is measured with an itemID of -1 and so gets the ordinary item height.
    // Row 0 gets the same height that Create gives the button.
    measure->itemHeight = measure->itemID == 0 ? StockComboHeaderHeight : StockComboItemHeight;
}

}  // namespace zrtools
