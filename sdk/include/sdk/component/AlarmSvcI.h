// The alarm service, "Veko.Platform.Service.AlarmSvc": price alarms kept as condition orders of
// the cloud account. The charts delete alarms through it from their trade-line menus, and skip
// the deletion while it is not registered. The slot order is shared: never reorder. The slots
// after the first two have bodies that do nothing, so that a caller's fake needs only those two.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// Null body: the stored condition orders changed.
inline constexpr std::uint32_t MsgConditionOrdersChanged = 58007053;
// The pushed alarm record: a cloud alarm fired.
inline constexpr std::uint32_t MsgAlarmTriggered = 58007161;
// Null body: the main frame is up; an alarm that fired while it was hidden shows now.
inline constexpr std::uint32_t MsgMainFrameReady = 10000551;

class AlarmSvcI : public virtual ServiceInterfaceI {
public:
    // {"ActiveStock": the contract's JSON form}: every condition order of that contract.
    virtual void DeleteConditionOrdersOfStock(const Json::Value& params) = 0;
    // The one condition order with that number; `window` 0 is none (the charts pass 0).
    virtual void DeleteConditionOrder(const std::wstring& conditionId, int window) = 0;
    virtual void ClearConditionOrders() {}
    virtual Json::Value GetConditionOrders(const Json::Value&, bool) { return Json::Value(); }
    virtual Json::Value Reserved4() { return Json::Value(); }
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    // {"p": the status and the order number joined by a comma}.
    virtual void UpdateStatus(const Json::Value&) {}
    virtual void OnQueryReply(const Json::Value&) {}
    virtual void OnOrderReply(const Json::Value&) {}
    virtual void OnCodeReply(const Json::Value&) {}
    virtual void OnStatusReply(const Json::Value&) {}
    virtual void OnPushMessage(const Json::Value&) {}
    virtual void OnStatusChanged(const Json::Value&) {}
};

}  // namespace Veko::Interface
