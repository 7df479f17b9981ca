// The virtual-account manager, "Veko.Platform.Service.VirtualAccountMgr": creates virtual
// accounts, files them by id, hands them out and deletes them.
//
// The slot order is shared by every library: never reorder.
#pragma once

#include <set>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VirtualAccountI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class VirtualAccountMgrI : public virtual ServiceInterfaceI {
public:
    virtual void DeleteVirtualAccount(const Json::Value& id) = 0;
    // Empty when nothing is filed under the id.
    virtual Utility::Handle<VirtualAccountI> GetVirtualAccount(const Json::Value& id) = 0;
    virtual std::set<Json::Value> GetVirtualAccountIDs() = 0;
    // An id or a creation record; empty on failure.
    virtual Utility::Handle<VirtualAccountI> CreateVirtualAccount(const Json::Value& idOrRecord) = 0;
    // Said by a caller about to start a trade action (the order panel before its checks): the
    // manager may have a thread ready for it by then. Nothing happens by default.
    virtual void PrepareTradeAction() {}
};

}  // namespace Veko::Interface
