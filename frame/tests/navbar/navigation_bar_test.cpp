// The navigation bar: its rows from NavigationBarCfg.json with the own pages under the 99 row,
// folding, running entries, following the page shown, the start page, the function tree's state
// query, bad configuration files, and one painted bar.
#include "NavBarFixture.h"

#include "frame/bars/CWNavigationBar.h"
#include "frame/bars/DlgNavigationBar.h"
#include "frame/component/ZRFrameCW.h"
#include "golden_sample.h"
#include "sdk/kernel/JPath.h"
#include "sdk/window/ContentWindow.h"

namespace navbartest {
namespace {

// A is the default entry, 我的页面 has the number 99 the own pages hang under, and 官网 is a web
// address. B carries an object and a boolean that are not passed on, C has a PageID, and D has a
// page number that is no number and a template that does not exist.
const wchar_t* const StandardCfg =
    L"{\"功能列表\": ["
    L"{\"Name\": \"A\", \"Call\": \"ShowNaviPage\", \"Default\": true, \"Param\": {\"NaviPageID\": 2, \"Name\": \"A\"}},"
    L"{\"Name\": \"我的页面\", \"Call\": \"ShowNaviPage\", \"Param\": {\"NaviPageID\": \"99\", \"Name\": \"我的页面\"}},"
    L"{\"Name\": \"官网\", \"Call\": \"ExecuteShellWWW\", \"Param\": {\"URL\": \"https://www.veko-terminal.example/\", "
    L"\"Name\": \"官网\", \"NaviPageID\": \"8\"}},"
    L"{\"Name\": \"B\", \"Call\": \"ShowNaviPage\", \"Param\": {\"NaviPageID\": 4, \"TemplateCfg\": \"T\", "
    L"\"Sub\": {\"a\": 1}, \"Kind\": \"k\", \"Flag\": true}, \"NewsListData\": {\"id\": 3}},"
    L"{\"Name\": \"C\", \"Call\": \"OpenPage\", \"Param\": {\"PageID\": 7, \"TemplateCfg\": \"T\", \"NaviPageID\": \"9\"}},"
    L"{\"Name\": \"D\", \"Call\": \"ShowNaviPage\", \"Param\": {\"NaviPageID\": \"abc\", \"TemplateCfg\": \"NoSuch\"}}"
    L"], \"T\": {\"moduleName\": \"Report\", \"n\": [1, 2]}}";

const wchar_t* const OwnPages =
    L"{\"PageCfg\": [{\"ID\": 1001, \"Name\": \"自选一\", \"Show\": true}, {\"ID\": 1002, \"Name\": \"隐藏\", \"Show\": false}, "
    L"\"not an object\", 5]}";

// The bar is made by Open in each test, so a test can set options and pages beforehand.
// Instructions are taken from the recording service through Runs.
class NavigationBar : public NavBarTest {
protected:
    // The file and the shared page list are both in place before the dialog is created, because
    // its rows are built from the two together. The list is shared by the process, and the base
    // fixture clears it around each test.
    CDlgNavigationBar& Open(const std::wstring& cfg = StandardCfg, const std::wstring& pages = OwnPages)
    {
        WriteCfg("NavigationBarCfg.json", cfg);
        GetSharedPageList() = Parse(pages);
        bar = std::make_unique<CDlgNavigationBar>();
        EXPECT_TRUE(bar->Create(CWnd::FromHandle(host)));
        bar->MoveWindow(0, 0, 160, 400);
        bar->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return *bar;
    }
    // The bar goes before the base class destroys the host window. Tests that loop over several
    // bars have already destroyed theirs, hence the check of the handle.
    ~NavigationBar() override
    {
        if (bar && bar->m_hWnd) bar->DestroyWindow();
        bar.reset();
    }
    // Texts exactly as the list holds them: one leading space for an entry, three for an own page,
    // and a closing + or - on the folded or unfolded 我的页面 row.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < bar->List().GetCount(); ++i) {
            CString text;
            bar->List().GetText(i, text);
            rows.push_back(Utf8(text.str()));
        }
        return rows;
    }
    // Gives -1 when no row matches. The text has to include the leading spaces, and numbers change
    // when the own pages fold, so look a row up again after folding.
    int RowOf(const std::string& text)
    {
        const auto rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == text) return static_cast<int>(i);
        return -1;
    }
    // The row chosen as a click chooses it.
    void Choose(int row)
    {
        // SetCurSel called from code sends no notice, so the one a click would cause follows by
        // hand.
        bar->List().SetCurSel(row);
        bar->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNavigationBar::IdList, LBN_SELCHANGE),
                         static_cast<LPARAM>(bar->List().m_hWnd.value));
        hl::PumpUntilIdle();
    }
    // Hands over the recorded instructions and empties the record, so the next call sees new ones
    // only.
    std::vector<frametest::ExecutedInstruction> Runs()
    {
        auto runs = instructions->executed;
        instructions->executed.clear();
        return runs;
    }

    std::unique_ptr<CDlgNavigationBar> bar;
};

TEST_F(NavigationBar, ListsTheEntriesWithTheShownOwnPagesUnderTheUnfoldedMyPagesRow)
{
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string> { " A", " 我的页面-", "   自选一", " 官网", " B", " C", " D" }))
        << "a hidden page, and pages that are no object, are left out";
    // Every row keeps its page number as item data. The configuration may give it as a number,
    // like 2, or as a text, like 99; the own page's 1001 comes from its ID.
    EXPECT_EQ(bar->List().GetItemData(0), 2u);
    EXPECT_EQ(bar->List().GetItemData(1), 99u);
    EXPECT_EQ(bar->List().GetItemData(2), 1001u);
    EXPECT_EQ(bar->List().GetItemData(6), 0u) << "\"abc\" reads as page 0";
    EXPECT_EQ(JsonGetMember(bar->DefaultEntry(), L"Name"), Json::Value(L"A"));
    EXPECT_TRUE(app.m_navigationBarCfg.isObject()) << "read into the frame application's configuration";
    EXPECT_EQ(app.m_functionList.size(), 6u) << "the application's function list was rebuilt from it";
    EXPECT_TRUE(Runs().empty());
}

TEST_F(NavigationBar, TheMyPagesRowFoldsAndUnfoldsWithoutRunning)
{
    Open();
    // Row 1 is 我的页面. Folding takes the own page out of the list, so 官网 moves from row 3 to row 2,
    // and the second choice brings it back.
    Choose(1);
    EXPECT_FALSE(bar->IsUnfolded());
    EXPECT_EQ(Rows(), (std::vector<std::string> { " A", " 我的页面+", " 官网", " B", " C", " D" }));
    Choose(1);
    EXPECT_EQ(Rows()[1], " 我的页面-");
    EXPECT_EQ(Rows()[2], "   自选一");
    EXPECT_TRUE(Runs().empty());

    // An own page runs the my-pages entry with its own name and number, and is recorded.
    Choose(2);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, L"ShowNaviPage");
    EXPECT_EQ(runs[0].params.at(L"NaviPageID"), L"1001");
    EXPECT_EQ(FrameOptions::Values().lastPage[L"PageID"], Json::Value(L"1001"));
}

TEST_F(NavigationBar, WithoutShownOwnPagesTheMyPagesRowHasNoSignAndRunsItsEntry)
{
    // The one own page is hidden, so there is nothing to fold: the row has no sign and choosing it
    // runs its entry with 99 like any other.
    Open(StandardCfg, L"{\"PageCfg\": [{\"ID\": 1002, \"Name\": \"隐藏\", \"Show\": false}]}");
    EXPECT_EQ(Rows()[1], " 我的页面");
    Choose(1);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].params.at(L"NaviPageID"), L"99");
    EXPECT_EQ(Rows()[1], " 我的页面");
}

TEST_F(NavigationBar, EntriesRunWithTheirParametersTurnedIntoTexts)
{
    Open();
    Choose(RowOf(" B"));
    auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, L"ShowNaviPage");
    // The template's name is replaced by its object from the top level of the file, and
    // NewsListData is picked up from beside Param, not from inside it.
    const Veko::Interface::InstructParams expected { { L"NaviPageID", L"4" },
                                                     { L"TemplateCfg", L"{\"moduleName\":\"Report\",\"n\":[1,2]}" },
                                                     { L"Kind", L"k" },
                                                     { L"NewsListData", L"{\"id\":3}" } };
    EXPECT_EQ(runs[0].params, expected) << "objects and booleans of \"Param\" never reach the instruction";
    EXPECT_TRUE(runs[0].extra.empty());
    // One event is counted for the run; the function tree, which runs the same kind of entries,
    // counts none.
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 109 }));
    EXPECT_EQ(FrameOptions::Values().lastPage[L"PageID"], Json::Value(L"4"));

    // C has a PageID, and for such an entry the bar passes the name T on instead of the object it
    // stands for.
    Choose(RowOf(" C"));
    runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, L"OpenPage");
    EXPECT_EQ(runs[0].params, (Veko::Interface::InstructParams { { L"PageID", L"7" }, { L"TemplateCfg", L"T" }, { L"NaviPageID", L"9" } }))
        << "a page id keeps the template's name";

    // A template that is not in the file becomes the text null. The page number goes out as
    // written, abc, although the row's item data reads it as 0.
    Choose(RowOf(" D"));
    runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].params.at(L"TemplateCfg"), L"null");
    EXPECT_EQ(runs[0].params.at(L"NaviPageID"), L"abc");

    // Opening an address still counts as the last page, with the entry's name and its number 8, so
    // the record is written for web entries too.
    Choose(RowOf(" 官网"));
    EXPECT_TRUE(Runs().empty()) << "a web entry opens the address instead";
    EXPECT_EQ(platform::TakeRecordedOpens(), (std::vector<std::wstring> { L"https://www.veko-terminal.example/" }));
    EXPECT_EQ(FrameOptions::Values().lastPage[L"Name"], Json::Value(L"官网"));
    EXPECT_EQ(FrameOptions::Values().lastPage[L"PageID"], Json::Value(L"8"));
}

TEST_F(NavigationBar, WebEntriesOpenOnlyWebAddresses)
{
    Open(L"{\"功能列表\": [{\"Name\": \"f\", \"Call\": \"ExecuteShellWWW\", \"Param\": {\"URL\": \"/etc/passwd\"}},"
         L"{\"Name\": \"g\", \"Call\": \"ExecuteShellWWW\", \"Param\": {\"URL\": \"file:///etc/passwd\"}},"
         L"{\"Name\": \"h\", \"Call\": \"ExecuteShellWWW\", \"Param\": {\"URL\": \"HTTP://a.example/x\", \"NaviPageID\": \"3\"}}]}");
    for (int row = 0; row < 3; ++row) Choose(row);
    EXPECT_EQ(platform::TakeRecordedOpens(), (std::vector<std::wstring> { L"HTTP://a.example/x" }));
    EXPECT_TRUE(Runs().empty());
}

TEST_F(NavigationBar, TwoEntriesWithoutAPageNumberBothRunTheLaterOne)
{
    Open(L"{\"功能列表\": [{\"Name\": \"x\", \"Call\": \"First\"}, {\"Name\": \"y\", \"Call\": \"Second\"}]}");
    // A chosen row finds its entry by page number. Neither entry has one to tell it by, so the
    // search ends at the later entry for both rows.
    Choose(0);
    Choose(1);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].name, L"Second");
    EXPECT_EQ(runs[1].name, L"Second");
}

TEST_F(NavigationBar, WithoutTheInstructionServiceNothingRuns)
{
    Open();
    // The recording object outlives its removal because the fixture still holds it, so the check
    // below can prove that nothing reached it.
    panel.stage.Remove(instructions);
    Choose(RowOf(" B"));
    // Opening an address needs no instruction, yet it is held back as well when the service is
    // missing.
    Choose(RowOf(" 官网"));
    EXPECT_TRUE(instructions->executed.empty());
    EXPECT_TRUE(platform::TakeRecordedOpens().empty());
}

TEST_F(NavigationBar, ThePageShownIsHighlightedWithoutRunning)
{
    Open();
    Choose(1);  // folded
    ASSERT_FALSE(bar->IsUnfolded());
    Runs();
    // The row for 1001 does not exist while folded, so the bar has to unfold before it can select
    // it.
    Deliver(MsgNaviPageShown, Parse(L"{\"NaviPageID\": \"1001\"}"));
    EXPECT_TRUE(bar->IsUnfolded());
    EXPECT_EQ(bar->List().GetCurSel(), RowOf("   自选一"));
    // The number may come as a JSON number as well as a text.
    Deliver(MsgNaviPageShown, Parse(L"{\"NaviPageID\": 4}"));
    EXPECT_EQ(bar->List().GetCurSel(), RowOf(" B"));

    // An unknown page, a missing member, an array and a bare text: each must leave the selection
    // where it was, on B.
    for (const wchar_t* payload : { L"{\"NaviPageID\": \"555\"}", L"{\"Other\": 1}", L"[1]", L"\"4\"" }) {
        Deliver(MsgNaviPageShown, Parse(payload));
        EXPECT_EQ(bar->List().GetCurSel(), RowOf(" B")) << Utf8(payload);
    }
    EXPECT_TRUE(Runs().empty());
}

TEST_F(NavigationBar, OwnPagesChangedRebuildsTheRows)
{
    Open();
    // Replacing the shared list changes nothing on screen; the bar reads it again when the message
    // arrives.
    GetSharedPageList() = Parse(L"{\"PageCfg\": [{\"ID\": 1003, \"Name\": \"新页\", \"Show\": true}]}");
    Deliver(MsgOwnPagesChanged, Json::Value());
    EXPECT_EQ(Rows()[2], "   新页");
}

// One start situation. A null initial or last leaves that option as the reset made it, so the next
// source in line has to step in.
struct StartCase {
    const char* what;
    const wchar_t* initial;
    const wchar_t* last;
    bool withDefault;
    const wchar_t* shownId;  // null: nothing opened
};

TEST_F(NavigationBar, TheStartPageIsTheInitialThenTheLastThenTheDefaultPage)
{
    // The first row has all three sources and takes the initial page 6 over the last page 5. Its
    // PageID is a text, the second row's is a number, and both are expected as texts.
    const StartCase cases[] = {
        { "initial", L"{\"Name\": \"I\", \"PageID\": \"6\"}", L"{\"Name\": \"L\", \"PageID\": \"5\"}", true, L"6" },
        { "last", nullptr, L"{\"Name\": \"L\", \"PageID\": 5}", true, L"5" },
        { "default", nullptr, nullptr, true, L"2" },
        { "none", nullptr, nullptr, false, nullptr },
        { "no record object", nullptr, L"[1]", false, nullptr },
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        FrameOptions::ResetForTesting();
        // Turned off so that the bar may hide itself afterwards, which is what the cases without a
        // start page are checked for.
        FrameOptions::Values().navigationBarAlwaysShown = false;
        if (c.initial) FrameOptions::Values().initialPage = Parse(c.initial);
        if (c.last) FrameOptions::Values().lastPage = Parse(c.last);
        Open(c.withDefault ? StandardCfg
                           : L"{\"功能列表\": [{\"Name\": \"A\", \"Call\": \"S\", \"Param\": {\"NaviPageID\": \"2\"}}]}");
        Runs();
        // Emptied before the message so that Posted finds what this start posted and nothing from
        // creating the bar.
        panel.stage.kit.normal->log.clear();
        Deliver(CDlgNavigationBar::MsgDesktopCreated, Json::Value());
        const auto runs = Runs();
        const auto shown = Posted(MsgNaviPageShown);
        if (!c.shownId) {
            EXPECT_TRUE(shown.empty());
            ASSERT_EQ(runs.size(), 1u) << "step 4 still runs";
            EXPECT_EQ(runs[0].name, L"HideNavigationBar");
        } else {
            // At least one and not exactly one: pages 6 and 5 are not listed in the bar, so an
            // instruction to hide it may follow the page itself.
            ASSERT_GE(runs.size(), 1u);
            EXPECT_EQ(runs[0].name, L"ShowNaviPage");
            EXPECT_EQ(runs[0].params.at(L"NaviPageID"), c.shownId);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0][L"NaviPageID"], Json::Value(c.shownId));
        }
        bar->DestroyWindow();
    }
}

// The three cases change one thing at a time: page 2 is listed and keeps the bar, page 3 is not
// and hides it, and the option to show it always overrules that.
TEST_F(NavigationBar, AStartPageListedInTheBarKeepsItAndAnyOtherHidesIt)
{
    const struct {
        const wchar_t* start;
        bool alwaysShown;
        bool hidden;
    } cases[] = {
        { L"{\"Name\": \"A\", \"PageID\": \"2\"}", false, false },
        { L"{\"Name\": \"Q\", \"PageID\": \"3\"}", false, true },
        { L"{\"Name\": \"Q\", \"PageID\": \"3\"}", true, false },
    };
    for (const auto& c : cases) {
        FrameOptions::ResetForTesting();
        FrameOptions::Values().navigationBarAlwaysShown = c.alwaysShown;
        FrameOptions::Values().lastPage = Parse(c.start);
        Open(L"{\"功能列表\": [{\"Name\": \"A\", \"Call\": \"S\", \"Param\": {\"NaviPageID\": \"2\"}}]}");
        Runs();
        Deliver(CDlgNavigationBar::MsgDesktopCreated, Json::Value());
        // Asked before Runs, which empties the record this looks into.
        EXPECT_EQ(instructions->Named(L"HideNavigationBar").size(), c.hidden ? 1u : 0u) << Utf8(c.start);
        // The start page is one instruction, and hiding the bar makes it two.
        EXPECT_EQ(Runs().size(), c.hidden ? 2u : 1u);
        bar->DestroyWindow();
    }
}

TEST_F(NavigationBar, TheFunctionTreeStateIsAnsweredFromTheDataTree)
{
    Open();
    panel.stage.kit.normal->log.clear();
    // Never set and 0 both mean Open here, and 16, the value the tree's close button writes, means
    // Close. The tree's own answer about the navigation bar differs: there an unset value gives
    // Close.
    Deliver(CDlgNavigationBar::MsgNavFunctionStateQuery, Json::Value());
    SetJPathInt(L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus", 16);
    Deliver(CDlgNavigationBar::MsgNavFunctionStateQuery, Json::Value());
    SetJPathInt(L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus", 0);
    Deliver(CDlgNavigationBar::MsgNavFunctionStateQuery, Json::Value());
    std::vector<std::wstring> states;
    for (const Json::Value& body : Posted(CDlgNavigationBar::MsgNavFunctionState)) states.push_back(body[L"State"].asString());
    EXPECT_EQ(states, (std::vector<std::wstring> { L"Open", L"Close", L"Open" }));
}

TEST_F(NavigationBar, BadConfigurationFilesGiveAnEmptyBar)
{
    // From a file that cannot be parsed, through a wrong root and a list of the wrong type, to a
    // list whose elements are no objects.
    const wchar_t* files[] = { L"", L"{broken", L"[1, 2]", L"{\"功能列表\": 5}", L"{\"功能列表\": \"x\"}",
                               L"{\"功能列表\": [1, \"x\", null]}" };
    for (const wchar_t* file : files) {
        Open(file);
        EXPECT_EQ(bar->List().GetCount(), 0) << Utf8(file);
        // There is no row to choose, so the notice arrives without a selection and has to be
        // survived.
        Choose(0);
        bar->DestroyWindow();
    }
    // The entries of an object are taken in key order.
    Open(L"{\"功能列表\": {\"b\": {\"Name\": \"二\"}, \"a\": {\"Name\": \"一\"}}}");
    // The file names b first and a second; the rows come out with a's 一 first.
    EXPECT_EQ(Rows(), (std::vector<std::string> { " 一", " 二" }));
    EXPECT_TRUE(Runs().empty());
}

TEST_F(NavigationBar, AMissingFileGivesAnEmptyBar)
{
    // Made without Open, which would write the file this test needs to be missing.
    bar = std::make_unique<CDlgNavigationBar>();
    ASSERT_TRUE(bar->Create(CWnd::FromHandle(host)));
    EXPECT_EQ(bar->List().GetCount(), 0);
    EXPECT_TRUE(app.m_navigationBarCfg.isNull());
}

TEST_F(NavigationBar, RowsOfThousandsOfCharactersAreKeptWholeAndDrawn)
{
    const std::wstring name(5000, L'长');
    Open(L"{\"功能列表\": [{\"Name\": \"" + name + L"\", \"Call\": \"S\", \"Param\": {\"NaviPageID\": \"3\"}}]}");
    CString text;
    bar->List().GetText(0, text);
    // 5001 characters in all, the leading space included, so neither storing nor reading back may
    // cut the text.
    EXPECT_EQ(text.str(), L" " + name);
    bar->List().SetCurSel(0);
    // Paints the long row while it is selected; the test needs no picture, only that drawing gets
    // through.
    bar->List().Invalidate();
    hl::PumpUntilIdle();
    Choose(0);
    EXPECT_EQ(Runs().size(), 1u);
}

TEST_F(NavigationBar, DraggedRowsAndThemeChangesAreAnswered)
{
    Open();
    // The bar must answer these two messages with 1 itself and must not take a dragged row for a
    // chosen one.
    EXPECT_EQ(bar->SendMessage(DraggedOutMsg, 0, 0), 1);
    EXPECT_EQ(bar->SendMessage(21000, 0, 0), 1);
    EXPECT_TRUE(Runs().empty());
}

TEST_F(NavigationBar, TheSecondListCollapsesWhileEmptyAndTakesTheBottomOtherwise)
{
    Open();
    RECT rect;
    bar->SecondList().GetWindowRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 0);
    // Adding a row does not lay out the bar. The move to a height of 300 instead of 400 does, as
    // it changes the size, and the list then takes one row's height plus 4 at the bottom.
    bar->SecondList().AddString(L" 备用");
    bar->MoveWindow(0, 0, 160, 300);
    hl::PumpUntilIdle();
    bar->SecondList().GetWindowRect(&rect);
    EXPECT_EQ(rect.bottom - rect.top, FrameOptions::Values().functionListRowHeight + 4);
}

TEST_F(NavigationBar, TheContentWindowMakesTheBar)
{
    WriteCfg("NavigationBarCfg.json", StandardCfg);
    CWnd frame;
    frame.Attach(host);
    app.m_pMainWnd = &frame;
    Handle<Veko::Kernel::ContentWindow> window(MakeNavigationBarWindow({}));
    ASSERT_TRUE(window);
    // No parent was passed in, so the window has to be made from what the application provides.
    EXPECT_TRUE(::IsWindow(window->GetHandle())) << "made without a parent";
    auto* dialog = dynamic_cast<CDlgNavigationBar*>(CWnd::FromHandlePermanent(window->GetHandle()));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->List().GetCount(), 6) << "no own pages in the user folder";
    // Closed and released before frame lets go of the host, which the fixture destroys later.
    window->PreDestroy({});
    window = {};
    app.m_pMainWnd = nullptr;
    frame.Detach();
}

TEST_F(NavigationBar, PaintsItsRows)
{
    // Set before the theme is loaded again and before the bar is made, so that the picture does
    // not depend on default colours.
    panel.SetColour(L"导航栏背景色", L"0x302820");
    panel.SetColour(L"框架文字色", L"0xE0E0E0");
    panel.SetColour(L"栏目页签选中色", L"0x905020");
    ResetFrameThemeForTesting();
    LoadFrameTheme();
    // An ordinary row that will be the selected one, the 99 row without own pages and so without a
    // sign, and a name too long for a bar 160 wide.
    Open(L"{\"功能列表\": [{\"Name\": \"行情报价\", \"Param\": {\"NaviPageID\": \"2\"}},"
         L"{\"Name\": \"我的页面\", \"Param\": {\"NaviPageID\": \"99\"}},"
         L"{\"Name\": \"一个非常非常非常非常非常非常非常非常非常长的名字\", \"Param\": {\"NaviPageID\": \"5\"}}]}");
    bar->List().SetCurSel(0);
    bar->Invalidate();
    hl::PumpUntilIdle();
    const std::string name = "navigation_bar.png";
    const std::string golden = std::string(NAVBAR_GOLDEN_DIR) + "/" + name;
    // The picture is always left in the temporary folder, so that it can be looked at when the
    // comparison fails.
    hl::CaptureWindowToPng(bar->m_hWnd, (std::filesystem::temp_directory_path() / name).string());
    // With this variable set the reference picture is written anew from the current drawing, and
    // the comparison below then runs against it. Look at the new picture before keeping it.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(NAVBAR_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(bar->m_hWnd, golden));
    }
    const auto shot = hl::CaptureWindow(bar->m_hWnd);
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace
}  // namespace navbartest
