#include "shell/CMsg.h"

#include "platform/afx/afxwin.h"
#include "platform/winuser.h"
#include "sdk/window/HiddenMessageWindow.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

constexpr const wchar_t* HiddenClassName = L"ZRFuncQuoteNotifier";
// The worker's hand-over to the user-interface thread; wParam the notice code.
constexpr UINT ApplyChangeMsg = WM_USER + 0x704;

CMsg* g_notifier { nullptr };

}  // namespace

CMsg* CMsg::GetInstance()
{
    // Kept for the process: windows of any age may still register and be told.
    if (!g_notifier) g_notifier = new (std::nothrow) CMsg;
    if (!g_notifier) return nullptr;
    g_notifier->m_msgHandler->AddMsg(Veko::Interface::MsgThemeChanged);
    g_notifier->m_msgHandler->AddMsg(Veko::Interface::MsgGlobalOptionChanged);
    return g_notifier;
}

CMsg::CMsg()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_hidden = Veko::Kernel::CreateHiddenMessageWindow(AfxGetInstanceHandle(), HiddenClassName, &CMsg::HiddenWindowProc);
}

void CMsg::AddWindow(HWND pageWindow, const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window)
{
    if (!window) return;
    std::lock_guard lock(m_lock);
    m_windows.emplace(window.get(), pageWindow);
}

void CMsg::RemoveWindow(const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window)
{
    std::lock_guard lock(m_lock);
    m_windows.erase(window.get());
}

void CMsg::AddWindowHandle(HWND window)
{
    std::lock_guard lock(m_lock);
    m_dialogs.insert(window);
}

void CMsg::RemoveWindowHandle(HWND window)
{
    std::lock_guard lock(m_lock);
    m_dialogs.erase(window);
}

void CMsg::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    std::int32_t code = 0;
    if (msgId == Veko::Interface::MsgThemeChanged)
        code = NoticeThemeChanged;
    else if (msgId == Veko::Interface::MsgGlobalOptionChanged)
        code = NoticeOptionsChanged;
    else
        return;
    ::PostMessageW(m_hidden, ApplyChangeMsg, static_cast<WPARAM>(code), 0);
}

void CMsg::ApplyChange(std::int32_t code)
{
    if (code == NoticeThemeChanged) {
        ReleaseThemeObjects();
        QuoteTheme.loaded = false;
        LoadThemeValues();
    } else if (code == NoticeOptionsChanged) {
        RefreshQuoteOptions();
    } else {
        return;
    }
    Notify(code);
}

void CMsg::Notify(std::int32_t code)
{
    std::vector<std::pair<HWND, Veko::Utility::Handle<Veko::Interface::ContentWindowI>>> windows;
    std::vector<HWND> dialogs;
    {
        // An entry's window is alive while it is in the map: it leaves before it goes. The
        // posts run outside the lock, since a window let go there may remove itself.
        std::lock_guard lock(m_lock);
        for (const auto& [window, page] : m_windows)
            windows.emplace_back(page, const_cast<Veko::Interface::ContentWindowI*>(window));
        dialogs.assign(m_dialogs.begin(), m_dialogs.end());
    }
    // Each post takes the window's attached handle and finds none once PreDestroy let it go.
    for (const auto& [page, window] : windows) PostContentWindowMsgEx(page, QuoteNoticeMsg, code, 0, 0, window);
    for (const HWND dialog : dialogs) ::PostMessageW(dialog, QuoteNoticeMsg, static_cast<WPARAM>(code), 0);
}

LRESULT CMsg::HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ApplyChangeMsg && g_notifier && window == g_notifier->m_hidden) {
        g_notifier->ApplyChange(static_cast<std::int32_t>(wParam));
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

std::vector<HWND> CMsg::DialogsForTesting() const
{
    std::lock_guard lock(m_lock);
    return { m_dialogs.begin(), m_dialogs.end() };
}

std::size_t CMsg::WindowCountForTesting() const
{
    std::lock_guard lock(m_lock);
    return m_windows.size();
}

void CMsg::ResetForTesting()
{
    std::lock_guard lock(m_lock);
    m_windows.clear();
    m_dialogs.clear();
}

}  // namespace zrfunc
