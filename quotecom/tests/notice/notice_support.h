// What the notice tests share: a hand-moved seconds clock, a recorder in place of the window
// post, a bare TCP peer that accepts, records and sends what a test says, and a wait helper.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quotecom/notice/notice_push_socket.h"
#include "sdk/component/NoticeSessionI.h"
#include "sdk/json/value.h"

namespace noticetest {

using namespace std::chrono_literals;

// Polls every 5 ms in real time, whatever the session's clock shows. `done` runs on the calling
// thread and at least once, before the limit is looked at. A timeout gives false and no failure of
// its own, so the caller has to check the result.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

struct Posted {
    std::uint32_t window { 0 };
    UINT message { 0 };
    Json::Value value;
    LPARAM lParam { -1 };
};

// Seconds that move only when a test moves them, and the posts the client makes; the
// recorder owns each posted value as the frame would, and can refuse posts.
class Surroundings {
public:
    // Atomic because a test moves it while a session's worker may be reading it.
    std::atomic<std::int64_t> now { 1000000 };
    std::atomic<bool> refusePosts { false };

    // The hooks keep a pointer to this object, which therefore has to outlive whatever holds them.
    Veko::QuoteCom::NoticeHooks Hooks()
    {
        Veko::QuoteCom::NoticeHooks hooks;
        hooks.clock = [this] { return now.load(); };
        hooks.post = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
            // A refused post leaves the value untouched, so it still belongs to the poster.
            if (refusePosts) return FALSE;
            // wParam carries a pointer to a heap value. It is copied into the record and deleted
            // here, so after TRUE the poster must not use it again.
            auto* value = reinterpret_cast<Json::Value*>(wParam);
            std::lock_guard guard(m_lock);
            m_posted.push_back({ static_cast<std::uint32_t>(window), message, *value, lParam });
            delete value;
            return TRUE;
        };
        return hooks;
    }
    // Returns a copy made under the lock, so a test can read it while further posts arrive.
    std::vector<Posted> Posts()
    {
        std::lock_guard guard(m_lock);
        return m_posted;
    }
    std::size_t PostCount()
    {
        std::lock_guard guard(m_lock);
        return m_posted.size();
    }

private:
    std::mutex m_lock;
    std::vector<Posted> m_posted;
};

// A listening socket on 127.0.0.1 that accepts (unless told not to), keeps what each
// connection sends, and sends or closes on request.
class BarePeer {
public:
    explicit BarePeer(int backlog = 8, bool accepting = true) : m_accepting(accepting)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, backlog);
        // sin_port was left at 0, so the system chose a free port at bind; reading it back is how
        // Port() learns it.
        socklen_t size = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        // Started last, as Serve uses the listening socket set up above.
        m_thread = std::thread([this] { Serve(); });
    }
    ~BarePeer()
    {
        // The thread has to end before the descriptors are closed, or it could poll or accept on
        // numbers no longer its own. Serve wakes at least every 10 ms, so the join is short.
        m_stop = true;
        m_thread.join();
        std::lock_guard guard(m_lock);
        for (const auto& c : m_connections)
            if (c.fd >= 0) ::close(c.fd);
        ::close(m_listen);
    }

    int Port() const { return m_port; }
    std::size_t Accepted()
    {
        // Entries are not removed when a connection ends, so this counts every accept so far and
        // the index `n` keeps its meaning.
        std::lock_guard guard(m_lock);
        return m_connections.size();
    }
    // What connection `n` (from 0) sent so far.
    std::string Received(std::size_t n)
    {
        std::lock_guard guard(m_lock);
        // An index not accepted yet gives an empty string, so tests can poll before the client has
        // connected.
        return n < m_connections.size() ? m_connections[n].received : std::string();
    }
    // True once the other side has ended the connection or reading from it failed. A Close made by
    // the test does not set it.
    bool Closed(std::size_t n)
    {
        std::lock_guard guard(m_lock);
        return n < m_connections.size() && m_connections[n].peerClosed;
    }
    void Send(std::size_t n, const std::string& bytes)
    {
        std::lock_guard guard(m_lock);
        // Bytes for a connection that is missing or closed are dropped silently. MSG_NOSIGNAL
        // keeps a client that has gone away from ending the test process with SIGPIPE.
        if (n < m_connections.size() && m_connections[n].fd >= 0)
            ::send(m_connections[n].fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    void Close(std::size_t n)
    {
        std::lock_guard guard(m_lock);
        if (n < m_connections.size() && m_connections[n].fd >= 0) {
            ::close(m_connections[n].fd);
            // -1 takes the connection out of Serve's list and the destructor's loop. The system
            // may give the old number to another socket, which must not be closed by mistake.
            m_connections[n].fd = -1;
        }
    }

private:
    struct Connection {
        int fd { -1 };
        std::string received;
        bool peerClosed { false };
    };

    void Serve()
    {
        while (!m_stop) {
            // Rebuilt on each turn, so new and closed connections are taken into account.
            // Connections whose other side has hung up are left out, as they would report ready
            // every time.
            std::vector<pollfd> polls;
            if (m_accepting) polls.push_back({ m_listen, POLLIN, 0 });
            {
                std::lock_guard guard(m_lock);
                for (const auto& c : m_connections)
                    if (c.fd >= 0 && !c.peerClosed) polls.push_back({ c.fd, POLLIN, 0 });
            }
            // Waits without the lock, so tests can send and look meanwhile. The 10 ms limit lets
            // the loop notice m_stop, also when there is nothing to poll.
            if (::poll(polls.data(), polls.size(), 10) <= 0) continue;
            for (const auto& p : polls) {
                if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                if (p.fd == m_listen) {
                    const int fd = ::accept(m_listen, nullptr, nullptr);
                    std::lock_guard guard(m_lock);
                    if (fd >= 0) m_connections.push_back({ fd, {}, false });
                    continue;
                }
                char bytes[4096];
                // 0 means an orderly close and a negative result an error; both mark the
                // connection as closed below.
                const ssize_t n = ::recv(p.fd, bytes, sizeof bytes, 0);
                std::lock_guard guard(m_lock);
                for (auto& c : m_connections) {
                    if (c.fd != p.fd) continue;
                    if (n > 0)
                        c.received.append(bytes, static_cast<std::size_t>(n));
                    else
                        c.peerClosed = true;
                }
            }
        }
    }

    int m_listen { -1 };
    int m_port { 0 };
    bool m_accepting { true };
    std::atomic<bool> m_stop { false };
    std::mutex m_lock;
    std::vector<Connection> m_connections;
    std::thread m_thread;
};

// One server entry as the frame configures it.
inline Json::Value ServerList(std::initializer_list<std::pair<int, bool>> servers, int timeout = 5)
{
    // Entries keep the order of the braces, so a position here is the number that Command takes as
    // `current`.
    Json::Value list(Json::arrayValue);
    for (const auto& [port, valid] : servers) {
        Json::Value s(Json::objectValue);
        s[L"IP"] = L"127.0.0.1";
        s[L"PORT"] = port;
        s[L"VALID"] = valid;
        s[L"ConnectTimeOut"] = timeout;
        list.append(s);
    }
    return list;
}

// In the session tests command 2 connects and stays connected, and command 1 disconnects.
inline Json::Value Command(int current, int command)
{
    Json::Value c(Json::objectValue);
    c[L"CurrentNo"] = current;
    c[L"ConnectCmd"] = command;
    return c;
}

// kLoginText in the session test is this object written out, so a change here needs the same
// change there.
inline Json::Value LoginObject()
{
    Json::Value login(Json::objectValue);
    login[L"UserID"] = L"u1@7";
    login[L"BrokerID"] = 7;
    login[L"Token"] = L"";
    login[L"Platform"] = L"WINDOWS";
    return login;
}

}  // namespace noticetest
