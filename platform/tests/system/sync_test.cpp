/*
 * Checks events, semaphores, mutexes, waits, shared memory and critical sections against the
 * Windows rules. Objects are reached through handles, and a named one is shared by its openers
 * until its last use ends. Waits with a time-out follow the virtual clock when it is on, so tests
 * move time by hand and use the real clock just as a limit against hanging. Where threads are
 * involved, the checks hold whichever thread runs first.
 */
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/clock.h"

TEST(Sync, AutoResetEventWakesOneWaiterAndResets)
{
    HANDLE e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    // The set may come before or after the wait begins. The event keeps its state until a wait
    // takes it, so either order works.
    std::thread setter([e] { SetEvent(e); });
    EXPECT_EQ(WaitForSingleObject(e, INFINITE), WAIT_OBJECT_0);
    setter.join();
    // The wait above took the signal, so a second look finds the event reset.
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(e));
}

TEST(Sync, ManualResetEventStaysSetUntilReset)
{
    HANDLE e = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    ResetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    CloseHandle(e);
}

TEST(Sync, StaleHandleIsRejected)
{
    HANDLE e = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(e));
    HANDLE reused = CreateEventW(nullptr, TRUE, TRUE, nullptr);  // likely the same slot
    // Even if the slot is used again, the value differs, so calls through the old handle cannot
    // reach the new object.
    EXPECT_NE(reused, e);
    EXPECT_FALSE(CloseHandle(e));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(e));
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
    CloseHandle(reused);
}

TEST(Sync, NamedEventIsSharedWhileAHandleIsOpen)
{
    HANDLE a = CreateEventW(nullptr, TRUE, FALSE, L"SyncTest.Named");
    // Creation sets the last error on success too; that is how a caller tells a new object from
    // one that already existed, as in the second call.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE b = CreateEventW(nullptr, TRUE, FALSE, L"SyncTest.Named");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE c = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"SyncTest.Named");
    ASSERT_TRUE(c);
    SetEvent(b);
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(c, 0), WAIT_OBJECT_0);
    CloseHandle(a);
    CloseHandle(b);
    CloseHandle(c);
    // The name goes with the last of the three handles.
    EXPECT_FALSE(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"SyncTest.Named"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Sync, NameOfAnotherKindIsRefused)
{
    HANDLE e = CreateEventW(nullptr, TRUE, FALSE, L"SyncTest.Kind");
    // Events and semaphores share one set of names, so a name in use by another kind is an error
    // and not a second object.
    EXPECT_FALSE(CreateSemaphoreW(nullptr, 0, 1, L"SyncTest.Kind"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(e);
}

TEST(Sync, WaitForMultipleObjectsAnyAndAll)
{
    HANDLE e1 = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE e2 = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE both[] = { e1, e2 };
    SetEvent(e2);
    // The index of the signalled handle is added to WAIT_OBJECT_0. This wait also resets the
    // auto-reset event, so it has to be set again below.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    SetEvent(e2);
    // The first event is not set, so waiting for both fails and must leave the second one
    // signalled.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(e2, 0), WAIT_OBJECT_0);  // waitAll took nothing
    SetEvent(e1);
    SetEvent(e2);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e2, 0), WAIT_TIMEOUT);  // auto-reset taken by waitAll
    // A wait on no objects is an error, not an instant success.
    EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
    CloseHandle(e1);
    CloseHandle(e2);
}

// Waits blocked at once on objects of every kind, some on several, some on one object named
// twice: each is released by a change of its own objects, with the index of the one that did,
// and an auto-reset event releases one of its two waits per set. The waits end one by one, so
// each leaves its objects while others still wait on them.
TEST(Sync, BlockedWaitsAreReleasedByTheirOwnObjects)
{
    HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE automatic = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 2, nullptr);
    // Created as owned by this thread, so the wait that names it stays blocked until the release
    // below.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
    HANDLE unrelated = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct Wait {
        std::vector<HANDLE> handles;
        bool all { false };
        // The start value marks a wait that has not ended; it is none of the results expected
        // here.
        std::atomic<DWORD> result { 0xFFFF };
    };
    Wait waits[6];
    waits[0].handles = { unrelated, manual };
    // With the same event named twice, the lower index is the one reported, so the result is
    // WAIT_OBJECT_0.
    waits[1].handles = { automatic, automatic };
    waits[2].handles = { semaphore };
    waits[3].handles = { manual, semaphore };
    // This wait needs the event and a semaphore count at the same moment and must not hold on to
    // one while it lacks the other.
    waits[3].all = true;
    waits[4].handles = { unrelated, mutex };
    waits[5].handles = { automatic };
    std::vector<std::thread> threads;
    std::atomic<int> started { 0 };
    for (Wait& wait : waits) {
        threads.emplace_back([&wait, &started, mutex] {
            // Counted before the wait begins, so a thread may not be blocked yet when the count
            // reaches six. The objects keep their state, so a release that comes early is not
            // lost.
            ++started;
            // Long enough never to end a wait on a loaded machine; a time-out is a lost release.
            wait.result = WaitForMultipleObjects(static_cast<DWORD>(wait.handles.size()), wait.handles.data(),
                                                 wait.all ? TRUE : FALSE, 60'000);
            // A mutex belongs to the thread that won it, so it has to be released on this thread
            // and not by the test.
            if (wait.handles.back() == mutex && wait.result == WAIT_OBJECT_0 + 1) ReleaseMutex(mutex);
        });
    }
    const auto settle = [](const std::function<bool()>& done) {
        // Polls for at most 30 seconds of real time, less than the waits' own 60, so a lost
        // release is reported here first.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return done();
    };
    ASSERT_TRUE(settle([&] { return started == 6; }));
    const auto ended = [&](int i) { return waits[i].result != 0xFFFF; };

    ASSERT_TRUE(ReleaseMutex(mutex));
    ASSERT_TRUE(settle([&] { return ended(4); }));
    EXPECT_EQ(waits[4].result, WAIT_OBJECT_0 + 1);
    ASSERT_TRUE(ReleaseSemaphore(semaphore, 1, nullptr));
    // The semaphore's one count goes to one of its two waits; the other needs the event too.
    ASSERT_TRUE(settle([&] { return ended(2) || ended(3); }));
    // Sets of an event that is already set do not add up. The test therefore waits until one of
    // the two waits has taken this set before it sets the event again.
    SetEvent(automatic);
    ASSERT_TRUE(settle([&] { return ended(1) || ended(5); }));
    SetEvent(automatic);
    ASSERT_TRUE(settle([&] { return ended(1) && ended(5); }));
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);  // each set taken once
    ASSERT_TRUE(ReleaseSemaphore(semaphore, 1, nullptr));
    // Being manual-reset, it releases both the wait for either event and the one for all objects,
    // which also takes the second semaphore count.
    SetEvent(manual);
    ASSERT_TRUE(settle([&] { return ended(0) && ended(2) && ended(3); }));
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(waits[0].result, WAIT_OBJECT_0 + 1);
    EXPECT_EQ(waits[1].result, WAIT_OBJECT_0);
    EXPECT_EQ(waits[2].result, WAIT_OBJECT_0);
    EXPECT_EQ(waits[3].result, WAIT_OBJECT_0);
    EXPECT_EQ(waits[5].result, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);  // both counts taken
    for (HANDLE handle : { manual, automatic, semaphore, mutex, unrelated }) CloseHandle(handle);
}

TEST(Sync, SemaphoreCountsAndRefusesOverflow)
{
    HANDLE s = CreateSemaphoreW(nullptr, 1, 2, nullptr);
    LONG previous = -1;
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
    // The count is 0 of at most 2, so adding 2 just fits. One more is refused in the next call.
    EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(ReleaseSemaphore(s, 1, nullptr));
    CloseHandle(s);
}

TEST(Sync, UnnamedMutexIsReentrantAndOwnedByOneThread)
{
    HANDLE m = CreateMutexW(nullptr, TRUE, nullptr);
    // Creation as owner counts as the first hold and this wait as the second, so two releases are
    // needed; the third fails because the thread no longer owns the mutex.
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    DWORD other = 0;
    std::thread([&] { other = WaitForSingleObject(m, 0); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));
    std::thread([&] {
        other = WaitForSingleObject(m, 0);
        // Released on the thread that took it, as a thread that ends while it owns a mutex leaves
        // it abandoned.
        ReleaseMutex(m);
    }).join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
    CloseHandle(m);
}

TEST(Sync, WaitTimeOutAndSleepFollowTheVirtualClock)
{
    platform::UseVirtualClock(true, 1000);
    HANDLE e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // Marks a wait that has not returned, as WAIT_TIMEOUT and WAIT_OBJECT_0 are both possible
    // results.
    std::atomic<DWORD> result { 0xDEAD };
    std::atomic<bool> slept { false };
    // How far the test had moved the clock when each ended.
    std::atomic<std::uint64_t> advanced { 0 }, sleptAt { 0 }, waitedAt { 0 };
    std::thread waiter([&] {
        result = WaitForSingleObject(e, 500);
        waitedAt = advanced.load();
    });
    std::thread sleeper([&] {
        Sleep(300);
        sleptAt = advanced.load();
        slept = true;
    });
    // Each reads the clock when it begins, at the latest now: short of 300 ms of the clock
    // neither ends, however late it began. Each step gives them a moment, in which an early
    // end would show.
    const auto step = [&](std::uint64_t ms) {
        // Raised before the clock moves, so a thread woken by the move reads a total that already
        // includes it. In the other order it could note 299 for a sleep of 300.
        advanced += ms;
        platform::AdvanceVirtualClock(ms);
        // Gives up the processor up to 200 times, and stops sooner once both threads have ended.
        for (int i = 0; i < 200 && (!slept || result.load() == 0xDEADu); ++i) std::this_thread::yield();
    };
    step(299);
    EXPECT_FALSE(slept.load());
    EXPECT_EQ(result.load(), 0xDEADu);
    // Then the clock moves a millisecond a step until both have ended.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!slept || result.load() == 0xDEADu) && std::chrono::steady_clock::now() < until) step(1);
    EXPECT_TRUE(slept.load()) << "still sleeping after " << advanced.load() << " ms of the clock";
    EXPECT_EQ(result.load(), WAIT_TIMEOUT) << "still waiting after " << advanced.load() << " ms of the clock";
    // A wait still going ends on the real clock.
    platform::UseVirtualClock(false);
    waiter.join();
    sleeper.join();
    // A lower bound only: a thread that began after some steps ends that much later on the clock.
    EXPECT_GE(sleptAt.load(), 300u);
    EXPECT_GE(waitedAt.load(), 500u);
    CloseHandle(e);
}

TEST(Sync, AWaitSinceAnEarlierTimeCountsTheTimeBeforeTheCall)
{
    platform::UseVirtualClock(true, 1000);
    HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const std::uint64_t since = platform::NowMs();
    platform::AdvanceVirtualClock(500);
    // The time-out counts from the given moment: 500 ms have already passed, so nothing of it is
    // left and the call must not block.
    EXPECT_EQ(WaitForSingleObjectSince(e, 500, since), WAIT_TIMEOUT) << "ran out before the call";

    // 300 ms left of 800, whenever the waiter begins.
    std::atomic<DWORD> result { 0xDEAD };
    std::thread waiter([&] { result = WaitForSingleObjectSince(e, 800, since); });
    // 500 and 299 make 799 ms since the start, one short of the 800 allowed. The next step reaches
    // it.
    platform::AdvanceVirtualClock(299);
    EXPECT_EQ(result.load(), 0xDEADu);
    platform::AdvanceVirtualClock(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (result.load() == 0xDEADu && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    EXPECT_EQ(result.load(), WAIT_TIMEOUT);
    platform::UseVirtualClock(false);  // a wait still going ends on the real clock
    waiter.join();

    SetEvent(e);
    // A signalled object wins over a time-out that has long run out.
    EXPECT_EQ(WaitForSingleObjectSince(e, 0, since), WAIT_OBJECT_0);
    ASSERT_TRUE(CloseHandle(e));
    EXPECT_EQ(WaitForSingleObjectSince(e, 0, since), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Sync, NamedFileMappingSharesMemoryInsideTheProcess)
{
    // INVALID_HANDLE_VALUE asks for plain shared memory with no file behind it.
    HANDLE a = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, L"SyncTest.Block");
    ASSERT_TRUE(a);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // A size of zero maps the whole block, and fresh memory reads as zero up to its last byte.
    auto* p = static_cast<char*>(MapViewOfFile(a, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[4095], 0);
    std::strcpy(p + 100, "shared");
    CloseHandle(a);  // the view keeps the block

    // The name can still be opened although its handle is closed, because the first view holds the
    // block.
    HANDLE b = OpenFileMappingW(FILE_MAP_READ, FALSE, L"SyncTest.Block");
    ASSERT_TRUE(b);
    // The view starts at byte 100, so the text is at its very beginning. Windows itself wants
    // offsets in multiples of its allocation granularity; here any byte will do.
    auto* q = static_cast<char*>(MapViewOfFile(b, FILE_MAP_READ, 0, 100, 16));
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q, "shared");
    // 4000 and 200 make 4200, past the end of the 4096-byte block, so no view is given.
    EXPECT_EQ(MapViewOfFile(b, FILE_MAP_READ, 0, 4000, 200), nullptr);
    EXPECT_TRUE(UnmapViewOfFile(q));
    EXPECT_FALSE(UnmapViewOfFile(q));
    EXPECT_TRUE(UnmapViewOfFile(p));
    CloseHandle(b);
    // With both views and both handles gone, the block and its name are gone too.
    EXPECT_FALSE(OpenFileMappingW(FILE_MAP_READ, FALSE, L"SyncTest.Block"));
}

TEST(Sync, CriticalSectionIsReentrant)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    // The owner may enter again, and each entry needs its own leave, hence the two below.
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    BOOL other = TRUE;
    // Tried on another thread, because on this one the call would succeed as a further entry.
    std::thread([&] { other = TryEnterCriticalSection(&cs); }).join();
    EXPECT_FALSE(other);
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    DeleteCriticalSection(&cs);
}
