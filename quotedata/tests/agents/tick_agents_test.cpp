/*
 * Runs the tick and price-volume agents against a scripted stage. A test writes stored records,
 * quote fields or market times into stage.env, drives an agent through Init, OnQuote, LoadHistory
 * or OnRequestData, and then checks what the agent holds or publishes and which requests the stage
 * recorded. Quotes reach an agent in two ways: OnQuote(nullptr) reads the quote kept in the stage,
 * while a push brings its own block, which goes before the stage's. Volumes are running totals,
 * and the agents judge from them whether a trade is new, already counted or missing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AgentFakes.h"
#include "agents/PVDataAgent.h"
#include "agents/PartTickDataAgent.h"
#include "agents/TickDataAgent.h"

using namespace agenttest;
using Veko::TickRecord;
using Veko::TrendPoint;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

namespace {

// Volume is a running total: Ticks(1, 3) gives serials 1, 2, 3, prices 1000, 1001, 1002 and
// volumes 10, 20, 30. All records share one time, so a test about dates sets DateTime itself. The
// count must not be negative, as the cast would turn it into a huge size.
std::vector<TickRecord> Ticks(int first, int count, double volumeStep = 10)
{
    std::vector<TickRecord> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out[i].Serial = first + i;
        out[i].Now = 1000 + i;
        out[i].Volume = volumeStep * (i + 1);
        out[i].DateTime = VirDate(2026, 12, 17, 10, 0, 0);
    }
    return out;
}

// Reads the ticks back through the published bytes, so the record encoding is exercised too. The
// buffer starts empty because an agent without ticks leaves it as it was, and a reused one would
// decode old bytes.
std::vector<TickRecord> Published(Veko::DataAgent& agent)
{
    std::vector<std::uint8_t> bytes;
    agent.GetData(bytes);
    return Veko::DecodeRecords<TickRecord>(bytes);
}

class TickAgentsTest : public ::testing::Test {
protected:
    // Changes only the stage; the agent sees the values when it next reads the quote, for instance
    // in OnQuote(nullptr). The time is the same on each call, so ticks differ by price and volume
    // alone.
    void Quote(int now, double volume)
    {
        stage.env.quote.Now = now;
        stage.env.quote.Volume = volume;
        stage.env.quote.UpdateTime = { 2026, 12, 17, 10, 1, 2, 300 };
    }

    // gtest builds a new fixture object for each test, so requests, quotes and stored series do
    // not carry over in the stage.
    AgentStage stage;
};

TEST_F(TickAgentsTest, QuotesAddTicksOnlyForNewTrades)
{
    Handle<Veko::FullTickDataAgent> agent(new Veko::FullTickDataAgent(Key(L"Tick")));
    agent->Init();
    struct Step {
        int now;
        double volume;
        int count;
    };
    // The counts are totals after each step, so the order matters. The quote at 1002 is dropped
    // although its price is new, because 90 is below the 100 before it; a volume of 0 is not held
    // against that 100, so 1003 gets in.
    const std::vector<Step> steps {
        { 1000, 100, 1 },  // first tick
        { 1000, 100, 1 },  // same volume and price
        { 1001, 100, 2 },  // same volume, new price
        { 1002, 90, 2 },   // the running volume went back
        { 1003, 0, 3 },    // volume 0 with a new price
    };
    for (const Step& step : steps) {
        Quote(step.now, step.volume);
        agent->OnQuote(nullptr);
        EXPECT_EQ(agent->GetCount(), step.count) << step.now;
    }
    const auto ticks = Published(*agent);
    EXPECT_EQ(ticks[0].Serial, 1);
    // Serials number the accepted ticks only: the repeated quote between these two used none up.
    EXPECT_EQ(ticks[1].Serial, 2);
    EXPECT_EQ(ticks[1].DateTime.Millisecond, 300);
    TickRecord previous;
    TickRecord last;
    // The tick before 1003 is 1001, since the quote at 1002 never entered the list.
    ASSERT_TRUE(agent->GetLastTwoTicks(previous, last));
    EXPECT_EQ(previous.Now, 1001);
    EXPECT_EQ(last.Now, 1003);

    // With no quote to read, the call has to leave the three ticks as they are.
    stage.env.hasQuote = false;
    agent->OnQuote(nullptr);
    EXPECT_EQ(agent->GetCount(), 3);
}

TEST_F(TickAgentsTest, EmptyOrSingleTickListsLeaveTheCallersCopiesAlone)
{
    Handle<Veko::FullTickDataAgent> agent(new Veko::FullTickDataAgent(Key(L"Tick")));
    agent->Init();
    // The buffer starts with bytes in it, so clearing it would show as well as writing to it.
    std::vector<std::uint8_t> bytes { 1, 2, 3 };
    agent->GetData(bytes);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t> { 1, 2, 3 }));

    Quote(1000, 100);
    agent->OnQuote(nullptr);
    ASSERT_EQ(agent->GetCount(), 1);
    TickRecord previous;
    // Values no quote here uses, so any write to the caller's records is noticed when the call
    // returns false.
    previous.Now = -7;
    TickRecord last;
    last.Now = -8;
    EXPECT_FALSE(agent->GetLastTwoTicks(previous, last));
    EXPECT_EQ(previous.Now, -7);
    EXPECT_EQ(last.Now, -8);
    // The buffer still holds its three bytes; a size of exactly one record shows that GetData
    // replaces the content and does not append.
    agent->GetData(bytes);
    EXPECT_EQ(bytes.size(), Veko::TickRecordSize);
}

// Several ticks may start at any serial, so 7, 8, 9 passes, but a lone tick passes with serial 0
// and not with 5. An empty list counts as continuous. Turning 1, 2, 3 into 1, 2, 9 breaks the run.
TEST(TickSerials, ContinuityNeedsEverySerial)
{
    EXPECT_TRUE(Veko::IsSerialContinuous({}));
    EXPECT_TRUE(Veko::IsSerialContinuous(Ticks(7, 3)));
    EXPECT_FALSE(Veko::IsSerialContinuous(Ticks(5, 1)));
    EXPECT_TRUE(Veko::IsSerialContinuous(Ticks(0, 1)));
    auto gap = Ticks(1, 3);
    gap[2].Serial = 9;
    EXPECT_FALSE(Veko::IsSerialContinuous(gap));
}

TEST_F(TickAgentsTest, NightTickOfAMidnightCrossingStockKeepsItsCalendarDate)
{
    stage.env.hasMarketTime = true;
    stage.env.marketTime = VirDate(2026, 12, 18, 0, 40, 0);  // past midnight of the 17th's night
    stage.env.crossesMidnight = true;
    // Minutes counted on past 24:00: 26 hours 30 is 02:30 of the next day. The market time of
    // 00:40 lies before it, so the night that began on the 17th is still running.
    stage.env.switchMinutes = 26 * 60 + 30;
    auto stored = Ticks(1, 2);
    // The stored day, the 1st, is neither of the expected ones, so a right date can only come from
    // the market time. 21:05 belongs to the evening of the 17th, 00:30 to the morning of the 18th.
    stored[0].DateTime = VirDate(2026, 12, 1, 21, 5, 0);
    stored[1].DateTime = VirDate(2026, 12, 1, 0, 30, 0);
    stage.env.SetTicks(Key(L"Tick"), stored);

    Handle<Veko::TickDataAgent> agent(new Veko::TickDataAgent(Key(L"Tick")));
    agent->Init();
    const auto ticks = Published(*agent);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].DateTime, VirDate(2026, 12, 17, 21, 5, 0));
    EXPECT_EQ(ticks[1].DateTime, VirDate(2026, 12, 18, 0, 30, 0));
}

TEST_F(TickAgentsTest, FullTickAsksAgainOnlyWhileLoadsBringNewTicks)
{
    // The number of ticks the history is measured against: with 8 of 10 stored the agent asks for
    // more, with all 10 it stops. Both the count and the ticks lie under the Tick key although the
    // agent's own key is FullTick.
    stage.env.infos[Key(L"Tick")][L"HisTickCount"] = 10;
    stage.env.SetTicks(Key(L"Tick"), Ticks(1, 8));
    Handle<Veko::FullTickDataAgent> agent(new Veko::FullTickDataAgent(Key(L"FullTick")));
    agent->Init();
    // The load asks, then Init's own request.
    ASSERT_EQ(stage.env.requests.size(), 2u);
    EXPECT_EQ(stage.env.requests[0].first, Key(L"Tick"));
    EXPECT_TRUE(stage.env.requests[0].second[L"RequestAllData"].asBool());
    EXPECT_EQ(stage.env.requests[0].second[L"MaxNumPerRequest"].asInt(), 5000);

    // The same 8 ticks again: the last request brought nothing new, so asking once more could go
    // on for ever. The ninth tick below is progress and allows one further request.
    agent->LoadHistory();
    EXPECT_EQ(stage.env.requests.size(), 2u);
    stage.env.SetTicks(Key(L"Tick"), Ticks(1, 9));
    agent->LoadHistory();
    EXPECT_EQ(stage.env.requests.size(), 3u);
    // Now 10 of 10 are there, so this load brings a new tick and still sends nothing.
    stage.env.SetTicks(Key(L"Tick"), Ticks(1, 10));
    agent->LoadHistory();
    EXPECT_EQ(stage.env.requests.size(), 3u);
    EXPECT_EQ(agent->GetCount(), 10);
}

TEST_F(TickAgentsTest, ArrivalWithMissingTradesSendsOneFix)
{
    stage.env.SetTicks(Key(L"Tick"), Ticks(1, 3));
    Handle<Veko::TickDataAgent> agent(new Veko::TickDataAgent(Key(L"Tick")));
    agent->Init();
    // Drops what Init asked for, so that the counts below cover the fix request alone.
    stage.env.requests.clear();
    // The stored ticks end at a running volume of 30, so a quote at 500 means trades are missing
    // between them.
    Quote(1000, 500);
    EXPECT_TRUE(agent->OnRequestData(Key(L"Tick")));
    ASSERT_EQ(stage.env.requests.size(), 1u);
    EXPECT_TRUE(stage.env.requests[0].second[L"FixNewData"].asBool());
    agent->OnRequestData(Key(L"Tick"));  // taken as the fix's answer
    EXPECT_EQ(stage.env.requests.size(), 1u);
}

// A push handled after the service's block moved on: its own trade is the tick, and the later
// block's trade comes with its own push.
TEST_F(TickAgentsTest, ALatePushIsTheTickOfItsOwnTradeNotOfTheNewerBlock)
{
    Handle<Veko::FullTickDataAgent> agent(new Veko::FullTickDataAgent(Key(L"Tick")));
    agent->Init();
    // Each push gets a block of its own, so the two keep their values whatever the stage's quote
    // holds.
    const auto pushOf = [](int now, double volume) {
        Veko::QuotePush push;
        push.Quote = std::make_shared<DynItemData>();
        push.Quote->Now = now;
        push.Quote->Volume = volume;
        push.Quote->UpdateTime = { 2026, 12, 17, 10, 1, 2, 0 };
        return push;
    };
    const Veko::QuotePush first = pushOf(1000, 10), second = pushOf(1001, 12);
    Quote(1001, 12);  // the service already holds the second block
    agent->OnQuote(&first);
    agent->OnQuote(&second);
    const auto ticks = Published(*agent);
    ASSERT_EQ(ticks.size(), 2u);
    // Had the first push been read from the stage, it would have given 1001 with volume 12, the
    // second push would have looked like a repeat, and the trade at 1000 would be lost.
    EXPECT_EQ(ticks[0].Now, 1000);
    EXPECT_EQ(ticks[0].Volume, 10);
    EXPECT_EQ(ticks[1].Now, 1001);
    EXPECT_EQ(ticks[1].Volume, 12);
}

TEST_F(TickAgentsTest, PartTickKeepsTheLatest200)
{
    stage.env.SetTicks(Key(L"Tick"), Ticks(1, 1000));
    Handle<Veko::PartTickDataAgent> agent(new Veko::PartTickDataAgent(Key(L"PartTick")));
    agent->Init();
    auto ticks = Published(*agent);
    ASSERT_EQ(ticks.size(), 200u);
    // Of serials 1 to 1000 the last 200 stay, which are 801 to 1000.
    EXPECT_EQ(ticks.front().Serial, 801);
    EXPECT_EQ(ticks.back().Serial, 1000);
    ASSERT_EQ(stage.env.requests.size(), 1u);
    EXPECT_EQ(stage.env.requests[0].second[L"Count"].asInt(), 200);

    Veko::QuotePush push;
    push.Quote = std::make_shared<DynItemData>();
    push.Quote->Now = 7;
    // Above the last stored running volume, 10 × 1000 = 10000, so the push counts as a new trade.
    // It takes serial 1001 and pushes out 801, which keeps the length at 200.
    push.Quote->Volume = 20000;
    agent->OnQuote(&push);
    ticks = Published(*agent);
    ASSERT_EQ(ticks.size(), 200u);
    EXPECT_EQ(ticks.front().Serial, 802);
    EXPECT_EQ(ticks.back().Serial, 1001);

    // The push is still there but its block is gone, so the agent has to test the pointer inside
    // the push and not just the push.
    push.Quote.reset();
    agent->OnQuote(&push);
    agent->OnQuote(nullptr);
    EXPECT_EQ(agent->GetCount(), 200);
}

// A cached price-volume record: the price, then four 64-bit integer volumes.
std::vector<std::uint8_t> CachedEntry(std::int32_t price, std::int64_t buy, std::int64_t sell)
{
    // The price fills bytes 0 to 3 and the first volume starts at 8, leaving four zero bytes
    // between them. Only the volumes at 8 and 16 are set; those at 24 and 32 stay 0.
    std::vector<std::uint8_t> bytes(40, 0);
    std::memcpy(bytes.data(), &price, 4);
    std::memcpy(bytes.data() + 8, &buy, 8);
    std::memcpy(bytes.data() + 16, &sell, 8);
    return bytes;
}

TEST_F(TickAgentsTest, PriceVolumeLoadsCachedIntegersAndSplitsUnknownDirections)
{
    const DataKey key = Key(L"PriceVolumeDistribution");
    auto body = CachedEntry(3600, 10, 10);
    const auto second = CachedEntry(3500, 300, 200);
    body.insert(body.end(), second.begin(), second.end());
    stage.env.series[key] = body;
    Handle<Veko::PVDataAgent> agent(new Veko::PVDataAgent(key));
    stage.env.hasQuote = false;
    agent->Init();
    // Entries come back in price order: 3500 is first although the cache holds 3600 before it.
    auto entries = agent->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Price, 3500);
    EXPECT_DOUBLE_EQ(entries[0].BuyVolume, 300.0);
    EXPECT_DOUBLE_EQ(entries[0].SellVolume, 200.0);

    stage.env.hasQuote = true;
    agent->OnRequestData(key);  // total 520
    stage.env.quote.Now = 3550;
    stage.env.quote.Volume = 530;
    stage.env.quote.CurrentVolume = 10;
    stage.env.quote.TradeDirect = 3;
    // The loaded 520 plus this trade's 10 gives 530, which the running volume allows. Direction 3
    // is neither buy nor sell, so the 10 lots are halved into 5 and 5.
    agent->OnQuote(nullptr);
    entries = agent->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].Price, 3550);
    EXPECT_DOUBLE_EQ(entries[1].BuyVolume, 5.0);
    EXPECT_DOUBLE_EQ(entries[1].SellVolume, 5.0);

    // Running volume below the total after adding the trade: nothing recorded.
    stage.env.quote.Volume = 100;
    // The total is 530 and the trade would make it 540, far above the running 100, so the buy side
    // at 3550 stays at 5.
    stage.env.quote.TradeDirect = 1;
    agent->OnQuote(nullptr);
    EXPECT_DOUBLE_EQ(agent->Entries()[1].BuyVolume, 5.0);
}

// A tick push carrying its own copy of the quote block with one trade.
Veko::QuotePush TradePush(const DataKey& key, std::int32_t price, double volume, double current, std::int32_t direct)
{
    // The volume is the running total with this trade in it, current is the trade's own lots.
    // Direction 1 goes to the buy side and 2 to the sell side.
    Veko::QuotePush push;
    push.Stock = key.Stock;
    push.IsNewTick = true;
    push.Quote = std::make_shared<Veko::DynItemData>();
    push.Quote->Now = price;
    push.Quote->Volume = volume;
    push.Quote->CurrentVolume = current;
    push.Quote->TradeDirect = direct;
    return push;
}

// An agent whose loaded distribution holds 500 lots at 3500, the quote's volume.
Handle<Veko::PVDataAgent> LoadedPriceVolume(AgentStage& stage, const DataKey& key)
{
    stage.env.series[key] = CachedEntry(3500, 300, 200);
    Handle<Veko::PVDataAgent> agent(new Veko::PVDataAgent(key));
    agent->Init();
    // Equal to the cached 300 + 200 and set before OnRequestData compares the two, so the agent
    // starts level with the quote.
    stage.env.quote.Volume = 500;
    agent->OnRequestData(key);
    return agent;
}

// Two pushes close together: the first one's trade is handled after the service's block already
// holds the second. Each push counts its own trade.
TEST_F(TickAgentsTest, PriceVolumeCountsTheTradeThePushCarried)
{
    const DataKey key = Key(L"PriceVolumeDistribution");
    const auto agent = LoadedPriceVolume(stage, key);
    const Veko::QuotePush first = TradePush(key, 3500, 504, 4, 1);
    const Veko::QuotePush second = TradePush(key, 3510, 506, 2, 2);
    // Read for the first push, this block would book 2 lots sold at 3510 in place of the 4 bought
    // at 3500. With the pushes' own blocks the totals run 500 + 4 = 504 and 504 + 2 = 506, each
    // matching its push.
    stage.env.quote = *second.Quote;
    agent->OnQuote(&first);
    agent->OnQuote(&second);

    const auto entries = agent->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_DOUBLE_EQ(entries[0].BuyVolume, 304.0);
    EXPECT_DOUBLE_EQ(entries[0].SellVolume, 200.0);
    EXPECT_EQ(entries[1].Price, 3510);
    EXPECT_DOUBLE_EQ(entries[1].SellVolume, 2.0);
}

// The quote pushed when the stock was subscribed may be handled after the distribution that
// already counts its trade was loaded.
TEST_F(TickAgentsTest, PriceVolumeATradeTheLoadHeldIsNotCountedAndLaterTradesAre)
{
    const DataKey key = Key(L"PriceVolumeDistribution");
    const auto agent = LoadedPriceVolume(stage, key);
    // Adding its 8 lots to the loaded 500 would give 508, above the push's own running volume of
    // 500, so the trade is already in the distribution. The next push fits: 500 + 4 = 504.
    const Veko::QuotePush held = TradePush(key, 3500, 500, 8, 1);
    agent->OnQuote(&held);
    auto entries = agent->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_DOUBLE_EQ(entries[0].BuyVolume, 300.0);

    const Veko::QuotePush next = TradePush(key, 3510, 504, 4, 2);
    agent->OnQuote(&next);
    entries = agent->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Price, 3510);
    EXPECT_DOUBLE_EQ(entries[1].SellVolume, 4.0);
}

TEST_F(TickAgentsTest, PriceVolumeFixIsAskedOnceUntilInit)
{
    const DataKey key = Key(L"PriceVolumeDistribution");
    stage.env.series[key] = CachedEntry(3500, 300, 200);
    Handle<Veko::PVDataAgent> agent(new Veko::PVDataAgent(key));
    agent->Init();
    ASSERT_EQ(stage.env.requests.size(), 1u);
    EXPECT_TRUE(stage.env.requests[0].second.isNull());
    // The loaded distribution adds up to 500, so 400 lots are missing and the first arrival asks
    // for a fix. The second arrival finds the same gap but stays silent.
    stage.env.quote.Volume = 900;
    agent->OnRequestData(key);
    agent->OnRequestData(key);
    EXPECT_EQ(stage.env.requests.size(), 2u);
    // Init sends its own request, the third, and lets a fix be asked for again, which makes the
    // fourth.
    agent->Init();
    agent->OnRequestData(key);
    EXPECT_EQ(stage.env.requests.size(), 4u);
}

TEST_F(TickAgentsTest, PriceVolumePartialRecordCountsAsOneZeroFilled)
{
    const DataKey key = Key(L"PriceVolumeDistribution");
    auto body = CachedEntry(3500, 300, 200);
    // Two bytes of a second record. Filled up with zeros to 40 bytes they read as price 0x0010,
    // which is 16, with no volumes, and the low price sorts it to the front.
    body.push_back(0x10);
    body.push_back(0x00);
    stage.env.series[key] = body;
    Handle<Veko::PVDataAgent> agent(new Veko::PVDataAgent(key));
    agent->Init();
    const auto entries = agent->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Price, 16);
    EXPECT_DOUBLE_EQ(entries[0].BuyVolume, 0.0);
    std::vector<std::uint8_t> bytes;
    agent->GetData(bytes);
    // Two whole records of 40 bytes: the partial one is published at full length.
    EXPECT_EQ(bytes.size(), 80u);
}

}  // namespace

namespace {

TEST(AgentRecords, CopyGivesTheEncodedImage)
{
    auto ticks = Ticks(3, 4);
    // Fields that Ticks leaves at their defaults get values, so a field that is skipped or
    // misplaced changes the bytes.
    ticks[1].TradeDirect = 2;
    ticks[2].Amount = 12.5;
    std::vector<std::uint8_t> copied;
    Veko::CopyRecords(ticks, copied);
    EXPECT_EQ(copied, Veko::EncodeRecords(ticks));
    std::vector<TrendPoint> points(2);
    points[1].Average = -7;
    points[1].AvgFallIntens = 0.25;
    // The buffer still holds the tick bytes; the comparison fails unless they are replaced in full
    // by the two points.
    Veko::CopyRecords(points, copied);
    EXPECT_EQ(copied, Veko::EncodeRecords(points));
}

}  // namespace
