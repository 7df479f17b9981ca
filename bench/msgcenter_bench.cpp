// The high-performance message centre against a plain mutex + condition-variable queue.
// Workload: 56-byte quote-push records, 4 handlers that read a few fields, a recycler that
// frees each record.
//
// CentreVsPlain/P: P posters against a plain queue sized as one would size it (one worker for
// one poster, four for four); each iteration times one round of the centre and one of the plain
// queue, and "ratio" is the median centre time over the median plain time (target at most 1.0).
// CentreThroughput / BaselineThroughput: the plain queue given as many workers as the centre used.
// Targets there: p99 post-to-last-handler latency at 20,000 messages/s no worse than before, and
// 10 idle pool workers under 1% of one core.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "kernel/HPMsgCenter.h"
#include "sdk/core/Handle.h"
#include "sdk/core/ThreadPool.h"

namespace {

using Clock = std::chrono::steady_clock;
using Veko::Interface::MsgHandlerI;
using Veko::Interface::MsgRecycleI;
using Veko::Utility::Handle;

constexpr std::uint32_t kQuotePush = 30001;
constexpr int kMessagesPerRound = 200'000;
constexpr int kLatencyRate = 20'000;
constexpr int kLatencyMessages = 20'000;

struct QuotePush {
    char code[16];
    std::int32_t market;
    std::int32_t sequence;
    double last;
    double volume;
    std::int64_t time;
    std::int64_t postedNs;  // 0: no latency sample
};
static_assert(sizeof(QuotePush) == 56);

std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Latency samples by sequence number, written by the last handler of each message.
std::vector<std::int64_t> g_latencies;

// Workers that ran a message in the centre's last run; the baseline uses as many.
std::atomic<int> g_workersSeen { 0 };
int g_centreWorkers = 5;
thread_local bool t_counted = false;

class FieldReader : public MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t, void* data, const Json::Value&) override
    {
        const auto* push = static_cast<const QuotePush*>(data);
        double value = push->last * push->volume + push->market + push->code[0];
        benchmark::DoNotOptimize(value);
        if (!m_last) return;
        if (!t_counted) {
            t_counted = true;
            ++g_workersSeen;
        }
        if (push->postedNs) g_latencies[static_cast<std::size_t>(push->sequence)] = NowNs() - push->postedNs;
    }
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override {}

    bool m_last { false };
};

class Freeing : public MsgRecycleI {
public:
    void Recycle(std::uint32_t, void* data) override
    {
        delete static_cast<QuotePush*>(data);
        m_done.fetch_add(1, std::memory_order_release);
    }
    void WaitFor(std::int64_t count)
    {
        while (m_done.load(std::memory_order_acquire) < count) std::this_thread::yield();
    }

    std::atomic<std::int64_t> m_done { 0 };
};

// The four handlers in ascending address order; the last one takes the latency samples.
std::vector<Handle<FieldReader>> MakeHandlers()
{
    std::vector<Handle<FieldReader>> handlers;
    for (int i = 0; i < 4; ++i) handlers.emplace_back(new FieldReader);
    std::sort(handlers.begin(), handlers.end(), [](const auto& a, const auto& b) {
        return static_cast<MsgHandlerI*>(a.get()) < static_cast<MsgHandlerI*>(b.get());
    });
    handlers.back()->m_last = true;
    return handlers;
}

QuotePush* NewPush(int sequence, bool sample)
{
    auto* push = new QuotePush { "IF2406", 1, sequence, 3512.4, 120.0, 93000000, 0 };
    if (sample) push->postedNs = NowNs();
    return push;
}

// The baseline: one mutex, one condition variable, the same handlers and recycler.
class PlainQueue {
public:
    PlainQueue(int workers, const std::vector<Handle<FieldReader>>& handlers, Handle<Freeing> recycler)
        : m_handlers(handlers), m_recycler(recycler)
    {
        for (int i = 0; i < workers; ++i) m_workers.emplace_back([this] { Run(); });
    }
    ~PlainQueue()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stopping = true;
        }
        m_ready.notify_all();
        for (auto& worker : m_workers) worker.join();
    }
    void Post(QuotePush* push)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_queue.push_back(push);
        }
        m_ready.notify_one();
    }

private:
    void Run()
    {
        for (;;) {
            QuotePush* push = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_ready.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty()) return;
                push = m_queue.front();
                m_queue.pop_front();
            }
            for (const auto& handler : m_handlers) handler->OnHPMsg(kQuotePush, push, Json::Value::null);
            m_recycler->Recycle(kQuotePush, push);
        }
    }

    std::vector<Handle<FieldReader>> m_handlers;
    Handle<Freeing> m_recycler;
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<QuotePush*> m_queue;
    bool m_stopping { false };
    std::vector<std::thread> m_workers;
};

Clock::time_point g_postedAt;

// Posts one round from `posters` threads, waits until every record was recycled.
void PostRound(int posters, Freeing& recycler, const std::function<void(QuotePush*)>& post)
{
    const std::int64_t target = recycler.m_done.load() + kMessagesPerRound;
    std::vector<std::thread> threads;
    for (int p = 0; p < posters; ++p) {
        threads.emplace_back([&, p] {
            for (int i = p; i < kMessagesPerRound; i += posters) post(NewPush(i, false));
        });
    }
    for (auto& thread : threads) thread.join();
    g_postedAt = Clock::now();
    recycler.WaitFor(target);
}

void CentreThroughput(benchmark::State& state)
{
    const int posters = static_cast<int>(state.range(0));
    auto handlers = MakeHandlers();
    Handle<Freeing> recycler(new Freeing);
    Handle<Veko::Kernel::HPMsgCenter> centre(new Veko::Kernel::HPMsgCenter);
    centre->Start();
    for (const auto& handler : handlers) centre->Register(kQuotePush, handler);
    g_workersSeen = 0;
    for (auto _ : state) {
        PostRound(posters, *recycler, [&](QuotePush* push) { centre->PostAsync(kQuotePush, push, recycler, nullptr); });
    }
    state.SetItemsProcessed(state.iterations() * kMessagesPerRound);
    g_centreWorkers = std::max(1, g_workersSeen.load());
    state.counters["workers"] = g_centreWorkers;
}

void BaselineThroughput(benchmark::State& state)
{
    const int posters = static_cast<int>(state.range(0));
    auto handlers = MakeHandlers();
    Handle<Freeing> recycler(new Freeing);
    PlainQueue queue(g_centreWorkers, handlers, recycler);
    for (auto _ : state) PostRound(posters, *recycler, [&](QuotePush* push) { queue.Post(push); });
    state.SetItemsProcessed(state.iterations() * kMessagesPerRound);
    state.counters["workers"] = g_centreWorkers;
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double SecondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Rounds alternate between the centre and the plain queue, so that the machine's load moves
// both alike; the time reported is the centre's.
void CentreVsPlain(benchmark::State& state)
{
    const int posters = static_cast<int>(state.range(0));
    auto handlers = MakeHandlers();
    Handle<Freeing> centreRecycler(new Freeing);
    Handle<Freeing> plainRecycler(new Freeing);
    Handle<Veko::Kernel::HPMsgCenter> centre(new Veko::Kernel::HPMsgCenter);
    centre->Start();
    for (const auto& handler : handlers) centre->Register(kQuotePush, handler);
    PlainQueue queue(posters, handlers, plainRecycler);
    g_workersSeen = 0;
    std::vector<double> centreTimes, plainTimes, centrePosting, plainPosting;
    for (auto _ : state) {
        auto start = Clock::now();
        PostRound(posters, *centreRecycler,
                  [&](QuotePush* push) { centre->PostAsync(kQuotePush, push, centreRecycler, nullptr); });
        centreTimes.push_back(SecondsSince(start));
        centrePosting.push_back(std::chrono::duration<double>(g_postedAt - start).count());
        state.SetIterationTime(centreTimes.back());
        start = Clock::now();
        PostRound(posters, *plainRecycler, [&](QuotePush* push) { queue.Post(push); });
        plainTimes.push_back(SecondsSince(start));
        plainPosting.push_back(std::chrono::duration<double>(g_postedAt - start).count());
    }
    state.counters["posting_ms"] = Median(centrePosting) * 1e3;
    state.counters["plain_posting_ms"] = Median(plainPosting) * 1e3;
    state.SetItemsProcessed(state.iterations() * kMessagesPerRound);
    state.counters["plain_ms"] = Median(plainTimes) * 1e3;
    state.counters["ratio"] = Median(centreTimes) / Median(plainTimes);
    // Threads that delivered a message, less the plain queue's workers.
    state.counters["centre_workers"] = g_workersSeen.load() - posters;
}

// One poster at a steady 20,000 messages/s; p50 and p99 of post-to-last-handler over every
// iteration's samples, in µs.
void MeasureLatency(benchmark::State& state, Freeing& recycler, const std::function<void(QuotePush*)>& post)
{
    constexpr auto interval = std::chrono::nanoseconds(1'000'000'000 / kLatencyRate);
    std::vector<std::int64_t> samples;
    for (auto _ : state) {
        g_latencies.assign(kLatencyMessages, 0);
        const std::int64_t target = recycler.m_done.load() + kLatencyMessages;
        auto next = Clock::now();
        for (int i = 0; i < kLatencyMessages; ++i) {
            while (Clock::now() < next) {
            }
            post(NewPush(i, true));
            next += interval;
        }
        recycler.WaitFor(target);
        samples.insert(samples.end(), g_latencies.begin(), g_latencies.end());
    }
    std::sort(samples.begin(), samples.end());
    state.counters["p50_us"] = static_cast<double>(samples[samples.size() / 2]) / 1000.0;
    state.counters["p99_us"] = static_cast<double>(samples[samples.size() * 99 / 100]) / 1000.0;
}

void CentreLatency(benchmark::State& state)
{
    auto handlers = MakeHandlers();
    Handle<Freeing> recycler(new Freeing);
    Handle<Veko::Kernel::HPMsgCenter> centre(new Veko::Kernel::HPMsgCenter);
    centre->Start();
    for (const auto& handler : handlers) centre->Register(kQuotePush, handler);
    MeasureLatency(state, *recycler, [&](QuotePush* push) { centre->PostAsync(kQuotePush, push, recycler, nullptr); });
}

void BaselineLatency(benchmark::State& state)
{
    auto handlers = MakeHandlers();
    Handle<Freeing> recycler(new Freeing);
    PlainQueue queue(g_centreWorkers, handlers, recycler);
    MeasureLatency(state, *recycler, [&](QuotePush* push) { queue.Post(push); });
}

double ProcessCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Ten workers with nothing to do, for two seconds: the share of one core they use.
void IdleWorkers(benchmark::State& state)
{
    using Pool = Veko::Utility::ThreadPool<std::function<void()>>;
    for (auto _ : state) {
        Pool pool;
        while (pool.WorkerCount() < 10) pool.AddWorker();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const double cpuBefore = ProcessCpuSeconds();
        const auto wallBefore = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        state.counters["core_percent"] = 100.0 * cpu / wall;
        state.counters["workers"] = pool.WorkerCount();
    }
}

}  // namespace

BENCHMARK(CentreVsPlain)->Arg(1)->Arg(4)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
// Each baseline runs right after the centre's run with the same posters, taking its worker count.
BENCHMARK(CentreThroughput)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BaselineThroughput)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(CentreThroughput)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BaselineThroughput)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(CentreLatency)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BaselineLatency)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IdleWorkers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
