// The push-message server: answers heartbeats and function calls, keeps public channels (per
// "orgcode") and private ones (per "orgcode" and "user_id", opened only with the user's
// "auth_token"), and pushes the messages a test or scenario injects, with ids from one
// rising sequence, kept for resumed subscriptions and full-text queries.
//
// Threads: the common server's reader threads run the handler; injections come from any
// thread. One mutex guards the users, the subscriptions and the kept messages; pushes to a
// connection go out under it, so a resume and a new message never cross.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/server.h"
#include "push/scenario_server.h"
#include "sdk/json/value.h"

namespace sim {

constexpr std::size_t kPushBodyMax = 1 << 20;

struct PushUser {
    std::string orgcode;
    std::string userId;
    std::string authToken;
};

// A channel: public when `userId` is empty.
struct PushChannel {
    std::string orgcode;
    std::string userId;
    bool IsPrivate() const { return !userId.empty(); }
    bool operator==(const PushChannel&) const = default;
};

// How injected messages go out: as packet type 1, 2 or 3, one frame per message or all of
// them in one {"msg_list": [...]}, plain or zlib.
struct PushSend {
    int type { 1 };
    bool list { false };
    bool zlib { false };
};

struct PushSubscription {
    int connection { 0 };
    PushChannel channel;
    Json::Value request;  // the subscription body as the client sent it
};

class PushServer : public ScenarioServer {
public:
    explicit PushServer(std::size_t maxConnections = 64, std::uint64_t lifetimeMs = 0);
    ~PushServer();

    // A user of the same "orgcode" and "user_id" is replaced: one token at a time.
    void AddUser(PushUser user);
    // The users of that "orgcode" go; their private subscriptions stay until they end.
    void RemoveUsers(const std::string& orgcode);
    // The wall clock that "expire_time" and the resume's expiry check read (seconds).
    void SetWallClock(std::function<std::time_t()> now);

    // Keeps the messages and pushes them to the channel's subscribers; returns their ids.
    // Each gets "msg_id" (unless it has one: a fault hook), "private" from the channel,
    // a non-empty "content" and "expire_time" (now + 1 day) unless given. A message with
    // "cut" "1" goes out with a shortened content; its full text is kept for the query.
    std::vector<std::string> Inject(const PushChannel& channel, std::vector<Json::Value> messages,
                                    const PushSend& send = {});
    // An injection as JSON: {"orgcode", "user_id", "type", "list", "zlib", "messages": [...]}
    // or "message": {...}.
    bool InjectJson(const Json::Value& injection, std::string* error = nullptr);
    // A body sent unchanged to the channel's subscribers; returns how many got it.
    std::size_t PushText(const PushChannel& channel, int type, const std::string& body, bool zlib);

    // Scenario file: {"users": [...], "rules": [...], "injections": [...]}.
    bool LoadScenario(const std::string& text, std::string* error = nullptr);
    // One control line: "inject <json>", "fault <name>", "user <json>", "rule <json>".
    std::string Control(const std::string& line);

    std::vector<PushSubscription> Subscriptions() const;
    std::size_t SubscriberCount(const PushChannel& channel) const;
    std::size_t KeptCount() const;

private:
    struct Kept {
        std::string id;
        PushChannel channel;
        Json::Value pushed;  // as it went out
        Json::Value full;    // as the full-text query returns it
        std::string expire;
    };
    struct Subscriber {
        std::optional<PushSubscription> publicSub;
        std::optional<PushSubscription> privateSub;
    };

    std::optional<Answer> Handle(Connection& connection, const Frame& frame);
    void Subscribe(Connection& connection, const Frame& frame, bool isPrivate);
    std::optional<Answer> Call(Connection& connection, const Frame& frame);
    std::string NowText() const;
    // Connections subscribed to the channel; caller holds m_lock.
    std::vector<std::shared_ptr<Connection>> SubscribersLocked(const PushChannel& channel);
    void SendMessagesLocked(Connection& connection, const std::vector<Json::Value>& messages, const PushSend& send);

    mutable std::mutex m_lock;
    std::vector<PushUser> m_users;
    std::map<int, Subscriber> m_subscribers;
    std::vector<Kept> m_kept;
    std::uint64_t m_nextId { 1 };
    std::function<std::time_t()> m_now;
};

// Fault frames: a header announcing a body of nearly 4 GiB, a zlib body that inflates far
// beyond the client's 64 KiB, and a frame cut in the middle of its body.
std::string PushHugeLengthFrame();
std::string PushInflateBombFrame();
std::string PushTruncatedFrame();

// `vksim push [--port N] [--port-file F] [--scenario F] [--log-json F] ...`: runs the server.
int RunPushCommand(const std::vector<std::string>& args);

}  // namespace sim
