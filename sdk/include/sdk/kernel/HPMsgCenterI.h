// The high-performance message centre ("Veko.MsgCenter.HighPerformance"): untyped data with an
// optional recycler that frees it after delivery. The sender is only used to skip that handler.
#pragma once

#include <cstdint>

#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/kernel/MsgHandlerI.h"
#include "sdk/kernel/MsgRecycleI.h"

namespace Veko::Interface {

class HPMsgCenterI : public virtual Utility::Shared {
public:
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Register(std::uint32_t msgId, Utility::Handle<MsgHandlerI> handler) = 0;
    virtual void Unregister(std::uint32_t msgId, Utility::Handle<MsgHandlerI> handler) = 0;
    virtual void PostAsync(std::uint32_t msgId, void* data, Utility::Handle<MsgRecycleI> recycler,
                           MsgHandlerI* sender) = 0;
    virtual void Send(std::uint32_t msgId, void* data, Utility::Handle<MsgRecycleI> recycler,
                      MsgHandlerI* sender) = 0;
};

}  // namespace Veko::Interface
