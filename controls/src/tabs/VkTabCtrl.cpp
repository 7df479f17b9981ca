#include "controls/VkTabCtrl.h"

#include <algorithm>
#include <cwchar>

#include "controls/VKTCtrlConfig.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"
#include "platform/commctrl.h"
#include "sdk/ui/ThemeValues.h"
#include "common/ControlWindow.h"
#include "tabs/TradeTabParts.h"

namespace {

constexpr int VkTabCtrlCaptionChars = 31;
constexpr int MeasuredPadding = 30;
constexpr COLORREF DefaultAreaBack = 0xF0F0F0;

void CopyCaption(wchar_t (&to)[32], const wchar_t* from)
{
    std::wcsncpy(to, from ? from : L"", VkTabCtrlCaptionChars);
    to[VkTabCtrlCaptionChars] = L'\0';
}

COLORREF TradeAreaBack()
{
    COLORREF color = DefaultAreaBack;
    GetThemeColor(color, L"交易区域背景颜色");
    return color;
}

}  // namespace

CVkTabCtrl::CVkTabCtrl(int itemWidth, int rightAligned, int margin, int tabHeight)
    : m_nTabHeight(tabHeight)
    , m_nItemWidth(itemWidth)
    , m_nMargin(margin)
    , m_nRightAligned(rightAligned)
{
}

CVkTabCtrl::~CVkTabCtrl()
{
    if (m_hFont) ::DeleteObject(m_hFont);
}

BOOL CVkTabCtrl::Create(int id, CDialog* parent)
{
    m_nControlId = id;
    m_pDialog = parent;
    // The platform has no system cursors; a class without one shows the arrow.
    const LPCWSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS);
    return CWnd::Create(windowClass, L"VkTabCtrl", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

void CVkTabCtrl::SetTabFont(CFont* font)
{
    if (!font) return;
    const HFONT taken { font->Detach().value };
    if (m_hFont && m_hFont != taken) ::DeleteObject(m_hFont);
    m_hFont = taken;
}

int CVkTabCtrl::Add(const wchar_t* caption)
{
    tab_string item {};
    CopyCaption(item.text, caption);
    return m_items.Add(item);
}

void CVkTabCtrl::SetString(int index, const wchar_t* caption)
{
    if (!m_items.IsValidIndex(index)) return;
    CopyCaption(m_items[index].text, caption);
}

const wchar_t* CVkTabCtrl::GetString(int index) const
{
    return m_items.IsValidIndex(index) ? m_items[index].text : nullptr;
}

void CVkTabCtrl::Delete(int index)
{
    if (!m_items.IsValidIndex(index)) return;
    m_items.RemoveAt(index);
    m_nCurrent = zrctrls::CurrentAfterDelete(m_nCurrent, index);
}

void CVkTabCtrl::RemoveAll()
{
    m_items.RemoveAll();
    m_nCurrent = -1;
}

int CVkTabCtrl::MeasureCharWidth()
{
    if (m_nMeasured) return m_nMeasured;
    const HWND hwnd = GetSafeHwnd();
    const HDC dc = ::GetDC(hwnd);
    HGDIOBJ old {};
    if (m_hFont) old = ::SelectObject(dc, m_hFont);
    SIZE size {};
    ::GetTextExtentPoint32W(dc, L"试", 1, &size);
    if (m_hFont) ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    m_nMeasured = size.cx + MeasuredPadding;
    return m_nMeasured;
}

int CVkTabCtrl::GetItemWidth(int index)
{
    if (!m_items.IsValidIndex(index)) return 0;
    tab_string& item = m_items[index];
    if (item.width == 0) item.width = m_nItemWidth ? m_nItemWidth : MeasureCharWidth();
    return item.width;
}

int CVkTabCtrl::GetItemRect(int index, RECT* rect)
{
    if (!rect || !m_items.IsValidIndex(index)) return 0;
    rect->top = 0;
    rect->bottom = m_nTabHeight;
    if (!m_nRightAligned) {
        int x = m_nMargin;
        for (int i = 0; i < index; ++i) x += GetItemWidth(i) + m_nMargin;
        rect->left = x;
        rect->right = x + GetItemWidth(index);
        return 1;
    }
    // From the right edge: neighbours overlap by the margin.
    int right = m_nWidth - m_nMargin;
    for (int i = Count() - 1; i > index; --i) right = right - GetItemWidth(i) + m_nMargin;
    rect->right = right;
    rect->left = right - GetItemWidth(index);
    return 1;
}

int CVkTabCtrl::ItemAtPosI(int x, int y, int* distance)
{
    return zrctrls::TabAtPoint(Count(), m_nTabHeight, x, y, distance, [this](int i) {
        RECT r {};
        GetItemRect(i, &r);
        return r;
    });
}

int CVkTabCtrl::GetProperWidth()
{
    int width = m_nMargin + 4;
    for (int i = 0; i < Count(); ++i) width += GetItemWidth(i);
    return width;
}

void CVkTabCtrl::GetClientRect(CRect& rect) const
{
    rect = zrctrls::TabPageClient(m_rcPage, m_nMargin);
}

void CVkTabCtrl::InvalidateTab(int index)
{
    RECT r;
    if (GetItemRect(index, &r)) zrctrls::InvalidateTab(GetSafeHwnd(), r);
}

void CVkTabCtrl::TabIndex(int index, int quiet)
{
    if (index < -1 || index >= Count()) return;
    UINT code = TCN_SELCHANGING;
    if (index != m_nCurrent) {
        InvalidateTab(m_nCurrent);
        InvalidateTab(index);
        m_nCurrent = index;
        if (GetSafeHwnd()) UpdateWindow();
        code = TCN_SELCHANGE;
    }
    if (!quiet) zrctrls::SendTabNotice(m_pDialog, m_nControlId, GetSafeHwnd(), 0, code);
}

void CVkTabCtrl::HotIndex(int index)
{
    if (index == m_nHot) return;
    InvalidateTab(m_nHot);
    InvalidateTab(index);
    m_nHot = index;
    if (GetSafeHwnd()) UpdateWindow();
}

void CVkTabCtrl::OnSize(int cx, int cy)
{
    m_nWidth = cx;
    m_nHeight = cy;
    m_rcPage = zrctrls::TabPageRect(m_nTabsOnTop, cx, cy, m_nTabHeight);
}

void CVkTabCtrl::OnMouseMove(POINT point)
{
    if (!m_bTracking) m_bTracking = zrctrls::TrackLeave(GetSafeHwnd());
    HotIndex(ItemAtPosI(point.x, point.y, nullptr));
}

void CVkTabCtrl::OnMouseLeave()
{
    m_bTracking = false;
    m_nHot = -1;
    // Only the tabs change: they are drawn again straight onto the window.
    m_bRepaintTabsOnly = true;
    zrctrls::DrawOnClientDc(GetSafeHwnd(), [this](HDC dc, const RECT& client) { DrawTabs(dc, client); });
    m_bRepaintTabsOnly = false;
}

void CVkTabCtrl::OnPaint()
{
    zrctrls::PaintThroughDrawItem(GetSafeHwnd(), m_nControlId, [](HDC dc, const RECT& client) {
        const HBRUSH back = ::CreateSolidBrush(TradeAreaBack());
        ::FillRect(dc, &client, back);
        ::DeleteObject(back);
    });
}

void CVkTabCtrl::DrawTabs(HDC dc, const RECT& item)
{
    if (m_nTabsOnTop)
        DrawTopStyle(dc, item);
    else
        DrawBottomStyle(dc, item);
}

void CVkTabCtrl::DrawPage(HDC dc, const RECT& item, COLORREF fill, int top)
{
    RECT first {};
    if (!GetItemRect(0, &first)) first.left = item.left;
    const RECT page { first.left, top, item.right, item.bottom };
    const HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(dc, &page, brush);
    ::DeleteObject(brush);
    const HBRUSH frame = ::CreateSolidBrush(m_clrFrame);
    ::FrameRect(dc, &page, frame);
    ::DeleteObject(frame);
}

void CVkTabCtrl::DrawTopStyle(HDC dc, const RECT& item)
{
    if (!m_bRepaintTabsOnly) {
        zrctrls::TileBitmapAcross(dc, item, CVKTCtrlConfig::m_shTopTabBack);
        DrawPage(dc, item, TradeAreaBack(), m_nTabHeight - 1);
    }
    DrawTabsInOrder(dc, item, true);
}

void CVkTabCtrl::DrawBottomStyle(HDC dc, const RECT& item)
{
    if (!m_bRepaintTabsOnly) DrawPage(dc, item, RGB(255, 255, 255), item.top);
    DrawTabsInOrder(dc, item, false);
}

void CVkTabCtrl::DrawTabsInOrder(HDC dc, const RECT& item, bool topStyle)
{
    HGDIOBJ oldFont {};
    if (m_hFont) oldFont = ::SelectObject(dc, m_hFont);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, CVKTCtrlConfig::m_sclrTopTabText);
    zrctrls::ForEachTabInPaintOrder(Count(), m_nCurrent, m_nHot, [&](int index) {
        RECT r;
        GetItemRect(index, &r);
        if (r.left >= item.left && r.right <= item.right) DrawOneTab(dc, index, topStyle);
    });
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
    if (m_hFont) ::SelectObject(dc, oldFont);
}

void CVkTabCtrl::DrawOneTab(HDC dc, int index, bool topStyle)
{
    RECT r;
    GetItemRect(index, &r);
    if (topStyle) {
        const int state = index == m_nCurrent ? 2 : index == m_nHot ? 1 : 0;
        zrctrls::DrawTradeTabPieces(dc, r, state, CVKTCtrlConfig::m_shTopTabLeft, CVKTCtrlConfig::m_shTopTabMid,
                                    CVKTCtrlConfig::m_shTopTabRight, true);
    } else {
        // The bottom pictures are copied as they are, always in their first state.
        zrctrls::DrawTradeTabPieces(dc, r, 0, CVKTCtrlConfig::m_shBottomTabLeft, CVKTCtrlConfig::m_shBottomTabMid,
                                    CVKTCtrlConfig::m_shBottomTabRight, false);
    }
    ::DrawTextW(dc, m_items[index].text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

LRESULT CVkTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item) DrawTabs(item->hDC, item->rcItem);
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        const int index = ItemAtPosI(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), nullptr);
        if (index >= 0) TabIndex(index, 0);
        return 0;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_MOUSELEAVE:
        if (m_bTracking) OnMouseLeave();
        return 0;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
