// The report's market tree walked by the real base quote data service over the process's user
// market, naming each branch's all-instruments block through the service.
#include "report/MarketTree.h"
#include "support/QuoteDataStage.h"
#include "support/ZRFuncStage.h"

namespace markettreeservicetest {

using zrfunctest::Handle;

// Builds one leaf whose block is named after the menu with 块 added, so 所有品种 gives 所有品种块. The texts
// are inserted unescaped and must not contain XML special characters.
std::wstring Leaf(const std::wstring& identity, const std::wstring& menuName)
{
    return L"<Node Category=\"Leaf\"><MenuName>" + menuName + L"</MenuName><Block Identity=\"" + identity +
           L"\" Title=\"T\"><Name>" + menuName + L"块</Name></Block><Rules><Rule Category=\"Market\" MarketID=\"1001\"/>"
           L"</Rules></Node>";
}

class MarketTreeOfTheService : public zrfunctest::ZRFuncStage {
protected:
    // The rule in each leaf refers to market 1001, so the market has to exist before the user
    // market is loaded.
    MarketTreeOfTheService() { quotes.AddMarket(1001, L"中金所"); }

    frametest::ScratchFolder folder { "zrfunc_market_tree" };
    zrfunctest::QuoteDataStage quotes { stage };
};

TEST_F(MarketTreeOfTheService, WalkGivesOneGroupPerTopBranchWithItsAllInstrumentsBlock)
{
    ASSERT_TRUE(quotes.LoadUserMarket(folder, L"<Node Category=\"Branch\"><MenuName>国内期货</MenuName><Nodes>" +
                                                  Leaf(L"ALL_CN", L"所有品种") + Leaf(L"CFFEX", L"中金") +
                                                  L"</Nodes></Node><Node Category=\"Splitter\"/>"
                                                  L"<Node Category=\"Branch\"><MenuName>外盘</MenuName><Nodes>" +
                                                  Leaf(L"CME", L"芝商") + L"</Nodes></Node>"));
    Handle<zrfunc::MarketTree> tree(new zrfunc::MarketTree);
    tree->Clear();
    // The walk has finished when this call returns: the tree is checked right after it, with no
    // messages pumped.
    quotes.service->SetUserMarketListener(Handle<Veko::Utility::Shared>(tree.get()));

    // The splitter between the two branches is a root too, named "--".
    ASSERT_EQ(tree->roots.size(), 3u);
    EXPECT_EQ(tree->roots[0].name, L"国内期货");
    EXPECT_EQ(tree->roots[0].allBlockName, L"所有品种块");
    EXPECT_EQ(tree->roots[0].children.size(), 2u);
    EXPECT_EQ(tree->roots[1].name, L"--");
    EXPECT_EQ(tree->roots[2].name, L"外盘");
    // This branch has no 所有品种 leaf, so it names no block.
    EXPECT_EQ(tree->roots[2].allBlockName, L"");
    ASSERT_EQ(tree->roots[2].children.size(), 1u);
    EXPECT_EQ(tree->roots[2].children[0].blockId, L"CME");
    // Ids follow the walk: first branch 0, its leaves 1 and 2, splitter 3, second branch 4, CME 5.
    EXPECT_EQ(tree->roots[2].children[0].id, 5);
}

}  // namespace markettreeservicetest
