/*
 * Feeds the trend agent quotes at scripted market times and checks the minute points it builds
 * from them. At moves the clock, Quote writes the running totals for that time and hands them to
 * the agent, and Series decodes what it publishes; since Quote stamps the block with the market
 * time, At has to come first. Point 0 is the opening at 09:30, and a quote within a minute belongs
 * to the point that closes that minute. A separate table test covers dropping the night session
 * from a list of points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AgentFakes.h"
#include "agents/TrendDataAgent.h"

using namespace agenttest;
using Veko::TrendPoint;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

namespace {

class TrendAgentTest : public ::testing::Test {
protected:
    // Also called by hand for each case of the market status test, so it has to give a working
    // start by itself: a new agent, status 2 and 09:30. The rest of the stage, such as the quote,
    // keeps its values.
    void SetUp() override
    {
        stage.env.status = 2;
        At(9, 30);
        agent = Handle<Veko::TrendDataAgent>(new Veko::TrendDataAgent(Key(L"Trend")));
    }
    // The 10 seconds put the time inside a minute: 09:30:10 belongs to the point stamped 09:31.
    void At(int hour, int minute) { stage.env.marketTime = VirDate(2026, 12, 17, hour, minute, 10); }
    // Volume and turnover are totals since the start of the day, not the amounts of one trade; the
    // agent takes differences between minutes. Unlike a push, the quote goes through the stage, as
    // OnQuote gets nullptr.
    void Quote(int now, double volume, double turnover = 0)
    {
        DynItemData& q = stage.env.quote;
        q.Now = now;
        q.Volume = volume;
        q.Turnover = turnover;
        q.UpdateTime = { stage.env.marketTime.Year, 12, 17, stage.env.marketTime.Hour, stage.env.marketTime.Minute, 0, 0 };
        agent->OnQuote(nullptr);
    }
    std::vector<TrendPoint> Series()
    {
        std::vector<std::uint8_t> bytes;
        agent->GetData(bytes);
        return Veko::DecodeRecords<TrendPoint>(bytes);
    }

    AgentStage stage;
    // Declared after the stage, so its handle is destroyed first, while the stage still exists.
    Handle<Veko::TrendDataAgent> agent;
};

TEST_F(TrendAgentTest, TwoQuotesInAMinuteMakeOnePointWithBothExtremes)
{
    agent->Init();
    EXPECT_EQ(stage.env.historyRequests, 1);
    Quote(1000, 100);
    Quote(1010, 150);
    Quote(990, 160);
    // Minute 0 is the opening point; without a trade it shows the reference price.
    const auto series = Series();
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].Close, 900);
    EXPECT_DOUBLE_EQ(series[0].Volume, 0);
    EXPECT_EQ(series[1].Open, 1000);
    EXPECT_EQ(series[1].High, 1010);
    EXPECT_EQ(series[1].Low, 990);
    EXPECT_EQ(series[1].Close, 990);
    // The last running total less the 0 before the minute, not the sum of 100, 150 and 160.
    EXPECT_DOUBLE_EQ(series[1].Volume, 160);
    EXPECT_EQ(series[1].DateTime, VirDate(2026, 12, 17, 9, 31, 0));
}

TEST_F(TrendAgentTest, QuietMinutesRepeatPricesAndFallingVolumeGivesZero)
{
    agent->Init();
    Quote(1000, 100);
    // Skips a minute: 09:32:10 belongs to point 3, so point 2 has no quote and is filled from
    // point 1 with close 1000 and volume 0.
    At(9, 32);
    Quote(1020, 80);  // the running volume went back
    const auto series = Series();
    ASSERT_EQ(series.size(), 4u);
    EXPECT_DOUBLE_EQ(series[1].Volume, 100);
    EXPECT_EQ(series[2].Close, 1000);
    EXPECT_DOUBLE_EQ(series[2].Volume, 0);
    EXPECT_EQ(series[2].DateTime, VirDate(2026, 12, 17, 9, 32, 0));
    // 80 - 100 would be -20; a fall in the running volume counts as 0.
    EXPECT_DOUBLE_EQ(series[3].Volume, 0);
    EXPECT_EQ(series[3].Close, 1020);
}

TEST_F(TrendAgentTest, MinutesBeforeTheFirstTradeShowTheReferencePriceAndTotalsTurnIntoAmounts)
{
    agent->Init();
    // LastAmount fills the minutes before the first trade and Amount those from the first trade
    // on, so the two differ here.
    stage.env.quote.LastAmount = 5e6;
    stage.env.quote.Amount = 6e6;
    // The first quote falls in point 3, which leaves points 0 to 2 without a trade.
    At(9, 32);
    Quote(1000, 100, 1e5);
    At(9, 33);
    Quote(1010, 150, 0.8e5);  // the running turnover went back
    const auto series = Series();
    ASSERT_EQ(series.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(series[i].Open, 900);
        EXPECT_EQ(series[i].Close, 900);
        EXPECT_EQ(series[i].Average, 900);
        EXPECT_DOUBLE_EQ(series[i].Amount, 5e6);
        EXPECT_DOUBLE_EQ(series[i].Volume, 0);
        EXPECT_DOUBLE_EQ(series[i].TurnOver, 0);
        EXPECT_EQ(series[i].DateTime, VirDate(2026, 12, 17, 9, 30 + static_cast<int>(i), 0));
    }
    EXPECT_EQ(series[3].Close, 1000);
    EXPECT_DOUBLE_EQ(series[3].Amount, 6e6);
    EXPECT_DOUBLE_EQ(series[3].Volume, 100);
    EXPECT_DOUBLE_EQ(series[3].TurnOver, 1e5);
    EXPECT_DOUBLE_EQ(series[4].Volume, 50);
    // 0.8e5 - 1e5: a fall in turnover is kept as a negative difference, while a fall in volume is
    // cut to 0.
    EXPECT_DOUBLE_EQ(series[4].TurnOver, -0.2e5);
}

TEST_F(TrendAgentTest, MinuteCountFollowsTheMarketStatus)
{
    struct Case {
        int status;
        int hour;
        int minute;
        int points;
    };
    // total is 5: status 0 fills the whole day (minutes 0 to 5), status 2 counts the elapsed
    // minutes; before the first session and with other statuses nothing is added.
    const std::vector<Case> cases { { 0, 9, 31, 6 }, { 2, 9, 32, 4 }, { 2, 9, 0, 2 }, { 3, 9, 32, 2 } };
    for (const Case& c : cases) {
        SetUp();
        agent->Init();
        stage.env.status = 2;
        At(9, 30);
        // Leaves two points, minutes 0 and 1, so a case that adds nothing ends with 2.
        Quote(1000, 100);
        stage.env.status = c.status;
        At(c.hour, c.minute);
        // No quote comes after the change of status, so any added points are the timer's work.
        // With status 2 at 09:32 these are minutes 2 and 3, four points in all.
        agent->OnTimer();
        EXPECT_EQ(agent->GetCount(), c.points) << c.status << " " << c.minute;
    }
}

TEST_F(TrendAgentTest, StatusTwoBeforeTheFirstSessionGivesNoPoints)
{
    // No quote has come and no session has begun, so not even the opening point may appear after a
    // timer pass.
    At(8, 50);
    agent->Init();
    agent->OnTimer();
    EXPECT_EQ(agent->GetCount(), 0);
}

TEST_F(TrendAgentTest, LonePointWithoutVolumePublishesNothing)
{
    stage.env.groupFlag = 10;  // a group that quotes without volume
    // One minute before the open, so the quote can give the opening point only. As its volume is
    // 0, the count is 0 and not 1.
    At(9, 29);
    agent->Init();
    Quote(1000, 0);
    EXPECT_EQ(agent->GetCount(), 0);
}

TEST_F(TrendAgentTest, AverageWithoutContractMultipleTreatsItAsOne)
{
    // The multiple is a divisor in the average, so 0 has to be replaced before the division.
    stage.env.contractMultiple = 0;
    agent->Init();
    Quote(1000, 100, 1000);
    const auto series = Series();
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[1].Average, 1000);  // 100 × 1000 / 100 / 1
}

TEST_F(TrendAgentTest, HistoryLoadRebuildsAndFakeClearEmpties)
{
    std::vector<TrendPoint> stored(2);
    stored[0].DateTime = VirDate(2026, 12, 17, 9, 30, 0);
    stored[0].Open = stored[0].High = stored[0].Low = stored[0].Close = 1000;
    stored[0].Volume = 50;
    stored[1] = stored[0];
    stored[1].DateTime = VirDate(2026, 12, 17, 9, 31, 0);
    // Stored volumes are running totals as well: 70 - 50 gives the 20 lots of the second minute.
    stored[1].Volume = 70;
    stage.env.series[Key(L"Trend")] = Veko::EncodeRecords(stored);
    agent->Init();
    auto series = Series();
    ASSERT_EQ(series.size(), 2u);
    EXPECT_DOUBLE_EQ(series[1].Volume, 20);
    // Nothing stored has changed since Init loaded it, and the call returns false.
    EXPECT_FALSE(agent->LoadHistory());

    // With the flag set a load empties the series and reports true, although the stored points are
    // still there. The manager is one shared instance, so the flag has to be put back below or it
    // would stay set for later tests.
    Veko::DataAgentMgr::Instance()->FakeDataClear = true;
    EXPECT_TRUE(agent->LoadHistory());
    EXPECT_EQ(agent->GetCount(), 0);
    Veko::DataAgentMgr::Instance()->FakeDataClear = false;
}

}  // namespace

TEST(DropFirstSession, DropsTheNightSessionOnlyForMidnightCrossingStocksWithTwoSessions)
{
    // The night session runs 21:00-21:02: two minutes past its begin plus one, so three points go.
    struct Case {
        const char* name;
        bool crossesMidnight;
        std::vector<std::int32_t> begins;
        std::vector<std::int32_t> ends;
        int pointCount;
        std::vector<std::int32_t> kept;
    };
    // Times are minutes of the day: 1260 is 21:00, 1262 is 21:02 and 540 is 09:00. The drop is end
    // - begin + 1, here 1262 - 1260 + 1 = 3. In the last case 1250 - 1262 + 1 = -11, which must
    // not be used as a count.
    const std::vector<Case> cases {
        { "longer list loses the first session", true, { 1260, 540 }, { 1262, 690 }, 6, { 3, 4, 5 } },
        { "list equal to the drop count empties", true, { 1260, 540 }, { 1262, 690 }, 3, {} },
        { "shorter list empties", true, { 1260, 540 }, { 1262, 690 }, 2, {} },
        { "no midnight crossing keeps all", false, { 1260, 540 }, { 1262, 690 }, 6, { 0, 1, 2, 3, 4, 5 } },
        { "one session keeps all", true, { 1260 }, { 1262 }, 6, { 0, 1, 2, 3, 4, 5 } },
        { "end before begin drops nothing", true, { 1262, 540 }, { 1250, 690 }, 3, { 0, 1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentStage stage;
        stage.env.crossesMidnight = c.crossesMidnight;
        stage.env.sessionBegins = c.begins;
        stage.env.sessionEnds = c.ends;
        std::vector<TrendPoint> points(static_cast<std::size_t>(c.pointCount));
        // Open carries the original index, so the list of kept values shows which points went and
        // that the rest kept their order.
        for (int i = 0; i < c.pointCount; ++i) points[static_cast<std::size_t>(i)].Open = i;

        Veko::DropFirstSession(Key(L"Trend").Stock, points);

        std::vector<std::int32_t> kept;
        for (const TrendPoint& point : points) kept.push_back(point.Open);
        EXPECT_EQ(kept, c.kept);
    }
}
