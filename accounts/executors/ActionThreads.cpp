#include "executors/ActionThreads.h"

#include <utility>

namespace Veko::Account {

class ActionThreads::Worker : public Utility::Thread {
public:
    Worker(ActionThreads& owner, std::uint64_t generation, Job first)
        : m_owner(owner), m_generation(generation), m_first(std::move(first))
    {
    }

    void run() override { m_owner.Serve(*this); }

    std::uint64_t Generation() const { return m_generation; }
    Job TakeFirst() { return std::move(m_first); }

private:
    ActionThreads& m_owner;
    const std::uint64_t m_generation;
    Job m_first;
};

ActionThreads& ActionThreads::Instance()
{
    // Never destroyed: kept threads may still be waiting on it when the process exits.
    static ActionThreads* const threads = new ActionThreads();
    return *threads;
}

void ActionThreads::Run(Job job)
{
    std::list<Utility::Handle<Worker>> ended;
    Utility::Handle<Worker> fresh;
    bool queued = false;
    {
        std::lock_guard guard(m_lock);
        ended.swap(m_ended);
        // Every queued job has an idle thread counted for it.
        if (m_idle > m_jobs.size()) {
            m_jobs.push_back(std::move(job));
            queued = true;
        } else {
            fresh = Utility::Handle<Worker>(new Worker(*this, m_generation, std::move(job)));
            m_workers.push_back(fresh);
        }
    }
    // After the lock: a thread woken under it would only wait for it again.
    if (queued) m_wake.notify_one();
    JoinEnded(ended);
    if (!fresh) return;
    try {
        fresh->Start();
    } catch (...) {
        std::lock_guard guard(m_lock);
        m_workers.remove(fresh);
        throw;
    }
}

void ActionThreads::Serve(Worker& worker)
{
    Job job = worker.TakeFirst();
    std::unique_lock lock(m_lock);
    for (;;) {
        if (job) {
            lock.unlock();
            job();
            // Released before the lock is taken: it may hold the last reference to an executor.
            job = nullptr;
            lock.lock();
        }
        if (worker.Generation() != m_generation) break;
        ++m_idle;
        const bool woken = m_wake.wait_for(
            lock, IdleLimit, [&] { return !m_jobs.empty() || worker.Generation() != m_generation; });
        --m_idle;
        if (worker.Generation() != m_generation) m_left.notify_all();
        if (!m_jobs.empty()) {
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            continue;
        }
        if (worker.Generation() != m_generation) break;
        if (!woken && m_workers.size() > KeptIdle) break;
    }
    for (auto it = m_workers.begin(); it != m_workers.end(); ++it) {
        if (it->get() != &worker) continue;
        m_ended.splice(m_ended.end(), m_workers, it);
        break;
    }
    m_left.notify_all();
}

void ActionThreads::JoinEnded(std::list<Utility::Handle<Worker>>& ended)
{
    for (const auto& worker : ended) worker->GetThreadControl().Join();
    ended.clear();
}

void ActionThreads::ShutDown()
{
    std::list<Utility::Handle<Worker>> ended;
    {
        std::unique_lock lock(m_lock);
        ++m_generation;
        m_wake.notify_all();
        // An idle thread leaves (or takes a queued job) under the lock as soon as it wakes.
        m_left.wait(lock, [&] { return m_idle == 0; });
        ended.swap(m_ended);
    }
    JoinEnded(ended);
}

std::size_t ActionThreads::ThreadCount()
{
    std::lock_guard guard(m_lock);
    return m_workers.size();
}

std::size_t ActionThreads::IdleCount()
{
    std::lock_guard guard(m_lock);
    return m_idle;
}

}  // namespace Veko::Account
