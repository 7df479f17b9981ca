#include "FrontSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace Veko::TraderApi {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kResolveAttempts = 3;
constexpr milliseconds kResolvePause { 500 };
constexpr int kConnectWaits = 5;
constexpr milliseconds kConnectWait { 1000 };
// How often a read of the handshake looks at the stop flag.
constexpr milliseconds kStopSlice { 100 };
constexpr std::size_t kHttpAnswerLimit = 511;
constexpr unsigned char kSocks4Granted = 90;

bool ReadExactBy(int socket, unsigned char* buffer, std::size_t length, std::chrono::steady_clock::time_point deadline,
                 const StopFlag* stopFlag);

bool Stopped(const StopFlag* stopFlag) { return stopFlag && stopFlag->load(std::memory_order_acquire) != 0; }

bool ParseIPv4(const char* text, in_addr& address) { return ::inet_pton(AF_INET, text, &address) == 1; }

// A name's first IPv4 address, tried three times half a second apart.
bool ResolveIPv4(const char* host, in_addr& address, const StopFlag* stopFlag)
{
    for (int attempt = 0; attempt < kResolveAttempts; ++attempt) {
        addrinfo hints {};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* answer = nullptr;
        if (::getaddrinfo(host, nullptr, &hints, &answer) == 0 && answer) {
            address = reinterpret_cast<const sockaddr_in*>(answer->ai_addr)->sin_addr;
            ::freeaddrinfo(answer);
            return true;
        }
        if (answer) ::freeaddrinfo(answer);
        if (Stopped(stopFlag) || PauseUnlessStopped(kResolvePause, stopFlag)) return false;
    }
    return false;
}

// A non-blocking connect, waited on a second at a time five times; the socket is blocking again
// when it succeeds.
bool ConnectTo(int socket, in_addr address, int port, const StopFlag* stopFlag)
{
    if (port < 1 || port > 65535) return false;
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    target.sin_addr = address;
    if (!SetNonBlocking(socket, true)) return false;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0 && errno != EINPROGRESS)
        return false;
    for (int wait = 0; wait < kConnectWaits; ++wait) {
        if (Stopped(stopFlag)) return false;
        pollfd entry { socket, POLLOUT, 0 };
        const int ready = ::poll(&entry, 1, static_cast<int>(kConnectWait.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        if (ready == 0) continue;
        // Writable or failed: only SO_ERROR tells which.
        int error = 0;
        socklen_t size = sizeof(error);
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return false;
        return !Stopped(stopFlag) && SetNonBlocking(socket, false);
    }
    return false;
}

bool ConnectDirect(int socket, const FrontAddress& front, const StopFlag* stopFlag)
{
    in_addr address {};
    if (!ParseIPv4(front.Host, address) && !ResolveIPv4(front.Host, address, stopFlag)) return false;
    return ConnectTo(socket, address, front.Port, stopFlag);
}

// The proxy's address is dotted; it is not resolved.
bool ConnectProxy(int socket, const FrontAddress& front, const StopFlag* stopFlag)
{
    in_addr address {};
    return ParseIPv4(front.ProxyHost, address) && ConnectTo(socket, address, front.ProxyPort, stopFlag);
}

// Readable within the socket time-out, looking at the stop flag every slice.
bool WaitReadable(int socket, Clock::time_point deadline, const StopFlag* stopFlag)
{
    for (;;) {
        if (Stopped(stopFlag)) return false;
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd entry { socket, POLLIN, 0 };
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min(left, kStopSlice).count()));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool ReadExactBy(int socket, unsigned char* buffer, std::size_t length, Clock::time_point deadline,
                 const StopFlag* stopFlag)
{
    std::size_t have = 0;
    while (have < length) {
        if (!WaitReadable(socket, deadline, stopFlag)) return false;
        const ssize_t got = ::recv(socket, buffer + have, length - have, 0);
        if (got == 0) return false;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return false;
        }
        have += static_cast<std::size_t>(got);
    }
    return !Stopped(stopFlag);
}

void PutPort(unsigned char* out, int port)
{
    out[0] = static_cast<unsigned char>((port >> 8) & 0xFF);
    out[1] = static_cast<unsigned char>(port & 0xFF);
}

bool ConnectSocks4(int socket, const FrontAddress& front, const StopFlag* stopFlag)
{
    in_addr target {};
    // SOCKS4 carries no names.
    if (!ParseIPv4(front.Host, target) || !ConnectProxy(socket, front, stopFlag)) return false;
    unsigned char request[9] { 4, 1 };
    PutPort(request + 2, front.Port);
    std::memcpy(request + 4, &target.s_addr, 4);
    request[8] = 0;
    if (!SendOnce(socket, request, sizeof(request))) return false;
    // The answer is 8 bytes, read whole even when it comes in pieces, so that none of it is
    // taken for the front's.
    unsigned char answer[8];
    if (!ReadExact(socket, answer, sizeof(answer), stopFlag)) return false;
    return answer[1] == kSocks4Granted;
}

bool Socks5Authenticate(int socket, const FrontAddress& front, const StopFlag* stopFlag)
{
    const std::size_t userLength = ::strnlen(front.ProxyUser, sizeof(front.ProxyUser) - 1);
    const std::size_t passwordLength = ::strnlen(front.ProxyPassword, sizeof(front.ProxyPassword) - 1);
    unsigned char request[3 + sizeof(front.ProxyUser) + sizeof(front.ProxyPassword)];
    std::size_t size = 0;
    request[size++] = 1;
    request[size++] = static_cast<unsigned char>(userLength);
    std::memcpy(request + size, front.ProxyUser, userLength);
    size += userLength;
    request[size++] = static_cast<unsigned char>(passwordLength);
    std::memcpy(request + size, front.ProxyPassword, passwordLength);
    size += passwordLength;
    const bool sent = SendOnce(socket, request, size);
    std::memset(request, 0, sizeof(request));
    unsigned char answer[2];
    return sent && ReadExact(socket, answer, sizeof(answer), stopFlag) && answer[0] == 1 && answer[1] == 0;
}

// The rest of a SOCKS5 answer after its first four bytes: the bound address and port.
bool ReadSocks5Bound(int socket, unsigned char addressType, const StopFlag* stopFlag)
{
    unsigned char rest[256 + 2];
    std::size_t length = 0;
    if (addressType == 1) {
        length = 4 + 2;
    } else if (addressType == 4) {
        length = 16 + 2;
    } else if (addressType == 3) {
        unsigned char nameLength = 0;
        if (!ReadExact(socket, &nameLength, 1, stopFlag)) return false;
        length = std::size_t(nameLength) + 2;
    } else {
        return false;
    }
    return ReadExact(socket, rest, length, stopFlag);
}

bool ConnectSocks5(int socket, const FrontAddress& front, const StopFlag* stopFlag)
{
    if (!ConnectProxy(socket, front, stopFlag)) return false;
    const bool withUser = front.ProxyUser[0] != '\0';
    const unsigned char greeting[3] { 5, 1, static_cast<unsigned char>(withUser ? 2 : 0) };
    if (!SendOnce(socket, greeting, sizeof(greeting))) return false;
    unsigned char method[2];
    if (!ReadExact(socket, method, sizeof(method), stopFlag) || method[0] != 5) return false;
    if (method[1] == 2) {
        if (!withUser || !Socks5Authenticate(socket, front, stopFlag)) return false;
    } else if (method[1] != 0) {
        return false;
    }
    unsigned char request[4 + 1 + 255 + 2] { 5, 1, 0 };
    std::size_t size = 3;
    in_addr target {};
    if (ParseIPv4(front.Host, target)) {
        request[size++] = 1;
        std::memcpy(request + size, &target.s_addr, 4);
        size += 4;
    } else {
        const std::size_t nameLength = ::strnlen(front.Host, sizeof(front.Host) - 1);
        request[size++] = 3;
        request[size++] = static_cast<unsigned char>(nameLength);
        std::memcpy(request + size, front.Host, nameLength);
        size += nameLength;
    }
    PutPort(request + size, front.Port);
    size += 2;
    if (!SendOnce(socket, request, size)) return false;
    unsigned char answer[4];
    if (!ReadExact(socket, answer, sizeof(answer), stopFlag) || answer[0] != 5 || answer[1] != 0) return false;
    return ReadSocks5Bound(socket, answer[3], stopFlag);
}

// The proxy's answer up to the blank line that ends it, byte by byte, so that nothing of what
// follows it is taken; at most 511 bytes.
std::size_t ReadHttpAnswer(int socket, char* answer, const StopFlag* stopFlag)
{
    const Clock::time_point deadline = Clock::now() + kSocketTimeout;
    std::size_t have = 0;
    while (have < kHttpAnswerLimit) {
        if (!ReadExactBy(socket, reinterpret_cast<unsigned char*>(answer + have), 1, deadline, stopFlag)) break;
        ++have;
        if (have >= 4 && std::memcmp(answer + have - 4, "\r\n\r\n", 4) == 0) break;
    }
    answer[have] = '\0';
    return have;
}

bool ConnectHttp(int socket, const FrontAddress& front, const StopFlag* stopFlag)
{
    if (!ConnectProxy(socket, front, stopFlag)) return false;
    char request[512];
    int size = std::snprintf(request, sizeof(request), "CONNECT %s:%u HTTP/1.0\r\n", front.Host,
                             static_cast<unsigned>(front.Port));
    if (front.ProxyUser[0] != '\0') {
        char credentials[sizeof(front.ProxyUser) + sizeof(front.ProxyPassword)];
        const int credentialLength = std::snprintf(credentials, sizeof(credentials), "%s:%s", front.ProxyUser,
                                                   front.ProxyPassword);
        char encoded[4 * ((sizeof(credentials) + 2) / 3) + 1];
        EncodeBase64(reinterpret_cast<const unsigned char*>(credentials), static_cast<std::size_t>(credentialLength),
                     encoded);
        size += std::snprintf(request + size, sizeof(request) - static_cast<std::size_t>(size),
                              "Proxy-Authorization:Basic %s\r\n", encoded);
        std::memset(credentials, 0, sizeof(credentials));
        std::memset(encoded, 0, sizeof(encoded));
    }
    size += std::snprintf(request + size, sizeof(request) - static_cast<std::size_t>(size), "\r\n");
    const bool sent = SendOnce(socket, request, static_cast<std::size_t>(size));
    std::memset(request, 0, sizeof(request));
    if (!sent) return false;
    char answer[kHttpAnswerLimit + 1];
    const std::size_t length = ReadHttpAnswer(socket, answer, stopFlag);
    if (length < 12 || Stopped(stopFlag)) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (answer[i] >= 'a' && answer[i] <= 'z') answer[i] = static_cast<char>(answer[i] - 'a' + 'A');
    if (std::strstr(answer, "HTTP/1.0 407") || std::strstr(answer, "HTTP/1.1 407")) return false;
    return std::strstr(answer, "HTTP/1.0 200") || std::strstr(answer, "HTTP/1.1 200");
}

}  // namespace

int OpenFrontSocket()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    timeval timeout {};
    timeout.tv_sec = static_cast<time_t>(kSocketTimeout.count() / 1000);
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return socket;
}

void CloseSocket(int socket)
{
    if (socket >= 0) ::close(socket);
}

bool SetNonBlocking(int socket, bool nonBlocking)
{
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0) return false;
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return wanted == flags || ::fcntl(socket, F_SETFL, wanted) == 0;
}

bool ConnectFront(int socket, const FrontAddress& front, const StopFlag* stopFlag)
{
    switch (front.Scheme) {
    case Direct: return ConnectDirect(socket, front, stopFlag);
    case Socks4: return ConnectSocks4(socket, front, stopFlag);
    case Socks5: return ConnectSocks5(socket, front, stopFlag);
    case HttpConnect: return ConnectHttp(socket, front, stopFlag);
    default: return false;
    }
}

bool SendOnce(int socket, const void* data, std::size_t length)
{
    const ssize_t sent = ::send(socket, data, length, MSG_NOSIGNAL);
    return sent >= 0 && static_cast<std::size_t>(sent) == length;
}

bool ReadExact(int socket, unsigned char* buffer, std::size_t length, const StopFlag* stopFlag)
{
    return ReadExactBy(socket, buffer, length, Clock::now() + kSocketTimeout, stopFlag);
}

bool SendWhole(int socket, const unsigned char* data, std::size_t length, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    std::size_t sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(socket, data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd entry { socket, POLLOUT, 0 };
        if (::poll(&entry, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    }
    return true;
}

bool PauseUnlessStopped(std::chrono::milliseconds pause, const StopFlag* stopFlag)
{
    const Clock::time_point end = Clock::now() + pause;
    for (;;) {
        if (Stopped(stopFlag)) return true;
        const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
        if (left.count() <= 0) return false;
        std::this_thread::sleep_for(std::min(left, milliseconds(20)));
    }
}

void EncodeBase64(const unsigned char* data, std::size_t length, char* out)
{
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out), data, static_cast<int>(length));
}

}  // namespace Veko::TraderApi
