// The re-initialisation task manager as the test instructions reach it: a pending set of
// markets and a run-at-once request. RecordingReinitTasks keeps what reaches it and stands in
// for the task manager of the data service until that is wired.
#pragma once

#include <mutex>
#include <vector>

namespace Veko {

class ReinitTaskSink {
public:
    virtual ~ReinitTaskSink() = default;
    virtual void AddMarket(int marketId) = 0;
    // Starts a re-initialisation of the pending set now instead of at the timer.
    virtual void RunNow() = 0;
};

class RecordingReinitTasks : public ReinitTaskSink {
public:
    void AddMarket(int marketId) override
    {
        std::lock_guard guard(m_lock);
        m_added.push_back(marketId);
    }
    void RunNow() override
    {
        std::lock_guard guard(m_lock);
        ++m_runs;
    }
    std::vector<int> Added() const
    {
        std::lock_guard guard(m_lock);
        return m_added;
    }
    int Runs() const
    {
        std::lock_guard guard(m_lock);
        return m_runs;
    }

private:
    mutable std::mutex m_lock;
    std::vector<int> m_added;
    int m_runs { 0 };
};

}  // namespace Veko
