#include "platform/timer_queue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "kernel_object.h"
#include "platform/clock.h"
#include "platform/sync.h"

namespace platform::detail {
namespace {

struct TimerQueueObject;

struct TimerObject final : KernelObject {
    ObjectKind Kind() const override { return ObjectKind::Timer; }
    TimerQueueObject* queue { nullptr };
    HANDLE handle;
    WAITORTIMERCALLBACK callback { nullptr };
    void* parameter { nullptr };
    std::uint64_t due { 0 };
    DWORD period { 0 };
    std::uint64_t order { 0 };  // creation order breaks ties between equal due times
    bool scheduled { false };
    bool running { false };
    std::vector<HANDLE> eventsWhenDone;
};

struct TimerQueueObject final : KernelObject {
    ObjectKind Kind() const override { return ObjectKind::TimerQueue; }
    std::set<std::shared_ptr<TimerObject>> timers;
};

// The one timer thread and everything it schedules. `lock` guards every field here and
// every timer's state; callbacks run without it.
struct TimerThread {
    std::mutex lock;
    std::condition_variable wake;      // the schedule or the clock changed
    std::condition_variable progress;  // a callback ended or the thread caught up
    std::vector<std::shared_ptr<TimerObject>> scheduled;
    std::shared_ptr<TimerQueueObject> defaultQueue { std::make_shared<TimerQueueObject>() };
    std::thread::id threadId;
    std::uint64_t nextOrder { 1 };
    std::uint64_t settleRequests { 0 };
    std::uint64_t settledUpTo { 0 };
    bool started { false };

    void StartLocked()
    {
        if (started) return;
        started = true;
        AddClockListener([this] {
            std::lock_guard<std::mutex> guard(lock);
            wake.notify_all();
        });
        std::thread worker([this] { Run(); });
        threadId = worker.get_id();
        worker.detach();  // the state is never freed, so the thread may outlive main
    }

    void Unschedule(const std::shared_ptr<TimerObject>& t)
    {
        t->scheduled = false;
        scheduled.erase(std::remove(scheduled.begin(), scheduled.end(), t), scheduled.end());
    }

    std::shared_ptr<TimerObject> Earliest() const
    {
        std::shared_ptr<TimerObject> best;
        for (auto& t : scheduled) {
            if (!best || t->due < best->due || (t->due == best->due && t->order < best->order)) best = t;
        }
        return best;
    }

    void Run()
    {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            const std::uint64_t request = settleRequests;
            const std::uint64_t now = NowMs();
            auto t = Earliest();
            if (t && t->due <= now) {
                Fire(t, guard);
                continue;
            }
            settledUpTo = request;
            progress.notify_all();
            auto slice = std::chrono::milliseconds(100);  // also notices a switch of clocks
            if (t && !IsVirtualClock()) slice = std::min(slice, std::chrono::milliseconds(t->due - now));
            wake.wait_for(guard, slice);
        }
    }

    void Fire(const std::shared_ptr<TimerObject>& t, std::unique_lock<std::mutex>& guard)
    {
        // Keep the phase, so a late wake-up still gives one call per period.
        if (t->period) t->due += t->period;
        else Unschedule(t);
        t->running = true;
        auto callback = t->callback;
        auto parameter = t->parameter;
        guard.unlock();
        callback(parameter, TRUE);
        guard.lock();
        t->running = false;
        for (HANDLE e : t->eventsWhenDone) SetEvent(e);
        t->eventsWhenDone.clear();
        progress.notify_all();
    }

    // Takes the timer out; answers whether a callback of it is still running.
    bool Remove(const std::shared_ptr<TimerObject>& t)
    {
        Unschedule(t);
        t->queue->timers.erase(t);
        RemoveHandle(t->handle);
        return t->running;
    }

    // Completes a deletion the Windows way for `completion`; false when it could not wait.
    bool Complete(std::vector<std::shared_ptr<TimerObject>> running, HANDLE completion,
                  std::unique_lock<std::mutex>& guard)
    {
        if (running.empty()) {
            if (completion && completion != INVALID_HANDLE_VALUE) SetEvent(completion);
            return true;
        }
        if (!completion) return false;
        if (completion != INVALID_HANDLE_VALUE) {
            // Each running callback sets the event when it ends; the last one counts.
            for (auto& t : running) t->eventsWhenDone.push_back(completion);
            return true;
        }
        if (std::this_thread::get_id() == threadId) return true;  // a callback deleting itself
        progress.wait(guard, [&] {
            return std::none_of(running.begin(), running.end(), [](auto& t) { return t->running; });
        });
        return true;
    }
};

TimerThread& GetTimerThread()
{
    static TimerThread* thread = new TimerThread;
    return *thread;
}

std::shared_ptr<TimerQueueObject> FindQueue(HANDLE queue)
{
    if (!queue) return GetTimerThread().defaultQueue;
    return FindHandleAs<TimerQueueObject>(queue);
}

// The timer when it belongs to the queue; otherwise null, with ERROR_INVALID_HANDLE.
std::shared_ptr<TimerObject> FindQueueTimer(HANDLE queue, HANDLE timer)
{
    auto t = FindHandleAs<TimerObject>(timer);
    auto q = FindQueue(queue);
    if (!t || !q || t->queue != q.get()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return t;
}

}  // namespace
}  // namespace platform::detail

using namespace platform::detail;

HANDLE CreateTimerQueue()
{
    return AddHandle(std::make_shared<TimerQueueObject>());
}

BOOL DeleteTimerQueueEx(HANDLE queue, HANDLE completionEvent)
{
    auto q = FindHandleAs<TimerQueueObject>(queue);
    if (!q) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    RemoveHandle(queue);
    auto& tt = GetTimerThread();
    std::unique_lock<std::mutex> guard(tt.lock);
    std::vector<std::shared_ptr<TimerObject>> running;
    const auto timers = q->timers;
    for (auto& t : timers) {
        if (tt.Remove(t)) running.push_back(t);
    }
    if (!tt.Complete(std::move(running), completionEvent, guard)) {
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteTimerQueue(HANDLE queue) { return DeleteTimerQueueEx(queue, HANDLE()); }

BOOL CreateTimerQueueTimer(HANDLE* newTimer, HANDLE queue, WAITORTIMERCALLBACK callback, void* parameter,
                           DWORD dueTime, DWORD period, ULONG flags)
{
    if (!newTimer || !callback) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto q = FindQueue(queue);
    if (!q) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto t = std::make_shared<TimerObject>();
    t->queue = q.get();
    t->callback = callback;
    t->parameter = parameter;
    t->period = (flags & WT_EXECUTEONLYONCE) ? 0 : period;
    t->handle = AddHandle(t);
    if (!t->handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    auto& tt = GetTimerThread();
    std::lock_guard<std::mutex> guard(tt.lock);
    tt.StartLocked();
    t->due = platform::NowMs() + dueTime;
    t->order = tt.nextOrder++;
    t->scheduled = true;
    q->timers.insert(t);
    tt.scheduled.push_back(t);
    tt.wake.notify_all();
    *newTimer = t->handle;
    return TRUE;
}

BOOL ChangeTimerQueueTimer(HANDLE queue, HANDLE timer, ULONG dueTime, ULONG period)
{
    auto t = FindQueueTimer(queue, timer);
    if (!t) return FALSE;
    auto& tt = GetTimerThread();
    std::lock_guard<std::mutex> guard(tt.lock);
    t->due = platform::NowMs() + dueTime;
    t->period = period;
    if (!t->scheduled) {
        t->scheduled = true;
        tt.scheduled.push_back(t);
    }
    tt.wake.notify_all();
    return TRUE;
}

BOOL DeleteTimerQueueTimer(HANDLE queue, HANDLE timer, HANDLE completionEvent)
{
    auto t = FindQueueTimer(queue, timer);
    if (!t) return FALSE;
    auto& tt = GetTimerThread();
    std::unique_lock<std::mutex> guard(tt.lock);
    std::vector<std::shared_ptr<TimerObject>> running;
    if (tt.Remove(t)) running.push_back(t);
    if (!tt.Complete(std::move(running), completionEvent, guard)) {
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }
    return TRUE;
}

namespace platform {

void SettleTimers()
{
    auto& tt = GetTimerThread();
    std::unique_lock<std::mutex> guard(tt.lock);
    if (!tt.started || std::this_thread::get_id() == tt.threadId) return;
    const std::uint64_t request = ++tt.settleRequests;
    tt.wake.notify_all();
    tt.progress.wait(guard, [&] { return tt.settledUpTo >= request; });
}

}  // namespace platform
