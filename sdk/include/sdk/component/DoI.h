// The one-operation visitor: walks of a tree call Do once per event with text parameters
// (such as {"Function": "OnLeafNode", "JsonData": "..."}).
#pragma once

#include <map>
#include <string>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class DoI : public virtual Utility::Shared {
public:
    virtual void Do(Json::Value& result, const std::map<std::wstring, std::wstring>& params) = 0;
};

}  // namespace Veko::Interface
