#include "database/UnitTable.h"

#include <vector>

#include "sdk/component/DatabaseServiceI.h"
#include "sdk/core/Lock.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Platform {

using Lock = Utility::LockT<Utility::Mutex>;

Json::Value MakeDatabaseOptions(const wchar_t* type, const std::wstring& name)
{
    Json::Value options;
    options[L"DBType"] = type;
    options[L"DBName"] = name;
    return options;
}

bool UnitOption(const Json::Value& options, const wchar_t* name) { return JsonGetBool(options, name, true); }

Json::Value ListUnits(const UnitTable& table, Utility::Mutex& lock, const Json::Value& options)
{
    const bool hideEmpty = UnitOption(options, L"HideEmptyUnit");
    const bool outsideLock = UnitOption(options, L"ExtThreadSafe");
    // Appending to null makes the array, so a database that lists nothing answers null.
    Json::Value names;
    if (hideEmpty && outsideLock) {
        std::vector<Utility::Handle<NamedDataUnit>> units;
        {
            Lock guard(lock);
            units.reserve(table.size());
            for (const auto& entry : table) units.push_back(entry.second);
        }
        for (const auto& unit : units)
            if (!unit->IsEmpty()) names.append(unit->Name());
        return names;
    }
    Lock guard(lock);
    for (const auto& [name, unit] : table)
        if (!hideEmpty || !unit->IsEmpty()) names.append(name);
    return names;
}

std::int32_t FilterUnitChange(std::uint32_t msgId, const Json::Value& payload, const std::wstring& name)
{
    if (msgId != Interface::MsgDataUnitChanged) return 0;
    return JsonGetWString(payload, L"DBName", L"") == name ? 1 : -1;
}

}  // namespace Veko::Platform
