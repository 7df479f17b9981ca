// A test client for the push, notice and HTTP wires: a real socket to 127.0.0.1 that sends
// bytes and reads whole frames, or raw bytes, with a time-out.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "common/framing.h"

namespace simtest {

class WireClient {
public:
    WireClient(std::uint16_t port, sim::Wire wire) : m_wire(wire)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~WireClient() { ::close(m_fd); }
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    bool Connected() const { return m_connected; }
    void Send(const std::string& bytes) { ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // The next whole frame, or nullopt when none came in time or the peer closed.
    std::optional<sim::Frame> ReadFrame(std::chrono::milliseconds wait = std::chrono::seconds(2))
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        for (;;) {
            sim::Frame frame;
            const auto r = sim::ReadFrame(m_wire, m_buffer, std::size_t(1) << 30, frame);
            if (r.status == sim::ReadStatus::Ok) {
                m_raw = m_buffer.substr(0, r.used);
                m_buffer.erase(0, r.used);
                return frame;
            }
            if (r.status == sim::ReadStatus::Bad || !Fill(until))
                return std::nullopt;
        }
    }
    // The bytes of the last frame read, header included.
    const std::string& Raw() const { return m_raw; }
    // Up to `count` raw bytes.
    std::string ReadBytes(std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(2))
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (m_buffer.size() < count && Fill(until)) {
        }
        std::string out = m_buffer.substr(0, count);
        m_buffer.erase(0, out.size());
        return out;
    }
    // The bytes of the next receive (or those already read); empty when none came in time.
    std::string ReadSome(std::chrono::milliseconds wait = std::chrono::seconds(2))
    {
        if (m_buffer.empty())
            Fill(std::chrono::steady_clock::now() + wait);
        return std::exchange(m_buffer, std::string());
    }
    // Everything until the peer closes or the time-out.
    std::string ReadToClose(std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (Fill(until)) {
        }
        return std::exchange(m_buffer, std::string());
    }
    bool Closed() const { return m_eof; }
    // True when the peer closes within two seconds.
    bool ClosedByPeer()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (Fill(until)) {
        }
        return m_eof;
    }

private:
    bool Fill(std::chrono::steady_clock::time_point until)
    {
        char chunk[65536];
        while (!m_eof && std::chrono::steady_clock::now() < until) {
            pollfd p { m_fd, POLLIN, 0 };
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0) {
                m_eof = true;
                return false;
            }
            m_buffer.append(chunk, std::size_t(n));
            return true;
        }
        return false;
    }

    sim::Wire m_wire;
    int m_fd { -1 };
    bool m_connected { false };
    bool m_eof { false };
    std::string m_buffer;
    std::string m_raw;
};

}  // namespace simtest
