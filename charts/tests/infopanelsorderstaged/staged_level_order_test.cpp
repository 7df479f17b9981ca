// Ordering from the item information panel's levels over the real services and the quote
// simulator at a fixed time of the manual clock, with no trade service registered: a click on
// 卖三's price cell hands the simulator's price to the linked windows and nothing more happens.
#include <gtest/gtest.h>

#include "RecordingServices.h"
#include "StagedItemInfoStage.h"
#include "charts/common/PriceFormat.h"
#include "sdk/component/ServiceGetter.h"

namespace staged_level_order_test {

namespace hl = platform::headless;
using namespace std::chrono_literals;
using Veko::Utility::Handle;

class StagedLevelOrder : public stageditemstage::StagedItemInfo {};

TEST_F(StagedLevelOrder, ASellThreeClickOnlySyncsTheSimulatorsPrice)
{
    const Handle<frametest::RecordingActivityMgr> activities(new frametest::RecordingActivityMgr);
    ASSERT_TRUE(GetAPIMgr());
    GetAPIMgr()->RegisterAPI(activities);
    OpenWindow(L"(2000,rb2701)");
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    Veko::DynItemData block {};
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until &&
           !(quotes->CopyQuote(panel->stock, &block, sizeof(block)) && block.Levels[4].AskPrice != 0)) {
        if (!Advance(0)) break;
        std::this_thread::sleep_for(30ms);
        hl::PumpUntilIdle();
    }
    ASSERT_NE(block.Levels[2].AskPrice, 0) << "no five-level quote of rb2701";
    ASSERT_TRUE(panel->Paint(host.record.dc, nullptr));
    ASSERT_EQ(panel->hotAreas.count(L"Sell 3"), 1u);
    ASSERT_TRUE(panel->clickOrderEnabled);

    const RECT cell = panel->hotAreas.at(L"Sell 3");
    const RECT element = *panel->GetRect();
    EXPECT_EQ(panel->OnLButtonDown(MK_LBUTTON, POINT { element.left + (cell.left + cell.right) / 2,
                                                       element.top + (cell.top + cell.bottom) / 2 }),
              1);
    std::vector<Json::Value> syncs;
    for (const auto& call : activities->calls)
        if (call.operation == "DoStockActivity") syncs.push_back(call.record);
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(activities->calls.back().group, 1003);
    EXPECT_EQ(syncs[0][L"Function"].asString(), L"SyncPrice");
    EXPECT_EQ(syncs[0][L"ActivityParam"][L"ActiveStock"].asString(), L"(2000,rb2701)");
    EXPECT_EQ(syncs[0][L"ActivityParam"][L"OrderPrice"].asString(),
              FormatPrice(static_cast<double>(block.Levels[2].AskPrice) / panel->item.PriceRate, panel->item.Deci));

}

}  // namespace staged_level_order_test
