// The combination trade panel window: which copy of its layout file it takes, cycling and
// choosing layouts, the trade configuration's layout mode, the saved arrangement, showing and
// hiding, the frame's start and the instruction on destruction; and the shipped layout file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../../frame/tests/FreshTempPath.h"
#include "combopanel/component/CWProvider.h"
#include "combopanel/dock/DlgDockBar.h"
#include "combopanel/trade/ContainerDlg.h"
#include "combopanel/tradepanel/TradeLayoutFile.h"
#include "combopanel/tradepanel/VKTFrameWindow.h"
#include "platform/paths.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonConvert.h"
#include "trade/TradeStage.h"

namespace trade_panel_test {

namespace fs = std::filesystem;
using namespace tradetest;
using vktframe::tradepanel::ApplyLayoutMode;
using vktframe::tradepanel::ChooseLayoutFile;
using vktframe::tradepanel::CWVKTFrame;

Json::Value J(const std::wstring& text) { return Parse(text); }

// ---- The layout file's copies and modes ----

TEST(TradeLayoutFile, TheUsersCopyIsTakenUnlessItsVersionIsOlderOrItHasNoLayouts)
{
    // Both copies carry the same empty layouts, so in the table below the version alone decides.
    // An empty "LayoutTypes" still counts as having layouts.
    const std::wstring layouts = L"\"LayoutCfgs\": {\"LayoutTypes\": []}";
    // Each row gives the user's version, the default copy's version, whether the user's copy wins,
    // and the version reported. A tie goes to the user: "1.2" against "1.2.1" compares only 1 with
    // 1 and 2 with 2, so the default's extra part does not make it newer.
    const struct {
        const wchar_t* user;
        const wchar_t* fallback;
        bool userTaken;
        const wchar_t* version;
    } cases[] = {
        { L"1.2", L"1.10", false, L"1.10" },   // 10 > 2 as numbers
        { L"2.0", L"1.9", true, L"2.0" },
        { L"1.2", L"1.2.1", true, L"1.2" },    // equal over the shorter length
        { L"1..x", L"1.0", true, L"1..x" },    // the empty part and "x" read as 0
        { L"1.0", L"1.0", true, L"1.0" },
        { L"", L"1.0", false, L"1.0" },
        { L"0.9", L"", true, L"0.9" },
        { L"99999999999999999999", L"1", false, L"1" },  // beyond any whole number: no number, 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(std::wstring(c.user) + L" / " + c.fallback));
        // "Mine" is put into the user's copy only, so its presence in the result tells which copy
        // was taken even when both versions read "1.0".
        const Json::Value user = J(L"{\"LatestVersion\": \"" + std::wstring(c.user) + L"\", " + layouts + L", \"Mine\": 1}");
        const Json::Value fallback = J(L"{\"LatestVersion\": \"" + std::wstring(c.fallback) + L"\", " + layouts + L"}");
        const auto choice = ChooseLayoutFile(user, fallback);
        EXPECT_EQ(choice.config.isMember(L"Mine"), c.userTaken);
        EXPECT_EQ(choice.version, c.version);
    }
    const Json::Value fallback = J(L"{\"LatestVersion\": \"1.0\", " + layouts + L"}");
    // Without "LayoutCfgs", not JSON (null), a number for a version: the default copy.
    for (const Json::Value& user : { J(L"{\"LatestVersion\": \"9.0\"}"), Json::Value(), J(L"{\"LatestVersion\": 3, " + layouts + L"}"),
                                     J(L"[1, 2]") }) {
        const auto choice = ChooseLayoutFile(user, fallback);
        EXPECT_EQ(choice.config, fallback) << platform::WideToUtf8(JsonToFastText(user));
    }
    // The reported version and the chosen config can come from different copies: here the version
    // is 9.0 while the config is the default one, whose own "LatestVersion" says 1.0. Do not take
    // one as a description of the other.
    EXPECT_EQ(ChooseLayoutFile(J(L"{\"LatestVersion\": \"9.0\"}"), fallback).version, L"9.0")
        << "the version stays the user's when only its layouts are missing";
    EXPECT_TRUE(ChooseLayoutFile(Json::Value(), Json::Value()).config.isNull());
}

TEST(TradeLayoutFile, ALayoutModeTurnsEverySwitchableSplitAndSetsItsChildrensFoldButtons)
{
    const std::wstring switchable = L"\"enableChangeLayoutMode\": true";
    // The tree holds three splits: the outer one has the flag set to false, its first child has it
    // set to true, and its second child has no flag at all. False and absent must both leave a
    // split alone, and the flagged one must be found below an unflagged parent.
    const std::wstring tree =
        SplitOf(1, SplitOf(1, PaneOf(L"A", L"\"state\": 32"), PaneOf(L"B", L"\"state\": 65"), switchable),
                SplitOf(1, PaneOf(L"C", L"\"state\": 32"), PaneOf(L"D", L"\"state\": 64")), L"\"enableChangeLayoutMode\": false");
    const Json::Value original = J(tree);
    EXPECT_TRUE(vktframe::tradepanel::HasSwitchableSplit(original));
    EXPECT_FALSE(vktframe::tradepanel::HasSwitchableSplit(original[L"WinChild2"]));
    EXPECT_FALSE(vktframe::tradepanel::HasSwitchableSplit(J(PaneOf(L"A", switchable))))
        << "a pane is no split, whatever its flag";

    // States before and after, for the first and second child. Mode 2 takes the first pane from 32
    // (0x20) to 0x100 and the second from 65 (0x41) to 0x201: the fold bit is swapped, while the
    // low bit 0x1 of the second pane is kept. Mode 1 is applied to a tree already in mode 1 and
    // must give the same bits back, so the change sets them and does not toggle them.
    const struct {
        int mode;
        int first;
        int second;
    } cases[] = { { 2, 0x100, 0x201 }, { 1, 0x20, 0x41 } };
    for (const auto& c : cases) {
        // ApplyLayoutMode changes the tree in place, so each case works on its own copy and the
        // original stays good for the comparisons.
        Json::Value layout = original;
        ApplyLayoutMode(layout, c.mode);
        const Json::Value& split = layout[L"WinChild1"];
        EXPECT_EQ(split[L"WinInfo"][L"mode"].asInt(), c.mode);
        EXPECT_EQ(split[L"WinChild1"][L"WinInfo"][L"state"].asInt(), c.first);
        EXPECT_EQ(split[L"WinChild2"][L"WinInfo"][L"state"].asInt(), c.second) << "other bits stay";
        EXPECT_EQ(layout[L"WinInfo"][L"mode"].asInt(), 1) << "the split without the flag";
        EXPECT_EQ(layout[L"WinChild2"], original[L"WinChild2"]);
    }
    // Mode 0 leaves the tree as the file wrote it. It is also the setting a panel answers before
    // it has read one from the configuration.
    Json::Value unchanged = original;
    ApplyLayoutMode(unchanged, 0);
    EXPECT_EQ(unchanged, original);
    Json::Value text = J(L"\"not a tree\"");
    ApplyLayoutMode(text, 2);
    EXPECT_EQ(text, J(L"\"not a tree\""));
}

TEST(TradeLayoutFile, TheShippedFileHasTheTwoLayoutsOfTheTradePanels)
{
    // The file is read from the source tree, so the test checks the file as it is kept there and
    // needs no installed copy.
    const Json::Value file = vktframe::tradepanel::ReadLayoutFile(
        platform::Utf8ToWide(VEKO_SOURCE_DIR) + L"/combopanel/cfg/UICfg/ComboTradeLayoutCfg.json");
    EXPECT_EQ(vktframe::tradepanel::LayoutFileVersion(file), L"1.0");
    const Json::Value& cfgs = file[L"LayoutCfgs"];
    // The order matters as well as the names, because cycling walks "LayoutTypes" from front to
    // back and marks its first entry.
    EXPECT_EQ(cfgs[L"LayoutTypes"], J(L"[\"标准\", \"快鼠\"]"));
    const Json::Value& standard = cfgs[L"标准"][L"Layout"];
    EXPECT_TRUE(vktframe::tradepanel::HasSwitchableSplit(standard));
    EXPECT_EQ(standard[L"WinChild1"][L"WinInfo"][L"contentWins"][0u][L"moduleName"], Json::Value(L"CWDlgTradeNormal"));
    EXPECT_EQ(standard[L"WinChild2"][L"WinInfo"][L"contentWins"][0u][L"moduleName"], Json::Value(L"CWFastMousePanel"));
    EXPECT_EQ(cfgs[L"快鼠"][L"Layout"][L"WinInfo"][L"contentWins"][0u][L"moduleName"], Json::Value(L"CWFastMousePanel"));
    for (const wchar_t* tag : { L"标准", L"快鼠" }) EXPECT_GT(cfgs[tag][L"InitWinSize"][L"Width"].asInt(), 0);
    // The instruction a panel runs on destruction comes from this member, so with the shipped file
    // there is none to run.
    EXPECT_FALSE(file.isMember(L"OperationOnDestroy"));
}

// ---- The window ----

class FolderUsers : public Veko::Kernel::ServiceInterface, public Veko::Interface::UserMgrSvcI {
public:
    FolderUsers() : ServiceInterface(L"Veko.Platform.Service.UserMgrSvc", 1) {}
    std::wstring GetSysUserPath() override { return {}; }
    // Both data path getters answer the public field as it is at the time of the call. A test can
    // therefore clear it halfway and take the folder away from a panel that already exists.
    std::wstring GetUserDataPathFor(const Json::Value&, const Json::Value&) override { return folder; }
    std::wstring GetUserDataPath() override { return folder; }
    std::wstring GetTradeUserPath(const Json::Value&) override { return {}; }
    bool IsUserSet(const Json::Value&) override { return false; }
    Json::Value GetUserInfo(const Json::Value&) override { return {}; }
    void SetUserDataPath(const std::wstring& path) override { folder = path; }
    std::wstring folder;
};

// Gives each test an installation of its own on disk, with a program folder, a default layout file
// and a user folder, and registers the services the panel looks up. Everything must be in place
// before MakePanel, because a panel takes its version and current layout from the files when it is
// made.
class TradePanelTest : public TradeTest {
protected:
    TradePanelTest()
    {
        fs::create_directories(root / "bin");
        fs::create_directories(root / "Cfg" / "UICfg");
        fs::create_directories(root / "user");
        // The program folder is "bin", while the default layout file lies in "Cfg/UICfg" beside
        // it, so the panel has to go one level up from the program folder to find it.
        platform::SetProgramFolderForTesting((root / "bin").wstring());
        users->folder = (root / "user").wstring();
        stage.registry->RegisterAPI(users);
        stage.registry->RegisterAPI(behaviour);
        WriteDefault(ThreeLayouts(L"1.0", L"A"));
    }
    ~TradePanelTest() override
    {
        // Order matters here: the panels are told to go and released first, then the pump runs
        // what they had posted, and only then do the services and the files disappear. A panel
        // that a test has already sent PreDestroy gets it again here, so a second call must do no
        // harm.
        for (const auto& panel : panels) panel->PreDestroy({});
        panels.clear();
        hl::PumpUntilIdle();
        stage.registry->UnregisterAPI(behaviour);
        stage.registry->UnregisterAPI(users);
        platform::SetProgramFolderForTesting(L"");
        // With an error code remove_all reports a failed deletion instead of throwing, and an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Tags A, B and C, each a pane of its own window type; B a switchable split.
    static Json::Value ThreeLayouts(const std::wstring& version, const std::wstring& current)
    {
        // Only B has an "InitWinSize", and its height is deliberately a text. B's panes start with
        // the states 32 and 64, the fold bits that belong to mode 1, so a switch to mode 2 can be
        // seen in both.
        return J(L"{\"LatestVersion\": \"" + version + L"\", \"LayoutCfgs\": {\"LayoutTypes\": [\"A\", \"B\", \"C\"], "
                 L"\"CurrentLayout\": \"" + current + L"\", "
                 L"\"A\": {\"Layout\": " + PaneOf(L"VekoKLine") + L"}, "
                 L"\"B\": {\"Layout\": " + SplitOf(1, PaneOf(L"VekoKLine", L"\"state\": 32"), PaneOf(L"VekoTrend", L"\"state\": 64"),
                                                   L"\"enableChangeLayoutMode\": true, \"percent\": 1") + L", "
                 L"\"InitWinSize\": {\"Width\": 700, \"Height\": \"tall\"}}, "
                 L"\"C\": {\"Layout\": " + PaneOf(L"VekoTrend") + L"}}, "
                 L"\"OperationOnDestroy\": {\"Operation\": \"Instruct\", \"Instruct\": \"ShowFrameCW\", \"Param\": {\"FrameCW\": \"X\"}}}");
    }
    void WriteDefault(const Json::Value& file) { Write(root / "Cfg" / "UICfg" / "ComboTradeLayoutCfg.json", file); }
    void WriteUser(const Json::Value& file) { Write(UserCopy(), file); }
    static void Write(const fs::path& path, const Json::Value& file)
    {
        // The fixture creates the user folder but not the "UICfg" folder inside it, so the first
        // write of a user copy needs this.
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the next panel reads it.
        std::ofstream(path) << platform::WideToUtf8(JsonToFastText(file));
    }
    fs::path UserCopy() const { return root / "user" / "UICfg" / "ComboTradeLayoutCfg.json"; }

    CWVKTFrame& MakePanel(Veko::Interface::ContentWindowParams params = {})
    {
        auto* made = new CWVKTFrame(params);
        // The fixture owns the panel from here on. The vector holds handles, so a returned
        // reference stays good when more panels are added.
        panels.emplace_back(made);
        made->Move(0, 0, 700, 500);
        made->Show(true);
        hl::PumpUntilIdle();
        return *made;
    }
    static void Cycle(CWVKTFrame& panel)
    {
        panel.Do(J(L"{\"Function\": \"ChangeLayout\"}"));
        hl::PumpUntilIdle();
    }
    static void Choose(CWVKTFrame& panel, const std::wstring& tag)
    {
        panel.Do(J(L"{\"Function\": \"ChangeLayout\", \"LayoutTag\": \"" + tag + L"\"}"));
        hl::PumpUntilIdle();
    }
    // The type of each pane the docking container shows.
    static std::vector<std::wstring> Shown(CWVKTFrame& panel)
    {
        // A recorded window's name is its type, then '#' and more; only the part before '#' is
        // kept, or the whole name if there is no '#'. Panes whose content is not a recorded test
        // window are left out, so an empty result means that no such pane is shown.
        std::vector<std::wstring> types;
        for (vktframe::CVekoForm* form : panel.Container()->DockBar()->Frames())
            if (RecordedWindowI* window = TestWindowsLibrary::Recorded(form->ContentWindow()))
                types.push_back(window->GetName().substr(0, window->GetName().find(L'#')));
        return types;
    }

    fs::path root { frametest::FreshTempPath("trade_panel") };
    Handle<FolderUsers> users { new FolderUsers };
    Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };
    // Declared last and so destroyed first, ahead of the services and the path above.
    std::vector<Handle<CWVKTFrame>> panels;
};

TEST_F(TradePanelTest, TheProviderMakesThePanelUnderTheMainWindowFromTheNewerCopy)
{
    // The copies differ in their current layout too, so C confirms by a second route that the
    // default copy was taken: 1.10 is newer than 1.2 because 10 is more than 2.
    WriteDefault(ThreeLayouts(L"1.10", L"C"));
    WriteUser(ThreeLayouts(L"1.2", L"A"));
    vktframe::CWProvider provider;
    Veko::Interface::ContentWindowParams params { { L"PersistentDataID", L"P1" } };
    const auto window = provider.CreateContentWindow(L"CWVKTFrame", params);
    auto* panel = dynamic_cast<CWVKTFrame*>(window.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(window->GetType(), L"CWVKTFrame");
    EXPECT_EQ(window->GetPersistentDataID(0), L"P1");
    EXPECT_EQ(::GetParent(window->GetHandle()), main.GetSafeHwnd());
    EXPECT_EQ(panel->LatestVersion(), L"1.10") << "the default copy is newer";
    EXPECT_EQ(panel->CurrentLayout(), L"C");
    // This window came from the provider and is not in the fixture's list, so the destructor will
    // not send it PreDestroy.
    window->PreDestroy({});

    fs::remove(UserCopy());
    std::ofstream(UserCopy()) << "{ not json";
    CWVKTFrame& broken = MakePanel();
    EXPECT_EQ(broken.LatestVersion(), L"1.10");
    std::ifstream in(UserCopy());
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "{ not json")
        << "a broken user copy is kept until a save";
}

TEST_F(TradePanelTest, CyclingGoesRoundTheTagsAndMarksTheFirstAndATagChoosesDirectly)
{
    CWVKTFrame& panel = MakePanel();
    EXPECT_TRUE(Shown(panel).empty()) << "nothing until a layout is asked for";
    std::vector<std::wstring> tags;
    std::vector<std::wstring> marks;
    for (int i = 0; i < 4; ++i) {
        Cycle(panel);
        tags.push_back(panel.CurrentLayout());
        // Property 507 is "1" when the cycle lands on the first tag and "0" otherwise. The panel
        // starts on A, so four steps give B, C, A, B and the marks 0, 0, 1, 0.
        marks.push_back(behaviour->properties[507]);
    }
    EXPECT_EQ(tags, (std::vector<std::wstring> { L"B", L"C", L"A", L"B" }));
    EXPECT_EQ(marks, (std::vector<std::wstring> { L"0", L"0", L"1", L"0" }));
    EXPECT_EQ(Shown(panel), (std::vector<std::wstring> { L"VekoKLine", L"VekoTrend" }));
    // B's size asks the frame to resize the cell; a text for the height reads as 0.
    ASSERT_FALSE(instructions->executedJson.empty());
    EXPECT_EQ(instructions->executedJson.back().first, L"ResizeFrameCW");
    EXPECT_EQ(instructions->executedJson.back().second, J(L"{\"FrameCW\": \"CWVKTFrame\", \"Height\": 0, \"Width\": 700}"));

    const std::size_t resizes = instructions->executedJson.size();
    Choose(panel, L"B");
    EXPECT_EQ(instructions->executedJson.size(), resizes) << "the shown tag changes nothing";
    Choose(panel, L"nothing-there");
    EXPECT_EQ(panel.CurrentLayout(), L"B");
    // Looking up a missing member with the non-const operator[] of Json::Value inserts a null
    // entry, which a later save could write to the user's copy. The lookup of a tag must not do
    // that.
    EXPECT_FALSE(panel.LayoutCfgs().isMember(L"nothing-there")) << "asking makes no entry";
    Choose(panel, L"C");
    EXPECT_EQ(panel.CurrentLayout(), L"C");
    EXPECT_EQ(Shown(panel), (std::vector<std::wstring> { L"VekoTrend" }));
    // The four cycles left the cycle's place on B, and choosing C by tag did not move it. This
    // request therefore steps from B to C, which is already shown, with mark "0"; counted from the
    // chosen C it would have gone to A with mark "1".
    panel.Do(J(L"{\"Function\": \"ChangeLayout\", \"LayoutTag\": 7}"));
    hl::PumpUntilIdle();
    // A tag that is no text cycles, on from the cycle's own place (B), not from the tag chosen.
    EXPECT_EQ(panel.CurrentLayout(), L"C");
    EXPECT_EQ(behaviour->properties[507], L"0");
    Cycle(panel);
    EXPECT_EQ(panel.CurrentLayout(), L"A");
    EXPECT_EQ(behaviour->properties[507], L"1");
    EXPECT_TRUE(panel.Do(J(L"{\"Function\": \"Other\"}")).isNull());
}

TEST_F(TradePanelTest, TheConfigurationsModeReloadsASwitchableLayoutSideBySideOnTheUserInterfaceThread)
{
    CWVKTFrame& panel = MakePanel();
    Choose(panel, L"B");
    UseConfig(J(L"{\"公共参数交易下单设置\": {\"版面设置\": 2}}"));
    // The notice comes on a centre's worker; the window only posts it.
    panel.OnVekoNotify(58007014, Json::Value(), Json::Value());
    EXPECT_EQ(panel.LayoutModeSetting(), 0) << "not yet: it runs on the window's thread";
    hl::PumpUntilIdle();
    EXPECT_EQ(panel.LayoutModeSetting(), 2);
    const Json::Value shown = panel.Container()->GetLayout();
    EXPECT_EQ(shown[L"WinInfo"][L"mode"].asInt(), 2);
    // 0x360 is 0x20, 0x40, 0x100 and 0x200 together, the fold bits of both modes. Masking ignores
    // whatever other state bits the live container reports.
    EXPECT_EQ(shown[L"WinChild1"][L"WinInfo"][L"state"].asInt() & 0x360, 0x100);
    EXPECT_EQ(shown[L"WinChild2"][L"WinInfo"][L"state"].asInt() & 0x360, 0x200);

    // The same value again, or a layout without a switchable split: nothing is reloaded.
    const auto before = Shown(panel);
    panel.OnVekoNotify(58007014, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(Shown(panel), before);
    // C has no switchable split, so the new setting is stored without touching what is shown. It
    // counts again once B, last shown in mode 2, is loaded.
    Choose(panel, L"C");
    UseConfig(J(L"{\"公共参数交易下单设置\": {\"版面设置\": 1}}"));
    panel.OnVekoNotify(58007014, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(panel.LayoutModeSetting(), 1);
    EXPECT_EQ(panel.CurrentLayout(), L"C");
    // "NewParam" reloads the current layout.
    Choose(panel, L"B");
    panel.DoCommand(L"NewParam", {});
    hl::PumpUntilIdle();
    EXPECT_EQ(panel.Container()->GetLayout()[L"WinInfo"][L"mode"].asInt(), 1);
}

TEST_F(TradePanelTest, SaveParamKeepsTheArrangementShownInTheUsersCopyOnly)
{
    // The panel finds its data unit through the service registered under its "PersistentDataID".
    // Without a unit SaveParam writes nothing, as the end of this test shows.
    stage.kit.container->RegisterService(L"trade-panel-unit", Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit()));
    CWVKTFrame& panel = MakePanel({ { L"PersistentDataID", L"trade-panel-unit" } });
    Cycle(panel);
    ASSERT_EQ(panel.CurrentLayout(), L"B");
    // Taken before the save, so the file is compared with the arrangement as it was shown at that
    // moment.
    const Json::Value shown = panel.Container()->GetLayout();
    panel.DoCommand(L"SaveParam", {});
    const Json::Value saved = vktframe::tradepanel::ReadLayoutFile(UserCopy().wstring());
    std::vector<std::wstring> members = saved.getMemberNames();
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<std::wstring> { L"LatestVersion", L"LayoutCfgs" })) << "no OperationOnDestroy";
    EXPECT_EQ(saved[L"LatestVersion"], Json::Value(L"1.0"));
    EXPECT_EQ(saved[L"LayoutCfgs"][L"CurrentLayout"], Json::Value(L"B"));
    EXPECT_EQ(JsonToFastText(saved[L"LayoutCfgs"][L"B"][L"Layout"]), JsonToFastText(shown));
    EXPECT_FALSE(fs::exists(UserCopy().string() + "-bak"));
    ASSERT_TRUE(panel.GetPersistentDataUnit(0));
    EXPECT_EQ(panel.GetPersistentDataUnit(0)->GetData()[L"LayoutType"], Json::Value(L"B"));

    // The next panel starts from the saved copy.
    CWVKTFrame& next = MakePanel();
    // The saved copy and the default one both say 1.0, and a tie goes to the user's copy. Its
    // current layout is B where the default says A, so B proves that the saved file was read.
    EXPECT_EQ(next.CurrentLayout(), L"B");

    // Without a user folder nothing is written.
    fs::remove(UserCopy());
    // The saved file was removed first, so its absence afterwards shows that this call wrote
    // nothing. The folder is then set again, which leaves the missing data unit as the only reason
    // for the second refusal.
    users->folder.clear();
    panel.DoCommand(L"SaveParam", {});
    EXPECT_FALSE(fs::exists(UserCopy()));
    // Without a data unit neither.
    users->folder = (root / "user").wstring();
    CWVKTFrame& unitless = MakePanel();
    unitless.DoCommand(L"SaveParam", {});
    EXPECT_FALSE(fs::exists(UserCopy()));
}

TEST_F(TradePanelTest, ShowingTellsTheEngineAndTheContainerAndDestroyRunsTheFilesInstruction)
{
    CWVKTFrame& panel = MakePanel();
    // The value runs against the property's name: it is 0 while the panel is shown and 1 once it
    // is hidden.
    EXPECT_EQ(Property(L"TradeMainShow"), 0);
    EXPECT_TRUE(::IsWindowVisible(panel.GetHandle()));
    EXPECT_EQ(panel.GetParent(0), main.GetSafeHwnd());
    panel.Show(false);
    EXPECT_EQ(Property(L"TradeMainShow"), 1);
    EXPECT_FALSE(::IsWindowVisible(panel.GetHandle()));
    EXPECT_FALSE(panel.GetParent(0)) << "hidden, it answers no parent";
    panel.Show(true);
    engine->SetProperty(L"Lock", 1);
    panel.OnVekoNotify(58007008, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_TRUE(panel.Container()->LockDialog()->IsWindowVisible()) << "the trade notices reach the container";

    // The frame's start shows the cell with an account, hides it without.
    panel.OnVekoNotify(10000565, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    Activate(L"acct-1");
    panel.OnVekoNotify(10000565, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    std::vector<std::wstring> frames;
    for (const auto& call : instructions->executed) frames.push_back(call.name + L" " + call.params.at(L"FrameCW"));
    EXPECT_EQ(frames, (std::vector<std::wstring> { L"HideFrameCW CWVKTFrame", L"ShowFrameCW CWVKTFrame" }));

    panel.PreDestroy({});
    ASSERT_FALSE(instructions->executedJson.empty());
    EXPECT_EQ(instructions->executedJson.back().first, L"ShowFrameCW");
    EXPECT_EQ(instructions->executedJson.back().second, J(L"{\"FrameCW\": \"X\"}"));
    EXPECT_NE(engine->GetWindowPos(L"TradeMainPos", L""), L"") << "the container kept its position";
    // The same notice that gave an instruction twice above must now add none, so the count stays
    // at 2.
    panel.OnVekoNotify(10000565, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(instructions->executed.size(), 2u) << "after PreDestroy the owner is gone";
}

TEST_F(TradePanelTest, BadFilesLeaveAnEmptyPanelAndNothingCrashes)
{
    // Each text breaks the file at a different depth: a number for the list of tags beside a null
    // layout, numbers as tags and as the current layout, a text in place of a layout entry with an
    // unknown instruction for destruction, and an array as the whole file.
    const wchar_t* files[] = {
        L"{\"LatestVersion\": \"1.0\", \"LayoutCfgs\": {\"LayoutTypes\": 5, \"A\": {\"Layout\": null}}}",
        L"{\"LatestVersion\": \"1.0\", \"LayoutCfgs\": {\"LayoutTypes\": [1, 2], \"CurrentLayout\": 3}}",
        L"{\"LatestVersion\": \"1.0\", \"LayoutCfgs\": {\"LayoutTypes\": [\"A\"], \"A\": \"text\"}, "
        L"\"OperationOnDestroy\": {\"Operation\": \"Instruct\", \"Instruct\": \"NoSuchInstruction\", \"Param\": \"text\"}}",
        L"[]",
    };
    for (const wchar_t* file : files) {
        SCOPED_TRACE(platform::WideToUtf8(file));
        WriteDefault(J(file));
        CWVKTFrame& panel = MakePanel();
        Cycle(panel);
        Choose(panel, L"A");
        panel.DoCommand(L"NewParam", {});
        EXPECT_TRUE(Shown(panel).empty());
        // Called inside the loop so that the file's destruction instruction, one of them unknown,
        // runs while the trace still names the file at fault.
        panel.PreDestroy({});
    }
    // No user copy was written in this test, so now neither copy exists. The configuration is
    // null, yet the window itself must still be created.
    fs::remove(root / "Cfg" / "UICfg" / "ComboTradeLayoutCfg.json");
    CWVKTFrame& none = MakePanel();
    Cycle(none);
    EXPECT_TRUE(none.LayoutCfgs().isNull());
    EXPECT_TRUE(::IsWindow(none.GetHandle()));
}

}  // namespace trade_panel_test
