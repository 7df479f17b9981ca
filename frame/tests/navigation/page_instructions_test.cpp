// The page instructions on real page desktops in the page host: navigation pages shown, reused
// and left, the cloud check, the usage counts, the step back through the page history and
// closing every page but the first.
#include "NaviFixture.h"
#include "frame/app/ScreenStates.h"
#include "frame/screens/DlgMngPages.h"
#include "sdk/kernel/JPath.h"

namespace navitest {
namespace {

// GoogleTest builds a new fixture object for each test, so the page files below are on disk before
// a test body shows its first page. ShowPage runs the instruction directly. What other
// instructions ask for lands in the service's log, which Executed reads.
class PageInstructions : public NaviTest {
protected:
    PageInstructions()
    {
        // Pages 1001 to 1004 are the user's own pages, and page 5 lies with the system
        // configuration. The tests about leaving a modified system page depend on that difference.
        // Each page starts as a single cell, so a later split shows clearly in a saved layout.
        for (int id = 1001; id <= 1004; ++id) WriteUserPage(id, PageFile(Leaf(Window(L"VekoReport"), 1)));
        WriteFile("Cfg/UICfg/sub_5.json", PageFile(Leaf(Window(L"VekoReport"), 1)));
    }
    // Splits the page's first cell: the page is modified.
    void Modify(CDlgDesktop& desktop)
    {
        // A failed ASSERT returns from this helper only, and the calling test runs on. The macro
        // also needs a function that returns void.
        ContentWindowHolder* holder = desktop.FindHolder(CDlgDesktop::FirstLeaf(desktop.GetRoot()));
        ASSERT_TRUE(holder);
        // The holder travels as a raw pointer in LPARAM. SendMessage returns only after the
        // desktop has handled it. The pump then lets posted follow-up work finish before the
        // modified flag is read.
        desktop.SendMessage(DesktopSplitRowsFirst, 0, reinterpret_cast<LPARAM>(holder));
        hl::PumpUntilIdle();
        ASSERT_TRUE(desktop.IsLayoutModified());
    }
    std::vector<std::wstring> BoxTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    // The page ids of the "ShowNaviPage" instructions executed through the service.
    std::vector<std::wstring> Executed()
    {
        // The log grows over the whole test and is not cleared between steps. Tests therefore
        // compare its size before and after an instruction, or look only at its last entry. Pages
        // opened with ShowPage do not appear in it.
        std::vector<std::wstring> ids;
        for (const auto& call : instructions->Named(L"ShowNaviPage")) ids.push_back(call.params.at(L"NaviPageID"));
        return ids;
    }
};

TEST_F(PageInstructions, APageGetsADesktopInTheHostAndIsShownOnIt)
{
    ShowPage(L"1001", L"甲");
    CDlgDesktop* desktop = PageDesktop(L"1001");
    ASSERT_TRUE(desktop);
    EXPECT_NE(desktop, initialDesktop);
    EXPECT_EQ(Named(L"CD"), desktop);
    EXPECT_EQ(Named(L"CMD"), desktop);
    EXPECT_EQ(host->GetDialog(), desktop);
    // The host only refers to the desktop as its dialog; the window's parent is the frame.
    EXPECT_EQ(::GetParent(desktop->GetSafeHwnd()), frame.GetSafeHwnd());
    EXPECT_TRUE(desktop->IsWindowVisible());
    EXPECT_EQ(desktop->GetPageId(), L"1001");
    ASSERT_TRUE(desktop->GetRoot());
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with VekoReport. What follows the type name is left open.
    EXPECT_EQ(WindowName(desktop->FindHolder(desktop->GetRoot())).rfind("VekoReport", 0), 0u);
    EXPECT_EQ(app.m_nCurrentNaviPageID, 1001);
    // In the history text the page shown last stands first, and the star belongs to the marked
    // entry. Here the only page is both.
    EXPECT_EQ(History(), "1001*");
    EXPECT_EQ(Messages("Post", 10000553), 1u);
    EXPECT_EQ(stage.kit.normal->log.back().payload, Parse(L"{\"NaviPageID\": \"1001\"}"));

    // Another page hides this one; showing it again reuses its desktop.
    ShowPage(L"1002");
    // The page left is hidden and not destroyed, so the pointer taken above stays usable and page
    // 1001 can come back on the same desktop.
    EXPECT_FALSE(desktop->IsWindowVisible());
    EXPECT_EQ(Named(L"CMD"), PageDesktop(L"1002"));
    ShowPage(L"1001", L"甲");
    EXPECT_EQ(PageDesktop(L"1001"), desktop) << "no second desktop";
    EXPECT_EQ(Named(L"CD"), desktop);
    EXPECT_EQ(host->GetDialog(), desktop);
    EXPECT_TRUE(desktop->IsWindowVisible());
    EXPECT_FALSE(PageDesktop(L"1002")->IsWindowVisible());
    // Three shows of two pages give two entries: a page shown again moves to the front and is not
    // listed twice.
    EXPECT_EQ(History(), "1001* 1002") << "shown again, the first page keeps its mark";
    // One message is posted for each show, including the one that reuses a desktop, hence 3 and
    // not 2.
    EXPECT_EQ(Messages("Post", 10000553), 3u);
}

TEST_F(PageInstructions, TheTemporaryPageAndThePageDescription)
{
    ShowPage(L"0");
    CDlgDesktop* desktop = PageDesktop(L"0");
    ASSERT_TRUE(desktop);
    // Entry 0 is the page shown last. No name was passed, so page 0 brings its own name into the
    // list.
    EXPECT_EQ(GetOpenPageList().GetOpenPagesJson()[0][L"Name"], Json::Value(L"临时页面"));
    EXPECT_FALSE(desktop->GetRoot()) << "page 0 without a template is empty";
    EXPECT_EQ(app.m_nCurrentNaviPageID, 0);

    // The news list is put into the template object as its member "data", so two separate texts
    // become one description. The desktop pointer from the first show is still the one read, as
    // page 0 is reused.
    ShowPage(L"0", L"", { { L"TemplateCfg", L"{\"moduleName\": \"VekoReport\"}" }, { L"NewsListData", L"[1, 2]" },
                          { L"SubPageID", L"7" } });
    EXPECT_EQ(desktop->GetPageRecord().ExtraSpec, Parse(L"{\"moduleName\": \"VekoReport\", \"data\": [1, 2]}"));
    EXPECT_EQ(app.m_nCurrentNaviPageID, 7) << "the sub-page id comes last";

    // Texts that are no JSON read as null, never as part of an object.
    for (const auto& [templateText, news] : { std::pair { L"{x", L"[1]" }, std::pair { L"[3]", L"{bad" } }) {
        // Round one pairs a broken template with a valid list, round two a valid array with a
        // broken list. The check below accepts null or [3] in both rounds. What it rules out is an
        // object put together from the halves, such as {"data": [1]}. The unreadable tab values go
        // along to show that they do not stop the page.
        ShowPage(L"0", L"", { { L"TemplateCfg", templateText }, { L"NewsListData", news }, { L"TabData", L"{y" },
                              { L"TabHeight", L"abc" } });
        const Json::Value extra = desktop->GetPageRecord().ExtraSpec;
        EXPECT_TRUE(extra.isNull() || extra == Parse(L"[3]")) << Text(extra);
    }
    EXPECT_EQ(History(), "0*");
}

TEST_F(PageInstructions, LeavingAModifiedSystemPageAsksUnlessAutoSaveIsOff)
{
    ShowPage(L"5");
    CDlgDesktop* system = PageDesktop(L"5");
    ASSERT_TRUE(system);
    Modify(*system);
    // The answer must be scripted before the page is left, because the question comes up inside
    // ShowPage.
    platform::ScriptDialogAnswers({ { IDNO } });
    ShowPage(L"1001");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"您对系统页面做了修改，请确认是否需要将改动保存到新的页面？" });
    EXPECT_EQ(platform::ShownMessageBoxes()[0].caption, L"页面保存提示");

    // Both the show of page 5 and the show that leaves it carry AutoSave 0, so this part does not
    // tell which of the two turns the question off.
    ShowPage(L"5", L"", { { L"AutoSave", L"0" } });
    Modify(*system);
    // Clearing also has to drop the box recorded in the first part, or the check for no boxes
    // below would still find it.
    platform::ClearDialogAnswers();
    ShowPage(L"1001", L"", { { L"AutoSave", L"0" } });
    EXPECT_TRUE(BoxTexts().empty());

    // Yes saves the system page as a new own page under the name asked for.
    WriteUser("MySubPages.json", L"{\"LastCreatedPageID\": 1004, \"PageCfg\": []}");
    // The page list held in memory is reset after the file is written, so that numbering goes on
    // from the stored 1004 and the saved copy becomes page 1005.
    GetSharedPageList() = Json::Value();
    ShowPage(L"5");
    Modify(*system);
    platform::ScriptDialogAnswers({ { IDYES } });
    AnswerNames({ L"改过" });
    ShowPage(L"1002", L"", { { L"AutoSave", L"1" } });
    EXPECT_EQ(namesAsked, 1);
    EXPECT_EQ(proposedNames, std::vector<std::wstring> { L"另存页面" });
    const Json::Value pages = ReadUser("MySubPages.json");
    EXPECT_EQ(pages[L"PageCfg"][0][L"Name"], Json::Value(L"改过"));
    EXPECT_EQ(pages[L"LastCreatedPageID"], Json::Value(1005));
    // The file of page 5 holds a single leaf. A WinChild1 object exists only in a split layout, so
    // it proves that the change made by Modify reached the copy.
    EXPECT_EQ(ReadUserPage(1005)[L"LayoutCfg"][L"Layout"][L"WinChild1"].isObject(), true) << "the modified layout";
    CDlgDesktop* copy = PageDesktop(L"1005");
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsWindowVisible()) << "the copy's desktop is left too";
    EXPECT_EQ(Named(L"CMD"), PageDesktop(L"1002"));
    EXPECT_TRUE(PageDesktop(L"1002")->IsWindowVisible());
    const auto tips = instructions->Named(L"FlushMSGBox");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].params.at(L"内容"), L"修改后的系统页面已保存！");
}

TEST_F(PageInstructions, AnUnsavedNewPageAsksToBeSavedWhenLeft)
{
    ShowPage(L"1001");
    AnswerNames({ L"新的" });
    Run(L"AddSubPage");
    CDlgDesktop* made = Named(L"CMD");
    ASSERT_TRUE(made);
    // Until it is saved, the new page has no page id, yet the id it would be saved under is
    // already set. PageDesktop cannot look it up by id, so the test reaches it by window name.
    EXPECT_TRUE(made->GetPageId().empty());
    EXPECT_GT(made->GetSavedAsPageId(), 1000);
    platform::ScriptDialogAnswers({ { IDNO } });
    ShowPage(L"1001");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"您新建的页面尚未保存，请确认是否需要保存？" });
}

TEST_F(PageInstructions, TheCloudCheckShowsNothingWhileTheUserIsNotLoggedIn)
{
    ShowPage(L"1001", L"", { { L"CheckZRCloud", L"1" } });
    const auto cloud = instructions->Named(L"Cloud");
    ASSERT_EQ(cloud.size(), 1u);
    // The refused show hands over to the Cloud instruction with Silent set and then stops. It
    // leaves no desktop, no posted message and no history entry behind.
    EXPECT_EQ(cloud[0].params, (InstructParams { { L"Silent", L"1" } }));
    EXPECT_FALSE(PageDesktop(L"1001"));
    EXPECT_EQ(Messages("Post", 10000553), 0u);
    EXPECT_EQ(History(), "");

    ShowPage(L"1001", L"", { { L"CheckZRCloud", L"true" } });
    EXPECT_TRUE(PageDesktop(L"1001")) << "only \"1\" asks for the cloud";
    // With this flag set the check passes: page 1002 opens although it asks for the cloud, and the
    // count of Cloud instructions stays at the one from the first show.
    SetJPathBool(L"jpath://KRLT/Veko/Global/ZRCloud", true);
    ShowPage(L"1002", L"", { { L"CheckZRCloud", L"1" } });
    EXPECT_TRUE(PageDesktop(L"1002"));
    EXPECT_EQ(instructions->Named(L"Cloud").size(), 1u);
}

TEST_F(PageInstructions, UsageCountsBySourceAndPage)
{
    struct Case {
        const wchar_t* source;
        const wchar_t* page;
        std::vector<std::int32_t> events;
    };
    // The event depends on source and page together: page 2 counts as 102 from the menu and as 100
    // from the keyboard. An empty list means that no event is counted, as for page 95 from the
    // keyboard, for the source Search and for an own page.
    const Case cases[] = {
        { L"Menu", L"2", { 102 } },     { L"Menu", L"6", { 106 } },     { L"Menu", L"4", { 110 } },
        { L"Menu", L"5", { 115 } },     { L"Menu", L"95", { 258 } },    { L"Keyboard", L"2", { 100 } },
        { L"Keyboard", L"6", { 104 } }, { L"Keyboard", L"4", { 108 } }, { L"Keyboard", L"5", { 113 } },
        { L"Keyboard", L"95", {} },     { L"Search", L"2", {} },        { L"Menu", L"1001", {} },
    };
    for (const Case& c : cases) {
        behaviour->events.clear();
        behaviour->texts.clear();
        ShowPage(c.page, L"", { { L"Source", c.source } });
        EXPECT_EQ(behaviour->events, c.events) << platform::WideToUtf8(std::wstring(c.source) + L" " + c.page);
        ASSERT_FALSE(behaviour->texts.empty());
        // The page id is recorded under key 20 even when no event is counted. Only the first text
        // is compared, because entering and leaving pages add further texts under key 21.
        EXPECT_EQ(behaviour->texts.front(), (std::pair<std::int32_t, std::wstring> { 20, c.page }));
    }
}

TEST_F(PageInstructions, UndoStepsBackThroughThePagesShownAndStopsAtTheFirst)
{
    ShowPage(L"1001", L"A");
    Run(L"UndoCW");
    EXPECT_TRUE(Executed().empty()) << "right after start-up";

    ShowPage(L"1002", L"B");
    // This adds a screen's entry between the pages. Stepping back must pass over it, so 2001 is
    // missing from the expected ids below.
    GetOpenPageList().AddOpenPage(2001, true, L"S");
    ShowPage(L"1003", L"C");
    // Each page stepped to moves to the front: C S B A becomes B C S A and then A B C S. The
    // second step still goes on to A and not back to C, so the position in the sequence is kept
    // apart from the list order. The third step finds nothing earlier and executes no instruction.
    for (int step = 0; step < 3; ++step) {
        const std::size_t before = Executed().size();
        Run(L"UndoCW");
        // Without this check the third round would run the previous instruction a second time.
        if (Executed().size() == before) continue;
        EXPECT_EQ(instructions->Named(L"ShowNaviPage").back().params.at(L"Use"), L"Undo");
        // The recorded instruction is carried out here, so that the next step starts from the page
        // stepped to.
        RunLastShowNaviPage();
    }
    EXPECT_EQ(Executed(), (std::vector<std::wstring> { L"1002", L"1001" }));
    EXPECT_EQ(Named(L"CMD"), PageDesktop(L"1001"));

    // A page opened otherwise starts a new sequence.
    ShowPage(L"1004", L"D");
    Run(L"UndoCW");
    EXPECT_EQ(Executed().back(), L"1001") << "history D A B C S: D is marked, A is shown";

    // Turned off by the option, nothing steps back.
    FrameOptions::Values().escapeReturnsToStart = false;
    ShowPage(L"1002", L"B");
    const std::size_t before = Executed().size();
    Run(L"UndoCW");
    EXPECT_EQ(Executed().size(), before);
}

TEST_F(PageInstructions, CloseAllLeavesOnlyTheFirstPageOpenAndShown)
{
    ShowPage(L"1001", L"A");
    Run(L"CloseAllWindow");
    EXPECT_TRUE(Executed().empty()) << "one entry: nothing to close";

    ShowPage(L"1002", L"B");
    // The record for 2001 must exist beforehand, because closing the screen writes its place into
    // it.
    options->tree = Parse(L"{\"子窗口\": {\"子窗口列表\": [{\"PageID\": \"2001\"}]}}");
    auto* screen = new CWnd;
    // The window is 50 wide and 40 high at 10,10. Places are stored as left, top, right and
    // bottom, which gives the 10,10,60,50 expected below.
    screen->CreateEx(0, AfxDefaultWndClass(), L"screen", WS_POPUP | WS_VISIBLE, 10, 10, 50, 40, HWND(), HMENU());
    const HWND screenWindow = screen->GetSafeHwnd();
    GetFrameRegistry().RegisterScreenWindow(L"2001", screenWindow);
    GetOpenPageList().AddOpenPage(2001, true, L"S");
    ShowPage(L"1003", L"C");
    // Handles are kept for the desktops to be closed, because IsWindow can be asked about a handle
    // whose window is gone. The pointer shownLast is only compared afterwards, never dereferenced.
    const HWND b = GetWindowRegistry().FindPageDesktop(L"1002");
    const HWND c = GetWindowRegistry().FindPageDesktop(L"1003");
    const CDlgDesktop* shownLast = PageDesktop(L"1003");
    behaviour->events.clear();

    Run(L"CloseAllWindow");
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 54 });
    EXPECT_FALSE(::IsWindow(b));
    EXPECT_FALSE(::IsWindow(c));
    EXPECT_FALSE(::IsWindow(screenWindow));
    EXPECT_FALSE(GetFrameRegistry().FindScreenWindow(L"2001"));
    EXPECT_EQ(options->tree[L"子窗口"][L"子窗口列表"][0][L"Rect"], Json::Value(L"10,10,60,50"));
    EXPECT_FALSE(GetWindowRegistry().FindNamedWindow(L"CD"));
    EXPECT_NE(host->GetDialog(), shownLast) << "the host keeps no destroyed desktop";
    EXPECT_EQ(History(), "1001*");
    // Closing asks for the first page through the service; the page itself is shown again only by
    // the replay below.
    EXPECT_EQ(Executed(), std::vector<std::wstring> { L"1001" });

    RunLastShowNaviPage();
    hl::PumpUntilIdle();
    EXPECT_EQ(Named(L"CMD"), PageDesktop(L"1001"));
    EXPECT_TRUE(PageDesktop(L"1001")->IsWindowVisible());
    EXPECT_EQ(History(), "1001*");
}

}  // namespace
}  // namespace navitest

namespace navitest {
namespace {

// Plays the page manager once: selects the first row and opens it, or cancels.
class PageManagerInstruction : public PageInstructions {
protected:
    // Play removes its spy itself, so this covers a Play that is left early. It also runs with an
    // id already removed, or with 0 when no spy was added, and RemoveMessageSpy has to accept
    // both.
    ~PageManagerInstruction() override { hl::RemoveMessageSpy(spy); }
    void Play(bool open)
    {
        hl::SetUnattended(false);
        auto played = std::make_shared<bool>(false);
        // The manager is modal, so Run does not return while it is open and the test has to act
        // from inside its message loop. The flag is shared with the lambda and stays valid for as
        // long as the spy is registered.
        spy = hl::AddMessageSpy([open, played](const hl::SpyRecord& r) {
            // MFC's modal loop sends WM_KICKIDLE again and again when it has nothing to do. The
            // flag makes sure that only one command is posted.
            if (r.message != WM_KICKIDLE || *played) return;
            // FromHandlePermanent finds only windows that already have a C++ object. For others it
            // gives null, which dynamic_cast passes on.
            auto* manager = dynamic_cast<CDlgMngPages*>(CWnd::FromHandlePermanent(r.hwnd));
            if (!manager) return;
            *played = true;
            // Commands are posted, not sent, so the dialog handles them in its own loop after the
            // spy has returned.
            if (!open) {
                ::PostMessageW(r.hwnd, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            manager->List().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ::PostMessageW(r.hwnd, WM_COMMAND, MAKEWPARAM(CDlgMngPages::IdOpen, BN_CLICKED), 0);
        });
        Run(L"SubPagesMgr");
        hl::RemoveMessageSpy(spy);
        // If the manager never came up, the checks after a cancelled run would pass without having
        // tested anything.
        EXPECT_TRUE(*played);
    }
    int spy { 0 };
};

TEST_F(PageManagerInstruction, OpeningAPageInTheManagerShowsIt)
{
    // With a single page in the file, row 0 of the manager's list is page 1001.
    WriteUser("MySubPages.json", L"{\"LastCreatedPageID\": 1001, \"PageCfg\": [{\"ID\": 1001, \"Name\": \"甲\", \"Show\": true}]}");
    Play(false);
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 80 });
    EXPECT_EQ(Messages("Post", 10000885), 0u);
    EXPECT_TRUE(Executed().empty());

    Play(true);
    EXPECT_EQ(Messages("Post", 10000885), 1u);
    const auto calls = instructions->Named(L"ShowNaviPage");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params, (InstructParams { { L"NaviPageID", L"1001" }, { L"Name", L"甲" } }));
}

}  // namespace
}  // namespace navitest

namespace navitest {
namespace {

TEST_F(PageInstructions, TheFocusedCellStepsBackBeforeThePages)
{
    ShowPage(L"1001", L"A");
    ShowPage(L"1002", L"B");
    CDlgDesktop* desktop = Named(L"CD");
    ContentWindowHolder* holder = desktop->FindHolder(desktop->GetRoot());
    // The step back tries the focused cell first, so the test makes sense only if this cell holds
    // the focus.
    ASSERT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), holder);
    // Changing the cell's content gives it something to go back to. The first step returns it to
    // VekoReport; with nothing left in the cell, the second step goes to page 1001.
    holder->ChangeCW(L"VekoTrend", {});
    Run(L"UndoCW");
    EXPECT_EQ(holder->GetWindowType(), L"VekoReport") << "the cell's own step back";
    EXPECT_TRUE(Executed().empty());
    Run(L"UndoCW");
    EXPECT_EQ(Executed(), std::vector<std::wstring> { L"1001" });
}

TEST_F(PageInstructions, PagesAreTimedFromEnteringToLeaving)
{
    ShowPage(L"1001");
    ShowPage(L"1002");
    std::vector<std::wstring> timed;
    for (const auto& [key, text] : behaviour->texts)
        if (key == 21) timed.push_back(text);
    // The host's first desktop, which shows no page, is left first.
    EXPECT_EQ(timed, (std::vector<std::wstring> { L"", L"1001", L"1001", L"1002" })) << "left, entered, left, entered";
}

}  // namespace
}  // namespace navitest

namespace navitest {
namespace {

TEST_F(PageInstructions, OwnPagesAndTheHomePageOpenAsNavigationPages)
{
    Run(L"ShowMyPages", { { L"ID", L"1002" }, { L"Source", L"Menu" }, { L"Name", L"ignored" } });
    ASSERT_TRUE(PageDesktop(L"1002"));
    EXPECT_EQ(GetOpenPageList().GetOpenPagesJson()[0][L"Name"], Json::Value(L"")) << "only the id and the source";
    Run(L"HomePage", { { L"NaviPageID", L"1003" }, { L"Name", L"首页" } });
    EXPECT_EQ(Named(L"CMD"), PageDesktop(L"1003"));
    // The home page comes in front as the page shown last, while the star stays with 1002, which
    // was opened first.
    EXPECT_EQ(History(), "1003 1002*");
}

}  // namespace
}  // namespace navitest

namespace navitest {
namespace {

TEST_F(PageInstructions, TheLeftPageFallsSilentAndTheReusedOneBecomesActive)
{
    ShowPage(L"1001");
    // Without a content window in the cell there would be nothing to receive the state commands
    // checked below.
    ASSERT_TRUE(Named(L"CD")->FindHolder(Named(L"CD")->GetRoot())->GetWindow());
    ShowPage(L"1002");
    const auto name = [this](const std::wstring& id) {
        CDlgDesktop* desktop = PageDesktop(id);
        return platform::Utf8ToWide(WindowName(desktop->FindHolder(desktop->GetRoot())));
    };
    // The first two shows send state commands as well. They are dropped so that only the switch
    // back to 1001 is compared.
    kit.ClearCalls();
    ShowPage(L"1001");
    std::vector<std::wstring> states;
    for (const auto& call : holdertest::CallsOf(kit.GetCalls(), L"DoCommand", L"UpdateState"))
        states.push_back(call.window + L":" + call.params.at(L"State"));
    // The order is part of the check: the page being left is silenced before the other becomes
    // active.
    EXPECT_EQ(states, (std::vector<std::wstring> { name(L"1002") + L":Silent", name(L"1001") + L":Active" }));
}

}  // namespace
}  // namespace navitest
