/*
 * Plays lists of events into a MarketTree and checks the nodes that result. An event is a map of
 * strings that names a function and may carry a node's data as JSON text; Walk passes the events
 * to Do one by one. Node events add a node at the current level, while level events move that
 * level down or up, so the order of events alone decides the nesting. The tests then read roots
 * directly or search it by id with FindMarketTreeNode.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/ui/MarketTree.h"

namespace {

using Event = std::map<std::wstring, std::wstring>;

Event Branch(const std::wstring& name)
{
    // The name is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    return { { L"Function", L"OnBranchNode" }, { L"JsonData", L"{\"Name\":\"" + name + L"\"}" } };
}
Event Leaf(const std::wstring& name, const std::wstring& block)
{
    return { { L"Function", L"OnLeafNode" },
             { L"JsonData", L"{\"Name\":\"" + name + L"\",\"BlockID\":\"" + block + L"\"}" } };
}
Event Ref(const std::wstring& name, const std::wstring& block)
{
    return { { L"Function", L"OnRefNode" },
             { L"JsonData", L"{\"Name\":\"" + name + L"\",\"BlockID\":\"" + block + L"\"}" } };
}
// These constants must stay above SmallWalk, which copies them during static initialisation;
// within one source file that runs in order of definition.
const Event Down { { L"Function", L"OnDownLevel" } };
const Event Up { { L"Function", L"OnUpLevel" } };
const Event Splitter { { L"Function", L"OnSplitterNode" } };

void Walk(MarketTree& tree, const std::vector<Event>& events)
{
    for (const Event& event : events) {
        // A fresh value for each event, so the null check below covers that one call to Do.
        Json::Value result;
        tree.Do(result, event);
        EXPECT_TRUE(result.isNull());
    }
}

// A (B, C), separator, D
const std::vector<Event> SmallWalk { Branch(L"A"), Down, Leaf(L"B", L"b1"), Leaf(L"C", L"c1"), Up, Splitter,
                                     Leaf(L"D", L"d1") };

}  // namespace

TEST(MarketTree, AWalkBuildsNodesInWalkOrder)
{
    Veko::Utility::Handle<MarketTree> tree(new MarketTree);
    Walk(*tree, SmallWalk);

    // Ids count up in walk order across levels: A 0, B 1, C 2, the separator 3, D 4, which leaves
    // nextId at 5. The separator is a real node with an id and the name Splitter.
    const auto& roots = tree->roots;
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0].id, 0);
    EXPECT_EQ(roots[0].name, L"A");
    EXPECT_EQ(roots[0].blockId, L"");
    EXPECT_EQ(roots[0].parentId, -1);
    ASSERT_EQ(roots[0].children.size(), 2u);
    EXPECT_EQ(roots[0].children[0].id, 1);
    EXPECT_EQ(roots[0].children[0].name, L"B");
    EXPECT_EQ(roots[0].children[0].blockId, L"b1");
    EXPECT_EQ(roots[0].children[0].parentId, 0);
    EXPECT_EQ(roots[0].children[1].id, 2);
    EXPECT_EQ(roots[0].children[1].parentId, 0);
    EXPECT_EQ(roots[1].id, 3);
    EXPECT_EQ(roots[1].name, L"Splitter");
    EXPECT_TRUE(roots[1].children.empty());
    EXPECT_EQ(roots[2].id, 4);
    EXPECT_EQ(roots[2].name, L"D");
    EXPECT_EQ(roots[2].parentId, -1);
    EXPECT_EQ(tree->nextId, 5);
}

TEST(MarketTree, FindsNodesDeepDownAndNothingForUnknownIds)
{
    MarketTree tree;
    // The ids come out as 期货 0, 上期所 1, 金属 2, 铜 3, 大商所 4, 自选 5.
    Walk(tree, { Branch(L"期货"), Down, Branch(L"上期所"), Down, Branch(L"金属"), Down, Ref(L"铜", L"cu"), Up, Up,
                 Branch(L"大商所"), Up, Leaf(L"自选", L"self") });

    const MarketTreeNode* copper = FindMarketTreeNode(3, tree.roots);
    ASSERT_NE(copper, nullptr);
    EXPECT_EQ(copper->name, L"铜");
    EXPECT_EQ(copper->blockId, L"cu");
    EXPECT_EQ(copper->parentId, 2);
    // The parent link leads back up through the levels.
    const MarketTreeNode* metals = FindMarketTreeNode(copper->parentId, tree.roots);
    ASSERT_NE(metals, nullptr);
    EXPECT_EQ(metals->name, L"金属");
    EXPECT_EQ(FindMarketTreeNode(metals->parentId, tree.roots)->name, L"上期所");

    EXPECT_EQ(FindMarketTreeNode(4, tree.roots)->parentId, 0);  // 大商所, after two levels up
    EXPECT_EQ(FindMarketTreeNode(5, tree.roots)->parentId, -1);
    EXPECT_EQ(FindMarketTreeNode(6, tree.roots), nullptr);
    // -1 is the parentId of top nodes and belongs to no node, so a climb through the parents ends
    // in null.
    EXPECT_EQ(FindMarketTreeNode(-1, tree.roots), nullptr);

    // The search returns a pointer into the tree, not to a copy, so the new name shows up in
    // roots.
    FindMarketTreeNode(3, tree.roots)->name = L"沪铜";
    EXPECT_EQ(tree.roots[0].children[0].children[0].children[0].name, L"沪铜");
}

TEST(MarketTree, ASecondWalkAppendsWithContinuingIdsUnlessCleared)
{
    MarketTree tree;
    Walk(tree, SmallWalk);
    // The first walk used ids 0 to 4, so this one gives A 5, B 6, C 7, the separator 8 and D 9.
    Walk(tree, SmallWalk);
    ASSERT_EQ(tree.roots.size(), 6u);
    EXPECT_EQ(tree.roots[3].id, 5);
    EXPECT_EQ(tree.roots[3].children[1].id, 7);
    EXPECT_EQ(tree.roots[5].id, 9);

    // Clear also restarts the ids: the last root has id 4 again, not 14.
    tree.Clear();
    Walk(tree, SmallWalk);
    ASSERT_EQ(tree.roots.size(), 3u);
    EXPECT_EQ(tree.roots[2].id, 4);
}

TEST(MarketTree, LevelChangesOutsideTheTreeChangeNothing)
{
    MarketTree tree;
    // The first Down comes before any node exists and the Ups are already at the top. None of them
    // moves the level or uses up an id, so A gets 0 and B gets 1.
    Walk(tree, { Down, Up, Up, Leaf(L"A", L"a"), Up, Leaf(L"B", L"b") });
    ASSERT_EQ(tree.roots.size(), 2u);
    EXPECT_TRUE(tree.roots[0].children.empty());
    EXPECT_EQ(tree.roots[1].id, 1);
}

TEST(MarketTree, BadEventsNeverRaise)
{
    MarketTree tree;
    // 2000 nested arrays, properly closed, so the depth is the only unusual thing about the text.
    const std::wstring deep = std::wstring(2000, L'[') + std::wstring(2000, L']');
    // The first five events still add a node each, with an empty name where the data is
    // unreadable, of the wrong shape or absent. The unknown function and the empty event add none.
    // The number 7 is accepted as a BlockID and becomes the text "7".
    Walk(tree, {
                   { { L"Function", L"OnBranchNode" }, { L"JsonData", L"{not json" } },
                   { { L"Function", L"OnLeafNode" }, { L"JsonData", L"[1,2]" } },
                   { { L"Function", L"OnRefNode" }, { L"JsonData", L"{\"Name\":{\"x\":1},\"BlockID\":7}" } },
                   { { L"Function", L"OnLeafNode" }, { L"JsonData", deep } },
                   { { L"Function", L"OnLeafNode" } },
                   { { L"Function", L"OnSomethingElse" } },
                   {},
               });
    ASSERT_EQ(tree.roots.size(), 5u);
    for (const auto& node : tree.roots) EXPECT_EQ(node.name, L"");
    EXPECT_EQ(tree.roots[2].blockId, L"7");

    // Emptied in the middle of a walk: the walk goes on at the top.
    Walk(tree, { Down });
    // Empties the list directly instead of through Clear, which removes the very node that Down
    // has just entered. The next leaf must not be attached to that lost node.
    tree.roots.clear();
    Walk(tree, { Leaf(L"X", L"x"), Up });
    ASSERT_EQ(tree.roots.size(), 1u);
    EXPECT_EQ(tree.roots[0].parentId, -1);
}
