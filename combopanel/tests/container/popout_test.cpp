// Panes popped out of the docking container into their own windows and pushed back in: the
// docked-pane rule, the close box, the state notices, the saved window position, the pop-outs
// of other containers, and a container destroyed while a pane is out.
#include "DockStage.h"

namespace {

using namespace docktest;
using namespace vktframe;

// The k-line takes the upper half, and the trend and the report share the lower half side by side.
const std::wstring ThreePanes = SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5"),
                                        SplitOf(2, PaneOf(L"VekoTrend", L"\"percent\": 0.5"), PaneOf(L"VekoReport")),
                                        L"\"percent\": 1");

// Gives a null handle for a frame that is not out, so callers can pass the result straight to
// IsWindow.
HWND PopOutWindowOf(CVekoForm* frame)
{
    const PopOutRecord* record = PopOutTable::Instance().Find(frame);
    return record && record->window ? record->window->GetSafeHwnd() : HWND();
}

TEST_F(DockTest, APaneDoesNotPopOutWhileFewerThanTwoAreDocked)
{
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5"), PaneOf(L"VekoTrend")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    CVekoForm* const trend = FrameShowing(L"VekoTrend#1");
    // Toggling answers 0 when the pane moved and 1 when it was refused. Two panes are docked here,
    // so the first may leave.
    EXPECT_EQ(Toggle(*dock, kline), 0);
    ASSERT_TRUE(::IsWindow(PopOutWindowOf(kline)));
    EXPECT_TRUE(dock->PaneOf(kline)->Has(StatePoppedOut));
    // The frame itself moves over: its host is now the pop-out window and no longer the container.
    EXPECT_EQ(kline->HostWindow(), PopOutWindowOf(kline));
    EXPECT_EQ(Toggle(*dock, trend), 1) << "the last docked pane stays";
    EXPECT_FALSE(PopOutWindowOf(trend));
    EXPECT_FALSE(dock->PaneOf(trend)->Has(StatePoppedOut));
    // A split counts as out only when both its children are, and the trend is still docked.
    EXPECT_FALSE(dock->Tree().root->Has(StatePoppedOut));

    // Three panes, the carried k-line still out: a second one goes, not a third.
    Load(ThreePanes);
    // The load keeps the frame of a pane that the new layout shows again, so the pointer is the
    // same one.
    ASSERT_EQ(FrameShowing(L"VekoKLine#1"), kline);
    // The layout text says nothing of this bit; it comes from the carried frame.
    EXPECT_TRUE(dock->PaneOf(kline)->Has(StatePoppedOut));
    CVekoForm* const report = FrameShowing(L"VekoReport#1");
    // The trend and the report are docked, which makes two, so the report may go. The trend is
    // then alone and is refused.
    EXPECT_EQ(Toggle(*dock, report), 0);
    EXPECT_EQ(Toggle(*dock, FrameShowing(L"VekoTrend#1")), 1);
    EXPECT_EQ(Toggle(*dock, kline), 0) << "back in";
    // The k-line's return brings the docked count back to two, so the same toggle that was refused
    // now works.
    EXPECT_EQ(Toggle(*dock, FrameShowing(L"VekoTrend#1")), 0);
    EXPECT_TRUE(dock->Tree().root->child2->Has(StatePoppedOut)) << "both children out: their parent is out";
}

TEST_F(DockTest, ThePopOutsCloseBoxPushesThePaneBack)
{
    // The caption flag gives the pop-out a title bar, and the popup property gives the text in it.
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5, \"with_caption\": true, \"popupProperty\": {\"caption\": \"K线\"}"),
                 PaneOf(L"VekoTrend")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    ASSERT_EQ(Toggle(*dock, kline), 0);
    const HWND popOut = PopOutWindowOf(kline);
    ASSERT_TRUE(::IsWindowVisible(popOut));
    wchar_t title[32] {};
    ::GetWindowTextW(popOut, title, 32);
    EXPECT_EQ(std::wstring(title), L"K线");
    EXPECT_TRUE(static_cast<DWORD>(::GetWindowLongPtrW(popOut, GWL_STYLE)) & WS_CAPTION);

    ::SendMessageW(popOut, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The window is still handling the close command at this point, so pushing the pane back waits
    // until the queue is drained.
    EXPECT_TRUE(::IsWindow(popOut)) << "the close box asks the container; the window does not close itself";
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(popOut));
    // Window, record, state bit and host must all change together; one left behind would make the
    // next toggle go the wrong way.
    EXPECT_EQ(PopOutTable::Instance().Find(kline), nullptr);
    EXPECT_FALSE(dock->PaneOf(kline)->Has(StatePoppedOut));
    EXPECT_EQ(kline->HostWindow(), dock->GetSafeHwnd());
    // Exactly one notice for each direction: closing by the box reports the same push-in as the
    // command does.
    EXPECT_EQ(StateNotices(), (std::vector<std::string> { "PopupFrameCW:VekoKLine:Popup", "PushInFrameCW:VekoKLine:Pushin" }));
}

TEST_F(DockTest, MaximisedPanesTellTheirRestoreOnlyWhenPushedIn)
{
    // State 16 is the maximised bit.
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5, \"state\": 16"), PaneOf(L"VekoTrend")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    ASSERT_EQ(Toggle(*dock, kline), 0);
    // Popping out drops the maximised bit without a restore notice of its own; the list below
    // holds only the popup.
    EXPECT_FALSE(dock->PaneOf(kline)->Has(StateMaximised));
    EXPECT_EQ(StateNotices(), std::vector<std::string> { "PopupFrameCW:VekoKLine:Popup" });

    // A stored maximised pane whose frame is carried over while out carries both bits.
    stage.kit.normal->log.clear();
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5, \"state\": 16"), PaneOf(L"VekoReport")));
    ASSERT_EQ(FrameShowing(L"VekoKLine#1"), kline);
    // The stored 16 and the popped-out bit 4 of the carried frame meet on one node as 20, a mix
    // that popping out alone does not leave.
    ASSERT_TRUE(dock->PaneOf(kline)->Has(StatePoppedOut | StateMaximised));
    EXPECT_TRUE(::IsWindow(PopOutWindowOf(kline))) << "a carried frame stays in its pop-out window";
    EXPECT_EQ(Toggle(*dock, kline), 0);
    // The restore is told before the push-in, and listeners get the two in that order.
    EXPECT_EQ(StateNotices(), (std::vector<std::string> { "RestoreFrameCW:VekoKLine:", "PushInFrameCW:VekoKLine:Pushin" }));
    EXPECT_FALSE(dock->PaneOf(kline)->Has(StateMaximised | StatePoppedOut));
}

TEST_F(DockTest, APoppedOutPaneSavesItsWindowPosition)
{
    // The content needs a window of its own here, because the test reads its place on the screen.
    WindowScript own;
    own.ownWindow = true;
    kit.SetScript(L"VekoKLine", own);
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5"), PaneOf(L"VekoTrend")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    ASSERT_EQ(Toggle(*dock, kline), 0);
    const HWND popOut = PopOutWindowOf(kline);
    // The pop-out's client area at (100, 200), 300 x 200.
    RECT window {}, client {};
    ::GetWindowRect(popOut, &window);
    ::GetClientRect(popOut, &client);
    POINT origin {};
    ::ClientToScreen(popOut, &origin);
    // MoveWindow takes the outer size, so the borders are measured first and added to the wanted
    // client area of 300 by 200.
    const int extraWidth = (window.right - window.left) - client.right, extraHeight = (window.bottom - window.top) - client.bottom;
    ::MoveWindow(popOut, 100 - (origin.x - window.left), 200 - (origin.y - window.top), 300 + extraWidth, 200 + extraHeight, TRUE);
    hl::PumpUntilIdle();
    RECT content {};
    ::GetWindowRect(kline->ContentWindow()->GetHandle(), &content);
    // The content starts at the client origin, so the saved numbers below can be worked out from
    // (100, 200).
    ASSERT_EQ(content.left, 100);
    ASSERT_EQ(content.top, 200);

    const Json::Value saved = kline->GetSavedParams();
    // The saved rectangle is the content's, grown by 6 on each side: 100 - 6 = 94, 200 - 6 = 194,
    // 300 + 12 = 312 and 200 + 12 = 212.
    EXPECT_EQ(Text(saved[L"WindowPos"]), "{\"Height\":212,\"Left\":94,\"Top\":194,\"Width\":312}\n");

    // Loaded again, the pane pops out where it was.
    const Json::Value layout = dock->Save();
    // The layout is saved before this line, since the container and its frames end here.
    docks.clear();
    dock = MakeDock();
    Json::Value copy = layout;
    dock->SendMessage(DockLoadLayoutMsg, 0, reinterpret_cast<LPARAM>(&copy));
    hl::PumpUntilIdle();
    // The second frame of this content gets the number 2, as the first took 1 earlier in the test.
    CVekoForm* const again = FrameShowing(L"VekoKLine#2");
    ASSERT_TRUE(again);
    ::GetWindowRect(PopOutWindowOf(again), &window);
    // The saved rectangle is widened by the sizing frame when the window opens again. With a frame
    // of 4 the left edge is at 90 and the width is 320.
    EXPECT_EQ(window.left, 94 - ::GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(window.right - window.left, 312 + 2 * ::GetSystemMetrics(SM_CXFRAME));
}

TEST_F(DockTest, LoadingIntoAnotherContainerDocksThePopOutsOfTheFirst)
{
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5"), PaneOf(L"VekoTrend")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    ASSERT_EQ(Toggle(*dock, kline), 0);
    CDlgDockBar* const other = MakeDock(300);
    Load(*other, PaneOf(L"VekoReport"));
    // The pop-out table is shared by the containers, so a load in one also ends the pop-outs that
    // belong to another.
    EXPECT_EQ(PopOutTable::Instance().Find(kline), nullptr);
    EXPECT_FALSE(dock->PaneOf(kline)->Has(StatePoppedOut));
    // The pane goes back to its own container and not to the one that was loaded.
    EXPECT_EQ(kline->HostWindow(), dock->GetSafeHwnd());
}

TEST_F(DockTest, ADestroyedContainerLeavesNoPopOutBehind)
{
    // The table outlives a single test, so the counts are compared with the start and not with
    // zero.
    const std::size_t before = PopOutTable::Instance().RecordCount();
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5"), PaneOf(L"VekoTrend")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    ASSERT_EQ(Toggle(*dock, kline), 0);
    const HWND popOut = PopOutWindowOf(kline);
    ASSERT_EQ(PopOutTable::Instance().RecordCount(), before + 1);
    // The container is destroyed while its pane lives in another window, so it has to clear the
    // record, the window and the content itself.
    docks.clear();
    hl::PumpUntilIdle();
    EXPECT_EQ(PopOutTable::Instance().RecordCount(), before);
    EXPECT_EQ(PopOutTable::Instance().PoppedOutCount(), 0u);
    EXPECT_FALSE(::IsWindow(popOut));
    EXPECT_EQ(kit.LiveWindows(), 0);

    // The next load of any container walks the table without meeting a freed frame.
    dock = MakeDock();
    // A record left behind would still hold the address of a destroyed frame, and this load would
    // come across it.
    Load(ThreePanes);
    EXPECT_EQ(dock->Frames().size(), 3u);
}

TEST_F(DockTest, PopOutStylesAreReadAsHexadecimalLeadingDigits)
{
    struct Case {
        const wchar_t* style;
        DWORD present, absent;
    };
    // Reading stops at the first character that is no hexadecimal digit: "40000xyz" gives 0x40000,
    // the sizing frame. "zz" gives nothing to add, while the removed 0x00080000 is the system menu
    // bit. A style that is a number and not text is ignored, which leaves the default style.
    const Case cases[] = {
        { L"\"addStyle\": \"40000xyz\"", WS_THICKFRAME, 0 },
        { L"\"addStyle\": \"zz\", \"removeStyle\": \"0x00080000\"", WS_POPUP, WS_SYSMENU },
        { L"\"addStyle\": 5", WS_SYSMENU | WS_BORDER, WS_THICKFRAME },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.style));
        Load(SplitOf(1, PaneOf(L"VekoKLine", std::wstring(L"\"percent\": 0.5, \"popupProperty\": {\"style\": {") + c.style + L"}}"),
                     PaneOf(L"VekoTrend")));
        // Taken by position, so the check does not depend on the number in the frame's name.
        CVekoForm* const kline = dock->Frames().front();
        ASSERT_EQ(Toggle(*dock, kline), 0);
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(PopOutWindowOf(kline), GWL_STYLE));
        // All the wanted bits must be there, not just one of them.
        EXPECT_EQ(style & c.present, c.present);
        EXPECT_EQ(style & c.absent, 0u);
        // Pushed back in, so that the next case's toggle pops the pane out with its own style and
        // does not push it in.
        Toggle(*dock, kline);
    }
}

TEST_F(DockTest, FramesNamedByOtherContainersOrNoneAreLeftAlone)
{
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5"), PaneOf(L"VekoTrend")));
    CDlgDockBar* const other = MakeDock(300);
    Load(*other, SplitOf(1, PaneOf(L"VekoReport", L"\"percent\": 0.5"), PaneOf(L"VekoTick")));
    CVekoForm* const foreign = FrameShowing(*other, L"VekoReport#1");
    // No frame starts eight bytes into another one, so this stands for a stale address. The
    // container must find the value among its own frames before it reads through it.
    const LPARAM freed = reinterpret_cast<LPARAM>(foreign) + 8;
    // Each command is tried with a live frame of another container and with the address that is no
    // frame.
    for (const UINT message : { DockTogglePopupMsg, DockToggleMaximiseMsg, DockToggleFoldMsg, DockActivatePaneMsg }) {
        for (const LPARAM value : { reinterpret_cast<LPARAM>(foreign), freed }) {
            dock->SendMessage(message, 0, value);
            hl::PumpUntilIdle();
        }
    }
    EXPECT_EQ(PopOutTable::Instance().Find(foreign), nullptr);
    // The other container's pane must be untouched, not merely missing from this one's tree.
    EXPECT_EQ(foreign->HostWindow(), other->GetSafeHwnd());
    EXPECT_FALSE(other->Tree().root->child2->Has(StateFolded));
    EXPECT_FALSE(dock->Tree().root->child2->Has(StateFolded));
    // Popping out needs a named frame: a zero is refused and does not fall back to the active
    // pane.
    EXPECT_EQ(dock->SendMessage(DockTogglePopupMsg, 0, 0), 1);
}

}  // namespace
