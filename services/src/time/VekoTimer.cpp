/*
 * Narrows the timer-fired message to the one timer whose identifier it carries, so that a handler
 * waiting on this timer does not take another's firing.
 */
#include "time/VekoTimer.h"

#include <utility>

#include "sdk/component/TimeServiceI.h"

namespace Veko::Platform {

VekoTimer::VekoTimer(std::int32_t dueTime, std::int32_t period, std::wstring funcDesc)
    : DueTime(dueTime), Period(period), TimerFuncDesc(std::move(funcDesc))
{
}

std::vector<std::uint32_t> VekoTimer::GetFilteredMsgIds() { return { Interface::MsgTimerFired }; }

std::int32_t VekoTimer::FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != Interface::MsgTimerFired) return 0;
    // A payload that is no object, or has no string "TimerID", is dropped.
    const Json::Value timerId = payload.isObject() ? payload.get(L"TimerID", Json::Value()) : Json::Value();
    return timerId.isString() && timerId.asString() == GetID() ? 1 : -1;
}

}  // namespace Veko::Platform
