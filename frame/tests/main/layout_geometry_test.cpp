// The rectangles a layout tree gives its nodes and cells, and the walks over its leaves.
#include <climits>
#include <cstdint>
#include <functional>

#include "HeadlessEnvironment.h"
#include "LayoutFixture.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace layout_geometry_test {

namespace {

using layouttest::LayoutTest;
using layouttest::RectOf;

// Two leaves under a root of the given mode; each leaf's WinInfo members as JSON text.
std::wstring Split(int mode, const std::wstring& first, const std::wstring& second)
{
    // The member text goes between the braces of WinInfo as it stands, so it must be members
    // without outer braces. Empty text gives a leaf with the default settings.
    return L"{\"WinInfo\": {\"mode\": " + std::to_wstring(mode) + L"}, \"WinChild1\": {\"WinInfo\": {" + first +
           L"}}, \"WinChild2\": {\"WinInfo\": {" + second + L"}}}";
}

// The rows of the table are aggregates, so the order of these members is the order of the values
// there. Rectangles are left, top, right, bottom, not position and size.
struct SplitCase {
    const char* name;
    int mode;
    const wchar_t* first;
    const wchar_t* second;
    RECT root;
    RECT expectedFirst;
    RECT expectedSecond;
};

// The order of the rules matters where a child has several settings. A child that is out of the
// layout comes first, even with a fixed size; then a fixed or preferred size that fits; then the
// first child's share. The second child takes the rest, and its own percent of 0.9 plays no part.
TEST_F(LayoutTest, SplitsFollowTheFirstRuleThatApplies)
{
    // A quarter of 800 puts the line at 10 + 200 = 210. A fixed height of 120 does not fit into
    // 100, so the share of 0.4 gives 40. A fixed second width of 60 leaves 1000 - 60 = 940
    // whatever the share. A minimum height of 100 acts as the second child's preferred height and
    // leaves 900. Shares outside 0 to 1 end at the node's edges.
    const SplitCase cases[] = {
        { "a share of the height", 1, L"\"percent\": 0.3", L"", { 0, 0, 200, 1000 }, { 0, 0, 200, 300 }, { 0, 300, 200, 1000 } },
        { "a share of the width", 2, L"\"percent\": 0.25", L"\"percent\": 0.9", { 10, 20, 810, 120 },
          { 10, 20, 210, 120 }, { 210, 20, 810, 120 } },
        { "a fixed size not below the height gives the share", 1, L"\"fixHeight\": 120, \"percent\": 0.4", L"",
          { 0, 0, 50, 100 }, { 0, 0, 50, 40 }, { 0, 40, 50, 100 } },
        { "a fixed size below the height", 1, L"\"fixHeight\": 120, \"percent\": 0.4", L"", { 0, 0, 50, 1000 },
          { 0, 0, 50, 120 }, { 0, 120, 50, 1000 } },
        { "a fixed second child", 2, L"\"percent\": 0.1", L"\"fixWidth\": 60", { 0, 0, 1000, 30 }, { 0, 0, 940, 30 },
          { 940, 0, 1000, 30 } },
        { "a popped-out first child leaves all to the second from the node's position", 1, L"\"state\": 256",
          L"", { 5, 7, 105, 507 }, { 5, 7, 105, 7 }, { 5, 7, 105, 507 } },
        { "a popped-out fixed first child", 1, L"\"state\": 256, \"fixHeight\": 20", L"", { 0, 0, 10, 100 },
          { 0, 0, 10, 0 }, { 0, 0, 10, 100 } },
        { "a popped-out second child beside a fixed first", 1, L"\"fixHeight\": 20", L"\"state\": 256",
          { 0, 0, 10, 100 }, { 0, 0, 10, 100 }, { 0, 100, 10, 100 } },
        { "a popped-out second child", 2, L"\"percent\": 0.5", L"\"state\": 256", { 0, 0, 100, 10 }, { 0, 0, 100, 10 },
          { 100, 0, 100, 10 } },
        { "a hidden first child", 1, L"\"defaultState\": 16, \"fixHeight\": 30", L"", { 0, 0, 10, 100 },
          { 0, 0, 10, 0 }, { 0, 0, 10, 100 } },
        { "a hidden second child", 1, L"\"percent\": 0.2", L"\"state\": 16", { 0, 0, 10, 100 }, { 0, 0, 10, 100 },
          { 0, 100, 10, 100 } },
        { "a maximised first child", 2, L"\"state\": 4096, \"percent\": 0.2", L"", { 0, 0, 100, 10 },
          { 0, 0, 100, 10 }, { 100, 0, 100, 10 } },
        { "a maximised second child", 2, L"\"percent\": 0.2", L"\"state\": 4096", { 0, 0, 100, 10 }, { 0, 0, 0, 10 },
          { 0, 0, 100, 10 } },
        { "a preferred first size", 1, L"\"defaultHeight\": 300, \"percent\": 0.75", L"", { 0, 0, 10, 1000 },
          { 0, 0, 10, 300 }, { 0, 300, 10, 1000 } },
        { "a preferred first size too large for the node", 1, L"\"defaultHeight\": 3000, \"percent\": 0.75", L"",
          { 0, 0, 10, 1000 }, { 0, 0, 10, 750 }, { 0, 750, 10, 1000 } },
        { "a preferred second size", 1, L"\"percent\": 0.75", L"\"minHeight\": 100", { 0, 0, 10, 1000 },
          { 0, 0, 10, 900 }, { 0, 900, 10, 1000 } },
        { "a share above one", 1, L"\"percent\": 10", L"", { 0, 0, 10, 100 }, { 0, 0, 10, 100 }, { 0, 100, 10, 100 } },
        { "a negative share", 1, L"\"percent\": -3", L"", { 0, 0, 10, 100 }, { 0, 0, 10, 0 }, { 0, 0, 10, 100 } },
        { "a share beyond any float", 1, L"\"percent\": 1e300", L"", { 0, 0, 10, 100 }, { 0, 0, 10, 100 },
          { 0, 100, 10, 100 } },
        { "a fixed size at the end of the int range", 1, L"\"fixHeight\": 2147483647, \"percent\": 0.5", L"",
          { 0, 0, 10, 100 }, { 0, 0, 10, 50 }, { 0, 50, 10, 100 } },
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = Read(Split(c.mode, c.first, c.second));
        SetNodeRect(*root, c.root.left, c.root.top, c.root.right, c.root.bottom);
        EXPECT_EQ(RectOf(*root->first), c.expectedFirst);
        EXPECT_EQ(RectOf(*root->second), c.expectedSecond);
    }
}

// When both children prefer a size, neither grows: 300 + 500 leaves 200 of the 1000 pixels unused.
// In 600 the first still takes its 300, and the second drops from 500 to 300.
TEST_F(LayoutTest, ChildrenThatBothPreferASizeKeepTheirSizesAndTheSecondStillFits)
{
    auto root = Read(Split(1, L"\"defaultHeight\": 300", L"\"defaultHeight\": 500"));
    root->first->height = 300;
    root->second->height = 500;
    SetNodeRect(*root, 0, 0, 10, 1000);
    EXPECT_EQ(root->first->height, 300);
    EXPECT_EQ(root->second->height, 500) << "the sizes stay";
    SetNodeRect(*root, 0, 0, 10, 600);
    EXPECT_EQ(root->first->height, 300);
    EXPECT_EQ(root->second->height, 300) << "the second is cut to what is left";
    EXPECT_EQ(root->second->y, 300);

    // With both children hidden there is no one to give the space to, so the heights set here
    // survive the layout.
    auto hidden = Read(Split(1, L"\"state\": 16", L"\"state\": 16"));
    hidden->first->height = 70;
    hidden->second->height = 20;
    SetNodeRect(*hidden, 0, 0, 10, 100);
    EXPECT_EQ(hidden->first->height, 70) << "both hidden: nothing changes";
    EXPECT_EQ(hidden->second->height, 20);
}

// SetNodeRect stores the rectangle, splits it down the tree and places the holders of the shown
// leaves. The first cell is 400 x 30 less 5 at either side and 2 at top and bottom. Holders are
// numbered in the order in which the leaves are read.
TEST_F(LayoutTest, LayingOutPlacesTheShownHoldersInTheirCells)
{
    auto root = Read(LR"({"WinInfo": {"mode": 1},
        "WinChild1": {"WinInfo": {"fixHeight": 30, "h_offset": 2, "w_offset": 5}},
        "WinChild2": {"WinInfo": {"mode": 2, "percent": 0.5},
            "WinChild1": {"WinInfo": {"percent": 0.25}},
            "WinChild2": {"WinInfo": {"state": 256}}}})");
    ASSERT_EQ(holders.size(), 3u);
    SetNodeRect(*root, 0, 0, 400, 300);
    EXPECT_EQ(holders[0]->cell, (RECT { 5, 2, 395, 28 }));
    EXPECT_EQ(holders[1]->cell, (RECT { 0, 30, 400, 300 })) << "its popped-out sibling leaves it all";
    EXPECT_EQ(holders[2]->placements, 0) << "a popped-out cell is not placed";
    EXPECT_EQ(holders[0]->placements, 1);

    LayoutSubtree(*root, false);
    EXPECT_EQ(holders[0]->placements, 1) << "no placement without the flag";
    // The count of 2 also shows that the call without the flag placed nothing here: one placement
    // came from SetNodeRect, the other from this call.
    LayoutSubtree(*root->second->first, true);
    EXPECT_EQ(holders[1]->placements, 2) << "a leaf laid out alone is placed";

    // The root takes on the empty size, but its holders stay at their last places instead of
    // shrinking to nothing.
    SetNodeRect(*root, 0, 0, 400, 0);
    EXPECT_EQ(root->height, 0);
    EXPECT_EQ(holders[0]->placements, 1) << "an empty rectangle lays nothing out";

    // Being hidden does not keep a lone root from being placed. Its cell runs from 10 + 7 = 17 to
    // 110 - 7 = 103 in height; the width of 2 is less than the offset of 3, so left and right both
    // end at 12.
    auto lone = Read(LR"({"WinInfo": {"h_offset": 7, "w_offset": 3, "state": 16}})");
    SetNodeRect(*lone, 10, 10, 12, 110);
    EXPECT_EQ(holders.back()->cell, (RECT { 12, 17, 12, 103 })) << "a lone root is placed inside its offsets";
}

// A split needs both children. The share of 0.5 therefore goes unused, and the single child keeps
// its zero rectangle.
TEST_F(LayoutTest, AnInnerNodeWithOneChildGivesItNoRectangle)
{
    auto root = Read(LR"({"WinInfo": {}, "WinChild1": {"WinInfo": {"percent": 0.5}}})");
    SetNodeRect(*root, 0, 0, 100, 100);
    EXPECT_EQ(RectOf(*root->first), (RECT {}));
    EXPECT_EQ(holders[0]->placements, 0);
}

// Offsets come off opposite sides alike, as in 10 + 5 = 15 and 110 - 5 = 105. Where they do not
// fit, the cell shrinks to nothing at the leaf's right or bottom edge instead of turning round. A
// leaf 2 pixels across is empty even without an offset, and then lies at its left or top edge.
TEST_F(LayoutTest, CellRectanglesLeaveTheOffsetsAndNeverTurnNegative)
{
    struct Case {
        const char* name;
        RECT node;
        int wOffset, hOffset;
        RECT expected;
    };
    const Case cases[] = {
        { "inside the offsets", { 10, 20, 110, 70 }, 5, 3, { 15, 23, 105, 67 } },
        { "a leaf 2 pixels wide has no width", { 10, 20, 12, 70 }, 0, 0, { 10, 20, 10, 70 } },
        { "a leaf 2 pixels high has no height", { 10, 20, 110, 22 }, 4, 0, { 14, 20, 106, 20 } },
        { "offsets larger than the leaf", { 10, 20, 30, 40 }, 50, INT_MAX, { 30, 40, 30, 40 } },
        { "a leaf at the end of the int range", { INT_MAX - 10, 0, INT_MAX, 10 }, INT_MAX, 0,
          { INT_MAX, 0, INT_MAX, 10 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bare node without host, hooks or holder will do, as CellRect works from the leaf's
        // position, size and offsets.
        LayoutNode leaf;
        leaf.x = c.node.left;
        leaf.y = c.node.top;
        leaf.width = c.node.right - c.node.left;
        leaf.height = c.node.bottom - c.node.top;
        leaf.wOffset = c.wOffset;
        leaf.hOffset = c.hOffset;
        EXPECT_EQ(CellRect(leaf), c.expected);
    }
}

// Every node of a tree laid out over bad sizes keeps a rectangle that is neither negative nor
// past the end of the int range.
void ExpectSaneRectangles(const LayoutNode& node)
{
    EXPECT_GE(node.width, 0);
    EXPECT_GE(node.height, 0);
    // The sum is taken in 64 bits, because in int it could overflow, which is undefined, and the
    // check would prove nothing.
    EXPECT_LE(std::int64_t { node.x } + node.width, INT_MAX);
    EXPECT_LE(std::int64_t { node.y } + node.height, INT_MAX);
    // A node may have just one child, so the two are tested separately before the walk goes down.
    if (node.first) ExpectSaneRectangles(*node.first);
    if (node.second) ExpectSaneRectangles(*node.second);
}

TEST_F(LayoutTest, BadSizesGiveNoNegativeOrOverflowingRectangles)
{
    auto root = Read(LR"({"WinInfo": {"mode": 2},
        "WinChild1": {"WinInfo": {"percent": 1e300, "fixWidth": 2147483647, "h_offset": 2147483647}},
        "WinChild2": {"WinInfo": {"mode": 1, "percent": -1e300},
            "WinChild1": {"WinInfo": {"defaultHeight": 2147483647, "w_offset": 2147483640}},
            "WinChild2": {"WinInfo": {"minHeight": 2147483647, "percent": "x"}}}})");
    // From INT_MIN to INT_MAX is more than an int can hold, so a plain right - left would overflow
    // here.
    SetNodeRect(*root, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    ExpectSaneRectangles(*root);
    SetNodeRect(*root, 100, 100, 50, 50);
    EXPECT_EQ(root->width, 0) << "a rectangle given backwards is empty";
    // After the two bad rectangles a usual one lets the extreme settings act on real space, and
    // the holders' cells are checked on its result.
    SetNodeRect(*root, 0, 0, 1000, 1000);
    ExpectSaneRectangles(*root);
    for (const auto& holder : holders) {
        EXPECT_LE(holder->cell.left, holder->cell.right);
        EXPECT_LE(holder->cell.top, holder->cell.bottom);
    }
    // One leaf alone has a minimum height of INT_MAX, so adding the others to it in int would
    // overflow.
    EXPECT_EQ(SubtreeMinSize(*root, AxisHeight), INT_MAX) << "the sum stops at the end of the range";
}

// Fixed sizes count as minimums, and a leaf that states none counts 10 high and 150 wide. Leaves
// side by side still add their heights, so the result can be more than the layout needs. The
// popped-out leaf is left out.
TEST_F(LayoutTest, MinimumSizesAddUpOverTheShownLeaves)
{
    auto root = Read(LR"({"WinInfo": {"mode": 1},
        "WinChild1": {"WinInfo": {"fixHeight": 30, "fixWidth": 40}},
        "WinChild2": {"WinInfo": {"mode": 2},
            "WinChild1": {"WinInfo": {"minHeight": 25, "minWidth": 60}},
            "WinChild2": {"WinInfo": {"mode": 1},
                "WinChild1": {"WinInfo": {}},
                "WinChild2": {"WinInfo": {"state": 256}}}}})");
    EXPECT_EQ(SubtreeMinSize(*root, AxisHeight), 30 + 25 + 10) << "whatever the split directions";
    EXPECT_EQ(SubtreeMinSize(*root, AxisWidth), 40 + 60 + 150);
    // Maximised and hidden leaves drop out like the popped-out one, so of 30 + 25 + 10 only the
    // last 10 remains.
    root->second->first->state = NodeMaximised;
    root->first->state = NodeHidden;
    EXPECT_EQ(SubtreeMinSize(*root, AxisHeight), 10);
}

TEST_F(LayoutTest, LeavesAreFoundAtPointsOfTheHostAndOfTheScreen)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, HWND(), HMENU()));
    // The tree is parsed here without Read because its nodes need a real host window, through
    // which screen points are converted.
    auto root = ParseLayoutNode(layouttest::ParseJson(Split(2, L"\"percent\": 0.5", L"")), LayoutFormat::Frame,
                                host.GetSafeHwnd(), &hooks);
    SetNodeRect(*root, 0, 0, 400, 300);
    // x = 199 and x = 200 are the pixels on either side of the line. A leaf owns its left and top
    // edges but not its right and bottom ones, so neighbours do not share a point.
    EXPECT_EQ(LeafAtPoint(*root, POINT { 199, 299 }), root->first.get());
    EXPECT_EQ(LeafAtPoint(*root, POINT { 200, 0 }), root->second.get());
    EXPECT_EQ(LeafAtPoint(*root, POINT { 400, 10 }), nullptr) << "right and bottom edges lie outside";
    // The host stands at (100, 50), so this screen point is (210, 10) in the host, to the right of
    // the line at 200.
    EXPECT_EQ(LeafAtScreenPoint(*root, POINT { 310, 60 }), root->second.get());
    EXPECT_EQ(LeafAtScreenPoint(*root, POINT { 99, 60 }), nullptr);
    host.DestroyWindow();
    EXPECT_EQ(LeafAtScreenPoint(*root, POINT { 310, 60 }), nullptr) << "no host, no screen";
}

// The leaf's own state is set first, and the walk then works out the bits of its parents. A split
// counts as popped out when both children are, while one docked child is enough to clear it.
TEST_F(LayoutTest, PoppedAndMaximisedBitsClimbTheTree)
{
    auto root = Read(LR"({"WinInfo": {}, "WinChild1": {"WinInfo": {},
        "WinChild1": {"WinInfo": {}}, "WinChild2": {"WinInfo": {}}}, "WinChild2": {"WinInfo": {}}})");
    LayoutNode& split = *root->first;
    LayoutNode& a = *split.first;
    LayoutNode& b = *split.second;
    a.state = NodePoppedOut;
    PropagatePopped(a);
    EXPECT_EQ(split.state, 0u) << "the sibling is docked: the walk stops";
    b.state = NodePoppedOut;
    PropagatePopped(b);
    EXPECT_EQ(split.state, NodePoppedOut);
    // The walk from b marks the split and leaves the root alone, because the root's second child
    // is still docked; that child is the one window counted next.
    EXPECT_EQ(root->state, 0u);
    EXPECT_EQ(CountDockedContentWindows(*root), 1);
    // The root's bit is set by hand against the state of its children, so that the clearing walk
    // has two levels to climb.
    root->state = NodePoppedOut;
    a.state = 0;
    PropagatePopped(a);
    EXPECT_EQ(split.state, 0u);
    EXPECT_EQ(root->state, 0u) << "a docked node clears the bit all the way up";
    EXPECT_EQ(CountDockedContentWindows(*root), 2);

    a.state = NodeMaximised;
    // Unlike the popped-out bit, the maximised bit climbs although the sibling does not have it.
    // The rectangle goes to the leaf and to the split above it.
    PropagateMaximised(a, RECT { 0, 0, 640, 480 });
    EXPECT_EQ(split.state, NodeMaximised);
    EXPECT_EQ(root->state, NodeMaximised);
    EXPECT_EQ(RectOf(a), (RECT { 0, 0, 640, 480 }));
    EXPECT_EQ(split.width, 640);
    // Clearing follows the same order: the leaf's state goes to 0 first, then the same walk takes
    // the bit off its parents.
    a.state = 0;
    PropagateMaximised(a, RECT {});
    EXPECT_EQ(split.state, 0u);
    EXPECT_EQ(root->state, 0u);
}

TEST_F(LayoutTest, FreeingATreeReleasesEveryHolder)
{
    auto root = Read(Split(1, L"", L""));
    ASSERT_EQ(holders.size(), 2u);
    // The tree is handed over and must not be used after this call. The holders belong to the
    // fixture, so their flags can still be read.
    FreeLayoutTree(std::move(root));
    EXPECT_TRUE(holders[0]->released);
    EXPECT_TRUE(holders[1]->released);
    FreeLayoutTree(nullptr);
}

}  // namespace

}  // namespace layout_geometry_test
