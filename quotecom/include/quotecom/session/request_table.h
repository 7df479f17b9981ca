// RequestTable: the requests one connection has accepted. One request at a time (the window)
// is on the wire, the others wait in a queue; answers are matched by request id, requests
// without an answer fail after 5000 ms, and a synchronous caller waits on the request's event.
//
// Threads: Add on the requesting thread; Complete, Signal and Remove on the connection's
// decoding thread; CheckTimeouts on a worker of the normal message centre; Clear on the
// thread that saw the drop. The table lock guards the maps and the queue; the send lock is
// taken inside it for the hand-over to the connection, never the other way round. The
// connection pointer is guarded by the table lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

class VekoConnect;
struct FileDownloadTask;

// A manual-reset event shared by the waiter and the table, so neither frees it under the other.
class RequestEvent {
public:
    enum class WaitResult { Signalled, TimedOut, Abandoned };

    void Set();
    void Reset();
    bool IsSet();
    // Abandon wakes every waiter without the event being set (its owner went away).
    void Abandon();
    WaitResult Wait(std::uint32_t ms);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_set { false };
    bool m_abandoned { false };
};

// The caller's answer object: what the answer dispatcher fills for a request.
struct AnswerHolder {
    Json::Value answer;
    FileDownloadTask* downloadTask { nullptr };
};

class RequestTable {
public:
    using TickClock = std::function<std::uint32_t()>;
    static constexpr std::uint32_t kAnswerTimeoutMs = 5000;
    static constexpr int kTimeoutError = 10060;

    RequestTable();

    // Set by the connection; null clears it (the connection is closing).
    void SetConnection(VekoConnect* connection);
    VekoConnect* GetConnection();

    bool Add(std::int32_t requestId, std::uint8_t packetType, std::int32_t templateId, std::vector<std::uint8_t> body,
             bool sync, std::shared_ptr<RequestEvent> event, AnswerHolder* holder);
    void Complete(std::int32_t requestId, bool ok, int error);
    void Remove(std::int32_t requestId);
    void Signal(std::int32_t requestId);
    // An answer that leaves the request open (more follow): its time-out counts again from now
    // and its waiter wakes, so a long answer series is not cut off by its first answer's clock.
    void Progress(std::int32_t requestId);
    // Sets every wait event, then forgets every request.
    void Clear();
    void CheckTimeouts();
    // A waiter that gave up: the record keeps neither its event nor its answer holder, so a
    // late answer cannot reach what the waiter has freed. The record stays for the window.
    void Detach(std::int32_t requestId);

    int GetPacketType(std::int32_t requestId);
    AnswerHolder* GetAnswerHolder(std::int32_t requestId);
    bool IsDone(std::int32_t requestId);
    bool IsOk(std::int32_t requestId);
    bool IsSync(std::int32_t requestId);
    int GetError(std::int32_t requestId);

    // The limits SetHighSpeedMode switches.
    void SetLimits(int windowSize, int queueLimit, bool unlimited);
    // The tick clock of registrations and time-outs; GetTickCount unless a test sets one.
    void SetClock(TickClock clock);

    std::size_t WindowSize();
    std::size_t QueueSize();

private:
    struct Record {
        std::int32_t requestId { 0 };
        std::uint8_t packetType { 0 };
        std::int32_t templateId { 0 };
        bool sync { false };
        std::shared_ptr<RequestEvent> event;
        std::uint32_t registered { 0 };
        std::vector<std::uint8_t> body;
        AnswerHolder* holder { nullptr };
        bool done { false };
        bool ok { false };
        int error { 0 };
    };

    bool SendNow(const Record& record);
    std::uint32_t Now();
    const Record* Find(std::int32_t requestId) const;

    std::map<std::int32_t, Record> m_requests;
    std::map<std::int32_t, std::uint32_t> m_window;  // id -> registration time
    std::deque<std::int32_t> m_queue;
    Veko::Utility::RecMutex m_sendLock;
    Veko::Utility::RecMutex m_tableLock;
    VekoConnect* m_connection { nullptr };
    std::atomic<int> m_windowSize { 1 };
    std::atomic<int> m_queueLimit { 10 };
    std::atomic<bool> m_unlimited { false };
    TickClock m_clock;
};

}  // namespace Veko::QuoteCom
