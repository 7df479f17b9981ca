#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/quote/Block.h"

using Veko::Block;
using Veko::STKPTR;
using Veko::Utility::Handle;

namespace {

std::vector<std::wstring> Codes(const std::vector<STKPTR>& stocks)
{
    std::vector<std::wstring> codes;
    for (const STKPTR& s : stocks) codes.push_back(s.VKCode);
    return codes;
}

}  // namespace

TEST(Block, PropertiesAndShorthands)
{
    Handle<Block> block(new Block);
    EXPECT_EQ(block->GetProperty(L"Name"), L"");
    block->SetDefaultName();
    EXPECT_EQ(block->GetName(), L"我的板块");
    block->SetName(L"自选");
    block->SetIdentity(L"CUSTOM_BLOCK_ID_3");
    block->SetCustomTitle();
    block->SetLongName(L"长名");
    block->SetSource(L"cloud");
    block->SetCreatedTime(L"20240607");
    block->SetProperty(L"板块分类", L"自定义板块");
    block->SetProperty(L"Empty", static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(block->GetName(), L"自选");
    EXPECT_EQ(block->GetIdentity(), L"CUSTOM_BLOCK_ID_3");
    EXPECT_EQ(block->GetTitle(), L"自定义板块");
    EXPECT_EQ(block->GetProperty(L"LongName"), L"长名");
    EXPECT_EQ(block->GetProperty(L"Source"), L"cloud");
    EXPECT_EQ(block->GetProperty(L"CreatedTime"), L"20240607");
    EXPECT_EQ(block->GetProperty(L"板块分类"), L"自定义板块");
    EXPECT_EQ(block->GetProperty(L"name"), L"") << "keys compare exactly";
    block->SetTitle(L"T");
    EXPECT_EQ(block->GetTitle(), L"T");
}

TEST(Block, StocksKeepOrderAndIgnoreCodeCase)
{
    Block block;
    block.AddStock(STKPTR(12, L"AB12"));
    block.AddStock(STKPTR(12, L"ab12", 5, 6));
    block.AddStock(STKPTR(13, L"AB12"));
    EXPECT_EQ(block.GetStocks().size(), 2u);
    EXPECT_TRUE(block.Contains(STKPTR(12, L"aB12")));
    EXPECT_FALSE(block.Contains(STKPTR(14, L"AB12")));

    block.SetStocks({ STKPTR(1, L"A"), STKPTR(1, L"B"), STKPTR(1, L"C") });
    block.RemoveStock(STKPTR(1, L"b"));
    EXPECT_EQ(Codes(block.GetStocks()), (std::vector<std::wstring> { L"A", L"C" }));
    EXPECT_FALSE(block.Contains(STKPTR(1, L"B")));
    block.RemoveStock(STKPTR(1, L"Z"));  // absent: nothing changes
    EXPECT_EQ(Codes(block.GetStocks()), (std::vector<std::wstring> { L"A", L"C" }));

    const std::vector<STKPTR> snapshot = block.GetStocks();
    block.AddStock(STKPTR(1, L"D"));
    EXPECT_EQ(snapshot.size(), 2u);
}

TEST(Block, RemovingADuplicatedStockRemovesEveryEntry)
{
    Block block;
    block.SetStocks({ STKPTR(1, L"A"), STKPTR(1, L"X"), STKPTR(1, L"B"), STKPTR(1, L"x", 7, 8) });
    EXPECT_EQ(block.GetStocks().size(), 4u) << "the list is kept as given";
    EXPECT_TRUE(block.Contains(STKPTR(1, L"X")));

    block.RemoveStock(STKPTR(1, L"X"));
    EXPECT_FALSE(block.Contains(STKPTR(1, L"X")));
    EXPECT_EQ(Codes(block.GetStocks()), (std::vector<std::wstring> { L"A", L"B" }));

    block.AddStock(STKPTR(1, L"X"));
    EXPECT_EQ(Codes(block.GetStocks()), (std::vector<std::wstring> { L"A", L"B", L"X" }));
}

TEST(Block, CopyTakesEverythingButChildIdentities)
{
    Handle<Block> source(new Block);
    source->SetName(L"能源");
    source->SetTextList({ L"t1", L"t2" });
    source->SetStocks({ STKPTR(1, L"A"), STKPTR(1, L"a") });
    source->SetChildBlockIds({ L"SUB_1", L"SUB_2" });

    Handle<Block> copy(new Block(*source));
    EXPECT_EQ(copy->GetRef(), 1);
    EXPECT_EQ(copy->GetName(), L"能源");
    EXPECT_EQ(copy->GetTextList(), (std::vector<std::wstring> { L"t1", L"t2" }));
    EXPECT_EQ(copy->GetStocks().size(), 2u);
    EXPECT_TRUE(copy->Contains(STKPTR(1, L"A")));
    EXPECT_TRUE(copy->GetChildBlockIds().empty());
    EXPECT_EQ(source->GetChildBlockIds().size(), 2u);

    copy->SetName(L"copy");
    copy->RemoveStock(STKPTR(1, L"A"));
    EXPECT_EQ(source->GetName(), L"能源");
    EXPECT_TRUE(source->Contains(STKPTR(1, L"A")));
}

TEST(Block, OperationsNestOnTheSameThread)
{
    // Each lock is recursive: a caller already holding it (through a nested call) never blocks.
    Block block;
    block.SetProperty(L"Name", block.GetProperty(L"Name") + L"x");
    block.SetStocks(block.GetStocks());
    EXPECT_EQ(block.GetName(), L"x");
}

// Four threads change one block while four others copy it and read its stocks. Run under the
// thread sanitizer this shows that copies take the source's locks.
TEST(Block, EditingAndCopyingFromManyThreadsIsClean)
{
    Handle<Block> block(new Block);
    block->SetStocks({ STKPTR(0, L"BASE") });
    std::atomic<bool> go { false };
    std::atomic<int> copies { 0 };
    constexpr int Rounds = 300;

    std::vector<std::thread> threads;
    for (int w = 0; w < 4; ++w) {
        threads.emplace_back([&, w] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < Rounds; ++i) {
                const STKPTR key(w, L"C" + std::to_wstring(i % 17));
                block->AddStock(key);
                block->SetProperty(L"Name", L"n" + std::to_wstring(i));
                block->SetTextList({ std::to_wstring(w) });
                if (i % 3 == 0) block->RemoveStock(key);
                if (i % 50 == 0) block->SetStocks({ STKPTR(0, L"BASE"), key });
            }
        });
    }
    for (int r = 0; r < 4; ++r) {
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < Rounds; ++i) {
                Handle<Block> copy(new Block(*block));
                for (const STKPTR& s : copy->GetStocks()) EXPECT_TRUE(copy->Contains(s));
                const std::vector<STKPTR> stocks = block->GetStocks();
                const std::wstring name = copy->GetName();
                EXPECT_TRUE(name.empty() || name[0] == L'n') << name;
                if (!stocks.empty()) ++copies;
            }
        });
    }
    go = true;
    for (std::thread& t : threads) t.join();
    EXPECT_GT(copies.load(), 0);
    for (const STKPTR& s : block->GetStocks()) EXPECT_TRUE(block->Contains(s));
}
