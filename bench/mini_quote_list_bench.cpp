// The mini quote list under a stream of quote changes: a 240 x 8,844 list at 96 dpi (a pool of
// 200 rows) over 200 instruments, each change one tick of the next instrument, round-robin.
// - the UI side of one change (the changed row drawn into the bitmap and copied to the window)
//   against a whole PaintAll per change: at most 1/50 of it;
// - the same row drawn with Cairo and Pango directly and copied: within 1.5 times of it;
// - the worker side (the subscriber's callback: wanted test, text mailbox, element message
//   posted through the message agent) against a bare cross-thread PostMessageW: within 3
//   times, both on a worker thread, the user-interface thread taking the queue every 1,000
//   pushes; every 200 (no push finds its row's repaint still queued) is shown beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "cairo_reference.h"
#include "tests/minilist/minilist_world.h"

namespace {

using namespace minilist_world;
using Veko::STKPTR;

constexpr int MiniBenchWidth = 240;
constexpr int MiniBenchHeight = 8844;
constexpr int MiniBenchCount = 200;

struct MiniBenchList {
    MiniBenchList() : page(MiniBenchWidth, MiniBenchHeight), wrap(page.hwnd)
    {
        MiniQuotes& quotes = *TheWorld().quotes;
        quotes.Reset();
        for (int i = 0; i < MiniBenchCount; ++i) {
            const STKPTR stock(2000, L"rb" + std::to_wstring(2000 + i));
            quotes.Instrument(stock, L"螺纹" + std::to_wstring(i), 1, 0, i % 7 == 0 ? 1 : 0);
            quotes.Price(stock, 3600 + i);
            TheWorld().advance->refPrices[stock] = 3500;
            stocks.push_back(stock);
        }
        quotes.AddBlock(L"B1", L"黑色", stocks);
        wrap.SetOwner(&owner);
        wrap.List().m_selector.Init(nullptr);
        owner.target->wrap = &wrap;
        wrap.Attach(page.hwnd);
        wrap.SetPos(0, 0, MiniBenchWidth, MiniBenchHeight);
        wrap.List().SetSource(L"B1");
        wrap.Resubscribe();
        wrap.List().PaintAll();
    }
    ~MiniBenchList() { wrap.OnDestroyElement(); }

    // The next instrument moves by one tick.
    const STKPTR& Tick()
    {
        const STKPTR& stock = stocks[static_cast<std::size_t>(next % MiniBenchCount)];
        MiniQuotes& quotes = *TheWorld().quotes;
        quotes.quotes[stock].Now += (next / MiniBenchCount) % 2 ? -1 : 1;
        ++next;
        return stock;
    }

    World& world = TheWorld();
    PageWindow page;
    RecordingOwner owner;
    CMiniQuotationListWrap wrap;
    std::vector<STKPTR> stocks;
    int next { 0 };
};

void BM_MiniListPushRow(benchmark::State& state)
{
    MiniBenchList bench;
    if (bench.wrap.List().m_visibleRows != MiniBenchCount) state.SkipWithError("the pool is not 200 rows");
    for (auto _ : state) bench.wrap.List().RepaintStockRow(bench.Tick());
}
BENCHMARK(BM_MiniListPushRow);

void BM_MiniListPushFullPaint(benchmark::State& state)
{
    MiniBenchList bench;
    for (auto _ : state) {
        bench.Tick();
        bench.wrap.List().PaintAll();
    }
}
BENCHMARK(BM_MiniListPushFullPaint);

// One row as the list draws it (background, name over code, price, change over rate, bottom
// line) with Cairo and Pango, then copied to a second surface as the row's BitBlt.
void MiniBenchCairoText(CairoTextSurface& scene, const char* text, double left, double right, double top,
                        double bottom, bool alignRight)
{
    pango_layout_set_text(scene.layout, text, -1);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(scene.layout, nullptr, &logical);
    const double x = alignRight ? right - logical.width : left;
    cairo_move_to(scene.cr, x, top + (bottom - top - logical.height) / 2);
    pango_cairo_show_layout(scene.cr, scene.layout);
}

void BM_CairoMiniListRow(benchmark::State& state)
{
    const int rowHeight = 44;
    CairoTextSurface scene(MiniBenchWidth, MiniBenchHeight);
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, MiniBenchWidth, MiniBenchHeight);
    cairo_t* windowCr = cairo_create(window);
    char name[32], code[32], price[32], change[32], rate[32];
    int tick = 0;
    for (auto _ : state) {
        const int row = tick % MiniBenchCount;
        const int now = 3600 + row + ((tick / MiniBenchCount) % 2 ? 0 : 1);
        ++tick;
        const double top = 44 + row * rowHeight, bottom = top + rowHeight, middle = top + rowHeight / 2;
        cairo_t* cr = scene.cr;
        cairo_set_source_rgb(cr, 10 / 255.0, 20 / 255.0, 30 / 255.0);
        cairo_rectangle(cr, 0, top, MiniBenchWidth - 1, rowHeight);
        cairo_fill(cr);
        std::snprintf(name, sizeof name, "螺纹%d", row);
        std::snprintf(code, sizeof code, "rb%d", 2000 + row);
        std::snprintf(price, sizeof price, "%d", now);
        std::snprintf(change, sizeof change, "%d", now - 3500);
        std::snprintf(rate, sizeof rate, "%.2f%%", (now - 3500) * 100.0 / 3500);
        cairo_set_source_rgb(cr, 1, 1, 1);
        MiniBenchCairoText(scene, name, 4, 79, top + 3, middle, false);
        MiniBenchCairoText(scene, code, 4, 79, middle, bottom - 3, false);
        cairo_set_source_rgb(cr, 1, 0, 1);
        MiniBenchCairoText(scene, price, 81, 160, top, bottom, true);
        MiniBenchCairoText(scene, change, 160, 220, top + 3, middle, true);
        MiniBenchCairoText(scene, rate, 160, 220, middle, bottom - 3, true);
        cairo_set_source_rgb(cr, 120 / 255.0, 0, 0);
        cairo_move_to(cr, 0, bottom - 0.5);
        cairo_line_to(cr, MiniBenchWidth - 1, bottom - 0.5);
        cairo_stroke(cr);
        cairo_surface_flush(scene.surface);
        cairo_set_source_surface(windowCr, scene.surface, 0, 0);
        cairo_rectangle(windowCr, 0, top, MiniBenchWidth - 1, rowHeight);
        cairo_fill(windowCr);
    }
    scene.Done();
    cairo_destroy(windowCr);
    cairo_surface_destroy(window);
}
BENCHMARK(BM_CairoMiniListRow);

// A quote worker of its own, which runs one batch of pushes at a time while the benchmark's
// thread, the user-interface thread, waits; the batch is timed on the worker, so its caches are
// its own, as a centre worker's are beside the painting thread.
class MiniBenchWorker {
public:
    MiniBenchWorker() : m_thread([this] { Run(); }) {}
    ~MiniBenchWorker()
    {
        {
            std::lock_guard lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // Runs `batch` times `push` on the worker; the seconds it took.
    double Batch(int batch, const std::function<void()>& push)
    {
        std::unique_lock lock(m_lock);
        m_batch = batch;
        m_push = &push;
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return m_push == nullptr; });
        return m_seconds;
    }

private:
    void Run()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || m_push; });
            if (m_stop) return;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < m_batch; ++i) (*m_push)();
            m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            m_push = nullptr;
            m_wake.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    const std::function<void()>* m_push { nullptr };
    int m_batch { 0 };
    double m_seconds { 0 };
    bool m_stop { false };
    std::thread m_thread;
};

// Batches of `batch` pushes on the worker, the queue emptied between them: the time of a batch,
// and in the counter "per_push" the time of one push.
void MiniBenchPushBatches(benchmark::State& state, int batch, const std::function<void()>& push)
{
    MiniBenchWorker worker;
    for (auto _ : state) {
        state.SetIterationTime(worker.Batch(batch, push));
        platform::headless::PumpUntilIdle();
    }
    state.counters["per_push"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * batch, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The worker side: what the subscription service's callback does for each push, on a worker
// thread. The user-interface thread empties the queue every `range(0)` pushes: every 1,000, so
// that most pushes find their row's repaint still queued (five rounds of the 200 instruments),
// and every 200, so that every push finds it taken and posts anew.
void BM_MiniListPushWorker(benchmark::State& state)
{
    MiniBenchList bench;
    Veko::QuotePush push;
    const Json::Value flags;
    int count = 0;
    MiniBenchPushBatches(state, static_cast<int>(state.range(0)), [&] {
        // The service hands over the push of the next instrument.
        push.Stock = bench.stocks[static_cast<std::size_t>(count++ % MiniBenchCount)];
        bench.wrap.OnQuoteUpdate(&push, flags);
    });
}
BENCHMARK(BM_MiniListPushWorker)->Arg(1000)->Arg(MiniBenchCount)->UseManualTime();

// A bare PostMessageW from the worker to a window of the user-interface thread.
void BM_BarePostMessage(benchmark::State& state)
{
    PageWindow window(10, 10);
    int count = 0;
    MiniBenchPushBatches(state, 1000, [&] { PostMessageW(window.hwnd, WM_APP + 1, static_cast<WPARAM>(count++), 0); });
}
BENCHMARK(BM_BarePostMessage)->UseManualTime();

}  // namespace
