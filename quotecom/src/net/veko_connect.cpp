#include "quotecom/net/veko_connect.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <utility>

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "quotecom/net/connect_mgr.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/json/writer.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Utility::Handle;

constexpr int kSocketBufferBytes = 262144;
constexpr std::size_t kSocketsPerFamily = 5;
constexpr int kIpv6HeadStartMs = 1250;
constexpr int kConnectWaitMs = 2500;

bool IsIpv6Text(const std::string& text)
{
    in6_addr addr {};
    return ::inet_pton(AF_INET6, text.c_str(), &addr) == 1;
}

bool IsIpv4Text(const std::string& text)
{
    in_addr addr {};
    return ::inet_pton(AF_INET, text.c_str(), &addr) == 1;
}

// The socket address of an address text and port; false for anything but IPv4 or IPv6 text.
bool ToSockAddr(const std::string& text, std::uint16_t port, sockaddr_storage& out, socklen_t& length)
{
    out = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    if (::inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    if (::inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

int PendingError(int fd)
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

std::uint16_t PortOf(const Json::Value& value)
{
    const int port = JsonGetInt(value, L"Port", 0);
    return port > 0 && port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
}

}  // namespace

VekoConnect::VekoConnect() : VekoConnect(NetSettings::Load()) { }

VekoConnect::VekoConnect(const NetSettings& settings)
    : m_recvBuffer(settings.recvBufferSize, settings.bufferLimit),
      m_sendBuffer(settings.sendBufferSize, settings.bufferLimit),
      m_resolver(SystemResolve),
      m_random(static_cast<std::uint32_t>(std::time(nullptr)) ^ static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this)))
{
}

VekoConnect::~VekoConnect()
{
    const int fd = m_socket.exchange(-1);
    if (fd >= 0) ::close(fd);
}

void VekoConnect::Close()
{
    m_requests.SetConnection(nullptr);
}

void VekoConnect::SendHeartbeat()
{
    SendPacket(NextRequestId(), 1, {});
}

Bytes VekoConnect::BuildHeader(std::uint16_t, std::uint8_t, int)
{
    return {};
}

void VekoConnect::Log(const std::wstring& text)
{
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    if (log) log->WriteToSystemLog(1, text, L"", L"VekoConnect");
}

void VekoConnect::LogRepeated(const std::wstring& kind, const std::wstring& text)
{
    constexpr std::uint32_t kIntervalMs = 1000;
    const std::uint32_t now = GetTickCount();
    std::size_t held = 0;
    {
        std::lock_guard<std::mutex> guard(m_repeatLock);
        const auto [line, first] = m_repeated.try_emplace(kind);
        if (!first && now - line->second.writtenTick < kIntervalMs) {
            ++line->second.held;
            return;
        }
        held = std::exchange(line->second.held, 0);
        line->second.writtenTick = now;
    }
    Log(held == 0 ? text : text + L" (同类记录另有" + std::to_wstring(held) + L"条未写出)");
}

void VekoConnect::SetOwner(const Handle<ConnectionObserver>& owner)
{
    Handle<ConnectionObserver> previous;
    std::lock_guard<std::mutex> guard(m_lock);
    previous = std::exchange(m_owner, owner);
}

Handle<ConnectionObserver> VekoConnect::GetOwner()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_owner;
}

void VekoConnect::SetConfig(const Json::Value& config)
{
    Json::Value shown = config;
    if (shown.isObject() && shown.isMember(L"ProxyServer") && shown[L"ProxyServer"].isObject())
        shown[L"ProxyServer"].removeMember(L"Password");
    std::wstring text = Json::FastWriter().write(shown);
    if (!text.empty() && text.back() == L'\n') text.pop_back();
    Log(platform::FormatW(L"m_varSvrInfo:%s", text.c_str()));
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_config = config;
    }
    m_state = StateConnectRequested;
}

Json::Value VekoConnect::GetConfig()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_config;
}

bool VekoConnect::HasProxy()
{
    const Json::Value config = GetConfig();
    return config.isObject() && config.isMember(L"ProxyServer") && !config[L"ProxyServer"].isNull();
}

void VekoConnect::SetResolver(HostResolver resolver)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_resolver = std::move(resolver);
}

std::wstring VekoConnect::CachePath()
{
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    const std::wstring folder = users->GetUserDataPathFor(users->GetUserInfo());
    if (folder.empty()) return {};
    return folder + L"/QuoteServerInfo.json";
}

bool VekoConnect::Connect()
{
    m_state = StateConnecting;
    // A socket left by an earlier attempt belongs to nobody now.
    CloseSocket();
    m_closeRequested = false;

    const Json::Value config = GetConfig();
    const bool proxied = config.isObject() && config.isMember(L"ProxyServer") && config[L"ProxyServer"].isObject();
    const Json::Value& target = proxied ? config[L"ProxyServer"] : config;
    const std::string host = platform::WideToGbk(JsonGetWString(target, L"Address", L""));
    const std::uint16_t port = PortOf(target);
    Log(platform::FormatW(L"Address:%s", platform::GbkToWide(host).c_str()));
    Log(platform::FormatW(L"nPort:%d", static_cast<int>(port)));
    if (port == 0) {
        m_state = StateClosed;
        return false;
    }

    const std::wstring cachePath = CachePath();
    const DnsCache cache = cachePath.empty() ? DnsCache() : ReadDnsCache(cachePath);
    HostResolver resolver;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        resolver = m_resolver;
    }
    const std::vector<std::string> addresses =
        ResolveWithCache(host, cache, resolver, [this](const std::wstring& line) { Log(line); });
    if (addresses.empty()) {
        m_state = StateClosed;
        return false;
    }

    std::vector<std::string> ipv4;
    std::vector<std::string> ipv6;
    for (const std::string& address : addresses) {
        if (IsIpv4Text(address))
            ipv4.push_back(address);
        else if (IsIpv6Text(address))
            ipv6.push_back(address);
    }
    Log(platform::FormatW(L"vctIPV4Nodes.size():%d; vctIPV6Nodes.size():%d", static_cast<int>(ipv4.size()),
                          static_cast<int>(ipv6.size())));

    std::vector<int> all;
    std::vector<int> v6;
    std::vector<std::string> tried;
    OpenSockets(ipv4, port, host, all, nullptr, tried);
    OpenSockets(ipv6, port, host, all, &v6, tried);

    if (!tried.empty() && !host.empty() && !cachePath.empty()) StoreDnsCacheEntry(cachePath, host, tried);
    Log(platform::FormatW(L"arIPV4Sockets:%d; arIPV6Sockets:%d", static_cast<int>(all.size()),
                          static_cast<int>(v6.size())));

    std::set<int> failed;
    int remaining = kConnectWaitMs;
    if (!v6.empty()) {
        WaitWritable(v6, failed, kIpv6HeadStartMs);
        remaining = kConnectWaitMs - kIpv6HeadStartMs;
    }
    Log(platform::FormatW(L"1 m_hSocket:%d", m_socket.load()));
    if (m_socket.load() < 0) WaitWritable(all, failed, remaining);

    const int chosen = m_socket.load();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == chosen) continue;
        const bool isV6 = std::find(v6.begin(), v6.end(), all[i]) != v6.end();
        Log(platform::FormatW(isV6 ? L"arIPV6Sockets[i]:%d" : L"arIPV4Sockets[i]:%d", all[i]));
        ::close(all[i]);
    }
    Log(platform::FormatW(L"2 m_hSocket:%d", chosen));
    m_state = chosen >= 0 ? StateTcpConnected : StateClosed;
    return true;
}

void VekoConnect::OpenSockets(const std::vector<std::string>& addresses, std::uint16_t port, const std::string& host,
                              std::vector<int>& all, std::vector<int>* ipv6, std::vector<std::string>& tried)
{
    if (addresses.empty()) return;
    if (m_exit) {
        Log(L"ExitImmedia 3");
        return;
    }
    std::vector<std::string> left = addresses;
    for (std::size_t n = 0; n < kSocketsPerFamily && !left.empty(); ++n) {
        const std::size_t index = std::uniform_int_distribution<std::size_t>(0, left.size() - 1)(m_random);
        const std::string address = left[index];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));

        sockaddr_storage where {};
        socklen_t length = 0;
        if (!ToSockAddr(address, port, where, length)) continue;
        const int fd = ::socket(where.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (address != host) tried.push_back(address);
        Log(platform::FormatW(L"sock:%d", fd));
        if (fd < 0) continue;
        const int size = kSocketBufferBytes;
        if (::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) != 0 ||
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0) {
            ::close(fd);
            return;
        }
        // A non-blocking connect reports EINPROGRESS; the wait below tells how it went.
        (void)::connect(fd, reinterpret_cast<const sockaddr*>(&where), length);
        all.push_back(fd);
        if (ipv6) ipv6->push_back(fd);
    }
}

int VekoConnect::WaitWritable(const std::vector<int>& sockets, std::set<int>& failed, int ms)
{
    const int attempts = (ms + 9) / 10;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::vector<pollfd> fds;
        for (const int fd : sockets)
            if (fd >= 0 && !failed.count(fd)) fds.push_back({ fd, POLLOUT, 0 });
        if (fds.empty()) return -1;
        const int n = ::poll(fds.data(), fds.size(), 10);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) {
            if (m_exit) {
                Log(L"ExitImmedia 1");
                return -1;
            }
            continue;
        }
        for (std::size_t i = 0; i < sockets.size(); ++i) {
            const int fd = sockets[i];
            const auto hit = std::find_if(fds.begin(), fds.end(), [fd](const pollfd& p) { return p.fd == fd; });
            if (hit == fds.end() || hit->revents == 0) continue;
            if (m_exit) {
                Log(L"ExitImmedia 2");
                return -1;
            }
            // A refused connect is writable too; only a socket without error is connected.
            const int error = PendingError(fd);
            if (error != 0 || (hit->revents & (POLLERR | POLLHUP))) {
                m_socketError = error != 0 ? error : ECONNREFUSED;
                failed.insert(fd);
                continue;
            }
            m_socket = fd;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void VekoConnect::CloseSocket()
{
    std::lock_guard<std::mutex> guard(m_socketLock);
    const int fd = m_socket.exchange(-1);
    if (fd >= 0) ::close(fd);
}

void VekoConnect::ShutdownSocket()
{
    std::lock_guard<std::mutex> guard(m_socketLock);
    const int fd = m_socket.load();
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void VekoConnect::RequestClose()
{
    m_closeRequested = true;
    ShutdownSocket();
}

void VekoConnect::Disconnect()
{
    m_requestId = 0;
    if (m_state.load() == StateReady)
        ShutdownSocket();
    else
        RequestClose();
}

void VekoConnect::ExitImmediately()
{
    Log(L"ExitImmedia = true");
    m_exit = true;
}

std::uint16_t VekoConnect::NextRequestId()
{
    std::uint16_t id = ++m_requestId;
    if (id == 0) id = ++m_requestId;
    return id;
}

bool VekoConnect::SendPacket(std::uint16_t requestId, std::uint8_t packetType, const Bytes& body)
{
    ConnectMgr::Instance();
    Bytes packet = BuildHeader(requestId, packetType, static_cast<int>(body.size()));
    if (packet.empty()) return false;
    packet.insert(packet.end(), body.begin(), body.end());
    return QueueBytes(packet);
}

bool VekoConnect::QueueBytes(const Bytes& bytes)
{
    if (bytes.empty()) return false;
    if (m_sendBuffer.Append(bytes.data(), bytes.size())) return true;
    // A peer that never reads would make the buffer grow without end: drop the connection.
    RequestClose();
    return false;
}

Bytes VekoConnect::ReadExactly(std::size_t n)
{
    std::optional<Bytes> bytes = m_recvBuffer.Take(n);
    return bytes ? std::move(*bytes) : Bytes();
}

void VekoConnect::ReadExactlyInto(std::size_t n, Bytes& out)
{
    if (!m_recvBuffer.TakeInto(n, out)) out.clear();
}

void VekoConnect::NotifyEvent(int code, const Json::Value& details)
{
    const Handle<ConnectionObserver> owner = GetOwner();
    if (owner) owner->OnConnectionEvent(Handle<VekoConnect>(this), code, details);
}

void VekoConnect::DeliverPacket(const std::uint8_t* bytes, std::size_t length)
{
    const Handle<ConnectionObserver> owner = GetOwner();
    if (owner) owner->OnPacket(Handle<VekoConnect>(this), bytes, length);
}

std::uint8_t VekoConnect::FailHandshake(int event, bool closeFirst)
{
    m_expectedReply = 0;
    if (event == EventNone) {
        m_state = StateClosed;
        RequestClose();
        return ProxyMachine::Failed;
    }
    if (closeFirst) RequestClose();
    m_state = StateClosed;
    NotifyEvent(event);
    if (!closeFirst) RequestClose();
    return ProxyMachine::Failed;
}

std::uint8_t VekoConnect::ProxyHandshake(const Bytes& reply)
{
    const Json::Value config = GetConfig();
    if (!config.isObject() || !config.isMember(L"ProxyServer") || !config[L"ProxyServer"].isObject())
        return FailHandshake(EventNone, false);
    const Json::Value& proxy = config[L"ProxyServer"];

    std::unique_lock<std::mutex> guard(m_handshakeLock);
    if (m_state.load() == StateProxyStart || !m_handshake) {
        ProxySettings settings;
        settings.type = JsonGetInt(proxy, L"Type", -1);
        settings.auth = JsonGetBool(proxy, L"Auth", false);
        settings.user = platform::WideToGbk(JsonGetWString(proxy, L"Username", L""));
        settings.password = platform::WideToGbk(JsonGetWString(proxy, L"Password", L""));
        m_handshake = std::make_unique<ProxyMachine>(
            settings, platform::WideToGbk(JsonGetWString(config, L"Address", L"")), PortOf(config));
    }
    const auto result = m_handshake->Step(reply);
    const Bytes queued = m_handshake->TakeQueued();
    const int event = m_handshake->Event();
    const bool closeFirst = m_handshake->CloseBeforeEvent();
    const int state = m_handshake->State();
    const std::size_t expected = m_handshake->ExpectedReply();
    guard.unlock();

    if (result == ProxyMachine::Failed) return FailHandshake(event, closeFirst);
    if (!queued.empty() && !QueueBytes(queued)) return FailHandshake(EventProxyUnreachable, false);
    m_expectedReply = expected;
    m_state = state;
    return result;
}

bool VekoConnect::AwaitProxy()
{
    Bytes reply;
    for (;;) {
        if (m_state.load() == StateReady) return true;
        const std::size_t expected = m_expectedReply.load();
        // Take what has come, at least one byte and never past the reply: a short failure
        // reply must not leave the reader waiting for bytes that never come.
        const std::size_t need = expected > reply.size() ? expected - reply.size() : 1;
        const Bytes more = ReadExactly(std::clamp<std::size_t>(m_recvBuffer.Size(), 1, need));
        if (more.empty()) return false;
        reply.insert(reply.end(), more.begin(), more.end());
        for (;;) {
            std::size_t consumed = 0;
            const std::uint8_t result = ProxyHandshake(reply);
            if (result == ProxyMachine::Failed) return false;
            {
                std::lock_guard<std::mutex> guard(m_handshakeLock);
                if (m_handshake) consumed = m_handshake->Consumed();
            }
            reply.erase(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(std::min(consumed, reply.size())));
            if (result != ProxyMachine::Again) break;
        }
    }
}

}  // namespace Veko::QuoteCom
