// The series library's loaders over the real base quote data service: record limit, price
// cleaning, time zones, full or update calculations and the ex-rights adjustment.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "DataLibStage.h"
#include "charts/component/UIPropertyMgr.h"
#include "testing/TrendServiceFakes.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace series_loading_test {

using namespace datalibtest;

// Puts bars and weight answers into the stage's real data service, loads them through a CDataLib
// and reads back the bars it keeps and the values it calculates.
class SeriesLoading : public DataLibStage {
protected:
    // GetSeries hands out a pointer to the library's own bars. The copy lets a test compare them
    // after a later load has replaced that series.
    std::vector<KLineBar> Stored(CDataLib& lib, const STKPTR& stock)
    {
        const KLineBar* bars = nullptr;
        const int n = lib.GetSeries(stock, bars);
        return n > 0 ? std::vector<KLineBar>(bars, bars + n) : std::vector<KLineBar>();
    }
    // Reads the first output line of one requested item as numbers, one per value. An item
    // calculated over no bars gives an empty vector.
    std::vector<double> Column(CDataLib& lib, const SubStockItem& item)
    {
        _outputdata* out = nullptr;
        const int n = lib.GetOutput(item, &out, 0, nullptr);
        std::vector<double> values;
        for (int i = 0; i < n; ++i) values.push_back(CalcParamToDouble(*GetOutputValue(out, 0, i)));
        return values;
    }
    // Stores an ex-rights answer where the library looks it up, under the stock's WeightData key,
    // and remembers the key for TearDown. A second call for the same stock takes the place of the
    // first answer.
    void Weights(const STKPTR& stock, const Json::Value& answer)
    {
        DataKey key;
        key.Stock = stock;
        key.DataType = L"WeightData";
        base->SetExtDataRecord(key, answer, false);
        m_weighted.push_back(key);
    }
    // Bars that replace the key's stored series.
    void Replace(const DataKey& key, const std::vector<KLineBar>& bars)
    {
        // Without the clear, the new bars would be merged into the old ones and a shorter series
        // could not shrink. The library notices nothing until the test calls LoadKLineSeries
        // again.
        base->ClearSeriesCache(key);
        Merge(key, bars);
        Arrived(key);
    }
    void TearDown() override
    {
        // The extended data store outlives the test.
        for (const DataKey& key : m_weighted) base->RemoveExtData(key);
        // The stage goes down last because the removals above still need its data service.
        DataLibStage::TearDown();
    }
    // Builds one ex-rights event as the service delivers it, with the date as a yyyymmdd number:
    // 20261105 is 5 November 2026.
    static Json::Value Event(int date, int f1005, int f1006 = 0, int f1007 = 0, int f1008 = 0, int f1009 = 0)
    {
        Json::Value e(Json::objectValue);
        e[L"1004"] = date;
        e[L"1005"] = f1005;
        e[L"1006"] = f1006;
        e[L"1007"] = f1007;
        e[L"1008"] = f1008;
        e[L"1009"] = f1009;
        return e;
    }
    // Wraps the events in the DataValue array in the order given, so a test can hand them over
    // unsorted.
    static Json::Value Answer(std::initializer_list<Json::Value> events)
    {
        Json::Value answer(Json::objectValue);
        answer[L"DataValue"] = Json::Value(Json::arrayValue);
        for (const Json::Value& e : events) answer[L"DataValue"].append(e);
        return answer;
    }

    DataKey days { Key(2000, L"rb2705", L"KLine_Day") };

private:
    // May hold the same key several times, since each Weights call adds one.
    std::vector<DataKey> m_weighted;
};

TEST_F(SeriesLoading, ASeriesOf50000BarsKeepsTheNewestUpToTheRecordLimit)
{
    CDataLib lib;
    const std::vector<KLineBar> bars = Bars(VirDate(2026, 1, 1, 0, 0, 0), 50000, 1);
    Load(lib, minutes, bars);
    const std::vector<KLineBar> kept = Stored(lib, minutes.Stock);
    ASSERT_EQ(kept.size(), 30000u);
    EXPECT_EQ(kept.back().DateTime, bars.back().DateTime);
    // 50000 bars less the limit of 30000 leaves out the oldest 20000, so the first one kept has
    // index 20000.
    EXPECT_EQ(kept.front().DateTime, bars[20000].DateTime);
}

TEST_F(SeriesLoading, FlatBarsWithoutVolumeAreDroppedAndAnEmptiedSeriesGoes)
{
    CDataLib lib;
    std::vector<KLineBar> bars = Bars(VirDate(2026, 11, 10, 9, 0, 0), 4, 5);
    // Bars 1 and 2 are equally flat and differ only in volume, 0 against 3. Only bar 1 meets both
    // conditions for being dropped, so bars 0, 2 and 3 remain.
    bars[1].Open = bars[1].High = bars[1].Low = bars[1].Close = 100;
    bars[1].Volume = 0;
    bars[2].Open = bars[2].High = bars[2].Low = bars[2].Close = 100;
    bars[2].Volume = 3;
    SubStockItemSet set { Request(minutes, L"TCLOSE") };
    // The items are set before the load, so that the load also calculates them.
    lib.SetItems(set);
    Load(lib, minutes, bars);
    const std::vector<KLineBar> kept = Stored(lib, minutes.Stock);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].DateTime, bars[2].DateTime) << "the flat bar with volume stays";
    EXPECT_EQ(Column(lib, set[0]).size(), 3u);

    // The store loses the series: the library's bars go and the calculation lets go of them.
    base->DropSeries(minutes);
    lib.LoadKLineSeries(minutes, 0);
    EXPECT_TRUE(Stored(lib, minutes.Stock).empty());
    // Calculating again after the bars are gone must cope with an item that has no series left.
    lib.RecalcAll();
    // The market of -1 stops the load early. The flag of 3 can still be read afterwards, so it has
    // to be stored ahead of that check.
    lib.LoadKLineSeries(Key(-1, L"rb2705", L"KLine_5Min"), 3);
    EXPECT_EQ(lib.GetCalcFlag(), 3) << "stored before the negative market ends the load";
}

// Bars that all are no trade: the instrument keeps an entry with no bars, loaded and
// calculated as this cycle's, where a series the store does not have goes.
TEST_F(SeriesLoading, OnlyFlatBarsWithoutVolumeLeaveAnEmptyEntryOfTheirCycle)
{
    CDataLib lib;
    const DataKey dayKey = Key(2000, L"rb2705", L"KLine_Day");
    // One request per cycle on the same instrument, so the test can tell which cycle a load
    // calculated.
    SubStockItemSet set { Request(minutes, L"TCLOSE"), Request(dayKey, L"TCLOSE") };
    lib.SetItems(set);
    Load(lib, minutes, Bars(VirDate(2026, 11, 10, 9, 0, 0), 4, 5));
    ASSERT_EQ(Column(lib, set[0]).size(), 4u);

    std::vector<KLineBar> flat = Bars(VirDate(2026, 11, 2, 0, 0, 0), 3, 24 * 60);
    for (KLineBar& bar : flat) {
        bar.Open = bar.High = bar.Low = bar.Close = 100;
        bar.Volume = 0;
    }
    Load(lib, dayKey, flat);
    // The library keeps one series per instrument, not per cycle. Loading the day bars therefore
    // replaces the four minute bars, even though no day bar survives the cleaning.
    EXPECT_TRUE(Stored(lib, minutes.Stock).empty());
    EXPECT_EQ(lib.GetLastDataType(), L"KLine_Day") << "the empty series was stored as the day bars";
    EXPECT_TRUE(Column(lib, set[1]).empty()) << "calculated over no bars";

    // The next load of real bars of the same cycle fills the entry.
    Replace(dayKey, Bars(VirDate(2026, 11, 2, 0, 0, 0), 3, 24 * 60));
    // Replace only changes the store; this load brings the three bars into the library.
    lib.LoadKLineSeries(dayKey, 0);
    EXPECT_EQ(Stored(lib, minutes.Stock).size(), 3u);
}

TEST_F(SeriesLoading, AChangedLastBarUpdatesANewBarOrAnotherCycleCalculatesInFull)
{
    CDataLib lib;
    SubStockItemSet set { Request(minutes, L"TCLOSE") };
    lib.SetItems(set);
    std::vector<KLineBar> bars = Bars(VirDate(2026, 11, 10, 9, 0, 0), 10, 5);
    Load(lib, minutes, bars);
    // The generated closes start at 100 and rise by one per bar, which gives bar 3 its 103 and bar
    // 9 its 109.
    ASSERT_EQ(Column(lib, set[0]).size(), 10u);
    EXPECT_EQ(lib.GetLastDataType(), L"KLine_5Min");

    // Bars 3 and 9 change; 0, 5 and 8 do not: an update, which leaves bar 3's value as it was.
    bars[3].Close = 500;
    bars[9].Close = 600;
    Replace(minutes, bars);
    lib.LoadKLineSeries(minutes, 0);
    std::vector<double> values = Column(lib, set[0]);
    EXPECT_DOUBLE_EQ(values[9], 600);
    // The store already holds 500 for bar 3. The old 103 in the output proves that the update did
    // not go back over earlier bars.
    EXPECT_DOUBLE_EQ(values[3], 103) << "only the last bar was calculated again";

    // A new bar: the counts differ, everything is calculated again.
    bars.push_back(Bars(VirDate(2026, 11, 10, 9, 50, 0), 1, 5, 110)[0]);
    Replace(minutes, bars);
    lib.LoadKLineSeries(minutes, 0);
    values = Column(lib, set[0]);
    ASSERT_EQ(values.size(), 11u);
    // The 500 stored before the previous load shows up only now, through the full calculation.
    EXPECT_DOUBLE_EQ(values[3], 500);

    // Another cycle loaded in between: the next load is a full one.
    Load(lib, Key(2000, L"rb2710", L"KLine_Day"), Bars(VirDate(2026, 11, 1), 3, 0));
    // The count stays at 11 and bar 4 is an inner bar, like bar 3 in the update above. Its new
    // value can appear only because the load of the other cycle forces a full calculation.
    bars[4].Close = 700;
    bars[10].Close = 800;
    Replace(minutes, bars);
    lib.LoadKLineSeries(minutes, 0);
    EXPECT_DOUBLE_EQ(Column(lib, set[0])[4], 700);
}

TEST_F(SeriesLoading, AOneBarSeriesAndAShrunkSeriesAreCalculatedOnWhatIsLeft)
{
    CDataLib lib;
    SubStockItemSet set { Request(minutes, L"TCLOSE") };
    lib.SetItems(set);
    // One bar is the smallest series: it is first and last at once, and there is no earlier bar to
    // compare.
    Load(lib, minutes, Bars(VirDate(2026, 11, 10, 9, 0, 0), 1, 5));
    EXPECT_EQ(Column(lib, set[0]), (std::vector<double> { 100 }));
    lib.LoadKLineSeries(minutes, 0);
    EXPECT_EQ(Column(lib, set[0]), (std::vector<double> { 100 })) << "the same bar again";

    Replace(minutes, Bars(VirDate(2026, 11, 10, 9, 0, 0), 6, 5));
    lib.LoadKLineSeries(minutes, 0);
    ASSERT_EQ(Column(lib, set[0]).size(), 6u);
    // Shrinks six bars to three with closes from 50. Any value left over from the longer series
    // would show as a wrong number or a wrong length.
    Replace(minutes, Bars(VirDate(2026, 11, 10, 9, 0, 0), 3, 5, 50));
    lib.LoadKLineSeries(minutes, 0);
    EXPECT_EQ(Column(lib, set[0]), (std::vector<double> { 50, 51, 52 }));
    EXPECT_EQ(Stored(lib, minutes.Stock).size(), 3u);
}

// BarDiffers compares the bars at one index of two series. It also reports a difference when the
// counts differ, the index lies outside the series or a series is missing, so a caller falls back
// to treating the data as changed.
TEST_F(SeriesLoading, BarsDifferInAnyFieldTheirCountsOrTheirPresence)
{
    const std::vector<KLineBar> a = Bars(VirDate(2026, 11, 10, 9, 0, 0), 3, 5);
    EXPECT_FALSE(BarDiffers(1, a.data(), 3, a.data(), 3));
    EXPECT_TRUE(BarDiffers(1, a.data(), 3, a.data(), 2));
    EXPECT_TRUE(BarDiffers(3, a.data(), 3, a.data(), 3));
    EXPECT_TRUE(BarDiffers(-1, a.data(), 3, a.data(), 3));
    EXPECT_TRUE(BarDiffers(0, nullptr, 3, a.data(), 3));
    // One entry per compared field, each changing that field alone. A field added to the
    // comparison needs its own entry here.
    const std::vector<void (*)(KLineBar&)> changes {
        [](KLineBar& b) { b.DateTime.Second = 1; }, [](KLineBar& b) { ++b.Open; },      [](KLineBar& b) { ++b.High; },
        [](KLineBar& b) { ++b.Low; },               [](KLineBar& b) { ++b.Close; },     [](KLineBar& b) { b.Volume += 1; },
        [](KLineBar& b) { b.Amount += 1; },         [](KLineBar& b) { b.TurnOver += 1; }, [](KLineBar& b) { b.VolSell += 1; },
        [](KLineBar& b) { ++b.Clear; },             [](KLineBar& b) { ++b.RaiseNum; },  [](KLineBar& b) { ++b.FallNum; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        std::vector<KLineBar> b = a;
        // Only bar 1 is changed, so index 1 must differ while index 0 must not. The index printed
        // on failure names the entry in the list above.
        changes[i](b[1]);
        EXPECT_TRUE(BarDiffers(1, a.data(), 3, b.data(), 3)) << i;
        EXPECT_FALSE(BarDiffers(0, a.data(), 3, b.data(), 3)) << i;
    }
    // The names are matched exactly, including case: kline_min is refused. Hour cycles count as
    // minute periods, while a second period must be one of the known names, so KLine_2Second is
    // refused.
    for (const wchar_t* name : { L"KLine_Min", L"KLine_10Min", L"KLine_AnyMin", L"KLine_4Hour" }) EXPECT_TRUE(IsMinutePeriod(name));
    for (const wchar_t* name : { L"KLine_Day", L"KLine_Second", L"kline_min", L"Trend" }) EXPECT_FALSE(IsMinutePeriod(name));
    for (const wchar_t* name : { L"KLine_Second", L"KLine_15Second", L"KLine_AnySecond" }) EXPECT_TRUE(IsSecondPeriod(name));
    for (const wchar_t* name : { L"KLine_Min", L"KLine_Day", L"KLine_2Second" }) EXPECT_FALSE(IsSecondPeriod(name));
}

TEST_F(SeriesLoading, MinuteBarsMoveToZone8OnlyWhenTheOptionAsksForIt)
{
    // A market in zone 9 makes the move to zone 8 visible as one hour back.
    Market(2100, 9, L"TKY");
    Group(2100, 1, 100);
    Item(2100, L"nk2712");
    const DataKey tokyo = Key(2100, L"nk2712", L"KLine_Min");
    const std::vector<KLineBar> bars = Bars(VirDate(2026, 11, 10, 9, 0, 0), 3, 1);

    GetUIPropertyMgr()->settings.timeZone = 0;
    CDataLib own;
    Load(own, tokyo, bars);
    ASSERT_EQ(Stored(own, tokyo.Stock).size(), 3u);
    EXPECT_EQ(Stored(own, tokyo.Stock)[0].DateTime, VirDate(2026, 11, 10, 9, 0, 0)) << "the market's own zone";

    GetUIPropertyMgr()->settings.timeZone = 8;
    CDataLib zone8;
    // Loads the series already stored for the first library. The result is 8:00 although the store
    // was filled with 9:00, so the conversion belongs to the load and not to the stored bars.
    zone8.LoadKLineSeries(tokyo, 0);
    EXPECT_EQ(Stored(zone8, tokyo.Stock)[0].DateTime, VirDate(2026, 11, 10, 8, 0, 0));

    // A night session's hours past 23 become the next calendar day first.
    time->night = true;
    const DataKey hours = Key(2100, L"nk2712", L"KLine_Hour");
    std::vector<KLineBar> night = Bars(VirDate(2026, 11, 10, 9, 0, 0), 1, 1);
    // Hour 25 of the 10th is 1:00 on the 11th, and one hour back for zone 8 gives 0:00 on the
    // 11th. Both steps are needed to reach the expected time.
    night[0].DateTime = VirDate(2026, 11, 10, 25, 0, 0);
    CDataLib nightly;
    Load(nightly, hours, night);
    const std::vector<KLineBar> moved = Stored(nightly, hours.Stock);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].DateTime, VirDate(2026, 11, 11, 0, 0, 0));
    // The time service is shared by the whole test, so the night setting is taken back before the
    // day bars are loaded.
    time->night = false;

    const DataKey tokyoDays = Key(2100, L"nk2712", L"KLine_Day");
    CDataLib daily;
    Load(daily, tokyoDays, Bars(VirDate(2026, 11, 10), 2, 0));
    EXPECT_EQ(Stored(daily, tokyoDays.Stock)[0].DateTime, VirDate(2026, 11, 10)) << "days stay";
}

TEST_F(SeriesLoading, ExRightsAdjustForwardAndBackward)
{
    // The event's date falls on bar 4, since the bars run daily from 1 November. Bars 0 to 3 lie
    // before it.
    Weights(days.Stock, Answer({ Event(20261105, 100000) }));  // 10 for 10: A = 10

    CDataLib forward;
    forward.SetExRightsMode(CDataLib::ExRightsForward);
    Load(forward, days, Bars(VirDate(2026, 11, 1), 10, 0, 1000));
    std::vector<KLineBar> bars = Stored(forward, days.Stock);
    // Forward adjustment changes the bars before the event: 10 x 1000 / (10 + 10) = 500. The high
    // goes through the same formula as the close.
    EXPECT_EQ(bars[0].Close, 500);
    EXPECT_EQ(bars[0].High, 502);
    EXPECT_EQ(bars[3].Close, 501) << "(10 x 1003) / 20, truncated";
    EXPECT_EQ(bars[4].Close, 1004) << "on the event's day nothing changes";

    // A second instrument gives the backward case its own stored bars and its own event.
    const DataKey others = Key(2000, L"rb2710", L"KLine_Day");
    Weights(others.Stock, Answer({ Event(20261105, 100000) }));
    CDataLib backward;
    backward.SetExRightsMode(CDataLib::ExRightsBackward);
    Load(backward, others, Bars(VirDate(2026, 11, 1), 10, 0, 500));
    bars = Stored(backward, others.Stock);
    // Backward adjustment leaves the bars before the event alone and scales the later ones: 504 x
    // 20 / 10 = 1008, while bar 3 keeps its 503.
    EXPECT_EQ(bars[4].Close, 1008) << "500 + 4 from the event's day on doubles";
    EXPECT_EQ(bars[3].Close, 503);

    CDataLib none;
    // The weight answer for this instrument is still stored, so the unchanged 1000 comes from the
    // mode and not from missing events.
    Load(none, days, Bars(VirDate(2026, 11, 1), 10, 0, 1000));
    EXPECT_EQ(Stored(none, days.Stock)[0].Close, 1000) << "mode 0 adjusts nothing";
}

TEST_F(SeriesLoading, AdjustmentsApplyEveryEventOnItsSideOfTheBar)
{
    std::vector<KLineBar> bars = Bars(VirDate(2026, 11, 1), 1, 0, 1000);
    bars[0].Open = bars[0].High = bars[0].Low = 1000;
    const WeightRecord events[] = {
        { 2026, 11, 5, 100000, 0, 0, 0, 0, 0, 0 },   // 10 for 10
        { 2026, 11, 8, 0, 0, 0, 20, 0, 0, 0 },       // 20 per 10 shares paid out
    };
    std::vector<KLineBar> f = bars;
    AdjustBarsForward(events, 2, f.data(), 1);
    // The order of the events matters. With the payout applied first the result would be 998 and
    // then 499 instead of 498.
    EXPECT_EQ(f[0].Close, 498) << "(10 x 1000 / 20) then (10 x 500 - 20) / 10";

    std::vector<KLineBar> b = bars;
    // The bar is moved behind both events, because backward adjustment only applies events up to
    // the bar's own day.
    b[0].DateTime = VirDate(2026, 11, 9);
    AdjustBarsBackward(events, 2, b.data(), 1);
    // The payout is added back before the shares are scaled: (10 x 1000 + 20) / 10 = 1002, then
    // 2004. The other order would give 2002.
    EXPECT_EQ(b[0].Close, 2004) << "the latest first: 1002, then doubled";

    // A share factor of 0 or below and prices beyond 32 bits: the event is skipped, the price held.
    const WeightRecord broken[] = {
        { 2026, 11, 5, -100000, 0, 0, 0, 0, 0, 0 },
        { 2026, 11, 6, -109999, 10000, std::numeric_limits<std::int32_t>::max(), 0, 0, 0, 0 },
    };
    std::vector<KLineBar> c = bars;
    AdjustBarsForward(broken, 2, c.data(), 1);
    EXPECT_EQ(c[0].Close, std::numeric_limits<std::int32_t>::max());
    // The lowest possible price is subtracted in the backward formula and so becomes a huge gain,
    // which must stop at the upper limit instead of wrapping to a negative price.
    const WeightRecord large[] = { { 2026, 11, 6, 0, 1000000, std::numeric_limits<std::int32_t>::min(), 0, 0, 0, 0 } };
    std::vector<KLineBar> d = bars;
    d[0].DateTime = VirDate(2026, 11, 9);
    // A count of 1 passes only the first event, the one with the factor of 0.
    AdjustBarsBackward(broken, 1, d.data(), 1);
    EXPECT_EQ(d[0].Close, 1000) << "a share factor of 0 is skipped";
    AdjustBarsBackward(large, 1, d.data(), 1);
    EXPECT_EQ(d[0].Close, std::numeric_limits<std::int32_t>::max());
    // A missing event list with a count of 2 must return without reading it.
    AdjustBarsForward(nullptr, 2, d.data(), 1);
}

TEST_F(SeriesLoading, BadWeightAnswersGiveTheFallback)
{
    // A contract of its own, so that no weight answer exists for it at the start.
    Item(2000, L"rb2799");
    const STKPTR stock(2000, L"rb2799");
    int count = 0;
    EXPECT_FALSE(GetWeightData(stock, nullptr, count)) << "no answer";

    Json::Value notArray(Json::objectValue);
    notArray[L"DataValue"] = 5;
    // Three wrong shapes: an array at the top, an object without DataValue, and a DataValue that
    // is a number.
    const Json::Value answers[] = { Json::Value(Json::arrayValue), Json::Value(Json::objectValue), notArray };
    for (const Json::Value& answer : answers) {
        Weights(stock, answer);
        // The 9 is there to be overwritten: a failed read must also reset the count to 0.
        count = 9;
        EXPECT_FALSE(GetWeightData(stock, nullptr, count));
        EXPECT_EQ(count, 0);
    }

    Json::Value texts = Event(20261103, 0);
    texts[L"1005"] = L"100000";
    Json::Value huge = Event(20261104, 0);
    // 1e12 does not fit 32 bits and is held at the maximum; 12.9 loses its fraction and reads as
    // 12.
    huge[L"1007"] = 1e12;
    huge[L"1008"] = 12.9;
    // Six entries out of order. The date 0 and 20261340, with month 13 and day 40, are no real
    // dates, which leaves the 1st, 3rd, 4th and 10th of November.
    Weights(stock, Answer({ Event(20261110, 1), Event(0, 2), Event(20261340, 3), texts, huge, Event(20261101, 4) }));
    // Without a buffer the call reports how many entries the answer holds, before dates are
    // checked. That is an upper bound for the buffer, and the filling call then lowers the count
    // to the records written.
    ASSERT_TRUE(GetWeightData(stock, nullptr, count));
    EXPECT_EQ(count, 6) << "the entries offered";
    std::vector<WeightRecord> records(static_cast<std::size_t>(count));
    ASSERT_TRUE(GetWeightData(stock, records.data(), count));
    ASSERT_EQ(count, 4) << "events without a real date are skipped";
    EXPECT_EQ(records[0].day, 1) << "sorted by date";
    EXPECT_EQ(records[0].f1005, 4);
    EXPECT_EQ(records[1].f1005, 0) << "a text reads as 0";
    EXPECT_EQ(records[2].f1007, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(records[2].f1008, 12);
    EXPECT_EQ(records[3].year, 2026);
    EXPECT_EQ(records[3].month, 11);
    EXPECT_EQ(records[3].day, 10);

    // The count works both ways: the room in the buffer going in, the records written coming out.
    int room = 1;
    ASSERT_TRUE(GetWeightData(stock, records.data(), room));
    EXPECT_EQ(room, 1) << "never more than the room";
}

// Adds one to the value it is offered, so a test can see in the result that the service was asked
// and which value it was given.
class PlusOneAdvance : public chartstest::TrendAdvance {
public:
    std::int32_t PickValidValue(std::int32_t first, std::int32_t) override { return first + 1; }
};

TEST_F(SeriesLoading, TrendPointsBecomeBarsThatTakeTheCloseWhereThePricesAreMissing)
{
    Handle<PlusOneAdvance> advance { new PlusOneAdvance };
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
    // The points come in two blocks, of two and one, which the load must join into one series of
    // three bars from 9:00 to 9:02.
    std::vector<Veko::TrendPoint> first(2);
    std::vector<Veko::TrendPoint> second(1);
    int minute = 0;
    for (Veko::TrendPoint* p : { &first[0], &first[1], &second[0] }) {
        p->DateTime = VirDate(2026, 11, 10, 9, minute++, 0);
        p->Open = 10;
        p->High = 12;
        p->Low = 9;
        p->Close = 11;
        p->Volume = 5;
        p->VolSell = 2;
    }
    // Only the second point loses its open, high and low. Its close of 11 stands in for them, and
    // the service's plus one makes each 12.
    first[1].Open = first[1].High = first[1].Low = 0;
    const DataKey trend = Key(2000, L"rb2705", L"Trend", L"KLine_Min");
    CDataLib lib;
    lib.SetDataKind(1);
    SubStockItemSet set { Request(trend, L"TCLOSE") };
    lib.SetItems(set);
    // The block pointers and the counts are parallel lists: the second count belongs to the second
    // pointer.
    lib.LoadTrendSeries({ first.data(), second.data() }, { 2, 1 }, trend, 0);
    const std::vector<KLineBar> bars = Stored(lib, trend.Stock);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[1].Open, 12);
    EXPECT_EQ(bars[1].High, 12);
    EXPECT_EQ(bars[1].Low, 12) << "the close, then the valid value";
    EXPECT_EQ(bars[0].Clear, 11) << "the settlement is the close";
    // The third bar is the only point of the second block, so its volume shows that this block was
    // read.
    EXPECT_EQ(bars[2].Volume, 5);
    EXPECT_GT(time->conversions, 0) << "a minute Param converts the times";
    EXPECT_EQ(Column(lib, set[0]).size(), 3u);
    // The service was registered by this test and not by the stage, so the test has to take it out
    // again.
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));

    CDataLib empty;
    empty.LoadTrendSeries({ first.data() }, { 0 }, trend, 2);
    EXPECT_TRUE(Stored(empty, trend.Stock).empty());
    // A block with a count of 0 gives no bars, yet the flag passed with the load is still stored.
    EXPECT_EQ(empty.GetCalcFlag(), 2);
}

}  // namespace series_loading_test
