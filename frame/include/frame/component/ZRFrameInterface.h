// ZRFrameInterface: the user-interface frame service, "Veko.Platform.Service.UIFrame". The host
// runs the main frame through it after the login; other components find the main window, the
// page desktops and the focused content window through it, and keep a list of named content
// windows they open outside the page desktops.
//
// The main frame dialog is made by a maker, the main frame's own (CDlgFrame) unless another is
// installed; with the maker removed there is no main window to run, and RunMainFrame returns at
// once.
//
// Threads: RunMainFrame and the window queries on the user-interface thread; PostDeferredCall
// from any thread (it only posts); the registered-window list under a recursive lock, held while
// a window's PreDestroy runs, so that PreDestroy may call the service back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/core/RecMutex.h"

class CDialog;

namespace Veko::Service {

// Makes the main frame dialog (template 153, no parent); null when it cannot be made.
using MainFrameMaker = std::unique_ptr<CDialog> (*)();
// Installs the maker (null removes it); returns the one it replaces.
MainFrameMaker SetMainFrameMaker(MainFrameMaker maker);

// Window message the main frame answers by running the deferred call wParam.
inline constexpr UINT DeferredCallMsg = 1027;

class ZRFrameInterface : public Kernel::ServiceInterface, public Interface::UIFrameI {
public:
    static constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.UIFrame";

    ZRFrameInterface();
    ~ZRFrameInterface() override;

    std::map<std::wstring, std::wstring> MakeProperties() override;

    // The parameter map is not read.
    void RunMainFrame(const std::map<std::wstring, std::wstring>& parameters) override;
    void PostDeferredCall(std::uint32_t id) override;
    HWND GetMainWnd() override;
    int GetScreenCount(bool actual) override;
    Utility::Handle<Interface::ContentWindowI> GetFocusContentWindow(int mode) override;
    HWND GetActiveFrameWnd() override;
    HWND GetCurrentDesktopWnd() override;
    int GetLinkageState(HWND desktop) override;
    bool GetSequenceLinkageTimerFlag(HWND desktop) override;
    void PlaySound(const Json::Value& sound) override;
    void CloseRegisteredWindow(const std::wstring& name) override;
    void CloseRegisteredWindowByHandle(Utility::Handle<Interface::ContentWindowI> window) override;
    void RegisterWindow(Utility::Handle<Interface::ContentWindowI> window) override;
    void CloseAllRegisteredWindows() override;
    Utility::Handle<Interface::ContentWindowI> FindRegisteredWindow(const std::wstring& name) override;

private:
    struct RegisteredWindow {
        std::wstring name;
        Utility::Handle<Interface::ContentWindowI> window;
    };

    Utility::RecMutex m_lock;
    std::vector<RegisteredWindow> m_registered;
};

}  // namespace Veko::Service
