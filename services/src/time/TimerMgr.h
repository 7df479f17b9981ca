// The schedule manager: schedules that fire at a time of day or after a delay, once, a number of
// times or without end, on one worker thread. One per process (Instance).
//
// Threads: any thread may add, enable, disable, remove and read schedules. m_itemsLock guards
// the enabled and disabled schedules and the time index; m_dispatchLock serialises id
// allocation with the dispatch, and the worker runs callbacks while holding it (recursive, so
// a callback may add schedules). The worker sleeps on m_wake, which additions and enablings
// notify. Lock order: m_dispatchLock, then m_itemsLock, then m_wakeLock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace Veko::Platform {

using ScheduleCallback = std::function<void(std::uint32_t id)>;

struct ScheduleItem {
    std::uint32_t Id { 0 };
    bool Enabled { false };
    bool Absolute { false };
    // -1 without end, n > 0 further firings, 0 a single firing.
    std::int32_t Repeat { 0 };
    std::int32_t Interval { 0 };   // milliseconds
    std::int32_t Deviation { 0 };  // milliseconds of lateness allowed; 0 allows any
    std::int64_t Next { 0 };       // microseconds since 1970-01-01 00:00 UTC
    ScheduleCallback Callback;
};

class ITimerMgr {
public:
    virtual ~ITimerMgr() = default;

    // Each answers the new id, or 0 when the schedule was refused (no callback, or a date and
    // time the local calendar cannot place).
    virtual std::uint32_t AddRelative(ScheduleCallback callback, std::int32_t delayMs, std::int32_t intervalMs,
                                      std::int32_t deviationMs, std::int32_t repeat, bool enabled) = 0;
    // A local date (yyyymmdd) and time of day (hhmmss); a time already past moves on by one
    // interval (one day for none), once.
    virtual std::uint32_t AddAbsolute(ScheduleCallback callback, std::uint32_t dateYYYYMMDD, std::uint32_t timeHHMMSS,
                                      std::int32_t offsetMs, std::int32_t intervalMs, std::int32_t deviationMs,
                                      std::int32_t repeat, bool enabled) = 0;
    virtual void Enable(std::uint32_t id) = 0;
    virtual void Disable(std::uint32_t id, bool remove) = 0;
    virtual void Remove(std::uint32_t id) = 0;
    // Enabled schedules are found first.
    virtual bool Get(std::uint32_t id, ScheduleItem& item) = 0;
    // Enabled schedules by id, then disabled ones by id.
    virtual void List(std::vector<ScheduleItem>& items) = 0;
};

class TimerMgr : public ITimerMgr {
public:
    // Microseconds since 1970-01-01 00:00 UTC.
    using Clock = std::function<std::int64_t()>;

    static std::int64_t SystemClock();

    explicit TimerMgr(Clock clock = SystemClock);
    ~TimerMgr() override;

    // The process's manager, empty when there is none.
    static std::shared_ptr<TimerMgr> Instance();
    // The process's manager, made (not started) when there is none.
    static std::shared_ptr<TimerMgr> InstanceOrCreate();
    static void SetInstance(std::shared_ptr<TimerMgr> manager);

    // Sets the running flag, restarts the process-wide id counter and starts the worker.
    void Start();
    // Clears the running flag, wakes and joins the worker and discards every schedule.
    void Stop();

    std::int64_t NowMicros() const { return m_clock(); }

    std::uint32_t AddRelative(ScheduleCallback callback, std::int32_t delayMs, std::int32_t intervalMs,
                              std::int32_t deviationMs, std::int32_t repeat, bool enabled) override;
    std::uint32_t AddAbsolute(ScheduleCallback callback, std::uint32_t dateYYYYMMDD, std::uint32_t timeHHMMSS,
                              std::int32_t offsetMs, std::int32_t intervalMs, std::int32_t deviationMs,
                              std::int32_t repeat, bool enabled) override;
    void Enable(std::uint32_t id) override;
    void Disable(std::uint32_t id, bool remove) override;
    void Remove(std::uint32_t id) override;
    bool Get(std::uint32_t id, ScheduleItem& item) override;
    void List(std::vector<ScheduleItem>& items) override;

    // One step of the worker: fires (or skips, when later than its deviation) every schedule
    // due by the clock, in time order and by id at equal times, and answers the milliseconds
    // until the next is due (30000 when none is). Tests drive it directly.
    std::int64_t Dispatch();

private:
    static constexpr std::int64_t IdleWaitMs = 30000;

    std::uint32_t Insert(ScheduleItem item);
    void Notify();
    void Run();
    // Under m_itemsLock.
    void Unindex(const ScheduleItem& item);
    void Index(const ScheduleItem& item);

    const Clock m_clock;

    std::map<std::uint32_t, ScheduleItem> m_enabled;
    std::map<std::uint32_t, ScheduleItem> m_disabled;
    std::map<std::int64_t, std::set<std::uint32_t>> m_timeIndex;
    std::mutex m_itemsLock;

    std::recursive_mutex m_dispatchLock;

    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_woken { false };

    std::atomic<bool> m_running { false };
    std::thread m_worker;
};

}  // namespace Veko::Platform
