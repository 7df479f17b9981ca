#include "executors/ActionThreads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "sdk/json/value.h"

namespace Veko::Account {

namespace {

// One wait of a spin: lets the core's other hyperthread run and keeps the loop off the bus.
inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

class ActionThreads::Worker : public Utility::Thread {
public:
    // Busy: running a job or between jobs; Parked: in m_parked, asleep; Ahead: in m_ahead, woken
    // for a job that is about to come.
    enum class State { Busy, Parked, Ahead };

    Worker(ActionThreads& owner, std::uint64_t generation, Job first)
        : m_owner(owner), m_generation(generation), m_first(std::move(first))
    {
    }

    void run() override { m_owner.Serve(*this); }

    std::uint64_t Generation() const { return m_generation; }
    Job TakeFirst() { return std::move(m_first); }

    // Under the owner's lock, but `handed`, which a thread woken ahead watches without it.
    State state { State::Busy };
    Job job;
    std::condition_variable wake;
    std::atomic<bool> handed { false };
    // The core WakeAhead ran on.
    int aheadCore { -1 };

private:
    ActionThreads& m_owner;
    const std::uint64_t m_generation;
    Job m_first;
};

ActionThreads::ActionThreads() = default;

ActionThreads::~ActionThreads() = default;

ActionThreads& ActionThreads::Instance()
{
    // Never destroyed: kept threads may still be waiting on it when the process exits.
    static ActionThreads* const threads = new ActionThreads();
    return *threads;
}

void ActionThreads::Run(Job job)
{
    std::list<Utility::Handle<Worker>> ended;
    Utility::Handle<Worker> fresh, parked;
    {
        std::lock_guard guard(m_lock);
        ended.swap(m_ended);
        Worker* idle = nullptr;
        if (!m_ahead.empty()) {
            idle = m_ahead.front();
            m_ahead.erase(m_ahead.begin());
        } else if (!m_parked.empty()) {
            idle = m_parked.back();
            m_parked.pop_back();
        }
        if (idle) {
            const bool ahead = idle->state == Worker::State::Ahead;
            idle->state = Worker::State::Busy;
            idle->job = std::move(job);
            // A thread woken ahead is awake or already on its way: no second wake.
            if (ahead) idle->handed.store(true, std::memory_order_release);
            else parked = Utility::Handle<Worker>(idle);
        } else {
            fresh = Utility::Handle<Worker>(new Worker(*this, m_generation, std::move(job)));
            m_workers.push_back(fresh);
        }
    }
    // After the lock: a thread woken under it would only wait for it again.
    if (parked) parked->wake.notify_one();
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

void ActionThreads::WakeAhead()
{
    Utility::Handle<Worker> woken;
    {
        std::lock_guard guard(m_lock);
        if (!m_ahead.empty() || m_parked.empty()) return;
        Worker* const worker = m_parked.back();
        m_parked.pop_back();
        worker->state = Worker::State::Ahead;
        m_ahead.push_back(worker);
        woken = Utility::Handle<Worker>(worker);
        worker->aheadCore = ::sched_getcpu();
    }

    woken->wake.notify_one();
}

void ActionThreads::Serve(Worker& worker)
{
    const auto called = [&] { return worker.state != Worker::State::Parked || worker.Generation() != m_generation; };
    Job job = worker.TakeFirst();
    std::unique_lock lock(m_lock);
    for (;;) {
        if (job) {
            lock.unlock();
            job();
            // Released before the lock is taken: it may hold the last reference to an executor.
            job = nullptr;
            // A body's records are kept, so its thread cuts fresh chunks for good: their pages
            // fault in now, while idle, rather than on the next order's road.
            Json::detail::prepareChunks();
            lock.lock();
        }
        if (worker.Generation() != m_generation) break;
        worker.state = Worker::State::Parked;
        m_parked.push_back(&worker);
        bool timedOut = false;
        for (;;) {
            if (!worker.wake.wait_for(lock, IdleLimit, called)) {
                timedOut = true;
                break;
            }
            if (worker.state != Worker::State::Ahead || worker.Generation() != m_generation) break;
            // Woken onto the waker's own core, it would only keep the waker off it until the
            // spin ended; it sleeps again at once and the job comes with a wake as before.
            if (::sched_getcpu() != worker.aheadCore) {
                lock.unlock();
                const auto deadline = std::chrono::steady_clock::now() + AheadLimit;
                for (unsigned spins = 1; !worker.handed.load(std::memory_order_acquire); ++spins) {
                    SpinPause();
                    if (spins % 64 == 0 && std::chrono::steady_clock::now() >= deadline) break;
                }
                lock.lock();
            }
            if (worker.state != Worker::State::Ahead) break;
            // No job came in time: asleep again, an idle thread like the others.
            Unlist(worker);
            worker.state = Worker::State::Parked;
            m_parked.push_back(&worker);
        }
        worker.handed.store(false, std::memory_order_relaxed);
        if (worker.state == Worker::State::Busy) {
            job = std::move(worker.job);
            worker.job = nullptr;
            continue;
        }
        Unlist(worker);
        worker.state = Worker::State::Busy;
        if (worker.Generation() != m_generation) {
            m_left.notify_all();
            break;
        }
        if (timedOut && m_workers.size() > KeptIdle) break;
    }
    for (auto it = m_workers.begin(); it != m_workers.end(); ++it) {
        if (it->get() != &worker) continue;
        m_ended.splice(m_ended.end(), m_workers, it);
        break;
    }
    m_left.notify_all();
}

void ActionThreads::Unlist(Worker& worker)
{
    auto& list = worker.state == Worker::State::Ahead ? m_ahead : m_parked;
    const auto found = std::find(list.begin(), list.end(), &worker);
    if (found != list.end()) list.erase(found);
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
        for (Worker* const worker : m_parked) worker->wake.notify_one();
        for (Worker* const worker : m_ahead) worker->wake.notify_one();
        // An idle thread leaves (or takes the job it was given) under the lock as soon as it
        // wakes; one woken ahead at the latest when its wait for a job ends.
        m_left.wait(lock, [&] { return m_parked.empty() && m_ahead.empty(); });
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
    return m_parked.size() + m_ahead.size();
}

std::size_t ActionThreads::AheadCount()
{
    std::lock_guard guard(m_lock);
    return m_ahead.size();
}

}  // namespace Veko::Account
