/*
 * Runs callbacks at their due times on one worker thread. Schedules sit in an enabled or a
 * disabled map, and a time index orders the enabled ones by due millisecond. Run calls Dispatch,
 * which handles whatever is due and returns how long to sleep; adding or enabling a schedule wakes
 * the worker early. Where both are needed, m_dispatchLock is taken before m_itemsLock, and
 * m_itemsLock is not held during a callback. Due times are kept in microseconds, while delays,
 * intervals and deviations are in milliseconds.
 */
#include "time/TimerMgr.h"

#include <time.h>

#include <chrono>
#include <utility>

namespace Veko::Platform {
namespace {

constexpr std::int64_t MicrosPerMs = 1000;
constexpr std::int64_t MicrosPerSecond = 1000000;
constexpr std::int64_t DayMs = 86400000;

// Process-wide, as there is one manager per process; Start restarts it.
std::atomic<std::uint32_t> g_lastId { 0 };

std::mutex g_instanceLock;
std::shared_ptr<TimerMgr> g_instance;

// Floor division, so that times before 1970 still index in order.
std::int64_t ToIndexMs(std::int64_t micros)
{
    // Plain division would round -1500 up to -1; this gives -2.
    return micros >= 0 ? micros / MicrosPerMs : -((-micros + MicrosPerMs - 1) / MicrosPerMs);
}

}  // namespace

std::int64_t TimerMgr::SystemClock()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * MicrosPerSecond + now.tv_nsec / 1000;
}

TimerMgr::TimerMgr(Clock clock) : m_clock(clock ? std::move(clock) : Clock(SystemClock)) {}

TimerMgr::~TimerMgr() { Stop(); }

std::shared_ptr<TimerMgr> TimerMgr::Instance()
{
    std::lock_guard lock(g_instanceLock);
    return g_instance;
}

std::shared_ptr<TimerMgr> TimerMgr::InstanceOrCreate()
{
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) g_instance = std::make_shared<TimerMgr>();
    return g_instance;
}

void TimerMgr::SetInstance(std::shared_ptr<TimerMgr> manager)
{
    // Declared before the lock so that it is destroyed after the unlock. Dropping the last
    // reference joins the worker, whose callback may itself be waiting for g_instanceLock in
    // Instance.
    std::shared_ptr<TimerMgr> previous;
    std::lock_guard lock(g_instanceLock);
    previous = std::exchange(g_instance, std::move(manager));
}

void TimerMgr::Start()
{
    if (m_running.exchange(true)) return;
    g_lastId = 0;
    m_worker = std::thread([this] { Run(); });
}

void TimerMgr::Stop()
{
    m_running = false;
    Notify();
    // A thread cannot join itself, so on the worker the thread is detached instead. Either way
    // m_worker ends up not joinable, as a later Start and the std::thread destructor require.
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
    if (m_worker.joinable()) m_worker.detach();
    std::lock_guard dispatch(m_dispatchLock);
    std::lock_guard items(m_itemsLock);
    m_enabled.clear();
    m_disabled.clear();
    m_timeIndex.clear();
}

std::uint32_t TimerMgr::AddRelative(ScheduleCallback callback, std::int32_t delayMs, std::int32_t intervalMs,
                                    std::int32_t deviationMs, std::int32_t repeat, bool enabled)
{
    if (!callback) return 0;
    ScheduleItem item;
    item.Enabled = enabled;
    item.Repeat = repeat;
    item.Interval = intervalMs;
    item.Deviation = deviationMs;
    // Widened before multiplying: an hour, 3600000 ms, is 3600000000 microseconds and overflows 32
    // bits.
    item.Next = m_clock() + static_cast<std::int64_t>(delayMs) * MicrosPerMs;
    item.Callback = std::move(callback);
    return Insert(std::move(item));
}

std::uint32_t TimerMgr::AddAbsolute(ScheduleCallback callback, std::uint32_t dateYYYYMMDD, std::uint32_t timeHHMMSS,
                                    std::int32_t offsetMs, std::int32_t intervalMs, std::int32_t deviationMs,
                                    std::int32_t repeat, bool enabled)
{
    if (!callback) return 0;
    std::tm local {};
    // The decimal digits are split by division: 20240305 gives year 124, month 2 and day 5 in tm
    // terms, and 93015 gives 09:30:15.
    local.tm_year = static_cast<int>(dateYYYYMMDD / 10000) - 1900;
    local.tm_mon = static_cast<int>(dateYYYYMMDD % 10000 / 100) - 1;
    local.tm_mday = static_cast<int>(dateYYYYMMDD % 100);
    local.tm_hour = static_cast<int>(timeHHMMSS / 10000);
    local.tm_min = static_cast<int>(timeHHMMSS % 10000 / 100);
    local.tm_sec = static_cast<int>(timeHHMMSS % 100);
    // Lets mktime decide whether daylight-saving time applies on that local date.
    local.tm_isdst = -1;
    const std::time_t seconds = mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return 0;

    ScheduleItem item;
    item.Enabled = enabled;
    item.Absolute = true;
    item.Repeat = repeat;
    item.Interval = intervalMs;
    item.Deviation = deviationMs;
    item.Next = static_cast<std::int64_t>(seconds) * MicrosPerSecond + static_cast<std::int64_t>(offsetMs) * MicrosPerMs;
    // A past time advances by one step only, the interval or else a day. 09:00 added at 09:07 with
    // a five-minute interval becomes 09:05, which is still overdue and is left to Dispatch.
    if (item.Next < m_clock()) item.Next += (intervalMs != 0 ? intervalMs : DayMs) * MicrosPerMs;
    item.Callback = std::move(callback);
    return Insert(std::move(item));
}

std::uint32_t TimerMgr::Insert(ScheduleItem item)
{
    std::uint32_t id = 0;
    {
        // Dispatch holds this lock while a callback runs, so adding from another thread waits
        // until that callback returns.
        std::lock_guard dispatch(m_dispatchLock);
        // Incremented before use, so the first id is 1 and 0 stays free to mean that nothing was
        // added.
        id = item.Id = ++g_lastId;
        std::lock_guard items(m_itemsLock);
        if (item.Enabled) {
            Index(item);
            m_enabled[item.Id] = std::move(item);
        } else {
            m_disabled[item.Id] = std::move(item);
        }
    }
    Notify();
    return id;
}

// Next is kept from before, so a schedule whose time passed while it was disabled is due at once.
void TimerMgr::Enable(std::uint32_t id)
{
    {
        std::lock_guard items(m_itemsLock);
        const auto found = m_disabled.find(id);
        if (found == m_disabled.end()) return;
        ScheduleItem item = std::move(found->second);
        m_disabled.erase(found);
        item.Enabled = true;
        Index(item);
        m_enabled[id] = std::move(item);
    }
    Notify();
}

// Acts on enabled schedules only: with remove set, a disabled one stays, whereas Remove drops
// either kind. Neither takes m_dispatchLock, so a callback that Dispatch has already picked may
// still run after they return.
void TimerMgr::Disable(std::uint32_t id, bool remove)
{
    std::lock_guard items(m_itemsLock);
    const auto found = m_enabled.find(id);
    if (found == m_enabled.end()) return;
    ScheduleItem item = std::move(found->second);
    m_enabled.erase(found);
    Unindex(item);
    if (remove) return;
    item.Enabled = false;
    m_disabled[id] = std::move(item);
}

void TimerMgr::Remove(std::uint32_t id)
{
    std::lock_guard items(m_itemsLock);
    if (const auto found = m_enabled.find(id); found != m_enabled.end()) {
        Unindex(found->second);
        m_enabled.erase(found);
    }
    m_disabled.erase(id);
}

bool TimerMgr::Get(std::uint32_t id, ScheduleItem& item)
{
    std::lock_guard items(m_itemsLock);
    if (const auto found = m_enabled.find(id); found != m_enabled.end()) {
        item = found->second;
        return true;
    }
    if (const auto found = m_disabled.find(id); found != m_disabled.end()) {
        item = found->second;
        return true;
    }
    return false;
}

void TimerMgr::List(std::vector<ScheduleItem>& items)
{
    std::lock_guard lock(m_itemsLock);
    for (const auto& [id, item] : m_enabled) items.push_back(item);
    for (const auto& [id, item] : m_disabled) items.push_back(item);
}

void TimerMgr::Index(const ScheduleItem& item) { m_timeIndex[ToIndexMs(item.Next)].insert(item.Id); }

// Finds the slot through Next, so Next must not change between Index and Unindex.
void TimerMgr::Unindex(const ScheduleItem& item)
{
    const auto slot = m_timeIndex.find(ToIndexMs(item.Next));
    if (slot == m_timeIndex.end()) return;
    slot->second.erase(item.Id);
    // Dispatch reads the first id of the earliest slot without checking, so no empty slot may
    // remain.
    if (slot->second.empty()) m_timeIndex.erase(slot);
}

// Handles one schedule per pass until none is due, then returns the milliseconds to the next one,
// or IdleWaitMs when nothing is indexed.
std::int64_t TimerMgr::Dispatch()
{
    {
        std::lock_guard items(m_itemsLock);
        if (m_enabled.empty() && m_disabled.empty()) return IdleWaitMs;
    }
    for (;;) {
        const std::int64_t now = m_clock();
        std::lock_guard dispatch(m_dispatchLock);
        std::uint32_t id = 0;
        std::int32_t deviation = 0;
        ScheduleCallback callback;
        std::int64_t wait = 0;
        {
            std::lock_guard items(m_itemsLock);
            if (m_timeIndex.empty()) return IdleWaitMs;
            const auto earliest = m_timeIndex.begin();
            id = *earliest->second.begin();
            const auto found = m_enabled.find(id);
            if (found == m_enabled.end()) return IdleWaitMs;
            wait = earliest->first - ToIndexMs(now);
            if (wait > 0) return wait;
            deviation = found->second.Deviation;
            // Copied so that it can run without m_itemsLock and outlive a removal of its own
            // schedule.
            callback = found->second.Callback;
        }
        // Here -wait is the lateness in milliseconds. With a Deviation of 500, a schedule 800 ms
        // late skips its callback but still advances and uses up a repeat; 0 sets no limit.
        if (deviation == 0 || -wait <= deviation) callback(id);

        bool rescheduled = false;
        {
            std::lock_guard items(m_itemsLock);
            // The callback may have disabled or removed the schedule itself.
            const auto found = m_enabled.find(id);
            if (found == m_enabled.end()) continue;
            ScheduleItem item = std::move(found->second);
            m_enabled.erase(found);
            Unindex(item);
            // A schedule without a positive interval would be due again at once, for ever.
            if ((item.Repeat == -1 || item.Repeat > 0) && item.Interval > 0) {
                // Repeat counts the runs after the first: 2 gives three runs, and the schedule is
                // dropped once it runs with 0. -1 is never decremented.
                if (item.Repeat > 0) --item.Repeat;
                // Counts from the planned time rather than from now, so late runs do not
                // accumulate drift.
                item.Next += static_cast<std::int64_t>(item.Interval) * MicrosPerMs;
                Index(item);
                m_enabled[id] = std::move(item);
                rescheduled = true;
            }
        }
        if (rescheduled) Notify();
    }
}

void TimerMgr::Notify()
{
    {
        std::lock_guard lock(m_wakeLock);
        // The flag keeps a wake-up that arrives while the worker is still in Dispatch; the next
        // wait then returns at once.
        m_woken = true;
    }
    m_wake.notify_all();
}

void TimerMgr::Run()
{
    while (m_running) {
        const std::int64_t wait = Dispatch();
        if (wait <= 0) continue;
        std::unique_lock lock(m_wakeLock);
        m_wake.wait_for(lock, std::chrono::milliseconds(wait), [this] { return m_woken || !m_running; });
        m_woken = false;
    }
}

}  // namespace Veko::Platform
