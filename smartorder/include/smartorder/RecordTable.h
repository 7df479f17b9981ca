// One in-memory table of the record store, its records read as copies and edited in place under
// their unit's lock (which the same thread may take again). Without the database service reads
// are null and edits go to a scratch value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "smartorder/DbProxy.h"

namespace Veko::AutoOrder {

class RecordTable {
public:
    explicit RecordTable(const std::wstring& name) : m_db(std::make_unique<DbProxy>()) { m_db->Open(name); }
    virtual ~RecordTable() = default;

    Json::Value Get(const std::wstring& id) { return m_db->Get(id); }
    void Put(const std::wstring& id, const Json::Value& record) { m_db->Put(id, record); }
    std::vector<std::wstring> Ids();
    template <class Edit>
    void Change(const std::wstring& id, Edit edit)
    {
        EditLocked(*m_db, id, edit);
    }

private:
    std::unique_ptr<DbProxy> m_db;
};

}  // namespace Veko::AutoOrder
