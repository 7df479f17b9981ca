// StrategyStore: the strategy manager's handle on one database of the Database service
// ("StrategyMgr", persistent): one unit per instance, named by its identifier and holding its
// record. Without the service nothing is opened: reads give null and writes do nothing.
//
// Threads: any thread. The Database service locks its units; m_lock guards only the handle,
// which Open sets while other threads may already write records.
#pragma once

#include <mutex>
#include <string>

#include "sdk/component/DatabaseI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Strategy {

class StrategyStore {
public:
    // True; opens the database when the service is there.
    bool Open(const std::wstring& name, bool persistent = true);
    // The unit's value (creating the unit when it is missing); null without a database.
    Json::Value Read(const std::wstring& unit);
    void Write(const std::wstring& unit, const Json::Value& value);
    void Remove(const std::wstring& unit);
    // The units' names as an array; null without a database.
    Json::Value GetKeys();

    bool IsOpen() { return static_cast<bool>(Database()); }

private:
    Utility::Handle<Interface::DatabaseI> Database();

    std::mutex m_lock;
    Utility::Handle<Interface::DatabaseI> m_database;
};

}  // namespace Veko::Strategy
