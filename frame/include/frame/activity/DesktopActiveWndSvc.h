// The active desktop window service, "Veko.Platform.Service.DesktopActiveWndSvc": the named
// store of ActiveWndMgr, for any component and any thread. The object holds nothing itself
// and has no properties.
#pragma once

#include "sdk/component/ActiveWndSvcI.h"
#include "sdk/component/ServiceInterface.h"

class DesktopActiveWndSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::ActiveWndSvcI {
public:
    DesktopActiveWndSvc();

    Json::Value GetActiveWndInfo() override;
    std::uintptr_t GetActiveWnd(const std::wstring& name) override;
    void RemoveActiveWnd(const std::wstring& name) override;
    void SetActiveWnd(const std::wstring& name, std::uintptr_t window) override;
};
