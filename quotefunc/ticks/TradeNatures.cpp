#include "ticks/TradeNatures.h"

#include <cmath>
#include <cstring>

namespace zrfunc {

namespace {

// The smallest difference of two position totals that counts as a change.
constexpr double TradeNatureEpsilon = 0x1p-52;

// Volumes are whole lots; a NaN or out-of-range step counts as none. Written as selects, not
// branches: the natures of a day's ticks follow no pattern a branch predictor could learn.
std::int32_t TradeNatureLots(double value)
{
    const bool inRange = value > -2e9 && value < 2e9;
    return static_cast<std::int32_t>(inRange ? value : 0.0);
}

// Counts ticks [from, n) on top of `stats`, the ticks before `from` having been counted.
void CountTradeNaturesOn(TradeNatureStats& stats, const Veko::TickRecord* ticks, int from, int n, double startAmount,
                         bool futuresLike)
{
    // One slot more than the natures and the parts: what counts nowhere goes there.
    std::int64_t counts[NatureCount + 1] {};
    std::int64_t parts[NaturePartCount + 1] {};
    double volumeBefore = from > 0 ? ticks[from - 1].Volume : 0;
    double amountBefore = from > 0 ? ticks[from - 1].Amount : startAmount;
    std::int64_t total = 0;
    for (int i = from; i < n; ++i) {
        const Veko::TickRecord& tick = ticks[i];
        const double v = tick.Volume - volumeBefore;
        const double dA = tick.Amount - amountBefore;
        volumeBefore = tick.Volume;
        amountBefore = tick.Amount;
        const std::int32_t lots = TradeNatureLots(v);
        total += lots;
        const int side = tick.TradeDirect == 1 ? 0 : 1;
        const bool rising = dA >= TradeNatureEpsilon;
        // 多开/空开 when the total rises, else 空平 (buying)/多平 (selling).
        int nature = (rising ? NatureLongOpen : NatureShortClose) + side;
        nature = std::fabs(dA + v) < TradeNatureEpsilon ? NatureBothClose : nature;
        nature = std::fabs(dA - v) < TradeNatureEpsilon ? NatureBothOpen : nature;
        nature = std::fabs(dA) < TradeNatureEpsilon ? NatureLongSwap + side : nature;
        nature = futuresLike ? nature : NatureCount;
        counts[nature] += lots;
        const bool partial = std::fabs(dA) - std::fabs(v) < TradeNatureEpsilon;
        const int part = nature >= NatureLongOpen && nature < NatureCount && partial ? nature - NatureLongOpen : NaturePartCount;
        parts[part] += TradeNatureLots(rising ? v - dA : dA + v);
    }
    stats.total += total;
    for (int i = 0; i < NatureCount; ++i) stats.counts[i] += static_cast<std::int32_t>(counts[i]);
    for (int i = 0; i < NaturePartCount; ++i) stats.parts[i] += static_cast<std::int32_t>(parts[i]);
}

bool SameTick(const Veko::TickRecord& a, const Veko::TickRecord& b)
{
    return a.Serial == b.Serial && a.Now == b.Now && a.TradeDirect == b.TradeDirect &&
        std::memcmp(&a.Volume, &b.Volume, sizeof a.Volume) == 0 && std::memcmp(&a.Amount, &b.Amount, sizeof a.Amount) == 0;
}

}  // namespace

bool IsFuturesLikeKind(std::int32_t kind)
{
    return kind == 100 || kind == 101 || kind == 102 || kind == 110 || kind == 111 || kind == 112;
}

TradeNatureStats CountTradeNatures(const Veko::TickRecord* ticks, int n, double startAmount, bool futuresLike)
{
    TradeNatureStats stats;
    if (ticks && n > 0) CountTradeNaturesOn(stats, ticks, 0, n, startAmount, futuresLike);
    return stats;
}

bool TradeNatureCounter::Continues(const Veko::TickRecord* ticks, int n, double startAmount, bool futuresLike) const
{
    return m_counted > 0 && n >= m_counted && futuresLike == m_futuresLike &&
        std::memcmp(&startAmount, &m_start, sizeof startAmount) == 0 && SameTick(ticks[0], m_first) &&
        SameTick(ticks[m_counted - 1], m_last);
}

const TradeNatureStats& TradeNatureCounter::Count(const Veko::TickRecord* ticks, int n, double startAmount, bool futuresLike)
{
    if (!ticks || n <= 0) {
        m_stats = {};
        m_counted = 0;
        return m_stats;
    }
    const int from = Continues(ticks, n, startAmount, futuresLike) ? m_counted : 0;
    if (from == 0) m_stats = {};
    CountTradeNaturesOn(m_stats, ticks, from, n, startAmount, futuresLike);
    m_counted = n;
    m_first = ticks[0];
    m_last = ticks[n - 1];
    m_start = startAmount;
    m_futuresLike = futuresLike;
    return m_stats;
}

}  // namespace zrfunc
