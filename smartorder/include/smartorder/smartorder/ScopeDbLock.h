// Holds one record of the record store locked for a scope, so that a sequence of table
// operations on it sees one version; the store's lock may be taken again by the same thread.
#pragma once

#include <string>

#include "smartorder/DbProxy.h"

namespace Veko::AutoOrder {

class ScopeDbLock {
public:
    ScopeDbLock(DbProxy& db, std::wstring id) : m_db(db), m_id(std::move(id)) { m_db.Lock(m_id); }
    ~ScopeDbLock() { m_db.Unlock(m_id); }
    ScopeDbLock(const ScopeDbLock&) = delete;
    ScopeDbLock& operator=(const ScopeDbLock&) = delete;

private:
    DbProxy& m_db;
    std::wstring m_id;
};

}  // namespace Veko::AutoOrder
