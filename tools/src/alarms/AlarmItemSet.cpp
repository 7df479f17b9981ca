/*
 * Keeps the alarms in the database service under the name "AlarmList", one unit per alarm with the
 * alarm's id as its key. Nothing is cached here: a read fetches the unit again, and a status
 * change reads the whole item, alters its "Status" member and writes the item back. When the
 * database could not be opened, reads give null and writes do nothing.
 */
#include "tools/alarms/AlarmItemSet.h"

#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

namespace zrtools {

// The store's client of the database service: a persistent storage, or a memory database when
// the flag is clear; opened once, by the item set's constructor.
class AlarmItemSet::Database {
public:
    // Without the service `m_database` stays empty, which the other methods test before using it.
    void Open(const std::wstring& name, const Json::Value& options)
    {
        m_name = name;
        m_options = options;
        const auto service = Veko::Kernel::GetNamedService<Veko::Interface::DatabaseServiceI, L"Database">();
        if (!service) return;
        m_database = m_persistent ? service->OpenStorage(name, options) : service->OpenMemDB(name, options);
    }
    Json::Value Get(const std::wstring& key)
    {
        if (!m_database) return {};
        const auto unit = m_database->OpenUnit(key, Json::Value());
        return unit ? unit->GetData() : Json::Value();
    }
    void Set(const std::wstring& key, const Json::Value& value)
    {
        if (!m_database) return;
        if (const auto unit = m_database->OpenUnit(key, Json::Value())) unit->SetData(value);
    }
    void Remove(const std::wstring& key)
    {
        if (m_database) m_database->RemoveUnit(key, Json::Value());
    }
    Json::Value List() { return m_database ? m_database->GetUnits(Json::Value()) : Json::Value(); }

private:
    bool m_persistent { true };
    std::wstring m_name;
    Veko::Utility::Handle<Veko::Interface::DatabaseI> m_database;
    Json::Value m_options;
};

AlarmItemSet::AlarmItemSet() : m_database(std::make_unique<Database>()) { m_database->Open(L"AlarmList", Json::Value()); }

AlarmItemSet::~AlarmItemSet() = default;

Json::Value AlarmItemSet::GetItem(const std::wstring& id) { return m_database->Get(id); }

// The list gives only the unit names, so each item is fetched by a read of its own. Names that are
// no text or empty, and units without data, are left out. With nothing to give the result is null,
// not an empty array.
Json::Value AlarmItemSet::GetAll()
{
    Json::Value items;
    const Json::Value names = m_database->List();
    if (!names.isArray()) return items;
    for (const Json::Value& name : names) {
        if (!name.isString() || name.asString().empty()) continue;
        Json::Value item = m_database->Get(name.asString());
        if (!item.isNull()) items.append(std::move(item));
    }
    return items;
}

Json::Value AlarmItemSet::GetStatus(const std::wstring& id) { return JsonGetValue(GetItem(id), L"Status", Json::Value()); }

// An unknown id changes nothing, so a status cannot create an alarm. The write goes to the key in
// the item's own "Id" member.
void AlarmItemSet::SetStatus(const std::wstring& id, const Json::Value& status)
{
    Json::Value item = GetItem(id);
    if (!item.isObject()) return;
    item[L"Status"] = status;
    m_database->Set(JsonGetWString(item, L"Id", L""), item);
}

// Changes only "IsRunning" and keeps the other members of the status; a status that is no object
// is replaced by a new one.
void AlarmItemSet::SetRunning(const std::wstring& id, bool running)
{
    if (!GetItem(id).isObject()) return;
    Json::Value status = GetStatus(id);
    if (!status.isObject()) status = Json::Value(Json::objectValue);
    status[L"IsRunning"] = running;
    SetStatus(id, status);
}

void AlarmItemSet::Remove(const std::wstring& id) { m_database->Remove(id); }

}  // namespace zrtools
