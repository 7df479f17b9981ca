// One timer of the time service, registered in the container under its identifier so that a
// handler of 10000003 can find it and use it as its message filter.
//
// Threads: the fields are written at creation; the queue handle is read and written only under
// the time service's timer lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/json/value.h"
#include "sdk/window/IDObj.h"
#include "sdk/window/MsgFilter.h"

namespace Veko::Platform {

class VekoTimer : public Kernel::IDObj, public Kernel::MsgFilter {
public:
    VekoTimer(std::int32_t dueTime, std::int32_t period, std::wstring funcDesc);

    // Only 10000003 of the normal centre: delivered (1) when its "TimerID" is this timer's
    // identifier, dropped (-1) otherwise.
    std::vector<std::uint32_t> GetFilteredMsgIds() override;
    std::int32_t FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    const std::int32_t DueTime;
    const std::int32_t Period;
    // The container's string id of the identifier, the timer queue's parameter.
    std::int32_t StringId { 0 };
    const bool AutoDelete { true };
    const std::wstring TimerFuncDesc;
    // The queue timer while the timer runs.
    HANDLE QueueTimer { nullptr };
};

}  // namespace Veko::Platform
