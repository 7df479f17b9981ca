#include "quotecom/net/connect_mgr.h"

#include <atomic>
#include <mutex>

#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/core/Lock.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Utility::Handle;
using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

int HeartbeatInterval()
{
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"Server.ini");
    return static_cast<int>(GetPrivateProfileIntW(L"Option", L"QuoteHeartbeatInterval", 15000, file.c_str()));
}

}  // namespace

namespace {

std::mutex g_instanceLock;
std::atomic<ConnectMgr*> g_instance { nullptr };

}  // namespace

ConnectMgr& ConnectMgr::Instance()
{
    // Never destroyed at exit: the socket threads may still report while the process ends.
    if (ConnectMgr* instance = g_instance.load(std::memory_order_acquire)) return *instance;
    std::lock_guard<std::mutex> guard(g_instanceLock);
    if (!g_instance.load()) g_instance.store(new ConnectMgr, std::memory_order_release);
    return *g_instance.load();
}

void ConnectMgr::DestroyInstance()
{
    ConnectMgr* instance = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_instanceLock);
        instance = g_instance.exchange(nullptr);
    }
    if (!instance) return;
    // Its threads are joined before it goes, so none reports into a deleted object.
    instance->Stop();
    delete instance;
}

bool ConnectMgr::Start()
{
    const NetSettings settings = NetSettings::Load();
    Handle<ConnectThread> connectThread(new ConnectThread(settings));
    Handle<RecvThread> recvThread(new RecvThread(settings));
    Handle<SendThread> sendThread(new SendThread(settings));
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        m_connectThread = connectThread;
        m_recvThread = recvThread;
        m_sendThread = sendThread;
    }
    connectThread->Launch();
    recvThread->Launch();
    sendThread->Launch();

    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    if (!time) return true;
    const int interval = HeartbeatInterval();
    Json::Value options(Json::objectValue);
    options[L"DueTime"] = interval;
    options[L"Period"] = interval;
    const Json::Value id = time->CreateTimer(options);
    {
        std::lock_guard<std::mutex> guard(m_timerLock);
        m_timerId = id;
    }
    time->StartTimer(id);
    return true;
}

void ConnectMgr::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_timerLock);
        if (!m_timerId.isNull()) {
            const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
            if (time) {
                time->StopTimer(m_timerId);
                time->DeleteTimer(m_timerId);
            }
            m_timerId = Json::Value();
        }
    }
    ConnectionList connecting;
    ConnectionList connected;
    {
        LockT<RecMutex> guard(m_connectingLock);
        for (const ConnectionHandle& c : m_connecting) c->ExitImmediately();
        connecting.swap(m_connecting);
    }
    {
        LockT<RecMutex> guard(m_connectedLock);
        connected.swap(m_connected);
    }

    Handle<ConnectThread> connectThread;
    Handle<RecvThread> recvThread;
    Handle<SendThread> sendThread;
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        connectThread = std::exchange(m_connectThread, {});
        recvThread = std::exchange(m_recvThread, {});
        sendThread = std::exchange(m_sendThread, {});
    }
    // All three are told first, so their last passes end together rather than one by one.
    if (connectThread) connectThread->Stop();
    if (recvThread) recvThread->Stop();
    if (sendThread) sendThread->Stop();
    if (connectThread) connectThread->Join();
    if (recvThread) recvThread->Join();
    if (sendThread) sendThread->Join();
}

void ConnectMgr::AddConnect(const ConnectionHandle& connection)
{
    if (!connection) return;
    {
        LockT<RecMutex> guard(m_connectingLock);
        m_connecting.insert(connection);
    }
    RefreshConnecting();
}

void ConnectMgr::RemoveConnect(const ConnectionHandle& connection)
{
    {
        LockT<RecMutex> guard(m_connectingLock);
        m_connecting.erase(connection);
    }
    {
        LockT<RecMutex> guard(m_connectedLock);
        m_connected.erase(connection);
    }
    RefreshConnecting();
    RefreshConnected();
}

ConnectMgr::ConnectionList ConnectMgr::GetConnecting()
{
    LockT<RecMutex> guard(m_connectingLock);
    return m_connecting;
}

ConnectMgr::ConnectionList ConnectMgr::GetConnected()
{
    LockT<RecMutex> guard(m_connectedLock);
    return m_connected;
}

void ConnectMgr::OnConnected(const ConnectionHandle& connection)
{
    bool moved = false;
    {
        LockT<RecMutex> connectingGuard(m_connectingLock);
        LockT<RecMutex> connectedGuard(m_connectedLock);
        if (m_connecting.count(connection)) {
            m_connected.insert(connection);
            m_connecting.erase(connection);
            moved = true;
        }
    }
    if (!moved) return;
    // A fresh connection has heard nothing yet; its silence is counted from now.
    connection->SetLastRecvTick(Now());
    RefreshConnecting();
    RefreshConnected();
    connection->NotifyEvent(EventConnected);
}

void ConnectMgr::OnConnectFailed(const ConnectionHandle& connection)
{
    bool erased = false;
    {
        LockT<RecMutex> guard(m_connectingLock);
        erased = m_connecting.erase(connection) > 0;
    }
    if (!erased) return;
    RefreshConnecting();
    connection->NotifyEvent(EventConnectFailed);
}

void ConnectMgr::OnDisconnected(const ConnectionHandle& connection)
{
    bool erased = false;
    {
        LockT<RecMutex> guard(m_connectedLock);
        erased = m_connected.erase(connection) > 0;
    }
    if (!erased) return;
    RefreshConnected();
    connection->NotifyEvent(EventDisconnected);
}

void ConnectMgr::OnHeartbeatTimer(const Json::Value& timerId)
{
    {
        std::lock_guard<std::mutex> guard(m_timerLock);
        // Other components' timers arrive through the same message; a null id matches nothing.
        if (m_timerId.isNull() || !(timerId == m_timerId)) return;
    }
    LockT<RecMutex> guard(m_connectedLock);
    for (const ConnectionHandle& c : m_connected) {
        const std::uint32_t now = Now();
        if (static_cast<std::uint32_t>(now - c->LastSendTick()) > kHeartbeatIdleMs) c->SendHeartbeat();
        if (static_cast<std::uint32_t>(now - c->LastRecvTick()) > kSilenceLimitMs) {
            c->SetRequestId(0);
            // This is not the socket's serving thread: it only shuts down or asks for the close.
            if (c->State() == StateReady)
                c->ShutdownSocket();
            else
                c->RequestClose();
        }
    }
}

void ConnectMgr::SetClock(TickClock clock)
{
    std::lock_guard<std::mutex> guard(m_threadLock);
    m_clock = std::move(clock);
}

std::uint32_t ConnectMgr::Now()
{
    TickClock clock;
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        clock = m_clock;
    }
    return clock ? clock() : GetTickCount();
}

void ConnectMgr::RefreshConnecting()
{
    Handle<ConnectThread> thread;
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        thread = m_connectThread;
    }
    if (thread) thread->RefreshConnections();
}

void ConnectMgr::RefreshConnected()
{
    Handle<RecvThread> recvThread;
    Handle<SendThread> sendThread;
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        recvThread = m_recvThread;
        sendThread = m_sendThread;
    }
    if (recvThread) recvThread->RefreshConnections();
    if (sendThread) sendThread->RefreshConnections();
}

}  // namespace Veko::QuoteCom
