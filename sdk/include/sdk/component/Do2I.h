// An object that runs named functions: the input names one with "Function" and carries its
// arguments; the answer is a JSON value (null for a name the object does not know).
#pragma once

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class Do2I : public virtual Utility::Shared {
public:
    virtual Json::Value Do(const Json::Value& input) = 0;
};

}  // namespace Veko::Interface
