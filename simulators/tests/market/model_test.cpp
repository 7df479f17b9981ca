/*
 * Checks that the market model is deterministic and that its views of one day agree. A model is
 * built from a universe and a seed; ticks, trend points, bars and day values are then asked for by
 * contract code and date. The tests add the ticks up and hold the sums against the coarser views,
 * and compare prices, which are integers in the contract's units, with the day's limits.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "market/dump.h"
#include "market/model.h"

namespace sim::market {
namespace {

const int kDays[] = { 20261210, 20261211, 20261214, 20261215, 20261217 };
const char* const kCodes[] = { "au2702", "rb2701", "IF2701", "i2705" };

// Two models with one seed are asked in opposite orders, so a day whose values hung on earlier
// requests would differ.
TEST(MarketModel, SameSeedSameDumpInAnyDayOrder)
{
    MarketModel forward(DefaultUniverse(), 7);
    std::vector<std::string> lines;
    for (const char* code : kCodes)
        for (int day : kDays)
            lines.push_back(DumpDay(forward, code, day));
    MarketModel backward(DefaultUniverse(), 7);
    std::vector<std::string> again(lines.size());
    std::size_t i = lines.size();
    // again is filled from its end, so a slot holds the same contract and day in both lists: the
    // first request here, i2705 on 20261217, goes to slot 19.
    for (auto code = std::rbegin(kCodes); code != std::rend(kCodes); ++code)
        for (auto day = std::rbegin(kDays); day != std::rend(kDays); ++day)
            again[--i] = DumpDay(backward, *code, *day);
    EXPECT_EQ(lines, again);
    for (const auto& line : lines)
        EXPECT_FALSE(line.empty());
    MarketModel other(DefaultUniverse(), 8);
    // lines[4] is the first code on the fifth day, the same au2702 and 20261217 under seed 7.
    EXPECT_NE(DumpDay(other, "au2702", 20261217), lines[4]);
}

TEST(MarketModel, TicksStayInSessionsOnTheGridWithinTheLimits)
{
    MarketModel model(DefaultUniverse(), 7);
    for (const char* code : kCodes) {
        const auto contract = *model.GetUniverse().FindContract(code);
        const Group& group = contract.variety->group;
        for (int day : kDays) {
            const auto values = *model.Day(code, day);
            const auto ticks = model.Ticks(code, day);
            // Has to stop the test, as front and back of an empty vector are undefined.
            ASSERT_FALSE(ticks.empty());
            EXPECT_EQ(ticks.front().price % contract.tickUnits, 0);
            EXPECT_EQ(ticks.back().price, values.close);
            EXPECT_EQ(values.settlement % contract.tickUnits, 0);
            for (std::size_t k = 0; k < ticks.size(); ++k) {
                const Tick& t = ticks[k];
                ASSERT_EQ(t.serial, int(k));
                ASSERT_EQ(model.GetCalendar().TradingDayOf(group, t.timeMs), day) << code << " " << FormatTime(t.timeMs);
                ASSERT_EQ(t.price % contract.tickUnits, 0);
                ASSERT_GE(t.price, values.lowerLimit);
                ASSERT_LE(t.price, values.upperLimit);
                ASSERT_GE(t.price, values.prevSettlement * (100 - contract.variety->limitPercent) / 100);
                // The integer division drops the fraction, and the extra unit makes room for it:
                // with 3505 and 7 percent, 3750.35 becomes 3750 and the bound is 3751.
                ASSERT_LE(t.price, values.prevSettlement * (100 + contract.variety->limitPercent) / 100 + 1);
                if (k > 0) {
                    ASSERT_GT(t.timeMs, ticks[k - 1].timeMs);
                }
                ASSERT_LT(t.bid[0], t.price);
                // A first ask of 0 is let through; a bid needs no such exception, since 0 is
                // already below a positive price.
                ASSERT_TRUE(t.ask[0] == 0 || t.ask[0] > t.price);
            }
        }
    }
}

TEST(MarketModel, TicksSumToTheirBars)
{
    MarketModel model(DefaultUniverse(), 7);
    for (const char* code : kCodes) {
        const int day = 20261215;
        const auto ticks = model.Ticks(code, day);
        const auto points = model.Trend(code, day);
        const auto contract = *model.GetUniverse().FindContract(code);
        const int minutes = TradingMinutes(contract.variety->group);
        ASSERT_EQ(points.size(), std::size_t(minutes) + 1);  // n minutes give n + 1 points
        const auto bars = model.MinuteBars(code, day);
        ASSERT_EQ(bars.size(), std::size_t(minutes));
        EXPECT_EQ(bars[0].volume, points[0].volume + points[1].volume);  // the opening point folds in
        EXPECT_EQ(bars[0].timeMs, points[1].timeMs);
        EXPECT_EQ(bars.back().timeMs, points.back().timeMs);

        // Every tick lies in the bar whose end label is the first after it.
        std::size_t b = 0;
        std::vector<std::int64_t> volume(bars.size());
        std::vector<int> high(bars.size(), 0), low(bars.size(), 1 << 30);
        for (const Tick& t : ticks) {
            // One forward pass is enough because tick times rise. A tick exactly on a label
            // belongs to the next bar, except that the last bar keeps what comes on or after its
            // own label.
            while (b + 1 < bars.size() && t.timeMs >= bars[b].timeMs)
                ++b;
            volume[b] += t.lastVolume;
            high[b] = std::max(high[b], t.price);
            low[b] = std::min(low[b], t.price);
        }
        std::int64_t total = 0;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            ASSERT_EQ(bars[i].volume, volume[i]) << code << " bar " << i;
            // A bar that got no tick still has the seeds 0 and 1 << 30, which say nothing about
            // its range.
            if (volume[i] > 0) {
                ASSERT_EQ(bars[i].high, high[i]);
                ASSERT_EQ(bars[i].low, low[i]);
            }
            total += bars[i].volume;
        }
        const auto dayBar = *model.DayBar(code, day);
        EXPECT_EQ(total, dayBar.volume);
        EXPECT_EQ(dayBar.clear, model.Day(code, day)->settlement);
        EXPECT_EQ(dayBar.close, ticks.back().price);

        for (int group : { 5, 60 }) {
            const auto grouped = model.Bars(code, day, group);
            // Rounded up, since the last group may be short: au's 555 minutes give (555 + 59) / 60
            // = 10 hourly bars, the last of 15 minutes.
            ASSERT_EQ(grouped.size(), (bars.size() + group - 1) / group);
            std::int64_t sum = 0;
            for (std::size_t i = 0; i < grouped.size(); ++i) {
                sum += grouped[i].volume;
                // A group carries the end label of its last minute bar; min keeps a short last
                // group inside the vector.
                const std::size_t last = std::min(bars.size(), (i + 1) * group) - 1;
                EXPECT_EQ(grouped[i].timeMs, bars[last].timeMs);
            }
            EXPECT_EQ(sum, total);
        }
    }
}

TEST(MarketModel, NoNightTicksAfterAHolidayGap)
{
    Universe u = DefaultUniverse();
    u.holidays = { 20261214 };  // a Monday off: Tuesday has no Friday-evening session
    MarketModel model(u, 7);
    const auto ticks = model.Ticks("au2702", 20261215);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(FormatTime(ticks.front().timeMs), "20261215 09:00:00.000");
    EXPECT_EQ(model.Trend("au2702", 20261215).size(), 556u);  // positions stay those of the group
}

// A day's volume without its ticks is the volume its ticks add up to.
TEST(MarketModel, DayVolumeIsTheLastTicksCumulativeVolume)
{
    MarketModel model(PanelUniverse(), 7);
    for (const char* code : { "au2702", "rb2701", "IF2701", "i2705", "CL2703", "000300" })
        for (int day : kDays) {
            const auto ticks = model.Ticks(code, day);
            ASSERT_FALSE(ticks.empty()) << code << " " << day;
            // Tick::volume is the running total of the day, unlike lastVolume, which is one tick's
            // own.
            EXPECT_EQ(model.DayVolume(code, day), ticks.back().volume) << code << " " << day;
            const auto bar = model.DayBar(code, day);
            ASSERT_TRUE(bar);
            EXPECT_EQ(bar->volume, ticks.back().volume);
        }
    EXPECT_EQ(model.DayVolume("rb2701", 20261212), 0);  // a Saturday
    EXPECT_EQ(model.DayVolume("zz9999", 20261210), 0);
}

// Calls that return an optional come back empty and calls that return a list give an empty list,
// so a bad code or date is an ordinary answer and not an error.
TEST(MarketModel, UnknownCodeOrDayGivesNothing)
{
    MarketModel model(DefaultUniverse(), 7);
    EXPECT_FALSE(model.Day("zz9999", 20261217));
    EXPECT_TRUE(model.Ticks("zz9999", 20261217).empty());
    EXPECT_TRUE(model.Ticks("au2702", 20261219).empty());  // Saturday
    EXPECT_TRUE(model.Trend("au2702", 20140101).empty());  // before the model's first day
    EXPECT_TRUE(model.MinuteBars("au2702", 20261301).empty());
    EXPECT_FALSE(model.DayBar("au2702", 20261219));
    EXPECT_TRUE(DumpDay(model, "au2702", 20261219).empty());
}

}  // namespace
}  // namespace sim::market
