// A time service for the account tests: the manual timers of the frame tests ("T1", "T2", ...
// in creation order), safe to call from any thread, with GetTimers listing the timers that are
// not deleted. Ticks are handed to an account by the test (Tick), never posted.
#pragma once

#include <mutex>
#include <string>

#include "../../../frame/tests/support/RecordingServices.h"

namespace accounttest {

class AccountTimeSvc : public frametest::ManualTimeSvc {
public:
    Json::Value CreateTimer(const Json::Value& options) override
    {
        std::lock_guard guard(m_lock);
        return frametest::ManualTimeSvc::CreateTimer(options);
    }
    bool StartTimer(const Json::Value& timerId) override
    {
        std::lock_guard guard(m_lock);
        return frametest::ManualTimeSvc::StartTimer(timerId);
    }
    bool StopTimer(const Json::Value& timerId) override
    {
        std::lock_guard guard(m_lock);
        return frametest::ManualTimeSvc::StopTimer(timerId);
    }
    void DeleteTimer(const Json::Value& timerId) override
    {
        std::lock_guard guard(m_lock);
        frametest::ManualTimeSvc::DeleteTimer(timerId);
    }
    // The ids of the timers that were not deleted, in id order.
    Json::Value GetTimers() override
    {
        std::lock_guard guard(m_lock);
        Json::Value ids(Json::arrayValue);
        for (const auto& [id, timer] : timers)
            if (!timer.deleted) ids.append(Json::Value(id));
        return ids;
    }
    // The options a timer was created with; null for an unknown one.
    Json::Value OptionsOf(const std::wstring& id)
    {
        std::lock_guard guard(m_lock);
        const auto found = timers.find(id);
        return found == timers.end() ? Json::Value() : found->second.options;
    }
    bool Armed(const std::wstring& id)
    {
        std::lock_guard guard(m_lock);
        const auto found = timers.find(id);
        return found != timers.end() && found->second.armed && !found->second.deleted;
    }
    // The service's expiry message of a timer, as the account's handler receives it.
    static Json::Value Tick(const std::wstring& id)
    {
        Json::Value body(Json::objectValue);
        body[L"TimerID"] = id;
        return body;
    }

private:
    std::mutex m_lock;
};

}  // namespace accounttest
