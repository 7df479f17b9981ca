#include "database/UnitDatabase.h"

#include "sdk/component/DatabaseServiceI.h"
#include "sdk/core/Lock.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Platform {

using UnitDatabaseLock = Utility::LockT<Utility::Mutex>;
using Utility::Handle;

namespace {

Json::Value MakeOptions(const wchar_t* type, const std::wstring& name)
{
    Json::Value options;
    options[L"DBType"] = type;
    options[L"DBName"] = name;
    return options;
}

}  // namespace

bool UnitOption(const Json::Value& options, const wchar_t* name) { return JsonGetBool(options, name, true); }

UnitDatabase::UnitDatabase(const wchar_t* type, const std::wstring& name)
    : m_name(name), m_options(MakeOptions(type, name))
{
}

Json::Value UnitDatabase::GetUnits(const Json::Value& options)
{
    const bool hideEmpty = UnitOption(options, L"HideEmptyUnit");
    const bool outsideLock = UnitOption(options, L"ExtThreadSafe");
    // Appending to null makes the array, so a database that lists nothing answers null.
    Json::Value names;
    if (hideEmpty && outsideLock) {
        std::vector<Handle<NamedDataUnit>> units;
        {
            UnitDatabaseLock guard(m_unitLock);
            units.reserve(m_units.size());
            for (const auto& entry : m_units) units.push_back(entry.second);
        }
        for (const auto& unit : units)
            if (!unit->IsEmpty()) names.append(unit->Name());
        return names;
    }
    UnitDatabaseLock guard(m_unitLock);
    for (const auto& [name, unit] : m_units)
        if (!hideEmpty || !unit->IsEmpty()) names.append(name);
    return names;
}

Json::Value UnitDatabase::GetOptions() { return m_options; }

std::vector<std::uint32_t> UnitDatabase::GetFilteredMsgIds() { return { Interface::MsgDataUnitChanged }; }

std::int32_t UnitDatabase::FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != Interface::MsgDataUnitChanged) return 0;
    return JsonGetWString(payload, L"DBName", L"") == m_name ? 1 : -1;
}

Handle<NamedDataUnit> UnitDatabase::FindUnit(const std::wstring& name) const
{
    const auto found = m_units.find(name);
    return found == m_units.end() ? Handle<NamedDataUnit>() : found->second;
}

Handle<NamedDataUnit> UnitDatabase::EnterUnit(const std::wstring& name, const Json::Value& value)
{
    Handle<NamedDataUnit> unit(new NamedDataUnit(name, value, m_options));
    m_units[name] = unit;
    return unit;
}

Handle<NamedDataUnit> UnitDatabase::EraseUnit(const std::wstring& name)
{
    const auto found = m_units.find(name);
    if (found == m_units.end()) return {};
    Handle<NamedDataUnit> removed = std::move(found->second);
    m_units.erase(found);
    return removed;
}

}  // namespace Veko::Platform
