// The bar feeder over the real base quote data service with series merged into its stores.
#include <gtest/gtest.h>
#include "veko_test_values.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "LayersStage.h"
#include "charts/layers/VkDataReady.h"
#include "testing/RecordingQuoteSubscribeSvc.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace bar_feeder_test {

using namespace layerstest;

// Drives the feeder through the same callback the engine uses, GetHisData, with a 5-minute series
// of rb2705 as the feeder's own bars. Read asks for records and Count for their number. Other
// series come from the store, so a test merges them first or checks what happens while they are
// missing.
class BarFeeder : public LayersStage {
protected:
    void SetUp() override
    {
        LayersStage::SetUp();
        Market(2000, 8, L"SHFE");
        Group(2000, 1, 100);
        Item(2000, L"rb2705");
        // Ten bars from 9:05 with closes 100 to 109. Tests compare the feeder's answers with this
        // vector.
        own = Bars(VirDate(2026, 11, 10, 9, 5, 0), 10, 5);
        feeder = std::make_unique<CVkDataReady>(ownKey);
        feeder->SetBars(ownKey, 3, 4, own.data(), static_cast<int>(own.size()), 0);
    }
    // A GetHisData with `room` records of room, all marked; the answer, the count and the records.
    int Read(const char* code, int period, int room, std::vector<HisBar>& out, int date = 0)
    {
        // Two records more than the stated room, each marked with an index of -7. A mark that is
        // gone after the call shows a write past the room. A negative room still leaves two marked
        // records.
        out.assign(static_cast<std::size_t>(std::max(room, 0)) + 2, HisBar {});
        for (HisBar& bar : out) bar.index = -7;
        // Goes in as the room and comes back as the number of records written.
        int count = room;
        const int answer = feeder->GetHisData(feeder->EnginePointer(), 2000, code, static_cast<std::uint16_t>(period), date,
                                             out.data(), &count, 0, 0, 0);
        // Cut to the written records and two more, so `out[written]` can still be checked for its
        // mark.
        out.resize(static_cast<std::size_t>(std::max(count, 0)) + 2);
        written = count;
        return answer;
    }
    int Count(const char* code, int period)
    {
        // A start value the feeder would not answer: -3 shows a success that left the count
        // untouched, while -1 stands for a refused call.
        int count = -3;
        const int answer = feeder->GetHisData(feeder->EnginePointer(), 2000, code, static_cast<std::uint16_t>(period), 0,
                                             nullptr, &count, 0, 0, 0);
        return answer ? count : -1;
    }

    void TearDown() override
    {
        // The feeder holds a subscriber, so it goes before the base class unregisters the
        // subscription service.
        feeder.reset();
        LayersStage::TearDown();
    }

    DataKey ownKey { Key(2000, L"rb2705", L"KLine_5Min") };
    std::vector<KLineBar> own;
    std::unique_ptr<CVkDataReady> feeder;
    int written { 0 };
};

TEST_F(BarFeeder, ANullArrayCountsAndAFillWritesAtMostRoomCountAndLimit)
{
    // Merged before the first question, so the agent made by that question finds the bars at once
    // and Arrived is not needed.
    Merge(Key(2000, L"rb2705", L"KLine_Day"), Bars(VirDate(2026, 10, 1), 12, 0));
    EXPECT_EQ(Count("rb2705", 7), 12);

    std::vector<HisBar> out;
    ASSERT_EQ(Read("rb2705", 7, 5, out), 1);
    EXPECT_EQ(written, 5);
    EXPECT_EQ(vekotest::ByValue(out[4].index), 4);
    EXPECT_EQ(vekotest::ByValue(out[5].index), -7) << "past the room";

    // The limit of 8 now lies below both the 12 stored bars and the room of 12, and the smallest
    // of the three decides. TearDown puts the limit back.
    SetMaxDataRecords(8);
    EXPECT_EQ(Count("rb2705", 7), 8);
    ASSERT_EQ(Read("rb2705", 7, 12, out), 1);
    EXPECT_EQ(written, 8);
    EXPECT_EQ(vekotest::ByValue(out[8].index), -7);
}

TEST_F(BarFeeder, ASeriesThatGrowsBetweenCountAndFillStaysWithinTheEnginesRoom)
{
    const DataKey day = Key(2000, L"rb2705", L"KLine_Day");
    Merge(day, Bars(VirDate(2026, 10, 1), 12, 0));
    // The engine sizes its array by this answer. The series then grows to 20 before the fill, and
    // the fill must still stop at 12.
    ASSERT_EQ(Count("rb2705", 7), 12);
    Merge(day, Bars(VirDate(2026, 10, 1), 20, 0));
    // The agent exists since the count above and has read 12 bars; without this it would not see
    // the 20.
    Arrived(day);
    std::vector<HisBar> out;
    ASSERT_EQ(Read("rb2705", 7, 12, out), 1);
    EXPECT_EQ(written, 12);
    EXPECT_EQ(vekotest::ByValue(out[12].index), -7);
    // One that shrinks writes only what it has.
    ASSERT_EQ(Read("rb2705", 7, 40, out), 1);
    EXPECT_EQ(written, 20);
}

TEST_F(BarFeeder, TheOwnKeyInAnotherCaseUsesTheOwnBarsUnconverted)
{
    // Code 2 is the 5-minute cycle, so contract and cycle both match the own key but for the
    // letter case.
    EXPECT_EQ(Count("RB2705", 2), 10);
    std::vector<HisBar> out;
    ASSERT_EQ(Read("RB2705", 2, 10, out), 1);
    ASSERT_EQ(written, 10);
    EXPECT_EQ(vekotest::ByValue(time->conversions), 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(vekotest::ByValue(out[i].hour), vekotest::ByValue(own[i].DateTime.Hour));
        EXPECT_EQ(vekotest::ByValue(out[i].minute), vekotest::ByValue(own[i].DateTime.Minute));
        EXPECT_EQ(vekotest::ByValue(out[i].index), i);
        EXPECT_EQ(vekotest::ByValue(out[i].close), vekotest::ByValue(own[i].Close));
        // The buying side is derived, not stored: the first bar has 10 - 4 = 6.
        EXPECT_EQ(vekotest::ByValue(out[i].volBuy), own[i].Volume - own[i].VolSell);
        EXPECT_EQ(vekotest::ByValue(out[i].second), 0);
        EXPECT_EQ(vekotest::ByValue(out[i].flag), 0);
    }
    // The own series is read from the wrapper's bars, never asked for again.
    EXPECT_TRUE(feeder->GetSubscriber()->GetRequests().empty());
}

TEST_F(BarFeeder, AnotherCycleIsSubscribedOnceAndAnswersNothingUntilItArrives)
{
    // The -1 means the callback refused, not that the series has no bars. The question itself
    // leaves the subscription behind, as the next checks show.
    EXPECT_EQ(Count("rb2705", 7), -1);
    const DataKey day = Key(2000, L"rb2705", L"KLine_Day");
    EXPECT_TRUE(feeder->GetSubscriber()->HasRequest(day));
    EXPECT_TRUE(feeder->GetSubscriber()->IsStockWanted(day.Stock, false));
    // An unchanged revision after the second question shows that the request was not added again.
    const std::uint64_t revision = feeder->GetSubscriber()->Revision();
    EXPECT_EQ(Count("rb2705", 7), -1);
    EXPECT_EQ(feeder->GetSubscriber()->Revision(), revision) << "held already";

    Merge(day, Bars(VirDate(2026, 10, 1), 3, 0));
    // The agent was made while the store was empty, so it has to be told to read again.
    Arrived(day);
    EXPECT_EQ(Count("rb2705", 7), 3);
    // A new calculation starts without the requests of the last one.
    feeder->SetBars(ownKey, 0, 0, own.data(), static_cast<int>(own.size()), 0);
    EXPECT_TRUE(feeder->GetSubscriber()->GetRequests().empty());
}

TEST_F(BarFeeder, AShortSeriesIsAskedForWhileTheCacheHoldsLessThanTheHistoryCount)
{
    const DataKey day = Key(2000, L"rb2705", L"KLine_Day");
    Merge(day, Bars(VirDate(2026, 10, 1), 3, 0));
    // The answer is ignored; the call is there to subscribe the day series, so that its agent
    // exists before the service is exchanged.
    Count("rb2705", 7);
    Arrived(day);
    // The agents stay subscribed; the requests go to a service that records them.
    Handle<chartstest::RecordingQuoteSubscribeSvc> recording { new chartstest::RecordingQuoteSubscribeSvc };
    // The real service leaves the registry before the recording one enters, so requests have one
    // place to go.
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(recording.get()));

    // The store holds 3 bars of a stated 100, so the feeder still answers those 3 and sends one
    // request for more.
    ASSERT_TRUE(base->SetSeriesInfo(day, L"{\"HisKLineCount\":100}"));
    EXPECT_EQ(Count("rb2705", 7), 3);
    ASSERT_EQ(recording->Requests().size(), 1u);
    EXPECT_EQ(recording->Requests()[0].request, day);
    // A cache that holds the history count, or a series as long as the own, asks nothing.
    ASSERT_TRUE(base->SetSeriesInfo(day, L"{\"HisKLineCount\":3}"));
    EXPECT_EQ(Count("rb2705", 7), 3);
    ASSERT_TRUE(base->SetSeriesInfo(day, L"{\"HisKLineCount\":100}"));
    // The own series now counts 3 bars as well, so the day series is no longer the shorter one,
    // although the history count is back at 100.
    feeder->SetBars(ownKey, 0, 0, own.data(), 3, 0);
    Count("rb2705", 7);
    // Still the one request from the first case; neither of the two later cases added to it.
    EXPECT_EQ(recording->Requests().size(), 1u);

    // The exchange is undone because TearDown unregisters the original service and the feeder's
    // subscriber is released under it.
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(recording.get()));
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
}

TEST_F(BarFeeder, TheAnyCyclesAskWithTheOwnCount)
{
    const DataKey anyKey = Key(2000, L"rb2705", L"KLine_AnyMin", L"7");
    feeder->SetBars(anyKey, 0, 0, own.data(), static_cast<int>(own.size()), 0);
    // A second contract is needed: for rb2705 the question would be answered from the own bars and
    // leave no request.
    Item(2000, L"rb2710");
    Count("rb2710", 6);
    Count("rb2710", 19);
    // Codes 6 and 19 carry no length themselves; the 7 in both requests is the own key's
    // parameter.
    EXPECT_TRUE(feeder->GetSubscriber()->HasRequest(Key(2000, L"rb2710", L"KLine_AnyMin", L"7")));
    EXPECT_TRUE(feeder->GetSubscriber()->HasRequest(Key(2000, L"rb2710", L"KLine_AnySecond", L"7")));
    // The same cycle of the own contract is the own series.
    EXPECT_EQ(Count("rb2705", 6), 10);
}

TEST_F(BarFeeder, AnotherCyclesTimesMoveToZone8OnlyWithTheOption)
{
    base->AddMarket(2000);
    auto market = base->GetMarketData(2000);
    market->TimeZone = 0;
    base->SetMarketData(*market);
    feeder->SetBars(ownKey, 0, 0, own.data(), static_cast<int>(own.size()), 0);
    // One-minute bars at 01:00 and 01:01 in a market whose zone was just set to 0.
    Merge(Key(2000, L"rb2705", L"KLine_Min"), Bars(VirDate(2026, 11, 10, 1, 0, 0), 2, 1));

    std::vector<HisBar> out;
    GetUIPropertyMgr()->settings.timeZone = 8;
    ASSERT_EQ(Read("rb2705", 0, 2, out), 1);
    ASSERT_EQ(written, 2);
    // Moved by eight hours, 01:00 becomes 09:00; the minutes stay as they were.
    EXPECT_EQ(vekotest::ByValue(out[0].hour), 9);
    EXPECT_EQ(vekotest::ByValue(out[1].minute), 1);

    GetUIPropertyMgr()->settings.timeZone = 0;
    ASSERT_EQ(Read("rb2705", 0, 2, out), 1);
    // With the setting at 0 the stored hour comes through unchanged.
    EXPECT_EQ(vekotest::ByValue(out[0].hour), 1);

    // A service that raises makes the callback answer its failure value.
    GetUIPropertyMgr()->settings.timeZone = 8;
    time->raises = true;
    // The exception must not leave the callback; the caller sees an answer of 0 instead.
    EXPECT_EQ(Read("rb2705", 0, 2, out), 0);
    time->raises = false;
}

TEST_F(BarFeeder, ACodeOutsideThePeriodTablePassesOnlyTheDatesBars)
{
    // Such a code names no cycle: the series of a key without one, here the own.
    const std::vector<KLineBar> mixed = Bars(VirDate(2026, 11, 9, 23, 0, 0), 6, 30);
    feeder->SetBars(Key(2000, L"rb2705", L""), 0, 0, mixed.data(), static_cast<int>(mixed.size()), 0);
    std::vector<HisBar> out;
    // The bars run from 23:00 on the 9th to 01:30 on the 10th in half hours. The date is written
    // as year, month and day in one number, and four of the six bars fall on it.
    ASSERT_EQ(Read("rb2705", 25, 6, out, 20261110), 1);
    ASSERT_EQ(written, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vekotest::ByValue(out[i].day), 10) << i;
    // Two bars of the 9th were passed over, and the first record keeps its position in the source
    // instead of starting at 0.
    EXPECT_EQ(vekotest::ByValue(out[0].index), 2) << "the index of the source bar";
}

TEST_F(BarFeeder, PricesAreDividedByTheRateAndARateOf0GivesEmptyPrices)
{
    // The two contracts differ in their rate, 100 and 0, and hold the same stored bars, so any
    // difference in the answers comes from the rate.
    Item(2000, L"au2702", 1, 100);
    Item(2000, L"ag2702", 1, 0);
    Merge(Key(2000, L"au2702", L"KLine_Day"), Bars(VirDate(2026, 10, 1), 2, 0, 250));
    Merge(Key(2000, L"ag2702", L"KLine_Day"), Bars(VirDate(2026, 10, 1), 2, 0, 250));
    std::vector<HisBar> out;
    ASSERT_EQ(Read("au2702", 7, 2, out), 1);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(out[0].close), 2.5);
    // The second bar's settlement is stored as 251. The volume below is not a price and stays at
    // 10.
    EXPECT_DOUBLE_EQ(vekotest::ByValue(out[1].settle), 2.51);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(out[0].volume), 10);
    ASSERT_EQ(Read("ag2702", 7, 2, out), 1);
    // The empty price is NaN, not an infinity from a division by 0, and the rest of the record is
    // still filled.
    EXPECT_TRUE(std::isnan(out[0].close));
    EXPECT_DOUBLE_EQ(vekotest::ByValue(out[0].volume), 10);
}

TEST_F(BarFeeder, ContractsOfConvertedGroupsTakeTheUnitFactorWhenTheFlagIsSet)
{
    // The group's kind is 130 here, unlike the 100 of the stage's other group; the contract is put
    // into it by the group id 7.
    Group(2000, 7, 130);
    Item(2000, L"HG2705", 7, 100);
    Json::Value entry(Json::objectValue);
    entry[L"ConversionRate"] = 0.5;
    entry[L"ConversionType"] = L"USD";
    // The tree is keyed by whole path, so the product and the currency are members of the values
    // stored there, not parts of the path.
    container->tree[L"jpath://KRLT/Veko/System/Quote/UnitConversion"][L"HG"] = entry;
    container->tree[L"jpath://KRLT/Veko/System/Quote/ForexRate"][L"USD"] = 7.0;
    const DataKey key = Key(2000, L"HG2705", L"KLine_5Min");
    feeder->SetBars(key, 0, 0, own.data(), static_cast<int>(own.size()), 0);

    std::vector<HisBar> out;
    ASSERT_EQ(Read("HG2705", 2, 1, out), 1);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(out[0].close), 1.0) << "no conversion without the flag";
    feeder->SetUnitConversion(1);
    ASSERT_EQ(Read("HG2705", 2, 1, out), 1);
    // The stored close of 100 is divided by the rate of 100 to 1.0, then multiplied by 0.5 and by
    // 7. The flag takes effect without another SetBars.
    EXPECT_DOUBLE_EQ(vekotest::ByValue(out[0].close), 3.5) << "the product's factor: the code up to its first digit";
    EXPECT_DOUBLE_EQ(vekotest::ByValue(out[0].volume), vekotest::ByValue(own[0].Volume)) << "only prices";
}

TEST_F(BarFeeder, BadArgumentsAnswerNotFound)
{
    char unterminated[80];
    // Fills the whole array and leaves no terminating zero, so the feeder has to stop looking by
    // itself.
    std::memset(unterminated, 'a', sizeof unterminated);
    EXPECT_EQ(Count(unterminated, 7), -1);
    EXPECT_EQ(Count(nullptr, 7), -1);
    EXPECT_EQ(Count("nosuch", 7), -1);
    std::vector<HisBar> out;
    Merge(Key(2000, L"rb2705", L"KLine_Day"), Bars(VirDate(2026, 10, 1), 4, 0));
    // A negative room is accepted and counts as none: the call succeeds with 0 written, although
    // four bars are there.
    ASSERT_EQ(Read("rb2705", 7, -5, out), 1);
    EXPECT_EQ(written, 0);

    // A feeder that was never given bars refuses even its own key, where the fixture's feeder
    // would answer 10.
    CVkDataReady empty(ownKey);
    int count = 0;
    EXPECT_EQ(empty.GetHisData(empty.EnginePointer(), 2000, "rb2705", 2, 0, nullptr, &count, 0, 0, 0), 0);
    // Without the base quote data service even the own series is refused. It is registered again
    // below because TearDown expects to unregister it.
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
    EXPECT_EQ(Count("rb2705", 2), -1);
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
}

TEST_F(BarFeeder, TheTrendFeederAnswersItsOwnPointsToAnyKey)
{
    CVkTrendDataReady trend(Key(2000, L"rb2705", L"Trend"));
    trend.SetBars(Key(2000, L"rb2705", L"Trend"), 0, 0, own.data(), static_cast<int>(own.size()), 0);
    Item(2000, L"rb2710");
    // Minute, day and a code outside the period table, each with another contract: all get the ten
    // own points.
    for (const int period : { 0, 7, 25 }) {
        int count = 0;
        ASSERT_EQ(trend.GetHisData(trend.EnginePointer(), 2000, "rb2710", period, 0, nullptr, &count, 0, 0, 0), 1);
        EXPECT_EQ(count, 10);
        std::vector<HisBar> out(10);
        // The room is smaller than the array, so the count must come back as 4 and the fourth
        // point is the last one filled.
        count = 4;
        ASSERT_EQ(trend.GetHisData(trend.EnginePointer(), 2000, "rb2710", period, 0, out.data(), &count, 0, 0, 0), 1);
        EXPECT_EQ(count, 4);
        EXPECT_EQ(vekotest::ByValue(out[3].close), vekotest::ByValue(own[3].Close));
    }
    int count = 0;
    // The contract still has to be known to the data service, although its series is not used.
    EXPECT_EQ(trend.GetHisData(trend.EnginePointer(), 2000, "nosuch", 0, 0, nullptr, &count, 0, 0, 0), 0);
    EXPECT_TRUE(trend.GetSubscriber()->GetRequests().empty());
}

TEST_F(BarFeeder, TheTwoFixedEngineCallbacksKeepTheirAnswers)
{
    CVkDataReady bars(ownKey);
    CVkTrendDataReady trend(Key(2000, L"rb2705", L"Trend"));
    // The casts give both pointers the base type, so one loop can put the same questions to both
    // kinds of feeder.
    for (CDataReadyBase* feeder : { static_cast<CDataReadyBase*>(&bars), static_cast<CDataReadyBase*>(&trend) }) {
        for (const auto& [a, b] : { std::pair { 0, 0 }, std::pair { 1, 7 }, std::pair { -1, 2000 } }) {
            EXPECT_EQ(feeder->Reserved4(nullptr, a, b), -1);
            // A real feeder in place of the null pointer changes nothing; the answer does not
            // depend on the arguments.
            EXPECT_EQ(feeder->Reserved4(&bars, a, b), -1);
            EXPECT_EQ(feeder->Reserved17(nullptr, a, b, a, b), 0);
        }
    }
    EXPECT_TRUE(bars.GetSubscriber()->GetRequests().empty()) << "nothing asked of the services";
    EXPECT_TRUE(trend.GetSubscriber()->GetRequests().empty());
}

}  // namespace bar_feeder_test
