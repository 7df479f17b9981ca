// Fixtures of the connection tests: a loopback listener, an observer that records events, a
// connection with a 12-byte header, and a reader that runs the proxy exchange.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quotecom/net/connect_mgr.h"
#include "quotecom/net/socket_io.h"
#include "quotecom/net/veko_connect.h"

namespace quotetest {

using Veko::QuoteCom::Bytes;
using Veko::QuoteCom::VekoConnect;
using Veko::Utility::Handle;

// A listener on 127.0.0.1, port 0.
class Listener {
public:
    explicit Listener(int backlog = 128)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, backlog);
        socklen_t length = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &length);
        m_port = ntohs(addr.sin_port);
    }
    ~Listener() { Close(); }
    void Close()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    std::uint16_t Port() const { return m_port; }
    int Accept() { return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int m_fd { -1 };
    std::uint16_t m_port { 0 };
};

// A port nobody listens on.
inline std::uint16_t RefusedPort()
{
    Listener listener;
    const std::uint16_t port = listener.Port();
    listener.Close();
    return port;
}

class RecordingObserver : public Veko::QuoteCom::ConnectionObserver {
public:
    void OnConnectionEvent(const Handle<VekoConnect>&, int event, const Json::Value&) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.push_back(event);
        m_changed.notify_all();
    }
    void OnPacket(const Handle<VekoConnect>&, const std::uint8_t*, std::size_t) override { }

    // Waits up to `ms` for the event; true when it came.
    bool WaitFor(int event, int ms = 5000)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::milliseconds(ms), [&] { return CountLocked(event) > 0; });
    }
    int Count(int event)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return CountLocked(event);
    }

private:
    int CountLocked(int event)
    {
        int n = 0;
        for (const int e : m_events) n += e == event ? 1 : 0;
        return n;
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<int> m_events;
};

// A connection whose packets carry a 12-byte header: request id, type, body length.
class HeaderConnect : public VekoConnect {
public:
    HeaderConnect() : HeaderConnect(Settings()) { }
    explicit HeaderConnect(const Veko::QuoteCom::NetSettings& settings) : VekoConnect(settings)
    {
        Requests().SetConnection(this);
    }

    static Veko::QuoteCom::NetSettings Settings()
    {
        Veko::QuoteCom::NetSettings s;
        s.sendBufferSize = 4096;
        s.recvBufferSize = 4096;
        return s;
    }

    Bytes BuildHeader(std::uint16_t requestId, std::uint8_t packetType, int bodyLength) override
    {
        Bytes header(12, 0);
        header[0] = static_cast<std::uint8_t>(requestId & 0xFF);
        header[1] = static_cast<std::uint8_t>(requestId >> 8);
        header[2] = packetType;
        header[4] = static_cast<std::uint8_t>(bodyLength & 0xFF);
        header[5] = static_cast<std::uint8_t>((bodyLength >> 8) & 0xFF);
        return header;
    }
};

inline Json::Value DirectConfig(std::uint16_t port, const std::wstring& host = L"127.0.0.1")
{
    Json::Value config(Json::objectValue);
    config[L"Address"] = host;
    config[L"Port"] = port;
    return config;
}

// Polls `done` every millisecond for up to `ms`.
inline bool Eventually(const std::function<bool()>& done, int ms = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The manager started for one test and stopped after it.
class RunningManager {
public:
    RunningManager() { Veko::QuoteCom::ConnectMgr::Instance().Start(); }
    ~RunningManager()
    {
        Veko::QuoteCom::ConnectMgr::Instance().Stop();
        Veko::QuoteCom::ConnectMgr::Instance().SetClock({});
    }
};

// Collects the socket threads' diagnostic lines.
class NetLines {
public:
    NetLines()
    {
        Veko::QuoteCom::SetNetLineSink([this](const std::wstring& line) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_lines.push_back(line);
        });
    }
    ~NetLines() { Veko::QuoteCom::SetNetLineSink({}); }
    int Count(const std::wstring& line)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int n = 0;
        for (const auto& l : m_lines) n += l == line ? 1 : 0;
        return n;
    }
    bool AnyStartingWith(const std::wstring& prefix)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& l : m_lines)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_lines;
};

}  // namespace quotetest
