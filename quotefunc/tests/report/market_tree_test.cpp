// The report's market tree from walk events, and from the real walk of the user's market over
// a block store of its own.
#include <gtest/gtest.h>

#include "blocks/BlockFixtures.h"
#include "blocks/UserMarketMgr.h"
#include "report/MarketTree.h"

namespace markettreetest {

using Veko::Utility::Handle;
using zrfunc::MarketTree;
using zrfunc::ReportMarketNode;
using Events = std::vector<std::map<std::wstring, std::wstring>>;

// Without JSON the event has no JsonData key at all, which differs from a key with an empty text.
std::map<std::wstring, std::wstring> Event(const std::wstring& function, const std::wstring& json = L"")
{
    if (json.empty()) return { { L"Function", function } };
    return { { L"Function", function }, { L"JsonData", json } };
}

// Feeds the events to the tree one by one, as a walk would. The tree must leave each result null.
void Walk(MarketTree& tree, const Events& events)
{
    for (const auto& event : events) {
        Json::Value result;
        tree.Do(result, event);
        EXPECT_TRUE(result.isNull());
    }
}

// Collects the ids of one level only and does not go down into the children.
std::vector<int> Ids(const std::vector<ReportMarketNode>& nodes)
{
    std::vector<int> ids;
    for (const auto& node : nodes) ids.push_back(node.id);
    return ids;
}

TEST(ReportMarketTree, OneBranchWithTwoLeavesNumbersInEventOrder)
{
    // The tree gets block names through this function. An empty answer means that there is no such
    // block.
    MarketTree tree([](const std::wstring&) { return std::wstring(); });
    Walk(tree, { Event(L"OnBranchNode", LR"({"Name": "期货"})"), Event(L"OnDownLevel"),
                 Event(L"OnLeafNode", LR"({"Name": "上期所", "BlockID": "B1"})"), Event(L"OnSplitterNode"),
                 Event(L"OnRefNode", LR"({"Name": "引用", "BlockID": "R1"})"), Event(L"OnUpLevel") });
    ASSERT_EQ(tree.roots.size(), 1u);
    const ReportMarketNode& branch = tree.roots[0];
    EXPECT_EQ(branch.name, L"期货");
    // The branch took id 0. Leaf, splitter and reference follow with 1, 2 and 3, so a splitter
    // uses up an id as well.
    EXPECT_EQ(Ids(branch.children), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(branch.children[0].blockId, L"B1");
    EXPECT_EQ(branch.children[1].name, L"--");
    EXPECT_TRUE(branch.children[1].blockId.empty());
    EXPECT_EQ(branch.children[2].blockId, L"R1");
    EXPECT_EQ(tree.nextId, 4);

    // The search goes through the children too and returns the node inside the tree, not a copy.
    // An id that was not given out yields null.
    EXPECT_EQ(zrfunc::FindReportMarketNode(2, tree.roots), &branch.children[1]);
    EXPECT_EQ(zrfunc::FindReportMarketNode(0, tree.roots), &branch);
    EXPECT_EQ(zrfunc::FindReportMarketNode(4, tree.roots), nullptr);

    // Cleared, the tree fills again at the top with ids that go on.
    tree.Clear();
    // Clear empties the nodes but not the counter, so the new branch gets 4 and an old id can't
    // match a new node. The unknown event adds nothing.
    Walk(tree, { Event(L"OnBranchNode", LR"({"Name": "外盘"})"), Event(L"Unknown") });
    ASSERT_EQ(tree.roots.size(), 1u);
    EXPECT_EQ(tree.roots[0].id, 4);
    EXPECT_TRUE(tree.roots[0].children.empty());
}

TEST(ReportMarketTree, AllInstrumentsLeafNamesItsBranchOnlyWhenTheBlockExists)
{
    // Only ALL1 has a block, so the same menu name can be tried with and without one.
    MarketTree tree([](const std::wstring& id) { return id == L"ALL1" ? std::wstring(L"全部期货") : std::wstring(); });
    Walk(tree, { Event(L"OnBranchNode", LR"({"Name": "国内"})"), Event(L"OnDownLevel"),
                 Event(L"OnLeafNode", LR"({"Name": "所有品种", "BlockID": "ALL1"})"), Event(L"OnUpLevel"),
                 Event(L"OnBranchNode", LR"({"Name": "国外"})"), Event(L"OnDownLevel"),
                 Event(L"OnLeafNode", LR"({"Name": "所有品种", "BlockID": "MISSING"})"), Event(L"OnUpLevel"),
                 // At the top there is no branch to name.
                 Event(L"OnLeafNode", LR"({"Name": "所有品种", "BlockID": "ALL1"})") });
    // The two branches and the leaf at the top, which is kept as a root although it has no branch
    // to name.
    ASSERT_EQ(tree.roots.size(), 3u);
    EXPECT_EQ(tree.roots[0].allBlockName, L"全部期货");
    EXPECT_EQ(tree.roots[1].allBlockName, L"");
}

// Broken or missing data costs a node its texts, never its place: each node event still adds one
// node.
TEST(ReportMarketTree, BadJsonGivesEmptyTextsAndTheWalkGoesOn)
{
    MarketTree tree([](const std::wstring&) { return std::wstring(); });
    Walk(tree, { Event(L"OnBranchNode", L"not json"), Event(L"OnDownLevel"),
                 Event(L"OnLeafNode", LR"({"BlockID": "B1"})"), Event(L"OnLeafNode", LR"({"Name": "n"})"),
                 Event(L"OnLeafNode", LR"({"Name": 5, "BlockID": []})"), Event(L"OnLeafNode"),
                 Event(L"OnUpLevel"), Event(L"OnUpLevel"), Event(L"OnDownLevel") });
    // The second OnUpLevel comes when the walk is already at the top, and the levels that follow
    // add no root.
    ASSERT_EQ(tree.roots.size(), 1u);
    EXPECT_EQ(tree.roots[0].name, L"");
    ASSERT_EQ(tree.roots[0].children.size(), 4u);
    EXPECT_EQ(tree.roots[0].children[0].name, L"");
    EXPECT_EQ(tree.roots[0].children[0].blockId, L"B1");
    EXPECT_EQ(tree.roots[0].children[1].blockId, L"");
    // A Name that is a number counts as no text; it is not turned into "5".
    EXPECT_EQ(tree.roots[0].children[2].name, L"");
    // One branch and four leaves used the ids 0 to 4.
    EXPECT_EQ(tree.nextId, 5);
}

// The Identity becomes the node's blockId, while the name of a branch's all-instruments block
// comes from the Name element, not from the Title.
std::wstring LeafXml(const std::wstring& identity, const std::wstring& menuName)
{
    return L"<Node Category=\"Leaf\"><MenuName>" + menuName + L"</MenuName><Block Identity=\"" + identity +
           L"\" Title=\"T\"><Name>" + menuName + L"块</Name></Block><Rules><Rule Category=\"Market\" MarketID=\"1001\"/>"
           L"</Rules></Node>";
}

class UserMarketWalk : public blocktest::BlockTest {
protected:
    void SetUp() override
    {
        // The base goes first, before its table is filled here.
        BlockTest::SetUp();
        blocktest::AddMarket(m_table, 1001, L"中金所", L"CFFEX");
        // Gives the market rule of the leaves an instrument to match.
        blocktest::AddItem(m_table, 1001, L"IF2403", 0);
    }
    // Wraps the nodes in a complete document, written as UTF-8 to agree with its declaration. If
    // loading fails, nothing is built and the caller's assertion stops the test.
    bool Load(const std::wstring& nodes)
    {
        WriteBytes(m_root / "UserMarket.xml",
                   platform::WideToUtf8(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><FileInfo><MenuName>m</MenuName>"
                                        L"<Name>n</Name><Code>c</Code></FileInfo><Nodes>" +
                                        nodes + L"</Nodes></Root>"));
        if (!m_manager.Load(Path("UserMarket.xml"))) return false;
        // The blocks are built before any walk, because BlockName looks them up by id during it.
        m_manager.BuildAll();
        return true;
    }
    std::wstring BlockName(const std::wstring& id)
    {
        const auto block = m_store.FindBlock(id);
        // An unknown id gives an empty name, which the tree takes as no block.
        return block ? block->GetName() : std::wstring();
    }

    // Works on the base class's store, which is constructed before this member and destroyed after
    // it.
    Veko::CUserMarketMgr m_manager { m_store };
};

TEST_F(UserMarketWalk, TwoBranchesOfTwoLeavesGiveTwoRoots)
{
    ASSERT_TRUE(Load(L"<Node Category=\"Branch\"><MenuName>国内</MenuName><Nodes>" + LeafXml(L"A1", L"所有品种") +
                     LeafXml(L"A2", L"中金") + L"</Nodes></Node><Node Category=\"Branch\"><MenuName>国外</MenuName><Nodes>" +
                     LeafXml(L"B1", L"芝商") + L"<Node Category=\"Splitter\"/></Nodes></Node>"));
    // The function captures the fixture, which outlives this local tree.
    Handle<MarketTree> tree(new MarketTree([this](const std::wstring& id) { return BlockName(id); }));
    m_manager.Walk(Handle<Veko::Interface::DoI>(tree.get()));

    // The first branch takes 0 and its leaves 1 and 2, so the second branch starts at 3.
    ASSERT_EQ(Ids(tree->roots), (std::vector<int> { 0, 3 }));
    EXPECT_EQ(Ids(tree->roots[0].children), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(Ids(tree->roots[1].children), (std::vector<int> { 4, 5 }));
    EXPECT_EQ(tree->roots[0].name, L"国内");
    EXPECT_EQ(tree->roots[0].allBlockName, L"所有品种块");
    EXPECT_EQ(tree->roots[0].children[1].blockId, L"A2");
    EXPECT_EQ(tree->roots[1].allBlockName, L"");
    // A splitter inside a branch is a child like a leaf and takes id 5, which makes 6 the first id
    // not found.
    EXPECT_EQ(tree->roots[1].children[1].name, L"--");
    EXPECT_EQ(zrfunc::FindReportMarketNode(5, tree->roots), &tree->roots[1].children[1]);
    EXPECT_EQ(zrfunc::FindReportMarketNode(6, tree->roots), nullptr);
}

}  // namespace markettreetest
