// The cloud's condition-order records as an account keeps them. A server record ({"id",
// "bindId", "conditionValue": JSON text, "status", "type", ...}) becomes a local record: the
// parsed conditions with "ConditionID", "Status", "Type", the times and the rest set on them,
// and a raw record: the server record without "conditionValue" and with "Condition". Pure
// functions over JSON; nothing here raises for bad content.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Account::CloudOrders {

// Two prices closer than this are the same price.
inline constexpr double PriceEpsilon = 1e-12;

struct ConvertedOrder {
    std::int32_t id { -1 };
    Json::Value local;
    Json::Value raw;
};

// The JSON value of the whole text; null for a text that is not JSON, truncated ones included,
// and for nesting beyond the reader's limit.
Json::Value ParseWholeJson(const std::wstring& text);
// A text member only when it is a JSON string, else the empty text.
std::wstring TextOf(const Json::Value& record, const wchar_t* name);
// An integer member within 32 bits, else the fallback.
std::int32_t IntOf(const Json::Value& record, const wchar_t* name, std::int32_t fallback);
// A whole decimal number within 32 bits ("-12", "7"); nothing for any other text.
std::optional<std::int32_t> ParseConditionId(const std::wstring& text);
// Seconds since 1970 as local time "%Y-%m-%d %H:%M:%S"; empty outside the calendar's range.
std::wstring LocalTimeText(std::int64_t seconds);
// The server record's "bindId" in decimal; empty when it is no integer.
std::wstring BindingOf(const Json::Value& serverRecord);
// The local and raw forms of a server record; "Flag" only with withFlag (the list answer's).
ConvertedOrder ConvertServerRecord(const Json::Value& serverRecord, bool withFlag);
// "PositionStop" of the first element of "ConditionList", when that is an object.
Json::Value* PositionStopOf(Json::Value& conditions);
const Json::Value* PositionStopOf(const Json::Value& conditions);
// A position stop that follows the price: "AbsoluteStopLoss" true and a "FlowPrice" off zero.
bool IsFollowingStop(const Json::Value* positionStop);
// A local record of type "2" with a following stop: the server keeps its stop price moving.
bool HasMovingStop(const Json::Value& local);
// The index in `orders` of the first record whose "ConditionID" is id; -1 for none.
int FindOrderIndex(const Json::Value& orders, std::int32_t id);
// Replaces the record of the same "ConditionID" in `orders`, or appends it. True when appended.
bool StoreOrder(Json::Value& orders, std::int32_t id, Json::Value local);
// The binding identifier of a push's items by its status; nothing for a status the pushes do
// not carry, the empty text for a missing position.
std::optional<std::wstring> PushBinding(const std::vector<std::wstring>& items);

}  // namespace Veko::Account::CloudOrders
