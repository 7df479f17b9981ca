// ThreadActionExecutor: an executor that runs its action on one thread of its own. RunAction is
// the body; it reads IsActionRunning to learn that it is to stop and sleeps in Wait, which the
// wake-up event (manual reset, a platform event, so time-outs follow the layer's clock) ends early.
// The thread is one of the kept threads (ActionThreads), the body's alone until it returns.
//
// Exit called on the executor's own thread does not return: OnAfterExit throws a private signal
// that run() catches at its top, so the body unwinds (locks and destructors included) and the
// thread ends. Exit from another thread clears the run flag and wakes the body instead. So the
// body calls Exit only where an exception may pass: not inside noexcept code, and holding the
// executor lock only through a scoped guard.
//
// Threads: Start and Cancel on the caller's thread, RunAction on the executor's. The run flag is
// atomic; m_controlLock guards m_started and m_bodyEnded, and Cancel waits on m_ended under it.
// A running body keeps its executor alive (its job holds a reference).
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "executors/TradeActionExecutor.h"
#include "sdk/core/Thread.h"
#include "platform/sync.h"

namespace Veko::Account {

class ThreadActionExecutor : public virtual TradeActionExecutor, public virtual Utility::Thread {
public:
    ThreadActionExecutor(Json::Value accountId, Json::Value record);
    ~ThreadActionExecutor() override;

    // Sets the run flag and hands the body to a thread; a thread that cannot be made raises the
    // thread class's system-call exception and leaves the flag cleared. A second Start does nothing.
    void Start() override;
    // Clears the run flag, wakes the body and waits for it to end (not on the executor's own
    // thread), then posts the cancel-done message.
    void Cancel(const Json::Value& option) override;
    // From Start until the body has returned.
    bool IsRunning();
    void OnAfterExit(const std::wstring& status, std::int32_t exitCode, const Json::Value& option) override;

    // Waits on the wake-up event for at most `milliseconds` (INFINITE: without limit); true, and
    // the event reset, when it was set.
    bool Wait(unsigned int milliseconds);
    bool IsActionRunning() const { return m_actionRunning; }
    // Whether the calling thread is the executor's own.
    bool OnOwnThread();

protected:
    virtual void RunAction() = 0;
    // Sets the wake-up event: the body's current or next Wait ends at once.
    void WakeUp();

private:
    void run() final;
    // The wake-up event, made by whoever first sets it or waits on it (null if it cannot be
    // made): an executor is made on the order's road, and its body waits only after its order
    // has gone.
    HANDLE WakeUpEvent();

    std::atomic<HANDLE> m_wakeUp { nullptr };
    std::atomic<bool> m_actionRunning { false };
    std::mutex m_controlLock;
    std::condition_variable m_ended;
    bool m_started { false };
    bool m_bodyEnded { false };
    // The thread running the body, 0 outside it: a kept thread runs other bodies later.
    std::atomic<unsigned int> m_threadId { 0 };
};

}  // namespace Veko::Account
