#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "sdk/core/ThreadPool.h"

using namespace std::chrono_literals;

namespace {

using Task = std::function<void()>;
using Pool = Veko::Utility::ThreadPool<Task>;

// Tasks that block until the test releases them. The tasks share the state, so a worker that
// outlives the test's Blockers still finds it.
class Blockers {
public:
    ~Blockers() { Release(); }

    Task Make()
    {
        return [state = m_state] {
            std::unique_lock<std::mutex> lock(state->lock);
            ++state->entered;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->released; });
        };
    }
    bool WaitEntered(int count)
    {
        std::unique_lock<std::mutex> lock(m_state->lock);
        return m_state->changed.wait_for(lock, 10s, [&] { return m_state->entered >= count; });
    }
    int Entered()
    {
        std::lock_guard<std::mutex> lock(m_state->lock);
        return m_state->entered;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_state->lock);
            m_state->released = true;
        }
        m_state->changed.notify_all();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        int entered { 0 };
        bool released { false };
    };
    std::shared_ptr<State> m_state { std::make_shared<State>() };
};

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s)
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (condition()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

// Queues blocking tasks the way a centre does (Grow, Push) until `workers` are live and busy.
void GrowBusyTo(Pool& pool, Blockers& blockers, int workers)
{
    int pushed = 0;
    while (pool.WorkerCount() < workers) {
        pool.Grow();
        pool.Push(blockers.Make());
        ++pushed;
        // Settled: every task was taken, or no worker is left to take one.
        ASSERT_TRUE(Eventually([&] { return blockers.Entered() == pushed || pool.IdleCount() == 0; })) << pushed;
    }
}

int LiveThreads()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// Stop's sleeps, counted; each one as long as the test chooses.
struct CountedSleep {
    explicit CountedSleep(std::chrono::milliseconds length) : length(length) {}
    Pool::StopSleep Sleeper()
    {
        return [this] {
            ++count;
            std::this_thread::sleep_for(length);
        };
    }
    std::chrono::milliseconds length;
    std::atomic<int> count { 0 };
};

}  // namespace

TEST(ThreadPool, GrowsShrinksAndStopsAtItsLimits)
{
    struct Case {
        const char* name;
        std::chrono::milliseconds stopSleep;
        std::function<void(Pool&, Blockers&)> check;
        int stopSleeps;  // -1: not checked
    };
    const Case cases[] = {
        { "a new pool has 5 live, idle workers", 1ms,
          [](Pool& pool, Blockers&) {
              EXPECT_EQ(pool.WorkerCount(), 5);
              EXPECT_EQ(pool.IdleCount(), 5);
          },
          -1 },
        { "5 busy and 3 queued: Grow adds 3", 1ms,
          [](Pool& pool, Blockers& blockers) {
              for (int i = 0; i < 5; ++i)
                  pool.Push(blockers.Make());
              ASSERT_TRUE(blockers.WaitEntered(5));
              ASSERT_TRUE(Eventually([&] { return pool.IdleCount() == 0; }));
              for (int i = 0; i < 3; ++i)
                  pool.Push(blockers.Make());
              pool.Grow();
              EXPECT_EQ(pool.WorkerCount(), 8);
              EXPECT_TRUE(blockers.WaitEntered(8));
          },
          -1 },
        { "0 idle and an empty queue: Grow adds none", 1ms,
          [](Pool& pool, Blockers& blockers) {
              for (int i = 0; i < 5; ++i)
                  pool.Push(blockers.Make());
              ASSERT_TRUE(blockers.WaitEntered(5));
              ASSERT_TRUE(Eventually([&] { return pool.IdleCount() == 0; }));
              pool.Grow();
              EXPECT_EQ(pool.WorkerCount(), 5);
          },
          -1 },
        { "at 30 live workers nothing is added", 1ms,
          [](Pool& pool, Blockers& blockers) {
              GrowBusyTo(pool, blockers, 30);
              for (int i = 0; i < 3; ++i)
                  pool.Push(blockers.Make());
              pool.Grow();
              pool.AddWorker();
              EXPECT_EQ(pool.WorkerCount(), 30);
          },
          -1 },
        { "after a burst to 20 workers the idle count settles near 10", 1ms,
          [](Pool& pool, Blockers& blockers) {
              GrowBusyTo(pool, blockers, 20);
              blockers.Release();
              EXPECT_TRUE(Eventually([&] { return pool.WorkerCount() <= 10 && pool.IdleCount() == pool.WorkerCount(); }));
              std::this_thread::sleep_for(200ms);  // several idle turns: no more workers end
              EXPECT_LE(pool.WorkerCount(), 10);
              EXPECT_GE(pool.WorkerCount(), 5);
              EXPECT_EQ(pool.IdleCount(), pool.WorkerCount());
          },
          -1 },
        { "Stop on an idle pool returns after one 500 ms sleep", Pool::StopSleepLength,
          [](Pool&, Blockers&) {}, 1 },
        { "Stop gives up after 99 + 99 sleeps while tasks never finish", 1ms,
          [](Pool& pool, Blockers& blockers) {
              for (int i = 0; i < 6; ++i)
                  pool.Push(blockers.Make());
              ASSERT_TRUE(blockers.WaitEntered(5));
          },
          99 + 99 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blockers blockers;
        CountedSleep sleeps(c.stopSleep);
        Pool pool(sleeps.Sleeper());
        c.check(pool, blockers);
        pool.Stop();
        if (c.stopSleeps >= 0) {
            EXPECT_EQ(sleeps.count, c.stopSleeps);
        }
    }
}

TEST(ThreadPool, StoppingPoolRefusesNewTasks)
{
    Pool pool([] {});
    pool.Stop();
    bool ran = false;
    pool.Push([&] { ran = true; });
    EXPECT_EQ(pool.Size(), 0u);
    EXPECT_FALSE(ran);
}

TEST(ThreadPool, RunsEveryTaskQueuedBeforeStop)
{
    std::atomic<int> ran { 0 };
    Pool pool;
    for (int i = 0; i < 100; ++i) {
        pool.Grow();
        pool.Push([&] { ++ran; });
        pool.ReapFinished();
    }
    pool.Stop();
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(pool.WorkerCount(), 0);
}

// A worker still running a task when Stop gives up outlives the pool: it finishes the task,
// ends without touching the deleted pool, and its thread goes away on its own.
TEST(ThreadPool, LateWorkerEndsCleanlyAfterThePoolIsDeleted)
{
    const int threadsBefore = LiveThreads();
    Blockers blockers;
    auto dropped = std::make_shared<bool>(false);
    bool droppedTaskRan = false;
    {
        CountedSleep sleeps(1ms);
        auto pool = std::make_unique<Pool>(sleeps.Sleeper());
        for (int i = 0; i < 5; ++i)
            pool->Push(blockers.Make());
        ASSERT_TRUE(blockers.WaitEntered(5));
        pool->Push([&droppedTaskRan, dropped] { droppedTaskRan = true; });
        pool->Stop();
        EXPECT_EQ(pool->WorkerCount(), 5);
    }
    EXPECT_EQ(dropped.use_count(), 1) << "a queued task was not dropped with the pool";
    blockers.Release();
    EXPECT_TRUE(Eventually([&] { return LiveThreads() <= threadsBefore; }));
    EXPECT_FALSE(droppedTaskRan);
}

// Tasks posted one after another while the earlier ones still run each reach an idle worker,
// also in a burst, and a steady stream of short tasks is run whole.
TEST(ThreadPool, TasksBehindRunningOnesReachIdleWorkers)
{
    Blockers blockers;
    Pool pool;
    for (int i = 0; i < 3; ++i) {
        pool.Grow();
        pool.Push(blockers.Make());
    }
    EXPECT_TRUE(blockers.WaitEntered(3));
    blockers.Release();

    std::atomic<int> ran { 0 };
    for (int i = 0; i < 20000; ++i) {
        pool.Grow();
        pool.Push([&] { ++ran; });
        pool.ReapFinished();
    }
    EXPECT_TRUE(Eventually([&] { return ran == 20000; }));
    pool.Stop();
}

// A steady stream of short tasks is carried by a worker or two without a wake per task: the
// worker that runs one counts as coming back for the next, while an idle one watches that it
// keeps up. A wake per task, as when each post found the carrier busy, would also make the
// woken workers spin for tasks and the pool grow. On a loaded machine the carrier can lose its
// core for a while and draw a few wakes that are not the pool's fault, so the stream gets three
// tries; a pool that wakes per busy post fails every one of them.
TEST(ThreadPool, ASteadyStreamIsCarriedWithoutAWakePerTask)
{
    constexpr int tasks = 100'000;
    std::uint64_t fewestWakes = ~std::uint64_t { 0 };
    for (int round = 0; round < 3 && fewestWakes >= static_cast<std::uint64_t>(tasks / 100); ++round) {
        Pool pool;
        std::atomic<int> ran { 0 };
        const std::uint64_t wakesBefore = pool.WakesSent();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < tasks; ++i) {
            pool.Grow();
            pool.Push([&] {
                // Busy for about half the time between tasks: most posts come while it runs.
                for (const auto end = std::chrono::steady_clock::now() + 1us; std::chrono::steady_clock::now() < end;) {
                }
                ++ran;
            });
            pool.ReapFinished();
            // One task every 2 µs, without sleeping.
            for (const auto next = start + (i + 1) * 2us; std::chrono::steady_clock::now() < next;) {
            }
        }
        ASSERT_TRUE(Eventually([&] { return ran == tasks; }));
        fewestWakes = std::min(fewestWakes, pool.WakesSent() - wakesBefore);
        pool.Stop();
    }
    // Waking a worker for each post that finds the carrier busy sent 2,000 to 4,000 here.
    EXPECT_LT(fewestWakes, static_cast<std::uint64_t>(tasks / 100));
}
