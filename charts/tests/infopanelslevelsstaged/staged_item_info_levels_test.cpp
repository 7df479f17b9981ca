// The item information panel's order-book levels over the simulator's quotes: the ten-level
// book of cu, as the staged data component holds it at a fixed time of the manual clock.
#include <gtest/gtest.h>

#include "SectionsKit.h"
#include "StagedItemInfoStage.h"
#include "charts/common/PriceFormat.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_item_info_levels_test {

using stageditemstage::StagedItemInfo;
using namespace std::chrono_literals;
namespace hl = platform::headless;

TEST_F(StagedItemInfo, TheSimulatorsTenLevelBookIsDrawnLevelByLevel)
{
    OpenWindow(L"(2000,cu2702)");
    ASSERT_EQ(panel->item.AskBidCount, 10);
    ASSERT_GT(panel->item.PriceRate, 0);
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    // The quotes of 10:00 arrive without the clock moving, so the book is the same on every run.
    Veko::DynItemData block;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        sim->PumpOnce();
        std::this_thread::sleep_for(30ms);
        hl::PumpUntilIdle();
        if (quotes->CopyQuote(panel->stock, &block, sizeof(block)) && block.Levels[9].AskPrice != 0) break;
    }
    ASSERT_NE(block.Levels[9].AskPrice, 0) << "no ten-level quote of cu2702";
    ASSERT_NE(block.Levels[9].BidPrice, 0);

    sectionskit::PinnedTheme theme;
    panel->ReloadThemeMetrics();
    sectionskit::Picture shot(panel->drawRect.right, panel->drawRect.bottom);
    int y = 0;
    panel->PaintSections(shot.dc(), y);

    const double rate = panel->item.PriceRate;
    int previous = -1;
    for (int level = 10; level >= 1; --level) {
        const std::wstring key = L"Sell " + std::to_wstring(level);
        ASSERT_EQ(panel->hotAreas.count(key), 1u) << level;
        EXPECT_GT(panel->hotAreas[key].top, previous) << level;
        previous = panel->hotAreas[key].top;
        EXPECT_DOUBLE_EQ(panel->sellLevelPrices.at(key), block.Levels[level - 1].AskPrice / rate) << level;
    }
    for (int level = 1; level <= 10; ++level) {
        const std::wstring key = L"Buy " + std::to_wstring(level);
        ASSERT_EQ(panel->hotAreas.count(key), 1u) << level;
        EXPECT_GT(panel->hotAreas[key].top, previous) << level;
        previous = panel->hotAreas[key].top;
        EXPECT_DOUBLE_EQ(panel->buyLevelPrices.at(key), block.Levels[level - 1].BidPrice / rate) << level;
    }
    // The best and the deepest prices as the service gives them, in their colours.
    for (const auto& [key, price] : { std::pair { L"Sell 1", block.Levels[0].AskPrice },
                                      std::pair { L"Sell 10", block.Levels[9].AskPrice },
                                      std::pair { L"Buy 10", block.Levels[9].BidPrice } }) {
        COLORREF colour {};
        PickPriceColor(price, panel->referencePrice, nullptr, &colour);
        EXPECT_TRUE(sectionskit::ShowsText(shot, panel->hotAreas.at(key), theme.m.fonts.commonNumber.font, colour,
                                           sectionskit::Flags | DT_RIGHT, FormatPrice(price / rate, panel->item.Deci)))
            << key;
    }
    shot.ExpectLikeGolden(std::string(INFOPANELS_GOLDEN_DIR) + "/staged_cu2702_ten_levels.png");
}

}  // namespace staged_item_info_levels_test
