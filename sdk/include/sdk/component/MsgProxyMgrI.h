// The message-proxy manager, "Veko.Platform.Service.MsgProxyMgr": makes proxies and finds them
// again by id. The slot order is shared by every library: never reorder.
#pragma once

#include "sdk/component/MsgProxyI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class MsgProxyMgrI : public virtual ServiceInterfaceI {
public:
    virtual Utility::Handle<MsgProxyI> CreateMsgProxy(const Json::Value& unused) = 0;
    // Empty for an unknown id or one that is not a string.
    virtual Utility::Handle<MsgProxyI> GetMsgProxy(const Json::Value& id) = 0;
    // Forgets the proxy; its subscriptions stay until it unregisters them.
    virtual void RemoveMsgProxy(const Json::Value& id) = 0;
};

}  // namespace Veko::Interface
