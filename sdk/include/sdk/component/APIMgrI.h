// The API registry of the platform services, "Veko.Platform.Service.APIMgr": components
// register the services they create with it, and the service getters look services up
// through it.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {

class APIMgrI : public virtual ServiceInterfaceI {
public:
    // The object the container holds under name, ".", version in decimal; empty when none.
    virtual Utility::Handle<ServiceInterfaceI> GetAPI(const std::wstring& name, std::int32_t version) = 0;
    // Enters the service under its name and under its full name, and announces it (20001).
    virtual void RegisterAPI(Utility::Handle<ServiceInterfaceI> service) = 0;
    // Removes both names and announces it (20002).
    virtual void UnregisterAPI(Utility::Handle<ServiceInterfaceI> service) = 0;
};

}  // namespace Veko::Interface
