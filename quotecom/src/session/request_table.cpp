#include "quotecom/session/request_table.h"

#include <chrono>

#include "platform/clock.h"
#include "quotecom/net/veko_connect.h"
#include "sdk/core/Lock.h"

namespace Veko::QuoteCom {

using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

void RequestEvent::Set()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_set = true;
    m_changed.notify_all();
}

void RequestEvent::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_set = false;
}

bool RequestEvent::IsSet()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_set;
}

void RequestEvent::Abandon()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_abandoned = true;
    m_changed.notify_all();
}

RequestEvent::WaitResult RequestEvent::Wait(std::uint32_t ms)
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_set || m_abandoned; });
    if (m_set) return WaitResult::Signalled;
    return m_abandoned ? WaitResult::Abandoned : WaitResult::TimedOut;
}

RequestTable::RequestTable() = default;

void RequestTable::SetConnection(VekoConnect* connection)
{
    LockT<RecMutex> guard(m_tableLock);
    m_connection = connection;
}

VekoConnect* RequestTable::GetConnection()
{
    LockT<RecMutex> guard(m_tableLock);
    return m_connection;
}

void RequestTable::SetClock(TickClock clock)
{
    LockT<RecMutex> guard(m_tableLock);
    m_clock = std::move(clock);
}

std::uint32_t RequestTable::Now()
{
    return m_clock ? m_clock() : GetTickCount();
}

void RequestTable::SetLimits(int windowSize, int queueLimit, bool unlimited)
{
    m_windowSize = windowSize;
    m_queueLimit = queueLimit;
    m_unlimited = unlimited;
}

bool RequestTable::Add(std::int32_t requestId, std::uint8_t packetType, std::int32_t templateId,
                       std::vector<std::uint8_t> body, bool sync, std::shared_ptr<RequestEvent> event, AnswerHolder* holder)
{
    LockT<RecMutex> guard(m_tableLock);
    if (!m_unlimited && static_cast<int>(m_queue.size()) >= m_queueLimit) return false;
    Record record;
    record.requestId = requestId;
    record.packetType = packetType;
    record.templateId = templateId;
    record.sync = sync;
    record.event = std::move(event);
    record.registered = Now();
    record.body = std::move(body);
    record.holder = holder;
    const Record& stored = m_requests[requestId] = std::move(record);
    if (static_cast<int>(m_window.size()) < m_windowSize) {
        m_window[requestId] = stored.registered;
        return SendNow(stored);
    }
    m_queue.push_back(requestId);
    return true;
}

bool RequestTable::SendNow(const Record& record)
{
    LockT<RecMutex> guard(m_sendLock);
    if (!m_connection) return false;
    return m_connection->SendPacket(static_cast<std::uint16_t>(record.requestId), record.packetType, record.body);
}

void RequestTable::Complete(std::int32_t requestId, bool ok, int error)
{
    LockT<RecMutex> guard(m_tableLock);
    const auto found = m_requests.find(requestId);
    if (found != m_requests.end()) {
        found->second.done = true;
        found->second.ok = ok;
        if (!ok) found->second.error = error;
    }
    m_window.erase(requestId);
    if (m_queue.empty()) return;
    const std::int32_t next = m_queue.front();
    m_queue.pop_front();
    const auto record = m_requests.find(next);
    // A request that could not be handed over stays in the map, outside window and queue.
    if (record != m_requests.end() && SendNow(record->second)) m_window[next] = record->second.registered;
}

void RequestTable::Remove(std::int32_t requestId)
{
    LockT<RecMutex> guard(m_tableLock);
    m_requests.erase(requestId);
    m_window.erase(requestId);
    for (auto it = m_queue.begin(); it != m_queue.end();) it = *it == requestId ? m_queue.erase(it) : it + 1;
}

void RequestTable::Signal(std::int32_t requestId)
{
    LockT<RecMutex> guard(m_tableLock);
    const auto found = m_requests.find(requestId);
    if (found != m_requests.end() && found->second.event) found->second.event->Set();
}

void RequestTable::Progress(std::int32_t requestId)
{
    LockT<RecMutex> guard(m_tableLock);
    const auto inWindow = m_window.find(requestId);
    if (inWindow != m_window.end()) inWindow->second = Now();
    Signal(requestId);
}

void RequestTable::Clear()
{
    LockT<RecMutex> guard(m_tableLock);
    for (auto& [id, record] : m_requests)
        if (record.event) record.event->Set();
    m_requests.clear();
    m_window.clear();
    m_queue.clear();
}

void RequestTable::CheckTimeouts()
{
    LockT<RecMutex> guard(m_tableLock);
    const std::map<std::int32_t, std::uint32_t> window = m_window;
    const std::uint32_t now = Now();
    for (const auto& [id, registered] : window)
        if (static_cast<std::uint32_t>(now - registered) > kAnswerTimeoutMs) Complete(id, false, kTimeoutError);
}

void RequestTable::Detach(std::int32_t requestId)
{
    LockT<RecMutex> guard(m_tableLock);
    const auto found = m_requests.find(requestId);
    if (found == m_requests.end()) return;
    found->second.event.reset();
    found->second.holder = nullptr;
}

const RequestTable::Record* RequestTable::Find(std::int32_t requestId) const
{
    const auto found = m_requests.find(requestId);
    return found == m_requests.end() ? nullptr : &found->second;
}

int RequestTable::GetPacketType(std::int32_t requestId)
{
    LockT<RecMutex> guard(m_tableLock);
    const Record* r = Find(requestId);
    return r ? r->packetType : -1;
}

AnswerHolder* RequestTable::GetAnswerHolder(std::int32_t requestId)
{
    LockT<RecMutex> guard(m_tableLock);
    const Record* r = Find(requestId);
    return r ? r->holder : nullptr;
}

bool RequestTable::IsDone(std::int32_t requestId)
{
    LockT<RecMutex> guard(m_tableLock);
    const Record* r = Find(requestId);
    return r ? r->done : true;
}

bool RequestTable::IsOk(std::int32_t requestId)
{
    LockT<RecMutex> guard(m_tableLock);
    const Record* r = Find(requestId);
    return r ? r->ok : false;
}

bool RequestTable::IsSync(std::int32_t requestId)
{
    LockT<RecMutex> guard(m_tableLock);
    const Record* r = Find(requestId);
    return r ? r->sync : false;
}

int RequestTable::GetError(std::int32_t requestId)
{
    LockT<RecMutex> guard(m_tableLock);
    const Record* r = Find(requestId);
    return r ? r->error : -1;
}

std::size_t RequestTable::WindowSize()
{
    LockT<RecMutex> guard(m_tableLock);
    return m_window.size();
}

std::size_t RequestTable::QueueSize()
{
    LockT<RecMutex> guard(m_tableLock);
    return m_queue.size();
}

}  // namespace Veko::QuoteCom
