#include "frame/common/CMsg.h"

#include "frame/theme/FrameTheme.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxwin.h"
#include "platform/winuser.h"
#include "sdk/window/HiddenMessageWindow.h"
#include "sdk/component/MsgCenterAccess.h"

namespace {

constexpr const wchar_t* HiddenClassName = L"ZRFrameThemeNotifier";
// The worker's hand-over to the user-interface thread.
constexpr UINT ThemeReloadMsg = WM_USER + 0x705;

CMsg* g_notifier { nullptr };

}  // namespace

CMsg* CMsg::GetInstance()
{
    // Kept for the process: windows of any age may still post to it.
    if (!g_notifier) g_notifier = new CMsg;
    g_notifier->RegisterAtCentre();
    return g_notifier;
}

CMsg::CMsg()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_hidden = Veko::Kernel::CreateHiddenMessageWindow(AfxGetInstanceHandle(), HiddenClassName, &CMsg::HiddenWindowProc);
}

void CMsg::RegisterAtCentre()
{
    auto centre = GetNormalMsgCenter();
    if (!centre || centre == m_registeredCentre) return;
    m_msgHandler->AddMsg(MsgThemeChanged);
    m_registeredCentre = std::move(centre);
}

void CMsg::AddWindow(HWND window)
{
    if (window) m_windows.insert(window);
}

void CMsg::AddThemeReloadHook(std::function<void()> hook)
{
    if (hook) m_reloadHooks.push_back(std::move(hook));
}

void CMsg::BroadcastThemeRefresh()
{
    for (const HWND window : m_windows) ::PostMessageW(window, ThemeRefreshMsg, 0, 0);
}

void CMsg::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    if (msgId != MsgThemeChanged) return;
    ::PostMessageW(m_hidden, ThemeReloadMsg, 0, 0);
}

void CMsg::ReloadTheme()
{
    ReloadFrameTheme();
    for (const auto& hook : m_reloadHooks) hook();
    BroadcastThemeRefresh();
}

LRESULT CMsg::HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ThemeReloadMsg && g_notifier && window == g_notifier->m_hidden) {
        g_notifier->ReloadTheme();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

std::vector<HWND> CMsg::WindowsForTesting() const { return { m_windows.begin(), m_windows.end() }; }

void CMsg::ResetForTesting()
{
    m_windows.clear();
    m_reloadHooks.clear();
}
