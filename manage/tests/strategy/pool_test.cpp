// The landed worker pool with the strategy platform's settings: how it starts, grows, shrinks
// and gives up stopping.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>

#include "manage/strategy/StrategyTask.h"

namespace strategytest {

namespace {

using Pool = Veko::Utility::ThreadPool<std::function<void()>>;

// Tasks that hold their workers until let go.
class Gate {
public:
    std::function<void()> Task()
    {
        return [this] {
            std::unique_lock lock(m_lock);
            ++m_inside;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_open; });
            --m_inside;
        };
    }
    void Open()
    {
        std::lock_guard lock(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    bool WaitInside(int count)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_inside >= count; });
    }
    int Inside()
    {
        std::lock_guard lock(m_lock);
        return m_inside;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_inside { 0 };
    bool m_open { false };
};

// As the manager posts: grow, queue, reap.
void Post(Pool& pool, std::function<void()> task)
{
    pool.Grow();
    pool.Push(std::move(task));
    pool.ReapFinished();
}

template <class Done>
bool WaitFor(Done done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(StrategyPool, StartsFiveWorkersAndGrowsOnlyWhenNoneIsIdle)
{
    Gate gate;
    Pool pool({}, Veko::Strategy::StrategyPoolSettings);
    EXPECT_EQ(pool.WorkerCount(), 5);
    EXPECT_EQ(pool.IdleCount(), 5);

    for (int i = 0; i < 5; ++i) Post(pool, gate.Task());
    ASSERT_TRUE(gate.WaitInside(5));
    ASSERT_TRUE(WaitFor([&] { return pool.IdleCount() == 0; }));
    Post(pool, gate.Task());
    EXPECT_EQ(pool.WorkerCount(), 5) << "all busy and nothing queued: the post adds none";
    Post(pool, gate.Task());
    EXPECT_EQ(pool.WorkerCount(), 6) << "one task waited: the second post adds one";
    ASSERT_TRUE(gate.WaitInside(6));

    // Up to the thread limit, then tasks only queue.
    for (int posted = 8; posted <= 60; ++posted) {
        Post(pool, gate.Task());
        gate.WaitInside(std::min(posted - 1, 30));
    }
    ASSERT_TRUE(gate.WaitInside(30));
    EXPECT_EQ(gate.Inside(), 30);
    EXPECT_EQ(pool.WorkerCount(), 30);
    Post(pool, gate.Task());
    EXPECT_EQ(pool.WorkerCount(), 30);
    EXPECT_GT(pool.Size(), 0u);

    // After the burst, idle workers leave until no more than five stay.
    gate.Open();
    EXPECT_TRUE(WaitFor([&] {
        pool.ReapFinished();
        return pool.Empty() && pool.WorkerCount() <= 5;
    })) << pool.WorkerCount() << " workers";
    EXPECT_LE(pool.IdleCount(), 5);
    pool.Stop();
}

TEST(StrategyPool, StopGivesUpOnATaskThatNeverReturns)
{
    Gate gate;
    int sleeps = 0;
    Pool pool([&] { ++sleeps; }, Veko::Strategy::StrategyPoolSettings);
    for (int posted = 1; posted <= 40; ++posted) {
        Post(pool, gate.Task());
        // A worker is added only for a task that waits: the next post adds it.
        gate.WaitInside(std::min(posted <= 5 ? posted : posted - 1, 30));
    }
    ASSERT_TRUE(gate.WaitInside(30));
    pool.Stop();
    EXPECT_EQ(sleeps, 99 + 99) << "both waits ran out";
    Post(pool, gate.Task());
    EXPECT_EQ(pool.Size(), 10u) << "a stopping pool takes no task";
    gate.Open();
    EXPECT_TRUE(WaitFor([&] { return pool.WorkerCount() == 0; }));
}

}  // namespace

}  // namespace strategytest
