// The frame's instruction provider: its table, its dispatch and the short actions and test
// instructions, on a fake container with recording centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ComponentStage.h"
#include "HeadlessEnvironment.h"
#include "TestMainFrame.h"
#include "TradeStandIn.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/component/ThisComponent.h"
#include "frame/component/ZRFrameInterface.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/WindowRegistry.h"
#include "frame/pages/ContentWindowHolder.h"
#include "platform/codec.h"
#include "sdk/kernel/JPath.h"
#include "support/base_data_service.h"

namespace {

using frametest::Handle;
using frametest::StateBody;
using frametest::TestMainFrame;
using Veko::Interface::InstructParams;

// Records the three calls of a reload.
class ReloadingBaseData : public quotetest::NullBaseQuoteDataSvc {
public:
    // Entries are kept in call order, so comparing the whole vector checks the sequence of the
    // steps as well as their presence.
    std::vector<std::string> calls;
    void ReloadBlocks() override { calls.push_back("ReloadBlocks"); }
    void BuildFuturesVarieties() override { calls.push_back("BuildFuturesVarieties"); }
    std::int32_t BuildMainContractsBlock() override
    {
        calls.push_back("BuildMainContractsBlock");
        return 0;
    }
};

// The stage is a base class, so it is set up before the provider member is constructed and
// outlives it. That is why a post made by the provider's constructor is already on record when a
// test body starts.
class FrameInstruct : public testing::Test, protected frametest::MainFrameStage {
protected:
    // The window registry outlives a single test, so the names a test may have registered are
    // cleared here. This also runs when an ASSERT leaves the test body early, which keeps a dead
    // holder or window handle from reaching the next test.
    ~FrameInstruct() override
    {
        GetWindowRegistry().UnregisterFocusWindow(L"CFC");
        GetWindowRegistry().RegisterNamedWindow(L"CD", HWND());
        GetWindowRegistry().RegisterNamedWindow(L"CMD", HWND());
    }

    Json::Value Run(const wchar_t* name, InstructParams params = {})
    {
        return provider->Execute(name, params, {});
    }

    Handle<ZRFrameInstruct> provider { new ZRFrameInstruct() };
};

// Treats the table as data: the number of records, the fields of each record, the uniqueness of
// the names, and a few sample rows at fixed positions. Adding, removing or moving an instruction
// means updating the counts and the indexes below.
TEST_F(FrameInstruct, TheTableHoldsEightyOneRecordsFifteenSearchable)
{
    const auto records = provider->GetInstructs({});
    ASSERT_EQ(records->size(), 81u);
    std::set<std::wstring> names;
    int searchable = 0;
    for (const auto& record : *records) {
        // The size check and the at() calls together fix the record's shape: at() throws on a
        // missing key, and a fifth key would fail here.
        ASSERT_EQ(record.size(), 4u);
        names.insert(record.at(L"Instruct"));
        if (record.at(L"Searchable") == L"true") ++searchable;
        else EXPECT_EQ(record.at(L"Searchable"), L"false");
    }
    // The set drops duplicates, so 81 distinct names out of 81 records means that no name occurs
    // twice.
    EXPECT_EQ(names.size(), 81u);
    EXPECT_EQ(searchable, 15);
    // These two names differ only in the case of one letter. Both have to stay separate entries,
    // so names cannot be folded to one case when they are stored or compared.
    EXPECT_TRUE(names.count(L"GoToForum") && names.count(L"GotoForum"));
    EXPECT_EQ(records->front().at(L"Instruct"), L"Exit");
    EXPECT_EQ(records->back().at(L"Instruct"), L"TestLoadVmap4Clnt");

    // The index is part of the expectation: it pins the row's place in the table along with its
    // texts.
    struct Texts {
        std::size_t index;
        const wchar_t* instruct;
        const wchar_t* name;
        const wchar_t* description;
    };
    const Texts expected[] = {
        { 0, L"Exit", L"退出", L"退出系统。" },
        { 13, L"PopDlgShowNotice", L"显示公告", L"弹出公告界面" },
        { 54, L"FoldNavigationBar", L"收起导航栏", L"收起导航栏。" },
        { 61, L"TransferMoney", L"账户充值", L"账户充值" },
        { 68, L"ChangeBlock", L"变更当前板块",
          L"如果当前窗口是报价界面，将会把当前板块改变到\"BlockID\"参数指定的板块。如果该板块不在Tab页中，会把它新增出来。" },
        { 78, L"TestTradeOffAndRestart", L"模拟交易断开和市场关键数据更新软件重启", L"模拟交易断开和市场关键数据更新软件重启。" },
    };
    for (const Texts& t : expected) {
        const auto& record = (*records)[t.index];
        EXPECT_EQ(record.at(L"Instruct"), t.instruct);
        EXPECT_EQ(record.at(L"Name"), t.name) << platform::WideToUtf8(t.instruct);
        EXPECT_EQ(record.at(L"Description"), t.description) << platform::WideToUtf8(t.instruct);
    }
}

TEST_F(FrameInstruct, EveryNameRunsWithoutServicesAndLeavesNull)
{
    const auto records = provider->GetInstructs({});
    for (const auto& record : *records) {
        const std::wstring& name = record.at(L"Instruct");
        Json::Value result;
        // The result starts out null, so the null check below would also pass after an exception.
        // The no-throw check is what catches a failing instruction.
        EXPECT_NO_THROW(result = provider->Execute(name, {}, {})) << platform::WideToUtf8(name);
        EXPECT_TRUE(result.isNull()) << platform::WideToUtf8(name);
    }
    // The four modal dialogs (no notice window without the main one), the naming dialogs of the
    // new page, the saved-as page and the new screen, the page and screen managers, the screens
    // that "AddChildFrame" and "ShowChildFrame" make and the window list.
    EXPECT_EQ(stage.dialogsShown.size(), 12u);
    // The loop has run instructions that make screens, so these are closed before the remaining
    // calls.
    GetFrameRegistry().CloseAllScreens();
    EXPECT_TRUE(Run(L"exit").isNull());
    EXPECT_TRUE(Run(L"NoSuchInstruction").isNull());
    Json::Value extra;
    // ExecuteJson hands its result back through the last argument, which has to stay null here.
    provider->ExecuteJson(L"ShowToTop", Json::Value(), extra);
    EXPECT_TRUE(extra.isNull());
}

TEST_F(FrameInstruct, LowerCaseExitAndJsonCallsDoNothing)
{
    // The provider's constructor has already posted to the normal centre, so both records are
    // emptied to leave just what the calls below would add.
    stage.normal->calls.clear();
    stage.highPerformance->calls.clear();
    Run(L"exit");
    // Spelled "ShowToTop" this would toggle the flag and post 10000517. An empty record therefore
    // shows that the lookup respects case.
    Run(L"showtotop");
    Json::Value extra;
    // Through Execute the same name posts 30011 to the high-performance centre. The empty record
    // shows that ExecuteJson does not pass the name on to that action.
    provider->ExecuteJson(L"TestTradeOffAndRestart", Json::Value(), extra);
    EXPECT_TRUE(stage.normal->calls.empty());
    EXPECT_TRUE(stage.highPerformance->calls.empty());
}

TEST_F(FrameInstruct, AlwaysOnTopTogglesAndTellsTheMainFrame)
{
    // The provider's construction cleared the flag.
    EXPECT_EQ(stage.Posted(10000517), std::vector<Json::Value> { StateBody(L"Close") });
    EXPECT_FALSE(ZRFrameInstruct::GetTopMostState());

    // The step runs inside RunMainFrame, while the main frame exists, so it has to be installed
    // before that call. The two toggles switch the flag on and off again, which leaves it cleared
    // for later tests.
    TestMainFrame::NextStep() = [&](TestMainFrame&) {
        Run(L"ShowToTop");
        Run(L"ShowToTop");
    };
    Handle<Veko::Service::ZRFrameInterface>(new Veko::Service::ZRFrameInterface())->RunMainFrame({});

    EXPECT_EQ(stage.Posted(10000517),
              (std::vector<Json::Value> { StateBody(L"Close"), StateBody(L"Open"), StateBody(L"Close") }));
    // The frame receives wParam 1 for on and 0 for off. There are two messages against three
    // posts, because the "Close" from the constructor came before there was a frame to tell.
    std::vector<WPARAM> sent;
    for (const auto& m : TestMainFrame::Received())
        if (m.message == TopMostChangedMsg) sent.push_back(m.wParam);
    EXPECT_EQ(sent, (std::vector<WPARAM> { 1, 0 }));
    EXPECT_FALSE(ZRFrameInstruct::GetTopMostState());
}

// Without a main frame the flag still toggles and is still posted, but no window is needed for
// that and none is touched.
TEST_F(FrameInstruct, BeforeTheMainLoopTheWindowActionsFindNothing)
{
    Run(L"ShowToTop");
    EXPECT_TRUE(ZRFrameInstruct::GetTopMostState());
    Run(L"ShowToTop");
    Run(L"FullScreen");
    Run(L"MaximizeWnd");
    // One post comes from the provider's constructor and two from the toggles. FullScreen and
    // MaximizeWnd add nothing under this number.
    EXPECT_EQ(stage.Posted(10000517).size(), 3u);
}

TEST_F(FrameInstruct, TheNoticeWindowIsMadeOnce)
{
    CZRFrameApp* app = GetFrameApp();
    ASSERT_NE(app, nullptr);
    // Before the main loop there is no main window to sit over.
    Run(L"PopDlgShowNotice");
    EXPECT_EQ(app->m_pNoticeWnd, nullptr);

    // Both variables live outside the step, because the results are checked and the window object
    // is freed after RunMainFrame has returned.
    CWnd* first = nullptr;
    bool shownAgain = false;
    TestMainFrame::NextStep() = [&](TestMainFrame& frame) {
        Run(L"PopDlgShowNotice");
        first = app->m_pNoticeWnd;
        // Leaves the step before a null pointer is used; the ASSERT_NE after the loop reports the
        // failure.
        if (!first) return;
        EXPECT_TRUE(first->IsWindowVisible());
        EXPECT_EQ(first->GetParent(), &frame);
        // Hidden first, so that the second run has to show the existing window again. Without
        // this, a run that did nothing would pass as well.
        first->ShowWindow(SW_HIDE);
        Run(L"PopDlgShowNotice");
        EXPECT_EQ(app->m_pNoticeWnd, first);
        // Read before DestroyWindow, since a destroyed window no longer has a visible state to ask
        // for.
        shownAgain = first->IsWindowVisible();
        // Ends the window while its parent frame still exists. The C++ object survives this and is
        // deleted after the loop.
        first->DestroyWindow();
    };
    Handle<Veko::Service::ZRFrameInterface>(new Veko::Service::ZRFrameInterface())->RunMainFrame({});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(shownAgain);
    delete first;
    // The application object outlives the test, so its pointer must not be left on the deleted
    // window, or the next run of the instruction would use it.
    app->m_pNoticeWnd = nullptr;
}

TEST_F(FrameInstruct, SplittingCommandsGoToTheCurrentDesktopWithTheFocusedHolder)
{
    // A window object of the framework's map in the page desktop's place.
    CWnd desktop;
    ASSERT_TRUE(desktop.CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
    std::vector<frametest::ReceivedMessage> posted;
    // Records just the messages to this desktop in the range 1000 to 1099, so other window traffic
    // does not upset the counts. The callback refers to locals, so it has to be removed before
    // they go.
    const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
        if (r.hwnd == desktop.GetSafeHwnd() && r.message >= 1000 && r.message < 1100)
            posted.push_back({ r.message, r.wParam, r.lParam });
    });
    GetWindowRegistry().RegisterNamedWindow(L"CD", desktop.GetSafeHwnd());

    Run(L"MaximizeWnd");  // no focused holder: nothing
    ContentWindowHolder holder(nullptr, HWND(), false);
    // MaximizeWnd passes the holder's present state in wParam. With true the first row of the
    // table expects 1; after SetMaximized(false) further down the same command carries 0.
    holder.SetMaximized(true);
    GetWindowRegistry().RegisterFocusWindow(L"CFC", &holder);
    struct Case {
        const wchar_t* name;
        UINT message;
        WPARAM wParam;
    };
    // For the splitting commands wParam says where the new cell goes: 1 puts it first (left or
    // top), 0 second (right, bottom and the two plain divisions).
    const Case cases[] = {
        { L"MaximizeWnd", 1061, 1 }, { L"HDivideWnd", 1055, 0 },    { L"VDivideWnd", 1056, 0 },
        { L"LeftDivideWnd", 1057, 1 }, { L"RightDivideWnd", 1058, 0 }, { L"TopDivideWnd", 1059, 1 },
        { L"BottomDivideWnd", 1060, 0 }, { L"CloseWnd", 1062, 0 },   { L"PopupWnd", 1028, 0 },
        { L"PrintActiveWnd", 1063, 0 },
    };
    for (const Case& c : cases) {
        posted.clear();
        Run(c.name);
        MSG message;
        while (::PeekMessageW(&message, desktop.GetSafeHwnd(), 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        // The queue has been drained by now, so a command that posted twice would be caught as
        // well as one that posted nothing.
        ASSERT_EQ(posted.size(), 1u) << platform::WideToUtf8(c.name);
        EXPECT_EQ(posted[0].message, c.message);
        EXPECT_EQ(posted[0].wParam, c.wParam) << platform::WideToUtf8(c.name);
        // The target cell travels as the holder's address in lParam.
        EXPECT_EQ(posted[0].lParam, reinterpret_cast<LPARAM>(&holder));
    }
    holder.SetMaximized(false);
    posted.clear();
    Run(L"MaximizeWnd");
    MSG message;
    while (::PeekMessageW(&message, desktop.GetSafeHwnd(), 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 0u);

    // Full screen goes to the main frame's desktop.
    GetWindowRegistry().RegisterNamedWindow(L"CMD", desktop.GetSafeHwnd());
    posted.clear();
    Run(L"FullScreen");
    while (::PeekMessageW(&message, desktop.GetSafeHwnd(), 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    platform::headless::RemoveMessageSpy(spy);
    // The holder is a local and is gone before the fixture's destructor runs, so its registration
    // has to end here.
    GetWindowRegistry().UnregisterFocusWindow(L"CFC");
    desktop.DestroyWindow();
}

TEST_F(FrameInstruct, ReloadingTheVirtualContractsPostsTheMarketSet)
{
    const auto base = stage.Add<ReloadingBaseData>();
    struct Case {
        const wchar_t* markets;
        MarketIdSet expected;
    };
    // The rows show how the list is read. In "2,3,2" the duplicate collapses to { 2, 3 }. In the
    // second row pieces without digits account for the 0, and signs and leading blanks are
    // accepted. In the third, " +12abc" gives 12 because the trailing letters are dropped, and
    // quotes around 5 are ignored. An empty text gives an empty set, not { 0 }.
    const Case cases[] = {
        { L"2,3,2", { 2, 3 } },
        { L"2,,x,-3, 7", { -3, 0, 2, 7 } },
        { L" +12abc,\"5\"", { 12, 5 } },
        { L"", {} },
    };
    for (const Case& c : cases) {
        // Everything is cleared for each row, since the checks below compare complete records and
        // would otherwise see the posts of the row before.
        stage.normal->calls.clear();
        stage.highPerformance->calls.clear();
        base->calls.clear();
        Run(L"TestLoadVmap4Clnt", { { L"MarketID", c.markets } });
        // The order counts: the blocks are reloaded first, then the futures varieties are built,
        // and the main contracts block comes last.
        EXPECT_EQ(base->calls, (std::vector<std::string> { "ReloadBlocks", "BuildFuturesVarieties", "BuildMainContractsBlock" }));
        Json::Value step(Json::objectValue);
        step[L"Step"] = L"DownloadMkInfosOK";
        EXPECT_EQ(stage.Posted(10000104), std::vector<Json::Value> { step });
        const auto posts = stage.PostedHP();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].msgId, 30007u);
        // Stops here on null, because the next check reads the set through this pointer.
        ASSERT_NE(posts[0].data, nullptr);
        EXPECT_EQ(*static_cast<MarketIdSet*>(posts[0].data), c.expected) << platform::WideToUtf8(c.markets);
        // The set belongs to the message, which carries a recycler (the fake centre keeps
        // neither, so the test frees the set).
        EXPECT_NE(posts[0].recycler, nullptr);
        delete static_cast<MarketIdSet*>(posts[0].data);
    }
    // The second argument is the value for a missing entry, so getting false here means that false
    // was really stored.
    EXPECT_FALSE(GetJPathBool(L"jpath://KRLT/Veko/System/Quote/ServerVirtualStocks/InitFlag", true));
}

TEST_F(FrameInstruct, WithoutQuoteDataTheReloadOnlyClearsTheFlag)
{
    // Starts from true, so that finding false below shows that the instruction cleared the flag
    // even though there was no quote data to reload.
    SetJPathBool(L"jpath://KRLT/Veko/System/Quote/ServerVirtualStocks/InitFlag", true);
    stage.normal->calls.clear();
    Run(L"TestLoadVmap4Clnt", { { L"MarketID", L"1" } });
    Run(L"TestLoadAllBlock");
    EXPECT_FALSE(GetJPathBool(L"jpath://KRLT/Veko/System/Quote/ServerVirtualStocks/InitFlag", true));
    EXPECT_TRUE(stage.normal->calls.empty());
    EXPECT_TRUE(stage.PostedHP().empty());

    // Once the service exists, TestLoadAllBlock reloads the blocks and leaves out the two building
    // steps that TestLoadVmap4Clnt adds.
    const auto base = stage.Add<ReloadingBaseData>();
    Run(L"TestLoadAllBlock");
    EXPECT_EQ(base->calls, std::vector<std::string> { "ReloadBlocks" });
}

TEST_F(FrameInstruct, ATradeDisconnectionIsSimulatedOnlyWithALoggedInAccount)
{
    // With no trade engine at all, the restart message 30011 still goes out, with no data
    // attached, and no disconnection is posted.
    Run(L"TestTradeOffAndRestart");
    ASSERT_EQ(stage.PostedHP().size(), 1u);
    EXPECT_EQ(stage.PostedHP()[0].msgId, 30011u);
    EXPECT_EQ(stage.PostedHP()[0].data, nullptr);
    EXPECT_TRUE(stage.Posted(58007150).empty());

    const auto engine = stage.Add<Veko::TradeStandIn::TradeEngine>();
    // An engine alone is not enough: without an active account there is still no disconnection
    // message.
    Run(L"TestTradeOffAndRestart");
    EXPECT_TRUE(stage.Posted(58007150).empty());

    Json::Value account(Json::objectValue);
    account[L"EAccountID"] = L"A1";
    engine->SetActiveAccount(account);
    Run(L"TestTradeOffAndRestart");
    // The body of the disconnection message is the active account itself, passed on unchanged.
    EXPECT_EQ(stage.Posted(58007150), std::vector<Json::Value> { account });
    // Three runs have made three posts, so the restart message does not depend on the engine or
    // the account.
    EXPECT_EQ(stage.PostedHP().size(), 3u);
}

}  // namespace
