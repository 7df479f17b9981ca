// The alarm service, "Veko.Platform.Service.AlarmSvc": price alarms kept as condition orders of
// the cloud account. The charts delete alarms through it from their trade-line menus, and skip
// the deletion while it is not registered. The slot order is shared: never reorder.
#pragma once

#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class AlarmSvcI : public virtual ServiceInterfaceI {
public:
    // {"ActiveStock": the contract's JSON form}: every condition order of that contract.
    virtual void DeleteStockConditionOrders(const Json::Value& params) = 0;
    // The one condition order with that identifier; the charts pass the flag 0.
    virtual void DeleteConditionOrder(const std::wstring& conditionId, int flag) = 0;
};

}  // namespace Veko::Interface
