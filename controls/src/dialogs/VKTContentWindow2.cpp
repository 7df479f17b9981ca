/*
 * Switches a set of attached trade windows against one lock window. Construction only registers
 * for notices; Subclass creates the lock window, and until then notices are dropped and Move,
 * Redraw and SetParent do nothing. Show works out the state from the engine's account and lock,
 * whereas OnVekoNotify takes it from the message ID and posts it, so that the switch runs in the
 * lock window's message handler. Both paths read the attached windows through a copy made under
 * m_windowsLock.
 */
#include "controls/VKTContentWindow2.h"

#include "common/SdkNames.h"
#include "controls/VKTContentWnd2.h"
#include "dialogs/LockWindowMail.h"
#include "dialogs/TradeContentSteps.h"
#include "platform/afx/afxres.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTEngineI.h"

using Veko::Interface::MsgThemeChanged;
using Veko::Interface::TradeLockChangedMsg;
using Veko::Interface::TradeWindowsHideMsg;
using Veko::Interface::TradeWindowsShowMsg;

VKTContentWindow2::VKTContentWindow2() { RegisterNotices(); }

VKTContentWindow2::VKTContentWindow2(const std::map<std::wstring, std::wstring>& params)
{
    RegisterNotices();
    zrctrls::TakeTradeWindowParams(*this, params, L"控件公共");
}

VKTContentWindow2::~VKTContentWindow2()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A running delivery may still post to the lock window; it ends before the window goes.
    DetachHandler();
    m_noticeWindow.store(0);
    if (m_pContentWnd) zrctrls::DestroyLockWindow(m_pContentWnd, m_pContentWnd->Mail());
    // Only the pointer is dropped here; CVKTContentWnd2 deletes itself in PostNcDestroy.
    m_pContentWnd = nullptr;
}

// Both constructors come through here. Without a message handler nothing is registered and
// construction still goes on.
void VKTContentWindow2::RegisterNotices()
{
    if (!m_msgHandler) return;
    for (const std::uint32_t id : { TradeLockChangedMsg, TradeWindowsHideMsg, TradeWindowsShowMsg, MsgThemeChanged })
        m_msgHandler->AddMsg(id);
}

void VKTContentWindow2::Subclass()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // One lock window per object: a second call keeps the first.
    if (m_pContentWnd) return;
    m_pContentWnd = new CVKTContentWnd2(nullptr);
    const HWND main = GetUIFrame()->GetMainWnd();
    if (!m_pContentWnd->CreateLockWindow(main)) return;
    m_pContentWnd->ShowWindow(SW_HIDE);
    // Published last, with release order, so that a notice thread which reads a non-zero handle
    // also sees the finished m_pContentWnd.
    m_noticeWindow.store(m_pContentWnd->GetSafeHwnd().value, std::memory_order_release);
}

HWND VKTContentWindow2::GetHandle() const { return m_pContentWnd ? m_pContentWnd->GetSafeHwnd() : HWND(); }

void VKTContentWindow2::AttachHwnd(HWND window)
{
    std::lock_guard lock(m_windowsLock);
    m_setHwnd.insert(window);
}

// Returns a copy so that the mutex is not held while ShowWindow runs window procedures, which
// could call back into this object.
std::vector<HWND> VKTContentWindow2::AttachedWindows() const
{
    std::lock_guard lock(m_windowsLock);
    return { m_setHwnd.begin(), m_setHwnd.end() };
}

// The command is meant for the attached windows; the lock window takes the opposite state, so
// SW_HIDE brings it up.
void VKTContentWindow2::ChangeChildVisiableState(int showCommand)
{
    zrctrls::SwitchLockWindows(GetHandle(), showCommand, AttachedWindows());
}

void VKTContentWindow2::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    // Hiding takes down both sides, whatever the lock says.
    if (!show) {
        for (const HWND window : AttachedWindows()) ::ShowWindow(window, SW_HIDE);
        if (const HWND lock = GetHandle()) ::ShowWindow(lock, SW_HIDE);
        return;
    }
    // Without the engine or an active account the lock window stands in.
    bool locked = true;
    const auto engine = GetVKTEngine();
    if (engine && !engine->GetActiveAccount().isNull()) {
        // Starts at 0, so a property that is not written counts as unlocked. Any non-zero value
        // locks, not just 1.
        int lock = 0;
        engine->GetProperty(L"Lock", &lock);
        locked = lock != 0;
    }
    ChangeChildVisiableState(locked ? SW_HIDE : SW_SHOWNORMAL);
}

void VKTContentWindow2::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const HWND lock = GetHandle()) ::SetParent(lock, parent);
}

void VKTContentWindow2::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const HWND lock = GetHandle()) ::InvalidateRect(lock, nullptr, TRUE);
}

void VKTContentWindow2::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const HWND lock = GetHandle()) ::MoveWindow(lock, x, y, width, height, TRUE);
}

void VKTContentWindow2::PreDestroy(const TextMap&)
{
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
}

int VKTContentWindow2::OnMsg(UINT, WPARAM, LPARAM) { return 1; }

std::shared_ptr<VKTContentWindow2::MenuRows> VKTContentWindow2::BuildMenu(HMENU menu, std::int32_t, std::int32_t,
                                                                           std::int32_t, const MenuRows& rows)
{
    return zrctrls::MenuRowsUnlessLocked(GetHandle(), menu, rows);
}

void VKTContentWindow2::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND lock(m_noticeWindow.load(std::memory_order_acquire));
    if (!lock) return;
    zrctrls::LockWindowMail& mail = m_pContentWnd->Mail();
    switch (msgId) {
    case TradeWindowsHideMsg:
    // The lock value is not read here: a lock change posts a hide, and a later Show asks the
    // engine again.
    case TradeLockChangedMsg: mail.PostSwitch(lock, msgId, SW_HIDE, AttachedWindows()); break;
    case TradeWindowsShowMsg: mail.PostSwitch(lock, msgId, SW_SHOWNORMAL, AttachedWindows()); break;
    // Posted as well, because reloading the theme restyles the login button and belongs in the
    // window's own handler.
    case MsgThemeChanged: mail.PostNotice(lock, msgId); break;
    default: break;
    }
}

void VKTContentWindow2::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}
