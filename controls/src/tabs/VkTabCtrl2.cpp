/*
 * Draws and runs a row of tabs for a dialog and reports presses on them to it as tab notices. No
 * tab position is stored: GetItemRect adds up the widths that GetItemWidth caches in the items,
 * and hit testing, invalidation and drawing go through it. WM_PAINT goes out through
 * zrctrls::PaintThroughDrawItem, while WM_DRAWITEM makes DrawTabs paint page and tabs into the
 * given DC. m_nCurrent and m_nHot pick the colours, with -1 for none. Right-aligned tabs are
 * placed from m_nWidth, so their positions depend on the last WM_SIZE.
 */
#include "controls/VkTabCtrl2.h"

#include <algorithm>
#include <cwchar>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/afx/afxdlgs.h"
#include "platform/commctrl.h"
#include "sdk/ui/ThemeValues.h"
#include "statics/TabItems.h"
#include "tabs/TradeTabParts.h"

namespace {

constexpr int TextInset = 10;    // caption's distance from the tab's left edge
constexpr int NormalDrop = 2;    // plain top-style tabs show their text this much lower

// The colour is zeroed before the call, so an entry that sets nothing gives black instead of an
// indeterminate value.
COLORREF ThemeColorOrZero(const wchar_t* name)
{
    COLORREF color = 0;
    GetThemeColor(color, name);
    return color;
}

}  // namespace

// The three lengths are scaled for the display here, so later geometry uses the members as they
// are. A stored item width of 0 means that GetItemWidth sizes each tab to its text. The text
// colours start out equal until SetTextColor separates them.
CVkTabCtrl2::CVkTabCtrl2(int itemWidth, int rightAligned, int margin, int tabHeight)
    : m_nTabHeight(DpiScaleY(tabHeight))
    , m_nMargin(DpiScaleX(margin))
    , m_nItemWidth(DpiScaleX(itemWidth))
    , m_clrText(CVKTCtrlConfig2::m_sclrPopDlgText)
    , m_clrHotText(CVKTCtrlConfig2::m_sclrPopDlgText)
    , m_clrActiveText(CVKTCtrlConfig2::m_sclrPopDlgText)
    , m_nRightAligned(rightAligned)
{
    m_clrBack = ThemeColorOrZero(L"交易窗口TAB背景色");
    m_clrHoverTab = ThemeColorOrZero(L"交易窗口TAB页签悬浮色");
    m_clrNormalTab = ThemeColorOrZero(L"交易窗口TAB页签常态色");
    m_clrSelectedTab = ThemeColorOrZero(L"交易窗口TAB页签选中色");
    m_clrSeparator = ThemeColorOrZero(L"交易窗口TAB分隔线色");
}

CVkTabCtrl2::~CVkTabCtrl2()
{
    // The control owns the font, whether it came from the theme or from SetTabFont.
    if (m_hFont) ::DeleteObject(m_hFont);
}

BOOL CVkTabCtrl2::Create(int id, CDialog* parent)
{
    m_nControlId = id;
    m_pDialog = parent;
    // With CS_DBLCLKS the second press of a double click arrives as WM_LBUTTONDBLCLK, which
    // WindowProc leaves to the base class, so TabIndex runs once for the pair.
    const LPCWSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS);
    return CWnd::Create(windowClass, L"VkTabCtrl", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        CRect(0, 0, 0, 0), parent, id);
}

void CVkTabCtrl2::OnCreateFont()
{
    // Zero-filled, so without a theme entry the height and weight are 0, which CreateFontW takes
    // as its defaults.
    LOGFONTW theme {};
    GetThemeFont(theme, L"通用文字字体");
    int height = theme.lfHeight;
    DpiScaleXInPlace(height);
    const HFONT made = ::CreateFontW(height, 0, 0, 0, theme.lfWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, theme.lfFaceName);
    if (m_hFont) ::DeleteObject(m_hFont);
    m_hFont = made;
}

// Takes the description unscaled, unlike OnCreateFont. Call it after Create, whose WM_CREATE
// installs the theme font, and before the tabs are first measured, because GetItemWidth keeps the
// widths it has found.
void CVkTabCtrl2::SetTabFont(LOGFONTW font)
{
    const HFONT made = ::CreateFontIndirectW(&font);
    if (m_hFont) ::DeleteObject(m_hFont);
    m_hFont = made;
}

void CVkTabCtrl2::SetTabColor(COLORREF normal, COLORREF hover, COLORREF selected, COLORREF separator)
{
    m_clrNormalTab = normal;
    m_clrHoverTab = hover;
    m_clrSelectedTab = selected;
    m_clrSeparator = separator;
}

void CVkTabCtrl2::SetTextColor(COLORREF normal, COLORREF hot, COLORREF active)
{
    m_clrText = normal;
    m_clrHotText = hot;
    m_clrActiveText = active;
}

// A tab that is not selectable acts as a button: pressing it notifies the dialog, but it does not
// become the current one.
int CVkTabCtrl2::Add(const wchar_t* text, bool selectable)
{
    return m_items.Add(tab_item_s2(text, selectable));
}

void CVkTabCtrl2::SetText(int index, const wchar_t* text)
{
    if (m_items.IsValidIndex(index)) m_items[index].SetText(text);
}

void CVkTabCtrl2::SetInfo(int index, const wchar_t* info)
{
    if (m_items.IsValidIndex(index)) m_items[index].SetInfo(info);
}

void CVkTabCtrl2::Delete(int index)
{
    if (!m_items.IsValidIndex(index)) return;
    m_items.RemoveAt(index);
    // m_nCurrent is a position, so removing a tab in front of it changes which tab it names; the
    // helper gets the old selection and the removed index to work out the new one.
    m_nCurrent = zrctrls::CurrentAfterDelete(m_nCurrent, index);
}

void CVkTabCtrl2::RemoveAll()
{
    m_items.RemoveAll();
    m_nCurrent = -1;
}

const wchar_t* CVkTabCtrl2::GetTabText(int index) const
{
    // The pointer leads into the item's own string, so it lasts no longer than that text or the
    // item. An empty caption gives an empty string, a bad index null.
    return m_items.IsValidIndex(index) ? m_items[index].text.c_str() : nullptr;
}

const wchar_t* CVkTabCtrl2::GetTabInfo(int index) const
{
    return m_items.IsValidIndex(index) ? m_items[index].info.c_str() : nullptr;
}

int CVkTabCtrl2::GetTabTextWidth(int index) const
{
    // Reads the stored width and measures nothing; for tabs sized to their text, GetItemWidth
    // fills it in.
    return m_items.IsValidIndex(index) ? m_items[index].textWidth : 0;
}

int CVkTabCtrl2::GetTabInfoWidth(int index) const
{
    return m_items.IsValidIndex(index) ? m_items[index].infoWidth : 0;
}

int CVkTabCtrl2::MeasureText(const wchar_t* text)
{
    if (!text || !*text) return 0;
    const HWND hwnd = GetSafeHwnd();
    // Without a window the handle is null and GetDC gives the screen's DC, so text can be measured
    // before Create.
    const HDC dc = ::GetDC(hwnd);
    HGDIOBJ old {};
    if (m_hFont) old = ::SelectObject(dc, m_hFont);
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    // The DC is borrowed, so its previous font goes back before the release.
    if (m_hFont) ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    return size.cx;
}

int CVkTabCtrl2::GetItemWidth(int index)
{
    if (!m_items.IsValidIndex(index)) return 0;
    tab_item_s2& item = m_items[index];
    // Zero marks a width not worked out yet. Reusing a stored one keeps GetItemRect cheap,
    // although it asks for the tabs beside its own on every call.
    if (item.itemWidth != 0) return item.itemWidth;
    if (m_nItemWidth != 0) {
        item.FitWidth(m_nItemWidth);
        return item.itemWidth;
    }
    item.textWidth = MeasureText(item.text.c_str());
    item.infoWidth = MeasureText(item.info.c_str());
    // An info text without a caption gets the same single margin as a caption alone; only both
    // together take the two-text margin.
    if (item.textWidth == 0)
        item.itemWidth = item.infoWidth + tab_item_s2::OneTextMargin;
    else if (!item.info.empty())
        item.itemWidth = item.textWidth + item.infoWidth + tab_item_s2::TwoTextMargin;
    else
        item.itemWidth = item.textWidth + tab_item_s2::OneTextMargin;
    return item.itemWidth;
}

int CVkTabCtrl2::GetItemRect(int index, RECT* rect)
{
    // On failure the answer is 0 and the rectangle stays untouched, so callers must test it or
    // pass a prepared one.
    if (!rect || !m_items.IsValidIndex(index)) return 0;
    rect->top = 0;
    rect->bottom = m_nTabHeight;
    if (!m_nRightAligned) {
        // With a margin of 2 and widths of 60 and 80, tab 0 spans 2 to 62 and tab 1 spans 64 to
        // 144.
        int x = m_nMargin;
        for (int i = 0; i < index; ++i) x += GetItemWidth(i) + m_nMargin;
        rect->left = x;
        rect->right = x + GetItemWidth(index);
        return 1;
    }
    // Counted from the right edge, with no margin outside the last tab: in a width of 300 the same
    // two tabs give tab 1 from 220 to 300 and tab 0 from 158 to 218.
    int x = m_nWidth;
    for (int i = Count() - 1; i > index; --i) x -= GetItemWidth(i) + m_nMargin;
    rect->right = x;
    rect->left = x - GetItemWidth(index);
    return 1;
}

int CVkTabCtrl2::GetItemGapRect(int index, RECT* rect)
{
    RECT tab;
    if (!rect || !GetItemRect(index, &tab)) return 0;
    // A gap belongs to the tab before it, or after it when right-aligned, so the outermost tab has
    // none and each gap between two tabs is filled once.
    if (m_nRightAligned ? index == 0 : index == Count() - 1) return 0;
    *rect = tab;
    if (m_nRightAligned) {
        rect->right = tab.left;
        rect->left = tab.left - m_nMargin;
    } else {
        rect->left = tab.right;
        rect->right = tab.right + m_nMargin;
    }
    return 1;
}

int CVkTabCtrl2::ItemAtPosI(int x, int y, int* distance)
{
    // The helper gets the rectangles through a callback, so a press is tested against the same
    // layout that is drawn.
    return zrctrls::TabAtPoint(Count(), m_nTabHeight, x, y, distance, [this](int i) {
        RECT r {};
        GetItemRect(i, &r);
        return r;
    });
}

int CVkTabCtrl2::GetProperWidth()
{
    int width = m_nMargin + 4;
    for (int i = 0; i < Count(); ++i) width += GetItemWidth(i);
    return width;
}

void CVkTabCtrl2::GetClientRect(CRect& rect) const
{
    rect = zrctrls::TabPageClient(m_rcPage, m_nMargin);
}

// An index of -1 is harmless, since GetItemRect refuses it; callers can pass the old selection or
// hot tab unchecked.
void CVkTabCtrl2::InvalidateTab(int index)
{
    RECT r;
    if (GetItemRect(index, &r)) zrctrls::InvalidateTab(GetSafeHwnd(), r);
}

void CVkTabCtrl2::TabIndex(int index, int quiet)
{
    if (!m_items.IsValidIndex(index)) return;
    const bool selectable = m_items[index].selectable;
    // The code tells the dialog whether anything changed: with tab 1 current, pressing tab 2 sends
    // TCN_SELCHANGE, and pressing tab 2 again sends TCN_SELCHANGING.
    UINT code = TCN_SELCHANGING;
    if (index != m_nCurrent) {
        // The old tab must be invalidated while m_nCurrent still names it.
        InvalidateTab(m_nCurrent);
        InvalidateTab(index);
        if (selectable) m_nCurrent = index;
        // Painted at once, so the new selection is visible before the dialog starts handling the
        // notice.
        if (GetSafeHwnd()) UpdateWindow();
        code = TCN_SELCHANGE;
    }
    // A quiet call still moves the selection and repaints; it just leaves out the notice.
    if (quiet) return;
    // A button-like tab names itself; a selectable one is found through TabIndex().
    const UINT_PTR idFrom = selectable ? static_cast<UINT_PTR>(-1) : static_cast<UINT_PTR>(index);
    zrctrls::SendTabNotice(m_pDialog, m_nControlId, GetSafeHwnd(), idFrom, code);
}

void CVkTabCtrl2::HotIndex(int index)
{
    // Mouse moves within one tab end here and cause no repaint.
    if (index == m_nHot) return;
    InvalidateTab(m_nHot);
    InvalidateTab(index);
    m_nHot = index;
    if (GetSafeHwnd()) UpdateWindow();
}

void CVkTabCtrl2::OnSize(int cx, int cy)
{
    m_nWidth = cx;
    m_nHeight = cy;
    m_rcPage = zrctrls::TabPageRect(m_nTabsOnTop, cx, cy, m_nTabHeight);
}

void CVkTabCtrl2::OnMouseMove(POINT point)
{
    // Leave tracking is one-shot: Windows drops the request once WM_MOUSELEAVE is sent, so
    // OnMouseLeave clears the flag and the next move asks again.
    if (!m_bTracking) m_bTracking = zrctrls::TrackLeave(GetSafeHwnd());
    HotIndex(ItemAtPosI(point.x, point.y, nullptr));
}

void CVkTabCtrl2::OnMouseLeave()
{
    m_bTracking = false;
    m_nHot = -1;
    // Makes DrawTabs skip the page background and redraw the tabs alone. It has to be cleared
    // afterwards, or the next full paint would leave the page out.
    m_bRepaintTabsOnly = true;
    zrctrls::DrawOnClientDc(GetSafeHwnd(), [this](HDC dc, const RECT& client) { DrawTabs(dc, client); });
    m_bRepaintTabsOnly = false;
}

void CVkTabCtrl2::OnPaint()
{
    const HWND self = GetSafeHwnd();
    const CWnd* parent = GetParent();
    zrctrls::PaintThroughDrawItem(self, m_nControlId, [self, parent](HDC dc, const RECT& client) {
        if (!parent) return;
        // The parent supplies the background through WM_CTLCOLORBTN. The brush stays the parent's,
        // so it is not deleted here.
        const auto brush = HBRUSH(parent->SendMessage(WM_CTLCOLORBTN, WPARAM(dc), LPARAM(self)));
        if (brush) ::FillRect(dc, &client, brush);
    });
}

void CVkTabCtrl2::FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void CVkTabCtrl2::DrawTabs(HDC dc, RECT item)
{
    const bool topStyle = m_nTabsOnTop != 0;
    if (!m_bRepaintTabsOnly) {
        FillSolid(dc, item, m_clrNormalTab);
        // Only the tabs' own width keeps the tab colour; the rest is the page's.
        if (m_nRightAligned)
            item.left = item.right - GetProperWidth();
        else
            item.right = item.left + GetProperWidth();
        RECT first {};
        // Without tabs there is no first rectangle, so the page starts at the left edge of the
        // area.
        if (!GetItemRect(0, &first)) first.left = item.left;
        if (topStyle) {
            // The page starts one row inside the tabs, at y = 23 for a height of 24; the tabs are
            // drawn later and cover that row where they stand.
            FillSolid(dc, RECT { first.left, m_nTabHeight - 1, item.right, item.bottom }, m_clrBack);
        } else {
            // The rectangle reaches one row past the client height, so the frame's bottom line
            // falls outside the window and is not seen.
            const RECT page { first.left, 0, first.left + m_nWidth - 1, m_nHeight + 1 };
            FillSolid(dc, page, RGB(255, 255, 255));
            const HBRUSH frame = ::CreateSolidBrush(m_clrFrame);
            ::FrameRect(dc, &page, frame);
            ::DeleteObject(frame);
        }
    }
    // Font and background mode are set once for the whole row and put back at the end, because the
    // DC belongs to the caller.
    HGDIOBJ oldFont {};
    if (m_hFont) oldFont = ::SelectObject(dc, m_hFont);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    zrctrls::ForEachTabInPaintOrder(Count(), m_nCurrent, m_nHot, [&](int index) { DrawTab(dc, index, topStyle); });
    ::SetBkMode(dc, oldMode);
    if (m_hFont) ::SelectObject(dc, oldFont);
}

void CVkTabCtrl2::DrawTab(HDC dc, int index, bool topStyle)
{
    RECT r;
    GetItemRect(index, &r);
    // The selected colour wins over the hover colour here.
    const COLORREF fill = index == m_nCurrent ? m_clrSelectedTab : index == m_nHot ? m_clrHoverTab : m_clrNormalTab;
    FillSolid(dc, r, fill);
    RECT gap;
    if (GetItemGapRect(index, &gap)) FillSolid(dc, gap, m_clrSeparator);
    // The fill is already drawn, so this affects the text alone. The bottom stays put, so
    // vertically centred text sinks by half of the 2 pixels.
    if (topStyle && index != m_nCurrent && index != m_nHot) r.top += NormalDrop;
    DrawItemText(dc, index, r);
}

void CVkTabCtrl2::DrawItemText(HDC dc, int index, RECT rect)
{
    const tab_item_s2& item = m_items[index];
    // The order is the reverse of the fill's in DrawTab: a selected tab under the mouse keeps its
    // selected fill but takes the hot text colour.
    const COLORREF color = index == m_nHot ? m_clrHotText : index == m_nCurrent ? m_clrActiveText : m_clrText;
    const COLORREF oldColor = ::SetTextColor(dc, color);
    constexpr UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    // textWidth is ready by now because DrawTab called GetItemRect, which measures the tab. A
    // width of 40 puts the caption from 10 to 50 inside the tab.
    RECT caption { rect.left + TextInset, rect.top, rect.left + TextInset + item.textWidth, rect.bottom };
    ::DrawTextW(dc, item.text.c_str(), -1, &caption, format);
    if (!item.info.empty()) {
        const int left = rect.left + item.textWidth + tab_item_s2::OneTextMargin;
        RECT info { left, rect.top, left + item.infoWidth, rect.bottom };
        ::DrawTextW(dc, item.info.c_str(), -1, &info, format);
    }
    ::SetTextColor(dc, oldColor);
}

LRESULT CVkTabCtrl2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // The theme font is made after the base class has handled the creation.
        OnCreateFont();
        return result;
    }
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done; painting fills the background itself, which avoids a flash in
        // between.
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
        // A leave message that was not asked for, or comes after tracking ended, is ignored.
        if (m_bTracking) OnMouseLeave();
        return 0;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        // Breaks instead of returning, so the base class sees the new size too.
        break;
    case SetInfoMessage:
        // wParam carries the tab's index and lParam the text. The whole control is repainted,
        // since a changed info text can shift the neighbouring tabs.
        SetInfo(static_cast<int>(wParam), reinterpret_cast<const wchar_t*>(lParam));
        Invalidate(TRUE);
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
