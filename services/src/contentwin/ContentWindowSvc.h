// ContentWindowSvc, "Veko.Platform.Service.ContentWindowSvc": asks the registered providers in
// turn for a window address, and records the active, focus and host windows.
//
// Threads: m_lock (recursive) guards the provider set and the window list and is held while
// providers create windows and list their types, so a provider may call back on its thread.
// The active, focus and host windows are read and changed without a lock, on the user-interface
// thread only: setting the active window moves the keyboard focus.
#pragma once

#include <set>
#include <vector>

#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"

namespace Veko::Platform {

class ContentWindowSvc : public Interface::ContentWindowSvcI, public Kernel::ServiceInterface {
public:
    ContentWindowSvc();

    void RegisterProvider(Utility::Handle<Interface::ContentWindowProviderI> provider) override;
    void UnregisterProvider(Utility::Handle<Interface::ContentWindowProviderI> provider) override;
    std::shared_ptr<Interface::ContentWindowTypes> GetWindowTypes() override;
    std::vector<Utility::Handle<Interface::ContentWindowI>> FindWindowsByType(const std::wstring& type) override;
    Utility::Handle<Interface::ContentWindowI> CreateContentWindow(const std::wstring& address,
                                                                   Interface::ContentWindowParams& params) override;
    Utility::Handle<Interface::ContentWindowI> GetActiveWindow() override;
    void SetActiveWindow(Utility::Handle<Interface::ContentWindowI> window,
                         const Interface::ContentWindowParams& unused) override;
    void SetFocusWindow(Utility::Handle<Interface::ContentWindowI> window,
                        const Interface::ContentWindowParams& unused) override;
    Utility::Handle<Interface::ContentWindowI> GetFocusWindow() override;
    void SetHostWindow(Utility::Handle<Interface::ContentWindowI> window,
                       const Interface::ContentWindowParams& unused) override;
    Utility::Handle<Interface::ContentWindowI> GetHostWindow() override;

private:
    // In registration order, each once: where two providers make one type, the one registered
    // first makes it, whatever their addresses.
    std::vector<Utility::Handle<Interface::ContentWindowProviderI>> m_providers;
    // Searched by FindWindowsByType; nothing in this service adds to it.
    std::vector<Utility::Handle<Interface::ContentWindowI>> m_windows;
    Utility::RecMutex m_lock;

    Utility::Handle<Interface::ContentWindowI> m_activeWindow;
    Utility::Handle<Interface::ContentWindowI> m_focusWindow;
    Utility::Handle<Interface::ContentWindowI> m_hostWindow;
};

}  // namespace Veko::Platform
