// Typed readers of one member of a JSON object, with a default. They never throw: a value that
// is not an object, a missing member or a member of another kind gives the default.
#pragma once

#include <string>

#include "sdk/json/value.h"

// An integer within the 32-bit range (a real without fraction counts).
int JsonGetInt(const Json::Value& value, const std::wstring& name, int defaultValue);
bool JsonGetBool(const Json::Value& value, const std::wstring& name, bool defaultValue);
// A real or an integral number.
double JsonGetDouble(const Json::Value& value, const std::wstring& name, double defaultValue);
std::wstring JsonGetWString(const Json::Value& value, const std::wstring& name, const std::wstring& defaultValue);
// Any member that exists, null included.
Json::Value JsonGetValue(const Json::Value& value, const std::wstring& name, const Json::Value& defaultValue);

// Whether `array` is an array holding `value`; integers compare by number, whatever their kind.
bool JsonArrayContains(const Json::Value& array, const Json::Value& value);
