// The deterministic market: every value follows from the seed, the contract code and the
// trading day, so two runs (or two days asked in any order) give the same data.
//
// Daily values come first, walked day by day from a fixed start: each variety has one price
// level and one term-structure slope, so its contracts move together; a contract's close is
// the level shifted by the slope for its months after the variety's first contract, times a
// small noise of its own. The open follows the last close by a gap the variety's contracts
// share, and the settlement lies between the day's open and close, so within its low and high.
// The intraday random walk of a day is made on demand from the open to the close. Prices are
// integers in the contract's price units (the price times its PriceRate).
//
// Activity: the variety's dominant contract (its second, or its only one) trades most and
// holds the most open interest, each further month a quarter of its neighbour's; through the
// day, volume is heavier after the open and before the close.
//
// Any thread may call; one mutex guards the caches of daily values.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "market/calendar.h"
#include "market/universe.h"

namespace sim::market {

constexpr int kMaxBookLevels = 10;

struct Tick {
    int serial { 0 };                  // from 0 each trading day
    std::int64_t timeMs { 0 };
    int price { 0 };
    int lastVolume { 0 };
    std::int64_t volume { 0 };         // cumulative
    double turnover { 0 };             // cumulative, in currency
    std::int64_t openInterest { 0 };
    int average { 0 };
    std::int64_t buyVolume { 0 };      // cumulative, traded at the ask (upticks)
    // Ten levels always; a group's AskBidCount says how many the quotes show.
    std::array<int, kMaxBookLevels> bid {};
    std::array<int, kMaxBookLevels> bidVolume {};
    std::array<int, kMaxBookLevels> ask {};
    std::array<int, kMaxBookLevels> askVolume {};
};

// One minute position of the day: position 0 is the open, position p > 0 holds the ticks of
// the minute that ends at its time.
struct TrendPoint {
    std::int64_t timeMs { 0 };
    int open { 0 }, high { 0 }, low { 0 }, close { 0 };
    std::int64_t volume { 0 };         // within the minute
    double turnover { 0 };             // within the minute
    std::int64_t totalVolume { 0 };
    std::int64_t openInterest { 0 };
    int average { 0 };
};

struct Bar {
    std::int64_t timeMs { 0 };         // end label; day bars the trading day at 00:00
    int open { 0 }, high { 0 }, low { 0 }, close { 0 };
    std::int64_t volume { 0 };
    double turnover { 0 };
    std::int64_t openInterest { 0 };
    int clear { 0 };                   // minute bars: the average; day bars: the settlement
};

struct DayValues {
    int tradingDay { 0 };
    int prevClose { 0 };
    int prevSettlement { 0 };
    int open { 0 };
    int close { 0 };
    int settlement { 0 };
    int upperLimit { 0 };
    int lowerLimit { 0 };
};

class MarketModel;

// A contract's ticks of one trading day, one at a time, the same as MarketModel::Ticks gives:
// a quote needs only the tick at its moment, not the day's thousands held in memory.
class TickStream {
public:
    // The next tick; false after the last.
    bool Next(Tick& tick);
    std::size_t Count() const { return m_count; }

private:
    friend class MarketModel;
    TickStream() = default;

    std::vector<SessionSpan> m_spans;
    std::size_t m_span { 0 };
    std::int64_t m_nextTime { -1 };
    bool m_started { false };
    std::uint64_t m_timeRng { 0 }, m_priceRng { 0 };
    std::size_t m_count { 0 }, m_k { 0 };
    int m_tick { 1 }, m_lower { 0 }, m_upper { 0 };
    int m_close { 0 };
    int m_price { 0 };
    std::int64_t m_volume { 0 }, m_buyVolume { 0 };
    double m_turnover { 0 };
    std::int64_t m_interest { 0 }, m_closingInterest { 0 };
    double m_perUnit { 1 }, m_meanVolume { 1 };
};

class MarketModel {
public:
    MarketModel(Universe universe, std::uint64_t seed);

    const Universe& GetUniverse() const { return m_universe; }
    const Calendar& GetCalendar() const { return m_calendar; }
    std::uint64_t Seed() const { return m_seed; }

    // Empty results for an unknown code, a day that is no trading day, or one before the
    // model's first day.
    std::optional<DayValues> Day(const std::string& code, int tradingDay);
    std::vector<Tick> Ticks(const std::string& code, int tradingDay);
    std::optional<TickStream> Stream(const std::string& code, int tradingDay);
    // The open interest of the day's last tick; 0 without ticks.
    std::int64_t ClosingInterest(const std::string& code, int tradingDay);
    // The volume the day's ticks add up to, without making them; 0 without ticks.
    std::int64_t DayVolume(const std::string& code, int tradingDay);
    std::vector<TrendPoint> Trend(const std::string& code, int tradingDay);
    std::vector<Bar> MinuteBars(const std::string& code, int tradingDay);
    // Groups of `minutes` minute bars counted from the day's first (1, 5 or 60).
    std::vector<Bar> Bars(const std::string& code, int tradingDay, int minutes);
    std::optional<Bar> DayBar(const std::string& code, int tradingDay);

    static constexpr int kFirstDay = 20150105;
    // The term structure's slope, per month between two contracts, stays within this share of
    // the price, and a contract's own noise within kMaxOwnNoise; so two contracts of a variety
    // m months apart close within kMaxSlopePerMonth * m + 2 * kMaxOwnNoise of each other (the
    // same holds for their opens and settlements), give or take a price step.
    static constexpr double kMaxSlopePerMonth = 0.004;
    static constexpr double kMaxOwnNoise = 0.003;

    // The contract's share of its variety's activity: 1 for the dominant contract.
    static double ActivityWeight(const Contract& contract);
    // Months between the contract and its variety's first contract.
    static int MonthsAfterFirst(const Contract& contract);

private:
    // Days by their place in m_tradingDays: a wide universe walks thousands of contracts
    // over the years since the first day.
    struct Daily {
        std::vector<DayValues> days;
    };
    // What a variety's contracts share on a trading day.
    struct VarietyDay {
        double level { 0 };   // price units
        double slope { 0 };   // per month
        double gap { 0 };     // of the open from the last close
        double settleAt { 0.5 };  // where the settlement lies from the open to the close
    };
    struct VarietyWalk {
        std::vector<VarietyDay> days;
    };
    std::optional<DayValues> DayLocked(const Contract& contract, int tradingDay);
    const VarietyDay& VarietyDayLocked(const Contract& contract, std::size_t place);
    // The place of a trading day from the day before the first (place 0); extends the list.
    std::size_t PlaceLocked(int tradingDay);
    TickStream MakeStream(const Contract& contract, const DayValues& day);
    void MakeTicks(const Contract& contract, const DayValues& day, std::vector<Tick>& ticks);
    std::int64_t OpenInterestAt(const Contract& contract, int tradingDay) const;

    const Universe m_universe;
    const Calendar m_calendar;
    const std::uint64_t m_seed;
    std::mutex m_lock;
    std::vector<int> m_tradingDays;
    std::map<std::string, Daily> m_daily;
    std::map<std::string, VarietyWalk> m_varieties;
};

std::vector<TrendPoint> TrendFromTicks(const Group& group, const std::vector<SessionSpan>& spans,
                                       const std::vector<Tick>& ticks, int prevSettlement);
std::vector<Bar> MinuteBarsFromTrend(const std::vector<TrendPoint>& points);
std::vector<Bar> GroupBars(const std::vector<Bar>& minuteBars, int count);

}  // namespace sim::market
