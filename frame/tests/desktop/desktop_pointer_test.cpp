// Pointer handling: bar cursors, the splitter drag with its overlay and capture, a drag on the
// root's edge that opens a cell, chart windows served first with their leave message, and clicks
// that focus a cell.
#include "DesktopFixture.h"
#include "frame/pages/FrameCursors.h"
#include "frame/pages/MvSplitter.h"

namespace desktoptest {
namespace {

class PointerTest : public DesktopTest {
protected:
    // Top and bottom cells, the bottom one split into left and right, in an 800 × 600 desktop.
    CDlgDesktop& ThreeCells(const std::wstring& topType = L"VekoReport", const std::wstring& type = L"VekoTrend")
    {
        // The top leaf has the focus at first. The 0.5 halves the bottom row, so that of the 800
        // pixels x 200 falls in the left cell and x 600 in the right, both at y 500.
        WriteUserPage(1001, PageFile(Split(1, Leaf(Window(topType), 1),
                                           Split(2, Leaf(Window(type)), Leaf(Window(type)), L"0.5"))));
        CDlgDesktop& desktop = MakeDesktop();
        Load(desktop, 1001);
        return desktop;
    }
    // Every leaf's rectangle, in tree order.
    static std::vector<std::vector<int>> Geometry(LayoutNode* root)
    {
        std::vector<std::vector<int>> cells;
        for (LayoutNode* leaf : Leaves(root)) cells.push_back({ leaf->x, leaf->y, leaf->width, leaf->height });
        return cells;
    }
    // Builds a message by hand, with the point packed into lParam as mouse messages carry it. The
    // other fields, wParam among them, stay zero, so no button or key counts as held.
    static MSG Message(HWND window, UINT message, POINT p)
    {
        MSG msg {};
        msg.hwnd = window;
        msg.message = message;
        msg.lParam = MAKELPARAM(p.x, p.y);
        return msg;
    }
    // Ids of the messages passed to the holder's content window, in order, taken from its recorded
    // calls. The record is not cleared between steps, so later expectations count earlier messages
    // too.
    std::vector<long> PreTranslated(ContentWindowHolder* holder)
    {
        std::vector<long> messages;
        for (const auto& call : CallsOf(frametest::TestWindowsLibrary::Recorded(holder->GetWindow())->GetCalls(),
                                        L"PreTranslateMessage"))
            messages.push_back(call.numbers.at(0));
        return messages;
    }
};

TEST_F(PointerTest, BarsShowTheirCursorsAndAnEmptyCellTheArrow)
{
    WriteUserPage(1001, PageFile(Split(1, Leaf(L"[]", 1), Split(2, Leaf(L"[]"), Leaf(L"[]"), L"0.5"))));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    LayoutNode* bottomLeft = desktop.GetRoot()->second->first.get();
    LayoutNode* bottomRight = desktop.GetRoot()->second->second.get();

    // One pixel past a cell's top or left edge still lies on the bar. TrackPointer answers false
    // because no drag is under way, although it does set the cursor.
    EXPECT_FALSE(desktop.TrackPointer(0, { 400, bottomLeft->y + 1 }));
    EXPECT_EQ(::GetCursor(), LoadFrameCursor(HorizontalBarCursorId));
    EXPECT_FALSE(desktop.TrackPointer(0, { bottomRight->x + 1, 500 }));
    EXPECT_EQ(::GetCursor(), LoadFrameCursor(VerticalBarCursorId));
    EXPECT_FALSE(desktop.TrackPointer(0, { 200, 500 }));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(HINSTANCE(), IDC_ARROW));
}

TEST_F(PointerTest, AContentWindowWithAWindowSetsItsOwnCursor)
{
    frametest::WindowScript own;
    own.ownWindow = true;
    kit.SetScript(L"VekoTrend", own);
    CDlgDesktop& desktop = ThreeCells();
    // The wait cursor is neither the arrow nor a bar cursor, so finding it afterwards shows that
    // TrackPointer left the cursor to the content window.
    const HCURSOR wait = ::LoadCursorW(HINSTANCE(), IDC_WAIT);
    ::SetCursor(wait);
    EXPECT_FALSE(desktop.TrackPointer(0, { 200, 500 }));
    EXPECT_EQ(::GetCursor(), wait);
}

TEST_F(PointerTest, PressAndReleaseOnABarLeavesTheLayoutAsItWas)
{
    CDlgDesktop& desktop = ThreeCells();
    const auto before = Geometry(desktop.GetRoot());
    const POINT bar { 400, desktop.GetRoot()->second->y + 1 };
    ASSERT_TRUE(desktop.BeginSplitterDrag(bar));
    EXPECT_TRUE(desktop.IsDragActive());
    EXPECT_TRUE(desktop.GetSplitterOverlay()->IsWindowVisible());
    // With the capture, the desktop gets the moves and the release even when the pointer has left
    // its window.
    EXPECT_EQ(::GetCapture(), desktop.GetSafeHwnd());
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 86 });

    // Released where it was pressed, the bar has moved by 0 pixels. The answer is true because a
    // drag was ended; the second call below, with none active, answers false.
    EXPECT_TRUE(desktop.EndSplitterDrag(bar));
    EXPECT_EQ(Geometry(desktop.GetRoot()), before);
    EXPECT_FALSE(desktop.GetSplitterOverlay()->IsWindowVisible());
    EXPECT_FALSE(::GetCapture());
    EXPECT_FALSE(desktop.IsDragActive());
    EXPECT_FALSE(desktop.EndSplitterDrag(bar));
}

TEST_F(PointerTest, DraggingABarMovesTheSplitAndOnlyTheLineUntilRelease)
{
    CDlgDesktop& desktop = ThreeCells();
    LayoutNode* bottom = desktop.GetRoot()->second.get();
    const int top = bottom->y;
    ContentWindowHolder* topHolder = desktop.FindHolder(desktop.GetRoot()->first.get());
    const RECT placed = topHolder->GetCellRect();
    const platform::PixelBuffer before = hl::CaptureWindow(desktop.GetSafeHwnd());

    ASSERT_TRUE(desktop.BeginSplitterDrag({ 400, top + 1 }));
    // From top + 1 to top + 41 the pointer goes 40 pixels. The node's y follows at once, which is
    // why top was copied before the drag, while the holders' rectangles wait for the release.
    EXPECT_TRUE(desktop.TrackPointer(MK_LBUTTON, { 400, top + 41 }));
    // Neighbouring cells overlap by one pixel: the line may land one further.
    EXPECT_NEAR(bottom->y, top + 40, 1);
    // Cells are placed once, at the end.
    EXPECT_EQ(topHolder->GetCellRect().bottom, placed.bottom);
    EXPECT_NE(hl::CaptureWindow(desktop.GetSafeHwnd()).pixels, before.pixels);
    EXPECT_TRUE(desktop.EndSplitterDrag({ 400, top + 41 }));
    hl::PumpUntilIdle();
    EXPECT_GT(topHolder->GetCellRect().bottom, placed.bottom + 30);
    // Moving an existing bar does not mark the layout as modified; opening a cell from the root's
    // edge does.
    EXPECT_FALSE(desktop.IsLayoutModified());
}

TEST_F(PointerTest, TrackingLinesOfADragGiveBackTheSurfaceUnderThem)
{
    CDlgDesktop& desktop = ThreeCells();
    LayoutNode* bottom = desktop.GetRoot()->second.get();
    const int top = bottom->y;
    const platform::PixelBuffer before = hl::CaptureWindow(desktop.GetSafeHwnd());
    ASSERT_TRUE(desktop.BeginSplitterDrag({ 400, top + 1 }));
    ASSERT_TRUE(desktop.TrackPointer(MK_LBUTTON, { 400, top + 31 }));
    ASSERT_TRUE(desktop.TrackPointer(MK_LBUTTON, { 400, top + 61 }));
    const platform::PixelBuffer dragging = hl::CaptureWindow(desktop.GetSafeHwnd());
    EXPECT_NE(dragging.pixels, before.pixels);
    // Only the line at the last position is left: drawn once more, it is gone.
    desktop.GetSplitterOverlay()->DrawTrackingLine(true, top + 61, bottom->x, bottom->width);
    // Drawing a line twice restores the pixels under it, so the calls have to pair up at the same
    // position and length. A line left over from top + 31 would still show here and fail the
    // comparison.
    EXPECT_EQ(hl::CaptureWindow(desktop.GetSafeHwnd()).pixels, before.pixels);
    desktop.EndSplitterDrag({ 400, top + 61 });
}

TEST_F(PointerTest, DraggingTheRootsEdgeOpensANewCell)
{
    CDlgDesktop& desktop = ThreeCells();
    // The root begins at x 1, so x 2 is on its left edge. The drag to x 80 covers 78 pixels, of
    // which the width check below asks for more than 60.
    ASSERT_TRUE(desktop.BeginSplitterDrag({ 2, 300 }));
    EXPECT_TRUE(desktop.TrackPointer(MK_LBUTTON, { 80, 300 }));
    EXPECT_TRUE(desktop.IsLayoutModified());
    EXPECT_TRUE(desktop.EndSplitterDrag({ 80, 300 }));
    const auto leaves = Leaves(desktop.GetRoot());
    // The three cells plus the new one, which comes first in tree order because it was opened on
    // the left.
    ASSERT_EQ(leaves.size(), 4u);
    EXPECT_TRUE(desktop.FindHolder(leaves[0]));
    EXPECT_EQ(leaves[0]->x, 1);
    EXPECT_GT(leaves[0]->width, 60);
}

TEST_F(PointerTest, ABarUnderAnotherWindowStartsNoDrag)
{
    CDlgDesktop& desktop = ThreeCells();
    CWnd cover;
    // The cover spans x 300 to 600 over the full height, so it hides the bar at x 400 but not at x
    // 100. The second press, on the same bar, shows that the refusal came from the cover.
    cover.CreateEx(0, AfxDefaultWndClass(), L"dialog", WS_CHILD | WS_VISIBLE, 300, 0, 300, 600, frame.GetSafeHwnd(), HMENU());
    ::SetWindowPos(cover.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    hl::PumpUntilIdle();
    EXPECT_FALSE(desktop.BeginSplitterDrag({ 400, desktop.GetRoot()->second->y + 1 }));
    EXPECT_TRUE(desktop.BeginSplitterDrag({ 100, desktop.GetRoot()->second->y + 1 }));
    desktop.EndSplitterDrag({ 100, desktop.GetRoot()->second->y + 1 });
    cover.DestroyWindow();
}

TEST_F(PointerTest, MovingFromOneChartToAnotherLeavesTheFirst)
{
    frametest::WindowScript graph;
    // With this answer the chart claims the messages it is given, which is what turns handled to
    // true below.
    graph.preTranslateAnswer = 1;
    kit.SetScript(L"Graph", graph);
    CDlgDesktop& desktop = ThreeCells(L"VekoReport", L"Graph");
    ContentWindowHolder* left = desktop.FindHolder(desktop.GetRoot()->second->first.get());
    ContentWindowHolder* right = desktop.FindHolder(desktop.GetRoot()->second->second.get());
    ContentWindowHolder* report = desktop.FindHolder(desktop.GetRoot()->first.get());

    bool handled = false;
    MSG move = Message(desktop.GetSafeHwnd(), WM_MOUSEMOVE, { 200, 500 });
    desktop.RouteToGraphWindow(&move, { 200, 500 }, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(desktop.GetLastGraphHolder(), left);
    move = Message(desktop.GetSafeHwnd(), WM_MOUSEMOVE, { 600, 500 });
    // Reset so that the next true comes from the right chart and is not left over from the first
    // call.
    handled = false;
    desktop.RouteToGraphWindow(&move, { 600, 500 }, handled);
    EXPECT_TRUE(handled);
    // No WM_MOUSELEAVE was passed in: the routing itself sends it to the left chart when the move
    // lands in another chart.
    EXPECT_EQ(PreTranslated(left), (std::vector<long> { WM_MOUSEMOVE, WM_MOUSELEAVE }));
    EXPECT_EQ(PreTranslated(right), std::vector<long> { WM_MOUSEMOVE });
    EXPECT_EQ(desktop.GetLastGraphHolder(), right);

    // A report is no chart; a point on an edge lies in no cell.
    handled = true;
    // The message still carries (600, 500) in its lParam. The cell is picked by the point passed
    // beside it, or the right chart would count a second message.
    desktop.RouteToGraphWindow(&move, { 200, 100 }, handled);
    EXPECT_TRUE(PreTranslated(report).empty());
    handled = true;
    const POINT edge { desktop.GetRoot()->second->first->x, 500 };
    desktop.RouteToGraphWindow(&move, edge, handled);
    EXPECT_EQ(PreTranslated(left).size(), 2u);
    // The right chart is not told to leave for a report or an edge; it stays at one message until
    // another chart takes over.
    EXPECT_EQ(PreTranslated(right).size(), 1u);
}

TEST_F(PointerTest, AnUnhandledClickOnTheDesktopFocusesTheCell)
{
    CDlgDesktop& desktop = ThreeCells();
    ContentWindowHolder* left = desktop.FindHolder(desktop.GetRoot()->second->first.get());
    // Starts true, so the false below shows that RouteToCell writes the result itself when the
    // content window does not claim the message.
    bool handled = true;
    MSG up = Message(desktop.GetSafeHwnd(), WM_LBUTTONUP, { 200, 500 });
    desktop.RouteToCell(&up, { 200, 500 }, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), left);
    EXPECT_EQ(PreTranslated(left), std::vector<long> { WM_LBUTTONUP });

    // Moves, and messages for other windows, focus nothing.
    ContentWindowHolder* right = desktop.FindHolder(desktop.GetRoot()->second->second.get());
    MSG move = Message(desktop.GetSafeHwnd(), WM_MOUSEMOVE, { 600, 500 });
    desktop.RouteToCell(&move, { 600, 500 }, handled);
    MSG elsewhere = Message(frame.GetSafeHwnd(), WM_LBUTTONUP, { 600, 500 });
    desktop.RouteToCell(&elsewhere, { 600, 500 }, handled);
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), left);
    // Both messages still reach the right cell's window: forwarding goes by the point, while
    // focusing also needs a click addressed to the desktop.
    EXPECT_EQ(PreTranslated(right).size(), 2u);
}

}  // namespace
}  // namespace desktoptest
