// The alarm manager, "Veko.Platform.Service.AlarmMgr": the price-alarm switch and the local
// alarm items of the tools component. Callers look it up at every use and skip their call when
// it is missing. The slot order is shared by every library: extend only at the end, never reorder.
#pragma once

#include <cstdint>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// Any body: asks the tools component for the alarm switch, which it answers with MsgAlarmSwitch.
inline constexpr std::uint32_t MsgQueryAlarmSwitch = 10000702;
// {"State": "Open" or "Close"}: the alarm switch as it stands.
inline constexpr std::uint32_t MsgAlarmSwitch = 10000703;

class AlarmMgrI : public virtual ServiceInterfaceI {
public:
    virtual bool IsAlarmOn() = 0;
    virtual void SetAlarmSwitch(bool on) = 0;
    // Every local alarm item.
    virtual Json::Value GetAlarms(int unused) = 0;
    // The three answer 0.
    virtual int ResumeAlarm(const Json::Value& alarm, int unused) = 0;
    virtual void AddAlarm(const Json::Value& alarm, int unused) = 0;
    virtual int DeleteAlarm(const Json::Value& alarm, int unused) = 0;
    virtual int PauseAlarm(const Json::Value& alarm, int unused) = 0;
    virtual Json::Value GetAlarm(const Json::Value& alarm, int unused) = 0;
};

}  // namespace Veko::Interface
