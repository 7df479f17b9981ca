// The docking container under the mouse: edge drags with the guide window, the size cursors,
// presses that activate panes (also through a child's parent notification), and the commands on
// the active pane.
#include "DockStage.h"
#include "controls/SkinButton2.h"

namespace {

using namespace docktest;
using namespace vktframe;

// The helpers take client points of the container, send input at the matching screen point, and
// drain the message queue before they return. A test can therefore load a layout, press, move or
// release, and read the tree, cursor or active frame on the next line. The points rely on a client
// area of 600 by 600, so a share of 0.5 puts a boundary at 300.
class DockMouseTest : public DockTest {
protected:
    // The container's client point on the screen.
    POINT Screen(int x, int y)
    {
        // Converted anew on each call, so the point stays right wherever the container's window
        // stands.
        POINT p { x, y };
        dock->ClientToScreen(&p);
        return p;
    }
    void Press(int x, int y)
    {
        const POINT p = Screen(x, y);
        hl::MouseDown(p.x, p.y);
        // Reactions that were posted rather than sent are finished here, before the caller looks
        // at the result.
        hl::PumpUntilIdle();
    }
    void Move(int x, int y)
    {
        // No button is touched: the move drags if a Press came before it, and only hovers
        // otherwise.
        const POINT p = Screen(x, y);
        hl::MouseMove(p.x, p.y);
        hl::PumpUntilIdle();
    }
    void Release(int x, int y)
    {
        // Each Press in these tests is paired with a Release, so no button stays held for the
        // steps that follow.
        const POINT p = Screen(x, y);
        hl::MouseUp(p.x, p.y);
        hl::PumpUntilIdle();
    }
};

TEST_F(DockMouseTest, DraggingABoundaryMovesItAndTheGuideFollows)
{
    // Mode 1 stacks the panes: half of 600 puts the boundary at y = 300, where the press below
    // lands.
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5"), PaneOf(L"VekoTrend")));
    const DockNode& upper = *dock->Tree().root->child1;
    ASSERT_EQ(upper.height, 300);
    // The guide is a child window of the container, so it can be looked up by its control id even
    // while hidden.
    const HWND guide = ::GetDlgItem(dock->GetSafeHwnd(), GuideWindowId);
    ASSERT_TRUE(::IsWindow(guide));
    wchar_t title[16] {};
    ::GetWindowTextW(guide, title, 16);
    EXPECT_EQ(std::wstring(title), L"桌面分割线");

    Press(200, 300);
    ASSERT_TRUE(dock->IsDragging());
    EXPECT_TRUE(::IsWindowVisible(guide));
    RECT covered {};
    ::GetClientRect(guide, &covered);
    // The guide spans the whole client area, so its line can be drawn at whatever place the
    // boundary is dragged to.
    EXPECT_EQ(covered.right, 600);
    EXPECT_EQ(covered.bottom, 600);
    // A boundary between stacked panes moves up and down, hence the north-south cursor.
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(HINSTANCE(), IDC_SIZENS));
    // The x also shifts by 10 and must not matter: only the 30 + 30 pixels upwards count, 300 - 60
    // = 240.
    Move(210, 270);
    Move(210, 240);
    EXPECT_EQ(upper.height, 240) << "the tree follows while the button is held";
    Release(210, 240);
    EXPECT_FALSE(dock->IsDragging());
    EXPECT_FALSE(::IsWindowVisible(guide));
    // The new height is stored back as a share, 240 / 600 = 0.4, and the lower pane gets the other
    // 360.
    EXPECT_DOUBLE_EQ(upper.percent, 0.4);
    EXPECT_EQ(dock->Tree().root->child2->height, 360);
    const RECT frame = FrameShowing(L"VekoKLine#1")->Rect();
    // The pane ends at 240 and its frame one pixel earlier, which leaves room for the outline.
    EXPECT_EQ(frame.bottom, 239) << "the frames are placed again";
}

TEST_F(DockMouseTest, TheOuterEdgeShowsTheSizeCursorButStartsNoDrag)
{
    // Mode 2 puts the panes side by side, so the inner boundary is the column x = 300.
    Load(SplitOf(2, PaneOf(L"VekoKLine", L"\"percent\": 0.5"), PaneOf(L"VekoTrend")));
    ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
    // 599 is the last column of the client area. The arrow set just before shows that the size
    // cursor comes from this move.
    Move(599, 100);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(HINSTANCE(), IDC_SIZEWE));
    Press(599, 100);
    // The outer edge has no pane on its far side, so there is nothing to share out between two
    // children.
    EXPECT_FALSE(dock->IsDragging());
    Release(599, 100);
    Move(0, 300);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(HINSTANCE(), IDC_SIZEWE));
    // 0.5 * 600 = 300 is the edge both panes share, and the height of the press does not matter.
    Press(300, 300);
    EXPECT_TRUE(dock->IsDragging()) << "the inner boundary";
    Release(300, 300);
}

TEST_F(DockMouseTest, ALayoutLoadedDuringADragEndsTheDragFirst)
{
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5"), PaneOf(L"VekoTrend")));
    Press(200, 300);
    ASSERT_TRUE(dock->IsDragging());
    // The single pane replaces the split whose boundary is being dragged, so the drag must be over
    // before the old nodes go.
    Load(PaneOf(L"VekoReport"));
    EXPECT_FALSE(dock->IsDragging());
    // Capture kept after the drag would go on steering mouse input to the container.
    EXPECT_NE(::GetCapture(), dock->GetSafeHwnd());
    // The rest of the interrupted gesture still arrives and must leave the new tree as it is.
    Move(200, 200);
    Release(200, 200);
    EXPECT_TRUE(dock->Tree().root->IsPane());
}

TEST_F(DockMouseTest, PressesActivateThePaneUnderThemAlsoInsideAChild)
{
    // The content gets a window of its own with an edit in it, so a press there hits a descendant
    // and not the container itself. The script is set before the load that creates the content.
    WindowScript own;
    own.ownWindow = true;
    own.withEdit = true;
    kit.SetScript(L"VekoTrend", own);
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5"), PaneOf(L"VekoTrend")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    CVekoForm* const trend = FrameShowing(L"VekoTrend#1");
    // y = 100 lies in the upper pane, which covers 0 to 300.
    Press(100, 100);
    Release(100, 100);
    EXPECT_EQ(dock->ActiveFrame(), kline);
    // The active pane is recorded twice, as the active frame and as a bit on its node, and the two
    // must agree.
    EXPECT_TRUE(dock->PaneOf(kline)->Has(StateActive));

    // A press on the edit in the trend's own window reaches the container as its child's notice.
    hl::MessageRecorder recorder;
    const RECT trendFrame = trend->Rect();
    // Ten pixels inside the frame is past the outline and over the content's window.
    Press(trendFrame.left + 10, trendFrame.top + 10);
    Release(trendFrame.left + 10, trendFrame.top + 10);
    bool notified = false;
    // Windows sends the button press to the edit. The container learns of it through
    // WM_PARENTNOTIFY, which goes up the chain of parents.
    for (const hl::SpyRecord& record : recorder.Records())
        if (record.hwnd == dock->GetSafeHwnd() && record.message == WM_PARENTNOTIFY) notified = true;
    EXPECT_TRUE(notified);
    EXPECT_EQ(dock->ActiveFrame(), trend);
    EXPECT_FALSE(dock->PaneOf(kline)->Has(StateActive)) << "one pane is the active one";

    // A press on a fold button, a child too, reaches the container the same way.
    recorder.Clear();
    // The recorder was cleared first, so the notice of the edit's press cannot count for this one.
    CSkinButton2& fold = kline->FoldButton(FoldButtonBottomId);
    fold.ShowWindow(SW_SHOW);
    fold.MoveWindow(10, 10, 40, 10);
    // The button covers x from 10 to 50 and y from 10 to 20, so the point (20, 15) hits it.
    Press(20, 15);
    Release(20, 15);
    notified = false;
    for (const hl::SpyRecord& record : recorder.Records())
        if (record.hwnd == dock->GetSafeHwnd() && record.message == WM_PARENTNOTIFY) notified = true;
    EXPECT_TRUE(notified);
}

TEST_F(DockMouseTest, CommandsActOnTheActivePane)
{
    // State 1 is the active bit, so the load itself decides which pane the commands start from.
    Load(SplitOf(1, PaneOf(L"VekoKLine", L"\"percent\": 0.5, \"state\": 1"), PaneOf(L"VekoTrend")));
    CVekoForm* const kline = FrameShowing(L"VekoKLine#1");
    ASSERT_EQ(dock->ActiveFrame(), kline);

    // No frame is named, so the split acts on the active pane. The answer 1 stands for a split
    // that was made.
    EXPECT_EQ(dock->SendMessage(DockSplitSideBySideMsg, 0, 0), 1);
    hl::PumpUntilIdle();
    ASSERT_EQ(dock->Frames().size(), 3u);
    // A new inner split has taken the pane's place under the root, with the old pane first and the
    // new one second.
    DockNode* const split = dock->Tree().root->child1.get();
    EXPECT_EQ(split->mode, SplitSideBySide);
    EXPECT_EQ(dock->FrameOf(split->child1.get()), kline);
    CVekoForm* const fresh = dock->FrameOf(split->child2.get());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(dock->ActiveFrame(), fresh) << "the new pane is the active one";
    // The inner split is 600 wide and each pane gets half.
    EXPECT_EQ(split->child2->width, 300);

    // The last argument names the frame, so a pane that is not the active one can be maximised.
    dock->SendMessage(DockToggleMaximiseMsg, 0, reinterpret_cast<LPARAM>(kline));
    hl::PumpUntilIdle();
    // The bit is set on the root as well, and the pane fills the whole client area although it
    // sits two levels down.
    EXPECT_TRUE(dock->Tree().root->Has(StateMaximised));
    EXPECT_EQ(dock->PaneOf(kline)->height, 600);
    EXPECT_EQ(dock->PaneOf(kline)->width, 600);
    dock->SendMessage(DockToggleMaximiseMsg, 0, reinterpret_cast<LPARAM>(kline));
    hl::PumpUntilIdle();
    EXPECT_FALSE(dock->Tree().root->Has(StateMaximised));
    EXPECT_EQ(dock->PaneOf(kline)->height, 300);

    // The new pane was active before the toggles, so maximising a named pane also activates it.
    ASSERT_EQ(dock->ActiveFrame(), kline);
    // For closing, 0 is the answer when there is an active frame to act on and 1 when there is
    // none.
    EXPECT_EQ(dock->SendMessage(DockClosePaneMsg, 0, 0), 0);
    hl::PumpUntilIdle();
    EXPECT_EQ(dock->Frames().size(), 2u);
    EXPECT_FALSE(FrameShowing(L"VekoKLine#1"));
    // With the active pane gone, the first pane in depth-first order takes over.
    EXPECT_EQ(dock->ActiveFrame(), dock->FrameOf(DockLayoutTree::FirstPane(dock->Tree().root.get())));

    // Back and forward go to the active frame's content.
    WindowScript undoing;
    undoing.handlesUndo = true;
    kit.SetScript(L"VekoReport", undoing);
    Load(PaneOf(L"VekoReport", L"\"state\": 1"));
    // The scripted content hands its parameters back, so the text shows that they went in and the
    // answer came out.
    EXPECT_EQ(Text(dock->FrameBack({ { L"k", L"v" } })), "{\"k\":\"v\"}\n");
    EXPECT_TRUE(dock->FrameForward({}).isNull());
    EXPECT_EQ(dock->SendMessage(DockClosePaneMsg, 0, 0), 0) << "the last pane stays";
    EXPECT_EQ(dock->Frames().size(), 1u);

    // The active frame is kept in the registry under the prefix and the container's handle as a
    // signed decimal number. The test must build the same key to reach it.
    registry->RemoveActiveWnd(ActiveFrameNamePrefix + std::to_wstring(static_cast<std::int32_t>(dock->GetSafeHwnd().value)));
    EXPECT_EQ(dock->SendMessage(DockClosePaneMsg, 0, 0), 1) << "without an active frame";
    // 12345 matches no frame of this container, so the value has to be compared with the known
    // frames and never followed as a pointer.
    registry->SetActiveWnd(ActiveFrameNamePrefix + std::to_wstring(static_cast<std::int32_t>(dock->GetSafeHwnd().value)), 12345);
    EXPECT_EQ(dock->SendMessage(DockClosePaneMsg, 0, 0), 0) << "a frame of no one's";
    // Closing and splitting answer 0 and 1 here too, but the frame count below shows that neither
    // did anything.
    EXPECT_EQ(dock->SendMessage(DockSplitStackedMsg, 0, 0), 1);
    EXPECT_EQ(dock->Frames().size(), 1u);
}

TEST_F(DockMouseTest, KeysGoToTheActiveFrameButTheFunctionKeysPassThrough)
{
    WindowScript answering;
    // The content claims whatever key it is offered, so a FALSE below means that the container did
    // not pass the key on.
    answering.preTranslateAnswer = TRUE;
    kit.SetScript(L"VekoKLine", answering);
    Load(PaneOf(L"VekoKLine", L"\"state\": 1"));
    MSG key {};
    key.message = WM_KEYDOWN;
    key.wParam = 'A';
    EXPECT_TRUE(dock->PreTranslateMessage(&key));
    key.wParam = VK_F5;
    EXPECT_FALSE(dock->PreTranslateMessage(&key));
    // Characters are not offered to the content either, unlike the key-down message for the same
    // letter.
    key.message = WM_CHAR;
    key.wParam = 'a';
    EXPECT_FALSE(dock->PreTranslateMessage(&key));
}

// Drawing the same exclusive-or line twice gives back the pixels under it.
TEST_F(DockMouseTest, AnExclusiveOrLineDrawnTwiceLeavesNoTrace)
{
    Load(PaneOf(L""));
    // Painting is finished before the first capture, since a later repaint would make the pictures
    // differ for another reason.
    dock->Invalidate();
    hl::PumpUntilIdle();
    const platform::PixelBuffer before = hl::CaptureWindow(dock->GetSafeHwnd());
    // The guide is shown without a redraw, so the pixels below it stay as captured.
    const HWND guide = ::GetDlgItem(dock->GetSafeHwnd(), GuideWindowId);
    ::SetWindowPos(guide, HWND_TOP, 0, 0, 600, 600, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
    const HDC dc = ::GetDC(guide);
    // White flips every colour bit: 0x102030 becomes 0xEFDFCF, and the second pass turns it back.
    const HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    const HGDIOBJ old = ::SelectObject(dc, pen);
    ::SetROP2(dc, R2_XORPEN);
    const auto line = [&] {
        ::MoveToEx(dc, 0, 40, nullptr);
        ::LineTo(dc, 600, 40);
    };
    line();
    const platform::PixelBuffer drawn = hl::CaptureWindow(dock->GetSafeHwnd());
    line();
    const platform::PixelBuffer again = hl::CaptureWindow(dock->GetSafeHwnd());
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
    ::ReleaseDC(guide, dc);
    ::ShowWindow(guide, SW_HIDE);
    // Without this check a line that never reached the screen would pass the comparison below.
    EXPECT_NE(drawn.pixels, before.pixels);
    EXPECT_EQ(again.pixels, before.pixels);
}

}  // namespace
