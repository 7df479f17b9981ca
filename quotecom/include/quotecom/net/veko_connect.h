// VekoConnect: one TCP connection to a quote or push server, the base of the quote and
// push-message connections. It turns a server configuration (address, port, optional proxy)
// into a connected socket, runs the proxy handshake, keeps the DNS cache in the user's data
// folder, and hands packets and events to its owner. After the connect it does no socket
// input or output: the connection manager's threads move bytes between the socket and the
// buffers.
//
// Threads: `Connect` and `WaitWritable` run on the connect thread; the handshake steps on the
// connect thread (the first) and the subclass's reader (the rest); the session calls
// `SetOwner`, `SetConfig`, `SendPacket`, `Disconnect` from its threads. State, socket, request
// id, ticks and the expected reply length are atomics without a common lock. The
// configuration and the owner have their own small lock; the handshake has its own.
//
// Sockets are closed only by the threads that serve them (the connect thread while
// connecting, the receive and send threads once connected); every other thread shuts a socket
// down or asks for the close, because Linux hands a closed descriptor's number out again at
// once. I/O on a socket happens under the socket lock after checking that it is still the
// connection's socket.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "quotecom/net/byte_buffers.h"
#include "quotecom/net/dns_cache.h"
#include "quotecom/net/proxy_handshake.h"
#include "quotecom/session/request_table.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

// Events handed to the owner.
enum ConnectEvent : int {
    EventConnected = 1,
    EventConnectFailed = 2,
    EventDisconnected = 3,
    EventDataArrived = 4,
};

class VekoConnect;
// The handshake machine, under a name the connection's own `ProxyHandshake` step does not hide.
using ProxyMachine = ProxyHandshake;

// What a connection reports to its session.
class ConnectionObserver : public virtual Veko::Utility::Shared {
public:
    virtual void OnConnectionEvent(const Veko::Utility::Handle<VekoConnect>& connection, int event,
                                   const Json::Value& details) = 0;
    virtual void OnPacket(const Veko::Utility::Handle<VekoConnect>& connection, const std::uint8_t* bytes,
                          std::size_t length) = 0;
};

class VekoConnect : public virtual Veko::Utility::Shared {
public:
    VekoConnect();
    explicit VekoConnect(const NetSettings& settings);
    ~VekoConnect() override;

    // Slot 0: the request table forgets its connection.
    virtual void Close();
    // Slot 1: a type-1 packet with an empty body and a fresh request id.
    virtual void SendHeartbeat();
    // Slot 2: resolve and connect; false only for port 0 or a name that does not resolve.
    virtual bool Connect();
    // Slot 3: the packet header; the base has none, so it sends nothing.
    virtual Bytes BuildHeader(std::uint16_t requestId, std::uint8_t packetType, int bodyLength);

    void SetOwner(const Veko::Utility::Handle<ConnectionObserver>& owner);
    Veko::Utility::Handle<ConnectionObserver> GetOwner();
    // Logs the configuration without the proxy password; state ConnectRequested.
    void SetConfig(const Json::Value& config);
    Json::Value GetConfig();
    bool HasProxy();

    // One handshake step: 0 wait for the next reply, 1 more bytes needed, 2 call again with
    // the same reply, 255 failed (the socket is shut down and the state is Closed).
    std::uint8_t ProxyHandshake(const Bytes& reply);
    // For the subclass's reader: reads the proxy's replies exactly and steps the handshake
    // until the connection is Ready (true) or the handshake failed or the buffer closed.
    bool AwaitProxy();

    // Request id 0; a Ready socket is shut down (the threads see the close), any other socket
    // is closed by its serving thread. The state stays.
    void Disconnect();
    void ExitImmediately();
    bool ExitRequested() const { return m_exit.load(); }

    std::uint16_t NextRequestId();
    bool SendPacket(std::uint16_t requestId, std::uint8_t packetType, const Bytes& body);
    bool QueueBytes(const Bytes& bytes);
    // Waits for n bytes; empty once the receive buffer is closed.
    Bytes ReadExactly(std::size_t n);
    // The same into `out`, whose room is kept; `out` is left empty when the buffer closed.
    void ReadExactlyInto(std::size_t n, Bytes& out);
    void NotifyEvent(int code, const Json::Value& details = Json::Value());
    void DeliverPacket(const std::uint8_t* bytes, std::size_t length);

    // Picks the first socket that becomes writable with no pending error within `ms`;
    // sockets that failed join `failed` and are not waited on again. The index, or -1.
    int WaitWritable(const std::vector<int>& sockets, std::set<int>& failed, int ms);

    // Serving threads only: closes the socket and sets it to none.
    void CloseSocket();
    // Any thread: shuts the socket down in both directions; the serving thread sees it.
    void ShutdownSocket();
    // Any thread: shut down now, closed by the serving thread's next pass.
    void RequestClose();
    bool TakeCloseRequest() { return m_closeRequested.exchange(false); }
    // Held around every send and receive; the socket is checked again under it.
    std::mutex& SocketLock() { return m_socketLock; }

    int State() const { return m_state.load(); }
    void SetState(int state) { m_state.store(state); }
    int Socket() const { return m_socket.load(); }
    std::uint16_t RequestId() const { return m_requestId.load(); }
    void SetRequestId(std::uint16_t id) { m_requestId.store(id); }
    std::uint32_t LastRecvTick() const { return m_lastRecvTick.load(); }
    std::uint32_t LastSendTick() const { return m_lastSendTick.load(); }
    void SetLastRecvTick(std::uint32_t tick) { m_lastRecvTick.store(tick); }
    void SetLastSendTick(std::uint32_t tick) { m_lastSendTick.store(tick); }
    std::size_t ExpectedReply() const { return m_expectedReply.load(); }
    // The last socket error the connection met (0 for none).
    int SocketError() const { return m_socketError.load(); }
    void SetSocketError(int error) { m_socketError.store(error); }

    RecvBuffer& RecvBuf() { return m_recvBuffer; }
    // The subclasses point the table at themselves when they are made.
    RequestTable& Requests() { return m_requests; }
    SendBuffer& SendBuf() { return m_sendBuffer; }

    // Name resolution seam; the system resolver by default.
    void SetResolver(HostResolver resolver);

protected:
    void Log(const std::wstring& text);
    // A line of a kind that bad input can repeat without end: written at most once a second
    // per kind, with the number of lines of that kind held back since the last one.
    void LogRepeated(const std::wstring& kind, const std::wstring& text);

private:
    // The first socket of each family that could be created, non-blocking, with 256 KiB
    // buffers and a connect started; at most five per family, picked at random.
    void OpenSockets(const std::vector<std::string>& addresses, std::uint16_t port, const std::string& host,
                     std::vector<int>& all, std::vector<int>* ipv6, std::vector<std::string>& tried);
    std::wstring CachePath();
    std::uint8_t FailHandshake(int event, bool closeFirst);

    RecvBuffer m_recvBuffer;
    RequestTable m_requests;
    SendBuffer m_sendBuffer;
    std::atomic<std::size_t> m_expectedReply { 0 };

    std::mutex m_lock;  // configuration, owner, resolver
    Json::Value m_config;
    Veko::Utility::Handle<ConnectionObserver> m_owner;
    HostResolver m_resolver;

    std::atomic<int> m_state { StateClosed };
    std::atomic<std::uint16_t> m_requestId { 0 };
    std::atomic<std::uint32_t> m_lastRecvTick { 0 };
    std::atomic<std::uint32_t> m_lastSendTick { 0 };
    std::atomic<bool> m_exit { false };
    std::atomic<bool> m_closeRequested { false };
    std::atomic<int> m_socket { -1 };
    std::atomic<int> m_socketError { 0 };
    std::mutex m_socketLock;

    std::mutex m_handshakeLock;
    std::unique_ptr<ProxyMachine> m_handshake;
    std::minstd_rand m_random;

    struct RepeatedLine {
        std::uint32_t writtenTick { 0 };
        std::size_t held { 0 };
    };
    std::mutex m_repeatLock;
    std::map<std::wstring, RepeatedLine> m_repeated;  // guarded by m_repeatLock
};

}  // namespace Veko::QuoteCom
