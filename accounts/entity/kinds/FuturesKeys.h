// The position keys of the futures and stock-options kinds, the key sources their exercise
// orders are filed under, and the member test their filters share. Pure functions of records.
//
// Futures: at "SHFE" and "INE" a key tells today's position ("742" "2") from the older one ("1")
// and carries the speculation flag "119"; at "DCE", "CZCE" and "CFFEX" it carries "119" only;
// keys of any other exchange never match. Stock options: the base key with "125", on every
// exchange.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/json/value.h"

namespace Veko::Account {

// The member's text, or `fallback` when it is missing or no text.
std::wstring KindMemberText(const Json::Value& record, const wchar_t* name, const wchar_t* fallback);
// The value of the text's leading decimal digits (no sign, no spaces); 0 when there are none or
// the member is missing or no text. Saturates rather than wraps.
std::int64_t KindLeadingInt(const Json::Value& record, const wchar_t* name);

Json::Value FuturesPositionKey(const Json::Value& record);
bool FuturesPositionKeysMatch(const Json::Value& a, const Json::Value& b);
// {"54", "63", "112" "1", "119", "117"} of an exercise order; null for a record that is no object.
Json::Value FuturesExecOrderKeySource(const Json::Value& record);

Json::Value StockOptionsPositionKey(const Json::Value& record);
bool StockOptionsPositionKeysMatch(const Json::Value& a, const Json::Value& b);
// {"54", "63", "112" "0", "119"}: no "117" and no "125".
Json::Value StockOptionsExecOrderKeySource(const Json::Value& record);

// Every member of `filter` matches the record: "54" and "63" as texts ignoring ASCII case,
// any other member by JSON equality (a missing member counting as null).
bool RecordMatchesMembers(const Json::Value& record, const Json::Value& filter);

}  // namespace Veko::Account
