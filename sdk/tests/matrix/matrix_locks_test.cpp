#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/clock.h"
#include "sdk/matrix/CCSLock.h"
#include "sdk/matrix/CEventT.h"
#include "sdk/matrix/CLockValue.h"

namespace matrix_locks_test {

using namespace Veko::Matrix;

// The same thread nests without blocking itself; another thread gets in only after the
// outermost leave.
TEST(CCSLock, NestsOnOneThreadAndShutsOthersOutUntilTheLastLeave)
{
    CCSLock lock;
    lock.Enter();
    lock.Enter();
    {
        CAutoLock nested(lock);
    }
    std::atomic<int> stage { 0 };
    std::atomic<bool> waiting { false };
    int seen = -1;
    std::thread other([&] {
        waiting = true;
        CAutoLock guard(lock);
        seen = stage.load();
    });
    while (!waiting) std::this_thread::yield();
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    lock.Leave();
    stage = 1;
    lock.Leave();
    other.join();
    EXPECT_EQ(seen, 1);
    // Free again: this thread takes it at once.
    CAutoLock again(lock);
}

TEST(CLockValue, HoldsWhatWasSetAcrossThreads)
{
    CLockValue<std::uint32_t> value;
    EXPECT_EQ(value.Get(), 0u);
    std::thread writer([&] { value.Set(0xFFFFFFF0u); });
    writer.join();
    EXPECT_EQ(value.Get(), 0xFFFFFFF0u);
}

TEST(CEventT, ManualResetStaysSignalledAndAutoResetIsConsumedOnce)
{
    CEventT<1> manual;
    CEventT<0> automatic;
    EXPECT_EQ(WaitForSingleObject(manual.GetHandle(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(automatic.GetHandle(), 0), WAIT_TIMEOUT);
    SetEvent(manual.GetHandle());
    SetEvent(automatic.GetHandle());
    EXPECT_EQ(WaitForSingleObject(manual.GetHandle(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual.GetHandle(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic.GetHandle(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic.GetHandle(), 0), WAIT_TIMEOUT);
    ResetEvent(manual.GetHandle());
    EXPECT_EQ(WaitForSingleObject(manual.GetHandle(), 0), WAIT_TIMEOUT);

    // A thread waiting on the manual event wakes once it is signalled.
    std::thread waiter([&] { EXPECT_EQ(WaitForSingleObject(manual.GetHandle(), INFINITE), WAIT_OBJECT_0); });
    SetEvent(manual.GetHandle());
    waiter.join();
}

TEST(CEventT, TheDestructorClosesTheHandle)
{
    HANDLE handle;
    {
        CEventT<1> event;
        handle = event.GetHandle();
        ASSERT_TRUE(handle);
    }
    EXPECT_FALSE(CloseHandle(handle));
}

// A wait with a time-out ends through the layer's clock: an hour of virtual time, given in
// steps until the waiter is back; a real hour would leave it waiting, and the event then
// wakes it with another answer.
TEST(CEventT, ATimedWaitEndsWhenTheVirtualClockPassesItsTimeOut)
{
    platform::UseVirtualClock(true, 1000);
    CEventT<0> event;
    constexpr DWORD Waiting = 0xDEAD;
    std::atomic<DWORD> result { Waiting };
    std::thread waiter([&] { result = WaitForSingleObject(event.GetHandle(), 3'600'000); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (result == Waiting && std::chrono::steady_clock::now() < until) {
        platform::AdvanceVirtualClock(3'600'000);
        std::this_thread::yield();
    }
    if (result == Waiting) SetEvent(event.GetHandle());
    waiter.join();
    platform::UseVirtualClock(false);
    EXPECT_EQ(result.load(), DWORD(WAIT_TIMEOUT));
}

}  // namespace matrix_locks_test
