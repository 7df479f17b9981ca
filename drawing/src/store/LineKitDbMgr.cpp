/*
 * Keeps drawings, page records and the NextId counter in one SQLite file. Instance() makes the
 * store once and runs OnInit, which picks the path, opens the file, creates absent tables and then
 * reads the counter. SQLite errors are caught inside the methods, reported on stderr and turned
 * into plain return values. Identities whose stored rows could not be read are collected in
 * m_unread, and SaveEntity refuses to write over them. OnExit has to run at the end, as it writes
 * the counter back before closing.
 */
#include "drawing/store/LineKitDbMgr.h"

#include <cstdio>

#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "sdk/util/Folders.h"
#include "sqlitekit/SqliteKit.h"

namespace Veko::LineKit {

namespace {

// Other processes holding the file are waited for this long per statement.
constexpr int BusyTimeoutMs = 60000;

std::u16string U16(const std::wstring& text)
{
    return platform::WideToUtf16(text);
}

void Report(const char* what, const sqlitekit::SqliteError& error)
{
    std::fprintf(stderr, "LineKitDbMgr: %s failed (%d): %s\n", what, error.Code(),
                 platform::WideToUtf8(platform::Utf16ToWide(error.Message())).c_str());
}

// The file without the user service: in the program folder, never the working folder.
std::wstring StorePath()
{
    std::wstring folder;
    if (const auto users = Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">())
        folder = users->GetUserDataPathFor(users->GetUserInfo());
    // An absent service and a service that returns an empty path both end here.
    if (folder.empty()) return platform::GetProgramFolder() + L"/dt.db";
    folder += L"/LineKit";
    // A folder that cannot be made stays the path, and the open fails on it.
    return CreateDirectoryPath(folder) ? folder + L"/dt.db" : folder;
}

// A stored text read as JSON; null when it is none.
Json::Value Parse(const std::u16string& text)
{
    Json::Value value;
    Json::Reader reader;
    // Unparsable text and a throwing parser give the same null value, so LoadEntities needs just
    // one isObject() test.
    try {
        if (!reader.parse(platform::Utf16ToWide(text), value, false)) return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return value;
}

}  // namespace

LineKitDbMgr& LineKitDbMgr::Instance()
{
    // Initialising a function static is done once even if threads arrive together. The instance is
    // not deleted here, so no destructor closes the file at exit. OnInit's result is dropped: a
    // failed open still yields an instance.
    static LineKitDbMgr* const store = [] {
        auto* made = new LineKitDbMgr();
        made->OnInit();
        return made;
    }();
    return *store;
}

// The counter is one static for the program, shared by instances built for different tables.
int& LineKitDbMgr::NextId()
{
    static int next = 0;
    return next;
}

// SQLite binds values but not table names, so this name is joined into the SQL text and must be a
// valid identifier.
LineKitDbMgr::LineKitDbMgr(std::wstring table) : m_table(std::move(table)) {}

LineKitDbMgr::~LineKitDbMgr() = default;

bool LineKitDbMgr::OnInit()
{
    m_unread.clear();
    m_nextIdUnread = false;
    const bool opened = Open(StorePath());
    std::fprintf(stderr, "=======================  LineKitDbMgr::OnInit LoadNextId( ) \r\n");
    // Runs after a failed open too: m_db exists by then, and a query that throws sets
    // m_nextIdUnread, which stops a later save.
    LoadNextId();
    return opened;
}

bool LineKitDbMgr::Open(const std::wstring& path)
{
    m_path = path;
    m_db = std::make_unique<sqlitekit::SqliteDatabase>();
    try {
        m_db->Open(U16(path), BusyTimeoutMs);
        struct Table {
            std::wstring name;
            std::wstring create;
        };
        const Table tables[] = {
            { m_table, L"CREATE TABLE " + m_table +
                           L" ( id  varchar(64) NOT NULL, idEntity  varchar(64) NOT NULL, context text, "
                           L"PRIMARY KEY(id ASC, idEntity ASC), UNIQUE(id, idEntity));" },
            { L"dtCfg", L"CREATE TABLE dtCfg ( key  varchar(64) NOT NULL, value text, PRIMARY KEY(key ASC), UNIQUE(key));" },
            { L"PageParam", L"CREATE TABLE PageParam(id  varchar(64) NOT NULL, Param  varchar(256) NOT NULL, "
                            L"PRIMARY KEY(id ASC), UNIQUE(id));" },
        };
        for (const Table& table : tables) {
            // A table that is already listed is left as it stands, so editing a CREATE text below
            // changes new files only.
            const long long count = m_db->ScalarQuery(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                                                      { U16(table.name) });
            if (count >= 1) continue;
            m_db->Execute(U16(table.create));
            if (table.name == m_table)
                m_db->Execute(U16(L"CREATE UNIQUE INDEX id_sort ON " + m_table + L" (id ASC, idEntity ASC)"));
        }
        return true;
    } catch (const sqlitekit::SqliteError& error) {
        Report("opening the store", error);
        return false;
    }
}

void LineKitDbMgr::OnExit()
{
    std::fprintf(stderr, "=======================  LineKitDbMgr::OnExit( )  SaveNextId() \r\n");
    // Must come before Close, which resets m_db; without m_db SaveNextId writes nothing.
    SaveNextId();
    Close();
}

void LineKitDbMgr::Close()
{
    if (!m_db) return;
    try {
        m_db->Close();
    } catch (const sqlitekit::SqliteError& error) {
        Report("closing the store", error);
    }
    // Reset even when closing failed, so that later calls meet a null m_db and return early.
    m_db.reset();
}

std::vector<std::wstring> LineKitDbMgr::GetChartKeys()
{
    std::vector<std::wstring> keys;
    if (!m_db) return keys;
    try {
        // Grouping returns each key once: a chart with five drawings has five rows but adds one
        // key. After an error the keys read so far are still returned.
        auto rows = m_db->Query(U16(L"SELECT id FROM " + m_table + L" GROUP BY id"));
        while (rows.Next()) keys.push_back(platform::Utf16ToWide(rows.Text(0)));
    } catch (const sqlitekit::SqliteError& error) {
        Report("listing the chart keys", error);
    }
    return keys;
}

int LineKitDbMgr::SaveEntity(const std::wstring& chartKey, const std::wstring& identity, const Json::Value& record)
{
    if (!m_db) return -1;
    // The unreadable row is still in the file, and the upsert below would replace its text. The
    // test looks at the identity alone, whatever the chart key.
    if (m_unread.count(identity)) {
        std::fprintf(stderr, "LineKitDbMgr: %s is not saved: its stored row could not be read\n",
                     platform::WideToUtf8(identity).c_str());
        return -1;
    }
    try {
        // One statement, so that no second writer's count-then-insert loses a record.
        m_db->Execute(U16(L"INSERT INTO " + m_table +
                          L" (id, idEntity, context) VALUES (?, ?, ?) "
                          L"ON CONFLICT(id, idEntity) DO UPDATE SET context = excluded.context"),
                      { U16(chartKey), U16(identity), U16(record.toStyledString()) });
        return 0;
    } catch (const sqlitekit::SqliteError& error) {
        Report("saving a drawing", error);
        return -1;
    }
}

int LineKitDbMgr::RemoveEntity(const std::wstring& chartKey, const std::wstring& identity)
{
    if (!m_db) return -1;
    try {
        // A pair that matches no row is no error: nothing is deleted and the result is 0.
        m_db->Execute(U16(L"DELETE FROM " + m_table + L" WHERE id = ? AND idEntity = ?"), { U16(chartKey), U16(identity) });
        return 0;
    } catch (const sqlitekit::SqliteError& error) {
        Report("removing a drawing", error);
        return -1;
    }
}

// Appends to records without clearing it, so the caller decides what it starts with. A -1 can come
// with some records already appended.
int LineKitDbMgr::LoadEntities(const std::wstring& chartKey, Json::Value& records)
{
    if (!m_db) return -1;
    try {
        auto rows = m_db->Query(U16(L"SELECT idEntity, context FROM " + m_table + L" WHERE id = ?"), { U16(chartKey) });
        while (rows.Next()) {
            Json::Value record = Parse(rows.Text(1));
            // Text such as [1,2] parses but is no object, so it is skipped and marked just like
            // broken text.
            if (!record.isObject()) {
                const std::wstring identity = platform::Utf16ToWide(rows.Text(0));
                std::fprintf(stderr, "LineKitDbMgr: the stored drawing %s is no JSON object; skipped\n",
                             platform::WideToUtf8(identity).c_str());
                m_unread.insert(identity);
                continue;
            }
            records.append(std::move(record));
        }
        return 0;
    } catch (const sqlitekit::SqliteError& error) {
        Report("loading the drawings", error);
        // The failed query does not tell which rows were missed, so the chart's identities are all
        // marked, including those that loaded well.
        RememberIdentities(chartKey);
        return -1;
    }
}

// Reads idEntity without context, which can work where the full query failed. It is called with
// m_db set, and identities read before an error stay marked.
void LineKitDbMgr::RememberIdentities(const std::wstring& chartKey)
{
    try {
        auto rows = m_db->Query(U16(L"SELECT idEntity FROM " + m_table + L" WHERE id = ?"), { U16(chartKey) });
        while (rows.Next()) m_unread.insert(platform::Utf16ToWide(rows.Text(0)));
    } catch (const sqlitekit::SqliteError&) {
        // Nothing more can be known of that key.
    }
}

// An empty key matches only rows whose id is empty, unlike in RemovePageParam, where it clears the
// table.
int LineKitDbMgr::RemoveChartEntities(const std::wstring& chartKey)
{
    if (!m_db) return -1;
    try {
        m_db->Execute(U16(L"DELETE FROM " + m_table + L" WHERE id = ?"), { U16(chartKey) });
        return 0;
    } catch (const sqlitekit::SqliteError& error) {
        Report("removing a chart's drawings", error);
        return -1;
    }
}

int LineKitDbMgr::LoadNextId()
{
    if (!m_db) return 0;
    try {
        auto rows = m_db->Query(u"SELECT value FROM dtCfg WHERE key = ?", { u"NextId" });
        // No row leaves the counter as it is and is not an error. _wtoi gives 0 for text that does
        // not start with a number.
        if (rows.Next()) NextId() = _wtoi(platform::Utf16ToWide(rows.Text(0)).c_str());
    } catch (const sqlitekit::SqliteError& error) {
        Report("loading NextId", error);
        m_nextIdUnread = true;
    }
    return 0;
}

int LineKitDbMgr::SaveNextId()
{
    // After a failed read the counter may still be 0; saving it would replace a stored 120 with 0.
    if (!m_db || m_nextIdUnread) return 0;
    try {
        m_db->Execute(u"INSERT INTO dtCfg (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                      { u"NextId", U16(std::to_wstring(NextId())) });
    } catch (const sqlitekit::SqliteError& error) {
        Report("saving NextId", error);
    }
    return 0;
}

int LineKitDbMgr::SavePageParam(const std::wstring& chartKey, const Json::Value& record)
{
    if (!m_db) return -1;
    try {
        Json::FastWriter writer;
        // SQLite does not enforce the length in varchar(256), so a longer record is stored whole.
        m_db->Execute(u"INSERT INTO PageParam (id, Param) VALUES (?, ?) ON CONFLICT(id) DO UPDATE SET Param = excluded.Param",
                      { U16(chartKey), U16(writer.write(record)) });
        return 0;
    } catch (const sqlitekit::SqliteError& error) {
        Report("saving a page record", error);
        return -1;
    }
}

int LineKitDbMgr::LoadPageParam(const std::wstring& chartKey, Json::Value& record)
{
    if (!m_db) return -1;
    try {
        auto rows = m_db->Query(u"SELECT Param FROM PageParam WHERE id = ?", { U16(chartKey) });
        // Without a row, record keeps what the caller passed in; unreadable text makes it null.
        // Both return 0, so the caller has to look at the value.
        if (rows.Next()) record = Parse(rows.Text(0));
        return 0;
    } catch (const sqlitekit::SqliteError& error) {
        Report("loading a page record", error);
        return -1;
    }
}

int LineKitDbMgr::RemovePageParam(const std::wstring& chartKey)
{
    if (!m_db) return -1;
    try {
        // An empty key removes the page records of all charts.
        if (chartKey.empty())
            m_db->Execute(u"DELETE FROM PageParam");
        else
            m_db->Execute(u"DELETE FROM PageParam WHERE id = ?", { U16(chartKey) });
        return 0;
    } catch (const sqlitekit::SqliteError& error) {
        Report("removing a page record", error);
        return -1;
    }
}

}  // namespace Veko::LineKit
