// The split geometry: how the children's extents follow from the parent's, which edge lies
// under the mouse, and how dragging one moves the boundary.
#include <string>

#include "DockTestKit.h"
#include "HeadlessEnvironment.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

using namespace docktest;
using namespace vktframe;

// One row of the layout table. The extents and secondStart are measured along the split axis, and
// first plus second is the whole extent in each row.
struct LayoutCase {
    const char* what;
    std::wstring tree;
    int extent;        // the client's height (stacked) or width (side by side)
    int dpi;
    int first, second;  // the children's extents
    int secondStart;
};

// The rows fix the precedence. A folded or popped-out child gets 0 even if it has a fixed extent,
// then a fixed extent wins, then a preferred one, then the share. A fixed or preferred extent
// larger than the parent is passed over: fixHeight 100 in 80 gives the share, 0.5 * 80 = 40, and
// defaultHeight 700 in 300 gives 150. The share itself is held between a tenth and the whole, so
// 0.05 of 300 becomes 30, not 15. Fixed extents scale with the dpi: 100 * 120 / 96 = 125.
TEST(SplitGeometry, ChildrenTakeTheirExtentsByTheFirstRuleThatApplies)
{
    const LayoutCase cases[] = {
        { "the share", Split(1, L"\"percent\": 0.4", L""), 300, 96, 120, 180, 120 },
        { "a tenth at least", Split(1, L"\"percent\": 0.05", L""), 300, 96, 30, 270, 30 },
        { "no more than the whole", Split(1, L"\"percent\": 7", L""), 300, 96, 300, 0, 300 },
        { "fixed above the extent: the share", Split(1, L"\"percent\": 0.5, \"fixHeight\": 100", L""), 80, 96, 40, 40, 40 },
        { "fixed within it", Split(1, L"\"percent\": 0.5, \"fixHeight\": 100", L""), 300, 96, 100, 200, 100 },
        { "fixed scales", Split(1, L"\"percent\": 0.5, \"fixHeight\": 100", L""), 300, 120, 125, 175, 125 },
        { "fixed second", Split(2, L"\"percent\": 0.5", L"\"fixWidth\": 120"), 500, 96, 380, 120, 380 },
        { "folded first", Split(1, L"\"percent\": 0.5, \"state\": 2", L""), 300, 96, 0, 300, 0 },
        { "popped-out first", Split(1, L"\"percent\": 0.5, \"state\": 4", L""), 300, 96, 0, 300, 0 },
        { "popped-out fixed first", Split(1, L"\"percent\": 0.5, \"fixHeight\": 50, \"state\": 4", L""), 300, 96, 0, 300, 0 },
        { "folded second", Split(1, L"\"percent\": 0.5", L"\"state\": 2"), 300, 96, 300, 0, 300 },
        { "maximised second", Split(1, L"\"percent\": 0.5", L"\"state\": 16"), 300, 96, 0, 300, 0 },
        { "default first", Split(1, L"\"percent\": 0.5, \"defaultHeight\": 70", L""), 300, 96, 70, 230, 70 },
        { "default second", Split(1, L"\"percent\": 0.5", L"\"defaultHeight\": 70"), 300, 96, 230, 70, 230 },
        { "default too large", Split(1, L"\"percent\": 0.5", L"\"defaultHeight\": 700"), 300, 96, 150, 150, 150 },
        { "another mode is stacked", Split(9, L"\"percent\": 0.5", L""), 300, 96, 150, 150, 150 },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set up before the tree is laid out, because the fixed extents are scaled during layout.
        PinnedDpi screen(c.dpi);
        // The axis is read from the tree's own text. Only mode 2 lies side by side, so the row
        // with mode 9 is measured as stacked. The search depends on the exact spelling, including
        // the space after the colon.
        const bool stacked = c.tree.find(L"\"mode\": 2") == std::wstring::npos;
        // The extent across the axis is constant, 640 or 480, so that the check further down can
        // tell it from the row's extent.
        DockLayoutTree tree = LaidOut(c.tree, stacked ? 640 : c.extent, stacked ? c.extent : 480);
        const DockNode& a = *tree.root->child1;
        const DockNode& b = *tree.root->child2;
        EXPECT_EQ(stacked ? a.height : a.width, c.first);
        EXPECT_EQ(stacked ? b.height : b.width, c.second);
        EXPECT_EQ(stacked ? b.y : b.x, c.secondStart);
        EXPECT_EQ(stacked ? a.width : a.height, stacked ? 640 : 480) << "across the axis both take the parent's";
        EXPECT_EQ(stacked ? b.x : b.y, 0);
    }
}

// When both children claim an extent of the same kind, neither is left to take the rest, so the
// layout falls back on the heights already stored in the nodes.
TEST(SplitGeometry, BothDefaultsOrBothFixedKeepTheExtentsTheyHad)
{
    PinnedDpi screen;
    for (const wchar_t* both : { L"\"defaultHeight\": 70", L"\"fixHeight\": 70" }) {
        DockLayoutTree tree;
        // Parsed without a layout pass, so that the heights set by hand below are the ones the
        // first SetRootRect finds.
        tree.root = tree.Parse(Parse(Split(1, both, both)));
        tree.root->child1->height = 120;
        tree.root->child2->height = 90;
        tree.SetRootRect(RECT { 0, 0, 400, 300 });
        EXPECT_EQ(tree.root->child1->height, 120);
        EXPECT_EQ(tree.root->child2->height, 90);
        // The second follows directly on the first, at 120. The 300 - 120 - 90 = 90 left over
        // stays below it and is given to neither.
        EXPECT_EQ(tree.root->child2->y, 120);
        // Kept extents that do not fit any more: the second gives way.
        tree.SetRootRect(RECT { 0, 0, 400, 150 });
        EXPECT_EQ(tree.root->child1->height, 120);
        // 150 - 120 = 30 is what remains below the first.
        EXPECT_EQ(tree.root->child2->height, 30);
    }
}

TEST(SplitGeometry, TheWholeSubtreeIsPlacedFromTheClientRectangle)
{
    PinnedDpi screen;
    DockLayoutTree tree = LaidOut(L"{\"WinInfo\": {\"mode\": 2}, \"WinChild1\": {\"WinInfo\": {\"percent\": 0.25}},"
                                  L" \"WinChild2\": " + Split(1, L"\"percent\": 0.5", L"") + L"}",
                                  800, 600);
    // A second pass with an origin other than 0,0 shows that positions are in the rectangle's
    // coordinates, not relative to the parent node. The rectangle is 800 by 600: the left pane
    // takes 0.25 * 800 = 200, so the right one starts at 10 + 200 = 210, and its lower half at 20
    // + 300 = 320.
    tree.SetRootRect(RECT { 10, 20, 810, 620 });
    const DockNode& lower = *tree.root->child2->child2;
    EXPECT_EQ(lower.x, 210);
    EXPECT_EQ(lower.y, 320);
    EXPECT_EQ(lower.width, 600);
    EXPECT_EQ(lower.height, 300);
}

TEST(SplitGeometry, DraggingAnEdgeMovesTheBoundaryAndTheOrigin)
{
    PinnedDpi screen;
    DockLayoutTree tree = LaidOut(Split(1, L"\"percent\": 0.5", L"\"defaultHeight\": 100"), 400, 600);
    DockNode* const second = tree.root->child2.get();
    ASSERT_EQ(second->height, 100) << "its preferred height";
    // The layout gave the second its preferred 100. The boundary is moved to the middle by hand,
    // and y has to go with the heights because HitEdge is asked about row 300 next.
    tree.root->child1->height = second->height = 300;
    tree.root->child2->y = 300;
    int edge = 0;
    ASSERT_EQ(tree.HitEdge(MAKELPARAM(200, 300), edge), second);
    ASSERT_EQ(edge, EdgeTop);

    POINT origin { 200, 300 };
    // The step is the distance from origin to the new point, 240 - 300 = -60. The upper pane goes
    // from 300 to 240 and the lower to 360, and the shares are rewritten from that: 240 / 600 =
    // 0.4 and 360 / 600 = 0.6.
    ASSERT_TRUE(tree.DragEdge(second, EdgeTop, origin, POINT { 210, 240 }));
    EXPECT_DOUBLE_EQ(tree.root->child1->percent, 0.4);
    EXPECT_DOUBLE_EQ(second->percent, 0.6);
    EXPECT_EQ(tree.root->child1->height, 240);
    EXPECT_EQ(second->height, 360);
    EXPECT_EQ(second->y, 240);
    EXPECT_EQ(second->defaultHeight, 360) << "a preferred extent follows the drag";
    // The origin is moved to the new point so that the next step is measured from there. The
    // coordinate across the axis is not kept but set to 0.
    EXPECT_EQ(origin.y, 240);
    EXPECT_EQ(origin.x, 0);

    // Measured from the updated origin: 247 - 240 = 7, so the upper pane grows from 240 to 247.
    ASSERT_TRUE(tree.DragEdge(second, EdgeTop, origin, POINT { 0, 247 }));
    EXPECT_EQ(origin.y, 247);
    EXPECT_EQ(tree.root->child1->height, 247);

    // Steps that change nothing: none, the wrong edge for this child, a side at its minimum.
    const POINT kept = origin;
    // The refusals below all start from the same boundary, 247 above and 353 below, and rely on a
    // refused step leaving origin and heights alone.
    EXPECT_FALSE(tree.DragEdge(second, EdgeTop, origin, origin));
    // The lower child shares its top edge with its sibling. Its bottom edge lies on the parent's
    // border and has no boundary to move.
    EXPECT_FALSE(tree.DragEdge(second, EdgeBottom, origin, POINT { 0, 200 }));
    // The root has no sibling to trade extent with.
    EXPECT_FALSE(tree.DragEdge(tree.root.get(), EdgeTop, origin, POINT { 0, 200 }));
    EXPECT_FALSE(tree.DragEdge(nullptr, EdgeTop, origin, POINT { 0, 200 }));
    EXPECT_FALSE(tree.DragEdge(second, EdgeTop, origin, POINT { 0, 247 + 353 - 50 })) << "the lower pane would be at 50";
    EXPECT_FALSE(tree.DragEdge(second, EdgeTop, origin, POINT { 0, 50 })) << "the upper pane would be at 50";
    EXPECT_EQ(origin.y, kept.y);
    EXPECT_EQ(tree.root->child1->height, 247);
    // The limit is exclusive: 549 leaves the lower pane 600 - 549 = 51 and is accepted, while 550
    // would leave exactly 50 and was refused above.
    EXPECT_TRUE(tree.DragEdge(second, EdgeTop, origin, POINT { 0, 247 + 353 - 51 }));
    EXPECT_EQ(second->height, 51);
}

TEST(SplitGeometry, ADragOverAParentWithoutExtentIsRefused)
{
    PinnedDpi screen;
    DockLayoutTree tree = LaidOut(Split(2, L"\"percent\": 0.5", L""), 0, 300);
    POINT origin { 0, 10 };
    // A new share would be a width divided by the parent's width, which is 0 here. The step is
    // refused before share or origin change.
    EXPECT_FALSE(tree.DragEdge(tree.root->child1.get(), EdgeRight, origin, POINT { -30, 10 }));
    EXPECT_DOUBLE_EQ(tree.root->child1->percent, 0.5);
    EXPECT_EQ(origin.x, 0);
}

TEST(SplitGeometry, EdgesAreFoundRootFirstAndNotBesideAFixedSibling)
{
    PinnedDpi screen;
    DockLayoutTree tree = LaidOut(Split(2, L"\"percent\": 0.5", L"\"fixWidth\": 200"), 600, 400);
    DockNode* const left = tree.root->child1.get();
    int edge = 0;
    EXPECT_EQ(left->width, 400);
    // Column 399 is the last one of the left pane, which is 600 - 200 = 400 wide. Its neighbour's
    // width is fixed, so the boundary cannot be dragged and no edge is reported.
    EXPECT_EQ(tree.HitEdge(MAKELPARAM(399, 100), edge), nullptr) << "the right edge beside a fixed-width pane";
    // The left pane starts at column 0 too, but the root is asked first and answers for the outer
    // border. Column 599 below works the same way for the fixed pane.
    EXPECT_EQ(tree.HitEdge(MAKELPARAM(0, 100), edge), tree.root.get());
    EXPECT_EQ(edge, EdgeLeft);
    EXPECT_EQ(tree.HitEdge(MAKELPARAM(100, 399), edge), tree.root.get());
    EXPECT_EQ(edge, EdgeBottom);
    EXPECT_EQ(tree.HitEdge(MAKELPARAM(599, 100), edge), tree.root.get());
    EXPECT_EQ(edge, EdgeRight);
    EXPECT_EQ(tree.HitEdge(MAKELPARAM(100, 100), edge), nullptr);
    // The packed halves are signed: a point left of the container is no edge.
    EXPECT_EQ(tree.HitEdge(MAKELPARAM(static_cast<WORD>(-1), 100), edge), nullptr);

    DockLayoutTree stacked = LaidOut(Split(1, L"\"percent\": 0.5", L""), 600, 400);
    // 0.5 * 400 = 200, so row 199 is the last of the upper pane and row 200 the first of the
    // lower. Both rows name the same boundary, from either side.
    EXPECT_EQ(stacked.HitEdge(MAKELPARAM(300, 199), edge), stacked.root->child1.get());
    EXPECT_EQ(edge, EdgeBottom);
    EXPECT_EQ(stacked.HitEdge(MAKELPARAM(300, 200), edge), stacked.root->child2.get());
    EXPECT_EQ(edge, EdgeTop);
    DockLayoutTree empty;
    EXPECT_EQ(empty.HitEdge(MAKELPARAM(0, 0), edge), nullptr);
}

TEST(SplitGeometry, MinimumExtentsAddAlongTheAxisAndTakeTheLargerAcross)
{
    DockLayoutTree tree;
    tree.root = tree.Parse(Parse(L"{\"WinInfo\": {\"mode\": 1}, \"WinChild1\": {\"WinInfo\": {\"minHeight\": 80, "
                                 L"\"fixWidth\": 90}}, \"WinChild2\": " +
                                 Split(2, L"\"minWidth\": 30", L"\"state\": 2") + L"}"));
    // Along the axis the minimums add up: 80 from the upper pane's minHeight and 50 from the lower
    // split, whose open pane names no minHeight.
    EXPECT_EQ(DockLayoutTree::MinExtent(AxisVertical, *tree.root), 80 + 50);
    // Across the axis the larger one counts: the upper pane's fixed width of 90 against 30 + 0 in
    // the lower split.
    EXPECT_EQ(DockLayoutTree::MinExtent(AxisHorizontal, *tree.root), 90);
    EXPECT_EQ(DockLayoutTree::MinExtent(AxisHorizontal, *tree.root->child2), 30) << "a folded pane counts nothing";
    // A mode that is neither 1 nor 2 has no minimum here, although the layout treats such a mode
    // as stacked.
    tree.root->mode = 3;
    EXPECT_EQ(DockLayoutTree::MinExtent(AxisVertical, *tree.root), 0);
}

TEST(SplitGeometry, PoppedOutAndMaximisedTravelUpTheTree)
{
    DockLayoutTree tree;
    tree.root = tree.Parse(Parse(L"{\"WinChild1\": " + Split(2, L"", L"") + L", \"WinChild2\": {}}"));
    DockNode& inner = *tree.root->child1;
    DockNode& a = *inner.child1;
    DockNode& b = *inner.child2;
    a.state |= StatePoppedOut;
    // The caller sets or clears the flag on the node first. The call then brings the ancestors in
    // line with it.
    DockLayoutTree::PropagatePoppedOut(a);
    EXPECT_FALSE(inner.Has(StatePoppedOut)) << "only one child is out";
    b.state |= StatePoppedOut;
    DockLayoutTree::PropagatePoppedOut(b);
    EXPECT_TRUE(inner.Has(StatePoppedOut));
    EXPECT_FALSE(tree.root->Has(StatePoppedOut));
    // Popped out needs both children, so bringing one back clears the parent even though b is
    // still out.
    a.state &= ~StatePoppedOut;
    DockLayoutTree::PropagatePoppedOut(a);
    EXPECT_FALSE(inner.Has(StatePoppedOut));

    b.state |= StateMaximised;
    // For maximised one child is enough, and the flag climbs to the root. The rectangle becomes
    // the extent of the node and of the ancestors that hold it.
    DockLayoutTree::PropagateMaximised(b, RECT { 0, 0, 640, 480 });
    EXPECT_TRUE(inner.Has(StateMaximised));
    EXPECT_TRUE(tree.root->Has(StateMaximised));
    EXPECT_EQ(b.width, 640);
    EXPECT_EQ(inner.height, 480);
    b.state &= ~StateMaximised;
    DockLayoutTree::PropagateMaximised(b, RECT {});
    EXPECT_FALSE(inner.Has(StateMaximised));
    EXPECT_FALSE(tree.root->Has(StateMaximised));
}

// The points are in the container's client coordinates. The container stands at 100,100 on the
// screen, so the window at 300,200 covers client columns 200 to 249 and rows 100 to 149, and
// 210,110 falls inside it.
TEST(SplitGeometry, APointIsCoveredWhenAnotherWindowLiesOverTheContainer)
{
    CWnd container;
    ASSERT_TRUE(container.CreateEx(0, AfxDefaultWndClass(), L"container", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                   HWND(), HMENU()));
    CWnd inside;
    ASSERT_TRUE(inside.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, container.GetSafeHwnd(),
                                HMENU()));
    CWnd over;
    ASSERT_TRUE(over.CreateEx(WS_EX_TOPMOST, AfxDefaultWndClass(), L"over", WS_POPUP | WS_VISIBLE, 300, 200, 50, 50,
                              HWND(), HMENU()));
    // The windows have to be shown and stacked before a point can be tested against them.
    platform::headless::PumpUntilIdle();
    const HWND window = container.GetSafeHwnd();
    EXPECT_FALSE(DockLayoutTree::IsPointCovered(window, POINT { 10, 10 })) << "its own child";
    EXPECT_FALSE(DockLayoutTree::IsPointCovered(window, POINT { 100, 60 }));
    EXPECT_TRUE(DockLayoutTree::IsPointCovered(window, POINT { 210, 110 })) << "under the other window";
    over.DestroyWindow();
    inside.DestroyWindow();
    container.DestroyWindow();
    platform::headless::PumpUntilIdle();
}

}  // namespace
