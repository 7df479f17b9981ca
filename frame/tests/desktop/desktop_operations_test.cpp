// The desktop's messages and page operations: navigation pages, restoring and saving pages,
// the hand-offs of content windows, message transfer, the chart switches across the page,
// full screen, maximising by message and the pointer's pre-translation.
#include <cstdlib>

#include "DesktopFixture.h"
#include "frame/options/FrameOptions.h"
#include "platform/windlg.h"

namespace desktoptest {
namespace {

using holdertest::TextMap;
using holdertest::WindowCall;
using holdertest::WindowScript;

// Messages are sent as the frame would send them, and their effects are read from the recording
// windows, the recorded instructions and the files on disk.
class DesktopOperationsTest : public DesktopTest {
protected:
    // 20005 with a heap array of one element.
    static void Navigate(CDlgDesktop& desktop, const std::wstring& element)
    {
        // Ownership goes to the desktop with the message, which is why nothing here deletes the
        // array. The page identifier inside it is text, not a number.
        auto* pages = new Json::Value(Json::arrayValue);
        pages->append(Parse(element));
        desktop.SendMessage(DesktopNaviPage, 0, reinterpret_cast<LPARAM>(pages));
        hl::PumpUntilIdle();
    }
    // Just this holder's current window. `kit.GetCalls()` gathers the calls of all windows, so use
    // that one when a call must be shown to have reached no other cell.
    std::vector<WindowCall> Calls(ContentWindowHolder* holder)
    {
        return frametest::TestWindowsLibrary::Recorded(holder->GetWindow())->GetCalls();
    }
    // The Do calls of that function (the holder's own linkage calls left out).
    static std::vector<WindowCall> Done(const std::vector<WindowCall>& calls, const std::wstring& function)
    {
        std::vector<WindowCall> found;
        // A `Do` call without "Function" yields a null value here, which equals no function name,
        // so it is passed over without an error.
        for (const WindowCall& call : CallsOf(calls, L"Do"))
            if (call.json.get(L"Function", Json::Value()) == Json::Value(function)) found.push_back(call);
        return found;
    }
    // Window types in the order of the leaves, first child before second. The texts are turned
    // into UTF-8 to compare with the narrow literals in the tests.
    std::vector<std::string> Types(CDlgDesktop& desktop)
    {
        std::vector<std::string> types;
        for (LayoutNode* leaf : Leaves(desktop.GetRoot()))
            types.push_back(platform::WideToUtf8(desktop.FindHolder(leaf)->GetWindowType()));
        return types;
    }
};

// Navigating to the shown page is skipped only while that page is unmodified. Leaving a user page
// writes its file, and a modified system page is built again from its own file.
TEST_F(DesktopOperationsTest, NavigationPagesShowLeaveAndSaveOnlyWhenNeeded)
{
    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1)));
    CDlgDesktop& desktop = MakeDesktop();
    Navigate(desktop, L"{\"NaviPageID\": \"1001\"}");
    ASSERT_TRUE(desktop.GetRoot());
    EXPECT_EQ(desktop.GetPageId(), L"1001");
    EXPECT_EQ(desktop.GetPageRecord().kind, L"NaviPage");
    EXPECT_TRUE(desktop.switchRequest.isNull());
    LayoutNode* shown = desktop.GetRoot();
    // Emptied so that the check after the repeated request sees only what that request caused.
    kit.ClearCalls();

    Navigate(desktop, L"{\"NaviPageID\": \"1001\"}");
    // The same root pointer, together with no window calls at all, shows that the tree was left
    // alone.
    EXPECT_EQ(desktop.GetRoot(), shown) << "the page is already shown";
    EXPECT_TRUE(kit.GetCalls().empty());

    // Leaving the user's page saves it.
    std::filesystem::remove(install.Root() / "user/UICfg/sub_1001.json");
    // The page's file was removed just before, so a file with the value 7 can only come from the
    // save made on leaving.
    desktop.linkageStates[1001] = 7;
    Navigate(desktop, L"{\"NaviPageID\": \"0\"}");
    EXPECT_FALSE(desktop.GetRoot()) << "page 0 without a template is the empty page";
    EXPECT_EQ(desktop.GetPageId(), L"0");
    EXPECT_EQ(ReadUserPage(1001)[L"LayoutCfg"][L"LinkageState"], Json::Value(7));

    // A system page is shown again when a cell changed its type.
    WriteFile("Cfg/UICfg/sub_5.json", PageFile(Leaf(Window(L"VekoReport"), 1)));
    // The file was written directly to disk, so the store's cached pages are dropped to make the
    // next load read it.
    GetLayoutCfgStore().pageCache.clear();
    Navigate(desktop, L"{\"NaviPageID\": \"5\"}");
    ASSERT_TRUE(desktop.GetRoot());
    // This modification is what sets the second request for page 5 apart from the repeated request
    // for page 1001 above: the same identifier now leads to a rebuild.
    desktop.FindHolder(desktop.GetRoot())->ChangeCW(L"VekoTrend", {});
    EXPECT_TRUE(desktop.IsPageModified());
    Navigate(desktop, L"{\"NaviPageID\": \"5\"}");
    EXPECT_EQ(Types(desktop), (std::vector<std::string> { "VekoReport" })) << "rebuilt from its file";
}

// Three malformed requests: an array without elements, a value that isn't an array, and a null
// pointer. The first two are heap values handed over like any other, so refusing them must not
// keep the blocks.
TEST_F(DesktopOperationsTest, BadNavigationRequestsChangeNothing)
{
    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1)));
    CDlgDesktop& desktop = MakeDesktop();
    Navigate(desktop, L"{\"NaviPageID\": \"1001\"}");
    LayoutNode* shown = desktop.GetRoot();
    desktop.SendMessage(DesktopNaviPage, 0, reinterpret_cast<LPARAM>(new Json::Value(Json::arrayValue)));
    desktop.SendMessage(DesktopNaviPage, 0, reinterpret_cast<LPARAM>(new Json::Value(L"not an array")));
    desktop.SendMessage(DesktopNaviPage, 0, 0);
    EXPECT_EQ(desktop.GetRoot(), shown);
    EXPECT_EQ(desktop.GetPageId(), L"1001");
}

TEST_F(DesktopOperationsTest, RestoringAnEmptyPageTellsTheUser)
{
    CDlgDesktop& desktop = MakeDesktop();
    // Page 1077 has no file, so the desktop shows an empty page, the state in which restoring just
    // informs the user.
    Load(desktop, 1077);
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    // The saved-as identifier picks the text: 0 gives the plain "page is empty" message, and 1002
    // gives the one about a new page not yet saved. Each round uses up one scripted answer.
    for (const int savedAs : { 0, 1002 }) {
        desktop.savedAsPageId = savedAs;
        desktop.RestorePage();
    }
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, L"提示");
    EXPECT_EQ(boxes[0].text, L"当前页面为空，无法执行起始页设置操作！");
    EXPECT_EQ(boxes[1].text, L"当前新建页面尚未引入窗口内容并保存，无法执行起始页设置操作！");
    EXPECT_TRUE(boxes[0].type & MB_ICONINFORMATION);
    platform::ClearDialogAnswers();

    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1)));
    Load(desktop, 1001);
    desktop.FindHolder(desktop.GetRoot())->ChangeCW(L"VekoTrend", {});
    // A leftover root entry for another page. Restoring must clear it and leave page 1001 mapped
    // to the rebuilt root, or the map would no longer match the tree.
    desktop.pageRoots[77] = nullptr;
    desktop.RestorePage();
    EXPECT_EQ(Types(desktop), (std::vector<std::string> { "VekoReport" }));
    EXPECT_EQ(desktop.pageRoots.count(77), 0u);
    EXPECT_EQ(desktop.pageRoots.at(1001), desktop.GetRoot());
    // It was 1002 after the loop above and must be back to 0 once a page with content has been
    // loaded and restored.
    EXPECT_EQ(desktop.GetSavedAsPageId(), 0);
}

// The two save methods draw the line differently: 0 and 1000 count as user pages but not as
// sub-pages, 1001 is both, and 5 is neither.
TEST_F(DesktopOperationsTest, SavingByPageKind)
{
    struct Case {
        int pageId;
        bool userPage, userSubPage;
    };
    for (const Case c : { Case { 0, true, false }, Case { 1000, true, false }, Case { 1001, true, true },
                          Case { 5, false, false } }) {
        SCOPED_TRACE(c.pageId);
        CDlgDesktop& desktop = MakeDesktop();
        WriteUserPage(c.pageId, PageFile(Leaf(Window(L"VekoReport"), 1)));
        Load(desktop, c.pageId);
        const auto file = install.Root() / "user/UICfg" / Name(c.pageId);
        // The load needed the file, the check must not see it. Once it is removed, an existing
        // file proves that the call wrote it; the same is done again before the second save.
        std::filesystem::remove(file);
        desktop.SaveIfUserSubPage();
        EXPECT_EQ(std::filesystem::exists(file), c.userSubPage);
        std::filesystem::remove(file);
        // Nine is only a marker. A save that takes place resets it to 0, and a refused one must
        // leave it as it is.
        desktop.savedAsPageId = 9;
        desktop.SaveIfUserPage();
        EXPECT_EQ(std::filesystem::exists(file), c.userPage);
        EXPECT_EQ(desktop.GetSavedAsPageId(), c.userPage ? 0 : 9);
        desktops.clear();
    }
}

TEST_F(DesktopOperationsTest, HandOffsReachTheWindowAndFreeTheirBlocks)
{
    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoReport"), 1), Leaf(Window(L"VekoTrend")))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    // The second cell is used because the first has the focus after loading, so the focus change
    // below can be told from the starting state.
    ContentWindowHolder* trend = desktop.FindHolder(desktop.GetRoot()->second.get());

    // Both parameters are heap blocks that the receiver has to free: the hand-off made with new
    // and the data made with malloc. A sender must not touch either afterwards.
    desktop.SendMessage(11026, reinterpret_cast<WPARAM>(new ContentWindowHandOff { trend->GetWindow() }),
                        reinterpret_cast<LPARAM>(std::malloc(16)));
    const auto msgs = CallsOf(Calls(trend), L"OnMsg");
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].numbers, (std::vector<long> { 11026, 1, 1 }));
    // An empty handle skips the call; the blocks still go (the leak checker watches).
    desktop.SendMessage(11025, reinterpret_cast<WPARAM>(new ContentWindowHandOff {}), reinterpret_cast<LPARAM>(std::malloc(8)));
    // Null for both blocks has to be accepted too, with nothing to pass on and nothing to free.
    desktop.SendMessage(11027, 0, 0);

    desktop.SendMessage(DesktopFocusWindowMsg, reinterpret_cast<WPARAM>(new ContentWindowHandOff { trend->GetWindow() }));
    EXPECT_EQ(desktop.GetFocusedHolder(), trend);
    // The focus is kept in two places, the desktop and the window registry under "CFC", and the
    // hand-off must update both.
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), trend);
    desktop.SendMessage(DesktopFocusWindowMsg, 0);
    EXPECT_EQ(desktop.GetFocusedHolder(), trend) << "null does nothing";
}

TEST_F(DesktopOperationsTest, TransferReachesEveryCellOfAUserPageOnly)
{
    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoReport"), 1), Leaf(Window(L"VekoTrend")))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    // Only the page identifier is changed and the two cells stay, so the identifier alone decides
    // whether the message is passed on.
    desktop.naviPageId = 5;
    desktop.SendMessage(DesktopTransferMsg, 7, 8);
    EXPECT_TRUE(CallsOf(kit.GetCalls(), L"DoCommand", L"TransferMsg").empty()) << "a system page";
    desktop.naviPageId = 1001;
    desktop.SendMessage(DesktopTransferMsg, 7, 8);
    const auto transfers = CallsOf(kit.GetCalls(), L"DoCommand", L"TransferMsg");
    ASSERT_EQ(transfers.size(), 2u);
    // The message's two numbers reach the windows as decimal text, 7 and 8 becoming "7" and "8".
    EXPECT_EQ(transfers[0].params, (TextMap { { L"WPARAM", L"7" }, { L"LPARAM", L"8" } }));
}

// K-line and time-sharing types swap with each other, and the multi types swap within their own
// pair. A cell that is neither, such as the report, becomes the time-sharing chart.
TEST_F(DesktopOperationsTest, SwitchingTheFocusedChart)
{
    struct Case {
        const wchar_t* from;
        const char* to;
    };
    for (const Case c : { Case { L"VekoReport", "VekoTrend" }, Case { L"VekoKLine", "VekoTrend" },
                          Case { L"VekoTrend", "VekoKLine" }, Case { L"MultiVekoKLine", "MultiVekoTrend" },
                          Case { L"MultiVekoTrend", "MultiVekoKLine" } }) {
        SCOPED_TRACE(c.to);
        WriteUserPage(1001, PageFile(Leaf(Window(c.from), 1)));
        CDlgDesktop& desktop = MakeDesktop();
        Load(desktop, 1001);
        desktop.SendMessage(DesktopSwitchChart);
        EXPECT_EQ(Types(desktop), (std::vector<std::string> { c.to }));
        // Each round writes page 1001 with another starting type, so the old desktop has to go
        // before the next one loads it.
        desktops.clear();
    }
    CDlgDesktop& empty = MakeDesktop();
    empty.SendMessage(DesktopSwitchChart);  // no focused cell: nothing
}

TEST_F(DesktopOperationsTest, CycleChangesTurnTimeSharingIntoKLineAndPassLockedCells)
{
    // The frame-wide lock and the tick cell's own "LockCW" are both set here; together they make
    // the cycle change pass that cell by.
    FrameOptions::SetContentWindowsLocked(true);
    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoTrend"), 1),
                                       Split(1, Leaf(Window(L"VekoTick", L"{\"UserData\": {\"LockCW\": true}}")),
                                             Leaf(Window(L"VekoReport")), L"0.5"))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    ASSERT_TRUE(desktop.HasChartCell(desktop.GetRoot()));
    desktop.ChangeCycle({ { L"Cycle", L"KLine_Day" } });
    // Just the first cell changes: time sharing becomes K-line, the locked tick keeps its type,
    // and the report isn't a chart.
    EXPECT_EQ(Types(desktop), (std::vector<std::string> { "VekoKLine", "VekoTick", "VekoReport" }));
    ContentWindowHolder* first = desktop.FindHolder(Leaves(desktop.GetRoot())[0]);
    // Read after the change, so these are the calls of the window the cell has now. The function
    // must arrive there exactly once.
    const auto done = Done(Calls(first), L"ChangeCycle");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(Text(done[0].json), "{\"Cycle\":\"KLine_Day\",\"Function\":\"ChangeCycle\"}\n");
    const auto allDo = Done(kit.GetCalls(), L"ChangeCycle");
    EXPECT_EQ(allDo.size(), 2u) << "the report gets it too, the locked tick nothing";

    // Without a chart cell the focused cell becomes a K-line through the instruction.
    WriteUserPage(1002, PageFile(Leaf(Window(L"VekoReport"), 1)));
    CDlgDesktop& other = MakeDesktop();
    Load(other, 1002);
    // The change goes through an instruction about the current window, so the window service has
    // to know which one is active.
    windows->active = other.FindHolder(other.GetRoot())->GetWindow();
    other.ChangeCycle({ { L"Cycle", L"Min5" } });
    // No chart cell means no direct change of type: the instruction asks for the K-line, and the
    // cycle is then still passed to the focused cell.
    EXPECT_EQ(instructions->Named(L"ChangeCurCW").at(0).params, (TextMap { { L"NewType", L"VekoKLine" } }));
    EXPECT_EQ(Text(Done(Calls(other.FindHolder(other.GetRoot())), L"ChangeCycle").at(0).json),
              "{\"Cycle\":\"Min5\",\"Function\":\"ChangeCycle\"}\n");
}

// In leaf order the cells are tick, K-line, K-line, report. The counts below follow from that: two
// K-line cells at first, three after the tick has been turned into one.
TEST_F(DesktopOperationsTest, ChartsFunctionsTechIndexAndKLineKeys)
{
    WriteUserPage(1001, PageFile(Split(2, Split(1, Leaf(Window(L"VekoTick"), 1), Leaf(Window(L"VekoKLine")), L"0.5"),
                                       Split(1, Leaf(Window(L"VekoKLine")), Leaf(Window(L"VekoReport")), L"0.5"))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    const auto leaves = Leaves(desktop.GetRoot());
    ContentWindowHolder* tick = desktop.FindHolder(leaves[0]);
    desktop.ApplyFunctionToCharts(desktop.GetRoot(), L"ShowVolume");
    const auto changes = CallsOf(Calls(tick), L"ChangeWindow");
    ASSERT_EQ(changes.size(), 1u);
    // A tick cell is switched to time sharing when a function is applied to the charts, while the
    // function itself goes to the K-line cells.
    EXPECT_EQ(changes[0].text, L"VekoTrend");
    EXPECT_EQ(changes[0].params, (TextMap { { L"NewType", L"VekoTrend" } }));
    EXPECT_EQ(Done(kit.GetCalls(), L"ShowVolume").size(), 2u) << "both K-line cells";

    MSG key {};
    key.message = WM_KEYDOWN;
    key.wParam = VK_UP;
    // By default the windows don't take the key, so the answer is false, though both K-line cells
    // were asked.
    EXPECT_FALSE(desktop.RouteToKLineCells(desktop.GetRoot(), &key));
    EXPECT_EQ(CallsOf(kit.GetCalls(), L"PreTranslateMessage").size(), 2u);

    WindowScript takes;
    takes.preTranslateAnswer = 1;
    kit.SetScript(L"VekoKLine", takes);
    // Turns the three chart cells into K-lines and leaves the report alone. The script was set
    // just before, so windows made by this change answer that they take the message.
    desktop.ChangeChartsType(desktop.GetRoot(), L"VekoKLine", {});
    EXPECT_EQ(Types(desktop), (std::vector<std::string> { "VekoKLine", "VekoKLine", "VekoKLine", "VekoReport" }));
    kit.ClearCalls();
    EXPECT_TRUE(desktop.RouteToKLineCells(desktop.GetRoot(), &key));
    EXPECT_EQ(CallsOf(kit.GetCalls(), L"PreTranslateMessage").size(), 3u) << "the walk goes on after a taker";

    // `leaves` may still be used here, because changing a cell's type replaces its window and not
    // its layout node.
    windows->active = desktop.FindHolder(leaves[3])->GetWindow();
    kit.ClearCalls();
    desktop.ChangeTechIndex({ { L"Index", L"MACD" } });
    EXPECT_EQ(instructions->Named(L"ChangeCurCW").size(), 1u) << "the active report becomes a K-line first";
}

TEST_F(DesktopOperationsTest, PageQueriesAndLinkageState)
{
    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1)));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    // The page starts with linkage state 3, that is bits 1 and 2, so testing 2 succeeds and
    // testing 4 fails.
    EXPECT_TRUE(desktop.TestLinkageState(2));
    EXPECT_FALSE(desktop.TestLinkageState(4));
    EXPECT_EQ(desktop.GetLayoutRoot(), desktop.GetRoot());
    EXPECT_FALSE(desktop.IsModifiedSystemPage(5));
    // Maximising marks the layout as modified. With that, page 5 counts as a modified system page
    // and 1001 still doesn't, because the identifier passed in is judged, not the page shown.
    desktop.SendMessage(WM_COMMAND, DesktopMaximiseCommand, 0);
    EXPECT_TRUE(desktop.IsModifiedSystemPage(5));
    EXPECT_FALSE(desktop.IsModifiedSystemPage(1001));

    desktop.UpdateState(false, desktop.GetRoot());
    desktop.SaveAllParams();
    const auto commands = CallsOf(kit.GetCalls(), L"DoCommand");
    ASSERT_GE(commands.size(), 2u);
    // Counted from the end, since loading and maximising sent commands of their own earlier. The
    // size check above keeps the index from going below zero.
    EXPECT_EQ(commands[commands.size() - 2].params, (TextMap { { L"State", L"Silent" } }));
    EXPECT_EQ(commands.back().text, L"SaveParam");

    PageRecord negative;
    negative.PageID = -3;
    // Every bit is set for page -3, yet the test of bit 2 has to fail: a negative page identifier
    // never counts as linked, whatever is stored for it.
    desktop.linkageStates[-3] = 0xFF;
    desktop.SetPageRecord(negative);
    EXPECT_FALSE(desktop.TestLinkageState(2));

    // The user-behaviour service stops timing the page when the frame says so.
    desktop.naviPageIdText = L"1001";
    desktop.OnVekoNotify(MsgDesktopSent, Json::Value(), Json::Value());
    ASSERT_FALSE(behaviour->texts.empty());
    EXPECT_EQ(behaviour->texts.back(), (std::pair<std::int32_t, std::wstring> { 21, L"1001" }));
}

TEST_F(DesktopOperationsTest, MaximiseByMessageAndTheAnswerToCharts)
{
    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoReport"), 1), Leaf(Window(L"VekoTrend")))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    ContentWindowHolder* focused = desktop.GetFocusedHolder();
    ASSERT_TRUE(focused);
    // Seven is neither of the two answers, so the checks for 0 and 1 show that the desktop really
    // wrote through the pointer.
    unsigned char answer = 7;
    desktop.SendMessage(DesktopAskMaximised, reinterpret_cast<WPARAM>(L"MAX"), reinterpret_cast<LPARAM>(&answer));
    EXPECT_EQ(answer, 0);
    // The wish travels as a pointer to text. It names a target state and isn't a toggle, which is
    // why repeating "MAX" below must not restore the cell.
    desktop.SendMessage(DesktopMaxOrRestore, reinterpret_cast<WPARAM>(L"MAX"));
    hl::PumpUntilIdle();
    EXPECT_TRUE(focused->IsMaximized());
    EXPECT_TRUE(focused->GetNode()->state & NodeMaximised);
    desktop.SendMessage(DesktopAskMaximised, reinterpret_cast<WPARAM>(L"MAX"), reinterpret_cast<LPARAM>(&answer));
    EXPECT_EQ(answer, 1);
    desktop.SendMessage(DesktopMaxOrRestore, reinterpret_cast<WPARAM>(L"MAX"));
    hl::PumpUntilIdle();
    EXPECT_TRUE(focused->GetNode()->state & NodeMaximised) << "already maximised: nothing";
    desktop.SendMessage(DesktopMaxOrRestore, reinterpret_cast<WPARAM>(L"Normal"));
    hl::PumpUntilIdle();
    EXPECT_FALSE(focused->IsMaximized());
    EXPECT_FALSE(focused->GetNode()->state & NodeMaximised);
    // A null text and a null answer pointer must be ignored; there is nothing to check beyond both
    // calls returning.
    desktop.SendMessage(DesktopMaxOrRestore, 0);
    desktop.SendMessage(DesktopAskMaximised, reinterpret_cast<WPARAM>(L"MAX"), 0);
}

TEST_F(DesktopOperationsTest, FullScreenDetachesTheDesktopAndAnyDesktopBringsItBack)
{
    // Placed at (20, 30) with 600 × 400, so the rectangle expected after the return is 20, 30,
    // 620, 430. The position must survive the change of parent.
    CDlgDesktop& desktop = MakeDesktop(600, 400, 20, 30);
    CDlgDesktop& other = MakeDesktop(100, 100, 700, 0);
    const HWND self = desktop.GetSafeHwnd();
    desktop.SendMessage(DesktopFullScreen);
    hl::PumpUntilIdle();
    EXPECT_TRUE(desktop.IsFullScreen());
    EXPECT_FALSE(::GetParent(self));
    // A window without a parent has to be a popup, so the child and popup styles change places
    // along with the parent, and change back on the return.
    EXPECT_TRUE(desktop.GetStyle() & WS_POPUP);
    EXPECT_FALSE(desktop.GetStyle() & WS_CHILD);
    RECT r {};
    ::GetWindowRect(self, &r);
    EXPECT_EQ(r, (RECT { 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN) }));
    EXPECT_FALSE(frame.IsWindowVisible());
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 50 }));
    const HWND tip = ::FindWindowW(L"VKToolTip", nullptr);
    EXPECT_TRUE(::IsWindowVisible(tip)) << "the frame's tip tells how to leave";

    // While one desktop is full screen, the message means "leave" no matter which desktop receives
    // it. The receiver only brings the first one back and doesn't go full screen itself.
    other.SendMessage(DesktopFullScreen);
    hl::PumpUntilIdle();
    EXPECT_FALSE(desktop.IsFullScreen());
    EXPECT_EQ(::GetParent(self), frame.GetSafeHwnd());
    EXPECT_TRUE(desktop.GetStyle() & WS_CHILD);
    EXPECT_TRUE(frame.IsWindowVisible());
    ::GetWindowRect(self, &r);
    EXPECT_EQ(r, (RECT { 20, 30, 620, 430 }));
    EXPECT_FALSE(other.IsFullScreen());
}

TEST_F(DesktopOperationsTest, PreTranslationAnswersUntakenRightButtonsFalse)
{
    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1)));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    MSG msg {};
    msg.hwnd = desktop.GetSafeHwnd();
    msg.message = WM_RBUTTONDOWN;
    msg.pt = { 100, 100 };
    EXPECT_FALSE(desktop.PreTranslateMessage(&msg));
    EXPECT_FALSE(desktop.PreTranslateMessage(nullptr));

    // A chart window that takes the wheel gets it through the cell under the point.
    WindowScript takes;
    takes.preTranslateAnswer = 1;
    // Scripts apply to windows made later, so the page is loaded again to get a report window that
    // takes messages.
    kit.SetScript(L"VekoReport", takes);
    Load(desktop, 1001);
    msg.message = WM_MOUSEWHEEL;
    // Without a window handle the target can be found only through the message's point, still
    // (100, 100) from above, which lies in the page's single cell.
    msg.hwnd = HWND();
    EXPECT_TRUE(desktop.PreTranslateMessage(&msg));
}

}  // namespace
}  // namespace desktoptest
