// LineKitDbMgr: the drawing store, one SQLite file "dt.db" in the user's "LineKit" folder with the
// drawings (table "LineKit": chart key, identity, the drawing record as styled JSON), the
// identity counter ("dtCfg", key "NextId") and one page record per chart ("PageParam", compact
// JSON). Values are always bound, never put into the statement text.
//
// Every write is one statement, committed by SQLite's rollback journal with full syncs, so a
// killed process leaves each row old or new. `NextId` is written only at stop; after a kill the
// identity maker still skips every identity in memory and every row that could not be read.
//
// Failures never leave the store: a statement that fails writes a line to stderr and the
// operation answers -1 (a read of rows keeps what it read before the failure; a row whose text
// is no JSON object is skipped and its identity remembered). A closed store (after `Close`)
// answers -1 (`LoadNextId` and `SaveNextId` 0) without touching the file.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace sqlitekit {
class SqliteDatabase;
}

namespace Veko::LineKit {

class LineKitDbMgr {
public:
    // The process's store; the first call makes it and runs OnInit.
    static LineKitDbMgr& Instance();
    // The process-wide identity counter.
    static int& NextId();

    explicit LineKitDbMgr(std::wstring table = L"LineKit");
    ~LineKitDbMgr();
    LineKitDbMgr(const LineKitDbMgr&) = delete;
    LineKitDbMgr& operator=(const LineKitDbMgr&) = delete;

    // Opens the file (making its folder) and the tables; true when all of that worked.
    bool OnInit();
    // Saves NextId and closes.
    void OnExit();
    bool IsClosed() const { return !m_db; }
    // The file opened last; empty before.
    const std::wstring& GetPath() const { return m_path; }

    std::vector<std::wstring> GetChartKeys();
    int SaveEntity(const std::wstring& chartKey, const std::wstring& identity, const Json::Value& record);
    int RemoveEntity(const std::wstring& chartKey, const std::wstring& identity);
    // Appends each row's record to `records`.
    int LoadEntities(const std::wstring& chartKey, Json::Value& records);
    int RemoveChartEntities(const std::wstring& chartKey);
    int LoadNextId();
    int SaveNextId();
    int SavePageParam(const std::wstring& chartKey, const Json::Value& record);
    int LoadPageParam(const std::wstring& chartKey, Json::Value& record);
    // An empty key removes every page row.
    int RemovePageParam(const std::wstring& chartKey);
    void Close();

    // Identities of rows that were there but could not be read: never to be handed out again.
    bool IsUnreadIdentity(const std::wstring& identity) const { return m_unread.count(identity) != 0; }

private:
    bool Open(const std::wstring& path);
    // The identities of the key's rows, when the records themselves could not be read.
    void RememberIdentities(const std::wstring& chartKey);

    std::unique_ptr<sqlitekit::SqliteDatabase> m_db;
    std::wstring m_table;
    std::wstring m_path;
    std::set<std::wstring> m_unread;
    // Set when the stored counter could not be read, so that the stop does not write over it.
    bool m_nextIdUnread { false };
};

}  // namespace Veko::LineKit
