// The button bar's block menu: the market tree and the block categories it lists, the ids it
// numbers and keeps across builds, what a choice runs, and the missing service, missing blocks
// and a very deep market tree.
#include <gtest/gtest.h>

#include "bar_world.h"
#include "support/BlockDataFake.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace block_menu_test {

using frametest::BlockDataFake;
using frametest::TreeNode;
namespace hl = platform::headless;

class BlockMenuTest : public bar_world::BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        data = Veko::Utility::Handle<BlockDataFake>(new BlockDataFake);
        data->marketTree = { TreeNode(L"沪深", L"", { TreeNode(L"上证A股", L"SH_A"), TreeNode(L"Splitter", L""),
                                                     TreeNode(L"深证A股", L"SZ_A") }),
                             TreeNode(L"港股", L"HK") };
        bar_world::Stage().stage.registry->RegisterAPI(data);
        Make();
    }
    void TearDown() override
    {
        bar_world::Stage().stage.registry->UnregisterAPI(data);
        BarTest::TearDown();
    }
    void Open()
    {
        ::SendMessageW(bar->GetSafeHwnd(), zrgraph::ButtonBarShowBlockMenuMsg, 300, 300);
        hl::PumpUntilIdle();
    }
    std::vector<std::wstring> TopNames() const
    {
        std::vector<std::wstring> names;
        for (const Json::Value& item : bar->GetBlockMenuDescription()[L"Menu"]) names.push_back(item[L"Name"].asString());
        return names;
    }
    std::vector<std::wstring> Executed() const
    {
        std::vector<std::wstring> names;
        for (const auto& e : instructs->executed) names.push_back(e.name);
        return names;
    }
    size_t IndexOfItem(const std::wstring& text) const
    {
        const auto& items = bar->GetBlockMenu().GetItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (text == items[i].text) return i;
        ADD_FAILURE() << "no item";
        return 0;
    }

    Veko::Utility::Handle<BlockDataFake> data;
};

TEST_F(BlockMenuTest, WithoutCategoryBlocksItIsTheTreeOneSeparatorAndTheCustomBlocks)
{
    Open();
    const Json::Value& desc = bar->GetBlockMenuDescription();
    EXPECT_EQ(desc[L"Call"].asString(), L"CreateBlockMenu");
    EXPECT_EQ(desc[L"Desc"].asString(), L"报价");
    EXPECT_TRUE(desc[L"UID"].isInt());
    EXPECT_EQ(desc[L"UID"].asInt(), 103);
    EXPECT_EQ(desc[L"id"].asString(), L"10031");
    EXPECT_EQ(TopNames(), (std::vector<std::wstring> { L"沪深", L"港股", L"Splitter", L"自定义板块" }));

    // Numbered in the order made, folders too; the tree's separator has no id.
    const Json::Value& folder = desc[L"Menu"][0];
    EXPECT_EQ(folder[L"id"].asString(), L"20001");
    EXPECT_EQ(folder[L"Menu"][0][L"id"].asString(), L"20002");
    EXPECT_EQ(folder[L"Menu"][1][L"Type"].asString(), L"Splitter");
    EXPECT_FALSE(folder[L"Menu"][1].isMember(L"id"));
    EXPECT_EQ(folder[L"Menu"][2][L"id"].asString(), L"20003");
    EXPECT_EQ(bar->GetBlockIds().at(L"20001"), L"");
    EXPECT_EQ(bar->GetBlockIds().at(L"20002"), L"SH_A");
    EXPECT_EQ(bar->GetBlockIds().at(L"20004"), L"HK");
    EXPECT_EQ(bar->GetBlockIds().count(L"20005"), 0u) << "a category title names no block";

    // The shown menu: the top items with the folder's sub-menu, and the separator.
    CMenuWnd& menu = bar->GetBlockMenu();
    ASSERT_EQ(CMenuWnd::GetActiveMenu(), &menu);
    ASSERT_EQ(menu.GetItems().size(), 4u);
    EXPECT_TRUE(menu.GetItems()[0].hasSubMenu);
    ASSERT_NE(menu.GetItems()[0].subMenu, nullptr);
    EXPECT_EQ(menu.GetItems()[0].subMenu->GetItems().size(), 3u);
    EXPECT_TRUE(menu.GetItems()[2].flags & MenuItemSeparator);
    EXPECT_EQ(menu.GetItems()[1].height, GetUIPropertyMgr()->metrics.buttonWidth);
}

TEST_F(BlockMenuTest, CategoriesWithBlocksFollowTheFirstSeparatorAndEmptySpecialBlocksAreLeftOut)
{
    data->AddBlock(L"GD", L"广东", 3);
    data->AddBlock(L"SpecialEmpty", L"空特别", 0);
    data->AddBlock(L"SpecialFull", L"满特别", 2);
    data->AddBlock(L"Empty", L"空的", 0);
    data->columns[L"地域"] = { L"GD", L"Gone" };  // "Gone" was listed, then removed
    data->columns[L"行业"] = { L"SpecialEmpty" };
    data->columns[L"主题"] = { L"SpecialEmpty", L"SpecialFull", L"Empty" };
    Open();
    EXPECT_EQ(TopNames(), (std::vector<std::wstring> { L"沪深", L"港股", L"Splitter", L"地域板块", L"主题板块",
                                                       L"Splitter", L"自定义板块" }));
    const Json::Value& menu = bar->GetBlockMenuDescription()[L"Menu"];
    ASSERT_EQ(menu[3][L"Menu"].size(), 1u);
    EXPECT_EQ(menu[3][L"Menu"][0][L"Name"].asString(), L"广东");
    ASSERT_EQ(menu[4][L"Menu"].size(), 2u);
    EXPECT_EQ(menu[4][L"Menu"][0][L"Name"].asString(), L"满特别");
    EXPECT_EQ(menu[4][L"Menu"][1][L"Name"].asString(), L"空的");
    EXPECT_FALSE(menu[6].isMember(L"Menu"));
    // The title takes its id before its blocks.
    EXPECT_LT(std::stoi(menu[4][L"id"].asString()), std::stoi(menu[4][L"Menu"][0][L"id"].asString()));

    // A block under its category runs "ChangeBlock" with the block and the source only.
    CMenuWnd& shown = bar->GetBlockMenu();
    const size_t theme = IndexOfItem(L"主题板块");
    ASSERT_NE(shown.GetItems()[theme].subMenu, nullptr);
    const POINT over = ItemPoint(shown, theme);
    hl::MouseMove(over.x, over.y);
    hl::PumpUntilIdle();
    Click(ItemPoint(*shown.GetItems()[theme].subMenu, 0));
    ASSERT_EQ(instructs->executed.size(), 1u);
    EXPECT_EQ(instructs->executed[0].name, L"ChangeBlock");
    EXPECT_EQ(instructs->executed[0].params,
              (Veko::Interface::InstructParams { { L"BlockID", L"SpecialFull" }, { L"Source", L"MultiCombo" } }));
    EXPECT_TRUE(instructs->executed[0].extra.empty());
}

TEST_F(BlockMenuTest, TitlesFoldersAndClosingWithoutAChoiceRunNothing)
{
    Open();
    Click(ItemPoint(bar->GetBlockMenu(), 3));  // "自定义板块" without blocks
    EXPECT_TRUE(instructs->executed.empty());
    Open();
    CMenuWnd::CloseActiveMenu();
    hl::PumpUntilIdle();
    EXPECT_TRUE(instructs->executed.empty());
    // A folder's id names no block either.
    ::SendMessageW(bar->GetSafeHwnd(), zrgraph::ButtonBarBlockChosenMsg, 20001, 0);
    ::SendMessageW(bar->GetSafeHwnd(), zrgraph::ButtonBarBlockChosenMsg, 0, 0);
    EXPECT_TRUE(instructs->executed.empty());
    Open();
    Click(ItemPoint(bar->GetBlockMenu(), 1));  // "港股"
    EXPECT_EQ(Executed(), (std::vector<std::wstring> { L"ChangeBlock" }));
}

TEST_F(BlockMenuTest, ABlockWithoutNameOrIdentityIsListedEmptyAndRunsNothing)
{
    data->blocks[L"Bare"] = BlockDataFake::BlockHandle(new Veko::Block);
    data->columns[L"行业"] = { L"Bare" };
    Open();
    const Json::Value& industry = bar->GetBlockMenuDescription()[L"Menu"][3];
    ASSERT_EQ(industry[L"Name"].asString(), L"行业板块");
    ASSERT_EQ(industry[L"Menu"].size(), 1u);
    EXPECT_EQ(industry[L"Menu"][0][L"Name"].asString(), L"");
    const std::wstring id = industry[L"Menu"][0][L"id"].asString();
    EXPECT_EQ(bar->GetBlockIds().at(id), L"");
    CMenuWnd::CloseActiveMenu();
    ::SendMessageW(bar->GetSafeHwnd(), zrgraph::ButtonBarBlockChosenMsg, std::stoi(id), 0);
    EXPECT_TRUE(instructs->executed.empty());
}

TEST_F(BlockMenuTest, TheDescriptionIsKeptUntilStaleThenEveryOpeningNumbersOn)
{
    Open();
    CMenuWnd::CloseActiveMenu();
    const auto firstIds = bar->GetBlockIds();
    Open();
    CMenuWnd::CloseActiveMenu();
    EXPECT_EQ(bar->GetBlockIds(), firstIds) << "kept: built once";
    EXPECT_EQ(bar->GetBlockMenuDescription()[L"Menu"][0][L"id"].asString(), L"20001");

    bar->SetBlockMenuStale();
    data->marketTree = { TreeNode(L"新市场", L"NEW") };
    Open();
    CMenuWnd::CloseActiveMenu();
    EXPECT_EQ(TopNames(), (std::vector<std::wstring> { L"新市场", L"Splitter", L"自定义板块" }));
    // Every build numbers its three category titles and the custom title too.
    EXPECT_EQ(bar->GetBlockMenuDescription()[L"Menu"][0][L"id"].asString(), L"20009");
    for (const auto& [id, block] : firstIds) EXPECT_EQ(bar->GetBlockIds().at(id), block);
    // Still stale: the next opening builds again and numbers on.
    Open();
    CMenuWnd::CloseActiveMenu();
    EXPECT_EQ(bar->GetBlockMenuDescription()[L"Menu"][0][L"id"].asString(), L"20014");
    // The shown menu holds one set of items, not the old ones as well.
    Open();
    EXPECT_EQ(bar->GetBlockMenu().GetItems().size(), 3u);
}

TEST_F(BlockMenuTest, WithoutTheDataServiceOnlyTheSeparatorAndTheCustomTitleRemain)
{
    bar_world::Stage().stage.registry->UnregisterAPI(data);
    Open();
    EXPECT_EQ(TopNames(), (std::vector<std::wstring> { L"Splitter", L"自定义板块" }));
    EXPECT_EQ(bar->GetBlockMenu().GetItems().size(), 2u);
    bar_world::Stage().stage.registry->RegisterAPI(data);
}

TEST_F(BlockMenuTest, AThousandLevelTreeIsCutAtItsDepthLimit)
{
    TreeNode deepest(L"底", L"BOTTOM");
    for (int i = 0; i < 1000; ++i) deepest = TreeNode(L"层" + std::to_wstring(i), L"", { deepest });
    data->marketTree = { deepest };
    Open();
    int depth = 0;
    const Json::Value* node = &bar->GetBlockMenuDescription()[L"Menu"][0];
    while (node->isMember(L"Menu")) {
        node = &(*node)[L"Menu"][0];
        ++depth;
    }
    EXPECT_EQ(depth, zrgraph::BlockMenuMaxDepth - 1);
    // The shown menu stops at the same depth, and the menu still works.
    int shownDepth = 0;
    const CMenuWnd* menu = &bar->GetBlockMenu();
    while (!menu->GetItems().empty() && menu->GetItems()[0].subMenu) {
        menu = menu->GetItems()[0].subMenu;
        ++shownDepth;
    }
    EXPECT_LE(shownDepth, zrgraph::BlockMenuMaxDepth);
    EXPECT_GT(shownDepth, 10);
    Click(ItemPoint(bar->GetBlockMenu(), 2));  // "自定义板块"
    EXPECT_TRUE(instructs->executed.empty());
}

}  // namespace block_menu_test
