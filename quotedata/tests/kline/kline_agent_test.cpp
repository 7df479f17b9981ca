/*
 * Checks how KLineDataAgent builds bars from stored history, live quotes, trend points and ticks.
 * The agent keeps two layers: StoredBars holds what came from history or ticks, and Bars is the
 * published layer, which may add or extend bars for the current day. Tests set series, dates,
 * sessions and services in the scripted environment, then drive the agent by LoadHistory, OnQuote
 * or OnTimer and compare both layers. Day and longer periods are completed from the quote, minute
 * and hour periods from a trend agent, and second periods from a tick agent. Source agents come
 * from the manager, so such tests register the agent before they change its source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KLineFakes.h"
#include "agents/TickDataAgent.h"

using namespace klinetest;
using Veko::DataAgentMgr;
using Veko::DataKey;
using Veko::KLineDataAgent;
using Veko::Utility::Handle;

namespace {

DataKey KeyOf(const std::wstring& type, const std::wstring& param = L"")
{
    DataKey key = agenttest::Key(type);
    key.Param = param;
    return key;
}

std::vector<VirDate> Labels(const std::vector<KLineBar>& bars)
{
    std::vector<VirDate> labels;
    for (const KLineBar& bar : bars) labels.push_back(bar.DateTime);
    return labels;
}

// Compares the encoded bytes, so a difference in any encoded field counts, not just in label or
// price.
bool SameBars(const std::vector<KLineBar>& a, const std::vector<KLineBar>& b)
{
    return Veko::EncodeRecords(a) == Veko::EncodeRecords(b);
}

// The quote has a different number in almost every field, so a value copied from the wrong field
// shows up in the checks.
class KLineAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Veko::DynItemData& quote = ks.env.quote;
        quote.Now = 1050;
        quote.Open = 1000;
        quote.High = 1080;
        quote.Low = 990;
        quote.Volume = 40;
        quote.Turnover = 400;
        quote.VolSell = 15;
        quote.Amount = 7;
        quote.TodayClear = 1044;
        quote.LastClose = 980;
        // Trend keys get a source whose points the test sets; the rest are the real agents.
        DataAgentMgr::Instance()->SetAgentFactory([this](const DataKey& key) -> DataAgentMgr::AgentHandle {
            if (key.IsTrend()) {
                // Keeps a handle to the newest trend source. It is made when a trend key is
                // registered with the manager, so the handle is empty until then.
                trend = Handle<FixedSeriesAgent>(new FixedSeriesAgent(key));
                trend->recordSize = static_cast<int>(TrendPoint::Size);
                return trend;
            }
            if (key.IsKLine()) return DataAgentMgr::AgentHandle(new KLineDataAgent(key));
            if (key.IsTick()) return DataAgentMgr::AgentHandle(new Veko::FullTickDataAgent(key));
            return {};
        });
    }

    // The agent stays outside the manager and has not been initialised, so the test decides when
    // to call Init or LoadHistory.
    Handle<KLineDataAgent> Make(const DataKey& key)
    {
        return Handle<KLineDataAgent>(new KLineDataAgent(key));
    }
    // Goes through the manager and so through the factory above. The handle is empty if the agent
    // made is of another class.
    Handle<KLineDataAgent> Register(const DataKey& key)
    {
        const auto agent = DataAgentMgr::Instance()->Register(key);
        return Handle<KLineDataAgent>(dynamic_cast<KLineDataAgent*>(agent.get()));
    }
    // Needs a trend source to exist, so an intraday agent has to be registered first; the points
    // are read at the agent's next rebuild.
    void SetTrend(const std::vector<TrendPoint>& points) { trend->bytes = Veko::EncodeRecords(points); }

    KLineStage ks;
    Handle<FixedSeriesAgent> trend;
};

// Takes calendar days of December 2026 without skipping weekends. The close is 900 plus the day,
// so the 14th closes at 914, and each day has volume 1, so a merged volume equals the number of
// days.
std::vector<KLineBar> DaysFrom(int firstDay, int count)
{
    std::vector<KLineBar> days;
    for (int d = firstDay; d < firstDay + count; ++d) days.push_back(Bar(At(2026, 12, d), 900 + d, 1));
    return days;
}

TEST_F(KLineAgentTest, ManagerMakesTheKLineAgentForEveryKLineKey)
{
    // Without a factory of its own the manager makes its built-in agents, which is what this test
    // is about.
    DataAgentMgr::Instance()->SetAgentFactory(nullptr);
    for (const wchar_t* type : { L"KLine_Day", L"KLine_15Min", L"KLine_5Second" }) {
        const auto agent = DataAgentMgr::Instance()->Register(KeyOf(type));
        EXPECT_NE(dynamic_cast<KLineDataAgent*>(agent.get()), nullptr) << type;
    }
}

TEST_F(KLineAgentTest, InitAggregatesTheBaseSeriesAndAsksOnce)
{
    // The 7th to the 11th are Monday to Friday, so they merge into one week bar labelled with its
    // last day.
    ks.env.SetBars(KeyOf(L"KLine_Day"), DaysFrom(7, 5));
    const auto agent = Make(KeyOf(L"KLine_Week"));
    agent->Init();
    ASSERT_EQ(agent->StoredBars().size(), 1u);
    EXPECT_EQ(agent->StoredBars()[0].DateTime, At(2026, 12, 11));
    ASSERT_EQ(ks.env.requests.size(), 1u);
    EXPECT_EQ(ks.env.requests[0].first, KeyOf(L"KLine_Week"));
    EXPECT_TRUE(ks.env.requests[0].second[L"FirstRequest"].asBool());
    // The week agent is built from day bars, so the arrival of the day series must make it reload.
    EXPECT_TRUE(agent->OnRequestData(KeyOf(L"KLine_Day")));
    // The quote of the 17th opens the next week.
    EXPECT_EQ(agent->GetCount(), 2);
}

TEST_F(KLineAgentTest, QuotesCompleteDayAndLongerBars)
{
    struct Case {
        const char* name;
        const wchar_t* type;
        int firstDay;
        int days;
        int now;
        std::size_t count;
        VirDate lastLabel;
        double lastVolume;
    };
    // The trade date is Thursday 17th.
    const Case cases[] = {
        { "today's day bar stays", L"KLine_Day", 13, 5, 1050, 5, At(2026, 12, 17), 1 },
        { "a new day opens a bar", L"KLine_Day", 12, 5, 1050, 6, At(2026, 12, 17), 40 },
        { "no price, no new bar", L"KLine_Day", 12, 5, 0, 5, At(2026, 12, 16), 1 },
        { "the week takes today", L"KLine_Week", 14, 3, 1050, 1, At(2026, 12, 17), 43 },
        { "a price-less quote only moves the week", L"KLine_Week", 14, 3, 0, 1, At(2026, 12, 17), 3 },
        { "a new week opens a bar", L"KLine_Week", 7, 5, 1050, 2, At(2026, 12, 17), 40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ks.env.SetBars(KeyOf(L"KLine_Day"), DaysFrom(c.firstDay, c.days));
        ks.env.quote.Now = c.now;
        const auto agent = Make(KeyOf(c.type));
        agent->LoadHistory();
        agent->OnQuote(&ks.env.quote);
        const auto bars = agent->Bars();
        ASSERT_EQ(bars.size(), c.count);
        EXPECT_EQ(bars.back().DateTime, c.lastLabel);
        EXPECT_DOUBLE_EQ(bars.back().Volume, c.lastVolume);
        // Only a bar opened from the quote appears in the published layer without a stored one,
        // and just such a bar must take open, close, clear and turnover from the quote.
        if (c.now != 0 && c.count > agent->StoredBars().size()) {
            EXPECT_EQ(bars.back().Open, 1000);
            EXPECT_EQ(bars.back().Close, 1050);
            EXPECT_EQ(bars.back().Clear, 1044);
            EXPECT_DOUBLE_EQ(bars.back().TurnOver, 400);
        }
    }
    // The week bar whose last day was yesterday takes the quote's price and extremes.
    ks.env.quote.Now = 1050;
    ks.env.SetBars(KeyOf(L"KLine_Day"), DaysFrom(14, 3));
    const auto week = Make(KeyOf(L"KLine_Week"));
    week->LoadHistory();
    week->OnQuote(&ks.env.quote);
    // The same quote is given twice: the volume must stay 3 + 40 = 43 and not grow to 83.
    week->OnQuote(&ks.env.quote);
    const KLineBar bar = week->Bars().back();
    EXPECT_EQ(bar.Close, 1050);
    EXPECT_EQ(bar.High, 1080);
    // The lowest stored day is the 14th at 914, below the quote's low of 990, while the quote's
    // high of 1080 beats the stored 916.
    EXPECT_EQ(bar.Low, 914);
    EXPECT_DOUBLE_EQ(bar.Volume, 43);  // never counted twice
}

TEST_F(KLineAgentTest, WithoutServiceRecordOrQuoteThePublishedLayerIsTheStoredOne)
{
    // The stored days end on the 16th and the quote is of the 17th, so any step that wrongly used
    // the quote would add or change a bar.
    ks.env.SetBars(KeyOf(L"KLine_Day"), DaysFrom(12, 5));
    // Step 3: a market record whose trade date is not known yet.
    for (int step = 0; step < 4; ++step) {
        ks.env.missing.clear();
        // Step 0 takes the service away, step 1 the trade date, step 2 the quote, and step 3 gives
        // an empty date. Everything is set anew in each round so that one lack does not carry
        // over.
        ks.env.hasTradeDate = step != 1;
        ks.env.hasQuote = step != 2;
        ks.env.tradeDate = step == 3 ? VirDate() : At(2026, 12, 17);
        if (step == 0) ks.env.missing.insert(Service::BaseQuoteData);
        for (const std::wstring type : { L"KLine_Day", L"KLine_Week" }) {
            // Without a quote a week bar from yesterday still takes today's date as its label.
            if (step == 2 && type == L"KLine_Week") continue;
            const auto agent = Make(KeyOf(type));
            agent->LoadHistory();
            agent->OnQuote(&ks.env.quote);
            EXPECT_TRUE(SameBars(agent->Bars(), agent->StoredBars())) << step << " " << std::string(type.begin(), type.end());
        }
    }
}

TEST_F(KLineAgentTest, TheItemsGroupDecidesWhetherBarsWithoutVolumeCount)
{
    // The second day has a price but no volume. Whether it counts shows in the close of the week,
    // 130 or 100, while the label moves to the 15th in each case.
    ks.env.SetBars(KeyOf(L"KLine_Day"), { Bar(At(2026, 12, 14), 100, 5), Bar(At(2026, 12, 15), 130, 0) });
    ks.env.tradeDate = At(2026, 12, 15);
    struct Case {
        int flag;
        bool hasMarket;
        std::int32_t close;
    };
    // The third case has the same group flag as the second but no trade date, and the bar without
    // volume is then left out again.
    for (const Case& c : { Case { 0, true, 100 }, Case { 211, true, 130 }, Case { 211, false, 100 } }) {
        ks.env.groupFlag = c.flag;
        ks.env.hasTradeDate = c.hasMarket;
        const auto agent = Make(KeyOf(L"KLine_Week"));
        agent->LoadHistory();
        ASSERT_EQ(agent->StoredBars().size(), 1u);
        EXPECT_EQ(agent->StoredBars()[0].DateTime, At(2026, 12, 15));
        EXPECT_EQ(agent->StoredBars()[0].Close, c.close) << c.flag << " " << c.hasMarket;
    }
}

TEST_F(KLineAgentTest, AnyDayExtendsAnOpenGroupAndStartsAfterAFullOne)
{
    ks.env.tradeDate = At(2026, 12, 8);
    // Seven days in groups of three leave the 7th alone in an open group, so the 8th joins it:
    // volume 1 + 40 = 41.
    ks.env.SetBars(KeyOf(L"KLine_Day"), DaysFrom(1, 7));
    const auto open = Make(KeyOf(L"KLine_AnyDay", L"3"));
    open->LoadHistory();
    EXPECT_FALSE(open->LastGroupComplete());
    auto bars = open->Bars();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[2].DateTime, At(2026, 12, 8));
    EXPECT_DOUBLE_EQ(bars[2].Volume, 41);

    // Six days fill two groups exactly. The quote then opens a third bar with its own volume of 40
    // alone.
    ks.env.SetBars(KeyOf(L"KLine_Day"), DaysFrom(2, 6));
    const auto full = Make(KeyOf(L"KLine_AnyDay", L"3"));
    full->LoadHistory();
    EXPECT_TRUE(full->LastGroupComplete());
    bars = full->Bars();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_DOUBLE_EQ(bars[2].Volume, 40);
}

// One point per minute from 09:30, with closes rising from 100 by one. The stamps simply run on
// past noon and past the close, whatever sessions the test has set.
std::vector<TrendPoint> Points(int count, int open = 100)
{
    std::vector<TrendPoint> points;
    for (int i = 0; i < count; ++i) {
        TrendPoint point;
        point.DateTime = At(2026, 12, 17, 9 + (30 + i) / 60, (30 + i) % 60);
        point.Open = open;
        point.High = point.Low = point.Close = 100 + i;
        point.Volume = 1;
        points.push_back(point);
    }
    return points;
}

TEST_F(KLineAgentTest, IntradayBarsComeFromTheTrendAndNeverReplaceHistory)
{
    // The last bar is of today and has values the trend could not give, so a replaced bar would be
    // seen at once.
    std::vector<KLineBar> history { Bar(At(2026, 12, 16, 14, 50), 90, 1), Bar(At(2026, 12, 16, 14, 55), 91, 1),
                                    Bar(At(2026, 12, 16, 15, 0), 92, 1), Bar(At(2026, 12, 17, 9, 35), 555, 9) };
    ks.env.SetBars(KeyOf(L"KLine_5Min"), history);
    const auto agent = Register(KeyOf(L"KLine_5Min"));
    // Eleven points cover 09:30 to 09:40. The second run holds 09:36 to 09:40 with closes 106 to
    // 110, hence a close of 110 and a volume of 5.
    SetTrend(Points(11));
    agent->OnTimer();
    const auto bars = agent->Bars();
    // The opening minute folds into 09:31; runs of five from there: 09:35 (kept from history), 09:40.
    EXPECT_EQ(Labels(bars), (std::vector<VirDate> { At(2026, 12, 16, 14, 50), At(2026, 12, 16, 14, 55),
                                                    At(2026, 12, 16, 15, 0), At(2026, 12, 17, 9, 35),
                                                    At(2026, 12, 17, 9, 40) }));
    EXPECT_EQ(bars[3].Close, 555);
    EXPECT_EQ(bars[4].Open, 100);
    EXPECT_EQ(bars[4].Close, 110);
    EXPECT_DOUBLE_EQ(bars[4].Volume, 5);
    // The 09:40 bar is in the published layer only; the stored layer keeps its four bars.
    EXPECT_EQ(agent->StoredBars().size(), 4u);
}

TEST_F(KLineAgentTest, TrendProblemsAreLoggedAndLeaveTheStoredLayer)
{
    ks.env.SetBars(KeyOf(L"KLine_Hour"), { Bar(At(2026, 12, 16, 15, 0), 90, 1) });
    // No trend agent at all.
    const auto alone = Make(KeyOf(L"KLine_2Hour"));
    // Made outside the manager and never initialised, so no trend source was registered for it,
    // and the load reports that once.
    alone->LoadHistory();
    EXPECT_EQ(ks.env.LinesStartingWith(L"行情|走势数据不可用|" + KeyOf(L"KLine_2Hour").ToText()), 1);

    const auto agent = Register(KeyOf(L"KLine_Hour"));
    // Registering creates the trend source, but with no bytes yet, so the message is now about
    // empty data.
    EXPECT_EQ(ks.env.LinesStartingWith(L"行情|走势数据为空|"), 1);
    // An opening price of 0 makes the whole trend unusable; the same point with a price of 100
    // adds a bar further down.
    SetTrend(Points(1, 0));
    agent->OnTimer();
    EXPECT_EQ(ks.env.LinesStartingWith(L"行情|走势数据无开盘价|" + KeyOf(L"KLine_Hour").ToText()), 1);
    EXPECT_TRUE(SameBars(agent->Bars(), agent->StoredBars()));
    SetTrend(Points(1, 100));
    agent->OnTimer();
    EXPECT_EQ(agent->GetCount(), 2);

    // Without the log service nothing is built.
    ks.env.missing.insert(Service::Log);
    agent->OnTimer();
    // The bar taken from the trend disappears again and only the stored one is left.
    EXPECT_EQ(agent->GetCount(), 1);
}

TEST_F(KLineAgentTest, EveryHundredthTrendRebuildLogsASample)
{
    const auto agent = Register(KeyOf(L"KLine_Min"));
    SetTrend(Points(3));
    // Registering may already have logged, so the count is taken before the timer calls and only
    // the increase is compared.
    const int before = ks.env.LinesStartingWith(L"行情|K线重建采样|");
    for (int i = 0; i < 100; ++i) agent->OnTimer();
    EXPECT_EQ(ks.env.LinesStartingWith(L"行情|K线重建采样|") - before, 1);
    // Three points with the opening minute folded into the next make two one-minute bars, the 2
    // that follows the key in the line.
    EXPECT_EQ(ks.env.LinesStartingWith(L"行情|K线重建采样|" + KeyOf(L"KLine_Min").ToText() + L"|2"), 1);
}

TEST_F(KLineAgentTest, BadMinuteParamsStillBuild)
{
    // Zero, a negative number and text all end up as a width of one minute: four points, the first
    // folded, give three bars.
    for (const wchar_t* param : { L"0", L"-5", L"abc" }) {
        const auto agent = Register(KeyOf(L"KLine_AnyMin", param));
        SetTrend(Points(4));
        agent->OnTimer();
        EXPECT_EQ(agent->GetCount(), 3) << param;
    }
}

// Code 0 means that a holiday lies between the date and the working day before it, 1 that the gap
// is normal. 255 answers for a date that is not a working day itself.
TEST_F(KLineAgentTest, HolidayGapCodes)
{
    ks.env.holidays = { { 2026, 12, 14 } };
    struct Case {
        VirDate date;
        int code;
    };
    // Tuesday after a Monday holiday; Monday after a normal weekend; Wednesday; Saturday.
    for (const Case& c : { Case { At(2026, 12, 15), 0 }, Case { At(2026, 12, 21), 1 }, Case { At(2026, 12, 16), 1 },
                           Case { At(2026, 12, 19), 255 }, Case { At(2026, 12, 14), 255 } })
        EXPECT_EQ(Veko::CheckHolidayGap(KeyOf(L"KLine_Min"), c.date), c.code);
    // An empty date may give either of the two highest codes; the test does not fix which.
    EXPECT_GE(Veko::CheckHolidayGap(KeyOf(L"KLine_Min"), VirDate()), 254);
    // With every day from 1 September to 16 December off, the search backwards from the 17th finds
    // no working day and gives up with 254.
    for (int d = 1; d <= 31; ++d) ks.env.holidays.insert({ 2026, 10, d });
    for (int d = 1; d <= 30; ++d) ks.env.holidays.insert({ 2026, 11, d });
    for (int d = 1; d <= 31; ++d) ks.env.holidays.insert({ 2026, 9, d });
    for (int d = 1; d <= 16; ++d) ks.env.holidays.insert({ 2026, 12, d });
    EXPECT_EQ(Veko::CheckHolidayGap(KeyOf(L"KLine_Min"), At(2026, 12, 17)), 254);
    // Without the time service the answer is 253, although the holidays are still the same.
    ks.env.missing.insert(Service::Time);
    EXPECT_EQ(Veko::CheckHolidayGap(KeyOf(L"KLine_Min"), At(2026, 12, 17)), 253);
}

TEST_F(KLineAgentTest, AfterAHolidayTheNightSessionIsDropped)
{
    // Sessions 21:00-26:30 and 09:00-15:00; the trade date is Tuesday after a Monday holiday.
    ks.env.crossesMidnight = true;
    // 1590 is 26:30 counted in minutes from the start of the evening's date, so the night session
    // from 1260 lasts 330 minutes and holds 331 points with its opening one.
    ks.env.switchMinutes = 1590;
    ks.env.sessionBegins = { 1260, 540 };
    ks.env.sessionEnds = { 1590, 900 };
    ks.env.holidays = { { 2026, 12, 14 } };
    ks.env.tradeDate = At(2026, 12, 15, 10, 0);
    const auto agent = Register(KeyOf(L"KLine_Min"));
    // 331 night minutes plus three day minutes: only the day minutes stay, each its own bar.
    SetTrend(Points(334));
    agent->OnTimer();
    // The points are stamped from 09:30 on and not by these sessions, so the three that stay are
    // found by their position in the trend, not by their time.
    EXPECT_EQ(agent->GetCount(), 3);
    // Before the day session opens nothing of the trend is kept.
    ks.env.tradeDate = At(2026, 12, 15, 8, 0);
    agent->OnTimer();
    EXPECT_EQ(agent->GetCount(), 0);
    // A normal day keeps the whole trend, the opening minute folded.
    ks.env.tradeDate = At(2026, 12, 16, 10, 0);
    agent->OnTimer();
    // The 16th follows a working Tuesday, so all 334 points count and only the opening one is
    // folded away.
    EXPECT_EQ(agent->GetCount(), 333);
}

// Sessions here are 09:00 to 11:30 and 13:00 to 15:00, given in minutes of the day.
class KLineSecondsTest : public KLineAgentTest {
protected:
    void SetUp() override
    {
        KLineAgentTest::SetUp();
        ks.env.sessionBegins = { 540, 780 };
        ks.env.sessionEnds = { 690, 900 };
    }
    // Before the tick agent exists the series just waits in the environment. Once it is registered
    // it must reload, or the K-line agent would go on reading the old ticks.
    void SetTicks(const std::vector<TickRecord>& ticks)
    {
        ks.env.SetTicks(KeyOf(L"Tick"), ticks);
        if (const auto agent = DataAgentMgr::Instance()->GetAgent(KeyOf(L"Tick"))) agent->LoadHistory();
    }
    // Times depend on the position and not on the serial: 1, 4, 7, 10 seconds and so on. Price and
    // running volume follow the serial, so a jump in serials also shows in the volume.
    std::vector<TickRecord> Ticks(std::initializer_list<int> serials)
    {
        std::vector<TickRecord> ticks;
        int second = 1;
        for (const int serial : serials) {
            ticks.push_back(Tick(serial, At(2026, 12, 17, 9, 0, second), 100 + serial, 10.0 * serial));
            second += 3;
        }
        return ticks;
    }
    // Looks for the requests that ask for 300 records, and so leaves out the first request that an
    // agent makes when it starts.
    int CountRequests() const
    {
        int count = 0;
        for (const auto& [key, options] : ks.env.requests) count += options.isMember(L"Count") && options[L"Count"].asInt() == 300;
        return count;
    }
};

TEST_F(KLineSecondsTest, StoredBarsStartAndPublishedBarsEndTheirBuckets)
{
    // The ticks at seconds 1 and 4 share the bucket from 0 to 5, and the one at second 6 falls
    // into the next. Both layers hold the same two buckets under different labels.
    SetTicks({ Tick(1, At(2026, 12, 17, 9, 0, 1), 100, 10), Tick(2, At(2026, 12, 17, 9, 0, 4), 104, 15),
               Tick(3, At(2026, 12, 17, 9, 0, 6), 98, 30) });
    const auto agent = Register(KeyOf(L"KLine_5Second"));
    EXPECT_EQ(Labels(agent->StoredBars()),
              (std::vector<VirDate> { At(2026, 12, 17, 9, 0, 0), At(2026, 12, 17, 9, 0, 5) }));
    EXPECT_EQ(Labels(agent->Bars()), (std::vector<VirDate> { At(2026, 12, 17, 9, 0, 5), At(2026, 12, 17, 9, 0, 10) }));
    std::vector<std::uint8_t> bytes;
    agent->GetData(bytes);
    // GetData hands out the published layer as whole records, here two.
    EXPECT_EQ(bytes.size(), 2 * Veko::KLineRecordSize);
}

TEST_F(KLineSecondsTest, FollowingSerialsAppendAndAGapRebuildsFromTheTicksAfterIt)
{
    SetTicks(Ticks({ 1, 2, 3 }));
    const auto agent = Register(KeyOf(L"KLine_5Second"));
    ASSERT_EQ(agent->StoredBars().size(), 2u);

    // Serial 4 follows 3 directly, so its tick at second 10 just opens a third bucket and no data
    // is asked for again.
    SetTicks(Ticks({ 1, 2, 3, 4 }));
    agent->OnQuote(&ks.env.quote);
    EXPECT_EQ(agent->StoredBars().size(), 3u);
    EXPECT_EQ(Labels(agent->Bars()), (std::vector<VirDate> { At(2026, 12, 17, 9, 0, 5), At(2026, 12, 17, 9, 0, 10),
                                                             At(2026, 12, 17, 9, 0, 15) }));
    EXPECT_EQ(CountRequests(), 0);
    agent->OnQuote(&ks.env.quote);  // nothing new
    EXPECT_EQ(agent->StoredBars().size(), 3u);

    // After serial 4 comes 9, so the bars are rebuilt from 9 and 10 alone, at seconds 13 and 16.
    // The first has nothing to subtract from and gets volume 0; the second gets 100 - 90 = 10.
    SetTicks(Ticks({ 1, 2, 3, 4, 9, 10 }));
    agent->OnQuote(&ks.env.quote);
    const auto stored = agent->StoredBars();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].DateTime, At(2026, 12, 17, 9, 0, 10));
    EXPECT_DOUBLE_EQ(stored[0].Volume, 0);
    EXPECT_DOUBLE_EQ(stored[1].Volume, 10);
    EXPECT_EQ(CountRequests(), 1);
    EXPECT_EQ(ks.env.requests.back().first, KeyOf(L"KLine_5Second"));
}

TEST_F(KLineSecondsTest, NoSessionsPublishNothingAndNoTicksKeepThePublishedLayer)
{
    SetTicks(Ticks({ 1, 2, 3 }));
    const auto agent = Register(KeyOf(L"KLine_5Second"));
    ASSERT_EQ(agent->GetCount(), 2);

    // The tick agent was emptied after the count was asked: nothing is built from stale bytes.
    ks.env.countOverride = 3;
    ks.env.SetTicks(KeyOf(L"Tick"), {});
    DataAgentMgr::Instance()->GetAgent(KeyOf(L"Tick"))->Init();
    agent->OnTimer();
    EXPECT_EQ(agent->GetCount(), 2);
    ks.env.countOverride = -1;

    SetTicks(Ticks({ 1, 2, 3 }));
    // No sessions at all and lists of unequal length are treated alike: the published layer is
    // emptied, but the stored bars remain, so valid sessions bring both bars back without new
    // ticks.
    for (const auto& [begins, ends] : std::vector<std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>>> {
             { {}, {} }, { { 540, 780 }, { 690 } } }) {
        ks.env.sessionBegins = begins;
        ks.env.sessionEnds = ends;
        agent->OnTimer();
        EXPECT_EQ(agent->GetCount(), 0);
        EXPECT_EQ(agent->StoredBars().size(), 2u);
    }
    ks.env.sessionBegins = { 540, 780 };
    ks.env.sessionEnds = { 690, 900 };
    agent->OnTimer();
    EXPECT_EQ(agent->GetCount(), 2);
    SetTicks(Ticks({ 1, 2, 3, 4 }));
    // The fourth tick would make a third bar. Without the time service the timer leaves the
    // published layer at two.
    ks.env.missing.insert(Service::Time);
    agent->OnTimer();
    EXPECT_EQ(agent->GetCount(), 2);
}

TEST_F(KLineSecondsTest, ManyTicksWithAGapAndBadDatesBuildWithoutExceptions)
{
    std::vector<TickRecord> ticks;
    for (int i = 0; i < 100000; ++i) {
        // Serials run up to 50000 and go on at 50010, so there is one gap, in the middle of the
        // series.
        const int serial = i < 50000 ? i + 1 : i + 10;
        const int second = i / 10;
        ticks.push_back(Tick(serial, At(2026, 12, 17, 9 + second / 3600, second / 60 % 60, second % 60), 100, i));
    }
    // Both wrong dates lie behind the gap, in the part that is used for building; before it they
    // would be passed over unseen.
    ticks[70000].DateTime = VirDate();
    ticks[70001].DateTime.Month = 13;
    SetTicks(ticks);
    for (const wchar_t* param : { L"7", L"10" }) {
        Handle<KLineDataAgent> agent;
        EXPECT_NO_THROW(agent = Register(KeyOf(L"KLine_AnySecond", param)));
        ASSERT_TRUE(agent);
        EXPECT_GT(agent->GetCount(), 0) << param;
        // Ten ticks fall into each second, so the first tick after the gap is 5000 seconds after
        // 09:00, which is 10:23:20. The front bar carries that label for both widths.
        EXPECT_EQ(agent->StoredBars().front().DateTime, At(2026, 12, 17, 10, 23, 20)) << param;
    }
}

TEST_F(KLineAgentTest, StoredBarsWithBadDatesLoadForEveryPeriod)
{
    // An empty date, one with month, day and hour out of range and one with a negative year come
    // before a single valid bar.
    std::vector<KLineBar> bad { Bar(VirDate(), 1, 1), Bar(At(2026, 13, 40, 50, 0), 2, 1), Bar(At(-5, 0, 0), 3, 0),
                                Bar(At(2026, 12, 17, 9, 35), 4, 1) };
    // Every base series gets the same bars, so each period below meets the bad dates whichever of
    // these it is built from.
    for (const wchar_t* base : { L"KLine_Day", L"KLine_Hour", L"KLine_5Min", L"KLine_Min", L"KLine_Second" })
        ks.env.SetBars(KeyOf(base), bad);
    ks.env.SetTicks(KeyOf(L"Tick"), {});
    for (const auto& [type, param] : std::vector<std::pair<std::wstring, std::wstring>> {
             { L"KLine_Week", L"" }, { L"KLine_Season", L"" }, { L"KLine_AnyDay", L"2" }, { L"KLine_15Min", L"" },
             { L"KLine_4Hour", L"" }, { L"KLine_AnyMin", L"7" }, { L"KLine_AnySecond", L"7" } }) {
        Handle<KLineDataAgent> agent;
        EXPECT_NO_THROW(agent = Register(KeyOf(type, param))) << type;
        // The quote comes after the load, so completing the current bar must also cope with bad
        // dates among the stored ones. The resulting bars are not compared.
        EXPECT_NO_THROW(agent->OnQuote(&ks.env.quote)) << type;
    }
}

}  // namespace
