/*
 * Checks how the service hands out time series as raw bytes. GetSeriesData copies from the newest
 * end, out of a registered agent or, for a past trend, out of merged data, while
 * GetCachedSeriesData copies from the oldest end of HisDataCache. Both return the byte size of the
 * whole series, however little was copied, and report a record count through the last argument.
 * SetUp gives agent and cache the same ten bars, so the closes that come back show which end was
 * copied. Later tests merge, clear and drop series and call CopyNewest on four agent kinds
 * directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "ServiceStage.h"
#include "agents/PVDataAgent.h"
#include "basequote/SeriesAccess.h"
#include "agents/PartTickDataAgent.h"
#include "agents/TickDataAgent.h"
#include "series/KLineDataAgent.h"

using namespace basequotesvctest;
using klinetest::At;
using klinetest::Bar;

namespace {

const DataKey DayKey = Key(1, L"600000", L"KLine_Day");

// Ten day bars; bar i closes at 1000 + i.
std::vector<KLineBar> TenBars()
{
    std::vector<KLineBar> bars;
    VirDate day = At(2026, 12, 1);
    // The day and the index advance together, so the bars come out oldest first and the newest
    // closes at 1009.
    for (int i = 0; i < 10; ++i, day.NextDay()) bars.push_back(Bar(day, 1000 + i, 10 + i));
    return bars;
}

class SeriesAccessTest : public ServiceStage {
protected:
    // The base stage has to be up before its environment can take the bars. Agent and cache are
    // then filled from the same ten bars, one through Register and the other through
    // ReplaceSeries.
    void SetUp() override
    {
        ServiceStage::SetUp();
        ks.env.SetBars(DayKey, TenBars());
        ASSERT_TRUE(DataAgentMgr::Instance()->Register(DayKey));
        HisDataCache::Instance().ReplaceSeries(DayKey, EncodeRecords(TenBars()));
    }

    // The closes of the whole bars at the start of `bytes`.
    static std::vector<int> Closes(const std::vector<std::uint8_t>& bytes, int count)
    {
        std::vector<int> closes;
        // Records lie back to back, so bar i starts at i * 96. There is no bounds check: the
        // caller must pass a buffer of at least count whole bars.
        for (int i = 0; i < count; ++i) closes.push_back(KLineBar::Decode(bytes.data() + i * KLineBar::Size).Close);
        return closes;
    }
};

}  // namespace

TEST_F(SeriesAccessTest, AgentSeriesIsCopiedFromTheNewestEndInWholeBars)
{
    std::int32_t count = -1;
    // With a null buffer the length of 480 does not matter: the answer is the size of the whole
    // series, 10 * 96 = 960 bytes, and its full count.
    EXPECT_EQ(svc.GetSeriesData(DayKey, nullptr, 480, &count), 960);
    EXPECT_EQ(count, 10);

    struct Case {
        std::int32_t len;
        int copied;
        int firstClose;
    };
    // A length between records copies only the whole records that fit.
    for (const Case& c : { Case { 480, 5, 1005 }, Case { 500, 5, 1005 }, Case { 95, 0, 0 }, Case { 96, 1, 1009 },
                           Case { 960, 10, 1000 }, Case { 4000, 10, 1000 } }) {
        SCOPED_TRACE(c.len);
        // The buffer is larger than the longest length tried, and the fill byte makes a write
        // beyond the copied bars visible.
        std::vector<std::uint8_t> buf(4096, 0xEE);
        // Reset for each case, so a count left over from the case before cannot pass as an answer.
        count = -1;
        EXPECT_EQ(svc.GetSeriesData(DayKey, buf.data(), c.len, &count), 960);
        EXPECT_EQ(count, c.copied);
        std::vector<int> expected;
        for (int i = 0; i < c.copied; ++i) expected.push_back(c.firstClose + i);
        EXPECT_EQ(Closes(buf, c.copied), expected);
        // Derived from the copied count, not from the length: for 500 the first untouched byte is
        // 480.
        const std::size_t written = static_cast<std::size_t>(c.copied) * KLineBar::Size;
        EXPECT_EQ(buf[written], 0xEE) << "nothing written past the last whole bar";
    }

    // A buffer without room: the count of the whole series, nothing written.
    std::vector<std::uint8_t> untouched(16, 0xEE);
    EXPECT_EQ(svc.GetSeriesData(DayKey, untouched.data(), 0, &count), 960);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(16, 0xEE));
}

TEST_F(SeriesAccessTest, CachedSeriesIsCopiedFromTheOldestEnd)
{
    std::vector<std::uint8_t> buf(960, 0);
    std::int32_t count = -1;
    EXPECT_EQ(svc.GetCachedSeriesData(DayKey, buf.data(), 480, &count), 960);
    EXPECT_EQ(count, 5);
    // The same 480 bytes asked of GetSeriesData would give 1005 to 1009.
    EXPECT_EQ(Closes(buf, 5), (std::vector<int> { 1000, 1001, 1002, 1003, 1004 }));

    EXPECT_EQ(svc.GetCachedSeriesData(DayKey, nullptr, 0, &count), 960);
    EXPECT_EQ(count, 10);
    // A series missing from the cache returns 0 and also overwrites the count, which still held 10
    // from the call before.
    EXPECT_EQ(svc.GetCachedSeriesData(Key(1, L"600001", L"KLine_Day"), buf.data(), 960, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(SeriesAccessTest, KindsWithoutAgentOrSeriesGiveNothing)
{
    // An unknown kind, a day series with no registered agent and a trend without data all end the
    // same way. The count starts at 7 to show that it is set to 0 and not just left alone.
    for (const DataKey& key : { Key(1, L"600000", L"Foo"), Key(1, L"600001", L"KLine_Day"), Key(1, L"600000", L"Trend") }) {
        SCOPED_TRACE(key.ToText());
        std::int32_t count = 7;
        std::vector<std::uint8_t> buf(960, 0);
        EXPECT_EQ(svc.GetSeriesData(key, buf.data(), 960, &count), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(svc.GetSeriesData(key, nullptr, 0, &count), 0);
        EXPECT_EQ(count, 0);
    }
    // None of these misses asks for data, unlike the miss on a past trend in the next test.
    EXPECT_TRUE(subscriptions->asked.empty());
}

TEST_F(SeriesAccessTest, PastTrendMissAsksOnceAndHitCopiesTheNewestPoints)
{
    // Built in a lambda so that the key can be const although its date is set after construction.
    const DataKey past = [] {
        DataKey key = Key(1, L"600000", L"HisTrend");
        key.Date = L"20261216";
        return key;
    }();
    std::int32_t count = 7;
    EXPECT_EQ(svc.GetSeriesData(past, nullptr, 0, &count), 0);
    EXPECT_EQ(count, 0);
    // The miss itself returns nothing but leaves one request behind, carrying the same key and a
    // null JSON value.
    ASSERT_EQ(subscriptions->asked.size(), 1u);
    EXPECT_EQ(subscriptions->asked[0].first, past);
    EXPECT_TRUE(subscriptions->asked[0].second.isNull());

    std::vector<TrendPoint> points(3);
    for (int i = 0; i < 3; ++i) {
        points[i].DateTime = VirDate(2026, 12, 16, 9, 30 + i, 0);
        points[i].Close = 500 + i;
    }
    const Bytes body = EncodeRecords(points);
    svc.MergeSeriesData(past, body.data(), static_cast<std::int32_t>(body.size()), 3, 0);
    std::vector<std::uint8_t> buf(336, 0);
    // A trend point takes 112 bytes, so 250 holds two and leaves 26 unused. The two are the newest
    // of the three, 501 and 502, still in time order, and the return value is the full 3 * 112 =
    // 336.
    EXPECT_EQ(svc.GetSeriesData(past, buf.data(), 250, &count), 336);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(TrendPoint::Decode(buf.data()).Close, 501);
    EXPECT_EQ(TrendPoint::Decode(buf.data() + TrendPoint::Size).Close, 502);
    // The hit was answered from the merged points, so the number of requests has not grown.
    EXPECT_EQ(subscriptions->asked.size(), 1u);
}

TEST_F(SeriesAccessTest, MergeTakesOnlyWholeRecordsOfTheKind)
{
    const DataKey fresh = Key(1, L"600001", L"KLine_Day");
    const Bytes bars = EncodeRecords(TenBars());
    struct Case {
        const void* data;
        std::int32_t bytes;
        std::int32_t count;
    };
    // Bytes must equal count * 96 with neither at zero and data present. 950 is no whole number of
    // bars, 960 does not match nine bars (864), and 112 is the size of one trend point, not of a
    // bar.
    for (const Case& c : { Case { bars.data(), 960, 0 }, Case { bars.data(), 0, 10 }, Case { nullptr, 960, 10 },
                           Case { bars.data(), 950, 10 }, Case { bars.data(), 960, 9 }, Case { bars.data(), 112, 1 } }) {
        SCOPED_TRACE(testing::Message() << c.bytes << "/" << c.count);
        svc.MergeSeriesData(fresh, c.data, c.bytes, c.count, 0);
        std::int32_t count = -1;
        // Refused data must leave the series absent, so the same key can serve the next case.
        EXPECT_EQ(svc.GetCachedSeriesData(fresh, nullptr, 0, &count), 0);
    }
    svc.MergeSeriesData(fresh, bars.data(), 480, 5, 0);
    std::int32_t count = -1;
    EXPECT_EQ(svc.GetCachedSeriesData(fresh, nullptr, 0, &count), 480);
    EXPECT_EQ(count, 5);
}

TEST_F(SeriesAccessTest, ClearingAMarketsCacheLeavesTheOtherMarkets)
{
    const Bytes bars = EncodeRecords(TenBars());
    const DataKey shfe = Key(2000, L"cu2501", L"KLine_Min1");
    const DataKey dce = Key(2001, L"m2501", L"KLine_Min1");
    svc.MergeSeriesData(shfe, bars.data(), 960, 10, 0);
    svc.MergeSeriesData(dce, bars.data(), 960, 10, 0);

    // Clears by market number: the series of 2000 goes and the one of 2001 keeps its 960 bytes.
    // ClearSeriesCache below takes a single key instead.
    svc.ClearSeriesCacheOf(2000);
    std::int32_t count = 0;
    EXPECT_EQ(svc.GetCachedSeriesData(shfe, nullptr, 0, &count), 0);
    EXPECT_EQ(svc.GetCachedSeriesData(dce, nullptr, 0, &count), 960);

    svc.ClearSeriesCache(dce);
    EXPECT_EQ(svc.GetCachedSeriesData(dce, nullptr, 0, &count), 0);
}

TEST_F(SeriesAccessTest, DroppingASeriesDeletesItsFileAndRestartsTheAgent)
{
    // The series is written out first, and the file's existence asserted, or the later check that
    // it is gone would prove nothing.
    HisDataCache::Instance().SaveSeries(DayKey);
    const std::filesystem::path file = platform::WideToUtf8(HisDataCache::HisFilePath(DayKey));
    ASSERT_TRUE(std::filesystem::exists(file));

    // Emptied before the drop, so that the restarted agent cannot pick the ten bars up again from
    // the environment.
    ks.env.SetBars(DayKey, {});
    svc.DropSeries(DayKey);
    std::int32_t count = -1;
    EXPECT_EQ(svc.GetCachedSeriesData(DayKey, nullptr, 0, &count), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(svc.GetSeriesData(DayKey, nullptr, 0, &count), 0) << "the agent started over from the empty cache";
    EXPECT_EQ(ks.stage.centre->Count(MsgSeriesData, L"KLine_Day"), 1);
}

TEST_F(SeriesAccessTest, SeriesInfoIsJsonText)
{
    EXPECT_TRUE(svc.SetSeriesInfo(DayKey, L"{\"Percent\": 50, \"LastClose\": 3512}"));
    EXPECT_EQ(HisDataCache::Instance().GetSeriesInfo(DayKey)[L"Percent"].asInt(), 50);
    // The text is rebuilt from the stored value: no spaces, and members in name order, so
    // LastClose precedes Percent although it was given second.
    EXPECT_EQ(svc.GetSeriesInfo(DayKey), L"{\"LastClose\":3512,\"Percent\":50}");

    // Text that is not JSON keeps what is stored.
    for (const wchar_t* bad : { L"{\"Percent\": ", L"Percent=50", L"[[[[" }) {
        EXPECT_FALSE(svc.SetSeriesInfo(DayKey, bad)) << bad;
        EXPECT_EQ(HisDataCache::Instance().GetSeriesInfo(DayKey)[L"Percent"].asInt(), 50);
    }
    // Brackets nested 5000 deep must be refused with false like other bad text.
    std::wstring deep(5000, L'[');
    EXPECT_FALSE(svc.SetSeriesInfo(DayKey, deep));

    EXPECT_TRUE(svc.SetSeriesInfo(DayKey, L""));
    EXPECT_EQ(svc.GetSeriesInfo(DayKey), L"");
}

// Every agent kind copies the same newest whole records its whole series shows, once.
TEST_F(SeriesAccessTest, EveryAgentKindCopiesItsNewestWholeRecords)
{
    std::vector<TickRecord> ticks(12);
    for (int i = 0; i < 12; ++i) ticks[i] = klinetest::Tick(i + 1, At(2026, 12, 17, 10, 0, i), 1000 + i, 10.0 * (i + 1));
    ks.env.SetTicks(Key(1, L"600000", L"Tick"), ticks);
    Bytes pv;
    for (int i = 0; i < 6; ++i) {
        // An entry is 40 bytes with the price in bytes 0 to 3 and the volume in bytes 8 to 15; the
        // rest stays zero.
        std::uint8_t entry[40] {};
        const std::int32_t price = 3500 + i;
        const std::int64_t volume = 100 + i;
        std::memcpy(entry, &price, 4);
        std::memcpy(entry + 8, &volume, 8);
        pv.insert(pv.end(), entry, entry + 40);
    }
    ks.env.series[Key(1, L"600000", L"PriceVolumeDistribution")] = pv;
    ks.env.hasQuote = false;

    const std::vector<Handle<DataAgent>> agents {
        Handle<DataAgent>(new KLineDataAgent(DayKey)),
        Handle<DataAgent>(new TickDataAgent(Key(1, L"600000", L"Tick"))),
        Handle<DataAgent>(new PartTickDataAgent(Key(1, L"600000", L"PartTick"))),
        Handle<DataAgent>(new PVDataAgent(Key(1, L"600000", L"PriceVolumeDistribution"))),
    };
    for (const Handle<DataAgent>& agent : agents) {
        SCOPED_TRACE(agent->Key().DataType);
        // These agents are created directly and not through DataAgentMgr, so the test initialises
        // them itself before reading.
        agent->Init();
        const std::size_t size = BaseQuote::SeriesRecordSize(agent->Key());
        std::vector<std::uint8_t> whole;
        agent->GetData(whole);
        // With three or more records, the newest two differ in position from the oldest two, and
        // the byte at 2 * size lies inside the buffer.
        ASSERT_GE(whole.size(), 3 * size);

        std::vector<std::uint8_t> buf(whole.size(), 0xEE);
        std::size_t total = 0;
        // Room for two and a half records yields two. Both the result and the total count records,
        // not bytes.
        EXPECT_EQ(agent->CopyNewest(buf.data(), 2 * size + size / 2, size, total), 2u);
        EXPECT_EQ(total, whole.size() / size);
        // The two copied records must match the tail of the whole series byte for byte, older one
        // first.
        EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 2 * size, whole.end() - 2 * size));
        EXPECT_EQ(buf[2 * size], 0xEE);
    }
}
