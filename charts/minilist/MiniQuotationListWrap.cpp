#include "charts/minilist/MiniQuotationListWrap.h"

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"

CMiniQuotationListWrap::CMiniQuotationListWrap(HWND hostWindow)
    : CBaseUI(&m_host, nullptr), m_list(&m_host, this)
{
    m_host.hwnd = hostWindow;
    m_host.dc = hostWindow ? GetDC(hostWindow) : HDC();
    m_host.wrap = this;
    // The list measured its marker before the host record had a window.
    m_list.MeasureMarker();
}

CMiniQuotationListWrap::~CMiniQuotationListWrap() { OnDestroyElement(); }

int CMiniQuotationListWrap::OnDestroyElement()
{
    if (m_host.dc && m_host.hwnd) ReleaseDC(m_host.hwnd, m_host.dc);
    m_host.dc = HDC();
    return 0;
}

int CMiniQuotationListWrap::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_combo) GetWndMsgAgent()->PostCall(message, m_combo->GetMsgTarget(), wParam, lParam);
    return 1;
}

int CMiniQuotationListWrap::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMsg(message, wParam, lParam);
}

bool CMiniQuotationListWrap::Paint(HDC, const RECT*)
{
    if (!IsVisible() || GetWidth() <= 0) return false;
    m_list.PaintAll();
    if (m_scrollBarShown && m_host.dc) {
        HBRUSH brush = CreateSolidBrush(GetUIPropertyMgr()->colors.background);
        FillRect(m_host.dc, &m_scrollBarRect, brush);
        DeleteObject(brush);
    }
    return false;
}

void CMiniQuotationListWrap::SetPos(int x, int y, int width, int height)
{
    m_rect = { x, y, x + width, y + height };
    if (width < 1 || height < 1) {
        m_list.SetPos(x, y, 0, 0);
        m_scrollBarRect = {};
        return;
    }
    const bool visible = IsVisible();
    SetVisible(false);
    m_list.SetPos(x, y, width, height);
    m_scrollBarRect.right = x + width - m_list.m_rightMargin;
    m_scrollBarRect.left = m_scrollBarRect.right - m_scrollBarWidth;
    m_scrollBarRect.top = y + 2 * m_list.m_headerHeight;
    m_scrollBarRect.bottom = y + height;
    m_scrollBarShown = m_list.m_visibleRows < static_cast<int>(m_list.Stocks().size());
    SetVisible(visible);
}

void CMiniQuotationListWrap::SetVisible(bool visible)
{
    m_visible = visible;
    m_list.SetVisible(visible);
    if (visible) Paint(m_host.dc, nullptr);
}

void CMiniQuotationListWrap::ShowScrollBar(bool shown) { m_scrollBarShown = shown; }

void CMiniQuotationListWrap::SetScrollRange(int count, int page)
{
    m_scrollCount = count;
    m_scrollPage = page;
}

void CMiniQuotationListWrap::SetScrollPos(int pos) { m_scrollPos = pos; }
