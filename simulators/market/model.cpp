#include "market/model.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace sim::market {
namespace {

constexpr double kTickIntervalMs = 4000;  // mean time between ticks

// Half away from zero, like lround, without the library call on the per-tick path.
int RoundHalfAway(double x)
{
    return int(x + (x >= 0 ? 0.5 : -0.5));
}

class Rng {
public:
    explicit Rng(std::uint64_t state) : m_state(state) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double Uniform() { return double(Next() >> 11) * 0x1.0p-53; }
    double Normal()
    {
        const double u = 1.0 - Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * Uniform());
    }
    double Exponential(double mean) { return -mean * std::log(1.0 - Uniform()); }
    // Near-normal (the sum of 32 fair bits), for the per-tick steps where Normal costs too much.
    double QuickNormal() { return (std::popcount(std::uint32_t(Next())) - 16) * 0.35355339059327373; }

private:
    std::uint64_t m_state;
};

std::uint64_t Key(std::uint64_t seed, const std::string& code, int day, int stream)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : code)
        h = (h ^ c) * 1099511628211ULL;
    Rng mix(seed ^ h * 31 ^ std::uint64_t(day) << 20 ^ std::uint64_t(stream) << 56);
    return mix.Next();
}

struct Grid {
    int tick;
    int lower;
    int upper;

    int Round(double price) const { return int(std::lround(price / tick)) * tick; }
    int Clamp(int price) const { return std::clamp(price, lower, upper); }
};

Grid LimitGrid(const Contract& c, int prevSettlement)
{
    const int t = c.tickUnits;
    const double l = c.variety->limitPercent / 100.0;
    const int lower = int(std::ceil(prevSettlement * (1 - l) / t)) * t;
    const int upper = int(std::floor(prevSettlement * (1 + l) / t)) * t;
    return { t, std::max(lower, t), std::max(upper, t) };
}

Bar BarOf(const TrendPoint& p)
{
    return { p.timeMs, p.open, p.high, p.low, p.close, p.volume, p.turnover, p.openInterest, p.average };
}

// Folds a later bar into an earlier one; a later bar without volume only moves the label.
void MergeBar(Bar& e, const Bar& l)
{
    e.timeMs = l.timeMs;
    if (l.volume == 0)
        return;
    if (e.volume == 0) {
        e.open = l.open;
        e.high = l.high;
        e.low = l.low;
    } else {
        e.high = std::max(e.high, l.high);
        e.low = std::min(e.low, l.low);
    }
    e.close = l.close;
    e.volume += l.volume;
    e.turnover += l.turnover;
    e.openInterest = l.openInterest;
    e.clear = l.clear;
}

}  // namespace

MarketModel::MarketModel(Universe universe, std::uint64_t seed)
    : m_universe(std::move(universe)), m_calendar(m_universe.holidays), m_seed(seed)
{
}

std::optional<DayValues> MarketModel::Day(const std::string& code, int tradingDay)
{
    const auto contract = m_universe.FindContract(code);
    if (!contract)
        return std::nullopt;
    std::lock_guard guard(m_lock);
    return DayLocked(*contract, tradingDay);
}

std::optional<DayValues> MarketModel::DayLocked(const Contract& c, int tradingDay)
{
    if (tradingDay < kFirstDay || !m_calendar.IsTradingDay(tradingDay))
        return std::nullopt;
    Daily& daily = m_daily[c.code];
    if (daily.days.empty()) {
        Rng start(Key(m_seed, c.code, 0, 0));
        const Grid grid { c.tickUnits, 0, 0 };
        const int price = grid.Round(c.variety->basePrice * c.priceRate * (0.95 + 0.1 * start.Uniform()));
        const int first = m_calendar.IsTradingDay(kFirstDay) ? kFirstDay : m_calendar.NextTradingDay(kFirstDay);
        DayValues none;
        none.close = none.settlement = price;
        daily.lastDay = m_calendar.PrevTradingDay(first);
        daily.days[daily.lastDay] = none;
    }
    const double base = c.variety->basePrice * c.priceRate;
    const double limit = c.variety->limitPercent / 100.0;
    while (daily.lastDay < tradingDay) {
        const DayValues& prev = daily.days[daily.lastDay];
        DayValues v;
        v.tradingDay = m_calendar.NextTradingDay(daily.lastDay);
        v.prevClose = prev.close;
        v.prevSettlement = prev.settlement;
        const Grid grid = LimitGrid(c, v.prevSettlement);
        v.lowerLimit = grid.lower;
        v.upperLimit = grid.upper;
        Rng rng(Key(m_seed, c.code, v.tradingDay, 1));
        double r = 0.012 * rng.Normal() + 0.02 * std::log(base / v.prevSettlement);
        r = std::clamp(r, -0.8 * limit, 0.8 * limit);
        v.close = grid.Clamp(grid.Round(v.prevSettlement * (1 + r)));
        v.settlement = grid.Clamp(grid.Round(v.close * (1 + 0.002 * rng.Normal())));
        daily.days[v.tradingDay] = v;
        daily.lastDay = v.tradingDay;
    }
    return daily.days.at(tradingDay);
}

std::vector<Tick> MarketModel::Ticks(const std::string& code, int tradingDay)
{
    const auto contract = m_universe.FindContract(code);
    if (!contract)
        return {};
    const auto day = Day(code, tradingDay);
    if (!day)
        return {};
    std::vector<Tick> ticks;
    MakeTicks(*contract, *day, ticks);
    return ticks;
}

void MarketModel::MakeTicks(const Contract& c, const DayValues& day, std::vector<Tick>& ticks)
{
    Rng rng(Key(m_seed, c.code, day.tradingDay, 2));
    thread_local std::vector<std::int64_t> times;
    times.clear();
    const bool night = m_calendar.HasNight(day.tradingDay);
    for (const auto& span : m_calendar.Spans(c.variety->group, day.tradingDay)) {
        if (span.night && !night)
            continue;
        std::int64_t t = span.beginMs;
        if (!times.empty())
            t += std::max<std::int64_t>(1, std::int64_t(rng.Exponential(kTickIntervalMs)));
        for (; t < span.endMs; t += std::max<std::int64_t>(1, std::int64_t(rng.Exponential(kTickIntervalMs))))
            times.push_back(t);
    }
    const Grid grid = LimitGrid(c, day.prevSettlement);
    const std::size_t n = times.size();
    ticks.resize(n);
    int price = grid.Clamp(grid.Round(day.prevClose * (1 + 0.003 * rng.Normal())));
    std::int64_t volume = 0;
    double turnover = 0;
    std::int64_t interest = 50000 + std::int64_t(rng.Next() % 200000);
    const double perUnit = double(c.variety->multiplier) / c.priceRate;
    for (std::size_t k = 0; k < n; ++k) {
        if (k + 1 == n) {
            price = day.close;
        } else if (k > 0) {
            const double drift = double(day.close - price) / double(n - k) / grid.tick;
            price = grid.Clamp(price + RoundHalfAway(drift + 0.8 * rng.QuickNormal()) * grid.tick);
        }
        const std::uint64_t bits = rng.Next();
        Tick& t = ticks[k];
        t.serial = int(k);
        t.timeMs = times[k];
        t.price = price;
        t.lastVolume = 1 + int(bits % 20);
        volume += t.lastVolume;
        turnover += price * perUnit * t.lastVolume;
        interest = std::max<std::int64_t>(0, interest + std::int64_t(bits >> 8 & 7) - 3);
        t.volume = volume;
        t.turnover = turnover;
        t.openInterest = interest;
        t.average = RoundHalfAway(turnover / volume / perUnit);
        for (int i = 0; i < 5; ++i) {
            const int bid = price - (i + 1) * grid.tick;
            const int ask = price + (i + 1) * grid.tick;
            const int depth = 1 + int(bits >> (12 + 5 * i) & 31);
            t.bid[i] = bid >= grid.lower ? bid : 0;
            t.bidVolume[i] = bid >= grid.lower ? depth : 0;
            t.ask[i] = ask <= grid.upper ? ask : 0;
            t.askVolume[i] = ask <= grid.upper ? depth + 3 : 0;
        }
    }
}

std::vector<TrendPoint> TrendFromTicks(const Group& group, const std::vector<SessionSpan>& spans,
                                       const std::vector<Tick>& ticks, int prevSettlement)
{
    const int total = TradingMinutes(group);
    if (spans.empty() || spans.size() != group.sessions.size())
        return {};
    std::vector<TrendPoint> points(std::size_t(total) + 1);
    std::size_t session = 0;
    for (int p = 0; p <= total; ++p) {
        while (session + 1 < spans.size() && p > spans[session + 1].minutesBefore)
            ++session;
        points[p].timeMs = spans[session].beginMs + std::int64_t(p - spans[session].minutesBefore) * kMinuteMs;
    }
    session = 0;
    std::vector<bool> traded(points.size());
    double lastTurnover = 0;
    for (const Tick& t : ticks) {
        while (session < spans.size() && t.timeMs >= spans[session].endMs)
            ++session;
        if (session == spans.size() || t.timeMs < spans[session].beginMs)
            continue;  // outside every session; the generator makes none
        std::size_t p = std::size_t(spans[session].minutesBefore) +
                        std::size_t((t.timeMs - spans[session].beginMs) / kMinuteMs) + 1;
        if (t.serial == 0 && t.timeMs == spans[0].beginMs)
            p = 0;  // the opening point
        TrendPoint& point = points[p];
        if (!traded[p]) {
            traded[p] = true;
            point.open = point.high = point.low = t.price;
        }
        point.high = std::max(point.high, t.price);
        point.low = std::min(point.low, t.price);
        point.close = t.price;
        point.volume += t.lastVolume;
        point.turnover += t.turnover - lastTurnover;
        lastTurnover = t.turnover;
        point.totalVolume = t.volume;
        point.openInterest = t.openInterest;
        point.average = t.average;
    }
    const TrendPoint* last = nullptr;
    for (std::size_t p = 0; p < points.size(); ++p) {
        if (traded[p]) {
            last = &points[p];
            continue;
        }
        TrendPoint& point = points[p];
        const int price = last ? last->close : prevSettlement;
        point.open = point.high = point.low = point.close = price;
        point.totalVolume = last ? last->totalVolume : 0;
        point.openInterest = last ? last->openInterest : 0;
        point.average = last ? last->average : prevSettlement;
        last = &point;
    }
    return points;
}

std::vector<Bar> MinuteBarsFromTrend(const std::vector<TrendPoint>& points)
{
    if (points.size() < 2)
        return {};
    std::vector<Bar> bars;
    bars.reserve(points.size() - 1);
    bars.push_back(BarOf(points[0]));
    MergeBar(bars.back(), BarOf(points[1]));
    for (std::size_t p = 2; p < points.size(); ++p)
        bars.push_back(BarOf(points[p]));
    return bars;
}

std::vector<Bar> GroupBars(const std::vector<Bar>& minuteBars, int count)
{
    if (count <= 1)
        return minuteBars;
    std::vector<Bar> bars;
    bars.reserve(minuteBars.size() / std::size_t(count) + 1);
    for (std::size_t i = 0; i < minuteBars.size(); ++i) {
        if (i % std::size_t(count) == 0)
            bars.push_back(minuteBars[i]);
        else
            MergeBar(bars.back(), minuteBars[i]);
    }
    return bars;
}

std::vector<TrendPoint> MarketModel::Trend(const std::string& code, int tradingDay)
{
    const auto contract = m_universe.FindContract(code);
    const auto day = contract ? Day(code, tradingDay) : std::nullopt;
    if (!day)
        return {};
    const Group& group = contract->variety->group;
    // Bars need the ticks only for a moment; one buffer per thread spares the allocation.
    thread_local std::vector<Tick> ticks;
    MakeTicks(*contract, *day, ticks);
    return TrendFromTicks(group, m_calendar.Spans(group, tradingDay), ticks, day->prevSettlement);
}

std::vector<Bar> MarketModel::MinuteBars(const std::string& code, int tradingDay)
{
    return MinuteBarsFromTrend(Trend(code, tradingDay));
}

std::vector<Bar> MarketModel::Bars(const std::string& code, int tradingDay, int minutes)
{
    return GroupBars(MinuteBars(code, tradingDay), minutes);
}

std::optional<Bar> MarketModel::DayBar(const std::string& code, int tradingDay)
{
    const auto day = Day(code, tradingDay);
    if (!day)
        return std::nullopt;
    const auto ticks = Ticks(code, tradingDay);
    if (ticks.empty())
        return std::nullopt;
    Bar bar;
    bar.timeMs = TimeOf(tradingDay, 0);
    bar.open = bar.high = bar.low = ticks.front().price;
    for (const Tick& t : ticks) {
        bar.high = std::max(bar.high, t.price);
        bar.low = std::min(bar.low, t.price);
    }
    bar.close = ticks.back().price;
    bar.volume = ticks.back().volume;
    bar.turnover = ticks.back().turnover;
    bar.openInterest = ticks.back().openInterest;
    bar.clear = day->settlement;
    return bar;
}

}  // namespace sim::market
