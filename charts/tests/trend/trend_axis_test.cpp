/*
 * Feeds stored minute series and session times into a chart model and checks the time labels,
 * point positions and cursor moves that come out. A test puts series into the fake quotes, then
 * ShowDays builds the axis for a stock, sets the days and loads each one. Look-ups afterwards
 * share the model's cursor date, which decides the day a step forward or back starts from, so the
 * order of those calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/trend/TrendChartModel.h"
#include "trend_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_axis_test {

using namespace trendtest;
using chartstest::TrendMinute;

// IF2612 (09:30-11:30, 13:00-15:00) and rb2705 in a price pane 240 pixels wide.
class TrendAxisTest : public testing::Test, public TrendWorld {
protected:
    void SetUp() override
    {
        // The index future trades 240 minutes a day, so at this width one minute of its full day
        // takes one pixel.
        model.pricePane = RECT { 0, 0, 240, 200 };
        model.volumePane = RECT { 0, 210, 240, 300 };
    }
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const TrendTimeLabel& label : model.timeLabels) texts.push_back(label.text);
        return texts;
    }
    std::vector<int> Xs() const
    {
        std::vector<int> xs;
        for (const TrendTimeLabel& label : model.timeLabels) xs.push_back(label.x);
        return xs;
    }
    // The stock-index future's stored history day: minutes ending 09:31 to 11:30, 13:01 to 15:00.
    std::vector<TrendPoint> IndexDay(const VirDate& date) const
    {
        // Two runs of 120 points with nothing between 11:30 and 13:01. The afternoon starts from a
        // different price.
        std::vector<TrendPoint> points = Minutes(date, 9, 31, 120, 4000);
        const std::vector<TrendPoint> afternoon = Minutes(date, 13, 1, 120, 4010);
        points.insert(points.end(), afternoon.begin(), afternoon.end());
        return points;
    }
    // The quotes must hold a day's series before this is called, as the points are loaded here.
    // Calling it again replaces the stock and days shown.
    void ShowDays(const STKPTR& stock, const std::vector<VirDate>& dates)
    {
        model.RebuildTimeAxis(stock);
        model.SetDays(dates);
        for (const VirDate& date : dates) model.ReloadDay(stock, date);
    }

    TrendChartModel model;
};

TEST_F(TrendAxisTest, TodayLabelsHoursSessionStartsAndEnds)
{
    ShowDays(index, { Today });
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"09:30", L"10:00", L"11:00", L"13:00", L"14:00", L"15:00" }));
    // The lunch break takes no width: 11:30 and 13:00 both fall on minute 120, and that slot is
    // labelled 13:00. 14:00 is therefore at 180.
    EXPECT_EQ(Xs(), (std::vector<int> { 0, 30, 90, 120, 180, 240 }));
    EXPECT_EQ(model.timeLabels[1].time, VirDate(2026, 12, 30, 10, 0, 0));

    ShowDays(rb, { Today });
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"21:00", L"22:00", L"09:00", L"10:00", L"10:30", L"11:00", L"13:30",
                                                    L"14:00", L"15:00" }))
        << "each session's end slot shows the next session's start";
}

TEST_F(TrendAxisTest, HistoryLabelsFollowThePoints)
{
    quotes->Series(quotes->TrendKey(index, L"20261229"), IndexDay(Yesterday));
    ShowDays(index, { Yesterday });
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"09:31", L"10:00", L"11:00", L"14:00", L"15:00" }))
        << "no 11:30: the junction rule starts at the second session end";
    EXPECT_EQ(model.timeLabels.back().x, 240);
    // A history day is spread over its points, not its session minutes. From 09:31, 10:00 is point
    // 29 of 0 to 239, so x is 240 * 29 / 239 = 29.1, cut to 29, while the last point reaches 240.
    EXPECT_EQ(model.timeLabels[1].x, static_cast<int>(240.0f * 29 / 239));

    const VirDate night(2026, 12, 28);
    quotes->Series(quotes->TrendKey(rb, L"20261229"),
                   { TrendMinute(VirDate(2026, 12, 28, 21, 1, 0), 3500), TrendMinute(VirDate(2026, 12, 28, 23, 0, 0), 3500),
                     TrendMinute(VirDate(2026, 12, 29, 10, 15, 0), 3500), TrendMinute(VirDate(2026, 12, 29, 10, 31, 0), 3500),
                     TrendMinute(VirDate(2026, 12, 29, 11, 30, 0), 3500), TrendMinute(VirDate(2026, 12, 29, 13, 31, 0), 3500),
                     TrendMinute(VirDate(2026, 12, 29, 15, 0, 0), 3500) });
    ShowDays(rb, { Yesterday });
    // Labels need a point to hang on, so 22:00, 09:00 and 14:00 are absent. The points at 10:31
    // and 13:31 are the first of their sessions and are labelled with the session start, a minute
    // earlier; the label's time is moved back too.
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"21:01", L"23:00", L"10:30", L"13:30", L"15:00" }));
    EXPECT_EQ(model.timeLabels[2].time, VirDate(2026, 12, 29, 10, 30, 0));
}

TEST_F(TrendAxisTest, SeveralDaysAreLabelledByDate)
{
    quotes->Series(quotes->TrendKey(index, L"20261229"), IndexDay(Yesterday));
    // Today's series is stored under the key without a date, past days under one with it.
    quotes->Series(quotes->TrendKey(index), Minutes(Today, 9, 31, 30, 4000));
    ShowDays(index, { Yesterday, Today });
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"12/29", L"12/30" }));
    // Two days share the 240 pixels, 120 each, and a day's label stands at the left of its column.
    EXPECT_EQ(Xs(), (std::vector<int> { 0, 120 }));
    EXPECT_EQ(model.FindDay(Today)->priceRect.right, 120) << "each day draws in a column of its own";
}

TEST_F(TrendAxisTest, BadSessionsAndMissingRecordsGiveNoLabels)
{
    // Starts at 570 and 780 minutes after midnight, 09:30 and 13:00, but just one end, 690 or
    // 11:30. The rebuild still succeeds and leaves the labels empty.
    quotes->Item(index, 100, { 570, 780 }, { 690 });
    EXPECT_TRUE(model.RebuildTimeAxis(index));
    EXPECT_TRUE(model.timeLabels.empty()) << "session lists of unequal length";
    quotes->Item(index, 100, {}, {});
    EXPECT_TRUE(model.RebuildTimeAxis(index));
    EXPECT_TRUE(model.timeLabels.empty());

    EXPECT_FALSE(model.RebuildTimeAxis(STKPTR()));
    EXPECT_FALSE(model.RebuildTimeAxis(STKPTR(1000, L"unknown"))) << "no item record";
    EXPECT_FALSE(model.RebuildTimeAxis(STKPTR(4000, L"x"))) << "no market record";
    // The three failed rebuilds leave the previously accepted stock in place.
    EXPECT_EQ(model.stock, index);
}

TEST_F(TrendAxisTest, OnePointDayStandsAtTheLeftEdge)
{
    quotes->Series(quotes->TrendKey(index, L"20261229"), Minutes(Yesterday, 9, 31, 1, 4000));
    ShowDays(index, { Yesterday });
    ASSERT_EQ(model.timeLabels.size(), 1u);
    EXPECT_EQ(model.timeLabels[0].x, 0);
    const TrendDay& day = *model.FindDay(Yesterday);
    // With one point there are no intervals to divide the width by, so the position has to be
    // given as 0 rather than computed.
    ASSERT_EQ(day.capacity, 1);
    EXPECT_EQ(day.pricePoints[0].x, 0);
    EXPECT_EQ(day.averagePoints[0].x, 0);
}

TEST_F(TrendAxisTest, PointLookUpsAcrossDays)
{
    const VirDate older(2026, 12, 28);
    quotes->Series(quotes->TrendKey(index, L"20261228"), Minutes(older, 9, 31, 3, 4000));
    quotes->Series(quotes->TrendKey(index, L"20261229"), Minutes(Yesterday, 9, 31, 3, 4100));
    ShowDays(index, { older, Yesterday });
    const TrendDay& first = *model.FindDay(older);
    const TrendDay& last = *model.FindDay(Yesterday);
    ASSERT_EQ(first.pricePoints.size(), 3u);
    EXPECT_EQ(first.pricePoints[1].x, 60);
    // The middle point is at 120 * 1 / 2 = 60. The last would come to 120, which is the column's
    // exclusive right edge, so it is held at 119 and stays inside.
    EXPECT_EQ(first.pricePoints[2].x, 119);

    EXPECT_EQ(model.PricePointAt(older, 60)->close, 4000);
    // x 30 lies halfway between the points at 0 and 60, and a point is still found.
    ASSERT_TRUE(model.PricePointAt(older, 30));
    EXPECT_FALSE(model.PricePointAt(older, 500)) << "outside both rectangles";
    EXPECT_EQ(model.AverageAt(older, 60), 4000.0f);

    const VirDate lastTime = last.pricePoints[2].time;
    // A given time wins over x: position 0 alone would pick the day's first point. The call also
    // sets the cursor date that the steps below start from.
    EXPECT_EQ(model.FindPointTime(Yesterday, 0, lastTime), lastTime);
    EXPECT_EQ(model.cursorDate, Yesterday);
    EXPECT_EQ(model.NextPoint(lastTime)->time, lastTime) << "the last point of the last day stays";

    const VirDate firstOfLast = last.pricePoints[0].time;
    // Stepping back from a day's first point goes to the previous day's last one and takes the
    // cursor date along.
    EXPECT_EQ(model.PrevPoint(firstOfLast)->time, first.pricePoints[2].time);
    EXPECT_EQ(model.cursorDate, older);
    const VirDate firstTime = first.pricePoints[0].time;
    EXPECT_EQ(model.PrevPoint(firstTime)->time, firstTime) << "the first point of the first day stays";
    EXPECT_EQ(model.NextPoint(firstTime)->time, first.pricePoints[1].time);
    EXPECT_EQ(model.NextPoint(first.pricePoints[2].time)->time, firstOfLast);
    EXPECT_EQ(model.cursorDate, Yesterday);

    EXPECT_EQ(model.FindPointTime(older, 60, VirDate()), first.pricePoints[1].time) << "no time: the point at x";
    EXPECT_EQ(model.FindPointTime(older, 500, VirDate()), VirDate());
    EXPECT_EQ(model.cursorDate, VirDate()) << "nothing found clears the cursor date";
    // This time exists in the older day, but the failed look-up cleared the cursor date, so there
    // is no day to step from.
    EXPECT_FALSE(model.NextPoint(firstTime));
    EXPECT_FALSE(model.LastPointOfToday()) << "today is not shown";

    quotes->Series(quotes->TrendKey(index), Minutes(Today, 9, 31, 4, 4200));
    ShowDays(index, { Yesterday, Today });
    // Four minutes from 09:31 end at 09:34. Asking for the point also moves the cursor date to
    // today.
    EXPECT_EQ(model.LastPointOfToday()->time, VirDate(2026, 12, 30, 9, 34, 0));
    EXPECT_EQ(model.cursorDate, Today);
}

TEST_F(TrendAxisTest, DisplayTimes)
{
    model.RebuildTimeAxis(index);
    EXPECT_EQ(model.ToDisplayTime(VirDate()), VirDate());
    const VirDate shown(2026, 12, 30, 10, 0, 0);
    EXPECT_EQ(model.ToDisplayTime(shown), shown);
    time->crosses = true;
    // Hour 25 of the 29th is carried over into 01:30 on the 30th.
    EXPECT_EQ(model.ToDisplayTime(VirDate(2026, 12, 29, 25, 30, 0)), VirDate(2026, 12, 30, 1, 30, 0));
    // Switched off again so that the zone change alone accounts for the next result: 10:00 in zone
    // 9 is 09:00 in zone 8.
    time->crosses = false;
    model.timeZoneFlag = 1;
    quotes->Market(1000, Now, 9);
    EXPECT_EQ(model.ToDisplayTime(shown), VirDate(2026, 12, 30, 9, 0, 0)) << "from the market's zone to zone 8";
}

}  // namespace trend_axis_test
