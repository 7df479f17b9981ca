// UnitDatabase: what memory and storage databases share: their name and options, the unit
// table with its lock, the listing of units, and their answers as a message filter.
//
// m_unitLock guards m_units (and whatever a derived class adds to it). The filter reads only
// constant fields, so any thread may ask it without a lock.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/NamedDataUnit.h"
#include "sdk/component/DatabaseI.h"
#include "sdk/core/Mutex.h"
#include "sdk/window/IDObj.h"
#include "sdk/window/MsgFilter.h"

namespace Veko::Platform {

using UnitTable = std::unordered_map<std::wstring, Utility::Handle<NamedDataUnit>>;

// A unit option: its value when it is a JSON boolean, else true.
bool UnitOption(const Json::Value& options, const wchar_t* name);

class UnitDatabase : public Interface::DatabaseI, public Kernel::IDObj, public Kernel::MsgFilter {
public:
    // With "HideEmptyUnit" and "ExtThreadSafe" the units are tested after m_unitLock is released.
    Json::Value GetUnits(const Json::Value& options) override;
    // {"DBType", "DBName"}.
    Json::Value GetOptions() override;

    // [10000002].
    std::vector<std::uint32_t> GetFilteredMsgIds() override;
    // 0 for any id but 10000002, 1 when the body's "DBName" text is this database's name, -1
    // otherwise (a missing or non-text "DBName" counts as the empty text).
    std::int32_t FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    UnitDatabase(const wchar_t* type, const std::wstring& name);

    // The caller holds m_unitLock. A new unit holds `value` and announces under this database.
    Utility::Handle<NamedDataUnit> FindUnit(const std::wstring& name) const;
    Utility::Handle<NamedDataUnit> EnterUnit(const std::wstring& name, const Json::Value& value);
    // The removed unit, to be released after m_unitLock.
    Utility::Handle<NamedDataUnit> EraseUnit(const std::wstring& name);

    const std::wstring m_name;
    const Json::Value m_options;
    Utility::Mutex m_unitLock;
    UnitTable m_units;
};

}  // namespace Veko::Platform
