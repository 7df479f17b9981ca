#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/Lock.h"
#include "sdk/core/Monitor.h"
#include "sdk/core/Mutex.h"
#include "sdk/core/RecMutex.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace lock_test {

using namespace Veko::Utility;
using namespace std::chrono_literals;

namespace {

std::wstring PrintOf(const Exception& e)
{
    std::wostringstream out;
    e.Print(out);
    return out.str();
}

// Runs fn and returns what it printed when it raised a ThreadSyscallException, else "".
std::wstring SyscallFailureOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const ThreadSyscallException& e) {
        return PrintOf(e);
    }
    return L"";
}

std::wstring ErrorSuffix(int error)
{
    return L"syscall exception: " + std::to_wstring(error);
}

bool EndsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

template <class Lock>
bool TryLockFromAnotherThread(Lock& lock)
{
    bool taken = false;
    std::thread([&] {
        taken = lock.tryLock();
        if (taken) lock.unlock();
    }).join();
    return taken;
}

using RecMonitor = Veko::Utility::Monitor<RecMutex>;

// Waiters that each wait once on a monitor and count themselves when woken.
class Waiters {
public:
    Waiters(RecMonitor& monitor, int count) : m_monitor(monitor)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                LockT<RecMonitor> lock(m_monitor);
                ++m_waiting;
                m_monitor.wait();
                ++m_woken;
            });
        // Waiters count themselves under the monitor and leave it only by waiting.
        while (Read(m_waiting) < count)
            std::this_thread::sleep_for(1ms);
    }
    ~Waiters()
    {
        {
            LockT<RecMonitor> lock(m_monitor);
            m_monitor.notifyAll();
        }
        for (auto& thread : m_threads)
            thread.join();
    }

    int Woken() { return Read(m_woken); }
    // Waits up to 5 s for `count` waiters to wake, then a moment for any surplus one.
    int WokenSettledAt(int count)
    {
        for (int i = 0; i < 5000 && Woken() < count; ++i)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(100ms);
        return Woken();
    }

private:
    int Read(const int& value)
    {
        LockT<RecMonitor> lock(m_monitor);
        return value;
    }

    RecMonitor& m_monitor;
    int m_waiting { 0 };
    int m_woken { 0 };
    std::vector<std::thread> m_threads;
};

}  // namespace

TEST(Locks, UnlockByAThreadThatDoesNotHoldTheLockRaisesEperm)
{
    Mutex mutex;
    RecMutex recMutex;
    EXPECT_TRUE(EndsWith(SyscallFailureOf([&] { mutex.unlock(); }), ErrorSuffix(EPERM)));
    EXPECT_TRUE(EndsWith(SyscallFailureOf([&] { recMutex.unlock(); }), ErrorSuffix(EPERM)));

    mutex.lock();
    recMutex.lock();
    std::thread([&] {
        EXPECT_TRUE(EndsWith(SyscallFailureOf([&] { mutex.unlock(); }), ErrorSuffix(EPERM)));
        EXPECT_TRUE(EndsWith(SyscallFailureOf([&] { recMutex.unlock(); }), ErrorSuffix(EPERM)));
    }).join();
    // Both are still held by this thread.
    EXPECT_FALSE(TryLockFromAnotherThread(recMutex));
    mutex.unlock();
    recMutex.unlock();
    EXPECT_TRUE(TryLockFromAnotherThread(recMutex));
}

TEST(Locks, MutexReentryRaisesInsteadOfHanging)
{
    Mutex mutex;
    LockT<Mutex> lock(mutex);
    EXPECT_TRUE(EndsWith(SyscallFailureOf([&] { mutex.lock(); }), ErrorSuffix(EDEADLK)));
}

TEST(Locks, RecMutexIsFreeOnlyAfterTheLastUnlock)
{
    RecMutex lock;
    lock.lock();
    EXPECT_TRUE(lock.tryLock());
    lock.lock();
    for (int held = 3; held > 0; --held) {
        EXPECT_FALSE(TryLockFromAnotherThread(lock)) << held;
        lock.unlock();
    }
    EXPECT_TRUE(TryLockFromAnotherThread(lock));
}

TEST(Locks, SecondReleaseOfALockGuardRaises)
{
    RecMutex mutex;
    LockT<RecMutex> lock(mutex);
    lock.release();
    EXPECT_TRUE(TryLockFromAnotherThread(mutex));
    try {
        lock.release();
        FAIL() << "no exception";
    } catch (const ThreadLockedException& e) {
        EXPECT_TRUE(EndsWith(PrintOf(e), L"Lock.h:74: Veko::ThreadLockedException")) << PrintOf(e);
    }
    EXPECT_TRUE(TryLockFromAnotherThread(mutex));
}

TEST(MonitorNotifications, AreDeliveredAtTheLastUnlock)
{
    struct Case {
        const char* name;
        std::function<void(RecMonitor&)> notifyUnderLock;
        int woken;
    };
    const Case cases[] = {
        { "two notify", [](RecMonitor& m) { m.notify(); m.notify(); }, 2 },
        { "notifyAll after notify", [](RecMonitor& m) { m.notify(); m.notifyAll(); }, 3 },
        { "notify after notifyAll", [](RecMonitor& m) { m.notifyAll(); m.notify(); }, 3 },
        { "nested lock, inner unlock delivers nothing",
          [](RecMonitor& m) {
              m.lock();
              m.notify();
              m.unlock();
          },
          1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecMonitor monitor;
        Waiters waiters(monitor, 3);
        monitor.lock();
        c.notifyUnderLock(monitor);
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(waiters.Woken(), 0) << "woken before the holder let go";
        monitor.unlock();
        EXPECT_EQ(waiters.WokenSettledAt(c.woken), c.woken);
    }
}

TEST(MonitorNotifications, ReachOtherWaitersBeforeTheHolderSleeps)
{
    RecMonitor monitor;
    Waiters waiters(monitor, 1);
    bool holderWoke = false;
    std::thread holder([&] {
        LockT<RecMonitor> lock(monitor);
        monitor.notify();
        monitor.wait();
        holderWoke = true;
    });
    EXPECT_EQ(waiters.WokenSettledAt(1), 1);
    {
        LockT<RecMonitor> lock(monitor);
        EXPECT_FALSE(holderWoke);
        monitor.notify();
    }
    holder.join();
    EXPECT_TRUE(holderWoke);
}

TEST(MonitorNotifications, WaitWithoutHoldingTheMonitorRaisesAndCostsNoWakeUp)
{
    RecMonitor monitor;
    EXPECT_TRUE(EndsWith(SyscallFailureOf([&] { monitor.wait(); }), ErrorSuffix(EPERM)));
    Waiters waiters(monitor, 2);
    monitor.lock();
    monitor.notify();
    monitor.unlock();
    EXPECT_EQ(waiters.WokenSettledAt(1), 1);
}

TEST(MonitorNotifications, WaitKeepsTheHoldersNestingDepth)
{
    RecMonitor monitor;
    bool waiting = false;
    std::wstring thirdUnlock;
    std::thread waiter([&] {
        monitor.lock();
        monitor.lock();
        waiting = true;
        monitor.wait();
        monitor.unlock();
        monitor.unlock();
        thirdUnlock = SyscallFailureOf([&] { monitor.unlock(); });
    });
    for (;;) {
        LockT<RecMonitor> lock(monitor);  // taken only while the waiter is outside or in wait
        if (waiting) {
            monitor.notify();
            break;
        }
    }
    waiter.join();
    EXPECT_TRUE(EndsWith(thirdUnlock, ErrorSuffix(EPERM))) << thirdUnlock;
}

}  // namespace lock_test
