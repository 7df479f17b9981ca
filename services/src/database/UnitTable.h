// What memory and storage databases share: the unit table, the unit options, the listing of
// units and the answer of their message filter.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "database/NamedDataUnit.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Mutex.h"
#include "sdk/json/value.h"

namespace Veko::Platform {

using UnitTable = std::unordered_map<std::wstring, Utility::Handle<NamedDataUnit>>;

// {"DBType": type, "DBName": name}.
Json::Value MakeDatabaseOptions(const wchar_t* type, const std::wstring& name);

// A unit option: its value when it is a JSON boolean, else true.
bool UnitOption(const Json::Value& options, const wchar_t* name);

// GetUnits of a database whose table `lock` guards. With "HideEmptyUnit" and "ExtThreadSafe"
// the units are tested after `lock` is released, so no unit lock is taken under it.
Json::Value ListUnits(const UnitTable& table, Utility::Mutex& lock, const Json::Value& options);

// The filter's answer to one normal message for the database named `name`: 0 for any id but
// 10000002, 1 when the body's "DBName" text is `name`, -1 otherwise (a missing or non-text
// "DBName" counts as the empty text).
std::int32_t FilterUnitChange(std::uint32_t msgId, const Json::Value& payload, const std::wstring& name);

}  // namespace Veko::Platform
