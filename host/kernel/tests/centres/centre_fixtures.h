// Small handlers and recyclers that record what the centres do with them.
#pragma once

#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/kernel/MsgHandlerI.h"
#include "sdk/kernel/MsgRecycleI.h"

namespace centres {

using namespace std::chrono_literals;
using Veko::Utility::Handle;

// Every call any recorder saw, in the order they happened.
struct CallLog {
    struct Call {
        const void* who;
        std::uint32_t msgId;
        void* data;
        Json::Value payload;
        std::thread::id thread;
    };

    void Add(Call call)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(std::move(call));
        }
        changed.notify_all();
    }
    // False when fewer than `count` calls came within 10 s.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return calls.size() >= count; });
    }
    std::vector<Call> Snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Call> calls;
};

class Recorder : public Veko::Interface::MsgHandlerI {
public:
    explicit Recorder(CallLog& log, std::function<void(std::uint32_t)> action = {})
        : m_log(log), m_action(std::move(action))
    {
    }

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override
    {
        EXPECT_TRUE(extra.isNull());
        if (m_action) m_action(msgId);
        m_log.Add({ static_cast<Veko::Interface::MsgHandlerI*>(this), msgId, data, {}, std::this_thread::get_id() });
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override
    {
        EXPECT_TRUE(extra.isNull());
        if (m_action) m_action(msgId);
        m_log.Add({ static_cast<Veko::Interface::MsgHandlerI*>(this), msgId, nullptr, payload, std::this_thread::get_id() });
    }

private:
    CallLog& m_log;
    std::function<void(std::uint32_t)> m_action;
};

class RecordingRecycler : public Veko::Interface::MsgRecycleI {
public:
    explicit RecordingRecycler(CallLog& log) : m_log(log) {}
    void Recycle(std::uint32_t msgId, void* data) override
    {
        m_log.Add({ static_cast<Veko::Interface::MsgRecycleI*>(this), msgId, data, {}, std::this_thread::get_id() });
    }

private:
    CallLog& m_log;
};

// Bytes the C library's allocator holds for the program right now.
inline std::size_t HeapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

inline void ShortStopSleep() { std::this_thread::sleep_for(5ms); }

}  // namespace centres
