/*
 * Checks how a TrendChartModel turns stored minutes into screen geometry: the estimated delivery
 * line of a market 2300 contract, then the leading line of an index and the hit tests on the
 * laid-out series. The tests fill the quote, reference price and time services first, because Show
 * stores the series and loads the day from them in one go. The price pane is 200 pixels high and
 * the reference of 3500 lies at y 100, so expected heights are counted from there.
 */
#include <gtest/gtest.h>

#include "charts/trend/TrendChartModel.h"
#include "trend_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_points_test {

using namespace trendtest;
using chartstest::TrendMinute;

class TrendPointsTest : public testing::Test, public TrendWorld {
protected:
    void SetUp() override
    {
        model.pricePane = RECT { 0, 0, 400, 200 };
        model.volumePane = RECT { 0, 210, 400, 310 };
    }
    // The series has to be stored before ReloadDay reads it, and the axis is rebuilt for the stock
    // first because sessions differ between stocks.
    void Show(const STKPTR& stock, std::vector<TrendPoint> points)
    {
        quotes->Series(quotes->TrendKey(stock), std::move(points));
        model.RebuildTimeAxis(stock);
        model.SetDays({ Today });
        model.ReloadDay(stock, Today);
    }

    TrendChartModel model;
};

TEST_F(TrendPointsTest, EstimatedDeliveryLineOfGoldDeferredContracts)
{
    const STKPTR gold(2300, L"Au(T+D)"), plain(2300, L"Ag99"), future(2000, L"rb2705");
    quotes->Market(2300, Now);
    quotes->Item(gold, 101, { 540 }, { 900 });
    quotes->Item(plain, 100, { 540 }, { 900 });
    for (const STKPTR& stock : { gold, plain, future }) {
        advance->refPrices[stock] = 3500;
        Veko::DynItemData quote {};
        quote.TodayClear = 3505;
        quotes->quotes[stock] = quote;
    }

    Show(gold, Minutes(Today, 9, 1, 3, 3500, 10));
    const TrendDay& day = *model.FindDay(Today);
    ASSERT_TRUE(day.deliveryLine);
    EXPECT_EQ(day.deliveryLine->price, 3505);
    EXPECT_EQ(day.deliveryLine->x1, 0);
    EXPECT_EQ(day.deliveryLine->x2, 400);
    // The line lies 5 above the reference of 3500, hence 5 price steps up from the middle of the
    // pane.
    EXPECT_EQ(day.deliveryLine->y1, static_cast<int>(100 - 5 * model.PixelsPerPrice()));
    EXPECT_EQ(day.deliveryLine->y2, day.deliveryLine->y1);

    quotes->quotes[gold].TodayClear = 3600;
    model.Layout();
    ASSERT_TRUE(model.FindDay(Today)->deliveryLine);
    EXPECT_EQ(model.FindDay(Today)->deliveryLine->price, 3505) << "a whole hundred keeps the earlier line";

    // Layout alone kept the old line; setting the days and reloading drops it, and 3600 then
    // yields no new one.
    model.SetDays({ Today });
    model.ReloadDay(gold, Today);
    EXPECT_FALSE(model.FindDay(Today)->deliveryLine) << "no estimate at a whole hundred";
    Show(plain, Minutes(Today, 9, 1, 3, 3500, 10));
    EXPECT_FALSE(model.FindDay(Today)->deliveryLine) << "group kind 100";
    Show(future, Minutes(Today, 9, 1, 3, 3500, 10));
    EXPECT_FALSE(model.FindDay(Today)->deliveryLine) << "another market";
}

TEST_F(TrendPointsTest, LeadingIndexDrawsItsLeadingLine)
{
    const STKPTR leading(1000, L"000300");
    quotes->Item(leading, 10, { 570, 780 }, { 690, 900 });
    quotes->leading.insert(leading);
    advance->refPrices[leading] = 3500;
    // Matches the two sessions: 570 to 690 and 780 to 900 are 120 minutes apiece.
    time->tradingMinutes[leading] = 240;
    std::vector<TrendPoint> points = { TrendMinute(VirDate(2026, 12, 30, 9, 31, 0), 3500, 10, 0, 3500),
                                       TrendMinute(VirDate(2026, 12, 30, 9, 32, 0), 3530, 10, 0, 3510) };
    points[0].AvgUpIntens = 30;
    points[1].AvgRaiseRate = 200;  // 2 %: 3570
    Show(leading, points);

    const TrendDay& day = *model.FindDay(Today);
    EXPECT_EQ(day.highestClose, 3570) << "the leading line's rise widens the day's range";
    EXPECT_EQ(model.scaleMax, 3570);
    ASSERT_EQ(day.leadingPoints.size(), 242u) << "one more entry than slots";
    ASSERT_EQ(day.averagePoints.size(), 242u);
    EXPECT_EQ(day.leadingPoints[0].y, 100) << "the baseline entry";
    EXPECT_NEAR(day.leadingPoints[1].value, 3507, 1e-9);
    // The range 3430 to 3570 gives 100 / 70 pixels per unit, so 7 above the reference is 10 pixels
    // above y 100.
    EXPECT_NEAR(day.leadingPoints[1].y, 90, 1);
    EXPECT_EQ(day.leadingPoints[2].value, 3500);

    TrendScreenPoint point;
    EXPECT_EQ(day.HitTest(TrendDay::LeadingLine, 0, &point), 0);
    // About 1.66 pixels per minute put the second point at x 1, so x 2 is already past the last
    // one.
    EXPECT_EQ(day.HitTest(TrendDay::VolumeBars, 1, &point), 1) << "exactly on the second bar";
    EXPECT_EQ(day.HitTest(TrendDay::PriceLine, 2, &point), -1) << "right of the last point";
    EXPECT_EQ(day.HitTest(5, 0, &point), -1);
    EXPECT_EQ(day.HitTest(TrendDay::OpenInterestLine, 0, &point), -1) << "no open interest in the quote";
    EXPECT_EQ(day.HitTestStock(STKPTR(1000, L"nobody"), 0, &point), 0);
}

}  // namespace trend_points_test
