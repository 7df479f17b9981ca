#include "quotecom/net/connect_threads.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <set>
#include <thread>

#include "platform/clock.h"
#include "quotecom/net/connect_mgr.h"
#include "quotecom/net/socket_io.h"

namespace Veko::QuoteCom {

namespace {

bool IsProxyExchange(int state)
{
    return state == StateSocks5MethodSent || state == StateSocks5AuthSent || state == StateProxyConnectSent;
}

// Sends the connection's queued bytes when `fd` is still its socket.
IoOutcome SendQueued(VekoConnect& connection, int fd, std::size_t chunk)
{
    std::lock_guard<std::mutex> guard(connection.SocketLock());
    if (connection.Socket() != fd || connection.SendBuf().Size() == 0) return {};
    connection.SetLastSendTick(GetTickCount());
    return SendPending(fd, connection.SendBuf(), chunk);
}

IoOutcome ReceiveInto(VekoConnect& connection, int fd, Bytes& scratch)
{
    std::lock_guard<std::mutex> guard(connection.SocketLock());
    if (connection.Socket() != fd) return {};
    return ReceiveOnce(fd, scratch, connection.RecvBuf());
}

}  // namespace

NetThread::NetThread(const NetSettings& settings) : m_settings(settings)
{
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

NetThread::~NetThread()
{
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void NetThread::run()
{
    RefreshConnections();
    while (m_running.load()) RunPass();
}

void NetThread::Launch()
{
    m_running = true;
    m_control = Start();
}

void NetThread::Stop()
{
    m_running = false;
    m_set.Close();
    Wake();
}

void NetThread::Wake()
{
    const std::uint64_t one = 1;
    if (m_wakeFd >= 0) (void)!::write(m_wakeFd, &one, sizeof one);
}

void NetThread::Join()
{
    m_control.Join();
}

void NetThread::SleepMs(unsigned ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<ConnectionHandle> NetThread::InTurn(const Connections::Set& snapshot)
{
    std::vector<ConnectionHandle> order(snapshot.begin(), snapshot.end());
    if (m_resumeSet) {
        const auto start = std::lower_bound(order.begin(), order.end(), m_resume);
        std::rotate(order.begin(), start, order.end());
    }
    m_resumeSet = false;
    m_resume = ConnectionHandle();
    return order;
}

bool NetThread::Watch(std::vector<Watched>& list, const ConnectionHandle& connection, int fd, short events)
{
    if (fd < 0) return false;
    for (const Watched& w : list)
        if (w.fd == fd) return false;
    if (list.size() >= kMaxSockets) {
        if (!m_resumeSet) {
            m_resume = connection;
            m_resumeSet = true;
        }
        return false;
    }
    list.push_back({ connection, fd, events, 0 });
    return true;
}

int NetThread::Poll(std::vector<Watched>& list, int timeoutMs)
{
    std::vector<pollfd> fds;
    fds.reserve(list.size() + 1);
    for (const Watched& w : list) fds.push_back({ w.fd, w.events, 0 });
    fds.push_back({ m_wakeFd, POLLIN, 0 });
    int n;
    do {
        n = ::poll(fds.data(), fds.size(), timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return n;
    for (std::size_t i = 0; i < list.size(); ++i) list[i].revents = fds[i].revents;
    if (fds.back().revents) {
        std::uint64_t drained = 0;
        (void)!::read(m_wakeFd, &drained, sizeof drained);
        --n;
    }
    return n;
}

ConnectThread::ConnectThread(const NetSettings& settings) : NetThread(settings)
{
    m_scratch.resize(m_settings.connectBufferSize);
}

void ConnectThread::RefreshConnections()
{
    Connections::Set connecting;
    for (const auto& c : ConnectMgr::Instance().GetConnecting()) connecting.insert(c);
    m_set.Assign(connecting);
    Wake();
}

void ConnectThread::RunPass()
{
    const Connections::Set snapshot = m_set.Snapshot();
    if (snapshot.empty()) return;

    std::vector<Watched> watched;
    for (const ConnectionHandle& c : InTurn(snapshot)) {
        if (c->TakeCloseRequest()) c->CloseSocket();
        const int state = c->State();
        if (state == StateClosed) {
            c->CloseSocket();
            ConnectMgr::Instance().OnConnectFailed(c);
        } else if (state == StateConnectRequested) {
            c->Connect();
        } else if (state == StateReady) {
            ConnectMgr::Instance().OnConnected(c);
        } else if (state == StateTcpConnected || IsProxyExchange(state)) {
            // Only -1 means "no socket": descriptor 0 is a valid one here.
            // Writability and errors for a connect in progress; reading too in the proxy exchange.
            if (c->Socket() < 0)
                c->SetState(StateClosed);
            else
                Watch(watched, c, c->Socket(), state == StateTcpConnected ? POLLOUT : (POLLIN | POLLOUT));
        }
    }
    if (watched.empty()) {
        SleepMs(m_settings.connectSelectInterval);
        return;
    }

    if (Poll(watched, 1000) <= 0) {
        SleepMs(m_settings.connectSelectInterval);
        return;
    }

    bool moved = false;
    for (const Watched& w : watched) {
        const ConnectionHandle& c = w.connection;
        const int fd = w.fd;
        const short revents = w.revents;
        if (revents == 0 || c->Socket() != fd) continue;
        const int state = c->State();
        if (state == StateTcpConnected) {
            OnWritableConnecting(c, fd);
            continue;
        }
        if (!IsProxyExchange(state)) continue;
        if (revents & POLLOUT) {
            const IoOutcome out = SendQueued(*c, fd, m_settings.connectGetSize);
            if (out.result == IoResult::Moved) moved = true;
            if (out.result == IoResult::Failed) {
                c->SetSocketError(out.error);
                c->CloseSocket();
                c->SetState(StateClosed);
                continue;
            }
        }
        if (revents & (POLLIN | POLLHUP)) {
            const IoOutcome out = ReceiveInto(*c, fd, m_scratch);
            if (out.result == IoResult::Moved) {
                moved = true;
                c->SetLastRecvTick(GetTickCount());
            } else if (out.result != IoResult::Idle) {
                c->SetSocketError(out.error);
                c->CloseSocket();
                c->SetState(StateClosed);
                continue;
            }
        }
        if ((revents & (POLLERR | POLLNVAL)) && c->Socket() == fd) {
            WriteNetLine(L"fdException: " + std::to_wstring(fd));
            c->CloseSocket();
            c->SetState(StateClosed);
        }
    }
    if (!moved) SleepMs(1);
}

void ConnectThread::OnWritableConnecting(const ConnectionHandle& c, int fd)
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        c->SetSocketError(errno);
        WriteNetLine(L"getsockopt(SO_ERROR): " + std::to_wstring(errno));
        c->CloseSocket();
        c->SetState(StateClosed);
        return;
    }
    // A writable socket with a pending error was refused or reset: it never counts as connected.
    if (error != 0) {
        c->SetSocketError(error);
        WriteNetLine(L"fdException: " + std::to_wstring(fd));
        c->CloseSocket();
        c->SetState(StateClosed);
        return;
    }
    if (!c->HasProxy()) {
        c->SetState(StateReady);
        return;
    }
    c->SetState(StateProxyStart);
    if (c->ProxyHandshake({}) == ProxyMachine::Failed) {
        c->CloseSocket();
        c->SetState(StateClosed);
    }
}

RecvThread::RecvThread(const NetSettings& settings) : NetThread(settings)
{
    m_scratch.resize(m_settings.recvBufferSize);
}

void RecvThread::RefreshConnections()
{
    Connections::Set connected;
    for (const auto& c : ConnectMgr::Instance().GetConnected()) connected.insert(c);
    m_set.Assign(connected);
    Wake();
}

void RecvThread::RunPass()
{
    const Connections::Set snapshot = m_set.Snapshot();
    if (snapshot.empty()) return;
    std::vector<Watched> list;
    for (const ConnectionHandle& c : InTurn(snapshot)) {
        if (c->TakeCloseRequest()) {
            c->CloseSocket();
            c->SetState(StateClosed);
            ConnectMgr::Instance().OnDisconnected(c);
            continue;
        }
        Watch(list, c, c->Socket(), POLLIN);
    }
    if (Poll(list, 1000) <= 0) return;

    bool readable = false;
    for (const Watched& w : list) {
        if (w.revents == 0) continue;
        readable = true;
        const IoOutcome out = ReceiveInto(*w.connection, w.fd, m_scratch);
        if (out.result == IoResult::Idle) continue;
        if (out.result == IoResult::Moved) {
            w.connection->SetLastRecvTick(GetTickCount());
            w.connection->NotifyEvent(EventDataArrived);
            continue;
        }
        w.connection->SetSocketError(out.error);
        w.connection->CloseSocket();
        w.connection->SetState(StateClosed);
        ConnectMgr::Instance().OnDisconnected(w.connection);
    }
    if (!readable) SleepMs(1);
}

SendThread::SendThread(const NetSettings& settings) : NetThread(settings) { }

void SendThread::RefreshConnections()
{
    Connections::Set connected;
    for (const auto& c : ConnectMgr::Instance().GetConnected()) connected.insert(c);
    m_set.Assign(connected);
    Wake();
}

void SendThread::RunPass()
{
    const Connections::Set snapshot = m_set.Snapshot();
    if (snapshot.empty()) return;
    std::vector<Watched> list;
    for (const ConnectionHandle& c : InTurn(snapshot)) Watch(list, c, c->Socket(), POLLOUT);
    if (Poll(list, 1000) <= 0) return;

    bool sent = false;
    for (const Watched& w : list) {
        if (!(w.revents & POLLOUT)) continue;
        const IoOutcome out = SendQueued(*w.connection, w.fd, m_settings.sendGetSize);
        if (out.result == IoResult::Moved) sent = true;
        if (out.result != IoResult::Failed) continue;
        w.connection->SetSocketError(out.error);
        w.connection->CloseSocket();
        w.connection->SetState(StateClosed);
        ConnectMgr::Instance().OnDisconnected(w.connection);
    }
    if (!sent) SleepMs(1);
}

}  // namespace Veko::QuoteCom
