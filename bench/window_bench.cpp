// The window core's queue against a plain mutex and condition-variable queue: 100,000
// post-and-dispatch round trips and 100,000 same-thread sends.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/winuser.h"

namespace {

constexpr int kRounds = 100'000;
// Adds up the wp of each WM_USER that BenchProc handles, over all the benchmarks and without a
// reset. Passing it to DoNotOptimize makes the handler's work count as used.
LRESULT g_sum = 0;

// Handler for both sides of each comparison, so that its own cost cancels out and the difference
// left is the delivery. Messages other than WM_USER, such as those of window creation, get the
// default treatment.
LRESULT BenchProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_USER) {
        g_sum += static_cast<LRESULT>(wp);
        return 1;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND BenchWindow()
{
    // The static initialiser registers the class and creates the window once, at the first call;
    // the window benchmarks then share that window.
    static HWND hwnd = [] {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = BenchProc;
        wc.lpszClassName = L"QueueBench";
        RegisterClassExW(&wc);
        return CreateWindowExW(0, L"QueueBench", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    }();
    return hwnd;
}

// The baseline: what a hand-written message queue costs.
struct PlainQueue {
    struct Item {
        void* target;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    std::mutex lock;
    std::condition_variable ready;
    std::deque<Item> items;

    void Post(const Item& item)
    {
        std::lock_guard<std::mutex> guard(lock);
        items.push_back(item);
        ready.notify_one();
    }
    // Blocks until an item is there. The predicate is tested before sleeping, so an item posted
    // earlier is taken at once, and again after a wake-up without cause.
    Item Take()
    {
        std::unique_lock<std::mutex> guard(lock);
        ready.wait(guard, [&] { return !items.empty(); });
        // Copied out before pop_front, which ends the life of the element that front() refers to.
        Item item = items.front();
        items.pop_front();
        return item;
    }
};

using Handler = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

void BM_PlainQueuePostAndDispatch(benchmark::State& state)
{
    PlainQueue q;
    // Being volatile, the pointer is read again for each call, which keeps the compiler from
    // inlining BenchProc into the baseline.
    volatile Handler handler = BenchProc;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            q.Post({ nullptr, WM_USER, static_cast<WPARAM>(i), 0 });
            const auto item = q.Take();
            handler(HWND(), item.msg, item.wp, item.lp);
        }
    }
    benchmark::DoNotOptimize(g_sum);
}

void BM_PostAndDispatch(benchmark::State& state)
{
    const HWND hwnd = BenchWindow();
    MSG msg;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            PostMessageW(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
            // The message was posted just before on this same thread, so the call finds one
            // waiting and need not sleep.
            GetMessageW(&msg, HWND(), 0, 0);
            DispatchMessageW(&msg);
        }
    }
    benchmark::DoNotOptimize(g_sum);
}

void BM_PlainQueueSend(benchmark::State& state)
{
    // A same-thread send is a locked look-up of the target and a call.
    std::mutex lock;
    volatile Handler handler = BenchProc;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            Handler h;
            {
                // The inner block frees the lock before the call, so the handler runs outside it.
                std::lock_guard<std::mutex> guard(lock);
                h = handler;
            }
            benchmark::DoNotOptimize(h(HWND(), WM_USER, static_cast<WPARAM>(i), 0));
        }
    }
}

void BM_SameThreadSend(benchmark::State& state)
{
    const HWND hwnd = BenchWindow();
    for (auto _ : state)
        for (int i = 0; i < kRounds; ++i) benchmark::DoNotOptimize(SendMessageW(hwnd, WM_USER, static_cast<WPARAM>(i), 0));
}

}  // namespace

// One iteration covers kRounds messages, so a reported 1 ms stands for 10 ns a message.
BENCHMARK(BM_PlainQueuePostAndDispatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostAndDispatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQueueSend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameThreadSend)->Unit(benchmark::kMillisecond);
