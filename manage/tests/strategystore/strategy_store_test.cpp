// Instances outlive the program through the Database service's persistent "StrategyMgr": the
// staged ZRSvc in an installation of the test's own, a manager started, stopped and started
// again as the terminal would at its next start.
#include <gtest/gtest.h>

#include "ManageInstallation.h"
#include "StrategyTestKit.h"
#include "manage/strategy/StgyParamSet.h"
#include "manage/strategy/StrategyInst.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace strategytest {

namespace {

using managetest::ManageInstallation;
using Veko::Strategy::StrategyInst;

// Runs managers one after another over a single persistent store and compares what a later one
// makes of the units that an earlier one, or the case itself, left there. The fixture empties the
// store before each case. Start then builds a manager that restores the stored instances while it
// initialises, so units have to be written before Start is called. Units and Unit read the store
// directly, past the manager, so the records are checked apart from the instances made of them.
const testing::Environment* const installation = ManageInstallation::Register("manage_strategy_store");

class StrategyStorage : public testing::Test {
protected:
    StrategyStorage()
    {
        // One catalogue for every case: the file cache keeps the first it read.
        WriteJson(ManageInstallation::Get().Root() / "Cfg" / "Strategy" / "stgyCfg.json",
                  Catalogue({ CatalogueGroup(L"示例", { CatalogueItem(L"X", 1), CatalogueItem(L"G", 2, 1) }) }));
        const auto service = Veko::Kernel::GetNamedService<Veko::Interface::DatabaseServiceI, L"Database">();
        // Each step is guarded, as an ASSERT cannot be used in a constructor; without the service
        // the handle stays empty, and the first case reports that.
        if (service) database = service->OpenStorage(L"StrategyMgr");
        // Cleared before a case and not after it, so units left by a case that stopped early
        // cannot count in the next.
        if (database) database->Clear();
    }

    // A manager as the next start of the terminal makes it.
    std::shared_ptr<StrategyManager> Start()
    {
        auto manager = std::make_shared<StrategyManager>();
        // The factories are registered before the manager is initialised, because that is when
        // stored instances come back: the cases count them right after Start.
        RegisterRecording(*manager, L"X");
        RegisterRecording(*manager, L"G");
        manager->InitStrategyManager();
        return manager;
    }
    std::vector<std::wstring> Units()
    {
        std::vector<std::wstring> names;
        for (const Json::Value& name : database->GetUnits()) names.push_back(name.asString());
        // Sorted so that a case can compare the whole list without relying on the store's order;
        // an expected list must be sorted too.
        std::sort(names.begin(), names.end());
        return names;
    }
    Json::Value Unit(const std::wstring& name) { return database->OpenUnit(name)->GetData(); }
    void PutUnit(const std::wstring& name, const Json::Value& record) { database->OpenUnit(name)->SetData(record); }

    Veko::Utility::Handle<Veko::Interface::DatabaseI> database;
};

// Stored and expected keys are both built here, so a difference can only come from saving or
// restoring.
Veko::DataKey Key(const wchar_t* code, const wchar_t* type, const wchar_t* param = L"", const wchar_t* date = L"")
{
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(2000, code, 3, 11);
    key.DataType = type;
    key.Param = param;
    key.Date = date;
    return key;
}

TEST_F(StrategyStorage, AnInstanceComesBackStoppedUnderANewIdentifierWithItsKeysAndParameters)
{
    ASSERT_TRUE(database) << "the Database service of the staged ZRSvc";
    std::wstring oldId;
    {
        // The inner scope drops the test's references to the first manager and its instance before
        // the second starts.
        const auto first = Start();
        oldId = first->CreateInstance(L"X", Json::Value());
        const auto instance = first->FindInstance(oldId);
        instance->GetStgyParamSet()->AddParam(Parse(LR"({"Id": "阈值", "Value": 1.5})"));
        // One key without Param and Date and one with both, so both shapes of the saved record are
        // covered.
        instance->AddDataKey(Key(L"rb2705", L"KLine_Day"));
        instance->AddDataKey(Key(L"rb2710", L"KLine_AnyMin", L"5", L"20260105"));
        // Started on purpose: the Created state checked after the restart then shows that running
        // is not carried over.
        ASSERT_EQ(instance->Start(Json::Value()), 0);
        first->ShutdownStrategyManager();
    }
    EXPECT_EQ(Units(), (std::vector<std::wstring> { oldId }));
    const Json::Value saved = Unit(oldId);
    EXPECT_EQ(saved[L"StgyInstId"].asString(), oldId);
    EXPECT_EQ(saved[L"StgyName"].asString(), L"X");
    EXPECT_EQ(saved[L"StgyType"], Json::Value(0));
    EXPECT_EQ(saved[L"DataKeyList"][0u].getMemberNames(), (Json::Value::Members { L"DataType", L"Stock" }))
        << "empty Param and Date are left out";
    EXPECT_EQ(saved[L"DataKeyList"][1u][L"Date"].asString(), L"20260105");

    const auto second = Start();
    ASSERT_EQ(second->InstanceCount(), 1u);
    const auto restored = second->InstanceAt(0);
    EXPECT_NE(restored->Id(), oldId);
    EXPECT_EQ(restored->GetState(), StrategyInst::Created);
    EXPECT_EQ(restored->GetDataKeyList(),
              (std::vector<Veko::DataKey> { Key(L"rb2705", L"KLine_Day"), Key(L"rb2710", L"KLine_AnyMin", L"5", L"20260105") }));
    EXPECT_EQ(restored->GetStgyParamSet()->GetParam(L"阈值")[L"Value"].asDouble(), 1.5);
    // The record moves to the new identifier. If the old unit stayed as well, the next start would
    // find two records for one instance.
    EXPECT_EQ(Units(), (std::vector<std::wstring> { restored->Id() })) << "the old unit is gone";
    EXPECT_EQ(Unit(restored->Id())[L"StgyInstId"].asString(), restored->Id());

    // Removing an instance deletes its unit, whereas shutting the manager down, as above, keeps
    // it.
    second->RemoveInstance(restored->Id());
    EXPECT_TRUE(Units().empty());
    second->ShutdownStrategyManager();
}

TEST_F(StrategyStorage, AnInstanceWithoutKeysIsSavedWithNullKeys)
{
    const auto manager = Start();
    const std::wstring id = manager->CreateInstance(L"X", Json::Value());
    // Read with no shutdown in between: creating an instance is enough to save it.
    const Json::Value saved = Unit(id);
    // isNull alone could not tell a null member from a missing one, hence the check with isMember
    // first.
    EXPECT_TRUE(saved.isMember(L"DataKeyList"));
    EXPECT_TRUE(saved[L"DataKeyList"].isNull());
    EXPECT_TRUE(saved[L"StgyParamSet"].isNull());
    manager->ShutdownStrategyManager();

    const auto again = Start();
    ASSERT_EQ(again->InstanceCount(), 1u);
    EXPECT_EQ(again->InstanceAt(0)->GetDataKeyCounter(), 0u);
    again->ShutdownStrategyManager();
}

TEST_F(StrategyStorage, RecordsItCannotOrMustNotRestoreStay)
{
    // Each record has its own reason to stay: type 1, type -1, no name, a type written as text,
    // and a name the catalogue does not list.
    const std::vector<std::pair<std::wstring, std::wstring>> kept {
        { L"chart", LR"({"StgyName": "G", "StgyType": 1})" },
        { L"minus", LR"({"StgyName": "X", "StgyType": -1})" },
        { L"noname", LR"({"StgyType": 0})" },
        { L"textType", LR"({"StgyName": "X", "StgyType": "0"})" },
        { L"gone", LR"({"StgyName": "NoLongerListed", "StgyType": 0})" },
    };
    for (const auto& [unit, record] : kept) PutUnit(unit, Parse(record));
    // Name and type are good here, so the instance is restored, and the two odd members yield no
    // keys and no parameters.
    PutUnit(L"oddKeys", Parse(LR"({"StgyName": "X", "StgyType": 0, "DataKeyList": {"Stock": 1}, "StgyParamSet": {"Id": "a"}})"));

    const auto manager = Start();
    ASSERT_EQ(manager->InstanceCount(), 1u) << "only the record with odd members comes back";
    const auto restored = manager->InstanceAt(0);
    EXPECT_EQ(restored->GetDataKeyCounter(), 0u);
    EXPECT_EQ(restored->GetStgyParamSet()->Size(), 0u);
    // "oddKeys" is absent because its record now lies under the restored instance's new
    // identifier.
    std::vector<std::wstring> expected { L"chart", L"gone", L"minus", L"noname", L"textType", restored->Id() };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Units(), expected);
    for (const auto& [unit, record] : kept) EXPECT_EQ(Unit(unit), Parse(record)) << "unchanged: " << platform::WideToUtf8(unit);
    manager->ShutdownStrategyManager();
}

}  // namespace

}  // namespace strategytest
