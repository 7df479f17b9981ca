#include "f10/HttpGetToFile.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/file_replace.h"
#include "platform/registry.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr std::size_t HttpGetHeadLimit = 4095;
constexpr std::size_t HttpGetReceiveChunk = 64 * 1024;
constexpr int HttpGetDefaultPort = 80;

struct HttpGetTarget {
    std::wstring host;
    int port { 0 };
};

class HttpGetSocket {
public:
    HttpGetSocket() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)) {}
    ~HttpGetSocket()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    HttpGetSocket(const HttpGetSocket&) = delete;
    HttpGetSocket& operator=(const HttpGetSocket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// "host" or "host:port"; a port that is no number from 1 to 65535 makes no target.
std::optional<HttpGetTarget> HttpGetSplitHost(const std::wstring& address, int defaultPort)
{
    const std::size_t colon = address.find(L':');
    if (colon == std::wstring::npos) return HttpGetTarget { address, defaultPort };
    const std::wstring digits = address.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of(L"0123456789") != std::wstring::npos)
        return std::nullopt;
    const int port = _wtoi(digits.c_str());
    if (port < 1 || port > 65535) return std::nullopt;
    return HttpGetTarget { address.substr(0, colon), port };
}

// The user's proxy, when one is switched on with a port that is not 0.
std::optional<HttpGetTarget> HttpGetProxy()
{
    HKEY key {};
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                      KEY_READ, &key) != 0)
        return std::nullopt;
    DWORD enabled = 0;
    DWORD type = 0;
    DWORD size = sizeof enabled;
    const bool on = RegQueryValueExW(key, L"ProxyEnable", nullptr, &type, reinterpret_cast<LPBYTE>(&enabled), &size) == 0
                    && type == REG_DWORD && enabled == 1;
    wchar_t server[512] {};
    size = sizeof server - sizeof(wchar_t);
    const bool named = on && RegQueryValueExW(key, L"ProxyServer", nullptr, &type, reinterpret_cast<LPBYTE>(server), &size) == 0
                       && (type == REG_SZ || type == REG_EXPAND_SZ);
    RegCloseKey(key);
    if (!named) return std::nullopt;
    const std::wstring text(server);
    const std::size_t colon = text.find(L':');
    if (colon == std::wstring::npos) return std::nullopt;
    const int port = _wtoi(text.c_str() + colon + 1);
    if (port <= 0 || port > 65535) return std::nullopt;
    return HttpGetTarget { text.substr(0, colon), port };
}

bool HttpGetAddress(const std::wstring& host, sockaddr_in& address)
{
    address = {};
    const std::string narrow = platform::WideToUtf8(host);
    if (::inet_pton(AF_INET, narrow.c_str(), &address.sin_addr) == 1) {
        address.sin_family = AF_INET;
        return true;
    }
    address = ResolveHostIPv4(host);
    return address.sin_family == AF_INET;
}

void HttpGetSetTimeouts(int fd, int timeoutMs)
{
    timeval limit {};
    limit.tv_sec = timeoutMs / 1000;
    limit.tv_usec = (timeoutMs % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

// A connect that waits at most the time-out, counted only once SO_ERROR says so.
bool HttpGetConnect(int fd, const sockaddr_in& address, int timeoutMs)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) return false;
        pollfd waiting { fd, POLLOUT, 0 };
        int ready = 0;
        do {
            ready = ::poll(&waiting, 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0) return false;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
    }
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

bool HttpGetSendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Bytes received, 0 when the peer closed, -1 on an error or a time-out.
ssize_t HttpGetReceive(int fd, char* into, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::recv(fd, into, size, 0);
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

std::string HttpGetRequest(const std::string& host, const std::string& path, bool proxied)
{
    if (proxied)
        return "GET http://" + host + "/" + path + " HTTP/1.0\r\nHost: " + host
               + "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\nAccept: */*\r\n"
                 "Accept-Language: zh-cn\r\nProxy-Connection: Keep-Alive\r\n\r\n";
    return "GET /" + path
           + " HTTP/1.0\r\nAccept: */*\r\nAccept-Language: zh-cn\r\n"
             "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\nHost: "
           + host + "\r\nConnection: Keep-Alive\r\n\r\n";
}

// The announced length: the digits after "Content-Length: "; -1 when there are none, when
// the value is 0, or when it is over the limit.
long long HttpGetAnnouncedLength(std::string_view head)
{
    constexpr std::string_view name = "Content-Length: ";
    const std::size_t at = head.find(name);
    if (at == std::string_view::npos) return -1;
    long long length = 0;
    std::size_t i = at + name.size();
    if (i >= head.size() || head[i] < '0' || head[i] > '9') return -1;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) {
        length = length * 10 + (head[i] - '0');
        if (length > HttpGetToFileMaxLength) return -1;
    }
    return length > 0 ? length : -1;
}

// The status line alone decides: a body that happens to hold " 200 OK" makes no success.
bool HttpGetStatusIsOk(std::string_view head)
{
    const std::string_view line = head.substr(0, head.find("\r\n"));
    return line.find(" 200 OK") != std::string_view::npos;
}

}  // namespace

sockaddr_in ResolveHostIPv4(const std::wstring& host)
{
    sockaddr_in address {};
    if (host.empty()) return address;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (::getaddrinfo(platform::WideToUtf8(host).c_str(), nullptr, &hints, &found) != 0 || !found) return address;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr) continue;
        address = *reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        address.sin_port = 0;
        break;
    }
    ::freeaddrinfo(found);
    return address;
}

bool HttpGetToFile(const std::wstring& host, const std::string& path, const std::wstring& outputFile, int timeoutMs)
{
    const std::optional<HttpGetTarget> server = HttpGetSplitHost(host, HttpGetDefaultPort);
    if (!server || server->host.empty() || outputFile.empty() || timeoutMs <= 0) return false;
    const std::optional<HttpGetTarget> proxy = HttpGetProxy();
    const HttpGetTarget& target = proxy ? *proxy : *server;
    sockaddr_in address {};
    if (!HttpGetAddress(target.host, address)) return false;
    address.sin_port = htons(static_cast<std::uint16_t>(target.port));

    HttpGetSocket socket;
    if (socket.Fd() < 0) return false;
    HttpGetSetTimeouts(socket.Fd(), timeoutMs);
    if (!HttpGetConnect(socket.Fd(), address, timeoutMs)) return false;
    if (!HttpGetSendAll(socket.Fd(), HttpGetRequest(platform::WideToAnsi(host), path, proxy.has_value()))) return false;

    const int fd = socket.Fd();
    return HttpGetAnswerToFile([fd](char* into, std::size_t size) { return HttpGetReceive(fd, into, size); },
                               outputFile);
}

bool HttpGetAnswerToFile(const HttpGetReceiver& receive, const std::wstring& outputFile)
{
    std::string head;
    head.reserve(HttpGetHeadLimit + 1);
    char buffer[HttpGetHeadLimit];
    std::size_t headEnd = std::string::npos;
    while ((headEnd = head.find("\r\n\r\n")) == std::string::npos) {
        if (head.size() >= HttpGetHeadLimit) return false;
        const ssize_t got = receive(buffer, HttpGetHeadLimit - head.size());
        if (got <= 0) return false;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string_view header(head.data(), headEnd);
    if (!HttpGetStatusIsOk(header)) return false;
    long long remaining = HttpGetAnnouncedLength(header);
    if (remaining <= 0) return false;

    // The body stays in memory until it is whole: a fetch that stops or is killed part way has
    // no file of its own on disk, and a page cut short is never stored as one.
    std::string body = head.substr(headEnd + 4);
    if (static_cast<long long>(body.size()) > remaining) body.resize(static_cast<std::size_t>(remaining));
    body.reserve(static_cast<std::size_t>(remaining));
    std::string more;
    while (static_cast<long long>(body.size()) < remaining) {
        more.resize(HttpGetReceiveChunk);
        const ssize_t got = receive(more.data(), more.size());
        if (got <= 0) return false;
        const long long wanted = remaining - static_cast<long long>(body.size());
        body.append(more.data(), static_cast<std::size_t>(std::min<long long>(wanted, got)));
    }
    return platform::ReplaceFileBytes(platform::ToFileSystemPath(outputFile).string(), body);
}

}  // namespace zrfunc
