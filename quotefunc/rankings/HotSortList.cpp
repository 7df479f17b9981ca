#include "rankings/HotSortList.h"

#include <algorithm>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// DrawText formats of the name: right-aligned, or left-aligned in a compact list.
constexpr UINT NameFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
constexpr UINT CompactNameFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
// The colour of a row that shows no entry.
constexpr COLORREF UnknownRowColour = 0x00FFFF;
// Name, price and the category's value.
constexpr int HotSortColumns = 3;

void FillRect(CDC& dc, const CRect& rect, COLORREF colour)
{
    const HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc.GetSafeHdc(), &rect, brush);
    ::DeleteObject(brush);
}

void Line(CDC& dc, int left, int right, int y)
{
    dc.MoveTo(left, y);
    dc.LineTo(right, y);
}

bool IsOwnStock(const Veko::STKPTR& stock)
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto advance = GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!quotes || !advance) return false;
    const auto block = quotes->GetFavouritesBlock();
    return block && block->Contains(stock);
}

}  // namespace

int CListHotItem::OnLButtonDown(int, int, const CPoint&) { return 0; }
int CListHotItem::OnLButtonUp(int, int, const CPoint&) { return 0; }

BEGIN_MESSAGE_MAP(CHotSortList, CStyleListCtrl)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_NOTIFY_REFLECT(NM_CLICK, OnClickRow)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClickRow)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClickRow)
END_MESSAGE_MAP()

BOOL CHotSortList::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CListCtrl::Create(style, rect, parent, id)) return FALSE;
    // A click on the price selects its row, which the point-price order then takes.
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    return TRUE;
}

const HotRankEntry* CHotSortList::EntryOfRow(int row) const
{
    if (row < 0 || row >= GetItemCount()) return nullptr;
    const DWORD_PTR index = GetItemData(row);
    return index < shownEntries.size() ? &shownEntries[index] : nullptr;
}

bool CHotSortList::IsPriceHot(int row) const
{
    const auto found = priceHotRows.find(row);
    return found != priceHotRows.end() && found->second;
}

CRect CHotSortList::RowRect(const DRAWITEMSTRUCT& item) const
{
    CRect client;
    GetClientRect(&client);
    CRect row(item.rcItem);
    row.left = client.left;
    row.right = client.right;
    if (static_cast<int>(item.itemID) == GetItemCount() - 1) row.bottom = std::max(row.bottom, client.bottom);
    return row;
}

void CHotSortList::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item) return;
    const CRect rowRect = RowRect(*item);
    if (rowRect.IsRectEmpty()) return;
    CDC* target = CDC::FromHandle(item->hDC);
    const HDC rowDC = RowMemory(item->hDC, rowRect.Width(), rowRect.Height());
    if (!rowDC) return;
    CDC& memory = *CDC::FromHandle(rowDC);
    memory.SetWindowOrg(rowRect.left, rowRect.top);
    FillRect(memory, rowRect, QuoteTheme.background);

    DRAWITEMSTRUCT drawn = *item;
    drawn.hDC = memory.GetSafeHdc();
    drawn.rcItem = rowRect;
    DrawFocusItemRect(&memory, &drawn);
    memory.SetBkMode(TRANSPARENT);
    const int row = static_cast<int>(item->itemID);
    const UINT savedFormat = m_style.m_uFormat;
    for (int column = 0; column < HotSortColumns; ++column) {
        const CString text = GetItemText(row, column);
        CRect cell;
        GetSubItemRect(row, column, LVIR_LABEL, cell);
        cell.left += 1;
        HFONT font = QuoteTheme.numberFont;
        m_style.m_uFormat = savedFormat;
        if (column == 0) {
            font = compact ? QuoteTheme.mediumFont : QuoteTheme.commonFont;
            m_style.m_uFormat = compact ? CompactNameFormat : NameFormat;
        } else if (column == 1) {
            HGDIOBJ measured = font ? HGDIOBJ(::SelectObject(memory.GetSafeHdc(), font)) : HGDIOBJ();
            const bool hot = MouseOverPrice(memory, row, cell, text);
            if (measured) ::SelectObject(memory.GetSafeHdc(), measured);
            priceHotRows[row] = hot;
            if (hot) font = QuoteTheme.underlinedNumberFont;
        }
        HGDIOBJ oldFont = font ? HGDIOBJ(::SelectObject(memory.GetSafeHdc(), font)) : HGDIOBJ();
        memory.SetTextColor(GetItemColor(static_cast<UINT>(row), static_cast<UINT>(column), text.GetString()));
        m_style.DrawListItem(&memory, &cell, static_cast<UINT>(row), static_cast<UINT>(column), text.GetString());
        if (oldFont) ::SelectObject(memory.GetSafeHdc(), oldFont);
    }
    m_style.m_uFormat = savedFormat;

    memory.SetWindowOrg(0, 0);
    target->BitBlt(rowRect.left, rowRect.top, rowRect.Width(), rowRect.Height(), &memory, 0, 0, SRCCOPY);
}

CHotSortList::~CHotSortList() { ReleaseRowMemory(); }

HDC CHotSortList::RowMemory(HDC target, int width, int height)
{
    if (m_rowDC && width <= m_rowSize.cx && height <= m_rowSize.cy) return m_rowDC;
    ReleaseRowMemory();
    m_rowDC = ::CreateCompatibleDC(target);
    m_rowBitmap = ::CreateCompatibleBitmap(target, width, height);
    if (!m_rowDC || !m_rowBitmap) {
        ReleaseRowMemory();
        return HDC();
    }
    m_rowOld = HGDIOBJ(::SelectObject(m_rowDC, m_rowBitmap));
    m_rowSize = { width, height };
    return m_rowDC;
}

void CHotSortList::ReleaseRowMemory()
{
    if (m_rowDC && m_rowOld) ::SelectObject(m_rowDC, m_rowOld);
    if (m_rowBitmap) ::DeleteObject(m_rowBitmap);
    if (m_rowDC) ::DeleteDC(m_rowDC);
    m_rowDC = {};
    m_rowBitmap = {};
    m_rowOld = {};
    m_rowSize = {};
}

CRect CHotSortList::PriceBox(CDC& dc, const CRect& cell, const CString& text) const
{
    const CSize size = dc.GetTextExtent(text);
    CRect box(cell);
    box.left = std::max(cell.left, cell.right - (size.cx + 5));
    return box;
}

bool CHotSortList::MouseOverPrice(CDC& dc, int row, const CRect& cell, const CString& text) const
{
    if (!EnablePointOrder || row != m_hoverRow || m_hoverColumn != 1) return false;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    return PriceBox(dc, cell, text).PtInRect(cursor) != FALSE;
}

BOOL CHotSortList::DrawFocusItemRect(CDC* dc, DRAWITEMSTRUCT* item)
{
    const int row = static_cast<int>(item->itemID);
    const bool selected = m_bShowHighlightAlways ? row == GetNextItem(-1, LVNI_SELECTED)
                                                 : (item->itemState & ODS_SELECTED) && selectionOwner;
    if (selected) DrawFocusBK(dc, item);
    else DrawRowBK(dc, item);
    return selected ? TRUE : FALSE;
}

void CHotSortList::DrawFocusBK(CDC* dc, DRAWITEMSTRUCT* item)
{
    const CRect rect(item->rcItem);
    if (SelectedRowMode == 1 || SelectedRowMode == 3) FillRect(*dc, rect, QuoteTheme.selectedRowBackground);
    const HPEN pen = ::CreatePen(PS_SOLID, 1, QuoteTheme.selectedRowFrame);
    const HGDIOBJ oldPen = ::SelectObject(dc->GetSafeHdc(), pen);
    if (SelectedRowMode == 2 || SelectedRowMode == 3) Line(*dc, rect.left, rect.right, rect.top);
    if (SelectedRowMode >= 0 && SelectedRowMode != 1) Line(*dc, rect.left, rect.right, rect.bottom - 1);
    ::SelectObject(dc->GetSafeHdc(), oldPen);
    ::DeleteObject(pen);
}

COLORREF CHotSortList::GetItemColor(UINT row, UINT column, const wchar_t*)
{
    const HotRankEntry* entry = EntryOfRow(static_cast<int>(row));
    if (column == 0) return entry && IsOwnStock(entry->Stock) ? QuoteTheme.ownStockName : QuoteTheme.nameText;
    if (!entry) return UnknownRowColour;
    // Without the advanced data service there is no reference: the flat colour, not a throw
    // in the middle of painting.
    const auto advance = GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const std::int32_t now = entry->Quote.Now;
    if (!advance || now == 0) return QuoteTheme.priceFlat;
    const std::int32_t reference = advance->GetRefPriceByKind(entry->Stock, PriceChangeMode);
    if (now == reference) return QuoteTheme.priceFlat;
    return now > reference ? QuoteTheme.priceRise : QuoteTheme.priceFall;
}

BOOL CHotSortList::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    FillRect(*dc, client, QuoteTheme.background);
    return TRUE;
}

void CHotSortList::OnMouseMove(UINT flags, CPoint point)
{
    LVHITTESTINFO hit {};
    hit.pt = point;
    if (SubItemHitTest(&hit) >= 0 && hit.iSubItem == 1) {
        CRect row;
        GetItemRect(hit.iItem, &row, LVIR_BOUNDS);
        InvalidateRect(&row, FALSE);
    }
    if (!trackingArmed) {
        TRACKMOUSEEVENT track {};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        track.dwHoverTime = HoverTime;
        trackingArmed = ::TrackMouseEvent(&track) != FALSE;
    }
    CStyleListCtrl::OnMouseMove(flags, point);
}

void CHotSortList::OnMouseHover(UINT, CPoint point)
{
    if (PointOnPriceText(point)) {
        // The user guide explains point-price orders where they start.
        if (const auto instructions = GetNamedService<Interface::InstructSvcI, L"InstructSvc">())
            instructions->Execute(L"ShowUserGuid", { { L"Name", L"Hot_Trade" }, { L"Type", L"Anchor" } }, {});
    }
    trackingArmed = false;
    Default();
}

bool CHotSortList::PointOnPriceText(const CPoint& point)
{
    LVHITTESTINFO hit {};
    hit.pt = point;
    if (SubItemHitTest(&hit) < 0 || hit.iSubItem != 1 || !EntryOfRow(hit.iItem)) return false;
    CRect cell;
    GetSubItemRect(hit.iItem, 1, LVIR_LABEL, cell);
    cell.left += 1;
    const CString text = GetItemText(hit.iItem, 1);
    if (text.IsEmpty()) return false;
    CClientDC dc(this);
    const HGDIOBJ old = QuoteTheme.numberFont ? HGDIOBJ(::SelectObject(dc.GetSafeHdc(), QuoteTheme.numberFont)) : HGDIOBJ();
    const bool on = PriceBox(dc, cell, text).PtInRect(point) != FALSE;
    if (old) ::SelectObject(dc.GetSafeHdc(), old);
    return on;
}

void CHotSortList::OnMouseLeave()
{
    trackingArmed = false;
    CStyleListCtrl::OnMouseLeave();
}

}  // namespace zrfunc
