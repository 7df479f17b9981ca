// The colour page over the platform services' theme service and the staged themes: choosing,
// copying and deleting schemes, editing a user scheme's colours and pens, what OK stores and
// what Cancel keeps, and the item groups of "ThemeModifyItem.json".
#include "support/SettingsStage.h"
#include "settings/colors/DlgSetColor.h"
#include "settings/dialog/DlgSettingSystem.h"
#include "settings/shell/SettingsTemplates.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;
using zrconfig::CDlgSetColor;
using TextMap = Veko::Interface::ThemeSvcI::TextMap;

// Category 0, page 1: the dialog opens with the colour page already showing, so a step can work on
// Page(d) without first selecting it in the tree.
const InstructParams ColourPage { { L"MainTab", L"0" }, { L"SubTab", L"1" } };

CDlgSetColor& Page(CDlgMain& dialog) { return dialog.SystemContainer().ColorPageObject(); }

// Whether a scripted answer is still waiting: a probing question takes it, or is declined by the
// unattended run.
bool ScriptedAnswerLeft()
{
    // Unattended mode is on just for the probe. The result is true only for a waiting IDOK, and
    // asking uses that answer up, so a test should ask once, after everything else it wants to
    // check.
    hl::SetUnattended(true);
    const int answer = ::MessageBoxW(HWND(), L"probe", L"probe", MB_OKCANCEL);
    hl::SetUnattended(false);
    return answer == IDOK;
}

// The helpers fall into two kinds. Those that take a CDlgSetColor work on the live page and belong
// inside a step; those that go through the stage read the theme service, the user's files or the
// posted messages, and mostly serve after the run.
class ColourPageTest : public testing::Test {
protected:

    // The naming dialog's answer to "另存方案", through its own modal loop.
    static std::vector<std::function<void(CDlgMain&)>> CopyAs(const std::wstring& name)
    {
        // Two steps are needed because the copy button opens a modal dialog. The first posts its
        // command and returns at once; sending it instead would hold that step until the naming
        // dialog had closed, and the second step, which has to run while that dialog is open,
        // could not fill it in.
        return {
            [](CDlgMain& d) {
                CDlgSetColor& p = Page(d);
                // The message has the form of a real button click: the control's id in the low
                // word, BN_CLICKED in the high word and the button's handle in lParam.
                p.PostMessage(WM_COMMAND, MAKEWPARAM(CDlgSetColor::CopyId, BN_CLICKED),
                              static_cast<LPARAM>(p.GetDlgItem(CDlgSetColor::CopyId)->GetSafeHwnd().value));
            },
            [name](CDlgMain&) {
                const HWND naming = hl::FindWindowByText(L"颜色配置");
                // A failed assertion leaves this step alone, before the null handle could reach
                // FromHandle.
                ASSERT_TRUE(naming);
                CWnd* dialog = CWnd::FromHandle(naming);
                dialog->SetDlgItemText(12064, name.c_str());
                PressButton(*dialog, IDOK);
            },
        };
    }
    static void ChooseScheme(CDlgSetColor& page, const std::wstring& name)
    {
        // Starting at -1 searches the whole list from its first entry, and the exact search does
        // not take a name that merely begins with the wanted one. A missing name gives CB_ERR,
        // which is -1, and the assertion below stops before it could be chosen.
        const int index = static_cast<int>(page.SendDlgItemMessage(CDlgSetColor::SchemeListId, CB_FINDSTRINGEXACT,
                                                                   static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())));
        ASSERT_GE(index, 0) << platform::WideToUtf8(name);
        Choose(page, CDlgSetColor::SchemeListId, index);
    }
    // A real click in the middle of a cell of the item list.
    static void ClickCell(CDlgSetColor& page, int column, int row)
    {
        // GetCellRect takes the cell as a POINT with the column in x and the row in y, and answers
        // in the list's client coordinates. A cell from 100 to 160 is clicked at 130, after the
        // conversion to screen coordinates that hl::Click needs.
        CVkOwnerDrawList& list = page.ItemList();
        const RECT cell = list.GetCellRect(POINT { column, row });
        POINT at { (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 };
        ::ClientToScreen(list.GetSafeHwnd(), &at);
        // The click goes to whatever window lies at that point, so a list that is covered or
        // scrolled away is reported here together with the window tree, and not as a puzzling
        // failure later.
        EXPECT_EQ(::WindowFromPoint(at), list.GetSafeHwnd()) << hl::DumpTree();
        hl::Click(at.x, at.y);
        // The click's messages have to be handled before the caller looks at what it changed.
        hl::PumpUntilIdle();
    }
    // Gives the item's index in the current group, which the tests use as its row: the third item
    // is row 2. The group must be selected first, because an item of another group gives -1.
    static int RowOf(CDlgSetColor& page, const std::wstring& item)
    {
        const auto& items = page.GroupItems(page.CurrentGroup());
        const auto found = std::find(items.begin(), items.end(), item);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
    // Themes are known to the service by identity, and the name the user typed is just a field of
    // their information. The first theme with that name wins, and an empty result means there is
    // none, which is how the tests check a deletion.
    std::wstring IdentityNamed(const std::wstring& name)
    {
        const auto list = stage.themes->GetThemeList();
        for (const std::wstring& identity : *list) {
            const auto info = stage.themes->GetThemeInfo(identity);
            if (info && info->count(L"Name") && info->at(L"Name") == name) return identity;
        }
        return {};
    }
    // Asks the service and not the page: until OK is pressed, the scheme selected in the combo box
    // can differ from the current theme.
    std::wstring Current() { return *stage.themes->GetCurrentThemeId(); }
    // Passing the ThemeID lets a test read a scheme that is not the current one. The result is an
    // empty text when the service has no such colour.
    std::wstring ThemeColour(const std::wstring& identity, const std::wstring& item)
    {
        const auto values = stage.themes->GetThemeItem(L"Color", item, { { L"ThemeID", identity } });
        return values && values->count(L"Color") ? values->at(L"Color") : std::wstring();
    }
    // Reads the scheme's file itself, named after its identity, so a test can tell a stored value
    // from one the service merely holds in memory.
    Json::Value UserThemeFile(const std::wstring& identity)
    {
        return ParseJson(ReadText(stage.User() / "UICfg" / (platform::WideToUtf8(identity) + ".json")));
    }
    // Adds one for each post whose body is null and nothing for a post that carries data: bodies
    // null, object, null count as 2.
    std::size_t PageThemePosts() const
    {
        std::size_t count = 0;
        for (const Json::Value& body : stage.Posted(Veko::Interface::MsgThemeChanged)) count += body.isNull();
        return count;
    }

    // Built anew for each test along with the fixture, so a scheme copied in one test is not in
    // the stage of the next.
    SettingsStage stage { "colour_page" };
};

TEST(ThemeModifyItems, EveryItemIsOfTheShippedTheme)
{
    SettingsStage stage("modify_items");
    const Json::Value groups = ParseJson(ReadText(stage.Root() / "Cfg" / "UICfg" / "ThemeModifyItem.json"))[L"Color"];
    const Json::Value theme = ParseJson(ReadText(stage.Root() / "Cfg" / "UICfg" / "DefaultTheme.json"));
    // Must hold before getMemberNames is called, which is meant for objects.
    ASSERT_TRUE(groups.isObject());
    int lineGroups = 0;
    for (const std::wstring& title : groups.getMemberNames()) {
        // The mark in a group's title decides where its items are looked up. An item of a line
        // group needs a pen, so "均线" is sought as "均线画笔" under "Pen"; any other item is sought
        // under "Color" by its own name.
        const bool lines = title.find(zrconfig::LineGroupMark) != std::wstring::npos;
        lineGroups += lines;
        ASSERT_TRUE(groups[title].isArray());
        EXPECT_FALSE(groups[title].empty());
        for (const Json::Value& item : groups[title]) {
            const std::wstring name = item.asString();
            if (lines) EXPECT_TRUE(theme[L"Pen"].isMember(name + L"画笔")) << platform::WideToUtf8(name);
            else EXPECT_TRUE(theme[L"Color"].isMember(name)) << platform::WideToUtf8(name);
        }
    }
    // Without this count, a mark that matched no title would go unnoticed as long as the names
    // were found under "Color".
    EXPECT_EQ(lineGroups, 1);
}

TEST_F(ColourPageTest, ASystemSchemeTakesNoEditsButOkStillMakesItCurrent)
{
    // This answer is meant to stay unused. If the click opened a colour dialog, the dialog would
    // take it, and the probe at the end of the test would find nothing left.
    platform::ScriptDialogAnswers({ { IDOK, L"", RGB(26, 43, 60) } });
    // Starts at 1 so that the check for 0 fails if the step never gets as far as counting.
    std::size_t edits = 1;
    ASSERT_TRUE(RunSettings(ColourPage, { [&](CDlgMain& d) {
        CDlgSetColor& p = Page(d);
        ASSERT_TRUE(p.IsSystemScheme(p.SelectedScheme()));
        // A real click on the colour cell, so the refusal is tested along the same path a user
        // takes.
        ClickCell(p, CDlgSetColor::ColourColumn, 0);
        edits = p.ColourEdits().size();
        PressButton(d, IDOK);
    } }));
    EXPECT_EQ(edits, 0u);
    EXPECT_EQ(Current(), L"default");
    // One post although nothing was edited: OK announces the theme even when it has no edits to
    // store.
    EXPECT_EQ(PageThemePosts(), 1u);
    EXPECT_TRUE(ScriptedAnswerLeft()) << "a colour dialog opened";
}

TEST_F(ColourPageTest, ACopiedSchemeStoresItsColourAsRedGreenBlueAndItsPens)
{
    // The three parts differ, so a swapped order would show: 26, 43, 60 are 1a, 2b, 3c in
    // hexadecimal, while the COLORREF itself is the number 0x3C2B1A.
    platform::ScriptDialogAnswers({ { IDOK, L"", RGB(26, 43, 60) } });
    auto steps = CopyAs(L"自定义-默认");
    std::wstring copy;
    // Runs after the two copying steps, when the naming dialog has closed and the new copy is the
    // selected scheme. Capturing by reference works because RunSettings runs the steps before it
    // returns, while copy is still alive.
    steps.push_back([&](CDlgMain& d) {
        CDlgSetColor& p = Page(d);
        copy = p.SelectedScheme();
        ASSERT_FALSE(p.IsSystemScheme(copy));
        EXPECT_EQ(TextIn(p, CDlgSetColor::SchemeListId), L"自定义-默认");
        // The group comes first, since both the row lookup and the click below refer to the items
        // of the current group.
        p.SelectGroup(L"框架配色");
        ClickCell(p, CDlgSetColor::ColourColumn, RowOf(p, L"框架标题背景色"));
        // The page already shows the chosen colour before OK has stored it.
        EXPECT_EQ(p.ItemColour(L"框架标题背景色"), RGB(26, 43, 60));
        // A pen's style from the combo placed over its cell, committed by a click elsewhere.
        p.SelectGroup(L"分时K线功能线配色及线型");
        // The line group has a fourth column for the style; an ordinary group has three, as the
        // line mode test below checks.
        EXPECT_EQ(p.ItemList().GetColumnCount(), 4);
        const int row = RowOf(p, L"均线");
        // Calls the page's handler directly, without mouse or hit test. For the style column it
        // places the combo over the cell and shows it.
        p.OnCellClicked(CDlgSetColor::StyleColumn, row);
        EXPECT_TRUE(p.StyleCombo().GetStyle() & WS_VISIBLE);
        p.StyleCombo().SelectData(PS_DASHDOT);
        // Windows tells a parent of a click on one of its children with this message. The page
        // takes it as the end of the choice: the selected style is kept and the combo is hidden,
        // so this has to come before OK.
        p.SendMessage(WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(2, 2));
        EXPECT_FALSE(p.StyleCombo().GetStyle() & WS_VISIBLE);
        PressButton(d, IDOK);
    });
    ASSERT_TRUE(RunSettings(ColourPage, steps));
    // An empty identity would make the checks below look for a file called ".json", so the test
    // stops here if the step did not get that far.
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(Current(), copy);
    EXPECT_EQ(ThemeColour(copy, L"框架标题背景色"), L"0x1a2b3c");
    const Json::Value file = UserThemeFile(copy);
    EXPECT_EQ(file[L"Color"][L"框架标题背景色"], Json::Value(L"0x1a2b3c"));
    // The step chose just a style, yet the stored pen is complete: style, width and colour stand
    // together in one entry. The colour's eight characters are "0x" and six digits.
    const Json::Value pen = file[L"Pen"][L"均线画笔"];
    EXPECT_EQ(pen[L"线型"], Json::Value(PS_DASHDOT));
    EXPECT_EQ(pen[L"宽度"], Json::Value(1));
    EXPECT_EQ(pen[L"颜色"].asString().size(), 8u);
    EXPECT_EQ(ThemeColour(L"default", L"框架标题背景色"), L"0x1C2128") << "the system scheme keeps its colour";
    EXPECT_EQ(PageThemePosts(), 1u);
}

TEST_F(ColourPageTest, EditsFollowTheirSchemeAcrossSwitchesAndDeletions)
{
    // Answers are taken in order, so this list has to follow the steps: the edit of 甲 gets the
    // first colour, the edit of 丙 the second, and the last IDOK confirms the deletion of 乙.
    platform::ScriptDialogAnswers({ { IDOK, L"", RGB(1, 2, 3) }, { IDOK, L"", RGB(4, 5, 6) }, { IDOK } });
    // Each copy adds two steps, so six steps build the three schemes before the seventh edits
    // them.
    auto steps = CopyAs(L"甲");
    for (auto& step : CopyAs(L"乙")) steps.push_back(step);
    for (auto& step : CopyAs(L"丙")) steps.push_back(step);
    steps.push_back([&](CDlgMain& d) {
        CDlgSetColor& p = Page(d);
        p.SelectGroup(L"框架配色");
        ChooseScheme(p, L"甲");
        // Row 0 of this group is the title background colour, which the checks after the run read
        // back.
        p.OnCellClicked(CDlgSetColor::ColourColumn, 0);
        ChooseScheme(p, L"丙");
        p.OnCellClicked(CDlgSetColor::ColourColumn, 0);
        // 乙 goes; 丙 moves up into its place in the list.
        ChooseScheme(p, L"乙");
        // Removing the middle scheme is the point of the test. If edits were kept by position in
        // the list, the one for 丙 would now belong to the wrong place, since 丙 has moved up by
        // one.
        Click(p, CDlgSetColor::DeleteId);
        // Selected last, and not the scheme edited last, so the test can tell that the selection
        // and not the latest edit decides which scheme becomes current.
        ChooseScheme(p, L"甲");
        PressButton(d, IDOK);
    });
    ASSERT_TRUE(RunSettings(ColourPage, steps));
    const std::wstring a = IdentityNamed(L"甲"), c = IdentityNamed(L"丙");
    EXPECT_TRUE(IdentityNamed(L"乙").empty());
    EXPECT_EQ(Current(), a) << "only the selected scheme becomes current";
    EXPECT_EQ(ThemeColour(a, L"框架标题背景色"), L"0x010203");
    // 丙 was not selected when OK was pressed, so OK stores the waiting edits of other schemes as
    // well as those of the selected one.
    EXPECT_EQ(ThemeColour(c, L"框架标题背景色"), L"0x040506") << "the edit stays with its own scheme";
    EXPECT_EQ(UserThemeFile(c)[L"Color"][L"框架标题背景色"], Json::Value(L"0x040506"));
}

TEST_F(ColourPageTest, CancelKeepsCopiesAndDeletionsButDropsTheEdits)
{
    platform::ScriptDialogAnswers({ { IDOK, L"", RGB(9, 9, 9) } });
    auto steps = CopyAs(L"保留");
    steps.push_back([](CDlgMain& d) {
        CDlgSetColor& p = Page(d);
        p.SelectGroup(L"框架配色");
        p.OnCellClicked(CDlgSetColor::ColourColumn, 0);
        // Proves that an edit was waiting, without which Cancel would have had nothing to drop.
        EXPECT_EQ(p.ColourEdits().size(), 1u);
        PressButton(d, IDCANCEL);
    });
    ASSERT_TRUE(RunSettings(ColourPage, steps));
    const std::wstring kept = IdentityNamed(L"保留");
    ASSERT_FALSE(kept.empty()) << "the copy stays";
    // This is the colour the copy took over from the default scheme, so it is back to its state
    // just after copying.
    EXPECT_EQ(ThemeColour(kept, L"框架标题背景色"), L"0x1C2128") << "the edit is gone";
    EXPECT_EQ(PageThemePosts(), 0u);

    // The current user scheme deleted: the first system scheme is current at once.
    stage.themes->SetCurrentTheme(kept, 0);
    // Answers the question that comes before a deletion. The scheme was made current above, so
    // this second run opens with it selected.
    platform::ScriptDialogAnswers({ { IDOK } });
    std::wstring currentAfterDelete;
    ASSERT_TRUE(RunSettings(ColourPage, { [&](CDlgMain& d) {
        CDlgSetColor& p = Page(d);
        EXPECT_EQ(p.SelectedScheme(), kept);
        Click(p, CDlgSetColor::DeleteId);
        // Read inside the step, before Cancel, to show that the deletion itself changes the
        // current theme and that closing the dialog plays no part in it.
        currentAfterDelete = Current();
        PressButton(d, IDCANCEL);
    } }));
    EXPECT_EQ(currentAfterDelete, L"default");
    EXPECT_TRUE(IdentityNamed(L"保留").empty());
    const auto shown = platform::ShownMessageBoxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, L"确认删除该方案");
    EXPECT_EQ(shown.back().caption, L"确认");
    // The mask cuts the default button out of the box's other flags, such as its icon and its set
    // of buttons. In a box with OK and Cancel the second button is Cancel.
    EXPECT_EQ(shown.back().type & MB_DEFMASK, MB_DEFBUTTON2) << "Cancel is the default button";
}

TEST_F(ColourPageTest, ASystemSchemeCannotBeDeletedAndDeletingAsksFirst)
{
    // Here IDOK just closes the notice; it does not confirm anything.
    platform::ScriptDialogAnswers({ { IDOK } });
    ASSERT_TRUE(RunSettings(ColourPage, { [](CDlgMain& d) {
        Click(Page(d), CDlgSetColor::DeleteId);
        PressButton(d, IDCANCEL);
    } }));
    // Exactly one box: a system scheme gets the notice, and the question about deleting does not
    // follow.
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"系统方案不能删除");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].caption, L"提示");
    EXPECT_EQ(stage.themes->GetThemeList()->size(), 1u);

    // A user scheme kept when the question is declined.
    platform::ClearDialogAnswers();
    // Set after the clearing above, so the confirmation cannot be met by an answer left from the
    // first half.
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    auto steps = CopyAs(L"留着");
    steps.push_back([](CDlgMain& d) {
        Click(Page(d), CDlgSetColor::DeleteId);
        PressButton(d, IDCANCEL);
    });
    ASSERT_TRUE(RunSettings(ColourPage, steps));
    EXPECT_FALSE(IdentityNamed(L"留着").empty());
}

TEST_F(ColourPageTest, TheLineModeOpensTheLineGroupEachTimeItIsAskedFor)
{
    // Opens on another page, category 1 and page 0, so the message in the first step really has to
    // switch to the colour page.
    ASSERT_TRUE(RunSettings({ { L"MainTab", L"1" }, { L"SubTab", L"0" } }, {
        [](CDlgMain& d) { d.SendMessage(zrconfig::OpenColorPageMsg); },
        [](CDlgMain& d) {
            CDlgSetColor& p = Page(d);
            EXPECT_EQ(d.CurrentCategory(), 0);
            EXPECT_EQ(d.CurrentPage(), 1);
            EXPECT_TRUE(p.LineMode());
            EXPECT_EQ(p.CurrentGroup(), L"分时K线功能线配色及线型");
            EXPECT_EQ(p.ItemList().GetColumnCount(), 4);
            EXPECT_EQ(p.TabStrip().SelectedName(), L"分时K线功能线配色及线型");
            // The count is kept as a starting point, because the checks below care about how much
            // it grows and not about its value.
            const int steps = p.ModeFourSteps();
            EXPECT_GE(steps, 1);
            // Another tab, then the line mode asked for again: the step runs once more.
            p.SelectGroup(L"框架配色");
            EXPECT_EQ(p.ItemList().GetColumnCount(), 3);
            // Moves to the first page, so that the next message has to bring the colour page up
            // again.
            d.Tree().SelectItem(d.TreeItem(0, 0));
            // SendMessage returns once the dialog has handled the message, so the count can be
            // compared on the next line.
            d.SendMessage(zrconfig::OpenColorPageMsg);
            EXPECT_EQ(p.ModeFourSteps(), steps + 1);
            EXPECT_TRUE(p.LineMode());
            // A plain show of the page leaves the group the user chose.
            p.SelectGroup(L"框架配色");
            // Away and back through the tree, without the message: the count stays at steps + 1
            // and the ordinary group stays chosen.
            d.Tree().SelectItem(d.TreeItem(0, 0));
            d.Tree().SelectItem(d.TreeItem(0, 1));
            EXPECT_EQ(p.ModeFourSteps(), steps + 1);
            EXPECT_EQ(p.CurrentGroup(), L"框架配色");
            PressButton(d, IDCANCEL);
        },
    }));
}

TEST(ColourPageFiles, BadItemFilesAndUnreadableValuesAreSurvived)
{
    struct Case {
        const char* name;
        const char* file;  // null: no file
        // The group titles the page is expected to know, in any order.
        std::vector<std::wstring> groups;
    };
    // Builds one group of a thousand texts, 项0 to 项999, with a comma before each but the first.
    // The table below keeps a pointer into this string, so it must not change after that.
    std::string many = R"({"Color": {"多": [)";
    for (int i = 0; i < 1000; ++i) many += (i ? "," : "") + std::string("\"项") + std::to_string(i) + "\"";
    many += "]}}";
    const Case cases[] = {
        { "no file", nullptr, {} },
        { "no JSON", "{ not", {} },
        { "a group that is a number", R"({"Color": {"甲": 5, "乙": ["背景色", 7, {"x": 1}]}, "Other": 1})", { L"乙", L"甲" } },
        { "an object group", R"({"Color": {"甲": {"a": "背景色", "b": "文字颜色"}}})", { L"甲" } },
        { "a thousand items", many.c_str(), { L"多" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item file is replaced or removed while the stage is being set up, so the dialog
        // below opens with it already in that state.
        SettingsStage stage("colour_files", [&](const std::filesystem::path& root) {
            const auto path = root / "Cfg" / "UICfg" / "ThemeModifyItem.json";
            if (c.file) std::ofstream(path, std::ios::binary) << c.file;
            else std::filesystem::remove(path);
        });
        std::vector<std::wstring> titles;
        std::size_t items = 0;
        // Starts at 1, so the 0 expected later has to come from the page.
        COLORREF unknown = 1;
        ASSERT_TRUE(RunSettings(ColourPage, { [&](CDlgMain& d) {
            CDlgSetColor& p = Page(d);
            // The titles used in the files above are tried by name. One counts if it has items or
            // is the current group, so a group without items is seen just when the page has
            // selected it.
            for (const std::wstring& title : { L"甲", L"乙", L"多" })
                if (!p.GroupItems(title).empty() || title == p.CurrentGroup()) titles.push_back(title);
            items = p.GroupItems(p.CurrentGroup()).size();
            // Asks for an item that no case defines, both as a colour and as a pen; the pen comes
            // back with width 0.
            unknown = p.ItemColour(L"没有这一项");
            EXPECT_EQ(p.ItemPen(L"没有这一项").width, 0);
            hl::PumpUntilIdle();
            PressButton(d, IDCANCEL);
        } }));
        // Both lists are sorted, because the test is about which groups exist and not about their
        // order.
        std::sort(titles.begin(), titles.end());
        auto expected = c.groups;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(titles, expected);
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses and not texts.
        if (c.file && std::string(c.name) == "a thousand items") {
            EXPECT_EQ(items, 1000u);
        }
        EXPECT_EQ(unknown, 0u) << "an unreadable value draws black";
    }
}

TEST(ColourPageFiles, WithoutAUserFolderACopyChangesNothingAndNamesStayTexts)
{
    SettingsStage stage("colour_no_user");
    stage.StartThemes(false);
    // The lambda is called on the spot and gives the finished list, whose first two steps are used
    // again further down with another stage.
    auto steps = [] {
        std::vector<std::function<void(CDlgMain&)>> s {
            [](CDlgMain& d) {
                CDlgSetColor& p = Page(d);
                p.PostMessage(WM_COMMAND, MAKEWPARAM(CDlgSetColor::CopyId, BN_CLICKED),
                              static_cast<LPARAM>(p.GetDlgItem(CDlgSetColor::CopyId)->GetSafeHwnd().value));
            },
            [](CDlgMain&) {
                CWnd* dialog = CWnd::FromHandle(hl::FindWindowByText(L"颜色配置"));
                // The name holds "../" and a slash, so it would lead out of the folder if it were
                // used as a path.
                dialog->SetDlgItemText(12064, L"../坏/名");
                PressButton(*dialog, IDOK);
            },
            [](CDlgMain& d) {
                // One entry means that the list still holds the system scheme alone after the copy
                // was asked for.
                EXPECT_EQ(Page(d).SendDlgItemMessage(CDlgSetColor::SchemeListId, CB_GETCOUNT), 1);
                PressButton(d, IDCANCEL);
            },
        };
        return s;
    }();
    ASSERT_TRUE(RunSettings(ColourPage, steps));
    EXPECT_EQ(stage.themes->GetThemeList()->size(), 1u);

    // With a user folder the same name is the scheme's display text only; its file is the
    // service's own name.
    SettingsStage withUser("colour_names");
    // Takes over the two copying steps and replaces the third, which expects a single scheme and
    // would fail now that the copy succeeds.
    ASSERT_TRUE(RunSettings(ColourPage, steps.size() ? std::vector<std::function<void(CDlgMain&)>> { steps[0], steps[1],
                                                                                                   [](CDlgMain& d) { PressButton(d, IDCANCEL); } }
                                                     : steps));
    bool found = false;
    const auto list = withUser.themes->GetThemeList();
    for (const std::wstring& identity : *list) {
        const auto info = withUser.themes->GetThemeInfo(identity);
        if (!info || info->at(L"Name") != L"../坏/名") continue;
        // Without this flag the test would pass if no theme had the name, as the checks in the
        // loop would never run.
        found = true;
        // The file name comes from the identity, so the slashes in the display name have no say in
        // where the file is put.
        EXPECT_EQ(info->at(L"File"), identity + L".json");
        EXPECT_TRUE(std::filesystem::exists(withUser.User() / "UICfg" / (platform::WideToUtf8(identity) + ".json")));
    }
    EXPECT_TRUE(found);
}

TEST(ColourCells, ColoursAreStoredAsRedGreenBlue)
{
    EXPECT_EQ(CDlgSetColor::ColourText(RGB(26, 43, 60)), L"0x1a2b3c");
    // Small parts keep their leading zero: 255, 0, 1 become ff, 00, 01. Without it the text would
    // be shorter than six digits and could not be read back part by part.
    EXPECT_EQ(CDlgSetColor::ColourText(RGB(255, 0, 1)), L"0xff0001");
    EXPECT_EQ(CDlgSetColor::ColourText(0), L"0x000000");
}

}  // namespace
}  // namespace settingstest
