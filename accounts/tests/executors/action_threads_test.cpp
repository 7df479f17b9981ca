// The kept action threads: a thread woken ahead of its job takes it without another wake and
// without a new thread, sleeps again when no job comes, ends with the others at ShutDown, and no
// job is lost or run twice when wakes ahead and jobs cross from several threads.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "executors/ActionThreads.h"

namespace actionthreadstest {
namespace {

using Veko::Account::ActionThreads;

bool WaitUntil(const std::function<bool()>& ready)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

// A set of its own per test, so that the process's threads and other tests' jobs stay apart.
class ActionThreadsTest : public ::testing::Test {
protected:
    ~ActionThreadsTest() override
    {
        threads->ShutDown();
        EXPECT_TRUE(WaitUntil([&] { return threads->ThreadCount() == 0; }));
        threads->ShutDown();  // joins those that ended after the first
    }

    // Runs one job and waits until its thread is idle again: the set then keeps one parked thread.
    void KeepOneThread()
    {
        std::atomic<bool> ran { false };
        threads->Run([&] { ran = true; });
        ASSERT_TRUE(WaitUntil([&] { return ran && threads->IdleCount() == 1; }));
    }

    std::unique_ptr<ActionThreads> threads { new ActionThreads() };
};

TEST_F(ActionThreadsTest, AThreadWokenAheadTakesTheNextJobOnceAndSleepsAgainWithoutOne)
{
    struct Case {
        const char* name;
        int wakes;
        bool waitUntilAsleep;  // the job comes only after the woken thread gave up waiting for it
    };
    const Case cases[] = {
        { "one wake ahead", 1, false },
        { "two wakes ahead", 2, false },
        { "the job after the thread slept again", 1, true },
        { "no wake ahead", 0, false },
    };
    KeepOneThread();
    for (const Case& c : cases) {
        for (int i = 0; i < c.wakes; ++i) threads->WakeAhead();
        EXPECT_LE(threads->AheadCount(), 1u) << c.name;
        EXPECT_EQ(threads->IdleCount(), 1u) << c.name << ": a thread woken ahead is still idle";
        if (c.waitUntilAsleep) {
            ASSERT_TRUE(WaitUntil([&] { return threads->AheadCount() == 0; })) << c.name;
            EXPECT_EQ(threads->IdleCount(), 1u) << c.name;
        }
        std::atomic<int> runs { 0 };
        std::atomic<bool> release { false };
        threads->Run([&] {
            ++runs;
            while (!release) std::this_thread::yield();
        });
        // While the job runs, its thread is neither idle nor waiting ahead.
        ASSERT_TRUE(WaitUntil([&] { return runs == 1; })) << c.name;
        EXPECT_EQ(threads->IdleCount(), 0u) << c.name;
        EXPECT_EQ(threads->AheadCount(), 0u) << c.name;
        release = true;
        ASSERT_TRUE(WaitUntil([&] { return threads->IdleCount() == 1; })) << c.name;
        EXPECT_EQ(runs.load(), 1) << c.name;
        EXPECT_EQ(threads->ThreadCount(), 1u) << c.name << ": a thread was idle, yet a new one was made";
    }
}

TEST_F(ActionThreadsTest, WakeAheadWakesNoThreadWhenNoneIsIdle)
{
    threads->WakeAhead();
    EXPECT_EQ(threads->ThreadCount(), 0u) << "a wake ahead makes no thread";
    EXPECT_EQ(threads->AheadCount(), 0u);

    std::atomic<bool> release { false }, running { false };
    threads->Run([&] {
        running = true;
        while (!release) std::this_thread::yield();
    });
    ASSERT_TRUE(WaitUntil([&] { return running.load(); }));
    threads->WakeAhead();
    EXPECT_EQ(threads->AheadCount(), 0u) << "the busy thread was taken for a wake ahead";
    // The next job gets a thread of its own beside the busy one.
    std::atomic<bool> second { false };
    threads->Run([&] { second = true; });
    EXPECT_TRUE(WaitUntil([&] { return second.load(); }));
    EXPECT_EQ(threads->ThreadCount(), 2u);
    release = true;
    EXPECT_TRUE(WaitUntil([&] { return threads->IdleCount() == 2; }));
}

TEST_F(ActionThreadsTest, ShutDownEndsAThreadWokenAheadAndRunWorksAfterIt)
{
    KeepOneThread();
    threads->WakeAhead();
    threads->ShutDown();
    EXPECT_EQ(threads->IdleCount(), 0u);
    EXPECT_EQ(threads->AheadCount(), 0u);
    EXPECT_EQ(threads->ThreadCount(), 0u);

    std::atomic<int> runs { 0 };
    threads->Run([&] { ++runs; });
    threads->WakeAhead();
    EXPECT_TRUE(WaitUntil([&] { return runs == 1 && threads->IdleCount() == 1; }));
}

TEST_F(ActionThreadsTest, JobsAndWakesAheadFromSeveralThreadsRunEachJobOnce)
{
    constexpr int Senders = 4;
    constexpr int JobsEach = 300;
    KeepOneThread();
    std::vector<std::atomic<int>> runs(Senders * JobsEach);
    std::vector<std::thread> senders;
    for (int s = 0; s < Senders; ++s) {
        senders.emplace_back([&, s] {
            for (int j = 0; j < JobsEach; ++j) {
                threads->WakeAhead();
                // Every third job comes late, after the woken thread may have slept again.
                if (j % 3 == 2) std::this_thread::yield();
                threads->Run([&runs, index = s * JobsEach + j] { ++runs[index]; });
            }
        });
    }
    for (auto& sender : senders) sender.join();
    const auto total = [&] {
        int sum = 0;
        for (const auto& run : runs) sum += run;
        return sum;
    };
    ASSERT_TRUE(WaitUntil([&] { return total() == Senders * JobsEach; }));
    for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << "job " << i;
    ASSERT_TRUE(WaitUntil([&] { return threads->IdleCount() == threads->ThreadCount(); }));
    EXPECT_EQ(threads->AheadCount(), 0u) << "a thread still waits ahead for a job that came";
}

TEST_F(ActionThreadsTest, AThreadWokenAheadOnItsWakersOwnCoreStillRunsTheJob)
{
    // Pinned to one core, the kept thread (made from here, it inherits the mask) and its waker share it.
    cpu_set_t before;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof(before), &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof(one), &one), 0);
    KeepOneThread();
    for (int round = 0; round < 20; ++round) {
        threads->WakeAhead();
        std::atomic<int> runs { 0 };
        threads->Run([&] { ++runs; });
        ASSERT_TRUE(WaitUntil([&] { return runs == 1 && threads->IdleCount() == 1; })) << round;
        EXPECT_EQ(threads->ThreadCount(), 1u) << round;
    }
    EXPECT_EQ(pthread_setaffinity_np(pthread_self(), sizeof(before), &before), 0);
}

}  // namespace
}  // namespace actionthreadstest
