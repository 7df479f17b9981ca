// Conversions between JSON values, texts, maps and sets, and the walk along a member path.
// None of them raises for bad content.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "sdk/json/json_helpers.h"
#include "sdk/json/value.h"

// What the reader built, or null: for a text that does not parse, what came before the first
// error; for nesting beyond the reader's limit, null.
Json::Value ParseJsonText(const std::wstring& text);
// The compact one-line text.
std::wstring JsonToFastText(const Json::Value& value);
// A string's own text, else the compact text; the same as JsonValueToString.
inline std::wstring JsonValueText(const Json::Value& value) { return JsonValueToString(value); }
// The string member with `characters` cut from both ends; empty when missing.
std::wstring GetTrimmedMemberText(const Json::Value& value, const std::wstring& name, const std::wstring& characters);
// One string member per entry; an empty map gives null, not an empty object.
Json::Value WStringMapToJson(const std::map<std::wstring, std::wstring>& map);
// For an array: empties the set and inserts the string elements; anything else leaves it as it was.
void JsonArrayToStringSet(const Json::Value& value, std::set<std::wstring>& set);

// Member path: names separated by "/", empty names dropped, a first name "JPATH:" (ASCII
// letters in any case) skipped. The node reached, or null when a step is not an object member.
const Json::Value* FindJsonByPath(const Json::Value& root, const std::wstring& path);
Json::Value GetJsonByPath(const Json::Value& root, const std::wstring& path, const Json::Value& defaultValue);

// The string members of an object (or the string elements of an array, under the empty name).
std::map<std::wstring, std::wstring> JsonToWStringMap(const Json::Value& value);
// For an object: clears the map, then fills it as above; anything else leaves it as it was.
void JsonToWStringMap(const Json::Value& value, std::map<std::wstring, std::wstring>& map);
// For an array: clears `out` and appends its string elements; false for anything else.
bool JsonArrayToWStringVector(const Json::Value& value, std::vector<std::wstring>& out);
// Exchange sort of the array by `member` of object elements (the elements themselves otherwise),
// compared as integers (kind 1), reals (kind 2) or texts (any other kind). Null and empty
// elements are never moved by their own comparisons.
void SortJsonArrayByMember(Json::Value& array, const std::wstring& member, bool descending, int kind);
