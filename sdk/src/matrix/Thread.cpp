#include "sdk/matrix/Thread.h"

#include <chrono>

namespace Veko::Matrix {

void ThreadEvents::SetStop()
{
    std::lock_guard lock(m_lock);
    m_stop = true;
    m_changed.notify_all();
}

void ThreadEvents::SetWake()
{
    std::lock_guard lock(m_lock);
    m_wake = true;
    m_changed.notify_all();
}

bool ThreadEvents::IsStopSet()
{
    std::lock_guard lock(m_lock);
    return m_stop;
}

ThreadEvents::Fired ThreadEvents::WaitAny()
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_stop || m_wake; });
    if (m_stop) return Fired::Stop;
    m_wake = false;
    return Fired::Wake;
}

bool IThreadSink::Run(ThreadEvents&, int) { return true; }

// What the running thread shares with its owner: the events, and whether it has ended.
struct CThread::Run {
    ThreadEvents events;
    int userValue { 0 };
    std::mutex endLock;
    std::condition_variable endChanged;
    bool ended { false };
    bool result { false };

    void End(bool value)
    {
        std::lock_guard lock(endLock);
        result = value;
        ended = true;
        endChanged.notify_all();
    }
};

CThread::~CThread() { Stop(); }

bool CThread::Start(IThreadSink* sink)
{
    std::lock_guard lock(m_lock);
    if (m_run) {
        std::unique_lock endLock(m_run->endLock);
        if (!m_run->ended) return false;
    }
    if (m_thread.joinable()) m_thread.join();
    auto run = std::make_shared<Run>();
    try {
        m_thread = std::thread([run, sink] {
            bool result = false;
            try {
                result = sink ? sink->Run(run->events, run->userValue) : true;
            } catch (...) {
                result = false;
            }
            run->End(result);
        });
    } catch (const std::system_error&) {
        m_run.reset();
        return false;
    }
    m_run = std::move(run);
    return true;
}

bool CThread::Stop()
{
    std::thread thread;
    {
        std::lock_guard lock(m_lock);
        if (!m_run) return false;
        m_run->events.SetStop();
        thread = std::move(m_thread);
        m_run.reset();
    }
    if (!thread.joinable()) return true;
    // A sink that stops its own thread cannot wait for itself.
    if (thread.get_id() == std::this_thread::get_id()) thread.detach();
    else thread.join();
    return true;
}

void CThread::SetStopEvent()
{
    std::lock_guard lock(m_lock);
    if (m_run) m_run->events.SetStop();
}

void CThread::SetWakeEvent()
{
    std::lock_guard lock(m_lock);
    if (m_run) m_run->events.SetWake();
}

bool CThread::WaitEnded(unsigned ms)
{
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(m_lock);
        run = m_run;
    }
    if (!run) return true;
    std::unique_lock lock(run->endLock);
    return run->endChanged.wait_for(lock, std::chrono::milliseconds(ms), [&] { return run->ended; });
}

}  // namespace Veko::Matrix
