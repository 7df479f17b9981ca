// DbProxy: one in-memory database of the database service, by name. The database lives in the
// service and outlives the proxy; each unit has its own recursive lock there, so Lock and
// Unlock pair on one thread. Without the service every read is null and writes are lost.
#pragma once

#include <string>

#include "sdk/component/DatabaseI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::AutoOrder {

class DbProxy {
public:
    virtual ~DbProxy() = default;

    // True always; the database is there when the service is.
    bool Open(const std::wstring& name);
    // A unit that does not exist yet is made (and reads null).
    Json::Value Get(const std::wstring& unit);
    void Put(const std::wstring& unit, const Json::Value& value);
    Json::Value GetIds(const Json::Value& options);
    // The unit's value in place, its lock held until Unlock.
    Json::Value& Lock(const std::wstring& unit);
    void Unlock(const std::wstring& unit);
    bool IsOpen() const { return static_cast<bool>(m_db); }

private:
    Utility::Handle<Utility::JsonDataUnit> Unit(const std::wstring& unit);

    Utility::Handle<Interface::DatabaseI> m_db;
    std::wstring m_name;
    Json::Value m_empty;
};

// Edits the unit in place under its lock, released also when the edit throws.
template <class Edit>
void EditLocked(DbProxy& db, const std::wstring& unit, Edit edit)
{
    Json::Value& value = db.Lock(unit);
    try {
        edit(value);
    } catch (...) {
        db.Unlock(unit);
        throw;
    }
    db.Unlock(unit);
}

}  // namespace Veko::AutoOrder
