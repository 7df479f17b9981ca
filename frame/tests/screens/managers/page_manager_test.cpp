// The page manager against the page list in a user folder of its own, the global options and
// the recording services: the rows, the page file import (copied at once, numbered as new pages
// are) and export, the deletes, the hide and show toggle, renames, moves, the initial page,
// opening and saving, and the hidden "生成屏幕".
#include "ManagerFixture.h"
#include "frame/screens/DlgMngPages.h"

namespace {

using namespace frametest;
using Manager = Stepped<CDlgMngPages>;
using Ids = std::vector<int>;
using Texts = std::vector<std::wstring>;

// Two system pages, then three user pages, of which only 1002 (row 3) is hidden. Tests address
// pages by row: row 0 is page 1, row 2 is 1001, row 4 is 1003. With the last id at 1003 the next
// import becomes 1004. Reordering or extending this list breaks those row numbers and file names.
constexpr char StandardList[] = R"({"LastCreatedPageID": 1003, "PageCfg": [
    {"ID": 1, "Name": "首页", "Spell": "SY", "SystemPage": true, "Show": true},
    {"ID": 2, "Name": "报价", "Spell": "BJ", "SystemPage": true, "Show": true},
    {"ID": 1001, "Name": "我的", "Spell": "WD", "SystemPage": false, "Show": true},
    {"ID": 1002, "Name": "自选", "Spell": "ZX", "SystemPage": false, "Show": false},
    {"ID": 1003, "Name": "日线", "Spell": "RX", "SystemPage": false, "Show": true}]})";

// A test prepares files and options first, then calls Run, which plays one whole life of the
// dialog. Afterwards the members below show what the dialog held, while SavedList, the options and
// the services show what really left it.
class PageManager : public ManagerTest {
protected:
    // The base constructor has already pointed the user service at this test's folder, so the list
    // is in place before a dialog is built.
    PageManager() { WriteList(StandardList); }

    // Replaces the whole file, so a test or a loop pass can swap the list before its next Run.
    void WriteList(const std::string& text) const { WriteFile(UserUICfg() / "MySubPages.json", text); }
    // Reads the file again from disk. Compare with the member pages, which holds the dialog's
    // edited copy and changes even when nothing is saved.
    Json::Value SavedList() const { return ParseJson(platform::Utf8ToWide(ReadBytes(UserUICfg() / "MySubPages.json"))); }
    static Ids IdsOf(const Json::Value& list)
    {
        Ids ids;
        for (const Json::Value& record : list[L"PageCfg"]) ids.push_back(record[L"ID"].asInt());
        return ids;
    }
    // Page 1001 as the initial page, in the options and in the frame's state.
    void MakeInitial(int id)
    {
        // The setting is put in both places because the dialog uses both: the initial page column
        // still shows it from FrameOptions when the option service is gone, while deleting all
        // pages then finds no initial page to spare.
        options->tree[L"初始页设置"][L"启用"] = true;
        // The id is kept as text in the options, so 1003 is stored as "1003", although the page
        // list stores its ids as numbers.
        options->tree[L"初始页设置"][L"初始页"][L"PageID"] = std::to_wstring(id);
        FrameOptions::Values().initialPageEnabled = true;
        FrameOptions::Values().initialPage = options->tree[L"初始页设置"][L"初始页"];
    }
    // The file lies in a folder beside the user folder, so whatever appears under UICfg was put
    // there by the import. The default text is a valid page with an empty layout.
    std::filesystem::path ChosenFile(const std::string& name, const std::string& text = R"({"LayoutCfg": {}})") const
    {
        const auto path = install.Root() / "Chosen" / name;
        WriteFile(path, text);
        return path;
    }
    // Imports the file through the open dialog.
    static void Import(Manager& m, const std::filesystem::path& file)
    {
        // The answer has to be queued before the press, because the file dialog opens and returns
        // inside PressButton.
        Answer({ { IDOK, Wide(file) } });
        PressButton(m, CDlgMngPages::IdImport);
    }
    // Runs the steps, then cancels; the dialog's result.
    INT_PTR Run(std::function<void(Manager&)> steps, bool cancel = true)
    {
        // The steps run as a single step inside the modal loop, and DoModal returns only once the
        // dialog has ended. Pass cancel as false when the steps end the dialog themselves through
        // OK or Open, so that the result is theirs. The window check covers steps that have
        // already closed it.
        Manager manager;
        manager.steps.push_back([&](Manager& m) {
            steps(m);
            if (cancel && ::IsWindow(m.GetSafeHwnd())) m.EndDialog(IDCANCEL);
        });
        const INT_PTR result = manager.DoModal();
        // The manager object outlives its window, so its edited list and its page to open can
        // still be read here, after a cancel as well.
        pages = manager.EditedPages();
        openId = manager.PageToOpen();
        openName = manager.PageToOpenName();
        return result;
    }

    Json::Value pages;
    // Starts at -1 so that a dialog that reports 0, meaning no page to open, differs from a Run
    // that never happened.
    int openId { -1 };
    std::wstring openName;
};

TEST_F(PageManager, ListsEveryPageWithItsColumnsAndNoRowSelected)
{
    MakeInitial(1003);
    Run([](Manager& m) {
        CListCtrl& list = m.List();
        EXPECT_EQ(Column(list, 0), (Texts { L"SY", L"BJ", L"WD", L"ZX", L"RX" }));
        EXPECT_EQ(Column(list, 1), (Texts { L"首页", L"报价", L"我的", L"自选", L"日线" }));
        EXPECT_EQ(Column(list, 2), (Texts { L"系统", L"系统", L"用户", L"用户", L"用户" }));
        // This column follows the row's position and not the page: row 0 shows .31 and row 4 shows
        // .35. After a delete the rows below take over the earlier numbers.
        EXPECT_EQ(Column(list, 3), (Texts { L".31", L".32", L".33", L".34", L".35" }));
        EXPECT_EQ(Column(list, 4), (Texts { L"显示", L"显示", L"显示", L"隐藏", L"显示" }));
        EXPECT_EQ(Column(list, 5), (Texts { L"", L"", L"", L"", L"初始页面" }));
        EXPECT_EQ(ItemData(list), (Ids { 1, 2, 1001, 1002, 1003 }));
        EXPECT_EQ(Selected(list), -1);
        const int widths[] = { 80, 120, 50, 60, 75, 75 };
        for (int c = 0; c < 6; ++c) EXPECT_EQ(list.GetColumnWidth(c), widths[c]) << c;
        EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
        EXPECT_EQ(TextOf(m.GetSafeHwnd()), L"页面管理");
        // The button exists but is not visible. PressButton still reaches its command, which is
        // how the other tests exercise it.
        EXPECT_FALSE(::IsWindowVisible(m.GetDlgItem(CDlgMngPages::IdMakeScreen)->GetSafeHwnd()));
        EXPECT_TRUE(::IsWindowVisible(m.GetDlgItem(CDlgMngPages::IdOpen)->GetSafeHwnd()));
    });
}

TEST_F(PageManager, EveryRowCommandWithoutASelectionAsksForARow)
{
    const int commands[] = { CDlgMngPages::IdExport,   CDlgMngPages::IdDelete, CDlgMngPages::IdHide,
                             CDlgMngPages::IdRename,   CDlgMngPages::IdToTop,  CDlgMngPages::IdUp,
                             CDlgMngPages::IdDown,     CDlgMngPages::IdToBottom, CDlgMngPages::IdSetInitial,
                             CDlgMngPages::IdOpen,     CDlgMngPages::IdMakeScreen };
    // The first pass has five rows with none selected, the second an empty list file and so no
    // rows. Both must end in the same prompt, so a command may not assume that a row exists.
    for (const bool empty : { false, true }) {
        if (empty) WriteList("");
        Run([&](Manager& m) {
            for (const int id : commands) {
                // Clearing before each press keeps the prompt of one command from being counted
                // for the next.
                platform::ClearDialogAnswers();
                Answer({ { IDOK } });
                PressButton(m, id);
                EXPECT_EQ(ExpectOnePrompt(L"请选中报表行再操作！") & MB_TYPEMASK, static_cast<UINT>(MB_OK)) << id;
            }
            EXPECT_EQ(m.List().GetItemCount(), empty ? 0 : 5);
        });
        EXPECT_EQ(options->saves, 0);
        EXPECT_TRUE(instructions->executed.empty());
    }
}

TEST_F(PageManager, ImportCopiesTheFileAtOnceAsTheNextUserPageAndSaveKeepsIt)
{
    // There is no last created id here and only a system page, so numbering starts from its floor
    // and the first import becomes 1001, the second 1002. The record also lacks a Spell, which is
    // why its first column is empty below.
    WriteList(R"({"PageCfg": [{"ID": 1, "Name": "首页", "SystemPage": true, "Show": true}]})");
    // The line break and the trailing comment would be lost if the import parsed the file and
    // wrote it out again, so the byte comparison proves a plain copy.
    const auto day = ChosenFile("Day.zrp", "{\"LayoutCfg\": {\"Layout\": 1}}\n// as chosen");
    const auto week = ChosenFile("周线.zrp");
    const INT_PTR result = Run(
        [&](Manager& m) {
            Import(m, day);
            EXPECT_EQ(ReadBytes(UserUICfg() / "sub_1001.json"), ReadBytes(day)) << "copied unchanged, before any save";
            Import(m, week);
            EXPECT_EQ(Column(m.List(), 1), (Texts { L"首页", L"Day", L"周线" }));
            // The abbreviation is made from the file name: Latin letters stay as they are, so Day
            // gives Day, and Chinese characters give their pinyin initials, so 周线 gives ZX.
            EXPECT_EQ(Column(m.List(), 0), (Texts { L"", L"Day", L"ZX" }));
            EXPECT_EQ(Column(m.List(), 4), (Texts { L"显示", L"显示", L"显示" }));
            EXPECT_EQ(ItemData(m.List()), (Ids { 1, 1001, 1002 }));
            EXPECT_EQ(m.PendingImports().size(), 2u);
            EXPECT_TRUE(platform::ShownMessageBoxes().empty());
            PressButton(m, IDOK);
        },
        false);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ReadBytes(UserUICfg() / "sub_1002.json"), ReadBytes(week));
    const Json::Value saved = SavedList();
    EXPECT_EQ(IdsOf(saved), (Ids { 1, 1001, 1002 }));
    // The saved list gains the last id, although the loaded one had none, so later imports
    // continue from 1002.
    EXPECT_EQ(saved[L"LastCreatedPageID"], Json::Value(1002));
    EXPECT_EQ(saved[L"PageCfg"][1u], ParseJson(LR"({"ID": 1001, "Name": "Day", "Show": true, "SystemPage": false, "Spell": "Day"})"));
    EXPECT_EQ(saved[L"PageCfg"][2u][L"Spell"], Json::Value(L"ZX"));
    EXPECT_EQ(GetSharedPageList(), saved) << "the frame's list follows a real save";
    EXPECT_EQ(Posted(), (std::vector<std::uint32_t> { PageListSavedMsg }));
    EXPECT_EQ(openId, 0) << "nothing to open";
}

// The new id is one above the stored last id, but never below 1001. A stored 5 or 1000 gives 1001
// and 1500 gives 1501. A last id that is text or null does not count, so "1700" in quotes gives
// 1001 too.
TEST_F(PageManager, ImportNumbersAfterTheUserPagesWhateverTheStoredLastIdSays)
{
    struct Case {
        const char* last;
        int expected;
    };
    const Case cases[] = { { "5", 1001 }, { "1000", 1001 }, { "1500", 1501 }, { "\"1700\"", 1001 }, { "null", 1001 } };
    for (const Case& c : cases) {
        // The value is spliced in as raw JSON, so a case can change its type as well as its
        // number.
        WriteList(std::string(R"({"PageCfg": [], "LastCreatedPageID": )") + c.last + "}");
        Run([&](Manager& m) { Import(m, ChosenFile("a.zrp")); });
        EXPECT_EQ(IdsOf(pages), (Ids { c.expected })) << c.last;
        EXPECT_EQ(pages[L"LastCreatedPageID"], Json::Value(c.expected)) << c.last;
        EXPECT_TRUE(std::filesystem::exists(UserUICfg() / ("sub_" + std::to_string(c.expected) + ".json"))) << c.last;
    }
}

// The check looks for .zrp anywhere in the file name and is case sensitive, and the name drops
// each occurrence. So x.zrp.bak is accepted and becomes x.bak, a.zrp.zrp becomes a, and .zrp alone
// gives an empty name, while A.ZRP is refused.
TEST_F(PageManager, ImportTakesTheNameWithoutEveryExtensionAndRefusesOtherFiles)
{
    struct Case {
        const char* file;
        const wchar_t* name;  // null: refused
    };
    const Case cases[] = { { "a.zrp.zrp", L"a" }, { ".zrp", L"" }, { "x.zrp.bak", L"x.bak" }, { "A.ZRP", nullptr },
                           { "page.json", nullptr } };
    for (const Case& c : cases) {
        WriteList(StandardList);
        const auto file = ChosenFile(c.file);
        Run([&](Manager& m) {
            platform::ClearDialogAnswers();
            // The first answer is for the file dialog, the second for the refusal box. An accepted
            // file leaves the second unused, and the clearing at the start of the next case drops
            // it.
            Answer({ { IDOK, Wide(file) }, { IDOK } });
            PressButton(m, CDlgMngPages::IdImport);
            if (c.name) {
                EXPECT_TRUE(platform::ShownMessageBoxes().empty()) << c.file;
                EXPECT_EQ(m.List().GetItemText(5, 1).GetString(), std::wstring(c.name)) << c.file;
                EXPECT_EQ(m.List().GetItemText(5, 3).GetString(), std::wstring(L".36")) << c.file;
            } else {
                ExpectOnePrompt(L"请选择扩展名为zrp的汀澜页面文件再操作！");
                EXPECT_EQ(m.List().GetItemCount(), 5) << c.file;
            }
        });
        // The count comes from the edited list. Run cancels, so the list on disk keeps its five
        // records and the next case again imports as 1004.
        EXPECT_EQ(IdsOf(pages).size(), c.name ? 6u : 5u) << c.file;
        EXPECT_EQ(std::filesystem::exists(UserUICfg() / "sub_1004.json"), c.name != nullptr) << c.file;
        // A cancel does not take back the copied file. Left in place, it would make the next
        // refused case look as if it had copied something.
        std::filesystem::remove(UserUICfg() / "sub_1004.json");
    }
}

TEST_F(PageManager, ImportAtTheLastIdThereIsIsRefusedAndCreatesNothing)
{
    // This is the largest value of a 32-bit int, so adding one for the next id would overflow. The
    // import has to stop with a message before it copies a file or adds a record.
    WriteList(R"({"PageCfg": [], "LastCreatedPageID": 2147483647})");
    Run([&](Manager& m) {
        Answer({ { IDOK, Wide(ChosenFile("Day.zrp")) }, { IDOK } });
        PressButton(m, CDlgMngPages::IdImport);
        EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(m.List().GetItemCount(), 0);
        EXPECT_TRUE(m.PendingImports().empty());
    });
    EXPECT_EQ(pages[L"LastCreatedPageID"], Json::Value(2147483647));
    EXPECT_TRUE(IdsOf(pages).empty());
    // One directory entry remains, MySubPages.json, so no sub_ file was made under a wrapped or
    // reused number.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(UserUICfg()), {}), 1) << "only the page list";
}

TEST_F(PageManager, CancellingAfterAnImportKeepsTheCopiedFileButNoRecord)
{
    const std::string before = ReadBytes(UserUICfg() / "MySubPages.json");
    // The copy happens during the import and the record is written only on OK. Cancelling
    // therefore leaves sub_1004.json behind with no entry in the list, and no saved message is
    // posted.
    EXPECT_EQ(Run([&](Manager& m) { Import(m, ChosenFile("Day.zrp")); }), IDCANCEL);
    EXPECT_TRUE(std::filesystem::exists(UserUICfg() / "sub_1004.json"));
    EXPECT_EQ(ReadBytes(UserUICfg() / "MySubPages.json"), before);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(PageManager, SaveWaitsWhileAnImportedFileIsMissing)
{
    const INT_PTR result = Run([&](Manager& m) {
        Import(m, ChosenFile("Day.zrp"));
        // OK checks that the file of each pending import is present. Removing the copy here makes
        // that check fail, so the press gives a prompt and keeps the dialog open. Run's own cancel
        // then ends it, hence IDCANCEL and five records on disk.
        std::filesystem::remove(UserUICfg() / "sub_1004.json");
        Answer({ { IDOK } });
        PressButton(m, IDOK);
        ExpectOnePrompt(L"导入页面处理尚未完成，请稍候！");
        EXPECT_TRUE(::IsWindow(m.GetSafeHwnd())) << "the dialog stays open";
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(IdsOf(SavedList()).size(), 5u);
    EXPECT_TRUE(Posted().empty());
}

// The import does not look at the content. The page gets its record and number as usual, and only
// the later reading of its file yields a null value.
TEST_F(PageManager, ANonJsonPageFileIsCopiedAsItIsAndReadsAsAnEmptyPage)
{
    Run(
        [&](Manager& m) {
            Import(m, ChosenFile("Broken.zrp", "not json {"));
            PressButton(m, IDOK);
        },
        false);
    const auto path = UserUICfg() / "sub_1004.json";
    EXPECT_EQ(ReadBytes(path), "not json {");
    // What the page desktop reads for the new page.
    EXPECT_EQ(PageFilePath(1004), Wide(path));
    EXPECT_TRUE(Veko::Utility::ReadJsonFile(PageFilePath(1004), {}).isNull());
    EXPECT_EQ(IdsOf(GetSharedPageList()).back(), 1004);
}

TEST_F(PageManager, ExportWritesThePagesLayoutToTheChosenPathWithTheExtension)
{
    // The two layouts carry different texts, so the export shows which folder it read: page 1 has
    // its file in the installation folder and page 1001 in the user folder.
    WriteFile(InstallUICfg() / "sub_1.json", R"({"LayoutCfg": {"Layout": "system"}})");
    WriteFile(UserUICfg() / "sub_1001.json", R"({"LayoutCfg": {"Layout": "user"}})");
    const auto out = install.Root() / "Out";
    std::filesystem::create_directories(out);
    struct Case {
        int row;
        std::string typed, written;
        const wchar_t* layout;  // null: the null value
    };
    // The extension is added unless the typed name already ends in exactly .zrp, so x.ZRP becomes
    // x.ZRP.zrp and y.zrp stays. Row 3 is page 1002, which has no layout file, and its export
    // still writes a file, holding null.
    const Case cases[] = { { 0, "backup", "backup.zrp", L"system" }, { 2, "x.ZRP", "x.ZRP.zrp", L"user" },
                           { 2, "y.zrp", "y.zrp", L"user" }, { 3, "missing", "missing.zrp", nullptr } };
    Run([&](Manager& m) {
        for (const Case& c : cases) {
            Select(m.List(), c.row);
            Answer({ { IDOK, Wide(out / c.typed) } });
            PressButton(m, CDlgMngPages::IdExport);
            const Json::Value written = ParseJson(platform::Utf8ToWide(ReadBytes(out / c.written)));
            if (c.layout) EXPECT_EQ(written[L"LayoutCfg"][L"Layout"], Json::Value(c.layout)) << c.typed;
            else EXPECT_TRUE(written.isNull() && std::filesystem::exists(out / c.written)) << c.typed;
        }
        // An existing file is replaced without a question; a cancelled dialog writes nothing.
        Select(m.List(), 0);
        // This file held the user layout of page 1001 from the second case. Finding the system
        // layout in it now proves that it was replaced.
        Answer({ { IDOK, Wide(out / "x.ZRP.zrp") } });
        PressButton(m, CDlgMngPages::IdExport);
        EXPECT_EQ(ParseJson(platform::Utf8ToWide(ReadBytes(out / "x.ZRP.zrp")))[L"LayoutCfg"][L"Layout"], Json::Value(L"system"));
        Answer({ { IDCANCEL } });
        PressButton(m, CDlgMngPages::IdExport);
        EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    });
    // Four cases made four files. The replacement added none and the cancelled dialog added none.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 4);
}

TEST_F(PageManager, DeleteRefusesSystemAndInitialPagesAndAsksFirst)
{
    MakeInitial(1003);
    // Page 1001 gets a layout file only so that the end of the test can show that deleting the
    // page leaves it on disk.
    WriteFile(UserUICfg() / "sub_1001.json", "{}");
    Run([&](Manager& m) {
        struct Refusal {
            int row;
            const wchar_t* text;
            UINT icon;
        };
        // Row 1 is a system page and row 4 the initial page. Both are turned down with a plain
        // message before any question is asked, and the two differ in their icon.
        for (const Refusal r : { Refusal { 1, L"系统页面不能删除，只能隐藏！", MB_ICONINFORMATION },
                                 Refusal { 4, L"初始页面不可删除！", MB_ICONWARNING } }) {
            platform::ClearDialogAnswers();
            Select(m.List(), r.row);
            Answer({ { IDOK } });
            PressButton(m, CDlgMngPages::IdDelete);
            EXPECT_EQ(ExpectOnePrompt(r.text) & MB_ICONMASK, r.icon);
        }
        platform::ClearDialogAnswers();
        Select(m.List(), 2);
        Answer({ { IDCANCEL } });
        PressButton(m, CDlgMngPages::IdDelete);
        EXPECT_EQ(ExpectOnePrompt(L"您确定要删除选中的页面设置吗？") & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
        EXPECT_EQ(m.List().GetItemCount(), 5);
        // Declining the question records no user behaviour. The single event checked after the Run
        // therefore belongs to the confirmed delete.
        EXPECT_TRUE(behaviour->events.empty());

        Select(m.List(), 2);
        Answer({ { IDOK } });
        PressButton(m, CDlgMngPages::IdDelete);
        EXPECT_EQ(ItemData(m.List()), (Ids { 1, 2, 1002, 1003 }));
        EXPECT_EQ(Column(m.List(), 3), (Texts { L".31", L".32", L".33", L".34" }));
        // After a delete the selection goes to the first row and does not stay near the removed
        // one, so the next command would act on page 1.
        EXPECT_EQ(Selected(m.List()), 0);
        PressButton(m, IDOK);
    }, false);
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 84 }));
    EXPECT_EQ(IdsOf(SavedList()), (Ids { 1, 2, 1002, 1003 }));
    EXPECT_TRUE(std::filesystem::exists(UserUICfg() / "sub_1001.json")) << "a deleted page keeps its layout file";
}

TEST_F(PageManager, DeleteAllKeepsTheSystemPagesAndTheInitialPageInTheirOrder)
{
    // Records 1002 and 1004 have no SystemPage value and count as user pages. System and user
    // pages are mixed on purpose: from 1001, 1, 1002, 1003, 2, 1004 the pages 1, 1003 and 2 must
    // remain in that order.
    WriteList(R"({"PageCfg": [
        {"ID": 1001, "SystemPage": false}, {"ID": 1, "SystemPage": true}, {"ID": 1002},
        {"ID": 1003, "SystemPage": false}, {"ID": 2, "SystemPage": true}, {"ID": 1004}]})");
    MakeInitial(1003);
    Run([&](Manager& m) {
        Answer({ { IDCANCEL } });
        PressButton(m, CDlgMngPages::IdDeleteAll);
        EXPECT_EQ(m.List().GetItemCount(), 6);
        Answer({ { IDOK } });
        PressButton(m, CDlgMngPages::IdDeleteAll);
        EXPECT_EQ(ItemData(m.List()), (Ids { 1, 1003, 2 }));
        EXPECT_EQ(Selected(m.List()), 0);
        // Without an initial page no user page is spared.
        PressButton(m, CDlgMngPages::IdClearInitial);
        Answer({ { IDOK } });
        PressButton(m, CDlgMngPages::IdDeleteAll);
        EXPECT_EQ(ItemData(m.List()), (Ids { 1, 2 }));
    });
    // Three questions were asked and the first was declined, so only the two confirmed deletes are
    // recorded.
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 84, 84 }));
}

TEST_F(PageManager, HideAndShowToggleTheRowAndTheButtonButKeepOneSystemPageAndTheInitialPageShown)
{
    MakeInitial(1003);
    Run([&](Manager& m) {
        const HWND button = m.GetDlgItem(CDlgMngPages::IdHide)->GetSafeHwnd();
        Select(m.List(), 3);
        // The button names what the next press will do. Row 3 is hidden, so it offers to show the
        // page, and after the press it offers to hide it.
        EXPECT_EQ(TextOf(button), L"显示页面") << "follows the selected row";
        PressButton(m, CDlgMngPages::IdHide);
        EXPECT_EQ(m.List().GetItemText(3, 4).GetString(), std::wstring(L"显示"));
        EXPECT_EQ(TextOf(button), L"隐藏页面");
        EXPECT_TRUE(m.EditedPages()[L"PageCfg"][3u][L"Show"].asBool());

        // Hiding page 1 is allowed because page 2 is still shown. It must come before the next
        // block, since it makes row 1 the last visible system page, the one that may not be
        // hidden.
        Select(m.List(), 0);
        PressButton(m, CDlgMngPages::IdHide);
        EXPECT_EQ(m.List().GetItemText(0, 4).GetString(), std::wstring(L"隐藏"));
        EXPECT_EQ(TextOf(button), L"显示页面");

        Select(m.List(), 1);
        EXPECT_EQ(TextOf(button), L"隐藏页面");
        Answer({ { IDOK } });
        PressButton(m, CDlgMngPages::IdHide);
        EXPECT_EQ(ExpectOnePrompt(L"系统页面不能全部隐藏！") & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(m.List().GetItemText(1, 4).GetString(), std::wstring(L"显示"));

        platform::ClearDialogAnswers();
        Select(m.List(), 4);
        Answer({ { IDOK } });
        PressButton(m, CDlgMngPages::IdHide);
        EXPECT_EQ(ExpectOnePrompt(L"初始页面不可隐藏！") & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(m.List().GetItemText(4, 4).GetString(), std::wstring(L"显示"));
    });
    EXPECT_FALSE(pages[L"PageCfg"][0u][L"Show"].asBool());
    EXPECT_TRUE(pages[L"PageCfg"][1u][L"Show"].asBool());
}

TEST_F(PageManager, RenameGivesAUserPageTheNewNameAndAbbreviationInPlace)
{
    Run([&](Manager& m) {
        Select(m.List(), 0);
        Answer({ { IDOK } });
        PressButton(m, CDlgMngPages::IdRename);
        ExpectOnePrompt(L"系统页面不能改名！");

        Select(m.List(), 3);
        {
            // The answer must exist before the press, because the naming dialog runs its own modal
            // loop inside PressButton. An empty name makes TypeName cancel, and the row must then
            // keep its old name.
            NestedDialogAnswer cancel(L"重命名", TypeName(L""));
            PressButton(m, CDlgMngPages::IdRename);
            EXPECT_TRUE(cancel.Answered());
        }
        EXPECT_EQ(m.List().GetItemText(3, 1).GetString(), std::wstring(L"自选"));
        std::wstring shown;
        NestedDialogAnswer rename(L"重命名", [&](HWND dialog) {
            wchar_t text[64] {};
            ::GetDlgItemTextW(dialog, CDlgSetName::IdName, text, 64);
            shown = text;
            // TypeName returns a function, called at once with the dialog. The text has to be read
            // first, because this call overwrites the edit field.
            TypeName(L"期货页")(dialog);
        });
        PressButton(m, CDlgMngPages::IdRename);
        EXPECT_EQ(shown, L"自选") << "the dialog starts with the current name";
        EXPECT_EQ(m.List().GetItemText(3, 0).GetString(), std::wstring(L"QHY"));
        EXPECT_EQ(m.List().GetItemText(3, 1).GetString(), std::wstring(L"期货页"));
        EXPECT_EQ(Selected(m.List()), 3);
    });
    EXPECT_EQ(pages[L"PageCfg"][3u][L"Name"], Json::Value(L"期货页"));
    EXPECT_EQ(pages[L"PageCfg"][3u][L"Spell"], Json::Value(L"QHY"));
    // The id survives the rename. The layout file is named after the id, so the page keeps its
    // layout.
    EXPECT_EQ(pages[L"PageCfg"][3u][L"ID"], Json::Value(1002));
}

TEST_F(PageManager, MovesReorderTheRecordsAndSelectTheMovedOne)
{
    struct Case {
        int button, row;
        Ids order;
        int selected;
    };
    // A move takes one record out and puts it back elsewhere while the others keep their order:
    // row 3 to the top gives 1002, 1, 2, 1001, 1003. At the ends, such as up from row 0 or down
    // from row 4, nothing changes and the row stays selected.
    const Case cases[] = {
        { CDlgMngPages::IdToTop, 3, { 1002, 1, 2, 1001, 1003 }, 0 },
        { CDlgMngPages::IdToTop, 0, { 1, 2, 1001, 1002, 1003 }, 0 },
        { CDlgMngPages::IdUp, 2, { 1, 1001, 2, 1002, 1003 }, 1 },
        { CDlgMngPages::IdUp, 0, { 1, 2, 1001, 1002, 1003 }, 0 },
        { CDlgMngPages::IdDown, 0, { 2, 1, 1001, 1002, 1003 }, 1 },
        { CDlgMngPages::IdDown, 4, { 1, 2, 1001, 1002, 1003 }, 4 },
        { CDlgMngPages::IdToBottom, 1, { 1, 1001, 1002, 1003, 2 }, 4 },
    };
    // Each Run ends in a cancel, so the moves never reach the file and every case starts from the
    // standard order.
    for (const Case& c : cases) {
        Run([&](Manager& m) {
            Select(m.List(), c.row);
            PressButton(m, c.button);
            EXPECT_EQ(ItemData(m.List()), c.order) << c.button << " " << c.row;
            EXPECT_EQ(Selected(m.List()), c.selected) << c.button << " " << c.row;
        });
        EXPECT_EQ(IdsOf(pages), c.order);
    }
}

// Unlike the page list, the initial page does not wait for OK. Each change is stored in the option
// service and in FrameOptions during the press, so the cancel at the end does not undo it.
TEST_F(PageManager, TheInitialPageIsSetAndClearedInTheOptionsAtOnce)
{
    options->tree[L"初始页设置"][L"初始页"][L"Other"] = L"kept";
    MakeInitial(1001);
    FrameOptions::Values().initialPage[L"Other"] = L"kept";
    Run([&](Manager& m) {
        Select(m.List(), 3);
        Answer({ { IDOK } });
        PressButton(m, CDlgMngPages::IdSetInitial);
        EXPECT_EQ(ExpectOnePrompt(L"隐藏页面不可设为初始页面！") & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(options->saves, 0);

        Select(m.List(), 4);
        PressButton(m, CDlgMngPages::IdSetInitial);
        EXPECT_EQ(Column(m.List(), 5), (Texts { L"", L"", L"", L"", L"初始页面" }));
        EXPECT_EQ(Selected(m.List()), 4);
        const Json::Value& settings = options->tree[L"初始页设置"];
        EXPECT_EQ(settings[L"启用"], Json::Value(true));
        // Setting the page updates the existing entry: Name and PageID are written, with the id as
        // text, and a key the manager does not use, here Other, survives.
        EXPECT_EQ(settings[L"初始页"], ParseJson(LR"({"Name": "日线", "PageID": "1003", "Other": "kept"})"));
        EXPECT_EQ(FrameOptions::Values().initialPage, settings[L"初始页"]);
        // Success is reported through an instruction and not a message box, so no scripted answer
        // is needed. Its window handle parameter is the dialog's own handle as decimal text.
        const auto notices = instructions->Named(L"FlushMSGBox");
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].params.at(L"内容"), L"设置初始页面成功，重启时生效！");
        EXPECT_EQ(notices[0].params.at(L"窗口句柄"), std::to_wstring(m.GetSafeHwnd().value));

        // With the selection removed, this shows that clearing needs no row. It does put the
        // selection on row 0 afterwards.
        m.List().SetItemState(4, 0, LVIS_SELECTED | LVIS_FOCUSED);
        PressButton(m, CDlgMngPages::IdClearInitial);
        EXPECT_EQ(Column(m.List(), 5), Texts(5, L""));
        EXPECT_EQ(Selected(m.List()), 0);
        // Clearing removes the whole settings node, with the switch and the extra key, rather than
        // only the page id.
        EXPECT_TRUE(options->tree[L"初始页设置"].isNull());
        EXPECT_FALSE(FrameOptions::Values().initialPageEnabled);
        EXPECT_TRUE(FrameOptions::Values().initialPage.isNull());
    });
    EXPECT_EQ(options->saves, 2) << "both stored at once, kept after the cancel";
    EXPECT_EQ(instructions->Named(L"FlushMSGBox").size(), 1u);
}

TEST_F(PageManager, WithoutTheOptionServiceTheInitialPageStaysAndNoNoticeShows)
{
    // The service goes before the dialog is built, so setting and clearing find nowhere to store.
    // Both then leave FrameOptions and the column alone and send no notice.
    stage.Remove(options);
    MakeInitial(1003);
    Run([&](Manager& m) {
        Select(m.List(), 2);
        PressButton(m, CDlgMngPages::IdSetInitial);
        PressButton(m, CDlgMngPages::IdClearInitial);
        EXPECT_EQ(Column(m.List(), 5), (Texts { L"", L"", L"", L"", L"初始页面" }));
        Answer({ { IDOK } });
        PressButton(m, CDlgMngPages::IdDeleteAll);
        EXPECT_EQ(ItemData(m.List()), (Ids { 1, 2 })) << "no initial page is read without the options";
    });
    EXPECT_TRUE(instructions->Named(L"FlushMSGBox").empty());
    EXPECT_TRUE(FrameOptions::Values().initialPageEnabled);
}

TEST_F(PageManager, OpenSavesAndNamesAShownPage)
{
    const INT_PTR result = Run(
        [&](Manager& m) {
            Select(m.List(), 3);
            Answer({ { IDOK } });
            PressButton(m, CDlgMngPages::IdOpen);
            ExpectOnePrompt(L"当前选中的记录为隐藏状态，无法打开，请重新选择！");
            EXPECT_TRUE(::IsWindow(m.GetSafeHwnd()));
            // The selection follows page 1 to the last row, so Open acts on it there. The moved
            // order found on disk afterwards shows that Open saves the edits before the dialog
            // ends.
            Select(m.List(), 0);
            PressButton(m, CDlgMngPages::IdToBottom);
            PressButton(m, CDlgMngPages::IdOpen);
        },
        false);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(openId, 1);
    EXPECT_EQ(openName, L"首页");
    EXPECT_EQ(IdsOf(SavedList()), (Ids { 2, 1001, 1002, 1003, 1 }));
    EXPECT_EQ(Posted(), (std::vector<std::uint32_t> { PageListSavedMsg }));
}

TEST_F(PageManager, ASaveThatCannotWriteStillEndsWithOkAndTellsButKeepsTheSharedList)
{
    // The shared list gets content of its own, page 7, so that replacing it with the edited list
    // would show.
    GetSharedPageList() = ParseJson(L"{\"PageCfg\": [{\"ID\": 7}]}");
    const Json::Value shared = GetSharedPageList();
    // Without a data folder there is no list to read, no place for the copy and no file to save
    // to. The import still adds record 1001, but with nothing pending, so the check for missing
    // files does not hold up OK.
    users->dataFolder.clear();
    const INT_PTR result = Run(
        [&](Manager& m) {
            EXPECT_EQ(m.List().GetItemCount(), 0);
            Import(m, ChosenFile("Day.zrp"));
            EXPECT_EQ(ItemData(m.List()), (Ids { 1001 }));
            EXPECT_TRUE(m.PendingImports().empty()) << "no folder to copy into";
            PressButton(m, IDOK);
        },
        false);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(GetSharedPageList(), shared);
    // The message is posted even though nothing was written. It means that the dialog ended with
    // OK and is no proof of a new list on disk.
    EXPECT_EQ(Posted(), (std::vector<std::uint32_t> { PageListSavedMsg }));
}

TEST_F(PageManager, MakeScreenAddsAScreenOfThePageAndOpensIt)
{
    // One screen is there already, so the test can tell appending from replacing: the new record
    // must come second.
    options->tree[L"子窗口"][L"子窗口列表"] = ParseJson(LR"([{"Name": "主屏", "PageID": "2001"}])");
    Run([&](Manager& m) {
        Select(m.List(), 2);
        {
            // An empty name cancels the naming dialog. Nothing may be stored then, which the save
            // count of 0 confirms.
            NestedDialogAnswer cancel(L"设置新窗口名称", TypeName(L""));
            PressButton(m, CDlgMngPages::IdMakeScreen);
        }
        EXPECT_EQ(options->saves, 0);
        NestedDialogAnswer name(L"设置新窗口名称", TypeName(L"看盘"));
        PressButton(m, CDlgMngPages::IdMakeScreen);
        EXPECT_TRUE(name.Answered());
    });
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 85 }));
    const Json::Value& screens = options->tree[L"子窗口"][L"子窗口列表"];
    ASSERT_EQ(screens.size(), 2u);
    // The new screen refers to the page of the selected row, 1001, by its id as text. Its
    // abbreviation comes from the typed name, so 看盘 gives KP.
    EXPECT_EQ(screens[1u], ParseJson(LR"({"Name": "看盘", "Spell": "KP", "System": false, "PageID": "1001"})"));
    const auto shows = instructions->Named(L"ShowChildFrame");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].params, (InstructParams { { L"NaviPageID", L"1001" }, { L"Name", L"看盘" } }));
}

TEST_F(PageManager, WrongTypedRecordsReadAsTheirDefaults)
{
    struct Case {
        const char* list;
        int rows;
    };
    // In the first case every entry of the array makes a row, even the bare 7 and the null. Values
    // of the wrong type are not converted: "yes" does not make a system page and 1 does not make a
    // shown one. The other cases have no PageCfg array and give an empty list.
    const Case cases[] = {
        { R"({"PageCfg": [{"ID": "x", "Name": 5, "Spell": [], "SystemPage": "yes", "Show": 1}, 7, null]})", 3 },
        { R"({"PageCfg": {"ID": 1}})", 0 },
        { R"([1, 2])", 0 },
        { "not json", 0 },
    };
    for (const Case& c : cases) {
        WriteList(c.list);
        Run([&](Manager& m) {
            ASSERT_EQ(m.List().GetItemCount(), c.rows) << c.list;
            if (c.rows == 0) return;
            EXPECT_EQ(Column(m.List(), 0), Texts(3, L""));
            EXPECT_EQ(Column(m.List(), 2), Texts(3, L"用户"));
            EXPECT_EQ(Column(m.List(), 4), Texts(3, L"隐藏"));
            EXPECT_EQ(ItemData(m.List()), (Ids { 0, 0, 0 }));
            // Every command works on them.
            Select(m.List(), 1);
            PressButton(m, CDlgMngPages::IdHide);
            NestedDialogAnswer name(L"重命名", TypeName(L"新"));
            PressButton(m, CDlgMngPages::IdRename);
            // Row 1 was the bare number 7. Hiding and renaming must turn it into a real record, or
            // its Name could not be read back here.
            EXPECT_EQ(m.EditedPages()[L"PageCfg"][1u][L"Name"], Json::Value(L"新"));
            Answer({ { IDOK } });
            PressButton(m, CDlgMngPages::IdDeleteAll);
            // None of the three counts as a system page and no initial page is set, so deleting
            // all pages leaves no row.
            EXPECT_EQ(m.List().GetItemCount(), 0);
        });
    }
}

}  // namespace
