// A visitor with one operation: services walk their data into it, one call per event, with the
// event's parameters as texts.
#pragma once

#include <map>
#include <string>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class DoI : public virtual Utility::Shared {
public:
    virtual void Do(Json::Value& result, const std::map<std::wstring, std::wstring>& parameters) = 0;
};

}  // namespace Veko::Interface
