#include <algorithm>
#include <atomic>
#include <thread>

#include "BlockFixtures.h"

using namespace Veko;
using blocktest::AddGroup;
using blocktest::AddItem;
using blocktest::AddMarket;
using blocktest::Codes;

namespace {

class BlockStoreTest : public blocktest::BlockTest {
protected:
    Utility::Handle<Block> Make(const std::wstring& id, const std::wstring& category, const std::wstring& title,
                                const std::wstring& number = L"")
    {
        auto block = m_store.GetOrCreateBlock(id);
        if (!category.empty()) block->SetProperty(BlockMgr::CategoryKey, category);
        if (!title.empty()) block->SetTitle(title);
        if (!number.empty()) block->SetProperty(L"BlockNo", number);
        return block;
    }

    static std::vector<std::wstring> Sorted(std::vector<std::wstring> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    void SetUpMarket()
    {
        AddMarket(m_table, 1001, L"上证指数", L"SH");
        AddGroup(m_table, 1001, 7, L"G7");
        AddGroup(m_table, 1001, 8, L"G8");
        AddItem(m_table, 1001, L"A1", 7);
        AddItem(m_table, 1001, L"B1", 8);
        AddItem(m_table, 1001, L"A2", 7);
    }
};

}  // namespace

TEST_F(BlockStoreTest, FindBlocksByCategoryOrTitle)
{
    Make(L"A", L"自定义板块", L"1", L"1");
    Make(L"B", L"特色板块", L"2");
    Make(L"C", L"", L"3");
    Make(L"D", L"系统板块", L"1");

    EXPECT_EQ(Sorted(m_store.FindBlocks({})), (std::vector<std::wstring> { L"A", L"B", L"C", L"D" }));
    EXPECT_EQ(Sorted(m_store.FindBlocks({ { L"栏目抬头", L"1" } })), (std::vector<std::wstring> { L"A", L"C", L"D" }));
    EXPECT_EQ(Sorted(m_store.FindBlocks({ { L"板块分类", L"特色板块" } })), (std::vector<std::wstring> { L"B" }));
    // A missing filter key reads as the empty text, so a block without a Title matches it too.
    Make(L"E", L"系统板块", L"");
    EXPECT_EQ(Sorted(m_store.FindBlocks({ { L"板块分类", L"特色板块" } })), (std::vector<std::wstring> { L"B", L"E" }));
    EXPECT_EQ(Sorted(m_store.FindBlocks({ { L"板块分类", L"特色板块" }, { L"栏目抬头", L"3" } })),
              (std::vector<std::wstring> { L"B", L"C" }));
}

TEST_F(BlockStoreTest, CustomBlocksAreNumberedAndOrdered)
{
    Make(L"two", L"自定义板块", L"", L"2");
    const auto unnumbered = Make(L"none", L"自定义板块", L"");
    Make(L"five", L"自定义板块", L"", L"5");
    Make(L"other", L"系统板块", L"1");

    EXPECT_EQ(m_store.FindBlocks({ { L"板块分类", L"自定义板块" } }),
              (std::vector<std::wstring> { L"two", L"five", L"none" }));
    EXPECT_EQ(unnumbered->GetProperty(L"BlockNo"), L"6");

    Make(L"threeA", L"自定义板块", L"", L"3");
    Make(L"threeB", L"自定义板块", L"", L"3");
    const auto ids = m_store.GetCustomBlockIds();
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids[0], L"two");
    EXPECT_EQ(Sorted({ ids[1], ids[2] }), (std::vector<std::wstring> { L"threeA", L"threeB" }));
    EXPECT_EQ(ids[3], L"five");
    EXPECT_EQ(ids[4], L"none");
}

TEST_F(BlockStoreTest, StockWithoutBlockGetsItsGroupsInnerBlockOnce)
{
    SetUpMarket();
    const STKPTR a2(1001, L"a2");

    EXPECT_FALSE(m_store.FindSystemBlockOfStock(a2));
    EXPECT_FALSE(m_store.FindBlockOfStock(a2, true));
    EXPECT_FALSE(m_store.FindBlock(L"1001-7"));

    const auto inner = m_store.FindBlockOfStock(a2, false);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetIdentity(), L"1001-7");
    EXPECT_EQ(inner->GetName(), L"上证指数");
    EXPECT_EQ(inner->GetTitle(), L"4");
    EXPECT_EQ(inner->GetProperty(L"板块分类"), L"内部板块");
    const auto stocks = inner->GetStocks();
    EXPECT_EQ(Codes(stocks), (std::vector<std::wstring> { L"A1", L"A2" }));
    EXPECT_EQ(stocks[0].Market, -1);
    EXPECT_EQ(stocks[0].Serial, -1);
    EXPECT_EQ(m_store.FindBlockOfStock(a2, false), inner);
    EXPECT_EQ(m_store.FindBlock(L"1001-7"), inner);

    // Cleared from the registry, the inner block is still found through the inner list.
    m_store.Clear();
    EXPECT_EQ(m_store.FindBlockOfStock(STKPTR(1001, L"A1"), false), inner);

    EXPECT_FALSE(m_store.FindBlockOfStock(STKPTR(1001, L"NONE"), false));
    EXPECT_FALSE(m_store.FindBlockOfStock(STKPTR(1999, L"A1"), false));
}

TEST_F(BlockStoreTest, FindBlockOfStockPrefersStoredBlocksAndSystemOnlyWantsSysblk)
{
    SetUpMarket();
    const auto custom = Make(L"mine", L"自定义板块", L"");
    custom->SetStocks({ STKPTR(1001, L"B1") });
    EXPECT_EQ(m_store.FindBlockOfStock(STKPTR(1001, L"b1"), false), custom);
    EXPECT_FALSE(m_store.FindSystemBlockOfStock(STKPTR(1001, L"B1")));

    const auto system = Make(L"SYSBLK_SH_ALL", L"系统板块", L"");
    system->SetStocks({ STKPTR(1001, L"B1") });
    EXPECT_EQ(m_store.FindSystemBlockOfStock(STKPTR(1001, L"B1")), system);
    EXPECT_EQ(m_store.FindBlockOfStock(STKPTR(1001, L"B1"), true), system);
}

TEST_F(BlockStoreTest, CreateFindCopyRemoveAndClear)
{
    const auto block = m_store.GetOrCreateBlock(L"x");
    EXPECT_EQ(m_store.GetOrCreateBlock(L"x"), block);
    EXPECT_EQ(block->GetIdentity(), L"x");
    block->SetName(L"名字");
    block->SetStocks({ STKPTR(1, L"A") });
    block->SetChildBlockIds({ L"sub" });

    const auto copy = m_store.GetBlockCopy(L"x");
    EXPECT_NE(copy, block);
    EXPECT_EQ(copy->GetName(), L"名字");
    EXPECT_TRUE(copy->Contains(STKPTR(1, L"a")));
    EXPECT_TRUE(copy->GetChildBlockIds().empty());
    const auto none = m_store.GetBlockCopy(L"missing");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->GetIdentity().empty());
    EXPECT_FALSE(m_store.FindBlock(L"missing"));

    m_store.RemoveBlock(L"x");
    EXPECT_FALSE(m_store.FindBlock(L"x"));
    EXPECT_EQ(block->GetName(), L"名字");

    m_store.GetOrCreateBlock(L"y");
    m_store.Clear();
    EXPECT_FALSE(m_store.FindBlock(L"y"));
    EXPECT_TRUE(m_store.FindBlocks({}).empty());
}

TEST_F(BlockStoreTest, DefaultCustomBlockIsCachedUntilRefreshed)
{
    EXPECT_FALSE(m_store.GetDefaultCustomBlock());
    EXPECT_FALSE(m_store.RefreshDefaultCustomBlock());

    const auto first = m_store.GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3");
    EXPECT_EQ(m_store.GetDefaultCustomBlock(), first);
    m_store.Clear();
    EXPECT_EQ(m_store.GetDefaultCustomBlock(), first);
    EXPECT_FALSE(m_store.RefreshDefaultCustomBlock());
    EXPECT_EQ(m_store.GetDefaultCustomBlock(), first);

    const auto second = m_store.GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3");
    EXPECT_TRUE(m_store.RefreshDefaultCustomBlock());
    EXPECT_EQ(m_store.GetDefaultCustomBlock(), second);
}

TEST_F(BlockStoreTest, ClearCustomBlocksKeepsOtherKinds)
{
    Make(L"c1", L"自定义板块", L"");
    Make(L"c2", L"自定义板块", L"", L"4");
    Make(L"s", L"特色板块", L"2");
    m_store.ClearCustomBlocks();
    EXPECT_EQ(m_store.FindBlocks({}), (std::vector<std::wstring> { L"s" }));
}

TEST(BlockStoreInstance, DestroyLetsGoOfEveryBlock)
{
    BlockMgr& store = BlockMgr::Instance();
    const auto held = store.GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3");
    EXPECT_EQ(store.GetDefaultCustomBlock(), held);
    BlockMgr::DestroyInstance();
    EXPECT_EQ(&BlockMgr::Instance(), &store);
    EXPECT_FALSE(store.FindBlock(L"CUSTOM_BLOCK_ID_3"));
    EXPECT_FALSE(store.GetDefaultCustomBlock());
    EXPECT_EQ(held->GetIdentity(), L"CUSTOM_BLOCK_ID_3");
}

TEST_F(BlockStoreTest, SearchByStockFollowsChangesMadeThroughHandles)
{
    SetUpMarket();
    const auto first = Make(L"first", L"", L"");
    const auto second = Make(L"SYSBLK_second", L"", L"");
    second->SetStocks({ STKPTR(1001, L"A1"), STKPTR(1001, L"B1") });
    EXPECT_EQ(m_store.FindBlockOfStock(STKPTR(1001, L"a1"), false), second);

    first->AddStock(STKPTR(1001, L"A1"));
    EXPECT_EQ(m_store.FindBlockOfStock(STKPTR(1001, L"A1"), false), first);
    EXPECT_EQ(m_store.FindSystemBlockOfStock(STKPTR(1001, L"A1")), second);

    second->RemoveStock(STKPTR(1001, L"A1"));
    EXPECT_FALSE(m_store.FindSystemBlockOfStock(STKPTR(1001, L"A1")));
    EXPECT_EQ(m_store.FindSystemBlockOfStock(STKPTR(1001, L"B1")), second);

    m_store.RemoveBlock(L"first");
    m_store.RemoveBlock(L"SYSBLK_second");
    EXPECT_EQ(m_store.FindBlockOfStock(STKPTR(1001, L"A1"), false)->GetIdentity(), L"1001-7");

    // A block entered again under an id takes its place at the end of the order.
    const auto again = Make(L"first", L"", L"");
    again->SetStocks({ STKPTR(1001, L"A1") });
    EXPECT_EQ(m_store.FindBlockOfStock(STKPTR(1001, L"A1"), false)->GetIdentity(), L"1001-7");
}

TEST_F(BlockStoreTest, SearchesRaceChangesWithoutLosingStableMembers)
{
    SetUpMarket();
    const auto stable = Make(L"stable", L"", L"");
    stable->SetStocks({ STKPTR(1001, L"B1") });
    const auto moving = Make(L"moving", L"", L"");
    std::atomic<bool> done { false };
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            moving->AddStock(STKPTR(1001, L"A1"));
            moving->RemoveStock(STKPTR(1001, L"A1"));
        }
        done = true;
    });
    std::vector<std::thread> readers;
    std::atomic<int> misses { 0 };
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                if (m_store.FindBlockOfStock(STKPTR(1001, L"B1"), false) != stable) ++misses;
                m_store.FindBlockOfStock(STKPTR(1001, L"A1"), false);
            }
        });
    }
    writer.join();
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(misses, 0);
}
