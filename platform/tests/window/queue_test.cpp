// Queue priorities, cross-thread sends (also into nested modal loops) and posting from workers.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "window_fixture.h"

namespace {

using namespace wintest;
namespace hl = platform::headless;

using QueueTest = WindowTest;

// Each message is dispatched as well as noted. WM_PAINT is made from the update region, not
// stored, so without dispatching it would be handed out again and the loop would not end. Messages
// posted during a dispatch are collected too.
std::vector<UINT> DrainOrder()
{
    std::vector<UINT> order;
    MSG msg;
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        DispatchMessageW(&msg);
    }
    return order;
}

// The work becomes due in the order timer, paint, post, and must come out the other way round.
// Retrieval goes by kind of message and not by which was ready first.
TEST_F(QueueTest, PostedOvertakesPaintAndTimerComesLast)
{
    HWND w = MakeActivePopup(10, 10, 100, 100);
    SetTimer(w, 7, 50, nullptr);
    // The clock moves by exactly one period, so the timer is due before anything else is
    // requested.
    hl::AdvanceClock(50);
    InvalidateRect(w, nullptr, TRUE);
    PostMessageW(w, WM_USER + 1, 0, 0);
    EXPECT_EQ(Names(DrainOrder()), Names({ WM_USER + 1, WM_PAINT, WM_TIMER }));
    KillTimer(w, 7);
}

TEST_F(QueueTest, ThreeInvalidationsGiveOnePaint)
{
    HWND w = MakeActivePopup(10, 10, 100, 100);
    int paints = 0;
    CurrentHandler() = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_PAINT) ++paints;
        return false;
    };
    // Two separate rectangles and then the whole window are invalidated. They gather in a single
    // update region, so one WM_PAINT covers all three.
    RECT a { 0, 0, 10, 10 }, b { 20, 20, 30, 30 };
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);
    InvalidateRect(w, nullptr, FALSE);
    hl::PumpUntilIdle();
    EXPECT_EQ(paints, 1);
    RECT update;
    // Handling that one paint must also have emptied the region, otherwise another WM_PAINT would
    // follow.
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(QueueTest, TimerRepeatsWithoutPilingUp)
{
    HWND w = MakeActivePopup(10, 10, 100, 100);
    int ticks = 0;
    CurrentHandler() = [&](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT&) {
        if (msg == WM_TIMER && wp == 3) ++ticks;
        return false;
    };
    SetTimer(w, 3, 100, nullptr);
    // One millisecond short of the period nothing may fire yet.
    hl::AdvanceClock(99);
    hl::PumpUntilIdle();
    EXPECT_EQ(ticks, 0);
    hl::AdvanceClock(1000);  // ten periods missed: one WM_TIMER
    hl::PumpUntilIdle();
    EXPECT_EQ(ticks, 1);
    // The missed periods are not made up afterwards: one more period brings one more tick, for a
    // total of 2.
    hl::AdvanceClock(100);
    hl::PumpUntilIdle();
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(KillTimer(w, 3));
    hl::AdvanceClock(500);
    hl::PumpUntilIdle();
    EXPECT_EQ(ticks, 2);
    // The first KillTimer removed the timer, so a second one finds nothing and reports failure.
    EXPECT_FALSE(KillTimer(w, 3));
}

// A timer procedure is a plain function pointer and cannot capture, so its count lives here. Two
// tests share the counter, and each sets it to zero before arming its timer.
int g_threadTimerCalls = 0;
void ThreadTimerProc(HWND hwnd, UINT msg, UINT_PTR, DWORD)
{
    // A timer without a window reports a null handle, so calls made for a window's timer are not
    // counted.
    if (!hwnd && msg == WM_TIMER) ++g_threadTimerCalls;
}

TEST_F(QueueTest, ThreadTimerCallsItsProcedure)
{
    g_threadTimerCalls = 0;
    // Without a window the passed id is not used and SetTimer picks one. The returned value is
    // what KillTimer needs later.
    const UINT_PTR id = SetTimer(HWND(), 0, 20, ThreadTimerProc);
    ASSERT_NE(id, 0u);
    hl::AdvanceClock(20);
    hl::PumpUntilIdle();
    EXPECT_EQ(g_threadTimerCalls, 1);
    EXPECT_TRUE(KillTimer(HWND(), id));
}

// A hold turns a real clock virtual and gives back only what it took: a timer armed under it
// counts only the advanced time, and a nested hold leaves the clock held.
TEST(HeldClock, ATimerArmedUnderAHoldCountsOnlyTheAdvancedTimeAndOnlyTheOuterHoldLetsGo)
{
    // This test uses no fixture, so it saves the clock mode itself and puts it back at the end. It
    // starts from the real clock because a hold over an already virtual one would have nothing to
    // give back.
    const bool wasVirtual = platform::IsVirtualClock();
    platform::UseVirtualClock(false);
    {
        const hl::HeldClock outer;
        ASSERT_TRUE(platform::IsVirtualClock());
        g_threadTimerCalls = 0;
        const UINT_PTR id = SetTimer(HWND(), 0, 100, ThreadTimerProc);
        ASSERT_NE(id, 0u);
        hl::AdvanceClock(99);
        hl::PumpUntilIdle();
        EXPECT_EQ(g_threadTimerCalls, 0);
        { const hl::HeldClock inner; }
        // The inner hold has been created and destroyed by now. If it had let go of the clock,
        // real time would be running and the remaining millisecond could no longer be controlled.
        EXPECT_TRUE(platform::IsVirtualClock());
        // 99 + 1 reaches the period of 100, so the call comes now and not before.
        hl::AdvanceClock(1);
        hl::PumpUntilIdle();
        EXPECT_EQ(g_threadTimerCalls, 1);
        // The timer is removed while the clock is still held, so it cannot fire on real time once
        // the outer hold ends.
        EXPECT_TRUE(KillTimer(HWND(), id));
    }
    EXPECT_FALSE(platform::IsVirtualClock());
    if (wasVirtual) platform::UseVirtualClock(true, 1'000'000);
}

TEST_F(QueueTest, QuitComesAfterPostedMessagesAndEndsGetMessage)
{
    // Quit is requested first but handed out last: WM_QUIT is held back while posted messages are
    // waiting.
    PostQuitMessage(3);
    // If this message were wrongly delivered to the calling thread, it would be the first one
    // GetMessageW returns below.
    PostThreadMessageW(0, 0, 0, 0);  // unknown thread
    // A post with a null window goes to the calling thread's own queue.
    PostMessageW(HWND(), WM_USER + 5, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 5);
    // GetMessageW returns FALSE for WM_QUIT but still fills in the message, so the exit code 3 can
    // be read from wParam.
    EXPECT_FALSE(GetMessageW(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(QueueTest, WorkerPostsReachTheWindowThread)
{
    HWND w = MakeActivePopup(10, 10, 100, 100);
    std::vector<WPARAM> got;
    std::thread::id seen;
    CurrentHandler() = [&](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT&) {
        if (msg != WM_USER + 2) return false;
        got.push_back(wp);
        seen = std::this_thread::get_id();
        return true;
    };
    // PostMessageW does not wait for the receiver, so the worker can finish and be joined before
    // this thread pumps at all. With SendMessageW the join would block both threads for good.
    std::thread worker([w] {
        for (WPARAM i = 0; i < 100; ++i) PostMessageW(w, WM_USER + 2, i, 0);
    });
    worker.join();
    hl::PumpUntilIdle();
    ASSERT_EQ(got.size(), 100u);
    // Posts from one thread keep their order, and all are handled on the window's thread. The
    // vector therefore needs no lock.
    for (WPARAM i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
    EXPECT_EQ(seen, std::this_thread::get_id());
}

TEST_F(QueueTest, WorkerSendIsAnsweredInsideNestedModalLoop)
{
    HWND w = MakeActivePopup(10, 10, 100, 100);
    std::atomic<LRESULT> answer { 0 };
    std::thread::id handledOn;
    bool inModal = false;
    // This handler is entered again while it is still running. The outer call, for +10, runs the
    // loop, and the worker's +11 arrives through that loop as a nested call on the same thread.
    CurrentHandler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg == WM_USER + 10) {
            // A modal loop on this very pump, started from inside a handler.
            inModal = true;
            std::thread worker([hwnd, &answer] {
                answer = SendMessageW(hwnd, WM_USER + 11, 0, 0);
                PostMessageW(hwnd, WM_USER + 12, 0, 0);
            });
            MSG m;
            // The worker's send is answered inside GetMessageW and is not returned as a message.
            // The loop ends on +12, which the worker posts after its send has come back, so the
            // answer is stored by then.
            while (GetMessageW(&m, HWND(), 0, 0)) {
                if (m.message == WM_USER + 12) break;
                DispatchMessageW(&m);
            }
            // Joining before the loop would deadlock: the worker waits for this thread to answer,
            // and this thread would wait for the worker.
            worker.join();
            inModal = false;
            return true;
        }
        if (msg == WM_USER + 11) {
            handledOn = std::this_thread::get_id();
            // The value 42 proves that the send was handled while the loop was running, and -1
            // would mean it came in outside it.
            result = inModal ? 42 : -1;
            return true;
        }
        return false;
    };
    SendMessageW(w, WM_USER + 10, 0, 0);
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST_F(QueueTest, SendToThreadOutsideThePumpWaits)
{
    HWND w = MakeActivePopup(10, 10, 100, 100);
    std::atomic<bool> handled { false };
    CurrentHandler() = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_USER + 20) return false;
        handled = true;
        result = 7;
        return true;
    };
    // The launch policy forces a separate thread. A deferred call would run on this one inside
    // get() and never wait for a pump.
    auto reply = std::async(std::launch::async, [w] { return SendMessageW(w, WM_USER + 20, 0, 0); });
    // This thread is busy, not pumping: the send stays pending until it retrieves messages.
    while (!(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)) std::this_thread::yield();
    EXPECT_FALSE(handled.load());
    // A zero wait merely polls: the sender must still be blocked because nothing has answered it.
    EXPECT_NE(reply.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    MSG msg;
    // Even a peek that removes nothing runs the pending sends from other threads. Its return value
    // does not matter here, since the effect is checked through the flag.
    PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(handled.load());
    EXPECT_EQ(reply.get(), 7);
}

TEST_F(QueueTest, ThreadsSendingToEachOtherDoNotDeadlock)
{
    HWND mine = MakeActivePopup(10, 10, 100, 100);
    std::promise<HWND> theirsMade;
    std::atomic<bool> stop { false };
    // A window belongs to the thread that creates it, so messages sent to it run there. This
    // thread must keep peeking, or the main thread's send would not be answered.
    std::thread other([&] {
        HWND theirs = CreateWindowExW(0, kClass, L"other", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
        theirsMade.set_value(theirs);
        MSG m;
        while (!stop) {
            if (PeekMessageW(&m, HWND(), 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            else std::this_thread::yield();
        }
        // The window has to be destroyed by the thread that made it, so this happens here after
        // the stop flag and not in the test body.
        DestroyWindow(theirs);
    });
    // This waits until the other thread has created its window, so the handle is valid before it
    // is used.
    HWND theirs = theirsMade.get_future().get();
    const auto mainId = std::this_thread::get_id();
    // The same handler runs on both threads and tells them apart by thread id. wParam 0 starts the
    // round trip, and 1 marks the call back into the main thread, which ends the recursion.
    CurrentHandler() = [&](HWND hwnd, UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
        if (msg != WM_USER + 30) return false;
        if (std::this_thread::get_id() == mainId) {
            result = wp == 0 ? SendMessageW(theirs, WM_USER + 30, 1, 0) + 1 : 100;
        } else {
            // On the other thread: call back into the main thread, which is blocked in its send.
            result = SendMessageW(mine, WM_USER + 30, 1, 0) + 10;
        }
        (void)hwnd;
        return true;
    };
    // The main thread sends to the other, which sends back while the main thread is still blocked.
    // The innermost call gives 100, the other thread adds 10 and the main thread adds 1, which
    // makes 111.
    EXPECT_EQ(SendMessageW(mine, WM_USER + 30, 0, 0), 111);
    stop = true;
    other.join();
    EXPECT_FALSE(IsWindow(theirs));
}

// A thread's windows go away when it ends. The join makes sure that has happened and that the
// handle has been written before it is read.
TEST_F(QueueTest, SendToWindowOfEndedThreadReturnsZero)
{
    HWND orphan;
    std::thread t([&] {
        orphan = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    });
    t.join();
    EXPECT_FALSE(IsWindow(orphan));
    // With no thread left to answer, the send must return at once instead of waiting.
    EXPECT_EQ(SendMessageW(orphan, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(orphan, WM_USER, 0, 0));
}

TEST_F(QueueTest, PeekWithFiltersLeavesOtherMessages)
{
    HWND a = MakeActivePopup(10, 10, 100, 100);
    HWND b = Make(WS_POPUP, 200, 10, 100, 100);
    PostMessageW(a, WM_USER + 1, 0, 0);
    PostMessageW(b, WM_USER + 2, 0, 0);
    PostMessageW(a, WM_USER + 3, 0, 0);
    MSG msg;
    // Filtering by window reaches past the older post for a and takes b's message, while a's stays
    // in place.
    ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    // The first of these two identical peeks leaves the message queued, so the second must find it
    // again and take it.
    ASSERT_TRUE(PeekMessageW(&msg, HWND(), WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, HWND(), WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    // The range covers all three numbers, but +2 and +3 are already gone, so +1 is what remains
    // and the next peek finds nothing.
    ASSERT_TRUE(PeekMessageW(&msg, HWND(), WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_FALSE(PeekMessageW(&msg, HWND(), WM_USER, WM_USER + 10, PM_REMOVE));
}

// Posted messages the filter passes over must not keep a peek looking: it answers FALSE at once.
TEST_F(QueueTest, PeekFindingNothingThroughItsFiltersReturns)
{
    HWND a = MakeActivePopup(10, 10, 100, 100);
    HWND b = Make(WS_POPUP, 200, 10, 100, 100);
    // Messages left from creating the windows are worked off first, so the two posts below are all
    // that the final drain finds.
    hl::PumpUntilIdle();
    PostMessageW(b, WM_USER + 2, 0, 0);
    PostMessageW(a, WM_USER + 1, 0, 0);
    struct Case {
        HWND filter;
        UINT lo, hi;
    };
    // The rows miss in different ways: the first two name a queued number but the wrong window,
    // and the last two a number nobody posted. A check of just one of the two filters would
    // wrongly return a message.
    const Case cases[] = {
        { a, WM_USER + 2, WM_USER + 2 },
        { b, WM_USER + 1, WM_USER + 1 },
        { HWND(), WM_USER + 5, WM_USER + 5 },
        { a, WM_USER + 5, WM_USER + 9 },
    };
    // A peek that never returns would hang the run; end it with a message instead.
    std::atomic<bool> done { false };
    // The guard looks 400 times at intervals of 50 milliseconds, about 20 seconds in all, and then
    // aborts the process, since a stuck call cannot be interrupted from another thread. Setting
    // the flag lets it finish within one interval.
    std::thread guard([&] {
        for (int i = 0; i < 400 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done) {
            std::fputs("PeekMessageW did not return\n", stderr);
            std::abort();
        }
    });
    MSG msg;
    for (const Case& c : cases) EXPECT_FALSE(PeekMessageW(&msg, c.filter, c.lo, c.hi, PM_REMOVE)) << c.lo;
    done = true;
    guard.join();
    // Both posts are still there in their posting order, although every peek asked for removal.
    EXPECT_EQ(Names(DrainOrder()), Names({ WM_USER + 2, WM_USER + 1 }));
}

TEST_F(QueueTest, LongQueueKeepsOrderThroughFilteredTakesAndDestroyedWindows)
{
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND b = Make(WS_POPUP, 20, 0, 10, 10);
    hl::PumpUntilIdle();
    // Far more than one block of the queue, wrapped around by the takes in between.
    for (UINT i = 0; i < 100; ++i) {
        // Even numbers go to a and odd ones to b.
        PostMessageW(i % 2 ? b : a, WM_USER + i, 0, 0);
        if (i % 10 == 9) {
            MSG msg;
            // Every tenth round takes one message out of the middle: number 4 at i = 9, 14 at i =
            // 19, and so on up to 94. These are even, so they all belong to a.
            ASSERT_TRUE(PeekMessageW(&msg, HWND(), WM_USER + i - 5, WM_USER + i - 5, PM_REMOVE));
        }
    }
    // Destroying b drops its 50 queued posts without disturbing those of a around them.
    DestroyWindow(b);
    std::vector<UINT> expected;
    // Of the 50 even numbers the 10 ending in 4 are already taken, so 40 remain, in ascending
    // order.
    for (UINT i = 0; i < 100; ++i)
        if (i % 2 == 0 && i % 10 != 4) expected.push_back(WM_USER + i);
    std::vector<UINT> order = DrainOrder();
    // Messages the system makes for the windows are below WM_USER and are not part of what is
    // compared.
    std::erase_if(order, [](UINT m) { return m < WM_USER; });
    EXPECT_EQ(order, expected);
}

// The same message is sent again after each change of the window. An answer carried over from an
// earlier send would show up as the wrong number.
TEST_F(QueueTest, RepeatedSendsFollowSubclassingAndDestruction)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    CurrentHandler() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_USER) return false;
        r = 1;
        return true;
    };
    EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 1);
    EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 1);
    static constexpr WNDPROC kTwo = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 2; };
    // SetWindowLongPtrW returns the procedure it replaces. Putting that value back must bring the
    // first answer, 1, back as well.
    const auto old = SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(kTwo));
    EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 2);
    SetWindowLongPtrW(w, GWLP_WNDPROC, old);
    EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 1);
    DestroyWindow(w);
    // The error code is cleared first because a result of 0 is also a legal answer. The code is
    // what shows that the send failed.
    SetLastError(0);
    EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace

namespace {

// The cleanup function gets just the message, so what it saw is kept at file level for the test to
// read.
std::vector<std::pair<UINT, WPARAM>> g_purgedByCleanup;
bool g_lockFreeInCleanup { false };

// The cleanup runs once for each dropped post. The IsWindow answer also shows that the window is
// already gone by the time it is called, and the flag keeps the result of the last call.
void RecordPurged(const MSG& message)
{
    g_purgedByCleanup.emplace_back(message.message, message.wParam);
    // The window lock is released: the cleanup may use the window functions.
    g_lockFreeInCleanup = IsWindow(message.hwnd) == FALSE;
}

}  // namespace

TEST_F(QueueTest, PostsDroppedWithTheirWindowGoToItsCleanupOutsideTheLock)
{
    g_purgedByCleanup.clear();
    HWND doomed = MakeActivePopup(10, 10, 50, 50);
    HWND other = MakeActivePopup(70, 10, 50, 50);
    HWND plain = MakeActivePopup(130, 10, 50, 50);
    // One window of three gets a cleanup, so the two destroyed ones can be compared: posts for
    // doomed are recorded, while the one for plain disappears without a trace.
    EXPECT_TRUE(SetPurgedMessageCleanup(doomed, RecordPurged));
    PostMessageW(doomed, WM_USER + 1, 11, 0);
    PostMessageW(other, WM_USER + 2, 22, 0);
    PostMessageW(doomed, WM_USER + 3, 33, 0);
    PostMessageW(plain, WM_USER + 4, 44, 0);
    DestroyWindow(doomed);
    DestroyWindow(plain);
    // Both of doomed's posts are handed over in posting order, although a message for another
    // window was queued between them.
    EXPECT_EQ(g_purgedByCleanup, (std::vector<std::pair<UINT, WPARAM>> { { WM_USER + 1, 11 }, { WM_USER + 3, 33 } }));
    EXPECT_TRUE(g_lockFreeInCleanup);
    // The other window's post is still delivered, and a handled post never reaches a cleanup.
    EXPECT_TRUE(SetPurgedMessageCleanup(other, RecordPurged));
    // This post is delivered before its window is destroyed, so the destruction finds nothing to
    // hand over and the recorded count stays at 2.
    EXPECT_EQ(Names(DrainOrder()), Names({ WM_USER + 2 }));
    DestroyWindow(other);
    EXPECT_EQ(g_purgedByCleanup.size(), 2u);
    // A window that has been destroyed no longer accepts a cleanup.
    EXPECT_FALSE(SetPurgedMessageCleanup(doomed, RecordPurged));
}
