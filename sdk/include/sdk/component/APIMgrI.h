// The API registry of the platform services, "Veko.Platform.Service.APIMgr": components
// register the services they create with it, and the service getters look services up
// through it. The slot order is shared by every library: never reorder.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {

// Posted on the high-performance centre after a registration and after an unregistration;
// the data is an ApiMsgRecord that the registry frees once it was delivered.
inline constexpr std::uint32_t MsgApiRegistered = 20001;
inline constexpr std::uint32_t MsgApiUnregistered = 20002;

struct ApiMsgRecord {
    std::wstring name;
    std::int32_t version { 0 };
};

class APIMgrI : public virtual ServiceInterfaceI {
public:
    // Enters the service in the container under its name and its full name (name, ".",
    // version) and announces it (20001). The plain name leads to the service registered last.
    virtual void RegisterAPI(Utility::Handle<ServiceInterfaceI> service) = 0;
    // Removes the full name, and the plain name while it still leads to this service; announces
    // it (20002) also when the service was not registered.
    virtual void UnregisterAPI(Utility::Handle<ServiceInterfaceI> service) = 0;
    // Every registered name with its versions (a copy).
    virtual std::map<std::wstring, std::set<std::int32_t>> GetAPIList() = 0;
    virtual bool HasAPI(const std::wstring& name) = 0;
    // The registered versions of the name; empty when unknown.
    virtual std::set<std::int32_t> GetAPIInfo(const std::wstring& name) = 0;
    virtual bool IsAPIAvailable(const std::wstring& name, std::int32_t version) = 0;
    virtual bool IsAPIAvailable(const std::wstring& fullName) = 0;
    // The service held under name, ".", version in decimal; empty when none.
    virtual Utility::Handle<ServiceInterfaceI> GetAPI(const std::wstring& name, std::int32_t version) = 0;
    // The service held under any key of the container's table; empty when there is none or the
    // object there is not a service. Both forms raise NullHandleException without a container.
    virtual Utility::Handle<ServiceInterfaceI> GetAPI(const std::wstring& fullName) = 0;
};

}  // namespace Veko::Interface
