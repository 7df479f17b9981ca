// The normal message centre ("Veko.MsgCenter.Normal"): JSON payloads, one queued delivery per
// handler. The sender is only compared with the registered handlers, never called.
#pragma once

#include <cstddef>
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
    // Register and Unregister of each number in turn; a centre may make them one change of its
    // table. Appended: centres that know only the single calls get them one by one.
    virtual void RegisterEach(const std::uint32_t* msgIds, std::size_t count, Utility::Handle<MsgHandlerI> handler)
    {
        for (std::size_t i = 0; i < count; ++i) Register(msgIds[i], handler);
    }
    virtual void UnregisterEach(const std::uint32_t* msgIds, std::size_t count, Utility::Handle<MsgHandlerI> handler)
    {
        for (std::size_t i = 0; i < count; ++i) Unregister(msgIds[i], handler);
    }
    // Whether a post of the number now would reach any handler, so that a poster may leave
    // unmade a payload that nobody would receive. Appended: a centre that cannot tell says yes.
    virtual bool IsListened(std::uint32_t) { return true; }
};

}  // namespace Veko::Interface
