#include <gtest/gtest.h>

#include <malloc.h>

#include <string>

#include "DatabaseTestKit.h"
#include "database/NamedDataUnit.h"

// Its own namespace: the tests of the area are compiled together in batches.
namespace packed_units_test {

using namespace databasetest;
using Veko::Platform::NamedDataUnit;

namespace {

const Json::Value NoOptions;

long long HeapInUse() { return static_cast<long long>(mallinfo2().uordblks); }

// A record with a value of every kind, each number as the kind it is, texts held both ways,
// a lone surrogate and U+0000 in texts and names.
Json::Value Record(int n)
{
    Json::Value record(Json::objectValue);
    record[L"Int"] = Json::Value(n);
    record[L"UInt"] = Json::Value(static_cast<Json::UInt64>(n));
    record[L"Whole"] = Json::Value(static_cast<double>(n));
    record[L"Real"] = Json::Value(n + 0.1);
    record[L"Flag"] = Json::Value(n % 2 == 0);
    record[L"Nothing"] = Json::Value();
    record[L"Utf8"] = Json::Value::fromUtf8("螺纹钢 rb2701 " + std::to_string(n));
    record[L"Wide"] = Json::Value(std::wstring(L"a\0b\xD800 ", 5) + std::to_wstring(n));
    record[std::wstring(L"na\0me", 5)] = Json::Value(L"x");
    record[L"Legs"] = Json::Value(Json::arrayValue);
    record[L"Legs"].append(Json::Value(n));
    record[L"Legs"].append(Json::Value(Json::objectValue));
    record[L"Legs"].append(Json::Value(Json::arrayValue));
    return record;
}

Json::Value Book(int records)
{
    Json::Value book(Json::objectValue);
    for (int n = 0; n < records; ++n) book[L"order" + std::to_wstring(n)] = Record(n);
    return book;
}

// Values of megabytes are compared with ==: a failure would print them whole.
class PackedUnitsTest : public DatabaseFixture {};

}  // namespace

// A large unit, once its file is written, holds a fraction of its tree; every way of reading it
// gives the value back as it was, kinds of numbers and texts included, and a change made through
// the lock reaches its file and the next run.
TEST_F(PackedUnitsTest, AWrittenLargeUnitHoldsLittleAndEveryReadGivesItBackAsItWas)
{
    auto database = m_service->OpenStorage(L"db", NoOptions);
    const auto unit = database->OpenUnit(L"book", NoOptions);
    const Json::Value expected = Book(12000);
    const long long before = HeapInUse();
    Json::Value book = expected;
    const long long tree = HeapInUse() - before;
    unit->SetData(std::move(book));
    Deliver();
    const long long held = HeapInUse() - before;
    EXPECT_LT(held, tree / 4) << held << " bytes held for a tree of " << tree;

    EXPECT_TRUE(unit->GetData() == expected);
    EXPECT_EQ(database->GetUnits(Parse(L"{\"HideEmptyUnit\": true}")), Parse(L"[\"book\"]"));
    const auto& constant = static_cast<const JsonDataUnit&>(*unit);
    EXPECT_TRUE(*constant.Lock() == expected);
    constant.Unlock();
    EXPECT_FALSE(constant.TryLock());
    EXPECT_TRUE(*constant.Lock() == expected);
    constant.Unlock();
    constant.Unlock();

    // Packed again by the flush that writes the change.
    Json::Value* value = unit->Lock();
    ASSERT_TRUE(*value == expected);
    (*value)[L"order7"][L"Int"] = Json::Value(-7);
    unit->Unlock();
    Deliver();
    Json::Value changed = expected;
    changed[L"order7"][L"Int"] = Json::Value(-7);
    EXPECT_TRUE(unit->GetData() == changed);
    EXPECT_FALSE(unit->TryLock());
    EXPECT_TRUE(*unit->Lock() == changed);
    unit->Unlock();
    unit->Unlock();
    EXPECT_EQ(ReadJson(StorageFolder("db") / (FileIdOf("db", L"book") + ".sdb"))[L"order7"][L"Int"], Json::Value(-7));

    database = {};
    Restart();
    const Json::Value stored = m_service->OpenStorageUnit(L"db", L"book", NoOptions)->GetData();
    EXPECT_EQ(stored.size(), 12000u);
    EXPECT_EQ(stored[L"order7"][L"Int"], Json::Value(-7));
}

// A flush packs only the value it wrote: a change between its copy and its packing stays.
TEST_F(PackedUnitsTest, AChangeMadeWhileTheFlushWroteIsNeverPackedOver)
{
    const Json::Value written = Book(1000);
    Json::Value later = written;
    later[L"order1"][L"Int"] = Json::Value(100);
    const struct {
        const char* name;
        void (*change)(NamedDataUnit& unit, const Json::Value& later);
    } cases[] = {
        { "set", [](NamedDataUnit& unit, const Json::Value& value) { unit.SetData(value); } },
        { "moved in", [](NamedDataUnit& unit, const Json::Value& value) { unit.SetData(Json::Value(value)); } },
        { "through the lock", [](NamedDataUnit& unit, const Json::Value& value) {
              *unit.Lock() = value;
              unit.Unlock();
          } },
        { "through a lock taken by TryLock", [](NamedDataUnit& unit, const Json::Value& value) {
              ASSERT_FALSE(unit.TryLock());
              *unit.Lock() = value;
              unit.Unlock();
              unit.Unlock();
          } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NamedDataUnit unit(L"book", written, Json::Value());
        std::uint64_t change = 0;
        const Json::Value copy = unit.Snapshot(change);
        ASSERT_TRUE(copy == written);
        c.change(unit, later);
        unit.Pack(change, copy);
        EXPECT_TRUE(unit.GetData() == later);
        EXPECT_TRUE(*unit.Lock() == later);
        unit.Unlock();
    }
    // Unchanged, it is packed, and a copy taken from the packed bytes packs again.
    NamedDataUnit unit(L"book", written, Json::Value());
    std::uint64_t change = 0;
    unit.Pack(0, unit.Snapshot(change));
    const Json::Value again = unit.Snapshot(change);
    unit.Pack(change, again);
    EXPECT_TRUE(unit.GetData() == written);
    EXPECT_FALSE(unit.IsEmpty());
}

// Values the packed form cannot give back equal stay as trees, unchanged.
TEST_F(PackedUnitsTest, ValuesThatWouldNotComeBackEqualStayAsTheyAre)
{
    Json::Value gaps(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < 4000; i += 2) gaps[i] = Record(static_cast<int>(i));
    Json::Value deep = Book(200);
    for (int level = 0; level < 600; ++level) {
        Json::Value outer(Json::arrayValue);
        outer.append(std::move(deep));
        deep = std::move(outer);
    }
    for (const Json::Value& value : { gaps, deep }) {
        auto database = m_service->OpenStorage(L"db", NoOptions);
        const auto unit = database->OpenUnit(L"u", NoOptions);
        unit->SetData(value);
        Deliver();
        EXPECT_TRUE(unit->GetData() == value);
        EXPECT_TRUE(*unit->Lock() == value);
        unit->Unlock();
        Deliver();
    }
}

}  // namespace packed_units_test
