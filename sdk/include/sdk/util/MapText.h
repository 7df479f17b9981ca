// Option and attribute maps: ordered maps from wide text to wide text; a missing key reads as
// the empty text.
#pragma once

#include <map>
#include <string>

#include "sdk/json/value.h"

// The stored value, or a library-wide empty text; not a copy.
const std::wstring& GetMapText(const std::map<std::wstring, std::wstring>& map, const std::wstring& key);
int GetMapInt(const std::map<std::wstring, std::wstring>& map, const std::wstring& key);
// True for "true" in any letter case.
bool GetMapBool(const std::map<std::wstring, std::wstring>& map, const std::wstring& key);
double GetMapDouble(const std::map<std::wstring, std::wstring>& map, const std::wstring& key);
// An object with one string member per key (an empty map gives an empty object).
Json::Value MapToJson(const std::map<std::wstring, std::wstring>& map);
