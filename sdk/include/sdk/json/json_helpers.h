// Member look-ups that never raise on a missing member, and small text conversions.
// They hold no state.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "sdk/json/value.h"

// A string value: its text; any other value: its compact JSON text with the line feed.
std::wstring JsonValueToString(const Json::Value& value);
// The name is turned into text with JsonValueToString; raises Json::find's error for a
// value that is neither an object nor null.
bool JsonHasMember(const Json::Value& object, const Json::Value& name);
// The member itself, or the shared Json::Value::null; refers into the object.
const Json::Value& JsonGetMember(const Json::Value& object, const std::wstring& name);
// The member where the record holds it, found without a copy of the name; null when the record
// is no object or has no such member.
const Json::Value* JsonFindMember(const Json::Value& record, const wchar_t* name);
// An object's string members into the map; a value that is not an object leaves it as it was.
void JsonObjectToStringMap(const Json::Value& object, std::map<std::wstring, std::wstring>& map);

// The characters before the first digit "0" to "9" (empty when there is none).
std::wstring TextBeforeFirstDigit(const std::wstring& text);
std::wstring Int64ToWString(std::int64_t value);
// Decodes UTF-8 byte by byte; bytes that start no complete sequence add nothing.
std::wstring Utf8ToWide(const std::string& bytes);
// The same into `out`, replacing its text and keeping its room (for readers of many fields).
void Utf8ToWide(std::string_view bytes, std::wstring& out);
