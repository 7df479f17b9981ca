// An auto-reset event: Set wakes one waiter, or the next one to wait, and the event resets as
// that waiter returns.
#pragma once

#include <condition_variable>
#include <mutex>

namespace Veko::TraderApi {

class TaskEvent {
public:
    void Set()
    {
        {
            std::lock_guard guard(m_lock);
            m_signalled = true;
        }
        m_changed.notify_one();
    }

    void Wait()
    {
        std::unique_lock guard(m_lock);
        m_changed.wait(guard, [this] { return m_signalled; });
        m_signalled = false;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_signalled { false };
};

}  // namespace Veko::TraderApi
