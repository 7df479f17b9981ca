// The notice server: answers the type-10 login ({"Success": true}, or false by scenario),
// the type-11 query ({"LatestMsgId"} and the notices the client has not seen), echoes
// heartbeats, and pushes the notices a test or scenario adds, as type 12 (one object) or
// as a list frame (type 14 or 30 to 34: a 16-byte head with the count, then the array).
//
// The client logs in with an empty "Token", so nobody can be verified: every notice is
// public. Threads: the common server's reader threads run the handler; notices come from
// any thread. One mutex guards the notices and the logged-in connections.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/server.h"
#include "push/scenario_server.h"
#include "sdk/json/value.h"

namespace sim {

// The common framing caps a notice frame at 65535 bytes, header included.
constexpr std::size_t kNoticeBodyMax = kNoticeFrameMax - kNoticeHeaderSize;
constexpr std::size_t kNoticeListHead = 16;

// How added notices go out: type 12 sends each alone; 14 and 30 to 34 send them as one list.
struct NoticeSend {
    int type { 12 };
    bool zlib { false };
};

class NoticeServer : public ScenarioServer {
public:
    explicit NoticeServer(std::size_t maxConnections = 64, std::uint64_t lifetimeMs = 0);
    ~NoticeServer();

    // A refused login answers {"Success": false}.
    void SetLoginSuccess(bool success);
    // Keeps the notices and sends them to the logged-in connections; returns their ids. Each
    // gets an "id" (unless it has one: a fault hook sends "../x"), a "title" and a "content".
    std::vector<std::string> Add(std::vector<Json::Value> notices, const NoticeSend& send = {});
    // {"type", "zlib", "notices": [...]} or "notice": {...}.
    bool AddJson(const Json::Value& addition, std::string* error = nullptr);

    // Scenario file: {"login": true|false, "rules": [...], "notices": [additions...]}.
    bool LoadScenario(const std::string& text, std::string* error = nullptr);
    // One control line: "notice <json>", "login true|false", "rule <json>", "fault <name>".
    std::string Control(const std::string& line);

    std::size_t LoggedInCount() const;
    std::string LatestId() const;

private:
    struct Kept {
        std::string id;
        Json::Value notice;
    };

    std::optional<Answer> Handle(Connection& connection, const Frame& frame);
    std::optional<Answer> Login(Connection& connection, std::string_view text);
    void Query(Connection& connection, std::string_view text);
    std::vector<std::shared_ptr<Connection>> LoggedInLocked();

    mutable std::mutex m_lock;
    bool m_loginSuccess { true };
    std::set<int> m_loggedIn;
    std::vector<Kept> m_kept;
    std::uint64_t m_nextId { 1 };
};

// A notice frame: type 12 with one object, or a list type with the 16-byte head.
std::string NoticeObjectFrame(const Json::Value& notice, bool zlib);
std::string NoticeListFrame(int type, const std::vector<Json::Value>& notices, bool zlib);

// Fault frames: a list frame shorter than its 16-byte head, a header announcing nearly
// 4 GiB, and a zlib body that inflates far beyond 64 KiB.
std::string NoticeShortListFrame();
std::string NoticeHugeLengthFrame();
std::string NoticeInflateBombFrame();

// `vksim notice [--port N] [--port-file F] [--scenario F] [--log-json F] ...`: runs the server.
int RunNoticeCommand(const std::vector<std::string>& args);

}  // namespace sim
