// The custom strategy store over the landed database service in a scratch folder, the name
// dialog played by clicks: what a save writes, what a load gives back (and leaves out), a
// cancelled save, deletes by the unit's own name, and the store without the service.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../../login/tests/support/ModalScript.h"
#include "ShellStage.h"
#include "database/DatabaseService.h"
#include "options/strategy/graphs/DlgOptStgySetName.h"
#include "options/strategy/legs/CustomStrategyStore.h"
#include "platform/headless.h"
#include "platform/windlg.h"

namespace customstrategystoretest {

namespace hl = platform::headless;
using zrfunc::stgy::ContractKey;
using zrfunc::stgy::OrderLeg;
using zrfunc::stgy::StrategyRecord;
using Veko::Utility::Handle;

// The covered argument lands in BDFlag as a plain number, while the side stays a character, so '0'
// here is later stored as its code, 48.
OrderLeg Leg(const wchar_t* code, char side, int volume, int covered)
{
    OrderLeg leg;
    leg.Key = ContractKey(2000, code);
    leg.BS = side;
    leg.Volume = volume;
    leg.BDFlag = covered;
    return leg;
}

// The whole caption has to match. The buffer starts zeroed, so a window without a caption reads as
// an empty text and is passed over.
bool IsNameDialog(HWND window)
{
    wchar_t caption[64] {};
    ::GetWindowTextW(window, caption, 64);
    return std::wstring(caption) == L"期权策略名称";
}

class CustomStrategyStore : public testing::Test {
protected:
    CustomStrategyStore()
    {
        // The name dialog is played by clicks: an unattended run would end it at once.
        hl::SetUnattended(false);
        std::filesystem::create_directories(folder.Path());
        const std::wstring path = folder.Path().wstring();
        // The lambda holds its own copy of the path, because the service may ask for it after this
        // constructor has returned.
        database = Handle<Veko::Platform::DatabaseService>(new Veko::Platform::DatabaseService([path] { return path; }));
        database->OnStart();
        stage.registry->RegisterAPI(database);
    }
    ~CustomStrategyStore() override
    {
        // Teardown runs the constructor backwards: the service leaves the registry before it
        // stops, messages still queued are then drained, and the unattended mode comes back for
        // the tests that follow. The members go afterwards in reverse order, the database handle
        // before the folder and the stage.
        stage.registry->UnregisterAPI(database);
        database->OnStop();
        hl::PumpUntilIdle();
        hl::SetUnattended(true);
    }
    // A save with the name dialog answered by a click on `button`; whether the dialog showed.
    bool Save(const std::vector<OrderLeg>& legs, const std::wstring& name, int button = IDOK)
    {
        bool shown = false;
        // The script has to be in place before the save starts, since the modal dialog keeps that
        // call from returning until a button is clicked.
        const int spy = logintest::PlayModalScript(IsNameDialog, { [&, button] {
                                                        shown = true;
                                                        HWND dialog = hl::FindWindowByText(L"期权策略名称");
                                                        // ClickOn returns a step rather than clicking, so
                                                        // the trailing call runs it at once. The inner
                                                        // lambda copies the dialog handle and the button id.
                                                        logintest::ClickOn([=] { return ::GetDlgItem(dialog, button); })();
                                                        return true;
                                                    } });
        zrfunc::stgy::SaveCustomStrategy(legs, name);
        // When no dialog came up the script is still waiting. It refers to the local flag, so it
        // must be gone before this function returns.
        hl::RemoveMessageSpy(spy);
        return shown;
    }
    Handle<Veko::Interface::DatabaseI> Strategies() { return database->OpenStorage(zrfunc::stgy::CustomStrategyDatabase, Json::Value()); }
    // The stored object of each unit.
    std::vector<Json::Value> Stored()
    {
        std::vector<Json::Value> units;
        const auto db = Strategies();
        for (const Json::Value& name : db->GetUnits(Json::Value())) units.push_back(db->OpenUnit(name.asString(), Json::Value())->GetData());
        return units;
    }
    // Writes straight into the storage, past the dialog and the save, so that a test can stage
    // units a save would not produce.
    void Put(const std::wstring& unit, const Json::Value& value) { Strategies()->OpenUnit(unit, Json::Value())->SetData(value); }

    frametest::ShellStage stage;
    frametest::ScratchFolder folder { "custom_strategy_store" };
    Handle<Veko::Platform::DatabaseService> database;
};

// The round trip is checked in two halves, first the raw members in the storage and then the
// record a load makes of them, so matching mistakes in writing and reading can't cancel out.
TEST_F(CustomStrategyStore, ASaveWritesTextsPerLegAndALoadGivesTheRecordBack)
{
    ASSERT_TRUE(Save({ Leg(L"au2704C580", '0', 1, 0), Leg(L"au2704C600", '1', 2, 1) }, L"牛市价差"));
    const auto units = Stored();
    ASSERT_EQ(units.size(), 1u);
    const Json::Value& stored = units[0];
    // Numbers are stored as decimal texts too. A side is written as its character code, so '0'
    // becomes "48" and '1' becomes "49", while the covered flag stays "0" or "1".
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        { L"size", L"2" },    { L"strategyName", L"牛市价差" }, { L"STK0", L"(2000,au2704C580)" }, { L"STK1", L"(2000,au2704C600)" },
        { L"BS0", L"48" },    { L"BS1", L"49" },                { L"Volume0", L"1" },               { L"Volume1", L"2" },
        { L"BDFlag0", L"0" }, { L"BDFlag1", L"1" },
    };
    for (const auto& [key, text] : expected) {
        // The type is asserted apart from the text, so a number stored in place of a text fails
        // here.
        ASSERT_TRUE(stored[key].isString()) << key;
        EXPECT_EQ(stored[key].asString(), text) << key;
    }
    const std::wstring unitName = Strategies()->GetUnits(Json::Value())[0u].asString();
    EXPECT_EQ(unitName.size(), 36u);
    // The generated unit name is also kept inside the object, and the loaded record carries the
    // same text as its GroupID.
    EXPECT_EQ(stored[L"szGroupID"].asString(), unitName);

    const std::vector<StrategyRecord> loaded = zrfunc::stgy::LoadCustomStrategies();
    ASSERT_EQ(loaded.size(), 1u);
    const StrategyRecord& record = loaded[0];
    EXPECT_EQ(record.LegCount, 2);
    EXPECT_EQ(std::wstring(record.Name), L"牛市价差");
    EXPECT_EQ(record.GroupID, unitName);
    EXPECT_TRUE(record.Legs[1] == ContractKey(2000, L"au2704C600"));
    EXPECT_EQ(record.BS[0], '0');
    EXPECT_EQ(record.BS[1], '1');
    EXPECT_EQ(record.Volume[1], 2);
    EXPECT_EQ(record.BDFlag[1], 1);
    EXPECT_EQ(record.Computed[0], 0);
}

// The second save must report that its dialog showed. Otherwise a save that never got that far
// would pass for a cancelled one.
TEST_F(CustomStrategyStore, ACancelledSaveLeavesTheNextLoadAsItWas)
{
    ASSERT_TRUE(Save({ Leg(L"au2704C580", '0', 1, 0) }, L"一"));
    ASSERT_TRUE(Save({ Leg(L"au2704C600", '0', 1, 0) }, L"二", IDCANCEL));
    const auto loaded = zrfunc::stgy::LoadCustomStrategies();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(std::wstring(loaded[0].Name), L"一");
}

TEST_F(CustomStrategyStore, UnitsThatDoNotHoldAStrategyAreLeftOutAndBadLegTextsReadAsNoMarket)
{
    const auto unit = [](std::initializer_list<std::pair<const wchar_t*, Json::Value>> members) {
        Json::Value value(Json::objectValue);
        for (const auto& [key, member] : members) value[key] = member;
        return value;
    };
    // Units a to g each have one defect that drops the whole unit: the wrong JSON type, a size
    // that is missing or is a number instead of a text, a count of 33, a name of 16 characters, or
    // a code of 33 characters. Overlong texts are not cut to fit.
    Put(L"a-array", Json::Value(Json::arrayValue));
    Put(L"b-number", Json::Value(3));
    Put(L"c-no-size", unit({ { L"STK0", L"(2000,au2704C580)" } }));
    Put(L"d-size-as-number", unit({ { L"size", 1 }, { L"STK0", L"(2000,au2704C580)" } }));
    Put(L"e-too-many", unit({ { L"size", L"33" } }));
    Put(L"f-long-name", unit({ { L"size", L"1" }, { L"strategyName", L"一二三四五六七八九十一二三四五六" } }));
    Put(L"g-long-code", unit({ { L"size", L"1" }, { L"STK0", L"(2000,abcdefghijklmnopqrstuvwxyz0123456)" } }));
    // Faults inside a leg don't drop the unit. STK0 lacks its parentheses and reads as market -1
    // with an empty code, Volume1 is no number and reads as 0, and the valid BS1 beside it still
    // gives '1'.
    Put(L"h-sound", unit({ { L"size", L"2" }, { L"szGroupID", L"another" }, { L"STK0", L"au2704C580" }, { L"STK1", L"(2000,)" },
                           { L"BS1", L"49" }, { L"Volume1", L"x" } }));
    const auto loaded = zrfunc::stgy::LoadCustomStrategies();
    ASSERT_EQ(loaded.size(), 1u);
    const StrategyRecord& record = loaded[0];
    EXPECT_EQ(std::wstring(record.Name), L"自定义策略") << "no strategyName";
    EXPECT_EQ(record.GroupID, L"h-sound") << "the unit's own name, not its szGroupID";
    EXPECT_EQ(record.Legs[0].MarketID, -1);
    EXPECT_EQ(std::wstring(record.Legs[0].Code), L"");
    EXPECT_EQ(record.BS[1], '1');
    EXPECT_EQ(record.Volume[1], 0);
}

TEST_F(CustomStrategyStore, ADeleteRemovesOnlyTheUnitItWasLoadedFrom)
{
    Json::Value stored = zrfunc::stgy::CustomStrategyToJson({ Leg(L"au2704C580", '0', 1, 0) }, L"甲", L"unit-a");
    // Both units end up with unit-a as their stored szGroupID, so only the unit names tell them
    // apart.
    Put(L"unit-a", stored);
    // An edited unit that names the other one.
    stored[L"szGroupID"] = L"unit-a";
    stored[L"strategyName"] = L"乙";
    Put(L"unit-b", stored);
    auto loaded = zrfunc::stgy::LoadCustomStrategies();
    ASSERT_EQ(loaded.size(), 2u);
    // Found by its name, so the test doesn't depend on the order in which units load.
    const auto second = std::find_if(loaded.begin(), loaded.end(), [](const StrategyRecord& r) { return std::wstring(r.Name) == L"乙"; });
    ASSERT_NE(second, loaded.end());
    // The GroupID is unit-b here. Had the load taken the stored szGroupID, this call would remove
    // the wrong unit and leave the second strategy behind. The iterator must be used before the
    // list is reassigned below.
    EXPECT_TRUE(zrfunc::stgy::DeleteCustomStrategy(second->GroupID));
    loaded = zrfunc::stgy::LoadCustomStrategies();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(std::wstring(loaded[0].Name), L"甲");
    // Deleting a unit that doesn't exist counts as success and leaves the others alone; false is
    // what the caller gets when the service is absent.
    EXPECT_TRUE(zrfunc::stgy::DeleteCustomStrategy(L"no-such-unit"));
    EXPECT_EQ(zrfunc::stgy::LoadCustomStrategies().size(), 1u);
}

TEST_F(CustomStrategyStore, WithoutTheDatabaseServiceNothingLoadsAndNoDialogShows)
{
    stage.registry->UnregisterAPI(database);
    EXPECT_TRUE(zrfunc::stgy::LoadCustomStrategies().empty());
    EXPECT_FALSE(Save({ Leg(L"au2704C580", '0', 1, 0) }, L"甲"));
    EXPECT_FALSE(zrfunc::stgy::DeleteCustomStrategy(L"x"));
    // The fixture's destructor unregisters the service again, so it has to be back by then. The
    // load after it also shows that the refused save left nothing behind.
    stage.registry->RegisterAPI(database);
    EXPECT_TRUE(zrfunc::stgy::LoadCustomStrategies().empty());
}

TEST_F(CustomStrategyStore, TheNameDialogRefusesAnEmptyNameAndTakesBlanksAsTyped)
{
    zrfunc::stgy::CDlgOptStgySetName dialog;
    dialog.name = L"预设";
    std::wstring preset;
    platform::ClearDialogAnswers();
    // One answer is queued for the message box that the empty name raises, so the box closes
    // instead of waiting for a click.
    platform::ScriptDialogAnswers({ { IDOK } });
    const INT_PTR result = logintest::RunModalScript(
        dialog, { logintest::Do([&] {
                      CString text;
                      dialog.GetDlgItemText(zrfunc::stgy::CDlgOptStgySetName::NameId, text);
                      preset = text.GetString();
                      dialog.SetDlgItemText(zrfunc::stgy::CDlgOptStgySetName::NameId, L"");
                      // SendMessage returns only after the OK handler has run, message box
                      // included, so the next step sees the dialog as the refusal left it.
                      dialog.SendMessage(WM_COMMAND, IDOK, 0);
                  }),
                  logintest::Do([&] {
                      EXPECT_TRUE(dialog.GetSafeHwnd() && ::IsWindowVisible(dialog.GetSafeHwnd())) << "still open";
                      dialog.SetDlgItemText(zrfunc::stgy::CDlgOptStgySetName::NameId, L"  ");
                      dialog.SendMessage(WM_COMMAND, IDOK, 0);
                  }) });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(preset, L"预设");
    EXPECT_EQ(dialog.name, L"  ");
    const auto boxes = platform::ShownMessageBoxes();
    // Exactly one box means that the two blanks were accepted without a second complaint; they
    // also come back untrimmed.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请输入策略名称");
}

}  // namespace customstrategystoretest
