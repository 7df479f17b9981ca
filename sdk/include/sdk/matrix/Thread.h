// CThread: a worker thread driven by two events, a stop event (stays set) and a wake event
// (cleared by the wait that sees it), and the sink whose Run is the thread's body.
//
// Start, Stop and the event setters may be called from any thread but the worker itself;
// m_lock guards the thread object and the events block. The events block is shared with the
// running thread, so a sink may keep using it until Run returns.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "sdk/core/Shared.h"

namespace Veko::Matrix {

// The thread's two events behind one mutex and condition variable.
class ThreadEvents {
public:
    enum class Fired { Stop, Wake };

    void SetStop();
    void SetWake();
    bool IsStopSet();
    // Waits without limit for either event; the stop event wins when both are set, and a
    // wake that is seen is cleared.
    Fired WaitAny();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stop { false };
    bool m_wake { false };
};

class IThreadSink {
public:
    virtual ~IThreadSink() = default;
    virtual bool Run(ThreadEvents& events, int userValue);
};

class CThread : public virtual Utility::Shared {
public:
    CThread() = default;
    // Stops a running thread.
    ~CThread() override;

    // False when a thread is still running or cannot be created. An exception that leaves
    // the sink's Run counts as a false result.
    bool Start(IThreadSink* sink);
    // Sets the stop event and waits without limit for the thread; false when there was none.
    bool Stop();

    // The stop event alone, for an owner that must do more before it waits.
    void SetStopEvent();
    // Nothing while no thread was started: the request waits for a later wake.
    void SetWakeEvent();
    // Waits up to `ms` for the thread to end; true when it has ended (or none runs).
    bool WaitEnded(unsigned ms);

private:
    struct Run;

    std::mutex m_lock;
    std::thread m_thread;
    std::shared_ptr<Run> m_run;
};

}  // namespace Veko::Matrix
