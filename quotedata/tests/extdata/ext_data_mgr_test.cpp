/*
 * Exercises ExtDataMgr, which holds JSON values in memory by market, kind and code, and keeps one
 * file for each market and kind. Values go in through SetExtDataValue; QueueSave turns a key into
 * a task, and the save thread, or a direct ExecuteSaveTask, writes the whole kind to its file.
 * LoadExtData goes the other way and reads a file once. The fixture gives each test its own store
 * and scratch folder, so a test can compare memory, queue and disk; the last test uses the shared
 * instance instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../support/ScratchRoot.h"
#include "extdata/ExtDataMgr.h"
#include "sdk/json/reader.h"

// Its own namespace: the tests of the area are compiled together in batches.
namespace ext_data_mgr_test {

using namespace Veko;

namespace {

// Market and kind together select the unit, which is also the unit of saving and loading; the code
// selects one member inside it.
DataKey Key(int marketId, const std::wstring& code, const std::wstring& kind)
{
    DataKey key;
    key.Stock = STKPTR(marketId, code);
    key.DataType = kind;
    return key;
}

// Text that does not parse gives null, the same as a file without content. WaitForKindFile relies
// on this to keep polling while a file is empty or half written.
Json::Value Parse(const std::string& utf8)
{
    Json::Value value;
    Json::Reader reader;
    if (!reader.parseUtf8(utf8, value)) return Json::Value();
    return value;
}

Json::Value Number(double value) { return Json::Value(value); }

Json::Value Object(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    // Starting from objectValue makes an empty list an empty object and not null.
    Json::Value object(Json::objectValue);
    for (const auto& [name, value] : members) object[name] = value;
    return object;
}

class ExtDataMgrTest : public ScratchRoot {
protected:
    std::filesystem::path KindFile(int marketId, const std::string& kind) const
    {
        return DataPath(std::to_string(marketId) + "/ExtData/" + kind + ".json");
    }
    Json::Value ReadKindFile(int marketId, const std::string& kind) const { return Parse(ReadBytes(KindFile(marketId, kind))); }
    void WriteKindFile(int marketId, const std::string& kind, const std::string& text) const
    {
        WriteBytes(KindFile(marketId, kind), text);
    }
    // The save thread works on its own time; a writer makes the file empty before it puts
    // the new one in place, so wait for content.
    Json::Value WaitForKindFile(int marketId, const std::string& kind) const
    {
        Json::Value value;
        // Up to 2500 rounds of 2 ms give the save thread at least 5 seconds. After that null is
        // returned, and the caller's comparison fails.
        for (int i = 0; i < 2500 && value.isNull(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            value = ReadKindFile(marketId, kind);
        }
        return value;
    }

    ExtDataMgr m_store;
};

}  // namespace

TEST_F(ExtDataMgrTest, SetWithSaveWritesTheWholeKindOnTheSaveThread)
{
    ASSERT_TRUE(m_store.StartSaveThread());
    m_store.SetExtDataValue(Key(1000, L"600001", L"StockBaseData"), Object({ { L"1002", 7 } }));
    m_store.SetExtDataValue(Key(1000, L"600000", L"StockBaseData"), Object({ { L"1003", Number(1.5) } }));
    m_store.SetExtDataValue(Key(1000, L"600000", L"OtherKind"), Json::Value(1));
    // One task naming 600000 has to save 600001 as well, since the file holds the whole kind.
    // OtherKind is changed too but not queued.
    m_store.QueueSave(Key(1000, L"600000", L"StockBaseData"));

    const Json::Value saved = WaitForKindFile(1000, "StockBaseData");
    EXPECT_EQ(saved[L"600001"][L"1002"].asInt(), 7);
    EXPECT_EQ(saved[L"600000"][L"1003"].asDouble(), 1.5);
    // The thread is stopped before looking for the other file, so a late write cannot slip in
    // after the check.
    m_store.StopSaveThread();
    EXPECT_FALSE(std::filesystem::exists(KindFile(1000, "OtherKind")));
}

TEST_F(ExtDataMgrTest, QueueSaveBuildsTheSaveTask)
{
    m_store.QueueSave(Key(2000, L"CU2405", L"FuturesBaseData"));
    // No thread was started, so the task stays in the queue and can be taken out here. A store
    // that was never started accepts tasks, unlike one that has been stopped.
    const auto tasks = m_store.SaveQueue().TakeAll();
    ASSERT_EQ(tasks.size(), 1u);
    // The code CU2405 does not appear in the task, because a save covers all codes of the market
    // and kind.
    EXPECT_EQ(tasks[0], Object({ { L"Type", Json::Value(L"SaveTask") },
                                 { L"Object", Json::Value(L"ExtData") },
                                 { L"Market", Json::Value(2000) },
                                 { L"DataType", Json::Value(L"FuturesBaseData") } }));
}

TEST_F(ExtDataMgrTest, SaveTaskChoosesMarketsAndKinds)
{
    struct Case {
        const char* name;
        Json::Value task;
        // Whether the file of kind A or B in market 1000, or of kind A in market 2000, is expected
        // after the task.
        bool a1000, b1000, a2000;
    };
    const Json::Value saveTask = Object({ { L"Type", Json::Value(L"SaveTask") }, { L"Object", Json::Value(L"ExtData") } });
    // Members given here replace those of the base task, so a case can also change Type or Object.
    auto with = [&](std::initializer_list<std::pair<const wchar_t*, Json::Value>> members) {
        Json::Value task = saveTask;
        for (const auto& [name, value] : members) task[name] = value;
        return task;
    };
    // A market that is missing, zero or negative selects all markets, and a missing or empty kind
    // selects all kinds. For example, kind A alone writes A in 1000 and in 2000 but leaves out B.
    // A task of another type or object, or one that is no object at all, writes nothing.
    const Case cases[] = {
        { "no market, no kind", saveTask, true, true, true },
        { "market 0, empty kind", with({ { L"Market", 0 }, { L"DataType", L"" } }), true, true, true },
        { "negative market", with({ { L"Market", -5 } }), true, true, true },
        { "one market", with({ { L"Market", 1000 } }), true, true, false },
        { "one kind", with({ { L"DataType", L"A" } }), true, false, true },
        { "market and kind", with({ { L"Market", 2000 }, { L"DataType", L"A" } }), false, false, true },
        { "unknown market", with({ { L"Market", 3000 } }), false, false, false },
        { "other type", with({ { L"Type", L"LoadTask" } }), false, false, false },
        { "other object", with({ { L"Object", L"HisData" } }), false, false, false },
        { "not an object", Json::Value(L"SaveTask"), false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the previous case would otherwise make a task that saves nothing look
        // successful.
        std::filesystem::remove_all(m_root / "Data");
        m_store.SetExtDataValue(Key(1000, L"X", L"A"), Json::Value(1));
        m_store.SetExtDataValue(Key(1000, L"X", L"B"), Json::Value(2));
        m_store.SetExtDataValue(Key(2000, L"X", L"A"), Json::Value(3));
        m_store.SetExtDataValue(Key(2000, L"X", L"Null"), Json::Value(4));
        // Setting a value first creates the unit; its data is then replaced by null. Such a unit
        // must produce no file, even when the task covers everything.
        m_store.GetExtDataUnit(Key(2000, L"X", L"Null"))->SetData(Json::Value());
        m_store.ExecuteSaveTask(c.task);
        EXPECT_EQ(std::filesystem::exists(KindFile(1000, "A")), c.a1000);
        EXPECT_EQ(std::filesystem::exists(KindFile(1000, "B")), c.b1000);
        EXPECT_EQ(std::filesystem::exists(KindFile(2000, "A")), c.a2000);
        EXPECT_FALSE(std::filesystem::exists(KindFile(2000, "Null")));
        if (c.a2000) {
            EXPECT_EQ(ReadKindFile(2000, "A")[L"X"].asInt(), 3);
        }
    }
}

TEST_F(ExtDataMgrTest, StopCarriesOutTasksStillQueued)
{
    m_store.SetExtDataValue(Key(1000, L"X", L"A"), Json::Value(1));
    m_store.SetExtDataValue(Key(1000, L"X", L"B"), Json::Value(2));
    ASSERT_TRUE(m_store.StartSaveThread());
    // With kind A's unit held here, the thread cannot get past the first task before the stop.
    const auto unit = m_store.GetExtDataUnit(Key(1000, L"X", L"A"));
    unit->Lock();
    m_store.QueueSave(Key(1000, L"X", L"A"));
    m_store.QueueSave(Key(1000, L"X", L"B"));
    // Stopping waits for the queued tasks, and the first of them needs the unit locked here.
    // Called on this thread, it would wait for a lock that this thread could no longer release.
    std::thread stopper([&] { m_store.StopSaveThread(); });
    // Gives the other thread time to reach the stop while both tasks are pending. If it is slower,
    // the results are the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    unit->Unlock();
    stopper.join();
    EXPECT_EQ(ReadKindFile(1000, "A")[L"X"].asInt(), 1);
    EXPECT_EQ(ReadKindFile(1000, "B")[L"X"].asInt(), 2);

    // Stopped, the queue takes nothing until the thread starts again.
    m_store.QueueSave(Key(1000, L"X", L"A"));
    EXPECT_TRUE(m_store.SaveQueue().TakeAll().empty());
    ASSERT_TRUE(m_store.StartSaveThread());
    m_store.SetExtDataValue(Key(1000, L"X", L"C"), Json::Value(3));
    m_store.QueueSave(Key(1000, L"X", L"C"));
    EXPECT_EQ(WaitForKindFile(1000, "C")[L"X"].asInt(), 3);
}

TEST_F(ExtDataMgrTest, LoadReadsTheKindOnceAndKeepsValuesSetBefore)
{
    WriteKindFile(1000, "StockBaseData", R"({"600000": {"1002": 1}, "600001": {"1002": 2}, "600002": {"1002": 3}})");
    // Set before the first load, so this 30 competes with the 3 in the file.
    m_store.SetExtDataValue(Key(1000, L"600002", L"StockBaseData"), Object({ { L"1002", 30 } }));

    // The first load reads the file, keeps all its codes in memory and returns the one asked for.
    EXPECT_EQ(m_store.LoadExtData(Key(1000, L"600000", L"StockBaseData"))[L"1002"].asInt(), 1);
    // The kind is loaded by now, so LoadExtData returns null even for a code that is in memory. A
    // caller gets that value from FindExtDataValue.
    EXPECT_TRUE(m_store.LoadExtData(Key(1000, L"600001", L"StockBaseData")).isNull());
    EXPECT_EQ(m_store.FindExtDataValue(Key(1000, L"600001", L"StockBaseData"))[L"1002"].asInt(), 2);
    // The value set in memory wins over the one in the file.
    EXPECT_EQ(m_store.FindExtDataValue(Key(1000, L"600002", L"StockBaseData"))[L"1002"].asInt(), 30);

    // Read once: a later change of the file is not seen.
    WriteKindFile(1000, "StockBaseData", R"({"600003": {"1002": 4}})");
    EXPECT_TRUE(m_store.LoadExtData(Key(1000, L"600003", L"StockBaseData")).isNull());
    EXPECT_TRUE(m_store.FindExtDataValue(Key(1000, L"600003", L"StockBaseData")).isNull());

    // Another market's file of the same kind is its own.
    WriteKindFile(2000, "StockBaseData", R"({"600000": 5})");
    EXPECT_EQ(m_store.LoadExtData(Key(2000, L"600000", L"StockBaseData")).asInt(), 5);
}

TEST_F(ExtDataMgrTest, MissingOrMalformedFilesCountAsLoaded)
{
    // The empty text stands for a missing file, as nothing is written for it below; the others are
    // broken JSON.
    const std::string texts[] = { "", "{\"600000\": ", "[1, 2", "not json" };
    int market = 1000;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // The result of a load is remembered by market and kind, so each text needs a market of
        // its own, from 1001 to 1004.
        ++market;
        if (!text.empty()) WriteKindFile(market, "K", text);
        EXPECT_TRUE(m_store.LoadExtData(Key(market, L"600000", L"K")).isNull());
        // A failed load leaves no empty unit behind.
        EXPECT_FALSE(m_store.GetExtDataUnit(Key(market, L"600000", L"K")));
        // Loaded: a file that shows up later is not read.
        WriteKindFile(market, "K", R"({"600000": 1})");
        EXPECT_TRUE(m_store.LoadExtData(Key(market, L"600000", L"K")).isNull());
        m_store.SetExtDataValue(Key(market, L"600001", L"K"), Json::Value(2));
        m_store.ExecuteSaveTask(Object({ { L"Type", Json::Value(L"SaveTask") }, { L"Object", Json::Value(L"ExtData") } }));
        // Saving replaces the file and does not merge: 600000, which was on disk but not read, is
        // gone, and only the 600001 set in memory remains.
        EXPECT_EQ(ReadKindFile(market, "K"), Object({ { L"600001", 2 } }));
    }
}

TEST_F(ExtDataMgrTest, KindsThatAreNoFileNamesAreRefused)
{
    // Separators, a drive colon, an embedded null and two dots in a row are refused, even in a..b,
    // which names no other folder. The explicit length 3 keeps the null character inside the
    // string.
    const std::wstring kinds[] = { L"", L"a/b", L"a\\b", L"..", L"..\\..\\x", L"a..b", L"/etc/x", L"C:x",
                                   std::wstring(L"a\0b", 3) };
    for (const std::wstring& kind : kinds) {
        SCOPED_TRACE(std::string(kind.begin(), kind.end()));
        EXPECT_TRUE(ExtDataMgr::ExtDataFilePath(1000, kind).empty());
        EXPECT_TRUE(m_store.LoadExtData(Key(1000, L"600000", kind)).isNull());
        m_store.SetExtDataValue(Key(1000, L"600000", kind), Json::Value(1));
        // The refusal concerns the disk only; in memory such a kind works like any other.
        EXPECT_EQ(m_store.FindExtDataValue(Key(1000, L"600000", kind)).asInt(), 1);
    }
    m_store.ExecuteSaveTask(Object({ { L"Type", Json::Value(L"SaveTask") }, { L"Object", Json::Value(L"ExtData") } }));
    std::size_t files = 0;
    // Counts regular files under the whole scratch root and not just the data folder, so a kind
    // that climbed out with two dots would be noticed there.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root)) files += entry.is_regular_file();
    EXPECT_EQ(files, 0u);
    // A single dot inside the name is allowed.
    EXPECT_EQ(ExtDataMgr::ExtDataFilePath(1000, L"Kind.v2"),
              platform::Utf8ToWide(DataPath("1000/ExtData/Kind.v2.json").string()));
}

TEST_F(ExtDataMgrTest, RecordTakesTypedMembersOnly)
{
    const DataKey key = Key(1000, L"600000", L"StockBaseData");
    ExtDataRecord record;
    // The -1 values mark what the call leaves alone, so skipped members can be told from written
    // ones.
    record.Member1002 = -1;
    record.Reals.fill(-1.0);
    EXPECT_FALSE(m_store.GetExtDataRecord(key, record));

    m_store.SetExtDataValue(key, Parse(R"({"1002": 12, "1003": 2.5, "1010": 3, "1011": "4", "1012": null,
                                          "1013": true, "1015": 1e3, "1017": -7.25})"));
    EXPECT_FALSE(m_store.GetExtDataRecord(Key(1000, L"600001", L"StockBaseData"), record));
    EXPECT_EQ(record.Member1002, -1);
    ASSERT_TRUE(m_store.GetExtDataRecord(key, record));
    EXPECT_EQ(record.Member1002, 12);
    // The nine places stand for 1003 and then 1010 to 1017. Text, null and true at 1011 to 1013
    // are skipped, as are the absent 1014 and 1016, while 1e3 at 1015 arrives as 1000.
    EXPECT_EQ(record.Reals, (std::array<double, 9> { 2.5, 3, -1, -1, -1, -1, 1000, -1, -7.25 }));

    m_store.SetExtDataValue(key, Parse(R"({"1002": 1.5})"));
    ASSERT_TRUE(m_store.GetExtDataRecord(key, record));
    // 1.5 is no whole number, so the 12 from the earlier call stays.
    EXPECT_EQ(record.Member1002, 12);
    m_store.SetExtDataValue(key, Json::Value(L"text"));
    // The result says whether the key has a value, not whether any member was filled in.
    EXPECT_TRUE(m_store.GetExtDataRecord(key, record));
}

TEST_F(ExtDataMgrTest, RemoveAndClearDropValues)
{
    const DataKey a = Key(1000, L"600000", L"K");
    const DataKey b = Key(1000, L"600001", L"K");
    m_store.RemoveExtDataValue(a);
    // Removing a key that is not there must not create its unit.
    EXPECT_FALSE(m_store.GetExtDataUnit(a));
    m_store.SetExtDataValue(a, Json::Value(1));
    m_store.SetExtDataValue(b, Json::Value(2));
    m_store.RemoveExtDataValue(a);
    EXPECT_TRUE(m_store.FindExtDataValue(a).isNull());
    EXPECT_EQ(m_store.FindExtDataValue(b).asInt(), 2);
    const auto unit = m_store.GetExtDataUnit(b);
    ASSERT_TRUE(unit);
    // The removed code disappears from the data altogether; it does not stay behind as a null
    // member.
    EXPECT_EQ(unit->GetData(), Object({ { L"600001", 2 } }));

    m_store.Clear();
    EXPECT_FALSE(m_store.GetExtDataUnit(b));
    EXPECT_TRUE(m_store.FindExtDataValue(b).isNull());
}

TEST_F(ExtDataMgrTest, DestroyingTheInstanceEndsItsSaveThreadAfterItsTasks)
{
    ExtDataMgr& store = ExtDataMgr::Instance();
    EXPECT_EQ(&ExtDataMgr::Instance(), &store);
    ASSERT_TRUE(store.StartSaveThread());
    // Starting a thread that already runs counts as success.
    ASSERT_TRUE(store.StartSaveThread());
    store.SetExtDataValue(Key(1000, L"X", L"A"), Json::Value(1));
    store.QueueSave(Key(1000, L"X", L"A"));
    // Destruction has to finish the queued save first, as the file is read right after it.
    ExtDataMgr::DestroyInstance();
    EXPECT_EQ(ReadKindFile(1000, "A")[L"X"].asInt(), 1);
    // Instance now returns a new, empty store. The file is still on disk, but finding a value does
    // not load it.
    EXPECT_TRUE(ExtDataMgr::Instance().FindExtDataValue(Key(1000, L"X", L"A")).isNull());
    // Drops the store that the line above created, so it does not reach into other tests.
    ExtDataMgr::DestroyInstance();
}

}  // namespace ext_data_mgr_test
