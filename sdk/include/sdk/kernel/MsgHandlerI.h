// A receiver of numbered messages from either message centre.
#pragma once

#include <cstdint>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class MsgHandlerI : public virtual Utility::Shared {
public:
    // From the high-performance centre: the data belongs to the poster and is valid only during
    // the call; the centre always passes a null extra.
    virtual void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) = 0;
    // From the normal centre, which passes a null extra.
    virtual void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) = 0;
};

}  // namespace Veko::Interface
