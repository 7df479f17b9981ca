#include "platform/clock.h"

#include <time.h>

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

void GetLocalTime(SYSTEMTIME* time)
{
    if (!time) return;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local {};
    ::localtime_r(&now.tv_sec, &local);
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}
