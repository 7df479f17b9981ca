#include "quotecom/net/proxy_handshake.h"

#include <arpa/inet.h>

#include <cstring>
#include <utility>

#include "quotecom/base64_text.h"

namespace Veko::QuoteCom {

namespace {

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

bool ParseIpv4(const std::string& host, std::uint8_t (&out)[4])
{
    in_addr addr {};
    if (::inet_pton(AF_INET, host.c_str(), &addr) != 1) return false;
    std::memcpy(out, &addr.s_addr, 4);
    return true;
}

ProxyHandshake::ProxyHandshake(ProxySettings proxy, std::string host, std::uint16_t port)
    : m_proxy(std::move(proxy)), m_host(std::move(host)), m_port(port)
{
}

Bytes ProxyHandshake::TakeQueued()
{
    return std::exchange(m_queued, {});
}

void ProxyHandshake::Queue(std::initializer_list<std::uint8_t> bytes)
{
    m_queued.insert(m_queued.end(), bytes);
}

void ProxyHandshake::Queue(const std::string& text)
{
    m_queued.insert(m_queued.end(), text.begin(), text.end());
}

ProxyHandshake::Result ProxyHandshake::Fail(int event, bool closeFirst)
{
    m_event = event;
    m_closeFirst = closeFirst;
    m_state = StateClosed;
    m_expected = 0;
    return Failed;
}

ProxyHandshake::Result ProxyHandshake::Done(std::size_t consumed)
{
    m_consumed = consumed;
    m_state = StateReady;
    m_expected = 0;
    return StepDone;
}

ProxyHandshake::Result ProxyHandshake::Step(const Bytes& reply)
{
    m_consumed = 0;
    switch (m_proxy.type) {
    case 1: return Socks5(reply);
    case 2: return Socks4(reply);
    case 3: return Http(reply);
    default: return Failed;
    }
}

ProxyHandshake::Result ProxyHandshake::Socks5(const Bytes& r)
{
    switch (m_state) {
    case StateProxyStart:
        Queue({ 0x05, 0x01, static_cast<std::uint8_t>(m_proxy.auth ? 0x02 : 0x00) });
        m_expected = 2;
        m_state = StateSocks5MethodSent;
        return StepDone;
    case StateSocks5MethodSent:
        if (r.size() < 2) return NeedMore;
        m_consumed = 2;
        if (r[0] == 0x05 && r[1] == 0x00) {
            m_state = StateSocks5SendConnect;
            return Again;
        }
        if (r[0] == 0x05 && r[1] == 0x02) {
            if (!m_proxy.auth) return Fail(EventProxyAuthRequired);
            // Longer names are refused rather than cut.
            if (m_proxy.user.size() > 255 || m_proxy.password.size() > 255) return Fail(EventProxyAuthFailed);
            Queue({ 0x01, static_cast<std::uint8_t>(m_proxy.user.size()) });
            Queue(m_proxy.user);
            Queue({ static_cast<std::uint8_t>(m_proxy.password.size()) });
            Queue(m_proxy.password);
            m_expected = 2;
            m_state = StateSocks5AuthSent;
            return StepDone;
        }
        return Fail(EventProxyAuthFailed);
    case StateSocks5AuthSent:
        if (r.size() < 2) return NeedMore;
        m_consumed = 2;
        if (r[0] == 0x01 && r[1] == 0x00) {
            m_state = StateSocks5SendConnect;
            return Again;
        }
        return Fail(EventProxyAuthFailed);
    case StateSocks5SendConnect: {
        std::uint8_t ip[4];
        if (ParseIpv4(m_host, ip)) {
            Queue({ 0x05, 0x01, 0x00, 0x01, ip[0], ip[1], ip[2], ip[3] });
        } else {
            if (m_host.empty() || m_host.size() > 255) return Fail(EventProxyConnectFailed);
            Queue({ 0x05, 0x01, 0x00, 0x03, static_cast<std::uint8_t>(m_host.size()) });
            Queue(m_host);
        }
        Queue({ static_cast<std::uint8_t>(m_port >> 8), static_cast<std::uint8_t>(m_port & 0xFF) });
        m_expected = 10;
        m_state = StateProxyConnectSent;
        return StepDone;
    }
    case StateProxyConnectSent: {
        if (r.size() < 2) return NeedMore;
        if (r[1] != 0x00) {
            m_consumed = r.size();
            return Fail(EventProxyConnectFailed);
        }
        // The reply's length follows from its address type.
        if (r.size() < 5) {
            m_expected = 5;
            return NeedMore;
        }
        std::size_t length;
        switch (r[3]) {
        case 0x01: length = 10; break;
        case 0x04: length = 22; break;
        case 0x03: length = 7 + static_cast<std::size_t>(r[4]); break;
        default: m_consumed = r.size(); return Fail(EventProxyAuthFailed);
        }
        m_expected = length;
        if (r.size() < length) return NeedMore;
        return Done(length);
    }
    default: return StepDone;
    }
}

ProxyHandshake::Result ProxyHandshake::Socks4(const Bytes& r)
{
    switch (m_state) {
    case StateProxyStart: {
        std::uint8_t ip[4];
        if (!ParseIpv4(m_host, ip)) return Failed;
        Queue({ 0x04, 0x01, static_cast<std::uint8_t>(m_port >> 8), static_cast<std::uint8_t>(m_port & 0xFF), ip[0], ip[1],
                ip[2], ip[3], 0x00 });
        m_expected = 8;
        m_state = StateProxyConnectSent;
        return StepDone;
    }
    case StateProxyConnectSent:
        if (r.size() < 2) return NeedMore;
        if (r[1] != 0x5A) {
            m_consumed = r.size();
            return Fail(EventProxyConnectFailed);
        }
        // The SOCKS4 reply is eight bytes in all.
        if (r.size() < 8) return NeedMore;
        return Done(8);
    default: return StepDone;
    }
}

ProxyHandshake::Result ProxyHandshake::Http(const Bytes& r)
{
    switch (m_state) {
    case StateProxyStart: {
        if (HasLineBreak(m_host)) return Fail(EventProxyConnectFailed);
        std::string request = "CONNECT " + m_host + ":" + std::to_string(m_port) + " HTTP/1.0\r\n";
        if (m_proxy.auth) {
            if (HasLineBreak(m_proxy.user) || HasLineBreak(m_proxy.password)) return Fail(EventProxyAuthFailed);
            request += "Proxy-Authorization:Basic " + Base64EncodeBytes(m_proxy.user + ":" + m_proxy.password) + "\r\n";
        }
        request += "\r\n";
        Queue(request);
        m_expected = 12;
        m_state = StateProxyConnectSent;
        return StepDone;
    }
    case StateProxyConnectSent: {
        if (r.size() < 12) return NeedMore;
        const std::string status(r.begin(), r.begin() + 12);
        if (status == "HTTP/1.0 407" || status == "HTTP/1.1 407") {
            m_consumed = r.size();
            return Fail(m_proxy.auth ? EventProxyAuthFailed : EventProxyAuthRequired, true);
        }
        if (status != "HTTP/1.0 200" && status != "HTTP/1.1 200") {
            m_consumed = r.size();
            return Fail(EventProxyConnectFailed);
        }
        // The answer ends with an empty line; read on one byte at a time until it came.
        static const char end[] = "\r\n\r\n";
        for (std::size_t i = 12; i + 4 <= r.size(); ++i)
            if (std::memcmp(r.data() + i, end, 4) == 0) return Done(i + 4);
        m_expected = r.size() + 1;
        return NeedMore;
    }
    default: return StepDone;
    }
}

}  // namespace Veko::QuoteCom
