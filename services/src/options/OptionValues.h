// How a typed option read takes its value from a tree member, and which members a typed write
// may replace. Shared by the global and private option services.
#pragma once

#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Platform {

// The member under `key` of an object tree, adding it as null when missing (a null tree becomes
// an object first). Null for a tree of any other kind, which is left as it is.
Json::Value* InsertingMember(Json::Value& tree, const std::wstring& key);
// The member under `key`, or null; never changes the tree.
const Json::Value& ExistingMember(const Json::Value& tree, const std::wstring& key);

// A member of the read's kind gives its value, anything else the default. An int must fit a
// signed 32-bit int (a real without fraction counts); a list needs at least one string element
// and keeps only the string elements.
bool OptionBool(const Json::Value& member, bool defaultValue);
int OptionInt(const Json::Value& member, int defaultValue);
std::wstring OptionString(const Json::Value& member, const std::wstring& defaultValue);
std::vector<std::wstring> OptionStringList(const Json::Value& member, const std::vector<std::wstring>& defaultValue);

Json::Value StringListValue(const std::vector<std::wstring>& texts);

}  // namespace Veko::Platform
