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
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Platform {

class VekoTimer : public virtual Utility::Shared {
public:
    VekoTimer(std::int32_t dueTime, std::int32_t period, std::wstring funcDesc);

    // The identity text, unique and fixed for the object's life.
    std::wstring GetID() const { return m_id; }

    // As a message filter: only 10000003 of the normal centre; delivered (1) when its
    // "TimerID" is this timer's, dropped (-1) otherwise.
    std::vector<std::uint32_t> GetFilteredMsgIds() const;
    std::int32_t FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) const;
    std::vector<std::uint32_t> GetFilteredIds() const { return {}; }
    std::int32_t Filter(std::uint32_t, void*, const Json::Value&) const { return 0; }

    const std::int32_t DueTime;
    const std::int32_t Period;
    // The container's string id of the identifier, the timer queue's parameter.
    std::int32_t StringId { 0 };
    const bool AutoDelete { true };
    const std::wstring TimerFuncDesc;
    // The queue timer while the timer runs.
    HANDLE QueueTimer { nullptr };

private:
    const std::wstring m_id;
};

}  // namespace Veko::Platform
