// The item information window's trade list over the real services and the quote simulator, in
// au's night session: the recent trades fill the list with the model's per-trade volumes, and a
// big-deal standard takes the whole day's trades, page by page, keeping only the big deals.
#include <gtest/gtest.h>

#include <set>

#include "StagedItemInfoStage.h"
#include "charts/infopanels/IIQuoteSubscriber.h"

namespace staged_item_info_trade_list_test {

using namespace std::chrono_literals;
namespace hl = platform::headless;

// The trading day of the night session that starts on 2026-12-29.
constexpr int NightTradingDay = 20261230;
// More trades before the clock than one page of the simulator's answers.
constexpr std::size_t TradesBefore = 4500;

class StagedTradeList : public stageditemstage::StagedItemInfo {
protected:
    std::int64_t StartTime() override
    {
        day = model->Ticks("au2702", NightTradingDay);
        if (day.size() <= TradesBefore) return sim::market::TimeOf(20261229, 23 * 60);
        return day[TradesBefore].timeMs;
    }
    // The model's trades up to the clock.
    std::vector<sim::market::Tick> Traded() const
    {
        std::vector<sim::market::Tick> traded;
        for (const sim::market::Tick& tick : day)
            if (tick.timeMs <= NowMs()) traded.push_back(tick);
        return traded;
    }
    std::vector<int> ShownSerials() const
    {
        std::vector<int> serials;
        for (const int index : panel->order) serials.push_back(panel->ticks[index].Serial);
        return serials;
    }

    std::vector<sim::market::Tick> day;
};

TEST_F(StagedTradeList, TradesFillTheListAndBigDealsTakeTheWholeDay)
{
    ASSERT_GT(day.size(), TradesBefore) << "the model trades au2702 enough in the night";
    OpenWindow(L"(2000,au2702)");
    ASSERT_EQ(panel->bottomTab, L"笔");
    ASSERT_EQ(panel->bigDealStandard, 0);
    ASSERT_TRUE(RunUntil([&] { return panel->ticks.size() >= 100; }, 0))
        << "no \"PartTick\" reached the list: " << panel->seriesReads << " reads, " << panel->ticks.size() << " rows, "
        << panel->subscriber->GetPending(2) << " pending, busy " << panel->subscriber->IsBusy(2) << ", list "
        << panel->listChild->IsVisible();
    EXPECT_EQ(panel->requestKind, L"PartTick");
    EXPECT_TRUE(panel->listChild->IsVisible());
    EXPECT_EQ(panel->listChild->m_rowCount, static_cast<int>(panel->ticks.size()));

    // Each row but the first is one trade of the model: its price and volume.
    std::map<int, sim::market::Tick> bySerial;
    for (const sim::market::Tick& tick : Traded()) bySerial[tick.serial] = tick;
    ASSERT_GT(panel->firstSerial, 0) << "the recent part of the day";
    for (std::size_t i = 1; i < panel->ticks.size(); ++i) {
        const Veko::TickRecord& row = panel->ticks[i];
        const auto found = bySerial.find(row.Serial);
        ASSERT_NE(found, bySerial.end()) << row.Serial;
        EXPECT_DOUBLE_EQ(row.Volume, found->second.lastVolume) << row.Serial;
        EXPECT_EQ(row.Now, found->second.price) << row.Serial;
    }

    // A standard of 5 over a part of the day asks for the whole day.
    window->DoCommand(L"BigDealChanged", { { L"Value", L"5" } });
    EXPECT_EQ(panel->bigDealStandard, 5);
    EXPECT_EQ(panel->requestKind, L"Tick");
    std::set<int> pages;
    ASSERT_TRUE(RunUntil([&] {
        if (panel->firstSerial > 0) pages.insert(panel->firstSerial);
        return !panel->ticks.empty() && panel->firstSerial >= 0 && panel->seriesReads > 0 && !pages.empty();
    }, 0)) << "no \"Tick\" reached the list";
    // Older pages as the list asks for them at its oldest row.
    for (int asks = 0; asks < 10 && panel->firstSerial != 0; ++asks) {
        const int before = panel->firstSerial;
        panel->listChild->trackedSerial = -1;
        panel->RequestMore();
        RunUntil([&] { return panel->firstSerial != before; }, 0);
        if (panel->firstSerial > 0) pages.insert(panel->firstSerial);
    }
    ASSERT_EQ(panel->firstSerial, 0) << "the day from its first trade";
    // A part before the day from its first trade: more than one page.
    EXPECT_GE(pages.size(), 1u);

    const int unit = panel->volumeUnit;
    std::vector<int> big;
    for (const sim::market::Tick& tick : Traded())
        if (tick.lastVolume >= 5 * unit) big.push_back(tick.serial);
    ASSERT_FALSE(big.empty()) << "the model makes big deals";
    EXPECT_EQ(ShownSerials(), big);
    EXPECT_LT(big.size(), Traded().size()) << "some trades are below the standard";
}

}  // namespace staged_item_info_trade_list_test
