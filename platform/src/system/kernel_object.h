// The process's table of kernel-object handles (events, semaphores, mutexes, processes,
// file mappings, timer queues and timers) and the one lock every wait runs under.
//
// All waitable state is guarded by WaitState::lock, so that WaitForMultipleObjects can look
// at several objects at once. A change wakes only the waits on the object changed: one wake
// for all, as before, had every waiting thread of the process run at every event. The
// virtual clock wakes every wait (their time-outs run on it) and Sleep on that clock.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform::detail {

enum class ObjectKind { Event, Semaphore, Mutex, Process, FileMapping, TimerQueue, Timer };

struct KernelObject {
    virtual ~KernelObject() = default;
    virtual ObjectKind Kind() const = 0;
};

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);

// One waiting call, woken through its own condition variable.
struct Waiter {
    std::condition_variable woken;
};

// An object a wait can be satisfied by. Its calls and `waiters` run under WaitState::lock.
struct Waitable : KernelObject {
    virtual bool IsSignaled() = 0;
    // Called once a wait is satisfied by this object (auto-reset, count, ownership).
    virtual void Acquire() {}
    // True when the state changes without a notification (a child process ending).
    virtual bool NeedsPolling() const { return false; }
    // The state may have become signalled: every wait on this object looks again.
    void NotifyWaiters()
    {
        for (Waiter* waiter : waiters) waiter->woken.notify_one();
    }

    std::vector<Waiter*> waiters;  // the waits on this object now
};

template <class T>
std::shared_ptr<T> FindHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

// Process-local names of events, semaphores, mutexes and file mappings share one namespace,
// as on Windows. A name lives while any handle to its object is open.
// `make` runs only when the name is free, under the table's lock; a null result adds nothing.
std::shared_ptr<KernelObject> FindNamedObject(const std::wstring& name);
std::shared_ptr<KernelObject> FindOrAddNamedObject(const std::wstring& name,
                                                   const std::function<std::shared_ptr<KernelObject>()>& make,
                                                   bool& existed);

struct WaitState {
    std::mutex lock;
    std::condition_variable changed;  // Sleep on the virtual clock
    std::vector<Waiter*> waiters;     // every wait now, for the virtual clock's moves
};
WaitState& GetWaitState();

}  // namespace platform::detail
