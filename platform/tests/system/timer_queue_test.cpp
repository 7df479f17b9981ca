#include "platform/timer_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/clock.h"
#include "platform/sync.h"

namespace {

class TimerQueueTest : public ::testing::Test {
protected:
    void SetUp() override { platform::UseVirtualClock(true, 5000); }
    void TearDown() override { platform::UseVirtualClock(false); }

    void Advance(std::uint64_t ms)
    {
        platform::AdvanceVirtualClock(ms);
        platform::SettleTimers();
    }
};

struct Counter {
    std::atomic<int> calls { 0 };
    HANDLE queue;
    HANDLE timer;
    int deleteAt { 0 };
    HANDLE completion;
    BOOL deleteResult { TRUE };
};

void Count(void* p, BOOLEAN)
{
    auto* c = static_cast<Counter*>(p);
    if (++c->calls == c->deleteAt) c->deleteResult = DeleteTimerQueueTimer(c->queue, c->timer, c->completion);
}

}  // namespace

TEST_F(TimerQueueTest, PeriodicTimerFiresTenTimesInOneSecond)
{
    HANDLE queue = CreateTimerQueue();
    Counter c;
    ASSERT_TRUE(CreateTimerQueueTimer(&c.timer, queue, Count, &c, 100, 100, WT_EXECUTEDEFAULT));
    for (int step = 0; step < 10; ++step) Advance(100);
    EXPECT_EQ(c.calls.load(), 10);
    // A late wake-up keeps the phase: one call per period missed.
    Advance(1000);
    EXPECT_EQ(c.calls.load(), 20);
    Advance(99);
    EXPECT_EQ(c.calls.load(), 20);
    EXPECT_TRUE(DeleteTimerQueueTimer(queue, c.timer, INVALID_HANDLE_VALUE));
    Advance(1000);
    EXPECT_EQ(c.calls.load(), 20);
    EXPECT_TRUE(DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE));
}

TEST_F(TimerQueueTest, OneShotFiresOnceAndCanBeRearmed)
{
    HANDLE queue = CreateTimerQueue();
    Counter c;
    ASSERT_TRUE(CreateTimerQueueTimer(&c.timer, queue, Count, &c, 50, 0, WT_EXECUTEDEFAULT));
    Advance(49);
    EXPECT_EQ(c.calls.load(), 0);
    Advance(1);
    EXPECT_EQ(c.calls.load(), 1);
    Advance(500);
    EXPECT_EQ(c.calls.load(), 1);
    EXPECT_TRUE(ChangeTimerQueueTimer(queue, c.timer, 10, 0));
    Advance(10);
    EXPECT_EQ(c.calls.load(), 2);
    DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE);
}

TEST_F(TimerQueueTest, DeletingFromItsOwnCallbackStopsWithoutDeadlock)
{
    // A null completion event does not wait and reports the running callback, as on Windows;
    // a waiting delete from inside the callback returns instead of waiting for itself.
    const struct {
        HANDLE completion;
        BOOL result;
    } cases[] = { { HANDLE(), FALSE }, { INVALID_HANDLE_VALUE, TRUE } };
    for (const auto& k : cases) {
        HANDLE queue = CreateTimerQueue();
        Counter c;
        c.queue = queue;
        c.deleteAt = 3;
        c.completion = k.completion;
        ASSERT_TRUE(CreateTimerQueueTimer(&c.timer, queue, Count, &c, 100, 100, WT_EXECUTEDEFAULT));
        Advance(1000);
        EXPECT_EQ(c.calls.load(), 3);
        EXPECT_EQ(c.deleteResult, k.result);
        EXPECT_FALSE(DeleteTimerQueueTimer(queue, c.timer, nullptr)) << "the handle is gone";
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE);
    }
}

TEST_F(TimerQueueTest, DeletingAQueueStopsAllItsTimersAndSignalsTheEvent)
{
    HANDLE queue = CreateTimerQueue();
    Counter a, b;
    CreateTimerQueueTimer(&a.timer, queue, Count, &a, 10, 10, WT_EXECUTEDEFAULT);
    CreateTimerQueueTimer(&b.timer, queue, Count, &b, 20, 0, WT_EXECUTEDEFAULT);
    Advance(20);
    EXPECT_EQ(a.calls.load(), 2);
    EXPECT_EQ(b.calls.load(), 1);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(DeleteTimerQueueEx(queue, done));
    EXPECT_EQ(WaitForSingleObject(done, 0), WAIT_OBJECT_0);
    Advance(100);
    EXPECT_EQ(a.calls.load(), 2);
    EXPECT_FALSE(CreateTimerQueueTimer(&a.timer, queue, Count, &a, 10, 10, WT_EXECUTEDEFAULT));
    CloseHandle(done);
}

TEST_F(TimerQueueTest, DeleteWithWaitReturnsOnlyAfterTheRunningCallback)
{
    struct Slow {
        HANDLE entered { CreateEventW(nullptr, TRUE, FALSE, nullptr) };
        HANDLE release { CreateEventW(nullptr, TRUE, FALSE, nullptr) };
        std::atomic<bool> finished { false };
    } slow;
    HANDLE timer;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, nullptr, [](void* p, BOOLEAN) {
        auto* s = static_cast<Slow*>(p);
        SetEvent(s->entered);
        WaitForSingleObject(s->release, INFINITE);
        s->finished = true;
    }, &slow, 0, 0, WT_EXECUTEDEFAULT));
    platform::AdvanceVirtualClock(1);
    ASSERT_EQ(WaitForSingleObject(slow.entered, INFINITE), WAIT_OBJECT_0);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetEvent(slow.release);
    });
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE));
    EXPECT_TRUE(slow.finished.load());
    releaser.join();
    CloseHandle(slow.entered);
    CloseHandle(slow.release);
}
