// The trade-detail window over the real services and the quote simulator in rb's day session:
// made by the chart component's provider, its list fills from "PartTick" with the model's trades,
// and a linkage to another contract refills it with that contract's.
#include <gtest/gtest.h>

#include <map>

#include "StagedItemInfoStage.h"
#include "charts/infopanels/CWItemTradeDetailInfo.h"
#include "charts/infopanels/ItemTradeDetailGraph.h"

namespace staged_trade_detail_test {

namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;

// Adds one trade detail window to the staged services of the base fixture. A test calls OpenDetail
// first, since it sets both `detail` and `trades`, which the test and ExpectModelTrades then use.
class StagedTradeDetail : public stageditemstage::StagedItemInfo {
protected:
    // The window goes before the base stage does: PreDestroy, then a pump so that messages still
    // queued are handled while the handle holds the window, then the release. `detail` is empty if
    // a test stopped before the window was made.
    void TearDown() override
    {
        if (detail) detail->PreDestroy({});
        hl::PumpUntilIdle();
        detail = {};
        StagedItemInfo::TearDown();
    }
    void OpenDetail(const std::wstring& activeStock)
    {
        Json::Value persistent(Json::objectValue);
        persistent[L"ActiveStock"] = activeStock;
        persistentName = SaveJsonDataUnit(persistent);
        const std::wstring transientName = SaveJsonDataUnit(Json::Value(Json::objectValue));
        Veko::Interface::ContentWindowParams params { { L"PageHwnd", std::to_wstring(host.hwnd.value) },
                                                      { L"PersistentDataID", persistentName },
                                                      { L"TransientDataID", transientName } };
        const Handle<zrgraph::CZRGraphCW> provider(new zrgraph::CZRGraphCW);
        detail = Handle<CWItemTradeDetailInfo>::DynamicCast(provider->CreateContentWindow(L"ItemTradeDetail", params));
        ASSERT_TRUE(detail);
        detail->SetParent(host.hwnd);
        detail->Show(true);
        detail->Move(0, 0, 300, 400);
        detail->DoCommand(L"NewParam", {});
        hl::PumpUntilIdle();
        trades = detail->TradePanel();
        ASSERT_NE(trades, nullptr);
    }
    // Each row but the first is one trade of the model.
    void ExpectModelTrades(const char* code)
    {
        // Keyed by serial so each row finds its trade directly. Ticks later than the simulator's
        // clock are left out, so a row from the future fails the lookup.
        std::map<int, sim::market::Tick> bySerial;
        for (const sim::market::Tick& tick : model->Ticks(code, 20261229))
            if (tick.timeMs <= NowMs()) bySerial[tick.serial] = tick;
        // With a single row the loop below would run zero times and pass without comparing
        // anything.
        ASSERT_GT(trades->ticks.size(), 1u);
        for (std::size_t i = 1; i < trades->ticks.size(); ++i) {
            const Veko::TickRecord& row = trades->ticks[i];
            const auto found = bySerial.find(row.Serial);
            // Stops here on an unknown serial, because the next lines dereference `found`.
            ASSERT_NE(found, bySerial.end()) << code << " " << row.Serial;
            EXPECT_DOUBLE_EQ(row.Volume, found->second.lastVolume) << code << " " << row.Serial;
            EXPECT_EQ(row.Now, found->second.price) << code << " " << row.Serial;
        }
    }

    Handle<CWItemTradeDetailInfo> detail;
    // Null until OpenDetail takes it from the window's TradePanel().
    CItemTradeDetailGraph* trades { nullptr };
};

TEST_F(StagedTradeDetail, TheListFillsFromRecentTradesAndFollowsALinkage)
{
    OpenDetail(L"(2000,rb2701)");
    ASSERT_TRUE(trades->readyFlag);
    EXPECT_EQ(trades->stock.ToText(), L"(2000,rb2701)");
    EXPECT_EQ(trades->requestKind, L"PartTick");
    ASSERT_TRUE(RunUntil([&] { return trades->ticks.size() >= 20; }, 0)) << "no \"PartTick\" reached the list";
    ExpectModelTrades("rb2701");
    // The list covers the whole window, the 300 by 400 that OpenDetail gave it.
    EXPECT_EQ(*trades->listChild->GetRect(), (RECT { 0, 0, 300, 400 }));

    Json::Value linkage(Json::objectValue);
    linkage[L"Function"] = L"Linkage";
    linkage[L"ActivityParam"][L"Stock"] = L"(2000,rb2705)";
    // Taken before the linkage: rb2701's rows already meet the count of 20, so only a higher read
    // count shows that the list was loaded again.
    const int reads = trades->seriesReads;
    detail->Do(linkage);
    // Checked without pumping, so the contract has to change within Do itself; the trades may come
    // later.
    EXPECT_EQ(trades->stock.ToText(), L"(2000,rb2705)");
    // A reload after the linkage that found rb2705's trades.
    ASSERT_TRUE(RunUntil([&] { return trades->seriesReads > reads && trades->ticks.size() >= 20; }, 0))
        << "no \"PartTick\" of rb2705 reached the list";
    ExpectModelTrades("rb2705");
}

}  // namespace staged_trade_detail_test
