// Reading, writing and editing the docking layout tree: defaults and their interplay, the
// stored form's round trip, splitting and removing panes, and files that are not what they
// should be.
#include <cmath>
#include <string>
#include <vector>

#include "DockTestKit.h"

namespace {

using namespace docktest;
using namespace vktframe;

// Reads one node from the members of its "WinInfo". The tree is local and ends on return, so the
// node is moved out by value; it has no children, so nothing is left pointing back at a parent
// that is gone.
DockNode ReadNode(const std::wstring& info)
{
    DockLayoutTree tree;
    auto node = tree.Parse(Parse(L"{\"WinInfo\": {" + info + L"}}"));
    return std::move(*node);
}

TEST(DockLayoutTree, StoredMembersAndTheirDefaults)
{
    // One stored text and the values it must read as, all checked on the width side.
    struct Case {
        const wchar_t* info;
        int fixWidth, minWidth, defaultWidth, fixedFlags, mode;
        bool withCaption;
        double percent;
    };
    // A fixed width also serves as the minimum if none is given, and the default is never below
    // the minimum: fixed 200 with minimum 150 gives default 150, and default 80 with minimum 120
    // gives 120. Members of the wrong type fall back, so the text "2" or 3.5 reads as mode 1 and
    // the number 1 is no caption flag. A negative minimum reads as 0, but a share of -1 is kept.
    const Case cases[] = {
        { L"", 0, 0, 0, 0, 1, false, 1.0 },
        { L"\"fixWidth\": 200", 200, 200, 200, FixedWidth, 1, false, 1.0 },
        { L"\"fixWidth\": 200, \"minWidth\": 150", 200, 150, 150, FixedWidth, 1, false, 1.0 },
        { L"\"defaultWidth\": 80, \"minWidth\": 120", 0, 120, 120, 0, 1, false, 1.0 },
        { L"\"defaultWidth\": 180, \"minWidth\": 120", 0, 120, 180, 0, 1, false, 1.0 },
        { L"\"with_caption\": 1, \"mode\": \"2\"", 0, 0, 0, 0, 1, false, 1.0 },
        { L"\"with_caption\": true, \"mode\": 2, \"percent\": 0.25", 0, 0, 0, 0, 2, true, 0.25 },
        { L"\"percent\": 1, \"minWidth\": -5, \"defaultWidth\": 0", 0, 0, 0, 0, 1, false, 1.0 },
        { L"\"percent\": \"0.3\", \"fixWidth\": 2147483647", 2147483647, 2147483647, 2147483647, FixedWidth, 1, false, 1.0 },
        { L"\"percent\": -1, \"mode\": 3.5", 0, 0, 0, 0, 1, false, -1.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.info));
        const DockNode node = ReadNode(c.info);
        EXPECT_EQ(node.fixWidth, c.fixWidth);
        EXPECT_EQ(node.minWidth, c.minWidth);
        EXPECT_EQ(node.defaultWidth, c.defaultWidth);
        EXPECT_EQ(node.fixedFlags, c.fixedFlags);
        EXPECT_EQ(node.mode, c.mode);
        EXPECT_EQ(node.withCaption, c.withCaption);
        EXPECT_DOUBLE_EQ(node.percent, c.percent);
        // The default lies above the four edge bits, which make 15 at most, so testing it for an
        // edge finds none.
        EXPECT_EQ(node.border, 0x10000) << "no edge line unless asked for";
    }
}

TEST(DockLayoutTree, BorderColourNamesEnterTheTableOnce)
{
    DockLayoutTree tree;
    // The table is filled before the parse, so the test can tell a kept colour from a newly
    // entered one.
    tree.borderColours[L"已有"] = 0x123456;
    const auto node = tree.Parse(Parse(
        L"{\"WinInfo\": {\"border\": 5, \"borderClr\": {\"top\": \"上边\", \"bottom\": \"已有\", \"left\": 7}}}"));
    // Border 5 holds the top and bottom bits only.
    EXPECT_EQ(node->border & (BorderTop | BorderBottom), BorderTop | BorderBottom);
    EXPECT_EQ(node->border & (BorderLeft | BorderRight), 0);
    EXPECT_EQ(node->borderTop, L"上边");
    EXPECT_EQ(node->borderBottom, L"已有");
    EXPECT_EQ(node->borderLeft, L"") << "a name that is no text reads empty";
    // The left name is a number and the right one is missing. Both read as empty and must not
    // enter the table, which leaves the seeded name and the new one.
    EXPECT_EQ(tree.borderColours.size(), 2u) << "empty names name no colour";
    // A new name starts as white until a theme supplies its colour.
    EXPECT_EQ(tree.borderColours.at(L"上边"), 0xFFFFFFu);
    EXPECT_EQ(tree.borderColours.at(L"已有"), 0x123456u) << "a name already there keeps its colour";
}

TEST(DockLayoutTree, TheFirstEntrysSavedWindowPositionBecomesTheRectangle)
{
    // The second entry has a position as well, with a left of 1, which must not replace the 94 of
    // the first.
    const DockNode node = ReadNode(
        L"\"contentWins\": [{\"moduleName\": \"KLineChart\", \"WindowPos\": {\"Left\": 94, \"Top\": 194, \"Width\": 312,"
        L" \"Height\": \"212\"}}, {\"WindowPos\": {\"Left\": 1}}]");
    EXPECT_EQ(node.x, 94);
    EXPECT_EQ(node.y, 194);
    EXPECT_EQ(node.width, 312);
    // The height is stored as text and reads as 0, while its three neighbours still count.
    EXPECT_EQ(node.height, 0) << "a height that is no number";
    EXPECT_EQ(FirstContentEntry(node.contentWins)[L"moduleName"].asString(), L"KLineChart");
}

TEST(DockLayoutTree, SaveThenReadKeepsEveryMemberButTheOffsets)
{
    // Nearly every member has a value other than its default, so one lost on the way shows up
    // below.
    const std::wstring stored =
        L"{\"WinInfo\": {\"mode\": 2, \"enableChangeLayoutMode\": true, \"percent\": 1, \"WaitForOtherCW\": \"X\","
        L" \"state\": 16, \"defaultState\": 5},"
        L" \"WinChild1\": {\"WinInfo\": {\"percent\": 0.3, \"caption\": \"上\", \"moduleName\": \"M\", \"fixWidth\": 200,"
        L" \"minHeight\": 60, \"defaultHeight\": 90, \"with_caption\": true, \"border\": 9,"
        L" \"borderClr\": {\"top\": \"A\", \"right\": \"B\", \"bottom\": \"C\", \"left\": \"D\"},"
        L" \"popupProperty\": {\"caption\": \"弹出\", \"style\": {\"addStyle\": \"80880000\"}}, \"ExData\": [1, \"x\"],"
        L" \"h_offset\": 4, \"w_offset\": 3, \"contentWins\": [{\"moduleName\": \"KLineChart\", \"data\": {\"a\": 1}}]}},"
        L" \"WinChild2\": {\"WinInfo\": {\"fixHeight\": 40, \"minWidth\": 70, \"defaultWidth\": 100}}}";
    DockLayoutTree tree;
    const auto first = tree.Parse(Parse(stored));
    const Json::Value saved = DockLayoutTree::Save(first.get());
    // A member the node has no place for is dropped when the tree is saved.
    EXPECT_FALSE(saved[L"WinInfo"].isMember(L"WaitForOtherCW"));
    // The caption is also written under "name", which the stored text did not have.
    EXPECT_EQ(saved[L"WinChild1"][L"WinInfo"][L"name"].asString(), L"上");
    EXPECT_FALSE(saved[L"WinChild1"][L"WinInfo"].isMember(L"h_offset"));
    EXPECT_FALSE(saved[L"WinChild1"][L"WinInfo"].isMember(L"w_offset"));

    const auto again = tree.Parse(saved);
    // The saved form is compared with its own second round and not with the input, because the
    // first save already fills in defaults and drops members.
    EXPECT_EQ(Text(DockLayoutTree::Save(again.get())), Text(saved)) << "a second round changes nothing";
    const DockNode& a = *again->child1;
    EXPECT_EQ(again->mode, 2);
    EXPECT_TRUE(again->enableChangeLayoutMode);
    EXPECT_EQ(again->state, 16);
    EXPECT_EQ(again->defaultState, 5);
    EXPECT_DOUBLE_EQ(a.percent, 0.3);
    EXPECT_EQ(a.caption, L"上");
    EXPECT_EQ(a.moduleName, L"M");
    EXPECT_EQ(a.fixWidth, 200);
    EXPECT_EQ(a.fixedFlags, FixedWidth);
    // The minimum was not stored; it follows from the fixed width of 200.
    EXPECT_EQ(a.minWidth, 200);
    EXPECT_EQ(a.minHeight, 60);
    EXPECT_EQ(a.defaultHeight, 90);
    EXPECT_TRUE(a.withCaption);
    EXPECT_EQ(a.border, 9);
    // Joined in the order top, right, bottom, left, so two swapped names would show as well.
    EXPECT_EQ(a.borderTop + a.borderRight + a.borderBottom + a.borderLeft, L"ABCD");
    EXPECT_EQ(a.popupProperty[L"caption"].asString(), L"弹出");
    EXPECT_EQ(Text(a.exData), "[1,\"x\"]\n");
    EXPECT_EQ(a.contentWins[0][L"data"][L"a"].asInt(), 1);
    // The input had offsets of 4 and 3, so the zeros show that they were lost in the saving and
    // not missing from the start.
    EXPECT_EQ(a.hOffset, 0) << "offsets are not written";
    EXPECT_EQ(a.wOffset, 0);
    const DockNode& b = *again->child2;
    // Only the fixed height sets a flag; a minimum or default width does not make the width fixed.
    EXPECT_EQ(b.fixedFlags, FixedHeight);
    EXPECT_EQ(b.fixHeight, 40);
    EXPECT_EQ(b.minWidth, 70);
    EXPECT_EQ(b.defaultWidth, 100);
    EXPECT_TRUE(DockLayoutTree::Save(nullptr).isNull());
}

TEST(DockLayoutTree, SplittingAPaneGivesTheInnerNodeItsShareAndHalvesBelow)
{
    DockLayoutTree tree;
    // State 17 is 16 + 1, maximised and active.
    tree.root = tree.Parse(Parse(Split(1, L"\"percent\": 0.7", L"\"percent\": 0.3, \"state\": 17, \"fixHeight\": 30")));
    // Set by hand on the parent, since the split has to clear the maximised bit further up as
    // well.
    tree.root->state |= StateMaximised;
    DockNode& pane = *tree.root->child2;
    // No layout has run, so these stand in for a placed pane and show that the new inner node
    // takes over its rectangle.
    pane.x = 5;
    pane.height = 90;
    DockNode* fresh = tree.SplitPane(pane, SplitSideBySide);
    ASSERT_TRUE(fresh);
    // Read again, because the root's second child is now the inner split. The reference to the
    // pane stays good: its node is handed over to the new parent and not copied.
    DockNode& inner = *tree.root->child2;
    EXPECT_EQ(inner.mode, SplitSideBySide);
    // The inner node takes the pane's 0.3 of the parent, so the 0.7 beside it is undisturbed, and
    // the two panes below share the inner node at 0.5 each.
    EXPECT_DOUBLE_EQ(inner.percent, 0.3);
    EXPECT_EQ(inner.x, 5);
    EXPECT_EQ(inner.height, 90);
    // The fixed height goes to the inner node too, which now fills that place in the parent.
    EXPECT_EQ(inner.fixHeight, 30);
    EXPECT_EQ(inner.parent, tree.root.get());
    EXPECT_EQ(inner.child1.get(), &pane);
    EXPECT_EQ(inner.child2.get(), fresh);
    EXPECT_EQ(pane.parent, &inner);
    EXPECT_EQ(fresh->parent, &inner);
    EXPECT_DOUBLE_EQ(pane.percent, 0.5);
    EXPECT_DOUBLE_EQ(fresh->percent, 0.5);
    EXPECT_EQ(pane.state, 0) << "the maximised and active bits go";
    EXPECT_EQ(inner.state, 0);
    // The active bit moves from the old pane to the new one, so the tree still has a single active
    // pane.
    EXPECT_EQ(fresh->state, StateActive);
    EXPECT_EQ(fresh->border, 15) << "a pane the program makes draws all four edges";
    // A new pane starts with one active content entry that names no module, not with an empty
    // list.
    EXPECT_EQ(Text(fresh->contentWins), "[{\"active\":true,\"caption\":\"\",\"data\":null,\"moduleName\":\"\"}]\n");
    EXPECT_FALSE(tree.root->Has(StateMaximised));

    // Splitting the root makes a new root.
    DockLayoutTree single;
    single.root = single.Parse(Parse(L"{\"WinInfo\": {\"percent\": 0.4}}"));
    // Kept as a raw pointer, since ownership passes to the new root while the node itself lives
    // on.
    DockNode* const old = single.root.get();
    single.SplitPane(*old, SplitStacked);
    EXPECT_EQ(single.root->child1.get(), old);
    EXPECT_EQ(single.root->parent, nullptr);
    // The new root takes over the old one's share of 0.4, as an inner node does.
    EXPECT_DOUBLE_EQ(single.root->percent, 0.4);
}

TEST(DockLayoutTree, RemovingAPaneLiftsItsSibling)
{
    DockLayoutTree tree;
    tree.root = tree.Parse(Parse(L"{\"WinInfo\": {\"mode\": 1}, \"WinChild1\": {\"WinInfo\": {\"caption\": \"a\"}},"
                                 L" \"WinChild2\": " + Split(2, L"\"caption\": \"b\", \"state\": 16", L"\"caption\": \"c\"") +
                                 L"}"));
    // A value unlike the defaults, so the share found on the lifted pane can only have come from
    // here.
    tree.root->child2->percent = 0.6;
    // Both pointers are taken before the removal, since the split that holds them goes away with
    // it. The first is dead afterwards; the second stays valid.
    DockNode* const b = tree.root->child2->child1.get();
    DockNode* const c = tree.root->child2->child2.get();
    // A split with one child has no meaning, so removing b also removes the inner split and c
    // takes its place under the root.
    ASSERT_TRUE(tree.RemovePane(*b));
    EXPECT_EQ(tree.root->child2.get(), c);
    EXPECT_EQ(c->parent, tree.root.get());
    EXPECT_DOUBLE_EQ(c->percent, 0.6) << "the parent's share";

    DockNode* const a = tree.root->child1.get();
    // The same rule at the top: the root split goes, and the remaining pane becomes the root, with
    // no parent and the whole share.
    ASSERT_TRUE(tree.RemovePane(*c));
    EXPECT_EQ(tree.root.get(), a);
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_DOUBLE_EQ(a->percent, 1.0);

    // The text is taken first, to show that the refused removal changes nothing.
    const std::string before = Text(DockLayoutTree::Save(tree.root.get()));
    EXPECT_FALSE(tree.RemovePane(*a)) << "the last pane stays";
    EXPECT_EQ(Text(DockLayoutTree::Save(tree.root.get())), before);
    EXPECT_EQ(tree.root.get(), a);
}

TEST(DockLayoutTree, PanesAreFoundDepthFirstAmongDockedFramedOnes)
{
    // The left half is 200 wide and stacks two panes, the lower of which has state 4, popped out.
    // The right half is one pane from x = 200 to 400.
    DockLayoutTree tree = LaidOut(L"{\"WinInfo\": {\"mode\": 2}, \"WinChild1\": {\"WinInfo\": {\"mode\": 1, \"percent\": 0.5},"
                                  L" \"WinChild1\": {}, \"WinChild2\": {\"WinInfo\": {\"state\": 4}}}, \"WinChild2\": {}}",
                                  400, 200);
    DockNode* const topLeft = tree.root->child1->child1.get();
    DockNode* const popped = tree.root->child1->child2.get();
    DockNode* const right = tree.root->child2.get();
    EXPECT_EQ(DockLayoutTree::FirstPane(tree.root.get()), topLeft);
    EXPECT_EQ(DockLayoutTree::FirstPane(nullptr), nullptr);

    // The caller's test decides which panes count, so the tree need not know which of them have a
    // frame.
    const auto all = [](const DockNode&) { return true; };
    const auto notRight = [&](const DockNode& pane) { return &pane != right; };
    EXPECT_EQ(tree.PaneAt(POINT { 10, 10 }, all), topLeft);
    EXPECT_EQ(tree.PaneAt(POINT { 0, 10 }, all), nullptr) << "the outline is outside the frame rectangle";
    // Two docked panes would split the height at 100 and y = 150 would fall in the lower one. With
    // that one out, the upper pane gets all 200.
    EXPECT_EQ(tree.PaneAt(POINT { 10, 150 }, all), topLeft) << "the popped-out pane's place is its sibling's";
    EXPECT_EQ(tree.PaneAt(POINT { 300, 100 }, all), right);
    EXPECT_EQ(tree.PaneAt(POINT { 300, 100 }, notRight), nullptr);
    // The left and the right pane count; the popped-out one does not, although the test accepts
    // every pane.
    EXPECT_EQ(tree.DockedPaneCount(all), 2);
    EXPECT_EQ(tree.DockedPaneCount(notRight), 1);
    (void)popped;
}

TEST(DockLayoutTree, ThePaneFrameRectangleKeepsInsideTheOutline)
{
    struct Case {
        int x, y, width, height, hOffset, wOffset;
        RECT expected;
    };
    // One pixel of outline and the offsets come off each side. In the second case, left is 10 + 3
    // + 1 = 14, right is 110 - 3 - 1 = 106, top is 20 + 5 + 1 = 26 and bottom is 70 - 5 - 1 = 64.
    const Case cases[] = {
        { 0, 0, 100, 50, 0, 0, { 1, 1, 99, 49 } },
        { 10, 20, 100, 50, 5, 3, { 14, 26, 106, 64 } },
        { 0, 0, 2, 2, 0, 0, { 1, 1, -1, -1 } },
    };
    for (const Case& c : cases) {
        DockNode pane;
        pane.x = c.x;
        pane.y = c.y;
        pane.width = c.width;
        pane.height = c.height;
        pane.hOffset = c.hOffset;
        pane.wOffset = c.wOffset;
        const RECT r = PaneFrameRect(pane);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

// Files as they come: each reads into a tree that lays out and saves.
TEST(DockLayoutTree, BadFilesGiveTreesThatLayOut)
{
    // Children that are no objects, a split with one child, members of the wrong type, shares that
    // are negative or huge, fixed extents at the integer limit, and roots that are no objects.
    const std::vector<std::wstring> files {
        L"{\"WinChild1\": 5, \"WinChild2\": {}}",
        L"{\"WinChild1\": \"text\", \"WinChild2\": [1, 2]}",
        L"{\"WinChild1\": {\"WinInfo\": {}}}",
        L"{\"WinChild2\": {}}",
        L"{\"WinInfo\": [1]}",
        L"{\"WinInfo\": {\"borderClr\": [\"a\"], \"contentWins\": [{\"WindowPos\": [3]}]}}",
        L"{\"WinInfo\": {\"percent\": -1}, \"WinChild1\": {\"WinInfo\": {\"percent\": -1}}, \"WinChild2\": {}}",
        L"{\"WinInfo\": {\"mode\": 2}, \"WinChild1\": {\"WinInfo\": {\"percent\": 1e300}}, \"WinChild2\": {}}",
        L"{\"WinInfo\": {\"mode\": 1}, \"WinChild1\": {\"WinInfo\": {\"fixHeight\": 2147483647}}, \"WinChild2\": "
        L"{\"WinInfo\": {\"fixHeight\": 2147483647}}}",
        L"{\"WinInfo\": {\"mode\": 7}, \"WinChild1\": {\"WinInfo\": {\"fixWidth\": 2147483647, \"defaultHeight\": "
        L"2147483647}}, \"WinChild2\": {\"WinInfo\": {\"contentWins\": 12, \"popupProperty\": \"x\"}}}",
        L"[]",
        L"null",
    };
    // At 144 DPI extents are scaled by 144 / 96 = 1.5, so the 2147483647 in two of the files no
    // longer fits an int after scaling.
    PinnedDpi screen(144);
    for (const std::wstring& file : files) {
        SCOPED_TRACE(platform::WideToUtf8(file));
        DockLayoutTree tree = LaidOut(file, 640, 480);
        // Even an array or a null gives a root, so callers need not handle a missing tree.
        ASSERT_TRUE(tree.root);
        // The sizes must stay inside the 640 by 480 client area and never go negative, whatever
        // the file asked for.
        for (DockNode* node : { tree.root->child1.get(), tree.root->child2.get() }) {
            // Some files leave the root as a single pane, which has no children to check.
            if (!node) continue;
            EXPECT_GE(node->width, 0);
            EXPECT_GE(node->height, 0);
            EXPECT_LE(node->width, 640);
            EXPECT_LE(node->height, 480);
        }
        EXPECT_TRUE(DockLayoutTree::Save(tree.root.get()).isObject());
        // The answer is not compared: the call only has to cope with each of these trees at the
        // middle of the area.
        int edge = 0;
        tree.HitEdge(MAKELPARAM(320, 240), edge);
    }
}

TEST(DockLayoutTree, AShareThatIsNoNumberReadsAsTheWhole)
{
    Json::Value stored = Parse(L"{\"WinInfo\": {}}");
    // Set on the value directly, since JSON text has no way to write this number.
    stored[L"WinInfo"][L"percent"] = std::nan("");
    DockLayoutTree tree;
    EXPECT_DOUBLE_EQ(tree.Parse(stored)->percent, 1.0);
    // Infinity is tried as well: it is a number to compare with, but no share can be worked out
    // from it.
    stored[L"WinInfo"][L"percent"] = HUGE_VAL;
    EXPECT_DOUBLE_EQ(tree.Parse(stored)->percent, 1.0);
}

TEST(DockLayoutTree, AFileNestedTenThousandDeepStopsAtTheReader)
{
    std::wstring text;
    // The braces are balanced, so the depth is the only reason to refuse the text.
    for (int i = 0; i < 10000; ++i) text += L"{\"WinChild1\": ";
    text += L"{}";
    for (int i = 0; i < 10000; ++i) text += L"}";
    Json::Value value;
    bool parsed = false;
    // The reader may answer false or throw, and either counts as a refusal. What must not happen
    // is recursion until the stack runs out.
    try {
        parsed = Json::Reader().parse(text, value);
    } catch (const std::exception&) {
        parsed = false;
    }
    EXPECT_FALSE(parsed);
    DockLayoutTree tree;
    // A caller that ignores the refusal still gets a root that can be laid out from whatever the
    // value holds.
    tree.root = tree.Parse(value);
    tree.SetRootRect(RECT { 0, 0, 100, 100 });
    EXPECT_TRUE(tree.root);
}

}  // namespace
