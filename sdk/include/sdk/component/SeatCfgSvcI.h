// The seat configuration service, "Veko.Platform.Service.SeatCfgSvc": which cloud configuration
// belongs to the broker's seat groups and trade accounts. The trade add-ins provide it; callers
// skip their step when it is missing. A cloud configuration is a Json object with
// "CloudCertificationURL", "ConditionOrderURL", "CloudMsgSvcAddr", "CloudMsgSvcPort" (integer),
// "CloudBrokerID" and, for the block backup, "CloudCustomerizedURL".
//
// The slot order is shared by every library: never reorder. Slots 1 and 4 are not used.
#pragma once

#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class SeatCfgSvcI : public virtual ServiceInterfaceI {
public:
    // The seat groups; a group may carry its cloud configuration under "CloudCfg".
    virtual void GetSeatConfigs(std::vector<Json::Value>& out) = 0;
    virtual void Reserved1() {}
    // The cloud configuration of the seat group; null when it has no cloud service.
    virtual void GetSeatGroupConfig(Json::Value& out, const std::wstring& seatGroup) = 0;
    // The seat group's display name; empty when unknown.
    virtual void GetSeatGroupName(std::wstring& out, const std::wstring& seatGroup) = 0;
    virtual void Reserved4() {}
    // The "CloudBrokerID" of the trade account; empty when it has none.
    virtual void GetCloudBrokerIDOfAccount(std::wstring& out, const std::wstring& account) = 0;
    // The cloud configuration of that cloud broker; null when unknown.
    virtual void GetCloudConfigOfBroker(Json::Value& out, const std::wstring& cloudBrokerId) = 0;
};

}  // namespace Veko::Interface
