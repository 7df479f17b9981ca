#include "executors/ThreadActionExecutor.h"

#include <utility>

#include "platform/sync.h"

namespace Veko::Account {

namespace {

// Thrown by Exit on the executor's own thread and caught only by run().
struct ActionExitSignal {};

}  // namespace

ThreadActionExecutor::ThreadActionExecutor(Json::Value accountId, Json::Value record)
    : TradeActionExecutor(std::move(accountId), std::move(record))
{
}

ThreadActionExecutor::~ThreadActionExecutor()
{
    // The thread held a reference until run() returned; what is left is its handle.
    std::lock_guard guard(m_controlLock);
    if (m_started) m_control.Detach();
}

void ThreadActionExecutor::Start()
{
    std::lock_guard guard(m_controlLock);
    if (m_started) return;
    m_actionRunning = true;
    try {
        m_control = Utility::Thread::Start();
    } catch (...) {
        m_actionRunning = false;
        throw;
    }
    m_started = true;
}

void ThreadActionExecutor::Cancel(const Json::Value& option)
{
    m_actionRunning = false;
    ::SetEvent(m_wakeUp.GetHandle());
    Utility::ThreadControl control;
    bool join = false;
    {
        std::lock_guard guard(m_controlLock);
        if (m_started && !OnOwnThread()) {
            // Whoever takes the handle joins; a second Cancel finds none.
            control = m_control;
            m_control = Utility::ThreadControl();
            m_started = false;
            join = true;
        }
    }
    if (join) control.Join();
    TradeActionExecutor::Cancel(option);
}

void ThreadActionExecutor::OnAfterExit(const std::wstring&, std::int32_t, const Json::Value&)
{
    if (OnOwnThread()) throw ActionExitSignal {};
    m_actionRunning = false;
    ::SetEvent(m_wakeUp.GetHandle());
}

bool ThreadActionExecutor::Wait(unsigned int milliseconds)
{
    const HANDLE event = m_wakeUp.GetHandle();
    if (!event) return false;
    if (::WaitForSingleObject(event, milliseconds) != WAIT_OBJECT_0) return false;
    ::ResetEvent(event);
    return true;
}

void ThreadActionExecutor::WakeUp() { ::SetEvent(m_wakeUp.GetHandle()); }

bool ThreadActionExecutor::OnOwnThread()
{
    const unsigned int id = m_threadId;
    return id != 0 && id == ::GetCurrentThreadId();
}

void ThreadActionExecutor::run()
{
    m_threadId = ::GetCurrentThreadId();
    try {
        RunAction();
    } catch (const ActionExitSignal&) {
    }
    m_actionRunning = false;
}

}  // namespace Veko::Account
