// Saving edited lists into the user's copy of the shortcut file: what the file then holds, the
// announcement, the reload from the custom scheme, and the places a save must not write.
#include <thread>

#include "ShortcutFixture.h"
#include "sdk/kernel/ContainerAccess.h"

namespace managetest {

namespace {

using Texts = std::vector<std::wstring>;

constexpr const char* SavedBuiltIn = R"({"LatestVersion": "1", "Replace": {"x": {"a": "b"}},
  "ShortCut Help Notification": "帮助",
  "shortcut": [{"text": "F2", "name show": "二", "instruct": "A", "instruct param": {"p": "1"}}],
  "shortcut search": [{"text": "RX", "name show": "日线", "instruct": "ChangeCycle", "instruct param": {"Cycle": "KLine_Day"}}]})";

class ShortcutSaves : public ShortcutFileTest {};

TEST_F(ShortcutSaves, AKeyListSavedIntoTheUsersCopyIsAnnouncedOnceAndLoadedFromTheCustomScheme)
{
    WriteBuiltIn(SavedBuiltIn);
    ShortcutStore store;
    Load(store, L"系统方案");
    // A shortcut without text does not survive the reload: its text names no key.
    store.AddKeyShortcut(L"Gone", 0x75, {}, {});
    ShortcutList edited = store.KeyList();
    ASSERT_EQ(edited.size(), 3u);
    ShortcutItem added;
    added.Text = L"F3";
    added.Instruct = L"B";
    edited.push_back(added);
    store.SaveKeyList(edited);

    EXPECT_EQ(listener->Settled(1), 1);
    EXPECT_EQ(Entries(store.KeyList()), (Texts { L"F2 A", L"Esc UndoCW", L"F3 B" }));
    EXPECT_EQ(FileBytes(builtIn), SavedBuiltIn) << "the installation's copy stays as shipped";

    const Json::Value saved = ParseFile(userFile);
    ASSERT_TRUE(saved.isObject()) << FileBytes(userFile);
    EXPECT_EQ(saved[L"LatestVersion"].asString(), L"1");
    EXPECT_EQ(saved[L"Replace"][L"x"][L"a"].asString(), L"b");
    EXPECT_EQ(saved[L"ShortCut Help Notification"].asString(), L"帮助");
    EXPECT_EQ(saved[L"shortcut search"].size(), 1u);
    const Json::Value& keys = saved[L"shortcut"];
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0][L"instruct param"][L"p"].asString(), L"1");
    EXPECT_TRUE(keys[0][L"instruct paramEx"].isNull());
    EXPECT_TRUE(keys[3].isMember(L"instruct param") && keys[3][L"instruct param"].isNull());
    EXPECT_EQ(keys[2][L"instruct"].asString(), L"Gone");
    EXPECT_EQ(keys[2][L"text"].asString(), L"");
    EXPECT_FALSE(keys[0].isMember(L"KeyCode"));

    // The custom scheme reads it back; the built-in scheme still has the installation's.
    ShortcutStore other;
    Load(other, L"自定义方案");
    EXPECT_EQ(Entries(other.KeyList()), (Texts { L"F2 A", L"Esc UndoCW", L"F3 B" }));
    Load(other, L"系统方案");
    EXPECT_EQ(Entries(other.KeyList()), (Texts { L"F2 A", L"Esc UndoCW" }));
}

TEST_F(ShortcutSaves, ASearchListSavedKeepsTheUsersKeyList)
{
    WriteBuiltIn(SavedBuiltIn);
    WriteUser(R"({"LatestVersion": "1", "shortcut": [{"text": "F8", "instruct": "Own"}]})");
    ShortcutStore store;
    Load(store, L"自定义方案");
    ShortcutItem cycle;
    cycle.Text = L"C7";
    cycle.NameShow = L"7分钟";
    cycle.Instruct = L"ChangeCycle";
    cycle.InstructParam = { { L"Cycle", L"KLine_Min7" } };
    cycle.InstructParamEx = { { L"CustomCycle", L"1" } };
    store.PutSearchShortcut(cycle);
    store.SaveSearchList(store.SearchList());
    EXPECT_EQ(listener->Settled(1), 1);

    const Json::Value saved = ParseFile(userFile);
    EXPECT_EQ(saved[L"shortcut"][0][L"instruct"].asString(), L"Own");
    ASSERT_EQ(saved[L"shortcut search"].size(), 1u) << "the user's copy had no search list: the saved one is all";
    EXPECT_EQ(saved[L"shortcut search"][0][L"instruct paramEx"][L"CustomCycle"].asString(), L"1");
    // The installation's scheme keeps the user's cycle after its own.
    ShortcutStore builtInScheme;
    Load(builtInScheme, L"系统方案");
    EXPECT_EQ(Entries(builtInScheme.SearchList()), (Texts { L"RX ChangeCycle", L"C7 ChangeCycle" }));
}

TEST_F(ShortcutSaves, AnUnwritableUserFolderOrNoneNeverLeadsTheSaveIntoTheInstallationsCopy)
{
    WriteBuiltIn(SavedBuiltIn);
    ShortcutStore store;
    Load(store, L"系统方案");
    ShortcutList edited = store.KeyList();
    ShortcutItem added;
    added.Text = L"F3";
    added.Instruct = L"B";
    edited.push_back(added);

    // The user's UICfg is a file: the write fails, and the list shows what the copies hold.
    const fs::path uiCfg = userFolder / "UICfg";
    fs::remove_all(uiCfg);
    WriteBytes(uiCfg, "not a folder");
    store.SaveKeyList(edited);
    EXPECT_EQ(listener->Settled(1), 1);
    EXPECT_EQ(FileBytes(builtIn), SavedBuiltIn);
    EXPECT_EQ(FileBytes(uiCfg), "not a folder");
    EXPECT_EQ(Entries(store.KeyList()), (Texts { L"F2 A", L"Esc UndoCW" }));
    fs::remove(uiCfg);

    // A user folder that cannot be made (a file stands in its place): nothing is written, the
    // edit stays, and the change is announced all the same.
    const fs::path kept = userFolder.string() + ".kept";
    fs::rename(userFolder, kept);
    WriteBytes(userFolder, "not a folder");
    store.SaveKeyList(edited);
    EXPECT_EQ(listener->Settled(2), 2);
    EXPECT_EQ(FileBytes(builtIn), SavedBuiltIn);
    EXPECT_EQ(FileBytes(userFolder), "not a folder");
    EXPECT_EQ(Entries(store.KeyList()), (Texts { L"F2 A", L"Esc UndoCW", L"F3 B" }));
    fs::remove(userFolder);
    fs::rename(kept, userFolder);

    // Without the user-manager service (no container at all) nothing is written, and the edit
    // stays: reading the copies again would take it back.
    auto* const container = Veko::Kernel::g_container.exchange(nullptr);
    added.Text = L"F4";
    edited.push_back(added);
    store.SaveKeyList(edited);
    Veko::Kernel::g_container = container;
    EXPECT_EQ(FileBytes(builtIn), SavedBuiltIn);
    EXPECT_FALSE(fs::exists(userFolder / "UICfg"));
    EXPECT_EQ(Entries(store.KeyList()), (Texts { L"F2 A", L"Esc UndoCW", L"F3 B", L"F4 B" }));
}

}  // namespace

}  // namespace managetest
