/*
 * Checks the calendar arithmetic, the manual and demo clocks and the universe validator. Dates are
 * plain integers such as 20261217, times are milliseconds, and sessions are hhmm pairs that may
 * run past 2400. The session tests take groups from the default universe and ask the calendar
 * which trading day a moment belongs to; the clock test puts the same question to the moment at
 * which the demo clock starts.
 */
#include <gtest/gtest.h>

#include "market/calendar.h"
#include "market/clock.h"
#include "platform/clock.h"

namespace sim::market {
namespace {

// The reference points into u, so the universe must outlive it; the tests hold theirs in a local.
// An unknown variety throws, which fails the test instead of handing back a wrong group.
const Group& GroupOf(const Universe& u, const std::string& variety)
{
    for (const auto& v : u.varieties)
        if (v.code == variety)
            return v.group;
    throw std::runtime_error("no variety " + variety);
}

TEST(Calendar, DatesAndWeekdays)
{
    EXPECT_EQ(DayNumber(19700101), 0);
    EXPECT_EQ(DateOfDay(DayNumber(20240229)), 20240229);
    EXPECT_EQ(Weekday(20261217), 4);  // a Thursday
    EXPECT_EQ(Weekday(20261220), 0);
    EXPECT_FALSE(IsValidDate(20230229));
    EXPECT_EQ(DateOfTime(TimeOf(20261217, 1439)), 20261217);
    EXPECT_EQ(MinuteOfTime(TimeOf(20261217, 1439)), 1439);
}

TEST(Calendar, TradingDaysSkipWeekendsAndHolidays)
{
    // Thursday and Friday off join the weekend, so the trading day before Monday 5 October is
    // Wednesday 30 September.
    const Calendar calendar({ 20261001, 20261002 });
    EXPECT_TRUE(calendar.IsTradingDay(20261217));
    EXPECT_FALSE(calendar.IsTradingDay(20261219));
    EXPECT_FALSE(calendar.IsTradingDay(20261001));
    EXPECT_EQ(calendar.NextTradingDay(20261218), 20261221);
    EXPECT_EQ(calendar.PrevTradingDay(20261005), 20260930);
    EXPECT_TRUE(calendar.HasNight(20261221));   // Monday: Friday evening
    EXPECT_FALSE(calendar.HasNight(20261005));  // after the holidays
}

TEST(Calendar, NightSessionsBelongToTheNextTradingDay)
{
    const Universe u = DefaultUniverse();
    const Calendar calendar(u.holidays);
    const Group& au = GroupOf(u, "au");
    const Group& f = GroupOf(u, "IF");
    struct Case {
        const Group* group;
        int date;
        int hhmm;
        std::optional<int> tradingDay;
    };
    // An empty tradingDay means that no session of the group holds the moment. At 01:00 on a
    // Saturday the session is the one that opened on Friday evening.
    const Case cases[] = {
        { &au, 20261214, 2130, 20261215 },  // Monday evening trades for Tuesday
        { &au, 20261219, 100, 20261221 },   // Saturday 01:00 for Monday
        { &au, 20261219, 300, std::nullopt },  // after the night session
        { &au, 20261215, 1000, 20261215 },
        { &au, 20261215, 1020, std::nullopt },  // the morning break
        { &au, 20261220, 1000, std::nullopt },  // Sunday
        { &f, 20261214, 2130, std::nullopt },   // no night session
        { &f, 20261214, 930, 20261214 },
        { &au, 20260930, 2130, std::nullopt },  // no night before the holidays
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendar.TradingDayOf(*c.group, TimeOf(c.date, HhmmToMinutes(c.hhmm))), c.tradingDay)
            << c.date << " " << c.hhmm;
}

TEST(Calendar, MinutePositionsSkipBreaks)
{
    Group g;
    g.sessions = { { 900, 1130 }, { 1330, 1500 } };
    // 09:00 to 11:30 gives 150 minutes and 13:30 to 15:00 gives 90.
    EXPECT_EQ(TradingMinutes(g), 240);
    EXPECT_EQ(MinuteOfPosition(g, 0), 540);
    EXPECT_EQ(MinuteOfPosition(g, 150), 690);  // the end of the first session
    // Position 150 is still 11:30; one further skips the break and lands a minute after 13:30, at
    // 13 * 60 + 31 = 811.
    EXPECT_EQ(MinuteOfPosition(g, 151), 811);
    // A position past the last minute stops at the close, 15:00.
    EXPECT_EQ(MinuteOfPosition(g, 400), 900);
    Group night;
    night.sessions = { { 2100, 2630 }, { 3300, 3900 } };
    EXPECT_EQ(MinuteOfPosition(night, 300), 1560);  // 26:00
}

TEST(MarketClockTest, ManualAndDemoModes)
{
    const Universe u = DefaultUniverse();
    const Calendar calendar(u.holidays);
    MarketClock manual(ClockMode::Manual, calendar, TimeOf(20261217, 600));
    EXPECT_EQ(manual.NowMs(), TimeOf(20261217, 600));
    manual.Advance(kMinuteMs);
    EXPECT_EQ(MinuteOfTime(manual.NowMs()), 601);

    // From here the platform clock moves only when told to, so the demo clock can be compared to
    // the millisecond.
    platform::UseVirtualClock(true, 0);
    MarketClock demo(ClockMode::Demo, calendar);
    const std::int64_t start = demo.NowMs();
    for (const auto& v : u.varieties)
        EXPECT_TRUE(calendar.TradingDayOf(v.group, start).has_value()) << v.code;
    platform::AdvanceVirtualClock(5000);
    EXPECT_EQ(demo.NowMs(), start + 5000);
    // The platform clock is shared by the whole process, so later tests need the real one back.
    platform::UseVirtualClock(false);

    EXPECT_EQ(ParseClockMode("real"), ClockMode::Real);
    EXPECT_EQ(ParseClockMode("fast"), std::nullopt);
}

TEST(UniverseCheck, NamesTheBadField)
{
    EXPECT_EQ(CheckUniverse(DefaultUniverse()), std::nullopt);
    struct Case {
        void (*spoil)(Universe&);
        const char* field;
    };
    const Case cases[] = {
        { [](Universe& u) { u.varieties[1].market = 9999; }, "Varieties[1].Market" },
        { [](Universe& u) { u.varieties[0].tick = 0; }, "Varieties[0].Tick" },
        { [](Universe& u) { u.varieties[2].group.sessions[0].end = 2061; }, "Varieties[2].Sessions" },
        { [](Universe& u) { u.varieties[0].contracts.push_back("rb27x1"); }, "Varieties[0].Contracts" },
        { [](Universe& u) { u.varieties[0].limitPercent = 20; }, "Varieties[0].Limit" },
        { [](Universe& u) { u.holidays.push_back(20261340); }, "Holidays" },
    };
    for (const auto& c : cases) {
        // A fresh universe for each case keeps one spoiled field from hiding the next.
        Universe u = DefaultUniverse();
        c.spoil(u);
        const auto fault = CheckUniverse(u);
        ASSERT_TRUE(fault.has_value()) << c.field;
        // rfind from position 0 can match only at the start, so the fault must begin with the
        // field and may go on with a reason.
        EXPECT_EQ(fault->rfind(c.field, 0), 0u) << *fault;
    }
}

}  // namespace
}  // namespace sim::market
