#include <gtest/gtest.h>

#include "charts/component/ChartWindowMakers.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "testing/CountingTradeLines.h"
#include "testing/TradeLinesOnLoan.h"
#include "trend_input_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_trade_lines_test {

using trendinputtest::TrendInputTest;
using Veko::Utility::VirDate;

class TrendTradeLinesTest : public TrendInputTest {};

TEST_F(TrendTradeLinesTest, TheMainGraphGetsOneManagerOverTheChartWithoutALastPriceLine)
{
    auto* lines = dynamic_cast<TradeLineMgr*>(chart->m_mainGraph->m_tradeLines);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->RelateWnd(), static_cast<CTradeLineRelateWnd*>(chart.get()));
    lines->RebuildLines(rb);
    EXPECT_EQ(lines->GetNowPriceLine(), nullptr);
    EXPECT_FALSE(lines->HasLines());
}

TEST_F(TrendTradeLinesTest, TheManagerIsMadeOnceAndFreedOnceWithTheChart)
{
    DestroyChart();
    const zrgraph::ChartPartMakers saved = zrgraph::GetChartPartMakers();
    zrgraph::ChartPartMakers parts = saved;
    parts.trendTradeLines = &chartstest::MakeCountingTrendLines;
    zrgraph::SetChartPartMakers(parts);
    const chartstest::TradeLineCounts before = chartstest::CountedTradeLines();
    MakeChart();
    // Prepared again (a new contract) it keeps the one it has.
    chart->ChangeStock(rb, VirDate());
    zrgraph::SetChartPartMakers(saved);
    EXPECT_EQ(chartstest::CountedTradeLines().made, before.made + 1);
    DestroyChart();
    EXPECT_EQ(chartstest::CountedTradeLines().freed, before.freed + 1);
}

// A chart that opens on a contract, or turns to one, shows its orders and positions at once,
// not only after the next trade notice: a position filled before the chart opened has its line.
TEST_F(TrendTradeLinesTest, AContractShownRebuildsItsLinesAtOnce)
{
    trendinputtest::InputLines lines;
    chartstest::TradeLinesOnLoan linesOnLoan(*chart->m_mainGraph, lines);
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    ASSERT_EQ(lines.rebuilt.size(), 1u);
    EXPECT_EQ(lines.rebuilt[0].ToText(), rb.ToText());
}

}  // namespace trend_trade_lines_test
