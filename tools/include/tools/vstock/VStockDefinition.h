// What a spread editor hands to the virtual-contract manager when a contract is made: the legs
// as the editor collected them, the merge of the legs' market times and the intersection of
// their trading periods. Pure functions over plain records; no service is called here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/quote/MarketData.h"
#include "sdk/quote/STKPTR.h"

namespace zrtools {

using Veko::Interface::UserVStockKind;

// The quantities a leg may have: the editors' spin range.
inline constexpr int MinLegQuantity = 1;
inline constexpr int MaxLegQuantity = 99999;

// One leg as an editor collects it. An empty CodeText leaves the leg out of the definition.
struct VStockLegEntry {
    Veko::STKPTR Stock;
    std::wstring CodeText;
    // False buys, true sells.
    bool Direction { false };
    std::wstring QuantityText;
};

// The quantity of a typed text as the usual text-to-integer reading gives it (leading blanks
// and a sign, digits up to the first other character); none when it lies outside the spin
// range, so that no leg of no or negative weight is made.
std::optional<int> LegQuantity(const std::wstring& text);

// Appends the overlaps of the periods A and B (parallel lists of begins and ends in minutes) to
// the two output lists. A list whose last end passes midnight (1440) shifts the other, which
// lies within one day, into the next day. Lists of unequal lengths count their shorter side.
void IntersectTradePeriods(const std::vector<std::int32_t>& beginsA, const std::vector<std::int32_t>& endsA,
                           const std::vector<std::int32_t>& beginsB, const std::vector<std::int32_t>& endsB,
                           std::vector<std::int32_t>& outBegins, std::vector<std::int32_t>& outEnds);

// The contract's market times and trading periods, gathered leg by leg.
class VStockTimesMerge {
public:
    // A leg's market record: the first one taken sets the time zone and the times, each later
    // one narrows them. Times past midnight (EndTime above 2400) raise the day markets' by 2400.
    void AddMarketTimes(const Veko::BaseMarketData& legMarket, Veko::BaseMarketData& merged);
    // A leg's group periods: the first leg's are copied, every later one's intersected with
    // those held.
    void AddPeriods(const Veko::MarketGroup& legGroup, Veko::MarketGroup& merged);

private:
    bool m_pastMidnight { false };
    bool m_anyTaken { false };
    bool m_periodsTaken { false };
};

}  // namespace zrtools
