// The update and start-up page over the platform services' option service and user manager and
// the management component's shortcut service: the interval's bounds, the hot key captured by
// real key presses and stored with its codes, the save that always stores, the initial-page
// lists, and the user data folder's change and restore.
#include "support/KeyStage.h"

#include "platform/process.h"
#include "settings/dialog/PageControls.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;
using zrconfig::CDlgSettingUpdate;

constexpr int HotKeyBox = 12038;
constexpr int CheckAtStartBox = 12013;
constexpr int InitialPageBox = 12019;
// Control ids are unique only within one dialog, so this number can equal InitialPageBox: the
// check box is looked up on the update page, the button on the main dialog.
constexpr int RestoreButton = 12019;

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }
std::wstring Wide(const fs::path& path) { return platform::Utf8ToWide(path.string()); }

// The dialog on the update page, `steps` run on the page, then OK.
bool RunAndSave(const std::vector<std::function<void(CDlgSettingUpdate&)>>& steps)
{
    // Each page step becomes a dialog step that looks the page up again, and pressing OK is
    // appended last because RunSettings expects its last step to close the dialog. Every step is a
    // message of its own, so whatever one step queues is handled before the next step looks at the
    // result.
    std::vector<std::function<void(CDlgMain&)>> run;
    for (const auto& step : steps) run.push_back([step](CDlgMain& d) { step(UpdatePage(d)); });
    run.push_back([](CDlgMain& d) { PressButton(d, IDOK); });
    return RunSettings(UpdatePageParams, run);
}

// The button belongs to the main dialog, two parents above the page. The click is sent, not
// posted, so restore has finished on return and the caller can check the page at once. For the
// same reason a scripted answer or the unattended switch must be in place before the call.
void Restore(CDlgSettingUpdate& page) { PressButton(*page.GetParent()->GetParent(), RestoreButton); }

// Key presses go to the window with the focus. The control is disabled while the hot key option is
// off, so a test either ticks HotKeyBox first or starts from a user file that has the option on.
void FocusHotKey(CDlgSettingUpdate& page) { page.GetDlgItem(CDlgSettingUpdate::HotKeyId)->SetFocus(); }

// Reads the user's file from disk on each call, so it shows what OK wrote and not the option
// service's working copy. Use it after the dialog has closed.
Json::Value StoredQuote(const SettingsStage& stage) { return stage.UserFile()[L"行情配置"]; }

std::vector<std::wstring> ListTexts(CWnd& page, int id)
{
    std::vector<std::wstring> texts;
    // A list that answers with CB_ERR, which is -1, gives an empty result because the loop never
    // starts.
    const int count = static_cast<int>(page.SendDlgItemMessage(id, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) texts.push_back(zrconfig::ListItemText(page, id, i));
    return texts;
}

TEST(UpdatePage, TheIntervalStaysWithinOneMinuteAndAWeekAndTheDaysWithinAHundred)
{
    KeyStage keys("interval");
    ASSERT_TRUE(RunAndSave({ [](CDlgSettingUpdate& p) {
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::IntervalId), L"15");
        // The page corrects the text while it is being set, so the corrected value can be read
        // back in the same step: an empty field becomes 1, and 20000 becomes 10080, which is 7 *
        // 24 * 60 minutes.
        p.SetDlgItemText(CDlgSettingUpdate::IntervalId, L"");
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::IntervalId), L"1");
        Step(p, CDlgSettingUpdate::IntervalUpDownId, -1);
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::IntervalId), L"1") << "the down arrow stops at 1";
        p.SetDlgItemText(CDlgSettingUpdate::IntervalId, L"20000");
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::IntervalId), L"10080");
        Step(p, CDlgSettingUpdate::IntervalUpDownId, 1);
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::IntervalId), L"10080") << "the up arrow stops at a week";
        // One step down from the upper bound shows that the arrow still works there, and it leaves
        // 10079, the value expected in the file below.
        Step(p, CDlgSettingUpdate::IntervalUpDownId, -1);
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::IntervalId), L"10079");

        // Both ends are tried with an arrow that would leave the range: 100 + 1 stays 100 and 1 -
        // 1 stays 1. The last step up makes it 2, which is what OK must store.
        p.SetDlgItemText(CDlgSettingUpdate::DaysId, L"100");
        Step(p, CDlgSettingUpdate::DaysUpDownId, 1);
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::DaysId), L"100");
        p.SetDlgItemText(CDlgSettingUpdate::DaysId, L"1");
        Step(p, CDlgSettingUpdate::DaysUpDownId, -1);
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::DaysId), L"1");
        Step(p, CDlgSettingUpdate::DaysUpDownId, 1);
    } }));
    const Json::Value quote = StoredQuote(keys.stage);
    EXPECT_EQ(quote[L"系统.更新.自动更新间隔"], Json::Value(10079));
    EXPECT_EQ(quote[L"最近浏览记录保留天数"], Json::Value(2));
    EXPECT_EQ(quote[L"最近浏览记录保留天数"].type(), Json::intValue);
}

TEST(UpdatePage, AutoUpdateAndTheHotKeyBoxEnableTheirControls)
{
    KeyStage keys("enabling");
    ASSERT_TRUE(RunAndSave({ [](CDlgSettingUpdate& p) {
        EXPECT_TRUE(IsEnabled(p, CDlgSettingUpdate::IntervalId));
        EXPECT_FALSE(IsEnabled(p, CDlgSettingUpdate::HotKeyId)) << "the hot key is off by default";
        EXPECT_FALSE(IsEnabled(p, 12048));
        // This box switches automatic updating off: the interval and its arrows become disabled,
        // and the option is stored as false below.
        Click(p, 12050);
        EXPECT_FALSE(IsEnabled(p, CDlgSettingUpdate::IntervalId));
        EXPECT_FALSE(IsEnabled(p, CDlgSettingUpdate::IntervalUpDownId));
        Click(p, HotKeyBox);
        EXPECT_TRUE(IsEnabled(p, CDlgSettingUpdate::HotKeyId));
        EXPECT_TRUE(IsEnabled(p, 12048));
        // These controls exist on the page but must not be visible with the shipped options. The
        // initial-page box, 12019, is among them, so later tests read its tick without it being
        // shown.
        for (int hidden : { 12068, 12014, 12015, 12016, 12025, 12026, 12019, 12069, 12070 })
            EXPECT_FALSE(IsShown(p, hidden)) << hidden;
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::ScreensId), L"自动识别");
    } }));
    const Json::Value quote = StoredQuote(keys.stage);
    EXPECT_EQ(quote[L"系统.更新.自动更新"], Json::Value(false));
    EXPECT_EQ(quote[L"系统.更新.快捷键"], Json::Value(true));
    EXPECT_FALSE(quote.isMember(L"系统.退出确认")) << "an unchanged box stores nothing";
}

TEST(UpdatePage, AHotKeyIsStoredWithItsModifierBitsAndKeyCode)
{
    struct Case {
        const char* name;
        std::vector<int> held;
        int key;
        const wchar_t* text;
        unsigned modifiers;
        unsigned code;
    };
    // The modifier numbers are the bits RegisterHotKey uses: Alt 1, Ctrl 2, Shift 4. Ctrl and Alt
    // held with H therefore give 2 + 1 = 3. The text names Alt before Ctrl although Ctrl was
    // pressed first, and 120 is the value of VK_F9.
    const Case cases[] = {
        { "F9", {}, VK_F9, L"F9", 0, 120 },
        { "Ctrl+Alt+H", { VK_CONTROL, VK_MENU }, 'H', L"Alt+Ctrl+H", 3, 'H' },
        { "Shift+F12", { VK_SHIFT }, VK_F12, L"Shift+F12", 4, VK_F12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case starts from fresh files, so the hot key stored by one case
        // can't be met by the next. The same name can be used again because the stage adds a
        // running number to its folder.
        KeyStage keys("hot_key");
        ASSERT_TRUE(RunAndSave({
            [&c](CDlgSettingUpdate& p) {
                Click(p, HotKeyBox);
                FocusHotKey(p);
                // The modifiers go down one by one in the order of the case, the key is pressed
                // while they are held, and they are released in reverse order. All are up again
                // before the step ends, so none stays pressed for later steps or cases.
                for (int modifier : c.held) hl::KeyDown(modifier);
                PressKeys({}, c.key);
                for (auto it = c.held.rbegin(); it != c.held.rend(); ++it) hl::KeyUp(*it);
                PumpAsTheDialogLoop();
            },
            [&c](CDlgSettingUpdate& p) {
                // Checked in a second step, once the key messages of the first one have been
                // handled.
                EXPECT_EQ(TextIn(p, CDlgSettingUpdate::HotKeyId), std::wstring(c.text));
                // The application's hot key text already follows the capture here, before OK is
                // pressed.
                EXPECT_EQ(zrconfig::GetSystemHotKeyText(), std::wstring(c.text));
            },
        }));
        const Json::Value quote = StoredQuote(keys.stage);
        EXPECT_EQ(quote[L"系统.更新.快捷键内容"], Json::Value(c.text));
        // The codes from the file are compared as numbers, whatever integer type the parser chose
        // for them. That they are unsigned is checked on the option service's working values
        // instead.
        EXPECT_EQ(quote[L"系统.更新.快捷键C"].asUInt(), c.modifiers);
        EXPECT_EQ(quote[L"系统.更新.快捷键V"].asUInt(), c.code);
        const Json::Value working = keys.stage.WorkingQuote();
        EXPECT_EQ(working[L"系统.更新.快捷键C"].type(), Json::uintValue);
        EXPECT_EQ(working[L"系统.更新.快捷键V"].type(), Json::uintValue);
    }
}

TEST(UpdatePage, AKeyAShortcutHasInOtherCaseIsRefusedAndNothingChanges)
{
    KeyStage keys("hot_key_conflict",
                  R"({"快捷键方案": "自定义方案", "系统.更新.快捷键": true, "系统.更新.快捷键内容": "F9", "系统.更新.快捷键C": 0, "系统.更新.快捷键V": 120})");
    // Answers are scripted after the stage is made, because its constructor clears the scripted
    // ones. This one closes the conflict message, which would otherwise have no prepared answer.
    platform::ScriptDialogAnswers({ { IDOK } });
    ASSERT_TRUE(RunAndSave({
        [](CDlgSettingUpdate& p) {
            // The user file already has the hot key option on, so the box is not clicked here; a
            // click would switch it off.
            FocusHotKey(p);
            PressKeys({ VK_CONTROL }, VK_F1);
        },
        [](CDlgSettingUpdate& p) {
            EXPECT_EQ(LastMessage(), "冲突提示: 快捷键（Ctrl+F1）已经存在，请重新设置！");
            EXPECT_EQ(TextIn(p, CDlgSettingUpdate::HotKeyId), L"F9");
            // The text goes back to F9 while both accessors report 0, so they don't mirror the 120
            // from the user file.
            EXPECT_EQ(p.HotKeyModifiers(), 0u);
            EXPECT_EQ(p.HotKeyCode(), 0u);
            EXPECT_EQ(::GetFocus(), p.GetDlgItem(CDlgSettingUpdate::HotKeyId)->GetSafeHwnd());
            // The stage empties this text when it starts, and a refused key must not fill it.
            EXPECT_TRUE(zrconfig::GetSystemHotKeyText().empty());
        },
    }));
    EXPECT_EQ(StoredQuote(keys.stage)[L"系统.更新.快捷键内容"], Json::Value(L"F9"));
}

TEST(UpdatePage, BackspaceEmptiesTheHotKeyAndOkStoresItWithoutCodes)
{
    KeyStage keys("hot_key_cleared",
                  R"({"系统.更新.快捷键": true, "系统.更新.快捷键内容": "F9", "系统.更新.快捷键C": 0, "系统.更新.快捷键V": 120})");
    ASSERT_TRUE(RunAndSave({
        [](CDlgSettingUpdate& p) {
            FocusHotKey(p);
            PressKeys({}, VK_BACK);
        },
        [](CDlgSettingUpdate& p) { EXPECT_EQ(TextIn(p, CDlgSettingUpdate::HotKeyId), L""); },
    }));
    const Json::Value quote = StoredQuote(keys.stage);
    EXPECT_EQ(quote[L"系统.更新.快捷键内容"], Json::Value(L""));
    EXPECT_EQ(quote[L"系统.更新.快捷键C"].asUInt(), 0u);
    EXPECT_EQ(quote[L"系统.更新.快捷键V"].asUInt(), 0u);
}

TEST(UpdatePage, OkWithNothingChangedStillStoresAndTellsAndTakesTheDefaultInitialPage)
{
    KeyStage keys("unchanged");
    // Makes sure that the section found after OK was written by this run and did not come with the
    // user file.
    ASSERT_FALSE(keys.stage.UserFile().isMember(L"初始页设置"));
    ASSERT_TRUE(RunAndSave({ [](CDlgSettingUpdate&) {} }));
    EXPECT_TRUE(zrconfig::ConfigApp().SettingsChanged);
    // The message centre is created with the stage, so this counts the whole run: one OK gives
    // exactly one change message.
    EXPECT_EQ(keys.stage.Posted(Veko::Interface::MsgGlobalOptionChanged).size(), 1u);
    const Json::Value stored = keys.stage.UserFile();
    const Json::Value shipped = ParseJson(ReadText(keys.stage.DefaultOptionsFile()));
    ASSERT_TRUE(stored.isMember(L"初始页设置")) << Utf8(stored.toStyledString());
    EXPECT_EQ(stored[L"初始页设置"][L"页面列表选项"], shipped[L"初始页设置"][L"页面列表选项"]);
    EXPECT_EQ(stored[L"初始页设置"][L"启用"], Json::Value(false));
    // The quote section holds only values that were changed, so it stays empty, whereas the
    // initial-page section is written with its full page list.
    EXPECT_EQ(stored[L"行情配置"].size(), 0u) << Utf8(stored[L"行情配置"].toStyledString());
}

// The restore question about the folder, and what restore brings back besides.
TEST(UpdatePageRestore, NoKeepsTheFolderAndRestoresTheRest)
{
    // All three values differ from the shipped ones, so each check after the restore shows a real
    // change, such as the interval going from 30 back to 15.
    KeyStage keys("restore_no", R"({"系统.更新.启动时检查更新": false, "系统.更新.快捷键内容": "F3", "系统.更新.自动更新间隔": 30})");
    platform::ScriptDialogAnswers({ { IDNO } });
    const std::wstring folder = Wide(keys.stage.User());
    ASSERT_TRUE(RunAndSave({ [&](CDlgSettingUpdate& p) {
        EXPECT_FALSE(IsTicked(p, CheckAtStartBox));
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::FolderId), folder);
        Restore(p);
        const auto shown = platform::ShownMessageBoxes();
        // A failed ASSERT leaves only this lambda. The driver still counts the step as run, so the
        // OK step follows and the dialog closes instead of keeping the modal loop alive.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, L"提示");
        EXPECT_EQ(shown[0].text,
                  L"您正在执行参数重置操作，请确定是否需要将用户数据目录重置为系统的缺省目录？\r\n"
                  L"选\"是\"重置用户数据目录，选\"否\"则不修改用户数据目录");
        EXPECT_EQ(shown[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2)) << "No is the default";
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::FolderId), folder);
        EXPECT_TRUE(IsTicked(p, CheckAtStartBox));
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::HotKeyId), L"");
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::IntervalId), L"15");
        EXPECT_EQ(ListTexts(p, CDlgSettingUpdate::InitialPageId).size(), 7u) << "the shipped page list";
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::InitialPageId), L"行情");
    } }));
    // Checked again after OK, because pressing it is what would move the folder.
    EXPECT_EQ(Utf8(keys.stage.users->GetUserDataPath()), keys.stage.User().string());
    const Json::Value quote = StoredQuote(keys.stage);
    EXPECT_EQ(quote[L"系统.更新.启动时检查更新"], Json::Value(true));
    EXPECT_EQ(quote[L"系统.更新.自动更新间隔"], Json::Value(15));
    EXPECT_EQ(quote[L"系统.更新.快捷键内容"], Json::Value(L""));
    EXPECT_EQ(keys.stage.UserFile()[L"初始页设置"][L"初始页"][L"PageID"], Json::Value(L"1"));
}

// The shipped default's hot key comes back with the codes of its text.
TEST(UpdatePageRestore, ARestoredHotKeyBringsItsOwnCodes)
{
    // The stage calls this function before any service reads the files, so the option service
    // loads the changed default from the beginning.
    KeyStage keys("restore_hot_key", R"({"系统.更新.快捷键内容": "F9", "系统.更新.快捷键C": 0, "系统.更新.快捷键V": 120})", true,
                  [](const fs::path& root) {
                      const fs::path file = root / "Cfg" / "UICfg" / "GlobalOptions.json";
                      Json::Value shipped = ParseJson(ReadText(file));
                      // Only the text of the default is changed, not its codes. The 2 for Ctrl and
                      // the value of VK_F11 expected below must therefore come from reading the
                      // text, and the 120 of the user's F9 must be gone.
                      shipped[L"行情配置"][L"系统.更新.快捷键内容"] = L"Ctrl+F11";
                      std::ofstream(file, std::ios::binary) << platform::WideToUtf8(shipped.toStyledString());
                  });
    ASSERT_TRUE(RunAndSave({ [](CDlgSettingUpdate& p) {
        // Unattended, restore keeps the folder without needing a scripted answer. The switch
        // belongs to the whole process and HeadlessScreen sets it only once, at the start of the
        // run, so it is turned off again right after the restore.
        hl::SetUnattended(true);
        Restore(p);
        hl::SetUnattended(false);
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::HotKeyId), L"Ctrl+F11");
    } }));
    const Json::Value quote = StoredQuote(keys.stage);
    EXPECT_EQ(quote[L"系统.更新.快捷键内容"], Json::Value(L"Ctrl+F11"));
    EXPECT_EQ(quote[L"系统.更新.快捷键C"].asUInt(), 2u);
    EXPECT_EQ(quote[L"系统.更新.快捷键V"].asUInt(), static_cast<unsigned>(VK_F11));
}

TEST(UpdatePageRestore, AnUnattendedRunKeepsTheFolder)
{
    KeyStage keys("restore_unattended");
    ASSERT_TRUE(RunAndSave({ [&](CDlgSettingUpdate& p) {
        hl::SetUnattended(true);
        Restore(p);
        hl::SetUnattended(false);
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::FolderId), Wide(keys.stage.User()));
    } }));
    EXPECT_EQ(Utf8(keys.stage.users->GetUserDataPath()), keys.stage.User().string());
}

TEST(UpdatePageRestore, YesShowsTheDefaultFolderAndOkMovesTheDataThere)
{
    KeyStage keys("restore_yes");
    // A file with a known name in the current folder, to show below that the user's own files
    // arrive in the new one.
    std::ofstream(keys.stage.User() / "UICfg" / "MySubPages.json") << R"({"PageCfg": []})";
    platform::ScriptDialogAnswers({ { IDYES } });
    // Taken before the dialog runs, while the user manager still works on the stage's folder, so
    // the expected target doesn't depend on the move.
    const fs::path target = keys.stage.DefaultUserFolder();
    ASSERT_TRUE(RunAndSave({ [&](CDlgSettingUpdate& p) {
        Restore(p);
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::FolderId), Wide(target));
        EXPECT_EQ(Utf8(keys.stage.users->GetUserDataPath()), keys.stage.User().string()) << "only OK moves";
    } }));
    EXPECT_EQ(Utf8(keys.stage.users->GetUserDataPath()), target.string());
    EXPECT_TRUE(fs::exists(target / "UICfg" / "MySubPages.json"));
    EXPECT_TRUE(fs::exists(target / "UICfg" / "Shortcut.json"));
    const std::string ini = ReadText(keys.stage.Root() / "Cfg" / "userpath.ini");
    EXPECT_NE(ini.find("userdefaultpath="), std::string::npos) << ini;
    // StartUsers writes the same key to choose the stage's folder; after the move it must name the
    // target, as the next user manager reads its folder from there.
    EXPECT_NE(ini.find("userdatapath=" + target.string()), std::string::npos) << ini;
}

TEST(UpdatePageRestore, TheDefaultFolderAlreadyShownAsksNothing)
{
    // The stage's user manager is replaced below by one with an empty chosen path. This has to
    // happen before the dialog opens, since the page shows the folder of the manager it finds
    // then.
    KeyStage keys("restore_default");
    // Without a chosen folder the user manager starts on its default one.
    keys.stage.StartUsers(false);
    ASSERT_TRUE(RunAndSave({ [&](CDlgSettingUpdate& p) {
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::FolderId), Wide(keys.stage.DefaultUserFolder()));
        Restore(p);
        EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    } }));
}

TEST(UpdatePageFolder, ABrowsedFolderGetsTheFilesAndTheNextStartUsesIt)
{
    KeyStage keys("browse");
    const fs::path target = keys.stage.Root() / "chosen";
    fs::create_directories(target);
    // The scripted answer stands for the folder picker: OK together with the chosen path.
    platform::ScriptDialogAnswers({ { IDOK, Wide(target) } });
    // Opening is recorded instead of carried out. The list is taken before recording is switched
    // off again.
    platform::RecordDocumentOpens(true);
    ASSERT_TRUE(RunAndSave({ [&](CDlgSettingUpdate& p) {
        PressButton(p, CDlgSettingUpdate::BrowseId);
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::FolderId), Wide(target));
        // The button opens the folder shown in the field, here the one just browsed to, although
        // OK has not yet made it the user's folder.
        PressButton(p, CDlgSettingUpdate::OpenId);
    } }));
    EXPECT_EQ(platform::TakeRecordedOpens(), std::vector<std::wstring> { Wide(target) });
    platform::RecordDocumentOpens(false);
    EXPECT_TRUE(fs::exists(target / "UICfg" / "Shortcut.json"));
    EXPECT_TRUE(fs::exists(target / "UICfg" / "GlobalOptions.json"));
    // A second manager, not registered anywhere, reads the installation's files as a new start of
    // the program would.
    const Handle<Veko::Platform::UserMgrService> restarted(new Veko::Platform::UserMgrService());
    EXPECT_EQ(Utf8(restarted->GetUserDataPath()), target.string()) << "the next start";
}

// Folders the user manager refuses: nothing is copied, the folder stays, the options are
// stored all the same.
TEST(UpdatePageFolder, AFolderTheUserManagerRefusesLeavesEverythingAsItWas)
{
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& root)> folder;
    };
    // The first case fills the path up to exactly 300 characters: a root of 60 gives 60 + 1
    // separator + 239 letters. In the second, a plain file stands where a parent folder would be
    // needed, so no folder can be created below it.
    const Case cases[] = {
        { "300 characters", [](const fs::path& root) { return root / std::string(300 - root.string().size() - 1, 'x'); } },
        { "under a file", [](const fs::path& root) {
             std::ofstream(root / "plain") << "x";
             return root / "plain" / "folder";
         } },
        { "inside the current", [](const fs::path& root) { return root / "user" / "inner"; } },
        { "the same", [](const fs::path& root) { return root / "user"; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyStage keys("refused");
        // Building the path may also create files, as the second case does, so it needs the
        // stage's root to exist.
        const fs::path folder = c.folder(keys.stage.Root());
        const std::string ini = ReadText(keys.stage.Root() / "Cfg" / "userpath.ini");
        // With an error code, fs::exists reports a path it can't examine, such as one with an
        // overlong name, instead of throwing.
        std::error_code error;
        // Compared before and after rather than expected to be false, because in the case of the
        // same folder UICfg is there from the start.
        const bool hadFiles = fs::exists(folder / "UICfg", error);
        ASSERT_TRUE(RunAndSave({ [&](CDlgSettingUpdate& p) {
            p.SetDlgItemText(CDlgSettingUpdate::FolderId, Wide(folder).c_str());
            // The box is ticked by default, so this click changes one option to false. Finding it
            // in the file shows that a refused folder doesn't stop the options from being saved.
            Click(p, CheckAtStartBox);
        } }));
        EXPECT_EQ(Utf8(keys.stage.users->GetUserDataPath()), keys.stage.User().string());
        EXPECT_EQ(fs::exists(folder / "UICfg", error), hadFiles) << "nothing is copied";
        EXPECT_EQ(ReadText(keys.stage.Root() / "Cfg" / "userpath.ini"), ini);
        EXPECT_EQ(StoredQuote(keys.stage)[L"系统.更新.启动时检查更新"], Json::Value(false));
    }
}

// The shipped default file changed before the services start: restore runs the initial-page
// lists over it.
KeyStage InitialPages(const std::string& name, const std::string& setting, const std::string& myPages = "")
{
    // The stage runs the function inside its constructor, so capturing the parameters by reference
    // is enough. The returned object is built directly in the caller's variable, which matters
    // because the stage's destructor resets process-wide settings and must run only once.
    return KeyStage(name, "{}", true, [&](const fs::path& root) {
        const fs::path file = root / "Cfg" / "UICfg" / "GlobalOptions.json";
        Json::Value shipped = ParseJson(ReadText(file));
        shipped[L"初始页设置"] = ParseJson(setting);
        std::ofstream(file, std::ios::binary) << platform::WideToUtf8(shipped.toStyledString());
        // The stage has already created the user's UICfg folder at this point. Without text no
        // file is written, so the page list is all there is.
        if (!myPages.empty()) std::ofstream(root / "user" / "UICfg" / "MySubPages.json", std::ios::binary) << myPages;
    });
}

// An array that the tests insert as the value of the page list, adding the closing brace
// themselves. Page 99 has no sub-pages here; those come from MySubPages.json.
constexpr const char* PageOptions = R"([
    {"Name": "行情", "PageID": "1", "SubPages": [{"Name": "沪深", "PageID": "11"}, {"Name": "港股", "PageID": "12"}]},
    {"Name": "我的", "PageID": "99", "SubPages": []},
    {"Name": "资讯", "PageID": "4", "SubPages": []}])";

TEST(UpdatePageInitialPages, TheChosenPageAndSubPageAreShownAndStored)
{
    KeyStage keys = InitialPages("initial_pages", std::string(R"({"启用": true, "初始页": {"Name": "行情", "PageID": "1",
        "SubPages": [{"Name": "港股", "PageID": "12"}]}, "页面列表选项": )") + PageOptions + "}");
    ASSERT_TRUE(RunAndSave({
        [](CDlgSettingUpdate& p) {
            hl::SetUnattended(true);
            Restore(p);
            hl::SetUnattended(false);
            EXPECT_TRUE(IsTicked(p, InitialPageBox));
            EXPECT_EQ(ListTexts(p, CDlgSettingUpdate::InitialPageId), (std::vector<std::wstring> { L"行情", L"我的", L"资讯" }));
            EXPECT_EQ(TextIn(p, CDlgSettingUpdate::InitialPageId), L"行情");
            EXPECT_EQ(ListTexts(p, CDlgSettingUpdate::InitialSubPageId), (std::vector<std::wstring> { L"沪深", L"港股" }));
            EXPECT_EQ(TextIn(p, CDlgSettingUpdate::InitialSubPageId), L"港股");
            EXPECT_TRUE(IsShown(p, CDlgSettingUpdate::InitialSubPageId));
            // Index 2 is the page without sub-pages. Going back to index 0 selects that page's
            // first sub-page, 11, and not the 12 that was set before, so 11 is what OK stores.
            Choose(p, CDlgSettingUpdate::InitialPageId, 2);
            EXPECT_FALSE(IsShown(p, CDlgSettingUpdate::InitialSubPageId)) << "资讯 has no sub-pages";
            Choose(p, CDlgSettingUpdate::InitialPageId, 0);
            EXPECT_TRUE(IsShown(p, CDlgSettingUpdate::InitialSubPageId));
            EXPECT_EQ(TextIn(p, CDlgSettingUpdate::InitialSubPageId), L"沪深");
        },
    }));
    const Json::Value initial = keys.stage.UserFile()[L"初始页设置"];
    EXPECT_EQ(initial[L"启用"], Json::Value(true));
    EXPECT_EQ(initial[L"初始页"][L"Name"], Json::Value(L"行情"));
    EXPECT_EQ(initial[L"初始页"][L"PageID"], Json::Value(L"1"));
    // Only the chosen sub-page is stored with the page, not both that the list offers.
    ASSERT_EQ(initial[L"初始页"][L"SubPages"].size(), 1u) << Utf8(initial.toStyledString());
    EXPECT_EQ(initial[L"初始页"][L"SubPages"][0u][L"Name"], Json::Value(L"沪深"));
    EXPECT_EQ(initial[L"初始页"][L"SubPages"][0u][L"PageID"], Json::Value(L"11"));
}

TEST(UpdatePageInitialPages, TheUsersOwnPagesComeFromTheirFileAndABrokenFileFallsBack)
{
    // The setting names its sub-page by the text "7" while the user's file has the number 7 as ID,
    // so the first case also checks that the two are matched.
    const std::string setting = std::string(R"({"启用": true, "初始页": {"Name": "我的", "PageID": "99",
        "SubPages": [{"Name": "自选二", "PageID": "7"}]}, "页面列表选项": )") + PageOptions + "}";
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::wstring> subPages;
        const wchar_t* chosen;
    };
    const Case cases[] = {
        { "the user's pages", R"({"PageCfg": [{"Name": "自选一", "ID": 5}, {"Name": "自选二", "ID": 7}], "Other": 1})",
          { L"自选一", L"自选二" }, L"自选二" },
        { "no JSON", "{ not json", {}, nullptr },
        { "no PageCfg", R"({"Pages": []})", {}, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyStage keys = InitialPages("my_pages", setting, c.file);
        // Read after the stage is set up and compared after the restore. The run ends with Cancel,
        // which is why it calls RunSettings directly: RunAndSave would press OK.
        const std::string before = ReadText(keys.stage.UserOptionsFile());
        ASSERT_TRUE(RunSettings(UpdatePageParams, {
            [&](CDlgMain& d) {
                CDlgSettingUpdate& p = UpdatePage(d);
                hl::SetUnattended(true);
                Restore(p);
                hl::SetUnattended(false);
                EXPECT_EQ(TextIn(p, CDlgSettingUpdate::InitialPageId), L"我的");
                EXPECT_EQ(ListTexts(p, CDlgSettingUpdate::InitialSubPageId), c.subPages);
                EXPECT_EQ(IsShown(p, CDlgSettingUpdate::InitialSubPageId), !c.subPages.empty());
                if (c.chosen) {
                    EXPECT_EQ(TextIn(p, CDlgSettingUpdate::InitialSubPageId), c.chosen);
                }
                EXPECT_EQ(ReadText(keys.stage.UserOptionsFile()), before) << "nothing stored until OK";
            },
            [](CDlgMain& d) { PressButton(d, IDCANCEL); },
        }));
    }
}

TEST(UpdatePageInitialPages, LongListsAndPageNumbersThatAreNoNumbersAreTakenAsTheyCome)
{
    // Ten thousand pages, numbered from 1 ("页0" has "1"), and then one whose id is not a number.
    // The initial page is that last entry, so the whole list of 10001 has to be searched to select
    // it.
    std::string many = "[";
    for (int i = 0; i < 10000; ++i) many += (i ? "," : "") + std::string(R"({"Name": "页)") + std::to_string(i) + R"(", "PageID": ")" +
                                           std::to_string(i + 1) + R"(", "SubPages": []})";
    many += R"(, {"Name": "坏页", "PageID": "abc", "SubPages": [{"Name": "子页", "PageID": "x"}]}])";
    KeyStage keys = InitialPages("long_list", R"({"启用": false, "初始页": {"Name": "坏页", "PageID": "abc"}, "页面列表选项": )" + many + "}");
    ASSERT_TRUE(RunAndSave({ [](CDlgSettingUpdate& p) {
        hl::SetUnattended(true);
        Restore(p);
        hl::SetUnattended(false);
        EXPECT_EQ(ListTexts(p, CDlgSettingUpdate::InitialPageId).size(), 10001u);
        EXPECT_EQ(TextIn(p, CDlgSettingUpdate::InitialPageId), L"坏页");
        EXPECT_EQ(ListTexts(p, CDlgSettingUpdate::InitialSubPageId), std::vector<std::wstring> { L"子页" });
    } }));
    const Json::Value chosen = keys.stage.UserFile()[L"初始页设置"][L"初始页"];
    EXPECT_EQ(chosen[L"Name"], Json::Value(L"坏页"));
    EXPECT_FALSE(chosen.isMember(L"PageID")) << "a page without a number keeps none";
    // The sub-page was not named in the setting, so the first one is taken. Its id "x" is stored
    // as an empty text, whereas the page's own "abc" is left out altogether.
    EXPECT_EQ(chosen[L"SubPages"][0u][L"PageID"], Json::Value(L"")) << Utf8(chosen.toStyledString());
}

}  // namespace
}  // namespace settingstest
