// The position record of a broker account's position cache (the 6014 answer form, all values
// text) read into numbers and written back, the position key, and the rules that say which
// position an order or trade touches.
//
// Threads: none of its own; the account's accountLock guards the caches these work on.
#pragma once

#include <cstdint>
#include <string>

#include "entity/books/BookRecords.h"
#include "sdk/json/value.h"

namespace Veko::Account {

// Codes longer than this are cut, so such a position never matches the full code.
inline constexpr std::size_t PositionCodeChars = 31;

struct PositionRecord {
    std::wstring exchangeCode;
    std::wstring contractCode;
    char positionKind { '0' };
    char direction { 0 };
    char class119 { 0 };
    char class125 { 0 };
    std::int32_t totalVolume { 0 };
    std::int32_t frozenVolume { 0 };
    std::int32_t availableVolume { 0 };
    double openAvgPrice { 0.0 };
    double openCost { 0.0 };
    double positionAvgPrice { 0.0 };
    double positionCost { 0.0 };
    // Read only: the position answer splits it, nothing here writes it back.
    double margin { 0.0 };
};

// Whether a position record names this exchange and contract, read as ParsePositionRecord reads
// them, without parsing the rest: a trade looks at every position of the account.
bool PositionRecordIsOf(const Json::Value& record, const std::wstring& exchange, const std::wstring& contract);
PositionRecord ParsePositionRecord(const Json::Value& record);
// Codes, kind, direction and classes as texts, volumes in decimal, prices and costs with six
// decimals; other members of the record stay. A figure that is not finite is written as 0.
void WritePositionRecord(const PositionRecord& position, Json::Value& record);
// A new position of the trade's volume at its price; kind "2" on the close-today exchanges.
PositionRecord NewPositionFromTrade(const TradeEntry& trade);

// "SHFE", "INE", "BOCE", "WXBXG", "HXCE" and "QDGCXH", compared exactly.
bool IsCloseTodayExchange(const std::wstring& code);
// "SHSE-A", "SZSE-A", "SHSE-B" and "SZSE-B", compared exactly.
bool IsStockExchangeOrder(const OrderEntry& order);

// {"54", "63", "112"} of the record, "112" turned over for a closing record; null for a record
// that is no object.
Json::Value MakePositionKey(const Json::Value& record);
// The values of MakePositionKey's "54", "63" and "112", in that order, for an object record.
struct PositionKeyValues {
    Json::Value values[3];
};
PositionKeyValues PositionKeyValuesOf(const Json::Value& record);
// Both objects and "54", "63" and "112" equal, a missing member counting as null.
bool PositionKeysMatch(const Json::Value& key, const Json::Value& other);

// Equal, or 0 (empty) on one side.
inline bool ClassesCompatible(char a, char b) { return a == 0 || b == 0 || a == b; }
// "0" against "1" and "1" against "0".
inline bool OppositeDirections(char a, char b) { return (a == '0' && b == '1') || (a == '1' && b == '0'); }
bool OrderMatchesPosition(const OrderEntry& order, bool closeToday, const PositionRecord& position);

}  // namespace Veko::Account
