// "Veko.Platform.Service.SysMgrSvc": system folders and version, and the product information
// of the shared data tree. Callable from any thread.
#pragma once

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// The slot order is shared by every library: never reorder.
class SysMgrServiceI : public virtual ServiceInterfaceI {
public:
    // {"Type": "SysInfo", "UserDataPath", "OS_SysDir", "OS_Version"}; null when the user has
    // no data folder. The argument is not read.
    virtual Json::Value GetSysInfo(const Json::Value& option = Json::Value()) = 0;
    // {"Type": "ProductInfo", "Identity", "Name", "FullName", "Contact", "QQ", "Brand",
    // "RegistrationNumber", "Email", "CopyRight", "Version"}. The argument is not read.
    virtual Json::Value GetProductInfo(const Json::Value& option = Json::Value()) = 0;
};

}  // namespace Veko::Interface
