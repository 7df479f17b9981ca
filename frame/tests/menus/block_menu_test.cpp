#include <gtest/gtest.h>

#include "frame/menus/BlockMenu.h"
#include "sdk/ui/MarketTree.h"
#include "sdk/util/JsonConvert.h"

namespace {

MarketTreeNode Node(const wchar_t* name, const wchar_t* blockId, std::vector<MarketTreeNode> children = {})
{
    MarketTreeNode node;
    node.name = name;
    node.blockId = blockId;
    node.children = std::move(children);
    return node;
}

TEST(BlockMenu, EachNodeChangesToItsBlockAndSplittersDrawALine)
{
    EXPECT_EQ(MakeBlockMenuItem(L"沪深", L"B1"),
              ParseJsonText(L"{\"Name\":\"沪深\",\"Call\":\"ChangeBlock\",\"Param\":{\"BlockID\":\"B1\"}}"));
    EXPECT_EQ(MakeBlockMenuItem(L"Splitter", L""),
              ParseJsonText(L"{\"Name\":\"Splitter\",\"Call\":\"ChangeBlock\",\"Param\":{\"BlockID\":\"\"},"
                            L"\"Type\":\"Splitter\"}"));
    EXPECT_FALSE(MakeBlockMenuItem(L"splitter", L"").isMember(L"Type")) << "the name compares exactly";
}

TEST(BlockMenu, ChildrenBecomeASubMenuInOrder)
{
    const MarketTreeNode tree = Node(L"期货", L"F", { Node(L"上期所", L"SHFE", { Node(L"铜", L"CU") }),
                                                        Node(L"Splitter", L""), Node(L"大商所", L"DCE") });
    const Json::Value menu = BuildBlockMenu(tree);
    ASSERT_EQ(menu[L"Menu"].size(), 3u);
    EXPECT_EQ(menu[L"Menu"][0][L"Param"][L"BlockID"], Json::Value(L"SHFE"));
    EXPECT_EQ(menu[L"Menu"][0][L"Menu"][0], MakeBlockMenuItem(L"铜", L"CU"));
    EXPECT_EQ(menu[L"Menu"][1][L"Type"], Json::Value(L"Splitter"));
    EXPECT_FALSE(menu[L"Menu"][2].isMember(L"Menu")) << "a leaf has no sub-menu";
}

}  // namespace
