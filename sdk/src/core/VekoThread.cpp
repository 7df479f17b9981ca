#include <sched.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "sdk/core/Exception.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Lock.h"
#include "sdk/core/Thread.h"

#if __has_include(<platform/crt.h>)
#include <platform/crt.h>
#endif

namespace Veko::Utility {

namespace {

// The lines that misuse of threads reports.
constexpr int BadJoinLine = 35;
constexpr int BadDetachLine = 55;
constexpr int StartedLine = 163;
constexpr int NotStartedLine = 211;

// Components' rand/srand resolve to the platform layer's per-thread generator once it is
// there; until then this seeds the C library's.
void SeedThreadRandom(unsigned seed)
{
    std::srand(seed);
}

std::uint32_t ThreadSeed(std::uint32_t threadId)
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    return static_cast<std::uint32_t>(micros) ^ threadId;
}

}  // namespace

void ThreadControl::Join()
{
    if (m_handle == 0) throw BadThreadControlException(VEKO_WFILE, BadJoinLine);
    if (pthread_equal(m_handle, pthread_self())) {
        Detach();
        return;
    }
    if (const int rc = pthread_join(m_handle, nullptr); rc != 0)
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
    m_handle = 0;
}

void ThreadControl::Detach()
{
    if (m_handle == 0) throw BadThreadControlException(VEKO_WFILE, BadDetachLine);
    if (const int rc = pthread_detach(m_handle); rc != 0)
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
    m_handle = 0;
}

ThreadControl Thread::Start()
{
    Handle<Thread> keepDuringStart(this);
    LockT<Mutex> stateLock(m_stateLock);
    if (m_started) throw ThreadStartedException(VEKO_WFILE, StartedLine);

    IncRef();  // owned by the new thread until it has taken its own
    pthread_t handle = 0;
    if (const int rc = pthread_create(&handle, nullptr, &Thread::StartRoutine, this); rc != 0) {
        DecRef();
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
    }

    const sched_param normal {};
    if (const int rc = pthread_setschedparam(handle, SCHED_OTHER, &normal); rc != 0) {
        AbandonStart(handle);
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
    }

    m_handle = handle;
    m_started = true;
    m_running = true;
    // The gate opens before the new thread's id is awaited: the body starts as soon as the new
    // thread is scheduled, not after two more hand-overs to this one. What the body reads of
    // this object is under the state lock, which is held until the id is in.
    std::uint32_t id = 0;
    {
        std::unique_lock<std::mutex> gate(m_gateLock);
        m_gate = Gate::Open;
        m_gateChanged.notify_all();
        m_gateChanged.wait(gate, [this] { return m_newThreadId != 0; });
        id = m_newThreadId;
    }
    m_id = id;
    return ThreadControl(handle, id);
}

// The thread never runs: it is sent away, joined, and the reference it was given dropped.
void Thread::AbandonStart(pthread_t handle)
{
    {
        std::lock_guard<std::mutex> gate(m_gateLock);
        m_gate = Gate::Abandoned;
    }
    m_gateChanged.notify_all();
    pthread_join(handle, nullptr);
    {
        std::lock_guard<std::mutex> gate(m_gateLock);
        m_gate = Gate::Closed;
        m_newThreadId = 0;
    }
    DecRef();
}

ThreadControl Thread::GetThreadControl()
{
    LockT<Mutex> stateLock(m_stateLock);
    if (!m_started) throw ThreadNotStartedException(VEKO_WFILE, NotStartedLine);
    return ThreadControl(m_handle, m_id);
}

bool Thread::IsRunning()
{
    LockT<Mutex> stateLock(m_stateLock);
    return m_running;
}

// noexcept: an exception that leaves run() ends the process through std::terminate.
void* Thread::StartRoutine(void* argument) noexcept
{
    auto* self = static_cast<Thread*>(argument);
    const auto threadId = static_cast<std::uint32_t>(gettid());
    {
        std::unique_lock<std::mutex> gate(self->m_gateLock);
        self->m_newThreadId = threadId;
        self->m_gateChanged.notify_all();
        self->m_gateChanged.wait(gate, [self] { return self->m_gate != Gate::Closed; });
        if (self->m_gate == Gate::Abandoned) return nullptr;
    }

    self->IncRef();
    SeedThreadRandom(ThreadSeed(threadId));
    self->DecRef();  // the reference Start gave this thread

    self->run();

    {
        LockT<Mutex> stateLock(self->m_stateLock);
        self->m_running = false;
    }
    self->DecRef();
    return nullptr;
}

}  // namespace Veko::Utility
