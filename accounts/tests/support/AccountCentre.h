// A normal message centre for the account tests: it keeps every post from any thread, lets a
// test wait for them with a deadline, and keeps the handlers registered with it, as the real
// centre does (a handle each). Posts are not delivered; a test hands a message to a handler.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/kernel/MsgCenterI.h"

namespace accounttest {

struct PostedMsg {
    std::uint32_t msgId { 0 };
    Json::Value payload;
};

class AccountCentre : public Veko::Interface::MsgCenterI {
public:
    // Called on the posting thread before the post is kept.
    using Observer = std::function<void(std::uint32_t msgId, const Json::Value& payload)>;

    void Start() override {}
    void Stop() override {}
    void Register(std::uint32_t msgId, Veko::Utility::Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard guard(m_lock);
        m_handlers[msgId].push_back(std::move(handler));
    }
    void Unregister(std::uint32_t msgId, Veko::Utility::Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard guard(m_lock);
        std::erase_if(m_handlers[msgId], [&](const auto& h) { return h.get() == handler.get(); });
    }
    void Post(std::uint32_t msgId, Json::Value&& payload, Veko::Interface::MsgHandlerI*) override
    {
        Keep(msgId, std::move(payload));
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI*) override
    {
        Keep(msgId, payload);
    }
    void Send(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI*) override
    {
        Keep(msgId, payload);
    }

    void SetObserver(Observer observer)
    {
        std::lock_guard guard(m_lock);
        m_observer = std::move(observer);
    }
    // The message ids that have a registered handler.
    std::set<std::uint32_t> RegisteredIds()
    {
        std::lock_guard guard(m_lock);
        std::set<std::uint32_t> ids;
        for (const auto& [id, handlers] : m_handlers)
            if (!handlers.empty()) ids.insert(id);
        return ids;
    }
    // The posts of one id so far.
    std::vector<Json::Value> Posts(std::uint32_t msgId)
    {
        std::lock_guard guard(m_lock);
        return PostsLocked(msgId);
    }
    // Every post so far, in the order they came.
    std::vector<PostedMsg> Sequence()
    {
        std::lock_guard guard(m_lock);
        return m_posts;
    }
    // The posts of `msgId` (for which `accept` holds) once there are `count`, or what came in time.
    std::vector<Json::Value> WaitFor(std::uint32_t msgId, std::size_t count,
                                     std::function<bool(const Json::Value&)> accept = nullptr,
                                     std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        std::vector<Json::Value> found;
        m_changed.wait_for(guard, wait, [&] {
            found.clear();
            for (auto& payload : PostsLocked(msgId))
                if (!accept || accept(payload)) found.push_back(std::move(payload));
            return found.size() >= count;
        });
        return found;
    }

private:
    std::vector<Json::Value> PostsLocked(std::uint32_t msgId)
    {
        std::vector<Json::Value> posts;
        for (const auto& post : m_posts)
            if (post.msgId == msgId) posts.push_back(post.payload);
        return posts;
    }
    void Keep(std::uint32_t msgId, Json::Value payload)
    {
        Observer observer;
        {
            std::lock_guard guard(m_lock);
            observer = m_observer;
        }
        if (observer) observer(msgId, payload);
        {
            std::lock_guard guard(m_lock);
            m_posts.push_back({ msgId, std::move(payload) });
        }
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    Observer m_observer;
    std::vector<PostedMsg> m_posts;
    std::map<std::uint32_t, std::vector<Veko::Utility::Handle<Veko::Interface::MsgHandlerI>>> m_handlers;
};

}  // namespace accounttest
