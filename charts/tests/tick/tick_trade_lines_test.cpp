/*
 * Checks that a tick chart made with trade lines owns one manager tied to its relate window, and
 * that the manager goes when the chart does.
 */
#include <gtest/gtest.h>

#include "charts/component/ChartWindowMakers.h"
#include "charts/tick/TickGraph.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "testing/CountingTradeLines.h"
#include "tick_chart_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_trade_lines_test {

class TickTradeLinesTest : public testing::Test, public tick_chart_world::ChartFixture {};

TEST_F(TickTradeLinesTest, TheChartGetsOneManagerOverItsRelateWindowWithTheLastPriceLine)
{
    Ticks(20);
    CTickGraph& graph = Make(400, 300, false, true);
    auto* lines = dynamic_cast<TradeLineMgr*>(graph.TradeLines());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->RelateWnd(), &graph.Relate());
    ASSERT_NE(lines->GetNowPriceLine(), nullptr) << "filed by the rebuild at start";
}

TEST_F(TickTradeLinesTest, TheManagerIsFreedOnceWithTheChartAndLeavesTheRelateWindowToIt)
{
    // Only the tick maker is swapped, and the saved set is put back right after Make, so that
    // later charts don't get the counting lines.
    const zrgraph::ChartPartMakers saved = zrgraph::GetChartPartMakers();
    zrgraph::ChartPartMakers parts = saved;
    parts.tickTradeLines = &chartstest::MakeCountingTickLines;
    zrgraph::SetChartPartMakers(parts);
    // The counts are running totals, so only differences from here are compared.
    const chartstest::TradeLineCounts before = chartstest::CountedTradeLines();
    Ticks(20);
    Make(400, 300, false, true);
    zrgraph::SetChartPartMakers(saved);
    EXPECT_EQ(chartstest::CountedTradeLines().made, before.made + 1);
    // The owner's window lets go of its chart pointer first, so it doesn't point at a destroyed
    // chart after the reset.
    owner.window->chart = nullptr;
    chart.reset();
    EXPECT_EQ(chartstest::CountedTradeLines().freed, before.freed + 1);
}

}  // namespace tick_trade_lines_test
