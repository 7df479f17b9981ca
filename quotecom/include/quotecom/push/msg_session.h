// MsgSession: the push-message session of the cloud account. It keeps one push connection to
// the cloud service's push server, subscribes to the public channel and to the user's private
// one, turns every pushed message into a message of the normal centre (58007105 sent at once
// for system messages "msg_type" 1-3, 58007118 posted for trade messages 4-6) and sends the
// two function calls "ReportMsgState" and "QueryFullMsgContent". State machine, reconnection,
// timers and the error record are the base's.
//
// The session never marks its own requests answered: each holds its place in the request
// table until the tick timer fails it, 5 s after it was queued, so with the table's first
// limits the private subscription leaves 5-6 s after the public one. The failed records are
// dropped from the table at the same sweep, so a long session does not pile them up.
//
// Threads: Login, Logout and CallFunction on their callers' threads, the timers on the normal
// centre's workers, OnConnected on a socket thread, OnPacket (and every 58007105 handler) on
// the connection's worker. The connection lock (recursive) guards the connection handle and
// comes before the session's state lock. A connection is closed (its worker joined) only
// after the connection lock is released, since a 58007105 handler on that worker may call
// back into the session.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quotecom/push/msg_connect.h"
#include "quotecom/session/session.h"
#include "sdk/component/CloudServiceI.h"

namespace Veko::QuoteCom {

inline constexpr std::uint32_t MsgPushSystemMessage = 58007105;
inline constexpr std::uint32_t MsgPushTradeMessage = 58007118;
static_assert(MsgPushTradeMessage == Interface::CloudPushMsg);
static_assert(MsgPushSystemMessage == Interface::CloudSystemMsg);

// Packet types of the push wire.
enum PushPacketType : std::uint8_t {
    PushHeartbeat = 0,
    PushPublicSubscribe = 1,
    PushPrivateSubscribe = 2,
    PushTradeAnswer = 3,
    PushPrivateUnsubscribe = 5,
    PushFunctionCall = 8,
};

class MsgSession : public Session {
public:
    using PushHandle = Veko::Utility::Handle<MsgConnect>;

    MsgSession();
    ~MsgSession() override;

    // The last Login's parameters differ: full log-out first. In state 4 the same parameters
    // only send the three subscription requests again.
    bool Login(const Json::Value& parameters, const Json::Value& unused = Json::Value()) override;
    // {"UnsubscribePrivateMsg": true} sends the private unsubscription and nothing else.
    void Logout(const Json::Value& options) override;
    void SetHighSpeedMode(bool on) override;
    // "ReportMsgState" or "QueryFullMsgContent" with the parameters as body; true when queued.
    bool CallFunction(const Json::Value& function, const Json::Value& parameters, const Json::Value& options) override;

    void Connect() override;
    void CloseConnections(int reason) override;
    bool AreConnectionsUp() override;
    bool AreConnectionsDown() override;
    void OnConnectTimer() override;
    void OnTickTimer() override;
    void OnLoginAccepted(const Json::Value& answer) override;
    void OnConnected(const ConnectionHandle& connection) override;
    void OnPacket(const ConnectionHandle& connection, const std::uint8_t* bytes, std::size_t length) override;

    // The subscription bodies for login parameters, as the wire carries them.
    static Json::Value PublicSubscription(const Json::Value& parameters);
    static Json::Value PrivateSubscription(const Json::Value& parameters);

    // For the tests.
    PushHandle Connection();
    Json::Value LoginParameters();

private:
    // Queues a request of the type on a Ready connection; false when there is none or the
    // table refused it.
    bool Queue(std::uint8_t packetType, const Json::Value* body);
    void SendSubscriptions(bool unsubscribeFirst);
    void Dispatch(const Json::Value& message);
    PushHandle Detach();

    Veko::Utility::RecMutex m_connectionLock;
    PushHandle m_connection;
    // Requests queued on the current connection and not yet dropped from its table.
    std::vector<std::int32_t> m_queued;
    Json::Value m_parameters;
};

}  // namespace Veko::QuoteCom
