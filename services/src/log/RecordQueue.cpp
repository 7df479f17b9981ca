#include "log/RecordQueue.h"

#include <utility>

namespace Veko::Log {

bool RecordQueue::Push(LogRecord&& record)
{
    std::unique_lock lock(m_lock);
    if (m_records.size() >= Capacity && !m_closed && !m_stopped) {
        ++m_waitingProducers;
        m_notFull.wait(lock, [this] { return m_records.size() < Capacity || m_closed || m_stopped; });
        --m_waitingProducers;
    }
    if (m_closed || m_stopped) return false;
    m_records.push_back(std::move(record));
    if (m_records.size() == 1) m_notEmpty.notify_one();
    return true;
}

bool RecordQueue::TryPush(LogRecord&& record)
{
    std::lock_guard lock(m_lock);
    if (m_records.size() >= Capacity || m_closed || m_stopped) return false;
    m_records.push_back(std::move(record));
    if (m_records.size() == 1) m_notEmpty.notify_one();
    return true;
}

bool RecordQueue::TakeAll(std::deque<LogRecord>& out)
{
    out.clear();
    std::unique_lock lock(m_lock);
    m_notEmpty.wait(lock, [this] { return !m_records.empty() || m_stopped; });
    if (m_stopped) return false;
    out.swap(m_records);
    // Every waiting producer and a draining Close see the room at once.
    m_notFull.notify_all();
    return true;
}

bool RecordQueue::TakeOne(LogRecord& out)
{
    std::unique_lock lock(m_lock);
    m_notEmpty.wait(lock, [this] { return !m_records.empty() || m_stopped; });
    if (m_stopped) return false;
    out = std::move(m_records.front());
    m_records.pop_front();
    m_notFull.notify_all();
    return true;
}

void RecordQueue::Close()
{
    std::lock_guard lock(m_lock);
    m_closed = true;
    m_notFull.notify_all();
}

void RecordQueue::WaitEmpty()
{
    std::unique_lock lock(m_lock);
    m_notFull.wait(lock, [this] { return m_records.empty() || m_stopped; });
}

void RecordQueue::Stop()
{
    std::lock_guard lock(m_lock);
    m_stopped = true;
    m_notEmpty.notify_all();
    m_notFull.notify_all();
    m_stopping.notify_all();
}

void RecordQueue::WaitStopped(std::chrono::milliseconds pause)
{
    std::unique_lock lock(m_lock);
    m_stopping.wait_for(lock, pause, [this] { return m_stopped; });
}

bool RecordQueue::IsClosed() const
{
    std::lock_guard lock(m_lock);
    return m_closed;
}

std::size_t RecordQueue::Count() const
{
    std::lock_guard lock(m_lock);
    return m_records.size();
}

std::size_t RecordQueue::WaitingProducers() const
{
    std::lock_guard lock(m_lock);
    return m_waitingProducers;
}

}  // namespace Veko::Log
