// The item information window over the real services: the staged ZRSvc, ZRCom and ZRData in
// process, a default quote session logged in to `vksim quote --clock manual` on 127.0.0.1 in rb's
// day session, and the window made by the chart component's provider on a headless host window.
#include <gtest/gtest.h>

#include <set>

#include "charts/common/MainContractChoice.h"
#include "StagedItemInfoStage.h"

namespace staged_item_info_test {

using namespace std::chrono_literals;
namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;

// Frees the market set after the last handler.
class MarketSetRecycler : public Veko::Interface::MsgRecycleI {
public:
    void Recycle(std::uint32_t, void* data) override { delete static_cast<std::set<int>*>(data); }
};

using stageditemstage::StagedItemInfo;

TEST_F(StagedItemInfo, AFuturesContractGetsItsTabsQuotesAndReinitialisation)
{
    OpenWindow(L"(2000,rb2701)");
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2701)");
    EXPECT_EQ(Tabs(), (std::vector<std::wstring> { L"笔", L"委" }));
    EXPECT_EQ(panel->category, 2);

    const int refreshes = panel->quoteRefreshes;
    ASSERT_TRUE(RunUntil([&] { return panel->quoteRefreshes > refreshes; })) << "no quote reached the panel";
    // One trade later and one pump: one 1025, one refresh (without the queue control, whose
    // timer would refresh once more for the counted update).
    SetDataQueueControl(false);
    Settle();
    const int settled = panel->quoteRefreshes;
    std::int64_t next = -1;
    for (const sim::market::Tick& tick : model->Ticks("rb2701", 20261229)) {
        if (tick.timeMs > NowMs()) {
            next = tick.timeMs;
            break;
        }
    }
    ASSERT_GT(next, 0) << "rb2701 trades again today";
    ASSERT_TRUE(Advance(next - NowMs()));
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (panel->quoteRefreshes == settled && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
        hl::PumpUntilIdle();
    }
    Settle();
    EXPECT_EQ(panel->quoteRefreshes, settled + 1);
    SetDataQueueControl(true);

    // The markets' re-initialisation as the data component announces it when it is done, on
    // the kernel's high-performance centre, with a copy of the market set.
    const int applied = panel->itemApplications;
    PostHPMsg(CItemInfoGraph::MarketsReinitialised, new std::set<int> { 2000, 1000 }, nullptr,
              Handle<Veko::Interface::MsgRecycleI>(new MarketSetRecycler));
    EXPECT_TRUE(RunUntil([&] { return panel->itemApplications > applied; }, 500)) << "no 1030";
    int rounds = 0;
    RunUntil([&] { return ++rounds > 3; }, 500);
    EXPECT_EQ(panel->itemApplications, applied + 1) << "the record re-applied once, for its own market only";
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2701)");
}

TEST_F(StagedItemInfo, TheMainContractSearchTakesTheModelsLeader)
{
    OpenWindow(L"(2000,rb2701)");
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    // The simulator's installation names its market blocks otherwise: the block of the search
    // is the market's contracts.
    std::vector<STKPTR> market;
    if (const auto stocks = quotes->GetMarketStocks(2000))
        for (const STKPTR& stock : *stocks) market.push_back(stock);
    ASSERT_FALSE(market.empty());
    quotes->GetOrCreateBlock(L"MARKET_2000")->SetStocks(market);
    // Let every rb contract's quote arrive first.
    int rounds = 0;
    RunUntil([&] { return ++rounds > 5; });

    window->DoCommand(L"TabChange", { { L"Data", L"MAX(MARKET_2000,rb)" } });
    ASSERT_TRUE(RunUntil([&] { return panel->mainContractDone; }, 500)) << "no answer to the quote fields";
    EXPECT_EQ(Persistent()[L"ActiveStock"].asString(), L"(2000,rb2705)");
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2705)");
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    ASSERT_TRUE(options);
    const Json::Value entry = options->GetOptions()[L"品种主力"][L"MARKET_2000|rb"];
    EXPECT_EQ(entry[L"stk"].asString(), L"(2000,rb2705)");
    EXPECT_EQ(entry[L"Date"].asString(), MainContractToday());
}

}  // namespace staged_item_info_test
