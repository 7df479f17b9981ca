// The holder's cell from the layout: page entries and frame cells, the data units it shares
// with its window, placement, clicks, focus, commands, the saved entry and destruction.
#include <cstdlib>

#include "HolderFixture.h"
#include "controls/SkinButton.h"
#include "frame/app/FrameLog.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/WindowRegistry.h"
#include "sdk/component/ContentWindowSvcI.h"

namespace {

using namespace holdertest;

class HolderCreation : public HolderTest {};

TEST_F(HolderCreation, APageEntryGivesItsWindowTheCreationParametersAndTheSharedUnits)
{
    ContentWindowHolder& holder = PageCell(L"{\"moduleName\": \"VekoReport\", \"data\": {\"LinkageGroup\": 3, \"X\": 1}}");

    RecordedWindowI* window = Recorded(holder);
    ASSERT_TRUE(window);
    TextMap params = window->GetCreationParams();
    EXPECT_EQ(params[L"LoadMode"], L"PageFile");
    EXPECT_EQ(params[L"PageID"], L"1001");
    EXPECT_EQ(params[L"InChildFrame"], L"0");
    EXPECT_EQ(params[L"LinkageGroup"], L"3");
    EXPECT_EQ(params[L"PageHwnd"], PageText());
    EXPECT_EQ(params.size(), 7u);
    EXPECT_EQ(params[L"PersistentDataID"], holder.GetPersistentDataId());
    EXPECT_EQ(params[L"TransientDataID"], holder.GetTransientDataId());
    ASSERT_EQ(holder.GetPersistentDataId().size(), 36u);
    ASSERT_TRUE(Unit(holder.GetPersistentDataId()) && Unit(holder.GetTransientDataId())) << "both registered in the container";
    EXPECT_EQ(Persistent(holder), Parse(L"{\"LinkageGroup\": 3, \"X\": 1}"));
    EXPECT_TRUE(Transient(holder).isNull());

    EXPECT_EQ(Operations(window->GetCalls()),
              "Create Subclass Move Do SetPersistentDataID SetTransientDataID SetParent Move DoCommand:NewParam Show Move")
        << "the button places the window first; the cell's placement comes last";
    const auto newParam = CallsOf(window->GetCalls(), L"DoCommand", L"NewParam");
    ASSERT_EQ(newParam.size(), 1u);
    EXPECT_TRUE(newParam[0].params.empty());
    const Json::Value linkage = CallsOf(window->GetCalls(), L"Do")[0].json;
    EXPECT_EQ(linkage[L"Function"], L"CreateLinkage");
    EXPECT_EQ(linkage[L"Group"], 3);
    EXPECT_EQ(linkage[L"Hwnd"].type(), Json::uintValue) << "the page window as an unsigned integer";
    EXPECT_EQ(linkage[L"Hwnd"].asUInt(), page.GetSafeHwnd().value);
    EXPECT_EQ(linkage.size(), 3u);
    EXPECT_EQ(activities->Order(), "AddAcceptor:3");
    EXPECT_EQ(activities->calls[0].container, page.GetSafeHwnd().value);
    EXPECT_EQ(CallsOf(window->GetCalls(), L"Move").back().numbers, (std::vector<long> { 0, 0, 400, 300 }));

    Json::Value* data = Unit(holder.GetPersistentDataId())->Lock();
    (*data)[L"SubStks"] = Parse(L"[\"(1,a)\"]");
    (*data)[L"RelativeCord"] = 5;
    Unit(holder.GetPersistentDataId())->Unlock();
    EXPECT_EQ(holder.GetSavedEntry(), Parse(L"{\"data\": {\"LinkageGroup\": 3, \"X\": 1}, \"moduleName\": \"VekoReport\"}"));
}

TEST_F(HolderCreation, ThePageContextGoesWithNewParamAsText)
{
    nodes.push_back(PageNode(L"{\"moduleName\": \"VekoKLine\", \"data\": {}}"));
    ContentWindowHolder holder(nodes.back().get(), page.GetSafeHwnd(), true);
    holder.SetPageContext(Parse(L"{\"ActiveBlock\": \"自选\", \"ActiveStock\": 7}"));
    holder.SetInChildFrame(true);
    holder.CreateWindow();

    const auto newParam = CallsOf(Recorded(holder)->GetCalls(), L"DoCommand", L"NewParam");
    ASSERT_EQ(newParam.size(), 1u);
    EXPECT_EQ(newParam[0].params, (TextMap { { L"ActiveBlock", L"自选" }, { L"ActiveStock", L"7" } }));
    EXPECT_EQ(Recorded(holder)->GetCreationParams()[L"InChildFrame"], L"1");
}

TEST_F(HolderCreation, AnEmptyTypeLeavesTheCellEmptyItPaintsItsHintAndReportsClicks)
{
    static std::vector<RECT> painted;
    painted.clear();
    HolderPageHooks hooks;
    hooks.paintEmptyCell = [](HWND, const RECT& cell) { painted.push_back(cell); };
    SetHolderPageHooks(hooks);

    ContentWindowHolder& holder = PageCell(L"{\"moduleName\": \"\", \"data\": {}}", 1001, 0, { 10, 20, 210, 220 });
    EXPECT_FALSE(holder.GetWindow());
    EXPECT_TRUE(windows->creations.size() == 1 && !windows->creations[0].window);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (RECT { 10, 20, 210, 220 }));
    holder.Repaint();
    EXPECT_EQ(painted.size(), 2u);
    holder.SetRect({ 10, 20, 10, 220 });
    EXPECT_EQ(painted.size(), 2u) << "a cell without width paints nothing";

    holder.OnLButtonDown(50, 100);
    ASSERT_EQ(page.clicked.size(), 1u);
    EXPECT_EQ(page.clicked[0], &holder);
    const RECT button = holder.GetButtonRect();
    holder.OnLButtonDown(button.left + 1, button.top + 1);
    EXPECT_EQ(page.clicked.size(), 1u) << "the button takes its own clicks";
}

TEST_F(HolderCreation, AWindowWithItsOwnWindowTakesItsClicksAndOnlyTheFirstCreationCounts)
{
    WindowScript own;
    own.ownWindow = true;
    kit.SetScript(L"VekoReport", own);
    ContentWindowHolder& holder = ReportCell();
    const Handle<Veko::Interface::ContentWindowI> first = holder.GetWindow();
    ASSERT_TRUE(Recorded(holder)->GetOwnWindow());
    EXPECT_EQ(holder.GetWindowHwnd(), Recorded(holder)->GetOwnWindow());
    EXPECT_TRUE(::GetWindowLongW(holder.GetWindowHwnd(), GWL_STYLE) & WS_CLIPCHILDREN);
    EXPECT_TRUE(::GetWindowLongW(holder.GetWindowHwnd(), GWL_STYLE) & WS_CLIPSIBLINGS);

    holder.OnLButtonDown(50, 100);
    EXPECT_TRUE(page.clicked.empty());

    holder.CreateCW(L"VekoKLine", {});
    EXPECT_EQ(holder.GetWindow().get(), first.get());
    EXPECT_EQ(holder.GetWindowType(), L"VekoReport");
    EXPECT_EQ(windows->creations.size(), 1u);
}

TEST_F(HolderCreation, AFrameCellGetsItsExDataAsTextAndIsNamedInTheFrameRegistry)
{
    auto node = std::make_unique<LayoutNode>();
    node->moduleName = L"CWMiniMoneyBar";
    node->exData = Parse(L"{\"Bar\": \"x\", \"Count\": 3, \"On\": true, \"Rate\": 1.5, \"Sub\": {\"a\": [1, 2]},"
                         L" \"PersistentDataID\": \"forged\"}");
    node->state = NodeHidden;
    node->x = 5;
    node->y = 6;
    node->width = 70;
    node->height = 80;
    ContentWindowHolder holder(node.get(), page.GetSafeHwnd(), false);
    holder.CreateWindow();

    RecordedWindowI* window = Recorded(holder);
    ASSERT_TRUE(window);
    TextMap params = window->GetCreationParams();
    EXPECT_EQ(params[L"Bar"], L"x");
    EXPECT_EQ(params[L"Count"], L"3");
    EXPECT_EQ(params[L"On"], L"true");
    EXPECT_EQ(params[L"Rate"], L"1.5");
    EXPECT_EQ(params[L"Sub"], L"{\"a\":[1,2]}") << "an object member, which the text rule refuses, as its compact text";
    EXPECT_EQ(params[L"PersistentDataID"], holder.GetPersistentDataId()) << "the cell's own keys never replace the holder's";
    EXPECT_EQ(params[L"LoadMode"], L"PageFile");
    EXPECT_EQ(params.count(L"LinkageGroup"), 0u);
    EXPECT_EQ(params.count(L"PageID"), 0u);
    EXPECT_EQ(Persistent(holder), node->exData);

    EXPECT_EQ(Operations(window->GetCalls()),
              "Create Subclass SetPersistentDataID SetTransientDataID SetParent Move DoCommand:NewParam Show");
    EXPECT_EQ(CallsOf(window->GetCalls(), L"Move")[0].numbers, (std::vector<long> { 5, 6, 70, 80 }));
    EXPECT_EQ(CallsOf(window->GetCalls(), L"Show")[0].numbers, (std::vector<long> { 0 })) << "a hidden cell stays hidden";
    EXPECT_TRUE(activities->calls.empty()) << "frame cells join no linkage group";
    EXPECT_EQ(GetFrameRegistry().FindNamedContentWindow(L"CWMiniMoneyBar"), &holder);
    EXPECT_FALSE(holder.GetMaxButton());
    GetFrameRegistry().ClearNamedContentWindows();
}

TEST_F(HolderCreation, WrongTypedGroupAndContentIdTakeTheirDefaults)
{
    options->SetQuoteOption(L"联动默认分组", 7);
    FrameOptions::Load();
    struct Case {
        const wchar_t* data;
        int group;
        int contentId;
    };
    const Case cases[] = {
        { L"{\"LinkageGroup\": \"3\", \"ContentID\": \"3\"}", 7, 0 },
        { L"{\"LinkageGroup\": 2.0, \"ContentID\": 4.0}", 2, 4 },
        { L"{\"LinkageGroup\": 2.5, \"ContentID\": [3]}", 7, 0 },
        { L"[1, 2]", 7, 0 },
        { L"null", 7, 0 },
    };
    for (const Case& c : cases) {
        ContentWindowHolder& holder = ReportCell(c.data);
        EXPECT_EQ(holder.GetLinkageGroup(), c.group) << platform::WideToUtf8(c.data);
        EXPECT_EQ(holder.GetContentId(), c.contentId) << platform::WideToUtf8(c.data);
        ASSERT_TRUE(holder.GetWindow());
        EXPECT_EQ(holder.GetSavedEntry()[L"data"][L"LinkageGroup"], c.group) << "the entry always holds the group";
    }
}

TEST_F(HolderCreation, AProviderThatThrowsLeavesTheCellEmptyWithItsUnitsKept)
{
    frametest::RecordingLoggerMgr logger;
    SetFrameLoggerMgr(&logger);
    WindowScript failing;
    failing.throws = true;
    kit.SetScript(L"VekoReport", failing);

    ContentWindowHolder& holder = ReportCell();
    SetFrameLoggerMgr(nullptr);
    EXPECT_FALSE(holder.GetWindow());
    ASSERT_TRUE(Unit(holder.GetPersistentDataId()));
    EXPECT_EQ(Persistent(holder), Parse(L"{\"X\": 1}"));
    EXPECT_TRUE(activities->calls.empty());
    ASSERT_EQ(logger.lines.size(), 1u);
    EXPECT_EQ(logger.lines[0].text.rfind(L"内容窗口|创建失败|VekoReport", 0), 0u);

    holder.ChangeCW(L"VekoKLine", {});
    ASSERT_TRUE(holder.GetWindow()) << "a later change fills the cell on the same units";
    EXPECT_EQ(Recorded(holder)->GetCreationParams()[L"PersistentDataID"], holder.GetPersistentDataId());
    EXPECT_EQ(CallsOf(kit.GetCalls(), L"Create")[0].json, Parse(L"{\"X\": 1}"));
}

TEST_F(HolderCreation, OnlyTheFirstEntryThatYieldsAWindowFillsTheCell)
{
    WindowScript refusing;
    refusing.refuses = true;
    kit.SetScript(L"Nowhere", refusing);
    ContentWindowHolder& holder = PageCell(L"[{\"moduleName\": \"Nowhere\", \"data\": {\"LinkageGroup\": 4, \"A\": 1}},"
                                           L" 5,"
                                           L" {\"moduleName\": \"VekoTrend\", \"data\": {\"LinkageGroup\": 6}},"
                                           L" {\"moduleName\": \"VekoTick\", \"data\": {\"LinkageGroup\": 8}}]");
    EXPECT_EQ(holder.GetWindowType(), L"VekoTrend");
    EXPECT_EQ(holder.GetLinkageGroup(), 6);
    EXPECT_EQ(Persistent(holder), Parse(L"{\"LinkageGroup\": 4, \"A\": 1}")) << "the units come from the first entry";
    EXPECT_EQ(windows->creations.size(), 2u);
}

TEST_F(HolderCreation, PreTranslateIsTrueOnlyForAnAnswerOfOne)
{
    for (const BOOL answer : { 0, 1, 2, -1 }) {
        WindowScript script;
        script.preTranslateAnswer = answer;
        kit.SetScript(L"VekoReport", script);
        ContentWindowHolder& holder = ReportCell();
        MSG msg {};
        msg.message = WM_KEYDOWN;
        EXPECT_EQ(holder.PreTranslateMessage(&msg), answer == 1) << answer;
    }
    ContentWindowHolder empty(nullptr, page.GetSafeHwnd(), false);
    MSG msg {};
    EXPECT_FALSE(empty.PreTranslateMessage(&msg));
}

TEST_F(HolderCreation, FocusStaysInAnEditInsideTheWindowOnly)
{
    WindowScript withEdit;
    withEdit.ownWindow = true;
    withEdit.withEdit = true;
    kit.SetScript(L"VekoReport", withEdit);
    ContentWindowHolder& holder = ReportCell();
    const HWND own = holder.GetWindowHwnd();
    const HWND inner = Recorded(holder)->GetEdit();
    ASSERT_TRUE(inner);
    const HWND outside = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 300, 250, 60, 20, page.GetSafeHwnd(),
                                           HMENU(), HINSTANCE(), nullptr);

    ::SetFocus(inner);
    holder.SetFocusWindow();
    EXPECT_EQ(::GetFocus(), inner);
    EXPECT_EQ(windows->active.get(), holder.GetWindow().get()) << "the window is still made the active one";

    ::SetFocus(outside);
    holder.SetFocusWindow();
    EXPECT_EQ(::GetFocus(), own);
    ::DestroyWindow(outside);
}

// A window without a window of its own (a chart, a combined window) takes its keys through the
// page: given the focus when none rests in the page (a closed modal box took it along), the
// page takes it; a child of the page that holds it keeps it.
TEST_F(HolderCreation, AWindowWithoutItsOwnWindowTakesTheFocusThroughThePage)
{
    ContentWindowHolder& holder = ReportCell();
    ASSERT_FALSE(holder.GetWindowHwnd());
    ::SetFocus(HWND());
    holder.SetFocusWindow();
    EXPECT_EQ(::GetFocus(), page.GetSafeHwnd()) << "the keys went nowhere";

    const HWND child = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 10, 10, 60, 20, page.GetSafeHwnd(),
                                         HMENU(), HINSTANCE(), nullptr);
    ::SetFocus(child);
    holder.SetFocusWindow();
    EXPECT_EQ(::GetFocus(), child);
    ::DestroyWindow(child);
}

TEST_F(HolderCreation, AnEmptyCellTakingTheFocusClearsTheActiveWindowAndAnnouncesIt)
{
    ContentWindowHolder& holder = PageCell(L"{\"moduleName\": \"\", \"data\": {}}");
    windows->active = Handle<Veko::Interface::ContentWindowI>(new Veko::Kernel::ContentWindow);
    holder.SetFocusWindow();
    EXPECT_FALSE(windows->active);
    ASSERT_EQ(windows->activeSet.size(), 1u);
    EXPECT_EQ(stage.kit.normal->Ids("Send"), (std::vector<std::uint32_t> { Veko::Interface::MsgActiveWindowChanged }));

    stage.Remove(windows);
    holder.SetFocusWindow();
    EXPECT_EQ(stage.kit.normal->Ids("Send").size(), 2u) << "also without the content-window service";
}

TEST_F(HolderCreation, AnActiveCellTakesTheFocusWhenItsWindowIsMade)
{
    WindowScript own;
    own.ownWindow = true;
    kit.SetScript(L"VekoReport", own);
    ContentWindowHolder& holder = PageCell(L"{\"moduleName\": \"VekoReport\", \"data\": {}}", 1001, NodeFocused);
    EXPECT_EQ(windows->active.get(), holder.GetWindow().get());
    EXPECT_EQ(::GetFocus(), holder.GetWindowHwnd());
}

TEST_F(HolderCreation, CommandsPopStateAndCycleReportReachTheWindow)
{
    WindowScript own;
    own.ownWindow = true;
    kit.SetScript(L"VekoReport", own);
    WindowScript plain;
    plain.withoutCommands = true;
    kit.SetScript(L"VekoTrend", plain);
    ContentWindowHolder& holder = ReportCell();

    holder.DoCommand(L"UpdateState", { { L"State", L"Active" } });
    holder.CycleReport();
    const auto calls = Recorded(holder)->GetCalls();
    EXPECT_EQ(CallsOf(calls, L"DoCommand", L"UpdateState")[0].params, (TextMap { { L"State", L"Active" } }));
    EXPECT_EQ(CallsOf(calls, L"Do").back().json, Parse(L"{\"Function\": \"CycleReport\"}"));

    holder.NotifyPopState(1);
    MSG msg {};
    ASSERT_TRUE(::PeekMessageW(&msg, holder.GetWindowHwnd(), PopStateMsg, PopStateMsg, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);

    ContentWindowHolder& trend = PageCell(L"{\"moduleName\": \"VekoTrend\", \"data\": {}}");
    trend.CycleReport();
    trend.NotifyPopState(0);
    EXPECT_TRUE(CallsOf(Recorded(trend)->GetCalls(), L"Do").empty()) << "a window without Do2I gets no objects";
    EXPECT_FALSE(::PeekMessageW(&msg, HWND(), PopStateMsg, PopStateMsg, PM_REMOVE)) << "nothing posted without a window";
}

TEST_F(HolderCreation, ClosingAFrameCellPushesAPoppedOutCellBackOrPreparesTheWindow)
{
    auto node = std::make_unique<LayoutNode>();
    node->moduleName = L"CWVKTFrame";
    ContentWindowHolder holder(node.get(), page.GetSafeHwnd(), false);
    holder.CreateWindow();
    holder.Close();
    EXPECT_EQ(CallsOf(Recorded(holder)->GetCalls(), L"PreDestroy").size(), 1u);
    EXPECT_TRUE(instructions->executed.empty());

    node->state = NodePoppedOut;
    holder.Close();
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"PushInFrameCW");
    EXPECT_EQ(instructions->executed[0].params, (TextMap { { L"FrameCW", L"CWVKTFrame" } }));
    EXPECT_EQ(CallsOf(Recorded(holder)->GetCalls(), L"PreDestroy").size(), 1u);
    GetFrameRegistry().ClearNamedContentWindows();
}

TEST_F(HolderCreation, DestroyingSavesThenReleasesTheWindowTheUnitsAndItsOwnFocusEntry)
{
    WindowScript saving;
    saving.persistentOnSave = Parse(L"{\"Saved\": true}");
    kit.SetScript(L"VekoReport", saving);
    ContentWindowHolder& focused = ReportCell();
    ContentWindowHolder& other = ReportCell();
    const std::wstring persistent = focused.GetPersistentDataId();
    const std::wstring name = Recorded(focused)->GetName();
    focused.SetFocusWindow();
    ASSERT_EQ(windows->active.get(), focused.GetWindow().get());
    GetWindowRegistry().RegisterFocusWindow(L"CFC", &focused);

    other.Destroy();
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), &focused) << "another holder leaves the entry";
    EXPECT_TRUE(windows->active) << "and the active window";

    activities->calls.clear();
    focused.Destroy();
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), nullptr);
    EXPECT_FALSE(windows->active);
    EXPECT_FALSE(focused.GetWindow());
    EXPECT_FALSE(Unit(persistent)) << "the units are released";
    EXPECT_TRUE(focused.GetPersistentDataId().empty());
    EXPECT_EQ(activities->Order(), "RemoveAcceptor");
    std::vector<WindowCall> calls;
    for (const WindowCall& call : kit.GetCalls())
        if (call.window == name) calls.push_back(call);
    const std::string order = Operations(calls);
    EXPECT_NE(order.find("DoCommand:SaveParam PreDestroy Do"), std::string::npos) << order;
    EXPECT_EQ(focused.GetSavedEntry(), Parse(L"{\"data\": {\"X\": 1, \"Saved\": true, \"LinkageGroup\": 1002},"
                                             L" \"moduleName\": \"VekoReport\"}"))
        << "the entry saved on the way out stays";
}

TEST_F(HolderCreation, TheHolderGoingTellsThePageAndDeletesItsButton)
{
    static ContentWindowHolder* gone = nullptr;
    HolderPageHooks hooks;
    hooks.holderGone = [](HWND, ContentWindowHolder* holder) { gone = holder; };
    SetHolderPageHooks(hooks);
    ContentWindowHolder& holder = ReportCell();
    ASSERT_TRUE(holder.GetMaxButton());
    const HWND button = holder.GetMaxButton()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(button));
    const int liveBefore = kit.LiveWindows();
    ContentWindowHolder* const address = &holder;
    holders.clear();
    windows->creations.clear();
    activities->calls.clear();
    EXPECT_EQ(gone, address);
    EXPECT_FALSE(::IsWindow(button));
    EXPECT_EQ(kit.LiveWindows(), liveBefore - 1) << "the holder held the last reference";
}

TEST_F(HolderCreation, HoldersPlugIntoAPageLayoutThroughItsHooks)
{
    LayoutHooks hooks;
    hooks.leafRead = [this](LayoutNode& leaf) {
        leaf.holder = new ContentWindowHolder(&leaf, page.GetSafeHwnd(), true);
        leaf.holder->CreateWindow();
    };
    hooks.placeHolder = [](ContentWindowHolder& holder, const RECT& cell) { holder.SetRect(cell); };
    hooks.releaseHolder = [](ContentWindowHolder* holder) { delete holder; };
    const Json::Value layout = Parse(
        L"{\"WinChild1\": {\"WinInfo\": {\"contentWins\": [{\"moduleName\": \"VekoReport\", \"data\": {}}]}},"
        L" \"WinChild2\": {\"WinInfo\": {\"contentWins\": [{\"moduleName\": \"VekoKLine\", \"data\": {}}]}},"
        L" \"WinInfo\": {\"mode\": 2, \"percent\": 0.5}}");
    std::unique_ptr<LayoutNode> root = ParseLayoutNode(layout, LayoutFormat::Page, page.GetSafeHwnd(), &hooks);
    ASSERT_TRUE(root && root->first && root->second);
    SetNodeRect(*root, 0, 0, 400, 300);
    ASSERT_TRUE(root->first->holder && root->second->holder);
    EXPECT_EQ(root->first->holder->GetWindowType(), L"VekoReport");
    EXPECT_EQ(root->second->holder->GetWindowType(), L"VekoKLine");
    EXPECT_EQ(root->second->holder->GetCellRect().left, CellRect(*root->second).left);
    EXPECT_EQ(root->second->holder->GetButtonRect().right, 398);
    const int live = kit.LiveWindows();
    FreeLayoutTree(std::move(root));
    windows->creations.clear();
    activities->calls.clear();
    EXPECT_EQ(kit.LiveWindows(), live - 2);
}

}  // namespace
