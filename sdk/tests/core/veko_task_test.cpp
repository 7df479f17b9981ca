// The worker task: items reach ProcessTask on the worker, one at a time and in order; Stop
// wakes an idle worker, lets the item in hand finish, drops the rest, has the worker call
// OnStopAsked once on its way out and waits for the end.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/core/VekoTask.h"

namespace veko_task_test {

using Veko::Utility::CVekoTask;
using namespace std::chrono_literals;

// Records what it was given; the first item may be held until the test lets it go.
class RecordingTask : public CVekoTask<Json::Value> {
public:
    ~RecordingTask() override { CVekoTask::Stop(); }

    void ProcessTask(Json::Value item) override
    {
        std::unique_lock lock(m_lock);
        m_items.push_back(item);
        m_threads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_holdFirst || m_items.size() > 1 || m_released; });
    }
    void OnStopAsked() override
    {
        std::lock_guard lock(m_lock);
        m_stops.push_back({ std::this_thread::get_id(), m_items.size() });
    }

    void HoldFirst() { m_holdFirst = true; }
    void Release()
    {
        std::lock_guard lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    bool WaitForCount(std::size_t n)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, 10s, [&] { return m_items.size() >= n; });
    }
    std::vector<Json::Value> Items()
    {
        std::lock_guard lock(m_lock);
        return m_items;
    }
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard lock(m_lock);
        return m_threads;
    }
    // Each OnStopAsked: its thread and the items processed before it.
    std::vector<std::pair<std::thread::id, std::size_t>> Stops()
    {
        std::lock_guard lock(m_lock);
        return m_stops;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Json::Value> m_items;
    std::vector<std::thread::id> m_threads;
    std::vector<std::pair<std::thread::id, std::size_t>> m_stops;
    bool m_holdFirst { false };
    bool m_released { false };
};

TEST(VekoTask, ItemsReachTheWorkerOneAtATimeInTheOrderQueued)
{
    RecordingTask task;
    EXPECT_TRUE(task.IsStopped()) << "a task is made stopped";
    for (int i = 1; i <= 3; ++i) task.Enqueue(Json::Value(i * 10));
    ASSERT_TRUE(task.Start());
    EXPECT_FALSE(task.IsStopped());
    EXPECT_FALSE(task.Start()) << "one worker per task";
    Json::Value object(Json::objectValue);
    object[L"URL"] = L"http://127.0.0.1/";
    task.Enqueue(object);
    ASSERT_TRUE(task.WaitForCount(4));
    const auto items = task.Items();
    EXPECT_EQ(items[0], Json::Value(10));
    EXPECT_EQ(items[1], Json::Value(20));
    EXPECT_EQ(items[2], Json::Value(30));
    EXPECT_EQ(items[3], object);
    for (const auto id : task.Threads()) EXPECT_NE(id, std::this_thread::get_id());
    task.Stop();
    EXPECT_TRUE(task.IsStopped());
    EXPECT_EQ(task.Items().size(), 4u) << "the wake-up value is no item";
}

TEST(VekoTask, StopWakesAnIdleWorkerAndStopBeforeStartDoesNothing)
{
    RecordingTask idle;
    idle.Stop();
    EXPECT_TRUE(idle.IsStopped());
    ASSERT_TRUE(idle.Start());
    const auto before = std::chrono::steady_clock::now();
    idle.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    EXPECT_TRUE(idle.Items().empty());
    idle.Stop();
    // A stopped task starts again.
    ASSERT_TRUE(idle.Start());
    idle.Enqueue(Json::Value(L"again"));
    ASSERT_TRUE(idle.WaitForCount(1));
}

TEST(VekoTask, StopLetsTheItemInHandFinishAndDropsTheRest)
{
    RecordingTask task;
    task.HoldFirst();
    ASSERT_TRUE(task.Start());
    task.Enqueue(Json::Value(1));
    ASSERT_TRUE(task.WaitForCount(1));
    task.Enqueue(Json::Value(2));
    task.Enqueue(Json::Value(3));
    std::thread stopper([&] { task.Stop(); });
    // Stop waits for the held item; let it go once the stop flag is up.
    while (!task.IsStopped()) std::this_thread::yield();
    task.Release();
    stopper.join();
    ASSERT_EQ(task.Items().size(), 1u);
    EXPECT_EQ(task.QueuedCount(), 2u) << "2 was taken and dropped; 3 and the wake-up value stay until the task goes";
    const auto stops = task.Stops();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].first, task.Threads()[0]) << "the hook runs on the worker";
    EXPECT_EQ(stops[0].second, 1u) << "after the item in hand";
}

TEST(VekoTask, TheStopHookRunsOnceAStartedWorkerTakesTheStop)
{
    RecordingTask task;
    task.Stop();
    EXPECT_TRUE(task.Stops().empty()) << "no worker, no hook";
    ASSERT_TRUE(task.Start());
    task.Enqueue(Json::Value(1));
    ASSERT_TRUE(task.WaitForCount(1));
    task.Stop();
    task.Stop();
    ASSERT_EQ(task.Stops().size(), 1u);
    EXPECT_NE(task.Stops()[0].first, std::this_thread::get_id());
    // Each run of the worker ends with its own call.
    ASSERT_TRUE(task.Start());
    task.Stop();
    EXPECT_EQ(task.Stops().size(), 2u);
}

}  // namespace veko_task_test
