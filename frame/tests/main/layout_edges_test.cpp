// Split lines of a layout tree: the hit test, the drag of a line, and new cells at the edge.
#include "LayoutFixture.h"

namespace {

using layouttest::LayoutTest;
using layouttest::RectOf;

// Two leaves one above the other, 100 x 100, split in half.
constexpr const wchar_t* Halves =
    LR"({"WinInfo": {"mode": 1}, "WinChild1": {"WinInfo": {"percent": 0.5}}, "WinChild2": {"WinInfo": {}}})";

// A toolbar of fixed height above two cells side by side, and a cell to the right of it all.
constexpr const wchar_t* ToolbarTree = LR"({"WinInfo": {"mode": 2},
    "WinChild1": {"WinInfo": {"mode": 1, "percent": 0.5},
        "WinChild1": {"WinInfo": {"fixHeight": 40}},
        "WinChild2": {"WinInfo": {"mode": 2},
            "WinChild1": {"WinInfo": {"percent": 0.5}}, "WinChild2": {"WinInfo": {}}}},
    "WinChild2": {"WinInfo": {}}})";

// The line lies at x = 200, so 198 falls in the first leaf and 201 in the second. The hit names
// the node that holds the point with its own edge on the line, so one line has two valid names.
TEST_F(LayoutTest, SplitLinesAreGrabbedWithinFourPixelsOnEitherSide)
{
    auto root = Read(LR"({"WinInfo": {"mode": 2}, "WinChild1": {"WinInfo": {"percent": 0.5}}, "WinChild2": {"WinInfo": {}}})");
    SetNodeRect(*root, 0, 0, 400, 300);
    const EdgeHit left = HitTestEdge(*root, POINT { 198, 100 });
    EXPECT_EQ(left.node, root->first.get());
    EXPECT_EQ(left.edge, EdgeRight);
    const EdgeHit right = HitTestEdge(*root, POINT { 201, 100 });
    EXPECT_EQ(right.node, root->second.get());
    EXPECT_EQ(right.edge, EdgeLeft);
    // One pixel below the top, the point is in the band of the root and of the first leaf alike,
    // and the outermost node wins.
    const EdgeHit outer = HitTestEdge(*root, POINT { 100, 1 });
    EXPECT_EQ(outer.node, root.get()) << "the root's own edge comes first";
    EXPECT_EQ(outer.edge, EdgeTop);
    EXPECT_EQ(HitTestEdge(*root, POINT { 100, 150 }).node, nullptr);
    // x = 204 is four pixels past the line and already misses, so on this side the band ends at
    // 203.
    EXPECT_EQ(HitTestEdge(*root, POINT { 204, 150 }).node, nullptr);
}

// The toolbar covers y 0 to 40, the two cells below it meet at x = 200, and the third cell starts
// at x = 400. A band that cannot be dragged ends the search in its own subtree, but not in the
// siblings that follow.
TEST_F(LayoutTest, ABandBesideAFixedSiblingAnswersNothingAndTheSearchGoesOn)
{
    auto root = Read(ToolbarTree);
    SetNodeRect(*root, 0, 0, 800, 300);
    LayoutNode& toolbar = *root->first->first;
    LayoutNode& cells = *root->first->second;
    ASSERT_EQ(RectOf(toolbar), (RECT { 0, 0, 400, 40 }));
    ASSERT_EQ(RectOf(cells), (RECT { 0, 40, 400, 300 }));

    const EdgeHit inside = HitTestEdge(*root, POINT { 198, 100 });
    EXPECT_EQ(inside.node, cells.first.get()) << "the line between the two cells";
    // The point is also two pixels from the line at x = 200, but the cells' parent is tested
    // before its children, so that inner line is not reached.
    EXPECT_EQ(HitTestEdge(*root, POINT { 198, 41 }).node, nullptr)
        << "the cells' top band lies on the fixed toolbar: their subtree gives no answer";
    EXPECT_EQ(HitTestEdge(*root, POINT { 100, 38 }).node, nullptr) << "a fixed node offers no band of its own";

    // Set by hand, so that a later subtree holds the same point.
    LayoutNode& later = *root->second;
    // Width and height stay 400 and 300 from the layout, so the point at y = 41 is now three
    // pixels below this node's top edge and far from its sides.
    later.x = 0;
    later.y = 38;
    const EdgeHit next = HitTestEdge(*root, POINT { 198, 41 });
    EXPECT_EQ(next.node, &later);
    EXPECT_EQ(next.edge, EdgeTop);
}

// The distance counts from last, not from the line at y = 50. From 49 to 89 is 40 and would leave
// the second leaf 50 - 40 = 10; from 49 to 88 is 39 and leaves 11. The size left must be above the
// minimum, not equal to it.
TEST_F(LayoutTest, ADragThatWouldLeaveTheShrinkingSideAtItsMinimumIsRefused)
{
    auto root = Read(Halves);
    SetNodeRect(*root, 0, 0, 100, 100);
    LayoutNode& a = *root->first;
    LayoutNode& b = *root->second;
    const EdgeHit hit = HitTestEdge(*root, POINT { 50, 49 });
    ASSERT_EQ(hit.node, &a);
    ASSERT_EQ(hit.edge, EdgeBottom);

    POINT last { 50, 49 };
    EXPECT_FALSE(DragSplitLine(*root, a, EdgeBottom, last, POINT { 50, 89 }, true)) << "10 left, the minimum";
    // A refused drag leaves the caller's point alone, so the next mouse move is still measured
    // from the last accepted position.
    EXPECT_EQ(last, (POINT { 50, 49 }));
    EXPECT_EQ(b.height, 50);
    EXPECT_TRUE(DragSplitLine(*root, a, EdgeBottom, last, POINT { 50, 88 }, true));
    EXPECT_EQ(a.height, 89);
    EXPECT_EQ(RectOf(b), (RECT { 0, 89, 100, 100 }));
    // Both shares are rewritten from the new heights, because a later layout works the heights out
    // from percent again.
    EXPECT_FLOAT_EQ(a.percent, 0.89f);
    EXPECT_FLOAT_EQ(b.percent, 1.0f - 0.89f);
    EXPECT_EQ(last, (POINT { 0, 88 })) << "the other coordinate becomes 0";
    EXPECT_EQ(holders[1]->cell, (RECT { 0, 89, 100, 100 })) << "the cells follow the line";

    // Counted from y = 88, a move to 9 would leave the first leaf 89 - 79 = 10, and a move to 10
    // leaves 11. The second child's top edge moves the same line as the first child's bottom edge.
    EXPECT_FALSE(DragSplitLine(*root, b, EdgeTop, last, POINT { 50, 9 }, true));
    EXPECT_TRUE(DragSplitLine(*root, b, EdgeTop, last, POINT { 50, 10 }, false));
    EXPECT_EQ(a.height, 11);
    EXPECT_EQ(holders[1]->cell, (RECT { 0, 89, 100, 100 })) << "not moved without the flag";

    SetNodeRect(*root, 0, 0, 100, 100);
    EXPECT_NEAR(a.height, 11, 1) << "the share is kept, as a float";
}

// The points do move in the first four drags, so it is the edge that causes the refusal; the last
// drag names a valid edge but changes x alone.
TEST_F(LayoutTest, OnlyTheLineBetweenSiblingsMoves)
{
    auto root = Read(Halves);
    SetNodeRect(*root, 0, 0, 100, 100);
    LayoutNode& a = *root->first;
    POINT last { 50, 49 };
    EXPECT_FALSE(DragSplitLine(*root, a, EdgeTop, last, POINT { 50, 60 }, true)) << "a first child's top edge";
    EXPECT_FALSE(DragSplitLine(*root, *root->second, EdgeBottom, last, POINT { 50, 60 }, true));
    EXPECT_FALSE(DragSplitLine(*root, a, EdgeRight, last, POINT { 60, 60 }, true)) << "no line across the split";
    EXPECT_FALSE(DragSplitLine(*root, *root, EdgeBottom, last, POINT { 50, 60 }, true));
    EXPECT_FALSE(DragSplitLine(*root, a, EdgeBottom, last, POINT { 70, 49 }, true)) << "no move along the axis";
    EXPECT_EQ(a.height, 50);
}

// A preferred height wins over the share, so a drag that changed percent alone would be undone by
// the next layout. From 29 to 49 the line moves 20, and 30 + 20 = 50 becomes the preferred height.
TEST_F(LayoutTest, ADraggedCellWithAPreferredSizeTakesItsNewSize)
{
    auto root = Read(LR"({"WinInfo": {"mode": 1}, "WinChild1": {"WinInfo": {"defaultHeight": 30}}, "WinChild2": {"WinInfo": {}}})");
    SetNodeRect(*root, 0, 0, 100, 100);
    LayoutNode& a = *root->first;
    ASSERT_EQ(a.height, 30);
    POINT last { 0, 29 };
    ASSERT_TRUE(DragSplitLine(*root, a, EdgeBottom, last, POINT { 0, 49 }, true));
    EXPECT_EQ(a.defaultHeight, 50);
    EXPECT_EQ(root->second->defaultHeight, 0);
    SetNodeRect(*root, 0, 0, 100, 200);
    EXPECT_EQ(a.height, 50);
}

// A new root takes the old one and the new cell as its children, which is why the owning pointer
// itself is passed and changes. The cell is as high as the drag is long, 50 of 1000, hence the
// shares 0.05 and 0.95.
TEST_F(LayoutTest, DraggingTheRootsEdgeInwardsAddsACell)
{
    std::unique_ptr<LayoutNode> root = Read(L"{}");
    SetNodeRect(*root, 0, 0, 200, 1000);
    // This raw pointer still names the old node once its ownership has moved to root->second.
    LayoutNode* const old = root.get();
    int edge = EdgeTop;
    POINT last { 5, 0 };
    LayoutNode* cell = InsertCellAtEdge(root, edge, last, POINT { 5, 50 }, true);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(root->first.get(), cell);
    EXPECT_EQ(root->second.get(), old);
    EXPECT_EQ(cell->parent, root.get());
    EXPECT_EQ(old->parent, root.get());
    EXPECT_EQ(root->mode, 1);
    EXPECT_FLOAT_EQ(cell->percent, 0.05f);
    EXPECT_FLOAT_EQ(old->percent, 0.95f);
    EXPECT_EQ(RectOf(*root), (RECT { 0, 0, 200, 1000 }));
    EXPECT_EQ(RectOf(*cell), (RECT { 0, 0, 200, 50 }));
    EXPECT_EQ(holders[0]->cell, (RECT { 0, 50, 200, 1000 }));
    EXPECT_EQ(cell->holder, nullptr) << "the page gives the new cell its windows";
    EXPECT_EQ(cell->hooks, &hooks);
    // The edge now names the new cell's side of the line, so the caller can pass edge and last
    // straight on to DragSplitLine: 50 to 80 adds 30 to the cell's 50.
    EXPECT_EQ(edge, EdgeBottom);
    EXPECT_EQ(last, (POINT { 0, 50 }));
    ASSERT_TRUE(DragSplitLine(*root, *cell, edge, last, POINT { 5, 80 }, true)) << "the drag goes on with the new cell";
    EXPECT_EQ(cell->height, 80);

    edge = EdgeTop;
    last = POINT { 5, 10 };
    EXPECT_EQ(InsertCellAtEdge(root, edge, last, POINT { 5, 5 }, true), nullptr) << "outwards";
    EXPECT_EQ(root->first.get(), cell);
}

// From x = 999 to 749 is 250 inwards, so the new cell takes the last 250 of the 1000 pixels.
TEST_F(LayoutTest, TheRightEdgeAddsASecondCellSideBySide)
{
    std::unique_ptr<LayoutNode> root = Read(L"{}");
    SetNodeRect(*root, 0, 0, 1000, 100);
    int edge = EdgeRight;
    POINT last { 999, 5 };
    LayoutNode* cell = InsertCellAtEdge(root, edge, last, POINT { 749, 5 }, false);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(root->second.get(), cell);
    EXPECT_EQ(root->mode, 2);
    EXPECT_EQ(RectOf(*cell), (RECT { 750, 0, 1000, 100 }));
    EXPECT_EQ(edge, EdgeLeft);

    std::unique_ptr<LayoutNode> empty = Read(L"{}");
    // Moving up from 10 to 5 is inwards at a bottom edge, so the refusal comes from the missing
    // size: reading a tree gives its root no rectangle.
    edge = EdgeBottom;
    last = POINT { 0, 10 };
    EXPECT_EQ(InsertCellAtEdge(empty, edge, last, POINT { 0, 5 }, false), nullptr) << "a root without a size";
    std::unique_ptr<LayoutNode> none;
    EXPECT_EQ(InsertCellAtEdge(none, edge, last, POINT { 0, 5 }, false), nullptr);
}

}  // namespace
