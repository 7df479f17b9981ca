#include "combopanel/trade/ContainerDlg.h"

#include <cstdio>

#include "combopanel/dock/DlgDockBar.h"
#include "combopanel/dock/DockMessages.h"
#include "combopanel/trade/DlgLock.h"
#include "combopanel/trade/TradeServices.h"
#include "combopanel/trade/TradeTemplates.h"

namespace vktframe::trade {

BEGIN_MESSAGE_MAP(CContainerDlg, CDialogEx)
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(TradeLockStateMsg, OnLockState)
    ON_MESSAGE(DockChangeLayoutMsg, OnLayout)
    ON_MESSAGE(DockLoadLayoutMsg, OnLayout)
    ON_MESSAGE(TradePanelNoticeMsg, OnPanelNotice)
END_MESSAGE_MAP()

CContainerDlg::CContainerDlg() : CDialogEx(ContainerTemplateId, nullptr)
{
    m_lpDialogTemplate = TradeDialogTemplate(ContainerTemplateId);
}

CContainerDlg::~CContainerDlg() = default;

BOOL CContainerDlg::Create(CWnd* parent) { return CreateIndirect(TradeDialogTemplate(ContainerTemplateId), parent); }

BOOL CContainerDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_dockBar = std::make_unique<CDlgDockBar>();
    m_dockBar->SetOwner(m_owner);
    if (!m_dockBar->Create(this)) m_dockBar.reset();
    m_lock = std::make_unique<CDlgLock>();
    if (!m_lock->Create(this)) m_lock.reset();
    return TRUE;
}

Json::Value CContainerDlg::GetLayout() { return m_dockBar ? m_dockBar->Save() : Json::Value(); }

void CContainerDlg::SavePositionAndRelease()
{
    if (const auto engine = Engine(); engine && GetSafeHwnd()) {
        RECT rect {};
        GetWindowRect(&rect);
        wchar_t text[64] {};
        std::swprintf(text, 64, L"%d,%d,%d,%d", static_cast<int>(rect.left), static_cast<int>(rect.top),
                      static_cast<int>(rect.right), static_cast<int>(rect.bottom));
        engine->SetWindowPos(L"TradeMainPos", text);
    }
    m_owner = {};
    if (m_dockBar) m_dockBar->ReleaseOwner();
}

BOOL CContainerDlg::PreTranslateMessage(MSG* msg)
{
    if (m_dockBar && m_dockBar->GetSafeHwnd() && m_dockBar->IsWindowVisible()) return m_dockBar->PreTranslateMessage(msg);
    if (m_lock && m_lock->GetSafeHwnd() && m_lock->IsWindowVisible()) return m_lock->PreTranslateMessage(msg);
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}

void CContainerDlg::OnSize(UINT, int cx, int cy)
{
    Default();
    for (CWnd* child : { static_cast<CWnd*>(m_dockBar.get()), static_cast<CWnd*>(m_lock.get()) })
        if (child && child->GetSafeHwnd()) child->MoveWindow(0, 0, cx, cy, TRUE);
}

void CContainerDlg::OnShowWindow(BOOL, UINT)
{
    Default();
    ApplyLockState();
}

LRESULT CContainerDlg::OnLockState(WPARAM, LPARAM)
{
    ApplyLockState();
    return 0;
}

void CContainerDlg::ApplyLockState()
{
    const auto engine = Engine();
    if (!engine) return;
    const bool locked = engine->IsTradeLocked();
    if (m_dockBar && m_dockBar->GetSafeHwnd()) m_dockBar->ShowWindow(locked ? SW_HIDE : SW_SHOW);
    if (m_lock && m_lock->GetSafeHwnd()) m_lock->ShowWindow(locked ? SW_SHOW : SW_HIDE);
}

LRESULT CContainerDlg::OnLayout(WPARAM, LPARAM lParam)
{
    if (m_dockBar && m_dockBar->GetSafeHwnd()) m_dockBar->SendMessage(DockLoadLayoutMsg, 0, lParam);
    return 0;
}

LRESULT CContainerDlg::OnPanelNotice(WPARAM wParam, LPARAM lParam)
{
    if (m_owner) m_owner->OnMsg(TradePanelNoticeMsg, wParam, lParam);
    return 0;
}

BOOL CContainerDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CContainerDlg::OnDestroy()
{
    if (m_dockBar && m_dockBar->GetSafeHwnd()) m_dockBar->DestroyWindow();
    if (m_lock && m_lock->GetSafeHwnd()) m_lock->DestroyWindow();
    m_dockBar.reset();
    m_lock.reset();
    Default();
}

}  // namespace vktframe::trade
