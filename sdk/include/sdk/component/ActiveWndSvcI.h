// The frame's active-window store, "Veko.Platform.Service.DesktopActiveWndSvc": components keep
// the active window of one of their panels under a name of their own choosing and find it
// again later. The store reads neither names nor values. Any thread; the slot order is shared
// by every library: never reorder.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class ActiveWndSvcI : public virtual ServiceInterfaceI {
public:
    // Always null.
    virtual Json::Value GetActiveWndInfo() = 0;
    // 0 when nothing is stored under the name. Names compare exactly, letter case included.
    virtual std::uintptr_t GetActiveWnd(const std::wstring& name) = 0;
    virtual void RemoveActiveWnd(const std::wstring& name) = 0;
    // Replaces what the name held; 0 is stored like any other value.
    virtual void SetActiveWnd(const std::wstring& name, std::uintptr_t window) = 0;
};

}  // namespace Veko::Interface
