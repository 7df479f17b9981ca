/*
 * Checks how minute series turn into the days a chart draws, from a single day's load up to the
 * model that holds days and overlays. The tests put series, info text and reference prices into
 * the fake services, call the loading code and compare the points it made. A series stored under a
 * key with a date is history; the one under the key without a date is the live day. The info text
 * must be stored under the same key as its series, or the load sees no reference price. The fakes
 * can be changed between two loads, so several tests reload the same object to see what it keeps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "charts/trend/TrendChartModel.h"
#include "charts/trend/TrendDay.h"
#include "charts/trend/TrendSeries.h"
#include "trend_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_data_test {

using namespace trendtest;
using chartstest::TrendMinute;

class TrendDataTest : public testing::Test, public TrendWorld {
protected:
    // Reduces points to their closes, so that a whole series can be compared with one short list.
    std::vector<int> Closes(const std::vector<TrendPoint>& points)
    {
        std::vector<int> closes;
        for (const TrendPoint& point : points) closes.push_back(point.Close);
        return closes;
    }
};

// Stored history volumes are running totals, and each minute gets its increase over the last
// usable total: 100, 0, 250 and NaN become 100, 0, 150 and 0. The zero in between is a gap and not
// a new start, or the third minute would get 250.
TEST_F(TrendDataTest, HistoryVolumesBecomePerMinuteAndValuesCarry)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    quotes->Series(quotes->TrendKey(rb, L"20261229"),
                   { TrendMinute(VirDate(2026, 12, 29, 9, 1, 0), 3500, 100, 5, 3501),
                     TrendMinute(VirDate(2026, 12, 29, 9, 2, 0), 0, 0, 0, 0),
                     TrendMinute(VirDate(2026, 12, 29, 9, 3, 0), 3510, 250, 7, 3505),
                     TrendMinute(VirDate(2026, 12, 29, 9, 4, 0), static_cast<int>(0x80000000u), nan, nan, 3506) });
    // Both prices are given and differ, so the result shows which was taken: the close now, the
    // settlement once the contract counts as settled below.
    quotes->seriesInfo[quotes->TrendKey(rb, L"20261229").ToText()] = L"{\"LastClose\": 3400, \"LastClear\": 3450}";
    TrendDay day(Yesterday, {});
    ASSERT_TRUE(day.Load(rb, Yesterday, L"HisTrend"));
    ASSERT_EQ(day.count, 4);
    EXPECT_EQ(day.capacity, 4);
    EXPECT_EQ(day.refPrice, 3400) << "not settlement-priced: the previous close";
    const double volumes[] = { 100, 0, 150, 0 };
    // Open interest is a level and not a total, so a missing value repeats the last one and
    // nothing is subtracted.
    const double interest[] = { 5, 5, 7, 7 };
    const int closes[] = { 3500, 3500, 3510, 3510 };
    // Averages are filled apart from closes: the second minute repeats 3501, while the fourth
    // keeps its own 3506 although its close is missing.
    const int averages[] = { 3501, 3501, 3505, 3506 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(day.points[i].Volume, volumes[i]) << i;
        EXPECT_EQ(day.points[i].Amount, interest[i]) << i;
        EXPECT_EQ(day.points[i].Average, averages[i]) << i;
        EXPECT_EQ(day.points[i].Close, closes[i]) << i;
    }
    EXPECT_EQ(day.points[3].Close, 3510) << "a stored no-value is carried over like a missing close";
    // The zero and the no-value in the source do not pull the minimum down, as the filled closes
    // are what count.
    EXPECT_EQ(day.lowestClose, 3500);
    EXPECT_EQ(day.highestVolume, 150u);
    EXPECT_EQ(day.highestOpenInterest, 7u);
    EXPECT_EQ(day.lowestOpenInterest, 5u);
    ASSERT_EQ(day.displayTimes.size(), 4u);

    advance->settled.insert(rb);
    // The same object is loaded again, so the new reference must replace the 3400 of the first
    // load.
    ASSERT_TRUE(day.Load(rb, Yesterday, L"HisTrend"));
    EXPECT_EQ(day.refPrice, 3450) << "settlement-priced: the previous settlement";
}

// A previous close is used only if it is a real number other than zero and the no-value. Absent,
// quoted, unreadable, zero and smallest-integer values all fall back to the first non-zero close,
// 3500.
TEST_F(TrendDataTest, HistoryWithoutReferenceTakesItsFirstClose)
{
    const struct {
        const wchar_t* info;
        int reference;
    } cases[] = { { L"", 3500 }, { L"{\"LastClose\": \"3400\"}", 3500 }, { L"not json", 3500 }, { L"{\"LastClose\": 0}", 3500 },
                  { L"{\"LastClose\": -2147483648}", 3500 }, { L"{\"LastClose\": 3490}", 3490 } };
    for (const auto& c : cases) {
        // The series opens with two zero closes, so the reference can be seen twice, as the price
        // itself and as the filler of those minutes.
        quotes->Series(quotes->TrendKey(rb, L"20261229"),
                       { TrendMinute(VirDate(2026, 12, 29, 9, 1, 0), 0), TrendMinute(VirDate(2026, 12, 29, 9, 2, 0), 0),
                         TrendMinute(VirDate(2026, 12, 29, 9, 3, 0), 3500), TrendMinute(VirDate(2026, 12, 29, 9, 4, 0), 3520) });
        quotes->seriesInfo[quotes->TrendKey(rb, L"20261229").ToText()] = c.info;
        TrendDay day(Yesterday, {});
        ASSERT_TRUE(day.Load(rb, Yesterday, L"HisTrend"));
        EXPECT_EQ(day.refPrice, c.reference) << c.info;
        const int leading = c.reference;
        EXPECT_EQ(day.points[0].Close, leading) << c.info;
        EXPECT_EQ(day.points[1].Close, leading) << c.info;
        EXPECT_EQ(day.points[2].Close, 3500) << c.info;
        // The fillers count for the extremes: with a reference of 3490 the lowest close is 3490,
        // though no stored minute traded below 3500.
        EXPECT_EQ(day.lowestClose, std::min(leading, 3500)) << c.info;
        EXPECT_EQ(day.highestClose, 3520) << c.info;
    }
}

// A live day sets aside slots for all its minutes at once and fills them as data comes. The
// reloads below check that the array stays where it is for the same instrument and that the count
// stays within it.
TEST_F(TrendDataTest, TodayHoldsEveryMinuteSlotAllocatedOnce)
{
    std::vector<TrendPoint> live = Minutes(Today, 21, 1, 30, 0);
    // Starts at the second point, leaving the first close at zero so that its filling can be
    // checked.
    for (std::size_t i = 1; i < live.size(); ++i) live[i].Close = 3500 + static_cast<int>(i);
    quotes->Series(quotes->TrendKey(rb), live);
    // Zero-initialised, so the quote has no open price and the previous close is the next choice
    // for the first minute.
    Veko::DynItemData quote {};
    quote.LastClose = 3480;
    quote.LastClear = 3470;
    quotes->quotes[rb] = quote;
    // Differs from the quote's close of 3480 and settlement of 3470, so 3475 can only have come
    // from this service.
    advance->refPrices[rb] = 3475;
    GetUIPropertyMgr()->settings.changeMethod = 2;

    TrendDay day(Today, {});
    ASSERT_TRUE(day.Load(rb, Today, L"Trend"));
    EXPECT_EQ(advance->lastKind, 2) << "the chart's change method picks the reference";
    EXPECT_EQ(day.refPrice, 3475);
    EXPECT_EQ(day.capacity, 346);
    EXPECT_EQ(day.points.size(), 346u);
    EXPECT_EQ(day.count, 30);
    EXPECT_EQ(day.points[0].Close, 3480) << "the first zero close takes the quote's previous close (no open)";
    // Kept to compare addresses after the reload; an array that was allocated anew could show up
    // as another address.
    const TrendPoint* array = day.points.data();

    // 400 minutes are more than the 346 slots. With overReport raised too, the load must stop at
    // the capacity whatever length it is told.
    live = Minutes(Today, 21, 1, 400, 3500);
    quotes->Series(quotes->TrendKey(rb), live);
    quotes->overReport = 1000;
    ASSERT_TRUE(day.Load(rb, Today, L"Trend"));
    EXPECT_EQ(day.count, 346) << "a series longer than the day fills the array to its capacity";
    EXPECT_EQ(day.points.size(), 346u);
    EXPECT_EQ(day.points.data(), array) << "reloads reuse the array";

    // With no series left the load answers false and must leave the loaded minutes alone, so an
    // empty answer does not blank the chart.
    quotes->series.clear();
    EXPECT_FALSE(day.Load(rb, Today, L"Trend"));
    EXPECT_EQ(day.count, 346) << "an empty answer keeps what the day had";

    // Set back to zero, so that the five points counted for the next instrument are the real ones.
    quotes->overReport = 0;
    quotes->Series(quotes->TrendKey(index), Minutes(Today, 9, 31, 5, 4000));
    ASSERT_TRUE(day.Load(index, Today, L"Trend"));
    EXPECT_EQ(day.capacity, 241) << "another instrument frees and reallocates the arrays";
    EXPECT_EQ(day.count, 5);
}

// A load that lacks the market record or the price service must give an empty result and a plain
// false, without points from elsewhere.
TEST_F(TrendDataTest, LoadsNeedTheServicesAndTheMarket)
{
    quotes->Series(quotes->TrendKey(rb, L"20261229"), Minutes(Yesterday, 9, 1, 3, 3500));
    TrendDay day(Yesterday, {});
    const STKPTR stranger(3000, L"X1");
    // The stranger gets an instrument record and a series, so that the market record is the one
    // thing missing.
    quotes->Item(stranger, 100, {}, {});
    quotes->Series(quotes->TrendKey(stranger, L"20261229"), Minutes(Yesterday, 9, 1, 3, 3500));
    EXPECT_FALSE(day.Load(stranger, Yesterday, L"HisTrend")) << "no market record";
    VirDate date = Yesterday;
    bool today = true;
    // Starts at -1 so that the zero expected below proves the function wrote it.
    int reference = -1;
    EXPECT_TRUE(LoadTrendDaySeries(stranger, date, today, reference).empty());
    EXPECT_EQ(reference, 0);

    world.stage.registry->UnregisterAPI(advance);
    EXPECT_FALSE(day.Load(rb, Yesterday, L"HisTrend"));
    EXPECT_EQ(GetTrendRefPrice(rb, Yesterday), 0);
    EXPECT_TRUE(LoadTrendDaySeries(rb, date, today, reference).empty());
}

// The date is passed by reference and moved to the day whose data was found; the today flag and
// the reference tell the caller what kind of day that is. The starting flag is the opposite of the
// expected one, so that the write shows.
TEST_F(TrendDataTest, DaySeriesWalksForwardToDataAndToToday)
{
    quotes->Series(quotes->TrendKey(rb, L"20261229"), Minutes(Yesterday, 9, 1, 3, 3500));
    quotes->seriesInfo[quotes->TrendKey(rb, L"20261229").ToText()] = L"{\"LastClose\": 3450}";
    VirDate date(2026, 12, 28);
    bool today = true;
    int reference = 0;
    std::vector<TrendPoint> points = LoadTrendDaySeries(rb, date, today, reference);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(date, Yesterday) << "the day without data walks to the next workday";
    EXPECT_FALSE(today);
    EXPECT_EQ(reference, 3450);

    // The calendar's next workday has no time of day, so today's date counts as history
    // until the walk passes the market's current time; then the live series comes.
    quotes->Series(quotes->TrendKey(rb), Minutes(Today, 9, 1, 4, 3600));
    advance->refPrices[rb] = 3590;
    // The call before moved the date to the 29th, so it is set back to walk the same way again.
    date = VirDate(2026, 12, 28);
    // With the 29th gone too, the walk passes two empty days and reaches the live series. Its
    // reference of 3590 comes from the price service and not from info text.
    quotes->series.erase(quotes->TrendKey(rb, L"20261229").ToText());
    points = LoadTrendDaySeries(rb, date, today, reference);
    EXPECT_EQ(points.size(), 4u);
    EXPECT_TRUE(today);
    EXPECT_EQ(reference, 3590);

    quotes->series.erase(quotes->TrendKey(rb).ToText());
    date = VirDate(2026, 12, 28);
    EXPECT_TRUE(LoadTrendDaySeries(rb, date, today, reference).empty()) << "today without data ends the walk";
}

// There is no info text here, so the first real close, 3505, becomes the reference and fills the
// two minutes before it. The zero at the end takes the close before it, which is 3505 as well.
TEST_F(TrendDataTest, DaySeriesFillsLeadingZeroClosesWithTheReference)
{
    quotes->Series(quotes->TrendKey(rb, L"20261229"),
                   { TrendMinute(VirDate(2026, 12, 29, 9, 1, 0), 0), TrendMinute(VirDate(2026, 12, 29, 9, 2, 0), 0),
                     TrendMinute(VirDate(2026, 12, 29, 9, 3, 0), 3505), TrendMinute(VirDate(2026, 12, 29, 9, 4, 0), 0) });
    VirDate date = Yesterday;
    bool today = false;
    int reference = 0;
    const std::vector<TrendPoint> points = LoadTrendDaySeries(rb, date, today, reference);
    EXPECT_EQ(reference, 3505);
    EXPECT_EQ(Closes(points), (std::vector<int> { 3505, 3505, 3505, 3505 }));
}

// An aligned series has to match the main one index by index, because both are drawn over the same
// columns. Gaps before and between the points are filled, but nothing is made up after the last
// one.
TEST_F(TrendDataTest, AlignmentOfOverlaidSeries)
{
    const STKPTR other(2000, L"hc2705");
    quotes->Item(other, 100, { 540 }, { 900 });
    // The main minutes are 09:31 to 09:35, and each overlay below is laid over these five times.
    const std::vector<TrendPoint> main = Minutes(Yesterday, 9, 31, 5, 3500);
    const std::vector<VirDate> times = TimesOf(main);
    quotes->seriesInfo[quotes->TrendKey(other, L"20261229").ToText()] = L"{\"LastClose\": 4000}";
    int reference = 0;

    quotes->Series(quotes->TrendKey(other, L"20261229"), Minutes(Yesterday, 9, 31, 5, 4000, 1));
    std::vector<TrendPoint> aligned = AlignTrendSeries(other, times, reference);
    EXPECT_EQ(Closes(aligned), (std::vector<int> { 4000, 4001, 4002, 4003, 4004 })) << "identical minutes";
    EXPECT_EQ(TimesOf(aligned), times);
    EXPECT_EQ(reference, 4000);

    // The overlay starts at 09:33, so 09:31 and 09:32 both take its first point, 4010.
    quotes->Series(quotes->TrendKey(other, L"20261229"), Minutes(Yesterday, 9, 33, 3, 4010, 1));
    aligned = AlignTrendSeries(other, times, reference);
    EXPECT_EQ(Closes(aligned), (std::vector<int> { 4010, 4010, 4010, 4011, 4012 })) << "a later start";
    EXPECT_EQ(aligned[0].DateTime, VirDate(2026, 12, 29, 9, 33, 0)) << "fillers carry the real point whole";

    std::vector<TrendPoint> gappy = Minutes(Yesterday, 9, 31, 5, 4020, 1);
    // Removes 09:33 with its close of 4022; the aligned series repeats 4021 of 09:32 in that
    // place.
    gappy.erase(gappy.begin() + 2);
    quotes->Series(quotes->TrendKey(other, L"20261229"), gappy);
    aligned = AlignTrendSeries(other, times, reference);
    EXPECT_EQ(Closes(aligned), (std::vector<int> { 4020, 4021, 4021, 4023, 4024 })) << "a missing minute repeats";

    // Ends at 09:33, so the last two main minutes get no point and the result is shorter than the
    // list of times.
    quotes->Series(quotes->TrendKey(other, L"20261229"), Minutes(Yesterday, 9, 31, 3, 4030));
    aligned = AlignTrendSeries(other, times, reference);
    EXPECT_EQ(aligned.size(), 3u) << "an earlier end leaves the rest out";

    // Begins at 13:01, past the last main minute of 09:35, so not one point can be placed.
    quotes->Series(quotes->TrendKey(other, L"20261229"), Minutes(Yesterday, 13, 1, 3, 4030));
    EXPECT_TRUE(AlignTrendSeries(other, times, reference).empty()) << "data only after the last main minute";
    EXPECT_TRUE(AlignTrendSeries(other, {}, reference).empty());
    EXPECT_EQ(reference, 0);
}

// The overlay has no night session, so the day on which the main series begins may hold nothing
// that fits and the next workday has to be tried.
TEST_F(TrendDataTest, DayOnlyOverlayContinuesOnTheNextWorkday)
{
    // The main contract's trading day 12/29 starts with the night of 12/28.
    const STKPTR dayOnly(2000, L"IC2701");
    quotes->Item(dayOnly, 100, { 570 }, { 900 });
    // Five main minutes: 21:01 to 21:03 on the 28th, then 09:01 and 09:02 on the 29th.
    std::vector<TrendPoint> main = Minutes(VirDate(2026, 12, 28), 21, 1, 3, 3500);
    const std::vector<TrendPoint> morning = Minutes(Yesterday, 9, 1, 2, 3500);
    main.insert(main.end(), morning.begin(), morning.end());
    // These points end at 09:40 on the 28th, before the first main minute at 21:01, so they must
    // not be used although this day does have data.
    quotes->Series(quotes->TrendKey(dayOnly, L"20261228"), Minutes(VirDate(2026, 12, 28), 9, 31, 10, 5000));
    quotes->Series(quotes->TrendKey(dayOnly, L"20261229"), Minutes(Yesterday, 9, 1, 2, 5100, 5));
    quotes->seriesInfo[quotes->TrendKey(dayOnly, L"20261229").ToText()] = L"{\"LastClose\": 5050}";
    int reference = 0;
    const std::vector<TrendPoint> aligned = AlignTrendSeries(dayOnly, TimesOf(main), reference);
    // The first point of the 29th, 5100, fills the three night minutes and its own 09:01; 5105
    // belongs to 09:02.
    EXPECT_EQ(Closes(aligned), (std::vector<int> { 5100, 5100, 5100, 5100, 5105 }));
    EXPECT_EQ(reference, 5050) << "the reference of the day the points came from";
}

TEST_F(TrendDataTest, OverlaysAreSevenDistinctInstruments)
{
    TrendChartModel model;
    EXPECT_TRUE(model.AddOverlay(STKPTR(2000, L"rb2705")));
    EXPECT_FALSE(model.AddOverlay(STKPTR(2000, L"RB2705"))) << "codes compare without case";
    EXPECT_TRUE(model.AddOverlay(STKPTR(2001, L"rb2705"))) << "another market is another instrument";
    // Two are in already, so these five reach the limit of seven and the next one is refused.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(model.AddOverlay(STKPTR(2000, L"c" + std::to_wstring(i))));
    EXPECT_FALSE(model.AddOverlay(STKPTR(2000, L"eighth")));
    EXPECT_EQ(model.overlays.size(), 7u);

    const Json::Value saved = model.OverlaysToJson();
    ASSERT_EQ(saved.size(), 7u);
    EXPECT_EQ(saved[0].asString(), L"(2000,rb2705)");
    TrendChartModel restored;
    // Saving and restoring must give the same list in the same order, since the JSON of both is
    // compared as a whole.
    restored.OverlaysFromJson(saved);
    EXPECT_EQ(restored.OverlaysToJson(), saved);

    // Mixes a number, an object, unreadable text and a null with one instrument given twice in
    // different case. One entry may remain, in the spelling that came first.
    Json::Value odd(Json::arrayValue);
    odd.append(12);
    odd.append(Json::Value(Json::objectValue));
    odd.append(L"garbage");
    odd.append(L"(2000,ag2706)");
    odd.append(L"(2000,AG2706)");
    odd.append(Json::Value());
    // Loading replaces the list: the seven overlays restored before are gone and do not count
    // towards the limit.
    restored.OverlaysFromJson(odd);
    ASSERT_EQ(restored.overlays.size(), 1u) << "members that are not instruments are skipped";
    EXPECT_EQ(restored.overlays[0], STKPTR(2000, L"ag2706"));
    // A value that is not an array leaves the list empty, even if its text names an instrument.
    restored.OverlaysFromJson(Json::Value(L"(2000,rb2705)"));
    EXPECT_TRUE(restored.overlays.empty());

    // Removal ignores case as well, but the same code on market 2001 stays, so six remain.
    model.RemoveOverlay(STKPTR(2000, L"RB2705"));
    EXPECT_EQ(model.overlays.size(), 6u);
    // The list of all stocks is one longer than the overlays.
    EXPECT_EQ(model.GetAllStocks().size(), 7u);
    model.ClearOverlays();
    EXPECT_TRUE(model.overlays.empty());
}

// The days and the list of displayed dates are separate containers, so each change must be made to
// both; the tests look at the two after every step.
TEST_F(TrendDataTest, DaysAndDisplayedDatesStayInStep)
{
    TrendChartModel model;
    // Added before SetDays, because the check below is that days made afterwards already have a
    // series for it.
    model.AddOverlay(STKPTR(2000, L"hc2705"));
    model.SetDays({ Yesterday, Today });
    ASSERT_EQ(model.days.size(), 2u);
    EXPECT_EQ(model.displayedDates, (std::vector<VirDate> { Yesterday, Today }));
    EXPECT_EQ(model.FindDay(Today)->overlays.size(), 1u) << "each new day has a series per overlay";

    model.PrependDay(Yesterday);
    EXPECT_EQ(model.displayedDates.size(), 2u) << "the date already in front changes nothing";
    const VirDate older(2026, 12, 28);
    model.PrependDay(older);
    EXPECT_EQ(model.displayedDates, (std::vector<VirDate> { older, Yesterday, Today }));
    EXPECT_TRUE(model.FindDay(older));

    model.RemoveOldestDay(older);
    EXPECT_EQ(model.displayedDates, (std::vector<VirDate> { Yesterday, Today }));
    EXPECT_EQ(model.days.size(), 2u);
    EXPECT_FALSE(model.FindDay(older));

    // An unknown reference is reported as the smallest integer and not as zero, both for today and
    // for a date that has no day.
    EXPECT_EQ(model.GetTodayRefPrice(), INT_MIN) << "today is not known before a reload";
    EXPECT_EQ(model.GetDayRefPrice(older), INT_MIN);

    model.ClearDays();
    EXPECT_TRUE(model.days.empty());
    EXPECT_TRUE(model.displayedDates.empty());
    model.pricePane = RECT { 0, 0, 300, 200 };
    model.volumePane = RECT { 0, 210, 300, 300 };
    // With the panes set but no days, the layout has nothing to place and must still run to its
    // end.
    model.Layout();  // no columns: only the scales
    EXPECT_EQ(model.GetTodayRefPrice(), INT_MIN);
}

// ReloadDay compares the date with the market's current day to choose the live or the dated
// series. The capacity shows the choice: five slots for five stored points, 346 for the live day.
TEST_F(TrendDataTest, ReloadDayLoadsTodayLiveAndOthersFromHistory)
{
    quotes->Series(quotes->TrendKey(rb), Minutes(Today, 21, 1, 5, 3600));
    quotes->Series(quotes->TrendKey(rb, L"20261229"), Minutes(Yesterday, 21, 1, 5, 3500));
    quotes->seriesInfo[quotes->TrendKey(rb, L"20261229").ToText()] = L"{\"LastClose\": 3450}";
    advance->refPrices[rb] = 3550;
    TrendChartModel model;
    // Today is not among the days here, so the price asked for as today's comes from the one day
    // shown.
    model.SetDays({ Yesterday });
    model.ReloadDay(rb, Yesterday);
    EXPECT_EQ(model.today, Today);
    EXPECT_EQ(model.FindDay(Yesterday)->capacity, 5) << "history: as many slots as points";
    EXPECT_EQ(model.GetTodayRefPrice(), 3450) << "the only day's reference, today or not";

    model.SetDays({ Yesterday, Today });
    // Today is loaded first and yesterday after it, so the 3550 expected below also shows that a
    // later load of another day does not overwrite today's reference.
    model.ReloadDay(rb, Today);
    model.ReloadDay(rb, Yesterday);
    EXPECT_EQ(model.FindDay(Today)->capacity, 346);
    EXPECT_EQ(model.GetTodayRefPrice(), 3550);
    EXPECT_EQ(model.GetDayRefPrice(Yesterday), 3450);
}

}  // namespace trend_data_test
