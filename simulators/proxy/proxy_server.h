// The proxy simulator: a SOCKS5 (with or without user name and password), SOCKS4 or HTTP
// CONNECT proxy on 127.0.0.1, port 0 by default. After a granted handshake it relays both
// directions to the requested port on 127.0.0.1, whatever host was asked for, so tests never
// leave the machine. It records every handshake byte a client sent, and a script can replace
// any reply (refusals, short or garbage answers), split the last reply into segments, or
// close right after a reply.
//
// Threads: one accept thread and one thread per connection (handshake, then relay). The
// recorded input and the connection list are guarded by m_lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sim {

enum class ProxyKind { Socks5, Socks4, HttpConnect };

struct ProxyScript {
    ProxyKind kind { ProxyKind::Socks5 };
    // SOCKS5: with a user name the proxy asks for credentials (method 02) and checks them.
    std::string user {};
    std::string password {};
    // Replacements of the proxy's replies, as raw bytes.
    std::optional<std::string> methodReply {};   // SOCKS5 method choice
    std::optional<std::string> authReply {};     // SOCKS5 user/password answer
    std::optional<std::string> connectReply {};  // SOCKS5, SOCKS4 or HTTP answer to the connect
    // The connect reply goes out in segments of these sizes (the rest last), a little apart.
    std::vector<std::size_t> split {};
    // Bytes the proxy sends right after a granted connect reply, before relaying.
    std::string afterReply {};
    // Close the connection after the connect reply instead of relaying.
    bool closeAfterReply { false };
};

class ProxyServer {
public:
    explicit ProxyServer(ProxyScript script);
    ~ProxyServer();

    bool Start(std::uint16_t port = 0);
    void Stop();
    std::uint16_t Port() const { return m_port; }

    // The handshake bytes each connection sent, in the order the connections came.
    std::vector<std::string> Received() const;
    std::size_t ConnectionCount() const;

private:
    struct Client {
        int fd { -1 };
        int target { -1 };
        std::thread thread;
    };

    void AcceptLoop();
    void Serve(Client& client, std::size_t index);
    // The target port the client asked for; 0 when the handshake ended without a grant.
    std::uint16_t Socks5(int fd, std::size_t index);
    std::uint16_t Socks4(int fd, std::size_t index);
    std::uint16_t Http(int fd, std::size_t index);
    bool ReadExact(int fd, std::size_t count, std::string& out, std::size_t index);
    bool SendReply(int fd, const std::string& reply, bool last);
    void Relay(int client, int target);

    const ProxyScript m_script;
    int m_listenFd { -1 };
    std::uint16_t m_port { 0 };
    std::atomic<bool> m_stopping { false };
    std::thread m_acceptThread;

    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::vector<std::string> m_received;
};

// Bytes from a text of hex pairs ("05 FF").
std::string HexBytes(const std::string& hex);

}  // namespace sim
