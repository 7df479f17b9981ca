/*
 * Drives the chart through the two interfaces it offers its helpers, CTradeLineRelateWnd for the
 * trade lines and IMagnifierRelateWnd for the lens. A pick in the lens becomes an order price
 * while order entry is active, or else a drop of the current trade line, and a pick too far from
 * the lens rows cancels the placement. The lens and the line manager belong to the fixture and
 * record what the chart does to them. A completed pick closes the lens and a closed lens ignores
 * picks, so the tests set it active again in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sdk/util/ItemData.h"
#include "trend_input_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_relate_test {

using namespace trendinputtest;

// The chart with a lens open at (300, 150) and a trade-line manager.
class TrendRelateTest : public TrendInputTest {
protected:
    void SetUp() override
    {
        TrendInputTest::SetUp();
        // The chart's own object is deleted before its pointer is overwritten, as nothing else
        // would free it afterwards.
        delete chart->m_mainGraph->m_magnifier;
        chart->m_mainGraph->m_magnifier = &lens;
        delete chart->m_mainGraph->m_tradeLines;
        chart->m_mainGraph->m_tradeLines = &lines;
    }
    void TearDown() override
    {
        // The lines are the fixture's, not the chart's to delete.
        if (chart && chart->m_mainGraph) chart->m_mainGraph->m_tradeLines = nullptr;
        // Comes last, because the pointer has to be cleared while the chart still exists.
        TrendInputTest::TearDown();
    }
    // Prices in hundredths with two decimals and the given tick.
    void Cents(double tick)
    {
        quotes->items[rb].PriceRate = 100;
        quotes->items[rb].Deci = 2;
        quotes->items[rb].PriceMovement = tick;
        // Fetched again so that the chart works with the changed entry.
        chart->m_itemData = quotes->GetItemData(rb);
    }

    InputLens lens;
    InputLines lines;
};

TEST_F(TrendRelateTest, UnitConversionScalesEveryPriceHandedOutAndTheOrderPriceBack)
{
    CTradeLineRelateWnd& line = *chart;
    IMagnifierRelateWnd& magnifier = *chart;
    // Both prices are read before conversion is switched on, as the yardstick for the doubled
    // ones.
    const double plain = magnifier.YToPrice(150);
    ASSERT_GT(plain, 3000);
    const double plainCentre = magnifier.GetCursorPrice();
    chart->m_conversionFactor = 2.0;
    // The third argument switches conversion on with 1 and off with 0; the factor is taken from
    // m_conversionFactor, set just before.
    chart->OnMsg(20001, nullptr, 1, 0);
    EXPECT_DOUBLE_EQ(line.GetPriceFactor(), 2.0);
    EXPECT_DOUBLE_EQ(magnifier.YToPrice(150), 2 * plain);
    EXPECT_DOUBLE_EQ(line.GetMagnifierPrice(), 2 * plainCentre);
    EXPECT_DOUBLE_EQ(magnifier.GetCursorPrice(), 2 * plainCentre);
    chart->m_priceLabelText = L"3512";
    std::wstring text;
    line.GetCursorPriceText(text);
    EXPECT_EQ(text, L"7024");

    order->active = true;
    order->params.clear();
    magnifier.OnPick(POINT { 300, 150 });
    ASSERT_EQ(order->params.size(), 1u);
    // The order gets both prices: the one the user saw and the one divided back by the factor.
    // With a centre of 3500 they would be 7000 and 3500. Mixing them up would place the order at
    // twice the price.
    EXPECT_DOUBLE_EQ(order->params[0][L"ShowPrice"].asDouble(), 2 * plainCentre);
    EXPECT_DOUBLE_EQ(order->params[0][L"ConditionPrice"].asDouble(), plainCentre);
    EXPECT_EQ(order->finished, 1);
    EXPECT_FALSE(lens.active) << "the lens closes after the pick";

    // Without conversion the price goes as it is.
    chart->OnMsg(20001, nullptr, 0, 0);
    lens.active = true;
    magnifier.OnPick(POINT { 300, 150 });
    EXPECT_DOUBLE_EQ(order->params[1][L"ConditionPrice"].asDouble(), order->params[1][L"ShowPrice"].asDouble());
}

TEST_F(TrendRelateTest, TheMagnifierPriceIsOnTheTickOnlyWhenThereIsOne)
{
    Cents(0);
    IMagnifierRelateWnd& magnifier = *chart;
    // A tick of 0 and no decimals: no tick at all.
    quotes->items[rb].Deci = 0;
    chart->m_itemData = quotes->GetItemData(rb);
    const double exact = magnifier.YToPrice(lens.centre.y);
    // Guards the test itself: were the exact price already on a half, the rounding below would
    // change nothing and prove nothing.
    EXPECT_NE(std::round(exact * 2), exact * 2) << "a price off every half";
    EXPECT_DOUBLE_EQ(magnifier.GetCursorPrice(), exact);
    Cents(0.5);
    // Rounds to the nearest multiple of 0.5; 12.3, for instance, doubles to 24.6, rounds to 25 and
    // gives 12.5.
    EXPECT_DOUBLE_EQ(magnifier.GetCursorPrice(), std::round(exact * 2) / 2);
    // Without a lens there is no price.
    chart->m_mainGraph->m_magnifier = nullptr;
    EXPECT_EQ(magnifier.GetCursorPrice(), 0);
}

TEST_F(TrendRelateTest, AClickOutsideEveryRowCancelsThePlacement)
{
    // Confines the cursor as a placement in progress would, so that the check further down can
    // tell that cancelling frees it.
    const RECT confinement { 10, 10, 50, 50 };
    ClipCursor(&confinement);
    // The lowest row lies three steps under the centre. A click may miss it by up to 176 pixels,
    // and 177 is the first distance that cancels.
    const int lowest = lens.centre.y + 3 * chart->m_rowStep;
    chart->OnPick(POINT { 300, lowest + 177 });
    const auto notices = instructions->Named(L"FlushMSGBox");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].params.at(L"内容"), L"请在放大镜内进行此操作。");
    ASSERT_EQ(instructions->jsonCalls.size(), 1u);
    EXPECT_EQ(instructions->jsonCalls[0].first, L"EndDrawLineOrder");
    EXPECT_TRUE(instructions->jsonCalls[0].second[L"Abort"].asBool());
    EXPECT_EQ(lines.selections, 1);
    RECT clip {};
    GetClipCursor(&clip);
    EXPECT_FALSE(EqualRect(&clip, &confinement));
    EXPECT_FALSE(lens.active);
    EXPECT_TRUE(lines.line.drops.empty());

    // 176 pixels away picks the lowest row.
    lens.active = true;
    lines.current = true;
    chart->OnPick(POINT { 300, lowest + 176 });
    // Still the one notice from the first click.
    EXPECT_EQ(instructions->Named(L"FlushMSGBox").size(), 1u);
    ASSERT_EQ(lines.line.drops.size(), 1u);
    // Three rows down at a tick of 1.0 is the centre price minus 3.
    EXPECT_DOUBLE_EQ(lines.line.drops[0], chart->GetMagnifierPrice() - 3 * 1.0);
}

TEST_F(TrendRelateTest, OnATieTheUpperRowWinsAndARefusingLineIsDeselected)
{
    chart->m_rowStep = 20;
    lines.current = true;
    const double centre = chart->GetMagnifierPrice();
    // With rows 20 apart, 10 below the centre is equally far from the centre row and the next one
    // down; the upper is the centre itself. The click 10 above it ties with the row one tick
    // higher, which wins in turn.
    chart->OnPick(POINT { 300, lens.centre.y + 10 });
    lens.active = true;
    chart->OnPick(POINT { 300, lens.centre.y - 10 });
    ASSERT_EQ(lines.line.drops.size(), 2u);
    EXPECT_DOUBLE_EQ(lines.line.drops[0], centre);
    EXPECT_DOUBLE_EQ(lines.line.drops[1], centre + 1.0);
    EXPECT_EQ(lines.selections, 0);

    lines.line.accepts = false;
    lens.active = true;
    const RECT confinement { 10, 10, 50, 50 };
    ClipCursor(&confinement);
    chart->OnPick(POINT { 300, lens.centre.y });
    // The line refuses the drop, so the chart changes the selection and frees the cursor, as it
    // does after a cancelled pick.
    EXPECT_EQ(lines.selections, 1);
    RECT clip {};
    GetClipCursor(&clip);
    EXPECT_FALSE(EqualRect(&clip, &confinement));
}

TEST_F(TrendRelateTest, AClosedLensOrNoContractPicksNothing)
{
    lens.active = false;
    // A y of 1000 is far outside the rows and would bring up the notice, so its absence shows that
    // the chart gave up before looking at the distance.
    chart->OnPick(POINT { 300, 1000 });
    chart->m_itemData.reset();
    lens.active = true;
    chart->OnPick(POINT { 300, 1000 });
    EXPECT_TRUE(instructions->Named(L"FlushMSGBox").empty());
    EXPECT_TRUE(lens.active);
}

TEST_F(TrendRelateTest, RectanglesFlagsAndTheChartThroughBothInterfaces)
{
    CTradeLineRelateWnd& line = *chart;
    IMagnifierRelateWnd& magnifier = *chart;
    const int title = chart->m_coordinate->m_titleHeight;
    EXPECT_EQ(line.GetTopOffset(), title);
    RECT rect {};
    line.GetMainRect(&rect);
    const RECT& price = chart->m_coordinate->m_priceRect;
    // For the trade lines the main rectangle starts below the title; the magnifier's method of the
    // same name returns the whole local rectangle instead. It therefore matters through which
    // interface it is called.
    EXPECT_EQ(rect.top, price.top + title);
    EXPECT_EQ(rect.left, price.left);
    EXPECT_EQ(rect.bottom, price.bottom);
    RECT screen {};
    line.GetMainRectOnScreen(&screen);
    // The difference between the two is the host window's place on the screen, 100 in both
    // directions.
    EXPECT_EQ(screen.left, rect.left + 100);
    EXPECT_EQ(screen.top, rect.top + 100);
    magnifier.GetMainRect(&rect);
    EXPECT_TRUE(EqualRect(&rect, &chart->m_localRect));
    magnifier.GetPlotRect(&rect);
    EXPECT_TRUE(EqualRect(&rect, chart->m_mainGraph->GetRect()));
    line.GetAxisLabelRect(&rect);
    EXPECT_EQ(rect.right, 600);
    EXPECT_EQ(rect.left, 600 - chart->m_coordinate->m_sideMargin);
    EXPECT_EQ(line.GetGraph(), chart.get());
    EXPECT_EQ(magnifier.GetGraph(), chart.get());
    EXPECT_EQ(line.GetHwnd(), host.hwnd);
    EXPECT_EQ(line.GetStockKey(), rb);
    EXPECT_EQ(magnifier.GetStockInfo(), chart->m_itemData);
    EXPECT_EQ(magnifier.GetViewDC(), chart->m_coordinate->m_cacheDC);
    EXPECT_FALSE(line.IsShowAlarmLines());
    EXPECT_EQ(line.IsInvertedAxis(), chart->IsCoordinateReversed());
    const TrendDay* day = chart->m_coordinate->m_model.FindDay(VirDate(2026, 12, 30));
    ASSERT_NE(day, nullptr);
    // pricePoints can hold more entries than there are minutes so far, so the last real one is
    // found by count and not by the vector's end.
    EXPECT_EQ(line.GetLabelSideX(), price.left + day->pricePoints[day->count - 1].x);

    EXPECT_TRUE(line.IsNowPriceLineAllowed());
    chart->m_historyMode = true;
    EXPECT_FALSE(line.IsNowPriceLineAllowed()) << "a fixed past day";

    lens.active = true;
    line.CloseMagnifier();
    EXPECT_FALSE(lens.active);
}

}  // namespace trend_relate_test
