/*
 * Checks how K-line bars are built from stored bars, trend points and ticks, by feeding small
 * hand-made inputs to the Veko functions and comparing labels, prices and volumes. The stored-bar
 * tests go through Aggregate, while the minute tests turn trend points into one-minute bars and
 * then group those. The second tests turn ticks into bars labelled by their start, and the fixture
 * at the end passes such bars on to a session plan, which relabels them by their end. Volumes are
 * mostly 1 per bar, so a result's volume shows how many inputs went into it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KLineFakes.h"
#include "series/KLineBuilders.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_builders_test {

using namespace klinetest;
using Veko::DataKey;

namespace {

// Sets Param after the key is made; for the KLine_Any types it holds the length, as in L"45" with
// KLine_AnyMin.
DataKey KeyOf(const std::wstring& type, const std::wstring& param = L"")
{
    DataKey key = agenttest::Key(type);
    key.Param = param;
    return key;
}

// Starts from an empty result on each call, while complete belongs to the caller. Tests that check
// the flag set it beforehand to the opposite of what they expect, so a call that left it alone
// would fail. The default clock has no midnight crossing.
std::vector<KLineBar> Aggregate(const std::vector<KLineBar>& source, const std::wstring& sourceType,
                                const DataKey& target, bool& complete, bool mergesZeroVolume = false,
                                const Veko::DayClock& clock = {})
{
    std::vector<KLineBar> out;
    Veko::AggregateBars(source, KeyOf(sourceType), out, target, complete, mergesZeroVolume, clock);
    return out;
}

// Whole lists are compared at once, so a missing or extra bar fails the test as surely as a wrong
// label.
std::vector<VirDate> Labels(const std::vector<KLineBar>& bars)
{
    std::vector<VirDate> labels;
    for (const KLineBar& bar : bars) labels.push_back(bar.DateTime);
    return labels;
}

std::vector<double> Volumes(const std::vector<KLineBar>& bars)
{
    std::vector<double> volumes;
    for (const KLineBar& bar : bars) volumes.push_back(bar.Volume);
    return volumes;
}

// The agent relies on the key's period helpers for these cases.
TEST(KLinePeriods, GroupSizesMinutesAndSourcesOfThePeriods)
{
    // groupSize is how many bars of type base make one bar of the tested period, and minutes is
    // the length of that period, 0 where it has none.
    struct Case {
        const wchar_t* type;
        const wchar_t* param;
        const wchar_t* base;
        int groupSize;
        int minutes;
    };
    // A free minute length takes the coarsest source that divides it: 120 gives 2 hour bars, 45
    // gives 9 five-minute bars, and 7 falls back to 7 one-minute bars. A length of 0 still keeps
    // the hour base with a ratio of 1, whereas KLine_AnyDay with 0 has a ratio of 0.
    const Case cases[] = {
        { L"KLine_4Hour", L"", L"KLine_Hour", 4, 240 },   { L"KLine_3Hour", L"", L"KLine_Hour", 3, 180 },
        { L"KLine_2Hour", L"", L"KLine_Hour", 2, 120 },   { L"KLine_Hour", L"", L"KLine_Hour", 1, 60 },
        { L"KLine_30Min", L"", L"KLine_5Min", 6, 30 },    { L"KLine_20Min", L"", L"KLine_5Min", 4, 20 },
        { L"KLine_15Min", L"", L"KLine_5Min", 3, 15 },    { L"KLine_10Min", L"", L"KLine_5Min", 2, 10 },
        { L"KLine_5Min", L"", L"KLine_5Min", 1, 5 },      { L"KLine_3Min", L"", L"KLine_Min", 3, 3 },
        { L"KLine_Min", L"", L"KLine_Min", 1, 1 },        { L"KLine_AnyMin", L"120", L"KLine_Hour", 2, 120 },
        { L"KLine_AnyMin", L"60", L"KLine_Hour", 1, 60 }, { L"KLine_AnyMin", L"45", L"KLine_5Min", 9, 45 },
        { L"KLine_AnyMin", L"7", L"KLine_Min", 7, 7 },    { L"KLine_AnyMin", L"0", L"KLine_Hour", 1, 0 },
        { L"KLine_AnyDay", L"3", L"KLine_Day", 3, 0 },    { L"KLine_AnyDay", L"0", L"KLine_Day", 0, 0 },
    };
    for (const Case& c : cases) {
        const DataKey key = KeyOf(c.type, c.param);
        SCOPED_TRACE(std::wstring(c.type) + L" " + c.param);
        EXPECT_EQ(key.GetBaseKey().DataType, c.base);
        // Stored periods are their own base, so the building check is made just for the derived
        // ones.
        if (!key.IsStoredKLinePeriod()) {
            EXPECT_TRUE(key.CanBuildFrom(c.base));
        }
        EXPECT_EQ(key.GetBaseRatio(), c.groupSize);
        EXPECT_EQ(key.GetPeriodMinutes(), c.minutes);
    }
    // Dividing evenly is not enough: 15 is a multiple of 1, yet the source has to be the base
    // period itself, here KLine_5Min.
    EXPECT_FALSE(KeyOf(L"KLine_15Min").CanBuildFrom(L"KLine_Min"));
    EXPECT_FALSE(KeyOf(L"KLine_AnyDay").CanBuildFrom(L"KLine_Hour"));
    EXPECT_FALSE(KeyOf(L"KLine_3Min").CanBuildFrom(L"KLine_5Min"));
}

TEST(KLineCalendarBars, WeeksRunSundayToSaturday)
{
    bool complete = false;
    // Monday 2026-12-07 to Friday 2026-12-11.
    std::vector<KLineBar> days;
    // Prices run from 107 to 111, so the open shows the first day and the close the last. The week
    // is labelled by its last bar, not by the Saturday that ends it.
    for (int d = 7; d <= 11; ++d) days.push_back(Bar(At(2026, 12, d), 100 + d, 10));
    const auto week = Aggregate(days, L"KLine_Day", KeyOf(L"KLine_Week"), complete);
    ASSERT_EQ(week.size(), 1u);
    EXPECT_EQ(week[0].DateTime, At(2026, 12, 11));
    EXPECT_EQ(week[0].Open, 107);
    EXPECT_EQ(week[0].Close, 111);
    EXPECT_EQ(week[0].High, 111);
    EXPECT_DOUBLE_EQ(week[0].Volume, 50);

    // Sunday 13th and Saturday 19th share a week; Sunday 20th after Saturday 19th starts one.
    const std::vector<KLineBar> edges { Bar(At(2026, 12, 12), 1, 1), Bar(At(2026, 12, 13), 2, 1),
                                        Bar(At(2026, 12, 19), 3, 1), Bar(At(2026, 12, 20), 4, 1) };
    // Saturday 12th stands alone, Sunday 13th to Saturday 19th merge, and Sunday 20th opens a
    // third week, hence the volumes 1, 2, 1.
    const auto weeks = Aggregate(edges, L"KLine_Day", KeyOf(L"KLine_Week"), complete);
    EXPECT_EQ(Labels(weeks), (std::vector<VirDate> { At(2026, 12, 12), At(2026, 12, 19), At(2026, 12, 20) }));
    EXPECT_EQ(Volumes(weeks), (std::vector<double> { 1, 2, 1 }));
}

TEST(KLineCalendarBars, QuartersMonthsAndYears)
{
    bool complete = false;
    std::vector<KLineBar> months;
    // One day bar per month is enough, because calendar groups depend on the dates and not on a
    // count of bars.
    for (int m = 1; m <= 12; ++m) months.push_back(Bar(At(2025, m, 28), m, 1));
    months.push_back(Bar(At(2026, 2, 27), 13, 1));
    const auto quarters = Aggregate(months, L"KLine_Day", KeyOf(L"KLine_Season"), complete);
    // A quarter takes the date of its last bar, so the unfinished first quarter of 2026 is
    // labelled 27 February.
    EXPECT_EQ(Labels(quarters), (std::vector<VirDate> { At(2025, 3, 28), At(2025, 6, 28), At(2025, 9, 28),
                                                        At(2025, 12, 28), At(2026, 2, 27) }));
    EXPECT_EQ(Volumes(quarters), (std::vector<double> { 3, 3, 3, 3, 1 }));
    EXPECT_EQ(Aggregate(months, L"KLine_Day", KeyOf(L"KLine_Month"), complete).size(), 13u);
    EXPECT_EQ(Aggregate(months, L"KLine_Day", KeyOf(L"KLine_Year"), complete).size(), 2u);
    // Not built from that source: nothing.
    EXPECT_TRUE(Aggregate(months, L"KLine_Hour", KeyOf(L"KLine_Week"), complete).empty());
}

TEST(KLineCountedGroups, FifteenMinutesRestartAtEveryTradingDay)
{
    bool complete = true;
    // The first three bars fill a group, 15:05 is left alone when the day changes, and the two
    // bars of the next day form an unfilled group.
    const std::vector<KLineBar> fives { Bar(At(2026, 12, 16, 14, 50), 1, 1), Bar(At(2026, 12, 16, 14, 55), 2, 1),
                                        Bar(At(2026, 12, 16, 15, 0), 3, 1),  Bar(At(2026, 12, 16, 15, 5), 4, 1),
                                        Bar(At(2026, 12, 17, 9, 35), 5, 1),  Bar(At(2026, 12, 17, 9, 40), 6, 1) };
    const auto bars = Aggregate(fives, L"KLine_5Min", KeyOf(L"KLine_15Min"), complete);
    EXPECT_EQ(Labels(bars), (std::vector<VirDate> { At(2026, 12, 16, 15, 0), At(2026, 12, 16, 15, 5),
                                                    At(2026, 12, 17, 9, 40) }));
    EXPECT_EQ(Volumes(bars), (std::vector<double> { 3, 1, 2 }));
    // The flag speaks of the last group: 09:35 and 09:40 are two of the three bars it needs. The
    // short group at 15:05 is closed by the new day.
    EXPECT_FALSE(complete);
}

TEST(KLineCountedGroups, NightBarsAfterMidnightStayInTheirSessionsDay)
{
    // 00:00 completes the group begun at 23:50, and 00:05 starts another that ends with the
    // session, since 09:05 belongs to the next trading day.
    const std::vector<KLineBar> night { Bar(At(2026, 12, 15, 23, 50), 1, 1), Bar(At(2026, 12, 15, 23, 55), 2, 1),
                                        Bar(At(2026, 12, 16, 0, 0), 3, 1),   Bar(At(2026, 12, 16, 0, 5), 4, 1),
                                        Bar(At(2026, 12, 16, 9, 5), 5, 1),   Bar(At(2026, 12, 16, 9, 10), 6, 1),
                                        Bar(At(2026, 12, 16, 9, 15), 7, 1) };
    Veko::DayClock clock;
    clock.crossesMidnight = true;
    clock.switchMinutes = 1440 + 150;  // night trading runs to 02:30
    bool complete = false;
    const auto bars = Aggregate(night, L"KLine_5Min", KeyOf(L"KLine_15Min"), complete, false, clock);
    EXPECT_EQ(Volumes(bars), (std::vector<double> { 3, 1, 3 }));
    EXPECT_TRUE(complete);
    // Without the midnight crossing 00:00 opens a new trading day.
    const auto calendar = Aggregate(night, L"KLine_5Min", KeyOf(L"KLine_15Min"), complete);
    // Now the groups are 23:50 to 23:55, then 00:00, 00:05 and 09:05 together, then 09:10 to
    // 09:15. The night and morning bars mix because they share a calendar date.
    EXPECT_EQ(Volumes(calendar), (std::vector<double> { 2, 3, 2 }));
}

TEST(KLineCountedGroups, AnyDayGroupsIgnoreTradingDays)
{
    std::vector<KLineBar> days;
    for (int d = 1; d <= 7; ++d) days.push_back(Bar(At(2026, 12, d), d, 1));
    bool complete = true;
    const auto threes = Aggregate(days, L"KLine_Day", KeyOf(L"KLine_AnyDay", L"3"), complete);
    // Seven days in threes give 3, 3 and 1, with the last group unfilled.
    EXPECT_EQ(Volumes(threes), (std::vector<double> { 3, 3, 1 }));
    EXPECT_FALSE(complete);
    days.pop_back();
    // Six days fill two groups exactly, so complete must turn from false to true.
    EXPECT_EQ(Aggregate(days, L"KLine_Day", KeyOf(L"KLine_AnyDay", L"3"), complete).size(), 2u);
    EXPECT_TRUE(complete);
    // A length of 0, 1 or below zero gives one bar per day. For 0 the key's own ratio is 0, so the
    // aggregation cannot use that ratio as a group size unchanged.
    for (const wchar_t* param : { L"0", L"1", L"-4" })
        EXPECT_EQ(Aggregate(days, L"KLine_Day", KeyOf(L"KLine_AnyDay", param), complete).size(), 6u) << param;
}

TEST(KLineMerging, ZeroVolumeMovesOnlyTheLabelUnlessTheGroupKeepsPrices)
{
    // The second day has a new price but no volume, so the week's close and high show whether its
    // prices were merged: 130 if they were, 100 if not. The label moves to the 15th either way.
    const std::vector<KLineBar> days { Bar(At(2026, 12, 14), 100, 5), Bar(At(2026, 12, 15), 130, 0) };
    // 5 and 10 lie on the two sides of the limit; the larger values show that the digits after the
    // first do not switch merging off.
    for (const int flag : { 0, 5, 10, 130, 131, 200, 201, 211 }) {
        const bool keeps = Veko::GroupMergesZeroVolume(flag);
        EXPECT_EQ(keeps, flag >= 10) << flag;
        bool complete = false;
        const auto week = Aggregate(days, L"KLine_Day", KeyOf(L"KLine_Week"), complete, keeps);
        ASSERT_EQ(week.size(), 1u);
        EXPECT_EQ(week[0].DateTime, At(2026, 12, 15));
        EXPECT_EQ(week[0].Close, keeps ? 130 : 100) << flag;
        EXPECT_EQ(week[0].High, keeps ? 130 : 100) << flag;
    }
}

TEST(KLineMinuteBars, TrendPointsFoldTheOpeningMinuteAndGroupFromTheFirst)
{
    std::vector<TrendPoint> points;
    // Points run from 09:30 to 09:36, with price 100 + i, average 50 + i and volume 1.
    for (int i = 0; i < 7; ++i) {
        TrendPoint point;
        point.DateTime = At(2026, 12, 17, 9, 30 + i);
        point.Open = point.High = point.Low = point.Close = 100 + i;
        point.Volume = 1;
        point.Average = 50 + i;
        points.push_back(point);
    }
    // Seven points give six bars, because the 09:30 point is folded into the 09:31 bar. That bar
    // therefore has volume 2, but takes its Clear from the later point's average, 51.
    const auto minutes = Veko::BarsFromTrend(points, false, false);
    ASSERT_EQ(minutes.size(), 6u);
    EXPECT_EQ(minutes[0].DateTime, At(2026, 12, 17, 9, 31));
    EXPECT_DOUBLE_EQ(minutes[0].Volume, 2);
    EXPECT_EQ(minutes[0].Clear, 51);
    // With the first flag set, the opening minute stays a bar of its own.
    EXPECT_EQ(Veko::BarsFromTrend(points, true, false).size(), 7u);

    // Counting starts at the first bar, so 09:31 to 09:33 make one group and 09:34 to 09:36 the
    // next. The open of 100 comes from the folded 09:30 point.
    const auto threes = Veko::GroupMinuteBars(minutes, KeyOf(L"KLine_3Min"), false);
    EXPECT_EQ(Labels(threes), (std::vector<VirDate> { At(2026, 12, 17, 9, 33), At(2026, 12, 17, 9, 36) }));
    EXPECT_EQ(threes[0].Open, 100);
    EXPECT_EQ(threes[0].Close, 103);
    // A Param that gives no length, or a type without minutes, leaves one minute per bar.
    for (const auto& [type, param] : std::vector<std::pair<std::wstring, std::wstring>> {
             { L"KLine_AnyMin", L"0" }, { L"KLine_AnyMin", L"-5" }, { L"KLine_AnyMin", L"abc" }, { L"KLine_Odd", L"" } })
        EXPECT_EQ(Veko::GroupMinuteBars(minutes, KeyOf(type, param), false).size(), minutes.size()) << type << param;
}

TEST(KLineSecondBars, BucketsLabelsAndBarLengths)
{
    struct Case {
        const wchar_t* type;
        const wchar_t* param;
        int seconds;
    };
    // A length that is zero or not a number falls back to one second, so a bucket never has zero
    // length.
    for (const Case& c : { Case { L"KLine_Second", L"", 1 }, Case { L"KLine_5Second", L"", 5 },
                           Case { L"KLine_30Second", L"", 30 }, Case { L"KLine_AnySecond", L"7", 7 },
                           Case { L"KLine_AnySecond", L"0", 1 }, Case { L"KLine_AnySecond", L"x", 1 } })
        EXPECT_EQ(Veko::SecondsPerBar(KeyOf(c.type, c.param)), c.seconds) << c.type << c.param;

    const KLineBar five = Bar(At(2026, 12, 17, 9, 0, 5), 1, 1);
    // The bucket starting at 09:00:05 includes 09:00:09.999 and excludes 09:00:10.
    EXPECT_TRUE(Veko::InSameSecondBucket(five, At(2026, 12, 17, 9, 0, 9, 999), 5));
    EXPECT_FALSE(Veko::InSameSecondBucket(five, At(2026, 12, 17, 9, 0, 10), 5));
    // Second 6 would fit the bucket within a minute, so the minute has to be compared too.
    EXPECT_FALSE(Veko::InSameSecondBucket(five, At(2026, 12, 17, 9, 1, 6), 5));
    // One-second bars also split by millisecond.
    EXPECT_FALSE(Veko::InSameSecondBucket(five, At(2026, 12, 17, 9, 0, 5, 1), 1));
    const KLineBar seven = Bar(At(2026, 12, 17, 9, 0, 58), 1, 1);
    // Seven does not divide 60, so the bucket is measured from the bar's own label and crosses the
    // minute: 09:00:58 up to but not including 09:01:05.
    EXPECT_TRUE(Veko::InSameSecondBucket(seven, At(2026, 12, 17, 9, 1, 4, 999), 7));
    EXPECT_FALSE(Veko::InSameSecondBucket(seven, At(2026, 12, 17, 9, 1, 5), 7));

    // The label after a gap is the last step of 7 seconds that still lies before the tick,
    // also across a weekend (Friday 15:00:00 to Monday 09:00:03).
    EXPECT_EQ(Veko::SecondBucketStart(At(2026, 12, 17, 9, 0, 0), At(2026, 12, 17, 9, 0, 30), 7),
              At(2026, 12, 17, 9, 0, 28));
    // A tick exactly on a step gets the step before it: 28 seconds give (28 - 1) / 7 * 7 = 21.
    EXPECT_EQ(Veko::SecondBucketStart(At(2026, 12, 17, 9, 0, 0), At(2026, 12, 17, 9, 0, 28), 7),
              At(2026, 12, 17, 9, 0, 21));
    // The label moves on by at least one step, even if that puts it after the tick: 3 seconds
    // would give 0 steps, and the result is 7.
    EXPECT_EQ(Veko::SecondBucketStart(At(2026, 12, 17, 9, 0, 0), At(2026, 12, 17, 9, 0, 3), 7),
              At(2026, 12, 17, 9, 0, 7));
    // Two days, 18 hours and 3 seconds make 237603 seconds; the last step before the tick is at
    // 237601, which is Monday 09:00:01.
    const std::int64_t weekend = 2 * 86400 + 18 * 3600 + 3;
    const VirDate monday = Veko::SecondBucketStart(At(2026, 12, 18, 15, 0, 0), At(2026, 12, 21, 9, 0, 3), 7);
    EXPECT_EQ(monday, At(2026, 12, 18, 15, 0, 0).PlusSeconds((weekend - 1) / 7 * 7));
    EXPECT_LT(monday, At(2026, 12, 21, 9, 0, 3));
    EXPECT_GE(monday.PlusSeconds(7), At(2026, 12, 21, 9, 0, 3));
}

TEST(KLineSecondBars, TicksMakeFiveSecondBarsAndAppendFollows)
{
    // The last argument is a running total of volume, so a bar's volume comes from differences: 15
    // for the first bar, then 30 - 15 = 15 for the second.
    const std::vector<TickRecord> ticks { Tick(1, At(2026, 12, 17, 9, 0, 1), 100, 10),
                                          Tick(2, At(2026, 12, 17, 9, 0, 4), 104, 15),
                                          Tick(3, At(2026, 12, 17, 9, 0, 6), 98, 30) };
    std::vector<KLineBar> bars;
    std::int32_t serial = 0;
    Veko::BuildSecondBars(ticks.data(), ticks.size(), 0, bars, 5, 0, serial);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(Labels(bars), (std::vector<VirDate> { At(2026, 12, 17, 9, 0, 0), At(2026, 12, 17, 9, 0, 5) }));
    EXPECT_EQ(bars[0].Open, 100);
    EXPECT_EQ(bars[0].High, 104);
    EXPECT_EQ(bars[0].Close, 104);
    EXPECT_DOUBLE_EQ(bars[0].Volume, 15);
    EXPECT_DOUBLE_EQ(bars[1].Volume, 15);
    EXPECT_EQ(serial, 3);

    // The tick falls in the open bucket 09:00:05 and adds 31 - 30 = 1 to its volume.
    Veko::AppendTick(Tick(4, At(2026, 12, 17, 9, 0, 8), 97, 31), ticks[2], bars, 5);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1].Low, 97);
    EXPECT_DOUBLE_EQ(bars[1].Volume, 16);
    // ticks[2] is passed as the previous tick again, so the new bar's volume is 40 - 30 = 10 and
    // not 40 - 31.
    Veko::AppendTick(Tick(5, At(2026, 12, 17, 9, 0, 12), 99, 40), ticks[2], bars, 5);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[2].DateTime, At(2026, 12, 17, 9, 0, 10));
    EXPECT_DOUBLE_EQ(bars[2].Volume, 10);
    // Appending needs an existing bar to go on from; an empty list stays empty.
    std::vector<KLineBar> none;
    Veko::AppendTick(ticks[0], ticks[0], none, 5);
    EXPECT_TRUE(none.empty());
}

TEST(KLineSecondBars, SerialGapsZeroPricesAndBadDates)
{
    // Serials jump from 2 to 7, and the two ticks after the jump have no price.
    std::vector<TickRecord> ticks { Tick(1, At(2026, 12, 17, 9, 0, 1), 100, 10), Tick(2, At(2026, 12, 17, 9, 0, 2), 101, 11),
                                    Tick(7, At(2026, 12, 17, 9, 0, 3), 0, 20),   Tick(8, At(2026, 12, 17, 9, 0, 12), 0, 25),
                                    Tick(9, At(2026, 12, 17, 9, 0, 16), 103, 26) };
    EXPECT_EQ(Veko::FirstTickAfterGap(ticks.data(), ticks.size()), 2u);
    // Without a gap the result is index 0, so the build starts at the first tick.
    EXPECT_EQ(Veko::FirstTickAfterGap(ticks.data(), 2), 0u);
    std::vector<KLineBar> bars;
    std::int32_t serial = 0;
    // Starts at index 2, the tick with serial 7, and passes 950 as the price to use while no tick
    // has brought one.
    Veko::BuildSecondBars(ticks.data(), ticks.size(), 2, bars, 5, 950, serial);
    ASSERT_EQ(bars.size(), 3u);
    // The first bar after the gap has no volume and, without a price, the fallback.
    EXPECT_DOUBLE_EQ(bars[0].Volume, 0);
    EXPECT_EQ(bars[0].Close, 950);
    EXPECT_EQ(bars[0].Clear, 0);
    // A later tick without a price repeats the bar before it.
    EXPECT_EQ(bars[1].Open, 950);
    // From here the running totals can be compared again: 25 - 20 = 5.
    EXPECT_DOUBLE_EQ(bars[1].Volume, 5);
    EXPECT_EQ(bars[2].Close, 103);
    EXPECT_EQ(serial, 9);

    // Dates the calendar cannot take are skipped, for every bar length.
    ticks[1].DateTime = VirDate();
    ticks[3].DateTime = At(2026, 13, 40, 9, 0, 0);
    // 7 does not divide a minute and 90 is longer than one, so lengths that do not fit the minute
    // meet the bad dates as well.
    for (const int seconds : { 1, 5, 7, 90 }) {
        std::vector<KLineBar> out;
        EXPECT_NO_THROW(Veko::BuildSecondBars(ticks.data(), ticks.size(), 0, out, seconds, 0, serial)) << seconds;
        EXPECT_FALSE(out.empty());
        EXPECT_NO_THROW(Veko::AppendTick(ticks[3], ticks[2], out, seconds));
        EXPECT_NO_THROW(Veko::AppendTick(ticks[4], ticks[2], out, seconds));
    }
    // Here the existing bar has the default date, not the tick; the tick must still open a second
    // bar.
    std::vector<KLineBar> zeroed { KLineBar() };
    EXPECT_NO_THROW(Veko::AppendTick(ticks[4], ticks[2], zeroed, 7));
    EXPECT_EQ(zeroed.size(), 2u);
}

// GoogleTest makes a new fixture for each test, so a test may change plan before calling Fit
// without affecting the others.
class FitToSessions : public ::testing::Test {
protected:
    // Runs both stages from scratch: ticks into raw bars labelled by their start, then those into
    // bars that lie inside the sessions of plan.
    std::vector<KLineBar> Fit(const std::vector<TickRecord>& ticks, int seconds = 5)
    {
        std::vector<KLineBar> raw;
        std::int32_t serial = 0;
        Veko::BuildSecondBars(ticks.data(), ticks.size(), 0, raw, seconds, 0, serial);
        std::vector<KLineBar> out;
        Veko::FitBarsToSessions(raw, out, seconds, plan);
        return out;
    }
    // Begins and ends are paired by index, in minutes from midnight: 540 to 690 is 09:00 to 11:30,
    // and 780 to 900 is 13:00 to 15:00.
    Veko::SessionPlan plan { { 540, 780 }, { 690, 900 }, {}, false };
};

TEST_F(FitToSessions, BarsAreLabelledByTheirEndsInsideTheSessions)
{
    const auto bars = Fit({ Tick(1, At(2026, 12, 17, 9, 0, 1), 100, 10), Tick(2, At(2026, 12, 17, 9, 0, 4), 104, 15),
                            Tick(3, At(2026, 12, 17, 9, 0, 6), 98, 30) });
    // The raw labels 09:00:00 and 09:00:05 each move on by the bar length of 5 seconds.
    EXPECT_EQ(Labels(bars), (std::vector<VirDate> { At(2026, 12, 17, 9, 0, 5), At(2026, 12, 17, 9, 0, 10) }));
}

TEST_F(FitToSessions, TicksOutsideTheSessionsFoldIntoTheNearestBar)
{
    // The lunch break runs from 11:30 to 13:00 with its middle at 12:15, so the 12:14 tick goes
    // back to the 11:30 bar and the 12:16 tick forward to the 13:00:05 bar.
    const auto bars = Fit({ Tick(1, At(2026, 12, 17, 8, 59, 58), 100, 1), Tick(2, At(2026, 12, 17, 9, 0, 2), 101, 2),
                            Tick(3, At(2026, 12, 17, 11, 29, 58), 102, 3), Tick(4, At(2026, 12, 17, 12, 14, 0), 103, 4),
                            Tick(5, At(2026, 12, 17, 12, 16, 0), 104, 5), Tick(6, At(2026, 12, 17, 13, 0, 1), 105, 6),
                            Tick(7, At(2026, 12, 17, 14, 59, 59), 106, 7), Tick(8, At(2026, 12, 17, 15, 0, 2), 107, 8) });
    EXPECT_EQ(Labels(bars), (std::vector<VirDate> { At(2026, 12, 17, 9, 0, 5), At(2026, 12, 17, 11, 30, 0),
                                                    At(2026, 12, 17, 13, 0, 5), At(2026, 12, 17, 15, 0, 0) }));
    // Each tick adds 1 to the running total and two ticks land in each bar, so no volume is lost
    // outside the sessions.
    EXPECT_EQ(Volumes(bars), (std::vector<double> { 2, 2, 2, 2 }));
    // Folded ticks count for prices too: the open comes from 08:59:58 and the last close from
    // 15:00:02.
    EXPECT_EQ(bars[0].Open, 100);
    EXPECT_EQ(bars[3].Close, 107);
}

TEST_F(FitToSessions, AFitThatGoesOnFromItsMarkEqualsAFreshOne)
{
    std::vector<KLineBar> raw;
    std::int32_t serial = 0;
    TickRecord previous = Tick(1, At(2026, 12, 17, 8, 59, 50), 100, 1);
    Veko::BuildSecondBars(&previous, 1, 0, raw, 5, 0, serial);
    std::vector<KLineBar> resumed;
    Veko::SessionFitMark mark;
    VirDate time = previous.DateTime;
    // Three ticks every 4 seconds from before the open, through the lunch break, past the close.
    for (int i = 2; time < At(2026, 12, 17, 15, 0, 30); ++i) {
        // A jump of half an hour at each 97th serial brings in gaps; the first goes from 09:06:10
        // to 09:36:10.
        time.AddSeconds(i % 97 == 0 ? 1800 : 4);
        const TickRecord tick = Tick(i, time, 100 + i % 11, i);
        Veko::AppendTick(tick, previous, raw, 5);
        previous = tick;
        // raw, resumed and mark must stay together from call to call. A tick may change the last
        // raw bar instead of adding one, so going on from the mark has to take up that change as
        // well.
        Veko::FitBarsToSessions(raw, resumed, 5, plan, &mark);
        ASSERT_TRUE(mark.valid);
        // The full comparison is made at each 50th serial, while the resumed fit runs on each
        // tick.
        if (i % 50 != 0) continue;
        std::vector<KLineBar> fresh;
        Veko::FitBarsToSessions(raw, fresh, 5, plan);
        ASSERT_EQ(Veko::EncodeRecords(resumed), Veko::EncodeRecords(fresh)) << i;
    }
    // Another plan or length starts over.
    Veko::SessionPlan other = plan;
    // Moves the close from 15:00 to 16:00, so the bars folded into 15:00 under the old plan would
    // now be wrong.
    other.ends[1] = 960;
    std::vector<KLineBar> fresh;
    Veko::FitBarsToSessions(raw, fresh, 5, other);
    // resumed still holds the bars of the old plan, and the mark belongs to that plan; the result
    // must match a fit into an empty list.
    Veko::FitBarsToSessions(raw, resumed, 5, other, &mark);
    EXPECT_EQ(Veko::EncodeRecords(resumed), Veko::EncodeRecords(fresh));
}

TEST_F(FitToSessions, NoSessionsOrUnequalListsGiveNoBars)
{
    const std::vector<TickRecord> ticks { Tick(1, At(2026, 12, 17, 9, 0, 1), 100, 10) };
    // The lists fail to pair up in both directions, with an end missing and with a begin missing;
    // both give an empty result, not a fit to the pairs that exist.
    for (const auto& [begins, ends] : std::vector<std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>>> {
             { {}, {} }, { { 540, 780 }, { 690 } }, { { 540 }, { 690, 900 } } }) {
        plan.begins = begins;
        plan.ends = ends;
        EXPECT_TRUE(Fit(ticks).empty());
    }
}

TEST_F(FitToSessions, NightSessionsKeepTheirCalendarDates)
{
    // The night session comes first although its begin is the larger number: 1260 is 21:00, and
    // 1590 is 1440 + 150, or 02:30 on the next date.
    plan = { { 1260, 540 }, { 1590, 690 }, {}, false };
    plan.clock.crossesMidnight = true;
    plan.clock.switchMinutes = 1590;
    const auto bars = Fit({ Tick(1, At(2026, 12, 16, 23, 59, 57), 100, 1), Tick(2, At(2026, 12, 17, 0, 0, 1), 101, 2),
                            Tick(3, At(2026, 12, 17, 2, 29, 58), 102, 3) });
    // The bar that starts at 23:59:55 on the 16th ends at midnight, so its label already has the
    // date of the 17th.
    EXPECT_EQ(Labels(bars), (std::vector<VirDate> { At(2026, 12, 17, 0, 0, 0), At(2026, 12, 17, 0, 0, 5),
                                                    At(2026, 12, 17, 2, 30, 0) }));
}

}  // namespace

}  // namespace kline_builders_test
