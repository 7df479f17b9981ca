/*
 * Turns what the user typed and what the quote server sent into the parts of a spread contract: a
 * checked leg quantity, plus the trading times that its legs share. Legs are fed to
 * VStockTimesMerge one at a time; the first leg is copied, and later ones narrow the result. Its
 * flags remember what was already taken, so one merge object serves a single contract.
 */
#include "tools/vstock/VStockDefinition.h"

#include <algorithm>
#include <cwctype>

namespace zrtools {

namespace {

constexpr std::int32_t MinutesPerDay = 1440;
// Market times are HHMM numbers and trade periods are minutes, so each has its own length of a
// day: half past one the next morning is 2530 in the first form and 1530 in the second.
constexpr std::int32_t HhmmPerDay = 2400;

// The end of the list's last period; none for an empty list.
std::optional<std::int32_t> LastEnd(std::size_t count, const std::vector<std::int32_t>& ends)
{
    if (count == 0) return std::nullopt;
    return ends[count - 1];
}

}  // namespace

// Skips leading spaces, takes one optional sign and reads digits up to the first other character:
// " +12x" gives 12, while "-3", "x12" and an empty text give no quantity.
std::optional<int> LegQuantity(const std::wstring& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) negative = text[at++] == L'-';
    long long value = 0;
    bool digits = false;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        digits = true;
        // Past the range the value only needs to stay past it.
        if (value <= MaxLegQuantity) value = value * 10 + (text[at] - L'0');
    }
    if (!digits || negative || value < MinLegQuantity || value > MaxLegQuantity) return std::nullopt;
    return static_cast<int>(value);
}

// Appends to the out lists without clearing them. Both inputs must be in ascending order, since
// the last end stands for the whole list and the inner loop stops early.
void IntersectTradePeriods(const std::vector<std::int32_t>& beginsA, const std::vector<std::int32_t>& endsA,
                           const std::vector<std::int32_t>& beginsB, const std::vector<std::int32_t>& endsB,
                           std::vector<std::int32_t>& outBegins, std::vector<std::int32_t>& outEnds)
{
    // Group records come from the quote server: a begin without its end is no period.
    const std::size_t countA = std::min(beginsA.size(), endsA.size());
    const std::size_t countB = std::min(beginsB.size(), endsB.size());
    const auto lastA = LastEnd(countA, endsA);
    const auto lastB = LastEnd(countB, endsB);
    if (!lastA || !lastB) return;
    std::int32_t shiftA = 0, shiftB = 0;
    // If just one list runs past midnight, the other moves a day later: with last ends 900 and
    // 2340, the first list is shifted by 1440 and also ends at 2340.
    if (*lastA > MinutesPerDay || *lastB > MinutesPerDay) {
        shiftA = *lastA <= MinutesPerDay ? MinutesPerDay : 0;
        shiftB = *lastB <= MinutesPerDay ? MinutesPerDay : 0;
    }
    for (std::size_t i = 0; i < countA; ++i) {
        const std::int32_t a = beginsA[i] + shiftA, e = endsA[i] + shiftA;
        for (std::size_t j = 0; j < countB; ++j) {
            const std::int32_t lo = std::max(a, beginsB[j] + shiftB);
            const std::int32_t hi = std::min(e, endsB[j] + shiftB);
            // Periods that only touch are kept, with equal begin and end.
            if (lo > hi) continue;
            outBegins.push_back(lo);
            outEnds.push_back(hi);
            // This period of A is used up, and later periods of B start no earlier. A 540-690 with
            // B 570-600 and 630-900 gives 570-600 and 630-690, then stops.
            if (hi >= e) break;
        }
    }
}

void VStockTimesMerge::AddMarketTimes(const Veko::BaseMarketData& legMarket, Veko::BaseMarketData& merged)
{
    std::int32_t shift = 0;
    // The first leg ending after 2400 moves the times merged so far a day on: 900-1500 becomes
    // 3300-3900, which then meets a leg of 2100-3900. Later legs that end within the day are
    // shifted instead.
    if (!m_pastMidnight) {
        if (legMarket.EndTime > HhmmPerDay) {
            m_pastMidnight = true;
            if (m_anyTaken) {
                merged.StartTime += HhmmPerDay;
                merged.EndTime += HhmmPerDay;
            }
        }
    } else if (legMarket.EndTime <= HhmmPerDay) {
        shift = HhmmPerDay;
    }
    if (!m_anyTaken) {
        m_anyTaken = true;
        merged.TimeZone = 8;
        merged.StartTime = legMarket.StartTime + shift;
        merged.EndTime = legMarket.EndTime + shift;
        return;
    }
    merged.StartTime = std::max(merged.StartTime, legMarket.StartTime + shift);
    merged.EndTime = std::min(merged.EndTime, legMarket.EndTime + shift);
}

void VStockTimesMerge::AddPeriods(const Veko::MarketGroup& legGroup, Veko::MarketGroup& merged)
{
    // Once legs have met without a common period, a later leg's own periods must not count.
    if (!m_periodsTaken) {
        m_periodsTaken = true;
        merged.TradeBegins = legGroup.TradeBegins;
        merged.TradeEnds = legGroup.TradeEnds;
        return;
    }
    // Separate lists, because the merged ones are still being read while the result is appended.
    std::vector<std::int32_t> begins, ends;
    IntersectTradePeriods(merged.TradeBegins, merged.TradeEnds, legGroup.TradeBegins, legGroup.TradeEnds, begins, ends);
    merged.TradeBegins = std::move(begins);
    merged.TradeEnds = std::move(ends);
}

}  // namespace zrtools
