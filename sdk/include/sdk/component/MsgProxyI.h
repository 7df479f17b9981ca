// A message proxy: subscribes to messages on both centres in its own name and passes what
// arrives on to a client handler, letting filter objects decide what passes and which ids are
// subscribed; it also posts and sends in its own name, so its own messages never come back to
// it. Made by "Veko.Platform.Service.MsgProxyMgr". The slot order is shared by every library:
// never reorder.
#pragma once

#include <cstdint>

#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"
#include "sdk/kernel/MsgHandlerI.h"
#include "sdk/kernel/MsgRecycleI.h"
#include "sdk/window/MsgFilter.h"

namespace Veko::Interface {

class MsgProxyI : public virtual Utility::Shared {
public:
    // A JSON string holding the proxy's UUID.
    virtual Json::Value GetID() = 0;
    virtual void AddMsg(std::uint32_t msgId, const Json::Value& unused) = 0;
    virtual void RemoveMsg(std::uint32_t msgId) = 0;
    // Posts and sends on the normal centre; anonymous ones name no sender and come back too.
    virtual void PostMsgMove(std::uint32_t msgId, Json::Value&& payload, bool anonymous) = 0;
    virtual void PostMsg(std::uint32_t msgId, const Json::Value& payload, bool anonymous) = 0;
    virtual void SendMsg(std::uint32_t msgId, const Json::Value& payload, bool anonymous) = 0;
    virtual void AddHPMsg(std::uint32_t msgId, const Json::Value& unused) = 0;
    virtual void RemoveHPMsg(std::uint32_t msgId) = 0;
    virtual void PostHPMsg(std::uint32_t msgId, void* data, Utility::Handle<MsgRecycleI> recycler, bool anonymous) = 0;
    virtual void SendHPMsg(std::uint32_t msgId, void* data, Utility::Handle<MsgRecycleI> recycler, bool anonymous) = 0;
    // Handed to the client with every message, as the extra value's member "UserData".
    virtual void SetUserData(const Json::Value& userData) = 0;
    virtual Json::Value GetUserData() = 0;
    // May be empty: then nothing is passed on.
    virtual void SetClient(Utility::Handle<MsgHandlerI> client) = 0;
    virtual Utility::Handle<MsgHandlerI> GetClient() = 0;
    // The object registered in the container under the name, when it is a filter.
    virtual void AddFilterByName(const Json::Value& name) = 0;
    virtual void AddFilter(Utility::Handle<MsgFilterI> filter) = 0;
    virtual void RemoveFilterByName(const Json::Value& name) = 0;
    virtual void RemoveFilter(Utility::Handle<MsgFilterI> filter) = 0;
    virtual void ClearFilters() = 0;
    // Unregisters every subscribed id on both centres.
    virtual void UnregisterAll() = 0;
};

}  // namespace Veko::Interface
