// A thin wrapper of SQLite: a database connection with a busy timeout, statements run with their
// values bound as parameters (never spliced into the text), a forward cursor over a query's rows
// and a scalar query. Texts cross it as UTF-16. Every failure throws SqliteError with SQLite's
// result code and message. The journal stays SQLite's rollback journal with synchronous FULL, so
// each committed statement survives a killed process whole or not at all.
//
// One thread at a time per database object; a query must end before its database closes.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlitekit {

using Values = std::vector<std::u16string>;

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, std::u16string message);

    int Code() const { return m_code; }
    const std::u16string& Message() const { return m_message; }

private:
    int m_code;
    std::u16string m_message;
};

// The rows of one query, read one at a time.
class SqliteQuery {
public:
    SqliteQuery(SqliteQuery&& other) noexcept;
    SqliteQuery& operator=(SqliteQuery&& other) noexcept;
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;
    ~SqliteQuery();

    // Steps to the next row; false past the last.
    bool Next();
    // The column of the current row as text; empty for NULL.
    std::u16string Text(int column) const;
    bool IsNull(int column) const;

private:
    friend class SqliteDatabase;
    SqliteQuery(sqlite3* db, sqlite3_stmt* statement) : m_db(db), m_statement(statement) {}

    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_statement { nullptr };
};

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    // Opens (creating the file when missing) and waits up to the timeout for other connections.
    void Open(const std::u16string& path, int busyTimeoutMs);
    bool IsOpen() const { return m_db != nullptr; }
    // Nothing when not open.
    void Close();

    // One statement; the rows it changed.
    int Execute(const std::u16string& sql, const Values& values = {});
    SqliteQuery Query(const std::u16string& sql, const Values& values = {});
    // The first column of the first row as an integer; 0 without a row.
    long long ScalarQuery(const std::u16string& sql, const Values& values = {});

private:
    sqlite3_stmt* Prepare(const std::u16string& sql, const Values& values);

    sqlite3* m_db { nullptr };
};

}  // namespace sqlitekit
