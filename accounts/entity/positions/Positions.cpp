// A broker account's positions between position queries: trades applied to the position they
// open or close, frozen volumes from the working orders, and the position-change message.
#include <cmath>
#include <utility>

#include "common/AccountMessages.h"
#include "entity/BaseEntityAccount.h"
#include "entity/positions/PositionCosts.h"
#include "entity/positions/PositionRecord.h"

namespace Veko::Account {

namespace {

// The states in which a closing order's unfilled volume still counts as frozen; in any other state
// it holds nothing back.
bool IsLiveStatus(char status) { return status == '0' || status == '1' || status == '2' || status == '6'; }
bool IsClosingOrder(const OrderEntry& order) { return order.openClose == '1' || order.openClose == '2'; }

bool SameContract(const OrderEntry& order, const PositionRecord& position)
{
    return BookTextToWide(order.exchangeCode) == position.exchangeCode &&
           BookTextToWide(order.contractCode) == position.contractCode;
}

bool ClassesFit(const OrderEntry& order, const PositionRecord& position)
{
    return ClassesCompatible(order.class119, position.class119) && ClassesCompatible(order.class125, position.class125);
}

// Derives "137" from the record's own "135", so the total must be current before the call: a total
// of 10 with 3 frozen leaves 7.
void SetFrozen(Json::Value& record, std::int64_t frozen)
{
    record[L"145"] = std::to_wstring(frozen);
    record[L"137"] = std::to_wstring(FieldInt64(record, L"135") - frozen);
}

// Both averages after a close of `tv` left `b`; a position closed to nothing keeps them, as its
// record is removed and a division by 0 would write no number.
void AveragesAfterClose(PositionRecord& position, std::int32_t tv, double consumedAmount)
{
    // The total is already reduced, so tv + b is the volume before the close. With 10 held at 100
    // and a close of 4 that took parcels worth 360, the average becomes (1000 - 360) / 6, about
    // 106.67.
    const std::int32_t b = position.totalVolume;
    if (b <= 0) return;
    position.openAvgPrice = (double(tv + b) * position.openAvgPrice - consumedAmount) / b;
    position.positionAvgPrice = (double(tv + b) * position.positionAvgPrice - consumedAmount) / b;
}

}  // namespace

Json::Value BaseEntityAccount::GetPositionKey(const Json::Value& record) { return MakePositionKey(record); }

bool BaseEntityAccount::MatchPositionKey(const Json::Value& key, const Json::Value& other)
{
    return PositionKeysMatch(key, other);
}

std::int32_t BaseEntityAccount::ContractMultiplier(const PositionRecord& position)
{
    Json::Value code(Json::objectValue);
    code[L"54"] = position.exchangeCode;
    code[L"63"] = position.contractCode;
    const Json::Value info = FindContract(code);
    // A contract that is not found counts with a multiplier of 1, which leaves costs as volume
    // times price.
    if (!info.isObject() || !info.isMember(L"244")) return 1;
    // A multiplier of 0 or a text that is no number would make every cost 0.
    const std::int32_t multiplier = FieldInt(info, L"244");
    return multiplier >= 1 ? multiplier : 1;
}

// Applies the trade if it belongs to this position. False means that it does not and that the
// position is unchanged, so the caller can try the next record. Costs and available volume are
// left to the caller.
bool BaseEntityAccount::ApplyTradeToPosition(PositionRecord& position, const TradeEntry& trade, bool closeToday)
{
    const std::int32_t tv = trade.volume;
    const double tp = trade.price;
    if (tv <= 0) return false;
    const char kind = position.positionKind;
    const bool opposite = OppositeDirections(trade.direction, position.direction);
    switch (trade.openClose) {
        case '0': {
            if (trade.direction != position.direction || (kind != '0' && kind != '2')) return false;
            const std::int32_t pv = position.totalVolume;
            // Weighted average: 2 held at 10 and 3 opened at 20 give (3 * 20 + 2 * 10) / 5 = 16.
            // The test keeps a sum of 0 from becoming the divisor.
            if (pv + tv > 0) {
                position.openAvgPrice = (tv * tp + pv * position.openAvgPrice) / (pv + tv);
                position.positionAvgPrice = (tv * tp + pv * position.positionAvgPrice) / (pv + tv);
            }
            position.totalVolume = pv + tv;
            return true;
        }
        case '1':
            // On the close-today exchanges a '1' close reduces the kind '1' position, leaves its
            // averages alone and marks the refresh task due. Elsewhere it is handled like a '6'
            // close, on kind '0'.
            if (closeToday) {
                if (kind != '1' || !opposite) return false;
                position.totalVolume -= tv;
                MarkTaskDue(&BaseEntityAccount::BackgroundRefreshTask);
                return true;
            }
            [[fallthrough]];
        case '6': {
            if (kind != '0' || !opposite) return false;
            // The total must be reduced before ClosingCost runs, because that adds today's closes
            // back to it to find the volume held before today.
            position.totalVolume -= tv;
            const ClosingCostResult cost = ClosingCost(tradeDetailCache, tradeDetailIndex, position, trade);
            // Volume from before today has no opening price in the trade details, so new averages
            // cannot be worked out here; the old ones stay and the refresh task is marked due.
            if (cost.historyVolume >= 1) {
                MarkTaskDue(&BaseEntityAccount::BackgroundRefreshTask);
                return true;
            }
            AveragesAfterClose(position, tv, cost.consumedAmount);
            return true;
        }
        case '2': {
            if (kind != '2' || !opposite) return false;
            position.totalVolume -= tv;
            const ClosingCostResult cost = ClosingCost(tradeDetailCache, tradeDetailIndex, position, trade);
            AveragesAfterClose(position, tv, cost.consumedAmount);
            return true;
        }
        default:
            return false;
    }
}

void BaseEntityAccount::OnPositionChanged(const Json::Value& tradeRecord)
{
    Matrix::CAutoLock guard(accountLock);
    Json::Value record = tradeRecord;
    const TradeEntry trade = ParseTradeRecordAndAmount(record);
    const std::wstring exchange = BookTextToWide(trade.exchangeCode);
    const std::wstring contract = BookTextToWide(trade.contractCode);
    const bool closeToday = IsCloseTodayExchange(exchange);
    const wchar_t* event = nullptr;

    if (positionCache.isArray()) {
        // Positions start at entry 1; entry 0 is not read as one, here or in the loops below.
        for (Json::ArrayIndex i = 1; i < positionCache.size(); ++i) {
            if (!PositionRecordIsOf(positionCache[i], exchange, contract)) continue;
            PositionRecord position = ParsePositionRecord(positionCache[i]);
            if (!ClassesCompatible(position.class119, trade.class119) ||
                !ClassesCompatible(position.class125, trade.class125))
                continue;
            // Several records can share a contract and differ in direction, kind or class; the
            // first that accepts the trade takes it.
            if (!ApplyTradeToPosition(position, trade, closeToday)) continue;
            if (position.totalVolume > 0) {
                position.availableVolume = position.totalVolume - position.frozenVolume;
                const double multiplier = ContractMultiplier(position);
                position.positionCost = position.totalVolume * position.positionAvgPrice * multiplier;
                position.openCost = position.totalVolume * position.openAvgPrice * multiplier;
                WritePositionRecord(position, positionCache[i]);
                event = trade.openClose == '0' ? L"Added" : L"Reduced";
                MarkTaskDue(&BaseEntityAccount::BackgroundRefreshTask);
            } else {
                Json::Value removed;
                positionCache.removeIndex(i, &removed);
                // The generation moves on when a record is added or removed, not when figures
                // change in place.
                ++positionCacheGeneration;
                event = L"Destroyed";
            }
            // One trade changes at most one position. After a removal, index i no longer names the
            // same record, so the loop must not go on.
            break;
        }
    }
    // An opening that no cached position accepted, or that found no cache array, starts a new
    // position. A close without a match creates nothing.
    if (!event && trade.openClose == '0' && trade.volume > 0) {
        Json::Value created(Json::objectValue);
        WritePositionRecord(NewPositionFromTrade(trade), created);
        if (record.isMember(L"270")) created[L"270"] = record[L"270"];
        AppendAnswerRecord(6014, positionCache, created);
        ++positionCacheGeneration;
        event = L"Created";
        MarkTaskDue(&BaseEntityAccount::BackgroundRefreshTask);
    }

    Json::Value message(Json::objectValue);
    // The message is posted even when no position changed, and then has no "VolumeChanged".
    if (event) message[L"VolumeChanged"] = event;
    message[L"AccountID"] = GetAccountID();
    // A virtual call, so an account kind can shape the key itself. For a closing trade the base
    // version gives the direction of the position, not of the trade.
    message[L"PositionKey"] = GetPositionKey(record);
    PostAccountMsg(EAccountPositionChangedMsg, std::move(message));
}

void BaseEntityAccount::UpdateFrozenForOrder(const OrderEntry& order)
{
    Matrix::CAutoLock guard(accountLock);
    if (!positionCache.isArray()) return;
    const std::wstring exchange = BookTextToWide(order.exchangeCode);
    const std::wstring contract = BookTextToWide(order.contractCode);
    const bool closeToday = IsCloseTodayExchange(exchange);
    for (Json::ArrayIndex i = 1; i < positionCache.size(); ++i) {
        if (!PositionRecordIsOf(positionCache[i], exchange, contract)) continue;
        const PositionRecord position = ParsePositionRecord(positionCache[i]);
        if (!OrderMatchesPosition(order, closeToday, position)) continue;
        std::int64_t frozen = 0;
        // The sum is built anew from the whole order buffer instead of adding this order to the
        // stored figure, so repeated updates of one order do not count twice.
        for (std::size_t k = 0; k < orderBuffer.Count(); ++k) {
            const auto& p = *static_cast<const OrderEntry*>(orderBuffer.At(k));
            if (!OrderMatchesPosition(p, closeToday, position)) continue;
            if (IsClosingOrder(p) && IsLiveStatus(p.status)) {
                // An order of 10 with 2 cancelled and 3 traded freezes 5. A result below 0 is
                // ignored, so it cannot release what other orders freeze.
                const std::int64_t unfilled = std::int64_t(p.volume) - p.cancelledVolume - p.tradedVolume;
                if (unfilled > 0) frozen += unfilled;
            } else if (p.openClose == '0' && IsStockExchangeOrder(p)) {
                // The traded volume of an opening stock order counts as frozen whatever the
                // order's status.
                frozen += p.tradedVolume;
            }
        }
        SetFrozen(positionCache[i], frozen);
        return;
    }
}

// Rebuilds the frozen volumes of all positions in two passes: the first sets each to 0 and the
// whole total available, the second adds the share of each order in the buffer.
void BaseEntityAccount::RecalcFrozenVolumes()
{
    Matrix::CAutoLock guard(accountLock);
    if (!positionCache.isArray()) return;
    std::vector<PositionRecord> positions;
    for (Json::ArrayIndex i = 1; i < positionCache.size(); ++i) {
        Json::Value& record = positionCache[i];
        if (!record.isObject()) record = Json::Value(Json::objectValue);
        record[L"145"] = L"0";
        record[L"137"] = record.isMember(L"135") ? record[L"135"] : Json::Value();
        // Each entry gets a parsed copy, even one just replaced by an empty object, so positions[i
        // - 1] stays paired with positionCache[i]. The copies serve to match orders; the running
        // volumes live in the records.
        positions.push_back(ParsePositionRecord(record));
    }
    for (std::size_t k = 0; k < orderBuffer.Count(); ++k) {
        const auto& w = *static_cast<const OrderEntry*>(orderBuffer.At(k));
        const bool closing = IsClosingOrder(w) && IsLiveStatus(w.status);
        const bool stockOpening = w.openClose == '0' && IsStockExchangeOrder(w);
        if (!closing && !stockOpening) continue;
        for (Json::ArrayIndex i = 1; i < positionCache.size(); ++i) {
            const PositionRecord& position = positions[i - 1];
            if (!SameContract(w, position) || !ClassesFit(w, position)) continue;
            std::int64_t added = 0;
            if (closing) {
                if (!OppositeDirections(w.direction, position.direction)) continue;
                // A '2' order weighs on kind '2' positions, a '1' order on the other kinds.
                if (w.openClose != (position.positionKind == '2' ? '2' : '1')) continue;
                added = std::int64_t(w.volume) - w.tradedVolume;
            } else {
                if (w.direction != position.direction) continue;
                added = w.tradedVolume;
            }
            // Adds to what earlier orders left in "145": shares of 2 and then 3 give 5, and "137"
            // follows each time.
            SetFrozen(positionCache[i], FieldInt64(positionCache[i], L"145") + added);
        }
    }
}

}  // namespace Veko::Account
