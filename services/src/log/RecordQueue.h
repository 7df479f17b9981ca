// The bounded queue between a logger's writers and its writer thread.
//
// Producers (any thread) wait while Capacity records are queued; the writer takes everything at
// once. Close refuses new records but lets the writer take what is queued, so a logger can be
// drained before Stop ends every wait. All fields are guarded by m_lock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "log/LogRecord.h"

namespace Veko::Log {

class RecordQueue {
public:
    static constexpr std::size_t Capacity = 40960;

    // Waits for room; false (the record dropped) once the queue is closed or stopped.
    bool Push(LogRecord&& record);
    // Without waiting: false (the record dropped) when the queue is full, closed or stopped.
    bool TryPush(LogRecord&& record);
    // Waits for records and moves them all into `out`; false with nothing once stopped.
    bool TakeAll(std::deque<LogRecord>& out);
    // The oldest record only.
    bool TakeOne(LogRecord& out);

    // No more records come in; producers that wait for room give up.
    void Close();
    // Waits until the writer has taken every queued record, or the queue is stopped.
    void WaitEmpty();
    // Ends every wait; queued records stay unwritten.
    void Stop();
    // Waits at most `pause` for Stop; records coming in meanwhile do not end the wait.
    void WaitStopped(std::chrono::milliseconds pause);

    bool IsClosed() const;
    std::size_t Count() const;
    // Producers waiting for room now.
    std::size_t WaitingProducers() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_notEmpty;
    std::condition_variable m_notFull;
    // The writer's pause between batches: a producer's wake for records must not end it.
    std::condition_variable m_stopping;
    std::deque<LogRecord> m_records;
    std::size_t m_waitingProducers { 0 };
    bool m_closed { false };
    bool m_stopped { false };
};

}  // namespace Veko::Log
