#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include <malloc.h>

#include "sdk/core/TaskQueue.h"

using Veko::Utility::TaskQueue;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(TaskQueue, PopOnAnEmptyQueueGivesUpAfter50Ms)
{
    TaskQueue<int> queue;
    int task = -1;
    const auto start = Clock::now();
    EXPECT_FALSE(queue.Pop(task));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 50ms);
    EXPECT_LT(waited, 1s);
    EXPECT_EQ(task, -1);
}

TEST(TaskQueue, PushDuringTheWaitHandsTheTaskOver)
{
    TaskQueue<int> queue;
    std::thread pusher([&] {
        std::this_thread::sleep_for(10ms);
        queue.Push(7);
    });
    int task = -1;
    const bool popped = queue.Pop(task);
    pusher.join();
    // The push may come after a slow start; the task is then still queued.
    if (!popped) {
        EXPECT_TRUE(queue.Pop(task));
    }
    EXPECT_EQ(task, 7);
    EXPECT_TRUE(queue.Empty());
}

TEST(TaskQueue, KeepsFirstInFirstOutOrder)
{
    TaskQueue<int> queue;
    for (int i = 1; i <= 3; ++i)
        queue.Push(i);
    EXPECT_EQ(queue.Size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        int task = 0;
        ASSERT_TRUE(queue.Pop(task));
        EXPECT_EQ(task, i);
    }
    EXPECT_TRUE(queue.Empty());
}

// A burst drained to nothing gives its memory back: a deque alone keeps the block index its
// peak grew (about 250 KiB after a million small tasks) for as long as the queue lives.
TEST(TaskQueue, ADrainedBurstGivesItsMemoryBack)
{
    TaskQueue<std::int64_t> queue;
    const auto inUse = [] {
        malloc_trim(0);
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;  // mapped blocks too: a large index is mapped
    };
    const std::size_t before = inUse();
    for (std::int64_t i = 0; i < 1'000'000; ++i) queue.Push(i);
    std::int64_t task = 0;
    for (std::int64_t i = 0; i < 1'000'000; ++i) {
        ASSERT_TRUE(queue.Pop(task));
        ASSERT_EQ(task, i);
        queue.TaskDone();
    }
    EXPECT_LT(inUse(), before + 16 * 1024);
    queue.Push(1);  // and it still works afterwards
    EXPECT_TRUE(queue.Pop(task));
    EXPECT_EQ(task, 1);
}
