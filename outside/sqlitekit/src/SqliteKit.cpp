#include "sqlitekit/SqliteKit.h"

#include <sqlite3.h>

#include <utility>

namespace sqlitekit {

namespace {

std::u16string Units(const void* text)
{
    return text ? std::u16string(static_cast<const char16_t*>(text)) : std::u16string();
}

[[noreturn]] void Fail(sqlite3* db, int code)
{
    std::u16string message = db ? Units(sqlite3_errmsg16(db)) : std::u16string();
    if (message.empty()) {
        const char* text = sqlite3_errstr(code);
        for (const char* c = text; c && *c; ++c) message.push_back(static_cast<char16_t>(*c));
    }
    throw SqliteError(code, std::move(message));
}

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (const char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace

SqliteError::SqliteError(int code, std::u16string message)
    : std::runtime_error("sqlite error " + std::to_string(code) + ": " + Narrow(message)), m_code(code),
      m_message(std::move(message))
{
}

SqliteQuery::SqliteQuery(SqliteQuery&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqliteQuery& SqliteQuery::operator=(SqliteQuery&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

SqliteQuery::~SqliteQuery()
{
    sqlite3_finalize(m_statement);
}

bool SqliteQuery::Next()
{
    if (!m_statement) return false;
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW) return true;
    // Stepping on would run the statement again from its start.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    if (code == SQLITE_DONE) return false;
    Fail(m_db, code);
}

std::u16string SqliteQuery::Text(int column) const
{
    if (!m_statement) return {};
    const void* text = sqlite3_column_text16(m_statement, column);
    const int bytes = sqlite3_column_bytes16(m_statement, column);
    if (!text) return {};
    return std::u16string(static_cast<const char16_t*>(text), static_cast<std::size_t>(bytes) / sizeof(char16_t));
}

bool SqliteQuery::IsNull(int column) const
{
    return !m_statement || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

SqliteDatabase::~SqliteDatabase()
{
    if (m_db) sqlite3_close_v2(m_db);
}

void SqliteDatabase::Open(const std::u16string& path, int busyTimeoutMs)
{
    Close();
    sqlite3* db = nullptr;
    const int code = sqlite3_open16(path.c_str(), &db);
    if (code != SQLITE_OK) {
        try {
            Fail(db, code);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // Rollback journal and full syncs: what SQLite does by default, stated so that no build
    // setting weakens it.
    sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
}

void SqliteDatabase::Close()
{
    if (!m_db) return;
    const int code = sqlite3_close(m_db);
    if (code != SQLITE_OK) Fail(m_db, code);
    m_db = nullptr;
}

sqlite3_stmt* SqliteDatabase::Prepare(const std::u16string& sql, const Values& values)
{
    if (!m_db) throw SqliteError(SQLITE_MISUSE, u"the database is not open");
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare16_v2(m_db, sql.c_str(), static_cast<int>(sql.size() * sizeof(char16_t)), &statement,
                                    nullptr);
    if (code != SQLITE_OK) Fail(m_db, code);
    for (std::size_t i = 0; i < values.size(); ++i) {
        code = sqlite3_bind_text16(statement, static_cast<int>(i + 1), values[i].c_str(),
                                   static_cast<int>(values[i].size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        if (code != SQLITE_OK) {
            sqlite3_finalize(statement);
            Fail(m_db, code);
        }
    }
    return statement;
}

int SqliteDatabase::Execute(const std::u16string& sql, const Values& values)
{
    SqliteQuery query(m_db, Prepare(sql, values));
    while (query.Next()) {
    }
    return sqlite3_changes(m_db);
}

SqliteQuery SqliteDatabase::Query(const std::u16string& sql, const Values& values)
{
    return SqliteQuery(m_db, Prepare(sql, values));
}

long long SqliteDatabase::ScalarQuery(const std::u16string& sql, const Values& values)
{
    SqliteQuery query(m_db, Prepare(sql, values));
    return query.Next() ? sqlite3_column_int64(query.m_statement, 0) : 0;
}

}  // namespace sqlitekit
