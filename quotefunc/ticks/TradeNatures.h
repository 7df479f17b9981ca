// The day's trades of a futures-like instrument by nature: each tick's own volume v and the
// change dA of the position total tell whether it opened, closed or changed hands, and on
// which side. Pure functions over tick arrays; nothing is locked.
#pragma once

#include <cstdint>

#include "sdk/quote/SeriesRecords.h"

namespace zrfunc {

// Grid row order: 多换, 空换, 双开, 双平, 多开, 空开, 空平, 多平.
enum TradeNature : int {
    NatureLongSwap = 0,
    NatureShortSwap,
    NatureBothOpen,
    NatureBothClose,
    NatureLongOpen,
    NatureShortOpen,
    NatureShortClose,
    NatureLongClose,
    NatureCount,
};
inline constexpr int NaturePartCount = 4;

struct TradeNatureStats {
    std::int32_t counts[NatureCount] {};
    // The four opening and closing natures' partial volumes (多开, 空开, 空平, 多平).
    std::int32_t parts[NaturePartCount] {};
    // The day's volume the counts were taken from.
    std::int64_t total { 0 };
};

// The group kinds whose trades change the position total (futures and their options).
bool IsFuturesLikeKind(std::int32_t kind);

// `ticks` in series order, with running volumes and position totals; `startAmount` is the
// position total before the first tick. Without `futuresLike` only the total is counted.
TradeNatureStats CountTradeNatures(const Veko::TickRecord* ticks, int n, double startAmount, bool futuresLike);

// The same over a day that grows: a day whose first tick, start and kind are those of the last
// count, and whose last counted tick is still where it was, is counted on from there. A day
// only gains ticks at its end, and every series notice recounts it.
class TradeNatureCounter {
public:
    const TradeNatureStats& Count(const Veko::TickRecord* ticks, int n, double startAmount, bool futuresLike);
    void Reset() { m_counted = 0; }

private:
    bool Continues(const Veko::TickRecord* ticks, int n, double startAmount, bool futuresLike) const;

    TradeNatureStats m_stats;
    int m_counted { 0 };
    Veko::TickRecord m_first;
    Veko::TickRecord m_last;
    double m_start { 0 };
    bool m_futuresLike { false };
};

}  // namespace zrfunc
