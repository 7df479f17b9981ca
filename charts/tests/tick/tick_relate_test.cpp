/*
 * Checks what the object behind graph.Relate() reports about a tick chart: price factor and text,
 * rectangles, magnifier price, line switches and trade lines. Each test first fills the fixture's
 * quotes, lets Make build the graph from them, then compares the answers with the graph's own
 * model or with worked values. Later changes reach the graph through OnMsg, or directly through
 * its public fields and the shared line switches.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "charts/tick/TickGraph.h"
#include "tick_chart_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_relate_test {

class TickRelateTest : public testing::Test, public tick_chart_world::ChartFixture {};

TEST_F(TickRelateTest, WithoutConversionThePriceFactorIsOneAndTheTextKeepsItsValue)
{
    Ticks(20);
    CTickGraph& graph = Make();
    CTickRelate2& relate = graph.Relate();
    EXPECT_EQ(relate.GetPriceFactor(), 1.0);
    graph.PriceText() = L"3456.50";
    std::wstring text;
    relate.GetCursorPriceText(text);
    EXPECT_DOUBLE_EQ(std::wcstod(text.c_str(), nullptr), 3456.5);
    EXPECT_EQ(relate.GetStockKey(), tick_world::Au);
    EXPECT_EQ(relate.GetStockInfo(), graph.Item());
    EXPECT_EQ(relate.GetGraph(), &graph);
    EXPECT_FALSE(relate.IsInvertedAxis());
    EXPECT_TRUE(relate.IsNowPriceLineAllowed());
    EXPECT_EQ(relate.GetTopOffset(), graph.Model().topMargin);
}

// A foreign contract whose prices are shown converted: the factor scales the text, and
// element message 20001 turns the conversion off and on again.
TEST_F(TickRelateTest, WithConversionTheFactorScalesThePriceText)
{
    const Veko::STKPTR crude(9, L"CL2705");
    quotes->Add(crude, 100, 2, 130);
    Json::Value product(Json::objectValue);
    product[L"2004"] = L"CL";
    // The quote fake hands this out only for the ProductInfo data type; its "CL" is also the key
    // of the rate table below.
    quotes->extData[crude] = product;
    Json::Value entry(Json::objectValue);
    entry[L"ConversionRate"] = 7.0;
    Json::Value table(Json::objectValue);
    table[L"CL"] = entry;
    world->stage.container->SetJPathValue(L"jpath://KRLT/Veko/System/Quote/UnitConversion", table);
    Ticks(20);
    // Set before Make, so that the chart starts on this contract and not on au2702.
    owner.params[L"ActiveStock"] = crude.ToText();
    CTickGraph& graph = Make();
    CTickRelate2& relate = graph.Relate();
    EXPECT_DOUBLE_EQ(relate.GetPriceFactor(), 7.0);
    graph.PriceText() = L"10.5";
    std::wstring text;
    relate.GetCursorPriceText(text);
    // 10.5 times the factor 7 gives 73.5.
    EXPECT_DOUBLE_EQ(std::wcstod(text.c_str(), nullptr), 73.5);
    graph.OnMsg(20001, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(relate.GetPriceFactor(), 1.0);
    EXPECT_EQ(graph.GetDecimals(), 2);
    graph.OnMsg(20001, nullptr, 1, 0);
    EXPECT_DOUBLE_EQ(relate.GetPriceFactor(), 7.0);
    // A text that is no number stays as it is.
    graph.PriceText() = L"--";
    // The factor is 7 again here, so the unchanged text can't come from a factor of 1.
    relate.GetCursorPriceText(text);
    EXPECT_EQ(text, L"--");
}

TEST_F(TickRelateTest, TheMainRectIsThePriceAreaInsideTheAxesAndTheOwnOperationAgrees)
{
    Ticks(20);
    CTickGraph& graph = Make(400, 300);
    CTickRelate2& relate = graph.Relate();
    RECT main {}, own {};
    relate.GetMainRect(&main);
    relate.GetPriceAreaRect(&own);
    // Both rectangles start as zeros, so equality alone would also hold if neither call wrote
    // anything; the four edges checked next rule that out.
    EXPECT_TRUE(EqualRect(&main, &own));
    const TickChartModel& model = graph.Model();
    EXPECT_EQ(main.left, model.chartRect.left + graph.LeftAxisWidth());
    EXPECT_EQ(main.top, model.chartRect.top + model.topMargin);
    EXPECT_EQ(main.right, model.chartRect.right - graph.RightAxisWidth());
    EXPECT_EQ(main.bottom, model.priceArea.bottom);

    // On the screen the host's client origin is added.
    RECT screen {};
    relate.GetMainRectOnScreen(&screen);
    POINT origin {};
    ClientToScreen(host.hwnd, &origin);
    EXPECT_EQ(screen.left, main.left + origin.x);
    EXPECT_EQ(screen.top, main.top + origin.y);

    RECT strip {};
    relate.GetAxisLabelRect(&strip);
    // The label strip is the part the main rectangle leaves out on the right, up to the chart
    // width of 400 passed to Make.
    EXPECT_EQ(strip.left, 400 - graph.RightAxisWidth());
    EXPECT_EQ(strip.right, 400);
}

TEST_F(TickRelateTest, TheMagnifierPriceSnapsToThePriceTickOnlyWhenThereIsOne)
{
    // Prices in thousandths: the value at a row is seldom a whole tenth.
    for (const int decimals : { 1, 0 }) {
        // Add replaces the entry under the same key, so the second pass runs with 0 decimals. The
        // ticks have to be cleared as well, or the second 30 would follow the first.
        quotes->Add(tick_world::Au, 1000, decimals, 100);
        quotes->ticks.clear();
        for (int i = 0; i < 30; ++i)
            quotes->ticks.push_back(tick_chart_world::Tick(i, 9, 0, i, 3450000 + i * 137, i + 1.0));
        CTickGraph& graph = Make();
        const RECT area = graph.PriceAreaRect();
        bool checked = false;
        for (int y = area.top + 1; y < area.bottom && !checked; ++y) {
            const float raw = graph.Model().YToValue(y, false);
            // A multiple of 100 is already a whole tenth and would read the same with or without
            // snapping, so such rows prove nothing. A raw value of 3450137 does: it snaps to
            // 3450.1 with one decimal and stays 3450.137 with none.
            if (raw < 0 || std::fmod(raw, 100.0f) == 0) continue;
            // The magnifier price is read at the model's cursor row, so the row is set before the
            // call.
            graph.Model().cursorY = y;
            const double price = graph.Relate().GetMagnifierPrice();
            if (decimals == 1)
                EXPECT_NEAR(price, std::round(raw / 100.0) / 10.0, 1e-9) << y;
            else
                EXPECT_NEAR(price, raw / 1000.0, 1e-9) << "a tick of 0 leaves the value, row " << y;
            checked = true;
        }
        // Every row could have been skipped above; without this the test would pass having
        // compared nothing.
        EXPECT_TRUE(checked);
    }
}

TEST_F(TickRelateTest, TheSwitchesAnswerOnlyForExactlyOne)
{
    Ticks(5);
    CTickGraph& graph = Make();
    CTickRelate2& relate = graph.Relate();
    EXPECT_TRUE(relate.IsShowOrderLines());
    EXPECT_TRUE(relate.IsShowPositionLines());
    EXPECT_FALSE(relate.IsShowConditionLines());
    // 2 is nonzero yet counts as off, and the change shows without any message to the graph.
    GetTickLineSwitches().orderLines = 2;
    EXPECT_FALSE(relate.IsShowOrderLines());
    world->Quote(L"内容窗口.公共参数.显示持仓线", false);
    world->Quote(L"内容窗口.公共参数.画线详情", false);
    graph.OnMsg(10044, nullptr, 0, 0);
    EXPECT_FALSE(relate.IsShowPositionLines());
    EXPECT_FALSE(relate.IsShowLineDetails());
    // The setting is still false, so it is this message alone that brings the line details back.
    graph.OnMsg(1038, nullptr, 0, 0);
    EXPECT_TRUE(relate.IsShowLineDetails());
    graph.magnifierHover = true;
    relate.CloseMagnifier();
    EXPECT_FALSE(graph.magnifierHover);
}

TEST_F(TickRelateTest, TradeLinesAreDrawnOverThePriceAreaAndRebuiltForTheContract)
{
    Ticks(20);
    CTickGraph& graph = Make(400, 300, true);
    ASSERT_FALSE(lines->rebuilt.empty());
    EXPECT_EQ(lines->rebuilt.back(), tick_world::Au);
    // The trade data and the condition orders changed.
    const std::size_t before = lines->rebuilt.size();
    graph.OnMsg(1124, nullptr, 0, 0);
    graph.OnMsg(20003, nullptr, 0, 0);
    // One rebuild for each of the two messages, counted from the size before them because Make has
    // already caused at least one.
    EXPECT_EQ(lines->rebuilt.size(), before + 2);
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(lines->draws, 1);
    const RECT main = graph.PriceAreaRect();
    EXPECT_TRUE(EqualRect(&lines->drawnRect, &main));
    // Neither order nor position lines shown: none drawn.
    GetTickLineSwitches().orderLines = 0;
    GetTickLineSwitches().positionLines = 0;
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    // The second paint succeeds but the count stays at 1, so the lines are skipped while the chart
    // is still drawn.
    EXPECT_EQ(lines->draws, 1);
}

}  // namespace tick_relate_test
