// ConnectMgr: the process-wide registry of the quote component's connections. It keeps the
// connections that are still connecting and those that are connected, owns the three socket
// threads, moves connections between the sets as their state changes, reports each move to
// the owning session once, and runs the heartbeat on a time-service timer.
//
// Threads: the socket threads, the message-centre worker that delivers the timer message, the
// sessions (add, remove) and the component's start and stop. Lock order: the connecting lock
// before the connected lock (only OnConnected takes both); the timer lock alone; the thread
// lock alone. Refreshes and owner notifications happen after the set locks are released.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

#include "quotecom/net/connect_threads.h"
#include "quotecom/net/veko_connect.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

class ConnectMgr {
public:
    using TickClock = std::function<std::uint32_t()>;
    using ConnectionList = std::set<ConnectionHandle>;

    static constexpr std::uint32_t kHeartbeatIdleMs = 30000;
    static constexpr std::uint32_t kSilenceLimitMs = 300000;

    static ConnectMgr& Instance();
    // Stops and deletes the instance when the component is unloaded; the next Instance()
    // makes a new one. References taken before are no longer valid.
    static void DestroyInstance();

    // Starts the connect, receive and send threads, then the heartbeat timer when the time
    // service exists ("QuoteHeartbeatInterval", default 15000 ms).
    bool Start();
    // Stops the timer, cuts short running connects, empties both sets and ends the threads.
    void Stop();

    void AddConnect(const ConnectionHandle& connection);
    void RemoveConnect(const ConnectionHandle& connection);
    ConnectionList GetConnecting();
    ConnectionList GetConnected();

    void OnConnected(const ConnectionHandle& connection);
    void OnConnectFailed(const ConnectionHandle& connection);
    void OnDisconnected(const ConnectionHandle& connection);
    // Heartbeats for connections idle over 30 s; drops those silent over 300 s.
    void OnHeartbeatTimer(const Json::Value& timerId);

    // The clock of the heartbeat check; GetTickCount unless a test sets one (empty: back).
    void SetClock(TickClock clock);

private:
    ConnectMgr() = default;
    std::uint32_t Now();
    void RefreshConnecting();
    void RefreshConnected();

    Json::Value m_timerId;
    Veko::Utility::RecMutex m_connectingLock;
    std::mutex m_timerLock;
    Veko::Utility::RecMutex m_connectedLock;

    std::mutex m_threadLock;  // the thread handles and the clock
    Veko::Utility::Handle<RecvThread> m_recvThread;
    Veko::Utility::Handle<SendThread> m_sendThread;
    Veko::Utility::Handle<ConnectThread> m_connectThread;
    TickClock m_clock;

    ConnectionList m_connecting;
    ConnectionList m_connected;
};

}  // namespace Veko::QuoteCom
