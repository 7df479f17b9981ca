// Trade-plan ids: {"Type": "PlanID", "Identity": a new UUID text, "CheckSum": 32 upper-case
// hexadecimal digits}. The checksum is the MD5 of the UTF-16LE bytes of
// SealHead + compact JSON of the identity text + SealTail + compact JSON of null, so a plan id
// cannot be made up by hand. Generation and check both read the two seals from here only.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko::Account {

inline constexpr const wchar_t* TradePlanSealHead = L"Vk7PlanA";
inline constexpr const wchar_t* TradePlanSealTail = L"Q3sumZ19";

std::wstring TradePlanCheckSum(const std::wstring& identity);
Json::Value NewTradePlanID();
// An object whose "Type" is the string "PlanID" and whose "CheckSum" matches its "Identity"
// exactly (case included); a missing or non-string member reads as the empty text.
bool IsValidTradePlanID(const Json::Value& id);

}  // namespace Veko::Account
