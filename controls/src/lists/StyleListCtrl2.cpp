/*
 * Draws the second-generation report list, which adds specially marked rows, a bar image, row
 * icons and a font held in the style. DrawItem fills the row and draws its cells, then puts the
 * icon and the lines on top. When the list has small images, WindowProc turns redraw off around
 * mouse and key messages; a mouse message also starts a timer, and OnTimer then repaints the list.
 * Font and header are set up through ApplyFontAndHeader, which both window creation and
 * subclassing reach.
 */
#include "controls/StyleListCtrl.h"

#include "controls/VKTCtrlConfig2.h"
#include "lists/ListLook.h"
#include "lists/StyleListSteps.h"
#include "platform/gdiplus.h"
#include "sdk/ui/ThemeValues.h"

BEGIN_MESSAGE_MAP(CStyleListCtrl2, CListCtrl)
ON_WM_MEASUREITEM_REFLECT()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_NCPAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CStyleListCtrl2::CStyleListCtrl2() = default;

CStyleListCtrl2::~CStyleListCtrl2()
{
    if (m_gridPen) ::DeleteObject(m_gridPen);
    m_specialRows.clear();
}

BOOL CStyleListCtrl2::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CListCtrl::Create(style, rect, parent, id)) return FALSE;
    ApplyFontAndHeader();
    return TRUE;
}

void CStyleListCtrl2::PreSubclassWindow()
{
    // The font is made before anything else because ApplyFontAndHeader uses it. MFC calls this
    // method while a window is being created too, so the font is ready when Create reaches that
    // step.
    zrctrls::MakeThemeTextFont(m_style.m_font);
    CListCtrl::PreSubclassWindow();
    ApplyFontAndHeader();
}

// A list view still being created has no header yet; Create comes back here once it has.
void CStyleListCtrl2::ApplyFontAndHeader()
{
    if (!zrctrls::ListHeaderWindow(*this)) return;
    // SetFont passes on only the handle, so m_style.m_font must live as long as the list window
    // uses it.
    if (m_style.m_font.GetSafeHandle()) SetFont(&m_style.m_font, TRUE);
    InitHeaderCtrl();
}

void CStyleListCtrl2::InitHeaderCtrl() { zrctrls::StyleListHeader(*this, m_header, m_style.m_headerStyle, this); }

CListItemEx2* CStyleListCtrl2::GetListItem(UINT, UINT column) const { return m_style.GetListItemClass(column); }

void CStyleListCtrl2::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    if (measure && m_style.m_nRowHeight > 0) measure->itemHeight = static_cast<UINT>(m_style.m_nRowHeight);
}

void CStyleListCtrl2::DrawFocusBK(CDC* dc, DRAWITEMSTRUCT* item) { zrctrls::FillItem(dc, item, m_style.m_clrSelect); }

void CStyleListCtrl2::DrawRowBK(CDC* dc, DRAWITEMSTRUCT* item)
{
    const int row = static_cast<int>(item->itemID);
    COLORREF colour = (row % 2) ? m_style.m_clrAltRow : m_style.m_clrRow;
    // The special colour overrides the alternating one. A selected row does not get here, since
    // DrawFocusItemRect fills it with the select colour instead.
    if (m_specialRows.count(row)) colour = m_style.m_clrSpecialRow;
    zrctrls::FillItem(dc, item, colour);
}

BOOL CStyleListCtrl2::DrawFocusItemRect(CDC* dc, DRAWITEMSTRUCT* item)
{
    // Whether a selection shows without the focus is read from the window style at each draw, not
    // from a member as in the first generation.
    const bool selected = zrctrls::RowShownSelected(*this, item, (GetStyle() & LVS_SHOWSELALWAYS) != 0);
    if (selected) DrawFocusBK(dc, item);
    else DrawRowBK(dc, item);
    return selected ? TRUE : FALSE;
}

void CStyleListCtrl2::DrawItemGrid(CDC* dc, RECT& rect) { zrctrls::DrawCellGrid(dc, rect, m_style.m_bGrid); }

COLORREF CStyleListCtrl2::GetItemColor(UINT row, UINT column, const wchar_t* text)
{
    ListTextColorFunc func = m_style.GetItemTextColor(column);
    return func ? func(this, static_cast<int>(row), static_cast<int>(column), text) : CVKTCtrlConfig2::m_sclrPopDlgText;
}

void CStyleListCtrl2::SetScroll(int row) { zrctrls::ScrollRowToTop(*this, row); }

void CStyleListCtrl2::DrawBar(CDC* dc, const CRect& rect)
{
    // The bar is optional: without the image, the special row still has its background colour.
    Gdiplus::Bitmap* image = GetSkinImage(L"控件公共", L"橙色条");
    if (!image || !dc || !dc->GetSafeHdc()) return;
    const int width = static_cast<int>(image->GetWidth());
    const int height = static_cast<int>(image->GetHeight());
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    // Drawn at the image's own pixel size against the right edge: with that edge at 200 and an
    // image 20 wide, it starts at x = 180.
    graphics.DrawImage(image, rect.right - width, rect.top, width, height);
}

bool CStyleListCtrl2::HasSmallImages() const
{
    const auto images = HIMAGELIST(static_cast<std::uint32_t>(::SendMessageW(m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
    // An image list with no images in it counts as none, so WindowProc then leaves redraw alone.
    return images && ::ImageList_GetImageCount(images) > 0;
}

void CStyleListCtrl2::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const COLORREF oldText = dc->GetTextColor();
    const COLORREF oldBk = dc->GetBkColor();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (!m_gridPen) m_gridPen = ::CreatePen(PS_SOLID, 1, m_style.m_clrGrid);
    HGDIOBJ oldPen = ::SelectObject(item->hDC, m_gridPen);

    const int row = static_cast<int>(item->itemID);
    const BOOL selected = DrawFocusItemRect(dc, item);
    const bool special = m_specialRows.count(row) != 0;
    // The extra margin applies only when the list view's own grid lines are on.
    const int inset = (GetExtendedStyle() & LVS_EX_GRIDLINES) ? zrctrls::ScaledRound(4) : 0;
    const std::vector<CRect> cells = zrctrls::RowCellRects(*this, item);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const CString text = GetItemText(row, i);
        const COLORREF colour = GetItemColor(static_cast<UINT>(row), static_cast<UINT>(i), text.GetString());
        CRect cell = cells[static_cast<size_t>(i)];
        cell.left += 1;
        // Both sides move in: with an inset of 4, a cell from 100 to 200 has its left edge moved
        // to 101 and ends up from 105 to 196. Text, bar and grid line all use this smaller
        // rectangle.
        cell.DeflateRect(inset, 0);
        const COLORREF saved = dc->SetTextColor(selected && m_style.m_clrSelectText ? m_style.m_clrSelectText : colour);
        m_style.DrawListItem(dc, &cell, static_cast<UINT>(row), static_cast<UINT>(i), text.GetString());
        // Only the first cell carries the bar. It follows the drawer, so it lies over that cell's
        // text.
        if (special && i == 0) DrawBar(dc, cell);
        dc->SetTextColor(saved);
        DrawItemGrid(dc, cell);
    }

    // The icon comes after the cells, so neither the row fill nor a drawer can cover it.
    const HIMAGELIST images = HIMAGELIST(static_cast<std::uint32_t>(::SendMessageW(m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
    if (images && ::ImageList_GetImageCount(images) > 0) {
        LVITEMW lv;
        lv.mask = LVIF_IMAGE | LVIF_INDENT;
        lv.iItem = row;
        // Rows without an image have a negative index and are skipped.
        if (GetItem(&lv) && lv.iImage >= 0) {
            int cx = 0, cy = 0;
            ::ImageList_GetIconSize(images, &cx, &cy);
            // Centres the icon in the row: for a row from 50 to 75 and an icon 16 high, y is 50 +
            // 9 / 2 = 54 in whole numbers.
            const int y = item->rcItem.top + (item->rcItem.bottom - item->rcItem.top - cy) / 2;
            ::ImageList_DrawEx(images, lv.iImage, item->hDC, item->rcItem.left + lv.iIndent, y, cx, cy, CLR_DEFAULT,
                               CLR_DEFAULT, selected ? ILD_BLEND50 : ILD_IMAGE);
        }
    }
    dc->MoveTo(item->rcItem.left, item->rcItem.bottom - 1);
    dc->LineTo(item->rcItem.right, item->rcItem.bottom - 1);
    // The selection background is drawn in any case; the style decides only about the dotted
    // rectangle.
    if (selected && m_style.m_bFocusRect) dc->DrawFocusRect(&item->rcItem);

    ::SelectObject(item->hDC, oldPen);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
}

LRESULT CStyleListCtrl2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL) {
        const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
        const int top = GetTopIndex();
        // Drops wheel turns that cannot scroll any further. With 100 rows, 20 per page and row 80
        // on top, 100 <= 80 + 20 holds and a downward turn ends here; an upward one ends here when
        // row 0 is on top.
        if ((delta < 0 && GetItemCount() <= top + GetCountPerPage()) || (delta > 0 && top == 0)) return 0;
    }
    const bool mouse = message >= 0x201 && message <= 0x20E;
    const bool key = message >= WM_KEYDOWN && message <= 0x109;
    // WM_SETREDRAW sent from below enters this method again and leaves by this line, as it is
    // neither a mouse nor a key message.
    if (!(mouse || key) || !HasSmallImages()) return CListCtrl::WindowProc(message, wParam, lParam);
    // With row images the list view repaints in steps; the rows are shown once it is done.
    if (mouse) {
        SendMessage(WM_SETREDRAW, FALSE);
        // Setting the same timer again restarts it, so a burst of messages ends in one repaint:
        // with messages at 0 and 30 ms, OnTimer runs at about 80 ms.
        SetTimer(RedrawTimer, 50);
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        SendMessage(WM_SETREDRAW, TRUE);
        return result;
    }
    if (message == WM_KEYDOWN) {
        // The selection is noted before the key is handled, to tell afterwards whether a repaint
        // is needed. Moving from row 3 to row 4 leaves the count at 1 but changes the first
        // selected row, so the list is repainted.
        const UINT count = GetSelectedCount();
        const int first = GetNextItem(-1, LVNI_SELECTED);
        SendMessage(WM_SETREDRAW, FALSE);
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        SendMessage(WM_SETREDRAW, TRUE);
        if (count != GetSelectedCount() || first != GetNextItem(-1, LVNI_SELECTED)) Invalidate();
        return result;
    }
    // The remaining key messages repaint the list without comparing the selection.
    SendMessage(WM_SETREDRAW, FALSE);
    const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
    Invalidate();
    SendMessage(WM_SETREDRAW, TRUE);
    return result;
}

void CStyleListCtrl2::OnTimer(UINT_PTR id)
{
    // Timers with other ids may belong to the list view itself, so they go on to it.
    if (id != RedrawTimer) {
        Default();
        return;
    }
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
    // Windows timers repeat until they are killed; this one is meant to run once after the last
    // mouse message.
    KillTimer(RedrawTimer);
}

void CStyleListCtrl2::OnMouseMove(UINT, CPoint point)
{
    // The lambda gives the shared step this generation's drawer type; columns without a drawer
    // yield null and are passed over.
    zrctrls::MoveOverDrawers(*this, [this](unsigned c) { return m_style.GetListItemClass(c); },
                             zrctrls::DrawerHover { m_bTracking, m_hoverRow, m_hoverColumn }, point);
    Default();
}

void CStyleListCtrl2::OnMouseLeave()
{
    zrctrls::LeaveDrawers(*this, [this](unsigned c) { return m_style.GetListItemClass(c); },
                          zrctrls::DrawerHover { m_bTracking, m_hoverRow, m_hoverColumn });
    Default();
}

void CStyleListCtrl2::OnLButtonDown(UINT, CPoint point)
{
    if (zrctrls::PressDrawer(*this, [this](unsigned c) { return m_style.GetListItemClass(c); }, point)) return;
    Default();
}

void CStyleListCtrl2::OnLButtonUp(UINT, CPoint point)
{
    zrctrls::ReleaseDrawer(*this, [this](unsigned c) { return m_style.GetListItemClass(c); }, point);
    Default();
}

void CStyleListCtrl2::OnNcPaint()
{
    Default();
    const COLORREF inner = m_style.m_headerStyle.m_clrBackground;
    // Passing `inner` asks for the second frame, drawn in the header's background colour inside
    // the border.
    zrctrls::PaintListFrame(*this, m_style.m_clrBorder, &inner, m_style.m_headerStyle.m_clrLine);
}
