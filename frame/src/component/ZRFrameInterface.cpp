#include "frame/component/ZRFrameInterface.h"

#include <algorithm>
#include <atomic>

#include "frame/app/CZRFrameApp.h"
#include "frame/component/ThisComponent.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/MonitorList.h"
#include "frame/main/WindowRegistry.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/screens/DlgFrameChild.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SoundServiceI.h"
#include "sdk/core/Lock.h"

namespace Veko::Service {

namespace {

using Guard = Utility::LockT<Utility::RecMutex>;
using Utility::Handle;

std::atomic<MainFrameMaker> g_mainFrameMaker { nullptr };

// The desktop of a live window of the framework's map, with a current page; else null.
CDlgDesktop* DesktopWithPage(HWND window)
{
    if (!::IsWindow(window)) return nullptr;
    CDlgDesktop* desktop = CDlgDesktop::FromWindow(window);
    return desktop && desktop->naviPageId >= 0 ? desktop : nullptr;
}

}  // namespace

MainFrameMaker SetMainFrameMaker(MainFrameMaker maker) { return g_mainFrameMaker.exchange(maker); }

ZRFrameInterface::ZRFrameInterface() : ServiceInterface(ServiceName, 1) {}

ZRFrameInterface::~ZRFrameInterface() = default;

std::map<std::wstring, std::wstring> ZRFrameInterface::MakeProperties() { return { { L"Text", L"行情框架" } }; }

void ZRFrameInterface::RunMainFrame(const std::map<std::wstring, std::wstring>&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const MainFrameMaker maker = g_mainFrameMaker.load();
    if (!maker) return;
    std::unique_ptr<CDialog> dialog = maker();
    if (!dialog) return;
    CZRFrameApp* app = GetFrameApp();
    zrframe::ThisComponent* component = zrframe::ThisComponent::Instance();
    if (app) app->m_pMainWnd = dialog.get();
    if (component) component->SetMainFrame(dialog.get());
    dialog->DoModal();
    if (component) component->SetMainFrame(nullptr);
    if (app && app->m_pMainWnd == dialog.get()) app->m_pMainWnd = nullptr;
}

void ZRFrameInterface::PostDeferredCall(std::uint32_t id)
{
    zrframe::ThisComponent* component = zrframe::ThisComponent::Instance();
    const HWND frame = component ? component->GetMainFrameWindow() : HWND();
    if (::IsWindow(frame)) ::PostMessageW(frame, DeferredCallMsg, id, 0);
}

HWND ZRFrameInterface::GetMainWnd()
{
    CZRFrameApp* app = GetFrameApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : HWND();
}

int ZRFrameInterface::GetScreenCount(bool actual)
{
    if (!actual) {
        const std::wstring& setting = FrameOptions::Values().screenCount;
        if (setting == L"单屏") return 1;
        if (setting == L"多屏") return 2;
    }
    return GetMonitorCount();
}

Handle<Interface::ContentWindowI> ZRFrameInterface::GetFocusContentWindow(int mode)
{
    if (mode == 1) {
        const CDlgFrameChild* screen = CDlgFrameChild::FromWindow(GetFrameRegistry().FindScreenWindow(L"0"));
        const CDlgDesktop* desktop = screen ? screen->GetDesktop() : nullptr;
        const ContentWindowHolder* focused = desktop ? desktop->GetFocusedHolder() : nullptr;
        return focused ? focused->GetWindow() : Handle<Interface::ContentWindowI>();
    }
    const auto service = Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    return service ? service->GetActiveWindow() : Handle<Interface::ContentWindowI>();
}

HWND ZRFrameInterface::GetActiveFrameWnd()
{
    const HWND active = GetFrameRegistry().GetActiveScreen();
    return active ? active : GetMainWnd();
}

HWND ZRFrameInterface::GetCurrentDesktopWnd() { return GetWindowRegistry().FindNamedWindow(L"CD"); }

int ZRFrameInterface::GetLinkageState(HWND desktop)
{
    const CDlgDesktop* found = DesktopWithPage(desktop);
    if (!found) return 0;
    const auto entry = found->linkageStates.find(found->naviPageId);
    return entry == found->linkageStates.end() ? 0 : entry->second;
}

bool ZRFrameInterface::GetSequenceLinkageTimerFlag(HWND desktop)
{
    const CDlgDesktop* found = DesktopWithPage(desktop);
    if (!found) return false;
    const auto entry = found->sequenceLinkageFlags.find(found->naviPageId);
    return entry != found->sequenceLinkageFlags.end() && entry->second;
}

void ZRFrameInterface::PlaySound(const Json::Value& sound)
{
    if (const auto service = Kernel::GetNamedService<Interface::SoundServiceI, L"SoundService">())
        service->PlaySound(sound);
}

void ZRFrameInterface::CloseRegisteredWindow(const std::wstring& name)
{
    Guard guard(m_lock);
    const auto found = std::find_if(m_registered.begin(), m_registered.end(),
                                    [&](const RegisteredWindow& record) { return record.name == name && record.window; });
    if (found == m_registered.end()) return;
    const Handle<Interface::ContentWindowI> window = found->window;
    m_registered.erase(found);
    window->PreDestroy({});
}

void ZRFrameInterface::CloseRegisteredWindowByHandle(Handle<Interface::ContentWindowI> window)
{
    Guard guard(m_lock);
    const auto found = std::find_if(m_registered.begin(), m_registered.end(),
                                    [&](const RegisteredWindow& record) { return record.window.get() == window.get(); });
    if (found == m_registered.end()) return;
    m_registered.erase(found);
    if (window) window->PreDestroy({});
}

void ZRFrameInterface::RegisterWindow(Handle<Interface::ContentWindowI> window)
{
    if (!window) return;
    Guard guard(m_lock);
    m_registered.push_back({ window->GetType(), window });
}

void ZRFrameInterface::CloseAllRegisteredWindows()
{
    Guard guard(m_lock);
    while (!m_registered.empty()) {
        const Handle<Interface::ContentWindowI> window = m_registered.front().window;
        if (window) window->PreDestroy({});
        // PreDestroy may have changed the list meanwhile: the record goes by identity.
        const auto same = std::find_if(m_registered.begin(), m_registered.end(),
                                       [&](const RegisteredWindow& record) { return record.window.get() == window.get(); });
        if (same != m_registered.end()) m_registered.erase(same);
    }
}

Handle<Interface::ContentWindowI> ZRFrameInterface::FindRegisteredWindow(const std::wstring& name)
{
    Guard guard(m_lock);
    for (const RegisteredWindow& record : m_registered)
        if (record.name == name) return record.window;
    return {};
}

}  // namespace Veko::Service
