// The simulated market looks like a market: over a month of every instrument, settlements lie
// within the day's range, a variety's contracts move together, the dominant contract trades
// most, and the day's volume gathers after the open and before the close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "market/model.h"

namespace sim::market {
namespace {

// Both dates are included: 22 weekdays, which leaves the check for at least 20 trading days room
// for two holidays.
constexpr int kMonthStart = 20261116;
constexpr int kMonthEnd = 20261215;

// The seed is fixed, so a bound that holds once holds on each run; each test gets its own model.
class MarketMonth : public ::testing::Test {
protected:
    MarketModel model { DefaultUniverse(), 7 };

    std::vector<int> Days() const
    {
        std::vector<int> days;
        // NextTradingDay lands on trading days, so the check inside matters for the first date
        // alone.
        for (int d = kMonthStart; d <= kMonthEnd; d = model.GetCalendar().NextTradingDay(d))
            if (model.GetCalendar().IsTradingDay(d))
                days.push_back(d);
        return days;
    }
};

TEST_F(MarketMonth, SettlementOpenAndCloseLieWithinTheDaysRange)
{
    // Without this an empty month would let the loops below pass with nothing checked.
    ASSERT_GE(Days().size(), 20u);
    int outside = 0;
    for (const Contract& c : model.GetUniverse().Contracts()) {
        for (int day : Days()) {
            const DayValues values = *model.Day(c.code, day);
            const Bar bar = *model.DayBar(c.code, day);
            const auto ticks = model.Ticks(c.code, day);
            ASSERT_EQ(ticks.front().price, values.open) << c.code << " " << day;
            ASSERT_EQ(bar.close, values.close) << c.code << " " << day;
            ASSERT_EQ(values.settlement % c.tickUnits, 0);
            ASSERT_GE(values.settlement, values.lowerLimit);
            ASSERT_LE(values.settlement, values.upperLimit);
            // A settlement outside the range is recorded and the loops go on, so one run can list
            // several contracts and days that break the rule.
            if (values.settlement < bar.low || values.settlement > bar.high) {
                ++outside;
                ADD_FAILURE() << c.code << " " << day << " settles at " << values.settlement << " outside ["
                              << bar.low << ", " << bar.high << "]";
            }
        }
    }
    EXPECT_EQ(outside, 0);
}

TEST_F(MarketMonth, NeighbouringMonthsStayWithinTheStatedBound)
{
    double widest = 0;
    for (const Variety& v : model.GetUniverse().varieties) {
        for (std::size_t i = 0; i + 1 < v.contracts.size(); ++i) {
            const Contract a = *model.GetUniverse().FindContract(v.contracts[i]);
            const Contract b = *model.GetUniverse().FindContract(v.contracts[i + 1]);
            const int months = MarketModel::MonthsAfterFirst(b) - MarketModel::MonthsAfterFirst(a);
            // Holds only if a variety lists its contracts from near to far.
            ASSERT_GT(months, 0);
            // The price may drift with each month between the two contracts, and each contract
            // adds its own noise, hence twice.
            const double share = MarketModel::kMaxSlopePerMonth * months + 2 * MarketModel::kMaxOwnNoise;
            for (int day : Days()) {
                const DayValues x = *model.Day(a.code, day), y = *model.Day(b.code, day);
                const std::pair<int, int> pairs[] = { { x.open, y.open }, { x.close, y.close },
                                                      { x.settlement, y.settlement } };
                for (const auto& [p, q] : pairs) {
                    // Two ticks allow for the rounding of both prices. With a share of 0.02 and a
                    // tick of one unit, prices of 3500 and 3450 may differ by 0.02 * 3500 + 2 =
                    // 72.
                    const double bound = share * std::max(p, q) + 2 * a.tickUnits;
                    ASSERT_LE(std::abs(p - q), bound) << a.code << "/" << b.code << " " << day << ": " << p << " " << q;
                    // Kept as a share of the larger price, so that varieties at different price
                    // levels compare.
                    widest = std::max(widest, double(std::abs(p - q)) / std::max(p, q));
                }
            }
        }
    }
    EXPECT_LT(widest, 0.05);  // a few percent
}

TEST_F(MarketMonth, TheDominantContractTradesMostAndHoldsMostInterestEveryDay)
{
    for (const Variety& v : model.GetUniverse().varieties) {
        if (v.contracts.size() < 2)
            continue;
        // The dominant contract is the second one listed; a variety with a single contract has
        // none and is passed over above.
        const std::string dominant = v.contracts[1];
        for (int day : Days()) {
            const Bar top = *model.DayBar(dominant, day);
            for (const auto& code : v.contracts) {
                if (code == dominant)
                    continue;
                const Bar other = *model.DayBar(code, day);
                EXPECT_GT(top.volume, other.volume) << dominant << " vs " << code << " on " << day;
                EXPECT_GT(top.openInterest, other.openInterest) << dominant << " vs " << code << " on " << day;
            }
        }
    }
}

TEST_F(MarketMonth, VolumeIsHeavierAfterTheOpenAndBeforeTheCloseThanAtMidday)
{
    for (const Contract& c : model.GetUniverse().Contracts()) {
        for (int day : Days()) {
            const auto bars = model.MinuteBars(c.code, day);
            // More than 120 bars keep the three windows apart: at 121 they are bars 0 to 29, 48 to
            // 71 and 91 to 120.
            ASSERT_GT(bars.size(), 120u);
            // An average per minute, because the windows differ in length: with 555 bars midday
            // covers bars 222 to 332, 111 of them against 30 at either end.
            auto perMinute = [&](std::size_t from, std::size_t to) {
                std::int64_t sum = 0;
                for (std::size_t i = from; i < to; ++i)
                    sum += bars[i].volume;
                return double(sum) / double(to - from);
            };
            const std::size_t n = bars.size();
            const double first = perMinute(0, 30), last = perMinute(n - 30, n);
            const double midday = perMinute(n * 2 / 5, n * 3 / 5);
            EXPECT_GT(first, 1.3 * midday) << c.code << " " << day;
            EXPECT_GT(last, 1.3 * midday) << c.code << " " << day;
        }
    }
}

TEST_F(MarketMonth, OpenInterestMovesThroughTheDayAndCarriesOver)
{
    for (const Contract& c : model.GetUniverse().Contracts()) {
        // -1 marks that no tick was seen yet, so the first day's first tick has nothing to be
        // compared with.
        std::int64_t interest = -1;  // the last day's closing interest
        for (int day : Days()) {
            const auto ticks = model.Ticks(c.code, day);
            const auto [low, high] = std::minmax_element(ticks.begin(), ticks.end(), [](const Tick& a, const Tick& b) {
                return a.openInterest < b.openInterest;
            });
            EXPECT_LT(low->openInterest, high->openInterest) << c.code << " " << day;
            // A trade moves the interest by at most its hands, the day's first from the last
            // day's close; the day's last lands on the next day's opening interest.
            for (std::size_t k = 0; k + 1 < ticks.size(); ++k) {
                if (interest >= 0) {
                    // After an interest of 1000, a tick of 4 hands must show 996 to 1004.
                    ASSERT_LE(std::abs(ticks[k].openInterest - interest), ticks[k].lastVolume)
                        << c.code << " " << day << " tick " << k;
                }
                interest = ticks[k].openInterest;
            }
            // The loop leaves the last tick out, so its step is not held to its own volume; its
            // value is what the next day's first tick is measured from.
            interest = ticks.back().openInterest;
        }
    }
}

}  // namespace
}  // namespace sim::market
