// The backend starts only with a display; its thread's waits sleep in GLib and wake for posts,
// sends and timers of other threads.
#include <atomic>
#include <thread>

#include "desktop_fixture.h"

namespace {

using namespace desktoptest;

// Start must refuse in two cases: with VEKO_HEADLESS set to 1, and with DISPLAY missing. Both
// checks are skipped when the backend already runs in this process, since these variables could
// then no longer decide its start.
TEST(DesktopStartTest, StaysHeadlessWithoutADisplayOrWhenAsked)
{
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may not outlive the unsetenv below; afterwards the
    // pointer serves only to tell whether DISPLAY was set.
    const std::string saved = display ? display : "";
    setenv("VEKO_HEADLESS", "1", 1);
    if (!platform::desktop::IsRunning()) {
        EXPECT_FALSE(platform::desktop::Start());
    }
    unsetenv("VEKO_HEADLESS");
    if (!platform::desktop::IsRunning()) {
        unsetenv("DISPLAY");
        EXPECT_FALSE(platform::desktop::Start());
        EXPECT_TRUE(platform::headless::IsHeadless());
    }
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

using DesktopPumpTest = DesktopTest;

TEST_F(DesktopPumpTest, WorkerPostWakesGetMessageWaitingInTheDisplayLoop)
{
    EXPECT_FALSE(platform::headless::IsHeadless());
    HWND w = MakeTop(WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
    // The pause makes it likely that GetMessageW is already asleep when the post comes, so the
    // wake-up itself is tested.
    std::thread late([w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessageW(w, WM_USER + 90, 7, 0);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, HWND(), WM_USER + 90, WM_USER + 90));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.wParam, 7u);
    late.join();
}

TEST_F(DesktopPumpTest, CrossThreadSendIsAnsweredWhileTheUiThreadWaits)
{
    HWND w = MakeTop(WS_POPUP, 0, 0, 10, 10);
    std::atomic<LRESULT> answer { 0 };
    // SendMessageW blocks this thread until the UI thread answers, so the join comes after the
    // message loop. Zero means "no answer yet", which works because the expected length is 12.
    std::thread sender([&] { answer = SendMessageW(w, WM_GETTEXTLENGTH, 0, 0); });
    const std::uint64_t deadline = platform::NowMs() + kDeadlineMs;
    // GetMessageW runs incoming sends and returns only for the timer that bounds the wait.
    SetTimer(w, 1, 20, nullptr);
    MSG msg;
    while (answer == 0 && platform::NowMs() < deadline && GetMessageW(&msg, HWND(), 0, 0)) DispatchMessageW(&msg);
    sender.join();
    EXPECT_EQ(answer, static_cast<LRESULT>(std::wcslen(L"desktop test")));
}

TEST_F(DesktopPumpTest, TimersFireWhileWaitingInTheDisplayLoop)
{
    HWND w = MakeTop(WS_POPUP, 0, 0, 10, 10);
    SetTimer(w, 5, 25, nullptr);
    int fired = 0;
    MSG msg;
    // Messages are only counted, not dispatched; five ticks at 25 ms take about 125 ms.
    while (fired < 5 && GetMessageW(&msg, HWND(), 0, 0))
        if (msg.message == WM_TIMER && msg.hwnd == w && msg.wParam == 5) ++fired;
    EXPECT_EQ(fired, 5);
    KillTimer(w, 5);
}

}  // namespace
