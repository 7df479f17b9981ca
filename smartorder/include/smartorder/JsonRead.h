// Typed reads of the plug-in's JSON records: a text only from a JSON string, a bool only from a
// JSON boolean, an int from an integer-valued number within 32 bits, a number from any JSON
// number; a missing member, a missing object on the path or another JSON type gives the default.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "sdk/json/value.h"

namespace Veko::AutoOrder {

// The value at the path of member names; null when an object on the way is missing.
const Json::Value& At(const Json::Value& value, std::initializer_list<const wchar_t*> path);

std::wstring ReadText(const Json::Value& value, const std::wstring& fallback = std::wstring());
bool ReadBool(const Json::Value& value, bool fallback = false);
std::int32_t ReadInt(const Json::Value& value, std::int32_t fallback = 0);
double ReadNumber(const Json::Value& value, double fallback = 0.0);

// A numbered trade field as text: the fields are texts, a number counts as its decimal text;
// anything else, or no field, gives the fallback.
std::wstring FieldText(const Json::Value& row, const wchar_t* field, const wchar_t* fallback = L"");

// The member at the path, creating every object on the way (a member of another type is
// replaced by an object).
Json::Value& Write(Json::Value& value, std::initializer_list<const wchar_t*> path);

// Compact one-line JSON text, without the writer's line end.
std::wstring CompactText(const Json::Value& value);

}  // namespace Veko::AutoOrder
