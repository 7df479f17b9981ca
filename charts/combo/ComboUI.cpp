#include "charts/combo/ComboUI.h"

#include "charts/combo/CWWndCombo.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "controls/CustomScrollBar.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

CComboUI::CComboUI()
{
    GetWndMsgAgent()->AddReceiver(this);
}

CComboUI::~CComboUI()
{
    GetWndMsgAgent()->RemoveReceiver(this);
    m_owner = Veko::Utility::Handle<Veko::Interface::ContentWindowI>();
}

CWWndCombo* CComboUI::Owner() const
{
    return m_owner ? dynamic_cast<CWWndCombo*>(m_owner.get()) : nullptr;
}

void CComboUI::OnAgentMsg(UINT message, LPARAM lParam)
{
    // Held for the message: a handler may release the window's last other reference.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep = m_owner;
    CWWndCombo* window = Owner();
    if (message == WM_AGENT_THEME_CHANGED) {
        if (window && window->m_pQuotationList) {
            CMiniQuotationListWrap& list = *window->m_pQuotationList;
            LoadComboTabColour(m_tabColour);
            list.UpdateScrollBarColours();
            if (list.m_scrollBar && list.m_scrollBar->GetSafeHwnd()) InvalidateRect(list.m_scrollBar->GetSafeHwnd(), nullptr, TRUE);
            list.Repaint();
        }
        DrawDividers();
        return;
    }
    if (!window) return;
    switch (message) {
    case ComboMsg::EnableDividers: m_linesEnabled = lParam != 0; break;
    case ComboMsg::Relayout:
    case ComboMsg::InnerRelayout: window->Relayout(); break;
    case ComboMsg::QueryQuoteList:
        if (lParam) *reinterpret_cast<bool*>(lParam) = window->m_showQuotationList;
        break;
    case ComboMsg::ToggleQuoteList: window->ToggleQuoteList(); break;
    // The combination reports no parent to activate.
    case ComboMsg::ActivateWindow: break;
    default: window->OnMsg(message, static_cast<WPARAM>(lParam), 0); break;
    }
}

void CComboUI::PostRelayout(CComboUI* ui)
{
    WndMsgAgent* agent = GetWndMsgAgent();
    SendMessageW(agent->GetCustomerWnd(), ComboMsg::Relayout,
                 reinterpret_cast<WPARAM>(ui ? static_cast<CMsgCustomer*>(ui) : nullptr), 0);
}

void CComboUI::DrawDividers()
{
    if (!m_shown || !m_linesEnabled || !m_hwnd) return;
    const HDC dc = GetDC(m_hwnd);
    if (!dc) return;
    const HPEN old = static_cast<HPEN>(SelectObject(dc, GetUIPropertyMgr()->pens.boundary));
    for (const ComboLine& line : m_lines) {
        MoveToEx(dc, line.x1, line.y1, nullptr);
        LineTo(dc, line.x2, line.y2);
    }
    SelectObject(dc, old);
    ReleaseDC(m_hwnd, dc);
}
