// AlarmItemSet: the local alarm items, kept in the persistent database "AlarmList" of the
// database service, one data unit per item named by its "Id" and holding the whole alarm record.
// A paused or resumed item carries {"Status": {"IsRunning": bool}}.
//
// Without the database service every read answers null and every write does nothing.
//
// Threads: any thread. No lock of its own: each unit is read and replaced under the unit's
// lock, so SetStatus and SetRunning are not atomic against another writer of the same item.
#pragma once

#include <memory>
#include <string>

#include "sdk/json/value.h"

namespace zrtools {

class AlarmItemSet {
public:
    AlarmItemSet();
    ~AlarmItemSet();
    AlarmItemSet(const AlarmItemSet&) = delete;
    AlarmItemSet& operator=(const AlarmItemSet&) = delete;

    // Null for an id that holds nothing.
    Json::Value GetItem(const std::wstring& id);
    // Every named item that is not null, in the database's order of names; null (not an empty
    // array) when there is none.
    Json::Value GetAll();
    Json::Value GetStatus(const std::wstring& id);
    // The item read again with "Status" replaced, written back under its own "Id".
    void SetStatus(const std::wstring& id, const Json::Value& status);
    void SetRunning(const std::wstring& id, bool running);
    void Remove(const std::wstring& id);

private:
    class Database;
    std::unique_ptr<Database> m_database;
};

}  // namespace zrtools
