/*
 * Runs RequestData against a scripted environment and checks its return code, the requests that
 * reach the session, the series it drops and the trend days it marks. A typical test fills the
 * cache, passes a key with options written as JSON text, and compares the recorded call with the
 * expected request. The fixture shares one recording session among its markets, so tests that loop
 * over cases clear the recorded calls between them. Bars and ticks follow different paging rules,
 * by date and time or by tick serial, and flushing comes before either.
 */
#include <gtest/gtest.h>

#include "RequestFakes.h"
#include "subscribe/requests/DataRequests.h"

using namespace requesttest;
using Veko::QuoteRequests::FlushTarget;
using Veko::QuoteRequests::RequestData;

namespace {

// Holds everything RequestData can see. The tests keep their own handles to the session and the
// time service, so they can read what was recorded after the call has returned.
class DataRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three market ids lead to the same session. 49999 and 50000 sit on either side of the
        // limit where the rule for too few cached bars changes.
        env.sessions[1000] = session;
        env.sessions[50000] = session;
        env.sessions[49999] = session;
        // "Now" is Friday 2024-03-08 at 10:15 in each market, and the table below makes 2024-03-07
        // the previous working day. Whether a cache counts as current is judged against these two
        // dates.
        env.marketTimes[1000] = VirDate(2024, 3, 8, 10, 15, 0);
        env.marketTimes[50000] = VirDate(2024, 3, 8, 10, 15, 0);
        env.marketTimes[49999] = VirDate(2024, 3, 8, 10, 15, 0);
        time->previous[L"20240308"] = VirDate(2024, 3, 7);
        env.time = time;
    }

    int Run(const DataKey& key, const std::wstring& options = L"{}") { return RequestData(env, key, Parse(options)); }

    // The one request sent: its key's DataType and its request object.
    void ExpectSent(const std::wstring& dataType, const std::wstring& request, const std::string& context = "")
    {
        // Adds the case's name to failures raised inside this helper, which would otherwise all
        // point at the same few lines.
        SCOPED_TRACE(context);
        // In a helper, ASSERT leaves just the helper and the calling test carries on, so a caller
        // that reads calls[0] afterwards has to check for itself that a call exists.
        ASSERT_EQ(session->calls.size(), 1u);
        EXPECT_EQ(session->calls[0].operation, "RequestHistory");
        EXPECT_EQ(session->calls[0].key.DataType, dataType);
        // The whole object is compared, so an unexpected extra member fails as surely as a missing
        // one, while the order of members does not matter.
        EXPECT_EQ(session->calls[0].request, Parse(request)) << Text(session->calls[0].request);
    }

    ScriptedEnv env;
    Handle<RecordingSession> session { new RecordingSession() };
    Handle<ScriptedTime> time { new ScriptedTime() };
};

// --- K-lines ------------------------------------------------------------------------------

TEST_F(DataRequestTest, BarsAreAskedInFullUntilEnoughAreCached)
{
    // Derived periods are requested as the base series they are built from. For KLine_AnyMin the
    // base depends on Param: 120 is served by hour bars, 10 by five-minute bars and 7 by
    // one-minute bars.
    const struct {
        std::wstring type, param;
        int market;
        // Counts bars of the base series, not of the requested period: 120 cached five-minute bars
        // are fewer than the 500 asked for, so the request goes out in full without an end date.
        int cachedBars;
        // With no Count given, bars fall back to 300, as the cases with empty options show.
        std::wstring options;
        std::wstring sentType;
        std::wstring sent;
    } cases[] = {
        { L"KLine_Week", L"", 1000, 0, L"{}", L"KLine_Day", L"{\"Count\":300}" },
        { L"KLine_Month", L"", 1000, 0, L"{\"Count\":12}", L"KLine_Day", L"{\"Count\":12}" },
        { L"KLine_15Min", L"", 1000, 120, L"{\"Count\":500}", L"KLine_5Min", L"{\"Count\":500}" },
        { L"KLine_AnyMin", L"120", 1000, 0, L"{}", L"KLine_Hour", L"{\"Count\":300}" },
        { L"KLine_AnyMin", L"10", 1000, 0, L"{}", L"KLine_5Min", L"{\"Count\":300}" },
        { L"KLine_AnyMin", L"7", 1000, 0, L"{}", L"KLine_Min", L"{\"Count\":300}" },
        { L"KLine_3Hour", L"", 1000, 0, L"{}", L"KLine_Hour", L"{\"Count\":300}" },
        { L"KLine_AnyDay", L"3", 1000, 0, L"{}", L"KLine_Day", L"{\"Count\":300}" },
        // Below market 50000 too few cached bars ask afresh; from 50000 on only an empty cache does.
        { L"KLine_Day", L"", 49999, 1, L"{\"Count\":1000}", L"KLine_Day", L"{\"Count\":1000}" },
        { L"KLine_Day", L"", 50000, 0, L"{\"Count\":1000}", L"KLine_Day", L"{\"Count\":1000}" },
        // "FirstRequest" on an empty cache asks for the full count too.
        { L"KLine_Day", L"", 1000, 0, L"{\"FirstRequest\":true}", L"KLine_Day", L"{\"Count\":300}" },
    };
    for (const auto& c : cases) {
        session->calls.clear();
        // One environment serves all cases, and bars left by the last case would turn a full
        // request into a paging one.
        env.series.clear();
        const DataKey key = Key(c.type, c.param, c.market);
        if (c.cachedBars > 0) env.series[key.GetBaseKey()] = Bars(VirDate(2024, 3, 1, 9, 0, 0), c.cachedBars, 5);
        EXPECT_EQ(Run(key, c.options), 0);
        ExpectSent(c.sentType, c.sent, std::string(c.type.begin(), c.type.end()) + " " + std::to_string(c.market));
        // ExpectSent may have given up on an empty list, and indexing it here would then be
        // undefined.
        if (!session->calls.empty()) {
            EXPECT_EQ(session->calls[0].key.Stock, key.Stock);
        }
    }
}

TEST_F(DataRequestTest, PagingBackAsksForWhatLiesBeforeTheOldestBar)
{
    // In these cases the cache holds enough bars, so the request ends just before the oldest one.
    // Times travel as numbers of the form hhmmss: 09:00 less a minute is 08:59, sent as 85900.
    const struct {
        std::wstring type;
        int market;
        // Bars starts at this date, so it is the first record of the cache and the point from
        // which paging steps back.
        VirDate oldest;
        int cachedBars;
        // 0 makes daily bars, for which paging steps back by a day: the oldest bar of 2024-01-01
        // gives the end date 20231231.
        int minutes;
        std::wstring options;
        std::wstring sent;
    } cases[] = {
        // 120 five-minute bars cover a count of 100: one minute before the oldest bar.
        { L"KLine_15Min", 1000, VirDate(2024, 3, 1, 9, 0, 0), 120, 5, L"{\"Count\":100}",
          L"{\"EndDate\":20240301,\"EndTime\":85900,\"Count\":100}" },
        // A minute before 00:00 is 23:59 of the day before (a leap day here).
        { L"KLine_Min", 1000, VirDate(2024, 3, 1, 0, 0, 0), 10, 1, L"{\"Count\":5}",
          L"{\"EndDate\":20240229,\"EndTime\":235900,\"Count\":5}" },
        // Night hours past midnight stay on the trading day.
        { L"KLine_Min", 1000, VirDate(2024, 3, 1, 25, 30, 0), 10, 1, L"{\"Count\":5}",
          L"{\"EndDate\":20240301,\"EndTime\":252900,\"Count\":5}" },
        // The caller's end wins, each part on its own.
        { L"KLine_5Min", 1000, VirDate(2024, 3, 1, 9, 0, 0), 10, 5, L"{\"Count\":5,\"EndDate\":20240105}",
          L"{\"EndDate\":20240105,\"EndTime\":85900,\"Count\":5}" },
        { L"KLine_5Min", 1000, VirDate(2024, 3, 1, 9, 0, 0), 10, 5, L"{\"Count\":5,\"EndTime\":143000}",
          L"{\"EndDate\":20240301,\"EndTime\":143000,\"Count\":5}" },
        // Daily bars: the day before the oldest, no time.
        { L"KLine_Week", 1000, VirDate(2024, 1, 1), 400, 0, L"{\"EndTime\":143000}",
          L"{\"EndDate\":20231231,\"Count\":300}" },
        { L"KLine_Day", 1000, VirDate(2024, 1, 1), 400, 0, L"{\"EndDate\":20230601}",
          L"{\"EndDate\":20230601,\"Count\":300}" },
        // From market 50000 on one cached bar is enough to page.
        { L"KLine_Day", 50000, VirDate(2024, 3, 1), 1, 0, L"{\"Count\":1000}",
          L"{\"EndDate\":20240229,\"Count\":1000}" },
    };
    for (const auto& c : cases) {
        session->calls.clear();
        env.series.clear();
        const DataKey key = Key(c.type, L"", c.market);
        // Stored under the base key because that is the series read for paging; a weekly key
        // therefore finds its 400 daily bars.
        env.series[key.GetBaseKey()] = Bars(c.oldest, c.cachedBars, c.minutes);
        EXPECT_EQ(Run(key, c.options), 0);
        ExpectSent(key.GetBaseKey().DataType, c.sent, std::string(c.options.begin(), c.options.end()));
    }
}

TEST_F(DataRequestTest, FirstRequestAsksOnlyForWhatIsNewerThanTheCache)
{
    const DataKey day = Key(L"KLine_Day");
    env.series[day] = Bars(VirDate(2024, 3, 1), 5, 0);  // newest 2024-03-05

    // Count 2 is covered by the five cached bars, so the rule for too few bars does not apply. The
    // newest bar, 2024-03-05, is older than the previous working day, 2024-03-07, so the request
    // begins on the next day, 20240306, and the caller's count is replaced by -1.
    EXPECT_EQ(Run(day, L"{\"FirstRequest\":true,\"Count\":2}"), 0);
    ExpectSent(L"KLine_Day", L"{\"BeginDate\":20240306,\"Count\":-1}");
    // The previous working day is counted from the market's current time.
    ASSERT_EQ(time->asked.size(), 1u);
    EXPECT_EQ(time->asked[0].first, day.Stock);
    // The time service is given the full market time, 10:15 included, and not just the date.
    EXPECT_EQ(time->asked[0].second, VirDate(2024, 3, 8, 10, 15, 0));

    // Intraday: a minute after the newest bar, the hour-47 roll included.
    const struct {
        // Hours run on past midnight within a trading day: a minute after 23:59 is 24:00 of the
        // same date, sent as 240000. After 47:59 on 28 February the date moves on and the hour
        // returns to 24, giving 20240229 and 240000.
        VirDate newest;
        std::wstring sent;
    } intraday[] = {
        { VirDate(2024, 3, 6, 14, 59, 0), L"{\"BeginDate\":20240306,\"BeginTime\":150000,\"Count\":-1}" },
        { VirDate(2024, 3, 6, 23, 59, 0), L"{\"BeginDate\":20240306,\"BeginTime\":240000,\"Count\":-1}" },
        { VirDate(2024, 2, 28, 47, 59, 0), L"{\"BeginDate\":20240229,\"BeginTime\":240000,\"Count\":-1}" },
    };
    const DataKey minutes = Key(L"KLine_Min");
    for (const auto& c : intraday) {
        session->calls.clear();
        // Records are stored back to back, so joining two encoded series makes one longer cache.
        // The older February bar comes first, so the expected begin time can come just from the
        // last record.
        Veko::Bytes bars = Bars(VirDate(2024, 2, 1, 9, 0, 0), 1, 1);
        const Veko::Bytes last = Bars(c.newest, 1, 1);
        bars.insert(bars.end(), last.begin(), last.end());
        env.series[minutes] = bars;
        EXPECT_EQ(Run(minutes, L"{\"FirstRequest\":true,\"Count\":1}"), 0);
        ExpectSent(L"KLine_Min", c.sent);
    }
}

TEST_F(DataRequestTest, FirstRequestOnACurrentCacheSendsNothing)
{
    const DataKey day = Key(L"KLine_Day");
    // A newest bar from the previous working day is already enough, and one from today is too.
    // Both give -1 and no request.
    for (const VirDate newest : { VirDate(2024, 3, 7), VirDate(2024, 3, 8) }) {
        env.series[day] = Bars(VirDate(2024, 3, 1), 1, 0);
        Veko::Bytes last = Bars(newest, 1, 0);
        env.series[day].insert(env.series[day].end(), last.begin(), last.end());
        EXPECT_EQ(Run(day, L"{\"FirstRequest\":true,\"Count\":1}"), -1);
    }
    EXPECT_TRUE(session->calls.empty());
}

TEST_F(DataRequestTest, BarsWithoutMarketRecordOrTimeServiceSendNothing)
{
    const DataKey day = Key(L"KLine_Day");
    // 400 bars exceed the default count of 300, so a lack of bars cannot be what decides the
    // results below.
    env.series[day] = Bars(VirDate(2024, 3, 1), 400, 0);

    // A first request has to know the previous working day, and without a time service that cannot
    // be had, so it gives up with -1.
    env.time = Handle<Veko::Interface::TimeServiceI>();
    EXPECT_EQ(Run(day, L"{\"FirstRequest\":true}"), -1);
    // Paging needs no time service.
    EXPECT_EQ(Run(day), 0);
    EXPECT_EQ(session->calls.size(), 1u);

    // Without the market's current time neither paging nor a first request goes out, even though
    // paging managed without the time service. The recorded calls are cleared because the paging
    // request above is among them.
    env.marketTimes.clear();
    session->calls.clear();
    EXPECT_EQ(Run(day), -1);
    EXPECT_EQ(Run(day, L"{\"FirstRequest\":true}"), -1);
    EXPECT_TRUE(session->calls.empty());
}

// --- ticks and second K-lines -------------------------------------------------------------

TEST_F(DataRequestTest, TicksAndSecondBarsPageByTickPosition)
{
    const struct {
        std::wstring type;
        // Serials of the cached ticks, oldest first. Paging walks down from the newest: 52, 51 and
        // 50 are joined and 49 is missing, so StartPos is 49 although 40 to 42 are cached. An
        // oldest serial of 0 or below means there is nothing earlier, hence the -1 for the cache
        // starting at -3.
        std::vector<int> cached;
        // FixNewData looks the other way, to the serial after the newest: 52 gives 53.
        // RequestAllData takes precedence over it, and so does a cache with fewer ticks than
        // Count.
        std::wstring options;
        int result;
        std::wstring sentType;
        // For second bars the count is turned into ticks: 100 bars of 5 seconds make 500, and the
        // default of 500 bars of 30 seconds makes 15000. KLine_AnySecond goes out as one-second
        // bars, so its 500 is not multiplied by Param. A product that leaves the 32-bit range is
        // held at the limit instead of wrapping.
        std::wstring sent;  // empty: nothing sent
    } cases[] = {
        // Paging back fills the first gap below the newest ticks.
        { L"Tick", { 40, 41, 42, 50, 51, 52 }, L"{}", 0, L"Tick", L"{\"Count\":0,\"Direct\":1,\"StartPos\":49}" },
        { L"Tick", Range(1, 52), L"{}", 0, L"Tick", L"{\"Count\":0,\"Direct\":1,\"StartPos\":0}" },
        { L"Tick", Range(0, 52), L"{}", -1, L"", L"" },
        { L"Tick", { -3, 5 }, L"{}", -1, L"", L"" },
        { L"Tick", { 7 }, L"{}", 0, L"Tick", L"{\"Count\":0,\"Direct\":1,\"StartPos\":6}" },
        // What follows the newest cached tick.
        { L"Tick", { 40, 41, 42, 50, 51, 52 }, L"{\"FixNewData\":true}", 0, L"Tick",
          L"{\"Count\":-1,\"Direct\":0,\"StartPos\":53}" },
        // Everything.
        { L"Tick", { 40 }, L"{\"RequestAllData\":true}", 0, L"Tick",
          L"{\"Count\":0,\"FullRequest\":true,\"Direct\":1,\"StartPos\":-1}" },
        { L"Tick", {}, L"{\"RequestAllData\":true,\"MaxNumPerRequest\":2000,\"FixNewData\":true}", 0, L"Tick",
          L"{\"Count\":2000,\"FullRequest\":true,\"Direct\":1,\"StartPos\":-1}" },
        // The newest ticks: nothing cached, fewer than asked for, or a first request.
        { L"Tick", {}, L"{\"Count\":100}", 0, L"Tick", L"{\"Count\":100,\"Direct\":1,\"StartPos\":-1}" },
        { L"Tick", { 50, 51, 52 }, L"{\"Count\":100,\"FixNewData\":true}", 0, L"Tick",
          L"{\"Count\":100,\"Direct\":1,\"StartPos\":-1}" },
        { L"Tick", Range(1, 52), L"{\"FirstRequest\":true,\"Count\":10}", 0, L"Tick",
          L"{\"Count\":10,\"Direct\":1,\"StartPos\":-1}" },
        // Second bars are counted in ticks: the bar count times the seconds of one bar.
        { L"KLine_5Second", {}, L"{\"Count\":100}", 0, L"KLine_5Second", L"{\"Count\":500,\"Direct\":1,\"StartPos\":-1}" },
        { L"KLine_30Second", {}, L"{}", 0, L"KLine_30Second", L"{\"Count\":15000,\"Direct\":1,\"StartPos\":-1}" },
        { L"KLine_AnySecond", {}, L"{}", 0, L"KLine_Second", L"{\"Count\":500,\"Direct\":1,\"StartPos\":-1}" },
        { L"KLine_Second", {}, L"{\"Count\":7}", 0, L"KLine_Second", L"{\"Count\":7,\"Direct\":1,\"StartPos\":-1}" },
        // A count beyond the 32-bit range stops at its edge.
        { L"KLine_30Second", {}, L"{\"Count\":2147483647}", 0, L"KLine_30Second",
          L"{\"Count\":2147483647,\"Direct\":1,\"StartPos\":-1}" },
        { L"KLine_15Second", {}, L"{\"Count\":-2147483648}", 0, L"KLine_15Second",
          L"{\"Count\":-2147483648,\"Direct\":1,\"StartPos\":-1}" },
        // ... and with ticks cached they page even when fewer than the count are there.
        { L"KLine_10Second", { 10, 11, 12 }, L"{\"Count\":100}", 0, L"KLine_10Second",
          L"{\"Count\":1000,\"Direct\":1,\"StartPos\":9}" },
    };
    for (const auto& c : cases) {
        session->calls.clear();
        env.series.clear();
        // The 20 is there to show that Param does not scale the count of KLine_AnySecond.
        const DataKey key = Key(c.type, c.type == L"KLine_AnySecond" ? L"20" : L"");
        // Second bars read the stock's plain tick series.
        DataKey tickKey = Key(L"Tick");
        // An empty list stores no entry at all, which a lookup answers in the same way as an empty
        // series.
        if (!c.cached.empty()) env.series[c.type == L"Tick" ? key : tickKey] = Ticks(c.cached);
        const std::string context = std::string(c.type.begin(), c.type.end()) + " " + std::string(c.options.begin(), c.options.end());
        EXPECT_EQ(Run(key, c.options), c.result) << context;
        if (c.sent.empty()) {
            EXPECT_TRUE(session->calls.empty()) << context;
        } else {
            ExpectSent(c.sentType, c.sent, context);
        }
    }
}

TEST_F(DataRequestTest, APartialRecordAtTheEndOfTheCacheIsNotCounted)
{
    const DataKey tick = Key(L"Tick");
    env.series[tick] = Ticks({ 7, 8, 9 });
    // The stray bytes follow three whole ticks and must not be read as a fourth, which would put a
    // meaningless serial at the newest end. Paging still starts below 7, at 6.
    env.series[tick].resize(env.series[tick].size() + 10, 0xFF);
    EXPECT_EQ(Run(tick), 0);
    ExpectSent(L"Tick", L"{\"Count\":0,\"Direct\":1,\"StartPos\":6}");

    session->calls.clear();
    const DataKey day = Key(L"KLine_Day");
    // 99 whole bars are one short of the count of 100. Were the fragment counted, the cache would
    // look sufficient and the request would carry an end date instead of asking in full.
    env.series[day] = Bars(VirDate(2024, 3, 1), 99, 0);
    env.series[day].resize(env.series[day].size() + 50, 0xFF);
    EXPECT_EQ(Run(day, L"{\"Count\":100}"), 0);
    ExpectSent(L"KLine_Day", L"{\"Count\":100}");
}

TEST_F(DataRequestTest, CallersStartPosOfAnyKindIsPassedOnUnchanged)
{
    const DataKey tick = Key(L"Tick");
    // Even an oldest tick numbered 0, which ends paging otherwise, lets the caller's value through.
    env.series[tick] = Ticks(Range(0, 9));
    // Covers each JSON kind. 4294967296 is one more than an unsigned 32-bit number can hold, so it
    // would not survive a conversion to int on the way.
    for (const std::wstring startPos : { L"17", L"-1", L"\"later\"", L"2.5", L"null", L"true", L"[1,2]", L"{\"At\":3}",
                                         L"4294967296" }) {
        session->calls.clear();
        const Json::Value options = Parse(L"{\"Count\":5,\"StartPos\":" + startPos + L"}");
        EXPECT_EQ(RequestData(env, tick, options), 0);
        ASSERT_EQ(session->calls.size(), 1u);
        const Json::Value& sent = session->calls[0].request;
        // Needed for the null case: reading an absent member also yields null, so the comparison
        // below would pass even if StartPos had been left out.
        EXPECT_TRUE(sent.isMember(L"StartPos"));
        EXPECT_EQ(sent[L"StartPos"], options[L"StartPos"]) << Text(sent);
        // Checks the kind as well as the value, so a StartPos of true has to go out as a boolean
        // and not as a number.
        EXPECT_EQ(sent[L"StartPos"].type(), options[L"StartPos"].type());
        EXPECT_EQ(sent[L"Count"], Json::Value(5));
    }
}

// --- the other kinds ----------------------------------------------------------------------

TEST_F(DataRequestTest, PartTicksPriceVolumeAndLiveKinds)
{
    // Part ticks default to a count of 200, where plain ticks and second bars use other defaults,
    // and ask from StartPos -1.
    EXPECT_EQ(Run(Key(L"PartTick")), 0);
    ExpectSent(L"PartTick", L"{\"Count\":200,\"Direct\":1,\"StartPos\":-1}");
    session->calls.clear();
    EXPECT_EQ(Run(Key(L"PartTick"), L"{\"Count\":50}"), 0);
    ExpectSent(L"PartTick", L"{\"Count\":50,\"Direct\":1,\"StartPos\":-1}");

    session->calls.clear();
    EXPECT_EQ(Run(Key(L"PriceVolumeDistribution", L"", 1000, L"ab12")), 0);
    ASSERT_EQ(session->calls.size(), 1u);
    EXPECT_EQ(session->calls[0].operation, "CallFunction");
    EXPECT_EQ(session->calls[0].function, Json::Value(L"PriceVolumeDistribution"));
    // The parameters are a single text made of the market and the code in parentheses. The letters
    // of the code keep their case.
    EXPECT_EQ(session->calls[0].parameters, Json::Value(L"(1000,ab12)"));
    // The session stores the options of a function call here; none are passed.
    EXPECT_TRUE(session->calls[0].request.isNull());

    // The data agents fetch these; nothing is asked here.
    session->calls.clear();
    // These kinds return 0 although nothing is sent, so a result of 0 does not prove that a
    // request went out.
    for (const wchar_t* type : { L"Trend", L"FullTick", L"Unknown", L"" }) EXPECT_EQ(Run(Key(type), L"{\"Count\":5}"), 0);
    EXPECT_TRUE(session->calls.empty());
}

TEST_F(DataRequestTest, EachEarlierTrendDayIsAskedForOnce)
{
    const DataKey trend = Key(L"HisTrend");
    EXPECT_EQ(Run(trend, L"{\"Offset\":2}"), 0);
    // The repeat finds the marker set by the first run and sends nothing, which is why ExpectSent
    // still sees a single call.
    EXPECT_EQ(Run(trend, L"{\"Offset\":2}"), 0);
    ExpectSent(L"HisTrend", L"{\"Offset\":2}");
    EXPECT_EQ(session->calls[0].key, trend);
    DataKey marker = trend;
    // The marker is the trend key with the offset written into Param, while the key sent to the
    // session keeps its own Param. Each offset can thus be remembered separately without changing
    // the request.
    marker.Param = L"2";
    EXPECT_EQ(env.marked, std::set<DataKey>({ marker }));

    // Another day is another marker; offset 0 asks for the key itself with no options.
    EXPECT_EQ(Run(trend, L"{\"Offset\":3}"), 0);
    EXPECT_EQ(Run(trend), 0);
    EXPECT_EQ(Run(trend, L"{\"Offset\":-4}"), 0);
    // The three calls are offsets 2, 3 and 0. The run with -4 adds none, as it comes after the
    // offset 0 request has already been marked.
    ASSERT_EQ(session->calls.size(), 3u);
    EXPECT_EQ(session->calls[1].request, Parse(L"{\"Offset\":3}"));
    EXPECT_TRUE(session->calls[2].request.isNull());
    EXPECT_TRUE(env.marked.count(trend));
}

TEST_F(DataRequestTest, ARefusedTrendRequestIsAskedAgain)
{
    // The marker is set after the session has accepted, not before. Marking first would turn one
    // refusal into a day that is not asked for again.
    session->accept = false;
    const DataKey trend = Key(L"HisTrend");
    EXPECT_EQ(Run(trend, L"{\"Offset\":1}"), 0);
    EXPECT_EQ(Run(trend), 0);
    EXPECT_TRUE(env.marked.empty());
    session->accept = true;
    EXPECT_EQ(Run(trend, L"{\"Offset\":1}"), 0);
    EXPECT_EQ(Run(trend, L"{\"Offset\":1}"), 0);
    // Two refused requests and one accepted make three; the fourth run is held back by the marker
    // the third one set.
    EXPECT_EQ(session->calls.size(), 3u);
}

// --- flush, services, bad options ---------------------------------------------------------

TEST_F(DataRequestTest, ForcedFlushDropsTheCacheTheKindIsBuiltFrom)
{
    // A flush drops the series a kind is built from, with the base's own Param: hour bars for a
    // 120-minute key, and plain ticks for part ticks. Trend is its own base, so its Param "p"
    // stays. HisTrend has no flush target.
    const struct {
        std::wstring type, param;
        std::wstring dropped, droppedParam;  // empty type: nothing dropped
    } cases[] = {
        { L"KLine_15Min", L"", L"KLine_5Min", L"" },
        { L"KLine_AnyMin", L"120", L"KLine_Hour", L"" },
        { L"KLine_Day", L"", L"KLine_Day", L"" },
        { L"PartTick", L"x", L"Tick", L"" },
        { L"FullTick", L"", L"Tick", L"" },
        { L"Tick", L"", L"Tick", L"" },
        { L"Trend", L"p", L"Trend", L"p" },
        { L"PriceVolumeDistribution", L"", L"PriceVolumeDistribution", L"" },
        { L"HisTrend", L"", L"", L"" },
    };
    for (const auto& c : cases) {
        env.dropped.clear();
        DataKey key = Key(c.type, c.param);
        // Date and stock must pass through to the dropped key unchanged, so the date is given a
        // value that would be missed if it were lost.
        key.Date = L"20240301";
        EXPECT_EQ(Run(key, L"{\"ForceFlush\":true}"), 0);
        if (c.dropped.empty()) {
            EXPECT_TRUE(env.dropped.empty());
            DataKey unused;
            // Asks FlushTarget directly as well, so that "nothing dropped" is shown to come from
            // the lack of a target.
            EXPECT_FALSE(FlushTarget(key, unused));
            continue;
        }
        ASSERT_EQ(env.dropped.size(), 1u) << std::string(c.type.begin(), c.type.end());
        EXPECT_EQ(env.dropped[0].DataType, c.dropped);
        EXPECT_EQ(env.dropped[0].Param, c.droppedParam);
        EXPECT_EQ(env.dropped[0].Date, L"20240301");
        EXPECT_EQ(env.dropped[0].Stock, key.Stock);
    }
}

TEST_F(DataRequestTest, AFlushedCacheIsAskedForAfresh)
{
    const DataKey day = Key(L"KLine_Day");
    // 400 bars would cover a count of 50 and lead to paging with an end date. The plain request
    // expected below shows that the flush comes before the cache is read.
    env.series[day] = Bars(VirDate(2024, 3, 1), 400, 0);
    EXPECT_EQ(Run(day, L"{\"ForceFlush\":true,\"Count\":50}"), 0);
    ExpectSent(L"KLine_Day", L"{\"Count\":50}");
}

TEST_F(DataRequestTest, WithoutServiceOrSessionNothingIsSentYetTheFlushHappens)
{
    const DataKey day = Key(L"KLine_Day");
    // Without base quote data the call returns 0 and sends nothing, but the flush has already
    // taken place by then.
    env.hasBase = false;
    EXPECT_EQ(Run(day, L"{\"ForceFlush\":true}"), 0);
    EXPECT_EQ(env.dropped.size(), 1u);

    env.hasBase = true;
    // Market 7 has no entry in the session map, so the environment returns an empty handle. Bars,
    // ticks and trend each have to cope with that, and all three return 0.
    for (const DataKey& key : { Key(L"KLine_Day", L"", 7), Key(L"Tick", L"", 7), Key(L"HisTrend", L"", 7) })
        EXPECT_EQ(Run(key, L"{\"Offset\":1}"), 0);
    EXPECT_TRUE(session->calls.empty());
    // A trend day that could not be sent must stay unmarked, so that it is asked for once a
    // session exists.
    EXPECT_TRUE(env.marked.empty());
}

TEST_F(DataRequestTest, OptionsOfTheWrongKindTakeTheDefaults)
{
    const DataKey day = Key(L"KLine_Day");
    // The options may be no object at all, or an object with members of the wrong kind. A count of
    // 2.5 is not rounded and 8589934592, two to the power of 33, is not cut to 32 bits; both give
    // the default of 300.
    for (const std::wstring options : { L"[1,2]", L"\"Count\"", L"7", L"null", L"{\"Count\":\"50\",\"ForceFlush\":1}",
                                        L"{\"Count\":2.5}", L"{\"Count\":8589934592}" }) {
        session->calls.clear();
        EXPECT_EQ(Run(day, options), 0);
        ExpectSent(L"KLine_Day", L"{\"Count\":300}", std::string(options.begin(), options.end()));
    }
    // A ForceFlush of 1 was among the options above: a number does not stand in for true, so
    // nothing was dropped.
    EXPECT_TRUE(env.dropped.empty());

    // Wrong kinds of flags count as false: the cache is paged, not refreshed or re-asked.
    env.series[day] = Bars(VirDate(2024, 3, 1), 400, 0);
    session->calls.clear();
    EXPECT_EQ(Run(day, L"{\"FirstRequest\":\"yes\",\"EndDate\":\"20230101\"}"), 0);
    // The end date given as text is ignored and worked out from the cache instead: the day before
    // the oldest bar of 2024-03-01 is 20240229.
    ExpectSent(L"KLine_Day", L"{\"EndDate\":20240229,\"Count\":300}");

    const DataKey tick = Key(L"Tick");
    env.series[tick] = Ticks({ 5, 6 });
    session->calls.clear();
    // Had these flags counted, the request would have started at 7, after the newest tick, or at
    // -1 for everything. Plain paging starts below the oldest tick, 5, and so at 4.
    EXPECT_EQ(Run(tick, L"{\"FixNewData\":1,\"RequestAllData\":\"true\",\"Offset\":[]}"), 0);
    ExpectSent(L"Tick", L"{\"Count\":0,\"Direct\":1,\"StartPos\":4}");
}

}  // namespace
