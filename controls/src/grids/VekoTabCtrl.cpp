#include "controls/VekoTabCtrl.h"

#include <algorithm>
#include <cwchar>

#include "controls/VKTCtrlConfig.h"
#include "statics/DrawHelpers.h"

using C = CVKTCtrlConfig;

namespace {

constexpr size_t TextChars = 31;  // the record holds 32 with the terminator
constexpr int IconSide = 16;
constexpr int IconIndent = 5;

void CopyText(tagVekoTabItem& item, const wchar_t* text)
{
    std::wcsncpy(item.szText, text ? text : L"", TextChars);
    item.szText[TextChars] = 0;
}

bool CursorIn(HWND hwnd, const RECT& r)
{
    POINT cursor {};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(hwnd, &cursor);
    return ::PtInRect(&r, cursor);
}

HICON SpinIcon(bool disabled, bool over, HICON pressed, HICON hover, HICON normal, HICON disabledIcon)
{
    if (disabled) return disabledIcon;
    if (!over) return normal;
    return ::GetKeyState(VK_LBUTTON) < 0 ? pressed : hover;
}

}  // namespace

IMPLEMENT_DYNAMIC(CVekoTabCtrl, CVekoControl)

BEGIN_MESSAGE_MAP(CVekoTabCtrl, CVekoControl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CVekoTabCtrl::CVekoTabCtrl()
{
    C::InitTabCtrl();
    m_nItemHeight = C::m_TabItemHeight;
    m_hTabFont = C::m_TabFont;
    m_nCapWidthL = C::m_TabItemWidthL;
    m_nCapWidthR = C::m_TabItemWidthR;
    m_nSpinWidth = C::m_TabSpinWidth;
    m_clrBorder = m_clrBk;
    m_nCtrlClass = ClassTab;
    m_bTrackLeave = true;
}

CVekoTabCtrl::~CVekoTabCtrl()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// ---- Tabs ----

long CVekoTabCtrl::InsertItem(int index, const wchar_t* text)
{
    index = std::clamp(index, 0, GetItemCount());
    tagVekoTabItem item {};
    CopyText(item, text);
    CalcItemWidth(&item);
    m_vecItems.insert(m_vecItems.begin() + index, item);
    CalcLayout();
    Recompose();
    return 0;
}

long CVekoTabCtrl::InsertItem(int, TCITEMW*) { return 0; }

long CVekoTabCtrl::InsertItem(int, const wchar_t*, int) { return 0; }

long CVekoTabCtrl::InsertItem(UINT, int, const wchar_t*, int, LPARAM) { return 0; }

int CVekoTabCtrl::SetItemText(int index, const wchar_t* text)
{
    if (index < 0 || index >= GetItemCount()) return -1;
    CopyText(m_vecItems[index], text);
    CalcItemWidth(&m_vecItems[index]);
    CalcLayout();
    DrawMem();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

int CVekoTabCtrl::SetItemData(int index, DWORD data)
{
    if (index < 0 || index >= GetItemCount()) return -1;
    m_vecItems[index].dwData = data;
    return 0;
}

BOOL CVekoTabCtrl::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount()) return FALSE;
    m_vecItems.erase(m_vecItems.begin() + index);
    bool notify = false;
    if (m_nCurSel > index) {
        --m_nCurSel;
    } else if (m_nCurSel == index) {
        if (m_nCurSel >= GetItemCount()) m_nCurSel = GetItemCount() - 1;
        notify = true;
    }
    CalcLayout();
    Recompose();
    if (notify) NotifySelChange();
    return TRUE;
}

BOOL CVekoTabCtrl::DeleteAllItems()
{
    m_vecItems.clear();
    m_bOverflow = false;
    m_nFirstItem = 0;
    m_nHoverItem = -1;
    m_nCurSel = -1;
    DrawMem();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return TRUE;
}

int CVekoTabCtrl::GetCurSel() const { return m_vecItems.empty() ? -1 : m_nCurSel; }

// The first visible tab that shows `selection` as the last one, when it lies beyond.
int CVekoTabCtrl::FirstToShow(int selection) const
{
    const int room = (m_rcItems.right - m_rcItems.left) - 2 * m_nSpinWidth;
    if (!(m_dwTabFlags & 1)) {
        if (m_nEqualWidth <= 0) return m_nFirstItem;
        const int fit = room / m_nEqualWidth;
        return selection >= m_nFirstItem + fit ? selection - fit + 1 : m_nFirstItem;
    }
    int first = selection;
    int sum = m_vecItems[selection].nWidth;
    while (first > 0 && sum + m_nItemSpace + m_vecItems[first - 1].nWidth <= room) {
        --first;
        sum += m_nItemSpace + m_vecItems[first].nWidth;
    }
    return std::max(first, m_nFirstItem);
}

int CVekoTabCtrl::SetCurSel(int index)
{
    if (index == m_nCurSel) return m_nCurSel;
    m_nCurSel = index;
    const int before = m_nFirstItem;
    if (m_bOverflow && index >= 0 && index < GetItemCount()) {
        if (index < m_nFirstItem)
            m_nFirstItem = index;
        else
            m_nFirstItem = FirstToShow(index);
    }
    if (m_nFirstItem != before) CalcLayout();
    Recompose();
    return m_nCurSel;
}

void CVekoTabCtrl::SetItemAequilate(bool equal)
{
    if (equal)
        m_dwTabFlags &= ~1u;
    else
        m_dwTabFlags |= 1u;
}

void CVekoTabCtrl::SetBorderColor(COLORREF color, bool redraw)
{
    if (color == m_clrBorder) return;
    m_clrBorder = color;
    if (color != m_clrBk) m_bBorder = true;
    if (!redraw) return;
    DrawMem();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVekoTabCtrl::Recompose()
{
    CalcHoverItem();
    DrawMem();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVekoTabCtrl::NotifySelChange()
{
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    const int id = ::GetDlgCtrlID(m_hWnd);
    NMHDR header { m_hWnd, static_cast<UINT_PTR>(id), TCN_SELCHANGE };
    ::SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
}

// ---- Layout ----

void CVekoTabCtrl::CalcItemWidth(tagVekoTabItem* item)
{
    if (!item) return;
    HDC dc = ::GetDC(m_hWnd);
    SIZE extent {};
    if (dc) ::GetTextExtentPoint32W(dc, item->szText, static_cast<int>(std::wcslen(item->szText)), &extent);
    ::ReleaseDC(m_hWnd, dc);
    item->nWidth = extent.cx + 2 * m_nTextMargin;
}

void CVekoTabCtrl::CalcLayout()
{
    RECT client {};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    m_rcItems = client;
    m_bOverflow = false;
    const int width = client.right;
    const int count = GetItemCount();
    const int gap = m_nItemSpace;

    if (!(m_dwTabFlags & 1)) {
        m_nEqualWidth = 0;
        for (const auto& item : m_vecItems) m_nEqualWidth = std::max(m_nEqualWidth, item.nWidth);
        for (auto& item : m_vecItems) item.nWidth = m_nEqualWidth;
        m_bOverflow = width < count * m_nEqualWidth + m_nLeftSpace;
        if (m_nFirstItem != 0) {
            if (!m_bOverflow) {
                m_nFirstItem = 0;
            } else if (m_nEqualWidth > 0) {
                const int fit = (m_rcItems.right - m_rcItems.left - 2 * m_nSpinWidth) / m_nEqualWidth;
                if (m_nFirstItem + fit > count) m_nFirstItem = count - fit;
            }
        }
        if (count == 0) m_nFirstItem = 0;
    } else {
        int sum = gap;
        for (int i = m_nFirstItem; i < count; ++i) sum += m_vecItems[i].nWidth + gap;
        if (sum > width) {
            m_bOverflow = true;
        } else {
            m_nFirstItem = 0;
            int back = -gap;
            for (int i = count - 1; i >= 0; --i) {
                back += m_vecItems[i].nWidth + gap;
                if (back > width) {
                    m_bOverflow = true;
                    m_nFirstItem = i + 1;
                    break;
                }
            }
        }
    }
    m_nFirstItem = std::clamp(m_nFirstItem, 0, std::max(count - 1, 0));

    if (m_bOverflow) {
        m_rcItems.right -= 2 * m_nSpinWidth;
        m_rcSpinL = RECT { m_rcItems.right, client.top, m_rcItems.right + m_nSpinWidth, client.bottom };
        m_rcSpinR = RECT { m_rcSpinL.right, client.top, m_rcSpinL.right + m_nSpinWidth, client.bottom };
    }
    int x = m_nLeftSpace;
    for (int i = 0; i < count; ++i) {
        tagVekoTabItem& item = m_vecItems[i];
        if (i < m_nFirstItem) {
            item.rcItem = RECT {};
            continue;
        }
        item.rcItem = RECT { x, 0, x + item.nWidth, m_nItemHeight };
        x += item.nWidth + gap;
    }
}

// ---- Hit testing ----

int CVekoTabCtrl::HitTest(TCHITTESTINFO* info)
{
    if (!info) return -1;
    info->flags = TCHT_NOWHERE;
    if (IsVisible(m_nCurSel) && ::PtInRect(&m_vecItems[m_nCurSel].rcItem, info->pt)) return m_nCurSel;
    for (int i = GetItemCount() - 1; i >= m_nFirstItem; --i) {
        const tagVekoTabItem& item = m_vecItems[i];
        if (!::PtInRect(&item.rcItem, info->pt)) continue;
        info->flags = TCHT_ONITEMLABEL;
        if (item.hIcon) {
            const int left = item.rcItem.left + m_nTextMargin + IconIndent;
            const int top = (item.rcItem.top + item.rcItem.bottom - 1) / 2 - IconSide / 2;
            const RECT icon { left, top, left + IconSide, top + IconSide };
            if (::PtInRect(&icon, info->pt)) info->flags |= TCHT_ONITEMICON;
        }
        return i;
    }
    return -1;
}

void CVekoTabCtrl::CalcHoverItem()
{
    if (!m_hWnd) return;
    POINT cursor {};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    m_nHoverItem = -1;
    if (::PtInRect(&m_rcItems, cursor)) {
        TCHITTESTINFO info { cursor, 0 };
        const int hit = HitTest(&info);
        if (hit >= 0) m_nHoverItem = hit;
    } else if (m_bOverflow) {
        if (::PtInRect(&m_rcSpinL, cursor))
            m_nHoverItem = HoverSpinLeft;
        else if (::PtInRect(&m_rcSpinR, cursor))
            m_nHoverItem = HoverSpinRight;
    }
}

// ---- Drawing ----

void CVekoTabCtrl::DrawFG(CDC* dc, RECT*)
{
    if (!dc) return;
    const HDC hdc = dc->m_hDC;
    ::IntersectClipRect(hdc, m_rcItems.left, m_rcItems.top, m_rcItems.right, m_rcItems.bottom);
    for (int i = GetItemCount() - 1; i >= m_nFirstItem; --i)
        if (i != m_nCurSel && i != m_nHoverItem) DrawItem(dc, i);
    if (m_nHoverItem != m_nCurSel) DrawItem(dc, m_nHoverItem);
    if (m_bBorder) {
        RECT client {};
        ::GetClientRect(m_hWnd, &client);
        DrawSolidLine(hdc, client.left, client.bottom - 1, client.right, client.bottom - 1, m_clrBorder);
    }
    DrawItem(dc, m_nCurSel);
    ::SelectClipRgn(hdc, HRGN());
    DrawSpin(dc);
}

void CVekoTabCtrl::DrawItem(CDC* dc, int index)
{
    if (!dc || !IsVisible(index)) return;
    const HDC hdc = dc->m_hDC;
    const tagVekoTabItem& item = m_vecItems[index];
    HICON left = C::m_TabItemIcon_Nor_L;
    HICON right = C::m_TabItemIcon_Nor_R;
    HBITMAP middle = C::m_TabItemBmp_Nor;
    COLORREF text = C::m_TabTxtClr;
    if (index == m_nCurSel) {
        left = C::m_TabItemIcon_Select_L;
        right = C::m_TabItemIcon_Select_R;
        middle = C::m_TabItemBmp_Select;
        text = C::m_TabTxtClr_Select;
    } else if (index == m_nHoverItem) {
        left = C::m_TabItemIcon_Hover_L;
        right = C::m_TabItemIcon_Hover_R;
        middle = C::m_TabItemBmp_Hover;
        text = C::m_TabTxtClr_Hover;
    }
    DrawIconsAndBitmap(hdc, &item.rcItem, left, m_nCapWidthL, middle, right, m_nCapWidthR);

    RECT place = item.rcItem;
    place.left += m_nTextMargin;
    place.right -= m_nTextMargin;
    place.top = (item.rcItem.top + item.rcItem.bottom - C::m_TabFontHeight + 1) / 2;
    place.bottom = place.top + C::m_TabFontHeight;
    const HGDIOBJ oldFont = ::SelectObject(hdc, m_hTabFont);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, text);
    ::DrawTextW(hdc, item.szText, -1, &place, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    ::SelectObject(hdc, oldFont);
}

void CVekoTabCtrl::DrawSpin(CDC* dc)
{
    if (!dc || !m_bOverflow) return;
    const HDC hdc = dc->m_hDC;
    const bool atStart = m_nFirstItem == 0;
    const bool atEnd = m_vecItems.empty() || m_rcItems.right >= m_vecItems.back().rcItem.right;
    const HICON left = SpinIcon(atStart, CursorIn(m_hWnd, m_rcSpinL), C::m_TabSpinIcon_L_Press,
                                C::m_TabSpinIcon_L_Hover, C::m_TabSpinIcon_L_Nor, C::m_TabSpinIcon_L_Disable);
    const HICON right = SpinIcon(atEnd, CursorIn(m_hWnd, m_rcSpinR), C::m_TabSpinIcon_R_Press,
                                 C::m_TabSpinIcon_R_Hover, C::m_TabSpinIcon_R_Nor, C::m_TabSpinIcon_R_Disable);
    if (left) ::DrawIconEx(hdc, m_rcSpinL.left, m_rcSpinL.top, left, m_nSpinWidth, m_nItemHeight, 0, HBRUSH(), DI_NORMAL);
    if (right)
        ::DrawIconEx(hdc, m_rcSpinR.left, m_rcSpinR.top, right, m_nSpinWidth, m_nItemHeight, 0, HBRUSH(), DI_NORMAL);
}

// ---- Mouse ----

void CVekoTabCtrl::OnLButtonDown(UINT, CPoint point)
{
    if (::PtInRect(&m_rcItems, point)) {
        TCHITTESTINFO info { point, 0 };
        const int hit = HitTest(&info);
        if (hit >= 0 && hit != m_nCurSel) {
            m_nCurSel = hit;
            Recompose();
            NotifySelChange();
        }
    } else if (m_bOverflow) {
        const int before = m_nFirstItem;
        if (::PtInRect(&m_rcSpinL, point) && m_nFirstItem > 0)
            --m_nFirstItem;
        else if (::PtInRect(&m_rcSpinR, point) && m_nFirstItem < GetItemCount())
            ++m_nFirstItem;
        if (m_nFirstItem != before) {
            CalcLayout();
            Recompose();
        }
    }
    Default();
}

void CVekoTabCtrl::OnLButtonUp(UINT, CPoint)
{
    Recompose();
    Default();
}

void CVekoTabCtrl::OnMouseLeave()
{
    Recompose();
    Default();
}

void CVekoTabCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    const int before = m_nHoverItem;
    CalcHoverItem();
    if (m_nHoverItem != before) {
        DrawMem();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    CVekoControl::OnMouseMove(nFlags, point);
}
