#include "executors/ThreadActionExecutor.h"

#include <utility>

#include "executors/ActionThreads.h"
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
    if (const HANDLE event = m_wakeUp.load()) ::CloseHandle(event);
}

HANDLE ThreadActionExecutor::WakeUpEvent()
{
    HANDLE event = m_wakeUp.load(std::memory_order_acquire);
    if (event) return event;
    const HANDLE made = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!made) return nullptr;
    // Two threads may make one at once: the first stored is the executor's.
    if (m_wakeUp.compare_exchange_strong(event, made, std::memory_order_acq_rel)) return made;
    ::CloseHandle(made);
    return event;
}

void ThreadActionExecutor::Start()
{
    std::lock_guard guard(m_controlLock);
    if (m_started) return;
    m_actionRunning = true;
    try {
        ActionThreads::Instance().Run([self = Utility::Handle<ThreadActionExecutor>(this)] { self->run(); });
    } catch (...) {
        m_actionRunning = false;
        throw;
    }
    m_started = true;
}

void ThreadActionExecutor::Cancel(const Json::Value& option)
{
    m_actionRunning = false;
    ::SetEvent(WakeUpEvent());
    {
        std::unique_lock guard(m_controlLock);
        if (m_started && !OnOwnThread()) m_ended.wait(guard, [this] { return m_bodyEnded; });
    }
    TradeActionExecutor::Cancel(option);
}

bool ThreadActionExecutor::IsRunning()
{
    std::lock_guard guard(m_controlLock);
    return m_started && !m_bodyEnded;
}

void ThreadActionExecutor::OnAfterExit(const std::wstring&, std::int32_t, const Json::Value&)
{
    if (OnOwnThread()) throw ActionExitSignal {};
    m_actionRunning = false;
    ::SetEvent(WakeUpEvent());
}

bool ThreadActionExecutor::Wait(unsigned int milliseconds)
{
    const HANDLE event = WakeUpEvent();
    if (!event) return false;
    if (::WaitForSingleObject(event, milliseconds) != WAIT_OBJECT_0) return false;
    ::ResetEvent(event);
    return true;
}

void ThreadActionExecutor::WakeUp() { ::SetEvent(WakeUpEvent()); }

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
    m_threadId = 0;
    {
        std::lock_guard guard(m_controlLock);
        m_bodyEnded = true;
    }
    m_ended.notify_all();
}

}  // namespace Veko::Account
