// The item information panel's order-book levels over the simulator's quotes: the five-level
// book of rb and the ten-level book of cu, as the staged data component holds them at a fixed
// time of the manual clock.
#include <gtest/gtest.h>

#include "SectionsKit.h"
#include "StagedItemInfoStage.h"
#include "charts/common/PriceFormat.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_item_info_levels_test {

using stageditemstage::StagedItemInfo;
using namespace std::chrono_literals;
namespace hl = platform::headless;

// The quotes of 10:00 arrive without the clock moving, so the book is the same on every run.
bool AwaitBook(const frametest::QuoteSimulator& simulator, const Veko::STKPTR& key, int levels, Veko::DynItemData& block)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return false;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        if (!simulator.Tell("pump")) return false;
        std::this_thread::sleep_for(30ms);
        hl::PumpUntilIdle();
        if (quotes->CopyQuote(key, &block, sizeof(block)) && block.Levels[levels - 1].AskPrice != 0 &&
            block.Levels[levels - 1].BidPrice != 0)
            return true;
    }
    return false;
}

// Sell levels from the deepest down, buy levels from the best down, each price cell recorded
// with the service's price of its level.
void ExpectLevels(CItemInfoGraph& panel, const Veko::DynItemData& block, int levels)
{
    const double rate = panel.item.PriceRate;
    int previous = -1;
    for (int level = levels; level >= 1; --level) {
        const std::wstring key = L"Sell " + std::to_wstring(level);
        ASSERT_EQ(panel.hotAreas.count(key), 1u) << level;
        EXPECT_GT(panel.hotAreas[key].top, previous) << level;
        previous = panel.hotAreas[key].top;
        EXPECT_DOUBLE_EQ(panel.sellLevelPrices.at(key), block.Levels[level - 1].AskPrice / rate) << level;
    }
    for (int level = 1; level <= levels; ++level) {
        const std::wstring key = L"Buy " + std::to_wstring(level);
        ASSERT_EQ(panel.hotAreas.count(key), 1u) << level;
        EXPECT_GT(panel.hotAreas[key].top, previous) << level;
        previous = panel.hotAreas[key].top;
        EXPECT_DOUBLE_EQ(panel.buyLevelPrices.at(key), block.Levels[level - 1].BidPrice / rate) << level;
    }
    EXPECT_EQ(panel.sellLevelPrices.size(), static_cast<std::size_t>(levels));
    EXPECT_EQ(panel.buyLevelPrices.size(), static_cast<std::size_t>(levels));
}

// rb2701's five levels, then cu2702's ten in the same window (one installation per process: the
// data component's tables outlive it), against a kept picture of cu's book.
TEST_F(StagedItemInfo, TheSimulatorsFiveAndTenLevelBooksAreDrawnLevelByLevel)
{
    OpenWindow(L"(2000,rb2701)");
    ASSERT_EQ(panel->item.AskBidCount, 5);
    ASSERT_GT(panel->item.PriceRate, 0);
    Veko::DynItemData block;
    ASSERT_TRUE(AwaitBook(*simulator, panel->stock, 5, block)) << "no five-level quote of rb2701";
    sectionskit::PinnedTheme theme;
    panel->ReloadThemeMetrics();
    {
        sectionskit::Picture shot(panel->drawRect.right, panel->drawRect.bottom);
        int y = 0;
        panel->PaintSections(shot.dc(), y);
        ExpectLevels(*panel, block, 5);
        EXPECT_DOUBLE_EQ(panel->sellLevelPrices.at(L"Sell 3"), block.Levels[2].AskPrice / double(panel->item.PriceRate));
        EXPECT_EQ(panel->hotAreas.count(L"Sell 6"), 0u);
    }

    panel->SetStockKey(Veko::STKPTR(2000, L"cu2702"), false);
    ASSERT_EQ(panel->stock.ToText(), L"(2000,cu2702)");
    ASSERT_EQ(panel->item.AskBidCount, 10);
    ASSERT_TRUE(AwaitBook(*simulator, panel->stock, 10, block)) << "no ten-level quote of cu2702";
    sectionskit::Picture shot(panel->drawRect.right, panel->drawRect.bottom);
    int y = 0;
    panel->PaintSections(shot.dc(), y);
    ExpectLevels(*panel, block, 10);
    // The best and the deepest prices as the service gives them, in their colours.
    const double rate = panel->item.PriceRate;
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
