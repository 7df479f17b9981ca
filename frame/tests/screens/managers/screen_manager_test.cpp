// The screen manager against the global options' screen list and the recording instruction
// service (the screen instructions come from elsewhere): the rows, open, close, hide, rename,
// delete, merge through the real merge dialog, and the screen file export and import.
#include "ManagerFixture.h"
#include "frame/screens/DlgFrameChild.h"
#include "frame/screens/DlgFrameChildMerge.h"
#include "frame/screens/DlgMngFrames.h"
#include <tuple>

#include "platform/commctrl_listview.h"
#include "platform/winuser_controls.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace screen_manager_test {

namespace {

using namespace frametest;
using Manager = Stepped<CDlgMngFrames>;
using Ids = std::vector<int>;
using Texts = std::vector<std::wstring>;

// One screen of each kind the tests need: row 0 is a system screen, row 1 a user screen with a
// Rect and no Ext, row 2 a screen with two tabs. Row 2 has no System member and therefore counts
// as a user screen.
constexpr wchar_t StandardScreens[] = LR"([
    {"Name": "主屏", "Spell": "ZP", "System": true, "PageID": "1"},
    {"Name": "分时", "Spell": "FS", "System": false, "PageID": "2002", "Rect": "10,20,810,620"},
    {"Name": "K线", "Spell": "KX", "PageID": "2003",
     "Ext": {"EnableTab": true, "TabHeight": 22, "TabData": [{"日线": "2004"}, {"周线": "2005"}]}}])";

// Plays the merge dialog's user: ticks the screens of those rows, names the new screen, sets
// the open-after box, confirms and answers the question with Yes (and the manager's boxes
// after it with OK).
std::function<void(HWND)> MergeScreens(std::vector<int> rows, std::wstring name, bool openAfter, int boxesAfter = 0)
{
    // Captures by value, because the function runs later, inside the nested dialog, when the
    // arguments are long gone.
    return [=](HWND dialog) {
        const HWND screens = ::GetDlgItem(dialog, CDlgFrameChildMerge::IdScreens);
        for (const int row : rows) {
            LVITEMW item {};
            item.stateMask = LVIS_STATEIMAGEMASK;
            // State image 2 is the ticked check box, and the mask limits the change to those bits.
            item.state = 2u << 12;
            ::SendMessageW(screens, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        }
        ::SetDlgItemTextW(dialog, CDlgFrameChildMerge::IdName, name.c_str());
        ::CheckDlgButton(dialog, CDlgFrameChildMerge::IdOpenAfter, openAfter ? BST_CHECKED : BST_UNCHECKED);
        std::vector<platform::DialogAnswer> answers { { IDYES } };
        // Keeps the Yes in front and fills up with OK: boxesAfter = 1 gives Yes, OK. The answers
        // have to be scripted before the merge command is posted.
        answers.resize(1 + static_cast<std::size_t>(boxesAfter), platform::DialogAnswer { IDOK });
        platform::ScriptDialogAnswers(answers);
        ::PostMessageW(dialog, WM_COMMAND, CDlgFrameChildMerge::IdMerge, 0);
    };
}

// Runs the manager on an option tree in memory. Tests compare the tree, the count of saves and the
// instructions executed, so they can tell a change on screen from one that was stored.
class ScreenManager : public ManagerTest {
protected:
    ScreenManager() { SetScreens(StandardScreens); }

    // Replaces the list only; LastCreatedPageID beside it keeps its value.
    void SetScreens(const std::wstring& list) { options->tree[L"子窗口"][L"子窗口列表"] = ParseJson(list); }
    // A reference into the live tree, so a test can also use it to change the list behind an open
    // dialog's back.
    Json::Value& Stored() { return options->tree[L"子窗口"][L"子窗口列表"]; }
    // Runs the steps, then closes with "关闭".
    void Run(std::function<void(Manager&)> steps)
    {
        Manager manager;
        manager.steps.push_back([&](Manager& m) {
            // A failed ASSERT inside the steps leaves only that lambda, so the dialog is still
            // closed below and DoModal returns.
            steps(m);
            if (::IsWindow(m.GetSafeHwnd())) PressButton(m, IDOK);
        });
        EXPECT_EQ(manager.DoModal(), IDOK);
    }
    // The one instruction executed, by name and parameters.
    void ExpectOneInstruction(const std::wstring& name, const InstructParams& params)
    {
        // Guards the index below. The list is emptied at the end, so each call covers just the
        // instructions since the last one.
        ASSERT_EQ(instructions->executed.size(), 1u);
        EXPECT_EQ(instructions->executed[0].name, name);
        EXPECT_EQ(instructions->executed[0].params, params);
        EXPECT_TRUE(instructions->executed[0].extra.empty());
        instructions->executed.clear();
    }
    std::filesystem::path ChosenFile(const std::string& name, const std::string& text = "{}") const
    {
        const auto path = install.Root() / "Chosen" / name;
        WriteFile(path, text);
        return path;
    }
};

TEST_F(ScreenManager, ListsEveryScreenWithItsColumnsAndNoRowSelected)
{
    Run([](Manager& m) {
        CListCtrl& list = m.List();
        EXPECT_EQ(Column(list, 0), (Texts { L"ZP", L"FS", L"KX" }));
        EXPECT_EQ(Column(list, 1), (Texts { L"主屏", L"分时", L"K线" }));
        EXPECT_EQ(Column(list, 2), (Texts { L"系统", L"用户", L"用户" }));
        // The code follows the row, not the page id: 101 plus the row index. After a delete the
        // rows below move up and get new codes.
        EXPECT_EQ(Column(list, 3), (Texts { L".101", L".102", L".103" }));
        // The row's item data holds the PageID text as a number.
        EXPECT_EQ(ItemData(list), (Ids { 1, 2002, 2003 }));
        EXPECT_EQ(Selected(list), -1);
        const int widths[] = { 80, 120, 50, 60 };
        for (int c = 0; c < 4; ++c) EXPECT_EQ(list.GetColumnWidth(c), widths[c]) << c;
        EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
        EXPECT_EQ(TextOf(m.GetSafeHwnd()), L"屏幕管理");
        // Import and export are hidden but present, and the tests below still run them through
        // PressButton.
        EXPECT_FALSE(::IsWindowVisible(m.GetDlgItem(CDlgMngFrames::IdImport)->GetSafeHwnd()));
        EXPECT_FALSE(::IsWindowVisible(m.GetDlgItem(CDlgMngFrames::IdExport)->GetSafeHwnd()));
        EXPECT_TRUE(::IsWindowVisible(m.GetDlgItem(CDlgMngFrames::IdMerge)->GetSafeHwnd()));
    });
    EXPECT_EQ(options->saves, 0) << "closing stores nothing";
}

TEST_F(ScreenManager, WrongTypedRecordsAndListsReadAsTheirDefaults)
{
    struct Case {
        const wchar_t* list;
        int rows;
    };
    // A broken record still takes up a row, so the list rows stay in step with the stored records;
    // a list that is not an array gives no rows. "abc" reads as id 0, and the text "true" does not
    // make a system screen.
    const Case cases[] = {
        { LR"([{"Name": 5, "Spell": [], "System": "true", "PageID": "abc", "Rect": 7, "Ext": "text"}, 3, null])", 3 },
        { LR"({"Name": "x"})", 0 },
        { LR"("screens")", 0 },
    };
    for (const Case& c : cases) {
        SetScreens(c.list);
        Run([&](Manager& m) {
            ASSERT_EQ(m.List().GetItemCount(), c.rows);
            if (c.rows == 0) return;
            EXPECT_EQ(Column(m.List(), 1), Texts(3, L""));
            EXPECT_EQ(Column(m.List(), 2), Texts(3, L"用户"));
            EXPECT_EQ(ItemData(m.List()), (Ids { 0, 0, 0 }));
            Select(m.List(), 0);
            PressButton(m, CDlgMngFrames::IdOpen);
            // Name and Rect of the wrong type turn into empty text, while Ext is passed on as JSON
            // whatever it is, so the string arrives with its quotes.
            ExpectOneInstruction(L"ShowChildFrame",
                                 { { L"NaviPageID", L"0" }, { L"Name", L"" }, { L"Rect", L"" }, { L"Ext", L"\"text\"" } });
            // Row 1 is the bare number 3. The rename has to turn it into an object before it can
            // hold a Name.
            Select(m.List(), 1);
            NestedDialogAnswer name(L"重命名", TypeName(L"新屏"));
            PressButton(m, CDlgMngFrames::IdRename);
            EXPECT_EQ(Stored()[1u][L"Name"], Json::Value(L"新屏"));
        });
    }
    // A list of another kind is replaced only by a change: nothing here changed it.
    EXPECT_EQ(Stored(), Json::Value(L"screens"));
}

TEST_F(ScreenManager, EveryRowCommandWithoutASelectionAsksForARow)
{
    Run([&](Manager& m) {
        for (const int id : { CDlgMngFrames::IdOpen, CDlgMngFrames::IdClose, CDlgMngFrames::IdHide,
                              CDlgMngFrames::IdRename, CDlgMngFrames::IdDelete, CDlgMngFrames::IdExport }) {
            // Forgets the previous button's box, so that ExpectOnePrompt counts this one alone.
            platform::ClearDialogAnswers();
            Answer({ { IDOK } });
            PressButton(m, id);
            // The prompt's flags come back from ExpectOnePrompt; the mask leaves just the icon to
            // compare.
            EXPECT_EQ(ExpectOnePrompt(L"请选中报表行再操作！") & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION)) << id;
        }
    });
    EXPECT_TRUE(instructions->executed.empty());
    EXPECT_EQ(options->saves, 0);
}

TEST_F(ScreenManager, OpenCloseAndHideRunTheScreenInstructions)
{
    Run([&](Manager& m) {
        Select(m.List(), 1);
        PressButton(m, CDlgMngFrames::IdOpen);
        // A screen without Ext sends the text "null", not an empty string, and one without Rect
        // sends empty text.
        ExpectOneInstruction(L"ShowChildFrame",
                             { { L"NaviPageID", L"2002" }, { L"Name", L"分时" }, { L"Rect", L"10,20,810,620" }, { L"Ext", L"null" } });
        Select(m.List(), 2);
        PressButton(m, CDlgMngFrames::IdOpen);
        // Ext is written compactly with its members sorted by name, so TabData comes before
        // TabHeight although the stored text has them the other way round.
        ExpectOneInstruction(L"ShowChildFrame",
                             { { L"NaviPageID", L"2003" },
                               { L"Name", L"K线" },
                               { L"Rect", L"" },
                               { L"Ext", LR"({"EnableTab":true,"TabData":[{"日线":"2004"},{"周线":"2005"}],"TabHeight":22})" } });

        // The hide leaves the copy; the close reads the list the close instruction stored.
        Stored()[1u][L"Rect"] = L"1,1,2,2";
        // Row 2 is still selected from the open above, so hide and close both act on screen 2003.
        PressButton(m, CDlgMngFrames::IdHide);
        ExpectOneInstruction(L"HideChildFrame", { { L"NaviPageID", L"2003" } });
        EXPECT_EQ(m.ScreenList()[1u][L"Rect"], Json::Value(L"10,20,810,620"));
        PressButton(m, CDlgMngFrames::IdClose);
        ExpectOneInstruction(L"CloseChildFrame", { { L"NaviPageID", L"2003" } });
        // Row 1 was changed in the options only. Seeing the new Rect here shows that close read
        // the whole list again, not just the closed screen.
        EXPECT_EQ(m.ScreenList()[1u][L"Rect"], Json::Value(L"1,1,2,2"));
        EXPECT_TRUE(::IsWindow(m.GetSafeHwnd())) << "the dialog stays open";
    });
    EXPECT_EQ(options->saves, 0);
}

TEST_F(ScreenManager, RenameRefusesSystemScreensAndStoresAndAnnouncesTheNewName)
{
    Run([&](Manager& m) {
        Select(m.List(), 0);
        Answer({ { IDOK } });
        PressButton(m, CDlgMngFrames::IdRename);
        EXPECT_EQ(ExpectOnePrompt(L"系统屏幕不能改名！") & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        Select(m.List(), 1);
        {
            // The block ends this answer before the next one waits for a dialog with the same
            // title.
            NestedDialogAnswer cancel(L"重命名", TypeName(L""));
            PressButton(m, CDlgMngFrames::IdRename);
        }
        // Neither the refused system screen nor the empty name has stored anything.
        EXPECT_EQ(options->saves, 0);
        NestedDialogAnswer rename(L"重命名", TypeName(L"期货屏"));
        PressButton(m, CDlgMngFrames::IdRename);
        // The Spell is worked out afresh from the new name, here the initials QHP.
        EXPECT_EQ(m.List().GetItemText(1, 0).GetString(), std::wstring(L"QHP"));
        EXPECT_EQ(m.List().GetItemText(1, 1).GetString(), std::wstring(L"期货屏"));
    });
    EXPECT_EQ(options->saves, 1);
    // Only Name and Spell change; PageID and Rect are carried over.
    EXPECT_EQ(Stored()[1u], ParseJson(LR"({"Name": "期货屏", "Spell": "QHP", "System": false, "PageID": "2002", "Rect": "10,20,810,620"})"));
    const auto& log = stage.kit.normal->log;
    // One entry for three presses of rename: the two that changed nothing announced nothing.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].msgId, 10000568u);
    EXPECT_EQ(log[0].payload, ParseJson(LR"({"NaviPageID": "2002", "Name": "期货屏"})"));
}

TEST_F(ScreenManager, RenamingAnOpenScreenChangesItsTitleAndNoOtherScreens)
{
    CDlgFrameChild renamed, other;
    // Two screens are open, so the test can show that the page id in the announcement picks out
    // the one to retitle.
    for (auto [screen, id, name] : { std::tuple { &renamed, L"2002", L"分时" }, std::tuple { &other, L"2003", L"K线" } }) {
        Json::Value params(Json::objectValue);
        params[L"NaviPageID"] = id;
        params[L"Name"] = name;
        // The parameters go in before the window is created, so the screen has its page id when
        // the announcement comes.
        screen->SetOpenParams(params);
        ASSERT_TRUE(screen->CreateScreen());
        screen->SetScreenTitle(name);
    }
    Run([&](Manager& m) {
        Select(m.List(), 1);
        NestedDialogAnswer rename(L"重命名", TypeName(L"期货屏"));
        PressButton(m, CDlgMngFrames::IdRename);
    });
    // The announcement has to be delivered and the window messages pumped before the titles are
    // read; the rename itself does not wait for the open screens.
    stage.kit.normal->Deliver();
    PumpTranslated();
    EXPECT_EQ(TextOf(renamed.GetSafeHwnd()), L" [期货屏]");
    EXPECT_EQ(TextOf(other.GetSafeHwnd()), L" [K线]");
    // The screens are locals, so their windows are destroyed before the objects go out of scope.
    renamed.DestroyWindow();
    other.DestroyWindow();
}

TEST_F(ScreenManager, DeleteRefusesSystemScreensAsksAndClosesTheDeletedScreen)
{
    WriteFile(UserUICfg() / "frame_2002.json", "{}");
    Run([&](Manager& m) {
        Select(m.List(), 0);
        Answer({ { IDOK } });
        PressButton(m, CDlgMngFrames::IdDelete);
        ExpectOnePrompt(L"系统屏幕不能删除！");
        // Drops the refusal box, so the question that follows is the one prompt counted.
        platform::ClearDialogAnswers();
        Select(m.List(), 1);
        Answer({ { IDCANCEL } });
        PressButton(m, CDlgMngFrames::IdDelete);
        // Button set and icon are both compared: the question must offer Cancel, which the next
        // checks rely on to leave the row in place.
        EXPECT_EQ(ExpectOnePrompt(L"您确定要删除选中的屏幕吗？") & (MB_TYPEMASK | MB_ICONMASK),
                  static_cast<UINT>(MB_OKCANCEL | MB_ICONINFORMATION));
        EXPECT_EQ(m.List().GetItemCount(), 3);
        EXPECT_TRUE(instructions->executed.empty());

        Answer({ { IDOK } });
        PressButton(m, CDlgMngFrames::IdDelete);
        EXPECT_EQ(ItemData(m.List()), (Ids { 1, 2003 }));
        EXPECT_EQ(Column(m.List(), 3), (Texts { L".101", L".102" }));
        // The selection goes to row 0 and not to screen 2003, which has moved up into row 1.
        EXPECT_EQ(Selected(m.List()), 0);
        ExpectOneInstruction(L"CloseChildFrame", { { L"NaviPageID", L"2002" } });
    });
    // Three presses of delete, one refused and one cancelled, leave a single event. A merge
    // differs: it is recorded even when cancelled.
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 94 }));
    EXPECT_EQ(options->saves, 1);
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_EQ(Stored()[1u][L"PageID"], Json::Value(L"2003"));
    EXPECT_TRUE(std::filesystem::exists(UserUICfg() / "frame_2002.json")) << "the screen's file stays";
}

TEST_F(ScreenManager, MergeCreatesTheNextScreenWithItsTabsAndOpensItWhenAsked)
{
    Run([&](Manager& m) {
        // Selected beforehand to show that the merge refills the list without losing the user's
        // row or jumping to the new screen.
        Select(m.List(), 2);
        NestedDialogAnswer merge(L"合并屏幕选择及设置", MergeScreens({ 1, 2 }, L"组合", true));
        PressButton(m, CDlgMngFrames::IdMerge);
        ASSERT_TRUE(merge.Answered());
        EXPECT_EQ(Column(m.List(), 1), (Texts { L"主屏", L"分时", L"K线", L"组合" }));
        EXPECT_EQ(ItemData(m.List()).back(), 2001);
        EXPECT_EQ(Selected(m.List()), 2) << "the remembered row";
        EXPECT_EQ(m.ScreenList(), Stored());
    });
    // A screen without tabs goes in as one tab under its own name; a screen with tabs contributes
    // those tabs and not itself. Rows 1 and 2 thus give 分时, then 日线 and 周线, in row order.
    const Json::Value ext = ParseJson(LR"({"EnableTab": true, "TabHeight": 22,
        "TabData": [{"分时": "2002"}, {"日线": "2004"}, {"周线": "2005"}]})");
    ASSERT_EQ(Stored().size(), 4u);
    Json::Value expected = ParseJson(LR"({"Name": "组合", "Spell": "ZH", "System": false, "PageID": "2001"})");
    expected[L"Ext"] = ext;
    EXPECT_EQ(Stored()[3u], expected);
    EXPECT_EQ(options->tree[L"子窗口"][L"LastCreatedPageID"], Json::Value(2001));
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 93 }));
    const auto shows = instructions->Named(L"ShowChildFrame");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].params.at(L"NaviPageID"), L"2001");
    EXPECT_EQ(shows[0].params.at(L"Name"), L"组合");
    // Parsed before comparing, so that the order of members and the spacing do not matter.
    EXPECT_EQ(ParseJson(shows[0].params.at(L"Ext")), ext);
    // A freshly merged screen is shown with no Rect parameter at all, whereas the open button
    // sends an empty one.
    EXPECT_EQ(shows[0].params.count(L"Rect"), 0u);
}

TEST_F(ScreenManager, MergeNumbersScreensPastTheUserPagesAndRefusesWhenNoIdIsLeft)
{
    struct Case {
        Json::Value last;
        int expected;  // 0: refused
    };
    // The next id is one past the stored counter but at least 2001: 5 and 1500 give 2001, 2500
    // gives 2501. Text counts as no counter. 2147483647 is the largest int and has no successor,
    // and 1e12 does not fit an int, so both are refused.
    const Case cases[] = { { Json::Value(5), 2001 },     { Json::Value(1500), 2001 }, { Json::Value(2500), 2501 },
                           { Json::Value(L"x"), 2001 },  { Json::Value(2147483647), 0 },
                           { Json::Value(1e12), 0 } };
    for (const Case& c : cases) {
        SetScreens(StandardScreens);
        options->tree[L"子窗口"][L"LastCreatedPageID"] = c.last;
        // Instructions and boxes pile up over the cases, so each case starts from none.
        instructions->executed.clear();
        platform::ClearDialogAnswers();
        Run([&](Manager& m) {
            // A refusal shows one more box after the question, which needs its own OK.
            NestedDialogAnswer merge(L"合并屏幕选择及设置", MergeScreens({ 1 }, L"新", false, c.expected ? 0 : 1));
            PressButton(m, CDlgMngFrames::IdMerge);
            const auto boxes = BoxTexts();
            // Must hold before boxes[1] is read below.
            ASSERT_EQ(boxes.size(), c.expected ? 1u : 2u);
            if (!c.expected) {
                EXPECT_EQ(boxes[1], L"屏幕编号已用完，无法创建新屏幕！");
            }
            // The new screen is the last row; after a refusal the last row is still 2003.
            EXPECT_EQ(ItemData(m.List()).back(), c.expected ? c.expected : 2003);
        });
        EXPECT_TRUE(instructions->executed.empty()) << "the box was not ticked";
        if (c.expected) {
            EXPECT_EQ(Stored().size(), 4u);
            EXPECT_EQ(Stored()[3u][L"PageID"], Json::Value(std::to_wstring(c.expected)));
            EXPECT_EQ(options->tree[L"子窗口"][L"LastCreatedPageID"], Json::Value(c.expected));
        } else {
            EXPECT_EQ(Stored().size(), 3u);
            // A refusal leaves the counter exactly as it was, whatever its type, and does not
            // round it or reset it.
            EXPECT_EQ(options->tree[L"子窗口"][L"LastCreatedPageID"], c.last);
        }
    }
}

TEST_F(ScreenManager, ACancelledMergeCreatesNothing)
{
    Run([&](Manager& m) {
        NestedDialogAnswer cancel(L"合并屏幕选择及设置", [](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
        PressButton(m, CDlgMngFrames::IdMerge);
        EXPECT_TRUE(cancel.Answered());
        EXPECT_EQ(m.List().GetItemCount(), 3);
    });
    EXPECT_EQ(options->saves, 0);
    // The event is recorded for the button press, even though the user backed out of the dialog.
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 93 }));
}

TEST_F(ScreenManager, AMergeOfThousandsOfTabsKeepsThemAll)
{
    Json::Value screens(Json::arrayValue);
    Json::Value big = ParseJson(LR"({"Name": "大", "PageID": "2002", "Ext": {"TabData": []}})");
    for (int i = 0; i < 3000; ++i) {
        Json::Value tab(Json::objectValue);
        // Tab T0 gets id 3000 and T2999 gets 5999, so the last entry checked below proves both
        // count and order.
        tab[L"T" + std::to_wstring(i)] = std::to_wstring(3000 + i);
        big[L"Ext"][L"TabData"].append(tab);
    }
    screens.append(big);
    options->tree[L"子窗口"][L"子窗口列表"] = screens;
    Run([&](Manager& m) {
        NestedDialogAnswer merge(L"合并屏幕选择及设置", MergeScreens({ 0 }, L"全部", true));
        PressButton(m, CDlgMngFrames::IdMerge);
    });
    ASSERT_EQ(Stored().size(), 2u);
    const Json::Value& tabs = Stored()[1u][L"Ext"][L"TabData"];
    ASSERT_EQ(tabs.size(), 3000u);
    EXPECT_EQ(tabs[2999u][L"T2999"], Json::Value(L"5999"));
    const auto shows = instructions->Named(L"ShowChildFrame");
    ASSERT_EQ(shows.size(), 1u);
    // The tabs also travel as text in one instruction parameter. Parsing it back to 3000 entries
    // shows that this text was not cut short.
    EXPECT_EQ(ParseJson(shows[0].params.at(L"Ext"))[L"TabData"].size(), 3000u);
}

TEST_F(ScreenManager, ExportWritesTheScreensFrameFileToTheChosenPathWithTheExtension)
{
    // A system screen's frame file comes from the installation folder, a user screen's from the
    // user folder; the differing Frame values tell which one was read.
    WriteFile(InstallUICfg() / "frame_1.json", R"({"Frame": "system"})");
    WriteFile(UserUICfg() / "frame_2002.json", R"({"Frame": "user"})");
    const auto out = install.Root() / "Out";
    std::filesystem::create_directories(out);
    struct Case {
        int row;
        std::string typed, written;
        const wchar_t* frame;  // null: the null value
    };
    // The extension is matched by case, so "x.ZRF" becomes "x.ZRF.zrf" while "y.zrf" stays as
    // typed. Row 2 has no frame file and exports null.
    const Case cases[] = { { 0, "x", "x.zrf", L"system" }, { 1, "x.ZRF", "x.ZRF.zrf", L"user" },
                           { 1, "y.zrf", "y.zrf", L"user" }, { 2, "none", "none.zrf", nullptr } };
    Run([&](Manager& m) {
        for (const Case& c : cases) {
            Select(m.List(), c.row);
            Answer({ { IDOK, Wide(out / c.typed) } });
            PressButton(m, CDlgMngFrames::IdExport);
            const std::string text = ReadBytes(out / c.written);
            const Json::Value written = ParseJson(platform::Utf8ToWide(text));
            if (c.frame) EXPECT_EQ(written[L"Frame"], Json::Value(c.frame)) << c.typed;
            else EXPECT_EQ(text.substr(0, 4), "null") << c.typed;
        }
        // Cancelling the file dialog writes nothing, as the count of files at the end confirms.
        Answer({ { IDCANCEL } });
        PressButton(m, CDlgMngFrames::IdExport);
        // Without a user folder a user screen's file is the null value.
        users->dataFolder.clear();
        Select(m.List(), 1);
        // Exports over the y.zrf written above, which held the user frame, so the null seen next
        // must come from this export.
        Answer({ { IDOK, Wide(out / "y.zrf") } });
        PressButton(m, CDlgMngFrames::IdExport);
        EXPECT_EQ(ReadBytes(out / "y.zrf").substr(0, 4), "null");
    });
    // The four names of the table; the cancelled export and the repeated one add no file, and no
    // temporary is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 4);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(ScreenManager, ImportAddsAScreenNamedAfterTheFileWithTheNextIds)
{
    SetScreens(L"[]");
    Run([&](Manager& m) {
        // Both extensions are taken off, which leaves "a". The content is not JSON and the import
        // still adds the screen.
        Answer({ { IDOK, Wide(ChosenFile("a.zrf.zrf", "not json")) } });
        PressButton(m, CDlgMngFrames::IdImport);
        Answer({ { IDOK, Wide(ChosenFile("看盘.zrf")) } });
        PressButton(m, CDlgMngFrames::IdImport);
        // Latin letters stay as they are in the Spell, while 看盘 gives its initials KP.
        EXPECT_EQ(Column(m.List(), 0), (Texts { L"a", L"KP" }));
        EXPECT_EQ(Column(m.List(), 1), (Texts { L"a", L"看盘" }));
        EXPECT_EQ(Column(m.List(), 2), (Texts { L"用户", L"用户" }));
        EXPECT_EQ(Column(m.List(), 3), (Texts { L".101", L".102" }));
        EXPECT_EQ(ItemData(m.List()), (Ids { 2001, 2002 }));
    });
    EXPECT_EQ(Stored(), ParseJson(LR"([{"PageID": "2001", "Name": "a", "System": false, "Spell": "a"},
                                       {"PageID": "2002", "Name": "看盘", "System": false, "Spell": "KP"}])"));
    // With no counter stored the first import takes 2001 and the second 2002, and the last id
    // given is kept.
    EXPECT_EQ(options->tree[L"子窗口"][L"LastCreatedPageID"], Json::Value(2002));
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(ScreenManager, ImportRefusesOtherFilesAndAnEmptyNameStillWorks)
{
    struct Case {
        const char* file;
        const wchar_t* name;  // null: refused
    };
    // The extension must be lower case, so "A.ZRF" is refused. A file called just ".zrf" passes
    // and leaves an empty name.
    const Case cases[] = { { "A.ZRF", nullptr }, { "screen.json", nullptr }, { ".zrf", L"" } };
    for (const Case& c : cases) {
        SetScreens(StandardScreens);
        // Below the range for screens, so the accepted import takes 2001 and not 1201.
        options->tree[L"子窗口"][L"LastCreatedPageID"] = 1200;
        const auto file = ChosenFile(c.file);
        Run([&](Manager& m) {
            platform::ClearDialogAnswers();
            // The second answer is for the refusal box. An accepted import does not use it, and
            // the next case clears it.
            Answer({ { IDOK, Wide(file) }, { IDOK } });
            PressButton(m, CDlgMngFrames::IdImport);
            if (!c.name) ExpectOnePrompt(L"请选择扩展名为zrf的汀澜屏幕文件再操作！");
            EXPECT_EQ(m.List().GetItemCount(), c.name ? 4 : 3) << c.file;
        });
        EXPECT_EQ(Stored().size(), c.name ? 4u : 3u) << c.file;
        if (c.name) {
            EXPECT_EQ(Stored()[3u], ParseJson(LR"({"PageID": "2001", "Name": "", "System": false, "Spell": ""})"));
        }
    }
}

TEST_F(ScreenManager, ImportAtTheLastIdThereIsIsRefused)
{
    options->tree[L"子窗口"][L"LastCreatedPageID"] = 2147483647;
    Run([&](Manager& m) {
        // The file itself is acceptable; the OK after it answers the box shown because no id is
        // left.
        Answer({ { IDOK, Wide(ChosenFile("a.zrf")) }, { IDOK } });
        PressButton(m, CDlgMngFrames::IdImport);
        EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(m.List().GetItemCount(), 3);
    });
    // Neither the list nor the counter is written when the import is refused.
    EXPECT_EQ(options->saves, 0);
    EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(ScreenManager, WithoutTheOptionServiceTheListIsEmptyAndNothingIsStored)
{
    // Removed before the manager opens, so it runs from start to finish without an option service.
    stage.Remove(options);
    Run([&](Manager& m) {
        EXPECT_EQ(m.List().GetItemCount(), 0);
        Answer({ { IDOK, Wide(ChosenFile("a.zrf")) } });
        PressButton(m, CDlgMngFrames::IdImport);
        // Without options there is no counter to read, so numbering starts at 2001. The row still
        // appears in the dialog although nothing was saved.
        EXPECT_EQ(ItemData(m.List()), (Ids { 2001 }));
    });
    EXPECT_EQ(options->saves, 0);
}

}  // namespace

}  // namespace screen_manager_test
