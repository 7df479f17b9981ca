// A log of normal-centre messages of chosen ids, with a sentinel that tells when everything
// posted before it was delivered.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/json/value.h"

namespace managetest {

using namespace std::chrono_literals;

// The normal centre's messages of the ids it was made for, in the order they came.
class MessageLog : public Veko::Kernel::MsgHandler {
public:
    static constexpr std::uint32_t Sentinel = 10000802 + 7770000;
    struct Message {
        std::uint32_t id;
        Json::Value payload;
    };

    explicit MessageLog(std::vector<std::uint32_t> ids)
    {
        for (const std::uint32_t id : ids) AddMsg(id);
        AddMsg(Sentinel);
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        std::lock_guard lock(m_lock);
        if (msgId == Sentinel) ++m_sentinels;
        else m_messages.push_back({ msgId, payload });
        m_arrived.notify_all();
    }
    // What came once at least `count` messages came and a burst of sentinels posted after them
    // was delivered, so that a further message posted with them would have come as well.
    std::vector<Message> Settled(std::size_t count = 0)
    {
        std::unique_lock lock(m_lock);
        m_arrived.wait_for(lock, 10s, [&] { return m_messages.size() >= count; });
        // A worker may still hold a message it took before a burst of sentinels while the others
        // deliver the burst: bursts go on until three in a row bring nothing new (at most 100).
        for (int bursts = 0, quiet = 0; quiet < 3 && bursts < 100; ++bursts) {
            const std::size_t before = m_messages.size();
            const int expected = m_sentinels + 20;
            lock.unlock();
            for (int i = 0; i < 20; ++i) PostJsonMsg(Sentinel, Json::Value());
            lock.lock();
            m_arrived.wait_for(lock, 10s, [&] { return m_sentinels >= expected; });
            quiet = m_messages.size() == before ? quiet + 1 : 0;
        }
        return m_messages;
    }
    void Clear()
    {
        std::lock_guard lock(m_lock);
        m_messages.clear();
    }
    // Takes what came once `done` says it is enough (or at the deadline, whatever came).
    template <class Done>
    std::vector<Message> TakeWhen(Done done, std::chrono::milliseconds limit = 10s)
    {
        std::unique_lock lock(m_lock);
        m_arrived.wait_for(lock, limit, [&] { return done(m_messages); });
        return std::exchange(m_messages, {});
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Message> m_messages;
    int m_sentinels { 0 };
};

}  // namespace managetest
