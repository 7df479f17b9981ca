/*
 * Draws an owner-drawn report list cell by cell from a style record, and passes mouse events to
 * the drawer of the cell they hit. For each row DrawItem fills the background, then gets a text
 * colour for each cell and lets the style choose between the column's drawer and the default one.
 * Mouse handlers use the same lookup by column, so one drawer both paints a cell and answers for
 * it. InitHeaderCtrl hands the header part of the style on and can subclass the header only after
 * the list window exists. The style records of both generations are implemented here.
 */
#include "controls/StyleListCtrl.h"

#include "controls/VKTCtrlConfig.h"
#include "lists/ColumnVector.h"
#include "lists/ListLook.h"
#include "lists/StyleListSteps.h"

namespace {

// Hands the drawer to `owned` only once it has its place in the column vector. If storing fails
// the drawer is released at once, so the caller gives it up in either case.
template <class Drawer>
bool StoreOwnedDrawer(std::vector<Drawer*>& drawers, SharedListDrawers<Drawer>& owned, UINT column, Drawer* drawer)
{
    if (!zrctrls::StoreAtColumn(drawers, column, drawer)) {
        if (drawer) drawer->Release();
        return false;
    }
    owned.Hold(drawer);
    return true;
}

}  // namespace

// ---- Style records ----

VekoListStyle::VekoListStyle()
    : m_clrSelect(::GetSysColor(COLOR_HIGHLIGHT)), m_clrSelectText(::GetSysColor(COLOR_HIGHLIGHTTEXT))
{
}

bool VekoListStyle::SetListItemClass(UINT column, CListItemEx* drawer)
{
    return StoreOwnedDrawer(m_drawers, m_owned, column, drawer);
}
CListItemEx* VekoListStyle::GetListItemClass(UINT column) const { return zrctrls::AtColumn(m_drawers, column); }
bool VekoListStyle::SetItemTextColor(UINT column, ListTextColorFunc func) { return zrctrls::StoreAtColumn(m_colorFuncs, column, func); }
ListTextColorFunc VekoListStyle::GetItemTextColor(UINT column) const { return zrctrls::AtColumn(m_colorFuncs, column); }

void VekoListStyle::DrawListItem(CDC* dc, CRect* rect, UINT row, UINT column, const wchar_t* text)
{
    CListItemEx* drawer = GetListItemClass(column);
    if (!drawer) drawer = &m_defaultDrawer;
    drawer->Draw(dc, rect, static_cast<int>(row), static_cast<int>(row), text, m_uFormat);
}

VekoListStyle2::VekoListStyle2()
    : m_nRowHeight(zrctrls::ScaledRound(25))
    , m_clrSelect(::GetSysColor(COLOR_HIGHLIGHT))
    , m_clrSelectText(::GetSysColor(COLOR_HIGHLIGHTTEXT))
{
}

bool VekoListStyle2::SetListItemClass(UINT column, CListItemEx2* drawer)
{
    return StoreOwnedDrawer(m_drawers, m_owned, column, drawer);
}
CListItemEx2* VekoListStyle2::GetListItemClass(UINT column) const { return zrctrls::AtColumn(m_drawers, column); }
bool VekoListStyle2::SetItemTextColor(UINT column, ListTextColorFunc func) { return zrctrls::StoreAtColumn(m_colorFuncs, column, func); }
ListTextColorFunc VekoListStyle2::GetItemTextColor(UINT column) const { return zrctrls::AtColumn(m_colorFuncs, column); }

void VekoListStyle2::DrawListItem(CDC* dc, CRect* rect, UINT row, UINT column, const wchar_t* text)
{
    // A column's own drawer gets the general format and whatever font the DC already has. The font
    // and the column formats below apply only to the default drawer.
    if (CListItemEx2* drawer = GetListItemClass(column)) {
        drawer->Draw(dc, rect, static_cast<int>(row), static_cast<int>(column), text, m_uFormat);
        return;
    }
    HGDIOBJ oldFont = m_font.GetSafeHandle() ? HGDIOBJ(::SelectObject(*dc, m_font.GetSafeHandle())) : HGDIOBJ();
    const auto format = m_columnFormats.find(static_cast<int>(column));
    // A column format replaces m_uFormat and is not combined with it: with an entry for column 2
    // alone, column 2 uses that entry and column 1 uses m_uFormat.
    const UINT used = format == m_columnFormats.end() ? m_uFormat : static_cast<UINT>(format->second);
    m_defaultDrawer.Draw(dc, rect, static_cast<int>(row), static_cast<int>(column), text, used);
    // A font still selected in a DC cannot be deleted properly, so m_font must not stay behind in
    // the caller's DC.
    if (oldFont) ::SelectObject(*dc, oldFont);
}

// ---- First-generation list ----

BEGIN_MESSAGE_MAP(CStyleListCtrl, CListCtrl)
ON_WM_MEASUREITEM_REFLECT()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_NCPAINT()
END_MESSAGE_MAP()

CStyleListCtrl::CStyleListCtrl() : m_font(CVKTCtrlConfig::m_shfDefaultCW) {}

CStyleListCtrl::~CStyleListCtrl()
{
    // DrawItem puts the old pen back after each row, so no DC still holds this one.
    if (m_gridPen) ::DeleteObject(m_gridPen);
}

BOOL CStyleListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CListCtrl::Create(style, rect, parent, id)) return FALSE;
    // The header window comes into being with the list view, so it can only be styled after Create
    // has succeeded.
    InitHeaderCtrl();
    return TRUE;
}

// Can be called again after m_style has changed: the header takes the style each time but is
// subclassed only once.
void CStyleListCtrl::InitHeaderCtrl() { zrctrls::StyleListHeader(*this, m_header, m_style.m_headerStyle, this); }

CListItemEx* CStyleListCtrl::GetListItem(UINT, UINT column) const { return m_style.GetListItemClass(column); }

void CStyleListCtrl::SetTextFont(HFONT font)
{
    // Only the handle is kept, so the font must stay alive for as long as the list and its header
    // draw with it.
    m_font = font;
    m_header.SetTextFont(font);
}

void CStyleListCtrl::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    // A height of zero or less leaves the list view's own row height in place.
    if (measure && m_style.m_nRowHeight > 0) measure->itemHeight = static_cast<UINT>(m_style.m_nRowHeight);
}

void CStyleListCtrl::DrawFocusBK(CDC* dc, DRAWITEMSTRUCT* item) { zrctrls::FillItem(dc, item, m_style.m_clrSelect); }

void CStyleListCtrl::DrawRowBK(CDC* dc, DRAWITEMSTRUCT* item)
{
    // Rows count from 0, so rows 0, 2 and 4 get m_clrRow and rows 1, 3 and 5 get m_clrAltRow.
    zrctrls::FillItem(dc, item, (item->itemID % 2) ? m_style.m_clrAltRow : m_style.m_clrRow);
}

BOOL CStyleListCtrl::DrawFocusItemRect(CDC* dc, DRAWITEMSTRUCT* item)
{
    const bool selected = zrctrls::RowShownSelected(*this, item, m_bShowHighlightAlways);
    if (selected) DrawFocusBK(dc, item);
    else DrawRowBK(dc, item);
    return selected ? TRUE : FALSE;
}

void CStyleListCtrl::DrawItemGrid(CDC* dc, RECT& rect) { zrctrls::DrawCellGrid(dc, rect, m_style.m_bGrid); }

COLORREF CStyleListCtrl::GetItemColor(UINT row, UINT column, const wchar_t* text)
{
    // The callback receives the list, the cell and its text, so it can colour by content. A column
    // without one is drawn in black.
    ListTextColorFunc func = m_style.GetItemTextColor(column);
    return func ? func(this, static_cast<int>(row), static_cast<int>(column), text) : RGB(0, 0, 0);
}

void CStyleListCtrl::SetScroll(int row) { zrctrls::ScrollRowToTop(*this, row); }

void CStyleListCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    // The fill and the text drawing change these settings, and the DC belongs to the list view, so
    // they are saved here and restored at the end.
    const COLORREF oldText = dc->GetTextColor();
    const COLORREF oldBk = dc->GetBkColor();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Made at the first draw and reused for later rows until the destructor deletes it.
    if (!m_gridPen) m_gridPen = ::CreatePen(PS_SOLID, 1, m_style.m_clrGrid);
    HGDIOBJ oldPen = ::SelectObject(item->hDC, m_gridPen);
    HGDIOBJ oldFont = m_font ? HGDIOBJ(::SelectObject(item->hDC, m_font)) : HGDIOBJ();

    const int row = static_cast<int>(item->itemID);
    // Fills the whole row, so it must come before the cells or it would paint over their text.
    const BOOL selected = DrawFocusItemRect(dc, item);
    const std::vector<CRect> cells = zrctrls::RowCellRects(*this, item);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const CString text = GetItemText(row, i);
        const COLORREF colour = GetItemColor(static_cast<UINT>(row), static_cast<UINT>(i), text.GetString());
        CRect cell = cells[static_cast<size_t>(i)];
        cell.left += 1;
        // A select colour of 0 counts as unset, and the cell then keeps its own colour even in a
        // selected row.
        const COLORREF saved = dc->SetTextColor(selected && m_style.m_clrSelectText ? m_style.m_clrSelectText : colour);
        m_style.DrawListItem(dc, &cell, static_cast<UINT>(row), static_cast<UINT>(i), text.GetString());
        dc->SetTextColor(saved);
        DrawItemGrid(dc, cell);
    }
    // The line lies on the row's last pixel row: for a row from y = 50 to 75 it is drawn at y =
    // 74.
    dc->MoveTo(item->rcItem.left, item->rcItem.bottom - 1);
    dc->LineTo(item->rcItem.right, item->rcItem.bottom - 1);
    // DrawFocusRect inverts pixels and a second call would remove the rectangle, so it comes once,
    // after the row is complete.
    if (selected) dc->DrawFocusRect(&item->rcItem);

    ::SelectObject(item->hDC, oldPen);
    if (oldFont) ::SelectObject(item->hDC, oldFont);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
}

void CStyleListCtrl::OnMouseMove(UINT, CPoint point)
{
    // DrawerHover holds references, so the shared step updates this list's tracking flag and
    // hovered cell directly.
    zrctrls::MoveOverDrawers(*this, [this](unsigned c) { return m_style.GetListItemClass(c); },
                             zrctrls::DrawerHover { m_bTracking, m_hoverRow, m_hoverColumn }, point);
    Default();
}

void CStyleListCtrl::OnMouseLeave()
{
    zrctrls::LeaveDrawers(*this, [this](unsigned c) { return m_style.GetListItemClass(c); },
                          zrctrls::DrawerHover { m_bTracking, m_hoverRow, m_hoverColumn });
    Default();
}

void CStyleListCtrl::OnLButtonDown(UINT, CPoint point)
{
    // A press the drawer takes is kept from the list view, which then does not select the row.
    if (zrctrls::PressDrawer(*this, [this](unsigned c) { return m_style.GetListItemClass(c); }, point)) return;
    Default();
}

void CStyleListCtrl::OnLButtonUp(UINT, CPoint point)
{
    // Unlike a press, a release goes on to the list view whether or not a drawer handled it.
    zrctrls::ReleaseDrawer(*this, [this](unsigned c) { return m_style.GetListItemClass(c); }, point);
    Default();
}

void CStyleListCtrl::OnNcPaint()
{
    // The standard non-client painting runs first; otherwise it would cover the frame.
    Default();
    zrctrls::PaintListFrame(*this, m_style.m_clrBorder, nullptr, 0);
}
