// Position records, keys and the order-to-position rule.
#include "entity/positions/PositionRecord.h"

#include <cmath>

#include "common/RecordBlank.h"
#include "entity/billing/CommonFunc.h"
#include "manager/ExchangeMgr.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/TextFormat.h"

namespace Veko::Account {

namespace {

std::wstring CutCode(std::wstring code)
{
    if (code.size() > PositionCodeChars) code.resize(PositionCodeChars);
    return code;
}

// A 0 stands for no value and becomes an empty text. The cast through unsigned char keeps a byte
// of 128 or more from turning negative where char is signed.
std::wstring CharText(char c) { return c ? std::wstring(1, wchar_t(static_cast<unsigned char>(c))) : std::wstring(); }

std::wstring FixedSix(double value) { return DoubleToWString(6, std::isfinite(value) ? value : 0.0); }

bool IsOneOf(const std::wstring& code, std::initializer_list<const wchar_t*> codes)
{
    for (const wchar_t* candidate : codes)
        if (code == candidate) return true;
    return false;
}

Json::Value MemberOrNull(const Json::Value& record, const wchar_t* name)
{
    return record.isMember(name) ? record[name] : Json::Value();
}

}  // namespace

bool PositionRecordIsOf(const Json::Value& record, const std::wstring& exchange, const std::wstring& contract)
{
    return CutCode(FieldText(record, L"63")) == contract && CutCode(FieldText(record, L"54")) == exchange;
}

PositionRecord ParsePositionRecord(const Json::Value& record)
{
    PositionRecord position;
    position.exchangeCode = CutCode(FieldText(record, L"54"));
    position.contractCode = CutCode(FieldText(record, L"63"));
    const char kind = FieldChar(record, L"742");
    // A record without a kind counts as '0', the kind that takes openings and, outside the
    // close-today exchanges, '1' closes. Left at 0, it would make ApplyTradeToPosition refuse
    // every trade for it.
    position.positionKind = kind ? kind : '0';
    position.direction = FieldChar(record, L"112");
    position.class119 = FieldChar(record, L"119");
    position.class125 = FieldChar(record, L"125");
    position.totalVolume = FieldInt(record, L"135");
    position.frozenVolume = FieldInt(record, L"145");
    position.availableVolume = FieldInt(record, L"137");
    position.openAvgPrice = FieldReal(record, L"136");
    position.openCost = FieldReal(record, L"714");
    position.positionAvgPrice = FieldReal(record, L"139");
    position.positionCost = FieldReal(record, L"144");
    position.margin = FieldReal(record, L"152");
    return position;
}

void WritePositionRecord(const PositionRecord& position, Json::Value& record)
{
    // Position records are kept in the account's cache.
    const Json::KeptBlocks kept;
    // Any other value, null included, gives way to an empty object before members are set by name.
    if (!record.isObject()) record = Json::Value(Json::objectValue);
    record[L"54"] = position.exchangeCode;
    record[L"63"] = position.contractCode;
    record[L"742"] = CharText(position.positionKind);
    record[L"112"] = CharText(position.direction);
    record[L"119"] = CharText(position.class119);
    record[L"125"] = CharText(position.class125);
    record[L"135"] = std::to_wstring(position.totalVolume);
    record[L"145"] = std::to_wstring(position.frozenVolume);
    record[L"137"] = std::to_wstring(position.availableVolume);
    record[L"136"] = FixedSix(position.openAvgPrice);
    record[L"714"] = FixedSix(position.openCost);
    record[L"139"] = FixedSix(position.positionAvgPrice);
    record[L"144"] = FixedSix(position.positionCost);
}

PositionRecord NewPositionFromTrade(const TradeEntry& trade)
{
    PositionRecord position;
    position.exchangeCode = CutCode(BookTextToWide(trade.exchangeCode));
    position.contractCode = CutCode(BookTextToWide(trade.contractCode));
    // The kind decides which closes reach the position later: '2' is reduced by '2' closes, '0' by
    // '1' and '6' closes. The exchange is tested by its uncut code.
    position.positionKind = IsCloseTodayExchange(BookTextToWide(trade.exchangeCode)) ? '2' : '0';
    position.direction = trade.direction;
    position.class119 = trade.class119;
    position.class125 = trade.class125;
    // Nothing is frozen yet, so the whole volume is available.
    position.totalVolume = position.availableVolume = trade.volume;
    position.openAvgPrice = position.positionAvgPrice = trade.price;
    // The first costs are the trade's own amount; once a later trade changes the position,
    // OnPositionChanged replaces them with volume times average price times contract multiplier.
    position.openCost = position.positionCost = trade.amount;
    return position;
}

bool IsCloseTodayExchange(const std::wstring& code) { return ExchangeMgr::Instance().IsSplitPositionExchange(code); }

bool IsStockExchangeOrder(const OrderEntry& order)
{
    return IsOneOf(BookTextToWide(order.exchangeCode), { L"SHSE-A", L"SZSE-A", L"SHSE-B", L"SZSE-B" });
}

PositionKeyValues PositionKeyValuesOf(const Json::Value& record)
{
    // Asked for every position detail an order makes: each member is found once and copied
    // only into the key.
    static const Json::Value opens(L"0");
    const Json::Value* exchange = JsonFindMember(record, L"54");
    const Json::Value* code = JsonFindMember(record, L"63");
    const Json::Value* direction = JsonFindMember(record, L"112");
    const Json::Value* openClose = JsonFindMember(record, L"117");
    PositionKeyValues key;
    if (exchange) key.values[0] = *exchange;
    if (code) key.values[1] = *code;
    // A record without "117" counts as an opening and keeps its direction. A close of direction
    // "1" belongs to the position of direction "0", so for a close the direction is turned over.
    if (!openClose || *openClose == opens) {
        if (direction) key.values[2] = *direction;
    } else {
        // A closing record without "112" passes null on to be turned over, while an opening one
        // simply leaves the value null.
        key.values[2] = EnsureCommonFunc().OppositeDirection(direction ? *direction : Json::Value::null);
    }
    return key;
}

Json::Value MakePositionKey(const Json::Value& record)
{
    if (!record.isObject()) return {};
    // The names must stand in the order in which PositionKeyValuesOf fills its three values.
    static const RecordBlank blank { L"54", L"63", L"112" };
    return blank.Make(PositionKeyValuesOf(record).values);
}

bool PositionKeysMatch(const Json::Value& key, const Json::Value& other)
{
    if (!key.isObject() || !other.isObject()) return false;
    for (const wchar_t* name : { L"54", L"63", L"112" })
        if (MemberOrNull(key, name) != MemberOrNull(other, name)) return false;
    return true;
}

// Example: a '1' order of direction '1' outside the close-today exchanges fits a position of
// direction '0' and kind '0'. On a close-today exchange the same order needs kind '1', and a '2'
// order needs kind '2' anywhere. The caller works out closeToday from the order's exchange, and it
// must belong to that exchange.
bool OrderMatchesPosition(const OrderEntry& order, bool closeToday, const PositionRecord& position)
{
    if (BookTextToWide(order.exchangeCode) != position.exchangeCode) return false;
    if (BookTextToWide(order.contractCode) != position.contractCode) return false;
    const bool closing = order.openClose == '1' || order.openClose == '2';
    if (closing ? !OppositeDirections(order.direction, position.direction) : order.direction != position.direction)
        return false;
    if (!ClassesCompatible(order.class125, position.class125) || !ClassesCompatible(order.class119, position.class119))
        return false;
    if (order.openClose == '2') return position.positionKind == '2';
    if (order.openClose == '1') return position.positionKind == (closeToday ? '1' : '0');
    // An opening order does not select a kind, so once codes, direction and classes agree, a
    // position of any kind fits.
    return true;
}

}  // namespace Veko::Account
