// The stop-loss / take-profit condition order of a filled re-order: the cloud's condition-order
// document (a closing order of the opposite side for the traded contract, fired when the
// position-stop condition is met) and the request that carries it.
#pragma once

#include <chrono>
#include <string>

#include "sdk/json/value.h"

namespace Veko::AutoOrder {

// What the document takes from outside the re-order record.
struct PositionStopContext {
    Json::Value accountId;       // the record's EAccountId with "879" and "895" set
    std::wstring tradeDate;      // "yyyy-mm-dd", empty without market data
    std::wstring createTime;     // ConditionCreateTime
    std::wstring customerId;     // the cloud's broker id
    std::wstring version;        // the trade engine's
    std::wstring userAccountId;  // the cloud login user's userId
    Json::Value tradeAccount;    // the trade engine's first trade-account row ("52", "161")
    std::wstring orderId;        // the last attempt's order
};

// "yyyy-mm-dd hh:mm:ss" of the time in UTC+8.
std::wstring ConditionCreateTime(std::chrono::system_clock::time_point now);
Json::Value PositionStopDocument(const Json::Value& record, const PositionStopContext& context);
// The "AddConditionOrder" body: the document as compact text, the binding, type "2", subType "a".
Json::Value PositionStopRequest(const Json::Value& document, const std::wstring& bindId);

}  // namespace Veko::AutoOrder
