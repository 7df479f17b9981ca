// The SQLite wrapper: statements with bound values, a cursor over rows, scalar queries, and its
// errors for bad statements, closed databases and files that are no database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sqlitekit/SqliteKit.h"

namespace {

using sqlitekit::SqliteDatabase;
using sqlitekit::SqliteError;

class SqliteKit : public testing::Test {
protected:
    SqliteKit()
    {
        folder = std::filesystem::temp_directory_path() / ("sqlitekit-" + std::to_string(::getpid()) + "-" +
                                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~SqliteKit() override { std::filesystem::remove_all(folder); }

    std::u16string Path(const char* name) const
    {
        const std::string text = (folder / name).string();
        return std::u16string(text.begin(), text.end());
    }

    std::filesystem::path folder;
};

int ErrorCode(const std::function<void()>& call)
{
    try {
        call();
    } catch (const SqliteError& error) {
        EXPECT_FALSE(error.Message().empty());
        return error.Code();
    }
    return SQLITE_OK;
}

TEST_F(SqliteKit, ValuesAreBoundAndComeBackUnchanged)
{
    SqliteDatabase db;
    db.Open(Path("a.db"), 1000);
    ASSERT_TRUE(db.IsOpen());
    db.Execute(u"CREATE TABLE t (k text PRIMARY KEY, v text)");
    const std::u16string tricky = u"it's'; DROP TABLE t; --\u753b\u7ebf\U0001F600";
    EXPECT_EQ(db.Execute(u"INSERT INTO t VALUES (?, ?)", { u"a", tricky }), 1);
    EXPECT_EQ(db.Execute(u"INSERT INTO t VALUES (?, ?) ON CONFLICT(k) DO UPDATE SET v = excluded.v", { u"a", u"2" }), 1);
    EXPECT_EQ(db.Execute(u"INSERT INTO t VALUES (?, ?)", { tricky, u"" }), 1);
    EXPECT_EQ(db.ScalarQuery(u"SELECT count(*) FROM t"), 2);
    EXPECT_EQ(db.ScalarQuery(u"SELECT count(*) FROM t WHERE k = ?", { u"none" }), 0);
    EXPECT_EQ(db.ScalarQuery(u"SELECT v FROM t WHERE k = ?", { u"none" }), 0) << "no row";

    auto rows = db.Query(u"SELECT k, v FROM t ORDER BY k");
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Text(0), u"a");
    EXPECT_EQ(rows.Text(1), u"2");
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Text(0), tricky);
    EXPECT_EQ(rows.Text(1), u"");
    EXPECT_FALSE(rows.IsNull(1));
    EXPECT_FALSE(rows.Next());
    EXPECT_FALSE(rows.Next());

    auto moved = std::move(rows);
    EXPECT_FALSE(moved.Next());
    EXPECT_EQ(db.ScalarQuery(u"PRAGMA synchronous"), 2) << "FULL";
}

TEST_F(SqliteKit, FailuresThrowWithSQLitesCode)
{
    SqliteDatabase db;
    EXPECT_EQ(ErrorCode([&] { db.Execute(u"SELECT 1"); }), SQLITE_MISUSE) << "not open";
    db.Close();
    db.Open(Path("b.db"), 1000);
    EXPECT_EQ(ErrorCode([&] { db.Execute(u"SELEKT 1"); }), SQLITE_ERROR);
    EXPECT_EQ(ErrorCode([&] { db.Query(u"SELECT * FROM missing"); }), SQLITE_ERROR);
    db.Execute(u"CREATE TABLE t (k text PRIMARY KEY)");
    db.Execute(u"INSERT INTO t VALUES (?)", { u"x" });
    EXPECT_EQ(ErrorCode([&] { db.Execute(u"INSERT INTO t VALUES (?)", { u"x" }); }), SQLITE_CONSTRAINT);
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(ErrorCode([&] { db.ScalarQuery(u"SELECT 1"); }), SQLITE_MISUSE);

    // A folder cannot be opened; a file that is no database fails at its first statement.
    std::filesystem::create_directories(folder / "dir.db");
    EXPECT_EQ(ErrorCode([&] { db.Open(Path("dir.db"), 1000); }), SQLITE_CANTOPEN);
    EXPECT_FALSE(db.IsOpen());
    std::ofstream(folder / "text.db") << std::string(4096, 'x');
    db.Open(Path("text.db"), 1000);
    EXPECT_EQ(ErrorCode([&] { db.ScalarQuery(u"SELECT count(*) FROM sqlite_master"); }), SQLITE_NOTADB);
    EXPECT_EQ(std::filesystem::file_size(folder / "text.db"), 4096u) << "left as it was";
}

}  // namespace
