#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

namespace platform {
namespace {

std::atomic<bool> g_virtual { false };
std::atomic<std::uint64_t> g_virtualNow { 0 };

struct Listeners {
    std::mutex lock;
    std::map<int, std::function<void()>> items;
    int nextId { 1 };
};

Listeners& GetListeners()
{
    static Listeners listeners;
    return listeners;
}

}  // namespace

std::uint64_t NowMs()
{
    if (g_virtual.load(std::memory_order_acquire)) return g_virtualNow.load(std::memory_order_acquire);
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void UseVirtualClock(bool on, std::uint64_t startMs)
{
    g_virtualNow.store(startMs, std::memory_order_release);
    g_virtual.store(on, std::memory_order_release);
}

bool IsVirtualClock() { return g_virtual.load(std::memory_order_acquire); }

void AdvanceVirtualClock(std::uint64_t ms)
{
    g_virtualNow.fetch_add(ms, std::memory_order_acq_rel);
    std::map<int, std::function<void()>> copy;
    {
        std::lock_guard<std::mutex> guard(GetListeners().lock);
        copy = GetListeners().items;
    }
    for (auto& [id, fn] : copy) fn();
}

int AddClockListener(std::function<void()> onAdvance)
{
    auto& l = GetListeners();
    std::lock_guard<std::mutex> guard(l.lock);
    const int id = l.nextId++;
    l.items.emplace(id, std::move(onAdvance));
    return id;
}

void RemoveClockListener(int id)
{
    auto& l = GetListeners();
    std::lock_guard<std::mutex> guard(l.lock);
    l.items.erase(id);
}

}  // namespace platform

DWORD GetTickCount() { return static_cast<DWORD>(platform::NowMs()); }
ULONGLONG GetTickCount64() { return platform::NowMs(); }
