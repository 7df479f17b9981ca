#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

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

// A taker that has run a task counts as looking for the next one from TaskDone(true) on, so a
// push meanwhile wakes nobody (the sleeper finds the task only at its 50 ms timeout); once it
// says it will not look, a push wakes the sleeper at once again.
TEST(TaskQueue, ATakerCountsAsLookingUntilItSaysItWillNot)
{
    for (const bool stopped : { true, false }) {
        TaskQueue<int> queue;
        int task = 0;
        queue.Push(1);
        ASSERT_TRUE(queue.Pop(task));
        queue.TaskDone(true);
        if (stopped) queue.StopLooking();
        Clock::time_point takenAt {};
        std::thread sleeper([&] {
            int taken = 0;
            while (!queue.Pop(taken)) {
            }
            takenAt = Clock::now();
        });
        std::this_thread::sleep_for(10ms);
        const auto pushedAt = Clock::now();
        queue.Push(2);
        sleeper.join();
        if (stopped)
            EXPECT_LT(takenAt - pushedAt, 30ms) << "the push should wake the sleeper";
        else
            EXPECT_GE(takenAt - pushedAt, 30ms) << "the push should leave the wake to the looking taker";
        if (!stopped) queue.StopLooking();
    }
}

// Pushers fill one side while takers empty the other and move it over when theirs runs dry:
// every task is taken exactly once, and with one taker each pusher's tasks come out in the
// order it pushed them, also while the sides change hands mid-stream.
TEST(TaskQueue, EveryTaskIsTakenOnceAndInOrderWhilePushersAndTakersOverlap)
{
    struct Case {
        int pushers;
        int takers;
    };
    constexpr int perPusher = 50'000;
    for (const Case c : { Case { 1, 1 }, Case { 4, 1 }, Case { 4, 4 } }) {
        SCOPED_TRACE(testing::Message() << c.pushers << " pushers, " << c.takers << " takers");
        TaskQueue<std::pair<int, int>> queue;
        std::vector<std::atomic<int>> seen(static_cast<std::size_t>(c.pushers * perPusher));
        std::vector<int> lastOf(static_cast<std::size_t>(c.pushers), -1);
        std::atomic<int> taken { 0 }, outOfOrder { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < c.takers; ++t) {
            threads.emplace_back([&, t] {
                std::pair<int, int> task;
                bool looking = false;
                while (taken.load() < c.pushers * perPusher) {
                    if (!queue.Pop(task, looking, looking)) {
                        looking = false;
                        continue;
                    }
                    ++seen[static_cast<std::size_t>(task.first * perPusher + task.second)];
                    if (c.takers == 1) {
                        if (task.second <= lastOf[static_cast<std::size_t>(task.first)]) ++outOfOrder;
                        lastOf[static_cast<std::size_t>(task.first)] = task.second;
                    }
                    ++taken;
                    looking = queue.TaskDone(t % 2 == 0);
                }
                if (looking) queue.StopLooking();
            });
        }
        for (int p = 0; p < c.pushers; ++p) {
            threads.emplace_back([&, p] {
                for (int i = 0; i < perPusher; ++i) queue.Push({ p, i });
            });
        }
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(outOfOrder.load(), 0);
        int wrong = 0;
        for (const auto& count : seen) wrong += count.load() != 1;
        EXPECT_EQ(wrong, 0) << "tasks not taken exactly once";
        EXPECT_TRUE(queue.Empty());
    }
}

// One looking taker is enough: a second taker finishing its task while one looks goes for the
// next task without counting as looking.
TEST(TaskQueue, OnlyOneTakerCountsAsLookingAtATime)
{
    TaskQueue<int> queue;
    queue.Push(1);
    queue.Push(2);
    int task = 0;
    ASSERT_TRUE(queue.Pop(task));
    ASSERT_TRUE(queue.Pop(task));
    EXPECT_TRUE(queue.TaskDone(true));
    EXPECT_FALSE(queue.TaskDone(true)) << "a second taker counted as looking";
    queue.StopLooking();
    queue.Push(3);
    EXPECT_TRUE(queue.Pop(task, true, false)) << "a taker that looks finds the task";
    EXPECT_EQ(task, 3);
}

// A worker that neither looked for a task nor was woken for it leaves it to the takers that
// keep up; it must still take it itself when those are stuck: behind a task that never ends,
// also while another taker counts as looking but never comes.
TEST(TaskQueue, ATaskLeftToBusyTakersIsTakenWhenTheyAreStuck)
{
    for (const bool lookerStuck : { false, true }) {
        SCOPED_TRACE(lookerStuck ? "a looking taker that never comes" : "one taker in a long task");
        TaskQueue<int> queue;
        int task = 0;
        queue.Push(1);
        queue.Push(2);
        ASSERT_TRUE(queue.Pop(task));  // task 1 runs on and on
        if (lookerStuck) {
            ASSERT_TRUE(queue.Pop(task));
            queue.TaskDone(true);
            queue.Push(3);
        }
        int taken = 0;
        bool popped = false;
        std::thread taker([&] {
            for (int tries = 0; tries < 100 && !popped; ++tries)
                popped = queue.PopForWorker(taken, false, false, [] {});
        });
        taker.join();
        EXPECT_TRUE(popped) << "the task stayed queued";
        EXPECT_EQ(taken, lookerStuck ? 3 : 2);
        EXPECT_TRUE(queue.Empty());
        if (lookerStuck) queue.StopLooking();
    }
}

// A worker hears that it is about to wait, once, before it waits, and only then: the pool
// counts a worker idle from that moment.
TEST(TaskQueue, AWorkerHearsOnceThatItIsAboutToWait)
{
    for (const bool queued : { false, true }) {
        SCOPED_TRACE(queued ? "a task queued" : "an empty queue");
        TaskQueue<int> queue;
        if (queued) queue.Push(5);
        int calls = 0;
        bool emptyWhenCalled = false;
        int task = 0;
        const bool popped = queue.PopForWorker(task, false, false, [&] {
            ++calls;
            emptyWhenCalled = queue.Empty();
        });
        EXPECT_EQ(popped, queued);
        EXPECT_EQ(calls, queued ? 0 : 1);
        EXPECT_EQ(task, queued ? 5 : 0);
        EXPECT_EQ(emptyWhenCalled, !queued);
    }
}

// While a worker watches a stream, the worker that carries it keeps counting as looking
// through its task, so pushes wake nobody; should that task never end, the watcher still
// takes the next task within a few of its ticks, long before a sleeper's wait runs out.
TEST(TaskQueue, ATaskBehindAStuckCarrierIsTakenByTheWatcherSoon)
{
    using Queue = TaskQueue<int>;
    Queue queue;
    Queue::Taker carrier, watcher;
    int task = 0;
    queue.Push(1);
    ASSERT_TRUE(queue.PopForWorker(task, false, false, [] {}, &carrier));
    Clock::time_point takenAt {};
    int watcherTask = 0;
    std::thread watching([&] {
        // Waits while the carrier runs task 1, and so watches it.
        while (!queue.PopForWorker(watcherTask, false, false, [] {}, &watcher)) {
        }
        takenAt = Clock::now();
    });
    std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(queue.TaskDone(true, &carrier));
    queue.Push(2);
    ASSERT_TRUE(queue.PopForWorker(task, true, true, [] {}, &carrier));  // carries task 2 ...
    EXPECT_EQ(task, 2);
    const auto pushedAt = Clock::now();
    queue.Push(3);  // ... which never ends
    watching.join();
    EXPECT_EQ(watcherTask, 3);
    EXPECT_LT(takenAt - pushedAt, 25ms) << "the task waited for a sleeper's timeout";
    if (queue.TaskDone(true, &carrier)) queue.StopLooking();
    EXPECT_TRUE(queue.Empty());
}
