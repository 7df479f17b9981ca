// The combined window's Function commands, its normal-centre notifications (delivered from a
// worker thread as the centre does), the option reload they lead to, and the small slots:
// GetParam, GetRect and the quote-list switch.
#include <thread>

#include "combo_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_functions_test {

using namespace combo_world;
using Veko::STKPTR;

// Sends commands, notifications and messages to a combined window and checks what reaches its
// inner windows, the persistent data, the activity manager and the normal centre. Page sets up a
// window of a given type and then empties the activity and kit records, so a test sees just the
// calls its own steps caused. The records are shared by the windows of a test, which is why tests
// filter by inner window, clear them again or compare counts. Notifications arrive on a worker
// thread, and work they pass to the user-interface thread runs only when the test pumps messages.
inline const STKPTR A(1, L"A"), B(1, L"B"), C(1, L"C");

class ComboFunctionsTest : public ComboTest {
protected:
    // Block B3 is known before any window is made, so a ChangeStock command can name it together
    // with one of its three stocks.
    ComboFunctionsTest()
    {
        world.quotes->AddBlock(L"B3", { A, B, C });
        for (const wchar_t* type : { L"TrendChart", L"Graph" }) world.library->Kit().SetScript(type, {});
    }
    // A window made for `type` as the page makes it, with the inner windows of that type.
    CWWndCombo& Page(const std::wstring& type, const std::wstring& data = L"{}")
    {
        // The data has to be there before Make, since the constructor reads it. Clearing comes
        // last, so calls made during set-up are not counted. The returned reference is good only
        // while the fixture holds the window; clearing `made` ends that.
        Units(data);
        CWWndCombo& window = Make(Params(type));
        window.SetParent(page.GetSafeHwnd());
        world.activities->calls.clear();
        world.library->Kit().ClearCalls();
        return window;
    }
    // Keeps the order of the calls, so back() is the latest command of that name. The result is
    // empty if the inner window was never given it.
    std::vector<Json::Value> DoneOn(const ContentWindowHandle& window, const std::wstring& function)
    {
        std::vector<Json::Value> done;
        for (const WindowCall& call : CallsOf(CallsOfWindow(window), L"Do"))
            if (call.json[L"Function"].asString() == function) done.push_back(call.json);
        return done;
    }
    // (operation, group, window) of the activity manager's calls.
    std::vector<std::tuple<std::string, int, Veko::Interface::ContentWindowI*>> Acceptors()
    {
        std::vector<std::tuple<std::string, int, Veko::Interface::ContentWindowI*>> found;
        // Matching on part of the name takes in both AddAcceptor and RemoveAcceptor and leaves out
        // the manager's other calls.
        for (const auto& call : world.activities->calls)
            if (call.operation.find("Acceptor") != std::string::npos) found.emplace_back(call.operation, call.group, call.window.get());
        return found;
    }
    // The normal centre's posts of `id` with their sender.
    std::vector<std::pair<Json::Value, Veko::Interface::MsgHandlerI*>> PostsFrom(std::uint32_t id)
    {
        std::vector<std::pair<Json::Value, Veko::Interface::MsgHandlerI*>> found;
        // A prefix match, so every operation whose name starts with "Post" counts, whichever
        // variant the window used.
        for (const auto& call : world.stage.stage.centre->calls)
            if (call.operation.rfind("Post", 0) == 0 && call.msgId == id) found.push_back({ call.payload, call.handler });
        return found;
    }
    // Delivered as the normal centre does: on a worker thread.
    static void Notify(CWWndCombo& window, std::uint32_t id)
    {
        // The join means the handler has returned before the test goes on. Whatever it handed to
        // the user-interface thread is still waiting until PumpUntilIdle.
        std::thread worker([&window, id] { window.OnVekoNotify(id, Json::Value(), Json::Value()); });
        worker.join();
    }
};

TEST_F(ComboFunctionsTest, CreateLinkageJoinsTheThreeWindowsAndKeepsTheStoredGroup)
{
    CWWndCombo& window = Page(L"VekoKLine");
    auto* left = window.m_leftTopWindow.get();
    auto* right = window.m_rightWindow.get();
    auto* self = static_cast<Veko::Interface::ContentWindowI*>(&window);
    using Calls = std::vector<std::tuple<std::string, int, Veko::Interface::ContentWindowI*>>;
    // Only an integer Group is used. A missing one or the text "7" falls back to the stored 1002,
    // unlike the LinkageGroup parameter of the constructor, where text is read as a number.
    const struct {
        const wchar_t* command;
        int group;
    } cases[] = { { L"{\"Function\": \"CreateLinkage\", \"Group\": 5}", 5 },
                  { L"{\"Function\": \"CreateLinkage\"}", 1002 },
                  { L"{\"Function\": \"CreateLinkage\", \"Group\": \"7\"}", 1002 } };
    for (const auto& one : cases) {
        SCOPED_TRACE(platform::WideToUtf8(one.command));
        world.activities->calls.clear();
        EXPECT_TRUE(window.Do(Parse(one.command)).isNull());
        EXPECT_EQ(Acceptors(), (Calls { { "AddAcceptor", one.group, left }, { "AddAcceptor", one.group, right },
                                        { "AddAcceptor", one.group, self } }));
        // The group in the command serves that one call: even after Group 5 the stored group is
        // still 1002.
        EXPECT_EQ(window.m_linkageGroup, 1002);
    }
    world.activities->calls.clear();
    window.Do(Parse(L"{\"Function\": \"DestroyLinkage\"}"));
    // Leaving is recorded with group 0, in the same order of left, right and the window itself.
    EXPECT_EQ(Acceptors(), (Calls { { "RemoveAcceptor", 0, left }, { "RemoveAcceptor", 0, right }, { "RemoveAcceptor", 0, self } }));
}

TEST_F(ComboFunctionsTest, ALinkedStockFromAReportIsIgnoredOnReportPagesAndFollowedOnCharts)
{
    const std::wstring fromReport =
        L"{\"Function\": \"Linkage\", \"Type\": \"Stock\", \"ActivityParam\": {\"Stock\": \"(1,B)\", \"SourceType\": \"ReportChart\"}}";
    CWWndCombo& report = Page(L"VekoReport");
    ASSERT_EQ(report.GetType(), L"VekoReport");
    report.Do(Parse(fromReport));
    EXPECT_NE(report.m_activeStock, B);

    CWWndCombo& chart = Page(L"VekoKLine");
    // Starts from A, so that the later move to B can only come from the linked command.
    chart.Do(Parse(L"{\"Function\": \"ChangeStock\", \"Stock\": \"(1,A)\", \"Block\": \"B3\"}"));
    ASSERT_EQ(chart.m_activeStock, A);
    // Drops whatever the direct ChangeStock sent to the activity manager; the check that nothing
    // is linked on must see the linked command alone.
    world.activities->calls.clear();
    chart.Do(Parse(fromReport));
    EXPECT_EQ(chart.m_activeStock, B);
    const auto told = DoneOn(chart.m_leftTopWindow, L"ChangeStock");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back()[L"Stock"].asString(), L"(1,B)");
    EXPECT_TRUE(world.activities->calls.empty()) << "a linked stock is not linked on";

    // A cycle goes to the K-line chart; another type does nothing.
    chart.Do(Parse(L"{\"Function\": \"Linkage\", \"Type\": \"Cycle\", \"ActivityParam\": {\"Cycle\": \"KLine_Day\"}}"));
    ASSERT_EQ(DoneOn(chart.m_leftTopWindow, L"LinkageChangeCycle").size(), 1u);
    EXPECT_EQ(DoneOn(chart.m_leftTopWindow, L"LinkageChangeCycle")[0][L"Cycle"].asString(), L"KLine_Day");
    // ActivityParam is a plain number here, so an unhandled type must also cope with parameters
    // that are no object.
    chart.Do(Parse(L"{\"Function\": \"Linkage\", \"Type\": \"Block\", \"ActivityParam\": 3}"));
    EXPECT_EQ(chart.m_activeStock, B);
    // Without its parameters it is a change to no stock in particular: the inner windows
    // are told so and choose their default.
    const std::size_t before = DoneOn(chart.m_leftTopWindow, L"ChangeStock").size();
    chart.Do(Parse(L"{\"Function\": \"Linkage\"}"));
    const auto last = DoneOn(chart.m_leftTopWindow, L"ChangeStock");
    ASSERT_EQ(last.size(), before + 1);
    EXPECT_FALSE(last.back().isMember(L"Stock"));
}

TEST_F(ComboFunctionsTest, ChangeBlockMakesAReportPageStoresTheBlockAndHandsItOnWithTheSortRewritten)
{
    // The sort fields are rewritten only when Sort is present. "Down" becomes 1 and "Up" becomes
    // 0, while an unknown word such as "Sideways" is kept as text. A SortCol that is missing or no
    // integer becomes -1, and 4 stays 4. The last case has no Sort, so its "Down" and column 2
    // pass through unchanged.
    const struct {
        const wchar_t* command;
        const char* reached;
    } cases[] = {
        { L"{\"Function\": \"ChangeBlock\", \"BlockID\": \"B\", \"Sort\": 1, \"SortDirection\": \"Down\"}",
          "{\"BlockID\":\"B\",\"Function\":\"ChangeBlock\",\"Sort\":1,\"SortCol\":-1,\"SortDirection\":1}\n" },
        { L"{\"Function\": \"ChangeBlock\", \"BlockID\": \"B\", \"Sort\": 1, \"SortDirection\": \"Up\", \"SortCol\": 4}",
          "{\"BlockID\":\"B\",\"Function\":\"ChangeBlock\",\"Sort\":1,\"SortCol\":4,\"SortDirection\":0}\n" },
        { L"{\"Function\": \"ChangeBlock\", \"BlockID\": \"B\", \"Sort\": 1, \"SortDirection\": \"Sideways\", \"SortCol\": \"x\"}",
          "{\"BlockID\":\"B\",\"Function\":\"ChangeBlock\",\"Sort\":1,\"SortCol\":-1,\"SortDirection\":\"Sideways\"}\n" },
        { L"{\"Function\": \"ChangeBlock\", \"BlockID\": \"B\", \"SortDirection\": \"Down\", \"SortCol\": 2}",
          "{\"BlockID\":\"B\",\"Function\":\"ChangeBlock\",\"SortCol\":2,\"SortDirection\":\"Down\"}\n" },
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(platform::WideToUtf8(one.command));
        // Each case needs a new K-line page, because the command turns the same window object into
        // a report page and replaces its left window.
        CWWndCombo& window = Page(L"VekoKLine");
        window.Do(Parse(one.command));
        EXPECT_EQ(window.GetType(), L"VekoReport");
        ASSERT_TRUE(window.m_leftTopWindow);
        EXPECT_EQ(window.m_leftTopWindow->GetType(), L"ReportChart");
        EXPECT_EQ(persistent->GetData()[L"ActiveBlock"].asString(), L"B");
        const auto reached = DoneOn(window.m_leftTopWindow, L"ChangeBlock");
        ASSERT_EQ(reached.size(), 1u);
        // JSON objects write their keys in sorted order, so comparing the whole text is stable and
        // also shows that no other key was added.
        EXPECT_EQ(Text(reached[0]), one.reached);
        window.PreDestroy({});
    }

    // Without a block only the page changes.
    CWWndCombo& window = Page(L"VekoKLine", L"{\"ActiveBlock\": \"OLD\"}");
    window.Do(Parse(L"{\"Function\": \"ChangeBlock\"}"));
    EXPECT_EQ(window.GetType(), L"VekoReport");
    EXPECT_EQ(persistent->GetData()[L"ActiveBlock"].asString(), L"OLD");
    EXPECT_TRUE(DoneOn(window.m_leftTopWindow, L"ChangeBlock").empty());
}

TEST_F(ComboFunctionsTest, ShowItemInfoGoesToAChartThatTakesCommandsElseTogglesThePanel)
{
    CWWndCombo& chart = Page(L"VekoKLine");
    ASSERT_EQ(chart.m_leftTopWindow->GetType(), L"KLineChart");
    // The chart takes the command itself, so the window neither toggles the panel nor stores a
    // visibility flag.
    chart.Do(Parse(L"{\"Function\": \"ShowItemInfo\"}"));
    EXPECT_EQ(DoneOn(chart.m_leftTopWindow, L"ShowItemInfo").size(), 1u);
    EXPECT_FALSE(persistent->GetData().isMember(L"ItemInfoVisible"));

    // A chart that takes no commands: the panel is toggled, hidden first.
    frametest::WindowScript mute;
    // With no commands on the chart, the window falls back to its own toggle.
    mute.withoutCommands = true;
    world.library->Kit().SetScript(L"KLineChart", mute);
    CWWndCombo& window = Page(L"VekoKLine");
    window.Move(0, 0, 1000, 600);
    window.Do(Parse(L"{\"Function\": \"ShowItemInfo\"}"));
    // The flag was absent, which counts as shown, so the first toggle writes false. The chart then
    // gets the full width of 1000 instead of sharing it with the panel.
    EXPECT_EQ(persistent->GetData()[L"ItemInfoVisible"], Json::Value(false));
    EXPECT_EQ(LastMove(window.m_leftTopWindow), (std::vector<long> { 0, 0, 1000, 600 })) << "laid out without the panel";
    window.Do(Parse(L"{\"Function\": \"ShowItemInfo\"}"));
    EXPECT_EQ(persistent->GetData()[L"ItemInfoVisible"], Json::Value(true));
    persistent->SetData(Parse(L"{\"ItemInfoVisible\": \"yes\"}"));
    window.Do(Parse(L"{\"Function\": \"ShowItemInfo\"}"));
    EXPECT_EQ(persistent->GetData()[L"ItemInfoVisible"], Json::Value(false)) << "another type counts as shown";
}

TEST_F(ComboFunctionsTest, UnknownFunctionsAreHandedOnAndAReportPageHandsOnCycleReport)
{
    frametest::WindowScript answering;
    answering.doAnswer = Parse(L"{\"From\": \"panel\"}");
    world.library->Kit().SetScript(L"ItemInfo", answering);
    CWWndCombo& window = Page(L"VekoKLine");
    // Both inner windows are asked. The chart answers null and the panel an object, and the object
    // is what the caller gets.
    EXPECT_EQ(Text(window.Do(Parse(L"{\"Function\": \"Whatever\"}"))), "{\"From\":\"panel\"}\n")
        << "the chart's null answer does not stand";
    EXPECT_EQ(DoneOn(window.m_leftTopWindow, L"Whatever").size(), 1u);

    answering.doAnswer = Parse(L"{\"From\": \"report\"}");
    world.library->Kit().SetScript(L"ReportChart", answering);
    CWWndCombo& report = Page(L"VekoReport");
    EXPECT_EQ(Text(report.Do(Parse(L"{\"Function\": \"CycleReport\"}"))), "{\"From\":\"report\"}\n");
    // An array has no Function key to look up, yet it still reaches the report chart, whose
    // scripted answer makes the result non-null.
    EXPECT_FALSE(report.Do(Parse(L"[1, 2]")).isNull()) << "no Function: handed on as well";
}

TEST_F(ComboFunctionsTest, StateRequestsAreAnsweredFromTheWorkerAndAnOptionChangeOnlyPostsRealChanges)
{
    CWWndCombo& window = Page(L"VekoKLine");
    world.stage.stage.centre->calls.clear();
    auto* self = static_cast<Veko::Interface::MsgHandlerI*>(&window);
    Notify(window, 10000707);
    Notify(window, 10000708);
    // No messages have been pumped yet, so the answers were posted on the worker thread itself:
    // 10000707 is answered by 10000709 and 10000708 by 10000710.
    ASSERT_EQ(PostsFrom(10000709).size(), 1u);
    EXPECT_EQ(Text(PostsFrom(10000709)[0].first), "{\"State\":\"true\"}\n");
    EXPECT_EQ(PostsFrom(10000709)[0].second, self);
    ASSERT_EQ(PostsFrom(10000710).size(), 1u);
    EXPECT_EQ(Text(PostsFrom(10000710)[0].first), "{\"State\":\"false\"}\n");

    // Nothing changed: no state is posted.
    world.stage.stage.centre->calls.clear();
    // The reload is pumped through here, so the missing posts come from comparing old and new
    // values and not from a reload that has yet to run.
    Notify(window, 10000704);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(PostsFrom(10000709).empty());
    EXPECT_TRUE(PostsFrom(10000710).empty());

    // The options change; the worker only hands the reload on.
    world.stage.Quote(L"内容窗口.走势优先", false);
    world.stage.Quote(L"内容窗口.公共参数.鼠标滚动的操作", 2);
    Notify(window, 10000704);
    EXPECT_TRUE(window.m_trendFirst) << "not yet: on the user-interface thread";
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(window.m_trendFirst);
    EXPECT_EQ(window.m_wheelMode, 2);
    // Two options changed but just one state is posted: the trend flag went from true to false,
    // the wheel mode has no post among these two, and the tick flag kept its value.
    ASSERT_EQ(PostsFrom(10000709).size(), 1u);
    EXPECT_EQ(Text(PostsFrom(10000709)[0].first), "{\"State\":\"false\"}\n");
    EXPECT_EQ(PostsFrom(10000709)[0].second, self);
    EXPECT_TRUE(PostsFrom(10000710).empty());

    // A notice for a window the page has dropped runs harmlessly.
    Notify(window, 10000704);
    // The order matters: the reload is already queued when the window is ended and dropped, and
    // the pump then runs it without its window. The reference `window` must not be used after the
    // clear.
    window.PreDestroy({});
    made.clear();
    platform::headless::PumpUntilIdle();
}

// The window's own delivery of an option change comes in no fixed order beside the property
// manager's: the panel takes its side only once the manager has read the new settings.
TEST_F(ComboFunctionsTest, ThePanelTakesItsSideOnceTheManagerReadTheSettings)
{
    CWWndCombo& window = Page(L"VekoKLine");
    window.Move(0, 0, 1000, 600);
    // The panel is 240 wide, so on the right of a 1000 wide window it starts at 760; on the left
    // it starts at 0.
    EXPECT_EQ(LastMove(window.m_rightWindow), (std::vector<long> { 760, 0, 240, 600 }));
    world.stage.options->tree = Parse(L"{\"行情配置\": {\"内容窗口.信息窗口左侧显示\": true}}");
    // The window's delivery first, the manager's held back.
    EXPECT_EQ(window.OnMsg(3, 0, 0), 1);
    // The new option is already in the tree, but the side follows the property manager's settings,
    // which are still the old ones.
    EXPECT_FALSE(window.m_infoOnLeft);
    EXPECT_EQ(LastMove(window.m_rightWindow), (std::vector<long> { 760, 0, 240, 600 }));
    // Reloading alone moves the panel. The test sends no further message and no Move, so the
    // window must learn of the reload from the manager.
    GetUIPropertyMgr()->ReloadSettings();
    EXPECT_TRUE(window.m_infoOnLeft);
    EXPECT_EQ(LastMove(window.m_rightWindow), (std::vector<long> { 0, 0, 240, 600 }));
    // Other messages go round the parts.
    EXPECT_EQ(window.OnMsg(5000, 0, 0), 1) << "the kit's chart takes every message";
    // The record still covers message 3 from above, so a count of 1 also shows that the window did
    // not pass that one to the chart.
    EXPECT_EQ(CallsOf(CallsOfWindow(window.m_leftTopWindow), L"OnMsg").size(), 1u);
    // The property manager is reached through a free function, not the fixture's world, so the
    // left side is taken back for tests that run later.
    world.stage.options->tree = Parse(L"{\"行情配置\": {}}");
    GetUIPropertyMgr()->ReloadSettings();
}

TEST_F(ComboFunctionsTest, GetParamIsTheLeftWindowsAnswerAndGetRectTheMovedRectangle)
{
    CWWndCombo& window = Page(L"VekoKLine");
    Json::Value param;
    EXPECT_TRUE(window.GetParam(param));
    EXPECT_EQ(param[L"WindowType"].asString(), L"KLineChart");
    CWWndCombo& report = Page(L"VekoReport");
    // The same value is passed in again, so it has to be overwritten: a leftover answer would
    // still say KLineChart.
    EXPECT_TRUE(report.GetParam(param));
    EXPECT_EQ(param[L"WindowType"].asString(), L"ReportChart") << "a report page has no right window";

    Veko::Interface::ContentWindowI& slot = window;
    window.Move(10, 20, 300, 400);
    // Move takes a position and a size, GetRect gives edges: 10 + 300 is 310 and 20 + 400 is 420.
    const RECT rect = slot.GetRect();
    EXPECT_EQ((std::vector<long> { rect.left, rect.top, rect.right, rect.bottom }), (std::vector<long> { 10, 20, 310, 420 }));
}

TEST_F(ComboFunctionsTest, TheQuoteListSwitchLeavesASimpleCellAloneAndStoresTheFlagWithoutAList)
{
    CWWndCombo& simple = Page(L"VekoKLine");
    // Set directly on the finished window, so the switch has to look at the flag when it is
    // called.
    simple.m_simple = true;
    const bool before = simple.m_showQuotationList;
    world.library->Kit().ClearCalls();
    simple.ToggleQuoteList();
    EXPECT_EQ(simple.m_showQuotationList, before);
    // This has to come before the report page's part, which writes the same option key.
    EXPECT_FALSE(world.stage.options->tree[L"行情配置"].isMember(L"显示左侧行情列表"));
    EXPECT_TRUE(CallsOf(CallsOfWindow(simple.m_leftTopWindow), L"Move").empty());

    CWWndCombo& report = Page(L"VekoReport");
    ASSERT_FALSE(report.m_pQuotationList);
    report.Move(0, 0, 800, 500);
    world.library->Kit().ClearCalls();
    report.ToggleQuoteList();
    // The option is written although this page has no list to show or hide, and the report keeps
    // the full 800 by 500.
    EXPECT_EQ(world.stage.options->tree[L"行情配置"][L"显示左侧行情列表"], Json::Value(false));
    EXPECT_EQ(LastMove(report.m_leftTopWindow), (std::vector<long> { 0, 0, 800, 500 })) << "laid out again";
}

}  // namespace combo_functions_test
