// The cloud account's service, "Veko.Platform.Service.ZRCloud": the business information of
// the signed-in cloud account. No component of the terminal provides it; the tools' browsers
// look it up at each page load and do without it.
#pragma once

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class ZRCloudI : public virtual ServiceInterfaceI {
public:
    // The account's business information; null when there is none.
    virtual Json::Value GetBizInfo() = 0;
};

}  // namespace Veko::Interface
