// The main frame's layout: the cells made from the layout file with the statuses they publish,
// sizing through the platform's move-size loop with the layout's minimum, split-line drags, a
// cell's preferred size and temporary fixed height, and the layout saved when the frame goes.
#include "FrameFixture.h"

#include "frame/pages/MvSplitter.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {

using frametest::Cell;
using frametest::MainFrameTest;
using frametest::Split;
using frametest::ThreeCells;
namespace hl = platform::headless;

using FrameLayout = MainFrameTest;

// Starts the window at (100, 100, 900, 700) on the screen. With the one-pixel margin the layout
// rectangle is (1, 1, 799, 599) in the client area; the coordinates used by the tests below follow
// from these two.
constexpr const wchar_t* Placed = L"{\"Left\": 100, \"Top\": 100, \"Width\": 800, \"Height\": 600}";

// The size messages carry the id of a text in the container's string table, not a pointer. The
// receiver takes the text out, so each id serves for one message and every send stores a new text.
LPARAM StoredText(const std::wstring& text) { return static_cast<LPARAM>(GetContainer()->AddString(text)); }

TEST_F(FrameLayout, TheFramesCellsPublishTheirStatesAsTheyAreRead)
{
    struct Case {
        const wchar_t* more;
        int published;
        const wchar_t* toolbarType;
    };
    // A toolbar state of 0 sets the type to Horizontal, while 16 leaves the type alone. The third
    // case has both members: defaultState 16 wins over state 0, so 16 is published and the type
    // stays as it was.
    const Case cases[] = {
        { L", \"state\": 16", 16, L"before" },
        { L", \"state\": 0", 0, L"Horizontal" },
        { L", \"state\": 0, \"defaultState\": 16", 16, L"before" },
    };
    for (const Case& c : cases) {
        // Seeded again for each case: "before" still standing shows that the type was not written,
        // and the 7 has to give way to the navigation bar's own 16.
        SetJPathString(L"jpath://KRLT/Veko/System/Global/CurrentToolbarType", L"before");
        SetJPathInt(L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus", 7);
        WriteLayout(Split(1, Cell(L"ZRToolBar", c.more), Cell(L"ZRNavigationBar", L", \"state\": 16")), Placed);
        MakeFrame(false);
        // The fallback of -1 tells a status that was never published from a published 0.
        EXPECT_EQ(GetJPathInt(L"jpath://KRLT/Veko/Global/ShowToolBarStatus", -1), c.published) << c.more;
        EXPECT_EQ(GetJPathString(L"jpath://KRLT/Veko/System/Global/CurrentToolbarType", L""), c.toolbarType);
        EXPECT_EQ(GetJPathInt(L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus", -1), 16);
        // A frame saves its layout as it goes, so it has to be gone before the next case writes
        // its own file.
        frame.reset();
    }
}

TEST_F(FrameLayout, EveryCellGetsItsWindowPlacedAndRegisteredByName)
{
    WriteLayout(Split(1, Cell(L"ZRTitleBar", L", \"fixHeight\": 30"),
                      Split(2, Cell(L"ZRBlockTree", L", \"fixWidth\": 200"), Cell(L"ZRDesktop"))),
                Placed);
    MakeFrame();
    const FrameRegistry& registry = GetFrameRegistry();
    for (const wchar_t* name : { L"ZRTitleBar", L"ZRBlockTree", L"ZRDesktop" }) {
        ContentWindowHolder* holder = registry.FindNamedContentWindow(name);
        // Stops the test here, because the following lines use the holder without another check.
        ASSERT_NE(holder, nullptr) << platform::WideToUtf8(name);
        EXPECT_TRUE(holder->GetWindow()) << platform::WideToUtf8(name);
    }
    // The title bar spans the layout rectangle at the top, the block tree keeps its width below.
    EXPECT_EQ(registry.FindNamedContentWindow(L"ZRTitleBar")->GetCellRect(), (RECT { 1, 1, 799, 31 }));
    const RECT tree = registry.FindNamedContentWindow(L"ZRBlockTree")->GetCellRect();
    EXPECT_EQ(tree.right - tree.left, 200);
    // The lower row reaches the layout rectangle's bottom: 600 high less the one-pixel margin
    // gives 599.
    EXPECT_EQ(tree.bottom, 599);

    // Message 2005 hands out the named cell's window.
    CWnd* found = nullptr;
    // WPARAM is the address of the pointer to fill in, LPARAM the name to look up; the window does
    // not come back as the message's result.
    frame->SendMessage(FrameNamedWindowMsg, reinterpret_cast<WPARAM>(&found), reinterpret_cast<LPARAM>(L"ZRTitleBar"));
    EXPECT_EQ(found ? found->GetSafeHwnd() : HWND(), registry.FindNamedContentWindow(L"ZRTitleBar")->GetWindowHwnd());
    // Cleared first, so that the title bar's pointer from the previous send cannot be taken for an
    // answer to the unknown name.
    found = nullptr;
    frame->SendMessage(FrameNamedWindowMsg, reinterpret_cast<WPARAM>(&found), reinterpret_cast<LPARAM>(L"Nothing"));
    EXPECT_EQ(found, nullptr);

    frame.reset();
    // Registered names end with the frame; otherwise a lookup would give a holder whose frame no
    // longer exists.
    EXPECT_EQ(GetFrameRegistry().FindNamedContentWindow(L"ZRTitleBar"), nullptr);
}

TEST_F(FrameLayout, WithoutALayoutTheFrameHasNoCellsAndStillSizes)
{
    WriteLayout(L"", Placed);
    MakeFrame();
    EXPECT_EQ(frame->GetLayoutRoot(), nullptr);
    // A rectangle of 50 by 20, far smaller than the cells of the other tests would allow, has to
    // come back unchanged when there is no layout to set a minimum.
    RECT proposed { 100, 100, 150, 120 };
    frame->SendMessage(WM_SIZING, 1, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed, (RECT { 100, 100, 150, 120 }));
}

TEST_F(FrameLayout, SizingBelowTheLayoutsMinimumMovesOnlyTheDraggedSide)
{
    // Every cell counts along both axes, one without a minimum as 150 wide and 10 high: the
    // width is 150 + 200 + 150, the height 30 + 10 + 10.
    WriteLayout(ThreeCells(), Placed);
    MakeFrame();
    struct Case {
        WPARAM side;
        RECT proposed;
        RECT expected;
    };
    // With a minimum of 500 by 50, the dragged side is placed from the opposite one: left becomes
    // 800 - 500 = 300, top 700 - 50 = 650. A corner moves both its sides, but only along an axis
    // that is too small, so side 8 with 600 of height changes its right edge alone.
    const Case cases[] = {
        { 1, { 700, 100, 800, 700 }, { 300, 100, 800, 700 } },    // left: the right edge stays
        { 2, { 100, 100, 150, 700 }, { 100, 100, 600, 700 } },    // right
        { 3, { 100, 690, 900, 700 }, { 100, 650, 900, 700 } },    // top
        { 6, { 100, 100, 900, 110 }, { 100, 100, 900, 150 } },    // bottom
        { 4, { 800, 690, 900, 700 }, { 400, 650, 900, 700 } },    // top-left
        { 8, { 100, 100, 150, 700 }, { 100, 100, 600, 700 } },    // bottom-right, high enough
        { 1, { 100, 100, 900, 700 }, { 100, 100, 900, 700 } },    // large enough
    };
    for (const Case& c : cases) {
        RECT r = c.proposed;
        // WM_SIZING is answered through the rectangle itself, which the frame changes in place;
        // TRUE says that it was handled.
        EXPECT_EQ(frame->SendMessage(WM_SIZING, c.side, reinterpret_cast<LPARAM>(&r)), TRUE);
        EXPECT_EQ(r, c.expected) << "side " << c.side;
    }
}

TEST_F(FrameLayout, TheLeftBorderDrivesThePlatformsSizeLoopKeepingTheRightEdge)
{
    WriteLayout(ThreeCells(), Placed);
    MakeFrame();
    // Wider by 100 from the left border.
    DragWithSizeLoop({ 100, 400 }, { 0, 400 });
    // The left edge goes from 100 to 0, so the width grows from 800 to 900 while the right edge
    // stays at 900.
    EXPECT_EQ(WindowRect(), (RECT { 0, 100, 900, 700 }));
    // Far to the right: the layout's minimum width (500) holds, the right edge stays.
    DragWithSizeLoop({ 0, 400 }, { 850, 400 });
    // A left edge at 850 would leave a width of 50; the minimum holds it at 900 - 500 = 400.
    EXPECT_EQ(WindowRect(), (RECT { 400, 100, 900, 700 }));
    EXPECT_EQ(frame->GetLayoutRect(), (RECT { 1, 1, 499, 599 }));
}

TEST_F(FrameLayout, ThePressOnTheLayoutsOuterEdgeResizesTheFrameUnlessMaximised)
{
    WriteLayout(ThreeCells(), Placed);
    MakeFrame();
    // The layout's bottom edge lies one pixel inside the window's.
    DragWithSizeLoop({ 500, 697 }, { 500, 747 });
    // The press at 697 is three pixels above the window's bottom of 700 and still takes hold of
    // the edge. The drag of 50 then moves the bottom to 750.
    EXPECT_EQ(WindowRect(), (RECT { 100, 100, 900, 750 }));

    frame->ShowWindow(SW_MAXIMIZE);
    hl::PumpUntilIdle();
    const RECT maximised = WindowRect();
    // The same three-pixel distance from the bottom, now dragged upwards by 100, so that only the
    // maximised state can be what prevents the resize.
    DragWithSizeLoop({ 500, maximised.bottom - 3 }, { 500, maximised.bottom - 103 });
    EXPECT_EQ(WindowRect(), maximised);
}

TEST_F(FrameLayout, DraggingASplitLineMovesTheCellsAndDrawsOnTheSplitter)
{
    WriteLayout(ThreeCells(), Placed);
    MakeFrame();
    LayoutNode* report = LeafOf(frame->GetLayoutRoot(), L"VekoReport");
    ASSERT_NE(report, nullptr);
    // The node's x counts from the frame's client area; adding the window's left edge of 100 gives
    // the screen position the mouse functions need.
    const int line = 100 + report->x + report->width;  // screen x of the line between the two lower cells
    ASSERT_EQ(report->width, 200);
    const int widthBefore = report->width;
    hl::MouseDown(line, 400);
    // Input is queued, so each step is pumped through before the frame's state is looked at.
    Pump();
    EXPECT_TRUE(frame->IsDragging());
    EXPECT_TRUE(frame->GetSplitter()->IsWindowVisible());
    hl::MouseMove(line + 60, 400);
    Pump();
    // The cell follows during the drag, not only on release: 200 + 60 = 260.
    EXPECT_EQ(report->width, widthBefore + 60);
    // Below the report's minimum width the drag is refused.
    hl::MouseMove(line - 100, 400);
    Pump();
    // This position asks for 200 - 100 = 100. The cell keeps the last accepted 260; it is not
    // pulled down to its minimum.
    EXPECT_EQ(report->width, widthBefore + 60);
    // Released at the refused position, which must not be applied on the way out either.
    hl::MouseUp(line - 100, 400);
    Pump();
    EXPECT_FALSE(frame->IsDragging());
    EXPECT_FALSE(frame->GetSplitter()->IsWindowVisible());
    EXPECT_EQ(report->width, widthBefore + 60);
    // A split line moves space between cells only; the frame's own rectangle stays as it was.
    EXPECT_EQ(WindowRect(), (RECT { 100, 100, 900, 700 }));
}

TEST_F(FrameLayout, MessageTenNinetyNineMovesTheFrameWithItsClientSize)
{
    WriteLayout(ThreeCells(), Placed);
    MakeFrame();
    // WPARAM and LPARAM are the new left and top. The size of 800 by 600 stays, which puts the
    // right edge at 840 and the bottom at 630.
    frame->SendMessage(FrameMoveToMsg, 40, 30);
    EXPECT_EQ(WindowRect(), (RECT { 40, 30, 840, 630 }));
}

TEST_F(FrameLayout, APreferredSizeTakesTheTextsValuesForAShownCell)
{
    WriteLayout(Split(1, Cell(L"ZRToolBar"), Cell(L"VekoReport")), Placed);
    MakeFrame();
    ContentWindowHolder* holder = GetFrameRegistry().FindNamedContentWindow(L"ZRToolBar");
    ASSERT_NE(holder, nullptr);
    // The cell has to be shown before the message, as the new height is expected in the laid-out
    // node and not just among its defaults.
    holder->GetWindow()->Show(true);
    // The values are numbers written as JSON strings; the handler turns them into integers.
    const LPARAM id = StoredText(L"{\"Width\": \"300\", \"Height\": \"120\"}");
    EXPECT_EQ(frame->SendMessage(FrameResizeCellMsg, reinterpret_cast<WPARAM>(holder), id), 1);
    LayoutNode* node = holder->GetNode();
    EXPECT_EQ(node->defaultHeight, 120);
    EXPECT_EQ(node->defaultWidth, 300);
    EXPECT_EQ(node->height, 120);
    // The text has been taken from the table.
    EXPECT_EQ(GetContainer()->GetString(static_cast<std::int32_t>(id)), L"");

    // Not JSON: no number, the sizes become 0.
    frame->SendMessage(FrameResizeCellMsg, reinterpret_cast<WPARAM>(holder), StoredText(L"not json"));
    EXPECT_EQ(node->defaultHeight, 0);
    // Without a holder nothing is laid out, and the text still goes.
    const LPARAM lost = StoredText(L"{\"Height\": \"50\"}");
    // The result is 1 even without a holder, so it does not tell the sender whether a cell was
    // resized.
    EXPECT_EQ(frame->SendMessage(FrameResizeCellMsg, 0, lost), 1);
    EXPECT_EQ(GetContainer()->GetString(static_cast<std::int32_t>(lost)), L"");
}

TEST_F(FrameLayout, ATemporaryFixedHeightGivesBackTheCellsOwnAndTheSavedLayoutKeepsIt)
{
    WriteLayout(Split(1, Cell(L"ZRToolBar", L", \"fixHeight\": 60"), Cell(L"VekoReport")), Placed);
    MakeFrame();
    ContentWindowHolder* holder = GetFrameRegistry().FindNamedContentWindow(L"ZRToolBar");
    ASSERT_NE(holder, nullptr);
    LayoutNode* node = holder->GetNode();
    const WPARAM cell = reinterpret_cast<WPARAM>(holder);
    EXPECT_EQ(node->height, 60);
    // This message answers 0 where the resize message answers 1.
    EXPECT_EQ(frame->SendMessage(FrameFixHeightMsg, cell, StoredText(L"{\"FixHeight\": \"40\"}")), 0);
    EXPECT_EQ(node->fixHeight, 40);
    EXPECT_EQ(node->height, 40);
    // A second temporary height comes while the first is in force. The value put aside must stay
    // the cell's own 60 and not become 40.
    frame->SendMessage(FrameFixHeightMsg, cell, StoredText(L"{\"FixHeight\": \"25\"}"));
    EXPECT_EQ(node->height, 25);
    // Zero is the request to end the temporary height, not a height of nothing: the cell returns
    // to 60.
    frame->SendMessage(FrameFixHeightMsg, cell, StoredText(L"{\"FixHeight\": \"0\"}"));
    EXPECT_EQ(node->fixHeight, 60);
    EXPECT_EQ(node->height, 60);
    // Without a parameter text nothing happens.
    frame->SendMessage(FrameFixHeightMsg, cell, StoredText(L"{\"FixHeight\": \"33\"}"));
    // A zero LPARAM is no text at all and differs from a text whose FixHeight is 0: the height of
    // 33 stays in force.
    frame->SendMessage(FrameFixHeightMsg, cell, 0);
    EXPECT_EQ(node->height, 33);

    // The frame goes with 33 still in force, so the file shows which of the two heights is saved:
    // the cell's own 60.
    frame.reset();
    const Json::Value saved = ReadSavedLayout();
    EXPECT_EQ(saved[L"LayoutCfg"][L"Layout"][L"WinChild1"][L"WinInfo"][L"fixHeight"], Json::Value(60));
}

TEST_F(FrameLayout, TheLayoutAndTheWindowRectangleAreSavedWhenTheFrameGoes)
{
    WriteLayout(ThreeCells(), Placed);
    MakeFrame();
    frame->MoveWindow(50, 60, 700, 500);
    hl::PumpUntilIdle();
    // Only the window is destroyed here. The frame object lives on, which lets the test see that
    // the layout tree was released along with the window.
    frame->DestroyWindow();
    hl::PumpUntilIdle();
    EXPECT_EQ(frame->GetLayoutRoot(), nullptr);
    const Json::Value saved = ReadSavedLayout();
    const Json::Value& size = saved[L"LayoutCfg"][L"InitWinSize"];
    EXPECT_EQ(size[L"Left"], Json::Value(50));
    EXPECT_EQ(size[L"Top"], Json::Value(60));
    EXPECT_EQ(size[L"Width"], Json::Value(700));
    EXPECT_EQ(size[L"Height"], Json::Value(500));
    const Json::Value& layout = saved[L"LayoutCfg"][L"Layout"];
    EXPECT_EQ(layout[L"WinChild1"][L"WinInfo"][L"moduleName"], Json::Value(L"ZRTitleBar"));
    // ThreeCells nests its splits: the second child of the root is itself a split, and the status
    // bar is that split's second child.
    EXPECT_EQ(layout[L"WinChild2"][L"WinChild2"][L"WinInfo"][L"moduleName"], Json::Value(L"ZRStatusBar"));
    EXPECT_EQ(saved[L"_comment"], Json::Value(L""));

    // The next frame starts where this one ended.
    MakeFrame();
    // The saved left, top, width and height turn back into edges: 50 + 700 = 750 and 60 + 500 =
    // 560.
    EXPECT_EQ(WindowRect(), (RECT { 50, 60, 750, 560 }));
}

}  // namespace
