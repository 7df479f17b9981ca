/*
 * Checks the in-memory databases of the database service through the handles it gives out: which
 * calls return the same object, which units are listed, when a change is announced and how a
 * database filters message 10000002. A test opens a database from the service, takes a unit from
 * it and then looks at the unit, the container or the recorded announcements. Announcements add up
 * over a test, so its counts depend on the order of the steps before them.
 */
#include <gtest/gtest.h>

#include "DatabaseTestKit.h"
#include "ServiceTable.h"
#include "sdk/window/IDObj.h"
#include "sdk/window/MsgFilter.h"

using namespace databasetest;
using Veko::Interface::IDObjI;
using Veko::Interface::MsgFilterI;

namespace {

class MemDBTest : public DatabaseFixture {
protected:
    // Both names are pasted into the JSON text unescaped, so they must hold no quote or backslash.
    static Json::Value Body(const std::wstring& db, const std::wstring& unit)
    {
        return Parse(L"{\"DBType\": \"MemDB\", \"DBName\": \"" + db + L"\", \"UnitName\": \"" + unit + L"\"}");
    }
    // The result of the cast is used unchecked: the handle must hold a database, and that object
    // must also implement IDObjI.
    static std::wstring IdOf(const Handle<DatabaseI>& database)
    {
        return Handle<IDObjI>::DynamicCast(database)->GetID();
    }
};

}  // namespace

TEST_F(MemDBTest, TheTableRowMakesTheServiceUnderItsName)
{
    const auto& row = Veko::Platform::PlatformServiceTable()[Veko::Platform::ServiceRowId::Database];
    const auto service = Handle<Veko::Interface::DatabaseServiceI>::DynamicCast(row.create());
    ASSERT_TRUE(service);
    EXPECT_EQ(service->GetName(), L"Veko.Platform.Service.Database");
    EXPECT_EQ(service->GetProperties().at(L"Name"), L"数据存储服务");
}

TEST_F(MemDBTest, OneNameIsOneDatabaseUntilClosedAndOldHandlesKeepWorking)
{
    const auto first = m_service->OpenMemDB(L"m", Json::Value());
    ASSERT_TRUE(first);
    EXPECT_EQ(first, m_service->OpenMemDB(L"m", Json::Value()));
    EXPECT_EQ(first->GetOptions(), Parse(L"{\"DBType\": \"MemDB\", \"DBName\": \"m\"}"));
    // Registered under its object ID, where code holding the ID finds it.
    const std::wstring firstId = IdOf(first);
    // One object seen through different interfaces can have different addresses, so both sides are
    // compared as Shared pointers.
    EXPECT_EQ(m_kit.container->GetService(firstId).get(), static_cast<Veko::Utility::Shared*>(first.get()));

    // Held across the close, to show below that the unit goes on working and still belongs to the
    // first database.
    const auto kept = first->OpenUnit(L"u", Json::Value());
    m_service->CloseMemDB(L"m", Json::Value());
    EXPECT_FALSE(m_kit.container->GetService(firstId));

    const auto second = m_service->OpenMemDB(L"m", Json::Value());
    EXPECT_NE(first, second);
    EXPECT_NE(IdOf(second), firstId);
    // With HideEmptyUnit false even units without a value are listed, so null means that the new
    // database has no unit at all, not just an empty "u".
    EXPECT_TRUE(second->GetUnits(Parse(L"{\"HideEmptyUnit\": false}")).isNull());

    kept->SetData(Json::Value(5));
    EXPECT_EQ(first->OpenUnit(L"u", Json::Value())->GetData(), Json::Value(5));
    // A memory database of a name and a storage database of the same name are two databases.
    EXPECT_NE(Handle<Veko::Utility::Shared>(m_service->OpenStorage(L"m", Json::Value())),
              Handle<Veko::Utility::Shared>(second));
}

TEST_F(MemDBTest, UnitOptionsCountOnlyAsBooleans)
{
    const auto database = m_service->OpenMemDB(L"m", Json::Value());
    struct Case {
        const wchar_t* options;
        bool made;
    };
    const Case cases[] = {
        { L"{\"CreateAlways\": false}", false },
        { L"{\"CreateAlways\": 0}", true },
        { L"{\"CreateAlways\": \"false\"}", true },
        { L"null", true },
        { L"[false]", true },
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name per case, u0 to u4, so no case finds the unit of an earlier one. The case
        // with the number 0 makes u1, which the check after the loop relies on.
        const std::wstring name = L"u" + std::to_wstring(n++);
        EXPECT_EQ(bool(database->OpenUnit(name, Parse(c.options))), c.made) << c.options;
    }
    // A unit that exists comes back whatever CreateAlways says.
    EXPECT_TRUE(database->OpenUnit(L"u1", Parse(L"{\"CreateAlways\": false}")));
}

TEST_F(MemDBTest, GetUnitsListsUnitsThatHoldAValue)
{
    const auto database = m_service->OpenMemDB(L"m", Json::Value());
    // None of these holds the boolean false for HideEmptyUnit, so each must act like the default
    // and hide empty units; the number 1 is no boolean and is ignored.
    const Json::Value variants[] = { Json::Value(), Parse(L"{\"ExtThreadSafe\": false}"), Parse(L"{\"HideEmptyUnit\": 1}") };
    const auto fresh = database->OpenUnit(L"fresh", Json::Value());
    for (const auto& options : variants) EXPECT_TRUE(database->GetUnits(options).isNull());
    EXPECT_EQ(database->GetUnits(Parse(L"{\"HideEmptyUnit\": false}")), Parse(L"[\"fresh\"]"));

    // An empty object is a value: only a unit holding null counts as empty.
    fresh->SetData(Json::Value(Json::objectValue));
    for (const auto& options : variants) EXPECT_EQ(database->GetUnits(options), Parse(L"[\"fresh\"]"));

    // Clear takes the units away, not only their values, so asking for empty ones as well gives
    // null.
    database->Clear(Json::Value());
    EXPECT_TRUE(database->GetUnits(Parse(L"{\"HideEmptyUnit\": false}")).isNull());
}

TEST_F(MemDBTest, SetsAndFirstFamilyUnlocksAnnounceReadsDoNot)
{
    const auto database = m_service->OpenMemDB(L"m", Json::Value());
    const auto unit = database->OpenUnit(L"u", Json::Value());
    ASSERT_TRUE(Announcements().empty());

    unit->SetData(Json::Value(1));
    Json::Value moved(2);
    unit->SetData(std::move(moved));
    EXPECT_TRUE(moved.isNull());
    EXPECT_EQ(Announcements().size(), 2u);

    unit->GetData();
    // The const reference selects the const Lock, TryLock and Unlock, the ones for reading, whose
    // release announces nothing.
    const JsonDataUnit& reader = *unit;
    reader.Lock();
    reader.Unlock();
    // False means that the lock was taken, which is why an Unlock follows.
    EXPECT_FALSE(reader.TryLock());
    reader.Unlock();
    EXPECT_EQ(Announcements().size(), 2u);

    // Announced even though nothing changed.
    unit->Lock();
    unit->Unlock();
    ASSERT_EQ(Announcements().size(), 3u);
    for (const auto& body : Announcements()) EXPECT_EQ(body, Body(L"m", L"u"));
}

TEST_F(MemDBTest, RemovedUnitStillAnnouncesUnderItsOldNames)
{
    const auto database = m_service->OpenMemDB(L"m", Json::Value());
    const auto unit = database->OpenUnit(L"u", Json::Value());
    database->RemoveUnit(L"u", Json::Value());
    m_service->CloseMemDB(L"m", Json::Value());
    EXPECT_TRUE(Announcements().empty());

    // The unit carries the names of its database and of itself, so the announcement needs neither
    // of them to be registered any more.
    unit->SetData(Json::Value(7));
    ASSERT_EQ(Announcements().size(), 1u);
    EXPECT_EQ(Announcements()[0], Body(L"m", L"u"));
    EXPECT_EQ(unit->GetData(), Json::Value(7));
    // A new unit of that name is another unit.
    EXPECT_TRUE(m_service->OpenMemDBUnit(L"m", L"u", Json::Value())->GetData().isNull());
}

TEST_F(MemDBTest, FilterLetsThroughItsOwnDatabaseOnly)
{
    const auto database = m_service->OpenMemDB(L"A", Json::Value());
    // The object registered under the database's ID is also its message filter. FilterMsg gives 1
    // for its own database, -1 for another and 0 for a message ID it does not filter.
    const auto filter = Handle<MsgFilterI>::DynamicCast(m_kit.container->GetService(IdOf(database)));
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->GetFilteredMsgIds(), std::vector<std::uint32_t> { 10000002 });
    EXPECT_TRUE(filter->GetFilteredIds().empty());
    EXPECT_EQ(filter->FilterMsg(10000002, Body(L"A", L"u"), Json::Value()), 1);
    EXPECT_EQ(filter->FilterMsg(10000002, Body(L"B", L"u"), Json::Value()), -1);
    EXPECT_EQ(filter->FilterMsg(10000003, Body(L"A", L"u"), Json::Value()), 0);
    EXPECT_EQ(filter->FilterMsg(10000002, Json::Value(), Json::Value()), -1);
    // A database with the empty name takes bodies without a text "DBName".
    const auto unnamed = Handle<MsgFilterI>::DynamicCast(m_service->OpenMemDB(L"", Json::Value()));
    EXPECT_EQ(unnamed->FilterMsg(10000002, Parse(L"{\"DBName\": 3}"), Json::Value()), 1);
}

TEST_F(MemDBTest, StopClosesEveryDatabaseAndStopsListening)
{
    const auto memory = m_service->OpenMemDB(L"m", Json::Value());
    const auto storage = m_service->OpenStorage(L"s", Json::Value());
    // One registration serves both databases: the service listens, not each database.
    EXPECT_EQ(m_kit.normal->Registrations(10000002), 1u);
    m_service->OnStop();
    EXPECT_EQ(m_kit.normal->Registrations(10000002), 0u);
    // The handles are still held here, so the databases leave the container because of the stop
    // and not because they were destroyed.
    EXPECT_FALSE(m_kit.container->GetService(IdOf(memory)));
    EXPECT_FALSE(m_kit.container->GetService(IdOf(storage)));
    EXPECT_NE(m_service->OpenMemDB(L"m", Json::Value()), memory);
    // The check above opened a database after the stop, so OnStop must accept a second call and
    // close that one.
    m_service->OnStop();
}

TEST_F(MemDBTest, OpenMemDBUnitMakesDatabaseAndUnit)
{
    // Unlike OpenUnit on a database, this call makes the unit even when CreateAlways is false.
    const auto unit = m_service->OpenMemDBUnit(L"m", L"u", Parse(L"{\"CreateAlways\": false}"));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit, m_service->OpenMemDB(L"m", Json::Value())->OpenUnit(L"u", Json::Value()));
}
