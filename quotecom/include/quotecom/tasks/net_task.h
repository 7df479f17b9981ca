// Request tasks: a request that takes more than one exchange with the quote server. A task
// keeps its pending bodies, sends one at a time through the connection's request table, and
// on each answer to the body in flight sends the next one or ends.
//
// Threads: tasks are created and started on the requesting threads; answers come on the
// connection's worker. The queue lock serialises answer handling with SendNext; the table
// lock is never held while a task's queue lock is taken, except by IsRequestPending, which
// reads each request under its own lock. The table hands out shared handles, so a task found
// by request id outlives a purge that runs during its answer.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "quotecom/net/veko_connect.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/quote/VirDate.h"

namespace Veko::QuoteCom {

class NetTask {
public:
    using Body = std::vector<std::uint8_t>;
    using ConnectionHandle = Veko::Utility::Handle<VekoConnect>;

    NetTask();
    NetTask(const NetTask&) = delete;
    NetTask& operator=(const NetTask&) = delete;
    virtual ~NetTask() = default;

    // Prepares the task's bodies before the first is sent; a task that finds nothing to ask
    // for may finish here.
    virtual void Run(bool go) { (void)go; }
    virtual void OnFinish() { }
    virtual void OnCancel() { }
    virtual void OnAnswer(std::uint16_t requestId, bool accepted) { (void)requestId, (void)accepted; }
    virtual std::uint8_t GetPacketType() const = 0;
    virtual std::int32_t GetTemplateId() const = 0;
    // A task that asks for more from its answers (OnAnswer adds bodies) stays busy until then.
    virtual bool PagesFromAnswers() const { return false; }

    const std::wstring& GetId() const { return m_id; }
    Json::Value GetRequest();
    void SetRequest(const Json::Value& request);
    void AddBody(Body body);
    void AddBodies(std::vector<Body> bodies);

    bool IsActive() const { return m_active.load(); }
    void SetActive(bool active) { m_active.store(active); }
    bool IsFinished() const { return m_finished.load(); }
    // Called before the answer to `requestId` is decoded: when it is the task's last, the task
    // no longer holds its request, so that whoever the decoded data moves to ask for more (on
    // another thread, before the task finishes) is not refused as a repeat.
    void NoteAnswerArriving(std::uint16_t requestId);
    bool LastAnswerArrived() const { return m_lastAnswerArrived.load(); }
    std::uint16_t GetInFlightId();
    std::size_t PendingCount();

    bool SendNext(const ConnectionHandle& connection);
    void HandleAnswer(std::uint16_t requestId, bool accepted, const ConnectionHandle& connection);

protected:
    void Finish();

private:
    const std::wstring m_id;
    std::atomic<bool> m_active { false };
    std::atomic<bool> m_finished { false };
    std::atomic<bool> m_lastAnswerArrived { false };
    std::mutex m_requestLock;
    Json::Value m_request;
    Veko::Utility::RecMutex m_queueLock;
    std::deque<Body> m_pending;
    std::uint16_t m_inFlight { 0 };
};

// Real-time quotes for many stocks, split into several bodies; a finished task tells the
// subscribers its id.
class DynDataReqTask : public NetTask {
public:
    void OnFinish() override;
    std::uint8_t GetPacketType() const override { return 183; }
    std::int32_t GetTemplateId() const override { return 10; }
};

// History ticks. Run asks only for the ticks the cache lacks: "StartPos" moves past the
// cached run, and when the cache already holds what the server has, nothing is queued and
// the task finishes.
class TickDataReqTask : public NetTask {
public:
    void Run(bool go) override;
    std::uint8_t GetPacketType() const override { return 183; }
    std::int32_t GetTemplateId() const override { return 12; }
};

// History K-lines, page by page until the server has nothing more.
class KLineDataReqTask : public NetTask {
public:
    void OnAnswer(std::uint16_t requestId, bool accepted) override;
    bool PagesFromAnswers() const override { return true; }
    std::uint8_t GetPacketType() const override { return 183; }
    std::int32_t GetTemplateId() const override { return 13; }

private:
    std::int32_t m_cachedCount { 0 };
};

// The request option of the next K-line page, given the period and the time stamps of the
// first and last cached records; none when the task has all it asked for.
std::optional<Json::Value> NextKLinePage(const std::wstring& period, const Json::Value& option,
                                         const Veko::Utility::VirDate& first, const Veko::Utility::VirDate& last);

class NetTaskTable {
public:
    using TaskHandle = std::shared_ptr<NetTask>;

    // "DynDataRequest", "KLineDataRequest" or "TickDataRequest"; other kinds give an empty id.
    std::wstring CreateTask(const std::wstring& kind);
    TaskHandle FindTask(const std::wstring& taskId);
    TaskHandle FindTaskByRequestId(std::uint16_t requestId);
    void StopTask(const std::wstring& taskId);
    // An active, unfinished task whose request holds every member of `request` with an equal value.
    bool IsRequestPending(const Json::Value& request);
    void PurgeFinished();
    void DeleteAll();
    std::size_t Size();

private:
    std::mutex m_lock;
    std::map<std::wstring, TaskHandle> m_tasks;
};

}  // namespace Veko::QuoteCom
