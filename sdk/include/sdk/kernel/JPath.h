// Reads and writes of the container's shared data trees by "jpath://" address. Without a
// container every read gives the default (null for the first form) and a write does nothing.
// A read never creates nodes.
#pragma once

#include <string>

#include "sdk/json/value.h"

Json::Value GetJPathValue(const std::wstring& address);
Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue);
// The default unless the value is an integer within the 32-bit range.
int GetJPathInt(const std::wstring& address, int defaultValue);
// The default unless the value is a boolean (a text "true" or the number 1 give the default).
bool GetJPathBool(const std::wstring& address, bool defaultValue = false);
// The default unless the value is a string.
std::wstring GetJPathString(const std::wstring& address, const std::wstring& defaultValue);

// A JSON integer, boolean or string stored at the address.
void SetJPathInt(const std::wstring& address, int value);
void SetJPathBool(const std::wstring& address, bool value);
void SetJPathString(const std::wstring& address, const std::wstring& text);
