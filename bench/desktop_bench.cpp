// The desktop backend against headless: cross-thread post round trips, how soon a post wakes
// a GetMessageW waiting in GLib, how often a 25 ms timer fires, and a full repaint and
// present of a 1920 x 1080 window with a 40 x 20 text grid. The desktop runs need a display
// (run under xvfb-run); headless runs come first, then the backend starts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/sync.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace {

constexpr int kRoundTrips = 100'000;
// Distinct ids let GetMessageW filter for exactly one of them, so a paint message left in the
// queue is not taken for a ping, pong or stamp.
constexpr UINT kPing = WM_USER + 1, kPong = WM_USER + 2, kStamp = WM_USER + 3;

// The 800 cells fill the window exactly: 20 * 96 = 1920 and 40 * 27 = 1080. Each text has seven
// characters (row 39, column 19 gives "1799.92"), well within the 16 of the buffer.
LRESULT GridProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint clears the update region; without the BeginPaint and EndPaint pair the window
        // would stay invalid and WM_PAINT would keep coming.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT all { 0, 0, 1920, 1080 };
        FillRect(dc, &all, HBRUSH(static_cast<std::uint32_t>(COLOR_WINDOW + 1)));
        SetBkMode(dc, TRANSPARENT);
        wchar_t cell[16];
        for (int row = 0; row < 40; ++row)
            for (int col = 0; col < 20; ++col) {
                const int n = std::swprintf(cell, 16, L"%d.%02d", 1000 + row * 20 + col, (row * 7 + col) % 100);
                TextOutW(dc, col * 96 + 4, row * 27 + 4, cell, n);
            }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND Window(const wchar_t* cls, WNDPROC proc, int cx, int cy)
{
    WNDCLASSEXW wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = cls;
    // The result is not checked: a run with another argument registers the same class name again,
    // and CreateWindowExW only needs the name to be known.
    RegisterClassExW(&wc);
    return CreateWindowExW(0, cls, L"", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, HWND(), HMENU(), HINSTANCE(), nullptr);
}

// False means the run is already marked as skipped and the caller must return before its loop.
// Benchmarks register Arg(0) before Arg(1), so the backend is stopped and started again from one
// benchmark to the next.
bool UseDesktop(benchmark::State& state, bool desktop)
{
    if (!desktop) {
        platform::desktop::Stop();
        return true;
    }
    if (platform::desktop::IsRunning() || platform::desktop::Start()) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}

void BM_CrossThreadPostRoundTrips(benchmark::State& state)
{
    if (!UseDesktop(state, state.range(0) != 0)) return;
    HWND target = Window(L"RoundTripBench", DefWindowProcW, 10, 10);
    ValidateRect(target, nullptr);
    for (auto _ : state) {
        std::atomic<DWORD> workerTid { 0 };
        std::thread worker([&] {
            MSG msg;
            // PostThreadMessageW fails for a thread that has no queue, so this comes before the
            // thread id is published.
            PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE);  // makes the queue
            workerTid = GetCurrentThreadId();
            for (int i = 0; i < kRoundTrips; ++i) {
                // The worker waits for the answer before it posts again, so one message at most is
                // under way and the queues do not grow; the loop measures latency, not bulk
                // throughput.
                PostMessageW(target, kPing, static_cast<WPARAM>(i), 0);
                GetMessageW(&msg, HWND(), kPong, kPong);
            }
        });
        while (!workerTid) std::this_thread::yield();
        MSG msg;
        for (int i = 0; i < kRoundTrips; ++i) {
            GetMessageW(&msg, HWND(), kPing, kPing);
            PostThreadMessageW(workerTid, kPong, msg.wParam, 0);
        }
        worker.join();
    }
    DestroyWindow(target);
    state.SetItemsProcessed(state.iterations() * kRoundTrips);
}
BENCHMARK(BM_CrossThreadPostRoundTrips)->Arg(0)->Arg(1)->ArgName("desktop")->Unit(benchmark::kMillisecond)->Iterations(3);

// How long a worker's post takes to wake a GetMessageW that waits for it.
void BM_PostWakesWaitingGetMessage(benchmark::State& state)
{
    if (!UseDesktop(state, state.range(0) != 0)) return;
    HWND target = Window(L"WakeBench", DefWindowProcW, 10, 10);
    std::vector<double> wakes;
    for (auto _ : state) {
        wakes.clear();
        std::thread worker([&] {
            for (int i = 0; i < 100; ++i) {
                // The pause gives the main thread time to go back to waiting in GetMessageW;
                // without it a post could arrive before the wait begins and no wake would be
                // measured.
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                const auto sent = std::chrono::steady_clock::now().time_since_epoch().count();
                PostMessageW(target, kStamp, 0, static_cast<LPARAM>(sent & 0x7FFFFFFF));
            }
        });
        MSG msg;
        for (int i = 0; i < 100; ++i) {
            GetMessageW(&msg, HWND(), kStamp, kStamp);
            const auto now = std::chrono::steady_clock::now().time_since_epoch().count() & 0x7FFFFFFF;
            // Both stamps keep 31 bits, which wrap about every 2.1 s with nanosecond ticks.
            // Masking the difference undoes one wrap: sent at 0x7FFFFFF0 and received at 0x10
            // gives 0x20, or 32 ns.
            wakes.push_back(static_cast<double>((now - msg.lParam) & 0x7FFFFFFF) / 1e6);
        }
        worker.join();
    }
    std::sort(wakes.begin(), wakes.end());
    state.counters["median_wake_ms"] = wakes[wakes.size() / 2];
    DestroyWindow(target);
}
BENCHMARK(BM_PostWakesWaitingGetMessage)->Arg(0)->Arg(1)->ArgName("desktop")->Unit(benchmark::kMillisecond)->Iterations(1);

// A 25 ms timer, counted for one second.
void BM_TimerFiresPerSecond(benchmark::State& state)
{
    if (!UseDesktop(state, state.range(0) != 0)) return;
    HWND target = Window(L"TimerBench", DefWindowProcW, 10, 10);
    int fired = 0;
    for (auto _ : state) {
        fired = 0;
        SetTimer(target, 1, 25, nullptr);
        const std::uint64_t end = platform::NowMs() + 1000;
        MSG msg;
        // The deadline is checked only between messages, so the loop relies on the timer to bring
        // GetMessageW back and may overrun by about one tick. A timer that keeps its period gives
        // about 1000 / 25 = 40.
        while (platform::NowMs() < end && GetMessageW(&msg, HWND(), 0, 0)) {
            if (msg.message == WM_TIMER && msg.hwnd == target) ++fired;
            DispatchMessageW(&msg);
        }
        KillTimer(target, 1);
    }
    state.counters["fires_per_s"] = fired;
    DestroyWindow(target);
}
BENCHMARK(BM_TimerFiresPerSecond)->Arg(0)->Arg(1)->ArgName("desktop")->Unit(benchmark::kMillisecond)->Iterations(1);

// Invalidate, paint and (on the desktop) wait until the X server shows it.
void BM_FullRepaintAndPresent(benchmark::State& state)
{
    const bool desktop = state.range(0) != 0;
    if (!UseDesktop(state, desktop)) return;
    HWND grid = Window(L"GridBench", GridProc, 1920, 1080);
    UpdateWindow(grid);
    platform::desktop::Flush();
    for (auto _ : state) {
        // UpdateWindow sends WM_PAINT straight to GridProc, but only when something is invalid, so
        // each pass must invalidate first. FALSE leaves out the background erase, since GridProc
        // fills the whole window.
        InvalidateRect(grid, nullptr, FALSE);
        UpdateWindow(grid);
        platform::desktop::Flush();
    }
    DestroyWindow(grid);
}
BENCHMARK(BM_FullRepaintAndPresent)->Arg(0)->Arg(1)->ArgName("desktop")->Unit(benchmark::kMillisecond);

}  // namespace
