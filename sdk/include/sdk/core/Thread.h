// Thread: the base of background threads, and ThreadControl, the value that joins or detaches one.
//
// A Thread is a shared object that stays alive until its run() has returned, even when no
// handle to it is left: the thread holds a reference of its own. Start and GetThreadControl
// may be called from any thread; the state lock guards the flags, the handle and the id.
// An exception that leaves run() ends the process (std::terminate); nothing swallows it.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "sdk/core/Mutex.h"
#include "sdk/core/Shared.h"

namespace Veko::Utility {

class ThreadControl {
public:
    ThreadControl() noexcept = default;
    ThreadControl(pthread_t handle, std::uint32_t id) noexcept : m_handle(handle), m_id(id) {}

    // Waits for the thread to end; called by the thread on itself it only detaches.
    // Either way this control is empty afterwards.
    void Join();
    void Detach();

    std::uint32_t id() const noexcept { return m_id; }

private:
    pthread_t m_handle { 0 };
    std::uint32_t m_id { 0 };
};

class Thread : public virtual Shared {
public:
    Thread() = default;
    ~Thread() override = default;

    ThreadControl Start();
    ThreadControl GetThreadControl();
    // True from Start until run() has returned, read under the state lock.
    bool IsRunning();

    virtual void run() = 0;

protected:
    std::wstring m_name;

private:
    // The new thread waits at this gate until Start has set its state, as a thread created
    // suspended waits to be resumed; a failed Start sends it away without running.
    enum class Gate { Closed, Open, Abandoned };

    static void* StartRoutine(void* self) noexcept;
    void AbandonStart(pthread_t handle);

    Mutex m_stateLock;
    bool m_started { false };
    bool m_running { false };
    pthread_t m_handle { 0 };
    std::uint32_t m_id { 0 };

    std::mutex m_gateLock;
    std::condition_variable m_gateChanged;
    Gate m_gate { Gate::Closed };
    std::uint32_t m_newThreadId { 0 };
};

}  // namespace Veko::Utility
