// The SDK's counted handles, recursive lock and task queue against their standard counterparts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/TaskQueue.h"

namespace {

// The terminal always runs many threads. libstdc++ skips atomic counting in a process that has
// never started a thread, so start one first and measure shared_ptr as the program sees it.
const bool g_multiThreaded = [] {
    std::thread([] {}).join();
    return true;
}();

struct Counted : virtual Veko::Utility::Shared {
    int value { 1 };
};

Veko::Utility::Handle<Counted> g_handle(new Counted);
std::shared_ptr<Counted> g_shared = std::make_shared<Counted>();

void HandleCopyRelease(benchmark::State& state)
{
    for (auto _ : state) {
        Veko::Utility::Handle<Counted> copy(g_handle);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(HandleCopyRelease)->Threads(1)->Threads(4)->UseRealTime();

void SharedPtrCopyRelease(benchmark::State& state)
{
    for (auto _ : state) {
        std::shared_ptr<Counted> copy(g_shared);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(SharedPtrCopyRelease)->Threads(1)->Threads(4)->UseRealTime();

template <class Lock>
void NestedLock(benchmark::State& state)
{
    Lock lock;
    lock.lock();
    for (auto _ : state) {
        lock.lock();
        benchmark::ClobberMemory();
        lock.unlock();
    }
    lock.unlock();
}
BENCHMARK(NestedLock<Veko::Utility::RecMutex>)->Name("RecMutexNested");
BENCHMARK(NestedLock<std::recursive_mutex>)->Name("StdRecursiveMutexNested");

// The baseline: a plain mutex + condition-variable deque with the same 50 ms take.
class PlainQueue {
public:
    void Push(int task)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_tasks.push_back(task);
        }
        m_added.notify_one();
    }
    bool Pop(int& task)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_added.wait_for(lock, std::chrono::milliseconds(50), [this] { return !m_tasks.empty(); }))
            return false;
        task = m_tasks.front();
        m_tasks.pop_front();
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_added;
    std::deque<int> m_tasks;
};

// One producer queues a batch of tasks; four consumers take them. One iteration is one batch.
template <class Queue>
void OneProducerFourConsumers(benchmark::State& state)
{
    constexpr int Batch = 10000;
    Queue queue;
    std::atomic<int> taken { 0 };
    std::atomic<bool> stop { false };
    std::vector<std::thread> consumers;
    for (int i = 0; i < 4; ++i)
        consumers.emplace_back([&] {
            int task = 0;
            while (!stop.load(std::memory_order_relaxed))
                if (queue.Pop(task)) taken.fetch_add(1, std::memory_order_relaxed);
        });
    for (auto _ : state) {
        taken = 0;
        for (int i = 0; i < Batch; ++i)
            queue.Push(i);
        while (taken.load(std::memory_order_relaxed) < Batch)
            std::this_thread::yield();
    }
    stop = true;
    for (auto& consumer : consumers)
        consumer.join();
    state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(OneProducerFourConsumers<Veko::Utility::TaskQueue<int>>)->Name("TaskQueue1P4C")->UseRealTime();
BENCHMARK(OneProducerFourConsumers<PlainQueue>)->Name("PlainQueue1P4C")->UseRealTime();

}  // namespace
