// The content-window service, "Veko.Platform.Service.ContentWindowSvc": makes content windows
// by address through the registered providers, and records the active, focus and host
// windows. The slot order is shared by every library: never reorder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/window/ContentWindowI.h"

namespace Veko::Interface {

// Sent synchronously on the normal centre with a null payload; handlers ask the service for
// the new state.
inline constexpr std::uint32_t MsgActiveWindowChanging = 10000007;
inline constexpr std::uint32_t MsgActiveWindowChanged = 10000008;
inline constexpr std::uint32_t MsgFocusWindowChanging = 10000009;
inline constexpr std::uint32_t MsgFocusWindowChanged = 10000010;

class ContentWindowSvcI : public virtual ServiceInterfaceI {
public:
    // A provider is held once however often it is registered.
    virtual void RegisterProvider(Utility::Handle<ContentWindowProviderI> provider) = 0;
    virtual void UnregisterProvider(Utility::Handle<ContentWindowProviderI> provider) = 0;
    // Every provider's descriptions, in the providers' order.
    virtual std::shared_ptr<ContentWindowTypes> GetWindowTypes() = 0;
    virtual std::vector<Utility::Handle<ContentWindowI>> FindWindowsByType(const std::wstring& type) = 0;
    // `address` is a type, optionally followed by "?" and "key=value" pairs joined by
    // "&", which override copies of the caller's parameters; the caller's map is left as it is.
    // Empty when no provider made the window.
    virtual Utility::Handle<ContentWindowI> CreateContentWindow(const std::wstring& address,
                                                                ContentWindowParams& params) = 0;
    // The active, focus and host windows belong to the user-interface thread: call them there.
    virtual Utility::Handle<ContentWindowI> GetActiveWindow() = 0;
    virtual void SetActiveWindow(Utility::Handle<ContentWindowI> window, const ContentWindowParams& unused) = 0;
    virtual void SetFocusWindow(Utility::Handle<ContentWindowI> window, const ContentWindowParams& unused) = 0;
    virtual Utility::Handle<ContentWindowI> GetFocusWindow() = 0;
    virtual void SetHostWindow(Utility::Handle<ContentWindowI> window, const ContentWindowParams& unused) = 0;
    virtual Utility::Handle<ContentWindowI> GetHostWindow() = 0;
};

}  // namespace Veko::Interface
