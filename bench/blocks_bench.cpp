// The block store: finding the block of an instrument (one call per report row) against the
// same number of std::set look-ups, and building a user market tree over a large table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "blocks/BlockMgr.h"
#include "blocks/UserMarketMgr.h"
#include "platform/codec.h"
#include "tables/MarketTable.h"

namespace {

constexpr int BlockCount = 2000;
constexpr int MarketCount = 10;
constexpr int ItemsPerMarket = 3000;
constexpr int GroupsPerMarket = 20;

std::wstring Code(int market, int item) { return L"C" + std::to_wstring(market) + L"_" + std::to_wstring(item); }

Veko::MarketTable& Table()
{
    static Veko::MarketTable table;
    static const bool filled = [] {
        for (int m = 0; m < MarketCount; ++m) {
            Veko::MarketRecord record;
            record.Base.MarketID = 1000 + m;
            record.Base.Code = L"M" + std::to_wstring(m);
            table.AddMarket(std::move(record));
            Veko::MarketRecord* market = table.FindMarket(1000 + m);
            for (int g = 0; g < GroupsPerMarket; ++g) {
                Veko::MarketGroup group;
                group.Code = L"G" + std::to_wstring(g);
                market->SetGroup(g, group);
            }
            for (int i = 0; i < ItemsPerMarket; ++i) {
                Veko::BaseItemData item;
                item.MarketID = 1000 + m;
                item.VKCode = Code(m, i);
                item.GroupID = i % GroupsPerMarket;
                market->AddItem(item, Veko::DynItemData());
            }
        }
        return true;
    }();
    (void)filled;
    return table;
}

// 2,000 blocks of 15 instruments each, together all 30,000 instruments.
std::vector<std::vector<Veko::STKPTR>> BlockContents()
{
    std::vector<std::vector<Veko::STKPTR>> blocks(BlockCount);
    int n = 0;
    for (int m = 0; m < MarketCount; ++m) {
        for (int i = 0; i < ItemsPerMarket; ++i, ++n) blocks[n % BlockCount].emplace_back(1000 + m, Code(m, i));
    }
    return blocks;
}

// An instrument that the last-visited block holds, so that a search walks every block.
void BM_FindBlockOfStock(benchmark::State& state)
{
    Veko::BlockMgr store(Table());
    const auto contents = BlockContents();
    for (int b = 0; b < BlockCount; ++b) store.GetOrCreateBlock(L"B" + std::to_wstring(b))->SetStocks(contents[b]);
    const auto ids = store.FindBlocks({});
    const Veko::STKPTR wanted = store.FindBlock(ids.back())->GetStocks().front();
    for (auto _ : state) benchmark::DoNotOptimize(store.FindBlockOfStock(wanted, false));
}
BENCHMARK(BM_FindBlockOfStock);

void BM_SetFindPerBlock(benchmark::State& state)
{
    std::vector<std::set<Veko::STKPTR>> sets;
    for (const auto& block : BlockContents()) sets.emplace_back(block.begin(), block.end());
    const Veko::STKPTR wanted = *sets.back().begin();
    for (auto _ : state) {
        for (const auto& set : sets) benchmark::DoNotOptimize(set.find(wanted));
    }
}
BENCHMARK(BM_SetFindPerBlock);

// 200 leaves: a whole market, group rules and code patterns, some with second-level blocks.
std::wstring UserMarketFile()
{
    const auto path = std::filesystem::temp_directory_path() / ("blocks_bench_" + std::to_string(::getpid()) + ".xml");
    std::wstring xml = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><Nodes>";
    for (int leaf = 0; leaf < 200; ++leaf) {
        const int market = 1000 + leaf % MarketCount;
        std::wstring rule;
        if (leaf % 10 == 0) {
            rule = L"<Rule Category=\"Market\" MarketID=\"" + std::to_wstring(market) + L"\"/>";
        } else if (leaf % 2 == 0) {
            rule = L"<Rule Category=\"MarketAndGroup\" MarketID=\"" + std::to_wstring(market) + L"\" GroupCode=\"G" +
                   std::to_wstring(leaf % GroupsPerMarket) + L"\" GroupName=\"N" + std::to_wstring(leaf) + L"\"/>";
        } else {
            rule = L"<Rule Category=\"MarketAndCode\" MarketID=\"" + std::to_wstring(market) + L"\"><Code Category=\"Wildcards\">C*_" +
                   std::to_wstring(leaf % 10) + L"?</Code></Rule>";
        }
        xml += L"<Node Category=\"Leaf\"><MenuName>L</MenuName><Block Identity=\"SYSBLK_" + std::to_wstring(leaf) +
               L"\" Title=\"1\"><Name>B" + std::to_wstring(leaf) + L"</Name></Block><Rules>" + rule + L"</Rules></Node>";
    }
    xml += L"</Nodes></Root>";
    std::ofstream(path, std::ios::binary) << platform::WideToUtf8(xml);
    return platform::Utf8ToWide(path.string());
}

void BM_UserMarketBuildAll(benchmark::State& state)
{
    Veko::BlockMgr store(Table());
    Veko::CUserMarketMgr manager(store);
    const std::wstring path = UserMarketFile();
    if (!manager.Load(path)) state.SkipWithError("load failed");
    for (auto _ : state) manager.BuildAll();
    std::filesystem::remove(platform::WideToUtf8(path));
}
BENCHMARK(BM_UserMarketBuildAll)->Unit(benchmark::kMillisecond);

}  // namespace
