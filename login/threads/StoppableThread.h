// StoppableThread: the base of the login's threads. Its run flag is set while the thread may
// run on and cleared by its owner to ask a cooperative run operation to stop; the run
// operation tests it between its steps.
//
// Threads: the flag is atomic; Join may be called from any number of threads at once and
// waits for the system thread exactly once (a second join of a thread is never made). A thread
// that ended without being waited for is collected when its last handle goes, so no ended
// system thread outlives its object.
#pragma once

#include <atomic>
#include <mutex>

#include "sdk/core/Thread.h"

namespace Veko::Login {

class StoppableThread : public Utility::Thread {
public:
    ~StoppableThread() override;

    bool ShouldRun() const { return runFlag.load(); }
    void RequestStop() { runFlag.exchange(false); }

    // Waits until the thread has ended; at once for a thread never started or already joined.
    // Called by the thread on itself it only detaches it.
    void Join();

    std::atomic<bool> runFlag { true };

private:
    std::mutex m_joinLock;
    bool m_joined { false };
};

}  // namespace Veko::Login
