// A strategy's one-shot timers of the time service, each attached to the strategy's message
// proxy so that its 10000003 {"TimerID"} reaches the strategy's OnMsg. The set is made and
// destroyed on the platform's calling thread; AddTimer and RemoveTimer run on the strategy's
// worker threads, the map behind its own mutex.
#pragma once

#include <memory>
#include <string>

#include "sdk/json/value.h"
#include "smartorder/LockedMap.h"

namespace Veko::AutoOrder {

class StrategyMsgProxy;

class TimerProxy {
public:
    TimerProxy(StrategyMsgProxy* msgProxy, const Json::Value& params) : m_msgProxy(msgProxy), m_params(params) {}
    // Detaches the timer from the message proxy and deletes it.
    virtual ~TimerProxy();
    TimerProxy(const TimerProxy&) = delete;
    TimerProxy& operator=(const TimerProxy&) = delete;

    bool Create();
    bool Enable();
    bool Disable();
    std::wstring GetTimerId() const;

private:
    int m_kind { 1 };
    StrategyMsgProxy* m_msgProxy { nullptr };
    Json::Value m_params;
    Json::Value m_timerId;
};

class TimerSet {
public:
    explicit TimerSet(StrategyMsgProxy* msgProxy) : m_msgProxy(msgProxy) {}
    virtual ~TimerSet();
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    // {"DueTime", "Period"} in; the new timer's id, empty when no timer could be made (the
    // entry is kept under the empty id all the same).
    std::wstring AddTimer(const Json::Value& params);
    void RemoveTimer(const std::wstring& id);
    std::size_t Count() const { return m_timers.Size(); }

private:
    StrategyMsgProxy* m_msgProxy { nullptr };
    LockedMap<std::shared_ptr<TimerProxy>, std::wstring> m_timers;
};

}  // namespace Veko::AutoOrder
