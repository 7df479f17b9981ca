// The proxy handshake of a server connection: SOCKS5 (with or without user name and
// password), SOCKS4 and HTTP CONNECT, as a state machine over reply bytes.
//
// The connection queues what `TakeQueued` returns, reads replies, and calls `Step` with the
// reply bytes gathered so far. A reply is consumed exactly: `ExpectedReply` says how many bytes
// the reply needs in all (a SOCKS5 connect reply by its address type, an HTTP answer through
// its empty line), so no byte after the reply is taken from the packet stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "quotecom/net/byte_buffers.h"

namespace Veko::QuoteCom {

// Connection states the handshake moves through.
enum ConnectionState : int {
    StateClosed = 1,
    StateConnectRequested = 2,
    StateConnecting = 3,
    StateTcpConnected = 4,
    StateReady = 5,
    StateProxyStart = 7,
    StateSocks5MethodSent = 8,
    StateSocks5AuthSent = 9,
    StateSocks5SendConnect = 10,
    StateProxyConnectSent = 11,
};

// Connection events the handshake raises.
enum ProxyEvent : int {
    EventNone = 0,
    EventProxyUnreachable = 6,
    EventProxyAuthFailed = 7,
    EventProxyAuthRequired = 8,
    EventProxyConnectFailed = 9,
};

struct ProxySettings {
    int type { -1 };  // 1 SOCKS5, 2 SOCKS4, 3 HTTP CONNECT
    bool auth { false };
    std::string user {};      // 8-bit (GBK) text
    std::string password {};  // 8-bit (GBK) text
};

class ProxyHandshake {
public:
    enum Result : std::uint8_t { StepDone = 0, NeedMore = 1, Again = 2, Failed = 255 };

    ProxyHandshake(ProxySettings proxy, std::string host, std::uint16_t port);

    // Call with an empty reply in ProxyStart; afterwards with the reply bytes gathered so far.
    Result Step(const Bytes& reply);

    int State() const { return m_state; }
    // Bytes the awaited reply needs in all.
    std::size_t ExpectedReply() const { return m_expected; }
    // Bytes of the last reply that belonged to it (valid after a step that used a reply).
    std::size_t Consumed() const { return m_consumed; }
    // The event of a failure; the HTTP 407 answer wants the socket closed before it is raised.
    int Event() const { return m_event; }
    bool CloseBeforeEvent() const { return m_closeFirst; }
    Bytes TakeQueued();

private:
    Result Fail(int event, bool closeFirst = false);
    Result Done(std::size_t consumed);
    Result Socks5(const Bytes& reply);
    Result Socks4(const Bytes& reply);
    Result Http(const Bytes& reply);
    void Queue(std::initializer_list<std::uint8_t> bytes);
    void Queue(const std::string& text);

    ProxySettings m_proxy;
    std::string m_host;
    std::uint16_t m_port;
    int m_state { StateProxyStart };
    std::size_t m_expected { 0 };
    std::size_t m_consumed { 0 };
    int m_event { EventNone };
    bool m_closeFirst { false };
    Bytes m_queued;
};

// True when `host` is dotted IPv4 text; `out` receives the four bytes.
bool ParseIpv4(const std::string& host, std::uint8_t (&out)[4]);

}  // namespace Veko::QuoteCom
