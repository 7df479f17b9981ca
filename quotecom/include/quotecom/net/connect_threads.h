// The three threads that do all socket work of the quote component: ConnectThread drives
// connections that are not yet established (TCP connect and proxy exchange), RecvThread reads
// from established connections and SendThread writes to them. Each serves the connections in
// its ConnectionSet, which the connection manager refills when a connection changes sides.
//
// Threads: each thread's loop runs `RunPass` on its own thread; `RefreshConnections` and
// `Stop` may be called from any thread. One pass waits on at most 64 sockets; when more are
// waiting, the next pass starts with the first one left out, so every socket gets its turn.
// The running flag and the wake descriptor are the only state shared with other threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "quotecom/net/byte_buffers.h"
#include "quotecom/net/veko_connect.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Thread.h"

namespace Veko::QuoteCom {

using ConnectionHandle = Veko::Utility::Handle<VekoConnect>;
using Connections = ConnectionSet<ConnectionHandle>;

class NetThread : public Veko::Utility::Thread {
public:
    static constexpr std::size_t kMaxSockets = 64;

    explicit NetThread(const NetSettings& settings);
    ~NetThread() override;

    void run() override;
    // One pass of the loop; tests call it directly.
    virtual void RunPass() = 0;
    virtual void RefreshConnections() = 0;

    // Clears the running flag, closes the set and wakes a waiting pass; then joins.
    void Stop();
    // Ends a pass that waits on sockets, so a new set is served at once.
    void Wake();
    void Join();
    void Launch();
    Connections& Set() { return m_set; }

protected:
    struct Watched {
        ConnectionHandle connection;
        int fd { -1 };
        short events { 0 };
        short revents { 0 };
    };

    // The snapshot in serving order: from the first connection left out last pass.
    std::vector<ConnectionHandle> InTurn(const Connections::Set& snapshot);
    // Adds the connection's socket unless it is none, already watched or the list is full
    // (then the connection starts the next pass).
    bool Watch(std::vector<Watched>& list, const ConnectionHandle& connection, int fd, short events);
    // Polls the list and the wake descriptor; the poll result without the wake.
    int Poll(std::vector<Watched>& list, int timeoutMs);
    void SleepMs(unsigned ms);

    NetSettings m_settings;
    Connections m_set;
    Bytes m_scratch;
    std::atomic<bool> m_running { true };

private:
    ConnectionHandle m_resume;
    bool m_resumeSet { false };
    int m_wakeFd { -1 };
    Veko::Utility::ThreadControl m_control;
};

class ConnectThread : public NetThread {
public:
    explicit ConnectThread(const NetSettings& settings = NetSettings::Load());
    void RunPass() override;
    void RefreshConnections() override;

private:
    void OnWritableConnecting(const ConnectionHandle& connection, int fd);
};

class RecvThread : public NetThread {
public:
    explicit RecvThread(const NetSettings& settings = NetSettings::Load());
    void RunPass() override;
    void RefreshConnections() override;
};

class SendThread : public NetThread {
public:
    explicit SendThread(const NetSettings& settings = NetSettings::Load());
    void RunPass() override;
    void RefreshConnections() override;
};

}  // namespace Veko::QuoteCom
