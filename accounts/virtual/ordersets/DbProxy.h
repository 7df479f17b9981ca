// DbProxy: one named database of "Veko.Platform.Service.Database", memory or persistent, with
// its units read, written, listed and removed whole. Without the service, or before a
// successful Open, reads give null and writes do nothing.
//
// Threads: Open is called once, by the owning set's constructor; the other operations may be
// called from any thread (the service guards each unit).
#pragma once

#include <string>

#include "sdk/component/DatabaseI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Account {

class DbProxy {
public:
    explicit DbProxy(bool persistent) : m_persistent(persistent) {}
    virtual ~DbProxy();
    DbProxy(const DbProxy&) = delete;
    DbProxy& operator=(const DbProxy&) = delete;

    // True in every case; the database stays empty without the service.
    bool Open(const std::wstring& name);
    // Opening a unit that is not there leaves an empty one behind.
    Json::Value Get(const std::wstring& unit);
    void Set(const std::wstring& unit, const Json::Value& value);
    void Remove(const std::wstring& unit);
    // The database's unit list (an array, or null when none is listed); null without a database.
    Json::Value GetUnitNames(const Json::Value& options);

    const std::wstring& Name() const { return m_name; }
    bool HasDatabase() const { return static_cast<bool>(m_database); }

private:
    Utility::Handle<Interface::DatabaseI> m_database;
    std::wstring m_name;
    bool m_persistent;
};

}  // namespace Veko::Account
