// The alarm record as the server's condition-order entry gives it, and the texts of its times.
//
// A server entry: {"id", "status", "source", "type", "subType", "createTime", "updateTime"
// (milliseconds since 1970), "cFlag", "note", "conditionValue" (the JSON text of the alarm
// record the client sent)}. The record is that text parsed, with the entry's members laid over
// it in upper camel case.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace zrtools {

// The condition-order status codes.
inline constexpr const wchar_t* StatusRunning = L"22";
inline constexpr const wchar_t* StatusStopped = L"23";
inline constexpr const wchar_t* StatusFired = L"24";
inline constexpr const wchar_t* StatusFiredToo = L"25";
inline constexpr const wchar_t* StatusDeleted = L"26";

inline bool IsFiredStatus(const std::wstring& status) { return status == StatusFired || status == StatusFiredToo; }

// Milliseconds since 1970 as local time "%Y-%m-%d %H:%M:%S"; "" for a time that has no local
// time of four-digit years (negative, or past 9999).
std::wstring FormatAlarmTime(std::int64_t milliseconds);
// A JSON time member as FormatAlarmTime reads it: a whole number within 64 bits, 0 when absent
// or of another kind; "" for a number beyond 64 bits.
std::wstring FormatAlarmTimeMember(const Json::Value& entry, const wchar_t* name);

// The record of one server entry; a "conditionValue" that is not a JSON object still gives a
// record with the entry's members.
Json::Value AlarmRecordFromEntry(const Json::Value& entry);

// "ConditionID" as an integer, -1 when absent or not an integer.
int ConditionIdOf(const Json::Value& record);

// The contract of a record's "Stock" ({"MarketID", "VKCode"}).
Veko::STKPTR AlarmStockOf(const Json::Value& record);

}  // namespace zrtools
