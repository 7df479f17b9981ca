/*
 * Hosts a trade dialog and a lock window in one content pane and shows one or the other by the
 * engine's lock. The constructor creates the lock window hidden and publishes its handle in
 * m_noticeWindow; the trade dialog is supplied later through SetTradeFuncWnd. Show, Move and
 * Redraw act on the windows directly, while OnVekoNotify only posts a switch through the lock
 * window's mail, to be applied in that window's own message handler. The destructor withdraws the
 * published handle before it destroys the window.
 */
#include "controls/VKTContentWindow.h"

#include <vector>

#include "controls/VKTContentWnd.h"
#include "dialogs/LockWindowMail.h"
#include "dialogs/TradeContentSteps.h"
#include "platform/afx/afxres.h"
#include "sdk/component/VKTEngineI.h"

using Veko::Interface::TradeLockChangedMsg;
using Veko::Interface::TradeWindowsHideMsg;
using Veko::Interface::TradeWindowsShowMsg;

VKTContentWindow::VKTContentWindow()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    AddMsg(TradeWindowsHideMsg);
    AddMsg(TradeWindowsShowMsg);
    AddMsg(TradeLockChangedMsg);
    m_pContentWnd = new CVKTContentWnd;
    if (m_pContentWnd->CreateLockWindow()) {
        m_pContentWnd->ShowWindow(SW_HIDE);
        // Stored only once the window exists, so a notice that comes earlier, or after a failed
        // creation, reads 0 and is dropped. The release store pairs with the acquire load in
        // OnVekoNotify: a thread that sees the handle also sees m_pContentWnd.
        m_noticeWindow.store(m_pContentWnd->GetSafeHwnd().value, std::memory_order_release);
    }
}

VKTContentWindow::VKTContentWindow(std::map<std::wstring, std::wstring> params) : VKTContentWindow()
{
    zrctrls::TakeTradeWindowParams(*this, params, L"切分窗口资源");
}

VKTContentWindow::~VKTContentWindow()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_noticeWindow.store(0);
    if (m_pContentWnd) zrctrls::DestroyLockWindow(m_pContentWnd, m_pContentWnd->Mail());
    // Cleared, not deleted: CVKTContentWnd deletes itself in PostNcDestroy.
    m_pContentWnd = nullptr;
}

HWND VKTContentWindow::LockWindowHandle() const
{
    return m_pContentWnd ? m_pContentWnd->GetSafeHwnd() : HWND();
}

void VKTContentWindow::SetTradeFuncWnd(HWND window) { m_hTradeFuncWnd.store(window.value); }

// A missing State, or any text but exactly "Active", makes the window inactive, and OnVekoNotify
// then ignores the hide and show notices.
void VKTContentWindow::UpdateState(const TextMap& params)
{
    const auto state = params.find(L"State");
    m_bActive.store(state != params.end() && state->second == L"Active");
}

// The argument is ignored; the lock alone decides. Only the value 1 counts as locked, and no
// engine counts as unlocked, so the trade dialog shows then.
void VKTContentWindow::Show(bool)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const bool locked = zrctrls::TradeLock().value_or(0) == 1;
    if (const HWND trade(m_hTradeFuncWnd.load()); trade) ::ShowWindow(trade, locked ? SW_HIDE : SW_SHOWNORMAL);
    if (const HWND lock = LockWindowHandle()) ::ShowWindow(lock, locked ? SW_SHOWNORMAL : SW_HIDE);
}

// Touches just the window the lock selects: with lock 1 and show false, the lock window is hidden
// and the trade dialog stays as it was.
void VKTContentWindow::ShowNoCareLock(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const bool locked = zrctrls::TradeLock().value_or(0) == 1;
    const HWND target = locked ? LockWindowHandle() : HWND(m_hTradeFuncWnd.load());
    if (target) ::ShowWindow(target, show ? SW_SHOW : SW_HIDE);
}

void VKTContentWindow::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_pContentWnd) m_pContentWnd->AttachToParent(parent);
}

void VKTContentWindow::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const HWND lock = LockWindowHandle()) ::InvalidateRect(lock, nullptr, TRUE);
}

void VKTContentWindow::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const HWND lock = LockWindowHandle()) ::MoveWindow(lock, x, y, width, height, TRUE);
}

void VKTContentWindow::PreDestroy(const TextMap&) { RemoveAllMsgs(); }

int VKTContentWindow::OnMsg(UINT, WPARAM, LPARAM) { return 1; }

std::shared_ptr<VKTContentWindow::MenuRows> VKTContentWindow::BuildMenu(HMENU menu, std::int32_t, std::int32_t,
                                                                         std::int32_t, const MenuRows& rows)
{
    return zrctrls::MenuRowsUnlessLocked(LockWindowHandle(), menu, rows);
}

void VKTContentWindow::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND lock(m_noticeWindow.load(std::memory_order_acquire));
    if (!lock) return;
    const std::vector<HWND> trade { HWND(m_hTradeFuncWnd.load()) };
    zrctrls::LockWindowMail& mail = m_pContentWnd->Mail();
    switch (msgId) {
    case TradeWindowsHideMsg:
        if (m_bActive.load()) mail.PostSwitch(lock, msgId, SW_HIDE, trade);
        break;
    case TradeWindowsShowMsg:
        if (m_bActive.load()) mail.PostSwitch(lock, msgId, SW_SHOWNORMAL, trade);
        break;
    // Unlike the two cases above, this one does not depend on m_bActive.
    case TradeLockChangedMsg:
        // The user left trading: with the lock still on, the trade dialog comes back.
        if (zrctrls::TradeLock().value_or(0) == 1) mail.PostSwitch(lock, msgId, SW_SHOWNORMAL, trade);
        break;
    default: break;
    }
}

void VKTContentWindow::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}
