/*
 * Generates a whole market from a seed, with no stored prices. Each variety walks from day to day,
 * its contracts derive their open, close and settlement from that walk, and a tick stream then
 * runs from the open to the close; trend points are gathered from ticks and bars from trend
 * points. Every random draw starts from a key of seed, code, day and purpose, so a day comes out
 * the same whatever was asked before. The day lists are caches that grow under m_lock, while ticks
 * are made outside it from copied day values.
 */
#include "market/model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace sim::market {
namespace {

constexpr double kTickIntervalMs = 4000;  // mean time between ticks
constexpr double kDominantTickVolume = 14;  // mean hands per tick of a dominant contract, mid-day units
constexpr double kDominantInterest = 300000;

// Relative volume at a share `x` of the trading day: heavy after the open, a lull, heavier
// again before the close.
double IntradayShape(double x)
{
    // About 2.05 at the open, 0.55 at midday and 1.75 at the close.
    return 0.55 + 1.5 * std::exp(-x / 0.06) + 1.2 * std::exp(-(1 - x) / 0.06);
}

// Half away from zero, like lround, without the library call on the per-tick path.
int RoundHalfAway(double x)
{
    return int(x + (x >= 0 ? 0.5 : -0.5));
}

// The whole generator is one 64-bit state, so a stream can store State() and later continue the
// sequence exactly where it stopped.
class Rng {
public:
    explicit Rng(std::uint64_t state) : m_state(state) {}
    std::uint64_t State() const { return m_state; }

    std::uint64_t Next()
    {
        // SplitMix64: the state moves by a fixed step and the scrambling touches only the returned
        // value.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The top 53 bits fill a double's precision, giving values from 0 up to but not including 1.
    double Uniform() { return double(Next() >> 11) * 0x1.0p-53; }
    double Normal()
    {
        // Turns the range into above 0 up to 1, so the logarithm never meets 0. Box-Muller then
        // uses a second draw for the angle.
        const double u = 1.0 - Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * Uniform());
    }
    double Exponential(double mean) { return -mean * std::log(1.0 - Uniform()); }
    // Near-normal (the sum of 32 fair bits), for the per-tick steps where Normal costs too much.
    double QuickNormal() { return (std::popcount(std::uint32_t(Next())) - 16) * 0.35355339059327373; }

private:
    std::uint64_t m_state;
};

// Start state for one purpose. The `stream` numbers keep uses apart: 0 a variety's start, 1 a
// contract's own noise, 2 its ticks, 3 a variety's day, 4 the open interest phases. Reusing a
// number for the same code and day would repeat the same random sequence.
std::uint64_t Key(std::uint64_t seed, const std::string& code, int day, int stream)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : code)
        h = (h ^ c) * 1099511628211ULL;
    // Shifts bind tighter than ^, so day and stream are moved to their own bits before mixing; the
    // extra draw spreads neighbouring keys apart.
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
    // Rounded inward so both limits are grid prices inside the percentage. With 4003, 10% and a
    // tick of 5, 3602.7 becomes 3605 and 4403.3 becomes 4400. Neither falls below one tick, which
    // keeps prices positive.
    const int lower = int(std::ceil(prevSettlement * (1 - l) / t)) * t;
    const int upper = int(std::floor(prevSettlement * (1 + l) / t)) * t;
    return { t, std::max(lower, t), std::max(upper, t) };
}

Bar BarOf(const TrendPoint& p)
{
    // Filled by position, so this order must follow the declaration of Bar.
    return { p.timeMs, p.open, p.high, p.low, p.close, p.volume, p.turnover, p.openInterest, p.average };
}

// Folds a later bar into an earlier one; a later bar without volume only moves the label.
void MergeBar(Bar& e, const Bar& l)
{
    e.timeMs = l.timeMs;
    if (l.volume == 0)
        return;
    // A bar without volume holds only a carried price, which must not widen the range, so the
    // first traded bar replaces its open, high and low.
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

// The calendar reads the holidays from the member, not the moved-from argument; this needs
// m_universe declared before m_calendar, as members initialise in declaration order.
MarketModel::MarketModel(Universe universe, std::uint64_t seed)
    : m_universe(std::move(universe)), m_calendar(m_universe.holidays), m_seed(seed)
{
}

std::optional<DayValues> MarketModel::Day(const std::string& code, int tradingDay)
{
    const auto contract = m_universe.FindContract(code);
    if (!contract)
        return std::nullopt;
    // The methods ending in Locked expect this lock to be held. The result is a copy, so later
    // growth of the cache can't disturb the caller.
    std::lock_guard guard(m_lock);
    return DayLocked(*contract, tradingDay);
}

double MarketModel::ActivityWeight(const Contract& c)
{
    if (!IsDatedFlag(c.variety->group.flag))
        return 1;
    const auto& all = c.variety->contracts;
    // The second listed contract is dominant, or the sole one if there is just one. Each place
    // away from it quarters the weight: four contracts get 0.25, 1, 0.25 and 0.0625.
    const int dominant = std::min<int>(1, int(all.size()) - 1);
    const int index = int(std::find(all.begin(), all.end(), c.code) - all.begin());
    return std::pow(0.25, std::abs(index - dominant));
}

int MarketModel::MonthsAfterFirst(const Contract& c)
{
    if (!IsDatedFlag(c.variety->group.flag))
        return 0;
    // Counts months across year ends: 2412 gives 300 and 2501 gives 301, one month apart.
    auto months = [](int yymm) { return yymm / 100 * 12 + yymm % 100; };
    int first = months(c.contractMonth);
    for (const auto& code : c.variety->contracts) {
        const std::size_t digit = code.find_first_of("0123456789");
        if (digit != std::string::npos)
            first = std::min(first, months(std::atoi(code.c_str() + digit)));
    }
    return months(c.contractMonth) - first;
}

// Index of a trading day in m_tradingDays, extending the list as far as needed. Index 0 is the
// trading day before the first one served, a seed for the walks, so the first real day has index
// 1. The variety and contract lists share these indexes.
std::size_t MarketModel::PlaceLocked(int tradingDay)
{
    if (m_tradingDays.empty()) {
        const int first = m_calendar.IsTradingDay(kFirstDay) ? kFirstDay : m_calendar.NextTradingDay(kFirstDay);
        m_tradingDays.push_back(m_calendar.PrevTradingDay(first));
    }
    while (m_tradingDays.back() < tradingDay)
        m_tradingDays.push_back(m_calendar.NextTradingDay(m_tradingDays.back()));
    return std::size_t(std::lower_bound(m_tradingDays.begin(), m_tradingDays.end(), tradingDay) -
                       m_tradingDays.begin());
}

// Extends the variety's walk up to `place` and returns that day. PlaceLocked must have run first,
// since the loop reads m_tradingDays at the same indexes. Use the returned reference before the
// next call, which may grow the list.
const MarketModel::VarietyDay& MarketModel::VarietyDayLocked(const Contract& c, std::size_t place)
{
    const Variety& v = *c.variety;
    VarietyWalk& walk = m_varieties[v.code];
    if (walk.days.empty()) {
        Rng start(Key(m_seed, v.code, 0, 0));
        VarietyDay none;
        none.level = v.basePrice * c.priceRate * (0.95 + 0.1 * start.Uniform());
        none.slope = kMaxSlopePerMonth * (2 * start.Uniform() - 1);
        walk.days.push_back(none);
    }
    const double base = v.basePrice * c.priceRate;
    // Day moves leave room within the price limit for the slope's and the own noise's moves.
    const double move = 0.6 * v.limitPercent / 100.0;
    while (walk.days.size() <= place) {
        const VarietyDay prev = walk.days.back();
        const int day = m_tradingDays[walk.days.size()];
        Rng rng(Key(m_seed, v.code, day, 3));
        VarietyDay d;
        // A random move plus a pull towards the base price: a level 10% above it is drawn down by
        // about 0.19% a day. With a 10% limit the sum is held within 6%.
        const double r = std::clamp(0.012 * rng.Normal() + 0.02 * std::log(base / prev.level), -move, move);
        d.level = prev.level * (1 + r);
        // The factor below 1 draws the slope back towards flat, so price differences between
        // months don't drift off for good.
        d.slope = std::clamp(0.97 * prev.slope + 0.0002 * rng.Normal(), -kMaxSlopePerMonth, kMaxSlopePerMonth);
        d.gap = std::clamp(0.003 * rng.Normal(), -0.01, 0.01);
        d.settleAt = 0.3 + 0.5 * rng.Uniform();
        walk.days.push_back(d);
    }
    return walk.days[place];
}

// Each day needs the close and settlement of the one before, so asking for a late day also fills
// the days between. Nullopt for days before kFirstDay and for non-trading days.
std::optional<DayValues> MarketModel::DayLocked(const Contract& c, int tradingDay)
{
    if (tradingDay < kFirstDay || !m_calendar.IsTradingDay(tradingDay))
        return std::nullopt;
    const std::size_t place = PlaceLocked(tradingDay);
    Daily& daily = m_daily[c.code];
    const int months = MonthsAfterFirst(c);
    // Used only for rounding: with limits of 0 its Clamp would turn a price into 0.
    const Grid plain { c.tickUnits, 0, 0 };
    if (daily.days.empty()) {
        // The variety's walk starts on the day before the first, as this one does.
        const VarietyDay& v = VarietyDayLocked(c, 0);
        DayValues none;
        // Only the close and settlement matter here: they are what the first real day takes as its
        // previous values.
        none.open = none.close = none.settlement = plain.Round(v.level * (1 + v.slope * months));
        daily.days.reserve(m_tradingDays.size());
        daily.days.push_back(none);
    }
    while (daily.days.size() <= place) {
        const DayValues prev = daily.days.back();
        DayValues d;
        const std::size_t at = daily.days.size();
        d.tradingDay = m_tradingDays[at];
        d.prevClose = prev.close;
        d.prevSettlement = prev.settlement;
        const Grid grid = LimitGrid(c, d.prevSettlement);
        d.lowerLimit = grid.lower;
        d.upperLimit = grid.upper;
        const VarietyDay& v = VarietyDayLocked(c, at);
        Rng rng(Key(m_seed, c.code, d.tradingDay, 1));
        const double own = std::clamp(0.0015 * rng.Normal(), -kMaxOwnNoise, kMaxOwnNoise);
        // The variety's level tilted by the contract's month and a little noise of its own: level
        // 4000, slope 0.001 and three months give 4012 before noise. Clamped, since the last tick
        // must land here within the limits.
        d.close = grid.Clamp(grid.Round(v.level * (1 + v.slope * months) * (1 + own)));
        // The gap comes from the variety, so its contracts open in the same direction.
        d.open = grid.Clamp(grid.Round(d.prevClose * (1 + v.gap)));
        // A grid price between two grid prices: within the day's range whatever the path.
        d.settlement = grid.Round(d.open + v.settleAt * (d.close - d.open));
        daily.days.push_back(d);
    }
    return daily.days[place];
}

std::int64_t MarketModel::OpenInterestAt(const Contract& c, int tradingDay) const
{
    // A slow swing of its own phase around the contract's share of the variety's interest.
    Rng phase(Key(m_seed, c.code, 0, 4));
    const double p1 = 6.283185307179586 * phase.Uniform(), p2 = 6.283185307179586 * phase.Uniform();
    const double t = double(DayNumber(tradingDay));
    // The two waves add up to at most 0.2, so the interest stays between 80% and 120% of the
    // contract's share.
    const double swing = 1 + 0.15 * std::sin(6.283185307179586 * t / 97 + p1) + 0.05 * std::sin(6.283185307179586 * t / 23 + p2);
    return std::int64_t(kDominantInterest * ActivityWeight(c) * swing);
}

std::vector<Tick> MarketModel::Ticks(const std::string& code, int tradingDay)
{
    const auto contract = m_universe.FindContract(code);
    if (!contract)
        return {};
    // Day takes the lock and releases it before the ticks are made.
    const auto day = Day(code, tradingDay);
    if (!day)
        return {};
    std::vector<Tick> ticks;
    MakeTicks(*contract, *day, ticks);
    return ticks;
}

TickStream MarketModel::MakeStream(const Contract& c, const DayValues& day)
{
    TickStream s;
    // A day without a night session simply loses its night spans, and its first tick falls at the
    // start of the next one.
    const bool night = m_calendar.HasNight(day.tradingDay);
    for (const auto& span : m_calendar.Spans(c.variety->group, day.tradingDay))
        if (!span.night || night)
            s.m_spans.push_back(span);
    // The times come first from the day's stream, the prices after them: count the times once
    // on a copy, then replay them beside the prices.
    Rng rng(Key(m_seed, c.code, day.tradingDay, 2));
    s.m_timeRng = rng.State();
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.m_spans.size(); ++i) {
        std::int64_t t = s.m_spans[i].beginMs;
        // Just the day's first tick falls exactly on a session's start; later sessions begin after
        // a drawn gap. Gaps are at least 1 ms, so times strictly rise and the loop ends.
        if (n > 0)
            t += std::max<std::int64_t>(1, std::int64_t(rng.Exponential(kTickIntervalMs)));
        for (; t < s.m_spans[i].endMs; t += std::max<std::int64_t>(1, std::int64_t(rng.Exponential(kTickIntervalMs))))
            ++n;
    }
    // Prices begin where the counting stopped. An added or removed time draw therefore shifts each
    // price of the day, and TickStream::Next must draw its times in the same order as this count.
    s.m_priceRng = rng.State();
    s.m_count = n;
    const Grid grid = LimitGrid(c, day.prevSettlement);
    s.m_tick = grid.tick;
    s.m_lower = grid.lower;
    s.m_upper = grid.upper;
    s.m_close = day.close;
    s.m_price = day.open;
    // Starts from the previous trading day's closing interest, so consecutive days join without a
    // jump.
    s.m_interest = OpenInterestAt(c, m_calendar.PrevTradingDay(day.tradingDay));
    s.m_closingInterest = OpenInterestAt(c, day.tradingDay);
    // Converts a price in integer units times hands into turnover: a multiplier of 10 and a rate
    // of 100 give 0.1.
    s.m_perUnit = double(c.variety->multiplier) / c.priceRate;
    s.m_meanVolume = kDominantTickVolume * ActivityWeight(c);
    return s;
}

// Produces the next tick from the saved states of two random sequences, one for times and one for
// prices, and stores both back. False once the counted ticks are used up, leaving `t` untouched.
bool TickStream::Next(Tick& t)
{
    if (m_k >= m_count)
        return false;
    Rng times(m_timeRng);
    std::int64_t at;
    if (!m_started) {
        m_started = true;
        at = m_spans[0].beginMs;
    } else {
        at = m_nextTime;
    }
    // The time after this one, crossing into the next session as the count did.
    std::int64_t next = at + std::max<std::int64_t>(1, std::int64_t(times.Exponential(kTickIntervalMs)));
    // The gap that overshot a session is dropped and a new one drawn from the next session's
    // start. A session too short for its gap is passed over.
    while (m_span < m_spans.size() && next >= m_spans[m_span].endMs) {
        if (++m_span == m_spans.size())
            break;
        next = m_spans[m_span].beginMs + std::max<std::int64_t>(1, std::int64_t(times.Exponential(kTickIntervalMs)));
        if (next < m_spans[m_span].endMs)
            break;
    }
    m_nextTime = next;
    m_timeRng = times.State();

    Rng rng(m_priceRng);
    const std::size_t n = m_count, k = m_k;
    const Grid grid { m_tick, m_lower, m_upper };
    const int before = m_price;
    // The last tick is set to the day's close, whatever the path. The first keeps the open, unless
    // it is also the last.
    if (k + 1 == n) {
        m_price = m_close;
    } else if (k > 0) {
        // The remaining distance shared over the remaining ticks, in grid steps: 200 to go over 10
        // ticks with a tick of 5 is a drift of 4.
        const double drift = double(m_close - m_price) / double(n - k) / grid.tick;
        m_price = grid.Clamp(m_price + RoundHalfAway(drift + 0.8 * rng.QuickNormal()) * grid.tick);
    }
    // One draw serves volume, interest noise and depths, from overlapping bits. DayVolume repeats
    // these draws, so another draw here needs one there too.
    const std::uint64_t bits = rng.Next();
    m_priceRng = rng.State();
    t.serial = int(k);
    t.timeMs = at;
    t.price = m_price;
    // Ticks come evenly through the trading time, so their share of the count is the share
    // of the day.
    const double mean = m_meanVolume * IntradayShape(double(k) / double(n));
    // Evenly spread from 1 to about twice the mean: with a mean of 10, a half-way draw gives 1 +
    // 10 = 11. At least one hand, so the division for the average below never meets zero.
    t.lastVolume = 1 + int(double(bits & 0xFFFF) * (1.0 / 65536) * 2 * mean);
    m_volume += t.lastVolume;
    // Only a rise in price counts as buying; an unchanged price does not.
    if (k > 0 && m_price > before)
        m_buyVolume += t.lastVolume;
    m_turnover += m_price * m_perUnit * t.lastVolume;
    // A trade moves the interest by at most its hands; the day's last one lands on the
    // interest the next day opens with.
    const std::int64_t toward = (m_closingInterest - m_interest) / std::int64_t(n - k);
    // Roughly centred on zero: for 10 hands it runs from -5 to 4.
    const std::int64_t noise =
        std::int64_t(double(bits >> 16 & 0xFF) * (1.0 / 256) * t.lastVolume) - t.lastVolume / 2;
    const std::int64_t change = std::clamp<std::int64_t>(toward + noise, -t.lastVolume, t.lastVolume);
    m_interest = k + 1 == n ? m_closingInterest : std::max<std::int64_t>(0, m_interest + change);
    t.volume = m_volume;
    t.buyVolume = m_buyVolume;
    t.turnover = m_turnover;
    t.openInterest = m_interest;
    // Turnover per hand, divided by the unit factor to get back to integer price units.
    t.average = RoundHalfAway(m_turnover / double(m_volume) / m_perUnit);
    // Depths of 5 bits from bit 12 on: ten levels use bits 12 to 61.
    for (int i = 0; i < kMaxBookLevels; ++i) {
        const int bid = m_price - (i + 1) * grid.tick;
        const int ask = m_price + (i + 1) * grid.tick;
        // Bid depths run from 1 to 32 and ask depths from 4 to 35.
        const int depth = 1 + int(bits >> (12 + 5 * i) & 31);
        t.bid[i] = bid >= grid.lower ? bid : 0;
        t.bidVolume[i] = bid >= grid.lower ? depth : 0;
        t.ask[i] = ask <= grid.upper ? ask : 0;
        t.askVolume[i] = ask <= grid.upper ? depth + 3 : 0;
    }
    ++m_k;
    return true;
}

void MarketModel::MakeTicks(const Contract& c, const DayValues& day, std::vector<Tick>& ticks)
{
    TickStream s = MakeStream(c, day);
    // Resized to the exact count, so a reused buffer fits and Next succeeds for each element.
    ticks.resize(s.Count());
    for (Tick& t : ticks)
        s.Next(t);
}

std::optional<TickStream> MarketModel::Stream(const std::string& code, int tradingDay)
{
    const auto contract = m_universe.FindContract(code);
    const auto day = contract ? Day(code, tradingDay) : std::nullopt;
    if (!day)
        return std::nullopt;
    // The stream holds its own copies of spans and values, so stepping through it takes no lock.
    return MakeStream(*contract, *day);
}

std::int64_t MarketModel::DayVolume(const std::string& code, int tradingDay)
{
    const auto stream = Stream(code, tradingDay);
    if (!stream)
        return 0;
    // The draws TickStream::Next makes on the price stream, keeping only the volumes.
    const TickStream& s = *stream;
    Rng rng(s.m_priceRng);
    std::int64_t volume = 0;
    for (std::size_t k = 0; k < s.m_count; ++k) {
        // Must match the condition in Next: the first and last ticks draw no price step. The value
        // is thrown away, but the draw keeps the following bits aligned.
        if (k > 0 && k + 1 != s.m_count)
            rng.QuickNormal();
        const std::uint64_t bits = rng.Next();
        const double mean = s.m_meanVolume * IntradayShape(double(k) / double(s.m_count));
        volume += 1 + int(double(bits & 0xFFFF) * (1.0 / 65536) * 2 * mean);
    }
    return volume;
}

std::int64_t MarketModel::ClosingInterest(const std::string& code, int tradingDay)
{
    const auto contract = m_universe.FindContract(code);
    // Day is called only to learn whether the contract has this day.
    if (!contract || !Day(code, tradingDay))
        return 0;
    return OpenInterestAt(*contract, tradingDay);
}

// Sorts ticks into one point per trading minute plus an opening point, then fills minutes without
// trades. The spans must match the group's sessions one for one, night included; otherwise the
// result is empty.
std::vector<TrendPoint> TrendFromTicks(const Group& group, const std::vector<SessionSpan>& spans,
                                       const std::vector<Tick>& ticks, int prevSettlement)
{
    const int total = TradingMinutes(group);
    if (spans.empty() || spans.size() != group.sessions.size())
        return {};
    std::vector<TrendPoint> points(std::size_t(total) + 1);
    std::size_t session = 0;
    for (int p = 0; p <= total; ++p) {
        // Strictly greater, so the point on a break belongs to the session that ends there: after
        // a first session of 135 minutes, point 135 carries its end and point 136 the next
        // session's first minute.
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
        // Points are labelled by the minute's end: a tick 30 seconds into the first session goes
        // to point 1, one at exactly 60 seconds to point 2.
        std::size_t p = std::size_t(spans[session].minutesBefore) +
                        std::size_t((t.timeMs - spans[session].beginMs) / kMinuteMs) + 1;
        // If the night session is skipped, the first tick comes later than spans[0] and counts in
        // its own minute instead.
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
        // Ticks carry running turnover, so a point adds up the differences.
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
        // A quiet minute repeats the last close; before the first trade the previous settlement
        // stands in.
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
    // The opening point has no minute of its own and is folded into the first bar, so 241 points
    // give 240 bars.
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
        // Groups by position, not by the clock, so a bar can run across a break and the last may
        // be short: 225 minutes by 60 give three full bars and one of 45.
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
    // Passes the unfiltered spans: on a day without a night session its minutes stay in the trend
    // as untraded points.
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

// Built from the ticks themselves, so high and low are prices that really traded. Totals come from
// the last tick, which carries running sums, while `clear` takes the day's settlement.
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
