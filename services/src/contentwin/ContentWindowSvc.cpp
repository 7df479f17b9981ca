#include "contentwin/ContentWindowSvc.h"

#include <algorithm>
#include <cassert>

#include "contentwin/WindowAddress.h"
#include "platform/sync.h"
#include "platform/winuser.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Lock.h"

namespace Veko::Platform {

using Interface::ContentWindowI;
using Interface::ContentWindowParams;
using Interface::ContentWindowProviderI;
using Interface::ContentWindowTypes;
using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;

ContentWindowSvc::ContentWindowSvc() : ServiceInterface(L"Veko.Platform.Service.ContentWindowSvc", 1) {}

void ContentWindowSvc::RegisterProvider(Handle<ContentWindowProviderI> provider)
{
    LockT<RecMutex> lock(m_lock);
    if (std::find(m_providers.begin(), m_providers.end(), provider) == m_providers.end())
        m_providers.push_back(std::move(provider));
}

void ContentWindowSvc::UnregisterProvider(Handle<ContentWindowProviderI> provider)
{
    LockT<RecMutex> lock(m_lock);
    std::erase(m_providers, provider);
}

std::shared_ptr<ContentWindowTypes> ContentWindowSvc::GetWindowTypes()
{
    auto types = std::make_shared<ContentWindowTypes>();
    LockT<RecMutex> lock(m_lock);
    for (const auto& provider : m_providers) {
        const auto offered = provider->GetContentWindowTypes();
        if (offered) types->insert(types->end(), offered->begin(), offered->end());
    }
    return types;
}

std::vector<Handle<ContentWindowI>> ContentWindowSvc::FindWindowsByType(const std::wstring& type)
{
    std::vector<Handle<ContentWindowI>> found;
    LockT<RecMutex> lock(m_lock);
    for (const auto& window : m_windows)
        if (window && window->GetType() == type) found.push_back(window);
    return found;
}

Handle<ContentWindowI> ContentWindowSvc::CreateContentWindow(const std::wstring& address,
                                                             ContentWindowParams& params)
{
    const WindowAddress split = SplitWindowAddress(address);
    Handle<ContentWindowI> window;
    {
        LockT<RecMutex> lock(m_lock);
        for (const auto& provider : m_providers) {
            if (!split.hasQuery) {
                window = provider->CreateContentWindow(address, params);
            } else {
                ContentWindowParams merged = params;
                MergeWindowQuery(split.query, merged);
                window = provider->CreateContentWindow(split.type, merged);
            }
            if (window) break;
        }
    }
    if (!window) return {};
    window->Subclass();
    if (window->GetType().empty()) window->SetType(split.type);
    return window;
}

Handle<ContentWindowI> ContentWindowSvc::GetActiveWindow() { return m_activeWindow; }

void ContentWindowSvc::SetActiveWindow(Handle<ContentWindowI> window, const ContentWindowParams&)
{
    if (window == m_activeWindow) return;
    SendJsonMsg(Interface::MsgActiveWindowChanging, Json::Value());
    m_activeWindow = window;
    if (window) {
        const HWND handle = window->GetHandle();
        assert(!handle || GetWindowThreadProcessId(handle, nullptr) == GetCurrentThreadId());
        SetFocus(handle);
    }
    SetFocusWindow({}, {});
    SendJsonMsg(Interface::MsgActiveWindowChanged, Json::Value());
}

void ContentWindowSvc::SetFocusWindow(Handle<ContentWindowI> window, const ContentWindowParams&)
{
    SendJsonMsg(Interface::MsgFocusWindowChanging, Json::Value());
    if (window != m_focusWindow) m_focusWindow = std::move(window);
    SendJsonMsg(Interface::MsgFocusWindowChanged, Json::Value());
}

Handle<ContentWindowI> ContentWindowSvc::GetFocusWindow() { return m_focusWindow; }

void ContentWindowSvc::SetHostWindow(Handle<ContentWindowI> window, const ContentWindowParams&)
{
    if (window != m_hostWindow) m_hostWindow = std::move(window);
}

Handle<ContentWindowI> ContentWindowSvc::GetHostWindow() { return m_hostWindow; }

}  // namespace Veko::Platform
