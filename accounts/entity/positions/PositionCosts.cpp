// Today's opening parcels and closes of a position, and what the closes took from them.
#include "entity/positions/PositionCosts.h"

#include <algorithm>

namespace Veko::Account {

namespace {

// What CollectTodayTrades gathers for one position. The sums are 64-bit so that adding many 32-bit
// volumes does not overflow, and they keep the day's totals while the parcels are being consumed.
struct TodayTrades {
    OpenParcels parcels;
    // The index's reads of the closing records, valid while the index is not synced again.
    std::vector<const TradeDetailCosts*> closes;
    std::int64_t openingSum { 0 };
    std::int64_t closingSum { 0 };
};

bool IsClose(char openClose) { return openClose == '1' || openClose == '2' || openClose == '6'; }

// Compares the time key alone; under the stable sorts below, trades of equal time keep the order
// in which the index lists them.
bool EarlierTrade(const TradeDetailCosts* a, const TradeDetailCosts* b)
{
    return a->fields.timeKey < b->fields.timeKey;
}

// The opening trades of the direction and the closes of the opposite one, each in time order.
// Only the records the index files under the contract are read, each once while the index
// stays in step.
TodayTrades CollectTodayTrades(Json::Value& tradeDetails, TradeDetailIndex& index, const std::wstring& exchange,
                               const std::wstring& contract, char direction, char class119)
{
    TodayTrades today;
    if (!tradeDetails.isArray()) return today;
    // Sync has to come before Find and before a pointer from Costs is stored, since a later sync
    // would invalidate the pointers kept in opens and closes.
    index.Sync(tradeDetails);
    std::vector<const TradeDetailCosts*> opens;
    // With a direction other than '0' or '1' neither branch below can match, so both sums stay 0
    // and the callers take their path for a day without openings.
    const bool sided = direction == '0' || direction == '1';
    for (const Json::ArrayIndex i : index.Find(exchange, contract)) {
        if (i >= tradeDetails.size()) break;
        const TradeDetailCosts& costs = index.Costs(tradeDetails, i);
        if (!index.IsOf(tradeDetails, i, exchange, contract)) continue;
        const TradeCostFields& t = costs.fields;
        if (!ClassesCompatible(t.class119, class119)) continue;
        if (t.openClose == '0' && sided && t.direction == direction) {
            opens.push_back(&costs);
            today.openingSum += t.volume;
        } else if (IsClose(t.openClose) && OppositeDirections(t.direction, direction)) {
            today.closes.push_back(&costs);
            today.closingSum += t.volume;
        }
    }
    std::stable_sort(opens.begin(), opens.end(), EarlierTrade);
    std::stable_sort(today.closes.begin(), today.closes.end(), EarlierTrade);
    today.parcels.items.reserve(opens.size());
    for (const TradeDetailCosts* open : opens)
        today.parcels.items.push_back({ open->fields.volume, open->fields.price, open->fields.amount });
    return today;
}

// Narrows a 64-bit volume without wrapping: 3000000000 becomes 2147483647.
std::int32_t Clamp32(std::int64_t value)
{
    return std::int32_t(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Example: with parcels of 3 at 10 and 5 at 12, a volume of 4 takes the whole first parcel and 1
// of the second, adds 4 and 3 * 10 + 1 * 12 = 42 to the out values, leaves 4 at 12 in front and
// returns 0. A volume of 0 or less takes nothing and comes back unchanged.
std::int32_t ConsumeOpenParcels(OpenParcels& parcels, std::int32_t volume, std::int32_t& consumedVolume,
                                double& consumedAmount)
{
    while (volume > 0 && !parcels.Empty()) {
        OpenParcel& first = parcels.items[parcels.head];
        // An exact fit goes to the other branch, so no emptied parcel stays at the head.
        if (volume < first.volume) {
            consumedVolume += volume;
            consumedAmount += volume * first.price;
            first.volume -= volume;
            first.amount = first.volume * first.price;
            volume = 0;
        } else {
            consumedVolume += first.volume;
            consumedAmount += first.volume * first.price;
            volume -= first.volume;
            ++parcels.head;
        }
    }
    return volume;
}

ClosingCostResult ClosingCost(Json::Value& tradeDetails, const PositionRecord& position, const TradeEntry& trade)
{
    TradeDetailIndex index;
    return ClosingCost(tradeDetails, index, position, trade);
}

ClosingCostResult ClosingCost(Json::Value& tradeDetails, TradeDetailIndex& index, const PositionRecord& position,
                              const TradeEntry& trade)
{
    ClosingCostResult result;
    if (trade.openClose == '0') return result;
    TodayTrades today = CollectTodayTrades(tradeDetails, index, BookTextToWide(trade.exchangeCode),
                                           BookTextToWide(trade.contractCode), position.direction, trade.class119);
    // Without openings today the whole close came out of volume held before, and the closes need
    // not be replayed.
    if (today.openingSum == 0) {
        result.historyVolume = trade.volume;
        return result;
    }
    // The volume held before today, found by undoing the closes and the openings: a total of 4
    // after closing 4 and opening 3 gives 4 + 4 - 3 = 5. This relies on the caller having already
    // reduced totalVolume by the trade.
    std::int64_t history = today.closingSum + position.totalVolume - today.openingSum;
    const std::u16string tradeNo(trade.tradeNo);
    const char kind = position.positionKind;
    for (const TradeDetailCosts* close : today.closes) {
        std::int32_t takenVolume = 0;
        double takenAmount = 0.0;
        // A '1' close uses up the history first and turns to today's parcels for the shortage:
        // with 2 left in history, a close of 5 takes 3 from the parcels.
        if (close->fields.openClose == '1') {
            if (kind != '0' && kind != '1') continue;
            if (history >= close->fields.volume) {
                history -= close->fields.volume;
                result.historyVolume = close->fields.volume;
            } else {
                result.historyVolume = Clamp32(history);
                ConsumeOpenParcels(today.parcels, Clamp32(close->fields.volume - history), takenVolume, takenAmount);
                history = 0;
            }
        } else if (close->fields.openClose == '2') {
            if (kind != '2') continue;
            ConsumeOpenParcels(today.parcels, close->fields.volume, takenVolume, takenAmount);
        } else {
            if (kind != '0') continue;
            const std::int32_t rest = ConsumeOpenParcels(today.parcels, close->fields.volume, takenVolume, takenAmount);
            if (rest > 0) {
                history -= rest;
                result.historyVolume = Clamp32(history);
            }
        }
        // Earlier closes are replayed to move the parcels forward; the consumed figures reported
        // are those of the asked trade alone, and closes after it must not count.
        if (close->tradeNo == tradeNo) {
            result.consumedVolume = takenVolume;
            result.consumedAmount = takenAmount;
            break;
        }
    }
    return result;
}

std::pair<std::int32_t, double> TodayPositionCost(Json::Value& tradeDetails, const std::wstring& exchange,
                                                  const std::wstring& contract, char direction, char class119,
                                                  std::int32_t totalVolume)
{
    TradeDetailIndex index;
    return TodayPositionCost(tradeDetails, index, exchange, contract, direction, class119, totalVolume);
}

std::pair<std::int32_t, double> TodayPositionCost(Json::Value& tradeDetails, TradeDetailIndex& index,
                                                  const std::wstring& exchange, const std::wstring& contract,
                                                  char direction, char class119, std::int32_t totalVolume)
{
    TodayTrades today = CollectTodayTrades(tradeDetails, index, exchange, contract, direction, class119);
    if (today.openingSum == 0) return { 0, 0.0 };
    // Same balance as in ClosingCost, but here all closes are replayed. A total of 5 after
    // openings of 3 and 4 and a '1' close of 4 gives a history of 2; the close takes that 2, then
    // 2 of the first parcel, and parcels of 1 and 4 remain.
    std::int64_t history = totalVolume + today.closingSum - today.openingSum;
    std::int32_t ignoredVolume = 0;
    double ignoredAmount = 0.0;
    for (const TradeDetailCosts* close : today.closes) {
        if (close->fields.openClose == '1') {
            if (history < close->fields.volume) {
                ConsumeOpenParcels(today.parcels, Clamp32(close->fields.volume - history), ignoredVolume, ignoredAmount);
                history = 0;
            } else {
                history -= close->fields.volume;
            }
        } else if (close->fields.openClose == '2') {
            ConsumeOpenParcels(today.parcels, close->fields.volume, ignoredVolume, ignoredAmount);
        } else {
            // A '6' close takes parcels first and charges just the uncovered rest to the history,
            // the reverse of a '1' close.
            history -= ConsumeOpenParcels(today.parcels, close->fields.volume, ignoredVolume, ignoredAmount);
        }
    }
    std::int32_t volume = 0;
    double amount = 0.0;
    // Parcels before the head are used up but still in the vector, so the sum must start at the
    // head.
    for (std::size_t i = today.parcels.head; i < today.parcels.items.size(); ++i) {
        volume += today.parcels.items[i].volume;
        amount += today.parcels.items[i].amount;
    }
    return { volume, amount };
}

}  // namespace Veko::Account
