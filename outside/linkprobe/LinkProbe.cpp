#include "LinkProbe.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/codec.h"
#include "servermgr/ServerListFiles.h"
#include "servermgr/ServerRegistry.h"

namespace linkprobe {

using Veko::Platform::CloudSvr;

namespace {

class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

bool ConnectWithin(const addrinfo& address, int timeoutMs)
{
    Socket socket(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol));
    if (socket.Fd() < 0) return false;
    if (::connect(socket.Fd(), address.ai_addr, address.ai_addrlen) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd waiting { socket.Fd(), POLLOUT, 0 };
    if (::poll(&waiting, 1, timeoutMs) != 1) return false;
    // A refused connection also wakes the poll: only SO_ERROR tells.
    int error = 0;
    socklen_t length = sizeof(error);
    return ::getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

}  // namespace

int ScoreOfConnectTime(int milliseconds)
{
    if (milliseconds < 0) return 0;
    return std::max(1, 100 - milliseconds / 10);
}

int MeasureConnect(const std::wstring& host, int port, int timeoutMs)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(platform::WideToUtf8(host).c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    const auto started = std::chrono::steady_clock::now();
    const bool connected = found && ConnectWithin(*found, timeoutMs);
    ::freeaddrinfo(found);
    if (!connected) return -1;
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
}

int ProbeServerLists(const std::wstring& cfgFolder)
{
    Veko::Platform::SvrGroupMap groups;
    Veko::Platform::MergeGroups(groups, Veko::Platform::ReadServerListFile(cfgFolder + L"/PublicCRTDS.xml"), {});
    Veko::Platform::MergeGroups(groups, Veko::Platform::ReadServerListFile(cfgFolder + L"/PrivateCRTDS.xml"), {});
    const Veko::Platform::ServerLists lists(std::move(groups));
    for (const auto& [identity, server] : lists.Index())
        server->Score = ScoreOfConnectTime(MeasureConnect(server->GetAddress(), server->GetPort()));
    return Veko::Platform::WriteScoresFile(cfgFolder + L"/SvrDynInfo.xml", lists.ServersInGroupOrder());
}

}  // namespace linkprobe
