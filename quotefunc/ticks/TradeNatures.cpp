#include "ticks/TradeNatures.h"

#include <cmath>

namespace zrfunc {

namespace {

// The smallest difference of two position totals that counts as a change.
constexpr double TradeNatureEpsilon = 0x1p-52;

// Volumes are whole lots; a NaN or infinite step counts as none.
std::int32_t TradeNatureLots(double value)
{
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool IsFuturesLikeKind(std::int32_t kind)
{
    return kind == 100 || kind == 101 || kind == 102 || kind == 110 || kind == 111 || kind == 112;
}

TradeNatureStats CountTradeNatures(const Veko::TickRecord* ticks, int n, double startAmount, bool futuresLike)
{
    TradeNatureStats stats;
    if (!ticks) return stats;
    double volumeBefore = 0;
    double amountBefore = startAmount;
    for (int i = 0; i < n; ++i) {
        const Veko::TickRecord& tick = ticks[i];
        const double v = tick.Volume - volumeBefore;
        const double dA = tick.Amount - amountBefore;
        volumeBefore = tick.Volume;
        amountBefore = tick.Amount;
        const std::int32_t lots = TradeNatureLots(v);
        stats.total += lots;
        if (!futuresLike) continue;
        const bool buying = tick.TradeDirect == 1;
        const bool partial = std::fabs(dA) - std::fabs(v) < TradeNatureEpsilon;
        if (std::fabs(dA) < TradeNatureEpsilon) {
            stats.counts[buying ? NatureLongSwap : NatureShortSwap] += lots;
        } else if (std::fabs(dA - v) < TradeNatureEpsilon) {
            stats.counts[NatureBothOpen] += lots;
        } else if (std::fabs(dA + v) < TradeNatureEpsilon) {
            stats.counts[NatureBothClose] += lots;
        } else if (dA >= TradeNatureEpsilon) {
            const TradeNature nature = buying ? NatureLongOpen : NatureShortOpen;
            stats.counts[nature] += lots;
            if (partial) stats.parts[nature - NatureLongOpen] += TradeNatureLots(v - dA);
        } else {
            const TradeNature nature = buying ? NatureShortClose : NatureLongClose;
            stats.counts[nature] += lots;
            if (partial) stats.parts[nature - NatureLongOpen] += TradeNatureLots(dA + v);
        }
    }
    return stats;
}

}  // namespace zrfunc
