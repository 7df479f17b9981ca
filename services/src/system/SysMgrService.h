// System folders and version, and the product information of the shared data tree. Holds no
// state; any thread may call.
#pragma once

#include <map>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/SysMgrServiceI.h"

namespace Veko::Platform {

class SysMgrService : public Kernel::ServiceInterface, public Interface::SysMgrServiceI {
public:
    SysMgrService();

    Json::Value GetSysInfo(const Json::Value& option) override;
    Json::Value GetProductInfo(const Json::Value& option) override;

    std::map<std::wstring, std::wstring> MakeProperties() override;
};

}  // namespace Veko::Platform
