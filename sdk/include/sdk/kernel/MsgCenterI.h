// The normal message centre ("Veko.MsgCenter.Normal"): JSON payloads, one queued delivery per
// handler. The sender is only compared with the registered handlers, never called.
#pragma once

#include <cstdint>

#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"
#include "sdk/kernel/MsgHandlerI.h"

namespace Veko::Interface {

class MsgCenterI : public virtual Utility::Shared {
public:
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Register(std::uint32_t msgId, Utility::Handle<MsgHandlerI> handler) = 0;
    virtual void Unregister(std::uint32_t msgId, Utility::Handle<MsgHandlerI> handler) = 0;
    // Takes the payload over.
    virtual void Post(std::uint32_t msgId, Json::Value&& payload, MsgHandlerI* sender) = 0;
    // Copies the payload.
    virtual void Post(std::uint32_t msgId, const Json::Value& payload, MsgHandlerI* sender) = 0;
    virtual void Send(std::uint32_t msgId, const Json::Value& payload, MsgHandlerI* sender) = 0;
};

}  // namespace Veko::Interface
