#include "quotecom/notice/vk_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace Veko::QuoteCom {

namespace {

constexpr int kSliceMs = 50;
constexpr int kSendTimeoutSeconds = 20;

using Clock = std::chrono::steady_clock;

bool Resolve(const std::string& host, in_addr& address)
{
    if (host.empty()) return false;
    if (::inet_pton(AF_INET, host.c_str(), &address) == 1) return true;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    bool ok = false;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr) continue;
        address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
        ok = true;
        break;
    }
    ::freeaddrinfo(found);
    return ok;
}

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, kSliceMs));
}

}  // namespace

CVKSocket::~CVKSocket()
{
    Close();
}

int CVKSocket::Create()
{
    Close();
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_socket < 0) return kSocketFailed;
    return kSocketOk;
}

bool CVKSocket::SetNonBlocking(bool on)
{
    const int flags = ::fcntl(m_socket, F_GETFL, 0);
    if (flags < 0) return false;
    if (::fcntl(m_socket, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) < 0) return false;
    return true;
}

int CVKSocket::Connect(const std::string& host, int port, int timeoutSeconds)
{
    if (m_socket < 0) return kSocketFailed;
    const int on = 1;
    ::setsockopt(m_socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (!Resolve(host, address.sin_addr)) return kSocketNoAddress;
    if (!SetNonBlocking(true)) return kSocketFailed;

    int rc = 0;
    do rc = ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (rc < 0 && errno == EINTR);
    if (rc < 0 && errno != EINPROGRESS && errno != EAGAIN) {
        SetNonBlocking(false);
        return kSocketFailed;
    }
    if (rc < 0 && !WaitConnected(timeoutSeconds)) {
        SetNonBlocking(false);
        return kSocketTimedOut;
    }
    int error = 0;
    socklen_t size = sizeof error;
    const bool connected = ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    SetNonBlocking(false);
    if (!connected) return kSocketFailed;
    const timeval sendTimeout { kSendTimeoutSeconds, 0 };
    ::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    return kSocketOk;
}

// A configured wait of minutes (the frame asks for 300 s) in slices, so Stop is never held.
bool CVKSocket::WaitConnected(int timeoutSeconds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(std::max(timeoutSeconds, 0));
    for (;;) {
        pollfd p { m_socket, POLLOUT | POLLIN, 0 };
        const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
        if (Clock::now() >= deadline || !KeepWaiting()) return false;
    }
}

int CVKSocket::SendAll(const char* bytes, std::size_t length, int timeoutSeconds)
{
    std::size_t sent = 0;
    auto lastProgress = Clock::now();
    const auto limit = std::chrono::seconds(std::max(timeoutSeconds, 0));
    while (sent < length) {
        const ssize_t n = ::send(m_socket, bytes + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            lastProgress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -errno;
        if (Clock::now() - lastProgress >= limit || !KeepWaiting()) return -1;
        pollfd p { m_socket, POLLOUT, 0 };
        ::poll(&p, 1, kSliceMs);
    }
    return static_cast<int>(sent);
}

int CVKSocket::WaitReadable(int ms)
{
    if (m_socket < 0) return -1;
    pollfd p { m_socket, POLLIN, 0 };
    const int ready = ::poll(&p, 1, ms);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    return ready > 0 ? 1 : 0;
}

long CVKSocket::Receive(char* into, std::size_t room)
{
    ssize_t n = 0;
    do n = ::recv(m_socket, into, room, 0);
    while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : static_cast<long>(n);
}

void CVKSocket::Close()
{
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
}

}  // namespace Veko::QuoteCom
