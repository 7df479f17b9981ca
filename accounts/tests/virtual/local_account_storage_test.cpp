// Saving and loading a virtual account's local data through the real database service.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "storage_fixture.h"
#include "sdk/codec/base64.h"
#include "sdk/json/reader.h"

namespace storagetest {
namespace {

namespace fs = std::filesystem;

// Joins the raw bytes of the folder's files for a text search. Binary mode keeps the bytes as they
// are on disk, and subfolders are not entered. The order of the files is up to the file system, so
// nothing may depend on it.
std::string ReadFolderBytes(const fs::path& folder)
{
    std::string all;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), {});
    }
    return all;
}

// Pins both naming schemes with literal results. Data already on disk is found by these names, so
// a change in either would make a store open another database or miss its records. An account
// without an ID still gets a fixed database name.
TEST_F(StorageTest, TheDatabaseIsNamedAfterTheAccountIdAndKeysAfterTheirCompactText)
{
    Handle<accounttest::LocalDataOwner> unnamed { new accounttest::LocalDataOwner(Json::Value()) };
    LocalAccountStorage storage;
    storage.SetOwner(unnamed.get());
    EXPECT_EQ(storage.DatabaseName(), L"VAccount_E0D1BA0E8355277E816BB5768C6C9B35");
    EXPECT_EQ(LocalAccountStorage::KeyName(Json::Value(L"abc")), L"IgBhAGIAYwAiAAoA");

    // The way back must give an equal value, since a load rebuilds its map keys from nothing but
    // the member names.
    Json::Value key;
    ASSERT_TRUE(LocalAccountStorage::KeyFromName(LocalAccountStorage::KeyName(plan), key));
    EXPECT_EQ(key, plan);
    // The names fail at different stages: some are not valid Base64, one decodes to JSON that is
    // cut off, and one decodes to brackets nested 5000 deep.
    const std::wstring badNames[] = { L"", L"!!!", L"not base64 at all", Veko::Utility::Base64EncodeWText(L"{\"a\":"),
                                      Veko::Utility::Base64EncodeWText(std::wstring(5000, L'[')) };
    for (const std::wstring& name : badNames) {
        SCOPED_TRACE(testing::PrintToString(std::string(name.begin(), name.end())));
        // Starts as 5 so that the null check below proves that a failed call clears its output; a
        // value that began as null would pass even if it were left untouched.
        Json::Value read(5);
        EXPECT_FALSE(LocalAccountStorage::KeyFromName(name, read));
        EXPECT_TRUE(read.isNull());
    }
}

// Fills the containers, saves, restarts the database and loads into a new store, so what comes
// back can have come only from the files. Two entries have no content, an account without
// pre-orders and a detail without watches, and they are treated differently: the account survives
// and the empty watch set does not.
TEST_F(StorageTest, SaveThenLoadAfterARestartGivesBackEqualContainers)
{
    const Json::Value other = accounttest::LocalDataStage::EntityID(L"EA2");
    const Json::Value secondPlan = Veko::Account::NewTradePlanID();
    std::map<Json::Value, LocalAccountStorage::KVMgr::InnerMap> preOrders, orders;
    std::map<Json::Value, Json::Value> details, plans, detailPlans;
    decltype(LocalAccountStorage::PlanDetailIndex) planDetails;
    std::map<Json::Value, std::set<LocalAccountStorage::OrderWatch>> watches;
    Json::Value userData;
    {
        auto storage = NewStorage();
        std::lock_guard lock(dataLock);
        storage->SetTradePlan(plan, Record({ { L"Name", L"一号" } }));
        storage->SetTradePlan(secondPlan, Record({ { L"Name", L"二号" } }));
        const Json::Value detail = storage->AddPositionDetail(plan, ea, 2, OpenOrder(2), Record({ { L"Note", 1 } }));
        // Two requests on one detail: 12 is accepted below and becomes order O12, while 11 stays a
        // pre-order. The save therefore holds both forms at once, together with the detail's
        // watches.
        storage->AddPreOrder(ea, 11, OpenOrder(2), plan, detail, {});
        storage->AddPreOrder(ea, 12, OpenOrder(1), plan, detail, {});
        ASSERT_TRUE(storage->AcceptOrder(ea, 12, Json::Value(L"O12")));
        storage->PreOrders.Touch(other);        // an account whose pre-orders are all gone
        storage->OrderWatchs[Json::Value(L"lonely")];  // a detail with an empty watch set
        storage->UserData = Record({ { L"EnablePersistent", true } });
        storage->Save();

        // An empty watch set is left out of the unit altogether, while an account without
        // pre-orders keeps its member with a null value.
        EXPECT_FALSE(Unit(*storage, L"OrderWatchs").isMember(LocalAccountStorage::KeyName(Json::Value(L"lonely"))));
        EXPECT_TRUE(Unit(*storage, L"PreOrders")[LocalAccountStorage::KeyName(other)].isNull());
        // Kept for the comparison after the restart.
        preOrders = storage->PreOrders.Data();
        orders = storage->Orders.Data();
        details = storage->PositionDetails;
        plans = storage->TradePlans;
        detailPlans = storage->DetailPlanIndex;
        planDetails = storage->PlanDetailIndex;
        watches = storage->OrderWatchs;
        // The set was not written, so the expected watches must not contain it either.
        watches.erase(Json::Value(L"lonely"));
        userData = storage->UserData;
        // The containers were copied above because this destroys the store. It has to go before
        // the restart, as a store holds on to the database it opened.
        storage.reset();
        stage.RestartDatabase();

        auto loaded = NewStorage();
        loaded->Load();
        EXPECT_EQ(loaded->PreOrders.Data(), preOrders);
        // The call to at throws for a missing key, so this shows that the account itself came back
        // and not merely that it has no pre-orders.
        EXPECT_EQ(loaded->PreOrders.Data().at(other).size(), 0u);
        EXPECT_EQ(loaded->Orders.Data(), orders);
        // The plan was given to the pre-order, so finding it here shows that it was carried over
        // to the order on acceptance and then survived the save.
        EXPECT_EQ(loaded->Orders.Get(ea, Json::Value(L"O12"))[L"TradePlanID"], plan);
        // A real without a fraction comes back from the file as an integer: compared as text.
        ASSERT_EQ(loaded->PositionDetails.size(), details.size());
        // The sizes were found equal above, so looking up the expected keys one by one is enough:
        // no extra record can go unnoticed.
        for (const auto& [id, record] : details)
            EXPECT_EQ(loaded->PositionDetails.at(id).toFastString(), record.toFastString());
        EXPECT_EQ(loaded->TradePlans, plans);
        EXPECT_EQ(loaded->DetailPlanIndex, detailPlans);
        EXPECT_EQ(loaded->PlanDetailIndex, planDetails);
        EXPECT_EQ(loaded->OrderWatchs, watches);
        EXPECT_EQ(loaded->UserData, userData);
        EXPECT_EQ(loaded->OrderWatchs.count(Json::Value(L"lonely")), 0u);
    }
}

TEST_F(StorageTest, EmptyContainersAreWrittenAsNullAndComeBackEmpty)
{
    auto storage = NewStorage();
    std::lock_guard lock(dataLock);
    // One plan, even with an empty record, makes its unit an object. The contrast with the null
    // units shows that null stands for an empty container and not for a save that failed.
    storage->TradePlans[plan] = Record({});
    storage->Save();
    for (const wchar_t* section : { L"PreOrders", L"Orders", L"PositionDetails", L"MapIndexes", L"OrderWatchs" }) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(section)));
        EXPECT_TRUE(Unit(*storage, section).isNull());
    }
    EXPECT_TRUE(Unit(*storage, L"TradePlans").isObject());

    // Put into memory after the save. The load reads a null unit for the pre-orders and must clear
    // the container, so the entry has to be gone; merging would keep it.
    storage->PreOrders.Set(ea, Json::Value(1), Record({}));
    storage->Load();
    EXPECT_TRUE(storage->PreOrders.Data().empty());
    EXPECT_EQ(storage->TradePlans.size(), 1u);
}

// The two indexes load differently: the detail's plan is replaced, while the plan's set of details
// is added to. D1 is first stored under plan and then under secondPlan, so after two loads it
// points to secondPlan but is listed under both.
TEST_F(StorageTest, LoadingTwiceKeepsPlanEntriesTheSecondIndexNoLongerHolds)
{
    auto storage = NewStorage();
    std::lock_guard lock(dataLock);
    const Json::Value secondPlan = Veko::Account::NewTradePlanID();
    SetUnit(*storage, L"MapIndexes",
            Record({ { LocalAccountStorage::KeyName(Json::Value(L"D1")).c_str(), plan } }));
    storage->Load();
    SetUnit(*storage, L"MapIndexes",
            Record({ { LocalAccountStorage::KeyName(Json::Value(L"D1")).c_str(), secondPlan } }));
    storage->Load();

    EXPECT_EQ(storage->DetailPlanIndex.at(Json::Value(L"D1")), secondPlan);
    EXPECT_EQ(storage->PlanDetailIndex.at(plan).count(Json::Value(L"D1")), 1u);
    EXPECT_EQ(storage->PlanDetailIndex.at(secondPlan).count(Json::Value(L"D1")), 1u);
}

TEST_F(StorageTest, ANonPersistentStorageNeitherSavesNorLoadsAndReportsOnlyItsFixedStatus)
{
    auto storage = NewStorage();
    std::lock_guard lock(dataLock);
    storage->TradePlans[plan] = Record({ { L"Name", L"old" } });
    storage->Save();
    // Switched off after one save, so the database holds "old" while memory is about to hold
    // "new". The difference tells the two ignored calls apart.
    storage->SetPersistent(false);

    storage->TradePlans[plan] = Record({ { L"Name", L"new" } });
    storage->Save();
    storage->Load();
    // A load that ran would have brought "old" back into memory, and a save that ran would have
    // put "new" into the unit. Both checks are needed to show that neither did.
    EXPECT_EQ(storage->TradePlans[plan][L"Name"], Json::Value(L"new"));
    EXPECT_EQ(Unit(*storage, L"TradePlans")[LocalAccountStorage::KeyName(plan)][L"Name"], Json::Value(L"old"));

    Json::Value status;
    storage->GetStorageStatus(status);
    // Compares the whole object, so a further member in the status of a non-persistent store would
    // fail the test.
    EXPECT_EQ(status, Record({ { L"ReconcileStatus", false }, { L"DataTradeDate", 0 } }));

    storage->SetPersistent(true);
    // Cleared so that the members checked below must come from the second call.
    status = Json::Value();
    storage->GetStorageStatus(status);
    EXPECT_EQ(status[L"SaveFlag"], Json::Value(true));
    EXPECT_EQ(status[L"LastSaveTime"], Json::Value(0));
}

// A crash between the writes of "Orders" and "PreOrders" left a pre-order beside its order.
TEST_F(StorageTest, LoadDropsAPreOrderThatAlreadyBecameAnOrder)
{
    auto storage = NewStorage();
    std::lock_guard lock(dataLock);
    const Json::Value detail = storage->AddPositionDetail(plan, ea, 1, OpenOrder(1), {});
    storage->AddPreOrder(ea, 7, OpenOrder(1), plan, detail, {});
    storage->AddPreOrder(ea, 8, OpenOrder(3), plan, detail, {});
    storage->Save();
    // Taken while requests 7 and 8 are both still pre-orders. Writing it back after 7 has become
    // O7 gives the state of a crash in which the orders were written and the pre-orders were not.
    const Json::Value before = Unit(*storage, L"PreOrders");
    const Json::Value watchesBefore = Unit(*storage, L"OrderWatchs");
    ASSERT_TRUE(storage->AcceptOrder(ea, 7, Json::Value(L"O7")));
    storage->Save();
    SetUnit(*storage, L"PreOrders", before);
    // The watches go back as well, so the load finds the detail still watching request 7.
    SetUnit(*storage, L"OrderWatchs", watchesBefore);

    // Request number 8 again, but on another trading day: a new trade-API user's request.
    Json::Value restarted = Unit(*storage, L"Orders");
    Json::Value order = storage->Orders.Get(ea, Json::Value(L"O7"));
    // The order is a copy of O7 that differs in request number, trading day and ID. It shares its
    // number with the waiting pre-order 8 but not the day.
    order[L"RequestNo"] = 8;
    order[L"TradeDate"] = 20260102;
    order[L"OrderID"] = L"O8";
    restarted[LocalAccountStorage::KeyName(ea)][LocalAccountStorage::KeyName(Json::Value(L"O8"))] = order;
    SetUnit(*storage, L"Orders", restarted);

    storage->Load();
    // Request 7 is dropped because O7 has the same number and day. Request 8 stays although O8 has
    // its number, since the days differ. Matching on the number alone would lose a pre-order that
    // is still waiting.
    EXPECT_FALSE(storage->PreOrders.Has(ea, Json::Value(7)));
    EXPECT_TRUE(storage->PreOrders.Has(ea, Json::Value(8)));
    EXPECT_TRUE(storage->Orders.Has(ea, Json::Value(L"O7")));
    // The watch on request 7 goes with its pre-order; left behind, it would point to something
    // that no longer exists.
    const std::set<LocalAccountStorage::OrderWatch> watches { { ea, Json::Value(8) } };
    EXPECT_EQ(storage->OrderWatchs.at(detail), watches);
}

// Units of another shape than the data: never read, never lost.
TEST_F(StorageTest, ASectionOfTheWrongShapeIsKeptAsDamagedAndNotRead)
{
    struct Case {
        const wchar_t* section;
        Json::Value stored;
    };
    Json::Value arrayOfRecords(Json::arrayValue);
    arrayOfRecords.append(Record({ { L"OrderID", L"O1" } }));
    // The outer value has the right shape here, and the fault lies one level down: a number stands
    // where the account's orders should be. The whole section is refused, not just that account.
    Json::Value innerNumber(Json::objectValue);
    innerNumber[LocalAccountStorage::KeyName(ea)] = 5;
    const Case cases[] = {
        { L"PreOrders", arrayOfRecords },       { L"Orders", Json::Value(L"text") },
        { L"Orders", innerNumber },             { L"PositionDetails", Json::Value(12) },
        { L"TradePlans", Json::Value(true) },   { L"MapIndexes", arrayOfRecords },
        { L"OrderWatchs", Json::Value(L"[]") },
    };
    auto storage = NewStorage();
    std::lock_guard lock(dataLock);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.section)));
        // Saved first so that the other units are sound, and exactly one is then overwritten with
        // the case's value.
        storage->Orders.Set(ea, Json::Value(L"kept"), Record({}));
        storage->TradePlans[plan] = Record({});
        storage->Save();
        // The count of lines below must cover this case alone, as the log is shared by the loop's
        // passes.
        stage.log->lines.clear();
        SetUnit(*storage, c.section, c.stored);

        storage->Load();
        // When the orders or plans are the damaged section, the load leaves that container as it
        // was in memory instead of emptying it. In the other cases the entries come back from
        // their sound units.
        EXPECT_TRUE(storage->Orders.Has(ea, Json::Value(L"kept")));
        EXPECT_EQ(storage->TradePlans.count(plan), 1u);
        EXPECT_EQ(Unit(*storage, (std::wstring(c.section) + L".Damaged").c_str()), c.stored);
        const auto lines = stage.Lines(30);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find(c.section), std::wstring::npos);

        // The next save writes a proper unit under the section's own name and must leave the copy
        // under the ".Damaged" name alone, as it is the one place where the old content remains.
        storage->Save();
        EXPECT_EQ(Unit(*storage, (std::wstring(c.section) + L".Damaged").c_str()), c.stored);
    }
}

TEST_F(StorageTest, BadNamesAndWatchEntriesAreReadWithTheirFallbacksAndOneLineEach)
{
    auto storage = NewStorage();
    std::lock_guard lock(dataLock);
    Json::Value details(Json::objectValue);
    // This name cannot be turned into a key, so the record is read under the null key and not
    // dropped. D1 next to it shows that one bad name does not spoil its neighbours.
    details[L"%%%"] = Record({ { L"Volume", 1 } });
    details[LocalAccountStorage::KeyName(Json::Value(L"D1"))] = Record({ { L"Volume", 2 } });
    Json::Value orders(Json::objectValue);
    orders[LocalAccountStorage::KeyName(ea)][LocalAccountStorage::KeyName(Json::Value(L"O1"))] = Record({});
    // Nested past the reader's limit: read as a bad name, never an abort at login.
    orders[Veko::Utility::Base64EncodeWText(std::wstring(5000, L'['))][LocalAccountStorage::KeyName(Json::Value(L"O2"))] =
        Record({ { L"OrderID", L"O2" } });
    Json::Value watches(Json::objectValue);
    Json::Value entries(Json::arrayValue);
    entries.append(Record({ { L"EAccount", ea }, { L"OrderKey", L"O1" } }));
    entries.append(Record({ { L"EAccount", ea } }));  // names no order: dropped
    entries.append(Json::Value(3));                   // the same
    watches[LocalAccountStorage::KeyName(Json::Value(L"D1"))] = entries;
    // An object where a list of watches is expected: the load makes no entry for D2, not even an
    // empty one.
    watches[LocalAccountStorage::KeyName(Json::Value(L"D2"))] = Record({});
    SetUnit(*storage, L"PositionDetails", details);
    SetUnit(*storage, L"Orders", orders);
    SetUnit(*storage, L"OrderWatchs", watches);

    storage->Load();
    // The null key is the fallback for an unreadable name, here for a detail and further down for
    // an account, whose order O2 stays reachable under it.
    EXPECT_EQ(storage->PositionDetails.at(Json::Value())[L"Volume"], Json::Value(1));
    EXPECT_EQ(storage->PositionDetails.at(Json::Value(L"D1"))[L"Volume"], Json::Value(2));
    const std::set<LocalAccountStorage::OrderWatch> expected { { ea, Json::Value(L"O1") } };
    EXPECT_EQ(storage->OrderWatchs.at(Json::Value(L"D1")), expected);
    EXPECT_EQ(storage->OrderWatchs.count(Json::Value(L"D2")), 0u);
    EXPECT_TRUE(storage->Orders.Has(ea, Json::Value(L"O1")));
    EXPECT_EQ(storage->Orders.Get(Json::Value(), Json::Value(L"O2"))[L"OrderID"], Json::Value(L"O2"));
    EXPECT_EQ(stage.Lines(30).size(), 4u);
}

// Names that stand for one key leave fewer records than the unit held: what was read is kept,
// and so is the unit as it was, or the next save would drop the rest for good.
TEST_F(StorageTest, NamesCollapsingOntoOneKeyKeepTheUnitAsDamaged)
{
    struct Case {
        const wchar_t* section;
        Json::Value stored;
    };
    Json::Value twoBadNames(Json::objectValue);
    // Both names are unreadable and so become the null key. Two records go in and one can stay,
    // which is the loss that the load has to notice.
    twoBadNames[L"%%%"] = Record({ { L"Volume", 1 } });
    twoBadNames[L"$$$"] = Record({ { L"Volume", 3 } });
    // The same key spelt twice: with and without the space the reader skips.
    Json::Value twoSpellings(Json::objectValue);
    // One inner member has the usual name for key 7 and the other encodes the same number with a
    // space in front. Both names are valid, so this loss happens without any bad name.
    twoSpellings[LocalAccountStorage::KeyName(ea)][LocalAccountStorage::KeyName(Json::Value(7))] = Record({ { L"OrderID", L"a" } });
    twoSpellings[LocalAccountStorage::KeyName(ea)][Veko::Utility::Base64EncodeWText(L" 7\n")] = Record({ { L"OrderID", L"b" } });
    Json::Value twoAccounts(Json::objectValue);
    // The collapse happens among the accounts here. The request numbers 1 and 2 differ, so both
    // records could fit under the null account, yet the unit still counts as damaged.
    twoAccounts[L"%%%"][LocalAccountStorage::KeyName(Json::Value(1))] = Record({});
    twoAccounts[L"$$$"][LocalAccountStorage::KeyName(Json::Value(2))] = Record({});
    const Case cases[] = { { L"PositionDetails", twoBadNames }, { L"TradePlans", twoBadNames },
                           { L"Orders", twoSpellings },         { L"PreOrders", twoAccounts } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.section)));
        // A new store for each case starts with empty containers, so the sizes checked below come
        // from this case's unit.
        auto storage = NewStorage();
        std::lock_guard lock(dataLock);
        stage.log->lines.clear();
        SetUnit(*storage, c.section, c.stored);

        storage->Load();
        const Json::Value emptyKey;
        if (std::wstring(c.section) == L"PositionDetails") {
            EXPECT_EQ(storage->PositionDetails.size(), 1u);
            EXPECT_TRUE(storage->PositionDetails.count(emptyKey));
        }
        // Which of the two records wins is left open; the test asks only that key 7 is present.
        if (std::wstring(c.section) == L"Orders") {
            EXPECT_TRUE(storage->Orders.Has(ea, Json::Value(7)));
        }
        // The save replaces the section with the reduced records and the second load reads those.
        // The copy must still equal the original unit afterwards and not the reduced one.
        storage->Save();
        storage->Load();
        EXPECT_EQ(Unit(*storage, (std::wstring(c.section) + L".Damaged").c_str()), c.stored);
        // Looks for one line that names both the section and its copy, and allows others beside
        // it, since an unreadable name may be reported too.
        bool told = false;
        for (const auto& line : stage.Lines(30))
            told = told || (line.text.find(c.section) != std::wstring::npos && line.text.find(L".Damaged") != std::wstring::npos);
        EXPECT_TRUE(told);
    }
}

// The seven units' values as a whole unit of either form holds them: its compact text, or
// (files of the earlier form) members beside the generation.
Json::Value WholeSections(const Json::Value& whole)
{
    // A whole unit without this member has the earlier form and is returned as it is, with its
    // generation still among the members. Callers should therefore look sections up by name.
    if (!whole.isMember(L"Sections")) return whole;
    Json::Value sections;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(whole[L"Sections"].isString());
    EXPECT_TRUE(Json::Reader().parse(whole[L"Sections"].asString(), sections, false));
    return sections;
}

// Each save goes whole into one unit beside the seven, which keep their form for what reads them;
// the whole unit holds them as one text. Units of another save beside it are not read, also where
// the whole unit has the earlier form.
TEST_F(StorageTest, ASaveIsKeptWholeAndTheLoadTakesItOverUnitsOfAnotherSave)
{
    for (const bool earlierForm : { false, true }) {
        SCOPED_TRACE(earlierForm ? "members" : "text");
        auto storage = NewStorage();
        std::lock_guard lock(dataLock);
        storage->TradePlans[plan] = Record({ { L"Name", L"一号" } });
        storage->Orders.Set(ea, Json::Value(L"O1"), Record({ { L"OrderID", L"O1" } }));
        storage->UserData = Record({ { L"EnablePersistent", true } });
        storage->Save();
        // Kept from the first of two saves in a row, so the second can be checked to count one
        // higher although nothing changed in between.
        const Json::Value first = Unit(*storage, LocalAccountStorage::WholeSaveName);
        storage->Save();
        Json::Value whole = Unit(*storage, LocalAccountStorage::WholeSaveName);
        EXPECT_EQ(whole[L"Generation"].asInt(), first[L"Generation"].asInt() + 1);
        ASSERT_TRUE(whole[L"Sections"].isString()) << testing::PrintToString(whole);
        const Json::Value sections = WholeSections(whole);
        for (const wchar_t* name : LocalAccountStorage::SectionNames) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
            EXPECT_TRUE(sections.isMember(name));
            // The text and the separate unit must agree for every section, or a load would give
            // different books depending on which of them it took.
            EXPECT_EQ(sections[name], Unit(*storage, name));
        }

        const auto database = stage.database->OpenStorage(storage->DatabaseName(), Json::Value());
        if (earlierForm) {
            // Builds the earlier form by hand from the sections just saved, with the generation
            // beside them. The variable whole is replaced too, because the generation is compared
            // with it again after the load.
            Json::Value members = sections;
            members[L"Generation"] = whole[L"Generation"];
            database->OpenUnit(LocalAccountStorage::WholeSaveName, Json::Value())->SetData(members);
            whole = members;
        }
        // Units of a newer save whose whole unit never reached the disk (a kill between the files).
        database->OpenUnit(L"Orders", Json::Value())->SetData(Json::Value());
        // The orders are emptied and the plans replaced, while the whole unit keeps the old
        // content. From here on a load shows by its result which of the two it read.
        database->OpenUnit(L"TradePlans", Json::Value())->SetData(Record({ { L"x", 1 } }));
        stage.RestartDatabase();
        auto loaded = NewStorage();
        loaded->Load();
        // The plan and the order exist only in the whole unit by now, so finding them proves that
        // it was preferred.
        EXPECT_EQ(loaded->TradePlans.at(plan)[L"Name"], Json::Value(L"一号"));
        EXPECT_TRUE(loaded->Orders.Has(ea, Json::Value(L"O1")));
        EXPECT_EQ(loaded->UserData, storage->UserData);
        loaded->Save();
        const Json::Value again = Unit(*loaded, LocalAccountStorage::WholeSaveName);
        // The count carries on from the generation that was loaded. Starting again would make a
        // newer save look older than the one before it.
        EXPECT_EQ(again[L"Generation"].asInt(), whole[L"Generation"].asInt() + 1);
        EXPECT_EQ(WholeSections(again), sections);
        // The load did not use the altered unit, and nothing changed in memory since. The save
        // must still write this unit again, or it would stay out of step with the whole one.
        EXPECT_EQ(Unit(*loaded, L"Orders"), sections[L"Orders"]);
        // Both stores are released before the restart so that neither holds on to the old database
        // when the next form is tried.
        loaded.reset();
        storage.reset();
        stage.RestartDatabase();
    }
}

// A whole unit that cannot be one save is kept aside; the seven units are read as before.
TEST_F(StorageTest, AWholeSaveOfTheWrongShapeIsKeptAsDamagedAndTheUnitsAreRead)
{
    // Together these two show that the generation and all seven sections are required: one has the
    // sections without a generation, the other a generation without UserData.
    Json::Value withoutGeneration(Json::objectValue);
    Json::Value missingUnit(Json::objectValue);
    missingUnit[L"Generation"] = 3;
    for (const wchar_t* name : LocalAccountStorage::SectionNames) {
        // Assigning null still creates the member. The check is therefore about a section being
        // present, as null is a valid content for an empty one.
        withoutGeneration[name] = Json::Value();
        if (std::wstring(name) != L"UserData") missingUnit[name] = Json::Value();
    }
    const auto textOf = [](const Json::Value& sections) {
        Json::Value whole(Json::objectValue);
        whole[L"Generation"] = 4;
        whole[L"Sections"] = sections;
        return whole;
    };
    Json::Value missingInText = missingUnit;
    // In the text form the generation stands outside the text, so it is taken out here. That
    // leaves the absence of UserData as the reason for the refusal.
    missingInText.removeMember(L"Generation");
    const Json::Value cases[] = {
        Json::Value(L"text"), Json::Value(Json::arrayValue), withoutGeneration, missingUnit,
        // The text torn, of another kind, not a text, short of a unit, nested past the reader's limit.
        textOf(Json::Value(L"{\"PreOrders\":{")), textOf(Json::Value(L"[]")), textOf(Json::Value(5)),
        textOf(Json::Value(missingInText.toFastString())), textOf(Json::Value(std::wstring(1000, L'[')))
    };
    for (const Json::Value& stored : cases) {
        SCOPED_TRACE(testing::PrintToString(stored));
        auto storage = NewStorage();
        std::lock_guard lock(dataLock);
        // This save writes the separate units soundly; just the whole unit is overwritten
        // afterwards. The plan can then reach the new store only through the separate units.
        storage->TradePlans[plan] = Record({ { L"Name", L"kept" } });
        storage->Save();
        stage.log->lines.clear();
        stage.database->OpenStorage(storage->DatabaseName(), Json::Value())
            ->OpenUnit(LocalAccountStorage::WholeSaveName, Json::Value())
            ->SetData(stored);

        auto loaded = NewStorage();
        loaded->Load();
        EXPECT_EQ(loaded->TradePlans.at(plan)[L"Name"], Json::Value(L"kept"));
        // The refused value is copied unchanged, whatever its kind, under the unit's name with the
        // same suffix that damaged sections get.
        EXPECT_EQ(Unit(*loaded, L"WholeSave.Damaged"), stored);
        ASSERT_EQ(stage.Lines(30).size(), 1u);
        EXPECT_NE(stage.Lines(30)[0].text.find(L"WholeSave"), std::wstring::npos);
    }
}

TEST_F(StorageTest, ATenMegabyteSectionGoesToDiskAndBack)
{
    {
        auto storage = NewStorage();
        std::lock_guard lock(dataLock);
        // Ten records of 1 << 20, or 1,048,576, characters each. Record i is filled with the
        // letter i places after 'a', so records that were mixed up or cut short would show.
        for (int i = 0; i < 10; ++i)
            storage->PositionDetails[Json::Value(i)] = Record({ { L"Blob", std::wstring(1 << 20, L'a' + i) } });
        storage->Save();
    }
    // The block above has ended, so the first store is gone and its lock released before the lock
    // is taken again below.
    stage.RestartDatabase();
    auto loaded = NewStorage();
    std::lock_guard lock(dataLock);
    loaded->Load();
    ASSERT_EQ(loaded->PositionDetails.size(), 10u);
    // Key 9 gives 'a' + 9, which is 'j'. The comparison covers the full length of the last record.
    EXPECT_EQ(loaded->PositionDetails.at(Json::Value(9))[L"Blob"].asString(), std::wstring(1 << 20, L'j'));
}

TEST_F(StorageTest, WithoutTheDatabaseServiceNothingIsTouchedAndTheNextAccessTriesAgain)
{
    // Stopped before the store exists, so it has no database from an earlier access to fall back
    // on.
    stage.StopDatabase();
    auto storage = NewStorage();
    std::lock_guard lock(dataLock);
    storage->TradePlans[plan] = Record({ { L"Name", L"kept" } });
    storage->Save();
    storage->Load();
    // The load must not clear the containers when it cannot reach the database, or an outage would
    // wipe the books in memory and the next save would store the loss.
    EXPECT_EQ(storage->TradePlans[plan][L"Name"], Json::Value(L"kept"));

    stage.StartDatabase();
    // The same store object is used on purpose: it must not remember the failed attempt but has to
    // look for the service again at this access.
    storage->Save();
    EXPECT_EQ(Unit(*storage, L"TradePlans")[LocalAccountStorage::KeyName(plan)][L"Name"], Json::Value(L"kept"));
}

TEST_F(StorageTest, TheLocalSecretFromTheDataTreeProtectsTheFiles)
{
    // Set before the store is created, so it is in place when the database is first opened.
    stage.container->tree[L"jpath://KRLT/Veko/System/Trade/VirtualAccount/LocalSecret"] = L"s3cret!";
    std::wstring name;
    {
        auto storage = NewStorage();
        std::lock_guard lock(dataLock);
        storage->TradePlans[plan] = Record({ { L"Name", L"PlainWordInThePlan" } });
        storage->Save();
        // Carried out of the block because the store is gone by the time the folder is searched.
        name = storage->DatabaseName();
    }
    // The plan's name is a word that would be found if the files held it in readable form.
    EXPECT_EQ(ReadFolderBytes(stage.StorageFolder(name)).find("PlainWordInThePlan"), std::string::npos);
    stage.RestartDatabase();
    auto loaded = NewStorage();
    std::lock_guard lock(dataLock);
    loaded->Load();
    // The counterpart to the search: with the same secret still in the tree, the name comes back
    // after a restart, so it was stored and not just left out.
    EXPECT_EQ(loaded->TradePlans[plan][L"Name"], Json::Value(L"PlainWordInThePlan"));
}

}  // namespace
}  // namespace storagetest
