// Own pages: a new page and a saved-as copy, each on a new main desktop with its list entry and
// file, the unsaved-page question, the refusals, and the save, restore and autosave instructions.
#include <filesystem>

#include "NaviFixture.h"

namespace navitest {
namespace {

// Follows own pages from the instruction, or a direct SavePageAsNewOwnPage call, to what they
// leave behind: the record in MySubPages.json, the page's sub_<id>.json and the desktop registered
// as "CD" and "CMD". The constructor writes only the file of page 1001, with a single VekoReport
// window, so a test that needs a page list writes its own. Names have to be scripted with
// AnswerNames before the instruction runs, because the naming dialog opens inside it and otherwise
// waits for an answer.
class OwnPages : public NaviTest {
protected:
    OwnPages() { WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1))); }
    Json::Value PageList() { return ReadUser("MySubPages.json"); }
    // The position of the first message of that operation and id in the centre's log, from `from`.
    std::size_t Position(const char* operation, std::uint32_t msgId, std::size_t from)
    {
        const auto& log = stage.kit.normal->log;
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].operation == operation && log[i].msgId == msgId) return i;
        // A message that was not found gets the position past the end. In a chain of strict
        // comparisons a missing message therefore fails the test, provided the last position is
        // compared with the log's size as well.
        return log.size();
    }
};

TEST_F(OwnPages, ANewPageTakesTheNextIdAndANewMainDesktop)
{
    WriteUser("MySubPages.json", L"{\"LastCreatedPageID\": 5, \"PageCfg\": []}");
    ShowPage(L"1001");
    CDlgDesktop* old = Named(L"CMD");
    AnswerNames({ L"沪深300" });
    // Taken after ShowPage, so that messages from showing page 1001 cannot stand in for those of
    // the new page.
    const std::size_t from = stage.kit.normal->log.size();
    Run(L"AddSubPage", { { L"Source", L"Menu" } });
    EXPECT_EQ(proposedNames, std::vector<std::wstring> { L"新建页面" });
    // The code depends on the source: 81 is recorded for "Menu", and 82 for the run without a
    // source further down.
    EXPECT_EQ(behaviour->events.front(), 81);

    const Json::Value list = PageList();
    // The stored 5 is lifted to 1000 before counting on, which gives 1001.
    EXPECT_EQ(list[L"LastCreatedPageID"], Json::Value(1001)) << "never below 1000";
    EXPECT_EQ(list[L"PageCfg"][0], Parse(L"{\"SystemPage\": false, \"Show\": true, \"Name\": \"沪深300\", "
                                         L"\"Spell\": \"HS300\", \"ID\": 1001}"));
    CDlgDesktop* made = Named(L"CMD");
    ASSERT_TRUE(made);
    EXPECT_NE(made, old);
    EXPECT_EQ(Named(L"CD"), made);
    // Both desktops now belong to id 1001: the old one stays registered for it, hidden but alive,
    // while the new one carries the id only as its saved-as id.
    EXPECT_EQ(CDlgDesktop::FromWindow(GetWindowRegistry().FindPageDesktop(L"1001")), old) << "the first stays";
    EXPECT_EQ(host->GetDialog(), made);
    EXPECT_FALSE(old->IsWindowVisible());
    EXPECT_TRUE(made->IsWindowVisible());
    EXPECT_EQ(made->GetSavedAsPageId(), 1001);
    EXPECT_TRUE(made->GetRoot()) << "made from the page template";
    ASSERT_FALSE(windows->activeSet.empty());
    EXPECT_FALSE(windows->activeSet.back()) << "no content window is active";
    EXPECT_LT(Position("Send", 10000885, from), Position("Post", 10000553, from));
    EXPECT_LT(Position("Post", 10000553, from), Position("Send", 10000008, from));
    EXPECT_LT(Position("Send", 10000008, from), Position("Post", 10000555, from));
    EXPECT_LT(Position("Post", 10000555, from), stage.kit.normal->log.size());

    AnswerNames({ L"Two" });
    // The page just made still has a saved-as id and so counts as unsaved, which brings up the
    // question before the name. No skips the saving but still makes the next page, 1002.
    platform::ScriptDialogAnswers({ { IDNO } });
    Run(L"AddSubPage");
    EXPECT_EQ(behaviour->events.back(), 82);
    EXPECT_EQ(PageList()[L"LastCreatedPageID"], Json::Value(1002));
    EXPECT_EQ(PageList()[L"PageCfg"][1][L"Spell"], Json::Value(L"Two")) << "no initials: the name itself";
}

TEST_F(OwnPages, AnUnsavedNewPageIsOfferedForSavingFirst)
{
    AnswerNames({ L"A" });
    Run(L"AddSubPage");
    CDlgDesktop* first = Named(L"CD");
    ASSERT_TRUE(first);
    ASSERT_NE(first->GetSavedAsPageId(), 0);

    // Cancel ends it: no name is asked for.
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    // The cancelled run never reaches the naming dialog, so "B" stays in the queue and answers the
    // dialog of the Yes run below.
    AnswerNames({ L"B" });
    Run(L"AddSubPage");
    EXPECT_EQ(namesAsked, 1) << "only the first one's";
    EXPECT_EQ(Named(L"CD"), first);
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"新建页面尚未保存，是否保存？");
    EXPECT_EQ(platform::ShownMessageBoxes().back().type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));

    // Yes saves it and goes on.
    std::filesystem::remove(UserFile("sub_1001.json"));
    platform::ScriptDialogAnswers({ { IDYES } });
    Run(L"AddSubPage");
    EXPECT_EQ(namesAsked, 2);
    EXPECT_EQ(first->GetSavedAsPageId(), 0);
    EXPECT_TRUE(std::filesystem::exists(UserFile("sub_1001.json"))) << "the unsaved page was saved";
    EXPECT_EQ(PageList()[L"PageCfg"].size(), 2u);
}

TEST_F(OwnPages, ASavedAsPageIsWrittenUnderTheSpellingThePageStoreReadsAndLoadsAfterARestart)
{
    // Page 1001 is hidden here, so the function list at the end holds the copy alone. The copy
    // takes the next id, 1002.
    WriteUser("MySubPages.json", L"{\"LastCreatedPageID\": 1001, \"PageCfg\": [{\"ID\": 1001, \"Name\": \"原\", \"Show\": false}]}");
    ShowPage(L"1001");
    CDlgDesktop* shown = Named(L"CD");
    // With the earlier calls gone, the SaveParam found below comes from saving the copy and not
    // from showing the page.
    kit.ClearCalls();
    AnswerNames({ L"副本" });
    Run(L"SavePageAsMySubPage");
    EXPECT_EQ(proposedNames, std::vector<std::wstring> { L"另存页面" });
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 83 });
    EXPECT_FALSE(holdertest::CallsOf(kit.GetCalls(), L"DoCommand", L"SaveParam").empty());
    EXPECT_FALSE(shown->IsWindowVisible());
    EXPECT_TRUE(std::filesystem::exists(UserFile("sub_1002.json")));
    // Together with the check above this needs a file system that tells upper and lower case
    // apart; elsewhere both spellings name the same file.
    EXPECT_FALSE(std::filesystem::exists(UserFile("Sub_1002.json")));
    EXPECT_EQ(Named(L"CMD")->GetSavedAsPageId(), 0) << "a copy is no unsaved page";
    EXPECT_TRUE(Named(L"CMD")->GetRoot());

    // A new run: nothing cached, nothing open.
    for (const std::wstring& id : PageIds()) GetWindowRegistry().DestroyPageDesktop(id);
    GetWindowRegistry().RegisterNamedWindow(L"CD", HWND());
    GetWindowRegistry().RegisterNamedWindow(L"CMD", HWND());
    SetCurrentPageDesktop(*host, nullptr);
    GetLayoutCfgStore().pageCache.clear();
    GetSharedPageList() = Json::Value();
    ShowPage(L"1002", L"副本");
    CDlgDesktop* loaded = PageDesktop(L"1002");
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->GetRoot());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // window's name begins with VekoReport.
    EXPECT_EQ(WindowName(loaded->FindHolder(loaded->GetRoot())).rfind("VekoReport", 0), 0u);
    app.m_navigationBarCfg = Parse(L"{\"功能列表\": [{\"Name\": \"我的\", \"Param\": {\"NaviPageID\": \"99\"}}]}");
    app.BuildFunctionList();
    ASSERT_EQ(app.m_functionList.size(), 1u);
    EXPECT_EQ(app.m_functionList[0].Name, L"副本");
    EXPECT_EQ(app.m_functionList[0].NaviPageID, 1002);
}

TEST_F(OwnPages, WithoutTheMainDesktopOrAFreeIdNothingIsWritten)
{
    ShowPage(L"1001");
    // Without a main desktop there is no place for the new page. The call has to give up before it
    // writes the list or hides the desktop being shown.
    app.m_mainDesktop = {};
    app.SavePageAsNewOwnPage(Named(L"CD"), false, L"x");
    EXPECT_FALSE(std::filesystem::exists(UserFile("MySubPages.json")));
    EXPECT_TRUE(Named(L"CD")->IsWindowVisible());
    app.m_mainDesktop = host;

    // The last id is already the largest 32-bit int, so counting on would overflow. The refusal
    // comes early enough that the list gets no record, "CD" keeps its desktop and no 10000885 is
    // sent.
    WriteUser("MySubPages.json", L"{\"LastCreatedPageID\": 2147483647, \"PageCfg\": []}");
    GetSharedPageList() = Json::Value();
    app.SavePageAsNewOwnPage(Named(L"CD"), true, L"x");
    EXPECT_EQ(PageList()[L"PageCfg"].size(), 0u) << "refused";
    EXPECT_EQ(Named(L"CD"), PageDesktop(L"1001"));
    EXPECT_EQ(Messages("Send", 10000885), 0u);
}

TEST_F(OwnPages, ABrokenListStartsAgainAndOddNamesAreKept)
{
    WriteUser("MySubPages.json", L"{\"LastCreatedPageID\": ");
    GetSharedPageList() = Json::Value();
    // Built from single characters, because a plain literal would end at the embedded null. The
    // 0xD800 is half of a surrogate pair and no valid character alone.
    const std::wstring odd { L'a', L'\0', L'b', static_cast<wchar_t>(0xD800), L'页' };
    app.SavePageAsNewOwnPage(nullptr, true, odd);
    const Json::Value list = PageList();
    ASSERT_TRUE(list.isObject());
    EXPECT_EQ(list[L"LastCreatedPageID"], Json::Value(1001));
    ASSERT_EQ(list[L"PageCfg"].size(), 1u);
    // Only the type is checked, so the test does not fix how the odd characters come back from the
    // file.
    EXPECT_TRUE(list[L"PageCfg"][0][L"Name"].isString());
    EXPECT_TRUE(Named(L"CD"));
}

TEST_F(OwnPages, SavingShowsItsTipOnlyForPagesItMaySave)
{
    WriteFile("Cfg/UICfg/sub_5.json", PageFile(Leaf(Window(L"VekoReport"), 1)));
    ShowPage(L"5");
    Run(L"SavePageCfg");
    EXPECT_TRUE(instructions->Named(L"FlushMSGBox").empty()) << "a system page of the main frame";

    ShowPage(L"1001");
    // Removed so that the file can only be there again through the save.
    std::filesystem::remove(UserFile("sub_1001.json"));
    Run(L"SavePageCfg");
    EXPECT_TRUE(std::filesystem::exists(UserFile("sub_1001.json")));
    auto tips = instructions->Named(L"FlushMSGBox");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].params.at(L"内容"), L"页面已保存！");
    EXPECT_EQ(tips[0].params.at(L"窗口句柄"), std::to_wstring(Named(L"CD")->GetSafeHwnd().value));

    // A screen's desktop with a system page writes nothing and still shows the tip.
    CDlgDesktop& screen = MakeDesktop();
    screen.inScreenWindow = true;
    Load(screen, 5);
    // SavePageCfg works on whichever desktop is registered as "CD", so registering the screen's
    // desktop is enough to direct the instruction to it.
    GetWindowRegistry().RegisterNamedWindow(L"CD", screen.GetSafeHwnd());
    Run(L"SavePageCfg");
    EXPECT_FALSE(std::filesystem::exists(UserFile("sub_5.json")));
    // The recorded calls were not cleared, so the second tip is the one for the screen's desktop.
    EXPECT_EQ(instructions->Named(L"FlushMSGBox").size(), 2u);
}

TEST_F(OwnPages, RestoreAndAutosaveGoToTheCurrentDesktop)
{
    Run(L"RestorePage");
    Run(L"AutoSavePageCfg");  // no desktop: nothing
    ShowPage(L"1001");
    CDlgDesktop* desktop = Named(L"CD");
    // The change is made only in the open desktop. The page file still names VekoReport, which is
    // what restoring has to bring back.
    desktop->FindHolder(desktop->GetRoot())->ChangeCW(L"VekoTrend", {});
    Run(L"RestorePage");
    EXPECT_EQ(WindowName(desktop->FindHolder(desktop->GetRoot())).rfind("VekoReport", 0), 0u) << "back to its file";

    const bool before = desktop->IsAutoSaveOn();
    Run(L"AutoSavePageCfg");
    // The flag is compared after the queue has run empty, and with its earlier value, so the test
    // does not depend on the state a desktop starts in.
    hl::PumpUntilIdle();
    EXPECT_NE(desktop->IsAutoSaveOn(), before) << "20004 reached the desktop";
}

}  // namespace
}  // namespace navitest
