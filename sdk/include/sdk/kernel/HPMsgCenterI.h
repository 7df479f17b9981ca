// The high-performance message centre ("Veko.MsgCenter.HighPerformance"): untyped data with an
// optional recycler that frees it after delivery. The sender is only used to skip that handler.
#pragma once

#include <cstddef>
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
};

}  // namespace Veko::Interface
