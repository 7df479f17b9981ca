// One database of the database service, memory or persistent: named units, each one JSON value
// under its own lock (a JsonDataUnit). Any thread may call any operation.
//
// Unit options are members of the options object and count only as JSON booleans; any other
// kind leaves the default:
//   "CreateAlways"  (OpenUnit, default true)  make a unit that does not exist yet
//   "HideEmptyUnit" (GetUnits, default true)  leave out units whose value is null
//   "ExtThreadSafe" (GetUnits, default true)  test the units after releasing the database lock
#pragma once

#include <string>

#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// The slot order is shared by every library: never reorder.
class DatabaseI : public virtual Utility::Shared {
public:
    // The unit, or an empty handle when it does not exist and "CreateAlways" is false.
    virtual Utility::Handle<Utility::JsonDataUnit> OpenUnit(const std::wstring& name,
                                                            const Json::Value& options = Json::Value()) = 0;
    // Handles that callers keep stay usable. The second argument is not read.
    virtual void RemoveUnit(const std::wstring& name, const Json::Value& unused = Json::Value()) = 0;
    // An array of unit names in no defined order; null (not an empty array) when none is listed.
    virtual Json::Value GetUnits(const Json::Value& options = Json::Value()) = 0;
    // Forgets every unit. The argument is not read.
    virtual void Clear(const Json::Value& unused = Json::Value()) = 0;
    // {"DBType": "MemDB" or "Storage", "DBName": name}.
    virtual Json::Value GetOptions() = 0;
};

}  // namespace Veko::Interface
