/*
 * Tests the schedule manager directly, without the service. Most tests use a manager that is never
 * started: they add schedules, move a fake clock, call Dispatch and compare the recorded firings.
 * The last two start the worker thread and use the manager's own clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "TimeTestSupport.h"
#include "time/TimerMgr.h"

using Veko::Platform::ScheduleItem;
using Veko::Platform::TimerMgr;

namespace {

// The clock counts microseconds, while delays, intervals, deviations and the result of Dispatch
// are in milliseconds.
constexpr std::int64_t Second = 1000000;
constexpr std::int64_t Minute = 60 * Second;

// A manager on a clock the test moves, never started: the test runs its dispatch.
class Schedules : public testing::Test {
protected:
    // The time is a number read as HHMMSS, so 95800 is 09:58:00. A repeat of 0 fires once, 1 fires
    // twice and -1 goes on without end.
    std::uint32_t AddDaily(std::uint32_t time, std::int32_t interval, std::int32_t deviation, std::int32_t repeat)
    {
        return m_manager.AddAbsolute(Record(), 20240304, time, 0, interval, deviation, repeat, true);
    }
    // Keeps the clock with each id, so a test can see when a firing happened as well as which one.
    Veko::Platform::ScheduleCallback Record()
    {
        return [this](std::uint32_t id) { m_fired.push_back({ id, m_now }); };
    }
    std::vector<std::uint32_t> FiredIds()
    {
        std::vector<std::uint32_t> ids;
        // The exchange empties the record, so each call returns only the firings since the last
        // one.
        for (const auto& [id, at] : std::exchange(m_fired, {})) ids.push_back(id);
        return ids;
    }

    timetest::PinnedTimeZone m_zone;
    std::int64_t m_now { timetest::LocalMicros(2024, 3, 4, 10, 0, 0) };
    TimerMgr m_manager { [this] { return m_now; } };
    std::vector<std::pair<std::uint32_t, std::int64_t>> m_fired;
};

}  // namespace

TEST_F(Schedules, APastTimeMovesOnByOneIntervalOrOneDay)
{
    // A past time moves on once, by the interval or by a day if that is 0, even if it is still in
    // the past. With a one-minute interval, 09:58 becomes 09:59 and midnight becomes 00:01, both
    // before 10:00.
    struct Case {
        std::uint32_t time;
        std::int32_t interval;
        std::int64_t next;
    } const cases[] = {
        { 93000, 86400000, timetest::LocalMicros(2024, 3, 5, 9, 30, 0) },
        { 93000, 0, timetest::LocalMicros(2024, 3, 5, 9, 30, 0) },
        { 95800, 60000, timetest::LocalMicros(2024, 3, 4, 9, 59, 0) },
        { 103000, 86400000, timetest::LocalMicros(2024, 3, 4, 10, 30, 0) },
        { 0, 60000, timetest::LocalMicros(2024, 3, 4, 0, 1, 0) },
    };
    for (const auto& c : cases) {
        ScheduleItem item;
        ASSERT_TRUE(m_manager.Get(AddDaily(c.time, c.interval, 0, 0), item));
        EXPECT_EQ(item.Next, c.next) << c.time;
        EXPECT_TRUE(item.Absolute);
    }
}

TEST_F(Schedules, EveryMinuteCatchesUpOneIntervalAtATime)
{
    const std::uint32_t id = AddDaily(95800, 60000, 0, -1);
    // The result is the wait until the next firing. After 09:59 and 10:00 have fired, 10:01 is
    // 60000 ms away, and 30 seconds later it is 30000.
    EXPECT_EQ(m_manager.Dispatch(), 60000);
    EXPECT_EQ(FiredIds(), (std::vector<std::uint32_t> { id, id }));
    m_now += 30 * Second;
    EXPECT_EQ(m_manager.Dispatch(), 30000);
    EXPECT_TRUE(FiredIds().empty());
    m_now += 30 * Second;
    m_manager.Dispatch();
    EXPECT_EQ(FiredIds(), (std::vector<std::uint32_t> { id }));
}

TEST_F(Schedules, FiringsLaterThanTheDeviationAreSkipped)
{
    // A deviation of 10000 allows ten seconds of lateness. The 09:59 firing is 60 seconds late and
    // is dropped, but the schedule still moves on to 10:00 and fires.
    const std::uint32_t id = AddDaily(95800, 60000, 10000, -1);
    m_manager.Dispatch();
    ASSERT_EQ(m_fired.size(), 1u);
    EXPECT_EQ(m_fired[0].first, id);
    ScheduleItem item;
    ASSERT_TRUE(m_manager.Get(id, item));
    EXPECT_EQ(item.Next, timetest::LocalMicros(2024, 3, 4, 10, 1, 0));
}

TEST_F(Schedules, RepeatCountsDownAndASingleFiringEnds)
{
    const std::uint32_t once = m_manager.AddRelative(Record(), 0, 1000, 0, 0, true);
    const std::uint32_t twice = m_manager.AddRelative(Record(), 0, 1000, 0, 1, true);
    m_manager.Dispatch();
    m_now += 1000 * 1000;
    m_manager.Dispatch();
    m_now += 1000 * 1000;
    m_manager.Dispatch();
    EXPECT_EQ(FiredIds(), (std::vector<std::uint32_t> { once, twice, twice }));
    ScheduleItem item;
    // A schedule that has used up its firings is removed, so its id finds nothing any more.
    EXPECT_FALSE(m_manager.Get(once, item));
    EXPECT_FALSE(m_manager.Get(twice, item));
    // With nothing left to wait for, the result is 30000 rather than an endless wait.
    EXPECT_EQ(m_manager.Dispatch(), 30000);
}

TEST_F(Schedules, EqualTimesFireInIdOrder)
{
    // Added disabled and enabled later than the second one, yet it still fires first, since the id
    // settles equal times.
    const std::uint32_t first = m_manager.AddRelative(Record(), 500, 0, 0, 0, false);
    const std::uint32_t second = m_manager.AddRelative(Record(), 500, 0, 0, 0, true);
    m_manager.Enable(first);
    m_now += Minute;
    m_manager.Dispatch();
    EXPECT_EQ(FiredIds(), (std::vector<std::uint32_t> { first, second }));
}

TEST_F(Schedules, DisabledSchedulesWaitAndRemovedOnesAreGone)
{
    const std::uint32_t kept = m_manager.AddRelative(Record(), 0, 0, 0, 0, true);
    const std::uint32_t removed = m_manager.AddRelative(Record(), 0, 0, 0, 0, true);
    const std::uint32_t later = m_manager.AddRelative(Record(), 0, 0, 0, 0, false);
    // With false the schedule is only switched off and remains listed; with true it is removed.
    // Disabled schedules do not fire even when due.
    m_manager.Disable(kept, false);
    m_manager.Disable(removed, true);
    EXPECT_EQ(m_manager.Dispatch(), 30000);
    EXPECT_TRUE(FiredIds().empty());

    std::vector<ScheduleItem> items;
    m_manager.List(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Id, kept);
    EXPECT_EQ(items[1].Id, later);

    m_manager.Enable(kept);
    m_manager.Remove(later);
    // Enabling a removed id has no effect and does not bring the schedule back.
    m_manager.Enable(later);
    m_manager.Dispatch();
    EXPECT_EQ(FiredIds(), (std::vector<std::uint32_t> { kept }));
}

TEST_F(Schedules, ACallbackMayRemoveItsOwnSchedule)
{
    std::uint32_t id = 0;
    // The callback calls back into the manager during a dispatch. Dispatch must allow that, and
    // must not put the endlessly repeating schedule back afterwards.
    id = m_manager.AddRelative([&](std::uint32_t fired) { m_manager.Remove(fired); }, 0, 1000, 0, -1, true);
    m_manager.Dispatch();
    ScheduleItem item;
    EXPECT_FALSE(m_manager.Get(id, item));
}

TEST_F(Schedules, ASchedulesWithoutCallbackIsRefused)
{
    // 0 is the answer for a refused schedule, so it cannot serve as a real id.
    EXPECT_EQ(m_manager.AddRelative(nullptr, 0, 0, 0, 0, true), 0u);
    EXPECT_EQ(m_manager.AddAbsolute(nullptr, 20240304, 0, 0, 0, 0, 0, true), 0u);
}

TEST(TimerMgrWorker, FiresADueScheduleOnItsThread)
{
    TimerMgr manager;
    manager.Start();
    std::promise<std::uint32_t> fired;
    const std::uint32_t id = manager.AddRelative([&](std::uint32_t firing) { fired.set_value(firing); }, 0, 0, 0, 0, true);
    auto result = fired.get_future();
    // The limit turns a worker that never fires into a failed test instead of a hang.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(result.get(), id);
    manager.Stop();
    std::vector<ScheduleItem> items;
    manager.List(items);
    EXPECT_TRUE(items.empty());
}

TEST(TimerMgrWorker, StartRestartsTheIds)
{
    TimerMgr manager;
    manager.Start();
    manager.AddRelative([](std::uint32_t) {}, 60000, 0, 0, 0, true);
    manager.Stop();
    manager.Start();
    // Ids begin at 1 again after a restart, so an id kept from before may now name another
    // schedule.
    EXPECT_EQ(manager.AddRelative([](std::uint32_t) {}, 60000, 0, 0, 0, true), 1u);
    manager.Stop();
}
