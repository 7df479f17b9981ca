/*
 * Reaches one named in-memory database through the Database service and reads, writes or locks its
 * units by name. Each call opens its unit by name again, so no unit handle is kept; with no
 * database open, reads give null and writes are dropped.
 */
#include "smartorder/DbProxy.h"

#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::AutoOrder {

bool DbProxy::Open(const std::wstring& name)
{
    m_empty = Json::Value();
    m_name = name;
    if (const auto databases = Kernel::GetNamedService<Interface::DatabaseServiceI, L"Database">())
        m_db = databases->OpenMemDB(name, Json::Value());
    return true;
}

Utility::Handle<Utility::JsonDataUnit> DbProxy::Unit(const std::wstring& unit)
{
    return m_db ? m_db->OpenUnit(unit, Json::Value()) : Utility::Handle<Utility::JsonDataUnit>();
}

Json::Value DbProxy::Get(const std::wstring& unit)
{
    const auto held = Unit(unit);
    return held ? held->GetData() : Json::Value();
}

void DbProxy::Put(const std::wstring& unit, const Json::Value& value)
{
    if (const auto held = Unit(unit)) held->SetData(value);
}

Json::Value DbProxy::GetIds(const Json::Value& options) { return m_db ? m_db->GetUnits(options) : Json::Value(); }

// Pair with Unlock on the same unit name, which finds the unit again by that name.
Json::Value& DbProxy::Lock(const std::wstring& unit)
{
    // The database keeps the unit, so the value stays valid while its lock is held.
    if (const auto held = Unit(unit))
        if (Json::Value* value = held->Lock()) return *value;
    // Cleared on each failed lock, so edits a caller made to the fallback value earlier don't show
    // up as data.
    m_empty = Json::Value();
    return m_empty;
}

void DbProxy::Unlock(const std::wstring& unit)
{
    if (const auto held = Unit(unit)) held->Unlock();
}

}  // namespace Veko::AutoOrder
