// The natures of a futures contract's trades from each tick's own volume and the change of the
// position total, and their counts over a day.
#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <vector>

#include "ticks/TradeNatures.h"

namespace tradenaturestest {

using Veko::TickRecord;
using namespace zrfunc;

// Volume is the day's running total and Amount the position total after the tick; a tick's own
// share is the difference from the one before. A direct of 1 is a buy, 2 a sale.
TickRecord After(double cumulative, double amount, int direct)
{
    TickRecord tick;
    tick.Volume = cumulative;
    tick.Amount = amount;
    tick.TradeDirect = direct;
    return tick;
}

TEST(TradeNatures, OneTickCountsAsItsNatureAndPart)
{
    const struct {
        const char* what;
        double volume, change;
        int direct;
        int nature;
        int part;  // -1: no part
        // The volume less the size of the change: 5 lots with a rise of 3 leave 2, and 6 lots with
        // a fall of 2 leave 4.
        int partLots;
    } cases[] = {
        { "the total rises by exactly the volume", 5, 5, 1, NatureBothOpen, -1, 0 },
        { "the total falls by exactly the volume", 6, -6, 2, NatureBothClose, -1, 0 },
        { "rises by less, buying", 5, 3, 1, NatureLongOpen, 0, 2 },
        { "rises by less, selling", 5, 3, 2, NatureShortOpen, 1, 2 },
        { "falls by less, buying", 6, -2, 1, NatureShortClose, 2, 4 },
        { "falls by less, selling", 6, -2, 2, NatureLongClose, 3, 4 },
        { "rises by more than the volume: no part", 2, 5, 1, NatureLongOpen, -1, 0 },
        { "unchanged, buying", 4, 0, 1, NatureLongSwap, -1, 0 },
        { "unchanged, selling", 4, 0, 2, NatureShortSwap, -1, 0 },
        { "a change below 2^-52 is none", 3, 1e-17, 1, NatureLongSwap, -1, 0 },
    };
    for (const auto& c : cases) {
        // A single tick counted from a position of 0 needs no predecessor: its running volume is
        // its own volume, and its position total is the change itself.
        const TickRecord tick = After(c.volume, c.change, c.direct);
        const TradeNatureStats stats = CountTradeNatures(&tick, 1, 0.0, true);
        // All lots of the tick go to one nature and the others stay at 0. The part is counted
        // beside it and takes nothing away from the nature.
        for (int n = 0; n < NatureCount; ++n)
            EXPECT_EQ(stats.counts[n], n == c.nature ? static_cast<int>(c.volume) : 0) << c.what << ", nature " << n;
        for (int p = 0; p < NaturePartCount; ++p)
            EXPECT_EQ(stats.parts[p], p == c.part ? c.partLots : 0) << c.what << ", part " << p;
        EXPECT_EQ(stats.total, static_cast<int>(c.volume)) << c.what;
    }
}

TEST(TradeNatures, TheFirstTickChangesFromThePositionBeforeTheDay)
{
    // 4 lots on a total that went from 996 to 1000: both opened; then 3 on an unchanged total.
    const std::vector<TickRecord> ticks { After(4, 1000, 1), After(7, 1000, 2) };
    // Without the 996 the first change would be 1000 instead of 4. That is more than the 4 lots
    // traded, and the buy would count as NatureLongOpen rather than NatureBothOpen.
    const TradeNatureStats stats = CountTradeNatures(ticks.data(), 2, 996, true);
    EXPECT_EQ(stats.counts[NatureBothOpen], 4);
    EXPECT_EQ(stats.counts[NatureShortSwap], 3);
}

TEST(TradeNatures, TheCountsOfAFuturesDaySumToItsVolumeAndOtherKindsCountNone)
{
    std::vector<TickRecord> ticks;
    double volume = 0, amount = 5000;
    for (int i = 0; i < 3000; ++i) {
        // The lots repeat after 7 ticks, the change after 11 and the direction after 2. These have
        // no common factor, so each combination comes up within 154 ticks, and with it every
        // nature.
        const int lots = 1 + i % 7;
        const int change = (i * 5) % 11 - 5;  // -5 .. 5
        volume += lots;
        amount += change;
        ticks.push_back(After(volume, amount, 1 + i % 2));
    }
    const TradeNatureStats stats = CountTradeNatures(ticks.data(), static_cast<int>(ticks.size()), 5000, true);
    // The 0LL makes the sum run in long long rather than in the int of the single counts.
    EXPECT_EQ(std::accumulate(std::begin(stats.counts), std::end(stats.counts), 0LL), static_cast<long long>(volume));
    EXPECT_EQ(stats.total, static_cast<long long>(volume));
    for (const int count : stats.counts) EXPECT_GT(count, 0) << "the fixture has every nature";

    // The last argument says whether the contract is futures-like. Without it no nature is
    // counted, but the volume still goes into the total.
    const TradeNatureStats stock = CountTradeNatures(ticks.data(), static_cast<int>(ticks.size()), 5000, false);
    for (const int count : stock.counts) EXPECT_EQ(count, 0);
    EXPECT_EQ(stock.total, static_cast<long long>(volume));
}

// Ticks of one to seven lots on a position total that moves by -5 .. 5, alternately bought and sold.
std::vector<TickRecord> MixedDay(int n, double start)
{
    // From a start of 5000 the first three ticks have running volumes of 1, 3 and 6 and position
    // totals of 4995, 4995 and 5000.
    std::vector<TickRecord> ticks;
    double volume = 0, amount = start;
    for (int i = 0; i < n; ++i) {
        volume += 1 + i % 7;
        amount += (i * 5) % 11 - 5;
        ticks.push_back(After(volume, amount, 1 + i % 2));
        ticks.back().Serial = i;
    }
    return ticks;
}

void ExpectSameStats(const TradeNatureStats& got, const TradeNatureStats& wanted, const char* what)
{
    // The index in each message names the nature or part that differs, which a single comparison
    // of the whole struct would not tell.
    EXPECT_EQ(got.total, wanted.total) << what;
    for (int i = 0; i < NatureCount; ++i) EXPECT_EQ(got.counts[i], wanted.counts[i]) << what << ", nature " << i;
    for (int i = 0; i < NaturePartCount; ++i) EXPECT_EQ(got.parts[i], wanted.parts[i]) << what << ", part " << i;
}

TEST(TradeNatures, AGrowingDayCountsAsTheWholeDayAndAnotherDayStartsAgain)
{
    const std::vector<TickRecord> day = MixedDay(1000, 5000);
    // One counter goes through all the calls below, so each is judged against the state the
    // previous one left. The expected values come from CountTradeNatures, which keeps no state and
    // counts from the first tick.
    TradeNatureCounter counter;
    counter.Count(day.data(), 400, 5000, true);
    ExpectSameStats(counter.Count(day.data(), 1000, 5000, true), CountTradeNatures(day.data(), 1000, 5000, true),
                    "counted on from 400");
    ExpectSameStats(counter.Count(day.data(), 1000, 5000, true), CountTradeNatures(day.data(), 1000, 5000, true),
                    "the same day again");

    // Each change a count on would miss: the day starts elsewhere, its last counted tick moved,
    // it shrank, the start or the kind changed.
    std::vector<TickRecord> other = day;
    other[0].Amount += 1;
    ExpectSameStats(counter.Count(other.data(), 1000, 5000, true), CountTradeNatures(other.data(), 1000, 5000, true),
                    "another first tick");
    other = day;
    // The last tick sells 6 lots while the position falls by 4. With 3 lots more it has 9, so its
    // nature, its part and the total all differ from a result merely carried over.
    other[999].Volume += 3;
    ExpectSameStats(counter.Count(other.data(), 1000, 5000, true), CountTradeNatures(other.data(), 1000, 5000, true),
                    "another last tick");
    ExpectSameStats(counter.Count(day.data(), 600, 5000, true), CountTradeNatures(day.data(), 600, 5000, true), "fewer ticks");
    ExpectSameStats(counter.Count(day.data(), 600, 4990, true), CountTradeNatures(day.data(), 600, 4990, true),
                    "another start");
    ExpectSameStats(counter.Count(day.data(), 600, 4990, false), CountTradeNatures(day.data(), 600, 4990, false),
                    "another kind");
    // No ticks must give zeros, not the counts kept from the 600 ticks before.
    ExpectSameStats(counter.Count(day.data(), 0, 4990, false), TradeNatureStats {}, "no ticks");
}

TEST(TradeNatures, OnlyFuturesAndTheirOptionsAreFuturesLike)
{
    for (const int kind : { 100, 101, 102, 110, 111, 112 }) EXPECT_TRUE(IsFuturesLikeKind(kind)) << kind;
    // 99 and 103 lie directly beside the first accepted range, so a limit that is off by one is
    // noticed.
    for (const int kind : { 0, 1, 99, 103, 120, 130, 140 }) EXPECT_FALSE(IsFuturesLikeKind(kind)) << kind;
}

TEST(TradeNatures, NaNVolumesCountNothingAndAnEmptyArrayIsNoDay)
{
    // Converting NaN to an integer is undefined in C++, so such a volume has to be sorted out
    // before it is turned into lots.
    const TickRecord bad = After(std::numeric_limits<double>::quiet_NaN(), 3, 1);
    const TradeNatureStats stats = CountTradeNatures(&bad, 1, 0, true);
    EXPECT_EQ(stats.total, 0);
    for (const int count : stats.counts) EXPECT_EQ(count, 0);
    // A null array counts as no ticks even with a length of 5, so the pointer is tested before the
    // length is believed.
    EXPECT_EQ(CountTradeNatures(nullptr, 5, 0, true).total, 0);
}

}  // namespace tradenaturestest
