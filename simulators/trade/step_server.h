// The trade simulator's STEP wire: TCP on 127.0.0.1, each frame a 4-byte little-endian length
// (1 byte to 1 MiB) and a UTF-8 JSON array [header, record...] of texts. A request's header
// carries the function ("3") and the library's request number ("5"), which its answer echoes
// beside "1" (0, negative on failure), "2" (a text), "6" and "7" (the records that follow).
// Pushes (56005 orders, 56006 trades, 56103 exercise orders) carry no "5" and go to every connection logged in as
// their user.
//
// A frame of length 0 or over 1 MiB, or a body that is not JSON, closes the connection and the
// log says why. Requests before a login, unknown functions and records that are no objects
// answer "1" "-1" with a text.
//
// Threads: the server's reader threads run the requests; answers and pushes are sent by the
// broker's delivery (in the order the broker queued them), late answers by the server's
// scheduler (held answers by the control line that releases them). One mutex guards the logins,
// the fault switches and the retired links, another the hold and its answers. A link that
// the server closed while a delivery held it is ended later by a reader thread or Stop, never
// inside a delivery: its end waits for its reader, which may wait for that delivery.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>
#include <string>
#include <utility>

#include "common/request_log.h"
#include "common/server.h"
#include "sdk/json/value.h"
#include "trade/broker.h"

namespace sim::trade {

class StepServer : public BrokerListener {
public:
    StepServer(std::shared_ptr<Broker> broker, std::shared_ptr<RequestLog> log, ServerLimits limits = {});
    ~StepServer() override;

    bool Start(std::uint16_t port, std::string* error = nullptr);
    void Stop();
    std::uint16_t Port() const { return m_server.Port(); }
    bool Done() const { return m_server.Done(); }
    // The connections logged in as `user` that are still open.
    std::size_t ConnectionsOf(const std::string& user) const;

    // Faults and switches; each returns what it reached.
    // Closes every connection, or those logged in as `user`.
    std::size_t Drop(const std::string& user);
    // Pushes on or off for `user`, or for everyone (an empty user, which also clears the users').
    void SetPushes(bool on, const std::string& user);
    // Answers go out `ms` late; pushes keep going at once.
    void SetDelay(int ms);
    // On: answers are kept, pushes keep going. Off: the kept answers go out in their order (with
    // the delay), before any later answer.
    void HoldAnswers(bool on);
    // The next push goes out twice.
    void RepeatNextPush();
    // The next push of an order that had a state before goes out, then that prior state.
    void StaleNextPush();
    // A raw body to `user`'s connections, or to every connection.
    std::size_t Inject(const std::string& user, const std::string& body);
    enum class Fault { HugeLength, Garbage };
    // The next frame sent, to any connection, is replaced by the fault.
    void FaultNextFrame(Fault fault);
    // The next answer goes out in halves `ms` apart, as from a server that stopped in the middle
    // of a frame; what its connection is sent meanwhile follows the second half.
    void StallNextAnswer(std::uint64_t ms);

    void OnOrder(const OrderEvent& event) override;
    void OnTrade(const TradeEvent& event) override;
    void OnExecOrder(const ExecOrderEvent& event) override;

private:
    std::optional<Answer> OnRequest(Connection& connection, const Frame& frame);
    void Respond(int connection, int function, const Json::Value& requestNo, const Result& result);
    // Sends a body as a frame (or the pending fault in its place), after `delayMs` when not 0.
    // `answer`: an answer to a request, which a pending stall may cut.
    void Send(int connection, const std::string& body, std::uint64_t delayMs = 0, bool answer = false);
    void Push(const std::string& user, int function, const Json::Value& record, const Json::Value* prior);
    std::vector<int> ConnectionIdsOf(const std::string& user) const;
    // Ends the links that a delivery held last, but for `keep` (the caller's own), outside
    // every lock.
    void EndRetired(int keep);

    std::shared_ptr<Broker> m_broker;
    std::shared_ptr<RequestLog> m_log;
    Server m_server;

    mutable std::mutex m_lock;
    std::map<int, std::string> m_users;  // connection -> the user it logged in as
    bool m_pushesOff { false };
    std::set<std::string> m_pushesOffFor;
    int m_delayMs { 0 };
    // Guards the hold and the held answers; taken before m_lock. The release sends under it, so
    // that the answers after it wait for the released ones.
    std::mutex m_answerLock;
    bool m_holdAnswers { false };
    std::vector<std::pair<int, std::string>> m_heldAnswers;  // connection, body
    bool m_repeat { false };
    bool m_stale { false };
    std::optional<Fault> m_fault;
    std::optional<std::uint64_t> m_stallNext;             // ms
    std::map<int, std::uint64_t> m_stalledUntil;          // connection -> the clock's ms
    std::vector<std::shared_ptr<Connection>> m_retired;  // links let go of during a delivery
};

}  // namespace sim::trade
