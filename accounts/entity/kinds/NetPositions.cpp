// The foreign-futures kind's net-position arithmetic over the position cache.
#include "entity/kinds/NetPositions.h"

#include <utility>

#include "entity/books/BookRecords.h"

namespace Veko::Account {

namespace {

bool NetClassesFit(const PositionRecord& position, const TradeEntry& trade)
{
    return ClassesCompatible(position.class119, trade.class119) && ClassesCompatible(position.class125, trade.class125);
}

void NetWriteCosts(PositionRecord& position, std::int32_t multiplier)
{
    position.openCost = double(position.totalVolume) * position.openAvgPrice * multiplier;
    position.positionCost = double(position.totalVolume) * position.positionAvgPrice * multiplier;
}

Json::Value NetNewRecord(const PositionRecord& position, const Json::Value& tradeRecord)
{
    Json::Value record(Json::objectValue);
    WritePositionRecord(position, record);
    if (tradeRecord.isObject() && tradeRecord.isMember(L"270")) record[L"270"] = tradeRecord[L"270"];
    return record;
}

// The matched position after the trade; false when the trade closes it (remaining is the excess).
bool NetApplyToPosition(PositionRecord& position, const TradeEntry& trade, std::int32_t& remaining, bool& reduced)
{
    const std::int32_t held = position.totalVolume;
    const std::int32_t traded = trade.volume;
    if (trade.direction == position.direction) {
        const double total = double(held) + traded;
        position.openAvgPrice = (held * position.openAvgPrice + traded * trade.price) / total;
        position.positionAvgPrice = (held * position.positionAvgPrice + traded * trade.price) / total;
        position.totalVolume = held + traded;
        return true;
    }
    if (traded < held) {
        position.totalVolume = held - traded;
        reduced = true;
        return true;
    }
    remaining = traded - held;
    position.totalVolume = 0;
    return false;
}

}  // namespace

NetTradeResult ApplyNetTrade(Json::Value& positionCache, Json::Value& tradeRecord, const NetMultiplierFn& multiplier)
{
    NetTradeResult result;
    const TradeEntry trade = ParseTradeRecordAndAmount(tradeRecord);
    // A trade of no lots (or a negative count) moves no position; an average over it would divide by 0.
    if (trade.volume < 1) return result;
    const std::wstring exchange = BookTextToWide(trade.exchangeCode);
    const std::wstring contract = BookTextToWide(trade.contractCode);
    std::int32_t remaining = 0;

    bool matched = false;
    if (positionCache.isArray()) {
        for (Json::ArrayIndex i = 1; i < positionCache.size(); ++i) {
            if (!PositionRecordIsOf(positionCache[i], exchange, contract)) continue;
            PositionRecord position = ParsePositionRecord(positionCache[i]);
            if (!NetClassesFit(position, trade)) continue;
            matched = true;
            const bool kept = NetApplyToPosition(position, trade, remaining, result.reduced);
            position.availableVolume = position.totalVolume;
            NetWriteCosts(position, multiplier(position));
            WritePositionRecord(position, positionCache[i]);
            if (kept) {
                const bool added = trade.direction == position.direction;
                result.changes.push_back({ added ? L"Added" : L"Reduced", positionCache[i] });
            } else {
                Json::Value removed;
                positionCache.removeIndex(i, &removed);
                result.changes.push_back({ L"Destroyed", std::move(removed) });
            }
            break;
        }
    }
    if (!matched) {
        // Costs on the multiplier as every other change's, not the trade's own amount: the
        // broker's answer reports them so, and a later addition recomputes them so.
        PositionRecord opened = NewPositionFromTrade(trade);
        NetWriteCosts(opened, multiplier(opened));
        Json::Value created = NetNewRecord(opened, tradeRecord);
        AppendAnswerRecord(6014, positionCache, created);
        result.changes.push_back({ L"Created", std::move(created) });
    }
    if (remaining > 0) {
        // The excess opens the opposite position, its costs figured as every other change's.
        PositionRecord opened = NewPositionFromTrade(trade);
        opened.totalVolume = opened.availableVolume = remaining;
        opened.openAvgPrice = opened.positionAvgPrice = trade.price;
        NetWriteCosts(opened, multiplier(opened));
        Json::Value created(Json::objectValue);
        WritePositionRecord(opened, created);
        AppendAnswerRecord(6014, positionCache, created);
        result.changes.push_back({ L"Created", std::move(created) });
    }
    return result;
}

}  // namespace Veko::Account
