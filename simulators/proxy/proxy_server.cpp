#include "proxy/proxy_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace sim {

namespace {

constexpr std::size_t kHttpHeadLimit = 8192;

bool SendAll(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::send(fd, bytes, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

int ConnectLoopback(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string PortBytes(std::uint16_t port)
{
    return std::string { static_cast<char>(port >> 8), static_cast<char>(port & 0xFF) };
}

}  // namespace

std::string HexBytes(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

ProxyServer::ProxyServer(ProxyScript script) : m_script(std::move(script)) { }

ProxyServer::~ProxyServer()
{
    Stop();
}

bool ProxyServer::Start(std::uint16_t port)
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) return false;
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t length = sizeof addr;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 64) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_port = ntohs(addr.sin_port);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

void ProxyServer::Stop()
{
    if (m_stopping.exchange(true)) return;
    if (m_listenFd >= 0) ::shutdown(m_listenFd, SHUT_RDWR);
    if (m_acceptThread.joinable()) m_acceptThread.join();
    if (m_listenFd >= 0) ::close(m_listenFd);
    m_listenFd = -1;
    std::vector<std::unique_ptr<Client>> clients;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& c : m_clients) {
            if (c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
            if (c->target >= 0) ::shutdown(c->target, SHUT_RDWR);
        }
        clients.swap(m_clients);
    }
    for (auto& c : clients) {
        if (c->thread.joinable()) c->thread.join();
        if (c->fd >= 0) ::close(c->fd);
        if (c->target >= 0) ::close(c->target);
    }
}

std::vector<std::string> ProxyServer::Received() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

std::size_t ProxyServer::ConnectionCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clients.size();
}

void ProxyServer::AcceptLoop()
{
    while (!m_stopping) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stopping) {
            ::close(fd);
            return;
        }
        auto client = std::make_unique<Client>();
        client->fd = fd;
        const std::size_t index = m_received.size();
        m_received.emplace_back();
        Client& ref = *client;
        m_clients.push_back(std::move(client));
        ref.thread = std::thread([this, &ref, index] { Serve(ref, index); });
    }
}

bool ProxyServer::ReadExact(int fd, std::size_t count, std::string& out, std::size_t index)
{
    out.clear();
    while (out.size() < count) {
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, count - out.size()), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_received[index] += out;
    return true;
}

bool ProxyServer::SendReply(int fd, const std::string& reply, bool last)
{
    if (!last || m_script.split.empty()) return SendAll(fd, reply.data(), reply.size());
    std::size_t at = 0;
    for (const std::size_t size : m_script.split) {
        if (at >= reply.size()) break;
        const std::size_t n = std::min(size, reply.size() - at);
        if (!SendAll(fd, reply.data() + at, n)) return false;
        at += n;
        // Apart enough that the client sees separate segments.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return SendAll(fd, reply.data() + at, reply.size() - at);
}

void ProxyServer::Serve(Client& client, std::size_t index)
{
    std::uint16_t port = 0;
    switch (m_script.kind) {
    case ProxyKind::Socks5: port = Socks5(client.fd, index); break;
    case ProxyKind::Socks4: port = Socks4(client.fd, index); break;
    case ProxyKind::HttpConnect: port = Http(client.fd, index); break;
    }
    if (port == 0 || m_script.closeAfterReply) {
        ::shutdown(client.fd, SHUT_RDWR);
        return;
    }
    if (!m_script.afterReply.empty()) SendAll(client.fd, m_script.afterReply.data(), m_script.afterReply.size());
    const int target = ConnectLoopback(port);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        client.target = target;
        if (m_stopping && target >= 0) ::shutdown(target, SHUT_RDWR);
    }
    if (target < 0) {
        ::shutdown(client.fd, SHUT_RDWR);
        return;
    }
    Relay(client.fd, target);
}

std::uint16_t ProxyServer::Socks5(int fd, std::size_t index)
{
    std::string head;
    std::string methods;
    if (!ReadExact(fd, 2, head, index) || head[0] != 5 || !ReadExact(fd, static_cast<unsigned char>(head[1]), methods, index))
        return 0;
    const bool wantAuth = !m_script.user.empty();
    const char chosen = wantAuth ? (methods.find('\x02') != std::string::npos ? 2 : '\xFF') : 0;
    const std::string methodReply = m_script.methodReply.value_or(std::string { 5, chosen });
    if (!SendReply(fd, methodReply, false) || methodReply.size() < 2 || methodReply[1] == '\xFF') return 0;
    if (methodReply[1] == 2) {
        std::string version, length, user, password;
        if (!ReadExact(fd, 1, version, index) || !ReadExact(fd, 1, length, index) ||
            !ReadExact(fd, static_cast<unsigned char>(length[0]), user, index) || !ReadExact(fd, 1, length, index) ||
            !ReadExact(fd, static_cast<unsigned char>(length[0]), password, index))
            return 0;
        const bool good = user == m_script.user && password == m_script.password;
        const std::string authReply = m_script.authReply.value_or(std::string { 1, good ? '\0' : '\x01' });
        if (!SendReply(fd, authReply, false) || authReply.size() < 2 || authReply[1] != 0) return 0;
    }
    std::string request;
    if (!ReadExact(fd, 4, request, index)) return 0;
    std::string address;
    switch (request[3]) {
    case 1:
        if (!ReadExact(fd, 4, address, index)) return 0;
        break;
    case 4:
        if (!ReadExact(fd, 16, address, index)) return 0;
        break;
    case 3: {
        std::string length;
        if (!ReadExact(fd, 1, length, index) || !ReadExact(fd, static_cast<unsigned char>(length[0]), address, index)) return 0;
        break;
    }
    default: return 0;
    }
    std::string portBytes;
    if (!ReadExact(fd, 2, portBytes, index)) return 0;
    const auto port = static_cast<std::uint16_t>((static_cast<unsigned char>(portBytes[0]) << 8) | static_cast<unsigned char>(portBytes[1]));
    const std::string granted = HexBytes("05 00 00 01 7F 00 00 01") + PortBytes(port);
    const std::string reply = m_script.connectReply.value_or(granted);
    if (!SendReply(fd, reply, true)) return 0;
    return reply.size() >= 2 && reply[1] == 0 ? port : 0;
}

std::uint16_t ProxyServer::Socks4(int fd, std::size_t index)
{
    std::string request;
    if (!ReadExact(fd, 8, request, index) || request[0] != 4) return 0;
    std::string byte;
    do {
        if (!ReadExact(fd, 1, byte, index)) return 0;
    } while (byte[0] != 0);
    const auto port = static_cast<std::uint16_t>((static_cast<unsigned char>(request[2]) << 8) | static_cast<unsigned char>(request[3]));
    const std::string granted = std::string { 0, 0x5A } + PortBytes(port) + HexBytes("7F 00 00 01");
    const std::string reply = m_script.connectReply.value_or(granted);
    if (!SendReply(fd, reply, true)) return 0;
    return reply.size() >= 2 && reply[1] == 0x5A ? port : 0;
}

std::uint16_t ProxyServer::Http(int fd, std::size_t index)
{
    std::string head;
    std::string byte;
    while (head.size() < kHttpHeadLimit && head.find("\r\n\r\n") == std::string::npos) {
        if (!ReadExact(fd, 1, byte, index)) return 0;
        head += byte;
    }
    const std::size_t colon = head.find(':', 8);
    const std::size_t space = head.find(' ', 8);
    if (head.rfind("CONNECT ", 0) != 0 || colon == std::string::npos || space == std::string::npos || colon > space) return 0;
    const int port = std::atoi(head.substr(colon + 1, space - colon - 1).c_str());
    const std::string reply = m_script.connectReply.value_or("HTTP/1.1 200 Connection established\r\n\r\n");
    if (!SendReply(fd, reply, true)) return 0;
    return reply.rfind("HTTP/1.1 200", 0) == 0 || reply.rfind("HTTP/1.0 200", 0) == 0 ? static_cast<std::uint16_t>(port) : 0;
}

void ProxyServer::Relay(int client, int target)
{
    pollfd fds[2] = { { client, POLLIN, 0 }, { target, POLLIN, 0 } };
    char buffer[16384];
    while (!m_stopping) {
        const int n = ::poll(fds, 2, 200);
        if (n < 0 && errno != EINTR) return;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (got <= 0 || !SendAll(fds[1 - i].fd, buffer, static_cast<std::size_t>(got))) {
                ::shutdown(client, SHUT_RDWR);
                ::shutdown(target, SHUT_RDWR);
                return;
            }
        }
    }
}

}  // namespace sim
