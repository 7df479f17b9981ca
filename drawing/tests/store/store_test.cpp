// The drawing store over its file: what a first and a later start create, one row per key
// however often it is saved, texts kept as written, the identity counter's text, a closed
// store, the file without a user service, files that are no store, and rows that are no
// records.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "FrameFakes.h"
#include "StoreFixture.h"

namespace {

using namespace storetest;

TEST_F(StoreTest, AFirstStartMakesTheFolderTheFileTheTablesAndTheIndex)
{
    LineKitDbMgr store;
    ASSERT_TRUE(store.OnInit());
    EXPECT_EQ(store.GetPath(), File().wstring());
    EXPECT_TRUE(std::filesystem::exists(File()));
    // The filter drops the names SQLite reserves for itself, such as automatic indexes. The order
    // is by character code, so the capitals of LineKit and PageParam come before dtCfg and
    // id_sort.
    const auto schema = Rows(File(), L"SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name", 2);
    EXPECT_EQ(schema, (std::vector<std::wstring> { L"table|LineKit", L"table|PageParam", L"table|dtCfg", L"index|id_sort" }));
    EXPECT_EQ(LineKitDbMgr::NextId(), 0);
    store.OnExit();
    // After OnExit the counter is in the file as text, even when it is still 0.
    EXPECT_EQ(Rows(File(), L"SELECT key, value FROM dtCfg", 2), std::vector<std::wstring> { L"NextId|0" });

    // A second start creates nothing and keeps the rows.
    LineKitDbMgr again;
    ASSERT_TRUE(again.OnInit());
    // The store's calls answer 0 for success and -1 for failure.
    EXPECT_EQ(again.SaveEntity(L"k", L"a", Record(L"a", L"1")), 0);
    again.Close();
    LineKitDbMgr third;
    ASSERT_TRUE(third.OnInit());
    // Still four entries after three starts, and the row saved by the second start is there for
    // the third.
    EXPECT_EQ(Rows(File(), L"SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name", 2).size(), 4u);
    Json::Value records;
    EXPECT_EQ(third.LoadEntities(L"k", records), 0);
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(StoreTest, SavesReplaceTheirRowAndTextsComeBackAsWritten)
{
    LineKitDbMgr store;
    ASSERT_TRUE(store.OnInit());
    // An apostrophe ends a text literal in SQL, so this key, the identity and the mark below come
    // back whole only if they are treated as data and not as part of the statement.
    const std::wstring key = L"2000,rb2705,KLine_Day,it's";
    EXPECT_EQ(store.SaveEntity(key, L"a'1", Record(L"a'1", L"first")), 0);
    // Same key and identity as the line before: the row is replaced, so the load below finds one
    // record with the later mark.
    EXPECT_EQ(store.SaveEntity(key, L"a'1", Record(L"a'1", L"it's'; --")), 0);
    EXPECT_EQ(store.SaveEntity(L"other", L"b", Record(L"b", L"b")), 0);
    Json::Value records;
    EXPECT_EQ(store.LoadEntities(key, records), 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0u][L"Mark"].asString(), L"it's'; --");
    Json::Value none;
    EXPECT_EQ(store.LoadEntities(L"no such key", none), 0);
    EXPECT_TRUE(none.isNull()) << "a key without rows leaves the array as it was";
    auto keys = store.GetChartKeys();
    // Sorted because the test relies on no order of the keys. Each key is expected once.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::wstring> { key, L"other" }));

    Json::Value page(Json::objectValue);
    page[L"Code"] = L"first";
    // Four saves over three ids: the second save under this key replaces the first, so three rows
    // remain.
    EXPECT_EQ(store.SavePageParam(key, page), 0);
    page[L"Code"] = L"it's";
    EXPECT_EQ(store.SavePageParam(key, page), 0);
    EXPECT_EQ(store.SavePageParam(L"other", page), 0);
    EXPECT_EQ(store.SavePageParam(L"third", page), 0);
    Json::Value read;
    EXPECT_EQ(store.LoadPageParam(key, read), 0);
    EXPECT_EQ(read[L"Code"].asString(), L"it's");
    EXPECT_EQ(Rows(File(), L"SELECT count(*) FROM PageParam WHERE id = 'other'", 1), std::vector<std::wstring> { L"1" });
    // The parameter is stored as compact JSON with a newline at its end; the comparison covers the
    // exact text.
    EXPECT_EQ(Rows(File(), L"SELECT Param FROM PageParam WHERE id = 'other'", 1), std::vector<std::wstring> { L"{\"Code\":\"it's\"}\n" });

    EXPECT_EQ(store.RemovePageParam(L"other"), 0);
    EXPECT_EQ(Rows(File(), L"SELECT id FROM PageParam ORDER BY id", 1), (std::vector<std::wstring> { key, L"third" }));
    // An empty id is no id to look for but means all: both remaining rows go.
    EXPECT_EQ(store.RemovePageParam(L""), 0);
    EXPECT_TRUE(Rows(File(), L"SELECT id FROM PageParam", 1).empty());

    // RemoveEntity takes out one row by key and identity, RemoveChartEntities the rows of a whole
    // key. One row each was left, so the table ends up empty.
    EXPECT_EQ(store.RemoveEntity(key, L"a'1"), 0);
    EXPECT_EQ(store.RemoveChartEntities(L"other"), 0);
    EXPECT_TRUE(Rows(File(), L"SELECT id FROM LineKit", 1).empty());
}

TEST_F(StoreTest, TheCounterReadsItsTextAsADecimalNumber)
{
    struct Case {
        const char16_t* stored;
        int loaded;
    };
    // Leading space and a sign are accepted, reading stops at the first character that is no
    // digit, and a text without a number gives 0: "12x" is 12, "abc" is 0.
    const Case cases[] = { { u"abc", 0 }, { u"12x", 12 }, { u" -7", -7 }, { u"41", 41 } };
    for (const Case& c : cases) {
        {
            // The first store is there to create the tables. It is closed, and the outside
            // connection goes with this scope, before the store under test opens the file.
            LineKitDbMgr store;
            ASSERT_TRUE(store.OnInit());
            store.Close();
            sqlitekit::SqliteDatabase db;
            db.Open(platform::WideToUtf16(File().wstring()), 5000);
            db.Execute(u"INSERT OR REPLACE INTO dtCfg VALUES ('NextId', ?)", { c.stored });
        }
        // 99 is none of the expected values, so a match can only come from the stored text. For
        // "abc" it shows that the counter is set to 0 and not left alone.
        LineKitDbMgr::NextId() = 99;
        LineKitDbMgr store;
        store.OnInit();
        EXPECT_EQ(LineKitDbMgr::NextId(), c.loaded);
    }
    // No row leaves the counter as it is.
    std::filesystem::remove_all(folder);
    LineKitDbMgr::NextId() = 5;
    LineKitDbMgr fresh;
    fresh.OnInit();
    EXPECT_EQ(LineKitDbMgr::NextId(), 5);
}

TEST_F(StoreTest, AClosedStoreAnswersWithoutTouchingTheFile)
{
    LineKitDbMgr store;
    ASSERT_TRUE(store.OnInit());
    store.SaveEntity(L"k", L"a", Record(L"a", L"1"));
    store.OnExit();
    EXPECT_TRUE(store.IsClosed());
    // Taken after OnExit, so that what the closing itself writes does not count as a change.
    const auto before = std::filesystem::last_write_time(File());
    const auto size = std::filesystem::file_size(File());
    Json::Value records, page;
    EXPECT_TRUE(store.GetChartKeys().empty());
    // -1 sets a closed store apart from an open one that merely has no rows, where LoadEntities
    // answers 0.
    EXPECT_EQ(store.SaveEntity(L"k", L"b", Record(L"b", L"1")), -1);
    EXPECT_EQ(store.RemoveEntity(L"k", L"a"), -1);
    EXPECT_EQ(store.LoadEntities(L"k", records), -1);
    EXPECT_EQ(store.RemoveChartEntities(L"k"), -1);
    EXPECT_EQ(store.SavePageParam(L"k", page), -1);
    EXPECT_EQ(store.LoadPageParam(L"k", page), -1);
    // On an open store the empty id would clear the table; here it must be refused like the other
    // calls.
    EXPECT_EQ(store.RemovePageParam(L""), -1);
    // The two counter calls answer 0 when closed, unlike the calls above.
    EXPECT_EQ(store.LoadNextId(), 0);
    EXPECT_EQ(store.SaveNextId(), 0);
    // Closing once more after OnExit has to be harmless.
    store.Close();
    EXPECT_TRUE(records.isNull());
    EXPECT_EQ(std::filesystem::last_write_time(File()), before);
    EXPECT_EQ(std::filesystem::file_size(File()), size);
    // The outside connection is opened only after time and size are compared. "a" is still there
    // and "b" is not, so neither the removals nor the save reached the file.
    EXPECT_EQ(Rows(File(), L"SELECT idEntity FROM LineKit", 1), std::vector<std::wstring> { L"a" });
}

TEST_F(StoreTest, WithoutAUserFolderTheFileIsInTheProgramFolder)
{
    frametest::InstallRoot root("linekit-store-root");
    // The order matters: first the service is present with an empty path, then it is taken off the
    // stage. Both ways must lead to the same file, directly in bin and without a LineKit folder.
    for (const bool registered : { true, false }) {
        if (registered) users->dataPath.clear();
        else stage.Remove(users);
        LineKitDbMgr store;
        EXPECT_TRUE(store.OnInit());
        EXPECT_EQ(std::filesystem::path(store.GetPath()), root.Root() / "bin" / "dt.db");
        store.Close();
        EXPECT_TRUE(std::filesystem::exists(root.Root() / "bin" / "dt.db"));
    }
}

TEST_F(StoreTest, FilesThatAreNoStoreFailWithoutCrashOrChange)
{
    // The "text" case writes its file before any store has run, and a file stream creates no
    // folders.
    std::filesystem::create_directories(File().parent_path());
    struct Case {
        const char* what;
        std::function<void()> make;
        // Whether OnInit is expected to succeed. The read-only store opens, as reading it is still
        // possible, yet its writes must fail.
        bool opens;
    };
    const Case cases[] = {
        { "text", [&] { std::ofstream(File()) << std::string(5000, 'x'); }, false },
        { "folder", [&] { std::filesystem::create_directories(File()); }, false },
        { "read-only", [&] {
             // Makes a real store with one row first, since the mode can only be taken away from a
             // finished file.
             LineKitDbMgr writable;
             writable.OnInit();
             writable.SaveEntity(L"k", L"a", Record(L"a", L"1"));
             writable.Close();
             ::chmod(File().c_str(), 0444);
         }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all and not remove, so that whatever a case left at this path, file or folder,
        // makes room for the next.
        std::filesystem::remove_all(File());
        c.make();
        // A user whom file modes do not bind (root) cannot be refused a write this way.
        if (c.opens && ::access(File().c_str(), W_OK) == 0) continue;
        LineKitDbMgr store;
        EXPECT_EQ(store.OnInit(), c.opens);
        Json::Value records, page;
        // The answers of this call and of the two loads below are left unchecked, as they differ
        // by case; the calls only have to return.
        store.GetChartKeys();
        EXPECT_EQ(store.SaveEntity(L"k", L"b", Record(L"b", L"2")), -1);
        EXPECT_EQ(store.SavePageParam(L"k", page), -1);
        store.LoadEntities(L"k", records);
        store.LoadPageParam(L"k", page);
        EXPECT_EQ(store.RemoveEntity(L"k", L"a"), -1);
        // Closed before the file is looked at, so a change made on closing would show too.
        store.OnExit();
        if (std::string(c.what) == "text") {
            // All 5000 characters must be as written: a file that is no database is neither
            // replaced nor added to.
            std::ifstream in(File());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(5000, 'x'));
        }
        if (c.opens) {
            EXPECT_EQ(records.size(), 1u) << "what is stored still reads";
        }
        ::chmod(File().c_str(), 0644);
    }
}

TEST_F(StoreTest, RowsThatAreNoRecordsAreSkippedAndTheirIdentitiesKept)
{
    {
        LineKitDbMgr store;
        ASSERT_TRUE(store.OnInit());
        store.SaveEntity(L"k", L"good", Record(L"good", L"1"));
        store.Close();
        sqlitekit::SqliteDatabase db;
        db.Open(platform::WideToUtf16(File().wstring()), 5000);
        // Two texts do not parse and two are valid JSON but no object, and only an object counts
        // as a record. The identity is "bad" plus the text, so the row holding 7 is "bad7".
        for (const char16_t* text : { u"not json {", u"[1, 2]", u"7", u"" })
            db.Execute(u"INSERT INTO LineKit VALUES ('k', ?, ?)", { std::u16string(u"bad") + text, text });
    }
    LineKitDbMgr store;
    ASSERT_TRUE(store.OnInit());
    Json::Value records;
    // Skipped rows do not make the load fail: it answers 0 and returns the one good record.
    EXPECT_EQ(store.LoadEntities(L"k", records), 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0u][L"Identity"].asString(), L"good");
    // Asked after the load, which has met the row and could not read it.
    EXPECT_TRUE(store.IsUnreadIdentity(L"bad7"));
    EXPECT_FALSE(store.IsUnreadIdentity(L"good"));
    // Such a row is never written over.
    EXPECT_EQ(store.SaveEntity(L"k", L"bad7", Record(L"bad7", L"new")), -1);
    EXPECT_EQ(Rows(File(), L"SELECT context FROM LineKit WHERE idEntity = 'bad7'", 1), std::vector<std::wstring> { L"7" });
}

TEST_F(StoreTest, ManyRowsAndLongKeysAreKeptWhole)
{
    LineKitDbMgr store;
    ASSERT_TRUE(store.OnInit());
    // 10000 characters each, outside ASCII and three bytes apiece in UTF-8, so a limit on either
    // length or bytes would show as a cut text.
    const std::wstring key(10000, L'键'), identity(10000, L'线');
    EXPECT_EQ(store.SaveEntity(key, identity, Record(identity, L"long")), 0);
    {
        sqlitekit::SqliteDatabase db;
        db.Open(platform::WideToUtf16(File().wstring()), 5000);
        // One transaction for all rows; otherwise each INSERT would be a commit of its own, which
        // is slow 100000 times over. COMMIT also releases the write lock before the store reads.
        db.Execute(u"BEGIN");
        // The rows share this text, so each record names the identity "x" while the idEntity
        // column runs from 0 to 99999. The full count below shows that records are not merged by
        // the identity inside them.
        const std::u16string text = platform::WideToUtf16(Record(L"x", L"m").toStyledString());
        for (int i = 0; i < 100000; ++i)
            db.Execute(u"INSERT INTO LineKit VALUES ('many', ?, ?)", { platform::WideToUtf16(std::to_wstring(i)), text });
        db.Execute(u"COMMIT");
    }
    Json::Value records, many;
    EXPECT_EQ(store.LoadEntities(key, records), 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0u][L"Identity"].asString(), identity);
    EXPECT_EQ(store.LoadEntities(L"many", many), 0);
    EXPECT_EQ(many.size(), 100000u);
}

}  // namespace
