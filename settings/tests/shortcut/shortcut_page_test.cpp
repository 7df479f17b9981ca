// The shortcut-key page over the management component's shortcut service: keys captured by
// real key presses into the in-place editor, the refused keys and conflicts, the read-only
// preset schemes, what the save stores and announces, and restore.
#include "support/KeyStage.h"

#include "platform/commctrl.h"
#include "sdk/ui/ShortcutText.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;
using zrconfig::CDlgSettingShortCut;

// Runs the shortcut page inside the real settings dialog and compares what the list and the editor
// show with the user's shortcut file and the running shortcut service. A test opens a row's editor
// with ClickKeyCell, sends keys with PressKeys and looks at their effect in a later step. Enter
// closes the editor and moves its text into the row; OK then stores the rows, and the service
// reloads them. Files and service are therefore checked after RunSettings has returned. This
// constant selects the custom scheme, the one whose rows can be edited.
constexpr const char* CustomQuote = R"({"快捷键方案": "自定义方案"})";

class ShortcutPageTest : public testing::Test {
protected:
    // The dialog on the shortcut page, `steps` run on the page, then OK.
    bool RunAndSave(const std::vector<std::function<void(CDlgSettingShortCut&)>>& steps)
    {
        std::vector<std::function<void(CDlgMain&)>> run;
        // Wraps a page step as a dialog step. The page is looked up when the step runs, because no
        // dialog exists yet while this list is built.
        for (const auto& step : steps) run.push_back([step](CDlgMain& d) { step(ShortcutPage(d)); });
        run.push_back([](CDlgMain& d) { PressButton(d, IDOK); });
        return RunSettings(ShortcutPageParams, run);
    }

    // Built anew for each test, so keys saved by one test are not carried in this object to the
    // next.
    KeyStage keys { "shortcut_page", CustomQuote };
};

TEST_F(ShortcutPageTest, TheCustomSchemeListsBothListsAndEscCannotBeOpened)
{
    ASSERT_TRUE(RunAndSave({ [](CDlgSettingShortCut& p) {
        EXPECT_EQ(p.SchemeName(), L"自定义方案");
        EXPECT_EQ(TextIn(p, CDlgSettingShortCut::SchemeListId), L"自定义方案");
        EXPECT_TRUE(IsShown(p, CDlgSettingShortCut::ListId));
        ASSERT_EQ(p.List().GetItemCount(), CustomRows);
        // The first four rows come from the shortcut list and the last two from the search keys,
        // which is the order the Row constants rely on. The help row shows its text in lower case,
        // so the page does not rewrite loaded texts into the form typed keys get.
        const wchar_t* expected[CustomRows][3] = {
            { L"K线走势切换", L"F5", L"快捷键" },  { L"分时成交明细", L"F6", L"快捷键" },   { L"帮助", L"ctrl+f1", L"快捷键" },
            { L"后退", L"Esc", L"快捷键" },         { L"日线", L"RX", L"智能键盘搜索键" }, { L"周线", L"ZX", L"智能键盘搜索键" },
        };
        for (int row = 0; row < CustomRows; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(p.List().GetItemText(row, column).GetString(), std::wstring(expected[row][column])) << row << "/" << column;
        EXPECT_EQ(p.List().GetColumnWidth(0), 220);

        ClickKeyCell(p, RowEsc);
        EXPECT_FALSE(EditorShown(p)) << "the Esc row is not edited";
        ClickKeyCell(p, RowF6);
        EXPECT_TRUE(EditorShown(p));
        EXPECT_EQ(EditorText(p), L"F6");
        // PressKeys acts on the window with the focus, so the other tests depend on the click
        // leaving it in the editor.
        EXPECT_EQ(::GetFocus(), p.List().Editor().GetSafeHwnd());
        EXPECT_EQ(p.List().GetSelectedCount(), 0u) << "a click selects no row";
    } }));
}

TEST_F(ShortcutPageTest, AStrokeOnAShortcutRowGoesIntoTheEditorWithItsCodeAndEscIsRefused)
{
    // The answer is prepared before the run, because the refusal message appears in the middle of
    // it and waits for a button.
    platform::ScriptDialogAnswers({ { IDOK } });
    ASSERT_TRUE(RunAndSave({
        [](CDlgSettingShortCut& p) {
            ClickKeyCell(p, RowF5);
            PressKeys({ VK_CONTROL, VK_SHIFT }, VK_F5);
        },
        [](CDlgSettingShortCut& p) {
            EXPECT_EQ(EditorText(p), L"Ctrl+Shift+F5");
            // Shortcuts come first in the list, so a row number below the search rows is also an
            // index into Shortcuts(). The code already holds the modifiers although the row still
            // shows F5.
            EXPECT_EQ(p.Shortcuts()[RowF5].KeyCode, VK_F5 | ShortcutCtrl | ShortcutShift);
            EXPECT_EQ(RowKey(p, RowF5), L"F5") << "the row takes the text when the editor closes";
            // On a shortcut row Esc counts as a stroke to assign, so it is refused with a message;
            // on a search row it closes the editor.
            PressKeys({}, VK_ESCAPE);
        },
        [](CDlgSettingShortCut& p) {
            EXPECT_EQ(LastMessage(), "冲突提示: 快捷键（Esc）作为系统快捷键已在使用，请重新设置！");
            // The text that returns is the row's F5, not the Ctrl+Shift+F5 typed before it,
            // because that stroke had not been taken into the row yet.
            EXPECT_EQ(EditorText(p), L"F5") << "the old text comes back";
            EXPECT_TRUE(EditorShown(p));
            EXPECT_EQ(::GetFocus(), p.List().Editor().GetSafeHwnd());
            // The refusal discarded the earlier stroke, so it is typed again before Enter confirms
            // it.
            PressKeys({ VK_CONTROL, VK_SHIFT }, VK_F5);
            PressKeys({}, VK_RETURN);
        },
        [](CDlgSettingShortCut& p) {
            EXPECT_FALSE(EditorShown(p));
            EXPECT_EQ(RowKey(p, RowF5), L"Ctrl+Shift+F5");
        },
    }));
    const Json::Value stored = keys.UserShortcutFile()[L"shortcut"];
    ASSERT_TRUE(stored.isArray());
    EXPECT_EQ(stored[0u][L"text"], Json::Value(L"Ctrl+Shift+F5")) << platform::WideToUtf8(stored.toStyledString());
    ASSERT_FALSE(keys.shortcuts->GetShortcuts().empty());
    // The service is asked as well as the file: a save that only wrote the file would leave the
    // old key active until the next load.
    EXPECT_EQ(keys.shortcuts->GetShortcuts()[0].KeyCode, VK_F5 | ShortcutCtrl | ShortcutShift) << "the store reloaded the custom keys";
}

TEST_F(ShortcutPageTest, ASearchRowTakesLettersAndDigitsUpperCasedAndRefusesTheKeypad)
{
    platform::ScriptDialogAnswers({ { IDOK } });
    ASSERT_TRUE(RunAndSave({
        [](CDlgSettingShortCut& p) {
            ClickKeyCell(p, RowRX);
            EXPECT_EQ(EditorText(p), L"RX");
            // The first character replaces the old RX and the others are added to it: A, AB, AB1.
            // A shortcut row instead takes each stroke as a whole new text.
            for (int key : { 'A', 'B', '1' }) PressKeys({}, key);
        },
        [](CDlgSettingShortCut& p) {
            EXPECT_EQ(EditorText(p), L"AB1");
            PressKeys({}, 0x63 /* keypad 3 */);
        },
        [](CDlgSettingShortCut& p) {
            EXPECT_EQ(LastMessage(), "提示: 智能键盘搜索键不支持设置小键盘键！");
            EXPECT_EQ(EditorText(p), L"AB1");
            PressKeys({}, VK_SPACE);
        },
        [](CDlgSettingShortCut& p) {
            EXPECT_EQ(EditorText(p), L"AB1") << "space is swallowed";
            PressKeys({}, VK_RETURN);
        },
        [](CDlgSettingShortCut& p) {
            EXPECT_EQ(RowKey(p, RowRX), L"AB1");
            ClickKeyCell(p, RowZX);
            // Nothing was typed into this row, so Esc must leave ZX as it was.
            PressKeys({}, VK_ESCAPE);
        },
        [](CDlgSettingShortCut& p) {
            EXPECT_FALSE(EditorShown(p)) << "Esc closes a search row's editor";
            EXPECT_EQ(RowKey(p, RowZX), L"ZX");
        },
    }));
    const Json::Value stored = keys.UserShortcutFile()[L"shortcut search"];
    ASSERT_TRUE(stored.isArray());
    // Search keys are stored in an array of their own that starts at zero, so list row 4 is entry
    // 0 here.
    EXPECT_EQ(stored[0u][L"text"], Json::Value(L"AB1"));
    EXPECT_EQ(stored[0u][L"instruct param"][L"Cycle"], Json::Value(L"KLine_Day")) << "the parameters stay";
}

// Each key is typed into a row's editor and the editor closed: a key another row or the hot
// key has is refused with its message and the row keeps its key.
TEST(ShortcutConflicts, AKeyAnotherRowOrTheHotKeyHasIsRefusedWhileTheRowsOwnIsTaken)
{
    struct Case {
        const char* name;
        int row;
        std::vector<int> held;
        std::vector<int> typed;
        // The text the row must show at the end: the old one after a refusal, the typed one when
        // the key is accepted.
        const wchar_t* kept;
        const char* message;
    };
    // Texts are compared without regard to case, so the typed Ctrl+F1 collides with the loaded
    // ctrl+f1. The edited row is left out of the comparison: typing the same stroke on its own row
    // is accepted and changes the text to Ctrl+F1.
    const Case cases[] = {
        { "another shortcut", RowF5, {}, { VK_F6 }, L"F5", "冲突提示: 快捷键（F6）已经存在，请重新设置！" },
        { "a text in other case", RowF5, { VK_CONTROL }, { VK_F1 }, L"F5", "冲突提示: 快捷键（Ctrl+F1）已经存在，请重新设置！" },
        { "another search key", RowRX, {}, { 'Z', 'X' }, L"RX", "冲突提示: 快捷键（ZX）已经存在，请重新设置！" },
        { "the stored quick-hide key", RowF6, {}, { VK_F9 }, L"F6", "冲突提示: 快捷键（F9）已经存在，请重新设置！" },
        { "the row's own key", RowF6, {}, { VK_F6 }, L"F6", "" },
        { "the own key in other case", RowCtrlF1, { VK_CONTROL }, { VK_F1 }, L"Ctrl+F1", "" },
        { "a free key", RowF6, {}, { VK_F8 }, L"F8", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case, so a key accepted in one cannot cause a conflict in the next.
        // The second argument becomes the quote section of the user options; here it also holds F9
        // as the stored hot key.
        KeyStage stage(std::string("conflicts"), R"({"快捷键方案": "自定义方案", "系统.更新.快捷键内容": "F9"})");
        platform::ScriptDialogAnswers({ { IDOK } });
        ASSERT_TRUE(RunSettings(ShortcutPageParams, {
            [&c](CDlgMain& d) {
                CDlgSettingShortCut& p = ShortcutPage(d);
                ClickKeyCell(p, c.row);
                for (int key : c.typed) {
                    // At most one held key is used, and it is pressed again for every typed key.
                    if (c.held.empty()) PressKeys({}, key);
                    else PressKeys({ c.held[0] }, key);
                }
                PressKeys({}, VK_RETURN);
            },
            [&c](CDlgMain& d) {
                CDlgSettingShortCut& p = ShortcutPage(d);
                EXPECT_EQ(RowKey(p, c.row), std::wstring(c.kept));
                EXPECT_EQ(LastMessage(), c.message);
                PressButton(d, IDCANCEL);
            },
        }));
    }
}

TEST_F(ShortcutPageTest, SavingTheCustomSchemeStoresTheKeysAnnouncesThemAndTheNewKeyRuns)
{
    ASSERT_TRUE(RunAndSave({ [](CDlgSettingShortCut& p) {
        ClickKeyCell(p, RowF5);
        PressKeys({}, VK_F7);
        PressKeys({}, VK_RETURN);
    } }));
    EXPECT_EQ(keys.UserShortcutFile()[L"shortcut"][0u][L"text"], Json::Value(L"F7"));
    EXPECT_EQ(keys.stage.UserFile()[L"行情配置"][L"快捷键方案"], Json::Value(L"自定义方案"));
    EXPECT_FALSE(keys.stage.Posted(Veko::Interface::MsgShortcutsChanged).empty());
    EXPECT_TRUE(zrconfig::ConfigApp().SettingsChanged);

    // Goes through the service as a real key press would, which shows that the new key is bound to
    // the row's old instruction.
    EXPECT_TRUE(keys.shortcuts->HandleKey(VK_F7, 0));
    // The count of one is the base for the check after F5: it would rise to two if the old key
    // still ran the instruction.
    ASSERT_EQ(keys.stage.instructions->Named(L"CycleKLineTrend").size(), 1u);
    EXPECT_FALSE(keys.shortcuts->HandleKey(VK_F5, 0)) << "F5 is no key any more";
    EXPECT_EQ(keys.stage.instructions->Named(L"CycleKLineTrend").size(), 1u) << "F5 no longer runs it";
}

TEST_F(ShortcutPageTest, ASchemeChangeLoadsTheServiceAtOnceAndOnlyTheSaveStoresIt)
{
    ASSERT_TRUE(RunSettings(ShortcutPageParams, {
        [](CDlgMain& d) {
            CDlgSettingShortCut& p = ShortcutPage(d);
            // Choose takes an index, so the entry is looked up by its exact text; the -1 makes the
            // search start at the first entry. An unknown text would give CB_ERR, which is also
            // -1.
            Choose(p, CDlgSettingShortCut::SchemeListId,
                   static_cast<int>(p.SendDlgItemMessage(CDlgSettingShortCut::SchemeListId, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                         reinterpret_cast<LPARAM>(L"系统方案"))));
            EXPECT_EQ(p.SchemeName(), L"系统方案");
            EXPECT_EQ(p.List().GetItemCount(), 5) << "the installation's F5 and Esc and three search keys";
            ClickKeyCell(p, 0);
            EXPECT_FALSE(EditorShown(p)) << "the system scheme is read-only";
        },
        [](CDlgMain& d) { PressButton(d, IDCANCEL); },
    }));
    // Two of the five rows are shortcuts and three are search keys. Choosing the scheme loaded it
    // into the service, and Cancel does not undo that.
    EXPECT_EQ(keys.shortcuts->GetShortcuts().size(), 2u) << "the service kept the system scheme";
    EXPECT_EQ(keys.stage.UserFile()[L"行情配置"][L"快捷键方案"], Json::Value(L"自定义方案")) << "cancel stores nothing";
}

TEST_F(ShortcutPageTest, EnterOnThePageStoresAndClosesIt)
{
    ASSERT_TRUE(RunSettings(ShortcutPageParams, {
        [](CDlgMain& d) {
            CDlgSettingShortCut& p = ShortcutPage(d);
            ClickKeyCell(p, RowF6);
            PressKeys({}, VK_F8);
            PressKeys({}, VK_RETURN);
        },
        [](CDlgMain& d) {
            CDlgSettingShortCut& p = ShortcutPage(d);
            // The command goes to the page itself and not to the dialog around it, so the page has
            // to store its keys and hide without the dialog's OK.
            p.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            EXPECT_FALSE(p.IsWindowVisible());
        },
        [](CDlgMain& d) { PressButton(d, IDCANCEL); },
    }));
    // The dialog was cancelled afterwards, so this value can only come from the page's own save.
    // Entry 1 is the F6 row.
    EXPECT_EQ(keys.UserShortcutFile()[L"shortcut"][1u][L"text"], Json::Value(L"F8"));
    EXPECT_EQ(keys.stage.UserFile()[L"行情配置"][L"快捷键方案"], Json::Value(L"自定义方案"));
    EXPECT_FALSE(keys.stage.Posted(Veko::Interface::MsgShortcutsChanged).empty());
}

TEST_F(ShortcutPageTest, RestoreShowsTheSystemKeysInTheCustomSchemeAndTheSaveStoresThem)
{
    ASSERT_TRUE(RunAndSave({ [](CDlgSettingShortCut& p) {
        // The page sits in a container inside the dialog, so the dialog with the restore button is
        // two parents up.
        CWnd* dialog = p.GetParent()->GetParent();
        PressButton(*dialog, 12019);
        EXPECT_EQ(p.SchemeName(), L"自定义方案");
        EXPECT_EQ(TextIn(p, CDlgSettingShortCut::SchemeListId), L"自定义方案");
        EXPECT_EQ(p.List().GetItemCount(), 5);
        EXPECT_EQ(RowKey(p, 0), L"F5");
    } }));
    const Json::Value stored = keys.UserShortcutFile();
    // The custom scheme had four shortcuts and two search keys and now has two and three, so
    // restore replaces both lists and does not merge them.
    EXPECT_EQ(stored[L"shortcut"].size(), 2u) << platform::WideToUtf8(stored.toStyledString());
    EXPECT_EQ(stored[L"shortcut search"].size(), 3u);
}

TEST(ShortcutPresets, TheSpareSchemeShowsAsTheSystemSchemeAndStaysReadOnly)
{
    KeyStage keys("spare_scheme", R"({"快捷键方案": "备用方案"})");
    ASSERT_TRUE(RunSettings(ShortcutPageParams, {
        [](CDlgMain& d) {
            CDlgSettingShortCut& p = ShortcutPage(d);
            // The page keeps the stored scheme name while the list box shows the system scheme.
            // The save has to write the kept name, or opening and confirming the page would switch
            // the user's scheme.
            EXPECT_EQ(p.SchemeName(), L"备用方案");
            EXPECT_EQ(TextIn(p, CDlgSettingShortCut::SchemeListId), L"系统方案");
            EXPECT_EQ(p.List().GetItemCount(), 5);
            ClickKeyCell(p, 0);
            EXPECT_FALSE(EditorShown(p));
            PressButton(*p.GetParent()->GetParent(), 12019);
            EXPECT_EQ(p.List().GetItemCount(), 5) << "restore changes nothing here";
            EXPECT_EQ(p.SchemeName(), L"备用方案");
        },
        [](CDlgMain& d) { PressButton(d, IDOK); },
    }));
    EXPECT_EQ(keys.stage.UserFile()[L"行情配置"][L"快捷键方案"], Json::Value(L"备用方案"));
    EXPECT_TRUE(keys.stage.Posted(Veko::Interface::MsgShortcutsChanged).empty()) << "a preset stores no keys";
}

TEST(ShortcutPresets, WithoutTheServiceTheListIsEmptyAndTakesNoEdits)
{
    // The last argument leaves the shortcut service out, so the page has nowhere to load keys
    // from.
    KeyStage keys("no_service", CustomQuote, false);
    ASSERT_TRUE(RunSettings(ShortcutPageParams, {
        [](CDlgMain& d) {
            CDlgSettingShortCut& p = ShortcutPage(d);
            EXPECT_EQ(p.List().GetItemCount(), 0);
            CRect list;
            p.List().GetClientRect(&list);
            // The list has no row to aim at, so the click uses a fixed point. The first column is
            // 220 wide, which puts x = 300 past it, where the key column would be.
            POINT at { 300, 10 };
            ::ClientToScreen(p.List().GetSafeHwnd(), &at);
            hl::Click(at.x, at.y);
            hl::PumpUntilIdle();
            EXPECT_FALSE(EditorShown(p));
            // Restore is pressed as well, because it too has to cope with the absent service.
            PressButton(*p.GetParent()->GetParent(), 12019);
        },
        [](CDlgMain& d) { PressButton(d, IDOK); },
    }));
    EXPECT_EQ(keys.stage.UserFile()[L"行情配置"][L"快捷键方案"], Json::Value(L"自定义方案"));
}

// The hot key captured on the update page is the application's until the dialog ends: the
// shortcut page of the same dialog refuses it.
TEST(HotKeyAcrossPages, TheUpdatePagesHotKeyIsAConflictOnTheShortcutPage)
{
    KeyStage keys("hot_key_pages", CustomQuote);
    platform::ScriptDialogAnswers({ { IDOK } });
    ASSERT_TRUE(RunSettings(UpdatePageParams, {
        [](CDlgMain& d) {
            zrconfig::CDlgSettingUpdate& u = UpdatePage(d);
            Click(u, 12038);
            // The field needs the focus before F9 is sent, since the key goes to whichever window
            // has it.
            u.GetDlgItem(zrconfig::CDlgSettingUpdate::HotKeyId)->SetFocus();
            PressKeys({}, VK_F9);
        },
        [](CDlgMain& d) {
            zrconfig::CDlgSettingUpdate& u = UpdatePage(d);
            EXPECT_EQ(TextIn(u, zrconfig::CDlgSettingUpdate::HotKeyId), L"F9");
            // The captured key is already the application's here, before any save; the shortcut
            // page's check finds it there.
            EXPECT_EQ(zrconfig::GetSystemHotKeyText(), L"F9");
            // The page is changed through the tree of the same dialog, because ending the dialog
            // would end the unsaved hot key too.
            d.Tree().SelectItem(d.TreeItem(0, zrconfig::CDlgSettingSystem::ShortcutPage));
        },
        [](CDlgMain& d) {
            CDlgSettingShortCut& p = ShortcutPage(d);
            ClickKeyCell(p, RowF6);
            PressKeys({}, VK_F9);
            PressKeys({}, VK_RETURN);
        },
        [](CDlgMain& d) {
            // The options of this stage contain no hot key, so the conflict can only come from the
            // one captured in this run.
            EXPECT_EQ(LastMessage(), "冲突提示: 快捷键（F9）已经存在，请重新设置！");
            EXPECT_EQ(RowKey(ShortcutPage(d), RowF6), L"F6");
            PressButton(d, IDCANCEL);
        },
    }));
}

}  // namespace
}  // namespace settingstest
